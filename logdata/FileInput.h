#pragma once
// The input of the converter: a file, or standard input, read in large pieces. A file is opened
// for reading only and so that the program that writes it may go on writing, renaming and deleting
// it (a kiln's logger keeps its log open while it writes).

#include "FileIdentity.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace fmc::convert {

class FileInput {
public:
    // Opens a file for reading, or standard input for "-". IsOpen() tells whether that worked;
    // Error() says why not.
    explicit FileInput(const std::string& path);
    ~FileInput();
    FileInput(const FileInput&) = delete;
    FileInput& operator=(const FileInput&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    const std::string& Error() const { return error_; }

    // Reads up to `size` bytes; 0 at the end of the input or after a read error (Failed()).
    std::size_t Read(char* buffer, std::size_t size);
    bool Failed() const;

    // The size in bytes, when the input is a regular file.
    std::optional<std::uint64_t> Size() const { return size_; }
    // Which file was opened, where the system tells.
    std::optional<FileIdentity> Identity() const { return FileIdentity::Of(file_); }
    // Reading goes on from `offset` bytes into the file. False where it cannot.
    bool Seek(std::uint64_t offset);

private:
    std::FILE* file_ = nullptr;
    bool standardInput_ = false;
    std::optional<std::uint64_t> size_;
    std::string error_;
};

} // namespace fmc::convert

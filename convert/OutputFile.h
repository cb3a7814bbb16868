#pragma once
// The output of the converter: standard output, or a file that appears only when it is complete.
// A file is written under a temporary name in the same folder and renamed onto its name at the
// end, so a run that fails never leaves half a file where a good one was.

#include "OutputSink.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace fmc::convert {

class OutputFile : public OutputSink {
public:
    // No path or "-": standard output. A path that names something other than a regular file (a
    // device such as /dev/null, a pipe) is written directly. IsOpen() tells whether opening
    // worked; Error() says why not.
    explicit OutputFile(const std::optional<std::string>& path);
    // Removes the temporary file unless Commit() has succeeded.
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    const std::string& Error() const { return error_; }

    void Write(std::string_view bytes) override;
    // Whether a write has failed (a full disk, a closed pipe).
    bool Failed() const { return failed_; }

    // Writes out what is buffered and, for a file, puts it in place under its name. False when
    // that fails (Error() says why) or a write had failed before.
    bool Commit();

private:
    void discard();

    std::FILE* file_ = nullptr;
    bool standardOutput_ = false;
    std::filesystem::path target_;    // the name the output gets
    std::filesystem::path temporary_; // empty when written directly
    bool failed_ = false;
    bool committed_ = false;
    std::string error_;
};

} // namespace fmc::convert

/*
 * Opens a file or standard input in the constructor and then serves reads and seeks on that one
 * stream. When opening fails, file_ stays null and error_ holds the text, and Read, Seek and
 * Failed each check for the null themselves. Standard input is only borrowed: it gets no size,
 * cannot be sought and is not closed.
 */
#include "FileInput.h"

#include "NativePath.h"
#include "SystemError.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include "WindowsApi.h"

#include <fcntl.h>
#include <io.h>
#endif

namespace fmc::convert {

FileInput::FileInput(const std::string& path) {
    if (path == "-") {
        standardInput_ = true;
        file_ = stdin;
#ifdef _WIN32
        _setmode(_fileno(stdin), _O_BINARY); // no CR LF translation, no end at Ctrl+Z
#endif
        return;
    }
    const std::filesystem::path name(ToNativePath(path));
    std::error_code error;
    // On Linux fopen opens a directory for reading and only the reads fail, so a directory is
    // turned away here.
    if (std::filesystem::is_directory(name, error)) {
        error_ = SystemErrorText(EISDIR);
        return;
    }
#ifdef _WIN32
    // The C library's own opening shares the file for reading and writing, not for deleting or
    // renaming: a logger could not rotate its log while the window reads it.
    const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error_ = WindowsErrorText(GetLastError());
        return;
    }
    const int descriptor =
        _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    // Until a descriptor exists the handle must be closed by itself; afterwards closing the
    // descriptor closes the handle too.
    if (descriptor == -1) {
        CloseHandle(handle);
        error_ = SystemErrorText(EMFILE);
        return;
    }
    file_ = _fdopen(descriptor, "rb");
    if (file_ == nullptr) {
        _close(descriptor);
    }
#else
    file_ = std::fopen(name.c_str(), "rb");
#endif
    if (file_ == nullptr) {
        error_ = SystemErrorText(errno);
        return;
    }
    // Pipes and devices have no size to report; a failed size query leaves size_ empty but the
    // input open.
    if (std::filesystem::is_regular_file(name, error)) {
        const auto size = std::filesystem::file_size(name, error);
        if (!error) {
            size_ = size;
        }
    }
}

FileInput::~FileInput() {
    if (file_ != nullptr && !standardInput_) {
        std::fclose(file_);
    }
}

std::size_t FileInput::Read(char* buffer, std::size_t size) {
    if (file_ == nullptr) {
        return 0;
    }
    return std::fread(buffer, 1, size, file_);
}

bool FileInput::Seek(std::uint64_t offset) {
    // Both seek calls take a signed offset, so a value above INT64_MAX would turn negative.
    if (file_ == nullptr || standardInput_ || offset > static_cast<std::uint64_t>(INT64_MAX)) {
        return false;
    }
#ifdef _WIN32
    return _fseeki64(file_, static_cast<__int64>(offset), SEEK_SET) == 0;
#else
    return fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

bool FileInput::Failed() const {
    return file_ == nullptr || std::ferror(file_) != 0;
}

} // namespace fmc::convert

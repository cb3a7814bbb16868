#include "FileInput.h"

#include "NativePath.h"
#include "SystemError.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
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
    if (std::filesystem::is_directory(name, error)) {
        error_ = SystemErrorText(EISDIR);
        return;
    }
#ifdef _WIN32
    file_ = _wfopen(name.c_str(), L"rb");
#else
    file_ = std::fopen(name.c_str(), "rb");
#endif
    if (file_ == nullptr) {
        error_ = SystemErrorText(errno);
        return;
    }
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

bool FileInput::Failed() const {
    return file_ == nullptr || std::ferror(file_) != 0;
}

} // namespace fmc::convert

#include "FileInput.h"

#include <cerrno>
#include <cstring>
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
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        error_ = "to je fascikla";
        return;
    }
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr) {
        error_ = std::strerror(errno);
        return;
    }
    if (std::filesystem::is_regular_file(path, error)) {
        const auto size = std::filesystem::file_size(path, error);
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

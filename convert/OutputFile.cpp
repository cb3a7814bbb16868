#include "OutputFile.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace fmc::convert {

namespace {

// A name in the same folder that does not exist yet: "<name>.<random>.tmp".
std::filesystem::path temporaryNameFor(const std::filesystem::path& target) {
    std::random_device seed;
    std::mt19937_64 random(static_cast<std::uint64_t>(seed()) << 32 | seed());
    for (;;) {
        auto name = target;
        name += '.';
        name += std::to_string(random() % 100000000);
        name += ".tmp";
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(name, error))) {
            return name;
        }
    }
}

} // namespace

OutputFile::OutputFile(const std::optional<std::string>& path) {
    if (!path || *path == "-") {
        standardOutput_ = true;
        file_ = stdout;
#ifdef _WIN32
        _setmode(_fileno(stdout), _O_BINARY); // the line breaks as read, not CR LF for LF
#endif
        return;
    }
    target_ = *path;
    std::error_code error;
    // Through a symbolic link to the file it names, so that the link stays.
    if (std::filesystem::is_symlink(target_, error)) {
        const auto resolved = std::filesystem::weakly_canonical(target_, error);
        if (!error) {
            target_ = resolved;
        }
    }
    const auto status = std::filesystem::status(target_, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        if (std::filesystem::is_directory(status)) {
            error_ = "to je fascikla";
            return;
        }
        file_ = std::fopen(target_.string().c_str(), "wb");
    } else {
        temporary_ = temporaryNameFor(target_);
        file_ = std::fopen(temporary_.string().c_str(), "wb");
    }
    if (file_ == nullptr) {
        error_ = std::strerror(errno);
        temporary_.clear();
    }
}

OutputFile::~OutputFile() {
    if (!committed_) {
        discard();
    }
}

void OutputFile::discard() {
    if (file_ != nullptr && !standardOutput_) {
        std::fclose(file_);
    }
    file_ = nullptr;
    if (!temporary_.empty()) {
        std::error_code error;
        std::filesystem::remove(temporary_, error);
        temporary_.clear();
    }
}

void OutputFile::Write(std::string_view bytes) {
    if (file_ == nullptr || failed_) {
        return;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        failed_ = true;
        error_ = std::strerror(errno);
    }
}

bool OutputFile::Commit() {
    if (file_ == nullptr) {
        return false;
    }
    if (!failed_ && std::fflush(file_) != 0) {
        failed_ = true;
        error_ = std::strerror(errno);
    }
    if (standardOutput_) {
        committed_ = !failed_;
        return committed_;
    }
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed && !failed_) {
        failed_ = true;
        error_ = std::strerror(errno);
    }
    if (failed_) {
        discard();
        return false;
    }
    if (!temporary_.empty()) {
        std::error_code error;
        std::filesystem::rename(temporary_, target_, error);
        if (error) {
            error_ = error.message();
            discard();
            return false;
        }
        temporary_.clear();
    }
    committed_ = true;
    return true;
}

} // namespace fmc::convert

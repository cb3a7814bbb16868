#include "ProgressLine.h"

#include <algorithm>
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace fmc::convert {

namespace {

constexpr auto Interval = std::chrono::milliseconds(200);

} // namespace

ProgressLine::ProgressLine(bool enabled, std::optional<std::uint64_t> totalBytes)
    : enabled_(enabled), totalBytes_(totalBytes), start_(Clock::now()), lastShown_(start_) {}

bool ProgressLine::StandardErrorIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

void ProgressLine::Update(std::uint64_t bytesRead, std::uint64_t rows) {
    if (!enabled_) {
        return;
    }
    const auto now = Clock::now();
    if (now - lastShown_ < Interval) {
        return;
    }
    lastShown_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const auto rowsPerSecond = static_cast<std::uint64_t>(static_cast<double>(rows) / seconds);
    std::string text = "fmc-convert: ";
    if (totalBytes_ && *totalBytes_ > 0) {
        text += std::to_string(std::min<std::uint64_t>(bytesRead * 100 / *totalBytes_, 100)) + " %";
    } else {
        text += std::to_string(bytesRead / (1024 * 1024)) + " MiB";
    }
    text += ", " + std::to_string(rowsPerSecond) + " redova/s";
    const std::size_t length = text.size();
    if (length < shownLength_) {
        text.append(shownLength_ - length, ' '); // cover the end of a longer line before
    }
    std::fprintf(stderr, "\r%s", text.c_str());
    std::fflush(stderr);
    shownLength_ = length;
}

void ProgressLine::Clear() {
    if (!enabled_ || shownLength_ == 0) {
        return;
    }
    std::fprintf(stderr, "\r%s\r", std::string(shownLength_, ' ').c_str());
    std::fflush(stderr);
    shownLength_ = 0;
}

} // namespace fmc::convert

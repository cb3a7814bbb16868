#pragma once
// A line on standard error that shows how far a long conversion has come: the share of the input's
// bytes (or the bytes read, when the size is not known) and the rows converted per second. Shown
// only on a terminal; rewritten at most five times a second.

#include <chrono>
#include <cstdint>
#include <optional>

namespace fmc::convert {

class ProgressLine {
public:
    // enabled: whether to show anything; totalBytes: the input's size, if known.
    ProgressLine(bool enabled, std::optional<std::uint64_t> totalBytes);

    void Update(std::uint64_t bytesRead, std::uint64_t rows);
    // Removes the line, so that later messages start on a clean line.
    void Clear();

    // Whether standard error is a terminal.
    static bool StandardErrorIsTerminal();

private:
    using Clock = std::chrono::steady_clock;

    bool enabled_;
    std::optional<std::uint64_t> totalBytes_;
    Clock::time_point start_;
    Clock::time_point lastShown_;
    std::size_t shownLength_ = 0;
};

} // namespace fmc::convert

#include "TimeLine.h"

#include <limits>

namespace fmc::convert {

std::optional<std::int64_t> TimeLine::Add(CellTime time) {
    if (time.kind == TimeKind::None) {
        return std::nullopt;
    }
    if (kind_ == TimeKind::None) {
        kind_ = time.kind;
        last_ = time.seconds;
        return last_;
    }
    if (time.kind == kind_ && kind_ != TimeKind::TimeOfDay) {
        last_ = time.seconds;
        return last_;
    }
    // Only a time of day within a day, on a line of times of day or of dates, and not so near
    // either end of the scale that the day before or after is past it.
    if (time.kind != TimeKind::TimeOfDay || kind_ == TimeKind::Elapsed || time.seconds < 0 ||
        time.seconds >= SecondsPerDay ||
        last_ > std::numeric_limits<std::int64_t>::max() - 2 * SecondsPerDay ||
        last_ < std::numeric_limits<std::int64_t>::min() + 2 * SecondsPerDay) {
        return std::nullopt;
    }
    // A time of day after the last time: on the last time's day, or past midnight into the next.
    std::int64_t day = last_ / SecondsPerDay;
    if (last_ % SecondsPerDay < 0) {
        --day;
    }
    std::int64_t next = day * SecondsPerDay + time.seconds;
    if (next < last_) {
        next += SecondsPerDay;
    }
    last_ = next;
    return last_;
}

} // namespace fmc::convert

#include "RunEndRoom.h"

#include <array>
#include <cmath>

namespace fmc {

namespace {

// At most this part of the run is left past its last row.
constexpr double MostRoom = 1.0 / 64;

constexpr double Minute = 60;
constexpr double Hour = 3600;
constexpr double Day = 24 * Hour;
constexpr double Week = 7 * Day;
constexpr std::array<double, 20> Steps = {
    1,          2,          5,           10,          15,          30,   Minute,
    2 * Minute, 5 * Minute, 10 * Minute, 15 * Minute, 30 * Minute, Hour, 2 * Hour,
    3 * Hour,   6 * Hour,   12 * Hour,   Day,         2 * Day,     Week};

} // namespace

double RunEndWithRoom(double begin, double end) {
    const double run = end - begin;
    if (!std::isfinite(run) || !(run > 0)) {
        return end;
    }
    const double most = run * MostRoom;
    double step = 0;
    for (const double candidate : Steps) {
        if (candidate <= most) {
            step = candidate;
        }
    }
    if (step == Week) {
        while (step * 2 <= most) {
            step *= 2;
        }
    }
    if (step == 0) {
        return end;
    }
    const double roomy = begin + std::ceil(run / step) * step;
    return std::isfinite(roomy) && roomy > end ? roomy : end;
}

} // namespace fmc

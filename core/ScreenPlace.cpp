#include "ScreenPlace.h"

#include <algorithm>

namespace fmc {

namespace {

// The edge of a window of the given extent along one direction, moved into the span of the area
// from `areaStart`. Computed in 64 bits: an edge plus an extent can leave 32 bits, but the result
// lies between the area's start and the window's own edge, so it fits.
std::int32_t FitEdge(std::int32_t edge, std::int32_t extent, std::int32_t areaStart,
                     std::int32_t areaExtent) {
    const std::int64_t size = std::max<std::int32_t>(extent, 0);
    const std::int64_t areaEnd = std::int64_t{areaStart} + std::max<std::int32_t>(areaExtent, 0);
    std::int64_t fitted = edge;
    if (fitted + size > areaEnd) {
        fitted = areaEnd - size; // the far edge comes back to the area's end
    }
    if (fitted < areaStart) {
        fitted = areaStart; // too large for the area: the near edge stays reachable
    }
    return static_cast<std::int32_t>(fitted);
}

} // namespace

ScreenRect FitIntoArea(ScreenRect window, ScreenRect area) {
    return {FitEdge(window.left, window.width, area.left, area.width),
            FitEdge(window.top, window.height, area.top, area.height), window.width, window.height};
}

} // namespace fmc

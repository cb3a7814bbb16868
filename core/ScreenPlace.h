#pragma once
// Where a window stands on the screen: at its stored place where that shows it whole, otherwise
// moved just far enough into the screen's available area (the screen less its panels).

#include <cstdint>

namespace fmc {

// A rectangle on the screen in pixels: its left and top edges, its width and height.
struct ScreenRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The window's rectangle moved, each direction on its own, just far enough to lie wholly inside
// the area; a window that already does keeps its place. Where the window is wider (higher) than
// the area, its left (top) edge goes to the area's, so that its caption and system menu can be
// reached. The size never changes.
ScreenRect FitIntoArea(ScreenRect window, ScreenRect area);

} // namespace fmc

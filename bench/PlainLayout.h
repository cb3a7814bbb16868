#pragma once
// The main window as plain Qt controls would show it: for each control the kind of plain Qt
// widget that looks like it, its name, place, size, text and state, and the window's own size,
// place, title, font and background. bench_describe_window writes it from the window as the
// program shows it (ShownWindow.h, generated at build time); PlainWindow builds the floor of the
// start-up from it, so that the floor never has to construct the window itself. No Qt here: the
// start-up floor compiles it in as constants.

#include <cstdint>
#include <span>

struct PlainControl {
    enum class Kind {
        Label,       // QLabel (also an edit's caption)
        Edit,        // QLineEdit
        ComboBox,    // QComboBox
        GroupBox,    // QGroupBox
        RadioButton, // QRadioButton
        ArrowButton, // QToolButton with an arrow: one half of an up-down
        Grid,        // QTableWidget without headers; its cells are in PlainLayout::cells
    };

    Kind kind;
    // The window's object name of the control; a caption is "<edit>.caption", an up-down's arrows
    // "<up-down>.up" and "<up-down>.down", a nameless button "<group>.<index>".
    const char* name;
    // The name of the control it lies in; empty for the window itself.
    const char* parent;
    // In the parent's coordinates.
    int x;
    int y;
    int width;
    int height;
    // UTF-8. A combo box's items, one a line; an arrow button's direction, "up" or "down".
    const char* text;
    int currentIndex;     // a combo box's current item; -1 otherwise
    int alignment;        // a label's or an edit's Qt::Alignment; 0 otherwise
    bool checked;         // a radio button's
    bool readOnly;        // an edit that cannot be typed into, a combo box that is not editable
    bool italic;          // its font, otherwise the window's
    int stretch;          // its font's stretch (a condensed caption); 0 when not set
    std::uint32_t colour; // its own text colour (ARGB); 0 where it has the window's
    bool focused;         // the control that has the keyboard focus when the window is shown
};

struct PlainCell {
    int row;
    int column;
    // Where the cell lies in the grid's viewport.
    int x;
    int y;
    int width;
    int height;
    const char* text;
    std::uint32_t background; // ARGB; 0 where the grid's base shows through
    std::uint32_t foreground; // ARGB; 0 where it has the grid's text colour
    bool italic;
    int flags; // Qt::ItemFlags: whether the cell can be selected, edited, ...
};

struct PlainLayout {
    const char* title;
    int x;
    int y;
    int width;
    int height;
    // The window font's families in order of preference, one a line, and its size in pixels.
    const char* fontFamilies;
    int fontPixelSize;
    std::uint32_t background; // the window's background colour (ARGB), filled behind the controls
    std::span<const PlainControl> controls; // a control's parent comes before it
    // The grid: its size in cells, the cells' size and its frame (a QFrame::frameStyle).
    int gridRows;
    int gridColumns;
    int gridColumnWidth;
    int gridRowHeight;
    int gridFrameStyle;
    std::span<const PlainCell> cells;
};

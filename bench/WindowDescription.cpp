/*
 * Reads a Qt window's widget tree into plain structs, writes those structs out as C++ source, and
 * reports where two such descriptions differ. The constructor does all the reading: it walks the
 * children recursively, collects controls and cells, and puts the results into layout_. Every text
 * goes through keep(), because the structs hold bare char pointers into storage that this object
 * owns. What the layout has no field for is named in unknown_ instead of being dropped silently.
 * header() only formats what the constructor gathered, and differences() needs no object, so it
 * can compare a description with a compiled-in layout.
 */
#include "WindowDescription.h"

#include "PlainWindow.h"
#include "UpDown.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

#include <cstring>
#include <utility>

namespace {

using Kind = PlainControl::Kind;

// The result is pasted after "PlainControl::Kind::" in header(), so each string has to match its
// enumerator letter for letter. A value outside the cases gives "?", and the generated header then
// does not compile.
const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::Label:
        return "Label";
    case Kind::Edit:
        return "Edit";
    case Kind::ComboBox:
        return "ComboBox";
    case Kind::GroupBox:
        return "GroupBox";
    case Kind::RadioButton:
        return "RadioButton";
    case Kind::ArrowButton:
        return "ArrowButton";
    case Kind::Grid:
        return "Grid";
    }
    return "?";
}

// A brush without a style still carries a colour, opaque black by default, so its rgba() would
// look like a black that someone had set. Zero, fully transparent, marks "nothing set" instead.
std::uint32_t brushColour(const QBrush& brush) {
    return brush.style() == Qt::NoBrush ? 0 : brush.color().rgba();
}

// A text as a C++ string literal: printable ASCII as it is, every other byte of its UTF-8 as an
// octal escape (which, unlike a hexadecimal one, cannot run into the characters after it).
QByteArray literal(const char* text) {
    QByteArray out = "\"";
    for (const char* c = text; *c != '\0'; ++c) {
        // char may be signed, and then a byte from 0x80 up would be negative and the shifts below
        // would give wrong digits.
        const auto byte = static_cast<unsigned char>(*c);
        if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
            out += static_cast<char>(byte);
        } else {
            out += '\\';
            // Three digits each time, since an octal escape ends after three: a digit that follows
            // in the text stays text. A line break (10) becomes \012, and the byte 0xC4 (196)
            // becomes \304.
            out += static_cast<char>('0' + (byte >> 6));
            out += static_cast<char>('0' + ((byte >> 3) & 7));
            out += static_cast<char>('0' + (byte & 7));
        }
    }
    return out + '"';
}

QByteArray number(long long value) {
    return QByteArray::number(value);
}

// Padded to eight digits so that the alpha byte is visible even when it is zero: 0 gives
// 0x00000000u. The suffix keeps the constant unsigned.
QByteArray colour(std::uint32_t argb) {
    return "0x" + QByteArray::number(argb, 16).rightJustified(8, '0') + 'u';
}

QByteArray flag(bool value) {
    return value ? "true" : "false";
}

// For messages only: a line break is shown as a backslash and an n, so that a multi-line text,
// such as the items of a combo box, still takes one line of the report.
QString showText(const char* text) {
    return QLatin1Char('"') + QString::fromUtf8(text).replace(QLatin1Char('\n'), "\\n") +
           QLatin1Char('"');
}

// Adds a line to `lines` for each field where the two differ.
class FieldComparison {
public:
    // Holds a reference to the caller's list, which has to outlive the comparison. The name passed
    // as `what` starts each line that is added.
    FieldComparison(QStringList& lines, QString what) : lines_(lines), what_(std::move(what)) {}

    // Integers, flags, kinds and colours all widen to long long without loss, so one overload
    // serves them. Colours are therefore reported in decimal: 0xff000000 appears as 4278190080.
    void operator()(const char* field, long long expected, long long actual) {
        if (expected != actual) {
            lines_ << QStringLiteral("%1: %2 %3, shown %4")
                          .arg(what_, field)
                          .arg(expected)
                          .arg(actual);
        }
    }
    void operator()(const char* field, const char* expected, const char* actual) {
        // The contents are compared, not the pointers: two layouts keep their texts in different
        // places even when these are equal. Neither pointer may be null.
        if (std::strcmp(expected, actual) != 0) {
            // All four values go into a single arg() call. With a chain of calls, a "%1" inside a
            // control's own text would be taken for a placeholder by the next call.
            lines_ << QStringLiteral("%1: %2 %3, shown %4")
                          .arg(what_, field, showText(expected), showText(actual));
        }
    }

private:
    QStringList& lines_;
    QString what_;
};

} // namespace

// The window is read only here, so a finished description does not depend on it any more. Later
// changes to the window are not followed; they need a new description.
WindowDescription::WindowDescription(const QWidget& window) : window_(window) {
    layout_.title = keep(window.windowTitle());
    layout_.x = window.x();
    layout_.y = window.y();
    layout_.width = window.width();
    layout_.height = window.height();
    // The families in order of preference, one per line, as a single string. A change of order
    // alone therefore counts as a difference.
    layout_.fontFamilies = keep(window.font().families().join(QLatin1Char('\n')));
    // Qt gives -1 here for a font whose size was set in points, so the size is meaningful only for
    // a window that sets its font in pixels.
    layout_.fontPixelSize = window.font().pixelSize();
    layout_.background = window.palette().color(QPalette::Window).rgba();
    // The empty name stands for the window itself: its direct children get an empty parent, and a
    // nameless one among them is called ".0", ".1" and so on.
    describeChildren(window, QString());
    // Assigned only once the walk has filled both vectors. push_back may move their storage and
    // changes their size, so anything taken from them earlier would be out of date.
    layout_.controls = controls_;
    layout_.cells = cells_;
}

// Names are the key by which differences() pairs controls, so the same control has to get the same
// name in both windows. The object name comes first, then the buddy's name for a caption, and last
// the position: the third shown child of "box" becomes "box.2". Positional names shift when a
// shown sibling is added or removed before them.
QString WindowDescription::nameOf(const QWidget& control, const QString& parentName,
                                  int index) const {
    if (!control.objectName().isEmpty()) {
        return control.objectName();
    }
    // An edit's caption: a label without a name of its own, the edit its buddy.
    const auto* label = qobject_cast<const QLabel*>(&control);
    // A buddy without an object name gives nothing to build on, so such a label falls through to
    // the numbered name.
    if (label != nullptr && label->buddy() != nullptr && !label->buddy()->objectName().isEmpty()) {
        return label->buddy()->objectName() + QStringLiteral(".caption");
    }
    return parentName + QLatin1Char('.') + QString::number(index);
}

// Fills what every kind has in common; the caller then sets the fields that only some kinds use.
// The rest keep the defaults of PlainControl.
PlainControl WindowDescription::control(Kind kind, const QString& name, const QString& parent,
                                        const QRect& geometry, const QString& text) {
    PlainControl control{};
    control.kind = kind;
    control.name = keep(name);
    control.parent = keep(parent);
    control.x = geometry.x();
    control.y = geometry.y();
    control.width = geometry.width();
    control.height = geometry.height();
    control.text = keep(text);
    // The value QComboBox gives when no item is current. Only a combo box replaces it, so the
    // other kinds compare equal in this field.
    control.currentIndex = -1;
    return control;
}

// Appends the shown children of `parent` to controls_ and calls itself for group boxes only. The
// inner widgets of other kinds, such as the line edit inside an editable combo box, are part of
// how Qt builds them and are not listed.
void WindowDescription::describeChildren(const QWidget& parent, const QString& parentName) {
    int index = 0;
    for (const QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Dialogs and popups can be children of a window without being drawn inside it. Skipped
        // widgets do not use up an index, so hidden ones leave the numbering of the others alone.
        if (child->isWindow() || child->isHidden()) {
            continue;
        }
        // The index advances for named and unknown children too: a nameless label after two named
        // edits is number 2, not 0.
        const QString name = nameOf(*child, parentName, index++);

        if (const auto* upDown = qobject_cast<const UpDown*>(child)) {
            // Two arrow buttons, each where the up-down draws its arrow.
            for (const auto button : {UpDown::Button::Up, UpDown::Button::Down}) {
                const bool up = button == UpDown::Button::Up;
                // Moved by the up-down's own position, so that the place is relative to the
                // parent, as geometry() is for the other controls. An arrow at (0, 12) in an
                // up-down at (100, 40) is recorded at (100, 52).
                const QRect place = upDown->arrowRect(button).translated(upDown->pos());
                controls_.push_back(
                    control(Kind::ArrowButton,
                            name + (up ? QStringLiteral(".up") : QStringLiteral(".down")),
                            parentName, place, up ? QStringLiteral("up") : QStringLiteral("down")));
            }
            // The two entries are complete here. The steps below for font, colour and focus are
            // passed over, and those fields keep their defaults.
            continue;
        }

        PlainControl described{};
        // None of these Qt classes derives from another, so the order of the tests does not
        // matter. A class derived from one of them is described as its Qt base.
        if (const auto* label = qobject_cast<const QLabel*>(child)) {
            described = control(Kind::Label, name, parentName, child->geometry(), label->text());
            described.alignment = static_cast<int>(label->alignment());
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(child)) {
            described = control(Kind::Edit, name, parentName, child->geometry(), edit->text());
            described.alignment = static_cast<int>(edit->alignment());
            described.readOnly = edit->isReadOnly();
        } else if (const auto* box = qobject_cast<const QComboBox*>(child)) {
            // The items share the one text field, a line for each, so a changed, missing or
            // reordered item shows up as a difference in "text".
            QStringList items;
            for (int item = 0; item < box->count(); ++item) {
                items << box->itemText(item);
            }
            described = control(Kind::ComboBox, name, parentName, child->geometry(),
                                items.join(QLatin1Char('\n')));
            described.currentIndex = box->currentIndex();
            // A combo box that only lets the user pick from its list counts as read-only, using
            // the same field as an edit.
            described.readOnly = !box->isEditable();
        } else if (const auto* radio = qobject_cast<const QRadioButton*>(child)) {
            described =
                control(Kind::RadioButton, name, parentName, child->geometry(), radio->text());
            described.checked = radio->isChecked();
        } else if (const auto* arrow = qobject_cast<const QToolButton*>(child)) {
            // The same two texts as for the halves of an up-down, so that a separate arrow button
            // and a drawn arrow can compare equal.
            const bool up = arrow->arrowType() == Qt::UpArrow;
            described = control(Kind::ArrowButton, name, parentName, child->geometry(),
                                up ? QStringLiteral("up") : QStringLiteral("down"));
        } else if (const auto* group = qobject_cast<const QGroupBox*>(child)) {
            described =
                control(Kind::GroupBox, name, parentName, child->geometry(), group->title());
        } else if (const auto* grid = qobject_cast<const QTableWidget*>(child)) {
            described = control(Kind::Grid, name, parentName, child->geometry(), QString());
            // The layout has a single set of grid sizes and a single list of cells, so it cannot
            // represent two grids. The second one is reported.
            if (hasGrid_) {
                unknown_ << name + QStringLiteral(": a second grid");
            }
            hasGrid_ = true;
            describeGrid(*grid);
        } else {
            unknown_ << name + QStringLiteral(": ") +
                            QString::fromLatin1(child->metaObject()->className());
            // An unknown widget gives no entry in controls_, and its children are not visited
            // either.
            continue;
        }

        const QFont font = child->font();
        described.italic = font.italic();
        described.stretch = font.stretch();
        // Family and pixel size are stored once, for the whole window. A control that departs from
        // them is reported but still described, while italic and stretch have fields of their own.
        if (font.families() != window_.font().families() ||
            font.pixelSize() != window_.font().pixelSize()) {
            unknown_ << name + QStringLiteral(": a font of its own");
        }
        // Which palette entry holds the text colour depends on the kind. The colour is stored only
        // where it differs from the window's, so a control that merely follows the window keeps
        // the default.
        const QPalette::ColorRole role = PlainWindow::textRole(described.kind);
        if (child->palette().color(role) != window_.palette().color(role)) {
            described.colour = child->palette().color(role).rgba();
        }
        // Depends on the moment: it records the keyboard focus as it is while the description is
        // made.
        described.focused = child->hasFocus();
        controls_.push_back(described);

        // The box is already in the list, so a parent precedes its contents. Their positions are
        // relative to the box, and its name becomes their parent.
        if (described.kind == Kind::GroupBox) {
            describeChildren(*child, name);
        }
    }
}

void WindowDescription::describeGrid(const QTableWidget& grid) {
    // Headers have no place in the layout. isVisible() is true only while the window itself is
    // shown, so this test needs a shown window.
    if (grid.horizontalHeader()->isVisible() || grid.verticalHeader()->isVisible()) {
        unknown_ << grid.objectName() + QStringLiteral(": a grid with its headers shown");
    }
    layout_.gridRows = grid.rowCount();
    layout_.gridColumns = grid.columnCount();
    // The first column and the first row stand for all of them. A column of another width still
    // shows up, through the rectangles of its cells.
    layout_.gridColumnWidth = grid.columnWidth(0);
    layout_.gridRowHeight = grid.rowHeight(0);
    layout_.gridFrameStyle = grid.frameStyle();
    // Row by row, left to right. differences() pairs cells by their place in this list, so the
    // order must not change.
    for (int row = 0; row < grid.rowCount(); ++row) {
        for (int column = 0; column < grid.columnCount(); ++column) {
            const QTableWidgetItem* item = grid.item(row, column);
            // Relative to the table's viewport, so a scrolled table gives other places than one at
            // its start.
            const QRect place = grid.visualItemRect(item);
            PlainCell cell{};
            cell.row = row;
            cell.column = column;
            cell.x = place.x();
            cell.y = place.y();
            cell.width = place.width();
            cell.height = place.height();
            if (item != nullptr) {
                cell.text = keep(item->text());
                cell.background = brushColour(item->background());
                cell.foreground = brushColour(item->foreground());
                cell.italic = item->font().italic();
                cell.flags = static_cast<int>(item->flags());
            } else {
                // An empty text, not a null pointer: literal() and the comparison read the
                // characters without testing for null.
                cell.text = keep(QString());
            }
            cells_.push_back(cell);
        }
    }
}

// A deque does not move its elements when one is added at the end, so the pointers handed out
// earlier stay good. That holds as long as nothing changes or removes an entry of texts_. A null
// QString comes back as an empty string.
const char* WindowDescription::keep(const QString& text) {
    return texts_.emplace_back(text.toUtf8()).constData();
}

// Writes two arrays and then the layout that refers to them, so the arrays have to come first. For
// the variable "Shown" these are ShownControls, ShownCells and Shown. The designated initialisers
// must follow the order in which the fields are declared in PlainLayout.h; a field moved or added
// there needs the same change here.
QByteArray WindowDescription::header(const char* variable) const {
    const QByteArray name(variable);
    QByteArray out;
    out +=
        "// The main window as the program shows it, described by bench_describe_window when the\n"
        "// benchmarks are built. Generated: edits are lost.\n"
        "#pragma once\n\n#include \"PlainLayout.h\"\n\n";
    out += "inline constexpr PlainControl " + name + "Controls[] = {\n";
    for (const PlainControl& c : controls_) {
        out += "    {.kind = PlainControl::Kind::" + QByteArray(kindName(c.kind)) +
               ", .name = " + literal(c.name) + ", .parent = " + literal(c.parent) +
               ",\n     .x = " + number(c.x) + ", .y = " + number(c.y) +
               ", .width = " + number(c.width) + ", .height = " + number(c.height) +
               ", .text = " + literal(c.text) +
               ",\n     .currentIndex = " + number(c.currentIndex) +
               ", .alignment = " + number(c.alignment) + ", .checked = " + flag(c.checked) +
               ", .readOnly = " + flag(c.readOnly) + ", .italic = " + flag(c.italic) +
               ", .stretch = " + number(c.stretch) + ", .colour = " + colour(c.colour) +
               ", .focused = " + flag(c.focused) + "},\n";
    }
    out += "};\n\ninline constexpr PlainCell " + name + "Cells[] = {\n";
    for (const PlainCell& c : cells_) {
        out += "    {.row = " + number(c.row) + ", .column = " + number(c.column) +
               ", .x = " + number(c.x) + ", .y = " + number(c.y) + ", .width = " + number(c.width) +
               ", .height = " + number(c.height) + ",\n     .text = " + literal(c.text) +
               ", .background = " + colour(c.background) +
               ", .foreground = " + colour(c.foreground) + ", .italic = " + flag(c.italic) +
               ", .flags = " + number(c.flags) + "},\n";
    }
    out += "};\n\ninline constexpr PlainLayout " + name + " = {\n";
    out += "    .title = " + literal(layout_.title) + ",\n";
    out += "    .x = " + number(layout_.x) + ", .y = " + number(layout_.y) +
           ", .width = " + number(layout_.width) + ", .height = " + number(layout_.height) + ",\n";
    out += "    .fontFamilies = " + literal(layout_.fontFamilies) +
           ", .fontPixelSize = " + number(layout_.fontPixelSize) + ",\n";
    out += "    .background = " + colour(layout_.background) + ",\n";
    out += "    .controls = " + name + "Controls,\n";
    out += "    .gridRows = " + number(layout_.gridRows) +
           ", .gridColumns = " + number(layout_.gridColumns) +
           ", .gridColumnWidth = " + number(layout_.gridColumnWidth) +
           ", .gridRowHeight = " + number(layout_.gridRowHeight) +
           ", .gridFrameStyle = " + number(layout_.gridFrameStyle) + ",\n";
    out += "    .cells = " + name + "Cells,\n};\n";
    return out;
}

// Compares in three steps: the window's own fields, the controls by name, the cells by position.
// An empty list means that no compared field differs.
QStringList WindowDescription::differences(const PlainLayout& expected, const PlainLayout& actual) {
    QStringList lines;
    FieldComparison window(lines, QStringLiteral("window"));
    window("title", expected.title, actual.title);
    window("x", expected.x, actual.x);
    window("y", expected.y, actual.y);
    window("width", expected.width, actual.width);
    window("height", expected.height, actual.height);
    window("font families", expected.fontFamilies, actual.fontFamilies);
    window("font pixel size", expected.fontPixelSize, actual.fontPixelSize);
    window("background", expected.background, actual.background);
    window("grid rows", expected.gridRows, actual.gridRows);
    window("grid columns", expected.gridColumns, actual.gridColumns);
    window("grid column width", expected.gridColumnWidth, actual.gridColumnWidth);
    window("grid row height", expected.gridRowHeight, actual.gridRowHeight);
    window("grid frame style", expected.gridFrameStyle, actual.gridFrameStyle);

    // Controls by name: the order in which a window creates them does not matter.
    QMap<QString, const PlainControl*> shown;
    for (const PlainControl& c : actual.controls) {
        // The map points into `actual`, which stays unchanged meanwhile. A name that occurs twice
        // keeps only its last control, so names have to be unique within a window.
        shown.insert(QString::fromUtf8(c.name), &c);
    }
    for (const PlainControl& e : expected.controls) {
        const QString name = QString::fromUtf8(e.name);
        // take() also removes the entry, so what is left after the loop is exactly what was shown
        // without being expected. For an absent name it gives a null pointer.
        const PlainControl* a = shown.take(name);
        if (a == nullptr) {
            lines << name + QStringLiteral(": not shown");
            continue;
        }
        FieldComparison field(lines, name);
        field("kind", static_cast<int>(e.kind), static_cast<int>(a->kind));
        field("parent", e.parent, a->parent);
        field("x", e.x, a->x);
        field("y", e.y, a->y);
        field("width", e.width, a->width);
        field("height", e.height, a->height);
        field("text", e.text, a->text);
        field("current index", e.currentIndex, a->currentIndex);
        field("alignment", e.alignment, a->alignment);
        field("checked", e.checked, a->checked);
        field("read-only", e.readOnly, a->readOnly);
        field("italic", e.italic, a->italic);
        field("stretch", e.stretch, a->stretch);
        field("colour", e.colour, a->colour);
        field("focused", e.focused, a->focused);
    }
    // A QMap is ordered by key, so these lines come out sorted by name and stay the same from run
    // to run.
    for (const QString& name : shown.keys()) {
        lines << name + QStringLiteral(": shown, not expected");
    }

    // With different counts the loop below would run past the shorter list or pair unrelated
    // cells, so one line replaces a comparison of each.
    if (expected.cells.size() != actual.cells.size()) {
        lines << QStringLiteral("grid: %1 cells, shown %2")
                     .arg(expected.cells.size())
                     .arg(actual.cells.size());
        return lines;
    }
    // Equal counts do not mean equal shapes: with 2 rows of 6 against 3 rows of 4, the fifth
    // entries are cells 0,4 and 1,0. The row and column fields bring that out.
    for (std::size_t k = 0; k < expected.cells.size(); ++k) {
        const PlainCell& e = expected.cells[k];
        const PlainCell& a = actual.cells[k];
        FieldComparison field(lines, QStringLiteral("cell %1,%2").arg(e.row).arg(e.column));
        field("row", e.row, a.row);
        field("column", e.column, a.column);
        field("x", e.x, a.x);
        field("y", e.y, a.y);
        field("width", e.width, a.width);
        field("height", e.height, a.height);
        field("text", e.text, a.text);
        field("background", e.background, a.background);
        field("foreground", e.foreground, a.foreground);
        field("italic", e.italic, a.italic);
        field("flags", e.flags, a.flags);
    }
    return lines;
}

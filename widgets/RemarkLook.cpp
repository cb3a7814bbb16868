#include "RemarkLook.h"

namespace {

// WCAG contrast 7.8:1 against white, still 5:1 against a light grey of #D0D0D0.
constexpr QRgb DarkAmber = 0x8A3B00;
// 13:1 against black, still 6.5:1 against a dark grey of #404040. (No colour reaches 4.5:1
// against a grey of middle lightness; fields are light or dark in practice.)
constexpr QRgb LightAmber = 0xFFC266;

} // namespace

QColor RemarkColour(const QColor& background) {
    return QColor(background.lightness() >= 128 ? DarkAmber : LightAmber);
}

QFont RemarkFont(bool remark) {
    QFont font;
    if (remark) {
        font.setItalic(true);
    }
    return font;
}

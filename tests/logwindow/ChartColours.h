#pragma once
// The colours the chart tests paint with and look for: a light palette as a desktop gives it, and
// how far apart two pixels' colours are.

#include <QColor>
#include <QPalette>

#include <cmath>

inline QPalette lightPalette() {
    QPalette light;
    light.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    light.setColor(QPalette::WindowText, Qt::black);
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    light.setColor(QPalette::Highlight, QColor(0x30, 0x8C, 0xC6));
    return light;
}

// The distance of two colours in RGB space (0 to about 441).
inline double distance(QRgb a, QRgb b) {
    return std::hypot(qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b));
}

#include "ReadingBox.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace {

// Spacing inside the box, and its distance from the mouse, in device-independent pixels.
constexpr double Pad = 6;
constexpr double FromMouse = 16;

} // namespace

void PaintReadingBox(QPainter& painter, const ChartPainter::Layout& layout, QPointF mouse,
                     const QStringList& lines, const std::vector<QColor>& swatches,
                     const QPalette& palette) {
    const QFontMetricsF metrics(layout.font);
    double width = 0;
    for (const QString& line : lines) {
        width = std::max(width, metrics.horizontalAdvance(line));
    }
    const double swatch = layout.lineHeight * 0.6;
    const QSizeF size(width + swatch + 3 * Pad, lines.size() * layout.lineHeight + 2 * Pad);
    QPointF at = mouse + QPointF(FromMouse, FromMouse);
    if (at.x() + size.width() > layout.target.right()) {
        at.setX(mouse.x() - FromMouse - size.width());
    }
    if (at.y() + size.height() > layout.target.bottom()) {
        at.setY(mouse.y() - FromMouse - size.height());
    }
    at.setX(std::max(at.x(), layout.target.left()));
    at.setY(std::max(at.y(), layout.target.top()));
    const QRectF box(at, size);
    painter.setPen(QPen(palette.color(QPalette::ToolTipText), 1.0));
    painter.setBrush(palette.color(QPalette::ToolTipBase));
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    for (int i = 0; i < lines.size(); ++i) {
        const double top = box.top() + Pad + i * layout.lineHeight;
        double textLeft = box.left() + Pad;
        if (i > 0 && static_cast<std::size_t>(i - 1) < swatches.size()) {
            painter.fillRect(
                QRectF(textLeft, top + (layout.lineHeight - swatch) / 2, swatch, swatch),
                swatches[static_cast<std::size_t>(i - 1)]);
            textLeft += swatch + Pad;
        }
        painter.setPen(palette.color(QPalette::ToolTipText));
        painter.drawText(QPointF(textLeft, top + layout.ascent), lines[i]);
    }
}

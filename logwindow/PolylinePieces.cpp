#include "PolylinePieces.h"

#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>

namespace {

// A curve is stroked in pieces of this many segments.
constexpr qsizetype PieceSegments = 8;

} // namespace

void DrawPolylineInPieces(QPainter& painter, const QPen& pen, const QPolygonF& line) {
    const bool dashed = pen.style() != Qt::SolidLine;
    QPen piecePen = pen;
    double length = 0; // along the line, to the first point of the piece
    for (qsizetype first = 0; first + 1 < line.size(); first += PieceSegments) {
        const qsizetype last = std::min(first + PieceSegments + 1, line.size() - 1);
        if (dashed) {
            // The pattern and its offset count in pen widths.
            piecePen.setDashOffset(pen.dashOffset() + length / pen.widthF());
            painter.setPen(piecePen);
        }
        painter.drawPolyline(line.constData() + first, static_cast<int>(last - first + 1));
        for (qsizetype i = first + 1; i <= std::min(first + PieceSegments, last); ++i) {
            length += QLineF(line[i - 1], line[i]).length();
        }
    }
    painter.setPen(pen);
}

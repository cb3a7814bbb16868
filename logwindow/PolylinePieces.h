#pragma once
// A curve of many points stroked quickly, as the drying chart draws its curves.

class QPainter;
class QPen;
class QPolygonF;

// Strokes `line` with `pen` as drawPolyline would, in pieces of a few segments. QPainter
// strokes a line of a pen wider than a pixel into one outline and fills that; Qt's rasterizer fills
// an outline in bands of scanlines, going over the whole outline for each band, and a larger
// outline needs more bands, so the time grows faster than the line. A curve of up to a point per
// pixel column (and on a printed page, a long log's curve of up to four) has thousands of points:
// whole, it took several times as long to stroke as in pieces (bench/README.md). Each piece reaches
// one segment into the next, so that the join between them is drawn as in one line (that segment's
// antialiased edge is drawn twice, a shade darker); a dashed piece starts its pattern where the
// line has got to.
void DrawPolylineInPieces(QPainter& painter, const QPen& pen, const QPolygonF& line);

#pragma once
// The drying chart painted onto any QPainter (a window, an image, a printed page): the curves of a
// ChartScene with their band, grid, axes, legend, overlay and marked row. Wood moisture against
// time, one thin line per probe, their mean boldest, the air's equilibrium moisture dashed, and
// the moisture gradient against an axis of its own on the right; the band from 7 to 30 % where a
// resistance meter can tell is shaded.
//
// Each series is drawn from at most four points per device pixel column of the plot (its first,
// lowest, highest and last value there: MinMaxColumns), worked out once for a time span and a
// number of columns (Lines) and kept by whoever paints again; painting never walks the rows.
// Device pixels, not logical ones: at a scale of 200 % the curve has twice the columns, as sharp
// as the screen. A series with more points than columns is drawn on screen and into images column
// by column, one narrow rectangle a column (ColumnSpans, FillColumns), so that a repaint costs by
// the plot's width and not by how much the curve zigzags; a dashed one then has its dashes along
// the time axis. A printer or a PDF gets the curves as lines.
//
// The painter holds the scene by reference: the scene and what it points to outlive it.

#include "AxisTicks.h"
#include "ChartScene.h"
#include "ColumnSpans.h"
#include "MinMaxColumns.h"

#include <QRectF>
#include <QTransform>

#include <optional>
#include <vector>

class QPainter;

class ChartPainter {
public:
    // Where everything goes in a target rectangle, worked out from the scene's font and value
    // ranges; nothing here walks the rows.
    struct Layout {
        QRectF target;
        QRectF plot;
        QFont font;
        double lineHeight = 0;
        double ascent = 0;
        fmc::ValueScale moisture;
        fmc::ValueScale gradient;
        std::vector<fmc::TimeTick> timeTicks;
        struct LegendItem {
            QPointF at; // the left end of the sample line, on the middle of the text
            std::size_t series;
        };
        std::vector<LegendItem> legend;
        double begin = 0;
        double end = 1;

        double x(double time) const {
            return plot.left() + (time - begin) / (end - begin) * plot.width();
        }
        // A value's height, kept within a few plot heights of the plot so that a value far off
        // the scale stays a coordinate the rasteriser can take.
        double y(const fmc::ValueScale& scale, double value) const;
    };

    // The series reduced to columns of a time span (MinMaxColumns), one list per series.
    struct Lines {
        double begin = 0;
        double end = 0;
        int columns = 0;
        std::vector<std::vector<fmc::LinePoint>> series;
        // The series drawn column by column, in device pixel columns from `left`, as last drawn
        // on `plot` through `toDevice`: a repaint of the same plot fills them again without
        // working them out anew. Empty for a series drawn as a line. Whoever changes the lines or
        // the value axes drops them.
        struct Spans {
            QRectF plot;
            QTransform toDevice;
            double left = 0;
            std::vector<std::vector<fmc::ColumnSpan>> series;
        };
        mutable std::optional<Spans> spans;
    };

    explicit ChartPainter(const ChartScene& scene);

    Layout layout(const QRectF& target) const;
    // How many device pixel columns the plot of `layout` covers at `deviceScale` device pixels a
    // unit (at least 1, at most what a printed page at a high resolution needs).
    static int columnsFor(const Layout& layout, double deviceScale);
    // The scene's series reduced to `columns` columns of [begin, end].
    Lines lines(double begin, double end, int columns) const;

    // Paints the chart laid out as `layout` with the reduced `lines` (of the layout's span).
    void paint(QPainter& painter, const Layout& layout, const Lines& lines) const;
    // Paints the chart into `target` of `painter`, in the painter's logical units taken as
    // device-independent pixels (a printer's painter is scaled by the caller so that one unit is
    // 1/96 inch); the curve gets one column per device pixel of the target as the painter's
    // transformation gives it.
    void paint(QPainter& painter, const QRectF& target) const;

    // How many device pixels one logical unit of `painter` covers.
    static double deviceScale(const QPainter& painter);

    // The colour of a series of `kind` (for a probe, the `probe`-th probe, from 0) in a palette:
    // the mean in the palette's text colour, the others in colours that read on a light and a
    // dark plot alike.
    static QColor seriesColour(SeriesKind kind, int probe, const QPalette& palette);
    // The colour of the `index`-th series of `data`.
    static QColor seriesColour(const ChartData& data, std::size_t index, const QPalette& palette);
    // The shading of the band from 7 to 30 % on the plot's background (the palette's base).
    static QColor bandColour(const QPalette& palette);

private:
    bool hasGradient() const;
    void paintCurves(QPainter& painter, const Layout& layout, const Lines& lines) const;
    void paintAxes(QPainter& painter, const Layout& layout) const;

    const ChartScene& scene_;
};

#pragma once
// The drying curve of a kiln log as a widget: it holds the data, the span in view, the marked
// row and what the mouse points at, and has its picture painted by ChartPainter (wood moisture
// against time, the probes, their mean, the air's equilibrium moisture and the gradient; the band
// where a resistance meter can tell). The curves reduced to the plot's device pixel columns are
// kept between repaints and worked out again only when the data, the visible time range or the
// plot's width changes.
//
// The user zooms the time axis with the wheel (around the mouse), with a dragged rectangle (to its
// time span) and with + and -; pans with the Left and Right keys; sees the whole run again with a
// double click or Home. The mouse over the plot shows the nearest row's readings; a click on the
// plot gives that row, and the Up and Down keys the row before and after the marked one, as they
// move through a table's rows (rowChosen); Enter gives the marked row back (rowActivated), for the
// window to take the keyboard there. Screen readers meet the chart as a chart, with the run in
// words as its description.

#include "ChartOverlay.h"
#include "ChartPainter.h"
#include "ChartScene.h"
#include "ChartSeries.h"

#include <QWidget>

#include <vector>

class QPainter;

class DryingChart : public QWidget {
    Q_OBJECT

public:
    explicit DryingChart(QWidget* parent = nullptr);

    // Shows `data` whole, with no row selected. Refuses (returns false and keeps what it showed)
    // times that are not finite or that decrease.
    bool setData(ChartData data);
    const ChartData& data() const { return data_; }
    // `data` is the data shown with rows added at its end (a log that a logger writes), the rows
    // before as they were: only the rows added are looked at. Where the plot showed the end of the
    // run it goes on showing it (the whole run, or as wide a span at its new end); a span in the
    // past stays; the marked row stays marked. Where the span stays (rows added inside the room
    // past the last row, or after a span in the past), the curves' columns are worked out anew
    // only from the last row's column on. Refuses (returns false and keeps what it showed) added
    // times that are not finite or that decrease, and other series. The data shown before is not
    // read: its lists may have moved (a log that grows).
    bool appendRows(ChartData data);

    // What is drawn over the curves for a charge being watched (the target, the forecast, the
    // markers); kept over new data until replaced. A forecast's predicted time widens the whole
    // run's view (shown anew if it was shown).
    void setOverlay(ChartOverlay overlay);
    const ChartOverlay& overlay() const { return overlay_; }

    // The time span that the plot shows, in the data's seconds.
    double visibleBegin() const { return begin_; }
    double visibleEnd() const { return end_; }
    // Shows [begin, end], kept inside the run and at least a minute wide.
    void setVisibleRange(double begin, double end);
    // The run from its first row to a little past its last one, the view's room for the rows a
    // logger adds next (RunEndWithRoom), or past the forecast; a run of one row: an hour around
    // it.
    double runBegin() const { return runBegin_; }
    double runEnd() const { return runEnd_; }

    // Zooms the time axis by `factor` (below 1 in, above 1 out), keeping `time` where it is.
    void zoom(double factor, double time);

    // The marked row (a vertical line at its time), -1 for none.
    int selectedRow() const { return selectedRow_; }

    // The row whose time is nearest to `time`, -1 without rows.
    int nearestRow(double time) const;

    // The row whose readings the mouse shows (the nearest to it on the plot), -1 for none.
    int hoveredRow() const { return hoverRow_; }
    // What the reading box shows of a row: its time, then each series' name and value, one a
    // line ("—" for a missing value); empty for a row that does not exist.
    QStringList readingText(int row) const;

    // The plot's area in the widget, and where a time lies on it and what time a place shows.
    QRectF plotRect() const;
    double xOfTime(double time) const;
    double timeAtX(double x) const;
    double yOfMoisture(double moisture) const;

    // The chart in words: the run's start and end and the first and last mean moisture. Also the
    // accessible description.
    QString summaryText() const;

    // Paints the chart as it is (data, visible range, selection; not the mouse's reading box)
    // into `target` of any painter: an image at any resolution or a printed page. `target` is in
    // the painter's logical units, taken as device-independent pixels; a printer's painter is
    // scaled by the caller so that one unit is 1/96 inch. The curve gets one column per device
    // pixel of the target as the painter's transformation gives it.
    void render(QPainter& painter, const QRectF& target) const;
    // The chart rendered to an image of `size` device-independent pixels at `scale` device pixels
    // each.
    QImage toImage(QSize size, qreal scale = 1.0) const;

    // The colour of a series of `kind` (for a probe, the `probe`-th probe, from 0) in a palette:
    // the mean in the palette's text colour, the others in colours that read on a light and a
    // dark plot alike. The window can show its columns in the same colours.
    static QColor seriesColour(SeriesKind kind, int probe, const QPalette& palette);
    // The shading of the band from 7 to 30 % on the plot's background (the palette's base).
    static QColor bandColour(const QPalette& palette);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // Marks `row` (-1, or any row that does not exist, clears the mark). A row whose time lies
    // outside the visible span is brought into the middle of it, the span as wide as it was.
    void selectRow(int row);
    // Shows the whole run.
    void showAll();

signals:
    // The user chose a row on the chart: a click on the plot gives the row whose time is nearest
    // to it; Up and Down the row before and after the marked one (without a mark, the last and
    // the first row in view). The chart only tells; whoever marks rows marks it (selectRow).
    void rowChosen(int row);
    // Enter (or Return) on the chart, with the marked row.
    void rowActivated(int row);
    void visibleRangeChanged(double begin, double end);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // What the painter takes: the chart as it is now, in the widget's palette and font.
    ChartScene scene() const;
    ChartPainter::Layout layoutFor(const QRectF& target) const;
    // The screen's reduced lines for `layout`, kept while the span and the columns stay.
    const ChartPainter::Lines& screenLines(const ChartPainter& painter,
                                           const ChartPainter::Layout& layout);
    // The mouse's reading box, the rectangle being dragged and the focus frame, over the chart.
    void paintReading(QPainter& painter, const ChartPainter::Layout& layout) const;
    void setRange(double begin, double end);
    void pan(double fraction);
    void step(int rows);
    void dataChanged();
    // The row nearest the time under the mouse's last place; -1 off the plot or without rows.
    int rowUnderMouse() const;
    void takeRunExtent();
    void takeRunEnd();
    void takeValueRange(std::size_t from);

    ChartData data_;
    ChartOverlay overlay_;
    double dataRunEnd_ = 3600; // the run's end by the data alone, before the overlay widens it
    double runBegin_ = 0;
    double runEnd_ = 3600;
    double begin_ = 0;
    double end_ = 3600;
    // The lowest and highest moisture and gradient of the whole run, which fix the value axes (the
    // axes stay put while the user zooms and pans the time).
    double moistureLow_ = 0;
    double moistureHigh_ = 0;
    double gradientLow_ = 0;
    double gradientHigh_ = 0;
    // Where each series has its extremes, block by block, for reducing it to columns quickly.
    std::vector<fmc::BlockExtremes> extremes_;

    int selectedRow_ = -1;
    int hoverRow_ = -1;
    QPoint hoverPos_;
    bool pressed_ = false;
    bool dragging_ = false;
    QPoint pressPos_;
    QPoint dragPos_;

    ChartPainter::Lines lines_; // the screen's reduced lines, for lines_.begin, .end and .columns
    bool linesValid_ = false;
};

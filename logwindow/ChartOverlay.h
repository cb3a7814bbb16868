#pragma once
// What the drying chart draws over a log's curves for a charge being watched: the target as a
// level line, the forecast as a dotted continuation of the curve that counts from its last row to
// the target at the predicted time (following the drying law, M(t) = EMC + (M0 - EMC) e^(-k t))
// with the band of the prediction shaded over the time axis, the curve that counts where the
// chart has no curve of its own for it (the wettest probe's, thin and dashed), and small markers
// on the time axis where something happened (a probe went silent).
//
// The window fills it in; the chart paints it between its curves and its frame.

#include "BlockExtremes.h"
#include "SharedArray.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <vector>

class QPainter;
class QPalette;

class ChartOverlay {
public:
    // The forecast's way from the last row used to the target, in the chart's seconds and
    // percent.
    struct Continuation {
        double fromTime = 0;
        double fromMoisture = 0;
        double at = 0;       // the predicted time
        double earliest = 0; // the band around it
        double latest = 0;
        double emc = 0; // the moisture the wood dries towards
    };
    // A point of the time axis to mark, and what happened there (the warning's text).
    struct Marker {
        double time = 0;
        QString what;
    };

    // Where and how to paint: the plot, and where a time and a moisture lie on it.
    struct Geometry {
        QRectF plot;
        double begin = 0; // the visible time span
        double end = 1;
        std::function<double(double)> x;
        std::function<double(double)> y;
        double lineHeight = 0;
        int columns = 1; // device pixel columns of the plot, for a long curve
    };

    bool empty() const;

    std::optional<double> target; // percent
    std::optional<Continuation> continuation;
    std::vector<Marker> markers;

    // The curve that counts, a value per row of the chart's times; empty where the chart draws it
    // itself (the mean).
    void setCountingCurve(SharedArray<float> values);
    // `values` are the curve's values given before with more at their end (a log that grows):
    // costs by the values added.
    void extendCountingCurve(SharedArray<float> values);
    const SharedArray<float>& countingCurve() const { return counting_; }

    // Where the whole run's view ends so that the continuation shows: the data's end, or past it
    // to the predicted time and the end of its band with a margin, but never more than twice the
    // run's length beyond the data.
    double runEnd(double runBegin, double dataEnd) const;

    // Paints it on `geometry`'s plot in `palette`'s colours; `times` are the chart's.
    void paint(QPainter& painter, const Geometry& geometry, const QPalette& palette,
               std::span<const double> times) const;

    // The target's label on the chart: "cilj 8,0 %" in the window's number format.
    static QString targetLabel(double target);
    // The colour of the markers on the time axis.
    static QColor markerColour();

private:
    SharedArray<float> counting_;
    fmc::BlockExtremes extremes_;
};

#pragma once
// Everything a drying chart's picture is made of, as its painter (ChartPainter) takes it: the
// data, what is drawn over it, the time span in view, the value ranges that fix the axes, the
// marked row, and the colours and the font. The chart widget fills it in from its state; anyone
// else (a report, a test) can fill it in without a widget.

#include "BlockExtremes.h"
#include "ChartOverlay.h"
#include "ChartSeries.h"

#include <QFont>
#include <QPalette>

#include <vector>

struct ChartScene {
    const ChartData* data = nullptr;       // none: an empty chart
    const ChartOverlay* overlay = nullptr; // none: nothing over the curves
    // Where each series has its extremes, one per series of `data`, for reducing the curves to
    // columns quickly; none: the rows are walked.
    const std::vector<fmc::BlockExtremes>* extremes = nullptr;

    // The time span in view, in the data's seconds.
    double begin = 0;
    double end = 3600;
    // The lowest and highest moisture (percent) and gradient the value axes must hold; the axes
    // reach 0 and the band's top at least.
    double moistureLow = 0;
    double moistureHigh = 0;
    double gradientLow = 0;
    double gradientHigh = 0;

    int selectedRow = -1; // the marked row, -1 for none

    QPalette palette;
    QFont font;
};

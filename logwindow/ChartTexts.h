#pragma once
// The drying chart in words: a row's readings, as the box beside the mouse shows them, and the
// run as a whole, as a screen reader reads the chart.

#include "ChartSeries.h"

#include <QString>
#include <QStringList>

// A row's time, then each series' name and value, one a line ("—" for a missing value); empty
// for a row that does not exist.
QStringList ChartReadingText(const ChartData& data, int row);

// The run's start and end and the first and last mean moisture.
QString ChartSummaryText(const ChartData& data);

/*
 * Puts chart data into words: one row's readings line by line, and a short summary of the whole
 * run. Both functions only read the data they are given; times go through RegionalTexts::axisPoint
 * together with the axis kind, and values go through valueText, so units and decimals agree
 * between the two.
 */
#include "ChartTexts.h"

#include "RegionalTexts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace {

const QString Missing = QString::fromUtf8("—");

// The gradient gets two decimals and no unit, the other kinds one decimal and a percent sign; NaN
// and infinity become the dash alone.
QString valueText(SeriesKind kind, float value) {
    if (!std::isfinite(value)) {
        return Missing;
    }
    return kind == SeriesKind::Gradient ? RegionalTexts::decimal(value, 2)
                                        : RegionalTexts::decimal(value, 1) + QStringLiteral(" %");
}

} // namespace

QStringList ChartReadingText(const ChartData& data, int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= data.times.size()) {
        return {};
    }
    const auto at = static_cast<std::size_t>(row);
    QStringList lines{RegionalTexts::axisPoint(data.axis, data.times[at])};
    for (const ChartSeries& series : data.series) {
        // A series may be shorter than the times; NaN stands in for the absent value, so each
        // series still gets its line.
        const float value =
            at < series.values.size() ? series.values[at] : std::numeric_limits<float>::quiet_NaN();
        lines << series.name + QStringLiteral(": ") + valueText(series.kind, value);
    }
    return lines;
}

QString ChartSummaryText(const ChartData& data) {
    if (data.times.empty()) {
        return QString::fromUtf8("Nema očitavanja.");
    }
    QString text = QString::fromUtf8("Sušenje od %1 do %2")
                       .arg(RegionalTexts::axisPoint(data.axis, data.times.front()),
                            RegionalTexts::axisPoint(data.axis, data.times.back()));
    const auto mean =
        std::find_if(data.series.begin(), data.series.end(),
                     [](const ChartSeries& series) { return series.kind == SeriesKind::Mean; });
    if (mean == data.series.end()) {
        return text + QString::fromUtf8(", bez prosečne vlage.");
    }
    // The first and the last value of the mean, looked for from either end: a copy of the finite
    // values of a million rows would cost more than the rest of the summary.
    const auto values = std::span<const float>(mean->values)
                            .first(std::min(mean->values.size(), data.times.size()));
    const auto finite = [](float value) { return std::isfinite(value); };
    const auto first = std::find_if(values.begin(), values.end(), finite);
    if (first == values.end()) {
        return text + QString::fromUtf8(", bez prosečne vlage.");
    }
    // A finite value is known to exist by now, so this search succeeds: NaN, 42, 30.5, NaN gives
    // 42 and 30.5, and a single finite value serves as both.
    const auto last = std::find_if(values.rbegin(), values.rend(), finite);
    return text + QString::fromUtf8("; prosečna vlaga od %1 do %2.")
                      .arg(valueText(SeriesKind::Mean, *first), valueText(SeriesKind::Mean, *last));
}

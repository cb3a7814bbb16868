#include "RegionalTexts.h"

#include "NumberText.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <cmath>

namespace {

// 0001-01-01 00:00 and 9999-12-31 23:59:59, the years every locale's short form can write.
constexpr double FirstWritable = -62135596800.0;
constexpr double LastWritable = 253402300799.0;

} // namespace

QString RegionalTexts::decimal(double value, int decimals) {
    QString text = QString::number(value, 'f', decimals);
    text.replace(QLatin1Char('.'), QLatin1Char(fmc::GetNumberFormat().decimalSeparator));
    return text;
}

QString RegionalTexts::dateTime(double seconds) {
    if (!(seconds >= FirstWritable && seconds <= LastWritable)) {
        return QString::fromStdString(fmc::DateTimeText(seconds));
    }
    // A log's times carry no zone: read as UTC, they keep the clock the logger wrote.
    const auto whole = static_cast<qint64>(std::floor(seconds));
    const QDateTime time = QDateTime::fromSecsSinceEpoch(whole, QTimeZone::utc());
    return QLocale().toString(time, QLocale::ShortFormat);
}

QString RegionalTexts::axisPoint(fmc::TimeAxis axis, double value) {
    if (axis == fmc::TimeAxis::DateTime) {
        return dateTime(value);
    }
    return QString::fromStdString(fmc::AxisText(axis, value));
}

QString RegionalTexts::logTime(std::int64_t seconds, fmc::convert::TimeKind kind) {
    if (kind == fmc::convert::TimeKind::Absolute) {
        return dateTime(static_cast<double>(seconds));
    }
    return QString::fromStdString(fmc::convert::FormatTime(seconds, kind));
}

#pragma once
// The log window's watch over a charge: what the log says of the target and of the probes, shown
// where the operator sees it. From the forecast (DryingForecast.h) for the target and the moisture
// that counts: the line the summary and the report give, the target, the predicted way to it and
// its band on the chart, and a message when the target is reached (said once per reach, until the
// log is read anew). From the probes' readings (ProbeSilence.h): a warning for each probe gone
// silent, in the message bar, on the chart's time axis and in the report. Besides, the messages
// others have for the bar: the logger gone silent, a note about the log.
//
// It computes nothing of the wood itself: it asks the log's library and shows the answers.

#include "ConvertedLog.h"
#include "DryingForecast.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

class DryingChart;
class MessageBar;

class ChargeWatch : public QObject {
    Q_OBJECT

public:
    // The keys of its messages in the bar.
    static const QString ReachedKey;
    static const QString LoggerSilentKey;
    static const QString NoteKey;
    static const QString ProbeSilentPrefix;

    ChargeWatch(DryingChart* chart, MessageBar* messages, QObject* parent = nullptr);

    // A log read anew, as the chart now shows it: the chart's rows are the log's rows
    // `logRowOfChartRow` (empty where they are the same rows). Its probes' silences are shown
    // afresh and a reach is announced again; the forecast is made for `target` and `which`.
    void setLog(std::shared_ptr<const fmc::convert::ConvertedLog> log,
                std::vector<std::size_t> logRowOfChartRow, double target,
                fmc::convert::CountingMoisture which);
    // The log shown, changed: grown by rows written since (a log being followed) or converted
    // again with other options. The forecast and the silences follow it; what was said already
    // (a reach, a silence since the same reading) is not said again.
    void logChanged(std::shared_ptr<const fmc::convert::ConvertedLog> log,
                    std::vector<std::size_t> logRowOfChartRow);
    // The target or the moisture that counts changed: the forecast and what shows it follow.
    void setTarget(double target, fmc::convert::CountingMoisture which);

    // The forecast for the log shown (none before a log).
    const std::optional<fmc::convert::DryingForecast>& forecast() const { return forecast_; }
    // The forecast in one line, as fmc-convert writes it, in the window's number format and with
    // times as the summary writes them: "cilj 8,0 %: predviđeno 2024-03-06 14:00 (od ... do ...)".
    QString forecastText() const;
    // The warnings about the log, for the report: the silent probes, the silent logger.
    QStringList warnings() const;

    // The logger has written nothing for a while: `text` in the message bar and a mark on the
    // time axis at the last row; cleared when it writes again.
    void showLoggerSilent(const QString& text);
    void clearLoggerSilent();
    // A plain note about the log in the message bar (e.g. that it was read anew).
    void showNote(const QString& text);

signals:
    // The target was reached, said for the first time since the log was read: `text` is the
    // message shown.
    void targetReached(const QString& text);

private:
    void update();
    void updateChart();
    void showProbeSilences();
    QString timeText(std::int64_t seconds) const;
    QString axisText(std::int64_t seconds) const;

    DryingChart* chart_;
    MessageBar* messages_;
    std::shared_ptr<const fmc::convert::ConvertedLog> log_;
    std::vector<std::size_t> logRowOfChartRow_;
    double target_ = 8.0;
    fmc::convert::CountingMoisture which_ = fmc::convert::CountingMoisture::Mean;
    std::optional<fmc::convert::DryingForecast> forecast_;
    QStringList silentProbes_;        // the warnings' texts
    std::vector<double> silentSince_; // their times on the chart's axis
    QString loggerSilent_;
    // The reaches said since the log was read: target in tenths of a percent, the moisture that
    // counts, the time reached.
    std::set<std::tuple<long long, int, std::int64_t>> announced_;
    // The silences said since the log was read: the probe's curve, the time of its last reading.
    std::set<std::pair<std::size_t, std::int64_t>> silencesSaid_;
};

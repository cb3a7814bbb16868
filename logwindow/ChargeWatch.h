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

#include "ChartOverlay.h"
#include "ConvertedLog.h"
#include "DryingForecast.h"
#include "GrowingCountingCurve.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <tuple>
#include <vector>

class ChartRows;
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

    // `rows` are the chart's rows of the log shown (which log rows the chart shows), kept by the
    // window as the chart shows them.
    ChargeWatch(DryingChart* chart, const ChartRows* rows, MessageBar* messages,
                QObject* parent = nullptr);

    // A log read anew, as the chart now shows it. Its probes' silences are shown afresh and a
    // reach is announced again; the forecast is made for `target` and `which`.
    void setLog(std::shared_ptr<const fmc::convert::ConvertedLog> log, double target,
                fmc::convert::CountingMoisture which);
    // The log shown, changed: converted again with other options, or its rows read otherwise. The
    // forecast and the silences follow it; what was said already (a reach, a silence since the
    // same reading) is not said again.
    void logChanged(std::shared_ptr<const fmc::convert::ConvertedLog> log);
    // The log shown grew by rows written since (a log being followed), the rows before and the
    // chart's rows before as they were: only the rows added are gone over for the curve that
    // counts and the reach.
    void rowsAppended(std::shared_ptr<const fmc::convert::ConvertedLog> log);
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
    // Forgets what was worked out over the rows (the curve that counts and how far the reach was
    // looked for): the rows before are others now.
    void forgetRows();
    void update();
    // The curve that counts on the chart's rows, for the overlay, where the chart draws none of
    // its own for it (the wettest probe's); extended by the rows added.
    void updateCountingOnChart(std::span<const float> counting);
    void showProbeSilences();
    QString timeText(std::int64_t seconds) const;
    QString axisText(std::int64_t seconds) const;

    DryingChart* chart_;
    const ChartRows* rows_;
    MessageBar* messages_;
    std::shared_ptr<const fmc::convert::ConvertedLog> log_;
    double target_ = 8.0;
    fmc::convert::CountingMoisture which_ = fmc::convert::CountingMoisture::Mean;
    // Worked out over the log's rows as they come: the curve that counts, the rows in which the
    // target is known not to be reached, and the curve that counts on the chart's rows (the
    // wettest probe's, which the chart has no curve of its own for), held for the overlay.
    fmc::convert::GrowingCountingCurve counting_;
    std::size_t notReachedBefore_ = 0;
    std::shared_ptr<std::vector<float>> chartCounting_;
    ChartOverlay overlay_;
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

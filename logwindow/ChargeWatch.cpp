#include "ChargeWatch.h"

#include "AxisTicks.h"
#include "ChartRows.h"
#include "DryingChart.h"
#include "LogTime.h"
#include "MessageBar.h"
#include "ProbeSilence.h"
#include "RegionalTexts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A percentage with one decimal and the user's decimal separator, as the summary writes it.
std::string oneDecimal(double value) {
    return RegionalTexts::decimal(value, 1).toStdString();
}

QString countingName(fmc::convert::CountingMoisture which) {
    return which == fmc::convert::CountingMoisture::Wettest ? QStringLiteral("najvlažnija sonda")
                                                            : QStringLiteral("prosek");
}

} // namespace

const QString ChargeWatch::ReachedKey = QStringLiteral("cilj");
const QString ChargeWatch::LoggerSilentKey = QStringLiteral("zapisivac");
const QString ChargeWatch::NoteKey = QStringLiteral("napomena");
const QString ChargeWatch::ProbeSilentPrefix = QStringLiteral("sonda:");

ChargeWatch::ChargeWatch(DryingChart* chart, const ChartRows* rows, MessageBar* messages,
                         QObject* parent)
    : QObject(parent), chart_(chart), rows_(rows), messages_(messages) {}

void ChargeWatch::setLog(std::shared_ptr<const fmc::convert::ConvertedLog> log, double target,
                         fmc::convert::CountingMoisture which) {
    log_ = std::move(log);
    target_ = target;
    which_ = which;
    forgetRows();
    // Read anew: a reach is news again, and the silences are the new log's.
    announced_.clear();
    silencesSaid_.clear();
    messages_->removeMessage(ReachedKey);
    messages_->removeMessages(ProbeSilentPrefix);
    showProbeSilences();
    update();
}

void ChargeWatch::logChanged(std::shared_ptr<const fmc::convert::ConvertedLog> log) {
    log_ = std::move(log);
    forgetRows();
    showProbeSilences();
    update();
}

void ChargeWatch::rowsAppended(std::shared_ptr<const fmc::convert::ConvertedLog> log) {
    log_ = std::move(log);
    showProbeSilences();
    update();
}

void ChargeWatch::setTarget(double target, fmc::convert::CountingMoisture which) {
    target_ = target;
    which_ = which;
    forgetRows();
    update();
}

void ChargeWatch::forgetRows() {
    counting_.Reset(which_);
    notReachedBefore_ = 0;
    chartCounting_.reset();
}

QString ChargeWatch::timeText(std::int64_t seconds) const {
    return RegionalTexts::logTime(seconds, log_->TimeAxisKind());
}

QString ChargeWatch::axisText(std::int64_t seconds) const {
    // As the chart's axis writes a time; where the chart numbers the rows, as the summary does.
    const fmc::TimeAxis axis = chart_->data().axis;
    if (axis == fmc::TimeAxis::RowNumber) {
        return timeText(seconds);
    }
    return RegionalTexts::axisPoint(axis, static_cast<double>(seconds));
}

void ChargeWatch::showProbeSilences() {
    silentProbes_.clear();
    silentSince_.clear();
    QStringList keys;
    if (log_ && log_->TimeAxisKind() != fmc::convert::TimeKind::None) {
        for (const auto& silent : fmc::convert::FindSilentProbes(log_->Times(), log_->Series())) {
            QString probe = QString::fromStdString(log_->ProbeColumn(silent.series));
            if (probe.isEmpty()) {
                probe = QString::fromStdString(log_->Series()[silent.series].name);
            }
            const QString text =
                QString("%1 ne daje očitavanja od %2").arg(probe, axisText(silent.lastReading));
            silentProbes_ << text;
            silentSince_.push_back(static_cast<double>(silent.lastReading));
            const QString key = ProbeSilentPrefix + QString::number(silent.series);
            keys << key;
            // Said once: a message the user closed stays closed while the silence goes on.
            if (silencesSaid_.insert({silent.series, silent.lastReading}).second) {
                messages_->showMessage(key, text, MessageBar::Kind::Warning);
            }
        }
    }
    // A probe that reads again is silent no more.
    for (const QString& key : messages_->keys()) {
        if (key.startsWith(ProbeSilentPrefix) && !keys.contains(key)) {
            messages_->removeMessage(key);
        }
    }
}

void ChargeWatch::update() {
    if (!log_) {
        return;
    }
    const auto& series = log_->Series();
    counting_.Update(series);
    const std::span<const float> counting = counting_.Values(series);
    const fmc::convert::LogSeries* emc = fmc::convert::EmcCurve(series);
    const std::span<const float> emcValues =
        emc != nullptr ? std::span<const float>(emc->values) : std::span<const float>();
    const auto& times = log_->Times();
    forecast_ = fmc::convert::ForecastDrying(times, counting, emcValues, log_->TimeAxisKind(),
                                             target_, notReachedBefore_);
    if (forecast_->outcome != fmc::convert::DryingForecast::Outcome::Reached) {
        notReachedBefore_ = std::min(times.size(), counting.size());
    }

    if (forecast_->outcome == fmc::convert::DryingForecast::Outcome::Reached) {
        const auto reach = std::make_tuple(std::llround(target_ * 10), static_cast<int>(which_),
                                           forecast_->reachedAt);
        if (announced_.insert(reach).second) {
            const QString text = QString("Cilj %1 % je dostignut %2 (%3).")
                                     .arg(QString::fromStdString(oneDecimal(target_)),
                                          timeText(forecast_->reachedAt), countingName(which_));
            messages_->showMessage(ReachedKey, text, MessageBar::Kind::Success);
            emit targetReached(text);
        }
    }

    // The chart: the target, the way to it, the curve that counts where the chart has none of its
    // own for it, the markers.
    overlay_.target = target_;
    overlay_.continuation.reset();
    const bool byTime = chart_->data().axis != fmc::TimeAxis::RowNumber;
    if (byTime && forecast_->outcome == fmc::convert::DryingForecast::Outcome::Predicted) {
        overlay_.continuation = ChartOverlay::Continuation{
            static_cast<double>(forecast_->lastTime), forecast_->lastMoisture,
            static_cast<double>(forecast_->at),       static_cast<double>(forecast_->earliest),
            static_cast<double>(forecast_->latest),   forecast_->emc};
    }
    updateCountingOnChart(counting);
    overlay_.markers.clear();
    if (byTime) {
        for (std::size_t i = 0; i < silentSince_.size(); ++i) {
            overlay_.markers.push_back({silentSince_[i], silentProbes_[static_cast<qsizetype>(i)]});
        }
    }
    const auto& chartTimes = chart_->data().times;
    if (!loggerSilent_.isEmpty() && !chartTimes.empty()) {
        overlay_.markers.push_back({chartTimes.back(), loggerSilent_});
    }
    chart_->setOverlay(overlay_);
}

void ChargeWatch::updateCountingOnChart(std::span<const float> counting) {
    if (which_ != fmc::convert::CountingMoisture::Wettest || counting.empty()) {
        if (chartCounting_ || !overlay_.countingCurve().empty()) {
            chartCounting_.reset();
            overlay_.setCountingCurve({});
        }
        return;
    }
    // The chart's rows added since, each the value of its log row; the rows before stay.
    const std::vector<std::size_t>& logRows = rows_->logRowsOfChart();
    const std::size_t chartRows = logRows.empty() ? counting.size() : logRows.size();
    const bool fresh = !chartCounting_;
    if (fresh) {
        chartCounting_ = std::make_shared<std::vector<float>>();
    }
    std::vector<float>& values = *chartCounting_;
    for (std::size_t row = values.size(); row < chartRows; ++row) {
        const std::size_t logRow = logRows.empty() ? row : logRows[row];
        values.push_back(logRow < counting.size() ? counting[logRow]
                                                  : std::numeric_limits<float>::quiet_NaN());
    }
    SharedArray<float> shown(chartCounting_, std::span<const float>(values));
    if (fresh) {
        overlay_.setCountingCurve(std::move(shown));
    } else {
        overlay_.extendCountingCurve(std::move(shown));
    }
}

QString ChargeWatch::forecastText() const {
    if (!log_ || !forecast_) {
        return {};
    }
    const auto kind = log_->TimeAxisKind();
    return QString::fromStdString(
        fmc::convert::DescribeForecast(*forecast_, oneDecimal, [kind](std::int64_t seconds) {
            return RegionalTexts::logTime(seconds, kind).toStdString();
        }));
}

QStringList ChargeWatch::warnings() const {
    QStringList warnings = silentProbes_;
    if (!loggerSilent_.isEmpty()) {
        warnings << loggerSilent_;
    }
    return warnings;
}

void ChargeWatch::showLoggerSilent(const QString& text) {
    loggerSilent_ = text;
    messages_->showMessage(LoggerSilentKey, text, MessageBar::Kind::Warning);
    update();
}

void ChargeWatch::clearLoggerSilent() {
    loggerSilent_.clear();
    messages_->removeMessage(LoggerSilentKey);
    update();
}

void ChargeWatch::showNote(const QString& text) {
    messages_->showMessage(NoteKey, text, MessageBar::Kind::Information);
}

#include "LogFollower.h"

#include "FileTail.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int PollMilliseconds = 2000;
// Notices that come together are taken in one look.
constexpr int CoalesceMilliseconds = 100;
// Read at most this much in one look; the rest in the looks that follow at once.
constexpr std::size_t MostBytesALook = 8 * 1024 * 1024;
// Intervals the usual one is the median of.
constexpr std::size_t IntervalsLooked = 20;
// How many times the usual interval without a row means the logger is silent.
constexpr double SilentIntervals = 3;
// A log whose last row was written this long before it was opened is a finished run, not a
// logger that stopped: nothing is said of it until a row comes.
constexpr qint64 FinishedRunSeconds = 24 * 3600;

std::optional<double> median(std::vector<double> values) {
    if (values.size() < 3) {
        return std::nullopt;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

} // namespace

LogFollower::LogFollower(QObject* parent)
    : QObject(parent), watcher_(new QFileSystemWatcher(this)), poll_(new QTimer(this)),
      coalesce_(new QTimer(this)) {
    poll_->setInterval(PollMilliseconds);
    coalesce_->setSingleShot(true);
    coalesce_->setInterval(CoalesceMilliseconds);
    connect(poll_, &QTimer::timeout, this, &LogFollower::check);
    connect(coalesce_, &QTimer::timeout, this, &LogFollower::check);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &LogFollower::scheduleCheck);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &LogFollower::scheduleCheck);
}

LogFollower::~LogFollower() = default;

void LogFollower::setPollInterval(int milliseconds) {
    poll_->setInterval(milliseconds);
}

void LogFollower::follow(const QString& path, std::shared_ptr<fmc::convert::ConvertedLog> log) {
    stop();
    path_ = path;
    log_ = std::move(log);
    identity_ = log_->SourceFile();
    lastRowAt_ = QFileInfo(path).lastModified();
    if (!lastRowAt_.isValid()) {
        lastRowAt_ = QDateTime::currentDateTime();
    }
    finishedRun_ = lastRowAt_.secsTo(QDateTime::currentDateTime()) > FinishedRunSeconds;
    watch();
    poll_->start();
    // What the file got while it was read, and whether the logger is silent already.
    scheduleCheck();
}

void LogFollower::stop() {
    log_.reset();
    waiting_ = false;
    missing_ = false;
    silent_ = false;
    arrivals_.clear();
    poll_->stop();
    coalesce_->stop();
    if (!watcher_->files().isEmpty()) {
        watcher_->removePaths(watcher_->files());
    }
    if (!watcher_->directories().isEmpty()) {
        watcher_->removePaths(watcher_->directories());
    }
}

void LogFollower::waitForChange(const QString& path) {
    stop();
    path_ = path;
    waiting_ = true;
    const auto look = fmc::convert::FileTail::Read(path.toStdString(), 0, 0, 0);
    waitIdentity_ = look.identity;
    waitSize_ = look.size;
    watch();
    poll_->start();
}

void LogFollower::watch() {
    // A watcher drops a file that is renamed or deleted: added again at each look.
    if (QFileInfo::exists(path_) && !watcher_->files().contains(path_)) {
        watcher_->addPath(path_);
    }
    const QString folder = QFileInfo(path_).absolutePath();
    if (!watcher_->directories().contains(folder)) {
        watcher_->addPath(folder);
    }
}

void LogFollower::scheduleCheck() {
    if (!coalesce_->isActive()) {
        coalesce_->start();
    }
}

void LogFollower::check() {
    if (waiting_) {
        const auto look = fmc::convert::FileTail::Read(path_.toStdString(), 0, 0, 0);
        watch();
        if (look.state == fmc::convert::FileTail::State::Read &&
            (look.identity != waitIdentity_ || look.size != waitSize_)) {
            waiting_ = false;
            poll_->stop();
            emit fileReplaced();
        }
        return;
    }
    if (!log_ || !log_->IsOpen()) {
        return;
    }
    const std::uint64_t from = log_->InputBytes();
    const std::size_t headBytes = log_->InputHead().size();
    auto look = fmc::convert::FileTail::Read(path_.toStdString(), from, headBytes, MostBytesALook);
    watch();
    using State = fmc::convert::FileTail::State;
    if (look.state == State::Missing) {
        if (!missing_) {
            missing_ = true;
            emit fileMissing(true);
        }
        emit looked();
        return;
    }
    if (look.state == State::Unreadable) {
        emit looked(); // a file being saved by another program may be locked a moment
        return;
    }
    if (identity_ && look.identity && *look.identity != *identity_) {
        stop();
        emit fileReplaced();
        return;
    }
    if (missing_) {
        missing_ = false;
        emit fileMissing(false);
    }
    if ((look.size && *look.size < from) || look.head != log_->InputHead()) {
        stop();
        emit fileRewritten();
        return;
    }
    if (!look.added.empty()) {
        const auto appended = log_->Append(look.added);
        if (!appended.problem.empty()) {
            emit appendRefused(QString::fromStdString(appended.problem));
        } else {
            if (appended.rows > 0 || appended.rowsChanged) {
                lastRowAt_ = QDateTime::currentDateTime();
                finishedRun_ = false;
                arrivals_.push_back(lastRowAt_);
                if (arrivals_.size() > IntervalsLooked + 1) {
                    arrivals_.pop_front();
                }
                if (silent_) {
                    silent_ = false;
                    emit loggerWriting();
                }
            }
            // Also without a row: the log's lists may have moved (converted again whole while
            // they are short), and whoever shows them takes them anew.
            emit rowsAppended(appended);
        }
        if (look.added.size() == MostBytesALook) {
            coalesce_->start(0); // more to read: at once, after the window has shown these
        }
    }
    checkSilence();
    emit looked();
}

std::optional<double> LogFollower::usualInterval() const {
    if (!log_) {
        return std::nullopt;
    }
    // The intervals between the last rows' times that go forward, looked for among the last
    // rows only.
    std::vector<double> intervals;
    const auto& times = log_->Times();
    double later = std::nan("");
    for (std::size_t row = times.size(), looked = 0;
         row > 0 && looked < 8 * IntervalsLooked && intervals.size() < IntervalsLooked;
         --row, ++looked) {
        const double time = times[row - 1];
        if (std::isnan(time)) {
            continue;
        }
        if (!std::isnan(later) && later > time) {
            intervals.push_back(later - time);
        }
        later = time;
    }
    if (auto fromTimes = median(intervals)) {
        return fromTimes;
    }
    intervals.clear();
    for (std::size_t i = 1; i < arrivals_.size(); ++i) {
        intervals.push_back(static_cast<double>(arrivals_[i - 1].msecsTo(arrivals_[i])) / 1000);
    }
    return median(intervals);
}

void LogFollower::checkSilence() {
    const auto interval = usualInterval();
    if (!interval || silent_ || finishedRun_) {
        return;
    }
    const double since =
        static_cast<double>(lastRowAt_.msecsTo(QDateTime::currentDateTime())) / 1000;
    if (since > SilentIntervals * *interval) {
        silent_ = true;
        emit loggerSilent(static_cast<qint64>(since));
    }
}

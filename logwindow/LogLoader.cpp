/*
 * Runs ConvertedLog::Load on a std::thread and brings its progress and outcome back as signals on
 * the loader's own thread. load() ends the worker before it, takes a new generation number and a
 * new cancel flag, and starts the next. The worker reports through queued calls, which compare
 * generations before they touch the loader, so busy_ and generation_ need no lock; the atomic
 * cancel flag is what both threads share.
 */
#include "LogLoader.h"

#include <QMetaObject>
#include <QPointer>

#include <chrono>

LogLoader::LogLoader(QObject* parent) : QObject(parent) {}

LogLoader::~LogLoader() {
    stopWorker();
}

// The flag goes up before join(), which blocks the caller until the worker meets the flag at its
// next progress call. A worker that has ended is still joinable, and assigning a new std::thread
// over a joinable one would terminate the program.
void LogLoader::stopWorker() {
    if (cancel_) {
        cancel_->store(true);
    }
    if (worker_.joinable()) {
        worker_.join();
    }
}

void LogLoader::cancel() {
    if (cancel_) {
        cancel_->store(true);
    }
}

void LogLoader::load(const QString& path, const fmc::convert::ConvertOptions& options,
                     fmc::convert::LoadEnd end) {
    stopWorker(); // its results, if any are still on their way, carry an older generation
    const std::uint64_t generation = ++generation_;
    // A new flag for each load: the old one still holds the true that stopWorker() stored and
    // would cancel this load at once.
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    busy_ = true;
    QPointer<LogLoader> self(this);
    const auto deliver = [self, generation](auto&& report) {
        // On the window's thread, once it gets there, and only for the load still wanted.
        QMetaObject::invokeMethod(
            self.data(),
            [self, generation, report = std::forward<decltype(report)>(report)]() mutable {
                if (self && self->generation_ == generation) {
                    report(*self);
                }
            },
            Qt::QueuedConnection);
    };
    worker_ = std::thread([deliver, cancel = cancel_, path, options, end] {
        using Clock = std::chrono::steady_clock;
        auto lastReport = Clock::now();
        const auto keepGoing = [&](const fmc::convert::LoadProgress& progress) {
            // A few reports a second are enough for a progress bar.
            const auto now = Clock::now();
            if (now - lastReport > std::chrono::milliseconds(50)) {
                lastReport = now;
                const auto read = static_cast<qint64>(progress.bytesRead);
                const qint64 total =
                    progress.totalBytes ? static_cast<qint64>(*progress.totalBytes) : -1;
                const auto rows = static_cast<qint64>(progress.rows);
                deliver([read, total, rows](LogLoader& loader) {
                    emit loader.progress(read, total, rows);
                });
            }
            return !cancel->load();
        };
        auto result = fmc::convert::ConvertedLog::Load(path.toStdString(), options, keepGoing, end);
        // A cancel that comes after the last progress call still counts: the log just read is
        // dropped and cancelled() is emitted.
        if (result.cancelled || cancel->load()) {
            deliver([path](LogLoader& loader) {
                loader.busy_ = false;
                emit loader.cancelled(path);
            });
        } else if (!result.log) {
            deliver([path, problem = QString::fromStdString(result.problem)](LogLoader& loader) {
                loader.busy_ = false;
                emit loader.failed(path, problem);
            });
        } else {
            auto log = std::make_shared<fmc::convert::ConvertedLog>(std::move(*result.log));
            deliver([path, log](LogLoader& loader) {
                loader.busy_ = false;
                emit loader.loaded(log, path);
            });
        }
    });
}

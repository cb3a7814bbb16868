#pragma once
// Reads and converts a log on a worker thread, so that the window stays responsive while a log of
// a million rows is read: progress on the way, the log or the reason at the end, and a cancel at
// any time. One log at a time: a new load cancels the one under way.

#include "ConvertedLog.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

class LogLoader : public QObject {
    Q_OBJECT

public:
    explicit LogLoader(QObject* parent = nullptr);
    ~LogLoader() override; // cancels and waits for the worker

    // `end`: Open for a log that is followed while a logger writes it.
    void load(const QString& path, const fmc::convert::ConvertOptions& options,
              fmc::convert::LoadEnd end = fmc::convert::LoadEnd::Finished);
    void cancel();
    bool busy() const { return busy_; }

signals:
    // bytesRead of totalBytes (-1 where the size is not known), rows converted so far.
    void progress(qint64 bytesRead, qint64 totalBytes, qint64 rows);
    // The log is the window's to follow (an open log takes appended bytes).
    void loaded(std::shared_ptr<fmc::convert::ConvertedLog> log, const QString& path);
    void failed(const QString& path, const QString& problem);
    void cancelled(const QString& path);

private:
    void stopWorker();

    std::thread worker_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    std::uint64_t generation_ = 0; // of the load under way; an older one's results are dropped
    bool busy_ = false;
};

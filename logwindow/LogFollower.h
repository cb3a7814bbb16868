#pragma once
// Follows a log file while a kiln's logger writes it: looks at the file when the system says it
// changed (a file watcher, on the file and on its folder, so that a file made anew is seen too)
// and every two seconds as well, since network folders and shared drives send no notices; a burst
// of notices makes one look. Each look reads only the bytes added since the last one and appends
// them to the open log. A file cut short or written anew (its first bytes are others), replaced by
// a rename or deleted and made again (another file under the name): said, for the log to be read
// anew. A file deleted and not back: said, and watched for. It also tells when the logger has
// written nothing for three times its usual interval between rows.
//
// The usual interval is the median of the last intervals between the rows' times in the log; for
// a log without times, or with too few of them, the median of the intervals at which rows arrived
// while it was followed. The time of the last row is when it arrived, and for the rows read when
// the log was opened, when the file was last written.

#include "ConvertedLog.h"
#include "FileIdentity.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

class QFileSystemWatcher;
class QTimer;

class LogFollower : public QObject {
    Q_OBJECT

public:
    explicit LogFollower(QObject* parent = nullptr);
    ~LogFollower() override;

    // Follows the file `path`, of which `log` was read open (LoadEnd::Open).
    void follow(const QString& path, std::shared_ptr<fmc::convert::ConvertedLog> log);
    // Stops looking at the file; the log stays as it is.
    void stop();
    bool following() const { return log_ != nullptr; }
    // After the file was said to be replaced or rewritten and could not be read anew: watches it
    // and says so again once it changes.
    void waitForChange(const QString& path);

    // Two seconds; shorter for the tests.
    void setPollInterval(int milliseconds);
    // Looks at the file now.
    void check();

    // When the last row came (the file's last change for the rows read when opened).
    const QDateTime& lastRowAt() const { return lastRowAt_; }
    // The logger's usual interval between rows, in seconds, where it can be told.
    std::optional<double> usualInterval() const;
    bool isLoggerSilent() const { return silent_; }
    bool isFileMissing() const { return missing_; }

signals:
    // Bytes were appended to the log, rows or not (appended.rowsChanged: the rows before are to be
    // shown anew). The log's lists may have moved: views of them are to be taken anew at once.
    void rowsAppended(const fmc::convert::ConvertedLog::Appended& appended);
    // The file's beginning is no longer what was read: cut short or written anew.
    void fileRewritten();
    // Another file is under the name now: replaced by a rename, or deleted and made again.
    void fileReplaced();
    // The file is gone; what was read stays.
    void fileMissing(bool missing);
    // The bytes appended make the log one that the converter refuses.
    void appendRefused(const QString& problem);
    // No row for three times the usual interval, for `sinceSeconds` now; rows again.
    void loggerSilent(qint64 sinceSeconds);
    void loggerWriting();
    // After each look at the file, for a status line.
    void looked();

private:
    void scheduleCheck();
    void watch();
    void checkSilence();

    QString path_;
    std::shared_ptr<fmc::convert::ConvertedLog> log_;
    std::optional<fmc::convert::FileIdentity> identity_;
    QFileSystemWatcher* watcher_;
    QTimer* poll_;
    QTimer* coalesce_;
    QDateTime lastRowAt_;
    std::deque<QDateTime> arrivals_; // of the last appends that brought rows
    bool missing_ = false;
    bool silent_ = false;
    bool finishedRun_ = false; // last written over a day before it was opened
    // Waiting for a change after a failed reading anew: the file as it was then.
    bool waiting_ = false;
    std::optional<fmc::convert::FileIdentity> waitIdentity_;
    std::optional<std::uint64_t> waitSize_;
};

#pragma once
// What the log window remembers between runs, in the user's settings (QSettings: the registry on
// Windows, the user's configuration folder elsewhere), under the program's names: the target
// moisture and the moisture that counts for it, the folder last opened from, the logs opened
// last, the window's size and place, and whether a log being written is followed.
//
// Each value is read where it is asked for and written where it is set: a stored value that is
// missing or makes no sense gives the default.

#include "DryingForecast.h"

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>

class LogSettings {
public:
    // The names the settings are kept under; LogApplication gives the program the same.
    static const QString Organization;
    static const QString Application;

    // The target's default and its range, percent.
    static constexpr double DefaultTarget = 8.0;
    static constexpr double LowestTarget = 4.0;
    static constexpr double HighestTarget = 30.0;
    // How many recent logs are kept.
    static constexpr int RecentCount = 5;

    LogSettings();

    double target() const; // within LowestTarget to HighestTarget
    void setTarget(double percent);

    fmc::convert::CountingMoisture countingMoisture() const;
    void setCountingMoisture(fmc::convert::CountingMoisture which);

    // The folder the open dialog showed last; empty before the first log.
    QString lastFolder() const;
    void setLastFolder(const QString& folder);

    // The logs opened last, the most recent first, each once, at most RecentCount; whether their
    // files still exist is for the caller to see.
    QStringList recentLogs() const;
    // Puts `path` (made absolute) first, dropping it from further down and the oldest beyond
    // RecentCount.
    void addRecentLog(const QString& path);

    // QWidget::saveGeometry's bytes; empty before the window was first closed.
    QByteArray windowGeometry() const;
    void setWindowGeometry(const QByteArray& geometry);

    // Whether the window follows a log while it is being written (default on).
    bool follow() const;
    void setFollow(bool on);

private:
    QSettings settings_;
};

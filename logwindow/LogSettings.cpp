/*
 * Keeps the log window's choices in QSettings under fixed keys, with no copy of its own, so each
 * getter reads the store anew. The getters do the checking: a target is brought into its range, an
 * unknown moisture name falls back to the mean, and the recent logs are filtered and cut to
 * length. addRecentLog() builds its new list on recentLogs(), so what it writes back has been
 * filtered too.
 */
#include "LogSettings.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

const QString TargetKey = QStringLiteral("cilj/vlaga");
const QString CountingKey = QStringLiteral("cilj/vlagaKojaSeBroji");
const QString FolderKey = QStringLiteral("otvaranje/fascikla");
const QString RecentKey = QStringLiteral("otvaranje/nedavniZapisi");
const QString GeometryKey = QStringLiteral("prozor/geometrija");
const QString FollowKey = QStringLiteral("pracenje/prati");

// The stored names of the moistures that count: words, so that the file reads plainly.
const QString MeanName = QStringLiteral("prosek");
const QString WettestName = QStringLiteral("najvlaznija");

// Two paths name the same file: on Windows whatever their letters' case.
bool samePath(const QString& a, const QString& b) {
#ifdef Q_OS_WIN
    // This comparison decides what counts as a duplicate among the recent logs. It works on the
    // text alone, so two spellings of one path match only after addRecentLog() has made them
    // absolute and clean.
    return a.compare(b, Qt::CaseInsensitive) == 0;
#else
    return a == b;
#endif
}

} // namespace

const QString LogSettings::Organization = QStringLiteral("VELDO");
const QString LogSettings::Application = QStringLiteral("fmc-log");

// In the default format: the platform's own (the registry on Windows) unless a test chose files.
LogSettings::LogSettings()
    : settings_(QSettings::defaultFormat(), QSettings::UserScope, Organization, Application) {}

double LogSettings::target() const {
    bool ok = false;
    const double stored = settings_.value(TargetKey).toDouble(&ok);
    if (!ok || !std::isfinite(stored)) {
        return DefaultTarget;
    }
    // A stored 45 gives 30 and a stored 2 gives 4; a missing value or text that is no number has
    // already returned 8.
    return std::clamp(stored, LowestTarget, HighestTarget);
}

void LogSettings::setTarget(double percent) {
    settings_.setValue(TargetKey, percent);
}

fmc::convert::CountingMoisture LogSettings::countingMoisture() const {
    // Anything but the wettest's own name, a missing value included, gives the mean.
    return settings_.value(CountingKey).toString() == WettestName
               ? fmc::convert::CountingMoisture::Wettest
               : fmc::convert::CountingMoisture::Mean;
}

void LogSettings::setCountingMoisture(fmc::convert::CountingMoisture which) {
    settings_.setValue(CountingKey,
                       which == fmc::convert::CountingMoisture::Wettest ? WettestName : MeanName);
}

QString LogSettings::lastFolder() const {
    return settings_.value(FolderKey).toString();
}

void LogSettings::setLastFolder(const QString& folder) {
    settings_.setValue(FolderKey, folder);
}

QStringList LogSettings::recentLogs() const {
    // Read as stored, but never more than kept nor the same file twice, whoever wrote them.
    QStringList recent;
    for (const QString& path : settings_.value(RecentKey).toStringList()) {
        const bool seen = std::any_of(recent.begin(), recent.end(), [&path](const QString& kept) {
            return samePath(kept, path);
        });
        // The first of two equal paths is the one kept, which preserves the order from the most
        // recent on.
        if (!path.isEmpty() && !seen && recent.size() < RecentCount) {
            recent << path;
        }
    }
    return recent;
}

void LogSettings::addRecentLog(const QString& path) {
    if (path.isEmpty()) {
        return;
    }
    // Cleaned as well as made absolute, so that /a/b/../c.csv and /a/c.csv take one place in the
    // list.
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The new path takes the first of the five places. With five others stored, the fifth falls
    // off; if it was among them already, the other four follow in their old order.
    QStringList recent{absolute};
    for (const QString& kept : recentLogs()) {
        if (!samePath(kept, absolute) && recent.size() < RecentCount) {
            recent << kept;
        }
    }
    settings_.setValue(RecentKey, recent);
}

QByteArray LogSettings::windowGeometry() const {
    return settings_.value(GeometryKey).toByteArray();
}

void LogSettings::setWindowGeometry(const QByteArray& geometry) {
    settings_.setValue(GeometryKey, geometry);
}

bool LogSettings::follow() const {
    return settings_.value(FollowKey, true).toBool();
}

void LogSettings::setFollow(bool on) {
    settings_.setValue(FollowKey, on);
}

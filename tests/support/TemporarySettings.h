#pragma once
// The user's settings kept in a temporary folder while it lives, so that a test neither reads a
// real user's settings (the recent logs, the window's place) nor writes into them: INI files in
// the folder on every platform (no registry on Windows), for the settings made in the default
// format. Made before the first QSettings; the settings of an earlier test are cleared by
// clear().

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

class TemporarySettings {
public:
    TemporarySettings() {
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, dir_.path());
    }

    // Every value of the program named `application` of `organization` gone.
    static void clear(const QString& organization, const QString& application) {
        QSettings settings(QSettings::defaultFormat(), QSettings::UserScope, organization,
                           application);
        settings.clear();
        settings.sync();
    }

    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

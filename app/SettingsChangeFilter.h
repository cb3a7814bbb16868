#pragma once
// On Windows the system announces changed regional settings to every top-level window with the
// message WM_SETTINGCHANGE and the section name "intl"; Qt passes that message on to nobody. This
// filter sees it among the application's native messages and derives the number format again.
// Texts already shown keep theirs until the window writes them again. Elsewhere it does nothing:
// Qt's own notice (LocaleChangeFilter) serves there. Install it on the application object.

#include <QAbstractNativeEventFilter>

class SettingsChangeFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
};

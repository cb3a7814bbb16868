#include "SettingsChangeFilter.h"

#include "RegionalNumberFormat.h"

#include <QByteArray>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>

#include <cwchar>
#endif

bool SettingsChangeFilter::nativeEventFilter(const QByteArray& eventType, void* message,
                                             qintptr* result) {
    Q_UNUSED(result);
#ifdef Q_OS_WIN
    if (eventType == "windows_generic_MSG") {
        const MSG* msg = static_cast<const MSG*>(message);
        // lParam names the changed section of the settings; it may be null for other changes.
        if (msg->message == WM_SETTINGCHANGE && msg->lParam != 0 &&
            std::wcscmp(reinterpret_cast<const wchar_t*>(msg->lParam), L"intl") == 0) {
            LoadRegionalNumberFormat();
        }
    }
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    // Never consumed: Qt and the window still get the message.
    return false;
}

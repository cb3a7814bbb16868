#pragma once
// Keeps the program's number format in step with the user's regional settings: when Qt announces
// changed settings to the application (QEvent::LocaleChange), the decimal and digit-group
// separators are derived again. Texts already shown keep theirs until the window writes them
// again. Install it on the application object.

#include <QObject>

class LocaleChangeFilter : public QObject {
public:
    explicit LocaleChangeFilter(QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;
};

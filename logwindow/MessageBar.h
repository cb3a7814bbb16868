#pragma once
// The messages above the chart that the user should not miss: the target reached, a probe gone
// silent, a note about the log. One line each, with a button that closes it; a message stays
// until it is closed or taken back. Each has a key: a message under a key already shown replaces
// that one in its place. Screen readers meet each line by its text, and its button by what it
// closes.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class QLabel;
class QToolButton;
class QVBoxLayout;

class MessageBar : public QWidget {
    Q_OBJECT

public:
    // What a message is about, which gives its icon and its shading.
    enum class Kind { Information, Success, Warning };

    explicit MessageBar(QWidget* parent = nullptr);

    // Shows `text` under `key`: in place of the message under that key, else as the last line.
    void showMessage(const QString& key, const QString& text, Kind kind = Kind::Information);
    // Takes the message under `key` away, if there is one (the user is not asked).
    void removeMessage(const QString& key);
    // Takes away every message whose key begins with `prefix`.
    void removeMessages(const QString& prefix);

    bool hasMessage(const QString& key) const;
    // The text under `key`, empty without one.
    QString text(const QString& key) const;
    // The keys of the lines shown, top to bottom.
    QStringList keys() const;
    // The button that closes the message under `key` (nullptr without one).
    QToolButton* closeButton(const QString& key) const;
    // The lines' close buttons, top to bottom.
    QList<QWidget*> closeButtons() const;

signals:
    // The user closed the message under `key`.
    void dismissed(const QString& key);
    // A line came or went (for whoever orders the window's Tab chain).
    void linesChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Line {
        QString key;
        Kind kind;
        QWidget* frame;
        QLabel* icon;
        QLabel* label;
        QToolButton* close;
    };
    Line* find(const QString& key);
    const Line* find(const QString& key) const;
    void dress(Line& line, const QString& text, Kind kind);
    void remove(const QString& key);

    QVBoxLayout* layout_;
    std::vector<Line> lines_;
};

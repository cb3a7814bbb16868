#pragma once
// "Zapis sušenja": the window of a kiln log. It opens a log (File > Open, a file dropped on it,
// the command line), converts it as fmc-convert does with the options of the bar above the chart,
// and shows the drying curve, the rows and a summary of the run; it saves the converted log, the
// chart as a picture and a one-page report. While a kiln's logger writes the log, the window
// follows it (Prikaz > Prati, LogFollower): the rows appended are added to the table, the chart
// and the summary as they come. It watches the charge too (ChargeWatch): the target and its
// forecast, a probe or the logger gone silent, each in the message bar above the chart. Besides
// what the user saves it writes only its settings (LogSettings): the target, the recent logs, its
// place, following on or off.

#include "ChartRows.h"
#include "ConvertedLog.h"

#include <QMainWindow>
#include <QString>

#include <memory>
#include <vector>

class ChargeWatch;
class DryingChart;
class LogFollower;
class LogLoader;
class LogSettings;
class MessageBar;
class LogTableModel;
class OptionsBar;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableView;

class LogWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit LogWindow(QWidget* parent = nullptr);
    ~LogWindow() override;

    // Opens a log; a log that cannot be read leaves what the window showed and says why.
    void openFile(const QString& path);
    // The file whose log the window shows (empty before the first one).
    const QString& currentFile() const { return file_; }
    const fmc::convert::ConvertedLog* currentLog() const { return log_.get(); }

    // Saving, also for the tests: false (and a message) where the file could not be written.
    bool saveConverted(const QString& path);
    bool saveChartImage(const QString& path);
    bool saveReport(const QString& path);

    DryingChart* chart() const { return chart_; }
    QTableView* table() const { return table_; }
    OptionsBar* optionsBar() const { return options_; }
    LogLoader* loader() const { return loader_; }
    LogFollower* follower() const { return follower_; }
    // View > Follow: the log is followed while a logger writes it (on by default).
    QAction* followAction() const { return followAction_; }
    // What the status bar says of following ("Prati · poslednji red pre 3 min", "Ne prati").
    QString followStatus() const;
    MessageBar* messageBar() const { return messages_; }
    ChargeWatch* chargeWatch() const { return watch_; }
    LogSettings& settings() const { return *settings_; }
    QMenu* recentMenu() const { return recentMenu_; }
    // The summary of the run as the status line shows it.
    QString summaryText() const;

public slots:
    // The logger has written nothing for a while: `text` in the message bar, a mark on the time
    // axis at the last row; cleared when it writes again.
    void showLoggerSilent(const QString& text);
    void clearLoggerSilent();
    // A plain note about the log in the message bar ("read anew", ...).
    void showNote(const QString& text);

signals:
    // A log was shown, or could not be read (for the tests: a load ends in one or the other).
    void logShown(const QString& path);
    void logRefused(const QString& path, const QString& problem);
    // A followed log: rows the logger appended are shown (count: the rows added).
    void rowsAppended(int count);
    // The logger has written nothing for three times its usual interval; it writes again.
    void loggerSilent(qint64 sinceSeconds);
    void loggerWriting();
    // The window asked for the user's attention (its taskbar entry flashes): the target reached.
    void attentionRequested();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void chooseAndOpen();
    void chooseAndSaveConverted();
    void chooseAndSaveImage();
    void chooseAndSaveReport();
    void reload();
    void showLog(std::shared_ptr<fmc::convert::ConvertedLog> log, const QString& path);
    void showChart();
    // Following a log while a logger writes it.
    void setFollowing(bool on);
    void showAppended(const fmc::convert::ConvertedLog::Appended& appended);
    void readAnew(const QString& notice);
    void updateFollowStatus();
    // A message of the window about the log (for now in the status bar), and its end.
    void notify(const QString& text);
    void clearNotice();
    void refuse(const QString& path, const QString& problem);
    void setBusy(bool busy);
    void showSummary(const QString& text);
    void updateTitle();
    void tableRowChosen();
    void chartRowChosen(int chartRow);
    QString suggestedName(const QString& suffix) const;
    bool writeFile(const QString& path, const QByteArray& bytes);
    // The message that a file was not saved, and why; what was there before stays.
    void warnNotSaved(const QString& path, const QString& reason);
    void targetChosen();
    void targetReached();
    void fillRecentMenu();
    void orderTabs();

    std::unique_ptr<LogSettings> settings_;
    OptionsBar* options_;
    MessageBar* messages_;
    ChargeWatch* watch_;
    QMenu* recentMenu_ = nullptr;
    DryingChart* chart_;
    QLabel* axisNote_;
    QTableView* table_;
    LogTableModel* model_;
    LogLoader* loader_;
    QLabel* summary_;
    QProgressBar* progress_;
    QPushButton* cancel_;
    QString file_;    // the file shown
    QString loading_; // the file being read
    // The file being read is the one shown, converted again with the bar's new options: not news.
    bool reconverting_ = false;
    std::shared_ptr<const fmc::convert::ConvertedLog> log_;
    std::shared_ptr<fmc::convert::ConvertedLog> followed_; // the same log, while it is open
    // The chart shows the rows that have a time; its rows and the log's, both ways.
    ChartRows chartRows_;
    LogFollower* follower_;
    QAction* followAction_ = nullptr;
    QLabel* followStatus_;
    QString pendingNotice_; // said once the log read anew is shown
    bool readingAnew_ = false;
    QList<QAction*> savingActions_;
};

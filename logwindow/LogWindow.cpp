/*
 * Builds the log window and ties the loader, the follower, the table, the chart and the charge
 * watch to one shared log. An opening runs from openFile() through the loader to showLog() or
 * refuse(); showLog() hands the log round and, if it is still open, starts the follower, whose new
 * rows come in through showAppended(). file_ and log_ change only in showLog(), so a failed or
 * cancelled load leaves the shown log in place. reconverting_, readingAnew_ and pendingNotice_
 * carry the reason for a load from its start to its result.
 */
#include "LogWindow.h"

#include "AccessibleInterfaces.h"
#include "ChargeWatch.h"
#include "DryingChart.h"
#include "LogFollower.h"
#include "LogLoader.h"
#include "LogSettings.h"
#include "LogTableModel.h"
#include "LogTime.h"
#include "MessageBar.h"
#include "OptionsBar.h"
#include "RegionalTexts.h"
#include "ReportWriter.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

const QString Title = QStringLiteral("Zapis sušenja");

// A number with one decimal, with the user's decimal separator, as the chart writes its numbers.
QString oneDecimal(double value) {
    return RegionalTexts::decimal(value, 1);
}

} // namespace

LogWindow::LogWindow(QWidget* parent) : QMainWindow(parent) {
    // The combo box named by its own name (Tip) for screen readers, as in the calculator.
    InstallAccessibleInterfaces();
    setObjectName("ZapisSusenja");
    setAcceptDrops(true);
    // Made before the widgets, since the window's geometry, the options bar and the follow action
    // all start from stored values.
    settings_ = std::make_unique<LogSettings>();
    // Where the user left it last, else a size of its own.
    if (!restoreGeometry(settings_->windowGeometry())) {
        resize(960, 720);
    }

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    options_ = new OptionsBar(central);
    // Set before the bar's signals are connected further down, so that restoring the stored choice
    // neither saves it again nor starts a load.
    options_->setTarget(settings_->target());
    options_->setCountingMoisture(settings_->countingMoisture());
    layout->addWidget(options_);

    auto* splitter = new QSplitter(Qt::Vertical, central);
    auto* chartArea = new QWidget(splitter);
    auto* chartLayout = new QVBoxLayout(chartArea);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    messages_ = new MessageBar(chartArea);
    chartLayout->addWidget(messages_);
    chart_ = new DryingChart(chartArea);
    chart_->setObjectName("grafikon");
    axisNote_ = new QLabel(chartArea);
    axisNote_->setObjectName("napomenaOsi");
    axisNote_->setVisible(false);
    axisNote_->setContentsMargins(8, 2, 8, 2);
    chartLayout->addWidget(axisNote_);
    chartLayout->addWidget(chart_, 1);

    table_ = new QTableView(splitter);
    table_->setObjectName("redovi");
    table_->setAccessibleName("Redovi zapisa");
    model_ = new LogTableModel(table_);
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The arrow keys move through the rows and cells; Tab leaves the table for the next control.
    table_->setTabKeyNavigation(false);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    // All rows are as tall: the view need not measure a million of them.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    splitter->addWidget(chartArea);
    splitter->addWidget(table_);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter, 1);
    setCentralWidget(central);

    summary_ = new QLabel(chartArea);
    summary_->setObjectName("sazetak");
    summary_->setAccessibleName("Sažetak");
    summary_->setWordWrap(true);
    summary_->setContentsMargins(8, 2, 8, 4);
    // Tab stops at the summary too, where a screen reader reads it and the keys select and copy it
    // (a label whose text the keys select still takes the focus only by a click unless told so).
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    summary_->setFocusPolicy(Qt::StrongFocus);
    chartLayout->addWidget(summary_);
    // Tab goes as the eye does: the bar, the messages, the chart, the summary under it, the rows
    // (the rows are made before the summary, the messages' buttons as they come).
    orderTabs();
    connect(messages_, &MessageBar::linesChanged, this, &LogWindow::orderTabs);
    progress_ = new QProgressBar(this);
    progress_->setAccessibleName("Čitanje zapisa");
    progress_->setMaximumWidth(220);
    cancel_ = new QPushButton("Otkaži", this);
    cancel_->setObjectName("otkazi");
    statusBar()->addPermanentWidget(progress_);
    statusBar()->addPermanentWidget(cancel_);
    progress_->setVisible(false);
    cancel_->setVisible(false);

    followStatus_ = new QLabel(this);
    followStatus_->setObjectName("pracenje");
    statusBar()->addPermanentWidget(followStatus_);
    follower_ = new LogFollower(this);
    connect(follower_, &LogFollower::rowsAppended, this, &LogWindow::showAppended);
    connect(follower_, &LogFollower::fileRewritten, this, [this] {
        readAnew("Zapis je skraćen ili napisan iznova, pročitan je ponovo od početka.");
    });
    connect(follower_, &LogFollower::fileReplaced, this,
            [this] { readAnew("Zapis je zamenjen, pročitan je ponovo od početka."); });
    connect(follower_, &LogFollower::fileMissing, this, [this](bool missing) {
        if (missing) {
            notify("Datoteka zapisa je obrisana: prikazano ostaje, čekam da se ponovo pojavi.");
        } else {
            clearNotice();
        }
    });
    connect(follower_, &LogFollower::appendRefused, this, [this](const QString& problem) {
        notify(QString("Dopisani redovi se ne mogu pročitati: %1").arg(problem));
    });
    // The hour alone would mislead once the day has changed: a last row of 23:50, reported at
    // 00:30, is shown with its date.
    connect(follower_, &LogFollower::loggerSilent, this, [this](qint64 sinceSeconds) {
        const QDateTime last = follower_->lastRowAt();
        const bool today = last.date() == QDate::currentDate();
        showLoggerSilent(QString("Zapisivač ne piše od %1 — možda je stao ili je nestalo struje.")
                             .arg(today ? last.toString("HH:mm")
                                        : QLocale().toString(last, QLocale::ShortFormat)));
        emit loggerSilent(sinceSeconds);
    });
    connect(follower_, &LogFollower::loggerWriting, this, [this] {
        clearLoggerSilent();
        emit loggerWriting();
    });
    connect(follower_, &LogFollower::looked, this, &LogWindow::updateFollowStatus);

    loader_ = new LogLoader(this);
    connect(loader_, &LogLoader::progress, this, [this](qint64 read, qint64 total, qint64 rows) {
        // The bar counts in thousandths because its range is an int, which the bytes of a large
        // log could overflow: 300 MB read of 1200 MB gives 250. An unknown size arrives as -1, and
        // that and an empty file both go to the busy bar, which also avoids dividing by zero.
        if (total > 0) {
            progress_->setRange(0, 1000);
            progress_->setValue(static_cast<int>(read * 1000 / total));
        } else {
            progress_->setRange(0, 0); // the size is not known: a busy bar
        }
        progress_->setFormat(QString("%1 redova").arg(rows));
    });
    connect(loader_, &LogLoader::loaded, this, &LogWindow::showLog);
    connect(loader_, &LogLoader::failed, this, &LogWindow::refuse);
    connect(loader_, &LogLoader::cancelled, this, [this](const QString&) {
        setBusy(false);
        loading_.clear();
    });
    // The button only asks for the cancel. The progress bar stays until the worker has stopped and
    // the cancelled signal arrives.
    connect(cancel_, &QPushButton::clicked, loader_, &LogLoader::cancel);
    connect(options_, &OptionsBar::optionsChanged, this, &LogWindow::reload);
    // The watch gets the address of chartRows_, which is still empty here; showChart() and
    // showAppended() fill that same object later.
    watch_ = new ChargeWatch(chart_, &chartRows_, messages_, this);
    connect(watch_, &ChargeWatch::targetReached, this, &LogWindow::targetReached);
    connect(options_, &OptionsBar::targetChanged, this, &LogWindow::targetChosen);
    // Connected after setModel(), which gives the view a new selection model. Later logs only
    // reset the same model, so this connection serves for all of them.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &LogWindow::tableRowChosen);
    connect(chart_, &DryingChart::rowChosen, this, &LogWindow::chartRowChosen);
    // Activating a row in the chart chooses it as a plain choice does, then moves the keyboard to
    // the table, so that the arrow keys go on from that row.
    connect(chart_, &DryingChart::rowActivated, this, [this](int chartRow) {
        chartRowChosen(chartRow);
        table_->setFocus(Qt::OtherFocusReason);
    });

    // The menus come first because updateFollowStatus() reads followAction_, which buildMenus()
    // makes.
    buildMenus();
    updateFollowStatus();
    updateTitle();
    showSummary("Otvorite zapis sušenja: Datoteka > Otvori (Ctrl+O) ili ga prevucite ovde.");
}

LogWindow::~LogWindow() = default;

void LogWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu("&Datoteka");
    QAction* open = file->addAction("&Otvori...", this, &LogWindow::chooseAndOpen);
    open->setShortcut(QKeySequence::Open);
    recentMenu_ = file->addMenu("&Nedavni zapisi");
    recentMenu_->setObjectName("nedavniZapisi");
    // Filled as it opens: the files' existence as it is then.
    connect(recentMenu_, &QMenu::aboutToShow, this, &LogWindow::fillRecentMenu);
    fillRecentMenu();
    file->addSeparator();
    QAction* saveConverted =
        file->addAction("&Sačuvaj pretvoreni zapis...", this, &LogWindow::chooseAndSaveConverted);
    saveConverted->setShortcut(QKeySequence::Save);
    QAction* saveImage =
        file->addAction("Sačuvaj &grafikon (PNG)...", this, &LogWindow::chooseAndSaveImage);
    QAction* saveReport =
        file->addAction("Sačuvaj &izveštaj (PDF)...", this, &LogWindow::chooseAndSaveReport);
    // Kept together so that showLog() can enable them all: there is nothing to save before the
    // first log is shown.
    savingActions_ = {saveConverted, saveImage, saveReport};
    for (QAction* action : savingActions_) {
        action->setEnabled(false);
    }
    file->addSeparator();
    QAction* quit = file->addAction("&Izlaz", this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);

    QMenu* view = menuBar()->addMenu("&Prikaz");
    QAction* all = view->addAction("&Ceo tok", chart_, &DryingChart::showAll);
    all->setShortcut(Qt::CTRL | Qt::Key_0);
    followAction_ = view->addAction("&Prati");
    followAction_->setCheckable(true);
    // Ticked before toggled is connected, so that setFollowing() does not run while the window is
    // still being built.
    followAction_->setChecked(settings_->follow()); // on unless the user turned it off
    followAction_->setToolTip("Prikazuje redove koje zapisivač dopisuje dok piše zapis");
    connect(followAction_, &QAction::toggled, this, &LogWindow::setFollowing);
}

void LogWindow::showSummary(const QString& text) {
    summary_->setText(text);
    // A label with a name of its own is read by that name: its text goes with it as the
    // description.
    summary_->setAccessibleDescription(text);
}

void LogWindow::updateTitle() {
    setWindowTitle(file_.isEmpty() ? Title : QFileInfo(file_).fileName() + " - " + Title);
}

void LogWindow::setBusy(bool busy) {
    progress_->setVisible(busy);
    cancel_->setVisible(busy);
    // A busy bar until the first progress report brings the size; the format is emptied so that
    // the last load's row count does not show again.
    if (busy) {
        progress_->setRange(0, 0);
        progress_->setFormat(QString());
    }
}

void LogWindow::openFile(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) {
        refuse(path, "to je fascikla, a ne datoteka sa zapisom");
        return;
    }
    // loading_ is set for as long as the summary says that a file is being read; targetChosen()
    // looks at it so as not to write over that text.
    loading_ = path;
    reconverting_ = false;
    setBusy(true);
    showSummary(QString("Čitam %1...").arg(info.fileName()));
    // Only a log loaded with LoadEnd::Open can take more rows later, so the follow action's state
    // at this moment decides how the file is read.
    loader_->load(path, options_->options(),
                  followAction_->isChecked() ? fmc::convert::LoadEnd::Open
                                             : fmc::convert::LoadEnd::Finished);
}

void LogWindow::reload() {
    if (!file_.isEmpty()) {
        openFile(file_);
        // Set after openFile(), which clears it. The result cannot come in between, as the loader
        // delivers it through the event loop.
        reconverting_ = true;
    }
}

void LogWindow::showLog(std::shared_ptr<fmc::convert::ConvertedLog> log, const QString& path) {
    setBusy(false);
    loading_.clear();
    // Taken before `log` is moved from on the next line. followed_ is null for a finished log, and
    // that is how the other methods tell that it takes no more rows.
    followed_ = log->IsOpen() ? log : nullptr;
    log_ = std::move(log);
    file_ = path;
    updateTitle();
    model_->setLog(log_);
    // The columns as wide as the rows in view need (a view measures only those).
    table_->resizeColumnsToContents();
    showChart();
    // The same file read with other options, or read again to be followed, is a change to a charge
    // the watch already knows. Any other load, one by readAnew() included, starts the watch over
    // with the target from the bar.
    if (reconverting_) {
        watch_->logChanged(log_);
    } else {
        watch_->setLog(log_, options_->target(), options_->countingMoisture());
    }
    reconverting_ = false;

    // After the watch has the new log, because summaryText() asks it for the forecast.
    showSummary(summaryText());
    for (QAction* action : savingActions_) {
        action->setEnabled(true);
    }
    readingAnew_ = false;
    if (followed_) {
        follower_->follow(path, followed_);
    } else {
        follower_->stop();
    }
    // The reason for reading anew waits in pendingNotice_ until the new log is shown. Without one,
    // a note left by the log before is taken down.
    if (!pendingNotice_.isEmpty()) {
        notify(pendingNotice_);
        pendingNotice_.clear();
    } else {
        clearNotice();
    }
    updateFollowStatus();
    // Only a log that could be read gets into the recent list, since a refused file does not come
    // this far.
    settings_->addRecentLog(path);
    fillRecentMenu();
    emit logShown(path);
}

// Builds the chart's rows from the whole log. showAppended() uses it as well, when the chart
// cannot simply take the new rows at its end.
void LogWindow::showChart() {
    chart_->setData(chartRows_.build(log_));
    const bool byTime = chartRows_.byTime();
    axisNote_->setText(byTime ? QString()
                              : QString("Vreme redova nije pročitano: redovi su poređani po "
                                        "rednom broju."));
    axisNote_->setVisible(!byTime);
    chart_->setAccessibleDescription(chart_->summaryText());
}

// Joins the parts that can be told and leaves the others out: a log without times has no start,
// end or duration, and one without moistures starts with its row counts. The same text goes under
// the chart and into the report.
QString LogWindow::summaryText() const {
    if (!log_) {
        return {};
    }
    const auto summary = log_->Summarise();
    const auto kind = log_->TimeAxisKind();
    QStringList parts;
    if (summary.start && summary.end) {
        parts << QString("Početak %1, kraj %2, trajanje %3")
                     .arg(RegionalTexts::logTime(*summary.start, kind),
                          RegionalTexts::logTime(*summary.end, kind),
                          QString::fromStdString(fmc::convert::FormatTime(
                              *summary.end - *summary.start, fmc::convert::TimeKind::Elapsed)));
    }
    if (summary.firstMoisture && summary.lastMoisture) {
        // One arg() call fills both places. The percent signs without a digit after them are not
        // places and stay in the text.
        parts << QString("vlaga %1 % → %2 %")
                     .arg(oneDecimal(*summary.firstMoisture), oneDecimal(*summary.lastMoisture));
    }
    if (summary.dryingRatePerDay) {
        parts << QString("sušenje u poslednja 24 h: %1 %/dan")
                     .arg(oneDecimal(*summary.dryingRatePerDay));
    }
    parts << QString("redova: %1, nije pretvoreno: %2").arg(summary.rows).arg(summary.failed);
    if (const QString forecast = watch_->forecastText(); !forecast.isEmpty()) {
        parts << forecast;
    }
    return parts.join(" · ");
}

void LogWindow::setFollowing(bool on) {
    settings_->setFollow(on);
    if (on) {
        // A log read whole is read again, open.
        if (!file_.isEmpty() && !followed_) {
            reload();
        }
    } else {
        // Stopped before Finish(), so that no further look at the file can append to a log that is
        // closed.
        follower_->stop();
        if (followed_) {
            // Finished: a last line without its line break is the last row, as a log read whole.
            const auto appended = followed_->Finish();
            // Let go before showAppended(), whose status update must no longer count the log as
            // followed. log_ still holds it for the window.
            followed_.reset();
            if (appended.problem.empty()) {
                showAppended(appended);
            }
        }
    }
    updateFollowStatus();
}

// Brings the table, the chart, the watch and the summary up to date after the log has grown,
// either from the follower's signal or from Finish() when following is turned off. It takes the
// cheap way, adding at the end, where the rows before are unchanged, and builds anew where they
// are not.
void LogWindow::showAppended(const fmc::convert::ConvertedLog::Appended& appended) {
    // The rows before as they were, on the chart too: what is worked out over them is kept.
    bool rowsKept = false;
    if (appended.rowsChanged) {
        // The rows read otherwise now: all of them shown anew.
        model_->setLog(log_);
        showChart();
    } else {
        // The table stays where the user has it; at its last row, it goes on to the new last row.
        QScrollBar* scroll = table_->verticalScrollBar();
        // Asked before the rows are inserted, because they raise the maximum: a table at 90 of 90
        // is at its end, but after five more rows it stands at 90 of 95 and would no longer count
        // as such.
        const bool atBottom = scroll->value() == scroll->maximum();
        model_->rowsAppended();
        if (atBottom) {
            table_->scrollToBottom();
        }
        const auto update = chartRows_.append();
        // Both have to agree: chartRows_ that its earlier rows still hold, and the chart that it
        // could add the new ones. If either says no, the chart is built from the whole log, and
        // the watch is told of a change instead of an addition.
        rowsKept = update.rowsKept && chart_->appendRows(update.data);
        if (!rowsKept) {
            showChart();
        }
    }
    if (rowsKept) {
        watch_->rowsAppended(log_);
    } else {
        watch_->logChanged(log_);
    }
    showSummary(summaryText());
    updateFollowStatus();
    // Bytes can arrive without completing a row, such as half a line. The status is then updated,
    // but no new rows are announced.
    if (appended.rows > 0 || appended.rowsChanged) {
        emit rowsAppended(static_cast<int>(appended.rows));
    }
}

// Loads the shown file again after its content was replaced. readingAnew_ tells refuse() that the
// user did not ask for this load, so that a failure gives a note in the window and not a dialog.
void LogWindow::readAnew(const QString& notice) {
    if (file_.isEmpty()) {
        return;
    }
    pendingNotice_ = notice;
    readingAnew_ = true;
    openFile(file_);
}

void LogWindow::notify(const QString& text) {
    watch_->showNote(text);
}

void LogWindow::clearNotice() {
    messages_->removeMessage(ChargeWatch::NoteKey);
}

QString LogWindow::followStatus() const {
    return followStatus_->text();
}

// Runs after each look of the follower as well as after new rows, so the age of the last row goes
// on growing in the status bar while the logger is quiet.
void LogWindow::updateFollowStatus() {
    if (!followAction_->isChecked()) {
        followStatus_->setText("Ne prati");
        return;
    }
    // Following is on, but no open log is being looked at: there is no log yet, it was read as
    // finished, or the follower has stopped.
    if (!followed_ || !follower_->following()) {
        followStatus_->setText("Prati");
        return;
    }
    const qint64 seconds = follower_->lastRowAt().secsTo(QDateTime::currentDateTime());
    QString since;
    // A last row that lies ahead of this computer's clock gives a negative number and is shown as
    // less than a minute old.
    if (seconds < 60) {
        since = "poslednji red pre manje od minut";
    } else if (seconds < 3600) {
        since = QString("poslednji red pre %1 min").arg(seconds / 60);
    } else if (seconds < 24 * 3600) {
        // The smaller unit is what remains after the larger: 7500 s is 2 h, and 125 min % 60
        // leaves 5 min. Below, 100000 s is 1 d, and 27 h % 24 leaves 3 h.
        since = QString("poslednji red pre %1 h %2 min").arg(seconds / 3600).arg(seconds / 60 % 60);
    } else {
        since =
            QString("poslednji red pre %1 d %2 h").arg(seconds / 86400).arg(seconds / 3600 % 24);
    }
    QString text = "Prati · " + since;
    if (followed_->HoldsBackLine()) {
        text += " · nedovršen red se još ne prikazuje";
    }
    followStatus_->setText(text);
}

void LogWindow::refuse(const QString& path, const QString& problem) {
    setBusy(false);
    loading_.clear();
    // The path is compared too: a failure of some other file, opened while the shown one was to be
    // read anew, still gets the dialog.
    if (readingAnew_ && path == file_) {
        // The followed file, read anew, is no log yet (a new one still empty): said, and looked
        // at again once it changes. What the window showed stays.
        readingAnew_ = false;
        pendingNotice_.clear();
        notify(QString("Zapis je zamenjen, ali se još ne može pročitati: %1").arg(problem));
        follower_->waitForChange(file_);
        emit logRefused(path, problem);
        return;
    }
    // What the window showed stays.
    showSummary(log_ ? summaryText() : QString());
    QMessageBox::warning(
        this, Title,
        QString("Zapis „%1“ nije otvoren:\n%2").arg(QFileInfo(path).fileName(), problem));
    emit logRefused(path, problem);
}

void LogWindow::tableRowChosen() {
    const QModelIndex current = table_->currentIndex();
    const auto row = static_cast<std::size_t>(current.row());
    // Without a current row the index is invalid and its row is -1. The chart gets -1 then, as it
    // does for a row beyond the log's end.
    if (!current.isValid() || !log_ || row >= log_->RowCount()) {
        chart_->selectRow(-1);
        return;
    }
    // The table counts the log's rows while the chart has a numbering of its own, so a row number
    // must be translated on its way between them, here and in chartRowChosen().
    chart_->selectRow(chartRows_.chartRowOfLogRow(row));
}

void LogWindow::chartRowChosen(int chartRow) {
    if (chartRow < 0 || static_cast<std::size_t>(chartRow) >= chart_->data().times.size()) {
        return;
    }
    const auto at = static_cast<std::size_t>(chartRow);
    const int row = static_cast<int>(chartRows_.logRowOfChartRow(at));
    // Moving the table to another row sets off currentRowChanged, and with it tableRowChosen(),
    // which marks the row in the chart. A choice in either place thus ends in the same path.
    table_->selectRow(row);
    table_->scrollTo(model_->index(row, 0), QAbstractItemView::PositionAtCenter);
}

void LogWindow::chooseAndOpen() {
    // The shown log's folder, else the one opened from last time.
    const QString folder =
        file_.isEmpty() ? settings_->lastFolder() : QFileInfo(file_).absolutePath();
    const QString path = QFileDialog::getOpenFileName(
        this, "Otvori zapis sušenja", folder, "Zapisi (*.csv *.txt *.tsv);;Sve datoteke (*)");
    if (!path.isEmpty()) {
        // Stored as soon as a file is chosen, even if it is refused afterwards. Files dropped on
        // the window or taken from the recent menu leave the stored folder alone.
        settings_->setLastFolder(QFileInfo(path).absolutePath());
        openFile(path);
    }
}

void LogWindow::fillRecentMenu() {
    recentMenu_->clear();
    const QStringList recent = settings_->recentLogs();
    for (int i = 0; i < recent.size(); ++i) {
        const QString& path = recent[i];
        // Numbered for the keyboard; the whole path, as logs of several charges share a name.
        QAction* action = recentMenu_->addAction(
            QString("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path).replace("&", "&&")),
            this, [this, path] { openFile(path); });
        // A file since moved or deleted stays in the list, but cannot be chosen.
        if (!QFileInfo(path).isFile()) {
            action->setEnabled(false);
            action->setText(action->text() + " (ne postoji)");
        }
    }
    // A disabled submenu does not open and so would not fill itself on aboutToShow. That is why
    // showLog() fills it too: the first log ever opened enables it.
    recentMenu_->setEnabled(!recent.isEmpty());
}

// A new target needs no reading of the file, unlike a change of the options. The watch is told
// before the summary is written, as the forecast in it depends on the target.
void LogWindow::targetChosen() {
    settings_->setTarget(options_->target());
    settings_->setCountingMoisture(options_->countingMoisture());
    watch_->setTarget(options_->target(), options_->countingMoisture());
    if (log_ && loading_.isEmpty()) {
        showSummary(summaryText());
    }
}

void LogWindow::targetReached() {
    // The taskbar entry flashes (on Windows and on desktops that have it) until the window is
    // looked at.
    QApplication::alert(this);
    emit attentionRequested();
}

void LogWindow::showLoggerSilent(const QString& text) {
    watch_->showLoggerSilent(text);
}

void LogWindow::clearLoggerSilent() {
    watch_->clearLoggerSilent();
}

void LogWindow::showNote(const QString& text) {
    watch_->showNote(text);
}

// Links neighbours pair by pair, since setTabOrder() puts its second widget right after its first.
// With no messages, the counting box leads straight to the chart. It has to run again when the
// messages change, or new close buttons would not stand between the two.
void LogWindow::orderTabs() {
    QList<QWidget*> chain;
    chain << options_->countingBox() << messages_->closeButtons() << chart_ << summary_ << table_;
    for (qsizetype i = 1; i < chain.size(); ++i) {
        setTabOrder(chain[i - 1], chain[i]);
    }
}

void LogWindow::closeEvent(QCloseEvent* event) {
    settings_->setWindowGeometry(saveGeometry());
    QMainWindow::closeEvent(event);
}

// Only the last suffix is dropped: pec.3.csv becomes pec.3 plus the given ending, in the log's own
// folder.
QString LogWindow::suggestedName(const QString& suffix) const {
    const QFileInfo info(file_);
    return info.absolutePath() + "/" + info.completeBaseName() + suffix;
}

bool LogWindow::writeFile(const QString& path, const QByteArray& bytes) {
    // Written under a temporary name and put in place when whole: a file of that name stays as
    // it was when anything fails.
    QSaveFile file(path);
    // The tests stop at the first failure, so after a short write commit() is not reached and the
    // temporary file is discarded.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        warnNotSaved(path, file.errorString());
        return false;
    }
    return true;
}

void LogWindow::warnNotSaved(const QString& path, const QString& reason) {
    QMessageBox::warning(
        this, Title,
        QString("Datoteka „%1“ nije sačuvana:\n%2").arg(QFileInfo(path).fileName(), reason));
}

bool LogWindow::saveConverted(const QString& path) {
    if (!log_) {
        return false;
    }
    // Written in pieces, as fmc-convert writes it, without a second copy of a large log.
    QSaveFile file(path);
    // Write() returns nothing, so a failure is remembered in `ok`. Once a piece has failed, the
    // later ones are skipped, and the caller looks at `ok` before it commits.
    struct FileSink : fmc::convert::OutputSink {
        explicit FileSink(QSaveFile& file) : file_(file) {}
        void Write(std::string_view bytes) override {
            const auto size = static_cast<qint64>(bytes.size());
            ok = ok && file_.write(bytes.data(), size) == size;
        }
        QSaveFile& file_;
        bool ok = true;
    };
    FileSink sink(file);
    if (file.open(QIODevice::WriteOnly)) {
        log_->WriteOutput(sink);
        if (sink.ok && file.commit()) {
            return true;
        }
    }
    warnNotSaved(path, file.errorString());
    return false;
}

bool LogWindow::saveChartImage(const QString& path) {
    if (!log_) {
        return false;
    }
    // At the screen's resolution, and never smaller than a page's width of pixels.
    const QSize size = chart_->size().expandedTo(QSize(1200, 600));
    const QImage image = chart_->toImage(size, std::max<qreal>(devicePixelRatioF(), 1.0));
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    return writeFile(path, bytes);
}

bool LogWindow::saveReport(const QString& path) {
    if (!log_) {
        return false;
    }
    // The report is drawn from what the window shows now, with the options' description and the
    // watch's warnings. It is made whole in memory first, so that writeFile() can put it in place
    // in one step.
    QByteArray bytes = ReportWriter::Pdf(*chart_, QFileInfo(file_).fileName(), summaryText(),
                                         options_->describe(), watch_->warnings());
    return writeFile(path, bytes);
}

void LogWindow::chooseAndSaveConverted() {
    // The log's own suffix is kept: zapis.txt suggests zapis-vlaga.txt, and a name without a
    // suffix gets .csv. The added word keeps the suggestion from being the source file itself.
    const QString suffix =
        "-vlaga." +
        (QFileInfo(file_).suffix().isEmpty() ? QString("csv") : QFileInfo(file_).suffix());
    const QString path =
        QFileDialog::getSaveFileName(this, "Sačuvaj pretvoreni zapis", suggestedName(suffix));
    if (!path.isEmpty()) {
        saveConverted(path);
    }
}

void LogWindow::chooseAndSaveImage() {
    const QString path = QFileDialog::getSaveFileName(this, "Sačuvaj grafikon",
                                                      suggestedName(".png"), "PNG slike (*.png)");
    if (!path.isEmpty()) {
        saveChartImage(path);
    }
}

void LogWindow::chooseAndSaveReport() {
    const QString path = QFileDialog::getSaveFileName(
        this, "Sačuvaj izveštaj", suggestedName("-izvestaj.pdf"), "PDF dokumenti (*.pdf)");
    if (!path.isEmpty()) {
        saveReport(path);
    }
}

void LogWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* mime = event->mimeData();
    // Only the first item counts, here and in dropEvent(): when several files are dragged in, the
    // first one is opened, and it must be a local file.
    if (mime->hasUrls() && !mime->urls().isEmpty() && mime->urls().first().isLocalFile()) {
        event->acceptProposedAction();
    }
}

void LogWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile()) {
        event->acceptProposedAction();
        openFile(urls.first().toLocalFile());
    }
}

#include "LogWindow.h"

#include "AccessibleInterfaces.h"
#include "ChargeWatch.h"
#include "DryingChart.h"
#include "LogLoader.h"
#include "LogSettings.h"
#include "LogTableModel.h"
#include "LogTime.h"
#include "MessageBar.h"
#include "NumberText.h"
#include "OptionsBar.h"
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
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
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
    return QString::number(value, 'f', 1).replace('.', fmc::GetNumberFormat().decimalSeparator);
}

SeriesKind chartKind(fmc::convert::SeriesKind kind) {
    switch (kind) {
    case fmc::convert::SeriesKind::Probe:
    case fmc::convert::SeriesKind::Wafer:
        return SeriesKind::Probe;
    case fmc::convert::SeriesKind::Mean:
        return SeriesKind::Mean;
    case fmc::convert::SeriesKind::Emc:
        return SeriesKind::Emc;
    case fmc::convert::SeriesKind::Gradient:
        return SeriesKind::Gradient;
    }
    return SeriesKind::Probe;
}

} // namespace

LogWindow::LogWindow(QWidget* parent) : QMainWindow(parent) {
    // The combo box named by its own name (Tip) for screen readers, as in the calculator.
    InstallAccessibleInterfaces();
    setObjectName("ZapisSusenja");
    setAcceptDrops(true);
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

    loader_ = new LogLoader(this);
    connect(loader_, &LogLoader::progress, this, [this](qint64 read, qint64 total, qint64 rows) {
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
    connect(cancel_, &QPushButton::clicked, loader_, &LogLoader::cancel);
    connect(options_, &OptionsBar::optionsChanged, this, &LogWindow::reload);
    watch_ = new ChargeWatch(chart_, messages_, this);
    connect(watch_, &ChargeWatch::targetReached, this, &LogWindow::targetReached);
    connect(options_, &OptionsBar::targetChanged, this, &LogWindow::targetChosen);
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &LogWindow::tableRowChosen);
    connect(chart_, &DryingChart::rowChosen, this, &LogWindow::chartRowChosen);
    connect(chart_, &DryingChart::rowActivated, this, [this](int chartRow) {
        chartRowChosen(chartRow);
        table_->setFocus(Qt::OtherFocusReason);
    });

    buildMenus();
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
    loading_ = path;
    reconverting_ = false;
    setBusy(true);
    showSummary(QString("Čitam %1...").arg(info.fileName()));
    loader_->load(path, options_->options());
}

void LogWindow::reload() {
    if (!file_.isEmpty()) {
        openFile(file_);
        reconverting_ = true;
    }
}

void LogWindow::showLog(std::shared_ptr<const fmc::convert::ConvertedLog> log,
                        const QString& path) {
    setBusy(false);
    loading_.clear();
    log_ = std::move(log);
    file_ = path;
    updateTitle();
    model_->setLog(log_);
    // The columns as wide as the rows in view need (a view measures only those).
    table_->resizeColumnsToContents();

    // The chart's rows: those with a time, in order; where the log has no times, or they go back,
    // the rows by their number. Usually every row has a time, in order: the chart then reads the
    // log's own times and curves, and its rows are the log's.
    const auto& times = log_->Times();
    const std::size_t rows = log_->RowCount();
    logRowOfChartRow_.clear();
    chartRowOfLogRow_.clear();
    bool byTime = log_->TimeAxisKind() != fmc::convert::TimeKind::None;
    bool everyRow = true; // every row has a time
    double last = -std::numeric_limits<double>::infinity();
    for (std::size_t row = 0; byTime && row < rows; ++row) {
        if (!std::isfinite(times[row])) {
            everyRow = false;
        } else if (times[row] < last) {
            byTime = false;
        } else {
            last = times[row];
        }
    }
    ChartData data;
    if (byTime && !everyRow) {
        // Only the rows with a time, and the rows both ways.
        std::vector<double> chartTimes;
        chartRowOfLogRow_.assign(rows, -1);
        for (std::size_t row = 0; row < rows; ++row) {
            if (std::isfinite(times[row])) {
                chartRowOfLogRow_[row] = static_cast<int>(chartTimes.size());
                chartTimes.push_back(times[row]);
                logRowOfChartRow_.push_back(row);
            }
        }
        data.times = std::move(chartTimes);
    } else if (byTime) {
        data.times = SharedArray<double>(log_, times);
    } else {
        std::vector<double> numbers(rows);
        for (std::size_t row = 0; row < rows; ++row) {
            numbers[row] = static_cast<double>(row);
        }
        data.times = std::move(numbers);
    }
    for (const auto& series : log_->Series()) {
        ChartSeries shown;
        shown.kind = chartKind(series.kind);
        shown.name = QString::fromStdString(series.name);
        if (logRowOfChartRow_.empty()) {
            shown.values = SharedArray<float>(log_, series.values);
        } else {
            std::vector<float> values;
            values.reserve(logRowOfChartRow_.size());
            for (const std::size_t row : logRowOfChartRow_) {
                values.push_back(series.values[row]);
            }
            shown.values = std::move(values);
        }
        data.series.push_back(std::move(shown));
    }
    data.axis = byTime ? (log_->TimeAxisKind() == fmc::convert::TimeKind::Absolute
                              ? fmc::TimeAxis::DateTime
                              : fmc::TimeAxis::Duration)
                       : fmc::TimeAxis::RowNumber;
    chart_->setData(std::move(data));
    axisNote_->setText(byTime ? QString()
                              : QString("Vreme redova nije pročitano: redovi su poređani po "
                                        "rednom broju."));
    axisNote_->setVisible(!byTime);
    chart_->setAccessibleDescription(chart_->summaryText());
    if (reconverting_) {
        watch_->logChanged(log_, logRowOfChartRow_);
    } else {
        watch_->setLog(log_, logRowOfChartRow_, options_->target(), options_->countingMoisture());
    }
    reconverting_ = false;

    showSummary(summaryText());
    for (QAction* action : savingActions_) {
        action->setEnabled(true);
    }
    settings_->addRecentLog(path);
    fillRecentMenu();
    emit logShown(path);
}

QString LogWindow::summaryText() const {
    if (!log_) {
        return {};
    }
    const auto summary = log_->Summarise();
    const auto kind = log_->TimeAxisKind();
    QStringList parts;
    if (summary.start && summary.end) {
        parts << QString("Početak %1, kraj %2, trajanje %3")
                     .arg(QString::fromStdString(fmc::convert::FormatTime(*summary.start, kind)),
                          QString::fromStdString(fmc::convert::FormatTime(*summary.end, kind)),
                          QString::fromStdString(fmc::convert::FormatTime(
                              *summary.end - *summary.start, fmc::convert::TimeKind::Elapsed)));
    }
    if (summary.firstMoisture && summary.lastMoisture) {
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

void LogWindow::refuse(const QString& path, const QString& problem) {
    setBusy(false);
    loading_.clear();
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
    if (!current.isValid() || !log_ || row >= log_->RowCount()) {
        chart_->selectRow(-1);
        return;
    }
    // Without the maps the chart's rows are the log's.
    chart_->selectRow(chartRowOfLogRow_.empty() ? current.row() : chartRowOfLogRow_[row]);
}

void LogWindow::chartRowChosen(int chartRow) {
    if (chartRow < 0 || static_cast<std::size_t>(chartRow) >= chart_->data().times.size()) {
        return;
    }
    const auto at = static_cast<std::size_t>(chartRow);
    const int row = logRowOfChartRow_.empty() ? chartRow : static_cast<int>(logRowOfChartRow_[at]);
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
    recentMenu_->setEnabled(!recent.isEmpty());
}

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

QString LogWindow::suggestedName(const QString& suffix) const {
    const QFileInfo info(file_);
    return info.absolutePath() + "/" + info.completeBaseName() + suffix;
}

bool LogWindow::writeFile(const QString& path, const QByteArray& bytes) {
    // Written under a temporary name and put in place when whole: a file of that name stays as
    // it was when anything fails.
    QSaveFile file(path);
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
    QByteArray bytes = ReportWriter::Pdf(*chart_, QFileInfo(file_).fileName(), summaryText(),
                                         options_->describe(), watch_->warnings());
    return writeFile(path, bytes);
}

void LogWindow::chooseAndSaveConverted() {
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

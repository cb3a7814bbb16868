#pragma once
// The one-page report of a kiln charge, as a PDF: the log's file name, the run's times and the
// summary (the forecast for the target with it), the warnings about the log (probes gone silent),
// the drying chart and the options the log was converted with.

#include <QByteArray>
#include <QString>
#include <QStringList>

class DryingChart;

class ReportWriter {
public:
    static QByteArray Pdf(const DryingChart& chart, const QString& fileName, const QString& summary,
                          const QString& options, const QStringList& warnings = {});
};

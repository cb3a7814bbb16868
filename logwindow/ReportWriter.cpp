#include "ReportWriter.h"

#include "DryingChart.h"

#include <QBuffer>
#include <QDateTime>
#include <QFont>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

QByteArray ReportWriter::Pdf(const DryingChart& chart, const QString& fileName,
                             const QString& summary, const QString& options,
                             const QStringList& warnings) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setTitle("Zapis sušenja: " + fileName);
        pdf.setCreator("fmc-log");
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        pdf.setResolution(300);

        QPainter painter(&pdf);
        // One unit a 96th of an inch, as the chart's pixels on a screen.
        const qreal scale = pdf.resolution() / 96.0;
        painter.scale(scale, scale);
        const QRectF page(0, 0, pdf.width() / scale, pdf.height() / scale);

        // Sizes in the painter's units (a 96th of an inch): 16 and 10 points.
        QFont title = painter.font();
        title.setPixelSize(21);
        title.setBold(true);
        QFont text = painter.font();
        text.setPixelSize(13);

        qreal y = 0;
        const auto line = [&](const QFont& font, const QString& words) {
            painter.setFont(font);
            const QRectF box = painter.boundingRect(QRectF(0, y, page.width(), page.height()),
                                                    Qt::TextWordWrap, words);
            painter.drawText(box, Qt::TextWordWrap, words);
            y = box.bottom() + 4;
        };
        line(title, "Zapis sušenja: " + fileName);
        line(text, summary);
        line(text, "Opcije: " + options);
        for (const QString& warning : warnings) {
            line(text, "Upozorenje: " + warning);
        }
        const qreal footer = 20;
        const QRectF chartArea(0, y + 6, page.width(), page.height() - y - 6 - footer);
        chart.render(painter, chartArea);
        painter.setFont(text);
        painter.drawText(
            QRectF(0, page.height() - footer, page.width(), footer),
            Qt::AlignRight | Qt::AlignBottom,
            "fmc-log, " + QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    }
    return bytes;
}

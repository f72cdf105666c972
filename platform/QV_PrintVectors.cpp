#include "platform/QV_PrintVectors.h"

#include <cstdio>

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
bool Fail(std::string* pError, const std::string& text)
{
    if (pError)
        *pError = text;
    return false;
}
} // namespace

bool QV_PrintVectorPage(const QV_PRINT_PAGE& page, const std::string& printerName, const std::string& pdfPath,
                        std::string* pError)
{
    if (!(page.paperWidth > 0) || !(page.paperHeight > 0))
        return Fail(pError, "The paper size is not valid.");
    QPrinter printer(QPrinter::HighResolution);
    const std::string tempPath = pdfPath.empty() ? std::string() : pdfPath + ".part";
    if (!pdfPath.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(tempPath));
    } else {
        printer.setOutputFormat(QPrinter::NativeFormat);
        if (!printerName.empty())
            printer.setPrinterName(QString::fromStdString(printerName));
        if (!printer.isValid())
            return Fail(pError, "The printer is not available.");
    }
    printer.setFullPage(true);
    const QSizeF upright = page.landscape ? QSizeF(page.paperHeight, page.paperWidth)
                                          : QSizeF(page.paperWidth, page.paperHeight);
    printer.setPageSize(QPageSize(upright, QPageSize::Inch, QString(), QPageSize::ExactMatch));
    printer.setPageOrientation(page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Inch);

    QPainter painter;
    if (!painter.begin(&printer)) {
        std::remove(tempPath.c_str());
        return Fail(pError, "The printer could not start the page.");
    }
    // One painter unit is one inch; the paths stay vectors at the printer's resolution.
    const double dpi = printer.resolution();
    painter.scale(dpi, dpi);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const QV_PRINT_PATH& p : page.paths) {
        if (p.points.size() < 4)
            continue;
        QPainterPath path(QPointF(p.points[0], p.points[1]));
        for (size_t i = 2; i + 1 < p.points.size(); i += 2)
            path.lineTo(p.points[i], p.points[i + 1]);
        if (p.closed)
            path.closeSubpath();
        const QColor colour = QColor::fromRgbF(p.grey, p.grey, p.grey);
        if (p.fill)
            painter.fillPath(path, colour);
        QPen pen(colour, p.lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        painter.strokePath(path, pen);
    }
    if (!painter.end()) {
        std::remove(tempPath.c_str());
        return Fail(pError, "The printer could not finish the page.");
    }
    if (printer.printerState() == QPrinter::Error) {
        std::remove(tempPath.c_str());
        return Fail(pError, "The printer reported an error.");
    }
    if (!pdfPath.empty() && std::rename(tempPath.c_str(), pdfPath.c_str()) != 0) {
        std::remove(tempPath.c_str());
        return Fail(pError, "The PDF file could not be written.");
    }
    return true;
}

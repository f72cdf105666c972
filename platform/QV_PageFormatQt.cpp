/*
 * Carries a page setup between a QPrinter and a QV_PAGE_FORMAT, in points on the printer's side.
 * Reading takes paper, margins, orientation, resolution and name; writing sets only the page
 * layout and does not apply the format's name or resolution. Orientation crosses as a number, and
 * a landscape paper has its sides swapped on the way out.
 */
#include "platform/QV_PageFormatQt_p.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPrinter>

#include "platform/CQV_Printer.h"

namespace {

int ToFormatOrientation(QPageLayout::Orientation o)
{
    return o == QPageLayout::Landscape ? 2 : 1;
}

} // namespace

void QV_PageFormatFromPrinter(QPrinter& printer, QV_PAGE_FORMAT* pFormat)
{
    QPageLayout layout = printer.pageLayout();
    QRectF paper = layout.fullRect(QPageLayout::Point);
    QMarginsF m = layout.margins(QPageLayout::Point);
    QV_MakePageFormat(pFormat, paper.width(), paper.height(), m.left(), m.top(), m.right(), m.bottom(),
                      ToFormatOrientation(layout.orientation()), printer.resolution());
    pFormat->printerName = printer.printerName().toStdString();
}

void QV_PageFormatToPrinter(const QV_PAGE_FORMAT& format, QPrinter& printer)
{
    double wPt = format.unadjustedPaper.right - format.unadjustedPaper.left;
    double hPt = format.unadjustedPaper.bottom - format.unadjustedPaper.top;
    // Both 2 and 4 count as landscape, though reading a printer gives only 1 or 2.
    bool landscape = format.orientation == 2 || format.orientation == 4;
    // Leaves the printer untouched, and keeps the divisions below from a zero size.
    if (wPt <= 0 || hPt <= 0)
        return;
    // The format keeps the paper as oriented; the page size is given upright.
    QSizeF upright = landscape ? QSizeF(hPt, wPt) : QSizeF(wPt, hPt);
    QPageSize size(upright, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    // Units per inch come from the format itself: 2550 units across 612 pt give 300, so a 150-unit
    // left margin becomes 36 pt.
    double dpiX = (format.adjustedPaper.right - format.adjustedPaper.left) / (wPt / 72.0);
    double dpiY = (format.adjustedPaper.bottom - format.adjustedPaper.top) / (hPt / 72.0);
    QMarginsF margins((format.adjustedPage.left - format.adjustedPaper.left) / dpiX * 72.0,
                      (format.adjustedPage.top - format.adjustedPaper.top) / dpiY * 72.0,
                      (format.adjustedPaper.right - format.adjustedPage.right) / dpiX * 72.0,
                      (format.adjustedPaper.bottom - format.adjustedPage.bottom) / dpiY * 72.0);
    printer.setPageLayout(QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, margins,
                                      QPageLayout::Point));
}

bool QV_HaveGuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}


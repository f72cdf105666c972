/*
 * Reads and edits page formats by way of short-lived QPrinter objects: a format is loaded into
 * such a printer or read out of it, and the object is dropped on return. Each call first needs a
 * running GUI application and answers false without one.
 */
#include "platform/CQVNS_Printer_Impl.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/CQV_Printer.h"
#include "platform/QV_PageFormatQt_p.h"


bool CQVNS_Printer_Impl::GetDefaultFormat(QV_PAGE_FORMAT* pFormat)
{
    if (!pFormat || !QV_HaveGuiApplication())
        return false;
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    QPrinter printer(info, QPrinter::HighResolution);
    QV_PageFormatFromPrinter(printer, pFormat);
    return true;
}

bool CQVNS_Printer_Impl::GetDefaultPrinter(std::string* pName, QV_PAGE_FORMAT* pFormat)
{
    // Both outputs are optional. The printer's description is preferred as the name, and its
    // system name serves when the description is empty.
    if (!QV_HaveGuiApplication())
        return false;
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return false;
    if (pName)
        *pName = info.description().isEmpty() ? info.printerName().toStdString() : info.description().toStdString();
    if (pFormat) {
        QPrinter printer(info, QPrinter::HighResolution);
        QV_PageFormatFromPrinter(printer, pFormat);
    }
    return true;
}

bool CQVNS_Printer_Impl::DoPageSetupDialog(QV_PAGE_FORMAT* pFormat)
{
    if (!pFormat || !QV_HaveGuiApplication())
        return false;
    // A format that names no printer is edited against the default one.
    QPrinterInfo info = pFormat->printerName.empty() ? QPrinterInfo::defaultPrinter()
                                                     : QPrinterInfo::printerInfo(QString::fromStdString(pFormat->printerName));
    QPrinter printer(info, QPrinter::HighResolution);
    QV_PageFormatToPrinter(*pFormat, printer);
    // The dialog works on the printer through a pointer, so the printer is declared first and
    // outlives it. Cancelling returns before the format is written.
    QPageSetupDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QV_PageFormatFromPrinter(printer, pFormat);
    return true;
}

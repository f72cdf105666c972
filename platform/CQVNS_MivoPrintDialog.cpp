/*
 * Shows the print panel for a single page and carries its choices between the caller's structures
 * and a QPrinter. DoPrinterDialog creates the printer, loads the page format into it, runs the
 * panel with an added options tab, and replaces the caller's structures only on acceptance. The
 * printer stays in m_NSPrintInfo afterwards, even after a cancel, and the two getters read from
 * it. Before the first panel they return default-constructed values.
 */
#include "platform/CQVNS_MivoPrintDialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/CQVNS_MivoPrintOptionsViewController.h"
#include "platform/QV_PageFormatQt_p.h"
#include "toolkit/core/CQV_String.h"

namespace {

// Without its layout file the options tab cannot be shown; the user learns it in words
// before the panel opens, so that the options are not thought to have been chosen.
void TellOptionsTabMissing()
{
    CQV_String title, message;
    title.LoadString(3296);
    message.LoadString(3297);
    // The title serves as both window title and main text; the longer message goes below it.
    // exec() blocks until the user answers.
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(title.GetString()), QString::fromUtf8(title.GetString()),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName("MivoPrintOptionsMissing");
    box.setInformativeText(QString::fromUtf8(message.GetString()));
    box.exec();
}

} // namespace

CQVNS_MivoPrintDialog::CQVNS_MivoPrintDialog() = default;
CQVNS_MivoPrintDialog::~CQVNS_MivoPrintDialog() = default;

QV_PRINT_SETTINGS CQVNS_MivoPrintDialog::GetPMPrintSettings() const
{
    QV_PRINT_SETTINGS settings;
    if (!m_NSPrintInfo)
        return settings;
    QPrinter& printer = *m_NSPrintInfo;
    settings.pdfPath =
        printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName().toStdString() : std::string();
    // Depends on pdfPath being set just above: a PDF file name leaves the printer name empty, and
    // without one the printer name is filled in.
    settings.printerName = settings.pdfPath.empty() ? printer.printerName().toStdString() : std::string();
    // A panel without a range prints all pages: here the one page.
    const bool range = printer.printRange() == QPrinter::PageRange;
    settings.firstPage = range ? printer.fromPage() : 1;
    settings.lastPage = range ? printer.toPage() : 1;
    return settings;
}

QV_PAGE_FORMAT CQVNS_MivoPrintDialog::GetPMPageFormat() const
{
    QV_PAGE_FORMAT format;
    if (m_NSPrintInfo)
        QV_PageFormatFromPrinter(*m_NSPrintInfo, &format);
    return format;
}

bool CQVNS_MivoPrintDialog::DoPrinterDialog(QV_PRINT_SETTINGS* pSettings, QV_PAGE_FORMAT* pFormat,
                                            QV_PRINT_OPTIONS* pOptions)
{
    if (!pSettings || !pFormat || !pOptions || !QV_HaveGuiApplication())
        return false;
    const QPrinterInfo info = pFormat->printerName.empty()
                                  ? QPrinterInfo::defaultPrinter()
                                  : QPrinterInfo::printerInfo(QString::fromStdString(pFormat->printerName));
    // Replaces the printer of an earlier call. The dialog works on this object directly, so the
    // format must be loaded before the panel opens.
    m_NSPrintInfo = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    QPrinter& printer = *m_NSPrintInfo;
    QV_PageFormatToPrinter(*pFormat, printer);
    // Together with setMinMax(1, 1) this confines the panel to page 1.
    printer.setFromTo(1, 1);
    // The boxes edit a copy: a cancelled panel leaves the caller's options as they were.
    QV_PRINT_OPTIONS chosen = *pOptions;
    QV_PRINT_SETTINGS edited = *pSettings;
    QPrintDialog dialog(&printer);
    dialog.setMinMax(1, 1);
    // Declared outside the branch so that it lives until exec() has returned, like the copies
    // whose addresses it receives.
    CQVNS_MivoPrintOptionsViewController options;
    if (options.Load()) {
        options.InitSettings(&chosen, &edited);
        dialog.setOptionTabs({options.m_pView.data()});
    } else {
        qWarning("The print-and-cut options page could not be loaded; the options keep their starting values.");
        // A failed load does not stop printing: the panel opens without the tab, and acceptance
        // writes the unchanged options back.
        TellOptionsTabMissing();
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *pOptions = chosen;
    QV_PageFormatFromPrinter(printer, pFormat);
    *pSettings = GetPMPrintSettings();
    return true;
}

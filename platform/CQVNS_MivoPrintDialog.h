#pragma once
// The print panel's own object: it holds the printer that the panel edits and answers
// the session, the print settings and the page format from it.

#include <memory>

#include "platform/CQVNS_MivoPrintDialog_Impl.h"
#include "platform/CQV_Printer.h"

class QPrinter;

class CQVNS_MivoPrintDialog {
public:
    CQVNS_MivoPrintDialog();
    ~CQVNS_MivoPrintDialog();
    CQVNS_MivoPrintDialog(const CQVNS_MivoPrintDialog&) = delete;
    CQVNS_MivoPrintDialog& operator=(const CQVNS_MivoPrintDialog&) = delete;

    // The printer the panel last ran on; null before the first run.
    QPrinter* GetPMPrintSession() const { return m_NSPrintInfo.get(); }
    // What the printer holds now: destination and page range, and its page format.
    QV_PRINT_SETTINGS GetPMPrintSettings() const;
    QV_PAGE_FORMAT GetPMPageFormat() const;

    // Shows the system print panel for one page with the options page; on OK copies
    // the chosen settings, options and page format back and answers true.
    bool DoPrinterDialog(QV_PRINT_SETTINGS* pSettings, QV_PAGE_FORMAT* pFormat, QV_PRINT_OPTIONS* pOptions);

    std::unique_ptr<QPrinter> m_NSPrintInfo;
};

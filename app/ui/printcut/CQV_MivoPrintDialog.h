#pragma once
// The print command: the print panel with its three print-and-cut options, the check
// that the registration marks fit the printable area, and printing the current page
// with its marks as vectors at the printer's resolution.

#include <string>

#include "platform/CQVNS_MivoPrintDialog_Impl.h"
#include "platform/CQV_Printer.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_ControlButton.h"

class CQV_MivoData;
class CQV_MivoRegMarksBase;
class CQV_MivoWorkspaceHost;

// The options the print panel starts with.
struct INIT_SETTINGS {
    bool bPrintOutlines = false;
    bool bPrintRegMarks = false;
    bool bPrintSelection = false;
    CQV_String sText;
    PMPageFormat pPageFormat = nullptr;  // the workspace printer's, not owned
};

// What the user chose in the print panel.
struct CQV_MivoPrintDialogSettings {
    CQV_MivoPrintDialogSettings() = default;
    CQV_MivoPrintDialogSettings(const CQV_MivoPrintDialogSettings&) = delete;
    CQV_MivoPrintDialogSettings& operator=(const CQV_MivoPrintDialogSettings&) = delete;
    // The taker releases the settings after printing; a record dropped unprinted frees them.
    ~CQV_MivoPrintDialogSettings() { PMRelease(hPrintSettings); }

    PMPrintSettings hPrintSettings = nullptr;  // owned, made by a confirmed panel
    bool bPrintOutlines = false;
    bool bPrintRegMarks = false;
    bool bPrintSelection = false;
};

class CQV_MivoPrintDialog {
public:
    CQV_MivoPrintDialog(CQV_MivoWorkspaceHost* pWorkspace, const INIT_SETTINGS& init);
    CQV_MivoPrintDialog(const CQV_MivoPrintDialog&) = delete;
    CQV_MivoPrintDialog& operator=(const CQV_MivoPrintDialog&) = delete;
    ~CQV_MivoPrintDialog();

    // Shows the print panel for one page; true when the user confirmed, leaving the
    // choice in the settings record. The page format is updated by the panel.
    bool Run();
    // Hands the settings record over; with release set the dialog forgets it and the
    // caller owns it.
    CQV_MivoPrintDialogSettings* TakeSettings(bool release);

    // The check-box members from and into the settings record, and their commands.
    void LoadChecks();
    void SaveChecks();
    bool OnCommand(uint64_t command);

    CQV_MivoPrintDialogSettings* m_pSettings = nullptr;   // owned
    CQVNS_MivoPrintDialog_Impl* m_pImpl = nullptr;        // owned
    CQV_ControlCheckBox m_CheckPrintOutlines;
    CQV_ControlCheckBox m_CheckPrintRegMarks;
    CQV_ControlCheckBox m_CheckPrintSelection;
    CQV_MivoWorkspaceHost* m_pWorkspace = nullptr;
    INIT_SETTINGS m_InitSettings;
};

// The printable area of the page format in inches from the paper's corner (left, top,
// right, bottom), turned into the document's frame by its orientation as the page is
// printed; *pShiftY receives how far the document is moved up on the paper.
void Mivo_GetPrintableRect(const QV_PAGE_FORMAT& format, int documentOrientation, double matHeight, double* pRect,
                           double* pShiftY);

// Prints the document's current page once when the page range holds page 1, with the
// marks of the active cutter's set when the flags ask for them. 0 on success (also when
// the range prints nothing), else -1 with the reason in *pError.
int Mivo_PrintPage(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pDocument, const QV_PRINT_SETTINGS& settings,
                   const QV_PAGE_FORMAT& format, int flags, std::string* pError);

// The whole print command on the document; true when a page went to the printer.
bool Mivo_PrintCommand(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pDocument);

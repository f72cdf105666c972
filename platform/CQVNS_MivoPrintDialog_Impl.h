#pragma once
// The desktop print panel of the print command: the system's print dialog with an
// options page holding the three print-and-cut check boxes.

#include <string>

struct QV_PAGE_FORMAT;

// Where and what the user chose to print.
struct QV_PRINT_SETTINGS {
    std::string printerName;  // empty: the default printer
    std::string pdfPath;      // set when the page goes into a PDF file instead
    int firstPage = 1, lastPage = 1;
};

// The print manager's handles on these records, as the print command passes them: the
// page format the panel shows and updates, and the print settings it makes. Settings the
// panel made are freed with PMRelease by whoever took them; null is allowed.
using PMPageFormat = QV_PAGE_FORMAT*;
using PMPrintSettings = QV_PRINT_SETTINGS*;
void PMRelease(PMPrintSettings hSettings);

// The three options of the panel; the panel starts with them and hands back the user's.
struct QV_PRINT_OPTIONS {
    bool outlines = false;
    bool regMarks = false;
    bool selection = false;
};

// A prepared answer that stands in for the user, for tests and scripted runs. An option
// of -1 keeps what the panel started with.
struct QV_PRINT_PANEL_ANSWER {
    bool confirm = true;
    QV_PRINT_SETTINGS settings;
    int outlines = -1, regMarks = -1, selection = -1;
};

class CQVNS_MivoPrintDialog;

class CQVNS_MivoPrintDialog_Impl {
public:
    CQVNS_MivoPrintDialog_Impl() = default;
    ~CQVNS_MivoPrintDialog_Impl();
    CQVNS_MivoPrintDialog_Impl(const CQVNS_MivoPrintDialog_Impl&) = delete;
    CQVNS_MivoPrintDialog_Impl& operator=(const CQVNS_MivoPrintDialog_Impl&) = delete;

    // Runs the print panel on the page format and the options; true when the user
    // confirmed, with the settings, the options and the format updated. Prints nothing.
    bool DoPrinterDialog(QV_PRINT_SETTINGS* pSettings, QV_PAGE_FORMAT* pFormat, QV_PRINT_OPTIONS* pOptions);

    CQVNS_MivoPrintDialog* m_pDialog = nullptr;  // owned, made on the first run
};

// While an answer is set, the panel shows nothing and answers with it; null ends that.
// The answer is copied.
void QV_SetPrintPanelAnswer(const QV_PRINT_PANEL_ANSWER* pAnswer);

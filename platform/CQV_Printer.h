#pragma once
// The application's page format and the printing geometry derived from it, in
// inches: resolution, paper size, printable margins, orientation, printer name.

#include <string>

#include "toolkit/core/CQV_String.h"

class CQV_LogFile;
class CQVNS_Printer_Impl;

// Rectangles as the page format gives them: top, left, bottom, right.
struct QV_PAGE_RECT {
    double top = 0, left = 0, bottom = 0, right = 0;
};

// One page format: paper and printable page in device units (the adjusted
// rectangles, page origin at 0, 0), the paper in points (1/72 inch), the
// orientation (1 portrait, 2 landscape, 3 reverse portrait, 4 reverse landscape)
// and the printer it belongs to.
struct QV_PAGE_FORMAT {
    QV_PAGE_RECT adjustedPaper;
    QV_PAGE_RECT adjustedPage;
    QV_PAGE_RECT unadjustedPage;
    QV_PAGE_RECT unadjustedPaper;
    int orientation = 1;
    double scale = 100.0;
    std::string printerName;
};

// Fills a format from paper size and margins in points at a device resolution.
void QV_MakePageFormat(QV_PAGE_FORMAT* pFormat, double paperWidthPt, double paperHeightPt, double marginLeftPt,
                       double marginTopPt, double marginRightPt, double marginBottomPt, int orientation,
                       double resolution);

class CQV_Printer {
public:
    CQV_Printer();
    CQV_Printer(const CQV_Printer&) = delete;
    CQV_Printer& operator=(const CQV_Printer&) = delete;
    virtual ~CQV_Printer();

    // Reads the default printer's name and default page; false without a printer.
    bool Init();
    // Runs the page-setup dialog on the kept format; true unless there is no format.
    bool PageSetup(void* pUnused);
    bool UpdateFromPageFormat(const QV_PAGE_FORMAT* pFormat);

    CQVNS_Printer_Impl* m_pImpl = nullptr;
    QV_PAGE_FORMAT* m_hPageFormat = nullptr;
    CQV_String m_sPrinterName;
    double m_fDpiX = 300.0, m_fDpiY = 300.0;
    double m_fPaperWidth = 1.0, m_fPaperHeight = 1.0;
    double m_fMarginLeft = 0, m_fMarginTop = 0, m_fMarginRight = 0, m_fMarginBottom = 0;
    int m_nOrientation = 0;
    // The start-up log; the printing steps are announced there when it is set.
    CQV_LogFile* m_pLog = nullptr;

private:
    void Announce(const char* pStep);
};

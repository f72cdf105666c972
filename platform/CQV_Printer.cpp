/*
 * Derives printing geometry in inches from a page format and keeps the last usable result. The
 * constructor stores a default format if the platform layer supplies one; Init reads the default
 * printer into a separate local format, while PageSetup lets the dialog edit the stored one. Both
 * pass their format through UpdateFromPageFormat, which works out the resolution from the ratio of
 * device units to points.
 */
#include "platform/CQV_Printer.h"

#include "platform/CQVNS_Printer_Impl.h"
#include "toolkit/core/CQV_LogFile.h"

void QV_MakePageFormat(QV_PAGE_FORMAT* pFormat, double paperWidthPt, double paperHeightPt, double marginLeftPt,
                       double marginTopPt, double marginRightPt, double marginBottomPt, int orientation,
                       double resolution)
{
    if (!pFormat)
        return;
    // Points to device units: at 300 dpi, k is about 4.17, so an 18 pt margin becomes 75 units.
    const double k = resolution / 72.0;
    pFormat->unadjustedPaper = {0, 0, paperHeightPt, paperWidthPt};
    pFormat->unadjustedPage = {marginTopPt, marginLeftPt, paperHeightPt - marginBottomPt, paperWidthPt - marginRightPt};
    // The printable page starts at 0, 0; the paper reaches out to negative values.
    pFormat->adjustedPage = {0, 0, (paperHeightPt - marginTopPt - marginBottomPt) * k,
                             (paperWidthPt - marginLeftPt - marginRightPt) * k};
    pFormat->adjustedPaper = {-marginTopPt * k, -marginLeftPt * k, (paperHeightPt - marginTopPt) * k,
                              (paperWidthPt - marginLeftPt) * k};
    pFormat->orientation = orientation;
}

CQV_Printer::CQV_Printer()
{
    m_pImpl = new CQVNS_Printer_Impl;
    // Kept only when filled; otherwise m_hPageFormat stays null and PageSetup answers false.
    auto* pFormat = new QV_PAGE_FORMAT;
    if (m_pImpl->GetDefaultFormat(pFormat))
        m_hPageFormat = pFormat;
    else
        delete pFormat;
}

CQV_Printer::~CQV_Printer()
{
    delete m_hPageFormat;
    delete m_pImpl;
}

void CQV_Printer::Announce(const char* pStep)
{
    if (m_pLog)
        m_pLog->Log("%s", pStep);
}

bool CQV_Printer::Init()
{
    Announce("PM Session");
    Announce("PM Current");
    std::string name;
    QV_PAGE_FORMAT format;
    if (!m_pImpl || !m_pImpl->GetDefaultPrinter(&name, &format))
        return false;
    Announce("PM GetName");
    // An empty name keeps the earlier one. UpdateFromPageFormat may still replace it with the name
    // the format carries.
    if (!name.empty())
        m_sPrinterName = name.c_str();
    Announce("PM Format");
    Announce("PM Default Format");
    Announce("PM Update");
    bool ok = UpdateFromPageFormat(&format);
    Announce("PM Done");
    return ok;
}

bool CQV_Printer::UpdateFromPageFormat(const QV_PAGE_FORMAT* pFormat)
{
    if (!pFormat)
        return true;
    Announce("PM GetAdjPageRect");
    Announce("PM GetAdjPapRect");
    Announce("PM Orientation");
    Announce("PM Scale");
    Announce("PM UnadjPage");
    Announce("PM UnajPaper");
    Announce("PM ID");
    // The format's printer is remembered here only; the system default stays as it is.
    if (!pFormat->printerName.empty() && pFormat->printerName != " ")
        m_sPrinterName = pFormat->printerName.c_str();
    Announce("PM GetID Done");

    const QV_PAGE_RECT& paper = pFormat->adjustedPaper;
    const QV_PAGE_RECT& page = pFormat->adjustedPage;
    // Unadjusted paper is in points, so this gives the physical size that the device units are
    // divided by. Letter paper 612 pt wide is 8.5 inches; 2550 units across yield 300 dpi.
    double inchesX = (pFormat->unadjustedPaper.right - pFormat->unadjustedPaper.left) / 72.0;
    double inchesY = (pFormat->unadjustedPaper.bottom - pFormat->unadjustedPaper.top) / 72.0;
    double dpiX = inchesX > 0 ? (paper.right - paper.left) / inchesX : 0;
    double dpiY = inchesY > 0 ? (paper.bottom - paper.top) / inchesY : 0;
    // A format without paper would give infinite sizes: keep the earlier geometry.
    if (dpiX > 0 && dpiY > 0) {
        m_fDpiX = dpiX;
        m_fDpiY = dpiY;
        m_fPaperWidth = (paper.right - paper.left) / dpiX;
        m_fPaperHeight = (paper.bottom - paper.top) / dpiY;
        // Paper left is negative and page left is 0, so the difference is positive: (0 - -75) /
        // 300 = 0.25 inch.
        m_fMarginLeft = (page.left - paper.left) / dpiX;
        m_fMarginTop = (page.top - paper.top) / dpiY;
        m_fMarginRight = (paper.right - page.right) / dpiX;
        m_fMarginBottom = (paper.bottom - page.bottom) / dpiY;
    }
    // Stored zero-based: landscape, 2 in the format, becomes 1. Values outside 1 to 4 leave the
    // earlier orientation.
    if (pFormat->orientation >= 1 && pFormat->orientation <= 4)
        m_nOrientation = pFormat->orientation - 1;
    return true;
}

bool CQV_Printer::PageSetup(void*)
{
    Announce("PM Session");
    if (!m_pImpl || !m_hPageFormat)
        return false;
    // The dialog works on the stored format directly; the geometry follows only when it answers
    // true.
    if (m_pImpl->DoPageSetupDialog(m_hPageFormat))
        UpdateFromPageFormat(m_hPageFormat);
    return true;
}

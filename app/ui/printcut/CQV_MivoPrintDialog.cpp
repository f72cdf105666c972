/*
 * Takes the print command from the print panel to the printer. Mivo_PrintCommand seeds the panel
 * from the workspace printer's page format, takes the chosen settings record, tests the
 * registration marks against the printable area and calls Mivo_PrintPage, which gathers artwork,
 * cut outlines and marks into one vector job. Both use Mivo_GetPrintableRect, so the area tested
 * matches the area printed. The panel may change the shared page format, so the geometry must be
 * worked out only after the panel has closed.
 */
#include "app/ui/printcut/CQV_MivoPrintDialog.h"

#include <memory>
#include <utility>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/cutting/settings/CQV_MivoRegMarksPrint.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/export/CQV_MivoImageExport.h"
#include "app/ui/printcut/CQV_MivoRegMarksOutBoundsDialog.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "platform/QV_PrintVectors.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"
#include "toolkit/ui/QV_MeasureUnit.h"

namespace {

// Orientations 2 and 4 count as lying on the side; every other value counts as upright.
bool IsLandscape(const QV_PAGE_FORMAT& format)
{
    return format.orientation == 2 || format.orientation == 4;
}

// Paper size in inches as it lies, and device units per inch of the adjusted rectangles.
bool PaperGeometry(const QV_PAGE_FORMAT& f, double* w, double* h, double* ux, double* uy)
{
    // The unadjusted rectangle is in points and the adjusted one in device units: a sheet of 612
    // by 792 points is 8.5 by 11 inches, and an adjusted width of 2550 then gives 300 units per
    // inch.
    const QV_PAGE_RECT& P = f.adjustedPaper;
    const QV_PAGE_RECT& U = f.unadjustedPaper;
    *w = (U.right - U.left) / qv_measure_unit::kPointsPerInch;
    *h = (U.bottom - U.top) / qv_measure_unit::kPointsPerInch;
    // Written as a negated comparison so that a NaN is refused along with zero and negative sizes
    // before it becomes a divisor.
    if (!(*w > 0) || !(*h > 0))
        return false;
    *ux = (P.right - P.left) / *w;
    *uy = (P.bottom - P.top) / *h;
    return *ux > 0 && *uy > 0;
}

// How the document lies on the paper: a vertical document on a landscape page and a
// horizontal one on an upright page are printed turned, in the other orientation.
bool PrintedTurned(const QV_PAGE_FORMAT& format, int documentOrientation)
{
    const bool landscape = IsLandscape(format);
    return (documentOrientation == 1 && landscape) || (documentOrientation == 0 && !landscape);
}

} // namespace

// ---- the print panel

CQV_MivoPrintDialog::CQV_MivoPrintDialog(CQV_MivoWorkspaceHost* pWorkspace, const INIT_SETTINGS& init)
    : m_pSettings(new CQV_MivoPrintDialogSettings), m_pImpl(new CQVNS_MivoPrintDialog_Impl), m_pWorkspace(pWorkspace),
      m_InitSettings(init)
{
}

CQV_MivoPrintDialog::~CQV_MivoPrintDialog()
{
    // Null once TakeSettings(true) has handed the record over, so the taker's record is not freed
    // here.
    delete m_pSettings;
    delete m_pImpl;
}

bool CQV_MivoPrintDialog::Run()
{
    if (!m_pImpl || !m_InitSettings.pPageFormat)
        return false;
    // The options carry the starting ticks into the panel and are read back afterwards as the
    // user's choice.
    QV_PRINT_OPTIONS options;
    options.outlines = m_InitSettings.bPrintOutlines;
    options.regMarks = m_InitSettings.bPrintRegMarks;
    options.selection = m_InitSettings.bPrintSelection;
    QV_PRINT_SETTINGS settings;
    if (!m_pImpl->DoPrinterDialog(&settings, m_InitSettings.pPageFormat, &options))
        return false;
    // An earlier TakeSettings(true) leaves the dialog without a record, so a further run makes a
    // new one.
    if (!m_pSettings)
        m_pSettings = new CQV_MivoPrintDialogSettings;
    // The settings of a previous run are dropped only now; a cancelled panel has returned above
    // and leaves the old record as it was.
    PMRelease(m_pSettings->hPrintSettings);
    m_pSettings->hPrintSettings = new QV_PRINT_SETTINGS(std::move(settings));
    m_pSettings->bPrintOutlines = options.outlines;
    m_pSettings->bPrintRegMarks = options.regMarks;
    m_pSettings->bPrintSelection = options.selection;
    return true;
}

CQV_MivoPrintDialogSettings* CQV_MivoPrintDialog::TakeSettings(bool release)
{
    // Without release the dialog still owns the record and deletes it in its destructor, so the
    // pointer must not outlive the dialog.
    CQV_MivoPrintDialogSettings* settings = m_pSettings;
    if (release)
        m_pSettings = nullptr;
    return settings;
}

void CQV_MivoPrintDialog::LoadChecks()
{
    if (!m_pSettings)
        return;
    m_CheckPrintOutlines.SetCheck(m_pSettings->bPrintOutlines);
    m_CheckPrintRegMarks.SetCheck(m_pSettings->bPrintRegMarks);
    m_CheckPrintSelection.SetCheck(m_pSettings->bPrintSelection);
}

void CQV_MivoPrintDialog::SaveChecks()
{
    if (!m_pSettings)
        return;
    m_pSettings->bPrintOutlines = m_CheckPrintOutlines.GetCheck();
    m_pSettings->bPrintRegMarks = m_CheckPrintRegMarks.GetCheck();
    m_pSettings->bPrintSelection = m_CheckPrintSelection.GetCheck();
}

bool CQV_MivoPrintDialog::OnCommand(uint64_t command)
{
    // Only OK copies the boxes into the record; cancel is reported as handled and leaves the
    // record alone.
    if (command == QV_RESULT_OK) {
        SaveChecks();
        return true;
    }
    return command == QV_RESULT_NOT;
}

// ---- geometry

void Mivo_GetPrintableRect(const QV_PAGE_FORMAT& format, int documentOrientation, double matHeight, double* r,
                           double* pShiftY)
{
    // Cleared first, so an invalid page format yields an empty rectangle and no shift.
    r[0] = r[1] = r[2] = r[3] = 0;
    if (pShiftY)
        *pShiftY = 0;
    double w = 0, h = 0, ux = 0, uy = 0;
    if (!PaperGeometry(format, &w, &h, &ux, &uy))
        return;
    const QV_PAGE_RECT& P = format.adjustedPaper;
    const QV_PAGE_RECT& G = format.adjustedPage;
    // P is measured from the printable area's corner, so its left and top are negative by the
    // margin: P.left = -75 at 300 units per inch puts the printable area 0.25 inch in from the
    // paper's edge.
    const double left = -P.left / ux, top = -P.top / uy;
    const double right = (G.right - G.left) / ux + left, bottom = (G.bottom - G.top) / uy + top;
    if (!PrintedTurned(format, documentOrientation)) {
        r[0] = left, r[1] = top, r[2] = right, r[3] = bottom;
    } else if (documentOrientation == 1) {
        // Turning swaps the axes, so the paper's top margin becomes the document's left one and
        // its left margin the top one.
        r[0] = top, r[1] = left, r[2] = bottom, r[3] = right;
    } else {
        // A horizontal document on an upright page: the mat's lower part lies on the paper.
        const double d = matHeight - (P.right - P.left) / ux;
        // For a mat 12 inches high on paper 8.5 inches wide d is 3.5: the area starts 3.5 inches
        // plus the margin down the mat, and Mivo_PrintPage takes the same 3.5 off each y.
        r[0] = top, r[1] = left + d, r[2] = bottom, r[3] = right + d;
        if (pShiftY)
            *pShiftY = d;
    }
}

// ---- printing

int Mivo_PrintPage(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pDocument, const QV_PRINT_SETTINGS& settings,
                   const QV_PAGE_FORMAT& format, int flags, std::string* pError)
{
    auto fail = [pError](const char* text) {
        if (pError)
            *pError = text;
        return -1;
    };
    // A null document stands for the workspace's current one; with a document given, the workspace
    // may be null.
    CQV_MivoData* document = pDocument ? pDocument : (pWorkspace ? pWorkspace->GetCurrentData() : nullptr);
    CQV_MivoPage* page = document ? document->GetCurrentPage() : nullptr;
    if (!page)
        return fail("There is no page to print.");
    // There is only one page, and unset bounds mean page 1. A range of 1 to 5 is cut to 1 to 1,
    // while 2 to 5 becomes 2 to 1 and prints nothing.
    const int first = settings.firstPage > 0 ? settings.firstPage : 1;
    int last = settings.lastPage > 0 ? settings.lastPage : 1;
    if (last > 1)
        last = 1;
    if (first > last)
        return 0;  // the range holds no page 1: nothing to print
    double w = 0, h = 0, ux = 0, uy = 0;
    if (!PaperGeometry(format, &w, &h, &ux, &uy))
        return fail("The page format is not valid.");

    const bool selection = (flags & QV_PRINT_SELECTION) != 0;
    if (flags & QV_PRINT_IMAGE_EXPORT) {
        // The marks printed now and those of the next cut surround the same objects.
        if (CQV_MivoCutterSettings* cutter = Mivo_GetActiveCutterSettings())
            cutter->m_bCutSelection = selection;
        // The export set up for the printer gives the objects' print drawing its
        // resolution; the page itself is drawn as vectors below, never as a picture.
        CQV_MivoImageExportOptions options;
        options.fDpiX = ux;
        options.fDpiY = uy;
        options.fPaperWidth = w;
        options.fPaperHeight = h;
        options.bRegMarks = (flags & QV_PRINT_REGMARKS) != 0;
        options.bSelectedOnly = selection;
        CQV_MivoImageExport exporter;
        if (!exporter.Setup(document, page, options))
            return fail("The printer's resolution or paper size is not valid. Choose another paper or printer.");
    }

    QV_PRINT_PAGE job;
    // A turned print flips the orientation and swaps the sides: a horizontal document on an
    // upright 8.5 by 11 sheet becomes a landscape job of 11 by 8.5.
    const bool turned = PrintedTurned(format, document->m_Orientation);
    job.landscape = IsLandscape(format) != turned;
    job.paperWidth = turned ? h : w;
    job.paperHeight = turned ? w : h;
    // Everything that prints, pictures and print-only objects included.
    std::vector<CQV_MivoObject*> objects;
    page->CollectPrintable(objects);
    if (selection)
        CQV_MivoRegMarksBase::KeepSelectedOnly(objects);
    Mivo_AddObjectArtwork(objects, job);
    if (flags & QV_PRINT_OUTLINES) {
        // The outlines are the cut lines: every drawable object's.
        std::vector<CQV_MivoObject*> outlines;
        page->CollectDrawable(outlines);
        if (selection)
            CQV_MivoRegMarksBase::KeepSelectedOnly(outlines);
        Mivo_AddObjectPrintPaths(outlines, job.paths);
    }
    if (flags & QV_PRINT_REGMARKS) {
        CQV_MivoRegMarksBase* marks = Mivo_GetActiveCutterRegMarks(document);
        // Marks that cannot be built are left out and the page still prints.
        if (marks && marks->BuildMarks(document, page)) {
            Mivo_AddRegMarkPrintPaths(*marks, job.paths);
            Mivo_AddRegMarkPrintLabels(*marks, job.texts);
        }
    }
    double rect[4], shift = 0;
    double matW = 0, matH = 0;
    document->GetMatSize(&matW, &matH);
    Mivo_GetPrintableRect(format, document->m_Orientation, matH, rect, &shift);
    // Paths, labels and pictures must all move by the same amount, or the marks would no longer
    // line up with the artwork. The points alternate x and y, so the loop touches the odd entries
    // only.
    if (shift != 0) {
        for (QV_PRINT_PATH& p : job.paths)
            for (size_t i = 1; i < p.points.size(); i += 2)
                p.points[i] -= shift;
        for (QV_PRINT_TEXT& t : job.texts)
            t.y -= shift;
        for (QV_PRINT_IMAGE& im : job.images)
            im.y -= shift;
    }
    std::string error;
    if (!QV_PrintVectorPage(job, settings.printerName, settings.pdfPath, &error)) {
        if (pError)
            *pError = error;
        return -1;
    }
    return 0;
}

bool Mivo_PrintCommand(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pDocument)
{
    // False covers a missing page or printer, a cancelled panel or warning, and a failed print;
    // only a failed print shows an error message.
    if (!pWorkspace || !pDocument || !pDocument->GetCurrentPage())
        return false;
    CQV_Printer* printer = pWorkspace->GetPrinter();
    QV_PAGE_FORMAT* format = printer ? printer->m_hPageFormat : nullptr;
    if (!format)
        return false;
    INIT_SETTINGS init;
    init.pPageFormat = format;
    CQV_MivoRegMarksBase* marks = Mivo_GetActiveCutterRegMarks(pDocument);
    if (marks && marks->GetShow())
        init.bPrintRegMarks = true;

    CQV_MivoPrintDialog dialog(pWorkspace, init);
    if (!dialog.Run())
        return false;
    // Owning the record here frees it on each return below, including the one after a refused
    // warning.
    std::unique_ptr<CQV_MivoPrintDialogSettings> settings(dialog.TakeSettings(true));
    // The export flag is added whatever the user chose, so Mivo_PrintPage also sets the cutter's
    // selection flag and checks the printer's resolution.
    const int flags = Mivo_GetPrintFlags(settings->bPrintOutlines, settings->bPrintRegMarks,
                                         settings->bPrintSelection, marks) |
                      QV_PRINT_IMAGE_EXPORT;
    if ((flags & QV_PRINT_REGMARKS) && marks) {
        // Test the marks that will be printed: around the selection when only it prints.
        if (CQV_MivoCutterSettings* cutter = Mivo_GetActiveCutterSettings())
            cutter->m_bCutSelection = settings->bPrintSelection;
        marks->BuildMarks(pDocument, pDocument->GetCurrentPage());
        double matW = 0, matH = 0;
        pDocument->GetMatSize(&matW, &matH);
        double r[4];
        // The rectangle comes back in the document's frame, the one FitsIn is asked about, so the
        // shift is not needed here.
        Mivo_GetPrintableRect(*format, pDocument->m_Orientation, matH, r, nullptr);
        if (!marks->FitsIn(r[0], r[1], r[2], r[3])) {
            CQV_MivoRegMarksOutBoundsDialog warning;
            // A closed warning window returns 0 and therefore counts as cancel.
            if (warning.Run() != int64_t(QV_RESULT_OK))
                return false;
        }
    }
    std::string error;
    const int printed = Mivo_PrintPage(pWorkspace, pDocument, *settings->hPrintSettings, *format, flags, &error);
    PMRelease(settings->hPrintSettings);
    // The record's destructor releases this handle too, so it must be null after the release
    // above.
    settings->hPrintSettings = nullptr;
    if (printed != 0) {
        Mivo_MessageBox(pWorkspace->GetParentWindow(), "The page could not be printed.", "%s", error.c_str());
        return false;
    }
    return true;
}

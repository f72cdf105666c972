// File > Export: the export panel, the format codes it hands on, and the writing of
// the page on a worker into a file renamed into place once whole.

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/export/CQV_MivoImageExport.h"
#include "app/files/export/CQV_MivoObjectExporter.h"
#include "app/files/export/CQV_MivoObjectExporterSvg.h"
#include "app/files/export/QV_ExportFileSet.h"
#include "app/ui/CQV_MivoBatchFcmDialog.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/CQV_MivoExportImageOptionsDialog.h"
#include "app/ui/CQV_MivoFileOpenRequest.h"
#include "app/ui/CQV_MivoWorkspaceDialog.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/core/QV_SafeWrite.h"
#include "toolkit/ui/CQV_FileDialog.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

// Takes an export from a chosen path and format to a finished file on disk. The panel or another
// caller hands a request to ExportDocument, which loads the saved settings and sends it to an
// options dialog or straight to WriteExport. WriteExport copies the page, reserves temporary files
// beside the targets, runs the writer on a worker and commits the files only after it succeeds.
// m_pChosenExportOptions and m_ExportTileTemps carry choices to the worker through the workspace,
// so they must be set before the run and cleared after it.
constexpr unsigned long kExportTitle = 10535;
constexpr unsigned long kExportFailed = 10536;
constexpr unsigned long kExportCheckFolder = 10537;
constexpr unsigned long kExportTileNotPlaced = 28143;
constexpr unsigned long kExportWriting = 10526;

// One row per format. The row order matters, because the panel's selected filter index is used
// directly as an index into the table.
struct PanelFormat {
    int64_t code;
    const char* extension;        // the one a name without its own ending gets
    const char* name;               // the filter's name; null: the file-type table's name and endings
    // Used to recognise a typed ending. They also become filter patterns, but only in rows that
    // carry their own name.
    std::vector<const char*> also;  // the format's other usual endings
};
// What the panel offers, in its order: every format the program writes.
const PanelFormat kPanelFormats[] = {
    {kMivoExportSvg, "svg", nullptr, {}},
    {kMivoExportBmp, "bmp", nullptr, {}},
    {kMivoExportJpeg, "jpg", nullptr, {"jpeg"}},
    {kMivoExportPng, "png", nullptr, {}},
    {kMivoExportTiff, "tiff", nullptr, {"tif"}},
    {kMivoExportPdf, "pdf", nullptr, {}},
    {kMivoExportPlt, "plt", "HPGL Plotter", {"hpgl", "hpg"}},
    {kMivoExportFcm, "fcm", "FCM Cutting Data", {}},
    {kMivoExportEps, "eps", "EPS", {}},
};

// The format code the chosen file's extension names; -1 for none of them.
int64_t PanelFormatOf(const CQV_Path& path)
{
    CQV_String ext;
    path.GetExtension(&ext);
    for (const PanelFormat& format : kPanelFormats) {
        // The main ending and the others give the same code, so "jpg" and "jpeg" both come back as
        // kMivoExportJpeg.
        if (CQV_MivoWorkspaceUI::ExtensionIsOneOf(ext, {format.extension}))
            return format.code;
        for (const char* other : format.also)
            if (CQV_MivoWorkspaceUI::ExtensionIsOneOf(ext, {other}))
                return format.code;
    }
    // Callers test for a negative value, so no real format code may be negative.
    return -1;
}

// The picture kind a second-route picture export writes, by the path's extension.
int64_t PictureKindOf(const CQV_Path& path)
{
    const int64_t code = PanelFormatOf(path);
    // The test is a numeric range, so it relies on the picture codes lying together from Bmp to
    // Tiff. Everything else, including -1 and a vector ending such as "pdf", falls back to PNG.
    return (code >= kMivoExportBmp && code <= kMivoExportTiff) ? code : kMivoExportPng;
}

// The top byte is the alpha and is scaled to 0..1: 0xFF gives 1.0, 0x80 gives 128 / 255, about
// 0.50, and 0x00 gives 0.
CQV_Color ColorOfPacked(uint32_t packed)
{
    CQV_Color color(packed);
    color.fAlpha = ((packed >> 24) & 0xFF) / 255.0;
    return color;
}

CQV_MivoImageExportOptions PictureOptions(const CQV_MivoExportImageOptionsData& data)
{
    CQV_MivoImageExportOptions options;
    // A resolution of zero, a negative one, one of 100000 or more, or a NaN leaves the default dpi
    // of the options in place. An accepted value serves both axes.
    if (data.fResolution > 0 && data.fResolution < 1e5)
        options.fDpiX = options.fDpiY = data.fResolution;
    options.bRegMarks = data.bRegMarks;
    options.bSelectedOnly = data.bSelectionOnly;
    options.bTransparent = data.bTransparent;
    options.background = ColorOfPacked(data.nBackground);
    options.bCrop = data.bCrop;
    options.fBorderX = data.fCropBorderX;
    options.fBorderY = data.fCropBorderY;
    options.bDropShadow = data.bDropShadow;
    options.shadowColor = ColorOfPacked(data.nShadowColor);
    options.fShadowOffsetX = data.fShadowX;
    options.fShadowOffsetY = data.fShadowY;
    options.fShadowAlpha = data.fShadowOpacity;
    options.fShadowBlur = data.fShadowBlur;
    options.bShadowPerObject = data.bShadowPerLayer;
    return options;
}

// Copies start unselected: an export of the selection alone must see what is selected.
void CarrySelection(const CQV_MivoObject* pFrom, CQV_MivoObject* pTo)
{
    // Walks both trees in step and pairs children by position, so it must run on a copy that keeps
    // the order of its source.
    if (!pFrom || !pTo)
        return;
    pTo->m_Selected = pFrom->m_Selected;
    // With differing child counts the positions no longer correspond, so the descent stops here.
    // This object's own flag has already been carried over; those below it stay as the copy made
    // them.
    if (pFrom->m_Children.size() != pTo->m_Children.size())
        return;
    for (size_t i = 0; i < pFrom->m_Children.size(); ++i)
        CarrySelection(pFrom->m_Children[i], pTo->m_Children[i]);
}

void FillExportOptionsFromSettings(CQV_MivoExportImageOptionsData& data, int64_t format)
{
    const CQV_MivoAppSettings& s = Mivo_GetAppSettings();
    data.nFormat = format;
    // RunExportImageOptions passes this on unchanged as the dialog's flags. The values share the
    // bits of 7: PNG adds 8 to make 15, and SVG adds 16 to make 23.
    data.nMode = format == kMivoExportSvg ? 23 : format == kMivoExportPng ? 15 : 7;
    data.fResolution = double(s.m_nExportDpi);
    data.bSvgDesignSpace = s.m_bExportSvgDs;
    data.bRegMarks = s.m_bExportRegMarks;
    data.bSelectionOnly = s.m_bExportSelection;
    data.bTransparent = s.m_bExportBgTransparent;
    data.nBackground = uint32_t(s.m_nExportBgColor);
    data.bCrop = s.m_bExportCrop;
    data.fCropBorderX = s.m_fExportCropBx;
    data.fCropBorderY = s.m_fExportCropBy;
    data.bDropShadow = s.m_bExportDropShadow;
    data.nShadowColor = uint32_t(s.m_nExportDropShadowColor);
    data.fShadowX = s.m_fExportDropShadowX;
    data.fShadowY = s.m_fExportDropShadowY;
    data.fShadowOpacity = s.m_fExportDropShadowOpacity;
    data.fShadowBlur = s.m_fExportDropShadowBlur;
    data.bShadowPerLayer = s.m_bExportDropShadowLayers;
    data.bFurther = true;
}

} // namespace

// Returns true on every path, so the result does not tell whether a file was written; failures are
// shown to the user by WriteExport itself.
bool CQV_MivoWorkspaceUI::ExportDocument(const CQV_MivoFileOpenRequest& request)
{
    // Filled before the request is checked, so m_ExportImageOptions holds the saved settings again
    // even when there is no path to write to. PictureOptions later reads the same record on the
    // worker.
    FillExportOptionsFromSettings(m_ExportImageOptions, request.nFormat);
    if (!request.result.m_bValid || request.result.m_Path.GetPathString().empty())
        return true;
    switch (request.nFormat) {
    case kMivoExportSvg:
    case kMivoExportBmp:
    case kMivoExportJpeg:
    case kMivoExportPng:
    case kMivoExportTiff:
    case kMivoExportPicture:
        RunExportImageOptions(request);
        break;
    case kMivoExportFcm:
    case kMivoExportPdf:
    case kMivoExportEps:
        // These formats have no options step here and go straight to the writer.
        WriteExport(request.nFormat, request.result.m_Path);
        break;
    case kMivoExportPlt:
        ShowExportPltOptions(request.result.m_Path);
        break;
    default:
        break;
    }
    return true;
}

// Copies the option record into the dialog's own settings, runs the dialog and turns its outcome
// into one result code. The dialog does the export, and Written tells whether a file came of it.
int64_t CQV_MivoWorkspaceUI::RunExportImageOptions(const CQV_MivoFileOpenRequest& request)
{
    const CQV_MivoExportImageOptionsData& data = m_ExportImageOptions;
    QV_IMAGE_EXPORT_SETTINGS settings;
    settings.nFlags = uint64_t(data.nMode);
    // The cast drops any fraction, so 299.9 becomes 299.
    settings.nResolution = int64_t(data.fResolution);
    // SVG starts from the resolution its own setting gives the SVG writer.
    if (request.nFormat == kMivoExportSvg)
        settings.nResolution = Mivo_GetAppSettings().m_nSvgDpi == 1 ? 90 : 72;
    settings.bShowRegMarks = data.bRegMarks;
    settings.bSelectionOnly = data.bSelectionOnly;
    settings.bTransparent = data.bTransparent;
    settings.bDesignSpace = data.bSvgDesignSpace;
    settings.bPreviewDrawing = true;
    settings.outputPath = request.result.m_Path;
    settings.bCrop = data.bCrop;
    settings.SetBorderX(data.fCropBorderX);
    settings.SetBorderY(data.fCropBorderY);
    settings.background = ColorOfPacked(data.nBackground);
    settings.shadowColor = ColorOfPacked(data.nShadowColor);
    settings.bDropShadow = data.bDropShadow;
    settings.bShadowPerObject = data.bShadowPerLayer;
    settings.SetShadowX(data.fShadowX);
    settings.SetShadowY(data.fShadowY);
    settings.SetShadowAlpha(data.fShadowOpacity);
    settings.SetShadowBlur(data.fShadowBlur);
    CQV_MivoExportImageOptionsDialog* dialog = nullptr;
    const char* controller = nullptr;
    int64_t parameter = 0;
    // SVG has its own dialog class, and each class brings the controller and parameter that belong
    // to it, so the three are chosen together.
    if (request.nFormat == kMivoExportSvg) {
        dialog = new CQV_MivoExportImageOptionsDialog(this, settings, request);
        controller = CQV_MivoExportImageOptionsDialog::kController;
        parameter = CQV_MivoExportImageOptionsDialog::kParameter;
    } else {
        dialog = new CQV_MivoExportImageOptionsDialog4(this, settings, request);
        controller = CQV_MivoExportImageOptionsDialog4::kController;
        parameter = CQV_MivoExportImageOptionsDialog4::kParameter;
    }
    const int64_t answer = dialog->DoModal(QV_GetAppInstance(), controller, GetParentWindow(), parameter, nullptr);
    // Must be read before the dialog is deleted on the next line.
    const bool written = dialog->Written();
    QV_DeleteDialog(dialog);
    if (answer != int64_t(QV_RESULT_OK))
        return answer;
    // Confirming the dialog is not enough for success: an OK answer without a written file becomes
    // QV_RESULT_NOT. Other answers were passed through unchanged above.
    return int64_t(written ? QV_RESULT_OK : QV_RESULT_NOT);
}

bool CQV_MivoWorkspaceUI::WriteExportWith(int64_t format, const CQV_Path& path,
                                          const CQV_MivoImageExportOptions& options)
{
    // Only the address is kept, so the options must stay alive until WriteExport returns. A set
    // pointer also changes the route of an SVG: WriteExportOnWorker then uses the picture exporter
    // instead of the object exporter.
    m_pChosenExportOptions = &options;
    const bool written = WriteExport(format, path);
    // Cleared so that a later plain WriteExport does not pick up a pointer to options that are
    // gone.
    m_pChosenExportOptions = nullptr;
    return written;
}

bool CQV_MivoWorkspaceUI::ExportSvgFile(const CQV_Path& path)
{
    if (!GetCurrentPage())
        return false;
    return WriteExport(kMivoExportSvg, path);
}

// Returns true only when every target file has been put in place. A missing document, page or
// path, and a cancelled run, return false without a message; the other failures are told first.
bool CQV_MivoWorkspaceUI::WriteExport(int64_t format, const CQV_Path& path)
{
    CQV_MivoData* document = GetCurrentData();
    CQV_MivoPage* page = GetCurrentPage();
    if (!document || !page || path.GetPathString().empty())
        return false;
    // Settled before anything else looks at the format, since the worker's switch has no case for
    // kMivoExportPicture and would fail.
    if (format == kMivoExportPicture)
        format = PictureKindOf(path);
    m_bWorkerCancelled = false;
    // Shows the failure and returns false, so that callers can write "return tell(...)". An empty
    // reason is replaced by the advice to check the folder.
    auto tell = [&](const std::string& why) {
        CQV_String check;
        check.LoadString(kExportCheckFolder);
        const std::string reason = why.empty() ? std::string(check.GetString() ? check.GetString() : "") : why;
        Mivo_MessageBoxId(GetParentWindow(), 10000, kExportFailed, path.GetPathText(), reason.c_str());
        return false;
    };
    // The worker writes a copy made here, so edits made meanwhile neither race with it
    // nor change what is written. The copy is part of the pause before the window.
    const auto askedAt = std::chrono::steady_clock::now();
    std::unique_ptr<CQV_MivoData> copy = CopyPageForWorker(*document, *page);
    if (!copy)
        return tell("There is not enough memory to copy the page for writing.");
    const std::string target = path.GetPathString();
    // A page laid out in tiles goes to SVG and PDF as one file per tile, each named
    // after the one the user chose.
    std::vector<std::string> targets{target};
    // A reference into the copy. It must not be used after the worker has run, because the worker
    // frees the copy.
    const CQV_MivoTilingData& tiles = copy->m_Pages.front()->m_Tiles;
    // With three tiles, targets holds the chosen name for tile 0 and two derived names for tiles 1
    // and 2. A page with one tile or none is written as a single ordinary file.
    const bool tiled = (format == kMivoExportSvg || format == kMivoExportPdf) && tiles.m_Tiles.size() >= 2;
    for (size_t i = 1; tiled && i < tiles.m_Tiles.size(); ++i)
        targets.push_back(QV_ExportTilePath(target, i, format == kMivoExportSvg ? "svg" : "pdf"));
    std::vector<std::string> temps;
    auto discard = [&temps] {
        for (const std::string& each : temps)
            qv_safe::DiscardTemp(each);
    };
    for (const std::string& each : targets) {
        // Each target gets a temporary file at the same index, and the commit below depends on
        // that pairing. All are reserved before any writing, so a folder that refuses new files is
        // found out before the work starts.
        temps.push_back(ReserveSiblingFile(each));
        if (temps.back().empty()) {
            // Drops the empty name first, so that discard only handles files that were really
            // created.
            temps.pop_back();
            discard();
            return tell(std::string());
        }
    }
    bool written = false;
    std::string why;
    if (tiled)
        m_ExportTileTemps = temps;
    auto write = [&](CQV_MivoProgress& progress) {
        // The page is reached through the copy, so this call must come before the reset. The
        // worker fills written and why, and they are read only after RunOnWorker has returned.
        written = WriteExportOnWorker(format, copy.get(), copy->m_Pages.front(), CQV_Path(temps.front().c_str()), &why,
                                      progress);
        // Freed on the worker as well: freeing a large page's copy held the window.
        copy.reset();
    };
    m_WorkerAskedAt = askedAt;
    const bool finished = RunOnWorker(WorkerStatusText(kExportWriting, path), write);
    // The worker treats a non-empty list as a tiled export, so a list left behind would turn the
    // next export into one.
    m_ExportTileTemps.clear();
    // Cancelled: the user asked for it, and the old files, if any, stay as they were.
    if (!finished || !written) {
        // Nothing has been renamed yet, so removing the temporary files restores the folder to
        // what it was.
        discard();
        return finished ? tell(why) : false;
    }
    // Every tile is whole on disk before any takes its name; should one not take it,
    // the tiles it replaced come back and those it added go, so that no part of a set
    // is left and no earlier tile is lost.
    size_t failed = 0;
    if (QV_CommitFileSet(temps, targets, &failed))
        return true;
    // The writer succeeded, so why is still empty here and the user gets the folder advice.
    if (!tiled)
        return tell(why);
    std::string text = CQV_String(kExportTileNotPlaced).GetString();
    // Puts the file name of the tile that failed, without its folder, in place of the marker. A
    // text without "%s" is shown as it is.
    if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, std::filesystem::path(targets[failed]).filename().string());
    return tell(text);
}

// Runs on the worker against the copied page and writes to temporary paths only. An SVG without
// chosen options takes the object exporter, which leaves pWhy alone, so its failure is told with
// the folder advice. All else goes through the picture exporter, which gives its own reason.
bool CQV_MivoWorkspaceUI::WriteExportOnWorker(int64_t format, CQV_MivoData* pDocument, CQV_MivoPage* pPage,
                                              const CQV_Path& path, std::string* pWhy, CQV_MivoProgress& progress)
{
    if (format == kMivoExportSvg && !m_pChosenExportOptions) {
        CQV_MivoObjectExporterOptions options;
        // Only index 1 of the setting means 90; the others are read as 72.
        options.fDpi = Mivo_GetAppSettings().m_nSvgDpi == 1 ? 90.0 : 72.0;
        // Holds progress by reference, so the options must not outlive this call.
        options.stopCheck = [&progress] { return progress.m_bCancelled.load(); };
        if (!m_ExportTileTemps.empty()) {
            options.bTiles = true;
            options.pTiles = &pPage->m_Tiles;
            options.tilePaths = m_ExportTileTemps;
        }
        CQV_MivoObjectExporterSvg exporter;
        return exporter.ExportFile(pDocument, pPage, path, &options);
    }
    // PDF, FCM and EPS take the picture export's defaults; pictures the options record.
    const bool vector = format == kMivoExportPdf || format == kMivoExportFcm || format == kMivoExportEps;
    CQV_MivoImageExport picture;
    // Cancel is heard between the objects, between the bands of a costly fill and
    // within a long outline; an EPS file's finishing is left to end by itself.
    picture.SetStopCheck([&progress] { return progress.m_bCancelled.load(); });
    CQV_MivoImageExportOptions options =
        vector ? CQV_MivoImageExportOptions() : PictureOptions(m_ExportImageOptions);
    // Chosen options replace the whole record, not single fields, and they win for vector formats
    // too.
    if (m_pChosenExportOptions)
        options = *m_pChosenExportOptions;
    // Has to follow the assignment above, which would otherwise overwrite the tile fields. The
    // first entry of tilePaths is the same file as path.
    if (!m_ExportTileTemps.empty()) {
        options.bTiles = true;
        options.pTiles = &pPage->m_Tiles;
        options.tilePaths = m_ExportTileTemps;
    }
    bool ok = picture.Setup(pDocument, pPage, options);
    if (ok) {
        switch (format) {
        // Reached only with chosen options, since a plain SVG has already returned above.
        case kMivoExportSvg: ok = picture.SaveToSvg(path); break;
        case kMivoExportBmp: ok = picture.SaveToBmp(path); break;
        case kMivoExportJpeg: ok = picture.SaveToJpeg(path); break;
        case kMivoExportPng: ok = picture.SaveToFile(path); break;
        case kMivoExportTiff: ok = picture.SaveToTiff(path); break;
        case kMivoExportPdf: ok = picture.SaveToPdf(path); break;
        case kMivoExportFcm: ok = picture.SaveToFcm(path); break;
        case kMivoExportEps: ok = picture.SaveToEps(path); break;
        default: ok = false; break;
        }
    }
    if (!ok && pWhy)
        *pWhy = picture.GetError();
    return ok;
}

// Builds a separate document holding just this page, with the mat, material, cut area and unit
// values set by hand. Returns null when the layers cannot be copied. A new document field that a
// writer reads has to be added here as well, or the export will not see it.
std::unique_ptr<CQV_MivoData> CQV_MivoWorkspaceUI::CopyPageForWorker(const CQV_MivoData& document,
                                                                     const CQV_MivoPage& page)
{
    auto copy = std::make_unique<CQV_MivoData>(nullptr);
    // The copy must never remove an auto-save file when it goes.
    copy->m_AutoSavePath = CQV_Path();
    copy->m_MatKind = document.m_MatKind;
    copy->m_MatWidth = document.m_MatWidth;
    copy->m_MatHeight = document.m_MatHeight;
    copy->m_MaterialX = document.m_MaterialX;
    copy->m_MaterialY = document.m_MaterialY;
    copy->m_MaterialWidth = document.m_MaterialWidth;
    copy->m_MaterialHeight = document.m_MaterialHeight;
    copy->m_Orientation = document.m_Orientation;
    copy->m_Units = document.m_Units;
    copy->m_CutAreaLeft = document.m_CutAreaLeft;
    copy->m_CutAreaRight = document.m_CutAreaRight;
    copy->m_CutAreaTop = document.m_CutAreaTop;
    copy->m_CutAreaBottom = document.m_CutAreaBottom;
    auto pageCopy = std::make_unique<CQV_MivoPage>(copy.get());
    if (!pageCopy->CopyLayersFrom(&page))
        return nullptr;
    pageCopy->m_Tiles.Assign(page.m_Tiles);
    // Needs the copied layers in place, because it matches the two object trees by position.
    CarrySelection(page.m_pRoot, pageCopy->m_pRoot);
    // Not AddPage: that would count as a change of the user's document.
    copy->m_Pages.push_back(pageCopy.release());
    // The page was put in the list directly, so the current page has to be set by hand.
    copy->m_pCurrentPage = copy->m_Pages.back();
    return copy;
}

std::string CQV_MivoWorkspaceUI::ReserveSiblingFile(const std::string& target)
{
    // A target ending in a slash, such as "/home/a/", has no file name to reserve beside, so it
    // gives the empty string that callers treat as failure.
    if (std::filesystem::path(target).filename().empty())
        return {};
    std::string temp;
    std::error_code ec;
    return qv_safe::CreateTempBeside(target, temp, ec) ? temp : std::string();
}

// Ends what ReserveSiblingFile began: a failed write drops the temporary file and leaves the
// target untouched, and a good one takes the target's name. Returns true only if the write and the
// commit both succeeded.
bool CQV_MivoWorkspaceUI::CommitSiblingFile(const std::string& temp, const std::string& target, bool written)
{
    if (!written) {
        qv_safe::DiscardTemp(temp);
        return false;
    }
    std::error_code ec;
    return qv_safe::CommitTemp(temp, target, ec);
}

void CQV_MivoWorkspaceDialog::ShowExportPanel(int64_t format)
{
    (void)format;
    CQV_MivoData* document = GetCurrentData();
    if (!document || !GetCurrentPage())
        return;
    CQV_FileDialogSettings settings;
    settings.m_Flags |= QV_FILEDIALOG_SHOW_FORMATS | QV_FILEDIALOG_SET_TITLE | QV_FILEDIALOG_PRESET_NAME;
    settings.m_Title.LoadString(kExportTitle);
    // Adds exactly one filter per row and in table order, which is what lets m_SelectedFormat be
    // used as a row index below.
    for (const PanelFormat& offered : kPanelFormats) {
        std::vector<std::string> patterns{"*." + std::string(offered.extension)};
        if (!offered.name) {
            settings.m_Filters.AddExtension(patterns.front().c_str());
            continue;
        }
        for (const char* other : offered.also)
            patterns.push_back("*." + std::string(other));
        // Holds pointers into the strings of patterns, so it is filled only once that list is
        // complete. The plotter row passes three: "*.plt", "*.hpgl" and "*.hpg".
        std::vector<const char*> texts;
        for (const std::string& pattern : patterns)
            texts.push_back(pattern.c_str());
        settings.m_Filters.AddFilter(offered.name, int64_t(texts.size()), texts.data(), kQV_FilterAppend);
    }
    std::string stem = document->m_FilePath.GetPathString().empty() ? std::string()
                                                                     : document->m_FilePath.GetFilenameString(true);
    if (stem.empty())
        stem = "Untitled";
    settings.m_FileName = (stem + ".svg").c_str();
    // A reference to the stored setting, so the fallback to the documents folder and the update
    // after the choice both change what the next export starts from.
    CQV_Path& last = Mivo_GetAppSettings().m_LastExportFolder;
    if (last.GetPathString().empty() || !last.IsDirectory())
        QV_GetDocumentsFolderPath(&last);
    settings.m_Folder = last;

    CQV_FileDialogSave panel;
    CQV_MivoFileOpenRequest request;
    panel.DoModal(&settings, &request.result);
    if (!request.result.m_bValid || request.result.m_Path.GetPathString().empty())
        return;
    std::string chosen = request.result.m_Path.GetPathString();
    // "/home/u/cat.png" stores "/home/u". A file directly under "/" has its slash at position 0
    // and leaves the setting as it was.
    if (const size_t slash = chosen.find_last_of('/'); slash != std::string::npos && slash > 0)
        last.SetPath(chosen.substr(0, slash));
    // The name's own ending decides; a name without one of them gets the chosen format's.
    request.nFormat = PanelFormatOf(request.result.m_Path);
    if (request.nFormat < 0) {
        const int64_t index = request.result.m_SelectedFormat;
        const PanelFormat& picked =
            kPanelFormats[(index >= 0 && index < int64_t(std::size(kPanelFormats))) ? size_t(index) : 0];
        request.nFormat = picked.code;
        // The ending is appended, never swapped: with PNG selected at index 3, "cat" becomes
        // "cat.png" and "cat.v2" becomes "cat.v2.png". An index outside the table falls back to
        // the first row, SVG.
        request.result.m_Path.SetPath(chosen + "." + picked.extension);
    }
    ExportDocument(request);
}

void CQV_MivoWorkspaceUI::ShowBatchFcmDialog()
{
    RunBatchFcm(new CQV_MivoBatchFcmDialog(this));
}

// Takes over the dialog: it is deleted here once DoModal returns, so the caller must not use the
// pointer afterwards.
void CQV_MivoWorkspaceUI::RunBatchFcm(CQV_MivoBatchFcmDialog* pDialog)
{
    if (!pDialog)
        return;
    pDialog->DoModal(GetAppInstance(), CQV_MivoBatchFcmDialog::kControllerClass, nullptr,
                     CQV_MivoBatchFcmDialog::kDialogId, nullptr);
    QV_DeleteDialog(pDialog);
}

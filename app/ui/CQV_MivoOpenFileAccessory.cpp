/*
 * Shows the panel that picks files to open and makes the preview of the selected file. Run shows
 * the panel modally and records the confirmed paths, which GetPaths then hands out. While the
 * panel is up, OnSelectionChanged starts a detached worker that turns the file into PNG bytes, and
 * TakeShownPng hands them over once they are ready. The two threads meet in a Job: the worker
 * holds its own share, and m_pJob points at the newest one.
 */
#include "app/ui/CQV_MivoOpenFileAccessory.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <mutex>
#include <thread>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectPreview.h"
#include "app/files/common/CQV_MivoObjectImporter.h"
#include "app/files/machine/CQV_MivoObjectImporterGsd.h"
#include "app/files/pdf/CQV_MivoObjectImporterPdf.h"
#include "app/files/postscript/CQV_MivoObjectImporterPs.h"
#include "app/files/project/CQV_MivoProjectPreview.h"
#include "app/files/project/CQV_MivoVesk.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

struct OpenFilter {
    const char* name;
    std::vector<const char*> patterns;
};

// Every type listed opens: projects as projects, the rest through their importers.
const OpenFilter kOpenFilters[] = {
    {"All Readable Files",
     {"*.vesk", "*.vesk2", "*.vesk3", "*.vesk4", "*.vesk5", "*.svg", "*.svgz", "*.pdf", "*.png", "*.eps", "*.fcm",
      "*.gsd", "*.dst", "*.exp", "*.hus", "*.jef", "*.pec", "*.pes", "*.sew", "*.vip", "*.xxx", "*.ai", "*.wpc"}},
    {"Scalable Vector Graphic (*.svg, *.svgz)", {"*.svg", "*.svgz"}},
    {"Mivora Project (*.vesk, *.vesk2, *.vesk3, *.vesk4, *.vesk5)",
     {"*.vesk", "*.vesk2", "*.vesk3", "*.vesk4", "*.vesk5"}},
    {"Adobe Illustrator (*.ai)", {"*.ai"}},
    {"Tajima (*.dst)", {"*.dst"}},
    {"EPS (*.eps)", {"*.eps"}},
    {"Melco (*.exp)", {"*.exp"}},
    {"ScanNCut FCM (*.fcm)", {"*.fcm"}},
    {"GSD (*.gsd)", {"*.gsd"}},
    {"Husqvarna (*.hus)", {"*.hus"}},
    {"Janome (*.jef)", {"*.jef"}},
    {"PDF (*.pdf)", {"*.pdf"}},
    {"Brother (*.pec)", {"*.pec"}},
    {"Brother (*.pes)", {"*.pes"}},
    {"PNG (*.png)", {"*.png"}},
    {"Janome (*.sew)", {"*.sew"}},
    {"Viking (*.vip)", {"*.vip"}},
    {"WPC (*.wpc)", {"*.wpc"}},
    {"Singer (*.xxx)", {"*.xxx"}},
};

std::string LowerExtension(const CQV_Path& path)
{
    CQV_String ext;
    path.GetExtension(&ext);
    std::string text = ext.GetString() ? ext.GetString() : "";
    // The parameter is unsigned char because std::tolower is undefined for the negative values a
    // plain char can hold. An extension of SVG becomes svg, the form the comparisons below expect.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool IsOneOf(const std::string& ext, std::initializer_list<const char*> list)
{
    return std::any_of(list.begin(), list.end(), [&](const char* e) { return ext == e; });
}

// The objects of a vector file drawn fitted into 240 x 240, as PNG bytes; empty when the
// file gives none.
std::string ObjectPreviewPng(const CQV_Path& path, const std::string& ext)
{
    std::unique_ptr<CQV_MivoObject> tree;
    // The importer lives only inside its branch; the tree it returns is owned here and is used
    // after the importer is gone.
    auto importWith = [&](CQV_MivoObjectImporter& importer) { tree.reset(importer.ImportFile(path, 0)); };
    if (ext == "svg" || ext == "svgz") {
        CQV_MivoObjectImporterSvg svg;
        importWith(svg);
    } else if (ext == "gsd") {
        CQV_MivoObjectImporterGsd gsd;
        importWith(gsd);
    } else if (ext == "eps" || ext == "ai") {
        CQV_MivoObjectImporterPs ps;
        importWith(ps);
    }
    // An ai file gets here after the PostScript importer and is read as PDF only when that gave no
    // tree. A pdf file comes here directly.
    if (!tree && (ext == "pdf" || ext == "ai")) {
        CQV_MivoObjectImporterPdf pdf;
        tree.reset(pdf.ImportPage(path, 0, 0));
    }
    if (!tree)
        return {};
    CQV_MivoGfxContext context;
    if (!context.Create(kMivoVeskPreviewSize, kMivoVeskPreviewSize, QV_GFX_KIND_ARGB32))
        return {};
    context.FillRect(CQV_Rect<long>{0, 0, kMivoVeskPreviewSize, kMivoVeskPreviewSize}, 0xffffffffu);
    CQV_MivoObjectPreview preview;
    Mivo_CollectPreviewObjects(preview, tree.get(), false);
    // Four pixels stay free on each side: a size of 240 leaves 4 to 236, a square of 232.
    preview.Draw(context, CQV_Rect<long>(4, 4, kMivoVeskPreviewSize - 4, kMivoVeskPreviewSize - 4),
                 kMivoPreviewDrawFlags);
    return Mivo_EncodePngScaled(context, kMivoVeskPreviewSize, kMivoVeskPreviewSize);
}

}  // namespace

// The lock guards both done and png; png is complete once done is true.
struct CQV_MivoOpenFileAccessory::Job {
    std::mutex lock;
    bool done = false;
    std::string png;
};

CQV_MivoOpenFileAccessory::CQV_MivoOpenFileAccessory(CQV_MivoWorkspaceHost* pWorkspace) : m_pWorkspace(pWorkspace) {}

CQV_MivoOpenFileAccessory::~CQV_MivoOpenFileAccessory() = default;

void CQV_MivoOpenFileAccessory::FillFilters(CQV_FileFilter& filters)
{
    for (const OpenFilter& filter : kOpenFilters)
        filters.AddFilter(filter.name, int64_t(filter.patterns.size()), filter.patterns.data(), kQV_FilterAppend);
}

bool CQV_MivoOpenFileAccessory::Run(void*, uint32_t flags)
{
    // Cleared before the panel opens, so a cancelled run leaves GetPaths empty even while m_Path
    // still holds an earlier choice.
    m_bConfirmed = false;
    CQV_FileDialogSettings settings;
    settings.m_Flags |= QV_FILEDIALOG_SHOW_FORMATS;
    FillFilters(settings.m_Filters);
    settings.m_Flags |= QV_FILEDIALOG_SET_TITLE;
    if (flags & kRunMultiple)
        settings.m_Flags |= QV_FILEDIALOG_MULTIPLE;
    settings.m_Title.LoadString(1013);
    settings.m_pAccessory = this;
    CQV_FileDialogOpen panel;
    CQV_FileDialogResult result;
    panel.DoModal(&settings, &result);
    // A worker still running keeps its Job alive through its own pointer and finishes unread.
    m_pJob.reset();
    if (!result.m_bValid || result.m_Path.GetPathString().empty())
        return false;
    m_bConfirmed = true;
    m_Path = result.m_Path;
    // Emptied in both modes, or a single-file run would hand out the extra paths of an earlier
    // multiple run.
    m_MorePaths.clear();
    if (flags & kRunMultiple)
        m_MorePaths = result.m_MorePaths;
    return true;
}

bool CQV_MivoOpenFileAccessory::OnSelectionChanged(const CQV_Path& path)
{
    const std::string ext = LowerExtension(path);
    const bool picture = IsOneOf(ext, {"vesk2", "vesk3", "vesk4", "vesk5", "vesk"});
    const bool objects = IsOneOf(ext, {"svg", "svgz", "pdf", "gsd", "eps", "ai"});
    // False leaves the shown preview and its flags as they were, as for a dst file, which the
    // filters list but no branch here draws.
    if (!picture && !objects)
        return false;
    m_bPictureShown = picture;
    m_bObjectsShown = objects;
    if (objects)
        ClearPreviews();
    // Made on a worker: a large file must not hold the window. A newer selection leaves
    // the older job's result unread.
    auto job = std::make_shared<Job>();
    m_pJob = job;
    // Captures by value and leaves out this, because the detached thread may outlive both the call
    // and the accessory.
    std::thread([job, path, ext, picture]() {
        std::string png;
        if (picture)
            CQV_MivoVesk::ReadPreviewBytes(path, png);
        else
            png = ObjectPreviewPng(path, ext);
        // Locked only after the slow import, so TakeShownPng never waits for a file to be read.
        std::lock_guard<std::mutex> hold(job->lock);
        job->png = std::move(png);
        job->done = true;
    }).detach();
    return true;
}

void CQV_MivoOpenFileAccessory::GetPaths(CQV_PathList* pList) const
{
    if (!pList)
        return;
    pList->Clear();
    if (!m_bConfirmed)
        return;
    pList->AddPath(m_Path);
    for (const CQV_Path& path : m_MorePaths)
        pList->AddPath(path);
}

void CQV_MivoOpenFileAccessory::ClearPreviews() { m_pJob.reset(); }

int CQV_MivoOpenFileAccessory::GetShownControl() const
{
    return m_bPictureShown ? kShowPicture : m_bObjectsShown ? kShowObjects : kShowNone;
}

// False means the bytes are still being made. True with empty bytes means there is nothing to
// show. The bytes are copied, so a second call returns them again.
bool CQV_MivoOpenFileAccessory::TakeShownPng(std::string& png)
{
    png.clear();
    if (!m_pJob)
        return true;
    std::lock_guard<std::mutex> hold(m_pJob->lock);
    if (!m_pJob->done)
        return false;
    png = m_pJob->png;
    return true;
}

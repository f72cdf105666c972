// The platform layer's file choosers and its dispatch of chosen and dropped
// files to the importers by extension.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <climits>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/CQV_MivoImportPdfDialog.h"
#include "app/files/export/CQV_MivoObjectExporterPlt.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Hints.h"
#include "app/ui/CQV_MivoExportPltOptionsDialog.h"
#include "app/files/pdf/Mivo_PdfReadsUnlessCancelled.h"
#include "app/files/machine/CQV_MivoObjectImporterPngCut.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/trace/CQV_TraceBitmap4.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/core/QV_SafeWrite.h"
#include "app/ui/CQV_MivoWorkspaceDialog.h"
#include "app/ui/CQV_MivoWorkspaceSendToImport.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/core/QV_ZipReader.h"
#include "toolkit/ui/CQV_FileDialog.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

constexpr std::initializer_list<const char*> kChooserPictures = {"jpg", "jpeg", "png", "gif", "bmp", "tif", "tiff"};

// The import chooser's patterns: what the dispatch below can read (FCM,
// MDS and the older project versions have no reader yet).
constexpr const char* kChooserImportPatterns[] = {
    "*.svg", "*.svgz", "*.pdf", "*.ai",  "*.eps", "*.dxf", "*.plt", "*.png", "*.jpg",  "*.jpeg", "*.gif", "*.bmp",
    "*.tif", "*.tiff", "*.pes", "*.pec", "*.jef", "*.dst", "*.exp", "*.sew", "*.vip", "*.hus",  "*.xxx", "*.mivo",
    "*.vesk5", "*.gsd", "*.wpc", "*.fcm", "*.vlm"};
constexpr unsigned long kChooserImportTitle = 10528;
constexpr unsigned long kTextNoCutLine = 27240;

// ---- design collections in zip archives

constexpr uint64_t kZipCollectionMaxBytes = kQV_ZipMaxBytes;

// Up to the first "/" or "\", lower-cased unless asked otherwise.
std::string ZipFirstComponent(const std::string& name, bool lowerCase = true)
{
    std::string first = name.substr(0, name.find_first_of("/\\"));
    if (lowerCase)
        std::transform(first.begin(), first.end(), first.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return first;
}

int ZipCollectionKind(const std::string& name)
{
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (lower.find("svgcuts") != std::string::npos)
        return 1;
    if (lower.find("3dsvg") != std::string::npos)
        return 2;
    return 0;
}

// Writes every entry under root; the sizes actually read count against the cap,
// whatever the headers said. Runs on a worker: stops between chunks once the user
// has cancelled, and the bar counts kilobytes of the sizes the listing gave.
bool ExtractZipCollection(const CQV_Path& path, const std::filesystem::path& root, uint64_t maxBytes,
                          uint64_t listedBytes, CQV_MivoProgress& progress)
{
    progress.SetRange(0, long(std::min<uint64_t>(listedBytes / 1024, uint64_t(LONG_MAX))));
    return QV_UnzipInto(path, root.string(), maxBytes, [&progress](uint64_t written) {
        progress.SetPos(long(std::min<uint64_t>(written / 1024, uint64_t(LONG_MAX))));
        return !progress.m_bCancelled;
    });
}

// ---- pictures traced into their cut line

// The current tracer with its default options on a grey copy of the picture,
// ink below the conversion level.
int TraceWithCurrentTracer(const CQV_Image& opaque, const CQV_Path& svgPath)
{
    constexpr int kInkBelow = 120;
    const long width = long(opaque.GetWidth()), height = long(opaque.GetHeight());
    std::vector<uint8_t> grey(size_t(width) * size_t(height));
    for (long y = 0; y < height; ++y) {
        const uint8_t* p = opaque.GetPixelPtr(0, y);
        for (long x = 0; x < width; ++x, p += 3)
            grey[size_t(y) * size_t(width) + size_t(x)] = (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000 < kInkBelow ? 0 : 255;
    }
    CQV_TraceBitmapSettings settings;
    settings.Reset();
    settings.rcCrop = CQV_Rect<long>(0, 0, width, height);
    settings.bWriteSvg = true;
    CQV_TraceBitmap4 tracer;
    const int64_t result = tracer.Trace(grey.data(), width, height, 8, width, svgPath, settings);
    std::unique_ptr<CQV_MivoObjectShape> shape(static_cast<CQV_MivoObjectShape*>(tracer.m_pResult));
    if (result != 0 || !shape)
        return -1;
    if (shape->m_PathList.GetSubPathCount() == 0)
        return 1;
    return svgPath.FileExists() ? 0 : -1;
}


} // namespace

bool CQV_MivoWorkspaceDialog::ImportFile(CQV_Path* pPath, uint32_t flags)
{
    (void)flags;
    if (CQV_MivoPropertiesSectionUI4Hints* hints = m_Properties.GetHints())
        hints->ShowHint(CQV_MivoPropertiesSectionUI4Hints::kHintImport);
    CQV_FileDialogSettings settings;
    settings.m_Flags |= QV_FILEDIALOG_SHOW_FORMATS | QV_FILEDIALOG_SET_TITLE;
    settings.m_Title.LoadString(kChooserImportTitle);
    settings.m_Filters.AddFilter("All Importable Files", int64_t(std::size(kChooserImportPatterns)),
                                 kChooserImportPatterns, kQV_FilterAppend);
    settings.m_Filters.AddAllFiles();
    // The folder of the last import (kept across runs), else the user's documents.
    CQV_Path& last = Mivo_GetAppSettings().m_LastImportFolder;
    if (last.GetPathString().empty() || !last.IsDirectory())
        QV_GetDocumentsFolderPath(&last);
    settings.m_Folder = last;
    CQV_FileDialogOpen panel;
    CQV_FileDialogResult result;
    panel.DoModal(&settings, &result);
    if (!result.m_bValid || result.m_Path.GetPathString().empty())
        return false;
    const std::string chosen = result.m_Path.GetPathString();
    if (const size_t slash = chosen.find_last_of('/'); slash != std::string::npos && slash > 0)
        last.SetPath(chosen.substr(0, slash));
    if (pPath) {
        *pPath = result.m_Path;
        return true;
    }
    return DispatchChosenImport(result.m_Path);
}

bool CQV_MivoWorkspaceDialog::DispatchChosenImport(const CQV_Path& path)
{
    using ImportOperation = bool (CQV_MivoWorkspaceUI::*)(const CQV_Path&);
    struct ChosenImportRow {
        std::initializer_list<const char*> extensions;
        ImportOperation operation;
        // Whether a failure is told here; the others tell their own or have nothing to tell.
        bool tellFailure;
    };
    static const ChosenImportRow kRows[] = {
        {kChooserPictures, &CQV_MivoWorkspaceUI::ImportPictureFile, false},
        {{"mivo"}, &CQV_MivoWorkspaceUI::ImportDesignPackage, false},
        {{"mds"}, &CQV_MivoWorkspaceUI::ImportMds, false},
        {{"wpc"}, &CQV_MivoWorkspaceUI::ImportWpcFile, true},
        {{"gsd"}, &CQV_MivoWorkspaceUI::ImportGsdFile, true},
        {{"fcm"}, &CQV_MivoWorkspaceUI::ImportFcmFile, true},
        {{"vlm"}, &CQV_MivoWorkspaceUI::ImportVlmFile, true},
        {{"art"}, &CQV_MivoWorkspaceUI::ImportArtFile, false},
        {{"pdf"}, &CQV_MivoWorkspaceUI::ImportPdfFile, true},
        {{"svg", "svgz"}, &CQV_MivoWorkspaceUI::ImportSvgFile, true},
        {{"ai"}, &CQV_MivoWorkspaceUI::ImportAiFile, true},
        {{"eps"}, &CQV_MivoWorkspaceUI::ImportEpsFile, true},
        {{"dxf"}, &CQV_MivoWorkspaceUI::ImportDxfFile, true},
        {{"plt"}, &CQV_MivoWorkspaceUI::ImportPltFile, true},
        {{"pes", "pec"}, &CQV_MivoWorkspaceUI::ImportPesFile, true},
        {{"jef"}, &CQV_MivoWorkspaceUI::ImportJefFile, true},
        {{"dst"}, &CQV_MivoWorkspaceUI::ImportDstFile, true},
        {{"exp"}, &CQV_MivoWorkspaceUI::ImportExpFile, true},
        {{"sew"}, &CQV_MivoWorkspaceUI::ImportSewFile, true},
        {{"vip"}, &CQV_MivoWorkspaceUI::ImportVipFile, true},
        {{"hus"}, &CQV_MivoWorkspaceUI::ImportHusFile, true},
        {{"xxx"}, &CQV_MivoWorkspaceUI::ImportXxxFile, true},
    };
    CQV_String ext;
    path.GetExtension(&ext);
    if (ExtensionIsOneOf(ext, {"vesk2", "vesk3", "vesk4", "vesk5", "vesk"}))
        return OpenFileWithFlag(path, true);
    if (ExtensionIsOneOf(ext, {"png"}))
        return ImportPngCut(path, true);
    for (const ChosenImportRow& row : kRows) {
        if (!ExtensionIsOneOf(ext, row.extensions))
            continue;
        m_bWorkerCancelled = false;
        m_ImportReport.Clear();
        const bool imported = (this->*row.operation)(path);
        // Without a page there is nothing to import into and nothing to tell; a
        // cancelled import is no failure.
        if (!imported && row.tellFailure && GetCurrentPage() && !m_bWorkerCancelled)
            ShowImportFailure(path, false);
        return imported;
    }
    ShowImportFailure(path, true);
    return false;
}

bool CQV_MivoWorkspaceDialog::OpenGivenFile(const CQV_Path& path)
{
    if (IsProjectFileName(path))
        return OpenFile(path, 0);
    if (!GetCurrentPage())
        AddProjectWithLastMat();
    return DispatchChosenImport(path);
}

bool CQV_MivoWorkspaceDialog::OpenDroppedFile(const CQV_Path& path)
{
    CQV_String ext;
    path.GetExtension(&ext);
    if (ext.GetLength() == 0)
        return false;
    if (ExtensionIsOneOf(ext, {"vesk5", "lumo5", "tarn5", "ruvo5", "vesk4", "lumo4", "tarn4", "ruvo4", "vesk3",
                                 "vesk2"}))
        return OpenFile(path, kOpenOfferSave);
    // Pictures are placed as they are; only File > Import traces a PNG.
    if (ExtensionIsOneOf(ext, kChooserPictures))
        return ImportPictureFile(path);
    if (ExtensionIsOneOf(ext, {"zip"}))
        return ImportZip(path);
    // Cut files and art files are not taken by a drop.
    if (ExtensionIsOneOf(ext, {"fcm", "art", "mivoorder", "vesk"}))
        return false;
    return DispatchChosenImport(path);
}

bool CQV_MivoWorkspaceDialog::OpenOrImportFile(const CQV_Path& path)
{
    CQV_String ext;
    path.GetExtension(&ext);
    if (ExtensionIsOneOf(ext, {"svg", "svgz"})) {
        ImportSvgFile(path);
        return true;
    }
    OpenFile(path, kOpenOfferSave);
    return false;
}

bool CQV_MivoWorkspaceDialog::OpenFileWithFlag(const CQV_Path& path, bool asImport)
{
    return OpenFile(path, asImport ? (kOpenAddition | kOpenIntoCurrent) : 0);
}

bool CQV_MivoWorkspaceDialog::ImportPdfFile(const CQV_Path& path)
{
    if (!GetCurrentPage())
        return false;
    // Counting the pages loads the whole file, which for a large or damaged one holds
    // for seconds: on the worker, with Cancel. Cancelled: nothing is imported or told.
    int64_t pages = 0;
    auto count = [&](CQV_MivoProgress& progress) { pages = Mivo_CountPdfPagesUnlessCancelled(path, progress.m_bCancelled); };
    if (!RunOnWorker(ImportStatusText(path), count))
        return false;
    if (pages < 2)
        return CQV_MivoWorkspaceUI::ImportPdfFile(path);
    RunImportPdfDialog(path, pages);
    return true;
}

int64_t CQV_MivoWorkspaceDialog::RunImportPdfDialog(const CQV_Path& path, int64_t pageCount)
{
    auto* dialog = new CQV_MivoImportPdfDialog(this, path, pageCount);
    const int64_t answer =
        dialog->DoModal(GetAppInstance(), CQV_MivoImportPdfDialog::kControllerClass, this, 2216, nullptr);
    QV_DeleteDialog(dialog);
    return answer;
}

bool CQV_MivoWorkspaceDialog::ImportPngCut(const CQV_Path& path, bool keepImage)
{
    if (!GetCurrentPage())
        return false;
    m_ImportReport.Clear();
    // The worker decodes and traces; the picture object's store records are
    // written here, on the main thread.
    CQV_Image pixels, opaque;
    std::unique_ptr<CQV_MivoObject> traced;
    bool decoded = false;
    auto trace = [&](CQV_MivoProgress& progress) {
        if (!CQV_MivoObjectImage::DecodePictureFile(path, pixels) ||
            !CQV_Image::CopyRect(pixels, 24, &opaque, nullptr, 255))
            return;
        decoded = true;
        CQV_MivoObjectImporter report;
        report.SetCancelFlag(&progress.m_bCancelled);
        traced.reset(Mivo_TracePictureToGroup(&TraceWithCurrentTracer, opaque, report));
    };
    if (!RunOnWorker(ImportStatusText(path), trace))
        return false;
    auto image = std::make_unique<CQV_MivoObjectImage>();
    if (decoded && !traced) {
        // Read, but its outline gave nothing to cut (no ink, or pale on a clear
        // ground): said so, not that the picture could not be read.
        Mivo_MessageBoxId(GetParentWindow(), 10000, kTextNoCutLine, path.GetPathText());
        return false;
    }
    if (!decoded || !traced || !image->LoadFromDecoded(path, pixels)) {
        Mivo_MessageBoxId(GetParentWindow(), 10000, 3096, path.GetPathText());
        return false;
    }
    Mivo_LayTraceOnPicture(*traced, *image, opaque);
    std::unique_ptr<CQV_MivoObject> placed;
    if (keepImage) {
        placed.reset(Mivo_MakePrintAndCutPair(std::move(image), std::move(traced)));
    } else {
        traced->SetName(image->m_Name);
        placed = std::move(traced);
    }
    if (!placed || !AddObjectToPage(placed.get(), kAddKeepPosition | kAddAtPlacementPoint))
        return false;
    placed.release();
    return true;
}

bool CQV_MivoWorkspaceDialog::ImportMds(const CQV_Path& path)
{
    return ImportWith(path, kImportMds, kAddKeepPosition);
}

bool CQV_MivoWorkspaceDialog::ChooseFiles(CQV_PathList* pResult, uint32_t flags)
{
    struct PatternGroup {
        uint32_t flag;
        std::vector<const char*> patterns;
    };
    const PatternGroup groups[] = {
        {4, {"*.vesk", "*.vesk2", "*.vesk3", "*.vesk4", "*.vesk5"}},
        {2, {"*.svg", "*.svgz"}},
        {8, {"*.jpg", "*.gif", "*.bmp", "*.png", "*.tiff"}},
        {16, {"*.ttf", "*.otf"}},
    };
    std::vector<const char*> readable;
    for (const PatternGroup& group : groups)
        if (flags & group.flag)
            readable.insert(readable.end(), group.patterns.begin(), group.patterns.end());

    CQV_FileDialogSettings settings;
    settings.m_Flags |= QV_FILEDIALOG_SHOW_FORMATS | QV_FILEDIALOG_SET_TITLE;
    if (flags & 1)
        settings.m_Flags |= QV_FILEDIALOG_MULTIPLE;
    settings.m_Title.LoadString((flags & 8) ? 2172 : 1013);
    if (!readable.empty())
        settings.m_Filters.AddFilter("All Readable Files", int64_t(readable.size()), readable.data(),
                                     kQV_FilterAppend);
    if (flags & 2)
        settings.m_Filters.AddFilter("All Scalable Vector Graphic (*.svg, *.svgz)", 2, groups[1].patterns.data(),
                                     kQV_FilterAppend);
    if (flags & 4)
        settings.m_Filters.AddFilter("All Mivora Project (*.vesk, *.vesk2, *.vesk3, *.vesk4, *.vesk5)", 5,
                                     groups[0].patterns.data(), kQV_FilterAppend);
    if (flags & 8)
        settings.m_Filters.AddFilter("All Images (*.bmp,*.gif,*.jpg,*.png,*.tiff)", 5, groups[2].patterns.data(),
                                     kQV_FilterAppend);
    CQV_FileDialogOpen panel;
    CQV_FileDialogResult result;
    panel.DoModal(&settings, &result);
    if (!result.m_bValid)
        return false;
    if (pResult)
        result.GetPaths(pResult);
    return true;
}

bool CQV_MivoWorkspaceDialog::ChooseImageFile()
{
    constexpr const char* kImages[] = {"*.bmp", "*.gif", "*.jpg", "*.png", "*.tiff"};
    CQV_FileDialogSettings settings;
    settings.m_Flags |= QV_FILEDIALOG_SHOW_FORMATS | QV_FILEDIALOG_SET_TITLE;
    settings.m_Title.LoadString(2172);
    settings.m_Filters.AddFilter("All Images", int64_t(std::size(kImages)), kImages, kQV_FilterAppend);
    for (size_t i = 0; i < 4; ++i)
        settings.m_Filters.AddExtension(kImages[i]);
    settings.m_Filters.AddAllFiles();
    CQV_FileDialogOpen panel;
    CQV_FileDialogResult result;
    panel.DoModal(&settings, &result);
    if (!result.m_bValid)
        return false;
    if (result.m_Path.GetPathString().empty())
        return true;
    return ImportPictureFile(result.m_Path);
}

bool CQV_MivoWorkspaceDialog::ImportZip(const CQV_Path& path)
{
    m_ImportReport.Clear();
    std::vector<QV_ZipEntry> entries;
    if (!QV_ListZipEntries(path, &entries)) {
        ShowImportFailure(path, false);
        return false;
    }
    const std::string archiveName = path.GetFilenameString(false);
    int kind = ZipCollectionKind(archiveName);
    for (size_t i = 0; kind == 0 && i < entries.size(); ++i)
        kind = ZipCollectionKind(ZipFirstComponent(entries[i].name));
    if (kind == 0) {
        Mivo_MessageBoxId(GetParentWindow(), 10000, 10522, path.GetPathText());
        return false;
    }
    // Names that leave the folder, links and oversized archives are refused whole.
    uint64_t total = 0;
    bool acceptable = QV_ZipEntriesWithinLimits(entries, kZipCollectionMaxBytes);
    for (const QV_ZipEntry& entry : entries) {
        total += entry.size;
        acceptable = acceptable && QV_ZipEntryMayBeUnpacked(entry);
    }
    if (!acceptable) {
        Mivo_MessageBoxId(GetParentWindow(), 10000, 10523, path.GetPathText());
        return false;
    }
    MIVO_APP_CONTEXT* context = Mivo_GetMainAppContext();
    if (!context)
        return false;
    const std::filesystem::path target =
        context->folders[kind == 1 ? kMivo_FolderPartnerDownloads1 : kMivo_FolderPartnerDownloads2].GetPathString();
    std::error_code error;
    std::filesystem::create_directories(target, error);
    // Without one top-level folder the archive gets a folder of its own name.
    const std::string top = ZipFirstComponent(entries.empty() ? std::string() : entries[0].name, false);
    bool singleFolder = !top.empty();
    for (const QV_ZipEntry& entry : entries)
        if (ZipFirstComponent(entry.name, false) != top || entry.name.size() <= top.size())
            singleFolder = false;
    const std::string folderName = singleFolder ? top : std::filesystem::path(archiveName).stem().string();
    const std::filesystem::path destination = target / folderName;
    if (folderName.empty() || folderName == "." || folderName == ".." || std::filesystem::exists(destination, error)) {
        Mivo_MessageBoxId(GetParentWindow(), 10000, 10524, destination.string().c_str());
        return false;
    }
    // Unpacked beside the destination first, so that a failure leaves nothing half-written.
    std::string stagingName = (target / ".unzip-XXXXXX").string();
    if (!mkdtemp(stagingName.data())) {
        ShowImportFailure(path, false);
        return false;
    }
    const std::filesystem::path staging(stagingName);
    const std::filesystem::path root = singleFolder ? staging : staging / folderName;
    bool unpacked = false;
    auto unpack = [&](CQV_MivoProgress& progress) { unpacked = UnpackZipOnWorker(path, root.string(), total, progress); };
    const bool finished = RunOnWorker(ImportStatusText(path), unpack);
    if (finished && unpacked) {
        std::filesystem::rename(singleFolder ? staging / top : root, destination, error);
        unpacked = !error;
    }
    std::filesystem::remove_all(staging, error);
    // Cancelled: what was unpacked so far went with the staging folder.
    if (!finished)
        return false;
    if (!unpacked) {
        ShowImportFailure(path, false);
        return false;
    }
    // The designs of the collection become searchable before a view opens the folder.
    // Indexing touches only the index, never the tree a view shows; Cancel leaves the
    // rest unindexed until a view opens the folder.
    auto index = [&](CQV_MivoProgress& progress) {
        m_LibraryManager.m_pIndexCancel = &progress.m_bCancelled;
        m_LibraryManager.IndexFolder(CQV_Path(destination.string()), true);
        m_LibraryManager.m_pIndexCancel = nullptr;
    };
    RunOnWorker(ImportStatusText(path), index);
    // The design library shows the new folder's structure at once; its files are read
    // when a view opens it.
    CQV_MivoFileEntry* site = kind == 1 ? static_cast<CQV_MivoFileEntry*>(m_LibraryManager.m_pSvgCutsFolder)
                                        : static_cast<CQV_MivoFileEntry*>(m_LibraryManager.m_pSvgCuts3DFolder);
    if (site) {
        const CQV_Path added(destination.string());
        auto* folder = new CQV_MivoFileEntryFolder();
        folder->SetPath(added, 255);
        site->AddChild(folder, 0);
        m_LibraryManager.AddSubFolders(added, folder, true);
    }
    m_LibraryDialog.RefreshKindView(CQV_MivoMyLibraryManager::kMyLibrary);
    return true;
}

bool CQV_MivoWorkspaceDialog::UnpackZipOnWorker(const CQV_Path& path, const std::string& root, uint64_t listedBytes,
                                                CQV_MivoProgress& progress)
{
    return ExtractZipCollection(path, root, kZipCollectionMaxBytes, listedBytes, progress);
}

bool CQV_MivoWorkspaceDialog::ExportPlt(const CQV_Path& path)
{
    CQV_MivoData* document = GetCurrentData();
    CQV_MivoPage* page = GetCurrentPage();
    if (!document || !page)
        return false;
    m_bWorkerCancelled = false;
    CQV_MivoObjectExporterOptions options;
    if (uint64_t(RunExportPltOptions(&options)) != QV_RESULT_OK)
        return true;
    double width = 0, height = 0;
    document->GetMatSizeInches(&width, &height);
    if (document->m_Orientation == 1)
        std::swap(width, height);
    options.fWidth = width;
    options.fHeight = height;
    // Only index 1 of the setting means 90; the others are read as 72.
    options.fDpi = Mivo_GetAppSettings().m_nSvgDpi == 1 ? 90.0 : 72.0;

    // The worker writes a copy made here, so edits made meanwhile neither race with
    // it nor change what is written; the copy is deleted here after the worker ended.
    std::unique_ptr<CQV_MivoData> copy = CopyPageForWorker(*document, *page);
    if (!copy)
        return false;
    // A failure is told with the folder to check; the user's file, if any, stays as it was.
    const auto tell = [&] {
        Mivo_MessageBoxId(GetParentWindow(), 10000, 10536, path.GetPathText(), CQV_String(10537ul).GetString());
        return false;
    };
    const std::string target = path.GetPathString();
    const std::string temp = ReserveSiblingFile(target);
    if (temp.empty())
        return tell();
    bool written = false;
    auto write = [&](CQV_MivoProgress& progress) {
        written = WritePltOnWorker(copy.get(), copy->m_Pages.front(), CQV_Path(temp.c_str()), &options, progress);
    };
    const bool finished = RunOnWorker(WorkerStatusText(10526, path), write);
    if (!finished) {
        qv_safe::DiscardTemp(temp);
        return false;
    }
    if (!CommitSiblingFile(temp, target, written))
        return tell();
    return true;
}

bool CQV_MivoWorkspaceDialog::WritePltOnWorker(CQV_MivoData* pDocument, CQV_MivoPage* pPage, const CQV_Path& path,
                                               CQV_MivoObjectExporterOptions* pOptions, CQV_MivoProgress& progress)
{
    (void)progress;
    CQV_MivoObjectExporterPlt exporter;
    return exporter.ExportFile(pDocument, pPage, path, pOptions);
}

int64_t CQV_MivoWorkspaceDialog::RunExportPltOptions(CQV_MivoObjectExporterOptions* pOptions)
{
    auto* dialog = new CQV_MivoExportPltOptionsDialog(pOptions);
    const int64_t answer =
        dialog->DoModal(GetAppInstance(), CQV_MivoExportPltOptionsDialog::kController, this, 2946, nullptr);
    QV_DeleteDialog(dialog);
    return answer;
}

void CQV_MivoWorkspaceDialog::SendToReceiver()
{
    QV_SEND_TO_IMPORT send;
    QV_SendToImport_Init(&send);
    QV_SendToImport_Send(&send, this);
}

void CQV_MivoWorkspaceDialog::ShowImportFailure(const CQV_Path& path, bool unknownKind)
{
    // The reader's reason when it gave one, else the plain failure.
    if (unknownKind)
        Mivo_MessageBoxId(GetParentWindow(), 10000, 10520, path.GetPathText());
    else
        TellImportFailure(path);
}

/*
 * Converts the SVG files dropped on a window, taken singly, from a folder or from an unpacked
 * archive, and reports what was left out. A drop fills m_Files and m_BaseFolder, ConvertFiles
 * hands them to the converter, and Report sums up once the run returns. The converter's callbacks
 * reach the progress object directly and the window only through the main thread. Unpacked
 * archives stay in temporary folders during the run, since m_Files points into them. Two check box
 * states outlast the window in file-level variables.
 */
#include "app/ui/CQV_MivoBatchFcmDialog.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "app/bridges/CQV_MivoBatchFcmWindow.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/files/common/QV_ZipArchive.h"
#include "app/files/export/CQV_MivoBatchFcmWorker.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_MainThread.h"
#include "toolkit/ui/CQV_FileDialog.h"

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kIncludeSubfoldersTag = QV_FourCC("cSub");
constexpr uint64_t kOutputButtonTag = QV_FourCC("bOut");
constexpr uint64_t kOutputTextTag = QV_FourCC("sOut");
constexpr uint64_t kPreserveTag = QV_FourCC("cStr");
constexpr uint64_t kStatusNumberTag = QV_FourCC("sNum");
constexpr uint64_t kStatusMessageTag = QV_FourCC("sSta");
constexpr uint64_t kProgressTag = QV_FourCC("pbEx");

constexpr unsigned long kDoneText = 1052;
constexpr unsigned long kBatchTitle = 25300;
constexpr unsigned long kConvertingText = 25309;
constexpr unsigned long kNotConvertedText = 25308;
constexpr unsigned long kChooseOutputText = 25310;
constexpr unsigned long kArchiveRefusedText = 25311;
constexpr unsigned long kArchiveNotUnpackedText = 25312;
constexpr unsigned long kNoOutputText = 25313;
constexpr unsigned long kCancelledText = 25314;

// Kept for the life of the process, both off the first time.
bool g_bIncludeSubfolders = false;
bool g_bPreserveFolderStructure = false;

std::string Lower(std::string text)
{
    // The unsigned char parameter matters: std::tolower is undefined for most negative values,
    // which bytes above 127 would give where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string Words(unsigned long textId)
{
    CQV_String text;
    text.LoadString(textId);
    return text.GetString() ? text.GetString() : "";
}

// What the worker's callbacks reach: the progress window at once, the batch window
// through the main thread while it lives.
struct BatchFcmReports {
    CQV_MivoProgress* pProgress = nullptr;
    std::weak_ptr<CQV_MivoBatchFcmDialog*> window;
};

// The weak pointer is copied into the queued work and locked only when that work runs, so a report
// that arrives after the window has gone does nothing.
void OnWindow(BatchFcmReports* pReports, std::function<void(CQV_MivoBatchFcmDialog&)> work)
{
    QV_RunOnMainThread(
        [alive = pReports->window, work = std::move(work)] {
            if (auto window = alive.lock())
                work(**window);
        },
        false);
}

void ReportStart(long count, void* pUser)
{
    auto* reports = static_cast<BatchFcmReports*>(pUser);
    reports->pProgress->SetRange(0, count);
    reports->pProgress->SetPos(0);
    OnWindow(reports, [count](CQV_MivoBatchFcmDialog& w) { w.OnConvertStart(count); });
}

void ReportFile(long index, const CQV_Path& path, void* pUser)
{
    auto* reports = static_cast<BatchFcmReports*>(pUser);
    reports->pProgress->SetPos(index);
    reports->pProgress->SetStatus(CQV_String(path.GetFilenameString(true).c_str()));
    // The path is copied into the queued work, since the reference may be gone by the time the
    // main thread gets to it.
    OnWindow(reports, [index, path = path.GetPathString()](CQV_MivoBatchFcmDialog& w) {
        w.OnConvertFile(index, CQV_Path(path));
    });
}

void ReportEnd(void* pUser)
{
    auto* reports = static_cast<BatchFcmReports*>(pUser);
    // ReportFile sets the position to the index of the file it is given; one step more moves past
    // the last of them.
    reports->pProgress->Increment(1);
    OnWindow(reports, [](CQV_MivoBatchFcmDialog& w) { w.OnConvertEnd(); });
}

} // namespace

CQV_MivoBatchFcmDialog::CQV_MivoBatchFcmDialog(CQV_MivoWorkspaceHost* pWorkspace)
    : m_pWorkspace(pWorkspace), m_pAlive(std::make_shared<CQV_MivoBatchFcmDialog*>(this))
{
    QV_RegisterBatchFcmWindow();
    if (m_pWorkspace)
        if (CQV_MivoControlMatUI* mat = m_pWorkspace->GetMatControl())
            mat->EndInteraction();
}

CQV_MivoBatchFcmDialog::~CQV_MivoBatchFcmDialog()
{
    // Dropped first, so reports still queued no longer find the window while the rest is torn
    // down.
    m_pAlive.reset();
    RemoveExtracted();
}

bool CQV_MivoBatchFcmDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    UpdateControls(0, 0);
    SetWindowTextId(kBatchTitle);
    return true;
}

bool CQV_MivoBatchFcmDialog::AttachControls()
{
    AttachControl(kIncludeSubfoldersTag, &m_checkIncludeSubfolders);
    AttachControl(kOutputButtonTag, &m_buttonOutput);
    AttachControl(kOutputTextTag, &m_staticOutput);
    AttachControl(kPreserveTag, &m_checkPreserveFolderStructure);
    AttachControl(kStatusNumberTag, &m_staticStatusNumber);
    AttachControl(kStatusMessageTag, &m_staticStatusMessage);
    AttachControl(kProgressTag, &m_progressBar);
    return true;
}

bool CQV_MivoBatchFcmDialog::InitControls()
{
    m_staticOutput.Clear();
    m_staticStatusNumber.Clear();
    m_staticStatusMessage.Clear();
    m_staticStatusNumber.Show(false);
    m_staticStatusMessage.Show(false);
    m_progressBar.Show(false);
    return true;
}

void CQV_MivoBatchFcmDialog::UpdateControls(int64_t, int64_t)
{
    m_checkIncludeSubfolders.SetCheck(g_bIncludeSubfolders);
    m_checkPreserveFolderStructure.SetCheck(g_bPreserveFolderStructure);
    // The output folder is not remembered: it goes back to the desktop whenever this runs, unlike
    // the two check boxes.
    QV_GetDesktopFolderPath(&m_OutputFolder);
    ShowOutputFolder();
}

void CQV_MivoBatchFcmDialog::ShowOutputFolder()
{
    m_staticOutput.SetText(m_OutputFolder.GetPathString().c_str(), false);
}

bool CQV_MivoBatchFcmDialog::ValidateOk(int64_t, int64_t)
{
    // A missing folder opens the chooser once; the second test then decides, so backing out of the
    // chooser yields false.
    if (!m_OutputFolder.FolderExists())
        ChooseOutputFolder();
    return m_OutputFolder.FolderExists();
}

int CQV_MivoBatchFcmDialog::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("not!"):
        Close(command);
        return 1;
    // Nothing to do on a click: the box is read when something is dropped and when the window
    // closes.
    case kIncludeSubfoldersTag:
        return 1;
    case kOutputButtonTag:
        ChooseOutputFolder();
        return 1;
    default:
        return 0;
    }
}

void CQV_MivoBatchFcmDialog::Close(int64_t code)
{
    g_bIncludeSubfolders = m_checkIncludeSubfolders.GetCheck();
    g_bPreserveFolderStructure = m_checkPreserveFolderStructure.GetCheck();
    EndDialog(code);
}

bool CQV_MivoBatchFcmDialog::ChooseOutputFolder()
{
    CQV_FileDialogFolder chooser;
    CQV_FileDialogSettings settings;
    CQV_FileDialogResult result;
    const std::string title = Words(kChooseOutputText);
    settings.m_Title.SetString(title.c_str());
    settings.m_Text1.SetString(title.c_str());
    settings.m_Flags = 0xa;
    QV_GetDesktopFolderPath(&settings.m_Folder);
    chooser.DoModal(&settings, &result);
    std::string chosen = result.m_Path.GetPathString();
    // Trailing slashes go, but a lone root stays: "/home/a//" becomes "/home/a" and "/" is kept.
    while (chosen.size() > 1 && chosen.back() == '/')
        chosen.pop_back();
    std::error_code ec;
    if (!result.m_bValid || chosen.empty() || !fs::is_directory(chosen, ec))
        return false;
    m_OutputFolder.SetPath(chosen);
    ShowOutputFolder();
    return true;
}

// Starts from an empty list on each drop. ConvertFiles must run before the last RemoveExtracted,
// because m_Files may name files inside the unpacked folders.
void CQV_MivoBatchFcmDialog::OnDropFile(const CQV_Path& path)
{
    m_Files.Clear();
    m_bArchiveRefused = false;
    RemoveExtracted();
    if (path.FolderExists()) {
        m_BaseFolder = path;
        AddFolder(path, m_checkIncludeSubfolders.GetCheck());
    } else {
        // For a single file its parent serves as the source root; an unpacked archive replaces it
        // with its own folder.
        path.GetParentFolder(&m_BaseFolder);
        AddFile(path);
    }
    ConvertFiles();
    RemoveExtracted();
}

void CQV_MivoBatchFcmDialog::AddFolder(const CQV_Path& folder, bool recurse)
{
    CQV_PathList children;
    folder.GetChildPaths(&children);
    children.Sort();
    for (long i = 0; i < children.GetCount(); ++i) {
        const CQV_Path& child = *children.GetAt(i);
        std::error_code ec;
        // A link to a folder could lead back up the tree.
        if (fs::is_symlink(child.GetPathString(), ec))
            continue;
        if (!child.FolderExists())
            AddFile(child);
        else if (recurse)
            AddFolder(child, true);
    }
}

// SVG files are listed directly. A zip counts only if "svgcuts" occurs, in any case, in its own
// name or in the first path part of an entry; other types, unreadable archives and empty ones are
// passed over silently.
void CQV_MivoBatchFcmDialog::AddFile(const CQV_Path& file)
{
    const std::string ext = Lower(file.GetExtension());
    if (ext == "svg" || ext == "svgz") {
        m_Files.AddPath(file);
        return;
    }
    if (ext != "zip")
        return;
    QV_ZipEntryList entries;
    if (!QV_ListZipEntries(file, &entries) || entries.m_Names.empty())
        return;
    bool marked = Lower(file.GetFilenameString()).find("svgcuts") != std::string::npos;
    for (const auto& name : entries.m_Names) {
        if (marked)
            break;
        const std::string text = name->GetString() ? name->GetString() : "";
        // For "My SvgCuts/a.svg" the part tested is "My SvgCuts", which matches; for
        // "art/svgcuts.svg" it is "art", which does not. Without a separator find_first_of gives
        // npos and the whole name is tested.
        marked = Lower(text.substr(0, text.find_first_of("/\\"))).find("svgcuts") != std::string::npos;
    }
    if (marked)
        ExtractArchive(file);
}

bool CQV_MivoBatchFcmDialog::ExtractArchive(const CQV_Path& archive)
{
    QV_ZipEntryList entries;
    QV_ListZipEntries(archive, &entries);
    CQV_Path temp;
    std::error_code ec;
    QV_GetAppTempFolderPath(&temp);
    const std::string zipFolder = temp.GetPathString() + "/zip";
    fs::create_directories(zipFolder, ec);
    // A folder of its own for every drop, so a second drop never meets the first's files.
    std::string pattern = zipFolder + "/drop-XXXXXX";
    // mkdtemp replaces the six X characters in place, so pattern afterwards holds the real folder
    // name.
    if (temp.GetPathString().empty() || !mkdtemp(pattern.data())) {
        Mivo_MessageBoxId(this, 10000, kArchiveNotUnpackedText, archive.GetFilenameString().c_str());
        return false;
    }
    // Recorded before unpacking, so RemoveExtracted also covers an archive that unpacks only in
    // part.
    m_ExtractFolders.push_back(pattern);
    std::string target = pattern;
    // Entries without a common folder get one named after the archive; otherwise they unpack
    // straight into the drop folder.
    if (!entries.GetCommonFolder(nullptr)) {
        target += "/" + archive.GetFilenameString(true);
        fs::create_directory(target, ec);
    }
    // Names that lead outside the folder and links are left out; the rest is kept.
    if (!QV_UnzipAll(archive, CQV_Path(target), false))
        m_bArchiveRefused = true;
    m_BaseFolder.SetPath(target);
    // Subfolders are always searched here, whatever the check box says.
    AddFolder(m_BaseFolder, true);
    return true;
}

void CQV_MivoBatchFcmDialog::RemoveExtracted()
{
    for (const std::string& folder : m_ExtractFolders) {
        std::error_code ec;
        // The error_code form reports a file system error instead of throwing, which matters
        // because the destructor calls this.
        fs::remove_all(folder, ec);
    }
    m_ExtractFolders.clear();
}

bool CQV_MivoBatchFcmDialog::ConvertFiles()
{
    m_LastReport.clear();
    // An empty list ends the drop quietly unless part of an archive was refused.
    if (m_Files.GetCount() == 0) {
        if (m_bArchiveRefused)
            Mivo_MessageBoxId(this, 10000, kArchiveRefusedText);
        return false;
    }
    if (!ValidateOk(0, 0)) {
        Mivo_MessageBoxId(this, 10000, kNoOutputText);
        return false;
    }
    QV_BATCH_FCM_OPTIONS options;
    options.bKeepFolders = m_checkPreserveFolderStructure.GetCheck();
    options.sourceRoot = m_BaseFolder;
    options.pfnStart = &ReportStart;
    options.pfnFile = &ReportFile;
    options.pfnEnd = &ReportEnd;
    CQV_MivoBatchFcmConverter converter;
    auto job = [&](CQV_MivoProgress& progress) {
        BatchFcmReports reports{&progress, m_pAlive};
        // This object lives on the job's stack, so pUser is valid only for the length of
        // converter.Run.
        options.pUser = &reports;
        // The window's Cancel stops the run before its next file.
        options.pCancel = &progress.m_bCancelled;
        converter.Run(m_Files, m_OutputFolder, &options);
    };
    bool finished = true;
    if (m_pWorkspace) {
        finished = m_pWorkspace->RunOnWorker(CQV_String(Words(kConvertingText).c_str()), job);
    } else {
        CQV_MivoProgress progress;
        job(progress);
    }
    Report(converter, !finished || converter.WasCancelled());
    return finished;
}

void CQV_MivoBatchFcmDialog::Report(const CQV_MivoBatchFcmWorker& worker, bool cancelled)
{
    const auto& skipped = worker.GetSkipped();
    // A run with nothing skipped, refused or cancelled shows no message; m_LastReport then stays
    // empty, as ConvertFiles cleared it.
    if (skipped.empty() && !m_bArchiveRefused && !cancelled)
        return;
    std::string text = Words(cancelled ? kCancelledText : kNotConvertedText);
    char count[64];
    // The numbers are files written and files written plus skipped: 3 written and 2 skipped give 3
    // and 5.
    snprintf(count, sizeof count, text.c_str(), long(worker.GetWritten().size()),
             long(worker.GetWritten().size() + skipped.size()));
    text = count;
    if (m_bArchiveRefused)
        text += "\n" + Words(kArchiveRefusedText);
    for (const QV_BATCH_FCM_SKIPPED& skip : skipped)
        text += "\n" + skip.source.GetFilenameString() + ": " + Words(Mivo_BatchFcmSkipTextId(skip.reason));
    m_LastReport = text;
    m_staticStatusMessage.SetText(count, false);
    // Passing the text through "%s" keeps a percent sign in a file name from being read as a
    // conversion.
    Mivo_MessageBox(this, Words(kBatchTitle).c_str(), "%s", text.c_str());
}

void CQV_MivoBatchFcmDialog::OnConvertStart(long count)
{
    m_progressBar.SetRange(0, count, false);
    m_progressBar.SetPos(0, false);
    m_progressBar.Show(true);
    m_staticStatusMessage.Clear();
    m_staticStatusMessage.Show(true);
}

void CQV_MivoBatchFcmDialog::OnConvertFile(long index, const CQV_Path& path)
{
    m_progressBar.SetPos(index, false);
    m_staticStatusMessage.SetText(path.GetFilenameString(true).c_str(), false);
}

void CQV_MivoBatchFcmDialog::OnConvertEnd()
{
    // The same extra step as in ReportEnd, here for the window's own bar.
    m_progressBar.SetPos(m_progressBar.GetPos() + 1, false);
    m_staticStatusMessage.SetTextId(kDoneText);
}

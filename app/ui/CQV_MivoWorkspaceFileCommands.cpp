// The File menu's project commands (new, open, close, close all, save, save as,
// revert), the welcome window while no project is open, and the window title,
// recent-projects and open-projects menus that follow the document list.

#include "app/ui/printcut/CQV_MivoPrintDialog.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "app/ui/CQV_MivoOpenFileAccessory.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoVesk.h"
#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/CQV_MivoNewProjectDialog.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/ui/CQV_FileDialog.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

constexpr uint64_t kRevertPromptStyle = 0x10208;
// Project number i in the document list gets menu id 4000 + i, so three open projects use 4000,
// 4001 and 4002. ListOpenProjects both adds and finds its items by this numbering.
constexpr uint64_t kOpenProjectsFirstId = 4000;
constexpr int64_t kSavePanelFlags = 0x204 | QV_FILEDIALOG_SHOW_FORMATS;
// Compared with std::string::size, so it counts bytes, not characters. A name of exactly 30 bytes
// is still offered by Save As; one of 31 gives way to "Untitled.vesk5".
constexpr size_t kLongestOfferedName = 30;
constexpr unsigned long kSaveWritingText = 27120;

// Decides whether Save may write straight back to the document's file. It is narrower than
// IsProjectFileName: a "vesk4" file opens as a project but is not listed here, so saving it goes
// through the panel instead of overwriting the older file.
bool FileCommandsIsProjectExtension(const CQV_Path& path)
{
    const CQV_String extension(path.GetExtension(false).c_str());
    for (const char* known : {"vesk5", "lumo5", "tarn5", "ruvo5"})
        if (extension.IsEqual(known, false))
            return true;
    return false;
}

// Accepts null. A document whose file has since been moved or deleted counts as having none, so
// Save then asks for a place and Revert asks before clearing instead of reloading.
bool FileCommandsHasFile(const CQV_MivoData* pDocument)
{
    return pDocument && !pDocument->m_FilePath.GetPathString().empty() && pDocument->m_FilePath.FileExists();
}

// Why a write to the path cannot succeed, as far as the folder tells; empty when
// the folder looks writable.
std::string FileCommandsWhyNotWritable(const CQV_Path& path)
{
    const std::string folder = path.GetDirectoryString(false);
    // A bare file name has no folder part to ask about, so no reason is given and the caller uses
    // its general sentence.
    if (folder.empty())
        return std::string();
    // Creating an entry in a folder needs both write and search permission, hence the two modes
    // together. errno is turned into text at once, before another call can change it.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return std::strerror(errno);
    return std::string();
}

// The message box takes a plain function and a void pointer, so this passes the answer back to the
// object. pUser must be the CQV_MivoWorkspaceUI pointer that RevertCurrentProject stores in
// m_pUserValue, since the cast checks nothing.
void FileCommandsRevertDone(uint64_t result, void* pUser)
{
    static_cast<CQV_MivoWorkspaceUI*>(pUser)->OnRevertAnswer(result);
}

void FileCommandsPrepareSavePanel(CQV_FileDialogSettings& settings, const char* pName)
{
    settings.m_Flags = kSavePanelFlags;
    settings.m_FileName = pName;
    settings.m_Filters.AddExtension("*.vesk5");
}

} // namespace

// Brings the whole window into line with the current document, which may be null when no project
// is open. Only bit 0 of flags is looked at: it first empties the document and gives it one new
// page.
void CQV_MivoWorkspaceUI::PresentCurrentDocument(int flags)
{
    CQV_MivoData* document = GetCurrentData();
    if ((flags & 1) && document) {
        document->Reset();
        document->AddPage(new CQV_MivoPage(document));
        // Cleared after the reset and the new page, so the history starts empty and Undo cannot
        // step back into the old contents.
        document->m_UndoManager.Clear();
    }
    RefreshDocumentViews(true);
    ClearSharedFontLists();
    UpdateWindowTitle();
    RebuildOpenProjectsMenu();
    UpdateUndoMenu();
    FitDocumentToCutter(document);
    // Fetched only now, because the reset above may have replaced the page. The selection lives
    // inside the page, so a pointer taken earlier could belong to a page that is gone.
    CQV_MivoPage* page = GetCurrentPage();
    CQV_MivoSelection* selection = page ? &page->m_Selection : nullptr;
    const bool selected = selection && selection->GetCount() > 0;
    UpdateObjectMenus(selected, selection);
    UpdatePathMenu(selected, selection);
    UpdateLayerMenu();
    EnablePaste(!m_ObjectClipboard.IsEmpty());
    SetTool(0);
    RefreshPageBar();
    RedrawProjectBar();
    RefreshLayersPanel(true);
    // The sizes stay zero when there is no document, and the mat view is still set with them.
    double matWidth = 0, matHeight = 0;
    int64_t materialWidth = 0, materialHeight = 0;
    if (document) {
        document->GetMatSize(&matWidth, &matHeight);
        document->GetMaterialSizeRaw(&materialWidth, &materialHeight);
    }
    SetMatView(0, matWidth, matHeight);
    SetMatDisplaySize(materialWidth, materialHeight, true);
    ShareFontListWithPages(document);
    RefreshDocumentViews(true);
    if (document && Mivo_GetAppSettings().m_bAutoScaleMatToFitWindow)
        ZoomToFit();
    ShowWelcome(document == nullptr);
}

// Empties the current project in place: the same document object stays in the list with one new
// page. Without a document it does nothing.
void CQV_MivoWorkspaceUI::MakeFreshProject()
{
    CQV_MivoData* document = GetCurrentData();
    if (!document)
        return;
    document->m_ToolData.Reset();
    SetTool(0);
    document->Reset();
    document->AddPage(new CQV_MivoPage(document));
    document->ResetFileName();
    UpdateWindowTitle();
    document->m_UndoManager.Clear();
    // The history has just been cleared and the new page has nothing selected, so these four go
    // off without asking. Paste is different: the clipboard belongs to the workspace and outlives
    // the document's contents.
    EnableUndo(false);
    EnableRedo(false);
    EnableCopy(false);
    EnableCut(false);
    EnablePaste(!m_ObjectClipboard.IsEmpty());
    RefreshPageBar();
    RebuildPageMenu();
    RefreshLayersPanel(false);
    double matWidth = 0, matHeight = 0;
    int64_t materialWidth = 0, materialHeight = 0;
    document->GetMatSize(&matWidth, &matHeight);
    document->GetMaterialSizeRaw(&materialWidth, &materialHeight);
    SetMatView(0, matWidth, matHeight);
    SetMatDisplaySize(materialWidth, materialHeight, true);
}

bool CQV_MivoWorkspaceUI::OpenProjectFile(const CQV_Path& path, int64_t flags)
{
    // The open is handed to CloseProject as its pending action, with the path and flags to go on
    // with. The true returned here means the request was taken, not that the file has been opened.
    if (flags & kOpenOfferSave) {
        CloseProject(kPendingOpen, &path, flags);
        return true;
    }
    return OpenProject(path, flags);
}

bool CQV_MivoWorkspaceUI::WriteProjectTo(const CQV_Path& path, int64_t flags)
{
    CQV_MivoData* document = GetCurrentData();
    if (!document)
        return false;
    // With embedding on, a plain save passes 1, a state save 7 and a bare copy 1 + 4 = 5. Turning
    // embedding off adds 8, so the same three become 9, 15 and 13.
    uint32_t writerFlags = (flags & kSaveState) ? 7 : 1;
    if (flags & kSaveBareCopy)
        writerFlags += 4;
    if (!Mivo_GetAppSettings().m_bEmbedImageVesk)
        writerFlags += 8;
    // The writer replaces the file only once the whole new one is on disk. It runs on
    // the worker behind the progress window; the mat draws nothing of the page it reads
    // meanwhile, and what it held back is drawn after.
    CQV_MivoVeskWriter writer;
    bool saved = false;
    // The lambda holds references to locals of this method, and saved is read right after
    // RunOnWorker. This relies on RunOnWorker returning only when the work has ended.
    auto write = [&](CQV_MivoProgress& progress) {
        // The writer cannot stop midway, so the window offers no Cancel that would not.
        progress.SetCanCancel(false);
        saved = writer.Save(path, document, writerFlags);
    };
    CQV_MivoControlMatUI* mat = GetMatControl();
    if (mat)
        mat->HoldDrawing(true);
    RunOnWorker(WorkerStatusText(kSaveWritingText, path), write);
    if (mat)
        mat->HoldDrawing(false);
    if (!saved) {
        // The folder is examined only after a failure, to find words for the message. A failure
        // with another cause, such as a full disk, leaves the reason empty and gets the general
        // sentence.
        std::string why = FileCommandsWhyNotWritable(path);
        if (why.empty())
            why = "The file could not be written.";
        Mivo_MessageBoxId(GetParentWindow(), 10000, 10507, path.GetPathText(), why.c_str());
        return false;
    }
    // Copies and state saves stop here, so the document keeps its own path, its changed mark and
    // its recovery file, and the recent list does not gain the copy.
    if (flags & (kSaveCopy | kSaveState | kSaveBareCopy))
        return true;
    // Must come before ShowDocumentModified below, which reads the changed state from the undo
    // manager to mark the window.
    document->m_UndoManager.SetSaved(true);
    document->SetFilePath(path);
    // A recovered project is safe once saved: its recovery copy can go.
    ForgetRecoveryFile(document->m_SerialNumber, true);
    AddRecentProject(path);
    // Copied after the new entry is added, so that the stored settings include it.
    m_RecentMenu.CopyListTo(Mivo_GetAppSettings().m_RecentProjects);
    RedrawProjectBar();
    RefreshPageBar();
    RefreshLibraryWindow();
    ShowDocumentModified();
    // (The remote-save hook does nothing on this system.)
    return true;
}

void CQV_MivoWorkspaceUI::RememberRecentProject(const CQV_Path& path)
{
    m_RecentMenu.AddFile(path, true);
    UpdateWindowTitle();
    RebuildOpenProjectsMenu();
}

void CQV_MivoWorkspaceUI::SwitchWelcome(bool show)
{
    // The welcome view shows only without a project; the menus follow the project.
    RefreshMenuState();
    if (!show) {
        // m_pWelcome is itself the record of whether the welcome window exists. Floating windows
        // are saved when it is created and restored when it is deleted, so repeated calls with the
        // same value do neither twice.
        if (m_pWelcome) {
            m_pWelcome->EnableRecent(false);
            delete m_pWelcome;
            m_pWelcome = nullptr;
            RestoreFloatingWindows();
        }
        ShowMainWindow();
        return;
    }
    if (!m_pWelcome) {
        m_pWelcome = new CQV_MivoWelcomeUI(this);
        SaveFloatingWindows(true);
    }
    // The welcome window's list of recovered documents is not built yet; the count
    // is kept for it.
}

void CQV_MivoWorkspaceUI::RunNewProjectDialog()
{
    CQV_MivoNewProjectDialog dialog(this);
    dialog.Run();
}

void CQV_MivoWorkspaceUI::AddProjectWithLastMat()
{
    // Without asking: the current project's mat, or the stored last one.
    auto document = std::make_unique<CQV_MivoData>(nullptr);
    // Only the mat size, orientation and units are taken over from the open project; its pages and
    // objects are not.
    if (CQV_MivoData* current = GetCurrentData()) {
        int64_t width = 0, height = 0;
        current->GetMatSizeRaw(&width, &height);
        document->SetMatSizeRaw(width, height);
        document->m_Orientation = current->m_Orientation;
        document->SetUnits(current->m_Units);
    } else {
        const CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
        if (settings.m_bRememberLastMatSize)
            document->SetMatSizeRaw(settings.m_nLastMatXu * 10, settings.m_nLastMatYu * 10);
        document->m_Orientation = settings.m_bLastMatOrientation ? 0 : 1;
        document->SetUnits(static_cast<int32_t>(settings.m_nLastMatUnits));
    }
    // Ownership passes from the unique_ptr to the document list here.
    m_pDataList->AddDocument(document.release(), true);
    ShowCurrentDocument(1);
}

void CQV_MivoWorkspaceUI::RunOpenCommand()
{
    // Every readable type: a project opens as a project, the rest by its importer.
    CQV_MivoOpenFileAccessory accessory(this);
    if (accessory.Run(GetParentWindow(), 0))
        OpenGivenFile(accessory.m_Path);
    // Runs whether a file was chosen or the dialog was cancelled, so no earlier pending close
    // stays recorded after this command.
    m_nPendingAction = kPendingNone;
}

void CQV_MivoWorkspaceUI::RunCloseCommand()
{
    // Recorded before CloseProject runs, because a save made on the way ends in
    // ContinuePendingAction, which needs to know what to go on with.
    m_nPendingAction = kPendingClose;
    CloseProject(kPendingClose, nullptr, 0);
}

void CQV_MivoWorkspaceUI::RunCloseAllCommand()
{
    m_nPendingAction = kPendingCloseAll;
    CloseProject(kPendingCloseAll, nullptr, 0);
}

// Writes straight to the document's file when it exists and has a current project extension;
// otherwise it shows the save panel. On the direct path m_nSavePromptAnswer is set before the
// pending action continues.
bool CQV_MivoWorkspaceUI::SaveCurrentProject()
{
    CQV_MivoData* document = GetCurrentData();
    if (!document) {
        m_nSavePromptAnswer = QV_RESULT_NO;
        return false;
    }
    if (FileCommandsHasFile(document) && FileCommandsIsProjectExtension(document->m_FilePath)) {
        // A copy, because a successful save sets the document's path, and a reference to
        // m_FilePath would then be the very object being assigned.
        const CQV_Path path = document->m_FilePath;
        if (!SaveToPath(path, kSaveRemote | kSaveRemoteHook)) {
            m_nSavePromptAnswer = QV_RESULT_NO;
            return false;
        }
        m_nSavePromptAnswer = QV_RESULT_OK;
        // The pending action may be a close, so the document pointer is not used after this call.
        ContinuePendingAction();
        m_RecentMenu.CopyListTo(Mivo_GetAppSettings().m_RecentProjects);
        return true;
    }
    CQV_FileDialogSettings settings;
    FileCommandsPrepareSavePanel(settings, "Untitled.vesk5");
    return ShowSaveProjectPanel(&settings) != 0;
}

bool CQV_MivoWorkspaceUI::SaveCurrentProjectAs()
{
    CQV_MivoData* document = GetCurrentData();
    std::string name = "Untitled.vesk5";
    if (FileCommandsHasFile(document)) {
        const std::string stem = document->m_FilePath.GetFilenameString(true);
        if (!stem.empty() && stem.size() <= kLongestOfferedName)
            name = stem;
    }
    CQV_FileDialogSettings settings;
    FileCommandsPrepareSavePanel(settings, name.c_str());
    return ShowSaveProjectPanel(&settings) != 0;
}

// With a file on disk the project is reloaded from it without a question here. Without one there
// is nothing to reload, so the user is asked first and the method returns; the answer arrives
// later through FileCommandsRevertDone.
void CQV_MivoWorkspaceUI::RevertCurrentProject()
{
    CQV_MivoData* document = GetCurrentData();
    if (!document)
        return;
    ShowMainWindow();
    if (FileCommandsHasFile(document)) {
        // Copied because opening may replace the document that owns the path.
        const CQV_Path path = document->m_FilePath;
        OpenProject(path, 0x10);
        return;
    }
    CQV_MessageBoxOptions options(GetParentWindow(), kRevertPromptStyle, nullptr, nullptr);
    options.m_pCompletion = FileCommandsRevertDone;
    options.m_pUserValue = this;
    Mivo_ShowMessageBoxId(&options, 1432, 1433, document->GetTitle().GetString());
}

void CQV_MivoWorkspaceUI::TakeRevertAnswer(uint64_t answer)
{
    // The file is checked again, since the answer comes after the prompt and the current document
    // may by then have a file.
    if (answer == QV_RESULT_OK && !FileCommandsHasFile(GetCurrentData()))
        ShowCurrentDocument(1);
}

void CQV_MivoWorkspaceUI::ShowDocumentTitle()
{
    std::string title = CQV_String(1124UL).GetString();
    const CQV_MivoData* document = GetCurrentData();
    if (document) {
        title += document->GetTitle().GetString();
    } else {
        // The program's name alone: the separator before a project's name goes too.
        const size_t end = title.find_last_not_of(" -\t");
        title.erase(end == std::string::npos ? 0 : end + 1);
    }
    SetWindowTitle(title.c_str());
    ShowDocumentModified();
}

void CQV_MivoWorkspaceUI::ShowDocumentModified()
{
    const CQV_MivoData* document = GetCurrentData();
    SetWindowModified(document && document->m_UndoManager.IsChanged());
}

void CQV_MivoWorkspaceUI::CopyRecentFromSettings()
{
    m_RecentMenu.SetList(Mivo_GetAppSettings().m_RecentProjects);
    m_RecentMenu.Rebuild();
}

void CQV_MivoWorkspaceUI::RefreshLibraryView()
{
    if (CQV_MivoMyLibraryDialog* library = GetLibraryWindow())
        library->RefreshCurrentView();
}

void CQV_MivoWorkspaceUI::ListOpenProjects()
{
    CQV_Menu* menu = GetWindowMenu();
    // The document items are found by their ids, so the fixed items stay whatever
    // the menu file puts before them.
    for (uint64_t id = kOpenProjectsFirstId; menu->GetMenuItemIndex(id) >= 0; ++id)
        menu->RemoveMenu(id, false);
    const CQV_MivoData* current = GetCurrentData();
    for (int64_t i = 0; i < m_pDataList->GetDocumentCount(); ++i) {
        const CQV_MivoData* document = m_pDataList->GetDocument(i);
        // The ids must run without gaps: the removal loop above stops at the first id it cannot
        // find. With three projects it removes 4000 to 4002 and ends at 4003; a gap would leave
        // old items behind it.
        const uint64_t id = kOpenProjectsFirstId + uint64_t(i);
        menu->AppendMenuText(id, document->GetTitle().GetString(), 0, 0, 0, false);
        menu->CheckMenuItem(id, false, document == current);
    }
}

bool CQV_MivoWorkspaceUI::PrintPage(CQV_MivoData* pDocument)
{
    // A null argument means the current document. With no project open the result is still null
    // and is passed on to the print command as it is.
    m_pPrintData = pDocument ? pDocument : GetCurrentData();
    return Mivo_PrintCommand(this, m_pPrintData);
}

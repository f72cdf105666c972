// Closing and opening projects: the pending action behind the save prompt, the
// reopen prompt, and taking a read project into the open-document list.

#include "app/ui/CQV_MivoWorkspaceUI.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoFontRef.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoAutoSaveStore.h"
#include "app/files/project/CQV_MivoVesk.h"
#include "app/operations/Mivo_WorkBudget.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/ui/CQVNS_MainThread.h"
#include "toolkit/ui/CQV_Dialog.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

constexpr uint64_t kSavePromptStyle = 0x10210;
constexpr uint64_t kReopenPromptStyle = 0x11208;
constexpr unsigned long kPictureNoProjectText = 10538;
constexpr unsigned long kOpenReadingText = 10616;
constexpr unsigned long kRefusedPicturesText = 10617;
constexpr unsigned long kRefusedOutlineText = 22100;

// The first few names of pictures a project named outside its folder, quoted.
std::string ProjectsRefusedNames(const std::vector<std::string>& names)
{
    constexpr size_t kShown = 5;
    std::string text;
    for (size_t i = 0; i < names.size() && i < kShown; ++i)
        text += (i ? ", \"" : "\"") + names[i] + "\"";
    if (names.size() > kShown)
        text += " and " + std::to_string(names.size() - kShown) + " more";
    return text;
}

void ProjectsSavePromptDone(uint64_t result, void* pUser)
{
    static_cast<CQV_MivoWorkspaceUI*>(pUser)->OnSavePromptAnswer(result);
}

void ProjectsReopenPromptDone(uint64_t result, void* pUser)
{
    static_cast<CQV_MivoWorkspaceUI*>(pUser)->OnReopenAnswer(result);
}

bool ProjectsIsListed(const CQV_MivoDataList* pList, const CQV_MivoData* pDocument)
{
    for (const CQV_MivoData* d : pList->m_Documents)
        if (d == pDocument)
            return true;
    return false;
}

// The pages a project read apart brought, after the open document's pages: the first
// takes the place of a lone empty page, ids are the open document's, the last becomes
// current. The page the reader makes for a project without pages carries no file
// suffix and is left out, as the open document has pages of its own.
void ProjectsTakeInsertedPages(CQV_MivoData& into, CQV_MivoData& read)
{
    std::vector<CQV_MivoPage*> pages;
    pages.swap(read.m_Pages);
    read.m_pCurrentPage = nullptr;
    const std::string suffix = read.m_PageNameSuffix.GetString() ? read.m_PageNameSuffix.GetString() : "";
    CQV_MivoPage* last = nullptr;
    for (CQV_MivoPage* page : pages) {
        const std::string name = page->m_Name.GetString() ? page->m_Name.GetString() : "";
        const bool fromFile = name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
        if (page->IsEmpty() && !fromFile && pages.size() == 1) {
            delete page;
            continue;
        }
        page->m_PageId = into.NextPageId(true);
        CQV_MivoPage* lone = into.GetPageCount() == 1 ? into.GetPage(0) : nullptr;
        if (!(lone && lone->IsEmpty() && into.ReplacePage(page, lone->m_PageId)))
            into.AddPage(page);
        last = page;
    }
    if (last)
        into.SetCurrentPage(into.GetPageIndex(last));
    into.UpdateCutArea();
    into.SetPageNameSuffix(read.m_PageNameSuffix);
    // The notes of the project read become the open document's, as a read into it gave.
    if (read.m_ProjectInfo.HasNotes() || read.m_ProjectInfo.m_HelpType != 0)
        into.m_ProjectInfo = read.m_ProjectInfo;
    // The bytes the worker kept of the pages' objects serve the open document's copy.
    Mivo_AutoSaveTakeKept(&into.m_UndoManager.m_AutoSave, &read.m_UndoManager.m_AutoSave);
}

// Between looks at whether the mat has drawn the opened page.
constexpr int kDrawnLookMs = 50;

// The objects of a project just opened are serialized for the auto-save between events
// once the mat has drawn the page, so that its first write has only the changed ones to
// serialize; a document no longer shown is left to its writes.
void ProjectsKeepWhenDrawn(CQV_MivoWorkspaceUI* workspace, CQV_MivoData* document)
{
    QV_RunWhenMainLoopIdle([workspace, document] {
        if (!QV_IsLiveDialog(static_cast<CQV_Dialog*>(workspace)) || workspace->GetCurrentData() != document)
            return;
        CQV_MivoControlMatUI* mat = workspace->GetMatControl();
        if (mat && mat->HasPendingRedraw()) {
            QV_RunOnMainLoopAfter(kDrawnLookMs, [workspace, document] { ProjectsKeepWhenDrawn(workspace, document); });
            return;
        }
        if (!Mivo_AutoSaveKeepSlice(&document->m_UndoManager.m_AutoSave, document))
            ProjectsKeepWhenDrawn(workspace, document);
    });
}

} // namespace

bool CQV_MivoWorkspaceUI::AskToCloseProject(int action, const CQV_Path* pPath, int64_t flags)
{
    m_nSavePromptAnswer = QV_RESULT_NO;
    m_nPendingAction = action;
    if (pPath)
        m_PendingPath = *pPath;
    m_nPendingFlags = flags;
    CQV_MivoData* document = GetCurrentData();
    if (!document || !document->m_UndoManager.IsChanged()) {
        OnSavePromptAnswer(QV_RESULT_NO);
        return false;
    }
    ShowMainWindow();
    CQV_MessageBoxOptions options(GetParentWindow(), kSavePromptStyle, nullptr, nullptr);
    options.m_pCompletion = ProjectsSavePromptDone;
    options.m_pUserValue = this;
    // The box answers before it returns, so the continuation has run by then.
    Mivo_ShowMessageBoxId(&options, 10500, 10501, document->GetTitle().GetString());
    return true;
}

void CQV_MivoWorkspaceUI::TakeSavePromptAnswer(uint64_t answer)
{
    if (answer == QV_RESULT_NOT) {
        // A cancelled action is forgotten: a later save must not resume it.
        m_nSavePromptAnswer = QV_RESULT_NOT;
        m_nPendingAction = kPendingNone;
        return;
    }
    if (answer == QV_RESULT_OK) {
        // A successful save goes on with the action itself; a failed or cancelled one
        // drops it, and the project stays open and modified.
        if (!SaveProject())
            m_nPendingAction = kPendingNone;
        return;
    }
    m_nSavePromptAnswer = QV_RESULT_OK;
    ContinuePendingAction();
}

void CQV_MivoWorkspaceUI::RunPendingAction()
{
    switch (m_nPendingAction) {
    case kPendingOpenPanel: {
        CQV_Path chosen;
        ChooseProjectFile(&chosen);
        break;
    }
    case kPendingOpen: {
        // Copied: the open may record another action over these members.
        const CQV_Path path = m_PendingPath;
        OpenProject(path, m_nPendingFlags);
        break;
    }
    case kPendingQuit:
        CloseCurrentProject();
        if (m_nSavePromptAnswer == QV_RESULT_NOT)
            break;
        // Each further project gets its own prompt; the last close ends the program.
        if (GetCurrentData()) {
            CloseProject(kPendingQuit, nullptr, 0);
        } else {
            m_nPendingAction = kPendingNone;
            ExitProgram(true);
        }
        break;
    case kPendingNew:
        NewProject();
        break;
    case kPendingClose:
        CloseCurrentProject();
        break;
    case kPendingCloseAll:
        CloseCurrentProject();
        if (m_nSavePromptAnswer != QV_RESULT_NOT && GetCurrentData())
            OnCloseAll();
        break;
    default:
        break;
    }
    m_nPendingAction = kPendingNone;
}

bool CQV_MivoWorkspaceUI::QuitProjects()
{
    if (m_pDataList && m_pDataList->GetDocumentCount() > 0)
        CloseProject(kPendingQuit, nullptr, 0);
    // A quit the user cancelled is over: a later save must not resume it.
    if (m_pDataList && m_pDataList->GetDocumentCount() > 0)
        m_nPendingAction = kPendingNone;
    return !m_pDataList || m_pDataList->GetDocumentCount() == 0;
}

void CQV_MivoWorkspaceUI::StoreLastMatValues(const CQV_MivoData& document, CQV_MivoAppSettings& settings)
{
    double width = 0, height = 0;
    document.GetMatSize(&width, &height);
    settings.m_nLastMatXu = long(Mivo_ToHundredths(width));
    settings.m_nLastMatYu = long(Mivo_ToHundredths(height));
    int64_t materialWidth = 0, materialHeight = 0;
    document.GetMaterialSizeRaw(&materialWidth, &materialHeight);
    settings.m_nLastMaterialWu = static_cast<long>(materialWidth);
    settings.m_nLastMaterialHu = static_cast<long>(materialHeight);
    settings.m_bLastMatOrientation = document.m_Orientation != 1;
    if (document.m_Units >= 0 && document.m_Units <= 2)
        settings.m_nLastMatUnits = document.m_Units;
}

bool CQV_MivoWorkspaceUI::RemoveCurrentProject()
{
    if (CQV_MivoData* document = GetCurrentData()) {
        StoreLastMatValues(*document, Mivo_GetAppSettings());
        document->m_UndoManager.CleanFolder(true);
        ForgetRecoveryFile(document->m_SerialNumber, false);
        m_pDataList->CloseDocument(document->m_SerialNumber);
    }
    ShowCurrentDocument(2);
    return true;
}

bool CQV_MivoWorkspaceUI::ReadProject(const CQV_Path& path, int64_t flags)
{
    if (!(flags & kOpenAddition)) {
        if (CQV_MivoData* open = m_pDataList->FindDocumentByPath(path)) {
            if (open->m_UndoManager.CanUndo()) {
                CQV_MessageBoxOptions options(GetParentWindow(), kReopenPromptStyle, nullptr, nullptr);
                options.m_pCompletion = ProjectsReopenPromptDone;
                options.m_pUserValue = this;
                Mivo_ShowMessageBoxId(&options, 1432, 1433, open->GetTitle().GetString());
                return true;
            }
            ShowCurrentDocument(2);
            return true;
        }
    }
    CQV_MivoData* current = GetCurrentData();
    std::unique_ptr<CQV_MivoData> made;
    CQV_MivoData* document = current;
    if (!(flags & kOpenIntoCurrent) || !current) {
        made = std::make_unique<CQV_MivoData>(nullptr);
        document = made.get();
    }
    if (!path.FileExists()) {
        Mivo_MessageBoxId(GetParentWindow(), 10000, 10503, path.GetPathText());
        return false;
    }
    uint32_t mode = 0;
    const CQV_Path previousPath = document->m_FilePath;
    const CQV_String previousTitle = document->GetTitle();
    if (flags & kOpenAddition) {
        mode = uint32_t(kMivoVeskLoadInsert) | ((flags & kOpenIntoCurrent) ? uint32_t(kMivoVeskLoadPagesApart) : 0u);
    } else {
        if (!(flags & kOpenAutoSaveCopy))
            document->SetFilePath(path);
        // The project's fonts are opened afresh, in case their files changed.
        Mivo_GetFontFaceCache()->Clear();
    }
    auto reader = std::make_unique<CQV_MivoVeskReader>();
    bool loaded = false;
    // A shadow outline its work budget refused while the objects were read (the reading
    // thread keeps the words): the object comes without it, and the user is told why.
    std::string refusal;
    auto load = [&](CQV_MivoData* into) {
        Mivo_WorkBudgetResetRefusal();
        loaded = reader->Load(path, into, mode);
        refusal = Mivo_WorkBudgetRefusal();
        Mivo_WorkBudgetResetRefusal();
    };
    if (made) {
        // A new document is the worker's alone until it is read: the file work runs
        // there with the progress window, and the window stays live meanwhile.
        // Its objects are kept for the auto-save once the page is drawn.
        // The worker frees the parsed file once the window has the document, while the
        // page is drawn.
        reader->m_bKeepParseTree = true;
        auto read = [&](CQV_MivoProgress&) {
            load(document);
            std::shared_ptr<CQV_XmlReader> parsed = reader->TakeParseTree();
            if (parsed)
                RunAfterWorkerJob([parsed]() mutable { parsed.reset(); });
        };
        if (!RunOnWorker(WorkerStatusText(kOpenReadingText, path), read))
            return false;
    } else if (mode & kMivoVeskLoadInsert) {
        // Read into a document of its own on the worker, behind the progress window; its
        // pages join the open document here, so that the window never draws one half read.
        auto scratch = std::make_unique<CQV_MivoData>(nullptr);
        // The copy's pointer file names the program's run, not this document.
        scratch->m_AutoSavePath = CQV_Path();
        auto read = [&](CQV_MivoProgress&) {
            load(scratch.get());
            if (loaded)
                Mivo_AutoSaveKeepObjects(&scratch->m_UndoManager.m_AutoSave, scratch.get());
        };
        if (!RunOnWorker(WorkerStatusText(kOpenReadingText, path), read))
            return false;
        if (loaded)
            ProjectsTakeInsertedPages(*document, *scratch);
    } else {
        // Read into the open document here: the window must never draw it half read.
        load(document);
    }
    if (loaded && reader->m_pVesk) {
        reader->m_pVesk->m_State.m_pDocument = document;
        reader->m_pVesk->m_State.m_FilePath = path;
        made.release();
        // Read with parts left out: the user is told what before working on it.
        const unsigned long warning = Mivo_VeskWarningTextId(reader->m_pVesk->m_State);
        const long damageLine = reader->m_pVesk->m_State.m_nDamageLine;
        const long lost = reader->m_pVesk->m_State.m_nLostObjects;
        const std::string refused = ProjectsRefusedNames(reader->m_pVesk->m_State.m_RefusedPictures);
        const bool opened = OnProjectRead(reader.release(), flags);
        if (warning)
            Mivo_MessageBoxId(GetParentWindow(), 10000, warning, path.GetPathText(), damageLine, lost);
        if (!refused.empty())
            Mivo_MessageBoxId(GetParentWindow(), 10000, kRefusedPicturesText, path.GetPathText(), refused.c_str());
        if (!refusal.empty())
            Mivo_MessageBoxId(GetParentWindow(), 10000, kRefusedOutlineText, path.GetPathText(), refusal.c_str());
        return opened;
    }
    // A reused current document keeps its own name.
    if (!made) {
        document->m_FilePath = previousPath;
        document->SetTitle(previousTitle);
    }
    // A picture under a project's name is no damaged project.
    const unsigned long why = HoldsPicture(path) ? kPictureNoProjectText
                                                 : Mivo_VeskErrorTextId(reader->m_pVesk ? reader->m_pVesk->m_nError
                                                                                        : kMivoVeskErrorNotProject);
    Mivo_MessageBoxId(GetParentWindow(), 10000, why, path.GetPathText());
    return false;
}

void CQV_MivoWorkspaceUI::TakeReopenAnswer(uint64_t answer)
{
    CQV_MivoData* document = GetCurrentData();
    if (answer != QV_RESULT_OK || !document) {
        ShowCurrentDocument(2);
        return;
    }
    const CQV_Path path = document->m_FilePath;
    ForgetRecoveryFile(document->m_SerialNumber, false);
    m_pDataList->CloseDocument(document->m_SerialNumber);
    if (!OpenProject(path, 0))
        ShowCurrentDocument(2);
}

bool CQV_MivoWorkspaceUI::TakeReadProject(CQV_MivoVeskReader* pReader, int64_t flags)
{
    std::unique_ptr<CQV_MivoVeskReader> reader(pReader);
    CQV_MivoData* document = reader && reader->m_pVesk ? reader->m_pVesk->m_State.m_pDocument : nullptr;
    if (!document)
        return true;
    const CQV_Path path = reader->m_pVesk->m_State.m_FilePath;
    // A document read into the current one is in the list already.
    if (!((flags & kOpenIntoCurrent) && (flags & kOpenAddition)) && !ProjectsIsListed(m_pDataList, document))
        m_pDataList->AddDocument(document, false);
    else
        m_pDataList->m_pCurrentDocument = document;
    FitDocumentToCutter(document);
    // Relinked pictures are written again with their new files.
    if (ResolveMissingItems(reader.get()) > 0)
        document->m_UndoManager.m_AutoSave.NoteAllChanged();
    Mivo_GetFontFaceCache()->Clear();
    ShareFontListWithPages(document);
    // The mat's size, material, place and zoom change below, each asking for the page:
    // it is drawn once, at the end.
    CQV_MivoControlMatUI* mat = GetMatControl();
    struct HeldDrawing {
        CQV_MivoControlMatUI* mat;
        ~HeldDrawing()
        {
            if (mat)
                mat->HoldDrawing(false);
        }
    } held{mat};
    if (mat)
        mat->HoldDrawing(true);
    // A menu command that opened it needs no other drawing.
    m_bCommandDrewMat = mat != nullptr;
    RefreshDocumentViews(true);
    if (!(flags & kOpenAddition)) {
        if (flags & kOpenAutoSaveCopy) {
            document->ResetFileName();
        } else {
            AddRecentProject(path);
            m_RecentMenu.CopyListTo(Mivo_GetAppSettings().m_RecentProjects);
        }
        document->m_UndoManager.Clear();
        EnableUndo(false);
        EnableRedo(false);
        SetTool(0);
    }
    RedrawProjectBar();
    RefreshPageBar();
    RebuildPageMenu();
    double matWidth = 0, matHeight = 0;
    document->GetMatSize(&matWidth, &matHeight);
    SetMatView(0, matWidth, matHeight);

    // The material never lies outside the mat.
    int64_t matW = 0, matH = 0, materialW = 0, materialH = 0;
    document->GetMatSizeRaw(&matW, &matH);
    document->GetMaterialSizeRaw(&materialW, &materialH);
    const bool widthCut = materialW > matW;
    if (widthCut)
        materialW = matW;
    if (materialH > matH)
        document->SetMaterialSizeRaw(materialW, matH);
    else if (widthCut)
        document->SetMaterialSizeRaw(materialW, materialH);

    if (CQV_Menu* orientation = FindMenuWithItem(QV_FourCC("mMoH"))) {
        orientation->CheckMenuItem(QV_FourCC("mMoH"), false, document->m_Orientation == 0);
        orientation->CheckMenuItem(QV_FourCC("mMoV"), false, document->m_Orientation == 1);
    }
    document->GetMaterialSizeRaw(&materialW, &materialH);
    SetMatDisplaySize(materialW, materialH, true);
    RefreshLayersPanel(false);
    // The bars go with the view: both to the top left.
    ScrollMatTo(0, 0);

    // Nothing to give back yet: the file just read is the copy. The first change writes
    // the auto-save, every page of it.
    document->m_UndoManager.CleanFolder(false);
    document->m_UndoManager.m_AutoSave.m_bAllPagesDue = true;
    if (!(flags & kOpenAddition)) {
        if (QV_HasMainLoop())
            ProjectsKeepWhenDrawn(this, document);
        else
            Mivo_AutoSaveKeepObjects(&document->m_UndoManager.m_AutoSave, document);
    }
    if (flags & kOpenAutoSaveCopy) {
        // The recovered copy stays on disk until the project was saved somewhere.
        document->m_UndoManager.SetRecovered(true);
        m_RecoveryFiles.emplace_back(document->m_SerialNumber, path);
    }
    // Of a page of many objects the properties panel and the menus (which look at every
    // object) follow when the loop is next idle: done here, the window waited for them
    // and the page's first drawing in one turn.
    CQV_MivoPage* shown = document->GetCurrentPage();
    const bool many = mat && QV_HasMainLoop() && shown && shown->m_pRoot && HoldsManyObjects(shown->m_pRoot);
    if (many) {
        // Each in a turn of its own: queued together, they ran in one.
        CQV_MivoWorkspaceUI* workspace = this;
        QV_RunWhenMainLoopIdle([workspace, document] {
            if (!QV_IsLiveDialog(static_cast<CQV_Dialog*>(workspace)))
                return;
            workspace->ShowWelcome(false);
            QV_RunWhenMainLoopIdle([workspace, document] {
                if (QV_IsLiveDialog(static_cast<CQV_Dialog*>(workspace)) && workspace->GetCurrentData() == document)
                    workspace->UpdatePropertiesPanel();
            });
        });
    } else {
        UpdatePropertiesPanel();
    }
    // The document's icon tells whether the new project has notes.
    m_SideBar.UpdateDocumentIcon(document->m_ProjectInfo.HasNotes());
    if (Mivo_GetAppSettings().m_bAutoScaleMatToFitWindow)
        ZoomToFit();
    if (!many)
        ShowWelcome(false);
    return true;
}

void CQV_MivoWorkspaceUI::ForgetRecoveryFile(uint64_t serialNumber, bool deleteFile)
{
    for (auto it = m_RecoveryFiles.begin(); it != m_RecoveryFiles.end(); ++it) {
        if (it->first != serialNumber)
            continue;
        if (deleteFile)
            it->second.DeleteFile();
        m_RecoveryFiles.erase(it);
        return;
    }
}

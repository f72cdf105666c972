/*
 * Builds and tears down the workspace and gives callers its current document, page and undo
 * manager. Those getters start from the shared document list and return null when a link is
 * missing, so callers test the result first. Deleting the selection records an undo action that is
 * kept only if something changed, then refreshes the mat view. Helper objects held by raw pointer,
 * some of them made on first use, are released in Destroy.
 */
#include "app/ui/CQV_MivoWorkspaceUI.h"

#include <memory>

#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoMatSizeList.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoPen.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/cut/CQV_MivoPreviewOptionsDialog4.h"
#include "app/library/CQV_MivoFileEntryDatabaseManager.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "app/online/CQV_MivoPublishDialog.h"
#include "app/online/CQV_MivoStoreDialog.h"
#include "app/ui/CQV_MediaImporterManager.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/CQV_MivoChooseFileUI.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/ui/cutter/CQV_MivoCutterManagerDialog.h"
#include "app/ui/effects/CQV_MivoEffectDialogs.h"
#include "app/ui/effects/CQV_MivoObjectDialogs.h"
#include "app/ui/effects/CQV_MivoPenColorDialog.h"
#include "app/ui/CQV_MivoWorkspaceView_Impl.h"
#include "toolkit/graphics/CQV_MediaImporter.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

// Many members receive the workspace pointer here while it is still being built, and they are
// constructed in the order the class declares them, not the order of this list.
CQV_MivoWorkspaceUI::CQV_MivoWorkspaceUI()
    : m_DownloadManager(&m_Account, this),
      m_ReaderContext(this),
      m_LibraryManager(this),
      m_FontManager(this),
      m_ProjectManager(this),
      m_PatternManager(this),
      m_CanvasManager(this),
      m_DownloadManagerDialog(this),
      m_PropertiesHost(this),
      m_SideBar(&m_PropertiesHost, &m_PropertiesParent),
      m_SplitBar(&m_PropertiesHost),
      m_Properties(&m_PropertiesHost, &m_SideBar),
      m_Footer(this)
{
    // Code without a workspace pointer reaches the account's login through this.
    Mivo_SetLoginRecord(m_Account.GetLoginRecord());
    // The store password stays in the secret store, where the settings keep it.
    m_OnlineSession.SetPasswordSecret(kMivo_SettingsDomain, "wi_val");
    // The casts give the five different manager types one common pointer type, which the braced
    // list needs. All five then share the same reader context, a member of this workspace.
    for (CQV_MivoMyLibraryManager* manager : {static_cast<CQV_MivoMyLibraryManager*>(&m_LibraryManager),
                                              static_cast<CQV_MivoMyLibraryManager*>(&m_FontManager),
                                              static_cast<CQV_MivoMyLibraryManager*>(&m_ProjectManager),
                                              static_cast<CQV_MivoMyLibraryManager*>(&m_PatternManager),
                                              static_cast<CQV_MivoMyLibraryManager*>(&m_CanvasManager)})
        manager->m_pReaderContext = &m_ReaderContext;
    // Held until the document list is in place, so that a failure there leaves
    // nothing behind.
    auto cutUI = std::make_unique<CQV_MivoCutUI>(this);
    // Every workspace of the process shares the one document list of the application.
    m_pDataList = Mivo_FindDataList(nullptr);
    if (!m_pDataList)
        m_pDataList = Mivo_CreateDataList(nullptr);
    // Nothing after this can fail, so the raw member takes ownership here and Destroy deletes it.
    m_pCutUI = cutUI.release();
}

// Freed pointers are set to null at once, so a repeated call does not free them twice. Parts that
// were never made are null already, and delete ignores null.
void CQV_MivoWorkspaceUI::Destroy()
{
    StopLocalNetwork();
    // The importer registry, like the stroke and mat size lists below, is released through its own
    // function rather than with delete; the member only tells whether there is something to
    // release.
    if (m_pMediaImporters) {
        Mivo_RemoveImporterRegistry(nullptr);
        m_pMediaImporters = nullptr;
    }
    if (m_pStrokeList) {
        Mivo_DeleteStrokeList(nullptr);
        m_pStrokeList = nullptr;
    }
    if (m_pMatSizeList) {
        CQV_MivoMatSizeList::Destroy(nullptr);
        m_pMatSizeList = nullptr;
    }
    ReleaseStartupLists();
    delete m_pWorkspaceViewImpl;
    m_pWorkspaceViewImpl = nullptr;
    delete m_pCutUI;
    m_pCutUI = nullptr;
    // A send that stopped at one of its windows leaves its progress window here.
    delete m_pProgress;
    m_pProgress = nullptr;
    delete m_pPublishHelp;
    m_pPublishHelp = nullptr;
    // Quitting during the cut preview leaves its options window here.
    delete m_pPreviewOptionsDialog;
    m_pPreviewOptionsDialog = nullptr;
    // The window parts made at start-up and the library's root folder are the
    // workspace's too.
    delete m_pQuickbar;
    m_pQuickbar = nullptr;
    delete m_pToolsPanel;
    m_pToolsPanel = nullptr;
    delete m_pStatusBar;
    m_pStatusBar = nullptr;
    delete m_pProjectBar;
    m_pProjectBar = nullptr;
    delete m_pWelcome;
    m_pWelcome = nullptr;
    delete m_pDatabaseRoot;
    m_pDatabaseRoot = nullptr;
    // The process-wide login pointer must not outlive the account it points into.
    if (Mivo_GetLoginRecord() == m_Account.GetLoginRecord())
        Mivo_SetLoginRecord(nullptr);
}

CQV_MivoData* CQV_MivoWorkspaceUI::GetCurrentData() const
{
    return m_pDataList ? m_pDataList->m_pCurrentDocument : nullptr;
}

// The list comes from a global function, not from the current document, so it does not depend on
// one being open.
CQV_MivoFontList* CQV_MivoWorkspaceUI::GetFontList() const
{
    return Mivo_GetCurrentFontList();
}

CQV_MivoPage* CQV_MivoWorkspaceUI::GetCurrentPage() const
{
    CQV_MivoData* document = GetCurrentData();
    return document ? document->GetCurrentPage() : nullptr;
}

// The undo manager is a member of the document, so the pointer is valid only as long as that
// document lives.
CQV_UndoManager_Mivo* CQV_MivoWorkspaceUI::GetCurrentUndoManager() const
{
    CQV_MivoData* document = GetCurrentData();
    return document ? &document->m_UndoManager : nullptr;
}

// Passes no undo action for the added tree and ignores the flags and position. Without a page the
// tree is left untouched.
bool CQV_MivoWorkspaceUI::AddTreeToCurrentPage(CQV_MivoObject* pTree, uint32_t flags, double x, double y)
{
    (void)flags;
    (void)x;
    (void)y;
    CQV_MivoPage* page = GetCurrentPage();
    if (!pTree || !page)
        return false;
    return page->AddObject(pTree, 0, nullptr) != 0;
}

// Tries the pointer already held, then an existing registry, then makes a new one. Image importers
// are registered only with a newly made registry, so repeated calls do not add them again.
bool CQV_MivoWorkspaceUI::RegisterImporters()
{
    if (!m_pMediaImporters)
        m_pMediaImporters = Mivo_GetImporterRegistry(nullptr);
    if (m_pMediaImporters)
        return true;
    m_pMediaImporters = Mivo_CreateImporterRegistry(nullptr);
    Mivo_RegisterImageImporters(m_pMediaImporters);
    return m_pMediaImporters != nullptr;
}

void CQV_MivoWorkspaceUI::UpdateMatView(uint64_t flags)
{
    if (CQV_MivoControlMatUI* mat = GetMatControl())
        mat->UpdateView(flags);
}

bool CQV_MivoWorkspaceUI::DeleteSelection()
{
    CQV_MivoPage* page = GetCurrentPage();
    if (!page)
        return false;
    // The counter is reset first so that the count read below covers this deletion alone.
    Mivo_ResetModifyCount();
    CQV_UndoAction_Mivo* action = NewUndoAction(4010, 0);
    if (action)
        action->Begin(CQV_UndoAction_Mivo::kModeItems);
    page->DeleteSelectedLayers(nullptr, action);
    if (action) {
        // A count of 2 commits the action and adds it to the undo list; a count of 0 deletes it,
        // so the user gets no empty undo step.
        if (Mivo_GetModifyCount(true) > 0) {
            action->Commit();
            action->End(CQV_UndoAction_Mivo::kModeItems);
            AddUndoAction(action, 0);
        } else {
            delete action;
        }
    }
    // Cleared before the notification, so its receivers see a selection without the deleted
    // objects.
    page->ClearSelection();
    OnSelectionEdited(&page->m_Selection, 0);
    UpdateMatView(0);
    return true;
}

void CQV_MivoWorkspaceUI::ShowPointerPosition(double x, double y)
{
    char text[96];
    // For 3.14159 and 2.5 the text is " 3.14, 2.50". Longer output is cut to fit the buffer.
    std::snprintf(text, sizeof(text), " %.2f, %.2f", x, y);
    SetStatusText(text);
}

void CQV_MivoWorkspaceUI::SetMatScrollPosition(long x, long y)
{
    // Stored before the mat is told, and kept even when there is no mat.
    m_MatScrollX = x;
    m_MatScrollY = y;
    if (CQV_MivoControlMatUI* mat = GetMatControl())
        mat->OnScroll();
}


void CQV_MivoWorkspaceUI::ToggleLibraryWindow()
{
    CQV_MivoMyLibraryDialog* library = GetLibraryWindow();
    // A missing window counts as hidden, so the toggle then asks for it to be shown.
    ShowLibraryWindow(!(library && library->IsWindowVisible()));
}

void CQV_MivoWorkspaceUI::ShowLibraryWindow(bool show)
{
    if (CQV_MivoMyLibraryDialog* library = GetLibraryWindow()) {
        if (show) {
            library->ShowWindow(true);
            // Brings it up and makes it key.
            library->BringToFront();
        } else {
            library->HideWindow();
        }
    }
    GetWindowMenu()->CheckMenuItem(QV_FourCC("mWns"), false, show);
}

// Built and loaded on the first call; later calls return the same dialog until Destroy deletes it.
CQV_MivoPublishHelpDialog* CQV_MivoWorkspaceUI::GetPublishHelpDialog()
{
    if (!m_pPublishHelp) {
        m_pPublishHelp = new CQV_MivoPublishHelpDialog(this);
        m_pPublishHelp->LoadDialog(GetAppInstance(), "CQVNS_MivoPublishHelpWindowController", this, 2171);
    }
    return m_pPublishHelp;
}

bool CQV_MivoWorkspaceUI::CollectLibraryFileIds(std::vector<long>& ids, int mask)
{
    // Emptied first, so a failed call leaves no ids from an earlier one. Without databases, mask 0
    // succeeds with an empty list and mask 3 fails.
    ids.clear();
    // Nothing asked cannot fail, with or without databases.
    if (!m_pFileDatabases)
        return mask == 0;
    return Mivo_CollectFileIds(m_pFileDatabases, ids, mask);
}

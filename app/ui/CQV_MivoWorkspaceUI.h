#pragma once
// The object behind the main window: it owns the open documents' list, the
// menus, the anchors and the process-wide registries, and every window part
// reaches the current document, page and undo manager through it. This is the
// platform-neutral layer; the platform layer fills the pure operations.

#include <cstdint>

#include "app/ui/CQV_ControlPositioner.h"
#include "app/ui/CQV_RecentMenu.h"
#include "app/ui/CQV_TraceBitmapSettings.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_Point.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_Dialog.h"
#include "toolkit/ui/CQV_Menu.h"

class CQV_MediaImporterManager;
class CQV_MivoControlMatUI;
class CQV_MivoData;
class CQV_MivoDataList;
class CQV_MivoLibraryWindow;
class CQV_MivoMatSizeList;
class CQV_MivoObject;
class CQV_MivoPage;
class CQV_MivoPageBar;
class CQV_MivoRhinestoneStoneList;
class CQV_MivoSelection;
class CQV_UndoAction_Mivo;
class CQV_UndoManager_Mivo;

// Which floating windows were visible before they were hidden.
struct WORKSPACE_FLOATING_WINDOWS_STATE {
    bool bLibrary = false;
    bool bStore = false;
    bool bDownloads = false;
    bool bDocument = false;
    bool bPositionAndSize = false;
    bool bAppearance = false;
    bool bStyle = false;
    bool bText = false;
    bool bLayers = false;
    bool bHints = false;
};

class CQV_MivoWorkspaceUI : public CQV_Dialog {
public:
    CQV_MivoWorkspaceUI();
    // Every virtual operation of this layer is defined in the header: other folders call
    // the workspace through a pointer and must not need this library for its type data.
    ~CQV_MivoWorkspaceUI() override { ReleaseRegistries(); }

    // The current document, or null.
    CQV_MivoData* GetCurrentData() const;
    // The current document's current page; null without a document.
    CQV_MivoPage* GetCurrentPage() const;
    // The current document's undo manager; null without a document.
    CQV_UndoManager_Mivo* GetCurrentUndoManager() const;
    CQV_MivoDataList* GetDataList() const { return m_pDataList; }

    // Takes an imported tree into the current page; without a tree or a page the tree is
    // not taken (the caller keeps it) and the answer is false.
    virtual bool AddImportedObjects(CQV_MivoObject* pTree, uint32_t flags, double x = 0, double y = 0)
    {
        return AddTreeToCurrentPage(pTree, flags, x, y);
    }
    // The five picture importers, registered once per process.
    virtual bool RegisterImageImporters() { return RegisterImporters(); }

    // Filled by the platform layer.
    virtual void* GetParentWindow() = 0;
    virtual bool ForwardTextCommand(uint64_t command) = 0;
    virtual CQV_MivoControlMatUI* GetMatControl() = 0;
    virtual CQV_MivoPageBar* GetPageBar() = 0;
    virtual CQV_MivoLibraryWindow* GetLibraryWindow() = 0;
    virtual bool BuildMenus() = 0;

    // ---- what the mat and its tools call on the workspace
    // A new undo action of the current document named by a localized text; null
    // without a document.
    CQV_UndoAction_Mivo* CreateUndoAction(unsigned long textId, uint64_t flags);
    // The current document's undo list takes the action (and owns it from then on);
    // without a document the action is deleted.
    void PushUndoAction(CQV_UndoAction_Mivo* action);
    // UpdateView of the mat control with the flags.
    void UpdateMatView(uint64_t flags);
    // Deletes the selected layers of the current page as one undo step (kept only when
    // something changed); false without a page.
    bool DeleteSelection();
    virtual void OnSelectionEdited(CQV_MivoSelection*, int) {}
    virtual void RefreshProperties(int) {}
    virtual void RefreshPositionPanel() {}
    virtual void UpdatePropertiesPanel() {}
    virtual void CloseCutPreview(bool) {}
    // The two fields of the status bar; the platform layer shows them.
    virtual void SetStatusText(const char* text) { m_StatusFields[0] = CQV_String(text ? text : ""); }
    void SetStatusFormat(const char* format, ...);
    // " %.2f, %.2f" into the first field.
    void ShowPointerPosition(double x, double y);
    // The scroll position of the mat's scroll view, in view pixels.
    void GetMatScrollPosition(long* x, long* y) const
    {
        *x = m_MatScrollX;
        *y = m_MatScrollY;
    }
    // Stores the position into the mat, which repaints.
    void SetMatScrollPosition(long x, long y);
    virtual void SetMatScrollRange(long w, long h)
    {
        m_MatScrollRangeW = w;
        m_MatScrollRangeH = h;
    }
    // Clamps to 0 .. the scroll range, then SetMatScrollPosition.
    void ScrollMatTo(long x, long y);

    CQV_String m_StatusFields[2];
    long m_MatScrollX = 0;
    long m_MatScrollY = 0;
    long m_MatScrollRangeW = 0;
    long m_MatScrollRangeH = 0;

    CQV_MenuBar* GetMenuBar() { return &m_MenuBar; }
    CQV_RecentMenu* GetRecentMenu() { return &m_RecentMenu; }

    int64_t m_nPreviewHiddenWindows = 0;
    int m_nPendingAction = 0;
    CQV_Path m_PendingPath;
    int64_t m_nPendingFlags = 0;
    uint64_t m_nSavePromptAnswer = 0;
    WORKSPACE_FLOATING_WINDOWS_STATE m_FloatingWindows;
    bool m_bRefreshPropertiesBeforeCut = false;
    CQV_MivoDataList* m_pDataList = nullptr;
    CQV_MivoMatSizeList* m_pMatSizeList = nullptr;
    CQV_MivoRhinestoneStoneList* m_pStoneList = nullptr;
    CQV_MediaImporterManager* m_pMediaImporters = nullptr;
    CQV_Rect<double> m_PasteRect;
    int64_t m_nPageMenuBaseCount = 0;
    int64_t m_nPageMenuCount = 0;
    int64_t m_nCutterSubmenuBaseCount = 0;
    CQV_ControlPositioner m_Anchors;
    CQV_ControlPositioner m_Anchors2;
    CQV_MenuBar m_MenuBar;
    CQV_Menu m_Menus[34];
    CQV_RecentMenu m_RecentMenu;
    CQV_String m_UndoLabel;
    CQV_String m_RedoLabel;
    CQV_TraceBitmapSettings m_TraceSettings;
    CQV_TraceBitmapSettings m_TraceSettings2;
    void* m_pParentWindow = nullptr;
    CQV_PathList m_InstalledFonts;
    int64_t m_nCutterMenuCount = 0;
    int64_t m_nMatSizeMenuCount = 0;
    double m_fReserved[2] = {0, 0};
    int64_t m_nRecoverableDocuments = 0;

private:
    void ReleaseRegistries();
    bool AddTreeToCurrentPage(CQV_MivoObject* pTree, uint32_t flags, double x, double y);
    bool RegisterImporters();
};

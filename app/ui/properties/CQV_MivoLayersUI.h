#pragma once
// The layers list shared by every host: the rows of the current page (front-most
// first, children of expanded containers indented under them), where a dragged
// selection lands, and the list's commands (folders, duplicates, show, hide, lock,
// unlock, empty folders, layer properties), each one undo step or none.

#include <cstdint>
#include <functional>
#include <vector>

class CQV_MivoObject;
class CQV_MivoPage;
class CQV_MivoPropertiesHost;
class CQV_Menu;

// Where a drop goes: the index of the row it goes above (the row count below the
// last row) and the depth of the insertion line.
struct QV_LAYER_DROP_SLOT {
    int64_t index = 0;
    int64_t depth = 0;
    int64_t low = 0;
    int64_t high = 0;
};

class CQV_MivoControlLayersUI {
public:
    explicit CQV_MivoControlLayersUI(CQV_MivoPropertiesHost* pHost);
    CQV_MivoControlLayersUI(const CQV_MivoControlLayersUI&) = delete;
    CQV_MivoControlLayersUI& operator=(const CQV_MivoControlLayersUI&) = delete;
    virtual ~CQV_MivoControlLayersUI() = default;

    // Reasons a drop was refused.
    enum : int64_t { kDropOk = 0, kDropNoPosition = 1, kDropTargetSelected = 2 };

    virtual void InvalidateRows() { ++m_nRowsDirty; }
    virtual CQV_MivoObject* SelectObject(CQV_MivoObject* pObject);
    virtual void SelectRow(int64_t index);
    virtual void SelectRowOnly(int64_t index);
    // Moves the page's selection to the slot as one undo step; false when refused.
    virtual bool ApplyDrop(int64_t index, int64_t depth);
    virtual int64_t GetRowCount();
    int64_t GetContentHeight() const { return static_cast<int64_t>(m_Rows.size()) * m_nRowHeight; }
    virtual CQV_MivoObject* GetRowObject(int64_t index);
    virtual int64_t CountRowsFrom(int64_t y, bool rebuild);
    virtual void ClearOverlay() { m_nOverlay = 0; }
    virtual void SetOverlay(int value) { m_nOverlay = value; }
    // Keys typed in the list act as on the mat.
    virtual bool OnKeyChar(unsigned short ch);
    // Other keys (the tools' keys) go to the mat's key handler.
    virtual bool OnKeyEvent(unsigned short ch, uint64_t flags);
    virtual void BuildRows(CQV_MivoPage* pPage);
    virtual void AddRow(CQV_MivoObject* pObject);
    // The slot under a pointer at (x, y) in the visible part of the list, the first
    // visible row being firstRow.
    QV_LAYER_DROP_SLOT FindDropSlot(int64_t x, int64_t y, int64_t firstRow);
    // The current page's rows without rebuilding.
    const std::vector<CQV_MivoObject*>& GetRows() const { return m_Rows; }
    int64_t GetRefusal() const { return m_nRefusal; }
    int GetOverlay() const { return m_nOverlay; }
    int64_t GetRowHeight() const { return m_nRowHeight; }
    CQV_MivoPropertiesHost* GetHost() const { return m_pHost; }
    CQV_MivoPage* GetCurrentPage() const;

protected:
    void RebuildIfDirty();
    // The container and the child under which a drop at the slot puts the
    // selection (anchor null: at the bottom); false when refused.
    bool FindDropTarget(int64_t index, int64_t depth, CQV_MivoObject** ppTarget, CQV_MivoObject** ppAnchor);

    int64_t m_nRefusal = kDropOk;
    int64_t m_nIndent = 16;
    int64_t m_nFirstColumn = 56;
    int64_t m_nRowHeight = 32;
    int64_t m_nTop = 0;
    int64_t m_nRowCounter = 0;
    CQV_MivoPropertiesHost* m_pHost;
    std::vector<CQV_MivoObject*> m_Rows;
    int64_t m_nContentHeight = 0;
    int m_nOverlay = 0;
    int64_t m_nRowsDirty = 1;
};

// What enables or disables a menu item by its code.
class CQV_MivoLayerMenuTarget {
public:
    virtual ~CQV_MivoLayerMenuTarget() = default;
    virtual void EnableItem(uint64_t code, bool enable) = 0;
};

class CQV_MivoLayersUI {
public:
    explicit CQV_MivoLayersUI(CQV_MivoPropertiesHost* pHost) : m_pLayersHost(pHost) {}
    CQV_MivoLayersUI(const CQV_MivoLayersUI&) = delete;
    CQV_MivoLayersUI& operator=(const CQV_MivoLayersUI&) = delete;
    virtual ~CQV_MivoLayersUI() = default;

    virtual CQV_MivoControlLayersUI* GetLayersControl() = 0;
    // 'bLfl', 'bLtr' and 'bLnw'; 0 for any other code.
    virtual int OnLayersCommand(uint64_t code);
    virtual bool ForwardCommand(uint64_t code);
    virtual void ShowLayerProperties(CQV_MivoObject* pObject);
    virtual void RefreshList() {}
    virtual void UpdateScrollSize() {}
    virtual void DeleteSelection();
    virtual void NewLayer() {}
    virtual void NewLayerFolder();
    virtual void DuplicateSelection();
    virtual void ShowAllLayers(bool show);
    virtual void ToggleAllVisible();
    virtual void LockAllLayers(bool lock);
    virtual void ToggleAllLocked();
    virtual void DeleteEmptyFolders();
    virtual void UpdateLayerMenu(CQV_MivoLayerMenuTarget* pMenu);

protected:
    CQV_MivoPage* LayersPage() const;
    // Changes the page's flags, tells the workspace, redraws the mat and the list.
    // One undo step titled title when the change altered a shown or locked flag.
    void RunFlagCommand(unsigned long title, const std::function<void(CQV_MivoPage&)>& change);

    CQV_MivoPropertiesHost* m_pLayersHost;
};

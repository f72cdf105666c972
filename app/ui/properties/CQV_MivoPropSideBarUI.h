#pragma once
// The property side bar: the docking model of section entries, the groups they
// stack in and the lists of groups (list 0 the docked bar, lists 1 to 7 the
// sections' own windows); the narrow strip of icons, the parent view with each
// group's header and current section, and the bar between the mat and the panel.

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/bridges/CQV_MivoPropSideBarViews.h"
#include "toolkit/core/CQV_Point.h"
#include "toolkit/ui/CQV_Control.h"
#include "toolkit/ui/CQV_ControlSplitBar.h"
#include "toolkit/ui/CQV_ControlToolTip.h"

class CQV_MivoPropertiesHost;
class CQV_MivoPropertiesSectionUI4;
class CQV_MivoPropSideBarUI;
class CQV_MivoPropSideBarUI_EntryGroup;
class CQV_MivoPropSideBarUI_EntryGroupList;
class CQV_MivoPropertiesParentView;

// Entry codes: 0 a group's header, 1 its grip, 2 to 8 the sections.
enum : int32_t {
    kMivoPropEntryHeader = 0,
    kMivoPropEntryGrip = 1,
    kMivoPropEntryDocument = 2,
    kMivoPropEntryPosSize = 3,
    kMivoPropEntryAppearance = 4,
    kMivoPropEntryStyle = 5,
    kMivoPropEntryText = 6,
    kMivoPropEntryLayers = 7,
    kMivoPropEntryHints = 8,
};

// Flags of EntryGroup::Select.
enum : int {
    kMivoPropSelectClick = 1,
    kMivoPropSelectWindow = 2,
    kMivoPropSelectAuto = 4,
    kMivoPropSelectQuiet = 8,
};

// A cairo picture loaded from the application's resources; empty when missing.
class CQV_MivoPropPicture {
public:
    CQV_MivoPropPicture() = default;
    CQV_MivoPropPicture(const CQV_MivoPropPicture&) = delete;
    CQV_MivoPropPicture& operator=(const CQV_MivoPropPicture&) = delete;
    ~CQV_MivoPropPicture();
    bool Load(const char* pName);
    // Scales the picture to the width, keeping its height.
    void ResizeWidth(int64_t width);
    void Draw(cairo_t* pContext, double x, double y) const;
    bool IsEmpty() const { return m_pSurface == nullptr; }

private:
    cairo_surface_t* m_pSurface = nullptr;
};

class CQV_MivoPropSideBarUI_Entry {
public:
    explicit CQV_MivoPropSideBarUI_Entry(int32_t code = 0);
    CQV_MivoPropSideBarUI_Entry(const CQV_MivoPropSideBarUI_Entry&) = delete;
    CQV_MivoPropSideBarUI_Entry& operator=(const CQV_MivoPropSideBarUI_Entry&) = delete;
    virtual ~CQV_MivoPropSideBarUI_Entry();
    virtual void SetSelected(bool selected) { m_bSelected = selected; }

    void SetSection(CQV_MivoPropertiesSectionUI4* pSection);
    // 0 docked, 1 floating; the strip and the docked parent view follow.
    void SetState(int32_t state);
    void ShowInGroup(CQV_MivoPropSideBarUI_EntryGroup* pGroup);
    void HideFromGroup(CQV_MivoPropSideBarUI_EntryGroup* pGroup);
    void SetContentRect(const QV_RECT& rect);
    void Draw(cairo_t* pContext, int64_t x, int64_t y);

    int64_t GetIconHeight() const { return m_Code == kMivoPropEntryGrip ? 7 : 32; }
    // Picture i, made empty when missing.
    CQV_MivoPropPicture* GetIcon(int64_t index);
    void SetIconIndex(int64_t index);
    int64_t GetIconIndex() const { return m_IconIndex; }
    bool IsFloating() const { return m_State == 1; }
    bool IsSelected() const { return m_bSelected; }
    int32_t GetCode() const { return m_Code; }
    int32_t GetState() const { return m_State; }
    // The title text id of the parent view's header (0: none).
    unsigned long GetTitleId() const;

    CQV_MivoPropSideBarUI_EntryGroup* m_pGroup = nullptr;
    CQV_MivoPropSideBarUI_EntryGroup* m_pFloatingGroup = nullptr;
    int32_t m_Code = 0;
    int32_t m_State = 0;
    std::vector<std::unique_ptr<CQV_MivoPropPicture>> m_Icons;
    int64_t m_IconIndex = 0;
    bool m_bSelected = false;
    CQV_MivoPropertiesSectionUI4* m_pSection = nullptr;
    QV_NATIVE_VIEW m_pScrollView = nullptr; // owned by the widget tree once placed
    CQV_MivoPropSideBarUI* m_pSideBar = nullptr;
};

// The grip of a group: the strip handles its drags.
class CQV_MivoControlPropertiesGroupSplitBar : public CQV_ControlSplitBar {
public:
    explicit CQV_MivoControlPropertiesGroupSplitBar(CQV_MivoPropSideBarUI_EntryGroup* pGroup) : m_pGroup(pGroup) {}
    bool BeginDrag(CQV_Control*, int64_t) override { return true; }
    void Drag(CQV_Control*, int64_t, int64_t) override {}

    CQV_MivoPropSideBarUI_EntryGroup* m_pGroup;
};

class CQV_MivoPropSideBarUI_EntryGroup {
public:
    explicit CQV_MivoPropSideBarUI_EntryGroup(CQV_MivoPropSideBarUI_EntryGroupList* pList);
    CQV_MivoPropSideBarUI_EntryGroup(const CQV_MivoPropSideBarUI_EntryGroup&) = delete;
    CQV_MivoPropSideBarUI_EntryGroup& operator=(const CQV_MivoPropSideBarUI_EntryGroup&) = delete;
    ~CQV_MivoPropSideBarUI_EntryGroup();

    void AddEntry(CQV_MivoPropSideBarUI_Entry* pEntry, bool layout);
    void RemoveEntry(CQV_MivoPropSideBarUI_Entry* pEntry, bool layout);
    void Select(CQV_MivoPropSideBarUI_Entry* pEntry, int flags);
    void Layout();
    void CreateContainer();
    int64_t GetPreferredHeight() const;
    CQV_MivoPropSideBarUI_Entry* HitTest(int64_t y);
    void SetHeight(int64_t height, bool layout);
    void SetTop(int64_t top, bool layout);
    CQV_MivoPropSideBarUI_Entry* FirstDockedEntry() const;
    void OnParentResized(const QV_RECT& rect);
    void Draw(cairo_t* pContext);
    int64_t GetBottom() const { return m_Top + m_Height; }
    bool IsFloatingList() const;
    CQV_MivoPropSideBarUI_Entry* GetFirstEntry() const { return m_Entries.empty() ? nullptr : m_Entries.front(); }

    int64_t m_Top = 0;
    int64_t m_Height = 0;
    int64_t m_MinHeight = 29;
    int64_t m_GripHeight = 7;
    int64_t m_HeaderHeight = 22;
    std::vector<CQV_MivoPropSideBarUI_Entry*> m_Entries;
    int64_t m_Spacing = 10;
    CQV_MivoPropSideBarUI_Entry* m_pCurrent = nullptr;
    CQV_MivoPropSideBarUI_Entry m_HeaderEntry{kMivoPropEntryHeader};
    CQV_MivoPropSideBarUI_Entry m_GripEntry{kMivoPropEntryGrip};
    CQV_MivoPropSideBarUI_EntryGroupList* m_pList;
    QV_NATIVE_VIEW m_pContainer = nullptr;
    CQV_MivoControlPropertiesGroupSplitBar m_SplitBar{this};
};

class CQV_MivoPropSideBarUI_EntryGroupList {
public:
    explicit CQV_MivoPropSideBarUI_EntryGroupList(CQV_MivoPropSideBarUI* pSideBar) : m_pSideBar(pSideBar) {}
    CQV_MivoPropSideBarUI_EntryGroupList(const CQV_MivoPropSideBarUI_EntryGroupList&) = delete;
    CQV_MivoPropSideBarUI_EntryGroupList& operator=(const CQV_MivoPropSideBarUI_EntryGroupList&) = delete;

    CQV_MivoPropSideBarUI_EntryGroup* InsertGroup(int64_t index);
    void RemoveGroup(CQV_MivoPropSideBarUI_EntryGroup* pGroup);
    void ReflowTops(bool layout);
    void SetGroupHeight(CQV_MivoPropSideBarUI_EntryGroup* pGroup, int64_t height);
    void SetGroupHeightFromBelow(CQV_MivoPropSideBarUI_EntryGroup* pGroup, int64_t height);
    void FitToHeight();
    void SplitAt(CQV_MivoPropSideBarUI_Entry* pEntry);
    void MergeNext(CQV_MivoPropSideBarUI_Entry* pGrip);
    void MergeAll();
    void TakeHeight(int64_t amount);
    CQV_MivoPropSideBarUI_Entry* FindEntry(int32_t code) const;
    CQV_MivoPropSideBarUI_Entry* HitTestEntry(int64_t y);
    CQV_MivoPropSideBarUI_EntryGroup* HitTestHeader(int64_t y) const;
    void OnParentResized(const QV_RECT& rect);
    void Draw(cairo_t* pContext);

    int64_t IndexOf(const CQV_MivoPropSideBarUI_EntryGroup* pGroup) const;
    CQV_MivoPropSideBarUI_EntryGroup* Next(const CQV_MivoPropSideBarUI_EntryGroup* pGroup) const;
    CQV_MivoPropSideBarUI_EntryGroup* GetLastGroup() const { return m_Groups.empty() ? nullptr : m_Groups.back().get(); }
    int64_t GetGroupCount() const { return int64_t(m_Groups.size()); }
    CQV_MivoPropSideBarUI_EntryGroup* GetGroup(int64_t i) const
    {
        return i >= 0 && i < GetGroupCount() ? m_Groups[size_t(i)].get() : nullptr;
    }
    // The height of the place the groups fill: the strip's, or the window's parent view's.
    int64_t GetAreaHeight() const;

    std::vector<std::unique_ptr<CQV_MivoPropSideBarUI_EntryGroup>> m_Groups;
    CQV_MivoPropertiesParentView* m_pParentView = nullptr;
    bool m_bFloating = false;
    CQV_MivoPropSideBarUI* m_pSideBar;
};

// The header bands and current sections of one group list.
class CQV_MivoPropertiesParentView : public CQV_Control, public CQV_MivoPropViewClient {
public:
    CQV_MivoPropertiesParentView() = default;
    ~CQV_MivoPropertiesParentView() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t id, int64_t, int64_t) override;
    void MoveWindow(const QV_RECT& rect) override;
    void Redraw() override;
    QV_NATIVE_VIEW AddGroupContainerView(const QV_RECT& rect);
    void SetList(CQV_MivoPropSideBarUI_EntryGroupList* pList) { m_pList = pList; }
    CQV_MivoPropSideBarUI_EntryGroupList* GetList() const { return m_pList; }
    // Width and height of the client area (kept when there is no view).
    int64_t GetClientWidth() const { return m_Width; }
    int64_t GetClientHeight() const { return m_Height; }

    // Header clicks: the icon area of a header, or a double click anywhere on it.
    void OnHeaderClick(int64_t x, int64_t y, bool doubleClick);

    void DrawView(cairo_t* pContext, int64_t width, int64_t height) override;
    void OnViewMouseDown(int64_t x, int64_t y, uint64_t flags, int clicks) override;
    void OnViewMouseMoved(int64_t, int64_t) override { Redraw(); }
    void OnViewSizeChanged(int64_t width, int64_t height) override;

    // For a test and for the main window's frame bookkeeping.
    CQV_Rect<long> GetFrame() const { return m_Frame; }
    void SetFrame(const CQV_Rect<long>& frame) { m_Frame = frame; }

    int32_t m_Value = 0;
    CQV_MivoPropSideBarUI_EntryGroupList* m_pList = nullptr;
    CQV_MivoPropertiesHost* m_pHost = nullptr;
    CQV_MivoPropPicture m_IconBorder, m_IconDock, m_IconUndock;
    int64_t m_Width = 220;
    int64_t m_Height = 600;
    CQV_Rect<long> m_Frame;
};

// The strip of icons beside the parent view.
class CQV_MivoPropSideBarUI : public CQV_Control, public CQV_MivoPropViewClient {
public:
    explicit CQV_MivoPropSideBarUI(CQV_MivoPropertiesHost* pHost, CQV_MivoPropertiesParentView* pParentView);
    ~CQV_MivoPropSideBarUI() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t id, int64_t, int64_t) override;
    void Enable(bool enable) override;

    void OnMouseDown(int64_t x, int64_t y, uint64_t flags);
    virtual void OnMouseDrag(int64_t x, int64_t y, uint64_t flags);
    virtual void OnMouseUp(int64_t x, int64_t y, uint64_t flags);
    virtual void OnDoubleClick(int64_t x, int64_t y, uint64_t flags);
    virtual void SelectSectionByCode(int32_t code);

    // The codes of the first entries and the heights of list 0's groups.
    void SaveLayout(std::vector<int64_t>* pCodes, std::vector<int64_t>* pHeights) const;
    void RestoreLayout(const std::vector<int64_t>& codes, const std::vector<int64_t>& heights);
    void ShowDocumentSection(bool show);
    void ShowTextSection(bool show);
    void UpdateDocumentIcon(bool hasNotes);
    void ResetLayout();
    void ResetLayoutLayersApart();
    // Both resets: one group (Layers apart when asked), the first at its preferred height.
    void ResetGroups(bool layersApart);
    void OnSizeChanged(int64_t width, int64_t height);
    void Repaint();

    void DrawView(cairo_t* pContext, int64_t width, int64_t height) override;
    void OnViewMouseDown(int64_t x, int64_t y, uint64_t flags, int clicks) override;
    void OnViewMouseDrag(int64_t x, int64_t y, uint64_t flags) override { OnMouseDrag(x, y, flags); }
    void OnViewMouseUp(int64_t x, int64_t y, uint64_t flags) override { OnMouseUp(x, y, flags); }
    void OnViewSizeChanged(int64_t width, int64_t height) override { OnSizeChanged(width, height); }

    CQV_MivoPropSideBarUI_Entry* GetEntry(int32_t code);
    CQV_MivoPropSideBarUI_EntryGroupList* GetList(int64_t index)
    {
        return index >= 0 && index < 8 ? m_Lists[size_t(index)].get() : nullptr;
    }
    CQV_MivoPropertiesParentView* GetParentView() const { return m_pParentView; }
    void RedrawParent();
    int64_t GetClientWidth() const { return m_Width; }
    int64_t GetClientHeight() const { return m_Height; }
    bool IsDraggingGrip() const { return m_bDragging; }
    int64_t GetRepaintCount() const { return m_nRepaints; }
    const CQV_MivoPropPicture& GetSelectedBackground() const { return m_SelectedBackground; }

    // The main window's frame bookkeeping.
    CQV_Rect<long> GetFrame() const { return m_Frame; }
    void SetFrame(const CQV_Rect<long>& frame) { m_Frame = frame; }
    // Brings the text section forward, or else the object's.
    void SwitchToTextSection(bool text) { ShowTextSection(text); }

    CQV_MivoPropPicture m_SelectedBackground, m_Splitter;
    int64_t m_DragStartY = 0;
    int64_t m_DragStartHeight = 0;
    // Codes 2 to 8 in order.
    CQV_MivoPropSideBarUI_Entry m_Entries[7];
    std::unique_ptr<CQV_MivoPropSideBarUI_EntryGroupList> m_Lists[8];
    CQV_MivoPropertiesHost* m_pHost;
    CQV_MivoPropertiesParentView* m_pParentView;
    bool m_bCreated = false;
    bool m_bFlag2 = false;
    bool m_bDragging = false;
    CQV_Point<long> m_DragPoint;
    CQV_MivoPropSideBarUI_Entry* m_pDraggedGrip = nullptr;
    CQV_ControlToolTip m_ToolTips;
    int64_t m_Width = 32;
    int64_t m_Height = 600;
    int64_t m_nRepaints = 0;
    CQV_Rect<long> m_Frame;
};

// The bar between the mat and the properties area.
class CQV_MivoControlPropertiesSplitBar : public CQV_ControlSplitBar, public CQV_MivoPropViewClient {
public:
    explicit CQV_MivoControlPropertiesSplitBar(CQV_MivoPropertiesHost* pHost = nullptr) : m_pHost(pHost) {}
    ~CQV_MivoControlPropertiesSplitBar() override;
    bool Attach(QV_NATIVE_VIEW view) override;
    bool BeginDrag(CQV_Control* pTarget, int64_t value) override;
    // x is the pointer's x in the window.
    void Drag(CQV_Control* pControl, int64_t x, int64_t y) override;

    void DrawView(cairo_t* pContext, int64_t width, int64_t height) override;
    void OnViewMouseDown(int64_t x, int64_t y, uint64_t flags, int clicks) override;
    void OnViewMouseDrag(int64_t x, int64_t y, uint64_t) override { Drag(this, x, y); }
    void OnViewMouseUp(int64_t, int64_t, uint64_t) override { EndDrag(); }

    // The bar's x in the window, and the bounds the drag keeps it in.
    void SetBarX(int64_t x) { m_BarX = x; }
    int64_t GetBarX() const { return m_BarX; }
    void SetDragLimits(int64_t minimum, int64_t maximum) { SetLimits(minimum, maximum); }
    CQV_Rect<long> GetFrame() const { return m_Frame; }
    void SetFrame(const CQV_Rect<long>& frame) { m_Frame = frame; }

    CQV_MivoPropertiesHost* m_pHost;
    int64_t m_BarX = 0;
    int64_t m_GrabOffset = 0;
    CQV_Rect<long> m_Frame;
};

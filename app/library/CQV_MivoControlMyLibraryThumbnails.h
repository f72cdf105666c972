#pragma once
// The thumbnail grid of a library page: the chosen folder's entries as square cells of
// pictures drawn once at 100 pixels and scaled to the cell size, with a larger pop-up
// of the cell under the mouse, selection by click, Shift, Ctrl (the command key) and
// rubber band, activation by click, drags of the selection and the context menu.
// Pictures are drawn on worker threads; the grid shows each cell's holder frame at once
// and fills in the picture when it comes.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/library/CQV_MivoControlMyLibraryThumbView.h"
#include "app/library/CQV_MivoThumbPicturePool.h"
#include "toolkit/core/CQV_Point.h"
#include "toolkit/graphics/CQV_Icon.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQV_Control.h"

class CQV_MivoFileEntrySelection;
class CQV_MivoObject;

// Modifier bits of the grid's mouse entries, as the views pass them.
enum : uint64_t { QV_THUMB_MOD_SHIFT = uint64_t(1) << 17, QV_THUMB_MOD_COMMAND = uint64_t(1) << 20 };

// What the grid asks of its native view.
class CQV_MivoThumbGridHost {
public:
    virtual ~CQV_MivoThumbGridHost() = default;
    virtual void InvalidateView() = 0;
    // The visible area of the grid, in pixels.
    virtual void GetVisibleSize(long* pWidth, long* pHeight) = 0;
    virtual void StartHoverTimer() = 0;
    virtual void KillHoverTimer() = 0;
    virtual bool IsMouseOverView() = 0;
    // The bundle panel's slide: OnBundleAnimate about 60 times a second while it runs.
    virtual void StartAnimationTimer() {}
    virtual void KillAnimationTimer() {}
    // Runs a drag of the registered ids with the picture (the host copies it) placed at
    // the frame; returns when the drag has ended.
    virtual void RunDrag(const std::vector<uint64_t>& ids, cairo_surface_t* pImage, const CQV_Rect<double>& frame) = 0;
};

// The record of a library drag: kind 1 carries the selection. In this program it never
// crosses the drag data; the ids of the dragged entries do (see the mat's registry).
struct CQV_MivoDragDropData {
    long nKind = 1;
    CQV_MivoFileEntrySelection* pPayload = nullptr;
    cairo_surface_t* pImage = nullptr;
    double left = 0, top = 0, right = 0, bottom = 0;
};

// Registry of the entries a drag carries, by id, for the receiver in this process; the
// workspace's folder installs it (the mat looks the ids up there).
struct QV_DRAGGED_ENTRY_REGISTRY {
    uint64_t (*pRegister)(CQV_MivoFileEntry* entry) = nullptr;
    void (*pRelease)(uint64_t id) = nullptr;
};
void Mivo_SetDraggedEntryRegistry(const QV_DRAGGED_ENTRY_REGISTRY& registry);
const QV_DRAGGED_ENTRY_REGISTRY& Mivo_GetDraggedEntryRegistry();

// The drawing and layout state of the grid.
class CQV_MivoControlMyLibraryThumbnailsUI : public CQV_MivoControlMyLibraryThumbView {
public:
    using CQV_MivoControlMyLibraryThumbView::CQV_MivoControlMyLibraryThumbView;

    long GetColumns() const { return m_nColumns; }
    long GetRows() const { return m_nRows; }
    long GetGridWidth() const { return m_nGridWidth; }
    long GetGridHeight() const { return m_nGridHeight; }
    long GetContentViewWidth() const { return m_nContentWidth; }
    long GetContentViewHeight() const { return m_nContentViewHeight; }
    long GetContentHeight() const { return m_nContentHeight; }
    double GetScale() const { return m_dZoom; }
    long GetStripFirst() const { return m_nStripFirst; }
    long GetStripCount() const { return m_nStripCount; }
    long GetStripLast() const { return m_nStripLast; }
    long GetStripColumns() const { return m_nStripColumns; }
    long GetStripRows() const { return m_nStripRows; }
    int GetMouseState() const { return m_nMouseState; }
    long GetPressIndex() const { return m_nPressIndex; }
    CQV_MivoFileEntry* GetHoverEntry() const { return m_pHoverEntry; }
    long GetHoverTicks() const { return m_nHoverTicks; }
    const CQV_Rect<long>& GetHitCell() const { return m_HitCell; }
    CQV_MivoGfxContext& GetScreen() { return m_Screen; }
    CQV_MivoGfxContext& GetBack() { return m_Back; }
    CQV_MivoGfxContext& GetStrip() { return m_Strip; }
    const CQV_Point<long>& GetPressPoint() const { return m_ptPress; }
    const CQV_Point<long>& GetHoverPoint() const { return m_ptHover; }

protected:
    CQV_MivoGfxContext m_Screen;
    CQV_MivoGfxContext m_Strip;
    CQV_MivoGfxContext m_BundleStrip;
    CQV_MivoGfxContext m_Back;
    CQV_MivoGfxContext m_Cell;
    long m_nContentWidth = 600;
    long m_nContentViewHeight = 600;
    long m_nVisibleWidth = 600;
    long m_nVisibleHeight = 600;
    CQV_Icon m_FrameIcon{6};
    CQV_Icon m_BundleIcon{6};
    CQV_MivoFileEntry* m_pHoverEntry = nullptr;
    CQV_Point<long> m_ptHover;
    long m_nColumns = 0;
    long m_nRows = 0;
    double m_dZoom = 1.0;
    long m_nGridWidth = 0;
    long m_nGridHeight = 0;
    CQV_Rect<long> m_HitCell;
    long m_nBundlePanelHeight = 0;
    int m_nMouseState = 0;
    CQV_Point<long> m_ptPress;
    long m_nScrollTarget = 0;
    bool m_bPopupKept = false;
    long m_nHoverTicks = 0;
    long m_nStripFirst = 0, m_nStripCount = 0, m_nStripLast = 0;
    long m_nStripColumns = 0, m_nStripRows = 0;
    bool m_bHitBundlePart = false;
    bool m_bBundleToggle = false;
    bool m_bDoubleClicked = false;
    long m_nDoubleClicks = 0;
    long m_nPressIndex = -1;
    long m_nContentHeight = 0;
    long m_nHoverPart = -1;
    bool m_bBundles = false;
    bool m_bHoverOnPart = false;
};

class CQV_MivoControlMyLibraryThumbnails : public CQV_MivoControlMyLibraryThumbnailsUI, public CQV_Control {
public:
    // Slack of m_Screen past the last column and row: room for the pop-up.
    static constexpr long kSlack = 80;

    explicit CQV_MivoControlMyLibraryThumbnails(CQV_MivoMyLibraryViewUI* pOwner);
    ~CQV_MivoControlMyLibraryThumbnails() override;

    bool Init() override;
    QV_NATIVE_VIEW GetMenuView() override { return GetNativeView(); }
    bool SetFolder(CQV_MivoFileEntry* pFolder) override;
    // The folder shown got more entries: laid out again where it is scrolled to.
    void FolderGrew();
    // Entries shown changed in place: the visible pictures are asked for again (a file
    // changed since is drawn anew); the selection and the scroll stay.
    void PicturesChanged();
    void Refresh() override;
    // Binds the grid to its native view (made from a layout or by CreateView).
    bool Attach(QV_NATIVE_VIEW view) override;
    // Makes the grid's native view inside the parent view at the rectangle.
    virtual bool CreateView(QV_NATIVE_VIEW parent, const QV_RECT& rect);
    virtual CQV_Rect<long> GetVisibleRect();
    virtual void Paint(cairo_t* pContext);
    virtual void SetScale(double scale);
    // Bit 0 lays out again (bit 2 resetting the scroll), bit 1 draws the selection.
    virtual void Redraw(int flags);
    using CQV_Control::Redraw;
    virtual void SetScrollTarget(long value) { m_nScrollTarget = value; }
    // The scroll offset of the content, never below 0.
    virtual long GetScrollPos();
    // A scroll view moves the content: the offset is kept within the content.
    virtual void ScrollTo(long y);
    virtual void Invalidate();
    virtual bool InitCellContext();
    virtual void Layout(bool resetScroll, bool force);
    virtual void LayoutBundle(bool resetScroll, bool force);
    virtual void RenderStrip(bool force);
    virtual void RenderBundleStrip() {}
    virtual void RenderFontStrip(bool) {}
    virtual void DrawSelection(CQV_MivoGfxContext& context);
    virtual CQV_Rect<long> DrawDragImage(CQV_MivoGfxContext& context);
    virtual bool OnLButtonDown(long x, long y, uint64_t modifiers);
    virtual bool OnLButtonDownSelect(long x, long y);
    virtual bool OnLButtonDblClk(long x, long y, uint64_t modifiers);
    virtual bool OnLButtonUp(long x, long y, uint64_t modifiers);
    virtual bool OnLButtonUpSelect(long x, long y);
    virtual bool OnRButtonDown(long x, long y, uint64_t modifiers, void* pEvent);
    virtual bool OnMouseMove(long x, long y, uint64_t modifiers);
    virtual void OnBundleToggle() {}
    virtual void OnBundleAnimate() {}
    virtual void GetContentSize(long* pWidth, long* pHeight);
    using CQV_Control::GetContentSize;
    virtual void BeginTracking(int state);
    virtual void EndTracking() { m_nMouseState = 0; }
    virtual void TrackRubberBand(const CQV_Point<long>& point);
    // One tick of the one-second hover timer.
    virtual void OnHoverTimer();
    // The picture job of an entry for the workers; null draws it here.
    virtual QV_THUMB_PICTURE_MAKER MakePictureJob(CQV_MivoFileEntry* pEntry);

    // The hit test; x and y in view coordinates (y without the scroll offset). Flags
    // bit 0: anywhere in the cell counts; bit 1: the point is clamped into the grid.
    long FindEntry(long x, long y, long* pCellX, long* pCellY, unsigned flags);
    void DrawHover(long index, long x, long y, unsigned flags);
    // The cell size in pixels.
    double GetCell() const { return 100.0 * m_dZoom; }
    void SetHost(CQV_MivoThumbGridHost* pHost) { m_pHost = pHost; }
    CQV_MivoThumbGridHost* GetHost() const { return m_pHost; }
    // Pictures queued or being drawn for the strip.
    long GetPendingPictures() const { return m_Pool.GetPending(); }
    // Called when a plain press and release on an entry open it.
    virtual void OpenEntry(CQV_MivoFileEntry* pEntry);
    // The entry under the mouse, for the pane's info line (null empties it).
    virtual void ShowEntryInfo(CQV_MivoFileEntry* pEntry);
    // A newly hovered design of the open bundle panel, for the pane's preview; the grid
    // deletes the object afterwards. Made only while m_OnShowPartObject is set: the
    // pop-up itself needs no object.
    virtual void ShowPartObject(CQV_MivoObject* pObject);
    // The panel's hit test (mode 1); none in the base.
    virtual long FindBundlePart(long x, long y, long* pCellX, long* pCellY);

    // What the pane hooks in: opening an entry (without it the page places the entry
    // on the mat), the info line and the preview of a bundle's design.
    std::function<void(CQV_MivoFileEntry*)> m_OnOpenEntry;
    std::function<void(CQV_MivoFileEntry*)> m_OnShowEntryInfo;
    std::function<void(CQV_MivoObject*)> m_OnShowPartObject;
    // The scroll range (0 to range) or the position changed: a scroll bar follows.
    std::function<void(long range, long position)> m_OnScrollChanged;
    long GetDoubleClicks() const { return m_nDoubleClicks; }
    bool GetBundleToggle() const { return m_bBundleToggle; }
    void ClearBundleToggle() { m_bBundleToggle = false; }
    uint64_t GetLastModifiers() const { return m_nModifiers; }
    // The selection the grid works on: the page's, or the grid's own without a page.
    CQV_MivoFileEntrySelection* GetSelection() { return Selection(); }

protected:
    // Drops the selection, hover, press, menu and open bundle: their entries may move or go.
    virtual void ForgetPointedEntries();
    CQV_MivoFileEntrySelection* Selection();
    // The cells the folder fills: its files (a grid of another kind counts its own).
    virtual long EntryCount();
    // The visible rows into the strip: a font's glyphs, or the folder's entries.
    void RenderVisibleStrip(bool force);
    void VisibleSize(long* pWidth, long* pHeight);
    long VisibleRows(double cell, long height) const;
    // Composes m_Back from the strip (the visible rows scaled to the cell).
    void ComposeBack();
    void PaintBackToScreen();
    // Draws the slot of the strip: frame, picture when there is one, bundle frame.
    void PaintSlot(long slot, cairo_surface_t* pPicture);
    void PictureArrived(long index, uint64_t job, const QV_THUMB_PICTURE_KEY& key, cairo_surface_t* pPicture);
    // Draws the live pop-up again after the screen was painted afresh.
    void RedrawHover();
    void StartDrag();
    static void DeletePartObject(CQV_MivoObject* pObject);

    CQV_MivoThumbGridHost* m_pHost = nullptr;
    uint64_t m_nModifiers = 0;
    CQV_Point<long> m_ptMouse;
    struct Slot {
        QV_THUMB_PICTURE_KEY key;
        uint64_t job = 0;
        bool bundle = false;
    };
    std::vector<Slot> m_Slots;
    uint64_t m_nNextJob = 0;
    long m_nScrollPos = 0;
    bool m_bCellArgb = false;
    bool m_bHoverPart = false;
    std::unique_ptr<CQV_MivoFileEntrySelection> m_pOwnSelection;
    long m_nHoverIndex = -1;
    unsigned m_nHoverFlags = 0;
    CQV_MivoGfxContext m_FrameSlot;
    CQV_MivoGfxContext m_BundleSlot;
    CQV_MivoThumbPictureCache m_Cache;
    CQV_MivoThumbPicturePool m_Pool;
};

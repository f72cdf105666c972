#pragma once
// The mat templates of a folder as a grid of 100-pixel thumbnails (scaled by the size
// slider) or as a list with columns, and the large preview of the chosen template.

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/library/CQV_MivoControlMyLibraryThumbView.h"
#include "app/library/CQV_MivoThumbPicturePool.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/graphics/CQV_Icon.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQV_Control.h"
#include "toolkit/ui/CQV_ControlListView.h"
#include "toolkit/ui/QV_PaintedControl.h"

class CQV_Image;
class CQV_MivoFileEntry;
class CQV_MivoMyCanvasViewUI;
class CQV_MivoMyCanvasView_MyLibrary;
class CQV_MivoObjectCanvas;

// What the grid and the list share: the folder shown and the entry context menu, whose
// commands are those of the library's grid.
class CQV_MivoControlMyCanvasThumbView : public CQV_MivoControlMyLibraryThumbView {
public:
    explicit CQV_MivoControlMyCanvasThumbView(CQV_MivoMyCanvasViewUI* pOwner);

    // The shown folder's file at the index; null outside or without a folder.
    CQV_MivoFileEntry* GetEntry(int64_t index) override { return CQV_MivoControlMyLibraryThumbView::GetEntry(long(index)); }
    // The favourites menu while the favourites folder is shown, else the entry menu;
    // the program's own templates can be neither renamed, deleted nor tagged.
    bool ShowContextMenu(CQV_MivoFileEntry* pEntry, int64_t x, int64_t y, void* pEvent) override;
    // Tags of templates have no window yet: the command is refused.
    bool EditTags(CQV_MivoFileEntry*) override { return false; }
    // The program's own templates stay as installed.
    bool RenameEntry(CQV_MivoFileEntry* pEntry) override;
    bool DeleteEntry(CQV_MivoFileEntry* pEntry) override;
    // A template of the installed library, or marked as the program's by the index.
    static bool IsProgramTemplate(const CQV_MivoFileEntry* pEntry);
    CQV_MivoFileEntry* GetShownFolder() const { return m_pFolder; }

protected:
    CQV_MivoMyCanvasViewUI* m_pPage;
};

// The drawing state of the template grid.
class CQV_MivoControlMyCanvasThumbnailsUI : public CQV_MivoControlMyCanvasThumbView {
public:
    static constexpr uint32_t kBackground = 0xffdddddd;
    explicit CQV_MivoControlMyCanvasThumbnailsUI(CQV_MivoMyCanvasViewUI* pOwner);
    virtual ~CQV_MivoControlMyCanvasThumbnailsUI() override = default;

    bool Init() override;
    // The pane's scroll position, never below 0.
    int64_t GetScrollPos() const;
    void SetScrollOffset(int64_t y) { m_nScrollOffset = y; }
    // The visible part of the screen surface, from the part of the first row scrolled
    // out; the caller releases it.
    CQV_Image* GetVisibleImage();
    void CreateCell();
    virtual bool Layout(bool scroll, bool render) = 0;
    virtual void GetVisibleSize(int64_t* pWidth, int64_t* pHeight) const = 0;

    CQV_MivoGfxContext m_Screen, m_Strip, m_Back, m_Work, m_Cell;
    int64_t m_nContentWidth = 0, m_nContentHeight = 0, m_nVisibleWidth = 0, m_nVisibleHeight = 0;
    CQV_Icon m_FrameIcon{3};
    CQV_Icon m_SecondIcon{3};
    double m_dScale = 1.0;
    int64_t m_nColumns = 0, m_nRows = 0, m_nGridWidth = 0;
    CQV_Icon m_ThirdIcon{1};
    int64_t m_nScrollOffset = 0;
    int64_t m_nStripFirst = 0, m_nStripCount = 0, m_nStripLast = 0, m_nStripColumns = 0, m_nStripRows = 0;
    int64_t m_nPressIndex = -1;
    int64_t m_nContentPixels = 0;
    // How many cells were drawn by their entries on this thread, and how many were
    // asked of the picture workers.
    int64_t m_nCellsRendered = 0;
    int64_t m_nCellsRequested = 0;
};

// The template grid: layout, strip of rendered cells, hit test.
class CQV_MivoControlMyCanvasThumbnails : public CQV_Control,
                                          public QV_PaintedControl,
                                          public CQV_MivoControlMyCanvasThumbnailsUI {
public:
    explicit CQV_MivoControlMyCanvasThumbnails(CQV_MivoMyCanvasViewUI* pOwner)
        : CQV_MivoControlMyCanvasThumbnailsUI(pOwner)
    {
    }
    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t, int64_t, int64_t) override { return CQV_MivoControlMyCanvasThumbnailsUI::Init(); }
    void Redraw() override;
    void Draw(cairo_t* pContext) override;

    int64_t GetCellSize() const { return int64_t(100 * m_dScale); }
    bool Layout(bool scroll, bool render) override;
    void GetVisibleSize(int64_t* pWidth, int64_t* pHeight) const override;
    bool RenderStrip(bool force);
    // The strip drawn row by row at the cell size into the back surface, then onto the screen.
    void Compose();
    // Pictures asked of the workers and not handed back yet.
    long GetPendingPictures() const { return m_pPool ? m_pPool->GetPending() : 0; }
    // The entry index of the cell under a point of the view, or -1 on a border, right
    // of the grid or while the grid is in mode 1.
    int64_t FindEntry(int64_t x, int64_t y, int64_t* pCellLeft, int64_t* pCellTop) const;
    bool SetFolder(CQV_MivoFileEntry* pFolder) override;
    QV_NATIVE_VIEW GetMenuView() override { return GetNativeView(); }
    void SetScale(double scale);
    void OnMouseDown(int64_t x, int64_t y, uint64_t flags) override;
    void OnMouseMoved(int64_t x, int64_t y) override;
    virtual int OnLButtonDown(int64_t x, int64_t y, uint64_t flags) = 0;
    virtual int OnLButtonDblClk(int64_t, int64_t, uint64_t) { return 0; }
    virtual int OnLButtonUp(int64_t, int64_t, uint64_t) { return 0; }
    virtual void OnRightClick(int64_t x, int64_t y);
    int64_t m_nLastMouseX = -1, m_nLastMouseY = -1;

private:
    // Copies a finished cell into its place in the strip.
    void PutCell(int64_t slot, cairo_surface_t* picture);
    void OnPicture(int64_t index, const QV_THUMB_PICTURE_KEY& key, cairo_surface_t* picture);

    CQV_MivoThumbPictureCache m_Cache;
    std::vector<QV_THUMB_PICTURE_KEY> m_StripKeys;
    // Last, so that it goes first and no picture arrives for a grid half gone.
    std::unique_ptr<CQV_MivoThumbPicturePool> m_pPool;
};

class CQV_MivoControlMyCanvasThumbnails_MyCanvas : public CQV_MivoControlMyCanvasThumbnails {
public:
    using CQV_MivoControlMyCanvasThumbnails::CQV_MivoControlMyCanvasThumbnails;
    // The entry under the point (null on an empty place) to the pane's OpenEntry.
    int OnLButtonDown(int64_t x, int64_t y, uint64_t flags) override;
};

// The list form: title, category, artist, extension and date. The rows are made in one
// pass; a row's icon is drawn by the picture workers when the view first draws the
// row, and a queued icon is dropped when its row scrolls away.
class CQV_MivoControlMyCanvasThumbListView : public CQV_ControlListView, public CQV_MivoControlMyCanvasThumbView {
public:
    static constexpr size_t kCellBytes = 127;
    explicit CQV_MivoControlMyCanvasThumbListView(CQV_MivoMyCanvasViewUI* pOwner);
    ~CQV_MivoControlMyCanvasThumbListView() override;
    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t id, int64_t, int64_t) override;
    bool SetFolder(CQV_MivoFileEntry* pFolder) override;
    // A newly selected row: its template to the pane's OpenEntry.
    void OnSelectedRow(int64_t row);
    QV_NATIVE_VIEW GetMenuView() override { return GetNativeView(); }
    virtual void OnRowContextMenu(int64_t row, int64_t x, int64_t y);
    // The view is about to draw the row: its icon is asked for once.
    void WantIcon(int64_t row);
    // The view shows the rows first to last now: icons still queued for other rows are
    // dropped, and asked for again should those rows come back into sight.
    void OnRowsInSight(int64_t first, int64_t last);
    int64_t RowOfData(const LV_ROW_DATA* pRow) const { return pRow ? pRow->number - 1 : -1; }

    // Icons asked for, drawn by the workers, and drawn on this thread (kinds the
    // workers cannot read); icons still queued.
    int64_t GetIconsAsked() const { return m_Pictures.GetAsked(); }
    int64_t GetIconsMade() const { return m_Pictures.GetMade(); }
    int64_t GetIconsDrawnHere() const { return m_nDrawnHere; }
    long GetPendingIcons() const { return m_Pictures.GetPending(); }
    // The workers draw the icons at this size.
    int64_t m_nIconSize = 32;

private:
    void SetIcon(int64_t row, cairo_surface_t* pPicture);

    bool m_bColumns = false;
    int64_t m_nDrawnHere = 0;
    CQV_MivoThumbRowPictures m_Pictures;
};

// The large preview: the document's mat at the preview's zoom on grey, the window's
// mat-canvas object over it.
class CQV_MivoControlMyCanvasPreview : public CQV_Control, public QV_PaintedControl {
public:
    static constexpr uint32_t kBackground = 0xff777777;
    static constexpr int64_t kMargin = 20;
    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }
    void Redraw() override;
    void Draw(cairo_t* pContext) override;
    // Presses, releases and drags do nothing.
    void OnMouseDown(int64_t, int64_t, uint64_t) override {}
    // The mat's size in document units and the object drawn over it (not owned).
    void SetMat(double width, double height) { m_dMatWidth = width, m_dMatHeight = height; }
    void SetCanvas(CQV_MivoObjectCanvas* pCanvas) { m_pCanvas = pCanvas; }
    double GetZoom() const { return m_dZoom; }

private:
    double m_dMatWidth = 12, m_dMatHeight = 12;
    double m_dZoom = 1.0;
    CQV_MivoObjectCanvas* m_pCanvas = nullptr;
};

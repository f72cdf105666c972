#pragma once
// Edits the current page's tile layout on a working copy: how columns and rows are
// formed, their overlaps, and lines, dragged boundaries and removed tiles drawn in the
// preview. OK writes the copy back; Export writes it back and exports tile by tile;
// Create Pages makes one page per tile holding what lies in it, as one undo step.

#include <cstdint>
#include <vector>

#include "app/document/CQV_MivoTilingData.h"
#include "app/ui/effects/CQV_MivoControlObjectPreview.h"
#include "app/ui/host/CQV_MivoWorkspaceWindow.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"
#include "toolkit/ui/CQV_WebBrowserControl.h"
#include "toolkit/ui/QV_Cursor.h"

class CQV_MivoObject;
class CQV_MivoTilingDialog;
class CQV_MivoWorkspaceHost;

// The tiling window's preview: the page's design fitted into the view with the working
// layout's tiles over it. The design is drawn once into a cache; a change of the tiles
// draws only the tiles again. Presses, drags and releases carry out the window's tool;
// a boundary under the idle pointer shows a resize cursor.
class CQV_MivoControlTilePreview : public CQV_MivoControlObjectPreview {
public:
    enum { kIdle = 0, kSplitPending = 1, kBoundaryGrabbed = 2, kOverHorizontal = 3, kOverVertical = 4 };

    explicit CQV_MivoControlTilePreview(CQV_MivoTilingDialog* pDialog) : m_pDialog(pDialog) {}
    ~CQV_MivoControlTilePreview() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t id, int64_t ignored, int64_t ownerParam) override;
    // The view's paint: the surface, then the guide line through the pointer while a
    // split is pending or a boundary is held.
    void Draw(cairo_t* pContext) override;
    using CQV_MivoControlObjectPreview::Draw;
    bool OnResize() override;
    void CreateSurface(long width, long height) override;
    void DrawObjects(long flags) override;
    void OnAfterDraw() override { DrawExtras(); }
    // The tiles over what the surface holds.
    virtual void DrawExtras();
    // The cached design back onto the surface, the tiles over it, and a redraw.
    void RedrawTiles();

    // View points, y down.
    void OnMouseDown(int64_t x, int64_t y, uint64_t flags) override;
    void OnMouseUp(int64_t x, int64_t y, uint64_t flags) override;
    void OnMouseDragged(int64_t x, int64_t y, uint64_t flags) override;
    void OnMouseMoved(int64_t x, int64_t y) override { OnMouseMove(x, y); }
    // Moves with or without the button: the guide follows a pending split or a held
    // boundary; otherwise a boundary under the pointer sets its cursor and state.
    void OnMouseMove(int64_t x, int64_t y);

    int GetState() const { return m_nState; }
    const QV_CURSOR& GetCursorNS() const { return m_CursorNS; }
    const QV_CURSOR& GetCursorWE() const { return m_CursorWE; }
    int GetDesignDrawCount() const { return m_nDesignDraws; }

private:
    CQV_MivoTilingData* Layout() const;
    // The boundary at a view point or within a few pixels of it (a new one, the
    // caller's), or null.
    QV_TILE_BOUNDARY* FindBoundaryNear(unsigned flags, int64_t x, int64_t y) const;
    bool GuideIsHorizontal() const;

    CQV_MivoGfxContext m_Cache;
    CQV_MivoTilingDialog* m_pDialog;  // owner
    int m_nState = kIdle;
    int64_t m_PointerX = 0, m_PointerY = 0;
    int m_nDesignDraws = 0;
    QV_CURSOR m_CursorWE;
    QV_CURSOR m_CursorNS;
};

class CQV_MivoTilingDialog : public CQV_MivoWorkspaceWindow {
public:
    enum { kToolLine = 0, kToolSplitH = 1, kToolColumn = 2, kToolSplitV = 3, kToolRemove = 4 };

    // pLayout: the current page's layout, written on OK and on Export.
    CQV_MivoTilingDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoTilingData* pLayout);
    ~CQV_MivoTilingDialog() override;

    bool AttachControls() override;
    bool InitControls() override;
    virtual void LoadFromSettings();
    virtual bool SaveToSettings() { return true; }
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnSize(int64_t width, int64_t height) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    virtual void SetUnits(int32_t units);

    void SetTool(int tool);
    int GetTool() const { return m_nTool; }
    bool IsHorizontalTool() const { return m_nTool == kToolLine || m_nTool == kToolSplitH; }
    void ShowColumnValue();
    void ShowRowValue();
    // The lists and boxes from the working layout (an edit in the preview may have
    // switched a mode to custom).
    void UpdateModeControls();
    // What the preview calls after an edit that changed the layout.
    void UpdateFromLayout() { UpdateModeControls(); }
    void Reset();
    void Export();
    // One page per tile holding the design's part in it; tiles nothing reaches make no
    // page. One undo step, none when no page was made. The number of pages made.
    int64_t CreatePages();

    CQV_MivoTilingData& GetWorkingLayout() { return m_Working; }

    CQV_ControlDropList m_comboColumns;                // 'mCol'
    CQV_ControlEditBoxMeasure m_editColumns;           // 'eCol'
    CQV_ControlCheckBox m_checkOverlapColumns;         // 'cCov'
    CQV_ControlEditBoxMeasure m_editColumnsOverlap;    // 'eCov'
    CQV_ControlDropList m_comboRows;                   // 'mRow'
    CQV_ControlEditBoxMeasure m_editRows;              // 'eRow'
    CQV_ControlCheckBox m_checkOverlapRows;            // 'cRov'
    CQV_ControlEditBoxMeasure m_editRowsOverlap;       // 'eRov'
    CQV_ControlButtonSticky m_buttonTileNormalH;       // 'bWnh'
    CQV_ControlButtonSticky m_buttonTileShortH;        // 'bWsh'
    CQV_ControlButtonSticky m_buttonTileNormalV;       // 'bWnv'
    CQV_ControlButtonSticky m_buttonTileShortV;        // 'bWsv'
    CQV_ControlButtonSticky m_buttonTileToggle;        // 'bWrm'
    CQV_MivoControlTilePreview m_controlPreview;       // 'uPrv'
    CQV_WebBrowserControl m_controlHtmlHelp;           // 'uHlp'
    CQV_ControlButton m_buttonOk;                      // 'ok  '
    CQV_ControlButton m_buttonCancel;                  // 'not!'
    CQV_ControlButton m_buttonReset;                   // 'bRst'
    CQV_ControlButton m_buttonExport;                  // 'bExp'
    CQV_ControlButton m_buttonPages;                   // 'bPag'

private:
    void SetUpValueBox(CQV_ControlEditBoxMeasure& box, int32_t mode);
    void ShowValue(CQV_ControlEditBoxMeasure& box, int32_t mode, int64_t count, double size);
    void ShowOverlaps();
    void ShowHint();
    void PreviewObjects();
    void ClearPreviewObjects();
    void RedrawPreview();
    void ReadValueBox(CQV_ControlEditBoxMeasure& box, bool columns);
    void ReadOverlapBox(CQV_ControlEditBoxMeasure& box, bool columns);

    CQV_MivoTilingData* m_pLayout;  // the page's, not owned
    CQV_MivoTilingData m_Working;
    std::vector<CQV_MivoObject*> m_Objects;  // the page's layers, not owned
    double m_dUnitFactor = 1.0;
    QV_MeasureUnit m_Unit = QV_MeasureUnit::Inch;
    int m_nTool = kToolLine;
};

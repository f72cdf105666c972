#pragma once
// The canvas of the main window: the cutting mat of the current page with its rulers,
// grid, guides and objects, through which every editing tool works. It keeps seven
// drawing layers, the 28 tools, the stack of tool ids behind temporary tools and the
// drag record, converts between view pixels and document inches, lays the mat out for
// a zoom and a mat size and routes pointer and key events to the current tool.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/document/CQV_MivoToolData.h"
#include "app/operations/CQV_MivoCutJobObjects.h"
#include "app/ui/canvas/CQV_MivoMatHeavyStrokes.h"
#include "app/ui/canvas/CQV_MivoMatSceneIndex.h"
#include "app/ui/canvas/CQV_MivoSnapContext.h"
#include "app/ui/canvas/CQV_MivoToolUI.h"
#include "app/ui/canvas/CQV_MivoToolUI_Arrow.h"
#include "app/ui/canvas/CQV_MivoToolUI_Crop.h"
#include "app/ui/canvas/CQV_MivoToolUI_Distort.h"
#include "app/ui/canvas/CQV_MivoToolUI_EyeDropper.h"
#include "app/ui/canvas/CQV_MivoToolUI_Draw.h"
#include "app/ui/canvas/CQV_MivoToolUI_Freehand.h"
#include "app/ui/canvas/CQV_MivoObjectShapeFreehand.h"
#include "app/ui/canvas/CQV_MivoToolUI_Shape.h"
#include "app/ui/canvas/CQV_MivoToolUI_Text.h"
#include "app/ui/canvas/CQV_MivoToolUI_Hand.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQV_Control.h"
#include "toolkit/ui/CQV_Menu.h"
#include "app/bridges/CQV_MivoMatViewBridge.h"

class CQV_MivoWorkspaceHost;
class CQV_MivoPage;
class CQV_MivoData;
class CQV_MivoObject;
class CQV_MivoPoint;
class CQV_UndoAction_Mivo;

// Flags of UpdateView.
enum : uint64_t {
    QV_MAT_UPDATE_MAT = 1,     // repaint the mat picture first
    QV_MAT_UPDATE_NO_FRAME = 2 // leave the selection frame out (effect previews)
};

// What a brand painter chooses for its mat picture; PaintMatPicture fills in the four
// rectangles (view pixels, before the scroll translation). Colours are 0xBBGGRR.
struct QV_MAT_STYLE {
    CQV_Rect<long> innerBand;  // outline inset by the border band, and by the inner band vertically
    CQV_Rect<long> sideBand;   // outline inset by the border band, and by the inner band horizontally
    CQV_Rect<long> outline;
    CQV_Rect<long> cutArea;    // exactly the mat size
    uint32_t background = 0;
    uint32_t mat = 0;
    uint32_t cutAreaColour = 0;  // the page colour replaces it when that switch is on
    uint32_t spare = 0;
    uint32_t minorGrid = 0;  // also the half-inch cake circles
    uint32_t majorGrid = 0;  // also the whole-inch cake circles and the cutter-limit rectangle
    uint32_t ticks = 0;
    uint32_t spare2 = 0;
    uint32_t labelColour = 0;
    uint32_t numbers = 0;
    CQV_String label;
    bool softCorners = false;
};

class CQV_MivoControlMatUI : public CQV_Control, public CQV_MivoMatViewClient {
public:
    using MIVO_TOOL_TYPE = CQV_MivoToolData::MIVO_TOOL_TYPE;

    explicit CQV_MivoControlMatUI(CQV_MivoWorkspaceHost* workspace);
    ~CQV_MivoControlMatUI() override;

    // ---- attachment. Attach makes the native view inside the given parent view;
    // AttachBridge takes a bridge made elsewhere (tests give one without a window).
    bool Attach(QV_NATIVE_VIEW view) override;
    void AttachBridge(CQV_MivoMatViewBridge* bridge, bool owned);
    bool OnCreate(uint64_t id, int64_t ignored, int64_t ownerParam) override;
    CQV_MivoMatViewBridge* GetViewBridge() const { return m_pView; }
    CQV_MivoWorkspaceHost* GetWorkspace() const { return m_pWorkspace; }
    CQV_MivoData* GetDocument() const;
    CQV_MivoPage* GetPage() const;

    // ---- geometry (view pixels unless said)
    void GetClientRect(QV_RECT* r) override;
    void GetContentSize(double* w, double* h) const override;
    void GetContentSize(long* w, long* h) const;
    void GetScrollRange(long* w, long* h);
    const CQV_Rect<long>* GetExtentRect() const { return &m_Extent; }
    // The mat as the view shows it (across, down), in inches.
    void GetShownMatSize(double* w, double* h) const
    {
        *w = m_MatShownWidth;
        *h = m_MatShownHeight;
    }
    int64_t GetOriginX() const { return m_OriginX; }
    int64_t GetOriginY() const { return m_OriginY; }
    int64_t GetRulerBandWidth() const { return m_RulerBandWidth; }
    int64_t GetRulerBandHeight() const { return m_RulerBandHeight; }
    int64_t GetRulerThickness() const { return m_RulerThickness; }
    int64_t GetGridWidth() const { return m_GridWidth; }
    int64_t GetGridHeight() const { return m_GridHeight; }
    double GetZoom() const { return m_Zoom; }
    void GetViewRect(QV_RECT* r) { GetClientRect(r); }
    void GetLastMousePoint(long* x, long* y) const;
    void GetMouseDocPoint(double* x, double* y) const;
    double GetUnitFactor() const;
    bool IsDocPointVisible(double x, double y);
    void GetViewCenterPoint(double* x, double* y);
    void GetMatCenterPoint(double* x, double* y);
    void GetMatQuarterPoint(double* x, double* y);
    bool ViewToDocumentInMat(double* x, double* y, double vx, double vy) const;
    bool GetSelectionBounds(CQV_Rect<double>* r) const;
    bool GetSelectionViewRect(CQV_Rect<long>* r) const;

    // ---- conversions
    void ViewToDocument(double* x, double* y, double vx, double vy) const;
    void DocumentToView(double* vx, double* vy, double x, double y) const;
    void DocumentRectToView(const CQV_Rect<double>& inches, CQV_Rect<long>* view) const;
    void UnitRectToView(const CQV_Rect<long>& units, CQV_Rect<long>* view) const;

    // ---- layout and zoom
    void SetMatSize(unsigned flags, double w, double h);
    void SetMaterialSize(unsigned flags, double w, double h);
    void ApplyOrientation(unsigned flags);
    void RefreshMatLayout(unsigned long ignored, unsigned flags);
    void SetGridSize(long gw, long gh, CQV_Rect<long>* extent);
    void CalcExtentAtZoom1(long gw, long gh, CQV_Rect<long>* extent) const;
    int64_t OnSize();
    void SetZoom(double zoom);
    void ZoomAround(double zoom, double x, double y);
    double ZoomToRect(const CQV_Rect<double>& units);
    double GetFitZoom();
    void OnScroll();
    void ShowRulers(bool show, bool redraw);
    bool AreRulersShown() const { return m_bShowRulers; }
    // The orientation flags of the current document: 6 for orientation 1, else 5.
    unsigned OrientationFlags() const;

    // ---- tools
    void SetTool(MIVO_TOOL_TYPE id, bool resetStack);
    void SetTool(int id, bool resetStack) { SetTool(static_cast<MIVO_TOOL_TYPE>(id), resetStack); }
    CQV_MivoToolUI* GetTool(int id);
    CQV_MivoToolUI* GetCurrentTool() const { return m_pCurrentTool; }
    int32_t GetToolId() const { return m_ToolId; }
    bool PushTool(int id);
    int PopTool(bool release);
    void ClearToolStack();
    CQV_MivoToolUI* GetPreviousTool(int* id);
    bool HasTemporaryTool() const { return m_ToolStack.size() >= 2; }
    int GetBaseToolId() const { return m_ToolStack.empty() ? 0 : m_ToolStack.front(); }
    const std::vector<int32_t>& GetToolStack() const { return m_ToolStack; }
    void ReturnToBaseTool();
    void PushHandTool();
    void PushArrowTool();
    void PushArrowNodeTool();
    void PushZoomTool();
    void PushZoomOutTool();
    void PushModifierTool();
    void SwitchZoomToZoomOut();
    void DeactivateTools();
    void SelectAll();
    void DeselectAll();
    // The objects with the selection's nodes marked over them, and the selection frame.
    void ShowSelectedNodes();
    void EndEditing() { DeactivateTools(); }
    // What the object windows call as they open: every tool drops its pending action.
    void ResetTools() { DeactivateTools(); }
    void NotifyViewRebuilt();
    CQV_MivoToolUI_Arrow& GetArrowTool() { return m_ToolArrow; }

    // ---- drag state
    void BeginToolState(int64_t state, CQV_UndoAction_Mivo* action, double x, double y);
    void EndToolState(bool returnToBase);
    virtual void OnBeginDrag() {}
    virtual void OnEndDrag() {}
    CQV_MivoMouseTrackState& GetTrackState() { return m_TrackState; }
    int64_t GetDragState() const { return m_DragState; }

    // ---- events (view pixels of the visible area)
    bool OnMouseDown(long x, long y, uint64_t flags);
    bool OnMouseUp(long x, long y, uint64_t flags);
    bool OnMouseMove(long x, long y, uint64_t flags);
    bool OnDoubleClick(long x, long y, uint64_t flags);
    bool OnFlagsChanged(uint64_t flags);
    // Touch and gesture entries: nothing in this system raises them; tools answer them.
    bool OnTap(long x, long y, uint64_t flags);
    bool OnPressAndTap(long x, long y, uint64_t flags);
    bool OnTouchDown(long x, long y, uint64_t flags);
    bool OnTouchMove(long x, long y, uint64_t flags);
    bool OnTouchUp(long x, long y, uint64_t flags);
    bool OnZoomGestureBegin();
    bool OnGestureEnd();
    bool OnZoomGesture(double magnification);
    bool OnPanGesture(double dx, double dy);
    bool OnRotateGestureBegin();
    bool OnRotateGestureEnd();
    bool OnRotateGesture(double radians);
    bool OnTwoFingerTap();
    // Makes the Zoom tool current for a gesture; OnGestureEnd brings the tool back.
    bool BeginZoomGestureWithZoomTool();
    bool OnKeyUp(unsigned short ch, uint64_t flags);
    bool OnKeyChar(unsigned short ch, uint64_t flags);

    // ---- cursors and handles
    void SetCursor(int id, bool force);
    void RefreshCursor() { SetCursor(m_CursorId, true); }
    int32_t GetCursorId() const { return m_CursorId; }
    // Where the current cursor's picture points, from the pointer, view pixels.
    long GetCursorOffsetX() const { return long(m_CursorOffsetX); }
    long GetCursorOffsetY() const { return long(m_CursorOffsetY); }
    void SetHandleStyle(int style);
    int32_t GetHandleStyle() const { return m_HandleStyle; }
    const int32_t* GetActiveHandleIcons() const { return m_ActiveHandleIcons; }
    void SetGripStyle(int style) { SetHandleStyle(style); }

    // ---- live key state
    bool IsShiftDown() const { return CQV_MivoToolData::IsShiftKeyDown(); }
    bool IsOptionDown() const { return CQV_MivoToolData::IsOptionKeyDown(); }
    bool IsSpaceDown() const { return CQV_MivoToolData::IsSpaceKeyDown(); }

    // ---- live transform of the selection (snapping included)
    void MoveSelectionBy(double dx, double dy);
    void DragMoveSelection(unsigned code, double x, double y);
    void DragScaleSelection(bool keepProportions, unsigned code, double dw, double dh);
    void ScaleSelectionBy(double sx, double sy);
    void DragRotateSelection(unsigned code, double dx, double dy);
    void RotateSelectionTo(double angle);
    CQV_MivoSnapContext& GetSnapContext() { return m_Snap; }
    // Takes the snapping switches, grid and guides from the settings and the page; with
    // collectLines and object snapping on, rebuilds the lines of the unselected objects.
    void PrepareSnapping(bool collectLines);
    const QV_SNAP_RESULT& GetLastSnap() const { return m_LastSnap; }
    double GetCurrentAngle() const { return m_CurrentAngle; }
    // Width and height of the selection at the start of a drag (proportional scaling).
    double m_RefWidth = 0.0;
    double m_RefHeight = 0.0;

    // ---- painting
    void UpdateView(uint64_t flags);
    // What UpdateView(0) shows, from the objects layer kept for the current view where
    // it is (the objects changed since drawn again in their rectangles): after the
    // window was resized, which its own OnSize has already drawn.
    void RedrawKeepingPicture();
    // The mat's own toolbar: only its shown state is kept so far.
    void ShowToolbar(bool show) { m_bToolbarShown = show; }
    bool IsToolbarShown() const { return m_bToolbarShown; }
    void SetViewModeAndRedraw(int mode);
    void SetViewMode(int mode) { m_ViewMode = mode; }
    void ProcessPaintRequest();
    bool SaveThumbnail(const char* path);
    void AddPreviewObject(CQV_MivoObject* object, int list);
    void ClearPreviewObjects(bool deleteObjects);
    void RedrawNative();
    void RedrawRulers();
    void InvalidateViewRect(const CQV_Rect<long>* r, bool rulersToo);
    void ApplyViewTransform(CQV_MivoGfxContext& context) const;
    void ComposeScene(CQV_MivoGfxContext& context, unsigned long mode);
    void DrawPageObjects(CQV_MivoPage* page, CQV_MivoGfxContext& context, unsigned long mode);
    void DrawObjectTree(CQV_MivoObject* object, CQV_MivoGfxContext& context, unsigned long mode);
    void DrawPreviewsOnTop(CQV_MivoGfxContext& context, unsigned long mode);
    void DrawPreviewsBehind(CQV_MivoGfxContext& context, unsigned long mode);
    void DrawPreviewsReplacing(CQV_MivoGfxContext& context, unsigned long mode);
    // ---- the mat picture of the current cutter's brand. Each painter fills a style
    // record, lets PaintMatPicture draw what all mats share, adds its own arrow and
    // corner marks, then the page's canvas picture and the rulers.
    virtual void DrawMatDefault(CQV_MivoGfxContext& context);
    virtual void DrawMatBlackCat(CQV_MivoGfxContext& context);
    virtual void DrawMatBrother(CQV_MivoGfxContext& context);
    virtual void ReservedMatPainter(CQV_MivoGfxContext&) {}
    virtual void DrawMatCraftRobo(CQV_MivoGfxContext& context);
    virtual void DrawMatWendo(CQV_MivoGfxContext& context);
    virtual void DrawMatFoison(CQV_MivoGfxContext& context);
    virtual void DrawMatGazelle(CQV_MivoGfxContext& context);
    virtual void DrawMatKoala(CQV_MivoGfxContext& context);
    virtual void DrawMatMyDigiDi(CQV_MivoGfxContext& context);
    virtual void DrawMatPazzles(CQV_MivoGfxContext& context, const CQV_String& label);
    // model 2 is the Karto 2, any other value the first Karto.
    virtual void DrawMatDovrelKarto(CQV_MivoGfxContext& context, int model);
    virtual void DrawMatSilhouette(CQV_MivoGfxContext& context);
    virtual void DrawMatSilverBullet(CQV_MivoGfxContext& context);
    virtual void DrawMatUSCutter(CQV_MivoGfxContext& context);
    virtual void DrawMatGccICraft(CQV_MivoGfxContext& context);
    virtual void DrawMatGeneric(CQV_MivoGfxContext& context, const CQV_String& label);
    // The page's canvas picture, when it has one and shows it.
    virtual void DrawPageCanvas(CQV_MivoGfxContext& context);
    // Completes the record's rectangles and paints the common picture; the context is
    // left saved and translated by the scroll position for the painter to restore.
    virtual void PaintMatPicture(QV_MAT_STYLE& style, CQV_MivoGfxContext& context);
    // The whole mat picture into the mat layer or the preview layer, chosen by the
    // document's mat code, with the printable area when that switch is on.
    virtual void DrawBrandMat(CQV_MivoGfxContext& context);
    virtual void ReservedMatHook1() {}
    virtual void DrawMatGrid(const CQV_Rect<long>& cut, uint32_t minor, uint32_t major, CQV_MivoGfxContext& context);
    virtual void ReservedMatHook2() {}
    virtual void DrawCakeCircles(const CQV_Rect<long>& cut, uint32_t minor, uint32_t major,
                                 CQV_MivoGfxContext& context);
    virtual void DrawMatNumbers(const QV_MAT_STYLE& style, const CQV_Rect<long>& side, uint32_t colour,
                                CQV_MivoGfxContext& context, double P);
    virtual void DrawMatTicks(const QV_MAT_STYLE& style, const CQV_Rect<long>& side, uint32_t colour,
                              uint32_t colour2, CQV_MivoGfxContext& context, double P);
    virtual void DrawMatLabel(const CQV_String& text, const CQV_Rect<long>& rect, uint32_t colour,
                              CQV_MivoGfxContext& context);
    virtual void DrawMaterialShade(const CQV_Rect<long>& cut, CQV_MivoGfxContext& context);
    // The printer's printable area: in 1/96 inch under the view transform without an
    // offset, in view pixels shifted by it with one.
    void DrawPrintMargins(CQV_MivoGfxContext& context, const CQV_Point<long>* offset);
    // The Distort tool's frame in place of the selection frame.
    void DrawDistortFrame(CQV_MivoGfxContext& context);
    // The crop rectangle (inches) with the view around it shaded and its eight handles.
    void DrawCropFrame(CQV_MivoGfxContext& context, double left, double top, double right, double bottom);
    // Shows on the mat what a cut sends: the objects of the first record by cut type,
    // the second record's objects as print objects (flags bit 0 highlights, bit 1 adds
    // the registration marks). UpdateView repeats it while the preview is on.
    void ShowCutPreview(CQV_MivoCutJobObjects& cut, CQV_MivoCutJobObjects& print, uint64_t flags);
    void DrawCutPreviewObject(CQV_MivoObject* object, CQV_MivoGfxContext& context, uint64_t flags,
                              uint64_t drawFlags);
    CQV_MivoCutJobObjects& GetCutPreviewLayout(int i) { return m_CutPreviewLayouts[i != 0]; }
    // The legend of the cut types' colours, 10 pixels in from the client's bottom
    // right corner, in view pixels.
    void DrawModeLabel(CQV_MivoGfxContext& context);
    // The clean mat alone as a preview (flags bit 0 highlights, bit 1 adds the
    // registration marks when they are switched on), and every page of the document
    // over the mat; what a page adds is its page hook's, which draws nothing here.
    void ShowMatPreview(uint64_t flags, CQV_MivoCutJobObjects& layout);
    void ShowDocumentPreview(uint64_t unused, CQV_MivoCutJobObjects& layout);
    void RenderMatPreview(CQV_MivoGfxContext& context, uint64_t mode);
    void RenderDocumentPreview(CQV_MivoGfxContext& context, uint64_t mode);
    // Called once per page by the two renderers (kind 1 for the mat, 3 for the document).
    virtual void OnPageHook(CQV_MivoPage*, CQV_MivoGfxContext&, uint64_t, int) {}
    CQV_MivoToolUI_Distort& GetDistortTool() { return m_ToolDistort; }
    CQV_MivoToolUI_Crop& GetCropTool() { return m_ToolCrop; }
    void DrawGuides(CQV_MivoGfxContext& context);
    void DrawRulers();
    std::vector<double> RulerViewNow() const;
    void DrawSelectionFrame(CQV_MivoGfxContext& context);
    void DrawRulerOverlay(bool redrawRulers);
    void ResizeOffscreen(long w, long h);
    void Redraw() override;
    void RedrawRect(const CQV_Rect<long>& r);
    void RepaintObjects();
    // As UpdateView, but a view meeting many objects shows the mat at once and draws the
    // objects in slices between events (a large import or a project just read).
    void UpdateViewInSlices();
    void RepaintForMode3() { SetViewModeAndRedraw(3); }
    void RepaintTextLayer() { SetViewModeAndRedraw(4); }
    // Typing into the current text: the pointer cursor goes while a text tool types.
    void BeginTextTyping();
    int32_t GetTextMode() const { return m_TextMode; }
    int32_t GetViewMode() const { return m_ViewMode; }
    bool IsCutPreview() const { return m_bCutPreview; }
    int64_t GetCutPreviewFlags() const { return m_CutPreviewFlags; }
    const std::vector<CQV_MivoObject*>& GetPreviewList(int list) const { return m_PreviewLists[list]; }
    // Copies a rectangle of the objects layer onto the offscreen layer (erasing feedback).
    void RestoreFromObjects(const CQV_Rect<long>& r);
    void SetHoverObject(CQV_MivoObject* object) { m_pHoverObject = object; }
    // The kept picture, the frame and the hover object's outline (drawn with flags in
    // colour) on the shown layer. A group of many objects draws its outline into a
    // picture of its own, in slices between events, and keeps it while the group, the
    // view and the kept picture stay as they are: pointing at it again shows it at once.
    void ShowHoverOutline(CQV_MivoObject* object, uint64_t flags, const CQV_Color& colour);
    // Whether the hover outline still has parts to draw.
    bool IsHoverOutlinePending() const;
    CQV_MivoObject* GetHoverObject() const { return m_pHoverObject; }
    // The node of the pen's path under the pointer (marked while drawing).
    void SetPenHoverNode(CQV_MivoPoint* node) { m_pPenHoverNode = node; }
    CQV_MivoPoint* GetPenHoverNode() const { return m_pPenHoverNode; }
    void SetCutPreviewFlags(int64_t flags) { m_CutPreviewFlags = flags; }
    void EndCutPreview();
    void SetCaptureFlag() { m_bCaptureFlag = true; }
    // A window opening over the mat ends the drag in progress, as Escape does.
    void EndInteraction();
    void ClearMouseFlags()
    {
        m_bCaptureFlag = false;
        m_bMouseDown = false;
    }

    // ---- the kept picture: the objects layer stays as drawn between frames. A scroll
    // moves its pixels and draws the uncovered strips, a zoom shows it scaled at once and
    // draws it again in slices, an edit draws the rectangles of what changed; the
    // page's units are found by a grid index, each drawn once a frame.
    // Redraws the objects layer (mat picture, objects, marks, guides) inside the
    // rectangles (view pixels, disjoint); mode as ComposeScene.
    void RedrawSceneRects(const std::vector<CQV_Rect<long>>& rects, unsigned long mode);
    // After a scroll or a zoom (the mat picture already drawn for the new view).
    void RepaintAfterViewChange();
    // After objects moved, scaled or turned (a drop, a nudge): only the areas they left
    // and took are drawn; any other change falls back to UpdateView.
    void RepaintMovedObjects();
    // After the objects of these ids (and what they hold) changed place only, as an
    // undone move: the areas they left and took are drawn, also when their boxes stayed
    // (a turn by half a circle); any other change falls back to UpdateView.
    void RepaintObjectsOfIds(const std::vector<uint64_t>& ids, bool lookKept = false);
    // After objects changed groups only (an ungroup, the undo or redo of a group): every
    // object looks as it did, so the kept picture stands while a large changed area is
    // drawn again in slices instead of at once.
    void RepaintRegroupedObjects();
    // After the selection alone changed: the frame over the kept picture.
    void RepaintSelection();
    // For a drag: the selection's area of the objects layer drawn without it.
    void LiftSelectionFromScene();
    // Parts of the scaled picture still to be drawn at the new zoom.
    bool HasPendingRedraw() const { return !m_PendingRects.empty(); }
    void FinishPendingRedraw();
    // One slice of that drawing, as the event loop runs it; true while more remain.
    bool RunRedrawSlice();
    // A slice of a page's first drawing, its units in paint order over the whole view;
    // false when the plan no longer holds (the view, the index or the parts changed).
    bool RunInOrderSlice();
    // Whether the objects layer shows the current view of the page.
    bool IsScenePictureCurrent() const;
    const CQV_MivoMatSceneIndex& GetSceneIndex() const { return m_SceneIndex; }
    // Units drawn into the objects layer so far, for tests and benchmarks.
    size_t GetDrawnUnitCount() const { return m_DrawnUnits; }
    // Strokes of the objects layer still being drawn on workers.
    size_t GetPendingStrokeCount() const { return m_pHeavyStrokes ? m_pHeavyStrokes->GetPendingCount() : 0; }
    // The same for the cut preview.
    size_t GetPendingPreviewStrokeCount() const { return m_pHeavyPreview ? m_pHeavyPreview->GetPendingCount() : 0; }

    CQV_MivoGfxContext& GetMatLayer() { return m_GfxMat; }
    CQV_MivoGfxContext& GetObjectsLayer() { return m_GfxObjects; }
    CQV_MivoGfxContext& GetOffscreenLayer() { return m_GfxOffscreen; }
    CQV_MivoGfxContext& GetToolLayer() { return m_GfxTool; }
    CQV_MivoGfxContext& GetPreviewLayer() { return m_GfxPreview; }
    CQV_Rect<long> m_LastDirtyRect;
    // The stroke recorder of the freehand drag in progress, or null.
    std::unique_ptr<CQV_MivoObjectShapeFreehand> m_pFreehandShape;

    // ---- the names the workspace and the shell use for the operations above
    // After a handled menu command: repaint, and forget the keys counted during a drag.
    // A command that drew the page itself or changed only the view or the selection
    // keeps the kept picture (what was added, removed or moved is still drawn).
    // findMoves: whether objects may have moved without the command drawing them (not
    // after a command that drew the page itself).
    void OnCommandDone(bool changedObjects = true, bool findMoves = true);
    // While held, each drawing of the page is put off; the last release draws it once if
    // any was asked for (a project being put on the mat changes its size, zoom and place).
    void HoldDrawing(bool hold);
    // Between Begin and End of a view change (a zoom and its scroll) the picture kept at
    // Begin is shown once, at End, for the view as it is then: a page of many objects is
    // then checked for changes and scaled once, not once per step of the change.
    void BeginViewChange();
    void EndViewChange();
    class HeldViewChange {
    public:
        explicit HeldViewChange(CQV_MivoControlMatUI& mat) : m_Mat(mat) { m_Mat.BeginViewChange(); }
        ~HeldViewChange() { m_Mat.EndViewChange(); }
        HeldViewChange(const HeldViewChange&) = delete;
        HeldViewChange& operator=(const HeldViewChange&) = delete;

    private:
        CQV_MivoControlMatUI& m_Mat;
    };
    // How often the page was drawn.
    uint64_t GetScenesComposed() const { return m_nScenesComposed; }
    // Orientation mode 5 (horizontal) or 6 (vertical): the mat size applied again.
    void SetOrientationMode(unsigned mode) { ApplyOrientation(mode); }
    // Typing into the current text on or off.
    void SetTextEntryMode(bool on);
    void GetViewCenter(double* x, double* y) { GetViewCenterPoint(x, y); }
    void SetZoomAt(double zoom, double x, double y) { ZoomAround(zoom, x, y); }
    // A quarter into the visible mat, at least 0.3 inch from its edge; the drop point
    // while a drop on the mat is placed.
    void GetPlacementPoint(double* x, double* y)
    {
        if (!GetDropPlacement(x, y))
            GetMatQuarterPoint(x, y);
    }
    bool IsPointVisible(double x, double y) { return IsDocPointVisible(x, y); }
    void SetPreviewFlags(int64_t flags) { SetCutPreviewFlags(flags); }
    void EndPreview() { EndCutPreview(); }
    // The workspace stores a scroll position straight into the mat and asks for a refresh.
    void SetScrollPosition(long x, long y);
    void RefreshView();
    void FullRedraw() { RepaintForMode3(); }

    // ---- the native view's side
    cairo_surface_t* GetViewSurface() override { return m_GfxOffscreen.GetSurface(); }
    bool OnViewMouseDown(long x, long y, uint64_t flags, int clicks) override;
    bool OnViewMouseUp(long x, long y, uint64_t flags) override { return OnMouseUp(x, y, flags); }
    bool OnViewMouseMove(long x, long y, uint64_t flags) override { return OnMouseMove(x, y, flags); }
    bool OnViewFlagsChanged(uint64_t flags) override { return OnFlagsChanged(flags); }
    bool OnViewKeyDown(unsigned short ch, uint64_t flags) override { return DispatchKeyDown(ch, flags); }
    bool OnViewKeyUp(unsigned short ch, uint64_t flags) override { return OnKeyUp(ch, flags); }
    void OnViewResized() override { OnSize(); }
    void OnViewDestroyed() override;

protected:
    bool m_bTextCursorOn = false;
    bool m_bTextCursorDrawn = false;
    CQV_MivoGfxContext m_GfxMat;
    CQV_MivoGfxContext m_GfxObjects;
    CQV_MivoGfxContext m_GfxOffscreen;
    CQV_MivoGfxContext m_GfxPreview;
    CQV_MivoGfxContext m_GfxTool;
    CQV_MivoGfxContext m_GfxRulerH;
    CQV_MivoGfxContext m_GfxRulerV;
    int64_t m_ScrollX = 0;
    int64_t m_ScrollY = 0;
    double m_MatWidth = 0.0, m_MatHeight = 0.0;
    double m_MaterialWidth = 0.0, m_MaterialHeight = 0.0;
    int64_t m_GridWidth = 0, m_GridHeight = 0;
    double m_MaterialShownWidth = 0.0, m_MaterialShownHeight = 0.0;
    double m_MatShownWidth = 0.0, m_MatShownHeight = 0.0;
    CQV_Rect<long> m_Extent;
    int64_t m_OriginX = 0, m_OriginY = 0;
    int64_t m_OriginInWindowX = 0, m_OriginInWindowY = 0;
    CQV_Rect<long> m_RulerRectH, m_RulerRectV;
    CQV_Rect<double> m_GridRect;
    CQV_MivoWorkspaceHost* m_pWorkspace;
    bool m_bMatAsGiven = false;
    int64_t m_RulerBandWidth = 0, m_RulerBandHeight = 0;
    int64_t m_MarginX = 0, m_MarginY = 0;
    int64_t m_PadX = 0, m_PadY = 0;
    int64_t m_TickLength = 0;
    int64_t m_LabelFontSize = 0;
    int64_t m_RulerThickness = 0;
    double m_Zoom = 1.0;
    bool m_bShowRulers = true;
    // The view the ruler layers were last drawn for (zoom, scroll, origin, size,
    // units, grid); the overlay draws them again when it differs.
    std::vector<double> m_RulerView;
    double m_CurrentAngle = 0.0;
    int64_t m_CursorOffsetX = 0, m_CursorOffsetY = 0;
    int32_t m_CursorId = 0;
    int32_t m_TextMode = 0;
    int32_t m_ToolId = 0;
    std::vector<int32_t> m_ToolStack;
    // The grip icon (0-18) of each grip position for the current handle style.
    int32_t m_ActiveHandleIcons[8] = {};
    int32_t m_ViewMode = 0;
    int64_t m_CutPreviewFlags = 0;
    bool m_bCutPreview = false;
    int m_nDrawHolds = 0;
    bool m_bDrawHeld = false;
    int m_nViewChangeHolds = 0;
    bool m_bViewChangeDue = false;
    uint64_t m_nScenesComposed = 0;
    CQV_MivoCutJobObjects m_CutPreviewLayouts[2];
    int32_t m_HandleStyle = 0;
    CQV_MivoObject* m_pHoverObject = nullptr;
    CQV_MivoPoint* m_pPenHoverNode = nullptr;
    std::vector<CQV_MivoObject*> m_PreviewLists[3];
    bool m_bCaptureFlag = false;
    bool m_bMouseDown = false;
    int64_t m_DragState = 0;
    int64_t m_ClientWidth = 0, m_ClientHeight = 0;
    long m_LastMouseX = 0, m_LastMouseY = 0;
    bool m_bToolbarShown = false;
    CQV_MivoToolUI* m_pPrevTool = nullptr;
    CQV_MivoToolUI* m_pCurrentTool = nullptr;

    CQV_MivoToolUI_Arrow m_ToolArrow;
    CQV_MivoToolUI_ArrowNode m_ToolArrowNode;
    CQV_MivoToolUI_Draw m_ToolDraw;
    CQV_MivoToolUI_Text m_ToolText;
    CQV_MivoToolUI_TextVert m_ToolTextVert;
    CQV_MivoToolUI_TextPath m_ToolTextPath;
    CQV_MivoToolUI_Zoom m_ToolZoom;
    CQV_MivoToolUI_ZoomOut m_ToolZoomOut;
    CQV_MivoToolUI_Hand m_ToolHand;
    CQV_MivoToolUI_TextArch m_ToolTextArch;
    CQV_MivoToolUI_EyeDropper m_ToolEyeDropper;
    CQV_MivoToolUI_DrawFreehand m_ToolDrawFreehand;
    CQV_MivoToolUI_DrawBrush m_ToolDrawBrush;
    CQV_MivoToolUI_Erase m_ToolErase;
    CQV_MivoToolUI_Ruler m_ToolRuler;
    CQV_MivoToolUI_Crop m_ToolCrop;
    CQV_MivoToolUI_Gradient m_ToolGradient;
    CQV_MivoToolUI_Distort m_ToolDistort;
    CQV_MivoToolUI_SelectLasso m_ToolSelectLasso;
    CQV_MivoToolUI_ShapeRect m_ToolShapeRect;
    CQV_MivoToolUI_ShapeCircle m_ToolShapeCircle;
    CQV_MivoToolUI_ShapePolygon m_ToolShapePolygon;
    CQV_MivoToolUI_ShapeStar m_ToolShapeStar;
    CQV_MivoToolUI_ShapeTriangle m_ToolShapeTriangle;
    CQV_MivoToolUI_ShapeSpiral m_ToolShapeSpiral;
    CQV_MivoToolUI_ShapeRectRounded m_ToolShapeRectRounded;
    CQV_MivoToolUI_Cut m_ToolCut;
    CQV_MivoToolUI_StencilBridge m_ToolStencilBridge;

    CQV_MivoMouseTrackState m_TrackState;
    uint64_t m_ModifierFlags = 0;
    CQV_MivoSnapContext m_Snap;
    QV_SNAP_RESULT m_LastSnap;
    QV_SNAP_RESULT m_LastSnapExact;

    CQV_MivoMatViewBridge* m_pView = nullptr;
    bool m_bOwnsView = false;
    // The guide a ruler drag moves (index in its direction's list), -1 for none.
    int64_t m_DraggedGuide = -1;

    // What the kept picture was drawn for; it is reused only for the same.
    struct SceneView {
        const CQV_MivoPage* page = nullptr;
        double zoom = 0.0;
        int64_t scrollX = 0, scrollY = 0, originX = 0, originY = 0;
        long width = 0, height = 0;
        long extentW = 0, extentH = 0;
        double matW = 0.0, matH = 0.0;
        uint64_t leafFlags = 0;
        bool grid = false, regMarks = false, guides = false;
        // Where the registration marks stand: they follow the design (or the selection),
        // so a move can take them out of the parts drawn again.
        std::vector<CQV_Rect<double>> markBoxes;
        bool operator==(const SceneView&) const = default;
    };
    SceneView SceneViewNow() const;
    // The boxes of the registration marks shown for the page now, built afresh; none
    // while they are not shown.
    std::vector<CQV_Rect<double>> RegMarkBoxesNow() const;
    // No cut preview and no preview objects: the plain picture of the page.
    bool IsPlainScene() const;
    void RefineSlice();
    void SchedulePendingRedraw();
    // The objects layer onto the shown layer with the frame and the rulers.
    void ShowObjectsLayer(bool toolLayerToo);
    void DrawSceneUnits(const std::vector<uint32_t>& units, CQV_MivoGfxContext& context, unsigned long mode);
    // The kept picture taken before the layers are made again for a zoom.
    void KeepScenePicture();
    // The mat's picture and the page's for a new view (zoom, scroll or size); put off
    // while a view change is held.
    void ShowViewChange();
    CQV_MivoMatSceneIndex m_SceneIndex;
    // A view rectangle in 1/96 inch, grown by the pixels a unit may paint past its box.
    CQV_Rect<double> SceneUnitsOf(const CQV_Rect<long>& view) const;
    // A box in 1/96 inch as view pixels, grown the same way.
    CQV_Rect<long> ViewRectOfUnits(const CQV_Rect<double>& box) const;
    SceneView m_SceneView;
    SceneView m_KeptView;
    bool m_bSceneValid = false;
    cairo_surface_t* m_pKeptPicture = nullptr;
    std::vector<CQV_Rect<long>> m_PendingRects;
    // A first drawing in paint order: the units meeting the view and how many are drawn;
    // it holds while the whole view is the one part pending and the index is the same.
    std::vector<uint32_t> m_InOrderUnits;
    size_t m_nInOrderDrawn = 0;
    size_t m_nInOrderIndexSize = kNoInOrderPlan;
    static constexpr size_t kNoInOrderPlan = ~size_t(0);
    // Anything else drawn into the objects layer or put in the parts pending gives it up.
    void DropInOrderPlan()
    {
        m_InOrderUnits.clear();
        m_nInOrderIndexSize = kNoInOrderPlan;
    }
    CQV_Rect<long> m_LiftedRect;
    bool m_bLifted = false;
    bool m_bRefineQueued = false;
    // What drawing one unit into a part took lately, seconds: the slices cut their parts
    // and stop by it, so that no slice runs long past its time.
    double m_SliceUnitSeconds = 30e-6;
    // Draws into the objects layer so far: a kept hover outline is drawn over one of them.
    uint64_t m_nSceneDraws = 0;
    struct HoverOutline;
    std::shared_ptr<HoverOutline> m_pHoverOutline;
    bool m_bHoverSliceQueued = false;
    bool DrawHoverSlice();
    void ShowHoverPicture();
    // Whether the current page still holds the object (it may have gone since it was seen).
    bool HoldsObject(const CQV_MivoObject* object) const;
    void ScheduleHoverSlice();
    std::shared_ptr<int> m_pAlive = std::make_shared<int>(0);
    // Strokes too costly to draw between events, drawn on workers.
    std::unique_ptr<CQV_MivoMatHeavyStrokes> m_pHeavyStrokes;
    // The same for the hover outline, and the hover last shown, to show again when the
    // picture of its outline is there.
    std::unique_ptr<CQV_MivoMatHeavyStrokes> m_pHeavyHover;
    CQV_MivoObject* m_pHoverShown = nullptr;
    uint64_t m_nHoverShownFlags = 0;
    CQV_Color m_HoverShownColour;
    // The same for the cut preview.
    std::unique_ptr<CQV_MivoMatHeavyStrokes> m_pHeavyPreview;
    // Draws the object as its Draw does with the colours a and b, a shape of many points
    // offering its fill and strokes to heavy; second tells a second drawing of the same
    // object (its paintings' pictures apart).
    void DrawOfferingHeavy(CQV_MivoMatHeavyStrokes& heavy, CQV_MivoObject* object, CQV_MivoGfxContext& context,
                           uint64_t flags, const CQV_Color* a, const CQV_Color* b, bool second = false);
    size_t m_DrawnUnits = 0;

private:
    void CreateLayers(long cw, long ch);
    void DragGuide(long px, long py, bool vertical);
    void DrawSnapFeedback(CQV_Rect<long>& dirty);
    void ShowSelectionReadout();
    void ClampMoveToMat(double& x, double& y, double w, double h) const;
    // The active cutter's registration marks, brought up to date for the page.
    void DrawMatRegMarks(CQV_MivoGfxContext& context, bool build);
    // The marks a brand painter adds after the common picture (a set of mark bits).
    void DrawBrandMarks(const QV_MAT_STYLE& style, unsigned marks, uint32_t arrow, uint32_t marker, int corner,
                        CQV_MivoGfxContext& context);
    // The common picture, the painter's marks, then the canvas and the rulers.
    void PaintBrandPicture(QV_MAT_STYLE& style, unsigned marks, uint32_t arrow, uint32_t marker, int corner,
                           CQV_MivoGfxContext& context);
    // The cutter's reach inside the mat, view pixels before the scroll translation.
    CQV_Rect<long> CutterLimitRect(const CQV_Rect<long>& cut) const;

public:
    // ---- keyboard and commands
    // A key press: the special keys first, then the tool's key handler and the letter
    // shortcuts. The view calls this with the key's character (or function-key code).
    bool DispatchKeyDown(unsigned short ch, uint64_t flags);
    // The tool's key handler, then the letter shortcuts; never handled by a shortcut.
    bool OnKeyDown(unsigned short ch, uint64_t flags);
    bool OnModifiersReleased();
    bool OnSpaceKey();
    void OnLeftArrowKey();
    void OnRightArrowKey();
    void OnUpArrowKey();
    void OnDownArrowKey();
    void OnForwardDeleteKey();
    void OnDeleteKey();
    void OnEnterKey();
    void OnReturnKey();
    void OnEscapeKey();
    uint64_t GetModifierFlags() const { return m_ModifierFlags; }
    // 0 left, 1 right, 2 up, 3 down, by the arrow-key increment, as one undo step named
    // by the text id (0: "Nudge Object").
    void NudgeSelection(int direction, unsigned long textId = 0);
    // Node commands of the node tools. Deleting is one undo step; sub-paths left with
    // fewer than two anchors go, and so do objects left with no sub-path.
    void DeleteSelectedNodes();
    // Moves the picked nodes by (dx, dy) inches and shows them; no undo step (the node
    // tool's drag records its own).
    void MoveSelectedNodes(double dx, double dy);
    void ShowNodesOnToolLayer(CQV_MivoSelection& selection, uint64_t drawFlags);
    // The selection's node marks alone, under the view transform.
    void DrawNodeMarks(CQV_MivoGfxContext& context);
    void GetScrollPosition(long* x, long* y) const
    {
        *x = long(m_ScrollX);
        *y = long(m_ScrollY);
    }

    // Context menus: loaded from the workspace's layout when the mat is created;
    // SetupContextMenus then takes their submenus and trims them.
    bool LoadContextMenus();
    void SetupContextMenus();
    bool OnRightMouseDown(long x, long y, uint64_t flags);
    void ShowDocumentMenu(double x, double y);
    void ShowObjectMenu(double x, double y);
    void OnContextCommand(unsigned long id);
    TQV_Delegate1<unsigned long>* NewContextMenuDelegate();
    CQV_Menu& GetDocumentMenu() { return m_MenuDocument; }
    CQV_Menu& GetObjectMenu() { return m_MenuObject; }
    // The menu last popped up (null before the first).
    CQV_Menu* GetShownMenu() const { return m_pShownMenu; }
    bool OnViewRightMouseDown(long x, long y, uint64_t flags) override { return OnRightMouseDown(x, y, flags); }

protected:
    CQV_Menu m_MenuDocument;
    CQV_Menu m_MenuObject;
    CQV_Menu m_MenuOrientation;
    CQV_Menu m_MenuMatSizes;
    CQV_Menu m_MenuMaterialSizes;
    CQV_Menu m_MenuUnits;
    CQV_Menu m_MenuObjectCombine;
    CQV_Menu* m_pShownMenu = nullptr;

    // ---- mat view and text cursor
public:
    // The view's paint: the offscreen layer at the visible part of the view, then the
    // text cursor when it is on; a pending caret blink (view mode 4) turns it over first.
    void PaintToContext(CQV_MivoMatPaintTarget& target) override;
    // A copy of the offscreen layer as it stands (the caller destroys it with
    // cairo_surface_destroy); null without the layer.
    // A copy of an image surface as it stands; null for any other kind or on failure.
    static cairo_surface_t* CopyImageSurface(cairo_surface_t* pSurface);
    cairo_surface_t* CreateViewImage();
    // Starts or stops the blinking text cursor of the current page.
    void ShowTextCursor(bool on);
    // The text cursor line in 1/96 inch.
    void SetTextCursorLine(double x1, double y1, double x2, double y2);
    // The cursor line of the single selected text.
    void UpdateTextCursor();
    // One blink: the cursor turns over (while the page shows it).
    void BlinkTextCursor();
    // The frame and the cursor line into the target; turns the cursor over.
    void DrawTextCursor(CQV_MivoMatPaintTarget& target);
    bool IsTextCursorOn() const { return m_bTextCursorOn; }
    // The page's text cursor is on (typing), whether or not the blink shows it now.
    bool IsPageTextCursorShown() const;
    const double* GetTextCursorLine() const { return m_TextCursorLine; }
    // The document's insertion point as the cursor knows it, inches.
    double m_TextInsertX = 0.0, m_TextInsertY = 0.0;
    bool IsTextCursorDrawn() const { return m_bTextCursorDrawn; }
    const CQV_Rect<long>& GetTextCursorBox() const { return m_TextCursorBox; }
    const CQV_Rect<long>& GetTextCursorViewBox() const { return m_TextCursorViewBox; }
    // The drop point in inches while a drop is being placed.
    bool GetDropPlacement(double* x, double* y) const;

    void OnViewTextCursorTimer() override { RepaintTextLayer(); }
    void OnViewMouseEntered() override { RefreshCursor(); }
    bool OnViewScrollWheel(double dy, uint64_t flags) override;
    bool OnViewEditAction(int action) override;
    bool OnViewDropFiles(const std::vector<std::string>& paths, long x, long y) override;
    bool OnViewDropItems(const std::vector<uint64_t>& ids, long x, long y) override;
    bool OnViewDropPicture(const std::vector<unsigned char>& png, long x, long y) override;

protected:
    double m_TextCursorLine[4] = {};
    CQV_Rect<long> m_TextCursorBox;
    CQV_Rect<long> m_TextCursorViewBox;
    bool m_bDropPlacement = false;
    double m_DropX = 0.0, m_DropY = 0.0;

private:
    // The cursor line in view pixels of the visible area.
    void TextCursorViewLine(long* x1, long* y1, long* x2, long* y2) const;
    void StrokeTextCursor(CQV_MivoMatPaintTarget& target);
    // Runs the drop with the drop point as the placement point.
    template <class Drop>
    bool PlaceDrop(long x, long y, Drop drop);
};

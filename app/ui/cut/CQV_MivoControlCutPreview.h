#pragma once
// The cut preview of the cut settings windows and its scroll view: a grey
// canvas with the cutter's mat drawn white and to scale, the job's objects
// where the cutter will cut them, and rulers along the top and left. In target
// mode a red marker shows the head, and a press on the mat reports the mat
// position. The drawing surface is the size of the visible area.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/bridges/CQV_MivoCutPreviewView.h"
#include "toolkit/core/CQV_Point.h"
#include "toolkit/core/TQV_Event.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQV_Control.h"
#include "toolkit/ui/QV_PaintedControl.h"

class CQV_MivoControlCutPreviewData;
class CQV_MivoMatHeavyStrokes;
class CQV_MivoControlCutPreview_Cutter;
class CQV_MivoCutter;
class CQV_MivoData;
class CQV_MivoObject;
struct CUT_JOB_LIST;

class CQV_MivoControlCutPreview;

// The preview draws the part it shows itself; its scroll view only passes on the
// window's news: a move of the scroll area redraws the preview, a new window size
// sets up its picture again.
class CQV_MivoControlCutPreviewScrollView : public CQV_Control, public QV_CutPreviewScrollClient {
public:
    ~CQV_MivoControlCutPreviewScrollView() override;
    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }
    void OnScrollChangedNotification() override;
    void OnSizeChanged() override;

    CQV_MivoControlCutPreview* m_pPreview = nullptr;  // set by the preview it holds

private:
    QV_CutPreviewScrollLink* m_pLink = nullptr;
};

class CQV_MivoControlCutPreview : public CQV_Control, public QV_PaintedControl {
public:
    // Update flags: 2 new surface, 4 set up again and fit the mat, 8 no redraw.
    static constexpr int64_t kUpdateContent = 2;
    static constexpr int64_t kUpdateFit = 4;
    static constexpr int64_t kUpdateFrame = 8;
    // Zoom kinds.
    enum { kZoomWidth = 0, kZoomSelection = 1, kZoomFit = 2, kZoomIn = 3, kZoomOut = 4, kZoomFrame = 5 };
    // Modes.
    enum { kModeObjects = 0, kModeTarget = 1 };
    static constexpr uint64_t kDrawFlags = 0x5807;
    static constexpr uint64_t kDrawSelectedOnly = 0x200000;
    static constexpr uint32_t kCanvasColour = 0xFF777777;
    static constexpr uint32_t kMatColour = 0xFFFFFFFF;
    static constexpr uint32_t kRulerColour = 0xFFDDDDDD;
    static constexpr uint32_t kMarkerColour = 0xFF0000FF;
    static constexpr uint32_t kArrowColour = 0xFF98551E;

    CQV_MivoControlCutPreview(CQV_MivoData* pDocument, CQV_MivoControlCutPreviewScrollView* pScroll);
    ~CQV_MivoControlCutPreview() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t, int64_t, int64_t) override { return Setup(); }
    // The view's paint: a new surface when the view changed size, then the picture.
    void Draw(cairo_t* pContext) override;
    void OnMouseDown(int64_t x, int64_t y, uint64_t modifiers) override;
    void OnMouseUp(int64_t x, int64_t y, uint64_t modifiers) override;
    void OnMouseDragged(int64_t x, int64_t y, uint64_t modifiers) override;

    virtual bool Setup();
    virtual void SetMode(int mode) { m_nMode = mode; }
    virtual int GetMode() const { return m_nMode; }
    virtual void SetData(CQV_MivoControlCutPreviewData* pData, bool render);
    // Frames the preview for a cutter model (the active cutter when none is given).
    virtual void InitForCutter(CQV_MivoCutter* pCutter = nullptr);
    void SetupForCutter(CQV_MivoCutter* pCutter) { InitForCutter(pCutter); }
    virtual void DrawRulers(CQV_MivoGfxContext& g, const CQV_Rect<long>& visible);
    virtual void DrawMatDecoration(CQV_MivoGfxContext&, const CQV_Rect<long>&) {}
    // Rows of edge arrows beside the mat, showing which way the material feeds.
    virtual void DrawBottomArrows(CQV_MivoGfxContext& g);
    virtual void DrawTopArrows(CQV_MivoGfxContext& g);
    virtual void LayoutMat(CQV_Rect<long>* pContent, double a, double b);
    virtual void FillMat(CQV_MivoGfxContext& g);
    virtual void DrawObjectList(CQV_MivoGfxContext& g, const std::vector<CQV_MivoObject*>& objects);
    // The frame picture's pieces over the job.
    virtual void DrawFrame(CQV_MivoGfxContext& g);
    virtual void OnMatSize(double, double) {}
    virtual void CreateSurface(int64_t width, int64_t height);
    virtual void Render(int flags);
    virtual uint64_t GetDrawFlags() const { return kDrawFlags; }

    void Zoom(int kind, int ignored, double value);
    void Update(int64_t flags);
    void SetCorner(int corner) { m_nCorner = corner; }
    double ComputeFit(int kind, int64_t* pX, int64_t* pY);
    void ViewToMat(int64_t vx, int64_t vy, double* pX, double* pY) const;
    // The scrollable size in view pixels.
    void GetContentSize(int64_t* pWidth, int64_t* pHeight) const;
    void ScrollTo(int64_t x, int64_t y);

    void SetTargetMode(bool on) { m_nMode = on ? kModeTarget : kModeObjects; }
    bool IsTargetMode() const { return m_nMode == kModeTarget; }
    // A press on the mat at a position in inches: in target mode it goes to the
    // point event and nowhere else.
    bool OnMatPress(CQV_Point<double> mat) { return IsTargetMode() && m_eventPoint.Fire(mat); }

    CQV_MivoControlCutPreviewData* GetData() const { return m_pData; }
    CQV_MivoCutter* GetCutter() const { return m_pCutter; }
    double GetZoom() const { return m_fScale; }
    int GetZoomMode() const { return m_nZoomMode; }
    int64_t GetUpdateCount() const { return m_nUpdates; }
    int64_t GetLastUpdateFlags() const { return m_nLastFlags; }
    int GetCorner() const { return m_nCorner; }
    uint64_t GetFrameFlags() const { return m_nFrameFlags; }
    const CQV_Rect<long>& GetMatRect() const { return m_rectMat; }
    // The cutter drawn around the mat; null for kinds without one, or when its
    // pictures could not be read.
    CQV_MivoControlCutPreview_Cutter* GetFrame() const { return m_pFrame.get(); }
    double GetFrameLeft() const { return m_fFrameLeft; }
    double GetFrameTop() const { return m_fFrameTop; }
    int64_t GetScrollX() const { return m_nScrollX; }
    int64_t GetScrollY() const { return m_nScrollY; }
    // The view pixel where a mat point (inches, design axes) is drawn.
    void MatToView(double x, double y, double* pVx, double* pVy) const;
    // The ruler ticks in view pixels along the top (or left) band with their labels,
    // as the rulers draw them; an empty label where labels are thinned out.
    void GetRulerTicks(bool top, std::vector<std::pair<double, std::string> >& out) const;
    // How many edge arrows fit beside a mat edge of this many view pixels.
    static int64_t ArrowCount(int64_t pixels) { return pixels > 17 ? pixels / 18 : 0; }

    // Fired with the mat position (inches) of a press in target mode.
    TQV_Event<CQV_Point<double> > m_eventPoint;

    static constexpr int64_t kMarginX = 20, kMarginY = 20, kRulerBand = 16;

private:
    int CutterKind() const;
    int Orientation() const;
    void MatExtents(double* pHeight, double* pWidth) const;
    // Whether the job moves to the origin corner (origin cut mode, not a Karto).
    bool ShiftsToOrigin() const;
    void JobShift(double* pX, double* pY) const;
    void ClampScroll();
    void DrawTarget(CQV_MivoGfxContext& g, bool cornerMark);
    // The mat the job is laid out on: the copies area while the job list repeats
    // the job, else the document's mat.
    void JobMatExtents(double* pHeight, double* pWidth) const;
    const CUT_JOB_LIST* CopiesJobList() const;
    void DrawCopies(CQV_MivoGfxContext& g, uint64_t drawFlags, const CQV_Rect<double>& bounds);
    void DrawObjects(CQV_MivoGfxContext& g, uint64_t drawFlags);
    // The copies' steps in content units and their counts along x and y.
    void CopiesGrid(const CUT_JOB_LIST& jobs, const CQV_Rect<double>& bounds, double* pStepX, double* pStepY,
                    int64_t* pCountX, int64_t* pCountY) const;
    void DrawArrows(CQV_MivoGfxContext& g, bool top);

    CQV_MivoData* m_pDocument;
    CQV_MivoControlCutPreviewScrollView* m_pScroll;
    CQV_MivoControlCutPreviewData* m_pData = nullptr;
    CQV_MivoCutter* m_pCutter = nullptr;
    CQV_MivoGfxContext m_Surface;
    uint64_t m_nFrameFlags = 0;
    int m_nMode = kModeObjects;
    int m_nCorner = 3;
    double m_fFrameTop = 3.0, m_fFrameLeft = 3.5;
    int64_t m_nOriginX = kMarginX, m_nOriginY = kMarginY;
    double m_fMatWidth = 0, m_fMatHeight = 0;
    double m_fScale = 1.0;
    CQV_Rect<long> m_rectMat;
    CQV_Rect<long> m_rectContent;
    std::unique_ptr<CQV_MivoControlCutPreview_Cutter> m_pFrame;
    // The frame while its pictures are read on a worker; the preview shows the mat alone.
    std::unique_ptr<CQV_MivoControlCutPreview_Cutter> m_pWaitingFrame;
    // Fills and strokes too costly to draw between events, drawn on workers; each drawing
    // of the job (one a copy) gives its objects' paintings pictures of their own.
    std::unique_ptr<CQV_MivoMatHeavyStrokes> m_pHeavyStrokes;
    uint64_t m_nJobDrawing = 0;
    // Paintings still being drawn on workers.
    size_t GetPendingPaintCount() const;
    // Tells a frame-pictures callback that came late that the preview is gone.
    std::shared_ptr<int> m_pAlive = std::make_shared<int>(0);
    int m_nDrag = 0;
    int64_t m_nDragX = 0, m_nDragY = 0;
    int64_t m_nScrollX = 0, m_nScrollY = 0;
    int64_t m_nSurfaceWidth = 0, m_nSurfaceHeight = 0;
    int m_nZoomMode = 0;
    int64_t m_nUpdates = 0;
    int64_t m_nLastFlags = 0;
};

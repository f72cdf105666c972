#pragma once
// The nesting dialog's own picture of the mat: the mat (oriented as the document's) on grey with
// rulers in inches from its corner, and the objects, first the page's layers and after a
// computation the engine's placed copies. It draws the visible part into a surface its view copies;
// zoom and scroll are its own.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/bridges/CQV_MivoFxNestPreviewView.h"
#include "toolkit/core/CQV_Point.h"
#include "toolkit/ui/CQV_ControlScrollView.h"

class CQV_MivoData;
class CQV_MivoFxDialog_Nest;
class CQV_MivoGfxContext;
class CQV_MivoMatHeavyStrokes;
class CQV_MivoObject;

class CQV_MivoControlFxNestPreview : public CQV_ControlScrollViewContent, public CQV_MivoFxNestPreviewViewClient {
public:
    // Zoom kinds.
    enum { kZoomFitWidth = 0, kZoomObjects = 1, kZoomPage = 2, kZoomIn = 3, kZoomOut = 4, kZoomActual = 5 };
    // Render flags: 2 keeps the zoom when the visible size changed.
    enum { kRenderKeepZoom = 2 };
    static constexpr double kBorder = 20;         // pixels around the content
    static constexpr double kRulerThickness = 16; // pixels

    explicit CQV_MivoControlFxNestPreview(CQV_MivoFxDialog_Nest* pDialog);
    ~CQV_MivoControlFxNestPreview() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    // Takes the mat from the document and fits it into the view.
    bool OnCreate(uint64_t id, int64_t ignored, int64_t ownerParam) override;
    void GetContentSize(double* pWidth, double* pHeight) const override;
    virtual void ScrollTo(int64_t x, int64_t y);
    void OnScroll(double x, double y) override;
    void OnScrolled(int64_t x, int64_t y) override;
    void OnSizeChanged() override;
    virtual void DrawRulers(CQV_MivoGfxContext& g, const CQV_Rect<long>& rect);
    // first and second as the document's mat extents (height, width); answers the content rectangle
    // in internal units.
    virtual CQV_Rect<double> SetMatSize(double first, double second);

    // The objects are not owned; the list is copied.
    void SetObjects(const std::vector<CQV_MivoObject*>& objects, bool redraw);
    void Render(int flags);
    void Blit() { Redraw(); }
    double ComputeZoom(int kind, int64_t* pScrollX, int64_t* pScrollY);
    void Zoom(int kind, double step);
    void DrawObjects(CQV_MivoGfxContext& g);
    // Shapes the last drawing left out, too far out or of too many points to draw.
    int64_t GetSkippedCount() const { return m_nSkipped; }

    void OnViewDraw() override { Render(0); }
    // While frozen the picture stays as last drawn: the objects are not read, since a
    // worker reads them meanwhile.
    void SetFrozen(bool frozen) { m_bFrozen = frozen; }
    CQV_MivoGfxContext* GetViewSurface() const override { return m_pContext.get(); }
    // Fills and strokes of the shown objects still being drawn on workers.
    size_t GetPendingPaintCount() const;

    double GetZoom() const { return m_fZoom; }
    double GetMatWidth() const { return m_fMatWidth; }
    double GetMatHeight() const { return m_fMatHeight; }
    const std::vector<CQV_MivoObject*>& GetObjects() const { return m_vObjects; }

private:
    CQV_MivoData* Document() const;
    void SetMatSizeFromDocument();

    std::unique_ptr<CQV_MivoGfxContext> m_pContext;
    CQV_Point<long> m_ContextSize{0, 0};
    double m_fMarginY = 1.0; // inches of grey above the mat
    double m_fMarginX = 1.0; // and to its left
    double m_fMatWidth = 12.0;
    double m_fMatHeight = 12.0;
    double m_fZoom = 1.0;
    CQV_Rect<double> m_MatRect;     // internal units
    CQV_Rect<double> m_ContentRect; // internal units
    std::vector<CQV_MivoObject*> m_vObjects;
    CQV_MivoFxDialog_Nest* m_pDialog = nullptr;
    bool m_bRendering = false;
    bool m_bFrozen = false;
    int64_t m_nSkipped = 0;

    void DrawObject(CQV_MivoGfxContext& g, CQV_MivoObject* o);
    // Says in the preview that shapes were left out of it.
    void DrawSkippedNote(CQV_MivoGfxContext& g, const CQV_Rect<long>& rect);
    // A fitting scroll position the scroll view could not take yet (its document was not laid out);
    // tried again at the next renders.
    CQV_Point<int64_t> m_PendingScroll{0, 0};
    int m_nPendingScrollTries = 0;
    std::unique_ptr<CQV_MivoMatHeavyStrokes> m_pHeavyStrokes;
};

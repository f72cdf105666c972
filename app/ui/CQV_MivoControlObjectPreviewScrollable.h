#pragma once
// A list of document objects shown inside a scroll view, zoomable (in, out, fit the
// objects, fit the content), with mouse hooks and an overlay for subclasses. Only
// the visible part is drawn, into a surface of the visible size.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/bridges/CQV_MivoAutotraceViews.h"
#include "toolkit/core/CQV_Point.h"
#include "toolkit/ui/CQV_ControlScrollView.h"

class CQV_MivoGfxContext;
class CQV_MivoObject;

class CQV_MivoControlObjectPreviewScrollable : public CQV_ControlScrollViewContent,
                                               public CQV_MivoAutotraceViewClient {
public:
    enum { kZoomFitWidth = 0, kZoomFitObjects = 1, kZoomFitContent = 2, kZoomIn = 3, kZoomOut = 4, kZoomActual = 5 };
    static constexpr long kFlagGrid = 4;

    CQV_MivoControlObjectPreviewScrollable();
    ~CQV_MivoControlObjectPreviewScrollable() override;

    // A view of the preview's class from a layout, or the scroll view to show it in.
    bool Attach(QV_NATIVE_VIEW view) override;
    void GetContentSize(double* pWidth, double* pHeight) const override;
    void OnScroll(double x, double y) override;

    // The vector stays the caller's and must outlive the preview; null keeps the
    // previous objects.
    virtual void SetObjects(const std::vector<CQV_MivoObject*>* pObjects, long flags);
    virtual void Zoom(int kind, double step);
    virtual void Render();
    virtual void DrawObjects();
    virtual void DrawOverlay() {}
    // Positions in the visible area's pixels.
    virtual int OnMouseDown(int64_t x, int64_t y, uint64_t flags);
    virtual int OnMouseUp(int64_t x, int64_t y, uint64_t flags);
    virtual int OnMouseDrag(int64_t x, int64_t y, uint64_t flags);
    void Refresh();

    // A visible-area pixel as document inches.
    void ViewToDocument(int64_t x, int64_t y, double* pX, double* pY);

    double GetZoom() const { return m_fZoom; }
    const CQV_Rect<double>& GetObjectsBounds() const { return m_Bounds; }
    CQV_MivoGfxContext* GetSurface() const { return m_pSurface.get(); }

    CQV_MivoGfxContext* GetViewSurface() const override { return m_pSurface.get(); }
    void OnViewMouseDown(int64_t x, int64_t y) override { OnMouseDown(x, y, 0); }
    void OnViewMouseMove(int64_t x, int64_t y) override { OnMouseDrag(x, y, 0); }
    void OnViewMouseUp(int64_t x, int64_t y) override { OnMouseUp(x, y, 0); }

protected:
    double ComputeZoom(int kind, int64_t* pScrollX, int64_t* pScrollY);
    void ContentSize(double* pWidth, double* pHeight) const;
    std::unique_ptr<CQV_MivoGfxContext> m_pSurface;
    const std::vector<CQV_MivoObject*>* m_pObjects = nullptr;  // not owned
    double m_fMarginX = 0.25, m_fMarginY = 0.25;               // inches
    double m_fZoom = 1.0;                                      // pixels per 1/96 inch
    CQV_Rect<double> m_Bounds{0, 0, 0, 0};                     // inches
    long m_nFlags = 0;
};

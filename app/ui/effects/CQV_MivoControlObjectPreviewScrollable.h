#pragma once
// A list of document objects shown inside a scroll view, zoomable (in, out, fit the
// objects, fit the content, actual size), with an optional one-inch grid, mouse hooks
// and an overlay for subclasses. Only the visible part is drawn, into a surface of
// the visible size.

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
    bool OnCreate(uint64_t id, int64_t ignored, int64_t ownerParam) override;
    // Only recorded.
    void Enable(bool enable) override { m_bEnable = enable; }
    // Pixels at the current zoom, insets included.
    void GetContentSize(double* pWidth, double* pHeight) const override;
    void OnScroll(double x, double y) override;
    virtual void ScrollTo(int64_t x, int64_t y);
    virtual void SyncScroll();
    virtual void OnSize(int64_t width, int64_t height);

    // The vector stays the caller's and must outlive the preview; null keeps the
    // previous objects. Flag 4 (kFlagGrid) shows the one-inch grid. Fits the objects.
    virtual void SetObjects(const std::vector<CQV_MivoObject*>* pObjects, long flags);
    virtual void ClearAndRefresh();
    virtual bool HasSurface() const;
    virtual void Zoom(int kind, double step);
    virtual void Render();
    virtual void CreateSurface(long width, long height);
    virtual void DrawGrid(const CQV_Rect<long>& content);
    virtual void DrawObjects();
    virtual void DrawOverlay() {}
    // Inches over the vector: 1 x 1 and (0, 0) without objects.
    virtual void GetObjectsSize(double* pWidth, double* pHeight) const;
    virtual void GetObjectsPosition(double* pX, double* pY) const;
    // The union of the objects' bounds in inches; false (nothing written) without a vector.
    virtual bool GetObjectsBounds(CQV_Rect<double>* pOut) const;
    // Positions in the visible area's pixels.
    virtual int OnMouseDown(int64_t x, int64_t y, uint64_t flags);
    virtual int OnMouseUp(int64_t x, int64_t y, uint64_t flags);
    virtual int OnMouseDrag(int64_t x, int64_t y, uint64_t flags);
    // Renders the visible part and asks the view to show it.
    void Refresh();

    // A visible-area pixel as document inches.
    void ViewToDocument(int64_t x, int64_t y, double* pX, double* pY);

    double GetZoom() const { return m_fZoom; }
    const CQV_Rect<double>& GetObjectsBounds() const { return m_Bounds; }
    const CQV_Rect<long>& GetContentRect() const { return m_ContentRect; }
    const CQV_Rect<long>& GetDocumentRect() const { return m_DocumentRect; }
    CQV_MivoGfxContext* GetSurface() const { return m_pSurface.get(); }

    CQV_MivoGfxContext* GetViewSurface() const override { return m_pSurface.get(); }
    void OnViewMouseDown(int64_t x, int64_t y) override { OnMouseDown(x, y, 0); }
    void OnViewMouseMove(int64_t x, int64_t y) override { OnMouseDrag(x, y, 0); }
    void OnViewMouseUp(int64_t x, int64_t y) override { OnMouseUp(x, y, 0); }
    void OnViewMouseDownFlags(int64_t x, int64_t y, uint64_t flags) override { OnMouseDown(x, y, flags); }
    void OnViewMouseMoveFlags(int64_t x, int64_t y, uint64_t flags) override { OnMouseDrag(x, y, flags); }
    void OnViewMouseUpFlags(int64_t x, int64_t y, uint64_t flags) override { OnMouseUp(x, y, flags); }

protected:
    // Content size in inches: the objects and their margins, 1 x 1 without objects.
    void ContentSize(double* pWidth, double* pHeight) const;
    void SetContentSize(double width, double height);
    double ComputeZoom(int kind, int64_t* pScrollX, int64_t* pScrollY);
    bool HasObjects() const { return m_pObjects && !m_pObjects->empty(); }

    std::unique_ptr<CQV_MivoGfxContext> m_pSurface;
    int64_t m_nWidth = 0, m_nHeight = 0;
    CQV_Rect<long> m_ClientRect{0, 0, 0, 0};
    const std::vector<CQV_MivoObject*>* m_pObjects = nullptr;  // not owned
    double m_fMarginX = 0.25, m_fMarginY = 0.25;               // inches
    // Nothing sets the origin or the inset: kept at zero, but every layout step reads them.
    double m_fOriginY = 0.0, m_fOriginX = 0.0;  // inches
    long m_nInsetX = 0, m_nInsetY = 0;          // pixels
    long m_nAppliedInsetX = 0, m_nAppliedInsetY = 0;
    double m_fContentWidth = 1.0, m_fContentHeight = 1.0;  // inches
    double m_fZoom = 1.0;                                  // pixels per 1/96 inch
    CQV_Rect<long> m_ContentRect{0, 0, 96, 96};            // 1/96 inch
    CQV_Rect<long> m_DocumentRect{0, 0, 96, 96};
    CQV_Rect<double> m_Bounds{0, 0, 0, 0};  // inches
    long m_nFlags = 0;
    bool m_bEnable = true;
};

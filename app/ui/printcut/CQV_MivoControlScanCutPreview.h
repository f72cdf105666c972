#pragma once
// The scan-and-cut picture: the loaded photograph (or the straightened picture) at a
// zoom, with the four handles the user drags onto the mat's corners, and the magnifier
// that shows the picture at full size around the handle being moved.

#include <cstdint>
#include <memory>

#include "toolkit/ui/CQV_ControlScrollView.h"
#include "app/bridges/CQV_MivoAutotraceViews.h"

class CQV_Image;
class CQV_MivoGfxContext;

// The corner handles of both steps, owned by the dialog. Order: top-left, top-right,
// bottom-left, bottom-right; x and y in picture pixels.
struct MIVO_SCANCUT_HANDLES
{
    int nStep = 0; // 0 the mat corners in the photograph, 1 the mark points in the straightened picture
    double setA[4][2] = {};
    double setB[4][2] = {};
    double (*Current())[2] { return nStep == 1 ? setB : setA; }
};

// Packed 0x00BBGGRR colours of the corners, in the order above.
extern const uint32_t kMivoScanCutCornerColours[4];

class CQV_MivoControlScanCutZoomPreview : public CQV_Control, public CQV_MivoAutotraceViewClient {
public:
    explicit CQV_MivoControlScanCutZoomPreview(MIVO_SCANCUT_HANDLES* pHandles);
    ~CQV_MivoControlScanCutZoomPreview() override;
    // The native view: one of its class from a layout.
    bool Attach(QV_NATIVE_VIEW view) override;
    CQV_MivoGfxContext* GetViewSurface() const override { return m_pContext.get(); }
    // The magnifier only shows.
    void OnViewMouseDown(int64_t, int64_t) override {}
    void OnViewResized(int64_t w, int64_t h) override { SetViewSize(long(w), long(h)); }
    // Rebuilds the drawing surface at the view's size.
    void SetViewSize(long nWidth, long nHeight);
    // One picture pixel per magnifier pixel, (x, y) in the middle.
    void DrawAt(const CQV_MivoGfxContext* pPicture, double x, double y);
    CQV_MivoGfxContext* GetSurface() const { return m_pContext.get(); }

private:
    MIVO_SCANCUT_HANDLES* m_pHandles;
    std::unique_ptr<CQV_MivoGfxContext> m_pContext;
};

class CQV_MivoControlScanCutPreview : public CQV_ControlScrollViewContent, public CQV_MivoAutotraceViewClient {
public:
    enum { kZoomFit = 2, kZoomIn = 3, kZoomOut = 4 };
    enum { kRedrawKeepZoom = 2 };
    static constexpr double kHandleSize = 14;

    CQV_MivoControlScanCutPreview(MIVO_SCANCUT_HANDLES* pHandles, CQV_MivoControlScanCutZoomPreview* pMagnifier);
    ~CQV_MivoControlScanCutPreview() override;

    // The native view: one of its class from a layout, or a new one in a scroll view.
    bool Attach(QV_NATIVE_VIEW view) override;
    void GetContentSize(double* pWidth, double* pHeight) const override;
    CQV_MivoGfxContext* GetViewSurface() const override { return m_pView.get(); }
    void OnViewMouseDown(int64_t x, int64_t y) override { OnMouseDown(double(x), double(y)); }
    void OnViewMouseMoveShift(int64_t x, int64_t y, bool bShift) override
    {
        OnMouseDragged(double(x), double(y), bShift);
    }
    void OnViewMouseUp(int64_t, int64_t) override { OnMouseUp(); }
    void OnScrolled(int64_t x, int64_t y) override;
    void OnSizeChanged() override;

    // The size of the visible area; rebuilds the view surface.
    void SetViewSize(long nWidth, long nHeight);
    // Null shows no picture.
    void SetPicture(const CQV_Image* pImage);
    bool HasPicture() const { return m_pPicture != nullptr; }
    void SetZoom(int nMode, bool bRedraw, double fStep);
    double GetFitZoom() const;
    void Redraw(int nFlags);
    using CQV_ControlScrollViewContent::Redraw;

    // Positions in view pixels (the clip view's).
    void OnMouseDown(double a, double b);
    void OnMouseDragged(double a, double b, bool bShift);
    void OnMouseUp();

    double GetZoom() const { return m_fZoom; }
    double GetOriginX() const { return m_x0; }
    double GetOriginY() const { return m_y0; }
    int GetDraggedHandle() const { return m_nDragged; }
    CQV_MivoGfxContext* GetSurface() const { return m_pView.get(); }

private:
    void UpdateOrigin();

    MIVO_SCANCUT_HANDLES* m_pHandles;
    CQV_MivoControlScanCutZoomPreview* m_pMagnifier;
    std::unique_ptr<CQV_MivoGfxContext> m_pView;
    std::unique_ptr<CQV_MivoGfxContext> m_pPicture;
    long m_nViewWidth = 0, m_nViewHeight = 0;
    long m_nPictureWidth = 0, m_nPictureHeight = 0;
    double m_fZoom = 1.0;
    int64_t m_nScrollX = 0, m_nScrollY = 0;
    double m_x0 = 0, m_y0 = 0;
    long m_nMarginX = 0, m_nMarginY = 0;
    int m_nDragged = 0; // 0 none, 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right
    bool m_bMoved = false;
    double m_lastView[2] = {0, 0};
    double m_lastPicture[2] = {0, 0};
    double m_grab[2] = {0, 0};
};

// The preview's scroll view: it keeps the zoom the preview hands it, so that the
// document size it asks the preview for and the zoom agree.
class CQV_MivoControlScanCutPreviewScrollView : public CQV_ControlScrollView {
public:
    void SetZoom(double fZoom)
    {
        m_fZoom = fZoom;
        UpdateDocumentSize();
    }
    double GetZoom() const { return m_fZoom; }

private:
    double m_fZoom = 1.0;
};


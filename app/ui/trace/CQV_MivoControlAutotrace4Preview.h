/*
 * Keeps the state of an interactive picture view: three drawing surfaces it owns, a zoom, an
 * origin, a chosen tool and a drag state. The native view reaches it through the view-client
 * overrides, which pass mouse events unchanged to the public mouse handlers and hand out the back
 * surface. Tool and drag state are held apart, so choosing a tool leaves a drag under way as it
 * was.
 */
#pragma once
// The large picture of the auto-trace dialog: the source picture, the trace input
// laid over it, the last preview trace and the crop rectangle, which the user
// drags by its eight handles; also mask painting, colour picking and zoom.

#include <cstdint>
#include <memory>

#include "toolkit/core/CQV_Point.h"
#include "toolkit/ui/CQV_ControlScrollView.h"
#include "app/bridges/CQV_MivoAutotraceViews.h"

class CQV_Image;
class CQV_MivoAutotrace4Dialog;
class CQV_MivoGfxContext;
class CQV_MivoObject;

class CQV_MivoControlAutotrace4Preview : public CQV_ControlScrollViewContent, public CQV_MivoAutotraceViewClient {
public:
    enum { kToolNone = 0, kToolPick = 1, kToolMask = 3 };
    // The eight handles fill 3 to 10 and the move code follows at 11, so a ninth handle would
    // collide with it. Drag code 3 is a crop handle while tool code 3 is the mask tool; never
    // compare one member with the other's constants.
    enum { kDragNone = 0, kDragMove = 11, kDragMask = 12 };  // 3..10: crop handles
    static constexpr int64_t kHandleSize = 8;

    explicit CQV_MivoControlAutotrace4Preview(CQV_MivoAutotrace4Dialog* dialog);
    // Must be defined where CQV_MivoGfxContext is a complete type, because the unique_ptr members
    // delete it and this header only forward-declares it.
    ~CQV_MivoControlAutotrace4Preview() override;

    // The native view: one of its class from a layout, or a new one in a scroll view.
    bool Attach(QV_NATIVE_VIEW view) override;
    void GetClientRect(QV_RECT* pRect) override;
    void GetContentSize(double* pWidth, double* pHeight) const override;
    virtual void OnScrollTo(int64_t x, int64_t y);
    virtual void SetScrollView(CQV_ControlScrollView* scrollView);
    virtual void Update(bool redraw);
    void OnScroll(double x, double y) override;
    virtual void ResetView();

    void SetSourceImage(const CQV_Image* image);
    bool SetFilteredImage(const CQV_Image* image);
    bool SetFilteredImageCropped(const CQV_Image* image);
    void SetTracedObject(CQV_MivoObject* object, bool redraw);
    void Refresh(uint64_t flags);
    void Zoom(int kind, bool redraw, double step);
    void SetTool(int tool) { m_nTool = tool; }
    // Stores the value as given, with no clamping and no redraw; the caller has to ask for the
    // repaint.
    void SetImageAlpha(double opacity) { m_fImageOpacity = opacity; }
    double GetFitZoom();

    void OnMouseDown(int64_t x, int64_t y);
    void OnMouseMove(int64_t x, int64_t y);
    void OnMouseUp(int64_t x, int64_t y);

    void Render();
    void DrawCropOverlay();
    bool HitTestCropHandle(int64_t x, int64_t y);
    void PaintMask(int64_t x, int64_t y);

    // Lent, not given: the surface stays owned here, the pointer is null while there is no back
    // surface, and it dangles once that surface is replaced.
    CQV_MivoGfxContext* GetViewSurface() const override { return m_pBack.get(); }
    void OnViewMouseDown(int64_t x, int64_t y) override { OnMouseDown(x, y); }
    void OnViewMouseMove(int64_t x, int64_t y) override { OnMouseMove(x, y); }
    void OnViewMouseUp(int64_t x, int64_t y) override { OnMouseUp(x, y); }

    double GetZoom() const { return m_fZoom; }
    int GetDragState() const { return m_nDrag; }
    CQV_Point<int64_t> GetOrigin() const { return m_Origin; }
    CQV_MivoGfxContext* GetOverlay() const { return m_pOverlay.get(); }
    // A reference to the live member, so copy it to keep an outline across later changes.
    const CQV_Rect<int64_t>& GetBrushOutline() const { return m_BrushOutline; }

private:
    void RedrawView();
    bool MakeOverlay(const CQV_Image* image, uint32_t zeroColour);
    CQV_Point<int64_t> HandlePoint(int code) const;
    void ImagePoint(int64_t x, int64_t y, double* ix, double* iy) const;
    void PickColor(double ix, double iy, bool hover);

    CQV_MivoAutotrace4Dialog* m_pDialog = nullptr;
    std::unique_ptr<CQV_MivoGfxContext> m_pBack;
    std::unique_ptr<CQV_MivoGfxContext> m_pImage;
    std::unique_ptr<CQV_MivoGfxContext> m_pOverlay;
    CQV_Rect<int64_t> m_ImageRect;
    int64_t m_MarginX = 0;
    int64_t m_MarginY = 0;
    double m_fZoom = 1.0;
    CQV_Point<int64_t> m_Origin;
    double m_fImageOpacity = 1.0;
    int m_nTool = kToolNone;
    int m_nDrag = kDragNone;
    CQV_Point<int64_t> m_Last;
    CQV_Point<int64_t> m_Grab;
    bool m_bMoved = false;
    CQV_Rect<int64_t> m_BrushOutline;
    // A plain pointer, unlike the surfaces above, so replacing it frees nothing by itself; null at
    // first.
    CQV_MivoObject* m_pTraced = nullptr;
};

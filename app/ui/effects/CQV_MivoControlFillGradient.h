#pragma once
// The gradient editor's two drawn controls: the gradient bar, which shows a
// gradient in a sunken frame (and, on the settings page, keeps the colour
// button and the position field in step with the selected stop), and the stop
// slider under it, whose triangular handles select, add, move and remove stops.

#include <cairo.h>

#include <cstdint>

#include "app/bridges/CQV_MivoPropSideBarViews.h"
#include "toolkit/core/CQV_Point.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/graphics/CQV_MivoGradient.h"
#include "toolkit/ui/CQV_Control.h"

class CQV_ControlColorButton;
class CQV_ControlEditBox;
class CQV_MivoControlFillGradientSlider;

// Copies a control's picture into a view's context; shared by both controls.
class CQV_MivoGradientPictureControl : public CQV_Control, public CQV_MivoPropViewClient {
public:
    ~CQV_MivoGradientPictureControl() override;
    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t, int64_t, int64_t) override;
    void DrawView(cairo_t* pContext, int64_t, int64_t) override;
    void OnViewSizeChanged(int64_t width, int64_t height) override;
    // Without a view the control is this size; a view gives its own.
    void SetSize(int64_t width, int64_t height) override;
    cairo_surface_t* GetPicture() const { return m_Surface.GetSurface(); }
    virtual void Draw() = 0;

protected:
    void ShowPicture();
    CQV_MivoGfxContext m_Surface;
    CQV_Rect<long> m_Client{0, 0, 200, 24};
};

class CQV_MivoControlFillGradient : public CQV_MivoGradientPictureControl {
public:
    CQV_MivoControlFillGradient(CQV_MivoGradient* pGradient, CQV_MivoControlFillGradientSlider* pSlider,
                                CQV_ControlColorButton* pColour, CQV_ControlEditBox* pPosition,
                                CQV_MivoControlFillGradient* pLinked);

    bool OnCreate(uint64_t id, int64_t a, int64_t b) override;
    // The stop (or none) the colour button and the position field show.
    void SelectStop(CQV_MivoGradient::GRADIENT_RECORD* pStop);
    CQV_MivoGradient::GRADIENT_RECORD* GetSelectedStop() const { return m_pSelected; }
    void Draw() override;
    // Draws, shows it, then the slider.
    void Redraw() override;
    // The linked bar first, then this one and the slider.
    void RefreshAll();
    void SetShowAsLinear(bool linear) { m_bShowAsLinear = linear; }
    CQV_MivoGradient* GetGradient() const { return m_pGradient; }
    CQV_MivoControlFillGradientSlider* GetSlider() const { return m_pSlider; }
    CQV_ControlEditBox* GetPositionField() const { return m_pPosition; }
    const CQV_Rect<long>& GetInnerRect() const { return m_Inner; }

private:
    CQV_Rect<long> m_Inner{2, 2, 198, 22};
    CQV_MivoControlFillGradient* m_pLinked;
    CQV_ControlColorButton* m_pColour;
    CQV_ControlEditBox* m_pPosition;
    CQV_MivoControlFillGradientSlider* m_pSlider;
    CQV_MivoGradient::GRADIENT_RECORD* m_pSelected = nullptr;
    CQV_MivoGradient* m_pGradient;
    bool m_bShowAsLinear = false;
};

class CQV_MivoControlFillGradientSlider : public CQV_MivoGradientPictureControl {
public:
    explicit CQV_MivoControlFillGradientSlider(CQV_MivoControlFillGradient* pBar) : m_pBar(pBar) {}

    bool OnCreate(uint64_t id, int64_t a, int64_t b) override;
    void Draw() override;
    void Redraw() override;
    void OnMouseDown(int64_t x, int64_t y, uint64_t flags);
    void OnMouseDragged(int64_t x, int64_t y, uint64_t flags);
    void OnMouseUp(int64_t x, int64_t y, uint64_t flags);
    // Where a stop at the offset has its handle.
    long HandleX(double offset) const;
    bool IsRemovePending() const { return m_bRemovePending; }

    void OnViewMouseDown(int64_t x, int64_t y, uint64_t flags, int) override { OnMouseDown(x, y, flags); }
    void OnViewMouseDrag(int64_t x, int64_t y, uint64_t flags) override { OnMouseDragged(x, y, flags); }
    void OnViewMouseUp(int64_t x, int64_t y, uint64_t flags) override { OnMouseUp(x, y, flags); }

private:
    void SetTrack();
    double OffsetAt(int64_t x) const;

    CQV_Rect<long> m_Track{4, 0, 196, 24};
    CQV_Point<long> m_Press;
    bool m_bPressed = false, m_bMoved = false, m_bRemovePending = false;
    CQV_MivoControlFillGradient* m_pBar;
};

/*
 * Paints the picker's colour boxes and links colour buttons to the picker. A box renders into its
 * own surface, which Draw then paints onto the given context; a click passes its colour to the
 * picker, and a custom box also asks to be selected. The colour button leaves painting to its
 * native view: it stores the colour, pushes it to the bridge and, on a click, replaces it with the
 * picker's choice.
 */
#include "toolkit/ui/CQV_ControlColorButton.h"

#include "toolkit/ui/CQVNS_ColorPickerViews.h"
#include "toolkit/ui/CQV_ColorPickerDialog.h"
#include "toolkit/ui/QV_ColorPickerDraw_p.h"

namespace {
constexpr uint32_t kBoxShadow = 0xFF888888u; // 136, 136, 136
constexpr uint32_t kBoxLight = 0xFFFFFFFFu;
constexpr uint32_t kBoxSelected = 0xFFFF0000u; // blue (red packed low)

// The raised edge of a swatch: light top and right, grey left and bottom.
void StrokeBoxEdges(CQV_GfxContext2d& gc, double w, double h, double width, uint32_t topRight, uint32_t leftBottom)
{
    // Both paths join the origin to the opposite corner, so the second stroke covers the first
    // where they meet at those two corners.
    gc.SetLineWidth(width);
    gc.SetColor(topRight);
    gc.MoveTo(0, 0);
    gc.LineTo(w, 0);
    gc.LineTo(w, h);
    gc.Stroke();
    gc.SetColor(leftBottom);
    gc.MoveTo(0, 0);
    gc.LineTo(0, h);
    gc.LineTo(w, h);
    gc.Stroke();
}
} // namespace

// ---- colour box ----

CQV_ControlColorPickerColorBox::~CQV_ControlColorPickerColorBox()
{
    // Done here while the surface still exists, since members are destroyed after this body.
    CQV_Control::DestroyWindow();
}

bool CQV_ControlColorPickerColorBox::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachBridge<CQVNS_ColorPickerColorBoxNSView_Impl>(this, view);
}

void CQV_ControlColorPickerColorBox::SetColor(const CQV_Color& color)
{
    m_Color = color;
    Redraw();
}

void CQV_ControlColorPickerColorBox::OnMouseDown(int64_t, int64_t, uint64_t)
{
    if (m_pPicker)
        m_pPicker->SetCurrentColor(m_Color);
}

void CQV_ControlColorPickerColorBox::DrawToContext(cairo_t* pContext)
{
    QV_DrawWholeSurface(m_Context, pContext);
}

void CQV_ControlColorPickerColorBox::Draw(cairo_t* pContext)
{
    // The surface is rendered afresh on each paint; m_pTarget is set only while DrawToContext
    // runs, so no context is remembered between paints.
    Render();
    m_pTarget = pContext;
    DrawToContext(pContext);
    m_pTarget = nullptr;
}

bool CQV_ControlColorPickerColorBox::CreateSurface(int64_t width, int64_t height)
{
    return m_Context.Create(long(width), long(height), QV_GFX_KIND_VIEW_RGB);
}

void CQV_ControlColorPickerColorBox::RenderFill(int64_t* pWidth, int64_t* pHeight)
{
    // Fits the surface before filling it and gives back the size, which the callers need for their
    // edges.
    QV_FitSurfaceToClient(*this, m_Context, QV_GFX_KIND_VIEW_RGB, pWidth, pHeight);
    m_Context.Clear(m_Color.GetPackedRgb());
}

void CQV_ControlColorPickerColorBox::Render()
{
    int64_t w = 0, h = 0;
    RenderFill(&w, &h);
    StrokeBoxEdges(m_Context, double(w), double(h), 2, kBoxLight, kBoxShadow);
    m_Context.Flush();
}

void CQV_ControlColorPickerColorBoxCustom::OnMouseDown(int64_t, int64_t, uint64_t)
{
    if (!m_pPicker)
        return;
    m_pPicker->SetCurrentColor(m_Color);
    m_pPicker->SelectCustomBox(this);
}

void CQV_ControlColorPickerColorBoxCustom::Render()
{
    int64_t w = 0, h = 0;
    RenderFill(&w, &h);
    if (!m_bSelected) {
        StrokeBoxEdges(m_Context, double(w), double(h), 2, kBoxLight, kBoxShadow);
    } else {
        // Selection swaps the edge colours, and the 3-wide blue frame is laid over the 5-wide edge
        // on the same path, leaving (5 - 3) / 2 = 1 unit of the edge showing inside it.
        StrokeBoxEdges(m_Context, double(w), double(h), 5, kBoxShadow, kBoxLight);
        m_Context.SetLineWidth(3);
        m_Context.SetColor(kBoxSelected);
        m_Context.MoveTo(0, 0);
        m_Context.LineTo(0, double(h));
        m_Context.LineTo(double(w), double(h));
        m_Context.LineTo(double(w), 0);
        m_Context.LineTo(0, 0);
        m_Context.ClosePath();
        m_Context.Stroke();
    }
    m_Context.Flush();
}

void CQV_ControlColorPickerColorBoxCustom::SetSelected(bool selected)
{
    m_bSelected = selected;
    Redraw();
}

// ---- colour button ----

CQV_ControlColorButton::~CQV_ControlColorButton()
{
    m_pReserved = nullptr;
    CQV_Control::DestroyWindow();
}

bool CQV_ControlColorButton::Create(CQV_Dialog*, uint64_t id, const QV_RECT&, const char*)
{
    // The result is false in both cases, since no view is made; OnCreate has still run if there
    // was no bridge.
    if (!m_pImpl)
        OnCreate(id, 0, 0);
    return false;
}

bool CQV_ControlColorButton::Attach(QV_NATIVE_VIEW view)
{
    if (!view)
        return false;
    auto* bridge = new CQVNS_ControlColorButton_Impl(nullptr);
    SetImpl(bridge);
    const bool attached = bridge->AttachView(view);
    if (CQVNS_NSColorButton* button = bridge->Button())
        button->SetCPPControl(this);
    return attached;
}

bool CQV_ControlColorButton::OnCreate(uint64_t, int64_t, int64_t)
{
    SetColor(m_Color, false);
    return true;
}

void CQV_ControlColorButton::SetColor(const CQV_Color& color, bool redraw)
{
    // Any colour set, even the same one, ends the mixed state.
    m_bMixed = false;
    m_Color = color;
    m_pReserved = nullptr;
    if (auto* bridge = dynamic_cast<CQVNS_ControlColorButton_Impl*>(m_pImpl))
        bridge->SetColor(m_Color);
    if (redraw)
        Redraw();
}

void CQV_ControlColorButton::GetColor(CQV_Color* pColor) const
{
    if (pColor)
        *pColor = m_Color;
}

void CQV_ControlColorButton::SetMixed(bool mixed, bool redraw)
{
    m_bMixed = mixed;
    // Leaving the mixed state sends the stored colour to the bridge again; entering it keeps
    // m_Color so that it can return.
    if (!mixed)
        SetColor(m_Color, redraw);
    else
        m_pReserved = nullptr;
}

void CQV_ControlColorButton::OnClick()
{
    if (m_bPickerDisabled)
        return;
    // The picker works on a copy, so m_Color changes only when it returns true.
    CQV_Color color = m_Color;
    // Modal over the button's own window; the application's when it has none.
    auto* bridge = dynamic_cast<CQVNS_ControlColorButton_Impl*>(m_pImpl);
    void* parent = bridge ? static_cast<void*>(bridge->GetOwnerDialog()) : nullptr;
    if (QV_PickColor(&color, parent ? parent : GetAppInstance()))
        SetColor(color, true);
}

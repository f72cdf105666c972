/*
 * Draws and edits a gradient with two controls, a preview bar and a slider of triangular handles,
 * each painting into its own surface that DrawView copies to the view. The bar holds the gradient,
 * the selected stop and the colour and position fields; the slider keeps only the state of the
 * press and reaches the rest through m_pBar. A press selects or adds a stop, a drag changes its
 * offset, and a release below the slider removes it. When the slider changes the stops it calls
 * the bar's RefreshAll, which repaints linked bars, this bar and the slider.
 */
#include "app/ui/effects/CQV_MivoControlFillGradient.h"

#include <algorithm>
#include <cstdlib>

#include "toolkit/ui/CQV_ControlColorButton.h"
#include "toolkit/ui/CQV_ControlEditBox.h"

namespace {

void FillGradientRgb(cairo_t* cr, int r, int g, int b)
{
    cairo_set_source_rgb(cr, r / 255.0, g / 255.0, b / 255.0);
}

void FillGradientPolyline(cairo_t* cr, std::initializer_list<std::pair<double, double>> points, int r, int g, int b)
{
    bool first = true;
    for (const auto& [x, y] : points) {
        // Half-pixel centres keep the one-pixel lines sharp.
        if (first)
            cairo_move_to(cr, x + 0.5, y + 0.5);
        else
            cairo_line_to(cr, x + 0.5, y + 0.5);
        first = false;
    }
    // The colour may be set after the path is built, as cairo reads the source when it strokes.
    // The stroke also clears the path, so the next polyline starts afresh.
    FillGradientRgb(cr, r, g, b);
    cairo_stroke(cr);
}

} // namespace

// ---- the shared picture

CQV_MivoGradientPictureControl::~CQV_MivoGradientPictureControl()
{
    // Attach tied the view to this object, so the tie is released before the object goes.
    if (QV_NATIVE_VIEW view = GetNativeHandle())
        QV_ReleasePropView(view);
}

bool CQV_MivoGradientPictureControl::Attach(QV_NATIVE_VIEW view)
{
    if (!QV_AttachPropControl(this, view, this))
        return false;
    const QV_RECT frame = QV_GetPropViewFrame(view);
    // A view without a size yet leaves m_Client as it was; OnViewSizeChanged brings the real size
    // later.
    if (frame.Width() > 0 && frame.Height() > 0)
        m_Client = CQV_Rect<long>(0, 0, long(frame.Width()), long(frame.Height()));
    // A virtual call: the bar and the slider set up their own rectangles and draw their first
    // picture in it.
    return OnCreate(0, 0, 0);
}

bool CQV_MivoGradientPictureControl::OnCreate(uint64_t, int64_t, int64_t)
{
    // The old surface is dropped before one of the new size is made. m_Client starts at 0,0, so
    // its right and bottom are the width and height.
    m_Surface.Release();
    return m_Surface.Create(m_Client.right, m_Client.bottom, QV_GFX_KIND_ARGB32);
}

void CQV_MivoGradientPictureControl::SetSize(int64_t width, int64_t height)
{
    // An empty size is ignored, and the last surface stays.
    if (width <= 0 || height <= 0)
        return;
    m_Client = CQV_Rect<long>(0, 0, long(width), long(height));
    OnCreate(0, 0, 0);
}

void CQV_MivoGradientPictureControl::OnViewSizeChanged(int64_t width, int64_t height)
{
    // An unchanged size returns early, because a rebuild throws the picture away and, in the bar,
    // the selection too.
    if (width == m_Client.right && height == m_Client.bottom)
        return;
    SetSize(width, height);
    Draw();
}

void CQV_MivoGradientPictureControl::DrawView(cairo_t* cr, int64_t, int64_t)
{
    if (!cr || !m_Surface.IsValid())
        return;
    // Finishes pending drawing before the surface serves as a source. The save and restore around
    // the paint hand the caller's context back with its own source.
    cairo_surface_flush(m_Surface.GetSurface());
    cairo_save(cr);
    cairo_set_source_surface(cr, m_Surface.GetSurface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void CQV_MivoGradientPictureControl::ShowPicture()
{
    if (m_Surface.IsValid())
        cairo_surface_flush(m_Surface.GetSurface());
    // Without a view the picture simply waits in the surface.
    if (QV_NATIVE_VIEW view = GetNativeHandle())
        QV_RedrawPropView(view);
}

// ---- the bar

CQV_MivoControlFillGradient::CQV_MivoControlFillGradient(CQV_MivoGradient* pGradient,
                                                         CQV_MivoControlFillGradientSlider* pSlider,
                                                         CQV_ControlColorButton* pColour,
                                                         CQV_ControlEditBox* pPosition,
                                                         CQV_MivoControlFillGradient* pLinked)
    : m_pLinked(pLinked), m_pColour(pColour), m_pPosition(pPosition), m_pSlider(pSlider), m_pGradient(pGradient)
{
}

bool CQV_MivoControlFillGradient::OnCreate(uint64_t id, int64_t a, int64_t b)
{
    // SetSize comes through here too, so each resize of the bar deselects the stop and disables
    // the colour and position fields.
    SelectStop(nullptr);
    m_Inner = CQV_Rect<long>(m_Client.left + 2, m_Client.top + 2, m_Client.right - 2, m_Client.bottom - 2);
    if (!CQV_MivoGradientPictureControl::OnCreate(id, a, b))
        return false;
    Draw();
    return true;
}

void CQV_MivoControlFillGradient::SelectStop(CQV_MivoGradient::GRADIENT_RECORD* pStop)
{
    // Null means no selection: both fields are disabled but keep the last value shown. The bar
    // does not own the stop, so whoever removes one must select another or null.
    m_pSelected = pStop;
    if (m_pColour) {
        if (pStop)
            m_pColour->SetColor(pStop->color, true);
        m_pColour->Enable(pStop != nullptr);
    }
    if (m_pPosition) {
        // Shown as a whole percentage, cut and not rounded: 0.5 gives 50 and 0.999 gives 99.
        if (pStop)
            m_pPosition->SetInt(int64_t(pStop->fOffset * 100.0f), false);
        m_pPosition->Enable(pStop != nullptr);
    }
}

void CQV_MivoControlFillGradient::Draw()
{
    if (!m_Surface.IsValid())
        return;
    m_Inner = CQV_Rect<long>(m_Client.left + 2, m_Client.top + 2, m_Client.right - 2, m_Client.bottom - 2);
    cairo_t* cr = m_Surface.GetCairo();
    cairo_save(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_line_width(cr, 1);
    const double L = m_Inner.left, T = m_Inner.top, R = m_Inner.right, B = m_Inner.bottom;
    // Four L-shaped lines make a sunken frame in the 2-pixel margin around m_Inner: grey and black
    // at the top and left, white and light grey at the bottom and right.
    FillGradientPolyline(cr, {{R + 2, T - 2}, {L - 2, T - 2}, {L - 2, B + 2}}, 130, 130, 130);
    FillGradientPolyline(cr, {{R - 1, T - 1}, {L - 1, T - 1}, {L - 1, B - 1}}, 0, 0, 0);
    FillGradientPolyline(cr, {{L - 2, B + 1}, {R + 1, B + 1}, {R + 1, T - 2}}, 255, 255, 255);
    FillGradientPolyline(cr, {{L - 2, B + 2}, {R + 2, B + 2}, {R + 2, T - 2}}, 195, 195, 195);
    cairo_restore(cr);
    if (m_pGradient && m_Inner.right > m_Inner.left && m_Inner.bottom > m_Inner.top) {
        // The bar draws the stops by offset, whatever order a drag left them in.
        std::vector<CQV_MivoGradient::GRADIENT_RECORD*> order = m_pGradient->m_Stops;
        // DrawSwatch works on the gradient itself, so its stops are sorted in place and put back
        // from the copy afterwards. An early return in between would leave the user's gradient
        // reordered. The stable sort keeps stops with equal offsets in their present order.
        std::stable_sort(m_pGradient->m_Stops.begin(), m_pGradient->m_Stops.end(),
                         [](const auto* a, const auto* b) { return a->fOffset < b->fOffset; });
        // The kind is lent out the same way: set to 0 for the swatch when the bar must show a
        // linear picture, then restored.
        const int kind = m_pGradient->m_nKind;
        if (m_bShowAsLinear)
            m_pGradient->m_nKind = 0;
        m_pGradient->DrawSwatch(m_Surface, m_Inner, true);
        m_pGradient->m_nKind = kind;
        m_pGradient->m_Stops = order;
    }
}

void CQV_MivoControlFillGradient::Redraw()
{
    Draw();
    ShowPicture();
    if (m_pSlider)
        m_pSlider->Redraw();
}

void CQV_MivoControlFillGradient::RefreshAll()
{
    // The linked bar refreshes first and passes the call on to its own link. Links must not form a
    // ring, or this would never return.
    if (m_pLinked)
        m_pLinked->RefreshAll();
    Redraw();
}

// ---- the slider

bool CQV_MivoControlFillGradientSlider::OnCreate(uint64_t id, int64_t a, int64_t b)
{
    SetTrack();
    if (!CQV_MivoGradientPictureControl::OnCreate(id, a, b))
        return false;
    Draw();
    return true;
}

void CQV_MivoControlFillGradientSlider::SetTrack()
{
    // The 4-pixel margin is half a handle's width, so handles at offsets 0 and 1 fit whole.
    m_Track = CQV_Rect<long>(m_Client.left + 4, m_Client.top, m_Client.right - 4, m_Client.bottom);
}

long CQV_MivoControlFillGradientSlider::HandleX(double offset) const
{
    // In a client 108 wide the track runs from 4 to 104, so offset 0.25 gives 4 + 25 = 29. The
    // fraction is cut off.
    return long(double(m_Track.left) + double(m_Track.right - m_Track.left) * offset);
}

double CQV_MivoControlFillGradientSlider::OffsetAt(int64_t x) const
{
    const double span = double(m_Track.right - m_Track.left);
    // A track without width gives 0 and avoids the division; other results are held within 0 to 1,
    // however far the mouse goes outside.
    return span > 0 ? std::clamp(double(x) / span, 0.0, 1.0) : 0.0;
}

void CQV_MivoControlFillGradientSlider::Draw()
{
    if (!m_Surface.IsValid())
        return;
    SetTrack();
    cairo_t* cr = m_Surface.GetCairo();
    cairo_save(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    CQV_MivoGradient* gradient = m_pBar ? m_pBar->GetGradient() : nullptr;
    const CQV_MivoGradient::GRADIENT_RECORD* selected = m_pBar ? m_pBar->GetSelectedStop() : nullptr;
    // The handles end 5 pixels above the bottom, leaving room for the mark under the selected one.
    // OnMouseDown uses the same height for its hit test, so the two must change together.
    const double h = double(m_Client.bottom - m_Client.top - 5);
    if (gradient)
        for (const CQV_MivoGradient::GRADIENT_RECORD* stop : gradient->m_Stops) {
            // A stop dragged off the slider is left out of the picture but stays in the gradient
            // until the button is released.
            if (m_bRemovePending && stop == selected)
                continue;
            const double x = double(HandleX(stop->fOffset));
            cairo_move_to(cr, x - 4, h);
            cairo_line_to(cr, x, 0);
            cairo_line_to(cr, x + 4, h);
            cairo_close_path(cr);
            double r = 0, g = 0, b = 0;
            stop->color.GetRGB(&r, &g, &b);
            cairo_set_source_rgb(cr, r, g, b);
            // Keeps the path, so the grey outline is stroked around the same triangle.
            cairo_fill_preserve(cr);
            FillGradientRgb(cr, 136, 136, 136);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            if (stop == selected) {
                cairo_rectangle(cr, x - 4, h + 2, 8, 5);
                cairo_set_source_rgb(cr, 0, 0, 0);
                cairo_fill(cr);
            }
        }
    cairo_restore(cr);
}

void CQV_MivoControlFillGradientSlider::Redraw()
{
    Draw();
    ShowPicture();
}

void CQV_MivoControlFillGradientSlider::OnMouseDown(int64_t x, int64_t y, uint64_t)
{
    m_Press = CQV_Point<long>(long(x), long(y));
    // Each press starts clean, so nothing is left over from a drag whose release never arrived.
    m_bPressed = m_bMoved = m_bRemovePending = false;
    CQV_MivoGradient* gradient = m_pBar ? m_pBar->GetGradient() : nullptr;
    if (!gradient)
        return;
    const int64_t height = m_Client.bottom - m_Client.top - 5;
    // The first stop in list order within 4 pixels wins: a handle at 29 is hit from 25 to 33.
    // Selecting does not alter the gradient, so only the slider is redrawn.
    for (CQV_MivoGradient::GRADIENT_RECORD* stop : gradient->m_Stops)
        if (y >= 0 && y <= height && std::abs(x - int64_t(HandleX(stop->fOffset))) <= 4) {
            m_pBar->SelectStop(stop);
            Redraw();
            m_bPressed = true;
            return;
        }
    // A press beside every handle adds a stop there, in the colour the bar already shows.
    if (CQV_MivoGradient::GRADIENT_RECORD* added = gradient->AddStopAt(float(OffsetAt(x)))) {
        // The new stop is selected, but m_bPressed stays false, so this same press cannot drag it;
        // that takes another press on its handle.
        m_pBar->SelectStop(added);
        m_pBar->RefreshAll();
    }
}

void CQV_MivoControlFillGradientSlider::OnMouseDragged(int64_t x, int64_t y, uint64_t)
{
    if (!m_bPressed || !m_pBar)
        return;
    // Worked out before the movement test, so a drag straight down also marks the stop for
    // removal. Moving back up takes the mark away.
    m_bRemovePending = y > m_Client.bottom - m_Client.top;
    if (!m_bMoved) {
        // Under 3 pixels sideways the offset is untouched, so a slightly shaky click moves
        // nothing. Once passed, the threshold no longer applies until the next press.
        if (std::abs(x - int64_t(m_Press.x)) < 3)
            return;
        m_bMoved = true;
    }
    if (CQV_MivoGradient::GRADIENT_RECORD* stop = m_pBar->GetSelectedStop()) {
        // Only the offset changes; the stop keeps its place in m_Stops even when dragged past a
        // neighbour, since the bar sorts for drawing.
        stop->fOffset = float(OffsetAt(x));
        if (CQV_ControlEditBox* position = m_pBar->GetPositionField())
            position->SetInt(int64_t(stop->fOffset * 100.0f), false);
    }
    m_pBar->RefreshAll();
}

void CQV_MivoControlFillGradientSlider::OnMouseUp(int64_t, int64_t, uint64_t)
{
    if (m_bRemovePending && m_pBar) {
        // Cleared before the refresh: with the flag still set, Draw would hide whichever stop is
        // selected next. The selection moves to what RemoveStop returns, so it does not stay on
        // the removed stop.
        m_bRemovePending = false;
        CQV_MivoGradient* gradient = m_pBar->GetGradient();
        if (gradient)
            m_pBar->SelectStop(gradient->RemoveStop(m_pBar->GetSelectedStop()));
        m_pBar->RefreshAll();
    }
    m_bPressed = m_bMoved = false;
}

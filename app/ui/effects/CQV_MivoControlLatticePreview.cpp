/*
 * Keeps a drawing of the dialog's bars in a surface of its own and copies that to the view at each
 * paint. SetObjects does the drawing: it makes the surface large enough, records the control's
 * size, clears the ground and centres the bars. Draw compares the recorded size with the present
 * one and, when they differ, turns to the dialog before copying. The object list is borrowed, not
 * copied.
 */
#include "app/ui/effects/CQV_MivoControlLatticePreview.h"

#include <algorithm>

#include "app/bridges/CQV_MivoLatticePreviewView.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/ui/effects/CQV_MivoLatticeDialog.h"
#include "toolkit/core/CQV_Color.h"

bool CQV_MivoControlLatticePreview::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachLatticePreviewView(this, view);
}

void CQV_MivoControlLatticePreview::GetClientSize(int64_t* pWidth, int64_t* pHeight)
{
    int64_t w = 0, h = 0;
    GetSize(&w, &h);
    *pWidth = std::max<int64_t>(1, w);
    *pHeight = std::max<int64_t>(1, h);
}

// Leaves a blank white surface without drawing the objects. Recording the size here also keeps the
// next paint from seeing a change.
bool CQV_MivoControlLatticePreview::SetUpContext()
{
    GetClientSize(&m_nClientWidth, &m_nClientHeight);
    ResizeContext(m_nClientWidth, m_nClientHeight);
    m_Offset = {0, 0};
    return true;
}

void CQV_MivoControlLatticePreview::ResizeContext(int64_t width, int64_t height)
{
    m_nContextWidth = std::max<int64_t>(1, width);
    m_nContextHeight = std::max<int64_t>(1, height);
    m_Context.Create(long(m_nContextWidth), long(m_nContextHeight), QV_GFX_KIND_VIEW_RGB);
    // Create makes a new surface, so the fill rule is set again and the earlier picture is gone.
    m_Context.SetFillRule(0);
    m_Context.Clear(kWhite);
}

void CQV_MivoControlLatticePreview::SetObjects(const std::vector<CQV_MivoObject*>* pObjects, bool inverse)
{
    int64_t w = 0, h = 0;
    GetClientSize(&w, &h);
    // The surface only grows here, each side by itself: one of 400 by 300 for a control of 500 by
    // 200 becomes 500 by 300.
    if (!m_Context.IsValid() || w > m_nContextWidth || h > m_nContextHeight)
        ResizeContext(std::max(w, m_nContextWidth), std::max(h, m_nContextHeight));
    // Must be set before DrawObjects, which centres the bars on this size.
    m_nClientWidth = w;
    m_nClientHeight = h;
    // Only the pointer is kept, so the list has to outlive its use here or be replaced by another
    // call.
    m_pObjects = pObjects;
    m_bInverse = inverse;
    m_Context.Clear(inverse ? kInverseGround : kWhite);
    m_Context.SetLineWidth(1.0);
    DrawObjects(inverse);
    Invalidate();
}

void CQV_MivoControlLatticePreview::Clear()
{
    // Only the picture is wiped; the list stays set and still answers the size and position
    // queries.
    m_Context.Clear(kWhite);
    Invalidate();
}

void CQV_MivoControlLatticePreview::Invalidate()
{
    Redraw();
}

void CQV_MivoControlLatticePreview::GetObjectsSize(double* pWidth, double* pHeight) const
{
    *pWidth = *pHeight = 1.0;
    if (!m_pObjects || m_pObjects->empty())
        return;
    if (m_pObjects->size() == 1) {
        m_pObjects->front()->GetSize(pWidth, pHeight);
        return;
    }
    // Starting from the first object's bounds rather than an empty rectangle keeps the origin out
    // of the union.
    CQV_Rect<double> u = m_pObjects->front()->m_Bounds;
    for (const CQV_MivoObject* o : *m_pObjects) {
        u.left = std::min(u.left, o->m_Bounds.left);
        u.top = std::min(u.top, o->m_Bounds.top);
        u.right = std::max(u.right, o->m_Bounds.right);
        u.bottom = std::max(u.bottom, o->m_Bounds.bottom);
    }
    *pWidth = (u.right - u.left) / Mivo_UnitsPerInch;
    *pHeight = (u.bottom - u.top) / Mivo_UnitsPerInch;
}

void CQV_MivoControlLatticePreview::GetObjectsPosition(double* pLeft, double* pTop) const
{
    *pLeft = *pTop = 0.0;
    if (!m_pObjects || m_pObjects->empty())
        return;
    // The first object replaces the preset 0. Otherwise bars starting at 2 and 3 inches would give
    // 0 instead of 2.
    bool first = true;
    for (CQV_MivoObject* o : *m_pObjects) {
        double x = 0, y = 0;
        o->GetPosition(&x, &y);
        *pLeft = first ? x : std::min(*pLeft, x);
        *pTop = first ? y : std::min(*pTop, y);
        first = false;
    }
}

void CQV_MivoControlLatticePreview::DrawObjects(bool inverse)
{
    if (!m_pObjects)
        return;
    // The margin is taken from the width for both axes and cancels out in the centring: a width of
    // 400 gives 360 / 2 + 20 = 200, and a height of 300 gives 260 / 2 + 20 = 150.
    const double m = 0.05 * double(m_nClientWidth);
    const double areaW = double(m_nClientWidth) - 2 * m, areaH = double(m_nClientHeight) - 2 * m;
    double w = 0, h = 0, left = 0, top = 0;
    GetObjectsSize(&w, &h);
    if (w == 0)
        w = 1;
    if (h == 0)
        h = 1;
    GetObjectsPosition(&left, &top);
    // Turns inches into document units. With the centre at 200, a pattern starting at 1 inch and 2
    // inches wide gets the offset 200 - 2u, which puts its middle, at 2u, on pixel 200.
    const double u = Mivo_UnitsPerInch;
    // One document unit per pixel: the middle of a large pattern shows at real size.
    m_Offset = {areaW / 2 + m - u * left - u * w / 2, areaH / 2 + m - u * top - u * h / 2};
    m_Context.SaveState();
    m_Context.Translate(m_Offset.x, m_Offset.y);
    const CQV_Color fill = inverse ? CQV_Color(1.0, 1.0, 1.0) : CQV_Color(136 / 255.0, 0.0, 0.0);
    const CQV_Color outline(221 / 255.0, 0.0, 0.0);
    bool first = true;
    for (CQV_MivoObject* o : *m_pObjects) {
        if (!o)
            continue;
        o->Draw(m_Context, kDrawFlags, &fill, &outline);
        const CQV_Rect<double>& b = o->m_Bounds;
        // The first drawn object starts the extent anew, so nothing of an earlier pattern remains
        // in it. The extent is in document units, without the offset; if nothing is drawn it keeps
        // its old value.
        if (first)
            m_DrawnExtent = b;
        m_DrawnExtent.left = std::min(m_DrawnExtent.left, b.left);
        m_DrawnExtent.top = std::min(m_DrawnExtent.top, b.top);
        m_DrawnExtent.right = std::max(m_DrawnExtent.right, b.right);
        m_DrawnExtent.bottom = std::max(m_DrawnExtent.bottom, b.bottom);
        first = false;
    }
    m_Context.RestoreState();
}

void CQV_MivoControlLatticePreview::Draw(cairo_t* pContext)
{
    int64_t w = 0, h = 0;
    GetClientSize(&w, &h);
    // A resized dialog gets a pattern over the control's new size.
    if (w != m_nClientWidth || h != m_nClientHeight) {
        // Without a dialog to supply a pattern, the control gets a blank surface of the new size.
        if (m_pDialog)
            m_pDialog->UpdatePreview(true);
        else
            SetUpContext();
    }
    if (pContext && m_Context.IsValid())
        m_Context.DrawToCGContextAt(pContext, 0, 0);
}

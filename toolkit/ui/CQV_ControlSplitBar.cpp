/*
 * Draws a splitter from named images and tracks the state of a drag between two panes. OnCreate
 * loads the images and takes the thickness from one of them, so drawing works only afterwards. A
 * drag runs from BeginDrag through Drag to EndDrag, and the moves go to OnDragHandler, which
 * derived panels override.
 */
#include "toolkit/ui/CQV_ControlSplitBar.h"

#include <cairo.h>

#include "toolkit/graphics/CQV_Icon.h"
#include "toolkit/ui/CQVNS_ControlSplitBar_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {
// The order matters: even entries are horizontal and odd ones vertical, and the ridges sit two
// places after their bar. DrawSplitBar computes its indexes from this, and OnCreate fills m_Images
// in the same order.
const char* const kImageNames[8] = {"HSplitter.png",         "VSplitter.png",         "HRidges.png",
                                    "VRidges.png",           "HSplitterDisabled.png", "VSplitterDisabled.png",
                                    "HRidgesDisabled.png",   "VRidgesDisabled.png"};

void DrawScaled(cairo_t* cr, cairo_surface_t* image, int width, int height)
{
    if (!image)
        return;
    const int w = cairo_image_surface_get_width(image);
    const int h = cairo_image_surface_get_height(image);
    if (w <= 0 || h <= 0)
        return;
    // Stretches the image to the given size without keeping its proportions: a 7 by 20 image drawn
    // at 7 by 200 is scaled by 1 and 10. Save and restore keep that scale from affecting the next
    // image.
    cairo_save(cr);
    cairo_scale(cr, double(width) / w, double(height) / h);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}
} // namespace

CQV_ControlSplitBar::CQV_ControlSplitBar() = default;

CQV_ControlSplitBar::~CQV_ControlSplitBar()
{
    for (CQV_Icon*& image : m_Images) {
        delete image;
        image = nullptr;
    }
}

bool CQV_ControlSplitBar::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachBridge<CQVNS_ControlSplitBar_Impl>(this, view);
}

bool CQV_ControlSplitBar::OnCreate(uint64_t, int64_t, int64_t)
{
    for (int i = 0; i < 8; ++i) {
        // An icon from an earlier call is reused, so calling again after a failure does not
        // allocate a second one.
        if (!m_Images[i])
            m_Images[i] = new CQV_Icon(1);
        if (!m_Images[i]->LoadNamedImage(kImageNames[i]))
            return false;
    }
    // The width of the vertical bar's image serves as thickness for both orientations. The default
    // of 7 stays if there is no surface.
    if (cairo_surface_t* v = m_Images[1]->GetNSImage())
        m_Thickness = cairo_image_surface_get_width(v);
    return true;
}

bool CQV_ControlSplitBar::CreateInDialog(CQV_Dialog* pParent, CQVNS_Dialog_Impl* pDialogImpl, const QV_RECT& rect)
{
    // A bar that already has a bridge is refused, as a second one would replace the pointer to the
    // first.
    if (m_pImpl)
        return false;
    auto* impl = new CQVNS_ControlSplitBar_Impl(this);
    m_pImpl = impl;
    m_bOwnsImpl = true;
    impl->Create(this, pParent, rect);
    if (pDialogImpl)
        pDialogImpl->AddSubview(this);
    return true;
}

bool CQV_ControlSplitBar::BeginDrag(CQV_Control* pTarget, int64_t value)
{
    m_pDragTarget = pTarget;
    m_DragValue = value;
    m_bDragging = true;
    return true;
}

void CQV_ControlSplitBar::Drag(CQV_Control* pControl, int64_t x, int64_t y)
{
    // Moves outside BeginDrag and EndDrag are ignored. EndDrag clears only the flag, so the target
    // and value stay readable after it.
    if (m_bDragging)
        OnDragHandler(pControl, x, y);
}

int CQV_ControlSplitBar::EndDrag()
{
    m_bDragging = false;
    return 0;
}

bool CQV_ControlSplitBar::DrawSplitBar(cairo_t* pContext, int width, int height) const
{
    const int splitter = IsVertical() ? 1 : 0;
    cairo_surface_t* bar = m_Images[splitter] ? m_Images[splitter]->GetNSImage() : nullptr;
    cairo_surface_t* ridges = m_Images[splitter + 2] ? m_Images[splitter + 2]->GetNSImage() : nullptr;
    if (!pContext || !bar || width <= 0 || height <= 0)
        return false;
    DrawScaled(pContext, bar, width, height);
    // Painted second so that the ridges lie over the bar. DrawScaled skips a missing ridge image,
    // and the result is still true.
    DrawScaled(pContext, ridges, width, height);
    return true;
}

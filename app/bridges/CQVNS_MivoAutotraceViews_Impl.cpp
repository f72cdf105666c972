/*
 * Paints a control's cairo surface into the visible part of a Qt scroll view and passes mouse
 * events back to that control. The views keep no pixels of their own: for a paint, a grab or a
 * mouse event they ask the stored control for its client interface, and for drawing also for its
 * current surface. That surface is laid over the visible area and not over the whole document, so
 * painting adds the scroll position and mouse points subtract it. One of the QV_Attach functions
 * has to bind control and view first; an unbound view paints white and drops its input.
 */
#include "app/bridges/CQVNS_MivoAutotraceViews_Impl.h"
#include "app/bridges/Mivo_BridgeViewClasses.h"

#include "app/bridges/CQVNS_MivoContentViewBridge_p.h"

#include <cairo.h>

#include <QMouseEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QScrollArea>

#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQVNS_ControlScrollView_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQVNS_NSView_Impl.h"

namespace {

// The pixels of a drawing surface as an image that shares them; null for a surface
// that holds no pixels of its own (none, PDF, alpha only).
QImage AutotraceSurfaceImage(CQV_MivoGfxContext* pContext)
{
    cairo_surface_t* surface = pContext ? pContext->GetSurface() : nullptr;
    // The cairo_image_surface calls below give pixels for image surfaces alone, so other kinds
    // leave here.
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return QImage();
    // Drawing that cairo still holds back must reach the memory before Qt reads it.
    cairo_surface_flush(surface);
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    // The two accepted formats store 32-bit pixels the way the matching Qt formats do, ARGB32 with
    // premultiplied alpha, so no conversion is needed.
    QImage::Format qt = QImage::Format_Invalid;
    if (format == CAIRO_FORMAT_ARGB32)
        qt = QImage::Format_ARGB32_Premultiplied;
    else if (format == CAIRO_FORMAT_RGB24)
        qt = QImage::Format_RGB32;
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    if (qt == QImage::Format_Invalid || !data || w <= 0 || h <= 0)
        return QImage();
    // The image points into the surface's memory and frees nothing: use it while the surface lives
    // and drop it before the control replaces the surface. The stride is passed because cairo may
    // pad its rows.
    return QImage(data, w, h, cairo_image_surface_get_stride(surface), qt);
}

} // namespace

// ---- views ----

CQVNS_MivoAutotraceNSView::CQVNS_MivoAutotraceNSView(QWidget* pParent) : CQVNS_NSScrollContentView(pParent)
{
    // The control redraws whatever it shows; a resize of the scroll view reaches it
    // through the scroll view, not through this view.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
}

// Null until a bridge has stored the control, and also for a control without the client interface,
// so callers test the result.
CQV_MivoAutotraceViewClient* CQVNS_MivoAutotraceNSView::Client() const
{
    return dynamic_cast<CQV_MivoAutotraceViewClient*>(GetCPPControl());
}

QPoint CQVNS_MivoAutotraceNSView::ScrollOffset() const
{
    return m_NSScrollView ? m_NSScrollView->GetScrollPos() : QPoint(0, 0);
}

// Turns a point of the whole document view into one of the visible area, which is what the client
// expects. With the view scrolled to (100, 200), a click at (130, 240) becomes (30, 40).
QPoint CQVNS_MivoAutotraceNSView::ClipPoint(const QPoint& viewPoint) const
{
    return viewPoint - ScrollOffset();
}

void CQVNS_MivoAutotraceNSView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Qt does not erase an opaque widget before painting, so this fill must cover everything the
    // surface may leave free.
    painter.fillRect(rect(), Qt::white);
    CQV_MivoAutotraceViewClient* client = Client();
    const QImage shown = AutotraceSurfaceImage(client ? client->GetViewSurface() : nullptr);
    // Drawn at the scroll position, the surface's corner lands on the corner of the visible part.
    // At (0, 0) it would scroll away with the document.
    if (!shown.isNull())
        painter.drawImage(ScrollOffset(), shown);
}

QImage CQVNS_MivoAutotraceNSView::GrabVisible()
{
    // Cuts the view down to the viewport: an 800 x 600 view in a 300 x 200 viewport gives a 300 x
    // 200 image. Without a scroll view the whole view is taken.
    QSize size = this->size();
    if (m_NSScrollView)
        size = size.boundedTo(m_NSScrollView->viewport()->size());
    // At least one pixel each way, since an empty size would give a null image that can't be
    // painted on.
    QImage out(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    out.fill(Qt::white);
    CQV_MivoAutotraceViewClient* client = Client();
    const QImage shown = AutotraceSurfaceImage(client ? client->GetViewSurface() : nullptr);
    if (!shown.isNull()) {
        QPainter painter(&out);
        // No scroll offset here, unlike paintEvent: the image itself starts at the corner of the
        // visible part.
        painter.drawImage(0, 0, shown);
    }
    return out;
}

void CQVNS_MivoAutotraceNSView::mousePressEvent(QMouseEvent* pEvent)
{
    setFocus(Qt::MouseFocusReason);
    const QPoint p = ClipPoint(pEvent->position().toPoint());
    if (CQV_MivoAutotraceViewClient* client = Client())
        client->OnViewMouseDownFlags(p.x(), p.y(), QV_NSModifierFlags(pEvent->modifiers()));
}

CQVNS_MivoAutotracePreviewNSView::CQVNS_MivoAutotracePreviewNSView(QWidget* pParent)
    : CQVNS_MivoAutotraceNSView(pParent)
{
    // Without tracking, Qt sends move events only while a button is held.
    setMouseTracking(true);
}

void CQVNS_MivoAutotracePreviewNSView::mouseMoveEvent(QMouseEvent* pEvent)
{
    const QPoint p = ClipPoint(pEvent->position().toPoint());
    if (CQV_MivoAutotraceViewClient* client = Client())
        client->OnViewMouseMoveFlags(p.x(), p.y(), QV_NSModifierFlags(pEvent->modifiers()));
}

void CQVNS_MivoAutotracePreviewNSView::mouseReleaseEvent(QMouseEvent* pEvent)
{
    const QPoint p = ClipPoint(pEvent->position().toPoint());
    if (CQV_MivoAutotraceViewClient* client = Client())
        client->OnViewMouseUpFlags(p.x(), p.y(), QV_NSModifierFlags(pEvent->modifiers()));
}

void CQVNS_MivoAutotracePreviewNSView::leaveEvent(QEvent* pEvent)
{
    setCursor(Qt::ArrowCursor);
    CQVNS_MivoAutotraceNSView::leaveEvent(pEvent);
}

// The client learns the new size after the base class has handled the event. Before the control is
// bound there is no client to tell, which QV_AttachScanCutZoomView makes up for.
void CQVNS_MivoScanCutZoomPreviewNSView::resizeEvent(QResizeEvent* pEvent)
{
    CQVNS_MivoAutotraceNSView::resizeEvent(pEvent);
    if (CQV_MivoAutotraceViewClient* client = Client())
        client->OnViewResized(width(), height());
}

// ---- bridges ----

namespace {

// Fixes the client type for the attach functions below. A null or already bound control, or one
// without the client interface, is refused before a bridge is made; a bridge that can't take the
// view is deleted again.
template <class Bridge>
bool AutotraceAttach(CQV_Control* pControl, QV_NATIVE_VIEW view)
{
    return QV_AttachOwnedBridge<Bridge, CQV_MivoAutotraceViewClient>(pControl, view);
}

} // namespace

// The view may be a preview view or a scroll area. A scroll area gets a new preview view as its
// document, in place of the one it had.
bool QV_AttachAutotracePreviewView(CQV_Control* pControl, QV_NATIVE_VIEW view)
{
    return AutotraceAttach<CQVNS_MivoAutotracePreviewNSViewControl_Impl>(pControl, view);
}

bool QV_AttachAutotracePaletteView(CQV_Control* pControl, QV_NATIVE_VIEW view)
{
    return AutotraceAttach<CQVNS_MivoAutotracePaletteNSViewControl_Impl>(pControl, view);
}

bool QV_AttachScanCutPreviewView(CQV_Control* pControl, QV_NATIVE_VIEW view)
{
    return AutotraceAttach<CQVNS_MivoScanCutPreviewNSViewControl_Impl>(pControl, view);
}

bool QV_AttachScanCutZoomView(CQV_Control* pControl, QV_NATIVE_VIEW view)
{
    // Stricter than the other attach functions: a plain scroll area is refused here, where they
    // would fill it with a new view.
    if (!dynamic_cast<CQVNS_MivoScanCutZoomPreviewNSView*>(static_cast<QWidget*>(view)))
        return false;
    if (!AutotraceAttach<CQVNS_MivoScanCutZoomPreviewNSViewControl_Impl>(pControl, view))
        return false;
    auto* widget = static_cast<QWidget*>(view);
    // The view may have got its size before it had a control, so the present size is reported once
    // by hand.
    if (auto* client = dynamic_cast<CQV_MivoAutotraceViewClient*>(pControl))
        client->OnViewResized(widget->width(), widget->height());
    return true;
}

// False without a control, a bridge or a text; otherwise the bridge's own answer. The control must
// therefore be attached before its tip is set.
bool QV_SetControlToolTip(CQV_Control* pControl, const char* pText)
{
    CQVNS_Control_Impl* impl = pControl ? pControl->GetImpl() : nullptr;
    return impl != nullptr && pText != nullptr && impl->SetToolTip(CQV_String(pText));
}

// The trace dialog's layout names both views, so they are known before any layout loads.
void QV_RegisterAutotraceViewClasses()
{
    QV_RegisterWidgetClass("CQVNS_MivoAutotracePreviewNSView",
                           [](QWidget* pParent) -> QWidget* { return new CQVNS_MivoAutotracePreviewNSView(pParent); });
    QV_RegisterWidgetClass("CQVNS_MivoAutotracePaletteNSView",
                           [](QWidget* pParent) -> QWidget* { return new CQVNS_MivoAutotracePaletteNSView(pParent); });
    // The scrollable object preview's view: the same copy of the visible part and mouse hand-over.
    QV_RegisterWidgetClass("CQVNS_MivoObjectPreviewScrollableNSView",
                           [](QWidget* pParent) -> QWidget* { return new CQVNS_MivoAutotracePreviewNSView(pParent); });
    QV_RegisterWidgetClass("CQVNS_MivoScanCutPreviewNSView",
                           [](QWidget* pParent) -> QWidget* { return new CQVNS_MivoScanCutPreviewNSView(pParent); });
    QV_RegisterWidgetClass("CQVNS_MivoScanCutZoomPreviewNSView",
                           [](QWidget* pParent) -> QWidget* { return new CQVNS_MivoScanCutZoomPreviewNSView(pParent); });
}

/*
 * Shows the nesting preview by painting the control's cairo image into a Qt view that lies inside
 * a scroll view. Each paint asks the client to draw, wraps the surface it then offers as a QImage
 * and puts that at the scroll offset. The client is looked up again for each paint from the
 * control the view is bound to, so an unbound view falls back to plain grey. The bridge class
 * makes that binding when a control is attached.
 */
#include "app/bridges/CQVNS_MivoFxNestPreviewNSView.h"
#include "app/bridges/Mivo_BridgeViewClasses.h"

#include <cairo.h>

#include <QMouseEvent>
#include <QPainter>

#include "app/bridges/CQVNS_MivoContentViewBridge_p.h"
#include "app/bridges/CQV_MivoFxNestPreviewView.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQVNS_ControlScrollView_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

// The surface's pixels as an image sharing them; null for a surface without pixels.
QImage NestPreviewSurfaceImage(CQV_MivoGfxContext* pContext)
{
    cairo_surface_t* surface = pContext ? pContext->GetSurface() : nullptr;
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return QImage();
    // Cairo may still hold back drawing, so the flush has to come before the pixel pointer is
    // read.
    cairo_surface_flush(surface);
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    // Both formats use 32 bits a pixel in native byte order, which lets Qt read them without
    // conversion. Another format, such as A8, gives a null image.
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32)
        return QImage();
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    if (!data || w <= 0 || h <= 0)
        return QImage();
    // The image does not own the pixels: it is valid while the surface lives and must be used up
    // within the paint that made it. Cairo's ARGB32 is premultiplied, hence the premultiplied Qt
    // format.
    return QImage(data, w, h, cairo_image_surface_get_stride(surface),
                  format == CAIRO_FORMAT_RGB24 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
}

} // namespace

CQVNS_MivoFxNestPreviewNSView::CQVNS_MivoFxNestPreviewNSView(QWidget* pParent) : CQVNS_NSScrollContentView(pParent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
}

CQV_MivoFxNestPreviewViewClient* CQVNS_MivoFxNestPreviewNSView::Client() const
{
    // Null while no control is bound or when the control is not such a client, so the caller has
    // to test it.
    return dynamic_cast<CQV_MivoFxNestPreviewViewClient*>(GetCPPControl());
}

void CQVNS_MivoFxNestPreviewNSView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPoint scroll = m_NSScrollView ? m_NSScrollView->GetScrollPos() : QPoint(0, 0);
    CQV_MivoFxNestPreviewViewClient* client = Client();
    // Drawing comes before the surface is fetched, so a surface the client replaces while drawing
    // is the one shown.
    if (client)
        client->OnViewDraw();
    const QImage shown = NestPreviewSurfaceImage(client ? client->GetViewSurface() : nullptr);
    if (shown.isNull()) {
        painter.fillRect(rect(), QColor(0x77, 0x77, 0x77));
        return;
    }
    // The surface holds the visible part only: it goes where the scroll view shows.
    painter.drawImage(scroll, shown);
}

void CQVNS_MivoFxNestPreviewNSView::mousePressEvent(QMouseEvent* pEvent)
{
    setFocus(Qt::MouseFocusReason);
    const QPoint scroll = m_NSScrollView ? m_NSScrollView->GetScrollPos() : QPoint(0, 0);
    // Taking off the scroll offset gives a point in the visible part: 250 in the view with the
    // scroll at 200 is 50.
    const QPointF p = pEvent->position() - QPointF(scroll);
    qInfo("Mouse %f, %f", p.x(), p.y());
}

bool CQVNS_MivoFxNestPreviewNSViewControl_Impl::Attach(QWidget* pView)
{
    auto* view = QV_ContentViewFor<CQVNS_MivoFxNestPreviewNSView>(pView, static_cast<CQV_Control*>(m_pOwner));
    if (!view)
        return false;
    m_pView = view;
    return true;
}

bool QV_AttachFxNestPreviewView(CQV_Control* pControl, QV_NATIVE_VIEW view)
{
    return QV_AttachOwnedBridge<CQVNS_MivoFxNestPreviewNSViewControl_Impl, CQV_MivoFxNestPreviewViewClient>(pControl,
                                                                                                           view);
}

// The nesting window's layout names the view, so it is known before any layout loads.
void QV_RegisterFxNestPreviewViewClass()
{
    QV_RegisterWidgetClass("CQVNS_MivoFxNestPreviewNSView",
                           [](QWidget* pParent) -> QWidget* { return new CQVNS_MivoFxNestPreviewNSView(pParent); });
}

// The image view's bridge, under the name its control gives it.
#include "toolkit/ui/CQVNS_Cairo.h"
#include "toolkit/ui/CQVNS_ControlImage.h"
#include "toolkit/ui/CQV_ControlImage.h"

void CQVNS_ControlImage::mousePressEvent(QMouseEvent* pEvent)
{
    QLabel::mousePressEvent(pEvent);
    // The click is reported on press, after QLabel's own handling.
    if (auto* image = dynamic_cast<CQV_ControlImage*>(GetCPPControl()))
        image->OnClick();
}

bool CQV_ControlImage_Impl::Attach(QWidget* pView)
{
    m_pView = pView;
    // Another widget type is still accepted, but it gets no link to the control, so its clicks are
    // not reported.
    if (auto* view = dynamic_cast<CQVNS_ControlImage*>(pView))
        view->SetCPPControl(static_cast<CQV_ControlImage*>(m_pOwner));
    return pView != nullptr;
}

void CQV_ControlImage_Impl::SetImage(cairo_surface_t* pImage)
{
    auto* label = qobject_cast<QLabel*>(m_pView.data());
    const QImage image = QV_SurfaceToImage(pImage);
    // A null image leaves the label's current picture in place.
    if (label && !image.isNull())
        label->setPixmap(QPixmap::fromImage(image));
}

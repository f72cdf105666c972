/*
 * Provides the camera view and the window controller of the print-to-cut window. The view is an
 * autotrace view that also reports its size to its client, once when it is attached and again at
 * each resize. The controller builds on the jog pad controller: it extends that one's outlet table
 * with its own buttons, progress views and camera, and answers tag lookups from the outlets before
 * falling back to the base. Both classes are registered by name, so that a layout can ask for
 * them.
 */
#include <QResizeEvent>

#include "app/bridges/CQVNS_MivoAutotraceViews_Impl.h"
#include "app/bridges/CQVNS_MivoJogPadWindowController_p.h"
#include "app/bridges/CQV_MivoAutotraceViews.h"
#include "app/bridges/CQV_MivoKnkForceCameraView.h"
#include "app/bridges/CQVNS_MivoContentViewBridge_p.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

// The camera's picture: presses move the marker; drags and releases do nothing.
class CQVNS_MivoKnkForcePrint2CutCameraNSView : public CQVNS_MivoAutotraceNSView {
public:
    explicit CQVNS_MivoKnkForcePrint2CutCameraNSView(QWidget* pParent = nullptr) : CQVNS_MivoAutotraceNSView(pParent)
    {
    }

protected:
    void resizeEvent(QResizeEvent* pEvent) override
    {
        CQVNS_MivoAutotraceNSView::resizeEvent(pEvent);
        if (CQV_MivoAutotraceViewClient* client = Client())
            client->OnViewResized(width(), height());
    }
};

class CQVNS_MivoKnkForcePrint2CutCameraNSViewControl_Impl
    : public TQVNS_MivoAutotraceViewControl_Impl<CQVNS_MivoKnkForcePrint2CutCameraNSView> {
public:
    using TQVNS_MivoAutotraceViewControl_Impl::TQVNS_MivoAutotraceViewControl_Impl;
};

bool QV_AttachKnkForceCameraView(CQV_Control* pControl, QV_NATIVE_VIEW view)
{
    // The view must already be the camera class; unlike the mat's scroll view, a placeholder is
    // refused here and nothing is bound.
    auto* widget = dynamic_cast<CQVNS_MivoKnkForcePrint2CutCameraNSView*>(static_cast<QWidget*>(view));
    if (!widget)
        return false;
    if (!QV_AttachOwnedBridge<CQVNS_MivoKnkForcePrint2CutCameraNSViewControl_Impl, CQV_MivoAutotraceViewClient>(
            pControl, view))
        return false;
    // Resize events that came before the binding had no client to go to, so the present size is
    // reported once here.
    if (auto* client = dynamic_cast<CQV_MivoAutotraceViewClient*>(pControl))
        client->OnViewResized(widget->width(), widget->height());
    return true;
}

namespace {

class CQVNS_MivoKnkForcePrint2CutWindowController : public CQVNS_MivoJogPadWindowController {
public:
    // An outlet that is empty, or whose widget has been deleted, falls through to the jog pad's
    // lookup and from there to the base.
    QWidget* GetNativeControl(uint64_t tag) const override
    {
        if (tag == QV_FourCC("pbCm") && m_progressBar)
            return m_progressBar;
        if (tag == QV_FourCC("uCam") && m_controlCamera)
            return m_controlCamera;
        return CQVNS_MivoJogPadWindowController::GetNativeControl(tag);
    }

    // Guarded pointers: Qt sets them to null when the window deletes its widgets, which the tests
    // in GetNativeControl rely on.
    QPointer<QWidget> m_buttonCancel, m_buttonPrint, m_buttonCalibrateCamera, m_buttonPrevious, m_buttonNext,
        m_staticProgress, m_progressBar, m_controlCamera;

protected:
    std::vector<QV_WINDOW_OUTLET> Outlets() override
    {
        // The base's entries have to stay in the table: without them the hint view and the pad
        // would not be found, and the pad would not get the focus. Each entry holds a member's
        // address, so the table is good while the controller lives.
        auto out = CQVNS_MivoJogPadWindowController::Outlets();
        out.insert(out.end(), {{"m_buttonCancel", "not!", &m_buttonCancel},
                               {"m_buttonPrint", "bPrn", &m_buttonPrint},
                               {"m_buttonCalibrateCamera", "bCal", &m_buttonCalibrateCamera},
                               {"m_buttonPrevious", "bPrv", &m_buttonPrevious},
                               {"m_buttonNext", "bNxt", &m_buttonNext},
                               {"m_staticProgress", "sCam", &m_staticProgress},
                               {"m_progressBar", "pbCm", &m_progressBar},
                               {"m_controlCamera", "uCam", &m_controlCamera}});
        return out;
    }
};

} // namespace

void QV_RegisterKnkForceWindows()
{
    static const bool s_Registered = [] {
        QV_RegisterWidgetClass("CQVNS_MivoKnkForcePrint2CutCameraNSView", [](QWidget* pParent) -> QWidget* {
            return new CQVNS_MivoKnkForcePrint2CutCameraNSView(pParent);
        });
        QV_RegisterWindowController("CQVNS_MivoKnkForcePrint2CutWindowController", [] {
            return static_cast<CQVNS_WindowController*>(new CQVNS_MivoKnkForcePrint2CutWindowController);
        });
        return true;
    }();
    (void)s_Registered;
}

/*
 * Runs the play timer of the cut order window and binds the window's preview view.
 * QV_InstallCutOrderWindow registers the classes and gives the dialog its bridge; the timer
 * functions then go from the dialog through that bridge to the controller, and do nothing or
 * answer false or 0 when the chain breaks. Each tick goes back to the dialog through OnTimer.
 */
#include "app/bridges/CQVNS_MivoCutOrderWindowController.h"

#include "toolkit/ui/CQVNS_ColorPickerViews.h"
#include "toolkit/ui/CQV_Dialog.h"
#include "app/bridges/CQV_MivoCutOrderWindow.h"
#include "app/bridges/CQVNS_MivoCutViews_Impl.h"

namespace {

void RegisterCutOrderWindow()
{
    // The static's initialiser runs once per process, so installing a window and attaching a
    // preview may come in either order and be repeated.
    static const bool s_Registered = [] {
        QV_RegisterWindowController(kQV_CutOrderWindowController, [] {
            return static_cast<CQVNS_WindowController*>(new CQVNS_MivoCutOrderWindowController);
        });
        QV_RegisterWidgetClass("CQVNS_MivoControlCutOrderPreviewNSView",
                               [](QWidget* pParent) -> QWidget* {
                                   return new CQVNS_MivoControlCutOrderPreviewNSView(pParent);
                               });
        return true;
    }();
    (void)s_Registered;
}

CQVNS_MivoCutOrderWindowController* CutOrderControllerOf(CQV_Dialog* pDialog)
{
    // A dialog that has no bridge yet, or a bridge of another kind, gives null here, and the
    // callers test for that.
    auto* impl = pDialog ? dynamic_cast<CQVNS_MivoCutOrderWindowController_Impl*>(pDialog->GetDialogImpl()) : nullptr;
    return impl ? impl->Controller() : nullptr;
}

} // namespace

CQVNS_MivoCutOrderWindowController::~CQVNS_MivoCutOrderWindowController()
{
    StopPlayTimer();
}

void CQVNS_MivoCutOrderWindowController::StartPlayTimer(int64_t speed)
{
    StopPlayTimer();
    QWidget* root = GetRootView();
    if (!root)
        return;
    // The root view is the parent: the timer goes with the window's views, and m_PlayTimer, a
    // QPointer, then reads null.
    auto* timer = new QTimer(root);
    timer->setInterval(QV_CutOrderPlayInterval(speed));
    // The comparison drops a tick from a timer that has since been stopped or replaced by a new
    // StartPlayTimer.
    QObject::connect(timer, &QTimer::timeout, root, [this, timer] {
        if (m_pCPPDlg && m_PlayTimer == timer)
            m_pCPPDlg->OnTimer(kQV_CutOrderPlayTimerId, timer);
    });
    m_PlayTimer = timer;
    timer->start();
}

void CQVNS_MivoCutOrderWindowController::StopPlayTimer()
{
    if (!m_PlayTimer)
        return;
    // The step that stops playback runs inside the timer's own signal.
    m_PlayTimer->stop();
    m_PlayTimer->deleteLater();
    // Cleared at once although the deletion waits for the event loop, so IsPlayTimerRunning is
    // false straight away and a second stop returns early.
    m_PlayTimer = nullptr;
}

CQVNS_MivoCutOrderWindowController* CQVNS_MivoCutOrderWindowController_Impl::Controller() const
{
    return dynamic_cast<CQVNS_MivoCutOrderWindowController*>(GetController());
}

int QV_CutOrderPlayInterval(int64_t speed)
{
    // Milliseconds per step: 1 gives 500, 2 gives 300, and any other value, 0 and negatives
    // included, gives 1000.
    switch (speed) {
    case 1:
        return 500;
    case 2:
        return 300;
    default:
        return 1000;
    }
}

void QV_InstallCutOrderWindow(CQV_Dialog* pDialog)
{
    RegisterCutOrderWindow();
    if (pDialog)
        pDialog->SetDialogImpl(new CQVNS_MivoCutOrderWindowController_Impl(pDialog));
}

bool QV_StartCutOrderPlayTimer(CQV_Dialog* pDialog, int64_t speed)
{
    CQVNS_MivoCutOrderWindowController* controller = CutOrderControllerOf(pDialog);
    // StartPlayTimer returns silently without a root view, so the case is caught here to report
    // false.
    if (!controller || !controller->GetRootView())
        return false;
    controller->StartPlayTimer(speed);
    return true;
}

void QV_StopCutOrderPlayTimer(CQV_Dialog* pDialog)
{
    if (CQVNS_MivoCutOrderWindowController* controller = CutOrderControllerOf(pDialog))
        controller->StopPlayTimer();
}

bool QV_IsCutOrderPlayTimerRunning(CQV_Dialog* pDialog)
{
    CQVNS_MivoCutOrderWindowController* controller = CutOrderControllerOf(pDialog);
    return controller && controller->IsPlayTimerRunning();
}

int QV_CutOrderPlayTimerInterval(CQV_Dialog* pDialog)
{
    CQVNS_MivoCutOrderWindowController* controller = CutOrderControllerOf(pDialog);
    return controller ? controller->PlayTimerInterval() : 0;
}

bool QV_AttachCutOrderPreviewView(CQV_Control* pControl, QV_NATIVE_VIEW view)
{
    RegisterCutOrderWindow();
    if (!pControl || !view)
        return false;
    return QV_AttachBridge<CQVNS_MivoControlCutOrderPreviewNSViewControl_Impl>(pControl, view);
}

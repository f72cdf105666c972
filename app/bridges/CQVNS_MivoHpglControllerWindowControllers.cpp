/*
 * Runs the keep-alive timer of the HPGL controller windows. One window controller class is
 * registered under five names, and the free functions reach it from a dialog through the dialog's
 * window implementation. Start and stop go through that window, while the count looks at the
 * timers under the controller's root view. A dialog without a window implementation is passed
 * over: nothing starts or stops, and the count is 0.
 */
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "app/bridges/CQV_MivoHpglControllerWindow.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_Dialog.h"
#include "toolkit/ui/CQV_Control.h"

namespace {

// One window controller for both windows: the timer is a QTimer of the window, so
// it fires while QDialog::exec runs.
class CQVNS_MivoHpglControllerWindowController : public CQVNS_WindowController {
public:
    void WindowDidLoad() override
    {
        CQVNS_WindowController::WindowDidLoad();
        // The arrow keys move the head at once.
        if (QWidget* pad = GetNativeControl(QV_FourCC("uDir")))
            pad->setFocus(Qt::OtherFocusReason);
    }
    // The keep-alive timer, kept while it runs.
    void StartTimer(uint64_t timerId) override
    {
        // The interval must stay equal to the 1000 that QV_HpglKeepAliveTimerCount looks for. When
        // no timer is set, the kept pointer stays as it was.
        if (!SetTimer(timerId, 1000))
            return;
        QWidget* root = GetRootView();
        const QList<QTimer*> timers = root ? root->findChildren<QTimer*>(Qt::FindDirectChildrenOnly) : QList<QTimer*>();
        // The new timer is taken to be the root view's last direct child, since Qt appends
        // children in the order they get their parent. This holds while SetTimer gives its timer
        // that parent.
        m_AntiTimeoutTimer = timers.isEmpty() ? nullptr : timers.last();
    }
    void KillTimer(uint64_t timerId) override
    {
        RemoveTimer(timerId);
        m_AntiTimeoutTimer = nullptr;
    }

    QPointer<QTimer> m_AntiTimeoutTimer;
};

} // namespace

void QV_RegisterHpglControllerWindows()
{
    // The static's initialiser runs once, so repeated calls register nothing twice.
    static const bool s_Registered = [] {
        for (const char* name : {kQV_HpglSetOriginWindowController, kQV_HpglReplaceToolWindowController,
                                 kQV_HpglCalibrateWindowController, kQV_HpglPrint2CutWindowController,
                                 kQV_HpglAutoPrint2CutWindowController})
            QV_RegisterWindowController(name, [] {
                return static_cast<CQVNS_WindowController*>(new CQVNS_MivoHpglControllerWindowController);
            });
        return true;
    }();
    (void)s_Registered;
}

namespace {

CQVNS_Window_Impl* HpglControllerWindowOf(CQV_Dialog* pDialog)
{
    CQVNS_Dialog_Impl* impl = pDialog ? pDialog->GetDialogImpl() : nullptr;
    return impl ? dynamic_cast<CQVNS_Window_Impl*>(impl) : nullptr;
}

} // namespace

void QV_StartHpglKeepAliveTimer(CQV_Dialog* pDialog)
{
    if (CQVNS_Window_Impl* window = HpglControllerWindowOf(pDialog))
        window->StartTimer(kQV_HpglKeepAliveTimerId);
}

void QV_StopHpglKeepAliveTimer(CQV_Dialog* pDialog)
{
    if (CQVNS_Window_Impl* window = HpglControllerWindowOf(pDialog))
        window->KillTimer(kQV_HpglKeepAliveTimerId);
}

int QV_HpglKeepAliveTimerCount(CQV_Dialog* pDialog)
{
    CQVNS_Window_Impl* window = HpglControllerWindowOf(pDialog);
    CQVNS_WindowController* controller = window ? window->GetWindowController() : nullptr;
    QWidget* root = controller ? controller->GetRootView() : nullptr;
    if (!root)
        return 0;
    int running = 0;
    // Counts by state and interval, whoever made the timer: two active ones at 1000 ms and one at
    // 500 ms give 2.
    for (QTimer* timer : root->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
        running += timer->isActive() && timer->interval() == 1000;
    return running;
}

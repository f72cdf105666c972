/*
 * Carries progress calls from a dialog down to its views: the free functions find the dialog's
 * bridge, the bridge finds the controller, and the controller passes a change to the main thread.
 * A missing link on the way ends the call quietly, or gives 0 or false where an answer is due.
 * QV_InstallProgressWindow has to come first, since it registers the controller and sets the
 * bridge the other functions look for. Reading the position takes another path, through the
 * callback given at install.
 */
#include "app/bridges/CQVNS_MivoProgressWindowController.h"

#include <algorithm>
#include <cstdint>

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include "app/bridges/CQV_MivoProgressWindow.h"
#include "toolkit/ui/CQVNS_MainThread.h"
#include "toolkit/ui/CQV_Control.h"
#include "toolkit/ui/CQV_Dialog.h"

namespace {

// A second: the window learns only from its timer that the worker is done.
constexpr int kProgressTickMs = 1000;

void RegisterProgressController()
{
    // Two window names share one controller class; each factory call makes a new controller, and
    // the static keeps a later install from registering them again.
    static const bool s_Registered = [] {
        QV_RegisterWindowController(kQV_ProgressWindowController, [] {
            return static_cast<CQVNS_WindowController*>(new CQVNS_MivoProgressWindowController);
        });
        QV_RegisterWindowController(kQV_ProgressCricutWindowController, [] {
            return static_cast<CQVNS_WindowController*>(new CQVNS_MivoProgressWindowController);
        });
        return true;
    }();
    (void)s_Registered;
}

CQVNS_MivoProgressWindowController_Impl* ProgressImplOf(CQV_Dialog* pDialog)
{
    // A dialog whose bridge is of another kind gives null here just as a null dialog does, which
    // is why every caller tests the result.
    return pDialog ? dynamic_cast<CQVNS_MivoProgressWindowController_Impl*>(pDialog->GetDialogImpl()) : nullptr;
}

// A value past either end stops at that end: 3000000000 gives 2147483647, where a bare cast to int
// would turn negative.
int BarValue(int64_t value)
{
    // The bar holds ints; a job counts in longs.
    return int(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

QWidget* CQVNS_MivoProgressWindowController::GetNativeControl(uint64_t tag) const
{
    // The bar is found by its type and not by a tag on the view: the first QProgressBar under the
    // root. Without a root, null.
    if (tag == QV_FourCC("pbCt")) {
        QWidget* root = GetRootView();
        return root ? root->findChild<QProgressBar*>() : nullptr;
    }
    return CQVNS_WindowController::GetNativeControl(tag);
}

// The job given to the main thread holds copies only: the root pointer, the tag and the change.
// Nothing in it refers back to the controller, so it can still run after the controller is gone.
// New changes passed in must capture by value as well.
template <class View, class Change>
void CQVNS_MivoProgressWindowController::ChangeView(uint64_t tag, Change change)
{
    // Looked up and used on the main thread only; gone views are skipped.
    QPointer<QWidget> root = GetRootView();
    const bool bar = tag == QV_FourCC("pbCt");
    QV_RunOnMainThread(
        [root, tag, bar, change] {
            if (!root)
                return;
            View* view = nullptr;
            // A tagged child of another type does not end the search: the cast gives null, the
            // condition fails and the next child is tried.
            if (bar)
                view = qobject_cast<View*>(root->findChild<QProgressBar*>());
            else
                for (QWidget* child : root->findChildren<QWidget*>())
                    if (QV_GetWidgetTag(child) == tag && (view = qobject_cast<View*>(child)))
                        break;
            if (view)
                change(view);
        },
        false);
}

void CQVNS_MivoProgressWindowController::SetStatus(const char* pUtf8)
{
    // The text is copied on the calling thread: the caller's buffer may be gone later.
    const QString text = QString::fromUtf8(pUtf8 ? pUtf8 : "");
    ChangeView<QLabel>(QV_FourCC("sSta"), [text](QLabel* label) { label->setText(text); });
}

void CQVNS_MivoProgressWindowController::SetProgressRange(int64_t minimum, int64_t maximum)
{
    ChangeView<QProgressBar>(QV_FourCC("pbCt"), [minimum, maximum](QProgressBar* bar) {
        bar->setRange(BarValue(minimum), BarValue(maximum));
    });
}

void CQVNS_MivoProgressWindowController::SetProgress(int64_t value)
{
    // QProgressBar ignores a value outside its range, so the range has to be set first.
    ChangeView<QProgressBar>(QV_FourCC("pbCt"), [value](QProgressBar* bar) { bar->setValue(BarValue(value)); });
}

void CQVNS_MivoProgressWindowController::IncrementProgress(int64_t delta)
{
    // The old value is read inside the job, so two increments add up even when the first has not
    // run yet as the second is asked for. The sum is made in 64 bits before the clamp: 2147483000
    // plus 1000 gives 2147484000 and then 2147483647.
    ChangeView<QProgressBar>(QV_FourCC("pbCt"),
                             [delta](QProgressBar* bar) { bar->setValue(BarValue(int64_t(bar->value()) + delta)); });
}

void CQVNS_MivoProgressWindowController::SetCanCancel(bool can)
{
    ChangeView<QAbstractButton>(QV_FourCC("not!"), [can](QAbstractButton* button) { button->setEnabled(can); });
}

void CQVNS_MivoProgressWindowController::SetCanPause(bool can)
{
    ChangeView<QAbstractButton>(QV_FourCC("bPau"), [can](QAbstractButton* button) { button->setEnabled(can); });
}

void CQVNS_MivoProgressWindowController::StartProgressTimer()
{
    // A QTimer also fires inside the modal run's event loop.
    SetTimer(kQV_ProgressTimerId, kProgressTickMs);
}

void CQVNS_MivoProgressWindowController::KillProgressTimer()
{
    RemoveTimer(kQV_ProgressTimerId);
}

// ---- the window bridge

CQVNS_MivoProgressWindowController* CQVNS_MivoProgressWindowController_Impl::Controller() const
{
    // Null while the window has no controller, and for a controller of another class; the
    // forwarding methods below then do nothing.
    return dynamic_cast<CQVNS_MivoProgressWindowController*>(GetController());
}

void CQVNS_MivoProgressWindowController_Impl::SetCanCancel(bool can)
{
    if (CQVNS_MivoProgressWindowController* controller = Controller())
        controller->SetCanCancel(can);
}

void CQVNS_MivoProgressWindowController_Impl::SetCanPause(bool can)
{
    if (CQVNS_MivoProgressWindowController* controller = Controller())
        controller->SetCanPause(can);
}

void CQVNS_MivoProgressWindowController_Impl::SetStatus(const char* pUtf8)
{
    if (CQVNS_MivoProgressWindowController* controller = Controller())
        controller->SetStatus(pUtf8);
}

void CQVNS_MivoProgressWindowController_Impl::SetProgressRange(long minimum, long maximum)
{
    if (CQVNS_MivoProgressWindowController* controller = Controller())
        controller->SetProgressRange(minimum, maximum);
}

long CQVNS_MivoProgressWindowController_Impl::GetProgress() const
{
    // Calling an empty std::function throws, so a bridge made without a callback answers 0 itself.
    // The callback runs on the calling thread.
    return m_Position ? m_Position() : 0;
}

void CQVNS_MivoProgressWindowController_Impl::SetProgress(long value)
{
    if (CQVNS_MivoProgressWindowController* controller = Controller())
        controller->SetProgress(value);
}

void CQVNS_MivoProgressWindowController_Impl::IncrementProgress(long delta)
{
    if (CQVNS_MivoProgressWindowController* controller = Controller())
        controller->IncrementProgress(delta);
}

void CQVNS_MivoProgressWindowController_Impl::StartTimer()
{
    if (CQVNS_MivoProgressWindowController* controller = Controller())
        controller->StartProgressTimer();
}

void CQVNS_MivoProgressWindowController_Impl::KillTimer()
{
    if (CQVNS_MivoProgressWindowController* controller = Controller())
        controller->KillProgressTimer();
}

// ---- what the progress windows call

void QV_InstallProgressWindow(CQV_Dialog* pDialog, std::function<long()> position)
{
    RegisterProgressController();
    if (pDialog)
        pDialog->SetDialogImpl(new CQVNS_MivoProgressWindowController_Impl(pDialog, std::move(position)));
}

bool QV_StartProgressTimer(CQV_Dialog* pDialog)
{
    CQVNS_MivoProgressWindowController_Impl* impl = ProgressImplOf(pDialog);
    // False when there is no progress bridge or its window has no controller yet; the caller can
    // then tell that no tick will come.
    if (!impl || !impl->GetController())
        return false;
    impl->StartTimer();
    return true;
}

void QV_KillProgressTimer(CQV_Dialog* pDialog)
{
    if (CQVNS_MivoProgressWindowController_Impl* impl = ProgressImplOf(pDialog))
        impl->KillTimer();
}

void QV_SetProgressStatus(CQV_Dialog* pDialog, const char* pUtf8)
{
    if (CQVNS_MivoProgressWindowController_Impl* impl = ProgressImplOf(pDialog))
        impl->SetStatus(pUtf8);
}

void QV_SetProgressRange(CQV_Dialog* pDialog, long minimum, long maximum)
{
    if (CQVNS_MivoProgressWindowController_Impl* impl = ProgressImplOf(pDialog))
        impl->SetProgressRange(minimum, maximum);
}

long QV_GetProgress(CQV_Dialog* pDialog)
{
    CQVNS_MivoProgressWindowController_Impl* impl = ProgressImplOf(pDialog);
    return impl ? impl->GetProgress() : 0;
}

void QV_SetProgress(CQV_Dialog* pDialog, long value)
{
    if (CQVNS_MivoProgressWindowController_Impl* impl = ProgressImplOf(pDialog))
        impl->SetProgress(value);
}

void QV_IncrementProgress(CQV_Dialog* pDialog, long delta)
{
    if (CQVNS_MivoProgressWindowController_Impl* impl = ProgressImplOf(pDialog))
        impl->IncrementProgress(delta);
}

void QV_SetProgressButtons(CQV_Dialog* pDialog, bool canCancel, bool canPause)
{
    if (CQVNS_MivoProgressWindowController_Impl* impl = ProgressImplOf(pDialog)) {
        impl->SetCanCancel(canCancel);
        impl->SetCanPause(canPause);
    }
}

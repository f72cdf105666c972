#include "app/bridges/CQVNS_MivoProgressWindowController.h"

#include "toolkit/ui/CQV_Dialog.h"
#include "app/bridges/CQV_MivoProgressWindow.h"

namespace {

// A second: the window learns only from its timer that the worker is done.
constexpr int kProgressTickMs = 1000;

void RegisterProgressController()
{
    static const bool s_Registered = [] {
        QV_RegisterWindowController(kQV_ProgressWindowController, [] {
            return static_cast<CQVNS_WindowController*>(new CQVNS_MivoProgressWindowController);
        });
        return true;
    }();
    (void)s_Registered;
}

CQVNS_MivoProgressWindowController_Impl* ProgressImplOf(CQV_Dialog* pDialog)
{
    return pDialog ? dynamic_cast<CQVNS_MivoProgressWindowController_Impl*>(pDialog->GetDialogImpl()) : nullptr;
}

} // namespace

void CQVNS_MivoProgressWindowController::StartProgressTimer()
{
    // A QTimer also fires inside the modal run's event loop.
    SetTimer(kQV_ProgressTimerId, kProgressTickMs);
}

void CQVNS_MivoProgressWindowController::KillProgressTimer()
{
    RemoveTimer(kQV_ProgressTimerId);
}

CQVNS_MivoProgressWindowController* CQVNS_MivoProgressWindowController_Impl::Controller() const
{
    return dynamic_cast<CQVNS_MivoProgressWindowController*>(GetController());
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

void QV_InstallProgressWindow(CQV_Dialog* pDialog)
{
    RegisterProgressController();
    if (pDialog)
        pDialog->SetDialogImpl(new CQVNS_MivoProgressWindowController_Impl(pDialog));
}

bool QV_StartProgressTimer(CQV_Dialog* pDialog)
{
    CQVNS_MivoProgressWindowController_Impl* impl = ProgressImplOf(pDialog);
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

/*
 * Registers makers for the splash screen and about box controllers and finishes each window once
 * it has loaded. Both run the toolkit's own load step and then centre the window, and the splash
 * goes on to show its first message.
 */
#include "app/bridges/CQVNS_MivoXAppWindowControllers.h"

#include "app/bridges/CQV_MivoXAppWindows.h"
#include "toolkit/ui/CQVNS_EventPump.h"

namespace {

// How long the splash lets the window draw a new line.
constexpr int kMessageShowMs = 50;

} // namespace

void QV_RegisterMivoXAppWindows()
{
    static const bool s_Registered = [] {
        QV_RegisterWindowController("CQVNS_MivoSplashScreenWindowController",
                                    [] { return static_cast<CQVNS_WindowController*>(
                                             new CQVNS_MivoSplashScreenWindowController); });
        QV_RegisterWindowController("CQVNS_MivoAboutBoxWindowController",
                                    [] { return static_cast<CQVNS_WindowController*>(
                                             new CQVNS_MivoAboutBoxWindowController); });
        return true;
    }();
    (void)s_Registered;
}

void CQVNS_MivoSplashScreenWindowController::WindowDidLoad()
{
    // Qt hides a visible window when its flags change, so this comes before the other steps.
    if (m_pWindow)
        m_pWindow->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    CQVNS_XAppSplashScreenWindowController::WindowDidLoad();
    QV_CenterWindow(m_pWindow);
    SetMessage("loading");
}

void CQVNS_MivoSplashScreenWindowController::SetMessage(const char* pText)
{
    CQVNS_XAppSplashScreenWindowController::SetMessage(pText);
    if (m_staticMessage)
        m_staticMessage->repaint();
    // Other event handlers can run inside this call, and so inside WindowDidLoad too, before it
    // returns.
    CQVNS_ProcessPendingEvents(kMessageShowMs);
}

void CQVNS_MivoAboutBoxWindowController::WindowDidLoad()
{
    CQVNS_XAppAboutBoxWindowController::WindowDidLoad();
    QV_CenterWindow(m_pWindow);
}

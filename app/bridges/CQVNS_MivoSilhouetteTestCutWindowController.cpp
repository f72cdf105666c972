/*
 * Registers a jog pad window controller under a name of its own, adding no outlets or behaviour to
 * the base class, and does so once however often it is called.
 */
#include "app/bridges/CQVNS_MivoJogPadWindowController_p.h"
#include "app/bridges/CQV_MivoSilhouetteTestCutWindow.h"

namespace {

class CQVNS_MivoSilhouetteTestCutWindowController : public CQVNS_MivoJogPadWindowController {};

} // namespace

void QV_RegisterSilhouetteTestCutWindow()
{
    static const bool s_Registered = [] {
        QV_RegisterWindowController("CQVNS_MivoSilhouetteTestCutWindowController", [] {
            return static_cast<CQVNS_WindowController*>(new CQVNS_MivoSilhouetteTestCutWindowController);
        });
        return true;
    }();
    (void)s_Registered;
}

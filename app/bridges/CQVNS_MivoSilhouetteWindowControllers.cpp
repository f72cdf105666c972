/*
 * Extends the jog pad window controller with five more outlets, for a status text and four
 * buttons, and registers the result by class name. Registration happens on the first call only.
 */
#include <QTimer>

#include "app/bridges/CQVNS_MivoJogPadWindowController_p.h"
#include "app/bridges/CQV_MivoSilhouetteWindows.h"
#include "toolkit/ui/CQV_Control.h"

namespace {

class CQVNS_MivoSilhouettePrint2CutWindowController : public CQVNS_MivoJogPadWindowController {
public:
    QPointer<QWidget> m_staticDetectingMarks, m_buttonScan, m_buttonCancel, m_buttonPrint, m_buttonNext;

protected:
    std::vector<QV_WINDOW_OUTLET> Outlets() override
    {
        // This override replaces the base list, so it has to start from a copy of it. Without that
        // call the jog pad's own controls would not be listed for binding.
        auto out = CQVNS_MivoJogPadWindowController::Outlets();
        out.insert(out.end(), {{"m_staticDetectingMarks", "sDet", &m_staticDetectingMarks},
                               {"m_buttonScan", "bScn", &m_buttonScan},
                               {"m_buttonCancel", "not!", &m_buttonCancel},
                               {"m_buttonPrint", "bPrn", &m_buttonPrint},
                               {"m_buttonNext", "bNxt", &m_buttonNext}});
        return out;
    }
};

} // namespace

void QV_RegisterSilhouetteWindows()
{
    static const bool s_Registered = [] {
        QV_RegisterWindowController("CQVNS_MivoSilhouettePrint2CutWindowController", [] {
            return static_cast<CQVNS_WindowController*>(new CQVNS_MivoSilhouettePrint2CutWindowController);
        });
        return true;
    }();
    (void)s_Registered;
}

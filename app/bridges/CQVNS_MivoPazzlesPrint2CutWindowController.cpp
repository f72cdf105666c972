/*
 * Registers the controller of the print-and-cut window, which adds its own named views to the
 * outlets of the jog pad controller it builds on. The class holds only the slots and the table
 * that ties each one to a name and a tag; the walk over that table, which fills the slots once the
 * layout has loaded, is inherited. QV_RegisterPazzlesPrint2CutWindow makes the class known by
 * name, and the factory it passes makes a fresh controller at every call.
 */
#include "app/bridges/CQVNS_MivoJogPadWindowController_p.h"
#include "app/bridges/CQV_MivoPazzlesPrint2CutWindow.h"

namespace {

class CQVNS_MivoPazzlesPrint2CutWindowController : public CQVNS_MivoJogPadWindowController {
public:
    QPointer<QWidget> m_staticRegMark1, m_staticRegMark2, m_staticRegMark3, m_staticPosition, m_buttonCancel,
        m_buttonPrint, m_buttonCalibrateLaser, m_buttonPrevious, m_buttonNext, m_popupTool, m_popupPreset,
        m_popupHolder, m_popupQuality, m_sliderSpeed, m_sliderUpSpeed, m_sliderPressure;

protected:
    std::vector<QV_WINDOW_OUTLET> Outlets() override
    {
        // This override hides the jog pad's table, so its rows are taken over first; left out,
        // those views would stay unbound.
        auto out = CQVNS_MivoJogPadWindowController::Outlets();
        out.insert(out.end(), {{"m_staticRegMark1", "sRg1", &m_staticRegMark1},
                               {"m_staticRegMark2", "sRg2", &m_staticRegMark2},
                               {"m_staticRegMark3", "sRg3", &m_staticRegMark3},
                               {"m_staticPosition", "sPos", &m_staticPosition},
                               {"m_buttonCancel", "not!", &m_buttonCancel},
                               {"m_buttonPrint", "bPrn", &m_buttonPrint},
                               {"m_buttonCalibrateLaser", "bCal", &m_buttonCalibrateLaser},
                               {"m_buttonPrevious", "bPrv", &m_buttonPrevious},
                               {"m_buttonNext", "bNxt", &m_buttonNext},
                               {"m_popupTool", "mTol", &m_popupTool},
                               {"m_popupPreset", "mMat", &m_popupPreset},
                               {"m_popupHolder", "mHol", &m_popupHolder},
                               {"m_popupQuality", "mQul", &m_popupQuality},
                               {"m_sliderSpeed", "slSp", &m_sliderSpeed},
                               {"m_sliderUpSpeed", "slUp", &m_sliderUpSpeed},
                               {"m_sliderPressure", "slPr", &m_sliderPressure}});
        return out;
    }
};

} // namespace

void QV_RegisterPazzlesPrint2CutWindow()
{
    // The initialiser runs at the first call only, so further calls register nothing.
    static const bool s_Registered = [] {
        QV_RegisterWindowController("CQVNS_MivoPazzlesPrint2CutWindowController", [] {
            return static_cast<CQVNS_WindowController*>(new CQVNS_MivoPazzlesPrint2CutWindowController);
        });
        return true;
    }();
    (void)s_Registered;
}

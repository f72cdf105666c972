#include <QTimer>

#include "app/bridges/CQVNS_MivoOutletWindowController_p.h"
#include "app/bridges/CQV_MivoSilhouetteWindows.h"
#include "toolkit/ui/CQV_Control.h"

namespace {

class CQVNS_MivoSilhouettePrint2CutWindowController : public CQVNS_MivoOutletWindowController {
public:
    QWidget* GetNativeControl(uint64_t tag) const override
    {
        if (tag == QV_FourCC("uHlp") && m_controlHelp)
            return m_controlHelp;
        if (tag == QV_FourCC("uDir") && m_controlBladeMover)
            return m_controlBladeMover;
        return CQVNS_MivoOutletWindowController::GetNativeControl(tag);
    }
    void WindowDidLoad() override
    {
        CQVNS_MivoOutletWindowController::WindowDidLoad();
        // The arrow keys move the head at once; the window takes the focus once shown.
        QPointer<QWidget> pad = m_controlBladeMover;
        if (pad)
            QTimer::singleShot(0, pad, [pad] {
                if (pad)
                    pad->setFocus(Qt::OtherFocusReason);
            });
    }

    QPointer<QWidget> m_controlHelp, m_controlBladeMover, m_staticDetectingMarks, m_buttonScan, m_buttonCancel,
        m_buttonPrint, m_buttonNext;

protected:
    std::vector<QV_WINDOW_OUTLET> Outlets() override
    {
        return {{"m_controlHelp", "uHlp", &m_controlHelp},
                {"m_controlBladeMover", "uDir", &m_controlBladeMover},
                {"m_staticDetectingMarks", "sDet", &m_staticDetectingMarks},
                {"m_buttonScan", "bScn", &m_buttonScan},
                {"m_buttonCancel", "not!", &m_buttonCancel},
                {"m_buttonPrint", "bPrn", &m_buttonPrint},
                {"m_buttonNext", "bNxt", &m_buttonNext}};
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

#pragma once
// A window with a hint view and a jog pad: both outlets are found by tag before the
// dialog binds its controls, and the pad takes the focus once the window shows.

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <vector>

#include "app/bridges/CQVNS_MivoOutletWindowController_p.h"
#include "toolkit/ui/CQV_Control.h"

class CQVNS_MivoJogPadWindowController : public CQVNS_MivoOutletWindowController {
public:
    QWidget* GetNativeControl(uint64_t tag) const override
    {
        if (tag == QV_FourCC("uHlp") && m_controlHelp)
            return m_controlHelp;
        if (tag == QV_FourCC("uDir") && m_controlBladeMover)
            return m_controlBladeMover;
        return CQVNS_WindowController::GetNativeControl(tag);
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

    QPointer<QWidget> m_controlHelp;
    QPointer<QWidget> m_controlBladeMover;

protected:
    std::vector<QV_WINDOW_OUTLET> Outlets() override
    {
        return {{"m_controlHelp", "uHlp", &m_controlHelp}, {"m_controlBladeMover", "uDir", &m_controlBladeMover}};
    }
};

/*
 * Defines the window controllers of the laser calibration and print-and-cut windows and registers
 * each under its class name. A controller describes its widgets in Outlets(), a list of rows with
 * a member's name, a four-character tag and the address of the pointer for the widget. Each
 * override begins with its base class's rows and adds its own, so the list grows down the class
 * hierarchy. The addresses point into the controller itself, so a list must not be used after its
 * controller is gone.
 */
#include <vector>

#include <QTimer>

#include "app/bridges/CQVNS_MivoJogPadWindowController_p.h"
#include "app/bridges/CQV_MivoDovrelKartoWindows.h"
#include "toolkit/ui/CQV_Control.h"
#include "toolkit/ui/CQV_Dialog.h"

namespace {

using Outlet = QV_WINDOW_OUTLET;

// What every partner-line laser window has: the hint view and the jog pad.
class CQVNS_MivoDovrelKartoWindowController : public CQVNS_MivoJogPadWindowController {};

class CQVNS_MivoCalibrateWindowController_Karto1 : public CQVNS_MivoDovrelKartoWindowController {
public:
    // Guarded pointers: one turns null by itself when its widget is destroyed, so test before use.
    QPointer<QWidget> m_buttonNext, m_buttonPrev, m_buttonLaserOn, m_buttonLoadMat;

protected:
    std::vector<Outlet> Outlets() override
    {
        // The base class is named outright. A plain Outlets() would call this override again
        // without end, and leaving the call out would lose the rows shared by these windows.
        auto out = CQVNS_MivoDovrelKartoWindowController::Outlets();
        out.insert(out.end(), {{"m_buttonNext", "bNxt", &m_buttonNext},
                               {"m_buttonPrev", "bPrv", &m_buttonPrev},
                               {"m_buttonLaserOn", "bLaz", &m_buttonLaserOn},
                               {"m_buttonLoadMat", "bMat", &m_buttonLoadMat}});
        return out;
    }
};

// Has all that the Karto1 window has and one button more, so a row added to Karto1 shows up here
// too.
class CQVNS_MivoCalibrateWindowController_Karto2 : public CQVNS_MivoCalibrateWindowController_Karto1 {
public:
    QPointer<QWidget> m_buttonUnloadMat;

protected:
    std::vector<Outlet> Outlets() override
    {
        auto out = CQVNS_MivoCalibrateWindowController_Karto1::Outlets();
        out.push_back({"m_buttonUnloadMat", "bUnm", &m_buttonUnloadMat});
        return out;
    }
};

// Derives from the common base and not from a calibration class, so it repeats the rows for next,
// previous and load. It has no m_buttonLaserOn.
class CQVNS_MivoCalibrateMatOriginWindowController_Karto2 : public CQVNS_MivoDovrelKartoWindowController {
public:
    QPointer<QWidget> m_buttonNext, m_buttonPrev, m_buttonCalibrateLaser, m_buttonLoadMat, m_buttonUnloadMat;

protected:
    std::vector<Outlet> Outlets() override
    {
        auto out = CQVNS_MivoDovrelKartoWindowController::Outlets();
        // The tag of m_buttonCalibrateLaser is bLzr here but bCal in the print-and-cut window: a
        // member's name does not settle its tag, so rows cannot be copied between classes
        // unchecked.
        out.insert(out.end(), {{"m_buttonNext", "bNxt", &m_buttonNext},
                               {"m_buttonPrev", "bPrv", &m_buttonPrev},
                               {"m_buttonCalibrateLaser", "bLzr", &m_buttonCalibrateLaser},
                               {"m_buttonLoadMat", "bMat", &m_buttonLoadMat},
                               {"m_buttonUnloadMat", "bUnm", &m_buttonUnloadMat}});
        return out;
    }
};

// Both generations' reading windows; the material controls are the mix-in's own.
class CQVNS_MivoDovrelKartoPrint2CutWindowController : public CQVNS_MivoDovrelKartoWindowController {
public:
    // The registration marks and the blade position are plain QWidget pointers like the buttons,
    // so code that needs a label's own methods has to cast.
    QPointer<QWidget> m_staticRegMark1, m_staticRegMark2, m_staticRegMark3, m_staticBladePosition;
    QPointer<QWidget> m_buttonCancel, m_buttonPrint, m_buttonCalibrateLaser, m_buttonPrevious, m_buttonNext;

protected:
    std::vector<Outlet> Outlets() override
    {
        auto out = CQVNS_MivoDovrelKartoWindowController::Outlets();
        // The tag bPrv fills m_buttonPrevious here, while the calibration windows keep it in
        // m_buttonPrev.
        out.insert(out.end(), {{"m_staticRegMark1", "sRg1", &m_staticRegMark1},
                               {"m_staticRegMark2", "sRg2", &m_staticRegMark2},
                               {"m_staticRegMark3", "sRg3", &m_staticRegMark3},
                               {"m_staticBladePosition", "sPos", &m_staticBladePosition},
                               {"m_buttonCancel", "not!", &m_buttonCancel},
                               {"m_buttonPrint", "bPrn", &m_buttonPrint},
                               {"m_buttonCalibrateLaser", "bCal", &m_buttonCalibrateLaser},
                               {"m_buttonPrevious", "bPrv", &m_buttonPrevious},
                               {"m_buttonNext", "bNxt", &m_buttonNext}});
        return out;
    }
};

// The controller type is a template argument, so the factory lambda captures nothing. It makes a
// new controller at each call and returns it as the base pointer.
template <class Controller>
void Register(const char* name)
{
    QV_RegisterWindowController(name, [] { return static_cast<CQVNS_WindowController*>(new Controller); });
}

} // namespace

void QV_RegisterDovrelKartoWindows()
{
    static const bool s_Registered = [] {
        // The name is passed as a string apart from the type, and the compiler does not check that
        // they agree; renaming a class leaves its registered name as it was.
        Register<CQVNS_MivoCalibrateWindowController_Karto1>("CQVNS_MivoCalibrateWindowController_Karto1");
        Register<CQVNS_MivoCalibrateWindowController_Karto2>("CQVNS_MivoCalibrateWindowController_Karto2");
        Register<CQVNS_MivoCalibrateMatOriginWindowController_Karto2>(
            "CQVNS_MivoCalibrateMatOriginWindowController_Karto2");
        // One class serves under two names, with Karto1 and Karto2 in them. Whatever is changed in
        // it changes both windows.
        Register<CQVNS_MivoDovrelKartoPrint2CutWindowController>("CQVNS_MivoDovrelKarto1Print2CutWindowController");
        Register<CQVNS_MivoDovrelKartoPrint2CutWindowController>("CQVNS_MivoDovrelKarto2Print2CutWindowController");
        return true;
    }();
    (void)s_Registered;
}

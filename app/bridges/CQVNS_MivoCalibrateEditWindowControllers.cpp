/*
 * Controllers for three small device windows, which find their widgets by tag when the window has
 * loaded and keep them as outlets. Each WindowDidLoad fills its own outlets first and calls its
 * base class last, so by the time the common base code runs the outlets of the whole class chain
 * are set. QV_RegisterCalibrateEditWindows makes the classes known by name and has to run before a
 * window asks for one of them.
 */
#include <QPointer>
#include <QWidget>

#include "app/bridges/CQV_MivoCalibrateEditWindows.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_Control.h"

namespace {

// The array type takes just four characters and the closing zero, so a tag of another length, such
// as "ok" without its two spaces, does not compile. Null when the window has no root view.
QWidget* TaggedIn(const CQVNS_WindowController& controller, const char (&tag)[5])
{
    QWidget* root = controller.GetRootView();
    return root ? QV_FindTaggedWidget(root, QV_FourCC(tag)) : nullptr;
}

} // namespace

// The laser offset editor: the hint view, the unit pop-up, the two boxes, the buttons.
class CQVNS_MivoHpglCalibrateEditWindowController : public CQVNS_WindowController {
public:
    void WindowDidLoad() override
    {
        m_controlHelp = TaggedIn(*this, "uHlp");
        m_comboUnits = TaggedIn(*this, "mUni");
        m_editX = TaggedIn(*this, "eOfx");
        m_editY = TaggedIn(*this, "eOfy");
        m_buttonSetDefaults = TaggedIn(*this, "bDef");
        m_buttonCancel = TaggedIn(*this, "not!");
        m_buttonOk = TaggedIn(*this, "ok  ");
        CQVNS_WindowController::WindowDidLoad();
    }
    QWidget* GetNativeControl(uint64_t tag) const override
    {
        // The outlet answers only while it is set; otherwise the base class looks for the tag, as
        // it does for every other one.
        if (tag == QV_FourCC("uHlp") && m_controlHelp)
            return m_controlHelp;
        return CQVNS_WindowController::GetNativeControl(tag);
    }
    // These turn null when Qt destroys the widgets.
    QPointer<QWidget> m_controlHelp, m_comboUnits, m_editX, m_editY, m_buttonSetDefaults, m_buttonCancel, m_buttonOk;
};

// The KNK Orbit's editor adds an adjustment row per direction; the cut controller
// supplies no dialog for it, so it never opens, but its layout name can be run.
class CQVNS_MivoKnkOrbitCalibrateEditWindowController : public CQVNS_MivoHpglCalibrateEditWindowController {
public:
    void WindowDidLoad() override
    {
        // The rows are bound before the inherited call, which binds the shared outlets and then
        // goes on to the base controller. Called first, it would run the base code with these
        // still null.
        m_staticAdjustment = TaggedIn(*this, "sAdj");
        m_staticAdjLeft = TaggedIn(*this, "sAjL");
        m_staticAdjRight = TaggedIn(*this, "sAjR");
        m_staticAdjUp = TaggedIn(*this, "sAjU");
        m_staticAdjDown = TaggedIn(*this, "sAjD");
        m_buttonAdjLeft = TaggedIn(*this, "bAjL");
        m_buttonAdjRight = TaggedIn(*this, "bAjR");
        m_buttonAdjUp = TaggedIn(*this, "bAjU");
        m_buttonAdjDown = TaggedIn(*this, "bAjD");
        CQVNS_MivoHpglCalibrateEditWindowController::WindowDidLoad();
    }
    QPointer<QWidget> m_staticAdjustment, m_staticAdjLeft, m_staticAdjRight, m_staticAdjUp, m_staticAdjDown;
    QPointer<QWidget> m_buttonAdjLeft, m_buttonAdjRight, m_buttonAdjUp, m_buttonAdjDown;
};

// The firmware window: Update and the chosen file's path.
class CQVNS_MivoHpglFirmwareUpdateWindowController : public CQVNS_WindowController {
public:
    // Binds two outlets and adds no lookup of its own; GetNativeControl stays that of the base
    // class.
    void WindowDidLoad() override
    {
        m_buttonUpdate = TaggedIn(*this, "bUpd");
        m_staticBinPath = TaggedIn(*this, "sBin");
        CQVNS_WindowController::WindowDidLoad();
    }
    QPointer<QWidget> m_buttonUpdate, m_staticBinPath;
};

void QV_RegisterCalibrateEditWindows()
{
    // Runs once however often the function is called. The names must match those the windows ask
    // for, letter by letter.
    static const bool s_Registered = [] {
        QV_RegisterWindowController("CQVNS_MivoHpglCalibrateEditWindowController", [] {
            return static_cast<CQVNS_WindowController*>(new CQVNS_MivoHpglCalibrateEditWindowController);
        });
        QV_RegisterWindowController("CQVNS_MivoKnkOrbitCalibrateEditWindowController", [] {
            return static_cast<CQVNS_WindowController*>(new CQVNS_MivoKnkOrbitCalibrateEditWindowController);
        });
        QV_RegisterWindowController("CQVNS_MivoHpglFirmwareUpdateWindowController", [] {
            return static_cast<CQVNS_WindowController*>(new CQVNS_MivoHpglFirmwareUpdateWindowController);
        });
        return true;
    }();
    (void)s_Registered;
}

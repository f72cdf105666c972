/*
 * Gives the auto-trace dialog its window bridge and controller, and runs a callback the first time
 * the window becomes active. QV_InstallAutotraceWindow registers the controller class and hands
 * the dialog a bridge that holds the callback. When the bridge is given its controller it copies
 * the callback into it, and the controller binds its outlets once the window has loaded. From then
 * on the controller's event filter counts window activations, and QV_AutotraceWindowActivations
 * reads that count through dialog, bridge and controller.
 */
#include "app/bridges/CQV_MivoAutotraceWindow.h"

#include <QEvent>
#include <vector>
#include <QPointer>
#include <QWidget>

#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_Dialog.h"

// The window's controller: its outlets are bound by tag before the dialog sets up its
// controls, so the dialog and the outlets name the same views.
class CQVNS_MivoAutotraceWindowController : public CQVNS_WindowController, public QObject {
public:
    ~CQVNS_MivoAutotraceWindowController() override
    {
        if (m_pWindow)
            m_pWindow->removeEventFilter(this);
    }
    void WindowDidLoad() override
    {
        // Without a root view the outlets stay null and no filter is installed, but the base class
        // still gets its call.
        if (QWidget* root = GetRootView()) {
            // The table holds pointers to members, so one shared list fills the fields of
            // whichever controller runs this.
            for (const Outlet& outlet : Outlets())
                this->*outlet.member = QV_FindTaggedWidget(root, outlet.tag);
            root->installEventFilter(this);
        }
        CQVNS_WindowController::WindowDidLoad();
    }
    // Answers five tags from the bound outlets and leaves the others to the base class. For these
    // five the outlet is final: before WindowDidLoad, or after the widget is gone, the answer is
    // null and the base class is not asked.
    QWidget* GetNativeControl(uint64_t tag) const override
    {
        if (tag == QV_FourCC("uAui"))
            return m_controlImageInput;
        if (tag == QV_FourCC("uPls"))
            return m_controlPaletteScrollView;
        if (tag == QV_FourCC("uPlv"))
            return m_controlPalette;
        if (tag == QV_FourCC("uPrs"))
            return m_controlPreviewScrollView;
        if (tag == QV_FourCC("uPrv"))
            return m_controlPreview;
        return CQVNS_WindowController::GetNativeControl(tag);
    }
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        // The order of the tests matters. The count goes up only for an activation of the window,
        // and before the callback is looked at, so activations are counted even with no callback
        // set. The first one takes the count from 0 to 1 and runs the callback; the second makes
        // it 2, and the callback is not run again.
        if (pWatched == m_pWindow && pEvent->type() == QEvent::WindowActivate && ++m_BecomeKeyCount == 1 &&
            m_OnFirstActivation)
            m_OnFirstActivation();
        // The filter only watches; false lets the event go on to its receiver.
        return false;
    }

    // Each pointer turns null by itself when Qt destroys its widget, so test an outlet before use.
    QPointer<QWidget> m_controlPreview, m_controlPreviewScrollView, m_controlImageInput, m_controlPalette,
        m_controlPaletteScrollView, m_buttonInput, m_staticInput, m_comboMode, m_checkShowNodes, m_staticNodes,
        m_staticBrightness, m_sliderBrightness, m_editBrightness, m_editCorner, m_editDespeckle, m_buttonColor,
        m_sliderImageAlpha, m_checkUseAlphaChannel, m_staticColorPreviewRgb, m_staticChooseAColorFromImage,
        m_staticInputSize, m_comboResample, m_checkDespeckle, m_checkHighPass, m_checkLowPass, m_editHighPass,
        m_editLowPass, m_editRemoveDoubleLines, m_comboEditMode, m_staticEditMaskSize, m_editEditMaskSize,
        m_comboEditMask, m_buttonUpdateMask, m_checkBreakApart, m_checkAddImageLayer, m_checkBlackout,
        m_staticUpdatePreviewMessage, m_buttonPreviewZoomIn, m_buttonPreviewZoomOut, m_buttonPreviewZoomFit,
        m_buttonRestoreSettings, m_buttonPreview, m_buttonSave, m_buttonOk, m_buttonCancel, m_checkContinueTracing;
    // Activations seen so far, not a flag: it keeps growing after the callback has run.
    int64_t m_BecomeKeyCount = 0;
    // Copied in by the bridge's SetController; may be empty.
    std::function<void()> m_OnFirstActivation;

private:
    // Pairs a field of the controller with the tag of the widget that belongs in it. A new outlet
    // needs both a field above and a row in the table, or it stays null.
    struct Outlet {
        QPointer<QWidget> CQVNS_MivoAutotraceWindowController::*member;
        uint64_t tag;
    };
    static const std::vector<Outlet>& Outlets()
    {
        using C = CQVNS_MivoAutotraceWindowController;
        // Built at the first call and shared by all controllers, which works because it holds no
        // widgets. Tags are four characters long, so a shorter name is filled up with spaces, as
        // in "ok  ".
        static const std::vector<Outlet> s_Outlets = {
            {&C::m_controlPreview, QV_FourCC("uPrv")},         {&C::m_controlPreviewScrollView, QV_FourCC("uPrs")},
            {&C::m_controlImageInput, QV_FourCC("uAui")},      {&C::m_controlPalette, QV_FourCC("uPlv")},
            {&C::m_controlPaletteScrollView, QV_FourCC("uPls")}, {&C::m_buttonInput, QV_FourCC("bAui")},
            {&C::m_staticInput, QV_FourCC("sAui")},            {&C::m_comboMode, QV_FourCC("mMod")},
            {&C::m_checkShowNodes, QV_FourCC("cNod")},         {&C::m_staticNodes, QV_FourCC("sNod")},
            {&C::m_staticBrightness, QV_FourCC("sAub")},       {&C::m_sliderBrightness, QV_FourCC("lAub")},
            {&C::m_editBrightness, QV_FourCC("eAub")},         {&C::m_editCorner, QV_FourCC("eAuc")},
            {&C::m_editDespeckle, QV_FourCC("eAud")},          {&C::m_buttonColor, QV_FourCC("bCol")},
            {&C::m_sliderImageAlpha, QV_FourCC("lAlp")},       {&C::m_checkUseAlphaChannel, QV_FourCC("cAlc")},
            {&C::m_staticColorPreviewRgb, QV_FourCC("sRgb")},  {&C::m_staticChooseAColorFromImage, QV_FourCC("sChc")},
            {&C::m_staticInputSize, QV_FourCC("sSiz")},        {&C::m_comboResample, QV_FourCC("mSmp")},
            {&C::m_checkDespeckle, QV_FourCC("cDsp")},         {&C::m_checkHighPass, QV_FourCC("cHpf")},
            {&C::m_checkLowPass, QV_FourCC("cLpf")},           {&C::m_editHighPass, QV_FourCC("eHpf")},
            {&C::m_editLowPass, QV_FourCC("eLpf")},            {&C::m_editRemoveDoubleLines, QV_FourCC("eRdb")},
            {&C::m_comboEditMode, QV_FourCC("mEdt")},          {&C::m_staticEditMaskSize, QV_FourCC("sEsz")},
            {&C::m_editEditMaskSize, QV_FourCC("eEsz")},       {&C::m_comboEditMask, QV_FourCC("mMsk")},
            {&C::m_buttonUpdateMask, QV_FourCC("bMsk")},       {&C::m_checkBreakApart, QV_FourCC("cAub")},
            {&C::m_checkAddImageLayer, QV_FourCC("cImg")},     {&C::m_checkBlackout, QV_FourCC("cBlk")},
            {&C::m_staticUpdatePreviewMessage, QV_FourCC("sAup")}, {&C::m_buttonPreviewZoomIn, QV_FourCC("bZmi")},
            {&C::m_buttonPreviewZoomOut, QV_FourCC("bZmo")},   {&C::m_buttonPreviewZoomFit, QV_FourCC("bZmf")},
            {&C::m_buttonRestoreSettings, QV_FourCC("bDef")},  {&C::m_buttonPreview, QV_FourCC("bAup")},
            {&C::m_buttonSave, QV_FourCC("bAus")},             {&C::m_buttonOk, QV_FourCC("ok  ")},
            {&C::m_buttonCancel, QV_FourCC("not!")},           {&C::m_checkContinueTracing, QV_FourCC("cCon")},
        };
        return s_Outlets;
    }
};

// Carries the callback from the installation of the window to the controller, which is created
// separately by its registered factory and so can't get it through its constructor.
class CQVNS_MivoAutotraceWindowController_Impl : public CQVNS_Window_Impl {
public:
    CQVNS_MivoAutotraceWindowController_Impl(CQV_Dialog* pDialog, std::function<void()> onFirstActivation)
        : CQVNS_Window_Impl(pDialog), m_OnFirstActivation(std::move(onFirstActivation))
    {
    }
    bool SetController(CQVNS_Controller* pController) override
    {
        // The callback is in place before the base class sees the controller. It is copied and not
        // moved, so the bridge can supply another controller later. A null controller or one of
        // another class goes on to the base class as it is.
        if (auto* controller = dynamic_cast<CQVNS_MivoAutotraceWindowController*>(pController))
            controller->m_OnFirstActivation = m_OnFirstActivation;
        return CQVNS_Window_Impl::SetController(pController);
    }
    // Null while no controller is set or when it is of another class.
    CQVNS_MivoAutotraceWindowController* Controller() const
    {
        return dynamic_cast<CQVNS_MivoAutotraceWindowController*>(GetController());
    }

    std::function<void()> m_OnFirstActivation;
};

namespace {

void RegisterAutotraceWindow()
{
    // The initializer of a local static runs once, so later calls don't register the class again.
    static const bool s_Registered = [] {
        QV_RegisterWindowController(kQV_AutotraceWindowController, [] {
            // The cast makes the lambda return the base class pointer; the controller has two base
            // classes, so the conversion must be made while its full type is known.
            return static_cast<CQVNS_WindowController*>(new CQVNS_MivoAutotraceWindowController);
        });
        return true;
    }();
    (void)s_Registered;
}

} // namespace

// Registration comes first and happens even for a null dialog, which gets no bridge. The callback
// may be empty.
void QV_InstallAutotraceWindow(CQV_Dialog* pDialog, std::function<void()> onFirstActivation)
{
    RegisterAutotraceWindow();
    if (pDialog)
        pDialog->SetDialogImpl(new CQVNS_MivoAutotraceWindowController_Impl(pDialog, std::move(onFirstActivation)));
}

// Gives 0 for a null dialog, for a dialog with another bridge and while there is no controller, so
// 0 does not prove that the window exists.
int64_t QV_AutotraceWindowActivations(CQV_Dialog* pDialog)
{
    auto* bridge = pDialog ? dynamic_cast<CQVNS_MivoAutotraceWindowController_Impl*>(pDialog->GetDialogImpl()) : nullptr;
    CQVNS_MivoAutotraceWindowController* controller = bridge ? bridge->Controller() : nullptr;
    return controller ? controller->m_BecomeKeyCount : 0;
}

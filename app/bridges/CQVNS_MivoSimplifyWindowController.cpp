/*
 * Connects a dialog to a controller that holds two preview widgets as outlets. Installing
 * registers the controller's name and gives the dialog its window implementation; once the window
 * has loaded, the previews are found by tag and kept for later lookups.
 */
#include "app/bridges/CQVNS_MivoSimplifyWindowController.h"

#include "app/bridges/CQV_MivoSimplifyWindow.h"
#include "toolkit/ui/CQV_Dialog.h"

namespace {

void RegisterSimplifyWindow()
{
    static const bool s_Registered = [] {
        QV_RegisterWindowController(kQV_SimplifyWindowController, [] {
            return static_cast<CQVNS_WindowController*>(new CQVNS_MivoSimplifyWindowController);
        });
        return true;
    }();
    (void)s_Registered;
}

} // namespace

CQVNS_MivoSimplifyWindowController::~CQVNS_MivoSimplifyWindowController()
{
    // Clearing a QPointer only drops the reference; the widgets are not deleted here.
    m_controlInputPreview = nullptr;
    m_controlOutputPreview = nullptr;
}

void CQVNS_MivoSimplifyWindowController::WindowDidLoad()
{
    // With no root view both outlets stay null. The base call comes last so that whatever it
    // starts already finds the previews bound.
    if (QWidget* root = GetRootView()) {
        m_controlInputPreview = QV_FindTaggedWidget(root, QV_FourCC("uSin"));
        m_controlOutputPreview = QV_FindTaggedWidget(root, QV_FourCC("uSon"));
    }
    CQVNS_WindowController::WindowDidLoad();
}

QWidget* CQVNS_MivoSimplifyWindowController::GetNativeControl(uint64_t tag) const
{
    // The two preview tags are answered even when the outlet is null, with no fallback to the base
    // lookup.
    if (tag == QV_FourCC("uSon"))
        return m_controlOutputPreview;
    if (tag == QV_FourCC("uSin"))
        return m_controlInputPreview;
    return CQVNS_WindowController::GetNativeControl(tag);
}

CQVNS_MivoSimplifyWindowController_Impl::~CQVNS_MivoSimplifyWindowController_Impl() = default;

CQVNS_MivoSimplifyWindowController* CQVNS_MivoSimplifyWindowController_Impl::Controller() const
{
    return dynamic_cast<CQVNS_MivoSimplifyWindowController*>(GetController());
}

void QV_InstallSimplifyWindow(CQV_Dialog* pDialog)
{
    // Registration happens even for a null dialog, and before the implementation that relies on
    // the name is created.
    RegisterSimplifyWindow();
    if (pDialog)
        pDialog->SetDialogImpl(new CQVNS_MivoSimplifyWindowController_Impl(pDialog));
}

/*
 * Gives the cutter manager dialog its window controller and passes list reloads from the dialog to
 * the view. QV_InstallCutterManagerWindow puts a bridge holding the user's list into the dialog;
 * when the window loads, the controller takes that list from the bridge together with its outlets.
 * A reload goes from the dialog through the bridge to the controller, and is refused until the
 * window has a root view.
 */
#include "app/bridges/CQVNS_MivoCutterManagerWindowController.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>

#include "app/bridges/CQV_MivoCutterManagerWindow.h"
#include "toolkit/ui/CQV_Dialog.h"

namespace {

void RegisterCutterManagerWindow()
{
    static const bool s_Registered = [] {
        QV_RegisterWindowController(kQV_CutterManagerWindowController, [] {
            return static_cast<CQVNS_WindowController*>(new CQVNS_MivoCutterManagerWindowController);
        });
        return true;
    }();
    (void)s_Registered;
}

CQVNS_MivoCutterManagerWindowController_Impl* CutterManagerImplOf(CQV_Dialog* pDialog)
{
    // Null also for a dialog whose bridge is of another class, so the calls below can be made on
    // any dialog.
    return pDialog ? dynamic_cast<CQVNS_MivoCutterManagerWindowController_Impl*>(pDialog->GetDialogImpl()) : nullptr;
}

// Gives null both when the tag is not found and when the widget is not a T, so a layout with
// another widget type leaves the outlet empty.
template <typename T>
T* ManagerOutlet(const CQVNS_Controller& controller, const char (&tag)[5])
{
    return qobject_cast<T*>(controller.GetNativeControl(QV_FourCC(tag)));
}

} // namespace

void CQVNS_MivoCutterManagerWindowController::WindowDidLoad()
{
    m_lvCutters = GetNativeControl(QV_FourCC("lvCt"));
    m_comboCompany = ManagerOutlet<QComboBox>(*this, "mCmp");
    m_comboModel = ManagerOutlet<QComboBox>(*this, "mMod");
    m_buttonAddToList = ManagerOutlet<QAbstractButton>(*this, "bAdd");
    m_buttonRemove = ManagerOutlet<QAbstractButton>(*this, "bRem");
    m_buttonRemoveAll = ManagerOutlet<QAbstractButton>(*this, "bRma");
    // The two trailing spaces belong to the tag: it must have four characters to fit the
    // parameter's type.
    m_buttonDone = ManagerOutlet<QAbstractButton>(*this, "ok  ");
    auto* impl = m_pCPPDlg ? dynamic_cast<CQVNS_MivoCutterManagerWindowController_Impl*>(m_pCPPDlg->GetDialogImpl())
                           : nullptr;
    // A borrowed pointer, neither copied nor deleted by the controller; it is null if the dialog
    // has no bridge of this class.
    m_pCutterList = impl ? impl->m_pUserList : nullptr;
    m_nReloads = 0;
    // Called last, so the outlets and the list are in place for whatever it sets off, and reloads
    // made during it are counted from zero.
    CQVNS_WindowController::WindowDidLoad();
}

// Counts the request even if there is no item view. The repaint is asked of the viewport, where an
// item view draws its rows, and is only scheduled: it happens later in the event loop.
void CQVNS_MivoCutterManagerWindowController::ReloadCutterList()
{
    ++m_nReloads;
    // The rows themselves come from the dialog's list control; the view repaints them.
    if (auto* view = qobject_cast<QAbstractItemView*>(m_lvCutters.data()))
        view->viewport()->update();
}

CQVNS_MivoCutterManagerWindowController* CQVNS_MivoCutterManagerWindowController_Impl::Controller() const
{
    return dynamic_cast<CQVNS_MivoCutterManagerWindowController*>(GetController());
}

bool CQVNS_MivoCutterManagerWindowController_Impl::ReloadCutterList()
{
    CQVNS_MivoCutterManagerWindowController* controller = Controller();
    if (!controller || !controller->GetRootView())
        return false;
    controller->ReloadCutterList();
    return true;
}

void QV_InstallCutterManagerWindow(CQV_Dialog* pDialog, CQV_MivoCutterList* pUserList)
{
    RegisterCutterManagerWindow();
    if (pDialog)
        pDialog->SetDialogImpl(new CQVNS_MivoCutterManagerWindowController_Impl(pDialog, pUserList));
}

bool QV_ReloadCutterManagerList(CQV_Dialog* pDialog)
{
    CQVNS_MivoCutterManagerWindowController_Impl* impl = CutterManagerImplOf(pDialog);
    return impl && impl->ReloadCutterList();
}

// The answer -1 means that there is no loaded window, which keeps it apart from 0, a loaded window
// not reloaded yet.
int QV_CutterManagerReloadCount(CQV_Dialog* pDialog)
{
    CQVNS_MivoCutterManagerWindowController_Impl* impl = CutterManagerImplOf(pDialog);
    CQVNS_MivoCutterManagerWindowController* controller = impl ? impl->Controller() : nullptr;
    return controller && controller->GetRootView() ? controller->m_nReloads : -1;
}

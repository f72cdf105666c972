/*
 * Drives a window through the bridge in m_pImpl, which the dialog owns and can swap for another
 * kind. Controls join through AttachControl, which also hands the dialog the bridges made on the
 * way, and the destructor deletes those still listed. A modal run is marked in m_State while the
 * bridge blocks, so that OnClose knows whether there is a run to end. Most calls without a bridge
 * do nothing and answer a default. A set of live addresses lets other code ask whether a dialog
 * still exists.
 */
#include "toolkit/ui/CQV_Dialog.h"

#include <unistd.h>

#include <algorithm>
#include <set>

#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

CQV_AppInstance* QV_GetAppInstance()
{
    static CQV_AppInstance* s_pInstance = nullptr;
    // Made on first use and kept for the rest of the program. The pointer is stored before Init
    // runs, so a call from inside Init would get this instance and not start a second one.
    if (!s_pInstance) {
        s_pInstance = new CQV_AppInstance;
        s_pInstance->Init(0);
    }
    return s_pInstance;
}

void CQV_DialogWorkerThreadParams::Reset()
{
    // Pointers are dropped, not freed, and the thread handle is cleared without joining the
    // thread.
    m_pData1 = nullptr;
    m_pData2 = nullptr;
    m_Flags = 0;
    m_Value = 0;
    m_pDialog = nullptr;
    m_Values[0] = m_Values[1] = m_Values[2] = 0;
    m_pProgress = nullptr;
    m_Thread = pthread_t();
    m_Extra = 0;
}

namespace {
std::set<const void*>& LiveDialogs()
{
    // Built on first use, so it is ready even for a dialog constructed during static
    // initialisation.
    static std::set<const void*> s_Set;
    return s_Set;
}
} // namespace

bool QV_IsLiveDialog(const void* pDialog)
{
    // The address is only compared, never followed, so a pointer to a deleted dialog may be asked
    // about.
    return pDialog && LiveDialogs().count(pDialog) > 0;
}

CQV_Dialog::CQV_Dialog()
{
    LiveDialogs().insert(this);
    m_pImpl = new CQVNS_Window_Impl(this);
}

CQV_Dialog::~CQV_Dialog()
{
    // Taken out first, so the dialog no longer counts as live while the rest is torn down.
    LiveDialogs().erase(this);
    delete m_pImpl;
    m_pImpl = nullptr;
    std::vector<CQVNS_Control_Impl*> impls;
    // The attached bridges point at m_AttachedImpls. Moving its content to a local list and
    // cutting that link first means the loop runs over a list that no bridge can change.
    impls.swap(m_AttachedImpls);
    for (CQVNS_Control_Impl* p : impls) {
        p->SetHolderList(nullptr);
        delete p;
    }
    m_ResultEvent.RemoveAllHandlers();
}

void CQV_Dialog::SetDialogImpl(CQVNS_Dialog_Impl* pImpl)
{
    // Without this test, setting the same bridge again would delete the one being kept. The dialog
    // owns the new bridge from here on.
    if (pImpl == m_pImpl)
        return;
    delete m_pImpl;
    m_pImpl = pImpl;
}

bool CQV_Dialog::SetController(QV_NATIVE_CONTROLLER pController)
{
    return m_pImpl && m_pImpl->SetController(static_cast<CQVNS_Controller*>(pController));
}

int64_t CQV_Dialog::DoModal(CQV_AppInstance*, const char* pControllerClass, void* pParent, int64_t param,
                            TQV_Delegate1<long>* pResultDelegate)
{
    m_Param = param;
    // Handlers of an earlier run are dropped, so at most the delegate of this run is told the
    // result.
    m_ResultEvent.RemoveAllHandlers();
    if (pResultDelegate)
        m_ResultEvent.AddHandler(pResultDelegate);
    m_pParent = pParent;
    if (!m_pImpl)
        return -1;
    // The flag is true just while the bridge's call runs; OnClose reads it.
    m_State.bInModal = true;
    int64_t code = m_pImpl->DoModal(pControllerClass);
    m_State.bInModal = false;
    return code;
}

bool CQV_Dialog::Create(CQV_AppInstance*, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t param)
{
    m_Param = param;
    // This form makes no window; it keeps the parameter and marks the dialog as created.
    m_State.bCreated = true;
    return true;
}

bool CQV_Dialog::CreateChild(CQV_AppInstance*, const char* pControllerClass, int64_t, const QV_RECT* pRect,
                             CQV_Dialog* pParent, int64_t param, bool bAttach)
{
    m_Param = param;
    if (!m_pImpl)
        return false;
    // The view has to load before it can be attached and sized. On failure the parent is untouched
    // and bCreated is not set.
    if (!m_pImpl->LoadView(pControllerClass))
        return false;
    if (bAttach && pParent && pParent->m_pImpl)
        pParent->m_pImpl->AttachChild(this);
    if (pRect)
        m_pImpl->SetWindowRect(*pRect);
    m_State.bCreated = true;
    return true;
}

bool CQV_Dialog::Create(CQV_AppInstance*, const char*, void*, int64_t param)
{
    m_Param = param;
    m_State.bCreated = true;
    return true;
}

bool CQV_Dialog::AddChildDialog(CQV_Dialog* pChild, const QV_RECT* pRect)
{
    if (m_pImpl && pChild)
        m_pImpl->AttachChild(pChild);
    if (pRect && pChild && pChild->m_pImpl)
        pChild->m_pImpl->SetWindowRect(*pRect);
    return true;
}

bool CQV_Dialog::Detach()
{
    return m_pImpl ? m_pImpl->Detach() : true;
}

bool CQV_Dialog::OnClose()
{
    HideWindow();
    // Closing ends a modal run with code 0 directly at the bridge, so bEnded and m_ResultCode,
    // which EndDialog sets, stay as they were.
    if (m_State.bInModal && m_pImpl)
        m_pImpl->EndModal(0);
    return true;
}

int CQV_Dialog::OnCommand(uint64_t, int64_t*)
{
    return 0;
}

int CQV_Dialog::OnSize(int64_t, int64_t)
{
    return 0;
}

void CQV_Dialog::OnDropFile(const CQV_Path&) {}

void CQV_Dialog::OnTimer(uint64_t, void*) {}

int CQV_Dialog::OnStepper(uint64_t, int)
{
    return 0;
}

int CQV_Dialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control*)
{
    return 0;
}

void CQV_Dialog::SetAppInstance(CQV_AppInstance* pInstance, bool flag)
{
    m_State.pAppInstance = pInstance;
    m_State.bInstanceFlag = flag;
}

bool CQV_Dialog::AddSubview(CQV_Control* pControl)
{
    return m_pImpl && pControl && m_pImpl->AddSubview(pControl);
}

bool CQV_Dialog::LoadDialog(CQV_AppInstance*, const char* pControllerClass, void* pParent, int64_t param)
{
    m_pParent = pParent;
    m_Param = param;
    return m_pImpl && m_pImpl->LoadDialog(pControllerClass);
}

int64_t CQV_Dialog::RunModal()
{
    if (!m_pImpl)
        return -1;
    m_State.bInModal = true;
    int64_t code = m_pImpl->RunModal();
    m_State.bInModal = false;
    return code;
}

bool CQV_Dialog::CreateWindow(int64_t left, int64_t top, int64_t width, int64_t height, uint64_t style,
                              void* pParent, int64_t)
{
    m_WindowStyle = style;
    m_pParent = pParent;
    return m_pImpl && m_pImpl->CreateWindow(left, top, width, height, style);
}

bool CQV_Dialog::EndDialog(int64_t code)
{
    // Set before the run ends, so focus changes that follow no longer reach OnEditEnd through
    // SetFocusedControl.
    m_State.bEnded = true;
    m_ResultCode = code;
    if (m_pImpl)
        m_pImpl->EndModal(code);
    return true;
}

bool CQV_Dialog::AttachControl(uint64_t id, CQV_Control* pControl)
{
    if (!pControl)
        return false;
    // May be null, and the control is then still attached and initialised with what it has.
    QV_NATIVE_VIEW view = m_pImpl ? m_pImpl->GetNativeControl(id, pControl) : nullptr;
    CQVNS_Control_Impl* before = pControl->GetImpl();
    pControl->Attach(view);
    CQVNS_Control_Impl* after = pControl->GetImpl();
    // Only a bridge that appeared during this Attach is taken over, and only once, since the
    // destructor deletes each entry. A control that kept its earlier bridge adds nothing.
    if (after && after != before &&
        std::find(m_AttachedImpls.begin(), m_AttachedImpls.end(), after) == m_AttachedImpls.end()) {
        m_AttachedImpls.push_back(after);
        after->SetHolderList(&m_AttachedImpls);
    }
    // The control gets the address of m_State, not a copy, so that pointer is good only as long as
    // this dialog lives. The result is that of the initialisation, not of Attach.
    return pControl->InitWithOwner(id, &m_State, m_Param);
}

bool CQV_Dialog::ShowWindow(bool show)
{
    if (!m_pImpl)
        return false;
    m_pImpl->Show(show);
    return true;
}

bool CQV_Dialog::HideWindow()
{
    if (m_pImpl)
        m_pImpl->Show(false);
    return true;
}

bool CQV_Dialog::IsWindowVisible()
{
    return m_pImpl && m_pImpl->IsVisible();
}

bool CQV_Dialog::IsWindowMaximized()
{
    return m_pImpl && m_pImpl->IsMaximized();
}

void CQV_Dialog::MaximizeWindow()
{
    if (m_pImpl)
        m_pImpl->ShowMaximized();
}

bool CQV_Dialog::EnableWindow(bool enable)
{
    if (!m_pImpl)
        return false;
    m_pImpl->Enable(enable);
    return true;
}

bool CQV_Dialog::BringToFront()
{
    if (m_pImpl)
        m_pImpl->BringToFront();
    return true;
}

bool CQV_Dialog::SetWindowText(const char* pText)
{
    if (!m_pImpl)
        return false;
    m_pImpl->SetTitle(pText ? pText : "");
    return true;
}

bool CQV_Dialog::SetWindowTextId(unsigned long textId)
{
    if (!m_pImpl)
        return false;
    CQV_String text(textId);
    return SetWindowText(text.GetString());
}

void CQV_Dialog::GetWindowRect(QV_RECT* pRect)
{
    // Without a bridge the caller's rectangle keeps its old values.
    if (pRect && m_pImpl)
        *pRect = QV_FrameToRect(m_pImpl->GetWindowRect());
}

void CQV_Dialog::SetWindowRect(const QV_RECT& rect)
{
    if (m_pImpl)
        m_pImpl->SetWindowRect(rect);
}

void CQV_Dialog::GetClientRect(QV_RECT* pRect)
{
    if (!pRect || !m_pImpl)
        return;
    // Only the size is used: the result starts at 0, 0 whatever the frame's origin, and fractions
    // are cut, so 640.9 becomes 640.
    QV_FRAME f = m_pImpl->GetClientRect();
    *pRect = QV_RECT(0, 0, int64_t(f.width), int64_t(f.height));
}

bool CQV_Dialog::GetWindowSize(int64_t* pWidth, int64_t* pHeight)
{
    // Without a bridge both sizes come from an empty frame, and the answer is still true. Either
    // pointer may be null.
    QV_FRAME f = m_pImpl ? m_pImpl->GetWindowRect() : QV_FRAME{};
    if (pWidth)
        *pWidth = int64_t(f.width);
    if (pHeight)
        *pHeight = int64_t(f.height);
    return true;
}

bool CQV_Dialog::SetWindowSize(int64_t width, int64_t height)
{
    if (m_pImpl) {
        // The current frame is read first so that the position survives; SetWindowPosition keeps
        // the size in the same way.
        QV_FRAME f = m_pImpl->GetWindowRect();
        f.width = double(width);
        f.height = double(height);
        m_pImpl->SetWindowFrame(f);
    }
    return true;
}

bool CQV_Dialog::SetWindowPosition(int64_t left, int64_t top)
{
    if (m_pImpl) {
        QV_FRAME f = m_pImpl->GetWindowRect();
        f.x = double(left);
        f.y = double(top);
        m_pImpl->SetWindowFrame(f);
    }
    return true;
}

int64_t CQV_Dialog::GetX()
{
    return m_pImpl ? int64_t(m_pImpl->GetWindowRect().x) : 0;
}

int64_t CQV_Dialog::GetY()
{
    return m_pImpl ? int64_t(m_pImpl->GetWindowRect().y) : 0;
}

int64_t CQV_Dialog::GetWidth()
{
    return m_pImpl ? int64_t(m_pImpl->GetWindowRect().width) : 0;
}

int64_t CQV_Dialog::GetHeight()
{
    return m_pImpl ? int64_t(m_pImpl->GetWindowRect().height) : 0;
}

bool CQV_Dialog::SetX(int64_t v)
{
    // The other coordinate is read back and written again in whole units: with y at 20.5, SetX(10)
    // sets 10 and 20.
    return SetWindowPosition(v, GetY());
}

bool CQV_Dialog::SetY(int64_t v)
{
    return SetWindowPosition(GetX(), v);
}

bool CQV_Dialog::SetWidth(int64_t v)
{
    return SetWindowSize(v, GetHeight());
}

bool CQV_Dialog::SetHeight(int64_t v)
{
    return SetWindowSize(GetWidth(), v);
}

QV_NATIVE_CONTROLLER CQV_Dialog::GetController()
{
    return m_pImpl ? m_pImpl->GetController() : nullptr;
}

bool CQV_Dialog::TakeOneShotFlag()
{
    bool flag = m_State.bOneShot;
    // Reading clears the flag, so a second call answers false until it is set again.
    m_State.bOneShot = false;
    return flag;
}

void CQV_Dialog::SetFocusedControl(CQVNS_Control_Impl* pImpl)
{
    // Called before the field changes, with the new bridge first and the old one second. Setting
    // the same bridge again reports nothing.
    if (!m_State.bEnded && pImpl != m_pFocusedImpl)
        OnEditEnd(pImpl, m_pFocusedImpl, nullptr);
    m_pFocusedImpl = pImpl;
}

void QV_DeleteDialog(CQV_Dialog* pDialog)
{
    // A null dialog is allowed, as delete ignores it.
    delete pDialog;
}

void QV_SleepMilliseconds(int64_t milliseconds)
{
    // usleep counts microseconds, so 250 becomes 250000. Zero and negative times return at once.
    if (milliseconds > 0)
        usleep(useconds_t(milliseconds * 1000));
}

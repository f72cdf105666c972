/*
 * The base of the controls: geometry, visibility, focus and redraw calls are passed on to a native
 * implementation object. Some geometry calls fall back to the dialog implementation when there is
 * no control implementation, and without either they do nothing. The implementation is attached by
 * QV_CreateNativeControl or SetImpl, and deleted by the control only after SetOwnsImpl. Init and
 * InitWithOwner store the id and owner data and then call the virtual OnCreate, where subclasses
 * do their setup.
 */
#include "toolkit/ui/CQV_Control.h"

#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

// Takes pImpl over at the call: each failure path deletes it, so the caller must not touch it
// after false. On success the control holds it without owning it, until SetOwnsImpl is called.
bool QV_CreateNativeControl(CQV_Control* pControl, CQVNS_Control_Impl* pImpl, CQV_Dialog* pParent, uint64_t id,
                            const QV_RECT& rect, const char* pTitle)
{
    if (!pControl || pControl->m_pImpl) {
        delete pImpl;
        return false;
    }
    // The id and implementation are set before CreateWithText, which receives the control and may
    // already use them. On failure the pointer is cleared again, so creation can be retried; the
    // new id stays.
    pControl->m_Id = id;
    pControl->m_pImpl = pImpl;
    if (!pImpl || !pImpl->CreateWithText(pControl, pParent, pTitle, rect)) {
        delete pImpl;
        pControl->m_pImpl = nullptr;
        return false;
    }
    return true;
}

CQV_Control::CQV_Control() = default;

CQV_Control::~CQV_Control()
{
    // The implementation is told before it may be deleted. This matters most when it is not owned:
    // it outlives the control and must not go on calling it.
    if (m_pImpl)
        m_pImpl->ForgetControl(this);
    if (m_bOwnsImpl)
        delete m_pImpl;
    m_pImpl = nullptr;
    m_bOwnsImpl = false;
}

bool CQV_Control::Create()
{
    // The base creates nothing; the create functions here only report whether the control is still
    // without an implementation.
    return m_pImpl == nullptr;
}

bool CQV_Control::Create(CQV_Dialog*, uint64_t, const QV_RECT&, const char*)
{
    return m_pImpl == nullptr;
}

bool CQV_Control::CreateWithTextId(CQV_Dialog*, uint64_t, const QV_RECT&, unsigned long)
{
    return m_pImpl == nullptr;
}

bool CQV_Control::Attach(QV_NATIVE_VIEW)
{
    return false;
}

QV_NATIVE_VIEW CQV_Control::GetNativeHandle() const
{
    return m_pImpl ? static_cast<QV_NATIVE_VIEW>(m_pImpl->GetView()) : nullptr;
}

QV_NATIVE_VIEW CQV_Control::GetNativeView() const
{
    return GetNativeHandle();
}

int CQV_Control::ApplyText(uint64_t, const char*, bool)
{
    return 0;
}

bool CQV_Control::Init(uint64_t id, int64_t ignored, int64_t ownerParam)
{
    m_Id = id;
    m_OwnerParam = ownerParam;
    return OnCreate(id, ignored, ownerParam);
}

bool CQV_Control::InitWithOwner(uint64_t id, void* pOwnerState, int64_t ownerParam)
{
    // pOwnerState is the address of a place that holds the app instance pointer, not the instance
    // itself. Null leaves m_pAppInstance unchanged.
    if (pOwnerState)
        m_pAppInstance = *static_cast<CQV_AppInstance**>(pOwnerState);
    // Stored before OnCreate, so an override can already read the id and owner parameter. Its
    // result is the result of the call.
    m_Id = id;
    m_OwnerParam = ownerParam;
    return OnCreate(id, 0, ownerParam);
}

bool CQV_Control::DestroyWindow()
{
    // An implementation that is not owned stays attached and in use. An owned one is deleted and
    // its pointer cleared, so later calls find none and the destructor does not delete it twice.
    if (m_bOwnsImpl)
        delete m_pImpl;
    if (m_bOwnsImpl)
        m_pImpl = nullptr;
    m_bOwnsImpl = false;
    return true;
}

bool CQV_Control::OnCreate(uint64_t, int64_t, int64_t)
{
    return true;
}

int CQV_Control::GetPosition(int64_t* pLeft, int64_t* pTop)
{
    QV_RECT r;
    GetWindowRect(&r);
    if (pLeft)
        *pLeft = r.left;
    if (pTop)
        *pTop = r.top;
    return 0;
}

void CQV_Control::SetPosition(int64_t left, int64_t top)
{
    QV_RECT r;
    GetWindowRect(&r);
    // The rectangle stores edges, not a size, so both far edges move too: (10, 20, 110, 60) moved
    // to (30, 40) becomes (30, 40, 130, 80).
    MoveWindow(QV_RECT(left, top, left + r.Width(), top + r.Height()));
}

int64_t CQV_Control::GetX()
{
    QV_RECT r;
    GetWindowRect(&r);
    return r.left;
}

void CQV_Control::SetX(int64_t left)
{
    QV_RECT r;
    GetWindowRect(&r);
    MoveWindow(QV_RECT(left, r.top, left + r.Width(), r.bottom));
}

int64_t CQV_Control::GetY()
{
    QV_RECT r;
    GetWindowRect(&r);
    return r.top;
}

void CQV_Control::SetY(int64_t top)
{
    QV_RECT r;
    GetWindowRect(&r);
    MoveWindow(QV_RECT(r.left, top, r.right, top + r.Height()));
}

void CQV_Control::GetSize(int64_t* pWidth, int64_t* pHeight)
{
    QV_RECT r;
    GetClientRect(&r);
    if (pWidth)
        *pWidth = r.Width();
    if (pHeight)
        *pHeight = r.Height();
}

void CQV_Control::SetSize(int64_t width, int64_t height)
{
    if (!m_pImpl)
        return;
    // Starts from the current frame so that the origin is kept. There is no fallback to the dialog
    // implementation here, unlike in MoveWindow.
    QV_FRAME f = m_pImpl->GetFrame();
    f.width = double(width);
    f.height = double(height);
    m_pImpl->SetFrame(f);
}

int64_t CQV_Control::GetWidth()
{
    int64_t w = 0, h = 0;
    GetSize(&w, &h);
    return w;
}

void CQV_Control::SetWidth(int64_t width)
{
    // The other dimension is read back through GetClientRect in whole units, so a fractional
    // height of 40.5 is set again as 40.
    SetSize(width, GetHeight());
}

int64_t CQV_Control::GetHeight()
{
    int64_t w = 0, h = 0;
    GetSize(&w, &h);
    return h;
}

void CQV_Control::SetHeight(int64_t height)
{
    SetSize(GetWidth(), height);
}

void CQV_Control::Enable(bool enable)
{
    // The flag is kept even without an implementation, whereas Show stores nothing and has no
    // effect then.
    m_bEnabled = enable;
    if (m_pImpl)
        m_pImpl->Enable(enable);
}

bool CQV_Control::Show(bool show)
{
    if (m_pImpl)
        m_pImpl->Show(show);
    return true;
}

void CQV_Control::GetClientRect(QV_RECT* pRect)
{
    if (!pRect)
        return;
    if (m_pImpl) {
        // The client area starts at 0, 0 whatever the position of the frame, and fractions are cut
        // off: a width of 99.7 gives 99. With neither implementation the caller's rectangle is
        // left as it was.
        QV_FRAME f = m_pImpl->GetFrame();
        *pRect = QV_RECT(0, 0, int64_t(f.width), int64_t(f.height));
    } else if (m_pDialogImpl) {
        QV_FRAME f = m_pDialogImpl->GetWindowRect();
        *pRect = QV_RECT(0, 0, int64_t(f.width), int64_t(f.height));
    }
}

void CQV_Control::GetScreenRect(QV_RECT* pRect)
{
    if (pRect && m_pImpl)
        *pRect = QV_FrameToRect(m_pImpl->GetScreenRect());
}

void CQV_Control::GetWindowRect(QV_RECT* pRect)
{
    if (!pRect)
        return;
    if (m_pImpl)
        *pRect = QV_FrameToRect(m_pImpl->GetFrame());
    else if (m_pDialogImpl)
        *pRect = QV_FrameToRect(m_pDialogImpl->GetWindowRect());
}

void CQV_Control::MoveWindow(const QV_RECT& rect)
{
    if (m_pImpl)
        m_pImpl->SetRect(rect);
    else if (m_pDialogImpl)
        m_pDialogImpl->SetWindowRect(rect);
}

bool CQV_Control::IsPlacedByLayout() const
{
    return m_pImpl && m_pImpl->IsPlacedByLayout();
}

void CQV_Control::GetStoredSize(double* pWidth, double* pHeight) const
{
    if (pWidth)
        *pWidth = double(m_StoredSize[0]);
    if (pHeight)
        *pHeight = double(m_StoredSize[1]);
}

void CQV_Control::GetStoredSize(int64_t* pWidth, int64_t* pHeight) const
{
    if (pWidth)
        *pWidth = m_StoredSize[0];
    if (pHeight)
        *pHeight = m_StoredSize[1];
}

void CQV_Control::GetContentSize(double* pWidth, double* pHeight) const
{
    // A plain control has no content of its own; classes shown in a scroll view override this to
    // report their document size.
    if (pWidth)
        *pWidth = 0.0;
    if (pHeight)
        *pHeight = 0.0;
}

void CQV_Control::OnScroll(double, double) {}

bool CQV_Control::IsMouseInside()
{
    return m_pImpl && m_pImpl->IsMouseInside();
}

void CQV_Control::Redraw()
{
    if (m_pImpl)
        m_pImpl->Redraw();
}

bool CQV_Control::SetOwnsImpl()
{
    // Ownership needs something to own, so SetImpl or QV_CreateNativeControl has to come first.
    if (!m_pImpl)
        return false;
    m_bOwnsImpl = true;
    return true;
}

bool CQV_Control::SetImpl(CQVNS_Control_Impl* pImpl)
{
    // Null is refused, so this cannot be used to detach an implementation.
    if (!pImpl)
        return false;
    m_pImpl = pImpl;
    return true;
}

bool CQV_Control::SetDialogImpl(CQVNS_Dialog_Impl* pDialogImpl)
{
    if (!pDialogImpl)
        return false;
    m_pDialogImpl = pDialogImpl;
    return true;
}

int CQV_Control::SetFocus()
{
    if (m_pImpl)
        m_pImpl->SetFocus();
    return 0;
}

/*
 * Ties a jog pad, a device worker and the OK and Cancel commands into a base for cutter windows.
 * Opening the window gives the pad its worker and a position callback, then calls a hook in which
 * a derived window sets itself up. Commands go through virtual methods, so a derived window can do
 * driver work before it closes. That work passes through Post, whose answer is dropped when the
 * window is gone or the call was cancelled.
 */
#include "app/ui/cutter/CQV_MivoSilhouetteControllerDialog.h"

#include "app/cutting/drivers/CQV_MivoDeviceSilhouette.h"
#include "app/ui/cutter/CQV_MivoJogDeviceWorker.h"
#include "toolkit/core/CQV_Path.h"

namespace {

// The user pointer is the base-class pointer that OnInitDialog registers, so the cast must name
// that same class. A report with either coordinate missing is ignored.
void SilhouettePadPosition(int64_t* pX, int64_t* pY, void* pUser)
{
    if (pX && pY)
        static_cast<CQV_MivoSilhouetteControllerDialogBase*>(pUser)->OnHeadPosition(*pX, *pY);
}

} // namespace

// The cast leaves m_pDevice null when there is no device or when it is of another family, so users
// of the member must check it.
CQV_MivoSilhouetteControllerDialogBase::CQV_MivoSilhouetteControllerDialogBase(CQV_MivoWorkspaceHost* pWorkspace,
                                                                               CQV_MivoDevice* pDevice)
    : CQV_MivoCutterWindow(pDevice ? pDevice->GetCutter() : nullptr),
      m_pWorkspace(pWorkspace),
      m_pDevice(dynamic_cast<CQV_MivoDeviceSilhouette*>(pDevice)),
      m_pWorker(std::make_unique<CQV_MivoJogDeviceWorker>(this))
{
    m_pJogPad.reset(CreateBladeMover());
}

CQV_MivoSilhouetteControllerDialogBase::~CQV_MivoSilhouetteControllerDialogBase()
{
    *m_pAlive = false;
    // The worker is joined before the pad and the driver go.
    m_pWorker.reset();
    // The pad is a member and is destroyed only after this body, so it must not keep a pointer to
    // the worker that has just gone.
    if (m_pJogPad)
        m_pJogPad->SetDeviceWorker(nullptr);
}

CQV_MivoControlBladeMoverSilhouette* CQV_MivoSilhouetteControllerDialogBase::CreateBladeMover()
{
    return new CQV_MivoControlBladeMoverSilhouette(this, m_pDevice, kPadSide);
}

bool CQV_MivoSilhouetteControllerDialogBase::OnInitDialog()
{
    if (!m_pJogPad)
        m_pJogPad.reset(CreateBladeMover());
    m_pJogPad->SetDeviceWorker(m_pWorker.get());
    AttachControl(QV_FourCC("uDir"), m_pJogPad.get());
    m_pJogPad->SetPositionCallback(&SilhouettePadPosition, this);
    // Runs last, so a derived window finds the pad attached and connected to the worker.
    return OnInitControls();
}

int CQV_MivoSilhouetteControllerDialogBase::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("not!")) {
        OnCancelCommand();
        return 1;
    }
    if (command == QV_FourCC("ok  ")) {
        OnOkCommand();
        return 1;
    }
    return 0;
}

bool CQV_MivoSilhouetteControllerDialogBase::EndOk()
{
    EndDialog(int64_t(QV_FourCC("ok  ")));
    return true;
}

void CQV_MivoSilhouetteControllerDialogBase::EndCancel()
{
    EndDialog(int64_t(QV_FourCC("not!")));
}

void CQV_MivoSilhouetteControllerDialogBase::AttachHintView()
{
    AttachControl(QV_FourCC("uHlp"), &m_hint);
}

void CQV_MivoSilhouetteControllerDialogBase::ShowHintPage(const char* pName)
{
    if (!m_HintFolder.empty() && pName)
        m_hint.NavigateFile(CQV_Path(m_HintFolder + "/" + pName));
}

void CQV_MivoSilhouetteControllerDialogBase::Post(unsigned long taskTextId,
                                                  std::function<bool(CQV_MivoProgress*)> work,
                                                  std::function<void(bool)> answer)
{
    m_bWaiting = true;
    m_pWorker->Post(m_pDevice, taskTextId, std::move(work),
                    [this, alive = m_pAlive, answer = std::move(answer)](bool ok, bool cancelled) {
                        // The flag is shared with the answer and can be read after the window's
                        // end; it is tested before any member is touched.
                        if (!*alive)
                            return;
                        // Cleared before the answer runs, so an answer that posts more work leaves
                        // the window marked as waiting. A cancelled call clears it too.
                        m_bWaiting = false;
                        if (!cancelled && answer)
                            answer(ok);
                    });
}

#include "app/online/CQV_MivoPublishProgressDialog.h"

#include <system_error>

#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQVNS_MainThread.h"

CQV_MivoPublishProgressDialogBase::~CQV_MivoPublishProgressDialogBase()
{
    m_bCancel = true;
    if (m_Worker.joinable())
        m_Worker.join();
}

bool CQV_MivoPublishProgressDialogBase::AttachControls()
{
    AttachControl(QV_FourCC("sSta"), &m_staticStatus);
    AttachControl(QV_FourCC("pbUp"), &m_progressBar);
    AttachControl(QV_FourCC("bStp"), &m_buttonStop);
    return true;
}

bool CQV_MivoPublishProgressDialogBase::OnInitDialog()
{
    AttachControls();
    m_staticStatus.Clear();
    m_buttonStop.Enable(true);
    return true;
}

void CQV_MivoPublishProgressDialogBase::Stop()
{
    m_buttonStop.Enable(false);
    m_bCancel = true;
}

int CQV_MivoPublishProgressDialogBase::OnCommand(uint64_t command, int64_t*)
{
    if (command != QV_FourCC("bStp"))
        return 0;
    Stop();
    return 1;
}

bool CQV_MivoPublishProgressDialogBase::OnClose()
{
    Stop();
    return true;  // the worker's end closes the window
}

void CQV_MivoPublishProgressDialogBase::OnMain(std::function<void()> work)
{
    QV_PostToMainThread([life = std::weak_ptr<int>(m_pLife), work = std::move(work)] {
        if (!life.expired())
            work();
    });
}

void CQV_MivoPublishProgressDialogBase::SetStatusId(unsigned long textId)
{
    OnMain([this, textId] { m_staticStatus.SetText(CQV_String(textId).GetString(), false); });
}

void CQV_MivoPublishProgressDialogBase::SetRange(int count)
{
    OnMain([this, count] { m_progressBar.SetRange(0, count, true); });
}

void CQV_MivoPublishProgressDialogBase::Step()
{
    OnMain([this] { m_progressBar.StepIt(); });
}

void CQV_MivoPublishProgressDialogBase::SetFinished()
{
    OnMain([this] {
        if (m_Worker.joinable())
            m_Worker.join();  // it has reported its last step
        EndDialog(int64_t(m_bCancel ? QV_FourCC("not!") : QV_FourCC("ok  ")));
    });
}

void CQV_MivoPublishProgressDialogBase::StartWorker(std::function<void()> job)
{
    try {
        m_Worker = std::thread([this, job = std::move(job)] {
            job();
            SetFinished();
        });
    } catch (const std::system_error&) {
        EndDialog(int64_t(QV_FourCC("not!")));
    }
}

bool CQV_MivoImportShapesProgressDialog::OnInitDialog()
{
    CQV_MivoPublishProgressDialogBase::OnInitDialog();
    if (m_Start)
        m_Start(this);
    else if (m_Job)
        StartWorker([this] { m_Job(this); });
    else
        EndDialog(int64_t(QV_FourCC("not!")));  // nothing to write
    return true;
}

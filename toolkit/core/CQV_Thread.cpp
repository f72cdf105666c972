#include "toolkit/core/CQV_Thread.h"

namespace {

std::atomic<QV_PleaseWaitWindowFactory> g_PleaseWaitFactory{nullptr};

const char* const kPleaseWaitController = "CQVNS_PleaseWaitWindowController";
const long kPleaseWaitParameter = 2219;

} // namespace

void QV_SetPleaseWaitWindowFactory(QV_PleaseWaitWindowFactory factory)
{
    g_PleaseWaitFactory.store(factory);
}

QV_PleaseWaitWindowFactory QV_GetPleaseWaitWindowFactory()
{
    return g_PleaseWaitFactory.load();
}

void CQV_ThreadParams::WaitForPleaseWait()
{
    if (m_pPleaseWait != nullptr)
        m_pPleaseWait->WaitUntilShown();
}

void CQV_ThreadParams::ClosePleaseWait()
{
    if (m_pPleaseWait == nullptr)
        return;
    m_pPleaseWait->Close();
    delete m_pPleaseWait;
    m_pPleaseWait = nullptr;
}

bool CQV_Thread::Start(ThreadFunction function, CQV_ThreadParams* params)
{
    m_pParams = params;
    if (function == nullptr)
        return false;
    if (pthread_create(&m_Thread, nullptr, function, params) != 0)
        return false;
    // Nobody joins the worker (it owns and frees its parameters), so let the
    // system reclaim it when it ends.
    pthread_detach(m_Thread);
    return true;
}

bool CQV_Thread::ShowPleaseWait(QV_PLEASE_WAIT_REQUEST* request)
{
    if (m_pParams != nullptr && m_pParams->m_pPleaseWait != nullptr)
        m_pParams->m_pPleaseWait->Show(request);
    return true;
}

CQV_ThreadPleaseWaitUI::CQV_ThreadPleaseWaitUI(CQV_ThreadParams* params)
    : m_pParams(params)
{
    QV_MutexInit(&m_Mutex);
    QV_MutexCreate(&m_Mutex);
    pthread_cond_init(&m_Changed, nullptr);
}

CQV_ThreadPleaseWaitUI::~CQV_ThreadPleaseWaitUI()
{
    delete m_pRequest;
    m_pRequest = nullptr;
    delete m_pDialog;
    m_pDialog = nullptr;
    pthread_cond_destroy(&m_Changed);
    QV_MutexDestroy(&m_Mutex);
}

bool CQV_ThreadPleaseWaitUI::Show(QV_PLEASE_WAIT_REQUEST* request)
{
    if (request != m_pRequest) {
        delete m_pRequest;
        m_pRequest = request;
    }
    if (m_Mutex.pMutex == nullptr)
        return true;

    QV_MutexLock(&m_Mutex);
    m_bShowEntered = true;
    QV_MutexUnlock(&m_Mutex);

    if (m_pDialog == nullptr) {
        if (QV_PleaseWaitWindowFactory factory = QV_GetPleaseWaitWindowFactory())
            m_pDialog = factory(this);
    }

    QV_MutexLock(&m_Mutex);
    if (m_pDialog != nullptr && !m_bEndRequested) {
        QV_MutexUnlock(&m_Mutex);
        m_pDialog->DoModal(kPleaseWaitController,
            m_pRequest != nullptr ? m_pRequest->pParentWindow : nullptr, kPleaseWaitParameter);
        QV_MutexLock(&m_Mutex);
    } else {
        // No window to show: still block like the modal run would, until the
        // worker closes the job, so the caller's flow stays the same.
        m_bShown = true;
        pthread_cond_broadcast(&m_Changed);
        while (!m_bEndRequested)
            pthread_cond_wait(&m_Changed, m_Mutex.pMutex);
    }
    // Last touch of this object on the main thread: the worker may delete it as
    // soon as it sees this flag.
    m_bModalDone = true;
    pthread_cond_broadcast(&m_Changed);
    QV_MutexUnlock(&m_Mutex);
    return true;
}

bool CQV_ThreadPleaseWaitUI::Close()
{
    if (m_pDialog != nullptr)
        m_pDialog->EndFromWorker();
    if (m_Mutex.pMutex == nullptr)
        return true;
    QV_MutexLock(&m_Mutex);
    m_bEndRequested = true;
    pthread_cond_broadcast(&m_Changed);
    // The owner deletes this controller right after Close: wait until the main
    // thread has left Show for good.
    while (m_bShowEntered && !m_bModalDone)
        pthread_cond_wait(&m_Changed, m_Mutex.pMutex);
    QV_MutexUnlock(&m_Mutex);
    return true;
}

void CQV_ThreadPleaseWaitUI::SignalShown()
{
    if (m_Mutex.pMutex == nullptr) {
        m_bShown = true;
        return;
    }
    QV_MutexLock(&m_Mutex);
    m_bShown = true;
    pthread_cond_broadcast(&m_Changed);
    QV_MutexUnlock(&m_Mutex);
}

void CQV_ThreadPleaseWaitUI::WaitUntilShown()
{
    if (m_Mutex.pMutex == nullptr)
        return;
    QV_MutexLock(&m_Mutex);
    // A window that ended (or never came up) also releases the worker, which
    // would otherwise wait forever.
    while (!m_bShown && !m_bModalDone)
        pthread_cond_wait(&m_Changed, m_Mutex.pMutex);
    QV_MutexUnlock(&m_Mutex);
}

void CQV_ThreadPleaseWaitUI::SetProgress()
{
    if (m_pDialog != nullptr)
        m_pDialog->StepProgress();
}

void CQV_ThreadPleaseWaitUI::SetMessage(long textId)
{
    if (m_pDialog != nullptr)
        m_pDialog->SetMessage(textId);
}

void CQV_ThreadPleaseWaitUI::SetResult(int64_t value)
{
    if (m_pParams != nullptr)
        m_pParams->m_nResult = value;
}

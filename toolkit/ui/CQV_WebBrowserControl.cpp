#include "toolkit/ui/CQV_WebBrowserControl.h"

#include "toolkit/ui/CQVNS_WebBrowserControl_Impl.h"

namespace {

CQVNS_WebBrowserControl_Impl* QV_WebBridge(CQVNS_Control_Impl* pImpl)
{
    return dynamic_cast<CQVNS_WebBrowserControl_Impl*>(pImpl);
}

} // namespace

bool CQV_WebBrowserControl::Attach(QV_NATIVE_VIEW view)
{
    if (!view)
        return false;
    return QV_AttachBridge<CQVNS_WebBrowserControl_Impl>(this, view);
}

int CQV_WebBrowserControl::Navigate(const CQV_String& address)
{
    if (CQVNS_WebBrowserControl_Impl* pBridge = QV_WebBridge(m_pImpl))
        pBridge->LoadUrl(address.GetString());
    return 0;
}

int CQV_WebBrowserControl::NavigateFile(const CQV_Path& path)
{
    CQVNS_WebBrowserControl_Impl* pBridge = QV_WebBridge(m_pImpl);
    if (pBridge && path.FileExists())
        pBridge->NavigateFile(path);
    else if (pBridge)
        // A page that is not there must not leave the last step's page in view.
        pBridge->ShowEmpty();
    return 0;
}

bool CQV_WebBrowserControl::GoBack()
{
    if (CQVNS_WebBrowserControl_Impl* pBridge = QV_WebBridge(m_pImpl))
        pBridge->GoBack();
    return true;
}

bool CQV_WebBrowserControl::GoForward()
{
    if (CQVNS_WebBrowserControl_Impl* pBridge = QV_WebBridge(m_pImpl))
        pBridge->GoForward();
    return true;
}

bool CQV_WebBrowserControl::CanGoBack()
{
    CQVNS_WebBrowserControl_Impl* pBridge = QV_WebBridge(m_pImpl);
    return pBridge ? pBridge->CanGoBack() : true;
}

bool CQV_WebBrowserControl::CanGoForward()
{
    CQVNS_WebBrowserControl_Impl* pBridge = QV_WebBridge(m_pImpl);
    return pBridge ? pBridge->CanGoForward() : true;
}

bool CQV_WebBrowserControl::Reload()
{
    if (CQVNS_WebBrowserControl_Impl* pBridge = QV_WebBridge(m_pImpl))
        pBridge->Reload();
    return true;
}

std::string CQV_WebBrowserControl::GetAddress()
{
    CQVNS_WebBrowserControl_Impl* pBridge = QV_WebBridge(m_pImpl);
    return pBridge ? pBridge->GetAddress() : std::string();
}

void QV_WebDownloadFinished(void* pDownload, int64_t word, CQV_WebBrowserControl* pControl)
{
    if (pControl)
        pControl->OnDownloadFinished(pDownload, word);
}

void QV_WebDownloadFailed(void* pDownload, int64_t word, CQV_WebBrowserControl* pControl)
{
    if (pControl)
        pControl->OnDownloadFailed(pDownload, word);
}

void QV_WebDownloadProgress(void* pDownload, int64_t a, int64_t b, CQV_WebBrowserControl* pControl)
{
    if (pControl)
        pControl->OnDownloadProgress(pDownload, a, b);
}

void QV_WebDownloadBegin(void* pDownload, const char* pPath, CQV_WebBrowserControl* pControl)
{
    if (pControl)
        pControl->OnDownloadBegin(pDownload, pPath);
}

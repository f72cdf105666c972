#include "toolkit/ui/CQV_WebBrowserControl.h"

#include <QTextBrowser>
#include <QUrl>

#include "toolkit/ui/CQVNS_WebBrowserControl_Impl.h"

namespace {

CQVNS_WebBrowserControl_Impl* QV_WebBridge(CQVNS_Control_Impl* pImpl)
{
    return dynamic_cast<CQVNS_WebBrowserControl_Impl*>(pImpl);
}

QTextBrowser* QV_WebView(CQVNS_Control_Impl* pImpl)
{
    CQVNS_WebBrowserControl_Impl* pBridge = QV_WebBridge(pImpl);
    return pBridge ? pBridge->Widget() : nullptr;
}

} // namespace

bool CQVNS_WebBrowserControl_Impl::LoadHtmlFile(const CQV_Path& path)
{
    QTextBrowser* view = Widget();
    size_t size = 0;
    char* bytes = view ? QV_ReadWholeFile(path, &size) : nullptr;
    if (!bytes)
        return false;
    const QString html = QString::fromUtf8(bytes, qsizetype(size));
    delete[] bytes;
    view->clear();
    view->document()->setBaseUrl(QUrl::fromLocalFile(QString::fromStdString(path.GetPathString())));
    view->setHtml(html);
    return true;
}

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
    if (!pBridge || !path.FileExists())
        return 0;
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path.GetPathString()));
    pBridge->LoadUrl(url.toString(QUrl::FullyEncoded).toUtf8().constData());
    return 0;
}

bool CQV_WebBrowserControl::GoBack()
{
    if (QTextBrowser* view = QV_WebView(m_pImpl))
        view->backward();
    return true;
}

bool CQV_WebBrowserControl::GoForward()
{
    if (QTextBrowser* view = QV_WebView(m_pImpl))
        view->forward();
    return true;
}

bool CQV_WebBrowserControl::CanGoBack()
{
    QTextBrowser* view = QV_WebView(m_pImpl);
    return view ? view->isBackwardAvailable() : true;
}

bool CQV_WebBrowserControl::CanGoForward()
{
    QTextBrowser* view = QV_WebView(m_pImpl);
    return view ? view->isForwardAvailable() : true;
}

bool CQV_WebBrowserControl::Reload()
{
    if (QTextBrowser* view = QV_WebView(m_pImpl))
        view->reload();
    return true;
}

std::string CQV_WebBrowserControl::GetAddress()
{
    QTextBrowser* view = QV_WebView(m_pImpl);
    return view ? view->source().toString(QUrl::FullyEncoded).toStdString() : std::string();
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

/*
 * Drives a text browser that shows local pages, either from a file's bytes or by address; the
 * calls do nothing to a page when no view is attached.
 */
#include "toolkit/ui/CQVNS_WebBrowserControl_Impl.h"

bool CQVNS_WebBrowserControl_Impl::LoadHtmlFile(const CQV_Path& path)
{
    QTextBrowser* view = Widget();
    size_t size = 0;
    char* bytes = view ? QV_ReadWholeFile(path, &size) : nullptr;
    if (!bytes)
        return false;
    // The length is passed along, so the text does not depend on a terminating zero. The
    // conversion copies it, and the buffer can go.
    const QString html = QString::fromUtf8(bytes, qsizetype(size));
    delete[] bytes;
    view->clear();
    // Set before the HTML, so that relative pictures resolve when the page is laid out.
    view->document()->setBaseUrl(QUrl::fromLocalFile(QString::fromStdString(path.GetPathString())));
    view->setHtml(html);
    return true;
}

void CQVNS_WebBrowserControl_Impl::NavigateFile(const CQV_Path& path)
{
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path.GetPathString()));
    // Encoding keeps special characters part of the path: a # in a file name becomes %23 and does
    // not start a fragment.
    LoadUrl(url.toString(QUrl::FullyEncoded).toUtf8().constData());
}

void CQVNS_WebBrowserControl_Impl::GoBack()
{
    if (QTextBrowser* view = Widget())
        view->backward();
}

void CQVNS_WebBrowserControl_Impl::GoForward()
{
    if (QTextBrowser* view = Widget())
        view->forward();
}

bool CQVNS_WebBrowserControl_Impl::CanGoBack() const
{
    QTextBrowser* view = Widget();
    return view ? view->isBackwardAvailable() : true;
}

bool CQVNS_WebBrowserControl_Impl::CanGoForward() const
{
    QTextBrowser* view = Widget();
    return view ? view->isForwardAvailable() : true;
}

void CQVNS_WebBrowserControl_Impl::Reload()
{
    if (QTextBrowser* view = Widget())
        view->reload();
}

std::string CQVNS_WebBrowserControl_Impl::GetAddress() const
{
    QTextBrowser* view = Widget();
    return view ? view->source().toString(QUrl::FullyEncoded).toStdString() : std::string();
}

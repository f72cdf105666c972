#pragma once
// Native side of the web view.

#include <QTextBrowser>
#include <QUrl>

#include "toolkit/core/CQVNS_Url.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/ui/CQVNS_Control_Impl.h"

// The page view is a text browser: it renders local HTML; links to web
// addresses go to the user's browser (web and mail addresses only).
class CQVNS_WebBrowserControl_Impl : public TQVNS_WidgetControl_Impl<QTextBrowser> {
public:
    using TQVNS_WidgetControl_Impl::TQVNS_WidgetControl_Impl;

    bool Attach(QWidget* pView) override
    {
        if (!TQVNS_WidgetControl_Impl::Attach(pView))
            return false;
        QTextBrowser* view = Widget();
        view->setOpenLinks(false);
        QObject::connect(view, &QTextBrowser::anchorClicked, view, [view](const QUrl& url) {
            if (url.isLocalFile() || url.isRelative()) {
                // A page loaded from its bytes has no source, only its base address.
                const QUrl base = view->source().isEmpty() ? view->document()->baseUrl() : view->source();
                view->setSource(base.resolved(url));
                return;
            }
            CQVNS_Url launcher;
            launcher.SetUrl(url.toString(QUrl::FullyEncoded).toUtf8().constData());
            launcher.Launch();
        });
        return true;
    }

    int LoadUrl(const char* pAddress)
    {
        if (QTextBrowser* view = Widget())
            view->setSource(QUrl(QString::fromUtf8(pAddress ? pAddress : ""), QUrl::TolerantMode));
        return 0;
    }

    // The view's history and address; without a view nothing moves, the
    // history answers true and the address is empty.
    void NavigateFile(const CQV_Path& path);
    void ShowEmpty()
    {
        if (QTextBrowser* view = Widget()) {
            view->setSource(QUrl());
            view->clear();
        }
    }
    void GoBack();
    void GoForward();
    bool CanGoBack() const;
    bool CanGoForward() const;
    void Reload();
    std::string GetAddress() const;

    // Shows the file's bytes as an HTML page whose relative links and
    // pictures resolve against the file's own address; false when the file
    // cannot be read (the view keeps its page).
    bool LoadHtmlFile(const CQV_Path& path);
};

#pragma once
// Qt side of the splash screen and the about box: window controllers with an
// image view and (splash) a one-line message, and the window bridges the
// dialogs talk to them through.

#include <QImage>
#include <QLabel>
#include <QPointer>

#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_XAppWindows.h"

class CQVNS_XAppSplashScreenWindowController : public CQVNS_WindowController {
public:
    // Finds the outlets, then the dialog composes its picture.
    void WindowDidLoad() override;
    virtual void SetBgImage(const QImage& image);
    virtual void SetMessage(const char* pText);

    QPointer<QLabel> m_imageView;
    QPointer<QLabel> m_staticMessage;
};

class CQVNS_XAppAboutBoxWindowController : public CQVNS_WindowController {
public:
    ~CQVNS_XAppAboutBoxWindowController() override;
    void WindowDidLoad() override;
    virtual void SetBgImage(const QImage& image);
    void SetVersionText(const char* pText);

    QPointer<QLabel> m_imageView;
    QPointer<QLabel> m_staticVersion;

private:
    class QObject* m_pClickFilter = nullptr;
};

class CQVNS_XAppSplashScreenWindowController_Impl : public CQVNS_Window_Impl {
public:
    using CQVNS_Window_Impl::CQVNS_Window_Impl;
};

class CQVNS_XAppAboutBoxWindowController_Impl : public CQVNS_Window_Impl {
public:
    using CQVNS_Window_Impl::CQVNS_Window_Impl;
};

// A window centred on its screen (or on the window it belongs to).
void QV_CenterWindow(QWidget* pWindow);

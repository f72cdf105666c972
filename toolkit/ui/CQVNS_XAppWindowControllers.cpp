/*
 * Connects the splash screen and about box dialogs with their Qt windows. Installing a window
 * registers both controller classes by name and gives the dialog its bridge. Once the window has
 * loaded, the controllers look up their labels by object name, and pictures and texts sent to a
 * dialog travel through its bridge to the controller, whose type decides which label receives
 * them. In the about box, mouse presses and the OK button go back to the dialog's window client.
 */
#include "toolkit/ui/CQVNS_XAppWindowControllers.h"

#include <cairo.h>

#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/graphics/CQV_GfxContext.h"
#include "toolkit/ui/CQVNS_Cairo.h"
#include "toolkit/ui/CQV_Dialog.h"

namespace {

// Clicks anywhere in the about box go to its dialog.
class XAppClickFilter : public QObject {
public:
    // The controller is held unowned; it deletes this filter in its destructor, so the pointer
    // stays valid for the filter's life.
    explicit XAppClickFilter(CQVNS_Controller* pController) : m_pController(pController) {}

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() != QEvent::MouseButtonPress)
            return QObject::eventFilter(pWatched, pEvent);
        // Looked up at each press; without a client the press goes on to the widget as usual.
        auto* client = dynamic_cast<CQV_XAppWindowClient*>(m_pController->m_pCPPDlg);
        if (!client)
            return false;
        const QPoint at = static_cast<QMouseEvent*>(pEvent)->position().toPoint();
        // The client's answer decides whether the press stops here: true keeps it from the widget.
        return client->OnMouseDown(at.x(), at.y());
    }

private:
    CQVNS_Controller* m_pController;
};

void RegisterXAppControllers()
{
    // The static initialiser runs once, so repeated installs do not register the names again.
    static const bool s_Registered = [] {
        QV_RegisterWindowController("CQVNS_XAppSplashScreenWindowController",
                                    [] { return static_cast<CQVNS_WindowController*>(
                                             new CQVNS_XAppSplashScreenWindowController); });
        QV_RegisterWindowController("CQVNS_XAppAboutBoxWindowController",
                                    [] { return static_cast<CQVNS_WindowController*>(
                                             new CQVNS_XAppAboutBoxWindowController); });
        return true;
    }();
    (void)s_Registered;
}

QLabel* FindLabel(QWidget* pRoot, const char* pName)
{
    if (!pRoot)
        return nullptr;
    // findChild searches descendants only, so the root is checked by itself. A root with this name
    // that is no label gives null, and the search ends there.
    if (pRoot->objectName() == QLatin1String(pName))
        return qobject_cast<QLabel*>(pRoot);
    return pRoot->findChild<QLabel*>(QLatin1String(pName));
}

QImage ContextImage(const CQV_GfxContext& picture)
{
    cairo_surface_t* surface = picture.CreateCGImage();
    QImage image = QV_SurfaceToImage(surface);
    // The surface reference from CreateCGImage belongs to this function and is released after the
    // conversion.
    if (surface)
        cairo_surface_destroy(surface);
    return image;
}

void ShowImage(QLabel* pView, const QImage& image)
{
    if (!pView)
        return;
    pView->setPixmap(QPixmap::fromImage(image));
    // The label takes exactly the picture's size, which the layout then follows. A null image
    // shrinks it to nothing.
    pView->setFixedSize(image.size());
}

CQVNS_Controller* ControllerOf(CQV_Dialog* pDialog)
{
    CQVNS_Dialog_Impl* impl = pDialog ? pDialog->GetDialogImpl() : nullptr;
    return impl ? impl->GetController() : nullptr;
}

} // namespace

void QV_CenterWindow(QWidget* pWindow)
{
    if (!pWindow)
        return;
    QRect area;
    // A window with a parent is centred on the parent's top-level window, any other on the screen
    // area free of task bars and docks.
    if (QWidget* parent = pWindow->parentWidget())
        area = parent->window()->geometry();
    else if (QScreen* screen = pWindow->screen() ? pWindow->screen() : QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isEmpty())
        return;
    // Uses the current size, so size the window first. For a parent at 100,100 of 800 by 600 the
    // centre is 499,399, and a 200 by 100 window moves to 399,349.
    pWindow->move(area.center() - QPoint(pWindow->width() / 2, pWindow->height() / 2));
}

// ---- splash screen ----

void CQVNS_XAppSplashScreenWindowController::WindowDidLoad()
{
    m_imageView = FindLabel(GetRootView(), "m_imageView");
    m_staticMessage = FindLabel(GetRootView(), "m_staticMessage");
    // Comes last, because the dialog composes its picture from here and SetBgImage silently drops
    // it while the label is unset.
    CQVNS_WindowController::WindowDidLoad();
}

void CQVNS_XAppSplashScreenWindowController::SetBgImage(const QImage& image)
{
    ShowImage(m_imageView, image);
    if (m_pWindow)
        m_pWindow->adjustSize();
}

void CQVNS_XAppSplashScreenWindowController::SetMessage(const char* pText)
{
    if (m_staticMessage)
        m_staticMessage->setText(QString::fromUtf8(pText ? pText : ""));
}

// ---- about box ----

CQVNS_XAppAboutBoxWindowController::~CQVNS_XAppAboutBoxWindowController()
{
    // The filter has no QObject parent to delete it. Qt takes a deleted filter off the widgets it
    // watched.
    delete m_pClickFilter;
}

void CQVNS_XAppAboutBoxWindowController::WindowDidLoad()
{
    m_imageView = FindLabel(GetRootView(), "m_imageView");
    m_staticVersion = FindLabel(GetRootView(), "m_staticVersion");
    // The program's own picture beside its name.
    if (QLabel* icon = FindLabel(GetRootView(), "m_iconView")) {
        CQV_Path folder;
        QV_GetBundleResourcePath(&folder);
        const QIcon picture(QString::fromStdString(folder.GetPathString() + "/icons/mivora.svg"));
        icon->setPixmap(picture.pixmap(96, 96));
        icon->setVisible(!picture.isNull());
    }
    // OK ends the box as a click on it does.
    if (auto* ok = GetRootView() ? GetRootView()->findChild<QPushButton*>(QStringLiteral("m_buttonOk")) : nullptr) {
        // The button handles its own presses, so the filter on the window does not see them. The
        // button is also the connection's context: the connection ends with it.
        QObject::connect(ok, &QPushButton::clicked, ok, [this] {
            if (auto* client = dynamic_cast<CQV_XAppWindowClient*>(m_pCPPDlg))
                client->OnMouseDown(0, 0);
        });
        // With the focus on OK, the space bar closes the box too.
        ok->setFocus();
    }
    // One filter serves the window and the picture, and it is created only once per controller.
    if (m_pWindow && !m_pClickFilter) {
        m_pClickFilter = new XAppClickFilter(this);
        m_pWindow->installEventFilter(m_pClickFilter);
        // The picture covers the window: its clicks count as the window's.
        if (m_imageView)
            m_imageView->installEventFilter(m_pClickFilter);
    }
    CQVNS_WindowController::WindowDidLoad();
}

void CQVNS_XAppAboutBoxWindowController::SetBgImage(const QImage& image)
{
    ShowImage(m_imageView, image);
}

void CQVNS_XAppAboutBoxWindowController::SetVersionText(const char* pText)
{
    if (m_staticVersion)
        m_staticVersion->setText(QString::fromUtf8(pText ? pText : ""));
}

// ---- what the dialogs call ----

void QV_InstallSplashScreenWindow(CQV_Dialog* pDialog)
{
    // Registering comes first, so both names are known before the dialog gets its bridge. It
    // happens even for a null dialog.
    RegisterXAppControllers();
    if (pDialog)
        pDialog->SetDialogImpl(new CQVNS_XAppSplashScreenWindowController_Impl(pDialog));
}

void QV_InstallAboutBoxWindow(CQV_Dialog* pDialog)
{
    RegisterXAppControllers();
    if (pDialog)
        pDialog->SetDialogImpl(new CQVNS_XAppAboutBoxWindowController_Impl(pDialog));
}

bool QV_SendBgImage(CQV_Dialog* pDialog, const CQV_GfxContext& picture)
{
    CQVNS_Controller* controller = ControllerOf(pDialog);
    if (auto* splash = dynamic_cast<CQVNS_XAppSplashScreenWindowController*>(controller)) {
        // Without a window the picture is not even converted, and the caller learns that nothing
        // was shown.
        if (!splash->GetWindow())
            return false;
        splash->SetBgImage(ContextImage(picture));
        return true;
    }
    if (auto* about = dynamic_cast<CQVNS_XAppAboutBoxWindowController*>(controller)) {
        if (!about->GetWindow())
            return false;
        about->SetBgImage(ContextImage(picture));
        return true;
    }
    return false;
}

bool QV_SendMessage(CQV_Dialog* pDialog, const char* pText)
{
    // In the about box the text is the version line, on the splash screen the message. Null text
    // clears the label in both.
    if (auto* about = dynamic_cast<CQVNS_XAppAboutBoxWindowController*>(ControllerOf(pDialog))) {
        if (!about->GetWindow())
            return false;
        about->SetVersionText(pText);
        return true;
    }
    auto* splash = dynamic_cast<CQVNS_XAppSplashScreenWindowController*>(ControllerOf(pDialog));
    if (!splash || !splash->GetWindow())
        return false;
    splash->SetMessage(pText);
    return true;
}

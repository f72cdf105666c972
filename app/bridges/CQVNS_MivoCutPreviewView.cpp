#include "app/bridges/CQV_MivoCutPreviewView.h"

#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariant>

#include <functional>

#include "toolkit/ui/CQVNS_ColorPickerViews.h"
#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

constexpr const char* kCutSettingsController = "CQVNS_MivoCutSettingsWindowController";
constexpr const char* kScrollClientProperty = "mivoCutPreviewScrollClient";

QV_CutPreviewScrollClient* ScrollClientOf(const QWidget* pArea)
{
    return pArea ? static_cast<QV_CutPreviewScrollClient*>(pArea->property(kScrollClientProperty).value<void*>())
                 : nullptr;
}

// Hears the window's resize events for the controller, which is no Qt object.
class CutSettingsResizeWatch : public QObject {
public:
    CutSettingsResizeWatch(QObject* pWindow, std::function<void()> onResize)
        : QObject(pWindow), m_OnResize(std::move(onResize))
    {
    }
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pWatched == parent() && pEvent->type() == QEvent::Resize)
            m_OnResize();
        return false;
    }

private:
    std::function<void()> m_OnResize;
};

// The tabbed cut settings window: after the dialog has set itself up, the preview's
// scroll view hears of the scroll area's moves and of the window's size changes.
class CQVNS_MivoCutSettingsWindowController : public CQVNS_WindowController {
public:
    void WindowDidLoad() override
    {
        CQVNS_WindowController::WindowDidLoad();
        auto* area = qobject_cast<QScrollArea*>(QV_FindTaggedWidget(GetRootView(), QV_FourCC("uPrs")));
        if (!area || !m_pWindow)
            return;
        // The client is looked up at each call: the scroll view control may go before the window.
        QPointer<QScrollArea> guard(area);
        auto scrolled = [guard] {
            if (QV_CutPreviewScrollClient* client = ScrollClientOf(guard))
                client->OnScrollChangedNotification();
        };
        // Tied to the area: the notifications end when the window's views go.
        QObject::connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, area, scrolled);
        QObject::connect(area->verticalScrollBar(), &QScrollBar::valueChanged, area, scrolled);
        m_pWindow->installEventFilter(new CutSettingsResizeWatch(m_pWindow, [guard] {
            if (QV_CutPreviewScrollClient* client = ScrollClientOf(guard))
                client->OnSizeChanged();
        }));
    }
};

} // namespace

void QV_RegisterCutPreviewView()
{
    static const bool s_Registered = [] {
        QV_RegisterWidgetClass("CQVNS_MivoCutPreviewNSView",
                               [](QWidget* pParent) -> QWidget* { return new CQVNS_PaintedView(pParent); });
        QV_RegisterWindowController(kCutSettingsController, [] {
            return static_cast<CQVNS_WindowController*>(new CQVNS_MivoCutSettingsWindowController);
        });
        return true;
    }();
    (void)s_Registered;
}

bool QV_AttachCutPreviewView(CQV_Control* pControl, QV_NATIVE_VIEW view)
{
    QV_RegisterCutPreviewView();
    if (!pControl || !view)
        return false;
    return QV_AttachBridge<CQVNS_PaintedView_Impl>(pControl, view);
}

class QV_CutPreviewScrollLink {
public:
    QPointer<QScrollArea> m_pArea;
};

QV_CutPreviewScrollLink* QV_LinkCutPreviewScroll(QV_NATIVE_VIEW scrollArea, QV_CutPreviewScrollClient* pClient)
{
    auto* area = qobject_cast<QScrollArea*>(static_cast<QWidget*>(scrollArea));
    if (!area || !pClient)
        return nullptr;
    area->setProperty(kScrollClientProperty, QVariant::fromValue(static_cast<void*>(pClient)));
    auto* link = new QV_CutPreviewScrollLink;
    link->m_pArea = area;
    return link;
}

void QV_UnlinkCutPreviewScroll(QV_CutPreviewScrollLink* pLink)
{
    if (!pLink)
        return;
    if (pLink->m_pArea)
        pLink->m_pArea->setProperty(kScrollClientProperty, QVariant());
    delete pLink;
}

/*
 * Connects the cut settings window's scroll area with a client object that wants to hear of
 * scrolling and resizing. QV_LinkCutPreviewScroll stores the client as a property on the scroll
 * area, and the controller's handlers read that property afresh at each event. The link and the
 * window may therefore come and go in either order: without a client an event does nothing.
 * Registration of the preview view and of the controller happens once, either directly or with the
 * first attach.
 */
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

// The property holds a void pointer, so the cast is right only because QV_LinkCutPreviewScroll
// stores exactly a QV_CutPreviewScrollClient pointer. An area without the property yields an empty
// variant, whose void pointer is null.
QV_CutPreviewScrollClient* ScrollClientOf(const QWidget* pArea)
{
    return pArea ? static_cast<QV_CutPreviewScrollClient*>(pArea->property(kScrollClientProperty).value<void*>())
                 : nullptr;
}

// Hears the window's resize events for the controller, which is no Qt object.
class CutSettingsResizeWatch : public QObject {
public:
    // The window is the QObject parent, which deletes the watch with it and also serves in
    // eventFilter as the object to compare with.
    CutSettingsResizeWatch(QObject* pWindow, std::function<void()> onResize)
        : QObject(pWindow), m_OnResize(std::move(onResize))
    {
    }
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pWatched == parent() && pEvent->type() == QEvent::Resize)
            m_OnResize();
        // False lets the window go on to handle the event itself; true would swallow it.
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
        // Outlets come before the base call, so that GetNativeControl can already answer from them
        // while the base class does its part.
        TakeOutlets();
        CQVNS_WindowController::WindowDidLoad();
        auto* area = qobject_cast<QScrollArea*>(m_controlCutPreviewScrollView.data());
        if (!area || !m_pWindow)
            return;
        // The client is looked up at each call: the scroll view control may go before the window.
        QPointer<QScrollArea> guard(area);
        // The lambda holds the guarded pointer by value, and ScrollClientOf accepts null, so a
        // vanished area ends in no call.
        auto scrolled = [guard] {
            if (QV_CutPreviewScrollClient* client = ScrollClientOf(guard))
                client->OnScrollChangedNotification();
        };
        // Tied to the area: the notifications end when the window's views go.
        QObject::connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, area, scrolled);
        QObject::connect(area->verticalScrollBar(), &QScrollBar::valueChanged, area, scrolled);
        // The watch belongs to the window, not to the area, and can outlive the area; the guard
        // then reads null and a resize is ignored.
        m_pWindow->installEventFilter(new CutSettingsResizeWatch(m_pWindow, [guard] {
            if (QV_CutPreviewScrollClient* client = ScrollClientOf(guard))
                client->OnSizeChanged();
        }));
    }
    // Answers three tags from the stored outlets. An outlet that is null, because it was not found
    // or its widget has been deleted, falls through to the base class's own lookup, as do all
    // other tags.
    QWidget* GetNativeControl(uint64_t tag) const override
    {
        if (tag == QV_FourCC("uPrv") && m_controlCutPreviewView)
            return m_controlCutPreviewView;
        if (tag == QV_FourCC("uPrs") && m_controlCutPreviewScrollView)
            return m_controlCutPreviewScrollView;
        if (tag == QV_FourCC("tbCt") && m_controlTab)
            return m_controlTab;
        return CQVNS_WindowController::GetNativeControl(tag);
    }

    // The window's outlets, by the tags of its layout.
    QPointer<QWidget> m_controlCutPreviewScrollView, m_controlCutPreviewView, m_controlTab;
    QPointer<QWidget> m_buttonCalibrate, m_buttonSetOrigin, m_buttonSave, m_buttonCancel, m_buttonCut, m_buttonPrintCut;
    QPointer<QWidget> m_buttonPreviewZoomFit, m_buttonPreviewZoomSelect, m_buttonPreviewZoomOut, m_buttonPreviewZoomIn;

private:
    void TakeOutlets()
    {
        QWidget* root = GetRootView();
        // The parameter type takes only literals of four characters plus the terminator, so a tag
        // of the wrong length does not compile. Without a root view every lookup gives null.
        auto find = [root](const char (&tag)[5]) { return root ? QV_FindTaggedWidget(root, QV_FourCC(tag)) : nullptr; };
        m_controlCutPreviewScrollView = find("uPrs");
        m_controlCutPreviewView = find("uPrv");
        m_controlTab = find("tbCt");
        // This layout has no calibrate button: calibration is a Cutter menu command.
        m_buttonCalibrate = nullptr;
        m_buttonSetOrigin = find("bOrg");
        m_buttonSave = find("bSav");
        m_buttonCancel = find("not!");
        m_buttonCut = find("bCut");
        m_buttonPrintCut = find("bPct");
        m_buttonPreviewZoomFit = find("bZmf");
        m_buttonPreviewZoomSelect = find("bZms");
        m_buttonPreviewZoomOut = find("bZmo");
        m_buttonPreviewZoomIn = find("bZmi");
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
    // The registration above still takes place when the control or the view is null; only the
    // attaching is refused.
    return QV_AttachBridge<CQVNS_PaintedView_Impl>(pControl, view);
}

// The handle a caller keeps between linking and unlinking. It watches the area without owning it.
class QV_CutPreviewScrollLink {
public:
    QPointer<QScrollArea> m_pArea;
};

// Returns a new link that the caller must hand to QV_UnlinkCutPreviewScroll, or null if the view
// is no QScrollArea or there is no client. The client is not owned and has to stay alive until the
// unlinking, since events reach it through the bare pointer.
QV_CutPreviewScrollLink* QV_LinkCutPreviewScroll(QV_NATIVE_VIEW scrollArea, QV_CutPreviewScrollClient* pClient)
{
    auto* area = qobject_cast<QScrollArea*>(static_cast<QWidget*>(scrollArea));
    if (!area || !pClient)
        return nullptr;
    // An area has room for one client: linking another one replaces the pointer stored before.
    area->setProperty(kScrollClientProperty, QVariant::fromValue(static_cast<void*>(pClient)));
    auto* link = new QV_CutPreviewScrollLink;
    link->m_pArea = area;
    return link;
}

void QV_UnlinkCutPreviewScroll(QV_CutPreviewScrollLink* pLink)
{
    if (!pLink)
        return;
    // The area may have been destroyed first; then only the link is left to free. Setting an
    // invalid variant removes the dynamic property, after which the scroll and resize handlers
    // find no client.
    if (pLink->m_pArea)
        pLink->m_pArea->setProperty(kScrollClientProperty, QVariant());
    delete pLink;
}

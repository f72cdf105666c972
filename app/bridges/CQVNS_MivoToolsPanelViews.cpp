// The tools panel's native views: the tool buttons with their decoration
// pictures, and the content view of the tool-group pop-up.

#include <QEnterEvent>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cairo.h>

#include <string>

#include "app/bridges/CQV_MivoToolsPanelViews.h"
#include "app/bridges/CQVNS_MivoHoverNSButton_p.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Cairo.h"
#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

// Hold time in milliseconds, shared by the tool buttons. It is read at each press, so a change
// does not affect a timer already running.
int g_LongPressMs = 1000;

QImage ToolPicture(const char* pName)
{
    return QV_LoadAppPicture(pName);
}

} // namespace

// A tool button: the selected plate, the hover plate, the tool's picture and the
// group badge, each centred. The selection happens on the press, not the click.
class CQVNS_MivoToolNSButton : public CQVNS_MivoHoverNSButton {
public:
    explicit CQVNS_MivoToolNSButton(QWidget* pParent)
        : CQVNS_MivoHoverNSButton(pParent), m_ImageHover(ToolPicture("tool_hover.icns")),
          m_ImageSelected(ToolPicture("tool_selected.icns")), m_ImageExtras(ToolPicture("tool_extras.icns"))
    {
    }

    // The button keeps a plain pointer and does not own the client, which must stay valid while it
    // is set. With null the button ignores presses and shows neither selection nor badge.
    void SetClient(CQV_MivoToolButtonClient* pClient) { m_pClient = pClient; }
    // The old picture is replaced even when loading fails, so false means the button now has no
    // picture.
    bool SetImage(const char* pName)
    {
        m_ImageNormal = ToolPicture(pName);
        update();
        return !m_ImageNormal.isNull();
    }
    bool HasImage() const { return !m_ImageNormal.isNull(); }
    // Selection is kept by the client and asked for at each paint. A change made elsewhere shows
    // only after the button is repainted.
    bool IsSelected() const { return m_pClient && m_pClient->IsButtonSelected(); }
    bool ShowsBadge() const { return m_pClient && m_pClient->ShowsGroupBadge(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Pictures keep their own size. In a button 40 wide, a picture 32 wide starts at x = 4,
        // while one 48 wide starts at -4 and loses 4 pixels on each side.
        auto centred = [&](const QImage& image) {
            if (!image.isNull())
                painter.drawImage((width() - image.width()) / 2, (height() - image.height()) / 2, image);
        };
        if (IsSelected())
            centred(m_ImageSelected);
        if (m_bMouseOver)
            centred(m_ImageHover);
        // Only the tool's picture is faded. The plates are drawn before the opacity changes, and
        // it is restored afterwards so that the badge keeps full strength.
        if (!isEnabled())
            painter.setOpacity(0.3);
        centred(m_ImageNormal);
        painter.setOpacity(1.0);
        if (ShowsBadge())
            centred(m_ImageExtras);
    }
    void mousePressEvent(QMouseEvent* pEvent) override
    {
        // The base press and release handlers are not called, so the mouse does not produce
        // QPushButton's clicked signal here; the client calls take its place.
        if (!isEnabled() || pEvent->button() != Qt::LeftButton || !m_pClient)
            return;
        // Numbers the press so that its timer can recognise it. If press 1 is released at 300 ms
        // and press 2 starts at 600 ms, the timer of press 1 fires at 1000 ms, finds the count at
        // 2 and does nothing.
        const int press = ++m_nPress;
        m_pClient->OnPress();
        update();
        // Only the press still held when the second is up opens the pop-up.
        QPointer<CQVNS_MivoToolNSButton> self(this);
        // The client is read again when the timer fires, so one that was cleared or replaced in
        // the meantime is not called.
        QTimer::singleShot(g_LongPressMs, this, [self, press] {
            if (self && self->m_pClient && self->m_nPress == press && self->m_bDown)
                self->m_pClient->OnLongPress();
        });
        // Marks a press that was accepted. Moves and releases are ignored without it, so the
        // client sees them only after its OnPress.
        m_bDown = true;
    }
    void mouseMoveEvent(QMouseEvent* pEvent) override
    {
        if (!isEnabled() || !m_pClient || !m_bDown)
            return;
        // Qt keeps sending moves to the pressed widget, so these coordinates can be negative or
        // beyond the button's size once the pointer has left it.
        const QPoint p = pEvent->position().toPoint();
        m_pClient->OnDragPointer(p.x(), p.y());
    }
    void mouseReleaseEvent(QMouseEvent* pEvent) override
    {
        if (!isEnabled() || pEvent->button() != Qt::LeftButton || !m_pClient || !m_bDown)
            return;
        // Cleared before the client is called, so a long-press timer that fires during OnRelease
        // finds the button up.
        m_bDown = false;
        const QPoint p = pEvent->position().toPoint();
        m_pClient->OnRelease(p.x(), p.y());
        update();
    }

private:
    QImage m_ImageHover;
    QImage m_ImageSelected;
    QImage m_ImageExtras;
    QImage m_ImageNormal;
    CQV_MivoToolButtonClient* m_pClient = nullptr;
    bool m_bDown = false;
    int m_nPress = 0;
};

// The bridge of a tool button.
class CQVNS_MivoToolButton_Impl : public CQVNS_Control_Impl {
public:
    using CQVNS_Control_Impl::CQVNS_Control_Impl;
    bool Attach(QWidget* pView) override
    {
        // Stored before the check because Button() casts the stored view; a view of another class
        // makes the attach fail.
        m_pView = pView;
        return Button() != nullptr;
    }
    CQVNS_MivoToolNSButton* Button() const { return dynamic_cast<CQVNS_MivoToolNSButton*>(m_pView.data()); }
};

// The pop-up's rows: the dialog draws them, the view copies them to the screen and
// passes the pointer on in its own top-down coordinates.
class CQVNS_MivoToolExtrasNSView : public QWidget {
public:
    explicit CQVNS_MivoToolExtrasNSView(QWidget* pParent) : QWidget(pParent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Without tracking, Qt sends moves only while a button is held, and the rows could not
        // follow a free pointer.
        setMouseTracking(true);
    }
    CQV_MivoToolExtrasClient* m_pClient = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        CQV_GfxContext* rows = m_pClient ? m_pClient->DrawForView() : nullptr;
        QPainter painter(this);
        if (!rows || !rows->GetPixels()) {
            painter.fillRect(rect(), palette().button());
            return;
        }
        cairo_surface_t* surface = cairo_get_target(rows->GetCGContext());
        // Finishes cairo's pending drawing before the pixels are read directly from memory.
        cairo_surface_flush(surface);
        // This QImage wraps the surface's memory without copying it, so the surface must stay
        // alive until the picture is drawn. The stride is passed because rows may be padded, and
        // Format_RGB32 ignores the fourth byte.
        const QImage picture(cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                             cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface),
                             QImage::Format_RGB32);
        painter.drawImage(0, 0, picture);
    }
    void mouseMoveEvent(QMouseEvent* pEvent) override
    {
        if (m_pClient)
            m_pClient->OnViewTrackPointer(pEvent->position().toPoint().x(), pEvent->position().toPoint().y());
    }
    // The button is not checked, so releasing any mouse button picks a row.
    void mouseReleaseEvent(QMouseEvent* pEvent) override
    {
        if (m_pClient)
            m_pClient->OnViewPickPointer(pEvent->position().toPoint().x(), pEvent->position().toPoint().y());
    }
};

namespace {

CQVNS_MivoToolButton_Impl* ToolBridge(CQV_Control* pControl)
{
    return pControl ? dynamic_cast<CQVNS_MivoToolButton_Impl*>(pControl->GetImpl()) : nullptr;
}

// Accepts either the view itself or a widget that contains it at any depth, and gives null when
// there is none.
CQVNS_MivoToolExtrasNSView* ExtrasView(QV_NATIVE_VIEW window)
{
    auto* w = static_cast<QWidget*>(window);
    if (!w)
        return nullptr;
    if (auto* view = dynamic_cast<CQVNS_MivoToolExtrasNSView*>(w))
        return view;
    return w->findChild<CQVNS_MivoToolExtrasNSView*>();
}

// Darkens what lies under it to show a panel as unavailable; it never takes the
// mouse, so clicks reach the views beneath (disabling them is their controller's
// work). Its picture is made once, at its size then, and stretched afterwards.
class CQVNS_DisabledOverlayNSView : public QWidget {
public:
    explicit CQVNS_DisabledOverlayNSView(QWidget* pParent) : QWidget(pParent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Qt paints no background of its own, so the views beneath show through the
        // half-transparent layer.
        setAttribute(Qt::WA_NoSystemBackground);
        DrawBgLayer();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Stretching loses nothing, because the layer has one uniform colour.
        painter.drawImage(rect(), m_Layer);
    }

private:
    void DrawBgLayer()
    {
        // The size is raised to at least 1 by 1, so that there is a pixel to stretch even if the
        // widget is still empty.
        m_Layer = QV_PaintWithCairo(size().expandedTo(QSize(1, 1)), Qt::transparent, [](cairo_t* cr) {
            // SOURCE replaces the pixels instead of blending with them, leaving exactly
            // half-opaque black. Painted over a grey of 200, it gives about 100.
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 0.5);
            cairo_paint(cr);
            return true;
        });
    }

    QImage m_Layer;
};

} // namespace

void QV_RegisterToolsPanelViews()
{
    QV_RegisterWidgetClass("CQVNS_DisabledOverlayNSView",
                           [](QWidget* pParent) -> QWidget* { return new CQVNS_DisabledOverlayNSView(pParent); });
    QV_RegisterWidgetClass("CQVNS_MivoToolNSButton",
                           [](QWidget* pParent) -> QWidget* { return new CQVNS_MivoToolNSButton(pParent); });
    QV_RegisterWidgetClass("CQVNS_MivoToolExtrasNSView",
                           [](QWidget* pParent) -> QWidget* { return new CQVNS_MivoToolExtrasNSView(pParent); });
}

bool QV_AttachToolButton(CQV_Control* pControl, QV_NATIVE_VIEW view, CQV_MivoToolButtonClient* pClient)
{
    auto* button = dynamic_cast<CQVNS_MivoToolNSButton*>(static_cast<QWidget*>(view));
    if (!pControl || !pControl->IsNotAttached() || !button)
        return false;
    if (!QV_AttachBridge<CQVNS_MivoToolButton_Impl>(pControl, view))
        return false;
    // Set only once the bridge is attached, so a failed call leaves the button's previous client
    // in place.
    button->SetClient(pClient);
    return true;
}

bool QV_SetToolButtonImage(CQV_Control* pControl, const char* pName)
{
    CQVNS_MivoToolButton_Impl* bridge = ToolBridge(pControl);
    return bridge && bridge->Button() && bridge->Button()->SetImage(pName);
}

// Each output pointer may be null if that value is not wanted. When the view is not a tool button,
// the outputs are left untouched.
bool QV_GetToolButtonLook(QV_NATIVE_VIEW view, bool* pSelected, bool* pHover, bool* pHasImage, bool* pBadge)
{
    auto* button = dynamic_cast<CQVNS_MivoToolNSButton*>(static_cast<QWidget*>(view));
    if (!button)
        return false;
    if (pSelected)
        *pSelected = button->IsSelected();
    if (pHover)
        *pHover = button->IsMouseOver();
    if (pHasImage)
        *pHasImage = button->HasImage();
    if (pBadge)
        *pBadge = button->ShowsBadge();
    return true;
}

void QV_SetToolButtonLongPressMs(int ms)
{
    // Zero or a negative value restores the default of 1000 ms.
    g_LongPressMs = ms > 0 ? ms : 1000;
}

bool QV_AttachToolExtrasView(QV_NATIVE_VIEW window, CQV_MivoToolExtrasClient* pClient)
{
    auto* w = static_cast<QWidget*>(window);
    CQVNS_MivoToolExtrasNSView* view = ExtrasView(window);
    if (!w || !view)
        return false;
    view->m_pClient = pClient;
    // A borderless window that takes neither the focus nor the pointer from the
    // button still held down.
    QWidget* top = w->window();
    // Changing the flags of a window hides it in Qt, so the pop-up has to be shown after this
    // call.
    top->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    return true;
}

void QV_RedrawToolExtrasView(QV_NATIVE_VIEW window)
{
    // Only schedules a paint; the client is asked for fresh rows when that paint runs.
    if (CQVNS_MivoToolExtrasNSView* view = ExtrasView(window))
        view->update();
}

uint32_t QV_GetToolExtrasThemeColour()
{
    const QColor c = QPalette().color(QPalette::Button);
    // Packs red into the lowest byte, then green, then blue, with the top byte zero: red 240,
    // green 241 and blue 242 give 0x00F2F1F0.
    return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

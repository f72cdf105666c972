/*
 * Gives the colour picker's window, its two pages and its painted controls their Qt side.
 * Registration ties the class names used in layouts to factory functions; loading a layout then
 * fills a controller's outlets by tag, and GetNativeControl answers some tags from those outlets
 * before it asks the base class. Painted views keep no picture: painting renders through the
 * attached control, and mouse events go to that control in view coordinates. The colour button
 * holds a colour of its own and runs its control's OnClick before Qt's click handling.
 */
#include "toolkit/ui/CQVNS_ColorPickerViews.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QAbstractButton>
#include <QTabWidget>

#include "toolkit/ui/CQVNS_Cairo.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQVNS_NSView_Impl.h"
#include "toolkit/ui/CQV_ColorPickerDialog.h"
#include "toolkit/ui/CQV_ControlColorButton.h"
#include "toolkit/ui/QV_PaintedControl.h"

namespace {

// One factory for widget classes whose constructor needs just the parent; the address of an
// instance is what registration takes.
template <class W>
QWidget* MakeColorPickerWidget(QWidget* pParent)
{
    return new W(pParent);
}

// Tracking makes Qt send moves while no button is held. Without it the view would get no hover
// moves, and leaveEvent would not report the mouse as gone.
QWidget* MakeTrackingView(QWidget* pParent)
{
    auto* view = new CQVNS_PaintedView(pParent);
    view->setMouseTracking(true);
    return view;
}

CQVNS_DialogViewController* MakeSwatchPaneController()
{
    return new CQVNS_ColorPickerPane_SwatchViewController;
}

CQVNS_DialogViewController* MakeModelsPaneController()
{
    return new CQVNS_ColorPickerPane_ModelViewController;
}

// The outlet's widget as its class, found by its tag in the loaded layout.
template <class W>
void FindOutlet(const CQVNS_Controller& controller, QPointer<W>& outlet, const char* tag)
{
    // The qualified call skips the controllers' overrides of GetNativeControl, which answer from
    // the very outlets being filled here. A widget of another class leaves the outlet null.
    outlet = dynamic_cast<W*>(controller.CQVNS_Controller::GetNativeControl(QV_NameToTag(QString::fromLatin1(tag))));
}

// The tag of the n-th of a numbered set: prefix and two digits ('uC01'), or
// the short prefix and one digit below ten ('uBc1').
std::string NumberedTag(const char* shortPrefix, const char* prefix, int n)
{
    // Tags keep four characters this way: with "uC0" and "uC", 7 gives "uC07" and 12 gives "uC12";
    // with "uBc" and "uB" they give "uBc7" and "uB12".
    return n < 10 ? shortPrefix + std::to_string(n) : prefix + std::to_string(n);
}

// The outlet held for a tag, or null when the controller has none for it.
template <class W>
QWidget* OutletFor(uint64_t tag, const QPointer<W>& outlet, const char* outletTag)
{
    // A matching tag still gives null once the widget is destroyed, because QPointer clears
    // itself; the callers then fall back to the base class.
    return tag == QV_NameToTag(QString::fromLatin1(outletTag)) ? outlet.data() : nullptr;
}

CQVNS_WindowController* MakeColorPickerController()
{
    return new CQVNS_ColorPickerWindowController;
}

} // namespace

// ---- controllers ----

bool CQVNS_ColorPickerWindowController::LoadNib(const std::string& path, QWidget* pParent)
{
    // The base has to load the layout first, since the outlets are looked up among its widgets.
    if (!CQVNS_WindowController::LoadNib(path, pParent))
        return false;
    FindOutlet(*this, m_controlTab, "tbPf");
    FindOutlet(*this, m_buttonCancel, "not!");
    FindOutlet(*this, m_buttonOk, "ok  ");
    FindOutlet(*this, m_buttonAddCustomColor, "bCus");
    FindOutlet(*this, m_comboMode, "mMod");
    FindOutlet(*this, m_editC, "eCoC");
    FindOutlet(*this, m_editM, "eCoM");
    FindOutlet(*this, m_editY, "eCoY");
    FindOutlet(*this, m_editK, "eCoK");
    FindOutlet(*this, m_editHex, "eHex");
    FindOutlet(*this, m_staticC, "sCoC");
    FindOutlet(*this, m_staticM, "sCoM");
    FindOutlet(*this, m_staticY, "sCoY");
    FindOutlet(*this, m_staticK, "sCoK");
    FindOutlet(*this, m_staticHex, "sHex");
    FindOutlet(*this, m_sliderC, "lCoC");
    FindOutlet(*this, m_sliderM, "lCoM");
    FindOutlet(*this, m_sliderY, "lCoY");
    FindOutlet(*this, m_sliderK, "lCoK");
    FindOutlet(*this, m_colorBoxNew, "uCnw");
    FindOutlet(*this, m_colorBoxOld, "uCol");
    // Tags count from 1 and the array from 0: "uC01" lands in m_CustomColor[0] and "uC16" in
    // m_CustomColor[15].
    for (int n = 1; n <= 16; ++n)
        FindOutlet(*this, m_CustomColor[size_t(n - 1)], NumberedTag("uC0", "uC", n).c_str());
    return true;
}

void CQVNS_ColorPickerWindowController::WindowDidLoad()
{
    CQVNS_WindowController::WindowDidLoad();
    // m_pCPPDlg has to be set before this runs: without a picker there, or without the tab view,
    // page changes are not connected.
    auto* picker = dynamic_cast<CQV_ColorPickerDialog*>(m_pCPPDlg);
    QTabWidget* tabs = m_controlTab;
    if (!picker || !tabs)
        return;
    // The tab view is the context object, so the connection ends with it. The picker is captured
    // as a bare pointer and may be gone earlier, hence the test before it is used.
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [picker](int) {
        if (QV_IsLiveDialog(picker))
            picker->m_Tab.m_OnChange.Fire(picker->m_Tab);
    });
}

QWidget* CQVNS_ColorPickerWindowController::GetNativeControl(uint64_t tag) const
{
    if (QWidget* tab = OutletFor(tag, m_controlTab, "tbPf"))
        return tab;
    return CQVNS_WindowController::GetNativeControl(tag);
}

bool CQVNS_ColorPickerPane_ModelViewController::LoadNib(const std::string& path, QWidget* pParent)
{
    if (!CQVNS_DialogViewController::LoadNib(path, pParent))
        return false;
    FindOutlet(*this, m_controlModelMap, "uCmp");
    FindOutlet(*this, m_controlModelBar, "uCbr");
    for (int n = 1; n <= 26; ++n)
        FindOutlet(*this, m_BasicColor[size_t(n - 1)], NumberedTag("uBc", "uB", n).c_str());
    return true;
}

QWidget* CQVNS_ColorPickerPane_ModelViewController::GetNativeControl(uint64_t tag) const
{
    if (QWidget* map = OutletFor(tag, m_controlModelMap, "uCmp"))
        return map;
    if (QWidget* bar = OutletFor(tag, m_controlModelBar, "uCbr"))
        return bar;
    return CQVNS_DialogViewController::GetNativeControl(tag);
}

bool CQVNS_ColorPickerPane_SwatchViewController::LoadNib(const std::string& path, QWidget* pParent)
{
    if (!CQVNS_DialogViewController::LoadNib(path, pParent))
        return false;
    FindOutlet(*this, m_comboPalettes, "mPal");
    FindOutlet(*this, m_controlSegView, "svPl");
    FindOutlet(*this, m_staticColorName, "sCol");
    FindOutlet(*this, m_controlColorListView, "uCll");
    FindOutlet(*this, m_controlColorListScrollView, "vCll");
    FindOutlet(*this, m_controlColorScrollView, "vCpl");
    FindOutlet(*this, m_controlColorView, "uCpl");
    return true;
}

void CQVNS_ColorPickerPane_SwatchViewController::LoadView()
{
    CQVNS_DialogViewController::LoadView();
    QWidget* segments = m_controlSegView;
    if (!segments)
        return;
    // The segments are the direct child buttons of the switch; buttons nested deeper are not
    // connected.
    const auto buttons = segments->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    for (QAbstractButton* button : buttons)
        QObject::connect(button, &QAbstractButton::toggled, segments, [this, segments](bool on) {
            // The signal also comes when a button goes off. Answering only the one that goes on
            // keeps the button that lost the pick from sending a second command.
            if (on)
                OnCommand(segments);
        });
}

QWidget* CQVNS_ColorPickerPane_SwatchViewController::GetNativeControl(uint64_t tag) const
{
    // The tags differ, so at most one entry of this list is not null, and the order of the four
    // does not matter.
    for (QWidget* outlet : {OutletFor(tag, m_controlColorListView, "uCll"), OutletFor(tag, m_controlColorView, "uCpl"),
                            OutletFor(tag, m_controlColorListScrollView, "vCll"),
                            OutletFor(tag, m_controlColorScrollView, "vCpl")})
        if (outlet)
            return outlet;
    return CQVNS_DialogViewController::GetNativeControl(tag);
}

// ---- painted views ----

CQVNS_PaintedView::CQVNS_PaintedView(QWidget* pParent) : QWidget(pParent)
{
    // Qt no longer erases the background before painting, so paintEvent has to cover the whole
    // view. Render does so by starting from a fill in the window colour.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QV_PaintedControl* CQVNS_PaintedView::Painted() const
{
    // The cast is made anew on each call and gives null for a control that is not a painted one,
    // so callers test the result.
    return dynamic_cast<QV_PaintedControl*>(m_pCPPControl);
}

QImage CQVNS_PaintedView::Render() const
{
    // Without a painted control the result is a plain fill, not a null image, as the callback
    // answers true either way. An empty view size does give null.
    QV_PaintedControl* painted = Painted();
    return QV_PaintWithCairo(size(), palette().window().color(), [painted](cairo_t* cr) {
        if (painted)
            painted->Draw(cr);
        return true;
    });
}

void CQVNS_PaintedView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage image = Render();
    if (!image.isNull())
        painter.drawImage(0, 0, image);
}

void CQVNS_PaintedView::mousePressEvent(QMouseEvent* pEvent)
{
    QV_PaintedControl* painted = Painted();
    // The base class ignores the event, so a press that is not handled here goes on to the parent
    // widget.
    if (!painted || pEvent->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(pEvent);
    // Focus moves before the control sees the press, so the widget that had it loses it first.
    setFocus(Qt::MouseFocusReason);
    const QPoint p = pEvent->position().toPoint();
    painted->OnMouseDown(p.x(), p.y(), QV_NSModifierFlags(pEvent->modifiers()));
}

void CQVNS_PaintedView::mouseReleaseEvent(QMouseEvent* pEvent)
{
    QV_PaintedControl* painted = Painted();
    if (!painted || pEvent->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(pEvent);
    // Qt keeps sending mouse events here from press to release, so the point may lie outside the
    // view, with negative coordinates or ones beyond its size.
    const QPoint p = pEvent->position().toPoint();
    painted->OnMouseUp(p.x(), p.y(), QV_NSModifierFlags(pEvent->modifiers()));
}

void CQVNS_PaintedView::mouseMoveEvent(QMouseEvent* pEvent)
{
    QV_PaintedControl* painted = Painted();
    if (!painted)
        return QWidget::mouseMoveEvent(pEvent);
    const QPoint p = pEvent->position().toPoint();
    // buttons() is the set held during the move; button() would be empty for a move event. With
    // the left button down this is a drag and carries the modifier keys, otherwise a hover, which
    // needs tracking or another held button to arrive at all.
    if (pEvent->buttons() & Qt::LeftButton)
        painted->OnMouseDragged(p.x(), p.y(), QV_NSModifierFlags(pEvent->modifiers()));
    else
        painted->OnMouseMoved(p.x(), p.y());
}

void CQVNS_PaintedView::leaveEvent(QEvent* pEvent)
{
    QWidget::leaveEvent(pEvent);
    // Leaving a tracking view is a move onto nothing.
    if (QV_PaintedControl* painted = hasMouseTracking() ? Painted() : nullptr)
        painted->OnMouseMoved(-1, -1);
}

bool CQVNS_PaintedView_Impl::Attach(QWidget* pView)
{
    m_pView = pView;
    auto* view = dynamic_cast<CQVNS_PaintedView*>(pView);
    // The owner is handed over as a CQV_Control; Painted() gets from there to the painted control
    // with a dynamic_cast.
    if (view)
        view->SetCPPControl(static_cast<CQV_Control*>(m_pOwner));
    return view != nullptr;
}

// ---- colour button ----

CQVNS_NSColorButton::CQVNS_NSColorButton(QWidget* pParent) : QPushButton(pParent)
{
    // Push buttons in a dialog are auto-default in Qt, so Return pressed in another field could
    // otherwise click the swatch.
    setAutoDefault(false);
}

void CQVNS_NSColorButton::paintEvent(QPaintEvent*)
{
    const int W = width(), H = height();
    const CQV_Color color = m_Color;
    const bool enabled = isEnabled();
    // The callback runs before QV_PaintWithCairo returns, so it can capture these locals by
    // reference.
    const QImage image = QV_PaintWithCairo(size(), palette().window().color(), [&](cairo_t* cr) {
        double r = 0, g = 0, b = 0;
        // A CMYK colour is converted from its four components here; a colour in another mode
        // answers through GetRGB.
        if (color.nColorMode == QV_COLOR_MODE_CMYK)
            QV_CmykToRgb(color.fCyan, color.fMagenta, color.fYellow, color.fBlack, &r, &g, &b);
        else
            color.GetRGB(&r, &g, &b);
        cairo_set_source_rgb(cr, r, g, b);
        cairo_rectangle(cr, 0, 0, W, H);
        cairo_fill(cr);
        // The line is centred on the edge of the image, so of its width of 2 only the inner pixel
        // shows.
        cairo_set_line_width(cr, 2);
        const double dark = enabled ? 0.5 : 0.8;
        cairo_set_source_rgb(cr, dark, dark, dark);
        cairo_move_to(cr, W, 0);
        cairo_line_to(cr, 0, 0);
        cairo_line_to(cr, 0, H);
        cairo_stroke(cr);
        // The light right and bottom edges are drawn second and so cover the dark ones at the two
        // corners where they meet.
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        cairo_move_to(cr, W, 0);
        cairo_line_to(cr, W, H);
        cairo_line_to(cr, 0, H);
        cairo_stroke(cr);
        return true;
    });
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

void CQVNS_NSColorButton::mousePressEvent(QMouseEvent* pEvent)
{
    // The picker runs first, so the dialog's action sees the new colour.
    QPointer<CQVNS_NSColorButton> alive(this);
    if (isEnabled() && pEvent->button() == Qt::LeftButton)
        if (auto* button = dynamic_cast<CQV_ControlColorButton*>(m_pCPPControl))
            button->OnClick();
    // The picker may have been closed together with the dialog that owns this button. The guard is
    // null then, and nothing of the object may be touched.
    if (alive)
        QPushButton::mousePressEvent(pEvent);
}

void CQVNS_NSColorButton::keyPressEvent(QKeyEvent* pEvent)
{
    const int key = pEvent->key();
    const bool activates = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    auto* button = dynamic_cast<CQV_ControlColorButton*>(m_pCPPControl);
    // Held-key repeats and keys with a modifier go to the base class, so one press opens the
    // picker once. The keypad flag is masked out because the keypad's Enter carries it.
    if (!activates || pEvent->isAutoRepeat() || !isEnabled() || !button ||
        (pEvent->modifiers() & ~Qt::KeypadModifier)) {
        QPushButton::keyPressEvent(pEvent);
        return;
    }
    // Clicked here, not on the key's release: that may reach the picker while it is open,
    // which would leave the button held down.
    pEvent->accept();
    QPointer<CQVNS_NSColorButton> alive(this);
    button->OnClick();
    // click() presses and releases in one call, so the dialog's action runs after the picker and
    // no key release is awaited.
    if (alive)
        click();
}

bool CQVNS_ControlColorButton_Impl::Attach(QWidget* pView)
{
    m_pView = pView;
    return pView != nullptr;
}

void CQVNS_ControlColorButton_Impl::SetColor(const CQV_Color& color)
{
    // The button copies the colour, so the address is needed only during the call.
    if (CQVNS_NSColorButton* b = Button())
        b->SetColor(&color);
}

CQV_Dialog* CQVNS_ControlColorButton_Impl::GetOwnerDialog() const
{
    // Goes from the view to its window, to the window's controller and to its dialog; a missing
    // link on the way gives null.
    auto* window = m_pView ? dynamic_cast<CQVNS_DialogWindow*>(m_pView->window()) : nullptr;
    CQVNS_WindowController* controller = window ? window->m_pController : nullptr;
    return controller ? controller->m_pCPPDlg : nullptr;
}

void CQVNS_ControlColorButton_Impl::SetTitle(const char* pText)
{
    // The cast is to QAbstractButton, not the swatch class, so a title or picture also reaches
    // other kinds of button.
    if (auto* b = qobject_cast<QAbstractButton*>(m_pView.data()))
        b->setText(QString::fromUtf8(pText ? pText : ""));
}

void CQVNS_ControlColorButton_Impl::SetImage(const char* pImageName)
{
    auto* b = qobject_cast<QAbstractButton*>(m_pView.data());
    // A null icon is not set, so the button keeps the picture it has.
    const QIcon icon = b ? QV_BundleIcon(pImageName) : QIcon();
    if (!icon.isNull())
        b->setIcon(icon);
}

void QV_RegisterColorPickerViews()
{
    static bool s_Done = false;
    if (s_Done)
        return;
    s_Done = true;
    // Five class names share one painted view class, as the views differ in the control that draws
    // them. The palette colours view is the one that tracks the mouse.
    QV_RegisterWidgetClass("CQVNS_ColorPickerColorBoxNSView", &MakeColorPickerWidget<CQVNS_PaintedView>);
    QV_RegisterWidgetClass("CQVNS_ControlColorPickerModelMapNSView", &MakeColorPickerWidget<CQVNS_PaintedView>);
    QV_RegisterWidgetClass("CQVNS_ControlColorPickerModelBarNSView", &MakeColorPickerWidget<CQVNS_PaintedView>);
    QV_RegisterWidgetClass("CQVNS_ControlColorPickerPaletteColorListNSView", &MakeColorPickerWidget<CQVNS_PaintedView>);
    QV_RegisterWidgetClass("CQVNS_ControlColorPickerPaletteColorsNSView", &MakeTrackingView);
    QV_RegisterWidgetClass("CQVNS_NSColorButton", &MakeColorPickerWidget<CQVNS_NSColorButton>);
    QV_RegisterWindowController(kQV_ColorPickerController, &MakeColorPickerController);
    QV_RegisterViewController("CQVNS_ColorPickerPane_SwatchViewController", &MakeSwatchPaneController);
    QV_RegisterViewController("CQVNS_ColorPickerPane_ModelViewController", &MakeModelsPaneController);
}

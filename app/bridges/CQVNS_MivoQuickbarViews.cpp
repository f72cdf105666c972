// The quick bar's icon buttons, their bridge, and the bevelled panel view that
// the bars around the mat share.

#include <QEnterEvent>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVariant>
#include <QWidget>

#include <string>

#include "app/bridges/CQV_MivoQuickbarViews.h"
#include "app/bridges/CQVNS_MivoHoverNSButton_p.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Cairo.h"
#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

QImage QuickbarPicture(const char* pName)
{
    return QV_LoadAppPicture(pName);
}

} // namespace

// Fills the panel with one grey, then leaves the context flipped to the picture's
// own coordinates (origin at the lower left) for its edges, with no antialiasing.
static void PanelFillThenFlip(cairo_t* cr, double w, double h, double fill, double lineWidth)
{
    cairo_set_source_rgb(cr, fill, fill, fill);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_translate(cr, 0, h);
    cairo_scale(cr, 1, -1);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
}

// One edge of a panel: a grey line through three points.
static void PanelEdge(cairo_t* cr, double grey, double x0, double y0, double x1, double y1, double x2, double y2)
{
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

void QV_DrawBevelledPanel(cairo_t* cr, int64_t width, int64_t height, double fill)
{
    if (!cr || width <= 0 || height <= 0)
        return;
    const double w = double(width);
    const double h = double(height);
    cairo_save(cr);
    // Strokes on pixel centres, so that each line covers exactly one pixel row or column.
    PanelFillThenFlip(cr, w, h, fill, 1);
    PanelEdge(cr, 0.5, w - 2 + 0.5, 1 + 0.5, 1 + 0.5, 1 + 0.5, 1 + 0.5, h - 1 - 0.5);
    PanelEdge(cr, 0.2, 1 + 0.5, h - 1 - 0.5, w - 1 - 0.5, h - 1 - 0.5, w - 1 - 0.5, 1 + 0.5);
    cairo_restore(cr);
}

void QV_DrawWelcomeBackground(cairo_t* cr, int64_t width, int64_t height)
{
    if (!cr || width <= 0 || height <= 0)
        return;
    const double w = double(width);
    const double h = double(height);
    cairo_save(cr);
    // 0.95, 0.7 and 0.1 as whole 8-bit levels, so the logo's 242 matches the fill; a
    // 2-pixel line on whole coordinates covers the two pixel rows or columns beside them.
    PanelFillThenFlip(cr, w, h, 242 / 255.0, 2);
    PanelEdge(cr, 179 / 255.0, 1, 1, 1, h - 2, w - 1, h - 2);
    PanelEdge(cr, 26 / 255.0, w - 1, h - 2, w - 1, 1, 1, 1);
    cairo_restore(cr);
}

// Paints one of the background routines over the whole view.
class CQVNS_MivoPaintedNSView : public QWidget {
public:
    CQVNS_MivoPaintedNSView(QWidget* pParent, void (*pDraw)(cairo_t*, int64_t, int64_t, double))
        : QWidget(pParent), m_pDraw(pDraw)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        bool ok = false;
        double fill = property("bevelFill").toDouble(&ok);
        if (!ok || fill < 0.0 || fill > 1.0)
            fill = kQV_BevelFillBars;
        const QImage picture = QV_PaintWithCairo(size().expandedTo(QSize(1, 1)), Qt::black, [&](cairo_t* cr) {
            m_pDraw(cr, width(), height(), fill);
            return true;
        });
        QPainter painter(this);
        painter.drawImage(0, 0, picture);
    }

private:
    void (*m_pDraw)(cairo_t*, int64_t, int64_t, double);
};

// A panel of the bars around the mat: the bevelled background behind its views.
static void DrawBevelPanelView(cairo_t* cr, int64_t width, int64_t height, double fill)
{
    QV_DrawBevelledPanel(cr, width, height, fill);
}

// The welcome window's own background view.
static void DrawWelcomeView(cairo_t* cr, int64_t width, int64_t height, double)
{
    QV_DrawWelcomeBackground(cr, width, height);
}

// A quick-bar button: its icon over a hover plate while the pointer is on the
// enabled button; a disabled button shows its icon faded and never the plate.
class CQVNS_MivoQuickbarNSButton : public CQVNS_MivoHoverNSButton {
public:
    explicit CQVNS_MivoQuickbarNSButton(QWidget* pParent)
        : CQVNS_MivoHoverNSButton(pParent), m_ImageHover(QuickbarPicture("tool_hover.icns"))
    {
    }

    bool SetIcon(const char* pName)
    {
        m_ImageNormal = QuickbarPicture(pName);
        update();
        return !m_ImageNormal.isNull();
    }
    double IconOpacity() const { return m_ImageNormal.isNull() ? 0.0 : (isEnabled() ? 1.0 : 0.3); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (m_bMouseOver && !m_ImageHover.isNull())
            painter.drawImage(rect(), m_ImageHover);
        if (!m_ImageNormal.isNull()) {
            painter.setOpacity(IconOpacity());
            painter.drawImage(rect(), m_ImageNormal);
        } else if (!text().isEmpty()) {
            painter.drawText(rect(), Qt::AlignCenter, text());
        }
    }
    // Every click ends the hover, until the pointer leaves and comes back.
    void mouseReleaseEvent(QMouseEvent* pEvent) override
    {
        QPushButton::mouseReleaseEvent(pEvent);
        m_bMouseOver = false;
        update();
    }

private:
    QImage m_ImageHover;
    QImage m_ImageNormal;
};

// The bridge of a quick-bar button: the toolkit's control calls reach the view.
class CQVNS_MivoQuickbarButton_Impl : public CQVNS_Control_Impl {
public:
    using CQVNS_Control_Impl::CQVNS_Control_Impl;
    bool Attach(QWidget* pView) override
    {
        m_pView = pView;
        return Button() != nullptr;
    }
    CQVNS_MivoQuickbarNSButton* Button() const { return dynamic_cast<CQVNS_MivoQuickbarNSButton*>(m_pView.data()); }
    bool SetText(const char* pText)
    {
        if (!Button())
            return false;
        Button()->setText(QString::fromUtf8(pText ? pText : ""));
        return true;
    }
    bool SetImage(const char* pName) { return Button() && Button()->SetIcon(pName); }
};

namespace {

CQVNS_MivoQuickbarButton_Impl* QuickbarBridge(CQV_Control* pControl)
{
    return pControl ? dynamic_cast<CQVNS_MivoQuickbarButton_Impl*>(pControl->GetImpl()) : nullptr;
}

} // namespace

void QV_RegisterQuickbarViews()
{
    QV_RegisterWidgetClass("CQVNS_MivoBevelPanelNSView", [](QWidget* pParent) -> QWidget* {
        return new CQVNS_MivoPaintedNSView(pParent, &DrawBevelPanelView);
    });
    QV_RegisterWidgetClass("CQVNS_MivoWelcomeNSView", [](QWidget* pParent) -> QWidget* {
        return new CQVNS_MivoPaintedNSView(pParent, &DrawWelcomeView);
    });
    QV_RegisterWidgetClass("CQVNS_MivoQuickbarNSButton",
                           [](QWidget* pParent) -> QWidget* { return new CQVNS_MivoQuickbarNSButton(pParent); });
}

bool QV_AttachQuickbarButton(CQV_Control* pControl, QV_NATIVE_VIEW view)
{
    if (!pControl || !pControl->IsNotAttached() || !dynamic_cast<CQVNS_MivoQuickbarNSButton*>(static_cast<QWidget*>(view)))
        return false;
    return QV_AttachBridge<CQVNS_MivoQuickbarButton_Impl>(pControl, view);
}

bool QV_SetQuickbarButtonIcon(CQV_Control* pControl, const char* pName)
{
    CQVNS_MivoQuickbarButton_Impl* bridge = QuickbarBridge(pControl);
    return bridge && bridge->SetImage(pName);
}

bool QV_SetQuickbarButtonText(CQV_Control* pControl, const char* pText)
{
    CQVNS_MivoQuickbarButton_Impl* bridge = QuickbarBridge(pControl);
    return bridge && bridge->SetText(pText);
}

bool QV_GetQuickbarButtonLook(QV_NATIVE_VIEW view, bool* pHover, double* pIconOpacity)
{
    auto* button = dynamic_cast<CQVNS_MivoQuickbarNSButton*>(static_cast<QWidget*>(view));
    if (!button)
        return false;
    if (pHover)
        *pHover = button->IsMouseOver();
    if (pIconOpacity)
        *pIconOpacity = button->IconOpacity();
    return true;
}

#pragma once
// Qt side of the cut window's drawn views: the tile, cut-colours and cut-layers lists
// (document views of a scroll view that show their control in the visible part),
// the tile preview and the cut-order preview, and the bridges that bind them.

#include <QImage>
#include <QPoint>

#include "app/bridges/CQVNS_MivoContentViewBridge_p.h"
#include "toolkit/ui/CQVNS_ColorPickerViews.h"
#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQVNS_NSView_Impl.h"

class QV_PaintedControl;

// Shared by both lists: the control draws the visible part, which stays at the
// top left of the visible area however far the list is scrolled; the mouse goes
// to the control in clip-view pixels while the view is enabled, and takes the
// ordinary way of the window otherwise.
class CQVNS_MivoCutListNSView : public CQVNS_NSScrollContentView, public CQVNS_CPPControlView {
public:
    explicit CQVNS_MivoCutListNSView(QWidget* pParent = nullptr);
    // What the control gets of the mouse; the widget itself stays enabled.
    void SetNSEnabled(bool enabled) { m_bEnabled = enabled; }
    bool IsNSEnabled() const { return m_bEnabled; }
    // The visible part as the user sees it.
    QImage GrabVisible() const;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    QV_PaintedControl* Painted() const;
    QSize VisibleSize() const;
    QPoint ScrollOffset() const;
    QPoint ClipPoint(const QMouseEvent* pEvent) const;

    bool m_bEnabled = true;
};

class CQVNS_MivoCutTilesNSView : public CQVNS_MivoCutListNSView {
public:
    using CQVNS_MivoCutListNSView::CQVNS_MivoCutListNSView;
};

class CQVNS_MivoCutColorsNSView : public CQVNS_MivoCutListNSView {
public:
    using CQVNS_MivoCutListNSView::CQVNS_MivoCutListNSView;
};

class CQVNS_MivoCutLayersNSView : public CQVNS_MivoCutListNSView {
public:
    using CQVNS_MivoCutListNSView::CQVNS_MivoCutListNSView;
};

// The tile preview: drawn by its control, the mouse passed on in view pixels.
class CQVNS_MivoCutTilesPreviewNSView : public CQVNS_PaintedView {
public:
    using CQVNS_PaintedView::CQVNS_PaintedView;
};

// The cut-order preview only shows what its control draws.
class CQVNS_MivoControlCutOrderPreviewNSView : public CQVNS_PaintedView {
public:
    using CQVNS_PaintedView::CQVNS_PaintedView;

protected:
    void mousePressEvent(QMouseEvent* pEvent) override { QWidget::mousePressEvent(pEvent); }
    void mouseReleaseEvent(QMouseEvent* pEvent) override { QWidget::mouseReleaseEvent(pEvent); }
    void mouseMoveEvent(QMouseEvent* pEvent) override { QWidget::mouseMoveEvent(pEvent); }
};

// The bridges of the lists: each takes a view of its class, or makes one as the
// document of a scroll view, and stores its control in it.
class CQVNS_MivoCutTilesNSViewControl_Impl : public TQVNS_MivoContentViewControl_Impl<CQVNS_MivoCutTilesNSView> {
public:
    using TQVNS_MivoContentViewControl_Impl::TQVNS_MivoContentViewControl_Impl;
};

class CQVNS_MivoCutColorsNSViewControl_Impl : public TQVNS_MivoContentViewControl_Impl<CQVNS_MivoCutColorsNSView> {
public:
    using TQVNS_MivoContentViewControl_Impl::TQVNS_MivoContentViewControl_Impl;
};

class CQVNS_MivoCutLayersNSViewControl_Impl : public TQVNS_MivoContentViewControl_Impl<CQVNS_MivoCutLayersNSView> {
public:
    using TQVNS_MivoContentViewControl_Impl::TQVNS_MivoContentViewControl_Impl;
    // The view's own flag, so that a disabled list still scrolls and draws.
    void Enable(bool enable) override;
};

// The preview bridges take only a view of their class.
template <class View>
class TQVNS_MivoCutPreviewViewControl_Impl : public CQVNS_Control_Impl {
public:
    using CQVNS_Control_Impl::CQVNS_Control_Impl;
    bool Attach(QWidget* pView) override;
};

class CQVNS_MivoCutTilesPreviewNSViewControl_Impl
    : public TQVNS_MivoCutPreviewViewControl_Impl<CQVNS_MivoCutTilesPreviewNSView> {
public:
    using TQVNS_MivoCutPreviewViewControl_Impl::TQVNS_MivoCutPreviewViewControl_Impl;
};

class CQVNS_MivoControlCutOrderPreviewNSViewControl_Impl
    : public TQVNS_MivoCutPreviewViewControl_Impl<CQVNS_MivoControlCutOrderPreviewNSView> {
public:
    using TQVNS_MivoCutPreviewViewControl_Impl::TQVNS_MivoCutPreviewViewControl_Impl;
};

#pragma once
// Qt side of the auto-trace preview and palette: document views of a scroll view
// that show their control's back surface, and the bridges that make them.

#include <QPoint>

#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQVNS_NSView_Impl.h"
#include "app/bridges/CQVNS_MivoContentViewBridge_p.h"
#include "app/bridges/CQV_MivoAutotraceViews.h"

// Shared by both views: the back surface copied into the visible part, the mouse
// passed on in the visible area's coordinates.
class CQVNS_MivoAutotraceNSView : public CQVNS_NSScrollContentView, public CQVNS_CPPControlView {
public:
    explicit CQVNS_MivoAutotraceNSView(QWidget* pParent = nullptr);
    // The visible part as the user sees it (white where the control drew nothing).
    QImage GrabVisible();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    CQV_MivoAutotraceViewClient* Client() const;
    QPoint ClipPoint(const QPoint& viewPoint) const;
    // The scroll position, (0, 0) outside a scroll view.
    QPoint ScrollOffset() const;
};

// The trace preview: also follows the mouse without a button (the brush outline
// and the colour under the pipette) and goes back to the arrow when it leaves.
class CQVNS_MivoAutotracePreviewNSView : public CQVNS_MivoAutotraceNSView {
public:
    explicit CQVNS_MivoAutotracePreviewNSView(QWidget* pParent = nullptr);

protected:
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
};

// The palette: only clicks count.
class CQVNS_MivoAutotracePaletteNSView : public CQVNS_MivoAutotraceNSView {
public:
    explicit CQVNS_MivoAutotracePaletteNSView(QWidget* pParent = nullptr) : CQVNS_MivoAutotraceNSView(pParent) {}
};

// The scan-and-cut preview: the trace preview's view under the name its layout uses.
class CQVNS_MivoScanCutPreviewNSView : public CQVNS_MivoAutotracePreviewNSView {
public:
    explicit CQVNS_MivoScanCutPreviewNSView(QWidget* pParent = nullptr) : CQVNS_MivoAutotracePreviewNSView(pParent) {}
};

// The scan-and-cut magnifier: shows its control's surface, which follows the view's size.
class CQVNS_MivoScanCutZoomPreviewNSView : public CQVNS_MivoAutotraceNSView {
public:
    explicit CQVNS_MivoScanCutZoomPreviewNSView(QWidget* pParent = nullptr) : CQVNS_MivoAutotraceNSView(pParent) {}

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
};

// The bridges: each takes a view of its class, or makes one as the document of a
// scroll view, and stores its control in it.
template <class View>
class TQVNS_MivoAutotraceViewControl_Impl : public TQVNS_MivoContentViewControl_Impl<View> {
public:
    using TQVNS_MivoContentViewControl_Impl<View>::TQVNS_MivoContentViewControl_Impl;
};

class CQVNS_MivoAutotracePreviewNSViewControl_Impl
    : public TQVNS_MivoAutotraceViewControl_Impl<CQVNS_MivoAutotracePreviewNSView> {
public:
    using TQVNS_MivoAutotraceViewControl_Impl::TQVNS_MivoAutotraceViewControl_Impl;
};

class CQVNS_MivoAutotracePaletteNSViewControl_Impl
    : public TQVNS_MivoAutotraceViewControl_Impl<CQVNS_MivoAutotracePaletteNSView> {
public:
    using TQVNS_MivoAutotraceViewControl_Impl::TQVNS_MivoAutotraceViewControl_Impl;
};

class CQVNS_MivoScanCutPreviewNSViewControl_Impl
    : public TQVNS_MivoAutotraceViewControl_Impl<CQVNS_MivoScanCutPreviewNSView> {
public:
    using TQVNS_MivoAutotraceViewControl_Impl::TQVNS_MivoAutotraceViewControl_Impl;
};

class CQVNS_MivoScanCutZoomPreviewNSViewControl_Impl
    : public TQVNS_MivoAutotraceViewControl_Impl<CQVNS_MivoScanCutZoomPreviewNSView> {
public:
    using TQVNS_MivoAutotraceViewControl_Impl::TQVNS_MivoAutotraceViewControl_Impl;
};

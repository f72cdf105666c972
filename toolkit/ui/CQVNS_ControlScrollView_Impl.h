#pragma once
// Native side of scroll views: a QScrollArea whose widget is the document.

#include <QPoint>
#include <QPointer>
#include <QScrollArea>

#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQVNS_NSView_Impl.h"
#include "toolkit/ui/CQV_ControlScrollView.h"

// The scroll view of layouts; scrolling by the user reaches its control.
class CQVNS_NSScrollView : public QScrollArea, public CQVNS_CPPControlView {
public:
    explicit CQVNS_NSScrollView(QWidget* pParent = nullptr);
    // Scroll offsets of the document, each at least 0.
    QPoint GetScrollPos() const;
    // The document view; made on first use when the layout has none.
    QWidget* Document();
    void AssignNSScrollContentView(CQVNS_NSScrollContentView* pView) { pView->m_NSScrollView = this; }
    void OnSizeChanged();

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
};

// The clip view of scroll views made with the flipped-clip option: its
// origin is the top left, as the document's.
class CQVNS_NSClipView : public QWidget {
public:
    explicit CQVNS_NSClipView(QWidget* pParent = nullptr) : QWidget(pParent) {}
};

class CQVNS_ControlScrollView_Impl : public CQVNS_Control_Impl {
public:
    using CQVNS_Control_Impl::CQVNS_Control_Impl;
    bool Attach(QWidget* pView) override;
    void SetFrame(const QV_FRAME& frame) override;
    virtual void GetScrollRange(int64_t* pX, int64_t* pY);
    virtual void ScrollTo(int64_t x, int64_t y);
    virtual void GetScrollPos(int64_t* pX, int64_t* pY);
    virtual void UpdateDocumentSize();
    // The visible part of the document (the viewport) in the view's parent.
    QV_FRAME GetClipFrame();

    QScrollArea* Area() const { return qobject_cast<QScrollArea*>(m_pView.data()); }
};

// A scroll view made in code (flags: 1 horizontal scroller, 2 vertical, 4 no border).
class CQVNS_NSScrollView_Impl : public CQVNS_NSView_Impl {
public:
    bool CreateScrollView(const QV_RECT& rect, uint64_t flags);
    bool SetDocumentView(CQVNS_NSView_Impl* pOther);
    QScrollArea* Area() const { return qobject_cast<QScrollArea*>(m_pView.data()); }
};

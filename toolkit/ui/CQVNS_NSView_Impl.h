#pragma once
// The toolkit's own plain views: a plain view for layouts, the base of
// scrollable content views, the split-bar view, the bridge of plain views
// made in code, and enabling or disabling whole groups of subviews.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <set>

#include "toolkit/ui/CQV_Control.h"

class CQVNS_NSScrollView;
class CQV_ControlSplitBar;

// A plain view for layouts (Qt lays out from the top already).
class CQVNS_NSView : public QWidget {
public:
    explicit CQVNS_NSView(QWidget* pParent = nullptr) : QWidget(pParent) {}
};

// Keyboard modifiers as the toolkit's mouse entries count them, the low 16 bits
// clear: Shift 1 << 17, Control 1 << 18, Option 1 << 19, Command 1 << 20.
uint64_t QV_NSModifierFlags(Qt::KeyboardModifiers modifiers);

// Base of the program's scrollable content views.
class CQVNS_NSScrollContentView : public QWidget {
public:
    explicit CQVNS_NSScrollContentView(QWidget* pParent = nullptr) : QWidget(pParent) {}
    // A point of this view's window in document coordinates.
    QPoint GetMouseLocationInDocumentView(const QPoint& windowPoint) const;
    // The same point less the scroll position (unchanged without scroll view).
    QPoint GetMouseLocationInClipView(const QPoint& windowPoint) const;

    QPointer<CQVNS_NSScrollView> m_NSScrollView;
};

// The bar between two panes: drawn from the split bar's images once loaded,
// else blue with a cyan inner area; mouse drags go to the split bar.
class CQVNS_NSSplitBarView : public QWidget {
public:
    explicit CQVNS_NSSplitBarView(QWidget* pParent = nullptr) : QWidget(pParent) {}
    // The plain look: blue, with a cyan rectangle inset by 10 on every side.
    QImage DrawBgLayer() const;
    // The bar as drawn by its split bar; null before its pictures are loaded.
    QImage RenderBar() const;

    CQV_ControlSplitBar* m_pSplitBar = nullptr;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
};

// The bridge of a plain view made in code; the view is deleted with it
// unless a parent widget took it over.
class CQVNS_NSView_Impl {
public:
    CQVNS_NSView_Impl() = default;
    CQVNS_NSView_Impl(const CQVNS_NSView_Impl&) = delete;
    CQVNS_NSView_Impl& operator=(const CQVNS_NSView_Impl&) = delete;
    virtual ~CQVNS_NSView_Impl();

    virtual bool Create(const QV_RECT& rect);
    virtual bool AddSubview(CQVNS_NSView_Impl* pOther);
    virtual bool AddSubview(QWidget* pView);
    // A dialog embedded as a view: its widget.
    virtual bool AddControllerView(class CQVNS_Controller* pController);
    virtual bool RemoveFromSuperview();
    virtual QV_FRAME GetFrame();
    virtual void SetRect(const QV_RECT& rect);
    virtual void SetFrame(const QV_FRAME& frame);
    virtual void Show(bool show);
    virtual void Hook() {}

    QWidget* GetView() const { return m_pView; }

protected:
    QPointer<QWidget> m_pView;
};

// Enables or disables every control under the view (depth first) that the
// filter accepts; views that are no controls are walked but not changed.
void QV_DisableSubviews(QWidget* pView, bool disable, const std::function<bool(QWidget*)>& filter = nullptr);
void QV_DisableSubviewsOfType(QWidget* pView, bool disable, const QMetaObject* pClass);
// Tags location <= t < location + length.
void QV_DisableSubviewsInTagRange(QWidget* pView, bool disable, uint64_t location, uint64_t length);
// Tags from start to end inclusive.
void QV_DisableSubviewsStartEnd(QWidget* pView, bool disable, uint64_t start, uint64_t end);
void QV_DisableSubviewsWithTags(QWidget* pView, bool disable, const std::set<uint64_t>& tags);

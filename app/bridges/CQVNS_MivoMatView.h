#pragma once
// The mat's native view: shows the mat's frame surface through a QImage over the
// same memory and hands mouse, key, wheel, modifier and drop events to the mat in its
// own codes. Points reach the mat in pixels of the visible area: a scroll view may make
// the view larger than what it shows. The mat reaches the view only through its bridge,
// CQVNS_MivoMatNSViewControl_Impl.

#include <QPointer>
#include <QWidget>

class QTimer;

#include "app/bridges/CQV_MivoMatViewBridge.h"
#include "toolkit/ui/CQVNS_Control_Impl.h"

class CQVNS_MivoMatNSView : public QWidget {
public:
    CQVNS_MivoMatNSView(QWidget* pParent, CQV_MivoMatViewClient* pClient);
    ~CQVNS_MivoMatNSView() override;

    // The mat the events go to (null: none, the view only paints white).
    void SetControl(CQV_MivoMatViewClient* pControl) { m_pCPPCtl = pControl; }
    CQV_MivoMatViewClient* GetControl() const { return m_pCPPCtl; }
    // True while the view is being destroyed.
    bool IsGoing() const { return m_bGoing; }

    void RedrawRect(const CQV_Rect<long>& r);
    void GetClientSize(long* w, long* h);
    void SetCursorKind(int kind);
    // Starts (true) or stops the repeating 0.5-second text-cursor timer.
    void ShowTextCursor(bool on);
    bool IsTextCursorTimerRunning() const;
    // The part of the view that can be seen, in the view's own pixels.
    QRect VisibleArea() const;

    // The mat's code of a key, 0 for keys it does not take.
    static unsigned short KeyCode(int qtKey, const QString& text);
    static uint64_t ModifierFlags(Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    bool event(QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void keyReleaseEvent(QKeyEvent* pEvent) override;
    // Text composed by an input method arrives as its committed characters, one key each.
    void inputMethodEvent(QInputMethodEvent* pEvent) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void wheelEvent(QWheelEvent* pEvent) override;
    void enterEvent(QEnterEvent* pEvent) override;
    void moveEvent(QMoveEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dragMoveEvent(QDragMoveEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;
    // Key releases and modifier changes while another view of the window has the focus.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void NoteModifiers(Qt::KeyboardModifiers modifiers);
    // The point of a left-button event; false for other buttons.
    bool LeftButtonEvent(QMouseEvent* pEvent, long* x, long* y);
    // A point of the view in pixels of the visible area.
    QPoint ClientPoint(const QPointF& p) const;
    // Whether the drag offers something the mat takes.
    bool AcceptsDrag(const QDropEvent* pEvent) const;
    bool DeliverDrop(const QDropEvent* pEvent);
    // A parent resize or a move can change the visible size without resizing the view.
    void CheckVisibleSize();

    CQV_MivoMatViewClient* m_pCPPCtl;
    bool m_bGoing = false;
    uint64_t m_LastFlags = 0;
    QTimer* m_pTextCursorTimer = nullptr;
    QSize m_VisibleSize;
};

// The mat's bridge to its view: what the mat asks of the view goes through here. It
// makes the view inside a placeholder, or takes a view that is already there.
class CQVNS_MivoMatNSViewControl_Impl : public CQVNS_Control_Impl, public CQV_MivoMatViewBridge {
public:
    explicit CQVNS_MivoMatNSViewControl_Impl(CQV_MivoMatViewClient* pMat);
    ~CQVNS_MivoMatNSViewControl_Impl() override;

    // Stores the view and binds it to the mat; false without a view.
    bool Attach(QWidget* pView) override;
    CQVNS_MivoMatNSView* GetMatView() const { return m_pMatView.data(); }

    void SendShowTextCursor(bool on);

    void Redraw() override;
    void RedrawRect(const CQV_Rect<long>& r) override;
    void GetClientSize(long* w, long* h) override;
    void SetCursorKind(int kind) override;
    QV_NATIVE_VIEW GetNativeView() override { return m_pMatView.data(); }
    QV_RECT GetViewScreenRect() override { return QV_FrameToRect(GetScreenRect()); }
    void ShowTextCursor(bool on) override { SendShowTextCursor(on); }

private:
    CQV_MivoMatViewClient* m_pMat; // not owned
    QPointer<CQVNS_MivoMatNSView> m_pMatView;
    bool m_bMadeView = false;
};

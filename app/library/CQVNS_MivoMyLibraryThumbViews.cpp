/*
 * Puts a library thumbnail grid on screen as a Qt widget, feeds it mouse, wheel and timer events,
 * and runs drags of its items. The widget finds the grid through its control pointer, while the
 * grid reaches the widget through a bridge that is also its host. The hover and animation timers
 * live in the widget, but the grid starts and stops them through that host. Binding is shared with
 * other grid views: the bridge attaches to the widget first, then replaces the grid's former
 * bridge and becomes the grid's property.
 */
#include "app/library/CQVNS_MivoMyLibraryThumbViews.h"

#include <QCursor>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include "app/library/CQV_MivoControlMyLibraryThumbnails.h"
#include "app/library/QV_LibraryDrag.h"
#include "toolkit/ui/CQVNS_Cairo.h"
#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQVNS_NSView_Impl.h"

namespace {

// Holds the replaceable drag routine, empty until one is set. It returns a reference so that
// QV_SetLibraryDragRunner can assign to the same object RunDrag reads.
std::function<void(void*, void*)>& DragRunner()
{
    static std::function<void(void*, void*)> runner;
    return runner;
}

} // namespace

// The grid's view: shows the grid's screen at the visible place and passes the mouse on
// with y measured from the top of the visible area.
class CQVNS_MivoMyLibraryThumbNSView_MyLib : public QWidget, public CQVNS_CPPControlView {
public:
    explicit CQVNS_MivoMyLibraryThumbNSView_MyLib(QWidget* pParent = nullptr) : QWidget(pParent)
    {
        setMouseTracking(true);
        // Qt skips clearing the background, which is fine because both branches of paintEvent fill
        // the full widget.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::ClickFocus);
        // In milliseconds. The timer repeats, so the grid is called once a second until
        // KillHoverTimer stops it.
        m_HoverTimer.setInterval(1000);
        QObject::connect(&m_HoverTimer, &QTimer::timeout, this, [this] {
            if (CQV_MivoControlMyLibraryThumbnails* grid = Grid())
                grid->OnHoverTimer();
        });
        // About 60 ticks a second. The tick stops the timer itself once the view has no grid, as
        // nobody else would then ask for it.
        m_AnimationTimer.setInterval(16);
        QObject::connect(&m_AnimationTimer, &QTimer::timeout, this, [this] {
            if (CQV_MivoControlMyLibraryThumbnails* grid = Grid())
                grid->OnBundleAnimate();
            else
                m_AnimationTimer.stop();
        });
    }

    CQV_MivoControlMyLibraryThumbnails* Grid() const
    {
        return dynamic_cast<CQV_MivoControlMyLibraryThumbnails*>(m_pCPPControl);
    }
    QTimer& HoverTimer() { return m_HoverTimer; }
    QTimer& AnimationTimer() { return m_AnimationTimer; }
    // True while RunDrag is under way; mouse moves are then kept from the grid, which could
    // otherwise take them for a new drag.
    bool m_bDragging = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        CQV_MivoControlMyLibraryThumbnails* grid = Grid();
        if (!grid) {
            painter.fillRect(rect(), QColor(0xDD, 0xDD, 0xDD));
            return;
        }
        painter.drawImage(0, 0, QV_PaintWithCairo(size(), QColor(0xDD, 0xDD, 0xDD), [grid](cairo_t* cr) {
                              grid->Paint(cr);
                              return true;
                          }));
    }
    // A right press also hands over the event itself, which the grid gets as an extra argument.
    // Buttons other than left and right are ignored.
    void mousePressEvent(QMouseEvent* pEvent) override
    {
        CQV_MivoControlMyLibraryThumbnails* grid = Grid();
        if (!grid)
            return;
        const QPoint p = pEvent->position().toPoint();
        const uint64_t keys = QV_NSModifierFlags(pEvent->modifiers());
        if (pEvent->button() == Qt::RightButton) {
            grid->OnRButtonDown(p.x(), p.y(), keys, pEvent);
            return;
        }
        if (pEvent->button() == Qt::LeftButton)
            grid->OnLButtonDown(p.x(), p.y(), keys);
    }
    // The second press of a double click arrives here and not in mousePressEvent, so the grid gets
    // either OnLButtonDown or OnLButtonDblClk for a press, never both.
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override
    {
        CQV_MivoControlMyLibraryThumbnails* grid = Grid();
        if (grid && pEvent->button() == Qt::LeftButton) {
            const QPoint p = pEvent->position().toPoint();
            grid->OnLButtonDblClk(p.x(), p.y(), QV_NSModifierFlags(pEvent->modifiers()));
        }
    }
    void mouseMoveEvent(QMouseEvent* pEvent) override
    {
        CQV_MivoControlMyLibraryThumbnails* grid = Grid();
        if (!grid || m_bDragging)
            return;
        const QPoint p = pEvent->position().toPoint();
        grid->OnMouseMove(p.x(), p.y(), QV_NSModifierFlags(pEvent->modifiers()));
    }
    void mouseReleaseEvent(QMouseEvent* pEvent) override
    {
        CQV_MivoControlMyLibraryThumbnails* grid = Grid();
        if (grid && pEvent->button() == Qt::LeftButton) {
            const QPoint p = pEvent->position().toPoint();
            grid->OnLButtonUp(p.x(), p.y(), QV_NSModifierFlags(pEvent->modifiers()));
        }
        // Cleared for any button and even without a grid, so the flag cannot outlast a release.
        m_bDragging = false;
    }
    void wheelEvent(QWheelEvent* pEvent) override
    {
        CQV_MivoControlMyLibraryThumbnails* grid = Grid();
        if (!grid)
            return;
        // Touchpads report exact pixels, which are used as they are. A plain wheel gives angle
        // units, which are halved: a notch of 120 moves 60 pixels.
        const int dy = pEvent->pixelDelta().isNull() ? pEvent->angleDelta().y() / 2 : pEvent->pixelDelta().y();
        // Turning the wheel up gives a positive dy and so a smaller position: 300 becomes 240. The
        // result is not limited here; from 20 the same notch asks ScrollTo for -40.
        grid->ScrollTo(grid->GetScrollPos() - dy);
        pEvent->accept();
    }
    void resizeEvent(QResizeEvent* pEvent) override
    {
        QWidget::resizeEvent(pEvent);
        // The grid's screen was drawn for the old size, so it is drawn anew before the next paint.
        if (CQV_MivoControlMyLibraryThumbnails* grid = Grid())
            grid->Redraw(3);
    }

private:
    QTimer m_HoverTimer;
    QTimer m_AnimationTimer;
};

// The bridge between the grid and its view.
class CQVNS_MivoMyLibraryThumbNSViewControl_Impl : public CQVNS_Control_Impl, public CQV_MivoThumbGridHost {
public:
    using CQVNS_Control_Impl::CQVNS_Control_Impl;
    // The view can outlive its bridge, so the timers are stopped here; otherwise they would keep
    // ticking with no host left to stop them.
    ~CQVNS_MivoMyLibraryThumbNSViewControl_Impl() override
    {
        if (CQVNS_MivoMyLibraryThumbNSView_MyLib* view = View()) {
            view->HoverTimer().stop();
            view->AnimationTimer().stop();
        }
    }

    // The class check comes first, so a failed attach changes neither the bridge nor the view.
    bool Attach(QWidget* pView) override
    {
        auto* view = dynamic_cast<CQVNS_MivoMyLibraryThumbNSView_MyLib*>(pView);
        if (!view)
            return false;
        m_pView = pView;
        view->SetCPPControl(Grid());
        return true;
    }
    CQV_MivoControlMyLibraryThumbnails* Grid() const
    {
        // Unchecked cast: this bridge may be made only for a thumbnail grid, as
        // QV_AttachMyLibraryThumbView does.
        return static_cast<CQV_MivoControlMyLibraryThumbnails*>(static_cast<CQV_Control*>(m_pOwner));
    }
    CQVNS_MivoMyLibraryThumbNSView_MyLib* View() const
    {
        return dynamic_cast<CQVNS_MivoMyLibraryThumbNSView_MyLib*>(m_pView.data());
    }

    void InvalidateView() override
    {
        // Only schedules a repaint; several calls before the next paint end in a single one.
        if (QWidget* view = m_pView.data())
            view->update();
    }
    void GetVisibleSize(long* pWidth, long* pHeight) override
    {
        // Reports 0 by 0 without a view, so the caller's variables are always set.
        QWidget* view = m_pView.data();
        *pWidth = view ? view->width() : 0;
        *pHeight = view ? view->height() : 0;
    }
    void StartHoverTimer() override
    {
        // Starting a running timer restarts it, so each call gives a full second before the next
        // tick.
        if (CQVNS_MivoMyLibraryThumbNSView_MyLib* view = View())
            view->HoverTimer().start();
    }
    void KillHoverTimer() override
    {
        if (CQVNS_MivoMyLibraryThumbNSView_MyLib* view = View())
            view->HoverTimer().stop();
    }
    void StartAnimationTimer() override
    {
        if (CQVNS_MivoMyLibraryThumbNSView_MyLib* view = View())
            view->AnimationTimer().start();
    }
    void KillAnimationTimer() override
    {
        if (CQVNS_MivoMyLibraryThumbNSView_MyLib* view = View())
            view->AnimationTimer().stop();
    }
    bool IsMouseOverView() override
    {
        QWidget* view = m_pView.data();
        // Asks for the cursor's current place instead of relying on the last mouse event, so the
        // answer also holds when called from a timer. A hidden view gives false.
        return view && view->isVisible() && view->rect().contains(view->mapFromGlobal(QCursor::pos()));
    }
    // Runs a whole drag and returns when it is over. Without a view or with no ids nothing
    // happens, and the grid gets no release from here.
    void RunDrag(const std::vector<uint64_t>& ids, cairo_surface_t* pImage, const CQV_Rect<double>& frame) override
    {
        CQVNS_MivoMyLibraryThumbNSView_MyLib* view = View();
        if (!view || ids.empty())
            return;
        // Ids are written as decimal text with a line break between them and none at the end: 7
        // and 12 become two lines, "7" and "12".
        QByteArray lines;
        for (uint64_t id : ids) {
            if (!lines.isEmpty())
                lines += '\n';
            lines += QByteArray::number(qulonglong(id));
        }
        auto* data = new QMimeData();
        data->setData(QStringLiteral(QV_MAT_DRAG_ITEM_TYPE), lines);
        // A guarded pointer, because the drag object may already be deleted when the drag returns;
        // it turns null then and the clean-up below is skipped.
        QPointer<QDrag> drag = new QDrag(view);
        // The drag takes ownership of the data, so it is not deleted here.
        drag->setMimeData(data);
        const QImage picture = QV_SurfaceToImage(pImage);
        if (!picture.isNull()) {
            drag->setPixmap(QPixmap::fromImage(picture));
            // The hot spot is the cursor's offset inside the picture, which keeps the picture
            // where the item lay. With the cursor at (130, 90) and the frame's corner at (100, 60)
            // it is (30, 30).
            const QPoint press = view->mapFromGlobal(QCursor::pos());
            drag->setHotSpot(press - QPoint(int(frame.left), int(frame.top)));
        }
        view->m_bDragging = true;
        // The drag blocks here while events go on being delivered, hence the flag around it. A set
        // runner takes the place of Qt's own loop and must likewise return only when the drag has
        // ended.
        if (DragRunner())
            DragRunner()(drag.data(), view);
        else
            drag->exec(Qt::CopyAction, Qt::CopyAction);
        view->m_bDragging = false;
        if (drag)
            drag->deleteLater();
        // The drag took the button's release: the grid ends its press here.
        if (CQV_MivoControlMyLibraryThumbnails* grid = Grid()) {
            // The release is reported at the cursor's present place, with no modifier keys.
            const QPoint p = view->mapFromGlobal(QCursor::pos());
            grid->OnLButtonUp(p.x(), p.y(), 0);
        }
    }
};

void QV_RegisterMyLibraryThumbView()
{
    // A static initializer runs only once, so the class is registered a single time however often
    // this is called.
    static const bool s_Registered = [] {
        QV_RegisterWidgetClass("CQVNS_MivoMyLibraryThumbNSView_MyLib", [](QWidget* pParent) -> QWidget* {
            return new CQVNS_MivoMyLibraryThumbNSView_MyLib(pParent);
        });
        return true;
    }();
    (void)s_Registered;
}

bool QV_AttachMyLibraryThumbView(CQV_MivoControlMyLibraryThumbnails* pGrid, QV_NATIVE_VIEW view)
{
    QV_RegisterMyLibraryThumbView();
    if (!pGrid || !view || !dynamic_cast<CQVNS_MivoMyLibraryThumbNSView_MyLib*>(static_cast<QWidget*>(view)))
        return false;
    // From here the bridge belongs to QV_BindThumbGridBridge, whether it succeeds or not.
    auto* bridge = new CQVNS_MivoMyLibraryThumbNSViewControl_Impl(static_cast<CQV_Control*>(pGrid));
    return QV_BindThumbGridBridge(pGrid, bridge, bridge, view);
}

// Takes over pBridge: it is deleted on failure and owned by the grid on success. pHost must live
// as long as the bridge; the callers pass the same object for both.
bool QV_BindThumbGridBridge(CQV_MivoControlMyLibraryThumbnails* pGrid, CQVNS_Control_Impl* pBridge,
                            CQV_MivoThumbGridHost* pHost, QV_NATIVE_VIEW view)
{
    // Attaching comes before any change to the grid, so on failure the grid keeps its former
    // bridge and host.
    if (!pBridge->Attach(static_cast<QWidget*>(view))) {
        delete pBridge;
        return false;
    }
    // The former bridge lets go of the grid, and the host pointer is cleared with it, so that the
    // grid cannot call the old host while the bridges change places.
    if (CQVNS_Control_Impl* old = pGrid->GetImpl(); old && old != pBridge) {
        old->ForgetControl(pGrid);
        pGrid->SetHost(nullptr);
    }
    pGrid->SetImpl(pBridge);
    pGrid->SetOwnsImpl();
    pGrid->SetHost(pHost);
    return true;
}

// Makes a view inside the parent at the given place and binds it. Refuses a grid that is already
// attached, so an existing view is never replaced this way.
bool QV_CreateMyLibraryThumbView(CQV_MivoControlMyLibraryThumbnails* pGrid, QV_NATIVE_VIEW parent,
                                 const QV_RECT& rect)
{
    if (!pGrid || !pGrid->IsNotAttached())
        return false;
    auto* view = new CQVNS_MivoMyLibraryThumbNSView_MyLib(static_cast<QWidget*>(parent));
    view->setGeometry(int(rect.left), int(rect.top), int(rect.Width()), int(rect.Height()));
    if (!QV_AttachMyLibraryThumbView(pGrid, view)) {
        // The bridge is already gone at this point; only the new view is left to delete.
        delete view;
        return false;
    }
    return true;
}

// The same type that RunDrag stores the ids under, so a drop target can look for it.
const char* QV_LibraryDragType() { return QV_MAT_DRAG_ITEM_TYPE; }

// An empty function brings back Qt's own drag loop, since RunDrag tests for one before calling.
// The runner receives the QDrag and the source widget as plain pointers and owns neither.
void QV_SetLibraryDragRunner(std::function<void(void* pDrag, void* pSourceView)> runner)
{
    DragRunner() = std::move(runner);
}

/*
 * Supplies the Qt widgets and bridges for the canvas and pattern pages. A grid view finds its
 * control through the pointer its bridge sets, hands it painting and mouse input, and stays idle
 * without one. The scroll widget around it owns the bar: scrolling sends the offset to the grid,
 * and QV_SetMyCanvasGridContent sends height and offset back with the bar's signals blocked, so
 * the two don't call each other in a circle. The views must be registered by name before they can
 * be created that way. The functions at the end accept null controls and do nothing for them.
 */
#include "app/library/CQVNS_MivoMyCanvasViews.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

#include "app/library/CQVNS_MivoLibraryListMenu.h"
#include "app/library/CQV_MivoControlMyCanvasThumbnails.h"
#include "toolkit/ui/CQVNS_Cairo.h"
#include "toolkit/ui/CQVNS_ColorPickerViews.h"
#include "toolkit/ui/CQVNS_ControlListView_Impl.h"
#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQVNS_NSView_Impl.h"
#include "toolkit/ui/CQV_Dialog.h"

// The template grid's view: the visible cells, painted by the grid; mouse positions
// in view points, the scroll offset left to the grid.
class CQVNS_MivoMyCanvasThumbNSView : public QWidget, public CQVNS_CPPControlView {
public:
    explicit CQVNS_MivoMyCanvasThumbNSView(QWidget* pParent = nullptr) : QWidget(pParent)
    {
        // Without tracking, Qt reports moves only while a button is held, and the grid would not
        // hear of plain hovering.
        setMouseTracking(true);
    }
    CQV_MivoControlMyCanvasThumbnails* Grid() const
    {
        // Null both before a bridge has attached and when the control is of another type, so each
        // handler tests the result before using it.
        return dynamic_cast<CQV_MivoControlMyCanvasThumbnails*>(m_pCPPControl);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        CQV_MivoControlMyCanvasThumbnails* grid = Grid();
        if (!grid)
            return;
        QPainter painter(this);
        // The grid draws into an image the size of the view, on a grey ground, and the image is
        // then copied to the widget in one step.
        painter.drawImage(0, 0, QV_PaintWithCairo(size(), QColor(0xdd, 0xdd, 0xdd), [grid](cairo_t* cr) {
                              grid->Draw(cr);
                              return true;
                          }));
    }
    void mousePressEvent(QMouseEvent* pEvent) override
    {
        CQV_MivoControlMyCanvasThumbnails* grid = Grid();
        if (!grid)
            return;
        // Focus is taken before the grid acts on the click, whichever button was pressed.
        setFocus(Qt::MouseFocusReason);
        const QPoint p = pEvent->position().toPoint();
        if (pEvent->button() == Qt::RightButton)
            grid->OnRightClick(p.x(), p.y());
        else if (pEvent->button() == Qt::LeftButton)
            grid->OnLButtonDown(p.x(), p.y(), QV_NSModifierFlags(pEvent->modifiers()));
    }
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override
    {
        // Qt delivers the second press of a double click here instead of to mousePressEvent, yet
        // the release still follows. The grid thus gets down, up, double click, up.
        if (CQV_MivoControlMyCanvasThumbnails* grid = Grid(); grid && pEvent->button() == Qt::LeftButton) {
            const QPoint p = pEvent->position().toPoint();
            grid->OnLButtonDblClk(p.x(), p.y(), QV_NSModifierFlags(pEvent->modifiers()));
        }
    }
    void mouseReleaseEvent(QMouseEvent* pEvent) override
    {
        if (CQV_MivoControlMyCanvasThumbnails* grid = Grid(); grid && pEvent->button() == Qt::LeftButton) {
            const QPoint p = pEvent->position().toPoint();
            grid->OnLButtonUp(p.x(), p.y(), QV_NSModifierFlags(pEvent->modifiers()));
        }
    }
    void mouseMoveEvent(QMouseEvent* pEvent) override
    {
        if (CQV_MivoControlMyCanvasThumbnails* grid = Grid()) {
            const QPoint p = pEvent->position().toPoint();
            grid->OnMouseMoved(p.x(), p.y());
        }
    }
    void resizeEvent(QResizeEvent*) override
    {
        // The cells are placed from the view's size, so a new size needs a new layout.
        if (CQV_MivoControlMyCanvasThumbnails* grid = Grid())
            grid->Layout(false, false);
    }
};

// The pattern grids' views: as the template grid's, but a right click reaches nothing
// (the pattern pages offer no entry menu), and the image page's view passes on no
// drag. A click on an inactive window acts at once, as Qt's views all do.
class CQVNS_MivoMyPatternsThumbNSView_MyLib : public CQVNS_MivoMyCanvasThumbNSView {
public:
    using CQVNS_MivoMyCanvasThumbNSView::CQVNS_MivoMyCanvasThumbNSView;

protected:
    void mousePressEvent(QMouseEvent* pEvent) override
    {
        // Returning before the base class also means that a right click does not move the focus to
        // this view.
        if (pEvent->button() == Qt::RightButton)
            return;
        CQVNS_MivoMyCanvasThumbNSView::mousePressEvent(pEvent);
    }
};

class CQVNS_MivoMyPatternsThumbNSView_Image : public CQVNS_MivoMyPatternsThumbNSView_MyLib {
public:
    using CQVNS_MivoMyPatternsThumbNSView_MyLib::CQVNS_MivoMyPatternsThumbNSView_MyLib;

protected:
    void mouseMoveEvent(QMouseEvent* pEvent) override
    {
        // Moves with any button held are dropped, which is what stops a drag; hovering still
        // reaches the grid.
        if (pEvent->buttons() == Qt::NoButton)
            CQVNS_MivoMyPatternsThumbNSView_MyLib::mouseMoveEvent(pEvent);
    }
};

// What holds the grid's view and its scroll bar at the right.
class CQVNS_MivoMyCanvasThumbScrollNSView : public QWidget {
public:
    static constexpr int kBarWidth = 14;
    explicit CQVNS_MivoMyCanvasThumbScrollNSView(QWidget* pParent = nullptr) : QWidget(pParent)
    {
        // The bar exists from the start with an empty range, so Bar() is never null, while the
        // grid view is a child added separately.
        m_pBar = new QScrollBar(Qt::Vertical, this);
        m_pBar->setObjectName("sbTh");
        m_pBar->setRange(0, 0);
        QObject::connect(m_pBar, &QScrollBar::valueChanged, this, [this](int) { OnScrolled(); });
    }
    QScrollBar* Bar() const { return m_pBar; }
    // Found by its class (the view declares no meta-object of its own).
    CQVNS_MivoMyCanvasThumbNSView* GridView() const
    {
        // The pattern views derive from this class and are found as well. Until such a child
        // exists the result is null, which the callers allow for.
        for (QObject* child : children())
            if (auto* view = dynamic_cast<CQVNS_MivoMyCanvasThumbNSView*>(child))
                return view;
        return nullptr;
    }
    void SetContentHeight(int64_t height)
    {
        // The height is kept because a later resize must work out the range again without asking
        // the grid.
        m_nContentHeight = height;
        UpdateRange();
    }
    void OnScrolled()
    {
        CQVNS_MivoMyCanvasThumbNSView* view = GridView();
        if (CQV_MivoControlMyCanvasThumbnails* grid = view ? view->Grid() : nullptr) {
            // The offset has to be set before the layout, which places the cells by it.
            grid->SetScrollOffset(m_pBar->value());
            grid->Layout(false, false);
        }
        // The repaint is asked for even when no grid is attached yet.
        if (view)
            view->update();
    }

protected:
    void UpdateRange()
    {
        CQVNS_MivoMyCanvasThumbNSView* view = GridView();
        const int visible = view ? view->height() : height();
        m_pBar->setPageStep(std::max(visible, 1));
        m_pBar->setSingleStep(20);
        // The bar's value is the top visible point, so its maximum is what doesn't fit: content of
        // 1000 in a view of 400 gives 600. Content that fits gives a range of 0 to 0. If the range
        // shrinks below the current value, Qt lowers the value and OnScrolled passes that on,
        // unless signals are blocked.
        m_pBar->setRange(0, int(std::max<int64_t>(m_nContentHeight - visible, 0)));
    }
    void resizeEvent(QResizeEvent*) override
    {
        m_pBar->setGeometry(width() - kBarWidth, 0, kBarWidth, height());
        // The view takes its new size before UpdateRange reads its height. At a width of 300 the
        // view gets 286 points and the bar the last 14. The minimum of 1 keeps the width positive
        // in a very narrow pane.
        if (CQVNS_MivoMyCanvasThumbNSView* view = GridView())
            view->setGeometry(0, 0, std::max(width() - kBarWidth, 1), height());
        UpdateRange();
    }
    void wheelEvent(QWheelEvent* pEvent) override
    {
        // A usual wheel notch is 120 units and so moves the content by 60 points. Turning the
        // wheel away from the user gives a positive delta and scrolls up; setValue keeps the
        // result within the range.
        m_pBar->setValue(m_pBar->value() - pEvent->angleDelta().y() / 2);
    }

private:
    QScrollBar* m_pBar;
    int64_t m_nContentHeight = 0;
};

namespace {

class CQVNS_MivoMyCanvasThumbNSViewControl_Impl : public CQVNS_Control_Impl {
public:
    using CQVNS_Control_Impl::CQVNS_Control_Impl;
    bool Attach(QWidget* pView) override
    {
        m_pView = pView;
        auto* view = dynamic_cast<CQVNS_MivoMyCanvasThumbNSView*>(pView);
        // This is the link Grid() reads. A widget of another class gets none, and the attach
        // reports false.
        if (view)
            view->SetCPPControl(static_cast<CQV_Control*>(m_pOwner));
        return view != nullptr;
    }
};

// The pattern grids' bridges attach only to their own page's view.
template <typename View>
class QV_MivoPatternGridBridge : public CQVNS_MivoMyCanvasThumbNSViewControl_Impl {
public:
    using CQVNS_MivoMyCanvasThumbNSViewControl_Impl::CQVNS_MivoMyCanvasThumbNSViewControl_Impl;
    bool Attach(QWidget* pView) override
    {
        // The type is tested first, so the base Attach never touches a view that doesn't fit the
        // bridge.
        return dynamic_cast<View*>(pView) && CQVNS_MivoMyCanvasThumbNSViewControl_Impl::Attach(pView);
    }
};
class CQVNS_MivoMyPatternsThumbNSViewControl_Impl : public QV_MivoPatternGridBridge<CQVNS_MivoMyPatternsThumbNSView_MyLib> {
public:
    using QV_MivoPatternGridBridge::QV_MivoPatternGridBridge;
};
class CQVNS_MivoMyPatternsThumbNSViewControl_Image_Impl
    : public QV_MivoPatternGridBridge<CQVNS_MivoMyPatternsThumbNSView_Image> {
public:
    using QV_MivoPatternGridBridge::QV_MivoPatternGridBridge;
};

// List form of the same page. It reports the current row as soon as it changes, without waiting
// for an activation.
class CQVNS_MivoMyCanvasThumbList_Impl : public CQVNS_ControlListView_Impl {
public:
    using CQVNS_ControlListView_Impl::CQVNS_ControlListView_Impl;
    ~CQVNS_MivoMyCanvasThumbList_Impl() override
    {
        // The lambdas hold the bare list pointer and are tied to the view's lifetime, so they must
        // be cut when the bridge goes.
        QObject::disconnect(m_MenuConnection);
        QObject::disconnect(m_SelectConnection);
        QObject::disconnect(m_ScrollConnection);
    }
    bool Attach(QWidget* pView) override
    {
        if (!CQVNS_ControlListView_Impl::Attach(pView))
            return false;
        QAbstractItemView* view = View();
        auto* list = static_cast<CQV_MivoControlMyCanvasThumbListView*>(static_cast<CQV_Control*>(m_pOwner));
        m_MenuConnection =
            QV_ConnectLibraryListMenu(view, [list](int64_t row, int x, int y) { list->OnRowContextMenu(row, x, y); });
        // A view has no selection model until it has a model, hence the test. currentRowChanged
        // also fires for keyboard moves and when the current row is cleared; the validity check
        // inside drops the latter.
        if (QItemSelectionModel* selection = view->selectionModel())
            m_SelectConnection = QObject::connect(selection, &QItemSelectionModel::currentRowChanged, view,
                                                  [list, view](const QModelIndex& current) {
                                                      const QModelIndex index = QV_SourceIndex(view, current);
                                                      if (index.isValid())
                                                          list->OnSelectedRow(index.row());
                                                  });
        m_ScrollConnection =
            QV_ConnectRowsInSight(view, [list](int64_t first, int64_t last) { list->OnRowsInSight(first, last); });
        return true;
    }
    // Called for the rows the view draws, so only rows in sight ask for icons.
    QImage Image(void* pItem, int column) override
    {
        // The icon is requested first and the base class then answers with what is there now; a
        // later icon needs the row to be drawn again.
        if (column == 0)
            Owner()->WantIcon(Owner()->RowOfData(static_cast<CQV_ControlListView::LV_ROW_DATA*>(pItem)));
        return CQVNS_ControlListView_Impl::Image(pItem, column);
    }

private:
    CQV_MivoControlMyCanvasThumbListView* Owner() const
    {
        return static_cast<CQV_MivoControlMyCanvasThumbListView*>(static_cast<CQV_Control*>(m_pOwner));
    }
    QMetaObject::Connection m_MenuConnection;
    QMetaObject::Connection m_SelectConnection;
    QMetaObject::Connection m_ScrollConnection;
};

// Expects the scroll widget to be the direct parent of the control's view. With another parent, or
// no view yet, it gives null, and the callers then leave things alone or report 0.
CQVNS_MivoMyCanvasThumbScrollNSView* ScrollViewOf(const CQV_Control* pControl)
{
    auto* view = pControl ? static_cast<QWidget*>(pControl->GetNativeView()) : nullptr;
    return view ? dynamic_cast<CQVNS_MivoMyCanvasThumbScrollNSView*>(view->parentWidget()) : nullptr;
}

} // namespace

void QV_RegisterMyCanvasViews()
{
    // The static initialiser runs once however often the function is called, so no class name is
    // registered twice.
    static const bool s_Registered = [] {
        QV_RegisterWidgetClass("CQVNS_MivoMyCanvasThumbNSView", [](QWidget* pParent) -> QWidget* {
            return new CQVNS_MivoMyCanvasThumbNSView(pParent);
        });
        QV_RegisterWidgetClass("CQVNS_MivoMyCanvasThumbScrollNSView", [](QWidget* pParent) -> QWidget* {
            return new CQVNS_MivoMyCanvasThumbScrollNSView(pParent);
        });
        QV_RegisterWidgetClass("CQVNS_MivoMyPatternsThumbNSView_MyLib", [](QWidget* pParent) -> QWidget* {
            return new CQVNS_MivoMyPatternsThumbNSView_MyLib(pParent);
        });
        QV_RegisterWidgetClass("CQVNS_MivoMyPatternsThumbNSView_Image", [](QWidget* pParent) -> QWidget* {
            return new CQVNS_MivoMyPatternsThumbNSView_Image(pParent);
        });
        // The preview needs no class of its own here; its name maps to the toolkit's general
        // painted view.
        QV_RegisterWidgetClass("CQVNS_MivoMyCanvasPreviewNSView",
                               [](QWidget* pParent) -> QWidget* { return new CQVNS_PaintedView(pParent); });
        return true;
    }();
    (void)s_Registered;
}

bool QV_AttachMyCanvasGridView(CQV_MivoControlMyCanvasThumbnails* pGrid, QV_NATIVE_VIEW view)
{
    if (!pGrid || !view)
        return false;
    return QV_AttachBridge<CQVNS_MivoMyCanvasThumbNSViewControl_Impl>(pGrid, view);
}

bool QV_AttachMyPatternsGridView(CQV_MivoControlMyCanvasThumbnails* pGrid, QV_NATIVE_VIEW view, bool image)
{
    if (!pGrid || !view)
        return false;
    // The flag must match the class of the view: asking for the image bridge with a plain pattern
    // view fails the type test in Attach.
    return image ? QV_AttachBridge<CQVNS_MivoMyPatternsThumbNSViewControl_Image_Impl>(pGrid, view)
                 : QV_AttachBridge<CQVNS_MivoMyPatternsThumbNSViewControl_Impl>(pGrid, view);
}

bool QV_AttachMyCanvasPreviewView(CQV_MivoControlMyCanvasPreview* pPreview, QV_NATIVE_VIEW view)
{
    if (!pPreview || !view)
        return false;
    return QV_AttachBridge<CQVNS_PaintedView_Impl>(pPreview, view);
}

void QV_RedrawMyCanvasView(CQV_Control* pControl)
{
    // update() only queues a repaint, so several calls before the event loop runs end in one
    // paint.
    if (auto* view = pControl ? static_cast<QWidget*>(pControl->GetNativeView()) : nullptr)
        view->update();
}

void QV_SetMyCanvasGridContent(CQV_MivoControlMyCanvasThumbnails* pGrid, int64_t contentHeight, int64_t y)
{
    CQVNS_MivoMyCanvasThumbScrollNSView* scroll = ScrollViewOf(pGrid);
    if (!scroll)
        return;
    // The height and offset come from the grid itself. With signals on, each setter could run
    // OnScrolled and call back into the grid's layout.
    const QSignalBlocker quiet(scroll->Bar());
    // The height goes first because setValue clamps to the range: an offset of 600 set while the
    // maximum is still 0 would be lost.
    scroll->SetContentHeight(contentHeight);
    scroll->Bar()->setValue(int(y));
}

int64_t QV_GetMyCanvasGridScroll(const CQV_MivoControlMyCanvasThumbnails* pGrid)
{
    CQVNS_MivoMyCanvasThumbScrollNSView* scroll = ScrollViewOf(pGrid);
    return scroll ? scroll->Bar()->value() : 0;
}

void QV_ResizeMyCanvasPaneViews(CQV_Dialog* pPane, int64_t width, int64_t height)
{
    QWidget* pane = pPane && pPane->GetDialogImpl() ? pPane->GetDialogImpl()->GetWidget() : nullptr;
    if (!pane)
        return;
    constexpr int kTop = 30, kBottom = 24;
    // The area lies between a 30-point strip on top and a 24-point strip below, so a pane 500 high
    // leaves 446. Sizes never fall below 1, even for a pane smaller than the strips.
    const QRect area(0, kTop, int(std::max<int64_t>(width, 1)), int(std::max<int64_t>(height - kTop - kBottom, 1)));
    // Both widgets get the same rectangle, so either can be shown in the other's place without
    // another layout.
    for (const char* name : {"uThs", "lvTh"})
        if (QWidget* w = pane->findChild<QWidget*>(name))
            w->setGeometry(area);
    // With a height of 500 this sits at 478 and is 20 high, leaving a margin of 2 above and below
    // inside the bottom strip.
    if (QWidget* info = pane->findChild<QWidget*>("sInf"))
        info->setGeometry(4, int(height) - kBottom + 2, int(std::max<int64_t>(width - 8, 1)), kBottom - 4);
    if (QWidget* search = pane->findChild<QWidget*>("eSch")) {
        QRect r = search->geometry();
        QWidget* button = pane->findChild<QWidget*>("bSch");
        // The search field keeps its left edge and stretches to the button. In a pane 300 wide
        // with a button of 24, the field ends at 268 and the button spans 272 to 296, 4 points
        // from the edge. Without a button the field itself runs to that margin.
        const int right = int(width) - 4 - (button ? button->width() + 4 : 0);
        search->setGeometry(r.left(), r.top(), std::max(right - r.left(), 20), r.height());
        if (button)
            button->move(right + 4, button->y());
    }
}

void QV_ShowMyCanvasPaneView(CQV_Control* pControl, bool show)
{
    auto* view = pControl ? static_cast<QWidget*>(pControl->GetNativeView()) : nullptr;
    if (!view)
        return;
    // A grid is shown or hidden through its scroll widget; hiding only the inner view would leave
    // the bar on screen. Other views are switched directly.
    if (auto* scroll = dynamic_cast<CQVNS_MivoMyCanvasThumbScrollNSView*>(view->parentWidget()))
        view = scroll;
    view->setVisible(show);
}

bool QV_AttachMyCanvasListView(CQV_MivoControlMyCanvasThumbListView* pList, QV_NATIVE_VIEW view)
{
    if (!pList || !view)
        return false;
    return QV_AttachBridge<CQVNS_MivoMyCanvasThumbList_Impl>(pList, view);
}

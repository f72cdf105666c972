/*
 * Shows a font's glyphs in a scrolling Qt view and draws font samples in a list row by row. Each
 * control talks to its widget through a bridge: the widget hands mouse events to the grid, and the
 * grid calls back through its host interface to have itself repainted or measured. The grid holds
 * the scroll position; the scroll bar asks for a new one through ScrollTo and is set from the
 * grid's answer in Refresh. The attach functions tie control, bridge and widget together, and
 * until then the view paints plain grey and drops input.
 */
#include "app/library/CQVNS_MivoMyLibraryFontViews.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

#include "app/library/CQVNS_MivoMyLibraryThumbViews.h"
#include "app/library/CQV_MivoMyLibraryView_Fonts.h"
#include "toolkit/ui/CQVNS_Cairo.h"
#include "toolkit/ui/CQVNS_ControlListView_Impl.h"
#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQVNS_NSView_Impl.h"

// The glyph grid's view: shows the grid's screen surface; the scroll bar on the right
// moves the grid's window into the font's rows. No hover timer, no drags.
class CQVNS_MivoMyLibraryThumbNSView_Fonts : public QWidget, public CQVNS_CPPControlView {
public:
    // The scroll bar is a child of the view, so Qt deletes it along with the view.
    explicit CQVNS_MivoMyLibraryThumbNSView_Fonts(QWidget* pParent = nullptr)
        : QWidget(pParent), m_pScrollBar(new QScrollBar(Qt::Vertical, this))
    {
        // Without tracking, Qt reports moves only while a button is held, and the grid would get
        // no plain hover moves.
        setMouseTracking(true);
        // Qt no longer clears the background first, so paintEvent has to cover the whole area left
        // of the scroll bar itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
        QObject::connect(m_pScrollBar, &QScrollBar::valueChanged, this, [this](int value) {
            if (CQV_MivoControlMyLibraryThumbnails_Fonts* grid = Grid())
                grid->ScrollTo(value);
        });
    }

    // Null while no control is set or when the control is of another class; callers test it before
    // use.
    CQV_MivoControlMyLibraryThumbnails_Fonts* Grid() const
    {
        return dynamic_cast<CQV_MivoControlMyLibraryThumbnails_Fonts*>(m_pCPPControl);
    }
    // Width left for cells. It stops at 0 when the view is narrower than the bar: 10 pixels with a
    // bar of 15 gives 0, not -5.
    int VisibleWidth() const { return std::max(width() - m_pScrollBar->sizeHint().width(), 0); }
    // The scroll bar follows the grid's content and position; then the view repaints.
    void Refresh()
    {
        CQV_MivoControlMyLibraryThumbnails_Fonts* grid = Grid();
        if (grid) {
            long content = 0;
            grid->GetContentSize(nullptr, &content);
            // The furthest scroll position: content of 1000 in a view 400 high gives 600, and
            // content that fits gives 0.
            const int range = std::max(int(content) - height(), 0);
            // The content ended sooner than the font's slots said: back to its last row.
            if (grid->GetScrollPos() > range) {
                // Returns with the bar and the picture untouched. When the grid invalidates its
                // view, the bridge enters Refresh again, this time with a position inside the
                // range.
                grid->ScrollTo(range);
                return;
            }
            // setRange and setValue can emit valueChanged, which would call ScrollTo while the bar
            // is still half updated. The blocker holds that back until the end of this block.
            const QSignalBlocker blocker(m_pScrollBar);
            m_pScrollBar->setRange(0, range);
            m_pScrollBar->setPageStep(std::max(height(), 1));
            // A quarter of a cell per step, at least 1 so that tiny cells still scroll. A cell of
            // 60 gives 15, and a wheel notch, three steps, then moves 45.
            m_pScrollBar->setSingleStep(std::max(int(grid->GetCell() / 4), 1));
            m_pScrollBar->setValue(int(grid->GetScrollPos()));
        }
        update();
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // Child geometry is not managed by a layout here, so the bar is put back on the right edge
        // at each resize.
        const int bar = m_pScrollBar->sizeHint().width();
        m_pScrollBar->setGeometry(width() - bar, 0, bar, height());
        if (CQV_MivoControlMyLibraryThumbnails_Fonts* grid = Grid()) {
            grid->Redraw(3);
            // A taller view may leave the position past the end of the shorter range.
            grid->ScrollTo(grid->GetScrollPos());
        }
        // Comes last because the bar's range and page step depend on the new height and on the
        // position just set.
        Refresh();
    }
    void paintEvent(QPaintEvent*) override
    {
        CQV_MivoControlMyLibraryThumbnails_Fonts* grid = Grid();
        QPainter painter(this);
        // Leaves out the strip under the scroll bar, the same area that GetVisibleSize reports to
        // the grid.
        const QSize visible(VisibleWidth(), height());
        if (!grid || visible.isEmpty()) {
            painter.fillRect(rect(), QColor(0xdd, 0xdd, 0xdd));
            return;
        }
        painter.drawImage(0, 0, QV_PaintWithCairo(visible, QColor(0xdd, 0xdd, 0xdd), [grid](cairo_t* cr) {
                              grid->Paint(cr);
                              return true;
                          }));
    }
    void mousePressEvent(QMouseEvent* pEvent) override
    {
        CQV_MivoControlMyLibraryThumbnails_Fonts* grid = Grid();
        if (!grid || pEvent->button() != Qt::LeftButton)
            return;
        // The constructor sets no focus policy, so the press takes the keyboard focus explicitly.
        setFocus();
        const QPoint p = pEvent->position().toPoint();
        grid->OnLButtonDown(p.x(), p.y(), QV_NSModifierFlags(pEvent->modifiers()));
    }
    // Qt sends the second press of a double click here instead of to mousePressEvent, so the grid
    // hears of it as OnLButtonDblClk.
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override
    {
        if (CQV_MivoControlMyLibraryThumbnails_Fonts* grid = Grid()) {
            const QPoint p = pEvent->position().toPoint();
            grid->OnLButtonDblClk(p.x(), p.y(), QV_NSModifierFlags(pEvent->modifiers()));
        }
    }
    void mouseReleaseEvent(QMouseEvent* pEvent) override
    {
        if (CQV_MivoControlMyLibraryThumbnails_Fonts* grid = Grid()) {
            const QPoint p = pEvent->position().toPoint();
            grid->OnLButtonUp(p.x(), p.y(), QV_NSModifierFlags(pEvent->modifiers()));
        }
    }
    void mouseMoveEvent(QMouseEvent* pEvent) override
    {
        if (CQV_MivoControlMyLibraryThumbnails_Fonts* grid = Grid()) {
            const QPoint p = pEvent->position().toPoint();
            grid->OnMouseMove(p.x(), p.y(), QV_NSModifierFlags(pEvent->modifiers()));
        }
    }
    void wheelEvent(QWheelEvent* pEvent) override
    {
        // A standard wheel notch is 120 units. One notch up gives 1 and lowers the bar's value by
        // three single steps; setValue keeps it within the range, and a real change reaches the
        // grid through valueChanged.
        const int steps = pEvent->angleDelta().y() / 120;
        m_pScrollBar->setValue(m_pScrollBar->value() - steps * m_pScrollBar->singleStep() * 3);
        pEvent->accept();
    }

private:
    QScrollBar* m_pScrollBar;
};

namespace {

// The bridge between the glyph grid and its view, and what the grid asks of the view.
class CQVNS_MivoMyLibraryThumbNSViewControl_Fonts_Impl : public CQVNS_Control_Impl, public CQV_MivoThumbGridHost {
public:
    using CQVNS_Control_Impl::CQVNS_Control_Impl;
    // Refuses any other widget class before storing anything, so a failed attach leaves both sides
    // as they were.
    bool Attach(QWidget* pView) override
    {
        auto* view = dynamic_cast<CQVNS_MivoMyLibraryThumbNSView_Fonts*>(pView);
        if (!view)
            return false;
        m_pView = pView;
        view->SetCPPControl(static_cast<CQV_Control*>(m_pOwner));
        return true;
    }
    CQVNS_MivoMyLibraryThumbNSView_Fonts* GlyphView() const
    {
        return dynamic_cast<CQVNS_MivoMyLibraryThumbNSView_Fonts*>(m_pView.data());
    }

    // Goes through Refresh rather than a bare update, so that a change in content or position also
    // moves the scroll bar.
    void InvalidateView() override
    {
        if (CQVNS_MivoMyLibraryThumbNSView_Fonts* view = GlyphView())
            view->Refresh();
    }
    // The cells' area: the view less its scroll bar.
    void GetVisibleSize(long* pWidth, long* pHeight) override
    {
        CQVNS_MivoMyLibraryThumbNSView_Fonts* view = GlyphView();
        *pWidth = view ? view->VisibleWidth() : 0;
        *pHeight = view ? view->height() : 0;
    }
    // The pop-up stays until the mouse moves elsewhere.
    void StartHoverTimer() override {}
    void KillHoverTimer() override {}
    bool IsMouseOverView() override { return true; }
    // Glyphs are typed by a click, never dragged.
    void RunDrag(const std::vector<uint64_t>&, cairo_surface_t*, const CQV_Rect<double>&) override {}
};

// The font list's bridge: the sample column's picture is drawn when the view asks
// for it, that is when the row shows.
class CQVNS_MivoFontListView_Impl : public CQVNS_ControlListView_Impl {
public:
    using CQVNS_ControlListView_Impl::CQVNS_ControlListView_Impl;
    bool Attach(QWidget* pView) override
    {
        if (!CQVNS_ControlListView_Impl::Attach(pView))
            return false;
        // The icon size equals the size of the picture that Image draws, so the sample is shown
        // unscaled.
        if (QAbstractItemView* view = View())
            view->setIconSize(QSize(int(CQV_MivoControlMyLibraryListView_Fonts::kSampleWidth - 8),
                                    int(CQV_MivoControlMyLibraryListView_Fonts::kSampleHeight)));
        // The tree can then use one height for all rows instead of measuring them one at a time.
        if (auto* tree = qobject_cast<QTreeView*>(View()))
            tree->setUniformRowHeights(true);
        return true;
    }
    QImage Image(void* pItem, int column) override
    {
        // Column 1 holds the sample; the other columns keep the base class's picture.
        if (column != 1)
            return CQVNS_ControlListView_Impl::Image(pItem, column);
        // The cast is unchecked, so this bridge may serve only a font list; QV_AttachFontListView
        // ensures that by its parameter type.
        auto* list = static_cast<CQV_MivoControlMyLibraryListView_Fonts*>(static_cast<CQV_Control*>(m_pOwner));
        const int64_t row = RowOf(pItem);
        const QSize size(int(CQV_MivoControlMyLibraryListView_Fonts::kSampleWidth - 8),
                         int(CQV_MivoControlMyLibraryListView_Fonts::kSampleHeight));
        // The transparent ground lets the row's own background, such as its selection colour, show
        // behind the black text.
        return QV_PaintWithCairo(size, Qt::transparent, [list, row, size](cairo_t* cr) {
            cairo_set_source_rgb(cr, 0, 0, 0);
            const int64_t rect[4] = {0, 0, size.width(), size.height()};
            return list->DrawPreview(row, cr, rect);
        });
    }
};

} // namespace

void QV_RegisterMyLibraryFontViews()
{
    // The static's initializer runs once, on the first call; later calls find it done.
    static const bool s_Registered = [] {
        QV_RegisterWidgetClass("CQVNS_MivoMyLibraryThumbNSView_Fonts", [](QWidget* pParent) -> QWidget* {
            return new CQVNS_MivoMyLibraryThumbNSView_Fonts(pParent);
        });
        return true;
    }();
    (void)s_Registered;
}

bool QV_AttachFontListView(CQV_MivoControlMyLibraryListView_Fonts* pList, QV_NATIVE_VIEW view)
{
    if (!pList || !view)
        return false;
    return QV_AttachBridge<CQVNS_MivoFontListView_Impl>(pList, view);
}

bool QV_AttachGlyphGridView(CQV_MivoControlMyLibraryThumbnails_Fonts* pGrid, QV_NATIVE_VIEW view)
{
    QV_RegisterMyLibraryFontViews();
    // The widget class is checked before the bridge is made, so a wrong view costs no allocation.
    if (!pGrid || !view || !dynamic_cast<CQVNS_MivoMyLibraryThumbNSView_Fonts*>(static_cast<QWidget*>(view)))
        return false;
    auto* bridge = new CQVNS_MivoMyLibraryThumbNSViewControl_Fonts_Impl(static_cast<CQV_Control*>(pGrid));
    // The bridge is passed twice because it is both the control's implementation and the grid's
    // host. The call takes it over and deletes it on failure, so it must not be touched here
    // afterwards.
    return QV_BindThumbGridBridge(pGrid, bridge, bridge, view);
}

// Clears only the view's pointer to the grid; the bridge stays with the grid. From then on the
// view paints grey and ignores the mouse. A null grid or one with another kind of bridge is left
// alone.
void QV_DetachGlyphGridView(CQV_MivoControlMyLibraryThumbnails_Fonts* pGrid)
{
    auto* impl = pGrid ? dynamic_cast<CQVNS_MivoMyLibraryThumbNSViewControl_Fonts_Impl*>(pGrid->GetImpl()) : nullptr;
    if (CQVNS_MivoMyLibraryThumbNSView_Fonts* view = impl ? impl->GlyphView() : nullptr)
        view->SetCPPControl(nullptr);
}

// Uses the general widget bridge, since a plain container needs no painting or mouse handling of
// its own.
bool QV_AttachLibraryArea(CQV_Control* pControl, QV_NATIVE_VIEW view)
{
    if (!pControl || !view)
        return false;
    return QV_AttachBridge<TQVNS_WidgetControl_Impl<QWidget>>(pControl, view);
}

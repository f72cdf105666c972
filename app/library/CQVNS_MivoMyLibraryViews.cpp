#include "app/library/CQVNS_MivoMyLibraryViews.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "app/library/CQV_MivoControlMyLibraryTabs.h"
#include "app/library/CQV_MivoMyLibrarySplitterView.h"
#include "toolkit/ui/CQVNS_Cairo.h"
#include "toolkit/ui/CQVNS_ColorPickerViews.h"
#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_Dialog.h"

namespace {

// Presses this close to either side of the view never start a drag, so the bar
// cannot be pulled out of reach.
constexpr int kSplitterEdgeBand = 20;

} // namespace

// The split bar's view: draws the bar's pictures and passes presses and drags on
// with x in window points and y measured from the bottom of the bar.
class CQVNS_MivoMyLibrarySplitterNSView : public QWidget, public CQVNS_CPPControlView {
public:
    explicit CQVNS_MivoMyLibrarySplitterNSView(QWidget* pParent = nullptr) : QWidget(pParent)
    {
        setCursor(Qt::SplitHCursor);
    }

protected:
    CQV_MivoControlMyLibrarySplitBar* Bar() const
    {
        return dynamic_cast<CQV_MivoControlMyLibrarySplitBar*>(m_pCPPControl);
    }
    // The press point in window points, or false inside either side band.
    bool WindowPoint(QMouseEvent* pEvent, QPoint* pPoint) const
    {
        const QPoint local = pEvent->position().toPoint();
        *pPoint = window() ? mapTo(window(), local) : local;
        const int superWidth = parentWidget() ? parentWidget()->width() : width();
        return pPoint->x() >= kSplitterEdgeBand && pPoint->x() <= superWidth - kSplitterEdgeBand;
    }
    void paintEvent(QPaintEvent*) override
    {
        CQV_MivoControlMyLibrarySplitBar* bar = Bar();
        if (!bar)
            return;
        QPainter painter(this);
        painter.drawImage(0, 0, QV_PaintWithCairo(size(), palette().window().color(), [bar](cairo_t* cr) {
                              bar->Draw(cr);
                              return true;
                          }));
    }
    void mousePressEvent(QMouseEvent* pEvent) override
    {
        QPoint p;
        CQV_MivoControlMyLibrarySplitBar* bar = Bar();
        if (!bar || pEvent->button() != Qt::LeftButton || !WindowPoint(pEvent, &p))
            return;
        bar->MouseDown(p.x(), height() - p.y());
    }
    // The second press of a double click does nothing.
    void mouseDoubleClickEvent(QMouseEvent*) override {}
    void mouseMoveEvent(QMouseEvent* pEvent) override
    {
        QPoint p;
        CQV_MivoControlMyLibrarySplitBar* bar = Bar();
        if (!bar || !(pEvent->buttons() & Qt::LeftButton) || !WindowPoint(pEvent, &p))
            return;
        bar->MouseDragged(p.x(), height() - p.y());
    }
    void mouseReleaseEvent(QMouseEvent* pEvent) override
    {
        if (CQV_MivoControlMyLibrarySplitBar* bar = Bar(); bar && pEvent->button() == Qt::LeftButton)
            bar->MouseUp();
    }
};

// The plain container of the library's panes.
class CQVNS_MivoMyLibraryContainerNSView : public QWidget {
public:
    explicit CQVNS_MivoMyLibraryContainerNSView(QWidget* pParent = nullptr) : QWidget(pParent) {}
};

namespace {

class CQVNS_MivoMyLibrarySplitterNSViewControl_Impl : public CQVNS_Control_Impl {
public:
    using CQVNS_Control_Impl::CQVNS_Control_Impl;
    bool Attach(QWidget* pView) override
    {
        m_pView = pView;
        auto* view = dynamic_cast<CQVNS_MivoMyLibrarySplitterNSView*>(pView);
        if (view)
            view->SetCPPControl(static_cast<CQV_Control*>(m_pOwner));
        return view != nullptr;
    }
};

} // namespace

void QV_RegisterMyLibraryViews()
{
    static const bool s_Registered = [] {
        QV_RegisterWidgetClass("CQVNS_MivoMyLibraryTabsNSView",
                               [](QWidget* pParent) -> QWidget* { return new CQVNS_PaintedView(pParent); });
        QV_RegisterWidgetClass("CQVNS_MivoMyLibrarySplitterNSView", [](QWidget* pParent) -> QWidget* {
            return new CQVNS_MivoMyLibrarySplitterNSView(pParent);
        });
        QV_RegisterWidgetClass("CQVNS_MivoMyLibraryContainerNSView", [](QWidget* pParent) -> QWidget* {
            return new CQVNS_MivoMyLibraryContainerNSView(pParent);
        });
        return true;
    }();
    (void)s_Registered;
}

bool QV_AttachMyLibraryTabsView(CQV_MivoControlMyLibraryTabs* pControl, QV_NATIVE_VIEW view)
{
    QV_RegisterMyLibraryViews();
    if (!pControl || !view)
        return false;
    return QV_AttachBridge<CQVNS_PaintedView_Impl>(pControl, view);
}

bool QV_AttachMyLibrarySplitterView(CQV_MivoControlMyLibrarySplitBar* pControl, QV_NATIVE_VIEW view)
{
    QV_RegisterMyLibraryViews();
    if (!pControl || !view)
        return false;
    return QV_AttachBridge<CQVNS_MivoMyLibrarySplitterNSViewControl_Impl>(pControl, view);
}

void QV_ShowLibraryPage(CQV_Dialog* pPage, bool show)
{
    QWidget* w = pPage && pPage->GetDialogImpl() ? pPage->GetDialogImpl()->GetWidget() : nullptr;
    if (w)
        w->setVisible(show);
}

bool QV_EmbedLibraryPane(CQV_Dialog* pPage, CQV_Dialog* pPane)
{
    QWidget* page = pPage && pPage->GetDialogImpl() ? pPage->GetDialogImpl()->GetWidget() : nullptr;
    QWidget* pane = pPane && pPane->GetDialogImpl() ? pPane->GetDialogImpl()->GetWidget() : nullptr;
    if (!page || !pane)
        return false;
    const QRect placed = pane->geometry();
    pane->setParent(page);
    pane->setGeometry(placed);
    pane->show();
    return true;
}

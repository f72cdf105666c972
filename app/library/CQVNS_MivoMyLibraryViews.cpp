/*
 * Supplies the Qt widgets behind the library window's tab strip, split bar and pattern tree, and
 * ties them to their toolkit controls. Registration has to come before a layout names these
 * classes, so the attach and install functions call it themselves. Mouse events on the split bar
 * go from the widget to the control that its bridge set in Attach, while painting goes through
 * cairo into an image. The tree pane gets a bridge and a controller; the controller collects the
 * tagged widgets when its view loads, and the outlets function reads them back through the bridge.
 */
#include "app/library/CQVNS_MivoMyLibraryViews.h"

#include <QMouseEvent>
#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QTreeView>
#include <QWidget>

#include "app/library/CQV_MivoControlMyLibraryTabs.h"
#include "app/library/CQV_MivoMyLibrarySplitterView.h"
#include "toolkit/graphics/CQV_Icon.h"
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
        // The view draws its own pictures; a missing one leaves that part undrawn.
        m_ImageBg.LoadNamedImage("VSplitter.png");
        m_ImageGrip.LoadNamedImage("VRidges.png");
        // Until the first paint the grip's rectangle is the picture's own size at the origin;
        // without a picture it starts empty.
        if (cairo_surface_t* grip = m_ImageGrip.GetNSImage())
            m_ImageGripRect = QRectF(0, 0, cairo_image_surface_get_width(grip), cairo_image_surface_get_height(grip));
    }
    // Where the grip was drawn last, in the view's points.
    QRectF GripRect() const { return m_ImageGripRect; }

protected:
    // Looked up anew for each event: a view with no control yet, or with one of another class,
    // gives null and the mouse handlers then do nothing.
    CQV_MivoControlMyLibrarySplitBar* Bar() const
    {
        return dynamic_cast<CQV_MivoControlMyLibrarySplitBar*>(m_pCPPControl);
    }
    // The press point in window points, or false inside either side band.
    bool WindowPoint(QMouseEvent* pEvent, QPoint* pPoint) const
    {
        const QPoint local = pEvent->position().toPoint();
        *pPoint = window() ? mapTo(window(), local) : local;
        // Both limits still count as inside: with a parent 600 points wide, x from 20 to 580
        // passes, while 19 and 581 do not.
        const int superWidth = parentWidget() ? parentWidget()->width() : width();
        return pPoint->x() >= kSplitterEdgeBand && pPoint->x() <= superWidth - kSplitterEdgeBand;
    }
    void paintEvent(QPaintEvent*) override
    {
        // The drawing function gets the rectangle as four plain doubles. The image is finished
        // before drawImage returns, so whatever the function left in them can be read back below
        // and serves the next paint and GripRect.
        double grip[4] = {m_ImageGripRect.x(), m_ImageGripRect.y(), m_ImageGripRect.width(), m_ImageGripRect.height()};
        QPainter painter(this);
        painter.drawImage(0, 0, QV_PaintWithCairo(size(), palette().window().color(), [this, &grip](cairo_t* cr) {
                              Mivo_DrawSplitBar(cr, m_ImageBg.GetNSImage(), m_ImageGrip.GetNSImage(), grip);
                              return true;
                          }));
        m_ImageGripRect = QRectF(grip[0], grip[1], grip[2], grip[3]);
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
    // A move inside a side band sends nothing, so the control keeps the last point it was given
    // until the pointer comes back.
    void mouseMoveEvent(QMouseEvent* pEvent) override
    {
        QPoint p;
        CQV_MivoControlMyLibrarySplitBar* bar = Bar();
        if (!bar || !(pEvent->buttons() & Qt::LeftButton) || !WindowPoint(pEvent, &p))
            return;
        bar->MouseDragged(p.x(), height() - p.y());
    }
    // The side bands are not asked about here: a drag that ends inside one must still reach
    // MouseUp, or the control would not learn that it is over.
    void mouseReleaseEvent(QMouseEvent* pEvent) override
    {
        if (CQV_MivoControlMyLibrarySplitBar* bar = Bar(); bar && pEvent->button() == Qt::LeftButton)
            bar->MouseUp();
    }

private:
    CQV_Icon m_ImageBg{1};
    CQV_Icon m_ImageGrip{1};
    QRectF m_ImageGripRect;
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
    // The widget is kept in m_pView even when it is of another class; only the result tells the
    // caller that no control was set.
    bool Attach(QWidget* pView) override
    {
        m_pView = pView;
        auto* view = dynamic_cast<CQVNS_MivoMyLibrarySplitterNSView*>(pView);
        if (view)
            view->SetCPPControl(static_cast<CQV_Control*>(m_pOwner));
        return view != nullptr;
    }
};

// The pattern library's tree pane: its buttons and tree as outlets, the tree's
// answer to its tag, and the folder picture its rows show.
class CQVNS_MivoMyPatternsTreeView_MyLib_NSViewController : public CQVNS_DialogViewController {
public:
    // Finds the outlets before the base class's LoadView runs, so that anything called from there
    // already has them. A missing widget leaves its outlet null, and so does a tree widget that is
    // not a QTreeView.
    void LoadView() override
    {
        if (QWidget* root = GetRootView()) {
            m_buttonAddFolder = QV_FindTaggedWidget(root, QV_FourCC("bFad"));
            m_buttonDeleteFolder = QV_FindTaggedWidget(root, QV_FourCC("bFdl"));
            m_buttonAddFile = QV_FindTaggedWidget(root, QV_FourCC("bAdd"));
            m_buttonReload = QV_FindTaggedWidget(root, QV_FourCC("bRel"));
            m_lvTree = qobject_cast<QTreeView*>(QV_FindTaggedWidget(root, QV_FourCC("lFvl")));
            // A QTreeView is its own scroll area, so the tree and the scroll view are one widget
            // here, and the clipping part is its viewport.
            m_lvTreeScrollView = m_lvTree.data();
            m_lvTreeClipView = m_lvTree ? m_lvTree->viewport() : nullptr;
            m_ImageFolder = root->style()->standardIcon(QStyle::SP_DirIcon);
        }
        if (m_lvTree) {
            // One column, as wide as the pane.
            m_lvTree->header()->setStretchLastSection(true);
            m_lvTree->setHeaderHidden(true);
        }
        CQVNS_DialogViewController::LoadView();
    }
    // The tree answers to two spellings of its tag, although LoadView finds it under "lFvl" alone.
    // Without a tree both go on to the base class's lookup.
    QWidget* GetNativeControl(uint64_t tag) const override
    {
        if ((tag == QV_FourCC("lvFl") || tag == QV_FourCC("lFvl")) && m_lvTree)
            return m_lvTree;
        return CQVNS_DialogViewController::GetNativeControl(tag);
    }

    // Weak references that own nothing: Qt sets them to null when the widget is destroyed, so an
    // outlet read late gives null and not a dangling pointer.
    QPointer<QWidget> m_buttonAddFolder, m_buttonDeleteFolder, m_buttonAddFile, m_buttonReload;
    QPointer<QTreeView> m_lvTree;
    QPointer<QWidget> m_lvTreeClipView, m_lvTreeScrollView;
    QIcon m_ImageFolder;
};

// The tree pane's bridge: its controller is the pattern tree's.
class CQVNS_MivoMyPatternsTreeView_MyLib_NSViewController_Impl : public CQVNS_Dialog_Impl {
public:
    using CQVNS_Dialog_Impl::CQVNS_Dialog_Impl;
    // Null while the bridge has no controller, or has one of another class.
    CQVNS_MivoMyPatternsTreeView_MyLib_NSViewController* Controller() const
    {
        return dynamic_cast<CQVNS_MivoMyPatternsTreeView_MyLib_NSViewController*>(GetController());
    }
};

} // namespace

// The classes are registered even for a null pane, and before the bridge is made, so that the
// controller's name is known when the layout loads.
void QV_InstallMyPatternsTreeView(CQV_Dialog* pPane)
{
    QV_RegisterMyLibraryViews();
    if (pPane)
        pPane->SetDialogImpl(new CQVNS_MivoMyPatternsTreeView_MyLib_NSViewController_Impl(pPane));
}

// Either output may be null when it is not wanted; pButtons needs room for four entries. On false
// both are left as they were. True speaks only for the bridge and its controller: single entries
// are still null for widgets that were not found or are gone.
bool QV_MyPatternsTreeOutlets(CQV_Dialog* pPane, QV_NATIVE_VIEW* pTree, QV_NATIVE_VIEW* pButtons)
{
    auto* bridge = pPane ? dynamic_cast<CQVNS_MivoMyPatternsTreeView_MyLib_NSViewController_Impl*>(pPane->GetDialogImpl())
                         : nullptr;
    CQVNS_MivoMyPatternsTreeView_MyLib_NSViewController* c = bridge ? bridge->Controller() : nullptr;
    if (!c)
        return false;
    if (pTree)
        *pTree = c->m_lvTree.data();
    if (pButtons) {
        pButtons[0] = c->m_buttonAddFolder.data();
        pButtons[1] = c->m_buttonDeleteFolder.data();
        pButtons[2] = c->m_buttonAddFile.data();
        pButtons[3] = c->m_buttonReload.data();
    }
    return true;
}

void QV_RegisterMyLibraryViews()
{
    // C++ runs the initialiser of a local static once, at the first call, so the functions here
    // can call this as often as they like without registering twice.
    static const bool s_Registered = [] {
        QV_RegisterWidgetClass("CQVNS_MivoMyLibraryTabsNSView",
                               [](QWidget* pParent) -> QWidget* { return new CQVNS_PaintedView(pParent); });
        QV_RegisterWidgetClass("CQVNS_MivoMyLibrarySplitterNSView", [](QWidget* pParent) -> QWidget* {
            return new CQVNS_MivoMyLibrarySplitterNSView(pParent);
        });
        QV_RegisterWidgetClass("CQVNS_MivoMyLibraryContainerNSView", [](QWidget* pParent) -> QWidget* {
            return new CQVNS_MivoMyLibraryContainerNSView(pParent);
        });
        QV_RegisterViewController("CQVNS_MivoMyPatternsTreeView_MyLib_NSViewController", [] {
            return static_cast<CQVNS_DialogViewController*>(new CQVNS_MivoMyPatternsTreeView_MyLib_NSViewController);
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

// Does nothing for a null page, or one that has no bridge or no widget yet.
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
    // Qt's setParent moves a widget to the parent's origin and hides it, so the place is saved
    // before, put back after, and the pane shown explicitly.
    const QRect placed = pane->geometry();
    pane->setParent(page);
    pane->setGeometry(placed);
    pane->show();
    return true;
}

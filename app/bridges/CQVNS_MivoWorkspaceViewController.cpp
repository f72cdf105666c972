/*
 * Builds the main window's content from a layout and ties it to the workspace dialog that a
 * registered factory makes. QV_InstallMainWindowContent creates the one main controller; its
 * LoadView finds the layout's views, makes and initialises the workspace, adds the panels and then
 * lets the workspace attach its controls. From then on menu commands, size changes, scrolling and
 * dropped files travel from the window to the workspace, through g_pMainController or the event
 * filters. The bridge class goes the other way and applies the workspace's title and frame to the
 * window. The factory and the panel hook must be set before the install, while the scroll hook is
 * read at each scroll.
 */
#include "app/bridges/CQVNS_MivoWorkspaceViewController.h"
#include "app/bridges/CQV_MivoFooterViews.h"

#include <initializer_list>
#include <string>

#include <spdlog/spdlog.h>

#include <QAbstractButton>
#include <QAction>
#include <QDropEvent>
#include <QEvent>
#include <QMainWindow>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QAbstractScrollArea>
#include <QScrollBar>

#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQVNS_Menu_Impl.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQV_Dialog.h"
#include "app/bridges/CQV_MivoPropSideBarViews.h"
#include "app/bridges/CQV_MivoQuickbarViews.h"
#include "app/bridges/CQV_MivoToolsPanelViews.h"
#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/records/Mivo_HookLog.h"

namespace {

QV_WorkspaceFactory g_WorkspaceFactory = nullptr;
QV_WorkspacePanelHook g_WorkspacePanelHook = nullptr;
QV_MatScrollHook g_MatScrollHook = nullptr;
// Set before the layout is loaded, so code that runs during the workspace's initialisation can
// already reach the controller. The controller's destructor clears it.
CQVNS_MivoWorkspaceViewController* g_pMainController = nullptr;

constexpr const char* kWorkspaceControllerName = "CQVNS_MivoWorkspaceViewController";

// Files dropped anywhere on the main window's view go to the workspace one by one.
class WorkspaceFileDropFilter : public QObject {
public:
    explicit WorkspaceFileDropFilter(QObject* pParent) : QObject(pParent) {}

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::DragEnter || pEvent->type() == QEvent::DragMove) {
            // Drag enter and drag move events both derive from QDropEvent in Qt, so one cast
            // serves the two. A drag without URLs falls through to the base filter and reaches the
            // view as usual.
            auto* drag = static_cast<QDropEvent*>(pEvent);
            if (drag->mimeData() && drag->mimeData()->hasUrls()) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (pEvent->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(pEvent);
            // Looked up at each drop, not stored, so a drop that comes after the controller is
            // gone finds null and is left to the view.
            CQV_Dialog* workspace = g_pMainController ? g_pMainController->m_pMivoWorkspaceUI : nullptr;
            if (workspace && drop->mimeData()) {
                // URLs that are not local files are skipped, yet the drop as a whole is still
                // accepted: two files and a web link give two OnDropFile calls.
                for (const QUrl& url : drop->mimeData()->urls())
                    if (url.isLocalFile())
                        workspace->OnDropFile(CQV_Path(url.toLocalFile().toUtf8().constData()));
                drop->acceptProposedAction();
                return true;
            }
        }
        return QObject::eventFilter(pWatched, pEvent);
    }
};

// The view's size changes reach the workspace as the window's resizes did.
class WorkspaceViewResizeFilter : public QObject {
public:
    explicit WorkspaceViewResizeFilter(CQVNS_MivoWorkspaceViewController* pController) : m_pController(pController) {}

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        // One filter watches both the root view and the clip view, so each branch checks which of
        // them was resized.
        if (pEvent->type() == QEvent::Resize && pWatched == m_pController->m_pView.data())
            m_pController->OnWindowResize(m_pController->m_pView->geometry());
        // The mat draws the visible part itself: its view is as large as the clip view.
        if (pEvent->type() == QEvent::Resize && m_pClipView && pWatched == m_pClipView.data() &&
            m_pController->m_ViewMat)
            m_pController->m_ViewMat->resize(m_pClipView->size());
        // The base filter returns false, so the resized widget still handles the event itself.
        return QObject::eventFilter(pWatched, pEvent);
    }

public:
    QPointer<QWidget> m_pClipView;

private:
    CQVNS_MivoWorkspaceViewController* m_pController;
};

template <class T>
T* FindOutlet(QWidget* pRoot, const char* pName)
{
    // The search covers all descendants and also checks the type: a view with the right name but
    // another class gives null.
    return pRoot ? pRoot->findChild<T*>(QLatin1String(pName)) : nullptr;
}

} // namespace

void QV_SetWorkspaceFactory(QV_WorkspaceFactory factory)
{
    g_WorkspaceFactory = factory;
}

void QV_SetMatScrollHook(QV_MatScrollHook hook)
{
    g_MatScrollHook = hook;
}

void QV_SetWorkspacePanelHook(QV_WorkspacePanelHook hook)
{
    g_WorkspacePanelHook = hook;
}

QV_WorkspaceFactory QV_GetWorkspaceFactory() { return g_WorkspaceFactory; }
QV_MatScrollHook QV_GetMatScrollHook() { return g_MatScrollHook; }
QV_WorkspacePanelHook QV_GetWorkspacePanelHook() { return g_WorkspacePanelHook; }

CQVNS_MivoWorkspaceViewController::~CQVNS_MivoWorkspaceViewController()
{
    if (g_pMainController == this)
        g_pMainController = nullptr;
    // The workspace's parts still hold the views: it goes before them.
    CQV_Dialog* workspace = m_pMivoWorkspaceUI;
    // Cleared before the delete, so that a resize, scroll or menu command arriving while the
    // workspace is torn down finds null and returns.
    m_pMivoWorkspaceUI = nullptr;
    m_pCPPDlg = nullptr;
    delete workspace;
    // Qt takes a destroyed filter off the objects it watches, so the views need no call to remove
    // it.
    delete m_pResizeFilter;
    // A panel that was not built has a null controller here, which delete ignores.
    for (CQVNS_DialogViewController* panel :
         {m_MivoQuickbarViewController, m_MivoToolsViewController, m_MivoStatusBarViewController,
          m_MivoFooterViewController})
        delete panel;
}

CQVNS_DialogViewController* CQVNS_MivoWorkspaceViewController::MakePanelController(int panel, const char* pNib,
                                                                                  const std::string& folder)
{
    // Without the hook, or when the hook gives no dialog for this panel, no layout is read and the
    // caller gets null, which makes PlacePanel leave the placeholder alone.
    if (!g_WorkspacePanelHook)
        Mivo_HookEmpty("workspace panel");
    CQV_Dialog* part = g_WorkspacePanelHook
                           ? g_WorkspacePanelHook(m_pMivoWorkspaceUI, static_cast<QV_WORKSPACE_PANEL>(panel))
                           : nullptr;
    if (!part)
        return nullptr;
    std::string path;
    // With folder "a" and layout name "b" the first candidate is "a/b.ui". An empty folder, or a
    // file that does not exist there, leads to the English layout.
    const std::string own = folder.empty() ? std::string() : folder + "/" + pNib + ".ui";
    if (!own.empty() && CQV_Path(own.c_str()).FileExists())
        path = own;
    else if (!QV_FindEnglishNib(pNib, &path))
        return nullptr;
    CQVNS_DialogViewController* controller = QV_NewViewController(pNib);
    if (!controller || !controller->LoadNib(path, m_pView)) {
        spdlog::warn("the panel layout {} could not be read", path);
        delete controller;
        return nullptr;
    }
    controller->m_ClassName = pNib;
    // A part that already has a bridge keeps it.
    if (!part->GetDialogImpl())
        part->SetDialogImpl(new CQVNS_Dialog_Impl(part));
    part->SetController(controller);
    controller->LoadView();
    return controller;
}

namespace {

// The view takes the placeholder's frame, limits and layout cell; the placeholder goes.
void TakePlaceOf(QWidget* view, QPointer<QWidget>& placeholder)
{
    // The steps below copy what the placeholder knows before it is released. In the layout,
    // replaceWidget hands back the old layout item, which the caller owns and so deletes; it is
    // null when the placeholder was not in that layout.
    QWidget* parent = placeholder->parentWidget();
    view->setParent(parent);
    view->setGeometry(placeholder->geometry());
    view->setSizePolicy(placeholder->sizePolicy());
    view->setMinimumSize(placeholder->minimumSize());
    view->setMaximumSize(placeholder->maximumSize());
    // In the layout's cell of the placeholder, so that it keeps its place on resizes.
    if (parent && parent->layout())
        delete parent->layout()->replaceWidget(placeholder, view);
    // The view takes over the name too, so a later search by object name can still find the
    // outlet.
    view->setObjectName(placeholder->objectName());
    // Qt hides a widget when its parent changes, so it must be shown again, here after its frame
    // and limits are set.
    view->show();
    // The placeholder lives on until control returns to the event loop.
    placeholder->deleteLater();
    // The parameter refers to the controller's own outlet, so from here on GetNativeControlForTag
    // answers with the new view.
    placeholder = view;
}

} // namespace

void CQVNS_MivoWorkspaceViewController::PlacePanel(CQVNS_DialogViewController* pPanel, QPointer<QWidget>& placeholder)
{
    if (!pPanel || !pPanel->m_pView || !placeholder)
        return;
    TakePlaceOf(pPanel->m_pView, placeholder);
}

void CQVNS_MivoWorkspaceViewController::ReplaceWithPropView(QPointer<QWidget>& placeholder, int kind)
{
    // A view that already has a control is not replaced. If no new view can be made, the
    // placeholder stays as well.
    if (!placeholder || QV_GetCPPControl(placeholder))
        return;
    auto* view = static_cast<QWidget*>(
        QV_NewPropView(static_cast<QV_PROP_VIEW_KIND>(kind), placeholder->parentWidget()));
    if (view)
        TakePlaceOf(view, placeholder);
}

bool CQVNS_MivoWorkspaceViewController::LoadWorkspaceView(QWidget* pParent)
{
    std::string path;
    if (!g_WorkspaceFactory)
        Mivo_HookEmpty("workspace factory");
    // The tests run in this order, so without a factory the layout is neither searched for nor
    // loaded.
    if (!g_WorkspaceFactory || !QV_FindEnglishNib(kWorkspaceControllerName, &path) || !LoadNib(path, pParent))
        return false;
    m_ClassName = kWorkspaceControllerName;
    LoadView();
    // The factory itself may return null, so a layout that loaded well does not yet mean success.
    return m_pMivoWorkspaceUI != nullptr;
}

void CQVNS_MivoWorkspaceViewController::LoadView()
{
    QWidget* root = m_pView;
    // A second call returns here, so the workspace, the scroll connections and the resize filter
    // are made only once.
    if (!root || m_pMivoWorkspaceUI)
        return;
    // A name the layout lacks leaves its outlet null, and the later steps pass over it.
    m_ViewQuickbar = FindOutlet<QWidget>(root, "m_ViewQuickbar");
    m_ViewTools = FindOutlet<QWidget>(root, "m_ViewTools");
    m_ViewStatusBar = FindOutlet<QWidget>(root, "m_ViewStatusBar");
    m_ViewFooter = FindOutlet<QWidget>(root, "m_ViewFooter");
    m_ViewPropBar = FindOutlet<QWidget>(root, "uPrb");
    m_ViewProp = FindOutlet<QWidget>(root, "vhPr");
    m_ViewPropSplitBar = FindOutlet<QWidget>(root, "uPsp");
    m_ViewPageBar = FindOutlet<QWidget>(root, "uPgb");
    m_ViewProjectBar = FindOutlet<QWidget>(root, "uPjb");
    m_ViewMatScroll = FindOutlet<QAbstractScrollArea>(root, "uPgs");
    m_ViewMat = FindOutlet<QWidget>(root, "uPgv");
    m_MivoMenuButton = FindOutlet<QAbstractButton>(root, "bPgm");

    // The side bar's strip, parent view and split bar draw themselves: their
    // placeholders give way to the real views before the workspace binds them.
    QV_RegisterPropSideBarViews();
    QV_RegisterFooterViews();
    QV_RegisterQuickbarViews();
    QV_RegisterToolsPanelViews();
    ReplaceWithPropView(m_ViewPropBar, kQV_PropViewStrip);
    ReplaceWithPropView(m_ViewProp, kQV_PropViewParent);
    ReplaceWithPropView(m_ViewPropSplitBar, kQV_PropViewSplitBar);
    // The project bar draws itself and takes clicks as the side bar's strip does.
    ReplaceWithPropView(m_ViewProjectBar, kQV_PropViewStrip);
    // So does the page bar under the mat.
    ReplaceWithPropView(m_ViewPageBar, kQV_PropViewPageBar);

    m_pMivoWorkspaceUI = g_WorkspaceFactory ? g_WorkspaceFactory() : nullptr;
    if (!m_pMivoWorkspaceUI)
        return;
    // The bridge and the controller are set before the initialisation because GetNativeControl
    // resolves the workspace's tags through the controller.
    m_pMivoWorkspaceUI->SetDialogImpl(new CQV_MivoWorkspaceViewController_Impl(m_pMivoWorkspaceUI));
    m_pMivoWorkspaceUI->SetController(this);
    WireControls();
    m_pMivoWorkspaceUI->OnInitDialog();

    // The panels' controllers: the quick bar's layout from the active language's
    // folder, the others from the English one. A panel not built yet keeps its placeholder.
    std::string languageFolder;
    // Without a location or a folder the string stays empty, and the quick bar then uses the
    // English layout too.
    if (QV_RESOURCE_LOCATION* location = QV_GetResourceLocation())
        if (location->m_pFolder)
            languageFolder = location->m_pFolder->GetPathString();
    // The panel hook is handed the workspace, so the panels can be made only after it exists.
    m_MivoQuickbarViewController =
        MakePanelController(kQV_PanelQuickbar, "CQVNS_MivoQuickbarViewControllerPexa", languageFolder);
    m_MivoToolsViewController = MakePanelController(kQV_PanelTools, "CQVNS_MivoToolsPanelViewController", "");
    m_MivoStatusBarViewController =
        MakePanelController(kQV_PanelStatusBar, "CQVNS_MivoStatusBarViewController", "");
    m_MivoFooterViewController = MakePanelController(kQV_PanelFooter, "CQVNS_MivoFooterViewController", "");
    PlacePanel(m_MivoQuickbarViewController, m_ViewQuickbar);
    PlacePanel(m_MivoToolsViewController, m_ViewTools);
    PlacePanel(m_MivoFooterViewController, m_ViewFooter);
    PlacePanel(m_MivoStatusBarViewController, m_ViewStatusBar);

    // The workspace takes the views of its parts (the mat fills 'uPgv').
    m_pMivoWorkspaceUI->AttachControls();

    if (m_ViewMatScroll) {
        // The root view is the context object of both connections, so Qt ends them when that view
        // is destroyed.
        QObject::connect(m_ViewMatScroll->horizontalScrollBar(), &QScrollBar::valueChanged, root,
                         [this](int) { ClipChanged(); });
        QObject::connect(m_ViewMatScroll->verticalScrollBar(), &QScrollBar::valueChanged, root,
                         [this](int) { ClipChanged(); });
    }
    auto* filter = new WorkspaceViewResizeFilter(this);
    m_pResizeFilter = filter;
    root->installEventFilter(filter);
    if (m_ViewMatScroll) {
        filter->m_pClipView = m_ViewMatScroll->viewport();
        filter->m_pClipView->installEventFilter(filter);
        // The filter reports only later changes, so the size the clip view already has is applied
        // here. A clip view of 800 by 600 gives a mat view of 800 by 600, whatever the scroll
        // range is.
        if (m_ViewMat)
            m_ViewMat->resize(filter->m_pClipView->size());
    }
}

void CQVNS_MivoWorkspaceViewController::OnMenuItem(uint64_t command)
{
    if (!m_pMivoWorkspaceUI)
        return;
    // OnCommand wants a place for its result; nothing here uses it.
    int64_t result = 0;
    m_pMivoWorkspaceUI->OnCommand(command, &result);
}

QWidget* CQVNS_MivoWorkspaceViewController::GetNativeControlForTag(uint64_t tag) const
{
    // Each tag uses the same four characters that LoadView looks up as an object name, so a new
    // view has to be added in both places. A view destroyed meanwhile gives null, since the
    // outlets are QPointers.
    switch (tag) {
    case QV_FourCC("bPgm"):
        return m_MivoMenuButton;
    case QV_FourCC("uPgb"):
        return m_ViewPageBar;
    case QV_FourCC("uPgs"):
        return m_ViewMatScroll;
    case QV_FourCC("uPgv"):
        return m_ViewMat;
    case QV_FourCC("uPjb"):
        return m_ViewProjectBar;
    case QV_FourCC("uPrb"):
        return m_ViewPropBar;
    case QV_FourCC("uPsp"):
        return m_ViewPropSplitBar;
    case QV_FourCC("vhPr"):
        return m_ViewProp;
    default:
        return nullptr;
    }
}

void CQVNS_MivoWorkspaceViewController::OnWindowResize(const QRect& rect)
{
    // The comparison ends a loop: setGeometry causes a resize event, whose filter calls this
    // method again with the view's own geometry, and that equal rectangle is not set a second
    // time.
    if (m_pView && m_pView->geometry() != rect)
        m_pView->setGeometry(rect);
    if (m_pMivoWorkspaceUI)
        m_pMivoWorkspaceUI->OnSize(rect.width(), rect.height());
}

void CQVNS_MivoWorkspaceViewController::ClipChanged()
{
    if (!m_ViewMatScroll || !m_pMivoWorkspaceUI)
        return;
    // A scroll view bound to its control reports its scrolling to the workspace itself.
    if (QV_GetCPPControl(m_ViewMatScroll))
        return;
    // The visible part's origin in the mat view, as the clip view's bounds give it.
    const QPoint origin(m_ViewMatScroll->horizontalScrollBar()->value(), m_ViewMatScroll->verticalScrollBar()->value());
    // The size goes only into the log line; the hook receives the origin alone. With the scroll
    // bars at 40 and 120 it gets 40, 120.
    const QSize size = m_ViewMatScroll->viewport()->size();
    spdlog::debug("ClipChanged: {},{} -> {}, {}", origin.x(), origin.y(), size.width(), size.height());
    if (g_MatScrollHook)
        g_MatScrollHook(m_pMivoWorkspaceUI, origin.x(), origin.y());
    else
        Mivo_HookEmpty("mat scroll");
}

// ---- the workspace's bridge

QWidget* CQV_MivoWorkspaceViewController_Impl::HostWindow() const
{
    QWidget* view = GetWidget();
    // For a view without a parent, window() returns the view itself. The parent test keeps the
    // title and frame from being applied to it.
    return view && view->parentWidget() ? view->window() : nullptr;
}

QV_FRAME CQV_MivoWorkspaceViewController_Impl::GetWindowRect()
{
    QWidget* window = HostWindow();
    if (!window)
        return CQVNS_Dialog_Impl::GetWindowRect();
    // Qt's geometry leaves out the window's border and title bar. SetWindowFrame uses setGeometry,
    // which has the same meaning, so a frame read here can be set again unchanged.
    const QRect g = window->geometry();
    return QV_FRAME{double(g.x()), double(g.y()), double(g.width()), double(g.height())};
}

void CQV_MivoWorkspaceViewController_Impl::SetWindowRect(const QV_RECT& rect)
{
    SetWindowFrame(QV_RectToFrame(rect));
}

void CQV_MivoWorkspaceViewController_Impl::SetWindowFrame(const QV_FRAME& frame)
{
    QWidget* window = HostWindow();
    if (!window)
        return;
    // The conversion cuts off fractions: 10.9 becomes 10.
    window->setGeometry(int(frame.x), int(frame.y), int(frame.width), int(frame.height));
    window->update();
}

void CQV_MivoWorkspaceViewController_Impl::SetTitle(const char* pText)
{
    // Null gives an empty title. The text is kept even while there is no window, so a later change
    // of the modified state can still apply it.
    m_Title = pText ? pText : "";
    ApplyTitle();
}

void CQV_MivoWorkspaceViewController_Impl::SetModified(bool modified)
{
    if (modified == m_bModified)
        return;
    m_bModified = modified;
    ApplyTitle();
}

void CQV_MivoWorkspaceViewController_Impl::ApplyTitle()
{
    QWidget* window = HostWindow();
    if (!window)
        return;
    // Qt draws its modified mark where the title holds "[*]"; a title's own "[*]" is doubled.
    QString title = QString::fromUtf8(m_Title.c_str()).replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    // A modified "a[*]b" becomes "a[*][*]b[*]": the doubled mark shows as plain text and the last
    // one is where Qt draws its own.
    if (m_bModified)
        title += QLatin1String("[*]");
    // The title goes first because Qt warns when a window is marked modified while its title holds
    // no "[*]".
    window->setWindowTitle(title);
    window->setWindowModified(m_bModified);
}

QV_NATIVE_VIEW CQV_MivoWorkspaceViewController_Impl::GetNativeControl(uint64_t id, CQV_Control* pControl)
{
    auto* controller = dynamic_cast<CQVNS_MivoWorkspaceViewController*>(m_pController);
    if (!controller)
        return CQVNS_Dialog_Impl::GetNativeControl(id, pControl);
    QWidget* view = controller->GetNativeControlForTag(id);
    // Asking for a tag also has an effect: a view of this class is handed the asking control, and
    // a later request by another control hands it that one instead. A null view fails the cast and
    // is returned as null.
    if (auto* holder = dynamic_cast<CQVNS_CPPControlView*>(view))
        holder->SetCPPControl(pControl);
    return view;
}

// ---- what the application calls

CQV_Dialog* QV_InstallMainWindowContent(void* pNativeWindow)
{
    auto* window = static_cast<QMainWindow*>(pNativeWindow);
    // Only one main controller can exist. While it does, a further call returns null, not the
    // present workspace.
    if (!window || g_pMainController)
        return nullptr;
    // The workspace builds its menus in its initialisation: the bar must be known first.
    QMenuBar* bar = window->menuBar();
    QV_SetMainMenuBar(bar);
    QObject::connect(bar, &QMenuBar::triggered, window, [](QAction* pAction) {
        // An action that opens a submenu is not a command and is not sent.
        if (pAction && !pAction->menu())
            QV_SendMainMenuCommand(QV_GetActionTag(pAction));
    });

    auto* controller = new CQVNS_MivoWorkspaceViewController;
    g_pMainController = controller;
    // On failure the destructor resets g_pMainController, so menu commands then find no controller
    // and do nothing.
    if (!controller->LoadWorkspaceView(window)) {
        delete controller;
        return nullptr;
    }
    // The window takes ownership of its central widget.
    window->setCentralWidget(controller->m_pView);
    controller->m_pView->setAcceptDrops(true);
    // The filter is a child of the view and is destroyed with it.
    controller->m_pView->installEventFilter(new WorkspaceFileDropFilter(controller->m_pView));
    return controller->m_pMivoWorkspaceUI;
}

void QV_SetWorkspaceWindowModified(CQV_Dialog* pWorkspace, bool modified)
{
    // A null workspace, or one whose bridge is of another class, is ignored.
    if (auto* impl = pWorkspace ? dynamic_cast<CQV_MivoWorkspaceViewController_Impl*>(pWorkspace->GetDialogImpl()) : nullptr)
        impl->SetModified(modified);
}

CQV_Dialog* QV_GetMainWorkspace()
{
    return g_pMainController ? g_pMainController->m_pMivoWorkspaceUI : nullptr;
}

void QV_SendMainMenuCommand(uint64_t command)
{
    spdlog::debug("Mainmenuitem: {}", command);
    if (g_pMainController)
        g_pMainController->OnMenuItem(command);
}

void QV_ReleaseMainWindowContent()
{
    // The destructor clears the pointer before it deletes the workspace, so QV_GetMainWorkspace
    // already returns null during the teardown.
    delete g_pMainController;
    g_pMainController = nullptr;
}

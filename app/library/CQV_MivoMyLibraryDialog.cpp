/*
 * Hosts three library pages as child windows under a tab strip and shows one at a time.
 * CreateViews makes the page objects, OnInitDialog gives them their windows, and SelectView then
 * swaps the visible one. The unique_ptr members own the pages, while m_Views and m_pCurView in the
 * base only borrow them. The setters work before or after the pages exist: each stores its value
 * for CreateViews to pass on and also hands it to a page already made.
 */
#include "app/library/CQV_MivoMyLibraryDialog.h"

#include <algorithm>

#include "app/library/CQVNS_MivoMyLibraryViews.h"
#include "app/library/CQV_MivoMyLibraryManager.h"
#include "app/library/CQV_MivoMyLibraryView_Fonts.h"
#include "app/library/CQV_MivoMyLibraryView_MyLibrary.h"
#include "app/library/CQV_MivoMyLibraryView_Projects.h"

namespace {

constexpr unsigned long kDesignTitle = 1241;
constexpr unsigned long kFontsTitle = 1242;
constexpr unsigned long kProjectsTitle = 1243;
constexpr uint64_t kTabBarTag = QV_FourCC("uMyb");
constexpr uint64_t kMenuButtonTag = QV_FourCC("bMym");
constexpr uint64_t kViewTag = QV_FourCC("vVew");
constexpr int64_t kMenuButtonWidth = 42;

struct PageNib {
    const char* pController;
    int64_t nDialogId;
};
// In the order of the pages: designs, fonts, projects.
const PageNib kPageNibs[3] = {
    {CQV_MivoMyLibraryView_MyLibrary::kControllerClass, 2181},
    {CQV_MivoMyLibraryView_Fonts::kControllerClass, 2184},
    {CQV_MivoMyLibraryView_Projects::kControllerClass, 2187},
};

} // namespace

CQV_MivoMyLibraryDialog::CQV_MivoMyLibraryDialog(CQV_MivoWorkspaceHost* pWorkspace)
    : CQV_MivoMyLibraryUI(pWorkspace), m_Tabs(this)
{
    // The layouts name the library's own view classes.
    QV_RegisterMyLibraryViews();
}

CQV_MivoMyLibraryDialog::~CQV_MivoMyLibraryDialog()
{
    // The owning unique_ptr members are destroyed after this body but before the base class, so
    // the base's borrowed pointers are dropped first and its destructor never sees freed pages.
    m_Views.clear();
    m_pCurView = nullptr;
}

bool CQV_MivoMyLibraryDialog::CreateViews()
{
    // A repeated call keeps the pages, so pointers given out by the getters and held in m_Views
    // stay valid.
    if (m_pDesignView)
        return true;
    const CQV_String design(kDesignTitle), fonts(kFontsTitle), projects(kProjectsTitle);
    m_pDesignView = std::make_unique<CQV_MivoMyLibraryView_MyLibrary>(this, m_pWorkspace, design.GetString());
    m_pFontsPage = std::make_unique<CQV_MivoMyLibraryView_Fonts>(this, m_pWorkspace, fonts.GetString());
    m_pFontsPage->SetHost(m_pHost);
    m_pFontsPage->SetFontManager(m_pFontManager);
    m_pProjectsPage = std::make_unique<CQV_MivoMyLibraryView_Projects>(this, m_pWorkspace, projects.GetString());
    m_pProjectsPage->SetHost(m_pHost);
    m_pProjectsPage->SetManager(m_pProjectManager);
    // The cast gives null for no manager or one of another kind; the design page then waits for
    // ShowManager to bring its manager.
    if (auto* manager = dynamic_cast<CQV_MivoMyLibraryManager_MyLibrary*>(m_pManager))
        m_pDesignView->SetManager(manager);
    m_pDesignView->m_WorkspaceCommand = m_WorkspaceCommand;
    m_pDesignView->m_PlaceEntry = m_PlaceEntry;
    m_pMyLibraryView = m_pDesignView.get();
    m_pFontsView = m_pFontsPage.get();
    m_pProjectsView = m_pProjectsPage.get();
    // The order is shared with kPageNibs, which OnInitDialog reads with the same index: swapping
    // two entries here alone would give a page another page's controller and layout.
    m_Views = {m_pMyLibraryView, m_pFontsView, m_pProjectsView};
    m_pCurView = m_pMyLibraryView;
    return true;
}

bool CQV_MivoMyLibraryDialog::OnInitDialog()
{
    QV_RegisterMyLibraryViews();
    AttachControl(kTabBarTag, &m_Tabs);
    AttachControl(kMenuButtonTag, &m_MenuButton);
    m_Tabs.OnCreate(kTabBarTag, 0, 0);
    GetClientRect(&m_rcInit);
    CreateViews();
    for (size_t i = 0; i < m_Views.size(); ++i) {
        // The bottom edge never rises above the strip: a client height of 600 gives a page from 22
        // to 600, a height of 10 gives 22 to 22, an empty page rather than a negative one.
        const QV_RECT rect(0, kTabStripHeight, m_rcInit.Width(), std::max<int64_t>(m_rcInit.Height(), kTabStripHeight));
        m_Views[i]->CreateChild(QV_GetAppInstance(), kPageNibs[i].pController, int64_t(kViewTag), &rect, this,
                                kPageNibs[i].nDialogId, true);
        QV_ShowLibraryPage(m_Views[i], false);
    }
    // CreateViews made the design page current, but the loop has just hidden every page. Cleared,
    // it leaves SelectView no previous page to compare with or hide.
    m_pCurView = nullptr;
    SelectView(0);
    OnSize(m_rcInit.Width(), m_rcInit.Height());
    return true;
}

int CQV_MivoMyLibraryDialog::Show(bool show)
{
    if (show) {
        ShowWindow(true);
        BringToFront();
    } else {
        HideWindow();
    }
    return 1;
}

bool CQV_MivoMyLibraryDialog::IsVisible()
{
    return IsWindowVisible();
}

bool CQV_MivoMyLibraryDialog::SelectView(int64_t index)
{
    // Taken before the base call, which moves m_pCurView to the new page; afterwards the old one
    // could no longer be found to hide it.
    CQV_MivoMyLibraryViewUI* previous = m_pCurView;
    if (!CQV_MivoMyLibraryUI::SelectView(index))
        return false;
    // Choosing the page already shown must not hide it; it is just laid out and shown again.
    if (previous && previous != m_pCurView)
        QV_ShowLibraryPage(previous, false);
    // Laid out while still hidden, because the window may have been resized since this page was
    // last current and OnSize reaches only the current one.
    LayOutCurrentView();
    if (m_pCurView)
        QV_ShowLibraryPage(m_pCurView, true);
    m_Tabs.Redraw();
    return true;
}

void CQV_MivoMyLibraryDialog::LayOutCurrentView()
{
    if (!m_pCurView)
        return;
    QV_RECT client;
    GetClientRect(&client);
    // With a client height of 600 the page gets 578 below the 22 of the strip; below 22 it gets 0.
    // The page's OnSize receives this reduced height, not the window's.
    const int64_t height = std::max<int64_t>(client.Height() - kTabStripHeight, 0);
    m_pCurView->SetWindowRect(QV_RECT(0, kTabStripHeight, client.Width(), kTabStripHeight + height));
    m_pCurView->OnSize(client.Width(), height);
}

int CQV_MivoMyLibraryDialog::OnSize(int64_t width, int64_t height)
{
    (void)height;
    // Skipped until OnInitDialog has attached the control. The height argument is not needed, as
    // LayOutCurrentView reads the client area itself.
    if (!m_Tabs.IsNotAttached())
        m_Tabs.MoveWindow(QV_RECT(0, 0, width, kTabStripHeight));
    if (!m_MenuButton.IsNotAttached())
        m_MenuButton.MoveWindow(QV_RECT(width - kMenuButtonWidth - 4, 1, width - 4, kTabStripHeight - 1));
    LayOutCurrentView();
    return 0;
}

int CQV_MivoMyLibraryDialog::OnCommand(uint64_t command, int64_t* pResult)
{
    if (command == kMenuButtonTag) {
        if (m_pCurView)
            m_pCurView->ShowBarMenu(&m_MenuButton);
        return 1;
    }
    return CQV_Dialog::OnCommand(command, pResult);
}

void CQV_MivoMyLibraryDialog::OnMenuCommand(uint64_t code)
{
    CQV_MivoMyLibraryUI::OnMenuCommand(code);
}

void CQV_MivoMyLibraryDialog::RefreshKindView(int64_t kind)
{
    m_nLastRefreshedKind = kind;
    // A page object can exist before its window does, so the reload waits for the window as well
    // as the pointer.
    if (kind == CQV_MivoMyLibraryManager::kMyLibrary && m_pMyLibraryView && m_pMyLibraryView->GetDialogImpl())
        m_pMyLibraryView->Reload();
}

void CQV_MivoMyLibraryDialog::RefreshCurrentView()
{
    if (m_pCurView)
        m_pCurView->OnFolderSelected(m_pCurView->GetLastFolder());
}

void CQV_MivoMyLibraryDialog::ShowManager(CQV_MivoMyLibraryManager* pManager)
{
    m_pManager = pManager;
    auto* manager = dynamic_cast<CQV_MivoMyLibraryManager_MyLibrary*>(pManager);
    // A null manager or one of another kind is remembered in m_pManager but does not reach the
    // design page.
    if (m_pDesignView && manager) {
        m_pDesignView->SetManager(manager);
        // A window built before the manager was known shows its folders now.
        if (m_pDesignView->GetController())
            m_pDesignView->FillTree();
    }
}

void CQV_MivoMyLibraryDialog::SetPlaceEntry(std::function<bool(CQV_MivoFileEntry*)> place)
{
    // The argument is empty-handed after the move, so the page below is given the member, not the
    // parameter.
    m_PlaceEntry = std::move(place);
    if (m_pDesignView)
        m_pDesignView->m_PlaceEntry = m_PlaceEntry;
}

void CQV_MivoMyLibraryDialog::SetWorkspaceCommand(std::function<bool(uint64_t)> command)
{
    m_WorkspaceCommand = std::move(command);
    if (m_pDesignView)
        m_pDesignView->m_WorkspaceCommand = m_WorkspaceCommand;
}

void CQV_MivoMyLibraryDialog::SetLibraryHost(CQV_MivoLibraryHost* pHost)
{
    // Only the fonts and projects pages take the host, here as in CreateViews.
    m_pHost = pHost;
    if (m_pFontsPage)
        m_pFontsPage->SetHost(pHost);
    if (m_pProjectsPage)
        m_pProjectsPage->SetHost(pHost);
}

void CQV_MivoMyLibraryDialog::SetProjectManager(CQV_MivoMyLibraryManager_Projects* pManager)
{
    m_pProjectManager = pManager;
    if (m_pProjectsPage) {
        // Handed over before FillTree, so that the tree is filled from the new manager.
        m_pProjectsPage->SetManager(pManager);
        // A window built before the manager was known shows its folders now.
        if (m_pProjectsPage->GetDialogImpl())
            m_pProjectsPage->FillTree();
    }
}

void CQV_MivoMyLibraryDialog::SetFontManager(CQV_MivoMyLibraryManager_Fonts* pManager)
{
    m_pFontManager = pManager;
    if (m_pFontsPage)
        m_pFontsPage->SetFontManager(pManager);
}

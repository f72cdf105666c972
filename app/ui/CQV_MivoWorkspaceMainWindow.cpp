// The workspace in the real main window: the views of its parts, the welcome
// window over them and the current document on the mat.

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoDocUnit.h"
#include "app/ui/shell/CQV_MivoWelcomeUI.h"
#include "app/ui/CQV_MivoWorkspaceDialog5.h"
#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "platform/QV_Application.h"

namespace {

// Resize anchors of the window's parts, in the order the anchor list takes them:
// move x, move y, size x, size y.
struct MIVO_MAIN_ANCHOR {
    const char* pPart;
    bool bMoveX, bMoveY, bSizeX, bSizeY;
};
constexpr MIVO_MAIN_ANCHOR kMainWindowAnchors[] = {
    {"uPgs", false, false, true, true},  {"uPjb", false, false, true, false},
    {"uPgb", false, true, true, false},  {"bPgm", true, false, false, false},
    {"uPrb", true, false, false, true},  {"vhPr", true, false, false, true},
    {"uPsp", true, false, false, true},  {"tools", false, false, false, true},
    {"quickbar", false, false, true, false}, {"footer", false, false, true, false},
    {"statusbar", false, true, true, false},
};

} // namespace

void CQV_MivoWorkspaceDialog::SetWindowModified(bool modified)
{
    QV_SetWorkspaceWindowModified(this, modified);
}

bool CQV_MivoWorkspaceDialog::ExitProgram(bool terminate)
{
    CQV_MivoWorkspaceUI::ExitProgram(terminate);
    // The event loop ends once this command has returned to it.
    if (terminate)
        QV_TerminateApplication();
    return true;
}

bool CQV_MivoWorkspaceDialog5::AttachControls()
{
    // Only the main window's controller has the views; a workspace without one
    // (tests, tools) keeps its parts bare.
    if (GetController() && !m_MatControl.GetViewBridge())
        AttachControl(QV_FourCC("uPgv"), &m_MatControl);
    // The mat's view sits in the scroll view's clip area: the mat goes first.
    if (GetController() && !m_MatScrollView.GetBridge())
        AttachControl(QV_FourCC("uPgs"), &m_MatScrollView);
    // The side bar: the parent view first (its groups' containers live in it), then
    // the split bar and the strip, whose creation lays the groups out.
    if (GetController() && !m_PropertiesParent.GetImpl() && AttachControl(QV_FourCC("vhPr"), &m_PropertiesParent)) {
        AttachControl(QV_FourCC("uPsp"), &m_SplitBar);
        AttachControl(QV_FourCC("uPrb"), &m_SideBar);
        m_SideBar.OnCreate(0, 0, 0);
    }
    // The project bar draws itself in its view.
    if (GetController() && m_pProjectBar && m_pProjectBar->IsNotAttached() &&
        AttachControl(QV_FourCC("uPjb"), m_pProjectBar))
        m_pProjectBar->Redraw();
    // The page bar draws its tabs in its view under the mat.
    if (GetController() && m_PageBar.IsNotAttached() && AttachControl(QV_FourCC("uPgb"), &m_PageBar))
        m_PageBar.OnCreate(0, 0, 0);
    // The page menu button lists the pages as it opens.
    if (GetController() && m_MenuButton.IsNotAttached() && AttachControl(QV_FourCC("bPgm"), &m_MenuButton))
        m_MenuButton.SetMenuCallback(
            [](CQV_MivoMenuButton*, void* pData) { static_cast<CQV_MivoWorkspaceDialog5*>(pData)->RefillPageMenuButton(); },
            this);
    QV_RECT client(0, 0, 0, 0);
    GetClientRect(&client);
    if (m_ControlAnchors.GetCount() == 0) {
        m_ControlAnchors.SetInitialSize(client.Width(), client.Height());
        // The other parts are not controls yet: their entries keep the flags, and the
        // window's own layout keeps their views in place meanwhile.
        for (const MIVO_MAIN_ANCHOR& a : kMainWindowAnchors)
            m_ControlAnchors.AddControl(nullptr, a.bMoveX, a.bMoveY, a.bSizeX, a.bSizeY);
    }
    // The handle icons follow the current handle style.
    m_MatControl.SetHandleStyle(m_MatControl.GetHandleStyle());
    if (CQV_MivoData* document = GetCurrentData()) {
        double width = 0, height = 0;
        int64_t materialWidth = 0, materialHeight = 0;
        document->GetMatSize(&width, &height);
        document->GetMaterialSizeRaw(&materialWidth, &materialHeight);
        SetMatView(0, width, height);
        SetMatDisplaySize(materialWidth, materialHeight, true);
        UpdateMatView(0);
    }
    return true;
}

void CQV_MivoWorkspaceDialog::ShowWelcome(bool show)
{
    // Its view leaves the main view before the window is deleted.
    if (!show && m_pWelcome)
        m_pWelcome->Detach();
    CQV_MivoWorkspaceUI::ShowWelcome(show);
    if (!show || !m_pWelcome || m_pWelcome->GetController())
        return;
    QV_RECT client(0, 0, 0, 0);
    GetClientRect(&client);
    m_pWelcome->ShowOver(this, CQV_Rect<long>(0, 0, long(client.Width()), long(client.Height())));
}

void CQV_MivoWorkspaceDialog::SetMatView(int64_t mode, double width, double height)
{
    CQV_MivoData* document = GetCurrentData();
    if (!document || width <= 0 || height <= 0)
        return;
    const unsigned flags = unsigned((mode * 4) % 8) + (document->m_Orientation == 1 ? 2u : 1u);
    m_MatControl.SetMatSize(flags, width, height);
    UpdateMatSizeMenu(nullptr);
    UpdateScrollRange();
    // The document keeps the fitting zoom too, so the zoom field and the next step agree.
    if (mode & 2)
        SetZoom(m_MatControl.GetFitZoom(), 0, 0);
    // The mat picture is painted anew for the new size.
    m_MatControl.UpdateView(QV_MAT_UPDATE_MAT);
}

void CQV_MivoWorkspaceDialog::SetMatDisplaySize(int64_t width, int64_t height, bool whole)
{
    CQV_MivoData* document = GetCurrentData();
    if (!document || width <= 0 || height <= 0)
        return;
    const unsigned flags = (whole ? 4u : 0u) + (document->m_Orientation == 1 ? 2u : 1u);
    m_MatControl.SetMaterialSize(flags, double(width) / mivo_doc_unit::kMilsPerInch,
                                 double(height) / mivo_doc_unit::kMilsPerInch);
}

/*
 * Creates the welcome window as a child of the workspace's view and turns its buttons into
 * workspace commands. ShowOver loads the layout and shows it, and OnInitDialog binds the controls
 * before filling them. Opening a project can delete this object, so the calls into the workspace
 * come last and use a local pointer.
 */
#include "app/ui/shell/CQV_MivoWelcomeUI.h"

#include "app/bridges/CQV_MivoQuickbarViews.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/graphics/CQV_ImagePng.h"

namespace {
constexpr const char* kWelcomeLayout = "CQVNS_MivoWelcomeWindowController";
constexpr int64_t kWelcomeDialogNumber = 2235;
} // namespace

bool CQV_MivoWelcomeUI::ShowOver(CQV_Dialog* pWorkspaceView, const CQV_Rect<long>& frame)
{
    // Kept before the checks, so GetFrame answers with the new frame even when the window could
    // not be created.
    m_Frame = frame;
    if (!pWorkspaceView || !pWorkspaceView->GetController())
        return false;
    const QV_RECT rect(frame.left, frame.top, frame.right, frame.bottom);
    // The layout's background view.
    QV_RegisterQuickbarViews();
    if (!CreateChild(QV_GetAppInstance(), kWelcomeLayout, 0, &rect, pWorkspaceView, kWelcomeDialogNumber, true))
        return false;
    ShowWindow(true);
    return true;
}

bool CQV_MivoWelcomeUI::AttachControls()
{
    AttachControl(QV_FourCC("uThb"), &m_Thumbs);
    AttachControl(QV_FourCC("uLog"), &m_ImageLogo);
    AttachControl(QV_FourCC("sRnm"), &m_TextName);
    AttachControl(QV_FourCC("bNew"), &m_ButtonNew);
    AttachControl(QV_FourCC("bOpn"), &m_ButtonOpen);
    AttachControl(QV_FourCC("bRec"), &m_ButtonRecover);
    return true;
}

bool CQV_MivoWelcomeUI::InitControls()
{
    m_TextName.SetText("", false);
    // Without its picture the logo stays empty.
    CQV_Path logo;
    CQV_ImagePng picture;
    // The path is looked up first and the file loaded only if it was found. The grey background is
    // set only along with a loaded picture.
    if (QV_GetBundleResourceURLPath(&logo, "app_pexa.png") && picture.LoadFromFile(logo)) {
        m_ImageLogo.SetBackground(CQV_Color(242 / 255.0, 242 / 255.0, 242 / 255.0));
        m_ImageLogo.SetImage(picture, 0);
    }
    return true;
}

bool CQV_MivoWelcomeUI::OnInitDialog()
{
    // The order matters: InitControls sets the text and picture of controls bound here.
    AttachControls();
    InitControls();
    return true;
}

void CQV_MivoWelcomeUI::SetRecentName(const CQV_String& name)
{
    m_TextName.SetText(name.GetString(), false);
}

void CQV_MivoWelcomeUI::OpenRecent(const CQV_Path& path)
{
    // The workspace deletes this window once the project is open.
    if (CQV_MivoWorkspaceHost* workspace = m_pWorkspace)
        workspace->OpenFile(path, 0);
}

int CQV_MivoWelcomeUI::OnCommand(uint64_t command, int64_t* pResult)
{
    // Zero stands for a command this window does not forward.
    uint64_t forwarded = 0;
    if (command == QV_FourCC("bNew"))
        forwarded = QV_FourCC("new ");
    else if (command == QV_FourCC("bOpn"))
        forwarded = QV_FourCC("open");
    else if (command == QV_FourCC("bRec"))
        forwarded = command;
    if (!forwarded || !m_pWorkspace)
        return 0;
    // The workspace may delete this window while it handles the command.
    CQV_MivoWorkspaceHost* workspace = m_pWorkspace;
    // No member may be read after this call.
    workspace->OnCommand(forwarded, pResult);
    // Answers 1 whatever the workspace returned, as the command has been passed on.
    return 1;
}

void CQV_MivoWelcomeUI::SetFrame(const CQV_Rect<long>& frame)
{
    m_Frame = frame;
    // Before the window exists only the stored frame changes. ShowOver later replaces it with its
    // own argument.
    if (GetController())
        SetWindowRect(QV_RECT(frame.left, frame.top, frame.right, frame.bottom));
}

#pragma once
// The welcome window shown over the main window while no project is open: its
// New Project, Open Project and Recover buttons, and the previews of the recent
// projects with the name of the one under the pointer.

#include <cstdint>

#include "app/ui/shell/CQV_MivoControlWelcomeRecentThumbs.h"
#include "toolkit/core/CQV_Point.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlImage.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoWorkspaceHost;
class CQV_Path;

class CQV_MivoWelcomeUI : public CQV_Dialog {
public:
    explicit CQV_MivoWelcomeUI(CQV_MivoWorkspaceHost* pWorkspace) : m_Thumbs(this), m_pWorkspace(pWorkspace) {}

    // Loads the layout over the workspace's view (number 2235) and places it on
    // the frame; false when the workspace has no view to cover.
    bool ShowOver(CQV_Dialog* pWorkspaceView, const CQV_Rect<long>& frame);
    bool AttachControls() override;
    bool InitControls() override;
    bool OnInitDialog() override;
    // 'bNew' and 'bOpn' reach the workspace as 'new ' and 'open', 'bRec' as itself.
    int OnCommand(uint64_t command, int64_t* pResult) override;

    // The name of the recent project under the pointer (empty: none).
    virtual void SetRecentName(const CQV_String& name);
    virtual void OpenRecent(const CQV_Path& path);
    // The workspace turns the previews off before it deletes the window.
    virtual void EnableRecent(bool enable) { m_Thumbs.Enable(enable); }

    // Left, top, right, bottom in the main view's coordinates.
    virtual CQV_Rect<long> GetFrame() const { return m_Frame; }
    virtual void SetFrame(const CQV_Rect<long>& frame);

    CQV_MivoControlWelcomeRecentThumbs m_Thumbs;
    CQV_ControlImage m_ImageLogo;
    CQV_ControlStaticText m_TextName;
    CQV_ControlButton m_ButtonNew;
    CQV_ControlButton m_ButtonOpen;
    CQV_ControlButton m_ButtonRecover;
    CQV_MivoWorkspaceHost* m_pWorkspace;
    CQV_Rect<long> m_Frame;
};

#pragma once
// The welcome window shown over the main window while no project is open: for
// now only its New Project and Open Project buttons (the logo, the previews of
// recent projects and the recovered documents come later).

#include <cstdint>

#include "toolkit/core/CQV_Point.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoWorkspaceUI;

class CQV_MivoWelcomeUI : public CQV_Dialog {
public:
    explicit CQV_MivoWelcomeUI(CQV_MivoWorkspaceUI* pWorkspace) : m_pWorkspace(pWorkspace) {}

    // Loads the layout over the workspace's view (number 2235) and places it on
    // the frame; false when the workspace has no view to cover.
    bool ShowOver(CQV_Dialog* pWorkspaceView, const CQV_Rect<long>& frame);
    // 'bNew' and 'bOpn' reach the workspace as 'new ' and 'open'.
    int OnCommand(uint64_t command, int64_t* pResult) override;

    // Left, top, right, bottom in the main view's coordinates.
    virtual CQV_Rect<long> GetFrame() const { return m_Frame; }
    virtual void SetFrame(const CQV_Rect<long>& frame);

    CQV_MivoWorkspaceUI* m_pWorkspace;
    CQV_Rect<long> m_Frame;
};

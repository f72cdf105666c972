#pragma once
// The window parts around the mat: the footer with its tool sections, the quick bar,
// the status bar, the project bar, the welcome window, the transparent background,
// the header and the menu bar view. Each is constructed with the workspace.

#include <cstdint>
#include <string>

#include "app/ui/shell/CQV_MivoControlProjectBar.h"
#include "app/ui/shell/CQV_MivoFooterUI.h"
#include "app/ui/shell/CQV_MivoQuickbarUI.h"
#include "app/ui/shell/CQV_MivoStatusBarUI.h"
#include "app/ui/canvas/CQV_MivoToolsPanel.h"
#include "app/ui/shell/CQV_MivoWelcomeUI.h"
#include "app/ui/host/CQV_MivoWorkspaceWindow.h"
#include "toolkit/core/CQV_Point.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_ControlButton.h"

class CQV_MivoTransparentBgUI : public CQV_MivoWorkspacePart {
public:
    using CQV_MivoWorkspacePart::CQV_MivoWorkspacePart;
};

class CQV_MivoHeaderUI : public CQV_MivoWorkspacePart {
public:
    using CQV_MivoWorkspacePart::CQV_MivoWorkspacePart;
};

class CQV_MivoMenubarUI : public CQV_MivoWorkspacePart {
public:
    using CQV_MivoWorkspacePart::CQV_MivoWorkspacePart;
};

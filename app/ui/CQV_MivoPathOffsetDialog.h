#pragma once
// The path offset window on a page's selection. Until its view exists it only knows
// the workspace and the page it works on.

#include "app/ui/CQV_MivoWorkspaceWindow.h"

class CQV_MivoPathOffsetDialog : public CQV_MivoPageWindow {
public:
    using CQV_MivoPageWindow::CQV_MivoPageWindow;
};

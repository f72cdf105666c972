#pragma once
// The bridges of the workspace's view and of the main view. The least the
// workspace needs: they know their workspace; the native views are the platform
// layer's, which derives from them.

#include "app/ui/CQV_MivoWorkspaceWindow.h"

class CQV_MivoWorkspaceView_Impl : public CQV_MivoWorkspacePart {
public:
    using CQV_MivoWorkspacePart::CQV_MivoWorkspacePart;
};

class CQV_MivoMainView_Impl : public CQV_MivoWorkspacePart {
public:
    using CQV_MivoWorkspacePart::CQV_MivoWorkspacePart;
};

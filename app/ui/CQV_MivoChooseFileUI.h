#pragma once
// The open, save and folder choosers of the workspace's factories. The least the
// workspace needs: constructed with the workspace; the file panels are the
// platform layer's.

#include "app/ui/host/CQV_MivoWorkspaceWindow.h"
#include "toolkit/core/CQV_Path.h"

class CQV_MivoChooseFileUI : public CQV_MivoWorkspacePart {
public:
    using CQV_MivoWorkspacePart::CQV_MivoWorkspacePart;

    // Asks for a path; no panel exists in this layer, so nothing is chosen.
    virtual bool Run() { return false; }

    CQV_Path m_Path;
};

class CQV_MivoSaveFileUI : public CQV_MivoChooseFileUI {
public:
    using CQV_MivoChooseFileUI::CQV_MivoChooseFileUI;
};

class CQV_MivoChooseFolderUI : public CQV_MivoChooseFileUI {
public:
    using CQV_MivoChooseFileUI::CQV_MivoChooseFileUI;
};

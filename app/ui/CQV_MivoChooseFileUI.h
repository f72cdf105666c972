#pragma once
// The open, save and folder choosers of the workspace's factories. The least the
// workspace needs: constructed with the workspace; the file panels are the
// platform layer's.

#include "toolkit/core/CQV_Path.h"

class CQV_MivoWorkspaceUI;

class CQV_MivoChooseFileUI {
public:
    explicit CQV_MivoChooseFileUI(CQV_MivoWorkspaceUI* pWorkspace) : m_pWorkspace(pWorkspace) {}
    CQV_MivoChooseFileUI(const CQV_MivoChooseFileUI&) = delete;
    CQV_MivoChooseFileUI& operator=(const CQV_MivoChooseFileUI&) = delete;
    virtual ~CQV_MivoChooseFileUI() = default;

    // Asks for a path; no panel exists in this layer, so nothing is chosen.
    virtual bool Run() { return false; }

    CQV_MivoWorkspaceUI* m_pWorkspace;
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

#pragma once
// The open, save and folder choosers of the workspace's factories: each holds the
// settings of its panel and offers presets of the filters the workspace's commands
// need; Run shows the panel and keeps the path chosen.

#include <memory>

#include "app/ui/host/CQV_MivoWorkspaceWindow.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/ui/CQV_FileDialog.h"

class CQV_MivoChooseFileUI : public CQV_MivoWorkspacePart {
public:
    using CQV_MivoWorkspacePart::CQV_MivoWorkspacePart;

    // A combined filter, one filter per pattern and "All Files", each preset.
    virtual void SetProjectFilters();
    virtual void SetReadableFilters();
    virtual void SetImageFilters();
    virtual void SetFontFilters();
    // Shows the open panel; true with m_Path set when a file was chosen.
    virtual bool Run();

    CQV_FileDialogSettings m_Settings;
    CQV_Path m_Path;
};

class CQV_MivoSaveFileUI : public CQV_MivoWorkspacePart {
public:
    explicit CQV_MivoSaveFileUI(CQV_MivoWorkspaceHost* pWorkspace)
        : CQV_MivoWorkspacePart(pWorkspace), m_pSettings(std::make_unique<CQV_FileDialogSettings>())
    {
    }

    // One filter per pattern, no combined filter and no "All Files".
    virtual void SetProjectFilters();
    virtual void SetExportFilters();
    // Shows the save panel; true with m_Path set when a place was chosen.
    virtual bool Run();

    std::unique_ptr<CQV_FileDialogSettings> m_pSettings;
    CQV_Path m_Path;
};

class CQV_MivoChooseFolderUI : public CQV_MivoWorkspacePart {
public:
    using CQV_MivoWorkspacePart::CQV_MivoWorkspacePart;

    // Shows the choose-folder panel; true with m_Path set when a folder was chosen.
    virtual bool Run();

    CQV_FileDialogSettings m_Settings;
    CQV_Path m_Path;
};

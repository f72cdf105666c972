// The platform layer's open and save panels for project files.

#include <iterator>

#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/ui/CQV_MivoWorkspaceDialog.h"
#include "toolkit/ui/CQV_FileDialog.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

// Every project version the reader opens; the partner names share the formats.
constexpr const char* kProjectPanelPatterns[] = {"*.vesk5", "*.vesk4", "*.vesk3", "*.vesk2", "*.vesk",
                                                 "*.lumo5", "*.tarn5", "*.ruvo5", "*.lumo4", "*.tarn4",
                                                 "*.ruvo4"};
constexpr int64_t kProjectPanelOwnPatterns = 5;

} // namespace

int64_t CQV_MivoWorkspaceDialog::ChooseProjectFile(CQV_Path* pPath)
{
    CQV_FileDialogSettings settings;
    settings.m_Flags |= QV_FILEDIALOG_SHOW_FORMATS;
    settings.m_Filters.AddFilter("All Mivora Projects (*.vesk)", int64_t(std::size(kProjectPanelPatterns)),
                                 kProjectPanelPatterns, kQV_FilterAppend);
    for (int64_t i = 0; i < kProjectPanelOwnPatterns; ++i)
        settings.m_Filters.AddExtension(kProjectPanelPatterns[i]);
    settings.m_Filters.AddAllFiles();
    CQV_FileDialogOpen panel;
    CQV_FileDialogResult result;
    panel.DoModal(&settings, &result);
    if (!result.m_bValid || result.m_Path.GetPathString().empty())
        return 0;
    if (pPath)
        *pPath = result.m_Path;
    return OpenFile(result.m_Path, 0) ? 1 : 0;
}

int64_t CQV_MivoWorkspaceDialog::ShowSaveProjectPanel(CQV_FileDialogSettings* pSettings)
{
    CQV_FileDialogSettings own;
    CQV_FileDialogSettings& settings = pSettings ? *pSettings : own;
    settings.m_Flags |= QV_FILEDIALOG_SHOW_FORMATS;
    if (settings.m_Filters.GetFilterCount() == 0)
        settings.m_Filters.AddExtension("*.vesk5");
    if (settings.m_Folder.GetPathString().empty())
        if (MIVO_APP_CONTEXT* context = Mivo_GetMainAppContext())
            settings.m_Folder = context->folders[kMivo_FolderMyProjects];
    CQV_FileDialogSave panel;
    CQV_FileDialogResult result;
    panel.DoModal(&settings, &result);
    if (!result.m_bValid || result.m_Path.GetPathString().empty()) {
        // A cancelled save also drops what was waiting for it.
        m_nSavePromptAnswer = QV_RESULT_NOT;
        m_nPendingAction = kPendingNone;
        return 0;
    }
    CQV_Path path = result.m_Path;
    // The writer picks the format by the extension: a bare name becomes a project.
    if (path.GetExtension(false).empty())
        path.SetPath(path.GetPathString() + ".vesk5");
    if (!SaveToPath(path, kSaveRemote | kSaveRemoteHook)) {
        m_nSavePromptAnswer = QV_RESULT_NO;
        m_nPendingAction = kPendingNone;
        return 0;
    }
    m_nSavePromptAnswer = QV_RESULT_OK;
    ContinuePendingAction();
    return 1;
}

/*
 * Fills a panel's settings with filters, then runs the open, save or folder panel on those same
 * settings. A preset therefore has to be called before Run to have any effect on the panel. The
 * presets only append, so calling two of them on one object adds the filters of both. Run
 * overwrites m_Path on success and leaves its earlier value in place on a cancel.
 */
#include "app/ui/CQV_MivoChooseFileUI.h"

#include <iterator>

namespace {

// One combined filter of these patterns, one filter per pattern of the second list,
// then "All Files".
template <size_t N, size_t M>
void AddChooserPreset(CQV_FileDialogSettings& settings, const char* pName, const char* const (&combined)[N],
                      const char* const (&each)[M])
{
    settings.m_Flags |= QV_FILEDIALOG_SHOW_FORMATS;
    // N is deduced from the array, so the count cannot drift from the patterns. The ten readable
    // patterns give twelve entries: the combined filter, ten single ones and "All Files".
    settings.m_Filters.AddFilter(pName, int64_t(N), combined, kQV_FilterAppend);
    for (const char* pattern : each)
        settings.m_Filters.AddExtension(pattern);
    settings.m_Filters.AddAllFiles();
}

template <size_t N>
void AddSavePreset(CQV_FileDialogSettings& settings, const char* const (&each)[N])
{
    settings.m_Flags |= QV_FILEDIALOG_SHOW_FORMATS;
    for (const char* pattern : each)
        settings.m_Filters.AddExtension(pattern);
}

constexpr const char* kProjectPatterns[] = {"*.vesk5", "*.vesk4", "*.vesk3", "*.vesk2", "*.vesk"};
constexpr const char* kReadableCombined[] = {"*.svg", "*.pdf", "*.eps", "*.wpc", "*.ai",
                                             "*.vesk", "*.vesk2", "*.vesk3", "*.vesk4", "*.vesk5"};
// The same ten patterns as kReadableCombined, in the order the single filters are added. A new
// readable format has to go into both arrays and into the label in SetReadableFilters.
constexpr const char* kReadableEach[] = {"*.svg", "*.vesk5", "*.vesk4", "*.vesk3", "*.vesk2",
                                         "*.vesk", "*.pdf", "*.eps", "*.ai", "*.wpc"};
constexpr const char* kImagePatterns[] = {"*.bmp", "*.gif", "*.jpg", "*.png", "*.tiff"};
constexpr const char* kFontPatterns[] = {"*.ttf", "*.otf", "*.opf"};
constexpr const char* kSaveProjectPatterns[] = {"*.vesk5"};
constexpr const char* kExportPatterns[] = {"*.svg", "*.bmp", "*.gif", "*.jpg", "*.png", "*.tiff"};

// Runs the panel; the chosen path, or false when the panel was cancelled.
bool RunChooser(CQV_FileDialog& panel, CQV_FileDialogSettings& settings, CQV_Path* pPath)
{
    CQV_FileDialogResult result;
    panel.DoModal(&settings, &result);
    // An empty path counts as a cancel even when the result is marked valid, so true comes only
    // with a non-empty path.
    if (!result.m_bValid || result.m_Path.GetPathString().empty())
        return false;
    *pPath = result.m_Path;
    return true;
}

} // namespace

void CQV_MivoChooseFileUI::SetProjectFilters()
{
    AddChooserPreset(m_Settings, "All Mivora Projects (*.vesk5, *.vesk4, *.vesk3, *.vesk2, *.vesk)", kProjectPatterns,
                     kProjectPatterns);
}

void CQV_MivoChooseFileUI::SetReadableFilters()
{
    AddChooserPreset(m_Settings, "Readable Files (*.svg, *.vesk, *.pdf, *.eps, *.ai, *.wpc)", kReadableCombined,
                     kReadableEach);
}

void CQV_MivoChooseFileUI::SetImageFilters()
{
    AddChooserPreset(m_Settings, "Readable Files (*.bmp, *.gif, *.jpg, *.png, *.tiff)", kImagePatterns,
                     kImagePatterns);
}

void CQV_MivoChooseFileUI::SetFontFilters()
{
    AddChooserPreset(m_Settings, "Readable Files (*.ttf, *.otf, *.opf)", kFontPatterns, kFontPatterns);
}

bool CQV_MivoChooseFileUI::Run()
{
    CQV_FileDialogOpen panel;
    return RunChooser(panel, m_Settings, &m_Path);
}

void CQV_MivoSaveFileUI::SetProjectFilters()
{
    AddSavePreset(*m_pSettings, kSaveProjectPatterns);
}

void CQV_MivoSaveFileUI::SetExportFilters()
{
    AddSavePreset(*m_pSettings, kExportPatterns);
}

bool CQV_MivoSaveFileUI::Run()
{
    CQV_FileDialogSave panel;
    return RunChooser(panel, *m_pSettings, &m_Path);
}

bool CQV_MivoChooseFolderUI::Run()
{
    CQV_FileDialogFolder panel;
    return RunChooser(panel, m_Settings, &m_Path);
}

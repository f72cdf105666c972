/*
 * Shows the missing picture's name and lets an open panel supply another file. Cancel ends the
 * dialog directly, while Replace ends it only once ChooseFile has stored a path, so QV_RESULT_OK
 * means that m_Replacement is filled.
 */
#include "app/library/CQV_MivoImageMissingDialog.h"

#include "toolkit/ui/CQV_FileDialog.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

constexpr unsigned long kMissingChooseTitle = 2172;
constexpr unsigned long kMissingAllImages = 25000;
constexpr uint64_t kMissingNameTag = QV_FourCC("sFnt");
constexpr uint64_t kMissingReplaceTag = QV_FourCC("bRep");

} // namespace

bool CQV_MivoImageMissingDialog::OnInitDialog()
{
    AttachControl(kMissingNameTag, &m_staticName);
    AttachControl(kMissingReplaceTag, &m_buttonReplace);
    m_staticName.SetText(m_Name.GetString() ? m_Name.GetString() : "", false);
    return true;
}

int CQV_MivoImageMissingDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_RESULT_NOT)
        EndDialog(int64_t(QV_RESULT_NOT));
    else if (command == kMissingReplaceTag)
        ChooseFile();
    return 0;
}

void CQV_MivoImageMissingDialog::ChooseFile()
{
    CQV_FileDialogOpen panel;
    CQV_FileDialogSettings settings;
    settings.m_Flags = QV_FILEDIALOG_SHOW_FORMATS | QV_FILEDIALOG_SET_TITLE;
    settings.m_Title = CQV_String(kMissingChooseTitle);
    static const char* const kImages[] = {"*.bmp", "*.gif", "*.jpg", "*.pct", "*.png", "*.psd", "*.tiff", "*.tga"};
    CQV_String all(kMissingAllImages);
    // The 8 is the number of patterns in kImages and has to change with that array.
    settings.m_Filters.AddFilter(all.GetString(), 8, kImages, kQV_FilterAppend);
    for (const char* pattern : {"*.bmp", "*.gif", "*.jpg", "*.png"})
        settings.m_Filters.AddExtension(pattern);
    settings.m_Filters.AddAllFiles();
    CQV_FileDialogResult result;
    // The call's own return value is not used: the result's valid flag and a path that is not
    // empty decide whether a file was chosen.
    panel.DoModal(&settings, &result);
    // A cancelled panel leaves the window open for another try or Cancel.
    if (!result.m_bValid || result.m_Path.GetPathString().empty())
        return;
    m_Replacement = result.m_Path;
    EndDialog(int64_t(QV_RESULT_OK));
}

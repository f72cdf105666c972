/*
 * Asks for a name and, with the shortcut box ticked, for a folder to link to, then makes a folder
 * or a link inside the parent entry's folder. OnInitDialog binds the controls before LoadData
 * touches them. Clicks arrive in OnCommand, which handles the box and the chooser itself and
 * leaves the rest to the shared name-dialog helper, with SaveData as its save step. The chooser
 * only fills m_LinkTarget and the fields; SaveData checks what they hold and writes to the disk
 * last.
 */
#include "app/library/CQV_MivoMyLibraryAddFolderDialog.h"

#include <filesystem>
#include <system_error>

#include "app/library/CQV_MivoFileEntry.h"
#include "app/library/CQV_MivoMyLibraryTreeView.h"
#include "toolkit/ui/CQV_FileDialog.h"

namespace fs = std::filesystem;

void (*g_MivoShortcutWarningHook)(void* pParent) = nullptr;

namespace {

constexpr unsigned long kAddFolderWindowTitle = 1208;
constexpr unsigned long kAddNameTaken = 3036;
constexpr unsigned long kAddNotMade = 3038;
constexpr unsigned long kAddNoLinkTarget = 3152;
constexpr unsigned long kAddNameRefused = 3194;

constexpr uint64_t kAddNameTag = QV_FourCC("eNam");
constexpr uint64_t kAddShortcutTag = QV_FourCC("cLnk");
constexpr uint64_t kAddChooseTag = QV_FourCC("bLnk");
constexpr uint64_t kAddLinkTag = QV_FourCC("sLnk");

} // namespace

bool CQV_MivoMyLibraryAddFolderDialog::OnInitDialog()
{
    AttachControl(kAddNameTag, &m_editName);
    AttachControl(kAddShortcutTag, &m_checkShortcut);
    AttachControl(kAddChooseTag, &m_buttonChoose);
    AttachControl(kAddLinkTag, &m_staticLink);
    m_staticLink.SetText("", false);
    SetWindowTextId(kAddFolderWindowTitle);
    LoadData();
    return true;
}

void CQV_MivoMyLibraryAddFolderDialog::LoadData()
{
    m_editName.SetText("", true);
    m_buttonChoose.Enable(false);
}

void CQV_MivoMyLibraryAddFolderDialog::OnShortcutClicked()
{
    const bool checked = m_checkShortcut.GetCheck();
    // The warning asks the setting itself whether the user still wants it.
    if (checked && g_MivoShortcutWarningHook)
        g_MivoShortcutWarningHook(this);
    // Unticking leaves m_LinkTarget as it was: SaveData reads it only for a shortcut, so ticking
    // again finds the earlier choice.
    m_buttonChoose.Enable(checked);
}

void CQV_MivoMyLibraryAddFolderDialog::ChooseLinkFolder()
{
    CQV_FileDialogFolder chooser;
    CQV_FileDialogSettings settings;
    CQV_FileDialogResult result;
    chooser.DoModal(&settings, &result);
    std::error_code ec;
    std::string chosen = result.m_Path.GetPathString();
    // fs::path::filename() is empty after a trailing slash, so "/Art/Cards/" is cut to
    // "/Art/Cards" and suggests "Cards"; the size test keeps the root "/" whole.
    while (chosen.size() > 1 && chosen.back() == '/')
        chosen.pop_back();
    // A cancelled or unusable choice returns before anything is stored, so the earlier target, its
    // text and the name stay.
    if (!result.m_bValid || chosen.empty() || !fs::is_directory(chosen, ec))
        return;
    m_LinkTarget = CQV_Path(chosen);
    m_staticLink.SetText(chosen.c_str(), false);
    m_editName.SetText(fs::path(chosen).filename().string().c_str(), true);
}

bool CQV_MivoMyLibraryAddFolderDialog::SaveData()
{
    const std::string typed = m_editName.GetTextStdString();
    // A typed "/", ".." or control character would reach outside the library folder.
    if (Mivo_TellIfRefusedName(typed, kAddNameRefused))
        return false;
    // Set before the later checks, so this and m_bShortcut can hold new values after a false
    // return; m_ResultPath changes only on success.
    m_Name.SetString(typed.c_str());
    m_bShortcut = m_checkShortcut.GetCheck();
    const std::string parent = Mivo_FolderPathText(m_pParent);
    std::error_code ec;
    if (m_bShortcut) {
        const std::string link = m_LinkTarget.GetPathString();
        // Looked at again because the chosen folder may have gone since; an empty path means none
        // was chosen.
        if (link.empty() || !fs::is_directory(link, ec)) {
            Mivo_TellLibraryError(kAddNoLinkTarget);
            return false;
        }
    }
    if (parent.empty()) {
        Mivo_TellLibraryError(kAddNotMade);
        return false;
    }
    const fs::path target = fs::path(parent) / typed;
    // Anything of that name, a dangling link too, is kept.
    if (fs::exists(fs::symlink_status(target, ec))) {
        Mivo_TellLibraryError(kAddNameTaken);
        return false;
    }
    CQV_Path at(target.string());
    // The link's target is the object called and the new place is its argument, not the reverse.
    const bool made = m_bShortcut ? m_LinkTarget.CreateShortcut(at) : at.CreateFolder();
    if (!made) {
        Mivo_TellLibraryError(kAddNotMade);
        return false;
    }
    m_ResultPath = at;
    return true;
}

int CQV_MivoMyLibraryAddFolderDialog::OnCommand(uint64_t command, int64_t* pResult)
{
    if (command == kAddShortcutTag) {
        OnShortcutClicked();
        return 1;
    }
    if (command == kAddChooseTag) {
        ChooseLinkFolder();
        return 1;
    }
    const int handled = Mivo_NameDialogCommand(*this, command, [this] { return SaveData(); });
    // A negative answer means the helper did not take the command, so the base dialog gets it.
    return handled >= 0 ? handled : CQV_Dialog::OnCommand(command, pResult);
}

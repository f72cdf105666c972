/*
 * Carries out the context-menu commands on one library entry, for whichever view shows the folder.
 * ShowContextMenu stores the entry in m_pMenuEntry and pops up a menu; the choice comes back
 * through OnMenuChoice to OnMenuCommand, which runs the matching command. Rename, move and delete
 * change the disk first, then the index, and last have the folder or the tree read again. That
 * reading can free entries, so m_pMenuEntry is cleared before it and the entry is not touched
 * after it. The rename window moves the file itself and hands the new path back in m_RenamedPath.
 */
#include "app/library/CQV_MivoControlMyLibraryThumbView.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <system_error>

#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/library/CQVNS_MivoMyLibraryTrash.h"
#include "app/library/CQV_MivoFileEntry.h"
#include "app/library/CQV_MivoFileEntryMivo.h"
#include "app/library/CQV_MivoMyLibraryManager.h"
#include "app/library/CQV_MivoMyLibraryTagsDialog.h"
#include "app/library/CQV_MivoMyLibraryTreeView.h"
#include "app/library/CQV_MivoMyLibraryViewUI.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "toolkit/ui/CQV_FileDialog.h"
#include "toolkit/ui/CQV_Menu.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kRename = QV_FourCC("mRen");
constexpr uint64_t kDelete = QV_FourCC("mDel");
constexpr uint64_t kReveal = QV_FourCC("mRvl");
constexpr uint64_t kMove = QV_FourCC("mMov");
constexpr uint64_t kFavorite = QV_FourCC("mFav");
constexpr uint64_t kUnfavorite = QV_FourCC("mFvX");
constexpr uint64_t kEditTags = QV_FourCC("mEtg");
constexpr uint64_t kHelp = QV_FourCC("mHlp");

constexpr unsigned long kDeleteFailed = 3149;
constexpr unsigned long kMoveFailed = 3240;
constexpr unsigned long kBadFileName = 3241;
constexpr unsigned long kRenameFailed = 3046;
constexpr unsigned long kFileNameTaken = 3045;
constexpr unsigned long kNoInstructions = 3243;
constexpr unsigned long kMoveChooserTitle = 1031;
constexpr int64_t kRenameDialogId = 2125;

// The index.html of the folders the extraction made: the fresh ones inside the folder,
// else the folder's own.
CQV_Path FindHelpPage(const fs::path& folder, const std::set<fs::path>& before)
{
    // With the error code passed in, a folder that cannot be opened gives an empty loop instead of
    // an exception.
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        // Paths noted before the extraction are skipped, so an older design's instructions are not
        // shown for this one.
        if (before.count(e.path()) || !e.is_directory(ec))
            continue;
        if (fs::is_regular_file(e.path() / "index.html", ec))
            return CQV_Path((e.path() / "index.html").string());
    }
    if (fs::is_regular_file(folder / "index.html", ec))
        return CQV_Path((folder / "index.html").string());
    // An empty path is how ShowInstructions learns that there is no page to open.
    return CQV_Path();
}

} // namespace

// Keeps the folder and the extension and swaps the name. For a file Rose.svg, Tulip gives
// Tulip.svg, and Tulip.png gives Tulip.png.svg because the ending differs. An empty result stands
// for a refused name, which SaveValues reports. The length is compared before the tail of the
// name, since a name shorter than the extension has no such tail to point at.
std::string Mivo_RenamedFilePath(const std::string& path, const std::string& typedName)
{
    if (path.empty() || Mivo_IsRefusedLibraryName(typedName))
        return std::string();
    const fs::path from(path);
    std::string name = typedName;
    const std::string extension = from.extension().string();
    // The type stays: a typed name that already ends in it, in any letter case, is not
    // given it twice (ROSE.SVG for Rose.svg is the same file).
    if (!extension.empty() && (name.size() < extension.size() ||
                               QV_AsciiStrCaseCmp(name.c_str() + (name.size() - extension.size()), extension.c_str()) != 0))
        name += extension;
    return (from.parent_path() / name).string();
}

bool Mivo_MoveFileNoReplace(const std::string& from, const std::string& to)
{
    // Equal paths count as a failed move, so callers that allow an unchanged name have to deal
    // with it before calling.
    if (from.empty() || to.empty() || from == to)
        return false;
    // The kernel checks for the target and renames in one step, so a file that appears there at
    // the last moment is not overwritten.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Only a target on another file system goes on to the copy; an existing target or a missing
    // permission ends here with nothing changed.
    if (errno != EXDEV)
        return false;
    // Another file system: copy (never over a file), then remove the original.
    std::error_code ec;
    // Without an overwrite option copy_file reports an error when the target exists, which keeps
    // the no-replace rule on this path too.
    if (!fs::copy_file(from, to, fs::copy_options::none, ec))
        return false;
    // When the original cannot be removed the copy is taken away again, so that a failed move does
    // not leave the file in two places.
    if (!fs::remove(from, ec)) {
        fs::remove(to, ec);
        return false;
    }
    return true;
}

// Negative indexes are refused before the cast, which would turn them into huge ones. Callers may
// pass indexes past the last file, as the grid does for its empty cells.
CQV_MivoFileEntry* CQV_MivoControlMyLibraryThumbView::GetEntry(long index)
{
    if (index < 0 || !m_pFolder || size_t(index) >= m_pFolder->m_Files.size())
        return nullptr;
    return m_pFolder->m_Files[size_t(index)];
}

// Reads one design out of a design file into an object of its own. The caller has to free the
// result, as the grid does with DeletePartObject.
CQV_MivoObject* CQV_MivoControlMyLibraryThumbView::GetPartObject(CQV_MivoFileEntry* pBundle, long index, int flag)
{
    auto* design = dynamic_cast<CQV_MivoFileEntryMivo*>(pBundle);
    if (!design || design->m_nKind != FILEENTRY_MIVO || index < 0)
        return nullptr;
    if (!design->GetDigiFile(false))
        return nullptr;
    // Reading one design cuts the lists of the package it reads into short, so it is
    // read into a package of its own: the entry's package keeps every design.
    CQV_MivoDigiFile package;
    // Bit 0 of the flag asks for the design with its content (a hover shows it whole).
    return package.GetExtraObject(index, design->m_Path, 0, (flag & 1) ? 0 : 1);
}

// Answers 1 when the code is one of these commands, even if the command itself failed or was
// cancelled, and 0 for an unknown code or when no entry was noted. The entry is held in a local
// because several commands clear m_pMenuEntry while they run.
int CQV_MivoControlMyLibraryThumbView::OnMenuCommand(uint64_t code)
{
    CQV_MivoFileEntry* entry = m_pMenuEntry;
    if (!entry)
        return 0;
    switch (code) {
    case kRename: RenameEntry(entry); return 1;
    case kDelete: DeleteEntry(entry); return 1;
    case kReveal: RevealEntry(entry); return 1;
    case kMove: MoveEntry(entry); return 1;
    case kFavorite: AddFavorite(entry); return 1;
    case kUnfavorite: RemoveFavorite(entry); return 1;
    case kEditTags: EditTags(entry); return 1;
    case kHelp: ShowInstructions(entry); return 1;
    default: return 0;
    }
}

void CQV_MivoControlMyLibraryThumbView::ForgetIndexRow(CQV_MivoFileEntry* pEntry)
{
    if (CQV_MivoMyLibraryManager* manager = m_pOwner ? m_pOwner->GetManager() : nullptr)
        manager->RemoveFromIndex(pEntry);
}

void CQV_MivoControlMyLibraryThumbView::ShowFolderAgain()
{
    // The folder is held in a local and the menu entry dropped first, because releasing the files
    // can free the entry the menu was opened for.
    CQV_MivoFileEntry* folder = m_pFolder;
    m_pMenuEntry = nullptr;
    if (!folder || !m_pOwner)
        return;
    // Files read from disk are read again; favourites and results come from their lists.
    if (!folder->IsVirtualFolder() && !folder->IsBundleFolder()) {
        if (CQV_MivoMyLibraryManager* manager = m_pOwner->GetManager())
            manager->ReleaseFolderFiles(folder);
        else
            folder->DeleteChildren(1);
    }
    m_pOwner->OnFolderSelected(folder);
}

// The order matters: the index row is removed while the entry still has its old path, then the
// path changes, then the index takes the new data. Showing the folder again comes last, since
// pEntry may be gone afterwards.
void CQV_MivoControlMyLibraryThumbView::TakeNewPath(CQV_MivoFileEntry* pEntry, const std::string& path)
{
    ForgetIndexRow(pEntry);
    pEntry->SetPath(CQV_Path(path), 1);
    if (CQV_MivoMyLibraryManager* manager = m_pOwner ? m_pOwner->GetManager() : nullptr)
        manager->UpdateFileInfo(pEntry);
    ShowFolderAgain();
}

bool CQV_MivoSvgRenameFileDialog::OnInitDialog()
{
    AttachControl(QV_FourCC("eNam"), &m_NameEdit);
    LoadValues();
    return true;
}

// For Rose.svg the edit field shows Rose, and for a.b.svg it shows a.b, as only the last extension
// is cut.
void CQV_MivoSvgRenameFileDialog::LoadValues()
{
    // The type stays with the file: only the name before it is offered.
    const std::string name = m_pEntry ? fs::path(m_pEntry->m_Path.GetPathString()).stem().string() : std::string();
    m_NameEdit.SetText(name.c_str(), true);
}

// Renames the file on disk and leaves the new path in m_RenamedPath. A true result with that path
// still empty means there was nothing to rename. The path is cleared first so that an earlier
// attempt cannot leave a stale one behind.
bool CQV_MivoSvgRenameFileDialog::SaveValues()
{
    m_RenamedPath.clear();
    const std::string from = m_pEntry ? m_pEntry->m_Path.GetPathString() : std::string();
    const std::string typed = m_NameEdit.GetTextStdString();
    const std::string to = Mivo_RenamedFilePath(from, typed);
    if (to.empty()) {
        Mivo_TellLibraryError(kBadFileName);
        return false;
    }
    // heart.svg typed as Heart.svg is the same file: nothing is renamed.
    if (QV_AsciiStrCaseCmp(fs::path(to).filename().string().c_str(), fs::path(from).filename().string().c_str()) == 0)
        return true;
    std::error_code ec;
    // The link itself is looked at, not its target, so a link that points nowhere still counts as
    // a taken name. The move below refuses an existing file as well; this test is here to give the
    // more exact message.
    if (fs::exists(fs::symlink_status(to, ec))) {
        Mivo_TellLibraryError(kFileNameTaken);
        return false;
    }
    if (!Mivo_MoveFileNoReplace(from, to)) {
        Mivo_TellLibraryError(kRenameFailed);
        return false;
    }
    m_RenamedPath = to;
    return true;
}

int CQV_MivoSvgRenameFileDialog::OnCommand(uint64_t command, int64_t* pResult)
{
    // A negative answer means the shared helper did not know the command, which then goes to the
    // base dialog.
    const int handled = Mivo_NameDialogCommand(*this, command, [this] { return SaveValues(); });
    return handled >= 0 ? handled : CQV_Dialog::OnCommand(command, pResult);
}

bool CQV_MivoControlMyLibraryThumbView::RenameEntry(CQV_MivoFileEntry* pEntry)
{
    // A design inside a bundle has the bundle's path: renaming it would rename them all.
    if (!pEntry || pEntry->m_bLocked)
        return false;
    CQV_MivoSvgRenameFileDialog dialog(pEntry);
    if (uint64_t(dialog.DoModal(QV_GetAppInstance(), CQV_MivoSvgRenameFileDialog::kControllerClass, nullptr,
                                kRenameDialogId, nullptr)) != QV_RESULT_OK)
        return false;
    // The window renamed the file; a name differing only in letter case renamed nothing.
    if (!dialog.m_RenamedPath.empty())
        TakeNewPath(pEntry, dialog.m_RenamedPath);
    return true;
}

// Library items and locked entries are refused without a message. The index row goes while pEntry
// is still usable, and the tree is read again last, because that can free the entry.
bool CQV_MivoControlMyLibraryThumbView::DeleteEntry(CQV_MivoFileEntry* pEntry)
{
    if (!pEntry || pEntry->m_bLibraryItem || pEntry->m_bLocked)
        return false;
    if (!QV_MoveToTrash(pEntry->m_Path.GetPathString())) {
        Mivo_TellLibraryError(kDeleteFailed);
        return false;
    }
    m_pMenuEntry = nullptr;
    ForgetIndexRow(pEntry);
    if (CQV_MivoMyLibraryTreeView* tree = m_pOwner ? m_pOwner->GetTreeView() : nullptr)
        tree->ReloadAndReselect();
    return true;
}

bool CQV_MivoControlMyLibraryThumbView::RevealEntry(CQV_MivoFileEntry* pEntry)
{
    return pEntry && QV_RevealInFileManager(pEntry->m_Path.GetPathString());
}

// Moves the file into a chosen folder under its present name: /a/Rose.svg with /b chosen becomes
// /b/Rose.svg. Cancelling is silent, while a folder that already holds that name gives the error
// message.
bool CQV_MivoControlMyLibraryThumbView::MoveEntry(CQV_MivoFileEntry* pEntry)
{
    if (!pEntry || pEntry->m_bLocked)
        return false;
    CQV_FileDialogFolder chooser;
    CQV_FileDialogSettings settings;
    settings.m_Text1 = CQV_String(kMoveChooserTitle);
    if (m_pOwner)
        settings.m_Folder = m_pOwner->GetLibraryPath();
    CQV_FileDialogResult result;
    chooser.DoModal(&settings, &result);
    const std::string folder = result.m_Path.GetPathString();
    std::error_code ec;
    if (!result.m_bValid || folder.empty())
        return false;
    const std::string from = pEntry->m_Path.GetPathString();
    const std::string to = (fs::path(folder) / fs::path(from).filename()).string();
    if (!fs::is_directory(folder, ec) || !Mivo_MoveFileNoReplace(from, to)) {
        Mivo_TellLibraryError(kMoveFailed);
        return false;
    }
    TakeNewPath(pEntry, to);
    return true;
}

bool CQV_MivoControlMyLibraryThumbView::AddFavorite(CQV_MivoFileEntry* pEntry)
{
    return pEntry && m_pOwner && m_pOwner->AddFavorite(pEntry, true) != 0;
}

bool CQV_MivoControlMyLibraryThumbView::RemoveFavorite(CQV_MivoFileEntry* pEntry)
{
    if (!pEntry || !m_pOwner || m_pOwner->RemoveFavorite(pEntry) == 0)
        return false;
    // The favourites list was read again: the entry shown a moment ago is gone.
    m_pMenuEntry = nullptr;
    return true;
}

bool CQV_MivoControlMyLibraryThumbView::EditTags(CQV_MivoFileEntry* pEntry)
{
    if (!pEntry)
        return false;
    CQV_MivoMyLibraryTagsDialog dialog(dynamic_cast<CQV_MivoTagsDialogView*>(m_pOwner), pEntry);
    dialog.DoModal(QV_GetAppInstance(), CQV_MivoMyLibraryTagsDialog::kControllerClass, nullptr,
                   CQV_MivoMyLibraryTagsDialog::kDialogNumber, nullptr);
    // True means the window was shown, whichever way it was closed.
    return true;
}

// Unpacks the entry's help below the data folder and opens its index.html. The folder's content is
// listed before the extraction, because the difference afterwards tells FindHelpPage which
// subfolder is new.
bool CQV_MivoControlMyLibraryThumbView::ShowInstructions(CQV_MivoFileEntry* pEntry)
{
    if (!pEntry || (pEntry->m_nKind != FILEENTRY_MIVO && pEntry->m_nKind != FILEENTRY_VESK) || !pEntry->HasHelp())
        return false;
    const std::string data = Mivo_GetMainAppContext()->folders[kMivo_FolderData].GetPathString();
    std::error_code ec;
    const fs::path folder = fs::path(data.empty() ? "." : data) / "Instructions";
    fs::create_directories(folder, ec);
    std::set<fs::path> before;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        before.insert(e.path());
    CQV_Path page;
    if (pEntry->ExtractHelp(CQV_Path(folder.string())))
        page = FindHelpPage(folder, before);
    if (page.GetPathString().empty() || !QV_OpenLibraryFile(page.GetPathString())) {
        Mivo_TellLibraryError(kNoInstructions);
        return false;
    }
    return true;
}

// True tells that a menu was put up, not that something was chosen; the choice arrives through
// OnMenuChoice.
bool CQV_MivoControlMyLibraryThumbView::ShowContextMenu(CQV_MivoFileEntry* pEntry, int64_t x, int64_t y, void* pEvent)
{
    if (!pEntry)
        return false;
    // Noted before the owner and menu tests, so OnMenuCommand has its entry even where no menu can
    // be shown.
    m_pMenuEntry = pEntry;
    if (!m_pOwner)
        return false;
    const bool favorites = m_pFolder && m_pFolder->m_nKind == FILEENTRY_FOLDER &&
                           m_pFolder->m_nFolderKind == FOLDER_FAVORITES;
    CQV_Menu& menu = favorites ? m_pOwner->GetFavoritesMenu() : m_pOwner->GetItemMenu();
    if (!menu.IsLoaded())
        return false;
    menu.EnableMenuItem(kHelp, false, pEntry->HasHelp());
    menu.EnableMenuItem(kDelete, false, !pEntry->m_bLibraryItem);
    menu.TrackPopupMenu(x, y, pEvent, 0, GetMenuView(),
                        QV_NewDelegate(this, &CQV_MivoControlMyLibraryThumbView::OnMenuChoice));
    return true;
}

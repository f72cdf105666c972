/*
 * Runs a library page's folder tree pane and the window that names a folder. OnCommand picks an
 * action, the action takes the given or selected folder, and a modal window or question decides
 * whether it goes ahead. Entries and rows change only after that step has succeeded, so a
 * cancelled or failed command leaves the tree as it was. A new entry is handed to its parent and
 * then gets a row, while a changed folder path or an added file makes the owner page read the
 * library again. The selection is carried over a reload as a path, not as an entry pointer.
 */
#include "app/library/CQV_MivoMyLibraryTreeView.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <thread>

#include "app/library/CQVNS_MivoMyLibraryTrash.h"
#include "app/library/CQV_MivoFileEntry.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoMyLibraryAddFolderDialog.h"
#include "app/library/CQV_MivoMyLibraryManager.h"
#include "app/library/CQV_MivoMyLibraryViewUI.h"
#include "toolkit/ui/CQVNS_MainThread.h"
#include "toolkit/ui/CQV_FileDialog.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned long kErrorTitle = 10000;
constexpr unsigned long kNoFolderChosen = 3190;
constexpr unsigned long kDeleteQuestion = 3188;
constexpr unsigned long kDeleteTitle = 3189;
constexpr unsigned long kDeleteFailed = 3191;
constexpr unsigned long kFolderNotMade = 3198;
constexpr unsigned long kFolderNameEmpty = 3035;
constexpr unsigned long kFolderNameTaken = 3036;
constexpr unsigned long kFolderNotRenamed = 3037;
constexpr unsigned long kFolderNotCreated = 3038;
constexpr unsigned long kAddFolderTitle = 23402;
constexpr unsigned long kRenameFolderTitle = 23403;

// The first two tags find controls for AttachControl; the others are command codes that OnCommand
// compares. The add-folder and new-folder codes do the same in the base pane and part ways only in
// the design page's pane.
constexpr uint64_t kTreeTag = QV_FourCC("tvFd");
constexpr uint64_t kNameTag = QV_FourCC("eNam");
constexpr uint64_t kAddFolderCommand = QV_FourCC("bFad");
constexpr uint64_t kNewFolderCommand = QV_FourCC("bFnw");
constexpr uint64_t kRenameFolderCommand = QV_FourCC("bFrn");
constexpr uint64_t kDeleteFolderCommand = QV_FourCC("bFdl");
constexpr uint64_t kAddFilesCommand = QV_FourCC("bFil");
constexpr uint64_t kReloadCommand = QV_FourCC("bRld");

// The title string is a local that must live until Show returns. The answer is read from the box
// afterwards, and callers that asked a question compare it with QV_RESULT_OK.
uint64_t Ask(unsigned long titleId, const char* pText, uint64_t flags)
{
    CQV_String title(titleId);
    CQV_MessageBoxOptions box(nullptr, flags, nullptr, nullptr);
    box.Show(title.GetString(), pText);
    return box.m_Result;
}

void Tell(unsigned long textId)
{
    Mivo_TellLibraryError(textId);
}

} // namespace

// The trimming matters to the path work built on it: filename() of "/Lib/Icons/" is empty, while
// "/Lib/Icons" gives "Icons". The size test keeps the root "/" from being cut to nothing.
std::string Mivo_FolderPathText(const CQV_MivoFileEntry* pFolder)
{
    std::string path = pFolder ? pFolder->m_Path.GetPathString() : std::string();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

void Mivo_TellLibraryError(unsigned long textId)
{
    CQV_String text(textId);
    Ask(kErrorTitle, text.GetString(), QV_MB_OK | QV_MB_CRITICAL);
}

bool Mivo_IsSafeFolderName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // The cast to uint8_t matters where char is signed: a UTF-8 byte such as 0xC3 would be
    // negative there, fall below 0x20 and get an accented name refused. Cast, it is 195 and
    // passes.
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return c == '/' || uint8_t(c) < 0x20 || uint8_t(c) == 0x7F; });
}

void Mivo_StretchWithPane(CQV_Control& control, const QV_RECT& paneAtStart, int64_t width, int64_t height)
{
    if (control.IsNotAttached())
        return;
    QV_RECT rect;
    control.GetWindowRect(&rect);
    const int64_t right = std::max<int64_t>(paneAtStart.Width() - rect.right, 0);
    const int64_t below = std::max<int64_t>(paneAtStart.Height() - rect.bottom, 0);
    control.MoveWindow(QV_RECT(rect.left, rect.top, std::max<int64_t>(width - right, rect.left + 10),
                               std::max<int64_t>(height - below, rect.top + 10)));
}

// ---- the folder-name window

bool Mivo_IsRefusedLibraryName(const std::string& name)
{
    // Reading name[0] relies on the first test, which already turns away an empty name.
    return !Mivo_IsSafeFolderName(name) || name[0] == '.';
}

bool Mivo_TellIfRefusedName(const std::string& typed, unsigned long refusalId)
{
    // Emptiness is tested first because the general test below refuses an empty name too and would
    // tell it with the wrong text.
    if (typed.empty()) {
        Tell(kFolderNameEmpty);
        return true;
    }
    if (Mivo_IsRefusedLibraryName(typed)) {
        Tell(refusalId);
        return true;
    }
    return false;
}

bool CQV_MivoSvgAddFolderDialog::OnInitDialog()
{
    // The edit box has to be attached before LoadValues writes the name into it.
    AttachControl(kNameTag, &m_NameEdit);
    SetWindowTextId(m_bRename ? kRenameFolderTitle : kAddFolderTitle);
    LoadValues();
    return true;
}

void CQV_MivoSvgAddFolderDialog::LoadValues()
{
    const std::string name = m_bRename && m_pEntry ? fs::path(Mivo_FolderPathText(m_pEntry)).filename().string() : std::string();
    m_NameEdit.SetText(name.c_str(), true);
}

// The disk is changed here, while the window is still open, so a false answer lets the user
// correct the name. The members that callers read afterwards are set only on the paths that return
// true.
bool CQV_MivoSvgAddFolderDialog::SaveValues()
{
    // The name is kept whole, however long: the file system refuses what it cannot hold.
    const std::string typed = m_NameEdit.GetTextStdString();
    if (Mivo_TellIfRefusedName(typed, m_nRefusalId))
        return false;
    const std::string folder = Mivo_FolderPathText(m_pEntry);
    // Without this stop an empty folder would make the target a relative path, resolved against
    // the working directory. It also rules out a null entry for the rename below, since a null
    // entry gives an empty text.
    if (folder.empty()) {
        Tell(m_bRename ? kFolderNotRenamed : kFolderNotCreated);
        return false;
    }
    std::error_code ec;
    if (m_bRename) {
        const fs::path from(folder);
        // The same name in other letter case renames nothing.
        if (QV_AsciiStrCaseCmp(typed.c_str(), from.filename().string().c_str()) == 0) {
            // The name kept is the one on disk: typing "ICONS" for "Icons" leaves m_Name as
            // "Icons", and RenameFolder then finds the path unchanged.
            m_Name = from.filename().string();
            return true;
        }
        const fs::path to = from.parent_path() / typed;
        // symlink_status looks at the link itself, so a link whose target is gone still counts as
        // a taken name.
        if (fs::exists(fs::symlink_status(to, ec))) {
            Tell(kFolderNameTaken);
            return false;
        }
        // The name must be known to be free by now: a POSIX rename may silently replace an empty
        // directory that has the new name.
        fs::rename(from, to, ec);
        if (ec) {
            Tell(kFolderNotRenamed);
            return false;
        }
        // The time is read on a worker (the pane asks for it).
        m_pEntry->SetPath(CQV_Path(to.string()), 255 | CQV_MivoFileEntry::kPathWithoutTime);
        m_Name = typed;
        return true;
    }
    const fs::path target = fs::path(folder) / typed;
    if (fs::exists(fs::symlink_status(target, ec))) {
        Tell(kFolderNameTaken);
        return false;
    }
    // create_directory answers false without an error when the directory is already there, so both
    // the result and the code are tested.
    if (!fs::create_directory(target, ec) || ec) {
        Tell(kFolderNotCreated);
        return false;
    }
    // AddFolder builds the new entry from this path once the window has ended with OK.
    m_NewFolderPath = CQV_Path(target.string());
    m_Name = typed;
    return true;
}

// 1 means the command was dealt with, also when save refused the name; if a refused OK went on to
// the base class instead, the window could close over the user's typing.
int Mivo_NameDialogCommand(CQV_Dialog& dialog, uint64_t command, const std::function<bool()>& save)
{
    if (command == QV_RESULT_OK) {
        if (save())
            dialog.EndDialog(int64_t(QV_RESULT_OK));
        return 1;
    }
    if (command == QV_RESULT_NOT) {
        dialog.EndDialog(int64_t(QV_RESULT_NOT));
        return 1;
    }
    return -1;
}

int CQV_MivoSvgAddFolderDialog::OnCommand(uint64_t command, int64_t* pResult)
{
    const int handled = Mivo_NameDialogCommand(*this, command, [this] { return SaveValues(); });
    return handled >= 0 ? handled : CQV_Dialog::OnCommand(command, pResult);
}

// ---- the pane

CQV_MivoMyLibraryTreeView::~CQV_MivoMyLibraryTreeView()
{
    // The callback captures this pane. It is dropped while the tree still exists, so nothing the
    // tree reports during its own destruction can reach a pane that is half gone.
    m_Tree.m_OnFolderSelected = nullptr;
}

void CQV_MivoMyLibraryTreeView::ReadFolderTimeLater(const CQV_Path& path)
{
    // Detached: a slow or stuck disk never holds the main thread.
    std::weak_ptr<char> alive = m_pAlive;
    // The worker only carries the pane pointer and does not use it. The pointer is used in the
    // posted function, after the token test on the main thread, so the pane must also be destroyed
    // on that thread. The token is captured weakly because a shared copy would keep it alive and
    // the test would never fail.
    std::thread([this, alive, path] {
        std::string date;
        int64_t modified = 0;
        CQV_MivoFileEntry::ReadFileTime(path, &date, &modified);
        QV_PostToMainThread([this, alive, path, date, modified] {
            if (alive.expired())
                return;
            // Looked up again: the entry of that path now, if the tree still shows one.
            if (CQV_MivoFileEntry* folder = m_Tree.GetFolder(m_Tree.FindItemByPath(path)))
                folder->SetFileTime(date, modified);
        });
    }).detach();
}

bool CQV_MivoMyLibraryTreeView::OnInitDialog()
{
    AttachControl(kTreeTag, &m_Tree);
    m_Tree.m_OnFolderSelected = [this](CQV_MivoFileEntry* folder) { OnFolderSelected(folder); };
    // The size at layout time is kept as the reference for OnSize.
    GetClientRect(&m_rcInit);
    return true;
}

int CQV_MivoMyLibraryTreeView::OnSize(int64_t width, int64_t height)
{
    // The tree fills the pane above its row of buttons.
    if (!m_Tree.IsNotAttached()) {
        QV_RECT rect;
        m_Tree.GetWindowRect(&rect);
        const int64_t below = std::max<int64_t>(m_rcInit.Height() - rect.bottom, 0);
        m_Tree.MoveWindow(QV_RECT(rect.left, rect.top, std::max<int64_t>(width - rect.left, rect.left),
                                  std::max<int64_t>(height - below, rect.top)));
    }
    (void)width;
    return 0;
}

int CQV_MivoMyLibraryTreeView::OnCommand(uint64_t command, int64_t* pResult)
{
    // Commands from here pass null, which stands for the selected folder. 1 is returned whether or
    // not the action went through, so a cancelled window does not send the command on to the base
    // class.
    if (command == kNewFolderCommand || command == kAddFolderCommand) {
        AddFolder(nullptr);
        return 1;
    }
    if (command == kRenameFolderCommand) {
        RenameFolder(nullptr);
        return 1;
    }
    if (command == kDeleteFolderCommand) {
        DeleteFolder(nullptr);
        return 1;
    }
    if (command == kAddFilesCommand) {
        AddFiles(nullptr);
        return 1;
    }
    if (command == kReloadCommand) {
        ReloadAndReselect();
        return 1;
    }
    return CQV_Dialog::OnCommand(command, pResult);
}

void CQV_MivoMyLibraryTreeView::OnFolderSelected(CQV_MivoFileEntry* pFolder)
{
    if (m_pOwner)
        m_pOwner->OnFolderSelected(pFolder);
}

CQV_MivoFileEntry* CQV_MivoMyLibraryTreeView::CommandFolder(CQV_MivoFileEntry* pFolder)
{
    if (!pFolder)
        pFolder = m_Tree.GetSelectedFolder();
    if (!pFolder)
        Tell(kNoFolderChosen);
    return pFolder;
}

// The window has already made the directory when it ends with OK; what follows only mirrors it in
// the entries and the tree.
bool CQV_MivoMyLibraryTreeView::AddFolder(CQV_MivoFileEntry* pParent)
{
    pParent = CommandFolder(pParent);
    if (!pParent)
        return false;
    CQV_MivoSvgAddFolderDialog dialog(pParent, CQV_MivoSvgAddFolderDialog::kAdd);
    if (uint64_t(dialog.DoModal(QV_GetAppInstance(), CQV_MivoSvgAddFolderDialog::kControllerClass, this, 2124, nullptr)) !=
        QV_RESULT_OK)
        return false;
    const std::string target = dialog.m_NewFolderPath.GetPathString();
    auto* folder = new CQV_MivoFileEntryFolder();
    folder->SetPath(CQV_Path(target), 255 | CQV_MivoFileEntry::kPathWithoutTime);
    // Once AddChild accepts the entry it belongs to the parent, so it is not put in m_Folders; a
    // second owner there would delete it twice. If it is refused, the entry is still ours to
    // delete.
    if (!pParent->AddChild(folder, 2)) {
        delete folder;
        return false;
    }
    QV_TVITEM* item = InsertFolderUnder(folder, pParent);
    // The answer finds its entry through the tree row of this path, so a folder without a row
    // would never get its time.
    ReadFolderTimeLater(folder->m_Path);
    m_Tree.ExpandItem(m_Tree.FindItemByFolder(pParent));
    return item != nullptr;
}

bool CQV_MivoMyLibraryTreeView::DeleteFolder(CQV_MivoFileEntry* pFolder)
{
    pFolder = CommandFolder(pFolder);
    if (!pFolder)
        return false;
    const std::string path = Mivo_FolderPathText(pFolder);
    std::error_code ec;
    // A folder that has vanished from the disk, or a path that is now a plain file, ends the
    // command before the user is asked anything.
    if (path.empty() || !fs::is_directory(path, ec))
        return false;
    CQV_String question;
    CQV_String format(kDeleteQuestion);
    // The loaded text serves as the format and receives one string, the folder's name. If there is
    // no text, "%s" still shows the name alone.
    question.Format(format.GetString() ? format.GetString() : "%s", pFolder->m_Name.GetString());
    if (Ask(kDeleteTitle, question.GetString(), QV_MB_OK_CANCEL | QV_MB_WARNING) != QV_RESULT_OK)
        return false;
    // A shortcut goes to the Trash itself; the folder it leads to stays.
    std::string trashed = path;
    if (auto* shortcut = dynamic_cast<CQV_MivoFileEntryFolderShortcut*>(pFolder))
        trashed = shortcut->m_ShortcutPath.GetPathString();
    // The entry is forgotten only after the move has worked, so a failure leaves the row in place
    // with a folder behind it.
    if (!QV_MoveToTrash(trashed)) {
        Tell(kDeleteFailed);
        return false;
    }
    ForgetFolder(pFolder);
    return true;
}

// Every holder of the pointer lets go before the delete: the owner page, the tree row, the list of
// owned folders and the parent. An entry left in m_Folders would be deleted again by
// DeleteFolders. Callers must not use pFolder after this returns.
void CQV_MivoMyLibraryTreeView::ForgetFolder(CQV_MivoFileEntry* pFolder)
{
    // The page lets go of the folder's files before the entry goes.
    if (m_pOwner && m_pOwner->GetLastFolder() == pFolder)
        m_pOwner->OnFolderSelected(nullptr);
    if (m_pOwner)
        m_pOwner->ForgetLastFolder(pFolder);
    m_Tree.DeleteFolderItem(m_Tree.FindItemByFolder(pFolder));
    auto owned = std::find(m_Folders.begin(), m_Folders.end(), pFolder);
    if (owned != m_Folders.end())
        m_Folders.erase(owned);
    if (pFolder->m_pParent)
        pFolder->m_pParent->RemoveChild(pFolder, 0);
    delete pFolder;
}

// Works on two folders that may differ: the one being renamed and the one selected, which can be
// the same, inside it or elsewhere.
bool CQV_MivoMyLibraryTreeView::RenameFolder(CQV_MivoFileEntry* pFolder)
{
    pFolder = CommandFolder(pFolder);
    if (!pFolder)
        return false;
    const std::string from = Mivo_FolderPathText(pFolder);
    // The chosen folder, where the rename takes it when it is inside.
    CQV_MivoFileEntry* selected = m_Tree.GetSelectedFolder();
    // Copied as text before the window opens, because the rename changes the entry's own path when
    // the selected folder is the renamed one.
    std::string reselect = selected ? selected->m_Path.GetPathString() : std::string();
    CQV_MivoSvgAddFolderDialog dialog(pFolder, CQV_MivoSvgAddFolderDialog::kRename);
    if (uint64_t(dialog.DoModal(QV_GetAppInstance(), CQV_MivoSvgAddFolderDialog::kControllerClass, this, 2124, nullptr)) !=
        QV_RESULT_OK)
        return false;
    // The window renamed the folder and its entry; the same name renamed nothing.
    const std::string to = Mivo_FolderPathText(pFolder);
    if (to == from)
        return true;
    // With "/Lib/Icons" renamed to "/Lib/Glyphs", a selected "/Lib/Icons/Old" becomes
    // "/Lib/Glyphs" plus "/Old". The added "/" keeps a neighbour such as "/Lib/Icons2" from
    // matching.
    if (reselect == from || reselect.rfind(from + "/", 0) == 0)
        reselect = to + reselect.substr(from.size());
    // The row is renamed directly as well, since a pane without an owner has no reload to show the
    // new name.
    SetItemText(m_Tree.FindItemByFolder(pFolder), pFolder->m_Name.GetString());
    ReadFolderTimeLater(CQV_Path(to));
    if (!m_pOwner)
        return true;
    // The folder's files and sub-folders still hold the old paths: the tree is read again.
    m_pOwner->Reload();
    // Only the path text is used from here on. Entry pointers taken before the reload must not be
    // used after it.
    QV_TVITEM* item = reselect.empty() ? nullptr : m_Tree.FindItemByPath(CQV_Path(reselect));
    m_Tree.SelectFolderItem(item);
    // The page is told directly, so it gets the newly read entry without depending on the tree to
    // report a selection made by code.
    OnFolderSelected(m_Tree.GetFolder(item));
    return true;
}

bool CQV_MivoMyLibraryTreeView::AddFiles(CQV_MivoFileEntry* pFolder)
{
    pFolder = CommandFolder(pFolder);
    if (!pFolder)
        return false;
    CQV_FileDialogOpen chooser;
    CQV_FileDialogSettings settings;
    CQV_FileDialogResult result;
    chooser.DoModal(&settings, &result);
    if (!result.m_bValid)
        return false;
    const fs::path source(result.m_Path.GetPathString());
    const fs::path target = fs::path(Mivo_FolderPathText(pFolder)) / source.filename();
    std::error_code ec;
    // With copy_options::none a file already at the target is an error and stays untouched. The
    // target keeps the source's own name: "/Tmp/a.svg" copied into "/Lib/Icons" becomes
    // "/Lib/Icons/a.svg".
    if (!fs::copy_file(source, target, fs::copy_options::none, ec))
        return false;
    ReloadAndReselect();
    return true;
}

void CQV_MivoMyLibraryTreeView::ReloadAndReselect()
{
    CQV_MivoFileEntry* selected = m_Tree.GetSelectedFolder();
    // A copy of the path, not the entry, because the reload may replace the entries. With nothing
    // selected it is left empty, and the item below is then null.
    const CQV_Path remembered = selected ? selected->m_Path : CQV_Path();
    if (m_pOwner)
        m_pOwner->Reload();
    QV_TVITEM* item = remembered.GetPathString().empty() ? nullptr : m_Tree.FindItemByPath(remembered);
    m_Tree.SelectFolderItem(item);
    OnFolderSelected(m_Tree.GetFolder(item));
}

QV_TVITEM* CQV_MivoMyLibraryTreeView::InsertFolder(CQV_MivoFileEntryFolder* pFolder, QV_TVITEM* pParentItem)
{
    if (!pFolder)
        return nullptr;
    // Ownership passes to the pane here, whatever the tree answers to the insertion. The entry
    // must not be deleted elsewhere without being taken out of this list.
    m_Folders.push_back(pFolder);
    return m_Tree.InsertFolderItem(pFolder, pParentItem);
}

bool CQV_MivoMyLibraryTreeView::RemoveFolder(CQV_MivoFileEntryFolder* pFolder, QV_TVITEM* pItem)
{
    // Null counts as already removed. A folder this pane does not own answers false and keeps both
    // its row and its entry.
    if (!pFolder)
        return true;
    auto found = std::find(m_Folders.begin(), m_Folders.end(), pFolder);
    if (found == m_Folders.end())
        return false;
    m_Folders.erase(found);
    m_Tree.DeleteFolderItem(pItem);
    delete pFolder;
    return true;
}

// Unlinks each owned entry from its parent before deleting it, so the parent keeps no pointer to
// freed memory. Rows are not touched here.
void CQV_MivoMyLibraryTreeView::DeleteFolders()
{
    for (CQV_MivoFileEntryFolder* folder : m_Folders) {
        if (folder->m_pParent)
            folder->m_pParent->RemoveChild(folder, 0);
        delete folder;
    }
    m_Folders.clear();
}

void CQV_MivoMyLibraryTreeView::Clear()
{
    // Rows go before the entries they refer to; the other way round the tree would for a moment
    // point at deleted folders.
    m_Tree.DeleteAllFolderItems();
    DeleteFolders();
}

void CQV_MivoMyLibraryTreeView::SetItemText(QV_TVITEM* pItem, const char* pText)
{
    m_Tree.SetFolderItemText(pItem, pText);
}

QV_TVITEM* CQV_MivoMyLibraryTreeView::InsertFolderUnder(CQV_MivoFileEntry* pFolder, CQV_MivoFileEntry* pParentFolder)
{
    // A parent that has no row of its own is looked up like any other; only a null parent asks for
    // the top level outright.
    QV_TVITEM* parentItem = pParentFolder ? m_Tree.FindItemByFolder(pParentFolder) : nullptr;
    // The view drops its selection as the row goes in; the folder the page shows stays chosen.
    CQV_MivoFileEntry* selected = m_Tree.GetSelectedFolder();
    QV_TVITEM* item = m_Tree.InsertFolderItem(pFolder, parentItem);
    if (selected && m_Tree.GetSelectedFolder() != selected)
        m_Tree.SelectFolderItem(m_Tree.FindItemByFolder(selected));
    return item;
}

void CQV_MivoMyLibraryTreeView::InsertSubTree(CQV_MivoFileEntry* pFolder, QV_TVITEM* pParentItem)
{
    // The folder's own row comes first because its item is the parent of the rows made in the
    // recursion. These entries are not added to m_Folders, so clearing the pane removes their rows
    // and leaves them to the manager.
    QV_TVITEM* item = m_Tree.InsertFolderItem(pFolder, pParentItem);
    // A bundle shows as one folder: its parts are its files, not sub-folders.
    if (pFolder->IsBundleFolder())
        return;
    for (CQV_MivoFileEntry* child : pFolder->m_Folders)
        InsertSubTree(child, item);
}

void CQV_MivoMyLibraryTreeView::FillFromManager(CQV_MivoMyLibraryManager* pManager)
{
    // Clearing comes before the tests, so a missing manager or root leaves an empty tree, not the
    // old one.
    Clear();
    CQV_MivoFileEntry* root = pManager ? pManager->GetTreeRoot() : nullptr;
    if (!root)
        return;
    // The root gets no row itself; its folders become the top level.
    for (CQV_MivoFileEntry* folder : root->m_Folders)
        InsertSubTree(folder, nullptr);
}

// ---- the design page's pane

int CQV_MivoMyLibraryTreeView_MyLib::OnCommand(uint64_t command, int64_t* pResult)
{
    // Only this code is taken over; the new-folder code still falls through to the base pane and
    // its AddFolder.
    if (command == kAddFolderCommand) {
        AddChosenFolder(nullptr);
        return 1;
    }
    return CQV_MivoMyLibraryTreeView::OnCommand(command, pResult);
}

bool CQV_MivoMyLibraryTreeView_MyLib::AddChosenFolder(CQV_MivoFileEntry* pParent)
{
    pParent = CommandFolder(pParent);
    if (!pParent)
        return false;
    CQV_MivoMyLibraryAddFolderDialog dialog(pParent, 0);
    if (uint64_t(dialog.DoModal(QV_GetAppInstance(), CQV_MivoMyLibraryAddFolderDialog::kControllerClass, this,
                                CQV_MivoMyLibraryAddFolderDialog::kDialogNumber, nullptr)) != QV_RESULT_OK)
        return false;
    CQV_MivoFileEntryFolder* folder = nullptr;
    // The type chosen here decides later what DeleteFolder moves to the Trash, since it recognises
    // a shortcut by its class.
    if (dialog.IsShortcut())
        folder = new CQV_MivoFileEntryFolderShortcut();
    else
        folder = new CQV_MivoFileEntryFolder();
    folder->SetPath(dialog.GetResultPath(), 255 | CQV_MivoFileEntry::kPathWithoutTime);
    if (!pParent->AddChild(folder, 2)) {
        delete folder;
        return false;
    }
    // The parent owns the entry from now on, as it owns the folders the manager read.
    InsertFolderUnder(folder, pParent);
    ReadFolderTimeLater(folder->m_Path);
    m_Tree.ExpandItem(m_Tree.FindItemByFolder(pParent));
    return true;
}

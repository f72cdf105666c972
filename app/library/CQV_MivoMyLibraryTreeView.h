#pragma once
// The left pane of a library page: the folder tree and the commands that add,
// rename and delete folders, add files and read the library again. Folders the
// page's manager made stay the manager's; the pane deletes only those it made.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/library/CQV_MivoControlMyLibraryTree.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_Point.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_Control;
class CQV_MivoFileEntry;
class CQV_MivoFileEntryFolder;
class CQV_MivoMyLibraryManager;
class CQV_MivoMyLibraryViewUI;
class CQV_Path;

// A folder name the user typed: false for an empty name, "." and "..", and any
// name holding "/" or a control character, so nothing lands outside its folder.
bool Mivo_IsSafeFolderName(const std::string& name);
// Tells the user of a library command's failure in a message box with the text.
void Mivo_TellLibraryError(unsigned long textId);

// A control of a pane that takes what the pane grew by since its layout (paneAtStart),
// keeping its distance from the right and bottom sides; at least 10 by 10.
void Mivo_StretchWithPane(CQV_Control& control, const QV_RECT& paneAtStart, int64_t width, int64_t height);

// The window that asks for a folder's name and makes the change itself: a new
// folder inside the entry's folder, or the entry's folder renamed. A name it
// refuses is told in words and the window stays open.
class CQV_MivoSvgAddFolderDialog : public CQV_Dialog {
public:
    static constexpr const char* kControllerClass = "IDD_SVG_ADD_FOLDER";
    enum Mode { kAdd = 0, kRename = 1 };

    // Any non-zero mode renames. Refused names that are no safe folder name are
    // told with the refusal text (folder names by default).
    CQV_MivoSvgAddFolderDialog(CQV_MivoFileEntry* pEntry, int mode, unsigned long refusalId = 3194)
        : m_pEntry(pEntry), m_bRename(mode != 0), m_nRefusalId(refusalId)
    {
    }
    bool OnInitDialog() override;
    // The entry's name in rename mode, nothing in add mode.
    void LoadValues();
    // Checks the typed name and makes the folder or renames it; false after telling why.
    bool SaveValues();
    int OnCommand(uint64_t command, int64_t* pResult) override;
    const std::string& GetName() const { return m_Name; }

    CQV_MivoFileEntry* m_pEntry = nullptr;
    bool m_bRename = false;
    // The folder made in add mode.
    CQV_Path m_NewFolderPath;
    CQV_ControlEditBox m_NameEdit;

private:
    unsigned long m_nRefusalId;
    std::string m_Name;
};

// The window that renames one library file within its folder; the file keeps its
// type. A name it refuses is told in words and the window stays open.
class CQV_MivoSvgRenameFileDialog : public CQV_Dialog {
public:
    static constexpr const char* kControllerClass = "IDD_SVG_RENAME_FILE";

    explicit CQV_MivoSvgRenameFileDialog(CQV_MivoFileEntry* pEntry) : m_pEntry(pEntry) {}
    bool OnInitDialog() override;
    // The file's name without its type.
    void LoadValues();
    // Checks the typed name and renames the file; false after telling why.
    bool SaveValues();
    int OnCommand(uint64_t command, int64_t* pResult) override;

    CQV_MivoFileEntry* m_pEntry = nullptr;
    CQV_ControlEditBox m_NameEdit;
    // The file's new path after a rename; empty when nothing was renamed.
    std::string m_RenamedPath;
};

// The OK and Cancel commands of a name window: OK ends it when save answers true (else
// it stays open), Cancel always. -1 for any other command, which the window's base handles.
int Mivo_NameDialogCommand(CQV_Dialog& dialog, uint64_t command, const std::function<bool()>& save);

// A name a library dialog refuses: no safe folder name, or one that starts with ".",
// which would hide it.
bool Mivo_IsRefusedLibraryName(const std::string& name);
// Tells the user why a typed folder name is refused (empty: 3035, else the refusal
// text); true when it was.
bool Mivo_TellIfRefusedName(const std::string& typed, unsigned long refusalId);
// The folder entry's path without a closing "/"; empty without an entry.
std::string Mivo_FolderPathText(const CQV_MivoFileEntry* pFolder);
class CQV_MivoMyLibraryTreeView : public CQV_Dialog {
public:
    explicit CQV_MivoMyLibraryTreeView(CQV_MivoMyLibraryViewUI* pOwner)
        : CQV_MivoMyLibraryTreeView(pOwner, std::make_unique<CQV_MivoControlMyLibraryTree>())
    {
    }
    // A pane of another library's tree control, owned from then on.
    CQV_MivoMyLibraryTreeView(CQV_MivoMyLibraryViewUI* pOwner, std::unique_ptr<CQV_MivoControlMyLibraryTree> pTree)
        : m_pOwner(pOwner), m_pTree(std::move(pTree))
    {
    }
    ~CQV_MivoMyLibraryTreeView() override;

    bool OnInitDialog() override;
    int OnSize(int64_t width, int64_t height) override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    virtual void OnFolderSelected(CQV_MivoFileEntry* pFolder);
    // Asks for a name and makes that folder on disk inside the parent.
    virtual bool AddFolder(CQV_MivoFileEntry* pParent);
    // Asks, then puts the folder in the Trash.
    virtual bool DeleteFolder(CQV_MivoFileEntry* pFolder);
    virtual bool RenameFolder(CQV_MivoFileEntry* pFolder);
    // Copies a chosen file into the folder without replacing one, then reloads.
    virtual bool AddFiles(CQV_MivoFileEntry* pFolder);
    virtual void ReloadAndReselect();
    virtual QV_TVITEM* InsertFolder(CQV_MivoFileEntryFolder* pFolder, QV_TVITEM* pParentItem);
    virtual bool RemoveFolder(CQV_MivoFileEntryFolder* pFolder, QV_TVITEM* pItem);
    virtual void DeleteFolders();
    virtual void Clear();
    virtual CQV_MivoControlMyLibraryTree* GetTreeControl() { return &m_Tree; }
    virtual void SetItemText(QV_TVITEM* pItem, const char* pText);

    // Inserts the folder under the item of its parent entry (the top level without one).
    QV_TVITEM* InsertFolderUnder(CQV_MivoFileEntry* pFolder, CQV_MivoFileEntry* pParentFolder);
    // Fills the tree with the manager's root folders in its order, and their sub-folders.
    void FillFromManager(CQV_MivoMyLibraryManager* pManager);
    // The folder the command acts on: the given one, else the selected one; null
    // (after telling the user) when there is neither.
    CQV_MivoFileEntry* CommandFolder(CQV_MivoFileEntry* pFolder);
    const std::vector<CQV_MivoFileEntryFolder*>& GetOwnedFolders() const { return m_Folders; }
    // A worker asks the disk the modification time of the folder at path; the entry the
    // tree shows there then takes it (none when the pane or the item is gone by then).
    void ReadFolderTimeLater(const CQV_Path& path);
    // A bundle whose file is gone: its row and entry go.
    void ForgetGoneBundle(CQV_MivoFileEntry* pBundle) { ForgetFolder(pBundle); }

protected:
    void InsertSubTree(CQV_MivoFileEntry* pFolder, QV_TVITEM* pParentItem);
    // The tree item and the entries lose the folder; the owner forgets it.
    void ForgetFolder(CQV_MivoFileEntry* pFolder);

    CQV_MivoMyLibraryViewUI* m_pOwner;
    std::vector<CQV_MivoFileEntryFolder*> m_Folders;  // made by this pane, owned
    QV_RECT m_rcInit;
    std::unique_ptr<CQV_MivoControlMyLibraryTree> m_pTree;
    CQV_MivoControlMyLibraryTree& m_Tree = *m_pTree;
    std::shared_ptr<char> m_pAlive = std::make_shared<char>();  // its weak copies tell workers the pane is gone
};

// The design page's pane: its add-folder command adds a folder the user chooses.
class CQV_MivoMyLibraryTreeView_MyLib : public CQV_MivoMyLibraryTreeView {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoMyLibraryTreeView_MyLib_NSViewController";
    using CQV_MivoMyLibraryTreeView::CQV_MivoMyLibraryTreeView;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    // Asks for a new folder or a shortcut to one elsewhere; it is shown under the parent.
    virtual bool AddChosenFolder(CQV_MivoFileEntry* pParent);
};

#pragma once
// The window that adds a folder to a library folder: a new folder, or a shortcut (a
// symbolic link) to a folder elsewhere that the library then lists like its own.
// Nothing is made on disk before OK passes every check; a refused name is told in
// words and the window stays open with the name as typed.

#include <cstdint>
#include <string>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoFileEntry;

// Shows the window that explains shortcuts over the parent while the user wants it;
// installed by the program's shell (none: no warning).
extern void (*g_MivoShortcutWarningHook)(void* pParent);

class CQV_MivoMyLibraryAddFolderDialog : public CQV_Dialog {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoMyLibraryAddFolderWindowController";
    static constexpr int64_t kDialogNumber = 2950;

    // Mode 0 adds; the parent is the folder entry the new folder goes in.
    CQV_MivoMyLibraryAddFolderDialog(CQV_MivoFileEntry* pParent, int mode) : m_pParent(pParent), m_nMode(mode) {}

    bool OnInitDialog() override;
    void LoadData();
    // Checks the name and makes the folder or the shortcut; false after telling why.
    bool SaveData();
    int OnCommand(uint64_t command, int64_t* pResult) override;
    void OnShortcutClicked();
    void ChooseLinkFolder();

    bool IsShortcut() const { return m_bShortcut; }
    const CQV_Path& GetResultPath() const { return m_ResultPath; }
    const CQV_Path& GetLinkTarget() const { return m_LinkTarget; }

    CQV_MivoFileEntry* m_pParent = nullptr;
    CQV_String m_Name;
    int m_nMode = 0;
    CQV_Path m_ResultPath;
    CQV_Path m_LinkTarget;
    bool m_bShortcut = false;
    CQV_ControlEditBox m_editName;       // 'eNam'
    CQV_ControlCheckBox m_checkShortcut; // 'cLnk'
    CQV_ControlButton m_buttonChoose;    // 'bLnk'
    CQV_ControlStaticText m_staticLink;  // 'sLnk'
};

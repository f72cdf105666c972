#pragma once
// The three windows of the saved workspace layouts: save under a name, rename one,
// and the list to rename or delete them. Each works on the layouts that the
// settings record holds.

#include <cstdint>

#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlListView.h"
#include "toolkit/ui/CQV_Dialog.h"

struct WORKSPACE_LAYOUT;
class CQV_MivoWorkspaceUI;

// A name for one layout record: OK ends with 'ok  ' once Validate accepts the name
// typed (and has put it in the record); Cancel ends with 'not!'.
class CQV_MivoWorkspaceNameDialog : public CQV_Dialog {
public:
    CQV_MivoWorkspaceNameDialog(WORKSPACE_LAYOUT* pLayout, CQV_MivoWorkspaceUI* pWorkspace)
        : m_pLayout(pLayout), m_pWorkspace(pWorkspace)
    {
    }
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    // False keeps the window open.
    virtual bool Validate() = 0;

    CQV_ControlEditBox m_editName;  // 'eNam'
    WORKSPACE_LAYOUT* m_pLayout;
    CQV_MivoWorkspaceUI* m_pWorkspace;
};

// The name for the arrangement about to be saved: a new one, or the name of a saved
// layout once the user agrees to replace it.
class CQV_MivoSaveWorkspaceDialog : public CQV_MivoWorkspaceNameDialog {
public:
    static constexpr const char* kController = "CQVNS_MivoSaveWorkspaceWindowController";
    static constexpr int64_t kDialogNumber = 2111;

    using CQV_MivoWorkspaceNameDialog::CQV_MivoWorkspaceNameDialog;
    bool Validate() override;
};

// A new name for one saved layout; a name any saved layout has (its own included) is
// refused in words.
class CQV_MivoRenameWorkspaceDialog : public CQV_MivoWorkspaceNameDialog {
public:
    static constexpr const char* kController = "CQVNS_MivoRenameWorkspaceWindowController";
    static constexpr int64_t kDialogNumber = 2113;

    using CQV_MivoWorkspaceNameDialog::CQV_MivoWorkspaceNameDialog;
    bool Validate() override;
};

// The saved layouts in a list, with Rename and Delete for the one chosen.
class CQV_MivoManageWorkspaceDialog : public CQV_Dialog {
public:
    static constexpr const char* kController = "CQVNS_MivoManageWorkspaceWindowController";
    static constexpr int64_t kDialogNumber = 2112;

    explicit CQV_MivoManageWorkspaceDialog(CQV_MivoWorkspaceUI* pWorkspace) : m_pWorkspace(pWorkspace) {}
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    void FillList();
    void OnSelectionChanged(CQV_ControlListView* pList = nullptr);
    // The layout of the chosen row while it is still saved, else null.
    WORKSPACE_LAYOUT* SelectedLayout();
    void RenameSelected();
    void DeleteSelected();
    void EnableButtons(bool enable);

    CQV_ControlListView m_lvWorkspaces;  // 'lvWn'
    CQV_ControlButton m_buttonRename;    // 'bWrn'
    CQV_ControlButton m_buttonDelete;    // 'bWdl'
    CQV_MivoWorkspaceUI* m_pWorkspace;
};

/*
 * Runs the name windows and the list window for saved layouts. The two name windows share one
 * path: OnCommand calls Validate, which passes the trimmed text and its own rule for taken names
 * to TakeLayoutName, and only an accepted name reaches the record. The list window keeps each
 * layout's address as its row's data and looks it up in the settings again before using it.
 * Renaming and deleting act on the settings at once, and the list is filled anew after either.
 */
#include "app/ui/CQV_MivoWorkspaceLayoutDialogs.h"

#include <string>

#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

constexpr unsigned long kLayoutTitleText = 10000;
constexpr unsigned long kLayoutNoNameText = 3024;
constexpr unsigned long kLayoutReplaceText = 3025;
constexpr unsigned long kLayoutNameTakenText = 23600;
constexpr unsigned long kLayoutDeleteTitleText = 1153;
constexpr unsigned long kLayoutDeleteText = 3176;
constexpr unsigned long kLayoutColumnText = 1217;
constexpr int64_t kLayoutColumnWidth = 410;

// The name typed, its spaces at both ends dropped: a name of spaces only is no name.
CQV_String TypedName(CQV_ControlEditBox& box)
{
    // Tabs are trimmed like spaces, and inner spaces stay. For "  My desk " first is 2 and last is
    // 8, so 7 characters are kept; with nothing but blanks first is npos and the result is empty.
    std::string text = box.GetTextStdString();
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t");
    return CQV_String(first == std::string::npos ? "" : text.substr(first, last - first + 1).c_str());
}

bool AskYesNo(void* pParent, unsigned long titleId, unsigned long textId, const char* pArgument)
{
    CQV_MessageBoxOptions question(pParent, QV_MB_NO_YES | QV_MB_WARNING, nullptr, nullptr);
    const bool shown = pArgument ? Mivo_ShowMessageBoxId(&question, titleId, textId, pArgument)
                                 : Mivo_ShowMessageBoxId(&question, titleId, textId);
    // A box that could not be shown counts as a no, so nothing is replaced or deleted without an
    // answer.
    return shown && question.m_Result == QV_RESULT_OK;
}

bool IsEnd(uint64_t command) { return command == QV_FourCC("not!"); }

} // namespace

// ---- save and rename

bool CQV_MivoWorkspaceNameDialog::OnInitDialog()
{
    AttachControl(QV_FourCC("eNam"), &m_editName);
    // The box starts with the record's present name; without a record it is left as it is.
    if (m_pLayout)
        m_editName.SetTextString(m_pLayout->strName, false);
    return true;
}

int CQV_MivoWorkspaceNameDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command != QV_FourCC("ok  ") && !IsEnd(command))
        return 0;
    // Cancel is tested first, so it closes without validating and the record stays as it was. The
    // command itself becomes the dialog's result, which callers compare with 'ok  '.
    if (IsEnd(command) || Validate())
        EndDialog(int64_t(command));
    // A refused name still counts as handled; the window just stays open.
    return 1;
}

// Empty names are refused in words; `taken` tells whether another layout has the name.
static bool TakeLayoutName(CQV_Dialog* pDialog, WORKSPACE_LAYOUT* pLayout, const CQV_String& name,
                    bool (*accept)(CQV_Dialog*, bool taken))
{
    if (name.GetLength() == 0) {
        Mivo_MessageBoxId(pDialog, kLayoutTitleText, kLayoutNoNameText);
        return false;
    }
    // The lookup only finds out whether the name is in use; what that means is up to the accept
    // function of the calling dialog.
    if (!accept(pDialog, Mivo_GetAppSettings().FindLayout(name.GetString()) != nullptr))
        return false;
    // The record is written only after every check has passed. For a rename it is the settings'
    // own record, so the new name holds from here on.
    if (pLayout) {
        pLayout->strName = name;
        pLayout->bChanged = true;
    }
    return true;
}

bool CQV_MivoSaveWorkspaceDialog::Validate()
{
    // A free name passes without a question. A yes only accepts the name here; the saved layout is
    // replaced later, when SaveLayout hands its record to the settings.
    return TakeLayoutName(this, m_pLayout, TypedName(m_editName), [](CQV_Dialog* dialog, bool taken) {
        return !taken || AskYesNo(dialog, kLayoutTitleText, kLayoutReplaceText, nullptr);
    });
}

bool CQV_MivoRenameWorkspaceDialog::Validate()
{
    // Its own name counts too: renaming to it changes nothing.
    return TakeLayoutName(this, m_pLayout, TypedName(m_editName), [](CQV_Dialog* dialog, bool taken) {
        if (taken)
            Mivo_MessageBoxId(dialog, kLayoutTitleText, kLayoutNameTakenText);
        return !taken;
    });
}

// ---- manage

bool CQV_MivoManageWorkspaceDialog::OnInitDialog()
{
    AttachControl(QV_FourCC("lvWn"), &m_lvWorkspaces);
    AttachControl(QV_FourCC("bWrn"), &m_buttonRename);
    AttachControl(QV_FourCC("bWdl"), &m_buttonDelete);
    // No row is chosen yet, so Rename and Delete start disabled.
    EnableButtons(false);
    // The column is added only when the list has none, so it can't appear twice.
    if (m_lvWorkspaces.GetColumnCount() == 0) {
        QV_LVCOLUMN column;
        column.mask = 0x10;  // the column has a title
        column.title.LoadString(kLayoutColumnText);
        column.width = kLayoutColumnWidth;
        m_lvWorkspaces.AddColumn(column, true);
    }
    m_lvWorkspaces.m_OnListEvent.AddHandler(QV_NewDelegate(this, &CQV_MivoManageWorkspaceDialog::OnSelectionChanged));
    FillList();
    return true;
}

void CQV_MivoManageWorkspaceDialog::EnableButtons(bool enable)
{
    m_buttonRename.Enable(enable);
    m_buttonDelete.Enable(enable);
}

void CQV_MivoManageWorkspaceDialog::FillList()
{
    m_lvWorkspaces.DeleteAllItems();
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    for (int64_t i = 0; i < int64_t(settings.GetLayoutCount()); ++i) {
        WORKSPACE_LAYOUT* layout = settings.GetLayout(i);
        // The row's data is the layout's address, which SelectedLayout reads back. A null layout
        // still gets a row, blank and with data 0, so that row numbers stay equal to settings
        // indexes.
        m_lvWorkspaces.InsertTextRow(i, layout ? layout->strName.GetString() : "", reinterpret_cast<uint64_t>(layout));
    }
}

WORKSPACE_LAYOUT* CQV_MivoManageWorkspaceDialog::SelectedLayout()
{
    const int64_t row = m_lvWorkspaces.GetSelectedRow();
    uint64_t data = 0;
    // No selection, unreadable data and the 0 of a blank row all end as null.
    if (row < 0 || !m_lvWorkspaces.GetItemData(row, 0, &data) || !data)
        return nullptr;
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    // The stored address is only compared, never followed, until it matches a layout the settings
    // hold now. A row whose layout has gone therefore gives null.
    for (int64_t i = 0; i < int64_t(settings.GetLayoutCount()); ++i)
        if (reinterpret_cast<uint64_t>(settings.GetLayout(i)) == data)
            return settings.GetLayout(i);
    return nullptr;
}

void CQV_MivoManageWorkspaceDialog::OnSelectionChanged(CQV_ControlListView*)
{
    EnableButtons(SelectedLayout() != nullptr);
}

void CQV_MivoManageWorkspaceDialog::RenameSelected()
{
    WORKSPACE_LAYOUT* layout = SelectedLayout();
    if (!layout)
        return;
    // The row is noted before FillList deletes all rows, so the same position can be chosen again
    // afterwards.
    const int64_t row = m_lvWorkspaces.GetSelectedRow();
    CQV_MivoRenameWorkspaceDialog rename(layout, m_pWorkspace);
    if (rename.DoModal(QV_GetAppInstance(), CQV_MivoRenameWorkspaceDialog::kController, this,
                       CQV_MivoRenameWorkspaceDialog::kDialogNumber, nullptr) != int64_t(QV_FourCC("ok  ")))
        return;
    // The rename window has already put the name in the record; only the list's text is out of
    // date.
    FillList();
    m_lvWorkspaces.SelectRow(row, true);
    OnSelectionChanged();
}

void CQV_MivoManageWorkspaceDialog::DeleteSelected()
{
    WORKSPACE_LAYOUT* layout = SelectedLayout();
    if (!layout)
        return;
    // A missing name is passed as "" and not as null, because null would make AskYesNo use the
    // call without an argument.
    if (!AskYesNo(this, kLayoutDeleteTitleText, kLayoutDeleteText,
                  layout->strName.GetString() ? layout->strName.GetString() : ""))
        return;
    // The layout pointer must not be used after this call. Refilling the list also drops the row
    // that carried it.
    Mivo_GetAppSettings().RemoveLayout(layout);
    FillList();
    EnableButtons(false);
}

int CQV_MivoManageWorkspaceDialog::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("lvWn"): OnSelectionChanged(); return 1;
    case QV_FourCC("bWrn"): RenameSelected(); return 1;
    case QV_FourCC("bWdl"): DeleteSelected(); return 1;
    case QV_FourCC("ok  "):
    // Cancel undoes nothing: renames and deletions made in this window are already in the
    // settings.
    case QV_FourCC("not!"): EndDialog(int64_t(command)); return 1;
    default: return 0;
    }
}

/*
 * Lets the user build a list of cutters from the catalogue and passes the result to the workspace.
 * A chosen brand leads to a catalogue object, which is put into the user's list and made current,
 * and every successful edit sets m_bChanged and redraws the list. Saving waits until Done or the
 * end of DoModal; both use ApplyChanges, which clears the flag so that one batch of edits is
 * handled once. A second, small dialog shows a message chosen by reason code and closes on OK.
 */
#include "app/ui/cutter/CQV_MivoCutterManagerDialog.h"

#include "app/bridges/CQV_MivoCutterManagerWindow.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/core/CQV_String.h"

namespace {

constexpr unsigned long kCutterManagerBrandPromptText = 1271;
constexpr unsigned long kCutterManagerColumnText = 1213;
constexpr int64_t kCutterManagerColumnWidth = 410;
// The column mask bit that says the column carries a title.
constexpr uint64_t kCutterManagerColumnHasTitle = 0x10;

CQV_MivoCutterList* CutterManagerUserList()
{
    return Mivo_FindCutterList(QV_CUTTER_LIST_USER);
}

// Takes a catalogue index, not a combo row; the brand combo has a prompt in row 0, so callers
// subtract one.
CQV_MivoCutter* CutterManagerCatalogueEntry(int64_t index)
{
    CQV_MivoCutterList* catalogue = Mivo_FindCutterList(QV_CUTTER_LIST_CATALOGUE);
    return catalogue ? catalogue->GetAt(index) : nullptr;
}

} // namespace

CQV_MivoCutterManagerDialog::CQV_MivoCutterManagerDialog(CQV_MivoWorkspaceHost* pWorkspace)
    : CQV_MivoWorkspaceWindow(pWorkspace)
{
    QV_InstallCutterManagerWindow(this, CutterManagerUserList());
}

// After Done the flag is already clear, so the second ApplyChanges does nothing. The workspace is
// told of the closing even when nothing was changed.
int64_t CQV_MivoCutterManagerDialog::DoModal(CQV_AppInstance* pInstance, const char* pControllerClass, void* pParent,
                                             int64_t param, TQV_Delegate1<long>* pDelegate)
{
    const int64_t code = CQV_MivoWorkspaceWindow::DoModal(pInstance, pControllerClass, pParent, param, pDelegate);
    // Closed by its title bar or Escape after changes: the same as Done.
    ApplyChanges();
    if (m_pWorkspace)
        m_pWorkspace->OnCutterManagerClosed(code);
    return code;
}

// The controls are attached first because the rest of the method fills and enables them.
bool CQV_MivoCutterManagerDialog::OnInitDialog()
{
    AttachControl(QV_FourCC("lvCt"), &m_lvCutters);
    AttachControl(QV_FourCC("bAdd"), &m_buttonAdd);
    AttachControl(QV_FourCC("bRem"), &m_buttonRemove);
    AttachControl(QV_FourCC("bRma"), &m_buttonRemoveAll);
    AttachControl(QV_FourCC("mCmp"), &m_comboCompany);
    AttachControl(QV_FourCC("mMod"), &m_comboModel);

    m_comboCompany.ResetContent();
    // The prompt takes row 0, so catalogue entry 0 is shown in row 1.
    m_comboCompany.AddStringId(kCutterManagerBrandPromptText);
    if (CQV_MivoCutterList* catalogue = Mivo_FindCutterList(QV_CUTTER_LIST_CATALOGUE))
        for (int64_t i = 0; i < catalogue->GetCount(); ++i) {
            // The name stays empty for a missing entry but its row is still added; skipping it
            // would shift every later brand away from its catalogue index.
            CQV_String name;
            if (CQV_MivoCutter* cutter = catalogue->GetAt(i))
                cutter->GetDisplayName(name);
            m_comboCompany.AddString(name.GetString());
        }
    m_comboCompany.SetCurSel(0);
    m_buttonAdd.Enable(false);
    m_comboModel.ResetContent();

    // The column is added only when the list has none, so a repeated initialisation does not
    // double it.
    if (m_lvCutters.GetColumnCount() == 0) {
        QV_LVCOLUMN column;
        column.mask = kCutterManagerColumnHasTitle;
        column.title.LoadString(kCutterManagerColumnText);
        column.width = kCutterManagerColumnWidth;
        m_lvCutters.AddColumn(column, true);
    }
    m_lvCutters.m_OnListEvent.AddHandler(QV_NewDelegate(this, &CQV_MivoCutterManagerDialog::OnListSelection));
    Refresh();
    return true;
}

// Rebuilds the rows from the user's list and keeps each cutter's pointer as item data. A null
// entry still gets a row, so row numbers match list positions.
void CQV_MivoCutterManagerDialog::Refresh()
{
    QV_ReloadCutterManagerList(this);
    m_lvCutters.DeleteAllItems();
    CQV_MivoCutterList* list = CutterManagerUserList();
    const int64_t count = list ? list->GetCount() : 0;
    for (int64_t i = 0; i < count; ++i) {
        CQV_MivoCutter* cutter = list->GetAt(i);
        CQV_String name;
        if (cutter)
            cutter->GetDisplayName(name);
        m_lvCutters.InsertTextRow(i, name.GetString(), reinterpret_cast<uint64_t>(cutter));
    }
    // The rebuilt rows start without a choice, so Remove waits for the next selection.
    m_buttonRemove.Enable(false);
    m_buttonRemoveAll.Enable(count > 0);
}

// Answers null when no row is selected, when the row holds no pointer, or when the cutter has left
// the list. The stored pointer is only compared here and not followed, so an outdated row does no
// harm.
CQV_MivoCutter* CQV_MivoCutterManagerDialog::SelectedCutter()
{
    const int64_t row = m_lvCutters.GetSelectedRow();
    if (row < 0)
        return nullptr;
    uint64_t data = 0;
    if (!m_lvCutters.GetItemData(row, 0, &data) || !data)
        return nullptr;
    // Only a cutter still in the list counts.
    auto* cutter = reinterpret_cast<CQV_MivoCutter*>(data);
    CQV_MivoCutterList* list = CutterManagerUserList();
    return list && list->IndexOf(cutter) >= 0 ? cutter : nullptr;
}

void CQV_MivoCutterManagerDialog::OnBrandChanged()
{
    const int64_t item = m_comboCompany.GetCurSel();
    if (item <= 0) {
        m_comboModel.ResetContent();
        m_buttonAdd.Enable(false);
        return;
    }
    m_buttonAdd.Enable(true);
    // Row 3 stands for catalogue entry 2, because of the prompt row.
    CQV_MivoCutter* cutter = CutterManagerCatalogueEntry(item - 1);
    if (!cutter) {
        m_comboModel.ResetContent();
        return;
    }
    cutter->FillModelList(m_comboModel);
    m_comboModel.SetCurSel(0);
}

void CQV_MivoCutterManagerDialog::OnListSelection(CQV_ControlListView*)
{
    m_buttonRemove.Enable(SelectedCutter() != nullptr);
}

void CQV_MivoCutterManagerDialog::EnableRemoveFor(int64_t index)
{
    CQV_MivoCutterList* list = CutterManagerUserList();
    m_buttonRemove.Enable(list && list->GetAt(index) != nullptr);
}

void CQV_MivoCutterManagerDialog::OnAdd()
{
    const int64_t item = m_comboCompany.GetCurSel();
    if (item <= 0)
        return;
    const int64_t model = m_comboModel.GetCurSel();
    // This is the catalogue's own object and not a copy, so the model set below is also the model
    // of the catalogue entry.
    CQV_MivoCutter* cutter = CutterManagerCatalogueEntry(item - 1);
    CQV_MivoCutterList* list = CutterManagerUserList();
    if (!cutter || !list)
        return;
    list->Add(cutter);
    // With no model selected the first one is used. Choosing a brand again with another model
    // therefore updates its model and makes it current.
    cutter->SetModelIndex(model < 0 ? 0 : model);
    list->SetCurrent(cutter);
    m_bChanged = true;
    Refresh();
}

void CQV_MivoCutterManagerDialog::OnRemove()
{
    CQV_MivoCutter* cutter = SelectedCutter();
    CQV_MivoCutterList* list = CutterManagerUserList();
    // A refused removal leaves m_bChanged alone, so closing the window does not save for nothing.
    if (!cutter || !list || !list->Remove(cutter, false))
        return;
    m_bChanged = true;
    Refresh();
}

void CQV_MivoCutterManagerDialog::OnRemoveAll()
{
    CQV_MivoCutterList* list = CutterManagerUserList();
    // Clearing an empty list is not counted as a change.
    if (!list || list->GetCount() == 0)
        return;
    list->Clear(false);
    m_bChanged = true;
    Refresh();
}

bool CQV_MivoCutterManagerDialog::ApplyChanges()
{
    if (!m_bChanged)
        return true;
    // Cleared before the work starts, so the later call from DoModal does not save or report a
    // failure again. A further edit sets it once more.
    m_bChanged = false;
    const bool saved = Mivo_SaveSettings(&Mivo_GetAppSettings());
    // The workspace is updated even when saving failed, because the edited list stays in use for
    // the session. The menu is rebuilt before the current cutter is applied.
    if (m_pWorkspace) {
        m_pWorkspace->RebuildCutterMenu();
        m_pWorkspace->ApplyCurrentCutter();
    }
    if (!saved)
        Mivo_MessageBox(m_pWorkspace ? m_pWorkspace->GetParentWindow() : nullptr, "Cutters",
                        "The list of cutters could not be saved to the preferences. It is kept for this "
                        "session; check that the configuration folder can be written, then change the list again.");
    return saved;
}

void CQV_MivoCutterManagerDialog::OnDone()
{
    // The result is not checked: a failed save has already been reported, and the window closes in
    // either case.
    ApplyChanges();
    EndDialog(int64_t(QV_FourCC("ok  ")));
}

// Answers 1 for a command handled here and 0 for any other.
int CQV_MivoCutterManagerDialog::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("lvCt"): OnListSelection(); return 1;
    case QV_FourCC("bAdd"): OnAdd(); return 1;
    case QV_FourCC("bRem"): OnRemove(); return 1;
    case QV_FourCC("bRma"): OnRemoveAll(); return 1;
    case QV_FourCC("mCmp"): OnBrandChanged(); return 1;
    case QV_FourCC("ok  "): OnDone(); return 1;
    default: return 0;
    }
}

bool CQV_MivoCutterNotFoundDialog::OnInitDialog()
{
    AttachControl(QV_FourCC("sMsg"), &m_staticMessage);
    // Reason 58 selects text 3077, and every other reason selects 3107.
    m_staticMessage.SetTextId(MessageTextId(m_nKind));
    return true;
}

int CQV_MivoCutterNotFoundDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command != QV_FourCC("ok  "))
        return 0;
    // The command code itself becomes the dialog's result, the same value that Done gives in the
    // manager.
    EndDialog(int64_t(command));
    return 1;
}

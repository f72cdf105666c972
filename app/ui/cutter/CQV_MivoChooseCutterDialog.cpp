/*
 * Fills a drop list with a prompt and the user's cutters, and makes the chosen one current on OK.
 * List row i + 1 stands for cutter i, because the prompt takes row 0; filling and OK must keep to
 * that shift.
 */
#include "app/ui/cutter/CQV_MivoChooseCutterDialog.h"

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "toolkit/core/CQV_String.h"

namespace {
constexpr unsigned long kChooseCutterPromptText = 1271;
} // namespace

bool CQV_MivoChooseCutterDialog::OnInitDialog()
{
    AttachControl(QV_FourCC("mMac"), &m_comboMachines);
    FillMachines();
    return true;
}

void CQV_MivoChooseCutterDialog::FillMachines()
{
    m_comboMachines.ResetContent();
    m_comboMachines.AddStringId(kChooseCutterPromptText);
    CQV_MivoCutterList* list = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
    int64_t current = 0;
    for (int64_t i = 0; list && i < list->GetCount(); ++i) {
        CQV_MivoCutter* cutter = list->GetAt(i);
        CQV_String name;
        if (cutter)
            cutter->GetDisplayName(name);
        // A null entry still adds a row with an empty name; skipping it would shift the rows after
        // it onto the wrong cutters.
        m_comboMachines.AddString(name.GetString());
        if (cutter && cutter == list->m_pCurrent)
            current = i + 1;
    }
    m_comboMachines.SetCurSel(current);
}

void CQV_MivoChooseCutterDialog::OnManage()
{
    if (m_pWorkspace)
        m_pWorkspace->ShowCutterManager();
    // The manager may have changed the list, so the rows and the selection are built anew.
    FillMachines();
}

void CQV_MivoChooseCutterDialog::OnOk()
{
    const int64_t item = m_comboMachines.GetCurSel();
    CQV_MivoCutterList* list = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
    // The prompt (item 0) leaves the current cutter as it is.
    if (item > 0 && list && item - 1 < list->GetCount() && list->SetCurrentIndex(item - 1) && m_pWorkspace)
        m_pWorkspace->ApplyCurrentCutter();
    // The window closes with the ok result even when no cutter was switched.
    EndDialog(int64_t(QV_FourCC("ok  ")));
}

int CQV_MivoChooseCutterDialog::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("bMng"): OnManage(); return 1;
    case QV_FourCC("ok  "): OnOk(); return 1;
    case QV_FourCC("not!"): EndDialog(int64_t(QV_FourCC("not!"))); return 1;
    default: return 0;
    }
}

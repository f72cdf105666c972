#include "app/ui/effects/CQV_MivoRenameDialog.h"

#include "toolkit/ui/CQV_MessageBoxOptions.h"

CQV_MivoRenameDialog::CQV_MivoRenameDialog(unsigned long titleId, unsigned long promptId, const CQV_String& name,
                                           int64_t kind, QV_RENAME_CHECK check, void* pContext)
    : m_TitleId(titleId), m_PromptId(promptId), m_Name(name), m_Kind(kind), m_pCheck(check), m_pContext(pContext)
{
}

bool CQV_MivoRenameDialog::OnInitDialog()
{
    AttachControl(QV_FourCC("sPrm"), &m_Prompt);
    AttachControl(QV_FourCC("eNam"), &m_NameBox);
    SetWindowTextId(m_TitleId);
    m_Prompt.SetTextId(m_PromptId);
    m_NameBox.SetTextString(m_Name, false);
    return true;
}

unsigned long CQV_MivoRenameDialog::Check(const CQV_String& name) const
{
    // Only the kinds that name new items are checked.
    if (!m_pCheck || (m_Kind != 1 && m_Kind != 2))
        return 0;
    return m_pCheck(name, m_Kind, m_pContext);
}

int CQV_MivoRenameDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("not!")) {
        EndDialog(int64_t(command));
        return 1;
    }
    if (command != QV_FourCC("ok  "))
        return 0;
    CQV_String typed;
    m_NameBox.GetTextString(&typed);
    if (const unsigned long reason = Check(typed)) {
        CQV_String title(10000ul), text(reason);
        CQV_MessageBoxOptions box(nullptr, QV_MB_OK | QV_MB_CRITICAL, nullptr, nullptr);
        box.Show(title.GetString(), text.GetString());
        return 1;
    }
    m_Name = typed;
    EndDialog(int64_t(command));
    return 1;
}

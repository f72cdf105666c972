/*
 * Asks for one name and hands it back through a request record, which is either the caller's or
 * the dialog's own; after construction both are reached through m_pParams. OK cuts the typed text
 * to the limit, has Check judge it and stores it only when accepted, while Cancel leaves the
 * record's name as it was.
 */
#include "app/ui/effects/CQV_MivoRenameDialog.h"

#include <string>

#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

// At most `limit` bytes, cut where a character starts, never inside one.
std::string CutAtCharacter(const std::string& text, size_t limit)
{
    if (text.size() <= limit)
        return text;
    // text[end] is the first byte left out. While it is a UTF-8 continuation byte the cut moves
    // back: with a limit of 511 and a three-byte character at bytes 510 to 512, end goes from 511
    // to 510 and the character is dropped whole.
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace

CQV_MivoRenameDialog::CQV_MivoRenameDialog(RENAME_DIALOG_PARAMS* pParams)
    : m_pParams(pParams ? pParams : &m_OwnParams)
{
}

CQV_MivoRenameDialog::CQV_MivoRenameDialog(unsigned long titleId, unsigned long promptId, const CQV_String& name,
                                           int64_t kind, QV_RENAME_CHECK check, void* pContext)
    : m_pParams(&m_OwnParams)
{
    m_OwnParams.validator = check;
    m_OwnParams.context = pContext;
    m_OwnParams.titleId = titleId;
    m_OwnParams.labelId = promptId;
    m_OwnParams.name = name;
    m_OwnParams.value = kind;
}

bool CQV_MivoRenameDialog::OnInitDialog()
{
    AttachControl(QV_FourCC("sNam"), &m_staticName);
    AttachControl(QV_FourCC("eNam"), &m_editName);
    SetWindowTextId((unsigned long)m_pParams->titleId);
    m_staticName.SetTextId((unsigned long)m_pParams->labelId);
    m_editName.SetTextString(m_pParams->name, false);
    return true;
}

unsigned long CQV_MivoRenameDialog::Check(const CQV_String& name) const
{
    // Only the kinds that name new items are checked.
    if (!m_pParams->validator || (m_pParams->value != 1 && m_pParams->value != 2))
        return 0;
    return m_pParams->validator(name, m_pParams->value, m_pParams->context);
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
    typed.SetString(CutAtCharacter(m_editName.GetTextStdString(), kMaxNameBytes).c_str());
    // The check sees the name already cut, which is exactly what would be stored.
    if (const unsigned long reason = Check(typed)) {
        CQV_String title(10000ul), text(reason);
        CQV_MessageBoxOptions box(nullptr, QV_MB_OK | QV_MB_CRITICAL, nullptr, nullptr);
        box.Show(title.GetString(), text.GetString());
        return 1;
    }
    m_pParams->name = typed;
    EndDialog(int64_t(command));
    return 1;
}

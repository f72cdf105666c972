/*
 * Offers a substitute for a font that is not installed. The controls are attached first, then the
 * drop list is filled, and last LoadData moves the selection to the proposed font. A row's index
 * is the only link between the drop list and the font list, so both have to hold the same fonts in
 * the same order. Replace turns that index back into a name, which is stored before the dialog
 * ends.
 */
#include "app/library/CQV_MivoFontMissingDialog.h"

#include <cstring>

#include "app/document/CQV_MivoFontList.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

constexpr uint64_t kFontMissingNameTag = QV_FourCC("sFnt");
constexpr uint64_t kFontMissingListTag = QV_FourCC("mFnt");
constexpr uint64_t kFontMissingReplaceTag = QV_FourCC("bRep");

} // namespace

CQV_MivoFontMissingDialog::CQV_MivoFontMissingDialog(CQV_MivoWorkspaceHost* pWorkspace, const CQV_String& name,
                                                     CQV_MivoFontList* pFonts)
    : m_pWorkspace(pWorkspace), m_Name(name), m_pFonts(pFonts)
{
    GetStateRecord()->bSecondFlag = true;
}

CQV_MivoFontList* CQV_MivoFontMissingDialog::Fonts() const
{
    // With no list given, the current one is looked up on each call and may be missing, so callers
    // test for null.
    return m_pFonts ? m_pFonts : Mivo_GetCurrentFontList();
}

bool CQV_MivoFontMissingDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    LoadData();
    return true;
}

bool CQV_MivoFontMissingDialog::AttachControls()
{
    AttachControl(kFontMissingNameTag, &m_staticName);
    AttachControl(kFontMissingListTag, &m_comboFonts);
    AttachControl(kFontMissingReplaceTag, &m_buttonReplace);
    return true;
}

bool CQV_MivoFontMissingDialog::InitControls()
{
    FillFontList(CQV_MivoFontList::kListAll);
    return true;
}

void CQV_MivoFontMissingDialog::FillFontList(int list)
{
    m_comboFonts.ResetContent();
    CQV_MivoFontList* fonts = Fonts();
    if (!fonts)
        return;
    const std::vector<CQV_MivoFontRef*>& refs = fonts->GetList(list);
    m_Previews.Build(refs);
    // A font without a name still gets an empty row. Skipping it would shift the rows after it,
    // and SaveData would pick the wrong font.
    for (const CQV_MivoFontRef* ref : refs)
        m_comboFonts.AddString(ref && ref->m_Name.GetString() ? ref->m_Name.GetString() : "");
    m_comboFonts.SetCurSel(0);
}

bool CQV_MivoFontMissingDialog::LoadData()
{
    const char* missing = m_Name.GetString() ? m_Name.GetString() : "";
    m_staticName.SetText(missing, false);
    const CQV_MivoFontList* fonts = Fonts();
    if (!fonts)
        return true;
    // The nearest installed name after the missing one, byte by byte: a relative of
    // the missing face is likely to sort next to it. The list is sorted without regard
    // to case, so the nearest is looked for over the whole list, not the first greater.
    const std::vector<CQV_MivoFontRef*>& refs = fonts->GetList(CQV_MivoFontList::kListAll);
    // With Arial, Courier and Times listed and Calibri missing, Arial sorts before it, Courier
    // becomes the nearest, and Times is passed over because it sorts after Courier: row 1 is
    // chosen. When no name sorts after the missing one, row 0 stays selected.
    int64_t nearest = -1;
    const char* nearestName = nullptr;
    for (size_t i = 0; i < refs.size(); ++i) {
        const char* name = refs[i] && refs[i]->m_Name.GetString() ? refs[i]->m_Name.GetString() : "";
        if (std::strcmp(name, missing) > 0 && (!nearestName || std::strcmp(name, nearestName) < 0)) {
            nearest = int64_t(i);
            nearestName = name;
        }
    }
    if (nearest >= 0)
        m_comboFonts.SetCurSel(nearest);
    return true;
}

bool CQV_MivoFontMissingDialog::SaveData()
{
    const CQV_MivoFontList* fonts = Fonts();
    const int64_t index = m_comboFonts.GetCurSel();
    const CQV_MivoFontRef* font = fonts && index >= 0 ? fonts->GetAt(long(index), CQV_MivoFontList::kListAll) : nullptr;
    if (!font)
        return false;
    m_Replacement = font->m_Name;
    return true;
}

int CQV_MivoFontMissingDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_RESULT_NOT)
        EndDialog(int64_t(QV_RESULT_NOT));
    else if (command == kFontMissingReplaceTag && SaveData())
        EndDialog(int64_t(QV_RESULT_OK));
    return 0;
}

#include "app/ui/CQV_MivoProjectInfoDialog.h"

#include <cstdio>
#include <functional>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoFontRef.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"

namespace {

constexpr unsigned long kNotesTitle = 1310;
constexpr unsigned long kColorsTitle = 1311;
constexpr unsigned long kFontsTitle = 1242;
constexpr unsigned long kAllPagesText = 1309;
constexpr unsigned long kColourColumnText = 1147;
constexpr unsigned long kNameColumnText = 1217;
constexpr unsigned long kShapesColumnText = 23601;
constexpr unsigned long kCharactersColumnText = 23602;
constexpr size_t kNoteBytes = 511;
constexpr size_t kFontNameBytes = 127;

CQV_String CutText(const std::string& text, size_t limit)
{
    std::string cut = text;
    if (cut.size() > limit) {
        size_t end = limit;
        while (end > 0 && (static_cast<unsigned char>(cut[end]) & 0xC0) == 0x80)
            --end;
        cut.resize(end);
    }
    return CQV_String(cut.c_str());
}

// Every object of the page's layers and their descendants, hidden and locked ones too.
void EachObject(const CQV_MivoObject* pObject, const std::function<void(const CQV_MivoObject&)>& visit)
{
    if (!pObject)
        return;
    visit(*pObject);
    for (const CQV_MivoObject* child : pObject->m_Children)
        EachObject(child, visit);
}

void AddColumn(CQV_ControlListView& list, unsigned long titleId, int64_t width)
{
    QV_LVCOLUMN column;
    column.mask = 0x10;  // the column has a title
    column.title.LoadString(titleId);
    column.width = width;
    list.AddColumn(column, true);
}

} // namespace

// ---- notes

bool CQV_MivoProjectInfoPane_Notes::OnInitDialog()
{
    AttachControl(QV_FourCC("eTit"), &m_editTitle);
    AttachControl(QV_FourCC("eAut"), &m_editAuthor);
    AttachControl(QV_FourCC("eEml"), &m_editEmail);
    AttachControl(QV_FourCC("eWeb"), &m_editWebsite);
    AttachControl(QV_FourCC("eNot"), &m_editNotes);
    return true;
}

void CQV_MivoProjectInfoPane_Notes::UpdateControls(int64_t, int64_t)
{
    if (!m_pDocument)
        return;
    const CQV_MivoProjectInfo& info = m_pDocument->m_ProjectInfo;
    m_editTitle.SetTextString(info.m_Title, false);
    m_editAuthor.SetTextString(info.m_Author, false);
    m_editEmail.SetTextString(info.m_Email, false);
    m_editWebsite.SetTextString(info.m_Website, false);
    m_editNotes.SetTextString(info.m_Notes, false);
}

bool CQV_MivoProjectInfoPane_Notes::ReadControls()
{
    if (!m_pDocument)
        return true;
    CQV_MivoProjectInfo& info = m_pDocument->m_ProjectInfo;
    info.SetTitle(CutText(m_editTitle.GetTextStdString(), kNoteBytes));
    info.SetAuthor(CutText(m_editAuthor.GetTextStdString(), kNoteBytes));
    info.SetEmail(CutText(m_editEmail.GetTextStdString(), kNoteBytes));
    info.SetWebsite(CutText(m_editWebsite.GetTextStdString(), kNoteBytes));
    info.SetNotes(CutText(m_editNotes.GetTextStdString(), kNoteBytes));
    return true;
}

// ---- counting

bool CQV_MivoProjectInfoCountPane::OnInitDialog()
{
    AttachControl(QV_FourCC("mPag"), &m_comboPages);
    AttachControl(QV_FourCC("sCnt"), &m_staticTotal);
    AttachControl(QV_FourCC("lvSz"), &m_lvList);
    if (m_lvList.GetColumnCount() == 0) {
        AddColumn(m_lvList, m_Kind == kColors ? kColourColumnText : kNameColumnText, 200);
        AddColumn(m_lvList, m_Kind == kColors ? kShapesColumnText : kCharactersColumnText, 100);
    }
    m_comboPages.ResetContent();
    m_comboPages.AddStringId(kAllPagesText);
    for (int64_t i = 0; m_pDocument && i < m_pDocument->GetPageCount(); ++i) {
        CQV_MivoPage* page = m_pDocument->GetPage(i);
        m_comboPages.AddString(page && page->m_Name.GetString() ? page->m_Name.GetString() : "");
    }
    return true;
}

void CQV_MivoProjectInfoCountPane::UpdateControls(int64_t, int64_t)
{
    const int64_t choice = m_pDocument ? m_pDocument->GetCurrentPageIndex() + 1 : 0;
    m_comboPages.SetCurSel(choice);
    ShowPageChoice(choice);
}

int CQV_MivoProjectInfoCountPane::OnCommand(uint64_t command, int64_t*)
{
    if (command != QV_FourCC("mPag"))
        return 0;
    ShowPageChoice(m_comboPages.GetCurSel());
    return 1;
}

const CQV_MivoProjectInfoCountPane::Table& CQV_MivoProjectInfoCountPane::CountOf(CQV_MivoPage* pPage)
{
    auto found = m_PageCounts.find(pPage);
    if (found != m_PageCounts.end())
        return found->second;
    Table& table = m_PageCounts[pPage];
    const Kind kind = m_Kind;
    EachObject(pPage ? pPage->m_pRoot : nullptr, [&table, kind](const CQV_MivoObject& object) {
        if (kind == kColors) {
            int32_t fill = 0;
            CQV_Color colour;
            if (!object.m_Children.empty() || object.m_Type == kMivoTypeGlyph)
                return;
            object.GetFillType(fill);
            if (fill != 1)
                return;
            object.GetFillColor(colour);
            const uint32_t rgb = colour.GetPackedRgb();
            char key[16];
            std::snprintf(key, sizeof(key), "%02X %02X %02X", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
            ++table[key];
        } else if (object.m_Type == kMivoTypeGlyph) {
            const auto& glyph = static_cast<const CQV_MivoObjectGlyph&>(object);
            const char* name = glyph.Font().m_Name.GetString() ? glyph.Font().m_Name.GetString() : "";
            ++table[CutText(name, kFontNameBytes).GetString()];
        }
    });
    return table;
}

void CQV_MivoProjectInfoCountPane::ShowPageChoice(int64_t choice)
{
    if (!m_pDocument)
        return;
    if (choice > 0) {
        FillList(CountOf(m_pDocument->GetPage(choice - 1)));
        return;
    }
    Table all;
    for (int64_t i = 0; i < m_pDocument->GetPageCount(); ++i)
        for (const auto& [key, count] : CountOf(m_pDocument->GetPage(i)))
            all[key] += count;
    FillList(all);
}

void CQV_MivoProjectInfoCountPane::FillList(const Table& table)
{
    m_lvList.DeleteAllItems();
    int64_t row = 0;
    for (const auto& [key, count] : table) {
        m_lvList.InsertTextRow(row, key.c_str(), 0);
        m_lvList.SetItemText(row, 1, std::to_string(count).c_str());
        ++row;
    }
    m_staticTotal.SetText(std::to_string(table.size()).c_str(), false);
}

// ---- the window

CQV_MivoProjectInfoDialog::CQV_MivoProjectInfoDialog(CQV_MivoWorkspaceUI* pWorkspace, CQV_MivoData* pDocument)
    : m_Notes(pDocument), m_Colors(pDocument, CQV_MivoProjectInfoCountPane::kColors),
      m_Fonts(pDocument, CQV_MivoProjectInfoCountPane::kFonts), m_pWorkspace(pWorkspace), m_pDocument(pDocument)
{
}

bool CQV_MivoProjectInfoDialog::OnInitDialog()
{
    AttachControl(QV_FourCC("tbPr"), &m_Tab);
    m_Notes.CreateChild(QV_GetAppInstance(), CQV_MivoProjectInfoPane_Notes::kController, int64_t(QV_FourCC("vInf")),
                        nullptr, this, 0, false);
    m_Colors.CreateChild(QV_GetAppInstance(), "CQVNS_MivoProjectInfoColorsViewController", int64_t(QV_FourCC("vInf")),
                         nullptr, this, 0, false);
    m_Fonts.CreateChild(QV_GetAppInstance(), "CQVNS_MivoProjectInfoFontsViewController", int64_t(QV_FourCC("vInf")),
                        nullptr, this, 0, false);
    m_Tab.AddPage(&m_Notes, "notes", kNotesTitle);
    m_Tab.AddPage(&m_Colors, "colors", kColorsTitle);
    m_Tab.AddPage(&m_Fonts, "fonts", kFontsTitle);
    m_Tab.SelectPage(0);
    m_Notes.UpdateControls(0, 0);
    m_Colors.UpdateControls(0, 0);
    m_Fonts.UpdateControls(0, 0);
    return true;
}

int CQV_MivoProjectInfoDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("ok  ")) {
        if (m_Notes.ReadControls())
            Close(int64_t(command));
        return 1;
    }
    if (command == QV_FourCC("not!")) {
        EndDialog(int64_t(command));
        return 1;
    }
    return 0;
}

void CQV_MivoProjectInfoDialog::Close(int64_t code)
{
    EndDialog(code);
    if (m_pWorkspace && m_pDocument)
        m_pWorkspace->m_SideBar.UpdateDocumentIcon(m_pDocument->m_ProjectInfo.HasNotes());
}

/*
 * Shows a project's notes and usage counts in one tabbed window. The window creates its panes,
 * fills them in OnInitDialog and asks them to read their controls when the ok command arrives; the
 * notes pane is the one that writes back to the document. The counting panes share one template: a
 * page choice goes to ResultFor, which counts a page on first request and keeps the table, and
 * FillList turns that table into rows through the subclass's AddRows. Kept tables are keyed by
 * page pointer, so they hold only as long as the page list gathered by InitControls.
 */
#include "app/ui/CQV_MivoProjectInfoDialog.h"

#include <cstdio>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/records/CQV_MivoProjectInfo.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/properties/CQV_MivoPropSideBarUI.h"
#include "toolkit/graphics/CQV_Icon.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

constexpr unsigned long kTextAllPages = 1309;
constexpr unsigned long kTextNotes = 1310;
constexpr unsigned long kTextColors = 1311;
constexpr unsigned long kTextFonts = 1242;
constexpr unsigned long kTextRhinestones = 1312;
constexpr unsigned long kTextColour = 1147;
constexpr unsigned long kTextName = 1217;
constexpr size_t kFontNameBytes = 127;

// The text cut to at most n bytes, never inside a UTF-8 sequence.
std::string CutUtf8(const std::string& text, size_t n)
{
    // This early return also guarantees that text[n] below is a real byte of the text.
    if (text.size() <= n)
        return text;
    // Byte n is the first one to be dropped. If it is a continuation byte (10xxxxxx), the cut
    // would split a character, so the cut moves back. Example: 61 C3 A9 with n = 2 finds A9, steps
    // to 1, finds the lead byte C3 and keeps just 61.
    while (n > 0 && (uint8_t(text[n]) & 0xC0) == 0x80)
        --n;
    return text.substr(0, n);
}

std::string ColourText(uint64_t packed)
{
    char text[16];
    // Red sits in the lowest byte, so the bytes are printed from low to high: 0x0000FF80 gives "80
    // FF 00".
    std::snprintf(text, sizeof text, "%02X %02X %02X", unsigned(packed & 0xFF), unsigned((packed >> 8) & 0xFF),
                  unsigned((packed >> 16) & 0xFF));
    return text;
}

std::string Number(int64_t n)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d", int(n));
    return text;
}

// Turns a null text into an empty one for calls that need a C string. The result may point into s,
// so use it before s changes or goes away.
const char* TextOf(const CQV_String& s)
{
    return s.GetString() ? s.GetString() : "";
}

}  // namespace

CQV_Icon* Mivo_CreateColorSwatchImage(uint64_t packed)
{
    // The mask drops everything above the 24 colour bits.
    return QV_CreateColorSwatchIcon(uint32_t(packed & 0xFFFFFF), 16);
}

// ---- notes ----

CQV_MivoProjectInfoPane_Notes::CQV_MivoProjectInfoPane_Notes(CQV_MivoProjectInfoDialog* pOwner) : m_pOwner(pOwner)
{
    SetDialogImpl(new CQVNS_Dialog_Impl(this));
}

CQV_MivoProjectInfoPane_Notes::~CQV_MivoProjectInfoPane_Notes() = default;

bool CQV_MivoProjectInfoPane_Notes::OnInitDialog()
{
    // Ties each box to its four-character code. UpdateControls and ReadControls work through these
    // members, so the binding has to come first.
    AttachControl(QV_FourCC("eTit"), &m_editTitle);
    AttachControl(QV_FourCC("eAut"), &m_editAuthor);
    AttachControl(QV_FourCC("eEml"), &m_editEmail);
    AttachControl(QV_FourCC("eWeb"), &m_editWebsite);
    AttachControl(QV_FourCC("eNot"), &m_editNotes);
    return true;
}

void CQV_MivoProjectInfoPane_Notes::UpdateControls(int64_t, int64_t)
{
    CQV_MivoData* document = m_pOwner ? m_pOwner->GetDocument() : nullptr;
    if (!document)
        return;
    const CQV_MivoProjectInfo& info = document->m_ProjectInfo;
    m_editTitle.SetText(TextOf(info.m_Title), false);
    m_editAuthor.SetText(TextOf(info.m_Author), false);
    m_editEmail.SetText(TextOf(info.m_Email), false);
    m_editWebsite.SetText(TextOf(info.m_Website), false);
    m_editNotes.SetText(TextOf(info.m_Notes), false);
}

bool CQV_MivoProjectInfoPane_Notes::ReadControls()
{
    CQV_MivoData* document = m_pOwner ? m_pOwner->GetDocument() : nullptr;
    // With no document there is nothing to store, and true keeps the OK button working.
    if (!document)
        return true;
    CQV_MivoProjectInfo& info = document->m_ProjectInfo;
    // The boxes' own reading stops at 511 bytes; what the user typed is kept whole.
    info.SetTitle(CQV_String(m_editTitle.GetTextStdString().c_str()));
    info.SetAuthor(CQV_String(m_editAuthor.GetTextStdString().c_str()));
    info.SetEmail(CQV_String(m_editEmail.GetTextStdString().c_str()));
    info.SetWebsite(CQV_String(m_editWebsite.GetTextStdString().c_str()));
    CQV_String notes;
    // The notes box reports whether it could be read; if it could not, the record keeps its old
    // notes.
    if (m_editNotes.GetText(&notes))
        info.SetNotes(notes);
    return true;
}

// ---- counting panes ----

template <class Table>
CQV_MivoProjectInfoCountPane<Table>::CQV_MivoProjectInfoCountPane(CQV_MivoProjectInfoDialog* pOwner) : m_pOwner(pOwner)
{
    SetDialogImpl(new CQVNS_Dialog_Impl(this));
}

template <class Table>
CQV_MivoProjectInfoCountPane<Table>::~CQV_MivoProjectInfoCountPane() = default;

template <class Table>
CQV_MivoData* CQV_MivoProjectInfoCountPane<Table>::Document() const
{
    return m_pOwner ? m_pOwner->GetDocument() : nullptr;
}

template <class Table>
bool CQV_MivoProjectInfoCountPane<Table>::AttachControls()
{
    // The counting panes use the same codes for these controls. List() is pure virtual in this
    // template, so this cannot run from the constructor.
    AttachControl(QV_FourCC("mPag"), &m_comboPages);
    AttachControl(QV_FourCC("sCnt"), &m_staticTotal);
    AttachControl(QV_FourCC("lvSz"), &List());
    return true;
}

template <class Table>
void CQV_MivoProjectInfoCountPane<Table>::AddColumn(const char* pTitle, unsigned long textId, int64_t width)
{
    // A literal title wins; textId is looked up only when pTitle is null. Callers therefore pass
    // either null with an id or a text with 0.
    QV_LVCOLUMN column;
    column.mask = 0x10;  // the title is the header's
    column.width = width;
    if (pTitle)
        column.title = CQV_String(pTitle);
    else
        column.title.LoadString(textId);
    List().AddColumn(column, true);
}

template <class Table>
bool CQV_MivoProjectInfoCountPane<Table>::InitControls()
{
    // Columns, page list and kept results are all emptied first, so a second run neither doubles
    // entries nor keeps tables for pages that are no longer listed.
    List().DeleteAllColumns();
    AddColumns();
    m_comboPages.ResetContent();
    m_comboPages.AddStringId(kTextAllPages);
    m_Pages.clear();
    m_PageResults.clear();
    m_pAllPages.reset();
    if (CQV_MivoData* document = Document())
        for (int64_t i = 0; i < document->GetPageCount(); ++i) {
            CQV_MivoPage* page = document->GetPage(i);
            // Each page gets one entry in m_Pages and one in the drop list, even a null page, so
            // list index i + 1 keeps matching m_Pages[i]. The null table marks the page as not
            // counted yet.
            m_Pages.push_back(page);
            m_PageResults[page] = nullptr;
            m_comboPages.AddString(page ? TextOf(page->m_Name) : "");
        }
    return true;
}

template <class Table>
bool CQV_MivoProjectInfoCountPane<Table>::OnInitDialog()
{
    AttachControls();
    InitControls();
    return true;
}

template <class Table>
const Table* CQV_MivoProjectInfoCountPane<Table>::ResultFor(CQV_MivoPage* pPage)
{
    if (pPage) {
        // The reference is to the map's own slot, so filling it here is what keeps the result. The
        // tables are held by pointer, so a returned address stays valid while other pages are
        // added.
        std::unique_ptr<Table>& result = m_PageResults[pPage];
        if (!result) {
            result = std::make_unique<Table>();
            Count(pPage, result.get());
        }
        return result.get();
    }
    if (!m_pAllPages) {
        // The sum is built from the per-page results, counting those still open. After all pages
        // have been shown once, switching to a single page needs no new count.
        m_pAllPages = std::make_unique<Table>();
        for (CQV_MivoPage* page : m_Pages)
            Merge(m_pAllPages.get(), ResultFor(page));
    }
    return m_pAllPages.get();
}

template <class Table>
void CQV_MivoProjectInfoCountPane<Table>::UpdateControls(int64_t, int64_t)
{
    CQV_MivoData* document = Document();
    // No document gives -1, which falls into the all-pages branch below.
    const int64_t current = document ? document->GetCurrentPageIndex() : -1;
    if (current < 0 || current >= int64_t(m_Pages.size())) {
        m_comboPages.SetCurSel(0);
        FillList(*ResultFor(nullptr));
        return;
    }
    // Entry 0 is all pages, so the page with index 2 is selected as entry 3.
    m_comboPages.SetCurSel(current + 1);
    FillList(*ResultFor(m_Pages[size_t(current)]));
}

template <class Table>
int CQV_MivoProjectInfoCountPane<Table>::OnCommand(uint64_t command, int64_t*)
{
    if (command != QV_FourCC("mPag"))
        return 0;
    OnPageChanged();
    return 1;
}

template <class Table>
void CQV_MivoProjectInfoCountPane<Table>::OnPageChanged()
{
    const int64_t index = m_comboPages.GetCurSel();
    // An index outside 1 to the page count, a negative one included, shows all pages.
    if (index <= 0 || index > int64_t(m_Pages.size())) {
        FillList(*ResultFor(nullptr));
        return;
    }
    FillList(*ResultFor(m_Pages[size_t(index - 1)]));
}

template <class Table>
int64_t CQV_MivoProjectInfoCountPane<Table>::AddRow(const std::vector<std::string>& cells, int64_t image)
{
    CQV_ControlListView& list = List();
    QV_LVITEM item;
    // A negative image leaves the image flag out, which is how the font rows go without a swatch.
    item.mask = QV_LVIF_TEXT | (image >= 0 ? QV_LVIF_IMAGE : 0);
    item.row = list.GetRowCount();
    item.column = 0;
    item.pText = cells.empty() ? "" : cells[0].c_str();
    item.image = image;
    const int64_t inserted = list.InsertItem(item);
    // If the insert answers a negative index, the remaining cells go to the row that was asked
    // for.
    const int64_t row = inserted >= 0 ? inserted : item.row;
    // Column 0 was set by the insert, so the loop starts at 1.
    for (size_t c = 1; c < cells.size(); ++c)
        list.SetItemText(row, int64_t(c), cells[c].c_str());
    return row;
}

template <class Table>
void CQV_MivoProjectInfoCountPane<Table>::FillList(const Table& table)
{
    CQV_ControlListView& list = List();
    list.DeleteAllItems();
    // AddRows takes the image count as the index of its next swatch. Clearing the pictures with
    // the rows makes that start at 0 again and stops the list growing at each page change.
    if (HasSwatches())
        list.GetImages().Clear();
    // What the total means is up to the pane: the number of colours or fonts, but the sum of
    // stones.
    m_Total = AddRows(table);
    m_staticTotal.SetText(Number(m_Total).c_str(), false);
    list.Reload();
}

// The template's members are defined in this .cpp, so other sources can link only to the versions
// instantiated here. A pane with a new table type needs its own line.
template class CQV_MivoProjectInfoCountPane<QV_COLOR_COUNT_MAP>;
template class CQV_MivoProjectInfoCountPane<CQV_MivoFontUsageCount>;
template class CQV_MivoProjectInfoCountPane<QV_RHINESTONE_COUNT_MAP>;

void CQV_MivoProjectInfoPane_Colors::Count(CQV_MivoPage* pPage, QV_COLOR_COUNT_MAP* pTable)
{
    CQV_MivoObjectUtilsColorCounter counter;
    counter.CountColors(pPage, pTable);
}

void CQV_MivoProjectInfoPane_Colors::Merge(QV_COLOR_COUNT_MAP* pInto, const QV_COLOR_COUNT_MAP* pFrom)
{
    Mivo_AddColorCounts(pInto, pFrom);
}

void CQV_MivoProjectInfoPane_Colors::AddColumns()
{
    AddColumn(nullptr, kTextColour, 160);
    AddColumn("Shapes", 0, 100);
}

int64_t CQV_MivoProjectInfoPane_Colors::AddRows(const QV_COLOR_COUNT_MAP& table)
{
    for (const auto& [packed, count] : table) {
        // The count before the add is the index the new swatch will have: 0 for the first colour,
        // 1 for the second.
        const int64_t image = m_lvColors.GetImages().GetCount();
        m_lvColors.GetImages().Add(Mivo_CreateColorSwatchImage(packed));
        AddRow({ColourText(packed), Number(count)}, image);
    }
    // Counts different colours, not shapes: three red shapes and two blue ones give 2.
    return int64_t(table.size());
}

void CQV_MivoProjectInfoPane_Fonts::Count(CQV_MivoPage* pPage, CQV_MivoFontUsageCount* pTable)
{
    CQV_MivoObjectUtilsFontCounter counter;
    counter.CountFonts(pPage, pTable);
}

void CQV_MivoProjectInfoPane_Fonts::Merge(CQV_MivoFontUsageCount* pInto, const CQV_MivoFontUsageCount* pFrom)
{
    pInto->Merge(pFrom);
}

void CQV_MivoProjectInfoPane_Fonts::AddColumns()
{
    AddColumn(nullptr, kTextName, 220);
    AddColumn("Characters", 0, 100);
}

int64_t CQV_MivoProjectInfoPane_Fonts::AddRows(const CQV_MivoFontUsageCount& table)
{
    // The name is cut for display only. Counting used the full name, so two long names with the
    // same beginning still get separate rows.
    for (const auto& [name, count] : table.GetCounts())
        AddRow({CutUtf8(name, kFontNameBytes), Number(count)}, -1);
    return int64_t(table.GetCounts().size());
}

void CQV_MivoProjectInfoPane_Rhinestones::Count(CQV_MivoPage* pPage, QV_RHINESTONE_COUNT_MAP* pTable)
{
    CQV_MivoObjectUtilsRhinestoneCounter counter;
    counter.CountByColor(pPage, pTable);
}

void CQV_MivoProjectInfoPane_Rhinestones::Merge(QV_RHINESTONE_COUNT_MAP* pInto, const QV_RHINESTONE_COUNT_MAP* pFrom)
{
    Mivo_MergeStoneTables(pInto, pFrom);
}

void CQV_MivoProjectInfoPane_Rhinestones::AddColumns()
{
    AddColumn(nullptr, kTextColour, 140);
    AddColumn("Size", 0, 100);
    AddColumn("Stones", 0, 100);
}

int64_t CQV_MivoProjectInfoPane_Rhinestones::AddRows(const QV_RHINESTONE_COUNT_MAP& table)
{
    int64_t total = 0;
    for (const auto& [packed, sizes] : table) {
        // One swatch per colour, shared by its size rows.
        const int64_t image = m_lvStones.GetImages().GetCount();
        m_lvStones.GetImages().Add(Mivo_CreateColorSwatchImage(packed));
        // One row per size. A colour with 10 stones of one size and 4 of another gives two rows
        // with the same image and adds 14 to the total.
        for (const auto& [size, count] : sizes) {
            char sizeText[48];
            std::snprintf(sizeText, sizeof sizeText, "%.2f mm", size);
            AddRow({ColourText(packed), sizeText, Number(count)}, image);
            total += count;
        }
    }
    return total;
}

// ---- the window ----

CQV_MivoProjectInfoDialog::CQV_MivoProjectInfoDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pDocument)
    : m_pDocument(pDocument), m_pWorkspace(pWorkspace)
{
    // The panes' constructors store the owner pointer without calling back into this half-built
    // window. Their views are created later, in CreatePanes.
    m_pNotes = new CQV_MivoProjectInfoPane_Notes(this);
    m_pFonts = new CQV_MivoProjectInfoPane_Fonts(this);
    m_pRhinestones = new CQV_MivoProjectInfoPane_Rhinestones(this);
    m_pColors = new CQV_MivoProjectInfoPane_Colors(this);
}

CQV_MivoProjectInfoDialog::~CQV_MivoProjectInfoDialog()
{
    // The tab control is a member and outlives this body, so it must let go of the panes before
    // they are deleted.
    m_Tab.RemoveAllPages();
    delete m_pNotes;
    delete m_pFonts;
    delete m_pRhinestones;
    delete m_pColors;
}

bool CQV_MivoProjectInfoDialog::AttachControls()
{
    AttachControl(QV_FourCC("tbPr"), &m_Tab);
    return true;
}

bool CQV_MivoProjectInfoDialog::InitControls()
{
    CreatePanes();
    return true;
}

void CQV_MivoProjectInfoDialog::CreatePanes()
{
    // The order of this table is the order of the tabs; the pane numbers do not follow it.
    const struct {
        CQV_Dialog* pane;
        const char* controller;
        int64_t number;
        const char* name;
        unsigned long title;
    } panes[] = {
        {m_pNotes, CQV_MivoProjectInfoPane_Notes::kControllerClass, 2201, "notes", kTextNotes},
        {m_pColors, CQV_MivoProjectInfoPane_Colors::kControllerClass, 2204, "colors", kTextColors},
        {m_pFonts, CQV_MivoProjectInfoPane_Fonts::kControllerClass, 2202, "fonts", kTextFonts},
        {m_pRhinestones, CQV_MivoProjectInfoPane_Rhinestones::kControllerClass, 2203, "rhinestones",
         kTextRhinestones},
    };
    for (const auto& p : panes) {
        // The pane is created as a child of this window before it is handed to the tab control.
        p.pane->CreateChild(GetAppInstance(), p.controller, int64_t(QV_FourCC("vInf")), nullptr, this, p.number,
                            false);
        m_Tab.AddPage(p.pane, p.name, p.title);
    }
    m_Tab.SelectPage(0);
}

void CQV_MivoProjectInfoDialog::UpdateControls(int64_t a, int64_t b)
{
    // The panes ignore both arguments. For the counting panes this is where the first count
    // happens, for the current page or, without a valid one, for all pages.
    m_pNotes->UpdateControls(a, b);
    m_pColors->UpdateControls(a, b);
    m_pFonts->UpdateControls(a, b);
    m_pRhinestones->UpdateControls(a, b);
}

bool CQV_MivoProjectInfoDialog::ReadControls()
{
    // The first pane to answer false stops the chain. Notes come first and are written to the
    // document at once, so they are not taken back if a later pane refuses.
    return m_pNotes->ReadControls() && m_pColors->ReadControls() && m_pFonts->ReadControls() &&
           m_pRhinestones->ReadControls();
}

bool CQV_MivoProjectInfoDialog::OnInitDialog()
{
    // The order matters: the panes must exist, with their columns and page lists, before
    // UpdateControls selects a page and fills the rows.
    AttachControls();
    InitControls();
    UpdateControls(0, 0);
    return true;
}

int CQV_MivoProjectInfoDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("ok  ")) {
        // If a pane refuses, the window stays open, but the command still counts as handled.
        if (ReadControls())
            Close(command);
        return 1;
    }
    // Cancel and closing the window leave the record as it was.
    if (command == QV_FourCC("not!")) {
        Close(command);
        return 1;
    }
    return 0;
}

int CQV_MivoProjectInfoDialog::OnSize(int64_t width, int64_t height)
{
    // The window's layout moves the panes; nothing is anchored by hand.
    return CQV_Dialog::OnSize(width, height);
}

void CQV_MivoProjectInfoDialog::Close(uint64_t code)
{
    EndDialog(int64_t(code));
    if (!m_pWorkspace)
        return;
    // The icon follows the workspace's current document, which need not be the one this window was
    // opened for. With no current document it shows no notes. This runs after Cancel too.
    CQV_MivoData* current = m_pWorkspace->GetCurrentData();
    if (CQV_MivoPropSideBarUI* sideBar = m_pWorkspace->GetPropSideBar())
        sideBar->UpdateDocumentIcon(current && current->m_ProjectInfo.HasNotes());
}

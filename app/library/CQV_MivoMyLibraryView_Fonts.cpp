/*
 * Shows the fonts of a chosen list as rows and the glyphs of the selected font as a grid, where a
 * click inserts a character through the host. A row choice goes from the list pane to the page's
 * ShowFont and on to the glyph pane's SetFolder, which gives the grid its font entry. Row numbers
 * double as indexes into the font list on show, so the rows must be refilled whenever that list
 * changes. The list owns the font entries and the grid only points at one, so the grid must let go
 * before the rows are deleted. Glyphs are drawn into an offscreen strip that covers just the
 * visible rows.
 */
#include "app/library/CQV_MivoMyLibraryView_Fonts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoFontRef.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoShapeList.h"
#include "app/library/CQVNS_MivoMyLibraryFontViews.h"
#include "app/library/CQVNS_MivoMyLibraryViews.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoLibraryHost.h"
#include "app/library/CQV_MivoMyLibraryManager.h"
#include "toolkit/core/CQV_Point.h"

namespace {

constexpr uint64_t kListTagFonts = QV_FourCC("lvFl");
constexpr uint64_t kListChoiceTagFonts = QV_FourCC("mFvw");
constexpr uint64_t kFontFavoriteTag = QV_FourCC("bAfv");
constexpr uint64_t kAddFilesTagFonts = QV_FourCC("bAdd");
constexpr uint64_t kAddFolderTagFonts = QV_FourCC("bFad");
constexpr uint64_t kDeleteFolderTagFonts = QV_FourCC("bFdl");
constexpr uint64_t kReloadTagFonts = QV_FourCC("bRel");
constexpr uint64_t kGridTagFonts = QV_FourCC("uThm");

// These fill choices 0 to 2, and OnListChoice passes such an index straight on as the font list's
// number, so their order matters.
constexpr unsigned long kListTitlesFonts[3] = {1143, 1144, 1145};
constexpr unsigned long kNameColumnTitleFonts = 1217;
constexpr unsigned long kSampleColumnTitleFonts = 1218;

// A glyph is rendered once into a 100-pixel slot of the strip, the strip's ground light grey.
constexpr long kGlyphSlotFonts = 100;
constexpr uint32_t kGlyphGroundFonts = 0xffdddddd;
// Glyphs are grey on white inside their holder frame.
constexpr uint32_t kGlyphColourFonts = 0xff646464;
// The share of a cell the font's largest first glyph takes.
constexpr double kGlyphFillFonts = 0.9;
// Filled and outlined in the override colours (24), which this drawing code draws only
// with its fill and stroke bits set.
constexpr uint64_t kFitFlagsFonts = 24 | 3;

} // namespace

// ---------------------------------------------------------------- the font list

CQV_MivoControlMyLibraryListView_Fonts::~CQV_MivoControlMyLibraryListView_Fonts()
{
    // Rows go before the entries, the same order as in DeleteAllItems.
    CQV_ControlListView::DeleteAllItems();
    m_Entries.clear();
}

bool CQV_MivoControlMyLibraryListView_Fonts::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachFontListView(this, view);
}

void CQV_MivoControlMyLibraryListView_Fonts::InsertColumns()
{
    QV_LVCOLUMN name;
    name.mask = 0x30;
    name.width = kSampleWidth;
    name.title = CQV_String(kNameColumnTitleFonts);
    InsertColumn(0, name);
    QV_LVCOLUMN sample;
    sample.mask = 0x30;
    sample.width = kSampleWidth;
    sample.title = CQV_String(kSampleColumnTitleFonts);
    InsertColumn(1, sample);
}

// Expects an emptied list: entries are appended, so leftovers would shift them and row i would no
// longer stand for fonts[i]. Reload on the page calls DeleteFolders first for this reason.
void CQV_MivoControlMyLibraryListView_Fonts::Fill(const std::vector<CQV_MivoFontRef*>& fonts)
{
    // Built before the rows, because each row carries a pointer to its preview.
    m_Previews.Build(fonts);
    m_Entries.reserve(fonts.size());
    for (size_t i = 0; i < fonts.size(); ++i) {
        auto entry = std::make_unique<CQV_MivoFileEntryFolderFont>();
        entry->SetFont(fonts[i]);
        m_Entries.push_back(std::move(entry));
        // A null font or a null name still gets a row, with empty text, so the numbering stays in
        // step with the font list.
        std::string name = fonts[i] && fonts[i]->m_Name.GetString() ? fonts[i]->m_Name.GetString() : "";
        if (name.size() > kMaxNameBytes) {
            size_t cut = kMaxNameBytes;
            // Bytes of the form 10xxxxxx continue a UTF-8 character. If the limit falls on the
            // third byte of a three-byte character, the cut steps back two to its lead byte and
            // the whole character is dropped, so no half character is left at the end.
            while (cut > 0 && (uint8_t(name[cut]) & 0xC0) == 0x80)
                --cut;
            name.resize(cut);
        }
        QV_LVITEM item;
        item.mask = QV_LVIF_TEXT | QV_LVIF_PARAM;
        item.row = int64_t(i);
        item.pText = name.c_str();
        item.data = uint64_t(reinterpret_cast<uintptr_t>(m_Previews.GetAt(int64_t(i))));
        InsertItem(item);
    }
    Reload();
}

bool CQV_MivoControlMyLibraryListView_Fonts::DeleteAllItems()
{
    // The rows hold pointers into m_Previews, so they are removed before the previews are cleared.
    CQV_ControlListView::DeleteAllItems();
    m_Entries.clear();
    m_Previews.Clear();
    return true;
}

CQV_MivoFileEntryFolderFont* CQV_MivoControlMyLibraryListView_Fonts::GetRowEntry(int64_t row) const
{
    // A row out of range, such as -1, gives null; ShowFont takes that as no font.
    return row >= 0 && row < int64_t(m_Entries.size()) ? m_Entries[size_t(row)].get() : nullptr;
}

bool CQV_MivoControlMyLibraryListView_Fonts::DrawPreview(int64_t row, cairo_t* pContext, const int64_t rect[4])
{
    CQV_MivoFontPreviewEntry* preview = m_Previews.GetAt(row);
    if (!preview || !pContext)
        return false;
    ++m_nPreviewsDrawn;
    // Each link to the host may be missing; the preview is then drawn with a null library context.
    CQV_MivoLibraryHost* host = m_pOwner && m_pOwner->GetFontsOwner() ? m_pOwner->GetFontsOwner()->GetHost() : nullptr;
    m_Previews.DrawPreview(preview, pContext, rect, CQV_MivoFontPreviewList::kPreviewClip,
                           host ? host->GetLibraryContext() : nullptr);
    return true;
}

// ---------------------------------------------------------------- the list pane

CQV_MivoMyLibraryTreeView_Fonts::CQV_MivoMyLibraryTreeView_Fonts(CQV_MivoMyLibraryView_Fonts* pOwner)
    : CQV_MivoMyLibraryTreeView(pOwner), m_pFontsOwner(pOwner), m_List(this)
{
}

bool CQV_MivoMyLibraryTreeView_Fonts::OnInitDialog()
{
    // The pane's size at the start is the measure from which OnSize works out how far the list has
    // to grow.
    GetClientRect(&m_rcInit);
    AttachControl(kListChoiceTagFonts, &m_ListChoice);
    AttachControl(kFontFavoriteTag, &m_FavoriteButton);
    AttachControl(kListTagFonts, &m_List);
    m_List.InsertColumns();
    m_List.m_OnListEvent.AddHandler(QV_NewDelegate(this, &CQV_MivoMyLibraryTreeView_Fonts::OnListEvent));
    m_ListChoice.ResetContent();
    for (unsigned long title : kListTitlesFonts)
        m_ListChoice.AddStringId(title);
    // The letters follow the three list titles, so 'A' is choice 3 and 'Z' is choice 28.
    // OnListChoice counts on this when it turns an index back into a letter.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const char text[2] = {letter, 0};
        m_ListChoice.AddString(text);
    }
    m_ListChoice.SetCurSel(0);
    SetFavoriteImage(kFavoriteImage);
    return true;
}

int CQV_MivoMyLibraryTreeView_Fonts::OnSize(int64_t width, int64_t height)
{
    // The list takes what the pane grows by; the choice and the button stay.
    Mivo_StretchWithPane(m_List, m_rcInit, width, height);
    return 0;
}

int CQV_MivoMyLibraryTreeView_Fonts::OnCommand(uint64_t command, int64_t* pResult)
{
    // A result of 1 means the command was dealt with here, 0 that it was not one of the pane's
    // own.
    switch (command) {
    case kListTagFonts:
        OnFontChosen();
        return 1;
    case kListChoiceTagFonts:
        OnListChoice();
        return 1;
    case kFontFavoriteTag:
        OnFavoriteButton();
        return 1;
    case kAddFilesTagFonts:
        AddFiles(nullptr);
        return 1;
    case kAddFolderTagFonts:
        AddFolder(nullptr);
        return 1;
    case kDeleteFolderTagFonts:
        DeleteFolder(nullptr);
        return 1;
    case kReloadTagFonts:
        ReloadAndReselect();
        return 1;
    default:
        break;
    }
    (void)pResult;
    return 0;
}

void CQV_MivoMyLibraryTreeView_Fonts::OnListEvent(CQV_ControlListView*)
{
    // The list's event and its command tag in OnCommand lead to the same handler.
    OnFontChosen();
}

void CQV_MivoMyLibraryTreeView_Fonts::OnFontChosen()
{
    const int64_t row = m_List.GetSelectedRow();
    CQV_MivoFontList* fonts = m_pFontsOwner ? m_pFontsOwner->GetFontListSource() : nullptr;
    // The row is used as an index into the list numbered m_nFontList, which holds because Fill
    // adds the rows in the order of that list.
    CQV_MivoFontRef* font = fonts && row >= 0 ? fonts->GetAt(long(row), int(m_nFontList)) : nullptr;
    // The list's m_bFlag only holds back applying the font to the selection; the glyphs are shown
    // either way.
    if (!m_List.m_bFlag && font)
        if (CQV_MivoLibraryHost* host = m_pFontsOwner->GetHost())
            host->ApplyFontToSelection(font, row, 12);
    // When no row is selected the entry is null and the grid is emptied.
    if (m_pFontsOwner)
        m_pFontsOwner->ShowFont(m_List.GetRowEntry(row));
}

void CQV_MivoMyLibraryTreeView_Fonts::OnListChoice()
{
    const int64_t index = m_ListChoice.GetCurSel();
    if (index < 0)
        return;
    if (index < kFirstLetterChoice) {
        SetFontList(index);
        return;
    }
    // The search below walks the full list and uses its index as a row, so the pane has to show
    // list 0 first. With the favourites on show, index 40 would select some other font or no row
    // at all.
    if (m_nFontList != 0) {
        SetFavoriteImage(kFavoriteImage);
        // Set before Reload, which fills the rows from the pane's current list number.
        m_nFontList = 0;
        if (m_pFontsOwner)
            m_pFontsOwner->Reload();
    }
    // Turns the choice into its letter: 3 + 62 is 65, 'A', and 28 + 62 is 90, 'Z'.
    const char letter = char(index + 62);
    CQV_MivoFontList* fonts = m_pFontsOwner ? m_pFontsOwner->GetFontListSource() : nullptr;
    if (!fonts)
        return;
    const std::vector<CQV_MivoFontRef*>& all = fonts->GetList(CQV_MivoFontList::kListAll);
    for (size_t i = 0; i < all.size(); ++i) {
        const char* name = all[i] ? all[i]->m_Name.GetString() : nullptr;
        // Case matters: "c" fonts are not found by "C".
        if (name && name[0] == letter) {
            // Clears the old selection so that the match is the only selected row. When no name
            // starts with the letter, the selection is left as it was.
            m_List.DeselectAll();
            m_List.SelectRow(int64_t(i), true);
            m_List.ScrollToRow(int64_t(i));
            return;
        }
    }
}

void CQV_MivoMyLibraryTreeView_Fonts::SetFontList(int64_t n)
{
    // List 1 holds the favourites, where the button removes a font instead of adding one.
    SetFavoriteImage(n == 1 ? kRemoveFavoriteImage : kFavoriteImage);
    // The number must be stored before Reload reads it to fill the rows.
    m_nFontList = n;
    if (m_pFontsOwner)
        m_pFontsOwner->Reload();
}

void CQV_MivoMyLibraryTreeView_Fonts::OnFavoriteButton()
{
    if (!m_pFontsOwner)
        return;
    if (m_nFontList == 1)
        m_pFontsOwner->RemoveFavoriteFont();
    else
        m_pFontsOwner->AddFavoriteFont();
}

// Deletes the row entries, so the grid must not point at one any more: Reload and Unload call
// SetFolder(nullptr) on the glyph pane first.
void CQV_MivoMyLibraryTreeView_Fonts::DeleteFolders()
{
    m_List.DeleteAllItems();
    // The folders of the invisible tree are the manager's.
    m_Folders.clear();
}

void CQV_MivoMyLibraryTreeView_Fonts::SetFavoriteImage(const char* pImage)
{
    m_strFavoriteImage = pImage;
    m_FavoriteButton.SetImage(pImage, 0);
}

// ---------------------------------------------------------------- the glyph grid

CQV_MivoControlMyLibraryThumbnails_Fonts::~CQV_MivoControlMyLibraryThumbnails_Fonts()
{
    QV_DetachGlyphGridView(this);
}

bool CQV_MivoControlMyLibraryThumbnails_Fonts::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachGlyphGridView(this, view);
}

CQV_MivoFileEntryFolderFont* CQV_MivoControlMyLibraryThumbnails_Fonts::GetFontFolder() const
{
    // The cast is made only after the folder kind has been checked; a missing folder or one of
    // another kind gives null.
    return m_pFolder && m_pFolder->m_nFolderKind == FOLDER_FONT ? static_cast<CQV_MivoFileEntryFolderFont*>(m_pFolder)
                                                                 : nullptr;
}

CQV_MivoShapeList* CQV_MivoControlMyLibraryThumbnails_Fonts::LoadGlyphs()
{
    CQV_MivoFileEntryFolderFont* font = GetFontFolder();
    if (!font)
        return nullptr;
    // Loads before it asks for the shapes. EntryCount and RenderFontStrip come through here,
    // whereas GetGlyph reads the shapes without loading them.
    font->LoadGlyphShapes(m_pPane ? m_pPane->GetLibraryContext() : nullptr, true);
    return font->GetGlyphShapes();
}

long CQV_MivoControlMyLibraryThumbnails_Fonts::EntryCount()
{
    CQV_MivoShapeList* glyphs = LoadGlyphs();
    return glyphs ? glyphs->GetDisplayCount() : 0;
}

void CQV_MivoControlMyLibraryThumbnails_Fonts::ForgetPointedEntries()
{
    // The hover glyph is dropped as well, since OnMouseMove would otherwise compare against a
    // glyph of the previous font.
    CQV_MivoControlMyLibraryThumbnails::ForgetPointedEntries();
    // The glyphs belong to the font left.
    m_pHoverGlyph = nullptr;
}

// Draws the visible glyphs side by side into m_Strip, one slot each, and keeps the result until
// the first glyph, the columns or the rows change. force draws again even when these are the same.
void CQV_MivoControlMyLibraryThumbnails_Fonts::RenderFontStrip(bool force)
{
    const double c = GetCell();
    const long cell = long(c);
    // Guards the divisions by the cell size below.
    if (cell < 1)
        return;
    long w = 0, h = 0;
    VisibleSize(&w, &h);
    const long s = GetScrollPos();
    const long columns = long(double(w) / c);
    const long rows = VisibleRows(c, h);
    // The whole-number division drops a partly scrolled row: at scroll 250 with cells of 100 and 4
    // columns, the strip starts at 2 * 4 = glyph 8.
    const long first = s / cell * columns;
    if (!force && first == m_nStripFirst && columns == m_nStripColumns && rows == m_nStripRows)
        return;
    m_nStripColumns = columns;
    m_nStripRows = rows;
    CQV_MivoShapeList* glyphs = LoadGlyphs();
    if (!glyphs)
        return;
    const long count = glyphs->GetDisplayCount();
    long n = 0;
    long start = 0;
    // When the scroll position lies past the last glyph, n stays 0 and no glyph is drawn.
    if (first < count) {
        n = count - first;
        start = first;
    }
    // Takes no more than the view can show: of 100 glyphs from index 8, with 3 rows of 4, n is 12
    // and the last index is 19.
    n = std::min(n, rows * columns);
    const long last = std::max(first + n - 1, 0L);
    // At least one slot wide, so the bitmap never has a width of 0; 12 glyphs make it 1200 pixels
    // wide.
    const long stripWidth = std::max(n, 1L) * kGlyphSlotFonts;
    // The bitmap is kept while its size fits and is just cleared again.
    if (!m_Strip.IsValid() || m_Strip.GetWidth() != stripWidth || m_Strip.GetHeight() != kGlyphSlotFonts)
        m_Strip.Create(stripWidth, kGlyphSlotFonts, QV_GFX_KIND_VIEW_RGB);
    m_Strip.Clear(kGlyphGroundFonts);
    if (!m_Cell.IsValid())
        InitCellContext();
    cairo_t* cr = m_Strip.GetCGContext();
    for (long i = 0; i < n; ++i) {
        CQV_MivoObject* glyph = glyphs->GetDisplayItem(start + i);
        // The list may run out before its count does; the slots left over keep the grey ground.
        if (!glyph)
            break;
        m_Cell.Clear(0xffffffff);
        m_Cell.SetColor(0xff000000);
        m_Cell.SetLineWidth(2.0);
        const CQV_Color grey(kGlyphColourFonts);
        // Each glyph at its size: a full stop stays a dot, never a block filling the cell.
        const CQV_Rect<long> place = GlyphPlace(glyphs, glyph);
        // A glyph without extent, such as a space, has an empty place: its frame is drawn but
        // nothing inside it.
        if (place.Width() > 0 && place.Height() > 0)
            glyph->DrawFitted(m_Cell, place, kFitFlagsFonts, &grey, &grey);
        // One cell surface serves every glyph in turn, so its pending drawing has to be finished
        // before it is painted into the strip.
        cairo_surface_flush(m_Cell.GetSurface());
        m_FrameIcon.PlotInto(cr, double(kGlyphSlotFonts * i + 2), 2, 96, 96, false);
        cairo_save(cr);
        // The 100-pixel cell is shrunk to 76 and set 12 in from each side of the slot. In slot 3
        // the frame starts at x 302 and the glyph covers 312 to 388.
        cairo_translate(cr, double(kGlyphSlotFonts * i + 12), 12.0);
        cairo_scale(cr, 76.0 / double(kGlyphSlotFonts), 76.0 / double(kGlyphSlotFonts));
        cairo_set_source_surface(cr, m_Cell.GetSurface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    // Recorded only after drawing, so the test at the top compares against what the strip really
    // holds.
    m_nStripFirst = std::max(first, 0L);
    m_nStripCount = n;
    m_nStripLast = last;
    ++m_nRenders;
    // Once every glyph has been seen the count is exact: the content ends at the row of
    // the last glyph.
    const long exact = glyphs->GetDisplayCount();
    // Fetching the glyphs above can change the count. With 10 glyphs in 4 columns, (10 + 3) / 4
    // gives 3 rows, and cells of 50 make the content 150 high.
    if (exact != count && m_nColumns > 0) {
        m_nRows = (exact + m_nColumns - 1) / m_nColumns;
        m_nContentHeight = long(double(m_nRows) * c);
    }
}

// Works out where a glyph sits in its slot, centred and scaled by one factor for the whole font,
// so that glyphs keep their sizes relative to each other.
CQV_Rect<long> CQV_MivoControlMyLibraryThumbnails_Fonts::GlyphPlace(CQV_MivoShapeList* glyphs, CQV_MivoObject* glyph)
{
    double w = 0, h = 0;
    if (glyph)
        glyph->GetSize(&w, &h);
    // Written as a negated test so that a NaN size is turned away along with zero and negative
    // ones.
    if (!glyphs || !(w > 0) || !(h > 0))
        return CQV_Rect<long>(0, 0, 0, 0);
    // The reference is measured once for each glyph list and reused for its other glyphs.
    if (m_pMeasuredGlyphs != glyphs) {
        // The first glyphs (those a list makes at once) hold the font's capitals and
        // digits: their largest side stands for the font's size.
        m_pMeasuredGlyphs = glyphs;
        m_dGlyphReference = 0;
        const long measured = std::min<long>(glyphs->GetDisplayCount(), long(CQV_MivoShapeList::kFirstDisplay));
        for (long i = 0; i < measured; ++i) {
            double gw = 0, gh = 0;
            if (CQV_MivoObject* first = glyphs->GetDisplayItem(i)) {
                first->GetSize(&gw, &gh);
                m_dGlyphReference = std::max({m_dGlyphReference, gw, gh});
            }
        }
    }
    const double slot = double(kGlyphSlotFonts);
    // With a reference of 1000 the scale is 0.09: a glyph of 700 by 500 becomes 63 by 45 and is
    // placed at 18, 27, while a dot of 100 by 100 becomes 9 by 9.
    const double scale = m_dGlyphReference > 0 ? kGlyphFillFonts * slot / m_dGlyphReference : 0;
    double pw = w * scale, ph = h * scale;
    // A glyph beyond the measured ones can be larger than the slot. One of 1500 by 500 would come
    // out 135 wide, so it is fitted by its longer side instead and becomes 100 by 33. The same
    // path serves when no reference was found.
    if (!(scale > 0) || pw > slot || ph > slot) {
        const double fit = slot / std::max(w, h);
        pw = w * fit;
        ph = h * fit;
    }
    // At least one pixel each way, so a very thin stroke does not round away: 0.45 rounds to 0 and
    // is raised to 1.
    const long width = std::clamp(std::lround(pw), 1L, kGlyphSlotFonts);
    const long height = std::clamp(std::lround(ph), 1L, kGlyphSlotFonts);
    const long left = (kGlyphSlotFonts - width) / 2;
    const long top = (kGlyphSlotFonts - height) / 2;
    return CQV_Rect<long>(left, top, left + width, top + height);
}

CQV_MivoObject* CQV_MivoControlMyLibraryThumbnails_Fonts::GetGlyph(long index)
{
    // A negative index means no entry was hit, and the folder is not even asked.
    CQV_MivoFileEntryFolderFont* font = index >= 0 ? GetFontFolder() : nullptr;
    CQV_MivoShapeList* glyphs = font ? font->GetGlyphShapes() : nullptr;
    if (!glyphs || index >= glyphs->GetDisplayCount())
        return nullptr;
    return glyphs->GetDisplayItem(index);
}

bool CQV_MivoControlMyLibraryThumbnails_Fonts::OnLButtonDown(long x, long y, uint64_t modifiers)
{
    // Handled in every mode: a glyph is typed, nothing is selected.
    m_ptMouse = CQV_Point<long>(x, y);
    m_nModifiers = modifiers;
    const long index = FindEntry(x, y, nullptr, nullptr, 0);
    CQV_MivoObject* glyph = GetGlyph(index);
    // A click beside the glyphs passes null, which PlaceObject ignores.
    if (m_pPane)
        m_pPane->PlaceObject(glyph);
    return true;
}

bool CQV_MivoControlMyLibraryThumbnails_Fonts::OnMouseMove(long x, long y, uint64_t modifiers)
{
    m_ptMouse = CQV_Point<long>(x, y);
    m_nModifiers = modifiers;
    // In modes 2 and 3 the move is left unhandled, but the mouse position and modifiers have
    // already been stored.
    if (m_nMode == 2 || m_nMode == 3)
        return false;
    long left = 0, top = 0;
    const long index = FindEntry(x, y, &left, &top, 0);
    CQV_MivoObject* glyph = GetGlyph(index);
    const unsigned flags = index >= 0 && m_nMode == 1 && m_bHitBundlePart ? 2u : 0u;
    // Bit 1 marks the call that takes the old pop-up away. It needs the index and point the pop-up
    // was drawn with, so it must run before they are overwritten below.
    if (glyph != m_pHoverGlyph && m_pHoverGlyph)
        DrawHover(m_nHoverIndex, m_ptHover.x, m_ptHover.y, flags | 1);
    // Also set when there is no glyph under the mouse, so the next move has nothing to erase.
    m_pHoverGlyph = glyph;
    if (glyph) {
        m_ptHover = CQV_Point<long>(left + 4, top + 4);
        m_nHoverIndex = index;
        m_nHoverFlags = flags;
        DrawHover(index, m_ptHover.x, m_ptHover.y, flags);
        // The glyph view has no hover timer: the next move erases the pop-up.
        if (m_nHoverTicks < 1)
            m_nHoverTicks = 1;
    }
    Invalidate();
    return true;
}

// ---------------------------------------------------------------- the glyph pane

CQV_MivoMyLibraryThumbView_Fonts::CQV_MivoMyLibraryThumbView_Fonts(CQV_MivoMyLibraryView_Fonts* pOwner)
    : CQV_MivoMyLibraryThumbView(pOwner), m_pFontsOwner(pOwner), m_Grid(pOwner, this)
{
    // The layout names the glyph view's class: it must be known before the layout loads.
    QV_RegisterMyLibraryFontViews();
}

CQV_MivoControlMyLibraryThumbnails* CQV_MivoMyLibraryThumbView_Fonts::GetThumbnails()
{
    // Null until the layout has attached the grid, so callers also use this to test whether the
    // grid is ready.
    return m_Grid.IsNotAttached() ? nullptr : &m_Grid;
}

CQV_MivoLibraryHost* CQV_MivoMyLibraryThumbView_Fonts::GetHost() const
{
    return m_pFontsOwner ? m_pFontsOwner->GetHost() : nullptr;
}

CQV_MivoLibraryContext* CQV_MivoMyLibraryThumbView_Fonts::GetLibraryContext() const
{
    CQV_MivoLibraryHost* host = GetHost();
    return host ? host->GetLibraryContext() : nullptr;
}

bool CQV_MivoMyLibraryThumbView_Fonts::OnInitDialog()
{
    // Attached first, because GetThumbnails gives null and Init is skipped while the grid has no
    // view.
    AttachControl(kGridTagFonts, &m_Grid);
    if (GetThumbnails())
        m_Grid.Init();
    CQV_MivoMyLibraryThumbView::OnInitDialog();
    m_Anchors.Add(&m_Grid, false, false, true, true);
    return true;
}

void CQV_MivoMyLibraryThumbView_Fonts::SetScale(double scale)
{
    CQV_MivoMyLibraryThumbView::SetScale(scale);
    if (GetThumbnails())
        m_Grid.SetScale(scale);
}

void CQV_MivoMyLibraryThumbView_Fonts::SetFolder(CQV_MivoFileEntry* pFolder)
{
    // An entry that is not a font entry becomes null here, which empties the grid and the info
    // text.
    auto* font = dynamic_cast<CQV_MivoFileEntryFolderFont*>(pFolder);
    // Frees the preview of the font being left, but not when the same font is set again. This
    // reaches into the old entry, so SetFolder has to be called while that entry still exists.
    if (m_Grid.GetFontFolder() && m_Grid.GetFontFolder() != font)
        m_Grid.GetFontFolder()->FreePreview();
    m_pFolder = font;
    m_Grid.SetFolder(font);
    const char* name = font && font->m_pFont ? font->m_pFont->m_Name.GetString() : nullptr;
    m_Info.SetText(name ? name : "", false);
}

void CQV_MivoMyLibraryThumbView_Fonts::PlaceObject(CQV_MivoObject* pGlyph)
{
    auto* glyph = dynamic_cast<CQV_MivoObjectGlyph*>(pGlyph);
    CQV_MivoLibraryHost* host = GetHost();
    // What goes to the host is the glyph's character, not its drawn shape. Other objects and a
    // missing host are ignored.
    if (glyph && host)
        host->InsertGlyph(glyph->m_Character);
}

// ---------------------------------------------------------------- the page

CQV_MivoMyLibraryView_Fonts::CQV_MivoMyLibraryView_Fonts(CQV_MivoMyLibraryDialog* pDialog,
                                                         CQV_MivoWorkspaceHost* pWorkspace, const char* pTitle)
    : CQV_MivoMyLibraryViewUI(pDialog, pWorkspace, pTitle), m_TreePane(this), m_ThumbPane(this)
{
    m_nViewKind = 3;
    // The panes are members of the page; the base's pointers only refer to them and must not be
    // deleted.
    m_pTreeView = &m_TreePane;
    m_pThumbView = &m_ThumbPane;
}

CQV_MivoMyLibraryView_Fonts::~CQV_MivoMyLibraryView_Fonts()
{
    // The grid lets go of the row entry before the list deletes it.
    m_ThumbPane.SetFolder(nullptr);
}

CQV_MivoMyLibraryManager* CQV_MivoMyLibraryView_Fonts::GetManager()
{
    return m_pManager;
}

CQV_MivoFontList* CQV_MivoMyLibraryView_Fonts::GetFontListSource() const
{
    // The host's own list comes first; the current font list stands in when there is no host or it
    // has none.
    CQV_MivoFontList* fonts = m_pHost ? m_pHost->GetFontList() : nullptr;
    return fonts ? fonts : Mivo_GetCurrentFontList();
}

bool CQV_MivoMyLibraryView_Fonts::OnInitDialog()
{
    QV_RegisterMyLibraryFontViews();
    CreatePanes(CQV_MivoMyLibraryTreeView_Fonts::kControllerClass, 2182,
                CQV_MivoMyLibraryThumbView_Fonts::kControllerClass, 2183, kFontTreeWidth);
    // The rows are filled only once the panes have been created, since they go into the list
    // pane's control.
    if (CQV_MivoFontList* fonts = GetFontListSource())
        m_TreePane.GetList().Fill(fonts->GetList(int(m_TreePane.GetFontList())));
    return true;
}

bool CQV_MivoMyLibraryView_Fonts::Reload()
{
    // The order counts: the grid lets go of its entry, the rows and entries are deleted, the
    // manager reloads, and only then are new rows made.
    m_ThumbPane.SetFolder(nullptr);
    m_TreePane.DeleteFolders();
    // Having no manager counts as success. If the manager fails, the rows are still filled again
    // and the failure is passed back.
    bool reloaded = true;
    if (m_pManager)
        reloaded = m_pManager->Reload();
    if (CQV_MivoFontList* fonts = GetFontListSource())
        m_TreePane.GetList().Fill(fonts->GetList(int(m_TreePane.GetFontList())));
    return reloaded;
}

bool CQV_MivoMyLibraryView_Fonts::Unload()
{
    // As in Reload the grid lets go first, but here the list stays empty until it is next filled.
    m_ThumbPane.SetFolder(nullptr);
    m_TreePane.DeleteFolders();
    return true;
}

void CQV_MivoMyLibraryView_Fonts::ShowFont(CQV_MivoFileEntryFolderFont* pEntry)
{
    m_ThumbPane.SetFolder(pEntry);
}

CQV_MivoFontRef* CQV_MivoMyLibraryView_Fonts::SelectedFont() const
{
    // The cast is there only to reach the list through a const page; the selection is read, not
    // changed.
    auto& pane = const_cast<CQV_MivoMyLibraryTreeView_Fonts&>(m_TreePane);
    const int64_t row = pane.GetList().GetSelectedRow();
    CQV_MivoFontList* fonts = GetFontListSource();
    // Looks the font up with the same list number that Fill used, so the row leads to the font it
    // shows.
    return fonts && row >= 0 ? fonts->GetAt(long(row), int(pane.GetFontList())) : nullptr;
}

void CQV_MivoMyLibraryView_Fonts::AddFavoriteFont()
{
    CQV_MivoFontRef* font = SelectedFont();
    // The rows are not filled again here, unlike in RemoveFavoriteFont.
    if (font && m_pHost)
        m_pHost->AddFavoriteFont(font);
}

void CQV_MivoMyLibraryView_Fonts::RemoveFavoriteFont()
{
    // Fetched before anything is cleared, because Reload removes the row it is found by.
    CQV_MivoFontRef* font = SelectedFont();
    if (!font || !m_pHost)
        return;
    // The favourite goes with its row: the grid lets go of it first, and the list is
    // filled again so that no row stands for a font that is gone.
    m_ThumbPane.SetFolder(nullptr);
    // The font may be gone after this call, so the pointer is not used again.
    m_pHost->RemoveFavoriteFont(font);
    Reload();
}

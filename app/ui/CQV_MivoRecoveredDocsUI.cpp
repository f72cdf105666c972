/*
 * Shows the project files of the recovery folder as a grid of previews and opens the one that is
 * clicked. OnInitDialog loads the grid, a click goes through Choose, which keeps the path and ends
 * the dialog, and Run passes that path to the host once the modal loop is over. The grid paints
 * into an off-screen buffer the size of the visible part, so drawing and hit testing both shift by
 * the scroll position. The file list and the damaged flags run in parallel by cell number and must
 * change together.
 */
#include "app/ui/CQV_MivoRecoveredDocsUI.h"

#include <algorithm>
#include <cctype>

#include "app/bridges/CQV_MivoRecoveredDocsViews.h"
#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "app/ui/shell/CQV_MivoControlWelcomeRecentThumbs.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

constexpr const char* kController = "CQVNS_MivoRecoveredDocsWindowController";
constexpr unsigned long kRemoveTitle = 23900;
constexpr unsigned long kRemoveQuestion = 23901;
constexpr unsigned long kRemoveFailed = 23902;
constexpr unsigned long kDamagedLabel = 23903;
constexpr unsigned long kDamagedName = 23904;

// Project files only: their extensions begin with "vesk".
bool IsProjectExtension(const CQV_Path& path)
{
    std::string ext = path.GetExtension(false);
    // The next line touches the first four characters, so shorter extensions have to leave here.
    if (ext.size() < 4)
        return false;
    // Upper case is accepted as well: "VESK" passes. The unsigned char parameter matters, because
    // tolower is undefined for negative values.
    std::transform(ext.begin(), ext.begin() + 4, ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext.compare(0, 4, "vesk") == 0;
}

// Reads as XML with a root holding something: what any project version starts with.
bool ReadsAsProject(const CQV_Path& path)
{
    CQV_XmlReader reader;
    CQV_XmlElement root;
    CQV_XmlElementList children;
    // Each step needs the one before it, and the first failure ends the test. A file that fails is
    // still listed, but its cell gets a label in place of a preview.
    return reader.OpenFile(path) && reader.GetRootElement(root) && root.GetChildElements(children) &&
           children.GetCount() > 0;
}

// A short word across the middle of a cell.
void DrawCellLabel(cairo_t* cr, const char* text, double x, double y)
{
    const double size = double(CQV_MivoControlRecoveredDocsThumbs::kCellSize);
    cairo_save(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 13.0);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    cairo_set_source_rgb(cr, 0.75, 0.0, 0.0);
    // Centres the inked part of the word, not its advance box. With a cell of 100, a width of 60
    // and a bearing of 2, the pen starts at 18, the ink at 20, and 20 remain on each side. The y
    // bearing is negative for text above the baseline, so subtracting half of it moves the
    // baseline below the middle.
    cairo_move_to(cr, x + (size - extents.width) / 2 - extents.x_bearing, y + size / 2 - extents.y_bearing / 2);
    cairo_show_text(cr, text);
    cairo_restore(cr);
}

} // namespace

// ---- the grid ----

CQV_MivoControlRecoveredDocsThumbs::~CQV_MivoControlRecoveredDocsThumbs() = default;

bool CQV_MivoControlRecoveredDocsThumbs::CreateImpl(QV_NATIVE_VIEW view)
{
    return QV_AttachRecoveredDocsView(this, view);
}

void CQV_MivoControlRecoveredDocsThumbs::GetClientRect(QV_RECT* pRect)
{
    // Inside a scroll view the visible part is what counts, since the buffer and the column count
    // are sized from it.
    if (m_pScrollView) {
        m_pScrollView->GetVisibleRect(pRect);
        return;
    }
    CQV_ControlScrollViewContent::GetClientRect(pRect);
}

void CQV_MivoControlRecoveredDocsThumbs::GetContentSize(double* pWidth, double* pHeight) const
{
    // Either pointer may be null. The width is that of the visible part; the height is the one
    // that grows with the number of files.
    if (pWidth)
        *pWidth = double(m_nWidth);
    if (pHeight)
        *pHeight = double(m_nContentHeight);
}

int64_t CQV_MivoControlRecoveredDocsThumbs::ScrollY() const
{
    int64_t x = 0, y = 0;
    const_cast<CQV_MivoControlRecoveredDocsThumbs*>(this)->GetScrollPos(&x, &y);
    // A position above the top counts as 0.
    return std::max<int64_t>(y, 0);
}

void CQV_MivoControlRecoveredDocsThumbs::OnScroll(double, double)
{
    // The buffer holds just the visible part, so scrolling has to repaint it before the view is
    // shown again.
    Render();
    CQV_ControlScrollViewContent::Redraw();
}

void CQV_MivoControlRecoveredDocsThumbs::Clear()
{
    m_Files.Clear();
    m_Damaged.clear();
}

void CQV_MivoControlRecoveredDocsThumbs::LoadFiles(const CQV_Path& folder)
{
    Clear();
    CQV_PathList entries;
    // An empty or missing folder leaves the entries empty; the code below then simply shows an
    // empty grid.
    if (!folder.GetPathString().empty() && folder.FolderExists())
        folder.GetChildPaths(&entries);
    for (long i = 0; i < entries.GetCount(); ++i) {
        const CQV_Path* entry = entries.GetAt(i);
        if (!entry || entry->IsDirectory() || !IsProjectExtension(*entry))
            continue;
        // Both lists grow by one here, which keeps them aligned by cell. The file is test-read
        // once at this point, not at each repaint.
        m_Files.AddPath(*entry);
        m_Damaged.push_back(!ReadsAsProject(*entry));
    }
    QV_RECT visible(0, 0, 0, 0);
    GetClientRect(&visible);
    m_nColumns = visible.Width() >= kMargin + kCellStep ? (visible.Width() - kMargin) / kCellStep : 0;
    ResizeBuffer(visible.Width(), visible.Height());
    Render();
}

void CQV_MivoControlRecoveredDocsThumbs::ScrollTo(int64_t x, int64_t y)
{
    if (m_pScrollView)
        m_pScrollView->ScrollTo(x, y);
    Refresh(true);
}

void CQV_MivoControlRecoveredDocsThumbs::Refresh(bool invalidate)
{
    Render();
    if (invalidate)
        CQV_ControlScrollViewContent::Redraw();
}

void CQV_MivoControlRecoveredDocsThumbs::OnSize()
{
    QV_RECT visible(0, 0, 0, 0);
    GetClientRect(&visible);
    ResizeBuffer(visible.Width(), visible.Height());
    Render();
    CQV_ControlScrollViewContent::Redraw();
}

void CQV_MivoControlRecoveredDocsThumbs::ResizeBuffer(int64_t width, int64_t height)
{
    m_nWidth = std::max<int64_t>(width, 0);
    m_nHeight = std::max<int64_t>(height, 0);
    // Rounds down to whole cells: room for the margin and two and a half steps gives 2 columns.
    // Less than one full step gives 0, so code that divides by the column count checks for that
    // first.
    m_nColumns = m_nWidth >= kMargin + kCellStep ? (m_nWidth - kMargin) / kCellStep : 0;
    // The old buffer goes first, so an empty size or a failed Create leaves none. Render and
    // StrokeFrames test for that and draw nothing.
    m_Buffer.reset();
    if (m_nWidth <= 0 || m_nHeight <= 0)
        return;
    auto buffer = std::make_unique<CQV_MivoGfxContext>();
    if (buffer->Create(long(m_nWidth), long(m_nHeight), QV_GFX_KIND_VIEW_RGB))
        m_Buffer = std::move(buffer);
}

void CQV_MivoControlRecoveredDocsThumbs::Render()
{
    QV_RECT visible(0, 0, 0, 0);
    GetClientRect(&visible);
    // Picks up a size change that has not come through OnSize. ResizeBuffer does not call Render,
    // so this cannot loop.
    if (visible.Width() > 0 && visible.Height() > 0 && (visible.Width() != m_nWidth || visible.Height() != m_nHeight))
        ResizeBuffer(visible.Width(), visible.Height());
    const int64_t n = m_Files.GetCount();
    // Rounds up to include a part-filled row: 7 files in 3 columns give (7 + 2) / 3 = 3 rows.
    const int64_t rows = m_nColumns > 0 ? (n + m_nColumns - 1) / m_nColumns : 0;
    // The last row scrolls fully into view, its bottom margin included.
    const int64_t wanted = rows > 0 ? kMargin + rows * kCellStep : 1;
    if (wanted != m_nContentHeight) {
        // Stored before the scroll view is told, so that GetContentSize already answers the new
        // height when it is asked.
        m_nContentHeight = wanted;
        if (m_pScrollView)
            m_pScrollView->UpdateDocumentSize();
    }
    cairo_surface_t* surface = m_Buffer ? m_Buffer->GetSurface() : nullptr;
    if (!surface)
        return;
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    const int64_t scroll = ScrollY();
    // From here on cells are drawn in content coordinates; the shift brings the scrolled part into
    // the buffer.
    cairo_translate(cr, 0, -double(scroll));
    const CQV_String damaged(kDamagedLabel);
    for (int64_t cell = 0; cell < n && m_nColumns > 0; ++cell) {
        const int64_t top = kMargin + kCellStep * (cell / m_nColumns);
        // Rows wholly above the visible part are skipped. Tops never decrease from cell to cell,
        // so the first row below it ends the loop.
        if (top + kCellSize < scroll)
            continue;
        if (top > scroll + m_nHeight)
            break;
        const double x = double(kMargin + kCellStep * (cell % m_nColumns)), y = double(top);
        if (IsDamaged(cell))
            DrawCellLabel(cr, damaged.GetString(), x, y);
        else if (const CQV_Path* path = m_Files.GetAt(long(cell)))
            Mivo_DrawProjectPreview(cr, *path, x, y);
    }
    cairo_destroy(cr);
    // Frames go on last, over the previews, with no cell highlighted.
    StrokeFrames(-1, false);
}

void CQV_MivoControlRecoveredDocsThumbs::StrokeFrames(int64_t hovered, bool moving)
{
    cairo_surface_t* surface = m_Buffer ? m_Buffer->GetSurface() : nullptr;
    if (!surface || m_nColumns <= 0)
        return;
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, 0, -double(ScrollY()));
    const int64_t n = m_Files.GetCount();
    // The number of cells in complete rows: 7 files in 3 columns give 6, so cell 6 stands in the
    // part-filled last row.
    const int64_t full = (n / m_nColumns) * m_nColumns;
    // The last frames drawn go first, so a blue frame leaves no trace once passed.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 2.0);
    for (int64_t cell = 0; cell < n; ++cell)
        cairo_rectangle(cr, double(kMargin + kCellStep * (cell % m_nColumns)),
                        double(kMargin + kCellStep * (cell / m_nColumns)), double(kCellSize), double(kCellSize));
    // The stroke also clears the path, so the loop below starts with no rectangles left over.
    cairo_stroke(cr);
    for (int64_t cell = 0; cell < n; ++cell) {
        // A hovered value of -1 matches no cell, which leaves all frames grey.
        const bool blue = cell == hovered;
        // While the pointer moves, the full rows' frames are 2 pixels wide.
        cairo_set_line_width(cr, blue || (moving && cell < full) ? 2.0 : 1.0);
        if (blue)
            cairo_set_source_rgb(cr, 0, 0, 1);
        else
            cairo_set_source_rgb(cr, 180 / 255.0, 180 / 255.0, 180 / 255.0);
        cairo_rectangle(cr, double(kMargin + kCellStep * (cell % m_nColumns)),
                        double(kMargin + kCellStep * (cell / m_nColumns)), double(kCellSize), double(kCellSize));
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    // Finishes pending drawing so the buffer's pixels are up to date for whoever reads them
    // outside cairo.
    cairo_surface_flush(surface);
}

int64_t CQV_MivoControlRecoveredDocsThumbs::HitTest(int64_t x, int64_t y) const
{
    // The pointer comes in view coordinates, while the grid is laid out in content coordinates, so
    // the scroll position is added.
    return Mivo_PreviewGridCell(x, y + ScrollY(), m_nColumns);
}

const CQV_Path* CQV_MivoControlRecoveredDocsThumbs::FileAt(int64_t cell) const
{
    // Covers both a miss and a cell past the last file, so the mouse handlers need to test only
    // for null.
    return cell >= 0 && cell < m_Files.GetCount() ? m_Files.GetAt(long(cell)) : nullptr;
}

void CQV_MivoControlRecoveredDocsThumbs::OnMouseDown(int64_t x, int64_t y)
{
    if (const CQV_Path* path = FileAt(HitTest(x, y)); path && m_pDialog)
        m_pDialog->Choose(*path);
}

void CQV_MivoControlRecoveredDocsThumbs::OnMouseMoved(int64_t x, int64_t y)
{
    const int64_t cell = HitTest(x, y);
    const CQV_Path* path = FileAt(cell);
    if (m_pDialog) {
        // The name stays empty when the pointer is over no file, which clears the text under the
        // grid.
        CQV_String name;
        if (path && IsDamaged(cell))
            name.Format(CQV_String(kDamagedName).GetString(), path->GetFilenameString(true).c_str());
        else if (path)
            name = CQV_String(path->GetFilenameString(true).c_str());
        m_pDialog->SetFileName(name);
    }
    // Moving the pointer redraws just the frames; the previews already in the buffer are kept, so
    // no project file is read again.
    StrokeFrames(path ? cell : -1, true);
    CQV_ControlScrollViewContent::Redraw();
}

// ---- the window ----

CQV_MivoRecoveredDocsUI::CQV_MivoRecoveredDocsUI(CQV_MivoWorkspaceHost* pOwner)
    : m_Thumbs(this), m_InitialRect(0, 0, 0, 0), m_pOwner(pOwner)
{
    // The link is made both ways: the scroll view shows the grid, and the grid asks the scroll
    // view for its visible part and position.
    m_ScrollView.SetContent(&m_Thumbs);
    m_Thumbs.AttachToScrollView(&m_ScrollView);
}

int64_t CQV_MivoRecoveredDocsUI::Run()
{
    // The view classes have to be registered before the modal window that uses them is created.
    QV_RegisterRecoveredDocsViews();
    void* parent = m_pOwner ? m_pOwner->GetParentWindow() : nullptr;
    const int64_t code = DoModal(QV_GetAppInstance(), kController, parent, kDialogId, nullptr);
    if (m_pOwner && (code == int64_t(QV_RESULT_OK) || code == int64_t(QV_RESULT_NOT)))
        m_pOwner->OnModalDialogEnd(code);
    // The file is opened only here, after the modal loop has ended, and only if Choose stored a
    // path.
    if (code == int64_t(QV_RESULT_OK) && m_pOwner && !m_Chosen.GetPathString().empty())
        m_pOwner->OpenFile(m_Chosen, 1);
    return code;
}

bool CQV_MivoRecoveredDocsUI::AttachControls()
{
    AttachControl(QV_FourCC("uThs"), &m_ScrollView);
    AttachControl(QV_FourCC("uThb"), &m_Thumbs);
    AttachControl(QV_FourCC("sRnm"), &m_FileName);
    AttachControl(QV_FourCC("bRem"), &m_RemoveAll);
    return true;
}

bool CQV_MivoRecoveredDocsUI::InitControls()
{
    m_FileName.SetText("", false);
    return true;
}

bool CQV_MivoRecoveredDocsUI::OnInitDialog()
{
    AttachControls();
    InitControls();
    // The starting size is taken before any resize, because OnSize measures growth against it.
    GetWindowRect(&m_InitialRect);
    // The scroll view stands for the grid it shows: the grid's frame is its document.
    m_Anchors.AddControl(&m_ScrollView, 0, 0, 1, 1);
    m_Anchors.AddControl(&m_RemoveAll, 0, 1, 0, 0);
    m_Thumbs.LoadFiles(Mivo_GetMainAppContext()->folders[kMivo_FolderRecovery]);
    m_RemoveAll.Enable(m_Thumbs.GetFiles().GetCount() > 0);
    return true;
}

int CQV_MivoRecoveredDocsUI::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("bRem")) {
        RemoveAll();
        return 1;
    }
    if (command == QV_RESULT_NOT) {
        EndDialog(int64_t(QV_RESULT_NOT));
        return 1;
    }
    return 0;
}

int CQV_MivoRecoveredDocsUI::OnSize(int64_t width, int64_t height)
{
    // The anchors get the growth since opening, never less than 0: a window opened 600 wide passes
    // 100 at 700 and 0 at 550.
    m_Anchors.OnSize(std::max<int64_t>(width - m_InitialRect.Width(), 0),
                     std::max<int64_t>(height - m_InitialRect.Height(), 0));
    return 1;
}

void CQV_MivoRecoveredDocsUI::SetFileName(const CQV_String& text)
{
    m_FileName.SetTextString(text, false);
}

void CQV_MivoRecoveredDocsUI::Choose(const CQV_Path& path)
{
    // The path is stored before the dialog ends, since Run reads it as soon as DoModal returns.
    m_Chosen = path;
    EndDialog(int64_t(QV_RESULT_OK));
}

void CQV_MivoRecoveredDocsUI::RemoveAll()
{
    const CQV_PathList& files = m_Thumbs.GetFiles();
    if (files.GetCount() == 0)
        return;
    CQV_MessageBoxOptions question(this, QV_MB_NO_YES | QV_MB_WARNING, nullptr, nullptr);
    // Anything but a clear yes, including a message box that could not be shown, leaves the files
    // alone.
    if (!Mivo_ShowMessageBoxId(&question, kRemoveTitle, kRemoveQuestion, int(files.GetCount())) ||
        question.m_Result != QV_RESULT_OK)
        return;
    // To the Trash, never deleted: the user can still take one back.
    std::string kept;
    // The order of the tests matters: a file that has already gone is passed over and not
    // reported, and only a failed move adds its name to the list.
    for (long i = 0; i < files.GetCount(); ++i)
        if (CQV_Path* path = files.GetAt(i); path && path->FileExists() && !path->MoveFileToTrash())
            kept += "\n" + path->GetFilenameString(false);
    if (!kept.empty())
        Mivo_MessageBoxId(this, kRemoveTitle, kRemoveFailed, kept.c_str());
    // files refers to the grid's own list, so it may be cleared only after the last use above.
    m_Thumbs.Clear();
    m_Thumbs.ScrollTo(0, 0);
    // Ends with the cancel code, so Run opens nothing. The window closes even if some files could
    // not be moved.
    EndDialog(int64_t(QV_RESULT_NOT));
}

/*
 * Runs the grid's bundle panel, from the click that opens it to the hit test inside it. m_nMode
 * steers it: 0 is closed, 2 sliding open, 1 open and 3 sliding shut. OnBundleToggle picks the
 * bundle and has RenderBundleStrip set its designs side by side in one off-screen strip, whose
 * pictures arrive later from the pool. OnBundleAnimate then moves the height, and LayoutBundle
 * cuts the painted rows apart to fit the panel between them. LayoutBundle and FindBundlePart work
 * out the same geometry separately, so a change to header height or cell placement must be made in
 * both.
 */
#include "app/library/CQV_MivoControlMyLibraryThumbnails_MyLibrary.h"

#include <algorithm>

#include "app/library/CQV_MivoFileEntry.h"
#include "app/library/CQV_MivoFileEntryMivo.h"
#include "app/library/CQV_MivoMyLibraryViewUI.h"
#include "app/library/QV_EntryPictures_p.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "toolkit/graphics/CQV_Image.h"

CQV_MivoControlMyLibraryThumbnails_MyLibrary::CQV_MivoControlMyLibraryThumbnails_MyLibrary(
    CQV_MivoMyLibraryViewUI* pOwner)
    : CQV_MivoControlMyLibraryThumbnails(pOwner)
{
    m_bBundles = true;
    m_bCellArgb = true;
}

bool CQV_MivoControlMyLibraryThumbnails_MyLibrary::OnLButtonDown(long x, long y, uint64_t modifiers)
{
    if (!CQV_MivoControlMyLibraryThumbnails::OnLButtonDown(x, y, modifiers))
        return false;
    return OnLButtonDownSelect(x, y);
}

bool CQV_MivoControlMyLibraryThumbnails_MyLibrary::OnLButtonUp(long x, long y, uint64_t modifiers)
{
    CQV_MivoControlMyLibraryThumbnails::OnLButtonUp(x, y, modifiers);
    if (m_nMode == 4)
        return false;
    OnLButtonUpSelect(x, y);
    // The flag is read last, once the base class and the selection have both handled this release.
    if (m_bBundleToggle)
        OnBundleToggle();
    return true;
}

bool CQV_MivoControlMyLibraryThumbnails_MyLibrary::OnLButtonDblClk(long x, long y, uint64_t modifiers)
{
    if (m_nMode == 4)
        return false;
    return CQV_MivoControlMyLibraryThumbnails::OnLButtonDblClk(x, y, modifiers);
}

// Rounds up, so a part-filled last row counts as a whole one: 7 designs in 3 columns give (7 + 2)
// / 3 = 3 rows, and an empty group gives 0.
long CQV_MivoControlMyLibraryThumbnails_MyLibrary::GroupRows(const Group& g) const
{
    const long columns = std::max(m_nColumns, 1L);
    return (g.count + columns - 1) / columns;
}

// A position in the content, before scrolling: bundle index 7 in 3 columns is in row 2, so with a
// cell of 100 the panel starts at 300.
long CQV_MivoControlMyLibraryThumbnails_MyLibrary::GetPanelTop() const
{
    const long columns = std::max(m_nColumns, 1L);
    return long(double(m_nBundleIndex / columns + 1) * GetCell());
}

void CQV_MivoControlMyLibraryThumbnails_MyLibrary::OnBundleToggle()
{
    // Cleared first, so that the early returns below use up the request too.
    m_bBundleToggle = false;
    if (m_nMode == 0) {
        CQV_MivoFileEntry* entry = GetEntry(m_nPressIndex);
        if (!entry || !entry->HasContents())
            return;
        m_pBundle = entry;
        m_nBundleIndex = m_nPressIndex;
        m_nMode = 2;
        // Needs m_pBundle, and fills the m_Groups that PanelHeight adds up, so it has to run
        // between choosing the bundle and starting the slide.
        RenderBundleStrip();
        m_dPanelShown = 0;
        m_dPanelSpeed = 1.0;
        StartSlide();
        return;
    }
    // A click during a slide (mode 2 or 3) changes nothing.
    if (m_nMode != 1)
        return;
    // With m_bHitBundlePart set, m_nPressIndex counts designs across the bundle's groups, not
    // entries of the grid. Placing a design leaves the panel open.
    if (m_bHitBundlePart && m_nPressIndex >= 0) {
        PlaceObject(GetPartObject(m_pBundle, m_nPressIndex, 1));
        return;
    }
    // m_dPanelShown still holds the height reached on opening, so the closing slide starts from
    // there.
    m_nMode = 3;
    m_dPanelSpeed = 1.0;
    StartSlide();
}

void CQV_MivoControlMyLibraryThumbnails_MyLibrary::StartSlide()
{
    // Without a view to time it the panel is at its end at once.
    if (m_pHost) {
        m_pHost->StartAnimationTimer();
        OnBundleAnimate();
        return;
    }
    // This ends because every call moves the panel at least 16 pixels and stops it at its limit,
    // where the mode changes.
    while (m_nMode == 2 || m_nMode == 3)
        OnBundleAnimate();
}

// A panel 116 pixels high opens in six steps: 16, 33.6, 52.8, 73.6, 96, and then 120 cut to 116,
// which sets mode 1. Closing runs the same steps down to 0.
void CQV_MivoControlMyLibraryThumbnails_MyLibrary::OnBundleAnimate()
{
    if (m_nMode != 2 && m_nMode != 3) {
        if (m_pHost)
            m_pHost->KillAnimationTimer();
        return;
    }
    const double full = double(PanelHeight());
    const double step = 16.0 * m_dPanelSpeed;
    m_dPanelSpeed += 0.1;
    if (m_nMode == 2) {
        m_dPanelShown = std::min(full, m_dPanelShown + step);
        if (m_dPanelShown >= full)
            m_nMode = 1;
    } else {
        m_dPanelShown = std::max(0.0, m_dPanelShown - step);
        if (m_dPanelShown <= 0) {
            m_nMode = 0;
            // The bundle is forgotten before the Layout call below, so LayoutBundle finds none and
            // leaves the rows without a panel.
            m_pBundle = nullptr;
            m_nBundleIndex = -1;
            m_nBundlePanelHeight = 0;
            m_Groups.clear();
            // A picture already on its way for the closed panel no longer matches this number and
            // is not drawn.
            ++m_nBundleGeneration;
            m_Pool.DropIf([](long tag) { return tag < 0; });
        }
    }
    if ((m_nMode == 0 || m_nMode == 1) && m_pHost)
        m_pHost->KillAnimationTimer();
    Layout(false, false);
    Redraw(2);
}

// Groups of 3 and 5 designs in 4 columns with a cell of 100 take (16 + 100) + (16 + 200) = 332
// pixels.
long CQV_MivoControlMyLibraryThumbnails_MyLibrary::PanelHeight() const
{
    long panel = 0;
    for (const Group& g : m_Groups)
        panel += kGroupHeader + long(double(GroupRows(g)) * GetCell());
    return panel;
}

void CQV_MivoControlMyLibraryThumbnails_MyLibrary::PlaceObject(CQV_MivoObject* pObject)
{
    if (!pObject)
        return;
    // The callback, when set, replaces the owner's mat. Either way the object is given up at the
    // end, so the receiver must not keep the pointer.
    if (m_OnPlaceObject)
        m_OnPlaceObject(pObject);
    else if (m_pOwner)
        m_pOwner->AddObjectToMat(pObject);
    DeletePartObject(pObject);
}

// Designs are numbered straight through all groups, and that number is used for the strip tile,
// the pool tag and the lookup in the package. Groups of 3 and 5 get first = 0 and 3, so the second
// design of the second group is number 4, with its tile at x = 400.
void CQV_MivoControlMyLibraryThumbnails_MyLibrary::RenderBundleStrip()
{
    m_Groups.clear();
    auto* design = dynamic_cast<CQV_MivoFileEntryMivo*>(m_pBundle);
    CQV_MivoDigiFile* package = design ? design->GetDigiFile(false) : nullptr;
    long total = 0;
    // Bundle pictures use negative tags, so this drops the requests of an earlier strip and leaves
    // tags from 0 up alone.
    m_Pool.DropIf([](long tag) { return tag < 0; });
    if (package) {
        for (long g = 0; g < package->GetContentsExtraCount(); ++g) {
            const CQV_MivoDigiFile_TagContentsExtra* extra = package->GetContentsExtra(g);
            if (!extra)
                continue;
            Group group;
            group.name = extra->m_Name.GetString() ? extra->m_Name.GetString() : "";
            group.first = total;
            group.count = extra->GetItemCount();
            total += group.count;
            m_Groups.push_back(group);
        }
    }
    // An empty bundle, or an entry that is no design package, still gets a strip one tile wide, so
    // the surface never has zero width.
    m_BundleStrip.Create(std::max(total, 1L) * 100, 100, QV_GFX_KIND_VIEW_RGB);
    m_BundleStrip.Clear(0x000000);
    cairo_t* cr = m_BundleStrip.GetCairo();
    const uint64_t generation = ++m_nBundleGeneration;
    const CQV_Path path = design ? design->m_Path : CQV_Path();
    for (long i = 0; i < total && cr; ++i) {
        m_FrameIcon.PlotInto(cr, double(i * 100) + 2, 2, 96, 96, false);
        // Each design's stored picture is read on a worker from a private copy of the
        // package; the panel shows its frame until then.
        QV_THUMB_PICTURE_MAKER maker = [path, i](CQV_MivoGfxContext& cell) {
            CQV_MivoFileEntryMivo copy;
            if (!copy.LoadPackage(path, 1, nullptr) || !copy.GetDigiFile(false))
                return false;
            const CQV_MivoDigiFile_TagContents* item = copy.GetDigiFile(false)->GetExtraItem(i);
            return item &&
                   Mivo_CopyPictureScaled(&cell, item->GetThumbnail(path), CQV_Rect<long>(0, 0, 100, 100), 0, 0);
        };
        // Design 0 gets tag -1 and design 3 gets tag -4. The maker holds only copies of the path
        // and number, because it runs off the main thread; the grid's own members are touched by
        // the arrival callback.
        m_Pool.Request(
            -1 - i, std::move(maker),
            [this, i, generation](cairo_surface_t* picture) { BundlePictureArrived(i, generation, picture); },
            m_bCellArgb);
    }
    cairo_surface_flush(m_BundleStrip.GetSurface());
}

// Takes over the caller's reference to the picture and releases it at the end, even if the picture
// came too late to be drawn. A null picture leaves the frame standing.
void CQV_MivoControlMyLibraryThumbnails_MyLibrary::BundlePictureArrived(long index, uint64_t generation,
                                                                        cairo_surface_t* pPicture)
{
    if (!pPicture)
        return;
    cairo_t* cr = m_BundleStrip.GetCairo();
    if (generation == m_nBundleGeneration && m_pBundle && cr) {
        const double x = double(index * 100);
        cairo_save(cr);
        // The 100-pixel picture shrinks to 80 and covers 10 to 90 of its tile, inside the frame
        // drawn from 2 to 98.
        cairo_translate(cr, x + 10, 10);
        cairo_scale(cr, 0.8, 0.8);
        cairo_rectangle(cr, 0, 0, 100, 100);
        cairo_clip(cr);
        cairo_set_source_surface(cr, pPicture, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_flush(m_BundleStrip.GetSurface());
        if (m_nMode >= 1 && m_nMode <= 3) {
            Layout(false, false);
            Redraw(2);
            // The layout painted the screen afresh: a pop-up showing stays up.
            RedrawHover();
            Invalidate();
        }
    }
    cairo_surface_destroy(pPicture);
}

void CQV_MivoControlMyLibraryThumbnails_MyLibrary::LayoutBundle(bool resetScroll, bool force)
{
    // The base class paints the plain rows into m_Back first; everything below rearranges that
    // image.
    CQV_MivoControlMyLibraryThumbnails::LayoutBundle(resetScroll, force);
    const long columns = m_nColumns;
    if (!m_pBundle || columns < 1 || !m_Back.IsValid())
        return;
    const double cell = GetCell();
    // While it slides, only the top of the panel shows and the rows below follow it.
    const long full = PanelHeight();
    // The content height grows by the part showing now, so the scroll range follows the slide.
    const long panel = m_nMode == 1 ? full : std::min(full, long(m_dPanelShown));
    m_nBundlePanelHeight = panel;
    m_nContentHeight += panel;
    const long width = m_Back.GetWidth(), height = m_Back.GetHeight();
    // The rows as laid out, then the panel opened below the bundle's row.
    CQV_MivoGfxContext rows;
    // The rows need a copy because m_Back is created again below at the greater height, and they
    // are then painted back from it in pieces.
    if (!rows.Create(width, height, QV_GFX_KIND_VIEW_RGB))
        return;
    cairo_surface_flush(m_Back.GetSurface());
    cairo_set_source_surface(rows.GetCairo(), m_Back.GetSurface(), 0, 0);
    cairo_paint(rows.GetCairo());
    cairo_surface_flush(rows.GetSurface());
    if (!m_Back.Create(width, height + panel, QV_GFX_KIND_VIEW_RGB) ||
        !m_Screen.Create(width, height + panel, QV_GFX_KIND_VIEW_RGB))
        return;
    m_Back.Clear(0xDDDDDD);
    // m_Back starts at the row of m_nStripFirst, not at the top of the content. With 4 columns, a
    // cell of 100, first entry 8 and bundle 13, firstRow is 2, bundleRow is 1 and split is 202.
    const long firstRow = m_nStripFirst / columns;
    const long bundleRow = m_nBundleIndex / columns - firstRow;
    const double split = double(bundleRow + 1) * cell + 2;
    cairo_t* cr = m_Back.GetCairo();
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, double(width), split);
    cairo_clip(cr);
    cairo_set_source_surface(cr, rows.GetSurface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 0, split + double(panel), double(width), double(height) - split);
    cairo_clip(cr);
    // Shifting the source down by the panel's height makes the row that was at split land just
    // under the panel.
    cairo_set_source_surface(cr, rows.GetSurface(), 0, double(panel));
    cairo_paint(cr);
    cairo_restore(cr);
    // Everything but the bundle itself is dimmed while its panel is open.
    m_Back.FillRectAlpha(CQV_Rect<double>(0, 0, double(width), double(height + panel)), 0x000000, 0.5);
    const double bx = 2 + double(m_nBundleIndex % columns) * cell, by = 2 + double(bundleRow) * cell;
    // The bundle's cell is painted again from the undimmed copy. A negative row lies above the
    // painted strip and has no cell to restore.
    if (bundleRow >= 0) {
        cairo_save(cr);
        cairo_rectangle(cr, bx, by, cell, cell);
        cairo_clip(cr);
        cairo_set_source_surface(cr, rows.GetSurface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    double y = split;
    const double scale = cell / 100.0;
    cairo_save(cr);
    // The groups are drawn at full height and this clip hides what the slide has not reached yet.
    cairo_rectangle(cr, 0, split, double(width), double(panel));
    cairo_clip(cr);
    for (const Group& g : m_Groups) {
        const double groupHeight = double(kGroupHeader) + double(GroupRows(g)) * cell;
        m_Back.FillRect(CQV_Rect<double>(0, y, double(width), y + groupHeight), 0x000000);
        cairo_save(cr);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 12.0);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_move_to(cr, 4, y + 12);
        cairo_show_text(cr, g.name.c_str());
        cairo_restore(cr);
        for (long k = 0; k < g.count; ++k) {
            const double dx = 2 + double(k % columns) * cell;
            const double dy = y + double(kGroupHeader) + double(k / columns) * cell;
            cairo_save(cr);
            cairo_translate(cr, dx, dy);
            cairo_scale(cr, scale, scale);
            cairo_rectangle(cr, 0, 0, 100, 100);
            cairo_clip(cr);
            // Moving the strip left by whole tiles brings the wanted design under the 100 by 100
            // clip; the scale then fits the tile to the cell.
            cairo_set_source_surface(cr, m_BundleStrip.GetSurface(), -double((g.first + k) * 100), 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        y += groupHeight;
    }
    cairo_restore(cr);
    cairo_surface_flush(m_Back.GetSurface());
    PaintBackToScreen();
}

// Returns the bundle's grid index, or a design's number within the bundle with m_bHitBundlePart
// set, so callers must check that flag to tell them apart. A miss returns -1 and leaves the cell
// outputs alone. The outputs are content positions, with the scroll offset still included.
long CQV_MivoControlMyLibraryThumbnails_MyLibrary::FindBundlePart(long x, long y, long* pCellX, long* pCellY)
{
    m_bHitBundlePart = false;
    const long columns = m_nColumns;
    if (columns < 1 || !m_pBundle)
        return -1;
    const double cell = GetCell();
    const long Y = y + GetScrollPos();
    const long column = long(double(x) / cell);
    if (x < 4 || column >= columns)
        return -1;
    const long top = GetPanelTop();
    // Above the panel only the bundle's own cell counts as a hit; the dimmed entries around it do
    // not.
    if (Y < top) {
        const long row = long(double(Y) / cell);
        if (column + row * columns != m_nBundleIndex)
            return -1;
        if (pCellX)
            *pCellX = long(double(column) * cell);
        if (pCellY)
            *pCellY = long(double(row) * cell);
        return m_nBundleIndex;
    }
    double at = double(top);
    // Take groups of 3 and 5, 4 columns, a cell of 100 and the panel top at 200. The bodies start
    // at 216 and 332, so x = 150, Y = 350 is column 1, row 0 of the second group, and the result
    // is 3 + 1 = 4.
    for (const Group& g : m_Groups) {
        const double rows = double(GroupRows(g)) * cell;
        const double body = at + double(kGroupHeader);
        if (double(Y) < body)
            return -1;
        if (double(Y) < body + rows) {
            const long row = long((double(Y) - body) / cell);
            const long k = column + row * columns;
            // The empty places after a group's last design hit nothing.
            if (k >= g.count)
                return -1;
            m_bHitBundlePart = true;
            if (pCellX)
                *pCellX = long(double(column) * cell);
            if (pCellY)
                *pCellY = long(body + double(row) * cell);
            return g.first + k;
        }
        at = body + rows;
    }
    return -1;
}

/*
 * Lets the user divide a page into tiles, by count, by size or by drawing lines on a preview, and
 * then keeps that layout, exports with it or makes a page per tile. Edits go to a working copy,
 * m_Working, changed by the boxes, the lists and the preview's mouse handling; the tiles are then
 * redrawn over a cached picture of the design. Layout lengths are in inches, multiplied by
 * m_dUnitFactor for display and divided by it when read back. On opening, controls are attached,
 * then initialised, then filled, in that order. OK and Export copy the working layout back to the
 * caller's; Cancel ends without copying.
 */
#include "app/ui/effects/CQV_MivoTilingDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/bridges/CQV_MivoPreviewViews.h"
#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/operations/CQV_MivoObjectUtilsChop.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/effects/Mivo_PreviewGuide_p.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_Resources.h"

namespace {

// Tile rectangles count 96 units to the inch, while the preview's document points and the chop are
// in inches: a tile edge at 768 units lies at 8 inches.
constexpr double kTilingUnitsPerInch = 96.0;
// Used for boxes that hold a count of columns or rows. Sizes and overlaps take
// kTilingFilterDecimal, since they can have a fraction.
constexpr int32_t kTilingFilterDigits = 4;
// How far from a boundary a press still takes it, in view pixels.
constexpr double kTilingGrabPixels = 3.0;
constexpr int32_t kTilingFilterDecimal = 6;
enum : unsigned long {
    kTilingTextEven = 1149,
    kTilingTextFixedWidth = 1150,
    kTilingTextFixedHeight = 1151,
    kTilingTextCustom = 1053,
    kTilingTextNewPages = 1129,
    kTilingTextOutOfRangeTitle = 10001,
    kTilingTextSizeTooSmall = 24600,
    kTilingTextTooManyParts = 24601,
};

// What a press looks for under the pointer, and what a release adds, per tool.
constexpr unsigned kTilingBoundaryFlags[] = {1, 2, 4, 8, 1};
// Indexed by tool, in the order of the buttons in SetTool. The table above has five entries and
// this one four, because the fifth tool draws no line, so a lookup here needs tool < 4 checked
// first.
constexpr int kTilingSplitKinds[] = {1, 2, 4, 8};

}  // namespace

// ---------------------------------------------------------------- the preview

CQV_MivoControlTilePreview::~CQV_MivoControlTilePreview() = default;

bool CQV_MivoControlTilePreview::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachTilePreviewView(this, view);
}

// Null when the preview has no dialog; the mouse handlers and FindBoundaryNear test for that
// before they use the layout.
CQV_MivoTilingData* CQV_MivoControlTilePreview::Layout() const
{
    return m_pDialog ? &m_pDialog->GetWorkingLayout() : nullptr;
}

bool CQV_MivoControlTilePreview::OnCreate(uint64_t id, int64_t ignored, int64_t ownerParam)
{
    const bool made = CQV_MivoControlObjectPreview::OnCreate(id, ignored, ownerParam);
    CQV_MivoPreviewObjects& list = m_List;
    list.SetTilingData(Layout());
    Mivo_LoadPreviewCursors(m_CursorNS, m_CursorWE);
    return made;
}

// A grabbed boundary decides by its own direction, because a press takes any boundary its flags
// find, even one that runs across the current tool's direction. Otherwise the tool decides.
bool CQV_MivoControlTilePreview::GuideIsHorizontal() const
{
    const CQV_MivoTilingData* layout = Layout();
    if (m_nState == kBoundaryGrabbed && layout && layout->m_pBoundary)
        return layout->m_pBoundary->IsHorizontal();
    return m_pDialog && m_pDialog->IsHorizontalTool();
}

// The guide goes onto the paint context and not into m_Surface, so it follows the pointer with a
// plain Refresh and leaves nothing to erase from the stored picture.
void CQV_MivoControlTilePreview::Draw(cairo_t* pContext)
{
    CQV_MivoControlObjectPreview::Draw(pContext);
    if (!pContext || (m_nState != kSplitPending && m_nState != kBoundaryGrabbed))
        return;
    QV_RECT client;
    GetClientRect(&client);
    // The line the release will make or move to, across the whole view.
    Mivo_StrokePreviewGuide(pContext, GuideIsHorizontal(), m_PointerX, m_PointerY, double(client.Width()),
                            double(client.Height()));
}

bool CQV_MivoControlTilePreview::OnResize()
{
    // The base draws the grid and the design at the view's size; the tiles go over it.
    const bool drawn = CQV_MivoControlObjectPreview::OnResize();
    if (drawn)
        DrawExtras();
    return drawn;
}

// The cache has to match the surface in size, since the two are copied onto each other at 0, 0
// without scaling. A zero width or height asks for one pixel.
void CQV_MivoControlTilePreview::CreateSurface(long width, long height)
{
    CQV_MivoControlObjectPreview::CreateSurface(width, height);
    m_Cache.Create(std::max(1L, width), std::max(1L, height), QV_GFX_KIND_VIEW_RGB);
}

// The copy is taken here, before DrawExtras adds the tiles. If tiles got into the cache, each
// later RedrawTiles would bring the old lines back under the new ones.
void CQV_MivoControlTilePreview::DrawObjects(long flags)
{
    CQV_MivoControlObjectPreview::DrawObjects(flags);
    ++m_nDesignDraws;
    // The design alone, kept for the redraws of the tiles.
    if (m_Cache.GetCairo() && HasSurface())
        m_Surface.DrawContext(m_Cache, 0, 0);
}

void CQV_MivoControlTilePreview::DrawExtras()
{
    if (HasSurface())
        m_List.DrawTiles(m_Surface);
}

// Puts the cached design back over the surface, which wipes the previous tiles, then draws the
// current ones. This spares drawing the objects again for a change that only touches the layout.
void CQV_MivoControlTilePreview::RedrawTiles()
{
    if (!HasSurface())
        return;
    if (m_Cache.GetCairo())
        m_Cache.DrawContext(m_Surface, 0, 0);
    DrawExtras();
    Refresh();
}

// Returns a boundary that the caller owns, or null: OnMouseMove deletes its result, and
// OnMouseDown gives it to the layout. The exact point is tried first, so a boundary right under
// the pointer wins over a neighbour.
QV_TILE_BOUNDARY* CQV_MivoControlTilePreview::FindBoundaryNear(unsigned flags, int64_t x, int64_t y) const
{
    CQV_MivoTilingData* layout = Layout();
    if (!layout)
        return nullptr;
    double ix = 0, iy = 0, nx = 0, ny = 0;
    m_List.ViewToDocument(double(x), double(y), &ix, &iy);
    m_List.ViewToDocument(double(x + 1), double(y + 1), &nx, &ny);
    // The layout takes a boundary within 4 units of the point; zoomed out that is less
    // than a pixel, so the points up to kTilingGrabPixels away are tried as well, in
    // steps the layout's reach closes.
    const double perPixel = std::fabs(nx - ix), step = 7.0 / kTilingUnitsPerInch;
    // With one pixel covering 0.1 inch the reach is 0.3 inch, and the loop tries offsets of about
    // 0.073, 0.146, 0.219 and 0.292 inch. At 96 pixels to the inch the reach is about 0.031, less
    // than one step, so the exact point is the only one tried.
    const double reach = kTilingGrabPixels * perPixel;
    if (QV_TILE_BOUNDARY* b = layout->HitTestDivider(flags, ix, iy))
        return b;
    // Two probes that each reach 4 units cover 8, so steps of 7 leave no gap between them. Offsets
    // run along one axis at a time, which is enough to meet a horizontal or vertical line. The
    // 1e-9 keeps a distance equal to the reach from being lost to rounding.
    for (double d = step; d <= reach + 1e-9 && step > 0; d += step)
        for (const double s : {d, -d}) {
            if (QV_TILE_BOUNDARY* b = layout->HitTestDivider(flags, ix + s, iy))
                return b;
            if (QV_TILE_BOUNDARY* b = layout->HitTestDivider(flags, ix, iy + s))
                return b;
        }
    return nullptr;
}

// Decides what the release will do: move a boundary (kBoundaryGrabbed), add one (kSplitPending) or
// nothing (kIdle). Merging is the exception, as it happens at once on the press.
void CQV_MivoControlTilePreview::OnMouseDown(int64_t x, int64_t y, uint64_t)
{
    CQV_MivoTilingData* layout = Layout();
    if (!layout || !m_pDialog)
        return;
    m_PointerX = x;
    m_PointerY = y;
    double ix = 0, iy = 0;
    m_List.ViewToDocument(double(x), double(y), &ix, &iy);
    // The clamp keeps the value usable as an index into the five boundary flags.
    const int tool = std::clamp(m_pDialog->GetTool(), 0, 4);
    // The boundary the layout still holds is let go first, because the assignment overwrites the
    // pointer to it. The new one stays in m_pBoundary for GuideIsHorizontal and for the move in
    // OnMouseUp.
    if (QV_TILE_BOUNDARY* boundary = FindBoundaryNear(kTilingBoundaryFlags[tool], x, y)) {
        // A boundary within reach is taken, whatever the tool.
        layout->ReleaseDivider();
        layout->m_pBoundary = boundary;
        m_nState = kBoundaryGrabbed;
        return;
    }
    // Reached only when no boundary was near, so a press close to a line drags it even with the
    // remove tool. The state goes back to idle whether or not a tile was hit, which leaves the
    // release with nothing to do.
    if (tool == CQV_MivoTilingDialog::kToolRemove) {
        if (CQV_MivoTilingData_Tile* tile = layout->TileAt(ix, iy)) {
            layout->MergeTile(tile);
            RedrawTiles();
            m_pDialog->UpdateFromLayout();
        }
        m_nState = kIdle;
        return;
    }
    m_nState = kSplitPending;
}

void CQV_MivoControlTilePreview::OnMouseDragged(int64_t x, int64_t y, uint64_t)
{
    OnMouseMove(x, y);
}

// During a press only the guide's position changes; the layout is left alone until the release.
// Without a press this looks for a boundary to show the matching resize cursor.
void CQV_MivoControlTilePreview::OnMouseMove(int64_t x, int64_t y)
{
    if (m_nState == kSplitPending || m_nState == kBoundaryGrabbed) {
        m_PointerX = x;
        m_PointerY = y;
        Refresh();
        return;
    }
    // Any boundary, whole line or segment; the state and cursor stay until a press or a
    // release.
    std::unique_ptr<QV_TILE_BOUNDARY> boundary(FindBoundaryNear(0xffff, x, y));
    // The search result serves only to pick the cursor, and the unique_ptr frees it on return. The
    // layout's m_pBoundary is not involved.
    if (!boundary)
        return;
    m_nState = boundary->IsHorizontal() ? kOverHorizontal : kOverVertical;
    (boundary->IsHorizontal() ? m_CursorNS : m_CursorWE).Set(GetNativeView());
}

// The state is reset before anything else, so that early returns also end the press and the
// redraws below no longer paint the guide.
void CQV_MivoControlTilePreview::OnMouseUp(int64_t x, int64_t y, uint64_t)
{
    CQV_MivoTilingData* layout = Layout();
    const int state = m_nState;
    m_nState = kIdle;
    if (!layout || !m_pDialog)
        return;
    double ix = 0, iy = 0;
    m_List.ViewToDocument(double(x), double(y), &ix, &iy);
    if (state == kBoundaryGrabbed) {
        // The move needs m_pBoundary, so the layout may let go of it only afterwards. Then the
        // tiles are redrawn and the dialog's controls brought up to date.
        layout->MoveDivider(layout->m_pBoundary, ix, iy);
        layout->ReleaseDivider();
        RedrawTiles();
        m_pDialog->UpdateFromLayout();
    } else if (state == kSplitPending) {
        const int tool = m_pDialog->GetTool();
        // The tool is read at the release, not remembered from the press, and the range test
        // guards the four-entry table.
        const bool split = tool >= 0 && tool < 4 && layout->SplitTiles(kTilingSplitKinds[tool], ix, iy);
        // Runs even when the split was refused, because the guide line is still on screen and
        // needs a repaint to disappear.
        RedrawTiles();
        if (split)
            m_pDialog->UpdateFromLayout();
    }
}

// ---------------------------------------------------------------- the window

CQV_MivoTilingDialog::CQV_MivoTilingDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoTilingData* pLayout)
    : CQV_MivoWorkspaceWindow(pWorkspace), m_controlPreview(this), m_pLayout(pLayout)
{
    // Copying lets the user try things out without touching the caller's layout. With a null
    // pLayout the dialog works on its default layout and OK has nowhere to copy it.
    if (m_pLayout)
        m_Working.Assign(*m_pLayout);
}

CQV_MivoTilingDialog::~CQV_MivoTilingDialog()
{
    ClearPreviewObjects();
}

// The codes are the ones OnCommand compares with. They are exactly four characters long, which is
// why "ok  " ends in two spaces.
bool CQV_MivoTilingDialog::AttachControls()
{
    AttachControl(QV_FourCC("mCol"), &m_comboColumns);
    AttachControl(QV_FourCC("eCol"), &m_editColumns);
    AttachControl(QV_FourCC("cCov"), &m_checkOverlapColumns);
    AttachControl(QV_FourCC("eCov"), &m_editColumnsOverlap);
    AttachControl(QV_FourCC("mRow"), &m_comboRows);
    AttachControl(QV_FourCC("eRow"), &m_editRows);
    AttachControl(QV_FourCC("cRov"), &m_checkOverlapRows);
    AttachControl(QV_FourCC("eRov"), &m_editRowsOverlap);
    AttachControl(QV_FourCC("bWnh"), &m_buttonTileNormalH);
    AttachControl(QV_FourCC("bWsh"), &m_buttonTileShortH);
    AttachControl(QV_FourCC("bWnv"), &m_buttonTileNormalV);
    AttachControl(QV_FourCC("bWsv"), &m_buttonTileShortV);
    AttachControl(QV_FourCC("bWrm"), &m_buttonTileToggle);
    AttachControl(QV_FourCC("uPrv"), &m_controlPreview);
    AttachControl(QV_FourCC("uHlp"), &m_controlHtmlHelp);
    AttachControl(QV_FourCC("ok  "), &m_buttonOk);
    AttachControl(QV_FourCC("not!"), &m_buttonCancel);
    AttachControl(QV_FourCC("bRst"), &m_buttonReset);
    AttachControl(QV_FourCC("bExp"), &m_buttonExport);
    AttachControl(QV_FourCC("bPag"), &m_buttonPages);
    return true;
}

// Sets starting filters and arrow ranges; SetUnits and SetUpValueBox replace the ranges once units
// and modes are known. SetNotifyDialog names this dialog as the one the boxes notify.
bool CQV_MivoTilingDialog::InitControls()
{
    for (CQV_ControlEditBoxMeasure* box : {&m_editColumns, &m_editRows, &m_editColumnsOverlap, &m_editRowsOverlap}) {
        box->SetCharFilter(kTilingFilterDecimal);
        box->SetNotifyDialog(this, 0);
    }
    m_editColumns.AttachArrows(0, 0, 0, 100, 1);
    m_editRows.AttachArrows(0, 0, 0, 100, 1);
    m_editColumnsOverlap.AttachArrows(0, 0, 0, 100, 0.1);
    m_editRowsOverlap.AttachArrows(0, 0, 0, 100, 0.1);
    // The order of the entries matters: the list position is used directly as the layout's mode,
    // both by SetCurSel in UpdateModeControls and by GetCurSel in OnCommand. A new entry in
    // between would shift the modes.
    m_comboColumns.ResetContent();
    for (unsigned long id : {kTilingTextEven, kTilingTextFixedWidth, kTilingTextCustom})
        m_comboColumns.AddStringId(id);
    m_comboRows.ResetContent();
    for (unsigned long id : {kTilingTextEven, kTilingTextFixedHeight, kTilingTextCustom})
        m_comboRows.AddStringId(id);
    return true;
}

// The factor is display units per inch: a 2 inch overlap shows as 50.8 in millimetres and 5.08 in
// centimetres. Only the overlap boxes are set up here, as they always hold lengths; the value
// boxes can hold counts and are left to SetUpValueBox, which reads m_Unit and so must run later.
void CQV_MivoTilingDialog::SetUnits(int32_t units)
{
    double lo = 0, hi = 100, step = 0.1;
    if (units == 1) {
        m_dUnitFactor = 25.4, m_Unit = QV_MeasureUnit::Mm, hi = 5000, step = 1;
    } else if (units == 2) {
        m_dUnitFactor = 2.54, m_Unit = QV_MeasureUnit::Cm, hi = 500, step = 0.5;
    } else {
        if (units == 0)
            m_dUnitFactor = 1.0;
        m_Unit = QV_MeasureUnit::Inch;
    }
    for (CQV_ControlEditBoxMeasure* box : {&m_editColumnsOverlap, &m_editRowsOverlap}) {
        box->SetUnits(m_Unit, false);
        box->AttachArrows(0, 0, lo, hi, step);
    }
}

// Checks one button and unchecks the other four, so the buttons act as a group. The array order
// defines the tool numbers and must agree with kTools in OnCommand and with the tables at the top.
void CQV_MivoTilingDialog::SetTool(int tool)
{
    m_nTool = std::clamp(tool, 0, 4);
    CQV_ControlButtonSticky* buttons[] = {&m_buttonTileNormalH, &m_buttonTileShortH, &m_buttonTileNormalV,
                                          &m_buttonTileShortV, &m_buttonTileToggle};
    for (int i = 0; i < 5; ++i)
        buttons[i]->SetCheck(i == m_nTool);
}

// One box serves two meanings: a whole count from 1 to kMaxCount without a unit when tiles are
// even, or a length in the current unit when the size is fixed. Custom tiles have no single value,
// so the box is hidden.
void CQV_MivoTilingDialog::SetUpValueBox(CQV_ControlEditBoxMeasure& box, int32_t mode)
{
    box.Show(mode != CQV_MivoTilingData::kModeCustom);
    if (mode == CQV_MivoTilingData::kModeEven) {
        box.SetCharFilter(kTilingFilterDigits);
        box.SetUnits(QV_MeasureUnit::None, false);
        box.AttachArrows(0, 0, 1, double(CQV_MivoTilingData::kMaxCount), 1);
    } else if (mode == CQV_MivoTilingData::kModeFixed) {
        box.SetCharFilter(kTilingFilterDecimal);
        box.SetUnits(m_Unit, false);
        const double hi = m_Unit == QV_MeasureUnit::Inch ? 500 : 5000;
        const double step = m_Unit == QV_MeasureUnit::Mm ? 1 : m_Unit == QV_MeasureUnit::Cm ? 0.5 : 0.1;
        box.AttachArrows(0, 0, 0.1, hi, step);
    }
}

// Expects SetUpValueBox to have prepared the box for the same mode. A fixed size of 8 inches
// appears as 203.2 when the unit is millimetres.
void CQV_MivoTilingDialog::ShowValue(CQV_ControlEditBoxMeasure& box, int32_t mode, int64_t count, double size)
{
    box.Show(mode != CQV_MivoTilingData::kModeCustom);
    if (mode == CQV_MivoTilingData::kModeEven)
        box.SetInt(count, false);
    else if (mode == CQV_MivoTilingData::kModeFixed)
        box.SetDouble(0, 3, false, size * m_dUnitFactor);
}

void CQV_MivoTilingDialog::ShowColumnValue()
{
    ShowValue(m_editColumns, m_Working.m_nWidthMode, m_Working.m_nColumns, m_Working.m_fTileWidth);
}

void CQV_MivoTilingDialog::ShowRowValue()
{
    ShowValue(m_editRows, m_Working.m_nHeightMode, m_Working.m_nRows, m_Working.m_fTileHeight);
}

// Call after a mode changes. Filter, unit and range are set before the values are shown, so a
// value meets a box already prepared for its kind.
void CQV_MivoTilingDialog::UpdateModeControls()
{
    m_comboColumns.SetCurSel(m_Working.m_nWidthMode);
    m_comboRows.SetCurSel(m_Working.m_nHeightMode);
    SetUpValueBox(m_editColumns, m_Working.m_nWidthMode);
    SetUpValueBox(m_editRows, m_Working.m_nHeightMode);
    ShowColumnValue();
    ShowRowValue();
}

void CQV_MivoTilingDialog::ShowOverlaps()
{
    m_checkOverlapColumns.SetCheck(m_Working.m_bOverlapX);
    m_editColumnsOverlap.SetDouble(0, 3, false, m_Working.m_fOverlapX * m_dUnitFactor);
    m_editColumnsOverlap.Show(m_Working.m_bOverlapX);
    m_checkOverlapRows.SetCheck(m_Working.m_bOverlapY);
    m_editRowsOverlap.SetDouble(0, 3, false, m_Working.m_fOverlapY * m_dUnitFactor);
    m_editRowsOverlap.Show(m_Working.m_bOverlapY);
}

// Copies the pointers of the page root's children; the objects still belong to the page, which is
// why ClearPreviewObjects empties the list without deleting anything. No page or no root gives an
// empty preview.
void CQV_MivoTilingDialog::PreviewObjects()
{
    CQV_MivoPage* page = m_pWorkspace ? m_pWorkspace->GetCurrentPage() : nullptr;
    m_Objects = page && page->m_pRoot ? page->m_pRoot->m_Children : std::vector<CQV_MivoObject*>{};
    m_controlPreview.Draw(nullptr, 0);
    m_controlPreview.Draw(&m_Objects, 0);
}

void CQV_MivoTilingDialog::ClearPreviewObjects()
{
    m_controlPreview.Draw(nullptr, 0);
    m_Objects.clear();
}

void CQV_MivoTilingDialog::RedrawPreview()
{
    m_controlPreview.RedrawTiles();
}

// Also used by Reset. Units come first because the boxes filled further down depend on the factor
// and the unit, and the tiles are drawn last, over the design that PreviewObjects has just put in
// place.
void CQV_MivoTilingDialog::LoadFromSettings()
{
    const CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    SetUnits(document ? document->m_Units : 0);
    m_Working.m_pHotTile = nullptr;
    m_Working.FitToPage(m_pWorkspace ? m_pWorkspace->GetCurrentPage() : nullptr);
    SetTool(kToolLine);
    PreviewObjects();
    UpdateModeControls();
    ShowOverlaps();
    RedrawPreview();
}

void CQV_MivoTilingDialog::ShowHint()
{
    CQV_Path resources;
    if (QV_GetBundleResourcePath(&resources))
        m_controlHtmlHelp.NavigateFile(CQV_Path(resources.GetPathString() + "/Hints/Tiles/tiles.html"));
}

bool CQV_MivoTilingDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    LoadFromSettings();
    ShowHint();
    return true;
}

// Returns 1 for a command handled here and 0 for others. Tool buttons return early, since picking
// a tool changes neither the layout nor the preview.
int CQV_MivoTilingDialog::OnCommand(uint64_t command, int64_t*)
{
    static const uint64_t kTools[] = {QV_FourCC("bWnh"), QV_FourCC("bWsh"), QV_FourCC("bWnv"), QV_FourCC("bWsv"),
                                      QV_FourCC("bWrm")};
    for (int i = 0; i < 5; ++i)
        if (command == kTools[i]) {
            SetTool(i);
            return 1;
        }
    if (command == QV_FourCC("mCol") || command == QV_FourCC("mRow")) {
        const bool columns = command == QV_FourCC("mCol");
        const int64_t mode = (columns ? m_comboColumns : m_comboRows).GetCurSel();
        if (columns)
            m_Working.SetWidthMode(int32_t(mode));
        else
            m_Working.SetHeightMode(int32_t(mode));
        UpdateModeControls();
        RedrawPreview();
    } else if (command == QV_FourCC("cCov")) {
        m_Working.SetOverlapXOn(m_checkOverlapColumns.GetCheck());
        // Visibility follows the flag in the layout and not the checkbox, so the box agrees with
        // what the layout holds after the call.
        m_editColumnsOverlap.Show(m_Working.m_bOverlapX);
        RedrawPreview();
    } else if (command == QV_FourCC("cRov")) {
        m_Working.SetOverlapYOn(m_checkOverlapRows.GetCheck());
        m_editRowsOverlap.Show(m_Working.m_bOverlapY);
        RedrawPreview();
    } else if (command == QV_FourCC("bRst")) {
        Reset();
    } else if (command == QV_FourCC("bExp")) {
        Export();
    } else if (command == QV_FourCC("bPag")) {
        // The dialog closes with the OK code even if CreatePages made no page.
        CreatePages();
        ClearPreviewObjects();
        EndDialog(int64_t(QV_FourCC("ok  ")));
    } else if (command == QV_FourCC("ok  ")) {
        SaveToSettings();
        if (m_pLayout)
            m_pLayout->Assign(m_Working);
        ClearPreviewObjects();
        EndDialog(int64_t(QV_FourCC("ok  ")));
    } else if (command == QV_FourCC("not!")) {
        ClearPreviewObjects();
        EndDialog(int64_t(QV_FourCC("not!")));
    } else {
        return 0;
    }
    return 1;
}

// The base handles the window first; the preview then rebuilds its picture at its new size and is
// repainted.
int CQV_MivoTilingDialog::OnSize(int64_t width, int64_t height)
{
    CQV_Dialog::OnSize(width, height);
    m_controlPreview.OnResize();
    m_controlPreview.Refresh();
    return 1;
}

// Applies a typed count or size and writes the layout's value back into the box. Custom mode and
// empty text return early with nothing changed. Text that does not parse gives no message; the box
// just goes back to the value kept.
void CQV_MivoTilingDialog::ReadValueBox(CQV_ControlEditBoxMeasure& box, bool columns)
{
    const int32_t mode = columns ? m_Working.m_nWidthMode : m_Working.m_nHeightMode;
    if (mode == CQV_MivoTilingData::kModeCustom || box.GetTextStdString().empty())
        return;
    // A refused value is said in words; the box then shows the value kept.
    unsigned long refusal = 0;
    if (mode == CQV_MivoTilingData::kModeFixed) {
        double v = 0;
        if (box.GetDoubleChecked(&v) && m_dUnitFactor > 0) {
            // The layout wants inches, so 50.8 typed in millimetres is passed as 2. A false result
            // means the layout refused the size, and the message is chosen from that.
            const bool taken =
                columns ? m_Working.SetTileWidth(v / m_dUnitFactor) : m_Working.SetTileHeight(v / m_dUnitFactor);
            refusal = taken ? 0 : kTilingTextSizeTooSmall;
        }
    } else {
        int64_t n = 0;
        if (box.GetIntChecked(&n)) {
            const bool taken = columns ? m_Working.SetColumns(n) : m_Working.SetRows(n);
            refusal = taken ? 0 : kTilingTextTooManyParts;
        }
    }
    RedrawPreview();
    if (columns)
        ShowColumnValue();
    else
        ShowRowValue();
    // Comes last, so the box and preview already show the kept value while the message is open.
    if (refusal)
        Mivo_MessageBoxId(this, kTilingTextOutOfRangeTitle, refusal);
}

// Unlike ReadValueBox this gives no message. The box is rewritten from the layout in either case,
// so bad text is replaced by the overlap in force.
void CQV_MivoTilingDialog::ReadOverlapBox(CQV_ControlEditBoxMeasure& box, bool columns)
{
    double v = 0;
    if (box.GetDoubleChecked(&v) && m_dUnitFactor > 0) {
        if (columns)
            m_Working.SetOverlapX(v / m_dUnitFactor);
        else
            m_Working.SetOverlapY(v / m_dUnitFactor);
    }
    box.SetDouble(0, 3, false, (columns ? m_Working.m_fOverlapX : m_Working.m_fOverlapY) * m_dUnitFactor);
    RedrawPreview();
}

int CQV_MivoTilingDialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    if (pControl == &m_editColumns)
        ReadValueBox(m_editColumns, true);
    else if (pControl == &m_editRows)
        ReadValueBox(m_editRows, false);
    else if (pControl == &m_editColumnsOverlap)
        ReadOverlapBox(m_editColumnsOverlap, true);
    else if (pControl == &m_editRowsOverlap)
        ReadOverlapBox(m_editRowsOverlap, false);
    else
        return 0;
    return 1;
}

// Goes back to a single tile, one column by one row, fitted to the current page. LoadFromSettings
// then refreshes the controls and also selects the line tool again.
void CQV_MivoTilingDialog::Reset()
{
    m_Working.SetWidthMode(CQV_MivoTilingData::kModeEven);
    m_Working.SetColumns(1);
    m_Working.SetHeightMode(CQV_MivoTilingData::kModeEven);
    m_Working.SetRows(1);
    m_Working.FitToPage(m_pWorkspace ? m_pWorkspace->GetCurrentPage() : nullptr);
    RedrawPreview();
    LoadFromSettings();
}

// The layout is copied back before the menu command is sent, so an export that reads the caller's
// layout finds the edited tiles.
void CQV_MivoTilingDialog::Export()
{
    SaveToSettings();
    if (m_pLayout)
        m_pLayout->Assign(m_Working);
    ClearPreviewObjects();
    EndDialog(int64_t(QV_FourCC("ok  ")));
    // File > Export of the page: the exporters write one file per tile.
    QV_SendMainMenuCommand(QV_FourCC("mExp"));
}

// Makes one page per tile, each a copy of the current page's layers chopped to the tile's
// rectangle with overlap. Returns the number of pages added, 0 when there is no document or page.
// The settings are saved before that check, so they are kept in either case.
int64_t CQV_MivoTilingDialog::CreatePages()
{
    SaveToSettings();
    CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    CQV_MivoPage* page = m_pWorkspace ? m_pWorkspace->GetCurrentPage() : nullptr;
    if (!document || !page)
        return 0;
    if (CQV_MivoControlMatUI* mat = m_pWorkspace->GetMatControl())
        mat->ResetTools();
    // A null action is tolerated throughout: the pages are still made, just without an undo step.
    CQV_UndoAction_Mivo* action = m_pWorkspace->NewUndoAction(kTilingTextNewPages, 1);
    if (action)
        action->Begin(CQV_UndoAction_Mivo::kModeItems);
    // The number for the next page, raised only when a page is kept, so names have no gaps. If the
    // second of four tiles is empty, the pages are Tile 1 to Tile 3, n ends at 4 and 3 is
    // returned.
    int64_t n = 1;
    for (const auto& tile : m_Working.m_Tiles) {
        CQV_Rect<int64_t> r;
        tile->GetRectWithOverlap(r);
        auto* tilePage = new CQV_MivoPage(document);
        char name[32];
        std::snprintf(name, sizeof name, "Tile %lld", (long long)n);
        tilePage->SetName(CQV_String(name));
        tilePage->CopyLayersFrom(page);
        CQV_MivoObjectUtilsChop chop;
        chop.AddObjects(tilePage->m_pRoot->m_Children, 0);
        const int64_t reached = chop.ChopWithRect(double(r.left) / kTilingUnitsPerInch, double(r.top) / kTilingUnitsPerInch,
                                                  double(r.right) / kTilingUnitsPerInch,
                                                  double(r.bottom) / kTilingUnitsPerInch);
        // The chop reached no object in this tile. The page has not been added to the document
        // yet, so it is still owned here and has to be deleted.
        if (reached <= 0) {
            delete tilePage;
            continue;
        }
        // From here the document has the page, and the loop must not delete it. The undo item is
        // created only for pages really added.
        document->AddPage(tilePage);
        if (action)
            action->AddItem(new CQV_UndoActionItem_Mivo_AddPage(tilePage));
        ++n;
    }
    // The page worked on stays the current one.
    document->SetCurrentPageObject(page);
    m_pWorkspace->UpdateMatView(0);
    m_pWorkspace->UpdatePropertiesPanel();
    m_pWorkspace->RefreshLayersPanel(false);
    const int64_t made = n - 1;
    // With at least one page the action is ended and handed to the workspace, so it must not be
    // deleted here. With none it is deleted, which avoids an undo step that does nothing.
    if (action) {
        action->Commit();
        if (made > 0) {
            action->End(CQV_UndoAction_Mivo::kModeItems);
            m_pWorkspace->AddUndoAction(action, 0);
        } else {
            delete action;
        }
    }
    return made;
}

/*
 * Shows the order in which a job's paths are cut, lets the sort options be changed and plays the
 * order back in a preview. PrepareJob makes a filtered copy of a job, ShowJob hands its objects to
 * m_PathList for sorting, and FillPathList flattens the result into m_PlayedEntries. List rows,
 * slider and playback all index that table: a slider position divided by StepsPerEntry gives the
 * entry, so the table and the slider range have to change together. The preview keeps the plain
 * picture in m_Base and strokes paths over it in m_Display. Option changes stay in m_Options and
 * reach the document only on 'ok  '.
 */
#include "app/ui/cut/CQV_MivoCutPathSorterDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/drivers/CUT_JOB.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoDocUnit.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/bridges/CQV_MivoCutOrderWindow.h"

namespace {

constexpr uint32_t kSorterGrey = 0x00969696;        // RGB(150,150,150)
constexpr uint32_t kSorterGreyPlaying = 0x00808080;  // mid grey while playing
constexpr uint32_t kSorterLightGreen = 0x0088FF88;   // RGB(136,255,136)
constexpr uint32_t kSorterGreen = 0x0000FF00;
constexpr uint32_t kSorterRed = 0x000000FF;          // colours are 0x00BBGGRR
constexpr uint32_t kSorterBlack = 0x00000000;
constexpr uint64_t kSorterObjectDrawFlags = 0x20214;

// The row of an item is used directly as m_Options.nKind and is stored in the document, so
// reordering the items would change what stored settings mean.
const char* const kSortItems[] = {"Start closest to origin", "Start farthest from origin",
                                  "Layer order (Back to Front)", "Layer order (Front to Back)"};
// The row of an item is the speed value given to the play timer.
const char* const kSpeedItems[] = {"Slow", "Normal", "Fast"};

// The first anchor of an entry, or of its first child that has one.
bool SorterEntryFirstPoint(const CQV_MivoCutObjectSorterEntry* entry, double* x, double* y)
{
    if (!entry)
        return false;
    if (entry->m_pSubPath) {
        if (const CQV_MivoPoint* p = entry->m_pSubPath->GetFirstPoint()) {
            *x = p->x;
            *y = p->y;
            return true;
        }
    }
    for (const CQV_MivoCutObjectSorterEntry* child : entry->m_Children.m_Entries)
        if (SorterEntryFirstPoint(child, x, y))
            return true;
    // x and y are left untouched here, so a caller that ignores the result has to preset them, as
    // StrokeEntry does with 0.
    return false;
}

// Output types a pen leaves alone: everything but draw (1) and print (4).
bool SorterPenDrops(int32_t outputType)
{
    return outputType == 0 || outputType == 2 || outputType == 3 || outputType == 5 || outputType == 6;
}

// The typed distance when the whole text is a number.
bool SorterParseDistance(CQV_ControlEditBox& box, double* value)
{
    const std::string text = box.GetTextStdString();
    const char* begin = text.c_str();
    char* end = nullptr;
    const double parsed = std::strtod(begin, &end);
    // strtod leaves end at the start when it finds no number, as with an empty box.
    if (end == begin)
        return false;
    while (*end == ' ')
        ++end;
    // Trailing spaces are accepted but other text is not: "1.5 " passes, "1.5 in" fails. strtod
    // also reads "inf" and "nan", hence the test for a finite value.
    if (*end != '\0' || !std::isfinite(parsed))
        return false;
    *value = parsed;
    return true;
}

} // namespace

// ---- preview ----

bool CQV_MivoControlCutPathSorterPreview::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachCutOrderPreviewView(this, view);
}

bool CQV_MivoControlCutPathSorterPreview::OnCreate(uint64_t, int64_t, int64_t)
{
    // Has to run first, because it creates the image that is cleared next.
    SizeImages();
    m_Display.Clear(0x00FFFFFF);
    return true;
}

// Returns true only when the images were created anew, which tells Draw that their content is
// gone. A view without area still gets images of one pixel.
bool CQV_MivoControlCutPathSorterPreview::SizeImages()
{
    int64_t width = 0, height = 0;
    GetSize(&width, &height);
    if (width < 1)
        width = 1;
    if (height < 1)
        height = 1;
    if (width == m_nWidth && height == m_nHeight && m_Display.IsValid())
        return false;
    m_nWidth = long(width);
    m_nHeight = long(height);
    m_Display.Create(m_nWidth, m_nHeight, QV_GFX_KIND_VIEW_RGB);
    m_Base.Create(m_nWidth, m_nHeight, QV_GFX_KIND_VIEW_RGB);
    return true;
}

CQV_Rect<long> CQV_MivoControlCutPathSorterPreview::InsetRect() const
{
    // The margin is 5 percent of the width on all four sides: a width of 400 gives 20, so the
    // picture runs from 20 to 380 across.
    const long inset = long(m_nWidth * 0.05);
    return CQV_Rect<long>(inset, inset, m_nWidth - inset, m_nHeight - inset);
}

void CQV_MivoControlCutPathSorterPreview::SetPaths(CUT_PATH_LIST* pList, uint64_t flags)
{
    SizeImages();
    // Only the pointer is kept, so the list has to outlive its use here. The dialog passes its own
    // m_PathList.
    m_pList = pList;
    m_ObjectPreview.Clear();
    if (pList)
        Mivo_CollectPreviewObjectList(m_ObjectPreview, pList->m_Objects, false);
    // A tile job is shown through its tile, as it will be cut.
    const CUT_JOB* job = m_pDialog ? m_pDialog->GetShownJobCopy() : nullptr;
    m_ObjectPreview.SetTileRect(job && job->m_bTileJob ? job->m_TileRect : nullptr);
    m_Display.Clear(0x00FFFFFF);
    m_Display.SetLineWidth(1.0);
    DrawAll(flags);
}

void CQV_MivoControlCutPathSorterPreview::DrawAll(uint64_t)
{
    BeforeDraw();
    m_Display.Clear(0x00FFFFFF);
    // A preview without a dialog is drawn as if playback were stopped.
    const bool stopped = !m_pDialog || m_pDialog->m_nPlayState == CQV_MivoCutPathSorterDialog::kStopped;
    m_Display.SetColor(stopped ? kSorterGrey : kSorterGreyPlaying);
    m_ObjectPreview.Draw(m_Display, InsetRect(), kSorterObjectDrawFlags);
    // The object the call is made on is the source: this copies the finished picture into m_Base.
    // ShowBase and Highlight copy it back to remove strokes without drawing all objects again.
    m_Display.DrawContext(m_Base, 0, 0);
    Redraw();
}

void CQV_MivoControlCutPathSorterPreview::ShowBase()
{
    m_Base.DrawContext(m_Display, 0, 0);
    Redraw();
}

// Draws one step of an entry over the picture. Kind 1 draws the first half of the move to the path
// and kind 2 the whole move, each with the path in the same colour; kind 3 draws the path green
// and kind 4 red. Kind 0, used for a selected row, draws it black.
void CQV_MivoControlCutPathSorterPreview::StrokeEntry(const CUT_ORDER_PLAYED_ENTRY& played,
                                                      CQV_MivoCutObjectSorterEntry* pEntry, int stepKind)
{
    if (!pEntry)
        return;
    // The fallback to 1 also keeps the line width below from dividing by zero.
    const double scale = m_ObjectPreview.m_Scale > 0 ? m_ObjectPreview.m_Scale : 1.0;
    m_Display.SaveState();
    // Played paths are drawn over each other in new colours (green, then red); with
    // smoothed edges the half-covered pixels mixed them to brown.
    if (cairo_t* cr = m_Display.GetCairo())
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    m_Display.Scale(scale, scale);
    // Applied after the scale, so the offsets are in object units, not pixels.
    m_Display.Translate(m_ObjectPreview.m_OffsetX, m_ObjectPreview.m_OffsetY);
    // The width is scaled as well, so it is divided first: at scale 0.5 it is set to 3 and appears
    // as 1.5 pixels.
    m_Display.SetLineWidth(1.5 / scale);
    uint32_t colour = kSorterBlack;
    if (stepKind == 1 || stepKind == 2) {
        colour = stepKind == 1 ? kSorterLightGreen : kSorterGreen;
        double fromX = 0, fromY = 0, toX = 0, toY = 0;
        // The move starts at the first anchor of the entry played before, or at the cutter origin
        // for the first entry.
        if (played.pPrevious) {
            SorterEntryFirstPoint(played.pPrevious, &fromX, &fromY);
        } else if (m_pDialog && m_pDialog->m_pData) {
            m_pDialog->m_pData->GetCutterOrigin(&fromX, &fromY);
            // Brings the origin to the scale of the path points: 2 becomes 192.
            fromX *= 96.0;
            fromY *= 96.0;
        }
        // An entry without any anchor has no target, so no move is drawn for it.
        if (SorterEntryFirstPoint(pEntry, &toX, &toY)) {
            if (stepKind == 1) {
                // A move from 100 to 300 ends at 200 in this step; the next step draws it in full.
                toX = fromX + (toX - fromX) * 0.5;
                toY = fromY + (toY - fromY) * 0.5;
            }
            m_Display.SetColor(colour);
            m_Display.MoveTo(fromX, fromY);
            m_Display.LineTo(toX, toY);
            m_Display.Stroke();
        }
    } else if (stepKind == 3) {
        colour = kSorterGreen;
    } else if (stepKind == 4) {
        colour = kSorterRed;
    }
    if (pEntry->m_pSubPath) {
        m_Display.SetColor(colour);
        pEntry->m_pSubPath->Stroke(m_Display);
        m_Display.Stroke();
    }
    m_Display.RestoreState();
    if (pEntry->GetKind() == 1)
        for (CQV_MivoCutObjectSorterEntry* child : pEntry->m_Children.m_Entries)
            StrokeEntry(played, child, stepKind);
}

// With restore the picture is wiped first, so only this entry is marked, as scrubbing and row
// selection need. Without it strokes pile up, so that playback leaves the paths already played
// visible. A null entry draws nothing new.
void CQV_MivoControlCutPathSorterPreview::Highlight(const CUT_ORDER_PLAYED_ENTRY* pEntry, int stepKind, bool restore)
{
    if (restore)
        m_Base.DrawContext(m_Display, 0, 0);
    if (pEntry)
        StrokeEntry(*pEntry, pEntry->pEntry, stepKind);
    Redraw();
}

void CQV_MivoControlCutPathSorterPreview::Paint(cairo_t* pContext)
{
    if (pContext && m_Display.IsValid())
        m_Display.DrawToCGContextAt(pContext, 0, 0);
}

void CQV_MivoControlCutPathSorterPreview::Draw(cairo_t* pContext)
{
    // A change of size is noticed here, at paint time. The new images are empty, so the plain
    // picture is drawn again at the new scale before it is copied to the view.
    if (SizeImages())
        DrawAll(0);
    Paint(pContext);
}

// ---- dialog ----

CQV_MivoCutPathSorterDialog::CQV_MivoCutPathSorterDialog(CQV_MivoData* pData, CUT_JOB_LIST* pJobs)
    : m_controlPreview(this), m_pData(pData), m_pJobList(pJobs)
{
    m_PathList.Init(pData, Mivo_GetActiveCutter());
    QV_InstallCutOrderWindow(this);
}

CQV_MivoCutPathSorterDialog::~CQV_MivoCutPathSorterDialog()
{
    // The timer was started with this object, so it has to stop before the object is gone.
    QV_StopCutOrderPlayTimer(this);
}

bool CQV_MivoCutPathSorterDialog::OnInitDialog()
{
    // The order matters: controls are bound, then the drop lists get their items, and only then
    // can LoadFromSettings select rows in them.
    AttachControls();
    InitControls();
    GetWindowRect(&m_rectOriginal);
    // The window's layout moves and sizes the controls; no anchors are needed.
    LoadFromSettings();
    return true;
}

bool CQV_MivoCutPathSorterDialog::AttachControls()
{
    AttachControl(QV_FourCC("mJob"), &m_comboJobs);
    AttachControl(QV_FourCC("mSrt"), &m_comboSort);
    AttachControl(QV_FourCC("cCmp"), &m_checkKeepCompoundPaths);
    AttachControl(QV_FourCC("cInp"), &m_checkInnerPathsFirst);
    AttachControl(QV_FourCC("cRmv"), &m_checkMinimizeRoller);
    AttachControl(QV_FourCC("eRmv"), &m_editMinimizeRoller);
    AttachControl(QV_FourCC("bPly"), &m_buttonPlay);
    AttachControl(QV_FourCC("bStp"), &m_buttonStop);
    AttachControl(QV_FourCC("mSpd"), &m_comboSpeed);
    AttachControl(QV_FourCC("slPl"), &m_sliderScrub);
    AttachControl(QV_FourCC("cShm"), &m_checkShowMoves);
    AttachControl(QV_FourCC("uPrv"), &m_controlPreview);
    AttachControl(QV_FourCC("ok  "), &m_buttonOk);
    AttachControl(QV_FourCC("lvFl"), &m_lvPaths);
    return true;
}

bool CQV_MivoCutPathSorterDialog::InitControls()
{
    m_editMinimizeRoller.SetCharFilter(QV_EDIT_FILTER_DECIMAL);
    m_editMinimizeRoller.SetNotifyDialog(this, 0xffff);
    m_editMinimizeRoller.AttachArrows(0, 0, 0.001, 10, 1);
    for (const char* item : kSortItems)
        m_comboSort.AddString(item);
    for (const char* item : kSpeedItems)
        m_comboSpeed.AddString(item);
    QV_LVCOLUMN column;
    column.width = 600;
    m_lvPaths.AddColumn(column, true);
    // The 'lvFl' command leads to the same handler. Running it twice for one selection gives the
    // same result.
    m_lvPaths.m_OnListEvent.AddHandler(QV_NewDelegate(this, &CQV_MivoCutPathSorterDialog::OnRowSelected));
    m_controlPreview.OnCreate(QV_FourCC("uPrv"), 0, 0);
    return true;
}

void CQV_MivoCutPathSorterDialog::LoadFromSettings()
{
    // Works on a copy, so cancelling leaves the document's settings as they were.
    m_Options = Mivo_GetCutOrderOptions(m_pData);
    const int64_t jobs = m_pJobList ? m_pJobList->GetCount() : 0;
    // Clearing before resizing drops copies of an earlier load. It leaves one empty slot for each
    // job, which PrepareJob fills when the job is first shown.
    m_PreparedJobs.clear();
    m_PreparedJobs.resize(size_t(jobs));
    m_comboJobs.ResetContent();
    for (int64_t i = 0; i < jobs; ++i) {
        const CUT_JOB* job = m_pJobList->GetAt(i);
        char text[512];
        // Rows are numbered from 1, and a null job still gets a row, so that a row number stays
        // equal to the job index.
        std::snprintf(text, sizeof text, "%i.%s", int(i + 1), job ? job->m_Name.GetString() : "");
        m_comboJobs.AddString(text);
    }
    if (jobs > 0) {
        // The options are already loaded, so the first sort uses the stored values although the
        // controls do not show them yet.
        ShowJob(0);
        m_comboJobs.SetCurSel(0);
    }
    // Sets the unit factor that ShowRollerDistance needs further down.
    SetUnits(m_pData ? m_pData->m_Units : 0);
    m_comboSort.SetCurSel(m_Options.nKind);
    m_checkKeepCompoundPaths.SetCheck(m_Options.bGroupSubPaths);
    m_checkInnerPathsFirst.SetCheck(m_Options.bSwitch1);
    m_checkMinimizeRoller.SetCheck(m_Options.bSwitch2);
    ShowRollerDistance();
    m_editMinimizeRoller.Enable(m_checkMinimizeRoller.GetCheck());
    m_comboSpeed.SetCurSel(m_nSpeed);
    // Also covers a list without jobs, where ShowJob did not run: the path list is emptied and the
    // slider range becomes 0.
    FillPathList();
}

void CQV_MivoCutPathSorterDialog::SetUnits(int32_t units)
{
    // An unknown code is taken for inches.
    const CQV_MivoDocUnit unit = mivo_doc_unit::IsUnit(units) ? CQV_MivoDocUnit(units) : CQV_MivoDocUnit::Inch;
    // The options hold the distance in inches; this factor is applied for display and divided out
    // again on reading.
    m_fUnitFactor = mivo_doc_unit::PerInch(unit);
    m_editMinimizeRoller.SetUnits(int64_t(mivo_doc_unit::BoxUnit(unit)), false);
}

void CQV_MivoCutPathSorterDialog::ShowRollerDistance()
{
    char text[64];
    // With a factor of 25.4 a distance of 0.5 inch is shown as 12.700.
    std::snprintf(text, sizeof text, "%.3f", m_Options.fDistance * m_fUnitFactor);
    m_editMinimizeRoller.SetText(text, false);
}

int CQV_MivoCutPathSorterDialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    if (pControl != &m_editMinimizeRoller)
        return 0;
    double value = 0;
    // Text that is not a number changes nothing; the last valid distance stays in force.
    if (!SorterParseDistance(m_editMinimizeRoller, &value))
        return 1;
    // The minimum is 0.01 inch whatever the unit. With a factor of 25.4, typing 0.1 gives about
    // 0.004 inch, which is raised to 0.01 and shown as 0.254.
    double distance = value / m_fUnitFactor;
    if (distance < 0.01)
        distance = 0.01;
    // Compared before the option is overwritten, so leaving the box without a change does not sort
    // again.
    const bool changed = distance != m_Options.fDistance;
    m_Options.fDistance = distance;
    // Comes before Resort, which reads the distance back from the box. The sort thus uses the
    // value shown, rounded to three decimals.
    ShowRollerDistance();
    if (changed)
        Resort();
    return 1;
}

int CQV_MivoCutPathSorterDialog::OnSize(int64_t, int64_t)
{
    m_controlPreview.Redraw();
    return 0;
}

// Returns the copy of a job that the window works on, making it on first use and keeping it in
// m_PreparedJobs, which owns it. An index out of range or a null job gives null.
CUT_JOB* CQV_MivoCutPathSorterDialog::PrepareJob(int64_t index)
{
    if (index < 0 || index >= int64_t(m_PreparedJobs.size()) || !m_pJobList)
        return nullptr;
    if (m_PreparedJobs[size_t(index)])
        return m_PreparedJobs[size_t(index)].get();
    const CUT_JOB* source = m_pJobList->GetAt(index);
    if (!source)
        return nullptr;
    // Objects are removed below, so this has to be a copy; the job in the list keeps its own.
    CUT_JOB* job = source->Clone();
    // The copy shows the objects the job itself would send.
    if (!job->pReferredJob)
        job->pReferredJob = const_cast<CUT_JOB*>(source);
    if (m_pJobList->m_bCutSelectedOnly)
        job->RemoveUnselected(nullptr);
    // Without active cutter settings no object is left out because of its tool.
    if (CQV_MivoCutterSettings* settings = Mivo_GetActiveCutterSettings()) {
        for (int64_t tool = 0; tool < settings->m_nToolCount; ++tool) {
            const CQV_MivoCutterSettingsToolData* data = settings->GetToolData(tool);
            if (!data)
                continue;
            std::vector<CQV_MivoObject*> kept;
            for (CQV_MivoObject* object : job->m_Objects) {
                int64_t objectTool = 0;
                int32_t type = 0;
                object->GetTool(&objectTool);
                object->GetCutDrawType(type);
                // An object is judged only by the holder of its own tool. A pen keeps types 1 and
                // 4 and a blade drops type 1; with another kind of holder everything stays.
                const bool drop = objectTool == tool && ((data->m_nHolder == QV_HOLDER_PEN && SorterPenDrops(type)) ||
                                                         (data->m_nHolder == QV_HOLDER_BLADE && type == 1));
                if (!drop)
                    kept.push_back(object);
            }
            // Only the copy's list of pointers changes; the objects themselves are not deleted.
            job->m_Objects.swap(kept);
        }
    }
    m_PreparedJobs[size_t(index)].reset(job);
    return job;
}

void CQV_MivoCutPathSorterDialog::ShowJob(int64_t index)
{
    CUT_JOB* job = PrepareJob(index);
    // Choosing the job already shown does no work, which also keeps the playback position. A job
    // that cannot be prepared leaves the present one on show.
    if (!job || index == m_nShownJob)
        return;
    m_nShownJob = index;
    m_PathList.ClearObjects();
    std::vector<CQV_MivoObject*> objects;
    job->CollectObjects(objects, 0);
    m_PathList.SetObjects(objects, true);
    // Sorts by m_Options, not by the controls, so it also works while the window is still being
    // filled.
    m_PathList.BuildFromOptions(m_Options);
    FillPathList();
    m_controlPreview.SetPaths(&m_PathList, 0);
}

void CQV_MivoCutPathSorterDialog::ReadOptionsFromControls()
{
    const int64_t sort = m_comboSort.GetCurSel();
    // With no row selected the former sort kind stays, just as an unreadable distance below keeps
    // the former distance.
    if (sort >= 0)
        m_Options.nKind = int32_t(sort);
    m_Options.bGroupSubPaths = m_checkKeepCompoundPaths.GetCheck();
    m_Options.bSwitch1 = m_checkInnerPathsFirst.GetCheck();
    m_Options.bSwitch2 = m_checkMinimizeRoller.GetCheck();
    double value = 0;
    // Same minimum in inches as in OnEditEnd, because a sort can start before editing of the box
    // has ended.
    if (SorterParseDistance(m_editMinimizeRoller, &value))
        m_Options.fDistance = std::max(value / m_fUnitFactor, 0.01);
}

void CQV_MivoCutPathSorterDialog::Resort()
{
    ReadOptionsFromControls();
    m_PathList.Resort(m_Options);
    // m_PlayedEntries holds pointers into m_PathList in the former order, so it is refilled
    // straight after the sort and before the preview is drawn.
    FillPathList();
    m_controlPreview.SetPaths(&m_PathList, 0);
}

void CQV_MivoCutPathSorterDialog::AddPlayedEntry(CQV_MivoCutObjectSorterEntry* pEntry, int64_t* pNumber)
{
    if (!pEntry)
        return;
    // Children come before their parent. An entry with two children, reached at number 5, gives
    // them 5 and 6 and gets 7 itself.
    for (CQV_MivoCutObjectSorterEntry* child : pEntry->m_Children.m_Entries)
        AddPlayedEntry(child, pNumber);
    // An entry of kind 1 only holds others: its children have been added, but it gets no row and
    // no number of its own.
    if (pEntry->GetKind() == 1)
        return;
    CQV_String name;
    pEntry->GetObjectName(name);
    char text[600];
    const char* action = pEntry->m_nType == 2 ? " (score)" : pEntry->m_nType == 4 ? " (flexcut)" : "";
    std::snprintf(text, sizeof text, "%d %s%s", int(*pNumber), name.GetString() ? name.GetString() : "", action);
    QV_LVITEM item;
    item.mask = QV_LVIF_TEXT | QV_LVIF_PARAM;
    item.row = 1 << 30;
    item.column = 0;
    item.pText = text;
    item.data = uint64_t(reinterpret_cast<uintptr_t>(pEntry));
    // One row is inserted for each element added to m_PlayedEntries, because row numbers are used
    // as indexes into that table.
    m_lvPaths.InsertItem(item);
    CUT_ORDER_PLAYED_ENTRY played;
    played.pEntry = pEntry;
    // Taken before the new element is pushed, so back() is still the entry before. Null marks the
    // first entry, whose move starts at the cutter origin.
    played.pPrevious = m_PlayedEntries.empty() ? nullptr : m_PlayedEntries.back().pEntry;
    m_PlayedEntries.push_back(played);
    ++*pNumber;
}

void CQV_MivoCutPathSorterDialog::FillPathList()
{
    // Row changes can raise selection events; the flag makes OnRowSelected ignore them while the
    // table is only partly filled.
    m_bQuietList = true;
    m_lvPaths.DeleteAllItems();
    m_PlayedEntries.clear();
    // The numbering runs on through all lists instead of starting again in each.
    int64_t number = 1;
    for (CUT_SORTER_LIST* list : m_PathList.ListsInCutOrder())
        for (CQV_MivoCutObjectSorterEntry* entry : list->m_Entries)
            AddPlayedEntry(entry, &number);
    m_lvPaths.Reload();
    m_bQuietList = false;
    // StepKindAt goes by this flag, so it is refreshed together with the slider range.
    m_bShowMoves = m_checkShowMoves.GetCheck();
    // The right end lies one step beyond the last entry; OnScrub shows the plain picture there.
    m_sliderScrub.SetRange(0, long(StepsPerEntry() * int64_t(m_PlayedEntries.size())), false);
    SetSliderQuietly(0);
}

// Turns a slider position into a step kind for StrokeEntry. With moves shown, positions 0 to 3
// give 1, 2, 3, 4. Without them they give 3, 4, 3, 4, so two steps cover an entry: green, then
// red.
int CQV_MivoCutPathSorterDialog::StepKindAt(int64_t position) const
{
    int kind = int(position % 4) + 1;
    if (!m_bShowMoves) {
        if (kind == 1)
            kind = 3;
        else if (kind == 2)
            kind = 4;
    }
    return kind;
}

void CQV_MivoCutPathSorterDialog::SetSliderQuietly(int64_t position)
{
    // Moving the slider from code can send 'slPl'. The flag keeps OnCommand from taking that for a
    // scrub, which would pause playback.
    m_bQuietSlider = true;
    m_sliderScrub.SetPos(long(position), true);
    m_bQuietSlider = false;
}

void CQV_MivoCutPathSorterDialog::SelectRowQuietly(int64_t row)
{
    // Without the flag, a selection made by playback would reach OnRowSelected, which pauses and
    // moves the slider back to the entry's first step.
    m_bQuietList = true;
    if (row < 0)
        m_lvPaths.DeselectAll();
    else
        m_lvPaths.SelectRow(row, true);
    m_bQuietList = false;
}

void CQV_MivoCutPathSorterDialog::SetPlayImage(bool playing)
{
    m_buttonPlay.SetImage(playing ? "pause.icns" : "play.icns", 0);
    m_buttonPlay.SetText(playing ? "Pause" : "Play");
}

// One button serves for play and pause. From the stopped state playback begins at the left end
// with the speed set at that time.
void CQV_MivoCutPathSorterDialog::StartPlay()
{
    if (m_nPlayState == kPlaying) {
        Pause();
        return;
    }
    if (m_nPlayState == kStopped) {
        SetSliderQuietly(0);
        m_nPlayState = kPlaying;
        QV_StartCutOrderPlayTimer(this, m_nSpeed);
    } else {
        // Pausing does not stop the timer, so resuming needs only the state; starting the timer
        // belongs to the stopped case.
        m_nPlayState = kPlaying;
    }
    SetPlayImage(true);
}

void CQV_MivoCutPathSorterDialog::Pause()
{
    // Does nothing unless playing, so OnScrub and OnRowSelected can call it in any state.
    if (m_nPlayState != kPlaying)
        return;
    m_nPlayState = kPaused;
    SetPlayImage(false);
}

void CQV_MivoCutPathSorterDialog::StopPlay()
{
    QV_StopCutOrderPlayTimer(this);
    m_nPlayState = kStopped;
    SetPlayImage(false);
    SetSliderQuietly(0);
    SelectRowQuietly(-1);
    m_controlPreview.ShowBase();
}

void CQV_MivoCutPathSorterDialog::OnTimer(uint64_t timerId, void*)
{
    if (timerId == kQV_CutOrderPlayTimerId)
        OnPlayStep();
}

void CQV_MivoCutPathSorterDialog::OnPlayStep()
{
    // The timer goes on ticking during a pause; those ticks end here.
    if (m_nPlayState != kPlaying)
        return;
    // The slider is the only counter of playback. With four steps for each entry, position 9 is
    // entry 2, counted from 0, at step kind 2.
    const int64_t position = m_sliderScrub.GetPos() + 1;
    const int64_t steps = StepsPerEntry();
    const int64_t index = position / steps;
    // An empty table also ends playback here, at the first tick.
    if (index >= int64_t(m_PlayedEntries.size())) {
        // Past the last path: playback ends and the played picture stays.
        QV_StopCutOrderPlayTimer(this);
        m_nPlayState = kStopped;
        SetPlayImage(false);
        return;
    }
    SetSliderQuietly(position);
    SelectRowQuietly(index);
    // The strokes of earlier steps stay, so the played part of the order builds up.
    m_controlPreview.Highlight(&m_PlayedEntries[size_t(index)], StepKindAt(position), false);
}

void CQV_MivoCutPathSorterDialog::OnScrub()
{
    Pause();
    const int64_t position = m_sliderScrub.GetPos();
    const int64_t index = position / StepsPerEntry();
    // Reached at the right end of the slider, or with an empty table: there is no entry to mark,
    // so the plain picture is shown.
    if (index >= int64_t(m_PlayedEntries.size())) {
        m_controlPreview.ShowBase();
        return;
    }
    SelectRowQuietly(index);
    m_controlPreview.Highlight(&m_PlayedEntries[size_t(index)], StepKindAt(position), true);
}

void CQV_MivoCutPathSorterDialog::OnShowMoves()
{
    m_bShowMoves = m_checkShowMoves.GetCheck();
    // The number of steps has changed with the flag, so old positions no longer fit and the slider
    // goes back to 0.
    m_sliderScrub.SetRange(0, long(StepsPerEntry() * int64_t(m_PlayedEntries.size())), false);
    SetSliderQuietly(0);
    // Called directly, because SetSliderQuietly suppresses the command that would lead here.
    OnScrub();
}

void CQV_MivoCutPathSorterDialog::OnRowSelected(CQV_ControlListView*)
{
    if (m_bQuietList)
        return;
    const int64_t row = m_lvPaths.GetSelectedRow();
    if (row < 0 || row >= int64_t(m_PlayedEntries.size()))
        return;
    Pause();
    // Puts the slider on the first step of the chosen path, so that resumed playback goes on from
    // there.
    SetSliderQuietly(row * StepsPerEntry());
    m_controlPreview.Highlight(&m_PlayedEntries[size_t(row)], 0, true);
}

void CQV_MivoCutPathSorterDialog::EndWith(int64_t code)
{
    // The timer stops before the window ends, so no tick is handled for a window that is closing.
    QV_StopCutOrderPlayTimer(this);
    m_nPlayState = kStopped;
    EndDialog(code);
}

int CQV_MivoCutPathSorterDialog::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("bPly"):
        StartPlay();
        return 1;
    case QV_FourCC("bStp"):
        StopPlay();
        return 1;
    case QV_FourCC("slPl"):
        if (!m_bQuietSlider)
            OnScrub();
        return 1;
    case QV_FourCC("cShm"):
        OnShowMoves();
        return 1;
    case QV_FourCC("mSpd"): {
        const int64_t speed = m_comboSpeed.GetCurSel();
        // The timer receives the speed when it is started, so a new choice applies from the next
        // start out of the stopped state.
        if (speed >= 0)
            m_nSpeed = long(speed);
        return 1;
    }
    case QV_FourCC("lvFl"):
        OnRowSelected(&m_lvPaths);
        return 1;
    case QV_FourCC("mJob"):
        ShowJob(m_comboJobs.GetCurSel());
        return 1;
    case QV_FourCC("cRmv"):
        // The distance can be edited only while its option is checked.
        m_editMinimizeRoller.Enable(m_checkMinimizeRoller.GetCheck());
        Resort();
        return 1;
    case QV_FourCC("bRel"):
    case QV_FourCC("cCmp"):
    case QV_FourCC("cInp"):
    case QV_FourCC("mSrt"):
        Resort();
        return 1;
    case QV_FourCC("ok  "):
        if (m_pData) {
            CQV_MivoCutPathSorterSettings& stored = m_pData->m_CutOrderSettings;
            stored.m_Mode = m_Options.nKind;
            stored.m_Distance = m_Options.fDistance;
            // The stored switches are numbered one higher than the options: m_Switch1 holds
            // bGroupSubPaths, m_Switch2 holds bSwitch1 and m_Switch3 holds bSwitch2. Pairing them
            // by number would exchange the settings.
            stored.m_Switch1 = m_Options.bGroupSubPaths;
            stored.m_Switch2 = m_Options.bSwitch1;
            stored.m_Switch3 = m_Options.bSwitch2;
        }
        EndWith(QV_FourCC("ok  "));
        return 1;
    case QV_FourCC("not!"):
        EndWith(QV_FourCC("not!"));
        return 1;
    default:
        return 0;
    }
}

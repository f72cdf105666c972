/*
 * Mirrors the selected objects about a vertical or horizontal axis, on clones for the output
 * preview and on the page's own objects for OK. The input preview holds the axis in inches: the
 * edit boxes and a drag on the picture both set it, and Construct reads it back through
 * GetAxisLine. The undo action is begun in the constructor, given its page copy in Apply just
 * before the page changes, and settled in Close. One direction code, 0 to 3, serves the list, the
 * shade and the mirror.
 */
#include "app/ui/effects/CQV_MivoSymmetricalMirrorDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoDocUnit.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/operations/CQV_MivoObjectUtilsSymmetricalMirror.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/effects/Mivo_ObjectDialogUndo.h"
#include "toolkit/core/CQV_Color.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQVNS_MainThread.h"

namespace {

// Document units to the inch: the axis and the bounds are in inches, path coordinates in these
// units.
constexpr double kMirrorUnits = 96.0;
// PlaceShade also uses it as a plain factor of the objects' size.
constexpr double kMirrorReach = 10.0;  // inches past the objects
constexpr int kMirrorFilterDecimal = 6;
// The row is the direction code: 0 and 1 use the vertical axis, 2 and 3 the horizontal one.
const char* const kMirrorDirections[] = {"Left to Right", "Right to Left", "Top to Bottom", "Bottom to Top"};

// The caller owns the shape. It has no path until MirrorPlaceRect gives it one.
CQV_MivoObjectShape* MirrorNewShade()
{
    auto* shade = new CQV_MivoObjectShape();
    shade->SetFillType(1);
    shade->SetFillColor(CQV_Color(0.0, 0.0, 0.0));
    shade->SetStrokeColor(CQV_Color(0.0, 0.0, 0.0));
    shade->SetFillAlpha(0.9);
    return shade;
}

// The shade as a closed rectangle at (left, top) inches, w x h document units.
void MirrorPlaceRect(CQV_MivoObjectShape* shade, double left, double top, double w, double h)
{
    // The shade is reused for each new position, so the rectangle before has to go first.
    shade->m_PathList.Clear();
    shade->m_PathList.AddRect(CQV_Rect<double>(left * kMirrorUnits, top * kMirrorUnits, left * kMirrorUnits + w,
                                               top * kMirrorUnits + h));
    shade->m_PathList.UpdateBounds();
    shade->RecomputeBounds();
}

} // namespace

// ---------------------------------------------------------------- the input preview

CQV_MivoControlSymmetricalMirrorObjectPreviewScrollable::CQV_MivoControlSymmetricalMirrorObjectPreviewScrollable(
    CQV_MivoSymmetricalMirrorDialog* pDialog)
    : m_pDialog(pDialog)
{
}

CQV_MivoControlSymmetricalMirrorObjectPreviewScrollable::~CQV_MivoControlSymmetricalMirrorObjectPreviewScrollable() =
    default;

// Puts the axis back to the middle of the new objects, so a position set earlier is lost: bounds
// from 2 to 6 inches give an axis at 4.
void CQV_MivoControlSymmetricalMirrorObjectPreviewScrollable::SetObjects(const std::vector<CQV_MivoObject*>* pObjects,
                                                                        long flags)
{
    CQV_MivoControlObjectPreviewScrollable::SetObjects(pObjects, flags);
    m_fAxisX = (m_Bounds.left + m_Bounds.right) / 2;
    m_fAxisY = (m_Bounds.top + m_Bounds.bottom) / 2;
    m_pVerticalShade.reset(MirrorNewShade());
    m_pHorizontalShade.reset(MirrorNewShade());
    Zoom(kZoomFitObjects, 0.1);
    // Setting the direction it already has is not idle: it places the two new shades, which are
    // still empty, and redraws.
    SetDirection(m_nDirection);
}

// Lays the shade over the side the mirrored half will take, from the axis outwards. Bounds from 2
// to 6 inches give w = 10 * 4 * 96 = 3840 units, or 40 inches; with the axis at 4, direction 0
// shades 4 to 44 and direction 1 shades -36 to 4.
void CQV_MivoControlSymmetricalMirrorObjectPreviewScrollable::PlaceShade()
{
    const double w = kMirrorReach * (m_Bounds.right - m_Bounds.left) * kMirrorUnits;
    const double h = kMirrorReach * (m_Bounds.bottom - m_Bounds.top) * kMirrorUnits;
    const double cx = (m_Bounds.left + m_Bounds.right) / 2, cy = (m_Bounds.top + m_Bounds.bottom) / 2;
    if (m_nDirection == 0 || m_nDirection == 1) {
        if (m_pVerticalShade)
            MirrorPlaceRect(m_pVerticalShade.get(), m_nDirection == 0 ? m_fAxisX : m_fAxisX - w / kMirrorUnits,
                            cy - h / 2 / kMirrorUnits, w, h);
    } else if (m_pHorizontalShade) {
        // Across the axis the shade is centred on the objects: the same bounds give cx = 4 and a
        // shade from -16 to 24.
        MirrorPlaceRect(m_pHorizontalShade.get(), cx - w / 2 / kMirrorUnits,
                        m_nDirection == 2 ? m_fAxisY : m_fAxisY - h / kMirrorUnits, w, h);
    }
}

// Changes of axis or direction end here. The shade moves before the refresh, or the picture would
// show it at the old axis.
void CQV_MivoControlSymmetricalMirrorObjectPreviewScrollable::Changed()
{
    PlaceShade();
    ++m_nRedraws;
    Refresh();
}

// Unlike the axis setters it does not skip an unchanged value, because SetObjects relies on it to
// place new shades.
void CQV_MivoControlSymmetricalMirrorObjectPreviewScrollable::SetDirection(int32_t direction)
{
    m_nDirection = std::clamp(direction, 0, 3);
    Changed();
}

// The value the axis has already changes nothing, not even the picture.
void CQV_MivoControlSymmetricalMirrorObjectPreviewScrollable::SetAxisX(double x)
{
    if (x != m_fAxisX) {
        m_fAxisX = x;
        Changed();
    }
}

void CQV_MivoControlSymmetricalMirrorObjectPreviewScrollable::SetAxisY(double y)
{
    if (y != m_fAxisY) {
        m_fAxisY = y;
        Changed();
    }
}

// Gives the line in inches, reaching 10 inches past the objects at both ends. Only the returned
// line is moved off an edge, not the stored axis: with the left bound at 2, direction 0 and an
// axis at 2, the line runs at -8.
void CQV_MivoControlSymmetricalMirrorObjectPreviewScrollable::GetAxisLine(CQV_Point<double>* pStart,
                                                                          CQV_Point<double>* pEnd) const
{
    if (m_nDirection == 0 || m_nDirection == 1) {
        double x = m_fAxisX;
        // An axis on the edge the direction starts from would keep nothing: it goes
        // further out beyond that edge.
        if (m_nDirection == 0 && x == m_Bounds.left)
            x -= kMirrorReach;
        else if (m_nDirection == 1 && x == m_Bounds.right)
            x += kMirrorReach;
        *pStart = {x, m_Bounds.top - kMirrorReach};
        *pEnd = {x, m_Bounds.bottom + kMirrorReach};
        return;
    }
    double y = m_fAxisY;
    // The comparison is exact, so an axis even slightly inside the edge is used as it is.
    if (m_nDirection == 2 && y == m_Bounds.top)
        y -= kMirrorReach;
    else if (m_nDirection == 3 && y == m_Bounds.bottom)
        y += kMirrorReach;
    *pStart = {m_Bounds.left - kMirrorReach, y};
    *pEnd = {m_Bounds.right + kMirrorReach, y};
}

void CQV_MivoControlSymmetricalMirrorObjectPreviewScrollable::DrawOverlay()
{
    // The same choice as in PlaceShade; the other shade may still lie at an older position.
    CQV_MivoObjectShape* shade =
        (m_nDirection == 0 || m_nDirection == 1) ? m_pVerticalShade.get() : m_pHorizontalShade.get();
    if (shade && m_pSurface)
        shade->Draw(*m_pSurface, 7, nullptr, nullptr);
}

// A press anywhere takes hold of the axis. The distance from axis to pointer is kept so that the
// axis does not jump: axis 4 pressed at 4.5 keeps 0.5, and a drag to 6 puts the axis at 5.5.
int CQV_MivoControlSymmetricalMirrorObjectPreviewScrollable::OnMouseDown(int64_t x, int64_t y, uint64_t)
{
    double dx = 0, dy = 0;
    ViewToDocument(x, y, &dx, &dy);
    m_nDrag = kDragPressed;
    m_LastX = x;
    m_LastY = y;
    m_fGrabX = dx - m_fAxisX;
    m_fGrabY = dy - m_fAxisY;
    return 0;
}

int CQV_MivoControlSymmetricalMirrorObjectPreviewScrollable::OnMouseDrag(int64_t x, int64_t y, uint64_t)
{
    if (m_nDrag == kDragIdle)
        return 0;
    if (m_nDrag == kDragPressed) {
        // Within the slop in both directions it is still a click and the axis stays. Once past it,
        // the axis takes up the whole movement, as the grab distance dates from the press.
        if (std::llabs(x - m_LastX) <= kDragSlop && std::llabs(y - m_LastY) <= kDragSlop)
            return 0;
        m_nDrag = kDragDragging;
    }
    double dx = 0, dy = 0;
    ViewToDocument(x, y, &dx, &dy);
    // Only the axis of the current direction follows the pointer; the other one and its box keep
    // their values.
    if (m_nDirection == 0 || m_nDirection == 1) {
        m_fAxisX = dx - m_fGrabX;
        if (m_pDialog)
            m_pDialog->ShowAxisX(m_fAxisX);
    } else {
        m_fAxisY = dy - m_fGrabY;
        if (m_pDialog)
            m_pDialog->ShowAxisY(m_fAxisY);
    }
    // The axis was written directly, not through its setter, so the shade and the picture have to
    // be updated here.
    Changed();
    m_LastX = x;
    m_LastY = y;
    return 0;
}

int CQV_MivoControlSymmetricalMirrorObjectPreviewScrollable::OnMouseUp(int64_t, int64_t, uint64_t)
{
    m_nDrag = kDragIdle;
    return 0;
}

// ---------------------------------------------------------------- the dialog

CQV_MivoSymmetricalMirrorDialog::CQV_MivoSymmetricalMirrorDialog(CQV_MivoWorkspaceHost* pWorkspace,
                                                                 CQV_MivoSelection* pSelection)
    : CQV_MivoWorkspaceWindow(pWorkspace), m_InputPreview(this), m_pSelection(pSelection)
{
    // Apply adds one to this count once it has mirrored.
    Mivo_ResetModifyCount();
    // Without a workspace or a selection there is no action, and the pointer stays null.
    if (m_pWorkspace && m_pSelection)
        m_pUndoAction = m_pWorkspace->NewUndoAction(CQV_String("FX"), 0);
    // The copy of the page before the mirror is written by Apply, which alone changes
    // the page: a page of many points held the window for seconds before it showed.
    if (m_pUndoAction)
        m_pUndoAction->Begin(CQV_UndoAction_Mivo::kModeItems);
    m_InputScroll.SetContent(&m_InputPreview);
    m_InputPreview.AttachToScrollView(&m_InputScroll);
    m_OutputScroll.SetContent(&m_OutputPreview);
    m_OutputPreview.AttachToScrollView(&m_OutputScroll);
}

CQV_MivoSymmetricalMirrorDialog::~CQV_MivoSymmetricalMirrorDialog()
{
    ClearCopies();
    delete m_pUndoAction;
    m_pUndoAction = nullptr;
}

bool CQV_MivoSymmetricalMirrorDialog::AttachControls()
{
    AttachControl(QV_FourCC("mMir"), &m_comboDirection);
    AttachControl(QV_FourCC("cCnt"), &m_checkCentreLine);
    AttachControl(QV_FourCC("eCtx"), &m_editAxisX);
    AttachControl(QV_FourCC("eCty"), &m_editAxisY);
    AttachControl(QV_FourCC("ok  "), &m_buttonOk);
    AttachControl(QV_FourCC("not!"), &m_buttonCancel);
    AttachControl(QV_FourCC("bSpr"), &m_buttonPreview);
    AttachControl(QV_FourCC("bZmi"), &m_buttonInZoomIn);
    AttachControl(QV_FourCC("bZmo"), &m_buttonInZoomOut);
    AttachControl(QV_FourCC("bZms"), &m_buttonInZoomFit);
    AttachControl(QV_FourCC("oZmi"), &m_buttonOutZoomIn);
    AttachControl(QV_FourCC("oZmo"), &m_buttonOutZoomOut);
    AttachControl(QV_FourCC("oZms"), &m_buttonOutZoomFit);
    AttachControl(QV_FourCC("vSin"), &m_InputScroll);
    AttachControl(QV_FourCC("vSon"), &m_OutputScroll);
    AttachControl(QV_FourCC("uSin"), &m_InputPreview);
    AttachControl(QV_FourCC("uSon"), &m_OutputPreview);
    return true;
}

bool CQV_MivoSymmetricalMirrorDialog::InitControls()
{
    m_comboDirection.ResetContent();
    for (const char* text : kMirrorDirections)
        m_comboDirection.AddString(text);
    CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    // Without a document the boxes work in inches.
    const int32_t units = document ? document->m_Units : 0;
    // Limits and steps are in the shown unit: 1 for millimetres and 0.1 for centimetres are the
    // same length, and inches step by 0.01.
    const double max = units == 1 || units == 2 ? 1000 : 100;
    const double step = units == 1 ? 1 : units == 2 ? 0.1 : 0.01;
    for (CQV_ControlEditBoxMeasure* box : {&m_editAxisX, &m_editAxisY}) {
        box->SetCharFilter(kMirrorFilterDecimal);
        box->SetNotifyDialog(this, 0);
        box->AttachArrows(0, 0, 0, max, step);
        // Cleared first, so that a second run does not leave the handler attached twice.
        box->m_OnChange.RemoveAllHandlers();
        box->m_OnChange.AddHandler(QV_NewDelegate(this, &CQV_MivoSymmetricalMirrorDialog::OnBoxChanged));
    }
    return true;
}

// A change in the box takes the same way as leaving it, so the shade follows while the value is
// being edited.
void CQV_MivoSymmetricalMirrorDialog::OnBoxChanged(CQV_ControlEditBox* pBox)
{
    OnEditEnd(pBox);
}

void CQV_MivoSymmetricalMirrorDialog::UpdateControls()
{
    CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    // The units come first, because ShowAxisX and ShowAxisY multiply by the factor set here.
    SetUnits(document ? document->m_Units : 0);
    m_comboDirection.SetCurSel(0);
    m_Selected = m_pSelection ? m_pSelection->m_Objects : std::vector<CQV_MivoObject*>();
    m_InputPreview.SetObjects(&m_Selected, 0);
    // The list is still empty when the window opens; the copies are made when Preview is pressed.
    m_OutputPreview.SetObjects(&m_Copies, 0);
    // Only after SetObjects, which puts the axis in the middle of the objects.
    ShowAxisX(m_InputPreview.GetAxisX());
    ShowAxisY(m_InputPreview.GetAxisY());
}

// A box with unreadable or non-finite text is passed over and its axis stays as it was, so the
// result is true in either case. Dividing by the factor returns to inches: 50.8 mm / 25.4 = 2.
bool CQV_MivoSymmetricalMirrorDialog::ReadControls()
{
    double v = 0;
    if (m_editAxisX.GetDoubleChecked(&v) && std::isfinite(v))
        m_InputPreview.SetAxisX(v / m_dUnitFactor);
    if (m_editAxisY.GetDoubleChecked(&v) && std::isfinite(v))
        m_InputPreview.SetAxisY(v / m_dUnitFactor);
    return true;
}

bool CQV_MivoSymmetricalMirrorDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    UpdateControls();
    // Lets OnSize refresh the previews, which it leaves alone until they have their objects.
    m_bInitialised = true;
    // Posted: only once the modal run has shown the window have the previews their
    // size on the screen.
    QV_PostToMainThread([this] {
        // The window may be gone by the time this runs, so the live check has to come before the
        // call on it.
        if (QV_IsLiveDialog(this) && IsInModal()) {
            m_InputPreview.Zoom(CQV_MivoControlObjectPreviewScrollable::kZoomFitObjects, 0.1);
            m_OutputPreview.Zoom(CQV_MivoControlObjectPreviewScrollable::kZoomFitObjects, 0.1);
        }
    });
    return true;
}

int CQV_MivoSymmetricalMirrorDialog::OnSize(int64_t width, int64_t height)
{
    CQV_Dialog::OnSize(width, height);
    if (m_bInitialised) {
        m_InputPreview.Refresh();
        m_OutputPreview.Refresh();
    }
    return 0;
}

int CQV_MivoSymmetricalMirrorDialog::OnCommand(uint64_t command, int64_t*)
{
    using Preview = CQV_MivoControlObjectPreviewScrollable;
    struct ZoomButton {
        uint64_t tag;
        Preview* preview;
        int kind;
    };
    // The zoom buttons differ only in preview and kind; a match ends the command here.
    const ZoomButton zooms[] = {
        {QV_FourCC("bZmi"), &m_InputPreview, Preview::kZoomIn},
        {QV_FourCC("bZmo"), &m_InputPreview, Preview::kZoomOut},
        {QV_FourCC("bZms"), &m_InputPreview, Preview::kZoomFitObjects},
        {QV_FourCC("oZmi"), &m_OutputPreview, Preview::kZoomIn},
        {QV_FourCC("oZmo"), &m_OutputPreview, Preview::kZoomOut},
        {QV_FourCC("oZms"), &m_OutputPreview, Preview::kZoomFitObjects},
    };
    for (const ZoomButton& z : zooms)
        if (command == z.tag) {
            z.preview->Zoom(z.kind, 0.1);
            return 1;
        }
    if (command == QV_FourCC("bSpr")) {
        // Takes up text in the boxes that no edit end has reported yet.
        ReadControls();
        UpdateOutputPreview();
    } else if (command == QV_FourCC("cCnt")) {
        OnCenterLineChanged();
    } else if (command == QV_FourCC("mMir")) {
        OnDirectionChanged();
    } else if (command == QV_FourCC("not!")) {
        Close(int64_t(QV_FourCC("not!")));
    } else if (command == QV_FourCC("ok  ")) {
        ReadControls();
        // When Apply returns false the window stays open with its action still held.
        if (Apply())
            Close(int64_t(QV_FourCC("ok  ")));
    } else {
        return 0;
    }
    return 1;
}

int CQV_MivoSymmetricalMirrorDialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    return OnEditEnd(pControl) ? 1 : 0;
}

// True means that the control is one of the axis boxes, not that its text was usable; a bad number
// leaves the axis alone.
bool CQV_MivoSymmetricalMirrorDialog::OnEditEnd(CQV_Control* pControl)
{
    double v = 0;
    if (pControl == &m_editAxisX) {
        if (m_editAxisX.GetDoubleChecked(&v) && std::isfinite(v))
            m_InputPreview.SetAxisX(v / m_dUnitFactor);
        return true;
    }
    if (pControl == &m_editAxisY) {
        if (m_editAxisY.GetDoubleChecked(&v) && std::isfinite(v))
            m_InputPreview.SetAxisY(v / m_dUnitFactor);
        return true;
    }
    return false;
}

bool CQV_MivoSymmetricalMirrorDialog::OnClose()
{
    // The close box is Cancel.
    delete m_pUndoAction;
    // Cleared so that the destructor does not delete it a second time.
    m_pUndoAction = nullptr;
    return CQV_Dialog::OnClose();
}

// The common end of OK and Cancel: the action is settled according to the code before the modal
// run ends.
void CQV_MivoSymmetricalMirrorDialog::Close(int64_t code)
{
    Mivo_EndObjectDialogAction(m_pWorkspace, m_pUndoAction, code == int64_t(QV_FourCC("ok  ")),
                               CQV_UndoAction_Mivo::kModeSnapshot);
    EndDialog(code);
}

// Deletes the folders only; a clone that AddChild took belongs to its folder.
void CQV_MivoSymmetricalMirrorDialog::ClearCopies()
{
    for (CQV_MivoObject* folder : m_Copies)
        delete folder;
    m_Copies.clear();
}

// Starts again from m_Selected, so a repeated preview mirrors unmirrored clones. Each clone gets a
// folder of its own, and m_Copies lists the folders; null objects and failed clones are left out.
void CQV_MivoSymmetricalMirrorDialog::PrepareCopies()
{
    ClearCopies();
    for (CQV_MivoObject* o : m_Selected) {
        CQV_MivoObject* clone = o ? o->Clone(1, 0xffff) : nullptr;
        if (!clone)
            continue;
        clone->RefreshTransform(0);
        auto* folder = new CQV_MivoObjectGroupFolder();
        // A clone the folder refuses has no owner and is deleted here; its empty folder is still
        // listed.
        if (!folder->AddChild(clone))
            delete clone;
        m_Copies.push_back(folder);
    }
}

void CQV_MivoSymmetricalMirrorDialog::OnDirectionChanged()
{
    // A negative row, with nothing chosen, counts as direction 0.
    m_InputPreview.SetDirection(int32_t(std::max<int64_t>(m_comboDirection.GetCurSel(), 0)));
}

// Serves the preview and the page alike, so both get the same direction, centre line choice and
// axis.
void CQV_MivoSymmetricalMirrorDialog::Construct(const std::vector<CQV_MivoObject*>& objects,
                                                CQV_UndoAction_Mivo* pAction)
{
    QV_SYMMETRICAL_MIRROR_SETTINGS settings;
    settings.nDirection = int32_t(std::clamp<int64_t>(m_comboDirection.GetCurSel(), 0, 3));
    settings.bCentreLine = m_checkCentreLine.GetCheck();
    // The page snapshot of the dialog's action records the construction.
    settings.pUndoAction = pAction;
    CQV_MivoObjectUtilsSymmetricalMirror mirror;
    mirror.AddObjects(objects, 0);
    mirror.RefreshLayers(objects);
    CQV_Point<double> start, end;
    // The axis comes from the input preview, not the boxes, which is why callers run ReadControls
    // beforehand.
    m_InputPreview.GetAxisLine(&start, &end);
    QV_SYMMETRIC_MIRROR_SETTINGS operation;
    operation.nMode = settings.nDirection;
    operation.bCentreLine = settings.bCentreLine ? 1 : 0;
    mirror.Mirror(start.x, start.y, end.x, end.y, operation);
}

void CQV_MivoSymmetricalMirrorDialog::UpdateOutputPreview()
{
    PrepareCopies();
    Construct(m_Copies, nullptr);
    m_OutputPreview.SetObjects(&m_Copies, 0);
}

// The order matters: the page copy is written while the page is still unchanged, then the
// selection is emptied, then the objects are mirrored. True lets OK close the window.
bool CQV_MivoSymmetricalMirrorDialog::Apply()
{
    if (!m_pSelection || m_pSelection->GetCount() == 0) {
        // Nothing to mirror: nothing changed, and no empty step is left behind.
        delete m_pUndoAction;
        // Close and the destructor still use the pointer after this.
        m_pUndoAction = nullptr;
        return true;
    }
    // Cancelled while the copy was written: the page and the window stay as they are.
    if (!Mivo_WriteUndoPageCopy(m_pWorkspace, m_pUndoAction, false))
        return false;
    // A copy of the list, since clearing the selection on the next line empties the original.
    const std::vector<CQV_MivoObject*> objects = m_pSelection->m_Objects;
    m_pSelection->Clear();
    Construct(objects, m_pUndoAction);
    // The working copies may hold clones of what the page just replaced.
    m_Selected.clear();
    // Must follow Construct: SetObjects moves the axis to the middle of the new bounds, and
    // Construct would read that one.
    m_InputPreview.SetObjects(&m_Selected, 0);
    Mivo_AddModifyCount(1);
    if (m_pWorkspace) {
        m_pWorkspace->UpdateMatView(0);
        m_pWorkspace->RefreshLayersPanel(false);
    }
    return true;
}

// Changes the factor and the suffixes only. The axis is kept in inches, so it needs no conversion.
void CQV_MivoSymmetricalMirrorDialog::SetUnits(int32_t units)
{
    QV_MeasureUnit suffix = QV_MeasureUnit::Inch;
    mivo_doc_unit::ScaleOfCode(units, &m_dUnitFactor, &suffix);
    m_editAxisX.SetUnits(suffix, false);
    m_editAxisY.SetUnits(suffix, false);
}

// The reverse of the division in ReadControls: 2 inches show as 50.8 in millimetres.
void CQV_MivoSymmetricalMirrorDialog::ShowAxisX(double inches)
{
    m_editAxisX.SetDouble(0, 3, false, inches * m_dUnitFactor);
}

void CQV_MivoSymmetricalMirrorDialog::ShowAxisY(double inches)
{
    m_editAxisY.SetDouble(0, 3, false, inches * m_dUnitFactor);
}

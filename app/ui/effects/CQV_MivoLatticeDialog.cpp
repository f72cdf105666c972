/*
 * Edits the lattice settings of the selected objects, with a small preview in the dialog and, on
 * request, on the page. Edits in boxes, sliders, the check box and the list go into m_Settings,
 * which is kept in inches and degrees, and redraw the dialog's own preview without touching the
 * page. Preview and Apply read the controls once more, take the page snapshot if there is none
 * yet, and then write the settings to the selection. Close ends each path: it hands over the undo
 * action, drops it or plays it back. m_bShowing marks the times when the code itself fills the
 * controls, so that handlers don't take those changes for the user's.
 */
#include "app/ui/effects/CQV_MivoLatticeDialog.h"

#include <cmath>
#include <cstdio>

#include "app/bridges/CQV_MivoLatticePreviewView.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/effects/Mivo_ObjectDialogUndo.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/operations/CQV_MivoLatticeBuilder.h"
#include "toolkit/core/TQV_Event.h"
#include "toolkit/ui/QV_MeasureUnit.h"

namespace {

// An angle reduced into 0 ... 359.
long LatticeTurn(int64_t degrees)
{
    // The remainder keeps the sign of the dividend, so negative angles need a full turn added: -45
    // gives 315, -360 gives 0 and 725 gives 5.
    const int64_t a = degrees % 360;
    return static_cast<long>(a < 0 ? a + 360 : a);
}

// Line modes by list item: both directions, bit 1 (horizontal), bit 2 (vertical).
int32_t LatticeModeOfItem(int64_t item)
{
    // The inverse of the switch in UpdateControls. An item other than 1 or 2, including no
    // selected item, means both directions, 3.
    return item == 1 ? 1 : item == 2 ? 2 : 3;
}

// Walks an object and its children depth first and adds one entry for each, empty where there is
// no lattice. The empty entries keep the positions aligned, so two lists of the same tree can be
// compared entry by entry.
void LatticeCollect(const CQV_MivoObject* o, std::vector<std::optional<QV_LATTICE_SETTINGS>>& out)
{
    const QV_LATTICE_SETTINGS* s = o->GetLattice();
    out.push_back(s ? std::optional<QV_LATTICE_SETTINGS>(*s) : std::nullopt);
    for (const CQV_MivoObject* c : o->m_Children)
        LatticeCollect(c, out);
}

}  // namespace

CQV_MivoLatticeDialog::CQV_MivoLatticeDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection)
    : m_controlPreview(this), m_pSelection(pSelection), m_pWorkspace(pWorkspace)
{
    QV_RegisterLatticePreviewView();
    Mivo_ResetModifyCount();
    // The whole page is kept, before Preview or OK first changes the selected objects
    // themselves: written here, a page of many points held the window for seconds.
    if (m_pWorkspace)
        m_pUndoAction = m_pWorkspace->NewUndoAction(CQV_String("Lattice"), 0);
    if (m_pUndoAction)
        m_pUndoAction->Begin(CQV_UndoAction_Mivo::kModeItems);
    // Taken before the dialog changes anything; Close compares against it to decide whether OK
    // leaves an undo step.
    m_InitialLattices = SelectionLattices();
}

// Writes the page copy once, at the first change of the page, and must be called before
// SetLattice, or the copy would hold the changed objects. False means the copy was not completed
// and the caller must leave the page alone; the flag then stays off, so the next call tries again.
// Without an undo action there is nothing to write and the answer is true.
bool CQV_MivoLatticeDialog::TakePageSnapshot()
{
    if (!m_pUndoAction || m_bSnapshotTaken)
        return true;
    m_bSnapshotTaken = Mivo_WriteUndoPageCopy(m_pWorkspace, m_pUndoAction, false);
    return m_bSnapshotTaken;
}

CQV_MivoLatticeDialog::~CQV_MivoLatticeDialog()
{
    ClearPreviewObjects();
    delete m_pPreviewFrame;
    m_pPreviewFrame = nullptr;
    // Still set just when Close has not run, since Close clears the pointer after handing over or
    // deleting the action.
    delete m_pUndoAction;
    m_pUndoAction = nullptr;
}

bool CQV_MivoLatticeDialog::AttachControls()
{
    const struct {
        uint64_t tag;
        CQV_Control* control;
    } rows[] = {{QV_FourCC("bPrv"), &m_buttonPreview},  {QV_FourCC("eSzw"), &m_editWidth},
                {QV_FourCC("eGap"), &m_editGap},        {QV_FourCC("eAng"), &m_editAngle},
                {QV_FourCC("eRot"), &m_editRotate},     {QV_FourCC("lSzw"), &m_sliderWidth},
                {QV_FourCC("lGap"), &m_sliderGap},      {QV_FourCC("lAng"), &m_sliderAngle},
                {QV_FourCC("lRot"), &m_sliderRotate},   {QV_FourCC("mLin"), &m_comboLineTypes},
                {QV_FourCC("cInv"), &m_checkInverse},   {QV_FourCC("sSzw"), &m_staticWidthUnit},
                {QV_FourCC("sGap"), &m_staticGapUnit},  {QV_FourCC("uPrv"), &m_controlPreview}};
    for (const auto& row : rows)
        AttachControl(row.tag, row.control);
    return true;
}

bool CQV_MivoLatticeDialog::InitControls()
{
    // The slider handlers and OnEditEnd return at once while this flag is set, so filling the
    // controls doesn't write half-made values into m_Settings.
    m_bShowing = true;
    m_comboLineTypes.ResetContent();
    m_comboLineTypes.AddStringId(QV_LATTICE_TEXT_BOTH);
    m_comboLineTypes.AddStringId(QV_LATTICE_TEXT_HORIZONTAL);
    m_comboLineTypes.AddStringId(QV_LATTICE_TEXT_VERTICAL);

    auto lengthBox = [this](CQV_ControlEditBoxMeasure& box, void (CQV_MivoLatticeDialog::*handler)(CQV_ControlEditBox*)) {
        box.SetNotifyDialog(this, 0);
        box.AttachArrows(0, 0, 0.01, 100, 0.05);
        box.SetCharFilter(QV_EDIT_FILTER_DECIMAL);
        // Old handlers are removed first, so running InitControls again doesn't make one change
        // call the handler twice.
        box.m_OnChange.RemoveAllHandlers();
        box.m_OnChange.AddHandler(QV_NewDelegate(this, handler));
    };
    lengthBox(m_editWidth, &CQV_MivoLatticeDialog::OnWidthChanged);
    lengthBox(m_editGap, &CQV_MivoLatticeDialog::OnGapChanged);
    auto turnBox = [this](CQV_ControlEditBox& box, void (CQV_MivoLatticeDialog::*handler)(CQV_ControlEditBox*)) {
        box.SetNotifyDialog(this, 0);
        box.AttachArrows(0, 0, -360, 360, 5);
        box.SetCharFilter(QV_EDIT_FILTER_SIGNED_INTEGER);
        box.m_OnChange.RemoveAllHandlers();
        box.m_OnChange.AddHandler(QV_NewDelegate(this, handler));
    };
    turnBox(m_editAngle, &CQV_MivoLatticeDialog::OnAngleChanged);
    turnBox(m_editRotate, &CQV_MivoLatticeDialog::OnRotationChanged);
    m_sliderWidth.SetRange(1, 20, false);
    m_sliderGap.SetRange(1, 20, false);
    m_sliderAngle.SetRange(0, 359, false);
    m_sliderRotate.SetRange(0, 359, false);
    m_bShowing = false;

    // The dialog starts from what the selection has in common; without a selection m_Settings
    // keeps its initial values.
    if (m_pSelection) {
        bool mixed = false;
        m_pSelection->GetCommonLattice(m_Settings, mixed);
    }
    return true;
}

bool CQV_MivoLatticeDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    UpdateControls();
    return true;
}

// Sets the factor from inches to the shown unit, and the range and suffix of both length boxes.
// Everything that shows or reads a length uses m_fUnitFactor, so this has to run before the boxes
// are filled. The range given here replaces the one from InitControls.
void CQV_MivoLatticeDialog::SetUnits(int32_t unit)
{
    double min = 0, max = 100, step = 0.2;
    int64_t suffix = QV_UNIT_INCH;
    switch (unit) {
    case 0:
        m_fUnitFactor = 1.0;
        break;
    case 1:
        max = 1000;
        step = 1;
        m_fUnitFactor = qv_measure_unit::kMmPerInch;
        suffix = QV_UNIT_MM;
        break;
    case 2:
        max = 1000;
        step = 0.5;
        m_fUnitFactor = qv_measure_unit::kCmPerInch;
        suffix = QV_UNIT_CM;
        break;
    default:
        // Range and factor stay as they were.
        m_editWidth.SetUnits(QV_UNIT_INCH, false);
        m_editGap.SetUnits(QV_UNIT_INCH, false);
        return;
    }
    for (CQV_ControlEditBoxMeasure* box : {&m_editWidth, &m_editGap}) {
        box->AttachArrows(0, 0, min, max, step);
        box->SetUnits(suffix, false);
    }
}

// The slider counts tenths of the shown unit and the fraction is cut off: 0.5 inch shown in inches
// puts it at 5. Its range of 1 to 20 thus stands for 0.1 to 2.0 of that unit.
void CQV_MivoLatticeDialog::ShowLength(CQV_ControlEditBoxMeasure& box, CQV_ControlSlider& slider, double inches)
{
    const double shown = inches * m_fUnitFactor;
    box.SetDouble(0, 3, false, shown);
    slider.SetPos(static_cast<long>(shown / 0.1), true);
}

void CQV_MivoLatticeDialog::UpdateControls()
{
    CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    // The unit comes first because the labels, boxes and sliders below depend on the factor it
    // sets. Without a document the dialog shows inches.
    SetUnits(document ? document->m_Units : 0);
    UpdatePreview(false);

    m_bShowing = true;
    // The labels name the unit the boxes show (the boxes' own suffix says the same).
    const char* unit = m_fUnitFactor == qv_measure_unit::kMmPerInch   ? "mm"
                       : m_fUnitFactor == qv_measure_unit::kCmPerInch ? "cm"
                                                                      : "inch";
    // Comparing the factors with == is exact here, because SetUnits assigns these very constants.
    m_staticWidthUnit.SetText(unit, false);
    m_staticGapUnit.SetText(unit, false);
    ShowLength(m_editWidth, m_sliderWidth, m_Settings.fWidth);
    char text[32];
    std::snprintf(text, sizeof text, "%0.2f", m_Settings.fWidth * m_fUnitFactor);
    m_sliderWidth.SetBuddyText(text);
    ShowLength(m_editGap, m_sliderGap, m_Settings.fGap);
    m_editAngle.SetInt(std::lround(m_Settings.fAngle), false);
    // The box shows the stored angle as it is, while the slider, which runs from 0 to 359, needs
    // it reduced: -90 is shown at 270.
    m_sliderAngle.SetPos(LatticeTurn(std::lround(m_Settings.fAngle)), true);
    m_editRotate.SetInt(std::lround(m_Settings.fRotate), false);
    m_sliderRotate.SetPos(LatticeTurn(std::lround(m_Settings.fRotate)), true);
    m_checkInverse.SetCheck(m_Settings.bInverse);
    // A mode other than 1, 2 or 3 leaves the list's selection as it is.
    switch (m_Settings.nLines) {
    case 3: m_comboLineTypes.SetCurSel(0); break;
    case 1: m_comboLineTypes.SetCurSel(1); break;
    case 2: m_comboLineTypes.SetCurSel(2); break;
    default: break;
    }
    m_bShowing = false;
}

// Takes over what the controls show now, including a value typed into a box whose editing has not
// ended yet. A box that can't be read keeps its stored value, so one bad text doesn't hold up the
// others, and the answer is true in each case.
bool CQV_MivoLatticeDialog::ReadControls()
{
    double v = 0;
    if (m_editWidth.GetDoubleChecked(&v) && std::isfinite(v))
        m_Settings.fWidth = v / m_fUnitFactor;
    if (m_editGap.GetDoubleChecked(&v) && std::isfinite(v))
        m_Settings.fGap = v / m_fUnitFactor;
    int64_t a = 0;
    if (m_editAngle.GetIntChecked(&a))
        m_Settings.fAngle = static_cast<double>(a);
    if (m_editRotate.GetIntChecked(&a))
        m_Settings.fRotate = static_cast<double>(a);
    m_Settings.bInverse = m_checkInverse.GetCheck();
    m_Settings.nLines = LatticeModeOfItem(m_comboLineTypes.GetCurSel());
    return true;
}

// ---- edits

void CQV_MivoLatticeDialog::OnLengthEdited(CQV_ControlEditBoxMeasure& box, CQV_ControlSlider& slider, Setter set)
{
    double v = 0;
    if (!box.GetDoubleChecked(&v) || !std::isfinite(v))
        return;
    // Settings are kept in inches whatever the unit: 12.7 typed in millimetres is stored as 0.5.
    const double inches = v / m_fUnitFactor;
    m_bShowing = true;
    // The slider follows the unit shown: a tenth of that unit per step.
    slider.SetPos(static_cast<long>(inches * m_fUnitFactor / 0.1 + 0.5), true);
    box.SetDouble(0, 3, false, inches * m_fUnitFactor);
    m_bShowing = false;
    (this->*set)(inches);
}

void CQV_MivoLatticeDialog::OnLengthSlider(CQV_ControlEditBoxMeasure& box, CQV_ControlSlider& slider, Setter set)
{
    // A position set by the code must not come back as an edit; it would replace the exact typed
    // value with the slider's tenth.
    if (m_bShowing)
        return;
    // A tenth of the shown unit per step, so millimetres and centimetres give the
    // bars the box shows, as inches do.
    const double shown = static_cast<double>(slider.GetPos()) * 0.1;
    m_bShowing = true;
    box.SetDouble(0, 2, false, shown);
    m_bShowing = false;
    (this->*set)(shown / m_fUnitFactor);
}

// The typed angle is reduced before it is shown and stored, so typing -45 turns the box, the
// slider and the setting to 315. A text that isn't a whole number changes nothing.
void CQV_MivoLatticeDialog::OnTurnEdited(CQV_ControlEditBox& box, CQV_ControlSlider& slider, Setter set)
{
    int64_t v = 0;
    if (!box.GetIntChecked(&v))
        return;
    const long turn = LatticeTurn(v);
    m_bShowing = true;
    slider.SetPos(turn, true);
    box.SetInt(turn, false);
    m_bShowing = false;
    (this->*set)(static_cast<double>(turn));
}

void CQV_MivoLatticeDialog::OnTurnSlider(CQV_ControlEditBox& box, CQV_ControlSlider& slider, Setter set)
{
    if (m_bShowing)
        return;
    // The slider's range is already 0 to 359, so the position is the angle and needs no reduction.
    const long position = slider.GetPos();
    m_bShowing = true;
    box.SetTextFormat(false, "%d", static_cast<int>(position));
    m_bShowing = false;
    (this->*set)(static_cast<double>(position));
}

void CQV_MivoLatticeDialog::OnWidthEdited() { OnLengthEdited(m_editWidth, m_sliderWidth, &CQV_MivoLatticeDialog::SetWidth); }
void CQV_MivoLatticeDialog::OnGapEdited() { OnLengthEdited(m_editGap, m_sliderGap, &CQV_MivoLatticeDialog::SetGap); }
void CQV_MivoLatticeDialog::OnAngleEdited() { OnTurnEdited(m_editAngle, m_sliderAngle, &CQV_MivoLatticeDialog::SetAngle); }
void CQV_MivoLatticeDialog::OnRotationEdited()
{
    OnTurnEdited(m_editRotate, m_sliderRotate, &CQV_MivoLatticeDialog::SetRotation);
}
void CQV_MivoLatticeDialog::OnWidthSlider() { OnLengthSlider(m_editWidth, m_sliderWidth, &CQV_MivoLatticeDialog::SetWidth); }
void CQV_MivoLatticeDialog::OnGapSlider() { OnLengthSlider(m_editGap, m_sliderGap, &CQV_MivoLatticeDialog::SetGap); }
void CQV_MivoLatticeDialog::OnAngleSlider() { OnTurnSlider(m_editAngle, m_sliderAngle, &CQV_MivoLatticeDialog::SetAngle); }
void CQV_MivoLatticeDialog::OnRotationSlider()
{
    OnTurnSlider(m_editRotate, m_sliderRotate, &CQV_MivoLatticeDialog::SetRotation);
}

// Like the three setters after it, this stores the value and redraws the dialog's preview; the
// selected objects keep their lattice until Preview or Apply.
void CQV_MivoLatticeDialog::SetWidth(double inches)
{
    m_Settings.fWidth = inches;
    UpdatePreview(false);
}

void CQV_MivoLatticeDialog::SetGap(double inches)
{
    m_Settings.fGap = inches;
    UpdatePreview(false);
}

void CQV_MivoLatticeDialog::SetAngle(double degrees)
{
    m_Settings.fAngle = degrees;
    UpdatePreview(false);
}

void CQV_MivoLatticeDialog::SetRotation(double degrees)
{
    m_Settings.fRotate = degrees;
    UpdatePreview(false);
}

void CQV_MivoLatticeDialog::OnInvertCheck()
{
    m_Settings.bInverse = m_checkInverse.GetCheck();
    UpdatePreview(false);
}

void CQV_MivoLatticeDialog::OnLineModeChanged()
{
    m_Settings.nLines = LatticeModeOfItem(m_comboLineTypes.GetCurSel());
    UpdatePreview(false);
}

// ---- preview

void CQV_MivoLatticeDialog::ClearPreviewObjects()
{
    // The objects belong to the dialog. The preview control must have been told to let go of them
    // first, as UpdatePreview does.
    for (CQV_MivoObject* o : m_PreviewObjects)
        delete o;
    m_PreviewObjects.clear();
}

// Rebuilds the sample bars from m_Settings inside a frame of the control's size. The frame is made
// at the first call and then kept, so a control whose size has changed needs rebuild set to true
// to be measured again.
void CQV_MivoLatticeDialog::UpdatePreview(bool rebuild)
{
    if (rebuild) {
        delete m_pPreviewFrame;
        m_pPreviewFrame = nullptr;
    }
    if (!m_pPreviewFrame) {
        int64_t w = 0, h = 0;
        m_controlPreview.GetClientSize(&w, &h);
        m_pPreviewFrame = new CQV_MivoObjectShape();
        // The control's pixels are taken as document units.
        m_pPreviewFrame->m_PathList.AddRect(CQV_Rect<double>(0, 0, double(w), double(h)));
        m_pPreviewFrame->m_PathList.UpdateBounds();
        m_pPreviewFrame->RecomputeBounds();
    }
    // The control is given a pointer to m_PreviewObjects, so it is detached before the objects are
    // deleted and attached again once the new ones are in the list.
    m_controlPreview.SetObjects(nullptr, m_Settings.bInverse);
    ClearPreviewObjects();
    double x = 0, y = 0, w = 0, h = 0;
    m_pPreviewFrame->GetPosition(&x, &y);
    m_pPreviewFrame->GetSize(&w, &h);
    // nLines is a set of bits: 3 passes both tests and gives vertical and horizontal bars, 1 and 2
    // give one kind. A builder that returns null adds nothing to the list.
    if (m_Settings.nLines & 2)
        if (CQV_MivoObject* bars = Mivo_LatticeVerticalBars(m_Settings, x, y, w, h))
            m_PreviewObjects.push_back(bars);
    if (m_Settings.nLines & 1)
        if (CQV_MivoObject* bars = Mivo_LatticeHorizontalBars(m_Settings, x, y, w, h))
            m_PreviewObjects.push_back(bars);
    m_controlPreview.SetObjects(&m_PreviewObjects, m_Settings.bInverse);
}

// ---- commands

bool CQV_MivoLatticeDialog::Apply()
{
    // OK can arrive before the last typed value was taken over, so the controls are read first.
    ReadControls();
    // Cancelled while the copy was written: the page and the window stay as they are.
    if (!TakePageSnapshot())
        return false;
    if (m_pSelection)
        m_pSelection->SetLattice(&m_Settings);
    if (m_pWorkspace)
        m_pWorkspace->UpdateMatView(0);
    return true;
}

// The dialog's own preview is redrawn before the snapshot is tried, so it shows the current values
// even when the copy is cancelled and the page stays unchanged. The dialog remains open, and later
// previews reuse the first snapshot.
void CQV_MivoLatticeDialog::Preview()
{
    ReadControls();
    UpdatePreview(false);
    if (!TakePageSnapshot())
        return;
    if (m_pSelection)
        m_pSelection->SetLattice(&m_Settings);
    if (m_pWorkspace)
        m_pWorkspace->UpdateMatView(0);
}

int CQV_MivoLatticeDialog::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("bPrv"): Preview(); return 1;
    case QV_FourCC("cInv"): OnInvertCheck(); return 1;
    case QV_FourCC("mLin"): OnLineModeChanged(); return 1;
    case QV_FourCC("lSzw"): OnWidthSlider(); return 1;
    case QV_FourCC("lGap"): OnGapSlider(); return 1;
    case QV_FourCC("lAng"): OnAngleSlider(); return 1;
    case QV_FourCC("lRot"): OnRotationSlider(); return 1;
    case QV_FourCC("ok  "):
        // When the snapshot fails Apply answers false, and the window stays open with its
        // settings.
        if (Apply())
            Close(int64_t(QV_FourCC("ok  ")));
        return 1;
    case QV_FourCC("not!"): Close(int64_t(QV_FourCC("not!"))); return 1;
    default: return 0;
    }
}

int CQV_MivoLatticeDialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    // Ends of editing caused by the code's own filling of the boxes are not handled.
    if (m_bShowing)
        return 0;
    if (pControl == &m_editWidth)
        OnWidthEdited();
    else if (pControl == &m_editGap)
        OnGapEdited();
    else if (pControl == &m_editAngle)
        OnAngleEdited();
    else if (pControl == &m_editRotate)
        OnRotationEdited();
    else
        return 0;
    return 1;
}

// The close box takes the same path as Cancel, so a lattice already previewed on the page is taken
// back.
bool CQV_MivoLatticeDialog::OnClose()
{
    Close(int64_t(QV_FourCC("not!")));
    return true;
}

CQV_MivoLatticeDialog::LatticeState CQV_MivoLatticeDialog::SelectionLattices() const
{
    LatticeState out;
    if (m_pSelection)
        for (const CQV_MivoObject* o : m_pSelection->m_Objects)
            if (o)
                LatticeCollect(o, out);
    return out;
}

void CQV_MivoLatticeDialog::Close(int64_t code)
{
    // A second call must not hand over, undo or delete the action again, nor end the dialog twice.
    if (m_bClosed)
        return;
    m_bClosed = true;
    if (code == int64_t(QV_FourCC("ok  "))) {
        // An OK that changed no lattice leaves no step.
        if (m_pUndoAction && SelectionLattices() != m_InitialLattices) {
            // This is the copy of the page after the change; the one before it was written by
            // TakePageSnapshot, which Apply calls before OK gets here.
            Mivo_WriteUndoPageCopy(m_pWorkspace, m_pUndoAction, true);
            if (m_pWorkspace)
                m_pWorkspace->AddUndoAction(m_pUndoAction, 0);
            else
                delete m_pUndoAction;
        } else {
            delete m_pUndoAction;
        }
        // The action now belongs to the workspace or is deleted, so the pointer is cleared to keep
        // the destructor from deleting it again.
        m_pUndoAction = nullptr;
        if (m_pSelection)
            m_pSelection->UpdateLayers(0);
    } else {
        // The page comes back as it was when the dialog opened; without a copy it
        // was never changed.
        if (m_pUndoAction && m_bSnapshotTaken)
            m_pUndoAction->Undo();
        // Cancel leaves no step, so the action is deleted whether or not it was played back.
        delete m_pUndoAction;
        m_pUndoAction = nullptr;
        if (m_pWorkspace)
            m_pWorkspace->UpdateMatView(0);
    }
    EndDialog(code);
}

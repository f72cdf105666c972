/*
 * Shows the selection's position and size and turns typed values and button clicks into edits of
 * it. The document side works in inches; m_Factor converts to the display unit, and the host's
 * reference point decides which of nine points of the bounds the X and Y boxes describe. Moves,
 * sizes, alignments and rotations go through RunEdit, which makes one undo step of a change and
 * drops an edit that changed nothing; flips are left to the host. A small cairo-drawn control
 * picks the reference point and has the position shown again for it.
 */
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4PosSize.h"

#include <cmath>
#include <cstdio>

#include <spdlog/spdlog.h>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoDocUnit.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/properties/CQV_MivoPropertiesHost.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"

namespace {

// Title ids of the undo steps that RunEdit creates.
constexpr unsigned long kTitleMove = 4057;
constexpr unsigned long kTitleResize = 4059;
// Sizes closer than this are the same: below any unit's shown precision.
constexpr double kSameSizeInches = 1e-6;
constexpr unsigned long kTitleRotate = 4060;

// The fourteen buttons in field order: code, tool tip, picture.
struct POSSIZE_BUTTON {
    // Four letters and the terminator, the form QV_FourCC is given.
    char pCode[5];
    unsigned long nToolTip;
    const char* pImage;
};
// The order is shared: an entry's position is also its index in m_Buttons and in the handler table
// of OnCommand. Entries 0 to 3 nudge, 4 to 9 align, 10 and 11 rotate, 12 and 13 flip, and
// EnableControls splits the row at 10.
constexpr POSSIZE_BUTTON kButtons[14] = {
    {"bNdl", 2110, "arrow_left.icns"},   {"bNdr", 2111, "arrow_right.icns"},  {"bNdu", 2112, "arrow_up.icns"},
    {"bNdd", 2113, "arrow_down.icns"},   {"sHLf", 2158, "halign_left.icns"},  {"sHCn", 2159, "halign_center.icns"},
    {"sHRt", 2160, "halign_right.icns"}, {"sVTp", 2161, "valign_top.icns"},   {"sVCn", 2162, "valign_center.icns"},
    {"sVBt", 2163, "valign_bottom.icns"}, {"bRcw", 2135, "rotate_cw.icns"},   {"bRcc", 2136, "rotate_ccw.icns"},
    {"bFlh", 2119, "flip_h.icns"},       {"bFlv", 2120, "flip_v.icns"},
};

// The indicator of each point: up to two polylines of up to three points, in
// terms of the width w, the height h and the centre cx, cy.
struct POINT_TERM {
    // Terms keep the marks a fixed number of units from an edge or the centre, so they hold their
    // size when the control grows.
    int kind; // 0 constant, 1 w minus, 2 h minus, 3 cx plus, 4 cy plus
    double value;
};
// Turns a term into a coordinate: in a control 50 wide, kind 1 with value 2 gives 48, and kind 3
// with value -8 and a centre of 25 gives 17.
double Term(const POINT_TERM& t, double w, double h, double cx, double cy)
{
    switch (t.kind) {
    case 1:
        return w - t.value;
    case 2:
        return h - t.value;
    case 3:
        return cx + t.value;
    case 4:
        return cy + t.value;
    default:
        return t.value;
    }
}
struct INDICATOR_LINE {
    // Points in use; 0 marks an unused second line, which Draw skips.
    int count;
    POINT_TERM p[3][2];
};
struct INDICATOR {
    INDICATOR_LINE lines[2];
};
constexpr POINT_TERM C(double v) { return {0, v}; }
constexpr POINT_TERM W(double v) { return {1, v}; }
constexpr POINT_TERM H(double v) { return {2, v}; }
constexpr POINT_TERM X(double v) { return {3, v}; }
constexpr POINT_TERM Y(double v) { return {4, v}; }
// Indexed by reference point, row by row from the top left: 0 to 2 along the top, 3 to 5 across
// the middle, 6 to 8 along the bottom. Corners are a single angle, edge points a T and the centre
// a cross.
const INDICATOR kIndicators[9] = {
    {{{3, {{C(2), C(10)}, {C(2), C(2)}, {C(10), C(2)}}}, {0, {}}}},
    {{{2, {{X(-8), C(2)}, {X(8), C(2)}}}, {2, {{X(0), C(2)}, {X(0), C(10)}}}}},
    {{{3, {{W(10), C(2)}, {W(2), C(2)}, {W(2), C(10)}}}, {0, {}}}},
    {{{2, {{C(2), Y(-8)}, {C(2), Y(8)}}}, {2, {{C(2), Y(0)}, {C(10), Y(0)}}}}},
    {{{2, {{X(0), Y(-8)}, {X(0), Y(8)}}}, {2, {{X(-8), Y(0)}, {X(8), Y(0)}}}}},
    {{{2, {{W(2), Y(-8)}, {W(2), Y(8)}}}, {2, {{W(2), Y(0)}, {W(10), Y(0)}}}}},
    {{{3, {{C(2), H(10)}, {C(2), H(2)}, {C(10), H(2)}}}, {0, {}}}},
    {{{2, {{X(0), H(10)}, {X(0), H(2)}}}, {2, {{X(-8), H(2)}, {X(8), H(2)}}}}},
    {{{3, {{W(2), H(10)}, {W(2), H(2)}, {W(10), H(2)}}}, {0, {}}}},
};

double FactorOf(int32_t unitKind)
{
    return mivo_doc_unit::PerInch(CQV_MivoDocUnit(unitKind));
}

} // namespace

// ---- the reference-point control

CQV_MivoControlPropertiesPosition::~CQV_MivoControlPropertiesPosition()
{
    if (QV_NATIVE_VIEW view = GetNativeHandle())
        QV_ReleasePropView(view);
}

// Returns false if the view cannot be connected. The size is taken from the view's frame now,
// since OnMouseDown divides by it; an empty frame leaves the size as it was.
bool CQV_MivoControlPropertiesPosition::Attach(QV_NATIVE_VIEW view)
{
    if (!QV_AttachPropControl(this, view, this))
        return false;
    const QV_RECT frame = QV_GetPropViewFrame(view);
    if (frame.Width() > 0 && frame.Height() > 0)
        SetClientSize(frame.Width(), frame.Height());
    return true;
}

void CQV_MivoControlPropertiesPosition::Enable(bool enable)
{
    // Kept here as well as in the base class because OnMouseDown tests this flag itself.
    m_bEnabled = enable;
    CQV_Control::Enable(enable);
}

void CQV_MivoControlPropertiesPosition::SetClientSize(int64_t width, int64_t height)
{
    m_Width = width;
    m_Height = height;
}

// Finds which ninth of the control was hit, makes it the reference point and shows the position
// for it. Returns true when disabled, without changing anything, and false after a click was
// taken.
bool CQV_MivoControlPropertiesPosition::OnMouseDown(int64_t x, int64_t y, uint64_t)
{
    if (!m_bEnabled)
        return true;
    // Whole-number thirds leave a remainder at the far edge: at width 50 a third is 16, and x = 49
    // gives column 3. The tests below therefore send anything but 0 and 1 to the last column or
    // row. A control under 3 wide has a third of 0 and uses column 0, which avoids dividing by
    // zero.
    const int64_t thirdW = m_Width / 3, thirdH = m_Height / 3;
    const int64_t column = thirdW > 0 ? x / thirdW : 0;
    const int64_t row = thirdH > 0 ? y / thirdH : 0;
    const int64_t base = row == 1 ? 3 : row == 0 ? 0 : 6;
    const int64_t point = base + (column == 1 ? 1 : column == 0 ? 0 : 2);
    spdlog::debug("Mouse {}, {}", x, y);
    if (m_pSection) {
        // The host must have the new point before ShowPosition runs, because ShowX and ShowY ask
        // it for the point.
        if (CQV_MivoPropertiesHost* host = m_pSection->GetHost())
            host->SetReferencePoint(point);
        m_pSection->ShowPosition();
    }
    if (QV_NATIVE_VIEW view = GetNativeHandle())
        QV_RedrawPropView(view);
    return false;
}

// Paints the background, the frame and nine small squares, then marks the current point in red.
// The context is saved and restored around it, so colour and line width do not leak to the caller.
void CQV_MivoControlPropertiesPosition::Draw(cairo_t* pContext, int64_t width, int64_t height)
{
    const double w = double(width), h = double(height);
    cairo_save(pContext);
    cairo_set_source_rgb(pContext, 1, 1, 1);
    cairo_rectangle(pContext, 0, 0, w, h);
    cairo_fill(pContext);
    cairo_set_line_width(pContext, 1);
    cairo_set_source_rgb(pContext, 0.6, 0.6, 0.6);
    // The half-unit inset centres the one-wide line on whole pixels, which keeps the frame sharp
    // and inside the control.
    cairo_rectangle(pContext, 0.5, 0.5, w - 1, h - 1);
    cairo_stroke(pContext);
    cairo_set_source_rgb(pContext, 0, 0, 0);
    // Left or top edges of the 4 by 4 squares: at width 50 they are 2, 23 and 44, so the outer
    // ones stay 2 from the border.
    for (double x : {2.0, w * 0.5 - 2, w - 6})
        for (double y : {2.0, h * 0.5 - 2, h - 6})
            cairo_rectangle(pContext, x, y, 4, 4);
    cairo_fill(pContext);
    int64_t point = 0;
    if (m_pSection)
        if (CQV_MivoPropertiesHost* host = m_pSection->GetHost())
            point = host->GetReferencePoint();
    // The point indexes a table of nine, so a value out of range falls back to the top left.
    if (point < 0 || point > 8)
        point = 0;
    // Cut to whole units, so a width of 51 puts the centre at 25 and not at 25.5.
    const double cx = double(int64_t(w * 0.5)), cy = double(int64_t(h * 0.5));
    cairo_set_line_width(pContext, 2);
    cairo_set_source_rgb(pContext, 1, 0, 0);
    for (const INDICATOR_LINE& line : kIndicators[point].lines) {
        for (int i = 0; i < line.count; ++i) {
            const double px = Term(line.p[i][0], w, h, cx, cy), py = Term(line.p[i][1], w, h, cx, cy);
            if (i == 0)
                cairo_move_to(pContext, px, py);
            else
                cairo_line_to(pContext, px, py);
        }
        // cairo_stroke also clears the path, so the next polyline starts afresh.
        if (line.count)
            cairo_stroke(pContext);
    }
    cairo_restore(pContext);
}

// ---- the section

CQV_MivoPropertiesSectionUI4PosSize::CQV_MivoPropertiesSectionUI4PosSize(CQV_MivoPropertiesUI4* pOwner)
    : CQV_MivoPropertiesSectionUI4(pOwner, "CQVNS_MivoPropPosSizeViewController", 270, 2),
      m_pEditX(std::make_unique<CQV_ControlEditBoxMeasure>()),
      m_pEditY(std::make_unique<CQV_ControlEditBoxMeasure>()),
      m_pEditW(std::make_unique<CQV_ControlEditBoxMeasure>()),
      m_pEditH(std::make_unique<CQV_ControlEditBoxMeasure>())
{
}

CQV_MivoPropertiesSectionUI4PosSize::~CQV_MivoPropertiesSectionUI4PosSize() = default;

// Searches the shared table for the code and returns the section's own button, or null if the code
// is not one of the fourteen.
CQV_ControlButton* CQV_MivoPropertiesSectionUI4PosSize::GetButton(uint64_t code)
{
    for (int i = 0; i < 14; ++i)
        if (QV_FourCC(kButtons[i].pCode) == code)
            return &m_Buttons[i];
    return nullptr;
}

bool CQV_MivoPropertiesSectionUI4PosSize::AttachSectionControls()
{
    const struct {
        char pCode[5];
        CQV_Control* pControl;
        unsigned long nToolTip;
    } controls[] = {
        {"ePsx", m_pEditX.get(), 2106},     {"ePsy", m_pEditY.get(), 2107},     {"ePsw", m_pEditW.get(), 2108},
        {"ePsh", m_pEditH.get(), 2109},     {"cRat", &m_CheckKeep, 2114}, {"mAlp", &m_comboAlign, 0},
        {"uPsa", &m_contorlPosition, 2198},
    };
    bool all = true;
    for (const auto& c : controls) {
        // The call stands before "&& all" so that every control is still attached after one has
        // failed; the other way round, the first failure would skip the rest.
        all = AttachControl(QV_FourCC(c.pCode), c.pControl) && all;
        if (c.nToolTip)
            m_ToolTips.AddTool(c.pControl, c.nToolTip);
    }
    for (int i = 0; i < 14; ++i) {
        all = AttachControl(QV_FourCC(kButtons[i].pCode), &m_Buttons[i]) && all;
        m_ToolTips.AddTool(&m_Buttons[i], kButtons[i].nToolTip);
    }
    return all;
}

// Sets up the four boxes from one table, then the alignment list, the pictures and the focus
// order. The buttons' pictures come from the shared table, so each index matches its code.
bool CQV_MivoPropertiesSectionUI4PosSize::InitSectionControls()
{
    const struct {
        CQV_ControlEditBoxMeasure* pBox;
        uint64_t code;
        double min;
        void (CQV_MivoPropertiesSectionUI4PosSize::*pChanged)(CQV_ControlEditBox*);
    } boxes[] = {
        {m_pEditX.get(), QV_FourCC("ePsx"), -99999, &CQV_MivoPropertiesSectionUI4PosSize::OnXChanged},
        {m_pEditY.get(), QV_FourCC("ePsy"), -99999, &CQV_MivoPropertiesSectionUI4PosSize::OnYChanged},
        {m_pEditW.get(), QV_FourCC("ePsw"), 0.1, &CQV_MivoPropertiesSectionUI4PosSize::OnWidthChanged},
        {m_pEditH.get(), QV_FourCC("ePsh"), 0.1, &CQV_MivoPropertiesSectionUI4PosSize::OnHeightChanged},
    };
    for (const auto& b : boxes) {
        // The filter only tells the stepper to step decimals: a measure box takes any
        // character, so that a unit may follow the number.
        b.pBox->SetCharFilter(b.min < 0 ? QV_EDIT_FILTER_SIGNED_DECIMAL : QV_EDIT_FILTER_DECIMAL);
        b.pBox->SetStepDecimals(3);
        b.pBox->SetNotifyDialog(this, int64_t(b.code));
        b.pBox->AttachArrows(0, 0, b.min, 99999, 0.25);
        auto* changed = new TQV_Delegate1<CQV_ControlEditBox*>;
        changed->Bind(this, b.pChanged);
        b.pBox->m_OnChange.AddHandler(changed);
    }
    m_comboAlign.ResetContent();
    m_comboAlign.AddStringId(1304);
    m_comboAlign.AddStringId(1305);
    ShowAlignMode();
    for (int i = 0; i < 14; ++i)
        m_Buttons[i].SetImage(kButtons[i].pImage, 0);
    // The focus moves through X, Y, width and height in this order.
    const uint64_t ring[] = {QV_FourCC("ePsx"), QV_FourCC("ePsy"), QV_FourCC("ePsw"), QV_FourCC("ePsh")};
    QV_SetPropFocusRing(this, ring, 4);
    return true;
}

void CQV_MivoPropertiesSectionUI4PosSize::ShowAlignMode()
{
    CQV_MivoPropertiesHost* host = GetHost();
    // Row 0 is the page and row 1 the selection, as OnAlignModeChanged reads them; without a host
    // the selection row is shown.
    m_comboAlign.SetCurSel(host && host->IsAlignToPage() ? 0 : 1);
}

// Sets the factor and the boxes' unit together, because the Read methods divide by the factor
// whatever the box displays.
void CQV_MivoPropertiesSectionUI4PosSize::SetUnits(int32_t unitKind)
{
    QV_MeasureUnit unit = QV_MeasureUnit::Inch;
    mivo_doc_unit::ScaleOfCode(unitKind, &m_Factor, &unit);
    for (CQV_ControlEditBoxMeasure* box : {m_pEditX.get(), m_pEditY.get(), m_pEditW.get(), m_pEditH.get()})
        box->SetUnits(unit, true);
}

// Shows the left edge, the middle or the right edge, according to the reference point's column.
// With point 5 the column is 5 % 3 = 2, so bounds from 1 to 3 inches show 3, or 76.2 in mm. ReadX
// is the inverse and has to change with it.
void CQV_MivoPropertiesSectionUI4PosSize::ShowX(const CQV_Rect<double>& b)
{
    const int64_t column = (GetHost() ? GetHost()->GetReferencePoint() : 0) % 3;
    const double x = column == 0 ? b.left : column == 1 ? b.left + (b.right - b.left) * 0.5 : b.right;
    m_pEditX->SetDouble(0, 3, false, x * m_Factor);
}

void CQV_MivoPropertiesSectionUI4PosSize::ShowY(const CQV_Rect<double>& b)
{
    // Division gives the row: point 5 is in row 1, so the vertical middle is shown.
    const int64_t row = (GetHost() ? GetHost()->GetReferencePoint() : 0) / 3;
    const double y = row == 0 ? b.top : row == 1 ? b.top + (b.bottom - b.top) * 0.5 : b.bottom;
    m_pEditY->SetDouble(0, 3, false, y * m_Factor);
}

// Fills all four boxes from the selection. With nothing selected it returns and leaves the old
// numbers in place.
void CQV_MivoPropertiesSectionUI4PosSize::ShowSelectionValues()
{
    CQV_MivoData* document = GetDocument();
    CQV_MivoSelection* selection = GetSelection();
    if (!document || !selection || selection->CountObjects(nullptr) == 0)
        return;
    // Worked out from the document again, so the numbers are scaled by its present unit whoever
    // calls.
    m_Factor = FactorOf(document->m_Units);
    CQV_Rect<double> bounds;
    selection->GetBounds(bounds, 0);
    ShowX(bounds);
    ShowY(bounds);
    double w = 0, h = 0;
    // Width and height come from GetSize and not from the bounds used for X and Y; ApplyEditSize
    // compares against the same source.
    selection->GetSize(&w, &h);
    m_pEditW->SetDouble(0, 3, false, w * m_Factor);
    m_pEditH->SetDouble(0, 3, false, h * m_Factor);
}

void CQV_MivoPropertiesSectionUI4PosSize::UpdateControls()
{
    ShowAlignMode();
    CQV_MivoData* document = GetDocument();
    if (!document)
        return;
    // The unit is set before the values, which are scaled by it, and also when nothing is
    // selected.
    SetUnits(document->m_Units);
    CQV_MivoSelection* selection = GetSelection();
    if (selection && selection->CountObjects(nullptr) > 0) {
        ShowSelectionValues();
        m_CheckKeep.SetCheck(selection->GetKeepAspectRatio());
        EnableControls(true);
        return;
    }
    EnableControls(false);
}

void CQV_MivoPropertiesSectionUI4PosSize::OnUnitsChanged()
{
    if (CQV_MivoData* document = GetDocument())
        SetUnits(document->m_Units);
}

// Switches the boxes, the list and the buttons that act on a selection; the reference-point
// control is not among them.
void CQV_MivoPropertiesSectionUI4PosSize::EnableControls(bool enable)
{
    m_pEditX->Enable(enable);
    m_pEditY->Enable(enable);
    for (int i = 0; i < 10; ++i)
        m_Buttons[i].Enable(enable);
    m_comboAlign.Enable(enable);
    m_pEditW->Enable(enable);
    m_pEditH->Enable(enable);
    m_CheckKeep.Enable(enable);
    for (int i = 10; i < 14; ++i)
        m_Buttons[i].Enable(enable);
}

// Shows X and Y again and leaves the size boxes alone, as width and height do not depend on the
// reference point.
void CQV_MivoPropertiesSectionUI4PosSize::ShowPosition()
{
    CQV_MivoSelection* selection = GetSelection();
    if (!GetDocument() || !selection)
        return;
    CQV_Rect<double> bounds;
    selection->GetBounds(bounds, 0);
    ShowX(bounds);
    ShowY(bounds);
}

// Converts the typed X to inches and then to the selection's left edge, which is what SetX is
// given. False means no selection or no valid number, and the output is then untouched.
bool CQV_MivoPropertiesSectionUI4PosSize::ReadX(double* pValue)
{
    double value = 0;
    CQV_MivoSelection* selection = GetSelection();
    if (!selection || !m_pEditX->GetDoubleChecked(&value))
        return false;
    value /= m_Factor;
    CQV_Rect<double> b;
    selection->GetBounds(b, 0);
    const int64_t column = (GetHost() ? GetHost()->GetReferencePoint() : 0) % 3;
    // For example, 76.2 mm is 3 inches; if that is the right edge of a selection 2 wide, the left
    // edge is 1.
    if (column == 1)
        value -= (b.right - b.left) * 0.5;
    else if (column == 2)
        value -= b.right - b.left;
    *pValue = value;
    return true;
}

// The vertical counterpart of ReadX, giving the top edge: 4 inches typed for the middle of a
// selection 2 high returns 3.
bool CQV_MivoPropertiesSectionUI4PosSize::ReadY(double* pValue)
{
    double value = 0;
    CQV_MivoSelection* selection = GetSelection();
    if (!selection || !m_pEditY->GetDoubleChecked(&value))
        return false;
    value /= m_Factor;
    CQV_Rect<double> b;
    selection->GetBounds(b, 0);
    const int64_t row = (GetHost() ? GetHost()->GetReferencePoint() : 0) / 3;
    if (row == 1)
        value -= (b.bottom - b.top) * 0.5;
    else if (row == 2)
        value -= b.bottom - b.top;
    *pValue = value;
    return true;
}

// Returns inches. A number of zero or less becomes 0.01, so the selection is never asked for an
// empty or negative width; text that is no number returns false.
bool CQV_MivoPropertiesSectionUI4PosSize::ReadWidth(double* pValue)
{
    double value = 0;
    if (!m_pEditW->GetDoubleChecked(&value))
        return false;
    value /= m_Factor;
    *pValue = value <= 0 ? 0.01 : value;
    return true;
}

bool CQV_MivoPropertiesSectionUI4PosSize::ReadHeight(double* pValue)
{
    double value = 0;
    if (!m_pEditH->GetDoubleChecked(&value))
        return false;
    value /= m_Factor;
    *pValue = value <= 0 ? 0.01 : value;
    return true;
}

// Runs one edit and makes an undo step of it. Returns true if the edit changed something, and
// false if it did not or if the host, document or selection is missing. A non-zero state is set on
// the selection for UpdateEffects: typed moves pass 1, resizes 2, and the button edits 0, which
// skips that part.
template <typename Edit>
bool CQV_MivoPropertiesSectionUI4PosSize::RunEdit(unsigned long title, int state, Edit&& edit)
{
    CQV_MivoPropertiesHost* host = GetHost();
    CQV_MivoSelection* selection = GetSelection();
    if (!host || !GetDocument() || !selection)
        return false;
    CQV_UndoAction_Mivo* action = host->NewUndoAction(title, 0);
    // The host may return no action; the edit then still runs, without an undo step.
    if (action)
        action->Begin(CQV_UndoAction_Mivo::kModeItems);
    // The counter is shared, so it is cleared first; otherwise earlier changes would make an empty
    // edit look like a real one.
    Mivo_ResetModifyCount();
    // Must come before the edit, since afterwards the earlier transforms are gone.
    selection->SaveTransforms();
    edit(*selection);
    if (state) {
        selection->SetStateAll(state);
        if (Mivo_GetModifyCount(false) != 0)
            selection->UpdateEffects();
        // Back to 0 before the test below, so that an edit without changes does not leave the
        // state set either.
        selection->SetStateAll(0);
    }
    if (Mivo_GetModifyCount(true) == 0) {
        // Not yet handed to the host, so it is deleted here; deleting null does nothing.
        delete action;
        return false;
    }
    if (action) {
        selection->RecordTransforms(action);
        action->Commit();
        action->End(CQV_UndoAction_Mivo::kModeItems);
        // The last use of the action here: once added it belongs to the host's undo list.
        host->AddUndoAction(action, 0);
    }
    return true;
}

// Takes RunEdit's result and does nothing for an edit that changed nothing. Otherwise it redraws
// the mat and reloads the boxes, which also replaces the typed text with the resulting value.
void CQV_MivoPropertiesSectionUI4PosSize::Refreshed(bool recorded, bool layers)
{
    if (!recorded)
        return;
    if (CQV_MivoPropertiesHost* host = GetHost()) {
        host->RedrawMat(0);
        if (layers)
            host->RefreshLayersPanel(false);
    }
    UpdateControls();
}

void CQV_MivoPropertiesSectionUI4PosSize::ApplyEditX()
{
    double x = 0;
    if (!GetDocument())
        return;
    if (!ReadX(&x)) {
        // Text that cannot be read is replaced by the box's last value, and no undo step is begun.
        m_pEditX->ReformatValue(false);
        return;
    }
    Refreshed(RunEdit(kTitleMove, 1, [x](CQV_MivoSelection& s) { s.SetX(x); }), false);
}

void CQV_MivoPropertiesSectionUI4PosSize::ApplyEditY()
{
    double y = 0;
    if (!GetDocument())
        return;
    if (!ReadY(&y)) {
        m_pEditY->ReformatValue(false);
        return;
    }
    Refreshed(RunEdit(kTitleMove, 1, [y](CQV_MivoSelection& s) { s.SetY(y); }), false);
}

void CQV_MivoPropertiesSectionUI4PosSize::ApplyEditWidth()
{
    ApplyEditSize(true);
}

void CQV_MivoPropertiesSectionUI4PosSize::ApplyEditHeight()
{
    ApplyEditSize(false);
}

// Shared by both size boxes; the flag says which one was edited. The value is read first, then
// compared with the present size, and only a real change reaches RunEdit.
void CQV_MivoPropertiesSectionUI4PosSize::ApplyEditSize(bool width)
{
    double value = 0;
    CQV_MivoSelection* selection = GetSelection();
    if (!GetDocument() || !selection)
        return;
    if (!(width ? ReadWidth(&value) : ReadHeight(&value))) {
        (width ? m_pEditW : m_pEditH)->ReformatValue(false);
        return;
    }
    // The box reports its end more than once (Return, then leaving it): a size that is
    // already the selection's changes nothing and leaves no undo step.
    double w = 0, h = 0;
    selection->GetSize(&w, &h);
    // The comparison is in inches, after conversion: a width of 2 read back as 2.0000004 differs
    // by 0.0000004 and counts as the same.
    if (std::fabs((width ? w : h) - value) < kSameSizeInches) {
        (width ? m_pEditW : m_pEditH)->ReformatValue(false);
        return;
    }
    // Resizing keeps the top-left corner whatever the reference point.
    double left = 0, top = 0;
    selection->GetPosition(&left, &top);
    // Read from the box and passed with the size, so the selection can adjust the other side too.
    const bool keep = m_CheckKeep.GetCheck();
    Refreshed(RunEdit(kTitleResize, 2,
                      [&](CQV_MivoSelection& s) {
                          if (width)
                              s.SetWidth(keep, value);
                          else
                              s.SetHeight(keep, value);
                          // Puts the corner back after the resize and within the same edit, so
                          // undo returns size and position in one step.
                          s.MoveTo(left, top);
                      }),
              true);
}

// Uses only the signs of its arguments; the distance is the host's increment. Left and right are
// tested first, then up, and all else moves down, so callers pass one non-zero value.
void CQV_MivoPropertiesSectionUI4PosSize::Nudge(double dx, double dy)
{
    CQV_MivoPropertiesHost* host = GetHost();
    if (!host || !GetDocument())
        return;
    const double step = host->GetNudgeIncrement();
    RunEdit(kTitleMove, 0, [&](CQV_MivoSelection& s) {
        if (dx < 0)
            s.MoveLeft(step);
        else if (dx > 0)
            s.MoveRight(step);
        else if (dy < 0)
            s.MoveUp(step);
        else
            s.MoveDown(step);
    });
    CQV_MivoSelection* selection = GetSelection();
    CQV_Rect<double> bounds;
    if (selection)
        selection->GetBounds(bounds, 0);
    // Only the coordinate along the nudge can have changed, so only its box is rewritten.
    if (dx != 0)
        ShowX(bounds);
    else
        ShowY(bounds);
    host->RedrawMat(0);
}

void CQV_MivoPropertiesSectionUI4PosSize::NudgeLeft() { Nudge(-1, 0); }
void CQV_MivoPropertiesSectionUI4PosSize::NudgeRight() { Nudge(1, 0); }
void CQV_MivoPropertiesSectionUI4PosSize::NudgeUp() { Nudge(0, -1); }
void CQV_MivoPropertiesSectionUI4PosSize::NudgeDown() { Nudge(0, 1); }

// Gives the rectangle to align to, the selection's own bounds or the page's cutting area. When it
// returns false the output has not been written.
bool CQV_MivoPropertiesSectionUI4PosSize::GetAlignRect(CQV_Rect<double>* pRect)
{
    CQV_MivoData* document = GetDocument();
    CQV_MivoSelection* selection = GetSelection();
    CQV_MivoPropertiesHost* host = GetHost();
    if (!document || !selection || !host)
        return false;
    if (!host->IsAlignToPage()) {
        selection->GetBounds(*pRect, 0);
        return true;
    }
    return Mivo_GetAlignPageRect(document, pRect);
}

// Swaps the axes for orientation 1: a stored area 24 across and 12 down becomes one 12 wide and 24
// high.
bool Mivo_GetAlignPageRect(const CQV_MivoData* document, CQV_Rect<double>* pRect)
{
    if (!document || !pRect)
        return false;
    pRect->left = document->GetCutAreaLeft();
    pRect->right = document->GetCutAreaRight();
    pRect->top = document->GetCutAreaTop();
    pRect->bottom = document->GetCutAreaBottom();
    // A vertical document's cutting area is stored across.
    if (document->m_Orientation == 1)
        *pRect = CQV_Rect<double>(document->GetCutAreaTop(), document->GetCutAreaLeft(), document->GetCutAreaBottom(),
                                  document->GetCutAreaRight());
    return true;
}

// Codes 0 to 2 align left, centre and right, and 3 to 5 top, centre and bottom.
void CQV_MivoPropertiesSectionUI4PosSize::Align(int how)
{
    CQV_Rect<double> r;
    // Fetched before the edit, so objects moving during the alignment do not shift the target.
    if (!GetAlignRect(&r))
        return;
    RunEdit(kTitleMove, 0, [&](CQV_MivoSelection& s) {
        switch (how) {
        case 0:
            s.AlignLeft(r);
            break;
        case 1:
            s.AlignCenterHorizontally(r);
            break;
        case 2:
            s.AlignRight(r);
            break;
        case 3:
            s.AlignTop(r);
            break;
        case 4:
            s.AlignCenterVertically(r);
            break;
        default:
            s.AlignBottom(r);
            break;
        }
    });
    CQV_Rect<double> bounds;
    if (CQV_MivoSelection* selection = GetSelection())
        selection->GetBounds(bounds, 0);
    // The split follows the codes: below 3 the move was horizontal and X is shown, otherwise Y.
    if (how < 3)
        ShowX(bounds);
    else
        ShowY(bounds);
    if (CQV_MivoPropertiesHost* host = GetHost())
        host->RedrawMat(0);
}

void CQV_MivoPropertiesSectionUI4PosSize::AlignLeft() { Align(0); }
void CQV_MivoPropertiesSectionUI4PosSize::AlignCenterH() { Align(1); }
void CQV_MivoPropertiesSectionUI4PosSize::AlignRight() { Align(2); }
void CQV_MivoPropertiesSectionUI4PosSize::AlignTop() { Align(3); }
void CQV_MivoPropertiesSectionUI4PosSize::AlignCenterV() { Align(4); }
void CQV_MivoPropertiesSectionUI4PosSize::AlignBottom() { Align(5); }

void CQV_MivoPropertiesSectionUI4PosSize::Rotate(double angle)
{
    if (!GetDocument() || !GetSelection())
        return;
    RunEdit(kTitleRotate, 0, [angle](CQV_MivoSelection& s) {
        double cx = 0, cy = 0;
        s.GetCenter(&cx, &cy);
        // The centre is set on each call, so the selection turns about its present middle and not
        // about a centre left from an earlier rotation.
        s.SetRotationCenter(cx, cy);
        s.Rotate(angle);
    });
    // A turn can change the bounds in both directions, so all four boxes are filled again.
    ShowSelectionValues();
    if (CQV_MivoPropertiesHost* host = GetHost())
        host->RedrawMat(0);
}

// Positive angles turn counterclockwise, so clockwise is negative.
void CQV_MivoPropertiesSectionUI4PosSize::RotateClockwise() { Rotate(-45); }
void CQV_MivoPropertiesSectionUI4PosSize::RotateCounterClockwise() { Rotate(45); }

// The host does the whole flip; no undo step, redraw or refresh is added here.
void CQV_MivoPropertiesSectionUI4PosSize::FlipHorizontal()
{
    if (CQV_MivoPropertiesHost* host = GetHost())
        host->FlipHorizontal();
}

void CQV_MivoPropertiesSectionUI4PosSize::FlipVertical()
{
    if (CQV_MivoPropertiesHost* host = GetHost())
        host->FlipVertical();
}

// Stores the choice with the selection, from which UpdateControls reads it back. Nothing is
// resized until a new width or height is entered.
void CQV_MivoPropertiesSectionUI4PosSize::OnKeepProportions()
{
    CQV_MivoSelection* selection = GetSelection();
    if (!GetDocument() || !selection)
        return;
    selection->SetKeepAspectRatio(m_CheckKeep.GetCheck());
}

void CQV_MivoPropertiesSectionUI4PosSize::OnAlignModeChanged()
{
    CQV_MivoPropertiesHost* host = GetHost();
    if (!host)
        return;
    // Row 0 means the page; anything else, including no row at all, means the selection. The menu
    // is updated after the setting so that it shows the new state.
    host->SetAlignToPage(m_comboAlign.GetCurSel() == 0);
    host->UpdateAlignMenu();
}

// Tries the fourteen buttons first, then the two remaining controls. Returns 1 when the code was
// handled here, even if the action found nothing to do, and 0 otherwise.
int CQV_MivoPropertiesSectionUI4PosSize::OnCommand(uint64_t command, int64_t*)
{
    using Handler = void (CQV_MivoPropertiesSectionUI4PosSize::*)();
    // Runs parallel to kButtons; a button added, removed or moved there needs the same change
    // here, or codes will run the wrong handler.
    static const Handler kButtonHandlers[14] = {
        &CQV_MivoPropertiesSectionUI4PosSize::NudgeLeft,     &CQV_MivoPropertiesSectionUI4PosSize::NudgeRight,
        &CQV_MivoPropertiesSectionUI4PosSize::NudgeUp,       &CQV_MivoPropertiesSectionUI4PosSize::NudgeDown,
        &CQV_MivoPropertiesSectionUI4PosSize::AlignLeft,     &CQV_MivoPropertiesSectionUI4PosSize::AlignCenterH,
        &CQV_MivoPropertiesSectionUI4PosSize::AlignRight,    &CQV_MivoPropertiesSectionUI4PosSize::AlignTop,
        &CQV_MivoPropertiesSectionUI4PosSize::AlignCenterV,  &CQV_MivoPropertiesSectionUI4PosSize::AlignBottom,
        &CQV_MivoPropertiesSectionUI4PosSize::RotateClockwise,
        &CQV_MivoPropertiesSectionUI4PosSize::RotateCounterClockwise,
        &CQV_MivoPropertiesSectionUI4PosSize::FlipHorizontal, &CQV_MivoPropertiesSectionUI4PosSize::FlipVertical,
    };
    for (int i = 0; i < 14; ++i)
        if (command == QV_FourCC(kButtons[i].pCode)) {
            (this->*kButtonHandlers[i])();
            return 1;
        }
    if (command == QV_FourCC("cRat")) {
        OnKeepProportions();
        return 1;
    }
    if (command == QV_FourCC("mAlp")) {
        OnAlignModeChanged();
        return 1;
    }
    return 0;
}

// Tells the boxes apart by address and applies the one just left. Returns 1 for any of the four,
// even if its text was refused and reformatted, and 0 for other controls.
int CQV_MivoPropertiesSectionUI4PosSize::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    if (pControl == m_pEditX.get())
        ApplyEditX();
    else if (pControl == m_pEditY.get())
        ApplyEditY();
    else if (pControl == m_pEditW.get())
        ApplyEditWidth();
    else if (pControl == m_pEditH.get())
        ApplyEditHeight();
    else
        return 0;
    return 1;
}

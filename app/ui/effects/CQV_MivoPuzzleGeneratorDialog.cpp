/*
 * Turns the boxes into a puzzle shape: SaveToSettings fills m_Settings, and RebuildPreview
 * generates the shape from it and notes the settings used in m_Built. OnOK keeps the current
 * pattern when the two match and generates a new one otherwise. m_pPuzzle owns the shape until it
 * goes to the page, while m_Preview only points to it. The preview control is therefore emptied
 * before the shape is deleted or given away.
 */
#include "app/ui/effects/CQV_MivoPuzzleGeneratorDialog.h"

#include <cmath>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"

namespace {

enum : unsigned long {
    kPuzzleTextOutOfRangeTitle = 10001,
    kPuzzleTextTooManyPieces = 22702,
};
constexpr int32_t kPuzzleFilterDigits = 4;
constexpr int32_t kPuzzleFilterDecimal = 6;

}  // namespace

CQV_MivoPuzzleGeneratorDialog::CQV_MivoPuzzleGeneratorDialog(CQV_MivoWorkspaceHost* pWorkspace)
    : CQV_MivoShapeMakerWindow(pWorkspace)
{
}

CQV_MivoPuzzleGeneratorDialog::~CQV_MivoPuzzleGeneratorDialog()
{
    // Members are destroyed only after this body, so the control can still be told to let go of
    // the shape before DeletePuzzle frees it.
    m_controlPreview.Draw(nullptr, 0);
    DeletePuzzle();
}

bool CQV_MivoPuzzleGeneratorDialog::AttachControls()
{
    AttachControl(QV_FourCC("uPrv"), &m_controlPreview);
    AttachControl(QV_FourCC("ePzw"), &m_editWidth);
    AttachControl(QV_FourCC("ePzh"), &m_editHeight);
    AttachControl(QV_FourCC("ePzr"), &m_editCornerRadius);
    AttachControl(QV_FourCC("eCol"), &m_editColumns);
    AttachControl(QV_FourCC("eRow"), &m_editRows);
    AttachControl(QV_FourCC("eVar"), &m_editVariance);
    AttachControl(QV_FourCC("bUpd"), &m_buttonPreview);
    AttachControl(QV_FourCC("ok  "), &m_buttonOk);
    AttachControl(QV_FourCC("not!"), &m_buttonCancel);
    return true;
}

bool CQV_MivoPuzzleGeneratorDialog::InitControls()
{
    for (CQV_ControlEditBoxMeasure* box : {&m_editWidth, &m_editHeight}) {
        box->SetCharFilter(kPuzzleFilterDecimal);
        box->AttachArrows(0, 0, 0.1, 99999, 1);
    }
    m_editCornerRadius.SetCharFilter(kPuzzleFilterDecimal);
    m_editCornerRadius.AttachArrows(0, 0, 0.1, 10, 0.5);
    for (CQV_ControlEditBox* box : {&m_editColumns, &m_editRows}) {
        box->SetCharFilter(kPuzzleFilterDigits);
        // The arrows stop at 200, but a larger count can still be typed, so ReadCount tests the
        // limit again.
        box->AttachArrows(0, 0, 1, double(QV_PUZZLE_MAX_PIECES), 1);
    }
    m_editVariance.SetCharFilter(kPuzzleFilterDecimal);
    m_editVariance.AttachArrows(0, 0, 0, 100, 0.5);
    // The list type is spelled out because the pointers are of two classes, and a plain braced
    // list could not deduce a common one.
    for (CQV_ControlEditBox* box : std::initializer_list<CQV_ControlEditBox*>{
             &m_editWidth, &m_editHeight, &m_editCornerRadius, &m_editColumns, &m_editRows, &m_editVariance})
        box->SetNotifyDialog(this, 0);
    return true;
}

void CQV_MivoPuzzleGeneratorDialog::SetUnits(int32_t units)
{
    SetBoxUnits(units, {&m_editWidth, &m_editHeight, &m_editCornerRadius});
}

void CQV_MivoPuzzleGeneratorDialog::ShowSettings()
{
    // Lengths are multiplied by the unit factor here and divided by it in SaveToSettings; the
    // counts and the variation have no unit and pass unchanged.
    m_editWidth.SetDouble(0, 2, false, m_Settings.width * m_dUnitFactor);
    m_editHeight.SetDouble(0, 2, false, m_Settings.height * m_dUnitFactor);
    m_editCornerRadius.SetDouble(0, 2, false, m_Settings.cornerRadius * m_dUnitFactor);
    m_editColumns.SetInt(m_Settings.columns, false);
    m_editRows.SetInt(m_Settings.rows, false);
    m_editVariance.SetDouble(0, 1, false, m_Settings.variation);
}

void CQV_MivoPuzzleGeneratorDialog::LoadFromSettings()
{
    const CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    if (document) {
        double w = 0, h = 0;
        document->GetOrientedMatSize(&w, &h);
        m_Settings.SetWidth(w);
        m_Settings.SetHeight(h);
        // Uses the width as it stands in m_Settings after the setter. A width of 12.5 gives 12
        // columns and 12 rows, and one of 300 is capped at 200.
        const int64_t pieces = std::min<int64_t>(int64_t(std::floor(m_Settings.width)), QV_PUZZLE_MAX_PIECES);
        m_Settings.SetColumns(pieces);
        m_Settings.SetRows(pieces);
    }
    SetUnits(document ? document->m_Units : 0);
    ShowSettings();
    RebuildPreview();
}

bool CQV_MivoPuzzleGeneratorDialog::ReadCount(CQV_ControlEditBox& box, bool (PUZZLE_SETTINGS::*setter)(int64_t))
{
    int64_t n = 0;
    // A box without a readable number keeps the former count and is no failure. A count above the
    // limit gets a message, while one the setter refuses returns false with no message from here.
    if (!box.GetIntChecked(&n))
        return true;
    if (n > QV_PUZZLE_MAX_PIECES) {
        Mivo_MessageBoxId(this, kPuzzleTextOutOfRangeTitle, kPuzzleTextTooManyPieces);
        return false;
    }
    return (m_Settings.*setter)(n);
}

bool CQV_MivoPuzzleGeneratorDialog::SaveToSettings()
{
    // Reads one length box; without a number the former value stays and the step succeeds.
    const auto length = [&](CQV_ControlEditBoxMeasure& box, bool (PUZZLE_SETTINGS::*setter)(double)) {
        double v = 0;
        return !box.GetDoubleChecked(&v) || (m_Settings.*setter)(v / m_dUnitFactor);
    };
    // The boxes are read in turn and the first refusal ends the run, so values accepted before it
    // remain in m_Settings.
    if (!length(m_editWidth, &PUZZLE_SETTINGS::SetWidth) || !length(m_editHeight, &PUZZLE_SETTINGS::SetHeight) ||
        !length(m_editCornerRadius, &PUZZLE_SETTINGS::SetCornerRadius))
        return false;
    if (!ReadCount(m_editColumns, &PUZZLE_SETTINGS::SetColumns) || !ReadCount(m_editRows, &PUZZLE_SETTINGS::SetRows))
        return false;
    double variance = 0;
    if (m_editVariance.GetDoubleChecked(&variance) && !m_Settings.SetVariation(variance))
        return false;
    return true;
}

bool CQV_MivoPuzzleGeneratorDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    LoadFromSettings();
    return true;
}

int CQV_MivoPuzzleGeneratorDialog::OnSize(int64_t width, int64_t height)
{
    // The window's layout moves and sizes the controls; the preview refits.
    CQV_Dialog::OnSize(width, height);
    // The control is emptied and given the same shape again once the layout has its new size.
    // Nothing is generated here, so resizing the window does not change the pattern.
    m_controlPreview.Draw(nullptr, 0);
    if (!m_Preview.empty())
        m_controlPreview.Draw(&m_Preview, 0);
    return 1;
}

bool CQV_MivoPuzzleGeneratorDialog::OnEditEnd(CQV_Control* pControl)
{
    // Only the width and height boxes are rewritten with their parsed value; for the others the
    // method returns false.
    CQV_ControlEditBoxMeasure* box = pControl == &m_editWidth    ? &m_editWidth
                                     : pControl == &m_editHeight ? &m_editHeight
                                                                 : nullptr;
    if (!box)
        return false;
    double v = 0;
    if (box->GetDoubleChecked(&v))
        box->SetDouble(0, 3, false, v);
    return true;
}

void CQV_MivoPuzzleGeneratorDialog::DeletePuzzle()
{
    // The list is cleared first so that it does not hold a deleted shape. This does not touch the
    // preview control, so callers must empty that beforehand.
    m_Preview.clear();
    delete m_pPuzzle;
    m_pPuzzle = nullptr;
}

bool CQV_MivoPuzzleGeneratorDialog::RebuildPreview()
{
    m_controlPreview.Draw(nullptr, 0);
    DeletePuzzle();
    CQV_MivoPuzzleGenerator generator;
    m_pPuzzle = generator.Generate(m_Settings);
    // Noted even when generation failed; OnOK tests m_pPuzzle as well, so it still tries again.
    m_Built = m_Settings;
    if (!m_pPuzzle)
        return false;
    m_Preview.push_back(m_pPuzzle);
    m_controlPreview.Draw(&m_Preview, 0);
    return true;
}

void CQV_MivoPuzzleGeneratorDialog::OnPreview()
{
    // There is no comparison with m_Built here, so each press generates anew even with unchanged
    // settings. A refused value leaves the shown pattern in place.
    if (SaveToSettings())
        RebuildPreview();
}

bool CQV_MivoPuzzleGeneratorDialog::Same(const PUZZLE_SETTINGS& a, const PUZZLE_SETTINGS& b)
{
    // The values are compared exactly, so the smallest difference in a length makes OnOK generate
    // again. A field added to the settings must be added here too, or a change to it alone would
    // insert the old pattern.
    return a.width == b.width && a.height == b.height && a.cornerRadius == b.cornerRadius && a.rows == b.rows &&
           a.columns == b.columns && a.variation == b.variation && a.columnJitter == b.columnJitter &&
           a.rowJitter == b.rowJitter;
}

bool CQV_MivoPuzzleGeneratorDialog::OnOK()
{
    if (!SaveToSettings())
        return false;
    if ((!m_pPuzzle || !Same(m_Settings, m_Built)) && !RebuildPreview())
        return false;
    m_controlPreview.Draw(nullptr, 0);
    // The shape moves to a local and the members are cleared before the page gets it, so neither
    // the destructor nor a later rebuild can delete a shape the page holds. If it cannot be added
    // it is deleted here, and the next OK finds no puzzle and generates one.
    CQV_MivoObjectShape* puzzle = m_pPuzzle;
    m_Preview.clear();
    m_pPuzzle = nullptr;
    if (!m_pWorkspace || !m_pWorkspace->AddObjectToPage(puzzle, 0)) {
        delete puzzle;
        return false;
    }
    return true;
}

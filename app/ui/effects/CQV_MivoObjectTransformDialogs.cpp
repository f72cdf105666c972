#include "app/ui/effects/CQV_MivoObjectTransformDialogs.h"

#include <cmath>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoDocUnit.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/effects/Mivo_ObjectDialogUndo.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"

namespace {

enum : unsigned long {
    kXfTextMoveUndo = 4057,
    kXfTextScaleUndo = 4059,
    kXfTextRotateUndo = 4060,
    kXfTextRotate = 1021,
    kXfTextRotateEachAxis = 1022,
    kXfTextScaleSize = 1188,
    kXfTextScalePercent = 1189,
    kXfTextMoveAbsolute = 1190,
    kXfTextMoveRelative = 1191,
};

constexpr int kXfFilterSigned = 5;
constexpr int kXfFilterUnsigned = 6;
constexpr double kXfMoveLimit = 1000;    // in the shown unit
constexpr double kXfRotateLimit = 360;   // degrees either way
constexpr double kXfScaleMin = 0;        // 0 keeps the start extent
constexpr double kXfScaleMax = 99999;


} // namespace

QV_OBJECT_TRANSFORM_MEMORY& Mivo_ObjectTransformMemory()
{
    static QV_OBJECT_TRANSFORM_MEMORY memory;
    return memory;
}

const char* Mivo_TransformValueRefusal(double value, double low, double high)
{
    if (!std::isfinite(value))
        return "The value typed is not a number.";
    if (value < low || value > high)
        return "The value typed is out of range.";
    return nullptr;
}

// ---------------------------------------------------------------- shared life cycle

CQV_MivoObjectTransformDialog::CQV_MivoObjectTransformDialog(CQV_MivoWorkspaceHost* pWorkspace,
                                                             unsigned long undoTextId)
    : CQV_MivoWorkspaceWindow(pWorkspace)
{
    if (CQV_MivoSelection* selection = Selection())
        selection->SaveTransforms();
    Mivo_ResetModifyCount();
    if (m_pWorkspace && Selection())
        m_pUndoAction = m_pWorkspace->CreateUndoAction(undoTextId, 0);
    if (m_pUndoAction)
        m_pUndoAction->Begin(CQV_UndoAction_Mivo::kModeItems);
}

CQV_MivoObjectTransformDialog::~CQV_MivoObjectTransformDialog()
{
    delete m_pUndoAction;
    m_pUndoAction = nullptr;
}

CQV_MivoSelection* CQV_MivoObjectTransformDialog::Selection() const
{
    CQV_MivoPage* page = m_pWorkspace ? m_pWorkspace->GetCurrentPage() : nullptr;
    return page ? &page->m_Selection : nullptr;
}

bool CQV_MivoObjectTransformDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    UpdateControls();
    return true;
}

bool CQV_MivoObjectTransformDialog::OnClose()
{
    // The close box is Cancel: nothing applied may stay on the mat without an undo step.
    if (!m_bEnded) {
        m_bEnded = true;
        if (CQV_MivoSelection* selection = Selection()) {
            selection->RestoreTransforms();
            selection->EndTransforms();
        }
        Mivo_EndObjectDialogAction(m_pWorkspace, m_pUndoAction, false, CQV_UndoAction_Mivo::kModeItems);
        if (m_pWorkspace && Selection())
            m_pWorkspace->OnSelectionEdited(Selection(), 0);
    }
    return CQV_Dialog::OnClose();
}

void CQV_MivoObjectTransformDialog::OnEnd(int64_t code)
{
    if (m_bEnded)
        return;
    m_bEnded = true;
    CQV_MivoSelection* selection = Selection();
    const bool changed = code == int64_t(QV_FourCC("ok  ")) && Mivo_GetModifyCount(true) != 0 && selection;
    if (changed && m_pUndoAction)
        selection->RecordTransforms(m_pUndoAction);
    else if (selection)
        selection->RestoreTransforms();
    Mivo_EndObjectDialogAction(m_pWorkspace, m_pUndoAction, changed, CQV_UndoAction_Mivo::kModeItems);
    if (selection)
        selection->EndTransforms();
    if (m_pWorkspace && selection)
        m_pWorkspace->OnSelectionEdited(selection, 0);
    EndDialog(code);
    if (m_pWorkspace)
        m_pWorkspace->OnDialogEnded(code);
}

int CQV_MivoObjectTransformDialog::HandleCommand(uint64_t command, uint64_t applyTag)
{
    if (command == applyTag) {
        Apply(true);
        return 1;
    }
    if (command == QV_FourCC("ok  ")) {
        // A refused value keeps the window open with the message said.
        if (Apply(false))
            OnEnd(int64_t(QV_FourCC("ok  ")));
        return 1;
    }
    if (command == QV_FourCC("not!")) {
        OnEnd(int64_t(QV_FourCC("not!")));
        return 1;
    }
    return 0;
}

void CQV_MivoObjectTransformDialog::Refresh()
{
    if (!m_pWorkspace)
        return;
    if (CQV_MivoSelection* selection = Selection())
        m_pWorkspace->OnSelectionEdited(selection, 0);
    m_pWorkspace->UpdateMatView(0);
}

bool CQV_MivoObjectTransformDialog::ReadBox(CQV_ControlEditBox& box, double low, double high, double* pValue)
{
    double v = 0;
    if (!box.GetDoubleChecked(&v)) {
        Mivo_MessageBox(this, "Error", "The value typed is not a number.");
        return false;
    }
    if (const char* refusal = Mivo_TransformValueRefusal(v, low, high)) {
        Mivo_MessageBox(this, "Error", "%s", refusal);
        return false;
    }
    *pValue = v;
    return true;
}

void CQV_MivoObjectTransformDialog::SetBoxUnits(int32_t units, CQV_ControlEditBoxMeasure& a,
                                                CQV_ControlEditBoxMeasure& b, double low, double high)
{
    QV_MeasureUnit suffix = QV_MeasureUnit::Inch;
    m_fUnitFactor = 1.0;
    const bool known = mivo_doc_unit::ScaleOfCode(units, &m_fUnitFactor, &suffix);
    if (!known)
        m_fUnitFactor = 1.0;
    const double step = suffix == QV_MeasureUnit::Mm ? 1 : suffix == QV_MeasureUnit::Cm ? 0.5 : 0.25;
    for (CQV_ControlEditBoxMeasure* box : {&a, &b}) {
        box->SetUnits(suffix, true);
        // An unknown unit keeps the range and step the boxes had.
        if (known)
            box->AttachArrows(0, 0, low, high, step);
    }
}

// ---------------------------------------------------------------- move

CQV_MivoObjectMoveDialog::CQV_MivoObjectMoveDialog(CQV_MivoWorkspaceHost* pWorkspace)
    : CQV_MivoObjectTransformDialog(pWorkspace, kXfTextMoveUndo)
{
}

bool CQV_MivoObjectMoveDialog::AttachControls()
{
    AttachControl(QV_FourCC("mOmt"), &m_comboMove);
    AttachControl(QV_FourCC("eOmx"), &m_editX);
    AttachControl(QV_FourCC("eOmy"), &m_editY);
    return true;
}

bool CQV_MivoObjectMoveDialog::InitControls()
{
    for (CQV_ControlEditBoxMeasure* box : {&m_editX, &m_editY}) {
        box->SetCharFilter(kXfFilterSigned);
        box->SetNotifyDialog(this, 0);
        box->AttachArrows(0, 0, -kXfMoveLimit, kXfMoveLimit, 0.25);
    }
    m_comboMove.ResetContent();
    m_comboMove.AddStringId(kXfTextMoveAbsolute);
    m_comboMove.AddStringId(kXfTextMoveRelative);
    m_comboMove.SetCurSel(0);
    return true;
}

void CQV_MivoObjectMoveDialog::SetUnits(int32_t units)
{
    SetBoxUnits(units, m_editX, m_editY, -kXfMoveLimit, kXfMoveLimit);
}

void CQV_MivoObjectMoveDialog::UpdateControls()
{
    CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    SetUnits(document ? document->m_Units : 0);
    if (CQV_MivoSelection* selection = Selection()) {
        selection->SaveTransforms();
        selection->GetPosition(&m_fStartX, &m_fStartY);
    }
    m_editX.SetDouble(0, 3, false, m_fStartX * m_fUnitFactor);
    m_editY.SetDouble(0, 3, false, m_fStartY * m_fUnitFactor);
    m_nMode = 0;
    m_comboMove.SetCurSel(Mivo_ObjectTransformMemory().nMoveMode);
}

int CQV_MivoObjectMoveDialog::OnCommand(uint64_t command, int64_t*)
{
    return HandleCommand(command, QV_FourCC("bOma"));
}

int CQV_MivoObjectMoveDialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    return OnEditEnd(pControl) ? 1 : 0;
}

bool CQV_MivoObjectMoveDialog::OnEditEnd(CQV_Control* pControl)
{
    if (pControl != &m_editX && pControl != &m_editY)
        return false;
    auto* box = static_cast<CQV_ControlEditBoxMeasure*>(pControl);
    double v = 0;
    if (box->GetDoubleChecked(&v) && std::isfinite(v))
        box->SetDouble(0, 3, false, v / m_fUnitFactor * m_fUnitFactor);
    return true;
}

bool CQV_MivoObjectMoveDialog::Apply(bool refresh)
{
    CQV_MivoSelection* selection = Selection();
    double x = 0, y = 0;
    if (!ReadBox(m_editX, -kXfMoveLimit, kXfMoveLimit, &x) || !ReadBox(m_editY, -kXfMoveLimit, kXfMoveLimit, &y))
        return false;
    x /= m_fUnitFactor;
    y /= m_fUnitFactor;
    m_nMode = m_comboMove.GetCurSel();
    if (selection && selection->GetCount() > 0) {
        double left = 0, top = 0;
        selection->GetPosition(&left, &top);
        const double tx = m_nMode == 1 ? m_fStartX + x : x;
        const double ty = m_nMode == 1 ? m_fStartY + y : y;
        if ((m_nMode == 0 || m_nMode == 1) && (tx != left || ty != top)) {
            selection->MoveTo(tx, ty);
            Mivo_AddModifyCount(1);
        }
    }
    if (refresh) {
        m_editX.SetDouble(0, 3, false, x * m_fUnitFactor);
        m_editY.SetDouble(0, 3, false, y * m_fUnitFactor);
        Refresh();
    }
    Mivo_ObjectTransformMemory().nMoveMode = m_nMode;
    return true;
}

// ---------------------------------------------------------------- rotate

CQV_MivoObjectRotateDialog::CQV_MivoObjectRotateDialog(CQV_MivoWorkspaceHost* pWorkspace)
    : CQV_MivoObjectTransformDialog(pWorkspace, kXfTextRotateUndo)
{
}

bool CQV_MivoObjectRotateDialog::AttachControls()
{
    AttachControl(QV_FourCC("mOrt"), &m_comboRotate);
    AttachControl(QV_FourCC("eOra"), &m_editAngle);
    AttachControl(QV_FourCC("eOrs"), &m_editSkew);
    return true;
}

bool CQV_MivoObjectRotateDialog::InitControls()
{
    for (CQV_ControlEditBox* box : {&m_editAngle, &m_editSkew}) {
        box->SetCharFilter(kXfFilterSigned);
        box->SetNotifyDialog(this, 0);
        box->AttachArrows(0, 0, -kXfRotateLimit, kXfRotateLimit, 5);
    }
    m_comboRotate.ResetContent();
    m_comboRotate.AddStringId(kXfTextRotate);
    m_comboRotate.AddStringId(kXfTextRotateEachAxis);
    m_comboRotate.SetCurSel(0);
    return true;
}

void CQV_MivoObjectRotateDialog::UpdateControls()
{
    if (CQV_MivoSelection* selection = Selection()) {
        selection->SaveTransforms();
        double cx = 0, cy = 0;
        selection->GetCenter(&cx, &cy);
        selection->SetRotationCenter(cx, cy);
    }
    const QV_OBJECT_TRANSFORM_MEMORY& memory = Mivo_ObjectTransformMemory();
    m_nMode = memory.nRotateMode;
    m_comboRotate.SetCurSel(m_nMode);
    OnModeChanged();
    m_editAngle.SetDouble(0, 2, false, memory.fRotateAngle);
    m_editSkew.SetDouble(0, 2, false, memory.fRotateSkew);
}

void CQV_MivoObjectRotateDialog::OnModeChanged()
{
    const int64_t item = m_comboRotate.GetCurSel();
    if (item == 0 || item == 1)
        m_editSkew.Show(item == 1);
}

int CQV_MivoObjectRotateDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("mOrt")) {
        OnModeChanged();
        return 1;
    }
    return HandleCommand(command, QV_FourCC("bOra"));
}

bool CQV_MivoObjectRotateDialog::Apply(bool refresh)
{
    CQV_MivoSelection* selection = Selection();
    double a = 0, s = 0;
    m_nMode = m_comboRotate.GetCurSel();
    if (!ReadBox(m_editAngle, -kXfRotateLimit, kXfRotateLimit, &a))
        return false;
    if (m_nMode == 1 && !ReadBox(m_editSkew, -kXfRotateLimit, kXfRotateLimit, &s))
        return false;
    if (m_nMode != 1)
        s = Mivo_ObjectTransformMemory().fRotateSkew;
    if (selection && selection->GetCount() > 0) {
        // Every Apply starts again from the transforms the window opened with.
        selection->RestoreTransforms();
        if (m_nMode == 0 && a != 0) {
            selection->SetRotateType(0);
            selection->Rotate(-a);
            Mivo_AddModifyCount(1);
        } else if (m_nMode == 1 && (a != 0 || s != 0)) {
            selection->SetRotateType(1);
            selection->RotateSkew(-a, -s);
            Mivo_AddModifyCount(1);
        }
    }
    if (refresh)
        Refresh();
    QV_OBJECT_TRANSFORM_MEMORY& memory = Mivo_ObjectTransformMemory();
    memory.nRotateMode = m_nMode;
    memory.fRotateAngle = a;
    memory.fRotateSkew = s;
    return true;
}

// ---------------------------------------------------------------- scale

CQV_MivoObjectScaleDialog::CQV_MivoObjectScaleDialog(CQV_MivoWorkspaceHost* pWorkspace)
    : CQV_MivoObjectTransformDialog(pWorkspace, kXfTextScaleUndo)
{
}

bool CQV_MivoObjectScaleDialog::AttachControls()
{
    AttachControl(QV_FourCC("mOst"), &m_comboScale);
    AttachControl(QV_FourCC("eOsw"), &m_editW);
    AttachControl(QV_FourCC("eOsh"), &m_editH);
    AttachControl(QV_FourCC("cOsp"), &m_checkKeepProportions);
    AttachControl(QV_FourCC("cAll"), &m_checkApplyToAllPages);
    AttachControl(QV_FourCC("cInd"), &m_checkApplyIndividually);
    return true;
}

bool CQV_MivoObjectScaleDialog::InitControls()
{
    for (CQV_ControlEditBoxMeasure* box : {&m_editW, &m_editH}) {
        box->SetCharFilter(kXfFilterUnsigned);
        box->SetNotifyDialog(this, 0);
        box->AttachArrows(0, 0, 0.1, kXfScaleMax, 0.25);
    }
    m_comboScale.ResetContent();
    m_comboScale.AddStringId(kXfTextScaleSize);
    m_comboScale.AddStringId(kXfTextScalePercent);
    m_comboScale.SetCurSel(0);
    return true;
}

void CQV_MivoObjectScaleDialog::SetUnits(int32_t units)
{
    SetBoxUnits(units, m_editW, m_editH, 0.1, 1000);
}

void CQV_MivoObjectScaleDialog::RecordObjectBounds(CQV_MivoSelection* pSelection)
{
    m_mapObjectBounds.clear();
    if (!pSelection)
        return;
    for (CQV_MivoObject* o : pSelection->m_Objects) {
        double x = 0, y = 0, w = 0, h = 0;
        o->GetPosition(&x, &y);
        o->GetSize(&w, &h);
        m_mapObjectBounds[o] = {x, y, x + w, y + h};
    }
}

void CQV_MivoObjectScaleDialog::UpdateControls()
{
    CQV_MivoSelection* selection = Selection();
    RecordObjectBounds(selection);
    if (selection) {
        selection->SaveTransforms();
        selection->GetSize(&m_fStartWidth, &m_fStartHeight);
        selection->GetPosition(&m_fStartX, &m_fStartY);
    }
    m_fResultWidth = m_fStartWidth;
    m_fResultHeight = m_fStartHeight;
    m_editW.SetUnits(QV_MeasureUnit::Inch, false);
    m_editH.SetUnits(QV_MeasureUnit::Inch, false);
    m_editW.SetDouble(0, 3, false, m_fStartWidth);
    m_editH.SetDouble(0, 3, false, m_fStartHeight);
    CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    SetUnits(document ? document->m_Units : 0);
    m_nMode = 0;
    const QV_OBJECT_TRANSFORM_MEMORY& memory = Mivo_ObjectTransformMemory();
    m_comboScale.SetCurSel(memory.nScaleMode);
    OnModeChanged();
    m_checkKeepProportions.SetCheck(memory.bScaleKeepProportions);
}

void CQV_MivoObjectScaleDialog::OnModeChanged()
{
    const int64_t item = m_comboScale.GetCurSel();
    double wBox = 0, hBox = 0;
    m_editW.GetDoubleChecked(&wBox);
    m_editH.GetDoubleChecked(&hBox);
    if (item == 1 && m_nMode == 0) {
        const double w = wBox / m_fUnitFactor, h = hBox / m_fUnitFactor;
        const double pw = m_fStartWidth > 0 ? w / m_fStartWidth : 1.0;
        const double ph = m_checkKeepProportions.GetCheck() ? pw : m_fStartHeight > 0 ? h / m_fStartHeight : 1.0;
        for (CQV_ControlEditBoxMeasure* box : {&m_editW, &m_editH}) {
            box->SetUnits(QV_MeasureUnit::Percent, false);
            box->AttachArrows(0, 0, 1, 1000, 5);
        }
        m_editW.SetDouble(0, 2, false, pw * 100);
        m_editH.SetDouble(0, 2, false, ph * 100);
        m_fLastPercentW = pw * 100;
        m_fLastPercentH = ph * 100;
    } else if (item == 0 && m_nMode == 1) {
        const double w = m_fStartWidth * (wBox / 100) * m_fUnitFactor;
        const double h = m_fStartHeight * (hBox / 100) * m_fUnitFactor;
        CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
        m_editW.SetUnits(QV_MeasureUnit::Inch, false);
        m_editH.SetUnits(QV_MeasureUnit::Inch, false);
        SetUnits(document ? document->m_Units : 0);
        m_editW.SetDouble(0, 3, false, w);
        m_editH.SetDouble(0, 3, false, h);
        m_fLastWidth = w;
        m_fLastHeight = h;
    }
    if (item >= 0)
        m_nMode = item;
}

int CQV_MivoObjectScaleDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("mOst")) {
        OnModeChanged();
        return 1;
    }
    return HandleCommand(command, QV_FourCC("bOsa"));
}

int CQV_MivoObjectScaleDialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    return OnEditEnd(pControl) ? 1 : 0;
}

bool CQV_MivoObjectScaleDialog::OnEditEnd(CQV_Control* pControl)
{
    if (pControl != &m_editW && pControl != &m_editH)
        return false;
    const bool isW = pControl == &m_editW;
    CQV_ControlEditBoxMeasure& box = isW ? m_editW : m_editH;
    CQV_ControlEditBoxMeasure& other = isW ? m_editH : m_editW;
    double v = 0;
    if (!box.GetDoubleChecked(&v) || !std::isfinite(v))
        return true;
    const bool percent = m_nMode == 1;
    box.SetDouble(0, percent ? 2 : 3, false, v);
    (percent ? (isW ? m_fLastPercentW : m_fLastPercentH) : (isW ? m_fLastWidth : m_fLastHeight)) = v;
    if (!m_checkKeepProportions.GetCheck())
        return true;
    if (percent) {
        other.SetDouble(0, 2, false, v);
        (isW ? m_fLastPercentH : m_fLastPercentW) = v;
    } else if (!m_checkApplyIndividually.GetCheck()) {
        const double edited = isW ? m_fStartWidth : m_fStartHeight;
        const double across = isW ? m_fStartHeight : m_fStartWidth;
        if (edited > 0)
            other.SetDouble(0, 3, false, v * (across / edited));
    }
    return true;
}

bool CQV_MivoObjectScaleDialog::ReadSize(double* pW, double* pH)
{
    // An emptied box counts as 0, which keeps the start extent.
    double w = 0, h = 0;
    if (!m_editW.GetDoubleChecked(&w))
        w = 0;
    if (!m_editH.GetDoubleChecked(&h))
        h = 0;
    for (double v : {w, h}) {
        if (const char* refusal = Mivo_TransformValueRefusal(v, kXfScaleMin, kXfScaleMax)) {
            Mivo_MessageBox(this, "Error", "%s", refusal);
            return false;
        }
    }
    *pW = w;
    *pH = h;
    return true;
}

bool CQV_MivoObjectScaleDialog::ApplyIndividually(CQV_MivoSelection* pSelection)
{
    const bool keep = m_checkKeepProportions.GetCheck();
    m_nMode = m_comboScale.GetCurSel();
    double W = 0, H = 0;
    if (!ReadSize(&W, &H))
        return false;
    if (m_nMode == 1 && keep) {
        if (std::fabs(W - m_fLastPercentW) > std::fabs(H - m_fLastPercentH))
            H = W;
        else
            W = H;
        m_editW.SetDouble(0, 2, false, W);
        m_editH.SetDouble(0, 2, false, H);
        m_fLastPercentW = W;
        m_fLastPercentH = H;
    } else if (m_nMode == 0 && keep) {
        m_editW.SetDouble(0, 3, false, W);
        m_editH.SetDouble(0, 3, false, H);
        m_fLastWidth = W;
        m_fLastHeight = H;
    }
    if (!pSelection)
        return true;
    for (CQV_MivoObject* o : pSelection->m_Objects) {
        const auto found = m_mapObjectBounds.find(o);
        if (found == m_mapObjectBounds.end())
            continue;
        const CQV_Rect<double>& r = found->second;
        const double ow = r.right - r.left, oh = r.bottom - r.top;
        double w = m_nMode == 1 ? W / 100 * ow : W / m_fUnitFactor;
        double h = m_nMode == 1 ? H / 100 * oh : H / m_fUnitFactor;
        if (w <= 0)
            w = ow;
        if (h <= 0)
            h = oh;
        if (o->GetKeepProportions() != keep)
            o->SetKeepProportions(keep);
        if (w != ow || h != oh)
            Mivo_AddModifyCount(1);
        o->SetSize(w, h);
        o->SetPosition(r.left, r.top);
    }
    return true;
}

bool CQV_MivoObjectScaleDialog::Apply(bool refresh)
{
    CQV_MivoSelection* selection = Selection();
    if (m_checkApplyIndividually.GetCheck()) {
        if (!ApplyIndividually(selection))
            return false;
        if (refresh)
            Refresh();
        return true;
    }
    const bool keep = m_checkKeepProportions.GetCheck();
    m_nMode = m_comboScale.GetCurSel();
    double W = 0, H = 0;
    if (!ReadSize(&W, &H))
        return false;
    double w = m_nMode == 1 ? W / 100 * m_fStartWidth : W / m_fUnitFactor;
    double h = m_nMode == 1 ? H / 100 * m_fStartHeight : H / m_fUnitFactor;
    if (w <= 0)
        w = m_fStartWidth;
    if (h <= 0)
        h = m_fStartHeight;
    QV_OBJECT_TRANSFORM_MEMORY& memory = Mivo_ObjectTransformMemory();
    memory.nScaleMode = m_nMode;
    memory.bScaleKeepProportions = keep;
    if (selection && selection->GetCount() > 0) {
        double cw = 0, ch = 0;
        selection->GetSize(&cw, &ch);
        selection->SetKeepProportions(keep);
        selection->SetSize(keep, w, h);
        selection->MoveTo(m_fStartX, m_fStartY);
        selection->GetSize(&m_fResultWidth, &m_fResultHeight);
        if (m_fResultWidth != cw || m_fResultHeight != ch)
            Mivo_AddModifyCount(1);
    }
    if (m_nMode == 1) {
        m_editW.SetDouble(0, 2, false, m_fStartWidth > 0 ? m_fResultWidth / m_fStartWidth * 100 : 100);
        m_editH.SetDouble(0, 2, false, m_fStartHeight > 0 ? m_fResultHeight / m_fStartHeight * 100 : 100);
    } else {
        m_editW.SetDouble(0, 3, false, m_fResultWidth * m_fUnitFactor);
        m_editH.SetDouble(0, 3, false, m_fResultHeight * m_fUnitFactor);
    }
    if (refresh)
        Refresh();
    return true;
}

void CQV_MivoObjectScaleDialog::ScaleOtherPages()
{
    CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    CQV_MivoPage* current = m_pWorkspace ? m_pWorkspace->GetCurrentPage() : nullptr;
    if (!document)
        return;
    const bool keep = m_checkKeepProportions.GetCheck();
    const double rw = m_fStartWidth > 0 ? m_fResultWidth / m_fStartWidth : 1.0;
    const double rh = m_fStartHeight > 0 ? m_fResultHeight / m_fStartHeight : 1.0;
    for (CQV_MivoPage* page : document->m_Pages) {
        if (!page || page == current)
            continue;
        page->SelectAll(true);
        CQV_MivoSelection& selection = page->m_Selection;
        selection.SaveTransforms();
        if (m_checkApplyIndividually.GetCheck()) {
            RecordObjectBounds(&selection);
            ApplyIndividually(&selection);
        } else if (selection.GetCount() > 0) {
            double x = 0, y = 0, w = 0, h = 0;
            selection.GetSize(&w, &h);
            selection.GetPosition(&x, &y);
            selection.SetSize(keep, w * rw, h * rh);
            selection.MoveTo(x, y);
        }
        if (m_pUndoAction)
            selection.RecordTransforms(m_pUndoAction);
        selection.EndTransforms();
    }
}

void CQV_MivoObjectScaleDialog::OnEnd(int64_t code)
{
    if (!m_bEnded && code == int64_t(QV_FourCC("ok  ")) && m_checkApplyToAllPages.GetCheck()) {
        // The other pages go into the same step; they count as a change of their own.
        ScaleOtherPages();
        Mivo_AddModifyCount(1);
    }
    CQV_MivoObjectTransformDialog::OnEnd(code);
}

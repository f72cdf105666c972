/*
 * Runs the gap box and the buttons of the knockout dialog. LoadFromSettings takes the sorted
 * selection and the document's unit, UpdateData turns the box's text into inches, and Build makes
 * a result object from both. UpdatePreview and Apply share that object in m_pResult, with
 * m_fBuiltGap noting the gap it was made with, so Apply builds again just when there is none or
 * the gap differs. LoadFromSettings has to run before these, since it sets the objects and the
 * unit factor they use.
 */
#include "app/ui/effects/CQV_MivoKnockoutDialog.h"

#include <cmath>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoDocUnit.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"

namespace {

constexpr int32_t kKnockoutFilterSigned = 5;

}  // namespace

CQV_MivoKnockoutDialog::CQV_MivoKnockoutDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection)
    : CQV_MivoMatResultWindow(pWorkspace, pSelection)
{
}

bool CQV_MivoKnockoutDialog::AttachControls()
{
    AttachControl(QV_FourCC("eSpc"), &m_editGap);
    AttachControl(QV_FourCC("cPrv"), &m_checkAutoPreview);
    AttachControl(QV_FourCC("bPrv"), &m_buttonUpdatePreview);
    AttachControl(QV_FourCC("ok  "), &m_buttonOk);
    AttachControl(QV_FourCC("not!"), &m_buttonCancel);
    return true;
}

bool CQV_MivoKnockoutDialog::InitControls()
{
    m_editGap.SetCharFilter(kKnockoutFilterSigned);
    m_editGap.SetNotifyDialog(this, 0);
    return true;
}

void CQV_MivoKnockoutDialog::LoadFromSettings()
{
    // The last is the top-most: the piece cut out of the others.
    m_Objects = SortedSelection();
    const CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    QV_MeasureUnit suffix = QV_MeasureUnit::Inch;
    m_dUnitFactor = 1.0;
    mivo_doc_unit::ScaleOfCode(document ? document->m_Units : 0, &m_dUnitFactor, &suffix);
    double lo = -10, hi = 99, step = 0.05;
    if (suffix == QV_MeasureUnit::Mm) {
        lo = -20, hi = 200, step = 1;
    } else if (suffix == QV_MeasureUnit::Cm) {
        lo = -20, hi = 20, step = 0.1;
    }
    m_editGap.SetUnits(suffix, false);
    m_editGap.AttachArrows(0, 0, lo, hi, step);
    // The gap is kept in inches and multiplied by the factor for showing: with a factor of 25.4,
    // 0.5 inch appears as 12.70.
    m_editGap.SetDouble(0, 2, false, m_fGap * m_dUnitFactor);
}

bool CQV_MivoKnockoutDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    LoadFromSettings();
    return true;
}

// A text that can't be read or a number that isn't finite leaves the stored gap alone and answers
// false, as an unchanged gap does. The factor is tested because it is the divisor.
bool CQV_MivoKnockoutDialog::UpdateData()
{
    double v = 0;
    if (!m_editGap.GetDoubleChecked(&v) || !std::isfinite(v) || !(m_dUnitFactor > 0))
        return false;
    const double gap = v / m_dUnitFactor;
    const bool changed = gap != m_fGap;
    m_fGap = gap;
    return changed;
}

CQV_MivoObject* CQV_MivoKnockoutDialog::Build(bool preview) const
{
    // A knockout needs one piece to cut with and at least one behind it.
    if (m_Objects.size() < 2)
        return nullptr;
    KNOCKOUT_SETTINGS settings;
    settings.fOffset = m_fGap;
    settings.bFlag = preview ? 1 : 0;
    CQV_MivoObjectUtilsKnockout knockout;
    knockout.AddObjects(m_Objects, 0);
    return knockout.Knockout(settings);
}

void CQV_MivoKnockoutDialog::UpdatePreview()
{
    if (m_bEnded)
        return;
    UpdateData();
    // The mat lets go of the result before it is deleted.
    ClearMatPreview();
    delete m_pResult;
    m_pResult = Build(true);
    m_fBuiltGap = m_fGap;
    if (m_pResult)
        ShowOnMat({m_pResult});
}

int CQV_MivoKnockoutDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("bPrv")) {
        UpdatePreview();
    } else if (command == QV_FourCC("ok  ")) {
        // While Apply answers false, the dialog stays open.
        if (Apply())
            Finish(int64_t(QV_FourCC("ok  ")));
    } else if (command == QV_FourCC("not!")) {
        Finish(int64_t(QV_FourCC("not!")));
    } else {
        return 0;
    }
    return 1;
}

int CQV_MivoKnockoutDialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    if (pControl != &m_editGap)
        return 0;
    // This tidies the shown number to three decimals; m_fGap changes later, when UpdateData reads
    // the box.
    double v = 0;
    if (m_editGap.GetDoubleChecked(&v) && std::isfinite(v))
        m_editGap.SetDouble(0, 3, false, v);
    return 1;
}

bool CQV_MivoKnockoutDialog::Apply()
{
    UpdateData();
    const std::vector<CQV_MivoObject*> objects = m_Objects;
    // The gap shown wins over a preview made with another.
    if (!m_pResult || m_fBuiltGap != m_fGap) {
        ClearMatPreview();
        delete m_pResult;
        m_pResult = Build(false);
        m_fBuiltGap = m_fGap;
    }
    return InsertResult(objects);
}

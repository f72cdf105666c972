/*
 * Moves outline points by random amounts, with a dialog for the one amount. The dialog checks and
 * stores the amount in the effect's settings, and Apply passes it to the curve that does the work.
 */
#include "app/ui/effects/CQV_MivoFxRandomEdge.h"

#include <cmath>

bool CQV_MivoFxRandomEdgeSettings::SetAmount(double v)
{
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    if (!(v >= 0) || !std::isfinite(v))
        return false;
    m_Amount = v;
    return true;
}

bool CQV_MivoFxRandomEdge::Apply()
{
    m_Curve.SetAmount(m_Settings.m_Amount);
    m_Curve.Restart();
    // Results of an earlier amount are cleared, so they do not stand for a refused one.
    if (GetRefusal() != 0) {
        ClearResults();
        return false;
    }
    return ApplyCurve(m_Curve);
}

unsigned long CQV_MivoFxRandomEdge::GetRefusal() const
{
    // SetAmount accepts 0.5, but Apply refuses it here.
    return m_Settings.m_Amount >= 1 ? 0ul : static_cast<unsigned long>(QV_FX_TEXT_AMOUNT_BELOW_ONE);
}

CQV_MivoFxDialog_RandomEdge::CQV_MivoFxDialog_RandomEdge(CQV_MivoWorkspaceHost* pWorkspace,
                                                         CQV_MivoSelection* pSelection)
    : CQV_MivoFxDialog(pWorkspace, pSelection)
{
    m_nKind = 10;
}

bool CQV_MivoFxDialog_RandomEdge::AttachControls()
{
    CQV_MivoFxDialog::AttachControls();
    AttachControl(QV_FourCC("eMax"), &m_editAmount);
    return true;
}

bool CQV_MivoFxDialog_RandomEdge::InitControls()
{
    CQV_MivoFxDialog::InitControls();
    TakeEffect(new CQV_MivoFxRandomEdge());
    SetupEditBox(m_editAmount, QV_EDIT_FILTER_DECIMAL, 0.01, 100, 0.1);
    return true;
}

void CQV_MivoFxDialog_RandomEdge::LoadFromSettings()
{
    if (!m_pFx)
        return;
    m_editAmount.SetDouble(0, 1, false, Random()->m_Settings.m_Amount);
    if (g_bAutoPreview)
        UpdatePreview();
}

bool CQV_MivoFxDialog_RandomEdge::SaveToSettings()
{
    double v = 0;
    if (!m_pFx)
        return false;
    // An unreadable box keeps the stored amount and still counts as saved; only a readable value
    // out of range is refused.
    if (m_editAmount.GetDoubleChecked(&v) && !Random()->m_Settings.SetAmount(v))
        return Refuse(QV_FX_TEXT_OUT_OF_RANGE);
    return true;
}

int CQV_MivoFxDialog_RandomEdge::OnEditEnd(CQV_Control* pControl)
{
    double v = 0;
    if (!m_pFx || pControl != &m_editAmount)
        return 0;
    if (m_editAmount.GetDoubleChecked(&v) && !Random()->m_Settings.SetAmount(v))
        return 0;
    if (g_bAutoPreview)
        UpdatePreview();
    return 1;
}

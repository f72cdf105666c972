/*
 * Bends the selection as if round a can and draws the can's outline as a guide. Apply maps the
 * objects and then builds the guide through the same curve, so both are bent alike. NewResultGroup
 * moves that guide into the result, and the dialog feeds angle and diameter into the shared
 * settings.
 */
#include "app/ui/effects/CQV_MivoFxTunaCan.h"

#include <cmath>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/ui/effects/CQV_MivoFxGuide.h"

bool CQV_MivoFxTunaCanSettings::SetAngle(double v)
{
    if (!std::isfinite(v))
        return false;
    // Whole turns are dropped and the sign is kept: 725 becomes 725 - 720 = 5, and -725 becomes
    // -5. The stored angle lies strictly between -360 and 360.
    if (v >= 360)
        v -= 360 * std::floor(v / 360);
    else if (v <= -360)
        v += 360 * std::floor(-v / 360);
    m_Angle = v;
    return true;
}

bool CQV_MivoFxTunaCanSettings::SetDiameter(double v)
{
    // The negated test also refuses NaN.
    if (!(v > 0) || !std::isfinite(v))
        return false;
    m_Diameter = v;
    return true;
}

CQV_MivoFxTunaCan::~CQV_MivoFxTunaCan()
{
    DeleteGuide();
}

void CQV_MivoFxTunaCan::DeleteGuide()
{
    delete m_pGuide;
    m_pGuide = nullptr;
}

bool CQV_MivoFxTunaCan::Apply()
{
    ApplyCurve(m_Curve);
    // The guide of the previous Apply is freed before a new one takes its place.
    DeleteGuide();
    // The can's rims 20 units beyond the selection and its two silhouette lines.
    const double U = Mivo_UnitsPerInch;
    // The circumference in document units: a diameter of 2 inches gives about 6.28 inches.
    const double c = m_Settings.m_Diameter * 3.14159265358979323846 * U;
    const double cx = (m_Bounds[0] + m_Bounds[2]) / 2 * U;
    const double top = m_Bounds[1] * U - 20, bottom = m_Bounds[3] * U + 20;
    CQV_MivoPathList guide;
    // The flat, unrolled can, centred on the selection: two rims one circumference long, and two
    // upright lines a quarter turn to each side. For a diameter of 2 inches those lines stand
    // about 1.57 inches from the centre.
    const double lines[4][4] = {{cx - c / 2, top, cx + c / 2, top},
                                {cx - c / 2, bottom, cx + c / 2, bottom},
                                {cx - c / 4, top, cx - c / 4, bottom},
                                {cx + c / 4, top, cx + c / 4, bottom}};
    for (const auto& l : lines) {
        guide.MoveTo(0, l[0], l[1]);
        guide.LineTo(l[2], l[3]);
        guide.EndPath(0);
    }
    guide.Flatten(false, 5, 1.0);
    m_pGuide = m_Curve.TranslatePathList(&guide, m_Bounds);
    return true;
}

CQV_MivoObjectGroup* CQV_MivoFxTunaCan::NewResultGroup()
{
    CQV_MivoObjectGroup* group = CQV_MivoFx::NewResultGroup();
    // Nulls m_pGuide, so the destructor does not delete what the group has taken, and another
    // group gets no guide until Apply runs again.
    Mivo_MoveFxOutlineInto(group, m_pGuide);
    return group;
}

// ---- dialog

CQV_MivoFxDialog_TunaCan::CQV_MivoFxDialog_TunaCan(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection)
    : CQV_MivoFxDialog(pWorkspace, pSelection)
{
    m_nKind = 13;
}

bool CQV_MivoFxDialog_TunaCan::AttachControls()
{
    CQV_MivoFxDialog::AttachControls();
    AttachControl(QV_FourCC("eAng"), &m_editAngle);
    AttachControl(QV_FourCC("eDia"), &m_editDiameter);
    return true;
}

bool CQV_MivoFxDialog_TunaCan::InitControls()
{
    CQV_MivoFxDialog::InitControls();
    TakeEffect(new CQV_MivoFxTunaCan());
    SetupEditBox(m_editAngle, QV_EDIT_FILTER_SIGNED_DECIMAL, -360, 360, 1);
    SetupEditBox(m_editDiameter, QV_EDIT_FILTER_DECIMAL, 0.01, 100, 1);
    return true;
}

void CQV_MivoFxDialog_TunaCan::OnUnitsChanged(int64_t suffix)
{
    m_editDiameter.SetUnits(suffix, false);
}

void CQV_MivoFxDialog_TunaCan::LoadFromSettings()
{
    if (!m_pFx)
        return;
    SetUnits(GetDocumentUnits());
    CQV_MivoFxTunaCanSettings& s = TunaCan()->m_Settings;
    // A can a little wider than the selection; a selection without width keeps the default.
    s.SetDiameter(1.1 * (m_pFx->m_Bounds[2] - m_pFx->m_Bounds[0]));
    m_editAngle.SetDouble(0, 1, false, s.m_Angle);
    ShowLength(m_editDiameter, s.m_Diameter, 3);
    if (g_bAutoPreview)
        UpdatePreview();
}

bool CQV_MivoFxDialog_TunaCan::SaveToSettings()
{
    if (!m_pFx)
        return false;
    CQV_MivoFxTunaCanSettings& s = TunaCan()->m_Settings;
    double v = 0;
    // A box that cannot be read leaves its stored value as it is; only a readable value that the
    // setter rejects is refused.
    if (m_editAngle.GetDoubleChecked(&v) && !s.SetAngle(v))
        return Refuse(QV_FX_TEXT_OUT_OF_RANGE);
    if (ReadLength(m_editDiameter, &v) && !s.SetDiameter(v))
        return Refuse(QV_FX_TEXT_OUT_OF_RANGE);
    return true;
}

int CQV_MivoFxDialog_TunaCan::OnEditEnd(CQV_Control* pControl)
{
    if (!m_pFx)
        return 0;
    CQV_MivoFxTunaCanSettings& s = TunaCan()->m_Settings;
    double v = 0;
    if (pControl == &m_editAngle) {
        if (m_editAngle.GetDoubleChecked(&v))
            s.SetAngle(v);
    } else if (pControl == &m_editDiameter) {
        // A rejected diameter ends here without a preview. An unreadable one goes on, and the line
        // below puts the stored diameter back in the box.
        if (ReadLength(m_editDiameter, &v) && !s.SetDiameter(v))
            return 0;
        ShowLength(m_editDiameter, s.m_Diameter, 3);
    } else {
        return 0;
    }
    if (g_bAutoPreview)
        UpdatePreview();
    return 1;
}

/*
 * Turns the selection about three axes, with or without an adjustable perspective strength, and
 * runs the two windows that edit those settings. A typed value or a slider move goes through a
 * setter that may refuse it, and the preview is then rebuilt if automatic preview is on; Apply
 * copies the settings into the curve and hands it to the shared mapping. The window with sliders
 * reaches its boxes, sliders and settings by one index: 0 to 2 for the angles, 3 for the
 * perspective. InitControls must create the effect before settings are loaded or saved, since both
 * do nothing without it.
 */
#include "app/ui/effects/CQV_MivoFx3dRotate.h"

#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoGlobals.h"
#include "app/geometry/CQV_Matrix3D.h"

namespace {

// Whole turns taken off until the angle lies within -360 ... 360.
bool RotateStoreAngle(double v, double& field)
{
    if (!std::isfinite(v))
        return false;
    // 725 gives ceil(365 / 360) = 2 turns and is stored as 5; 720 gives exactly 1 turn and is
    // stored as 360. On the other side -400 becomes -40.
    if (v > 360)
        v -= 360 * std::ceil((v - 360) / 360);
    else if (v < -360)
        v += 360 * std::ceil((-360 - v) / 360);
    field = v;
    return true;
}

// Takes off no turns: 725 is stored as 725.
bool RotateStoreFinite(double v, double& field)
{
    if (!std::isfinite(v))
        return false;
    field = v;
    return true;
}

} // namespace

bool CQV_MivoFx3dRotateSettings::SetAngleX(double v)
{
    return RotateStoreAngle(v, m_AngleX);
}

bool CQV_MivoFx3dRotateSettings::SetAngleY(double v)
{
    return RotateStoreAngle(v, m_AngleY);
}

bool CQV_MivoFx3dRotateSettings::SetAngleZ(double v)
{
    return RotateStoreAngle(v, m_AngleZ);
}

bool CQV_MivoFx3dRotateSettings::SetPerspective(double v)
{
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too. 0
    // and 100 themselves are taken.
    if (!(v >= 0 && v <= 100))
        return false;
    m_Perspective = v;
    return true;
}

bool CQV_MivoFx3dRotate::Apply()
{
    m_Curve.SetRotationX(m_Settings.m_AngleX);
    m_Curve.SetRotationY(m_Settings.m_AngleY);
    m_Curve.SetRotationZ(m_Settings.m_AngleZ);
    m_Curve.SetPerspective(m_Settings.m_Perspective);
    // The results are cleared on this path too, because ApplyCurve, which would otherwise do it,
    // is not reached. A false from Apply thus has two causes, and a nonzero GetRefusal tells this
    // one from the budget's.
    if (GetRefusal() != 0) {
        ClearResults();
        return false;
    }
    return ApplyCurve(m_Curve);
}

unsigned long CQV_MivoFx3dRotate::GetRefusal() const
{
    const double p = std::min(m_Settings.m_Perspective, 100.0);
    if (p == 0)
        return 0;
    const double U = Mivo_UnitsPerInch;
    const double W = (m_Bounds[2] - m_Bounds[0]) * U, H = (m_Bounds[3] - m_Bounds[1]) * U;
    const double r = std::max(W, H);
    // The distance of the eye from the box's centre, shrinking as the perspective grows: 1.5 r
    // just above 0, r at 50 and 0.5 r at 100.
    const double d = (100 - p) / 100 * r + 0.5 * r;
    CQV_Matrix3D m;
    m.Rotate(m_Settings.m_AngleX, m_Settings.m_AngleY, m_Settings.m_AngleZ);
    // The depth is linear in the point: the box's corners are the nearest to the eye.
    for (const double px : {-W / 2, W / 2})
        for (const double py : {-H / 2, H / 2}) {
            double x = px, y = py, z = 0;
            m.TransformPoint(x, y, z);
            // At perspective 100 a square box turned 90 degrees about X has an edge at depth -r /
            // 2, so z + d comes to about 0 and is refused; at 50 the same edge leaves r / 2. A
            // selection without extent has r = 0 and is refused for any perspective above 0. The
            // negated comparison also catches NaN.
            if (!(z + d > 0) || !std::isfinite(z + d))
                return QV_FX_TEXT_EYE_BEHIND;
        }
    return 0;
}

bool CQV_MivoFxPerspectiveSettings::SetAngleX(double v)
{
    return RotateStoreFinite(v, m_AngleX);
}

bool CQV_MivoFxPerspectiveSettings::SetAngleY(double v)
{
    return RotateStoreFinite(v, m_AngleY);
}

bool CQV_MivoFxPerspectiveSettings::SetAngleZ(double v)
{
    return RotateStoreFinite(v, m_AngleZ);
}

// No settings check precedes the mapping, so false can only come from the budget in ApplyCurve.
bool CQV_MivoFxPerspective::Apply()
{
    m_Curve.SetRotationX(m_Settings.m_AngleX);
    m_Curve.SetRotationY(m_Settings.m_AngleY);
    m_Curve.SetRotationZ(m_Settings.m_AngleZ);
    return ApplyCurve(m_Curve);
}

// ---- 3-D rotate dialog

CQV_MivoFxDialog_3dRotate::CQV_MivoFxDialog_3dRotate(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection)
    : CQV_MivoFxDialog(pWorkspace, pSelection)
{
    m_nKind = 1;
}

// Null outside 0 to 3. The callers here use the pointer unchecked, so they must keep to that
// range; Stored has the same precondition.
CQV_ControlEditBox* CQV_MivoFxDialog_3dRotate::Box(int index)
{
    CQV_ControlEditBox* boxes[4] = {&m_editX, &m_editY, &m_editZ, &m_editPerspective};
    return index >= 0 && index < 4 ? boxes[index] : nullptr;
}

CQV_ControlSlider* CQV_MivoFxDialog_3dRotate::Slider(int index)
{
    CQV_ControlSlider* sliders[4] = {&m_sliderX, &m_sliderY, &m_sliderZ, &m_sliderPerspective};
    return index >= 0 && index < 4 ? sliders[index] : nullptr;
}

bool CQV_MivoFxDialog_3dRotate::AttachControls()
{
    CQV_MivoFxDialog::AttachControls();
    AttachControl(QV_FourCC("eOfx"), &m_editX);
    AttachControl(QV_FourCC("eOfy"), &m_editY);
    AttachControl(QV_FourCC("eOfz"), &m_editZ);
    AttachControl(QV_FourCC("ePer"), &m_editPerspective);
    AttachControl(QV_FourCC("sOfx"), &m_sliderX);
    AttachControl(QV_FourCC("sOfy"), &m_sliderY);
    AttachControl(QV_FourCC("sOfz"), &m_sliderZ);
    AttachControl(QV_FourCC("sPer"), &m_sliderPerspective);
    return true;
}

bool CQV_MivoFxDialog_3dRotate::InitControls()
{
    CQV_MivoFxDialog::InitControls();
    TakeEffect(new CQV_MivoFx3dRotate());
    // OnCommand ignores slider commands while this is set, so setting the ranges cannot write
    // slider positions into the new effect's settings.
    m_bMovingSlider = true;
    for (int i = 0; i < 3; ++i) {
        SetupEditBox(*Box(i), QV_EDIT_FILTER_SIGNED_INTEGER, -360, 360, 10);
        Slider(i)->SetRange(-360, 360, false);
    }
    SetupEditBox(m_editPerspective, QV_EDIT_FILTER_DECIMAL, 0, 360, 5);
    m_sliderPerspective.SetRange(0, 100, false);
    m_bMovingSlider = false;
    return true;
}

double CQV_MivoFxDialog_3dRotate::Stored(int index) const
{
    const CQV_MivoFx3dRotateSettings& s = Rotate()->m_Settings;
    const double values[4] = {s.m_AngleX, s.m_AngleY, s.m_AngleZ, s.m_Perspective};
    return values[index];
}

bool CQV_MivoFxDialog_3dRotate::Store(int index, double value)
{
    CQV_MivoFx3dRotateSettings& s = Rotate()->m_Settings;
    switch (index) {
    case 0: return s.SetAngleX(value);
    case 1: return s.SetAngleY(value);
    case 2: return s.SetAngleZ(value);
    default: return s.SetPerspective(value);
    }
}

void CQV_MivoFxDialog_3dRotate::MoveSlider(int index)
{
    m_bMovingSlider = true;
    // The slider holds whole numbers, so 12.7 is shown at 12 and -12.7 at -12. Without the flag, a
    // command raised by this move would store the truncated position over the exact value.
    Slider(index)->SetPos(long(std::trunc(Stored(index))), true);
    m_bMovingSlider = false;
}

void CQV_MivoFxDialog_3dRotate::LoadFromSettings()
{
    if (!m_pFx)
        return;
    SetUnits(GetDocumentUnits());
    for (int i = 0; i < 4; ++i) {
        Box(i)->SetInt(int64_t(std::trunc(Stored(i))), false);
        MoveSlider(i);
    }
    // One preview after all four values are shown, rather than one for each.
    if (g_bAutoPreview)
        UpdatePreview();
}

bool CQV_MivoFxDialog_3dRotate::SaveToSettings()
{
    if (!m_pFx)
        return false;
    for (int i = 0; i < 4; ++i) {
        int64_t v = 0;
        // A box that cannot be read keeps its stored value and is no error. Angles are brought
        // into range by their setters, so only the perspective can be refused here, for example
        // 150; the angles are already stored by then.
        if (Box(i)->GetIntChecked(&v) && !Store(i, double(v)))
            return Refuse(QV_FX_TEXT_OUT_OF_RANGE);
    }
    return true;
}

int CQV_MivoFxDialog_3dRotate::OnEditEnd(CQV_Control* pControl)
{
    if (!m_pFx)
        return 0;
    for (int i = 0; i < 4; ++i) {
        if (pControl != Box(i))
            continue;
        double v = 0;
        int64_t n = 0;
        // The perspective is read as a decimal and the angles as whole numbers, so 12.5 is stored
        // in full while its slider stands at 12.
        if (i == 3) {
            if (!m_editPerspective.GetDoubleChecked(&v))
                return 0;
        } else if (Box(i)->GetIntChecked(&n)) {
            v = double(n);
        } else {
            return 0;
        }
        // A refused value leaves the setting, the slider and the preview as they were.
        if (!Store(i, v))
            return 0;
        MoveSlider(i);
        if (g_bAutoPreview)
            UpdatePreview();
        return 1;
    }
    return 0;
}

int CQV_MivoFxDialog_3dRotate::OnCommand(uint64_t command, int64_t* pResult)
{
    // The base class goes first, and a command it handles never reaches the sliders.
    if (CQV_MivoFxDialog::OnCommand(command, pResult))
        return 1;
    if (!m_pFx || m_bMovingSlider)
        return 0;
    const uint64_t tags[4] = {QV_FourCC("sOfx"), QV_FourCC("sOfy"), QV_FourCC("sOfz"), QV_FourCC("sPer")};
    for (int i = 0; i < 4; ++i) {
        if (command != tags[i])
            continue;
        const long pos = Slider(i)->GetPos();
        Box(i)->SetInt(pos, false);
        // The answer needs no check: the slider ranges set in InitControls, -360 to 360 and 0 to
        // 100, lie within what the setters take.
        Store(i, double(pos));
        if (g_bAutoPreview)
            UpdatePreview();
        return 1;
    }
    return 0;
}

// ---- perspective dialog

CQV_MivoFxDialog_Perspective::CQV_MivoFxDialog_Perspective(CQV_MivoWorkspaceHost* pWorkspace,
                                                           CQV_MivoSelection* pSelection)
    : CQV_MivoFxDialog(pWorkspace, pSelection)
{
    m_nKind = 8;
}

bool CQV_MivoFxDialog_Perspective::AttachControls()
{
    CQV_MivoFxDialog::AttachControls();
    AttachControl(QV_FourCC("eOfx"), &m_editX);
    AttachControl(QV_FourCC("eOfy"), &m_editY);
    AttachControl(QV_FourCC("eOfz"), &m_editZ);
    return true;
}

bool CQV_MivoFxDialog_Perspective::InitControls()
{
    CQV_MivoFxDialog::InitControls();
    TakeEffect(new CQV_MivoFxPerspective());
    for (CQV_ControlEditBox* box : {&m_editX, &m_editY, &m_editZ})
        SetupEditBox(*box, QV_EDIT_FILTER_SIGNED_DECIMAL, -360, 360, 1);
    return true;
}

void CQV_MivoFxDialog_Perspective::LoadFromSettings()
{
    if (!m_pFx)
        return;
    SetUnits(GetDocumentUnits());
    const CQV_MivoFxPerspectiveSettings& s = Perspective()->m_Settings;
    // Degrees whatever the document's unit.
    m_editX.SetDouble(0, 3, false, s.m_AngleX);
    m_editY.SetDouble(0, 3, false, s.m_AngleY);
    m_editZ.SetDouble(0, 3, false, s.m_AngleZ);
    if (g_bAutoPreview)
        UpdatePreview();
}

// False means a refused value or a control that is not one of the three boxes. An unreadable box
// counts as success and keeps the stored angle, so SaveToSettings does not fail on it and
// OnEditEnd still reports it as handled.
bool CQV_MivoFxDialog_Perspective::ReadAngle(CQV_Control* pControl)
{
    CQV_MivoFxPerspectiveSettings& s = Perspective()->m_Settings;
    double v = 0;
    if (pControl == &m_editX)
        return !m_editX.GetDoubleChecked(&v) || s.SetAngleX(v);
    if (pControl == &m_editY)
        return !m_editY.GetDoubleChecked(&v) || s.SetAngleY(v);
    if (pControl == &m_editZ)
        return !m_editZ.GetDoubleChecked(&v) || s.SetAngleZ(v);
    return false;
}

bool CQV_MivoFxDialog_Perspective::SaveToSettings()
{
    if (!m_pFx)
        return false;
    for (CQV_Control* box : {static_cast<CQV_Control*>(&m_editX), static_cast<CQV_Control*>(&m_editY),
                             static_cast<CQV_Control*>(&m_editZ)})
        if (!ReadAngle(box))
            return Refuse(QV_FX_TEXT_OUT_OF_RANGE);
    return true;
}

int CQV_MivoFxDialog_Perspective::OnEditEnd(CQV_Control* pControl)
{
    // A control that is not an angle box ends here with 0, since ReadAngle answers false for it.
    if (!m_pFx || !ReadAngle(pControl))
        return 0;
    if (g_bAutoPreview)
        UpdatePreview();
    return 1;
}

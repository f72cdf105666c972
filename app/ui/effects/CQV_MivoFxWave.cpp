/*
 * Checks, edits and applies the numbers behind two point mappings, a sine displacement and a tilt
 * with perspective. Typed values pass from the dialog's boxes through setters that refuse bad
 * numbers into the effect's settings, and Apply hands those settings to the curve just before
 * ApplyCurve runs it. InitControls creates the effect that the other dialog methods reach through
 * a cast of m_pFx, so loading needs it to have run. An edit updates the settings at once, while a
 * refusal is reported to the user on saving.
 */
#include "app/ui/effects/CQV_MivoFxWave.h"

#include <cmath>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoSelection.h"

bool CQV_MivoFxWaveSettings::SetCycles(double v)
{
    // The comparison is negated so that a value that is not a number fails it too; infinity would
    // pass it and needs the second test. Zero is accepted.
    if (!(v >= 0) || !std::isfinite(v))
        return false;
    m_Cycles = v;
    return true;
}

bool CQV_MivoFxWaveSettings::SetAmplitude(double v)
{
    if (!std::isfinite(v))
        return false;
    m_Amplitude = v;
    return true;
}

bool CQV_MivoFxWave::Apply()
{
    m_Curve.SetWave(m_Settings.m_Cycles, m_Settings.m_Amplitude);
    return ApplyCurve(m_Curve);
}

bool CQV_MivoFxTitleCrawlSettings::SetAngle(double v)
{
    if (!std::isfinite(v))
        return false;
    // The remainder keeps the sign of v, so -405 becomes -45 and 360 becomes 0, and the stored
    // angle stays strictly between -360 and 360.
    v = std::fmod(v, 360.0);
    m_Angle = v;
    return true;
}

bool CQV_MivoFxTitleCrawlSettings::SetHeight(double v)
{
    if (!(v > 0) || !std::isfinite(v))
        return false;
    m_Height = v;
    return true;
}

bool CQV_MivoFxTitleCrawl::Apply()
{
    m_Curve.SetAngle(m_Settings.m_Angle);
    m_Curve.SetDistance(m_Settings.m_Height);
    return ApplyCurve(m_Curve);
}

unsigned long CQV_MivoFxTitleCrawl::GetRefusal() const
{
    // The line lies at -k from the centre. With -45 degrees and a height of 3 inches that is 3
    // inches, so a selection 6 inches tall or more, whose half reaches 3, is refused.
    const double k = std::tan(m_Settings.m_Angle * M_PI / 180.0) * m_Settings.m_Height * Mivo_UnitsPerInch;
    // v runs from the top to the bottom of the selection, measured from its centre.
    const double half = (m_Bounds[3] - m_Bounds[1]) / 2 * Mivo_UnitsPerInch;
    if (!std::isfinite(k) || (-k >= -half && -k <= half))
        return QV_FX_TEXT_EYE_REACHED;
    return 0;
}

// ---- wave dialog

CQV_MivoFxDialog_Wave::CQV_MivoFxDialog_Wave(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection)
    : CQV_MivoFxDialog(pWorkspace, pSelection)
{
    m_nKind = 14;
}

bool CQV_MivoFxDialog_Wave::AttachControls()
{
    CQV_MivoFxDialog::AttachControls();
    AttachControl(QV_FourCC("eCyc"), &m_editCycles);
    AttachControl(QV_FourCC("eAmp"), &m_editAmplitude);
    return true;
}

bool CQV_MivoFxDialog_Wave::InitControls()
{
    CQV_MivoFxDialog::InitControls();
    // Wave() casts m_pFx without a check, so the effect handed over here must be a CQV_MivoFxWave.
    TakeEffect(new CQV_MivoFxWave());
    SetupEditBox(m_editCycles, QV_EDIT_FILTER_DECIMAL, 0.01, 100, 0.1);
    SetupEditBox(m_editAmplitude, QV_EDIT_FILTER_SIGNED_DECIMAL, -100, 100, 0.1);
    return true;
}

void CQV_MivoFxDialog_Wave::LoadFromSettings()
{
    const CQV_MivoFxWaveSettings& s = Wave()->m_Settings;
    m_editCycles.SetDouble(0, 1, false, s.m_Cycles);
    m_editAmplitude.SetDouble(0, 1, false, s.m_Amplitude);
    if (g_bAutoPreview)
        UpdatePreview();
}

bool CQV_MivoFxDialog_Wave::ReadBox(CQV_Control* pControl)
{
    // True means that nothing stands in the way: either the setter took the value, or the box gave
    // no number and the setting keeps its old one. A refused value or a foreign control gives
    // false.
    CQV_MivoFxWaveSettings& s = Wave()->m_Settings;
    double v = 0;
    if (pControl == &m_editCycles)
        return !m_editCycles.GetDoubleChecked(&v) || s.SetCycles(v);
    if (pControl == &m_editAmplitude)
        return !m_editAmplitude.GetDoubleChecked(&v) || s.SetAmplitude(v);
    return false;
}

bool CQV_MivoFxDialog_Wave::SaveToSettings()
{
    if (!m_pFx)
        return false;
    // The cycles are stored before the amplitude is read, so a refused amplitude does not take
    // back the new cycles.
    if (!ReadBox(&m_editCycles) || !ReadBox(&m_editAmplitude))
        return Refuse(QV_FX_TEXT_OUT_OF_RANGE);
    return true;
}

int CQV_MivoFxDialog_Wave::OnEditEnd(CQV_Control* pControl)
{
    if (!m_pFx || (pControl != &m_editCycles && pControl != &m_editAmplitude))
        return 0;
    if (!ReadBox(pControl))
        return 0;
    if (g_bAutoPreview)
        UpdatePreview();
    return 1;
}

// ---- title crawl dialog

CQV_MivoFxDialog_TitleCrawl::CQV_MivoFxDialog_TitleCrawl(CQV_MivoWorkspaceHost* pWorkspace,
                                                         CQV_MivoSelection* pSelection)
    : CQV_MivoFxDialog(pWorkspace, pSelection)
{
    m_nKind = 12;
}

bool CQV_MivoFxDialog_TitleCrawl::AttachControls()
{
    CQV_MivoFxDialog::AttachControls();
    AttachControl(QV_FourCC("eAng"), &m_editAngle);
    AttachControl(QV_FourCC("eHei"), &m_editHeight);
    return true;
}

bool CQV_MivoFxDialog_TitleCrawl::InitControls()
{
    CQV_MivoFxDialog::InitControls();
    TakeEffect(new CQV_MivoFxTitleCrawl());
    SetupEditBox(m_editAngle, QV_EDIT_FILTER_SIGNED_DECIMAL, -360, 360, 1);
    SetupEditBox(m_editHeight, QV_EDIT_FILTER_DECIMAL, 0.01, 100, 1);
    return true;
}

void CQV_MivoFxDialog_TitleCrawl::LoadFromSettings()
{
    // The units are set before ShowLength writes the height; the angle is a plain number and takes
    // none.
    SetUnits(GetDocumentUnits());
    const CQV_MivoFxTitleCrawlSettings& s = Crawl()->m_Settings;
    m_editAngle.SetDouble(0, 1, false, s.m_Angle);
    ShowLength(m_editHeight, s.m_Height, 3);
    if (g_bAutoPreview)
        UpdatePreview();
}

bool CQV_MivoFxDialog_TitleCrawl::SaveToSettings()
{
    if (!m_pFx)
        return false;
    CQV_MivoFxTitleCrawlSettings& s = Crawl()->m_Settings;
    double v = 0;
    if (m_editAngle.GetDoubleChecked(&v) && !s.SetAngle(v))
        return Refuse(QV_FX_TEXT_OUT_OF_RANGE);
    if (ReadLength(m_editHeight, &v) && !s.SetHeight(v))
        return Refuse(QV_FX_TEXT_OUT_OF_RANGE);
    return true;
}

int CQV_MivoFxDialog_TitleCrawl::OnEditEnd(CQV_Control* pControl)
{
    if (!m_pFx)
        return 0;
    CQV_MivoFxTitleCrawlSettings& s = Crawl()->m_Settings;
    double v = 0;
    if (pControl == &m_editAngle) {
        if (m_editAngle.GetDoubleChecked(&v))
            s.SetAngle(v);
    } else if (pControl == &m_editHeight) {
        // A refused height ends here without a preview. When the box gives no number, the stored
        // height is written back into it below.
        if (ReadLength(m_editHeight, &v) && !s.SetHeight(v))
            return 0;
        ShowLength(m_editHeight, s.m_Height, 3);
    } else {
        return 0;
    }
    if (g_bAutoPreview)
        UpdatePreview();
    return 1;
}

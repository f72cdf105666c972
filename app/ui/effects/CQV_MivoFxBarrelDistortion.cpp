/*
 * Implements the signed strength setting shared by two distortions, the check that the selection
 * can be mapped, and the one-box dialog that edits the strength. The dialog creates its effect
 * through NewEffect and from then on reaches the setting through Settings(). The barrel distortion
 * recentres its group for the preview as well as on commit.
 */
#include "app/ui/effects/CQV_MivoFxBarrelDistortion.h"

#include <cmath>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoSelection.h"

bool CQV_MivoFxStrengthSettings::SetStrength(int64_t v)
{
    if (v < -100 || v > 100)
        return false;
    m_Strength = v;
    return true;
}

unsigned long CQV_MivoFxStrengthEffect::GetRefusal() const
{
    // Comparisons with a value that is not a number are false, so such bounds end in the refusal
    // as well.
    const double w = m_Bounds[2] - m_Bounds[0], h = m_Bounds[3] - m_Bounds[1];
    if (w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h))
        return 0;
    return QV_FX_TEXT_NO_WIDTH_OR_HEIGHT;
}

CQV_MivoObjectGroup* CQV_MivoFxBarrelDistortion::NewResultGroup()
{
    CQV_MivoObjectGroup* group = CQV_MivoFx::NewResultGroup();
    RecentreGroup(group);
    return group;
}

bool CQV_MivoFxBarrelDistortion::Commit(CQV_UndoAction_Mivo*)
{
    return CommitRecentred("<barreldistort>", true);
}

// ---- dialogs

CQV_MivoFxDialog_Strength::CQV_MivoFxDialog_Strength(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection,
                                                     int kind, uint64_t boxTag)
    : CQV_MivoFxDialog(pWorkspace, pSelection), m_BoxTag(boxTag)
{
    m_nKind = kind;
}

CQV_MivoFxStrengthSettings* CQV_MivoFxDialog_Strength::Settings() const
{
    // Null while no effect is held; the methods below that use it test for that.
    return m_pFx ? &static_cast<CQV_MivoFxStrengthEffect*>(m_pFx)->Strength() : nullptr;
}

bool CQV_MivoFxDialog_Strength::AttachControls()
{
    CQV_MivoFxDialog::AttachControls();
    AttachControl(m_BoxTag, &m_editThreshold);
    return true;
}

bool CQV_MivoFxDialog_Strength::InitControls()
{
    CQV_MivoFxDialog::InitControls();
    // NewEffect is virtual, so it can be called here but not in the constructor, where the derived
    // override is not yet in force.
    TakeEffect(NewEffect());
    SetupEditBox(m_editThreshold, QV_EDIT_FILTER_SIGNED_INTEGER, -100, 100, 1);
    return true;
}

void CQV_MivoFxDialog_Strength::LoadFromSettings()
{
    if (CQV_MivoFxStrengthSettings* s = Settings())
        m_editThreshold.SetInt(s->m_Strength, false);
    if (g_bAutoPreview)
        UpdatePreview();
}

bool CQV_MivoFxDialog_Strength::SaveToSettings()
{
    CQV_MivoFxStrengthSettings* s = Settings();
    if (!s)
        return false;
    int64_t v = 0;
    // A box without a readable number leaves the strength as it is and still counts as saved.
    if (m_editThreshold.GetIntChecked(&v) && !s->SetStrength(v))
        return Refuse(QV_FX_TEXT_OUT_OF_RANGE);
    return true;
}

int CQV_MivoFxDialog_Strength::OnEditEnd(CQV_Control* pControl)
{
    CQV_MivoFxStrengthSettings* s = Settings();
    if (pControl != &m_editThreshold || !s)
        return 0;
    int64_t v = 0;
    if (m_editThreshold.GetIntChecked(&v) && !s->SetStrength(v)) {
        m_editThreshold.SetInt(s->m_Strength, false);
        return 0;
    }
    if (g_bAutoPreview)
        UpdatePreview();
    return 1;
}

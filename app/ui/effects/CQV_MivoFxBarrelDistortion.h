#pragma once
// The barrel distortion and the spherical map: one mapping that pinches or bulges
// the selection by a signed strength in percent. The barrel distortion maps exactly
// and puts its result back as one group centred on the selection; the spherical map
// truncates to whole units and replaces each object in place.

#include "app/operations/CQV_MivoTranslateCurve.h"
#include "app/ui/effects/CQV_MivoFx.h"
#include "app/ui/effects/CQV_MivoFxDialog.h"

class CQV_MivoFxStrengthSettings : public CQV_MivoFxSettings {
public:
    explicit CQV_MivoFxStrengthSettings(int64_t strength) : m_Strength(strength) {}
    int64_t m_Strength;  // percent, -100 to 100
    bool SetStrength(int64_t v);
};

class CQV_MivoFxBarrelDistortionSettings : public CQV_MivoFxStrengthSettings {
public:
    CQV_MivoFxBarrelDistortionSettings() : CQV_MivoFxStrengthSettings(10) {}
};

class CQV_MivoFxSphericalMapSettings : public CQV_MivoFxStrengthSettings {
public:
    CQV_MivoFxSphericalMapSettings() : CQV_MivoFxStrengthSettings(1) {}
};

// Both divide by the selection's width and height: a selection without either is
// refused.
class CQV_MivoFxStrengthEffect : public CQV_MivoFx, public CQV_MivoFxStrengthSource {
public:
    unsigned long GetRefusal() const override;
    virtual CQV_MivoFxStrengthSettings& Strength() = 0;
};

class CQV_MivoFxBarrelDistortion : public CQV_MivoFxStrengthEffect {
public:
    CQV_MivoFxBarrelDistortion() : m_Curve(this) {}
    bool Apply() override { return ApplyCurve(m_Curve); }
    CQV_MivoObjectGroup* NewResultGroup() override;
    bool Commit(CQV_UndoAction_Mivo* pAction) override;
    CQV_MivoFxStrengthSettings& Strength() override { return m_Settings; }
    int64_t GetMappingStrength() const override { return m_Settings.m_Strength; }

    CQV_MivoFxBarrelDistortionSettings m_Settings;
    CQV_MivoTranslateCurve_BarrelDistortion m_Curve;
};

class CQV_MivoFxSphericalMap : public CQV_MivoFxStrengthEffect {
public:
    CQV_MivoFxSphericalMap() : m_Curve(this) {}
    bool Apply() override { return ApplyCurve(m_Curve); }
    CQV_MivoFxStrengthSettings& Strength() override { return m_Settings; }
    int64_t GetMappingStrength() const override { return m_Settings.m_Strength; }

    CQV_MivoFxSphericalMapSettings m_Settings;
    CQV_MivoTranslateCurve_SphericalMap m_Curve;
};

// One integer box for the strength; a refused value puts the current one back.
class CQV_MivoFxDialog_Strength : public CQV_MivoFxDialog {
public:
    CQV_MivoFxDialog_Strength(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection, int kind,
                              uint64_t boxTag);

    using CQV_MivoFxDialog::OnEditEnd;
    bool AttachControls() override;
    bool InitControls() override;
    void LoadFromSettings() override;
    bool SaveToSettings() override;
    int OnEditEnd(CQV_Control* pControl) override;

    virtual CQV_MivoFxStrengthEffect* NewEffect() = 0;
    CQV_MivoFxStrengthSettings* Settings() const;

    CQV_ControlEditBox m_editThreshold;
    uint64_t m_BoxTag;
};

class CQV_MivoFxDialog_BarrelDistortion : public CQV_MivoFxDialog_Strength {
public:
    CQV_MivoFxDialog_BarrelDistortion(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection)
        : CQV_MivoFxDialog_Strength(pWorkspace, pSelection, 3, QV_FourCC("eThr"))
    {
    }
    CQV_MivoFxStrengthEffect* NewEffect() override { return new CQV_MivoFxBarrelDistortion(); }
};

class CQV_MivoFxDialog_SphericalMap : public CQV_MivoFxDialog_Strength {
public:
    CQV_MivoFxDialog_SphericalMap(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection)
        : CQV_MivoFxDialog_Strength(pWorkspace, pSelection, 11, QV_FourCC("eMax"))
    {
    }
    CQV_MivoFxStrengthEffect* NewEffect() override { return new CQV_MivoFxSphericalMap(); }
};

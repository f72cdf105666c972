#pragma once
// The tuna can effect: the selection wraps round the front of an upright can seen a
// little from above or below; the distance from the centre becomes an angle round the
// can, and the tilt lifts or lowers each point by that angle's cosine.

#include "app/operations/CQV_MivoTranslateCurve.h"
#include "app/ui/effects/CQV_MivoFx.h"
#include "app/ui/effects/CQV_MivoFxDialog.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"

class CQV_MivoFxTunaCanSettings : public CQV_MivoFxSettings {
public:
    double m_Angle = -10.0;   // degrees
    double m_Diameter = 3.0;  // inches

    // Whole turns are taken off; only a value that is not a number is refused.
    bool SetAngle(double v);
    // Above 0.
    bool SetDiameter(double v);
};

class CQV_MivoFxTunaCan : public CQV_MivoFx, public CQV_MivoFxTunaCanSource {
public:
    CQV_MivoFxTunaCan() : m_Curve(this) {}
    ~CQV_MivoFxTunaCan() override;

    bool Apply() override;
    CQV_MivoObjectGroup* NewResultGroup() override;
    double GetTunaCanAngle() const override { return m_Settings.m_Angle; }
    double GetTunaCanDiameter() const override { return m_Settings.m_Diameter; }

    CQV_MivoFxTunaCanSettings m_Settings;
    CQV_MivoTranslateCurve_TunaCan m_Curve;
    CQV_MivoPathList* m_pGuide = nullptr;  // owned rims and silhouette of the preview

private:
    void DeleteGuide();
};

class CQV_MivoFxDialog_TunaCan : public CQV_MivoFxDialog {
public:
    CQV_MivoFxDialog_TunaCan(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection);

    using CQV_MivoFxDialog::OnEditEnd;
    bool AttachControls() override;
    bool InitControls() override;
    void LoadFromSettings() override;
    bool SaveToSettings() override;
    int OnEditEnd(CQV_Control* pControl) override;
    void OnUnitsChanged(int64_t suffix) override;

    CQV_MivoFxTunaCan* TunaCan() const { return static_cast<CQV_MivoFxTunaCan*>(m_pFx); }

    CQV_ControlEditBox m_editAngle;            // 'eAng'
    CQV_ControlEditBoxMeasure m_editDiameter;  // 'eDia'
};

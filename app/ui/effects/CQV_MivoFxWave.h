#pragma once
// Two small mappings: the wave moves every point up or down along a sine of its
// horizontal page position; the title crawl tilts the selection back into the page
// so that its top recedes and its bottom comes forward.

#include "app/operations/CQV_MivoTranslateCurve.h"
#include "app/ui/effects/CQV_MivoFx.h"
#include "app/ui/effects/CQV_MivoFxDialog.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"

class CQV_MivoFxWaveSettings : public CQV_MivoFxSettings {
public:
    double m_Cycles = 0.1;     // per inch, 0 and above
    double m_Amplitude = 0.2;  // inches, negative mirrors the wave
    bool SetCycles(double v);
    bool SetAmplitude(double v);
};

class CQV_MivoFxWave : public CQV_MivoFx {
public:
    bool Apply() override;

    CQV_MivoFxWaveSettings m_Settings;
    CQV_MivoTranslateCurve_Wave m_Curve;
};

class CQV_MivoFxTitleCrawlSettings : public CQV_MivoFxSettings {
public:
    double m_Angle = -45.0;  // degrees, brought into (-360, 360)
    double m_Height = 3.0;   // inches, above 0
    bool SetAngle(double v);
    bool SetHeight(double v);
};

class CQV_MivoFxTitleCrawl : public CQV_MivoFx {
public:
    bool Apply() override;
    // Settings for which a point of the selection reaches the vanishing line.
    unsigned long GetRefusal() const override;

    CQV_MivoFxTitleCrawlSettings m_Settings;
    CQV_MivoTranslateCurve_StarWars m_Curve;
};

class CQV_MivoFxDialog_Wave : public CQV_MivoFxDialog {
public:
    CQV_MivoFxDialog_Wave(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection);

    using CQV_MivoFxDialog::OnEditEnd;
    bool AttachControls() override;
    bool InitControls() override;
    void LoadFromSettings() override;
    bool SaveToSettings() override;
    int OnEditEnd(CQV_Control* pControl) override;

    CQV_MivoFxWave* Wave() const { return static_cast<CQV_MivoFxWave*>(m_pFx); }

    CQV_ControlEditBox m_editCycles;     // 'eCyc'
    CQV_ControlEditBox m_editAmplitude;  // 'eAmp'

private:
    bool ReadBox(CQV_Control* pControl);
};

class CQV_MivoFxDialog_TitleCrawl : public CQV_MivoFxDialog {
public:
    CQV_MivoFxDialog_TitleCrawl(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection);

    using CQV_MivoFxDialog::OnEditEnd;
    bool AttachControls() override;
    bool InitControls() override;
    void LoadFromSettings() override;
    bool SaveToSettings() override;
    int OnEditEnd(CQV_Control* pControl) override;
    void OnUnitsChanged(int64_t suffix) override { m_editHeight.SetUnits(suffix, false); }

    CQV_MivoFxTitleCrawl* Crawl() const { return static_cast<CQV_MivoFxTitleCrawl*>(m_pFx); }

    CQV_ControlEditBox m_editAngle;          // 'eAng'
    CQV_ControlEditBoxMeasure m_editHeight;  // 'eHei'
};

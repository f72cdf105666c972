#pragma once
// The random edge effect: every mapped point moves by a random whole number of units
// in x and y, so outlines turn jagged along their whole length (the engine subdivides
// them). The results replace each object in place.

#include "app/operations/CQV_MivoTranslateCurve.h"
#include "app/ui/effects/CQV_MivoFx.h"
#include "app/ui/effects/CQV_MivoFxDialog.h"

// Text id of the refusal of an amount that leaves no range to draw from.
enum : unsigned long { QV_FX_TEXT_AMOUNT_BELOW_ONE = 21913 };

class CQV_MivoFxRandomEdgeSettings : public CQV_MivoFxSettings {
public:
    double m_Amount = 10.0;
    // 0 and above; negative values are refused.
    bool SetAmount(double v);
};

class CQV_MivoFxRandomEdge : public CQV_MivoFx {
public:
    bool Apply() override;
    // The offsets are drawn modulo the whole amount: below 1 there is nothing to draw.
    unsigned long GetRefusal() const override;

    CQV_MivoFxRandomEdgeSettings m_Settings;
    CQV_MivoTranslateCurve_Random m_Curve;
};

class CQV_MivoFxDialog_RandomEdge : public CQV_MivoFxDialog {
public:
    CQV_MivoFxDialog_RandomEdge(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection);

    using CQV_MivoFxDialog::OnEditEnd;
    bool InitControls() override;
    bool AttachControls() override;
    void LoadFromSettings() override;
    bool SaveToSettings() override;
    int OnEditEnd(CQV_Control* pControl) override;

    CQV_MivoFxRandomEdge* Random() const { return static_cast<CQV_MivoFxRandomEdge*>(m_pFx); }

    CQV_ControlEditBox m_editAmount;  // 'eMax'
};

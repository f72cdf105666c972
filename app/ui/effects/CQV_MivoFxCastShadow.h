#pragma once
// The cast shadow effect: the selection stands upright on its bottom edge, a point
// light throws its shadow onto the ground, and the shadow is seen in perspective.
// OK puts the shadow into the page as one group in the chosen colour, directly behind
// the backmost selected object; the selection stays as it is (with remove foreground
// the part of the shadow under the selected objects is cut away).

#include <vector>

#include "app/operations/CQV_MivoTranslateCurve.h"
#include "app/ui/effects/CQV_MivoFx.h"
#include "app/ui/effects/CQV_MivoFxDialog.h"
#include "toolkit/core/CQV_Color.h"
#include "toolkit/ui/CQV_ControlColorButton.h"

// Text id of the refusal of a light whose rays cannot all reach the ground in view.
enum : unsigned long { QV_FX_TEXT_LIGHT_REFUSED = 21941 };

class CQV_MivoFxCastShadowSettings : public CQV_MivoFxSettings {
public:
    // Inches: x and y from the selection's bottom centre (y upwards, above its top),
    // z towards the viewer.
    double m_Light[3] = {2.0, 2.0, 1.0};
    double m_View[3] = {0.0, 1.0, -2.0};
    bool m_bRemoveForeground = true;
    CQV_Color m_Color{0.5, 0.5, 0.5};
};

class CQV_MivoFxCastShadow : public CQV_MivoFx {
public:
    bool SetObjects(CQV_MivoSelection* pSelection, int flags) override;
    bool Apply() override;
    CQV_MivoObjectGroup* NewResultGroup() override;
    bool Commit(CQV_UndoAction_Mivo* pAction) override;
    // A light at the height of part of the selection sends a ray parallel to the
    // ground; one for which the shadow reaches the eye plane divides by zero.
    unsigned long GetRefusal() const override;

    CQV_MivoFxCastShadowSettings m_Settings;
    CQV_MivoTranslateCurve_CastShadow m_Curve;
    std::vector<CQV_MivoObject*> m_Selected;  // the selected objects at SetObjects; not owned
};

class CQV_MivoFxDialog_CastShadow : public CQV_MivoFxDialog {
public:
    CQV_MivoFxDialog_CastShadow(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection);

    using CQV_MivoFxDialog::OnEditEnd;
    bool AttachControls() override;
    bool InitControls() override;
    void LoadFromSettings() override;
    bool SaveToSettings() override;
    int OnEditEnd(CQV_Control* pControl) override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    CQV_MivoFxCastShadow* CastShadow() const { return static_cast<CQV_MivoFxCastShadow*>(m_pFx); }

    CQV_ControlEditBox m_editLightX, m_editLightY, m_editLightZ;  // 'eOfx', 'eOfy', 'eOfz'
    CQV_ControlEditBox m_editViewX, m_editViewY, m_editViewZ;     // 'eOvx', 'eOvy', 'eOvz'
    // The boxes by axis, x first.
    CQV_ControlEditBox* const m_editLight[3] = {&m_editLightX, &m_editLightY, &m_editLightZ};
    CQV_ControlEditBox* const m_editView[3] = {&m_editViewX, &m_editViewY, &m_editViewZ};
    CQV_ControlColorButton m_buttonColor;         // 'bCol'
    CQV_ControlCheckBox m_checkRemoveForeground;  // 'cRmf'

private:
    double* ValueOf(CQV_Control* pControl);
    void ShowValues();
};

#pragma once
// The 3-D rotate and perspective effects: the flat selection is turned in space
// about its centre by three angles and projected back onto the page, the 3-D rotate
// optionally with foreshortening towards an eye in front of the page. Both replace
// each object in place.

#include "app/operations/CQV_MivoTranslateCurve.h"
#include "app/ui/effects/CQV_MivoFx.h"
#include "app/ui/effects/CQV_MivoFxDialog.h"
#include "toolkit/ui/CQV_ControlSlider.h"

// Text id of the refusal of a turn that brings part of the selection to the eye.
enum : unsigned long { QV_FX_TEXT_EYE_BEHIND = 21911 };

class CQV_MivoFx3dRotateSettings : public CQV_MivoFxSettings {
public:
    double m_AngleX = 0, m_AngleY = 0, m_AngleZ = 0;  // degrees, -360 ... 360
    double m_Perspective = 0;                         // percent

    // Angles beyond a full turn are brought back by whole turns; only a value that
    // is not a number is refused.
    bool SetAngleX(double v);
    bool SetAngleY(double v);
    bool SetAngleZ(double v);
    // 0 to 100; other values are refused.
    bool SetPerspective(double v);
};

class CQV_MivoFx3dRotate : public CQV_MivoFx {
public:
    bool Apply() override;
    // The projection divides by the depth in front of the eye: a turn that brings a
    // corner of the selection to or behind the eye is refused.
    unsigned long GetRefusal() const override;

    CQV_MivoFx3dRotateSettings m_Settings;
    CQV_MivoTranslateCurve_3dRotate m_Curve;
};

class CQV_MivoFxPerspectiveSettings : public CQV_MivoFxSettings {
public:
    double m_AngleX = 0, m_AngleY = 0, m_AngleZ = 0;  // degrees, used unchanged

    bool SetAngleX(double v);
    bool SetAngleY(double v);
    bool SetAngleZ(double v);
};

class CQV_MivoFxPerspective : public CQV_MivoFx {
public:
    bool Apply() override;

    CQV_MivoFxPerspectiveSettings m_Settings;
    CQV_MivoTranslateCurve_Perspective m_Curve;
};

// Three angle boxes and a perspective box, each with a slider.
class CQV_MivoFxDialog_3dRotate : public CQV_MivoFxDialog {
public:
    CQV_MivoFxDialog_3dRotate(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection);

    using CQV_MivoFxDialog::OnEditEnd;
    bool AttachControls() override;
    bool InitControls() override;
    void LoadFromSettings() override;
    bool SaveToSettings() override;
    int OnEditEnd(CQV_Control* pControl) override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    CQV_MivoFx3dRotate* Rotate() const { return static_cast<CQV_MivoFx3dRotate*>(m_pFx); }

    CQV_ControlEditBox m_editX, m_editY, m_editZ, m_editPerspective;
    CQV_ControlSlider m_sliderX, m_sliderY, m_sliderZ, m_sliderPerspective;

private:
    // Box i (0 to 3) into its setter; false when the setter refuses.
    bool Store(int index, double value);
    double Stored(int index) const;
    void MoveSlider(int index);
    CQV_ControlEditBox* Box(int index);
    CQV_ControlSlider* Slider(int index);
    // Set while the dialog itself moves a slider, whose change is then no edit.
    bool m_bMovingSlider = false;
};

class CQV_MivoFxDialog_Perspective : public CQV_MivoFxDialog {
public:
    CQV_MivoFxDialog_Perspective(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection);

    using CQV_MivoFxDialog::OnEditEnd;
    bool AttachControls() override;
    bool InitControls() override;
    void LoadFromSettings() override;
    bool SaveToSettings() override;
    int OnEditEnd(CQV_Control* pControl) override;

    CQV_MivoFxPerspective* Perspective() const { return static_cast<CQV_MivoFxPerspective*>(m_pFx); }

    CQV_ControlEditBox m_editX, m_editY, m_editZ;

private:
    // The box's angle into its setting; false for another control.
    bool ReadAngle(CQV_Control* pControl);
};

#pragma once
// The wrapper effect: the flat pattern of a truncated cone's side wall (a cup's or a
// tumbler's) from its two diameters and its height, and the selection bent into it so
// that it stands upright once the cut material is wrapped round. Equal diameters give
// a rectangle and no bending.

#include "app/operations/CQV_MivoTranslateCurve.h"
#include "app/ui/effects/CQV_MivoFx.h"
#include "app/ui/effects/CQV_MivoFxDialog.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"

// Text id of the refusal of a wall shorter than the difference of the radii.
enum : unsigned long { QV_FX_TEXT_WALL_TOO_SHORT = 21912 };

class CQV_MivoFxWrapperSettings : public CQV_MivoFxSettings {
public:
    double m_TopDiameter = 2.25, m_BottomDiameter = 1.5, m_SlantHeight = 2.25;  // inches
    bool m_bAddTemplate = true;
    double m_XOffset = 0, m_YOffset = 0;  // inches
    double m_XScale = 1.0, m_YScale = 1.0;
    bool m_bKeepProportions = true;
    // Derived by ComputeLayout.
    double m_VerticalHeight = 1.0, m_ApexHeight = 1.0, m_SweepAngle = 0;  // inches, degrees
    double m_OuterRadius = 1.0, m_InnerRadius = 1.0;                      // inches

    // Lengths above 0; false (and unchanged) otherwise.
    bool SetTopDiameter(double v);
    bool SetTopRadius(double v);
    bool SetTopCircumference(double v);
    bool SetBottomDiameter(double v);
    bool SetBottomRadius(double v);
    bool SetBottomCircumference(double v);
    bool SetSlantHeight(double v);
    bool SetVerticalHeight(double v);
    void SetAddTemplate(bool on) { m_bAddTemplate = on; }
    bool SetXOffset(double v);
    bool SetYOffset(double v);
    bool SetXScale(double v);
    bool SetYScale(double v);

    double GetTopDiameter() const { return m_TopDiameter; }
    double GetBottomDiameter() const { return m_BottomDiameter; }
    double GetTopRadius() const { return m_TopDiameter / 2; }
    double GetBottomRadius() const { return m_BottomDiameter / 2; }
    double GetTopCircumference() const;
    double GetBottomCircumference() const;
    double GetSlantHeight() const { return m_SlantHeight; }
    double GetVerticalHeight() const;
    // Whether the wall is longer than the difference of the radii (a real cone).
    bool HasRealWall() const;
    void ComputeLayout();
};

class CQV_MivoFxWrapper : public CQV_MivoFx, public CQV_MivoFxWrapperSource {
public:
    CQV_MivoFxWrapper() : m_Curve(this) {}
    ~CQV_MivoFxWrapper() override;

    bool Apply() override;
    CQV_MivoObjectGroup* NewResultGroup() override;
    // One group "<wrapper>" centred on the selection; nothing when no record has a
    // result.
    bool Commit(CQV_UndoAction_Mivo* pAction) override;
    unsigned long GetRefusal() const override;
    CQV_MivoFxWrapperLayout GetWrapperLayout() const override;
    void BuildTemplate();

    CQV_MivoFxWrapperSettings m_Settings;
    CQV_MivoTranslateCurve_Wrapper m_Curve;
    CQV_MivoPathList* m_pTemplate = nullptr;  // owned outline of the flat pattern

private:
    void DeleteTemplate();
};

class CQV_MivoFxDialog_Wrapper : public CQV_MivoFxDialog {
public:
    CQV_MivoFxDialog_Wrapper(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection);

    using CQV_MivoFxDialog::OnEditEnd;
    bool AttachControls() override;
    bool InitControls() override;
    void LoadFromSettings() override;
    bool SaveToSettings() override;
    int OnEditEnd(CQV_Control* pControl) override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    void OnUnitsChanged(int64_t suffix) override;

    CQV_MivoFxWrapper* Wrapper() const { return static_cast<CQV_MivoFxWrapper*>(m_pFx); }

    // 0 diameter, 1 radius, 2 circumference; height 0 slant, 1 vertical.
    int64_t m_TopMode = 0, m_BottomMode = 0, m_HeightMode = 0;
    CQV_ControlEditBoxMeasure m_editTopDiameter, m_editBottomDiameter, m_editHeight;
    CQV_ControlDropList m_comboTopDiameter, m_comboBottomDiameter, m_comboHeight;
    CQV_ControlCheckBox m_checkAddTemplate, m_checkKeepProportions;
    CQV_ControlEditBoxMeasure m_editXOffset, m_editYOffset, m_editXScale, m_editYScale;

private:
    bool ReadTop();
    bool ReadBottom();
    bool ReadHeight();
    void ShowTop();
    void ShowBottom();
    void ShowHeight();
    void ShowScale(CQV_ControlEditBox& box, double scale);
};

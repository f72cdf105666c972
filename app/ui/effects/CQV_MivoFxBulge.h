#pragma once
// The bulge effect: each side of the selection's box becomes a cubic curve bowed
// outward (or inward) by its offset, and every point is stretched between the centre
// and those curves. The results replace each object in place.

#include "app/geometry/CQV_BezierCurve.h"
#include "app/operations/CQV_MivoTranslateCurve.h"
#include "app/ui/effects/CQV_MivoFx.h"
#include "app/ui/effects/CQV_MivoFxDialog.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"

// Offsets in inches, positive outward; curves in percent of the side. A link of 1
// mirrors the top (left) side onto the bottom (right), 2 copies it, 0 leaves both free.
class CQV_MivoFxBulgeSettings : public CQV_MivoFxSettings {
public:
    double m_TopOffset = 0, m_TopCurve = 0, m_BottomOffset = 0, m_BottomCurve = 0;
    double m_LeftOffset = 0, m_LeftCurve = 0, m_RightOffset = 0, m_RightCurve = 0;
    int64_t m_TopBottomLink = 0, m_LeftRightLink = 0;

    // Offsets take any number, curves are held to 0 ... 100; only a value that is not
    // a number is refused.
    bool SetTopOffset(double v);
    bool SetTopCurve(double v);
    bool SetBottomOffset(double v);
    bool SetBottomCurve(double v);
    bool SetLeftOffset(double v);
    bool SetLeftCurve(double v);
    bool SetRightOffset(double v);
    bool SetRightCurve(double v);
    bool SetTopBottomLink(int64_t v);
    bool SetLeftRightLink(int64_t v);
};

class CQV_MivoFxBulge : public CQV_MivoFx, public CQV_MivoFxPointMapper {
public:
    CQV_MivoFxBulge() : m_Curve(this) {}
    ~CQV_MivoFxBulge() override;

    bool Apply() override;
    CQV_MivoObjectGroup* NewResultGroup() override;
    unsigned long GetRefusal() const override;
    // (x, y) in absolute units.
    void MapPoint(double x, double y, double& outX, double& outY) override;

    CQV_MivoFxBulgeSettings m_Settings;
    CQV_MivoTranslateCurve_Bulge m_Curve;
    CQV_BezierCurve m_Top, m_Bottom, m_Right, m_Left;
    double m_L = 0, m_T = 0, m_R = 0, m_B = 0;  // units
    double m_HalfWidth = 0, m_HalfHeight = 0, m_CentreX = 0, m_CentreY = 0;
    double m_OuterLeft = 0, m_OuterTop = 0, m_OuterRight = 0, m_OuterBottom = 0;
    CQV_MivoPathList* m_pGuide = nullptr;  // owned four sides of the preview

private:
    void DeleteGuide();
};

class CQV_MivoFxDialog_Bulge : public CQV_MivoFxDialog {
public:
    CQV_MivoFxDialog_Bulge(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection);

    using CQV_MivoFxDialog::OnEditEnd;
    bool AttachControls() override;
    bool InitControls() override;
    void LoadFromSettings() override;
    bool SaveToSettings() override;
    int OnEditEnd(CQV_Control* pControl) override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    void OnUnitsChanged(int64_t suffix) override;

    CQV_MivoFxBulge* Bulge() const { return static_cast<CQV_MivoFxBulge*>(m_pFx); }

    CQV_ControlEditBoxMeasure m_editTopOffset, m_editBottomOffset, m_editLeftOffset, m_editRightOffset;
    CQV_ControlEditBox m_editTopCurve, m_editBottomCurve, m_editLeftCurve, m_editRightCurve;
    CQV_ControlDropList m_comboTopBottom;  // 'mTop'
    CQV_ControlDropList m_comboLeftRight;  // 'mLef'

private:
    // One box into its setting; false for a box of another dialog.
    bool ReadBox(CQV_Control* pControl);
    // The link list's choice into the setting, and the linked boxes shown and
    // enabled or disabled to match.
    void OnLinkChanged(bool topBottom);
    void ShowLinked(bool topBottom);
};

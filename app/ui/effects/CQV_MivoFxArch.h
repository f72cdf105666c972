#pragma once
// The arch effect: the bottom edge of the selection becomes the outline of an
// ellipse, starting at its top point, and what stands above the bottom edge stands
// outward from the ellipse (moved further out by the offset).

#include "app/geometry/CQV_BezierCurve.h"
#include "app/operations/CQV_MivoTranslateCurve.h"
#include "app/ui/effects/CQV_MivoFx.h"
#include "app/ui/effects/CQV_MivoFxDialog.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"

class CQV_MivoFxArchSettings : public CQV_MivoFxSettings {
public:
    double m_Width = 3.0;   // inches, the ellipse's full width
    double m_Height = 2.0;  // inches
    double m_Offset = 0.0;  // inches outward from the ellipse

    bool SetWidth(double v);
    bool SetHeight(double v);
    bool SetOffset(double v);
};

class CQV_MivoFxArch : public CQV_MivoFx, public CQV_MivoFxPointMapper {
public:
    CQV_MivoFxArch();
    ~CQV_MivoFxArch() override;

    bool Apply() override;
    CQV_MivoObjectGroup* NewResultGroup() override;
    bool Commit(CQV_UndoAction_Mivo* pAction) override;
    void OnCommitted(CQV_MivoPage* pPage) override;
    // (x, y) relative to the bottom centre of the selection.
    void MapPoint(double x, double y, double& outX, double& outY) override;

    CQV_MivoFxArchSettings m_Settings;
    CQV_MivoTranslateCurve_Arch m_Curve;
    // Left to top, top to right, right to bottom, bottom to left.
    CQV_BezierCurve m_Quarters[4];
    CQV_MivoPathList* m_pGuide = nullptr;  // owned ellipse of the preview

private:
    void SetQuarters();
    void DeleteGuide();
    double m_Rx = 0.0, m_Ry = 0.0;  // units
};

class CQV_MivoFxDialog_Arch : public CQV_MivoFxDialog {
public:
    CQV_MivoFxDialog_Arch(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection);

    using CQV_MivoFxDialog::OnEditEnd;
    bool AttachControls() override;
    bool InitControls() override;
    void LoadFromSettings() override;
    bool SaveToSettings() override;
    int OnEditEnd(CQV_Control* pControl) override;
    void OnUnitsChanged(int64_t suffix) override;

    CQV_MivoFxArch* Arch() const { return static_cast<CQV_MivoFxArch*>(m_pFx); }

    CQV_ControlEditBoxMeasure m_editWidth;   // 'eXdi'
    CQV_ControlEditBoxMeasure m_editHeight;  // 'eYdi'
    CQV_ControlEditBoxMeasure m_editOffset;  // 'eOff'

private:
    // One box into its setting; false when it refuses the value.
    bool ReadBox(CQV_Control* pControl);
};

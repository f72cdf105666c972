#pragma once
// The bridge warp: the selection bent between a top and a bottom curve (circular
// arcs through the edge's corners and a raised or lowered middle point, or two
// straight lines meeting at that point), optionally stretched to a new size. The
// preview also shows the curves as a dashed outline; only the warped objects are
// committed.

#include "app/document/CQV_MivoPathList.h"
#include "app/operations/CQV_MivoTranslateCurve.h"
#include "app/ui/effects/CQV_MivoFx.h"
#include "app/ui/effects/CQV_MivoFxDialog.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"

class CQV_MivoFxBridgeWarpSettings : public CQV_MivoFxSettings {
public:
    double m_TopOffset = 0.0;     // inches the top middle stands above the edge
    double m_BottomOffset = 0.1;  // likewise for the bottom edge
    double m_Width = 1.0;         // inches, of the result
    double m_Height = 1.0;
    bool m_bStraight = false;
    int64_t m_Reserved[2] = {0, 0};
    bool m_bSync = false;

    bool SetTopOffset(double v);
    bool SetBottomOffset(double v);
    bool SetWidth(double v);
    bool SetHeight(double v);
    void SetSync(bool sync) { m_bSync = sync; }
};

// The circle through three points; false when they lie on one line.
bool Mivo_CircleThroughPoints(double x1, double y1, double x2, double y2, double x3, double y3, double* pCx,
                              double* pCy, double* pRadius);
// Where the line through a and b meets the circle: 0, 1 or 2 points into out.
int Mivo_LineCircleIntersection(double ax, double ay, double bx, double by, double cx, double cy, double radius,
                                double out[4]);

class CQV_MivoFxBridgeWarp : public CQV_MivoFx, public CQV_MivoFxPointMapper {
public:
    CQV_MivoFxBridgeWarp();
    ~CQV_MivoFxBridgeWarp() override;

    bool Apply() override;
    CQV_MivoObjectGroup* NewResultGroup() override;
    unsigned long GetRefusal() const override;
    // (x, y) in units of the page.
    void MapPoint(double x, double y, double& outX, double& outY) override;
    void SyncBottomFromTop();
    void SyncTopFromBottom();
    void BuildGuides();

    CQV_MivoFxBridgeWarpSettings m_Settings;
    CQV_MivoTranslateCurve_BridgeWarp m_Curve;
    double m_L = 0, m_T = 0, m_R = 0, m_B = 0, m_Cx = 0, m_Cy = 0;  // units
    CQV_MivoPathList* m_pGuides = nullptr;                          // owned
    double m_TopCircle[3] = {0, 0, 0};     // centre x, centre y, radius; radius 0: none
    double m_BottomCircle[3] = {0, 0, 0};
    double m_WidthFactor = 1.0;
    double m_TopLine[6] = {0, 0, 0, 0, 0, 0};  // far left, middle, far right
    double m_BottomLine[6] = {0, 0, 0, 0, 0, 0};

private:
    // The bounds in units and the grown edges T' and B' from the bounds and settings.
    void TakeFrame(double* pTopEdge, double* pBottomEdge) const;
    // The offset on toEdge whose arc through the corners shares the centre of the arc
    // on fromEdge; the same offset with straight edges, 0 without an arc.
    double ConcentricOffset(double fromEdge, double fromOffset, double toEdge) const;
    void BuildCurve(double edge, double offset, double* circle, double* line);
    double EdgeCrossing(double x, double y0, double y1, const double* circle, const double* line, double offset,
                        double fallback) const;
};

class CQV_MivoFxDialog_BridgeWarp : public CQV_MivoFxDialog {
public:
    CQV_MivoFxDialog_BridgeWarp(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection);

    using CQV_MivoFxDialog::OnEditEnd;
    bool AttachControls() override;
    bool InitControls() override;
    void LoadFromSettings() override;
    bool SaveToSettings() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQV_Control* pControl) override;
    void OnUnitsChanged(int64_t suffix) override;

    CQV_MivoFxBridgeWarp* Warp() const { return static_cast<CQV_MivoFxBridgeWarp*>(m_pFx); }

    CQV_ControlCheckBox m_checkStraight;           // 'cStr'
    CQV_ControlEditBoxMeasure m_editTopYOffset;    // 'eTof'
    CQV_ControlEditBoxMeasure m_editBottomYOffset; // 'eBof'
    CQV_ControlEditBoxMeasure m_editScaleWidth;    // 'eScx'
    CQV_ControlEditBoxMeasure m_editScaleHeight;   // 'eScy'
    CQV_ControlCheckBox m_checkSyncOffsets;        // 'cSyc'

private:
    void ShowOffsets();
    // One box into its setting; false when the setting refuses the value.
    bool ReadBox(CQV_Control* pControl);
};

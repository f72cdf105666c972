/*
 * Declares footer sections that bind their controls by tag, refresh them in UpdateControls and
 * receive clicks through OnCommand. The controls are members of the section, so they live as long
 * as it does. Zoom also takes typed input through OnEditEnd, and the ruler is fed from outside
 * through ShowMeasurement.
 */
#pragma once
// The footer sections of the selection, node, Bezier draw, zoom and ruler tools.

#include <cstdint>

#include "app/ui/shell/CQV_MivoFooterUI.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlSlider.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

// Node types of the conversion buttons (the node operation codes).
enum : int {
    // Passed unchanged to the node operation and to the conversion of a path's end, so the values
    // must stay as they are.
    kMivoNodeCusp = 0,
    kMivoNodeCorner = 1,
    kMivoNodeSmooth = 2,
    kMivoNodeSymmetric = 3,
};

class CQV_MivoFooterSectionUI_ToolArrow : public CQV_MivoFooterSectionUI {
public:
    using CQV_MivoFooterSectionUI::CQV_MivoFooterSectionUI;
    int OnCommand(uint64_t command, int64_t* pResult) override;
};

// The form the footers create: the grip style pop-up only.
class CQV_MivoFooterSectionUI4_ToolArrow : public CQV_MivoFooterSectionUI_ToolArrow {
public:
    using CQV_MivoFooterSectionUI_ToolArrow::CQV_MivoFooterSectionUI_ToolArrow;
    bool AttachControls() override;
    bool InitControls() override;
    void UpdateControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    // Its row number is stored as the grip mode.
    CQV_ControlDropList m_comboHandles;
};

// Has members for the four conversion buttons only; the commands bFEn and bFEp are handled by tag
// alone.
class CQV_MivoFooterSectionUI_ToolArrowNode : public CQV_MivoFooterSectionUI {
public:
    using CQV_MivoFooterSectionUI::CQV_MivoFooterSectionUI;
    bool AttachControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    CQV_ControlButton m_buttonArrowNodeCorner;
    CQV_ControlButton m_buttonArrowNodeCusp;
    CQV_ControlButton m_buttonArrowNodeSmooth;
    CQV_ControlButton m_buttonArrowNodeSymmetric;
};

class CQV_MivoFooterSectionUI_ToolDraw : public CQV_MivoFooterSectionUI {
public:
    using CQV_MivoFooterSectionUI::CQV_MivoFooterSectionUI;
    bool AttachControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    // The node being placed takes the type; otherwise the selected nodes of the path
    // under edit do, in one undo step.
    void ConvertNodes(int type);

    CQV_ControlButton m_buttonArrowNodeCorner;
    CQV_ControlButton m_buttonArrowNodeCusp;
    CQV_ControlButton m_buttonArrowNodeSmooth;
    CQV_ControlButton m_buttonArrowNodeSymmetric;
};

class CQV_MivoFooterSectionUI_ToolZoom : public CQV_MivoFooterSectionUI {
public:
    using CQV_MivoFooterSectionUI::CQV_MivoFooterSectionUI;
    bool AttachControls() override;
    bool InitControls() override;
    // A general refresh and a change of zoom need the same work, so both end in OnZoomChanged.
    void UpdateControls() override { OnZoomChanged(); }
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    // Target of the delegate that InitControls registers for the zoom box; the zoom itself is
    // applied in OnEditEnd.
    virtual void OnControlChanged(CQV_ControlEditBox* pBox) { OnBoxChanged(pBox); }
    // Takes whole percent, 100 being a zoom of 1.0, and refreshes the controls afterwards because
    // the request may be refused.
    virtual void SetZoomPercent(int64_t percent);
    virtual void OnZoomChanged();

    CQV_ControlButton m_buttonZoomIn;
    CQV_ControlButton m_buttonZoomOut;
    CQV_ControlButton m_buttonZoomSelection;
    CQV_ControlButton m_buttonZoomPage;
    CQV_ControlSlider m_sliderZoom;
    CQV_ControlEditBox m_editZoom;

private:
    // True only while the code itself moves the slider; OnCommand then swallows slZm instead of
    // zooming again.
    bool m_bShowingZoom = false;
};

// Holds texts but no measurement, so a refresh leaves it blank until the next ShowMeasurement.
class CQV_MivoFooterSectionUI_ToolRuler : public CQV_MivoFooterSectionUI {
public:
    using CQV_MivoFooterSectionUI::CQV_MivoFooterSectionUI;
    bool AttachControls() override;
    void UpdateControls() override;
    // The ruler tool's line, both ends in inches.
    void ShowMeasurement(double x1, double y1, double x2, double y2);

    CQV_ControlStaticText m_staticPosition;
    CQV_ControlStaticText m_staticSize;
    CQV_ControlStaticText m_staticDistance;
    CQV_ControlStaticText m_staticAngle;
};

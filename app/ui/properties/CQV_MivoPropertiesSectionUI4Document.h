/*
 * Declares a section that keeps no settings of its own, only controls that mirror the document,
 * the page and the host's options. Derived classes can replace the virtual refresh and command
 * methods, while the remaining handlers are private and reached through OnCommand. The few plain
 * fields record how the size list is laid out, the current unit's scale and whether the controls
 * are being filled by code.
 */
#pragma once
// The document section: mat size, orientation and units of the current
// document, the grid, the fill opacity and the outline view of the workspace,
// the mat's marks, the page colour, its canvas and its guides. None of its
// changes is recorded for undo.

#include <cstdint>
#include <memory>

#include "app/ui/properties/CQV_MivoPropertiesUI4.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlColorButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlSlider.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

class CQV_MivoMatSizeList;
// Held by pointer, as in the position section.
class CQV_ControlEditBoxMeasure;

class CQV_MivoPropertiesSectionUI4Document : public CQV_MivoPropertiesSectionUI4 {
public:
    explicit CQV_MivoPropertiesSectionUI4Document(CQV_MivoPropertiesUI4* pOwner);
    ~CQV_MivoPropertiesSectionUI4Document() override;

    bool AttachSectionControls() override;
    bool InitSectionControls() override;
    void UpdateControls() override;
    void OnUnitsChanged() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;

    virtual void RefreshGridCheck();
    virtual void RefreshGuidelines();
    virtual void RefreshBackgroundColor();
    virtual void SetUnitsDisplay(int32_t units);
    virtual void OnMatSizeChosen();
    virtual void OnOrientationChosen();
    virtual void OnUnitsChosen();
    virtual void OnGridCheck();
    // Needs the fixed rows and m_nFixedItems to be set first.
    void FillCustomMatSizes();

    int64_t GetFixedItemCount() const { return m_nFixedItems; }
    int64_t GetCustomItemCount() const { return m_nCustomItems; }
    double GetUnitFactor() const { return m_Factor; }

    CQV_ControlDropList m_comboSize, m_comboOrientation, m_comboUnits;
    CQV_ControlCheckBox m_checkShowGrid;
    // Its number is in the display unit; divide by m_Factor to get inches.
    std::unique_ptr<CQV_ControlEditBoxMeasure> m_editGridLines;
    CQV_ControlEditBox m_editGridDivisions;
    CQV_ControlSlider m_sliderAlpha;
    CQV_ControlStaticText m_staticAlpha;
    CQV_ControlCheckBox m_checkShowOutlines, m_checkShowRegMarks, m_checkShowPrintMargin;
    CQV_ControlColorButton m_buttonBgColor;
    CQV_ControlCheckBox m_checkBgColor;
    CQV_ControlButton m_buttonSetCanvas;
    CQV_ControlStaticText m_staticCanvas;
    CQV_ControlCheckBox m_checkShowCanvas, m_checkShowGuidelines;
    CQV_ControlButton m_buttonEditGuidelines;
    // Rows ahead of the first custom size, the separator included.
    int64_t m_nFixedItems = 0;
    // Custom rows now in the list, without the closing row after them.
    int64_t m_nCustomItems = 0;
    // Display units per inch, set by SetUnitsDisplay; never zero there, so dividing by it is
    // defined.
    double m_Factor = 1.0;
    // True while UpdateControls runs; OnCommand then ignores what the controls send.
    bool m_bShowing = false;

private:
    CQV_MivoMatSizeList* MatSizes() const;
    void ShowGridDistance(double inches);
    void OnFillOpacity();
    void OnOutlines();
    void OnRegMarks();
    void OnPrintMargins();
    void OnBackgroundColour();
    void OnUseBackground();
    void OnShowCanvas();
    void OnShowGuidelines();
    void OnChooseCanvas();
    void OnEditGuidelines();
};

/*
 * Declares the footer's option dialogs for single tools, all built on CQV_MivoFooterSectionUI.
 * Each names its controls as members and overrides the base's steps: AttachControls and then
 * InitControls run from the base's OnInitDialog, and UpdateControls runs whenever the footer
 * attaches the section. Typing and stepper clicks meet in OnEditEnd, because OnControlChanged
 * passes a click on to it through OnBoxChanged. The three length sections share one width box and
 * differ in the setting that Width() returns.
 */
#pragma once
// The footer sections that edit tool settings: brush, eraser, freehand, stencil
// bridge, eyedropper and crop, and the star, polygon, rounded rectangle and spiral
// shapes. Every value lives in the settings record; none changes a document.

#include <cstdint>

#include "app/ui/shell/CQV_MivoFooterUI.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"
#include "toolkit/ui/CQV_ControlSlider.h"

// The brush, eraser and stencil bridge sections: one width box in the document's
// unit over a length setting in inches.
class CQV_MivoFooterLengthSection : public CQV_MivoFooterSectionUI {
public:
    using CQV_MivoFooterSectionUI::CQV_MivoFooterSectionUI;
    // The base's OnInitDialog calls this before InitControls, so InitControls may count on bound
    // controls.
    bool AttachControls() override;
    bool InitControls() override;
    // Called on each attach, not just the first, so this is where a value that changed while the
    // section was away gets shown.
    void UpdateControls() override;
    // pNew is null when the call comes from a stepper click through OnBoxChanged, so code here
    // must not rely on it; pOld is then the box's own impl.
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    virtual void OnControlChanged(CQV_ControlEditBox* pBox) { OnBoxChanged(pBox); }

    CQV_ControlEditBoxMeasure m_editRadius;

protected:
    // The setting the box edits, in inches.
    virtual double& Width() = 0;
    // Whether a typed width (already in inches) is stored; refused ones are shown back.
    virtual bool TakesWidth(double inches) const { return inches > 0; }
    void ShowWidth();
};

// Keeps the inherited TakesWidth, so a width of 0.25 is stored while 0 or -1 is refused.
class CQV_MivoFooterSectionUI_ToolBrush : public CQV_MivoFooterLengthSection {
public:
    using CQV_MivoFooterLengthSection::CQV_MivoFooterLengthSection;

protected:
    // Returned by reference, so the shared code can both read the setting and write to it. What it
    // refers to must outlive the call.
    double& Width() override;
};

class CQV_MivoFooterSectionUI_ToolErase : public CQV_MivoFooterLengthSection {
public:
    using CQV_MivoFooterLengthSection::CQV_MivoFooterLengthSection;
    // Replaces the length section's version, which then runs only if it is called from here. The
    // same holds for InitControls and UpdateControls below.
    bool AttachControls() override;
    bool InitControls() override;
    void UpdateControls() override;
    // The base section answers 0 to every command and passes none on, so a command from the list
    // or the check boxes takes effect only through this override.
    int OnCommand(uint64_t command, int64_t* pResult) override;

    CQV_ControlDropList m_comboShape;
    CQV_ControlCheckBox m_checkKeepClosedPaths;
    CQV_ControlCheckBox m_checkInverse;

protected:
    double& Width() override;
};

// InitControls is not overridden, so the length section's version runs for this one as it stands.
class CQV_MivoFooterSectionUI_ToolStencilBridge : public CQV_MivoFooterLengthSection {
public:
    using CQV_MivoFooterLengthSection::CQV_MivoFooterLengthSection;
    bool AttachControls() override;
    void UpdateControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    CQV_ControlCheckBox m_checkNegative;

protected:
    double& Width() override;
    // Every width the box reads is stored, 0 and below included.
    bool TakesWidth(double) const override { return true; }
};

// Its one box is a plain edit box without a unit, so the class derives straight from the base
// section and has no Width() or TakesWidth() hook.
class CQV_MivoFooterSectionUI_ToolFreehand : public CQV_MivoFooterSectionUI {
public:
    using CQV_MivoFooterSectionUI::CQV_MivoFooterSectionUI;
    bool AttachControls() override;
    bool InitControls() override;
    void UpdateControls() override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    virtual void OnControlChanged(CQV_ControlEditBox* pBox) { OnBoxChanged(pBox); }

    CQV_ControlEditBox m_editSmooth;
};

// Has no edit box, so it overrides neither OnEditEnd nor adds OnControlChanged; OnCommand is its
// one override for input.
class CQV_MivoFooterSectionUI_ToolEyeDropper : public CQV_MivoFooterSectionUI {
public:
    using CQV_MivoFooterSectionUI::CQV_MivoFooterSectionUI;
    bool AttachControls() override;
    bool InitControls() override;
    void UpdateControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    CQV_ControlDropList m_comboSample;
};

// InitControls is left to the base, which does nothing and returns true.
class CQV_MivoFooterSectionUI_ToolCrop : public CQV_MivoFooterSectionUI {
public:
    using CQV_MivoFooterSectionUI::CQV_MivoFooterSectionUI;
    bool AttachControls() override;
    void UpdateControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    CQV_ControlCheckBox m_checkSelectionOnly;
};

// ---------------------------------------------------------------- shapes

class CQV_MivoFooterSectionUI_ToolShapeStar : public CQV_MivoFooterSectionUI {
public:
    using CQV_MivoFooterSectionUI::CQV_MivoFooterSectionUI;
    bool AttachControls() override;
    bool InitControls() override;
    void UpdateControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    // Serves both edit boxes, so the arguments have to tell them apart. For a stepper click
    // pControl is the box itself.
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    virtual void OnControlChanged(CQV_ControlEditBox* pBox) { OnBoxChanged(pBox); }

    CQV_ControlEditBox m_editPoints;
    CQV_ControlSlider m_sliderInnerRadius;
    CQV_ControlEditBoxMeasure m_editInnerRadius;

private:
    void MoveSlider(double percent);
    bool m_bMovingSlider = false;
};

class CQV_MivoFooterSectionUI_ToolShapePolygon : public CQV_MivoFooterSectionUI {
public:
    using CQV_MivoFooterSectionUI::CQV_MivoFooterSectionUI;
    bool AttachControls() override;
    bool InitControls() override;
    void UpdateControls() override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    virtual void OnControlChanged(CQV_ControlEditBox* pBox) { OnBoxChanged(pBox); }

    CQV_ControlEditBox m_editCorners;
};

// The radius box is a measure box, yet this is no length section: no TakesWidth test stands before
// the setting, so any range rule belongs in this class's own OnEditEnd.
class CQV_MivoFooterSectionUI_ToolShapeRoundRect : public CQV_MivoFooterSectionUI {
public:
    using CQV_MivoFooterSectionUI::CQV_MivoFooterSectionUI;
    bool AttachControls() override;
    bool InitControls() override;
    void UpdateControls() override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    virtual void OnControlChanged(CQV_ControlEditBox* pBox) { OnBoxChanged(pBox); }

    CQV_ControlEditBoxMeasure m_editRadius;
};

class CQV_MivoFooterSectionUI_ToolShapeSpiral : public CQV_MivoFooterSectionUI {
public:
    using CQV_MivoFooterSectionUI::CQV_MivoFooterSectionUI;
    bool AttachControls() override;
    bool InitControls() override;
    void UpdateControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    // Three edit boxes end here, typed or stepped; pControl names the box after a stepper click.
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    virtual void OnControlChanged(CQV_ControlEditBox* pBox) { OnBoxChanged(pBox); }
    // Scale and unit of the inner radius box from a document unit code.
    virtual void SetUnits(int32_t unit);

    CQV_ControlEditBox m_editTurns;
    CQV_ControlEditBox m_editDivergence;
    CQV_ControlEditBoxMeasure m_editInnerRadius;
    CQV_ControlCheckBox m_checkClockwise;
};

// ---------------------------------------------------------------- texts on paths and arches
// These change the selected texts, each change one undo step.

class CQV_MivoFooterSectionUI_ToolTextPath : public CQV_MivoFooterSectionUI {
public:
    using CQV_MivoFooterSectionUI::CQV_MivoFooterSectionUI;
    bool AttachControls() override;
    bool InitControls() override;
    void UpdateControls() override;
    // The footer calls this for the current section only. Attaching a section calls UpdateControls
    // and OnShowSection but not this, so earlier selection changes are not replayed to it.
    void UpdateFromSelection(CQV_MivoSelection* pSelection) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    virtual void OnControlChanged(CQV_ControlEditBox* pBox) { OnBoxChanged(pBox); }

    CQV_ControlEditBoxMeasure m_editStartOffset;
};

// The radius is a measure box and the start angle a plain one, so the document's unit concerns the
// radius alone. Both boxes share OnEditEnd.
class CQV_MivoFooterSectionUI_ToolTextArch : public CQV_MivoFooterSectionUI {
public:
    using CQV_MivoFooterSectionUI::CQV_MivoFooterSectionUI;
    bool AttachControls() override;
    bool InitControls() override;
    void UpdateControls() override;
    void UpdateFromSelection(CQV_MivoSelection* pSelection) override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    virtual void OnControlChanged(CQV_ControlEditBox* pBox) { OnBoxChanged(pBox); }

    CQV_ControlEditBoxMeasure m_editRadius;
    CQV_ControlEditBox m_editStartAngle;
    CQV_ControlDropList m_comboTextPosition;
};

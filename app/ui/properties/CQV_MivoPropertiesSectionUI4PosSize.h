#pragma once
// The position-and-size section: X and Y of a chosen point of the selection's
// bounds, width and height (optionally keeping proportions), nudges, alignment
// to the selection or the cutting area, turns by 45 degrees and flips. The
// section keeps no model state: it reads the selection whenever it refreshes.

#include <cstdint>
#include <memory>

#include "app/bridges/CQV_MivoPropSideBarViews.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"
#include "toolkit/core/CQV_Point.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"

class CQV_MivoPropertiesSectionUI4PosSize;
class CQV_MivoData;

// What "Relative to Page" aligns to: the document's cutting area in inches, as the
// page stands (across for a vertical document). False without a document.
bool Mivo_GetAlignPageRect(const CQV_MivoData* pDocument, CQV_Rect<double>* pRect);
// Held by pointer: its unit names would meet the cutter settings' in the workspace.
class CQV_ControlEditBoxMeasure;

// The nine points of the bounds, row by row: the one X and Y describe.
class CQV_MivoControlPropertiesPosition : public CQV_Control, public CQV_MivoPropViewClient {
public:
    explicit CQV_MivoControlPropertiesPosition(CQV_MivoPropertiesSectionUI4PosSize* pSection) : m_pSection(pSection) {}
    ~CQV_MivoControlPropertiesPosition() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    void Enable(bool enable) override;
    bool IsEnabled() const override { return m_bEnabled; }
    // true (and nothing) while disabled, else false.
    bool OnMouseDown(int64_t x, int64_t y, uint64_t flags);
    void Draw(cairo_t* pContext, int64_t width, int64_t height);
    // The client size used for hit tests (the view's, or as set without a view).
    void SetClientSize(int64_t width, int64_t height);

    void DrawView(cairo_t* pContext, int64_t width, int64_t height) override { Draw(pContext, width, height); }
    void OnViewMouseDown(int64_t x, int64_t y, uint64_t flags, int) override { OnMouseDown(x, y, flags); }
    void OnViewSizeChanged(int64_t width, int64_t height) override { SetClientSize(width, height); }

    bool m_bEnabled = true;
    CQV_MivoPropertiesSectionUI4PosSize* m_pSection;
    int64_t m_Width = 48;
    int64_t m_Height = 48;
};

class CQV_MivoPropertiesSectionUI4PosSize : public CQV_MivoPropertiesSectionUI4 {
public:
    explicit CQV_MivoPropertiesSectionUI4PosSize(CQV_MivoPropertiesUI4* pOwner);
    ~CQV_MivoPropertiesSectionUI4PosSize() override;

    bool AttachSectionControls() override;
    bool InitSectionControls() override;
    void UpdateControls() override;
    void OnUnitsChanged() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;

    virtual void ShowSelectionValues();
    virtual void OnWidthChanged(CQV_ControlEditBox*) { ApplyEditWidth(); }
    virtual void OnHeightChanged(CQV_ControlEditBox*) { ApplyEditHeight(); }
    virtual void OnXChanged(CQV_ControlEditBox*) { ApplyEditX(); }
    virtual void OnYChanged(CQV_ControlEditBox*) { ApplyEditY(); }
    virtual void SetUnits(int32_t unitKind);
    virtual void ApplyEditX();
    virtual void ApplyEditY();
    virtual void ApplyEditWidth();
    virtual void ApplyEditHeight();
    virtual bool ReadX(double* pValue);
    virtual bool ReadY(double* pValue);
    virtual bool ReadWidth(double* pValue);
    virtual bool ReadHeight(double* pValue);
    virtual void ShowX(const CQV_Rect<double>& bounds);
    virtual void ShowY(const CQV_Rect<double>& bounds);
    virtual void EnableControls(bool enable);
    virtual void NudgeLeft();
    virtual void NudgeRight();
    virtual void NudgeUp();
    virtual void NudgeDown();
    virtual void OnKeepProportions();
    virtual void OnAlignModeChanged();
    virtual void AlignLeft();
    virtual void AlignCenterH();
    virtual void AlignRight();
    virtual void AlignTop();
    virtual void AlignCenterV();
    virtual void AlignBottom();
    virtual void RotateClockwise();
    virtual void RotateCounterClockwise();
    virtual void FlipHorizontal();
    virtual void FlipVertical();

    void ShowAlignMode();
    void ShowPosition();
    double GetUnitFactor() const { return m_Factor; }

    // The boxes, buttons and lists by code, for the view's wiring and for tests.
    CQV_ControlEditBoxMeasure& BoxX() { return *m_pEditX; }
    CQV_ControlEditBoxMeasure& BoxY() { return *m_pEditY; }
    CQV_ControlEditBoxMeasure& BoxW() { return *m_pEditW; }
    CQV_ControlEditBoxMeasure& BoxH() { return *m_pEditH; }
    CQV_ControlCheckBox& KeepProportions() { return m_CheckKeep; }
    CQV_ControlDropList& AlignList() { return m_comboAlign; }
    CQV_MivoControlPropertiesPosition& PositionControl() { return m_contorlPosition; }
    CQV_ControlButton* GetButton(uint64_t code);

    double m_Factor = 1.0;
    std::unique_ptr<CQV_ControlEditBoxMeasure> m_pEditX, m_pEditY, m_pEditW, m_pEditH;
    CQV_ControlCheckBox m_CheckKeep;
    CQV_ControlDropList m_comboAlign;
    CQV_MivoControlPropertiesPosition m_contorlPosition{this};
    CQV_ControlButton m_Buttons[14];

private:
    // The frame of every geometry edit: one undo step when something changed.
    template <typename Edit>
    bool RunEdit(unsigned long title, int state, Edit&& edit);
    void Refreshed(bool recorded, bool layers);
    void ApplyEditSize(bool width);
    void Align(int how);
    void Rotate(double angle);
    void Nudge(double dx, double dy);
    bool GetAlignRect(CQV_Rect<double>* pRect);
};

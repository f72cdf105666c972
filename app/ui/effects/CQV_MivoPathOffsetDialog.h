#pragma once
// Grows or shrinks the outlines of the page's selected objects by a distance with a
// choice of corner style. Every change rebuilds a preview of the results over the mat
// from the unchanged sources; OK gives the sources the offset outlines in one undo
// step (a page snapshot), Cancel changes nothing.

#include <cstdint>
#include <string>

#include "app/operations/CQV_MivoObjectUtilsOffset.h"
#include "app/ui/host/CQV_MivoWorkspaceWindow.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"
#include "toolkit/ui/CQV_ControlSlider.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

class CQV_MivoPage;
class CQV_MivoWorkspaceHost;
class CQV_UndoAction_Mivo;

class CQV_MivoPathOffsetDialog : public CQV_MivoPageWindow {
public:
    CQV_MivoPathOffsetDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoPage* pPage);
    ~CQV_MivoPathOffsetDialog() override;

    bool AttachControls() override;
    bool InitControls() override;
    virtual bool UpdateControls();
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    bool OnClose() override;
    virtual bool OnEditEnd(CQV_Control* pControl);
    virtual void SetUnits(int32_t units);

    // The results of the offset operation for the current settings; final for the
    // ones that go into the page.
    bool BuildOffset(bool final);
    void Rebuild();
    void OnInsetChanged();
    void OnTypeChanged();
    void OnSliderChanged();
    void OnSizeEdited();
    void OnMiterEdited();
    void OnOK();
    void Close(int64_t code);

    // How many times the preview was rebuilt, for the window's tests.
    int64_t GetRebuildCount() const { return m_nRebuilds; }
    const CQV_MivoObjectUtilsOffset& GetOffset() const { return m_Offset; }

    double m_dUnitFactor = 1.0;
    CQV_ControlSlider m_sliderOffset;
    CQV_ControlCheckBox m_checkInset;
    CQV_ControlEditBoxMeasure m_editOffset;
    CQV_ControlDropList m_comboType;
    CQV_ControlStaticText m_staticMiter;
    CQV_ControlEditBox m_editMiter;
    int64_t m_nCornerIndex = 0;
    double m_dDistance = 0.1;  // inches
    double m_dMiterLimit = 1.0;
    double m_dMaxShown = 10;                   // the largest offset in the shown unit
    std::string m_strMaxDistance = "10 in";    // the same in words
    CQV_UndoAction_Mivo* m_pUndoAction = nullptr;  // owned until handed over
    CQV_MivoObjectUtilsOffset m_Offset;

private:
    // False, with a message and the box showing the value in force, for a value the box
    // does not offer (the offset in the shown unit).
    bool TakeDistance(double shown);
    bool TakeMiter(double v);
    void ClearOverlays();
    void ShowDistance(double inches, int64_t decimals);
    void ShowMiterControls();
    void OnBoxChanged(CQV_ControlEditBox* pBox);
    void PlaceSlider(double inches);
    // Shows why the work budget refused the offset, each reason once unless asked again.
    void TellRefusal(bool again);
    std::string m_strToldRefusal;
    int64_t m_nRebuilds = 0;
    bool m_bPlacingSlider = false;
    bool m_bEnded = false;
};

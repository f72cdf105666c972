#pragma once
// The shadow layer window: an outline grown round the selection (or shrunk into it
// for an inset shadow), as one layer or several, each grown from the one before and
// coloured from a start towards an end colour. The shadow is previewed on the mat
// while the window is open and put into the page on OK, behind the selection (in
// front of it when inset), as one undo step.

#include <cstdint>
#include <string>

#include "app/operations/CQV_MivoObjectUtilsOffset.h"
#include "app/ui/host/CQV_MivoWorkspaceWindow.h"
#include "toolkit/core/CQV_Color.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlColorButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"
#include "toolkit/ui/CQV_ControlSlider.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

class CQV_MivoObject;
class CQV_UndoAction_Mivo;

// The stepper's range of the layer count; stored or typed counts are kept within it.
enum : int64_t { QV_SHADOW_LAYER_MAX_COUNT = 10 };

// Text ids of the window.
enum : unsigned long {
    QV_SHADOW_LAYER_TEXT_UNDO = 4081,
    QV_SHADOW_LAYER_TEXT_MITER = 1010,
    QV_SHADOW_LAYER_TEXT_ROUND = 1175,
    QV_SHADOW_LAYER_TEXT_SQUARE = 1176,
};

class CQV_MivoShadowLayerDialog : public CQV_MivoPageWindow {
public:
    CQV_MivoShadowLayerDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoPage* pPage);
    ~CQV_MivoShadowLayerDialog() override;

    bool AttachControls() override;
    bool InitControls() override;
    virtual void LoadFromSettings();
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    bool OnClose() override;
    // Document units code: 0 inches, 1 millimetres, 2 centimetres; others show inches.
    virtual void SetUnits(int32_t units);

    // A new shadow (one shape, or a group of layers, the largest first); null when the
    // offset yields nothing. The final build refits the curves.
    // Null without a shadow; when the work budget refused it, m_strRefusal says why.
    CQV_MivoObject* BuildShadow(int finalBuild);
    void UpdatePreview();
    // Shows the budget's refusal, each reason once unless asked again.
    void TellRefusal(bool again);
    std::string m_strRefusal;
    std::string m_strToldRefusal;
    void Finish(int64_t code);

    // The change handlers of the four boxes; 1 when the box is one of them.
    int OnBoxEdited(CQV_Control* pControl);
    void OnBoxChanged(CQV_ControlEditBox* pBox);

    CQV_MivoObject* GetResult() const { return m_pResult; }

    double m_dUnitFactor = 1.0;
    double m_Size = 0.05;        // inches
    double m_dMaxShownSize = 10;          // the largest size in the shown unit
    std::string m_strMaxSize = "10 in";   // the same in words
    int64_t m_ShadowType = 0;    // 0 miter, 1 round, 2 square
    double m_MiterLimit = 1.0;
    int64_t m_LayerCount = 1;
    double m_GapFactor = 1.0;
    bool m_bOutlineOnly = false;
    CQV_Color m_StartColor;
    CQV_Color m_EndColor;
    CQV_MivoObject* m_pResult = nullptr;           // owned; also on the mat as the preview
    CQV_UndoAction_Mivo* m_pUndoAction = nullptr;  // owned until handed over
    CQV_MivoObjectUtilsOffset m_Offset;

    CQV_ControlEditBoxMeasure m_editSize;    // 'eSiz'
    CQV_ControlSlider m_sliderSize;          // 'slSz'
    CQV_ControlDropList m_comboShadowType;   // 'mTyp'
    CQV_ControlStaticText m_staticMiter;     // 'sMit'
    CQV_ControlEditBox m_editMiterLimit;     // 'eMit'
    CQV_ControlCheckBox m_checkInsetShadow;  // 'cIns'
    CQV_ControlCheckBox m_checkBlackout;     // 'cBlk'
    CQV_ControlCheckBox m_checkOutlineOnly;  // 'cOut'
    CQV_ControlCheckBox m_checkPrintCutOutline;  // 'cPnc'
    CQV_ControlEditBox m_editCount;          // 'eCnt'
    CQV_ControlEditBox m_editDupVariance;    // 'eGap'
    CQV_ControlColorButton m_buttonColor;    // 'bCo1'
    CQV_ControlColorButton m_buttonColorEnd; // 'bCo2'

private:
    bool OnOK();
    void RefillOffset();
    // False, with a message and the box showing the size in force, for a size (in the shown
    // unit) above the box's largest.
    bool TakeSize(double shown);
    void ShowSize();
    void ShowTypeControls();
    void EnableLayerControls();
    void ClearPreviewLists();
    void SetupBox(CQV_ControlEditBox& box, int32_t filter, double min, double max, double step);
    bool m_bSettingSlider = false;
};

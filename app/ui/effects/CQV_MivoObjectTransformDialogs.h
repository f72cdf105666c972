#pragma once
// The Move, Rotate and Scale windows: the selection of the current page is moved,
// turned and sized by typed values. Apply shows the result on the mat at once; OK
// makes all of it one undo step; Cancel and the close box put every selected object
// back to the transform it had when the window opened.

#include <cstdint>
#include <map>

#include "app/ui/host/CQV_MivoWorkspaceWindow.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"

class CQV_MivoObject;
class CQV_MivoSelection;
class CQV_MivoWorkspaceHost;
class CQV_UndoAction_Mivo;

// The values the windows remember for the rest of the run (never saved).
struct QV_OBJECT_TRANSFORM_MEMORY {
    int64_t nMoveMode = 0;
    int64_t nRotateMode = 0;
    double fRotateAngle = 0;
    double fRotateSkew = 0;
    int64_t nScaleMode = 0;
    bool bScaleKeepProportions = false;
};
QV_OBJECT_TRANSFORM_MEMORY& Mivo_ObjectTransformMemory();

// Why a typed value is refused, in words; null when it is taken.
const char* Mivo_TransformValueRefusal(double value, double low, double high);

// The life cycle the three share: the saved transforms, the undo action and the end.
class CQV_MivoObjectTransformDialog : public CQV_MivoWorkspaceWindow {
public:
    CQV_MivoObjectTransformDialog(CQV_MivoWorkspaceHost* pWorkspace, unsigned long undoTextId);
    ~CQV_MivoObjectTransformDialog() override;

    bool OnInitDialog() override;
    bool OnClose() override;
    virtual void UpdateControls() {}
    // 'ok  ': one undo step when anything changed, else the saved transforms again.
    virtual void OnEnd(int64_t code);
    // Apply with the values typed; false (and a message) when one is refused.
    virtual bool Apply(bool refresh) = 0;

    CQV_MivoSelection* Selection() const;

    int64_t m_nMode = 0;
    CQV_UndoAction_Mivo* m_pUndoAction = nullptr;  // owned until handed over
    double m_fUnitFactor = 1.0;
    bool m_bEnded = false;
    CQV_ControlButton m_buttonApply;
    CQV_ControlButton m_buttonOk;
    CQV_ControlButton m_buttonCancel;

protected:
    int HandleCommand(uint64_t command, uint64_t applyTag);
    void Refresh();
    // Reads a box; a refusal is said in words and the value is not taken.
    bool ReadBox(CQV_ControlEditBox& box, double low, double high, double* pValue);
    // The document unit on both measure boxes: factor, suffix (converting what they show), stepper.
    void SetBoxUnits(int32_t units, CQV_ControlEditBoxMeasure& a, CQV_ControlEditBoxMeasure& b, double low,
                     double high);
};

class CQV_MivoObjectMoveDialog : public CQV_MivoObjectTransformDialog {
public:
    explicit CQV_MivoObjectMoveDialog(CQV_MivoWorkspaceHost* pWorkspace);

    bool AttachControls() override;
    bool InitControls() override;
    void UpdateControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    virtual bool OnEditEnd(CQV_Control* pControl);
    virtual void SetUnits(int32_t units);
    bool Apply(bool refresh) override;

    CQV_ControlDropList m_comboMove;
    CQV_ControlEditBoxMeasure m_editX;
    CQV_ControlEditBoxMeasure m_editY;
    double m_fStartX = 0;
    double m_fStartY = 0;
};

class CQV_MivoObjectRotateDialog : public CQV_MivoObjectTransformDialog {
public:
    explicit CQV_MivoObjectRotateDialog(CQV_MivoWorkspaceHost* pWorkspace);

    bool AttachControls() override;
    bool InitControls() override;
    void UpdateControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    virtual void OnModeChanged();
    bool Apply(bool refresh) override;

    CQV_ControlDropList m_comboRotate;
    CQV_ControlEditBox m_editAngle;
    CQV_ControlEditBox m_editSkew;
};

class CQV_MivoObjectScaleDialog : public CQV_MivoObjectTransformDialog {
public:
    explicit CQV_MivoObjectScaleDialog(CQV_MivoWorkspaceHost* pWorkspace);

    bool AttachControls() override;
    bool InitControls() override;
    void UpdateControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    virtual bool OnEditEnd(CQV_Control* pControl);
    void OnEnd(int64_t code) override;
    virtual void SetUnits(int32_t units);
    virtual void OnModeChanged();
    bool Apply(bool refresh) override;
    virtual bool ApplyIndividually(CQV_MivoSelection* pSelection);
    virtual void RecordObjectBounds(CQV_MivoSelection* pSelection);

    CQV_ControlDropList m_comboScale;
    CQV_ControlEditBoxMeasure m_editW;
    CQV_ControlEditBoxMeasure m_editH;
    CQV_ControlCheckBox m_checkKeepProportions;
    CQV_ControlCheckBox m_checkApplyToAllPages;
    CQV_ControlCheckBox m_checkApplyIndividually;
    // Left, top, right, bottom in inches of each selected object at recording.
    std::map<CQV_MivoObject*, CQV_Rect<double>> m_mapObjectBounds;
    double m_fStartWidth = 0;
    double m_fStartHeight = 0;
    double m_fStartX = 0;
    double m_fStartY = 0;
    double m_fLastPercentW = 100.0;
    double m_fLastPercentH = 100.0;
    double m_fLastWidth = 1.0;
    double m_fLastHeight = 1.0;
    double m_fResultWidth = 0;
    double m_fResultHeight = 0;

private:
    bool ReadSize(double* pW, double* pH);
    void ScaleOtherPages();
};

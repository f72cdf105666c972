#pragma once
// The base of the modal effect dialogs. It owns the effect and the one undo action
// that wraps everything done while the dialog is open, previews the effect's result
// on the mat, keeps the process-wide auto-preview switch, and runs the OK and Cancel
// protocol:
// - constructed by a workspace command: the undo action "FX" opened on the current
//   page in snapshot mode;
// - OnInitDialog: controls attached, the effect made and given the selection
//   (InitControls), values shown and, with auto-preview on, previewed
//   (LoadFromSettings);
// - OK: the controls read (SaveToSettings; a refusal keeps the dialog open), the
//   selection cleared, the effect applied, refitted and committed, the page recorded
//   and the action handed to the document's undo list: one step;
// - Cancel: the previews removed, the page restored from the snapshot, no step.
// A subclass sets m_nKind in its constructor; AttachControls and InitControls call
// the base first, then bind their boxes by tag, TakeEffect and SetupEditBox;
// LoadFromSettings shows the settings (lengths through ShowLength), SaveToSettings
// and OnEditEnd read them (ReadLength) and refuse through the setters. The command
// and its window are added in CQV_MivoFxDialogs.cpp and the workspace's table.

#include <cstdint>
#include <functional>
#include <string>

#include "app/ui/host/CQV_ControlPositioner.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoFx;
class CQV_MivoObject;
class CQV_MivoSelection;
class CQV_MivoWorkspaceHost;
class CQV_UndoAction_Mivo;

// Shared by every effect and image effect dialog; off at start, never stored.
extern bool g_bAutoPreview;

// The dialog number effect dialogs are run with.
enum : int64_t { QV_FX_DIALOG_NUMBER = 2982 };

// Text ids of the messages of refused settings.
enum : unsigned long {
    QV_FX_TEXT_REFUSED_TITLE = 21900,
    QV_FX_TEXT_NO_WIDTH_OR_HEIGHT = 21901,
    QV_FX_TEXT_OUT_OF_RANGE = 21902,
    QV_FX_TEXT_EYE_REACHED = 21903,
};

class CQV_MivoFxDialog : public CQV_Dialog {
public:
    CQV_MivoFxDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection);
    ~CQV_MivoFxDialog() override;

    bool AttachControls() override;
    bool InitControls() override;
    virtual void LoadFromSettings() {}
    virtual bool SaveToSettings() { return true; }
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnSize(int64_t width, int64_t height) override;
    bool OnClose() override;
    // End of editing in one of the subclass's boxes; 1 when handled.
    virtual int OnEditEnd(CQV_Control* pControl) { (void)pControl; return 0; }
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    virtual void EndWithResult(int64_t code);
    // Target of the change event of the subclasses' boxes (their steppers fire it).
    virtual void OnEditChanged(CQV_ControlEditBox* pBox);
    virtual void SetUnits(int32_t units);
    virtual void OnUnitsChanged(int64_t suffix) { (void)suffix; }
    virtual void OnAutoPreview();
    virtual bool OnOK();
    virtual bool OnCancel();
    virtual void OnPreview();
    virtual void UpdatePreview();

    // Shows why the settings are refused (a text id) over the window; false.
    bool Refuse(unsigned long textId);
    // Whether the effect can be applied now; shows the message when it cannot.
    bool CheckApplicable();
    // After Apply: false, with the reason shown (each reason once unless again), when the
    // effect's work budget refused it.
    bool CheckBudget(bool again);

    CQV_MivoFx* GetFx() const { return m_pFx; }
    CQV_UndoAction_Mivo* GetUndoAction() const { return m_pUndoAction; }
    // Writes the undo step's copy of the page as it is, once: before OK changes it;
    // alsoThere runs after it on the same worker. False when the user cancelled: the
    // page must stay as it is.
    bool TakePageSnapshot(const std::function<void()>& alsoThere = {});
    int GetKind() const { return m_nKind; }

    double m_dUnitFactor = 1.0;
    CQV_ControlPositioner m_Anchors;
    QV_RECT m_rcInitial{0, 0, 0, 0};
    CQV_MivoSelection* m_pSelection = nullptr;    // not owned
    CQV_MivoFx* m_pFx = nullptr;                  // owned
    CQV_UndoAction_Mivo* m_pUndoAction = nullptr; // owned until handed over
    bool m_bSnapshotTaken = false;                // the step holds the page before the effect
    bool m_bCommitLayers = false;                 // OK first commits the selected layers' transforms
    CQV_MivoWorkspaceHost* m_pWorkspace = nullptr;  // not owned
    int m_nKind = 0;
    CQV_ControlCheckBox m_checkAutoPreview;
    CQV_ControlButton m_buttonUpdatePreview;
    std::string m_strToldRefusal;

protected:
    // Drops and deletes the mat's previews and redraws it.
    void ClearPreviewObjects();
    void AddPreviewObject(CQV_MivoObject* pObject);
    // The value of a box in inches; false when it is empty or does not parse.
    bool ReadLength(CQV_ControlEditBox& box, double* pInches);
    void ShowLength(CQV_ControlEditBox& box, double inches, int64_t decimals);
    // Character filter, end of editing reported to OnEditEnd, stepper range, and the
    // change event bound to OnEditChanged.
    // Keeps the effect and hands it the selection as flattened copies; the layers
    // holding the selection are refreshed.
    void TakeEffect(CQV_MivoFx* pFx);
    // The units of the current document (0 inches, 1 millimetres, 2 centimetres).
    int32_t GetDocumentUnits() const;
    void SetupEditBox(CQV_ControlEditBox& box, int32_t filter, double min, double max, double step);
};

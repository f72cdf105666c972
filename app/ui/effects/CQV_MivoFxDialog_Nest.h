#pragma once
// The nesting dialog: packs the page's objects into a bin (the mat by default) with the nesting
// engine, shows the packing in its own preview and moves the real objects on OK in one undo step.
// It keeps the base's window protocol but none of its effect: the engine runs on a worker thread
// behind a progress window whose Cancel stops it, and a cancelled run moves nothing.

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "app/operations/CQV_MivoObjectUtilsNest.h"
#include "app/operations/QV_NEST_SETTINGS.h"
#include "app/ui/effects/CQV_MivoControlFxNestPreview.h"
#include "app/ui/effects/CQV_MivoFxDialog.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"
#include "toolkit/ui/CQV_ControlScrollView.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

class CQV_ProgressHUD;
class CQV_UndoAction_Mivo;

// The dialog number and window of the nesting dialog.
enum : int64_t { QV_FX_NEST_DIALOG_NUMBER = 2230 };
// Text ids: the undo step, objects left out of the bin, the progress window's line.
enum : unsigned long {
    QV_FX_NEST_TEXT_UNDO = 4099,
    QV_FX_NEST_TEXT_NOT_FITTED = 3201,
    QV_FX_NEST_TEXT_TITLE = 10000,
    QV_FX_NEST_TEXT_WORKING = 21994,
};

class CQV_MivoFxDialog_Nest : public CQV_MivoFxDialog {
public:
    // What the worker of one run shares with the dialog.
    struct WorkerBlock {
        CQV_MivoFxDialog_Nest* pDialog = nullptr;
        int64_t nReserved = 0;
        bool bPreview = true;
        bool bPrepare = false;  // the worker makes the outlines first
        CQV_UndoAction_Mivo* pUndoAction = nullptr; // owned until handed over or deleted
        CQV_ProgressHUD* pProgress = nullptr;       // owned while a run lasts
        std::thread thread;
        std::atomic<bool> bFinished{false};
        QV_NEST_SETTINGS settings;  // what the run works with
    };

    CQV_MivoFxDialog_Nest(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection);
    ~CQV_MivoFxDialog_Nest() override;

    using CQV_MivoFxDialog::OnEditEnd;
    bool AttachControls() override;
    bool InitControls() override;
    void LoadFromSettings() override;
    bool SaveToSettings() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQV_Control* pControl) override;
    void EndWithResult(int64_t code) override;
    void OnUnitsChanged(int64_t suffix) override;
    bool OnOK() override;
    bool OnCancel() override { return true; }
    void UpdatePreview() override;

    // Runs the engine behind the progress window; false when the run was cancelled (nothing is kept
    // of it then).
    bool StartNest(bool preview);

    // The worker's part of a run.
    void RunWorker();

    CQV_MivoControlFxNestPreview m_controlPreview;    // 'uPrv'
    CQV_ControlScrollView m_controlPreviewScrollView; // 'vPrv'
    CQV_ControlButton m_buttonZoomIn;                 // 'bZmi'
    CQV_ControlButton m_buttonZoomOut;                // 'bZmo'
    CQV_ControlButton m_buttonZoomSelection;          // 'bZms'
    CQV_ControlButton m_buttonZoomPage;               // 'bZmf'
    CQV_ControlEditBoxMeasure m_editBinWidth;         // 'eBnw'
    CQV_ControlEditBoxMeasure m_editBinHeight;        // 'eBnh'
    CQV_ControlEditBoxMeasure m_editSpacing;          // 'eSpc'
    CQV_ControlEditBox m_editRotations;               // 'eRot'
    CQV_ControlEditBox m_editFitThreshold;            // 'eFit'
    CQV_ControlCheckBox m_checkUngroup;               // 'cUgr'
    CQV_ControlCheckBox m_checkHoles;                 // 'cHol'
    CQV_ControlCheckBox m_checkConcave;               // 'cCon'
    CQV_ControlCheckBox m_checkSelectionOnly;         // 'cSel'
    CQV_ControlCheckBox m_checkNewPage;               // 'cNwp'
    CQV_ControlStaticText m_staticLeftOut;            // 'sLft': what the last run left out, and why
    CQV_ControlButton m_buttonOk;                     // 'ok  '
    CQV_ControlButton m_buttonCancel;                 // 'not!'

    QV_NEST_SETTINGS m_Settings;
    CQV_MivoObjectUtilsNest m_Nest;
    WorkerBlock m_Worker;
    bool m_bNoResult = true;
    // The settings the shown placement was computed with: OK nests again when they changed since.
    QV_NEST_SETTINGS m_ResultSettings;
    int64_t m_nRuns = 0; // runs that finished, for the tests

    // What the last run left where it was, by reason, in words, with the names the objects
    // bear (each once, at most kNestListedLeftOut a reason); empty when it placed every one.
    static constexpr size_t kNestListedLeftOut = 8;
    std::string LeftOutText() const;

private:
    void PrepareIfNeeded();
    void ShowPageLayers();
    void ShowSettings();
    // Reads one box into the settings, correcting what is out of range in the box.
    bool ReadBox(CQV_Control* pControl, bool show);
};

#pragma once
// The General tab of the tabbed cut settings window: an embedded view with the
// general, tool and material controls. The controls do the work; the pane routes
// the dialog's events to them and answers their hooks with the window's preview,
// job list and result codes.

#include <cstdint>

#include "app/ui/cut/CQV_MivoCutSettingsGeneralControls4.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoCutSettings2Dialog;
class CQV_MivoData;
class CQV_MivoDevice;

class CQV_MivoCutSettings2Pane_General4 : public CQV_Dialog, public CQV_MivoCutSettingsGeneralControls4 {
public:
    CQV_MivoCutSettings2Pane_General4(CQV_MivoCutSettings2Dialog* pDialog, CQV_MivoData* pDocument,
                                      CQV_MivoDevice* pDevice);
    ~CQV_MivoCutSettings2Pane_General4() override;

    virtual bool Create() { return true; }
    bool AttachControls() override;
    bool InitControls() override { return true; }
    bool LoadFromSettings() override;
    bool SaveToSettings() override;
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnStepper(uint64_t controlId, int step) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    CQV_AppInstance* GetAppInstance() override { return CQV_Dialog::GetAppInstance(); }

    virtual void Reload() { LoadFromSettings(); }
    virtual void RefreshPreview();
    CQV_MivoControlCutPreviewData* GetPreviewData() override;
    CUT_JOB_LIST* GetJobList() override;
    int64_t SetUnits(int64_t kind) override { return CQV_MivoCutSettingsGeneralControls4::SetUnits(kind); }
    bool AttachGeneralControls() override { return CQV_MivoCutSettingsGeneralControls4::AttachGeneralControls(); }
    void OnCutSelectionChanged() override;
    void OnMirrorHChanged() override;
    void OnMirrorVChanged() override;
    void SetModelIndex(int64_t index) override;
    void SelectCurrentModel() override;
    void OnSettingsButton() override;
    void OnTestCut() override;
    void OnModelApplied() override;
    void OnValuesChanged() override { RefreshPreview(); }

    CQV_MivoCutSettings2Dialog* m_pCutDialog;  // not owned

private:
    CQV_MivoCutterSettings* PaneSettings() const;
};

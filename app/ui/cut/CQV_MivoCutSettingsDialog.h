#pragma once
// The older cut settings window of a send: the general cut controls, a scrollable
// preview of the job with zoom buttons, an optional help page, and Cut, Print and
// Cut, Cut order and Cancel. Cut stores the controls into the cutter's settings and
// makes the send one job of every included colour group. The older per-brand cut
// windows derive from it or from its HPGL form.

#include <cstdint>

#include "app/ui/cut/CQV_MivoControlCutPreview.h"
#include "app/ui/cut/CQV_MivoControlCutPreviewData.h"
#include "app/ui/cut/CQV_MivoCutSettingsGeneralControls.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/ui/CQV_ControlAnchorList.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_Dialog.h"
#include "toolkit/ui/CQV_WebBrowserControl.h"

class CQV_MivoData;
class CQV_MivoDevice;
struct CUT_JOB_LIST;

class CQV_MivoCutSettingsDialog : public CQV_Dialog, public CQV_MivoCutSettingsGeneralControls {
public:
    static constexpr const char* kController = "CQVNS_MivoCutSettingsDialogWindowController";
    static constexpr int64_t kDialogNumber = 2914;

    CQV_MivoCutSettingsDialog(CQV_MivoData* pDocument, CUT_JOB_LIST* pJobs, CQV_MivoDevice* pDevice);
    ~CQV_MivoCutSettingsDialog() override;

    // Runs the window under its layout's controller name.
    virtual int64_t Run(void* pParent);
    virtual const char* ControllerName() const { return kController; }

    void LoadFromSettings() override;
    bool SaveToSettings() override;
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnSize(int64_t width, int64_t height) override;
    int OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control*) override { return 0; }

    void RefreshPreview() override;
    CQV_MivoControlCutPreviewData* GetPreviewData() override { return &m_previewData; }
    CUT_JOB_LIST* GetJobList() override { return m_pJobList; }
    virtual bool InitDialogControls();
    virtual void InitPreview();
    virtual void OnCut();
    virtual void OnCancel();
    virtual bool OnPrintAndCut();
    virtual void OnCutOrder();
    virtual void AttachHelpView();
    virtual void ShowHelpPage(const char* pFileName);
    // True, after saying so, while a connection test holds the port.
    bool RefuseWhileTesting();
    // The preview, Print and Cut and help the flags leave out are hidden.
    void HideAbsentDialogViews();

    CQV_WebBrowserControl m_webHelp;       // 'uHlp'
    CQV_ControlButton m_buttonCut;         // 'bCut'
    CQV_ControlButton m_buttonPrintAndCut; // 'bPct'
    CQV_Path m_pathHelp;
    CQV_ControlButton m_buttonZoomIn;      // 'bZmi'
    CQV_ControlButton m_buttonZoomOut;     // 'bZmo'
    CQV_ControlButton m_buttonZoomSelection; // 'bZms'
    CQV_ControlButton m_buttonZoomFit;     // 'bZmf'
    CQV_MivoControlCutPreviewScrollView m_previewScroll; // 'uPrs'
    CQV_MivoControlCutPreview m_preview;   // 'uPrv'
    CQV_MivoControlCutPreviewData m_previewData;
    CQV_ControlAnchorList m_anchors;
    long m_rectLeft = 0, m_rectTop = 0, m_rectRight = 0, m_rectBottom = 0;
    CUT_JOB_LIST* m_pJobList;

    // The settings' own record of which feature bits the cutter gives this window.
    static uint64_t CutterFeatureWord(const CQV_MivoDevice* pDevice);
};

// The older cut window of the HPGL cutters.
class CQV_MivoCutHpglDialog : public CQV_MivoCutSettingsDialog {
public:
    CQV_MivoCutHpglDialog(void* pOwner, CQV_MivoData* pDocument, CUT_JOB_LIST* pJobs, CQV_MivoDevice* pDevice)
        : CQV_MivoCutSettingsDialog(pDocument, pJobs, pDevice), m_pOwnerHandle(pOwner)
    {
    }
    virtual void OnHpglHook() {}

    void* m_pOwnerHandle;  // the creator's; never read
};

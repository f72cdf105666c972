#pragma once
// The window shown before each job of a send of several jobs: it names the job
// and its place in the send, shows its swatch and its objects on the cutter's
// mat, and ends with Cut ('bCut'), Skip ('bSkp') or Stop ('bStp'); its close box
// skips the job (0). The controller runs it as one step of its job loop.

#include <cstdint>

#include "app/ui/host/CQV_ControlPositioner.h"
#include "app/ui/cut/CQV_MivoControlCutPreview.h"
#include "app/ui/cut/CQV_MivoControlCutPreviewData.h"
#include "app/ui/cutter/CQV_MivoCutSettingsMaterialControls4.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlGroupBox.h"
#include "toolkit/ui/CQV_ControlImage.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoCutterSettings;
class CQV_MivoData;
class CQV_MivoDevice;
struct CUT_JOB;
struct CUT_JOB_LIST;

class CQV_MivoCutColorJobDialog : public CQV_Dialog {
public:
    static constexpr const char* kController = "CQVNS_MivoCutColorJobWindowController";
    static constexpr int64_t kDialogNumber = 2918;

    CQV_MivoCutColorJobDialog(CQV_MivoData* pData, CQV_MivoDevice* pDevice, CUT_JOB_LIST* pJobs, int64_t jobIndex,
                              CQV_MivoCutterSettings* pSettings);
    ~CQV_MivoCutColorJobDialog() override;

    int64_t DoModal(CQV_AppInstance* pInstance, const char* pControllerClass, void* pParent, int64_t param,
                    TQV_Delegate1<long>* pResultDelegate) override;
    virtual void LoadFromSettings() {}
    virtual bool SaveToSettings() { return true; }
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnSize(int64_t width, int64_t height) override;
    bool AttachControls() override;
    bool InitControls() override;
    virtual void EndOk() { EndDialog(int64_t(QV_FourCC("ok  "))); }
    virtual void EndCancel() { EndDialog(int64_t(QV_FourCC("not!"))); }
    // The job at the window's index; null past the end of the list.
    CUT_JOB* GetJob() const;
    void ShowJobPicture(const CUT_JOB& job);
    void ShowJobNumber();

    CQV_ControlImage m_imageColor;                      // 'uCol'
    CQV_MivoControlCutPreviewScrollView m_previewScroll;  // 'uPrs'
    CQV_MivoControlCutPreview m_preview;                 // 'uPrv'
    CQV_MivoControlCutPreviewData m_previewData;
    CQV_ControlStaticText m_textJobTitle;   // 'sJbt'
    CQV_ControlStaticText m_textJobNumber;  // 'sJob'
    CQV_ControlButton m_buttonZoomIn;       // 'bZmi'
    CQV_ControlButton m_buttonZoomOut;      // 'bZmo'
    CQV_ControlButton m_buttonZoomSelection;  // 'bZms'
    CQV_ControlButton m_buttonZoomFit;      // 'bZmf'
    CQV_ControlButton m_buttonCut;          // 'bCut'; bound by the tool sequence's window
    CQV_MivoData* m_pData;              // not owned
    CUT_JOB_LIST* m_pJobList;           // not owned
    CQV_MivoCutterSettings* m_pSettings;  // not owned
    CQV_MivoDevice* m_pDevice;          // not owned
    int64_t m_JobIndex;
    CQV_ControlPositioner m_anchors;
    double m_rectOriginal[4] = {0, 0, 0, 0};
};

// The window of the tool sequence: the same window with the tool and material
// controls, so that tool, material, speed and pressure can change before the job,
// and the pen of a pen job. Its Cut stores what the controls show.
class CQV_MivoCutColorJobDialog4 : public CQV_MivoCutColorJobDialog, public CQV_MivoCutSettingsMaterialControls4 {
public:
    CQV_MivoCutColorJobDialog4(CQV_MivoData* pData, CQV_MivoDevice* pDevice, CUT_JOB_LIST* pJobs, int64_t jobIndex,
                               CQV_MivoCutterSettings* pSettings);

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnStepper(uint64_t controlId, int step) override;
    // One override serves both bases: the window's controls, then the cut button,
    // the colour line and the pen line.
    bool AttachControls() override;
    // Cut stores the tool controls' values; false keeps the window open.
    bool SaveToSettings() override;
    // Shows the job at the window's index: number, title, pictures, pen, tool and preview.
    virtual void UpdateJob();

    bool m_bInitialized = false;
    CUT_JOB* m_pCurrentJob = nullptr;        // the job at the index, not owned
    CQV_ControlStaticText m_staticColor;     // 'sCol'
    CQV_ControlImage m_imagePenColor;        // 'uPCl'
    CQV_ControlStaticText m_staticPenColor;  // 'sPCl'
    CQV_ControlStaticText m_staticPenColorName;  // 'sPCn'
    // The block of the tool controls, hidden in the layout the plain window shares.
    CQV_ControlGroupBox m_groupTool;    // 'xTol'
    CQV_ControlGroupBox m_groupHolder;  // 'xHol'
};

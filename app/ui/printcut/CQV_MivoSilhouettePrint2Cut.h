#pragma once
// The Silhouette print-and-cut reading: these cutters find the printed marks with
// their own optical sensor. The user jogs the blade near the first mark and asks for
// a scan; the cutter searches the marks and says whether it found them, and the
// window lets the user scan again or go on to the cut. It carries the material
// controls and rebuilds the job list of the cut that follows.

#include <cstdint>

#include "app/ui/cutter/CQV_MivoCutSettingsMaterialControls4.h"
#include "app/ui/cutter/CQV_MivoSilhouetteControllerDialog.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

class CQV_MivoData;
class CQV_MivoRegMarksBase;
struct CUT_JOB_LIST;
struct PRINT2CUT_PASS_STATE;

class CQV_MivoSilhouettePrint2CutDialog : public CQV_MivoSilhouetteControllerDialogBase,
                                          public CQV_MivoCutSettingsMaterialControls4 {
public:
    static constexpr const char* kController = "CQVNS_MivoSilhouettePrint2CutWindowController";

    CQV_MivoSilhouettePrint2CutDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                                      CQV_MivoDevice* pDevice, PRINT2CUT_PASS_STATE* pReading);

    const char* GetOwnController() const override { return kController; }
    bool OnInitControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnStepper(uint64_t controlId, int step) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    // Found marks end the reading with OK; otherwise the cutter scans (again).
    void OnHeadPosition(int64_t x, int64_t y) override;
    void OnCancelCommand() override;

    virtual void LoadControls();
    // False keeps the window; the reason has been shown.
    virtual bool SaveControls();
    // The cutter searches the marks; the answer shows whether it found them.
    virtual void Scan();
    // Closes the driver's job and ends the run with the code.
    virtual void EndReading(uint64_t code);

    bool MarksFound() const { return m_bFlag1; }
    int64_t GetScanCount() const { return m_nScans; }
    // The search mode the next scan sends: 1 after the pad moved the head, else 2 for
    // the first scan of this window and 6 for later ones.
    int NextScanMode() const;

    CQV_MivoData* m_pData;              // not owned
    CQV_MivoRegMarksBase* m_pMarks;     // the cutter's set, not owned
    CQV_ControlStaticText m_staticDetecting;  // 'sDet'
    CQV_ControlButton m_buttonCancel;   // 'not!'
    CQV_ControlButton m_buttonPrint;    // 'bPrn'
    CQV_ControlButton m_buttonNext;     // 'bNxt'
    CQV_ControlButton m_buttonScan;     // 'bScn'
    int64_t m_nScans = 0;
    PRINT2CUT_PASS_STATE* m_pReading;   // kept, not used
    CUT_JOB_LIST* m_pJobs;              // the controller's, not owned

private:
    void EnableControls(bool enable);
};

// The same window under another class.
class CQV_MivoSilhouettePrint2CutSpDialog : public CQV_MivoSilhouettePrint2CutDialog {
public:
    using CQV_MivoSilhouettePrint2CutDialog::CQV_MivoSilhouettePrint2CutDialog;
};

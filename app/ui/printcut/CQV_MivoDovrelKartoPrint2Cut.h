#pragma once
// The Dovrel Karto print-and-cut reading: before a print-and-cut job is cut, the
// user lays the printed sheet into the cutter, the window brings the laser spot to
// where each mark should be, the user jogs it onto the mark and confirms, and the
// read marks give the mark set its correction. The window also carries the tool and
// material controls, the repeat count and what to do with lines of the draw type,
// and it rebuilds the job list of the cut that follows.
//
// Every driver call runs on the window's device worker in the order the window
// issued it; a failed move, laser command or position query stops the step with
// the driver's error in words and the window stays at its step.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/ui/cutter/CQV_MivoCutSettingsMaterialControls4.h"
#include "app/ui/cutter/CQV_MivoDovrelKartoControllerDialog.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

class CQV_MivoCutUI;
class CQV_MivoData;
class CQV_MivoProgress;
class CQV_MivoRegMarksBase;
struct CQV_MivoRegMarkPositions;
struct CUT_JOB_LIST;
struct PRINT2CUT_PASS_STATE;

// What both generations share: the steps, the reading and the lists. Base is the
// generation's controller base.
template <class Base>
class CQV_MivoDovrelKartoReadingDialog : public Base, public CQV_MivoCutSettingsMaterialControls4 {
public:
    // Steps: 0 introduction, 1 first mark, 2 top-right, 3 bottom-left, 4 last mark.
    enum { kStepIntro = 0, kStepLast = 4 };

    CQV_MivoDovrelKartoReadingDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                                     typename Base::DeviceType* pDevice, PRINT2CUT_PASS_STATE* pReading,
                                     int generation);
    ~CQV_MivoDovrelKartoReadingDialog() override;

    bool OnInitDialog() override;
    bool OnInitControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnStepper(uint64_t controlId, int step) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    // The pad's report of the head position (the centre button, or Next).
    void OnHeadPosition(int64_t* pX, int64_t* pY) override;
    // Return in the window: Next.
    void OnAccept() override { OnNext(); }

    virtual void LoadControls();
    // False keeps the step; the reason has been shown.
    virtual bool SaveControls();
    virtual void ShowStep(int64_t step);
    virtual void OnNext();
    virtual void OnPrevious();
    virtual void OnProcess();
    // The step plus a delta, held to the steps there are.
    void StepBy(int64_t delta);

    int64_t GetStep() const { return m_nStep; }
    // True while a driver call of a step has not answered.
    bool IsWaiting() const { return m_bWaiting; }
    // The text a reading shows ('sRg1', 'sRg2', the last reading).
    std::string GetReadingText(int index) const;
    const double* GetMeasured() const { return m_Measured; }
    const double* GetDesigned() const { return m_Designed; }
    // Head frame and page frame, and the laser offset taken off a head position.
    void PageFromHead(double hx, double hy, double* px, double* py) const;
    void HeadFromPage(double px, double py, int64_t* hx, int64_t* hy) const;
    void RemoveLaserOffset(int64_t* hx, int64_t* hy) const;
    // Prints the current page with its marks; the window stays.
    void PrintPage();

    CQV_MivoData* m_pData;                    // not owned
    CQV_MivoRegMarksBase* m_pMarks;           // the cutter's set, not owned
    CQV_ControlStaticText m_textReading1;     // 'sRg1'
    CQV_ControlStaticText m_textReading2;     // 'sRg2'
    CQV_ControlStaticText m_textReading3;     // 'sRg3'
    CQV_ControlStaticText m_textCaption3;     // 'sRm3'
    CQV_ControlStaticText* m_pLastReading;    // 'sRg3', or 'sRg2' with two marks
    CQV_ControlButton m_buttonNext;
    CQV_ControlButton m_buttonPrevious;
    CQV_ControlButton m_buttonProcess;
    CQV_ControlButton m_buttonCalibrate;
    CQV_ControlButton m_buttonLaser;
    CQV_ControlDropList m_comboRepeat;        // 'mMul'
    CQV_ControlDropList m_comboDrawLines;     // 'mDrw'
    int64_t m_nStep = 0;
    PRINT2CUT_PASS_STATE* m_pReading;         // the controller's, not owned
    CUT_JOB_LIST* m_pJobs;                    // the controller's, not owned

protected:
    using Work = std::function<bool(CQV_MivoProgress*)>;
    // Runs driver work on the worker with the driver's error cleared first; the
    // answer (true when the work succeeded and left no error) comes on the main
    // thread, never after a cancel.
    void Post(unsigned long taskTextId, Work work, std::function<void(bool ok)> answer);
    // Worker work: the driver is open for control, or is opened now with the document.
    // Work captures values only: it may still run while the window goes.
    Work EnsureOpen() const;
    // Runs the closing driver work, then ends the run with the code.
    void EndAfter(Work work, uint64_t code);
    // The driver's error in words.
    virtual void ShowDeviceError() = 0;
    // The reading of a step from a reported head position.
    void ReadMark(int64_t step, int64_t hx, int64_t hy);
    // The readings of steps 1 to 4; the last one also computes the correction.
    void ReadMarkTL(int64_t hx, int64_t hy);
    void ReadMarkTR(int64_t hx, int64_t hy);
    void ReadMarkBL(int64_t hx, int64_t hy);
    void ReadMarkBR(int64_t hx, int64_t hy);
    // Completes the corner, hands the reading to the set and computes the correction;
    // the end of the reading follows on the worker.
    void FinishReading();
    // Where the pointer goes at a step, then the laser (the generation's order).
    virtual Work MoveWork(int64_t step, int64_t hx, int64_t hy) = 0;
    // Generation work after a computed correction: laser off, blade over the mark.
    virtual Work AfterReadingWork(int64_t hx, int64_t hy) = 0;
    virtual void EndWith(uint64_t code) = 0;
    void MoveHeadForStep(int64_t step);
    void ShowReadingTexts();
    void ShowReading(CQV_ControlStaticText* pText, const std::string& text);
    void UnitsPerInch(double* pX, double* pY) const;
    // The lists' items as literal English words rather than localized texts.
    virtual bool LiteralListItems() const { return m_nGeneration == 2; }
    CQV_MivoRegMarkPositions* Positions() const;
    // The steps' buttons and pad as the table sets them.
    void ApplyStepControls(int64_t step);
    void ApplyStepButtons(int64_t step);
    void SetWaiting(bool waiting);

    int m_nGeneration;
    double m_Designed[8] = {};
    double m_Measured[8] = {};
    // The measured slots read in this reading (all four when an earlier complete
    // reading was reopened); only these may be computed from.
    unsigned m_ReadSlots = 0;
    // False after a head move failed: the position the driver tracks is unknown.
    bool m_bHeadKnown = true;
    // The last mark's report comes from Process: the cut is traced with the laser.
    bool m_bTraceWithLaser = false;
    bool m_bWaiting = false;
    std::string m_ReadingTexts[3];
    std::shared_ptr<bool> m_pDialogAlive = std::make_shared<bool>(true);
};

// The generation bases name their driver's type.
class CQV_MivoDovrelKarto1ReadingBase : public CQV_MivoDovrelKarto1ControllerDialogBase {
public:
    using DeviceType = CQV_MivoDeviceDovrelKarto;
    using CQV_MivoDovrelKarto1ControllerDialogBase::CQV_MivoDovrelKarto1ControllerDialogBase;
};

class CQV_MivoDovrelKarto2ReadingBase : public CQV_MivoDovrelKarto2ControllerDialogBase {
public:
    using DeviceType = CQV_MivoDeviceDovrelKarto2;
    using CQV_MivoDovrelKarto2ControllerDialogBase::CQV_MivoDovrelKarto2ControllerDialogBase;
};

extern template class CQV_MivoDovrelKartoReadingDialog<CQV_MivoDovrelKarto1ReadingBase>;
extern template class CQV_MivoDovrelKartoReadingDialog<CQV_MivoDovrelKarto2ReadingBase>;

// The first generation: the cutter is asked where the head is.
class CQV_MivoDovrelKarto1Print2CutDialog : public CQV_MivoDovrelKartoReadingDialog<CQV_MivoDovrelKarto1ReadingBase> {
public:
    static constexpr const char* kController = "CQVNS_MivoDovrelKarto1Print2CutWindowController";

    CQV_MivoDovrelKarto1Print2CutDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                                        CQV_MivoDeviceDovrelKarto* pDevice, PRINT2CUT_PASS_STATE* pReading);

    int OnCommand(uint64_t command, int64_t* pResult) override;
    void OnNext() override;
    void OnHeadPosition(int64_t* pX, int64_t* pY) override;

protected:
    void ShowDeviceError() override;
    Work MoveWork(int64_t step, int64_t hx, int64_t hy) override;
    Work AfterReadingWork(int64_t hx, int64_t hy) override;
    void EndWith(uint64_t code) override;
};

// The oldest line's reading: the first generation's steps, moves and readings with
// the lists' items in plain words. Nothing in the program opens it.
class CQV_MivoDovrelKartoPrint2CutDialog : public CQV_MivoDovrelKarto1Print2CutDialog {
public:
    using CQV_MivoDovrelKarto1Print2CutDialog::CQV_MivoDovrelKarto1Print2CutDialog;

protected:
    bool LiteralListItems() const override { return true; }
};

// The second generation: the driver tracks the head itself, jobs are begun and
// ended around the reading, and a mat that is not loaded is asked about.
class CQV_MivoDovrelKarto2Print2CutDialog : public CQV_MivoDovrelKartoReadingDialog<CQV_MivoDovrelKarto2ReadingBase> {
public:
    static constexpr const char* kController = "CQVNS_MivoDovrelKarto2Print2CutWindowController";

    CQV_MivoDovrelKarto2Print2CutDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                                        CQV_MivoDeviceDovrelKarto2* pDevice, PRINT2CUT_PASS_STATE* pReading);

    int OnCommand(uint64_t command, int64_t* pResult) override;
    void ShowStep(int64_t step) override;
    void OnNext() override;
    void OnHeadPosition(int64_t* pX, int64_t* pY) override;
    void OnMatAnswer(uint64_t code) override;

    bool m_bJobStarted = false;

protected:
    void ShowDeviceError() override;
    Work MoveWork(int64_t step, int64_t hx, int64_t hy) override;
    Work AfterReadingWork(int64_t hx, int64_t hy) override;
    void EndWith(uint64_t code) override;
    // Ends the job a reading began (laser off, head back) unless the reading ended
    // with OK, closes the port and ends the run.
    void EndReading(uint64_t code);
};

// Hands the cut controller the factories of these windows (the controller sits below
// them); the start-up and the workspace install them, twice is harmless.
void Mivo_InstallPrint2CutWindows();

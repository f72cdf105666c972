#pragma once
// The laser-pointer calibration of an HPGL-family cutter: the user brings the blade
// over a free spot, the cutter cuts a cross there, the head comes back, the user
// brings the laser onto the cross, and the distance is the laser offset. Every
// driver call runs on the jog pad's device worker; each step checks its driver calls
// and a failure stops the step in words, storing nothing.

#include <cstdint>

#include "app/ui/cut/CQV_MivoHpglControllerDialogs.h"

struct MIVO_CAL_POINT {
    int64_t x = 0, y = 0;
};

class CQV_MivoHpglCalibrateDialog : public CQV_MivoHpglControllerDialogBase {
public:
    static constexpr const char* kController = "CQVNS_MivoHpglCalibrateWindowController";
    static constexpr int64_t kDialogNumber = 2155;
    // The offsets the editors accept; a measured one must lie there too.
    static constexpr int64_t kMaxOffset = 4000;
    enum { kStepIntro = 0, kStepMoveBlade = 1, kStepMoveLaser = 2 };

    CQV_MivoHpglCalibrateDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoDeviceHpgl* pDevice);

    bool AttachControls() override;
    bool InitControls() override;
    bool OnInitControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    void OnHeadPosition(int64_t* pX, int64_t* pY) override;
    void OnKeepAlive() override;
    bool EndOk() override;
    void EndCancel() override { Close(QV_FourCC("not!")); }

    virtual bool StartJob();
    virtual void LeaveMoveBladeStep() {}
    virtual void LeaveMoveLaserStep() {}
    virtual void ShowIntroStep();
    virtual void ShowMoveBladeStep();
    virtual void ShowMoveLaserStep();
    virtual void GoToStep(int64_t step);
    virtual void OnNext();
    virtual void OnPrevious();
    virtual void OnEditValues();
    virtual void EditOffsets() {}
    virtual void StepBy(int64_t delta);
    virtual void CutTestCross();
    virtual void StoreLaserOffset();
    virtual void Close(int64_t result);
    virtual void ShowIntroPage() { ShowHintPage("intro"); }
    virtual void ShowMoveBladePage() { ShowHintPage("moveblade"); }
    virtual void SetHintFolder() { CQV_MivoHpglControllerDialogBase::SetHintFolder("hpgl", "Calibrate"); }

    // Where step 2 starts, run on the worker; false when the move failed.
    virtual bool MoveToLaserStart(CQV_MivoDeviceHpgl* device);
    // The offset from the head, the reference and the offset before (see the members).
    virtual MIVO_CAL_POINT ComputeOffset(MIVO_CAL_POINT head, MIVO_CAL_POINT ref, MIVO_CAL_POINT old);
    // Members that keep the cutter awake with ";" while the user jogs.
    virtual bool UsesKeepAlive() const { return false; }
    // A driver that failed, in words, over this window.
    void ShowDeviceError();

    int64_t GetStep() const { return m_nStep; }
    bool IsWaiting() const { return m_bWaiting; }

    CQV_ControlButton m_buttonNext;        // 'bNxt'
    CQV_ControlButton m_buttonPrevious;    // 'bPrv'
    CQV_ControlButton m_buttonEditValues;  // 'bEdt'
    MIVO_CAL_POINT m_ptBlade;
    MIVO_CAL_POINT m_ptReference;
    int64_t m_nStep = kStepIntro;

protected:
    int64_t ModelIndex() const;
    static MIVO_CAL_POINT HeadOf(CQV_MivoDeviceHpgl* device);
    bool m_bWaiting = false;
};

// The members: what each brand does on entering step 2 and how it counts the offset.
class CQV_MivoKnkCalibrateDialog : public CQV_MivoHpglCalibrateDialog {
public:
    using CQV_MivoHpglCalibrateDialog::CQV_MivoHpglCalibrateDialog;
};

class CQV_MivoKoalaCalibrateDialog : public CQV_MivoHpglCalibrateDialog {
public:
    using CQV_MivoHpglCalibrateDialog::CQV_MivoHpglCalibrateDialog;
};

// The blade returns to the cross; the offset is the distance travelled, whatever
// the direction; the cutter is kept awake.
class CQV_MivoFoisonCalibrateDialog : public CQV_MivoHpglCalibrateDialog {
public:
    using CQV_MivoHpglCalibrateDialog::CQV_MivoHpglCalibrateDialog;
    bool MoveToLaserStart(CQV_MivoDeviceHpgl* device) override;
    MIVO_CAL_POINT ComputeOffset(MIVO_CAL_POINT head, MIVO_CAL_POINT ref, MIVO_CAL_POINT old) override;
    bool UsesKeepAlive() const override { return true; }
};

class CQV_MivoSilverBulletCalibrateDialog : public CQV_MivoFoisonCalibrateDialog {
public:
    using CQV_MivoFoisonCalibrateDialog::CQV_MivoFoisonCalibrateDialog;
};

class CQV_MivoBlackCatCalibrateDialog : public CQV_MivoFoisonCalibrateDialog {
public:
    using CQV_MivoFoisonCalibrateDialog::CQV_MivoFoisonCalibrateDialog;
};

// As Foison, and its offset can be typed in the laser offset editor.
class CQV_MivoGazelleCalibrateDialog : public CQV_MivoFoisonCalibrateDialog {
public:
    using CQV_MivoFoisonCalibrateDialog::CQV_MivoFoisonCalibrateDialog;
    bool UsesKeepAlive() const override { return false; }
    void EditOffsets() override;
};

class CQV_MivoPlotterGenericCalibrateDialog : public CQV_MivoFoisonCalibrateDialog {
public:
    using CQV_MivoFoisonCalibrateDialog::CQV_MivoFoisonCalibrateDialog;
    MIVO_CAL_POINT ComputeOffset(MIVO_CAL_POINT head, MIVO_CAL_POINT ref, MIVO_CAL_POINT old) override;
};

class CQV_MivoRamtinCalibrateDialog : public CQV_MivoFoisonCalibrateDialog {
public:
    using CQV_MivoFoisonCalibrateDialog::CQV_MivoFoisonCalibrateDialog;
    bool UsesKeepAlive() const override { return false; }
    MIVO_CAL_POINT ComputeOffset(MIVO_CAL_POINT head, MIVO_CAL_POINT ref, MIVO_CAL_POINT old) override;
};

// No move into step 2; leaving a step ends the job, which the next step begins again.
class CQV_MivoUSCutterCalibrateDialog : public CQV_MivoHpglCalibrateDialog {
public:
    using CQV_MivoHpglCalibrateDialog::CQV_MivoHpglCalibrateDialog;
    bool MoveToLaserStart(CQV_MivoDeviceHpgl*) override { return true; }
    MIVO_CAL_POINT ComputeOffset(MIVO_CAL_POINT head, MIVO_CAL_POINT ref, MIVO_CAL_POINT old) override;
    void LeaveMoveBladeStep() override { EndStartedJob(); }
    void LeaveMoveLaserStep() override { EndStartedJob(); }
    void ShowIntroPage() override;

protected:
    void EndStartedJob();
};

class CQV_MivoRheinsternCalibrateDialog : public CQV_MivoUSCutterCalibrateDialog {
public:
    using CQV_MivoUSCutterCalibrateDialog::CQV_MivoUSCutterCalibrateDialog;
    MIVO_CAL_POINT ComputeOffset(MIVO_CAL_POINT head, MIVO_CAL_POINT, MIVO_CAL_POINT) override { return head; }
    void ShowIntroPage() override { ShowHintPage("intro"); }
};

// The head is shifted after the cross and shifted back before the job ends.
class CQV_MivoJanomeCalibrateDialog : public CQV_MivoHpglCalibrateDialog {
public:
    using CQV_MivoHpglCalibrateDialog::CQV_MivoHpglCalibrateDialog;
    bool MoveToLaserStart(CQV_MivoDeviceHpgl*) override { return true; }
    MIVO_CAL_POINT ComputeOffset(MIVO_CAL_POINT head, MIVO_CAL_POINT ref, MIVO_CAL_POINT) override
    {
        return {head.x - ref.x, head.y - ref.y};
    }
    void CutTestCross() override;
    void Close(int64_t result) override;

    MIVO_CAL_POINT m_ptShift;
};

#pragma once
// The manual print-and-cut reading of the HPGL family: before the cut the user lays
// the printed sheet into the cutter, the window brings the laser pointer to where each
// mark should be, the user jogs it onto the mark and confirms, and the read marks give
// the mark set its correction. The window carries the material controls of the cut and
// rebuilds the job list of the cut that follows. Brands differ in how the laser offset
// comes off a head position, how the job ends and, for one brand, in the frames.
//
// Every driver call runs on the jog pad's device worker in the order it was issued; a
// failed open or move stops the step with the driver's error in words.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/ui/printcut/CQV_MivoHpglReadingBase.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

struct CQV_MivoRegMarkPositions;

class CQV_MivoHpglPrint2CutDialog : public CQV_MivoHpglReadingDialogBase {
public:
    static constexpr const char* kController = "CQVNS_MivoHpglPrint2CutWindowController";
    // Steps: 0 introduction, 1 top left, 2 top right, 3 bottom left, 4 bottom right.
    enum { kStepIntro = 0, kStepLast = 4 };
    // The feature bit the window adds for cutters that drop an idle connection.
    static constexpr uint64_t kFeatureKeepAlive = 0x08000000;

    CQV_MivoHpglPrint2CutDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                                CQV_MivoDeviceHpgl* pDevice, PRINT2CUT_PASS_STATE* pReading);
    ~CQV_MivoHpglPrint2CutDialog() override;

    bool OnInitControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    // The pad's confirmation: the centre button, Return, or Next.
    void OnHeadPosition(int64_t* pX, int64_t* pY) override;
    void OnKeepAlive() override;
    bool EndOk() override;
    void EndCancel() override;

    // Head frame and design frame (reading = true: head to design).
    virtual void ConvertMarkPoint(double x, double y, bool reading, double* u, double* v) const;
    // A length in inches in device units of the cutter's axes.
    virtual double ToDeviceX(double inches) const;
    virtual double ToDeviceY(double inches) const;
    // Saves the controls and begins the driver job once; the keep-alive follows.
    virtual bool BeginControl();
    // Puts the laser pointer over a head-frame point.
    virtual void MovePointerTo(double x, double y);
    virtual void OnCalibrateLaser();
    virtual void EndReading(int64_t code);
    virtual void ReadMarkTL(int64_t hx, int64_t hy);
    virtual void ReadMarkTR(int64_t hx, int64_t hy);
    virtual void ReadMarkBL(int64_t hx, int64_t hy);
    virtual void ReadMarkBR(int64_t hx, int64_t hy);
    virtual void RemoveLaserOffset(int64_t* hx, int64_t* hy) const;
    virtual void ShowStep(int64_t step);
    virtual void OnNext();
    virtual void OnPrevious();
    virtual void OnPrint();
    virtual void StepBy(int64_t delta);
    virtual void OnPresetChanged();
    virtual void UpdateSpeedRanges();
    virtual void OnSoftwareSpeedPressure();
    virtual void UpdateSpeedText();
    virtual void LoadControls();
    // False keeps the step; the reason has been shown.
    virtual bool SaveControls();

    int64_t GetStep() const { return m_nStep; }
    std::string GetReadingText(int index) const;
    const double* GetMeasured() const { return m_Measured; }

    CQV_ControlStaticText m_textReading1;  // 'sRg1'
    CQV_ControlStaticText m_textReading2;  // 'sRg2'
    CQV_ControlStaticText m_textReading3;  // 'sRg3'
    CQV_ControlStaticText* m_pLastReading;
    CQV_ControlButton m_buttonNext;
    CQV_ControlButton m_buttonPrevious;
    CQV_ControlButton m_buttonCalibrate;
    int64_t m_nStep = 0;
    bool m_bJobOpen = false;

protected:
    // The slot and text of a reading; the last one also computes the correction.
    void StoreReading(int slot, CQV_ControlStaticText* pText, int64_t hx, int64_t hy);
    // Hands the measured marks to the set and computes; false said why in words.
    bool HandOver(bool fixedPositions);
    bool FixedPositions() const;
    int Orientation() const;
    CQV_MivoRegMarkPositions* Positions() const;
    void ShowReading(CQV_ControlStaticText* pText, const std::string& text);
    std::string ReadingText(const double* point) const;
    // The end of the driver's job for a code; brands end it their way.
    virtual void EndDriverJob(int64_t code, CQV_MivoDeviceHpgl* pDevice);
    // True when a brand ends the job for every code, an OK too.
    virtual bool EndsJobOnOk() const { return false; }

    double m_Designed[8] = {};
    double m_Measured[8] = {};
    // The measured slots taken in this reading (all four for a reopened reading).
    unsigned m_ReadSlots = 0;
    std::string m_ReadingTexts[3];
};

// Brands: how the laser offset comes off a head position and how the job ends.
class CQV_MivoFoisonPrint2CutSpDialog : public CQV_MivoHpglPrint2CutDialog {
public:
    using CQV_MivoHpglPrint2CutDialog::CQV_MivoHpglPrint2CutDialog;
    void RemoveLaserOffset(int64_t* hx, int64_t* hy) const override;
};
class CQV_MivoBlackCatPrint2CutSpDialog : public CQV_MivoFoisonPrint2CutSpDialog {
public:
    using CQV_MivoFoisonPrint2CutSpDialog::CQV_MivoFoisonPrint2CutSpDialog;
};
class CQV_MivoKnkPrint2CutSpDialog : public CQV_MivoFoisonPrint2CutSpDialog {
public:
    using CQV_MivoFoisonPrint2CutSpDialog::CQV_MivoFoisonPrint2CutSpDialog;
};
class CQV_MivoSilverBulletPrint2CutSpDialog : public CQV_MivoHpglPrint2CutDialog {
public:
    using CQV_MivoHpglPrint2CutDialog::CQV_MivoHpglPrint2CutDialog;
    void RemoveLaserOffset(int64_t* hx, int64_t* hy) const override;
};
class CQV_MivoGazellePrint2CutDialog : public CQV_MivoHpglPrint2CutDialog {
public:
    using CQV_MivoHpglPrint2CutDialog::CQV_MivoHpglPrint2CutDialog;
    void RemoveLaserOffset(int64_t* hx, int64_t* hy) const override;

protected:
    bool EndsJobOnOk() const override { return true; }
};
class CQV_MivoUSCutterPrint2CutDialog : public CQV_MivoHpglPrint2CutDialog {
public:
    CQV_MivoUSCutterPrint2CutDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                                    CQV_MivoDeviceHpgl* pDevice, PRINT2CUT_PASS_STATE* pReading);
    void RemoveLaserOffset(int64_t* hx, int64_t* hy) const override;

protected:
    bool EndsJobOnOk() const override { return true; }
    void EndDriverJob(int64_t code, CQV_MivoDeviceHpgl* pDevice) override;
    // Model indices whose pointer sits on the blade.
    virtual bool WithoutOffset(int64_t model) const;
};
class CQV_MivoRamtinPrint2CutDialog : public CQV_MivoUSCutterPrint2CutDialog {
public:
    using CQV_MivoUSCutterPrint2CutDialog::CQV_MivoUSCutterPrint2CutDialog;

protected:
    void EndDriverJob(int64_t code, CQV_MivoDeviceHpgl* pDevice) override;
    bool WithoutOffset(int64_t model) const override;
};
class CQV_MivoJanomePrint2CutDialog : public CQV_MivoHpglPrint2CutDialog {
public:
    using CQV_MivoHpglPrint2CutDialog::CQV_MivoHpglPrint2CutDialog;
    void ConvertMarkPoint(double x, double y, bool reading, double* u, double* v) const override;
    void ShowStep(int64_t step) override;
};
class CQV_MivoRheinsternPrint2CutDialog : public CQV_MivoHpglPrint2CutDialog {
public:
    using CQV_MivoHpglPrint2CutDialog::CQV_MivoHpglPrint2CutDialog;
};
class CQV_MivoPlotterGenericPrint2CutDialog : public CQV_MivoHpglPrint2CutDialog {
public:
    using CQV_MivoHpglPrint2CutDialog::CQV_MivoHpglPrint2CutDialog;
};
class CQV_MivoHpglPrint2CutSpDialog : public CQV_MivoHpglPrint2CutDialog {
public:
    using CQV_MivoHpglPrint2CutDialog::CQV_MivoHpglPrint2CutDialog;
};

// The manual reading window of a cutter kind, or none for a driver outside the family.
CQV_MivoHpglPrint2CutDialog* Mivo_NewManualPrint2CutDialog(int64_t kind, CQV_MivoWorkspaceHost* pWorkspace,
                                                           CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                                                           CQV_MivoDeviceHpgl* pDevice,
                                                           PRINT2CUT_PASS_STATE* pReading);

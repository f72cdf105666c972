#pragma once
// The Foison cutters and, as its subclass, the KNK cutters: the terse DMPL-style dialect
// ("U x,y;" and "D x,y;" behind ";:H A L0 ECN U"), sent in 64-byte pieces with a 10 ms
// pause after each, the sensor's four-mark layout and its ":OZ;" reading. The KNK model
// chosen in its cutter model picks the header, the pen words, the page end and the
// speeds; the Zing models bracket each path in laser mode with "SLN;" and "SLF;".
#include <string>

#include "app/cutting/drivers/CQV_MivoDeviceHpglSensor.h"
#include "app/cutting/drivers/CQV_MivoUsb_Brands.h"

class CQV_MivoDeviceFoison : public CQV_MivoDeviceHpglSensor {
public:
    explicit CQV_MivoDeviceFoison(CQV_MivoCutter* cutter = nullptr);
    ~CQV_MivoDeviceFoison() override;

    bool BeginJob() override;
    bool EndJob(int64_t flags) override;
    bool CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress) override;
    bool StartRegMarkScan(CQV_MivoRegMarksBase* marks) override;
    bool ReadRegMarks(CQV_MivoRegMarksBase* marks) override;
    bool TestMove(CQV_MivoData* document) override;
    bool TestCross() override;
    void ComputeOriginOffset() override;
    void JogUp(int64_t step) override { Jog(0, GetStepSize(step)); }
    void JogDown(int64_t step) override { Jog(0, -GetStepSize(step)); }
    void JogRight(int64_t step) override { Jog(GetStepSize(step), 0); }
    void JogLeft(int64_t step) override { Jog(-GetStepSize(step), 0); }
    void MoveHeadTo(int64_t x, int64_t y) override { MoveTo(x, y); }
    void MoveHeadToPointer(int64_t x, int64_t y) override;
    void MoveTo(int64_t x, int64_t y) override { MoveToWidening(x, y); }
    void LineTo(int64_t x, int64_t y) override { LineToWidening(x, y); }
    void Flush() override { WriteChunked(64, 10); }

    // The header of a cut job and of head control.
    virtual void SetInitString() { m_Output = ";:H A L0 ECN U PA;"; }
    virtual void AppendExtraInit() {}
    virtual void AppendSpeedForce();

    CQV_MivoUsb_Foison m_Connection;

protected:
    void SetPenText(bool down, int64_t x, int64_t y) override;
    void Jog(int64_t dx, int64_t dy);
    // What head control appends to the header after the speed: "P1;US%d;" here.
    virtual void AppendControlSpeed();
    virtual void AppendControlEnd() {}
    // The texts after the test move's header, before its page end.
    virtual void AppendTestMoveSpeed() {}
    virtual void TestMovePageEnd() { m_Output = " !PG;"; }
    // The end of a test cross: the return, the wait, the header again.
    virtual void FinishTestCross(int64_t x, int64_t y);
    // The speed of head control: the cutter's value for 500 mm/s.
    virtual int64_t ControlSpeed() { return SpeedFor(500); }
};

// The KNK models by the index of their cutter model.
enum QV_KNK_MODEL : int64_t { kMivoKnkGrooveE = 0, kMivoKnkMaxx = 1, kMivoKnkMaxxAir = 2, kMivoKnkXl = 3, kMivoKnkZing = 4, kMivoKnkZingAir = 5 };

class CQV_MivoDeviceKnk : public CQV_MivoDeviceFoison {
public:
    explicit CQV_MivoDeviceKnk(CQV_MivoCutter* cutter = nullptr) : CQV_MivoDeviceFoison(cutter) {}

    bool EndJob(int64_t flags) override;
    void ComputeOriginOffset() override { CQV_MivoDevice::ComputeOriginOffset(); }
    bool OnPathStart(bool) override;
    bool OnPathEnd(bool) override;
    void AppendPageEnd() override { m_Output += IsXl() ? "@;" : " !PG;"; }
    void SetInitString() override;
    void AppendSpeedForce() override;

    int64_t Model() const;
    bool IsXl() const { return Model() == kMivoKnkXl; }
    bool IsZing() const { return Model() == kMivoKnkZing || Model() == kMivoKnkZingAir; }

protected:
    void SetPenText(bool down, int64_t x, int64_t y) override;
    void AppendControlSpeed() override;
    void AppendControlEnd() override;
    void AppendTestMoveSpeed() override;
    void TestMovePageEnd() override
    {
        m_Output.clear();
        AppendPageEnd();
    }
    void FinishTestCross(int64_t x, int64_t y) override;
    int64_t ControlSpeed() override;
};

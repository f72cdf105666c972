#pragma once
// The Black Cat cutters: HPGL-like pen moves ("U x,y;", "D x,y;") behind a DMPL-style
// header that depends on the model; the Cougar Plus and Cougar Pro prefix theirs with
// "CO". The Cougar Pro's sensor reads the four corner marks and answers each as a "!"
// token; the wait for them is bounded by the head's travel around the marks.
#include <string>

#include "app/cutting/drivers/CQV_MivoDeviceHpglFrame.h"
#include "app/cutting/drivers/CQV_MivoUsb_Redsail.h"

class CQV_MivoDeviceBlackCatHpgl : public CQV_MivoDeviceHpglFrame {
public:
    explicit CQV_MivoDeviceBlackCatHpgl(CQV_MivoCutter* cutter = nullptr);
    ~CQV_MivoDeviceBlackCatHpgl() override { ReleaseConnection(); }

    bool BeginJob() override;
    bool EndJob(int64_t flags) override;
    bool StartRegMarkScan(CQV_MivoRegMarksBase* marks) override;
    bool ReadRegMarks(CQV_MivoRegMarksBase* marks) override;
    bool TestMove(CQV_MivoData* document) override;
    bool TestCross() override;
    void SendTerminator() override
    {
        m_Output = ";";
        Flush();
    }
    void ComputeOriginOffset() override;
    void JogUp(int64_t step) override;
    void JogDown(int64_t step) override;
    void JogRight(int64_t step) override;
    void JogLeft(int64_t step) override;
    void LineTo(int64_t x, int64_t y) override;
    void AppendPageEnd() override { m_Output += "!PG;"; }

    // The header the model opens its jobs with.
    const char* Header() const;
    // How long the mark reading waits for the sensor's answer: the head's travel from
    // the origin around the mark rectangle at the job's speed, plus the margin.
    int64_t MarkScanLimitMs() const;

    int64_t m_nMarkScanMarginMs = 20000;
    CQV_MivoUsb_BlackCat m_Connection;

protected:
    std::string CutHeader() override;

private:
    int64_t Model() const;
    bool IsCougarPro() const;
    void EnsureControlMode();
    void SetPenText(bool down, int64_t x, int64_t y) override;
    // The mark rectangle's sides the last layout sent, device units.
    int64_t m_nMarkSideA = 0, m_nMarkSideB = 0;
};

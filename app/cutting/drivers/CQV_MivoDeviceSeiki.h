#pragma once
// The Seiki cutters: HPGL pen moves behind the DMPL-style header, every point sent, and
// a page end chosen by the after-cut action.
#include "app/cutting/drivers/CQV_MivoDeviceHpglLineLoop.h"
#include "app/cutting/drivers/CQV_MivoUsb_USCutter.h"

class CQV_MivoDeviceSeiki : public CQV_MivoDeviceHpglLineLoop {
public:
    explicit CQV_MivoDeviceSeiki(CQV_MivoCutter* cutter = nullptr);
    ~CQV_MivoDeviceSeiki() override { ReleaseConnection(); }

    bool EndJob(int64_t flags) override;
    void MoveHeadToPointer(int64_t x, int64_t y) override { MoveTo(x, y); }

    CQV_MivoUsb_Seiki m_Connection;

protected:
    const char* CutHeader() override { return ";:H A L0 ECN U "; }
    const char* ControlHeader() override { return ";:H A L0 ECN U "; }
    void GetTestMoveTexts(const char* (&texts)[4]) override;
    void SendEndSequence() override;
    bool CrossReturnsToStart() const override { return true; }
};

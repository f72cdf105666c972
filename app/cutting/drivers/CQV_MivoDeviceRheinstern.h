#pragma once
// The Rheinstern cutters: plain HPGL behind "IN;PA;PU;", every point sent, prepared jobs
// from the network passed on as they are, and a page end chosen by the after-cut action.
#include "app/cutting/drivers/CQV_MivoDeviceHpglLineLoop.h"
#include "app/cutting/drivers/CQV_MivoUsb_USCutter.h"

class CQV_MivoDeviceRheinstern : public CQV_MivoDeviceHpglLineLoop {
public:
    explicit CQV_MivoDeviceRheinstern(CQV_MivoCutter* cutter = nullptr);
    ~CQV_MivoDeviceRheinstern() override { ReleaseConnection(); }

    bool EndJob(int64_t flags) override;
    void AdjustPrintAndCutOrigin() override {}
    void MoveHeadToPointer(int64_t x, int64_t y) override;

    CQV_MivoUsb_Rheinstern m_Connection;

protected:
    const char* CutHeader() override { return "IN;PA;PU;"; }
    const char* ControlHeader() override { return "IN;PA;PU;"; }
    void GetTestMoveTexts(const char* (&texts)[4]) override;
    void SendEndSequence() override;
};

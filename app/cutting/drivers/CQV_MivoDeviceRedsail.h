#pragma once
// The Redsail cutters: plain HPGL with no speed or force words, one write per pen move,
// and the send loop of the brands with a loop of their own, with pen-down steps under 2
// units in both axes left out. The head position of a job that ends with "keep position"
// is kept as the resume point, where a later print-and-cut job is placed.
#include "app/cutting/drivers/CQV_MivoDeviceHpglLineLoop.h"
#include "app/cutting/drivers/CQV_MivoUsb_Redsail.h"

class CQV_MivoDeviceRedsail : public CQV_MivoDeviceHpglLineLoop {
public:
    explicit CQV_MivoDeviceRedsail(CQV_MivoCutter* cutter = nullptr);
    ~CQV_MivoDeviceRedsail() override { ReleaseConnection(); }

    bool EndJob(int64_t flags) override { return Mivo_EndJobWithPageEnd(*this, flags); }
    void MoveHeadToPointer(int64_t x, int64_t y) override { MoveTo(x, y); }

    CQV_MivoUsb_Redsail m_Connection;

protected:
    const char* CutHeader() override { return "IN;PA;PU;"; }
    const char* ControlHeader() override { return "IN;PA;PU;"; }
    void GetTestMoveTexts(const char* (&texts)[4]) override;
    // Ends with the page end of the after-cut action, after a cancel too (error 6).
    void SendEndSequence() override { SendPageEndAfterCut(); }
};

#pragma once
// The Redsail cutters: plain HPGL with no speed or force words, one write per pen move,
// and a send loop of its own. The head position of a job that ends with "keep position"
// is kept as the resume point, where a later print-and-cut job is placed.
#include "app/cutting/CQV_MivoDeviceHpglGeneric.h"
#include "app/cutting/CQV_MivoUsb_Redsail.h"

class CQV_MivoDeviceRedsail : public CQV_MivoDeviceHpglGeneric {
public:
    explicit CQV_MivoDeviceRedsail(CQV_MivoCutter* cutter = nullptr);
    ~CQV_MivoDeviceRedsail() override;

    bool BeginJob() override;
    bool EndJob(int64_t flags) override;
    bool QueryCapability() override { return true; }
    bool CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress) override;
    bool TestMove(CQV_MivoData* document) override;
    bool TestCross() override;
    // Ends with the page end of the after-cut action, after a cancel too (error 6).
    bool SendCommands(CQV_MivoProgress* progress) override;
    void AdjustPrintAndCutOrigin() override;
    void JogUp(int64_t step) override { Jog(0, GetStepSize(step)); }
    void JogDown(int64_t step) override { Jog(0, -GetStepSize(step)); }
    void JogRight(int64_t step) override { Jog(GetStepSize(step), 0); }
    void JogLeft(int64_t step) override { Jog(-GetStepSize(step), 0); }
    void MoveHeadTo(int64_t x, int64_t y) override { MoveTo(x, y); }
    void MoveHeadToPointer(int64_t x, int64_t y) override { MoveTo(x, y); }
    // Pen-down steps under 2 units in both axes are not sent; the drawn extents grow.
    void LineTo(int64_t x, int64_t y) override;
    void Flush() override;

    CQV_MivoUsb_Redsail m_Connection;

private:
    void Jog(int64_t dx, int64_t dy) { MoveTo(m_nCurrentX + dx, m_nCurrentY + dy); }
    void SendPageEnd();
    void SetPenText(bool down, int64_t x, int64_t y) override;
};

#pragma once
// The Katana cutter: a command set of its own rather than HPGL. Pen-up moves are
// "U x,y ", pen-down moves chain as "D x,y" then ",x,y" per further point, and a page
// ends with " U F @ ". Output leaves in pieces of 64 bytes.
#include "app/cutting/CQV_MivoDeviceHpglGeneric.h"
#include "app/cutting/CQV_MivoUsb_Redsail.h"

class CQV_MivoDeviceKatana : public CQV_MivoDeviceHpglGeneric {
public:
    explicit CQV_MivoDeviceKatana(CQV_MivoCutter* cutter = nullptr);
    ~CQV_MivoDeviceKatana() override;

    bool BeginJob() override;
    bool EndJob(int64_t flags) override;
    bool QueryCapability() override { return true; }
    bool CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress) override;
    bool TestMove(CQV_MivoData* document) override;
    bool TestCross() override;
    void SendTerminator() override {}
    void JogUp(int64_t step) override { Jog(0, GetStepSize(step)); }
    void JogDown(int64_t step) override { Jog(0, -GetStepSize(step)); }
    void JogRight(int64_t step) override { Jog(GetStepSize(step), 0); }
    void JogLeft(int64_t step) override { Jog(-GetStepSize(step), 0); }
    void MoveHeadTo(int64_t x, int64_t y) override { MoveTo(x, y); }
    void MoveHeadToPointer(int64_t x, int64_t y) override;
    void Flush() override;
    void AppendPageEnd() override { m_Output += " U F @ "; }

    // How long the test cross waits for the head to travel back to the origin from
    // (x, y): the travel at the current speed plus two seconds. A speed that converts
    // to 0 mm/s waits the two seconds alone.
    int64_t TestCrossWaitMs(int64_t x, int64_t y);

    CQV_MivoUsb_BlackCat m_Connection;

private:
    void Jog(int64_t dx, int64_t dy) { MoveTo(m_nCurrentX + dx, m_nCurrentY + dy); }
    // The base's pen moves skip pen-down steps under 3 units in both axes.
    void SetPenText(bool down, int64_t x, int64_t y) override;
};

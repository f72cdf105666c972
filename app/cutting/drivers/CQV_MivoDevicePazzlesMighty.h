#pragma once
// The Pazzles Mighty Cutter: a terse pen-move dialect ("U x,y " up, "D x,y " down, "U F @ "
// to end) that carries no speed, force or tool words. Every pen move is written as it is
// made; a write the cutter does not take ends the job with the write error, and a cancel
// stops the moves between commands while the job end still goes out.
#include "app/cutting/drivers/CQV_MivoDeviceHpglGeneric.h"
#include "app/cutting/drivers/CQV_MivoUsb_Brands.h"

class CQV_MivoDevicePazzlesMighty : public CQV_MivoDeviceHpglGeneric {
public:
    explicit CQV_MivoDevicePazzlesMighty(CQV_MivoCutter* cutter = nullptr);
    ~CQV_MivoDevicePazzlesMighty() override;

    bool BeginJob() override;
    bool EndJob(int64_t flags) override;
    bool QueryCapability() override { return true; }
    bool CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress) override;
    bool TestMove(CQV_MivoData* document) override;
    bool TestCross() override;
    bool SendCommands(CQV_MivoProgress* progress) override;
    void AdjustPrintAndCutOrigin() override;
    void JogUp(int64_t step) override { MoveTo(m_nCurrentX, m_nCurrentY + GetStepSize(step)); }
    void JogDown(int64_t step) override { MoveTo(m_nCurrentX, m_nCurrentY - GetStepSize(step)); }
    void JogRight(int64_t step) override { MoveTo(m_nCurrentX + GetStepSize(step), m_nCurrentY); }
    void JogLeft(int64_t step) override { MoveTo(m_nCurrentX - GetStepSize(step), m_nCurrentY); }
    void MoveHeadTo(int64_t x, int64_t y) override { MoveTo(x, y); }
    // The pointer offset is not added: the Mighty has no pointer.
    void MoveHeadToPointer(int64_t x, int64_t y) override { MoveTo(x, y); }
    void MoveTo(int64_t x, int64_t y) override;
    void LineTo(int64_t x, int64_t y) override;
    // One write of the whole output, no pause.
    void Flush() override { WriteInPieces(0, 0); }

    CQV_MivoUsb_PazzlesMighty m_Connection;

private:
    void AppendMove(char pen, int64_t x, int64_t y);
    // The job end by the after-cut action; written after a cancel too.
    void WriteJobEnd();
};

#pragma once
// The HPGL brands with a send loop of their own: straight lines only, no speed, force,
// tool or cut-action words, every point sent (unless the brand sets a skip distance), and
// a brand's end sequence in place of the park. A cancel is honoured between commands and between the points of a path: the
// pen moves stop, the error is 6 and the end sequence still goes out.
#include <functional>
#include <string>

#include "app/cutting/drivers/CQV_MivoDeviceHpglGeneric.h"

// What differs between the brands of the loop.
struct QV_HPGL_LOOP_STYLE {
    bool clampsNegative;   // negative coordinates are sent as 0
    bool widensExtents;    // the drawn extents grow with each line
    bool finishesTransfer; // hands a network job over at the end
    int64_t flushPauseMs;  // after each write
    const char* logFileName = nullptr;  // the cut's log, where one is attached
    bool canPause = true;               // the progress window offers Pause
};

// Walks the bound command list with its copies as straight lines: moves, every point of
// a path (rounded), lines and flattened curves (truncated), a flush after each copy.
// Stops between commands once `stopped` answers true (which may hold a pause), and
// between the points of a path on a cancel or a failed write.
// The origin and copy offsets end at zero.
void Mivo_SendStraightLines(CQV_MivoDeviceHpgl& device, CQV_MivoProgress* progress,
                            const std::function<bool()>& stopped);

// Ends head control of a job begun with "PG;", after the return to the origin for flag
// bit 0; flag bit 1 keeps the head's place as the resume point. Nothing without a job
// begun. Waits two seconds for the cutter.
bool Mivo_EndJobWithPageEnd(CQV_MivoDeviceHpgl& device, int64_t flags);

class CQV_MivoDeviceHpglLineLoop : public CQV_MivoDeviceHpglGeneric {
public:
    ~CQV_MivoDeviceHpglLineLoop() override;

    bool BeginJob() override;
    bool QueryCapability() override { return true; }
    bool CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress) override;
    bool TestMove(CQV_MivoData* document) override;
    bool TestCross() override;
    bool SendCommands(CQV_MivoProgress* progress) override;
    void AdjustPrintAndCutOrigin() override;
    void JogUp(int64_t step) override { Jog(0, GetStepSize(step)); }
    void JogDown(int64_t step) override { Jog(0, -GetStepSize(step)); }
    void JogRight(int64_t step) override { Jog(GetStepSize(step), 0); }
    void JogLeft(int64_t step) override { Jog(-GetStepSize(step), 0); }
    void MoveHeadTo(int64_t x, int64_t y) override { MoveTo(x, y); }
    void MoveTo(int64_t x, int64_t y) override;
    void LineTo(int64_t x, int64_t y) override;
    void Flush() override { WriteInPieces(0, m_Style.flushPauseMs); }

protected:
    CQV_MivoDeviceHpglLineLoop(CQV_MivoUsb_Base* connection, CQV_MivoCutter* cutter, const QV_HPGL_LOOP_STYLE& style);
    // Closes the job and forgets the connection: each brand calls it from its destructor,
    // before its connection member goes.
    void ReleaseConnection()
    {
        CloseJob();
        m_pPort = nullptr;
    }
    void Jog(int64_t dx, int64_t dy) { MoveTo(m_nCurrentX + dx, m_nCurrentY + dy); }
    // Whether the brand speaks the DMPL words now (Ramtin and Master Vinyl Cutter only).
    virtual bool IsDmpl() const { return false; }
    virtual const char* CutHeader() = 0;
    virtual const char* ControlHeader() = 0;
    // The texts of the test move, each written on its own, up to the first null.
    virtual void GetTestMoveTexts(const char* (&texts)[4]) = 0;
    // The brand's end of a cut: the after-cut move and the page end.
    virtual void SendEndSequence() = 0;
    // Where the test cross leaves the head: its centre, or (Seiki) where it started.
    virtual bool CrossReturnsToStart() const { return false; }
    // "PU x,0;PG;" to the after-cut place, or ";PG;" alone for "nothing", appended.
    void SendPageEndAfterCut();
    // The x of the after-cut move: past the largest x drawn by the advance, 0 to rewind.
    int64_t AfterCutX();
    int32_t AfterCutAction();
    void RunEndSequence();

    const QV_HPGL_LOOP_STYLE& m_Style;

private:
    void Clamp(int64_t& x, int64_t& y) const;
    void AppendPenText(bool down, int64_t x, int64_t y);
};

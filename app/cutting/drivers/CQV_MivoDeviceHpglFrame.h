#pragma once
// The frame the small HPGL brands share: the brand opens each job with a header of its
// own, sends the HPGL base's loop, parks, and ends with its page end. Output leaves in
// pieces of 64 bytes with one 10 ms pause; head control, jogs and the test figures differ
// only in their texts.
#include <string>

#include "app/cutting/drivers/CQV_MivoDeviceHpglGeneric.h"

// The texts one brand of the frame sends.
struct QV_HPGL_FRAME_TEXTS {
    const char* header;         // opens a cut job and the test move
    const char* controlHeader;  // opens head control; "%d" takes the speed
    const char* endHome;        // ends head control with the return to the origin
    const char* endHere;        // ends it where the head is
    bool endAppends;            // the end text is appended to the output, else assigned
    const char* testMove[4];    // each written on its own, up to the first null
    const char* crossReturn;    // after the test cross
    bool crossReopens;          // the header again after the cross's wait
};

// The chained pen moves of the DMPL-style brands: "D x,y" then ",x,y" per further point;
// a pen-up after drawing opens with a blank to end the chain.
std::string Mivo_ChainedPenText(bool down, bool first, int64_t x, int64_t y);

// How long a test cross waits for the head to travel back to the origin from (x, y): the
// travel at the speed (as the cutter converts it to mm/s) plus the settling time (two
// seconds unless the brand says otherwise); a speed of 0 mm/s waits the settling time alone.
int64_t Mivo_HeadReturnWaitMs(double unitsPerInch, int64_t mmPerSec, int64_t x, int64_t y, int64_t settleMs = 2000);

class CQV_MivoDeviceHpglFrame : public CQV_MivoDeviceHpglGeneric {
public:
    ~CQV_MivoDeviceHpglFrame() override;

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
    void Flush() override { WriteInPieces(64, 10); }
    int64_t TestCrossWaitMs(int64_t x, int64_t y);

protected:
    CQV_MivoDeviceHpglFrame(CQV_MivoUsb_Base* connection, CQV_MivoCutter* cutter, const QV_HPGL_FRAME_TEXTS& texts);
    // The text that opens a cut job, after the connection is open.
    virtual std::string CutHeader() { return m_Texts.header; }
    // The DMPL-style header with speed and force when the settings send them.
    std::string SpeedForceHeader();
    // Called once the connection of a cut job is open.
    virtual void OnCutConnected() {}
    void Jog(int64_t dx, int64_t dy) { MoveTo(m_nCurrentX + dx, m_nCurrentY + dy); }
    // Closes the job and forgets the connection: each brand calls it from its destructor,
    // before its connection member goes.
    void ReleaseConnection()
    {
        CloseJob();
        m_pPort = nullptr;
    }
    // Widens the extents by a point sent, after offsets.
    void WidenExtents(int64_t x, int64_t y);

    const QV_HPGL_FRAME_TEXTS& m_Texts;
};

#pragma once
// The base of the DMPL-style drivers whose cutters read the printed marks with their
// sensor (Foison, KNK, KOALA, Janome): output in chunks with a pause after each one, the
// four-mark layout, and the reading of the four positions and "!OK" that the cutter
// answers. The reading is bounded: a cutter that stops answering fails it once its work
// could have been done. The clock and the pauses are hooks, so that tests can run them
// on a clock of their own.
#include <cstdint>
#include <string>

#include "app/cutting/drivers/CQV_MivoDeviceHpglGeneric.h"

class CQV_MivoDeviceHpglSensor : public CQV_MivoDeviceHpglGeneric {
public:
    ~CQV_MivoDeviceHpglSensor() override;
    bool QueryCapability() override { return true; }
    void SendTerminator() override
    {
        m_Output = ";";
        Flush();
    }

    // Milliseconds of a steady clock.
    virtual int64_t ClockMs();
    // A pause of the calling thread; it ends early on Cancel.
    virtual void PauseMs(int64_t ms);
    // How long a mark scan may take: the head's way round the marks and back at the
    // current speed, plus the margin.
    int64_t MarkScanLimitMs(double a, double b, double ex, double ey);
    int64_t m_nMarkScanMarginMs = 10000;
    // Pause between empty reads of a mark scan.
    int64_t m_nEmptyReadPauseMs = 10;

protected:
    CQV_MivoDeviceHpglSensor() = default;
    // Writes the output in pieces of `chunk` bytes with a pause after each one, then
    // empties it. A piece the connection did not take whole is logged and ends the job
    // with the write error; after it, or after a cancel outside the park, nothing more is
    // written.
    void WriteChunked(size_t chunk, int64_t pauseMs);
    // Resets the print-and-cut correction and sends the layout of the four marks, the
    // opening text followed by the three far corners.
    bool SendMarkLayout(CQV_MivoRegMarksBase* marks, const char* opening);
    // Sends the opening text and reads the cutter's four mark tokens and "!OK", in as
    // many reads as they come; stores the read positions. False on "@" in the reply, a
    // fifth token other than "!OK", a token that does not parse, a cancel, a connection
    // that fails, or silence past the scan's limit.
    bool ReadSensorMarks(CQV_MivoRegMarksBase* marks, const char* opening);
    // How a mark command leaves: the whole text, before the cutter is asked to answer.
    virtual void FlushCommand() { Flush(); }
    // Widens the extents by a point sent, after offsets.
    void Widen(int64_t x, int64_t y);
    // Assigns a formatted text to the output (append: appends it).
    void SetText(const char* format, int64_t a, int64_t b, bool append = false);
    // The cutter's speed value for a speed in mm/s (the value itself without a cutter).
    int64_t SpeedFor(int64_t mmPerSec);
    bool m_bControlMode = false;

private:
    double m_fScanA = 0, m_fScanB = 0;
};

#pragma once
// The base of the HPGL drivers that find their cutter through the brand connection and
// close it with the job. After a cancel the pen moves stop, the error is 6 and the park
// move with the page end still goes out, so the cutter does not stop mid-sheet.
#include "app/cutting/CQV_MivoDeviceHpgl.h"

class CQV_MivoDeviceHpglGeneric : public CQV_MivoDeviceHpgl {
public:
    ~CQV_MivoDeviceHpglGeneric() override;
    bool Open() override;
    bool CloseJob() override;
    void GoHome() override;

protected:
    CQV_MivoDeviceHpglGeneric() = default;
    // Runs the brand's park (the HPGL base's unless given); after a cancel the transport
    // stops watching the cancel for it, and the error becomes 6.
    void ParkAfterCancelToo(void (CQV_MivoDeviceHpglGeneric::*park)());
    void BaseGoHome() { CQV_MivoDeviceHpgl::GoHome(); }
    // Writes the output in pieces of the given size (0: in one piece), pauses and empties
    // it. A write the transport could not complete is logged and sets error 20; after it,
    // or after a cancel outside the park, nothing more is written.
    void WriteInPieces(size_t piece, int64_t pauseMs);
    // The opening of a cut: the job bound, tool 0's values taken (when asked), status
    // 1000, the cutter found, the command list built and the connection opened. False,
    // with the error set, when any step fails.
    bool StartCutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress, bool loadToolValues);
    // The base's pen moves, widening the output extents by each point sent. While the
    // pierce flag is set a pen-down step is sent however short.
    void MoveToWidening(int64_t x, int64_t y);
    void LineToWidening(int64_t x, int64_t y);
    // The test cross: remembers its centre and draws its two 400-unit strokes through it,
    // ending at the bottom of the upright one.
    void DrawTestCross(int64_t cx, int64_t cy);
    // True while the park of a cancelled job is written.
    bool m_bParkingAfterCancel = false;
};

// The error of a job the user cancelled.
constexpr int64_t kMivoDeviceErrCancelled = 6;

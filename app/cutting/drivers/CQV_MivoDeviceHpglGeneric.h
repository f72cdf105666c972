#pragma once
// The base of the HPGL drivers that find their cutter through the brand connection and
// close it with the job. After a cancel the pen moves stop, the error is 6 and the park
// move with the page end still goes out, so the cutter does not stop mid-sheet.
#include <cstdint>
#include <functional>

#include "app/cutting/drivers/CQV_MivoDeviceHpgl.h"
#include "app/cutting/drivers/CQV_MivoParkDeadline.h"

// The connection the configurable HPGL driver starts from: a serial line at 9600 through
// the FTDI converter (0x0403:0x6001).
struct QV_HPGL_PORT_SETTINGS {
    int32_t nKind = 0;
    int64_t nSpeed = 0;
    int64_t nVendorId = 0;
    int64_t nProductId = 0;
};
void QV_InitHpglPortDefaults(QV_HPGL_PORT_SETTINGS* record);

class CQV_MivoDeviceHpglGeneric : public CQV_MivoDeviceHpgl {
public:
    ~CQV_MivoDeviceHpglGeneric() override;
    const QV_HPGL_PORT_SETTINGS& GetPortSettings() const { return m_PortSettings; }
    // Replaces the whole record.
    void SetPortSettings(const QV_HPGL_PORT_SETTINGS& settings) { m_PortSettings = settings; }
    bool Open() override;
    bool CloseJob() override;
    void GoHome() override;

protected:
    CQV_MivoDeviceHpglGeneric() { QV_InitHpglPortDefaults(&m_PortSettings); }
    QV_HPGL_PORT_SETTINGS m_PortSettings;
    // Runs the brand's park (the HPGL base's unless given); after a cancel the transport
    // watches a short deadline for it instead of the cancel, and the error becomes 6
    // whatever the park met.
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
    // While that park is written: its time is up, and the writes give up.
    bool ParkTimeUp() const { return m_pParkDeadline && m_pParkDeadline->Expired(); }
    const CQV_MivoParkDeadline* m_pParkDeadline = nullptr;

    // The clock and the pause between empty reads a mark scan runs on.
    struct QV_MARK_SCAN_CLOCK {
        std::function<int64_t()> nowMs;
        std::function<void(int64_t)> pauseMs;
        int64_t emptyReadPauseMs = 10;
    };
    // The sheet's far corner in device units, from the material height (ex) and width (ey).
    void MarkSheetExtents(double* ex, double* ey);
    // After the scan command went out: reads the sensor's four mark tokens and "!OK", in
    // as many reads as they come, and stores the read positions counted back from the
    // sheet's far corner. False on "@" in the reply, a fifth token other than "!OK", a
    // token that does not parse, a connection that fails, a cancel (error 6) or silence
    // past `limitMs` (error 13); each failure puts the reason in words on the progress.
    bool ReadMarkTokens(CQV_MivoRegMarksBase* marks, double ex, double ey, int64_t limitMs,
                        const QV_MARK_SCAN_CLOCK& clock);
};

// The error of a job the user cancelled.
constexpr int64_t kMivoDeviceErrCancelled = 6;

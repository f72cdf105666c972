#pragma once
// The Dovrel Karto 2: pen-up and pen-down moves (";PU x,y;", "PD x,y;") inside a
// command-mode bracket (";:H A L0 ECN U P1;" ... "!PG;"). It cuts only with a mat
// loaded, places a job at an origin or centre point the user teaches with the head
// (points that outlive one driver object, so they are kept for the whole program run),
// traces jobs with its laser pointer, and paces its output by transport: 80-byte blocks
// over Bluetooth LE, 48-byte blocks over classic Bluetooth, 64-byte pieces elsewhere.

#include <cstdint>

#include "app/cutting/drivers/CQV_MivoDeviceHpgl.h"
#include "app/cutting/drivers/CQV_MivoUsb_Brands.h"

class CQV_MivoCutter;

// Errors of this cutter that the cut controller words: no mat in the cutter, and a test
// cross asked for with the head too close to the mat's edge.
constexpr int64_t kMivoKarto2ErrNoMat = 4;
constexpr int64_t kMivoKarto2ErrHeadTooLow = 27;

// The taught points and the mat state, shared by every Karto 2 driver of the run. The
// cut worker, the head-move thread and the main thread all reach them: they are read and
// written under one lock, always as a whole.
struct QV_KARTO2_SHARED {
    int64_t originX = 0, originY = 0;  // where "origin" puts the job's top-left corner
    int64_t centerX = 0, centerY = 0;  // where "center" puts the job's centre
    bool firstUse = false;             // the first command mode of the run has set them
    bool matLoaded = false;
    bool classicBluetooth = false;     // the open transport is a classic Bluetooth link
};

class CQV_MivoDeviceDovrelKarto2 : public CQV_MivoDeviceHpgl {
public:
    explicit CQV_MivoDeviceDovrelKarto2(CQV_MivoCutter* cutter = nullptr);
    ~CQV_MivoDeviceDovrelKarto2() override;

    bool SetSettingsMode(int mode) override;
    bool CloseJob() override;
    bool BeginCommandMode() override;
    bool EndCommandMode() override;
    bool Open() override;
    bool BeginJob() override;
    bool EndJob(int64_t flags) override;
    bool QueryCapability() override { return true; }
    void AfterControlOpen() override;
    bool CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress) override;
    bool TestMove(CQV_MivoData* document) override;
    bool TestCross() override;
    bool GetMatOrigin(int64_t* x, int64_t* y) override;
    bool GetMatOrigin2(int64_t* x, int64_t* y) override;
    bool IsMatLoaded() override;
    void SetMatLoaded(bool loaded) override;
    bool LoadMat() override;
    bool UnloadMat() override;
    bool ToggleMat() override { return IsMatLoaded() ? UnloadMat() : LoadMat(); }
    bool OnPathStart(bool move) override;
    bool OnPathEnd(bool move) override;
    CQV_MivoCommandBuilderBase* CreateCommandBuilder() override;
    void ComputeOriginOffset() override;
    void JogUp(int64_t step) override;
    void JogDown(int64_t step) override;
    void JogRight(int64_t step) override;
    void JogLeft(int64_t step) override;
    // Puts the head (and so the laser pointer's reference) at (x, y), cutter units.
    void MoveHeadTo(int64_t x, int64_t y) override { MoveTo(x, y); }
    // Puts the laser pointer over (x, y): the settings' laser offset ("lx", "ly") is added.
    void MoveHeadToPointer(int64_t x, int64_t y) override;
    void SendSpeedForce(int64_t penUpSpeed, int64_t speed, int64_t force) override;
    void MoveTo(int64_t x, int64_t y) override;
    void LineTo(int64_t x, int64_t y) override;
    void Flush() override { FlushPaced(true, false); }
    void GoHome() override;

    // The Bluetooth LE flag from the open connection and, over LE, the chunk size of
    // "BLE.txt" in the application folder (its pause is not used here).
    void SetUpBluetoothPacing();
    // Writes the pending text paced for the transport Open found. A write the link takes
    // nothing of is tried again only while bytes moved within the write time-out; then
    // the job ends with the write error. A connection that fails a write ends it at once.
    void FlushPaced(bool forced, bool final);

    // ";PU x,y;" and a forced flush; the head stands at (x, y).
    void HeadMove(int64_t x, int64_t y);
    // The head's position less the blade origin offset; true.
    bool GetJobPosition(int64_t* x, int64_t* y);
    // Puts the laser over the blade origin.
    void MoveToLaserOrigin();
    // A pen move's point placed: blade origin offset, laser offset in laser mode, then
    // the job's origin offset. Copies are laid on the same place.
    void ApplyOffsets(int64_t* x, int64_t* y) const;

    // The values every Karto 2 driver of the run shares.
    static QV_KARTO2_SHARED GetShared();
    // Starts them afresh, as at a new program run.
    static void ResetShared();

    // A steady clock in milliseconds, and the pause of the calling thread (it ends early
    // on Cancel); tests put clocks of their own in.
    virtual int64_t ClockMs();
    virtual void PauseMs(int64_t ms);

    // Where the head stands, after all offsets; every head move sets it.
    int64_t m_nHeadPosX = 0, m_nHeadPosY = 0;
    // Bytes written by the paced flush since Open; chooses the Bluetooth LE pause.
    int64_t m_nBytesWritten = 0;
    // Time without a byte moving after which a paced write gives up.
    int64_t m_nWriteStallMs;

    CQV_MivoUsb_DovrelKarto2 m_Connection;

private:
    // Writes `length` bytes of the pending text's front and erases what went. The count
    // written; -1 when the write failed or the link took nothing for the write time-out
    // (the write error is then set and the pending text dropped).
    int64_t WritePiece(size_t length);
    // Writes the pending text whole; false after a failed write (see WritePiece).
    bool WriteAllPending(size_t piece);
    void AppendFormat(const char* format, int64_t a, int64_t b);
    void AppendFormat3(const char* format, int64_t a, int64_t b, int64_t c);
    void Jog(int64_t dx, int64_t dy);
    bool InLaserPlacementMode();
    int64_t m_nLastMovedMs = 0;
};

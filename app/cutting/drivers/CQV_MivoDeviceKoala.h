#pragma once
// The KOALA cutters and the Janome cutters, which speak the same dialect: the Foison
// header and marks, pen-down points chained into one polyline ("D x,y " then ",x,y "),
// and output paced for Bluetooth LE, where it leaves in small chunks with a pause that
// grows flush by flush. "BLE.txt" in the application folder can set the chunk size and
// the first pause. The Janome writes every x negated and jogs the other way round.
#include <cstdint>

#include "app/cutting/drivers/CQV_MivoDeviceHpglSensor.h"
#include "app/cutting/drivers/CQV_MivoUsb_Brands.h"

class CQV_LogFile;

// The chunk size and the pause of "BLE.txt" in the application folder; false, with both
// kept, when there is no such file or it does not hold a chunk above 0 (logged).
bool Mivo_ReadBlePacingFile(int64_t* chunk, int64_t* pause, CQV_LogFile* log);

// The shared protocol; the two brands differ only in the hooks at the end.
class CQV_MivoDeviceKoalaProtocol : public CQV_MivoDeviceHpglSensor {
public:
    ~CQV_MivoDeviceKoalaProtocol() override;

    bool Open() override;
    bool BeginJob() override;
    bool EndJob(int64_t flags) override;
    bool CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress) override;
    bool StartRegMarkScan(CQV_MivoRegMarksBase* marks) override;
    bool ReadRegMarks(CQV_MivoRegMarksBase* marks) override;
    bool TestMove(CQV_MivoData* document) override;
    bool TestCross() override;
    void JogUp(int64_t step) override { Jog(0, JogSign() * GetStepSize(step)); }
    void JogDown(int64_t step) override { Jog(0, -JogSign() * GetStepSize(step)); }
    void JogRight(int64_t step) override { Jog(JogSign() * GetStepSize(step), 0); }
    void JogLeft(int64_t step) override { Jog(-JogSign() * GetStepSize(step), 0); }
    void MoveHeadTo(int64_t x, int64_t y) override { MoveTo(x, y); }
    void MoveHeadToPointer(int64_t x, int64_t y) override;
    void MoveTo(int64_t x, int64_t y) override;
    void LineTo(int64_t x, int64_t y) override;
    void Flush() override { FlushPaced(true, false); }
    void GoHome() override;

    // The Bluetooth LE flag from the open connection, and over LE the chunk size and the
    // pause of "BLE.txt" when the application folder holds one.
    void SetUpBluetoothPacing();
    // Without LE: the whole text when forced, else once it holds the minimum flush size.
    // Over LE: chunk by chunk with the pause after each, the rest only when final; then
    // the pause is recomputed. A chunk the connection takes nothing of is tried again
    // after the pause until the write time-out passes, which ends the job with the
    // write error.
    void FlushPaced(bool forced, bool final);
    // Time without a byte moving after which a paced write gives up.
    int64_t m_nWriteStallMs;

protected:
    CQV_MivoDeviceKoalaProtocol(CQV_MivoUsb_Base* connection, CQV_MivoCutter* cutter);
    void FlushCommand() override { FlushPaced(true, true); }
    // The x written for a point (the Janome's is negated).
    virtual int64_t TextX(int64_t x) const { return x; }
    // 1 when jogging up raises y and right raises x; the Janome's head goes the other way.
    virtual int64_t JogSign() const { return 1; }
    // The sign of the pointer's y offset when the head moves to the pointer.
    virtual int64_t PointerSignY() const { return -1; }

private:
    void Jog(int64_t dx, int64_t dy);
    void KoalaPark();
    // Writes the given bytes of the output's front; false, with the write error set,
    // when the connection took fewer.
    bool WriteWhole(size_t length);
};

class CQV_MivoDeviceKoala : public CQV_MivoDeviceKoalaProtocol {
public:
    explicit CQV_MivoDeviceKoala(CQV_MivoCutter* cutter = nullptr);
    ~CQV_MivoDeviceKoala() override;
    CQV_MivoUsb_Koala m_Connection;
};

class CQV_MivoDeviceJanome : public CQV_MivoDeviceKoalaProtocol {
public:
    explicit CQV_MivoDeviceJanome(CQV_MivoCutter* cutter = nullptr);
    ~CQV_MivoDeviceJanome() override;
    CQV_MivoUsb_Koala m_Connection;

protected:
    int64_t TextX(int64_t x) const override { return -x; }
    int64_t JogSign() const override { return -1; }
    int64_t PointerSignY() const override { return 1; }
};

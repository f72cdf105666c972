#pragma once
// A serial callout line (a tty device node) opened with a cutter's line settings. Every
// read and write waits at most its time-out, so a cutter that stops answering or a
// cable pulled mid-job ends in a failure and never in a hang.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <termios.h>
#include "toolkit/devices/QV_DevicePort.h"

class CQV_LogFile;

// Modem line bits that the settings' flow control raises (TIOCMSET value).
int QV_SerialModemLines(int64_t flowControl);

// The attributes the settings give, built on the line's current attributes. False when
// the speed cannot be expressed in a plain termios record (the caller then uses
// QV_SerialSetOddSpeed).
bool QV_SerialBuildAttributes(const QV_SERIAL_SETTINGS& settings, termios* attributes);

// Sets a speed that has no B-constant (200000 and the like) on an open line.
bool QV_SerialSetOddSpeed(int fd, int64_t baudRate);

class QV_SerialLine {
public:
    QV_SerialLine() = default;
    QV_SerialLine(const QV_SerialLine&) = delete;
    QV_SerialLine& operator=(const QV_SerialLine&) = delete;
    ~QV_SerialLine() { Close(); }

    // Opens the path and applies the settings; the failure is logged when a log is given.
    bool Open(const char* path, const QV_SERIAL_SETTINGS& settings, CQV_LogFile* log);
    // Waits for the output to drain (bounded), puts back the attributes found, closes.
    bool Close();
    bool IsOpen() const { return m_nFd >= 0; }
    int GetFd() const { return m_nFd; }

    // Writes the whole buffer unless no byte moves for the write time-out (0: 10 s), the
    // line fails or the cancel flag is set; written is the count sent.
    bool Write(const void* data, size_t length, size_t* written);
    // One read of what has arrived, waiting up to the read time-out (0: 10 s) for the
    // first byte. Nothing in time: true with a count of 0. A vanished device or a
    // cancelled wait: false.
    bool Read(void* buffer, size_t length, size_t* read);
    void SetCancelFlag(const std::atomic<bool>* flag) { m_pCancel = flag; }

    // The longest a write waits with no byte moving, whatever the settings say; tests
    // of a stalled cutter shorten it so the wait does not take ten seconds.
    static std::atomic<int64_t> s_nWriteWaitCapMs;

private:
    int m_nFd = -1;
    termios m_Saved{};
    int64_t m_nReadTimeoutMs = 500;
    int64_t m_nWriteTimeoutMs = 0;
    CQV_LogFile* m_pLog = nullptr;
    const std::atomic<bool>* m_pCancel = nullptr;
    std::string m_strPath;
};

#pragma once
// The transport interface: a device is found (Open, or a port record given with
// SetPort), opened with serial settings (OpenPort), written to and read from, and
// closed. Every operation reports failure by returning false.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "toolkit/devices/QV_DevicePort.h"

class CQV_LogFile;

class CQV_Device {
public:
    CQV_Device();
    CQV_Device(const CQV_Device&) = delete;
    CQV_Device& operator=(const CQV_Device&) = delete;
    virtual ~CQV_Device();

    virtual bool Open(int64_t vendorId, int64_t productId, const char* namePattern) = 0;
    virtual bool OpenPort(const QV_SERIAL_SETTINGS* settings) = 0;
    virtual bool SetSerialSettings(const QV_SERIAL_SETTINGS* settings);
    virtual bool Close() = 0;
    virtual bool Reset();
    virtual bool Write(const void* data, size_t length, size_t* written) = 0;
    virtual bool Read(void* buffer, size_t length, size_t* read) = 0;
    virtual void SetLog(CQV_LogFile* log);
    // Null empties the device's record, keeping its kind.
    virtual void SetPort(const QV_DEVICE_PORT* port);
    // A new[] copy with ASCII capitals made small; the caller delete[]s it.
    virtual char* ToLowerCopy(const char* text);

    // The job's cancel flag (null: none). Waiting writes and reads look at it between
    // short waits and give up once it is set.
    virtual void SetCancelFlag(const std::atomic<bool>* flag) { m_pCancel = flag; }
    bool IsCancelled() const { return m_pCancel && m_pCancel->load(); }

    void StartTimer();
    // Milliseconds since StartTimer, on a steady clock so reply waits end by time.
    int64_t ElapsedMs() const;
    static void SleepMs(int64_t ms);

    const QV_DEVICE_PORT& GetPortRecord() const { return m_Port; }
    const QV_SERIAL_SETTINGS& GetSerialSettings() const { return m_Serial; }
    CQV_LogFile* GetLog() const { return m_pLog; }

    std::chrono::steady_clock::time_point m_TimerStart;
    int64_t m_nReplyDelayMs = 0;
    int64_t m_nReplyTimeoutMs = 0;
    int64_t m_nTransferStatus = 0;

protected:
    QV_DEVICE_PORT m_Port;
    CQV_LogFile* m_pLog = nullptr;
    QV_SERIAL_SETTINGS m_Serial;
    const std::atomic<bool>* m_pCancel = nullptr;
};

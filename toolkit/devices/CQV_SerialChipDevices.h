#pragma once
// USB-to-serial chips whose kernel driver (cp210x, cdc_acm) gives a tty: the tty is
// found by the chip's USB vendor and product id through udev and driven as a serial
// line, so every write and read is bounded by its time-out and stops on cancel.
#include "toolkit/devices/CQV_Device.h"
#include "toolkit/devices/QV_SerialLine.h"

class QV_SerialPortSource;

// Fills the port record with the path and product name of the first tty whose USB
// device has exactly these ids; null source: the system's (udev).
bool QV_FindSerialPortById(QV_SerialPortSource* source, int64_t vendorId, int64_t productId, QV_DEVICE_PORT* port);

// A chip's tty: found by id, opened with the line settings.
class CQV_SerialChipLine : public CQV_Device {
public:
    ~CQV_SerialChipLine() override { Close(); }
    bool Open(int64_t vendorId, int64_t productId, const char* namePattern) override;
    bool OpenPort(const QV_SERIAL_SETTINGS* settings) override;
    bool Close() override { return m_Line.Close(); }
    bool Write(const void* data, size_t length, size_t* written) override
    {
        return m_Line.Write(data, length, written);
    }
    bool Read(void* buffer, size_t length, size_t* read) override { return m_Line.Read(buffer, length, read); }
    void SetCancelFlag(const std::atomic<bool>* flag) override
    {
        CQV_Device::SetCancelFlag(flag);
        m_Line.SetCancelFlag(flag);
    }
    bool IsOpen() const { return m_Line.IsOpen(); }
    int GetFd() const { return m_Line.GetFd(); }
    // Tests hand in their own device list; null means the system's.
    void SetPortSource(QV_SerialPortSource* source) { m_pSource = source; }

protected:
    // Opens the port record's path with these line settings.
    bool OpenLine(const QV_SERIAL_SETTINGS& line);
    QV_SerialLine m_Line;
    QV_SerialPortSource* m_pSource = nullptr;
};

class CQV_SiliconLabsCP210 : public CQV_SerialChipLine {
public:
    // Not found while the kernel's cp210x driver is absent.
    bool Open(int64_t vendorId, int64_t productId, const char* namePattern) override;
    // Raw, VMIN 1 and VTIME 0 whatever the settings say, no software flow control;
    // then DTR is pulsed and the modem lines raised.
    bool OpenPort(const QV_SERIAL_SETTINGS* settings) override;
    bool Reset() override { return false; }
    virtual bool WriteBytewise(const void* data, size_t length, size_t* written);
    virtual bool IsDriverLoaded();
};

class CQV_UsbDeviceCdc : public CQV_SerialChipLine {
public:
    // Discards pending input and output.
    virtual bool FlushIO();
    virtual void SetReplyTimes(int64_t first, int64_t second)
    {
        m_nReplyFirst = first;
        m_nReplySecond = second;
    }

private:
    int64_t m_nReplyFirst = 0;
    int64_t m_nReplySecond = 0;
};

// The CDC device's twin for brand connections that give the callout path themselves
// (SetPort): it looks nothing up.
class CQV_BSDSerialPort : public CQV_UsbDeviceCdc {
public:
    bool Open(int64_t, int64_t, const char*) override { return false; }
};

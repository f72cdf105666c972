#pragma once
// The brand connection of the first Karto: the connection chosen in the settings, else
// the cutter's USB serial line found by its ids (03EB:6124), held in a sub-device of
// its own. Reply waits of its line are short, and the driver may throw away what is
// pending on the line.
#include <memory>

#include "app/cutting/drivers/CQV_MivoUsb_Base.h"
#include "toolkit/devices/CQV_SerialChipDevices.h"

// The cutter's own USB serial line, found among the serial callout devices by its ids
// and opened with the cutter's settings.
class CQV_MivoUsb_DovrelKartoCDC : public CQV_BSDSerialPort {
public:
    bool Open(int64_t vendorId, int64_t productId, const char* pattern) override
    {
        return CQV_SerialChipLine::Open(vendorId, productId, pattern);
    }
    bool OpenPort(const QV_SERIAL_SETTINGS* settings) override
    {
        SetReplyTimes(500, 0);
        return CQV_SerialChipLine::OpenPort(settings);
    }
};

// The cutter as a plain libusb device, which this system does not reach: its search
// says so and fails.
class CQV_MivoUsb_DovrelKartoLibUsb : public CQV_MivoUsb_Base {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override;
    bool OpenPort(const QV_SERIAL_SETTINGS*) override { return true; }
};

class CQV_MivoUsb_DovrelKarto : public CQV_MivoUsb_Base {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override;
    bool OpenUsbFromPort(const QV_DEVICE_PORT* port) override;
    bool OpenPort(const QV_SERIAL_SETTINGS* settings) override;
    bool Close() override;
    bool Write(const void* data, size_t length, size_t* written) override;
    bool Read(void* buffer, size_t length, size_t* read) override;
    bool IsOpen() override;
    // Discards the serial line's pending input and output; false without a serial line.
    bool Flush();

    // The serial line it opened takes the new flag too: it kept the flag of a progress
    // window that had gone, and read it freed during the next cut.
    void SetCancelFlag(const std::atomic<bool>* flag) override;
    CQV_MivoUsb_DovrelKartoCDC* GetSerialDevice() const { return m_pSerial.get(); }

private:
    bool SearchSerial(CQV_MivoCutter* owner);
    bool SearchLibUsb(CQV_MivoCutter* owner);

    std::unique_ptr<CQV_MivoUsb_DovrelKartoCDC> m_pSerial;
    std::unique_ptr<CQV_MivoUsb_DovrelKartoLibUsb> m_pLibUsb;
};

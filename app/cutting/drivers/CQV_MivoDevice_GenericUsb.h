#pragma once
// Cutters reached as plain USB bulk devices.
#include "app/cutting/drivers/CQV_MivoDevice_GenericBase.h"
#include <atomic>
#include <memory>
#include "toolkit/devices/CQV_DeviceLibUsb.h"
#include "toolkit/devices/CQV_UsbDeviceCh375.h"

class CQV_MivoDevice_GenericUsb : public CQV_MivoDevice_GenericBase {
public:
    explicit CQV_MivoDevice_GenericUsb(CQV_MivoCutter* cutter) : CQV_MivoDevice_GenericBase(cutter) {}
    // The pattern is not used: the first device with the ids is taken. A device that
    // is not there, or not ours to open, says so in the log.
    bool Open(int64_t vendorId, int64_t productId, const char*) override
    {
        m_Usb.SetLog(m_pLog);
        return m_Usb.Open(vendorId, productId, "");
    }
    bool OpenPort(const QV_SERIAL_SETTINGS* settings) override
    {
        if (settings)
            QV_SerialSettingsCopy(&m_Serial, settings);
        m_Usb.SetLog(m_pLog);
        m_Usb.SetTimeouts(m_Serial.nReadTimeout, m_Serial.nWriteTimeout);
        return m_Usb.OpenPort(&m_Serial);
    }
    bool Close() override { return m_Usb.Close(); }
    bool Write(const void* data, size_t length, size_t* written) override { return m_Usb.Write(data, length, written); }
    bool Read(void* buffer, size_t length, size_t* read) override { return m_Usb.Read(buffer, length, read); }
    // The transfers run in the device inside: a Cancel must reach it there.
    void SetCancelFlag(const std::atomic<bool>* flag) override
    {
        CQV_MivoDevice_GenericBase::SetCancelFlag(flag);
        m_Usb.SetCancelFlag(flag);
    }
    virtual bool SpareUsbHook() { return true; }

private:
    CQV_DeviceLibUsb m_Usb;
};

// A cutter behind a CH375 chip; the chip device exists between Open and Close.
class CQV_MivoDevice_GenericCh375 : public CQV_MivoDevice_GenericBase {
public:
    explicit CQV_MivoDevice_GenericCh375(CQV_MivoCutter* cutter) : CQV_MivoDevice_GenericBase(cutter) {}
    bool Open(int64_t vendorId, int64_t productId, const char* namePattern) override
    {
        if (!m_pChip)
            m_pChip = std::make_unique<CQV_UsbDeviceCh375>();
        if (m_pChip->Open(vendorId, productId, namePattern))
            return true;
        m_pChip.reset();
        return false;
    }
    bool OpenPort(const QV_SERIAL_SETTINGS* settings) override
    {
        if (settings)
            QV_SerialSettingsCopy(&m_Serial, settings);
        if (m_pChip)
            m_pChip->SetCancelFlag(m_pCancel);
        return m_pChip && m_pChip->OpenPort(&m_Serial);
    }
    void SetCancelFlag(const std::atomic<bool>* flag) override
    {
        CQV_MivoDevice_GenericBase::SetCancelFlag(flag);
        if (m_pChip)
            m_pChip->SetCancelFlag(flag);
    }
    bool Close() override
    {
        m_pChip.reset();
        return true;
    }
    bool Write(const void* data, size_t length, size_t* written) override
    {
        return m_pChip && m_pChip->Write(data, length, written);
    }
    bool Read(void* buffer, size_t length, size_t* read) override { return m_pChip && m_pChip->Read(buffer, length, read); }
    bool IsOpen() const { return m_pChip != nullptr; }

private:
    std::unique_ptr<CQV_UsbDeviceCh375> m_pChip;
};

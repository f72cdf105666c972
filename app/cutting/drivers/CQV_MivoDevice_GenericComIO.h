#pragma once
// Cutters behind a USB-to-serial bridge or on a true serial port: the callout device is
// found by the bridge's USB identity or product name and driven as a terminal with the
// cutter's line settings.
#include <memory>

#include "app/cutting/drivers/CQV_MivoDevice_GenericBase.h"
#include "toolkit/devices/CQV_SerialChipDevices.h"
#include "toolkit/devices/QV_SerialLine.h"

class QV_SerialPortSource;

class CQV_MivoDevice_GenericComIO : public CQV_MivoDevice_GenericBase {
public:
    explicit CQV_MivoDevice_GenericComIO(CQV_MivoCutter* cutter) : CQV_MivoDevice_GenericBase(cutter) {}
    ~CQV_MivoDevice_GenericComIO() override { Close(); }

    // Ids both 0: the first device whose product name contains the pattern (case
    // sensitive); otherwise the first with both ids. Fills the port record.
    bool Open(int64_t vendorId, int64_t productId, const char* namePattern) override;
    bool OpenPort(const QV_SERIAL_SETTINGS* settings) override;
    bool Close() override { return m_Line.Close(); }
    bool Write(const void* data, size_t length, size_t* written) override;
    bool Read(void* buffer, size_t length, size_t* read) override;
    void SetCancelFlag(const std::atomic<bool>* flag) override
    {
        CQV_MivoDevice_GenericBase::SetCancelFlag(flag);
        m_Line.SetCancelFlag(flag);
    }

    bool IsLineOpen() const { return m_Line.IsOpen(); }
    int GetLineFd() const { return m_Line.GetFd(); }
    // Tests hand in their own device list; null means the system's.
    void SetPortSource(QV_SerialPortSource* source) { m_pSource = source; }

private:
    QV_SerialLine m_Line;
    QV_SerialPortSource* m_pSource = nullptr;
};

// The serial callout device of a Summa-type cutter; behaves as the serial transport.
class CQV_MivoDevice_GenericSummaUsb : public CQV_MivoDevice_GenericComIO {
public:
    using CQV_MivoDevice_GenericComIO::CQV_MivoDevice_GenericComIO;
};

// A Silicon Labs CP210x bridge: the kernel's cp210x driver gives it a callout device,
// found by the bridge's ids only (CQV_SiliconLabsCP210).
class CQV_MivoDevice_GenericSiliconLabsCP210 : public CQV_MivoDevice_GenericBase {
public:
    explicit CQV_MivoDevice_GenericSiliconLabsCP210(CQV_MivoCutter* cutter) : CQV_MivoDevice_GenericBase(cutter) {}
    ~CQV_MivoDevice_GenericSiliconLabsCP210() override { Close(); }
    bool Open(int64_t vendorId, int64_t productId, const char* namePattern) override;
    bool OpenPort(const QV_SERIAL_SETTINGS* settings) override;
    bool Close() override;
    bool Reset() override { return true; }
    bool Write(const void* data, size_t length, size_t* written) override
    {
        return m_pInUse && m_pInUse->Write(data, length, written);
    }
    bool Read(void* buffer, size_t length, size_t* read) override { return m_pInUse && m_pInUse->Read(buffer, length, read); }
    void SetCancelFlag(const std::atomic<bool>* flag) override
    {
        CQV_MivoDevice_GenericBase::SetCancelFlag(flag);
        m_Chip.SetCancelFlag(flag);
    }
    virtual bool IsDriverLoaded() { return m_Chip.IsDriverLoaded(); }
    // Time-outs are those of the line; nothing to change.
    virtual bool ApplyTimeouts(const QV_SERIAL_SETTINGS*, int64_t) { return true; }
    void SetPortSource(QV_SerialPortSource* source) { m_Chip.SetPortSource(source); }
    int GetLineFd() const { return m_Chip.GetFd(); }

private:
    CQV_SiliconLabsCP210 m_Chip;
    CQV_SiliconLabsCP210* m_pInUse = nullptr;
};

// A USB CDC serial device (ttyACM), found by its ids and opened as a serial line with
// the settings (CQV_UsbDeviceCdc).
class CQV_MivoDevice_GenericCDC : public CQV_MivoDevice_GenericBase {
public:
    explicit CQV_MivoDevice_GenericCDC(CQV_MivoCutter* cutter) : CQV_MivoDevice_GenericBase(cutter) {}
    ~CQV_MivoDevice_GenericCDC() override { Close(); }
    bool Open(int64_t vendorId, int64_t productId, const char* namePattern) override;
    bool OpenPort(const QV_SERIAL_SETTINGS* settings) override;
    bool Close() override;
    bool Write(const void* data, size_t length, size_t* written) override
    {
        return m_pCdc && m_pCdc->Write(data, length, written);
    }
    bool Read(void* buffer, size_t length, size_t* read) override { return m_pCdc && m_pCdc->Read(buffer, length, read); }
    virtual bool IsReady() { return true; }
    void SetPortSource(QV_SerialPortSource* source) { m_pSource = source; }

private:
    bool MakeDevice();
    std::unique_ptr<CQV_UsbDeviceCdc> m_pCdc;
    QV_SerialPortSource* m_pSource = nullptr;
};

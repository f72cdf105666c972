#pragma once
// Cutters behind a USB-to-serial bridge or on a true serial port: the callout device is
// found by the bridge's USB identity or product name and driven as a terminal with the
// cutter's line settings.
#include "app/cutting/CQV_MivoDevice_GenericBase.h"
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

    bool IsLineOpen() const { return m_Line.IsOpen(); }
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

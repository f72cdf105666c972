#pragma once
// Cutters that the system sees as printers: a USB printer-class device reached
// through libusb, a printer queue that takes the job as one raw file at its end,
// and the parallel port, which this system cannot open.
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>

#include "app/cutting/drivers/CQV_MivoDevice_GenericBase.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/devices/CQV_DeviceLibUsb.h"

class CQV_MivoDevice_GenericPrinter : public CQV_MivoDevice_GenericBase {
public:
    explicit CQV_MivoDevice_GenericPrinter(CQV_MivoCutter* cutter);
    // A product id of 0 takes any product of the vendor.
    bool Open(int64_t vendorId, int64_t productId, const char* pattern) override;
    bool OpenPort(const QV_SERIAL_SETTINGS* settings) override;
    bool Close() override;
    bool Write(const void* data, size_t length, size_t* written) override;
    bool Read(void* buffer, size_t length, size_t* read) override;
    void SetCancelFlag(const std::atomic<bool>* flag) override;

private:
    CQV_DeviceLibUsb m_Usb;
};

class CQV_MivoDevice_GenericPrinterRaw : public CQV_MivoDevice_GenericBase {
public:
    // The port-record parameter of a queue chosen from the printer list.
    static constexpr int64_t kQueueParam = 999;

    explicit CQV_MivoDevice_GenericPrinterRaw(CQV_MivoCutter* cutter);
    ~CQV_MivoDevice_GenericPrinterRaw() override;

    bool Open(int64_t vendorId, int64_t productId, const char* pattern) override;
    bool SetSerialSettings(const QV_SERIAL_SETTINGS* settings) override;
    // For a queue, starts the spool file ("_ctdata.txt" in the user's private temporary
    // folder); otherwise opens the USB printer found by Open.
    bool OpenPort(const QV_SERIAL_SETTINGS* settings) override;
    // Deletes the spool file, or closes the USB printer.
    bool Close() override;
    bool Write(const void* data, size_t length, size_t* written) override;
    bool Read(void* buffer, size_t length, size_t* read) override;
    void SetCancelFlag(const std::atomic<bool>* flag) override;
    // Hands the spool file to the queue as a raw job. False, with the reason logged and
    // kept, when there is no spool file, the queue is unknown, stopped or refuses jobs,
    // or the print service refuses the job.
    virtual bool Print();

    const std::string& GetLastError() const { return m_strError; }
    // The spool file of the current job; empty when none is in use.
    std::string GetSpoolPath() const;

private:
    bool Fail(const std::string& why);

    CQV_DeviceLibUsb m_Usb;
    std::unique_ptr<CQV_Path> m_pSpoolPath;
    FILE* m_pSpool = nullptr;
    std::string m_strError;
};

class CQV_MivoDevice_GenericLptIO : public CQV_MivoDevice_GenericBase {
public:
    explicit CQV_MivoDevice_GenericLptIO(CQV_MivoCutter* cutter) : CQV_MivoDevice_GenericBase(cutter)
    {
        m_Port.nKind = QV_PORT_PARALLEL;
    }
    bool Open(int64_t, int64_t, const char*) override { return true; }
    // Never opens: the log says that the parallel port is not supported.
    bool OpenPort(const QV_SERIAL_SETTINGS* settings) override;
    bool Close() override { return true; }
    bool Write(const void*, size_t, size_t* written) override;
    bool Read(void*, size_t, size_t* read) override;
};

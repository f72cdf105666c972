#pragma once
// Cutters with an FTDI USB-to-serial bridge. Three ways of reaching the chip are tried
// in order; only libftdi finds it here (the kernel's ftdi_sio driver is set aside while
// the cutter is open).
#include <memory>
#include "app/cutting/drivers/CQV_MivoDevice_GenericBase.h"
#include "toolkit/devices/CQV_FtdiDevices.h"
#include "toolkit/devices/CQV_FtdiDll.h"

class CQV_MivoDevice_GenericFtdi : public CQV_MivoDevice_GenericBase {
public:
    explicit CQV_MivoDevice_GenericFtdi(CQV_MivoCutter* cutter) : CQV_MivoDevice_GenericBase(cutter) {}
    ~CQV_MivoDevice_GenericFtdi() override;
    bool Open(int64_t vendorId, int64_t productId, const char* namePattern) override;
    // Opens the chip and sets speed, 8N1, flow control and the time-outs.
    bool OpenPort(const QV_SERIAL_SETTINGS* settings) override;
    bool Close() override { return m_pActive && m_pActive->Close(); }
    bool Write(const void* data, size_t length, size_t* written) override
    {
        return m_pActive && m_pActive->Write(data, length, written);
    }
    bool Read(void* buffer, size_t length, size_t* read) override
    {
        return m_pActive && m_pActive->Read(buffer, length, read);
    }
    void SetCancelFlag(const std::atomic<bool>* flag) override
    {
        CQV_MivoDevice_GenericBase::SetCancelFlag(flag);
        if (m_pActive)
            m_pActive->SetCancelFlag(flag);
    }
    CQV_FtdiBase* GetActiveWay() const { return m_pActive; }

private:
    std::unique_ptr<CQV_FtdiDll> m_pDll;
    std::unique_ptr<CQV_FtdiDeviceIO> m_pIo;
    std::unique_ptr<CQV_FtdiDeviceLibUsb> m_pLibUsb;
    CQV_FtdiBase* m_pActive = nullptr;
};

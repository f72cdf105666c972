#include "app/cutting/drivers/CQV_MivoDevice_GenericFtdi.h"

#include "toolkit/core/CQV_LogFile.h"

CQV_MivoDevice_GenericFtdi::~CQV_MivoDevice_GenericFtdi()
{
    m_pActive = nullptr;
    m_pLibUsb.reset();
    m_pDll.reset();
    m_pIo.reset();
}

bool CQV_MivoDevice_GenericFtdi::Open(int64_t vendorId, int64_t productId, const char* namePattern)
{
    m_pActive = nullptr;
    // The kernel-driver way is tried only while the kernel's FTDI driver is present.
    if (IsFtdiVendorDriverLoaded()) {
        m_pIo = std::make_unique<CQV_FtdiDeviceIO>();
        m_pIo->SetLog(m_pLog);
        if (m_pIo->Open(vendorId, productId, "")) {
            m_pActive = m_pIo.get();
            return true;
        }
        m_pIo.reset();
        if (m_pLog)
            m_pLog->Log("FTDI kernel-driver way: nothing found");
    }
    m_pLibUsb = std::make_unique<CQV_FtdiDeviceLibUsb>();
    m_pLibUsb->SetLog(m_pLog);
    if (m_pLibUsb->Open(vendorId, productId, "")) {
        m_pActive = m_pLibUsb.get();
        return true;
    }
    m_pLibUsb.reset();
    if (m_pLog)
        m_pLog->Log("FTDI libusb way: nothing found");
    m_pDll = std::make_unique<CQV_FtdiDll>();
    m_pDll->SetLog(m_pLog);
    if (m_pDll->IsAvailable() && m_pDll->Open(vendorId, productId, namePattern)) {
        m_pActive = m_pDll.get();
        return true;
    }
    m_pDll.reset();
    return false;
}

bool CQV_MivoDevice_GenericFtdi::OpenPort(const QV_SERIAL_SETTINGS* settings)
{
    if (m_pActive) {
        m_pActive->SetLog(m_pLog);
        m_pActive->SetCancelFlag(m_pCancel);
        if (m_pActive->OpenPort(settings)) {
            if (m_pActive != m_pDll.get())
                return true;
            const QV_SERIAL_SETTINGS& line = settings ? *settings : m_Serial;
            m_pActive->SetBaudRate(line.nBaudRate);
            m_pActive->SetDataCharacteristics(8, 0, 0);
            // Flow control comes from the transport's own record, as the cutter models set it.
            const int64_t flow = m_Serial.nFlowControl;
            if (flow & QV_FLOW_DTRDSR_RAISED)
                m_pActive->SetFlowControl(QV_FTDI_FLOW_DTR_DSR, m_Serial.chXon, m_Serial.chXoff);
            if (flow & QV_FLOW_RTSCTS_RAISED)
                m_pActive->SetFlowControl(QV_FTDI_FLOW_RTS_CTS, m_Serial.chXon, m_Serial.chXoff);
            if (flow & QV_FLOW_XONXOFF)
                m_pActive->SetFlowControl(QV_FTDI_FLOW_XON_XOFF, m_Serial.chXon, m_Serial.chXoff);
            // Reads wait a bounded time, so a silent cutter cannot hold the cut thread.
            m_pActive->SetTimeouts(line.nReadTimeout, line.nWriteTimeout);
            return true;
        }
    }
    if (m_pLog)
        m_pLog->Log("Open failed");
    return false;
}

#include "app/cutting/drivers/CQV_MivoDevice_GenericIOKit.h"

#include "platform/CQV_IOUSBDevice.h"
#include "toolkit/core/CQV_LogFile.h"

CQV_MivoDevice_GenericIOKit::CQV_MivoDevice_GenericIOKit(CQV_MivoCutter* cutter) : CQV_MivoDevice_GenericBase(cutter) {}

CQV_MivoDevice_GenericIOKit::~CQV_MivoDevice_GenericIOKit() { Close(); }

void CQV_MivoDevice_GenericIOKit::LogFailure(const char* what, int32_t result) const
{
    if (m_pLog)
        m_pLog->Log("USB device %04x:%04x: %s: %s", m_nVendorId, m_nProductId, what, QV_IOReturnText(result));
}

bool CQV_MivoDevice_GenericIOKit::Open(int64_t vendorId, int64_t productId, const char*)
{
    Close();
    m_nVendorId = static_cast<uint16_t>(vendorId);
    m_nProductId = static_cast<uint16_t>(productId);
    int32_t result = kQV_IOReturnNotFound;
    if (vendorId >= 0 && vendorId <= 0xFFFF && productId >= 0 && productId <= 0xFFFF)
        m_pDevice.reset(CQV_IOUSBDevice::Find(m_nVendorId, m_nProductId, &result));
    if (!m_pDevice)
        LogFailure("open", result);
    return m_pDevice != nullptr;
}

bool CQV_MivoDevice_GenericIOKit::OpenPort(const QV_SERIAL_SETTINGS* settings)
{
    if (settings)
        QV_SerialSettingsCopy(&m_Serial, settings);
    if (!m_pDevice)
        return false;
    m_bConfigured = false;
    const int32_t opened = m_pDevice->USBDeviceOpen();
    if (opened != kQV_IOReturnSuccess && opened != kQV_IOReturnExclusiveAccess) {
        LogFailure("open", opened);
        return false;
    }
    if (opened == kQV_IOReturnSuccess) {
        QV_IOUSB_CONFIGURATION config;
        const int32_t read = m_pDevice->GetConfigurationDescriptorPtr(0, &config);
        if (read != kQV_IOReturnSuccess) {
            LogFailure("configuration", read);
            return false;
        }
        // A device that stays busy is used as it is.
        m_bConfigured = m_pDevice->SetConfiguration(config.configurationValue) == kQV_IOReturnSuccess;
    }
    m_pInterface.reset(m_pDevice->FirstInterface());
    m_nInPipe = m_nOutPipe = 0xFF;
    if (!m_pInterface)
        return true;
    m_pInterface->USBInterfaceOpen();
    uint8_t count = 0;
    m_pInterface->GetNumEndpoints(&count);
    for (unsigned ref = 1; ref <= count; ++ref) {
        QV_IOUSB_PIPE pipe;
        if (m_pInterface->GetPipeProperties(static_cast<uint8_t>(ref), &pipe) != kQV_IOReturnSuccess)
            break;
        if (pipe.transferType != kQV_USBBulk)
            continue;
        // A later pipe of the same direction replaces an earlier one.
        if (pipe.direction == kQV_USBOut)
            m_nOutPipe = static_cast<uint8_t>(ref);
        else if (pipe.direction == kQV_USBIn)
            m_nInPipe = static_cast<uint8_t>(ref);
    }
    return true;
}

bool CQV_MivoDevice_GenericIOKit::Close()
{
    if (m_pInterface)
        m_pInterface->USBInterfaceClose();
    m_pInterface.reset();
    if (m_pDevice)
        m_pDevice->USBDeviceClose();
    m_pDevice.reset();
    m_bConfigured = false;
    return true;
}

bool CQV_MivoDevice_GenericIOKit::Write(const void* data, size_t length, size_t* written)
{
    if (written)
        *written = 0;
    if (!m_pInterface || m_nOutPipe == 0xFF || length > UINT32_MAX)
        return false;
    uint32_t went = 0;
    const int32_t result = m_pInterface->WritePipe(m_nOutPipe, data, static_cast<uint32_t>(length), &went,
                                                   m_Serial.nWriteTimeout, m_pCancel);
    m_nTransferStatus = result;
    if (written)
        *written = result == kQV_IOReturnSuccess ? length : went;
    if (result != kQV_IOReturnSuccess && m_pLog)
        m_pLog->Log("USB write to %04x:%04x stopped after %u of %zu bytes: %s", m_nVendorId, m_nProductId, went,
                    length, QV_IOReturnText(result));
    return result == kQV_IOReturnSuccess;
}

bool CQV_MivoDevice_GenericIOKit::Read(void* buffer, size_t length, size_t* read)
{
    if (read)
        *read = 0;
    if (!m_pInterface || m_nInPipe == 0xFF || length == 0 || length > UINT32_MAX)
        return false;
    uint32_t size = static_cast<uint32_t>(length);
    const int32_t result = m_pInterface->ReadPipe(m_nInPipe, buffer, &size, m_Serial.nReadTimeout, m_pCancel);
    m_nTransferStatus = result;
    // A quiet line is the ordinary answer to a poll; anything else is worth a line.
    if (result != kQV_IOReturnSuccess && result != kQV_IOReturnTimeout && m_pLog)
        m_pLog->Log("USB read from %04x:%04x: %s", m_nVendorId, m_nProductId, QV_IOReturnText(result));
    if (result != kQV_IOReturnSuccess)
        return false;
    if (read)
        *read = size;
    return true;
}

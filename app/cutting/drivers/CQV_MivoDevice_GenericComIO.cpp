#include "app/cutting/drivers/CQV_MivoDevice_GenericComIO.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "toolkit/devices/QV_EnumeratePorts.h"

namespace {

int64_t ComIoHexId(const std::string& text)
{
    if (text.empty())
        return 0;
    char* end = nullptr;
    const long value = strtol(text.c_str(), &end, 16);
    return end && *end == '\0' ? value : 0;
}

}  // namespace

bool CQV_MivoDevice_GenericComIO::Open(int64_t vendorId, int64_t productId, const char* namePattern)
{
    m_Port.strPath = "";
    m_Port.strName = "";
    QV_SerialPortSource* source = m_pSource ? m_pSource : QV_GetSystemSerialPortSource();
    std::vector<QV_SERIAL_PORT_INFO> ports;
    if (!source || !source->ListSerialPorts(ports))
        return false;
    const char* pattern = namePattern ? namePattern : "";
    for (const QV_SERIAL_PORT_INFO& info : ports) {
        const bool match = vendorId == 0 && productId == 0
            ? strstr(info.strName.c_str(), pattern) != nullptr
            : ComIoHexId(info.strVendor) == vendorId && ComIoHexId(info.strProduct) == productId;
        if (match) {
            m_Port.strPath = info.strPath.c_str();
            m_Port.strName = info.strName.c_str();
            return true;
        }
    }
    return false;
}

bool CQV_MivoDevice_GenericComIO::OpenPort(const QV_SERIAL_SETTINGS* settings)
{
    if (settings)
        QV_SerialSettingsCopy(&m_Serial, settings);
    return m_Line.Open(m_Port.strPath.GetString(), m_Serial, m_pLog);
}

bool CQV_MivoDevice_GenericComIO::Write(const void* data, size_t length, size_t* written)
{
    return m_Line.Write(data, length, written);
}

bool CQV_MivoDevice_GenericComIO::Read(void* buffer, size_t length, size_t* read)
{
    return m_Line.Read(buffer, length, read);
}

bool CQV_MivoDevice_GenericSiliconLabsCP210::Open(int64_t vendorId, int64_t productId, const char* namePattern)
{
    m_Chip.SetLog(m_pLog);
    if (vendorId == 0 || !m_Chip.Open(vendorId, productId, namePattern))
        return false;
    m_pInUse = &m_Chip;
    m_Port.strPath = m_Chip.GetPortRecord().strPath;
    m_Port.strName = m_Chip.GetPortRecord().strName;
    return true;
}

bool CQV_MivoDevice_GenericSiliconLabsCP210::OpenPort(const QV_SERIAL_SETTINGS* settings)
{
    if (settings)
        QV_SerialSettingsCopy(&m_Serial, settings);
    m_pInUse = &m_Chip;
    m_Chip.SetLog(m_pLog);
    if (m_Port.strPath.GetLength() > 0)
        m_Chip.SetPort(&m_Port);
    return m_Chip.OpenPort(&m_Serial);
}

bool CQV_MivoDevice_GenericSiliconLabsCP210::Close()
{
    m_Chip.Close();
    m_pInUse = nullptr;
    return true;
}

bool CQV_MivoDevice_GenericCDC::MakeDevice()
{
    if (!m_pCdc) {
        m_pCdc = std::make_unique<CQV_UsbDeviceCdc>();
        m_pCdc->SetPortSource(m_pSource);
    }
    m_pCdc->SetLog(m_pLog);
    m_pCdc->SetCancelFlag(m_pCancel);
    return true;
}

bool CQV_MivoDevice_GenericCDC::Open(int64_t vendorId, int64_t productId, const char* namePattern)
{
    MakeDevice();
    if (vendorId != 0 && m_pCdc->Open(vendorId, productId, namePattern)) {
        m_Port.strPath = m_pCdc->GetPortRecord().strPath;
        m_Port.strName = m_pCdc->GetPortRecord().strName;
        return true;
    }
    m_pCdc.reset();
    return false;
}

bool CQV_MivoDevice_GenericCDC::OpenPort(const QV_SERIAL_SETTINGS* settings)
{
    if (settings)
        QV_SerialSettingsCopy(&m_Serial, settings);
    MakeDevice();
    if (m_Port.strPath.GetLength() > 0)
        m_pCdc->SetPort(&m_Port);
    return m_pCdc->OpenPort(&m_Serial);
}

bool CQV_MivoDevice_GenericCDC::Close()
{
    if (m_pCdc)
        m_pCdc->Close();
    m_pCdc.reset();
    return true;
}

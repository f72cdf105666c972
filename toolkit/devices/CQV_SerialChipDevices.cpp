#include "toolkit/devices/CQV_SerialChipDevices.h"

#include <sys/ioctl.h>
#include <termios.h>

#include <cstdlib>
#include <vector>

#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/devices/CQV_FtdiDevices.h"
#include "toolkit/devices/QV_EnumeratePorts.h"

namespace {

int64_t SerialHexId(const std::string& text)
{
    if (text.empty())
        return -1;
    char* end = nullptr;
    const long value = strtol(text.c_str(), &end, 16);
    return end && *end == '\0' ? value : -1;
}

}  // namespace

bool QV_FindSerialPortById(QV_SerialPortSource* source, int64_t vendorId, int64_t productId, QV_DEVICE_PORT* port)
{
    port->strPath = "";
    port->strName = "";
    if (!source)
        source = QV_GetSystemSerialPortSource();
    std::vector<QV_SERIAL_PORT_INFO> ports;
    if (!source || !source->ListSerialPorts(ports))
        return false;
    for (const QV_SERIAL_PORT_INFO& info : ports) {
        if (SerialHexId(info.strVendor) == vendorId && SerialHexId(info.strProduct) == productId) {
            port->strPath = info.strPath.c_str();
            port->strName = info.strName.c_str();
            return true;
        }
    }
    return false;
}

bool CQV_SerialChipLine::Open(int64_t vendorId, int64_t productId, const char*)
{
    if (QV_FindSerialPortById(m_pSource, vendorId, productId, &m_Port))
        return true;
    if (m_pLog)
        m_pLog->Log("Serial device %04llx:%04llx: not found", static_cast<unsigned long long>(vendorId),
                    static_cast<unsigned long long>(productId));
    return false;
}

bool CQV_SerialChipLine::OpenLine(const QV_SERIAL_SETTINGS& line)
{
    m_Line.SetCancelFlag(m_pCancel);
    return m_Line.Open(m_Port.strPath.GetString(), line, m_pLog);
}

bool CQV_SerialChipLine::OpenPort(const QV_SERIAL_SETTINGS* settings)
{
    if (settings)
        QV_SerialSettingsCopy(&m_Serial, settings);
    return OpenLine(m_Serial);
}

bool CQV_SiliconLabsCP210::IsDriverLoaded() { return QV_IsKernelModuleLoaded("cp210x"); }

bool CQV_SiliconLabsCP210::Open(int64_t vendorId, int64_t productId, const char* namePattern)
{
    if (!IsDriverLoaded()) {
        m_Port.strPath = "";
        m_Port.strName = "";
        if (m_pLog)
            m_pLog->Log("Serial device %04llx:%04llx: not found (the cp210x kernel driver is not loaded)",
                        static_cast<unsigned long long>(vendorId), static_cast<unsigned long long>(productId));
        return false;
    }
    return CQV_SerialChipLine::Open(vendorId, productId, namePattern);
}

bool CQV_SiliconLabsCP210::OpenPort(const QV_SERIAL_SETTINGS* settings)
{
    if (settings)
        QV_SerialSettingsCopy(&m_Serial, settings);
    QV_SERIAL_SETTINGS line;
    QV_SerialSettingsCopy(&line, &m_Serial);
    line.nReadMinBytes = 1;
    line.nReadWaitTenths = 0;
    line.nFlowControl = 0;
    if (!OpenLine(line))
        return false;
    const int fd = m_Line.GetFd();
    // Pulse DTR (raise, then drop), then raise the modem lines.
    int dtr = TIOCM_DTR;
    ioctl(fd, TIOCMBIS, &dtr);
    ioctl(fd, TIOCMBIC, &dtr);
    int lines = TIOCM_DTR | TIOCM_RTS | TIOCM_CTS | TIOCM_DSR;
    ioctl(fd, TIOCMSET, &lines);
    ioctl(fd, TIOCMGET, &lines);
    return true;
}

bool CQV_SiliconLabsCP210::WriteBytewise(const void* data, size_t length, size_t* written)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < length; ++i) {
        size_t one = 0;
        if (!m_Line.Write(bytes + i, 1, &one) || one == 0)
            return false;
        if (written)
            *written += one;
    }
    return true;
}

bool CQV_UsbDeviceCdc::FlushIO()
{
    if (m_Line.IsOpen())
        tcflush(m_Line.GetFd(), TCIOFLUSH);
    return true;
}

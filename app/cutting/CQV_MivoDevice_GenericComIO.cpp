/*
 * Finds a serial port and drives it as a terminal line. Open searches and fills m_Port without
 * opening anything; OpenPort then opens the path found there, so it has to come second. The CP210
 * variant adds its own line settings and a DTR pulse.
 */
#include "app/cutting/CQV_MivoDevice_GenericComIO.h"

#include <cstdlib>
#include <cstring>
#include <sys/ioctl.h>
#include <vector>

#include "toolkit/devices/QV_EnumeratePorts.h"

namespace {

int64_t ComIoHexId(const std::string& text)
{
    if (text.empty())
        return 0;
    char* end = nullptr;
    const long value = strtol(text.c_str(), &end, 16);
    // The whole text has to be hexadecimal: "10c4" gives 4292, while "10c4x" gives 0 like an empty
    // text.
    return end && *end == '\0' ? value : 0;
}

}  // namespace

bool CQV_MivoDevice_GenericComIO::Open(int64_t vendorId, int64_t productId, const char* namePattern)
{
    // Cleared first, so that a failed search leaves no path of an earlier device behind.
    m_Port.strPath = "";
    m_Port.strName = "";
    QV_SerialPortSource* source = m_pSource ? m_pSource : QV_GetSystemSerialPortSource();
    std::vector<QV_SERIAL_PORT_INFO> ports;
    if (!source || !source->ListSerialPorts(ports))
        return false;
    // An empty pattern is found in every name, so with both ids 0 the first port listed is taken.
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

bool CQV_MivoDevice_GenericSiliconLabsCP210::OpenPort(const QV_SERIAL_SETTINGS* settings)
{
    QV_SERIAL_SETTINGS line;
    // The base OpenPort copies this record into m_Serial, so the three values changed below stay
    // there afterwards.
    QV_SerialSettingsCopy(&line, settings ? settings : &m_Serial);
    line.nReadMinBytes = 1;
    line.nReadWaitTenths = 0;
    line.nFlowControl = 0;
    if (!CQV_MivoDevice_GenericComIO::OpenPort(&line))
        return false;
    const int fd = GetLineFd();
    int dtr = TIOCM_DTR;
    // DTR goes up and down once, then TIOCMSET raises it again together with RTS.
    ioctl(fd, TIOCMBIS, &dtr);
    ioctl(fd, TIOCMBIC, &dtr);
    int lines = TIOCM_DTR | TIOCM_RTS | TIOCM_CTS | TIOCM_DSR;
    ioctl(fd, TIOCMSET, &lines);
    ioctl(fd, TIOCMGET, &lines);
    return true;
}

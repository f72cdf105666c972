/*
 * Keeps what the transports share: copies of the serial settings and port record, a log pointer
 * that is not owned, and a steady-clock timer already running from construction.
 */
#include "toolkit/devices/CQV_Device.h"

#include <cstring>
#include <thread>

CQV_Device::CQV_Device() : m_TimerStart(std::chrono::steady_clock::now()) {}

CQV_Device::~CQV_Device() = default;

bool CQV_Device::SetSerialSettings(const QV_SERIAL_SETTINGS* settings)
{
    QV_SerialSettingsCopy(&m_Serial, settings);
    return true;
}

bool CQV_Device::Reset() { return true; }

void CQV_Device::SetLog(CQV_LogFile* log) { m_pLog = log; }

void CQV_Device::SetPort(const QV_DEVICE_PORT* port)
{
    if (port)
        QV_DevicePortCopy(&m_Port, port);
    else
        QV_DevicePortReset(&m_Port, QV_PORT_KEEP_KIND);
}

char* CQV_Device::ToLowerCopy(const char* text)
{
    // Null is taken as an empty text, so the result is a valid string to delete[] in that case
    // too.
    const size_t n = text ? std::strlen(text) : 0;
    char* copy = new char[n + 1];
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        // Only A to Z change, whatever the locale; bytes of UTF-8 letters pass through.
        copy[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    copy[n] = '\0';
    return copy;
}

void CQV_Device::StartTimer() { m_TimerStart = std::chrono::steady_clock::now(); }

int64_t CQV_Device::ElapsedMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_TimerStart)
        .count();
}

void CQV_Device::SleepMs(int64_t ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

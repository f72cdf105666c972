/*
 * Sends cutter data over a plain TCP socket. The host comes from SetHost or from the port record's
 * path, and OpenPort applies port and time-outs before connecting. Write and Read then pass
 * straight to the socket, and answer false while there is none.
 */
#include "app/cutting/drivers/CQV_MivoDevice_GenericTcp.h"

#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/CQV_TCPSocket.h"

CQV_MivoDevice_GenericTcp::CQV_MivoDevice_GenericTcp(CQV_MivoCutter* cutter)
    : CQV_MivoDevice_GenericBase(cutter), m_nConnectTimeoutMs(CQV_TCPSocket::kConnectTimeoutMs)
{
}

CQV_MivoDevice_GenericTcp::~CQV_MivoDevice_GenericTcp() { Close(); }

bool CQV_MivoDevice_GenericTcp::SetHost(const char* host, int64_t port)
{
    // A fresh socket replaces any earlier one, so a connection still held through it is dropped.
    m_pSocket = std::make_unique<CQV_TCPSocket>(0);
    // The host comes from the user's settings: broken UTF-8 is replaced, not passed on.
    char* valid = CQV_String(host ? host : "").DupValidUtf8();
    m_pSocket->SetHost(valid ? valid : "");
    delete[] valid;
    m_pSocket->SetPort(static_cast<int>(port));
    return true;
}

bool CQV_MivoDevice_GenericTcp::OpenPort(const QV_SERIAL_SETTINGS* settings)
{
    if (settings)
        QV_SerialSettingsCopy(&m_Serial, settings);
    const char* path = m_Port.strPath.GetString();
    const bool hasPath = path && *path;
    if (!m_pSocket && hasPath)
        m_pSocket = std::make_unique<CQV_TCPSocket>(0);
    if (!m_pSocket) {
        if (m_pLog)
            m_pLog->Log("Failed open TCP");
        return false;
    }
    // A path in the port record wins over the host given to SetHost. The port from the settings is
    // applied in either case.
    if (hasPath)
        m_pSocket->SetHost(path);
    m_pSocket->SetPort(static_cast<int>(m_Serial.nTcpPort));
    m_pSocket->SetConnectTimeout(m_nConnectTimeoutMs);
    // The user's time-outs: a write fails only when nothing moved for that long.
    m_pSocket->SetWriteTimeout(static_cast<long>(m_Serial.nWriteTimeout));
    m_pSocket->SetReadTimeout(static_cast<long>(m_Serial.nReadTimeout));
    if (!m_pSocket->Open()) {
        // Without a socket, Write and Read refuse at once instead of using one that never
        // connected.
        m_pSocket.reset();
        if (m_pLog)
            m_pLog->Log("Failed open TCP");
        return false;
    }
    return true;
}

// False also when there was no socket. The socket object stays after closing, so OpenPort can
// connect again to the same host.
bool CQV_MivoDevice_GenericTcp::Close() { return m_pSocket && m_pSocket->Close(); }

bool CQV_MivoDevice_GenericTcp::Write(const void* data, size_t length, size_t* written)
{
    if (!m_pSocket)
        return false;
    long count = 0;
    // The flag is handed over on each call, so one set after OpenPort still takes effect.
    m_pSocket->SetCancelFlag(m_pCancel);
    const bool ok = m_pSocket->Write(data, length, &count);
    // A negative count is reported to the caller as 0, because size_t would turn it into a huge
    // number.
    if (written)
        *written = count > 0 ? static_cast<size_t>(count) : 0;
    if (static_cast<size_t>(count) != length && m_pLog)
        m_pLog->Log("Write TCP Failed: %d, %d", static_cast<int>(length), static_cast<int>(count));
    return ok;
}

bool CQV_MivoDevice_GenericTcp::Read(void* buffer, size_t length, size_t* read)
{
    if (!m_pSocket)
        return false;
    m_pSocket->SetCancelFlag(m_pCancel);
    return m_pSocket->Read(buffer, length, read);
}

#include "toolkit/core/CQV_TCPSocket.h"

#include <arpa/inet.h>
#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "toolkit/core/CQV_String.h"

namespace {

long MsSince(std::chrono::steady_clock::time_point start)
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

bool Cancelled(const std::atomic<bool>* flag) { return flag && flag->load(); }

// Connects within the time-out: an unplugged cutter must not hold the caller for
// the system's two minutes of retries. The socket stays blocking afterwards.
bool ConnectTo(int fd, const sockaddr_in& addr, int timeoutMs)
{
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0)
        return false;
    bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    if (!ok && (errno == EINPROGRESS || errno == EINTR)) {
        pollfd pfd{fd, POLLOUT, 0};
        int ready;
        do {
            ready = poll(&pfd, 1, timeoutMs);
        } while (ready < 0 && errno == EINTR);
        int error = 0;
        socklen_t len = sizeof error;
        ok = ready > 0 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
    }
    return fcntl(fd, F_SETFL, flags) == 0 && ok;
}

// Stream socket to an IPv4 host given as text; -1 when it cannot connect.
int ConnectStream(const std::string& host, int port, bool allowNames, int timeoutMs)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) {
        if (!allowNames)
            return -1;
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* res = nullptr;
        if (getaddrinfo(host.c_str(), nullptr, &hints, &res) != 0 || !res)
            return -1;
        addr.sin_addr = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr;
        freeaddrinfo(res);
    }
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (!ConnectTo(fd, addr, timeoutMs)) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

CQV_TCPSocket::CQV_TCPSocket(int type) : m_nType(type) {}

CQV_TCPSocket::~CQV_TCPSocket()
{
    Close();
}

bool CQV_TCPSocket::SetHost(const char* host)
{
    m_strHost = host ? host : "";
    return true;
}

bool CQV_TCPSocket::SetHost(const wchar_t* host)
{
    if (!host)
        return false;
    CQV_String wide(host);
    char* pValid = wide.DupValidUtf8();
    if (!pValid || !*pValid) {
        delete[] pValid;
        return false;
    }
    m_strHost = pValid;
    delete[] pValid;
    return true;
}

bool CQV_TCPSocket::SetPort(int port)
{
    m_nPort = port;
    return true;
}

bool CQV_TCPSocket::Open()
{
    // Reopening must not leak the earlier connection.
    Close();
    if (m_nPort <= 0 || m_nPort > 65535)
        return false;
    if (m_nType == 1) {
        int check = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (check < 0)
            return false;
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_port = htons(static_cast<uint16_t>(m_nPort));
        any.sin_addr.s_addr = htonl(INADDR_ANY);
        bool ok = ConnectTo(check, any, m_nConnectTimeoutMs);
        close(check);
        if (!ok)
            return false;
    }
    m_nSocket = ConnectStream(m_strHost, m_nPort, m_nType == 1, m_nConnectTimeoutMs);
    return m_nSocket >= 0;
}

bool CQV_TCPSocket::Close()
{
    if (m_nSocket >= 0) {
        close(m_nSocket);
        m_nSocket = -1;
    }
    return true;
}

bool CQV_TCPSocket::Write(const void* bytes, size_t length, long* written)
{
    long count = 0;
    if (written)
        *written = 0;
    if (m_nSocket < 0)
        return false;
    const char* p = static_cast<const char*>(bytes);
    size_t remaining = bytes ? length : 0;
    // The time-out counts from the last byte that moved, on a clock no date change moves.
    auto lastMoved = std::chrono::steady_clock::now();
    while (remaining > 0) {
        if (Cancelled(m_pCancel))
            return false;
        const long quietMs = MsSince(lastMoved);
        if (quietMs >= m_nWriteTimeoutMs)
            return false;
        pollfd pfd{m_nSocket, POLLOUT, 0};
        const int ready = poll(&pfd, 1, static_cast<int>(std::min<long>(kWaitSliceMs, m_nWriteTimeoutMs - quietMs)));
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready <= 0)
            continue;
        if (pfd.revents & (POLLERR | POLLNVAL))
            return false;
        if (!(pfd.revents & POLLOUT))
            continue;
        const ssize_t n = send(m_nSocket, p, remaining, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            count += n;
            p += n;
            remaining -= static_cast<size_t>(n);
            if (written)
                *written = count;
            lastMoved = std::chrono::steady_clock::now();
            continue;
        }
        // The peer is gone with bytes still unsent: that is a short write, not success.
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return false;
    }
    return true;
}

bool CQV_TCPSocket::Read(void* buffer, size_t size, size_t* got)
{
    if (got)
        *got = 0;
    if (m_nSocket < 0 || (!buffer && size > 0))
        return false;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (Cancelled(m_pCancel))
            return false;
        const long waitedMs = MsSince(start);
        if (waitedMs >= m_nReadTimeoutMs)
            return false;
        pollfd pfd{m_nSocket, POLLIN, 0};
        const int ready = poll(&pfd, 1, static_cast<int>(std::min<long>(kWaitSliceMs, m_nReadTimeoutMs - waitedMs)));
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready > 0)
            break;
    }
    ssize_t n;
    do {
        n = recv(m_nSocket, buffer, size, 0);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        return false;
    if (got)
        *got = static_cast<size_t>(n);
    return true;
}

void CQV_TCPSocket::SendTestCommands()
{
    static const char kTest[] = ";:H A L0 ECN U; PU0,500;PU0,0;!PG;";
    long written = 0;
    Write(kTest, sizeof kTest - 1, &written);
}

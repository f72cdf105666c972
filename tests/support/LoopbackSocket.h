#pragma once
// A listening TCP socket on 127.0.0.1 at a port the system picks, standing in for a
// network cutter; Accept takes one connection and keeps it until the end.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

class LoopbackSocket {
public:
    explicit LoopbackSocket(int backlog = 1)
    {
        m_Fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (m_Fd < 0 || bind(m_Fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(m_Fd, backlog) != 0 ||
            getsockname(m_Fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        m_nPort = ntohs(addr.sin_port);
    }
    ~LoopbackSocket()
    {
        if (m_Peer >= 0)
            close(m_Peer);
        if (m_Fd >= 0)
            close(m_Fd);
    }
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;
    int Accept()
    {
        m_Peer = accept(m_Fd, nullptr, nullptr);
        return m_Peer;
    }
    // Whether a connection waits to be accepted within that many milliseconds.
    bool PeerWaiting(int ms) const
    {
        pollfd p{m_Fd, POLLIN, 0};
        return m_Fd >= 0 && poll(&p, 1, ms) > 0;
    }
    int Peer() const { return m_Peer; }
    int Port() const { return m_nPort; }
    // 0 when the socket could not listen.
    int m_nPort = 0;

private:
    int m_Fd = -1;
    int m_Peer = -1;
};

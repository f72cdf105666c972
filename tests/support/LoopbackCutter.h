#pragma once
// A network cutter on 127.0.0.1 at a port the system picks: it takes each connection
// the driver opens and keeps every byte it receives, answering nothing.
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "tests/support/LoopbackSocket.h"
#include "tests/support/ReceivedWhenQuiet.h"

class LoopbackCutter {
public:
    LoopbackCutter() { m_Thread = std::thread([this] { Run(); }); }
    ~LoopbackCutter()
    {
        m_bStop = true;
        if (m_Thread.joinable())
            m_Thread.join();
    }
    LoopbackCutter(const LoopbackCutter&) = delete;
    LoopbackCutter& operator=(const LoopbackCutter&) = delete;

    bool IsReady() const { return m_Socket.Port() > 0; }
    // The host the user types; the port goes into the settings' network port.
    const std::string& Path() const { return m_Host; }
    int Port() const { return m_Socket.Port(); }
    std::string Received() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Received;
    }
    std::string ReceivedWhenQuiet() const
    {
        return mivora_test::ReceivedWhenQuiet([this] { return Received(); });
    }
    int Connections() const { return m_nConnections; }

private:
    void Run()
    {
        while (!m_bStop) {
            if (!m_Socket.PeerWaiting(50))
                continue;
            const int peer = m_Socket.Accept();
            if (peer < 0)
                continue;
            ++m_nConnections;
            // One job's connection at a time: read it until the driver closes it.
            while (!m_bStop) {
                pollfd p{peer, POLLIN, 0};
                if (poll(&p, 1, 50) <= 0)
                    continue;
                char buffer[4096];
                const ssize_t n = read(peer, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_Received.append(buffer, static_cast<size_t>(n));
            }
        }
    }

    LoopbackSocket m_Socket;
    std::string m_Host = "127.0.0.1";
    mutable std::mutex m_Mutex;
    std::string m_Received;
    std::atomic<int> m_nConnections{0};
    std::atomic<bool> m_bStop{false};
    std::thread m_Thread;
};

#pragma once
// A first-generation Karto cutter on a pseudo-terminal: the driver opens the follower
// path as a serial line, the fake reads the leader end, keeps every byte it received and
// answers the status, position, page-end, cancel, version and cutting queries.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "tests/support/PseudoTerminal.h"
#include "tests/support/ReceivedWhenQuiet.h"
#include "tests/support/StopReadingRoom.h"

class FakeKartoCutter {
public:
    FakeKartoCutter() { m_Thread = std::thread([this] { Run(); }); }
    ~FakeKartoCutter()
    {
        m_bStop = true;
        if (m_Thread.joinable())
            m_Thread.join();
    }
    FakeKartoCutter(const FakeKartoCutter&) = delete;
    FakeKartoCutter& operator=(const FakeKartoCutter&) = delete;

    bool IsReady() const { return m_Pty.IsReady(); }
    const std::string& Path() const { return m_Pty.Path(); }
    std::string Received() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Received;
    }
    // What has arrived once nothing more came for 100 ms: the last commands of a job are
    // not answered, so the driver may be done before the fake has read them.
    std::string ReceivedWhenQuiet() const
    {
        return mivora_test::ReceivedWhenQuiet([this] { return Received(); });
    }
    // When the last byte arrived.
    std::chrono::steady_clock::time_point LastReadAt() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_LastRead;
    }
    void ClearReceived()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Received.clear();
    }

    // What the cutter says; a silent cutter answers nothing at all.
    std::atomic<bool> m_bSilent{false};
    std::atomic<bool> m_bAnswerPageEnd{true};
    std::atomic<bool> m_bReady{true};
    // The head position it reports, in its own units (the cut offset included).
    std::atomic<int64_t> m_nHeadX{0}, m_nHeadY{0};
    // Once it has received this many bytes it reads nothing more (a cutter that stopped
    // taking data mid-job) until set back to -1.
    std::atomic<long> m_nStopReadingAfter{-1};

private:
    void Run()
    {
        std::string pending;
        while (!m_bStop) {
            const size_t room = mivora_test::StopReadingRoom(m_nStopReadingAfter, Received().size(), 256);
            if (room == 0)
                continue;
            pollfd p{m_Pty.Leader(), POLLIN, 0};
            if (poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN))
                continue;
            char buffer[256];
            const ssize_t n = read(m_Pty.Leader(), buffer, room);
            if (n <= 0)
                continue;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_Received.append(buffer, static_cast<size_t>(n));
                m_LastRead = std::chrono::steady_clock::now();
            }
            // A Pazzles job's end packet (no text has a zero byte): acknowledge, then end.
            if (!m_bSilent && n >= 2 && buffer[n - 2] == 0x00 && buffer[n - 1] == 0x38 &&
                write(m_Pty.Leader(), "\x06\x04", 2) < 0)
                continue;
            pending.append(buffer, static_cast<size_t>(n));
            for (size_t end; (end = pending.find(';')) != std::string::npos;) {
                Answer(pending.substr(0, end));
                pending.erase(0, end + 1);
            }
        }
    }
    void Answer(const std::string& command)
    {
        if (m_bSilent)
            return;
        std::string reply;
        if (command == "!MS")
            reply = m_bReady ? "!1;" : "!0;";
        else if (command == "!GBX")
            reply = "!" + std::to_string(m_nHeadX) + ";";
        else if (command == "!GBY")
            reply = "!" + std::to_string(m_nHeadY) + ";";
        else if (command == "PG" && m_bAnswerPageEnd)
            reply = "!1;";
        else if (command == "!CAN")
            reply = "!1;";
        else if (command == "!V")
            reply = "!KT-1.05;";
        else if (command == "!CUT")
            reply = "!0;";
        if (!reply.empty() && write(m_Pty.Leader(), reply.data(), reply.size()) < 0)
            return;
    }

    mivora_test::PseudoTerminal m_Pty;
    std::atomic<bool> m_bStop{false};
    mutable std::mutex m_Mutex;
    std::string m_Received;
    std::chrono::steady_clock::time_point m_LastRead;
    std::thread m_Thread;
};

#pragma once
// A GPGL cutter on a pseudo-terminal: the driver opens the follower path as a serial
// line, the fake reads the leader end, keeps every byte it received and answers each
// status query (ESC 05) with "0" and ETX, as a ready cutter does; a silent one answers
// nothing. Scripted replies (a mark search's) answer the next queries, the Graphtec's
// ESC "." ... ":" queries too, one reply a query. A stalled one stops reading after a
// given count of bytes. One that hangs up closes its end of the line, as a cutter whose
// cable was pulled: the driver's writes fail from then on.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "tests/support/PseudoTerminal.h"
#include "tests/support/ReceivedWhenQuiet.h"
#include "tests/support/StopReadingRoom.h"

class FakeGpglCutter {
public:
    FakeGpglCutter() { m_Thread = std::thread([this] { Run(); }); }
    ~FakeGpglCutter()
    {
        m_bStop = true;
        if (m_Thread.joinable())
            m_Thread.join();
    }
    FakeGpglCutter(const FakeGpglCutter&) = delete;
    FakeGpglCutter& operator=(const FakeGpglCutter&) = delete;

    bool IsReady() const { return m_Pty.IsReady(); }
    const std::string& Path() const { return m_Pty.Path(); }
    std::string Received() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Received;
    }
    // What has arrived once nothing more came for 100 ms.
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

    std::atomic<bool> m_bSilent{false};
    // Once it has received this many bytes it reads nothing more (a cutter that stopped
    // taking data mid-job) until set back to -1.
    std::atomic<long> m_nStopReadingAfter{-1};
    // Returns once the line is down.
    void HangUp()
    {
        m_bHangUp = true;
        while (!m_bHungUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    void Script(std::initializer_list<std::string> replies)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Replies.assign(replies.begin(), replies.end());
    }

private:
    void Run()
    {
        bool escape = false, query = false;
        std::string word;
        while (!m_bStop) {
            if (m_bHangUp) {
                if (!m_bHungUp)
                    m_Pty.CloseLeader();
                m_bHungUp = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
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
            for (ssize_t i = 0; i < n; ++i) {
                const char c = buffer[i];
                if (query) {
                    if (c != ':') {
                        word += c;
                        continue;
                    }
                    // "C10:" opens commands; "C1:" and "C11:" ask for the search's state.
                    query = false;
                    if (word == "C1" || word == "C11")
                        Answer(false);
                    continue;
                }
                if (escape && c == 0x05)
                    Answer(true);
                query = escape && c == '.';
                word.clear();
                escape = !escape && c == 0x1B;
            }
        }
    }
    void Answer(bool status)
    {
        if (m_bSilent)
            return;
        std::string reply;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (!m_Replies.empty()) {
                reply = m_Replies.front();
                m_Replies.pop_front();
            } else if (status) {
                reply = "0\x03";
            }
        }
        if (!reply.empty() && write(m_Pty.Leader(), reply.data(), reply.size()) < 0)
            return;
    }

    mivora_test::PseudoTerminal m_Pty;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bHangUp{false}, m_bHungUp{false};
    mutable std::mutex m_Mutex;
    std::string m_Received;
    std::chrono::steady_clock::time_point m_LastRead;
    std::deque<std::string> m_Replies;
    std::thread m_Thread;
};

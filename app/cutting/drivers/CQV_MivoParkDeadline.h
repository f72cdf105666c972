#pragma once
// A cancel flag that raises itself after a while. The park after a cancel writes with
// it in place of the user's flag: a cutter that stopped reading holds the park for
// that long, not for the whole write time-out.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class CQV_MivoParkDeadline {
public:
    static constexpr int64_t kParkAfterCancelMs = 1500;

    explicit CQV_MivoParkDeadline(int64_t ms = kParkAfterCancelMs)
        : m_Thread([this, ms] {
              std::unique_lock<std::mutex> lock(m_Mutex);
              if (!m_Wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_bDone; }))
                  m_bExpired = true;
          })
    {
    }
    ~CQV_MivoParkDeadline()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_bDone = true;
        }
        m_Wake.notify_all();
        m_Thread.join();
    }
    CQV_MivoParkDeadline(const CQV_MivoParkDeadline&) = delete;
    CQV_MivoParkDeadline& operator=(const CQV_MivoParkDeadline&) = delete;

    const std::atomic<bool>* Flag() const { return &m_bExpired; }
    bool Expired() const { return m_bExpired.load(); }

private:
    std::atomic<bool> m_bExpired{false};
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_bDone = false;
    std::thread m_Thread;
};

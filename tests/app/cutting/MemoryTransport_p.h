#pragma once
// A transport that keeps what is written and answers reads from a queue, in place of a
// cutter.
#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <vector>
#include <string>

#include "app/cutting/drivers/CQV_MivoDevice_GenericBase.h"

class MemoryTransport : public CQV_MivoDevice_GenericBase {
public:
    explicit MemoryTransport(CQV_MivoCutter* cutter = nullptr, int* deletions = nullptr)
        : CQV_MivoDevice_GenericBase(cutter), m_pDeletions(deletions) {}
    ~MemoryTransport() override
    {
        if (m_pDeletions)
            ++*m_pDeletions;
    }
    bool Open(int64_t, int64_t, const char*) override { return m_bFindable; }
    bool OpenPort(const QV_SERIAL_SETTINGS*) override
    {
        m_bOpen = m_bOpenable;
        return m_bOpen;
    }
    bool Close() override
    {
        m_bOpen = false;
        return true;
    }
    bool Write(const void* data, size_t length, size_t* written) override
    {
        if (m_nWritesBeforePull == 0)
            m_bPulled = true;
        else if (m_nWritesBeforePull > 0)
            --m_nWritesBeforePull;
        if (m_OnWrite)
            m_OnWrite();
        if (!m_bOpen || m_bPulled) {
            if (written)
                *written = 0;
            return false;
        }
        if (m_bTakesNothing) {
            if (written)
                *written = 0;
            return true;
        }
        m_WriteSizes.push_back(length);
        m_Sent.append(static_cast<const char*>(data), length);
        if (written)
            *written = length;
        return true;
    }
    bool Read(void* buffer, size_t length, size_t* read) override
    {
        size_t n = 0;
        if (!m_Answers.empty()) {
            std::string& a = m_Answers.front();
            n = std::min(length, a.size());
            memcpy(buffer, a.data(), n);
            a.erase(0, n);
            if (a.empty())
                m_Answers.pop_front();
        }
        if (read)
            *read = n;
        return m_bOpen && !m_bPulled;
    }

    std::string m_Sent;
    // The length of each write that went through, in order.
    std::vector<size_t> m_WriteSizes;
    // Runs before each write (a test's cancel at a chosen point).
    std::function<void()> m_OnWrite;
    std::deque<std::string> m_Answers;
    bool m_bFindable = true;
    bool m_bOpenable = true;
    bool m_bOpen = false;
    bool m_bPulled = false;
    // A stalled link: every write answers success with no byte taken.
    bool m_bTakesNothing = false;
    // The cable comes out after this many writes (never when negative).
    int m_nWritesBeforePull = -1;
    int* m_pDeletions;
};

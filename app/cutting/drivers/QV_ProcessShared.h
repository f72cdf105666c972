#pragma once
// A value the whole program run shares between threads, read and written as a whole
// under its own lock: driver state that must outlive one driver object.
#include <mutex>

template <class T>
class QV_ProcessShared {
public:
    T Get()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        return m_Value;
    }
    void Set(const T& value)
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Value = value;
    }
    // Runs `change` on the value under the lock.
    template <class Change>
    void Update(Change change)
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        change(m_Value);
    }

private:
    std::mutex m_Lock;
    T m_Value{};
};

#pragma once
// While it lives, a serial write that moves no byte gives up after `ms` instead of the
// line's ten seconds: a stalled cutter's send ends as it would, only sooner.
#include <cstdint>

#include "toolkit/devices/QV_SerialLine.h"

namespace mivora_test {

class ShortSerialWriteWait {
public:
    explicit ShortSerialWriteWait(int64_t ms) : m_nMs(ms), m_nSaved(QV_SerialLine::s_nWriteWaitCapMs.exchange(ms)) {}
    ~ShortSerialWriteWait() { QV_SerialLine::s_nWriteWaitCapMs = m_nSaved; }
    ShortSerialWriteWait(const ShortSerialWriteWait&) = delete;
    ShortSerialWriteWait& operator=(const ShortSerialWriteWait&) = delete;
    double Seconds() const { return static_cast<double>(m_nMs) / 1000.0; }

private:
    int64_t m_nMs;
    int64_t m_nSaved;
};

}  // namespace mivora_test

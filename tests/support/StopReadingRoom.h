#pragma once
// For fake cutters that stop reading after a count of bytes: how much the next read
// may take, or 0 while the fake holds still (it then sleeps a moment).
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <thread>

namespace mivora_test {

inline size_t StopReadingRoom(long stopAfter, size_t have, size_t room)
{
    if (stopAfter < 0)
        return room;
    if (have >= static_cast<size_t>(stopAfter)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return 0;
    }
    return std::min(room, static_cast<size_t>(stopAfter) - have);
}

}  // namespace mivora_test

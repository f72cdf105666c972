#pragma once
// What a fake cutter has received once nothing more came for 100 ms (five seconds at
// the most): the last commands of a job are not answered, so the driver may be done
// before the fake has read them.
#include <chrono>
#include <string>
#include <thread>

namespace mivora_test {

template <typename Received>
std::string ReceivedWhenQuiet(Received received)
{
    std::string last = received();
    for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::string now = received();
        if (now == last)
            return now;
        last = now;
    }
    return last;
}

}  // namespace mivora_test

#pragma once
// xdotool run beside the event loop, which keeps serving the X events while it
// moves and clicks: what the real-window checks drive the program with.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/ui/WaitForEvents.h"

namespace mivora_test {

// True when xdotool ran to its end within 20 s; each pass of the loop calls
// onPass when given.
inline bool RunXdotool(const std::string& arguments, const std::function<void()>& onPass = {})
{
    std::atomic<int> done{0};
    const std::string command = "xdotool " + arguments;
    std::thread driver([command, &done] { done = std::system(command.c_str()) == 0 ? 1 : 2; });
    WaitForEventsUntil([&done] { return done != 0; }, 20000, onPass);
    driver.join();
    return done == 1;
}

} // namespace mivora_test

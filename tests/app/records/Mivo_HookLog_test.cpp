/*
 * Checks that calling an empty hook logs one line per hook name until the log is reset, by
 * counting phrases in the captured text.
 */
#include "app/records/Mivo_HookLog.h"

#include <gtest/gtest.h>
#include <string>

#include "tests/support/LogCapture.h"

namespace {

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(HookLog, AnEmptyHookIsNotedOncePerHook)
{
    Mivo_ResetHookLog();
    QV_TestLogCapture log;
    Mivo_HookEmpty("test one");
    Mivo_HookEmpty("test one");
    Mivo_HookEmpty("test two");
    EXPECT_EQ(Count(log.Text(), "the test one hook was called before it was installed"), 1u) << log.Text();
    EXPECT_EQ(Count(log.Text(), "the test two hook was called before it was installed"), 1u) << log.Text();
    Mivo_ResetHookLog();
    Mivo_HookEmpty("test one");
    // The capture still holds the line from before the reset, so one new line brings the total to
    // 2.
    EXPECT_EQ(Count(log.Text(), "the test one hook"), 2u) << log.Text();
    Mivo_HookEmpty(nullptr);  // no name is still a line, not a crash
    Mivo_ResetHookLog();
}

} // namespace

#include "toolkit/devices/CQV_UsbDeviceCh375.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "tests/toolkit/devices/CancelledWrite_p.h"

namespace {

// The chip's packet calls played from a script of replies: each reply is the first byte
// the cutter answers with, or -1 for a read that times out with nothing.
class ScriptedCh375 : public CQV_UsbDeviceCh375 {
public:
    std::deque<int> replies;
    std::vector<size_t> packets;
    int reads = 0;
    bool IsOpen() const override { return true; }
    bool WritePacket(const void*, size_t length, size_t* written) override
    {
        packets.push_back(length);
        *written = length;
        return true;
    }
    bool ReadPacket(void* buffer, size_t, size_t* read) override
    {
        ++reads;
        const int reply = replies.empty() ? -1 : replies.front();
        if (!replies.empty())
            replies.pop_front();
        *read = reply < 0 ? 0 : 1;
        if (reply >= 0)
            static_cast<uint8_t*>(buffer)[0] = static_cast<uint8_t>(reply);
        return reply >= 0;
    }
};

}  // namespace

TEST(Ch375AcknowledgedWriteTest, RepliesDecideThePacket)
{
    struct Case {
        const char* name;
        std::deque<int> replies;
        bool ok;
        int reads;
    };
    const Case cases[] = {
        {"0x11 acknowledges at once", {0x11}, true, 1},
        {"0x13 keeps it reading", {0x13, 0x13, 0x11}, true, 3},
        {"silence, then 0x11 on the fifth read", {-1, -1, -1, -1, 0x11}, true, 5},
        {"five misses fail the write", {0x13, -1, 0x13, -1, 0x13, 0x11}, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedCh375 chip;
        chip.replies = c.replies;
        size_t written = 0;
        EXPECT_EQ(chip.Write("PU0,0;", 6, &written), c.ok);
        EXPECT_EQ(written, 6u);
        EXPECT_EQ(chip.reads, c.reads);
        EXPECT_EQ(chip.GetAcknowledgedCount(), c.ok ? 1 : 0);
    }
}

TEST(Ch375AcknowledgedWriteTest, TheFirstWaitHappensOncePerDevice)
{
    ScriptedCh375 chip;
    chip.replies = {0x11, 0x11, 0x11};
    size_t written = 0;
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(chip.Write("A", 1, &written));
    EXPECT_GE(mivora_test::MsSince(start), 200);
    start = std::chrono::steady_clock::now();
    ASSERT_TRUE(chip.Write("B", 1, &written));
    ASSERT_TRUE(chip.Write("C", 1, &written));
    EXPECT_LT(mivora_test::MsSince(start), 200);
    EXPECT_EQ(chip.GetAcknowledgedCount(), 3);
}

TEST(Ch375AcknowledgedWriteTest, LongDataGoesInAcknowledgedPacketsOf64Bytes)
{
    ScriptedCh375 chip;
    chip.replies = {0x11, 0x11, 0x11};
    const std::string data(150, 'x');
    size_t written = 0;
    EXPECT_TRUE(chip.Write(data.data(), data.size(), &written));
    EXPECT_EQ(written, data.size());
    EXPECT_EQ(chip.packets, (std::vector<size_t>{64, 64, 22}));
    EXPECT_FALSE(chip.Write("", 0, &written));
}

/*
 * Tests the waiting loop of QV_TransferByProgress with scripted steps in place of a device, and
 * then a libusb device whose ids are not present. The loop hands a step the length and a slice of
 * time; the step reports how many bytes moved and whether it moved, timed out or failed. From this
 * the loop builds a result with the bytes done, a time-out mark and a reason. The time limit runs
 * from the last byte moved, so a slow device may take far longer in all.
 */
#include "toolkit/devices/QV_TransferByProgress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/support/TestTempDir.h"
#include "tests/toolkit/devices/CancelledWrite_p.h"
#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/devices/CQV_DeviceLibUsb.h"

namespace {

using Clock = std::chrono::steady_clock;

using mivora_test::MsSince;

// A device that takes `perWait` bytes a wait until it has taken `stallAfter`, then waits
// out each slice taking nothing.
struct ScriptedDevice {
    size_t perWait = 64;
    size_t stallAfter = SIZE_MAX;
    size_t taken = 0;
    unsigned longestSlice = 0;
    bool failAtStall = false;
    QV_TransferStepResult operator()(size_t, size_t length, unsigned sliceMs, size_t* moved)
    {
        longestSlice = std::max(longestSlice, sliceMs);
        // The comparison guards the unsigned subtraction, which would wrap below zero. With
        // stallAfter at 100 and 64 bytes a wait, the room is 100, 36 and 0, so the steps move 64,
        // 36 and then nothing.
        const size_t room = stallAfter > taken ? stallAfter - taken : 0;
        *moved = std::min({perWait, length, room});
        taken += *moved;
        if (*moved == 0) {
            if (failAtStall)
                return QV_TransferStepResult::Failed;
            // Sleeps for the whole slice, as a library call does when its own time-out runs out; a
            // scripted failure returns above without waiting.
            std::this_thread::sleep_for(std::chrono::milliseconds(sliceMs));
            return QV_TransferStepResult::TimedOut;
        }
        return QV_TransferStepResult::Moved;
    }
};

}  // namespace

// A transfer's time-out once applied to each wait of the library call, so it ended far
// later than its stated limit, and a cancel was not seen while it waited.
TEST(TransferByProgressTest, StalledWriteEndsAfterItsLimitCountedFromTheLastByte)
{
    ScriptedDevice device;
    device.stallAfter = 20 * 1024;
    const auto start = Clock::now();
    const QV_TRANSFER_RESULT r =
        QV_TransferByProgress(256 * 1024, 300, nullptr, false, [&](auto... a) { return device(a...); });
    const int64_t took = MsSince(start);
    EXPECT_EQ(r.nDone, 20u * 1024);
    EXPECT_TRUE(r.bTimedOut);
    EXPECT_STREQ(r.pReason, "timed out");
    EXPECT_GE(took, 300);
    EXPECT_LT(took, 300 + 200);
    // The slice bounds how long a single wait can last, and with it the delay before a cancel is
    // noticed.
    EXPECT_LE(device.longestSlice, kQV_TransferSliceMs);
}

TEST(TransferByProgressTest, SlowButSteadyDeviceTakesTheWholeWrite)
{
    // 1 KB every 10 ms for a 256 KB write: far longer than the 200 ms limit in all.
    const QV_TRANSFER_RESULT r = QV_TransferByProgress(256 * 1024, 200, nullptr, false,
                                                       [](size_t, size_t length, unsigned, size_t* moved) {
                                                           std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                                           *moved = std::min<size_t>(1024, length);
                                                           return QV_TransferStepResult::Moved;
                                                       });
    EXPECT_EQ(r.nDone, 256u * 1024);
    // A null reason is how a complete transfer is told from one that ended early.
    EXPECT_EQ(r.pReason, nullptr);
}

TEST(TransferByProgressTest, CancelStopsAWaitWithinOneSlice)
{
    ScriptedDevice device;
    // The device takes seven steps of 64 and one of 52, then stalls, so the cancel arrives while
    // the loop is waiting.
    device.stallAfter = 500;
    std::atomic<bool> cancel{false};
    QV_TRANSFER_RESULT r;
    const mivora_test::CancelledWrite result = mivora_test::CancelWriteAfter(cancel, std::chrono::milliseconds(1000), [&] {
        // A limit of 0 does not end the wait at once: the transfer is still running when the flag
        // is raised after 1000 ms.
        r = QV_TransferByProgress(4096, 0, &cancel, false, [&](auto... a) { return device(a...); });
        return r.pReason == nullptr;
    });
    EXPECT_FALSE(result.ok);
    EXPECT_LE(result.msAfterCancel, 100 + 20);
    EXPECT_EQ(r.nDone, 500u);
    EXPECT_STREQ(r.pReason, "cancelled");
}

TEST(TransferByProgressTest, ReadsAnswerOnTheFirstDataOrFailQuietlyAfterTheLimit)
{
    struct Case {
        const char* name;
        size_t stallAfter;
        size_t done;
        bool timedOut;
    };
    const Case cases[] = {{"nothing comes", 0, 0, true}, {"some bytes come", 10, 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDevice device;
        device.stallAfter = c.stallAfter;
        const auto start = Clock::now();
        // With true as the fourth argument the transfer ends on the first data: 10 of 64 bytes
        // count as an answer with no time-out. With nothing at all it waits out the 250 ms.
        const QV_TRANSFER_RESULT r = QV_TransferByProgress(64, 250, nullptr, true, [&](auto... a) { return device(a...); });
        EXPECT_EQ(r.nDone, c.done);
        EXPECT_EQ(r.bTimedOut, c.timedOut);
        EXPECT_LT(MsSince(start), 250 + 200);
    }
}

TEST(TransferByProgressTest, FailedWaitEndsAtOnceAsUnplugged)
{
    ScriptedDevice device;
    device.stallAfter = 100;
    device.failAtStall = true;
    const QV_TRANSFER_RESULT r = QV_TransferByProgress(4096, 5000, nullptr, false, [&](auto... a) { return device(a...); });
    // The bytes taken before the failure still count, so the caller learns how far the transfer
    // got.
    EXPECT_EQ(r.nDone, 100u);
    EXPECT_STREQ(r.pReason, "unplugged");
}

TEST(UsbTransportTest, IdsThatAreNotPresentFailAtOnceNamingThem)
{
    mivora_test::TempDir dir;
    CQV_LogFile log;
    ASSERT_TRUE(log.SetPath(CQV_Path(dir.path + "/usb.txt")));
    CQV_DeviceLibUsb usb;
    usb.SetLog(&log);
    const auto start = Clock::now();
    EXPECT_FALSE(usb.Open(0x0b4d, 0xfffe, ""));
    EXPECT_FALSE(usb.OpenPort(nullptr));
    // Starts at 5 so that the check for 0 shows that a failed Write clears the count.
    size_t written = 5;
    EXPECT_FALSE(usb.Write("x", 1, &written));
    EXPECT_EQ(written, 0u);
    EXPECT_LT(MsSince(start), 1000);
    EXPECT_NE(mivora_test::ReadWholeFile(dir.path + "/usb.txt").find("0b4d:fffe: not found"), std::string::npos);
}

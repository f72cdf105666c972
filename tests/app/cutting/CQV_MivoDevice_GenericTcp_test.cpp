// The network transport takes its time-outs from the user's settings and its cancel
// from the job: a cutter that stops reading fails the write one time-out after the last
// byte moved, and a cancel ends the wait at once.
#include "app/cutting/drivers/CQV_MivoDevice_GenericTcp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "tests/support/LoopbackSocket.h"
#include "toolkit/devices/QV_DevicePort.h"

namespace {

using TcpClock = std::chrono::steady_clock;

long TcpMsSince(TcpClock::time_point start)
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(TcpClock::now() - start).count());
}

// A cutter on loopback that takes the connection and never reads from it.
using DeafCutter = LoopbackSocket;

bool OpenTo(CQV_MivoDevice_GenericTcp& t, DeafCutter& cutter, int64_t writeTimeout, int64_t readTimeout)
{
    QV_SERIAL_SETTINGS settings;
    settings.nTcpPort = cutter.m_nPort;
    settings.nWriteTimeout = writeTimeout;
    settings.nReadTimeout = readTimeout;
    if (!t.SetHost("127.0.0.1", cutter.m_nPort) || !t.OpenPort(&settings))
        return false;
    return cutter.Accept() >= 0;
}

TEST(NetworkTransport, StalledCutterFailsTheWriteAfterTheSettingsTimeOut)
{
    DeafCutter cutter;
    CQV_MivoDevice_GenericTcp t(nullptr);
    ASSERT_TRUE(OpenTo(t, cutter, 600, 500));
    const std::vector<char> job(64 << 20, 'U');
    size_t written = 0;
    const TcpClock::time_point start = TcpClock::now();
    EXPECT_FALSE(t.Write(job.data(), job.size(), &written));
    const long took = TcpMsSince(start);
    EXPECT_GT(written, 0u);
    EXPECT_LT(written, job.size());
    // The kernel's buffers fill at once; then nothing moves for 600 ms.
    EXPECT_GE(took, 550);
    EXPECT_LT(took, 1600);
}

TEST(NetworkTransport, CancelEndsAStalledWriteWithinATenthOfASecond)
{
    DeafCutter cutter;
    CQV_MivoDevice_GenericTcp t(nullptr);
    ASSERT_TRUE(OpenTo(t, cutter, 0, 500));  // 0: ten seconds without a byte moving
    std::atomic<bool> cancel{false};
    t.SetCancelFlag(&cancel);
    // Made before the user's clock starts: filling 64 MB on a loaded machine took longer
    // than the user waits, so the cancel came before the write began and the time
    // measured was the filling's.
    const std::vector<char> job(64 << 20, 'U');
    TcpClock::time_point cancelledAt;
    std::thread user([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        cancelledAt = TcpClock::now();
        cancel = true;
    });
    size_t written = 0;
    EXPECT_FALSE(t.Write(job.data(), job.size(), &written));
    const TcpClock::time_point ended = TcpClock::now();
    user.join();
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(ended - cancelledAt).count(), 100);
}

// Reads once waited thirty seconds whatever the settings said.
TEST(NetworkTransport, ReadWaitsTheSettingsReadTimeOut)
{
    DeafCutter cutter;
    CQV_MivoDevice_GenericTcp t(nullptr);
    ASSERT_TRUE(OpenTo(t, cutter, 0, 300));
    char buffer[16];
    size_t got = 7;
    const TcpClock::time_point start = TcpClock::now();
    EXPECT_FALSE(t.Read(buffer, sizeof buffer, &got));
    const long took = TcpMsSince(start);
    EXPECT_EQ(got, 0u);
    EXPECT_GE(took, 280);
    EXPECT_LT(took, 1300);
}

}  // namespace

/*
 * Runs a serial line against a pseudo-terminal whose leader end the test holds, so the test
 * decides how fast written bytes are drained, or whether they are at all. The fixture sets up the
 * terminal and the log, a test opens the line with its own time-outs, and an optional thread
 * drains the leader while the test waits in Write. That thread shares an atomic stop flag and an
 * atomic byte count with the test. The checks compare elapsed time, byte counts and log text, with
 * slack in the upper limits for a busy machine.
 */
#include "toolkit/devices/QV_SerialLine.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestTempDir.h"
#include "tests/toolkit/devices/CancelledWrite_p.h"
#include "toolkit/core/CQV_LogFile.h"

namespace {

using Clock = std::chrono::steady_clock;

using mivora_test::MsSince;

// A pseudo-terminal whose leader end plays the cutter; the line opens the follower.
class SerialLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[128] = {};
        // The test keeps this follower descriptor open beside the one the line opens by name, so
        // the leader sees no hang-up when the line closes between two cases.
        ASSERT_EQ(openpty(&m_Leader, &m_Follower, name, nullptr, nullptr), 0);
        m_Path = name;
        m_LogPath = m_Dir.path + "/line.txt";
        ASSERT_TRUE(m_Log.SetPath(CQV_Path(m_LogPath)));
    }
    void TearDown() override
    {
        // The reader has to end before the leader is closed, since it would otherwise go on
        // reading from a descriptor number that may already be reused.
        StopReader();
        m_Line.Close();
        if (m_Follower >= 0)
            close(m_Follower);
        if (m_Leader >= 0)
            close(m_Leader);
    }
    bool OpenLine(int64_t writeTimeoutMs, int64_t readTimeoutMs = 200)
    {
        QV_SERIAL_SETTINGS s;
        s.nFlowControl = 0;
        s.nWriteTimeout = writeTimeoutMs;
        s.nReadTimeout = readTimeoutMs;
        return m_Line.Open(m_Path.c_str(), s, &m_Log);
    }
    // Reads `chunk` bytes every `pauseMs` until `stopAfter` bytes came (0: never stops).
    void StartReader(size_t chunk, int pauseMs, size_t stopAfter)
    {
        // Without O_NONBLOCK the thread could wait in read for bytes that never come, would not
        // look at the stop flag, and StopReader would hang in join.
        fcntl(m_Leader, F_SETFL, fcntl(m_Leader, F_GETFL) | O_NONBLOCK);
        m_Reader = std::thread([this, chunk, pauseMs, stopAfter] {
            std::vector<char> buffer(chunk);
            while (!m_bStop && (stopAfter == 0 || m_nReceived < stopAfter)) {
                // The last read is cut short so that exactly stopAfter bytes are taken: with 20000
                // of 20480 received, it asks for 480 and not 1024.
                const size_t want = stopAfter ? std::min(chunk, stopAfter - m_nReceived) : chunk;
                const ssize_t n = read(m_Leader, buffer.data(), want);
                if (n > 0)
                    m_nReceived += static_cast<size_t>(n);
                std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            }
        });
    }
    void StopReader()
    {
        // The flag is set before the join, or a reader without a limit would never end. The
        // joinable check lets this run twice, or with no reader started, as happens when a test
        // and TearDown both call it.
        m_bStop = true;
        if (m_Reader.joinable())
            m_Reader.join();
    }
    std::string LogText() const { return mivora_test::ReadWholeFile(m_LogPath); }

    mivora_test::TempDir m_Dir;
    std::string m_LogPath;
    CQV_LogFile m_Log;
    int m_Leader = -1;
    int m_Follower = -1;
    std::string m_Path;
    QV_SerialLine m_Line;
    std::thread m_Reader;
    std::atomic<bool> m_bStop{false};
    std::atomic<size_t> m_nReceived{0};
};

}  // namespace

// The write time-out once restarted on every wait, so a cutter that had stopped reading
// held the job for far longer than its limit.
TEST_F(SerialLineTest, StalledWriteEndsWithinItsTimeOutCountedFromTheLastByte)
{
    struct Case {
        const char* name;
        size_t stopAfter;  // bytes the reader takes before it stops; 0 reads nothing
    };
    const Case cases[] = {{"reader never reads", 0}, {"reader stops after 20 KB", 20 * 1024}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // StopReader leaves the flag set after the first case, and the reader of the second would
        // then quit before taking a byte.
        m_bStop = false;
        m_nReceived = 0;
        ASSERT_TRUE(OpenLine(400));
        if (c.stopAfter)
            StartReader(1024, 1, c.stopAfter);
        // Far more than the terminal's buffer and the reader's 20 KB together, so the write cannot
        // finish. Some bytes fit into the buffer even when nobody reads, so written ends above
        // zero in both cases.
        std::vector<char> data(512 * 1024, 'x');
        size_t written = 0;
        const auto start = Clock::now();
        EXPECT_FALSE(m_Line.Write(data.data(), data.size(), &written));
        const int64_t took = MsSince(start);
        // The wait after the last byte alone lasts 400 ms, which gives the lower bound. The 1500
        // ms on top cover the time the reader spends on its 20 KB.
        EXPECT_GE(took, 400);
        EXPECT_LT(took, 400 + 1500);
        EXPECT_GT(written, 0u);
        EXPECT_LT(written, data.size());
        StopReader();
        m_Line.Close();
        // Both cases use the same terminal, so the bytes nobody read are dropped before the next
        // one opens it.
        tcflush(m_Leader, TCIOFLUSH);
        EXPECT_NE(LogText().find(m_Path + " stopped after"), std::string::npos);
        EXPECT_NE(LogText().find("timed out"), std::string::npos);
    }
}

TEST_F(SerialLineTest, SlowReaderThatKeepsDrainingReceivesTheWholeWrite)
{
    // The write time-out is far shorter than the whole transfer takes.
    ASSERT_TRUE(OpenLine(300));
    // 256 reads of 1 KB with 10 ms between them take over 2.5 s, more than eight times the limit.
    // The write can succeed only if the limit starts anew whenever bytes move.
    StartReader(1024, 10, 0);
    std::vector<char> data(256 * 1024, 'y');
    size_t written = 0;
    EXPECT_TRUE(m_Line.Write(data.data(), data.size(), &written));
    EXPECT_EQ(written, data.size());
    const auto start = Clock::now();
    // Write may return while the last bytes are still in the terminal's buffer, so the reader gets
    // up to 5 s to collect them.
    while (m_nReceived < data.size() && MsSince(start) < 5000)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(m_nReceived.load(), data.size());
}

// Cancel was not looked at while a write waited, so a stopped cutter could not be let go.
TEST_F(SerialLineTest, CancelReachesAStalledWrite)
{
    ASSERT_TRUE(OpenLine(0));  // 0: the default limit of 10 s
    std::atomic<bool> cancel{false};
    m_Line.SetCancelFlag(&cancel);
    std::vector<char> data(512 * 1024, 'z');
    size_t written = 0;
    // The buffer is full long before the flag is raised after 1000 ms, and the 10 s limit is still
    // far off, so an end within 100 ms of the cancel has to come from the flag.
    const mivora_test::CancelledWrite result = mivora_test::CancelWriteAfter(
        cancel, std::chrono::milliseconds(1000), [&] { return m_Line.Write(data.data(), data.size(), &written); });
    EXPECT_FALSE(result.ok);
    EXPECT_LE(result.msAfterCancel, 100);
    EXPECT_GT(written, 0u);
    EXPECT_LT(written, data.size());
    EXPECT_NE(LogText().find("cancelled"), std::string::npos);
}

TEST_F(SerialLineTest, CancelReachesAWaitingRead)
{
    ASSERT_TRUE(OpenLine(0, 0));
    std::atomic<bool> cancel{false};
    m_Line.SetCancelFlag(&cancel);
    char buffer[16];
    size_t got = 0;
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel = true;
    });
    const auto start = Clock::now();
    // A cancelled read returns false, while one that runs out of time returns true with zero
    // bytes, so a caller can tell the two apart.
    EXPECT_FALSE(m_Line.Read(buffer, sizeof buffer, &got));
    canceller.join();
    EXPECT_LT(MsSince(start), 300 + 200);
    EXPECT_EQ(got, 0u);
}

TEST_F(SerialLineTest, SilentCutterReadReturnsNothingWithinTheReadTimeOut)
{
    ASSERT_TRUE(OpenLine(0, 250));
    char buffer[16];
    // Starts at 1 so that the check for 0 proves that Read sets the count even when nothing
    // arrives.
    size_t got = 1;
    const auto start = Clock::now();
    EXPECT_TRUE(m_Line.Read(buffer, sizeof buffer, &got));
    const int64_t took = MsSince(start);
    EXPECT_EQ(got, 0u);
    EXPECT_GE(took, 250);
    EXPECT_LT(took, 250 + 300);
}

TEST_F(SerialLineTest, OtherEndClosedMidWriteEndsAtOnceAsUnplugged)
{
    ASSERT_TRUE(OpenLine(5000));
    std::thread closer([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        close(m_Leader);
        // Keeps TearDown from closing the same descriptor number a second time.
        m_Leader = -1;
    });
    std::vector<char> data(512 * 1024, 'w');
    size_t written = 0;
    const auto start = Clock::now();
    EXPECT_FALSE(m_Line.Write(data.data(), data.size(), &written));
    closer.join();
    // The bound of 1300 ms lies well below the 5000 ms time-out, so the write has to end because
    // of the hang-up.
    EXPECT_LT(MsSince(start), 300 + 1000);
    EXPECT_NE(LogText().find("unplugged"), std::string::npos);
}

TEST_F(SerialLineTest, MissingPathFailsAtOnceNamingThePathAndTheReason)
{
    QV_SERIAL_SETTINGS s;
    const auto start = Clock::now();
    EXPECT_FALSE(m_Line.Open("/dev/mivora-no-such-cutter", s, &m_Log));
    EXPECT_LT(MsSince(start), 200);
    EXPECT_NE(LogText().find("/dev/mivora-no-such-cutter: not found"), std::string::npos);
}

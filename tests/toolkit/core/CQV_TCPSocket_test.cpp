/*
 * Runs CQV_TCPSocket against listeners on the loopback interface and checks the bytes that arrive,
 * the reported counts and how long a blocked call lasts. In most tests the fixture opens the
 * socket and accepts the connection, after which the test plays the remote end through the
 * accepted descriptor. Where a write is larger than the kernel will buffer, a second thread reads,
 * or the peer stays silent on purpose to force a time-out or a cancel. Data shared with such a
 * thread is looked at only after the thread has been joined.
 */
#include "toolkit/core/CQV_TCPSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/LoopbackSocket.h"

namespace {

// A listener on 127.0.0.1 with a port the kernel picks.
using Listener = LoopbackSocket;

// TCP keeps no message borders, so one send may arrive in several pieces; the loop collects until
// at least `want` bytes are in. It returns less on end of stream or error, and blocks while an
// open peer sends too little.
std::string ReadAll(int fd, size_t want)
{
    std::string out;
    char buf[4096];
    while (out.size() < want) {
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        out.append(buf, size_t(n));
    }
    return out;
}

// A fresh listener; Connect opens a socket to it and accepts the connection there.
class CQV_TCPSocketConnected : public ::testing::Test {
protected:
    // Open comes before Accept in a single thread. This works because the kernel completes the
    // handshake for a listening socket and queues the connection until it is accepted. A failed
    // ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as
    // well.
    void Connect(CQV_TCPSocket& sock, const char* host = "127.0.0.1")
    {
        ASSERT_TRUE(sock.SetHost(host));
        ASSERT_TRUE(sock.SetPort(listener.Port()));
        ASSERT_TRUE(sock.Open());
        ASSERT_GE(listener.Accept(), 0);
    }

    Listener listener;
};

} // namespace

TEST_F(CQV_TCPSocketConnected, ExchangesBytesWithListener)
{
    CQV_TCPSocket sock(0);
    ASSERT_NO_FATAL_FAILURE(Connect(sock));

    const std::string command = "IN;PU0,0;PD100,100;";
    // The -1 shows that Write really stores a count.
    long written = -1;
    EXPECT_TRUE(sock.Write(command.data(), command.size(), &written));
    EXPECT_EQ(written, long(command.size()));
    EXPECT_EQ(ReadAll(listener.Peer(), command.size()), command);

    const char reply[] = "OK\n";
    ASSERT_EQ(send(listener.Peer(), reply, 3, 0), 3);
    char buf[16] = {};
    size_t got = 0;
    // Read returns with what has arrived and does not wait to fill all 16 bytes.
    ASSERT_TRUE(sock.Read(buf, sizeof buf, &got));
    EXPECT_EQ(std::string(buf, got), "OK\n");
}

TEST_F(CQV_TCPSocketConnected, LargeWriteSendsEveryByteOnce)
{
    CQV_TCPSocket sock(0);
    ASSERT_NO_FATAL_FAILURE(Connect(sock));
    // 4 MiB is meant to be more than the socket takes in one go, so Write has to continue after
    // partial sends. The reader thread must run meanwhile, or both sides would wait.
    std::vector<char> data(4 << 20);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = char(i * 7);
    std::string received;
    std::thread reader([&] { received = ReadAll(listener.Peer(), data.size()); });
    long written = 0;
    EXPECT_TRUE(sock.Write(data.data(), data.size(), &written));
    // The reader fills `received`, so it must be joined before the comparison.
    reader.join();
    EXPECT_EQ(written, long(data.size()));
    EXPECT_EQ(received, std::string(data.begin(), data.end()));
}

TEST_F(CQV_TCPSocketConnected, ReadAtEndOfStreamGivesZeroBytes)
{
    CQV_TCPSocket sock(0);
    ASSERT_NO_FATAL_FAILURE(Connect(sock));
    // Shutting down only the sending side gives the socket an end of stream while the descriptor
    // stays open. Read reports that as true with 0 bytes, whereas a time-out gives false, so
    // callers need both values.
    shutdown(listener.Peer(), SHUT_WR);
    char buf[8];
    size_t got = 99;
    EXPECT_TRUE(sock.Read(buf, sizeof buf, &got));
    EXPECT_EQ(got, 0u);
}

TEST(CQV_TCPSocket, OpenFailsWithoutStream)
{
    struct Case {
        const char* name;
        const char* host;
        bool listen;
    };
    const Case cases[] = {
        {"host name instead of dotted address", "localhost", true},
        {"nobody listening", "127.0.0.1", false},
        {"empty host", "", true},
    };
    for (const Case& c : cases) {
        int port;
        {
            Listener probe;
            port = probe.Port();
            // With a live listener on the port, a refusal can only be due to the host text. The
            // other case borrows the probe's port number and lets the probe go out of scope before
            // Open, so that nobody should be listening.
            if (c.listen) {
                Listener listener;
                CQV_TCPSocket sock(0);
                sock.SetHost(c.host);
                sock.SetPort(listener.Port());
                EXPECT_FALSE(sock.Open()) << c.name;
                EXPECT_FALSE(sock.IsOpen()) << c.name;
                continue;
            }
        }
        CQV_TCPSocket sock(0);
        sock.SetHost(c.host);
        sock.SetPort(port);
        EXPECT_FALSE(sock.Open()) << c.name;
        EXPECT_FALSE(sock.IsOpen()) << c.name;
    }
}

// Regression: connect had no time-out and hung about two minutes on a host that
// never answers. A listener whose queue is full drops the handshake the same way.
TEST(CQV_TCPSocket, OpenGivesUpOnAHostThatNeverAnswers)
{
    Listener listener(0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(listener.Port()));
    std::vector<int> fillers;
    // Nothing accepts these connections, so they take up the listener's queue. They are
    // non-blocking so that connect returns at once; its result does not matter, but the
    // descriptors must stay open until the tested Open has given up.
    for (int i = 0; i < 4; ++i) {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        fillers.push_back(fd);
    }
    CQV_TCPSocket sock(0);
    sock.SetHost("127.0.0.1");
    sock.SetPort(listener.Port());
    sock.SetConnectTimeout(300);
    EXPECT_FALSE(sock.Open());
    EXPECT_FALSE(sock.IsOpen());
    for (int fd : fillers)
        close(fd);
}

// Pins the fault where reopening an open socket left the first connection open.
TEST_F(CQV_TCPSocketConnected, ReopenClosesTheEarlierConnection)
{
    CQV_TCPSocket sock(0);
    ASSERT_NO_FATAL_FAILURE(Connect(sock));
    // The second connection waits unaccepted in the listener's queue, so Peer() still means the
    // first one. Were that still open, the recv below would block instead of returning 0.
    ASSERT_TRUE(sock.Open());
    char c;
    EXPECT_EQ(recv(listener.Peer(), &c, 1, 0), 0); // first connection saw its end
}

// Pins the fault where a write to a peer that went away reported success.
TEST_F(CQV_TCPSocketConnected, WriteToClosedPeerIsAShortWrite)
{
    CQV_TCPSocket sock(0);
    ASSERT_NO_FATAL_FAILURE(Connect(sock));
    // An unread byte makes close() reset the connection.
    sock.Write("x", 1, nullptr);
    usleep(20000);
    // Lingering switched on with a time of zero makes close() drop the connection with a reset
    // instead of an orderly end.
    linger lg{1, 0};
    setsockopt(listener.Peer(), SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
    close(listener.Peer());
    usleep(20000);
    std::vector<char> data(1 << 20, 'a');
    long written = -1;
    bool ok = true;
    // A write can still succeed if the kernel buffers the data before the reset is noticed, so up
    // to four are tried. The loop ends at the first failure, whose count must be below the full 1
    // MiB.
    for (int i = 0; i < 4 && ok; ++i)
        ok = sock.Write(data.data(), data.size(), &written);
    EXPECT_FALSE(ok);
    EXPECT_LT(written, long(data.size()));
}

TEST(CQV_TCPSocket, WideHostIsStoredAsUtf8)
{
    CQV_TCPSocket sock(0);
    EXPECT_TRUE(sock.SetHost(L"192.168.1.20"));
    EXPECT_EQ(sock.GetHost(), "192.168.1.20");
    EXPECT_FALSE(sock.SetHost(L""));
    EXPECT_FALSE(sock.SetHost(static_cast<const wchar_t*>(nullptr)));
}

TEST(CQV_TCPSocket, WriteOnClosedSocketFails)
{
    CQV_TCPSocket sock(0);
    // Starting from 5 shows that a failed write also sets the count, here to 0, so no old value is
    // taken for progress.
    long written = 5;
    EXPECT_FALSE(sock.Write("abc", 3, &written));
    EXPECT_EQ(written, 0);
}

TEST_F(CQV_TCPSocketConnected, WriteGivesUpWhenThePeerNeverReads)
{
    CQV_TCPSocket sock(0);
    ASSERT_NO_FATAL_FAILURE(Connect(sock));
    sock.SetWriteTimeout(300);
    // 64 MiB is far more than the kernel buffers for a peer that does not read, so the write
    // starts, then stalls. The count must tell how much was handed over before the time-out: more
    // than nothing, less than all.
    std::vector<char> data(64 << 20, 'b');
    long written = -1;
    EXPECT_FALSE(sock.Write(data.data(), data.size(), &written));
    EXPECT_GT(written, 0);
    EXPECT_LT(written, long(data.size()));
}

TEST_F(CQV_TCPSocketConnected, DatagramCheckTypeAcceptsHostNames)
{
    // Built with 1, the socket resolves "localhost"; built with 0, it refuses the same name in
    // OpenFailsWithoutStream. The accept in Connect shows that a connection is made here too.
    CQV_TCPSocket sock(1);
    ASSERT_NO_FATAL_FAILURE(Connect(sock, "localhost"));
    long written = 0;
    EXPECT_TRUE(sock.Write("PG;", 3, &written));
    EXPECT_EQ(ReadAll(listener.Peer(), 3), "PG;");
    EXPECT_TRUE(sock.Close());
    EXPECT_FALSE(sock.IsOpen());
}

TEST_F(CQV_TCPSocketConnected, TestCommandsGoOut)
{
    CQV_TCPSocket sock(0);
    ASSERT_NO_FATAL_FAILURE(Connect(sock));
    sock.SendTestCommands();
    const std::string expected = ";:H A L0 ECN U; PU0,500;PU0,0;!PG;";
    EXPECT_EQ(ReadAll(listener.Peer(), expected.size()), expected);
}

namespace {

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so changes of the system time do not disturb the limits. Fractions of a
// millisecond are dropped.
long MsBetween(Clock::time_point a, Clock::time_point b)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count());
}

// A slow cutter: takes up to `piece` bytes every `pauseMs`, stops after `stopAfter`
// bytes (never when 0), and notes when its last byte came in.
struct PacedReader {
    // The thread is started in the constructor body, when all members are initialised. It alone
    // writes m_Received and m_LastByte, without a lock, so other threads may read them only after
    // Finish or Join.
    PacedReader(int fd, size_t piece, int pauseMs, size_t stopAfter = 0)
    {
        m_Thread = std::thread([=, this] {
            std::vector<char> buf(piece);
            while (!m_bStop.load()) {
                if (stopAfter && m_Received.size() >= stopAfter) {
                    usleep(10000);
                    continue;
                }
                // The read does not wait, so the loop returns to the stop flag after each pause. A
                // negative result, such as no data yet, just leads to another try; 0 means the
                // peer has closed.
                const ssize_t n = recv(fd, buf.data(), buf.size(), MSG_DONTWAIT);
                if (n == 0)
                    break;
                if (n > 0) {
                    m_Received.append(buf.data(), size_t(n));
                    m_LastByte = Clock::now();
                }
                usleep(pauseMs * 1000);
            }
        });
    }
    ~PacedReader() { Join(); }
    // Reads on to the end of the stream.
    void Finish()
    {
        if (m_Thread.joinable())
            m_Thread.join();
    }
    // Stops without draining the stream. It may follow Finish or an earlier Join, as a thread
    // already joined is skipped; the destructor relies on this.
    void Join()
    {
        m_bStop = true;
        if (m_Thread.joinable())
            m_Thread.join();
    }
    std::atomic<bool> m_bStop{false};
    std::string m_Received;
    Clock::time_point m_LastByte = Clock::now();
    std::thread m_Thread;
};

// The first term alone would repeat after 256 bytes. Adding i / 4093 shifts the sequence every
// 4093 bytes, so a block that is lost, doubled or swapped is unlikely to go unnoticed.
std::vector<char> Pattern(size_t size)
{
    std::vector<char> data(size);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = char(i * 131 + i / 4093);
    return data;
}

} // namespace

// Writes once failed after two seconds of back-pressure counted over the whole job: a
// reader draining steadily lost a long job half-way. Only a stall may fail a write.
TEST_F(CQV_TCPSocketConnected, SlowSteadyReaderGetsAWholeLongJob)
{
    CQV_TCPSocket sock(0);
    ASSERT_NO_FATAL_FAILURE(Connect(sock));
    const std::vector<char> data = Pattern(16 << 20);
    // At most 64 KiB every 10 ms means at least 256 rounds for 16 MiB, or about 2.6 seconds. That
    // exceeds the two seconds which used to end such a job.
    PacedReader reader(listener.Peer(), 64 << 10, 10);
    long written = 0;
    EXPECT_TRUE(sock.Write(data.data(), data.size(), &written));
    EXPECT_EQ(written, long(data.size()));
    // The reader ends only at the end of the stream, so closing must come before Finish.
    sock.Close();
    reader.Finish();
    // Comparing inside EXPECT_TRUE keeps a failure from printing 16 MiB twice.
    EXPECT_TRUE(reader.m_Received == std::string(data.begin(), data.end()));
}

TEST_F(CQV_TCPSocketConnected, StalledReaderFailsOneTimeOutAfterTheLastByteMoved)
{
    struct Case {
        const char* name;
        long setting;  // what the settings give
        long expected;
    };
    const Case cases[] = {
        {"the settings' time-out", 1500, 1500},
        {"0 takes ten seconds", 0, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Listener local;
        CQV_TCPSocket sock(0);
        ASSERT_TRUE(sock.SetHost("127.0.0.1"));
        ASSERT_TRUE(sock.SetPort(local.Port()));
        ASSERT_TRUE(sock.Open());
        ASSERT_GE(local.Accept(), 0);
        sock.SetWriteTimeout(c.setting);
        // A setting of 0 does not mean "no limit" or "at once": it selects 10000 ms, and the
        // getter returns the value in force.
        EXPECT_EQ(sock.GetWriteTimeout(), c.expected);
        const std::vector<char> data = Pattern(32 << 20);
        // The reader takes 4 MB over some seconds, then stops reading.
        PacedReader reader(local.Peer(), 64 << 10, 10, 4 << 20);
        long written = 0;
        EXPECT_FALSE(sock.Write(data.data(), data.size(), &written));
        // Taken before Join, so that the time spent stopping the reader is not counted.
        const Clock::time_point failed = Clock::now();
        reader.Join();
        EXPECT_GE(written, long(4 << 20));
        EXPECT_LT(written, long(data.size()));
        // The last byte moved into the kernel's buffers a little after the reader's last
        // read; the write may not fail before the time-out, nor much after it.
        const long quiet = MsBetween(reader.m_LastByte, failed);
        // For the 1500 ms case the write must fail between 1400 and 2500 ms after the reader's
        // last byte. Counting from the start of the write instead would end it too early, because
        // the reader takes data for a while first.
        EXPECT_GE(quiet, c.expected - 100);
        EXPECT_LT(quiet, c.expected + 1000);
    }
}

TEST_F(CQV_TCPSocketConnected, CancelEndsAWaitingWriteWithinATenthOfASecond)
{
    CQV_TCPSocket sock(0);
    ASSERT_NO_FATAL_FAILURE(Connect(sock));
    std::atomic<bool> cancel{false};
    sock.SetCancelFlag(&cancel);
    const std::vector<char> data = Pattern(64 << 20);
    Clock::time_point cancelledAt;
    // The time is stored before the flag is set and read only after the join, so the measured span
    // covers the whole reaction. To stay under 100 ms, a waiting Write has to look at the flag at
    // short intervals.
    std::thread canceller([&] {
        usleep(500000);
        cancelledAt = Clock::now();
        cancel = true;
    });
    long written = 0;
    EXPECT_FALSE(sock.Write(data.data(), data.size(), &written));
    const Clock::time_point ended = Clock::now();
    canceller.join();
    EXPECT_LT(MsBetween(cancelledAt, ended), 100);
    EXPECT_LT(written, long(data.size()));
}

// Reads once waited thirty seconds whatever the settings said.
TEST_F(CQV_TCPSocketConnected, ReadWaitsTheReadTimeOut)
{
    CQV_TCPSocket sock(0);
    ASSERT_NO_FATAL_FAILURE(Connect(sock));
    sock.SetReadTimeout(400);
    char buf[8];
    size_t got = 9;
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(sock.Read(buf, sizeof buf, &got));
    const long waited = MsBetween(start, Clock::now());
    EXPECT_EQ(got, 0u);
    // The lower limit leaves 20 ms for timer inaccuracy; the upper one is generous for busy
    // machines.
    EXPECT_GE(waited, 380);
    EXPECT_LT(waited, 1400);
    // The flag is already set when the second Read starts, so that call must return quickly
    // although 0 has restored the default time-out.
    std::atomic<bool> cancel{true};
    sock.SetReadTimeout(0);
    EXPECT_EQ(sock.GetReadTimeout(), CQV_TCPSocket::kReadTimeoutMs);
    sock.SetCancelFlag(&cancel);
    const Clock::time_point again = Clock::now();
    EXPECT_FALSE(sock.Read(buf, sizeof buf, &got));
    EXPECT_LT(MsBetween(again, Clock::now()), 100);
}

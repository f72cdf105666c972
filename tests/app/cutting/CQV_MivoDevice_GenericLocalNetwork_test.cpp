// The network transports against Python listeners on loopback: what arrives is read
// back by independent tools (xmllint, base64, Python's hmac).

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "TestCutter_p.h"
#include "app/cutting/drivers/CQV_MivoDevice_GenericLocalNetwork.h"
#include "app/cutting/drivers/CQV_MivoDevice_GenericTcp.h"
#include "app/cutting/drivers/CQV_MivoUsb_Base.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/devices/CQV_LocalNetworkServerBonjour.h"
#include "toolkit/devices/QV_LocalNetworkBrowsers.h"

namespace {

// A file that cannot be opened gives an empty string, so a missing result shows up as a failed
// comparison.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// tests/app/cutting/loopback_listener.py, running until its peer has gone.
class Listener {
public:
    // Starts the script and blocks until it prints its port number on the first line, so a test
    // can connect as soon as the object exists. If the start fails, m_nPort stays 0, which the
    // tests check first.
    explicit Listener(const std::string& out, const std::string& options = "")
    {
        // The paths are quoted for the shell; the options are not, because they have to split into
        // separate arguments.
        const std::string command = "python3 '" + std::string(MivoraTestPath("tests/app/cutting/loopback_listener.py")) +
                                    "' --out '" + out + "' " + options;
        m_pPipe = popen(command.c_str(), "r");
        char line[32] = {};
        if (m_pPipe && std::fgets(line, sizeof line, m_pPipe))
            m_nPort = std::atoi(line);
    }
    ~Listener() { Wait(); }
    // Blocks until the script has ended, and the script runs until its peer has gone. The
    // transport must therefore be closed first, or this would hang. The output files are read
    // after it, when they are complete. Clearing the pointer lets the destructor call it again
    // without effect.
    void Wait()
    {
        if (m_pPipe)
            pclose(m_pPipe);
        m_pPipe = nullptr;
    }
    int m_nPort = 0;

private:
    FILE* m_pPipe = nullptr;
};

// A connection attempt succeeds only if something accepts on that loopback port. Port and address
// are converted to network byte order first.
bool SomethingListensOn(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool open = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return open;
}

class NetworkTransportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The returned pointer may become invalid once setenv changes the variable, so the text is
        // copied before that.
        const char* old = std::getenv("XDG_CACHE_HOME");
        // Keeps an unset variable apart from an empty one; TearDown has to restore the first by
        // removing it.
        m_bHadCache = old != nullptr;
        if (old)
            m_OldCache = old;
        setenv("XDG_CACHE_HOME", (m_Dir.path + "/cache").c_str(), 1);
        LOCAL_NETWORK_BROWSERS* browsers = Mivo_GetLocalNetworkBrowsers();
        // The browser record is shared by the whole process. A browser left in it would be
        // overwritten below and lost.
        ASSERT_EQ(browsers->pBrowser2, nullptr);
        ASSERT_EQ(browsers->pBrowser3, nullptr);
        // Browsers that list what the test adds; no daemon is needed to connect.
        browsers->pBrowser2 = m_pCutters = new CQV_LocalNetworkServerBonjour;
        browsers->pBrowser3 = m_pPrinters = new CQV_LocalNetworkServerBonjour;
        QV_SerialSettingsInit(&m_Settings);
    }
    void TearDown() override
    {
        LOCAL_NETWORK_BROWSERS* browsers = Mivo_GetLocalNetworkBrowsers();
        // The record's pointers are the ones to delete; m_pCutters and m_pPrinters only point to
        // the same objects.
        delete browsers->pBrowser2;
        delete browsers->pBrowser3;
        // Cleared because the next SetUp requires empty slots.
        browsers->pBrowser2 = browsers->pBrowser3 = nullptr;
        if (m_bHadCache)
            setenv("XDG_CACHE_HOME", m_OldCache.c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
    }
    // Gives the transport its target directly, as a search would: the service name goes into the
    // path of the port record, and OpenPort looks it up among the services of the browser.
    void Name(CQV_MivoDevice_GenericBase& transport, const char* service, int32_t kind)
    {
        QV_DEVICE_PORT port;
        port.nKind = kind;
        port.strPath.SetString(service);
        transport.SetPort(&port);
    }

    mivora_test::TempDir m_Dir;
    bool m_bHadCache = false;
    std::string m_OldCache;
    CQV_LocalNetworkServerBonjour* m_pCutters = nullptr;
    CQV_LocalNetworkServerBonjour* m_pPrinters = nullptr;
    QV_SERIAL_SETTINGS m_Settings;
    // The name passed here appears as the model in the session file.
    TestCutter m_Cutter{"Net"};
};

TEST_F(NetworkTransportTest, ACutSessionIsAnnouncedWithItsSizeAndHoldsEachWriteInOrder)
{
    const std::string out = m_Dir.path + "/received";
    Listener peer(out);
    ASSERT_GT(peer.m_nPort, 0);
    // Appears as the company in the session file.
    m_Cutter.m_Key.SetString("NetCo");
    m_pCutters->AddService("Py Cutter", "127.0.0.1", peer.m_nPort);
    CQV_MivoDevice_GenericLocalNetwork transport(&m_Cutter);
    Name(transport, "Py Cutter", QV_PORT_LOCALNET);
    ASSERT_TRUE(transport.OpenPort(&m_Settings));
    // The second piece holds control bytes, a quote, < and &, which cannot stand as they are in an
    // XML attribute. It passes only if each write is encoded.
    const std::string writes[] = {"IN;", "PA0,0;\x01\xff\"<&", "PD100,100;"};
    for (const std::string& w : writes) {
        size_t written = 0;
        ASSERT_TRUE(transport.Write(w.data(), w.size(), &written));
        EXPECT_EQ(written, w.size());
    }
    // The announced size covers the whole session, so the session has to be complete before it is
    // sent.
    ASSERT_TRUE(transport.Transmit());
    EXPECT_TRUE(transport.Close());
    peer.Wait();

    const std::string got = ReadFile(out);
    ASSERT_EQ(got.rfind("cmd:cutjob;", 0), 0u) << got.substr(0, 40);
    // "cmd:cutjob;" is 11 characters long, so the size runs from position 11 to the next semicolon
    // and the session file starts right after that.
    const size_t end = got.find(';', 11);
    ASSERT_NE(end, std::string::npos);
    const std::string file = got.substr(end + 1);
    EXPECT_EQ(std::stoul(got.substr(11, end - 11)), file.size());
    const std::string session = m_Dir.path + "/session.xml";
    // The unnamed stream is closed at the end of this statement, so xmllint finds the complete
    // file.
    std::ofstream(session, std::ios::binary) << file;
    int status = -1;
    const std::string lint = mivora_test::RunCommand("xmllint --noout '" + session + "'", &status);
    EXPECT_EQ(status, 0) << lint;
    // XPath counts from 1, so write 0 is data[1]. Decoding each element by itself also checks that
    // writes are neither joined nor reordered.
    for (size_t i = 0; i < 3; ++i) {
        const std::string decoded = mivora_test::RunCommand(
            "xmllint --xpath 'string(//mivo_cut_session/data[" + std::to_string(i + 1) + "]/@c)' '" + session +
                "' | base64 -d",
            &status);
        EXPECT_EQ(decoded, writes[i]) << i;
    }
    EXPECT_NE(file.find("<cutter company=\"NetCo\" model=\"Net\" >"), std::string::npos) << file;
    // The line end comes from the tool's output.
    EXPECT_EQ(mivora_test::RunCommand("xmllint --xpath 'count(//data)' '" + session + "'"), "3\n");
}

TEST_F(NetworkTransportTest, APeerThatAsksForThePasswordGetsTheDigestOfItsChallenge)
{
    const std::string out = m_Dir.path + "/received";
    // With this option the script asks for a password and notes the outcome in a second file
    // ending in .auth.
    Listener peer(out, "--password s3cret");
    ASSERT_GT(peer.m_nPort, 0);
    m_pCutters->AddService("Locked", "127.0.0.1", peer.m_nPort);
    CQV_MivoDevice_GenericLocalNetwork transport(&m_Cutter);
    Name(transport, "Locked", QV_PORT_LOCALNET);
    // The transport takes the password from the settings passed to OpenPort, so it must be set
    // before that call.
    m_Settings.strPassword.SetString("s3cret");
    ASSERT_TRUE(transport.OpenPort(&m_Settings));
    size_t written = 0;
    ASSERT_TRUE(transport.Write("IN;", 3, &written));
    ASSERT_TRUE(transport.Transmit());
    transport.Close();
    peer.Wait();
    EXPECT_EQ(ReadFile(out + ".auth"), "auth ok");
    // The job follows the login on the same connection and starts with the usual header.
    EXPECT_EQ(ReadFile(out).rfind("cmd:cutjob;", 0), 0u);
}

TEST_F(NetworkTransportTest, WithoutAServiceOrASessionNothingIsSent)
{
    CQV_MivoDevice_GenericLocalNetwork transport(&m_Cutter);
    Name(transport, "Nobody", QV_PORT_LOCALNET);
    // Open succeeds although no such service exists; the service is looked for in OpenPort.
    EXPECT_TRUE(transport.Open(0, 0, "x"));
    transport.SetDiscoveryWait(300);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(transport.OpenPort(&m_Settings));
    // Only a lower limit: the transport must use up its full 300 ms before it gives up, as the
    // service might still appear.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    size_t written = 7;
    EXPECT_FALSE(transport.Write("IN;", 3, &written));
    // The count is reset from 7, so the caller does not take it for sent bytes.
    EXPECT_EQ(written, 0u);
    EXPECT_FALSE(transport.Read(nullptr, 0, &written));
}

TEST_F(NetworkTransportTest, APrinterOnPort9101IsReachedAfter9100FailsAndAStalledOneEndsTheJob)
{
    // If something accepted on 9100, the transport would stay there and the step to 9101 would not
    // be tested.
    ASSERT_FALSE(SomethingListensOn(9100)) << "port 9100 on loopback is taken: the test needs it free";
    const std::string out = m_Dir.path + "/printed";
    Listener printer(out, "--port 9101");
    ASSERT_EQ(printer.m_nPort, 9101) << "port 9101 on loopback is taken";
    // The service announces port 631, yet the job is expected on 9101: the announced port is not
    // the one the data goes to.
    m_pPrinters->AddService("Py Printer", "127.0.0.1", 631);
    CQV_MivoDevice_GenericAirPrint transport(&m_Cutter);
    transport.SetConnectTimeout(2000);
    Name(transport, "Py Printer", QV_PORT_AIRPRINT);
    ASSERT_TRUE(transport.OpenPort(&m_Settings));
    EXPECT_EQ(transport.GetConnectedPort(), 9101);
    std::string job;
    // Builds 300 commands with different values, such as PA2,4; for i = 2, so lost or swapped
    // pieces would show.
    for (int i = 0; i < 300; ++i)
        job += "PA" + std::to_string(i) + "," + std::to_string(2 * i) + ";";
    size_t written = 0;
    ASSERT_TRUE(transport.Write(job.data(), job.size(), &written));
    // Write only collects; the data leaves in Transmit, and Close empties the buffer.
    EXPECT_EQ(transport.GetBuffer().size(), job.size());
    ASSERT_TRUE(transport.Transmit());
    EXPECT_TRUE(transport.Close());
    EXPECT_TRUE(transport.GetBuffer().empty());
    printer.Wait();
    // The printer receives the plain bytes, without the header and XML that the cutter session
    // has.
    EXPECT_EQ(ReadFile(out), job);

    // A printer that stopped reading used to keep the sender repeating its piece forever.
    // (Here rather than in a test of its own: the two must not hold port 9101 at once.)
    const std::string stalled = m_Dir.path + "/stalled";
    // The script stops reading after 1000 bytes but keeps the connection open. The small receive
    // buffer makes the sender feel this early.
    Listener stuck(stalled, "--port 9101 --stop-after 1000 --hold 3 --rcvbuf 4096");
    ASSERT_EQ(stuck.m_nPort, 9101);
    m_pPrinters->AddService("Stuck", "127.0.0.1", 631);
    CQV_MivoDevice_GenericAirPrint slow(&m_Cutter);
    Name(slow, "Stuck", QV_PORT_AIRPRINT);
    m_Settings.nWriteTimeout = 500;
    ASSERT_TRUE(slow.OpenPort(&m_Settings));
    // 16 << 20 is 16,777,216 bytes, far more than the socket buffers take in, so the sender is
    // sure to stall.
    const std::string big(16 << 20, 'x');
    ASSERT_TRUE(slow.Write(big.data(), big.size(), &written));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(slow.Transmit());
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // The write time-out of 500 ms has to pass first; the generous upper limit only proves that
    // the sender gives up.
    EXPECT_GE(took, 500);
    EXPECT_LT(took, 15000);
    // Closed before the end of the test, where the listener's destructor waits for the script.
    slow.Close();
}

// A browser started for the send finds the service a moment later.
TEST_F(NetworkTransportTest, OpenPortWaitsForTheServiceToBeFound)
{
    const std::string out = m_Dir.path + "/received";
    Listener peer(out);
    ASSERT_GT(peer.m_nPort, 0);
    // Adds the service from a second thread, because OpenPort is blocking this one while it waits.
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        m_pCutters->AddService("Late Cutter", "127.0.0.1", peer.m_nPort);
    });
    CQV_MivoDevice_GenericLocalNetwork transport(&m_Cutter);
    Name(transport, "Late Cutter", QV_PORT_LOCALNET);
    // Kept in a variable and checked after the join: an ASSERT that failed here would leave the
    // test with the thread still joinable, and destroying it then ends the whole program.
    const bool opened = transport.OpenPort(&m_Settings);
    later.join();
    ASSERT_TRUE(opened);
    // A session without a single write can still be sent, unlike the empty AirPrint buffer in the
    // next test.
    EXPECT_TRUE(transport.Transmit());
    transport.Close();
}

TEST_F(NetworkTransportTest, AirPrintTransmitWithAnEmptyBufferAndNoSocketIsFalse)
{
    CQV_MivoDevice_GenericAirPrint transport(&m_Cutter);
    EXPECT_FALSE(transport.Transmit());
    // Takes the browser away for one call to show that Transmit also answers false without it.
    Mivo_GetLocalNetworkBrowsers()->pBrowser3 = nullptr;
    EXPECT_FALSE(transport.Transmit());
    // Put back so that TearDown deletes it; the checks above are EXPECTs, so this line is reached
    // even if they fail.
    Mivo_GetLocalNetworkBrowsers()->pBrowser3 = m_pPrinters;
}

TEST_F(NetworkTransportTest, ATcpHostGivenByNameDoesNotOpen)
{
    CQV_LogFile log;
    const std::string logPath = m_Dir.path + "/tcp.log";
    ASSERT_TRUE(log.Open(CQV_Path(logPath.c_str()), true));
    CQV_MivoDevice_GenericTcp transport(&m_Cutter);
    transport.SetLog(&log);
    transport.SetConnectTimeout(1000);
    Name(transport, "localhost", QV_PORT_TCP);
    // The TCP port number comes from the settings; the port record only names the host.
    m_Settings.nTcpPort = 9;
    EXPECT_FALSE(transport.OpenPort(&m_Settings));
    EXPECT_NE(ReadFile(logPath).find("Failed open TCP"), std::string::npos) << ReadFile(logPath);
}

// Remembers the owner and finds nothing itself, so the transports in its slots come only from the
// opener methods under test.
class OpenersConnection : public CQV_MivoUsb_Base {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override
    {
        m_pOwner = owner;
        return false;
    }
};

TEST_F(NetworkTransportTest, TheFirstServiceFoundBecomesTheNetworkConnection)
{
    OpenersConnection connection;
    // With empty browsers both openers answer false.
    EXPECT_FALSE(connection.OpenFirstNetworkCutter());
    EXPECT_FALSE(connection.OpenFirstAirPrint());
    // Nothing listens at these addresses for the test: the openers only pick a service and fill
    // the port record, and connecting is left to OpenPort.
    m_pCutters->AddService("First", "10.0.0.1", 1);
    m_pCutters->AddService("Second", "10.0.0.2", 2);
    m_pPrinters->AddService("Printer", "10.0.0.3", 3);
    ASSERT_TRUE(connection.OpenFirstNetworkCutter());
    auto* cutter = connection.GetTransport(CQV_MivoUsb_Base::SLOT_LOCAL_NETWORK);
    ASSERT_NE(dynamic_cast<CQV_MivoDevice_GenericLocalNetwork*>(cutter), nullptr);
    // The service added first wins; "Second" is not looked at.
    EXPECT_STREQ(cutter->GetPortRecord().strPath.GetString(), "First");
    // Cutter and printer have separate slots, so opening one does not replace the other.
    ASSERT_TRUE(connection.OpenFirstAirPrint());
    auto* printer = connection.GetTransport(CQV_MivoUsb_Base::SLOT_AIRPRINT);
    ASSERT_NE(dynamic_cast<CQV_MivoDevice_GenericAirPrint*>(printer), nullptr);
    EXPECT_STREQ(printer->GetPortRecord().strPath.GetString(), "Printer");
    EXPECT_EQ(printer->GetPortRecord().nKind, QV_PORT_AIRPRINT);
}

} // namespace

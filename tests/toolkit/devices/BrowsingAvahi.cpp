// The local-network browser against a real Avahi daemon on a private bus (started by
// tests/support/with-avahi.sh): services announced by avahi-publish are listed,
// resolved and removed, and one browser's announcement is reached by another.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "toolkit/devices/CQV_LocalNetworkServerBonjour.h"
#include "toolkit/devices/CQV_LocalNetworkService.h"
#include "toolkit/devices/QV_LocalNetworkBrowsers.h"

// Passed to posix_spawnp so that avahi-publish runs with the test's own environment, including
// whatever selects the bus there.
extern char** environ;

namespace {

// Polls every 20 ms on the calling thread until the condition holds or the time is up. The last
// check after the loop counts a condition that came true during the final sleep. The steady clock
// keeps changes of the system time out of the limit.
template <typename F>
bool WaitFor(F condition, int ms = 8000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

// avahi-publish, announcing a service until the test stops it.
class Publisher {
public:
    Publisher(const char* name, const char* type, const char* port)
    {
        const char* argv[] = {"avahi-publish", "-s", name, type, port, nullptr};
        // A failed spawn may leave the pid undefined, so it is set back to -1 and Stop then has
        // nothing to signal.
        if (posix_spawnp(&m_Pid, "avahi-publish", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            m_Pid = -1;
    }
    ~Publisher() { Stop(); }
    // Ends the child and waits for it, so no zombie stays behind. Setting -1 makes the
    // destructor's second call do nothing. The check for a positive pid matters, since kill with
    // -1 would signal every process the user may signal.
    void Stop()
    {
        if (m_Pid <= 0)
            return;
        kill(m_Pid, SIGTERM);
        waitpid(m_Pid, nullptr, 0);
        m_Pid = -1;
    }
    pid_t m_Pid = -1;
};

TEST(BrowsingAvahi, APublishedServiceIsListedResolvedAndRemoved)
{
    CQV_LocalNetworkServerBonjour browser;
    // The browser starts before the service is announced, so the test covers a service that
    // appears while browsing is under way.
    ASSERT_EQ(browser.Start(CQV_String(kMivo_CutterServiceType)), 1) << browser.GetLastError();
    Publisher publisher("Mivo Test Cutter", kMivo_CutterServiceType, "5555");
    ASSERT_GT(publisher.m_Pid, 0);
    ASSERT_TRUE(WaitFor([&] { return browser.FindService("Mivo Test Cutter") != nullptr; }));
    CQV_LocalNetworkService* service = browser.FindService("Mivo Test Cutter");
    QV_HOST_AND_PORT where;
    ASSERT_TRUE(browser.Resolve(service, &where));
    EXPECT_STREQ(where.strHost.GetString(), "127.0.0.1");
    EXPECT_EQ(where.nPort, 5555);
    EXPECT_STREQ(where.strName.GetString(), "Mivo Test Cutter");

    // The entry can go at any moment from here on, so the service pointer is not used again.
    publisher.Stop();
    EXPECT_TRUE(WaitFor([&] { return browser.FindService("Mivo Test Cutter") == nullptr; }));
    EXPECT_EQ(browser.GetServiceCount(), 0);
}

TEST(BrowsingAvahi, ThePrinterBrowserSeesOnlyPrinterServices)
{
    CQV_LocalNetworkServerBonjour printers;
    ASSERT_EQ(printers.Start(CQV_String(kMivo_PrinterServiceType)), 1) << printers.GetLastError();
    // The cutter is announced before the printer. Its absence is checked only once the printer is
    // listed, because straight after the start an empty list would prove nothing.
    Publisher cutter("Not A Printer", kMivo_CutterServiceType, "5556");
    Publisher printer("Raw Printer", kMivo_PrinterServiceType, "9100");
    ASSERT_TRUE(WaitFor([&] { return printers.FindService("Raw Printer") != nullptr; }));
    EXPECT_EQ(printers.FindService("Not A Printer"), nullptr);
}

TEST(BrowsingAvahi, AnAnnouncedBrowserTakesThePeerThatConnects)
{
    // Filled by the server's callbacks and read by the test under the mutex, as the callbacks need
    // not run on the test's thread. It is declared before the server and so outlives it.
    struct Seen {
        std::mutex mutex;
        std::string bytes;
        int connected = 0;
        int lost = 0;
    } seen;
    CQV_LocalNetworkServerBonjour server;
    // The user pointer and the callbacks are set before Start and Publish, so no peer can connect
    // while they are still missing. The lambdas capture nothing and reach the record through their
    // last argument.
    server.m_pUser = &seen;
    server.m_OnConnected = [](void* u) {
        auto* s = static_cast<Seen*>(u);
        std::lock_guard<std::mutex> lock(s->mutex);
        ++s->connected;
    };
    server.m_OnConnectionLost = [](void* u) {
        auto* s = static_cast<Seen*>(u);
        std::lock_guard<std::mutex> lock(s->mutex);
        ++s->lost;
    };
    server.m_OnDataReceived = [](const void* d, size_t n, void* u) {
        auto* s = static_cast<Seen*>(u);
        std::lock_guard<std::mutex> lock(s->mutex);
        // Appends, because a stream may deliver one message in several pieces; the test waits for
        // the whole text.
        s->bytes.append(static_cast<const char*>(d), n);
    };
    ASSERT_EQ(server.Start(CQV_String(kMivo_CutterServiceType)), 1) << server.GetLastError();
    ASSERT_EQ(server.Publish("Mivora Workspace Test", 2), 1) << server.GetLastError();
    EXPECT_GT(server.GetPublishedPort(), 0);

    CQV_LocalNetworkServerBonjour client;
    ASSERT_EQ(client.Start(CQV_String(kMivo_CutterServiceType)), 1);
    ASSERT_TRUE(WaitFor([&] { return client.FindService("Mivora Workspace Test") != nullptr; }));
    CQV_LocalNetworkService* service = client.FindService("Mivora Workspace Test");
    // The test fixes no port number, so the client can know it only from the announcement.
    EXPECT_EQ(service->m_nPort, server.GetPublishedPort());
    ASSERT_TRUE(client.Connect(service)) << client.GetLastError();
    EXPECT_TRUE(client.IsConnected());
    EXPECT_EQ(client.GetConnectedService(), service);
    EXPECT_EQ(client.SendText("cmd:auth;"), 9);
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lock(seen.mutex);
        return seen.bytes == "cmd:auth;";
    }));
    EXPECT_TRUE(server.IsConnected());
    EXPECT_EQ(server.GetPeerHost(), "127.0.0.1");

    // The server answers on the same connection.
    struct Back {
        std::mutex mutex;
        std::string bytes;
    } back;
    client.m_pUser = &back;
    client.m_OnDataReceived = [](const void* d, size_t n, void* u) {
        auto* b = static_cast<Back*>(u);
        std::lock_guard<std::mutex> lock(b->mutex);
        b->bytes.append(static_cast<const char*>(d), n);
    };
    // SendText answers the number of bytes, 2 for "ok" and 9 for "cmd:auth;" above.
    EXPECT_EQ(server.SendText("ok"), 2);
    EXPECT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lock(back.mutex);
        return back.bytes == "ok";
    }));

    EXPECT_TRUE(client.Disconnect(service));
    EXPECT_FALSE(client.IsConnected());
    // The server learns of the disconnect some time after the client's call, so its state is
    // checked only after the loss was reported.
    EXPECT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lock(seen.mutex);
        return seen.lost == 1;
    }));
    EXPECT_FALSE(server.IsConnected());
    // Declared last, so the lock is released before the client and the server are destroyed and a
    // late callback can still take it.
    std::lock_guard<std::mutex> lock(seen.mutex);
    EXPECT_EQ(seen.connected, 1);
}

TEST(BrowsingAvahi, TheProcessBrowsersStartOnceEach)
{
    LOCAL_NETWORK_BROWSERS* browsers = Mivo_GetLocalNetworkBrowsers();
    EXPECT_EQ(Mivo_StartBrowser2(browsers), 1);
    CQV_LocalNetworkServer* first = browsers->pBrowser2;
    ASSERT_NE(first, nullptr);
    // A second start also answers 1 but keeps the browser that is there, so pointers to it stay
    // valid.
    EXPECT_EQ(Mivo_StartBrowser2(browsers), 1);
    EXPECT_EQ(browsers->pBrowser2, first);
}

} // namespace

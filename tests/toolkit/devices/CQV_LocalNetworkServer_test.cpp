#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "toolkit/devices/CQV_LocalNetworkServerBonjour.h"
#include "toolkit/devices/CQV_LocalNetworkService.h"
#include "toolkit/devices/QV_DevicePort.h"
#include "toolkit/devices/QV_LocalNetworkBrowsers.h"

namespace {

// No daemon answers on this bus: the tests of this program never reach a real one.
void NoDaemon() { setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/mivora-no-bus", 1); }

TEST(LocalNetworkServer, RemoveServiceNeedsTheSameNameAndHost)
{
    CQV_LocalNetworkServerBonjour browser;
    ASSERT_TRUE(browser.AddService("Cutter", "10.0.0.5", 9100));
    EXPECT_FALSE(browser.AddService("Cutter", "10.0.0.5", 9101));  // listed already: port updated
    EXPECT_FALSE(browser.RemoveService("Cutter", "10.0.0.6"));
    EXPECT_FALSE(browser.RemoveService("cutter", "10.0.0.5"));
    ASSERT_EQ(browser.GetServiceCount(), 1);
    EXPECT_EQ(browser.FindService("Cutter")->m_nPort, 9101);
    EXPECT_TRUE(browser.RemoveService("Cutter", "10.0.0.5"));
    EXPECT_EQ(browser.GetServiceCount(), 0);
    EXPECT_EQ(browser.FindService("Cutter"), nullptr);
}

TEST(LocalNetworkServer, ListingNothingLeavesThePortListAsItWas)
{
    CQV_LocalNetworkServerBonjour browser;
    QV_DEVICE_PORT_LIST ports;
    auto* kept = new QV_DEVICE_PORT;
    kept->strPath.SetString("Earlier");
    QV_DevicePortListAdd(&ports, kept);
    EXPECT_TRUE(Mivo_ListServices(&browser, &ports, QV_PORT_LOCALNET));
    ASSERT_EQ(ports.m_Items.size(), 1u);

    browser.AddService("A", "10.0.0.1", 1);
    browser.AddService("B", "10.0.0.2", 2);
    EXPECT_TRUE(Mivo_ListServices(&browser, &ports, QV_PORT_LOCALNET));
    ASSERT_EQ(ports.m_Items.size(), 3u);
    EXPECT_STREQ(ports.m_Items[2]->strPath.GetString(), "B");
    EXPECT_EQ(ports.m_Items[2]->nParam, 1);
    EXPECT_EQ(ports.m_Items[2]->nKind, QV_PORT_LOCALNET);
}

TEST(LocalNetworkServer, WithoutADaemonTheBrowserAnswersZeroAndSaysWhy)
{
    NoDaemon();
    CQV_LocalNetworkServerBonjour browser;
    EXPECT_EQ(browser.Start(CQV_String("_pexamobile._tcp")), 0);
    const std::string why = browser.GetLastError();
    EXPECT_NE(why.find("avahi-daemon"), std::string::npos) << why;
    EXPECT_NE(why.find("does not answer"), std::string::npos) << why;
    EXPECT_EQ(browser.Publish("Mivora", 2), 0);
    EXPECT_EQ(browser.Send("x", 1), 0);
}

TEST(LocalNetworkServer, ASecondStartOfAnEntryMakesNoSecondBrowser)
{
    NoDaemon();
    LOCAL_NETWORK_BROWSERS browsers;
    EXPECT_EQ(Mivo_StartBrowser3(&browsers), 0);
    CQV_LocalNetworkServer* first = browsers.pBrowser3;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Mivo_StartBrowser3(&browsers), 1);
    EXPECT_EQ(browsers.pBrowser3, first);
    EXPECT_EQ(browsers.pBrowser1, nullptr);
    EXPECT_EQ(static_cast<CQV_LocalNetworkServerBonjour*>(first)->GetServiceType(), "_riousbprint._tcp");
}

TEST(LocalNetworkServer, EventsSetTheStateAndReachTheCallbacks)
{
    struct Seen {
        int connected = 0, lost = 0;
        std::string bytes;
    } seen;
    CQV_LocalNetworkServerBonjour browser;
    browser.m_pUser = &seen;
    browser.m_OnConnected = [](void* u) { ++static_cast<Seen*>(u)->connected; };
    browser.m_OnConnectionLost = [](void* u) { ++static_cast<Seen*>(u)->lost; };
    browser.m_OnDataReceived = [](const void* d, size_t n, void* u) {
        static_cast<Seen*>(u)->bytes.append(static_cast<const char*>(d), n);
    };
    browser.OnConnected();
    EXPECT_TRUE(browser.IsConnected());
    browser.OnDataReceived("ab", 2);
    browser.OnConnectionLost();
    EXPECT_FALSE(browser.IsConnected());
    browser.OnDisconnected();  // no callback set: skipped
    EXPECT_EQ(seen.connected, 1);
    EXPECT_EQ(seen.lost, 1);
    EXPECT_EQ(seen.bytes, "ab");
    EXPECT_EQ(browser.SendText(nullptr), 0);
}

} // namespace

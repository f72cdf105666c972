// The Wi-Fi connect window over a browser the test controls, whose service is a
// loopback socket: the chosen service is connected, listed with " (Connected)", and
// receives "cmd:con;" whole although the browser's first send takes only 3 bytes;
// what the peer sends does nothing, and Cancel leaves the browser without handlers.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTreeView>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "app/ui/cutter/CQV_MivoWifiConnectDialog.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/devices/CQV_LocalNetworkServer.h"
#include "toolkit/devices/CQV_LocalNetworkService.h"
#include "toolkit/devices/QV_LocalNetworkBrowsers.h"

namespace wifi_connect_test {

using mivora_test::PumpUntil;
using mivora_test::VisibleWindowNamed;

// Services the test names; Connect opens a TCP connection to the service's loopback
// port and reports it from a thread of its own, as a real browser does; the first
// Send takes 3 bytes and reports them, later ones take all.
class FakeBrowser : public CQV_LocalNetworkServer {
public:
    // The thread is joined before the socket is closed, so no callback runs on a closed
    // descriptor; a std::thread destroyed while joinable would also end the program. Closing the
    // socket then ends the service's receive loop.
    ~FakeBrowser() override
    {
        if (m_Thread.joinable())
            m_Thread.join();
        if (m_nSocket >= 0)
            close(m_nSocket);
    }
    void AddService(const char* name, int port) { AddServiceLocked(name, "127.0.0.1", port); }
    int32_t Publish(const char*, int32_t) override { return 0; }
    int32_t Stop() override { return 0; }
    bool Resolve(CQV_LocalNetworkService*, QV_HOST_AND_PORT*) override { return false; }
    // The connect itself blocks, but on loopback it succeeds once the service listens, even before
    // its accept. Only the callbacks run on the thread.
    bool Connect(CQV_LocalNetworkService* service) override
    {
        ++m_nConnects;
        m_nSocket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(uint16_t(service->m_nPort));
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_nSocket, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0)
            return false;
        // Both fields are set before the thread starts, so the callbacks already find the service
        // connected.
        m_pConnectedService = service;
        m_bConnected = true;
        // Assigning to a std::thread that is still joinable calls std::terminate, so a thread from
        // an earlier Connect is joined first.
        if (m_Thread.joinable())
            m_Thread.join();
        m_Thread = std::thread([this] {
            OnConnected();
            // The peer's greeting: it must reach nothing.
            const char hello[] = "cmd:cut;";
            // The length leaves out the terminating zero: 8 bytes are reported.
            OnDataReceived(hello, sizeof hello - 1);
        });
        return true;
    }
    bool Disconnect(CQV_LocalNetworkService* service) override
    {
        // Only a call that names a service is counted; the socket stays open until the destructor.
        if (service)
            ++m_nDisconnects;
        return true;
    }
    int64_t Send(const void* data, size_t length) override
    {
        // Forces the caller to handle a partial send: of 8 bytes the first call takes 3, and the
        // caller must come back with the other 5. A first message of 3 bytes or fewer goes whole.
        const size_t take = m_nSends++ == 0 && length > 3 ? 3 : length;
        // MSG_NOSIGNAL turns a send to a closed peer into an error result instead of a SIGPIPE
        // that would end the test program.
        return ::send(m_nSocket, data, take, MSG_NOSIGNAL);
    }
    int m_nSends = 0, m_nConnects = 0, m_nDisconnects = 0;
    int m_nSocket = -1;
    std::thread m_Thread;
};

// A loopback service that keeps what it receives.
class LoopbackService {
public:
    // The port is left at zero, so the system picks a free one and getsockname reads it back for
    // the test. Listening starts before the thread, so a client can connect as soon as the
    // constructor returns.
    LoopbackService()
    {
        m_nListen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_nListen, reinterpret_cast<sockaddr*>(&at), sizeof at);
        socklen_t size = sizeof at;
        getsockname(m_nListen, reinterpret_cast<sockaddr*>(&at), &size);
        m_nPort = ntohs(at.sin_port);
        listen(m_nListen, 1);
        m_Thread = std::thread([this] {
            const int peer = accept(m_nListen, nullptr, nullptr);
            char buffer[64];
            // Ends when the peer closes (0) or an error occurs (-1); a failed accept skips the
            // loop altogether.
            for (ssize_t n; peer >= 0 && (n = recv(peer, buffer, sizeof buffer, 0)) > 0;) {
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_Received.append(buffer, size_t(n));
            }
            if (peer >= 0)
                close(peer);
        });
    }
    ~LoopbackService()
    {
        // Shutting down the listening socket wakes an accept that nobody answered; closing it
        // alone could leave the thread blocked and the join waiting. With a peer connected, the
        // join waits until that peer closes its end.
        shutdown(m_nListen, SHUT_RDWR);
        close(m_nListen);
        m_Thread.join();
    }
    std::string Received()
    {
        // The thread may be appending at this moment, so the text is copied under the lock.
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Received;
    }
    int m_nPort = 0;

private:
    int m_nListen = -1;
    std::mutex m_Mutex;
    std::string m_Received;
    std::thread m_Thread;
};

TEST(WifiConnect, TheChosenServiceGetsTheWholeGreetingAndIsListedConnected)
{
    QV_TestQtApp();
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    // Declared before the browser and so destroyed after it: the browser's destructor closes the
    // connection, without which this one's join would not return.
    LoopbackService service;
    FakeBrowser browser;
    browser.AddService("Workshop tablet", 1);
    // Only this second row carries the port that is listened on, so connecting the wrong row
    // cannot deliver the greeting.
    browser.AddService("Cutter phone", service.m_nPort);
    LOCAL_NETWORK_BROWSERS* browsers = Mivo_GetLocalNetworkBrowsers();
    CQV_LocalNetworkServer* saved = browsers->pBrowser2;
    browsers->pBrowser2 = &browser;
    std::vector<std::string> rowsBefore, rowsAfter;
    // The starting values are the opposite of the expected ones, so a step that never ran fails
    // the checks below.
    bool connectBefore = true, connectAfter = false;
    int32_t state = -1;
    {
        CQV_MivoWifiConnectDialog dialog(nullptr);
        mivora_test::WindowSteps steps;
        // The step is added before DoModal, which does not return until the window closes; the
        // step's click on Cancel closes it.
        steps.Add("window", [] { return VisibleWindowNamed(CQV_MivoWifiConnectDialog::kController); },
                  [&](QWidget* w) {
                      auto* view = w->findChild<QTreeView*>("lvFl");
                      ASSERT_NE(view, nullptr);
                      for (int r = 0; r < view->model()->rowCount(); ++r)
                          rowsBefore.push_back(view->model()->index(r, 0).data().toString().toStdString());
                      connectBefore = w->findChild<QAbstractButton*>("bCon")->isEnabled();
                      view->setCurrentIndex(view->model()->index(1, 0));
                      connectAfter = w->findChild<QAbstractButton*>("bCon")->isEnabled();
                      mivora_test::ClickShown(w, "bCon");
                      // The greeting "cmd:con;" is 8 bytes long, so this waits for the part after
                      // the short first send too.
                      PumpUntil([&] { return service.Received().size() >= 8; }, 5000);
                      // The condition is never true, so events are pumped for the whole time; the
                      // peer's "cmd:cut;" gets its chance to do harm before the state and rows are
                      // read.
                      PumpUntil([&] { return false; }, 100);
                      state = dialog.GetState();
                      for (int r = 0; r < view->model()->rowCount(); ++r)
                          rowsAfter.push_back(view->model()->index(r, 0).data().toString().toStdString());
                      w->grab().save("wifi_connect.png");
                      mivora_test::ClickShown(w, "bCancel");
                  });
        EXPECT_EQ(dialog.DoModal(QV_GetAppInstance(), CQV_MivoWifiConnectDialog::kController, nullptr, 0, nullptr),
                  int64_t(QV_FourCC("not!")));
        steps.Stop();
        EXPECT_TRUE(steps.AllDone()) << steps.Waiting();
        EXPECT_EQ(dialog.GetRemaining(), 0u);
    }
    // Put back only after the dialog's scope has ended; the global pointer must not outlive the
    // local browser.
    browsers->pBrowser2 = saved;
    EXPECT_EQ(rowsBefore, (std::vector<std::string>{"Workshop tablet", "Cutter phone"}));
    EXPECT_FALSE(connectBefore);
    EXPECT_TRUE(connectAfter);
    EXPECT_EQ(service.Received(), "cmd:con;");
    EXPECT_EQ(browser.m_nSends, 2) << "3 bytes, then the 5 from the fourth on";
    EXPECT_EQ(state, int32_t(CQV_MivoWifiConnectDialog::kStateConnected));
    EXPECT_EQ(rowsAfter, (std::vector<std::string>{"Workshop tablet", "Cutter phone (Connected)"}));
    // Cancel gave the handlers back: later events reach no window.
    EXPECT_EQ(browser.m_pUser, nullptr);
    EXPECT_EQ(browser.m_OnConnected, nullptr);
    EXPECT_EQ(browser.m_OnDataReceived, nullptr);
}

TEST(WifiConnect, WithoutTheBrowserTheListStaysEmptyAndConnectDisabled)
{
    QV_TestQtApp();
    LOCAL_NETWORK_BROWSERS* browsers = Mivo_GetLocalNetworkBrowsers();
    CQV_LocalNetworkServer* saved = browsers->pBrowser2;
    browsers->pBrowser2 = nullptr;
    // Neither starting value can pass the checks at the end, so they hold only if the step has
    // run.
    int rows = -1;
    bool connect = true;
    {
        CQV_MivoWifiConnectDialog dialog(nullptr);
        mivora_test::WindowSteps steps;
        steps.Add("window", [] { return VisibleWindowNamed(CQV_MivoWifiConnectDialog::kController); },
                  [&](QWidget* w) {
                      rows = w->findChild<QTreeView*>("lvFl")->model()->rowCount();
                      connect = w->findChild<QAbstractButton*>("bCon")->isEnabled();
                      mivora_test::ClickShown(w, "bCancel");
                  });
        dialog.DoModal(QV_GetAppInstance(), CQV_MivoWifiConnectDialog::kController, nullptr, 0, nullptr);
        steps.Stop();
    }
    browsers->pBrowser2 = saved;
    EXPECT_EQ(rows, 0);
    EXPECT_FALSE(connect);
}

} // namespace wifi_connect_test

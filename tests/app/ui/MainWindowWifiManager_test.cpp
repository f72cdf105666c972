// The Wi-Fi manager of the running program, picked from its item in the real main
// window's menu bar: it starts, stops and starts again this program's local-network
// service, which a client on 127.0.0.1 reaches while it runs and not after a stop; the
// auto-start and password boxes outlive a restart of the program, and the password
// goes to the secret store, never to the preferences file.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "app/ui/host/CQV_MivoAppSettings.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "toolkit/core/QV_Prefs.h"
#include "toolkit/core/QV_Secrets.h"
#include "toolkit/devices/CQV_LocalNetworkServerBonjour.h"
#include "toolkit/devices/QV_LocalNetworkBrowsers.h"

using mivora_test::PumpUntil;
using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_wifi {

constexpr const char* kWindow = "CQVNS_MivoWifiManagerWindowController";

// Whether a client on this machine is let in on the port.
bool Reaches(int port)
{
    if (port <= 0)
        return false;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool in = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    if (fd >= 0)
        ::close(fd);
    return in;
}

// The port the window says the service listens on; 0 when it says none.
int ShownPort(QWidget* w)
{
    auto* state = w->findChild<QLabel*>("tSta");
    std::smatch m;
    const std::string text = state ? state->text().toStdString() : "";
    return std::regex_search(text, m, std::regex("port ([0-9]+)")) ? std::stoi(m[1].str()) : 0;
}

std::string Text(QWidget* w, const char* name)
{
    if (auto* label = w->findChild<QLabel*>(name))
        return label->text().toStdString();
    auto* button = w->findChild<QAbstractButton*>(name);
    return button ? button->text().toStdString() : std::string();
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class MainWindowWifiManager : public mivora_test::MainWindowDesignTest {
protected:
    void TearDown() override
    {
        if (CQV_LocalNetworkServer* b = Mivo_GetLocalNetworkBrowsers()->pBrowser1)
            b->Stop();
        MainWindowDesignTest::TearDown();
    }
    // File > Wi-Fi Manager... as the user picks it: the item must be there and enabled.
    bool Run(WindowSteps& steps)
    {
        EXPECT_EQ(Words("mWif"), "Wi-Fi Manager...");
        EXPECT_TRUE(Offered("mWif")) << "the Wi-Fi manager's item is disabled";
        Pick("mWif");
        const bool done = PumpUntil([&] { return steps.AllDone() && !VisibleWindowNamed(kWindow); }, 15000);
        steps.Stop();
        EXPECT_TRUE(done) << "waiting for: " << steps.Waiting();
        return done;
    }
    // Runs the window through the steps of one visit: each act gets the window.
    void Visit(const std::function<void(QWidget*)>& act)
    {
        WindowSteps steps;
        steps.Add("Wi-Fi manager", [] { return VisibleWindowNamed(kWindow); }, act);
        Run(steps);
    }
};

TEST_F(MainWindowWifiManager, StartsStopsAndRestartsTheServiceAndKeepsItsBoxes)
{
    StartRunningApp();
    ASSERT_FALSE(Mivo_GetAppSettings().m_bAutostartServer);
    int first = 0, second = 0;
    bool reachedFirst = false, reachedAfterStop = true, reachedSecond = false, fieldEnabledAtFirst = true;
    bool fieldEnabledAfterTick = false;
    std::string stoppedText, listeningText, restartTitle, stopTitle;
    std::string shot = std::string(std::getenv("MIVORA_TEST_SHOTS") ? std::getenv("MIVORA_TEST_SHOTS") : "/tmp") +
                       "/wifi-manager.png";
    Visit([&](QWidget* w) {
        stoppedText = Text(w, "tSta");
        fieldEnabledAtFirst = w->findChild<QLineEdit*>("ePas")->isEnabled();
        mivora_test::ClickShown(w, "bDis");
        PumpUntil([&] { return ShownPort(w) > 0; }, 3000);
        listeningText = Text(w, "tSta");
        first = ShownPort(w);
        reachedFirst = Reaches(first);
        mivora_test::ClickShown(w, "bStp");
        restartTitle = Text(w, "bDis");
        reachedAfterStop = Reaches(first);
        mivora_test::ClickShown(w, "bDis");
        second = ShownPort(w);
        reachedSecond = Reaches(second);
        w->findChild<QCheckBox*>("cAut")->click();
        w->findChild<QCheckBox*>("cPas")->click();
        fieldEnabledAfterTick = w->findChild<QLineEdit*>("ePas")->isEnabled();
        w->findChild<QLineEdit*>("ePas")->setText("pass-4711-wifi");
        w->grab().toImage().save(QString::fromStdString(shot));
        mivora_test::ClickShown(w, "bOk");
    });
    EXPECT_EQ(stoppedText, "The service is stopped.");
    EXPECT_FALSE(fieldEnabledAtFirst);
    EXPECT_TRUE(fieldEnabledAfterTick);
    // No announcing daemon here: the window says the service listens, unannounced.
    EXPECT_NE(listeningText.find("listens on port"), std::string::npos) << listeningText;
    EXPECT_NE(listeningText.find("not announced"), std::string::npos) << listeningText;
    EXPECT_GT(first, 0);
    EXPECT_TRUE(reachedFirst);
    EXPECT_FALSE(reachedAfterStop);
    EXPECT_EQ(restartTitle, "Start the Service");
    EXPECT_GT(second, 0);
    EXPECT_TRUE(reachedSecond);

    const CQV_MivoAppSettings& s = Mivo_GetAppSettings();
    EXPECT_TRUE(s.m_bAutostartServer);
    EXPECT_TRUE(s.m_bServerPass);
    EXPECT_STREQ(s.m_strServerPassword.GetString(), "pass-4711-wifi");
    std::string kept;
    EXPECT_TRUE(QV_SecretLoad(kMivo_SettingsDomain, "wi_val", kept));
    EXPECT_EQ(kept, "pass-4711-wifi");
    // Inside a session bus with the desktop's secret service the secret is kept there,
    // not in the program's own fallback file.
    if (std::getenv("MIVORA_SECRET_SERVICE_TEST"))
        EXPECT_EQ(ReadFile(QV_SecretFilePath(kMivo_SettingsDomain)), "");
    const std::string prefs = ReadFile(QV_PrefsDomainFile(kMivo_SettingsDomain));
    EXPECT_NE(prefs.find("autostart_server"), std::string::npos);
    EXPECT_EQ(prefs.find("pass-4711-wifi"), std::string::npos) << "a password in the preferences";

    // After a restart the boxes are as left, the field empty; the service started itself.
    RestartRunningApp();
    bool autoBox = false, passBox = false, fieldEnabled = false;
    std::string field = "?";
    int port = 0;
    Visit([&](QWidget* w) {
        autoBox = w->findChild<QCheckBox*>("cAut")->isChecked();
        passBox = w->findChild<QCheckBox*>("cPas")->isChecked();
        fieldEnabled = w->findChild<QLineEdit*>("ePas")->isEnabled();
        field = w->findChild<QLineEdit*>("ePas")->text().toStdString();
        port = ShownPort(w);
        w->close();
    });
    EXPECT_TRUE(autoBox);
    EXPECT_TRUE(passBox);
    EXPECT_TRUE(fieldEnabled);
    EXPECT_EQ(field, "");
    EXPECT_TRUE(Reaches(port)) << port;
    EXPECT_STREQ(Mivo_GetAppSettings().m_strServerPassword.GetString(), "pass-4711-wifi");
}

// Closing the window without OK keeps the settings as they were.
TEST_F(MainWindowWifiManager, ClosingWithoutOkChangesNoSetting)
{
    // A secret store shared with an earlier test starts empty here.
    ASSERT_TRUE(QV_SecretRemove(kMivo_SettingsDomain, "wi_val"));
    StartRunningApp();
    Visit([&](QWidget* w) {
        w->findChild<QCheckBox*>("cAut")->click();
        w->findChild<QCheckBox*>("cPas")->click();
        w->findChild<QLineEdit*>("ePas")->setText("never-kept");
        w->close();
    });
    EXPECT_FALSE(Mivo_GetAppSettings().m_bAutostartServer);
    EXPECT_FALSE(Mivo_GetAppSettings().m_bServerPass);
    std::string kept;
    EXPECT_FALSE(QV_SecretLoad(kMivo_SettingsDomain, "wi_val", kept));
}

} // namespace main_window_wifi

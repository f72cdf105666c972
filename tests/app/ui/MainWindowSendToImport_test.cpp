// Send to Receiver from the running program: with a stand-in process named
// "Mivora 2" the page lands whole as "mivo2.vesk2" in the shared Import folder and a
// monitor on a private session bus sees one notice per send; a process whose name
// only begins so, or differs in letter case, does not count, and then the user is
// told and nothing is written. The notice is waited for on a worker, with Cancel, and
// the program outlives its session bus.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <fcntl.h>
// Qt's keyword macros would rewrite GLib's member names.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/ui/MainWindowDesign_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/ProgressWindow_p.h"
#include "tests/support/ChildOfTest.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestTempDir.h"

namespace main_window_send_to_import {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

size_t Count(const std::string& text, const std::string& word)
{
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

// Counted by a SIGTERM while a test watches for one.
std::atomic<int> g_nTermSignals{0};

// Counts the SIGTERMs that come while it lives instead of ending the process.
class TermSignalWatch {
public:
    TermSignalWatch()
    {
        g_nTermSignals = 0;
        struct sigaction count {};
        count.sa_handler = [](int) { g_nTermSignals.fetch_add(1); };
        sigemptyset(&count.sa_mask);
        sigaction(SIGTERM, &count, &m_Old);
    }
    ~TermSignalWatch() { sigaction(SIGTERM, &m_Old, nullptr); }
    int Seen() const { return g_nTermSignals.load(); }

private:
    struct sigaction m_Old {};
};

// Which processes run is the machine's, not the test's: copies of this program that run
// at once share a lock while one of them runs a "Mivora 2" stand-in, and a send that
// counts on none running takes it alone. A gate taken first lets a lone taker in
// before the sharers that come after it.
class StandInLock {
public:
    explicit StandInLock(bool alone)
    {
        const int gate = open("/tmp/mivora-test-send-to-receiver.gate", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        m_Fd = open("/tmp/mivora-test-send-to-receiver.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (gate >= 0 && m_Fd >= 0 && Take(gate, LOCK_EX)) {
            m_bHeld = Take(m_Fd, alone ? LOCK_EX : LOCK_SH);
            flock(gate, LOCK_UN);
        }
        if (gate >= 0)
            close(gate);
    }
    ~StandInLock()
    {
        if (m_Fd >= 0)
            close(m_Fd);
    }
    StandInLock(const StandInLock&) = delete;
    StandInLock& operator=(const StandInLock&) = delete;
    bool Held() const { return m_bHeld; }

private:
    // Within five minutes; a copy that dies lets go of what it held.
    static bool Take(int fd, int how)
    {
        for (int i = 0; i < 30000; ++i) {
            if (flock(fd, how | LOCK_NB) == 0)
                return true;
            usleep(10000);
        }
        return false;
    }

    int m_Fd = -1;
    bool m_bHeld = false;
};

class MainWindowSendToImport : public mivora_test::MainWindowDesignTest {
protected:
    void SetUp() override
    {
        MainWindowDesignTest::SetUp();
        const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        m_OldBus = old ? old : "";
        StartBus();
        ASSERT_FALSE(m_Bus.empty()) << "the test's own session bus did not start";
        setenv("DBUS_SESSION_BUS_ADDRESS", m_Bus.c_str(), 1);
        m_Log = m_Dir.File("monitor.txt");
        ASSERT_TRUE(m_Monitor.Start({"dbus-monitor", "--address", m_Bus}, m_Log));
        // The monitor says it has turned into one once it listens.
        ASSERT_TRUE(mivora_test::PumpUntil([&] { return ReadAll(m_Log).find("member=NameLost") != std::string::npos; }));
        m_Import = m_Home.path + "/.local/share/Orvane/Import";
    }
    void TearDown() override
    {
        m_StandIns.clear();
        m_Monitor.Stop();
        StopBus();
        setenv("DBUS_SESSION_BUS_ADDRESS", m_OldBus.c_str(), 1);
        m_pLock.reset();
        MainWindowDesignTest::TearDown();
    }
    // A session bus of the test's own, a child that ends with the test; it prints its
    // address on the descriptor handed to it and closes it.
    void StartBus()
    {
        int pipe[2];
        if (pipe2(pipe, O_CLOEXEC) != 0)
            return;
        const bool started = m_BusDaemon.Start(
            {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=3"}, std::string(), pipe[1]);
        close(pipe[1]);
        std::string said;
        pollfd wait{pipe[0], POLLIN, 0};
        char buffer[512];
        while (started && said.find('\n') == std::string::npos && poll(&wait, 1, 15000) == 1) {
            const ssize_t n = read(pipe[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            said.append(buffer, size_t(n));
        }
        close(pipe[0]);
        if (said.find('\n') != std::string::npos)
            m_Bus = said.substr(0, said.find('\n'));
    }
    void StopBus()
    {
        PauseBus(false);
        m_BusDaemon.Stop(SIGTERM);
    }
    // A bus that takes no call until it is let go on.
    void PauseBus(bool paused)
    {
        if (m_BusDaemon.Pid() > 0)
            kill(m_BusDaemon.Pid(), paused ? SIGSTOP : SIGCONT);
    }
    // A process of that name, running until the test ends.
    void StandIn(const std::string& name)
    {
        if (name == "Mivora 2" && !m_pLock) {
            m_pLock = std::make_unique<StandInLock>(false);
            ASSERT_TRUE(m_pLock->Held()) << "copies of this test running at once kept the stand-in lock for five minutes";
        }
        const std::string program = m_Dir.File(name);
        fs::copy_file("/bin/sleep", program, fs::copy_options::overwrite_existing);
        fs::permissions(program, fs::perms::owner_all);
        m_StandIns.push_back(std::make_unique<mivora_test::ChildOfTest>());
        ASSERT_TRUE(m_StandIns.back()->Start({program, "60"}));
        const std::string comm = "/proc/" + std::to_string(m_StandIns.back()->Pid()) + "/comm";
        ASSERT_TRUE(mivora_test::PumpUntil([&] { return ReadAll(comm) == name + "\n"; }));
    }
    // The notices seen so far, counted after a marker sent behind them has come through.
    size_t Notices()
    {
        ++m_nMarker;
        const std::string member = "mark" + std::to_string(m_nMarker);
        int status = 0;
        mivora_test::RunCommand("dbus-send --bus='" + m_Bus + "' --type=signal /test test.marker." + member, &status);
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(mivora_test::PumpUntil(
            [&] { return ReadAll(m_Log).find("member=" + member) != std::string::npos; }));
        return Count(ReadAll(m_Log), "interface=com.orvane.mivo2; member=sendimport");
    }
    // Sends while no "Mivora 2" runs on the machine, stand-ins of other copies included.
    void SendWithoutReceiver()
    {
        StandInLock alone(true);
        ASSERT_TRUE(alone.Held()) << "copies of this test running at once kept the stand-in lock for five minutes";
        Send("m2s2");
    }
    std::vector<std::string> ImportFolderFiles() const
    {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(m_Import, ec))
            out.push_back(e.path().filename().string());
        return out;
    }

    mivora_test::TempDir m_Dir;
    std::string m_OldBus, m_Bus, m_Log, m_Import;
    mivora_test::ChildOfTest m_BusDaemon, m_Monitor;
    std::vector<std::unique_ptr<mivora_test::ChildOfTest>> m_StandIns;
    std::unique_ptr<StandInLock> m_pLock;
    int m_nMarker = 0;
};

// First of the suite: the session bus the process's message bus library shares is made
// once, and this one must be the test's own.
TEST_F(MainWindowSendToImport, TheProgramOutlivesItsSessionBus)
{
    // Start-up reads the settings' secrets over the session bus.
    StartRunningApp();
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (error)
        g_error_free(error);
    ASSERT_NE(bus, nullptr);
    if (g_dbus_connection_is_closed(bus)) {
        g_object_unref(bus);
        GTEST_SKIP() << "an earlier test of this process left the shared connection on its own bus";
    }
    // GLib ends a process whose shared bus connection closes unless told not to.
    EXPECT_FALSE(g_dbus_connection_get_exit_on_close(bus));
    bool told = false;
    const gulong seen = g_signal_connect_after(
        bus, "closed", G_CALLBACK(+[](GDBusConnection*, gboolean, GError*, gpointer pTold) {
            *static_cast<bool*>(pTold) = true;
        }),
        &told);
    TermSignalWatch watch;
    StopBus();
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return bool(g_dbus_connection_is_closed(bus)); }));
    // The close is told on the loop of the thread that made the connection, after what
    // the program does about it; on another thread's loop it may never be told here.
    mivora_test::PumpUntil([&] { return told; }, 2000);
    g_signal_handler_disconnect(bus, seen);
    g_object_unref(bus);
    EXPECT_EQ(watch.Seen(), 0) << "the program ended itself when its session bus went away";
    // And it goes on answering its menu.
    SendWithoutReceiver();
    ASSERT_EQ(m_Boxes.GetCount(), 1u);
    EXPECT_EQ(m_Boxes.GetShown()[0].text, "The receiving program is not running.");
}

TEST_F(MainWindowSendToImport, OnlyAProcessNamedExactlyMivora2Counts)
{
    StartWithShapes(false);
    StandIn("Mivora 2x");
    StandIn("mivora 2");
    SendWithoutReceiver();
    ASSERT_EQ(m_Boxes.GetCount(), 1u);
    EXPECT_EQ(m_Boxes.GetShown()[0].title, "Error");
    EXPECT_EQ(m_Boxes.GetShown()[0].text, "The receiving program is not running.");
    EXPECT_TRUE(ImportFolderFiles().empty());
    EXPECT_EQ(Notices(), 0u);
}

TEST_F(MainWindowSendToImport, ThePageLandsWholeAndOneNoticeIsSeenPerSend)
{
    StartWithShapes(false);
    StandIn("Mivora 2");
    Send("m2s2");
    ExpectNoMessages();
    EXPECT_EQ(ImportFolderFiles(), std::vector<std::string>{"mivo2.vesk2"});
    const std::string first = ReadAll(m_Import + "/mivo2.vesk2");
    EXPECT_NE(first.find("<mivora version_major=\"2\""), std::string::npos);
    EXPECT_NE(first.find("</mivora>"), std::string::npos);
    EXPECT_NE(first.find("<pages current=\"0\">"), std::string::npos);
    EXPECT_EQ(Notices(), 1u);
    // A second send after an edit replaces the file, again whole, with no temporary left.
    Select({0});
    Send("cut ");
    Send("m2s2");
    ExpectNoMessages();
    EXPECT_EQ(ImportFolderFiles(), std::vector<std::string>{"mivo2.vesk2"});
    const std::string second = ReadAll(m_Import + "/mivo2.vesk2");
    EXPECT_NE(second, first);
    EXPECT_NE(second.find("</mivora>"), std::string::npos);
    EXPECT_EQ(Notices(), 2u);
}

TEST_F(MainWindowSendToImport, WithoutAProjectTheUserIsToldAndNothingIsSent)
{
    StartRunningApp();
    if (m_pWorkspace->GetCurrentData())
        GTEST_SKIP() << "the program started with a project";
    StandIn("Mivora 2");
    Send("m2s2");
    ASSERT_EQ(m_Boxes.GetCount(), 1u);
    EXPECT_EQ(m_Boxes.GetShown()[0].text, "There is no page to send. Open or make a project, then send it again.");
    EXPECT_TRUE(ImportFolderFiles().empty());
    EXPECT_EQ(Notices(), 0u);
}

// The page goes out on a worker: while the bus does not answer, the main window runs
// and shows the sending with Cancel, and the notice goes once the bus answers again.
TEST_F(MainWindowSendToImport, WhileTheBusIsSlowTheWindowShowsTheSendingAndGoesOn)
{
    StartWithShapes(false);
    StandIn("Mivora 2");
    PauseBus(true);
    std::string status;
    mivora_test::WindowSteps steps;
    steps.Add("the progress window", [] { return mivora_test::ProgressWindowCancel() ? QApplication::activeModalWidget() : nullptr; },
              [&](QWidget* w) {
                  for (QLabel* label : w->findChildren<QLabel*>())
                      if (label->isVisible() && label->text().contains("Mivora 2"))
                          status = label->text().toStdString();
                  // For people to look at, as the user sees it.
                  const char* shots = std::getenv("MIVORA_TEST_SHOTS");
                  const fs::path folder = shots ? fs::path(shots) : fs::temp_directory_path() / "mivora_send_shots";
                  std::error_code ec;
                  fs::create_directories(folder, ec);
                  w->grab().save(QString::fromStdString((folder / "send_to_receiver_waiting.png").string()));
                  PauseBus(false);
              });
    ASSERT_TRUE(mivora_test::SendAndAnswer(mivora_test::CommandOf("m2s2"), steps));
    PauseBus(false);
    EXPECT_EQ(status, "Sending the page to Mivora 2…");
    ExpectNoMessages();
    EXPECT_EQ(ImportFolderFiles(), std::vector<std::string>{"mivo2.vesk2"});
    EXPECT_EQ(Notices(), 1u);
}

// Cancel in the progress window ends the wait for a bus that does not answer: no message,
// the page is in its file, and no notice goes out.
TEST_F(MainWindowSendToImport, CancelEndsTheWaitForABusThatDoesNotAnswer)
{
    StartWithShapes(false);
    StandIn("Mivora 2");
    PauseBus(true);
    mivora_test::WindowSteps steps;
    // Once the page is in its file (written beside it and renamed), only the bus is waited for.
    const std::string file = m_Import + "/mivo2.vesk2";
    steps.Add("the progress window's Cancel while the bus is waited for",
              [file] { return fs::exists(file) ? static_cast<QWidget*>(mivora_test::ProgressWindowCancel()) : nullptr; },
              [](QWidget* cancel) { static_cast<QPushButton*>(cancel)->click(); });
    const bool answered = mivora_test::SendAndAnswer(mivora_test::CommandOf("m2s2"), steps);
    PauseBus(false);
    ASSERT_TRUE(answered);
    ExpectNoMessages();
    EXPECT_EQ(ImportFolderFiles(), std::vector<std::string>{"mivo2.vesk2"});
    EXPECT_EQ(Notices(), 0u);
}

} // namespace main_window_send_to_import

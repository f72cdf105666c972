// Send to Receiver from the running program: with a stand-in process named
// "Mivora 2" the page lands whole as "mivo2.vesk2" in the shared Import folder and a
// monitor on a private session bus sees one notice per send; a process whose name
// only begins so, or differs in letter case, does not count, and then the user is
// told and nothing is written.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/ui/MainWindowDesign_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"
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

pid_t Spawn(const std::vector<std::string>& args, const std::string& output = std::string())
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty())
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? 0 : child;
}

void Stop(pid_t child)
{
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
}

class MainWindowSendToImport : public mivora_test::MainWindowDesignTest {
protected:
    void SetUp() override
    {
        MainWindowDesignTest::SetUp();
        const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        m_OldBus = old ? old : "";
        int status = 0;
        std::istringstream said(
            mivora_test::RunCommand("dbus-daemon --session --fork --print-address=1 --print-pid=1", &status));
        said >> m_Bus >> m_BusPid;
        ASSERT_EQ(status, 0);
        ASSERT_FALSE(m_Bus.empty());
        setenv("DBUS_SESSION_BUS_ADDRESS", m_Bus.c_str(), 1);
        m_Log = m_Dir.File("monitor.txt");
        m_Monitor = Spawn({"dbus-monitor", "--address", m_Bus}, m_Log);
        ASSERT_GT(m_Monitor, 0);
        // The monitor says it has turned into one once it listens.
        ASSERT_TRUE(mivora_test::PumpUntil([&] { return ReadAll(m_Log).find("member=NameLost") != std::string::npos; }));
        m_Import = m_Home.path + "/.local/share/Orvane/Import";
    }
    void TearDown() override
    {
        for (pid_t p : m_StandIns)
            Stop(p);
        Stop(m_Monitor);
        if (m_BusPid > 0)
            kill(m_BusPid, SIGTERM);
        setenv("DBUS_SESSION_BUS_ADDRESS", m_OldBus.c_str(), 1);
        MainWindowDesignTest::TearDown();
    }
    // A process of that name, running until the test ends.
    void StandIn(const std::string& name)
    {
        const std::string program = m_Dir.File(name);
        fs::copy_file("/bin/sleep", program, fs::copy_options::overwrite_existing);
        fs::permissions(program, fs::perms::owner_all);
        const pid_t child = Spawn({program, "60"});
        ASSERT_GT(child, 0);
        m_StandIns.push_back(child);
        const std::string comm = "/proc/" + std::to_string(child) + "/comm";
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
    pid_t m_BusPid = 0, m_Monitor = 0;
    std::vector<pid_t> m_StandIns;
    int m_nMarker = 0;
};

TEST_F(MainWindowSendToImport, OnlyAProcessNamedExactlyMivora2Counts)
{
    StartWithShapes(false);
    StandIn("Mivora 2x");
    StandIn("mivora 2");
    Send("m2s2");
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

} // namespace main_window_send_to_import

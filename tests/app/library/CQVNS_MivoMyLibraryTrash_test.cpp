// Showing a library file in the desktop's file manager, over a session bus of the
// test's own (dbus-run-session, see CMakeLists.txt) with python3-dbusmock standing in
// for the file manager; what the desktop is asked to open instead goes to an xdg-open
// of the test's own on the PATH. Outside that bus the tests skip.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/library/CQVNS_MivoMyLibraryTrash.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"

namespace fs = std::filesystem;

namespace {

// This name serves both as the bus name the mock claims and as the interface that holds ShowItems,
// so it is passed in both roles below.
const QString kFileManagerService = "org.freedesktop.FileManager1";
const QString kFileManagerObject = "/org/freedesktop/FileManager1";

class FileManagerBusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // googletest still calls TearDown after a skip or a failed assertion here, so TearDown has
        // to cope with a setup that stopped halfway.
        if (!std::getenv("MIVORA_FILE_MANAGER_BUS_TEST"))
            GTEST_SKIP() << "runs on its own session bus (ctest test_app_library.file_manager_bus)";
        int status = 0;
        mivora_test::RunCommand("/usr/bin/python3 -c 'import dbusmock' 2>&1", &status);
        ASSERT_EQ(status, 0) << "python3-dbusmock is missing (scripts/install-deps.sh installs it)";
        QV_TestQtApp();
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
        fs::create_directories(m_Dir.File("bin"));
        const std::string opener = m_Dir.File("bin/xdg-open");
        // Each call appends its first argument as one line, so the number of lines is the number
        // of times something was opened. The temporary stream closes at the end of the statement,
        // so the script is complete before anything can run it.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << m_Dir.File("opened.txt") << "'\n";
        // A file made by ofstream has no execute permission, and a PATH lookup would pass over it.
        fs::permissions(opener, fs::perms::owner_all);
        m_OldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        // The test's directory goes first so that its xdg-open is found ahead of an installed one;
        // the old entries stay so that other commands are still found.
        setenv("PATH", (m_Dir.File("bin") + ":" + m_OldPath).c_str(), 1);
    }
    void TearDown() override
    {
        StopFileManager();
        // Empty when SetUp stopped before it changed the PATH; there is then nothing to restore.
        if (!m_OldPath.empty())
            setenv("PATH", m_OldPath.c_str(), 1);
    }

    static bool Registered()
    {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(kFileManagerService).value();
    }
    // Polls the condition while running the Qt event loop, with a 10 ms sleep per round because
    // processEvents returns as soon as nothing is pending. The final call of done() counts a
    // condition that came true right at the deadline. With a condition that is never true it
    // serves as a fixed pause.
    static bool WaitFor(const std::function<bool()>& done, int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            usleep(10000);
        }
        return done();
    }
    // The mock file manager: ShowItems writes each URI it gets on a line of its log.
    void StartFileManager()
    {
        // Puts Python's error output into the same stream, so the readAll below can show why the
        // mock did not come up.
        m_Mock.setProcessChannelMode(QProcess::MergedChannels);
        m_Mock.start("/usr/bin/python3", {"-m", "dbusmock", kFileManagerService, kFileManagerObject, kFileManagerService});
        ASSERT_TRUE(m_Mock.waitForStarted());
        // A started process has not yet claimed its bus name, and a method call sent before that
        // would find no mock to answer it.
        ASSERT_TRUE(WaitFor(Registered, 10000)) << m_Mock.readAll().toStdString();
        const QString code = QString::fromStdString("f = open(r'" + m_Dir.File("shown.txt") +
                                                    "', 'a')\n"
                                                    "for uri in args[0]:\n"
                                                    "    f.write(uri + '\\n')\n"
                                                    "f.write('startup=' + args[1] + '\\n')\n"
                                                    "f.close()\n");
        QDBusMessage add = QDBusMessage::createMethodCall(kFileManagerService, kFileManagerObject, "org.freedesktop.DBus.Mock", "AddMethod");
        // The signature "ass" is an array of strings followed by one string: the URIs arrive as
        // args[0] and the startup id as args[1]. One call with one URI therefore logs two lines.
        add << kFileManagerService << "ShowItems" << "ass" << "" << code;
        const QDBusMessage reply = QDBusConnection::sessionBus().call(add);
        ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    }
    void StopFileManager()
    {
        if (m_Mock.state() == QProcess::NotRunning)
            return;
        m_Mock.terminate();
        m_Mock.waitForFinished(5000);
        // Waits for the name to leave the bus as well, since a later test may require that no file
        // manager is registered.
        WaitFor([] { return !Registered(); }, 5000);
    }
    // A file that does not exist yet gives an empty list, so callers can poll a log before its
    // first line is written.
    std::vector<std::string> Lines(const std::string& name) const
    {
        std::vector<std::string> lines;
        std::ifstream in(m_Dir.File(name));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The path a file URI names, as Python's URL parser reads it.
    static std::string PathOfUri(const std::string& uri)
    {
        int status = 0;
        std::string out = mivora_test::RunCommand("/usr/bin/python3 -c 'import sys, urllib.parse as u; "
                                     "p = u.urlparse(sys.argv[1]); "
                                     "sys.stdout.write(p.scheme + \" \" + u.unquote(p.path))' '" +
                                         uri + "'",
                                     &status);
        EXPECT_EQ(status, 0) << out;
        return out;
    }

    // Each test runs on a new fixture object, so a missing log here means that nothing was called
    // during this test.
    mivora_test::TempDir m_Dir;
    QProcess m_Mock;
    std::string m_OldPath;
};

TEST_F(FileManagerBusTest, TheFileManagerIsAskedToShowTheFileByItsEncodedUri)
{
    StartFileManager();
    const std::string file = m_Dir.File("Spring rosé.mivo");
    std::ofstream(file) << "x";
    ASSERT_TRUE(QV_RevealInFileManager(file));
    // Waits for both lines of the call, the URI and the startup id, as the log could be read
    // between the two.
    ASSERT_TRUE(WaitFor([this] { return Lines("shown.txt").size() >= 2; }, 10000));
    const std::vector<std::string> shown = Lines("shown.txt");
    ASSERT_EQ(shown.size(), 2u);
    // Percent-encoded UTF-8: the space and the accented letter do not travel as they are.
    EXPECT_EQ(shown[0], "file://" + m_Dir.path + "/Spring%20ros%C3%A9.mivo");
    EXPECT_EQ(PathOfUri(shown[0]), "file " + file);
    EXPECT_EQ(shown[1], "startup=");
    // The file manager answered: its folder is not opened as well.
    WaitFor([] { return false; }, 500);
    EXPECT_FALSE(fs::exists(m_Dir.File("opened.txt")));
}

TEST_F(FileManagerBusTest, WithoutAFileManagerOnTheBusTheFolderOpens)
{
    // The fallback is only reached when nothing owns the name, so a leftover mock would make this
    // test meaningless.
    ASSERT_FALSE(Registered());
    fs::create_directories(m_Dir.File("My Designs"));
    const std::string file = m_Dir.File("My Designs/Rose.mivo");
    std::ofstream(file) << "x";
    ASSERT_TRUE(QV_RevealInFileManager(file));
    ASSERT_TRUE(WaitFor([this] { return !Lines("opened.txt").empty(); }, 10000));
    const std::vector<std::string> opened = Lines("opened.txt");
    ASSERT_EQ(opened.size(), 1u);
    // It is the containing folder that is opened, not the file, and the space in its name has to
    // survive the encoding.
    EXPECT_EQ(PathOfUri(opened[0]), "file " + m_Dir.File("My Designs"));
}

TEST_F(FileManagerBusTest, AFileThatIsNotThereIsNotShown)
{
    // The mock runs so that a wrong request would leave a trace; without it an absent shown.txt
    // would prove nothing.
    StartFileManager();
    EXPECT_FALSE(QV_RevealInFileManager(m_Dir.File("gone.mivo")));
    WaitFor([] { return false; }, 300);
    // Both logs are created by the first call that reaches them, so their absence after the pause
    // means neither route was taken.
    EXPECT_FALSE(fs::exists(m_Dir.File("shown.txt")));
    EXPECT_FALSE(fs::exists(m_Dir.File("opened.txt")));
}

} // namespace

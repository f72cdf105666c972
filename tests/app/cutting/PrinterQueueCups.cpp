// Printer queues against a private print service (tests/support/with-cupsd.sh): the
// queue name goes to the service as data, and what the queue's backend receives is
// exactly the job's bytes.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "app/cutting/drivers/CQV_MivoDevice_GenericPrinter.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/core/QV_Resources.h"

namespace {

// Reads in binary so that no byte is translated. A file that cannot be opened gives an empty
// string, so a missing output shows up as a failed comparison.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PrinterQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* dir = std::getenv("MIVORA_CUPS_DIR");
        // A fatal failure here ends SetUp, and the test body is then not run, so m_CupsDir is set
        // in every test that runs.
        ASSERT_NE(dir, nullptr) << "run through tests/support/with-cupsd.sh";
        m_CupsDir = dir;
        setenv("XDG_CACHE_HOME", (m_Home.path + "/cache").c_str(), 1);
        QV_SerialSettingsInit(&m_Settings);
    }
    // Selects the print queue by name; each test calls this before OpenPort.
    void Queue(CQV_MivoDevice_GenericPrinterRaw& transport, const char* name)
    {
        QV_DEVICE_PORT port;
        port.nKind = QV_PORT_PRINTER;
        port.nParam = CQV_MivoDevice_GenericPrinterRaw::kQueueParam;
        port.strPath.SetString(name);
        transport.SetPort(&port);
    }
    // The backend runs after the service has queued the job.
    std::string WaitForOutput(const std::string& path, size_t size)
    {
        // Polls for at most 150 × 100 ms, about 15 seconds. On a timeout it still returns whatever
        // the file holds, so the caller's comparison shows the difference.
        for (int i = 0; i < 150; ++i) {
            std::error_code ec;
            // For a missing file file_size returns the largest value, which passes the size test;
            // only the check of ec, made after the call, keeps the loop waiting.
            if (std::filesystem::file_size(path, ec) >= size && !ec)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return ReadFile(path);
    }

    std::string m_CupsDir;
    mivora_test::TempDir m_Home;
    QV_SERIAL_SETTINGS m_Settings;
};

TEST_F(PrinterQueueTest, AQueueWhoseNameHoldsShellCharactersReceivesExactlyTheBytes)
{
    CQV_MivoDevice_GenericPrinterRaw transport(nullptr);
    Queue(transport, "Cut;q$(id)&|*");
    ASSERT_TRUE(transport.OpenPort(&m_Settings)) << transport.GetLastError();
    const std::string spool = transport.GetSpoolPath();
    CQV_Path folder;
    ASSERT_TRUE(QV_GetTempFolderPath(&folder));
    // rfind with position 0 can match only at the start, so this checks that the spool path begins
    // with the temporary folder.
    EXPECT_EQ(spool.rfind(folder.GetPathString(), 0), 0u) << spool;
    EXPECT_EQ(std::filesystem::status(spool).permissions() & std::filesystem::perms::group_all,
              std::filesystem::perms::none);
    std::string job = "IN;PA0,0;";
    // The explicit length keeps the leading NUL from ending the string; 9 takes in the eight
    // characters written and the literal's closing NUL.
    job += std::string("\0\x01\xff\"' $x", 9);
    // Adds 16890 bytes, which makes the job 16908 bytes long.
    for (int i = 0; i < 2000; ++i)
        job += "PD" + std::to_string(i) + ",0;";
    size_t written = 0;
    ASSERT_TRUE(transport.Write(job.data(), job.size(), &written));
    EXPECT_EQ(written, job.size());
    // 42 is a marker: Read must succeed and leave the count untouched.
    size_t read = 42;
    EXPECT_TRUE(transport.Read(nullptr, 0, &read));
    EXPECT_EQ(read, 42u);
    ASSERT_TRUE(transport.Print()) << transport.GetLastError();
    EXPECT_EQ(WaitForOutput(m_CupsDir + "/cut.out", job.size()), job);
    // The spool file outlives Print; Close removes it and clears its path.
    EXPECT_TRUE(std::filesystem::exists(spool));
    EXPECT_TRUE(transport.Close());
    EXPECT_FALSE(std::filesystem::exists(spool));
    EXPECT_TRUE(transport.GetSpoolPath().empty());
}

TEST_F(PrinterQueueTest, AStoppedQueueMakesPrintFalseWithAMessage)
{
    CQV_LogFile log;
    const std::string logPath = m_Home.path + "/print.log";
    ASSERT_TRUE(log.Open(CQV_Path(logPath.c_str()), true));
    CQV_MivoDevice_GenericPrinterRaw transport(nullptr);
    transport.SetLog(&log);
    Queue(transport, "Stopped");
    // Opening succeeds even for a stopped queue; the refusal comes from Print.
    ASSERT_TRUE(transport.OpenPort(&m_Settings));
    size_t written = 0;
    ASSERT_TRUE(transport.Write("IN;", 3, &written));
    EXPECT_FALSE(transport.Print());
    EXPECT_NE(transport.GetLastError().find("is stopped"), std::string::npos) << transport.GetLastError();
    // The log is still open here, so its lines must reach the file as they are written.
    EXPECT_NE(ReadFile(logPath).find("Opening: Stopped"), std::string::npos);
    EXPECT_NE(ReadFile(logPath).find("\"Stopped\" is stopped"), std::string::npos);
    transport.Close();
}

// A name the print service cannot hold (a blank and a double quote) reaches no queue
// and runs nothing.
TEST_F(PrinterQueueTest, AQueueThatDoesNotExistIsReportedInWords)
{
    CQV_MivoDevice_GenericPrinterRaw transport(nullptr);
    // In a shell the quotes could end early and "touch injected" would run, leaving a file in the
    // working folder, where the relative path below looks for it.
    Queue(transport, "Office \"2\"; touch injected");
    ASSERT_TRUE(transport.OpenPort(&m_Settings));
    size_t written = 0;
    ASSERT_TRUE(transport.Write("IN;", 3, &written));
    EXPECT_FALSE(transport.Print());
    EXPECT_NE(transport.GetLastError().find("is not known to the print service"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("injected"));
    transport.Close();
    // With the job closed, Print fails with a message of its own in place of the earlier one.
    EXPECT_FALSE(transport.Print());
    EXPECT_EQ(transport.GetLastError(), "There is no printer job to print.");
}

} // namespace

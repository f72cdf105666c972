// The Foison mark scan over a real serial line: a python fake cutter on a
// pseudo-terminal answers ":OZ;" with its four mark tokens and "!OK" in one write or in
// small pieces, with "@" when it found no mark, or not at all; the reading gives the
// same marks however the reply is split, fails on "@", and a silent cutter fails it
// within the scan's bound.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/models/CQV_MivoCutter_Foison.h"
#include "app/cutting/drivers/CQV_MivoDeviceFoison.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/document/CQV_MivoData.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

namespace foison_pty_test {

// The python fake in a child process; its first line is the follower path.
class SensorFake {
public:
    SensorFake(const std::string& logPath, const char* mode)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_Pid = ::fork();
        if (m_Pid == 0) {
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            const std::string script = MivoraTestPath("tests/app/cutting/fake_sensor_cutter.py");
            ::execl("/usr/bin/python3", "python3", script.c_str(), logPath.c_str(), mode, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            m_Path += c;
        ::close(fds[0]);
    }
    ~SensorFake()
    {
        if (m_Pid > 0) {
            ::kill(m_Pid, SIGTERM);
            ::waitpid(m_Pid, nullptr, 0);
        }
    }
    const std::string& Path() const { return m_Path; }

private:
    pid_t m_Pid = -1;
    std::string m_Path;
};

class FoisonLineTest : public ::testing::Test {
public:
    void SetUp() override
    {
        CQV_MivoDevice::s_nSleepScale = 0;
        m_pList = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!m_pList)
            m_pList = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        m_pList->Add(&m_Model);
        m_pList->SetCurrent(&m_Model);
        m_Document.m_Orientation = 0;
    }
    void TearDown() override
    {
        m_pDriver.reset();
        m_pList->Remove(&m_Model, false);
        CQV_MivoDevice::s_nSleepScale = 1;
    }
    CQV_MivoDeviceFoison& Opened(const std::string& path)
    {
        CQV_MivoCutterSettings& s = *m_Model.GetSettings();
        s.m_ConnectionMask |= QV_CONN_SERIAL;
        s.m_nConnectionKind = QV_PORT_SERIAL;
        s.GetPortOfKind(QV_PORT_SERIAL)->strPath = path.c_str();
        s.m_Serial.nFlowControl = 0;
        m_pDriver.reset(static_cast<CQV_MivoDeviceFoison*>(m_Model.CreateDevice()));
        EXPECT_TRUE(m_pDriver->OpenForControl(&m_Document, &m_Progress));
        // The fastest speed and a one-second margin keep the silent case short.
        m_pDriver->m_nSpeed = 19;
        m_pDriver->m_nMarkScanMarginMs = 1000;
        return *m_pDriver;
    }

    CQV_MivoCutter_Foison m_Model;
    CQV_MivoCutterList* m_pList = nullptr;
    CQV_MivoData m_Document{nullptr};
    CQV_MivoProgress m_Progress;
    std::unique_ptr<CQV_MivoDeviceFoison> m_pDriver;
    mivora_test::TempDir m_Dir;
};

struct ReadPositions {
    double x[4] = {}, y[4] = {};
    bool operator==(const ReadPositions& o) const
    {
        for (int i = 0; i < 4; ++i)
            if (x[i] != o.x[i] || y[i] != o.y[i])
                return false;
        return true;
    }
};

ReadPositions PositionsOf(const CQV_MivoRegMarks& m)
{
    ReadPositions r;
    m.GetReadPosition1(&r.x[0], &r.y[0]);
    m.GetReadPosition2(&r.x[1], &r.y[1]);
    m.GetReadPosition3(&r.x[2], &r.y[2]);
    m.GetReadPosition4(&r.x[3], &r.y[3]);
    return r;
}

double SecondsOf(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(FoisonLineTest, ScanRepliesPerCutter)
{
    struct Case {
        const char* name;
        const char* mode;
        bool read;
    };
    const Case cases[] = {
        {"four tokens and !OK in one write", "whole", true},
        {"the same split across many reads, with line noise", "split", true},
        {"a mark not found", "at", false},
        {"a fifth token other than !OK", "badend", false},
    };
    ReadPositions whole;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string log = m_Dir.path + "/" + c.mode + ".bin";
        SensorFake fake(log, c.mode);
        ASSERT_FALSE(fake.Path().empty());
        CQV_MivoDeviceFoison& d = Opened(fake.Path());
        CQV_MivoRegMarks marks(&m_Model);
        EXPECT_EQ(d.ReadRegMarks(&marks), c.read);
        if (std::string(c.mode) == "whole") {
            whole = PositionsOf(marks);
            // Token 1 is read position 2 on a horizontal page: (Ey - x, y), Ey 12 inches.
            EXPECT_EQ(whole.x[1], 12192 - 100);
            EXPECT_EQ(whole.y[1], 200);
        } else if (c.read) {
            EXPECT_TRUE(PositionsOf(marks) == whole);
        }
        d.CloseJob();
        std::ifstream in(log, std::ios::binary);
        const std::string received((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(received, ":OZ;");
    }
}

TEST_F(FoisonLineTest, SilentCutterFailsTheScanWithinItsBound)
{
    SensorFake fake(m_Dir.path + "/silent.bin", "silent");
    ASSERT_FALSE(fake.Path().empty());
    CQV_MivoDeviceFoison& d = Opened(fake.Path());
    CQV_MivoRegMarks marks(&m_Model);
    // Out to the 12-inch corner and back at 950 mm/s, then the margin.
    const double bound = static_cast<double>(d.MarkScanLimitMs(0, 0, 12192, 12192)) / 1000.0;
    EXPECT_LT(bound, 2.0);
    const double seconds = SecondsOf([&] { EXPECT_FALSE(d.ReadRegMarks(&marks)); });
    EXPECT_GE(seconds, bound - 0.1);
    // One serial read's wait at most past the bound.
    EXPECT_LT(seconds, bound + 1.0);
    EXPECT_EQ(marks.m_ReadMask, 0u);
}

TEST_F(FoisonLineTest, CancelEndsTheScanWithinHalfASecond)
{
    SensorFake fake(m_Dir.path + "/cancel.bin", "silent");
    ASSERT_FALSE(fake.Path().empty());
    CQV_MivoDeviceFoison& d = Opened(fake.Path());
    d.m_nMarkScanMarginMs = 60000;
    CQV_MivoRegMarks marks(&m_Model);
    std::thread user([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        m_Progress.m_bCancelled = true;
    });
    const double seconds = SecondsOf([&] { EXPECT_FALSE(d.ReadRegMarks(&marks)); });
    user.join();
    EXPECT_LT(seconds, 0.3 + 0.5);
    m_Progress.m_bCancelled = false;
}

}  // namespace foison_pty_test

// The Black Cat mark reading over a real serial line: a fake cutter written in Python on
// a pseudo-terminal answers the scan command with its five tokens, split over several
// writes, with an "@", or not at all.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/models/CQV_MivoCutter_BlackCat.h"
#include "app/cutting/drivers/CQV_MivoDeviceBlackCatHpgl.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/document/CQV_MivoData.h"
#include "tests/support/TestPaths.h"

namespace {

// The Python sensor, started with its reply parts; ended with the test.
class FakeMarkSensor {
public:
    // Blocks until the script prints its first line, a process id and a path. If popen or the
    // parse fails, both members keep their initial values and IsReady() is false. Each argument is
    // put between single quotes for the shell, so it must not contain one itself.
    explicit FakeMarkSensor(const std::vector<std::string>& args)
    {
        // With exec the interpreter takes the place of the shell that popen starts, so pclose
        // waits for the sensor itself.
        std::string command = std::string("exec /usr/bin/python3 '") + MivoraTestPath("tests/app/cutting/fake_mark_sensor.py") + "'";
        for (const std::string& a : args)
            command += " '" + a + "'";
        m_pOut = popen(command.c_str(), "r");
        char path[256] = {};
        long pid = 0;
        // The width 255 leaves room for the terminating zero in path; %s stops at white space, so
        // the path cannot contain any.
        if (m_pOut && fscanf(m_pOut, "%ld %255s", &pid, path) == 2) {
            m_Pid = static_cast<pid_t>(pid);
            m_Path = path;
        }
    }
    // The signal comes before pclose, which waits for the child to exit and would block on a
    // sensor still running.
    ~FakeMarkSensor()
    {
        if (m_Pid > 0)
            kill(m_Pid, SIGTERM);
        if (m_pOut)
            pclose(m_pOut);
    }
    bool IsReady() const { return m_Pid > 0 && !m_Path.empty(); }
    const std::string& Path() const { return m_Path; }

private:
    FILE* m_pOut = nullptr;
    pid_t m_Pid = -1;
    std::string m_Path;
};

class BlackCatSensorLine : public ::testing::Test {
public:
    void SetUp() override
    {
        // This is a static, so the value outlasts the fixture; TearDown sets it to 1 for later
        // tests.
        CQV_MivoDevice::s_nSleepScale = 0;
        m_pList = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!m_pList)
            m_pList = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        m_pList->Add(&m_Model);
        m_pList->SetCurrent(&m_Model);
        m_Model.SetModelIndex(CQV_MivoCutter_BlackCat::kCougarPro);
        m_Document.m_Orientation = 0;
        ASSERT_TRUE(m_Document.SetMaterialSizeRaw(10000, 12000));
    }
    void TearDown() override
    {
        // The list was given the address of a fixture member, so the entry is taken out before
        // that member is destroyed.
        m_pList->Remove(&m_Model, false);
        CQV_MivoDevice::s_nSleepScale = 1;
    }
    // Reads the marks from the sensor over its line; the time it took in seconds.
    bool Read(const FakeMarkSensor& sensor, int64_t marginMs, double* seconds = nullptr)
    {
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this method
        // returns bool.
        EXPECT_TRUE(sensor.IsReady());
        CQV_MivoCutterSettings& s = *m_Model.GetSettings();
        s.m_ConnectionMask |= QV_CONN_SERIAL;
        s.m_nConnectionKind = QV_PORT_SERIAL;
        // The port settings are written through a reference into the model, before the driver
        // opens its line.
        s.GetPortOfKind(QV_PORT_SERIAL)->strPath = sensor.Path().c_str();
        s.m_Serial.nFlowControl = 0;
        CQV_MivoDeviceBlackCatHpgl d(&m_Model);
        EXPECT_TRUE(d.OpenForControl(&m_Document, &m_Progress));
        d.m_nMarkScanMarginMs = marginMs;
        // m_Marks is reused between readings; clearing the mask makes its bits tell of this one
        // alone.
        m_Marks.m_ReadMask = 0;
        // The clock starts after the line is open, so the time covers only ReadRegMarks.
        const auto start = std::chrono::steady_clock::now();
        const bool read = d.ReadRegMarks(&m_Marks);
        if (seconds)
            *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Copied out because the driver is destroyed on return.
        m_nError = d.GetError();
        return read;
    }

    CQV_MivoCutter_BlackCat m_Model;
    CQV_MivoCutterList* m_pList = nullptr;
    CQV_MivoData m_Document{nullptr};
    CQV_MivoProgress m_Progress;
    CQV_MivoRegMarks m_Marks{&m_Model};
    int64_t m_nError = 0;
};

TEST_F(BlackCatSensorLine, SplitRepliesGiveTheSameMarksAsOne)
{
    const std::string whole = "!1:100,200;!2:3000,200;!3:100,4000;!4:3000,4000;!OK;";
    // The second reply is cut inside a number, after a comma, before a semicolon and inside !OK.
    const std::vector<std::vector<std::string>> replies = {
        {whole},
        {"!1:10", "0,200;!2:3000,", "200;!3:100,4000", ";!4:3000,4000;!O", "K;"},
    };
    std::vector<std::vector<double>> found;
    for (const auto& parts : replies) {
        SCOPED_TRACE(parts.size());
        FakeMarkSensor sensor(parts);
        ASSERT_TRUE(Read(sensor, 5000));
        EXPECT_EQ(m_Marks.m_ReadMask, 0xFu);
        // Four x values, then four y values: position 2 is at index 1 and index 4 + 1 = 5.
        std::vector<double> positions(m_Marks.m_fReadX, m_Marks.m_fReadX + 4);
        positions.insert(positions.end(), m_Marks.m_fReadY, m_Marks.m_fReadY + 4);
        found.push_back(positions);
    }
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], found[1]);
    // Token 1 is read position 2, (10 inches - x, y).
    EXPECT_DOUBLE_EQ(found[0][1], 10160 - 100);
    EXPECT_DOUBLE_EQ(found[0][5], 200);
}

TEST_F(BlackCatSensorLine, AnAtSignFailsTheScan)
{
    FakeMarkSensor sensor({"!1:100,200;", "@"});
    EXPECT_FALSE(Read(sensor, 5000));
}

// A silent sensor once kept the reading waiting for ever.
TEST_F(BlackCatSensorLine, SilentSensorFailsWithinItsBound)
{
    FakeMarkSensor sensor({"--silent"});
    double seconds = 0;
    EXPECT_FALSE(Read(sensor, 800, &seconds));
    EXPECT_EQ(m_nError, MIVO_DEVICE_ERR_NO_REPLY);
    // The lower limit is the 800 ms margin, so giving up early fails too.
    EXPECT_GE(seconds, 0.8);
    EXPECT_LT(seconds, 3.0);
}

}  // namespace

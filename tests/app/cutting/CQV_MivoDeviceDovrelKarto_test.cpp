// The first Karto driver against a fake cutter on a pseudo-terminal: the bytes a
// fixture page becomes, the answers it waits for, a silent cutter, cancelling, and the
// same stream written into a file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/models/CQV_MivoCutter_Dovrel.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/drivers/CUT_JOB.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/cutting/commands/HPGL_COMMAND_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "tests/support/FakeKartoCutter.h"
#include "tests/support/KartoExpectedStream.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace {

std::string KartoReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class KartoDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Cutter.IsReady());
        CQV_MivoDevice::s_nSleepScale = 0;
        Mivo_HpglResetParams();
        g_HpglBladeParams[0].bOvercut = false;
        Mivo_SetCutOffsetX(100);
        Mivo_SetCutOffsetY(50);
        Mivo_SetPointerOffsetX(0);
        Mivo_SetPointerOffsetY(0);
        m_pList = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!m_pList)
            m_pList = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        m_pList->Add(&m_Model);
        m_pList->SetCurrent(&m_Model);
        // The page: a one-inch square one inch in, and a right triangle beside it.
        m_Square.m_PathList.AddRect(CQV_Rect<double>(96, 96, 192, 192));
        m_Square.m_Bounds = CQV_Rect<double>(96, 96, 192, 192);
        m_Triangle.m_PathList.MoveTo(0, 288, 96);
        m_Triangle.m_PathList.LineTo(384, 96);
        m_Triangle.m_PathList.LineTo(288, 192);
        m_Triangle.m_PathList.EndPath(1);
        m_Triangle.m_Bounds = CQV_Rect<double>(288, 96, 384, 192);
        m_pJob = new CUT_JOB(0);
        m_pJob->m_Objects = {&m_Square, &m_Triangle};
        m_JobList.Add(m_pJob);
        CQV_MivoCutterSettings& s = m_Model.m_Settings;
        // A pen: no blade compensation, so the points are the page's.
        s.m_Tool0.m_nHolder = QV_HOLDER_PEN;
        s.m_Tool0.m_bBladePrompt = false;
        s.m_Tool0.m_nSpeed = 68;
        s.m_Tool0.m_nPressure = 111;
        s.m_nCutMode = CQV_MivoCutterSettings::CUTMODE_WYSIWYG;
        s.m_nConnectionKind = QV_PORT_SERIAL;
        s.GetPortOfKind(QV_PORT_SERIAL)->strPath = m_Cutter.Path().c_str();
        s.m_Serial.nFlowControl = 0;
        s.m_pJobDocument = &m_Document;
        s.m_pJob = m_pJob;
        s.m_pJobList = &m_JobList;
        s.m_nJobIndex = 1;
        s.m_nJobCount = 1;
        // The head stands at (500, 400) past the cut offset.
        m_Cutter.m_nHeadX = 600;
        m_Cutter.m_nHeadY = 450;
    }
    void TearDown() override
    {
        m_Device.CloseJob();
        m_pList->Remove(&m_Model, false);
        CQV_MivoDevice::s_nSleepScale = 1;
        Mivo_SetCutOffsetX(0);
        Mivo_SetCutOffsetY(0);
        Mivo_HpglResetParams();
    }
    CQV_MivoCutterSettings* Settings() { return &m_Model.m_Settings; }

    FakeKartoCutter m_Cutter;
    CQV_MivoCutter_Dovrel m_Model;
    CQV_MivoCutterList* m_pList = nullptr;
    CQV_MivoData m_Document{nullptr};
    CQV_MivoObjectShape m_Square;
    CQV_MivoObjectShape m_Triangle;
    CUT_JOB* m_pJob = nullptr;  // owned by the list
    CUT_JOB_LIST m_JobList;
    CQV_MivoProgress m_Progress;
    CQV_MivoDeviceDovrelKarto m_Device{&m_Model};
};

const char* const kStatusAndPosition = kKartoStatusAndPosition;
const char* const kPageStream = kKartoPageStream;

TEST_F(KartoDriverTest, FixturePageBecomesTheKartoStream)
{
    ASSERT_TRUE(m_Device.CutJob(Settings(), &m_Progress)) << m_Device.GetError();
    EXPECT_EQ(m_Device.GetError(), 0);
    EXPECT_EQ(m_Cutter.ReceivedWhenQuiet(), std::string(kStatusAndPosition) + kPageStream);
    EXPECT_EQ(long(m_Progress.GetStatusId()), 1079);
}

// In "origin" the job's top left corner goes to the head (500, 400), and the head parks
// 63 units right of the job; in "center" the job's centre goes there, and the blade
// parks back over it.
TEST_F(KartoDriverTest, OriginAndCenterPlaceTheJobAtTheHead)
{
    struct Case {
        const char* name;
        CQV_MivoCutterSettings::CUTMODE_TYPE mode;
        const char* bytes;
    };
    const Case cases[] = {
        {"origin", CQV_MivoCutterSettings::CUTMODE_ORIGIN,
         "!MS;!GBX;!GBY;!SBP600,450;!ASP68,111;!POF;"
         "IN;SP1;!ASP150,111;PU1616,450;PD1616,1466;ASP68,111;PD600,1466;PD600,450;PD1616,450;PG;"
         "IN;SP1;!ASP150,111;PU2632,450;PD3648,450;ASP68,111;PD2632,1466;PD2632,450;PG;"
         "IN;SP1;!ASP80,55;PU3711,450;PG;"},
        // Job 3048 by 1016 wide: its left edge lands 1524 left of the head, its top 508 up.
        {"center", CQV_MivoCutterSettings::CUTMODE_CENTER,
         "!MS;!LOF;!GBX;!GBY;!ASP150,0;!SBP600,450;!GBX;!GBY;!SBP600,450;!ASP68,111;!POF;"
         "IN;SP1;!ASP150,111;PU92,-58;PD92,958;ASP68,111;PD-924,958;PD-924,-58;PD92,-58;PG;"
         "IN;SP1;!ASP150,111;PU1108,-58;PD2124,-58;ASP68,111;PD1108,958;PD1108,-58;PG;"
         "IN;SP1;!ASP80,55;PU600,450;PG;!LON;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings()->m_nCutMode = c.mode;
        m_Cutter.ClearReceived();
        ASSERT_TRUE(m_Device.CutJob(Settings(), &m_Progress)) << m_Device.GetError();
        EXPECT_EQ(m_Cutter.ReceivedWhenQuiet(), c.bytes);
        m_Device.CloseJob();
    }
}

TEST_F(KartoDriverTest, SavingWritesTheStreamToTheTypedPath)
{
    mivora_test::TempDir dir;
    const std::string target = dir.File("karto job.txt");
    std::ofstream(target) << "an older job";
    CQV_Path path(target);
    m_Device.SetSaveFilePath(&path);
    // No cutter answers while saving: the head counts as standing at zero.
    m_Cutter.m_bSilent = true;
    ASSERT_TRUE(m_Device.CutJob(Settings(), &m_Progress)) << m_Device.GetError();
    std::string expected = kPageStream;
    expected.replace(0, std::string("!SBP600,450;").size(), "!SBP100,50;");
    EXPECT_EQ(KartoReadFile(target), expected);
    EXPECT_EQ(m_Cutter.ReceivedWhenQuiet(), "");
    // Only the job's file is left: the temporary one was renamed into place.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

// A cutter that never answers ends the job with an error in bounded time.
TEST_F(KartoDriverTest, SilentCutterTimesOut)
{
    struct Case {
        const char* name;
        bool silent;
        bool pageEnd;
        bool ready;
        int64_t error;
        const char* received;
    };
    const Case cases[] = {
        {"no status answer: asked twice", true, true, true, 13, "!MS;!MS;"},
        {"not ready: asked once", false, true, false, 3, "!MS;"},
        {"no page end: stops after the first path", false, false, true, 13,
         "!MS;!GBX;!GBY;!SBP600,450;!ASP68,111;!POF;"
         "IN;SP1;!ASP150,111;PU2132,1066;PD2132,2082;ASP68,111;PD1116,2082;PD1116,1066;PD2132,1066;PG;"},
    };
    m_Device.m_nStatusReplyMs = 100;
    m_Device.m_nPageEndLimitMs = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Cutter.m_bSilent = c.silent;
        m_Cutter.m_bAnswerPageEnd = c.pageEnd;
        m_Cutter.m_bReady = c.ready;
        m_Cutter.ClearReceived();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(m_Device.CutJob(Settings(), &m_Progress));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_EQ(m_Device.GetError(), c.error);
        EXPECT_EQ(m_Cutter.ReceivedWhenQuiet(), c.received);
        m_Device.CloseJob();
    }
}

TEST_F(KartoDriverTest, CancelSendsPauseAndCancelThenParks)
{
    m_Progress.m_bCancelled = true;
    EXPECT_FALSE(m_Device.CutJob(Settings(), &m_Progress));
    EXPECT_EQ(m_Device.GetError(), 6);
    EXPECT_EQ(m_Cutter.ReceivedWhenQuiet(), "!MS;!GBX;!GBY;!SBP600,450;!ASP68,111;!POF;!PAU;!CAN;"
                                   "IN;SP1;!ASP80,55;PU100,50;PG;");
}

TEST_F(KartoDriverTest, QueriesReadTheCuttersAnswers)
{
    ASSERT_TRUE(m_Device.OpenForControl(&m_Document, nullptr));
    m_Cutter.m_nHeadX = 1234;
    int64_t x = 0, y = 0;
    ASSERT_TRUE(m_Device.GetCarriagePosition(&x, &y));
    EXPECT_EQ(x, 1134);  // less the cut offset
    EXPECT_EQ(y, 400);
    EXPECT_TRUE(m_Device.QueryVersion());
    std::string version;
    EXPECT_TRUE(m_Device.GetVersionText(version));
    EXPECT_EQ(version, "KT-1.05");
    EXPECT_FALSE(m_Device.QueryCutting());
    EXPECT_TRUE(m_Device.CheckReady());
    EXPECT_EQ(m_Cutter.ReceivedWhenQuiet(), "!GBX;!GBY;!V;!CUT;!MS;");
}

}  // namespace

/*
 * Runs the HPGL driver on a test cutter and compares the exact text it writes for one square. The
 * fixture's Send opens the device and port, builds the square, applies mirror and origin offset,
 * sends, and returns what the transport recorded; the fixture tests differ in the settings they
 * change before it. The last three tests use a bare device with no cutter bound, for pen-down
 * filtering, reply parsing and a failed open.
 */
#include "app/cutting/drivers/CQV_MivoDeviceHpgl.h"

#include <gtest/gtest.h>

#include <string>

#include "TestCutter_p.h"
#include "TestHpglDevice_p.h"
#include "app/cutting/commands/CQV_MivoHpglCommandBuilder.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/drivers/CQV_MivoUsb_Base.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/cutting/commands/HPGL_COMMAND_LIST.h"

namespace {

// A 1016-unit square at (1016, 2032) on the builder, as the path list would emit it.
void BuildSquare(CQV_MivoCommandBuilderBase* b)
{
    b->Begin();
    b->CutActionCut();
    b->MoveTo(1016, 2032);
    b->CutLine(1016, 2032, 2032, 2032);
    b->CutLine(2032, 2032, 2032, 3048);
    b->CutLine(2032, 3048, 1016, 3048);
    // The last edge ends on the first point, so the path is closed. The expected texts start at
    // the second corner, (2032, 2032), and draw the first edge last.
    b->CutLine(1016, 3048, 1016, 2032);
    b->EndPath(1);
}

class HpglDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CQV_MivoDevice::s_nSleepScale = 0;
        // Plain corners: the blade compensation has its own tests.
        m_SavedParams = g_HpglBladeParams[0];
        g_HpglBladeParams[0].bCompensate = false;
        g_HpglBladeParams[0].bOvercut = false;
        m_Device.BindCutter(&m_Cutter);
        m_Device.BindJob(nullptr, nullptr, &m_JobList);
    }
    void TearDown() override
    {
        // The sleep scale and the blade table outlive the fixture, so both are put back for
        // whatever test runs next in the process.
        CQV_MivoDevice::s_nSleepScale = 1;
        g_HpglBladeParams[0] = m_SavedParams;
    }
    HPGL_BLADE_PARAMS m_SavedParams;
    std::string Send()
    {
        // Send returns a string, and gtest's ASSERT macros need a void function, so a failed step
        // is recorded here and the run goes on.
        EXPECT_TRUE(m_Device.Open());
        EXPECT_TRUE(m_Device.GetPort()->OpenPort(&m_Cutter.m_Settings.m_Serial));
        // Mirror and offset work on the commands already built, so the square has to go in first.
        BuildSquare(m_Device.GetBuilder());
        m_Device.ApplyMirror();
        m_Device.ComputeOriginOffset();
        EXPECT_TRUE(m_Device.SendCommands(&m_Progress));
        const std::string onWire = m_Device.m_Brand.m_pTransport->m_Sent;
        EXPECT_EQ(onWire, m_Device.m_Sent);
        return onWire;
    }
    // The device is given the addresses of the cutter and the job list. Being declared last, it is
    // destroyed before them.
    TestCutter m_Cutter;
    CUT_JOB_LIST m_JobList;
    CQV_MivoProgress m_Progress;
    TestHpglDevice m_Device;
};

TEST_F(HpglDriverTest, OneSquarePerCutMode)
{
    struct Case {
        const char* name;
        CQV_MivoCutterSettings::CUTMODE_TYPE mode;
        int64_t box, boy;
        const char* bytes;
    };
    const Case cases[] = {
        {"wysiwyg adds the blade origin offset", CQV_MivoCutterSettings::CUTMODE_WYSIWYG, 10, 20,
         "VS1;FS1;U2042,2052 D2042,3068 D1026,3068 D1026,2052 D2042,2052 U0,0 !PG;"},
        {"origin moves the top left corner to zero", CQV_MivoCutterSettings::CUTMODE_ORIGIN, 0, 0,
         "VS1;FS1;U1016,0 D1016,1016 D0,1016 D0,0 D1016,0 U0,0 !PG;"},
        // The corner is taken through the cut area's orientation, which the test cutter
        // leaves alone, like the cut points: offset (-1016 - 508, -3048 - 508).
        {"center takes the mapped corner less half the size", CQV_MivoCutterSettings::CUTMODE_CENTER, 0, 0,
         "VS1;FS1;U508,-1524 D508,-508 D-508,-508 D-508,-1524 D508,-1524 U0,0 !PG;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's device serves all cases, so its record is emptied to hold one case's text
        // when Send compares it with the transport's.
        m_Device.m_Sent.clear();
        m_Cutter.m_Settings.m_nCutMode = c.mode;
        m_Cutter.m_Settings.m_nOriginOffsetX = c.box;
        m_Cutter.m_Settings.m_nOriginOffsetY = c.boy;
        EXPECT_EQ(Send(), c.bytes);
        m_Device.CloseJob();
    }
}

TEST_F(HpglDriverTest, ParkMoveFollowsTheAfterCutSetting)
{
    struct Case {
        const char* name;
        int32_t afterCut;
        const char* tail;
    };
    const Case cases[] = {
        {"rewind", 0, "D2032,2032 U0,0 !PG;"},
        {"advance one inch past the extents", 1, "D2032,2032 U1016,0 !PG;"},
        {"nothing stays at the last point", 2, "D2032,2032 U2032,2032 !PG;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Device.m_Sent.clear();
        m_Cutter.m_Settings.m_nAfterCut = c.afterCut;
        const std::string sent = Send();
        // Stops a short text here: the unsigned subtraction below would wrap and substr would
        // throw.
        ASSERT_GE(sent.size(), strlen(c.tail));
        EXPECT_EQ(sent.substr(sent.size() - strlen(c.tail)), c.tail);
        m_Device.CloseJob();
    }
}

TEST_F(HpglDriverTest, MirroredSquareRunsTheOtherWay)
{
    // Mirrored about the job's centre line y = 2540.
    m_JobList.m_bMirrorHorizontal = true;
    // Only y changes, to 5080 - y: the start (2032, 2032) becomes (2032, 3048).
    EXPECT_EQ(Send(), "VS1;FS1;U2032,3048 D2032,2032 D1016,2032 D1016,3048 D2032,3048 U0,0 !PG;");
}

// A cancel request stops the commands but the head is still parked.
TEST_F(HpglDriverTest, CancelStillParks)
{
    m_Progress.SetCancelled(true);
    // Even the opening VS1;FS1; is left out.
    EXPECT_EQ(Send(), "U0,0 !PG;");
}

TEST(HpglDriver, PenDownSkipsTinySteps)
{
    TestHpglDevice d;
    d.MoveTo(100, 100);
    d.LineTo(100, 100);  // the first pen-down after a move is always written
    d.LineTo(102, 98);
    // The distance counts from the last point drawn, (100, 100), not from the skipped (102, 98): 3
    // units in x is enough, while 1 and 2 from the skipped point would not be.
    d.LineTo(103, 100);
    EXPECT_EQ(d.m_nPenDownCount, 2);
    EXPECT_EQ(d.m_nLastDrawnX, 103);
}

TEST(HpglDriver, ParsesReplies)
{
    struct Case {
        const char* name;
        const char* text;
        bool ok;
        int64_t a, b;
    };
    // The blank after the comma is accepted, and the last case passes without a closing semicolon.
    const Case cases[] = {
        {"tag and two numbers", "!1:120, 345;", true, 120, 345},
        {"no exclamation mark", "1:120,345;", false, 0, 0},
        {"two-character tag", "!12:120,345;", false, 0, 0},
        {"too short", "!1:", false, 0, 0},
        {"letters give zero", "!1:ab,7", true, 0, 7},
    };
    TestHpglDevice d;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int64_t a = 0, b = 0;
        EXPECT_EQ(d.ParseReply(c.text, &a, &b), c.ok);
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
    }
    EXPECT_EQ(d.GetStepSize(5), 1);
}

TEST(HpglDriver, OpenWithoutCutterFails)
{
    TestHpglDevice d;
    EXPECT_FALSE(d.Open());
    // Closing succeeds even though the open before it failed.
    EXPECT_TRUE(d.CloseJob());
}

}  // namespace

// The KNK Force driver on a recording transport: pass depths, the tool-offset shift, the
// pen-up and park texts, the head-position query of a job end, the pending rule of its
// output, and the camera host taken from the connection record.
#include "app/cutting/drivers/CQV_MivoDeviceKnkForce.h"

#include <gtest/gtest.h>

#include <string>

#include "BrandJobFixture_p.h"
#include "app/cutting/models/CQV_MivoCutter_KnkForce.h"
#include "app/cutting/commands/CQV_MivoHpglCommandBuilder.h"

namespace knk_force_test {

using KnkForceJobTest = BrandJobTest<CQV_MivoCutter_KnkForce>;
using KnkForceOnMemory = OnMemory<CQV_MivoDeviceKnkForce>;

void OpenKnkForce(KnkForceOnMemory& d, KnkForceJobTest& t)
{
    d.BindJob(&t.m_Document, nullptr, nullptr);
    ASSERT_TRUE(d.Open());
    ASSERT_TRUE(d.GetPort()->OpenPort(&t.Settings().m_Serial));
}

std::string KnkSent(KnkForceOnMemory& d) { return d.m_Memory.m_pTransport->m_Sent; }

TEST_F(KnkForceJobTest, PassDepthsPerPassCount)
{
    struct Case {
        const char* name;
        int64_t pass, passes;
        const char* text;
    };
    const Case cases[] = {
        {"one pass: the start depth", 1, 1, "dp=310;"},
        {"first of two: the start depth", 1, 2, "dp=310;"},
        {"second of two: the end depth", 2, 2, "dp=350;"},
        {"second of three: half way", 2, 3, "dp=330;"},
        {"second of four: truncated", 2, 4, "dp=323;"},
    };
    CQV_MivoCutterSettings& s = Settings();
    s.m_nToolSurfaceHeight = 300;
    s.GetToolData(0)->m_nStartDepth = 10;
    s.GetToolData(0)->m_nEndDepth = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KnkForceOnMemory d(&m_Model);
        OpenKnkForce(d, *this);
        d.SendPassDepth(0, c.pass, c.passes);
        EXPECT_EQ(KnkSent(d), c.text);
    }
}

TEST_F(KnkForceJobTest, ToolOneShiftsMovesByItsOffsetAndToolZeroTakesItBack)
{
    CQV_MivoCutterSettings& s = Settings();
    s.m_nToolOffsetX = 100;
    s.m_nToolOffsetY = 50;
    s.m_nToolSurfaceHeight = 300;
    s.m_nAfterCut = 2;
    s.GetToolData(1)->m_nUpSpeed = 0;
    s.GetToolData(1)->m_nSpeed = 7;
    s.GetToolData(1)->m_nPlungeSpeed = 3;
    s.GetToolData(1)->m_nLiftSpeed = 4;
    KnkForceOnMemory d(&m_Model);
    auto* builder = dynamic_cast<CQV_MivoHpglCommandBuilder*>(d.GetBuilder());
    auto path = [](double x, double y) {
        auto* c = new CQV_MivoHpglCommandCutPath;
        c->m_Input = {{x, y}, {x + 1000, y}};
        return c;
    };
    auto tool = [](int64_t t) {
        auto* c = new CQV_MivoHpglCommandToolIndex;
        c->m_nValue = t;
        return c;
    };
    builder->m_List.m_Commands = {tool(1), path(1000, 1000), tool(0), path(1000, 1000)};
    OpenKnkForce(d, *this);
    EXPECT_TRUE(d.SendCommands(nullptr));
    // Tool 0 keeps what its built-in "Paper" gave it (moves at 25, plunges and lifts at
    // 40, cuts 70 below the surface) but the fixture's speed 4; tool 1 took the same depth.
    const std::string tool0 = "tool=0; us=25; ds=4; ps=40; ls=40;";
    EXPECT_EQ(KnkSent(d), "tool=1; us=25; ds=7; ps=3; ls=4;dp=370;U 900,950;D 1900,950;" + tool0 +
                              "dp=370;U 1000,1000;D 2000,1000; UP;");
}

TEST_F(KnkForceJobTest, PenUpTextsAndPendingLines)
{
    KnkForceOnMemory d(&m_Model);
    OpenKnkForce(d, *this);
    d.MovePenUp(0, 0);
    d.MovePenUp(5, 6);
    EXPECT_EQ(KnkSent(d), "UP;U 5,6;");
    d.MoveTo(0, 0);
    d.LineTo(100, 0);
    d.LineTo(101, 2);  // within 2 units of the last point sent: dropped
    d.LineTo(200, 0);
    // Under 64 bytes of pen-down text wait for the next move.
    EXPECT_EQ(KnkSent(d), "UP;U 5,6;U 0,0;");
    d.MoveTo(0, 0);
    EXPECT_EQ(KnkSent(d), "UP;U 5,6;U 0,0;D 100,0;D 200,0;U 0,0;");
}

TEST_F(KnkForceJobTest, EndJobQueriesTheHeadBeforeTheReturn)
{
    KnkForceOnMemory d(&m_Model);
    OpenKnkForce(d, *this);
    d.m_nReplyWaitMs = 200;
    d.m_Memory.m_pTransport->m_Answers = {"cx=12", "0;", "cy=340;"};
    ASSERT_TRUE(d.BeginJob());
    EXPECT_TRUE(d.EndJob(0x201));
    EXPECT_EQ(KnkSent(d), "cx;cy;U 0,0;");
    EXPECT_EQ(d.m_nHeadPosX, 120);
    EXPECT_EQ(d.m_nHeadPosY, 340);
    EXPECT_EQ(Settings().m_nOriginOffsetX, 120);
    EXPECT_EQ(Settings().m_nOriginOffsetY, 340);
}

TEST_F(KnkForceJobTest, OutputLeavesInPiecesOf64)
{
    KnkForceOnMemory d(&m_Model);
    OpenKnkForce(d, *this);
    d.m_Output = std::string(130, 'x');
    d.FlushOutput(false);
    EXPECT_EQ(d.m_Memory.m_pTransport->m_WriteSizes, (std::vector<size_t>{64, 64, 2}));
    d.m_Output = std::string(63, 'y');
    d.FlushOutput(false);
    EXPECT_EQ(d.m_Output.size(), 63u);
    d.Flush();
    EXPECT_EQ(d.m_Memory.m_pTransport->m_WriteSizes, (std::vector<size_t>{64, 64, 2, 63}));
}

// A cutter that took nothing once left the Force's chunk loop retrying for ever.
TEST_F(KnkForceJobTest, WriteThatMovesNothingEndsTheJob)
{
    KnkForceOnMemory d(&m_Model);
    d.m_Memory.m_nWritesBeforePull = 2;
    Settings().m_Tool0.m_dOvercut = 0.0;
    EXPECT_FALSE(Cut(d));
    EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_WRITE);
}

// The camera's offset once stayed 0 while the laser's was 850, 228, so every mark the
// camera read was shifted by the laser's whole offset.
TEST_F(KnkForceJobTest, CameraOffsetStartsAtTheLasersDefault)
{
    CQV_MivoCutterSettings& s = Settings();
    s.ResetDefaults(QV_RESET_ALL);
    EXPECT_EQ(s.m_nLaserOffsetX, 850);
    EXPECT_EQ(s.m_nLaserOffsetY, 228);
    EXPECT_EQ(s.m_nSensorOffsetX, 850);
    EXPECT_EQ(s.m_nSensorOffsetY, 228);
}

TEST_F(KnkForceJobTest, HeadControlAndTestMoveTexts)
{
    {
        KnkForceOnMemory d(&m_Model);
        ASSERT_TRUE(d.OpenForControl(&m_Document, &m_Progress));
        d.SelectToolNumber(1);
        d.MoveCameraTo(10, 20);
        d.SendSurfaceHeight();
        EXPECT_EQ(KnkSent(d), "LED 255, 255, 255;tool=1;EYE_AT 10,20;ps=20;DP 300;");
    }
    KnkForceOnMemory d(&m_Model);
    ASSERT_TRUE(d.TestMove(&m_Document));
    EXPECT_EQ(d.m_Memory.m_LastSent, "UP;M 2032,0; U 0,0;");
}

TEST(KnkForceCameraHost, OnlyAHostNameOrAddress)
{
    struct Case {
        const char* name;
        const char* record;
        const char* host;
    };
    const Case cases[] = {
        {"an IPv4 address", "192.168.1.20", "192.168.1.20"},
        {"a host name", "knk-force.local", "knk-force.local"},
        {"an IPv6 address", "fe80::1", "[fe80::1]"},
        {"empty", "", ""},
        {"a path", "10.0.0.1/evil", ""},
        {"a user part", "user@10.0.0.1", ""},
        {"a port", "10.0.0.1:8080", ""},
        {"a query", "host?x=1", ""},
        {"a blank", "10.0.0.1 x", ""},
        {"a leading dash", "-host", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mivo_KnkForceCameraHost(c.record), c.host) << c.name;
}

}  // namespace knk_force_test

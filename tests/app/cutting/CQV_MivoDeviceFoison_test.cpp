// The Foison and KNK drivers on a recording transport (their squares are in the brands'
// table): the Zing's laser bracket, the skip rule, the 64-byte pieces with a
// pause after each, head control and the test texts, the mark layout, and the mends: a
// short write ends the job with the write error.
#include "app/cutting/drivers/CQV_MivoDeviceFoison.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BrandJobFixture_p.h"
#include "app/cutting/models/CQV_MivoCutter_Foison.h"
#include "app/cutting/models/CQV_MivoCutter_Knk.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"

namespace foison_knk_test {

using FoisonJobTest = BrandJobTest<CQV_MivoCutter_Foison>;
using KnkJobTest = BrandJobTest<CQV_MivoCutter_Knk>;

// Opens the driver and then its port by hand, with the fixture's serial settings, so that a test
// can call single driver methods and compare the transport's m_Sent. Tests that run Cut or
// TestMove don't need it. The ASSERT macros return from this helper alone, so after a failed open
// the calling test still goes on.
template <class Driver, class Test>
void OpenOnMemory(Driver& d, Test& t)
{
    ASSERT_TRUE(d.Open());
    ASSERT_TRUE(d.GetPort()->OpenPort(&t.Settings().m_Serial));
}

TEST_F(KnkJobTest, ZingInLaserModeWrapsEveryPath)
{
    const int64_t zings[] = {4, 5};
    for (int64_t model : zings) {
        SCOPED_TRACE(model);
        m_Model.SetModelIndex(model);
        // Software speed and force are switched off because the expected text below holds no speed
        // or force command. With overcut 0 the path ends exactly on its starting corner,
        // 4064,1016.
        Settings().m_bUseSoftwareSpeedForce = false;
        Settings().m_nAfterCut = 0;
        Settings().m_Tool0.m_dOvercut = 0.0;
        OnMemoryClock<CQV_MivoDeviceKnk> d(&m_Model);
        d.SetLaserMode(true);
        EXPECT_TRUE(Cut(d));
        // The laser goes on (SLN) after the pen-up move to the corner and off (SLF) before the
        // head returns to 0,0, so each D step lies between the two. The square has its corner at 4
        // and 1 inches and sides of one inch: 5080 - 4064 = 1016 units.
        EXPECT_EQ(d.m_Memory.m_LastSent,
                  "ZG;PN1;PA;SLF;U4064,1016;SLN;D4064,2032;D5080,2032;D5080,1016;D4064,1016;SLF;U0,0; !PG;");
    }
    // Another model in laser mode brackets nothing.
    m_Model.SetModelIndex(0);
    OnMemoryClock<CQV_MivoDeviceKnk> d(&m_Model);
    d.SetLaserMode(true);
    EXPECT_TRUE(Cut(d));
    EXPECT_EQ(d.m_Memory.m_LastSent.find("SLN;"), std::string::npos);
}

TEST_F(FoisonJobTest, PenDownStepsWithinTwoUnitsAreSkippedUnlessPiercing)
{
    struct Case {
        const char* name;
        int64_t x, y;
        bool sent;
    };
    // The rows run in order on one driver, so each depends on those before it. A step is measured
    // from the last point sent, not from a skipped one: 103,100 is 3 units from 100,100 and goes
    // out, although it is within 2 units of the skipped 102,98. The first row goes out in spite of
    // its zero distance, as the pen still has to come down.
    const Case cases[] = {
        {"the first after a move is sent", 100, 100, true},
        {"2 and 2 units", 102, 98, false},
        {"3 units in x", 103, 100, true},
        {"3 units in y only", 103, 103, true},
        {"2 units in both", 105, 105, false},
    };
    OnMemoryClock<CQV_MivoDeviceFoison> d(&m_Model);
    OpenOnMemory(d, *this);
    d.MoveTo(100, 100);
    std::string expected = "U100,100;";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.LineTo(c.x, c.y);
        if (c.sent)
            expected += "D" + std::to_string(c.x) + "," + std::to_string(c.y) + ";";
        // The whole text sent so far is compared after each step, so a skipped point must leave it
        // unchanged.
        EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, expected);
    }
    d.m_bPierce = true;
    d.LineTo(106, 106);
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, expected + "D106,106;");
}

TEST_F(FoisonJobTest, OutputLeavesIn64BytePiecesWithAPauseAfterEach)
{
    OnMemoryClock<CQV_MivoDeviceFoison> d(&m_Model);
    OpenOnMemory(d, *this);
    // 130 bytes split into 64 + 64 + 2. The short last piece gets its pause as well, which makes
    // three pauses of 10 ms.
    d.m_Output.assign(130, 'A');
    d.Flush();
    EXPECT_EQ(d.m_Memory.m_pTransport->m_WriteSizes, (std::vector<size_t>{64, 64, 2}));
    EXPECT_EQ(d.m_Pauses, (std::vector<int64_t>{10, 10, 10}));
    EXPECT_TRUE(d.m_Output.empty());
    // With the buffer empty, a second flush must not write at all, so the count of writes stays at
    // three.
    d.Flush();
    EXPECT_EQ(d.m_Memory.m_pTransport->m_WriteSizes.size(), 3u);
}

// A cutter that stopped reading once left the Foison's send reporting success.
TEST_F(FoisonJobTest, ShortWriteEndsTheJobWithTheWriteError)
{
    m_Model.GetSettings()->m_nAfterCut = 0;
    OnMemoryClock<CQV_MivoDeviceFoison> d(&m_Model);
    // The failure comes partway through the job, when earlier writes have already gone, so the
    // driver must carry it from a later write to the result of Cut.
    d.m_Memory.m_nWritesBeforePull = 3;
    EXPECT_FALSE(Cut(d));
    EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_WRITE);
}

TEST_F(FoisonJobTest, HeadControlTexts)
{
    OnMemoryClock<CQV_MivoDeviceFoison> d(&m_Model);
    OpenOnMemory(d, *this);
    // This is a reference into the transport's own record: it grows as the driver writes, and
    // clearing it below starts a new comparison on the same connection.
    std::string& sent = d.m_Memory.m_pTransport->m_Sent;
    // Not in head control: the end sends nothing.
    EXPECT_TRUE(d.EndJob(1));
    EXPECT_EQ(sent, "");
    d.BindJob(&m_Document, nullptr, nullptr);
    // The argument of the jog calls picks the entry in m_nJogSteps, so JogUp(1) moves by these 254
    // units.
    Settings().m_nJogSteps[1] = 254;
    // The first jog enters head control, at the speed for 500 mm/s (10 on the Foison).
    d.JogUp(1);
    d.JogRight(1);
    d.JogDown(1);
    d.JogLeft(1);
    EXPECT_TRUE(d.EndJob(1));
    // Jogs add up to absolute positions: up gives 0,254, right 254,254, down 254,0 and left 0,0.
    // The opening text appears once for all four jogs. The second U0,0; comes from EndJob(1),
    // which sends the head home even when it is already there.
    EXPECT_EQ(sent, ";:H A L0 ECN U PA;P1;US10;U0,254;U254,254;U254,0;U0,0;U0,0;!PG; ");
    sent.clear();
    // BeginJob enters head control without a jog and sends the same opening. EndJob(0) then closes
    // with the page end alone, without the U0,0; that EndJob(1) adds.
    EXPECT_TRUE(d.BeginJob());
    EXPECT_TRUE(d.EndJob(0));
    EXPECT_EQ(sent, ";:H A L0 ECN U PA;P1;US10;!PG; ");
}

TEST_F(KnkJobTest, HeadControlTextsPerModel)
{
    struct Case {
        const char* name;
        int64_t model;
        const char* expected;
    };
    // Each row is one jog up followed by EndJob(1). US and VS carry the same number within a row,
    // but that number depends on the model. The XL moves with PU and ends with @; while the Zings
    // put SLN and SLF around the jog even though laser mode was not set here.
    const Case cases[] = {
        {"Maxx", 1, ";:H A L0 ECN U PA;P1;US10;VS10;U0,254;U0,0; !PG;"},
        {"MaxxAir: 500 mm/s is 108", 2, "MX;PN1;PA;SLF;P1;US108;VS108;U0,254;U0,0; !PG;"},
        {"XL", 3, "IN;PA;P1;US10;VS10;PU0,254;PU0,0;@;"},
        {"Zing", 4, "ZG;PN1;PA;SLF;P1;US11;VS11;SLN;U0,254;SLF;U0,0; !PG;"},
        {"Zing Air", 5, "ZG;PN1;PA;SLF;P1;US17;VS17;SLN;U0,254;SLF;U0,0; !PG;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Model.SetModelIndex(c.model);
        Settings().m_nJogSteps[1] = 254;
        OnMemoryClock<CQV_MivoDeviceKnk> d(&m_Model);
        OpenOnMemory(d, *this);
        d.BindJob(&m_Document, nullptr, nullptr);
        d.JogUp(1);
        EXPECT_TRUE(d.EndJob(1));
        EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, c.expected);
    }
}

TEST_F(KnkJobTest, TestMoveAndCrossTexts)
{
    struct Case {
        const char* name;
        int64_t model;
        const char* move;
        const char* cross;
    };
    // The cross text starts with the figure, since TestCross takes the opening as already done.
    // Its arms reach 200 units to each side of the current position, then the head goes to 0,0 and
    // the page ends. The model's opening follows at once, so that the next command finds the
    // cutter ready.
    const Case cases[] = {
        {"Groove-E", 0, ";:H A L0 ECN U PA;US14;PU0,500;PU0,0; !PG;",
         "U-200,0;D200,0;U0,-200;D0,200;U0,0;U0,0; !PG;;:H A L0 ECN U PA;US10;VS10;"},
        {"XL", 3, "IN;PA;US14;PU0,500;PU0,0;@;", "PU-200,0;PD200,0;PU0,-200;PD0,200;PU0,0;PU0,0;@;IN;PA;"},
        {"Zing Air", 5, "ZG;PN1;PA;SLF;US14;PU0,500;PU0,0; !PG;",
         "U-200,0;D200,0;U0,-200;D0,200;U0,0;U0,0; !PG;ZG;PN1;PA;SLF;US17;VS17;SLN;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Model.SetModelIndex(c.model);
        OnMemoryClock<CQV_MivoDeviceKnk> d(&m_Model);
        EXPECT_TRUE(d.TestMove(&m_Document));
        EXPECT_EQ(d.m_Memory.m_LastSent, c.move);
        // TestMove has run on a connection of its own. The port is opened again here, and m_Sent
        // then holds the cross without the text of the move.
        OpenOnMemory(d, *this);
        // Pauses left from the move are dropped, so a 4000 found below can come from the cross
        // alone.
        d.m_Pauses.clear();
        EXPECT_TRUE(d.TestCross());
        EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, c.cross);
        // From the origin the head has no way back: the wait is the settling time.
        EXPECT_NE(std::find(d.m_Pauses.begin(), d.m_Pauses.end(), 4000), d.m_Pauses.end());
    }
}

TEST_F(FoisonJobTest, TestMoveAndCrossTexts)
{
    OnMemoryClock<CQV_MivoDeviceFoison> d(&m_Model);
    EXPECT_TRUE(d.TestMove(&m_Document));
    EXPECT_EQ(d.m_Memory.m_LastSent, ";:H A L0 ECN U PA;PU0,500;PU0,0; !PG;");
    OpenOnMemory(d, *this);
    // The head is placed one inch out in x, which moves the cross to 816..1216 and gives the way
    // back to the origin a length that shows in the wait.
    d.m_nCurrentX = 1016;
    d.m_nCurrentY = 0;
    d.m_nSpeed = 2;  // 100 mm/s
    d.m_Pauses.clear();
    EXPECT_TRUE(d.TestCross());
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent,
              "U816,0;D1216,0;U1016,-200;D1016,200;U1016,0;U0,0;!PG;;:H A L0 ECN U PA;");
    // An inch at 100 mm/s is 254 ms, then two seconds.
    EXPECT_NE(std::find(d.m_Pauses.begin(), d.m_Pauses.end(), 2254), d.m_Pauses.end());
    // The centre of the cross is remembered although the head itself has been sent back to 0,0.
    EXPECT_EQ(d.m_nTestX, 1016);
}

TEST_F(FoisonJobTest, MarkLayoutPerOrientation)
{
    CQV_MivoRegMarks marks(&m_Model);
    // Three corners are set and the fourth is worked out from them. Offsets count from the top
    // left: 9000 - 1000 = 8000 across and 7000 - 1000 = 6000 down, so mark 4 is at 8000,6000, or
    // at 6000,8000 on a vertical page.
    marks.m_fTopLeftX = 1000;
    marks.m_fTopLeftY = 1000;
    marks.m_fTopRightX = 9000;
    marks.m_fTopRightY = 1000;
    marks.m_fBottomLeftX = 1000;
    marks.m_fBottomLeftY = 7000;
    struct Case {
        const char* name;
        int orientation;
        const char* expected;
    };
    const Case cases[] = {
        {"horizontal: across, then down", 0, ":TB;SN1,1;!1:0,0;!2:8000,0;!3:0,6000;!4:8000,6000;"},
        {"vertical: the two exchanged", 1, ":TB;SN1,1;!1:0,0;!2:6000,0;!3:0,8000;!4:6000,8000;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Document.m_Orientation = c.orientation;
        OnMemoryClock<CQV_MivoDeviceFoison> d(&m_Model);
        OpenOnMemory(d, *this);
        d.BindJob(&m_Document, nullptr, nullptr);
        EXPECT_TRUE(d.StartRegMarkScan(&marks));
        EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, c.expected);
    }
}

TEST_F(FoisonJobTest, MarkReplyOnMemoryGivesThePositions)
{
    CQV_MivoRegMarks marks(&m_Model);
    m_Document.m_Orientation = 0;
    // The size is in thousandths of an inch: 12000 is 12 inches, or 12 x 1016 = 12192 device
    // units, the Ey used below.
    m_Document.SetMaterialSizeRaw(12000, 12000);
    OnMemoryClock<CQV_MivoDeviceFoison> d(&m_Model);
    OpenOnMemory(d, *this);
    d.BindJob(&m_Document, nullptr, nullptr);
    // The reply arrives in two reads, and what stands before the first "!" must be skipped. Token
    // 1 (100,200) becomes position 2 at 12192 - 100 = 12092,200, and token 4 (700,800) becomes
    // position 3 at 11492,800.
    d.m_Memory.m_pTransport->m_Answers = {"junk!1:100,200;!2:300,400;", "!3:500,600;!4:700,800;!OK;"};
    ASSERT_TRUE(d.ReadRegMarks(&marks));
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, ":OZ;");
    double x = 0, y = 0;
    // Horizontal: (Ey - x, y), tokens to read positions 2, 1, 4, 3; Ey = 12 inches.
    marks.GetReadPosition2(&x, &y);
    EXPECT_EQ(x, 12192 - 100);
    EXPECT_EQ(y, 200);
    marks.GetReadPosition3(&x, &y);
    EXPECT_EQ(x, 12192 - 700);
    EXPECT_EQ(y, 800);
}

// The scan's failures once went unexplained: each now puts the reason in words on the
// progress, and a cutter that stays silent past the scan's bound ends with error 13.
TEST_F(FoisonJobTest, FailedMarkReadingsSayWhyInWords)
{
    struct Case {
        const char* name;
        std::vector<std::string> answers;
        int64_t error;
    };
    // In the first three rows the cutter did answer, so the connection is fine: the reading
    // returns false but the device error stays at none. A caller therefore can't rely on GetError
    // alone to notice a failed scan.
    const Case cases[] = {
        {"the sensor found no mark", {"!1:100,200;@"}, MIVO_DEVICE_ERR_NONE},
        {"a fifth token other than !OK", {"!1:1,2;!2:3,4;!3:5,6;!4:7,8;!NO;"}, MIVO_DEVICE_ERR_NONE},
        {"a token that does not parse", {"!1:1,2;!2;!3:5,6;!4:7,8;!OK;"}, MIVO_DEVICE_ERR_NONE},
        {"a silent cutter", {"!1:1,2;!2:3"}, MIVO_DEVICE_ERR_NO_REPLY},
    };
    constexpr unsigned long kMarksNotReadText = 3095;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoRegMarks marks(&m_Model);
        OnMemoryClock<CQV_MivoDeviceFoison> d(&m_Model);
        // OpenForControl hands the driver the progress object it reports to. The tests that bind
        // the job with null pointers could not see the status text.
        ASSERT_TRUE(d.OpenForControl(&m_Document, &m_Progress));
        d.m_Memory.m_pTransport->m_Answers.assign(c.answers.begin(), c.answers.end());
        // The progress object is shared by all rows, so its status is reset; otherwise the text of
        // the row before could satisfy the check.
        m_Progress.SetStatusId(0);
        EXPECT_FALSE(d.ReadRegMarks(&marks));
        EXPECT_EQ(m_Progress.GetStatusId(), kMarksNotReadText);
        EXPECT_EQ(d.GetError(), c.error);
    }
}

}  // namespace foison_knk_test

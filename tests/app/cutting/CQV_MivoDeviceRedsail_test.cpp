// The Redsail and Katana drivers on a recording transport (their squares are in the
// brands' table): the skip rules, the Katana's chained pen moves and pieces, the page
// ends, short writes and cancel; and the Katana model entry.
#include "app/cutting/drivers/CQV_MivoDeviceRedsail.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BrandJobFixture_p.h"
#include "app/cutting/models/CQV_MivoCutter_Katana.h"
#include "app/cutting/models/CQV_MivoCutter_Redsail.h"
#include "app/cutting/drivers/CQV_MivoDeviceKatana.h"
#include "tests/app/cutting/DropListProbe_p.h"

namespace {

using RedsailJobTest = BrandJobTest<CQV_MivoCutter_Redsail>;
using KatanaJobTest = BrandJobTest<CQV_MivoCutter_Katana>;

// Opens the device and then its port without starting a job, so the transport holds just the bytes
// that the test's own calls send. The ASSERT macros need a void function and return from this
// helper alone, so the test body carries on after a failure here.
template <class Driver, class Test>
void OpenOnMemory(Driver& d, Test& t)
{
    ASSERT_TRUE(d.Open());
    ASSERT_TRUE(d.GetPort()->OpenPort(&t.Settings().m_Serial));
}

// The step is measured from the last point sent, not from the last one asked for: (101,99) is
// dropped, and (102,100) then goes out because it is 2 units in x from (100,100), though just 1
// from the dropped point. Reaching 2 units on one axis is enough.
TEST_F(RedsailJobTest, PenDownStepsUnderTwoUnitsAreSkipped)
{
    struct Case {
        const char* name;
        int64_t x, y;
        bool sent;
    };
    const Case cases[] = {
        {"the first after a move is sent", 100, 100, true},
        {"1 and 1 units", 101, 99, false},
        {"2 units in x", 102, 100, true},
        {"2 units in y only", 102, 102, true},
        {"1 unit in both", 103, 103, false},
    };
    OnMemory<CQV_MivoDeviceRedsail> d(&m_Model);
    OpenOnMemory(d, *this);
    d.MoveTo(100, 100);
    std::string expected = "PU100,100;";
    // The rows share one device and build on each other, so their order matters.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.LineTo(c.x, c.y);
        if (c.sent)
            expected += "PD" + std::to_string(c.x) + "," + std::to_string(c.y) + ";";
        EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, expected);
    }
}

TEST_F(RedsailJobTest, EndJobTextsAndResumePoint)
{
    struct Case {
        const char* name;
        bool begun;
        int64_t flags;
        const char* bytes;
        int64_t resumeX;
    };
    const Case cases[] = {
        {"flag bit 0 returns the head first", true, 1, "IN;PA;PU;PU300,400;PU0,0;PG;", 0},
        {"flag bit 1 keeps the head's place", true, 2, "IN;PA;PU;PU300,400;PG;", 300},
        {"no job begun sends nothing", false, 1, "PU300,400;", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnMemory<CQV_MivoDeviceRedsail> d(&m_Model);
        OpenOnMemory(d, *this);
        if (c.begun) {
            EXPECT_TRUE(d.BeginJob());
        }
        // The head move is written even when no job was begun; in that case EndJob still returns
        // true but adds no bytes.
        d.MoveHeadTo(300, 400);
        EXPECT_TRUE(d.EndJob(c.flags));
        EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, c.bytes);
        // With bit 1 the resume point takes the head's x of 300; the other rows leave it at 0.
        EXPECT_EQ(d.m_nResumeX, c.resumeX);
        d.CloseJob();
    }
}

// Redsail writes once ignored a cutter that took no bytes: the job reported success.
TEST_F(RedsailJobTest, ShortWriteEndsWithTheWriteError)
{
    OnMemory<CQV_MivoDeviceRedsail> d(&m_Model);
    // Two writes pass, the opening "IN;PA;PU;" and the first move, and the third fails. No page
    // end follows a failed write, unlike after a cancel.
    d.m_Memory.m_nWritesBeforePull = 2;
    EXPECT_FALSE(Cut(d));
    EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_WRITE);
    EXPECT_EQ(d.m_Memory.m_LastSent, "IN;PA;PU;PU5080,1016;");
}

TEST_F(RedsailJobTest, CancelStopsThePenMovesButSendsThePageEnd)
{
    // The write count in the hook below depends on the exact job: write 1 is the opening, 2 and 3
    // are pen-up moves and 4 is the first pen-down.
    Settings().m_nAfterCut = 0;
    Settings().m_Tool0.m_dOvercut = 0.0;
    OnMemory<CQV_MivoDeviceRedsail> d(&m_Model);
    int writes = 0;
    d.m_Memory.m_OnWrite = [&] {
        // The user cancels while the first pen-down is written: it completes, no
        // further pen move goes out, the page end does.
        if (++writes == 4)
            m_Progress.SetCancelled(true);
    };
    EXPECT_FALSE(Cut(d));
    EXPECT_EQ(d.GetError(), 6);
    EXPECT_EQ(d.m_Memory.m_LastSent, "IN;PA;PU;PU5080,1016;PU4064,1016;PD4064,2032;PU0,0;PG;");
}

TEST_F(RedsailJobTest, TestCrossStandsAtTheTestOffset)
{
    OnMemory<CQV_MivoDeviceRedsail> d(&m_Model);
    OpenOnMemory(d, *this);
    EXPECT_TRUE(d.TestCross());
    // The arms reach 200 units either side of the centre (500,500), hence 300 and 700 on each
    // axis, and the last move brings the raised pen back to the centre.
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, "PU300,500;PD700,500;PU500,300;PD500,700;PU500,500;");
}

// As on the Redsail, distance counts from the last point sent, here with a limit of 3 units:
// (103,100) is sent as 3 from (100,100), although the dropped (102,98) lies closer. A dropped
// point does not break the chain.
TEST_F(KatanaJobTest, PenDownStepsUnderThreeUnitsAreSkipped)
{
    struct Case {
        const char* name;
        int64_t x, y;
        const char* sent;
    };
    const Case cases[] = {
        {"the first after a move opens the chain", 100, 100, "D100,100"},
        {"2 and 2 units", 102, 98, ""},
        {"3 units in x continues it", 103, 100, ",103,100"},
        {"3 units in y only", 103, 103, ",103,103"},
        {"2 units in both", 105, 101, ""},
    };
    OnMemory<CQV_MivoDeviceKatana> d(&m_Model);
    OpenOnMemory(d, *this);
    d.MoveTo(100, 100);
    std::string expected = "U100,100 ";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.LineTo(c.x, c.y);
        expected += c.sent;
        EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, expected);
    }
    // A chain stays open, with no closing space, until another command comes. This move supplies
    // the space before its own "U0,0 ", which is why the expected text gains one in front.
    d.MoveTo(0, 0);
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, expected + " U0,0 ");
}

TEST_F(KatanaJobTest, OutputLeavesInPiecesOf64Bytes)
{
    struct Case {
        const char* name;
        size_t length;
        std::vector<size_t> pieces;
    };
    // The 128-byte row checks that an exact multiple of 64 brings no empty write at the end.
    const Case cases[] = {
        {"130 bytes", 130, {64, 64, 2}},
        {"exactly two pieces", 128, {64, 64}},
        {"shorter than a piece", 63, {63}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnMemory<CQV_MivoDeviceKatana> d(&m_Model);
        OpenOnMemory(d, *this);
        // Fills the buffer directly, so that Flush is tested apart from the pen commands.
        d.m_Output.assign(c.length, 'A');
        d.Flush();
        EXPECT_EQ(d.m_Memory.m_pTransport->m_WriteSizes, c.pieces);
        EXPECT_TRUE(d.m_Output.empty());
        d.CloseJob();
    }
}

TEST_F(KatanaJobTest, EndJobTexts)
{
    OnMemory<CQV_MivoDeviceKatana> d(&m_Model);
    // Nothing is sent to a cutter that is not open.
    EXPECT_TRUE(d.EndJob(1));
    OpenOnMemory(d, *this);
    EXPECT_TRUE(d.BeginJob());
    EXPECT_TRUE(d.EndJob(1));
    // Without bit 0 the park at "U0,0" is left out and " UF @ " is sent alone. Its leading space
    // follows the trailing one of the first ending, so two spaces stand between them.
    EXPECT_TRUE(d.EndJob(0));
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, ";:H A L0 ECN U P1;US97;U0,0 UF @  UF @ ");
}

// Katana writes once ignored a cutter that took no bytes: the job reported success.
TEST_F(KatanaJobTest, ShortWriteEndsWithTheWriteError)
{
    OnMemory<CQV_MivoDeviceKatana> d(&m_Model);
    d.m_Memory.m_nWritesBeforePull = 2;
    EXPECT_FALSE(Cut(d));
    EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_WRITE);
    EXPECT_EQ(d.m_Memory.m_LastSent, ";:H A L0 ECN U U4064,1016 ");
}

TEST_F(KatanaJobTest, CancelStopsThePenMovesButParks)
{
    Settings().m_bUseSoftwareSpeedForce = false;
    Settings().m_nAfterCut = 0;
    Settings().m_Tool0.m_dOvercut = 0.0;
    OnMemory<CQV_MivoDeviceKatana> d(&m_Model);
    int writes = 0;
    d.m_Memory.m_OnWrite = [&] {
        // Write 1 is the opening, 2 the pen-up move and 3 the first pen-down, which still
        // completes before the cancel takes hold.
        if (++writes == 3)
            m_Progress.SetCancelled(true);
    };
    EXPECT_FALSE(Cut(d));
    EXPECT_EQ(d.GetError(), 6);
    EXPECT_EQ(d.m_Memory.m_LastSent, ";:H A L0 ECN U U4064,1016 D4064,2032 U0,0  U F @ ");
}

// A speed that converts to 0 mm/s once divided by zero in the test cross's wait.
TEST_F(KatanaJobTest, TestCrossAtSpeedZeroWaitsTwoSeconds)
{
    OnMemory<CQV_MivoDeviceKatana> d(&m_Model);
    OpenOnMemory(d, *this);
    d.m_nSpeed = 0;
    // At speed 0 the travel time is left out and the fixed two seconds remain. The arguments are
    // the two legs of the path, whose length is the hypotenuse: 3000 and 4000 give 5000 units.
    EXPECT_EQ(d.TestCrossWaitMs(3000, 4000), 2000);
    // 5000 units at 1016 an inch is 125 mm; at 50 mm/s 2.5 s, plus the two seconds.
    d.m_nSpeed = 50;
    EXPECT_EQ(d.TestCrossWaitMs(3000, 4000), 4500);
    d.m_nSpeed = 0;
    // Makes the wait run in real time so that the clock can measure it. The scale is static, so it
    // applies to more than this device.
    CQV_MivoDevice::s_nSleepScale = 1;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(d.TestCross());
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(ms, 2000);
    // Staying under three seconds shows that the wait happens once for the whole cross, not once
    // per stroke.
    EXPECT_LT(ms, 3000);
    // This cross is centred on 0,0 with arms of 200 units, and the page end is followed by the
    // job's opening text again.
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent,
              "U-200,0 D200,0 U0,-200 D0,200 U0,0 U0,0;!PG;;:H A L0 ECN U ");
}

TEST_F(RedsailJobTest, TestMoveAndJogs)
{
    OnMemory<CQV_MivoDeviceRedsail> d(&m_Model);
    // TestMove needs no open port beforehand: it runs a whole job of its own, out to y 500 and
    // back with the pen up.
    EXPECT_TRUE(d.TestMove(&m_Document));
    EXPECT_EQ(d.m_Memory.m_LastSent, "IN;PA;PU;PU0,500;PU0,0;PG;");
    OpenOnMemory(d, *this);
    const int64_t s = d.GetStepSize(0);
    d.JogUp(0);
    // Jogs add up: the move right keeps the y reached by the move up, so both coordinates equal
    // one step.
    d.JogRight(0);
    const std::string up = "PU0," + std::to_string(s) + ";";
    const std::string right = "PU" + std::to_string(s) + "," + std::to_string(s) + ";";
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, up + right);
}

TEST_F(KatanaJobTest, TestMoveAndJogs)
{
    OnMemory<CQV_MivoDeviceKatana> d(&m_Model);
    EXPECT_TRUE(d.TestMove(&m_Document));
    EXPECT_EQ(d.m_Memory.m_LastSent, ";:H A L0 ECN U U0,500 U0,0 U F @ ");
    OpenOnMemory(d, *this);
    const int64_t s = d.GetStepSize(0);
    // Down and left go below zero from the origin; the position is not held at 0.
    d.JogDown(0);
    d.JogLeft(0);
    const std::string down = "U0," + std::to_string(-s) + " ";
    const std::string left = "U" + std::to_string(-s) + "," + std::to_string(-s) + " ";
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, down + left);
}

TEST(KatanaModel, Entry)
{
    CQV_MivoCutter_Katana k;
    EXPECT_EQ(k.m_Kind, 26);
    EXPECT_STREQ(k.m_Brand.GetString(), "Katana");
    EXPECT_EQ(k.GetOriginCorner(), 3);
    CQV_String name;
    k.GetDisplayName(name);
    EXPECT_STREQ(name.GetString(), "Katana");
    // The getters must return the model's own members, not copies, so that edits through the
    // pointers reach the model.
    EXPECT_EQ(k.GetSettings(), &k.m_Settings);
    EXPECT_EQ(k.GetRegMarks(), &k.m_RegMarks);
    EXPECT_STREQ(k.GetSettings()->GetModelKey().GetString(), "Katana");
    struct Case {
        const char* name;
        bool selected;
    };
    for (const Case& c : {Case{"BYF", true}, Case{"byf", false}, Case{"Katana", false}}) {
        SCOPED_TRACE(c.name);
        // Index 5 is a marker: a name that is not found must leave it alone, while "BYF" sets 0.
        // The match is case-sensitive, and the brand name does not count as a model name.
        k.SetModelIndex(5);
        EXPECT_EQ(k.SelectModel(CQV_String(c.name)), c.selected);
        EXPECT_EQ(k.GetModelIndex(), c.selected ? 0 : 5);
    }
    DropListProbe probe;
    k.FillModelList(probe.list);
    ASSERT_EQ(probe.combo.count(), 1);
    EXPECT_EQ(probe.Text(0), "BYF");
    // Starting from -1 shows that both ends are really written, including a lower end of 0.
    int64_t lo = -1, hi = -1;
    k.GetSpeedRange(&lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 127);
    k.GetForceRange(&lo, &hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 255);
    EXPECT_EQ(k.SpeedToMmPerSec(40), 40);
    EXPECT_EQ(k.MmPerSecToSpeed(40), 40);
    // The caller owns the created device. It keeps a pointer to the model, so the model is
    // declared first and outlives it.
    std::unique_ptr<CQV_MivoDevice> d(k.CreateDevice());
    EXPECT_NE(dynamic_cast<CQV_MivoDeviceKatana*>(d.get()), nullptr);
    EXPECT_EQ(d->GetCutter(), &k);
}

TEST(RedsailModel, CreatesItsDriver)
{
    CQV_MivoCutter_Redsail r;
    std::unique_ptr<CQV_MivoDevice> d(r.CreateDevice());
    auto* redsail = dynamic_cast<CQV_MivoDeviceRedsail*>(d.get());
    // An ASSERT, because the pointer is dereferenced in the lines below.
    ASSERT_NE(redsail, nullptr);
    // These offsets are the centre that the Redsail's TestCross draws around.
    EXPECT_EQ(redsail->m_nTestOffsetX, 500);
    EXPECT_EQ(redsail->m_nTestOffsetY, 500);
    EXPECT_TRUE(redsail->QueryCapability());
}

}  // namespace

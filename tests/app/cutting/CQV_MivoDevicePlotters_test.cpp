// The Silver Bullet, Gazelle and generic plotter drivers on a recording transport (their
// squares are in the brands' table): park moves, the skip rules, the chained
// forms, pieces and blocks, head selection, page ends, test moves and crosses, short
// writes and cancel.
#include "app/cutting/drivers/CQV_MivoDevicePlotterGeneric.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>
#include <memory>

#include "BrandJobFixture_p.h"
#include "PointsNearOutline_p.h"
#include "app/cutting/models/CQV_MivoCutter_BossKut.h"
#include "app/cutting/models/CQV_MivoCutter_PlotterGeneric.h"
#include "app/cutting/models/CQV_MivoCutter_SilverBullet.h"
#include "app/cutting/drivers/CQV_MivoDeviceGazelle.h"
#include "app/cutting/drivers/CQV_MivoDevicePlotterGeneric.h"
#include "app/cutting/drivers/CQV_MivoDeviceSilverBullet.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace {

using PlotterJobTest = BrandJobTest<CQV_MivoCutter_PlotterGeneric>;
using SilverBulletJobTest = BrandJobTest<CQV_MivoCutter_SilverBullet>;
using GazelleJobTest = BrandJobTest<CQV_MivoCutter_BossKut>;

// Opens the driver and its port without starting a job, so a test can call single moves and read
// what each one sent. An ASSERT that fails here returns from this helper only; the calling test
// goes on.
template <class Driver, class Test>
void OpenPlotterOnMemory(Driver& d, Test& t)
{
    ASSERT_TRUE(d.Open());
    ASSERT_TRUE(d.GetPort()->OpenPort(&t.Settings().m_Serial));
}

// A reference to the live record of the open port: clearing m_Sent empties it too. Tests that run
// a whole job or a test move read m_LastSent instead, once the call has returned.
const std::string& PlotterSent(MemoryBrand& m) { return m.m_pTransport->m_Sent; }

// Only the tail of the stream is compared, so the case covers the park and page end whatever the
// pen moves before it are.
TEST_F(PlotterJobTest, ParkPerAfterCutAction)
{
    struct Case {
        const char* name;
        int32_t afterCut;
        const char* park;
    };
    const Case cases[] = {
        {"rewind", 0, "PU0,0;!PG;"},
        // One inch past the largest x written.
        {"advance", 1, "PU6096,0;!PG;"},
        {"nothing: where the pen stopped", 2, "PU4064,1016;!PG;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_Model.SelectModel(CQV_String("HPGL")));
        Settings().m_bUseSoftwareSpeedForce = false;
        Settings().m_nAfterCut = c.afterCut;
        // The square's largest x is 5080 and an inch is 1016 units, so an advance of 1.0 parks at
        // 5080 + 1016 = 6096.
        Settings().m_dAfterCutAdvance = 1.0;
        // With no overcut the square ends on its starting corner, 4064,1016, which is the park
        // point the third case expects.
        Settings().m_Tool0.m_dOvercut = 0.0;
        OnMemory<CQV_MivoDevicePlotterGeneric> d(&m_Model);
        EXPECT_TRUE(Cut(d));
        const std::string& bytes = d.m_Memory.m_LastSent;
        const std::string park = c.park;
        // Must stop the test when it fails: for a stream shorter than the park text the
        // subtraction below would wrap round, and substr would throw.
        ASSERT_GE(bytes.size(), park.size());
        EXPECT_EQ(bytes.substr(bytes.size() - park.size()), park);
    }
}

// Checks the bytes and also where each write ends. A driver that joined two moves into one write
// would send the same text and still fail on the sizes.
TEST_F(PlotterJobTest, PenMovesAreOneWriteEach)
{
    struct Case {
        const char* model;
        std::vector<std::string> writes;
    };
    const Case cases[] = {
        {"HPGL", {"PU100,200;", "PD300,200;", "PD300,400;"}},
        // The first pen-down after a pen-up opens the polyline, the next ones chain on.
        {"DMPL", {" U100,200", " D300,200", " ,300,400"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        ASSERT_TRUE(m_Model.SelectModel(CQV_String(c.model)));
        OnMemory<CQV_MivoDevicePlotterGeneric> d(&m_Model);
        OpenPlotterOnMemory(d, *this);
        d.MoveTo(100, 200);
        d.LineTo(300, 200);
        d.LineTo(300, 400);
        std::vector<size_t> sizes;
        std::string all;
        for (const std::string& w : c.writes) {
            sizes.push_back(w.size());
            all += w;
        }
        EXPECT_EQ(PlotterSent(d.m_Memory), all);
        EXPECT_EQ(d.m_Memory.m_pTransport->m_WriteSizes, sizes);
    }
}

// The cases are steps on one open driver, not independent runs: each is judged against the last
// point drawn by those before it, so their order matters.
TEST_F(PlotterJobTest, PenDownWithinTwoUnitsIsSkippedUnlessPiercing)
{
    struct Case {
        const char* name;
        int64_t x, y;
        bool pierce;
        const char* sent;
    };
    // A skipped point does not become the new reference. After 100,100 is drawn, 102,98 is
    // dropped; 103,100 is then 3 units from 100 and is drawn, though it lies only 1 and 2 units
    // from the dropped point. The last case, 104,101, is 1 unit off 103,100 in both axes and is
    // dropped.
    const Case cases[] = {
        {"the first after a move", 100, 100, false, "PD100,100;"},
        {"2 and 2 units", 102, 98, false, ""},
        {"3 units in x", 103, 100, false, "PD103,100;"},
        {"the same point while piercing", 103, 100, true, "PD103,100;"},
        {"1 unit in both", 104, 101, false, ""},
    };
    ASSERT_TRUE(m_Model.SelectModel(CQV_String("HPGL")));
    OnMemory<CQV_MivoDevicePlotterGeneric> d(&m_Model);
    OpenPlotterOnMemory(d, *this);
    d.MoveTo(100, 100);
    // Grows with each case, as the record is not cleared between them; a skipped point adds an
    // empty text, so the stream must stay as it was.
    std::string expected = "PU100,100;";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.m_bPierce = c.pierce;
        d.LineTo(c.x, c.y);
        expected += c.sent;
        EXPECT_EQ(PlotterSent(d.m_Memory), expected);
    }
    d.m_bPierce = false;
    // A move forgets the last point drawn: the same point is drawn again.
    d.MoveTo(103, 100);
    d.LineTo(103, 100);
    EXPECT_EQ(PlotterSent(d.m_Memory), expected + "PU103,100;PD103,100;");
}

TEST_F(PlotterJobTest, OutputLeavesInPiecesOf64Bytes)
{
    struct Case {
        const char* name;
        size_t length;
        std::vector<size_t> pieces;
    };
    // 130 bytes split as 64 + 64 + 2. An exact multiple must not be followed by an empty write,
    // and an empty output must cause no write at all.
    const Case cases[] = {
        {"130 bytes", 130, {64, 64, 2}},
        {"exactly two pieces", 128, {64, 64}},
        {"shorter than a piece", 63, {63}},
        {"nothing", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnMemory<CQV_MivoDevicePlotterGeneric> d(&m_Model);
        OpenPlotterOnMemory(d, *this);
        // Fills the output buffer directly, so the piece sizes depend on Flush alone and not on
        // the length of any pen command.
        d.m_Output.assign(c.length, 'A');
        d.Flush();
        EXPECT_EQ(d.m_Memory.m_pTransport->m_WriteSizes, c.pieces);
        EXPECT_TRUE(d.m_Output.empty());
    }
}

TEST_F(PlotterJobTest, HeadControlTextsPerDialect)
{
    struct Case {
        const char* model;
        const char* begin;
        // What EndJob(1) sends: the return to the origin, then the page end. The next field is
        // what EndJob(0) sends, the page end alone.
        const char* endHome;
        const char* end;
        const char* cross;
        const char* testMove;
    };
    const Case cases[] = {
        {"HPGL", "IN;PA;PU;", "U0,0;!PG; ", "!PG; ", "PU-200,0;PD200,0;PU0,-200;PD0,200;PU0,0;PU0,0;PG;",
         "IN;PA;PU0,500;PU0,0;PG;"},
        {"DMPL", ";:H A L0 ECN U ", " U0,0 U F @ ", " U F @ ", " U-200,0 D200,0 U0,-200 D0,200 U0,0 U0,0 U F @ ",
         ";:H A L0 ECN U U0,500 U0,0 U F @ U "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        ASSERT_TRUE(m_Model.SelectModel(CQV_String(c.model)));
        OnMemory<CQV_MivoDevicePlotterGeneric> d(&m_Model);
        // Nothing goes to a plotter that is not open.
        EXPECT_TRUE(d.EndJob(1));
        // TestMove opens the connection itself and closes it again, which is why it runs before
        // the explicit open and is read from m_LastSent.
        EXPECT_TRUE(d.TestMove(&m_Document));
        EXPECT_EQ(d.m_Memory.m_LastSent, c.testMove);
        OpenPlotterOnMemory(d, *this);
        EXPECT_TRUE(d.BeginJob());
        EXPECT_TRUE(d.EndJob(1));
        EXPECT_TRUE(d.EndJob(0));
        EXPECT_EQ(PlotterSent(d.m_Memory), std::string(c.begin) + c.endHome + c.end);
        d.m_Memory.m_pTransport->m_Sent.clear();
        // The arms reach 200 units either side of the current point. No move has been made, so
        // that point is 0,0 and the negative ends, such as -200,0, go out unclamped. The head
        // returns to the centre and then to the origin, hence 0,0 twice.
        EXPECT_TRUE(d.TestCross());
        EXPECT_EQ(PlotterSent(d.m_Memory), c.cross);
        d.CloseJob();
    }
}

// With no device to be found the test move must return false and leave the open error for the
// caller to read.
TEST_F(PlotterJobTest, TestMoveWithoutACutterFailsWithTheOpenError)
{
    OnMemory<CQV_MivoDevicePlotterGeneric> d(&m_Model);
    d.m_Memory.m_bPresent = false;
    EXPECT_FALSE(d.TestMove(&m_Document));
    EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_OPEN);
    EXPECT_EQ(d.m_Memory.GetLog(), nullptr);
}

TEST_F(PlotterJobTest, JogsAndPointerMoves)
{
    ASSERT_TRUE(m_Model.SelectModel(CQV_String("HPGL")));
    OnMemory<CQV_MivoDevicePlotterGeneric> d(&m_Model);
    OpenPlotterOnMemory(d, *this);
    // The offsets are set through free functions and belong to no driver, so they are put back to
    // 0 straight after the move; otherwise later moves to the pointer would be shifted too. Here x
    // gains 30 and y loses 40: 1000,1000 becomes 1030,960.
    Mivo_SetPointerOffsetX(30);
    Mivo_SetPointerOffsetY(40);
    d.MoveHeadToPointer(1000, 1000);
    Mivo_SetPointerOffsetX(0);
    Mivo_SetPointerOffsetY(0);
    // The step is asked of the driver, so the expected text follows its step table. The jogs add
    // up: the left jog starts from the y that the up jog reached.
    const int64_t s = d.GetStepSize(1);
    d.JogUp(1);
    d.JogLeft(1);
    const std::string up = "PU1030," + std::to_string(960 + s) + ";";
    const std::string left = "PU" + std::to_string(1030 - s) + "," + std::to_string(960 + s) + ";";
    EXPECT_EQ(PlotterSent(d.m_Memory), "PU1030,960;" + up + left);
}

// Generic plotter writes once ignored a plotter that took no bytes: the job reported
// success.
TEST_F(PlotterJobTest, ShortWriteEndsWithTheWriteError)
{
    OnMemory<CQV_MivoDevicePlotterGeneric> d(&m_Model);
    // The opening commands and the first pen-up get through, then the transport takes no more.
    // Unlike a cancel, a failed write sends no park and no page end.
    d.m_Memory.m_nWritesBeforePull = 2;
    EXPECT_FALSE(Cut(d));
    EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_WRITE);
    EXPECT_EQ(d.m_Memory.m_LastSent, "IN;PA;US4;VS4;!FS10;PU4064,1016;");
}

TEST_F(PlotterJobTest, CancelStopsThePenMovesButParks)
{
    ASSERT_TRUE(m_Model.SelectModel(CQV_String("DMPL")));
    Settings().m_bUseSoftwareSpeedForce = false;
    Settings().m_nAfterCut = 0;
    Settings().m_Tool0.m_dOvercut = 0.0;
    OnMemory<CQV_MivoDevicePlotterGeneric> d(&m_Model);
    int writes = 0;
    d.m_Memory.m_OnWrite = [&] {
        // Raising the cancel from the write hook puts it at the same point of the stream in each
        // run, without timing. The pen-down to 4064,2032 still goes out, the other three sides do
        // not, and the return to the origin follows.
        if (++writes == 3)
            m_Progress.SetCancelled(true);
    };
    // The closing wait for the cutter looks at the cancel too: it once held a cancelled
    // job two seconds.
    CQV_MivoDevice::s_nSleepScale = 1;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Cut(d));
    const auto took = std::chrono::steady_clock::now() - start;
    // The scale is static and would otherwise stay at 1 for tests that run later, which would then
    // really wait.
    CQV_MivoDevice::s_nSleepScale = 0;
    EXPECT_LT(took, std::chrono::milliseconds(1000));
    EXPECT_EQ(d.GetError(), 6);
    EXPECT_EQ(d.m_Memory.m_LastSent, ";:H A L0 ECN U  U4064,1016 D4064,2032 U0,0 U F @ ");
}

// --- Silver Bullet ---

// An object given the left head goes out with head 2 and its values; the job still
// ends with head 1 selected.
TEST_F(SilverBulletJobTest, PlatinumProJobOnTheLeftHead)
{
    // Index 1 is the model with two heads; index 0 never sends a head selection.
    m_Model.SetModelIndex(1);
    Settings().m_bUseSoftwareSpeedForce = true;
    Settings().m_nAfterCut = 0;
    Settings().m_Tool0.m_dOvercut = 0.0;
    CQV_MivoCutterSettingsToolData* left = Settings().GetToolData(1);
    // Three different values, so that each can be told apart in the stream: US20 is the pen-up
    // speed, VS21 the cutting speed and FS22 the force.
    left->m_nUpSpeed = 20;
    left->m_nSpeed = 21;
    left->m_nPressure = 22;
    left->m_nHolder = QV_HOLDER_PEN;
    left->m_bBladePrompt = false;
    left->m_dOvercut = 0.0;
    // Tool indexes count from 0 and heads from 1, so tool 1 goes out as SP2. After the path the
    // driver lifts at 4064,1016, selects SP1 with the first tool's values, and only then parks.
    m_Square.SetTool(1);
    OnMemory<CQV_MivoDeviceSilverBullet> d(&m_Model);
    EXPECT_TRUE(Cut(d));
    m_Square.SetTool(0);
    // The speed and force before the path are the left head's: they once were the right
    // head's, sent right after the selection.
    EXPECT_EQ(d.m_Memory.m_LastSent, "IN;PA;SP2;US20;VS21;!FS22;US21;VS21;!FS22;"
                                     "U4064,1016;D4064,2032;D5080,2032;D5080,1016;D4064,1016;"
                                     "U4064,1016;SP1;US0;VS4;!FS10;U0,0;!PG;");
}

TEST_F(SilverBulletJobTest, PlatinumProHeadSelection)
{
    m_Model.SetModelIndex(1);
    Settings().m_bUseSoftwareSpeedForce = true;
    CQV_MivoCutterSettingsToolData* left = Settings().GetToolData(1);
    // The two heads need separate records. With a shared one, the values set next would overwrite
    // those of head 1, and the park's US0;VS4;!FS10 could not be told from the left head's values.
    ASSERT_NE(left, Settings().GetToolData(0));
    left->m_nUpSpeed = 20;
    left->m_nSpeed = 21;
    left->m_nPressure = 22;
    OnMemory<CQV_MivoDeviceSilverBullet> d(&m_Model);
    OpenPlotterOnMemory(d, *this);
    // Leaves the pen down at 500,600, the point where the head selection below has to lift it
    // before changing heads.
    d.MoveTo(0, 0);
    d.LineTo(500, 600);
    // The sizes are cleared along with the bytes, so that the single-write check below sees the
    // selection alone.
    d.m_Memory.m_pTransport->m_WriteSizes.clear();
    d.m_Memory.m_pTransport->m_Sent.clear();
    // Lifted where it stands, head 2, its values: one write.
    d.SendToolIndex(1);
    const std::string selection = "U500,600;SP2;US20;VS21;!FS22;";
    EXPECT_EQ(PlotterSent(d.m_Memory), selection);
    EXPECT_EQ(d.m_Memory.m_pTransport->m_WriteSizes, std::vector<size_t>{selection.size()});
    // The park selects head 1 first, lifting at the last point drawn again.
    Settings().m_nAfterCut = 0;
    d.GoHome();
    EXPECT_EQ(PlotterSent(d.m_Memory), selection + "U500,600;SP1;US0;VS4;!FS10;U0,0;!PG;");
    // With head 1 selected the park selects nothing.
    d.m_Memory.m_pTransport->m_Sent.clear();
    d.GoHome();
    EXPECT_EQ(PlotterSent(d.m_Memory), "U0,0;!PG;");
    // An index with no head sends nothing and keeps the head.
    d.m_Memory.m_pTransport->m_Sent.clear();
    d.SendToolIndex(5);
    EXPECT_EQ(PlotterSent(d.m_Memory), "");
    // m_nCurrentPen holds the head number, counted from 1, while SendToolIndex takes an index
    // counted from 0. This 1 is the head the park selected, not tool index 1.
    EXPECT_EQ(d.m_nCurrentPen, 1);
    // Without software speed the selection is the head alone.
    Settings().m_bUseSoftwareSpeedForce = false;
    d.SendToolIndex(1);
    EXPECT_EQ(PlotterSent(d.m_Memory), "SP2;");
    // With software speed off a direct speed and force call sends nothing either, so the stream
    // still ends at the head selection.
    d.SendSpeedForce(1, 2, 3);
    EXPECT_EQ(PlotterSent(d.m_Memory), "SP2;");
}

TEST_F(SilverBulletJobTest, ProfessionalNeverSelectsAHead)
{
    m_Model.SetModelIndex(0);
    OnMemory<CQV_MivoDeviceSilverBullet> d(&m_Model);
    EXPECT_TRUE(d.EndJob(1));  // not open: nothing
    OpenPlotterOnMemory(d, *this);
    d.MoveTo(0, 0);
    d.LineTo(500, 600);
    // On this model the call sends nothing at all, not even the lift that comes before a head
    // change on the other one.
    d.SendToolIndex(1);
    EXPECT_TRUE(d.EndJob(1));
    EXPECT_TRUE(d.EndJob(0));
    EXPECT_EQ(PlotterSent(d.m_Memory), "U0,0;D500,600;U0,0;!PG; !PG; ");
    d.CloseJob();
    // The driver asks its model at each call, so the same driver object selects head 1 before the
    // park once the index has changed and the port is open again.
    m_Model.SetModelIndex(1);
    OpenPlotterOnMemory(d, *this);
    EXPECT_TRUE(d.EndJob(1));
    EXPECT_EQ(PlotterSent(d.m_Memory), "SP1;U0,0;!PG;");
}

TEST_F(SilverBulletJobTest, TestCrossWaitsForTheReturnAt300MmPerSecond)
{
    OnMemory<CQV_MivoDeviceSilverBullet> d(&m_Model);
    OpenPlotterOnMemory(d, *this);
    // Setting 67 is 300 mm/s; 5000 units are 125 mm: 416 ms and four seconds.
    d.m_nSpeed = m_Model.MmPerSecToSpeed(300);
    EXPECT_EQ(d.m_nSpeed, 67);
    // 3000 and 4000 are the short sides of a 3-4-5 triangle, so the straight way back to 0,0 is
    // 5000 units. At 40 units per mm that is 125 mm; 125 / 300 s is 416.67 ms, cut to 416, plus
    // the fixed 4000.
    EXPECT_EQ(d.TestCrossWaitMs(3000, 4000), 4416);
    d.MoveTo(3000, 4000);
    d.m_Memory.m_pTransport->m_Sent.clear();
    EXPECT_TRUE(d.TestCross());
    EXPECT_EQ(PlotterSent(d.m_Memory),
              "U2800,4000;D3200,4000;U3000,3800;D3000,4200;U3000,4000;U0,0;!PG;;:H A L0 ECN U PA;");
    // The place of the cross is kept although the head has gone back to the origin by now.
    EXPECT_EQ(d.m_nTestX, 3000);
    EXPECT_EQ(d.m_nTestY, 4000);
}

TEST_F(SilverBulletJobTest, TestMoveJogsAndBeginJob)
{
    m_Model.SetModelIndex(1);
    OnMemory<CQV_MivoDeviceSilverBullet> d(&m_Model);
    // The test move brings its own connection, so the driver is opened for the other calls only
    // afterwards.
    EXPECT_TRUE(d.TestMove(&m_Document));
    EXPECT_EQ(d.m_Memory.m_LastSent, "IN;PA;PU0,500;PU0,0; !PG;");
    OpenPlotterOnMemory(d, *this);
    EXPECT_TRUE(d.BeginJob());
    EXPECT_EQ(d.m_nSpeed, 67);
    const int64_t s = d.GetStepSize(0);
    d.JogRight(0);
    Mivo_SetPointerOffsetX(30);
    Mivo_SetPointerOffsetY(40);
    d.MoveHeadToPointer(1000, 1000);  // the Platinum Pro's pointer sits left of its head
    // The sign of the x offset depends on the model at the time of the move: index 1 gives 1000 -
    // 30 = 970, index 0 gives 1000 + 30 = 1030. The y offset is subtracted for both, giving 960.
    m_Model.SetModelIndex(0);
    d.MoveHeadToPointer(1000, 1000);
    Mivo_SetPointerOffsetX(0);
    Mivo_SetPointerOffsetY(0);
    EXPECT_EQ(PlotterSent(d.m_Memory), "IN;PA;US67;U" + std::to_string(s) + ",0;U970,960;U1030,960;");
}

// Silver Bullet writes logged a piece the cutter did not take and went on: the job
// reported success.
TEST_F(SilverBulletJobTest, ShortWriteEndsWithTheWriteError)
{
    OnMemory<CQV_MivoDeviceSilverBullet> d(&m_Model);
    d.m_Memory.m_nWritesBeforePull = 2;
    EXPECT_FALSE(Cut(d));
    EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_WRITE);
}

TEST_F(SilverBulletJobTest, CancelStopsThePenMovesButParks)
{
    // On this model no head selection precedes the park, so the stream after the cancel is only
    // the return to the origin and the page end.
    m_Model.SetModelIndex(0);
    Settings().m_bUseSoftwareSpeedForce = false;
    Settings().m_nAfterCut = 0;
    Settings().m_Tool0.m_dOvercut = 0.0;
    OnMemory<CQV_MivoDeviceSilverBullet> d(&m_Model);
    int writes = 0;
    d.m_Memory.m_OnWrite = [&] {
        if (++writes == 3)
            m_Progress.SetCancelled(true);
    };
    EXPECT_FALSE(Cut(d));
    EXPECT_EQ(d.GetError(), 6);
    EXPECT_EQ(d.m_Memory.m_LastSent, ";:H A L0 ECN U PA;U4064,1016;D4064,2032;U0,0;!PG;");
}

// --- Gazelle ---

TEST_F(GazelleJobTest, ChainsNegativesAndSkips)
{
    OnMemory<CQV_MivoDeviceGazelle> d(&m_Model);
    OpenPlotterOnMemory(d, *this);
    d.MoveTo(0, 0);
    d.LineTo(10, 10);
    d.LineTo(20, 20);
    d.LineTo(22, 18);  // within 2 units: not sent
    d.LineTo(30, 30);
    // A pen-up ends the chain of pen-down points with a semicolon. Negative coordinates are
    // clamped to 0, so this goes out as 0,50 and the next line's -40,-7 as 0,0.
    d.MoveTo(-40, 50);
    d.LineTo(-40, -7);
    EXPECT_EQ(d.m_Buffer, "PU0,0;PD10,10,20,20,30,30;PU0,50;PD0,0");
    // Flush sends the open chain as it stands: the last pen-down has no closing semicolon until
    // another command follows.
    d.Flush();
    EXPECT_EQ(PlotterSent(d.m_Memory), "PU0,0;PD10,10,20,20,30,30;PU0,50;PD0,0");
    EXPECT_TRUE(d.m_Buffer.empty());
}

TEST_F(GazelleJobTest, OutputLeavesInBlocksOf96BytesOrMore)
{
    OnMemory<CQV_MivoDeviceGazelle> d(&m_Model);
    OpenPlotterOnMemory(d, *this);
    d.MoveTo(0, 0);
    // The length of "PU0,0;", the one command buffered so far.
    size_t total = 6;
    for (int64_t i = 1; total < 200; ++i) {
        d.LineTo(i * 1000, i * 1000);
        // Counts sent and still buffered bytes together, because the driver empties its buffer
        // whenever a block leaves.
        total = PlotterSent(d.m_Memory).size() + d.m_Buffer.size();
    }
    d.Flush();
    const std::vector<size_t>& sizes = d.m_Memory.m_pTransport->m_WriteSizes;
    // The loop stops a little past 200 bytes, which holds at most two full blocks of 96 and a
    // rest.
    ASSERT_LE(sizes.size(), 3u);
    // The last write is left out, since the final Flush may send a shorter rest. Comparing i + 1
    // also keeps an empty list from wrapping the unsigned size.
    for (size_t i = 0; i + 1 < sizes.size(); ++i)
        EXPECT_GE(sizes[i], 96u);
    EXPECT_EQ(PlotterSent(d.m_Memory).size(), total);
}

TEST_F(GazelleJobTest, EndJobSendsThePageEndAndWaits)
{
    OnMemory<CQV_MivoDeviceGazelle> d(&m_Model);
    OpenPlotterOnMemory(d, *this);
    EXPECT_TRUE(d.BeginJob());
    EXPECT_TRUE(d.EndJob(1));
    // Real waiting is switched on for the timed call only; the page end with the park has already
    // gone out without it.
    CQV_MivoDevice::s_nSleepScale = 1;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(d.EndJob(0));
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    CQV_MivoDevice::s_nSleepScale = 0;
    // The closing wait takes two seconds; the upper bound leaves one more for a busy machine.
    EXPECT_GE(ms, 2000);
    EXPECT_LT(ms, 3000);
    EXPECT_EQ(PlotterSent(d.m_Memory), "IN;LT;SP1;PA;PU0,0;PG; PG; ");
}

TEST_F(GazelleJobTest, TestMoveCrossAndHeadControl)
{
    OnMemory<CQV_MivoDeviceGazelle> d(&m_Model);
    EXPECT_TRUE(d.TestMove(&m_Document));
    EXPECT_EQ(d.m_Memory.m_LastSent, "IN;LT;SP1;\r\nPA;PU0,500;PA;PU0,0;PG;");
    // The whole test move leaves as one block: 12 bytes up to the line break and 23 after it.
    EXPECT_EQ(d.m_Memory.m_LastWriteSizes, std::vector<size_t>{35});
    EXPECT_TRUE(d.OpenForControl(&m_Document, &m_Progress));
    // One search for the test move and one for head control. The second OpenForControl finds the
    // port open and must not search again.
    EXPECT_EQ(d.m_Memory.m_nSearches, 2);
    EXPECT_TRUE(d.OpenForControl(&m_Document, &m_Progress));  // already open
    EXPECT_EQ(d.m_Memory.m_nSearches, 2);
    // No point has been set, so the cross stands at the driver's test offset of 1000,1000, with
    // arms from 800 to 1200.
    EXPECT_TRUE(d.TestCross());
    EXPECT_EQ(PlotterSent(d.m_Memory), "PU800,1000;PD1200,1000;PU1000,800;PD1000,1200;PU0,0;");
    Mivo_SetPointerOffsetX(30);
    Mivo_SetPointerOffsetY(40);
    // Both offsets have the opposite sign to the generic plotter's: x is 1000 - 30 = 970 and y is
    // 1000 + 40 = 1040.
    d.MoveHeadToPointer(1000, 1000);
    Mivo_SetPointerOffsetX(0);
    Mivo_SetPointerOffsetY(0);
    EXPECT_EQ(PlotterSent(d.m_Memory), "PU800,1000;PD1200,1000;PU1000,800;PD1000,1200;PU0,0;PU970,1040;");
    // Jogs move from the current point by the step, each written at once.
    d.m_Memory.m_pTransport->m_Sent.clear();
    const int64_t step = d.GetStepSize(2);
    d.JogUp(2);
    d.JogRight(2);
    const std::string x = std::to_string(970 + step), y = std::to_string(1040 + step);
    EXPECT_EQ(PlotterSent(d.m_Memory), "PU970," + y + ";PU" + x + "," + y + ";");
    // A cut after head control opens the connection afresh.
    EXPECT_TRUE(Cut(d));
    EXPECT_EQ(d.m_Memory.m_nSearches, 3);
}

// Gazelle writes once ignored a cutter that took no bytes: the job reported success.
TEST_F(GazelleJobTest, ShortWriteEndsWithTheWriteError)
{
    OnMemory<CQV_MivoDeviceGazelle> d(&m_Model);
    // Even the first write is refused. This driver gathers its output in blocks, so a short job
    // makes few writes and a higher count might not be reached.
    d.m_Memory.m_nWritesBeforePull = 0;
    EXPECT_FALSE(Cut(d));
    EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_WRITE);
}

// The Gazelle's loop once never looked at the cancel: a started job was written to its
// end. Now the pen moves stop within half a second and the page end still goes out.
TEST_F(GazelleJobTest, CancelOneSecondInStopsThePenMovesWithinHalfASecond)
{
    // A long job: many small squares.
    std::vector<std::unique_ptr<CQV_MivoObjectShape>> squares;
    for (int i = 0; i < 400; ++i) {
        auto sq = std::make_unique<CQV_MivoObjectShape>();
        // Rows of 20 squares, 20 apart and 10 wide. Square 45 is in column 5 of row 2, at x 196
        // and y 136.
        const double x = 96 + (i % 20) * 20, y = 96 + (i / 20) * 20;
        sq->m_PathList.AddRect(CQV_Rect<double>(x, y, x + 10, y + 10));
        sq->m_Bounds = CQV_Rect<double>(x, y, x + 10, y + 10);
        // The job gets a bare pointer; the vector declared above owns the square and has to
        // outlive the cut.
        Job()->m_Objects.push_back(sq.get());
        squares.push_back(std::move(sq));
    }
    Settings().m_Tool0.m_dOvercut = 0.0;
    OnMemory<CQV_MivoDeviceGazelle> d(&m_Model);
    using Clock = std::chrono::steady_clock;
    std::vector<std::pair<Clock::time_point, std::string>> writes;
    // A cutter that takes a block every 20 ms.
    d.m_Memory.m_OnWrite = [&] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
    Clock::time_point cancelledAt;
    std::thread user([&] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        cancelledAt = Clock::now();
        m_Progress.SetCancelled(true);
    });
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(Cut(d));
    const Clock::time_point ended = Clock::now();
    // The join has to come before cancelledAt is read: the other thread writes it, and only the
    // join makes that write visible here.
    user.join();
    EXPECT_EQ(d.GetError(), 6);
    const std::string& bytes = d.m_Memory.m_LastSent;
    // It was a long job, cut short; the page end went out last.
    EXPECT_GT(ended - start, std::chrono::milliseconds(900));
    // Half a second is about 25 writes at 20 ms each, so the driver has to look at the cancel
    // during the pen moves and not only at the end.
    EXPECT_LT(ended - cancelledAt, std::chrono::milliseconds(500));
    ASSERT_GE(bytes.size(), 13u);
    // The first semicolon closes the pen-down chain that the cancel left open; without it the
    // cutter would read PA as part of the coordinates.
    EXPECT_EQ(bytes.substr(bytes.size() - 13), ";PA;PU0,0;PG;");
    // Each square opens one PD chain and no other command has a D, so a complete job would hold at
    // least 400 of them.
    EXPECT_LT(std::count(bytes.begin(), bytes.end(), 'D'), 400);
    // The job belongs to the fixture and outlives the local squares, so their pointers are taken
    // out before the vector destroys them.
    Job()->m_Objects.resize(1);
}

// The blade offset of the job's tool record is compensated by the software for each of
// these cutters: every point within the offset, and one unit, of the pen's outline.
TEST_F(PlotterJobTest, BladeOffsetPointsLieWithinTheOffsetOfTheOutline)
{
    for (const char* model : {"HPGL", "DMPL"}) {
        SCOPED_TRACE(model);
        ASSERT_TRUE(m_Model.SelectModel(CQV_String(model)));
        PointsNearTheOutline<CQV_MivoCutter_PlotterGeneric, CQV_MivoDevicePlotterGeneric>(*this, 12.0, 12.0);
    }
}

TEST_F(SilverBulletJobTest, BladeOffsetPointsLieWithinTheOffsetOfTheOutline)
{
    // The two models send different streams, index 1 with head selections, so a pass on one does
    // not cover the other.
    for (int64_t model : {0, 1}) {
        SCOPED_TRACE(model);
        m_Model.SetModelIndex(model);
        PointsNearTheOutline<CQV_MivoCutter_SilverBullet, CQV_MivoDeviceSilverBullet>(*this, 12.0, 12.0);
    }
}

TEST_F(GazelleJobTest, BladeOffsetPointsLieWithinTheOffsetOfTheOutline)
{
    PointsNearTheOutline<CQV_MivoCutter_BossKut, CQV_MivoDeviceGazelle>(*this, 12.0, 12.0);
}

TEST(PlotterModels, CreateTheirDrivers)
{
    CQV_MivoCutter_SilverBullet bullet;
    std::unique_ptr<CQV_MivoDevice> b(bullet.CreateDevice());
    EXPECT_NE(dynamic_cast<CQV_MivoDeviceSilverBullet*>(b.get()), nullptr);
    EXPECT_TRUE(static_cast<CQV_MivoDeviceHpgl*>(b.get())->QueryCapability());
    CQV_MivoCutter_BossKut boss;
    std::unique_ptr<CQV_MivoDevice> g(boss.CreateDevice());
    auto* gazelle = dynamic_cast<CQV_MivoDeviceGazelle*>(g.get());
    ASSERT_NE(gazelle, nullptr);
    // These offsets are the centre of the cross that the driver draws when no point has been set.
    EXPECT_EQ(gazelle->m_nTestOffsetX, 1000);
    EXPECT_EQ(gazelle->m_nTestOffsetY, 1000);
    // Declared before its driver and so destroyed after it; the driver goes on reading the model,
    // as the last check shows.
    CQV_MivoCutter_PlotterGeneric plotter;
    std::unique_ptr<CQV_MivoDevice> p(plotter.CreateDevice());
    auto* generic = dynamic_cast<CQV_MivoDevicePlotterGeneric*>(p.get());
    ASSERT_NE(generic, nullptr);
    EXPECT_FALSE(generic->IsDmpl());
    ASSERT_TRUE(plotter.SelectModel(CQV_String("DMPL")));
    // The driver was made before the model changed, so the dialect is looked up at each call and
    // not fixed at creation.
    EXPECT_TRUE(generic->IsDmpl());
}

}  // namespace

// The Karto 2 driver on a recording transport with its clock taken over: the pen-move
// texts and their placement, the paced output per transport, head control, the mat, the
// laser pointer, the test cross and a cut without a mat (the square with one is in the
// brands' table).
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BrandJobFixture_p.h"
#include "Karto2Offsets_p.h"
#include "app/cutting/models/CQV_MivoCutter_DovrelKarto2.h"

namespace karto2_driver_test {

using Karto2Test = BrandJobTest<CQV_MivoCutter_DovrelKarto2>;

// The shipped driver on memory, with a clock that each pause moves on.
class Karto2OnMemory : public OnMemory<CQV_MivoDeviceDovrelKarto2> {
public:
    // The slot decides how output is paced, so it has to be in place before OpenHere sets the
    // pacing up. USB is the default.
    Karto2OnMemory(CQV_MivoCutter* cutter, CQV_MivoUsb_Base::Slot slot = CQV_MivoUsb_Base::SLOT_USB)
        : OnMemory<CQV_MivoDeviceDovrelKarto2>(cutter)
    {
        m_Memory.m_nSlot = slot;
    }
    // Time stands still except in PauseMs, so waits cost no real time and a time-out is reached
    // after an exact sum of pauses.
    int64_t ClockMs() override { return m_nNow; }
    void PauseMs(int64_t ms) override
    {
        m_Pauses.push_back(ms);
        m_nNow += ms;
    }
    // Found and opened as the cut would; the text sent so far is forgotten.
    void OpenHere(CQV_MivoCutterSettings& s)
    {
        ASSERT_TRUE(Open());
        ASSERT_TRUE(GetPort()->OpenPort(&s.m_Serial));
        m_bOpened = true;
        SetUpBluetoothPacing();
    }
    // Dereferences the transport, which is gone once the driver closes the connection; tests of
    // closing calls read m_LastSent instead.
    std::string& Sent() { return m_Memory.m_pTransport->m_Sent; }
    std::vector<size_t>& Sizes() { return m_Memory.m_pTransport->m_WriteSizes; }
    // Clears only what was recorded. The clock, the head position and the driver's count of
    // written bytes carry on.
    void Forget()
    {
        Sent().clear();
        Sizes().clear();
        m_Pauses.clear();
    }
    int64_t m_nNow = 0;
    std::vector<int64_t> m_Pauses;
};

class Karto2DriverTest : public Karto2Test {
public:
    // The shared mat state and taught points outlive a driver object, so they are reset around
    // each test. The offsets set here explain the numbers below: (100, 50) for the blade origin
    // and (300, -200) for the laser pointer.
    void SetUp() override
    {
        Karto2Test::SetUp();
        CQV_MivoDeviceDovrelKarto2::ResetShared();
        SetKarto2TestOffsets(Settings());
    }
    void TearDown() override
    {
        CQV_MivoDeviceDovrelKarto2::ResetShared();
        Karto2Test::TearDown();
    }
};

// The offset is added on the way out, 1000 + 100 and 2000 + 50, and the head position keeps the
// sum. GetJobPosition takes it off again, so callers get back job coordinates. A pen-up move needs
// no Flush to be sent.
TEST_F(Karto2DriverTest, MoveToAddsTheBladeOriginOffset)
{
    Karto2OnMemory d(&m_Model);
    d.OpenHere(Settings());
    d.MoveTo(1000, 2000);
    EXPECT_EQ(d.Sent(), ";PU1100,2050;");
    EXPECT_EQ(d.m_nHeadPosX, 1100);
    EXPECT_EQ(d.m_nHeadPosY, 2050);
    int64_t ux = 0, uy = 0;
    EXPECT_TRUE(d.GetJobPosition(&ux, &uy));
    EXPECT_EQ(ux, 1000);
    EXPECT_EQ(uy, 2000);
}

TEST_F(Karto2DriverTest, PointsWithinTwoUnitsOnBothAxesAreSkipped)
{
    Karto2OnMemory d(&m_Model);
    d.OpenHere(Settings());
    d.MoveTo(900, 1900);
    d.LineTo(1000, 2000);  // (1100, 2050) placed
    d.LineTo(1002, 2002);  // (1102, 2052): within 2 on both axes
    d.Flush();
    EXPECT_EQ(d.Sent(), ";PU1000,1950;PD1100,2050;");
    // The comparison is with the last point sent, not the last one asked for. Measured from the
    // skipped (1102, 2052), this point would be only 1 and 2 units away and would be dropped too.
    d.LineTo(1003, 2000);  // (1103, 2050): 3 along x
    d.Flush();
    EXPECT_EQ(d.Sent(), ";PU1000,1950;PD1100,2050;PD1103,2050;");
}

// All points get the blade origin offset, so (10, 10) becomes 110,60. Laser mode adds the
// pointer's offset as well, giving 410,-140, and replaces PD by PU so that nothing is cut. The
// points lie 10 units apart, well clear of the two-unit skip.
TEST_F(Karto2DriverTest, PenDownTextsByTransportAndLaserMode)
{
    struct Case {
        const char* name;
        CQV_MivoUsb_Base::Slot slot;
        bool laser;
        const char* text;
    };
    const Case cases[] = {
        {"Bluetooth LE chains the points", CQV_MivoUsb_Base::SLOT_BLUETOOTH_LE, false,
         ";PU100,50;;PD110,60 ,120,70 ,130,80 "},
        {"Bluetooth LE in laser mode traces pen-up", CQV_MivoUsb_Base::SLOT_BLUETOOTH_LE, true,
         ";PU400,-150;;PU410,-140 ,420,-130 ,430,-120 "},
        {"USB: one command per point", CQV_MivoUsb_Base::SLOT_USB, false,
         ";PU100,50;PD110,60;PD120,70;PD130,80;"},
        {"USB in laser mode", CQV_MivoUsb_Base::SLOT_USB, true, ";PU400,-150;PU410,-140;PU420,-130;PU430,-120;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Karto2OnMemory d(&m_Model, c.slot);
        d.OpenHere(Settings());
        d.SetLaserMode(c.laser);
        d.MoveTo(0, 0);
        d.LineTo(10, 10);
        d.LineTo(20, 20);
        d.LineTo(30, 30);
        d.Flush();
        EXPECT_EQ(d.Sent(), c.text);
    }
}

// Text that is not forced waits until a transport's threshold is reached: 80 bytes for LE, 48 for
// classic Bluetooth, 32 for USB. Of 205 bytes on LE, two blocks of 80 leave 45, which go as 20, 20
// and 5. Classic Bluetooth pauses after every piece, while USB pauses once for the whole flush.
TEST_F(Karto2DriverTest, PacingTable)
{
    struct Case {
        const char* name;
        CQV_MivoUsb_Base::Slot slot;
        size_t pending;
        bool forced;
        int64_t writtenBefore;
        std::vector<size_t> writes;
        size_t kept;
        std::vector<int64_t> pauses;
    };
    const Case cases[] = {
        {"LE, 205 bytes not forced: two blocks, then chunks of 20", CQV_MivoUsb_Base::SLOT_BLUETOOTH_LE, 205, false, 0,
         {80, 80, 20, 20, 5}, 0, {50, 50, 20}},
        {"LE, 79 bytes not forced: kept", CQV_MivoUsb_Base::SLOT_BLUETOOTH_LE, 79, false, 0, {}, 79, {}},
        {"LE, the block past 40000 bytes pauses 80 ms", CQV_MivoUsb_Base::SLOT_BLUETOOTH_LE, 80, false, 39990, {80}, 0,
         {80}},
        {"classic Bluetooth, 100 bytes not forced", CQV_MivoUsb_Base::SLOT_BLUETOOTH, 100, false, 0, {48, 48, 4}, 0,
         {50, 50, 50}},
        {"classic Bluetooth, 47 bytes not forced: kept", CQV_MivoUsb_Base::SLOT_BLUETOOTH, 47, false, 0, {}, 47, {}},
        {"USB, 31 bytes not forced: kept", CQV_MivoUsb_Base::SLOT_USB, 31, false, 0, {}, 31, {}},
        {"USB, 32 bytes not forced", CQV_MivoUsb_Base::SLOT_USB, 32, false, 0, {32}, 0, {10}},
        {"USB, 130 bytes forced: pieces of 64", CQV_MivoUsb_Base::SLOT_USB, 130, true, 0, {64, 64, 2}, 0, {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Karto2OnMemory d(&m_Model, c.slot);
        d.OpenHere(Settings());
        // Presetting the count reaches the long-job case without sending 40000 bytes: 39990 + 80
        // is 40070, so the pause is 80 ms and not 50.
        d.m_nBytesWritten = c.writtenBefore;
        d.m_Output.assign(c.pending, 'A');
        d.FlushPaced(c.forced, false);
        EXPECT_EQ(d.Sizes(), c.writes);
        EXPECT_EQ(d.m_Output.size(), c.kept);
        EXPECT_EQ(d.m_Pauses, c.pauses);
        // Only bytes that left are counted. What is kept back is counted by the flush that sends
        // it.
        EXPECT_EQ(d.m_nBytesWritten, c.writtenBefore + static_cast<int64_t>(c.pending - c.kept));
    }
}

// Over Bluetooth the paced flushes repeated a write for as long as text remained: a link
// that took nothing kept the cut thread looping (over classic Bluetooth until Cancel).
TEST_F(Karto2DriverTest, LinkThatTakesNothingEndsWithTheWriteErrorWithinTheTimeOut)
{
    for (CQV_MivoUsb_Base::Slot slot : {CQV_MivoUsb_Base::SLOT_BLUETOOTH_LE, CQV_MivoUsb_Base::SLOT_BLUETOOTH}) {
        SCOPED_TRACE(slot == CQV_MivoUsb_Base::SLOT_BLUETOOTH ? "classic" : "LE");
        Karto2OnMemory d(&m_Model, slot);
        d.OpenHere(Settings());
        d.m_Memory.m_pTransport->m_bTakesNothing = true;
        d.m_Output.assign(100, 'A');
        d.FlushPaced(true, true);
        EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_WRITE);
        // The unsent text is dropped with the error, so a later flush does not wait out the same
        // dead link again.
        EXPECT_TRUE(d.m_Output.empty());
        // The clock starts at 0 and moves only by pauses, so m_nNow is the whole time spent
        // waiting. The extra 100 ms leaves room for the pause that crosses the limit.
        EXPECT_LE(d.m_nNow, d.m_nWriteStallMs + 100);
    }
}

// Without the cancel, 100 bytes would go as 48, 48 and 4. With it the loop stops pacing, but the
// text still goes out in one write, so no command is cut short.
TEST_F(Karto2DriverTest, ClassicBluetoothCancelStopsThePacingAndWritesTheRestWhole)
{
    Karto2OnMemory d(&m_Model, CQV_MivoUsb_Base::SLOT_BLUETOOTH);
    d.OpenHere(Settings());
    d.SetProgress(&m_Progress);
    m_Progress.m_bCancelled = true;
    d.m_Output.assign(100, 'A');
    d.FlushPaced(true, false);
    EXPECT_EQ(d.GetError(), kMivoDeviceErrCancelled);
    EXPECT_EQ(d.Sizes(), std::vector<size_t>({100}));
    m_Progress.m_bCancelled = false;
}

// Directions are mirrored here: up lowers y and right lowers x. Step indexes 0, 1 and 4 move by 2,
// 10 and 1016 units, so the last jog goes from 990 to 2006. Index 5 answers 1. Each jog starts
// where the one before left the head.
TEST_F(Karto2DriverTest, JogsMoveTheHeadTheKartoWay)
{
    Karto2OnMemory d(&m_Model);
    d.OpenHere(Settings());
    d.BeginJob();
    EXPECT_EQ(d.Sent(), ";:H A L0 ECN U P1;US8;VS8;");
    d.m_nHeadPosX = 1000;
    d.m_nHeadPosY = 2000;
    d.Forget();
    d.JogUp(1);
    EXPECT_EQ(d.Sent(), ";PU1000,1990;");
    d.JogRight(1);
    EXPECT_EQ(d.Sent(), ";PU1000,1990;;PU990,1990;");
    d.JogDown(0);
    d.JogLeft(4);
    EXPECT_EQ(d.Sent(), ";PU1000,1990;;PU990,1990;;PU990,1992;;PU2006,1992;");
    EXPECT_EQ(d.GetStepSize(5), 1);
    EXPECT_EQ(d.m_nCurrentX, 2006);
}

// The limit is tested on the head position, but the cross is drawn around the current point. With
// (500, 600) the arms run from 400 to 600 and from 500 to 700. The head then moves by the
// pointer's offset to (800, 400), which puts the laser over the cross, and that place is kept as
// the resume point.
TEST_F(Karto2DriverTest, TestCrossNeedsTheHeadPast149)
{
    Karto2OnMemory d(&m_Model);
    d.OpenHere(Settings());
    d.m_nHeadPosY = 149;
    EXPECT_FALSE(d.TestCross());
    EXPECT_EQ(d.GetError(), kMivoKarto2ErrHeadTooLow);
    EXPECT_EQ(d.Sent(), "");
    d.SetError(0);
    d.m_nHeadPosY = 150;
    d.m_nCurrentX = 500;
    d.m_nCurrentY = 600;
    Settings().m_Tool0.m_nSpeed = 4;
    EXPECT_TRUE(d.TestCross());
    EXPECT_EQ(d.Sent(), ";:H A L0 ECN U P1;US8;US4;VS7;!FS100;PU400,600;PD600,600;PU500,500;PD500,700;PU500,600;"
                        "!LON;;PU800,400;!PG;");
    EXPECT_EQ(d.m_nResumeX, 800);
    EXPECT_EQ(d.m_nResumeY, 400);
    // The close goes back by the resume point, with the laser off.
    d.Forget();
    d.CloseJob();
    EXPECT_EQ(d.m_Memory.m_LastSent, ";:H A L0 ECN U P1;US8;PU-800,-400;!LOF;!PG;");
}

// The travel follows the bound document's mat: 12 * 1024 + 1024 is 13312. Unloading also puts both
// taught points back on the blade origin offset (100, 50), so points taught on the old mat do not
// carry over. The connection stays open, unlike after a load.
TEST_F(Karto2DriverTest, UnloadMatOnATwelveInchMat)
{
    m_Document.SetMatSize(12.0, 12.0);
    Karto2OnMemory d(&m_Model);
    d.OpenHere(Settings());
    d.BindJob(&m_Document, nullptr, nullptr);
    d.SetMatLoaded(true);
    EXPECT_TRUE(d.UnloadMat());
    EXPECT_EQ(d.Sent(), ";:H A L0 ECN U P1;US8;US10;PU-13312,0;!PG;");
    EXPECT_FALSE(d.IsMatLoaded());
    int64_t ox = 0, oy = 0, cx = 0, cy = 0;
    d.GetMatOrigin(&ox, &oy);
    d.GetMatOrigin2(&cx, &cy);
    EXPECT_EQ(ox, 100);
    EXPECT_EQ(oy, 50);
    EXPECT_EQ(cx, 100);
    EXPECT_EQ(cy, 50);
}

TEST_F(Karto2DriverTest, LoadMatDrawsTheMatInAndCloses)
{
    Karto2OnMemory d(&m_Model);
    d.OpenHere(Settings());
    EXPECT_TRUE(d.LoadMat());
    EXPECT_EQ(d.m_Memory.m_LastSent, ";:H A L0 ECN U P1;US8;US5;PU1344,0;US6;PU2368,0;PU320,0;!PG;");
    EXPECT_TRUE(d.IsMatLoaded());
    EXPECT_FALSE(d.m_Memory.m_pTransport);
    // Closed: a second one sends nothing and fails.
    EXPECT_FALSE(d.LoadMat());
    // Toggled from loaded: an unload.
    Karto2OnMemory e(&m_Model);
    e.OpenHere(Settings());
    e.BindJob(&m_Document, nullptr, nullptr);
    // e was never told of a mat; the loaded state comes from d's load through the shared state.
    EXPECT_TRUE(e.ToggleMat());
    EXPECT_FALSE(e.IsMatLoaded());
}

// A second begin while command mode is on sends nothing. firstUse turns true when the points are
// first set from the offsets, and from then on it keeps them from being set again, even after
// command mode has ended and begun anew.
TEST_F(Karto2DriverTest, FirstCommandModeSetsTheTaughtPointsOnce)
{
    Karto2OnMemory d(&m_Model);
    d.OpenHere(Settings());
    EXPECT_TRUE(d.BeginCommandMode());
    EXPECT_EQ(d.Sent(), ";:H A L0 ECN U P1;US8;");
    EXPECT_TRUE(d.BeginCommandMode());
    EXPECT_EQ(d.Sent(), ";:H A L0 ECN U P1;US8;");
    QV_KARTO2_SHARED v = CQV_MivoDeviceDovrelKarto2::GetShared();
    EXPECT_TRUE(v.firstUse);
    EXPECT_EQ(v.originX, 100);
    EXPECT_EQ(v.centerY, 50);
    // Later changes of the offset do not move them again.
    Settings().m_nOriginOffsetX = 7;
    d.EndCommandMode();
    d.BeginCommandMode();
    EXPECT_EQ(CQV_MivoDeviceDovrelKarto2::GetShared().originX, 100);
}

// Both taught points take the head's place (5000, 6000). The head then shifts by the pointer's
// offset to (5300, 5800), so the laser dot lands where the blade stood. The switch back undoes
// this in reverse: laser off, shift taken back, then home.
TEST_F(Karto2DriverTest, OriginToCenterSwitchPutsTheLaserOverTheHead)
{
    Karto2OnMemory d(&m_Model);
    d.OpenHere(Settings());
    Settings().m_nCutMode = CQV_MivoCutterSettings::CUTMODE_ORIGIN;
    d.BeginCommandMode();
    d.m_nHeadPosX = 5000;
    d.m_nHeadPosY = 6000;
    d.Forget();
    EXPECT_TRUE(d.SetSettingsMode(CQV_MivoCutterSettings::CUTMODE_CENTER));
    EXPECT_EQ(d.Sent(), ";PU5000,6000;!LON;;PU5300,5800;");
    const QV_KARTO2_SHARED v = CQV_MivoDeviceDovrelKarto2::GetShared();
    EXPECT_EQ(v.originX, 5000);
    EXPECT_EQ(v.originY, 6000);
    EXPECT_EQ(v.centerX, 5000);
    EXPECT_EQ(v.centerY, 6000);
    EXPECT_EQ(m_Model.GetSettings()->m_nCutMode, CQV_MivoCutterSettings::CUTMODE_CENTER);
    // Back to "wysiwyg": laser off, head home, bracket closed, points on the blade origin.
    d.Forget();
    EXPECT_TRUE(d.SetSettingsMode(CQV_MivoCutterSettings::CUTMODE_WYSIWYG));
    EXPECT_EQ(d.Sent(), "!LOF;;PU5000,6000;;PU0,0;!PG;");
    EXPECT_EQ(CQV_MivoDeviceDovrelKarto2::GetShared().centerX, 100);
    // The same mode again sends nothing.
    d.Forget();
    EXPECT_TRUE(d.SetSettingsMode(CQV_MivoCutterSettings::CUTMODE_WYSIWYG));
    EXPECT_EQ(d.Sent(), "");
}

// The Karto 2 cut was the base's: it sent nothing and answered success.
TEST_F(Karto2DriverTest, CutWithoutAMatFailsWithError4AndSendsNothing)
{
    // The reset in SetUp leaves no mat loaded, so the cut is refused without further preparation.
    Karto2OnMemory d(&m_Model);
    EXPECT_FALSE(Cut(d));
    EXPECT_EQ(d.GetError(), kMivoKarto2ErrNoMat);
    EXPECT_EQ(d.m_Memory.m_LastSent, "");
}

TEST_F(Karto2DriverTest, LaserPreviewInCenterModeKeepsTheConnectionAndDoesNotPark)
{
    Karto2OnMemory d(&m_Model);
    d.SetMatLoaded(true);
    CQV_MivoCutterSettings& s = Settings();
    s.m_nCutMode = CQV_MivoCutterSettings::CUTMODE_CENTER;
    d.SetLaserMode(true);
    EXPECT_TRUE(d.CutJob(&s, &m_Progress));
    // Sent() needs a live transport, hence an ASSERT here. A cut that closed its connection would
    // stop the test at this point.
    ASSERT_TRUE(d.m_Memory.m_pTransport);
    EXPECT_TRUE(d.GetPort()->IsOpen());
    const std::string sent = d.Sent();
    EXPECT_EQ(sent.find("PU0,0;"), std::string::npos) << sent;
    EXPECT_NE(sent.find("!LON;"), std::string::npos) << sent;
    EXPECT_EQ(sent.substr(sent.size() - 5), "!LOF;") << sent;
}

// With command mode off, the end of head control replaced the return move and the
// laser-off by the opening text: the laser stayed on.
TEST_F(Karto2DriverTest, EndJobAlwaysSendsTheReturnAndTheLaserOff)
{
    // The jog, the path start and the end of command mode build the state in question: the head is
    // away from home and no bracket is open. EndJob must then open a bracket of its own and still
    // send the return, the laser-off and the closing text.
    Karto2OnMemory d(&m_Model);
    d.OpenHere(Settings());
    d.BeginJob();
    d.JogUp(2);
    d.OnPathStart(false);
    d.EndCommandMode();
    d.Forget();
    EXPECT_TRUE(d.EndJob(1));
    EXPECT_EQ(d.Sent(), ";:H A L0 ECN U P1;US8;PU0,0;!LOF;!PG;");
    EXPECT_FALSE(d.m_bPointerOn);
    EXPECT_EQ(d.m_nHeadPosY, 0);
}

}  // namespace karto2_driver_test

namespace karto2_driver_test {

// A line opened under head control's progress kept that progress's cancel flag after
// the progress was gone; the cut then read freed memory at its first write.
TEST_F(Karto2DriverTest, AnOpenLineTakesEachNewCancelFlag)
{
    Karto2OnMemory d(&m_Model);
    CQV_MivoProgress first, second;
    d.SetProgress(&first);
    d.OpenHere(Settings());
    second.m_bCancelled = true;
    d.SetProgress(&second);
    EXPECT_TRUE(d.m_Memory.m_pTransport->IsCancelled());
    // Locals are destroyed in reverse order, so both progresses go before d. Ending on null leaves
    // the open line with no flag of theirs to read.
    d.SetProgress(nullptr);
    EXPECT_FALSE(d.m_Memory.m_pTransport->IsCancelled());
}

}  // namespace karto2_driver_test

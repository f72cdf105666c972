// The drivers of the HPGL brand frame on a recording transport: GerCutter, Rabbit, ASC365
// and Vinyl Express (their squares are in the brands' table). The skip rule (not while
// piercing on the Vinyl Express), the Rabbit's chained form, pieces of 64 bytes, the
// head-control and test texts, and the mends: a short write ends the job with the write
// error, a cancel stops the pen moves and still parks.
#include "app/cutting/drivers/CQV_MivoDeviceHpglFrame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BrandJobFixture_p.h"
#include "PointsNearOutline_p.h"
#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/cutting/models/CQV_MivoCutter_Asc365.h"
#include "app/cutting/models/CQV_MivoCutter_GerCutter.h"
#include "app/cutting/models/CQV_MivoCutter_Rabbit.h"
#include "app/cutting/models/CQV_MivoCutter_VinylExpress.h"
#include "app/cutting/drivers/CQV_MivoDeviceAsc365.h"
#include "app/cutting/drivers/CQV_MivoDeviceGerCutter.h"
#include "app/cutting/drivers/CQV_MivoDeviceRabbit.h"
#include "app/cutting/drivers/CQV_MivoDeviceVinylExpress.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace hpgl_frame_test {

using GerCutterJobTest = BrandJobTest<CQV_MivoCutter_GerCutter>;
using RabbitJobTest = BrandJobTest<CQV_MivoCutter_Rabbit>;
using Asc365JobTest = BrandJobTest<CQV_MivoCutter_Asc365>;
using VinylExpressJobTest = BrandJobTest<CQV_MivoCutter_VinylExpress>;

// Readies a driver for direct calls such as MoveTo or Flush, without running a whole job. The
// driver is opened first, then its port with the test's serial settings. The ASSERT macros return
// from this helper only, so after a failure here the calling test still runs on.
template <class Driver, class Test>
void OpenFrameOnMemory(Driver& d, Test& t)
{
    ASSERT_TRUE(d.Open());
    ASSERT_TRUE(d.GetPort()->OpenPort(&t.Settings().m_Serial));
}

// The application's log folder in a fresh temporary folder while the test runs.
class LogsInTemp {
public:
    // m_Dir is declared before m_pContext, so the temporary folder already exists when the body
    // runs. The old log folder has to be copied before SetPath, or the destructor would put back
    // the temporary path.
    LogsInTemp() : m_pContext(Mivo_CreateAppContext(Mivo_GetMainAppOwner()))
    {
        m_Saved = m_pContext->folders[kMivo_FolderLogs];
        m_pContext->folders[kMivo_FolderLogs].SetPath(m_Dir.path);
    }
    // The body runs before the members are destroyed, so the application's context points at its
    // old folder again by the time m_Dir goes away.
    ~LogsInTemp() { m_pContext->folders[kMivo_FolderLogs] = m_Saved; }
    // Reads the whole log as raw bytes. A log that was not written gives an empty string, so a
    // search in it fails with an empty message instead of crashing.
    std::string Text(const char* name) const
    {
        std::ifstream in(m_Dir.path + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    CQV_LogFile log;

private:
    mivora_test::TempDir m_Dir;
    MIVO_APP_CONTEXT* m_pContext;
    CQV_Path m_Saved;
};

// A pen-down step is dropped when it is under 3 units in both x and y, counted from the last point
// sent and not from the last point asked for. After 100,100 the step to 102,98 is dropped. 103,100
// is then 3 units from 100,100 and goes out, though it is only 1 and 2 units from the dropped
// point.
TEST_F(GerCutterJobTest, PenDownStepsUnderThreeUnitsAreSkipped)
{
    struct Case {
        const char* name;
        int64_t x, y;
        bool sent;
    };
    // The cases form one continuous path on a single driver, so their order matters: each
    // expectation rests on the points sent before it. The first has no distance at all from the
    // move and is still sent, since a pen-down after a pen-up must reach the cutter.
    const Case cases[] = {
        {"the first after a move is sent", 100, 100, true},
        {"2 and 2 units", 102, 98, false},
        {"3 units in x", 103, 100, true},
        {"3 units in y only", 103, 103, true},
        {"2 units in both", 105, 105, false},
    };
    OnMemory<CQV_MivoDeviceGerCutter> d(&m_Model);
    OpenFrameOnMemory(d, *this);
    d.MoveTo(100, 100);
    std::string expected = "PU100,100;";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.LineTo(c.x, c.y);
        if (c.sent)
            expected += "PD" + std::to_string(c.x) + "," + std::to_string(c.y) + ";";
        // The whole stream is compared after each step, so a dropped point that went out late
        // would show in the following case.
        EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, expected);
    }
}

TEST_F(GerCutterJobTest, OutputLeavesInPiecesOf64Bytes)
{
    OnMemory<CQV_MivoDeviceGerCutter> d(&m_Model);
    OpenFrameOnMemory(d, *this);
    // The output is filled by hand to pass by the command writers. 130 bytes leave as 64, 64 and a
    // rest of 2.
    d.m_Output.assign(130, 'A');
    d.Flush();
    EXPECT_EQ(d.m_Memory.m_pTransport->m_WriteSizes, (std::vector<size_t>{64, 64, 2}));
    EXPECT_TRUE(d.m_Output.empty());
    // An empty output writes nothing.
    d.Flush();
    EXPECT_EQ(d.m_Memory.m_pTransport->m_WriteSizes.size(), 3u);
}

// Successive pen-down points share one D word, so the space that ends the word can only be written
// once the next pen-up is known. The sizes show it: "U0,0 " is 5 bytes, "D10,10" and ",20,20" are
// 6 each, and " U40,40 " is 8 because it begins with the space that closes the polyline.
TEST_F(RabbitJobTest, ChainedPenMovesFormOnePolyline)
{
    OnMemory<CQV_MivoDeviceRabbit> d(&m_Model);
    OpenFrameOnMemory(d, *this);
    d.MoveTo(0, 0);
    d.LineTo(10, 10);
    d.LineTo(20, 20);
    d.MoveTo(40, 40);
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, "U0,0 D10,10,20,20 U40,40 ");
    EXPECT_EQ(d.m_Memory.m_pTransport->m_WriteSizes, (std::vector<size_t>{5, 6, 6, 8}));
}

// The step from 200,200 to 201,201 is 1 unit each way, which the skip rule drops. With m_bPierce
// set the same step must go out. The flag is set after the first line, so it affects the last step
// alone.
TEST_F(VinylExpressJobTest, CloseStepsAreSentWhilePiercing)
{
    struct Case {
        const char* name;
        bool piercing;
        const char* sent;
    };
    const Case cases[] = {
        {"1 unit away is skipped", false, "PU100,100;PD200,200;"},
        {"1 unit away is sent while piercing", true, "PU100,100;PD200,200;PD201,201;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnMemory<CQV_MivoDeviceVinylExpress> d(&m_Model);
        OpenFrameOnMemory(d, *this);
        d.MoveTo(100, 100);
        d.LineTo(200, 200);
        d.m_bPierce = c.piercing;
        d.LineTo(201, 201);
        EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, c.sent);
        d.CloseJob();
    }
}

// Bit 0 of the argument brings the head back before the page end. The GerCutter's EndJob(1) adds
// "PU0,0;!PG;" and EndJob(0) then adds only "!PG;". An EndJob on a driver that is not open reports
// success and leaves no bytes behind.
TEST_F(GerCutterJobTest, EndJobTextsOfEachFrameBrand)
{
    struct Case {
        const char* name;
        std::function<CQV_MivoDeviceHpglFrame*(CQV_MivoCutter*)> make;
        const char* bytes;
    };
    const Case cases[] = {
        {"GerCutter", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceGerCutter>(c); },
         ";:H A L0 ECN U PU0,0;!PG;!PG;"},
        {"Rabbit", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceRabbit>(c); },
         ";:H A L0 ECN U P1;US97;U0,0 UF @  UF @ "},
        {"ASC365", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceAsc365>(c); },
         ";:H A L0 ECN U U0,0 UF @  UF @ "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The drivers all get the GerCutter fixture's model, so the differing texts come from the
        // driver classes and not from the model.
        std::unique_ptr<CQV_MivoDeviceHpglFrame> d(c.make(&m_Model));
        // Nothing is sent to a cutter that is not open.
        EXPECT_TRUE(d->EndJob(1));
        OpenFrameOnMemory(*d, *this);
        EXPECT_TRUE(d->BeginJob());
        // BeginJob has set the speed by now; the same 97 stands in the Rabbit's US97.
        EXPECT_EQ(d->m_nSpeed, 97);
        EXPECT_TRUE(d->EndJob(1));
        EXPECT_TRUE(d->EndJob(0));
        d->CloseJob();
        // The pointer has the frame's type, so the recording port is reached through GetPort and a
        // cast. After CloseJob the bytes are read from m_LastSent, not from the transport that the
        // open tests look at.
        auto* port = dynamic_cast<MemoryBrand*>(d->GetPort());
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(port->m_LastSent, c.bytes);
    }
}

// TestMove opens the cutter itself, so there is no helper call here and the results are read from
// the port's last-job copies. The write sizes are checked beside the bytes because the brands cut
// the text differently: the 15-byte header goes out alone on the first three, while the Lynx sends
// its 38 bytes in one write.
TEST_F(GerCutterJobTest, TestMoveTextsOfEachFrameBrand)
{
    struct Case {
        const char* name;
        std::function<CQV_MivoDevice*(CQV_MivoCutter*)> make;
        int64_t model;
        std::vector<size_t> writes;
        const char* bytes;
    };
    const Case cases[] = {
        {"GerCutter", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceGerCutter>(c); }, 0, {15, 8, 10},
         ";:H A L0 ECN U PU0,500;PU0,0;!PG;"},
        {"Rabbit", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceRabbit>(c); }, 0, {15, 7, 5, 6},
         ";:H A L0 ECN U U0,500 U0,0 U F @ "},
        {"ASC365", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceAsc365>(c); }, 0, {15, 7, 10},
         ";:H A L0 ECN U U0,500 U0,0 U F @"},
        {"Vinyl Express Lynx", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceVinylExpress>(c); }, 0,
         {38}, "IN;VS10;PA;PU0,500;PU500,500;PU0,0;PG;"},
        {"Vinyl Express QE", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceVinylExpress>(c); }, 2,
         {6, 9, 6, 5}, "IN;PA;PU0,2500;PU0,0; !PG;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The Vinyl Express picks its text by the model index: 0 gives the Lynx text and 2 the QE
        // text with the longer move of 2500. The index is set in each round because the model is
        // shared by all the cases.
        m_Model.SetModelIndex(c.model);
        std::unique_ptr<CQV_MivoDevice> d(c.make(&m_Model));
        EXPECT_TRUE(d->TestMove(&m_Document));
        auto* port = dynamic_cast<MemoryBrand*>(d->GetPort());
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(port->m_LastSent, c.bytes);
        EXPECT_EQ(port->m_LastWriteSizes, c.writes);
    }
}

TEST_F(GerCutterJobTest, TestCrossWaitsForTheHeadToReturn)
{
    OnMemory<CQV_MivoDeviceGerCutter> d(&m_Model);
    OpenFrameOnMemory(d, *this);
    // 5000 units at 1016 an inch is 125 mm; at 100 mm/s 1.25 s, plus the two seconds.
    d.m_nSpeed = 100;
    EXPECT_EQ(d.TestCrossWaitMs(3000, 4000), 3250);
    // With no speed there is no travel time to work out, so only the fixed two seconds remain.
    d.m_nSpeed = 0;
    EXPECT_EQ(d.TestCrossWaitMs(3000, 4000), 2000);
    // The cross is drawn around the head's position, which becomes the test point. Its arms reach
    // 200 units to each side, from 800 to 1200, and the head goes back to the centre before it
    // parks at 0,0.
    d.MoveHeadTo(1000, 1000);
    EXPECT_TRUE(d.TestCross());
    EXPECT_EQ(d.m_nTestX, 1000);
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent,
              "PU1000,1000;PU800,1000;PD1200,1000;PU1000,800;PD1000,1200;PU1000,1000;PU0,0;!PG;");
}

// The cross is drawn around 0,0, so two of its arms start at -200, and the minus sign is sent as
// it is. The page end closes the cutter's session, which is why the header follows once more,
// ready for the next command.
TEST_F(RabbitJobTest, TestCrossOpensTheHeaderAgain)
{
    OnMemory<CQV_MivoDeviceRabbit> d(&m_Model);
    OpenFrameOnMemory(d, *this);
    EXPECT_TRUE(d.TestCross());
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent,
              "U-200,0 D200,0 U0,-200 D0,200 U0,0 U0,0;!PG;;:H A L0 ECN U ");
}

TEST_F(Asc365JobTest, JogsAndPointerMoves)
{
    OnMemory<CQV_MivoDeviceAsc365> d(&m_Model);
    OpenFrameOnMemory(d, *this);
    // The step is taken from the driver, so the test does not depend on its value. Jogs send
    // absolute positions: up, right, down and left walk round a square with sides of one step and
    // end at 0,0.
    const int64_t s = d.GetStepSize(1);
    d.JogUp(1);
    d.JogRight(1);
    d.JogDown(1);
    d.JogLeft(1);
    const std::string n = std::to_string(s);
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, "U0," + n + " U" + n + "," + n + " U" + n + ",0 U0,0 ");
    // The pointer comes to rest over the point: the blade stands off by the pointer offset.
    Mivo_SetPointerOffsetX(100);
    Mivo_SetPointerOffsetY(50);
    // The x offset is added and the y offset taken away: 1000 + 100 is 1100 and 1000 - 50 is 950.
    d.MoveHeadToPointer(1000, 1000);
    // The offsets are global, so they go back to 0 before the checks, or later tests would inherit
    // them.
    Mivo_SetPointerOffsetX(0);
    Mivo_SetPointerOffsetY(0);
    EXPECT_EQ(d.m_nCurrentX, 1100);
    EXPECT_EQ(d.m_nCurrentY, 950);
}

// Frame writes once ignored a cutter that took no bytes: the job reported success.
TEST_F(GerCutterJobTest, ShortWriteEndsWithTheWriteErrorOnEachFrameBrand)
{
    struct Case {
        const char* name;
        std::function<CQV_MivoDevice*(CQV_MivoCutter*)> make;
        const char* sent;
    };
    const Case cases[] = {
        {"GerCutter", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceGerCutter>(c); },
         ";:H A L0 ECN U PU4064,1016;"},
        {"Rabbit", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceRabbit>(c); },
         ";:H A L0 ECN U U4064,1016 "},
        {"ASC365", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceAsc365>(c); },
         ";:H A L0 ECN U U4064,1016 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQV_MivoDevice> d(c.make(&m_Model));
        auto* port = dynamic_cast<MemoryBrand*>(d->GetPort());
        ASSERT_NE(port, nullptr);
        // The header and the first pen-up get through and the third write takes no bytes. The
        // expected text stops after that pen-up: no page end is sent after a failed write.
        port->m_nWritesBeforePull = 2;
        EXPECT_FALSE(d->CutJob(&Settings(), &m_Progress));
        EXPECT_EQ(d->GetError(), MIVO_DEVICE_ERR_WRITE);
        EXPECT_EQ(port->m_LastSent, c.sent);
    }
}

// The Vinyl Express logged a short write and went on as if it had been sent.
TEST_F(VinylExpressJobTest, ShortWriteIsLoggedAndEndsTheJob)
{
    // Declared before the driver and so destroyed after it, because the driver keeps the address
    // of this log.
    LogsInTemp logs;
    m_Model.SetModelIndex(1);
    OnMemory<CQV_MivoDeviceVinylExpress> d(&m_Model);
    d.SetLog(&logs.log);
    d.m_Memory.m_nWritesBeforePull = 1;
    EXPECT_FALSE(Cut(d));
    EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_WRITE);
    EXPECT_EQ(d.m_Memory.m_LastSent, "IN;PA;");
    const std::string text = logs.Text("MIVO_VinylExpress.txt");
    // The first number is what was to be sent and the second what the port took: "PU4064,1016;" is
    // 12 bytes.
    EXPECT_NE(text.find("Write Err: 12 -> 0"), std::string::npos) << text;
}

TEST_F(VinylExpressJobTest, ACutterNotFoundIsLoggedAndEndsWithTheOpenError)
{
    LogsInTemp logs;
    OnMemory<CQV_MivoDeviceVinylExpress> d(&m_Model);
    d.SetLog(&logs.log);
    // An absent cutter has to give the open error, not the write error, and nothing may be sent.
    d.m_Memory.m_bPresent = false;
    EXPECT_FALSE(Cut(d));
    EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_OPEN);
    EXPECT_EQ(d.m_Memory.m_LastSent, "");
    const std::string text = logs.Text("MIVO_VinylExpress.txt");
    EXPECT_NE(text.find("Open Device Failed"), std::string::npos) << text;
}

// The flag is looked at between commands. The third write, the first pen-down, sets it and still
// goes out whole; the next bytes are the park and the page end.
TEST_F(GerCutterJobTest, CancelStopsThePenMovesButParksOnEachFrameBrand)
{
    struct Case {
        const char* name;
        std::function<CQV_MivoDevice*(CQV_MivoCutter*)> make;
        const char* sent;
    };
    const Case cases[] = {
        {"GerCutter", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceGerCutter>(c); },
         ";:H A L0 ECN U PU4064,1016;PD4064,2032;PU0,0;;!PG;"},
        {"ASC365", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceAsc365>(c); },
         ";:H A L0 ECN U U4064,1016 D4064,2032 U0,0  U F @ "},
        {"Vinyl Express", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceVinylExpress>(c); },
         "IN;PA;PU4064,1016;PD4064,2032;PU0,0;!PG;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Model.SetModelIndex(1);
        // The cancelled flag stays set from the case before, and would stop this job before its
        // first pen-down.
        m_Progress.SetCancelled(false);
        Settings().m_nAfterCut = 0;
        Settings().m_Tool0.m_dOvercut = 0.0;
        std::unique_ptr<CQV_MivoDevice> d(c.make(&m_Model));
        auto* port = dynamic_cast<MemoryBrand*>(d->GetPort());
        ASSERT_NE(port, nullptr);
        int writes = 0;
        port->m_OnWrite = [&] {
            // The user cancels while the first pen-down is written.
            if (++writes == 3)
                m_Progress.SetCancelled(true);
        };
        EXPECT_FALSE(d->CutJob(&Settings(), &m_Progress));
        EXPECT_EQ(d->GetError(), 6);
        EXPECT_EQ(port->m_LastSent, c.sent);
    }
    m_Progress.SetCancelled(false);
}

// A job whose tool record holds a blade offset is compensated before the brand's words:
// every point lies within the offset (and one unit) of the outline the pen draws.
TEST_F(GerCutterJobTest, BladeOffsetPointsLieWithinTheOffsetOfTheOutline)
{
    PointsNearTheOutline<CQV_MivoCutter_GerCutter, CQV_MivoDeviceGerCutter>(*this, 12.0, 12.0);
}

TEST_F(RabbitJobTest, BladeOffsetPointsLieWithinTheOffsetOfTheOutline)
{
    PointsNearTheOutline<CQV_MivoCutter_Rabbit, CQV_MivoDeviceRabbit>(*this, 12.0, 12.0);
}

TEST_F(Asc365JobTest, BladeOffsetPointsLieWithinTheOffsetOfTheOutline)
{
    PointsNearTheOutline<CQV_MivoCutter_Asc365, CQV_MivoDeviceAsc365>(*this, 12.0, 12.0);
}

TEST_F(VinylExpressJobTest, BladeOffsetPointsLieWithinTheOffsetOfTheOutline)
{
    m_Model.SetModelIndex(1);
    PointsNearTheOutline<CQV_MivoCutter_VinylExpress, CQV_MivoDeviceVinylExpress>(*this, 12.0, 12.0);
}

// The frame's send waited two seconds after the park even when the user had cancelled.
TEST_F(GerCutterJobTest, ACancelledJobDoesNotWaitForTheCutter)
{
    Settings().m_nAfterCut = 0;
    OnMemory<CQV_MivoDeviceGerCutter> d(&m_Model);
    int writes = 0;
    d.m_Memory.m_OnWrite = [&] {
        if (++writes == 3)
            m_Progress.SetCancelled(true);
    };
    // A scale of 1 makes the driver's waits last their full length, so a two-second wait after the
    // park would break the limit of 1000 ms below.
    CQV_MivoDevice::s_nSleepScale = 1;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Cut(d));
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    m_Progress.SetCancelled(false);
    EXPECT_EQ(d.GetError(), 6);
    EXPECT_LT(ms, 1000);
}

TEST(FrameModels, CreateTheirDrivers)
{
    CQV_MivoCutter_GerCutter ger;
    CQV_MivoCutter_Rabbit rabbit;
    CQV_MivoCutter_Asc365 asc;
    CQV_MivoCutter_VinylExpress ve;
    // The caller owns the driver that CreateDevice returns, and each reset frees the one before.
    // The models are declared first so that they outlive the driver, which points back to its
    // model.
    std::unique_ptr<CQV_MivoDevice> d(ger.CreateDevice());
    EXPECT_NE(dynamic_cast<CQV_MivoDeviceGerCutter*>(d.get()), nullptr);
    // The GerCutter and the Rabbit share one port class; the other two brands have their own.
    EXPECT_NE(dynamic_cast<CQV_MivoUsb_USCutter*>(d->GetPort()), nullptr);
    d.reset(rabbit.CreateDevice());
    EXPECT_NE(dynamic_cast<CQV_MivoDeviceRabbit*>(d.get()), nullptr);
    EXPECT_NE(dynamic_cast<CQV_MivoUsb_USCutter*>(d->GetPort()), nullptr);
    d.reset(asc.CreateDevice());
    EXPECT_NE(dynamic_cast<CQV_MivoDeviceAsc365*>(d.get()), nullptr);
    EXPECT_NE(dynamic_cast<CQV_MivoUsb_Asc365*>(d->GetPort()), nullptr);
    d.reset(ve.CreateDevice());
    EXPECT_NE(dynamic_cast<CQV_MivoDeviceVinylExpress*>(d.get()), nullptr);
    EXPECT_NE(dynamic_cast<CQV_MivoUsb_VinylExpress*>(d->GetPort()), nullptr);
    EXPECT_TRUE(d->QueryCapability());
    EXPECT_EQ(d->GetCutter(), &ve);
}

}  // namespace hpgl_frame_test

// The HPGL brands with a send loop of their own on a recording transport: Seiki, Ramtin,
// Master Vinyl Cutter and Rheinstern (their squares are in the brands' table). The
// Rheinstern's advance, every point sent, negative coordinates as 0, the DMPL words,
// head-control and test texts, the Seiki and Rheinstern model entries, and the mends: a
// short write ends the job with the write error; a cancel stops the pen moves within
// half a second, gives error 6 and still sends the page end.
#include "app/cutting/drivers/CQV_MivoDeviceHpglLineLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BrandJobFixture_p.h"
#include "PointsNearOutline_p.h"
#include "app/cutting/models/CQV_MivoCutter_MasterVinylCutter.h"
#include "app/cutting/models/CQV_MivoCutter_Ramtin.h"
#include "app/cutting/models/CQV_MivoCutter_Rheinstern.h"
#include "app/cutting/models/CQV_MivoCutter_Seiki.h"
#include "app/cutting/drivers/CQV_MivoDeviceMasterVinylCutter.h"
#include "app/cutting/drivers/CQV_MivoDeviceRamtin.h"
#include "app/cutting/drivers/CQV_MivoDeviceRheinstern.h"
#include "app/cutting/drivers/CQV_MivoDeviceSeiki.h"
#include "app/cutting/commands/CQV_MivoHpglCommand.h"
#include "app/cutting/commands/CQV_MivoHpglCommandBuilder.h"
#include "app/cutting/drivers/CQV_MivoLocalNetworkCommand.h"
#include "tests/app/cutting/DropListProbe_p.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace hpgl_loop_test {

using SeikiJobTest = BrandJobTest<CQV_MivoCutter_Seiki>;
using RamtinJobTest = BrandJobTest<CQV_MivoCutter_Ramtin>;
using MasterVinylCutterJobTest = BrandJobTest<CQV_MivoCutter_MasterVinylCutter>;
using RheinsternJobTest = BrandJobTest<CQV_MivoCutter_Rheinstern>;

// Opens the driver, then its port, so that a test can call single moves or SendCommands without
// CutJob. A failed ASSERT leaves this helper only, not the test that called it.
template <class Driver, class Test>
void OpenLoopOnMemory(Driver& d, Test& t)
{
    ASSERT_TRUE(d.Open());
    ASSERT_TRUE(d.GetPort()->OpenPort(&t.Settings().m_Serial));
}

// The builder's move to the path's corner goes out as a pen-up move of its own; origin
// corner 3 turns the page.
constexpr const char* kLoopSquare = "PU5080,1016;PU4064,1016;PD4064,2032;PD5080,2032;PD5080,1016;PD4064,1016;";

TEST_F(RheinsternJobTest, TheAdvanceGoesOutInOneWrite)
{
    Settings().m_Tool0.m_dOvercut = 0.0;
    // Extents max x 8000, an advance of 1 inch at 1016 units an inch.
    Settings().m_nAfterCut = 1;
    // The end position is the largest x plus the advance: 8000 + 1.0 * 1016 = 9016. The advance
    // shows in x, though the scale set here is m_nUnitsPerInchY.
    Settings().m_dAfterCutAdvance = 1.0;
    Settings().m_nUnitsPerInchY = 1016;
    OnMemory<CQV_MivoDeviceRheinstern> d(&m_Model);
    OpenLoopOnMemory(d, *this);
    // No point is drawn in this test, so the extent that the moves would have gathered is set by
    // hand.
    d.m_nExtMaxX = 8000;
    EXPECT_TRUE(d.SendCommands(&m_Progress));
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, "PU9016,0;PG;");
    // The move takes 9 bytes and the page end 3. They must leave as one write of 12.
    EXPECT_EQ(d.m_Memory.m_pTransport->m_WriteSizes, (std::vector<size_t>{12}));
}

// These loops have no skip rule: steps of a single unit go out, where the frame brands would drop
// them. The moves also widen the extents, which the advance after the cut is counted from.
TEST_F(SeikiJobTest, EveryPointIsSent)
{
    OnMemory<CQV_MivoDeviceSeiki> d(&m_Model);
    OpenLoopOnMemory(d, *this);
    d.MoveTo(100, 100);
    d.LineTo(101, 100);
    d.LineTo(101, 101);
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, "PU100,100;PD101,100;PD101,101;");
    EXPECT_EQ(d.m_nExtMaxX, 101);
}

// The clamp applies to the stored position as well as to the text: a move to -5,20 sends 0,20 and
// leaves m_nCurrentX at 0, so the driver's idea of the head agrees with what the cutter was told.
// Language 2 puts the same points into DMPL words, U and D with a closing space.
TEST_F(RamtinJobTest, NegativeCoordinatesAreSentAsZero)
{
    struct Case {
        const char* name;
        int32_t language;
        const char* sent;
    };
    const Case cases[] = {{"HPGL", 1, "PU0,20;PD30,0;"}, {"DMPL", 2, "U0,20 D30,0 "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The language is set before the driver is made and opened, and each case closes its own
        // driver before the next one starts.
        Settings().m_nCommandLanguage = c.language;
        OnMemory<CQV_MivoDeviceRamtin> d(&m_Model);
        OpenLoopOnMemory(d, *this);
        d.MoveTo(-5, 20);
        EXPECT_EQ(d.m_nCurrentX, 0);
        EXPECT_EQ(d.m_nCurrentY, 20);
        d.LineTo(30, -1);
        EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, c.sent);
        d.CloseJob();
    }
    Settings().m_nCommandLanguage = 1;
}

// Bit 0 of the flags returns the head to the origin. Bit 1 leaves it where it is and stores the
// position as the resume point, so m_nResumeX becomes 300 only with the value 2. The page end goes
// out in all the cases. The Seiki's closing space is part of the expected text and is missing when
// the place is kept.
TEST_F(SeikiJobTest, EndJobTextsOfSeikiAndRheinstern)
{
    struct Case {
        const char* name;
        std::function<CQV_MivoDevice*(CQV_MivoCutter*)> make;
        int64_t flags;
        const char* bytes;
        int64_t resumeX;
    };
    const Case cases[] = {
        {"Seiki, return to the origin", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceSeiki>(c); }, 1,
         ";:H A L0 ECN U PU300,400;U0,0;!PG; ", 0},
        {"Seiki, keep the place", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceSeiki>(c); }, 2,
         ";:H A L0 ECN U PU300,400;!PG;", 300},
        {"Seiki, neither", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceSeiki>(c); }, 0,
         ";:H A L0 ECN U PU300,400;!PG; ", 0},
        {"Rheinstern, return to the origin",
         [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceRheinstern>(c); }, 1,
         "IN;PA;PU;PU300,400;PU0,0;PG;", 0},
        {"Rheinstern, keep the place", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceRheinstern>(c); },
         2, "IN;PA;PU;PU300,400;PG;", 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQV_MivoDevice> d(c.make(&m_Model));
        // The functions and fields used below belong to the base that both brands share, so one
        // loop can serve the two driver classes.
        auto* loop = dynamic_cast<CQV_MivoDeviceHpglLineLoop*>(d.get());
        ASSERT_NE(loop, nullptr);
        // Nothing before a job is begun.
        EXPECT_TRUE(loop->EndJob(1));
        OpenLoopOnMemory(*loop, *this);
        EXPECT_TRUE(loop->BeginJob());
        loop->MoveHeadTo(300, 400);
        EXPECT_TRUE(loop->EndJob(c.flags));
        EXPECT_EQ(loop->m_nResumeX, c.resumeX);
        loop->CloseJob();
        // Read after CloseJob, hence from the port's last-job copy.
        EXPECT_EQ(dynamic_cast<MemoryBrand*>(loop->GetPort())->m_LastSent, c.bytes);
    }
}

// On the Ramtin, flag 2 only stores 300,400 as the resume point: the stream still ends with the
// pen-up move after EndJob(2). The same driver is used to the end of the test, so each later
// expectation repeats the earlier bytes and adds the new ones.
TEST_F(RamtinJobTest, KeepingThePlaceSendsNothingAndPlacesTheNextPrintAndCutJob)
{
    Settings().m_nCommandLanguage = 1;
    OnMemory<CQV_MivoDeviceRamtin> d(&m_Model);
    OpenLoopOnMemory(d, *this);
    EXPECT_TRUE(d.BeginJob());
    d.MoveHeadTo(300, 400);
    EXPECT_TRUE(d.EndJob(2));
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, "IN;PA;PU300,400;");
    EXPECT_EQ(d.m_nResumeX, 300);
    EXPECT_EQ(d.m_nResumeY, 400);
    // The print-and-cut send subtracts the resume point from the origin.
    d.SetPrintAndCut(true);
    // The origin and the resume point are written by hand, so the send starts from known numbers
    // whatever the steps above left behind.
    d.m_nOriginX = d.m_nOriginY = 0;
    d.m_nResumeX = 300;
    d.m_nResumeY = 400;
    d.SendCommands(&m_Progress);
    // Print-and-cut mode and the resume point are cleared so that the last EndJob is checked as a
    // plain end of job.
    d.SetPrintAndCut(false);
    d.m_nResumeX = d.m_nResumeY = 0;
    // The end sequence is sent after the offsets went back to zero.
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, "IN;PA;PU300,400;PU0,0;!PG;");
    // Bit 0 returns the head without a page end.
    EXPECT_TRUE(d.EndJob(1));
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, "IN;PA;PU300,400;PU0,0;!PG;PU0,0;");
}

// The text carries the distance and the driver keeps the target. From 100,100 to 300,400 it sends
// 200,300, yet the stored position must be 300,400, or the next move would be worked out from the
// wrong place.
TEST_F(RamtinJobTest, PointerMoveGoesByTheDistanceFromTheHead)
{
    Settings().m_nCommandLanguage = 1;
    OnMemory<CQV_MivoDeviceRamtin> d(&m_Model);
    OpenLoopOnMemory(d, *this);
    d.MoveHeadTo(100, 100);
    d.MoveHeadToPointer(300, 400);
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, "PU100,100;PU200,300;");
    EXPECT_EQ(d.m_nCurrentX, 300);
    EXPECT_EQ(d.m_nCurrentY, 400);
}

// With the head at 0,0 the centre lies at the test offset of 500,500, and the arms reach 200 units
// each way, from 300 to 700. The two brands differ only in the last pen-up: the Seiki goes back to
// 0,0 and the Rheinstern stays at the centre. Neither sends a page end here.
TEST_F(SeikiJobTest, TestCrossStandsAtTheTestOffset)
{
    struct Case {
        const char* name;
        std::function<CQV_MivoDevice*(CQV_MivoCutter*)> make;
        const char* end;
    };
    const Case cases[] = {
        {"Seiki returns to where it started", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceSeiki>(c); },
         "PU0,0;"},
        {"Rheinstern stays at the centre", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceRheinstern>(c); },
         "PU500,500;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQV_MivoDevice> d(c.make(&m_Model));
        auto* loop = dynamic_cast<CQV_MivoDeviceHpglLineLoop*>(d.get());
        OpenLoopOnMemory(*loop, *this);
        EXPECT_TRUE(loop->TestCross());
        EXPECT_EQ(loop->m_nTestX, 500);
        EXPECT_EQ(dynamic_cast<MemoryBrand*>(loop->GetPort())->m_pTransport->m_Sent,
                  std::string("PU300,500;PD700,500;PU500,300;PD500,700;") + c.end);
        loop->CloseJob();
    }
}

// The test move has a header of its own on some brands. The Rheinstern opens a job with
// "IN;PA;PU;" but its test move with the same header as the Seiki. Only the number of writes is
// checked, not their sizes.
TEST_F(SeikiJobTest, TestMoveTextsOfEachBrand)
{
    struct Case {
        const char* name;
        std::function<CQV_MivoDevice*(CQV_MivoCutter*)> make;
        int32_t language;
        const char* bytes;
        size_t writes;
    };
    const Case cases[] = {
        {"Seiki", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceSeiki>(c); }, 1,
         ";:H A L0 ECN U PU0,500;PU0,0; !PG;", 4},
        {"Rheinstern", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceRheinstern>(c); }, 1,
         ";:H A L0 ECN U PU0,500;PU0,0;!PG;", 4},
        {"Ramtin HPGL", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceRamtin>(c); }, 1,
         "IN;PA;PU0,500;PU0,0;!PG;", 3},
        {"Master Vinyl Cutter DMPL",
         [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceMasterVinylCutter>(c); }, 2,
         ";:H A L0 ECN U V10 U0,500 U0,0 U0,0 U F @ ", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the driver is made, since the language decides between the HPGL words
        // and the DMPL words with U F @ at the end.
        Settings().m_nCommandLanguage = c.language;
        std::unique_ptr<CQV_MivoDevice> d(c.make(&m_Model));
        EXPECT_TRUE(d->TestMove(&m_Document));
        auto* port = dynamic_cast<MemoryBrand*>(d->GetPort());
        EXPECT_EQ(port->m_LastSent, c.bytes);
        EXPECT_EQ(port->m_LastWriteSizes.size(), c.writes);
    }
    Settings().m_nCommandLanguage = 1;
}

TEST_F(RheinsternJobTest, PointerMovesAndPrintAndCutOrigin)
{
    Mivo_SetPointerOffsetX(100);
    Mivo_SetPointerOffsetY(50);
    OnMemory<CQV_MivoDeviceRheinstern> r(&m_Model);
    OpenLoopOnMemory(r, *this);
    // Both offsets are added on the Rheinstern: 1000 + 100 and 1000 + 50.
    r.MoveHeadToPointer(1000, 1000);
    EXPECT_EQ(r.m_Memory.m_pTransport->m_Sent, "PU1100,1050;");
    // The Rheinstern places print-and-cut jobs without the pointer correction.
    r.SetPrintAndCut(true);
    r.AdjustPrintAndCutOrigin();
    EXPECT_EQ(r.m_nOriginX, 0);
    // No model is needed to work out the origin, so the driver is made without one and its port is
    // not opened. Both offsets are subtracted, which moves an origin of 0,0 to -100,-50.
    OnMemory<CQV_MivoDeviceSeiki> s(nullptr);
    s.SetPrintAndCut(true);
    s.AdjustPrintAndCutOrigin();
    EXPECT_EQ(s.m_nOriginX, -100);
    EXPECT_EQ(s.m_nOriginY, -50);
    // The pointer offsets are global and would shift the pointer moves of later tests.
    Mivo_SetPointerOffsetX(0);
    Mivo_SetPointerOffsetY(0);
}

// These send loops once ignored a cutter that took no bytes: the job reported success.
TEST_F(SeikiJobTest, ShortWriteEndsWithTheWriteErrorOnEachBrand)
{
    struct Case {
        const char* name;
        std::function<CQV_MivoDevice*(CQV_MivoCutter*)> make;
        const char* sent;
    };
    const Case cases[] = {
        {"Seiki", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceSeiki>(c); },
         ";:H A L0 ECN U PU5080,1016;"},
        {"Ramtin", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceRamtin>(c); }, "IN;PA;PU5080,1016;"},
        {"Master Vinyl Cutter", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceMasterVinylCutter>(c); },
         "IN;PA;PU5080,1016;"},
        {"Rheinstern", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceRheinstern>(c); },
         "IN;PA;PU;PU5080,1016;"},
    };
    Settings().m_nCommandLanguage = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQV_MivoDevice> d(c.make(&m_Model));
        auto* port = dynamic_cast<MemoryBrand*>(d->GetPort());
        // The header and the move to the path's corner get through; the next pen-up takes no
        // bytes. The expected texts therefore end at PU5080,1016, with no page end after the
        // failure.
        port->m_nWritesBeforePull = 2;
        EXPECT_FALSE(d->CutJob(&Settings(), &m_Progress));
        EXPECT_EQ(d->GetError(), MIVO_DEVICE_ERR_WRITE);
        EXPECT_EQ(port->m_LastSent, c.sent);
    }
}

// These send loops once never looked at the cancel flag: a started job went to the end.
TEST_F(SeikiJobTest, CancelStopsThePenMovesButSendsThePageEndOnEachBrand)
{
    struct Case {
        const char* name;
        std::function<CQV_MivoDevice*(CQV_MivoCutter*)> make;
        const char* sent;
    };
    const Case cases[] = {
        {"Seiki", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceSeiki>(c); },
         ";:H A L0 ECN U PU5080,1016;PU4064,1016;PD4064,2032;PU0,0;!PG;"},
        {"Ramtin", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceRamtin>(c); },
         "IN;PA;PU5080,1016;PU4064,1016;PD4064,2032;PU0,0;!PG;"},
        {"Master Vinyl Cutter", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceMasterVinylCutter>(c); },
         "IN;PA;PU5080,1016;PU4064,1016;PD4064,2032;PU0,0;PG;"},
        {"Rheinstern", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceRheinstern>(c); },
         "IN;PA;PU;PU5080,1016;PU4064,1016;PD4064,2032;PU0,0;PG;"},
    };
    Settings().m_nCommandLanguage = 1;
    // After-cut mode 0 gives the return to 0,0 that each expected text holds before its page end.
    // Without overcut the pen moves are those of the plain square.
    Settings().m_nAfterCut = 0;
    Settings().m_Tool0.m_dOvercut = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Progress.SetCancelled(false);
        std::unique_ptr<CQV_MivoDevice> d(c.make(&m_Model));
        auto* port = dynamic_cast<MemoryBrand*>(d->GetPort());
        int writes = 0;
        // The first pen-down is the fourth write: the header, the move to the path's corner, the
        // pen-up to the start, then PD4064,2032. The flag is set during that write, so the command
        // still goes out whole and the end sequence comes next.
        port->m_OnWrite = [&] {
            // The user cancels while the first pen-down is written.
            if (++writes == 4)
                m_Progress.SetCancelled(true);
        };
        EXPECT_FALSE(d->CutJob(&Settings(), &m_Progress));
        EXPECT_EQ(d->GetError(), 6);
        EXPECT_EQ(port->m_LastSent, c.sent);
    }
    m_Progress.SetCancelled(false);
}

// These loops offered Pause and never paused: the job went on while the user held it.
TEST_F(SeikiJobTest, PauseHoldsTheJobBetweenCommands)
{
    // After-cut mode 2 ends the job without a return to 0,0, so the expected text closes with
    // ";PG;" straight after the square.
    Settings().m_nAfterCut = 2;
    Settings().m_Tool0.m_dOvercut = 0.0;
    OnMemory<CQV_MivoDeviceSeiki> d(&m_Model);
    // Atomic because the worker thread counts the writes while the test thread reads the number.
    std::atomic<int> writes{0};
    d.m_Memory.m_OnWrite = [&] { ++writes; };
    // The pause is set before the worker starts. Set later, it would race with the first pen moves
    // and the count of one write would not be certain.
    m_Progress.SetPaused(true);
    bool result = false;
    std::thread worker([&] { result = Cut(d); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The header only: the first pen move waits for the resume.
    EXPECT_EQ(writes.load(), 1);
    // The job reports that it has seen the pause. These checks are EXPECT and not ASSERT because a
    // return while the worker is still joinable would end the whole test program.
    EXPECT_TRUE(m_Progress.m_bPauseAck.load());
    m_Progress.SetPaused(false);
    // The result and the sent text are read only after the join, once the worker has finished
    // writing them. The complete square shows that the pause lost no command and repeated none.
    worker.join();
    EXPECT_TRUE(result);
    EXPECT_EQ(d.m_Memory.m_LastSent, std::string(";:H A L0 ECN U ") + kLoopSquare + ";PG;");
}

// A job of many squares on a cutter that takes 10 ms a write, cancelled one second in:
// after the pen move under way, only the end sequence may follow, within half a second.
TEST_F(SeikiJobTest, CancelOneSecondIntoAJobStopsThePenMovesWithinHalfASecond)
{
    struct Case {
        const char* name;
        std::function<CQV_MivoDevice*(CQV_MivoCutter*)> make;
        // The number of writes in the brand's end sequence: the Seiki sends the return and the
        // page end separately, the Rheinstern sends them as one.
        size_t endWrites;
    };
    const Case cases[] = {
        {"Seiki", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceSeiki>(c); }, 2},
        {"Rheinstern", [](CQV_MivoCutter* c) { return new OnMemory<CQV_MivoDeviceRheinstern>(c); }, 1},
    };
    // This vector owns the shapes while the job's list holds bare pointers to them, so it has to
    // stay alive through both CutJob calls.
    std::vector<std::unique_ptr<CQV_MivoObjectShape>> squares;
    for (int i = 0; i < 60; ++i) {
        auto shape = std::make_unique<CQV_MivoObjectShape>();
        // The squares stand in rows of ten, each 8 further on than the last: number 59 starts at
        // 168,136. Their sides are 48, so they overlap, which does not matter for counting writes.
        const double x = 96 + 8 * (i % 10), y = 96 + 8 * (i / 10);
        shape->m_PathList.AddRect(CQV_Rect<double>(x, y, x + 48, y + 48));
        shape->m_Bounds = CQV_Rect<double>(x, y, x + 48, y + 48);
        squares.push_back(std::move(shape));
    }
    Job()->m_Objects.clear();
    for (auto& s : squares)
        Job()->m_Objects.push_back(s.get());
    Settings().m_nAfterCut = 0;
    Settings().m_Tool0.m_dOvercut = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Progress.SetCancelled(false);
        std::unique_ptr<CQV_MivoDevice> d(c.make(&m_Model));
        auto* port = dynamic_cast<MemoryBrand*>(d->GetPort());
        using Clock = std::chrono::steady_clock;
        std::mutex lock;
        std::vector<Clock::time_point> times;
        // The time is taken after the 10 ms sleep, so it marks the end of a write. A write under
        // way at the moment of the cancel is thus counted as coming after it.
        port->m_OnWrite = [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::lock_guard<std::mutex> hold(lock);
            times.push_back(Clock::now());
        };
        Clock::time_point cancelledAt;
        std::thread user([&] {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            // Taken before the flag is set. A write that ends between the two lines counts as
            // late, which makes the check stricter and not looser.
            cancelledAt = Clock::now();
            m_Progress.SetCancelled(true);
        });
        EXPECT_FALSE(d->CutJob(&Settings(), &m_Progress));
        // The join comes before cancelledAt is read, as the other thread writes it. The checks
        // before the join must not leave the test, for the thread would still be joinable.
        user.join();
        EXPECT_EQ(d->GetError(), 6);
        size_t after = 0;
        for (const Clock::time_point& t : times)
            if (t > cancelledAt)
                ++after;
        // times.back() below is undefined on an empty vector, so the test stops here if nothing
        // was written.
        ASSERT_FALSE(times.empty());
        // The write under way, then the end sequence.
        EXPECT_LE(after, 1 + c.endWrites);
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(times.back() - cancelledAt).count(), 500);
        const std::string& sent = port->m_LastSent;
        // The last three characters are the same for "PG;" and "!PG;", so one check fits both
        // brands.
        EXPECT_EQ(sent.substr(sent.size() - 3), "PG;");
        // The job was far from done when it was cancelled.
        EXPECT_GT(times.size(), 50u);
        EXPECT_LT(times.size(), 60u * 6u);
    }
    m_Progress.SetCancelled(false);
}

// A job whose tool record holds a blade offset is compensated before the brand's loop:
// every point lies within the offset (and one unit) of the outline the pen draws.
TEST_F(SeikiJobTest, BladeOffsetPointsLieWithinTheOffsetOfTheOutline)
{
    PointsNearTheOutline<CQV_MivoCutter_Seiki, CQV_MivoDeviceSeiki>(*this, 12.0, 12.0);
}

TEST_F(RamtinJobTest, BladeOffsetPointsLieWithinTheOffsetOfTheOutline)
{
    PointsNearTheOutline<CQV_MivoCutter_Ramtin, CQV_MivoDeviceRamtin>(*this, 12.0, 12.0);
}

TEST_F(MasterVinylCutterJobTest, BladeOffsetPointsLieWithinTheOffsetOfTheOutline)
{
    PointsNearTheOutline<CQV_MivoCutter_MasterVinylCutter, CQV_MivoDeviceMasterVinylCutter>(*this, 12.0, 12.0);
}

TEST_F(RheinsternJobTest, BladeOffsetPointsLieWithinTheOffsetOfTheOutline)
{
    PointsNearTheOutline<CQV_MivoCutter_Rheinstern, CQV_MivoDeviceRheinstern>(*this, 12.0, 12.0);
}

// Path points get half a unit added and are then cut towards zero: 10.5 gives 11, and -3.4 + 0.5 =
// -2.9 gives -2. Line points are cut without the half, so the same pair gives 10 and -3. The Seiki
// sends the negative values as they are.
TEST_F(SeikiJobTest, PathPointsAreRoundedAndLinePointsTruncated)
{
    OnMemory<CQV_MivoDeviceSeiki> d(&m_Model);
    OpenLoopOnMemory(d, *this);
    // The commands are put straight into the builder's list, which keeps the coordinates exactly
    // as written here instead of passing them through the layout of a document.
    auto* builder = dynamic_cast<CQV_MivoHpglCommandBuilder*>(d.GetBuilder());
    ASSERT_NE(builder, nullptr);
    auto* path = new CQV_MivoHpglCommandCutPath;
    path->m_Input = {QV_HPGL_POINT{0.4, 0.4}, QV_HPGL_POINT{10.5, -3.4}};
    auto* line = new CQV_MivoHpglCommandCutLine;
    // Only the last of the curve's points is set, as it is the one that the line command sends.
    line->m_Curve[3] = QV_HPGL_POINT{10.5, -3.4};
    builder->m_List.m_Commands.push_back(path);
    builder->m_List.m_Commands.push_back(line);
    Settings().m_nAfterCut = 2;
    EXPECT_TRUE(d.SendCommands(&m_Progress));
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, "PU0,0;PD11,-2;PD10,-3;;PG;");
}

// A job prepared elsewhere (from the network) goes out as its texts, in order, with no
// end sequence of the driver's; a cancel stops it at the next text.
TEST_F(RheinsternJobTest, PreparedJobTextsGoOutAsTheyAre)
{
    // Builds one text of a prepared job. The buffer has one byte more than the text for a closing
    // zero, and nLength leaves that byte out, so the zero must not appear in what is sent.
    auto block = [](const std::string& text) {
        auto* b = new CUT_SESSION_DATA;
        b->pBytes = new unsigned char[text.size() + 1];
        std::copy(text.begin(), text.end(), b->pBytes);
        b->pBytes[text.size()] = 0;
        b->nLength = static_cast<int64_t>(text.size());
        return b;
    };
    struct Case {
        const char* name;
        // The write during which the user cancels. Writes are counted from 1, so -1 is never
        // reached and the job runs whole.
        int cancelAt;
        const char* sent;
    };
    // In the cancelled case the first text is finished, and neither the second text nor "PG;"
    // follows. The page end is only one of the prepared texts here, so a cancel drops it too,
    // unlike in the brand's own jobs.
    const Case cases[] = {{"whole", -1, "IN;PA;PU;PU10,10;PD20,20;PG;"}, {"cancelled", 1, "IN;PA;PU;"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Progress.SetCancelled(false);
        // Each case gets a new session with its own blocks, handed over to the settings as a bare
        // pointer; the test does not delete it.
        auto* session = new CQV_MivoLocalNetworkCommand_CutJob;
        session->m_pCutter = &m_Model;
        for (const char* text : {"IN;PA;PU;", "PU10,10;PD20,20;", "PG;"})
            session->m_DataBlocks.push_back(block(text));
        Settings().m_pPreparedJob = session;
        OnMemory<CQV_MivoDeviceRheinstern> d(&m_Model);
        int writes = 0;
        d.m_Memory.m_OnWrite = [&] {
            if (++writes == c.cancelAt)
                m_Progress.SetCancelled(true);
        };
        d.CutPreparedJob(&Settings(), &m_Progress);
        EXPECT_EQ(d.m_Memory.m_LastSent, c.sent);
    }
    m_Progress.SetCancelled(false);
}

TEST(LoopModels, SeikiAndRheinsternEntries)
{
    CQV_MivoCutter_Seiki seiki;
    CQV_MivoCutter_Rheinstern rhein;
    struct Case {
        const char* name;
        CQV_MivoCutter* model;
        int32_t kind;
        const char *brand, *key, *display, *record, *list;
        uint32_t features, features2;
        int typeCode;
    };
    const Case cases[] = {
        {"Seiki", &seiki, 51, "Seiki", "Seiki", "Seiki", "Seiki", "T Series", 0xc0d7b, 0, 0},
        {"Rheinstern", &rhein, 47, "Rheinstern", "rheinstern", "Rheinstern", "RheinsternLB", "LB", 0x100e2d7f, 64,
         43},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoCutter& m = *c.model;
        EXPECT_EQ(m.m_Kind, c.kind);
        EXPECT_STREQ(m.m_Brand.GetString(), c.brand);
        EXPECT_STREQ(m.m_Key.GetString(), c.key);
        CQV_String display;
        m.GetDisplayName(display);
        EXPECT_STREQ(display.GetString(), c.display);
        EXPECT_EQ(m.GetOriginCorner(), 3);
        EXPECT_EQ(m.GetTypeCode(), c.typeCode);
        // The features are checked as a mask, so a model may have more bits than the table names.
        // m_Features2 has to match exactly.
        EXPECT_EQ(m.m_Features & c.features, c.features);
        EXPECT_EQ(m.m_Features2, c.features2);
        ASSERT_EQ(m.m_SettingsList.size(), 1u);
        EXPECT_STREQ(m.m_SettingsList[0]->GetModelKey().GetString(), c.record);
        // A new model starts on its one listed record, so the current settings carry the same key
        // as the first entry of the list.
        EXPECT_STREQ(m.GetSettings()->GetModelKey().GetString(), c.record);
        DropListProbe probe;
        m.FillModelList(probe.list);
        ASSERT_EQ(probe.combo.count(), 1);
        EXPECT_EQ(probe.Text(0), c.list);
    }
    // Rheinstern selects "LB" in that case only; any other index uses the brand's record.
    struct Selection {
        const char* text;
        bool selected;
    };
    for (const Selection& s : {Selection{"LB", true}, Selection{"lb", false}, Selection{"Rheinstern", false}}) {
        SCOPED_TRACE(s.text);
        // Index 3 lies outside the list of one entry. Setting it first makes both outcomes
        // visible: a match moves the index to 0, and a failed selection must leave it at 3.
        rhein.SetModelIndex(3);
        EXPECT_EQ(rhein.SelectModel(CQV_String(s.text)), s.selected);
        EXPECT_EQ(rhein.GetModelIndex(), s.selected ? 0 : 3);
    }
    CQV_String name("unchanged");
    rhein.SetModelIndex(3);
    // An index without an entry leaves the caller's string as it was, so the old text comes back
    // instead of an empty one.
    EXPECT_STREQ(rhein.GetModelName(name).GetString(), "unchanged");
    // Outside the list the settings fall back to the brand's own record, and index 0 gives the LB
    // record. Code that writes settings at a wrong index would therefore change a different
    // record.
    EXPECT_EQ(rhein.GetSettings(), &rhein.m_Rheinstern);
    rhein.SetModelIndex(0);
    EXPECT_STREQ(rhein.GetModelName(name).GetString(), "LB");
    EXPECT_EQ(rhein.GetSettings(), &rhein.m_LB);
    std::unique_ptr<CQV_MivoDevice> d(seiki.CreateDevice());
    EXPECT_NE(dynamic_cast<CQV_MivoDeviceSeiki*>(d.get()), nullptr);
    EXPECT_NE(dynamic_cast<CQV_MivoUsb_Seiki*>(d->GetPort()), nullptr);
    EXPECT_EQ(d->GetCutter(), &seiki);
    d.reset(rhein.CreateDevice());
    auto* r = dynamic_cast<CQV_MivoDeviceRheinstern*>(d.get());
    ASSERT_NE(r, nullptr);
    EXPECT_NE(dynamic_cast<CQV_MivoUsb_Rheinstern*>(d->GetPort()), nullptr);
    // This is the offset at which TestCross places the centre of its cross, 500 units from the
    // head.
    EXPECT_EQ(r->m_nTestOffsetX, 500);
    EXPECT_TRUE(r->QueryCapability());
}

}  // namespace hpgl_loop_test

// The KOALA and Janome drivers on a recording transport with their clock taken over (the
// KOALA's square is in the brands' table): the chained pen-down points, the Janome's
// negated x and mirrored jogs, and the paced output over Bluetooth LE with the "BLE.txt"
// override, the pause that grows flush by flush, and the mend: a link that takes no byte
// ends the job with the write error within the write time-out.
#include "app/cutting/drivers/CQV_MivoDeviceKoala.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BrandJobFixture_p.h"
#include "KoalaPacing_p.h"
#include "app/cutting/models/CQV_MivoCutter_FoisonKoala.h"
#include "app/cutting/models/CQV_MivoCutter_Janome.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace koala_janome_test {

using KoalaJobTest = BrandJobTest<CQV_MivoCutter_FoisonKoala>;
using JanomeJobTest = BrandJobTest<CQV_MivoCutter_Janome>;

template <class Driver, class Test>
void OpenPaced(Driver& d, Test& t)
{
    ASSERT_TRUE(d.Open());
    ASSERT_TRUE(d.GetPort()->OpenPort(&t.Settings().m_Serial));
    d.SetUpBluetoothPacing();
}

TEST_F(KoalaJobTest, PenDownPointsChainIntoOnePolyline)
{
    ApplicationFolderInTemp folder;
    PacedOnMemory<CQV_MivoDeviceKoala> d(&m_Model, false);
    OpenPaced(d, *this);
    d.MoveTo(0, 0);
    d.LineTo(10, 10);
    d.LineTo(20, 20);
    d.LineTo(30, 30);
    EXPECT_EQ(d.Sent(), "U0,0;");
    // Under 32 bytes a point does not push the polyline out.
    EXPECT_EQ(d.m_Output, "D10,10 ,20,20 ,30,30 ");
    // Closer than 3 units in both axes: skipped.
    d.LineTo(32, 28);
    EXPECT_EQ(d.m_Output, "D10,10 ,20,20 ,30,30 ");
    d.MoveTo(50, 50);
    EXPECT_EQ(d.Sent(), "U0,0;D10,10 ,20,20 ,30,30 U50,50;");
}

TEST_F(KoalaJobTest, PacingTable)
{
    struct Case {
        const char* name;
        bool le;
        const char* bleText;  // null: no file
        size_t pending;
        bool forced, final;
        std::vector<size_t> writes;
        size_t kept;
        std::vector<int64_t> pauses;
    };
    const Case cases[] = {
        {"LE, chunk 20, 45 bytes, forced and not final", true, nullptr, 45, true, false, {20, 20}, 5, {20, 20}},
        {"LE, chunk 20, 45 bytes, final", true, nullptr, 45, true, true, {20, 20, 5}, 0, {20, 20}},
        {"BLE.txt 16;30;", true, "16;30;", 40, true, false, {16, 16}, 8, {30, 30}},
        {"BLE.txt without LE is not read", false, "16;30;", 40, false, false, {40}, 0, {}},
        {"a chunk of 0 in BLE.txt is refused", true, "0;30;", 45, true, false, {20, 20}, 5, {20, 20}},
        {"without LE, 31 bytes not forced are kept", false, nullptr, 31, false, false, {}, 31, {}},
        {"without LE, 32 bytes not forced leave whole", false, nullptr, 32, false, false, {32}, 0, {}},
        {"without LE, forced leaves whole", false, nullptr, 5, true, false, {5}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApplicationFolderInTemp folder(c.bleText);
        PacedOnMemory<CQV_MivoDeviceKoala> d(&m_Model, c.le);
        OpenPaced(d, *this);
        d.m_Output.assign(c.pending, 'A');
        d.FlushPaced(c.forced, c.final);
        EXPECT_EQ(d.Sizes(), c.writes);
        EXPECT_EQ(d.m_Output.size(), c.kept);
        EXPECT_EQ(d.m_Pauses, c.pauses);
    }
}

TEST_F(KoalaJobTest, PauseIsRecomputedAfterEachFlush)
{
    ApplicationFolderInTemp folder("16;30;");
    PacedOnMemory<CQV_MivoDeviceKoala> d(&m_Model, true);
    // Speed 1: the growing term is 2 to the power of the exponent.
    d.m_nSpeed = 1;
    OpenPaced(d, *this);
    EXPECT_EQ(d.m_nPauseMs, 30);
    d.FlushPaced(true, false);
    // From the 20 ms base: 20 + 2^0.
    EXPECT_EQ(d.m_nPauseMs, 21);
    std::vector<int64_t> pauses;
    for (int i = 0; i < 600; ++i) {
        d.FlushPaced(true, false);
        pauses.push_back(d.m_nPauseMs);
    }
    // It creeps up past 50 ms and falls back to 21.
    const auto over = std::find_if(pauses.begin(), pauses.end(), [](int64_t p) { return p > 50; });
    ASSERT_NE(over, pauses.end());
    EXPECT_EQ(*(over + 1), 21);
    EXPECT_TRUE(std::is_sorted(pauses.begin(), over));
    // At speed 10 and above it stays at 20 or 21.
    PacedOnMemory<CQV_MivoDeviceKoala> fast(&m_Model, true);
    fast.m_nSpeed = 12;
    OpenPaced(fast, *this);
    for (int i = 0; i < 100; ++i) {
        fast.FlushPaced(true, false);
        EXPECT_GE(fast.m_nPauseMs, 20);
        EXPECT_LE(fast.m_nPauseMs, 21);
    }
}

// A link that took nothing made the chunk loop retry for ever.
TEST_F(KoalaJobTest, LinkThatTakesNothingEndsWithTheWriteErrorWithinTheTimeOut)
{
    ApplicationFolderInTemp folder;
    PacedOnMemory<CQV_MivoDeviceKoala> d(&m_Model, true);
    OpenPaced(d, *this);
    d.m_Memory.m_pTransport->m_nWritesBeforePull = 0;
    d.m_Output.assign(45, 'A');
    d.FlushPaced(true, true);
    EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_WRITE);
    EXPECT_TRUE(d.m_Output.empty());
    EXPECT_GE(d.m_nNow, d.m_nWriteStallMs);
    EXPECT_LE(d.m_nNow, d.m_nWriteStallMs + 50);
}

TEST_F(KoalaJobTest, TestCrossIsA100UnitCross)
{
    ApplicationFolderInTemp folder;
    PacedOnMemory<CQV_MivoDeviceKoala> d(&m_Model, false);
    OpenPaced(d, *this);
    d.m_nCurrentX = 500;
    d.m_nCurrentY = 500;
    EXPECT_TRUE(d.TestCross());
    EXPECT_EQ(d.Sent(), "U400,500;D600,500 U500,400;D500,600 U500,500;");
    EXPECT_TRUE(d.m_Pauses.empty());
}

// Over LE a forced flush keeps a rest under one chunk: the mark layout and the scan
// command once stayed partly unsent while the driver waited for the cutter's answer.
TEST_F(KoalaJobTest, MarkCommandsLeaveWholeOverBluetoothLe)
{
    ApplicationFolderInTemp folder;
    PacedOnMemory<CQV_MivoDeviceKoala> d(&m_Model, true);
    OpenPaced(d, *this);
    d.BindJob(&m_Document, nullptr, nullptr);
    m_Document.m_Orientation = 0;
    CQV_MivoRegMarks marks(&m_Model);
    marks.m_fTopRightX = 8000;
    marks.m_fBottomLeftY = 6000;
    EXPECT_TRUE(d.StartRegMarkScan(&marks));
    EXPECT_EQ(d.Sent(), ":TB;SN1,1;!1:0,0;!2:8000,0;!3:0,6000;!4:8000,6000;");
    EXPECT_TRUE(d.m_Output.empty());
    for (size_t n : d.Sizes())
        EXPECT_LE(n, 20u);
    d.m_Memory.m_pTransport->m_Answers = {"!1:1,2;!2:3,4;!3:5,6;!4:7,8;!OK;"};
    d.Sent().clear();
    EXPECT_TRUE(d.ReadRegMarks(&marks));
    EXPECT_EQ(d.Sent(), ":OZ;");
}

TEST_F(KoalaJobTest, HeadControlTexts)
{
    ApplicationFolderInTemp folder;
    PacedOnMemory<CQV_MivoDeviceKoala> d(&m_Model, false);
    OpenPaced(d, *this);
    EXPECT_TRUE(d.EndJob(1));
    EXPECT_EQ(d.Sent(), "");
    Settings().m_nJogSteps[1] = 254;
    d.JogUp(1);
    d.JogRight(1);
    EXPECT_TRUE(d.EndJob(1));
    // The KOALA's speed for 500 mm/s is the value itself.
    EXPECT_EQ(d.Sent(), ";:H A L0 ECN U P1;US500;VS500;U0,254;U254,254;U0,0;!PG; ");
}

TEST_F(JanomeJobTest, XIsWrittenNegatedAndJogsAreMirrored)
{
    ApplicationFolderInTemp folder;
    PacedOnMemory<CQV_MivoDeviceJanome> d(&m_Model, false);
    OpenPaced(d, *this);
    d.MoveTo(100, 50);
    d.LineTo(400, 50);
    d.Flush();
    EXPECT_EQ(d.Sent(), "U-100,50;D-400,50 ");
    // The skip compares the unmirrored points.
    d.MoveTo(1200, 0);
    d.LineTo(1203, 0);
    d.LineTo(1205, 2);
    d.Flush();
    EXPECT_EQ(d.Sent(), "U-100,50;D-400,50 U-1200,0;D-1203,0 ");
    EXPECT_EQ(d.m_nCurrentX, 1205);
    struct Case {
        const char* name;
        void (CQV_MivoDeviceJanome::*jog)(int64_t);
        const char* text;
    };
    const Case cases[] = {
        {"up lowers y", &CQV_MivoDeviceJanome::JogUp, "U0,746;"},
        {"down raises y", &CQV_MivoDeviceJanome::JogDown, "U0,1254;"},
        {"right lowers x: written negated", &CQV_MivoDeviceJanome::JogRight, "U254,1000;"},
        {"left raises x", &CQV_MivoDeviceJanome::JogLeft, "U-254,1000;"},
    };
    Settings().m_nJogSteps[1] = 254;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.BindJob(&m_Document, nullptr, nullptr);
        d.BeginJob();
        d.m_nCurrentX = 0;
        d.m_nCurrentY = 1000;
        d.Sent().clear();
        (d.*c.jog)(1);
        EXPECT_EQ(d.Sent(), c.text);
    }
}

TEST_F(KoalaJobTest, TestMoveLeavesWholeOverBluetoothLe)
{
    ApplicationFolderInTemp folder("16;30;");
    PacedOnMemory<CQV_MivoDeviceKoala> d(&m_Model, true);
    EXPECT_TRUE(d.TestMove(&m_Document));
    EXPECT_EQ(d.m_Memory.m_LastSent, ";:H A L0 ECN U PU0,500;PU0,0; !PG;");
    for (size_t n : d.m_Memory.m_LastWriteSizes)
        EXPECT_LE(n, 16u);
}

TEST_F(JanomeJobTest, PointerMoveAddsBothOffsets)
{
    struct Case {
        const char* name;
        bool janome;
        const char* text;
    };
    const Case cases[] = {
        {"KOALA: y less the pointer's", false, "U1100,1800;"},
        {"Janome: y plus the pointer's, x written negated", true, "U-1100,2200;"},
    };
    Mivo_SetPointerOffsetX(100);
    Mivo_SetPointerOffsetY(200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApplicationFolderInTemp folder;
        std::unique_ptr<CQV_MivoDeviceKoalaProtocol> d;
        CQV_MivoCutter_FoisonKoala koala;
        if (c.janome)
            d = std::make_unique<PacedOnMemory<CQV_MivoDeviceJanome>>(&m_Model, false);
        else
            d = std::make_unique<PacedOnMemory<CQV_MivoDeviceKoala>>(&koala, false);
        ASSERT_TRUE(d->Open());
        ASSERT_TRUE(d->GetPort()->OpenPort(&Settings().m_Serial));
        d->MoveHeadToPointer(1000, 2000);
        EXPECT_EQ(static_cast<MemoryBrand*>(d->GetPort())->m_pTransport->m_Sent, c.text);
    }
    Mivo_SetPointerOffsetX(0);
    Mivo_SetPointerOffsetY(0);
}

}  // namespace koala_janome_test

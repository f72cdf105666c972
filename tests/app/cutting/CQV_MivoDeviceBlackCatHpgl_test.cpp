// The Black Cat driver on a recording transport (its square per model is in the brands'
// table): the pen moves, head control and test texts, the mark layout and the bounded mark reading, and
// the mends: a short write ends the job with the write error, a silent sensor ends the
// reading within its bound.
#include "app/cutting/drivers/CQV_MivoDeviceBlackCatHpgl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "BrandJobFixture_p.h"
#include "app/cutting/models/CQV_MivoCutter_BlackCat.h"
#include "app/cutting/drivers/CQV_MivoDevice_GenericLocalNetwork.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"

namespace blackcat_driver_test {

using BlackCatJobTest = BrandJobTest<CQV_MivoCutter_BlackCat>;

// The one-inch square with the origin at the far corner (both axes mirrored).
constexpr const char* kBlackCatSquare = "U4064,1016;D4064,2032;D5080,2032;D5080,1016;D4064,1016;";

void OpenBlackCatOnMemory(OnMemory<CQV_MivoDeviceBlackCatHpgl>& d, CQV_MivoCutterSettings& s)
{
    ASSERT_TRUE(d.Open());
    ASSERT_TRUE(d.GetPort()->OpenPort(&s.m_Serial));
}

// Head control as the dialogs open it: the document and progress bound, tool 0's values
// taken.
void ControlBlackCatOnMemory(OnMemory<CQV_MivoDeviceBlackCatHpgl>& d, CQV_MivoData* document,
                             CQV_MivoProgress* progress)
{
    ASSERT_TRUE(d.OpenForControl(document, progress));
}

TEST_F(BlackCatJobTest, AdvanceParksPastTheCutAlongX)
{
    Settings().m_bUseSoftwareSpeedForce = false;
    Settings().m_nAfterCut = 1;
    Settings().m_dAfterCutAdvance = 1.0;
    Settings().m_Tool0.m_dOvercut = 0.0;
    OnMemory<CQV_MivoDeviceBlackCatHpgl> d(&m_Model);
    EXPECT_TRUE(Cut(d));
    // The pen-down moves widened the extents to x 5080; one inch further.
    EXPECT_EQ(d.m_Memory.m_LastSent, std::string(";:H A L0 ECN U PA;") + kBlackCatSquare + "U6096,0;!PG;");
}

TEST_F(BlackCatJobTest, HeadControlTexts)
{
    struct Case {
        const char* name;
        int64_t model;
        bool document;
        const char* begin;
    };
    const Case cases[] = {
        {"Lynx with a document: speed 8", 1, true, ";:H A L0 ECN U PA;P1;US8;"},
        {"Cougar with a document: speed 97", 0, true, ";:H A L0 ECN U PA;P1;US97;"},
        {"Cougar Plus without a document: the header alone", 2, false, "CO;:H A L0 ECN U "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Model.SetModelIndex(c.model);
        OnMemory<CQV_MivoDeviceBlackCatHpgl> d(&m_Model);
        Settings();
        ControlBlackCatOnMemory(d, c.document ? &m_Document : nullptr, &m_Progress);
        MemoryTransport* port = d.m_Memory.m_pTransport;
        EXPECT_TRUE(d.BeginJob());
        EXPECT_EQ(port->m_Sent, c.begin);
        // In one write.
        EXPECT_EQ(port->m_WriteSizes.size(), 1u);
        port->m_Sent.clear();
        EXPECT_TRUE(d.EndJob(1));
        EXPECT_EQ(port->m_Sent, "U0,0;!PG; ");
        port->m_Sent.clear();
        // Head control has been left: a second end sends nothing.
        EXPECT_TRUE(d.EndJob(0));
        EXPECT_EQ(port->m_Sent, "");
        EXPECT_TRUE(d.BeginJob());
        port->m_Sent.clear();
        EXPECT_TRUE(d.EndJob(0));
        EXPECT_EQ(port->m_Sent, "!PG; ");
    }
}

TEST_F(BlackCatJobTest, JogWithoutBeginFirstSendsTheHeader)
{
    m_Model.SetModelIndex(1);
    Settings().m_nJogSteps[1] = 100;
    OnMemory<CQV_MivoDeviceBlackCatHpgl> d(&m_Model);
    Settings();
    ControlBlackCatOnMemory(d, &m_Document, &m_Progress);
    d.JogUp(1);
    d.JogRight(1);
    d.JogDown(1);
    d.JogLeft(1);
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, ";:H A L0 ECN U PA;P1;US8;U0,100;U100,100;U100,0;U0,0;");
}

TEST_F(BlackCatJobTest, TestMoveTerminatorAndTestCross)
{
    m_Model.SetModelIndex(2);
    OnMemory<CQV_MivoDeviceBlackCatHpgl> d(&m_Model);
    EXPECT_TRUE(d.TestMove(&m_Document));
    EXPECT_EQ(d.m_Memory.m_LastSent, "CO;:H A L0 ECN U PU0,500;PU0,0; !PG;");
    EXPECT_EQ(d.m_Memory.m_LastWriteSizes, (std::vector<size_t>{17, 8, 6, 5}));

    OpenBlackCatOnMemory(d, Settings());
    MemoryTransport* port = d.m_Memory.m_pTransport;
    d.SendTerminator();
    EXPECT_EQ(port->m_Sent, ";");
    port->m_Sent.clear();
    EXPECT_TRUE(d.TestCross());
    EXPECT_EQ(port->m_Sent, "U300,500;D700,500;U500,300;D500,700;U0,0;U0,0;!PG;CO;:H A L0 ECN U ");
}

TEST(BlackCatTestCross, WaitIsTheTravelBackAtTheSpeedPlusFourSeconds)
{
    // sqrt(500² + 500²) / 1016 inch at 15 mm/s, plus 4 s.
    const int64_t ms = Mivo_HeadReturnWaitMs(1016.0, 15, 500, 500, 4000);
    EXPECT_EQ(ms, static_cast<int64_t>(707.10678 / 1016.0 * 25.4 / 0.015 + 4000));
}

// A Black Cat write the cutter took no bytes of once went unnoticed: the job reported
// success.
TEST_F(BlackCatJobTest, ShortWriteEndsTheJobWithTheWriteError)
{
    Settings().m_bUseSoftwareSpeedForce = false;
    Settings().m_Tool0.m_dOvercut = 0.0;
    OnMemory<CQV_MivoDeviceBlackCatHpgl> d(&m_Model);
    d.m_Memory.m_nWritesBeforePull = 2;
    EXPECT_FALSE(Cut(d));
    EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_WRITE);
    EXPECT_EQ(d.m_Memory.m_LastSent, ";:H A L0 ECN U PA;U4064,1016;");
}

TEST_F(BlackCatJobTest, MarkLayoutPerModelAndOrientation)
{
    struct Case {
        const char* name;
        int64_t model;
        int32_t orientation;
        const char* sent;
    };
    const Case cases[] = {
        {"Cougar Pro, horizontal", 3, 0, "CO TB;SN1,1;!1:0,0;!2:3000,0;!3:0,4000;!4:3000,4000;"},
        {"Cougar Pro, vertical: sides exchanged", 3, 1, "CO TB;SN1,1;!1:0,0;!2:4000,0;!3:0,3000;!4:4000,3000;"},
        {"Cougar, horizontal", 0, 0, ":TB;SN1,1;!1:0,0;!2:3000,0;!3:0,4000;!4:3000,4000;"},
    };
    CQV_MivoRegMarks marks(&m_Model);
    marks.m_fTopLeftX = 100;
    marks.m_fTopLeftY = 200;
    marks.m_fTopRightX = 3100;
    marks.m_fTopRightY = 200;
    marks.m_fBottomLeftX = 100;
    marks.m_fBottomLeftY = 4200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Model.SetModelIndex(c.model);
        m_Document.m_Orientation = c.orientation;
        OnMemory<CQV_MivoDeviceBlackCatHpgl> d(&m_Model);
        Settings();
        ControlBlackCatOnMemory(d, &m_Document, &m_Progress);
        EXPECT_TRUE(d.StartRegMarkScan(&marks));
        EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, c.sent);
    }
}

class BlackCatMarkReadTest : public BlackCatJobTest {
public:
    void SetUp() override
    {
        BlackCatJobTest::SetUp();
        ASSERT_TRUE(m_Document.SetMaterialSizeRaw(10000, 12000));
    }
    // The driver on memory with the scan bound to the margin alone.
    void Open(OnMemory<CQV_MivoDeviceBlackCatHpgl>& d, int64_t marginMs = 300)
    {
        Settings();
        ControlBlackCatOnMemory(d, &m_Document, &m_Progress);
        d.m_nMarkScanMarginMs = marginMs;
    }
    CQV_MivoRegMarks m_Marks{&m_Model};
};

// The sensor's five tokens, whole or cut at any byte, give the same positions.
TEST_F(BlackCatMarkReadTest, TokensSplitAcrossReadsGiveTheSameMarks)
{
    const std::string reply = "!1:100,200;!2:3000,200;\r\n!3:100,4000;!4:3000,4000;!OK;";
    const std::vector<std::vector<std::string>> splits = {
        {reply},
        {reply.substr(0, 5), reply.substr(5, 13), reply.substr(18)},
        {"", reply.substr(0, 1), "", reply.substr(1, 30), reply.substr(31)},
    };
    m_Model.SetModelIndex(3);
    m_Document.m_Orientation = 0;
    for (const auto& parts : splits) {
        SCOPED_TRACE(parts.size());
        OnMemory<CQV_MivoDeviceBlackCatHpgl> d(&m_Model);
        Open(d);
        for (const std::string& p : parts)
            d.m_Memory.m_pTransport->m_Answers.push_back(p);
        m_Marks.m_ReadMask = 0;
        EXPECT_TRUE(d.ReadRegMarks(&m_Marks));
        EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, "CO OZ;");
        EXPECT_EQ(m_Marks.m_ReadMask, 0xFu);
        // Horizontal: token 1 is read position 2 at (Ey - x, y), Ey the 10-inch width.
        double x = 0, y = 0;
        m_Marks.GetReadPosition2(&x, &y);
        EXPECT_DOUBLE_EQ(x, 10160 - 100);
        EXPECT_DOUBLE_EQ(y, 200);
        m_Marks.GetReadPosition1(&x, &y);
        EXPECT_DOUBLE_EQ(x, 10160 - 3000);
        m_Marks.GetReadPosition4(&x, &y);
        EXPECT_DOUBLE_EQ(y, 4000);
        m_Marks.GetReadPosition3(&x, &y);
        EXPECT_DOUBLE_EQ(x, 7160);
        EXPECT_DOUBLE_EQ(y, 4000);
    }
}

TEST_F(BlackCatMarkReadTest, VerticalDocumentMapsToken1ToPosition3)
{
    m_Model.SetModelIndex(0);
    m_Document.m_Orientation = 1;
    OnMemory<CQV_MivoDeviceBlackCatHpgl> d(&m_Model);
    Open(d);
    d.m_Memory.m_pTransport->m_Answers.push_back("!1:100,200;!2:3000,200;!3:100,4000;!4:3000,4000;!OK;");
    EXPECT_TRUE(d.ReadRegMarks(&m_Marks));
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, ":OZ;");
    // (Ex - y, Ey - x): Ex the 12-inch height, Ey the 10-inch width.
    double x = 0, y = 0;
    m_Marks.GetReadPosition3(&x, &y);
    EXPECT_DOUBLE_EQ(x, 12192 - 200);
    EXPECT_DOUBLE_EQ(y, 10160 - 100);
    m_Marks.GetReadPosition4(&x, &y);
    EXPECT_DOUBLE_EQ(x, 12192 - 4000);
    EXPECT_DOUBLE_EQ(y, 10160 - 3000);
}

TEST_F(BlackCatMarkReadTest, FailedReadings)
{
    struct Case {
        const char* name;
        std::string reply;
        unsigned stored;  // positions stored before the failure
    };
    const Case cases[] = {
        {"an @ fails the scan", "!1:100,200;@", 0},
        {"a fifth token other than !OK", "!1:100,200;!2:3000,200;!3:100,4000;!4:3000,4000;!NO;", 0},
        {"a token that does not parse", "!1:100,200;!2;!3:100,4000;!4:3000,4000;!OK;", 0x2},
    };
    m_Model.SetModelIndex(3);
    m_Document.m_Orientation = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnMemory<CQV_MivoDeviceBlackCatHpgl> d(&m_Model);
        Open(d);
        d.m_Memory.m_pTransport->m_Answers.push_back(c.reply);
        m_Marks.m_ReadMask = 0;
        m_Progress.SetStatusId(0);
        EXPECT_FALSE(d.ReadRegMarks(&m_Marks));
        EXPECT_EQ(m_Marks.m_ReadMask, c.stored);
        // The reading the Foison shares says why in words.
        EXPECT_EQ(m_Progress.GetStatusId(), 3095u);
    }
}

// The reading once waited for ever on a cutter that never answered.
TEST_F(BlackCatMarkReadTest, SilentSensorEndsWithinItsBound)
{
    m_Model.SetModelIndex(3);
    OnMemory<CQV_MivoDeviceBlackCatHpgl> d(&m_Model);
    Open(d, 400);
    d.m_Memory.m_pTransport->m_Answers.push_back("!1:100,200;!2:3");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(d.ReadRegMarks(&m_Marks));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_NO_REPLY);
    EXPECT_GE(seconds, 0.4);
    EXPECT_LT(seconds, 2.0);
}

TEST_F(BlackCatMarkReadTest, CancelEndsTheWait)
{
    m_Model.SetModelIndex(3);
    OnMemory<CQV_MivoDeviceBlackCatHpgl> d(&m_Model);
    Open(d, 60000);
    d.m_Memory.m_pTransport->m_OnWrite = [this] { m_Progress.m_bCancelled = true; };
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(d.ReadRegMarks(&m_Marks));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
    m_Progress.m_bCancelled = false;
}

TEST_F(BlackCatMarkReadTest, BoundGrowsWithTheMarksAndSlowsWithTheSpeed)
{
    m_Model.SetModelIndex(1);
    OnMemory<CQV_MivoDeviceBlackCatHpgl> d(&m_Model);
    Open(d, 1000);
    CQV_MivoRegMarks marks(&m_Model);
    marks.m_fTopRightX = 3048;
    marks.m_fBottomLeftY = 4064;
    EXPECT_TRUE(d.StartRegMarkScan(&marks));
    // Lynx speed 4 is 200 mm/s; 5080 + 2 * 7112 units from the origin and around.
    const int64_t fast = d.MarkScanLimitMs();
    EXPECT_EQ(fast, Mivo_HeadReturnWaitMs(1016.0, 200, 5080 + 2 * (3048 + 4064), 0, 1000));
    OnMemory<CQV_MivoDeviceBlackCatHpgl> slow(&m_Model);
    Settings().m_Tool0.m_nSpeed = 1;
    Open(slow, 1000);
    EXPECT_TRUE(slow.StartRegMarkScan(&marks));
    EXPECT_GT(slow.MarkScanLimitMs(), fast);
}


// With print and cut, the Cougar Pro's sensor offset moves the origin with the axes
// exchanged; the other models and plain jobs keep the base's origin.
TEST_F(BlackCatJobTest, CougarProPrintAndCutOriginTakesTheSensorOffset)
{
    struct Case {
        const char* name;
        int64_t model;
        bool printAndCut;
        int64_t x, y;
    };
    const Case cases[] = {
        {"Cougar Pro with print and cut", 3, true, 40, -30},
        {"Cougar Pro without", 3, false, 0, 0},
        {"Cougar with print and cut", 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Model.SetModelIndex(c.model);
        Settings().m_nCutMode = CQV_MivoCutterSettings::CUTMODE_WYSIWYG;
        Settings().m_nLaserOffsetX = 30;
        Settings().m_nLaserOffsetY = 40;
        OnMemory<CQV_MivoDeviceBlackCatHpgl> d(&m_Model);
        ASSERT_TRUE(d.OpenForControl(&m_Document, &m_Progress));
        d.SetPrintAndCut(c.printAndCut);
        d.ComputeOriginOffset();
        EXPECT_EQ(d.m_nOriginX, c.x);
        EXPECT_EQ(d.m_nOriginY, c.y);
    }
}


// A local-network transport that keeps the job and counts its sends.
class BlackCatCollectingNetwork : public CQV_MivoDevice_GenericLocalNetwork {
public:
    BlackCatCollectingNetwork(CQV_MivoCutter* cutter, int* transmits, std::string* sent)
        : CQV_MivoDevice_GenericLocalNetwork(cutter), m_pTransmits(transmits), m_pSent(sent)
    {
    }
    bool OpenPort(const QV_SERIAL_SETTINGS*) override { return true; }
    bool Close() override { return true; }
    bool Write(const void* data, size_t length, size_t* written) override
    {
        m_pSent->append(static_cast<const char*>(data), length);
        *written = length;
        return true;
    }
    bool Read(void*, size_t, size_t* read) override
    {
        *read = 0;
        return true;
    }
    bool Transmit() override
    {
        ++*m_pTransmits;
        return true;
    }

private:
    int* m_pTransmits;
    std::string* m_pSent;
};

class BlackCatNetworkBrand : public CQV_MivoUsb_Base {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override
    {
        m_pOwner = owner;
        Hold(SLOT_LOCAL_NETWORK, new BlackCatCollectingNetwork(owner, &m_nTransmits, &m_Sent));
        return true;
    }
    int m_nTransmits = 0;
    std::string m_Sent;
};

class BlackCatOnNetwork : public CQV_MivoDeviceBlackCatHpgl {
public:
    explicit BlackCatOnNetwork(CQV_MivoCutter* cutter) : CQV_MivoDeviceBlackCatHpgl(cutter) { m_pPort = &m_Net; }
    ~BlackCatOnNetwork() override
    {
        CloseJob();
        m_pPort = nullptr;
    }
    BlackCatNetworkBrand m_Net;
};

// The frame's cut once ended without handing the collected job to a network transport,
// so a cutter on the local network received nothing.
TEST_F(BlackCatJobTest, NetworkTransportSendsTheCollectedJobAtTheEnd)
{
    Settings().m_bUseSoftwareSpeedForce = false;
    Settings().m_Tool0.m_dOvercut = 0.0;
    BlackCatOnNetwork d(&m_Model);
    EXPECT_TRUE(Cut(d));
    EXPECT_EQ(d.m_Net.m_nTransmits, 1);
    EXPECT_EQ(d.m_Net.m_Sent, std::string(";:H A L0 ECN U PA;") + kBlackCatSquare + "U0,0;!PG;");
}


TEST_F(BlackCatJobTest, EndJobOnAClosedLineSendsNothingButLeavesHeadControl)
{
    Settings().m_nJogSteps[1] = 100;
    OnMemory<CQV_MivoDeviceBlackCatHpgl> d(&m_Model);
    ASSERT_TRUE(d.OpenForControl(&m_Document, &m_Progress));
    EXPECT_TRUE(d.BeginJob());
    d.CloseJob();
    EXPECT_TRUE(d.EndJob(1));
    EXPECT_EQ(d.m_Memory.m_LastSent, ";:H A L0 ECN U PA;P1;US97;");
    // Head control was left: the next jog opens it again with the header.
    ASSERT_TRUE(d.OpenForControl(&m_Document, &m_Progress));
    d.JogUp(1);
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, ";:H A L0 ECN U PA;P1;US97;U0,100;");
}

}  // namespace blackcat_driver_test

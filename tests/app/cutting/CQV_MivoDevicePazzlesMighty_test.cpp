// The Pazzles Mighty driver on a recording transport: its rounding and truncation, the
// job ends per after-cut action, the head moves, and the mends: a short write ends the
// job with the write error, a cancel stops the moves and still sends the job end.
#include "app/cutting/drivers/CQV_MivoDevicePazzlesMighty.h"

#include <gtest/gtest.h>

#include <string>

#include "BrandJobFixture_p.h"
#include "DropListProbe_p.h"
#include "app/cutting/models/CQV_MivoCutter_PazzlesMighty.h"
#include "app/cutting/commands/CQV_MivoHpglCommandBuilder.h"
#include "toolkit/core/CQV_String.h"

namespace pazzles_mighty_test {

using MightyJobTest = BrandJobTest<CQV_MivoCutter_PazzlesMighty>;
using MightyOnMemory = OnMemory<CQV_MivoDevicePazzlesMighty>;

void OpenMighty(MightyOnMemory& d, MightyJobTest& t)
{
    ASSERT_TRUE(d.Open());
    ASSERT_TRUE(d.GetPort()->OpenPort(&t.Settings().m_Serial));
}

CQV_MivoHpglCommand* MightyPath(std::initializer_list<QV_HPGL_POINT> points)
{
    auto* c = new CQV_MivoHpglCommandCutPath;
    c->m_Input = points;
    return c;
}

CQV_MivoHpglCommand* MightyLine(double x, double y)
{
    auto* c = new CQV_MivoHpglCommandCutLine;
    c->m_Curve[3].x = x;
    c->m_Curve[3].y = y;
    return c;
}

// The stream one hand-made command list gives, job end included.
std::string MightyStreamOf(MightyJobTest& t, std::initializer_list<CQV_MivoHpglCommand*> commands, int32_t afterCut)
{
    MightyOnMemory d(&t.m_Model);
    t.Settings().m_nAfterCut = afterCut;
    d.BindJob(&t.m_Document, nullptr, nullptr);
    auto* builder = dynamic_cast<CQV_MivoHpglCommandBuilder*>(d.GetBuilder());
    for (CQV_MivoHpglCommand* c : commands)
        builder->m_List.m_Commands.push_back(c);
    OpenMighty(d, t);
    EXPECT_TRUE(d.SendCommands(nullptr));
    d.CloseJob();
    return d.m_Memory.m_LastSent;
}

TEST_F(MightyJobTest, CommandStreams)
{
    struct Case {
        const char* name;
        std::initializer_list<CQV_MivoHpglCommand*> commands;
        int32_t afterCut;
        const char* stream;
    };
    const Case cases[] = {
        {"a path's points are rounded half up", {MightyPath({{10.4, 20.6}, {30.5, 40.49}})}, 0,
         "U10,21 D31,40 U0,0 U F @ "},
        {"a line's end is truncated toward zero", {MightyLine(10.9, -3.7)}, 0, "D10,-3 U0,0 U F @ "},
        {"the same point twice is written twice", {MightyLine(5, 5), MightyLine(5, 5)}, 1,
         "D5,5 D5,5 U0,0 U F @ "},
        {"after-cut nothing ends where the head is", {MightyLine(7, 8)}, 2, "D7,8  U F @ "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MightyStreamOf(*this, c.commands, c.afterCut), c.stream);
    }
}

TEST_F(MightyJobTest, HeadMovesAndJobBrackets)
{
    MightyOnMemory d(&m_Model);
    Settings();
    OpenMighty(d, *this);
    // No job begun: the end writes nothing.
    EXPECT_TRUE(d.EndJob(1));
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, "");
    d.MoveHeadTo(100, 100);
    d.MoveHeadToPointer(100, 100);
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, "U100,100 U100,100 ");
    d.m_Memory.m_pTransport->m_Sent.clear();
    ASSERT_TRUE(d.BeginJob());
    d.TestCross();
    EXPECT_TRUE(d.EndJob(1));
    // The cross stands 500 units off the point the job began at.
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent,
              ";:H A L0 ECN U U300,500 D700,500 U500,300 D500,700 U500,500 U0,0 U F @ ");
}

TEST_F(MightyJobTest, ModelEntry)
{
    CQV_MivoCutter_PazzlesMighty& m = m_Model;
    EXPECT_EQ(m.GetOriginCorner(), 3);
    EXPECT_EQ(m.GetTypeCode(), 34);
    CQV_String name;
    m.GetDisplayName(name);
    EXPECT_STREQ(name.GetString(), "Pazzles Mighty Cutter");
    EXPECT_EQ(m.GetSettings(), &m.m_Settings);
    m.SetModelIndex(3);
    EXPECT_EQ(m.GetSettings(), &m.m_Settings);
    EXPECT_FALSE(m.SelectModel(CQV_String("mighty cutter")));
    EXPECT_TRUE(m.SelectModel(CQV_String("Mighty Cutter")));
    EXPECT_EQ(m.GetModelIndex(), 0);
    DropListProbe probe;
    m.FillModelList(probe.list);
    ASSERT_EQ(probe.combo.count(), 1);
    EXPECT_EQ(probe.Text(0), "Mighty Cutter");
    std::unique_ptr<CQV_MivoDevice> device(m.CreateDevice());
    EXPECT_NE(dynamic_cast<CQV_MivoDevicePazzlesMighty*>(device.get()), nullptr);
}

// The Mighty's short writes once went unnoticed and the job reported success.
TEST_F(MightyJobTest, ShortWriteEndsTheJobWithTheWriteError)
{
    MightyOnMemory d(&m_Model);
    d.m_Memory.m_nWritesBeforePull = 4;
    Settings().m_Tool0.m_dOvercut = 0.0;
    EXPECT_FALSE(Cut(d));
    EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_WRITE);
    EXPECT_EQ(d.m_Memory.m_LastSent, ";:H A L0 ECN U U5080,1016 U4064,1016 D4064,2032 ");
}

// A cancel was once ignored by the Mighty, so a running blade could not be stopped.
TEST_F(MightyJobTest, CancelStopsTheMovesAndStillSendsTheJobEnd)
{
    MightyOnMemory d(&m_Model);
    int writes = 0;
    d.m_Memory.m_OnWrite = [&] {
        if (++writes == 4)
            m_Progress.m_bCancelled = true;
    };
    Settings().m_Tool0.m_dOvercut = 0.0;
    EXPECT_FALSE(Cut(d));
    EXPECT_EQ(d.GetError(), 6);
    EXPECT_EQ(d.m_Memory.m_LastSent, ";:H A L0 ECN U U5080,1016 U4064,1016 D4064,2032 U0,0 U F @ ");
}

}  // namespace pazzles_mighty_test

// The Graphtec driver on a recording transport: the Silhouette-style square (the HPGL and
// GPGL ones are in the brands' table), the software speed and the advance trailer, the alternating mark-search
// queries, Cancel between commands and a failing write.
#include "app/cutting/drivers/CQV_MivoDeviceGraphtec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "BrandJobFixture_p.h"
#include "GpglTestCut_p.h"
#include "app/cutting/models/CQV_MivoCutterCatalogue.h"
#include "app/cutting/commands/CQV_MivoGraphtecCommandBuilder.h"
#include "app/cutting/models/CQV_MivoCutter_Graphtec.h"

namespace {

std::string GraphtecShown(const std::string& bytes)
{
    std::string out;
    for (unsigned char c : bytes)
        out += c == 0x03 ? std::string("|") : c == 0x1B ? std::string("<ESC>") : std::string(1, static_cast<char>(c));
    return out;
}

class GraphtecTest : public BrandJobTest<CQV_MivoCutter_Graphtec> {
public:
    void SetUp() override
    {
        BrandJobTest::SetUp();
        m_Document.m_MatWidth = 12000;
        m_Document.m_MatHeight = 12000;
        m_Model.SetModelIndex(5);
        Settings().m_nAfterCut = 0;
    }
    std::string CutIn(int32_t language, bool software = false)
    {
        Settings().m_nCommandLanguage = language;
        Settings().m_bUseSoftwareSpeedForce = software;
        OnMemory<CQV_MivoDeviceGraphtec> d(&m_Model);
        EXPECT_TRUE(Cut(d));
        EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_NONE);
        m_nWrites = d.m_Memory.m_LastWriteSizes.size();
        return GraphtecShown(d.m_Memory.m_LastSent);
    }
    size_t m_nWrites = 0;
};

}  // namespace

// The HPGL and GPGL squares are in the brands' table; the Silhouette style: its header,
// one run, its trailer.
TEST_F(GraphtecTest, SquareInTheSilhouetteStyle)
{
    const std::string silhouette = CutIn(0);
    EXPECT_EQ(silhouette.substr(0, 5), "|FC0|");
    EXPECT_NE(silhouette.find("\\0,0|Z6096,6096|"), std::string::npos) << silhouette;
    EXPECT_NE(silhouette.find("L0|M5080,1016|D4064,1016,4064,2032,5080,2032,5080,1016"), std::string::npos) << silhouette;
    EXPECT_EQ(silhouette.substr(silhouette.size() - 22), "|&1,1,1|TB50,0|FO0.H||");
}

TEST_F(GraphtecTest, HpglWritesEveryMoveAtOnce)
{
    CutIn(1, true);
    // Three header writes and one per point.
    EXPECT_EQ(m_nWrites, 3u + 5u);
}

TEST_F(GraphtecTest, SoftwareSpeedAndAdvanceTrailer)
{
    Settings().m_nAfterCut = 1;
    Settings().m_dAfterCutAdvance = 2.0;
    Settings().m_Tool0.m_nSpeed = 5;
    const std::string sent = CutIn(3, true);
    EXPECT_EQ(sent.substr(0, 23), "TC1,50|TC29,0|TC3,10|&1");
    // The largest y sent (5080, printed first) and two inches at 1016 units an inch.
    EXPECT_EQ(sent.substr(sent.size() - 9), "|M7112,0|");
}

TEST_F(GraphtecTest, GpglIsTheDefaultLanguage)
{
    CQV_MivoCutter_Graphtec fresh;
    EXPECT_EQ(fresh.GetSettings()->m_nCommandLanguage, 3);
}

TEST_F(GraphtecTest, AdvanceTrailerFromTheLargestY)
{
    Settings().m_nCommandLanguage = 3;
    Settings().m_nAfterCut = 1;
    Settings().m_dAfterCutAdvance = 2.0;
    OnMemory<CQV_MivoDeviceGraphtec> d(&m_Model);
    d.BindJob(&m_Document, Job(), &m_JobList);
    ASSERT_TRUE(d.Open());
    d.m_nExtMaxY = 10000;
    d.BuildTrailer();
    EXPECT_EQ(GraphtecShown(d.GetBuffer()), "<ESC>.C10:L0|M12032,0|");
}

TEST_F(GraphtecTest, AlternatingReplyQueries)
{
    struct Case {
        const char* name;
        std::vector<std::string> answers;
        bool found;
    };
    const Case cases[] = {
        {"8, 2, then 0: found", {" 8\x03", " 2\x03", " 0\x03"}, true},
        {"without the 2: not found", {" 8\x03", " 0\x03", " 0\x03"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnMemory<CQV_MivoDeviceGraphtec> d(&m_Model);
        ASSERT_TRUE(d.Open());
        ASSERT_TRUE(d.GetPort()->OpenPort(&Settings().m_Serial));
        d.m_nSearchMarginMs = 300;
        d.m_nScanUnitsPerSecond = 1000000;
        for (const std::string& a : c.answers)
            d.m_Memory.m_pTransport->m_Answers.push_back(a);
        EXPECT_EQ(d.ReadSearchReply(), c.found);
        const std::string sent = GraphtecShown(d.m_Memory.m_pTransport->m_Sent);
        EXPECT_EQ(sent.substr(0, 22), "<ESC>.C1:<ESC>.C11:<ES") << sent;
    }
}

TEST_F(GraphtecTest, MarkSearchSizesInDeviceUnits)
{
    Settings().m_nCommandLanguage = 1;
    CQV_MivoRegMarksBase* marks = m_Model.GetRegMarks();
    marks->m_fMarkTop = 1.0;
    marks->m_fMarkBottom = 7.0;
    marks->m_fMarkLeft = 1.0;
    marks->m_fMarkRight = 5.0;
    OnMemory<CQV_MivoDeviceGraphtec> d(&m_Model);
    ASSERT_TRUE(d.Open());
    ASSERT_TRUE(d.GetPort()->OpenPort(&Settings().m_Serial));
    EXPECT_TRUE(d.SearchRegMarks(0));
    // 6 inches high at 1016 units an inch.
    EXPECT_NE(d.m_Memory.m_pTransport->m_Sent.find("TB24,6096,4064;"), std::string::npos);
}

TEST_F(GraphtecTest, CancelBetweenCommandsSendsNoTrailer)
{
    // Pins the send that ignored Cancel: a running blade could not be stopped.
    class CancelAtSecond : public CQV_MivoProgress {
    public:
        void Increment(long delta) override
        {
            CQV_MivoProgress::Increment(delta);
            m_bCancelled = true;
        }
    } progress;
    Settings().m_nCommandLanguage = 3;
    OnMemory<CQV_MivoDeviceGraphtec> d(&m_Model);
    EXPECT_TRUE(d.CutJob(&Settings(), &progress));
    EXPECT_EQ(d.GetError(), kMivoGpglCancelled);
    EXPECT_EQ(d.m_Memory.m_LastSent.find("C10:L0"), std::string::npos);
}

TEST_F(GraphtecTest, FailingWriteEndsTheJob)
{
    Settings().m_nCommandLanguage = 1;
    OnMemory<CQV_MivoDeviceGraphtec> d(&m_Model);
    d.m_Memory.m_nWritesBeforePull = 4;
    EXPECT_FALSE(Cut(d));
    EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_WRITE);
    EXPECT_EQ(d.m_Memory.m_LastWriteSizes.size(), 4u);
}

TEST(GraphtecPrinterModel, KeepsItsRecordsButHasNoDriver)
{
    CQV_MivoCutter_GraphtecPrinter m;
    EXPECT_EQ(m.m_Kind, 19);
    EXPECT_STREQ(m.m_Key.GetString(), "graphtec_printer");
    EXPECT_EQ(m.GetMatBrandCode(), 16);
    EXPECT_EQ(m.CreateDevice(), nullptr);
    EXPECT_EQ(m.GetModelCount(), 0);
    EXPECT_EQ(m.GetSettings(), &m.m_Settings);
    EXPECT_EQ(m.GetRegMarks(), &m.m_RegMarks);
    CQV_String name;
    m.GetDisplayName(name);
    EXPECT_STREQ(name.GetString(), "Graphtec/CraftROBO (Printer Driver)");
    // Not offered: the catalogue holds only models with a driver.
    CQV_MivoCutterList catalogue(50);
    Mivo_AddDefaultCutters(&catalogue);
    EXPECT_EQ(catalogue.FindByKey(CQV_String("graphtec_printer")), nullptr);
    EXPECT_NE(catalogue.FindByKey(CQV_String("graphtec")), nullptr);
    catalogue.Clear(true);
}

namespace {

// A GPGL stream read back: "M<y>,<x>" moves and "D<y>,<x>" lines, each command ended by
// 0x03; the y comes first on the wire.
struct GpglStep {
    char op;
    int64_t x, y;
    bool operator==(const GpglStep&) const = default;
};
void PrintTo(const GpglStep& s, std::ostream* os) { *os << s.op << s.x << ',' << s.y; }

std::vector<GpglStep> DecodeGpgl(const std::string& bytes)
{
    // The header's commands run on after commas; the pen commands end with 0x03.
    static const std::regex command("(?:^|[\\x03,])([MD])(-?[0-9]+),(-?[0-9]+)(?=\\x03|$)");
    std::vector<GpglStep> steps;
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), command); it != std::sregex_iterator(); ++it)
        steps.push_back({(*it)[1].str()[0], std::stoll((*it)[3].str()), std::stoll((*it)[2].str())});
    return steps;
}

// What the command objects say is cut, by their kinds: a move's point, a line's end, a
// curve's flattened points (its end when it has none), all as whole units.
std::vector<GpglStep> StepsOf(const GRAPHTEC_COMMAND_LIST& list)
{
    std::vector<GpglStep> steps;
    const auto whole = [](double v) { return static_cast<int64_t>(v); };
    for (const CQV_MivoGraphtecCommand* c : list.m_Commands) {
        switch (c->GetKind()) {
        case kSimpleMove: steps.push_back({'M', whole(c->m_Points[0].x), whole(c->m_Points[0].y)}); break;
        case kSimpleCutLine: steps.push_back({'D', whole(c->m_Points[3].x), whole(c->m_Points[3].y)}); break;
        case kSimpleCutCurve:
            if (c->m_Flattened.empty())
                steps.push_back({'D', whole(c->m_Points[3].x), whole(c->m_Points[3].y)});
            for (const QV_SIMPLE_POINT& p : c->m_Flattened)
                steps.push_back({'D', whole(p.x), whole(p.y)});
            break;
        default: break;
        }
    }
    return steps;
}

} // namespace

// Twenty pages of rectangles and ellipses in every size, mirrored or not: what the
// driver sends is, step for step, what its command objects hold.
TEST_F(GraphtecTest, TheStreamIsWhatTheCommandObjectsHold)
{
    for (int page = 0; page < 20; ++page) {
        SCOPED_TRACE(page);
        m_Square.m_PathList.Clear();
        const double s = 10.0 + 37.0 * page;  // from under a twelfth of an inch to eight inches
        m_Square.m_PathList.AddRect(CQV_Rect<double>(96 + page, 96, 96 + page + s, 96 + s / 2));
        m_Square.m_PathList.AddEllipse(CQV_Rect<double>(200, 150 + page, 200 + s, 150 + page + s * 0.7));
        m_Square.m_Bounds = CQV_Rect<double>(96, 96, 200 + s, 150 + page + s * 0.7);
        Settings().m_nCommandLanguage = 3;
        Settings().m_bMirrorH = page % 3 == 1;
        OnMemory<CQV_MivoDeviceGraphtec> d(&m_Model);
        ASSERT_TRUE(Cut(d));
        auto* builder = dynamic_cast<CQV_MivoGraphtecCommandBuilder*>(d.GetBuilder());
        ASSERT_NE(builder, nullptr);
        const std::vector<GpglStep> held = StepsOf(builder->m_CommandList);
        std::vector<GpglStep> sent = DecodeGpgl(d.m_Memory.m_LastSent);
        // The trailer's park move is not a command object.
        ASSERT_FALSE(sent.empty());
        sent.pop_back();
        EXPECT_GT(held.size(), 8u);
        EXPECT_EQ(sent, held) << GraphtecShown(d.m_Memory.m_LastSent).substr(0, 300);
    }
    Settings().m_bMirrorH = false;
}

// The Graphtec's test cut tells a closed port and a failed write as the Silhouette's does.
TEST_F(GraphtecTest, TestCutFailsUnlessThePatternWentOut)
{
    gpgl_test_cut::ExpectTestCutsTellThePort<CQV_MivoDeviceGraphtec>(&m_Model, Settings(),
                                                                     "!7,0\x03" "FX22,0\x03" "FH\x03");
}

TEST_F(GraphtecTest, JogsFailUnlessTheMoveWentOut)
{
    gpgl_test_cut::ExpectJogsTellThePort<CQV_MivoDeviceGraphtec>(&m_Model, Settings(), true);
}

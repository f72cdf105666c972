// The GCC and Roland drivers on a recording transport (their squares are in the brands'
// table): the write pieces, the skip and swap rules, short writes and cancel; and the
// GCC settings family's index lists and commands.
#include "app/cutting/drivers/CQV_MivoDeviceGcc.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BrandJobFixture_p.h"
#include "PointsNearOutline_p.h"
#include "TestHpglDevice_p.h"
#include "app/cutting/commands/CQV_MivoCommandBuilderBase.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/models/CQV_MivoCutter_Gcc.h"
#include "app/cutting/models/CQV_MivoCutter_Roland.h"
#include "app/cutting/drivers/CQV_MivoDeviceRoland.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/drivers/CUT_JOB.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/cutting/commands/HPGL_COMMAND_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/records/CQV_MivoBladePreset.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "tests/app/cutting/DropListProbe_p.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/CQV_Path.h"

namespace {

// Collects the texts of the probe's combo in index order, so a test can compare a whole list at
// once or read the entry behind one model or setting index.
std::vector<std::string> ListTexts(const DropListProbe& probe)
{
    std::vector<std::string> out;
    for (int i = 0; i < probe.combo.count(); ++i)
        out.push_back(probe.Text(i));
    return out;
}

using GccJobTest = BrandJobTest<CQV_MivoCutter_Gcc>;
using RolandJobTest = BrandJobTest<CQV_MivoCutter_Roland>;

// The pen moves of the square as the GCC receives them: origin corner 3 turns the
// page, so the square stands at the far end of the 4064-unit page width.
constexpr const char* kGccSquare = "PU4064,1016;PD4064,2032;PD5080,2032;PD5080,1016;PD4064,1016;";

TEST_F(GccJobTest, AirPrintTakesPiecesOf32Bytes)
{
    // The expected text ends on the square's first corner and holds no move past it, so the
    // overcut has to be zero before the job is built.
    Settings().m_Tool0.m_dOvercut = 0.0;
    OnMemory<CQV_MivoDeviceGcc> d(&m_Model);
    // The slot decides the piece size: on this one the driver cuts its output into pieces of at
    // most 32 bytes.
    d.m_Memory.m_nSlot = CQV_MivoUsb_Base::SLOT_AIRPRINT;
    EXPECT_TRUE(Cut(d));
    const std::string sent = d.m_Memory.m_LastSent;
    EXPECT_EQ(sent, std::string("IN;PA;SP0;VS12;FS50;AS0.2;TO0.250;AB;") + kGccSquare + "PU0,0;PG;");
    // The opening's 37 bytes leave as 32 and 5; the moves as whole pieces of 32 and
    // their rest; the park in one piece.
    const std::vector<size_t>& w = d.m_Memory.m_LastWriteSizes;
    // Guards the indexing below. Four is the least the job can give: two pieces of the opening, at
    // least one of moves and one for the park.
    ASSERT_GE(w.size(), 4u);
    EXPECT_EQ(w[0], 32u);
    EXPECT_EQ(w[1], 5u);
    // The sizes are summed because the 32-byte limit alone would pass if a piece were lost or sent
    // twice: 37 bytes of opening, 60 of moves and 9 of park must add up to the 106 sent.
    size_t total = 0;
    for (size_t n : w) {
        EXPECT_LE(n, 32u);
        total += n;
    }
    EXPECT_EQ(total, sent.size());
}

TEST_F(GccJobTest, EndJobTexts)
{
    struct Case {
        const char* name;
        bool begun;
        int64_t flags;
        const char* bytes;
    };
    // The opening in the first two rows comes from BeginJob, the rest from EndJob. Bit 0 of the
    // flags adds PU0,0; ahead of NR; while the value 2 leaves that bit clear. In the last row bit
    // 0 is set but nothing goes out, as there is no job to end.
    const Case cases[] = {
        {"flag bit 0 returns the head first", true, 1, "IN;PA;SP0;VS15;PU0,0;NR;"},
        {"without the flag only the release", true, 2, "IN;PA;SP0;VS15;NR;"},
        {"no job begun sends nothing", false, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new device for each case starts with no job begun and an empty recording, so the bytes
        // compared belong to this case alone.
        OnMemory<CQV_MivoDeviceGcc> d(&m_Model);
        ASSERT_TRUE(d.Open());
        // BeginJob and EndJob are called directly here, without the full cut run, so the test
        // opens the device and then its port itself.
        ASSERT_TRUE(d.GetPort()->OpenPort(&Settings().m_Serial));
        if (c.begun) {
            EXPECT_TRUE(d.BeginJob());
        }
        // Returns true in the third case as well: ending a job that was never begun counts as
        // success, not as an error.
        EXPECT_TRUE(d.EndJob(c.flags));
        // Read from the live transport while the job is still open; the tests that run a whole cut
        // read m_LastSent afterwards instead.
        EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, c.bytes);
        d.CloseJob();
    }
}

TEST_F(GccJobTest, ParkFollowsTheAfterCutSetting)
{
    struct Case {
        const char* name;
        int32_t afterCut;
        const char* tail;
    };
    // The pen's last corner is the same in all three rows, so the tails differ only in the park.
    // For the advance, the largest x of the square is 5080, and 5080 + 1016 gives PU6096,0.
    const Case cases[] = {
        {"rewind", 0, "PD4064,1016;PU0,0;PG;"},
        // One inch past the largest x drawn.
        {"advance", 1, "PD4064,1016;PU6096,0;PG;"},
        {"nothing lifts the pen where it is", 2, "PD4064,1016;PU;PG;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().m_nAfterCut = c.afterCut;
        Settings().m_Tool0.m_dOvercut = 0.0;
        OnMemory<CQV_MivoDeviceGcc> d(&m_Model);
        EXPECT_TRUE(Cut(d));
        const std::string sent = d.m_Memory.m_LastSent;
        const std::string tail = c.tail;
        // Must come before the substr: the sizes are unsigned, so a text shorter than the tail
        // would wrap the subtraction round to a huge start position.
        ASSERT_GE(sent.size(), tail.size());
        EXPECT_EQ(sent.substr(sent.size() - tail.size()), tail);
    }
}

// A cutter that takes no byte of a piece once made the write loop try the same piece
// again without end; the job now ends with the write error.
TEST_F(GccJobTest, PieceThatWritesNothingEndsTheJob)
{
    OnMemory<CQV_MivoDeviceGcc> d(&m_Model);
    // One write goes through and the next takes no bytes. Outside the AirPrint slot the 37-byte
    // opening leaves in one write, which is why the recording below holds exactly the opening,
    // with no moves and no park after the error.
    d.m_Memory.m_nWritesBeforePull = 1;
    EXPECT_FALSE(Cut(d));
    EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_WRITE);
    EXPECT_EQ(d.m_Memory.m_LastSent, "IN;PA;SP0;VS12;FS50;AS0.2;TO0.250;AB;");
}

// Cancel stops the pen moves still pending, ends with error 6 and still parks the head
// with the page end.
TEST_F(GccJobTest, CancelStopsThePenMovesButParks)
{
    Settings().m_Tool0.m_dOvercut = 0.0;
    OnMemory<CQV_MivoDeviceGcc> d(&m_Model);
    d.m_Memory.m_nSlot = CQV_MivoUsb_Base::SLOT_AIRPRINT;
    int writes = 0;
    // Runs on each write. The opening takes writes 1 and 2 in pieces of 32 and 5 bytes, so the
    // third write is the first that carries pen moves, and the cancel falls in the middle of them.
    d.m_Memory.m_OnWrite = [&] {
        if (++writes == 3)
            m_Progress.SetCancelled(true);
    };
    EXPECT_FALSE(Cut(d));
    EXPECT_EQ(d.GetError(), 6);
    const std::string sent = d.m_Memory.m_LastSent;
    // The bound is 37 bytes of opening plus 60 of moves, without the park. As the 9 bytes of the
    // park are counted in what was sent, staying below 97 means at least 10 bytes of moves were
    // held back.
    EXPECT_LT(sent.size(), std::string("IN;PA;SP0;VS12;FS50;AS0.2;TO0.250;AB;").size() + strlen(kGccSquare));
    ASSERT_GE(sent.size(), 9u);
    EXPECT_EQ(sent.substr(sent.size() - 9), "PU0,0;PG;");
}

TEST_F(GccJobTest, SavePathWritesAPltFileAndOpensNoConnection)
{
    mivora_test::TempDir dir;
    // The typed name has another extension on purpose: the driver has to write sign.plt in its
    // place, and the last check makes sure that no sign.txt is left beside it.
    const std::string typed = dir.File("sign.txt");
    CQV_Path path(typed.c_str());
    Settings().m_Tool0.m_dOvercut = 0.0;
    OnMemory<CQV_MivoDeviceGcc> d(&m_Model);
    d.SetSaveFilePath(&path);
    EXPECT_TRUE(Cut(d));
    // Saving to a file must not even look for a cutter, so the count of searches stays at zero.
    EXPECT_EQ(d.m_Memory.m_nSearches, 0);
    EXPECT_EQ(m_Progress.GetStatusId(), 1244u);
    EXPECT_FALSE(m_Progress.m_bCanCancel);
    std::ifstream in(dir.File("sign.plt"), std::ios::binary);
    // The extra parentheses round the first iterator are needed: without them C++ reads the line
    // as the declaration of a function called file.
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(file, std::string("IN;PA;SP0;VS12;FS50;AS0.2;TO0.250;AB;") + kGccSquare + "PU0,0;PG;");
    EXPECT_FALSE(std::filesystem::exists(typed));
}

// With print and cut, the file opens with the mark commands: their escape byte, the
// origin and mark size, and the spans between the marks of the build.
TEST_F(GccJobTest, PrintAndCutFileCarriesTheMarkSpans)
{
    // The design, 4 by 2 inches at (2, 3), on the document's current page.
    CQV_MivoPage* page = new CQV_MivoPage(&m_Document);
    m_Document.AddPage(page);
    m_Document.SetCurrentPageObject(page);
    auto* design = new CQV_MivoObjectShape();
    // Document coordinates run at 96 to the inch: x from 192 to 576 is 4 inches, y from 288 to 480
    // is 2 inches.
    design->m_PathList.AddRect(CQV_Rect<double>(2 * 96, 3 * 96, 6 * 96, 5 * 96));
    design->UpdateBounds();
    page->AddObject(design, 0, nullptr);
    mivora_test::TempDir dir;
    CQV_Path path(dir.File("marks.plt").c_str());
    Settings().m_Tool0.m_dOvercut = 0.0;
    OnMemory<CQV_MivoDeviceGcc> d(&m_Model);
    d.SetSaveFilePath(&path);
    // Set before the cut, because the mark commands stand ahead of the job's opening in the file.
    d.SetPrintAndCut(true);
    EXPECT_TRUE(Cut(d));
    std::ifstream in(dir.File("marks.plt"), std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The -1 values cannot pass for a parsed zero. The variable used is filled by %n, which sscanf
    // does not count among its 5 results and reaches only if the final colon matched too;
    // otherwise it stays 0 and the last check of the test fails.
    int ox = -1, oy = -1, size = -1, u = -1, v = -1, used = 0;
    ASSERT_EQ(sscanf(file.c_str(), "\x1b.D4;%d;%d;%d:\x1b.D1;%d;%d:%n", &ox, &oy, &size, &u, &v, &used), 5) << file;
    EXPECT_EQ(ox, 0);
    EXPECT_EQ(oy, 0);
    // 15 mm marks at 1016 units an inch.
    EXPECT_EQ(size, 600);
    // The marks stand 5 mm plus a mark past the design: the spans are the design's
    // plus twice 20 mm. A vertical document gives the height first.
    const double d20 = 20.0 / 25.4 * 1016;
    // With 20 mm equal to 800 units, the first span is 2032 + 1600 = 3632 and the second 4064 +
    // 1600 = 5664. Swapped spans would miss by about 2000, far outside the tolerance of one unit.
    EXPECT_NEAR(u, 2 * 1016 + 2 * d20, 1.0);
    EXPECT_NEAR(v, 4 * 1016 + 2 * d20, 1.0);
    // The ordinary opening has to start right after the second mark command, with no byte between
    // them.
    EXPECT_EQ(file.substr(static_cast<size_t>(used), 10), "IN;PA;SP0;");
}

TEST_F(GccJobTest, PrintAndCutOriginIsTheJobCornerMovedByAMark)
{
    OnMemory<CQV_MivoDeviceGcc> d(&m_Model);
    CQV_MivoCommandBuilderBase* b = d.GetBuilder();
    ASSERT_NE(b, nullptr);
    // Builds a job of one line by hand, so its lowest corner is known without running a cut:
    // (1016.4, 2031.6), which the origin takes as 1016 and 2032 to within a unit.
    b->Begin();
    b->CutActionCut();
    b->MoveTo(1016.4, 2031.6);
    b->CutLine(1016.4, 2031.6, 3000, 4000);
    b->EndPath(0);
    // Without print and cut the origin stays.
    d.m_nOriginX = d.m_nOriginY = 7;
    d.AdjustPrintAndCutOrigin();
    EXPECT_EQ(d.m_nOriginX, 7);
    // The second call replaces the 7 set above and does not add to it: x becomes -1016 + 800 =
    // -216, and a sum that kept the old value would give -209 and fail.
    d.SetPrintAndCut(true);
    d.AdjustPrintAndCutOrigin();
    // 15 mm marks 5 mm apart: 20 mm, 800 units at 1016 an inch.
    EXPECT_NEAR(d.m_nOriginX, -1016 + 800, 1);
    EXPECT_NEAR(d.m_nOriginY, -2032 + 800, 1);
}

TEST_F(GccJobTest, JogsBeginTheJobAndMoveByTheStep)
{
    OnMemory<CQV_MivoDeviceGcc> d(&m_Model);
    ASSERT_TRUE(d.Open());
    ASSERT_TRUE(d.GetPort()->OpenPort(&Settings().m_Serial));
    // The argument of a jog is an index into these steps, not a distance: JogUp(2) moves by the 50
    // units stored here.
    Settings().m_nJogSteps[2] = 50;
    // Up lowers y, right lowers x on the GCC; the first jog begins the job.
    d.JogUp(2);
    d.JogRight(2);
    d.JogDown(2);
    d.JogLeft(2);
    // The moves are absolute, so the driver has to keep the position from jog to jog: (0,-50),
    // (-50,-50), (-50,0) and back to (0,0). The opening appears once, which shows that the later
    // jogs join the job the first one began.
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, "IN;PA;SP0;VS15;PU0,-50;PU-50,-50;PU-50,0;PU0,0;");
}

TEST_F(RolandJobTest, JogsMoveByTheStepAlongTheCuttersAxes)
{
    OnMemory<CQV_MivoDeviceRoland> d(&m_Model);
    ASSERT_TRUE(d.Open());
    ASSERT_TRUE(d.GetPort()->OpenPort(&Settings().m_Serial));
    Settings().m_nJogSteps[1] = 10;
    // On this cutter up lowers x and right raises y, unlike on the GCC, and no opening goes ahead
    // of the first jog.
    d.JogUp(1);
    d.JogRight(1);
    d.JogDown(1);
    d.JogLeft(1);
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, "PU-10,0;PU-10,10;PU0,10;PU0,0;");
}

TEST_F(GccJobTest, TestCutDrawsTheCrossInItsSquare)
{
    OnMemory<CQV_MivoDeviceGcc> d(&m_Model);
    // Both values are list indices that must show in the text below: quality 1 gives AS0.7 and
    // blade offset 5 gives TO0.500.
    Settings().m_Tool0.m_nQuality = 1;
    Settings().m_Tool0.m_nBladeOffsetIndex = 5;
    EXPECT_TRUE(d.TestCut(&m_Document));
    // The square has a side of 400 units, and both arms of the cross run from 86 to 314, 114 units
    // to each side of the centre at 200.
    EXPECT_EQ(d.m_Memory.m_LastSent,
              "IN;PA;SP0;AS0.7;TO0.500;VS12;FS50;"
              "PU86,200;PD314,200;PU200,86;PD200,314;PU0,0;PD0,400;PD400,400;PD400,0;PD0,0;PU;PG;");
    EXPECT_TRUE(d.TestMove(&m_Document));
    // m_LastSent now holds the move test alone; the text of the test cut before it is gone.
    EXPECT_EQ(d.m_Memory.m_LastSent, "IN;VS10;PA;PU0,500;PU500,500;PU0,0;PG;");
}

// A cutter on a pseudo-terminal that reads the first bytes of a job and then stops
// reading, as a jammed cutter does.
class StalledLine {
public:
    // Starts the reader in the body, after every member is initialised, since the thread uses the
    // limit, the counters and the terminal at once. When the limit is reached the thread ends but
    // the terminal stays open, so the writer meets a line that fills up, not one that hangs up.
    explicit StalledLine(size_t readLimit) : m_nLimit(readLimit)
    {
        m_Thread = std::thread([this] {
            char buffer[4096];
            while (!m_bStop && m_nRead < m_nLimit) {
                pollfd p{m_Pty.Leader(), POLLIN, 0};
                // Waits 10 ms at most, so the loop comes back to look at m_bStop even when no
                // bytes arrive; a plain read could block and keep the destructor waiting.
                if (poll(&p, 1, 10) <= 0)
                    continue;
                // Asks for no more than is left of the limit: with 1500 of 2000 bytes read, at
                // most 500 are taken, so the reader never drains more than the test allows.
                const ssize_t n = read(m_Pty.Leader(), buffer, std::min(sizeof buffer, m_nLimit - m_nRead));
                if (n > 0)
                    m_nRead += static_cast<size_t>(n);
            }
        });
    }
    // The flag is set before the join, or the join could wait for bytes that never come. The join
    // itself is required: destroying a std::thread that is still joinable ends the program, and
    // the terminal must outlive the last read.
    ~StalledLine()
    {
        m_bStop = true;
        if (m_Thread.joinable())
            m_Thread.join();
    }
    const std::string& Path() const { return m_Pty.Path(); }

private:
    size_t m_nLimit;
    std::atomic<size_t> m_nRead{0};
    std::atomic<bool> m_bStop{false};
    mivora_test::PseudoTerminal m_Pty;
    std::thread m_Thread;
};

// A cutter that stopped reading mid-job once kept the GCC's write loop trying for ever;
// the job now ends within the line's write time-out with the write error, logged in words.
TEST_F(GccJobTest, CutterThatStopsReadingEndsTheJobWithinTheTimeOut)
{
    StalledLine line(2000);
    // An empty path would leave the driver nothing to open, and the test would then fail for
    // another reason than the stalled line.
    ASSERT_FALSE(line.Path().empty());
    // Enough circles to fill every buffer between the driver and the stalled reader.
    std::vector<std::unique_ptr<CQV_MivoObjectShape>> circles;
    for (int i = 0; i < 60; ++i) {
        auto c = std::make_unique<CQV_MivoObjectShape>();
        // Ten circles to a row in six rows, 40 apart and 36 wide, so they do not touch. Circle 25
        // stands in column 5 of row 2, at x = 296 and y = 176.
        const double x = 96 + (i % 10) * 40, y = 96 + (i / 10) * 40;
        c->m_PathList.AddCircle(CQV_Rect<double>(x, y, x + 36, y + 36));
        c->m_Bounds = CQV_Rect<double>(x, y, x + 36, y + 36);
        // The job holds plain pointers while the vector circles owns the shapes. Moving the
        // unique_ptr on the next line does not move the shape, so the pointer stays valid until
        // the vector is destroyed.
        m_pJob->m_Objects.push_back(c.get());
        circles.push_back(std::move(c));
    }
    CQV_MivoCutterSettings& s = Settings();
    s.m_nConnectionKind = QV_PORT_SERIAL;
    s.GetPortOfKind(QV_PORT_SERIAL)->strPath = line.Path().c_str();
    s.m_Serial.nFlowControl = 0;
    s.m_Serial.nWriteTimeout = 500;
    // The plain driver, not the one on the recording transport: the write time-out has to be met
    // on a real serial line.
    CQV_MivoDeviceGcc d(&m_Model);
    // A steady clock is used because a change of the system time during the test would falsify the
    // measured span.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Cut(d));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_WRITE);
    EXPECT_LT(seconds, 3.0);
    // Takes the borrowed pointers out of the job before circles frees the shapes, since the job
    // outlives this function. The checks above do not return on failure, so this line is reached
    // in that case too.
    m_pJob->m_Objects.resize(1);
}

// --- Roland

std::string RolandHeader() { return std::string("\x1b" "E" "\x1b" "%-12345X@PJL ENTER LANGUAGE = CAMMGL3\n\x03;"); }

TEST_F(RolandJobTest, HeaderCarriesTheCropMarkSpans)
{
    CQV_MivoRegMarksBase* marks = m_Model.GetRegMarks();
    ASSERT_NE(marks, nullptr);
    marks->SetShow(true);
    marks->m_fSize = 10.0;
    // The area is 7.5 by 10 inches, or 7620 by 10160 units at 1016 an inch. A 10 mm mark is 400
    // units, and taking one off each side length gives the 7220 and 9760 expected below.
    marks->m_fMarkLeft = 0.5, marks->m_fMarkTop = 0.5, marks->m_fMarkRight = 8.0, marks->m_fMarkBottom = 10.5;
    struct Case {
        const char* name;
        int orientation;
        const char* spans;
    };
    // Half a mark is 200 units; the area less a mark is 7220 by 9760 units.
    const Case cases[] = {
        {"vertical document: width, then height", 1, " DO CROPMARK 200,200,7220,9760,3\n@PJL"},
        {"horizontal document: height, then width", 0, " DO CROPMARK 200,200,9760,7220,3\n@PJL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnMemory<CQV_MivoDeviceRoland> d(&m_Model);
        // JobHeader is called on its own here, without a cut that would prepare the device, so the
        // test binds the cutter and sets the orientation by hand.
        d.BindCutter(&m_Model);
        d.m_nOrientation = c.orientation;
        // The crop mark line goes in after the first @PJL and brings a second one for the ENTER
        // command. The literals are split after \x1b because a hex escape takes every hex digit
        // that follows, so an E written directly behind it would become part of the number.
        EXPECT_EQ(d.JobHeader(), std::string("\x1b" "E" "\x1b" "%-12345X@PJL") + c.spans +
                                     " ENTER LANGUAGE = CAMMGL3\n\x03;");
    }
    marks->SetShow(false);
}

TEST_F(RolandJobTest, PenDownStepsUnderThreeUnitsAreSkipped)
{
    struct Case {
        const char* name;
        int64_t x, y;
        bool sent;
    };
    // The distance counts from the last point sent, not the last one given: 103,100 is only 1 and
    // 2 units from the skipped 102,98 but 3 from 100,100, so it goes out. Three units along one
    // axis are enough. The first pen-down after a move goes out even at the same point, as the
    // blade has to come down there.
    const Case cases[] = {
        {"the first after a move is sent", 100, 100, true},
        {"2 and 2 units", 102, 98, false},
        {"3 units in x", 103, 100, true},
        {"3 units in y only", 103, 103, true},
        {"2 units in both", 105, 101, false},
    };
    OnMemory<CQV_MivoDeviceRoland> d(&m_Model);
    ASSERT_TRUE(d.Open());
    ASSERT_TRUE(d.GetPort()->OpenPort(&Settings().m_Serial));
    d.MoveTo(100, 100);
    std::string expected = "PU100,100;";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.LineTo(c.x, c.y);
        if (c.sent)
            expected += "PD" + std::to_string(c.x) + "," + std::to_string(c.y) + ";";
        // Compared after each step, so a move that is held back and sent late fails at its own
        // case.
        EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, expected);
    }
}

TEST_F(RolandJobTest, OutputLeavesInPiecesOf64Bytes)
{
    struct Case {
        const char* name;
        size_t length;
        std::vector<size_t> pieces;
    };
    // The 128-byte row guards the edge: an exact multiple of 64 must not be followed by an empty
    // third write.
    const Case cases[] = {
        {"130 bytes", 130, {64, 64, 2}},
        {"exactly two pieces", 128, {64, 64}},
        {"shorter than a piece", 63, {63}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnMemory<CQV_MivoDeviceRoland> d(&m_Model);
        ASSERT_TRUE(d.Open());
        ASSERT_TRUE(d.GetPort()->OpenPort(&Settings().m_Serial));
        // Fills the output buffer directly, so the splitting is tested without depending on the
        // length of any command.
        d.m_Output.assign(c.length, 'A');
        d.Flush();
        EXPECT_EQ(d.m_Memory.m_pTransport->m_WriteSizes, c.pieces);
        EXPECT_TRUE(d.m_Output.empty());
        d.CloseJob();
    }
}

// Roland writes once ignored a cutter that took no bytes: the job reported success.
TEST_F(RolandJobTest, ShortWriteEndsWithTheWriteError)
{
    OnMemory<CQV_MivoDeviceRoland> d(&m_Model);
    // Two writes succeed and the third takes nothing, so the error arises in the middle of the job
    // and must still reach the result of the cut.
    d.m_Memory.m_nWritesBeforePull = 2;
    EXPECT_FALSE(Cut(d));
    EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_WRITE);
}

TEST_F(RolandJobTest, CancelStopsThePenMovesButParks)
{
    Settings().m_Tool0.m_dOvercut = 0.0;
    OnMemory<CQV_MivoDeviceRoland> d(&m_Model);
    int writes = 0;
    d.m_Memory.m_OnWrite = [&] {
        // The user cancels while the first pen-down is written: it completes, no
        // further pen move goes out, the park does.
        if (++writes == 4)
            m_Progress.SetCancelled(true);
    };
    EXPECT_FALSE(Cut(d));
    EXPECT_EQ(d.GetError(), 6);
    // An exact comparison shows both halves of the rule: the pen-downs to the remaining corners
    // are missing, and PU0,0; still follows the one that was under way.
    EXPECT_EQ(d.m_Memory.m_LastSent, RolandHeader() + "IN;PA;PU4064,4064;PD4064,5080;PU0,0;");
}

TEST_F(RolandJobTest, BladeOffsetPointsLieWithinTheOffsetOfTheOutline)
{
    PointsNearTheOutline<CQV_MivoCutter_Roland, CQV_MivoDeviceRoland>(*this, 12.0, 12.0);
}

TEST_F(GccJobTest, BladeOffsetIsLeftToTheCutter)
{
    // The GCC gets the blade offset as a TO command in its opening, such as TO0.250, and
    // compensates for it itself. Its points are therefore checked with 0.0 where the Roland's are
    // checked with 12.0.
    PointsNearTheOutline<CQV_MivoCutter_Gcc, CQV_MivoDeviceGcc>(*this, 12.0, 0.0);
}

// --- the model entries

TEST(GccModelEntries, IndexMapRecordsAndRanges)
{
    struct Case {
        const char* name;
        int64_t index;
        const char* record;
        int64_t speedMax, forceMax;
    };
    // Several indices can share one record, and the map does not end at the fallback: 23 is the
    // GCC record, 24 and 25 lead to records of their own, and an index past the map, such as 40,
    // comes back to GCC.
    const Case cases[] = {
        {"AR24", 0, "AR24", 13, 50},
        {"Expert 52 uses the Expert 24 record", 4, "Expert 24", 13, 50},
        {"Expert II 52 is slower than its 24", 8, "Expert II 24", 15, 70},
        {"Jaguar IV", 13, "Jaguar IV", 51, 120},
        {"Sable", 22, "Sable", 13, 50},
        {"the fallback record", 23, "GCC", 10, 50},
        {"Puma II, not listed", 24, "Puma II", 20, 80},
        {"Bobcat, not listed", 25, "Bobcat", 20, 80},
        {"past the map", 40, "GCC", 10, 50},
    };
    // One cutter walks through all the rows, so the settings are fetched again after each
    // SetModelIndex; a pointer kept from an earlier row could belong to another record.
    CQV_MivoCutter_Gcc gcc;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gcc.SetModelIndex(c.index);
        EXPECT_STREQ(gcc.GetSettings()->GetModelKey().GetString(), c.record);
        int64_t lo = 0, hi = 0;
        gcc.GetSpeedRange(&lo, &hi);
        EXPECT_EQ(lo, 1);
        EXPECT_EQ(hi, c.speedMax);
        gcc.GetForceRange(&lo, &hi);
        EXPECT_EQ(hi, c.forceMax);
        EXPECT_EQ(gcc.GetOriginCorner(), 3);
    }
    DropListProbe probe;
    gcc.FillModelList(probe.list);
    ASSERT_GE(ListTexts(probe).size(), 5u);
    // The list names the model the user picks, not the record behind it: entry 4 reads Expert 52,
    // although index 4 uses the Expert 24 record above.
    EXPECT_EQ(ListTexts(probe)[4], "Expert 52");
}

TEST(RolandModelEntries, IndexMapCornersAndRanges)
{
    struct Case {
        const char* name;
        int64_t index;
        const char* record;
        int corner;
        int64_t speedMin, speedMax;
    };
    // An index past the list falls back to the GX at index 2, not to the last entry. That matters
    // because the STIKA, the last one, has another origin corner and a speed range that starts at
    // 12.
    const Case cases[] = {
        {"CX", 0, "CX", 2, 1, 50},
        {"GS", 1, "GS", 2, 1, 50},
        {"index 2 is the GX", 2, "GX", 2, 1, 50},
        {"PNC", 3, "PNC", 2, 1, 50},
        {"STIKA: top left, 12 to 40", 4, "STIKA", 0, 12, 40},
        {"past the list: the GX", 5, "GX", 2, 1, 50},
        {"far past the list: the GX", 9, "GX", 2, 1, 50},
    };
    CQV_MivoCutter_Roland roland;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        roland.SetModelIndex(c.index);
        EXPECT_STREQ(roland.GetSettings()->GetModelKey().GetString(), c.record);
        EXPECT_EQ(roland.GetOriginCorner(), c.corner);
        int64_t lo = 0, hi = 0;
        roland.GetSpeedRange(&lo, &hi);
        EXPECT_EQ(lo, c.speedMin);
        EXPECT_EQ(hi, c.speedMax);
    }
}

// --- the GCC settings family

TEST(GccSettings, QualityOffsetAndOvercutLists)
{
    CQV_MivoCutter_Gcc gcc;
    CQV_MivoCutterSettings_GccJaguarIV jaguar(&gcc, "Jaguar IV");
    CQV_MivoCutterSettings_GccAr24 ar24(&gcc, "AR24");
    CQV_MivoCutterSettings_GccPumaIII puma(&gcc, "Puma III");
    struct Case {
        const char* name;
        CQV_MivoCutterSettings_Gcc* s;
        int64_t quality;
        const char* command;
        const char* text;
    };
    // The same index means different things from model to model: quality 3 is Fair with AS2.8 on
    // the Jaguar, Draft with AS2.8 on the Puma, and past the list on the AR24. Past its list a
    // model still sends AS0.2, but its text is empty.
    const Case cases[] = {
        {"Jaguar fair", &jaguar, 3, "AS2.8;", "Fair"},
        {"Jaguar draft", &jaguar, 4, "AS4.2;", "Draft"},
        {"Jaguar small letter", &jaguar, 0, "AS0.2;", "Small Letter"},
        {"Jaguar past its list", &jaguar, 5, "AS0.2;", ""},
        {"AR24 past its list", &ar24, 3, "AS0.2;", ""},
        {"AR24 draft", &ar24, 1, "AS0.7;", "Draft"},
        {"Puma fair", &puma, 2, "AS1.4;", "Fair"},
        {"Puma draft", &puma, 3, "AS2.8;", "Draft"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.s->m_Tool0.m_nQuality = c.quality;
        CQV_String text;
        c.s->GetQualityCommand(0, text);
        EXPECT_STREQ(text.GetString(), c.command);
        // The string still holds the command from the call before, so the rows that expect an
        // empty text also show that GetQualityText clears it.
        c.s->GetQualityText(0, text);
        EXPECT_STREQ(text.GetString(), c.text);
    }
    struct Offset {
        int64_t index;
        double mm;
        const char* command;
    };
    // The list has eight entries, 0 to 7. Indices 9 and -1 lie outside it and count as no offset,
    // yet the command is still formed, as TO0.000.
    for (const Offset& o : {Offset{4, 0.3, "TO0.300;"}, Offset{9, 0.0, "TO0.000;"}, Offset{7, 1.0, "TO1.000;"},
                            Offset{-1, 0.0, "TO0.000;"}}) {
        SCOPED_TRACE(o.index);
        ar24.m_Tool0.m_nBladeOffsetIndex = o.index;
        EXPECT_DOUBLE_EQ(ar24.GetBladeOffsetMm(0), o.mm);
        CQV_String text;
        ar24.GetBladeOffsetCommand(0, text);
        EXPECT_STREQ(text.GetString(), o.command);
    }
    // The overcut list goes up by 0.25 mm, so index 4 is 1 mm, and 1 / 25.4 * 1016 gives the 40
    // units expected.
    ar24.m_nUnitsPerInchX = 1016;
    ar24.m_Tool0.m_nOvercutIndex = 4;
    EXPECT_EQ(ar24.GetOvercutUnits(0), 40);
    EXPECT_TRUE(ar24.HasOvercut(0));
    ar24.m_Tool0.m_nOvercutIndex = 0;
    EXPECT_EQ(ar24.GetOvercutUnits(0), 0);
    EXPECT_FALSE(ar24.HasOvercut(0));
    // The list has 13 entries, so 13 is the first index past it: the overcut is then zero and its
    // command stays empty.
    ar24.m_Tool0.m_nOvercutIndex = 13;
    EXPECT_DOUBLE_EQ(ar24.GetOvercutMm(0), 0.0);
    CQV_String none;
    ar24.GetOvercutCommand(0, none);
    EXPECT_EQ(none.GetLength(), 0u);

    DropListProbe probe;
    ar24.FillBladeOffsetList(probe.list);
    EXPECT_EQ(ListTexts(probe), (std::vector<std::string>{"0.0 (None)", "0.175", "0.25", "0.275", "0.3", "0.5", "0.75",
                                                      "1.0"}));
    // The same probe is filled again: 13 entries, and not 21, show that filling replaces the eight
    // blade offsets listed before.
    ar24.FillOvercutList(probe.list);
    EXPECT_EQ(ListTexts(probe).size(), 13u);
    EXPECT_EQ(ListTexts(probe)[2], "0.50");
    jaguar.FillQualityList(probe.list);
    EXPECT_EQ(ListTexts(probe), (std::vector<std::string>{"Small Letter", "Fine", "Normal", "Fair", "Draft"}));
}

TEST(GccSettings, ModelResetsEveryGroupWhateverTheMask)
{
    CQV_MivoCutter_Gcc gcc;
    CQV_MivoCutterSettings_GccBengal s(&gcc, "Bengal");
    // Each value set here differs from the one expected after the reset, so a group left out
    // because of the mask would keep it and fail.
    s.m_nConnectionKind = QV_PORT_SERIAL;
    s.m_Serial.nTcpPort = 1;
    s.m_Tool0.m_nBladeOffsetIndex = 7;
    s.m_Tool0.m_nQuality = 1;
    s.m_bUseSoftwareSpeedForce = false;
    s.m_nLaserOffsetX = 5;
    // The mask has a single bit set, yet the connection, tool, speed and laser values all have to
    // return to their defaults.
    s.ResetDefaults(0x1);
    EXPECT_EQ(s.m_nConnectionKind, QV_PORT_USB);
    EXPECT_EQ(s.m_ConnectionMask, 0x23);
    EXPECT_EQ(s.m_Serial.nTcpPort, 9100);
    EXPECT_EQ(s.m_Serial.nBaudRate, 9600);
    EXPECT_EQ(s.m_Tool0.m_nBladeOffsetIndex, 2);
    EXPECT_EQ(s.m_Tool0.m_nQuality, 0);
    EXPECT_TRUE(s.m_bUseSoftwareSpeedForce);
    EXPECT_EQ(s.m_nLaserOffsetX, 0);
    EXPECT_EQ(s.m_nSensorOffsetX, 0);
    EXPECT_EQ(s.m_nCompStyle, 1);
    EXPECT_EQ(s.GetRegMarksReadMode(), 2);
    EXPECT_EQ(s.m_ExtraOptions, 8);
    // Only the two bits of 0x80004 are checked; the other dialog options may be set or not.
    EXPECT_EQ(s.m_DialogOptions & 0x80004, 0x80004u);
}

TEST(GccSettings, BuiltInPresets)
{
    CQV_MivoCutter_Gcc gcc;
    // No model index is chosen first, so these are the presets of the model a new cutter starts
    // with.
    CQV_MivoCutterSettings* s = gcc.GetSettings();
    EXPECT_EQ(s->GetBladePresetManager()->GetStandardCount(), 3);
    CQV_MivoCutMaterialPresetManager* m = s->GetMaterialPresetManager();
    EXPECT_EQ(m->GetStandardCount(), 9);
    CQV_MivoCutMaterialPreset* custom = m->GetCustom(nullptr);
    // Stops the test here if there is no custom preset, since the next two lines read through the
    // pointer.
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->m_nSpeed, 5);
    EXPECT_EQ(custom->m_nPressure, 14);
}

}  // namespace

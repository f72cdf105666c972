// The Silhouette, CAMEO and Portrait drivers on a recording transport (the CAMEO's square
// is in the brands' table): the GPGL text of the header, pen moves and trailer, the
// copies, the bounded waits for a cutter that does not answer, Cancel, a failing write,
// and the mark-search reply rules.
#include "app/cutting/drivers/CQV_MivoDeviceSilhouette.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "BrandJobFixture_p.h"
#include "GpglTestCut_p.h"
#include "app/cutting/models/CQV_MivoCutter_Silhouette.h"
#include "app/cutting/drivers/CQV_MivoDeviceSilhouetteCameo.h"
#include "app/cutting/commands/CQV_MivoSilhouetteCommandBuilder.h"
#include "toolkit/core/CQV_LogFile.h"

namespace {

// The tests queue this status answer, the digit 0 and ETX, to let a driver past its wait for the
// cutter.
const std::string kReady = std::string("0") + '\x03';
// ESC and ENQ, the status query. The silent cutter's test also uses it as a set of characters, to
// show that no other byte was sent.
const std::string kQuery = "\x1b\x05";

// The text with every ETX shown as '|' and every other control byte as <hex>.
std::string Shown(const std::string& bytes)
{
    std::string out;
    // The loop variable is unsigned so that a byte from 0x80 up compares as large and is kept as
    // it is. As a signed char it would be negative, fall below 0x20 and be shown as a control
    // byte.
    for (unsigned char c : bytes) {
        if (c == 0x03) {
            out += '|';
        } else if (c < 0x20) {
            char hex[8];
            snprintf(hex, sizeof hex, "<%02X>", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Every match of the pattern in the text, in order.
std::vector<std::string> AllMatches(const std::string& text, const char* pattern)
{
    // The iterators refer to this object, so it has to be a named variable that lives through the
    // whole loop.
    const std::regex re(pattern);
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back(it->str());
    return out;
}

// The CAMEO driver with the variant a test gives it.
template <class Driver>
class WithVariant : public OnMemory<Driver> {
public:
    using OnMemory<Driver>::OnMemory;
    // Overrides the driver's own answer, so that a test can pick the branches of either variant.
    // Set the field before the driver is opened; left alone it means variant 1.
    int64_t GetCameoVariant() const override { return m_nVariant; }
    int64_t m_nVariant = 1;
};

template <class Model>
class GpglJobTest : public BrandJobTest<Model> {
public:
    void SetUp() override
    {
        BrandJobTest<Model>::SetUp();
        // A 12 by 12 inch mat.
        this->m_Document.m_MatWidth = 12000;
        // Mat sizes are in thousandths of an inch. 12000 is 12 inches, which the header prints as
        // 6096 units: 508 to the inch, or 20 to the millimetre.
        this->m_Document.m_MatHeight = 12000;
        this->m_Document.m_Orientation = 0;
        // This global outlives a test, so it is set before each one rather than left at whatever
        // an earlier test gave it.
        g_nSilhouetteOvercut = 0;
    }
    // The driver on memory, found and opened, its cutter answering the status query.
    template <class Driver>
    void Answering(Driver& d, int readies = 1)
    {
        // A failing assertion returns from this helper alone; the calling test is marked as failed
        // but runs on.
        ASSERT_TRUE(d.Open());
        d.m_bOpened = d.GetPort()->OpenPort(&this->Settings().m_Serial);
        ASSERT_TRUE(d.m_bOpened);
        // With readies at 0 the port is open and no answer is queued, which is how a test gets a
        // cutter that stays silent.
        for (int i = 0; i < readies; ++i)
            d.m_Memory.m_pTransport->m_Answers.push_back(kReady);
    }
    // Owns the shapes that a test adds to the job, where they are held by raw pointer. As a member
    // of the fixture it keeps them alive until the test body has ended.
    std::vector<std::unique_ptr<CQV_MivoObjectShape>> m_Extra;
};

// A progress window whose user presses Cancel after a number of commands went out.
class CancelAfter : public CQV_MivoProgress {
public:
    explicit CancelAfter(long steps) : m_nSteps(steps) {}
    void Increment(long delta) override
    {
        CQV_MivoProgress::Increment(delta);
        // The comparison is with exactly 0, so the flag is set once, on the call that uses up the
        // count: with 2, the second call cancels. A count that starts at 0 goes straight to -1 and
        // does not cancel.
        if (--m_nSteps == 0)
            m_bCancelled = true;
    }
    long m_nSteps;
};

using SilhouetteTest = GpglJobTest<CQV_MivoCutter_Silhouette>;
using CameoTest = GpglJobTest<CQV_MivoCutter_SilhouetteCameo>;
using PortraitTest = GpglJobTest<CQV_MivoCutter_SilhouettePortrait>;

}  // namespace

TEST_F(SilhouetteTest, SdHeaderOnA12InchMat)
{
    OnMemory<CQV_MivoDeviceSilhouette> d(&m_Model);
    d.BindJob(&m_Document, Job(), &m_JobList);
    m_Model.SetModelIndex(0);
    // The mat has to be worked out before the header is built, since the header prints its size.
    // No port is opened: the text is read from the driver's buffer.
    d.ComputeMatAndMarks(m_Model.GetSettings()->GetRegMarks());
    d.BuildHeader();
    // H - 31 = 6065 is larger than trunc(6096 - 203.2) = 5892.
    EXPECT_EQ(Shown(d.GetBuffer()), "|FC0|TB99|FM1|TB50,0|FO6096|&100,100,100|\\29,29|Z6065,5892|FX15,0|!5,0|L0|");
}

TEST_F(SilhouetteTest, SmallMarkAreaIsRaisedTo127Units)
{
    OnMemory<CQV_MivoDeviceSilhouette> d(&m_Model);
    d.BindJob(&m_Document, Job(), &m_JobList);
    CQV_MivoRegMarksBase* marks = m_Model.GetSettings()->GetRegMarks();
    // The marks lie 0.2 apart in both directions, so both extents have to come out at the floor.
    // 127 units are a quarter of an inch at 508 to the inch.
    marks->m_fMarkLeft = 1.0;
    marks->m_fMarkTop = 1.0;
    marks->m_fMarkRight = 1.2;
    marks->m_fMarkBottom = 1.2;
    d.ComputeMatAndMarks(marks);
    EXPECT_EQ(d.m_nMarkExtentA, 127);
    EXPECT_EQ(d.m_nMarkExtentB, 127);
}

TEST_F(SilhouetteTest, PenMoveTexts)
{
    OnMemory<CQV_MivoDeviceSilhouette> d(&m_Model);
    d.MoveTo(10, 20);
    // The first line after a move opens the run as "D40,30" and the next one adds ",60,50" to it,
    // so two calls make one D command.
    d.LineTo(30, 40);
    d.LineTo(50, 60);
    d.MoveTo(0, 0);
    // y first; the run has no ETX and ends at the next move's "L0".
    EXPECT_EQ(Shown(d.GetBuffer()), "L0|M20,10|D40,30,60,50L0|M0,0|");
}

TEST_F(PortraitTest, OptionFlagMovesEveryMove40Up)
{
    std::string sent[2];
    for (int flag = 0; flag < 2; ++flag) {
        m_Model.m_Settings.m_bUseCuttingMat = flag == 1;
        // A new driver for each flag value keeps the two recorded texts apart. The fixture's
        // settings are shared, so the flag is set before the driver is made.
        WithVariant<CQV_MivoDeviceSilhouettePortrait> d(&m_Model);
        Answering(d);
        ASSERT_TRUE(Cut(d));
        sent[flag] = Shown(d.m_Memory.m_LastSent);
    }
    const std::string header = "<1B><05>FN0|FC0|TB50,0|\\30,0|Z6065,5892|FX10,0|!4,0|L0|";
    EXPECT_EQ(sent[0].substr(0, header.size()), header) << sent[0];
    // The matches hold iterators into the two sent texts, which therefore must not change until
    // the numbers have been read.
    std::smatch a, b;
    const std::regex move("L0\\|M(-?\\d+),(-?\\d+)\\|");
    // The search begins behind the header, because the header itself ends in "L0|" and the first
    // move of the job is wanted. The length of the first text's header serves for both.
    ASSERT_TRUE(std::regex_search(sent[0].cbegin() + static_cast<long>(header.size()), sent[0].cend(), a, move));
    ASSERT_TRUE(std::regex_search(sent[1].cbegin() + static_cast<long>(header.size()), sent[1].cend(), b, move));
    // The first number of the move grows by 40 units, which is 2 mm, and the second stays the
    // same.
    EXPECT_EQ(std::stoi(b[1]) - std::stoi(a[1]), 40);
    EXPECT_EQ(std::stoi(b[2]), std::stoi(a[2]));
}

TEST_F(SilhouetteTest, SerpentineCopies)
{
    OnMemory<CQV_MivoDeviceSilhouette> d(&m_Model);
    Answering(d);
    d.GetBuilder()->Begin();
    // The job is a single move, so each copy shows up in the sent text as one M command that gives
    // its offset.
    d.GetBuilder()->MoveTo(0, 0);
    d.m_nInnerCopies = 3;
    d.m_nOuterCopies = 2;
    d.m_nCopyStepX = 1000;
    d.m_nCopyStepY = 700;
    EXPECT_TRUE(d.SendCommands(nullptr));
    const std::vector<std::string> moves = AllMatches(d.m_Memory.m_pTransport->m_Sent, "M-?\\d+,-?\\d+");
    // The second number is x. The first row steps it by 1000 up to 2000, then y goes up by 700 and
    // the second row runs back from 2000 to 0, which spares the head the long way back between
    // rows.
    const std::vector<std::string> expected = {"M0,0", "M0,1000", "M0,2000", "M700,2000", "M700,1000", "M700,0"};
    EXPECT_EQ(moves, expected);
}

TEST_F(SilhouetteTest, SilentCutterEndsWithNoStatusWithinItsBound)
{
    OnMemory<CQV_MivoDeviceSilhouette> d(&m_Model);
    ASSERT_TRUE(d.Open());
    // A short wait keeps the test quick. The limit of 2000 ms below leaves a wide margin over
    // these 300 ms for a slow machine.
    d.m_nStatusWaitMs = 300;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Cut(d));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_NO_REPLY);
    EXPECT_LT(ms.count(), 2000);
    // Only status queries went out: no job for a cutter that does not answer.
    const std::string& sent = d.m_Memory.m_LastSent;
    // An empty text would pass the next check as well, so at least one whole query is asked for
    // first.
    ASSERT_GE(sent.size(), kQuery.size());
    EXPECT_EQ(sent.find_first_not_of(kQuery), std::string::npos);
}

TEST_F(SilhouetteTest, CancelDuringTheStatusWaitEndsItAtOnce)
{
    OnMemory<CQV_MivoDeviceSilhouette> d(&m_Model);
    Answering(d, 0);
    int writes = 0;
    // No answer is queued, so the writes counted here are repeated status queries. Cancel comes
    // with the third one, while the driver is still waiting.
    d.m_Memory.m_pTransport->m_OnWrite = [&] {
        if (++writes == 3)
            m_Progress.m_bCancelled = true;
    };
    const auto start = std::chrono::steady_clock::now();
    Cut(d);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_EQ(d.GetError(), kMivoGpglCancelled);
    EXPECT_LT(ms.count(), 500);
}

TEST_F(SilhouetteTest, CancelMidJobSendsNoTrailer)
{
    OnMemory<CQV_MivoDeviceSilhouette> d(&m_Model);
    Answering(d);
    CancelAfter progress(2);
    // A cancelled job returns true, so a caller has to read the error code to tell it from a
    // finished one. CutJob is called directly to pass in this test's own progress object.
    EXPECT_TRUE(d.CutJob(&Settings(), &progress));
    EXPECT_EQ(d.GetError(), kMivoGpglCancelled);
    // The header's "&100,100,100" cannot match this text, since "&1" is followed there by a 0 and
    // not by a comma.
    EXPECT_EQ(d.m_Memory.m_LastSent.find("&1,1,1"), std::string::npos);
}

TEST_F(SilhouetteTest, FailingWriteEndsTheJobWithTheWriteError)
{
    // Pins the send loop that carried on after a failed write and reported success.
    OnMemory<CQV_MivoDeviceSilhouette> d(&m_Model);
    d.m_Memory.m_nWritesBeforePull = 2;
    Answering(d);
    // Small chunks split the job into many writes, so the failure falls in the middle of it and
    // the send loop has to stop there.
    d.m_nWriteChunk = 16;
    // A long job, so that the buffer is flushed before the trailer.
    for (int i = 0; i < 20; ++i) {
        auto* extra = new CQV_MivoObjectShape;
        extra->m_PathList.AddRect(CQV_Rect<double>(96 + i, 96, 192 + i, 192));
        // The bounds are a field of their own and are set to the same rectangle as the path. The
        // squares are shifted by 1 from one to the next, so no two are equal.
        extra->m_Bounds = CQV_Rect<double>(96 + i, 96, 192 + i, 192);
        m_Extra.emplace_back(extra);
        Job()->m_Objects.push_back(extra);
    }
    EXPECT_FALSE(Cut(d));
    EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_WRITE);
}

namespace {

struct ReplyCase {
    const char* name;
    // One entry is one piece as it arrives, which need not be a whole reply.
    std::vector<std::string> answers;
    bool found;
};

// The reply a driver reads from a cutter that gives these answers in turn.
template <class Driver>
void ExpectReply(Driver& d, const ReplyCase& c, CQV_MivoCutterSettings& settings)
{
    ASSERT_TRUE(d.Open());
    ASSERT_TRUE(d.GetPort()->OpenPort(&settings.m_Serial));
    // A small margin and a very high scan rate keep the bounded wait short, so that a case without
    // a usable reply does not hold up the tests.
    d.m_nSearchMarginMs = 200;
    d.m_nScanUnitsPerSecond = 1000000;
    for (const std::string& a : c.answers)
        d.m_Memory.m_pTransport->m_Answers.push_back(a);
    EXPECT_EQ(d.ReadSearchReply(), c.found);
}

}  // namespace

TEST_F(SilhouetteTest, SearchReplyRule)
{
    // A reply counts once it holds a space and is closed by ETX. "0" with ETX has no space, so it
    // is passed over like a status answer; " 0" has the space but no ETX, so the pieces are joined
    // until ",0" and ETX arrive.
    const ReplyCase cases[] = {
        {"a space, zeros and ETX: found", {" 0,0\x03"}, true},
        {"a one: not found", {" 1\x03"}, false},
        {"no space yet keeps polling", {"0\x03", " 0,0\x03"}, true},
        {"the reply may come in pieces", {" 0", ",0\x03"}, true},
        {"nothing ever: the bound ends it", {"0\x03"}, false},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        OnMemory<CQV_MivoDeviceSilhouette> d(&m_Model);
        ExpectReply(d, c, Settings());
    }
}

TEST_F(CameoTest, VariantTwoReplyRule)
{
    // Variant 2 can also say no without a space, but it takes the whole "1111000": the shorter
    // "11" with ETX decides nothing, and the reply after it is still read.
    const ReplyCase cases[] = {
        {"a space and a zero: found", {" 0\x03"}, true},
        {"1111000 before any space: not found", {"1111000\x03"}, false},
        {"11 and ETX keeps polling", {"11\x03", " 0\x03"}, true},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        WithVariant<CQV_MivoDeviceSilhouetteCameo> d(&m_Model);
        d.m_nVariant = 2;
        ExpectReply(d, c, Settings());
    }
}

TEST_F(CameoTest, SearchRetriesMoveTheSensor)
{
    struct Case {
        const char* name;
        int64_t variant;
        int mode;
        int searches;
        // This text has to occur somewhere in what was sent; its position is not checked.
        const char* start;
    };
    const Case cases[] = {
        {"variant 1, mode 2: the search and six retries", 1, 2, 7, "FN0|!10,0|TB99"},
        {"variant 2, mode 2: one TB123 block", 2, 2, 1, "FN0|TB50,0|TB99"},
        {"variant 2, mode 6: the block starts at TB99", 2, 6, 1, "TB99|TB52,2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WithVariant<CQV_MivoDeviceSilhouetteCameo> d(&m_Model);
        d.m_nVariant = c.variant;
        ASSERT_TRUE(d.Open());
        ASSERT_TRUE(d.GetPort()->OpenPort(&Settings().m_Serial));
        d.m_nMarkOriginA = 1000;
        d.m_nMarkOriginB = 2000;
        d.m_nSearchMarginMs = 100;
        d.m_nScanUnitsPerSecond = 1000000;
        // Every reply fails.
        for (int i = 0; i < 8; ++i)
            d.m_Memory.m_pTransport->m_Answers.push_back(" 1\x03");
        // Eight answers are queued for seven searches at most, so a search fails by its reply and
        // not by running out of time.
        EXPECT_FALSE(d.SearchRegMarks(c.mode));
        std::string sent = Shown(d.m_Memory.m_pTransport->m_Sent);
        // The comma ends the number, so that a longer one with the same first digits is not
        // counted.
        const std::string search = c.variant == 2 ? "TB123," : "TB23,";
        int searches = 0;
        for (size_t at = sent.find(search); at != std::string::npos; at = sent.find(search, at + 1))
            ++searches;
        EXPECT_EQ(searches, c.searches);
        EXPECT_NE(sent.find(c.start), std::string::npos) << sent;
        if (c.variant == 1) {
            const std::vector<std::string> moves = AllMatches(sent, "M\\d+,\\d+");
            // The first move is each origin plus 100, with origin B written first: 2000 and 1000
            // give M2100,1100. The retries shift that point by (0,50), (0,100), (50,50), (50,100),
            // (0,-50) and (0,-100), always from the first point and not from the last try.
            const std::vector<std::string> expected = {"M2100,1100", "M2100,1150", "M2100,1200", "M2150,1150",
                                                       "M2150,1200", "M2100,1050", "M2100,1000"};
            EXPECT_EQ(moves, expected);
        }
    }
}

TEST_F(SilhouetteTest, TestMoveLowersTheMarkOriginOfAVerticalPage)
{
    struct Case {
        const char* name;
        int32_t orientation;
        int64_t after1, after2;
    };
    const Case cases[] = {
        {"vertical: 4 lower on every call", 1, 96, 92},
        {"horizontal: unchanged", 0, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Document.m_Orientation = c.orientation;
        OnMemory<CQV_MivoDeviceSilhouette> d(&m_Model);
        // The origin belongs to the driver and is not worked out again between the calls, so the
        // shift adds up: 100, 96, 92.
        d.m_nMarkOriginA = 100;
        EXPECT_TRUE(d.TestMove(&m_Document));
        EXPECT_EQ(d.m_nMarkOriginA, c.after1);
        EXPECT_TRUE(d.TestMove(&m_Document));
        EXPECT_EQ(d.m_nMarkOriginA, c.after2);
        // Pairs go out y first.
        EXPECT_NE(Shown(d.m_Memory.m_LastSent).find("M0,500|L0|M0,0|D0,0|"), std::string::npos)
            << Shown(d.m_Memory.m_LastSent);
    }
}

TEST_F(SilhouetteTest, TestMovePointsTheLogAtTheCutterLog)
{
    // Declared before the driver, so that it is destroyed after it and the driver's pointer to it
    // stays valid.
    CQV_LogFile log;
    OnMemory<CQV_MivoDeviceSilhouette> d(&m_Model);
    d.SetLog(&log);
    EXPECT_TRUE(d.TestMove(&m_Document));
    EXPECT_EQ(d.m_Memory.GetLog(), &log);
}

// A test cut whose port closed (or whose cable was pulled) never reports success.
TEST_F(SilhouetteTest, TestCutFailsUnlessThePatternWentOut)
{
    // The text is split into separate literals because a hex escape takes in as many hex digits as
    // follow: "\x03F" would be read as one character, 0x3F, and the F of FX or FH would be lost.
    gpgl_test_cut::ExpectTestCutsTellThePort<CQV_MivoDeviceSilhouette>(&m_Model, Settings(),
                                                                       "!7,0\x03" "FX22,0\x03" "FH\x03");
}

TEST_F(CameoTest, TestCutFailsUnlessThePatternWentOut)
{
    gpgl_test_cut::ExpectTestCutsTellThePort<CQV_MivoDeviceSilhouetteCameo>(&m_Model, Settings(),
                                                                            "D100,100,200,0,0,0\x03");
}

// A jog on a closed or pulled port fails with the reason and counts no move.
TEST_F(SilhouetteTest, JogsFailUnlessTheMoveWentOut)
{
    gpgl_test_cut::ExpectJogsTellThePort<CQV_MivoDeviceSilhouette>(&m_Model, Settings(), true);
}

TEST_F(CameoTest, JogsFailUnlessTheMoveWentOut)
{
    gpgl_test_cut::ExpectJogsTellThePort<CQV_MivoDeviceSilhouetteCameo>(&m_Model, Settings(), true);
}

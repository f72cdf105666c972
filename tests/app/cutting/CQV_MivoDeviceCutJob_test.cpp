// A one-square page taken through the whole cut frame of a test HPGL brand: binding,
// build through the cut road, placement, the send over a memory transport, parking, and
// the file the cut is saved into instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "TestCutter_p.h"
#include "TestHpglDevice_p.h"
#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/drivers/CQV_MivoLocalNetworkCommand.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/records/CQV_MivoCutterSettingsToolData.h"
#include "app/cutting/drivers/CUT_JOB.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/cutting/commands/HPGL_COMMAND_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/core/CQV_Path.h"

namespace {

// A file that cannot be opened reads as an empty string, so a comparison with expected bytes fails
// for a missing file just as it does for an empty one.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts direct entries of whatever kind, subfolders included, without going into them. This lets
// the save tests notice a temporary file beside the target or a folder made on the way. The
// iterator throws if the folder itself is missing, which fails the test.
size_t CountFiles(const std::string& folder)
{
    size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++n;
    }
    return n;
}

// The block and its byte buffer are both on the heap and belong to whoever takes the result. The
// length leaves out the closing zero: "IN;" fills four bytes and reports 3. An empty text still
// gets a one-byte buffer.
CUT_SESSION_DATA* SessionBlock(const std::string& text)
{
    auto* block = new CUT_SESSION_DATA;
    block->pBytes = new unsigned char[text.size() + 1];
    std::copy(text.begin(), text.end(), block->pBytes);
    block->pBytes[text.size()] = 0;
    block->nLength = static_cast<int64_t>(text.size());
    return block;
}

// Holds one cutter, one square and one job, wired together the way CutJob expects: the settings
// point at the document, the job and the job list, and the cutter is current in the user list.
// Each test bends one part of that and reads back either the bytes the brand sent or the saved
// file.
class CutJobTest : public ::testing::Test {
protected:
    // Saves the cut over an earlier "square.plt" in the folder; answers the file's path.
    std::string SaveOverEarlierFile(const mivora_test::TempDir& dir)
    {
        const std::string target = dir.path + "/square.plt";
        // The temporary stream closes at the end of this statement, so the seven bytes are in the
        // file before the device is given its path.
        std::ofstream(target) << "earlier";
        CQV_Path path;
        path.SetPath(target);
        m_Device.SetSaveFilePath(&path);
        return target;
    }
    void SetUp() override
    {
        // This scale is static and outlasts the fixture, which is why TearDown sets it back to 1
        // for whatever test runs next in the process.
        CQV_MivoDevice::s_nSleepScale = 0;
        Mivo_HpglResetParams();
        // The user list is shared by the whole process, so an earlier test may already have made
        // it. It is created just once and then found again.
        m_pList = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!m_pList)
            m_pList = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        m_pList->Add(&m_Cutter);
        m_pList->SetCurrent(&m_Cutter);
        // A one-inch square one inch from the left and two from the top.
        m_Square.m_PathList.AddRect(CQV_Rect<double>(96, 192, 192, 288));
        m_Square.m_Bounds = CQV_Rect<double>(96, 192, 192, 288);
        // The list takes over the job, while the job holds a plain pointer to the square, which
        // stays a member of the fixture.
        m_pJob = new CUT_JOB(0);
        m_pJob->m_Objects.push_back(&m_Square);
        m_JobList.Add(m_pJob);
        CQV_MivoCutterSettings& s = m_Cutter.m_Settings;
        // A 12-unit blade offset (the origin margin) and a 40-unit overcut; the job's own
        // blade offset is 0, so corners are not compensated.
        s.GetToolData(0)->m_dBladeOffset = 12.0;
        s.GetToolData(0)->m_dOvercut = 40.0;
        s.m_pJobDocument = &m_Document;
        s.m_pJob = m_pJob;
        s.m_pJobList = &m_JobList;
    }
    void TearDown() override
    {
        // The shared list outlives the fixture, so the cutter has to leave it here. Otherwise the
        // list would keep a pointer to a destroyed member.
        m_pList->Remove(&m_Cutter, false);
        CQV_MivoDevice::s_nSleepScale = 1;
        Mivo_HpglResetParams();
    }
    CQV_MivoCutterSettings* Settings() { return &m_Cutter.m_Settings; }

    // The order of these members matters at the end. They are destroyed from the bottom up, so the
    // device goes before the progress and job list it worked with, the job list goes before the
    // square its job points to, and the cutter with the settings goes last.
    TestCutter m_Cutter;
    CQV_MivoCutterList* m_pList = nullptr;
    CQV_MivoData m_Document{nullptr};
    CQV_MivoObjectShape m_Square;
    CUT_JOB* m_pJob = nullptr;  // owned by the list
    CUT_JOB_LIST m_JobList;
    CQV_MivoProgress m_Progress;
    TestHpglDevice m_Device;
};

// Runs the same square through one setting at a time. Page units are 96 to the inch and device
// units 1016, so the right edge at 192 becomes 192 / 96 * 1016 = 2032 and the bottom edge at 288
// becomes 3048. The last D in each text is the overcut, 40 units past the closing corner.
TEST_F(CutJobTest, OneSquarePerCutModeMirrorAndPark)
{
    // Every case sets all three inputs, so none inherits a mode, mirror or parking choice from the
    // one before. Two are quick to check by hand. Centring moves the square's middle (1524, 2540)
    // to zero, so the start 2032,2032 becomes 508,-508. Mirroring turns the second coordinate y
    // into 5080 - y, so the start 2032 becomes 3048 and the overcut end 2072 becomes 3008.
    struct Case {
        const char* name;
        CQV_MivoCutterSettings::CUTMODE_TYPE mode;
        bool mirror;
        int32_t afterCut;
        const char* bytes;
    };
    // The builder starts the square at its top right corner, runs clockwise on paper
    // and overcuts 40 units past the start. The document stands vertical, and the test
    // cutter's device frame is the page's (its orientation leaves points alone).
    const Case cases[] = {
        {"wysiwyg keeps the page position", CQV_MivoCutterSettings::CUTMODE_WYSIWYG, false, 0,
         "IN;U2032,2032 D2032,3048 D1016,3048 D1016,2032 D2032,2032 D2032,2072 U0,0 !PG;"},
        // Offset -(L, T) plus twice the blade offset: (-1016 + 24, -2032 + 24).
        {"origin takes the mapped top left corner", CQV_MivoCutterSettings::CUTMODE_ORIGIN, false, 0,
         "IN;U1040,24 D1040,1040 D24,1040 D24,24 D1040,24 D1040,64 U0,0 !PG;"},
        // The mapped corner less half the size puts the square's centre on zero.
        {"center takes the mapped corner less half the size", CQV_MivoCutterSettings::CUTMODE_CENTER, false, 0,
         "IN;U508,-508 D508,508 D-508,508 D-508,-508 D508,-508 D508,-468 U0,0 !PG;"},
        {"mirrored about the centre line runs the other way", CQV_MivoCutterSettings::CUTMODE_WYSIWYG, true, 0,
         "IN;U2032,3048 D2032,2032 D1016,2032 D1016,3048 D2032,3048 D2032,3008 U0,0 !PG;"},
        {"advance parks one inch past the extents", CQV_MivoCutterSettings::CUTMODE_WYSIWYG, false, 1,
         "IN;U2032,2032 D2032,3048 D1016,3048 D1016,2032 D2032,2032 D2032,2072 U1016,0 !PG;"},
        {"nothing parks at the last point", CQV_MivoCutterSettings::CUTMODE_WYSIWYG, false, 2,
         "IN;U2032,2032 D2032,3048 D1016,3048 D1016,2032 D2032,2032 D2032,2072 U2032,2072 !PG;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings()->m_nCutMode = c.mode;
        Settings()->m_nAfterCut = c.afterCut;
        m_JobList.m_bMirrorHorizontal = c.mirror;
        // The device is reused for all cases, and m_Sent is compared as a whole below, so text
        // from the previous case must go first. The brand's m_LastSent needs no such reset: it
        // holds just the latest cut.
        m_Device.m_Sent.clear();
        EXPECT_TRUE(m_Device.CutJob(Settings(), &m_Progress));
        EXPECT_EQ(m_Device.GetError(), 0);
        EXPECT_EQ(m_Device.m_Brand.m_LastSent, c.bytes);
        EXPECT_EQ(m_Device.m_Sent, c.bytes);
        // A finished cut leaves the connection closed, so the next case has to open it again by
        // itself.
        EXPECT_FALSE(m_Device.m_Brand.IsOpen());
    }
    EXPECT_EQ(long(m_Progress.GetStatusId()), 1003);
    EXPECT_TRUE(m_Progress.m_bCanCancel.load());
}

TEST_F(CutJobTest, CopiesRunInRowsThatTurnBack)
{
    // Three copies per row, two rows, a tenth of an inch apart: steps of 1016 + 101.
    m_JobList.m_bCopies = true;
    // The three copies of a row advance along the second coordinate and the rows along the first.
    // A tenth of an inch is 101.6 units and counts as 101, so the starts lie at 2032, 3149 and
    // 4266.
    m_JobList.m_nCopiesX = 3;
    m_JobList.m_nCopiesY = 2;
    EXPECT_TRUE(m_Device.CutJob(Settings(), &m_Progress));
    std::string starts;
    const std::string& sent = m_Device.m_Brand.m_LastSent;
    // Collects every pen-up move together with its trailing space. Each copy contributes one, its
    // starting point, and the parking move adds the last. No other command in the text contains a
    // U.
    for (size_t at = sent.find('U'); at != std::string::npos; at = sent.find('U', at + 1))
        starts += sent.substr(at, sent.find(' ', at) - at + 1);
    // The second row begins at 4266, where the first one ended, and comes back to 2032, so the
    // head does not travel the row's length between rows.
    EXPECT_EQ(starts, "U2032,2032 U2032,3149 U2032,4266 U3149,4266 U3149,3149 U3149,2032 U0,0 ");
    // The progress must end exactly at its upper limit even with six copies, or the bar would stop
    // short of full or run past it.
    EXPECT_EQ(m_Progress.GetRangeHigh(), m_Progress.GetPos());
}

TEST_F(CutJobTest, HolderDecidesTheBladeCompensation)
{
    // Two tool records are at work here. The job's tool says which holder is in use and whether an
    // offset exists at all, while the settings' tool supplies the amounts. The answered holder
    // counts if the holder is "ask" or the ask-each-time flag is set: in the fifth case the tool
    // says pen, the flag is set and the answer is blade, so both compensation and overcut come on.
    struct Case {
        const char* name;
        int32_t holder;
        bool askEachTime;
        int32_t answered;
        double jobBladeOffset;
        bool laser;
        bool compensate, overcut;
    };
    const Case cases[] = {
        {"blade with an offset", QV_HOLDER_BLADE, false, QV_HOLDER_BLADE, 10.0, false, true, true},
        {"blade without an offset", QV_HOLDER_BLADE, false, QV_HOLDER_BLADE, 0.0, false, false, true},
        {"pen", QV_HOLDER_PEN, false, QV_HOLDER_BLADE, 10.0, false, false, false},
        {"asked, answered pen", QV_HOLDER_ASK, false, QV_HOLDER_PEN, 10.0, false, false, false},
        {"ask-each-time flag, answered blade", QV_HOLDER_PEN, true, QV_HOLDER_BLADE, 10.0, false, true, true},
        {"laser mode never compensates", QV_HOLDER_BLADE, false, QV_HOLDER_BLADE, 10.0, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This is a reference into the job, so the assignments below change what the next CutJob
        // reads. All of its varied fields are set for each case because the job is shared by them
        // all.
        CQV_MivoCutterSettingsToolData& tool = m_pJob->GetToolData(0);
        tool.m_nHolder = c.holder;
        tool.m_bBladePrompt = c.askEachTime;
        tool.m_dBladeOffset = c.jobBladeOffset;
        m_pJob->m_nAnsweredHolder = c.answered;
        m_Device.SetLaserMode(c.laser);
        EXPECT_TRUE(m_Device.CutJob(Settings(), &m_Progress));
        // The two switches are independent. A blade without an offset, or laser mode, drops the
        // compensation but keeps the overcut, while a pen drops both.
        EXPECT_EQ(g_HpglBladeParams[0].bCompensate, c.compensate);
        EXPECT_EQ(g_HpglBladeParams[0].bOvercut, c.overcut);
        // The amounts stay in the parameters even when the switches are off, so a reader of these
        // values has to look at the switches first.
        EXPECT_EQ(g_HpglBladeParams[0].fOffset, 12.0);  // the settings' tool, not the job's
        EXPECT_EQ(g_HpglBladeParams[0].fOvercut, 40.0);
    }
}

TEST_F(CutJobTest, JoinedJobsGoOutTogether)
{
    CQV_MivoObjectShape second;
    // The second square's right edge is at 384, which maps to 4064. The first square ends at 2032,
    // so "D4064," in the output can come from the second job alone.
    second.m_PathList.AddRect(CQV_Rect<double>(288, 192, 384, 288));
    second.m_Bounds = CQV_Rect<double>(288, 192, 384, 288);
    CUT_JOB* next = new CUT_JOB(0);
    next->m_Objects.push_back(&second);
    m_JobList.Add(next);
    for (bool joined : {false, true}) {
        SCOPED_TRACE(joined ? "joined" : "separate");
        // Both jobs get the same flag, and the settings keep pointing at the first one. Without
        // the flag the second job stays in the list but is not cut.
        m_pJob->m_nFlags = next->m_nFlags = joined ? uint64_t{QV_JOB_JOINED} : uint64_t{0};
        EXPECT_TRUE(m_Device.CutJob(Settings(), &m_Progress));
        const std::string& sent = m_Device.m_Brand.m_LastSent;
        EXPECT_NE(sent.find("U2032,2032 "), std::string::npos);
        EXPECT_EQ(sent.find("D4064,") != std::string::npos, joined);
    }
}

TEST_F(CutJobTest, BindingFailures)
{
    // No job: error 1, and no cutter is looked for.
    Settings()->m_pJob = nullptr;
    EXPECT_FALSE(m_Device.CutJob(Settings(), &m_Progress));
    EXPECT_EQ(m_Device.GetError(), MIVO_DEVICE_ERR_NO_JOB);
    // The check for a job comes before the search for a cutter, so a missing job costs no
    // connection attempt.
    EXPECT_EQ(m_Device.m_Brand.m_nSearches, 0);
    // No active cutter: false with error 0.
    Settings()->m_pJob = m_pJob;
    m_pList->m_pCurrent = nullptr;
    EXPECT_FALSE(m_Device.CutJob(Settings(), &m_Progress));
    // With no active cutter the return value is the one sign of failure. A caller that looks at
    // the error code alone would take this for success.
    EXPECT_EQ(m_Device.GetError(), 0);
    // A cutter that is not there: error 19.
    m_pList->SetCurrent(&m_Cutter);
    m_Device.m_Brand.m_bPresent = false;
    EXPECT_FALSE(m_Device.CutJob(Settings(), &m_Progress));
    EXPECT_EQ(m_Device.GetError(), MIVO_DEVICE_ERR_OPEN);
}

// A cable pulled mid-job used to pass unnoticed: every later write failed silently and
// the job was reported as sent.
TEST_F(CutJobTest, PulledCableGivesAnErrorAndTheJobCanBeSentAgain)
{
    // Declared before the log so that it is destroyed after it: the log goes first and its folder
    // is removed afterwards.
    mivora_test::TempDir logs;
    MIVO_APP_CONTEXT* context = Mivo_CreateAppContext(Mivo_GetMainAppOwner());
    // A copy, not a reference, because the next line overwrites the entry. The context is shared
    // with other tests, so the folder is put back once the log has been read.
    const CQV_Path savedFolder = context->folders[kMivo_FolderLogs];
    context->folders[kMivo_FolderLogs].SetPath(logs.path);
    CQV_LogFile log;
    m_Device.SetLog(&log);
    // Each command is one write: "IN;", the pen-up move and the first line get through, and the
    // fourth write fails. That one is "D1016,3048 " with its space, eleven characters of which
    // none were taken, hence "11 -> 0" in the log.
    m_Device.m_Brand.m_nWritesBeforePull = 3;
    EXPECT_FALSE(m_Device.CutJob(Settings(), &m_Progress));
    EXPECT_EQ(m_Device.GetError(), MIVO_DEVICE_ERR_WRITE);
    EXPECT_EQ(m_Device.m_Brand.m_LastSent, "IN;U2032,2032 D2032,3048 ");
    // The send log names the failed write; the connection logs into the same file.
    EXPECT_NE(ReadFile(logs.path + "/MIVO_Test.txt").find("Write Err: 11 -> 0"), std::string::npos);
    EXPECT_EQ(m_Device.m_Brand.GetLog(), &log);
    context->folders[kMivo_FolderLogs] = savedFolder;
    EXPECT_FALSE(m_Device.m_Brand.IsOpen());
    // Lifts the limit again. The second job then starts over from "IN;" instead of resuming after
    // the last line that got through.
    m_Device.m_Brand.m_nWritesBeforePull = -1;
    EXPECT_TRUE(m_Device.CutJob(Settings(), &m_Progress));
    EXPECT_EQ(m_Device.GetError(), 0);
    EXPECT_EQ(m_Device.m_Brand.m_LastSent, "IN;U2032,2032 D2032,3048 D1016,3048 D1016,2032 D2032,2032 D2032,2072 U0,0 !PG;");
}

TEST_F(CutJobTest, CutSavedToAFileNeverOpensTheCutter)
{
    mivora_test::TempDir dir;
    CQV_Path path;
    // The .txt extension is given on purpose: the driver saves under .plt, so the result is looked
    // for as square.plt.
    path.SetPath(dir.path + "/square.txt");
    m_Device.SetSaveFilePath(&path);
    EXPECT_TRUE(m_Device.CutJob(Settings(), &m_Progress));
    EXPECT_EQ(m_Device.m_Brand.m_nSearches, 0);
    EXPECT_EQ(ReadFile(dir.path + "/square.plt"),
              "IN;U2032,2032 D2032,3048 D1016,3048 D1016,2032 D2032,2032 D2032,2072 U0,0 !PG;");
    EXPECT_EQ(CountFiles(dir.path), 1u);  // no temporary file left behind
    // The save path holds for one job. If it stayed set, the next cut would go into the file again
    // instead of to the cutter.
    EXPECT_EQ(m_Device.GetSaveFilePath(), nullptr);
}

// A cancelled save used to leave a cut-short file under the user's name.
TEST_F(CutJobTest, CancelledSaveKeepsTheEarlierFile)
{
    mivora_test::TempDir dir;
    const std::string target = SaveOverEarlierFile(dir);
    m_Progress.SetCancelled(true);
    // A cancelled save still answers true, so the return value does not tell a caller whether a
    // new file was written.
    EXPECT_TRUE(m_Device.CutJob(Settings(), &m_Progress));
    EXPECT_EQ(ReadFile(target), "earlier");
    EXPECT_EQ(CountFiles(dir.path), 1u);
}

// A cut saved to a file goes through the write-then-rename helper: a write that fails
// part way (a full disk) keeps the earlier file, leaves no temporary file and says so.
TEST_F(CutJobTest, FailedSaveWriteKeepsTheEarlierFile)
{
    mivora_test::TempDir dir;
    const std::string target = SaveOverEarlierFile(dir);
    bool cut = true;
    {
        // Eight bytes are fewer than the cut text needs, so the write breaks off part way. The
        // limit covers closing the job too and ends with this block, before the checks below read
        // files or print anything.
        mivora_test::ScopedFileSizeLimit limit(8);
        cut = m_Device.CutJob(Settings(), &m_Progress);
        m_Device.CloseJob();
    }
    EXPECT_FALSE(cut);
    EXPECT_EQ(m_Device.GetError(), MIVO_DEVICE_ERR_SAVE);
    EXPECT_EQ(ReadFile(target), "earlier");
    EXPECT_EQ(CountFiles(dir.path), 1u);
}

TEST_F(CutJobTest, SaveIntoAMissingFolderFailsClearly)
{
    mivora_test::TempDir dir;
    CQV_Path path;
    path.SetPath(dir.path + "/missing/square.plt");
    m_Device.SetSaveFilePath(&path);
    EXPECT_FALSE(m_Device.CutJob(Settings(), &m_Progress));
    EXPECT_EQ(m_Device.GetError(), MIVO_DEVICE_ERR_SAVE);
    m_Device.CloseJob();
    // Zero entries also means the driver did not create the missing folder in order to save there.
    EXPECT_EQ(CountFiles(dir.path), 0u);
}

// Adds a job whose device text is already made. CutPreparedJob sends these blocks as they stand,
// so the square and the cut settings of the base fixture leave no trace in the output.
class PreparedJobTest : public CutJobTest {
protected:
    // The caller gets ownership and hands it on through the settings' m_pPreparedJob. Each call
    // builds a fresh session, which is needed because the driver deletes the one it was given.
    CQV_MivoLocalNetworkCommand_CutJob* MakeSession()
    {
        auto* session = new CQV_MivoLocalNetworkCommand_CutJob;
        session->m_pCutter = &m_Cutter;
        session->m_DataBlocks.push_back(SessionBlock("IN;"));
        session->m_DataBlocks.push_back(SessionBlock("U100,200 D300,200 "));
        session->m_DataBlocks.push_back(SessionBlock("U0,0 !PG;"));
        return session;
    }
};

TEST_F(PreparedJobTest, SendsTheTextsInOrder)
{
    Settings()->m_pPreparedJob = MakeSession();
    EXPECT_TRUE(m_Device.CutPreparedJob(Settings(), &m_Progress));
    EXPECT_EQ(m_Device.m_Brand.m_LastSent, "IN;U100,200 D300,200 U0,0 !PG;");
    EXPECT_EQ(Settings()->m_pPreparedJob, nullptr);  // the driver took it and deleted it
    EXPECT_EQ(m_Device.GetPreparedJob(), nullptr);
}

TEST_F(PreparedJobTest, SavedToAFile)
{
    mivora_test::TempDir dir;
    CQV_Path path;
    path.SetPath(dir.path + "/session.plt");
    m_Device.SetSaveFilePath(&path);
    Settings()->m_pPreparedJob = MakeSession();
    EXPECT_TRUE(m_Device.CutPreparedJob(Settings(), &m_Progress));
    // As with a built job, a save path keeps the driver from looking for a cutter at all.
    EXPECT_EQ(m_Device.m_Brand.m_nSearches, 0);
    EXPECT_EQ(ReadFile(dir.path + "/session.plt"), "IN;U100,200 D300,200 U0,0 !PG;");
    EXPECT_EQ(CountFiles(dir.path), 1u);
}

TEST_F(PreparedJobTest, FailuresKeepTheJobUntilClosed)
{
    // Without a document: error 1, and the job is still the driver's.
    Settings()->m_pJobDocument = nullptr;
    Settings()->m_pPreparedJob = MakeSession();
    EXPECT_FALSE(m_Device.CutPreparedJob(Settings(), &m_Progress));
    EXPECT_EQ(m_Device.GetError(), MIVO_DEVICE_ERR_NO_JOB);
    // The driver takes the session over even when the cut fails, and it stays there until
    // CloseJob. The test therefore closes the job before handing over a second session.
    EXPECT_NE(m_Device.GetPreparedJob(), nullptr);
    m_Device.CloseJob();
    EXPECT_EQ(m_Device.GetPreparedJob(), nullptr);
    // A pulled cable stops the texts with error 20.
    Settings()->m_pJobDocument = &m_Document;
    Settings()->m_pPreparedJob = MakeSession();
    // Each block goes out as one write, so with one write allowed "IN;" arrives and the second
    // block fails.
    m_Device.m_Brand.m_nWritesBeforePull = 1;
    EXPECT_FALSE(m_Device.CutPreparedJob(Settings(), &m_Progress));
    EXPECT_EQ(m_Device.GetError(), MIVO_DEVICE_ERR_WRITE);
    EXPECT_EQ(m_Device.m_Brand.m_LastSent, "IN;");
}

TEST_F(CutJobTest, HooksAnswerTheirDefaults)
{
    // The mode and connection hooks work on the settings of the bound cutter, so binding has to
    // come first.
    m_Device.BindCutter(&m_Cutter);
    EXPECT_TRUE(m_Device.SetSettingsMode(CQV_MivoCutterSettings::CUTMODE_CENTER));
    EXPECT_EQ(Settings()->m_nCutMode, CQV_MivoCutterSettings::CUTMODE_CENTER);
    Settings()->m_nConnectionKind = QV_PORT_LOCALNET;
    EXPECT_TRUE(m_Device.CheckLocalNetwork());
    Settings()->m_nConnectionKind = QV_PORT_USB;
    EXPECT_FALSE(m_Device.CheckLocalNetwork());
    EXPECT_FALSE(m_Device.FinishTransfer());
    EXPECT_FALSE(m_Device.QueryCapability());
    // Starting from 5 shows that the call writes zeros into both outputs although it answers
    // false.
    int64_t x = 5, y = 5;
    EXPECT_FALSE(m_Device.GetMatOrigin(&x, &y));
    EXPECT_EQ(x + y, 0);
    EXPECT_TRUE(m_Device.IsMatLoaded());
    EXPECT_FALSE(m_Device.LoadMat());
    EXPECT_TRUE(m_Device.Prepare());
    EXPECT_TRUE(m_Device.BeginCommandMode());
    EXPECT_TRUE(m_Device.m_bCommandMode);
    EXPECT_TRUE(m_Device.EndCommandMode());
    EXPECT_FALSE(m_Device.m_bCommandMode);
    CQV_Path path;
    path.SetPath("/tmp/cut.plt");
    m_Device.SetSaveFilePath(&path);
    ASSERT_NE(m_Device.GetSaveFilePath(), nullptr);
    m_Device.SetSaveFilePath(nullptr);
    EXPECT_EQ(m_Device.GetSaveFilePath(), nullptr);
}

TEST_F(CutJobTest, OpenForControlNeedsAnActiveCutter)
{
    EXPECT_TRUE(m_Device.OpenForControl(&m_Document, nullptr));
    EXPECT_TRUE(m_Device.m_bOpened);
    EXPECT_TRUE(m_Device.OpenForControl(&m_Document, nullptr));  // already open
    // The second open found the device open and answered true without another search.
    EXPECT_EQ(m_Device.m_Brand.m_nSearches, 1);
    m_Device.CloseJob();
    m_pList->m_pCurrent = nullptr;
    // An arbitrary code that must survive the call: with no active cutter OpenForControl fails and
    // leaves the previous error standing, whereas CutJob sets it to 0 in the same situation.
    m_Device.SetError(7);
    EXPECT_FALSE(m_Device.OpenForControl(&m_Document, nullptr));
    EXPECT_EQ(m_Device.GetError(), 7);
    m_pList->SetCurrent(&m_Cutter);
    m_Device.m_Brand.m_bPresent = false;
    EXPECT_FALSE(m_Device.OpenForControl(&m_Document, nullptr));
    EXPECT_EQ(m_Device.GetError(), MIVO_DEVICE_ERR_OPEN);
}

}  // namespace

// The Wendo driver over a real serial line to a fake cutter written in Python from the
// frame table: it answers each frame with two 8-byte replies, refuses the tray check
// with a status when asked to, or stays silent, and its decoder reads back every frame
// the driver sent.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>

#include "BrandJobFixture_p.h"
#include "app/cutting/models/CQV_MivoCutter_Hesket.h"
#include "app/cutting/drivers/CQV_MivoDeviceWendo.h"
#include "app/cutting/drivers/CQV_MivoLocalNetworkCommand.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/PythonPtyFake.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

namespace wendo_pty_test {

class WendoLineTest : public BrandJobTest<CQV_MivoCutter_Hesket> {
public:
    bool CutTo(const char* mode, CQV_MivoDeviceWendo& d, const char* delayMs = "0")
    {
        // The new fake is started before the old one is destroyed by the assignment, and both use
        // the same file. A test that cuts in a loop therefore resets the pointer at the end of
        // each round.
        m_pFake = std::make_unique<mivora_test::PythonPtyFake>(std::vector<std::string>{
            MivoraTestPath("tests/app/cutting/fake_wendo.py"), "serve", Received(), mode, delayMs});
        EXPECT_TRUE(m_pFake->IsReady());
        CQV_MivoCutterSettings& s = Settings();
        s.m_ConnectionMask |= QV_CONN_SERIAL;
        s.m_nConnectionKind = QV_PORT_SERIAL;
        s.GetPortOfKind(QV_PORT_SERIAL)->strPath = m_pFake->Path().c_str();
        return Cut(d);
    }
    std::string Received() const { return m_Dir.path + "/received.bin"; }
    long ReceivedSize() const
    {
        struct stat st {};
        // -1 means that there is no file yet, as distinct from a file that is still empty.
        return ::stat(Received().c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
    }
    std::string Decoded()
    {
        // The fake is a process of its own, so it gets a moment to write the last bytes it read
        // before the file is decoded.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::string out;
        // Error output is joined to the text, so that a failing decoder shows its reason in the
        // test's message.
        const std::string command = "/usr/bin/python3 '" +
                                    std::string(MivoraTestPath("tests/app/cutting/fake_wendo.py")) + "' decode '" +
                                    Received() + "' 2>&1";
        EXPECT_EQ(mivora_test::RunAndRead(command, out), 0) << out;
        return out;
    }
    // The frames from the status query to the end of the start sequence.
    std::string StartSequence(bool tray)
    {
        double h = 0.0, w = 0.0;
        m_Document.GetMatHeightWidth(&h, &w);
        std::ostringstream out;
        // The tray check, command 0E, sits between the move home and the first 0A, and is the one
        // part that depends on the mode. The height goes from inches to 96 units an inch, less
        // 0.35 inch, and then through the driver's own ToSteps, so that both sides round alike.
        out << "query\nmove cut 0 0\n" << (tray ? "command 0E\n" : "") << "command 0A\nline cut 0 0\nmove cut 32 0\n"
            << "command 0A\nmove cut " << CQV_MivoDeviceWendo::ToSteps((h - 0.35) * 96.0) << " 0\ncommand 0C\n";
        return out.str();
    }

    mivora_test::TempDir m_Dir;
    std::unique_ptr<mivora_test::PythonPtyFake> m_pFake;
};

size_t WendoCount(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST_F(WendoLineTest, AnsweredJobIsDecodedFrameByFrame)
{
    CQV_MivoDeviceWendo d(&m_Model);
    ASSERT_TRUE(CutTo("ok", d)) << d.GetError();
    EXPECT_EQ(Settings().m_Serial.nBaudRate, 115200) << "second generation firmware by default";
    const std::string frames = Decoded();
    // rfind with position 0 can match at the very start alone, so this asks whether the text
    // begins with the sequence.
    ASSERT_EQ(frames.rfind(StartSequence(true), 0), 0u) << frames;
    // The square: a move, the line to the move point, four sides; then the park.
    const std::string job = frames.substr(StartSequence(true).size());
    // One of the two moves leads to the square and the other is the park. The five lines are the
    // one to the move point and the four sides.
    EXPECT_EQ(WendoCount(job, "move cut "), 2u) << job;
    EXPECT_EQ(WendoCount(job, "line cut "), 5u) << job;
    // The park's text is 15 characters long, so its last occurrence has to begin 15 before the
    // end. That makes it the last frame.
    EXPECT_EQ(job.size() - job.rfind("move cut 15 94\n"), std::string("move cut 15 94\n").size()) << job;
}

TEST_F(WendoLineTest, RollFeedAndFirstFirmwareSkipTheTrayCheckAt9600)
{
    auto& s = m_Model.m_Settings;
    s.m_nPaperMode = 1;
    // Both settings are changed together, so this test pins the pair and does not tell which of
    // them drops the tray check and which sets the speed.
    s.m_nFirmwareVersion = 0;
    CQV_MivoDeviceWendo d(&m_Model);
    ASSERT_TRUE(CutTo("ok", d)) << d.GetError();
    EXPECT_EQ(s.m_Serial.nBaudRate, 9600);
    EXPECT_EQ(Decoded().rfind(StartSequence(false), 0), 0u);
}

TEST_F(WendoLineTest, RefusedTrayCheckAndSilenceFailInWords)
{
    struct Case {
        const char* name;
        const char* mode;
        int64_t error;
        const char* received;  // everything the fake got
    };
    // Tray statuses 10, 20, 30 and 40 become the errors 14 to 17. The full text is compared, so it
    // is also checked that nothing follows the refused 0E, not even the park, and that a missing
    // status reply ends the job after the query.
    const Case cases[] = {
        {"tray status 10", "tray10", 14, "query\nmove cut 0 0\ncommand 0E\n"},
        {"tray status 20", "tray20", 15, "query\nmove cut 0 0\ncommand 0E\n"},
        {"tray status 30", "tray30", 16, "query\nmove cut 0 0\ncommand 0E\n"},
        {"tray status 40", "tray40", 17, "query\nmove cut 0 0\ncommand 0E\n"},
        {"no status reply at the start", "silent", MIVO_DEVICE_ERR_NO_REPLY, "query\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoDeviceWendo d(&m_Model);
        EXPECT_FALSE(CutTo(c.mode, d));
        EXPECT_EQ(d.GetError(), c.error);
        EXPECT_EQ(Decoded(), c.received);
        // Ends this fake before the next round starts another one on the same file.
        m_pFake.reset();
    }
}

// A cutter that stopped answering during the job (unplugged, switched off) was sent the
// rest of the job without a reply, and the cut was reported as done.
TEST_F(WendoLineTest, CutterSilentAfterTheStartFailsTheJob)
{
    CQV_MivoDeviceWendo d(&m_Model);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(CutTo("hangup", d));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
    EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_NO_REPLY);
    // substr throws if the text is shorter than the start sequence, so this also relies on the
    // fake having answered all through the start. Unlike after a Cancel, no park may follow.
    const std::string job = Decoded().substr(StartSequence(true).size());
    EXPECT_EQ(job.find("move cut 15 94"), std::string::npos) << job;
}

TEST_F(WendoLineTest, CancelStopsBetweenFramesAndStillParks)
{
    CQV_MivoDeviceWendo d(&m_Model);
    std::atomic<bool> ended{false};
    std::thread user([&] {
        // Waits until the progress reports status 1003, so that the Cancel does not fall into the
        // start sequence. The second condition lets the thread end when the job stops before
        // reaching that status.
        while (m_Progress.GetStatusId() != 1003 && !ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_Progress.m_bCancelled = true;
    });
    // Each reply takes 60 ms, so the Cancel lands before the second frame of the job.
    const bool ok = CutTo("ok", d, "60");
    // Has to be set before the join, which would otherwise wait for ever if the status never came.
    ended = true;
    user.join();
    EXPECT_TRUE(ok) << d.GetError();
    // A cancelled job returns true and is told from a finished one by this code alone.
    EXPECT_EQ(d.GetError(), 6);
    const std::string job = Decoded().substr(StartSequence(true).size());
    // Two lines are one frame of the square and the park, so the rest of the square was dropped.
    EXPECT_LE(WendoCount(job, "\n"), 2u) << job;
    EXPECT_EQ(job.substr(job.size() - std::string("move cut 15 94\n").size()), "move cut 15 94\n") << job;
}

TEST_F(WendoLineTest, PauseHoldsTheFramesUntilResumed)
{
    CQV_MivoDeviceWendo d(&m_Model);
    // The start values differ, so the comparison below fails if the thread never took its two
    // measurements. Plain variables are enough because they are read after the join.
    long heldAt = -1, heldLater = -2;
    std::atomic<bool> ended{false};
    std::thread user([&] {
        while (m_Progress.GetStatusId() != 1003 && !ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_Progress.m_bPaused = true;
        // The driver may still be in the middle of a frame when the flag is set, so the test waits
        // for its acknowledgement. The 100 ms after that let bytes already on the line reach the
        // file before the first measurement.
        while (!m_Progress.m_bPauseAck && !ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        heldAt = ReceivedSize();
        // With replies delayed by 20 ms, a driver that kept sending would get several frames out
        // in this time and the file would grow.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        heldLater = ReceivedSize();
        m_Progress.m_bPaused = false;
    });
    const bool ok = CutTo("ok", d, "20");
    ended = true;
    user.join();
    EXPECT_TRUE(ok) << d.GetError();
    EXPECT_EQ(heldAt, heldLater) << "nothing is sent while paused";
    const std::string job = Decoded().substr(StartSequence(true).size());
    EXPECT_EQ(WendoCount(job, "line cut "), 5u) << "the whole square after the resume: " << job;
}

TEST_F(WendoLineTest, NormalModeSendsTheDrawnObjectsFirstWithDrawTypes)
{
    struct Case {
        const char* name;
        int32_t cutDraw;
        const char* firstHalf;   // the types of the first square sent
        const char* secondHalf;  // and of the second
    };
    const Case cases[] = {
        {"by object type: the drawn square first", 0, "draw", "cut"},
        {"cut all", 1, "cut", "cut"},
        {"draw all", 2, "draw", "draw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoObjectShape drawn;
        drawn.m_PathList.AddRect(CQV_Rect<double>(288, 96, 384, 192));
        drawn.m_Bounds = CQV_Rect<double>(288, 96, 384, 192);
        drawn.SetCutDrawType(1);
        // The cut square is put first on purpose: in the first case the drawn one has to overtake
        // it.
        Job()->m_Objects = {&m_Square, &drawn};
        m_Model.m_Settings.m_nCutDrawMode = c.cutDraw;
        CQV_MivoDeviceWendo d(&m_Model);
        ASSERT_TRUE(CutTo("ok", d)) << d.GetError();
        const std::string job = Decoded().substr(StartSequence(true).size());
        std::istringstream lines(job);
        std::string line, types;
        int moves = 0;
        while (std::getline(lines, line)) {
            // The park is left out by its exact text, so the count of moves tells which square the
            // following lines belong to.
            if (line.rfind("move ", 0) == 0 && line != "move cut 15 94")
                ++moves;
            else if (line.rfind("line ", 0) == 0 && moves > 0)
                types += (moves == 1 ? std::string(c.firstHalf) : std::string(c.secondHalf)) ==
                                 line.substr(5, line.find(' ', 5) - 5)
                             ? "+"
                             : "-";
        }
        EXPECT_EQ(moves, 2) << job;
        // Two squares of five lines give ten signs. A minus shows by its place which line had the
        // wrong type, and a missing line makes the text shorter.
        EXPECT_EQ(types, "++++++++++") << job;
        // In the other two cases both squares have the same type, so their order cannot be read
        // from the types.
        if (c.cutDraw == 0) {
            EXPECT_EQ(job.rfind("move draw ", 0), 0u) << job;
        }
        // The drawn square is local to this round, so the job has to let go of its address before
        // it is destroyed.
        Job()->m_Objects = {&m_Square};
        m_pFake.reset();
    }
}

// A job without a path sent the start sequence and the park, moving the head, and was
// reported as cut.
TEST_F(WendoLineTest, JobWithoutAPathSendsNothing)
{
    Job()->m_Objects.clear();
    CQV_MivoDeviceWendo d(&m_Model);
    EXPECT_FALSE(CutTo("ok", d));
    EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_NOTHING_FOR_TOOL);
    // Not even the status query may go out: the lack of a path is found before the line is used.
    EXPECT_EQ(Decoded(), "");
    Job()->m_Objects = {&m_Square};
}

TEST_F(WendoLineTest, TestMoveSendsCommand0AAndTheTestMove)
{
    m_pFake = std::make_unique<mivora_test::PythonPtyFake>(std::vector<std::string>{
        MivoraTestPath("tests/app/cutting/fake_wendo.py"), "serve", Received(), "ok", "0"});
    ASSERT_TRUE(m_pFake->IsReady());
    CQV_MivoCutterSettings& s = Settings();
    s.m_ConnectionMask |= QV_CONN_SERIAL;
    s.m_nConnectionKind = QV_PORT_SERIAL;
    s.GetPortOfKind(QV_PORT_SERIAL)->strPath = m_pFake->Path().c_str();
    CQV_MivoDeviceWendo d(&m_Model);
    EXPECT_TRUE(d.TestMove(&m_Document)) << d.GetError();
    // A test move goes out as these two frames alone, without the query, the start sequence or the
    // park of a job.
    EXPECT_EQ(Decoded(), "command 0A\nmove cut 9327 0\n");
}

TEST_F(WendoLineTest, ReceivedSessionSendsItsFramesAsTheyCame)
{
    m_pFake = std::make_unique<mivora_test::PythonPtyFake>(std::vector<std::string>{
        MivoraTestPath("tests/app/cutting/fake_wendo.py"), "serve", Received(), "ok", "0"});
    ASSERT_TRUE(m_pFake->IsReady());
    CQV_MivoCutterSettings& s = Settings();
    s.m_ConnectionMask |= QV_CONN_SERIAL;
    s.m_nConnectionKind = QV_PORT_SERIAL;
    s.GetPortOfKind(QV_PORT_SERIAL)->strPath = m_pFake->Path().c_str();
    auto* session = new CQV_MivoLocalNetworkCommand_CutJob;
    session->m_pCutter = &m_Model;
    // The blocks carry frames as hex text and not as raw bytes. In the second one 01 is a line, 53
    // is 83 in decimal, and 54 is the sum of 01 and 53.
    for (const char* text : {"FE FE FE 68 0A 0A 16", "FE FE FE 68 01 53 00 00 00 00 00 00 00 54 16"}) {
        auto* block = new CUT_SESSION_DATA;
        // The length leaves out the closing zero, and the copy below does too, so the block must
        // be read by its length.
        block->nLength = static_cast<int64_t>(std::strlen(text));
        block->pBytes = new unsigned char[static_cast<size_t>(block->nLength)];
        std::memcpy(block->pBytes, text, static_cast<size_t>(block->nLength));
        session->m_DataBlocks.push_back(block);
    }
    s.m_pPreparedJob = session;
    CQV_MivoDeviceWendo d(&m_Model);
    EXPECT_TRUE(d.CutPreparedJob(&s, &m_Progress)) << d.GetError();
    // Two frames in, two frames out: the driver adds no query, start sequence or park to a session
    // that was prepared elsewhere.
    EXPECT_EQ(Decoded(), "command 0A\nline cut 83 0\n");
}

}  // namespace wendo_pty_test

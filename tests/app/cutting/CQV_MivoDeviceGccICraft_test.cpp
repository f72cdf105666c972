// The GCC i-Craft driver on a recording transport: the select sequence before each
// opening, the park by the after-cut setting, the saved job without settings, the test
// cut's passes, the mark layout that replaces pending output, and the print-and-cut
// origin with its axes exchanged.
#include "app/cutting/drivers/CQV_MivoDeviceGccICraft.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BrandJobFixture_p.h"
#include "app/cutting/models/CQV_MivoCutter_GccICraft.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "tests/support/TestTempDir.h"

namespace icraft_driver_test {

using ICraftJobTest = BrandJobTest<CQV_MivoCutter_GccICraft>;

// The hex escape ends at the dot, so this is six characters beginning with ESC. Tests use its size
// to work out offsets, so a change here carries through to them.
const std::string kSelect = "\x1b.R99:";

// Everything after "AB;" up to the park: the pen moves of the square.
std::string PenMovesOf(const std::string& sent)
{
    // The park and the closing PG; are still part of the result, and callers that want the bare
    // figure cut them off. Without an "AB;" the result is empty, which a caller has to check
    // before taking characters from the end.
    const size_t at = sent.find("AB;");
    return at == std::string::npos ? std::string() : sent.substr(at + 3);
}

TEST_F(ICraftJobTest, OpeningsPerSoftwareSpeedAndSaving)
{
    struct Case {
        const char* name;
        bool softwareSpeed;
        int32_t holder;
        std::string opening;
    };
    // By the factors named in the first row, VS12 is speed 4 and FS50 is force 10. Turning
    // software speed off drops VS and FS but keeps AS and TO. A pen still gets a TO command, with
    // the value zero, so that an offset from an earlier blade job can't remain in force.
    const Case cases[] = {
        {"speed x 3 and force x 5, quality, blade offset", true, QV_HOLDER_BLADE,
         kSelect + "IN;PA;SP0;VS12;FS50;AS0.2;TO0.250;AB;"},
        {"the cutter's own speed and force", false, QV_HOLDER_BLADE, kSelect + "IN;PA;SP0;AS0.2;TO0.250;AB;"},
        {"a pen gets no blade offset", true, QV_HOLDER_PEN, kSelect + "IN;PA;SP0;VS12;FS50;AS0.2;TO0.000;AB;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().m_bUseSoftwareSpeedForce = c.softwareSpeed;
        Settings().m_Tool0.m_nHolder = c.holder;
        Settings().m_Tool0.m_dOvercut = 0.0;
        OnMemory<CQV_MivoDeviceGccICraft> d(&m_Model);
        EXPECT_TRUE(Cut(d));
        const std::string sent = d.m_Memory.m_LastSent;
        ASSERT_GE(sent.size(), c.opening.size());
        EXPECT_EQ(sent.substr(0, c.opening.size()), c.opening);
        // The park of "rewind" moves nowhere: the last pen-down, then only the page end.
        EXPECT_EQ(sent.substr(sent.size() - 4), ";PG;");
        // If the last pen-up comes before the last pen-down, no park move follows the figure.
        EXPECT_LT(sent.rfind("PU"), sent.rfind("PD")) << sent;
        EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_NONE);
    }
}

TEST_F(ICraftJobTest, ParkFollowsTheAfterCutSetting)
{
    Settings().m_Tool0.m_dOvercut = 0.0;
    std::string moves;
    {
        Settings().m_nAfterCut = 0;
        OnMemory<CQV_MivoDeviceGccICraft> d(&m_Model);
        EXPECT_TRUE(Cut(d));
        moves = PenMovesOf(d.m_Memory.m_LastSent);
        ASSERT_GE(moves.size(), 3u);
        // Rewind: no move, the page end alone.
        EXPECT_EQ(moves.substr(moves.size() - 3), "PG;");
        // The rewind job without its PG; is the bare figure. It serves as the common beginning
        // that every later job in this test must repeat before its own park.
        moves.erase(moves.size() - 3);
        EXPECT_EQ(moves.find("PU0,0;"), std::string::npos);
    }
    // The square's last pen-down point, where "nothing" leaves the head.
    const size_t last = moves.rfind("PD");
    ASSERT_NE(last, std::string::npos);
    // Skipping the two letters of "PD" leaves the coordinates with their semicolon, so putting
    // "PU" in front gives the expected pen-up to the same point.
    const std::string end = moves.substr(last + 2);
    struct Case {
        const char* name;
        int32_t afterCut;
        std::string park;
    };
    const Case cases[] = {
        {"nothing: a pen-up to the last point drawn", 2, "PU" + end + "PG;"},
        {"another value: as rewind", 7, "PG;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().m_nAfterCut = c.afterCut;
        OnMemory<CQV_MivoDeviceGccICraft> d(&m_Model);
        EXPECT_TRUE(Cut(d));
        EXPECT_EQ(PenMovesOf(d.m_Memory.m_LastSent), moves + c.park);
    }
    // Advance: one inch past the largest x drawn.
    Settings().m_nAfterCut = 1;
    // The advance is given in inches, and 1.0 becomes the 1016 device units added below.
    Settings().m_dAfterCutAdvance = 1.0;
    OnMemory<CQV_MivoDeviceGccICraft> d(&m_Model);
    EXPECT_TRUE(Cut(d));
    const std::string sent = PenMovesOf(d.m_Memory.m_LastSent);
    int maxX = 0;
    // Reading the number right after each "PD" gives x, because stoi stops at the comma. If the
    // largest x were 2000, the park would have to be PU3016,0; with y back at zero.
    for (size_t at = sent.find("PD"); at != std::string::npos; at = sent.find("PD", at + 1))
        maxX = std::max(maxX, std::stoi(sent.substr(at + 2)));
    EXPECT_EQ(sent, moves + "PU" + std::to_string(maxX + 1016) + ",0;PG;");
}

TEST_F(ICraftJobTest, SavedJobCarriesNoSettingsCommands)
{
    mivora_test::TempDir dir;
    CQV_Path path(dir.File("sign.plt").c_str());
    Settings().m_Tool0.m_dOvercut = 0.0;
    OnMemory<CQV_MivoDeviceGccICraft> d(&m_Model);
    d.SetSaveFilePath(&path);
    EXPECT_TRUE(Cut(d));
    // With a save path set, the job goes to the file, and no search for a connected cutter may
    // take place.
    EXPECT_EQ(d.m_Memory.m_nSearches, 0);
    std::ifstream in(dir.File("sign.plt"), std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(file.substr(0, 13), "IN;PA;SP0;AB;");
    // Searching the whole file for these letters works because the moves themselves use just PU,
    // PD and numbers. The ESC entry makes sure that the select sequence is left out too.
    for (const char* word : {"VS", "FS", "AS", "TO", "\x1b"})
        EXPECT_EQ(file.find(word), std::string::npos) << word;
    // Guards against a file that has the right opening but no figure in it.
    EXPECT_NE(file.find("PD"), std::string::npos);
}

TEST_F(ICraftJobTest, TestCutRepeatsItsFiguresPerPass)
{
    // Both arms of the cross run from 86 to 314, which is 114 units to each side of the centre at
    // 200,200.
    const std::string cross = "PU86,200;PD314,200;PU200,86;PD200,314;";
    const std::string square = "PD0,400;PD400,400;PD400,0;PD0,0;";
    struct Case {
        int64_t passes;
        std::string figures;
    };
    // The cross is repeated whole, with its pen-up moves. The square begins and ends at 0,0, so
    // its repeats follow each other without a pen-up, and one PU0,0; before the first is enough.
    // With zero passes that single move is all that remains.
    const Case cases[] = {
        {1, cross + "PU0,0;" + square},
        {3, cross + cross + cross + "PU0,0;" + square + square + square},
        {0, "PU0,0;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.passes);
        Settings().m_Tool0.m_nPasses = c.passes;
        Settings().m_Tool0.m_nHolder = QV_HOLDER_BLADE;
        Settings().m_Tool0.m_nQuality = 1;
        Settings().m_Tool0.m_nBladeOffsetIndex = 5;
        OnMemory<CQV_MivoDeviceGccICraft> d(&m_Model);
        EXPECT_TRUE(d.TestCut(&m_Document));
        // Quality 1 gives AS0.7 and blade offset index 5 gives TO0.500. Unlike a job, the test cut
        // sends these two before speed and force and has no AB; command.
        EXPECT_EQ(d.m_Memory.m_LastSent, kSelect + "IN;PA;SP0;AS0.7;TO0.500;VS12;FS50;" + c.figures + "PU;PG;");
    }
    OnMemory<CQV_MivoDeviceGccICraft> d(&m_Model);
    EXPECT_TRUE(d.TestMove(&m_Document));
    // The test move uses VS21 and not the VS12 of the test cut, and it sends no force, quality or
    // blade offset.
    EXPECT_EQ(d.m_Memory.m_LastSent, kSelect + "IN;VS21;PA;PU0,500;PU500,500;PG;");
}

TEST_F(ICraftJobTest, HeadControlOpensWithTheSelectSequence)
{
    Settings().m_nJogSteps[0] = 50;
    OnMemory<CQV_MivoDeviceGccICraft> d(&m_Model);
    ASSERT_TRUE(d.OpenForControl(&m_Document, &m_Progress));
    d.JogUp(0);
    d.JogLeft(0);
    EXPECT_TRUE(d.EndJob(1));
    // The signs are particular to this driver: up lowers y (0,-50) and left raises x (50,-50).
    // EndJob(1) then returns to 0,0 before NR;.
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, kSelect + "IN;PA;SP0;VS15;PU0,-50;PU50,-50;PU0,0;NR;");
    // The first write is 16 bytes: the six of the select sequence and the ten of "IN;PA;SP0;". The
    // opening thus leaves in one piece, ahead of the speed and the first jog.
    EXPECT_EQ(d.m_Memory.m_pTransport->m_WriteSizes[0], kSelect.size() + 10);
}

TEST_F(ICraftJobTest, MarkLayoutReplacesWhatWasPending)
{
    CQV_MivoRegMarks marks(&m_Model);
    // The four coordinates set here give the spans expected below: 3100 - 100 = 3000 in x, and
    // 4200 - 200 = 4000 in y.
    marks.m_fTopLeftX = 100;
    marks.m_fTopRightX = 3100;
    marks.m_fTopRightY = 200;
    marks.m_fBottomLeftY = 4200;
    marks.m_fSize = 15.0;
    OnMemory<CQV_MivoDeviceGccICraft> d(&m_Model);
    ASSERT_TRUE(d.OpenForControl(&m_Document, &m_Progress));
    m_Document.m_Orientation = 0;
    d.MoveTo(5, 5);  // buffered, not yet written
    EXPECT_TRUE(d.StartRegMarkScan(&marks));
    // Pushes out whatever the scan start has left in the buffer, so that the checks below see all
    // of it.
    d.Flush();
    const std::string sent = d.m_Memory.m_pTransport->m_Sent;
    EXPECT_EQ(sent.find("PU5,5;"), std::string::npos) << sent;
    EXPECT_EQ(sent.substr(0, kSelect.size()), kSelect);
    // The marks were not rebuilt: the spans of the positions given.
    EXPECT_NE(sent.find("\x1b.D1;3000;4000:"), std::string::npos) << sent;
}

TEST_F(ICraftJobTest, PrintAndCutOriginExchangesTheAxes)
{
    CQV_MivoRegMarksBase* marks = m_Model.GetRegMarks();
    ASSERT_NE(marks, nullptr);
    double left = 0, top = 0, right = 0, bottom = 0;
    marks->GetMarkArea(&left, &top, &right, &bottom);
    double dx = 0, dy = 0;
    m_Model.ToDeviceCoordinates(&dx, &dy, left * 96.0, top * 96.0);
    OnMemory<CQV_MivoDeviceGccICraft> d(&m_Model);
    // 7 is a marker value: a zero could not show whether the origin was left alone or reset.
    d.m_nOriginX = d.m_nOriginY = 7;
    d.AdjustPrintAndCutOrigin();
    EXPECT_EQ(d.m_nOriginX, 7);  // without print and cut the origin stays
    d.SetPrintAndCut(true);
    ASSERT_TRUE(d.OpenForControl(&m_Document, &m_Progress));
    d.AdjustPrintAndCutOrigin();
    // The device y of the mark area's corner becomes the x origin and its x the y origin, both
    // negated. The cast drops the fraction toward zero, so the expected values must be cast in the
    // same way as the driver's.
    EXPECT_EQ(d.m_nOriginX, static_cast<int64_t>(-dy));
    EXPECT_EQ(d.m_nOriginY, static_cast<int64_t>(-dx));
}

// A piece the cutter took no byte of ends the job with the write error, as on the GCC.
TEST_F(ICraftJobTest, PieceThatWritesNothingEndsTheJob)
{
    Settings().m_Tool0.m_nHolder = QV_HOLDER_BLADE;
    OnMemory<CQV_MivoDeviceGccICraft> d(&m_Model);
    d.m_Memory.m_nWritesBeforePull = 1;
    EXPECT_FALSE(Cut(d));
    EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_WRITE);
    // The one write that got through is the complete opening up to AB;. The pen moves come in a
    // later write, and after its failure nothing more, not even a page end, may reach the cutter.
    EXPECT_EQ(d.m_Memory.m_LastSent, kSelect + "IN;PA;SP0;VS12;FS50;AS0.2;TO0.250;AB;");
}

}  // namespace icraft_driver_test

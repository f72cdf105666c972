/*
 * Checks the WPC reader and the importer built on it against sample files that a Python script
 * writes into a temporary directory on first use. The reader tests pass a file's bytes through
 * DecodeWpc, which records the reader's callbacks as strings, and then compare or count those
 * strings. The importer tests build an object tree from a file on disk and check its shape,
 * coordinates, bounds and report; the arc test calls the importer's drawing methods directly.
 * Hostile cases are made by cutting or patching good files, so they depend on the byte layout the
 * script writes.
 */
#include <gtest/gtest.h>

#include <chrono>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/files/machine/CQV_FileFuntimeWpc.h"
#include "app/files/machine/CQV_MivoObjectImporterWpc.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/CQV_Path.h"

namespace {

constexpr double kWpcPi = 3.14159265358979323846;

// The sample files and the directory that holds them, which has to outlive each test that reads
// from it. The result of the script is kept in ok, since a constructor cannot return it.
struct WpcCorpus {
    mivora_test::TempDir dir;
    WpcCorpus()
    {
        const std::string script = std::string(MivoraTestPath("tests/app/files/data")) + "/wpc/wpc_writer.py";
        // The single quotes keep a path with spaces in one argument. An exit code other than 0, or
        // a shell that cannot start, leaves ok false.
        ok = std::system(("/usr/bin/python3 '" + script + "' '" + dir.path + "'").c_str()) == 0;
    }
    std::string Path(const std::string& name) const { return dir.File(name + ".wpc"); }
    std::string Data(const std::string& name) const { return mivora_test::TempDir::Read(Path(name)); }
    bool ok = false;
};

// The local static runs the script on the first call and shares its files with all later calls in
// the process. A failed run is not tried again.
const WpcCorpus& Corpus()
{
    static const WpcCorpus corpus;
    return corpus;
}

// Turns the reader's callbacks into a list of strings in the order they arrive, so a test can
// compare the whole sequence or count one kind. Fill stores this object's address in pUser, so the
// recorder must stay in place and alive while the reader may still call it.
struct WpcRecorder {
    std::vector<std::string> calls;
    static WpcRecorder& Of(void* u) { return *static_cast<WpcRecorder*>(u); }
    void Add(const std::string& s) { calls.push_back(s); }
    void Fill(QV_WPC_CALLBACKS& cb)
    {
        cb.pUser = this;
        cb.PushGroup = [](void* u) { Of(u).Add("PushGroup"); };
        cb.PopGroup = [](void* u) { Of(u).Add("PopGroup"); };
        cb.BeginShape = [](void* u) { Of(u).Add("BeginShape"); };
        cb.EndShape = [](void* u) { Of(u).Add("EndShape"); };
        // The first number is kept and the second dropped, which gives entries such as "SetFill
        // 5".
        cb.SetFill = [](void* u, int64_t s, int64_t) { Of(u).Add("SetFill " + std::to_string(s)); };
        cb.SetGradientFill = [](void* u, CQV_Image&, int64_t) { Of(u).Add("SetGradientFill"); };
        // Path callbacks are noted by name without coordinates; tests on positions go through the
        // importer instead.
        cb.MoveTo = [](void* u, double, double) { Of(u).Add("MoveTo"); };
        cb.LineTo = [](void* u, double, double) { Of(u).Add("LineTo"); };
        cb.CurveTo = [](void* u, double, double, double, double, double, double) { Of(u).Add("CurveTo"); };
        cb.ArcTo = [](void* u, double, double, double, double, double, double) { Of(u).Add("ArcTo"); };
        cb.AddCircle = [](void* u, const double* b) {
            // The default stream format writes whole numbers without decimals, so bounds of 2.0,
            // 0.0, 3.0 and 1.0 become "AddCircle 2 0 3 1", the text the schema test looks for.
            std::ostringstream s;
            s << "AddCircle " << b[0] << ' ' << b[1] << ' ' << b[2] << ' ' << b[3];
            Of(u).Add(s.str());
        };
        cb.AddEllipse = [](void* u, const double* b) {
            std::ostringstream s;
            s << "AddEllipse " << b[0] << ' ' << b[1] << ' ' << b[2] << ' ' << b[3];
            Of(u).Add(s.str());
        };
        cb.AddCrossedBox = [](void* u, const double*) { Of(u).Add("AddCrossedBox"); };
        cb.AddPictureImage = [](void* u, CQV_Image& p, const double*) {
            Of(u).Add("AddPictureImage " + std::to_string(p.GetWidth()) + "x" + std::to_string(p.GetHeight()));
        };
        cb.AddTextLines = [](void* u, const std::vector<QV_WPC_CHARACTER>& c) {
            Of(u).Add("AddTextLines " + std::to_string(c.size()));
        };
    }
};

// Reads the bytes from memory and returns the callbacks made, including those that came before a
// failure. Success and status are handed out only when asked for, so a test that passes neither
// pointer learns nothing of a refused file except through the calls.
std::vector<std::string> DecodeWpc(const std::string& data, int* pStatus = nullptr, bool* pOk = nullptr)
{
    WpcRecorder rec;
    CQV_FileFuntimeWpc_Reader reader;
    rec.Fill(reader.m_Callbacks);
    const bool ok = reader.ReadMemory(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    if (pStatus)
        *pStatus = reader.GetStatus();
    if (pOk)
        *pOk = ok;
    return rec.calls;
}

// Counts the calls that start with the prefix. Searching backwards from position 0 can match at
// the start alone, and each match adds 1; "AddPictureImage" therefore counts pictures of whatever
// size.
size_t WpcCountOf(const std::vector<std::string>& calls, const std::string& prefix)
{
    size_t n = 0;
    for (const std::string& c : calls)
        n += c.rfind(prefix, 0) == 0;
    return n;
}

// Takes ownership of the raw tree. The importer belongs to the caller so that its report can still
// be read when the result is null.
std::unique_ptr<CQV_MivoObject> ImportWpc(const std::string& path, CQV_MivoObjectImporterWpc& importer)
{
    return std::unique_ptr<CQV_MivoObject>(importer.ImportFile(CQV_Path(path.c_str()), 0));
}

// The little-endian words of the layout, for files made here.
std::string Word(uint32_t v)
{
    // Copies the four bytes as the machine holds them: on a little-endian host Word(5) is 05 00 00
    // 00.
    return std::string(reinterpret_cast<const char*>(&v), 4);
}

} // namespace

TEST(WpcReader, EveryClassAtEverySchema)
{
    ASSERT_TRUE(Corpus().ok);
    for (const char* name : {"classes100", "classes104", "classes107", "classes108"}) {
        bool ok = false;
        const auto calls = DecodeWpc(Corpus().Data(name), nullptr, &ok);
        EXPECT_TRUE(ok) << name;
        // Two squares of four lines each: 2 shapes and 8 LineTo calls.
        EXPECT_EQ(WpcCountOf(calls, "BeginShape"), 2u) << name;
        EXPECT_EQ(WpcCountOf(calls, "LineTo"), 8u) << name;
        // The bounds come from the right place for each schema (an ECircle of 104 reads two words first).
        EXPECT_EQ(WpcCountOf(calls, "AddCircle 2 0 3 1"), 1u) << name;
        EXPECT_EQ(WpcCountOf(calls, "AddEllipse 4 0 6 1"), 1u) << name;
        EXPECT_EQ(WpcCountOf(calls, "AddCrossedBox"), 1u) << name;
    }
}

TEST(WpcReader, EmptyArchiveAndHeaderWord)
{
    bool ok = false;
    // An archive without objects is a success with no callbacks, not a failure.
    EXPECT_TRUE(DecodeWpc(Corpus().Data("empty"), nullptr, &ok).empty());
    EXPECT_TRUE(ok);
    // n = 0 reads one skipped block.
    const auto calls = DecodeWpc(Corpus().Data("header0"), nullptr, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(WpcCountOf(calls, "LineTo"), 4u);
    // n = -1 reads two; the square after them still comes.
    const auto two = DecodeWpc(Corpus().Data("header_minus1"), nullptr, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(WpcCountOf(two, "LineTo"), 4u);
}

TEST(WpcReader, AHugeEntryCountStopsAtTheEndOfTheData)
{
    // Fault: 1 - n entries for n = -2^31 meant two billion reads past the data.
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    bool ok = true;
    DecodeWpc(Corpus().Data("header_huge_count"), &status, &ok);
    // The decode is held to a time limit here; its outcome is judged through the importer below.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The entries swallow what follows them: nothing is drawn, or the file is
    // refused in words.
    CQV_MivoObjectImporterWpc importer;
    auto tree = ImportWpc(Corpus().Path("header_huge_count"), importer);
    // Two outcomes pass: a tree without points, or no tree and a stated failure. A null result
    // with no reason given does not.
    if (tree)
        EXPECT_EQ(tree->CountPoints(false), 0);
    else
        EXPECT_NE(importer.GetReport().GetFailure(), QV_ImportFailure::kNone);
}

TEST(WpcReader, GroupsByClassIndexAndTheirLimits)
{
    const auto group = DecodeWpc(Corpus().Data("group"));
    // The full order matters here: each fill follows the EndShape of its own shape, and the third
    // square comes after PopGroup, so it lies outside the group.
    EXPECT_EQ(group, (std::vector<std::string>{
                         "PushGroup", "BeginShape", "MoveTo", "LineTo", "LineTo", "LineTo", "LineTo", "EndShape",
                         "SetFill 5", "BeginShape", "MoveTo", "LineTo", "LineTo", "LineTo", "LineTo", "EndShape",
                         "SetFill 5", "PopGroup", "BeginShape", "MoveTo", "LineTo", "LineTo", "LineTo", "LineTo",
                         "EndShape", "SetFill 5"}));
    const auto nested = DecodeWpc(Corpus().Data("nested"));
    EXPECT_EQ(WpcCountOf(nested, "PushGroup"), 2u);
    EXPECT_EQ(WpcCountOf(nested, "PopGroup"), 2u);
    bool ok = false;
    // The accepted counterpart of deep10000 in the hostile tests: nesting below the limit must
    // still read.
    DecodeWpc(Corpus().Data("deep60"), nullptr, &ok);
    EXPECT_TRUE(ok);
}

TEST(WpcReader, PathBudgetsAndSegmentTypes)
{
    // Built from the classes file of schema 104: its first object is an EPath of
    // four lines after a move, budget 5. The budget word sits after the types.
    const std::string data = Corpus().Data("classes104");
    // A move (0) and four lines (1). With the count 5 in front, the search pattern is 24 bytes
    // long, specific enough to find the path without parsing the file.
    const std::string types = Word(0) + Word(1) + Word(1) + Word(1) + Word(1);
    const size_t at = data.find(Word(5) + types);
    ASSERT_NE(at, std::string::npos);
    // Skips the count (4 bytes) and the five types (20 bytes), so the budget lies 24 bytes after
    // the match.
    const size_t budget = at + 4 + types.size();
    struct Case {
        const char* name;
        uint32_t budget;
        uint32_t firstType;
        int status;
    };
    // The move and four lines need 1 + 4 = 5 points, so a budget of 4 is one short and gives
    // status 4, while the segment type 4 gives status 3.
    const Case cases[] = {
        {"budget 5 of 5", 5, 0, 0},
        {"budget 4 of 5", 4, 0, 4},
        {"type 4", 5, 4, 3},
        {"type 2 with budget 2", 2, 2, 4},
    };
    for (const Case& c : cases) {
        std::string d = data;
        // Both patches swap four bytes for four in a fresh copy, so the offsets found above hold
        // for each case and no case sees the changes of another.
        d.replace(budget, 4, Word(c.budget));
        d.replace(at + 4, 4, Word(c.firstType));
        // Starts at a value that no case expects.
        int status = -1;
        bool ok = false;
        DecodeWpc(d, &status, &ok);
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(ok, c.status == 0) << c.name;
    }
}

TEST(WpcReader, AnUndefinedClassIndexFails)
{
    std::string data = Corpus().Data("classes104");
    // The second object (the ECircle) names its class: point its tag at index 9 instead.
    const std::string circle = std::string("\xFF\xFF\x68\x00\x07\x00", 6) + "ECircle";
    const size_t at = data.find(circle);
    ASSERT_NE(at, std::string::npos);
    // The bytes 09 80 form the word 0x8009: the high bit marks a reference to a class already
    // seen, and the rest is the index 9. Thirteen bytes shrink to two, so whatever follows moves
    // forward by eleven.
    data.replace(at, circle.size(), std::string("\x09\x80", 2));
    bool ok = true;
    DecodeWpc(data, nullptr, &ok);
    EXPECT_FALSE(ok);
}

TEST(WpcReader, BitmapsAtTwentyFourBitsPackedAndOtherDepths)
{
    EXPECT_EQ(WpcCountOf(DecodeWpc(Corpus().Data("bitmap24")), "AddPictureImage 3x2"), 1u);
    // Packed: placed in its bounds with no pixels of the file.
    EXPECT_EQ(WpcCountOf(DecodeWpc(Corpus().Data("bitmap_packed")), "AddPictureImage 4x2"), 1u);
    // An unsupported depth makes no picture callback, yet the reading goes on. The importer test
    // on the same file checks that the picture is counted as omitted.
    const auto eight = DecodeWpc(Corpus().Data("bitmap8"));
    EXPECT_EQ(WpcCountOf(eight, "AddPictureImage"), 0u);
    EXPECT_EQ(WpcCountOf(eight, "LineTo"), 4u);  // the rest of the file imports
}

// The on-curve nodes of every sub-path, a line each, for the checker.
void DumpNodes(const CQV_MivoObject& object, std::ostream& out)
{
    // The default six digits would round coordinates before the checker compares them.
    out.precision(12);
    // Children are written before the object's own sub-paths, depth first, so the order of the
    // lines follows the tree.
    for (const CQV_MivoObject* child : object.m_Children)
        DumpNodes(*child, out);
    for (int64_t i = 0; i < object.m_PathList.GetSubPathCount(); ++i) {
        const CQV_MivoSubPath* sp = object.m_PathList.GetSubPath(i);
        // C or O tells closed from open, then come x and y pairs: a closed sub-path through (0,
        // 96) and (96, 96) starts "C 0 96 96 96".
        out << (sp->IsClosed() ? 'C' : 'O');
        for (const CQV_MivoPoint* p : sp->m_Points)
            if (!p->IsControlPoint())
                out << ' ' << p->x << ' ' << p->y;
        out << '\n';
    }
}

TEST(WpcImporter, CorpusAgreesWithAnIndependentReading)
{
    ASSERT_TRUE(Corpus().ok);
    int files = 0;
    for (const char* name : {"classes100", "classes104", "classes107", "classes108", "group", "nested", "header0",
                             "curves", "deep60", "empty"}) {
        ++files;
        CQV_MivoObjectImporterWpc importer;
        auto tree = ImportWpc(Corpus().Path(name), importer);
        ASSERT_TRUE(tree) << name;
        const std::string dump = Corpus().Path(name) + ".txt";
        {
            // The inner block closes the stream, and so flushes it, before the checker opens the
            // file; without it the checker could read a dump that is cut short.
            std::ofstream out(dump);
            DumpNodes(*tree, out);
        }
        const std::string command = "/usr/bin/python3 '" + std::string(MivoraTestPath("tests/app/files/data")) + "/wpc/wpc_check.py' '" +
                                    Corpus().Path(name) + "' '" + dump + "'";
        // A nonzero exit code means disagreement. The dump goes into the message because the
        // temporary directory does not outlast the run.
        EXPECT_EQ(std::system(command.c_str()), 0) << name << ": " << mivora_test::TempDir::Read(dump);
    }
    // Fails when a name is taken off the list of ten.
    EXPECT_GE(files, 10);
}

TEST(WpcImporter, OnePathIsARootGroupOfOneShapeMirroredInItsExtent)
{
    CQV_MivoObjectImporterWpc importer;
    auto tree = ImportWpc(Corpus().Path("header0"), importer);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->m_Type, kMivoTypeGroup);
    ASSERT_EQ(tree->m_Children.size(), 1u);
    const CQV_MivoSubPath* sp = tree->m_Children[0]->m_PathList.GetSubPath(0);
    ASSERT_TRUE(sp);
    // The file's (0,0) (1,0) (1,1) (0,1): x from 0 to 96, y mirrored within its extent.
    const double want[][2] = {{0, 96}, {96, 96}, {96, 0}, {0, 0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(sp->m_Points[i]->x, want[i][0], 1e-9) << i;
        EXPECT_NEAR(sp->m_Points[i]->y, want[i][1], 1e-9) << i;
    }
}

TEST(WpcImporter, ArcsAroundTheirCentresInOneOrTwoPieces)
{
    CQV_MivoObjectImporterWpc importer;
    // No file is imported here, so the test itself supplies the scale and the group that receives
    // the shapes.
    importer.m_Scale = 96;
    CQV_MivoObjectGroup group;
    importer.m_pCurrentGroup = &group;
    struct Case {
        const char* name;
        double sx, sy, px, py, direction, ex, ey;
        double cx, cy;
        size_t pieces;
        bool counterClockwise;
    };
    // The first two cases join the same end points, (1, 0) and (0, 1), by quarter turns about
    // different centres in opposite directions. The half turn needs two pieces.
    const Case cases[] = {
        {"direction 0 about (0, 0)", 1, 0, 0, 0, 0, 0, 1, 0, 0, 1, true},
        {"direction 1 about (1, 1)", 1, 0, 1, 1, 1, 0, 1, 1, 1, 1, false},
        {"half turn", 1, 0, 0, 0, 0, -1, 0, 0, 0, 2, true},
    };
    for (const Case& c : cases) {
        importer.BeginShape();
        importer.MoveTo(c.sx, c.sy);
        importer.ArcTo(c.px, c.py, c.direction, 0, c.ex, c.ey);
        importer.EndShape();
        const CQV_MivoSubPath* sp = importer.m_pCurrent->m_PathList.GetSubPath(0);
        ASSERT_TRUE(sp) << c.name;
        // One start point plus three per cubic piece: 4 points make 1 piece and 7 make 2. For the
        // same reason the loop below steps by 3, which lands on nodes and passes over the control
        // points, as those lie off the circle.
        EXPECT_EQ((sp->m_Points.size() - 1) / 3, c.pieces) << c.name;
        // Every node within 0.01 unit of the circle of radius 96 about the centre.
        for (size_t i = 0; i < sp->m_Points.size(); i += 3) {
            const double r = std::hypot(sp->m_Points[i]->x - c.cx * 96, sp->m_Points[i]->y - c.cy * 96);
            EXPECT_NEAR(r, 96, 0.01) << c.name << " node " << i;
        }
        // The sign of the cross product of start and middle point about the centre gives the
        // direction. For the half turn these are (96, 0) and (0, 96), giving 9216. The end point
        // would not do: (96, 0) and (-96, 0) give 0.
        const CQV_MivoPoint* mid = sp->m_Points[sp->m_Points.size() / 2];
        const double turn = (sp->m_Points[0]->x - c.cx * 96) * (mid->y - c.cy * 96) -
                            (sp->m_Points[0]->y - c.cy * 96) * (mid->x - c.cx * 96);
        EXPECT_EQ(turn > 0, c.counterClockwise) << c.name;
    }
    // The group was declared after the importer and is destroyed first, so the importer must not
    // keep its address.
    importer.m_pCurrentGroup = nullptr;
    (void)kWpcPi;
}

TEST(WpcImporter, DrillPointTextFillAndPictures)
{
    CQV_MivoObjectImporterWpc importer;
    auto tree = ImportWpc(Corpus().Path("classes104"), importer);
    ASSERT_TRUE(tree);
    // Stops the test here on a wrong count, because the children are reached by index below.
    ASSERT_EQ(tree->m_Children.size(), 5u);
    EXPECT_EQ(tree->m_Children[3]->GetSubPathCount(), 3);  // the drill point's box and diagonals
    EXPECT_EQ(tree->m_Children[0]->m_FillType, 0);          // fill style 5: unfilled
    CQV_MivoObjectImporterWpc filled;
    auto curve = ImportWpc(Corpus().Path("curves"), filled);
    ASSERT_TRUE(curve);
    ASSERT_EQ(curve->m_Children.size(), 1u);
    EXPECT_EQ(curve->m_Children[0]->m_FillType, 1);  // fill style 0: filled
    CQV_MivoObjectImporterWpc text;
    auto line = ImportWpc(Corpus().Path("text"), text);
    ASSERT_TRUE(line);
    ASSERT_EQ(line->m_Children.size(), 1u);
    // The line of text is one top-level object with three children of its own.
    EXPECT_EQ(line->m_Children[0]->m_Children.size(), 3u);
    CQV_MivoObjectImporterWpc eight;
    auto rest = ImportWpc(Corpus().Path("bitmap8"), eight);
    ASSERT_TRUE(rest);
    // The tree still arrives, and the report tells of the one picture left out.
    EXPECT_EQ(eight.GetReport().GetOmitted(QV_ImportOmission::kPictures), 1);
}

TEST(WpcHostile, TruncatedFlippedDeepAndHugeFilesFailInWordsOrImportWhatIsSound)
{
    // Ten thousand nested groups: refused past 64 deep, in words, without recursing further.
    CQV_MivoObjectImporterWpc deep;
    EXPECT_FALSE(ImportWpc(Corpus().Path("deep10000"), deep));
    EXPECT_EQ(deep.GetReport().GetFailure(), QV_ImportFailure::kDamaged);
    for (const char* name : {"classes104", "group", "nested", "bitmap24", "text", "arcs"}) {
        const std::string data = Corpus().Data(name);
        ASSERT_FALSE(data.empty()) << name;
        // Tries each length below 300 bytes, then every eleventh to keep the time down. Nothing is
        // asserted about the result: the test is that the read comes back from each cut.
        for (size_t n = 0; n < data.size(); n += (n < 300 ? 1 : 11)) {
            WpcRecorder rec;
            CQV_FileFuntimeWpc_Reader reader;
            rec.Fill(reader.m_Callbacks);
            reader.ReadMemory(reinterpret_cast<const uint8_t*>(data.data()), n);
        }
    }
    const std::string small = Corpus().Data("group");
    for (size_t i = 0; i < small.size(); ++i) {
        std::string flipped = small;
        // Inverts all eight bits of one byte, so 0x05 becomes 0xFA. Each byte takes its turn in a
        // fresh copy, and the file goes through the whole import.
        flipped[i] = char(~flipped[i]);
        mivora_test::TempDir dir;
        CQV_MivoObjectImporterWpc importer;
        std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(CQV_Path(dir.Write("f.wpc", flipped).c_str()), 0));
        // Some flips leave a file that can still be read, so a tree is accepted; a refusal has to
        // carry its reason.
        if (!tree) {
            EXPECT_NE(importer.GetReport().GetFailure(), QV_ImportFailure::kNone) << "byte " << i;
        }
    }
}

// Fault: an object cut by the end of the file came in with zeros for what was missing,
// a corner at the origin, and the import said nothing. Every cut inside the objects is
// refused in words; the two closing words may be missing.
TEST(WpcHostile, AnObjectCutByTheEndOfTheFileIsRefusedInWords)
{
    const std::string data = Corpus().Data("group");
    // Keeps the size minus the cut, an unsigned difference, from wrapping for cuts up to 60.
    ASSERT_GT(data.size(), 80u);
    for (size_t cut = 0; cut <= 60; ++cut) {
        SCOPED_TRACE(cut);
        mivora_test::TempDir dir;
        CQV_MivoObjectImporterWpc importer;
        std::unique_ptr<CQV_MivoObject> tree(
            importer.ImportFile(CQV_Path(dir.Write("cut.wpc", data.substr(0, data.size() - cut)).c_str()), 0));
        // The two closing words are 8 bytes. The ninth byte from the end belongs to an object, so
        // from a cut of 9 on the file must be refused.
        if (cut <= 8) {
            EXPECT_TRUE(tree);
        } else {
            EXPECT_FALSE(tree);
            EXPECT_EQ(importer.GetReport().GetFailure(), QV_ImportFailure::kDamaged);
        }
    }
}

// The circle looked an inch off its box on the mat. It is not: every object of the
// fixture lands on its own box, times 96 and mirrored within the tree's 2.5 inches.
// The objects' bounds, though, kept their unmirrored places until something moved
// the tree, so a hit on a child found the wrong one.
TEST(WpcImporter, EveryObjectAndItsBoundsLandOnTheFixtureBox)
{
    struct Case {
        const char* name;
        double left, top, right, bottom;  // the fixture's inches, upward y
    };
    // tests/app/files/data/wpc/wpc_writer.py, "classes108", in file order.
    const Case cases[] = {{"square", 0, 0, 1, 1},       {"circle", 2, 0, 3, 1},
                          {"ellipse", 4, 0, 6, 1},      {"drill point", 7, 0, 7.5, 0.5},
                          {"small square", 0, 2, 0.5, 2.5}};
    CQV_MivoObjectImporterWpc importer;
    auto tree = ImportWpc(Corpus().Path("classes108"), importer);
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->m_Children.size(), std::size(cases));
    const double height = 2.5 * 96;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const CQV_MivoObject& object = *tree->m_Children[i];
        // Starts inverted so that the first point replaces all four values; an object without
        // points keeps them and fails the checks. Control points are measured too, so a circle's
        // may not stick out of its box.
        double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
        for (int64_t k = 0; k < object.m_PathList.GetSubPathCount(); ++k)
            for (const CQV_MivoPoint* p : object.m_PathList.GetSubPath(k)->m_Points) {
                l = std::min(l, p->x), r = std::max(r, p->x);
                t = std::min(t, p->y), b = std::max(b, p->y);
            }
        EXPECT_NEAR(l, c.left * 96, 1e-6) << c.name;
        EXPECT_NEAR(r, c.right * 96, 1e-6) << c.name;
        // Mirroring swaps the edges: the larger file y becomes the top. The circle, 0 to 1 inch,
        // lands at 240 - 96 = 144 to 240, and the small square, 2 to 2.5, at 0 to 48.
        EXPECT_NEAR(t, height - c.bottom * 96, 1e-6) << c.name;
        EXPECT_NEAR(b, height - c.top * 96, 1e-6) << c.name;
        // Compared with the measured points, so bounds left at their unmirrored place show up even
        // when the points are right.
        EXPECT_NEAR(object.m_Bounds.left, l, 1e-6) << c.name;
        EXPECT_NEAR(object.m_Bounds.top, t, 1e-6) << c.name;
        EXPECT_NEAR(object.m_Bounds.right, r, 1e-6) << c.name;
        EXPECT_NEAR(object.m_Bounds.bottom, b, 1e-6) << c.name;
    }
}

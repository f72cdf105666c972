/*
 * Checks the FCM importer against fixture files that a Python script writes once per run into a
 * shared temporary folder. The tree from the good file is compared, path by path, with a text list
 * of expected shapes written beside it. Broken, missing, cancelled and cut-off input must give no
 * tree, and the importer's report must then tell which case it was. Tests that use the fixtures
 * first assert that the script succeeded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/files/machine/CQV_MivoFcmFile.h"
#include "app/files/machine/CQV_MivoObjectImporterFcm.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/CQV_Path.h"

namespace {

// The expected numbers are in file units and the tree is in document units: 2540 in the file come
// out as 96 in the document.
constexpr double kFileToDocument = 96.0 / 2540.0;

// The files written by the Python writer of the layout, made once per run.
struct FcmFixtures {
    // Built before the constructor body runs, so the folder exists when the script is started on
    // it.
    mivora_test::TempDir dir;
    bool ok = false;
    FcmFixtures()
    {
        const std::string script = std::string(MivoraTestPath("tests/app/files/data")) + "/fcm/fcm_writer.py";
        // The single quotes keep a path with blanks in one shell argument. A failed script only
        // leaves the flag false, so a test stops at its own assertion and not at a fixture that
        // was never written.
        ok = std::system(("/usr/bin/python3 '" + script + "' '" + dir.path + "'").c_str()) == 0;
    }
    std::string Path(const std::string& name) const { return dir.File(name + ".fcm"); }
};

const FcmFixtures& Fixtures()
{
    // The script runs on the first call; later calls, from whichever test, share the same files
    // until the program ends.
    static const FcmFixtures fixtures;
    return fixtures;
}

// Takes ownership of the raw pointer the importer returns. The importer comes from the caller, who
// can then read its report after the tree.
std::unique_ptr<CQV_MivoObject> Import(const std::string& path, CQV_MivoObjectImporterFcm& importer)
{
    return std::unique_ptr<CQV_MivoObject>(importer.ImportFile(CQV_Path(path.c_str()), 0));
}

// One line of the expectation list. For kind 'P' the numbers are x, y pairs; for 'C' they are
// radius, centre x and centre y, and the closed flag is not read.
struct ExpectedPath {
    char kind = 'P';
    int piece = 0;
    bool closed = false;
    std::vector<double> numbers;
};

// Example: "P 0 1 10 20 30 40" is a closed path of piece 0 with nodes (10, 20) and (30, 40). A
// file that cannot be opened gives an empty list, which the caller's size check catches.
std::vector<ExpectedPath> ReadExpected(const std::string& path)
{
    std::vector<ExpectedPath> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        ExpectedPath e;
        s >> e.kind >> e.piece;
        if (e.kind == 'P') {
            int closed = 0;
            s >> closed;
            e.closed = closed != 0;
        }
        double v;
        while (s >> v)
            e.numbers.push_back(v);
        out.push_back(e);
    }
    return out;
}

// The nodes of a sub-path without the repeat of the start a closed one ends on.
std::vector<const CQV_MivoPoint*> Nodes(const CQV_MivoSubPath& sub)
{
    std::vector<const CQV_MivoPoint*> nodes(sub.m_Points.begin(), sub.m_Points.end());
    // The repeat is matched exactly, without a tolerance, and a single node is kept.
    if (sub.IsClosed() && nodes.size() > 1 && nodes.back()->x == nodes.front()->x &&
        nodes.back()->y == nodes.front()->y)
        nodes.pop_back();
    return nodes;
}

} // namespace

TEST(FcmReader, EachPieceIsOneShapeAtCentrePlusPoint)
{
    ASSERT_TRUE(Fixtures().ok);
    CQV_MivoObjectImporterFcm importer;
    auto tree = Import(Fixtures().Path("good"), importer);
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->m_Children.size(), 2u);
    const auto expected = ReadExpected(Fixtures().dir.File("good.expect"));
    ASSERT_EQ(expected.size(), 5u);
    // Counts the sub-paths already compared for each piece, so the list may mix pieces but must
    // keep the sub-path order within one.
    std::vector<int64_t> next(2, 0);
    for (const ExpectedPath& e : expected) {
        const CQV_MivoObject* shape = tree->m_Children[size_t(e.piece)];
        const CQV_MivoSubPath* sub = shape->m_PathList.GetSubPath(next[size_t(e.piece)]++);
        ASSERT_TRUE(sub);
        if (e.kind == 'C') {
            // A circle: its bounds are centre +- r.
            const double r = e.numbers[0], cx = e.numbers[1], cy = e.numbers[2];
            double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
            // Control points are passed over, so this holds only if the circle has nodes at its
            // four extremes.
            for (const CQV_MivoPoint* p : sub->m_Points)
                if (!p->IsControlPoint()) {
                    minX = std::min(minX, p->x), maxX = std::max(maxX, p->x);
                    minY = std::min(minY, p->y), maxY = std::max(maxY, p->y);
                }
            EXPECT_TRUE(sub->IsClosed());
            EXPECT_NEAR(minX, (cx - r) * kFileToDocument, 1e-9);
            EXPECT_NEAR(maxX, (cx + r) * kFileToDocument, 1e-9);
            EXPECT_NEAR(minY, (cy - r) * kFileToDocument, 1e-9);
            EXPECT_NEAR(maxY, (cy + r) * kFileToDocument, 1e-9);
            continue;
        }
        EXPECT_EQ(sub->IsClosed(), e.closed);
        const auto nodes = Nodes(*sub);
        // Two numbers for each node; a mismatch has to stop the test here, or the loop would index
        // past the list.
        ASSERT_EQ(nodes.size() * 2, e.numbers.size());
        for (size_t i = 0; i < nodes.size(); ++i) {
            EXPECT_NEAR(nodes[i]->x, e.numbers[2 * i] * kFileToDocument, 1e-9) << "node " << i;
            EXPECT_NEAR(nodes[i]->y, e.numbers[2 * i + 1] * kFileToDocument, 1e-9) << "node " << i;
        }
    }
    // A circle record with a count of 3 gives three circles.
    EXPECT_EQ(tree->m_Children[1]->m_PathList.GetSubPathCount(), 3);
    EXPECT_EQ(tree->m_Children[0]->m_PathList.GetSubPathCount(), 2);
}

TEST(FcmReader, BrokenFilesGiveNoTree)
{
    ASSERT_TRUE(Fixtures().ok);
    // Asking for kDamaged also proves that the fixture exists, as an absent file reports
    // kCannotOpen.
    const char* const kCases[] = {
        "bad_magic",        "bad_nomarker",     "bad_kind2",       "bad_pieces_past_end",
        "bad_paths_past_end", "bad_circles_past_end", "bad_points_past_end", "bad_truncated",
    };
    for (const char* name : kCases) {
        CQV_MivoObjectImporterFcm importer;
        auto tree = Import(Fixtures().Path(name), importer);
        EXPECT_FALSE(tree) << name;
        EXPECT_EQ(importer.GetReport().GetFailure(), QV_ImportFailure::kDamaged) << name;
    }
}

TEST(FcmReader, MissingFileIsTold)
{
    CQV_MivoObjectImporterFcm importer;
    auto tree = Import("/nonexistent/folder/design.fcm", importer);
    EXPECT_FALSE(tree);
    EXPECT_EQ(importer.GetReport().GetFailure(), QV_ImportFailure::kCannotOpen);
    CQV_MivoFcmFile file;
    EXPECT_FALSE(file.ReadFile(CQV_Path("/nonexistent/folder/design.fcm")));
    EXPECT_EQ(file.m_Error, CQV_MivoFcmFile::kCannotOpen);
}

TEST(FcmReader, CancelledReadGivesNoTree)
{
    ASSERT_TRUE(Fixtures().ok);
    // Set before the import starts. Cancelling is no failure: the result is a null tree with kNone
    // in the report.
    std::atomic<bool> cancel{true};
    CQV_MivoObjectImporterFcm importer;
    importer.SetCancelFlag(&cancel);
    EXPECT_FALSE(Import(Fixtures().Path("good"), importer));
    EXPECT_EQ(importer.GetReport().GetFailure(), QV_ImportFailure::kNone);
}

TEST(FcmReader, EveryPrefixOfAGoodFileFailsCleanly)
{
    ASSERT_TRUE(Fixtures().ok);
    const std::string data = mivora_test::TempDir::Read(Fixtures().Path("good"));
    ASSERT_GT(data.size(), 100u);
    // The length stays below the full size, so each prefix lacks at least one byte; zero length is
    // tried too.
    for (size_t n = 0; n < data.size(); n += 7) {
        CQV_MivoObjectImporterFcm importer;
        std::unique_ptr<CQV_MivoObject> tree(
            importer.ImportMemory(reinterpret_cast<const uint8_t*>(data.data()), n));
        EXPECT_FALSE(tree) << n;
    }
}

TEST(FcmReader, NoMarkerWithALastWordOtherThanZeroReadsOnAndNearEndsClose)
{
    ASSERT_TRUE(Fixtures().ok);
    CQV_MivoObjectImporterFcm importer;
    auto tree = Import(Fixtures().Path("good_nomarker_goes_on"), importer);
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->m_Children.size(), 1u);
    const CQV_MivoSubPath* sub = tree->m_Children[0]->m_PathList.GetSubPath(0);
    ASSERT_TRUE(sub);
    // An open path whose end lies 0.27 unit from its start comes in closed.
    EXPECT_TRUE(sub->IsClosed());
}

TEST(FcmReader, FlippedBytesNeverCrashOrHang)
{
    ASSERT_TRUE(Fixtures().ok);
    const std::string good = mivora_test::TempDir::Read(Fixtures().Path("good"));
    for (size_t at = 0; at < good.size(); ++at) {
        // Lowest bit, highest bit, then the whole byte: 0x05 becomes 0x04, 0x85 and 0xFA.
        for (unsigned char mask : {0x01, 0x80, 0xFF}) {
            std::string data = good;
            data[at] = char((unsigned char)data[at] ^ mask);
            CQV_MivoObjectImporterFcm importer;
            std::unique_ptr<CQV_MivoObject> tree(
                importer.ImportMemory(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
            // A changed byte may still leave a readable file, so a tree is allowed; without one
            // the report must name a failure.
            if (!tree) {
                EXPECT_NE(importer.GetReport().GetFailure(), QV_ImportFailure::kNone) << at;
            }
        }
    }
}

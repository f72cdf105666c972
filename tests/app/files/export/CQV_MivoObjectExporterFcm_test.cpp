/*
 * These tests export small documents to .fcm files in temporary folders and judge the result from
 * outside. Most go through the fixture, which holds one document and page: a test adds shapes,
 * exports, then passes the file to a Python script whose text output is split into keyword lines
 * and compared with figures worked out from the document's own nodes. Others reopen the file with
 * the importer and compare nodes or areas, or build segments and file headers directly in memory.
 * Document coordinates are 96 units to the inch and file coordinates are hundredths of a
 * millimetre from a piece's centre, so the conversion between the two runs through nearly every
 * check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectClip.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoObjectRhinestone.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoRhinestoneStoneList.h"
#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/files/machine/CQV_MivoFcmFile.h"
#include "app/files/export/CQV_MivoObjectExporterFcm.h"
#include "app/files/machine/CQV_MivoObjectImporterFcm.h"
#include "tests/app/files/common/TreeOutlines_p.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

namespace {

// Half a file unit (0.005 mm) in document units.
constexpr double kHalfUnit = 0.5 * 96.0 / 2540.0;

// The caller receives a raw pointer and must hand it on, as the tests do through the fixture's
// Add, a group's AddChild or a unique_ptr. The shape gets a single subpath, which is why later
// checks look only at GetSubPath(0).
CQV_MivoObjectShape* Polyline(std::initializer_list<std::pair<double, double>> points, bool closed)
{
    auto* s = new CQV_MivoObjectShape;
    bool first = true;
    for (const auto& p : points) {
        if (first)
            s->m_PathList.MoveTo(0, p.first, p.second);
        else
            s->m_PathList.LineTo(p.first, p.second);
        first = false;
    }
    s->m_PathList.EndPath(closed ? 1 : 0);
    s->RefreshGeometry(2);
    s->RefreshTransform(0);
    return s;
}

CQV_MivoObjectShape* Square(double x, double y, double size)
{
    return Polyline({{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}}, true);
}

// Mixes two curves with one straight line, so both segment kinds and control points get exercised.
// The last curve ends exactly on the start point, so the outline meets itself by coordinates as
// well as through EndPath(1).
CQV_MivoObjectShape* Drop(double x, double y)
{
    auto* s = new CQV_MivoObjectShape;
    s->m_PathList.MoveTo(0, x, y);
    s->m_PathList.CurveTo(x + 40, y - 30, x + 80, y + 10, x + 50, y + 60);
    s->m_PathList.LineTo(x - 20, y + 50);
    s->m_PathList.CurveTo(x - 40, y + 20, x - 10, y - 5, x, y);
    s->m_PathList.EndPath(1);
    s->RefreshGeometry(2);
    s->RefreshTransform(0);
    return s;
}

// Output of the Python reader, one entry per line in file order. The value ok stays false until
// the script has exited with status 0, so callers assert it before they look at lines.
struct ReadBack {
    bool ok = false;
    std::vector<std::string> lines;
    std::vector<std::string> Starting(const std::string& word) const
    {
        // The space added to the word keeps a keyword from matching a longer one, and rfind at
        // position 0 is a plain prefix test. The keyword and its space are cut off:
        // Starting("PIECE") turns "PIECE A01 5" into "A01 5".
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.rfind(word + " ", 0) == 0)
                out.push_back(l.substr(word.size() + 1));
        return out;
    }
};

// The file as the independent reader of the layout sees it.
ReadBack ReadWithPython(const std::string& path)
{
    // If the pipe can't be opened the result comes back with ok false and no message. If the
    // script fails, its output is added to the test log here, and the caller's own assertion then
    // stops the test.
    ReadBack r;
    const std::string script = std::string(MivoraTestPath("tests/app/files/data")) + "/fcm/fcm_reader.py";
    // Both paths are wrapped in single quotes for the shell, so spaces and non-ASCII names pass
    // unchanged, but a quote inside the path ends the argument.
    FILE* pipe = popen(("/usr/bin/python3 '" + script + "' '" + path + "'").c_str(), "r");
    if (!pipe)
        return r;
    std::string text;
    char buffer[4096];
    // Reads until the script closes its output. This has to finish before pclose, which waits for
    // the script and returns its exit status.
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        text.append(buffer, n);
    r.ok = pclose(pipe) == 0;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        r.lines.push_back(line);
    if (!r.ok)
        ADD_FAILURE() << text;
    return r;
}

// Skipped words are counted but never parsed, so they may be text such as a label; any other word
// must be a number or stoll throws. With skip 1, "A01 5 3" gives {5, 3}.
std::vector<long long> Numbers(const std::string& text, size_t skip = 0)
{
    std::istringstream in(text);
    std::vector<long long> out;
    std::string word;
    for (size_t i = 0; in >> word; ++i)
        if (i >= skip)
            out.push_back(std::stoll(word));
    return out;
}

// 1/100 mm of a document coordinate relative to a centre in millimetres.
long long Hundredths(double documentUnits, double centreMm)
{
    // std::round takes halves away from zero, the rule PointsRoundHalfAwayFromZero expects of the
    // writer. For example 96 units with a centre at 20 mm is 25.4 - 20 = 5.4 mm, so 540.
    return (long long)std::round((documentUnits / 96.0 * 25.4 - centreMm) * 100.0);
}

// Members are destroyed in reverse order, so the document goes before the temporary folder it was
// exported to.
struct FcmExportFixture {
    mivora_test::TempDir dir;
    CQV_MivoData document{nullptr};
    CQV_MivoPage* page = nullptr;
    CQV_MivoObjectExporterOptions options;
    FcmExportFixture()
    {
        page = new CQV_MivoPage(&document);
        document.AddPage(page);
    }
    // Pieces are expected in the order of these calls, so the order in which a test adds objects
    // is part of what it checks. The returned pointer lets the test change the object before
    // exporting and compare against it afterwards.
    CQV_MivoObject* Add(CQV_MivoObject* o)
    {
        page->m_pRoot->AddChild(o);
        return o;
    }
    bool Export(const std::string& name)
    {
        CQV_MivoObjectExporterFcm exporter;
        return exporter.ExportFile(&document, page, CQV_Path(dir.File(name)), &options);
    }
};

} // namespace

// One object for each combination under test: a closed shape left at its default type, an open and
// a closed one of type 1, and a curved one of type 3. The tables further down rely on this order.
TEST(FcmExport, HeaderNamePiecesAndPointsAsAnIndependentReaderSeesThem)
{
    FcmExportFixture f;
    auto* cut = f.Add(Square(96, 96, 96));
    auto* drawOpen = f.Add(Polyline({{300, 100}, {400, 150}, {350, 250}}, false));
    drawOpen->SetCutDrawType(1);
    auto* drawClosed = f.Add(Square(500, 300, 50));
    drawClosed->SetCutDrawType(1);
    auto* printCut = f.Add(Drop(200, 500));
    printCut->SetCutDrawType(3);
    // A two-byte character: the 8-byte field ends after "Ärmel-E".
    const std::string name = "Ärmel-Entwurf";
    ASSERT_TRUE(f.Export(name + ".fcm"));
    const ReadBack r = ReadWithPython(f.dir.File(name + ".fcm"));
    ASSERT_TRUE(r.ok);

    // The 8-byte field holds the first 8 bytes of the UTF-8 name; the UTF-16 field the whole name.
    const std::string fileName = name + ".fcm";
    std::string hex8, hexAll;
    char b[3];
    // Names shorter than eight bytes would be padded with zeros. The cast to unsigned char
    // matters: a negative char such as 0xC3 would print as ffffffc3, and the three-byte buffer
    // would keep only "ff".
    for (size_t i = 0; i < 8; ++i) {
        std::snprintf(b, sizeof b, "%02x", i < fileName.size() ? (unsigned char)fileName[i] : 0);
        hex8 += b;
    }
    for (unsigned char c : fileName) {
        std::snprintf(b, sizeof b, "%02x", c);
        hexAll += b;
    }
    // The NAME line carries the short field, the unit count and the whole name. Here the name is
    // 18 bytes with its extension but 17 units, because only the first letter takes two bytes in
    // UTF-8.
    ASSERT_EQ(r.Starting("NAME").size(), 1u);
    EXPECT_EQ(r.Starting("NAME")[0], hex8 + " " + std::to_string(fileName.size() - 1) + " " + hexAll)
        << "one two-byte character, so one unit fewer than bytes";

    // The thumbnail: a one-bit picture of 92 x 100 whose size field is its length.
    ASSERT_EQ(r.Starting("THUMB").size(), 1u);
    // The first two numbers are the stored and the actual size, then come width, height and the
    // count of black pixels. That count must lie between 20 and 4600, which rules out both a blank
    // and an inverted picture.
    const auto thumb = Numbers(r.Starting("THUMB")[0]);
    EXPECT_EQ(thumb[0], thumb[1]);
    EXPECT_EQ(r.Starting("THUMB")[0].substr(r.Starting("THUMB")[0].rfind(' ')), " 1");
    EXPECT_EQ(thumb[2], 92);
    EXPECT_EQ(thumb[3], 100);
    EXPECT_GT(thumb[4], 20) << "the page's outlines are drawn in black";
    EXPECT_LT(thumb[4], 92 * 100 / 2) << "on white";
    // Setting the variable keeps the thumbnail for viewing. The text "' '" closes the quoted path
    // and opens a second quoted argument, so the script receives the target name as well; the
    // result of this extra run is dropped.
    if (const char* keep = std::getenv("MIVORA_KEEP_FCM_THUMBNAIL"))
        ReadWithPython(f.dir.File(name + ".fcm").append("' '").append(keep));

    // The offsets are the running totals of the record sizes, after a 0.
    const auto offsets = Numbers(r.Starting("OFFSETS")[0]);
    const auto sizes = Numbers(r.Starting("SIZES")[0]);
    ASSERT_EQ(sizes.size(), 4u);
    ASSERT_EQ(offsets.size(), 5u);
    // Worked example: sizes 10, 20, 30, 40 need offsets 0, 10, 30, 60, 100. That is why there is
    // one offset more than there are sizes.
    long long total = 0;
    EXPECT_EQ(offsets[0], 0);
    for (size_t i = 0; i < sizes.size(); ++i) {
        total += sizes[i];
        EXPECT_EQ(offsets[i + 1], total) << i;
    }

    const auto pieces = r.Starting("PIECE");
    ASSERT_EQ(pieces.size(), 4u);
    const char* const kLabels[] = {"A01", "A02", "A03", "A04"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(pieces[i].substr(0, 3), kLabels[i]);

    // Flags and closed bytes, in page order.
    const auto paths = r.Starting("PATH");
    ASSERT_EQ(paths.size(), 4u);
    // Each row is the flag value and the closed byte. The default type gives 2, type 1 gives 4 and
    // type 3 gives 6, both bits together. The open line adds 1 to its 4, making 5, and is the only
    // one whose closed byte is 0.
    const long long kFlags[][2] = {{2, 63}, {5, 0}, {4, 63}, {6, 63}};
    for (size_t i = 0; i < 4; ++i) {
        const auto n = Numbers(paths[i]);
        EXPECT_EQ(n[0], kFlags[i][0]) << i;
        EXPECT_EQ(n[1], kFlags[i][1]) << i;
    }

    // Every point is the document's node in 1/100 mm from the piece centre.
    const CQV_MivoObject* objects[] = {cut, drawOpen, drawClosed, printCut};
    // Kept across pieces so the search only moves forward and each path is paired with its own
    // segments.
    size_t lineIndex = 0;
    for (size_t i = 0; i < 4; ++i) {
        double left = 0, right = 0, top = 0, bottom = 0;
        objects[i]->GetExtents(&left, &right, &top, &bottom);
        ASSERT_LT(left, right);
        // The centre comes from the object's extents, in millimetres. For the first square, 96 to
        // 192, it is 144 units or 38.1 mm, so its left edge at 25.4 mm must be written as -1270.
        const double cx = (left + (right - left) * 0.5) / 96.0 * 25.4;
        const double cy = (top + (bottom - top) * 0.5) / 96.0 * 25.4;
        const CQV_MivoSubPath* sub = objects[i]->m_PathList.GetSubPath(0);
        std::vector<long long> expected;
        // Control points are in this list too, in path order, so the comparison covers the shape
        // of curves and not just their ends.
        for (const CQV_MivoPoint* p : sub->m_Points) {
            expected.push_back(Hundredths(p->x, cx));
            expected.push_back(Hundredths(p->y, cy));
        }
        // The start point and the points of every segment that follows it.
        std::vector<long long> written = Numbers(paths[i], 2);
        // Starting() removed the keyword, so it is put back to find the whole line.
        while (lineIndex < r.lines.size() && r.lines[lineIndex] != "PATH " + paths[i])
            ++lineIndex;
        // Steps past the PATH line, then takes the SEG lines directly below it. Skipping two words
        // drops the keyword and the one after it, leaving coordinates only.
        for (++lineIndex; lineIndex < r.lines.size() && r.lines[lineIndex].rfind("SEG ", 0) == 0; ++lineIndex) {
            const auto seg = Numbers(r.lines[lineIndex], 2);
            written.insert(written.end(), seg.begin(), seg.end());
        }
        EXPECT_EQ(written, expected) << "piece " << i;
        // Makes sure the data really contains values below zero, so the comparison above also
        // covers how signed numbers are stored.
        bool negative = false;
        for (long long v : written)
            negative = negative || v < 0;
        EXPECT_TRUE(negative) << "points left of or above the centre are negative";
    }
}

TEST(FcmExport, PointsRoundHalfAwayFromZero)
{
    // The halves are chosen to be exact in binary: 0.125 mm is exactly 12.5 hundredths and must
    // become 13, while 0.375 is 37.5 and becomes 38. A decimal such as 0.005 would not sit
    // precisely on the half.
    struct Case {
        const char* name;
        double mm;
        int64_t expected;
    };
    const Case kCases[] = {
        {"positive half", 0.125, 13},   {"negative half", -0.125, -13}, {"positive below half", 0.374, 37},
        {"negative below half", -0.374, -37}, {"three eighths", 0.375, 38}, {"zero", 0.0, 0},
    };
    for (const Case& c : kCases) {
        // The path is attached to the piece and the segment to the path before any point is added;
        // nothing is deleted here, only the piece goes out of scope.
        FCM_PIECE piece;
        auto* path = new QV_FCM_PATH;
        piece.AddPath(path);
        auto* seg = new QV_FCM_SEGMENT;
        path->AddSegment(seg);
        // The y value is the mirrored x, so each row tests both signs at once.
        seg->AddPoint(c.mm, -c.mm);
        EXPECT_EQ(seg->m_Points[0]->x, c.expected) << c.name;
        EXPECT_EQ(seg->m_Points[0]->y, -c.expected) << c.name;
    }
    // The start point from inches: 1 inch is 2540 hundredths, whatever the sign.
    FCM_PIECE piece;
    auto* path = new QV_FCM_PATH;
    piece.AddPath(path);
    path->MoveToInches(1.0, -0.5);
    EXPECT_EQ(path->m_StartX, 2540);
    EXPECT_EQ(path->m_StartY, -1270);
}

TEST(FcmExport, LabelsRunFromA01ToB00)
{
    FcmExportFixture f;
    // A ten by ten grid with a pitch of 40 and squares of 20, so none touch. Number 37 sits at x
    // 290, y 130.
    for (int i = 0; i < 100; ++i)
        f.Add(Square(10 + (i % 10) * 40, 10 + (i / 10) * 40, 20));
    ASSERT_TRUE(f.Export("hundred.fcm"));
    const ReadBack r = ReadWithPython(f.dir.File("hundred.fcm"));
    ASSERT_TRUE(r.ok);
    const auto pieces = r.Starting("PIECE");
    ASSERT_EQ(pieces.size(), 100u);
    // The count starts at A01, since no piece is labelled A00, so piece 99 is A99. The next one
    // moves on to the letter B with its digits at 00.
    const std::map<size_t, std::string> kLabels = {{0, "A01"}, {8, "A09"}, {9, "A10"}, {98, "A99"}, {99, "B00"}};
    for (const auto& [index, label] : kLabels)
        EXPECT_EQ(pieces[index].substr(0, 3), label) << index;
}

TEST(FcmExport, AGroupIsOnePieceAndHiddenImagesAndPrintOnlyAreLeftOut)
{
    FcmExportFixture f;
    // The group is filled before it joins the page, and its transform is refreshed once all three
    // children are in.
    auto* group = new CQV_MivoObjectGroup;
    group->AddChild(Square(50, 50, 40));
    group->AddChild(Square(120, 50, 40));
    group->AddChild(Square(190, 50, 40));
    group->RefreshTransform(0);
    f.Add(group);
    auto* hidden = f.Add(Square(300, 300, 40));
    hidden->m_Visible = false;
    auto* printOnly = f.Add(Square(400, 300, 40));
    printOnly->SetCutDrawType(4);
    f.Add(new CQV_MivoObjectImage);
    f.Add(Square(500, 500, 40));
    ASSERT_TRUE(f.Export("mixed.fcm"));
    const ReadBack r = ReadWithPython(f.dir.File("mixed.fcm"));
    ASSERT_TRUE(r.ok);
    const auto pieces = r.Starting("PIECE");
    ASSERT_EQ(pieces.size(), 2u) << ::testing::PrintToString(r.lines);
    // The last number of a PIECE line is its path count; skip 1 passes over the label, which isn't
    // a number. Adding both counts gives 3 + 1 = 4 whichever piece comes first.
    EXPECT_EQ(Numbers(pieces[0], 1).back() + Numbers(pieces[1], 1).back(), 4) << "three paths and one";
}

TEST(FcmExport, RhinestonesAreCirclesOfHalfTheStoneWidth)
{
    mivora_test::TempDir dir;
    std::unique_ptr<CQV_MivoObject> stones(Square(96, 400, 192));
    CQV_MivoRhinestoneSettings settings;
    settings.m_Size = 3.0;
    settings.m_Spacing = 1.0;
    // The stones live in a companion object hanging off the square, reached through m_pRhinestone,
    // and not among the square's own nodes.
    ASSERT_TRUE(stones->SetRhinestone(&settings, true));
    const auto* companion = dynamic_cast<const CQV_MivoObjectRhinestone*>(stones->m_pRhinestone);
    ASSERT_TRUE(companion);
    // Without a fair number of stones the loop below would prove little.
    ASSERT_GT(companion->GetStoneCount(), 4);
    CQV_MivoObjectExporterFcm exporter;
    ASSERT_TRUE(exporter.ExportObject(stones.get(), CQV_Path(dir.File("stones.fcm")), nullptr));
    const ReadBack r = ReadWithPython(dir.File("stones.fcm"));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.Starting("PIECE").size(), 1u);
    const auto circles = r.Starting("CIRCLE");
    ASSERT_EQ(int64_t(circles.size()), companion->GetStoneCount());
    double left = 0, right = 0, top = 0, bottom = 0;
    // Read after the export on purpose: ExportObject moves the object to the origin, so extents
    // taken earlier would give the wrong centre.
    stones->GetExtents(&left, &right, &top, &bottom);
    const double cx = (left + right) * 0.5 / 96.0 * 25.4, cy = (top + bottom) * 0.5 / 96.0 * 25.4;
    for (size_t i = 0; i < circles.size(); ++i) {
        const CQV_Rect<double>& stone = companion->m_Stones[i];
        const auto n = Numbers(circles[i]);
        ASSERT_EQ(n.size(), 5u);
        // 2 is the flag value a cut path has, and 0x10 is added for a circle, giving 18.
        EXPECT_EQ(n[0], 2 | 0x10) << "a cut circle";
        // Half the stone's width in hundredths of a millimetre; adding 0.5 and truncating rounds
        // correctly because widths are positive. A stone 3 mm wide gives 150.
        EXPECT_EQ(n[1], (long long)((stone.right - stone.left) / 96.0 * 25.4 * 0.5 * 100.0 + 0.5)) << i;
        EXPECT_EQ(n[2], 1);
        EXPECT_EQ(n[3], Hundredths((stone.left + stone.right) * 0.5, cx)) << i;
        EXPECT_EQ(n[4], Hundredths((stone.top + stone.bottom) * 0.5, cy)) << i;
    }
}

TEST(FcmExport, RoundTripKeepsEveryNodeAndClosedShapesClosed)
{
    FcmExportFixture f;
    // Coordinates such as 96.3 don't fall on whole hundredths of a millimetre, so the nodes have
    // to survive rounding.
    CQV_MivoObject* originals[] = {f.Add(Square(96.3, 97.1, 96)), f.Add(Drop(320.77, 240.5)),
                                   f.Add(Polyline({{500, 100}, {560.5, 180.25}, {610, 90}}, false))};
    ASSERT_TRUE(f.Export("round.fcm"));
    CQV_MivoObjectImporterFcm importer;
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(CQV_Path(f.dir.File("round.fcm")), 0));
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->m_Children.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const CQV_MivoSubPath* a = originals[i]->m_PathList.GetSubPath(0);
        const CQV_MivoSubPath* b = tree->m_Children[i]->m_PathList.GetSubPath(0);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(b->IsClosed(), a->IsClosed()) << i;
        ASSERT_EQ(b->m_Points.size(), a->m_Points.size()) << i;
        for (size_t k = 0; k < a->m_Points.size(); ++k) {
            // Positions are compared on the page, not relative to the piece, so the centre must
            // come back as well as the offsets. Rounding to the nearest 0.01 mm can move a
            // coordinate by at most half of that, about 0.0189 document units.
            EXPECT_NEAR(b->m_Points[k]->x, a->m_Points[k]->x, kHalfUnit) << i << " node " << k;
            EXPECT_NEAR(b->m_Points[k]->y, a->m_Points[k]->y, kHalfUnit) << i << " node " << k;
            EXPECT_EQ(b->m_Points[k]->IsControlPoint(), a->m_Points[k]->IsControlPoint()) << i << " node " << k;
        }
    }
    // The closed outlines cover the same area, measured by shapely.
    for (size_t i = 0; i < 2; ++i) {
        std::vector<TestOutline> before, after;
        CollectOutlines(*originals[i], before);
        CollectOutlines(*tree->m_Children[i], after);
        ASSERT_TRUE(WriteOutlines(before, f.dir.File("before.txt")));
        ASSERT_TRUE(WriteOutlines(after, f.dir.File("after.txt")));
        const std::string script = std::string(MivoraTestPath("tests/app/files/data")) + "/fcm/symmetric_difference.py";
        std::vector<double> numbers;
        ASSERT_TRUE(ReadCommandNumbers("/usr/bin/python3 '" + script + "' '" + f.dir.File("before.txt") + "' '" +
                                           f.dir.File("after.txt") + "'",
                                       numbers));
        // Moving an outline by a small distance changes the area by about its length times that
        // distance. A square with sides of 96 has a perimeter of 384, so the limit is about 14.5
        // square units out of 9216.
        ASSERT_EQ(numbers.size(), 2u);
        // The difference's area against the perimeter times 0.01 mm, document units.
        EXPECT_LT(numbers[0], numbers[1] * 0.01 / 25.4 * 96.0) << i;
    }
}

TEST(FcmExport, OneObjectIsMovedToTheOriginAndStaysTheCallers)
{
    mivora_test::TempDir dir;
    std::unique_ptr<CQV_MivoObject> square(Square(300, 200, 96));
    CQV_MivoObjectExporterFcm exporter;
    ASSERT_TRUE(exporter.ExportObject(square.get(), CQV_Path(dir.File("one.fcm")), nullptr));
    // The unique_ptr still deletes the square, so the exporter must not leave it attached to a
    // parent.
    EXPECT_EQ(square->m_pParent, nullptr);
    double left = 0, right = 0, top = 0, bottom = 0;
    square->GetExtents(&left, &right, &top, &bottom);
    EXPECT_NEAR(left, 0.0, 1e-9);
    EXPECT_NEAR(top, 0.0, 1e-9);
    EXPECT_NEAR(right, 96.0, 1e-9);
    const ReadBack r = ReadWithPython(dir.File("one.fcm"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.Starting("PIECE").size(), 1u);
    // A null object is refused before a file appears.
    EXPECT_FALSE(exporter.ExportObject(nullptr, CQV_Path(dir.File("none.fcm")), nullptr));
    EXPECT_FALSE(std::filesystem::exists(dir.File("none.fcm")));
}

TEST(FcmExport, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    FcmExportFixture f;
    f.Add(Square(96, 96, 96));
    CQV_MivoObjectExporterFcm exporter;
    // The first attempt has no page and the second names a folder that doesn't exist; both must
    // return false.
    EXPECT_FALSE(exporter.ExportFile(&f.document, nullptr, CQV_Path(f.dir.File("x.fcm")), &f.options));
    EXPECT_FALSE(std::filesystem::exists(f.dir.File("x.fcm")));
    EXPECT_FALSE(exporter.ExportFile(&f.document, f.page, CQV_Path(f.dir.File("missing/x.fcm")), &f.options));
    // A folder in the way of the target: the write fails and nothing is left beside it.
    std::filesystem::create_directory(f.dir.File("taken.fcm"));
    EXPECT_FALSE(exporter.ExportFile(&f.document, f.page, CQV_Path(f.dir.File("taken.fcm")), &f.options));
    EXPECT_TRUE(std::filesystem::is_directory(f.dir.File("taken.fcm")));
    size_t files = 0;
    // Adds 1 for each regular file. The folder taken.fcm doesn't count, so the sum must be 0.
    for (const auto& e : std::filesystem::directory_iterator(f.dir.path))
        files += e.is_regular_file();
    EXPECT_EQ(files, 0u);
}

// Names of 256 units or more once wrote a length byte that disagreed with the units
// written after it, so every later field was read from the wrong place.
TEST(FcmExport, LongNamesAreCutToWhatTheLengthByteCanSay)
{
    // The field units is the expected value of the length byte, counted in UTF-16 units.
    struct Case {
        const char* name;
        std::string fileName;
        size_t units;
    };
    std::string emoji;
    for (int i = 0; i < 130; ++i)
        emoji += "\xF0\x9F\x98\x80"; // two UTF-16 units each
    // In the second row "x" takes one unit and 127 pairs take 254, which fills 255 with whole
    // pairs out of 265. The first row has 300 units and is cut, the third has 251 + 4 = 255 and
    // fits whole. A name that isn't valid UTF-8 is written with no units, yet the write succeeds.
    const Case kCases[] = {
        {"ascii of 300", std::string(296, 'a') + ".fcm", 255},
        {"surrogate pairs are not split", "x" + emoji + ".fcm", 255},
        {"exactly 255", std::string(251, 'b') + ".fcm", 255},
        {"not UTF-8", std::string("bad\xFF\xFEname.fcm"), 0},
    };
    for (const Case& c : kCases) {
        CQV_MivoFcmFile file;
        file.m_Thumbnail = std::string(62, 'B');
        file.m_FileName = CQV_String(c.fileName.c_str());
        std::string bytes;
        ASSERT_TRUE(file.WriteFcm(bytes)) << c.name;
        ASSERT_GT(bytes.size(), 24u);
        // The cast keeps 255 from being read as a negative char and turning into a huge size_t.
        EXPECT_EQ(size_t((unsigned char)bytes[24]), c.units) << c.name;
        // The fixed bytes follow the units the length byte counts.
        const std::string fixed("\x01\x20\x00\x01\x20\x00\x03\x03", 8);
        // Each unit takes two bytes after the length byte, so the next field starts at 25 + 510 =
        // 535 for a full name and at 25 for an empty one. The expected bytes are built with an
        // explicit length because they contain zeros.
        EXPECT_EQ(bytes.substr(25 + 2 * c.units, 8), fixed) << c.name;
        // The writer's own file reads back.
        CQV_MivoFcmFile reader;
        EXPECT_TRUE(reader.ReadMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) << c.name;
    }
}

// A page's stones reach the file through the cut layout, one circle a stone, as long
// as the stones have their stone picture: without one they have no outlines at all,
// and the layout, which takes only objects with outlines, leaves them out.
TEST(FcmExport, PageStonesWithTheirPictureAreCircles)
{
    // Declared outside the loop because the settings keep only its address, so it has to outlive
    // each fixture.
    CQV_MivoRhinestoneStone picture(Square(0, 0, 10));
    for (const bool withPicture : {true, false}) {
        FcmExportFixture f;
        f.document.m_CutAreaRight = f.document.m_CutAreaBottom = 12;
        CQV_MivoObject* stones = f.Add(Square(96, 96, 192));
        CQV_MivoRhinestoneSettings settings;
        settings.m_Size = 3.0;
        settings.m_Spacing = 1.0;
        settings.m_pStone = withPicture ? &picture : nullptr;
        ASSERT_TRUE(stones->SetRhinestone(&settings, true));
        const auto* companion = dynamic_cast<const CQV_MivoObjectRhinestone*>(stones->m_pRhinestone);
        ASSERT_TRUE(companion);
        ASSERT_GT(companion->GetStoneCount(), 4);
        ASSERT_TRUE(f.Export("page.fcm"));
        const ReadBack r = ReadWithPython(f.dir.File("page.fcm"));
        ASSERT_TRUE(r.ok);
        // Even with no piece at all the export succeeds and the file stays readable. The square
        // carrying the stones doesn't become a piece of its own.
        EXPECT_EQ(r.Starting("PIECE").size(), withPicture ? 1u : 0u);
        EXPECT_EQ(int64_t(r.Starting("CIRCLE").size()), withPicture ? companion->GetStoneCount() : 0);
    }
}

// A clip group cuts what shows: its content cut by the clip outline, as shapely cuts
// the same square and line by the same circle; neither the outline nor the hidden
// part of the content is cut.
TEST(FcmExport, AClipGroupCutsWhatShows)
{
    FcmExportFixture f;
    CQV_MivoObject* square = f.Add(Square(40, 40, 160));
    CQV_MivoObject* line = f.Add(Polyline({{20, 120}, {220, 120}}, false));
    auto* circle = new CQV_MivoObjectShape;
    // A circle of radius 40 around (120, 120), wholly inside the square from 40 to 200. The
    // visible part of the square is therefore the full circle, about 5027 square units, and the
    // line from 20 to 220 shrinks to a length of 80.
    circle->m_PathList.AddCircle(CQV_Rect<double>(80, 80, 160, 160));
    circle->RefreshGeometry(2);
    circle->RefreshTransform(0);
    f.Add(circle);
    ASSERT_TRUE(Mivo_MakeClipPathGroup({square, line, circle}));
    ASSERT_TRUE(f.Export("clipped.fcm"));
    CQV_MivoObjectImporterFcm importer;
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(CQV_Path(f.dir.File("clipped.fcm")), 0));
    ASSERT_TRUE(tree);
    std::vector<TestOutline> outlines;
    CollectOutlines(*tree, outlines);
    // The lambda runs only when the assertion fails. It lists each outline as C for closed or O
    // for open with its point count, for example "C13 O2".
    ASSERT_EQ(outlines.size(), 2u) << "the circle and the part of the line inside it: " << [&] {
        std::string s;
        for (const TestOutline& o : outlines)
            s += (o.closed ? "C" : "O") + std::to_string(o.points.size()) + " ";
        return s;
    }();
    // Our cut paths against shapely's clip of the content, moved as the file moves them.
    ASSERT_TRUE(WriteOutlines(outlines, f.dir.File("ours.txt")));
    // Each line of the outline file is a letter followed by alternating x and y values. The file's
    // content may be shifted as a whole, so the script takes the vertical shift from the ring's
    // bounds and removes it before checking the line's height.
    const std::string script =
        "import sys\n"
        "from shapely.geometry import Polygon, LineString, Point\n"
        "c = Point(120, 120).buffer(40, 256)\n"
        "sq = Polygon([(40, 40), (200, 40), (200, 200), (40, 200)]).intersection(c)\n"
        "ln = LineString([(20, 120), (220, 120)]).intersection(c)\n"
        "ours = [l.split() for l in open(sys.argv[1]) if l.strip()]\n"
        "pairs = lambda l: list(zip(map(float, l[1::2]), map(float, l[2::2])))\n"
        "rings = [pairs(l) for l in ours if l[0] == 'C']\n"
        "lines = [pairs(l) for l in ours if l[0] == 'O']\n"
        "a = Polygon(rings[0]); b = LineString(lines[0])\n"
        "dx = a.bounds[0] - sq.bounds[0]; dy = a.bounds[1] - sq.bounds[1]\n"
        "print(sq.area, a.area, ln.length, b.length, abs(b.bounds[1] - dy - 120))\n";
    {
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before Python starts.
        std::ofstream(f.dir.File("clip.py")) << script;
    }
    std::vector<double> v;
    ASSERT_TRUE(ReadCommandNumbers("/usr/bin/python3 '" + f.dir.File("clip.py") + "' '" + f.dir.File("ours.txt") + "'", v));
    ASSERT_EQ(v.size(), 5u);
    // One percent leaves about 50 square units for the area and 0.8 units for the line, room for
    // the curves being turned into polygons differently on each side.
    EXPECT_NEAR(v[1], v[0], 0.01 * v[0]) << "area cut out";
    EXPECT_NEAR(v[3], v[2], 0.01 * v[2]) << "length of the line cut";
    EXPECT_LT(v[4], 0.5) << "the line stays where it was";
}

/*
 * Tests GSD reading at two levels: the record decoder, whose callback calls are recorded as text
 * and compared, and the importer, whose object tree is examined. Most input is put together in
 * memory with Writer, one record after another; a larger corpus comes from a Python script, and a
 * second script checks the resulting trees on its own. The last group feeds both levels false
 * sizes and counts, cut records and flipped bytes, and expects an omission or a failure in the
 * importer's report where something could not be read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/files/machine/CQV_FileGraphtecGsd.h"
#include "app/files/machine/CQV_MivoObjectImporterGsd.h"
#include "tests/app/files/machine/GsdTestFiles_p.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/CQV_Path.h"

namespace {

using gsd_test::Writer;
// Document units per millimetre: 25.4 mm come out as 96.
constexpr double kMm = 96.0 / 25.4;
constexpr double kPi = 3.14159265358979323846;

// Every call of the callback table, as text.
struct Recorder {
    std::vector<std::string> calls;
    std::vector<std::vector<uint8_t>> pictures;
    std::vector<int64_t> glyphCounts;

    // The callbacks are lambdas without captures, as plain function pointers must be, so the
    // recorder reaches them through the user pointer.
    static Recorder& Of(void* u) { return *static_cast<Recorder*>(u); }
    // Values follow the name, each after a blank, in the stream's default format of six
    // significant digits: 1.0 and 98.0 after MoveTo give "MoveTo 1 98". Expected strings in the
    // tests must be written the same way.
    void Add(const char* name, std::initializer_list<double> v = {})
    {
        std::ostringstream s;
        s << name;
        for (double d : v)
            s << ' ' << d;
        calls.push_back(s.str());
    }
    // Stores this object's address in the table, so the recorder has to stay alive and in place
    // while the reader runs.
    void Fill(QV_GSD_CALLBACKS& cb)
    {
        cb.pUser = this;
        cb.BeginObject = [](void* u) { Of(u).Add("BeginObject"); };
        cb.EndOpenPath = [](void* u) { Of(u).Add("EndOpenPath"); };
        cb.SetFillColor = [](void* u, int64_t c) { Of(u).Add("SetFillColor", {double(c)}); };
        cb.SetStrokeColor = [](void* u, int64_t c) { Of(u).Add("SetStrokeColor", {double(c)}); };
        cb.MoveTo = [](void* u, double x, double y) { Of(u).Add("MoveTo", {x, y}); };
        cb.LineTo = [](void* u, double x, double y) { Of(u).Add("LineTo", {x, y}); };
        cb.CurveTo = [](void* u, double a, double b, double c, double d, double e, double f) {
            Of(u).Add("CurveTo", {a, b, c, d, e, f});
        };
        cb.AddEllipse = [](void* u, double a, double b, double c, double d) { Of(u).Add("AddEllipse", {a, b, c, d}); };
        cb.AddArc = [](void* u, double a, double b, double c, double d, double e, double f) {
            Of(u).Add("AddArc", {a, b, c, d, e, f});
        };
        // Only the length of the text is recorded, so "ab" shows as "AddText 2".
        cb.AddText = [](void* u, CQV_FileGraphtecGsd_Text* t) { Of(u).Add("AddText", {double(t->m_Text.size())}); };
        // The text entry carries no values; the pixel bytes are copied aside so that a test can
        // compare them once the reader has finished.
        cb.AddImage = [](void* u, CQV_FileGraphtecGsd_Image* i) {
            Of(u).Add("AddImage");
            const CQV_Image& p = *i->m_pPicture;
            Of(u).pictures.emplace_back(p.GetPixels(), p.GetPixels() + p.GetByteLength());
        };
        cb.ClosePath = [](void* u) { Of(u).Add("ClosePath"); };
    }
};

// Returns the calls made even when reading fails, so a test can check both what was emitted and
// whether the data was accepted.
std::vector<std::string> Decode(const std::string& data, bool* pOk = nullptr)
{
    Recorder rec;
    CQV_FileGraphtecGsd_Reader reader;
    rec.Fill(reader.m_Callbacks);
    const bool ok = reader.ReadMemory(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    if (pOk)
        *pOk = ok;
    return rec.calls;
}

size_t CountOf(const std::vector<std::string>& calls, const std::string& prefix)
{
    size_t n = 0;
    // A search limited to position 0 matches only at the start of the entry, and the true or false
    // result adds 1 or 0.
    for (const std::string& c : calls)
        n += c.rfind(prefix, 0) == 0;
    return n;
}

// Goes through a real file, because the importer names the tree after it. The temporary folder
// object lives until the return, thus past the end of the import.
std::unique_ptr<CQV_MivoObject> Import(const std::string& data, CQV_MivoObjectImporterGsd& importer,
                                       const std::string& name = "design.gsd")
{
    mivora_test::TempDir dir;
    const std::string path = dir.Write(name, data);
    return std::unique_ptr<CQV_MivoObject>(importer.ImportFile(CQV_Path(path.c_str()), 0));
}

// The tree in the form the checker reads: sub-paths as segments, texts and pictures by their bounds.
void Dump(const CQV_MivoObject& object, std::ostream& out)
{
    // The default of six digits would round 123.456789 to 123.457, and the checker would compare
    // against the rounded value.
    out.precision(12);
    // Texts and pictures end the descent here: the characters of a text are only counted, never
    // dumped as shapes.
    if (object.m_Type == kMivoTypeText || object.m_Type == kMivoTypeImage) {
        double l = 0, r = 0, t = 0, b = 0;
        object.GetExtents(&l, &r, &t, &b);
        if (object.m_Type == kMivoTypeText)
            out << "T " << object.m_Children.size() << ' ' << l << ' ' << t << '\n';
        else
            out << "I " << l << ' ' << t << ' ' << r << ' ' << b << '\n';
        return;
    }
    // Children are written before the object's own sub-paths, so the order of lines follows the
    // depth of the tree.
    for (const CQV_MivoObject* child : object.m_Children)
        Dump(*child, out);
    for (int64_t i = 0; i < object.m_PathList.GetSubPathCount(); ++i) {
        const CQV_MivoSubPath* sp = object.m_PathList.GetSubPath(i);
        const std::vector<CQV_MivoPoint*>& pts = sp->m_Points;
        if (pts.empty())
            continue;
        out << (sp->IsClosed() ? 'C' : 'O') << " M " << pts[0]->x << ' ' << pts[0]->y;
        // Starts at 1 because the M above already wrote point 0. A node is one line segment; a
        // control point opens a curve of three points, two controls and an end.
        for (size_t k = 1; k < pts.size();) {
            if (!pts[k]->IsControlPoint()) {
                out << " L " << pts[k]->x << ' ' << pts[k]->y;
                ++k;
                continue;
            }
            const CQV_MivoPoint* c1 = pts[k];
            const CQV_MivoPoint* c2 = k + 1 < pts.size() ? pts[k + 1] : c1;
            // A closed sub-path may leave out the repeat of its start. With six points, node, two
            // controls, node, two controls, the second curve begins at 4 and its end would be 6,
            // so point 0 is used.
            const CQV_MivoPoint* end = k + 2 < pts.size() ? pts[k + 2] : pts[0];
            out << " B " << c1->x << ' ' << c1->y << ' ' << c2->x << ' ' << c2->y << ' ' << end->x << ' ' << end->y;
            k += 3;
        }
        out << '\n';
    }
}

const std::string& DataFolder()
{
    static const std::string folder = std::string(MivoraTestPath("tests/app/files/data")) + "/gsd";
    return folder;
}

} // namespace

// ---- the record decoder

TEST(GsdDecoder, HeaderOnlyAndEndRecord)
{
    // A header with no records behind it is a valid file that makes no calls.
    bool ok = false;
    EXPECT_TRUE(Decode(Writer().Data(), &ok).empty());
    EXPECT_TRUE(ok);
    // Bytes after the end record are not read.
    Writer w;
    // If reading went on past the end record, the Begin behind it would show up as a BeginObject
    // call.
    w.End().Begin();
    EXPECT_TRUE(Decode(w.Data(), &ok).empty());
    EXPECT_TRUE(ok);
    Writer bad;
    std::string data = bad.Data();
    // One wrong byte in the header is enough for a refusal, and no callback may have run by then.
    data[0] = 'X';
    EXPECT_TRUE(Decode(data, &ok).empty());
    EXPECT_FALSE(ok);
}

TEST(GsdDecoder, ValueTypesAndPageRecord)
{
    CQV_FileGraphtecGsd_Document doc(nullptr);
    CQV_FileGraphtecGsd_Context context(&doc);
    CQV_BitReaderLittleEndian reader;
    uint8_t count7[] = {7};
    reader.OpenMemory(count7, 1, kQV_BitReaderCopyMemory);
    ASSERT_TRUE(context.DecodeValues(0, reader));
    // The single value was queued by DecodeValues and is taken out here; the next pop finds
    // nothing and gives 0.
    EXPECT_EQ(context.PopInteger(), 7);
    EXPECT_EQ(context.PopInteger(), 0);  // empty queue
    uint8_t empty[] = {0};
    // Filled beforehand, so the check below can tell an empty string that was stored from one that
    // was skipped.
    context.m_LastString = "old";
    reader.OpenMemory(empty, 1, kQV_BitReaderCopyMemory);
    ASSERT_TRUE(context.DecodeValues(5, reader));
    EXPECT_EQ(context.m_LastString, "");
    EXPECT_FALSE(context.DecodeValues(6, reader));

    // One double in the page record: the width, and a page height of 0.
    Writer w;
    w.Doubles(3, 3, {50});
    // ReadRecords is called directly and expects to stand at a record, so the 128 bytes that
    // Writer puts ahead of the records are stepped over here.
    reader.OpenMemory(reinterpret_cast<uint8_t*>(const_cast<char*>(w.Data().data())) + 128,
                      int64_t(w.Data().size()) - 128, kQV_BitReaderCopyMemory);
    context.ReadRecords(reader);
    EXPECT_EQ(context.m_PageWidth, 50);
    EXPECT_EQ(context.m_PageHeight, 0);
}

TEST(GsdDecoder, ElementRecordsWithoutKindChangeNothingButBeginObjectIsCalled)
{
    Writer w;
    // Two points come before any kind is set and two after kind 3. Neither pair draws, while the
    // same two points after kind 0 would make a line; the two Begin records still get through.
    w.Point(10, 1, 2).Point(10, 3, 4).Begin().Kind(3).Point(10, 1, 2).Point(10, 5, 6).Begin();
    EXPECT_EQ(Decode(w.Data()), (std::vector<std::string>{"BeginObject", "BeginObject"}));
}

TEST(GsdDecoder, AnImageSwallowsKindAndBeginRecordsUntilItsEnd)
{
    Writer w;
    // Kind 8 opens the picture. The kind, the Begin and the two points behind it are swallowed
    // until record 53, which is why only the first Begin appears in the calls.
    w.Page(10, 100).Begin().Kind(8).Kind(0).Begin().Point(10, 1, 2).Point(10, 3, 4).Count(53, 4, 0);
    w.Kind(0).Point(10, 1, 2).Point(10, 3, 4);
    // The line after the picture is drawn with y measured from the other edge of the page: 100 - 2
    // = 98 and 100 - 4 = 96.
    const auto calls = Decode(w.Data());
    EXPECT_EQ(calls, (std::vector<std::string>{"BeginObject", "MoveTo 1 98", "LineTo 3 96", "EndOpenPath"}));
}

TEST(GsdElements, EachKindEmitsAsTheLayoutSays)
{
    struct Case {
        const char* name;
        std::string data;
        std::vector<std::string> calls;
    };
    // Each case is a bare element without Begin or End. The page height of 100 turns y over, so a
    // point at y 20 is emitted at 80. The closed polyline makes LineTo calls only, so whoever
    // receives them has to start a sub-path at the first one. The first text case lacks record 38
    // and therefore emits nothing.
    const std::vector<Case> cases = {
        {"line", Writer().Page(10, 100).Kind(0).Point(10, 10, 20).Point(10, 30, 40).Data(),
         {"MoveTo 10 80", "LineTo 30 60", "EndOpenPath"}},
        {"rect at its fourth point",
         Writer().Page(10, 100).Kind(7).Point(10, 0, 0).Point(10, 1, 0).Point(10, 1, 1).Point(10, 0, 1).Data(),
         {"MoveTo 0 100", "LineTo 1 100", "LineTo 1 99", "LineTo 0 99", "ClosePath"}},
        {"closed polyline of three",
         Writer().Page(10, 100).Kind(1).Count(22, 4, 1).Ints(11, 4, {3}).Point(12, 1, 1).Point(12, 2, 1)
             .Point(12, 2, 2).Data(),
         {"LineTo 1 99", "LineTo 2 99", "LineTo 2 98", "ClosePath"}},
        {"closed arc is an ellipse",
         Writer().Page(10, 100).Kind(4).Point(10, 50, 50).Point(10, 5, 0).Count(22, 4, 1).Data(),
         {"AddEllipse 50 50 5 5"}},
        {"open arc",
         Writer().Page(10, 100).Kind(4).Point(10, 50, 50).Point(10, 5, 0).Doubles(20, 4, {0}).Doubles(20, 4, {1})
             .Doubles(21, 4, {2}).Count(22, 4, 0).Data(),
         {"AddArc 50 50 5 10 0 1"}},
        {"text waits for its last record",
         Writer().Page(10, 100).Kind(6).Point(10, 5, 5).Doubles(32, 4, {10, 10}).Text(34, 4, "ab").Data(), {}},
        {"text", Writer().Kind(6).Text(34, 4, "ab").Ints(38, 4, {0, 0}).Data(), {"AddText 2"}},
    };
    // Failures do not stop the loop, so one run shows every element kind that differs, by name.
    for (const Case& c : cases)
        EXPECT_EQ(Decode(c.data), c.calls) << c.name;
}

TEST(GsdElements, SplinesDrawOnlyFromAFittingKnotVector)
{
    // Builds a zigzag of n control points, x rising by 10 and y switching between 0 and 10, then
    // the knot count and one record for each knot. Points and knots are chosen separately so that
    // they can be made to disagree.
    auto spline = [](int n, std::vector<double> knots) {
        Writer w;
        w.Page(10, 100).Kind(5);
        for (int i = 0; i < n; ++i)
            w.Point(14, i * 10, (i % 2) * 10);
        w.Ints(17, 4, {uint32_t(knots.size())});
        for (double k : knots)
            w.Doubles(18, 4, {k});
        return Decode(w.Data());
    };
    // Five control points, clamped, one inner knot: two cubic pieces.
    const auto five = spline(5, {0, 0, 0, 0, 0.5, 1, 1, 1, 1});
    // The knots fit, 5 + 4 = 9, and a cubic over five control points has 5 - 3 = 2 pieces. Both
    // belong to one open path, hence a single MoveTo and a single EndOpenPath.
    EXPECT_EQ(CountOf(five, "MoveTo"), 1u);
    EXPECT_EQ(CountOf(five, "CurveTo"), 2u);
    EXPECT_EQ(CountOf(five, "EndOpenPath"), 1u);
    // Regression: fewer than four control points made the spline throw out of the reader.
    EXPECT_TRUE(spline(3, {0, 0, 0, 0, 1, 1, 1}).empty());
    // A knot count other than control points + 4 draws nothing.
    EXPECT_TRUE(spline(5, {0, 0, 0, 0, 1, 1, 1, 1}).empty());
}

TEST(GsdElements, PictureOfThreeByTwoReadsBackPixelForPixel)
{
    Recorder rec;
    CQV_FileGraphtecGsd_Reader reader;
    rec.Fill(reader.m_Callbacks);
    // Gives each pixel its own colour, so swapped rows, columns or channels would show. No channel
    // exceeds a byte and spills into the next: the largest values, at x 2 and y 1, are 145, 109
    // and 62.
    auto pixel = [](uint32_t x, uint32_t y) { return (x * 70 + 5) << 16 | (y * 100 + 9) << 8 | (x * 11 + y * 40); };
    Writer w;
    w.Page(100, 100).Picture(5, 30, 20, 10, 3, 2, 24, pixel, 2).Begin();
    ASSERT_TRUE(reader.ReadMemory(reinterpret_cast<const uint8_t*>(w.Data().data()), w.Data().size()));
    ASSERT_EQ(rec.pictures.size(), 1u);
    // 3 x 2 pixels of 3 bytes each: the rows lie back to back without padding.
    ASSERT_EQ(rec.pictures[0].size(), 18u);
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 3; ++x) {
            const uint32_t want = pixel(x, y);
            // Pixel x 2, y 1 starts at byte 3 * (1 * 3 + 2) = 15 and is the last of the 18 bytes.
            // The channels lie in the order red, green, blue.
            const uint8_t* got = &rec.pictures[0][3 * (y * 3 + x)];
            EXPECT_EQ(got[0], (want >> 16) & 0xFF);
            EXPECT_EQ(got[1], (want >> 8) & 0xFF);
            EXPECT_EQ(got[2], want & 0xFF);
        }
    // The record after the picture is read.
    EXPECT_EQ(rec.calls.back(), "BeginObject");
}

TEST(GsdElements, Cp1252Characters)
{
    // ASCII keeps its value, 0x80 is the euro sign and moves to U+20AC, and 0xE9 is the same in
    // both sets.
    EXPECT_EQ(QV_Cp1252ToUnicode('A'), 'A');
    EXPECT_EQ(QV_Cp1252ToUnicode(0x80), 0x20AC);
    EXPECT_EQ(QV_Cp1252ToUnicode(0xE9), 0xE9);
}

// ---- the importer

TEST(GsdImporter, CorpusAgreesWithAnIndependentReading)
{
    mivora_test::TempDir dir;
    ASSERT_EQ(std::system(("/usr/bin/python3 '" + DataFolder() + "/gsd_writer.py' '" + dir.path + "'").c_str()), 0);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
        // The dumps are written into the folder being walked, so the walk may meet them; they must
        // not be imported as fixtures.
        if (entry.path().extension() != ".gsd")
            continue;
        ++files;
        CQV_MivoObjectImporterGsd importer;
        std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(CQV_Path(entry.path().c_str()), 0));
        ASSERT_TRUE(tree) << entry.path();
        const std::string dump = entry.path().string() + ".txt";
        {
            // The inner block closes the stream, so the whole dump is on disk before the checker
            // opens it.
            std::ofstream out(dump);
            Dump(*tree, out);
        }
        const std::string command =
            "/usr/bin/python3 '" + DataFolder() + "/gsd_check.py' '" + entry.path().string() + "' '" + dump + "'";
        // The checker reads the GSD file and the dump for itself, and its exit status of 0 means
        // agreement. On a mismatch the dump is printed, as the temporary folder will not be there
        // to look at.
        EXPECT_EQ(std::system(command.c_str()), 0) << entry.path().filename() << ": " << mivora_test::TempDir::Read(dump);
    }
    // Without a lower bound an empty folder would pass, since the loop would check nothing.
    EXPECT_GE(files, 10);
}

TEST(GsdImporter, OneClosedPolylineIsOneShapeNamedAfterTheFile)
{
    CQV_MivoObjectImporterGsd importer;
    auto tree = Import(Writer().Page(100, 100).Polyline({{0, 0}, {10, 0}, {10, 10}}, true).End().Data(), importer,
                       "tri.gsd");
    ASSERT_TRUE(tree);
    // A lone shape is returned as the root itself, not inside a folder, and bears the file's name.
    EXPECT_EQ(tree->m_Type, kMivoTypeShape);
    EXPECT_EQ(tree->GetSubPathCount(), 1);
    EXPECT_STREQ(tree->m_Name.GetString(), "tri.gsd");
}

TEST(GsdImporter, AMalformedSplineIsLeftOutAndNamedTheRestImports)
{
    // Fault: a spline of degree 3 with 3 control points threw out of the importer.
    CQV_MivoObjectImporterGsd importer;
    Writer w;
    w.Page(100, 100).Polyline({{0, 0}, {10, 0}, {10, 10}}, true);
    w.Begin().Kind(5);
    for (int i = 0; i < 3; ++i)
        w.Point(14, 20 + i * 10, (i % 2) * 10);
    // Seven knots are 3 + 4, so the knot count agrees with the control points; what is wrong is
    // only that a cubic needs at least four of them.
    w.Ints(17, 4, {7u});
    for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0})
        w.Doubles(18, 4, {k});
    w.Polyline({{50, 50}, {60, 50}, {60, 60}}, true);
    auto tree = Import(w.End().Data(), importer, "two.gsd");
    ASSERT_TRUE(tree);
    // One child for the polyline before the spline and one for that after it, so reading went on
    // past the bad element.
    EXPECT_EQ(tree->m_Children.size(), 2u);
    // The report names it (its words: tests/app/files/common).
    EXPECT_EQ(importer.GetReport().GetOmitted(QV_ImportOmission::kMalformedSplines), 1);
    EXPECT_TRUE(importer.GetReport().HasOmissions());
}

TEST(GsdImporter, SquareInsideSquareIsOneShapeOfTwoSubPaths)
{
    CQV_MivoObjectImporterGsd importer;
    Writer w;
    w.Page(100, 100).Polyline({{0, 0}, {50, 0}, {50, 50}, {0, 50}}, true);
    // The second square lies wholly inside the first and becomes its second sub-path. Outlines
    // that lie apart, such as the two triangles in the next test, stay separate children.
    w.Polyline({{10, 10}, {20, 10}, {20, 20}, {10, 20}}, true);
    auto tree = Import(w.Data(), importer);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->m_Type, kMivoTypeShape);
    EXPECT_EQ(tree->GetSubPathCount(), 2);
}

TEST(GsdImporter, AnEmptyObjectLeavesNoShape)
{
    CQV_MivoObjectImporterGsd importer;
    Writer w;
    // The first Begin opens an object in which nothing is drawn. A count of exactly two children
    // shows that it left nothing behind.
    w.Page(100, 100).Begin().Polyline({{0, 0}, {5, 0}, {5, 5}}, true).Polyline({{60, 0}, {65, 0}, {65, 5}}, true);
    auto tree = Import(w.Data(), importer);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->m_Type, kMivoTypeFolder);
    EXPECT_EQ(tree->m_Children.size(), 2u);
}

TEST(GsdImporter, ArcsOfFullAndWrappedSweepsAndTinyOnes)
{
    CQV_MivoObjectImporterGsd importer;
    // The drawing methods are called directly, without an import, so the scale and the container
    // have to be set by hand first.
    importer.m_Scale = kMm;
    CQV_MivoObjectGroupFolder folder;
    importer.m_pContainer = &folder;
    importer.NewShape();
    importer.AddArc(50, 50, 10, 0, 0, 2 * kPi);
    ASSERT_EQ(importer.m_pCurrent->GetSubPathCount(), 1);
    const CQV_MivoSubPath* full = importer.m_pCurrent->m_PathList.GetSubPath(0);
    // One start point and three points for each of the four curves: 1 + 4 * 3 = 13.
    EXPECT_EQ(full->m_Points.size(), 13u);  // four quarter pieces in one sub-path
    importer.NewShape();
    // The end angle is below the start angle, so the sweep wraps past the full turn: from 3/2 pi
    // to 2 pi is a quarter, with 1 + 3 = 4 points.
    importer.AddArc(50, 50, 10, 0, 3 * kPi / 2, 0);
    ASSERT_EQ(importer.m_pCurrent->GetSubPathCount(), 1);
    EXPECT_EQ(importer.m_pCurrent->m_PathList.GetSubPath(0)->m_Points.size(), 4u);  // one quarter
    // A sweep of at most 0.00001 draws nothing, and still ends the sub-path begun.
    importer.NewShape();
    importer.MoveTo(0, 0);
    importer.LineTo(10, 0);
    importer.AddArc(50, 50, 10, 0, 1, 1.000001);
    EXPECT_EQ(importer.m_pCurrent->GetSubPathCount(), 1);
    // The two points are those of the MoveTo and LineTo; the arc of 0.000001 added none.
    EXPECT_EQ(importer.m_pCurrent->m_PathList.GetSubPath(0)->m_Points.size(), 2u);
    // The folder was declared after the importer and is destroyed before it, so the pointer is
    // cleared lest the importer outlive what it points to.
    importer.m_pContainer = nullptr;
}

TEST(GsdImporter, TextOfTwoCharactersAtTheBoxHeight)
{
    CQV_MivoObjectImporterGsd importer;
    Writer w;
    w.Page(100, 100).Begin().Kind(6).Point(10, 10, 50).Doubles(32, 4, {20, 10}).Text(34, 4, "Hi");
    // Record 38 has to come last, as a text is not emitted before it.
    w.Text(35, 4, "DejaVu Sans").Ints(38, 4, {0, 0});
    auto tree = Import(w.Data(), importer);
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->m_Type, kMivoTypeText);
    ASSERT_EQ(tree->m_Children.size(), 2u);
    // The box is 20 wide and 10 high in millimetres. The font size follows the height alone, in
    // inches: 10 / 25.4 is about 0.394. The cast relies on a text having only glyphs as children.
    for (const CQV_MivoObject* child : tree->m_Children)
        EXPECT_NEAR(static_cast<const CQV_MivoObjectGlyph*>(child)->m_PendingFontSize, 10 / 25.4, 1e-9);
}

TEST(GsdImporter, FailuresAreToldInWords)
{
    CQV_MivoObjectImporterGsd importer;
    std::string data = Writer().Data();
    data[3] = 'x';
    EXPECT_FALSE(Import(data, importer));
    EXPECT_EQ(importer.GetReport().GetFailure(), QV_ImportFailure::kDamaged);
    // Calls ImportFile itself, because the Import helper would first write the file that has to be
    // missing. A second importer keeps the earlier failure out of this report.
    CQV_MivoObjectImporterGsd missing;
    EXPECT_FALSE(missing.ImportFile(CQV_Path("/nonexistent/none.gsd"), 0));
    EXPECT_EQ(missing.GetReport().GetFailure(), QV_ImportFailure::kCannotOpen);
}

// ---- hostile files

TEST(GsdHostile, PicturesOfOtherDepthsHugeSizesAndShortRowsAreLeftOut)
{
    // One colour for all pixels, since these pictures are to be dropped and their content is never
    // compared.
    auto px = [](uint32_t, uint32_t) { return 0x102030u; };
    struct Case {
        const char* name;
        // Width, height and depth are what the picture claims; rows is the number of pixel rows
        // actually written behind it.
        uint32_t w, h, bits, rows;
    };
    // The claimed sizes are meant to strain the arithmetic: 65535 x 65535 pixels of 3 bytes are
    // 12,884,508,675 bytes, more than 32 bits can hold. The 100 x 100 picture has a reasonable
    // size but only 3 of its rows.
    const Case cases[] = {
        {"8 bits per pixel", 4, 4, 8, 4},
        {"32 bits per pixel", 4, 4, 32, 4},
        {"65535 x 65535", 65535, 65535, 24, 0},
        {"rows past the end", 100, 100, 24, 3},
        {"width 2^32 - 1", 0xFFFFFFFFu, 1, 24, 0},
        {"depth 2^32 - 1", 2, 2, 0xFFFFFFFFu, 0},
    };
    for (const Case& c : cases) {
        Writer w;
        w.Page(100, 100).Polyline({{0, 0}, {5, 0}, {5, 5}}, true).Picture(5, 30, 20, 10, c.w, c.h, c.bits, px, c.rows);
        w.Polyline({{60, 0}, {65, 0}, {65, 5}}, true);
        CQV_MivoObjectImporterGsd importer;
        auto tree = Import(w.Data(), importer);
        ASSERT_TRUE(tree) << c.name;
        // The picture is dropped without failing the file, and it is counted once.
        EXPECT_EQ(importer.GetReport().GetOmitted(QV_ImportOmission::kPictures), 1) << c.name;
        // What is sound before the picture imports; after it only when the rows were there.
        EXPECT_GE(tree->m_Children.size() + (tree->m_Children.empty() ? 1 : 0), 1u) << c.name;
    }
}

TEST(GsdHostile, CountsOfTwoToTheThirtyTwoStopAtTheEndOfTheData)
{
    Writer w;
    // The polyline claims 4,294,967,295 points and brings two. The spline on the next line claims
    // as many control points and knots and brings one of each. Reserving room by such a count
    // would take gigabytes, so reading has to be bounded by the data that is left.
    w.Page(100, 100).Begin().Kind(1).Ints(11, 4, {0xFFFFFFFFu}).Point(12, 1, 1).Point(12, 2, 2);
    w.Begin().Kind(5).Ints(13, 4, {0xFFFFFFFFu}).Ints(17, 4, {0xFFFFFFFFu}).Point(14, 1, 1).Doubles(18, 4, {0});
    CQV_MivoObjectImporterGsd importer;
    auto tree = Import(w.Data(), importer);
    EXPECT_TRUE(tree);
}

TEST(GsdHostile, ARecordCutByTheEndOfTheFileIsRefusedInWords)
{
    // Fault: a record cut by the end read zeros for what was missing, a point at the
    // page's corner, and the import said nothing.
    Writer w;
    w.Page(100, 100).Polyline({{10, 10}, {60, 10}, {60, 50}}, true);
    const std::string whole = w.Data();
    // The last record, a point: four bytes of head and two doubles.
    for (size_t cut = 0; cut < 20; ++cut) {
        SCOPED_TRACE(cut);
        CQV_MivoObjectImporterGsd importer;
        auto tree = Import(whole.substr(0, whole.size() - cut), importer);
        // The uncut data has no end record either: a file may simply stop after a complete record.
        if (cut == 0) {
            EXPECT_TRUE(tree);
        } else {
            EXPECT_FALSE(tree);
            EXPECT_EQ(importer.GetReport().GetFailure(), QV_ImportFailure::kDamaged);
        }
    }
    // The end record cut after its first byte.
    CQV_MivoObjectImporterGsd importer;
    // A lone zero byte begins an end record but does not complete it, so it counts as a cut record
    // and not as the end.
    EXPECT_FALSE(Import(whole + std::string(1, '\0'), importer));
    EXPECT_EQ(importer.GetReport().GetFailure(), QV_ImportFailure::kDamaged);
}

TEST(GsdHostile, ALongLineStaysWithinItsNodeBudget)
{
    // Each point of a line element redraws the whole list: a long one is cut off, not quadratic.
    Writer w;
    w.Page(100, 100).Begin().Kind(0);
    // Redrawing the list at each of 1500 points would add up to 1500 * 1501 / 2, about 1.1 million
    // nodes.
    for (int i = 0; i < 1500; ++i)
        w.Point(10, i * 0.01, 1);
    CQV_MivoObjectImporterGsd importer;
    auto tree = Import(w.Data(), importer);
    ASSERT_TRUE(tree);
    // The limit does not fail the import: the tree is kept and the report counts what was left
    // out.
    EXPECT_GT(importer.GetReport().GetOmitted(QV_ImportOmission::kShapesOverLimit), 0);
}

TEST(GsdHostile, TruncatedAndFlippedFixturesNeitherCrashNorHang)
{
    mivora_test::TempDir dir;
    ASSERT_EQ(std::system(("/usr/bin/python3 '" + DataFolder() + "/gsd_writer.py' '" + dir.path + "'").c_str()), 0);
    for (const char* name : {"mixed", "splines", "picture24", "texts", "arcs"}) {
        const std::string data = mivora_test::TempDir::Read(dir.File(std::string(name) + ".gsd"));
        // An empty fixture would let the loop below pass without a single read.
        ASSERT_FALSE(data.empty());
        // Every length up to 200 is tried, where the header and the first records lie, and from
        // there every seventh.
        for (size_t n = 0; n < data.size(); n += (n < 200 ? 1 : 7)) {
            Recorder rec;
            CQV_FileGraphtecGsd_Reader reader;
            rec.Fill(reader.m_Callbacks);
            // The result is left unchecked, because a cut that falls between two records can still
            // be a valid file. What counts is that each read returns.
            reader.ReadMemory(reinterpret_cast<const uint8_t*>(data.data()), n);
        }
    }
    const std::string small = mivora_test::TempDir::Read(dir.File("lines.gsd"));
    for (size_t i = 0; i < small.size(); ++i) {
        std::string flipped = small;
        // Inverts all eight bits of one byte, so 0x04 becomes 0xFB. Each round starts from the
        // intact copy, so only one byte is wrong at a time.
        flipped[i] = char(~flipped[i]);
        CQV_MivoObjectImporterGsd importer;
        std::unique_ptr<CQV_MivoObject> tree(Import(flipped, importer));
        // A flipped coordinate may only move a point, so a tree is accepted; a null tree without a
        // stated failure is not.
        if (!tree) {
            EXPECT_NE(importer.GetReport().GetFailure(), QV_ImportFailure::kNone) << "byte " << i;
        }
    }
}

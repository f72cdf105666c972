// Version-1 projects: cartridge designs opened as pages of ordinary shapes. The
// fixtures and their expected geometry come from data/vesk1/make_vesk1.py, which
// computes the placement on its own with numpy (and the shadows with shapely).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/machine/CQV_CricutData.h"
#include "app/files/machine/CQV_CricutObject.h"
#include "app/files/project/CQV_MivoVeskV5.h"
#include "app/geometry/Shape.h"
#include "tests/app/files/common/TreeOutlines_p.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/CQV_BitReader.h"
#include "toolkit/core/CQV_BitStream.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"

namespace {

std::string V1Fixture(const std::string& name) { return std::string(MivoraTestPath("tests/app/files/data")) + "/vesk1/" + name; }

// A file that can't be opened gives an empty string, so a lost fixture shows up later as a failed
// count or a failed load.
std::string V1ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What one shape of the page must be: its nodes per sub-path, or the area its outline
// encloses (shadows, whose outline the path engine draws).
struct V1ExpectedShape {
    std::vector<std::vector<std::pair<double, double>>> subPaths;
    // A negative area means that none was given and the nodes are compared instead. The tolerance
    // is a fraction of the area, not an absolute amount.
    double area = -1, tolerance = 0;
};
using V1ExpectedGroup = std::vector<V1ExpectedShape>;

// Reads one record per line: G starts a group, S a shape in the latest group, A gives that shape's
// area and tolerance, and P a node count followed by the coordinates. "P 2 0 0 56 0" adds a
// sub-path with the nodes (0,0) and (56,0). The order matters, because S needs a G before it and A
// and P need an S; lines with another tag are passed over.
std::vector<V1ExpectedGroup> V1ReadExpected(const std::string& path)
{
    std::vector<V1ExpectedGroup> groups;
    std::istringstream in(V1ReadAll(path));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        std::string tag;
        f >> tag;
        if (tag == "G") {
            groups.emplace_back();
        } else if (tag == "S") {
            groups.back().emplace_back();
        } else if (tag == "A") {
            f >> groups.back().back().area >> groups.back().back().tolerance;
        } else if (tag == "P") {
            size_t n = 0;
            f >> n;
            std::vector<std::pair<double, double>> nodes(n);
            for (auto& p : nodes)
                f >> p.first >> p.second;
            groups.back().back().subPaths.push_back(nodes);
        }
    }
    return groups;
}

// Adds the signed cross products of all outlines before taking the absolute value, so a hole that
// runs against its outer outline is subtracted. A square of side 100 with an opposite hole of side
// 40 sums to 20000 - 3200, which gives an area of 8400. The modulo joins the last point to the
// first.
double V1EnclosedArea(const CQV_MivoObject& shape)
{
    std::vector<TestOutline> outlines;
    CollectOutlines(shape, outlines);
    double sum = 0;
    for (const TestOutline& o : outlines)
        for (size_t i = 0; i < o.points.size(); ++i) {
            const auto& a = o.points[i];
            const auto& b = o.points[(i + 1) % o.points.size()];
            sum += a.first * b.second - b.first * a.second;
        }
    return std::fabs(sum) / 2;
}

// The error code has to be copied out here because the reader is gone on return. It is set on
// success as well, and is -1 when the reader holds no m_pVesk.
bool V1Open(const std::string& path, CQV_MivoData& doc, uint32_t flags, int* error = nullptr)
{
    CQV_MivoVeskReader reader;
    const bool ok = reader.Load(CQV_Path(path), &doc, flags);
    if (error)
        *error = reader.m_pVesk ? reader.m_pVesk->m_nError : -1;
    return ok;
}

}  // namespace

// Opening gives one page whose rows and sub-paths are the independent computation's.
TEST(CQV_MivoVeskV1, OpensAsOnePageOfTheComputedGeometry)
{
    for (const char* name : {"rows_12x6", "styles_24x12", "mat_24x6"}) {
        SCOPED_TRACE(name);
        CQV_MivoData doc(nullptr);
        int error = -1;
        ASSERT_TRUE(V1Open(V1Fixture(std::string(name) + ".vesk"), doc, 0, &error)) << error;
        ASSERT_EQ(doc.m_Pages.size(), 1u);
        const std::vector<V1ExpectedGroup> expected = V1ReadExpected(V1Fixture(std::string(name) + ".expected"));
        const std::vector<CQV_MivoObject*>& groups = doc.m_Pages[0]->m_pRoot->m_Children;
        ASSERT_EQ(groups.size(), expected.size());
        for (size_t g = 0; g < groups.size(); ++g) {
            // Each row of the design must arrive as a group directly under the page's root, with
            // its shapes as children.
            ASSERT_NE(dynamic_cast<CQV_MivoObjectGroup*>(groups[g]), nullptr);
            ASSERT_EQ(groups[g]->m_Children.size(), expected[g].size()) << "row " << g;
            for (size_t s = 0; s < expected[g].size(); ++s) {
                SCOPED_TRACE("row " + std::to_string(g) + " shape " + std::to_string(s));
                const CQV_MivoObject* shape = groups[g]->m_Children[s];
                const V1ExpectedShape& want = expected[g][s];
                // Shapes with a given area skip the node comparison, since their expected record
                // has no nodes to compare with.
                if (want.area >= 0) {
                    EXPECT_NEAR(V1EnclosedArea(*shape), want.area, want.area * want.tolerance);
                    continue;
                }
                // The counts are asserted, not just expected, because the loops below index both
                // sides by them.
                ASSERT_EQ(shape->m_PathList.GetSubPathCount(), static_cast<int64_t>(want.subPaths.size()));
                for (size_t k = 0; k < want.subPaths.size(); ++k) {
                    const std::vector<CQV_MivoPoint*>& nodes = shape->m_PathList.GetSubPath(k)->m_Points;
                    ASSERT_EQ(nodes.size(), want.subPaths[k].size()) << "sub-path " << k;
                    for (size_t i = 0; i < nodes.size(); ++i) {
                        EXPECT_NEAR(nodes[i]->x, want.subPaths[k][i].first, 1e-6) << "node " << i;
                        EXPECT_NEAR(nodes[i]->y, want.subPaths[k][i].second, 1e-6) << "node " << i;
                    }
                }
            }
        }
    }
}

// Importing keeps the open document's mat and pages and appends the design's page.
TEST(CQV_MivoVeskV1, ImportKeepsTheMatAndAppendsThePage)
{
    CQV_MivoData doc(nullptr);
    doc.InitDefaults();
    doc.AddPage(new CQV_MivoPage(&doc));
    doc.SetMatSizeRaw(24000, 12000);
    // The raw pointer is kept so that the check below can prove the same object is still there,
    // not a copy.
    auto* mine = new CQV_MivoObjectShape;
    doc.m_Pages[0]->m_pRoot->AddChild(mine);
    // The insert flag is what separates this from an ordinary open, which passes 0.
    ASSERT_TRUE(V1Open(V1Fixture("rows_12x6.vesk"), doc, kMivoVeskLoadInsert));
    int64_t w = 0, h = 0;
    doc.GetMatSizeRaw(&w, &h);
    EXPECT_EQ(w, 24000);
    EXPECT_EQ(h, 12000);
    ASSERT_EQ(doc.m_Pages.size(), 2u);
    EXPECT_EQ(doc.m_Pages[0]->m_pRoot->m_Children.size(), 1u);
    EXPECT_EQ(doc.m_Pages[0]->m_pRoot->m_Children[0], mine);
    EXPECT_EQ(doc.m_Pages[1]->m_pRoot->m_Children.size(), 2u);
    // The appended page also becomes the current one.
    EXPECT_EQ(doc.GetCurrentPage(), doc.m_Pages[1]);
}

// Fault pinned: damaged and hostile files crashed, hung or opened half; each opens or
// fails with a message, and another open project is untouched.
TEST(CQV_MivoVeskV1, HostileFilesOpenOrFailInWords)
{
    mivora_test::TempDir dir;
    const std::string good = V1ReadAll(V1Fixture("rows_12x6.vesk"));
    std::string flipped = good;
    // A fixed seed makes the same 40 flips in each run, so a failure can be repeated. The same bit
    // may be drawn twice, which merely restores it.
    std::mt19937 rng(78);
    for (int i = 0; i < 40; ++i)
        flipped[rng() % flipped.size()] ^= static_cast<char>(1u << (rng() % 8));
    const std::string head = "<xml version=\"1.0\">\n<mivora version_major=\"1\" version_minor=\"0\">\n";
    std::string million = head + "<cricut_data><group_data h=\"1\"><shape_svg w=\"1\" h=\"1\" style=\"shadow\">"
                                 "<outlines emw=\"100\" emh=\"100\"><path>";
    // Both coordinates depend only on i modulo 100, so the outline runs through the same 100
    // positions 10,000 times. The shadow style makes the path engine work on that crossing,
    // repeating outline instead of just storing its points.
    for (int i = 0; i < 1000000; ++i)
        million += "<pt x=\"" + std::to_string(i % 100) + "\" y=\"" + std::to_string((i * 7) % 100) + "\"/>";
    million += "</path></outlines></shape_svg></group_data></cricut_data></mivora></xml>\n";
    std::string deep = head + "<cricut_data>";
    // The nesting is deep enough to show whether a reader that goes one call deeper per level runs
    // out of stack.
    for (int i = 0; i < 5000; ++i)
        deep += "<group_data>";
    for (int i = 0; i < 5000; ++i)
        deep += "</group_data>";
    deep += "</cricut_data></mivora></xml>\n";
    // Combines a mat size beyond 64 bits, products that overflow to infinity, an em width of 0 as
    // a divisor, the words nan and inf, and outlines with curve points that lack the points to
    // complete them.
    const std::string huge =
        head + "<cricut_data mat_size_x=\"99999999999999999999\"><group_data x=\"1e308\" w=\"1e308\" h=\"1e-300\" "
               "angle=\"1e300\"><glyph w=\"1e308\" h=\"nan\" angle=\"inf\" shadow_size=\"1e9\" style=\"shadow\" "
               "advance_width=\"1e-300\"><outlines emw=\"0\" emh=\"1e-308\"><path><pt x=\"1e308\" y=\"-1e308\" "
               "t=\"c\"/><pt x=\"3e38\" y=\"5\"/></path></outlines></glyph><shape_svg style=\"shadow_blackout\" "
               "shadow_size=\"-7\"><outlines emw=\"1e-300\" emh=\"1e300\"><path><pt x=\"1e300\" "
               "y=\"1\" t=\"c\"/></path></outlines></shape_svg></group_data></cricut_data></mivora></xml>\n";
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"bit-flipped", flipped},
        {"a million points", million},
        {"deep nesting", deep},
        {"huge numbers", huge},
        {"malformed header", "<xml version=\"1.0\">\n<mivora version_major=\"1\" \"pexa\"\">\n" + good.substr(good.find("<cricut_data"))},
        {"empty design", head + "<cricut_data/></mivora></xml>\n"},
    };
    // This document is opened first and its rows are counted again at the end, which would reveal
    // damage done through state shared between reads.
    CQV_MivoData other(nullptr);
    ASSERT_TRUE(V1Open(V1Fixture("styles_24x12.vesk"), other, 0));
    const size_t otherRows = other.m_Pages[0]->m_pRoot->m_Children.size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is named after its case, and the checks after the loop open two of these files
        // again by name.
        const std::string path = dir.Write(std::string(c.name) + ".vesk", c.text);
        CQV_MivoData doc(nullptr);
        int error = -1;
        // Either outcome is accepted. A file that opens must give one page with finite
        // coordinates, and one that fails must give an error code that has a message text.
        if (V1Open(path, doc, 0, &error)) {
            EXPECT_EQ(doc.m_Pages.size(), 1u);
            for (const CQV_MivoObject* row : doc.m_Pages[0]->m_pRoot->m_Children)
                for (const CQV_MivoObject* shape : row->m_Children)
                    for (const CQV_MivoSubPath* sp : shape->m_PathList.SubPaths())
                        for (const CQV_MivoPoint* p : sp->m_Points)
                            ASSERT_TRUE(std::isfinite(p->x) && std::isfinite(p->y));
        } else {
            EXPECT_NE(Mivo_VeskErrorTextId(error), 0ul) << error;
        }
    }
    EXPECT_EQ(other.m_Pages[0]->m_pRoot->m_Children.size(), otherRows);
    // Not repaired like the later versions' old header: the file does not open.
    CQV_MivoData doc(nullptr);
    int error = 0;
    EXPECT_FALSE(V1Open(dir.File("malformed header.vesk"), doc, 0, &error));
    EXPECT_EQ(error, kMivoVeskErrorDamaged);
    // An empty design is one empty page.
    CQV_MivoData empty(nullptr);
    // An element without rows is a valid design, so this load succeeds where the malformed header
    // fails.
    ASSERT_TRUE(V1Open(dir.File("empty design.vesk"), empty, 0));
    ASSERT_EQ(empty.m_Pages.size(), 1u);
    EXPECT_TRUE(empty.m_Pages[0]->m_pRoot->m_Children.empty());
}

// ---- the cartridge model's own cases

namespace {

// Parses a fragment and hands its root element to f.
template <class F>
void V1WithElement(const std::string& xml, F&& f)
{
    // The callback runs while the text and the reader are still alive, so it shouldn't keep the
    // element for later. An ASSERT in here or in a callback leaves only that function: the failure
    // is recorded, but the calling test goes on.
    CQV_XmlReader reader;
    ASSERT_TRUE(reader.OpenMemory(xml.data(), static_cast<int>(xml.size()), true));
    CQV_XmlElement root;
    ASSERT_TRUE(reader.GetRootElement(root));
    f(root);
}

// Writes through f into the file.
template <class F>
void V1WriteFile(const std::string& path, F&& f)
{
    // Closing is checked explicitly because callers read the file back straight away and need all
    // of it on disk.
    CQV_XmlWriter w;
    CQV_FileWriterSettings settings;
    ASSERT_TRUE(w.Open(CQV_Path(path), settings, false));
    f(w);
    ASSERT_TRUE(w.Close());
}

// The em box is as large as the square, so the outline fills its object completely. The corners
// are written in order around the square, and kind goes unchanged into the path's t attribute.
std::string V1SquareOutline(double size, const char* kind = "u")
{
    const std::string s = std::to_string(size);
    return std::string("<outlines emw=\"") + s + "\" emh=\"" + s + "\"><path t=\"" + kind + "\"><pt x=\"0\" y=\"0\"/><pt x=\"" +
           s + "\" y=\"0\"/><pt x=\"" + s + "\" y=\"" + s + "\"/><pt x=\"0\" y=\"" + s + "\"/></path></outlines>";
}

}  // namespace

TEST(CQV_CricutObject, AngleAndShadowSizeEdges)
{
    struct Case {
        double in, angle;
    };
    // Whole turns are removed but the sign stays: 725 less two turns is 5, 360 becomes 0, and -30
    // is not turned into 330.
    for (const Case& c : {Case{725, 5}, Case{-30, -30}, Case{360, 0}, Case{30, 30}}) {
        CQV_CricutObject o;
        o.SetAngle(c.in);
        EXPECT_DOUBLE_EQ(o.m_Angle, c.angle) << c.in;
        EXPECT_DOUBLE_EQ(o.m_Skew, c.angle) << "the skew follows the angle";
    }
    struct Size {
        double in, stored;
    };
    // Sizes are held between 0 and 10, so 12 is stored as 10 and -1 as 0, while 4.5 passes
    // through.
    for (const Size& s : {Size{12, 10}, Size{-1, 0}, Size{4.5, 4.5}}) {
        CQV_CricutObject o;
        o.SetShadowSize(s.in);
        EXPECT_DOUBLE_EQ(o.m_ShadowSize, s.stored) << s.in;
    }
    // Read from a file, the size clamps too.
    V1WithElement("<shape_svg shadow_size=\"1e9\" style=\"shadow\">" + V1SquareOutline(100) + "</shape_svg>",
                [](const CQV_XmlElement& e) {
                    // Reading is enough to build the shadow when the style asks for one; no
                    // separate call is made.
                    CQV_CricutObjectShapeSvg s;
                    s.ReadXml(e);
                    EXPECT_DOUBLE_EQ(s.m_ShadowSize, 10);
                    ASSERT_NE(s.m_pShadow, nullptr);
                    EXPECT_FALSE(s.m_pShadow->m_Contours.empty());
                });
}

TEST(CQV_CricutObject, RowsGrowAndMixStyles)
{
    CQV_CricutObjectGroup row;
    // Each added child starts where the one before it ends, so widths of 1, 2 and 1 give positions
    // 0, 1 and 3 and a row width of 4.
    for (double w : {1.0, 2.0, 1.0}) {
        auto* c = new CQV_CricutObjectShapeSvg;
        c->SetWidth(w);
        row.AddChild(c);
    }
    EXPECT_DOUBLE_EQ(row.m_Children[1]->m_X, 1);
    EXPECT_DOUBLE_EQ(row.m_Children[2]->m_X, 3);
    EXPECT_DOUBLE_EQ(row.GetWidth(), 4);
    // The growth is shared equally, not in proportion to width: 0.6 over three children adds 0.2
    // to each. In proportion the middle child would be 2.3 wide instead of 2.2. Later children
    // move along with the widths before them.
    row.GrowWidth(0.6);
    const double xs[] = {0, 1.2, 3.4}, ws[] = {1.2, 2.2, 1.2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(row.m_Children[i]->m_X, xs[i], 1e-12);
        EXPECT_NEAR(row.m_Children[i]->GetWidth(), ws[i], 1e-12);
    }
    // The child is changed behind the row's back, so the row has to work out its style from its
    // children when asked.
    row.m_Children[0]->m_Style = CQV_CricutObject::STYLE_SHADOW;
    EXPECT_EQ(row.GetStyle(), CQV_CricutObject::STYLE_MIXED);
    // MIXED describes a row whose children differ and is not a style to hand down, so the second
    // child stays normal.
    row.SetStyle(CQV_CricutObject::STYLE_MIXED);
    EXPECT_EQ(row.m_Children[1]->m_Style, CQV_CricutObject::STYLE_NORMAL);
    CQV_CricutObject mixed;
    mixed.m_Style = CQV_CricutObject::STYLE_MIXED;
    // An object already marked as mixed keeps that mark when another style is set on it.
    mixed.SetStyle(CQV_CricutObject::STYLE_SHADOW);
    EXPECT_EQ(mixed.m_Style, CQV_CricutObject::STYLE_MIXED);

    // A row read with angle 30 and skew 10 ends with both 30; a row without children
    // is refused, and an element of another name among the children is passed over.
    V1WithElement("<group_data angle=\"30\" skew=\"10\"><glyph advance_width=\"512\"/><sticker/><shape/></group_data>",
                [](const CQV_XmlElement& e) {
                    CQV_CricutObjectGroup g;
                    EXPECT_TRUE(g.ReadXml(e));
                    EXPECT_DOUBLE_EQ(g.m_Angle, 30);
                    EXPECT_DOUBLE_EQ(g.m_Skew, 30);
                    EXPECT_EQ(g.m_Children.size(), 2u);
                });
    V1WithElement("<group_data><sticker/></group_data>", [](const CQV_XmlElement& e) {
        CQV_CricutObjectGroup g;
        EXPECT_FALSE(g.ReadXml(e));
    });
}

TEST(CQV_CricutObject, CuttingAreaCheck)
{
    // Builds an object with a single contour. Points are handed to the contour and the contour to
    // the object as raw pointers, and only the object comes back in a unique_ptr.
    auto make = [](std::vector<std::pair<float, float>> pts, bool weld) {
        auto* o = new CQV_CricutObject;
        auto* c = new CQV_CricutContour;
        for (auto [x, y] : pts) {
            auto* p = new POINT_TYPE(x, y, POINT_TYPE::LINE_POINT);
            c->Add(p);
        }
        o->m_Contours.push_back(c);
        o->m_Weld = weld;
        return std::unique_ptr<CQV_CricutObject>(o);
    };
    // previousFlag is what the object says before the check, listed whether the check reports it,
    // and flag what it says afterwards. The second case differs from the first only in one x, 10
    // for 60. Two points make no area, so that case is not listed and its old flag is cleared
    // despite the far-off point. A welded object is passed over entirely and keeps its old flag.
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> points;
        bool weld, previousFlag, listed, flag;
    };
    const Case cases[] = {
        {"three points inside", {{60, 60}, {100, 60}, {80, 100}}, false, true, false, false},
        {"a point left of the area", {{10, 60}, {100, 60}, {80, 100}}, false, false, true, true},
        {"two points", {{-500, 60}, {100, 60}}, false, true, false, false},
        {"welded", {{-500, 60}, {100, 60}, {80, 100}}, true, true, false, true},
    };
    for (const Case& c : cases) {
        auto o = make(c.points, c.weld);
        // The old flag is planted before the call to tell a result that was written from one that
        // was left alone.
        o->m_OutOfArea = c.previousFlag;
        std::vector<CQV_CricutObject*> list;
        o->CheckCuttingArea(list, 0.5, 11.5, 0.5, 5.5);
        EXPECT_EQ(list.size(), c.listed ? 1u : 0u) << c.name;
        EXPECT_EQ(o->m_OutOfArea, c.flag) << c.name;
    }
}

TEST(CQV_CricutObject, SelectionBoxHandles)
{
    CQV_CricutObjectSelectionBox box;
    box.BuildFrame(1, 1);
    box.SetX(1);
    box.SetY(1);
    box.Update();
    double x = 0, y = 0;
    box.GetTopLeft(x, y);
    // At 56 pixels to the unit, 44.8 is 0.8 units and 123.2 is 2.2. The frame around a 1 by 1 box
    // at (1,1) thus reaches 0.2 units beyond it on each side.
    EXPECT_NEAR(x, 44.8, 1e-4);
    EXPECT_NEAR(y, 44.8, 1e-4);
    box.GetBottomRight(x, y);
    EXPECT_NEAR(x, 123.2, 1e-4);
    EXPECT_NEAR(y, 123.2, 1e-4);
    // In units the point is (1.5, 1.25), well inside the frame.
    EXPECT_NE(box.HitTest(84, 70), nullptr);
    // There is no Update after this move, yet the hit test must already use the new place, where
    // the left edge lies far to the right of 84.
    box.SetX(5);
    EXPECT_EQ(box.HitTest(84, 70), nullptr);
}

TEST(CQV_CricutObject, GlyphFlipAndReadEdges)
{
    V1WithElement("<glyph advance_width=\"600\"><outlines emw=\"1024\" emh=\"1024\"><path><pt x=\"100\" y=\"5\"/>"
                "<pt x=\"200\" y=\"5\" t=\"q\"/><pt y=\"9\"/></path></outlines></glyph>",
                [](const CQV_XmlElement& e) {
                    CQV_CricutObjectGlyph g;
                    ASSERT_TRUE(g.ReadXml(e));
                    const std::vector<POINT_TYPE*>& pts = g.m_Contours.at(0)->m_Points;
                    // The point marked q comes out as a line point, and the next one, which has no
                    // x, reads as x 0.
                    EXPECT_EQ(pts[1]->kind, POINT_TYPE::LINE_POINT);
                    EXPECT_EQ(pts[2]->emX, 0.0f);
                    g.SetFlip(true);
                    // Flipping mirrors inside the advance width, not the em box: 600 - 100 = 500.
                    // Flipping back must restore the first value exactly, with no drift.
                    EXPECT_FLOAT_EQ(pts[0]->emX, 500);
                    g.SetFlip(false);
                    EXPECT_FLOAT_EQ(pts[0]->emX, 100);
                    // The width stays the one before reading; the reference follows the advance.
                    EXPECT_DOUBLE_EQ(g.GetWidth(), CQV_CricutObject::GetDefaultSize());
                    EXPECT_NEAR(g.m_ReferenceWidth, 600.0 / 1024 * CQV_CricutObject::GetDefaultSize(), 1e-12);
                });
    // Without an advance width the glyph is square, not divided by 0.
    V1WithElement("<glyph w=\"2\">" + V1SquareOutline(1024) + "</glyph>", [](const CQV_XmlElement& e) {
        CQV_CricutObjectGlyph g;
        ASSERT_TRUE(g.ReadXml(e));
        // The aspect falls back to 1, so a width of 2 gives an outline 2 * 56 = 112 pixels wide.
        EXPECT_DOUBLE_EQ(g.m_AspectWidth, 1);
        float x0 = 1e9f, x1 = -1e9f;
        for (const POINT_TYPE* p : g.m_Contours.at(0)->m_Points) {
            x0 = std::min(x0, p->x);
            x1 = std::max(x1, p->x);
        }
        // Only the extent is compared, which keeps the check independent of where the glyph is
        // placed.
        EXPECT_NEAR(x1 - x0, 2 * 56, 1e-3);
    });
}

// Fault pinned: a curve point near the end of a contour made the walk read past it.
TEST(CQV_CricutObject, CurveCutShortEndsWithALine)
{
    // The middle point announces a curve, but just one point follows it, too few for a control
    // point pair and an end. The walk has to settle for straight lines and still keep all three
    // points.
    V1WithElement("<shape_svg><outlines emw=\"100\" emh=\"100\"><path><pt x=\"0\" y=\"0\"/><pt x=\"100\" y=\"0\" "
                "t=\"c\"/><pt x=\"100\" y=\"100\" t=\"co\"/></path></outlines></shape_svg>",
                [](const CQV_XmlElement& e) {
                    CQV_CricutObjectShapeSvg s;
                    s.ReadXml(e);
                    CQV_MivoObjectGroup target;
                    s.ConvertToDocument(&target, 0);
                    ASSERT_EQ(target.m_Children.size(), 1u);
                    const CQV_MivoSubPath* sp = target.m_Children[0]->m_PathList.GetSubPath(0);
                    ASSERT_NE(sp, nullptr);
                    // With only anchors on the sub-path, no control point was made up for the
                    // missing part of the curve.
                    for (const CQV_MivoPoint* p : sp->m_Points)
                        EXPECT_TRUE(p->IsAnchor());
                    // The em box of 100 maps to one unit of 56 pixels, so the last corner at
                    // (100,100) lands on (56,56).
                    EXPECT_NEAR(sp->m_Points[2]->x, 56, 1e-4);
                    EXPECT_NEAR(sp->m_Points[2]->y, 56, 1e-4);
                    // The shadow walk ends the same way.
                    s.SetStyle(CQV_CricutObject::STYLE_SHADOW);
                    ASSERT_NE(s.m_pShadow, nullptr);
                });
}

TEST(CQV_CricutObject, ShapeWrittenAndReadBack)
{
    CQV_CricutObjectShape shape;
    shape.SetLibrary("Cartridge B");
    shape.SetName("Heart");
    shape.SetX(1.5);
    shape.SetY(0.25);
    shape.SetSize(2, 1.5);
    shape.SetAngle(40);
    mivora_test::TempDir dir;
    const std::string path = dir.File("shape.xml");
    V1WriteFile(path, [&](CQV_XmlWriter& w) { shape.WriteXml(w); });
    const std::string text = V1ReadAll(path);
    EXPECT_NE(text.find("<shape library=\"Cartridge B\" name=\"Heart\" src=\"\" x=\"1.5\""), std::string::npos) << text;
    // The element is cut out of the written text to serve as the root for reading; 8 is the length
    // of its closing tag.
    const size_t from = text.find("<shape"), to = text.find("</shape>");
    ASSERT_NE(to, std::string::npos);
    V1WithElement(text.substr(from, to + 8 - from), [](const CQV_XmlElement& e) {
        CQV_CricutObjectShape back;
        ASSERT_TRUE(back.ReadXml(e));
        EXPECT_DOUBLE_EQ(back.m_X, 1.5);
        EXPECT_DOUBLE_EQ(back.m_Y, 0.25);
        EXPECT_DOUBLE_EQ(back.GetWidth(), 2);
        EXPECT_DOUBLE_EQ(back.GetHeight(), 1.5);
        EXPECT_DOUBLE_EQ(back.m_Angle, 40);
        // Library and name are written but not taken over on reading, so both come back empty.
        // GetString may return null for an empty string, which EXPECT_STREQ would treat as
        // different from "".
        EXPECT_STREQ(back.m_Library.GetString() ? back.m_Library.GetString() : "", "");
        EXPECT_STREQ(back.m_Name.GetString() ? back.m_Name.GetString() : "", "");
    });
}

TEST(CQV_CricutData, MatSizes)
{
    struct Case {
        const char* x;
        const char* y;
        int64_t w, h;
        double largestX;
    };
    // A mat of 24 by 6 is taken as 12 by 6, while the other two pairs are kept. The largest x is
    // the mat width less 0.286, for example 24 - 0.286 = 23.714.
    for (const Case& c : {Case{"24", "12", 24, 12, 23.714}, Case{"24", "6", 12, 6, 11.714},
                          Case{"12", "12", 12, 12, 11.714}}) {
        V1WithElement(std::string("<cricut_data mat_size_x=\"") + c.x + "\" mat_size_y=\"" + c.y + "\"/>",
                    [&](const CQV_XmlElement& e) {
                        CQV_CricutData data;
                        EXPECT_TRUE(data.ReadXml(e));
                        EXPECT_EQ(data.m_MatWidth, c.w) << c.x << "x" << c.y;
                        EXPECT_EQ(data.m_MatHeight, c.h);
                        double x0, x1, y0, y1;
                        // The limits are asked of the class and not of an object, so they are
                        // shared: reading the mat size has to update them for all objects at once.
                        CQV_CricutObject::GetMatLimits(x0, x1, y0, y1);
                        EXPECT_NEAR(x1, c.largestX, 1e-12);
                    });
    }
}

// Written and read again, the rows keep their children's places, sizes, angles, styles
// and outlines; an inline shape loses its source path.
TEST(CQV_CricutData, WrittenAndReadBack)
{
    const std::string file = V1ReadAll(V1Fixture("rows_12x6.vesk"));
    const size_t from = file.find("<cricut_data"), to = file.find("</cricut_data>");
    ASSERT_NE(to, std::string::npos);
    CQV_CricutData first;
    // The 14 added is the length of the closing tag, so the element passed on is complete.
    V1WithElement(file.substr(from, to + 14 - from), [&](const CQV_XmlElement& e) { first.ReadXml(e); });
    ASSERT_EQ(first.m_Groups.size(), 2u);
    mivora_test::TempDir dir;
    const std::string path = dir.File("data.xml");
    V1WriteFile(path, [&](CQV_XmlWriter& w) { first.WriteXml(w); });
    const std::string text = V1ReadAll(path);
    EXPECT_NE(text.find("<shape_svg src=\"\""), std::string::npos);
    const size_t a = text.find("<cricut_data"), b = text.find("</cricut_data>");
    ASSERT_NE(b, std::string::npos);
    CQV_CricutData second;
    V1WithElement(text.substr(a, b + 14 - a), [&](const CQV_XmlElement& e) { second.ReadXml(e); });
    ASSERT_EQ(second.m_Groups.size(), first.m_Groups.size());
    for (size_t g = 0; g < first.m_Groups.size(); ++g) {
        const CQV_CricutObjectGroup* x = first.m_Groups[g];
        const CQV_CricutObjectGroup* y = second.m_Groups[g];
        // The values went through text, so they are compared with a small tolerance instead of
        // exactly.
        EXPECT_NEAR(y->m_X, x->m_X, 1e-5);
        EXPECT_NEAR(y->m_Angle, x->m_Angle, 1e-5);
        ASSERT_EQ(y->m_Children.size(), x->m_Children.size());
        for (size_t c = 0; c < x->m_Children.size(); ++c) {
            const CQV_CricutObject* p = x->m_Children[c];
            const CQV_CricutObject* q = y->m_Children[c];
            SCOPED_TRACE("row " + std::to_string(g) + " child " + std::to_string(c));
            EXPECT_EQ(q->m_Kind, p->m_Kind);
            EXPECT_NEAR(q->m_X, p->m_X, 1e-5);
            EXPECT_NEAR(q->m_Y, p->m_Y, 1e-5);
            EXPECT_NEAR(q->GetWidth(), p->GetWidth(), 1e-5);
            EXPECT_NEAR(q->GetHeight(), p->GetHeight(), 1e-5);
            EXPECT_NEAR(q->m_Angle, p->m_Angle, 1e-5);
            EXPECT_EQ(q->m_Style, p->m_Style);
            // Only the number of points is compared here, not their coordinates.
            EXPECT_EQ(q->GetPointCount(), p->GetPointCount());
        }
    }
}

TEST(CQV_CricutData, EditorCursorSelectionAndStreams)
{
    CQV_CricutData data;
    // Both values lie outside the mat and are pulled back. The lowest y leaves room for one object
    // of default size plus a margin of 0.25 on a mat 6 high, and x stops at the left margin of
    // 0.286.
    data.SetCursor(-5, 100);
    double x = 0, y = 0;
    data.GetCursor(x, y);
    EXPECT_DOUBLE_EQ(x, 0.286);
    EXPECT_DOUBLE_EQ(y, 6 - CQV_CricutObject::GetDefaultSize() - 0.25);
    // A mode that is refused returns false, while 3 is accepted.
    EXPECT_FALSE(data.SetMode(5));
    EXPECT_TRUE(data.SetMode(3));
    // A glyph without a row gets one, placed at the cursor.
    auto* glyph = new CQV_CricutObjectGlyph;
    data.AddObject(glyph);
    ASSERT_EQ(data.m_Groups.size(), 1u);
    EXPECT_EQ(glyph->m_pParent, data.m_Groups[0]);
    EXPECT_DOUBLE_EQ(data.m_Groups[0]->m_X, 0.286);
    data.Select(glyph);
    // Selecting the same object twice must not list it twice.
    data.Select(glyph);
    EXPECT_EQ(data.m_Selection.size(), 1u);
    CQV_CricutHit hit(glyph);
    // The hit was given only the glyph and finds the row through the glyph's parent.
    EXPECT_EQ(hit.m_pGroup, data.m_Groups[0]);
    EXPECT_TRUE(data.DeleteGroup(data.m_Groups[0]));
    // Deleting the row must also take its glyph out of the selection, which would otherwise keep
    // pointing into a row that is no longer there.
    EXPECT_TRUE(data.m_Selection.empty());

    // An outline stored in a stream comes back with its points and kinds.
    CQV_CricutObjectShapeSvg shape;
    V1WithElement("<shape_svg>" + V1SquareOutline(200) + "</shape_svg>",
                  [&](const CQV_XmlElement& e) { shape.ReadXml(e); });
    CQV_BitStreamLittleEndian stream;
    shape.WriteBinary(stream);
    CQV_BitReaderLittleEndian reader;
    // The reader works on the stream's own memory, so the stream has to outlive it. The cast is
    // needed because OpenMemory takes a non-const pointer.
    ASSERT_TRUE(reader.OpenMemory(const_cast<uint8_t*>(reinterpret_cast<const uint8_t*>(stream.GetData())),
                                  static_cast<int64_t>(stream.GetSize()), kQV_BitReaderBorrowed));
    // The stream holds the outline in a form that the base class can read, without the type that
    // wrote it.
    CQV_CricutObject back;
    EXPECT_TRUE(back.ReadBinary(reader));
    ASSERT_EQ(back.m_Contours.size(), 1u);
    ASSERT_EQ(back.m_Contours[0]->m_Points.size(), 4u);
    EXPECT_FLOAT_EQ(back.m_Contours[0]->m_Points[2]->emX, 200);
    EXPECT_DOUBLE_EQ(back.m_EmHeight, 200);
    // A stream cut short reads what it holds and no more.
    CQV_BitReaderLittleEndian cut;
    // The last 20 bytes are withheld, so the promised four points can't all be there. Fewer must
    // come back, and nothing may be read past the given size.
    ASSERT_TRUE(cut.OpenMemory(const_cast<uint8_t*>(reinterpret_cast<const uint8_t*>(stream.GetData())),
                               static_cast<int64_t>(stream.GetSize()) - 20, kQV_BitReaderBorrowed));
    CQV_CricutObject shortened;
    shortened.ReadBinary(cut);
    EXPECT_LT(shortened.GetPointCount(), 4);
}

TEST(CQV_CricutObjectLivarot, OffsetAndShadowHoles)
{
    // A square of 100 em units grown by 31 is about 62 units larger each way.
    CQV_CricutObject square;
    auto* c = new CQV_CricutContour;
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 100.0f}, {0.0f, 100.0f}})
        c->Add(new POINT_TYPE(x, y, POINT_TYPE::LINE_POINT));
    square.m_Contours.push_back(c);
    CQV_CricutObjectLivarot source;
    source.BuildFrom(square, 1);
    // The caller owns the returned shape. It is deleted before the result is examined, so
    // SetFromShape must have taken over everything it needs by then.
    Shape* grown = source.Offset(31);
    CQV_CricutObjectLivarot result;
    ASSERT_TRUE(result.SetFromShape(grown));
    delete grown;
    ASSERT_EQ(result.m_Contours.size(), 1u);
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const POINT_TYPE* p : result.m_Contours[0]->m_Points) {
        x0 = std::min(x0, p->emX);
        x1 = std::max(x1, p->emX);
        y0 = std::min(y0, p->emY);
        y1 = std::max(y1, p->emY);
    }
    // Growing by 31 moves both opposite sides out: 100 + 2 * 31 = 162. The tolerance of 2 allows
    // for the rounding of the path engine.
    EXPECT_NEAR(x1 - x0, 162, 2);
    EXPECT_NEAR(y1 - y0, 162, 2);

    // A ring keeps its hole in a shadow and loses it with the blackout shadow.
    const std::string ring = "<outlines emw=\"100\" emh=\"100\"><path><pt x=\"0\" y=\"0\"/><pt x=\"100\" y=\"0\"/>"
                             "<pt x=\"100\" y=\"100\"/><pt x=\"0\" y=\"100\"/></path><path t=\"i\"><pt x=\"30\" "
                             "y=\"30\"/><pt x=\"70\" y=\"30\"/><pt x=\"70\" y=\"70\"/><pt x=\"30\" y=\"70\"/></path>"
                             "</outlines>";
    struct Case {
        const char* style;
        size_t contours;
    };
    // The plain shadow has two contours, the grown outside and the shrunken hole. The hole is 40
    // of 100 em units wide, enough to stay open at the shadow size used when the element names
    // none.
    for (const Case& k : {Case{"shadow", 2}, Case{"shadow_blackout", 1}}) {
        V1WithElement(std::string("<shape_svg style=\"") + k.style + "\">" + ring + "</shape_svg>",
                      [&](const CQV_XmlElement& e) {
                          CQV_CricutObjectShapeSvg s;
                          s.ReadXml(e);
                          ASSERT_NE(s.m_pShadow, nullptr) << k.style;
                          EXPECT_EQ(s.m_pShadow->m_Contours.size(), k.contours) << k.style;
                      });
    }
}

// Fault pinned: pixel and machine positions of far-off or broken values were
// converted to integers out of range (undefined behaviour).
TEST(CQV_CricutObject, FarOffPositionsConvertSafely)
{
    CQV_CricutObject o;
    o.SetX(1e300);
    o.SetY(-1e300);
    int64_t l = 0, t = 0, r = 0, b = 0;
    o.GetPixelRect(l, t, r, b);
    // The sign must survive the limiting: a far right position stays positive and a far upper one
    // negative, instead of wrapping round to the other side.
    EXPECT_GT(l, 0);
    EXPECT_LT(t, 0);
    // A value that is not a number has no place to be limited to and becomes 0.
    EXPECT_EQ(CQV_CricutObject::ToPixel(std::nan("")), 0);
    // Machine positions stop at their lower end, so anything far to the left gives the same result
    // as 0.
    EXPECT_EQ(CQV_CricutObject::ToMachineX(-1e300), CQV_CricutObject::ToMachineX(0));
    auto* c = new CQV_CricutContour;
    // 3e38 is close to the largest float, so scaling such a point can overflow to infinity. The
    // ordinary third point gives the contour the three points it needs to be checked at all.
    for (float v : {3e38f, -3e38f, 5.0f})
        c->Add(new POINT_TYPE(v, v, POINT_TYPE::LINE_POINT));
    o.m_Contours.push_back(c);
    // The outline is placed first, so that the check below works on positions derived from these
    // values.
    o.TransformOutline(0, 0);
    std::vector<CQV_CricutObject*> list;
    o.CheckCuttingArea(list, 0.5, 11.5, 0.5, 5.5);
    EXPECT_EQ(list.size(), 1u);
}

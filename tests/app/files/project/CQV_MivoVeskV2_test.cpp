/*
 * Tests version 2 of the vesk project format by building documents in memory or as hand-written
 * XML text, writing them to a temporary directory and loading them through Load(). The
 * hand-written texts are assembled from small builders, and their numbers match those of
 * PlainShape() and BuildDesign(), so the two sides have to change together. Several tests take as
 * their yardstick the same design saved and reloaded as version 5, and compare the two with
 * ExpectSameDocument(). Others state the outcome directly: an object tree as a string, a mat size,
 * a node count or an error code. The parameterised suites pair a table of cases with one test
 * body.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/files/project/CQV_MivoVeskV2.h"
#include "app/files/project/CQV_MivoVeskV5.h"
#include "tests/app/document/CQV_MivoTextTestHelpers.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"

namespace vesk_v2_test {

// Reads the whole file in binary mode, so comparisons are byte for byte with line ends untouched.
// A file that can't be opened gives an empty string, not an error.
std::string SlurpV2(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The stream is flushed and closed when it goes out of scope, so
// the bytes are on disk before the caller hands the path to a reader.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// What version 2 keeps of an object, kind by kind, geometry apart.
std::string Describe(const CQV_MivoObject* o)
{
    // Layer folders carry no id in version 2.
    const std::string id = o->m_Type == kMivoTypeFolder ? "" : std::to_string(o->m_UniqueId);
    // A name may be a null pointer, and adding that to a std::string is undefined, hence the
    // fallback to an empty text. The letters between the fields keep neighbouring numbers apart: a
    // shape with id 5 named Star starts as "2#5 Star f0/", so a failed comparison shows which
    // field differs.
    std::string s = std::to_string(o->m_Type) + "#" + id + " " +
                    (o->m_Name.GetString() ? o->m_Name.GetString() : "") + " f" + std::to_string(o->m_FillType) + "/" +
                    std::to_string(o->m_FillColor.GetPackedRgb()) + " s" + std::to_string(o->m_StrokeType) + "/" +
                    std::to_string(o->m_StrokeColor.GetPackedRgb()) + " o" + std::to_string(o->m_CutDrawType) +
                    " st" + std::to_string(o->m_Style) + "/" + std::to_string(o->m_ShadowType) + " v" +
                    std::to_string(o->m_Visible) + std::to_string(o->m_Locked);
    // The casts here and below are unchecked, so m_Type has to agree with the object's real class.
    if (o->m_Type == kMivoTypeGlyph) {
        const auto* g = static_cast<const CQV_MivoObjectGlyph*>(o);
        s += " glyph" + std::to_string(g->m_Character) + " font " +
             (g->Font().m_Name.GetString() ? g->Font().m_Name.GetString() : "");
    }
    if (o->m_Type == kMivoTypeText)
        s += " text" + std::to_string(static_cast<const CQV_MivoObjectGroupText*>(o)->m_TextKind);
    return s;
}

// The two trees hold the same objects in the same order, with geometry and transforms
// within 1e-6.
void ExpectSameTree(const CQV_MivoObject* a, const CQV_MivoObject* b, const std::string& where)
{
    // ASSERT_EQ leaves just this call. The caller's loop goes on, so one differing object ends the
    // comparison of its own subtree while its siblings are still checked.
    ASSERT_EQ(Describe(a), Describe(b)) << where;
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(a->m_Transform[i], b->m_Transform[i], 1e-6) << where << " transform " << i;
    const auto& pa = a->m_PathList.SubPaths();
    const auto& pb = b->m_PathList.SubPaths();
    // The counts have to match before the loops below index both lists with the same k and j;
    // going on after a mismatch would read past the shorter one.
    ASSERT_EQ(pa.size(), pb.size()) << where;
    for (size_t k = 0; k < pa.size(); ++k) {
        ASSERT_EQ(pa[k]->m_Points.size(), pb[k]->m_Points.size()) << where << " sub-path " << k;
        EXPECT_EQ(pa[k]->m_State, pb[k]->m_State) << where;
        for (size_t j = 0; j < pa[k]->m_Points.size(); ++j) {
            const CQV_MivoPoint* x = pa[k]->m_Points[j];
            const CQV_MivoPoint* y = pb[k]->m_Points[j];
            EXPECT_EQ(x->kind, y->kind) << where << " node " << j;
            EXPECT_EQ(x->nodeType, y->nodeType) << where << " node " << j;
            // The tolerance is absolute, so a value such as 1e-7 could come back as 0 unnoticed.
            // CoordinatesComeBackExactly covers that with exact comparison.
            EXPECT_NEAR(x->savedX, y->savedX, 1e-6) << where << " node " << j;
            EXPECT_NEAR(x->savedY, y->savedY, 1e-6) << where << " node " << j;
        }
    }
    ASSERT_EQ(a->m_Children.size(), b->m_Children.size()) << where;
    // The path grows by one index per level: "page0/1/0" is the first child of the second object
    // on the first page.
    for (size_t k = 0; k < a->m_Children.size(); ++k)
        ExpectSameTree(a->m_Children[k], b->m_Children[k], where + "/" + std::to_string(k));
}

void ExpectSameDocument(const CQV_MivoData& a, const CQV_MivoData& b)
{
    ASSERT_EQ(a.m_Pages.size(), b.m_Pages.size());
    for (size_t k = 0; k < a.m_Pages.size(); ++k) {
        // Page id and object tree are what is compared. Page names, mat, tool and selection are
        // not, so tests that care about those check them separately.
        EXPECT_EQ(a.m_Pages[k]->m_PageId, b.m_Pages[k]->m_PageId);
        ExpectSameTree(a.m_Pages[k]->m_pRoot, b.m_Pages[k]->m_pRoot, "page" + std::to_string(k));
    }
}

// Builds a shape on the heap with one sub-path of five nodes. Callers pass it to AddChild() and
// don't delete it themselves. x0 shifts the x values and leaves the y values alone, so shapes with
// different x0 can be told apart by geometry.
CQV_MivoObject* PlainShape(uint64_t id, const char* name, double x0)
{
    auto* o = new CQV_MivoObjectShape();
    o->m_UniqueId = id;
    o->SetName(name);
    o->m_FillType = 0;
    o->m_StrokeType = 1;
    o->m_CutDrawType = 0;
    // The coordinates mix tiny, large and non-terminating values to expose lost digits. With x0 =
    // 10 the nodes are (10, 0.1), (106.25, 1e-7), (13, 1e-9), (14.25, 12345.678) and (2.5, 2/3).
    o->m_PathList.MoveTo(0, x0, 0.1);
    o->m_PathList.LineTo(x0 + 96.25, 1e-7);
    o->m_PathList.CurveTo(x0 + 3.0, 1e-9, x0 + 4.25, 12345.678, x0 - 7.5, 2.0 / 3.0);
    o->m_PathList.EndPath(0);
    return o;
}

// The design both fixtures hold: a shape, a folder with a shape, a group of two, a text.
void BuildDesign(CQV_MivoData& doc)
{
    auto* page = new CQV_MivoPage(&doc);
    page->m_PageId = 3;
    page->SetName("Front");
    page->m_pRoot->AddChild(PlainShape(5, "Star", 10));
    auto* folder = new CQV_MivoObjectGroupFolder();
    // This id need not survive a round trip, because Describe() leaves folder ids out. The other
    // ids here do have to match the hand-written text.
    folder->m_UniqueId = 30;
    folder->SetName("Cuts");
    folder->AddChild(PlainShape(6, "Inner", 20));
    page->m_pRoot->AddChild(folder);
    auto* group = new CQV_MivoObjectGroup();
    // The group's id 10 and the member ids 11 and 12 are the ones the obj entries of
    // HandMadeFixture() refer to.
    group->m_UniqueId = 10;
    group->AddChild(PlainShape(11, "Left", 30));
    group->AddChild(PlainShape(12, "Right", 40));
    group->SetName("Pair");
    page->m_pRoot->AddChild(group);
    doc.AddPage(page);
}

// Opens two elements, xml and mivora, that the texts built on it have to close at their end. It is
// shared by the hand-made files whatever their version, so the name of the body element and the
// file extension are what differ.
const char* const kFixtureHead = "<xml version=\"1.0\">\n<mivora version_major=\"3\" version_minor=\"3\" product=\"pexa3\">\n";

// One sub-path as this version's writer lays it out, unmasked ("s" 0): the nodes of
// PlainShape() above, anchor, anchor, control, control, anchor.
std::string FixtureOutlines(double x0)
{
    // 17 significant digits are enough to bring a double back exactly. std::to_string would print
    // six decimals and turn 1e-7 into 0.000000.
    auto num = [](double v) {
        char b[64];
        std::snprintf(b, sizeof b, "%.17g", v);
        return std::string(b);
    };
    std::string s = "<outlines emw=\"1\" emh=\"1\" >\n<path i=\"1\" t=\"u\" s=\"0\" >\n";
    // These are the formulas of PlainShape(). A change to one side without the other makes the
    // fixture tests fail on geometry.
    const double pts[5][2] = {{x0, 0.1}, {x0 + 96.25, 1e-7}, {x0 + 3.0, 1e-9}, {x0 + 4.25, 12345.678},
                              {x0 - 7.5, 2.0 / 3.0}};
    // The i attribute counts from 1 while j counts from 0. Points j = 2 and j = 3 are the curve's
    // two controls, written as "co"; the three others are anchors, written as "l".
    for (int j = 0; j < 5; ++j)
        s += "<pt i=\"" + std::to_string(j + 1) + "\" x=\"" + num(pts[j][0]) + "\" y=\"" + num(pts[j][1]) +
             "\" t=\"" + (j == 2 || j == 3 ? "co" : "l") + "\" a=\"p\" />\n";
    return s + "</path>\n</outlines>\n";
}

// The fill, stroke and cut words have to stand for the values 0, 1 and 0 that PlainShape() sets,
// since Describe() compares all three. The transform is the identity, which matches a shape whose
// transform was left alone.
std::string FixtureShape(int id, const char* name, double x0)
{
    return std::string("<shape  id=\"") + std::to_string(id) + "\" name=\"" + name +
           "\" fill_type=\"none\" stroke_type=\"color\" cutdraw_type=\"cut\" >\n"
           "<transform a=\"1\" b=\"0\" c=\"0\" d=\"0\" e=\"1\" f=\"0\" g=\"0\" h=\"0\" i=\"1\" />\n" +
           FixtureOutlines(x0) + "</shape>\n";
}

// Wraps one shape in a layer of the same name. The layer itself leaves no object behind: a page
// with just this layer loads as the shape alone. It is marked as selected so that tests can check
// that loading ignores the mark.
std::string FixtureLayer(int id, const char* name, double x0)
{
    return std::string("<layer name=\"") + name + "\" color=\"4278190080\" selected=\"true\" >\n<objects>\n" +
           FixtureShape(id, name, x0) + "</objects>\n</layer>\n";
}

// The design of BuildDesign as an earlier edition wrote it: a "mat_size" mat, a layer, a
// layer folder with a nested layer, and a group in a folder whose members follow it.
std::string HandMadeFixture()
{
    // The group element has no name of its own; "Pair" stands on the folder around it, and
    // BuildDesign() gives that name to the group. So the folder has to turn into the group instead
    // of becoming a parent of it. Members 11 and 12 come later as layers of the page and have to
    // be moved into the group, leaving Star, Cuts and Pair at the top.
    return std::string(kFixtureHead) +
           "<project_notes title=\"Old\" />\n"
           "<mivo2_data mat_size=\"24x12\" mat_units=\"in\" tool_type=\"text_circle\" >\n<pages current=\"0\">\n"
           "<page id=\"3\" name=\"Front\" color=\"4294967295\" >\n<selection><select id=\"5\" /></selection>\n"
           "<layers current=\"0\">\n" +
           FixtureLayer(5, "Star", 10) +
           "<layer_folder name=\"Cuts\" >\n<objects>\n</objects>\n<layers>\n" + FixtureLayer(6, "Inner", 20) +
           "</layers>\n</layer_folder>\n"
           "<layer_folder name=\"Pair\" >\n<objects>\n<group  id=\"10\" >\n"
           "<transform a=\"1\" b=\"0\" c=\"0\" d=\"0\" e=\"1\" f=\"0\" g=\"0\" h=\"0\" i=\"1\" />\n"
           "<obj id=\"11\" />\n<obj id=\"12\" />\n</group>\n</objects>\n<layers>\n</layers>\n</layer_folder>\n" +
           FixtureLayer(11, "Left", 30) + FixtureLayer(12, "Right", 40) +
           "</layers>\n</page>\n</pages>\n</mivo2_data>\n</mivora>\n</xml>\n";
}

// Loads with a fresh reader, so nothing carries over from an earlier file. When error is given it
// is filled on success as well as on failure, and it is read while the reader still exists.
bool Load(const std::string& path, CQV_MivoData& doc, uint32_t flags = 0, int* error = nullptr)
{
    CQV_MivoVeskReader reader;
    const bool ok = reader.Load(CQV_Path(path), &doc, flags);
    if (error)
        *error = reader.m_pVesk->m_nError;
    return ok;
}

// The caller names no version: the extension of the path, .vesk2 or .vesk5, makes the choice. The
// same document can therefore be saved in both forms.
bool Save(const std::string& path, CQV_MivoData& doc)
{
    CQV_MivoVeskWriter writer;
    return writer.Save(CQV_Path(path), &doc, kMivoVeskSaveNoPreview);
}

// Returns the status of std::system, where 0 means the command ran and succeeded. A machine
// without xmllint gives a non-zero status, so the tests that call it need that tool installed.
int RunCommand(const std::string& command) { return std::system(command.c_str()); }

// Both documents compared here come out of a reader. Comparing with the reloaded version 5
// document, not with the design in memory, puts whatever loading itself does to a document on both
// sides.
TEST(VeskV2, HandMadeFixtureLoadsAsTheVersion5DocumentOfTheSameDesign)
{
    mivora_test::TempDir dir;
    CQV_MivoData design(nullptr);
    BuildDesign(design);
    // The same design through version 5, written and read back.
    ASSERT_TRUE(Save(dir.File("design.vesk5"), design));
    CQV_MivoData five(nullptr);
    ASSERT_TRUE(Load(dir.File("design.vesk5"), five));

    const std::string path = dir.Write("design.vesk2", HandMadeFixture());
    CQV_MivoData two(nullptr);
    ASSERT_TRUE(Load(path, two));
    ExpectSameDocument(five, two);
    // "24x12" with inches as the unit has to come out as width 24 and height 12, in that order.
    double w = 0, h = 0;
    two.GetMatSize(&w, &h);
    EXPECT_DOUBLE_EQ(w, 24.0);
    EXPECT_DOUBLE_EQ(h, 12.0);
    EXPECT_EQ(two.m_MatKind, 2);
    EXPECT_EQ(two.m_ToolData.m_nTool, 5);
    EXPECT_STREQ(two.m_ProjectInfo.m_Title.GetString(), "Old");
    // The selection of a layered page is not kept.
    EXPECT_EQ(two.m_Pages[0]->m_Selection.m_Objects.size(), 0u);
    // Ids read raise the counter: a new object never repeats one.
    EXPECT_GT(Mivo_NextUniqueId(), 12u);
}

// Saves one document twice and reads both files back. The comparison is with the document in
// memory, so whatever version 2 dropped among the compared fields would show.
TEST(VeskV2, RichDocumentSavedAsVesk2ReopensWithItsObjectsAndMat)
{
    mivora_test::TempDir dir;
    ScopedTextDocument scope;
    CQV_MivoData doc(nullptr);
    BuildDesign(doc);
    auto* text = new CQV_MivoObjectGroupText();
    text->m_UniqueId = 40;
    Type(*text, "Ab");
    doc.m_Pages[0]->m_pRoot->AddChild(text);
    // Raw sizes are thousandths of an inch, so this is a mat of 24 by 12 inches.
    doc.SetMatSizeRaw(24000, 12000);
    doc.SetTool(5);
    const std::string first = dir.File("rich.vesk2"), second = dir.File("again.vesk2");
    ASSERT_TRUE(Save(first, doc));
    ASSERT_TRUE(Save(second, doc));
    const std::string a = SlurpV2(first), b = SlurpV2(second);
    // With --noout the tool prints nothing but errors, and status 0 means that the file is
    // well-formed XML.
    EXPECT_EQ(RunCommand("xmllint --noout " + first), 0);
    // "pth" is the element version 5 uses for a sub-path. Its absence shows that the outlines were
    // written in the version 2 form, point by point.
    EXPECT_EQ(a.find("<pth"), std::string::npos);
    EXPECT_NE(a.find("tool_type=\"text_circle\""), std::string::npos);
    // Two saves mask differently ...
    std::smatch m1, m2;
    ASSERT_TRUE(std::regex_search(a, m1, std::regex("emx=\"(\\d+)\"")));
    ASSERT_TRUE(std::regex_search(b, m2, std::regex("emx=\"(\\d+)\"")));
    EXPECT_NE(a, b);

    // ... and read back to the same document.
    for (const std::string& path : {first, second}) {
        // A new document per file, so the second comparison can't pass on objects left by the
        // first.
        CQV_MivoData back(nullptr);
        ASSERT_TRUE(Load(path, back));
        ExpectSameDocument(doc, back);
        int64_t w = 0, h = 0;
        back.GetMatSizeRaw(&w, &h);
        EXPECT_EQ(w, 24000);
        EXPECT_EQ(h, 12000);
        EXPECT_EQ(back.m_ToolData.m_nTool, 5);
    }
}

// Compares with EXPECT_EQ, without a tolerance, because masking must not cost a single bit of a
// coordinate.
TEST(VeskV2, CoordinatesComeBackExactly)
{
    mivora_test::TempDir dir;
    CQV_MivoData doc(nullptr);
    auto* page = new CQV_MivoPage(&doc);
    auto* shape = PlainShape(7, "exact", 0.1);
    // Adds a second sub-path with extreme values. If an offset of, say, 4000 were simply added to
    // 1e-300 as a double, the sum would be exactly 4000, and taking the offset away again would
    // give 0. A fixed number of decimals would lose the value as well.
    shape->m_PathList.MoveTo(0, 1e-300, -123456789.123456789);
    shape->m_PathList.LineTo(1.0 / 3.0, 5e20);
    shape->m_PathList.EndPath(0);
    page->m_pRoot->AddChild(shape);
    doc.AddPage(page);
    ASSERT_TRUE(Save(dir.File("exact.vesk2"), doc));
    CQV_MivoData back(nullptr);
    ASSERT_TRUE(Load(dir.File("exact.vesk2"), back));
    // Points into the tree of back, so back has to stay alive for the comparison. at(0) throws if
    // the page came back empty, where plain indexing would be undefined.
    const CQV_MivoObject* read = back.m_Pages[0]->m_pRoot->m_Children.at(0);
    const auto& a = shape->m_PathList.SubPaths();
    const auto& b = read->m_PathList.SubPaths();
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k) {
        ASSERT_EQ(a[k]->m_Points.size(), b[k]->m_Points.size());
        for (size_t j = 0; j < a[k]->m_Points.size(); ++j) {
            EXPECT_EQ(a[k]->m_Points[j]->savedX, b[k]->m_Points[j]->savedX);
            EXPECT_EQ(a[k]->m_Points[j]->savedY, b[k]->m_Points[j]->savedY);
        }
    }
}

TEST(VeskV2, MaskingTermsStayInRangeForHugeIndices)
{
    // A sub-path index of 10^9 shifted a 32-bit value out of range.
    long long dx = -1, dy = -1;
    CQV_MivoVeskV2::MaskOffsets(0xffffffffu, 0xffffffffu, 1000000000u, 0xffffffffu, dx, dy);
    EXPECT_GE(dx, 0);
    // The upper bounds are sums of two largest terms: 2046 + 4095 = 6141 for dx and 4094 + 4095 =
    // 8189 for dy.
    EXPECT_LE(dx, 0x7fe + 0xfff);
    EXPECT_GE(dy, 0);
    EXPECT_LE(dy, 0xffe + 0xfff);
}

// One body element and the mat it should give. The name becomes part of the test's name, so it has
// to be unique in the table and made of letters, digits and underscores.
struct BodyCase {
    const char* name;
    const char* attributes;  // of the body element
    double width, height;     // the mat, inches
    int matKind;              // -1: as the defaults leave it
};

// In the first row mat_w overrides the width of mat_size, while the height has no override and
// stays 12. The attributes ending in "u" count thousandths, so 12000 gives 12 inches. In the last
// row 1.5e1 has to be read as 15, not cut off at the "e". Kind 2 is expected where mat_size is
// present; the other rows keep the default kind.
const BodyCase kBodyCases[] = {
    {"size_24x12_width_20", "mat_size=\"24x12\" mat_w=\"20\"", 20, 12, 2},
    {"no_mat_attribute", "", 12, 6, -1},
    {"writer_form_thousandths", "mat_wu=\"12000\" mat_hu=\"6000\"", 12, 6, -1},
    {"exponent_form", "mat_w=\"1.5e1\" mat_h=\"6\"", 15, 6, -1},
};

// Adds nothing of its own; TEST_P needs a fixture class that carries the parameter type.
class VeskV2Body : public ::testing::TestWithParam<BodyCase> {};

// The page in this file has no layers element at all, and the load still has to succeed.
TEST_P(VeskV2Body, Mat)
{
    mivora_test::TempDir dir;
    const BodyCase& c = GetParam();
    const std::string path = dir.Write(
        "mat.vesk2", std::string(kFixtureHead) + "<mivo2_data " + c.attributes +
                         " >\n<pages>\n<page id=\"1\" name=\"P\" >\n</page>\n</pages>\n</mivo2_data>\n</mivora>\n</xml>\n");
    // A reference for the rows with matKind -1. The test calls InitDefaults() on this document and
    // not on doc, which has to arrive at the same kind through Load() alone.
    CQV_MivoData defaults(nullptr);
    defaults.InitDefaults();
    CQV_MivoData doc(nullptr);
    ASSERT_TRUE(Load(path, doc));
    double w = 0, h = 0;
    doc.GetMatSize(&w, &h);
    EXPECT_DOUBLE_EQ(w, c.width);
    EXPECT_DOUBLE_EQ(h, c.height);
    EXPECT_EQ(doc.m_MatKind, c.matKind < 0 ? defaults.m_MatKind : c.matKind);
}

// The generator turns the row's name into the end of the test name, as in
// Cases/VeskV2Body.Mat/exponent_form, so a failure names its row.
INSTANTIATE_TEST_SUITE_P(Cases, VeskV2Body, ::testing::ValuesIn(kBodyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One page content and the tree it should load as. Both texts are std::string because rows are put
// together from the fixture builders at start-up.
struct LayerCase {
    const char* name;
    std::string layers;          // the page's "layers" content
    std::string expected;        // the page root's tree: type#id(children)
};

// Writes the children of o, not o itself, in order. A space follows each object, also before a
// closing bracket: "1#9(2#7 ) " is group 9 holding shape 7. An object without children gets no
// brackets, and the glyphs of a text are left out.
std::string Tree(const CQV_MivoObject* o)
{
    std::string s;
    for (const CQV_MivoObject* c : o->m_Children) {
        s += std::to_string(c->m_Type) + "#" + std::to_string(c->m_UniqueId);
        if (!c->m_Children.empty() && c->m_Type != kMivoTypeText)
            s += "(" + Tree(c) + ")";
        s += " ";
    }
    return s;
}

// Group 9 claims object 7, which is not inside this folder and has to come from elsewhere on the
// page. It must be defined above kLayerCases, as objects of one source file are initialised in
// order and the rows copy this text.
const std::string kGroupOf7 = "<layer_folder name=\"G\" >\n<objects>\n<group  id=\"9\" >\n<obj id=\"7\" />\n</group>\n"
                              "</objects>\n<layers>\n</layers>\n</layer_folder>\n";

// Order decides whether a claim works: a member that follows the group moves into it, giving
// "1#9(2#7 ) ", while one that came earlier stays on the page and the group stays empty, giving
// "2#7 1#9 ". In the first row nothing after shape 1 arrives. In "dissolved_folder" group 9 claims
// group 8, and shape 4 from the layers of folder F appears nowhere. A folder without a layers
// element yields no object.
const LayerCase kLayerCases[] = {
    {"shape_group_path_shape",
     "<layer>\n<objects>\n" + FixtureShape(1, "a", 0) + "<group_path id=\"2\" />\n" + FixtureShape(3, "b", 0) +
         "</objects>\n</layer>\n",
     "2#1 "},
    {"claim_before_member", kGroupOf7 + FixtureLayer(7, "m", 0), "1#9(2#7 ) "},
    {"member_before_claim", FixtureLayer(7, "m", 0) + kGroupOf7, "2#7 1#9 "},
    {"dissolved_folder",
     "<layer_folder name=\"G\" >\n<objects>\n<group  id=\"9\" >\n<obj id=\"8\" />\n</group>\n</objects>\n"
     "<layers>\n</layers>\n</layer_folder>\n"
     "<layer_folder name=\"F\" >\n<objects>\n<group  id=\"8\" >\n</group>\n</objects>\n<layers>\n" +
         FixtureLayer(4, "x", 0) + "</layers>\n</layer_folder>\n",
     "1#9(1#8 ) "},
    {"folder_without_layers", "<layer_folder name=\"F\" >\n<objects>\n</objects>\n</layer_folder>\n", ""},
    {"selected_never_selects", FixtureLayer(5, "s", 0), "2#5 "},
    // Fault pinned: an "object_group" became a plain object, which never freed its members.
    {"object_group_keeps_its_members",
     "<layer>\n<objects>\n<object_group id=\"6\" >\n" + FixtureShape(2, "a", 0) + "</object_group>\n</objects>\n</layer>\n",
     "1#6(2#2 ) "},
};

class VeskV2Layers : public ::testing::TestWithParam<LayerCase> {};

// The test may share its name with the function Tree(), since gtest puts the suite's name in front
// when it makes the class.
TEST_P(VeskV2Layers, Tree)
{
    mivora_test::TempDir dir;
    const LayerCase& c = GetParam();
    const std::string path = dir.Write(
        "layers.vesk2", std::string(kFixtureHead) + "<mivo2_data >\n<pages>\n<page id=\"1\" name=\"P\" >\n<layers>\n" +
                            c.layers + "</layers>\n</page>\n</pages>\n</mivo2_data>\n</mivora>\n</xml>\n");
    CQV_MivoData doc(nullptr);
    ASSERT_TRUE(Load(path, doc));
    ASSERT_EQ(doc.m_Pages.size(), 1u);
    EXPECT_EQ(Tree(doc.m_Pages[0]->m_pRoot), c.expected);
    // FixtureLayer() marks its layer as selected, so the flag on the objects and the selection
    // list of the page both have to be checked for staying clear.
    for (const CQV_MivoObject* o : doc.m_Pages[0]->m_pRoot->m_Children)
        EXPECT_FALSE(o->m_Selected);
    EXPECT_TRUE(doc.m_Pages[0]->m_Selection.m_Objects.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, VeskV2Layers, ::testing::ValuesIn(kLayerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With the insert flag the pages of the file are added to a document that already has one. The
// suffix in brackets is the file's name without its extension: part.vesk2 makes "Front" into
// "Front (part)".
TEST(VeskV2, InsertedPagesTakeTheSuffixAndIgnoreTheBody)
{
    mivora_test::TempDir dir;
    const std::string path = dir.Write("part.vesk2", HandMadeFixture());
    CQV_MivoData doc(nullptr);
    doc.InitDefaults();
    // Differs on purpose from the 24 by 12 inches in the file, so a mat taken over from the
    // inserted file would show up below.
    doc.SetMatSizeRaw(12000, 12000);
    auto* page = new CQV_MivoPage(&doc);
    page->m_pRoot->AddChild(PlainShape(900, "mine", 0));
    doc.AddPage(page);
    ASSERT_TRUE(Load(path, doc, kMivoVeskLoadInsert));
    // Also guards the index 1 used next; the inserted page comes after the one that was there.
    ASSERT_EQ(doc.m_Pages.size(), 2u);
    EXPECT_STREQ(doc.m_Pages[1]->m_Name.GetString(), "Front (part)");
    int64_t w = 0, h = 0;
    doc.GetMatSizeRaw(&w, &h);
    EXPECT_EQ(w, 12000);
    EXPECT_EQ(h, 12000);
}

// The kinds string is turned into point elements one letter at a time, and nodes says how many of
// them end up in the sub-path.
struct PointsCase {
    const char* name;
    const char* kinds;  // "l" anchor, "c" control, in order
    size_t nodes;       // nodes of the sub-path read
};

// A curve needs two controls and a closing anchor. "lccl" is an anchor and one whole curve, so 4
// nodes. In "lcl" the single control makes no curve, and the anchor after it is dropped too, which
// leaves the starting anchor alone.
const PointsCase kPointsCases[] = {
    {"anchor_control_control_anchor", "lccl", 4},
    {"anchor_control_anchor", "lcl", 1},
    {"lines", "lll", 3},
};

class VeskV2Points : public ::testing::TestWithParam<PointsCase> {};

// An empty point element follows each real one and must not count: "lll" writes six elements and
// still expects 3 nodes. The y value 1e0 checks number parsing in passing, and the outlines
// element has no masking attributes, so the reader has to manage without them.
TEST_P(VeskV2Points, Segments)
{
    mivora_test::TempDir dir;
    std::string pts;
    int i = 0;
    for (const char* k = GetParam().kinds; *k; ++k, ++i)
        pts += "<pt i=\"" + std::to_string(i + 1) + "\" x=\"" + std::to_string(i) + "\" y=\"1e0\" t=\"" +
               (*k == 'c' ? "co" : "l") + "\" a=\"p\" />\n<pt />\n";
    const std::string path = dir.Write(
        "pts.vesk2", std::string(kFixtureHead) +
                         "<mivo2_data >\n<pages>\n<page id=\"1\" >\n<layers>\n<layer>\n<objects>\n<shape id=\"4\" >\n"
                         "<outlines>\n<path i=\"1\" t=\"u\" >\n" +
                         pts + "</path>\n</outlines>\n</shape>\n</objects>\n</layer>\n</layers>\n</page>\n</pages>\n"
                               "</mivo2_data>\n</mivora>\n</xml>\n");
    CQV_MivoData doc(nullptr);
    ASSERT_TRUE(Load(path, doc));
    const CQV_MivoObject* shape = doc.m_Pages[0]->m_pRoot->m_Children.at(0);
    ASSERT_EQ(shape->m_PathList.SubPaths().size(), 1u);
    EXPECT_EQ(shape->m_PathList.SubPaths()[0]->m_Points.size(), GetParam().nodes);
}

INSTANTIATE_TEST_SUITE_P(Cases, VeskV2Points, ::testing::ValuesIn(kPointsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// In the mivo_data body the groups stand in a list after the layers, so their members have already
// been read and have to be moved. Shapes 4 and 9 leave the page for group 50, which goes to the
// end behind shape 6. Id 77 belongs to no object and is passed over without failing the load.
TEST(VeskV2, OldestBodyMovesGroupedObjectsAndKnowsItsTools)
{
    mivora_test::TempDir dir;
    const std::string page = "<page id=\"2\" name=\"P\" >\n<layers>\n" + FixtureLayer(4, "a", 0) +
                             FixtureLayer(9, "b", 10) + FixtureLayer(6, "c", 20) +
                             "</layers>\n<groups>\n<group id=\"50\" >\n<obj id=\"4\" />\n<obj id=\"9\" />\n"
                             "<obj id=\"77\" />\n</group>\n</groups>\n</page>\n";
    // Of these names just "text_circle" changes the tool here. The other two leave the tool that
    // InitDefaults() sets.
    for (const char* tool : {"text_circle", "crop", "text_arch"}) {
        const std::string path = dir.Write("old.vesk2", std::string(kFixtureHead) + "<mivo_data tool_type=\"" + tool +
                                                            "\" >\n<pages>\n" + page +
                                                            "</pages>\n</mivo_data>\n</mivora>\n</xml>\n");
        CQV_MivoData defaults(nullptr);
        defaults.InitDefaults();
        CQV_MivoData doc(nullptr);
        ASSERT_TRUE(Load(path, doc));
        EXPECT_EQ(Tree(doc.m_Pages.at(0)->m_pRoot), "2#6 1#50(2#4 2#9 ) ");
        EXPECT_EQ(doc.m_ToolData.m_nTool, std::string(tool) == "text_circle" ? 5 : defaults.m_ToolData.m_nTool) << tool;
    }
}

// Loading damaged input may succeed or fail, but not silently: a failure needs an error code with
// a text, and a success needs at least one page. A crash or an endless loop would stop the test
// itself.
TEST(VeskV2, HostileFilesFailInWordsAndStayUnchanged)
{
    mivora_test::TempDir dir;
    const std::string good = HandMadeFixture();
    std::vector<std::string> files;
    // The cuts range from a file that ends within its first line to one that ends inside the
    // closing mivora tag.
    for (size_t cut : {size_t(10), good.size() / 3, good.size() / 2, good.size() - 12})
        files.push_back(good.substr(0, cut));
    // Flipping the bit 0x20 changes the case of a letter and turns most punctuation into something
    // else, so the damage falls on names, values or markup depending on where it lands. It starts
    // at offset 40 and moves on by a seventh of the file.
    for (size_t at = 40; at < good.size(); at += good.size() / 7) {
        std::string flipped = good;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x20);
        files.push_back(flipped);
    }
    files.push_back(std::regex_replace(good, std::regex("path i=\"1\""), "path i=\"1000000000\" s=\"4294967295\""));
    // Puts an exponent in front of the digits that is far beyond the range of a double, so each x
    // value overflows.
    files.push_back(std::regex_replace(good, std::regex("x=\""), "x=\"1e99999"));
    // Ids 10, 11 and 12 start with 1 and are hit by this. Twenty nines already exceed the largest
    // 64-bit number, which is about 1.8e19.
    files.push_back(std::regex_replace(good, std::regex("id=\"1"), "id=\"99999999999999999999"));
    std::string deep = std::string(kFixtureHead) + "<mivo2_data >\n<pages>\n<page id=\"1\" >\n<layers>\n";
    // Two thousand folders inside one another test how the reader copes with nesting depth,
    // whether it refuses the file or loads it.
    for (int i = 0; i < 2000; ++i)
        deep += "<layer_folder><objects></objects><layers>";
    for (int i = 0; i < 2000; ++i)
        deep += "</layers></layer_folder>";
    files.push_back(deep + "</layers>\n</page>\n</pages>\n</mivo2_data>\n</mivora>\n</xml>\n");
    for (size_t k = 0; k < files.size(); ++k) {
        const std::string path = dir.File("bad" + std::to_string(k) + ".vesk2");
        WriteBytes(path, files[k]);
        CQV_MivoData doc(nullptr);
        int error = 0;
        const bool ok = Load(path, doc, 0, &error);
        if (!ok) {
            EXPECT_NE(error, kMivoVeskErrorNone) << k;
            EXPECT_NE(Mivo_VeskErrorTextId(error), 0ul) << k;
        } else {
            EXPECT_GE(doc.GetPageCount(), 1) << k;
        }
        // Reading must leave the file alone, also when it fails, so its bytes are compared with
        // what was written.
        EXPECT_EQ(SlurpV2(path), files[k]) << k;
    }
}

TEST(VeskV2, ImageComesBackWithItsPixelsAndWithoutItsCrop)
{
    mivora_test::TempDir dir;
    const std::string png = dir.File("picture.png");
    CQV_Image picture;
    picture.Create(3, 2, 32);
    // 3 by 2 pixels of 4 bytes make 24 bytes. Every fourth one is alpha and fully opaque; the
    // others grow by ten per index up to 220 at i = 22, so the values fit in a byte.
    for (int i = 0; i < 3 * 2 * 4; ++i)
        picture.GetPixels()[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(i * 10);
    picture.SetDpi(150, 150);
    ASSERT_TRUE(QV_SaveImagePng(picture, CQV_Path(png)));
    CQV_MivoData doc(nullptr);
    auto* page = new CQV_MivoPage(&doc);
    auto* image = new CQV_MivoObjectImage();
    // Right and bottom lie just outside the kept area: 2 - 1 gives one column and 2 - 0 gives two
    // rows, the size expected after reloading.
    QV_IMAGE_CROP crop;
    crop.left = 1;
    crop.top = 0;
    crop.right = 2;
    crop.bottom = 2;
    ASSERT_TRUE(image->LoadFromFile(CQV_Path(png), &crop));
    page->m_pRoot->AddChild(image);
    doc.AddPage(page);
    const std::string path = dir.File("picture.vesk2");
    ASSERT_TRUE(Save(path, doc));
    const std::string bytes = SlurpV2(path);
    EXPECT_EQ(RunCommand("xmllint --noout " + path), 0);
    // The pixels have to be in the project file itself, with no crop attribute beside them.
    // Otherwise a reader would crop a picture that has already been cropped.
    EXPECT_NE(bytes.find("img_data=\""), std::string::npos);
    EXPECT_EQ(bytes.find("img_cropl"), std::string::npos);
    CQV_MivoData back(nullptr);
    ASSERT_TRUE(Load(path, back));
    ASSERT_EQ(back.m_Pages.at(0)->m_pRoot->m_Children.size(), 1u);
    // Gives null if the object came back as another class, which the next line turns into a plain
    // test failure.
    const auto* read = dynamic_cast<const CQV_MivoObjectImage*>(back.m_Pages[0]->m_pRoot->m_Children[0]);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->m_pCrop, nullptr);
    // The stored copy holds the cropped pixels, which are now the whole picture.
    EXPECT_DOUBLE_EQ(read->m_PixelWidth, 1.0);
    EXPECT_DOUBLE_EQ(read->m_PixelHeight, 2.0);
    EXPECT_TRUE(read->m_StorePath.FileExists());
}

namespace {

// Version 5's masking offsets, which a hand-made version-5 file adds to its points.
class ExtraMask : public CQV_MivoVeskV5 {
public:
    // Formats one point of version 5's text form, x and y with a comma between them. The last
    // argument of PointMaskOffset() picks the axis, 0 for x and 1 for y. position counts the
    // points from 0, and the other arguments are fixed, so the result fits just the one sub-path
    // that ExtraOutline() writes.
    std::string Point(double x, double y, int position) const
    {
        char b[80];
        std::snprintf(b, sizeof b, "%.17g,%.17g", x + PointMaskOffset(0, 0, 1, position, 0),
                      y + PointMaskOffset(0, 0, 1, position, 1));
        return b;
    }
};

// One open sub-path in either form: version 2's point elements or version 5's text.
std::string ExtraOutline(bool five)
{
    // Both forms describe the points (0, 0), (10, 0) and (10, 10). They have to stay equal,
    // because the two loaded trees are compared node by node.
    const ExtraMask mask;
    if (five)
        return "<path_list emw=\"1\" emh=\"1\" emx=\"0\" >\n<pth i=\"1\" t=\"u\" s=\"0\" pts=\"Mp:" +
               mask.Point(0, 0, 0) + " Lp:" + mask.Point(10, 0, 1) + " Lp:" + mask.Point(10, 10, 2) +
               " ;\" />\n</path_list>\n";
    return "<outlines emw=\"1\" emh=\"1\" >\n<path i=\"1\" t=\"u\" s=\"0\" >\n"
           "<pt i=\"1\" x=\"0\" y=\"0\" t=\"l\" a=\"p\" />\n<pt i=\"2\" x=\"10\" y=\"0\" t=\"l\" a=\"p\" />\n"
           "<pt i=\"3\" x=\"10\" y=\"10\" t=\"l\" a=\"p\" />\n</path>\n</outlines>\n";
}

// A text with a glyph and its font, a raw-pixel image with its pixels, and a shape with
// a raw-pixel pattern fill: the same objects in the element forms of both versions.
std::string ExtraObjects(bool five)
{
    const std::string identity = "<transform a=\"1\" b=\"0\" c=\"0\" d=\"0\" e=\"1\" f=\"0\" g=\"0\" h=\"0\" i=\"1\" />\n";
    const std::string pixels = "img_w=\"2\" img_h=\"1\" img_d=\"32\" img_data=\"/wAA/wD/AP8=\"";
    // Each object is paired with the name of the layer that will hold it in version 2.
    const std::pair<const char*, std::string> objects[] = {
        {"Word", "<group_text id=\"60\" name=\"Word\" >\n" + identity +
                     "<glyph id=\"61\" library=\"Serifa\" glyph_id=\"65\" advance_width=\"0.5\" glyph_type=\"h\" >\n"
                     "<font src=\"sys\" name=\"Serifa\" bold=\"false\" italic=\"false\" >\n</font>\n" +
                     ExtraOutline(five) + "</glyph>\n</group_text>\n"},
        {"Pic", "<image id=\"62\" name=\"Pic\" img_src=\"picture.png\" " + pixels + " >\n" + identity +
                    ExtraOutline(five) + "</image>\n"},
        {"Tiled", "<shape id=\"63\" name=\"Tiled\" fill_type=\"pattern\" >\n" + identity + ExtraOutline(five) +
                      "<pattern_fill img_src=\"tile.png\" " + pixels + " width=\"0.5\" height=\"0.25\" />\n</shape>\n"},
    };
    std::string s;
    // Version 5 lists the objects directly, so the layer name goes unused there. Version 2 needs
    // one layer around each object.
    for (const auto& [name, object] : objects)
        s += five ? object
                  : std::string("<layer name=\"") + name + "\" >\n<objects>\n" + object + "</objects>\n</layer>\n";
    return s;
}

}  // namespace

// The version-2 fixture's text with its font, image with its pixels and pattern fill
// load as the version-5 file of the same objects does.
TEST(VeskV2, FixtureTextImageAndPatternLoadAsVersion5Does)
{
    mivora_test::TempDir dir;
    ScopedTextDocument scope;
    // The mat is given in this file alone. That doesn't disturb the comparison, which leaves the
    // mat out.
    const std::string two = std::string(kFixtureHead) + "<mivo2_data mat_size=\"12x12\" >\n<pages>\n"
                            "<page id=\"4\" name=\"Extra\" >\n<layers>\n" + ExtraObjects(false) +
                            "</layers>\n</page>\n</pages>\n</mivo2_data>\n</mivora>\n</xml>\n";
    const std::string five = std::string(kFixtureHead) + "<mivo5_data >\n<pages>\n<page id=\"4\" name=\"Extra\" >\n"
                             "<objects>\n" + ExtraObjects(true) +
                             "</objects>\n</page>\n</pages>\n</mivo5_data>\n</mivora>\n</xml>\n";
    CQV_MivoData fromTwo(nullptr), fromFive(nullptr);
    ASSERT_TRUE(Load(dir.Write("extra.vesk2", two), fromTwo));
    ASSERT_TRUE(Load(dir.Write("extra.vesk5", five), fromFive));
    ExpectSameDocument(fromFive, fromTwo);
    const auto& objects = fromTwo.m_Pages.at(0)->m_pRoot->m_Children;
    ASSERT_EQ(objects.size(), 3u);
    ASSERT_EQ(objects[0]->m_Children.size(), 1u);
    // Comparing the two documents would also pass if both had lost the font in the same way, so
    // the actual name is checked here.
    EXPECT_STREQ(static_cast<const CQV_MivoObjectGlyph*>(objects[0]->m_Children[0])->Font().m_Name.GetString(),
                 "Serifa");
    const auto* image = dynamic_cast<const CQV_MivoObjectImage*>(objects[1]);
    ASSERT_NE(image, nullptr);
    EXPECT_DOUBLE_EQ(image->m_PixelWidth, 2.0);
    EXPECT_TRUE(image->m_StorePath.FileExists());
    // Describe() covers the fill type but not the pattern behind it, so its presence is checked in
    // both documents.
    ASSERT_NE(objects[2]->GetPatternFill(), nullptr);
    ASSERT_NE(fromFive.m_Pages[0]->m_pRoot->m_Children[2]->GetPatternFill(), nullptr);
}

// The design as the version-5 file of it reads back.
static bool ThroughVersion5(mivora_test::TempDir& dir, CQV_MivoData& design, CQV_MivoData& five)
{
    // The load runs only if the save succeeded, and both steps use the file design.vesk5 in dir.
    return Save(dir.File("design.vesk5"), design) && Load(dir.File("design.vesk5"), five);
}

// The oldest body's groups give what the version-5 file of the same design gives.
TEST(VeskV2, OldestBodyLoadsAsTheVersion5DocumentOfTheSameDesign)
{
    mivora_test::TempDir dir;
    CQV_MivoData design(nullptr);
    auto* page = new CQV_MivoPage(&design);
    page->m_PageId = 2;
    page->SetName("P");
    // Shape 6 comes before the group although the file below lists it last, because the reader
    // moves shapes 4 and 9 into a group placed at the end of the page.
    page->m_pRoot->AddChild(PlainShape(6, "c", 20));
    auto* group = new CQV_MivoObjectGroup();
    group->m_UniqueId = 50;
    group->AddChild(PlainShape(4, "a", 0));
    group->AddChild(PlainShape(9, "b", 10));
    page->m_pRoot->AddChild(group);
    design.AddPage(page);
    CQV_MivoData five(nullptr);
    ASSERT_TRUE(ThroughVersion5(dir, design, five));

    const std::string old = std::string(kFixtureHead) + "<mivo_data >\n<pages>\n<page id=\"2\" name=\"P\" >\n<layers>\n" +
                            FixtureLayer(4, "a", 0) + FixtureLayer(9, "b", 10) + FixtureLayer(6, "c", 20) +
                            "</layers>\n<groups>\n<group id=\"50\" >\n<obj id=\"4\" />\n<obj id=\"9\" />\n</group>\n"
                            "</groups>\n</page>\n</pages>\n</mivo_data>\n</mivora>\n</xml>\n";
    CQV_MivoData two(nullptr);
    ASSERT_TRUE(Load(dir.Write("old.vesk2", old), two));
    ExpectSameDocument(five, two);
}

// The design of BuildDesign as version 3 wrote a version-2 body: the group's members are
// the layers of its folder. Read by version 3, it is the version-5 document of that design.
TEST(VeskV2, Version3FileWithThisBodyLoadsAsTheVersion5DocumentOfTheSameDesign)
{
    mivora_test::TempDir dir;
    CQV_MivoData design(nullptr);
    BuildDesign(design);
    CQV_MivoData five(nullptr);
    ASSERT_TRUE(ThroughVersion5(dir, design, five));

    // Unlike in HandMadeFixture(), layers 11 and 12 stand inside the folder of the group, not
    // after it. The mat is given in thousandths, so 24000 by 12000 is the same 24 by 12 inches.
    const std::string text =
        std::string(kFixtureHead) + "<mivo2_data mat_wu=\"24000\" mat_hu=\"12000\" tool_type=\"text_circle\" >\n"
        "<pages current=\"0\">\n<page id=\"3\" name=\"Front\" >\n<layers current=\"0\">\n" +
        FixtureLayer(5, "Star", 10) + "<layer_folder name=\"Cuts\" >\n<objects>\n</objects>\n<layers>\n" +
        FixtureLayer(6, "Inner", 20) +
        "</layers>\n</layer_folder>\n<layer_folder name=\"Pair\" >\n<objects>\n<group id=\"10\" >\n"
        "<transform a=\"1\" b=\"0\" c=\"0\" d=\"0\" e=\"1\" f=\"0\" g=\"0\" h=\"0\" i=\"1\" />\n"
        "<obj id=\"11\" />\n<obj id=\"12\" />\n</group>\n</objects>\n<layers>\n" +
        FixtureLayer(11, "Left", 30) + FixtureLayer(12, "Right", 40) +
        "</layers>\n</layer_folder>\n</layers>\n</page>\n</pages>\n</mivo2_data>\n</mivora>\n</xml>\n";
    CQV_MivoData three(nullptr);
    // The head and body element are named as in the version 2 files, so the extension .vesk3 is
    // what sets this file apart for the reader.
    ASSERT_TRUE(Load(dir.Write("design.vesk3", text), three));
    ASSERT_EQ(three.m_Pages.size(), 1u);
    // The id is copied from child 2 of this page next, so the count has to be certain first.
    ASSERT_EQ(three.m_Pages[0]->m_pRoot->m_Children.size(), 3u);
    // A folder's group takes no attribute of its own element: its id is a fresh one.
    five.m_Pages[0]->m_pRoot->m_Children[2]->m_UniqueId = three.m_Pages[0]->m_pRoot->m_Children[2]->m_UniqueId;
    ExpectSameDocument(five, three);
    int64_t w = 0, h = 0;
    three.GetMatSizeRaw(&w, &h);
    EXPECT_EQ(w, 24000);
    EXPECT_EQ(h, 12000);
    EXPECT_EQ(three.m_ToolData.m_nTool, 5);
    EXPECT_EQ(three.m_MatTypeCode, 52);
}

}  // namespace vesk_v2_test

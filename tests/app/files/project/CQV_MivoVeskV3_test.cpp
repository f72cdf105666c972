/*
 * Exercises version-3 project files from both ends: hand-written XML, or a document built in
 * memory and saved, goes through a reader, and the resulting document is checked field by field.
 * V3Load gives the parsed document and V3Slurp the raw bytes, while V3Points turns an outline into
 * text so that two outlines compare in one line. In the save calls the wanted version shows only
 * in the path's extension; the flags stay the same. The publishing test passes single objects, not
 * whole documents, through an XML writer and reader. Tests that check the written XML run xmllint,
 * which must be on the PATH.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectCanvas.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoObjectTextArch.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/files/project/CQV_MivoVeskV3.h"
#include "app/files/project/CQV_MivoVeskV5.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "tests/app/document/CQV_MivoTextTestHelpers.h"
#include "toolkit/graphics/CQV_MivoGradient.h"
#include "tests/support/TestTempDir.h"

namespace {

// Reads in binary mode so that line ends are not translated and the result can be compared byte
// for byte. A file that does not open gives an empty string, not an error, so a search for text
// that must be absent would pass on it; the callers assert the save or write the file themselves
// first.
std::string V3Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes each sub-path as one bracketed run of "flag:x,y" entries, the flag being 1 for a control
// point. Seventeen significant digits tell any two different doubles apart, so equal strings mean
// equal coordinates. Whether a sub-path is closed does not appear, and the points of child objects
// are not included.
std::string V3Points(const CQV_MivoObject* o)
{
    std::string s;
    for (const CQV_MivoSubPath* sp : o->m_PathList.SubPaths()) {
        s += "[";
        for (const CQV_MivoPoint* p : sp->m_Points) {
            // Eighty bytes are enough: with %.17g a double takes at most 24 characters, so an
            // entry needs about 53 with its flag, separators and terminator.
            char b[80];
            std::snprintf(b, sizeof b, " %d:%.17g,%.17g", p->IsControlPoint() ? 1 : 0, p->savedX, p->savedY);
            s += b;
        }
        s += "]";
    }
    return s;
}

// Loads with flags 0, a plain open and not an insert. The error code is copied out before the
// local reader is destroyed; -1 stands for a reader that has no format object to ask, which keeps
// that case apart from a code the format set itself.
bool V3Load(const std::string& path, CQV_MivoData& doc, int* error = nullptr)
{
    CQV_MivoVeskReader reader;
    const bool ok = reader.Load(CQV_Path(path), &doc, 0);
    if (error)
        *error = reader.m_pVesk ? reader.m_pVesk->m_nError : -1;
    return ok;
}

// Opens two elements, since "xml" here is an ordinary element and not a declaration. Text built on
// this head must therefore close "mivora" and then "xml" at its end.
const char* const kV3Head = "<xml version=\"1.0\" encoding=\"UTF-8\">\n<mivora version_major=\"3\" version_minor=\"3\" "
                            "product=\"pexa3\">\n";

// A version-3 design as an earlier edition wrote it: tiles, a shape with unmasked
// sub-paths ("emx" 0), a shadow, a gradient, and a text set along a path.
std::string V3Fixture()
{
    // Other tests depend on the exact spelling below. The damage test replaces emx="0",
    // shadow_size="40" and i="1" t= by pattern, and a pattern that no longer matches returns the
    // text unchanged without failing, so a reworded attribute would quietly turn a damaged file
    // into a good one.
    return std::string(kV3Head) +
           "<mivo3_data tool_type=\"text_circle\" >\n<pages current=\"0\">\n"
           "<page id=\"3\" name=\"Front\" color=\"16711680\" >\n"
           "<tiles col_type=\"even\" row_type=\"even\" col_even=\"2\" row_even=\"3\" >\n"
           "<tile l=\"0\" t=\"0\" r=\"100\" b=\"200\" active=\"true\" />\n</tiles>\n"
           "<objects>\n"
           "<shape id=\"5\" name=\"Box\" fill_type=\"gradient\" shadow_size=\"40\" >\n"
           "<transform a=\"1\" b=\"0\" c=\"0\" d=\"0\" e=\"1\" f=\"0\" g=\"2\" h=\"3\" i=\"1\" />\n"
           "<path_list emw=\"1\" emh=\"1\" emx=\"0\" >\n"
           "<path i=\"1\" t=\"e\" s=\"0\" pts=\"Mp:0,0 Lp:10.5,-3 Cp:1,1,2,2,3,3 Z;\" />\n"
           "<path i=\"2\" t=\"u\" s=\"0\" pts=\"Mp:20,20 Lp:30,20 ;\" />\n"
           "</path_list>\n"
           "<gradient_fill type=\"l\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" >\n"
           "<stop o=\"0\" c=\"255\" a=\"1\" />\n<stop o=\"1\" c=\"65280\" a=\"1\" />\n</gradient_fill>\n"
           "</shape>\n"
           "<group_path id=\"15\" start_length=\"12\" >\n<objects>\n"
           "<shape id=\"16\" >\n<path_list emw=\"1\" emh=\"1\" emx=\"0\" >\n"
           "<path i=\"1\" t=\"u\" s=\"0\" pts=\"Mp:0,0 Lp:100,0 ;\" />\n</path_list>\n</shape>\n"
           "<group_text_path id=\"17\" >\n"
           "<glyph id=\"18\" glyph_id=\"66\" advance_width=\"0.5\" glyph_type=\"p\" >\n"
           "<path_list emw=\"1\" emh=\"1\" emx=\"0\" >\n"
           "<path i=\"1\" t=\"e\" s=\"0\" pts=\"Mp:0,0 Lp:1,0 Lp:1,1 Z;\" />\n</path_list>\n"
           "</glyph>\n</group_text_path>\n"
           "</objects>\n</group_path>\n"
           "</objects>\n</page>\n</pages>\n</mivo3_data>\n</mivora>\n</xml>\n";
}

}  // namespace

TEST(VeskV3, HandMadeFixtureLoads)
{
    mivora_test::TempDir dir;
    // Declared before the document, so it is destroyed after it and is in place for the document's
    // whole life.
    ScopedTextDocument scope;
    const std::string path = dir.Write("f.vesk3", V3Fixture());
    CQV_MivoData doc(nullptr);
    int error = 0;
    ASSERT_TRUE(V3Load(path, doc, &error)) << error;
    EXPECT_EQ(doc.m_ToolData.m_nTool, 5);
    ASSERT_EQ(doc.m_Pages.size(), 1u);
    const CQV_MivoPage* page = doc.m_Pages[0];
    EXPECT_STREQ(page->m_Name.GetString(), "Front");
    // The grid size comes from col_even and row_even, not from the tiles listed: two columns by
    // three rows would make six tiles, yet the list holds the single one in the file.
    EXPECT_EQ(page->m_Tiles.m_nColumns, 2);
    EXPECT_EQ(page->m_Tiles.m_nRows, 3);
    ASSERT_EQ(page->m_Tiles.m_Tiles.size(), 1u);
    EXPECT_EQ(page->m_Tiles.m_Tiles[0]->bottom, 200);
    ASSERT_EQ(page->m_pRoot->m_Children.size(), 2u);

    const CQV_MivoObject* box = page->m_pRoot->m_Children[0];
    EXPECT_EQ(box->m_Type, kMivoTypeShape);
    EXPECT_STREQ(box->m_Name.GetString(), "Box");
    // Shadow sizes are stored at twenty units to one: the file's 40 is read as 2.0, and the round
    // trip below writes 0.25 as 5.
    EXPECT_DOUBLE_EQ(box->m_ShadowSize, 2.0);
    // How the "pts" string unfolds: M and L give one plain point each, C gives two control points
    // and then its end point, and Z adds no point. The first sub-path thus has 1 + 1 + 3 = 5
    // points.
    EXPECT_EQ(V3Points(box), "[ 0:0,0 0:10.5,-3 1:1,1 1:2,2 0:3,3][ 0:20,20 0:30,20]");
    ASSERT_NE(box->m_pGradient, nullptr);
    EXPECT_EQ(box->m_pGradient->m_Stops.size(), 2u);
    EXPECT_EQ(box->m_pGradient->m_nKind, 0);

    const CQV_MivoObject* along = page->m_pRoot->m_Children[1];
    EXPECT_EQ(along->m_Type, kMivoTypeGroupPath);
    ASSERT_EQ(along->m_Children.size(), 2u);
    // Looked up by type because the order of the two children, the path shape and the text, is not
    // part of what is checked.
    const CQV_MivoObject* text = nullptr;
    for (const CQV_MivoObject* child : along->m_Children)
        if (child->m_Type == kMivoTypeText)
            text = child;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(static_cast<const CQV_MivoObjectGroupText*>(text)->m_TextKind, 2);
}

// The version-5 file of the same design reads back the same geometry: a version-3
// file opens as the current version would give it.
TEST(VeskV3, FixtureSavedAsVersion5ReadsTheSame)
{
    mivora_test::TempDir dir;
    ScopedTextDocument scope;
    CQV_MivoData doc(nullptr);
    ASSERT_TRUE(V3Load(dir.Write("f.vesk3", V3Fixture()), doc));
    // The same document and flags as in a version-3 save; the .vesk5 extension is what asks for
    // version 5.
    CQV_MivoVeskWriter writer;
    ASSERT_TRUE(writer.Save(CQV_Path(dir.File("f.vesk5")), &doc, kMivoVeskSaveNoPreview));
    CQV_MivoData back(nullptr);
    ASSERT_TRUE(V3Load(dir.File("f.vesk5"), back));
    ASSERT_EQ(back.m_Pages.size(), 1u);
    const auto& a = doc.m_Pages[0]->m_pRoot->m_Children;
    const auto& b = back.m_Pages[0]->m_pRoot->m_Children;
    ASSERT_EQ(a.size(), b.size());
    // Compares the direct children of the page root only. For the group path this covers its type,
    // its own outline and its shadow, not the shape and text inside it.
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i]->m_Type, b[i]->m_Type) << i;
        EXPECT_EQ(V3Points(a[i]), V3Points(b[i])) << i;
        EXPECT_DOUBLE_EQ(a[i]->m_ShadowSize, b[i]->m_ShadowSize) << i;
    }
}

// The extension says version 3 but the body element is "mivo2_data", with layers, "outlines" and
// one "pt" element per point in place of a "pts" string. Loading must go by the body. Only the
// presence of some object is checked, not how layers are mapped.
TEST(VeskV3, Version2BodyIsReadByTheVersion2Readers)
{
    mivora_test::TempDir dir;
    const std::string path =
        dir.Write("old.vesk3", std::string(kV3Head) +
                                   "<mivo2_data mat_w=\"12.3456\" mat_h=\"12\" >\n<pages>\n<page id=\"1\" name=\"P\" >\n"
                                   "<layers>\n<layer name=\"L\" >\n<objects>\n<shape id=\"4\" >\n"
                                   "<outlines emw=\"1\" emh=\"1\" >\n<path i=\"1\" t=\"u\" s=\"0\" >\n"
                                   "<pt i=\"1\" x=\"1\" y=\"2\" t=\"l\" a=\"p\" />\n"
                                   "<pt i=\"2\" x=\"3\" y=\"4\" t=\"l\" a=\"p\" />\n</path>\n</outlines>\n"
                                   "</shape>\n</objects>\n</layer>\n</layers>\n</page>\n</pages>\n</mivo2_data>\n"
                                   "</mivora>\n</xml>\n");
    CQV_MivoData doc(nullptr);
    int error = 0;
    ASSERT_TRUE(V3Load(path, doc, &error)) << error;
    EXPECT_EQ(doc.m_MatTypeCode, 52);
    ASSERT_EQ(doc.m_Pages.size(), 1u);
    EXPECT_FALSE(doc.m_Pages[0]->m_pRoot->m_Children.empty());
}

// One run of the sub-path test. The text goes inside the shape's "path_list", and the count is how
// many sub-paths must be read from it. The name becomes part of the test's name, so it has to be
// unique and made of letters, digits and underscores.
struct V3SubPathCase {
    const char* name;
    const char* pathList;
    size_t subPaths;
};

// The two rows differ only in the element name, "path" against "pth", so a difference in the count
// can come from nothing else.
const V3SubPathCase kV3SubPathCases[] = {
    {"own_sub_path", "<path i=\"1\" t=\"u\" s=\"0\" pts=\"Mp:1,2 Lp:3,4 ;\"/>", 1},
    {"version_5_sub_path_ignored", "<pth i=\"1\" t=\"u\" s=\"0\" pts=\"Mp:1,2 Lp:3,4 ;\"/>", 0},
};

class VeskV3SubPaths : public ::testing::TestWithParam<V3SubPathCase> {};

TEST_P(VeskV3SubPaths, OnlyItsOwnName)
{
    mivora_test::TempDir dir;
    const std::string path = dir.Write(
        "e.vesk3", std::string(kV3Head) + "<mivo3_data >\n<pages>\n<page id=\"1\" >\n<objects>\n<group id=\"3\" >\n"
                                          "<objects>\n<shape id=\"4\" >\n<path_list emx=\"0\" >\n" +
                       GetParam().pathList +
                       "</path_list>\n</shape>\n</objects>\n</group>\n</objects>\n</page>\n</pages>\n"
                       "</mivo3_data>\n</mivora>\n</xml>\n");
    CQV_MivoData doc(nullptr);
    ASSERT_TRUE(V3Load(path, doc));
    const CQV_MivoObject* group = doc.m_Pages.at(0)->m_pRoot->m_Children.at(0);
    // Summed over the children instead of taken from the first one, because a version-3 shape left
    // with an empty path list is not restored. In the "pth" case the group may have no child at
    // all, and the sum is then 0.
    size_t count = 0;
    for (const CQV_MivoObject* child : group->m_Children)
        count += child->m_PathList.SubPaths().size();
    EXPECT_EQ(count, GetParam().subPaths);
}

INSTANTIATE_TEST_SUITE_P(Cases, VeskV3SubPaths, ::testing::ValuesIn(kV3SubPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VeskV3, DamagedFilesFailInWordsOrLoadTheRestAndStayUnchanged)
{
    mivora_test::TempDir dir;
    ScopedTextDocument scope;
    const std::string good = V3Fixture();
    std::vector<std::string> files;
    // Four cuts: inside the first line, at a quarter, at half, and nine bytes before the end. The
    // last one stops within the closing "mivora" tag, so the whole design is there but the XML is
    // not complete.
    for (size_t cut : {size_t(12), good.size() / 4, good.size() / 2, good.size() - 9})
        files.push_back(good.substr(0, cut));
    // Changes one byte in each copy, at nine places a ninth of the length apart. Flipping two bits
    // with 0x41 keeps ASCII below 0x80 while changing its role: '0' becomes 'q', a space becomes
    // 'a' and '<' becomes '}'. Tags, names and numbers can all be hit.
    for (size_t at = 30; at < good.size(); at += good.size() / 9) {
        std::string flipped = good;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x41);
        files.push_back(flipped);
    }
    // 4294967295 is the largest unsigned 32-bit value, the far end of the range for a mask that is
    // otherwise 0 here.
    files.push_back(std::regex_replace(good, std::regex("emx=\"0\""), "emx=\"4294967295\""));
    // The trailing t= limits this to the sub-path elements; without it the pattern would also
    // change the i of the shape's transform. An index this large must not be taken as a size to
    // allocate.
    files.push_back(std::regex_replace(good, std::regex("i=\"1\" t="), "i=\"1000000000\" t="));
    // 1e400 lies beyond the range of a double, which ends near 1.8e308, so the number parser meets
    // an overflow.
    files.push_back(std::regex_replace(good, std::regex("shadow_size=\"40\""), "shadow_size=\"1e400\""));
    // Well-formed XML whose only trouble is depth: 3000 groups, each in the "objects" of the one
    // before, make about 6000 nested elements. A reader that recurses per level has to stop or
    // cope without running out of stack.
    std::string deep = std::string(kV3Head) + "<mivo3_data >\n<pages>\n<page id=\"1\" >\n<objects>\n";
    for (int i = 0; i < 3000; ++i)
        deep += "<group id=\"" + std::to_string(i + 10) + "\" ><objects>";
    for (int i = 0; i < 3000; ++i)
        deep += "</objects></group>";
    files.push_back(deep + "\n</objects>\n</page>\n</pages>\n</mivo3_data>\n</mivora>\n</xml>\n");
    // Either outcome is accepted as long as it is orderly: a refusal must have a message for its
    // error code, and a load must leave at least one page. In both cases the file must still hold
    // the same bytes, so reading may not rewrite it.
    for (size_t k = 0; k < files.size(); ++k) {
        const std::string path = dir.Write("bad" + std::to_string(k) + ".vesk3", files[k]);
        CQV_MivoData back(nullptr);
        int error = 0;
        if (!V3Load(path, back, &error))
            EXPECT_NE(Mivo_VeskErrorTextId(error), 0ul) << k;
        else
            EXPECT_GE(back.GetPageCount(), 1) << k;
        EXPECT_EQ(V3Slurp(path), files[k]) << k;
    }
}

// Saved as version 3, a document comes back less the later features: a canvas as a
// plain shape, an arch text as a plain text; shadow sizes and long names are kept.
TEST(VeskV3, RoundTripLosesOnlyTheLaterFeatures)
{
    mivora_test::TempDir dir;
    ScopedTextDocument scope;
    CQV_MivoData doc(nullptr);
    auto* page = new CQV_MivoPage(&doc);
    auto* shape = new CQV_MivoObjectShape();
    shape->m_UniqueId = 5;
    // The coordinates are picked to be hard to print: 0.1 and 2/3 have no exact binary form, and
    // 1e-9 stands beside 12345.678 in one curve. V3Points compares all seventeen digits, so any
    // rounding in the file shows up below.
    shape->m_PathList.MoveTo(0, 10, 0.1);
    shape->m_PathList.LineTo(106.25, 1e-7);
    shape->m_PathList.CurveTo(13.0, 1e-9, 14.25, 12345.678, 2.5, 2.0 / 3.0);
    shape->m_PathList.EndPath(1);
    shape->m_ShadowSize = 0.25;
    const std::string longName(200, 'n');
    shape->SetName(longName.c_str());
    page->m_pRoot->AddChild(shape);
    auto* canvas = new CQV_MivoObjectCanvas();
    canvas->m_UniqueId = 20;
    canvas->m_PathList.MoveTo(0, 50, 0);
    canvas->m_PathList.LineTo(60, 10);
    canvas->m_PathList.EndPath(1);
    // Gives the canvas something to lose. Its own outline must survive as a shape, while this
    // inner object must be gone after reading.
    auto* inner = new CQV_MivoObjectShape();
    inner->m_PathList.MoveTo(0, 1, 1);
    inner->m_PathList.LineTo(2, 2);
    inner->m_PathList.EndPath(1);
    canvas->AddChild(inner);
    page->m_pRoot->AddChild(canvas);
    auto* arch = new CQV_MivoObjectGroupTextArch(0, 3.0);
    arch->m_UniqueId = 30;
    Type(*arch, "Ab");
    page->m_pRoot->AddChild(arch);
    doc.AddPage(page);
    doc.SetTool(5);

    const std::string first = dir.File("a.vesk3"), second = dir.File("b.vesk3");
    CQV_MivoVeskWriter writer;
    ASSERT_TRUE(writer.Save(CQV_Path(first), &doc, kMivoVeskSaveNoPreview));
    // Saved twice with the same writer and document, so state left from the first save, or a
    // document changed by it, would show when both files are read back.
    ASSERT_TRUE(writer.Save(CQV_Path(second), &doc, kMivoVeskSaveNoPreview));
    const std::string bytes = V3Slurp(first);
    EXPECT_EQ(std::system(("xmllint --noout " + first).c_str()), 0);
    EXPECT_NE(bytes.find("<mivo3_data "), std::string::npos);
    // The space before aa= makes the search match an attribute of exactly that name and not a
    // longer name that ends in the same letters. The tag names are searched by their beginning.
    for (const char* gone : {"<pth", "<linefill", "<pierce", "<cmpreset", "group_canvas", "<guides",
                             "group_text_arch", " aa="})
        EXPECT_EQ(bytes.find(gone), std::string::npos) << gone;
    // 0.25 times twenty is 5, the reverse of the scale used when reading.
    EXPECT_NE(bytes.find("shadow_size=\"5\""), std::string::npos);
    EXPECT_NE(bytes.find("tool_type=\"text_circle\""), std::string::npos);
    for (const std::string& path : {first, second}) {
        CQV_MivoData back(nullptr);
        ASSERT_TRUE(V3Load(path, back));
        ASSERT_EQ(back.m_Pages.size(), 1u);
        EXPECT_EQ(back.m_ToolData.m_nTool, 5);
        const auto& objects = back.m_Pages[0]->m_pRoot->m_Children;
        ASSERT_EQ(objects.size(), 3u);
        EXPECT_EQ(V3Points(objects[0]), V3Points(shape));
        EXPECT_DOUBLE_EQ(objects[0]->m_ShadowSize, 0.25);
        EXPECT_EQ(std::string(objects[0]->m_Name.GetString()), longName);
        EXPECT_EQ(objects[1]->m_Type, kMivoTypeShape);
        EXPECT_TRUE(objects[1]->m_Children.empty());
        EXPECT_EQ(V3Points(objects[1]), V3Points(canvas));
        // The arch text comes back as text kind 0, unlike kind 2 for a text on a path, and with
        // its two typed characters as children. This ASSERT has to come before the cast in the
        // next check, which is valid for a text object only.
        ASSERT_EQ(objects[2]->m_Type, kMivoTypeText);
        EXPECT_EQ(static_cast<const CQV_MivoObjectGroupText*>(objects[2])->m_TextKind, 0);
        EXPECT_EQ(objects[2]->m_Children.size(), 2u);
    }
}

// A tool version 3 has no word for goes out empty and leaves the reader's tool alone.
TEST(VeskV3, ToolWithoutAWordIsWrittenEmpty)
{
    mivora_test::TempDir dir;
    CQV_MivoData doc(nullptr);
    doc.AddPage(new CQV_MivoPage(&doc));
    doc.SetTool(10);
    CQV_MivoVeskWriter writer;
    ASSERT_TRUE(writer.Save(CQV_Path(dir.File("t.vesk3")), &doc, kMivoVeskSaveNoPreview));
    EXPECT_NE(V3Slurp(dir.File("t.vesk3")).find("tool_type=\"\""), std::string::npos);
    CQV_MivoData back(nullptr);
    // Set before loading, so that a reader which replaced the tool on meeting the empty word would
    // be noticed.
    back.SetTool(2);
    ASSERT_TRUE(V3Load(dir.File("t.vesk3"), back));
    EXPECT_EQ(back.m_ToolData.m_nTool, 2);
}

namespace {

// Wraps object markup in a one-page file. The text is inserted as it is, so callers pass
// well-formed elements; the page attributes replace the default as a whole, and a caller adding a
// colour must repeat the id.
std::string V3Page(const std::string& objects, const char* pageAttributes = "id=\"1\"")
{
    return std::string(kV3Head) + "<mivo3_data >\n<pages>\n<page " + pageAttributes + " >\n<objects>\n" + objects +
           "</objects>\n</page>\n</pages>\n</mivo3_data>\n</mivora>\n</xml>\n";
}

// Builds a shape with "emx" 0, so its sub-paths are read as written. The default path is an open
// line of two points, enough for the shape not to be dropped as empty.
std::string V3Shape(int id, const std::string& pathList = "<path i=\"1\" t=\"u\" s=\"0\" pts=\"Mp:0,0 Lp:5,5 ;\" />\n")
{
    return "<shape id=\"" + std::to_string(id) + "\" >\n<path_list emw=\"1\" emh=\"1\" emx=\"0\" >\n" + pathList +
           "</path_list>\n</shape>\n";
}

// Builds a glyph with a closed three-point outline. The caller supplies the id among the
// attributes, and an empty font string leaves the font element out.
std::string V3Glyph(const std::string& attributes, const std::string& font)
{
    return "<glyph " + attributes + " glyph_id=\"65\" >\n" + font +
           "<path_list emw=\"1\" emh=\"1\" emx=\"0\" >\n<path i=\"1\" t=\"e\" s=\"0\" pts=\"Mp:0,0 Lp:1,0 Lp:1,1 Z;\" />"
           "\n</path_list>\n</glyph>\n";
}

}  // namespace

// Version 3's own readings of its element set: the glyph's font named by its library
// when the font element names none, stored line numbers and long glyph names, a text
// on a path that loses a part, an empty path list, and the page colour.
TEST(VeskV3, OwnReadingsOfTheVersion3Set)
{
    mivora_test::TempDir dir;
    ScopedTextDocument scope;
    // The font element has an empty name but is otherwise used: the name falls back to the glyph's
    // library, "Serifa", while bold still comes from the font element.
    const std::string text = "<group_text id=\"20\" >\n" +
                             V3Glyph("id=\"21\" name=\"twelve-bytes\" library=\"Serifa\" line=\"3\"",
                                     "<font src=\"sys\" name=\"\" bold=\"true\" >\n</font>\n") +
                             "</group_text>\n";
    // Text 32 has a glyph and would be fine alone, but text 34 has none. Losing that one part
    // drops the whole group path 30, its shape and good text included, as the object ids checked
    // below show.
    const std::string along = "<group_path id=\"30\" start_length=\"1\" >\n<objects>\n" + V3Shape(31) +
                              "<group_text_path id=\"32\" >\n" + V3Glyph("id=\"33\"", "") +
                              "</group_text_path>\n<group_text id=\"34\" >\n</group_text>\n</objects>\n</group_path>\n";
    // A path list that is present but holds no sub-path; the shape is dropped while its neighbour
    // 50 is kept, so the loss does not spread to the page.
    const std::string empty = "<shape id=\"40\" >\n<path_list emw=\"1\" emh=\"1\" emx=\"0\" >\n</path_list>\n</shape>\n";
    const std::string path =
        dir.Write("own.vesk3", V3Page(text + along + empty + V3Shape(50), "id=\"1\" color=\"255\""));
    CQV_MivoData doc(nullptr);
    int error = 0;
    ASSERT_TRUE(V3Load(path, doc, &error)) << error;
    const CQV_MivoPage* page = doc.m_Pages.at(0);
    // The mask keeps the low 24 bits, the colour itself, so the top byte of the packed value does
    // not matter here.
    EXPECT_EQ(page->m_Color.GetPackedRgb() & 0xffffffu, 255u);
    const auto& objects = page->m_pRoot->m_Children;
    // The group path lost its second text, and the empty shape is not restored.
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->m_UniqueId, 20u);
    EXPECT_EQ(objects[1]->m_UniqueId, 50u);
    ASSERT_EQ(objects[0]->m_Children.size(), 1u);
    const auto* glyph = static_cast<const CQV_MivoObjectGlyph*>(objects[0]->m_Children[0]);
    EXPECT_STREQ(glyph->Font().m_Name.GetString(), "Serifa");
    EXPECT_TRUE(glyph->Font().m_Bold);
    EXPECT_EQ(glyph->m_Line, 3);
    EXPECT_STREQ(glyph->m_Name.GetString(), "twelve-bytes");
}

// Fault pinned: the version-3 writer sent attributes only version 5 has (the applied
// and defined radial points, stroke caps and joins, "flexcut", registration marks).
TEST(VeskV3, WriterLeavesOutWhatVersion3Lacks)
{
    mivora_test::TempDir dir;
    CQV_MivoData doc(nullptr);
    auto* page = new CQV_MivoPage(&doc);
    page->m_RegMarkMode = 1;
    auto* shape = new CQV_MivoObjectShape();
    shape->m_PathList.MoveTo(0, 1, 1);
    shape->m_PathList.LineTo(9, 9);
    shape->m_PathList.EndPath(0);
    // A value version 3 has no word for. As with the tool, the attribute is still written, with an
    // empty string, which the search for cutdraw_type below confirms.
    shape->m_CutDrawType = 6;
    CQV_MivoGradient gradient;
    gradient.SetKind(1);
    gradient.SetStop(CQV_Color(1.0, 0.0, 0.0), 0.0f, 1.0f);
    gradient.SetStop(CQV_Color(0.0, 0.0, 1.0), 1.0f, 1.0f);
    shape->SetGradient(&gradient, nullptr);
    shape->m_FillType = 3;
    page->m_pRoot->AddChild(shape);
    doc.AddPage(page);
    const std::string path = dir.File("lean.vesk3");
    CQV_MivoVeskWriter writer;
    ASSERT_TRUE(writer.Save(CQV_Path(path), &doc, kMivoVeskSaveNoPreview));
    const std::string bytes = V3Slurp(path);
    // An ASSERT because the XPath search further down takes any nonzero exit for "nothing found",
    // and a missing xmllint would give that as well. Success here shows that the tool runs and can
    // parse this file.
    ASSERT_EQ(std::system(("xmllint --noout " + path).c_str()), 0);
    for (const char* gone : {" rx1a=", " ry2d=", " stroke_cap=", " stroke_join=", " stroke_width=", " fill_alpha=",
                             " tool=", "flexcut", " regmark=", " justify=", " clip="})
        EXPECT_EQ(bytes.find(gone), std::string::npos) << gone;
    EXPECT_NE(bytes.find(" rx1="), std::string::npos);
    EXPECT_NE(bytes.find("cutdraw_type=\"\""), std::string::npos);
    // An independent reading of the file agrees: no element carries those attributes.
    EXPECT_NE(std::system(("xmllint --xpath '//*[@rx1a or @stroke_cap or @regmark]' " + path + " >/dev/null 2>&1")
                              .c_str()),
              0);
    CQV_MivoData back(nullptr);
    ASSERT_TRUE(V3Load(path, back));
    const CQV_MivoObject* read = back.m_Pages.at(0)->m_pRoot->m_Children.at(0);
    ASSERT_NE(read->m_pGradient, nullptr);
    EXPECT_EQ(read->m_pGradient->m_nKind, 1);
    EXPECT_EQ(read->m_pGradient->m_Stops.size(), 2u);
}

namespace {

// Shifts every x by x0, so shapes made with 0, 20 and 40 differ in their points. Comparing a
// group's second member can then tell it from the first.
CQV_MivoObject* V3PublishShape(double x0)
{
    auto* shape = new CQV_MivoObjectShape();
    shape->m_PathList.MoveTo(0, x0, 0.5);
    shape->m_PathList.LineTo(x0 + 10.25, 3.0);
    shape->m_PathList.CurveTo(x0 + 1, 2, x0 + 3, 4, x0 + 5, 6);
    shape->m_PathList.EndPath(0);
    shape->SetName("Leaf");
    return shape;
}

// The children of the one "publish_item" the file holds.
std::vector<CQV_XmlElement> V3PublishItems(CQV_XmlReader& reader, const std::string& path)
{
    // Looks one level below the root for the first "publish_item"; the root itself is not tested.
    // An empty result covers a file that does not open, a missing root and a missing item alike.
    // The reader belongs to the caller and stays alive while the returned elements are in use.
    std::vector<CQV_XmlElement> items;
    CQV_XmlElement root;
    if (!reader.OpenFile(CQV_Path(path)) || !reader.GetRootElement(root))
        return items;
    // Copies the child elements in file order and skips an entry that cannot be fetched, so the
    // result may be shorter than GetCount.
    auto children = [](const CQV_XmlNodeHandle& e) {
        std::vector<CQV_XmlElement> out;
        CQV_XmlElementList list;
        e.GetChildElements(list);
        for (int64_t i = 0; i < list.GetCount(); ++i) {
            CQV_XmlElement child;
            if (list.GetElement(i, child))
                out.push_back(child);
        }
        return out;
    };
    for (const CQV_XmlElement& item : children(root)) {
        CQV_String name;
        if (item.GetName(name) && std::string(name.GetString()) == "publish_item")
            return children(item);
    }
    return items;
}

}  // namespace

// Publishing writes design objects with WriteObject inside an element of its own and
// reads them back with ReadObjectShape and ReadGroup: with the version-3 set from what
// version 3 wrote, with the version-2-compatible set from the older form.
TEST(VeskV3Publishing, ObjectsInAPublishItemReadBackInBothSets)
{
    mivora_test::TempDir dir;
    std::unique_ptr<CQV_MivoObject> shape(V3PublishShape(0));
    std::unique_ptr<CQV_MivoObject> group(new CQV_MivoObjectGroup());
    group->AddChild(V3PublishShape(20));
    group->AddChild(V3PublishShape(40));
    for (int set : {1, 0}) {
        SCOPED_TRACE(set);
        const std::string path = dir.File("item" + std::to_string(set) + ".xml");
        {
            // This scope ends the writer before xmllint and the reader open the same file; Close
            // is asserted because unflushed or failed output would otherwise look like a reading
            // error.
            CQV_XmlWriter w;
            CQV_FileWriterSettings settings;
            ASSERT_TRUE(w.Open(CQV_Path(path), settings, true));
            w.WriteText("<publish_item version=\"2.0\" >\n");
            if (set == 1) {
                CQV_MivoVeskV3 publisher(1);
                publisher.WriteObject(shape.get(), w);
                publisher.WriteObject(group.get(), w);
            } else {
                // The 1.0 form: the version-2 elements, a group with its members inside.
                CQV_MivoVeskV2 publisher(1);
                publisher.m_State.m_SaveFlags = 0x20;
                publisher.WriteObject(shape.get(), w);
                publisher.WriteObject(group.get(), w);
            }
            w.WriteText("</publish_item>\n");
            ASSERT_TRUE(w.Close());
        }
        EXPECT_EQ(std::system(("xmllint --noout " + path).c_str()), 0);
        CQV_XmlReader reader;
        const std::vector<CQV_XmlElement> items = V3PublishItems(reader, path);
        ASSERT_EQ(items.size(), 2u);
        // The set number passed to the reader must match the form that was written: 1 for the
        // elements from CQV_MivoVeskV3, 0 for those from CQV_MivoVeskV2. The shape was written
        // first and the group second, hence items 0 and 1.
        CQV_MivoVeskV3 shapeReader(set);
        CQV_MivoObjectShape readShape;
        ASSERT_TRUE(shapeReader.ReadObjectShape(&readShape, items[0]));
        EXPECT_EQ(V3Points(&readShape), V3Points(shape.get()));
        EXPECT_STREQ(readShape.m_Name.GetString(), "Leaf");
        CQV_MivoVeskV3 groupReader(set);
        CQV_MivoObjectGroup readGroup;
        ASSERT_TRUE(groupReader.ReadGroup(&readGroup, items[1]));
        ASSERT_EQ(readGroup.m_Children.size(), 2u);
        EXPECT_EQ(V3Points(readGroup.m_Children[1]), V3Points(group->m_Children[1]));
    }
}

// Importing a version-3 file never merges its first page into the current one: it
// replaces a lone empty page or follows the pages there are.
TEST(VeskV3, ImportedPagesReplaceALoneEmptyPageOrFollow)
{
    mivora_test::TempDir dir;
    const std::string two = std::string(kV3Head) + "<mivo3_data >\n<pages>\n" +
                            "<page id=\"1\" name=\"A\" >\n<objects>\n" + V3Shape(5) + "</objects>\n</page>\n" +
                            "<page id=\"2\" name=\"B\" >\n<objects>\n" + V3Shape(6) + "</objects>\n</page>\n" +
                            "</pages>\n</mivo3_data>\n</mivora>\n</xml>\n";
    const std::string path = dir.Write("two.vesk3", two);
    // One page with no objects: the two imported pages take its place, giving 2 and not 3, and the
    // current page becomes the last imported one.
    CQV_MivoData empty(nullptr);
    empty.AddPage(new CQV_MivoPage(&empty));
    CQV_MivoVeskReader reader;
    ASSERT_TRUE(reader.Load(CQV_Path(path), &empty, kMivoVeskLoadInsert));
    ASSERT_EQ(empty.m_Pages.size(), 2u);
    EXPECT_EQ(empty.GetCurrentPageIndex(), 1);
    EXPECT_EQ(empty.m_Pages[0]->m_pRoot->m_Children.size(), 1u);

    // The shape has no outline, yet it is enough to make the page count as not empty. The result
    // is 1 + 2 = 3 pages; a merge would have given two pages and put a second object on page 0.
    CQV_MivoData full(nullptr);
    auto* page = new CQV_MivoPage(&full);
    page->m_pRoot->AddChild(new CQV_MivoObjectShape());
    full.AddPage(page);
    CQV_MivoVeskReader again;
    ASSERT_TRUE(again.Load(CQV_Path(path), &full, kMivoVeskLoadInsert));
    ASSERT_EQ(full.m_Pages.size(), 3u);
    EXPECT_EQ(full.GetCurrentPageIndex(), 2);
    EXPECT_EQ(full.m_Pages[0]->m_pRoot->m_Children.size(), 1u);
}

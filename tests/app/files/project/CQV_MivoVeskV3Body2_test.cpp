// Version-3 projects with the version-2 body ("mivo2_data"), and the raw-pixel image and
// pattern forms both version 2 and version 3 read. The files are hand-made in the forms
// the earlier editions wrote.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/files/project/CQV_MivoVeskV3.h"
#include "tests/app/document/CQV_MivoTextTestHelpers.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImageJpg.h"

namespace {

// Leaves the "xml" and "mivora" elements open. B2Project and B2PagesProject both end with the tags
// that close them, so a change here needs the same change in both tails. The major version in the
// text stays 3 even when a test writes the file with the ".vesk2" extension.
const char* const kB2Head = "<xml version=\"1.0\">\n<mivora version_major=\"3\" version_minor=\"3\" product=\"pexa3\">\n";
const char* const kB2Identity = "<transform a=\"1\" b=\"0\" c=\"0\" d=\"0\" e=\"1\" f=\"0\" g=\"0\" h=\"0\" i=\"1\" />\n";

// Opened as binary so that line ends come back unchanged and the result can be compared byte for
// byte with the text that was written. A file that cannot be opened gives an empty string, which
// then fails such a comparison.
std::string B2Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Outlines of one sub-path through the given nodes ("l" anchors, "co" controls).
std::string B2Outlines(const std::string& points, const std::string& listAttrs = "emw=\"1\" emh=\"1\"",
                       const char* subKey = "0")
{
    // The list attributes go in as given, while the sub-path always has index 1. TEST Damage
    // searches for the exact text of this "path" tag, so its spelling matters there.
    std::string s = "<outlines " + listAttrs + " >\n<path i=\"1\" t=\"u\" s=\"" + subKey + "\" >\n";
    int j = 0;
    for (char c : points) {
        ++j;
        // Point j lies at (10j, j), which lets a check tell from the numbers which point it got.
        // "lcl" gives an anchor at (10, 1), a control at (20, 2) and an anchor at (30, 3). Any
        // letter other than 'c' makes an anchor.
        s += "<pt i=\"" + std::to_string(j) + "\" x=\"" + std::to_string(j * 10) + "\" y=\"" + std::to_string(j) +
             "\" t=\"" + (c == 'c' ? "co" : "l") + "\" a=\"p\" />\n";
    }
    return s + "</path>\n</outlines>\n";
}

// The attributes are pasted into the opening tag as raw text, so their quotes must be balanced.
// The children follow the outlines, which is where the pattern cases put their "pattern_fill". The
// outlines are two anchors, the shortest line.
std::string B2Shape(int id, const std::string& attributes = "", const std::string& children = "")
{
    return "<shape id=\"" + std::to_string(id) + "\" " + attributes + " >\n" + kB2Identity + B2Outlines("ll") +
           children + "</shape>\n";
}

// Wraps the objects in a layer of their own. Several layers are joined by plain concatenation, and
// the objects of all of them end up as children of the page's one root in file order.
std::string B2Layer(const std::string& objects, const char* name = "L")
{
    return std::string("<layer name=\"") + name + "\" >\n<objects>\n" + objects + "</objects>\n</layer>\n";
}

// A project of one page whose layer tree is the given text.
std::string B2Project(const std::string& layers, const std::string& bodyAttributes = "", int pageId = 1)
{
    // The page's own "layers" tag is the first one in the text, ahead of those any folder brings.
    // The body tests search for that first tag to insert the tiles before it.
    return std::string(kB2Head) + "<mivo2_data " + bodyAttributes + " >\n<pages>\n<page id=\"" +
           std::to_string(pageId) + "\" name=\"P\" >\n<layers>\n" + layers + "</layers>\n</page>\n</pages>\n" +
           "</mivo2_data>\n</mivora>\n</xml>\n";
}

// Loads through the general reader, which picks the version's reader itself. The reader is local
// to the call, so the error and the notes are copied out before it goes. With flags of 0 the load
// is a plain one; the page tests pass the snapshot and insert flags on a document that already has
// pages.
bool B2Load(const std::string& path, CQV_MivoData& doc, uint32_t flags = 0, int* error = nullptr,
            std::vector<std::string>* notes = nullptr)
{
    CQV_MivoVeskReader reader;
    const bool ok = reader.Load(CQV_Path(path), &doc, flags);
    // -1 stands for a load that ended without any version's reader having been set up, so that it
    // differs from an error number the reader reported.
    if (error)
        *error = reader.m_pVesk ? reader.m_pVesk->m_nError : -1;
    // Notes exist only in the version-3 reader. For another reader the cast gives null and the
    // caller's vector keeps what it held.
    if (notes)
        if (auto* v3 = dynamic_cast<CQV_MivoVeskV3*>(reader.m_pVesk.get()))
            *notes = v3->m_ReadNotes;
    return ok;
}

// The object stays the document's, so the pointer must not be used after the pages are deleted. A
// document without pages makes at() throw, while a page without objects gives null, which callers
// assert on before they go on.
const CQV_MivoObject* B2First(const CQV_MivoData& doc)
{
    const auto& objects = doc.m_Pages.at(0)->m_pRoot->m_Children;
    return objects.empty() ? nullptr : objects.front();
}

// ---- the raw-pixel forms

struct RawCase {
    const char* name;
    // In the fitting case 2 x 1 pixels of 32 bits need 8 bytes, which is what twelve base64 digits
    // with one pad carry. Eight digits with two pads carry only 4, half of the need.
    const char* sizes;  // "img_w", "img_h", "img_d" and "img_data" of the raw form
    // True when the image object is expected in the document, even as a blank. False when the
    // element must be dropped and the layer after it still read.
    bool kept;
};

// Two pixels of 32 bits, and four bytes that cannot be them.
const RawCase kRawCases[] = {
    {"pixels_that_fit", "img_w=\"2\" img_h=\"1\" img_d=\"32\" img_data=\"/wAA/wD/AP8=\"", true},
    {"data_too_short_gives_a_blank", "img_w=\"2\" img_h=\"1\" img_d=\"32\" img_data=\"AAAAAA==\"", true},
    {"no_sizes", "img_data=\"AAAAAA==\"", true},
    {"huge_product", "img_w=\"30000\" img_h=\"30000\" img_d=\"32\" img_data=\"AAAAAA==\"", false},
    {"huge_side", "img_w=\"100000\" img_h=\"1\" img_d=\"32\" img_data=\"AAAAAA==\"", false},
    {"negative_side", "img_w=\"-5\" img_h=\"1\" img_d=\"32\"", false},
    {"odd_depth", "img_w=\"2\" img_h=\"1\" img_d=\"7\" img_data=\"AAAAAA==\"", false},
};

class VeskRawImage : public ::testing::TestWithParam<RawCase> {};

// Fault pinned: a raw image's file-given size made a blank picture of any size, and
// one out of range fell back silently instead of failing the element.
TEST_P(VeskRawImage, SizesWithinTheImageLimitsOrTheElementFails)
{
    mivora_test::TempDir dir;
    // No test step creates "gone.png", so the picture can only come from the raw attributes and
    // not from its source file.
    const std::string image = std::string("<image id=\"3\" img_src=\"") + dir.File("gone.png") + "\" " +
                              GetParam().sizes + " >\n" + kB2Identity + B2Outlines("llll") + "</image>\n";
    // The shape in the second layer shows that reading goes on after an image that failed.
    const std::string text = B2Project(B2Layer(image, "Picture") + B2Layer(B2Shape(8), "After"));
    for (const char* extension : {".vesk2", ".vesk3"}) {
        SCOPED_TRACE(extension);
        const std::string path = dir.Write(std::string("raw") + extension, text);
        CQV_MivoData doc(nullptr);
        int error = 0;
        // A failed image must not fail the project, so the load is expected to succeed for the
        // dropped cases too.
        ASSERT_TRUE(B2Load(path, doc, 0, &error)) << error;
        const auto& objects = doc.m_Pages.at(0)->m_pRoot->m_Children;
        // Asserted rather than expected, since front() and back() below need a list that is not
        // empty.
        ASSERT_EQ(objects.size(), GetParam().kept ? 2u : 1u);
        // Shape 8 is last in both outcomes: second after a kept image, or alone when the image was
        // dropped.
        EXPECT_EQ(objects.back()->m_UniqueId, 8u);
        if (GetParam().kept) {
            const auto* read = dynamic_cast<const CQV_MivoObjectImage*>(objects.front());
            ASSERT_NE(read, nullptr);
            // A kept picture must have been written to a store file, and that includes the blank
            // made when the data is too short.
            EXPECT_TRUE(read->m_StorePath.FileExists());
        }
        // Loading must leave the project file as it was, byte for byte.
        EXPECT_EQ(B2Slurp(path), text);
    }
}

// The case name becomes part of the test's name, where GoogleTest accepts letters, digits and
// underscores only, and the names must differ within the suite.
INSTANTIATE_TEST_SUITE_P(Cases, VeskRawImage, ::testing::ValuesIn(kRawCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct PatternCase {
    const char* name;
    const char* element;
    // Whether the shape has a pattern fill after the load. The shape itself is expected in each
    // case.
    bool pattern;
};

const PatternCase kPatternCases[] = {
    {"raw_pixels", "<pattern_fill img_src=\"x.png\" img_w=\"2\" img_h=\"1\" img_d=\"32\" img_data=\"/wAA/wD/AP8=\" "
                   "width=\"1\" height=\"1\" />\n",
     true},
    {"raw_huge", "<pattern_fill img_src=\"x.png\" img_w=\"100000\" img_h=\"100000\" img_d=\"32\" "
                 "img_data=\"AAAAAA==\" />\n",
     false},
    {"raw_odd_depth", "<pattern_fill img_src=\"x.png\" img_w=\"2\" img_h=\"1\" img_d=\"12\" />\n", false},
    {"no_attributes", "<pattern_fill />\n", false},
};

class VeskRawPattern : public ::testing::TestWithParam<PatternCase> {};

// A pattern that fails leaves its shape, without the pattern.
TEST_P(VeskRawPattern, FailsAloneAndKeepsItsShape)
{
    mivora_test::TempDir dir;
    // The shape asks for a pattern in its "fill_type" and holds the element as a child, so a
    // failing element leaves a shape that names a pattern but has none.
    const std::string text = B2Project(B2Layer(B2Shape(4, "fill_type=\"pattern\"", GetParam().element)));
    for (const char* extension : {".vesk2", ".vesk3"}) {
        SCOPED_TRACE(extension);
        CQV_MivoData doc(nullptr);
        ASSERT_TRUE(B2Load(dir.Write(std::string("p") + extension, text), doc));
        const CQV_MivoObject* shape = B2First(doc);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->GetPatternFill() != nullptr, GetParam().pattern);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, VeskRawPattern, ::testing::ValuesIn(kPatternCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a version-2 body in a version-3 file: the body and the layer tree

struct BodyCase {
    const char* name;
    std::string body;    // the attributes of "mivo2_data"
    std::string layers;  // the page's layer tree
    // Called with the loaded document and the reader's notes, after the test has asserted that
    // there is exactly one page and that it has a first object. A check may therefore use B2First
    // without testing for null.
    std::function<void(const CQV_MivoData&, const std::vector<std::string>&)> check;
};

// With withLayers false the "layers" element is left out altogether, not written empty, and the
// layers argument is ignored.
std::string B2Folder(const std::string& objects, const std::string& layers, bool withLayers = true)
{
    return "<layer_folder name=\"F\" expanded=\"true\" >\n<objects>\n" + objects + "</objects>\n" +
           (withLayers ? "<layers>\n" + layers + "</layers>\n" : std::string()) + "</layer_folder>\n";
}

// Looks for a part of a note, so the rest of its wording can change without breaking a case.
bool B2HasNote(const std::vector<std::string>& notes, const char* text)
{
    for (const std::string& note : notes)
        if (note.find(text) != std::string::npos)
            return true;
    return false;
}

std::vector<BodyCase> BodyCases()
{
    // The group lists only object 21 as its member. The nesting case puts 21 and 22 in the folder
    // to see whether the list or the nesting decides.
    const std::string group = std::string("<group id=\"20\" >\n") + kB2Identity + "<obj id=\"21\" />\n</group>\n";
    return {
        {"mat_in_inches_truncated", "mat_w=\"12.3456\" mat_h=\"6\"", B2Layer(B2Shape(4)),
         [](const CQV_MivoData& doc, const auto&) {
             // 12.3456 inches is 12345.6 thousandths. The fraction is cut off, where rounding
             // would give 12346.
             EXPECT_EQ(doc.m_MatWidth, 12345);
             EXPECT_EQ(doc.m_MatHeight, 6000);
         }},
        {"mat_in_thousandths_first", "mat_wu=\"11000\" mat_w=\"3\" mat_hu=\"7000\"", B2Layer(B2Shape(4)),
         [](const CQV_MivoData& doc, const auto&) {
             // The width is given both ways: "mat_w" of 3 would make 3000, so 11000 shows that the
             // value in thousandths wins.
             EXPECT_EQ(doc.m_MatWidth, 11000);
             EXPECT_EQ(doc.m_MatHeight, 7000);
         }},
        {"brand_52_and_said", "", B2Layer(B2Shape(4)),
         [](const CQV_MivoData& doc, const auto& notes) {
             // The body has no attributes here, so 52 is the reader's own choice, and it must
             // leave a note about it.
             EXPECT_EQ(doc.m_MatTypeCode, 52);
             EXPECT_TRUE(B2HasNote(notes, "brand 52"));
         }},
        {"mat_zoom_ignored", "mat_zoom=\"3.5\"", B2Layer(B2Shape(4)),
         [](const CQV_MivoData& doc, const auto&) { EXPECT_DOUBLE_EQ(doc.m_Zoom, 1.0); }},
        {"folder_without_layers_adds_nothing", "", B2Folder(group, "", false) + B2Layer(B2Shape(4)),
         [](const CQV_MivoData& doc, const auto&) {
             // The folder has a group but no "layers", and neither the folder nor the group
             // becomes an object. Shape 4 of the next layer is then the first and only child.
             ASSERT_EQ(doc.m_Pages[0]->m_pRoot->m_Children.size(), 1u);
             EXPECT_EQ(B2First(doc)->m_UniqueId, 4u);
         }},
        {"members_nested_in_the_folder_group", "", B2Folder(group, B2Layer(B2Shape(21)) + B2Layer(B2Shape(22))),
         [](const CQV_MivoData& doc, const auto&) {
             // Folder and group merge into one object: its type comes from the group, its name and
             // expanded state from the folder. Object 22 is a member because it is nested there,
             // although the group's list names only 21.
             ASSERT_EQ(doc.m_Pages[0]->m_pRoot->m_Children.size(), 1u);
             const CQV_MivoObject* g = B2First(doc);
             EXPECT_EQ(g->m_Type, kMivoTypeGroup);
             EXPECT_STREQ(g->m_Name.GetString(), "F");
             EXPECT_TRUE(g->m_Expanded);
             ASSERT_EQ(g->m_Children.size(), 2u);
             EXPECT_EQ(g->m_Children[1]->m_UniqueId, 22u);
         }},
        {"second_group_ignored_and_said", "",
         B2Folder(group + "<group_path id=\"30\" start_length=\"2\" />\n", B2Layer(B2Shape(21))),
         [](const CQV_MivoData& doc, const auto& notes) {
             // The first of the two wins: the "group_path" that follows the group changes nothing
             // in the type and is only mentioned in the notes.
             EXPECT_EQ(B2First(doc)->m_Type, kMivoTypeGroup);
             EXPECT_TRUE(B2HasNote(notes, "second group"));
         }},
        {"folder_without_a_group_is_a_folder", "", B2Folder("", B2Layer(B2Shape(21))),
         [](const CQV_MivoData& doc, const auto&) {
             // With an empty "objects" element there is no group to take the members, so the
             // folder stands as an object of its own and holds shape 21.
             EXPECT_EQ(B2First(doc)->m_Type, kMivoTypeFolder);
             EXPECT_EQ(B2First(doc)->m_Children.size(), 1u);
         }},
        {"group_path_ends_the_objects", "", B2Layer(B2Shape(4) + "<group_path id=\"6\" />\n" + B2Shape(5)),
         [](const CQV_MivoData& doc, const auto&) {
             // Only shape 4 remains. The "group_path" adds no object itself, and shape 5 after it
             // is not read.
             ASSERT_EQ(doc.m_Pages[0]->m_pRoot->m_Children.size(), 1u);
         }},
        {"shadow_40_gives_2", "", B2Layer(B2Shape(4, "shadow_size=\"40\"")),
         [](const CQV_MivoData& doc, const auto&) { EXPECT_DOUBLE_EQ(B2First(doc)->m_ShadowSize, 2.0); }},
        {"nine_minus_ones_give_the_identity", "",
         B2Layer("<shape id=\"4\" >\n<transform a=\"-1\" b=\"-1\" c=\"-1\" d=\"-1\" e=\"-1\" f=\"-1\" g=\"-1\" "
                 "h=\"-1\" i=\"-1\" />\n" +
                 B2Outlines("ll") + "</shape>\n"),
         [](const CQV_MivoData& doc, const auto&) {
             // Nine cells of -1 are taken as a matrix that was not set, not as real values.
             const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
             for (int i = 0; i < 9; ++i)
                 EXPECT_DOUBLE_EQ(B2First(doc)->m_Transform[i], identity[i]) << i;
         }},
        {"transform_with_only_a", "",
         B2Layer("<shape id=\"4\" >\n<transform a=\"2\" />\n" + B2Outlines("ll") + "</shape>\n"),
         [](const CQV_MivoData& doc, const auto&) {
             // The eight cells that are missing keep their values from the identity, so only the
             // first differs.
             const double expected[9] = {2, 0, 0, 0, 1, 0, 0, 0, 1};
             for (int i = 0; i < 9; ++i)
                 EXPECT_DOUBLE_EQ(B2First(doc)->m_Transform[i], expected[i]) << i;
         }},
        {"no_emx_takes_points_as_they_stand", "",
         B2Layer("<shape id=\"4\" >\n" + B2Outlines("ll", "emw=\"1\" emh=\"1\"", "300") + "</shape>\n"),
         [](const CQV_MivoData& doc, const auto&) {
             // The second point must come back exactly as B2Outlines wrote it for j = 2, at (20,
             // 2), with no scaling.
             const CQV_MivoSubPath* sp = B2First(doc)->m_PathList.SubPaths().at(0);
             EXPECT_DOUBLE_EQ(sp->m_Points.at(1)->savedX, 20.0);
             EXPECT_DOUBLE_EQ(sp->m_Points.at(1)->savedY, 2.0);
         }},
        {"on_curve_control_on_curve_keeps_the_first", "",
         B2Layer("<shape id=\"4\" >\n" + B2Outlines("lcl") + "</shape>\n"),
         [](const CQV_MivoData& doc, const auto&) {
             // A curve needs two controls between its anchors. With just one, the reading of the
             // sub-path stops, and neither the control nor the second anchor is kept.
             EXPECT_EQ(B2First(doc)->m_PathList.SubPaths().at(0)->m_Points.size(), 1u);
         }},
        {"line_style_normalised_to_a_pair", "", B2Layer(B2Shape(4, "stroke_sz=\"1\" stroke_d1=\"3\"")),
         [](const CQV_MivoData& doc, const auto&) {
             // Only the dash length 3 is given. A style is held as pairs of dash and gap, so the
             // gap takes the same length.
             const CQV_MivoStroke* style = B2First(doc)->m_pLineStyle;
             ASSERT_NE(style, nullptr);
             EXPECT_EQ(style->m_Count, 2);
             EXPECT_DOUBLE_EQ(style->m_Lengths[0], 3.0);
             EXPECT_DOUBLE_EQ(style->m_Lengths[1], 3.0);
         }},
        {"unknown_child_of_a_group_skipped", "",
         B2Layer("<object_group id=\"10\" >\n<sticker />\n" + B2Shape(11) + "<object id=\"12\" >\n" +
                 B2Outlines("ll") + "</object>\n</object_group>\n"),
         [](const CQV_MivoData& doc, const auto&) {
             // Shape 11 and the plain object 12 make the two members. The unknown "sticker" before
             // them is passed over without ending the group.
             const CQV_MivoObject* g = B2First(doc);
             ASSERT_EQ(g->m_Type, kMivoTypeGroup);
             EXPECT_EQ(g->m_Children.size(), 2u);
         }},
        // Fault pinned: objects nested in a plain object were never freed with it.
        {"plain_object_with_nested_objects", "",
         B2Layer("<object id=\"9\" >\n" + B2Outlines("ll") + "<object id=\"12\" >\n" + B2Outlines("ll") +
                 "</object>\n</object>\n"),
         [](const CQV_MivoData& doc, const auto&) { EXPECT_TRUE(B2First(doc)->m_Children.empty()); }},
        {"glyph_without_font_takes_its_library", "",
         B2Layer("<group_text id=\"12\" >\n<glyph id=\"13\" library=\"Serifa\" glyph_id=\"65\" >\n" +
                 B2Outlines("lll") + "</glyph>\n</group_text>\n"),
         [](const CQV_MivoData& doc, const auto&) {
             const CQV_MivoObject* text = B2First(doc);
             ASSERT_EQ(text->m_Type, kMivoTypeText);
             ASSERT_EQ(text->m_Children.size(), 1u);
             const auto* glyph = static_cast<const CQV_MivoObjectGlyph*>(text->m_Children[0]);
             // The glyph element names no font, so the name must have come from its "library"
             // attribute.
             EXPECT_STREQ(glyph->Font().m_Name.GetString(), "Serifa");
         }},
        {"tiles_read", "", B2Layer(B2Shape(4)),
         [](const CQV_MivoData& doc, const auto&) { EXPECT_EQ(doc.m_Pages[0]->m_Tiles.m_nColumns, 3); }},
    };
}

class VeskV3Body2 : public ::testing::TestWithParam<BodyCase> {};

TEST_P(VeskV3Body2, ReadAsVersion3ReadsIt)
{
    mivora_test::TempDir dir;
    ScopedTextDocument scope;
    std::string text = B2Project(GetParam().layers, GetParam().body);
    // Every page of these files has its tiles, which version 3 reads.
    const std::string layers = "<layers>\n";
    // Inserting before the first "layers" tag makes the tiles a child of the page. Folder cases
    // hold further "layers" tags, which come later and are left alone. The three columns written
    // here are what the "tiles_read" case checks.
    text.insert(text.find(layers), "<tiles col_type=\"even\" col_even=\"3\" >\n</tiles>\n");
    CQV_MivoData doc(nullptr);
    std::vector<std::string> notes;
    int error = 0;
    ASSERT_TRUE(B2Load(dir.Write("b.vesk3", text), doc, 0, &error, &notes)) << error;
    ASSERT_EQ(doc.m_Pages.size(), 1u);
    // The checks dereference the first object, so each case must leave at least one in the page.
    ASSERT_NE(B2First(doc), nullptr);
    GetParam().check(doc, notes);
    // The objects point to line styles held in the process-wide lists, so the pages go first and
    // the lists after them. Clearing the lists also keeps one case's styles from reaching the
    // next.
    doc.DeletePages();
    // Line styles read are registered process-wide.
    Mivo_DeleteStrokeLists();
}

// ValuesIn copies the cases, so the vector that BodyCases returns need not outlive this line.
INSTANTIATE_TEST_SUITE_P(Cases, VeskV3Body2, ::testing::ValuesIn(BodyCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Writes standard base64 with padding, for data made at run time. Empty input gives an empty
// string.
std::string B2Base64(const uint8_t* data, size_t size)
{
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < size; i += 3) {
        // Packs up to three bytes into 24 bits, with zeros for those past the end, and cuts them
        // into four digits of 6 bits. The single byte 0xFF makes 0xFF0000, whose first digits are
        // 63 and 48, so the result is "/w==".
        const uint32_t n = (uint32_t(data[i]) << 16) | (i + 1 < size ? uint32_t(data[i + 1]) << 8 : 0u) |
                           (i + 2 < size ? uint32_t(data[i + 2]) : 0u);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < size ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < size ? kDigits[n & 63] : '=';
    }
    return out;
}

// "png" data whose source is named ".JPG" is taken as JPEG data.
TEST(VeskV3Body2Image, PngWordWithAJpgSourceIsJpeg)
{
    mivora_test::TempDir dir;
    CQV_Image picture;
    ASSERT_TRUE(picture.Create(4, 3, 24));
    // 4 x 3 pixels of three bytes are 36 bytes, and the largest value, 35 x 7 = 245, still fits a
    // byte.
    for (int i = 0; i < 4 * 3 * 3; ++i)
        picture.GetPixels()[i] = static_cast<uint8_t>(i * 7);
    size_t length = 0;
    std::unique_ptr<uint8_t[]> jpeg(QV_EncodeImageJpg(picture, 90, &length));
    ASSERT_TRUE(jpeg);
    // The declared type and the real data disagree on purpose, and the extension is in capitals,
    // so matching it must not depend on case. The photo file is never written, which leaves the
    // embedded data as the only source.
    const std::string image = "<image id=\"3\" img_src2=\"" + dir.File("photo.JPG") +
                              "\" img_w=\"4\" img_h=\"3\" img_data_type=\"png\" img_data=\"" +
                              B2Base64(jpeg.get(), length) + "\" >\n" + kB2Identity + B2Outlines("llll") + "</image>\n";
    CQV_MivoData doc(nullptr);
    ASSERT_TRUE(B2Load(dir.Write("i.vesk3", B2Project(B2Layer(image))), doc));
    const auto* read = dynamic_cast<const CQV_MivoObjectImage*>(B2First(doc));
    ASSERT_NE(read, nullptr);
    // 1 is the format expected for a picture stored as JPEG, whatever "img_data_type" said.
    EXPECT_EQ(read->m_StoreFormat, 1);
}

// Each pair is a page id and the id of that page's only shape. {2, 77} gives a page named "S2"
// that holds shape 77, so page and content can be checked apart.
std::string B2PagesProject(const std::vector<std::pair<int, int>>& pages)
{
    std::string s = std::string(kB2Head) + "<mivo2_data >\n<pages>\n";
    for (const auto& [pageId, objectId] : pages)
        s += "<page id=\"" + std::to_string(pageId) + "\" name=\"S" + std::to_string(pageId) + "\" >\n<layers>\n" +
             B2Layer(B2Shape(objectId)) + "</layers>\n</page>\n";
    return s + "</pages>\n</mivo2_data>\n</mivora>\n</xml>\n";
}

// Restoring a snapshot puts each page in the place of the page with its id and drops a
// page whose id the document does not hold.
TEST(VeskV3Body2Pages, SnapshotReplacesItsPageById)
{
    mivora_test::TempDir dir;
    CQV_MivoData doc(nullptr);
    ASSERT_TRUE(B2Load(dir.Write("whole.vesk3", B2PagesProject({{1, 40}, {2, 41}, {3, 42}})), doc));
    ASSERT_EQ(doc.m_Pages.size(), 3u);
    // Loaded into the document that already holds pages 1 to 3. Page 2 has a match and is
    // replaced, while page 9 has none and is dropped, so the count stays 3.
    ASSERT_TRUE(B2Load(dir.Write("snap.vesk3", B2PagesProject({{2, 77}, {9, 78}})), doc, kMivoVeskLoadSnapshot));
    ASSERT_EQ(doc.m_Pages.size(), 3u);
    EXPECT_EQ(doc.m_Pages[1]->m_PageId, 2);
    EXPECT_STREQ(doc.m_Pages[1]->m_Name.GetString(), "S2");
    ASSERT_EQ(doc.m_Pages[1]->m_pRoot->m_Children.size(), 1u);
    // Shape 77 alone, without the earlier 41, shows that the page was replaced and not merged.
    EXPECT_EQ(doc.m_Pages[1]->m_pRoot->m_Children[0]->m_UniqueId, 77u);
    EXPECT_EQ(doc.m_Pages[0]->m_pRoot->m_Children.at(0)->m_UniqueId, 40u);
    EXPECT_EQ(doc.m_Pages[2]->m_pRoot->m_Children.at(0)->m_UniqueId, 42u);
}

// Importing into a lone empty page replaces it; into a page with content, follows it.
TEST(VeskV3Body2Pages, InsertionReplacesALoneEmptyPageOnly)
{
    mivora_test::TempDir dir;
    const std::string path = dir.Write("two.vesk3", B2PagesProject({{1, 40}, {2, 41}}));
    CQV_MivoData empty(nullptr);
    // The document starts with a single page that has no objects, the one state in which an
    // insertion takes the place of what is there.
    empty.AddPage(new CQV_MivoPage(&empty));
    ASSERT_TRUE(B2Load(path, empty, kMivoVeskLoadInsert));
    // Two pages and not three, so the empty one is gone. The current page is then the last one
    // inserted.
    EXPECT_EQ(empty.m_Pages.size(), 2u);
    EXPECT_EQ(empty.GetCurrentPageIndex(), 1);

    CQV_MivoData full(nullptr);
    ASSERT_TRUE(B2Load(path, full));
    ASSERT_TRUE(B2Load(path, full, kMivoVeskLoadInsert));
    // Two pages were there and two are added after them, with the last, at index 3, becoming the
    // current one.
    ASSERT_EQ(full.m_Pages.size(), 4u);
    EXPECT_EQ(full.GetCurrentPageIndex(), 3);
    // An inserted page's name gets an addition in brackets that begins with the name of the file
    // it came from, here "two.vesk3".
    EXPECT_NE(std::string(full.m_Pages[3]->m_Name.GetString()).find(" (two"), std::string::npos);
}

// A version-2 body in a version-3 file, damaged: cut short, bit-flipped, with a huge raw
// image, a sub-path index of 10^9 and folders nested past the cap. Each fails in words
// or loads what is left, and the file stays as it was.
TEST(VeskV3Body2Damage, FailsInWordsOrLoadsTheRestAndLeavesTheFile)
{
    mivora_test::TempDir dir;
    ScopedTextDocument scope;
    const std::string image = std::string("<image id=\"3\" img_src=\"gone.png\" img_w=\"2\" img_h=\"1\" img_d=\"32\" "
                                          "img_data=\"/wAA/wD/AP8=\" >\n") +
                              kB2Identity + B2Outlines("llll") + "</image>\n";
    const std::string group = std::string("<group id=\"20\" >\n") + kB2Identity + "</group>\n";
    const std::string good =
        B2Project(B2Layer(image) + B2Folder(group, B2Layer(B2Shape(21)) + B2Layer(B2Shape(22, "shadow_size=\"40\""))) +
                  B2Layer(B2Shape(8, "stroke_sz=\"2\" stroke_d1=\"1\" stroke_g1=\"2\"")));
    std::vector<std::string> files;
    // The cut at 15 ends inside the very first tag, the next two fall in the body, and the last
    // takes away only part of the closing tags after all the pages.
    for (size_t cut : {size_t(15), good.size() / 3, good.size() / 2, good.size() - 10})
        files.push_back(good.substr(0, cut));
    // Starts at 50 and moves on by an eleventh of the text, so the changed bytes are spread from
    // the head to the end, one in each copy.
    for (size_t at = 50; at < good.size(); at += good.size() / 11) {
        std::string flipped = good;
        // Changes two bits of the character. A quote, 0x22, becomes 0x06 and a '<', 0x3C, becomes
        // 0x18, so markup can break as well as values.
        flipped[at] = static_cast<char>(flipped[at] ^ 0x24);
        files.push_back(flipped);
    }
    // Works on a copy and changes the first match only. The text to replace must occur in the good
    // project, since a failed find makes replace throw.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Each side still fits a signed 32-bit number, but their product, 4 x 10^18 pixels, does not,
    // and at 4 bytes a pixel it passes the signed 64-bit range too.
    files.push_back(replaced("img_w=\"2\" img_h=\"1\"", "img_w=\"2000000000\" img_h=\"2000000000\""));
    files.push_back(replaced("<path i=\"1\"", "<path i=\"1000000000\""));
    std::string deep;
    // Each of the 1000 folders has its own group and opens the next inside its "layers". The
    // second loop closes them all, so the text is well formed and only its depth is unusual.
    for (int i = 0; i < 1000; ++i)
        deep += "<layer_folder><objects>" + group + "</objects><layers>";
    for (int i = 0; i < 1000; ++i)
        deep += "</layers></layer_folder>";
    files.push_back(B2Project(deep));
    for (size_t k = 0; k < files.size(); ++k) {
        const std::string path = dir.Write("bad" + std::to_string(k) + ".vesk3", files[k]);
        CQV_MivoData doc(nullptr);
        int error = 0;
        // Both outcomes are accepted. A failure must carry an error number that has a message
        // text, and a success must leave at least one page.
        if (!B2Load(path, doc, 0, &error))
            EXPECT_NE(Mivo_VeskErrorTextId(error), 0ul) << k;
        else
            EXPECT_GE(doc.GetPageCount(), 1) << k;
        EXPECT_EQ(B2Slurp(path), files[k]) << k;
    }
    // Each document was destroyed at the end of its turn of the loop, so no object still points to
    // a style when the lists are deleted.
    Mivo_DeleteStrokeLists();
}

}  // namespace

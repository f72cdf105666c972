/*
 * Writes SVG in two ways, whole pages through the exporter and single elements through the svgtk
 * document classes, then checks the text, its well-formedness with xmllint and its meaning by
 * importing or rendering it again. RoundTrip and ExportPageText run the exporter, ExportBounds
 * measures an imported tree, and RenderDifference compares two files as rsvg-convert draws them.
 * At 96 units per inch the written numbers equal document units, which lets tests compare them
 * directly. The exporter writes results back into the options, and some checks read them. Elements
 * are written between WriteHeader and Finish.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectDash.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/files/export/CQV_MivoObjectExporterSvg.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "app/files/svg/CQV_SvgDocument.h"
#include "app/document/CQV_MivoTilingData.h"
#include "tests/app/document/CQV_MivoTextTestHelpers.h"
#include "tests/app/files/export/RegMarksTestCutter_p.h"
#include "tests/app/files/svg/SvgRenderCompare_p.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

namespace {

std::string ExportData(const char* name)
{
    return std::string(MivoraTestPath("tests/app/files/data")) + "/svg/" + name;
}

// The two flags make one SVG pixel one document unit and leave the drawing where the file puts it,
// so bounds can be compared with the file's own numbers.
constexpr uint64_t kInPlace96 = CQV_MivoObjectImporterSvg::kSvg96Dpi | CQV_MivoObjectImporterSvg::kSvgKeepPosition;

// Returns left, top, right, bottom. A tree without bounds is recorded as a failure but does not
// stop the test, since an ASSERT cannot be used in a function that returns a value.
std::array<double, 4> ExportBounds(CQV_MivoObject* o)
{
    CQV_Rect<double> r;
    EXPECT_TRUE(Mivo_SvgTreeBounds(o, r));
    return {r.left, r.top, r.right, r.bottom};
}

// Imports a file onto a fresh page and writes the page back at 96 units per inch.
bool RoundTrip(const std::string& source, const std::string& target)
{
    CQV_MivoObjectImporterSvg importer;
    CQV_MivoObject* tree = importer.ImportFile(CQV_Path(source), kInPlace96);
    if (!tree)
        return false;
    CQV_MivoPage page(nullptr);
    page.m_pRoot->AddChild(tree);
    CQV_MivoObjectExporterOptions options;
    options.fDpi = 96;
    CQV_MivoObjectExporterSvg exporter;
    return exporter.ExportFile(nullptr, &page, CQV_Path(target), &options);
}

// Gives the shell's raw status, 0 only when the tool was found and succeeded. Its output is
// discarded, so the checks add the file's text or name to their messages where that helps.
int SvgRunTool(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str());
}

// Share of pixels, over the smaller canvas, whose colour differs by more than a small amount.
double RenderDifference(const std::string& a, const std::string& b, const std::string& dir)
{
    const std::string pa = dir + "/a.png", pb = dir + "/b.png";
    // Both files are drawn over white so that transparent areas get the same colour. A failed step
    // returns 1.0, as if all pixels differed, so a check for a small difference fails instead of
    // passing.
    if (SvgRunTool("rsvg-convert -b white -o '" + pa + "' '" + a + "'") != 0 ||
        SvgRunTool("rsvg-convert -b white -o '" + pb + "' '" + b + "'") != 0)
        return 1.0;
    CQV_ImagePng ia, ib;
    if (!ia.LoadFromFile(pa.c_str()) || !ib.LoadFromFile(pb.c_str()))
        return 1.0;
    return mivora_svg_test::ShareOfDifferentPixels(ia, ib, 48);
}

// The name becomes the end of the test's name, where only letters, digits and underscores are
// allowed, hence clip_paths.
struct ExportCase {
    const char* name;
    const char* file;
};

class SvgRoundTrip : public ::testing::TestWithParam<ExportCase> {};

} // namespace

// Compares the source with what comes back from import, export and import again, by bounds and by
// pictures. The picture check catches what bounds cannot, such as lost colours, and it renders the
// untouched source file, so a mistake made alike in both imports can show up as well.
TEST_P(SvgRoundTrip, ExportedFileIsValidAndReadsBackTheSame)
{
    mivora_test::TempDir dir;
    const std::string source = ExportData(GetParam().file);
    const std::string target = dir.path + "/out.svg";
    ASSERT_TRUE(RoundTrip(source, target));
    EXPECT_EQ(SvgRunTool("xmllint --noout '" + target + "'"), 0);

    CQV_MivoObjectImporterSvg a, b;
    std::unique_ptr<CQV_MivoObject> original(a.ImportFile(CQV_Path(source), kInPlace96));
    std::unique_ptr<CQV_MivoObject> again(b.ImportFile(CQV_Path(target), kInPlace96));
    ASSERT_TRUE(original);
    ASSERT_TRUE(again);
    const auto ba = ExportBounds(original.get()), bb = ExportBounds(again.get());
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(ba[i], bb[i], 1e-3) << "edge " << i;
    EXPECT_LT(RenderDifference(source, target, dir.path), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Export, SvgRoundTrip,
                         ::testing::Values(ExportCase{"shapes", "shapes.svg"}, ExportCase{"paths", "paths.svg"},
                                           ExportCase{"transforms", "transforms.svg"},
                                           ExportCase{"use", "use.svg"}, ExportCase{"clip_paths", "clip.svg"},
                                           ExportCase{"mask", "mask.svg"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SvgWriter, TextKeepsUtf8AndEscapesMarkup)
{
    mivora_test::TempDir dir;
    const std::string target = dir.path + "/t.svg";
    {
        svgtk::CQV_SvgDocument document;
        ASSERT_TRUE(document.WriteHeader(target, svgtk::CQV_SvgHeader(), false));
        auto* group = new svgtk::CQV_SvgGroup;
        // An attribute value needs its quotes escaped besides the markup characters, while the two
        // bytes of the accented letter pass through unchanged.
        group->SetId(std::string("A&B<\xC3\xA9>\"'"));
        auto* text = new svgtk::CQV_SvgText;
        // In element text < and & are escaped, and the three bytes of the euro sign stay UTF-8
        // instead of becoming a numeric reference.
        text->m_Text = "x < y & \xE2\x82\xAC";
        group->AddChild(text);
        EXPECT_TRUE(svgtk::QV_WriteSvgObject(document, group, false));
        EXPECT_TRUE(document.Finish());
    }
    std::ifstream in(target);
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_NE(all.str().find("id=\"A&amp;B&lt;\xC3\xA9&gt;&quot;&apos;\""), std::string::npos);
    EXPECT_NE(all.str().find("x &lt; y &amp; \xE2\x82\xAC"), std::string::npos);
    EXPECT_EQ(SvgRunTool("xmllint --noout '" + target + "'"), 0);
}

TEST(SvgWriter, FailuresAreReported)
{
    mivora_test::TempDir dir;
    svgtk::CQV_SvgDocument document;
    // A folder that does not exist cannot take the file.
    EXPECT_FALSE(document.WriteHeader(dir.path + "/missing/x.svg", svgtk::CQV_SvgHeader(), true));
    const std::string existing = dir.path + "/e.svg";
    std::ofstream(existing) << "keep";
    // With false as the last argument an existing file is refused, and its content must be as it
    // was before.
    EXPECT_FALSE(document.WriteHeader(existing, svgtk::CQV_SvgHeader(), false));
    std::ifstream in(existing);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "keep");
    CQV_MivoObjectExporterSvg exporter;
    CQV_MivoObjectExporterOptions options;
    EXPECT_FALSE(exporter.ExportFile(nullptr, nullptr, CQV_Path(dir.path + "/n.svg"), &options));
}

namespace {

// Three corners only: the closing line runs from bottom right straight back to top left, so the
// upper right half of the square is painted. The bounds are still the full square from (x, y) to
// (x + size, y + size), which is what the bounds checks use. Expected values where a tile cuts the
// shape depend on that slanted side.
CQV_MivoObjectShape* ExportSquare(double x, double y, double size)
{
    auto* s = new CQV_MivoObjectShape;
    s->m_PathList.MoveTo(0, x, y);
    s->m_PathList.LineTo(x + size, y);
    s->m_PathList.LineTo(x + size, y + size);
    s->m_PathList.EndPath(1);
    s->SetFillType(1);
    s->SetFillColor(CQV_Color(1.0, 0.0, 0.0));
    return s;
}

// Options are taken by reference because the exporter writes results back, such as fWidth and
// fDpi, that callers read. A page exported through here is also checked for well-formed XML.
std::string ExportPageText(CQV_MivoPage& page, CQV_MivoObjectExporterOptions& options, const std::string& target)
{
    CQV_MivoObjectExporterSvg exporter;
    EXPECT_TRUE(exporter.ExportFile(nullptr, &page, CQV_Path(target), &options));
    std::ifstream in(target);
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_EQ(SvgRunTool("xmllint --noout '" + target + "'"), 0);
    return all.str();
}

} // namespace

TEST(SvgExporter, UnitsScaleTheCoordinates)
{
    // The shape starts at (96, 192), one inch by two. At 72 per inch that is 72 and 144; with unit
    // code 3 an inch is 25400, so the coordinates are thousandths of a millimetre, 25400 and
    // 50800. The mivo:dpi attribute is 72 in both cases.
    struct {
        const char* name;
        double dpi;
        int64_t units;
        const char* data;
    } cases[] = {{"72 per inch", 72, 0, "d=\"M 72 144 "}, {"millimetres", 72, 3, "d=\"M 25400 50800 "}};
    for (const auto& c : cases) {
        mivora_test::TempDir dir;
        CQV_MivoPage page(nullptr);
        page.m_pRoot->AddChild(ExportSquare(96, 192, 96));
        CQV_MivoObjectExporterOptions options;
        options.fDpi = c.dpi;
        options.nUnits = c.units;
        const std::string text = ExportPageText(page, options, dir.path + "/u.svg");
        EXPECT_NE(text.find(c.data), std::string::npos) << c.name << "\n" << text;
        EXPECT_NE(text.find("mivo:dpi=\"72\""), std::string::npos) << c.name;
    }
}

// User units of 72 per inch were labelled px (1/96 inch), so every other reader showed
// the page at 75 %: the size is now written in inches over a viewBox of user units.
TEST(SvgExporter, OtherReadersShowTheTrueSize)
{
    for (const double dpi : {72.0, 96.0, 300.0}) {
        mivora_test::TempDir dir;
        CQV_MivoPage page(nullptr);
        page.m_pRoot->AddChild(ExportSquare(96, 192, 96));
        CQV_MivoObjectExporterOptions options;
        options.fDpi = dpi;
        const std::string target = dir.path + "/u.svg";
        ExportPageText(page, options, target);
        // rsvg-convert at 96 pixels per inch: a page 12 inches wide is 1152 pixels.
        const std::string png = dir.path + "/u.png";
        ASSERT_EQ(SvgRunTool("rsvg-convert -d 96 -p 96 -o '" + png + "' '" + target + "'"), 0) << dpi;
        CQV_ImagePng picture;
        ASSERT_TRUE(picture.LoadFromFile(png.c_str())) << dpi;
        // fWidth is in inches and was filled in by the export; adding 0.5 before the conversion
        // rounds to the nearest pixel, so 12 inches give 1152.
        EXPECT_EQ(picture.GetWidth(), uint32_t(options.fWidth * 96 + 0.5)) << dpi;
        // And the square is one inch wide when read back whatever the "svg_dpi" setting
        // (pixels at 96 are read at that setting, 72 by default).
        if (dpi == 96)
            continue;
        // Flags of 0 request neither 96 per inch nor the kept position, so the size has to come
        // from the file itself and only the width is compared.
        CQV_MivoObjectImporterSvg importer;
        std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(CQV_Path(target), 0));
        ASSERT_TRUE(tree) << dpi;
        const auto got = ExportBounds(tree.get());
        EXPECT_NEAR(got[2] - got[0], 96, 0.01) << dpi;
    }
}

TEST(SvgExporter, ClipGroupWritesAClipPath)
{
    mivora_test::TempDir dir;
    CQV_MivoPage page(nullptr);
    auto* group = new CQV_MivoObjectGroup;
    group->AddChild(ExportSquare(0, 0, 10));
    group->AddChild(ExportSquare(20, 0, 10));
    // Added last, after the two shapes that are the content, to serve as the clip outline.
    group->AddChild(ExportSquare(0, 0, 25));
    group->SetClip(1);
    page.m_pRoot->AddChild(group);
    CQV_MivoObjectExporterOptions options;
    const std::string text = ExportPageText(page, options, dir.path + "/c.svg");
    // The reference is searched for from the definition onward, so the clip path has to be written
    // before the group that uses it.
    const size_t clip = text.find("<clipPath id=\"CLIP");
    ASSERT_NE(clip, std::string::npos) << text;
    EXPECT_NE(text.find("clip-path=\"url(#CLIP", clip), std::string::npos) << text;
}

TEST(SvgWriter, ElementsReadBackThroughTheParser)
{
    mivora_test::TempDir dir;
    const std::string target = dir.path + "/e.svg";
    {
        svgtk::CQV_SvgDocument document;
        svgtk::CQV_SvgHeader header;
        header.width = 200;
        header.height = 100;
        ASSERT_TRUE(document.WriteHeader(target, header, false));
        auto* defs = new svgtk::CQV_SvgDefs;
        // The symbol is left empty, so the use element that refers to it draws nothing and adds no
        // object to the imported tree.
        auto* symbol = new svgtk::CQV_SvgSymbol;
        symbol->SetId(std::string("s"));
        defs->AddChild(symbol);
        svgtk::QV_WriteSvgObject(document, defs, false);
        auto* line = new svgtk::CQV_SvgLine;
        line->m_X1 = 10, line->m_Y1 = 10, line->m_X2 = 50, line->m_Y2 = 20;
        auto* lineStyle = new svgtk::CQV_SvgStyle;
        lineStyle->SetStrokeOnly(0x0000FF);
        line->SetStyle(lineStyle);
        svgtk::QV_WriteSvgObject(document, line, false);
        auto* ellipse = new svgtk::CQV_SvgEllipse;
        ellipse->m_Cx = 100, ellipse->m_Cy = 50, ellipse->m_Rx = 20, ellipse->m_Ry = 10;
        svgtk::QV_WriteSvgObject(document, ellipse, false);
        auto* polygon = new svgtk::CQV_SvgPolygon;
        polygon->m_Points = {{150, 10}, {190, 10}, {170, 40}};
        svgtk::QV_WriteSvgObject(document, polygon, false);
        auto* path = new svgtk::CQV_SvgPath;
        // The path runs M 10 90, H 30, V 70, a quadratic curve with control point (20, 60) to (10,
        // 70), then closes. H and V give one coordinate and take the other from the current point.
        // Its start supplies the largest y of the drawing, 90, and shares the left edge, x = 10,
        // with the line, which is what the two bounds checks below rest on.
        path->AddCommand(new svgtk::CQV_SvgPathCommandMoveTo(10, 90));
        path->AddCommand(new svgtk::CQV_SvgPathCommandHorizontalLineTo(30));
        path->AddCommand(new svgtk::CQV_SvgPathCommandVerticalLineTo(70));
        path->AddCommand(new svgtk::CQV_SvgPathCommandQuadraticCurveTo(20, 60, 10, 70));
        path->AddCommand(new svgtk::CQV_SvgPathCommandClosePath);
        svgtk::QV_WriteSvgObject(document, path, false);
        auto* use = new svgtk::CQV_SvgUse;
        use->m_Reference = "s";
        svgtk::QV_WriteSvgObject(document, use, false);
        ASSERT_TRUE(document.Finish());
    }
    EXPECT_EQ(SvgRunTool("xmllint --noout '" + target + "'"), 0);
    CQV_MivoObjectImporterSvg importer;
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(CQV_Path(target), kInPlace96));
    ASSERT_TRUE(tree);
    // line, ellipse, polygon and path
    EXPECT_EQ(tree->m_Children.size(), 4u);
    const auto b = ExportBounds(tree.get());
    EXPECT_NEAR(b[0], 10, 1e-6);
    EXPECT_NEAR(b[3], 90, 1e-6);
}

namespace {

// A stroked square of 96 units on the page, dashed 9.6 on and 4.8 off by the style.
CQV_MivoObjectShape* DashedSquare(CQV_MivoPage& page, CQV_MivoStroke& stroke)
{
    // Dash and gap together take 14.4 units. The false passed to SetLineStyle below leaves the
    // shape without a prebuilt dash companion, so an export that needs the pieces has to build
    // them.
    stroke.m_Lengths[0] = 9.6, stroke.m_Lengths[1] = 4.8;
    stroke.m_Count = 2;
    CQV_MivoObjectShape* square = ExportSquare(96, 96, 96);
    square->SetStrokeType(1);
    square->SetLineStyle(&stroke, false);
    page.m_pRoot->AddChild(square);
    return square;
}

} // namespace

TEST(SvgExporter, CompatibleOutputWritesDashesAsTheirPieces)
{
    mivora_test::TempDir dir;
    // Declared before the page, so it is destroyed after the page and is still alive while the
    // shape that was given its address is in use.
    CQV_MivoStroke stroke;
    CQV_MivoPage page(nullptr);
    CQV_MivoObjectShape* square = DashedSquare(page, stroke);
    // Builds the pieces straight from the shape, without the exporter, as the reference for those
    // read back.
    CQV_MivoObjectDash expected;
    ASSERT_TRUE(expected.BuildFrom(square));
    CQV_MivoObjectExporterOptions options;
    // Deliberately not 72: compatible output must put its own resolution in place of this one,
    // both in the file and in the caller's options.
    options.fDpi = 300;
    options.bCompatibleOutput = true;
    const std::string target = dir.path + "/d.svg";
    const std::string text = ExportPageText(page, options, target);
    // The pieces are paths of their own, so no dash pattern may remain, or they would be dashed a
    // second time.
    EXPECT_EQ(text.find("stroke-dasharray"), std::string::npos) << text;
    EXPECT_EQ(text.find(" id="), std::string::npos) << text;
    EXPECT_NE(text.find("mivo:dpi=\"72\""), std::string::npos) << text;
    EXPECT_DOUBLE_EQ(options.fDpi, 72);

    // Read back at 72 units per inch, every dash comes back where it was.
    CQV_MivoObjectImporterSvg importer;
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(
        CQV_Path(target), CQV_MivoObjectImporterSvg::kSvg72Dpi | CQV_MivoObjectImporterSvg::kSvgKeepPosition));
    ASSERT_TRUE(tree);
    // Goes down through first children to the leaf, the one shape on the page, however many groups
    // the importer put around it.
    CQV_MivoObject* shape = tree.get();
    while (!shape->m_Children.empty())
        shape = shape->m_Children.front();
    const auto& got = shape->m_PathList.SubPaths();
    const auto& want = expected.m_PathList.SubPaths();
    // The sizes are asserted, here and for the points, because the loops index both lists with one
    // counter.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i]->m_Points.size(), want[i]->m_Points.size()) << "dash " << i;
        for (size_t k = 0; k < got[i]->m_Points.size(); ++k) {
            EXPECT_NEAR(got[i]->m_Points[k]->x, want[i]->m_Points[k]->x, 1e-3) << "dash " << i;
            EXPECT_NEAR(got[i]->m_Points[k]->y, want[i]->m_Points[k]->y, 1e-3) << "dash " << i;
        }
    }
}

// A dash's phase is written as stroke-dashoffset (it was dropped): read back, the
// dashes start where they started.
TEST(SvgExporter, DashPhaseIsWrittenAndReadBack)
{
    mivora_test::TempDir dir;
    CQV_MivoStroke stroke;
    // A phase of 3.2 starts the pattern inside the first dash, leaving 9.6 - 3.2 = 6.4 units of
    // it. At 96 per inch the number is written as it stands.
    stroke.m_Phase = 3.2;
    CQV_MivoPage page(nullptr);
    DashedSquare(page, stroke);
    CQV_MivoObjectExporterOptions options;
    options.fDpi = 96;
    const std::string target = dir.path + "/p.svg";
    const std::string text = ExportPageText(page, options, target);
    EXPECT_NE(text.find("stroke-dashoffset:3.2"), std::string::npos) << text;
    CQV_MivoObjectImporterSvg importer;
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(
        CQV_Path(target), CQV_MivoObjectImporterSvg::kSvg96Dpi | CQV_MivoObjectImporterSvg::kSvgKeepPosition));
    ASSERT_TRUE(tree);
    CQV_MivoObject* shape = tree.get();
    while (!shape->m_Children.empty())
        shape = shape->m_Children.front();
    ASSERT_NE(shape->GetLineStyle(), nullptr);
    EXPECT_NEAR(shape->GetLineStyle()->m_Phase, 3.2, 1e-6);
    EXPECT_NEAR(shape->GetLineStyle()->m_Lengths[0], 9.6, 1e-6);
    Mivo_DeleteStrokeLists();
}

TEST(SvgWriter, FontsGlyphsScriptsAndAnimationsAreWrittenAndSkippedOnReading)
{
    mivora_test::TempDir dir;
    const std::string target = dir.path + "/f.svg";
    {
        svgtk::CQV_SvgDocument document;
        ASSERT_TRUE(document.WriteHeader(target, svgtk::CQV_SvgHeader(), false));
        auto* defs = new svgtk::CQV_SvgDefs;
        auto* font = new svgtk::CQV_SvgFont;
        // This is the font's own advance; the glyph, given none, is written with 1000.
        font->m_HorizAdvX = 500;
        font->AddChild(new svgtk::CQV_SvgFontFace("A&B"));
        font->AddChild(new svgtk::CQV_SvgMissingGlyph);
        // The glyph's outline reaches (400, 700), far outside the drawing's 10 to 30 by 10 to 40,
        // so reading it as a shape would show in the bounds at the end.
        auto* glyph = new svgtk::CQV_SvgGlyph("<");
        glyph->AddCommand(new svgtk::CQV_SvgPathCommandMoveTo(0, 0));
        glyph->AddCommand(new svgtk::CQV_SvgPathCommandLineTo(400, 700));
        glyph->AddCommand(new svgtk::CQV_SvgPathCommandClosePath);
        font->AddChild(glyph);
        defs->AddChild(font);
        svgtk::QV_WriteSvgObject(document, defs, false);
        auto* script = new svgtk::CQV_SvgScript;
        script->m_Language = 1;
        // The characters ]]> would end the CDATA section early. The writer splits them: the
        // section closes after ]] and a new one opens for the >, so a reader joins both halves to
        // the original script.
        script->m_Body = "if (a]]>b) draw();";
        svgtk::QV_WriteSvgObject(document, script, false);
        auto* linked = new svgtk::CQV_SvgScript;
        linked->m_Href = "tools.js?a&b";
        svgtk::QV_WriteSvgObject(document, linked, false);
        auto* group = new svgtk::CQV_SvgGroup;
        // Placed in the group beside a path, so the importer has to pass over it and still read
        // its sibling.
        group->AddChild(new svgtk::CQV_SvgAnimateTransform);
        auto* path = new svgtk::CQV_SvgPath;
        path->AddCommand(new svgtk::CQV_SvgPathCommandMoveTo(10, 10));
        path->AddCommand(new svgtk::CQV_SvgPathCommandLineTo(30, 40));
        group->AddChild(path);
        svgtk::QV_WriteSvgObject(document, group, false);
        ASSERT_TRUE(document.Finish());
    }
    std::ifstream in(target);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    for (const char* expected :
         {"<font horiz-adv-x=\"500\">\n", "<font-face font-family=\"A&amp;B\" units-per-em=\"1000\" ascent=\"0\" descent=\"0\"/>\n",
          "<missing-glyph/>\n", "<glyph unicode=\"&lt;\" horiz-adv-x=\"1000\" d=\"M 0 0 L 400 700 Z\"/>\n",
          "<script type=\"text/javascript\"><![CDATA[\nif (a]]]]><![CDATA[>b) draw();]]></script>\n",
          "<script xlink:href=\"tools.js?a&amp;b\"/>\n", "<animateTransform attributeName=\"transform\""})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(SvgRunTool("xmllint --noout '" + target + "'"), 0) << text;
    // Reading keeps only the drawing: no glyph outline, no script.
    CQV_MivoObjectImporterSvg importer;
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(CQV_Path(target), kInPlace96));
    ASSERT_TRUE(tree);
    // Compared exactly, without a tolerance: these whole numbers must come back unchanged at 96
    // per inch.
    EXPECT_EQ(ExportBounds(tree.get()), (std::array<double, 4>{10, 10, 30, 40}));
}

TEST(SvgExporter, TextWritesItsGlyphOutlinesAndReadsBackInPlace)
{
    mivora_test::TempDir dir;
    CQV_MivoPage page(nullptr);
    auto* text = new CQV_MivoObjectGroupText();
    for (char16_t c : std::u16string(u"Ab&"))
        ASSERT_TRUE(text->AddGlyph(NewGlyph(static_cast<uint16_t>(c)), nullptr));
    // The name becomes the id of the written group, where & has to be escaped.
    text->SetName(CQV_String("Ab&"));
    page.m_pRoot->AddChild(text);
    const auto expected = ExportBounds(text);
    // Three glyphs of a one-inch font stand side by side, not on one another.
    EXPECT_GT(expected[2] - expected[0], 150);
    CQV_MivoObjectExporterOptions options;
    options.fDpi = 96;
    const std::string target = dir.path + "/t.svg";
    const std::string text_ = ExportPageText(page, options, target);
    EXPECT_NE(text_.find("<g id=\"Ab&amp;\">"), std::string::npos) << text_;
    CQV_MivoObjectImporterSvg importer;
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(CQV_Path(target), kInPlace96));
    ASSERT_TRUE(tree);
    const auto got = ExportBounds(tree.get());
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-3) << "edge " << i;
    // One path per glyph.
    EXPECT_EQ(tree->m_Children.size(), 3u);
}

namespace {

// A file that is missing or cannot be opened gives an empty string, and the tile test uses that as
// its sign that no file was written.
std::string FileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

} // namespace

TEST(SvgExporter, TilesGiveOneFilePerTileInTileCoordinates)
{
    mivora_test::TempDir dir;
    CQV_MivoPage page(nullptr);
    // Two squares: one wholly on the first tile, one across the line between the tiles.
    page.m_pRoot->AddChild(ExportSquare(10, 10, 20));
    CQV_MivoObjectShape* across = ExportSquare(80, 20, 40);
    CQV_MivoGradient gradient;
    gradient.SetKind(0);
    // The gradient is given in page coordinates, from corner to opposite corner of the shape. On
    // the second tile, whose left edge is x = 96, its start becomes 80 - 96 = -16 while y stays
    // 20.
    gradient.SetLinearPoints(80, 20, 120, 60);
    across->SetGradient(&gradient, nullptr);
    across->SetFillType(3);
    page.m_pRoot->AddChild(across);
    CQV_MivoTilingData layout;
    // Two tiles of 96 by 192 units, side by side; the first is written under the target's name and
    // the second with the suffix _T02.
    for (int64_t left : {0, 96}) {
        CQV_MivoTilingData_Tile& tile = layout.AppendTile();
        tile.left = left, tile.top = 0, tile.right = left + 96, tile.bottom = 192;
    }
    CQV_MivoObjectExporterOptions options;
    options.fDpi = 96;
    options.bTiles = true;
    options.pTiles = &layout;
    CQV_MivoObjectExporterSvg exporter;
    ASSERT_TRUE(exporter.ExportFile(nullptr, &page, CQV_Path(dir.path + "/design.svg"), &options));
    const std::string files[] = {dir.path + "/design.svg", dir.path + "/design_T02.svg"};
    // The slanted side of the cut shape runs from (80, 20) to (120, 60) and meets x = 96 at y =
    // 36, so the first tile's bounds end at 96 and 36. The second tile keeps x 96 to 120, shifted
    // to 0 to 24, and the full height 20 to 60.
    const std::array<double, 4> expected[] = {{10, 10, 96, 36}, {0, 20, 24, 60}};
    for (int i = 0; i < 2; ++i) {
        const std::string text = FileText(files[i]);
        ASSERT_FALSE(text.empty()) << files[i];
        EXPECT_NE(text.find("width=\"96px\" height=\"192px\" viewBox=\"0 0 96 192\""), std::string::npos) << text;
        EXPECT_EQ(SvgRunTool("xmllint --noout '" + files[i] + "'"), 0);
        // The gradient moves with the piece it fills.
        EXPECT_NE(text.find(i == 0 ? "x1=\"80\" y1=\"20\"" : "x1=\"-16\" y1=\"20\""), std::string::npos) << text;
        CQV_MivoObjectImporterSvg importer;
        std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(CQV_Path(files[i]), kInPlace96));
        ASSERT_TRUE(tree) << files[i];
        const auto got = ExportBounds(tree.get());
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(got[k], expected[i][k], 0.01) << "tile " << i << " edge " << k;
    }
    // The third name is never made for two tiles.
    EXPECT_TRUE(FileText(dir.path + "/design_T03.svg").empty());
    // Tile numbers count from 0, so 2 is past the end of a list of two.
    EXPECT_FALSE(exporter.ExportTile(2, nullptr, &page, CQV_Path(dir.path + "/none.svg"), &options));
    // A tile that cannot be written fails the whole export, after the others were tried.
    ASSERT_TRUE(SvgRunTool("mkdir '" + dir.path + "/blocked_T02.svg'") == 0);
    EXPECT_FALSE(exporter.ExportFile(nullptr, &page, CQV_Path(dir.path + "/blocked.svg"), &options));
    // The first tile was still written, so one blocked file does not hold back the other.
    EXPECT_FALSE(FileText(dir.path + "/blocked.svg").empty());
}

namespace {

// A mark set that places four small squares at the page's corners.
class CornerSquares : public CQV_MivoRegMarksBase {
public:
    CornerSquares() : CQV_MivoRegMarksBase(nullptr) {}
    bool BuildMarks(CQV_MivoData*, CQV_MivoPage*) override
    {
        // The marks can be built again for a later export and the pointers are overwritten below,
        // so the previous ones are released first.
        FreeMarks();
        m_pTopLeft = ExportSquare(0, 0, 4);
        m_pTopRight = ExportSquare(92, 0, 4);
        m_pBottomLeft = ExportSquare(0, 92, 4);
        // No other shape of the test starts at (92, 92), so finding that start in the text proves
        // that this set's marks were written.
        m_pBottomRight = ExportSquare(92, 92, 4);
        return true;
    }
};

} // namespace

TEST(SvgExporter, RegistrationMarksFollowThePageWhenAskedFor)
{
    // Lives across both passes: the current cutter supplies the marks without being handed to the
    // exporter, and only bRegMarks differs between the passes.
    TestMarkCutter<CornerSquares> cutter;
    ASSERT_TRUE(cutter.MakeCurrent());
    for (bool asked : {false, true}) {
        mivora_test::TempDir dir;
        CQV_MivoPage page(nullptr);
        page.m_pRoot->AddChild(ExportSquare(40, 40, 10));
        CQV_MivoObjectExporterOptions options;
        options.fDpi = 96;
        options.bRegMarks = asked;
        const std::string text = ExportPageText(page, options, dir.path + "/m.svg");
        EXPECT_EQ(text.find("<g id=\"Reg Marks\">") != std::string::npos, asked) << text;
        if (asked) {
            EXPECT_NE(text.find("d=\"M 92 92 "), std::string::npos) << text;
        }
    }
}

// The per-tile files, rendered by rsvg-convert and laid side by side by ImageMagick,
// show the same picture as a render of the whole page.
TEST(SvgExporter, TileFilesJoinedMatchTheWholePage)
{
    // command -v is a shell builtin that succeeds when the tool is found; a missing tool skips the
    // test instead of failing it.
    if (SvgRunTool("command -v rsvg-convert") != 0 || SvgRunTool("command -v montage") != 0)
        GTEST_SKIP() << "rsvg-convert or ImageMagick is not installed";
    mivora_test::TempDir dir;
    CQV_MivoPage page(nullptr);
    // A wide square across all three tiles and a small one in the last tile's corner,
    // which makes the page's extent exactly the tiles' union.
    CQV_MivoObjectShape* wide = ExportSquare(20, 10, 70);
    // Only the fill settings of the helper's shape are kept; its outline is replaced by a full
    // rectangle from (20, 10) to (260, 80), which crosses the tile lines at 96 and 192.
    wide->m_PathList.Clear();
    wide->m_PathList.AddRect(CQV_Rect<double>(20, 10, 260, 80));
    page.m_pRoot->AddChild(wide);
    // Ends at 270 + 18 = 288 and 78 + 18 = 96, the far corner of the tiled area.
    page.m_pRoot->AddChild(ExportSquare(270, 78, 18));
    CQV_MivoTilingData layout;
    layout.SetSingleTile({0, 0, 288, 96});
    ASSERT_TRUE(layout.SetColumns(3));
    ASSERT_EQ(layout.m_Tiles.size(), 3u);
    CQV_MivoObjectExporterOptions options;
    options.fDpi = 96;
    CQV_MivoObjectExporterSvg exporter;
    // The whole page is written before the tile options are set, because the same options object
    // serves both exports.
    ASSERT_TRUE(exporter.ExportFile(nullptr, &page, CQV_Path(dir.path + "/whole.svg"), &options));
    options.bTiles = true;
    options.pTiles = &layout;
    ASSERT_TRUE(exporter.ExportFile(nullptr, &page, CQV_Path(dir.path + "/tiles.svg"), &options));
    // Holds only the opening quote; the commands add the file name and the closing one.
    const std::string d = "'" + dir.path + "/";
    ASSERT_EQ(SvgRunTool("rsvg-convert -b white -o " + d + "whole.png' " + d + "whole.svg'"), 0);
    ASSERT_EQ(SvgRunTool("rsvg-convert -b white -o " + d + "t1.png' " + d + "tiles.svg'"), 0);
    ASSERT_EQ(SvgRunTool("rsvg-convert -b white -o " + d + "t2.png' " + d + "tiles_T02.svg'"), 0);
    ASSERT_EQ(SvgRunTool("rsvg-convert -b white -o " + d + "t3.png' " + d + "tiles_T03.svg'"), 0);
    // A 3 by 1 grid without spacing puts the tiles edge to edge; a border would change the joined
    // size and shift the later tiles.
    ASSERT_EQ(SvgRunTool("montage " + d + "t1.png' " + d + "t2.png' " + d + "t3.png' -tile 3x1 -geometry +0+0 " + d +
                      "joined.png'"),
              0);
    CQV_ImagePng whole, joined;
    ASSERT_TRUE(whole.LoadFromFile((dir.path + "/whole.png").c_str()));
    ASSERT_TRUE(joined.LoadFromFile((dir.path + "/joined.png").c_str()));
    EXPECT_EQ(joined.GetWidth(), whole.GetWidth());
    EXPECT_EQ(joined.GetHeight(), whole.GetHeight());
    // Antialiased pixels along the seams may differ; nothing else.
    EXPECT_LT(mivora_svg_test::ShareOfDifferentPixels(whole, joined, 48), 0.01);
    // And neither picture is blank: both differ from an empty page of the same size.
    ASSERT_EQ(SvgRunTool("convert -size 288x96 xc:white " + d + "blank.png'"), 0);
    CQV_ImagePng blank;
    ASSERT_TRUE(blank.LoadFromFile((dir.path + "/blank.png").c_str()));
    // The rectangle alone paints 240 * 70 = 16800 of 288 * 96 = 27648 pixels, about 61 %, so a
    // joined picture that lost one of its larger pieces falls below one half.
    EXPECT_GT(mivora_svg_test::ShareOfDifferentPixels(blank, joined, 48), 0.5);
}

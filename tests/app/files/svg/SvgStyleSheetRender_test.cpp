// Class rules in the forms exporters write them, drawn by us beside rsvg-convert at
// 96 dpi: the ink and its colours must agree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/document/CQV_MivoObject.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "tests/app/files/svg/SvgRenderCompare_p.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace svg_style_sheet_render {

// One style sheet to draw and compare. An empty body stands for the common shapes in kShapes; a
// case with other classes brings its own.
struct SheetCase {
    // Also the last part of the test's name, so it has to be unique and made of letters, digits
    // and underscores.
    const char* name;
    const char* style;  // the style elements, written as they stand
    const char* body;   // the shapes
};

// Lets GoogleTest print a case by its name. It has to stand in the namespace of SheetCase, where
// the lookup by argument type finds it.
std::ostream& operator<<(std::ostream& out, const SheetCase& c)
{
    return out << c.name;
}

// No shape has a fill or stroke of its own, so the colours come from the sheet alone, and a shape
// that no rule reaches is black. Two shapes carry a second class, to test how rules combine.
const char* const kShapes = R"(<rect class="st0" x="10" y="10" width="60" height="50"/>
<circle class="st1" cx="120" cy="40" r="28"/>
<path class="st2" d="M170 15 L230 15 L200 70 Z"/>
<rect class="st0 st3" x="10" y="80" width="90" height="40"/>
<ellipse class="st1 wide" cx="170" cy="100" rx="50" ry="18"/>)";

// Pixels that are not white, and the share of pixels whose colour differs clearly.
struct Comparison {
    // The starting values are those of a failure: no ink and every pixel different.
    long oursInk = 0, referenceInk = 0;
    double differing = 1.0;
};

// Draws the text with both renderers and measures the two pictures. The counts are filled in only
// at the end, so whichever step fails, the caller sees a reference without ink and its first
// assertion fails.
Comparison Compare(const std::string& svg)
{
    Comparison c;
    mivora_test::TempDir dir;
    const std::string path = dir.Write("sheet.svg", svg);
    const std::string png = dir.File("rsvg.png");
    // White is the background here and in our own drawing below; with any other colour on one side
    // the ink counts could not agree. The tool's messages are discarded and only its exit status
    // is read.
    if (std::system(("rsvg-convert -d 96 -p 96 -b white -o '" + png + "' '" + path + "' >/dev/null 2>&1").c_str()) != 0)
        return c;
    CQV_ImagePng reference;
    if (!reference.LoadFromFile(png.c_str()))
        return c;
    CQV_MivoObjectImporterSvg importer;
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(
        CQV_Path(path), CQV_MivoObjectImporterSvg::kSvg96Dpi | CQV_MivoObjectImporterSvg::kSvgKeepPosition));
    if (!tree)
        return c;
    CQV_MivoGfxContext ctx;
    // Takes the size of the reference, so that pixels at the same position can be compared.
    if (!ctx.Create(long(reference.GetWidth()), long(reference.GetHeight()), 1))
        return c;
    ctx.Clear(0xFFFFFF);
    mivora_svg_test::DrawTree(tree.get(), ctx);
    // Setting this variable to an existing folder keeps our picture for a look. The file name is
    // the same for all cases, so run a single case to keep its picture.
    if (const char* keep = std::getenv("MIVORA_SVG_PICTURES"))
        ctx.SavePng((std::string(keep) + "/sheet_ours.png").c_str());
    CQV_Image drawn;
    if (!ctx.CopyToImage(&drawn))
        return c;
    c.oursInk = QV_TestInkCount(drawn);
    c.referenceInk = QV_TestInkCount(reference);
    // A colour channel must be off by more than 64 of 255 to count, so slight differences in how
    // the two renderers smooth edges are let through.
    c.differing = mivora_svg_test::ShareOfDifferentPixels(drawn, reference, 64);
    return c;
}

class SvgStyleSheetRender : public ::testing::TestWithParam<SheetCase> {};

TEST_P(SvgStyleSheetRender, InkAndColoursAsRsvgConvertDrawsThem)
{
    const SheetCase& c = GetParam();
    // Width and height equal the view box, so one unit is one pixel and nothing is scaled. The XML
    // declaration must be the very first characters, which is why the raw string opens with it.
    const std::string svg = std::string(R"(<?xml version="1.0" encoding="utf-8"?>
<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="250" height="140" viewBox="0 0 250 140">
)") + c.style + "\n" + (c.body[0] ? c.body : kShapes) + "\n</svg>\n";
    const Comparison r = Compare(svg);
    // Stops the test here, because the ink tolerance is a share of this count and would shrink to
    // nothing along with it.
    ASSERT_GT(r.referenceInk, 500) << "rsvg-convert drew nothing";
    // Allows 3 percent either way: with 10000 reference pixels ours may have 9700 to 10300. Ink
    // alone says nothing about its colour, which the next check covers.
    EXPECT_NEAR(double(r.oursInk), double(r.referenceInk), 0.03 * double(r.referenceInk)) << "ink";
    // Of the 250 by 140 pixels, 35000 in all, fewer than 1050 may differ clearly.
    EXPECT_LT(r.differing, 0.03) << "pixels of another colour";
}

// The cases vary how the rules are written and which shapes they reach. Where two rules of equal
// weight set the same property, the later one must win: in two_style_elements st1 turns from blue
// to green, and in two_classes_one_element the ellipse with "st1 wide" takes the fill of .wide.
// The function at the end names each test after its case, so a single one can be picked with a
// filter.
INSTANTIATE_TEST_SUITE_P(
    Exporters, SvgStyleSheetRender,
    ::testing::Values(
        // Illustrator's compact form, one rule a class.
        SheetCase{"compact_rules",
                  "<style type=\"text/css\">.st0{fill:#F00;}.st1{fill:#00F;}.st2{fill:#0A0;}.st3{stroke:#000;stroke-width:4;}</style>",
                  ""},
        SheetCase{"rules_on_lines", "<style type=\"text/css\">\n\t.st0{fill:#FF0000;}\n\t.st1{fill:#0000FF;}\n\t.st2{fill:#00AA00;}\n</style>", ""},
        SheetCase{"cdata_section",
                  "<style type=\"text/css\"><![CDATA[\n.st0{fill:#F00;}\n.st1{fill:#00F;}\n.st2{fill:#0A0;}\n]]></style>", ""},
        // Grouped selectors, with and without spaces after the comma.
        SheetCase{"grouped_with_space", "<style>.st0, .st1{fill:#C60;}.st2{fill:#066;}</style>", ""},
        SheetCase{"grouped_without_space", "<style>.st0,.st1,.st2{fill:#609;}</style>", ""},
        SheetCase{"grouped_on_lines", "<style>\n.st0,\n.st2 {\n  fill: #936;\n}\n.st1 { fill: #369; }\n</style>", ""},
        // Two style elements, the second adding to and replacing the first.
        SheetCase{"two_style_elements", "<style>.st0{fill:#F00;}.st1{fill:#00F;}</style><style>.st1{fill:#0C0;}.st2{fill:#FC0;}</style>", ""},
        SheetCase{"style_in_defs", "<defs><style>.st0{fill:#333;}.st1{fill:#C33;}.st2{fill:#3C3;}</style></defs>", ""},
        // Comments before, between and inside rules.
        SheetCase{"comment_before_rules", "<style>/* exported */ .st0{fill:#F00;} .st1{fill:#00F;} .st2{fill:#0A0;}</style>", ""},
        SheetCase{"comment_between_rules", "<style>.st0{fill:#F00;}/* blue next */.st1{fill:#00F;}/**/.st2{fill:#0A0;}</style>", ""},
        SheetCase{"comment_in_declarations", "<style>.st0{fill:/* red */#F00;}.st1{/* x */fill:#00F;}.st2{fill:#0A0;/* y */}</style>", ""},
        // Several classes on one element, and declarations with spaces and no last semicolon.
        SheetCase{"two_classes_one_element", "<style>.st0{fill:#F90;}.st3{stroke:#039;stroke-width:6;}.st1{fill:#39F;}.wide{fill:#F39;}.st2{fill:#999;}</style>", ""},
        SheetCase{"spaces_in_declarations", "<style>.st0 { fill : #A00 ; stroke : #000 ; stroke-width : 2 }\n.st1 { fill : #00A }\n.st2 { fill : #0A0 }</style>", ""},
        // Strokes only, fills none.
        SheetCase{"strokes_only", "<style>.st0,.st1,.st2{fill:none;stroke:#000;stroke-width:3;}</style>", ""},
        SheetCase{"opacity_and_rgb", "<style>.st0{fill:rgb(200,30,30);}.st1{fill:rgb(30,30,200);}.st2{fill:#0A0;fill-opacity:1;}</style>", ""},
        // Inkscape's and LibreOffice's forms: class rules beside element styles.
        SheetCase{"class_and_style_attribute", "<style>.st0{fill:#F00;}.st1{fill:#00F;}</style>",
                  R"(<rect class="st0" x="10" y="10" width="60" height="50"/><circle class="st1" cx="120" cy="40" r="28"/><path class="st2" style="fill:#0A0" d="M170 15 L230 15 L200 70 Z"/>)"},
        SheetCase{"classes_on_groups", "<style>.red{fill:#E00;}.blue{fill:#00E;}</style>",
                  R"(<g class="red"><rect x="10" y="10" width="60" height="50"/><rect x="10" y="80" width="90" height="40"/></g><g class="blue"><circle cx="120" cy="40" r="28"/><ellipse cx="170" cy="100" rx="50" ry="18"/></g>)"},
        SheetCase{"fill_rule_class", "<style>.eo{fill:#640;fill-rule:evenodd;}</style>",
                  R"(<path class="eo" d="M20 20 H200 V120 H20 Z M60 50 H160 V90 H60 Z"/>)"},
        SheetCase{"hyphen_and_digit_names", "<style>.cut-line{fill:none;stroke:#D00;stroke-width:3;}.fill-2{fill:#0B6;}</style>",
                  R"(<rect class="cut-line" x="10" y="10" width="100" height="60"/><circle class="fill-2" cx="170" cy="70" r="40"/>)"},
        SheetCase{"unknown_class_left_black", "<style>.st0{fill:#F00;}</style>",
                  R"(<rect class="st0" x="10" y="10" width="60" height="50"/><rect class="nothing" x="100" y="10" width="60" height="50"/>)"}),
    [](const ::testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.name); });

} // namespace svg_style_sheet_render

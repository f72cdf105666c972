// Files written by other programs, imported by us and read on their own by an
// independent tool (svgelements and rsvg-convert for SVG, mutool for PDF); the two
// readings must agree within each row's tolerances. The files and the script that
// made them are in data/corpus; corpus_reading.py does the independent reading.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectClip.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/files/pdf/CQV_MivoObjectImporterPdf.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "tests/app/files/svg/SvgRenderCompare_p.h"
#include "tests/support/TestTempDir.h"
#include "tests/toolkit/graphics/GfxTestUtil.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

namespace {

std::string CorpusFile(const std::string& name)
{
    return std::string(MivoraTestPath("tests/app/files/data")) + "/corpus/" + name;
}

// Writes every drawn outline of the tree, flattened, as corpus_reading.py reads it.
// Clip outlines and mask content are how a group is clipped, not shapes of their own.
void DumpTree(CQV_MivoObject* o, std::ostream& out, CQV_Rect<double> clipBox)
{
    // A pattern's tiles paint a fill; neither reading counts them as outlines.
    if (!o->IsVisible() || std::string(o->m_Name.GetString() ? o->m_Name.GetString() : "") == "<pattern>")
        return;
    int32_t clip = kMivoClipNone;
    o->GetClip(&clip);
    if (!o->m_Children.empty()) {
        const size_t n = o->m_Children.size() - (clip != kMivoClipNone ? 1 : 0);
        CQV_Rect<double> inner = clipBox, outline;
        if (clip != kMivoClipNone && Mivo_SvgTreeBounds(o->m_Children.back(), outline)) {
            inner.left = std::max(inner.left, outline.left), inner.top = std::max(inner.top, outline.top);
            inner.right = std::min(inner.right, outline.right), inner.bottom = std::min(inner.bottom, outline.bottom);
        }
        for (size_t i = 0; i < n; ++i)
            DumpTree(o->m_Children[i], out, inner);
        return;
    }
    if (o->m_Type == kMivoTypeImage) {
        // A picture shows within its clips (both readings give the part that shows).
        const CQV_Rect<double>& b = o->m_Bounds;
        out << "image " << std::max(b.left, clipBox.left) << ' ' << std::max(b.top, clipBox.top) << ' '
            << std::min(b.right, clipBox.right) << ' ' << std::min(b.bottom, clipBox.bottom) << '\n';
        return;
    }
    if (o->m_PathList.GetSubPathCount() == 0)
        return;
    int32_t fill = 0, stroke = 0;
    double width = 0;
    o->GetFillType(fill);
    o->GetStrokeType(stroke);
    o->GetStrokeWidth(width);
    out << "shape " << (fill != 0) << ' ' << (stroke != 0) << ' ' << width << '\n';
    // A fill's paint: its colour as 0xRRGGBB (type 1), -1 or -2 for a linear or radial
    // gradient (type 3); patterns are told by their tiles, not here.
    CQV_Color colour;
    CQV_MivoGradient* gradient = nullptr;
    o->GetFillColor(colour);
    o->GetGradient(gradient);
    if (fill == 1) {
        // Packed with red in the low byte.
        const uint32_t bgr = colour.GetPackedRgb();
        out << "paint " << ((bgr & 0xFFu) << 16 | (bgr & 0xFF00u) | (bgr >> 16 & 0xFFu)) << '\n';
    }
    else if (fill == 3 && gradient)
        out << "paint " << (gradient->m_nKind == 1 ? -2 : -1) << '\n';
    // What shows of it: the box of the clips it is drawn in.
    if (clipBox.left > -1e299)
        out << "clip " << clipBox.left << ' ' << clipBox.top << ' ' << clipBox.right << ' ' << clipBox.bottom << '\n';
    for (const CQV_MivoSubPath* sub : o->m_PathList.SubPaths()) {
        std::unique_ptr<CQV_MivoSubPath> flat(sub->FlattenNodesCopy(false, 0.5, 1.0));
        if (!flat)
            continue;
        out << "sub " << sub->IsClosed();
        for (const CQV_MivoPoint* p : flat->m_Points)
            out << ' ' << p->x << ' ' << p->y;
        out << '\n';
    }
}

struct Readings {
    std::map<std::string, std::vector<double>> values;
    bool ok = false;
};

Readings ReadBoth(const std::string& kind, const std::string& file, CQV_MivoObject* tree, int page)
{
    Readings r;
    mivora_test::TempDir dir;
    const std::string dump = dir.File("ours.txt");
    {
        std::ofstream out(dump);
        out.precision(10);
        DumpTree(tree, out, CQV_Rect<double>(-1e300, -1e300, 1e300, 1e300));
        // What shows of a PDF page (mutool's reading clips too; svgelements' does not).
        CQV_Rect<double> drawn;
        if (kind.rfind("pdf", 0) == 0 && Mivo_DrawnTreeBounds(tree, drawn))
            out << "bounds " << drawn.left << ' ' << drawn.top << ' ' << drawn.right << ' ' << drawn.bottom << '\n';
    }
    const std::string command = "/usr/bin/python3 '" + CorpusFile("corpus_reading.py") + "' " + kind + " '" + file +
                                "' '" + dump + "' " + std::to_string(page) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return r;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream in(line);
        std::string key;
        in >> key;
        double v;
        while (in >> v)
            r.values[key].push_back(v);
    }
    r.ok = pclose(pipe) == 0 && r.values.count("bbox") && r.values["bbox"].size() == 8;
    return r;
}

struct PictureComparison {
    double differing = 1.0;   // share of clearly different pixels
    double widthShare = 1.0;  // how far the ink's width and height differ, as shares
    double heightShare = 1.0;
};

// Our drawing of the tree, moved by (dx, dy), against the reference picture: the share
// of clearly different pixels, and how the extents of the ink differ.
PictureComparison ComparePictures(CQV_MivoObject* tree, const std::string& referencePng, double dx, double dy)
{
    PictureComparison result;
    CQV_ImagePng reference;
    if (!reference.LoadFromFile(referencePng.c_str()))
        return result;
    CQV_MivoGfxContext ctx;
    if (!ctx.Create(long(reference.GetWidth()), long(reference.GetHeight()), 1))
        return result;
    ctx.Clear(0xFFFFFF);
    ctx.Translate(dx, dy);
    mivora_svg_test::DrawTree(tree, ctx);
    // MIVORA_CORPUS_PICTURES=<folder> keeps both pictures for a look.
    if (const char* keep = std::getenv("MIVORA_CORPUS_PICTURES")) {
        const std::string stem = std::string(keep) + "/" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->value_param();
        ctx.SavePng((stem + "_ours.png").c_str());
        std::system(("cp '" + referencePng + "' '" + stem + "_reference.png'").c_str());
    }
    CQV_Image drawn;
    if (!ctx.CopyToImage(&drawn))
        return result;
    result.differing = mivora_svg_test::ShareOfDifferentPixels(drawn, reference, 64);
    const std::array<long, 4> ours = QV_TestInkBox(drawn), theirs = QV_TestInkBox(reference);
    // Within a pixel of smoothing at the edges, or the share.
    auto share = [](long a, long b) { return std::abs(a - b) <= 1 ? 0.0 : double(std::abs(a - b)) / double(std::max(b, 1L)); };
    result.widthShare = share(ours[2] - ours[0], theirs[2] - theirs[0]);
    result.heightShare = share(ours[3] - ours[1], theirs[3] - theirs[1]);
    return result;
}

struct CorpusCase {
    const char* name;
    const char* file;     // under data/corpus
    const char* reading;  // svg (svgelements), rsvg (rsvg-convert's drawing), pdf or pdftiles (mutool)
    double bboxTolerance; // 1/96 inch, each edge
    int contourSlack;     // closed and open counts may differ by this much
    double areaShare;     // filled area may differ by this share of the reference
    double distance;      // largest distance between the outlines, 1/96 inch
    double pixelShare;    // share of differing pixels
    bool paints = false;  // the fills' colours and gradient kinds must be those the reading gives
};

std::ostream& operator<<(std::ostream& out, const CorpusCase& c)
{
    return out << c.name;
}

// Files that agreed, and files tried, per format: printed when the corpus is done.
std::map<std::string, std::pair<int, int>>& PassCounts()
{
    static std::map<std::string, std::pair<int, int>> counts;
    return counts;
}

class ImportCorpus : public ::testing::TestWithParam<CorpusCase> {
protected:
    // The dash styles an import adds stay in the list every document shares, which
    // outlives the test otherwise.
    void TearDown() override
    {
        Mivo_DeleteStrokeLists();
        const std::string file = GetParam().file;
        std::pair<int, int>& count = PassCounts()[file.substr(0, file.find('/'))];
        count.first += HasFailure() ? 0 : 1;
        count.second += 1;
    }
    static void TearDownTestSuite()
    {
        for (const auto& [format, count] : PassCounts())
            std::printf("[ corpus   ] %s: %d of %d files agree with the independent reading\n", format.c_str(),
                        count.first, count.second);
        std::fflush(stdout);
    }
};

} // namespace

namespace {

// The rows that agree, by format, printed when the run ends.
std::map<std::string, std::pair<int, int>>& CorpusCounts()
{
    static std::map<std::string, std::pair<int, int>> counts;
    return counts;
}

class CorpusTally : public ::testing::EmptyTestEventListener {
public:
    void OnTestProgramEnd(const ::testing::UnitTest&) override
    {
        for (const auto& [format, count] : CorpusCounts())
            std::printf("import corpus, %s: %d of %d agree\n", format.c_str(), count.first, count.second);
    }
};

const bool kTallyInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CorpusTally);
    return true;
}();

// Counts the running row when it ends, however it ends.
struct RowTally {
    std::string format;
    ~RowTally()
    {
        auto& [passed, total] = CorpusCounts()[format];
        ++total;
        passed += ::testing::Test::HasFailure() ? 0 : 1;
    }
};

} // namespace

TEST_P(ImportCorpus, AgreesWithTheIndependentReading)
{
    const CorpusCase& c = GetParam();
    const std::string file = CorpusFile(c.file);
    const bool pdf = file.size() > 4 && file.compare(file.size() - 4, 4, ".pdf") == 0;
    const RowTally tally{pdf ? "PDF" : "SVG"};
    std::unique_ptr<CQV_MivoObject> tree;
    if (pdf) {
        CQV_MivoObjectImporterPdf importer;
        tree.reset(importer.ImportPage(CQV_Path(file), 0, 0));
    } else {
        CQV_MivoObjectImporterSvg importer;
        tree.reset(importer.ImportFile(CQV_Path(file), CQV_MivoObjectImporterSvg::kSvg96Dpi |
                                                           CQV_MivoObjectImporterSvg::kSvgKeepPosition));
    }
    ASSERT_TRUE(tree) << "nothing imported from " << c.file;
    Readings r = ReadBoth(c.reading, file, tree.get(), 1);
    ASSERT_TRUE(r.ok) << "the independent reading failed for " << c.file;
    const std::vector<double>& box = r.values["bbox"];
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(box[4 + i], box[i], c.bboxTolerance) << "bounding box edge " << i;
    EXPECT_NEAR(r.values["closed"][1], r.values["closed"][0], c.contourSlack) << "closed contours";
    EXPECT_NEAR(r.values["open"][1], r.values["open"][0], c.contourSlack) << "open contours";
    const double refArea = r.values["area"][0];
    EXPECT_NEAR(r.values["area"][1], refArea, c.areaShare * std::max(refArea, 1.0)) << "filled area";
    EXPECT_LT(r.values["distance"][0], c.distance) << "largest distance between the outlines";
    EXPECT_NEAR(r.values["stroke"][1], r.values["stroke"][0], 0.1 + 0.05 * r.values["stroke"][0])
        << "widest stroke";
    if (c.paints) {
        const std::vector<double>& theirs = r.values["paints_ref"];
        const std::vector<double>& ours = r.values["paints_ours"];
        EXPECT_FALSE(theirs.empty()) << "the reading found no paints";
        ASSERT_EQ(ours.size(), theirs.size()) << "paints";
        for (size_t i = 0; i < ours.size(); ++i) {
            const long a = long(ours[i]), b = long(theirs[i]);
            if (a < 0 || b < 0) {
                EXPECT_EQ(a, b) << "paint " << i << " (-1 linear, -2 radial)";
                continue;
            }
            for (int shift : {16, 8, 0})
                EXPECT_NEAR(double((a >> shift) & 0xFF), double((b >> shift) & 0xFF), 2.0)
                    << "paint " << i << ": " << std::hex << a << " against " << b;
        }
    }

    mivora_test::TempDir dir;
    const std::string png = dir.File("reference.png");
    const std::string render = pdf ? "mutool draw -q -r 96 -o '" + png + "' '" + file + "' 1 >/dev/null 2>&1"
                                   : "rsvg-convert -b white -o '" + png + "' '" + file + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(render.c_str()), 0) << render;
    const std::vector<double>& offset = r.values["offset"];
    const PictureComparison picture = ComparePictures(tree.get(), png, offset[0], offset[1]);
    EXPECT_LT(picture.differing, c.pixelShare) << "picture";
    EXPECT_LE(picture.widthShare, 0.005) << "width of the ink";
    EXPECT_LE(picture.heightShare, 0.005) << "height of the ink";
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImportCorpus,
    ::testing::Values(
        // SVG written by cairo, rsvg-convert and matplotlib, and by hand in the forms
        // LibreOffice and Inkscape write.
        CorpusCase{"svg_cairo_shapes", "svg/cairo_shapes.svg", "svg", 0.5, 0, 0.01, 0.5, 0.02},
        CorpusCase{"svg_cairo_strokes", "svg/cairo_strokes.svg", "svg", 0.5, 0, 0.01, 0.5, 0.03},
        CorpusCase{"svg_cairo_clip", "svg/cairo_clip.svg", "svg", 0.5, 0, 0.01, 0.5, 0.02},
        CorpusCase{"svg_cairo_transforms", "svg/cairo_transforms.svg", "svg", 0.5, 0, 0.01, 0.5, 0.02},
        CorpusCase{"svg_cairo_gradient", "svg/cairo_gradient.svg", "svg", 0.5, 0, 0.01, 0.5, 0.05},
        CorpusCase{"svg_rsvg_output", "svg/rsvg_output.svg", "svg", 0.5, 0, 0.01, 0.5, 0.02},
        CorpusCase{"svg_matplotlib_line", "svg/matplotlib_line.svg", "svg", 0.5, 0, 0.01, 0.5, 0.02},
        CorpusCase{"svg_matplotlib_bars", "svg/matplotlib_bars.svg", "svg", 0.5, 0, 0.01, 0.5, 0.03},
        CorpusCase{"svg_matplotlib_fill", "svg/matplotlib_fill.svg", "svg", 0.5, 0, 0.01, 0.5, 0.03},
        CorpusCase{"svg_libreoffice_style", "svg/libreoffice_style.svg", "svg", 0.5, 0, 0.01, 0.5, 0.02},
        CorpusCase{"svg_inkscape_style", "svg/inkscape_style.svg", "svg", 0.5, 0, 0.01, 0.5, 0.02},
        // The disagreements seen before: each row failed until its mend.
        CorpusCase{"svg_rotate_about_a_centre", "svg/rotate_about_centre.svg", "svg", 0.5, 0, 0.01, 0.5, 0.02},
        CorpusCase{"svg_svg2_href", "svg/svg2_href.svg", "svg", 0.5, 0, 0.01, 0.5, 0.02},
        CorpusCase{"svg_preserve_aspect_ratio", "svg/aspect_ratio.svg", "rsvg", 0.5, 0, 0.01, 0.5, 0.02},
        CorpusCase{"svg_nonzero_fill", "svg/nonzero_fill.svg", "svg", 0.5, 0, 0.01, 0.5, 0.02},
        CorpusCase{"svg_style_sheet_selectors", "svg/stylesheet_selectors.svg", "svg", 0.5, 0, 0.01, 0.5, 0.02},
        // Descendant and child selectors, weighed and ordered as browsers do (svgelements
        // matches neither: rsvg-convert's drawing and pixels decide).
        CorpusCase{"svg_style_sheet_descendants", "svg/stylesheet_descendant.svg", "rsvg", 0.5, 0, 0.01, 0.5, 0.02},
        CorpusCase{"svg_style_sheet_children", "svg/stylesheet_child.svg", "rsvg", 0.5, 0, 0.01, 0.5, 0.02},
        // Declarations marked !important outweigh the rest and the style attribute.
        CorpusCase{"svg_style_sheet_important", "svg/stylesheet_important.svg", "rsvg", 0.5, 0, 0.01, 0.5, 0.02},
        // A copy made by "use" is matched where its original stands.
        CorpusCase{"svg_style_sheet_use_copies", "svg/stylesheet_use.svg", "rsvg", 0.5, 0, 0.01, 0.5, 0.02},
        CorpusCase{"svg_symbol_through_use", "svg/symbol_use.svg", "rsvg", 0.5, 0, 0.01, 0.5, 0.02},
        CorpusCase{"svg_inherited_paint", "svg/inherited_paint.svg", "svg", 0.5, 0, 0.01, 0.5, 0.02},
        CorpusCase{"svg_picture_under_transform", "svg/picture_transform.svg", "svg", 0.5, 0, 0.01, 0.5, 0.03},
        // Viewports, paint and pictures as librsvg draws them (rsvg-convert decides):
        // slice clipped to its viewport and none stretching; a symbol's viewBox through use.
        CorpusCase{"svg_aspect_slice_and_none", "svg/aspect_slice.svg", "rsvg", 0.5, 0, 0.01, 0.5, 0.03},
        CorpusCase{"svg_symbol_viewbox_through_use", "svg/symbol_viewbox.svg", "rsvg", 0.5, 0, 0.01, 0.5, 0.03},
        // Gradients and masks paint within their shapes: the shapes and the picture decide.
        CorpusCase{"svg_gradient_units_and_href", "svg/gradient_units.svg", "rsvg", 0.5, 0, 0.01, 0.5, 0.03},
        // (The trace tells the box of what a mask covers, not what it shows: the box may
        // differ by the hidden part, the pictures and their ink decide.)
        CorpusCase{"svg_mask", "svg/mask.svg", "rsvg", 75, 2, 0.35, 60, 0.03},
        CorpusCase{"svg_inherited_style", "svg/inherited_style.svg", "rsvg", 0.5, 0, 0.01, 0.5, 0.03},
        CorpusCase{"svg_round_and_square_caps", "svg/caps.svg", "rsvg", 0.5, 0, 0.01, 0.5, 0.03},
        CorpusCase{"svg_em_units", "svg/em_units.svg", "rsvg", 0.5, 0, 0.01, 0.5, 0.03},
        CorpusCase{"svg_png_and_jpeg_pictures", "svg/pictures_png_jpeg.svg", "rsvg", 0.5, 0, 0.01, 0.5, 0.03},
        CorpusCase{"svg_matplotlib_image", "svg/matplotlib_image.svg", "rsvg", 0.5, 0, 0.01, 0.5, 0.03},
        // A pattern fill is one shape, filled with its tiles.
        CorpusCase{"svg_pattern_fill", "svg/pattern_fill.svg", "rsvg", 0.5, 0, 0.01, 0.5, 0.03},
        // matplotlib's hatches: mutool unrolls some of rsvg-convert's patterns into their
        // cells and keeps others whole, so contours and outlines cannot be counted alike;
        // the box, the area, the picture and its ink decide.
        // stroke-dashoffset: each dash starts where the offset puts it (they all began
        // at the path's start).
        CorpusCase{"svg_dash_phase", "svg/dash_phase.svg", "rsvg", 0.5, 0, 0.01, 0.5, 0.03},
        // cairo's picture painted through a surface pattern, scaled up: as sharp as
        // rsvg-convert draws it, its edges not faded and its tiles not drifting (a tile
        // of 21.33 pixels was painted every 21). rsvg-convert's reading writes the
        // one-tile square as a clipped picture, no outline: the box and the picture decide.
        CorpusCase{"svg_cairo_surface_pattern", "svg/cairo_surface_pattern.svg", "rsvg", 0.5, 1000, 1.0, 1000, 0.03},
        CorpusCase{"svg_matplotlib_hatch", "svg/matplotlib_hatch.svg", "rsvg", 0.5, 1000, 0.01, 1000, 0.03},
        // PDF written by cairo, matplotlib and ghostscript's pdfwrite. The rows marked
        // true check each fill's colour, or its gradient's kind, against mutool's trace
        // (the strokes-only page has no fill, and a tiling pattern's cells are no fills).
        CorpusCase{"pdf_cairo_shapes", "pdf/cairo_shapes.pdf", "pdf", 0.5, 0, 0.01, 0.5, 0.02, true},
        CorpusCase{"pdf_cairo_transforms", "pdf/cairo_transforms.pdf", "pdf", 0.5, 0, 0.01, 0.5, 0.02, true},
        CorpusCase{"pdf_matplotlib_line", "pdf/matplotlib_line.pdf", "pdf", 0.5, 0, 0.01, 0.5, 0.02, true},
        CorpusCase{"pdf_matplotlib_fill", "pdf/matplotlib_fill.pdf", "pdf", 0.5, 0, 0.01, 0.5, 0.03, true},
        // The disagreements seen before.
        CorpusCase{"pdf_stroke_styles_cairo", "pdf/cairo_strokes.pdf", "pdf", 0.5, 0, 0.01, 0.5, 0.03},
        CorpusCase{"pdf_stroke_styles_ghostscript", "pdf/gs_shapes.pdf", "pdf", 0.5, 0, 0.01, 0.5, 0.03, true},
        CorpusCase{"pdf_clips_are_no_shapes_cairo", "pdf/cairo_clip.pdf", "pdf", 0.5, 0, 0.01, 0.5, 0.02, true},
        CorpusCase{"pdf_clips_are_no_shapes_ghostscript", "pdf/gs_clip.pdf", "pdf", 0.5, 0, 0.01, 0.5, 0.02, true},
        CorpusCase{"pdf_shadings_without_extra_shapes", "pdf/cairo_gradient.pdf", "pdf", 0.5, 0, 0.01, 0.5, 0.05, true},
        // A tiling pattern is the fill of the shape it paints, its cell drawn once as
        // the fill's tile; the reference's cells are paths of their own, so the box,
        // the filled area and the picture decide.
        CorpusCase{"pdf_tiling_pattern", "pdf/matplotlib_bars.pdf", "pdf", 0.5, 1000, 0.15, 1000, 0.03},
        // Tiles placed by the pattern's matrix and the space it was chosen in, turned
        // and sheared (they came in at the fill's corner, unturned and unscaled). (The
        // tile, turned and sheared as the fill paints it, smooths its edges otherwise
        // than the reference: 6 % of the picture.)
        CorpusCase{"pdf_tiling_pattern_matrix_cairo", "pdf/cairo_pattern_matrix.pdf", "pdf", 0.5, 1000, 0.02, 1000, 0.07},
        CorpusCase{"pdf_tiling_pattern_matrix_ghostscript", "pdf/gs_pattern_matrix.pdf", "pdf", 0.5, 1000, 0.02, 1000, 0.07},
        // An uncoloured tiling pattern paints its cell in the colour given with scn,
        // in the base space of the pattern space (RGB, gray, CMYK): it painted black.
        CorpusCase{"pdf_uncoloured_pattern_ghostscript", "pdf/gs_uncoloured_pattern.pdf", "pdf", 0.5, 1000, 0.02, 1000, 0.07, true},
        // Shading patterns filled through scn come in as the gradient fill of their
        // shape (a shading painted at scn time filled the clip and nothing else), in the
        // pattern's space rather than the path's.
        CorpusCase{"pdf_shading_pattern_ghostscript", "pdf/gs_shading_pattern.pdf", "pdf", 0.5, 0, 0.01, 0.5, 0.03, true},
        CorpusCase{"pdf_page_rotate", "pdf/rotated_page.pdf", "pdf", 0.5, 0, 0.01, 0.5, 0.02, true},
        CorpusCase{"pdf_broken_startxref", "pdf/broken_startxref.pdf", "pdf", 0.5, 0, 0.01, 0.5, 0.02, true},
        // One fill rule for every reader (make_fill_corpus.py): a fill closes the
        // sub-paths it paints, and the non-zero rule goes by winding numbers. Stars and
        // self-crossing paths come in as the outline of what they fill, so the crossing
        // lines inside the star are no outline of ours (the distance allows for them).
        // Every /Rotate a page may have (a quarter, a half, three quarters, negative, more than a turn).
        CorpusCase{"pdf_rotate_90", "pdf/fill_rotate_90.pdf", "pdf", 0.5, 0, 0.01, 0.5, 0.03, true},
        CorpusCase{"pdf_rotate_180", "pdf/fill_rotate_180.pdf", "pdf", 0.5, 0, 0.01, 0.5, 0.03, true},
        CorpusCase{"pdf_rotate_270", "pdf/fill_rotate_270.pdf", "pdf", 0.5, 0, 0.01, 0.5, 0.03, true},
        CorpusCase{"pdf_rotate_minus_90", "pdf/fill_rotate_minus90.pdf", "pdf", 0.5, 0, 0.01, 0.5, 0.03, true},
        CorpusCase{"pdf_rotate_450", "pdf/fill_rotate_450.pdf", "pdf", 0.5, 0, 0.01, 0.5, 0.03, true},
        // One form drawn three times comes in three times; a picture clipped by a circle
        // shows only its disc.
        CorpusCase{"pdf_form_drawn_per_use_cairo", "pdf/cairo_forms_pictures.pdf", "pdf", 0.5, 0, 0.01, 0.5, 0.03, true},
        // Shadings painted with sh by pdfwrite (a stitched axial one in a rectangle, a
        // radial one in a disc) and by cairo (three stops): each fills its clip with
        // its outline and gradient, no extra shape. A form pdfwrite keeps and draws
        // three times comes in three times. These rows check the paints too: each
        // form's copy keeps its colour, each shading its kind.
        CorpusCase{"pdf_shfill_axial_radial_ghostscript", "pdf/gs_shfill.pdf", "pdf", 0.5, 0, 0.01, 0.5, 0.05, true},
        CorpusCase{"pdf_shading_stops_cairo", "pdf/cairo_shading_stops.pdf", "pdf", 0.5, 0, 0.01, 0.5, 0.05, true},
        CorpusCase{"pdf_form_drawn_per_use_ghostscript", "pdf/gs_forms.pdf", "pdf", 0.5, 0, 0.01, 0.5, 0.03, true},
        CorpusCase{"fill_open_subpath_pdf", "pdf/fill_open_subpath.pdf", "pdf", 0.5, 0, 0.01, 0.5, 0.03, true},
        CorpusCase{"fill_ghostscript_polygons", "pdf/fill_gs_polygons.pdf", "pdf", 0.5, 2, 0.01, 30, 0.03, true},
        CorpusCase{"fill_cairo_pdf", "pdf/fill_cairo.pdf", "pdf", 0.5, 2, 0.01, 30, 0.03, true},
        CorpusCase{"fill_matplotlib_pdf", "pdf/fill_matplotlib.pdf", "pdf", 0.5, 2, 0.01, 30, 0.03, true},
        CorpusCase{"fill_star_trailing_move", "svg/fill_star_trailing_move.svg", "svg", 0.5, 0, 0.01, 30, 0.03},
        CorpusCase{"fill_cairo_svg", "svg/fill_cairo.svg", "svg", 0.5, 2, 0.01, 30, 0.03},
        CorpusCase{"fill_matplotlib_svg", "svg/fill_matplotlib.svg", "svg", 0.5, 2, 0.01, 30, 0.03}),
    [](const auto& info) { return std::string(info.param.name); });

// EPS files written by other programs (Ghostscript's eps2write, cairo,
// matplotlib, hand-written files in their forms), imported and compared with
// Ghostscript's own reading of each file: pdfwrite, then mutool's trace device
// (data/eps/corpus/eps_compare.py), and Ghostscript's drawing of it at 96 dpi
// against ours. make_corpus.sh in that folder wrote them. The run prints how many
// files agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectClip.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/files/postscript/CQV_MivoObjectImporterPs.h"
#include "tests/support/TestTempDir.h"
#include "tests/toolkit/graphics/GfxTestUtil.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace ps_corpus_test {
namespace {

constexpr double kScale = 96.0 / 72.0;
constexpr int kCurveSteps = 16;

std::string Corpus(const std::string& name)
{
    return std::string(MivoraTestPath("tests/app/files/data")) + "/eps/corpus/" + name;
}

// Writes the imported contours in points, curves flattened, for the comparer.
void WriteContours(CQV_MivoObject* pGroup, const std::string& path)
{
    std::ofstream out(path);
    int nShape = 0;
    for (CQV_MivoObject* pShape : pGroup->m_Children) {
        int32_t nFill = 0;
        pShape->GetFillType(nFill);
        for (CQV_MivoSubPath* pSub : pShape->m_PathList.SubPaths()) {
            const auto& pts = pSub->m_Points;
            if (pts.empty())
                continue;
            out << (nFill == 1 ? "F " : "S ") << nShape;
            auto put = [&](double x, double y) { out << ' ' << x / kScale << ',' << y / kScale; };
            put(pts[0]->x, pts[0]->y);
            for (size_t i = 1; i < pts.size();) {
                if (pts[i]->IsControlPoint() && i + 2 < pts.size()) {
                    const CQV_MivoPoint *p0 = pts[i - 1], *p1 = pts[i], *p2 = pts[i + 1], *p3 = pts[i + 2];
                    for (int k = 1; k <= kCurveSteps; ++k) {
                        const double t = static_cast<double>(k) / kCurveSteps, u = 1 - t;
                        put(u * u * u * p0->x + 3 * u * u * t * p1->x + 3 * u * t * t * p2->x + t * t * t * p3->x,
                            u * u * u * p0->y + 3 * u * u * t * p1->y + 3 * u * t * t * p2->y + t * t * t * p3->y);
                    }
                    i += 3;
                } else {
                    put(pts[i]->x, pts[i]->y);
                    ++i;
                }
            }
            out << (pSub->IsClosed() ? " c\n" : "\n");
        }
        ++nShape;
    }
}

struct Reading {
    std::map<std::string, std::pair<double, double>> values; // name: reference, ours
    double fDistance = -1;
};

bool Compare(const std::string& eps, const std::string& contours, Reading& reading)
{
    const std::string command = "/usr/bin/python3 '" + Corpus("eps_compare.py") + "' '" + eps + "' '" + contours + "'";
    std::FILE* pPipe = popen(command.c_str(), "r");
    if (!pPipe)
        return false;
    char line[512];
    while (std::fgets(line, sizeof line, pPipe)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "distance") {
            words >> reading.fDistance;
        } else {
            double a = 0, b = 0;
            if (words >> a >> b)
                reading.values[key] = {a, b};
        }
    }
    return pclose(pPipe) == 0 && reading.fDistance >= 0;
}

struct PictureReading {
    bool ok = false;
    double differing = 1;          // share of clearly different pixels
    long inkWidth[2] = {0, 0};     // Ghostscript's, ours
    long inkHeight[2] = {0, 0};
};

// Ghostscript draws the file at 96 dpi, the area its bbox device finds painted and
// 4 points round it (some files' bounding boxes are pages of metres), leaving out
// what the import leaves out (pictures, texts: filters); ours is drawn on a picture
// as large, its ink placed where Ghostscript's begins.
PictureReading CompareWithGhostscript(CQV_MivoObject* tree, const std::string& eps, const std::string& filters,
                                      const std::string& folder, const std::string& stem)
{
    PictureReading r;
    const std::string gs = "gs -q -dSAFER -dNOPAUSE -dBATCH " + filters + " ";
    double box[4] = {0, 0, 0, 0};
    {
        std::FILE* pipe = popen((gs + "-sDEVICE=bbox '" + eps + "' 2>&1").c_str(), "r");
        if (!pipe)
            return r;
        char line[256];
        bool found = false;
        while (std::fgets(line, sizeof line, pipe))
            found = found || std::sscanf(line, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &box[0], &box[1], &box[2],
                                         &box[3]) == 4;
        if (pclose(pipe) != 0 || !found)
            return r;
    }
    const std::string png = folder + "/gs.png";
    char area[256];
    std::snprintf(area, sizeof area,
                  "-dDEVICEWIDTHPOINTS=%.3f -dDEVICEHEIGHTPOINTS=%.3f -dFIXEDMEDIA -c '<</Install {%.3f %.3f translate}>> "
                  "setpagedevice' -f ",
                  box[2] - box[0] + 8, box[3] - box[1] + 8, 4 - box[0], 4 - box[1]);
    const std::string command = gs + "-r96 -dGraphicsAlphaBits=4 -dTextAlphaBits=4 -sDEVICE=png16m -o '" + png +
                                "' " + area + "'" + eps + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return r;
    CQV_ImagePng reference;
    if (!reference.LoadFromFile(png.c_str()))
        return r;
    const long w = long(reference.GetWidth()), h = long(reference.GetHeight());
    const std::array<long, 4> theirs = QV_TestInkBox(reference);
    // First where our ink lies, then drawn again with it in Ghostscript's place.
    CQV_Rect<double> b = tree->m_Bounds;
    // The first drawing holds the whole tree: its bounds may take in paint that shows
    // no ink (a white page behind the drawing) and reach far past Ghostscript's ink.
    auto draw = [&](double dx, double dy, CQV_Image& out, long cw = 0, long ch = 0) {
        CQV_MivoGfxContext ctx;
        if (!ctx.Create(std::max(w, cw) + 64, std::max(h, ch) + 64, 1))
            return false;
        ctx.Clear(0xFFFFFF);
        ctx.Translate(dx, dy);
        Mivo_DrawTreeWithClips(tree, ctx);
        if (const char* keep = std::getenv("MIVORA_EPS_PICTURES")) {
            ctx.SavePng((std::string(keep) + "/" + stem + "_ours.png").c_str());
            std::system(("cp '" + png + "' '" + std::string(keep) + "/" + stem + "_gs.png'").c_str());
        }
        return ctx.CopyToImage(&out);
    };
    CQV_Image first;
    if (!draw(32 - b.left, 32 - b.top, first, long(b.right - b.left) + 2, long(b.bottom - b.top) + 2))
        return r;
    const std::array<long, 4> probe = QV_TestInkBox(first);
    // Registered to a quarter pixel: the two drawings place their ink independently.
    const double x0 = 32 - b.left + double(theirs[0] - probe[0]), y0 = 32 - b.top + double(theirs[1] - probe[1]);
    CQV_Image drawn;
    double best = 2, bestX = x0, bestY = y0;
    for (double step : {0.5, 0.25}) {
        const double cx = bestX, cy = bestY;
        for (int j = -2; j <= 2; ++j)
            for (int i = -2; i <= 2; ++i) {
                CQV_Image trial;
                if (!draw(cx + i * step, cy + j * step, trial))
                    return r;
                const double share = QV_TestShareOfDifferentPixels(trial, reference, 64);
                if (share < best)
                    best = share, bestX = cx + i * step, bestY = cy + j * step;
            }
    }
    if (!draw(bestX, bestY, drawn))
        return r;
    const std::array<long, 4> ours = QV_TestInkBox(drawn);
    r.differing = best;
    r.inkWidth[0] = theirs[2] - theirs[0], r.inkWidth[1] = ours[2] - ours[0];
    r.inkHeight[0] = theirs[3] - theirs[1], r.inkHeight[1] = ours[3] - ours[1];
    r.ok = true;
    return r;
}

struct Case {
    const char* file;
    int64_t nPictures;   // pictures the import leaves out
    int64_t nTexts;      // text runs left out, at least
    double fAreaPercent; // filled area within this share
    int64_t nPatterns = 0; // pattern fills whose cells are left out (the outline comes in)
    double fPixelShare = 0.03; // share of pixels that may differ from Ghostscript's drawing
    // What our drawing is known to lack (another reader's fault, still open): the
    // picture is compared and told, and the file counts as agreeing only when it
    // agrees all the same.
    const char* knownApart = nullptr;
    // The import draws the pattern cells, which Ghostscript's PDF keeps as one
    // tile: only the drawing is compared.
    bool bCellsDrawn = false;
};

void PrintTo(const Case& c, std::ostream* pOut)
{
    *pOut << c.file;
}

class EpsCorpus : public ::testing::TestWithParam<Case> {
public:
    static void TearDownTestSuite()
    {
        std::printf("[ corpus   ] eps: %d of %d files agree with Ghostscript's reading and drawing\n", s_Passed, s_Run);
        std::fflush(stdout);
    }

protected:
    void TearDown() override
    {
        ++s_Run;
        s_Passed += HasFailure() || m_bDrawnApart ? 0 : 1;
    }
    static int s_Run, s_Passed;
    bool m_bDrawnApart = false;
};
int EpsCorpus::s_Run = 0;
int EpsCorpus::s_Passed = 0;

TEST_P(EpsCorpus, ImportsAsGhostscriptReadsIt)
{
    const Case& c = GetParam();
    const std::string path = Corpus(c.file);
    CQV_MivoObjectImporterPs importer;
    std::unique_ptr<CQV_MivoObject> group(importer.ImportFile(CQV_Path(path.c_str()), 0));
    ASSERT_TRUE(group) << "refused, stop code " << importer.m_nStopCode;
    EXPECT_EQ(importer.m_nStopCode, 0);
    EXPECT_EQ(importer.m_nPicturesLeftOut, c.nPictures);
    EXPECT_GE(importer.m_nTextsLeftOut, c.nTexts);
    EXPECT_EQ(importer.m_nPatternsLeftOut, c.nPatterns);
    EXPECT_EQ(importer.GetReport().GetOmitted(QV_ImportOmission::kPatterns), c.nPatterns);
    mivora_test::TempDir dir;
    const std::string contours = dir.path + "/ours.txt";
    WriteContours(group.get(), contours);
    Reading reading;
    if (!c.bCellsDrawn) {
        ASSERT_TRUE(Compare(path, contours, reading)) << "eps_compare.py failed (gs, mutool, python3-shapely)";
        const auto& v = reading.values;
        // Sizes in points; the two sides flatten curves alike.
        EXPECT_NEAR(v.at("w").second, v.at("w").first, 0.5) << "width";
        EXPECT_NEAR(v.at("h").second, v.at("h").first, 0.5) << "height";
        EXPECT_EQ(v.at("closed").second, v.at("closed").first) << "closed contours";
        EXPECT_EQ(v.at("open").second, v.at("open").first) << "open contours";
        const double fArea = v.at("area").first;
        EXPECT_NEAR(v.at("area").second, fArea, fArea * c.fAreaPercent / 100.0 + 0.5) << "filled area";
        EXPECT_LT(reading.fDistance, 0.5) << "largest distance between the outlines";
    }

    // Drawn as Ghostscript draws it without what the import leaves out (and says
    // so): within the share of pixels, the ink's size within 0.5 % (a pixel of
    // smoothing at each edge allowed).
    std::string stem = c.file;
    stem = stem.substr(0, stem.find('.'));
    std::string filters;
    if (c.nPictures > 0)
        filters += "-dFILTERIMAGE ";
    if (c.nTexts > 0)
        filters += "-dFILTERTEXT ";
    const PictureReading picture = CompareWithGhostscript(group.get(), path, filters, dir.path, stem);
    ASSERT_TRUE(picture.ok) << "gs could not draw " << c.file;
    auto inkAlike = [](const long* ink) { return std::abs(ink[1] - ink[0]) <= std::max(2L, long(ink[0] * 0.005)); };
    if (c.knownApart) {
        m_bDrawnApart = !(picture.differing < c.fPixelShare && inkAlike(picture.inkWidth) && inkAlike(picture.inkHeight));
        std::printf("[ known    ] %s: %.1f %% of the picture differs (%s)\n", c.file, picture.differing * 100,
                    c.knownApart);
        return;
    }
    EXPECT_LT(picture.differing, c.fPixelShare) << "picture";
    for (const long* ink : {picture.inkWidth, picture.inkHeight})
        EXPECT_TRUE(inkAlike(ink)) << "ink " << ink[0] << " vs " << ink[1];
}

// Each row once failed: arcs added nothing, rectfill was unknown, a missing
// "%%EndComments" lost the first token, eps2write files came in ten times too
// large, and a picture's data was read as program text.
const Case kCases[] = {
    {"hand_arcs.eps", 0, 0, 1.0},
    {"hand_rects.eps", 0, 0, 1.0},
    // Strokes came in as hairlines: a 3-point dashed line with round caps, square
    // caps and miter and round joins, a dashed stroke under a scaled matrix; an
    // even-odd ring.
    {"hand_strokes.eps", 0, 0, 1.0},
    // Clips were not applied: a rectclip over a larger fill, a round clip over
    // stripes and a stroke, an even-odd clip, initclip and "clip fill".
    {"hand_clips.eps", 0, 0, 1.0},
    {"hand_no_end_comments.eps", 0, 0, 1.0},
    {"hand_inline_picture.eps", 2, 0, 1.0},
    {"hand_hex_image.eps", 1, 0, 1.0},
    {"gs_eps2write_shapes.eps", 0, 0, 1.0},
    {"gs_eps2write_compressed.eps", 0, 0, 1.0},
    {"gs_eps2write_from_cairo_pdf.eps", 0, 0, 1.0},
    // Its white page reaches past the ink: the comparer's first drawing cut the
    // circle off and placed ours wrongly.
    {"gs_eps2write_from_mpl_pdf.eps", 1, 1, 1.0},
    // A form in the prolog was counted as a picture left out and not drawn.
    {"gs_ps2write_forms.ps", 0, 0, 1.0},
    // A hatch fill painted its outline in the colour before it, and nobody was told.
    {"gs_eps2write_from_mpl_hatch.eps", 0, 0, 1.0, 1, 0.03, "pattern cells left out"},
    {"gs_eps2write_from_cairo_forms.eps", 0, 0, 1.0, 1, 0.03, "pattern cells left out"},
    {"cairo_eps_paths.eps", 0, 0, 1.0},
    {"cairo_eps_picture.eps", 1, 0, 1.0},
    {"mpl_patches.eps", 0, 0, 1.0},
    {"mpl_lines.eps", 0, 0, 1.0},
    {"mpl_picture.eps", 1, 0, 1.0},
    {"mpl_bars_text.eps", 0, 1, 1.0},
    // Pattern cells were left out: a coloured checker by setpattern, an uncoloured
    // hatch by setcolor in a pattern space over a disc, turned dots over an even-odd
    // frame after a translate.
    {"hand_patterns.eps", 0, 0, 1.0, 0, 0.03, nullptr, true},
    // Every matrix, colour, line-parameter, device, path, painting and clipping
    // operator as drawing programs use them.
    {"hand_matrix.eps", 0, 0, 1.0},
    {"hand_colours.eps", 0, 0, 1.0},
    {"hand_line_params.eps", 0, 0, 1.0},
    {"hand_device.eps", 0, 0, 1.0},
    {"hand_paths.eps", 0, 0, 1.0},
    {"hand_painting.eps", 2, 0, 1.0},
    {"hand_clip_nested.eps", 0, 0, 1.0},
    {"cairo_ps_shapes.ps", 0, 0, 1.0},
    {"cairo_eps_dashes.eps", 0, 0, 1.0},
    {"cairo_eps_clip.eps", 0, 0, 1.0},
    {"cairo_eps_transforms.eps", 0, 0, 1.0},
    {"mpl_scatter.eps", 0, 0, 1.0},
    {"mpl_fill_between.eps", 0, 0, 1.0},
    {"mpl_pie.eps", 0, 0, 1.0},
    {"mpl_dashes.eps", 0, 0, 1.0},
    {"gs_eps2write_strokes.eps", 0, 0, 1.0},
    {"gs_ps2write_shapes.ps", 0, 0, 1.0},
    {"gs_ps2write_strokes.ps", 0, 0, 1.0},
    {"gs_eps2write_from_cairo_ps.eps", 0, 0, 1.0},
};

INSTANTIATE_TEST_SUITE_P(Files, EpsCorpus, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.file;
    name = name.substr(0, name.find('.'));
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

} // namespace
} // namespace ps_corpus_test

// EPS files written by other programs (Ghostscript's eps2write, cairo,
// matplotlib, hand-written files in their forms), imported and compared with
// Ghostscript's own reading of each file: pdfwrite, then mutool's trace device
// (data/eps/corpus/eps_compare.py). make_corpus.sh in that folder wrote them.
#include <gtest/gtest.h>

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
#include "app/document/CQV_MivoObjectShape.h"
#include "app/files/postscript/CQV_MivoObjectImporterPs.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/CQV_Path.h"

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

struct Case {
    const char* file;
    int64_t nPictures;   // pictures the import leaves out
    int64_t nTexts;      // text runs left out, at least
    double fAreaPercent; // filled area within this share
    int64_t nPatterns = 0; // pattern fills whose cells are left out (the outline comes in)
};

void PrintTo(const Case& c, std::ostream* pOut)
{
    *pOut << c.file;
}

class EpsCorpus : public ::testing::TestWithParam<Case> {};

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

// Each row once failed: arcs added nothing, rectfill was unknown, a missing
// "%%EndComments" lost the first token, eps2write files came in ten times too
// large, and a picture's data was read as program text.
const Case kCases[] = {
    {"hand_arcs.eps", 0, 0, 1.0},
    {"hand_rects.eps", 0, 0, 1.0},
    {"hand_no_end_comments.eps", 0, 0, 1.0},
    {"hand_inline_picture.eps", 2, 0, 1.0},
    {"gs_eps2write_shapes.eps", 0, 0, 1.0},
    {"gs_eps2write_compressed.eps", 0, 0, 1.0},
    {"gs_eps2write_from_cairo_pdf.eps", 0, 0, 1.0},
    {"gs_eps2write_from_mpl_pdf.eps", 1, 1, 1.0},
    // A form in the prolog was counted as a picture left out and not drawn.
    {"gs_ps2write_forms.ps", 0, 0, 1.0},
    // A hatch fill painted its outline in the colour before it, and nobody was told.
    {"gs_eps2write_from_mpl_hatch.eps", 0, 0, 1.0, 1},
    {"gs_eps2write_from_cairo_forms.eps", 0, 0, 1.0, 1},
    {"cairo_eps_paths.eps", 0, 0, 1.0},
    {"cairo_eps_picture.eps", 1, 0, 1.0},
    {"mpl_patches.eps", 0, 0, 1.0},
    {"mpl_lines.eps", 0, 0, 1.0},
    {"mpl_picture.eps", 1, 0, 1.0},
    {"mpl_bars_text.eps", 0, 1, 1.0},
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

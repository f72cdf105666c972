/*
 * Exports small pages to HP-GL plotter text and compares that text, then has the project's
 * importer and hp2xx read it back. PltFixture owns the document, page and options; Export writes
 * the target and returns its text. Lengths scale from 96 document units to 1016 plotter units per
 * inch, so 96 becomes 1016 and 192 becomes 2032, with y still growing downward unless another
 * origin is chosen. PU moves the lifted pen to a start point, PD draws to a point, and a fixed
 * header and footer enclose the drawing.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/export/CQV_MivoObjectExporterPlt.h"
#include "app/files/plt/CQV_MivoObjectImporterPlt.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "tests/support/TestTempDir.h"

namespace {

CQV_MivoObjectShape* PltSquare(double x, double y, double size)
{
    auto* s = new CQV_MivoObjectShape;
    s->m_PathList.MoveTo(0, x, y);
    s->m_PathList.LineTo(x + size, y);
    s->m_PathList.LineTo(x + size, y + size);
    s->m_PathList.LineTo(x, y + size);
    s->m_PathList.EndPath(1);
    return s;
}

std::string PltReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

size_t PltCount(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

struct PltFixture {
    mivora_test::TempDir dir;
    CQV_MivoData document{nullptr};
    CQV_MivoPage page{nullptr};
    CQV_MivoObjectExporterOptions options;
    std::string target = dir.File("out.plt");

    std::string Export()
    {
        CQV_MivoObjectExporterPlt exporter;
        // EXPECT, not ASSERT, because the function returns a value; after a failed export the text
        // is whatever the target holds, empty if there is no file.
        EXPECT_TRUE(exporter.ExportFile(&document, &page, CQV_Path(target), &options));
        return PltReadAll(target);
    }
};

// The ink box of a binary PBM picture: left, top, right, bottom pixel.
bool PltPbmInk(const std::string& path, long box[4], long* pWidth, long* pHeight)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    long w = 0, h = 0;
    in >> magic >> w >> h;
    // Exactly one white-space byte separates the height from the pixel data; left unread it would
    // shift the picture by eight pixels.
    in.get();
    if (magic != "P4" || w <= 0 || h <= 0)
        return false;
    // Rows are padded to whole bytes, the leftmost pixel in the highest bit and 1 meaning ink: x =
    // 10 is byte 1, mask 0x80 >> 2 = 0x20.
    const long rowBytes = (w + 7) / 8;
    std::vector<unsigned char> bits(size_t(rowBytes * h));
    in.read(reinterpret_cast<char*>(bits.data()), std::streamsize(bits.size()));
    // An inverted box: the first ink pixel replaces all four sides, and a right side still at -1
    // means a blank picture.
    box[0] = w, box[1] = h, box[2] = -1, box[3] = -1;
    for (long y = 0; y < h; ++y)
        for (long x = 0; x < w; ++x)
            if (bits[size_t(y * rowBytes + x / 8)] & (0x80 >> (x % 8))) {
                box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
                box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
            }
    *pWidth = w, *pHeight = h;
    return box[2] >= 0;
}

} // namespace

TEST(PltExporter, EmptyPageIsHeaderAndFooterOnly)
{
    PltFixture f;
    EXPECT_EQ(f.Export(), "IN;VS32,1;PW0.350,1;P0;PU0,0;!PG;");
    EXPECT_DOUBLE_EQ(f.options.fWidth, 12.0);
}

TEST(PltExporter, ClosedSquareReturnsToItsStart)
{
    PltFixture f;
    f.page.m_pRoot->AddChild(PltSquare(96, 192, 96));
    const std::string text = f.Export();
    EXPECT_NE(text.find("P0;PU1016,2032;PD2032,2032;PD2032,3048;PD1016,3048;PD1016,2032;PU0,0;!PG;"),
              std::string::npos)
        << text;
    // One lift goes to the start and one belongs to the footer; the closing side is drawn without
    // lifting.
    EXPECT_EQ(PltCount(text, "PU"), 2u);
}

TEST(PltExporter, CurvesAreFlattenedByTheResolution)
{
    // The counts fit chords of about 10, 30 and 40 plotter units for high, normal and low, rounded
    // down: 1016 / 10 gives 101, 910 / 30 gives 30, 1016 / 40 gives 25. The short curve is 5 *
    // 1016 / 96 = 53 units, less than two chords of 40, and still gets three.
    struct {
        const char* name;
        int64_t resolution;
        double length; // document units of a straight cubic
        size_t points;
    } cases[] = {{"high, 1016 units", 2, 96, 101}, {"normal, 910 units", 1, 86, 30},
                 {"low, shorter than three chords", 0, 5, 3}, {"unknown value acts as low", 7, 96, 25}};
    for (const auto& c : cases) {
        PltFixture f;
        auto* s = new CQV_MivoObjectShape;
        s->m_PathList.MoveTo(0, 0, 0);
        // Control points at thirds make the cubic a straight line of known length. The path is
        // then left open so that no closing PD adds to the count.
        s->m_PathList.CurveTo(c.length / 3, 0, 2 * c.length / 3, 0, c.length, 0);
        s->m_PathList.EndPath(0);
        f.page.m_pRoot->AddChild(s);
        f.options.nCurveResolution = c.resolution;
        const std::string text = f.Export();
        EXPECT_EQ(PltCount(text, "PD"), c.points) << c.name << "\n" << text;
    }
}

TEST(PltExporter, OriginCornerMirrorsThePairs)
{
    // A mirrored value is the mat size less the plain one: 12 inches are 12192 units and 24 are
    // 24384, so 12192 - 1016 = 11176 and 24384 - 2032 = 22352. With the sides exchanged x is taken
    // from 24384 and y from 12192, giving 23368 and 10160.
    struct {
        const char* name;
        int64_t origin;
        int32_t orientation;
        const char* start;
    } cases[] = {{"top left", 0, 0, "PU1016,2032;"},
                 {"top right", 1, 0, "PU11176,2032;"},
                 {"bottom left", 2, 0, "PU1016,22352;"},
                 // A vertical document exchanges the mat's sides; 12 x 24 inches here.
                 {"bottom right, vertical", 3, 1, "PU23368,10160;"}};
    for (const auto& c : cases) {
        PltFixture f;
        f.document.m_MatWidth = 12000, f.document.m_MatHeight = 24000;
        f.document.m_Orientation = c.orientation;
        f.page.m_pRoot->AddChild(PltSquare(96, 192, 96));
        f.options.nPlotterOrigin = c.origin;
        const std::string text = f.Export();
        EXPECT_NE(text.find(c.start), std::string::npos) << c.name << "\n" << text;
        EXPECT_NE(text.find("PU0,0;!PG;"), std::string::npos) << c.name;
    }
}

TEST(PltExporter, HiddenObjectsImagesAndEmptyGroupsWriteNothing)
{
    PltFixture f;
    auto* hidden = PltSquare(0, 0, 10);
    hidden->SetVisible(false);
    f.page.m_pRoot->AddChild(hidden);
    f.page.m_pRoot->AddChild(new CQV_MivoObjectImage);
    f.page.m_pRoot->AddChild(new CQV_MivoObjectGroup);
    auto* layer = new CQV_MivoObjectGroup;
    layer->m_Type = kMivoTypeFolder;
    layer->AddChild(PltSquare(0, 0, 10));
    // The square inside stays visible itself; hiding the layer alone must keep it out.
    layer->SetVisible(false);
    f.page.m_pRoot->AddChild(layer);
    EXPECT_EQ(f.Export(), "IN;VS32,1;PW0.350,1;P0;PU0,0;!PG;");
}

TEST(PltExporter, BadUnitsAndUnwritablePathsFail)
{
    PltFixture f;
    CQV_MivoObjectExporterPlt exporter;
    EXPECT_FALSE(exporter.ExportFile(&f.document, nullptr, CQV_Path(f.target), &f.options));
    // Plotter units of 0 or less used to collapse or mirror every coordinate.
    f.options.nPlotterUnits = 0;
    EXPECT_FALSE(exporter.ExportFile(&f.document, &f.page, CQV_Path(f.target), &f.options));
    // Put back to a valid value so that the next failure comes from the missing folder.
    f.options.nPlotterUnits = 1016;
    EXPECT_FALSE(exporter.ExportFile(&f.document, &f.page, CQV_Path(f.dir.File("no/x.plt")), &f.options));
    std::ifstream none(f.target);
    EXPECT_FALSE(none.good());
}

TEST(PltExporter, OurImporterAndHp2xxReadTheSameOutlines)
{
    PltFixture f;
    f.page.m_pRoot->AddChild(PltSquare(96, 96, 192));
    f.page.m_pRoot->AddChild(PltSquare(384, 96, 96));
    const std::string text = f.Export();

    CQV_MivoObjectImporterPlt importer;
    std::unique_ptr<CQV_MivoObject> shape(importer.ImportFile(CQV_Path(f.target), 0));
    ASSERT_TRUE(shape);
    EXPECT_EQ(importer.m_nTotalSegments, 8);
    CQV_Rect<double> r;
    ASSERT_TRUE(Mivo_SvgTreeBounds(shape.get(), r));
    // The squares together span x 96 to 480 and y 96 to 288; position is not compared.
    EXPECT_NEAR(r.right - r.left, 384, 0.5);
    EXPECT_NEAR(r.bottom - r.top, 192, 0.5);

    // hp2xx at its true size and 96 dots per inch draws one pixel per document unit.
    const std::string pbm = f.dir.File("r.pbm");
    ASSERT_EQ(std::system(("hp2xx -q -t -d 96 -m pbm -f '" + pbm + "' '" + f.target + "' >/dev/null 2>&1").c_str()),
              0);
    long box[4] = {}, w = 0, h = 0;
    ASSERT_TRUE(PltPbmInk(pbm, box, &w, &h));
    EXPECT_NEAR(box[2] - box[0], 384, 4);
    EXPECT_NEAR(box[3] - box[1], 192, 4);
}

TEST(PltExporter, PenWidthKeepsItsDecimalPointInAnyLocale)
{
    // Under a locale with a decimal comma the header read "PW0,350", which plotters reject.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because a later setlocale call may overwrite the text the pointer
    // refers to.
    const std::string saved = previous ? previous : "C";
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    PltFixture f;
    f.options.fPenWidth = 0.5;
    const std::string text = f.Export();
    // Restored before the check, so a failure cannot leave the changed locale to later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text, "IN;VS32,1;PW0.500,1;P0;PU0,0;!PG;") << (comma ? "with a comma locale" : "no comma locale installed");
}

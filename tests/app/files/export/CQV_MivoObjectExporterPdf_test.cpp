/*
 * Exports small in-memory pages to PDF and judges the files with outside tools: qpdf for validity
 * and plain text, Ghostscript for the ink box, Poppler for rendered pixels. PdfExportFixture holds
 * the document, page, options and target that Export hands to the exporter, which writes the page
 * size back into the options. Tests add shapes to the page root, set options, export, then read
 * the target through the helpers. Document units are 1/96 inch with y downward and PDF points 1/72
 * inch with y upward, so on the 12-inch mat x becomes 0.75x and y becomes 864 - 0.75y.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectClip.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/files/export/CQV_MivoObjectExporterPdf.h"
#include "app/files/export/CQV_MivoObjectExporterSvg.h"
#include "app/files/pdf/CQV_MivoObjectImporterPdf.h"
#include "app/files/pdf/CQV_PdfWriter.h"
#include "app/document/CQV_MivoTilingData.h"
#include "tests/app/files/export/RegMarksTestCutter_p.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/graphics/CQV_ImageJpg.h"
#include "toolkit/graphics/CQV_ImagePng.h"

namespace {

// The fill and stroke arguments decide whether the red fill colour and the blue stroke colour are
// painted, 0 being none. The corners run top left, top right, bottom right, bottom left, and tests
// expect the line operators in that order.
CQV_MivoObjectShape* PdfExportRect(double x, double y, double w, double h, int32_t fill, int32_t stroke)
{
    auto* s = new CQV_MivoObjectShape;
    s->m_PathList.MoveTo(0, x, y);
    s->m_PathList.LineTo(x + w, y);
    s->m_PathList.LineTo(x + w, y + h);
    s->m_PathList.LineTo(x, y + h);
    s->m_PathList.EndPath(1);
    s->SetFillType(fill);
    s->SetFillColor(CQV_Color(1.0, 0.0, 0.0));
    s->SetStrokeType(stroke);
    s->SetStrokeColor(CQV_Color(0.0, 0.0, 1.0));
    return s;
}

// Returns the shell's raw status, of which only 0 is meaningful: the tool was found and succeeded.
// The redirection is appended last and would override one inside the command, which is why the
// pdfinfo calls that keep their output use std::system directly.
int PdfRunTool(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str());
}

std::string PdfReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// The file with its streams uncompressed, as text.
std::string PdfPlainText(const std::string& path, const std::string& dir)
{
    // Object streams are switched off so that objects packed in them appear as text too. Any
    // non-zero status from qpdf, which includes its status for warnings, gives an empty string.
    const std::string plain = dir + "/plain.pdf";
    if (PdfRunTool("qpdf --qdf --object-streams=disable '" + path + "' '" + plain + "'") != 0)
        return {};
    return PdfReadAll(plain);
}

// Gives the painted area as left, bottom, right, top in points, y upward. Ghostscript's bbox
// device reports on the error stream, hence the 2>&1. With several pages the last box wins.
bool PdfInkBox(const std::string& path, double box[4])
{
    const std::string command = "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=bbox '" + path + "' 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    char line[256];
    bool found = false;
    // In a scanf format %% matches one percent sign, so four of them match the two that start the
    // line. The plain BoundingBox line holds whole numbers, too coarse for the 0.1 point
    // tolerances.
    while (std::fgets(line, sizeof line, pipe))
        if (std::sscanf(line, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &box[0], &box[1], &box[2], &box[3]) == 4)
            found = true;
    // pclose stands first so that the pipe is closed and the child reaped even when no box was
    // found; with the operands swapped a missing box would skip it.
    return pclose(pipe) == 0 && found;
}

struct PdfExportFixture {
    // Declared before target, whose initialiser calls dir.File: members are initialised in
    // declaration order.
    mivora_test::TempDir dir;
    CQV_MivoData document{nullptr};
    CQV_MivoPage page{nullptr};
    CQV_MivoObjectExporterOptions options;
    std::string target = dir.File("out.pdf");

    bool Export()
    {
        CQV_MivoObjectExporterPdf exporter;
        return exporter.ExportFile(&document, &page, CQV_Path(target), &options);
    }
};

} // namespace

TEST(PdfExporter, PageIsTheMatAndPointsTurnUpward)
{
    PdfExportFixture f;
    // The far corner (192, 144) lands at x = 192 * 0.75 = 144 and y = 864 - 144 * 0.75 = 756. Fill
    // and stroke are both on, which calls for the single operator B*.
    f.page.m_pRoot->AddChild(PdfExportRect(96, 96, 96, 48, 1, 1));
    ASSERT_TRUE(f.Export());
    EXPECT_DOUBLE_EQ(f.options.fWidth, 12.0);
    EXPECT_DOUBLE_EQ(f.options.fHeight, 12.0);
    EXPECT_EQ(PdfRunTool("qpdf --check '" + f.target + "'"), 0);
    const std::string text = PdfPlainText(f.target, f.dir.path);
    ASSERT_EQ(std::system(("pdfinfo '" + f.target + "' > '" + f.dir.File("info") + "' 2>&1").c_str()), 0);
    EXPECT_NE(PdfReadAll(f.dir.File("info")).find("864 x 864 pts"), std::string::npos);
    // On a 12-inch mat the document point (96, 96) is (72, 792) on the page.
    const char* sequence[] = {"q\n", "0.0000 0.0000 1.0000 RG", "0.7500 w", "1.0000 0.0000 0.0000 rg",
                              "72.0000 792.0000 m", "144.0000 792.0000 l", "144.0000 756.0000 l",
                              "72.0000 756.0000 l", "h\n", "B*", "Q\n"};
    // Each search starts where the previous operator was found, so the list checks order as well
    // as presence, while other operators may stand in between.
    size_t at = 0;
    for (const char* op : sequence) {
        at = text.find(op, at);
        ASSERT_NE(at, std::string::npos) << op << "\n" << text;
    }
}

TEST(PdfExporter, DrawingMatchesGhostscriptAndPoppler)
{
    PdfExportFixture f;
    // Filled without a stroke, so no line width widens the ink box. The top at 192 and the bottom
    // at 288 are 144 and 216 points below the page top; the box lists the bottom edge, 864 - 216 =
    // 648, before the top one, 720.
    f.page.m_pRoot->AddChild(PdfExportRect(96, 192, 192, 96, 1, 0));
    ASSERT_TRUE(f.Export());
    double box[4] = {};
    ASSERT_TRUE(PdfInkBox(f.target, box));
    EXPECT_NEAR(box[0], 72, 0.1);
    EXPECT_NEAR(box[1], 864 - 216, 0.1);
    EXPECT_NEAR(box[2], 216, 0.1);
    EXPECT_NEAR(box[3], 864 - 144, 0.1);

    // At 96 pixels per inch the rendering's pixels are document units.
    ASSERT_EQ(PdfRunTool("pdftocairo -png -r 96 -singlefile '" + f.target + "' '" + f.dir.File("r") + "'"), 0);
    CQV_ImagePng png;
    ASSERT_TRUE(png.LoadFromFile(f.dir.File("r.png").c_str()));
    EXPECT_EQ(png.GetWidth(), 1152u);
    // Packed pixels carry red in the lowest byte, so 0x0000FF is red. The rectangle covers x 96 to
    // 288 and y 192 to 288: the second probe lies 6 pixels left of it and the third 7 below, near
    // enough to reveal a shift.
    struct {
        const char* name;
        long x, y;
        uint32_t colour;
    } probes[] = {{"inside", 190, 240, 0xFF0000FFu & 0xFFFFFF}, {"left of it", 90, 240, 0xFFFFFF},
                  {"below it", 190, 295, 0xFFFFFF}};
    for (const auto& p : probes) {
        uint32_t packed = 0;
        ASSERT_TRUE(png.GetPixel(p.x, p.y, &packed)) << p.name;
        EXPECT_EQ(packed & 0xFFFFFF, p.colour) << p.name;
    }
}

TEST(PdfExporter, OurImporterReadsTheSameBounds)
{
    PdfExportFixture f;
    f.page.m_pRoot->AddChild(PdfExportRect(96, 96, 96, 48, 0, 1));
    f.page.m_pRoot->AddChild(PdfExportRect(300, 250, 150, 100, 1, 0));
    ASSERT_TRUE(f.Export());
    CQV_MivoObjectImporterPdf importer;
    std::unique_ptr<CQV_MivoObject> root(importer.ImportPage(CQV_Path(f.target), 0, 0));
    ASSERT_TRUE(root);
    double l = 0, r = 0, t = 0, b = 0;
    root->GetExtents(&l, &r, &t, &b);
    double el = 0, er = 0, et = 0, eb = 0;
    f.page.m_pRoot->GetExtents(&el, &er, &et, &eb);
    // Only width and height are compared, so the importer may place the result elsewhere. The two
    // outlines together span x 96 to 450 and y 96 to 350.
    EXPECT_NEAR(r - l, er - el, 0.05);
    EXPECT_NEAR(b - t, eb - et, 0.05);
}

TEST(PdfExporter, LeavesOutWhatIsNotShown)
{
    struct {
        const char* name;
        bool hideLayer;
        bool selectedOnly;
    } cases[] = {{"hidden layer", true, false}, {"selected only, nothing selected", false, true}};
    for (const auto& c : cases) {
        PdfExportFixture f;
        auto* layer = new CQV_MivoObjectGroup;
        layer->AddChild(PdfExportRect(96, 96, 96, 48, 1, 1));
        f.page.m_pRoot->AddChild(layer);
        if (c.hideLayer)
            layer->SetVisible(false);
        // With nothing selected the export still succeeds and yields a page without paths.
        f.options.bSelectedOnly = c.selectedOnly;
        ASSERT_TRUE(f.Export()) << c.name;
        const std::string text = PdfPlainText(f.target, f.dir.path);
        // Needed before the next check: the empty text of a failed qpdf run holds no path operator
        // either and would pass unnoticed.
        ASSERT_FALSE(text.empty()) << c.name;
        EXPECT_EQ(text.find(" m\n"), std::string::npos) << c.name << "\n" << text;
    }
}

TEST(PdfExporter, DashedShapesAreNotFilledAndGradientsGetAColour)
{
    CQV_MivoStroke dashes;
    dashes.m_Lengths[0] = dashes.m_Lengths[1] = 5;
    dashes.m_Count = 2;
    // The gradient case sets fill type 3 without giving the shape a gradient, so the shape's plain
    // fill colour, red, must appear. The dashed case asks for fill and stroke, yet only the stroke
    // operator S may be written.
    struct {
        const char* name;
        int32_t fill, stroke;
        bool dashed;
        const char* present;
        const char* absent;
    } cases[] = {
        // A gradient fill used to be painted with no colour at all, black in viewers.
        {"gradient", 3, 0, false, "1.0000 0.0000 0.0000 rg", "B*"},
        {"dashed", 1, 1, true, "\nS\n", "B*"},
    };
    for (const auto& c : cases) {
        PdfExportFixture f;
        CQV_MivoObjectShape* shape = PdfExportRect(0, 0, 96, 96, c.fill, c.stroke);
        if (c.dashed)
            shape->SetLineStyle(&dashes, false);
        f.page.m_pRoot->AddChild(shape);
        ASSERT_TRUE(f.Export()) << c.name;
        const std::string text = PdfPlainText(f.target, f.dir.path);
        EXPECT_NE(text.find(c.present), std::string::npos) << c.name << "\n" << text;
        EXPECT_EQ(text.find(c.absent), std::string::npos) << c.name << "\n" << text;
        // f* is the fill operator: demanded in the gradient case and forbidden in the dashed one,
        // so a dashed shape cannot be filled by a separate operator either.
        EXPECT_EQ(text.find("f*") != std::string::npos, !c.dashed) << c.name;
    }
}

TEST(PdfExporter, FailuresLeaveNoFileAndKeepTheOldOne)
{
    PdfExportFixture f;
    CQV_MivoObjectExporterPdf exporter;
    EXPECT_FALSE(exporter.ExportFile(&f.document, nullptr, CQV_Path(f.target), &f.options));
    EXPECT_FALSE(exporter.ExportFile(&f.document, &f.page, CQV_Path(f.dir.File("missing/x.pdf")), &f.options));
    // A target that cannot be replaced (here a folder holding a file) fails, keeps
    // what was there and leaves no temporary file behind.
    std::filesystem::create_directory(f.target);
    // The file keeps the folder from being removed as an empty one. The unnamed stream closes at
    // the end of the statement, so the text is on disk before the export starts.
    std::ofstream(f.target + "/inside") << "keep";
    EXPECT_FALSE(f.Export());
    EXPECT_EQ(PdfReadAll(f.target + "/inside"), "keep");
    // Counts what lies beside the target, so a leftover from any of the three attempts shows,
    // including a newly created "missing" folder.
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(f.dir.path))
        entries += e.path() != f.target;
    EXPECT_EQ(entries, 0u);
}

TEST(PdfWriter, DrawImageWritesTheMatrixAndEndDocumentTwiceIsHarmless)
{
    mivora_test::TempDir dir;
    CQV_PdfDocumentWriter document;
    ASSERT_TRUE(document.BeginDocument(dir.File("i.pdf")));
    CQV_PdfPageWriter page;
    // The page writer is tied to its document through this pointer before BeginPage. The order is
    // then: begin the page, add the image, draw it, end the page, end the document.
    page.m_pWriter = &document;
    ASSERT_TRUE(page.BeginPage(100, 100));
    CQV_Image image;
    ASSERT_TRUE(image.Create(2, 2, 24));
    image.Fill(CQV_Color(0.0, 1.0, 0.0));
    std::string name;
    // Returns the image's resource name in the second argument; DrawImage refers to the image by
    // it, and the page content must show it before the operator Do.
    ASSERT_TRUE(page.AddImagePixels(image, name));
    EXPECT_FALSE(name.empty());
    // Of a 3 by 3 matrix the operator cm takes six numbers, 1 0 0 1 0 0 for the identity, printed
    // with 15 decimals unlike the four of path coordinates.
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    page.DrawImage(name, identity);
    page.EndPage();
    EXPECT_TRUE(document.EndDocument());
    EXPECT_FALSE(document.EndDocument());
    EXPECT_EQ(PdfRunTool("qpdf --check '" + dir.File("i.pdf") + "'"), 0);
    const std::string text = PdfPlainText(dir.File("i.pdf"), dir.path);
    EXPECT_NE(text.find("1.000000000000000 0.000000000000000 0.000000000000000 1.000000000000000 "
                        "0.000000000000000 0.000000000000000 cm"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("/" + name + " Do"), std::string::npos) << text;
    EXPECT_FALSE(page.AddImage(dir.File("none.JPG"), name));
    // The byte FF occurs in no valid UTF-8 text, so a name holding it is refused.
    EXPECT_FALSE(document.BeginDocument(std::string("bad\xFF.pdf")));
}

TEST(PdfExporter, TilesAreWrittenAsPagesOfTheirOwn)
{
    PdfExportFixture f;
    f.page.m_pRoot->AddChild(PdfExportRect(96, 96, 96, 96, 1, 0));
    f.page.m_pRoot->AddChild(PdfExportRect(240, 48, 48, 48, 1, 0));
    CQV_MivoTilingData layout;
    CQV_MivoTilingData_Tile& first = layout.AppendTile();
    // Only right and bottom are set; the expected boxes take left and top as 0. Each tile is 192
    // units, 2 inches or 144 points, wide and high.
    first.right = first.bottom = 192;
    CQV_MivoTilingData_Tile& second = layout.AppendTile();
    second.left = 192, second.right = 384, second.bottom = 192;
    f.options.bTiles = true;
    f.options.pTiles = &layout;
    f.target = f.dir.File("drawing.pdf");
    ASSERT_TRUE(f.Export());
    // The first tile keeps the target's name and the second gets _T02. Coordinates count from the
    // tile's own corner: the square at x 240 to 288 lies 48 to 96 units into the second tile, 36
    // to 72 points, and its y range 48 to 96 becomes 144 - 72 = 72 to 144 - 36 = 108.
    struct {
        const char* file;
        double box[4];
    } pages[] = {{"drawing.pdf", {72, 0, 144, 72}}, {"drawing_T02.pdf", {36, 72, 72, 108}}};
    for (const auto& p : pages) {
        const std::string path = f.dir.File(p.file);
        ASSERT_EQ(PdfRunTool("qpdf --check '" + path + "'"), 0) << p.file;
        ASSERT_EQ(std::system(("pdfinfo '" + path + "' > '" + f.dir.File("info") + "' 2>&1").c_str()), 0);
        EXPECT_NE(PdfReadAll(f.dir.File("info")).find("144 x 144 pts"), std::string::npos) << p.file;
        double box[4] = {};
        ASSERT_TRUE(PdfInkBox(path, box)) << p.file;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(box[i], p.box[i], 0.1) << p.file << " edge " << i;
    }
    EXPECT_DOUBLE_EQ(f.options.fWidth, 2.0);

    // A list of one tile exports the whole page.
    layout.m_Tiles.pop_back();
    f.target = f.dir.File("single.pdf");
    ASSERT_TRUE(f.Export());
    EXPECT_DOUBLE_EQ(f.options.fWidth, 12.0);
    // A tile that cannot be written makes the whole export fail.
    CQV_MivoTilingData_Tile& empty = layout.AppendTile();
    // Left equals right, so the tile has no width. As second in the list it brings tiling back
    // into force, and its failure decides the result although the first tile can be written.
    empty.left = empty.right = 10;
    f.target = f.dir.File("broken.pdf");
    EXPECT_FALSE(f.Export());
}

namespace {

// A picture file of one colour: PNG at 72 dots per inch, or JPEG.
std::string PdfWritePicture(const mivora_test::TempDir& dir, const char* name, bool jpeg)
{
    CQV_Image image;
    // EXPECT, because an ASSERT macro returns without a value and this function returns a string.
    // JPEG has no alpha channel, hence 24 bits instead of 32.
    EXPECT_TRUE(image.Create(20, 10, jpeg ? 24 : 32));
    image.FillPacked(jpeg ? 0x00C800u : 0x0000FFu); // green or red first in memory
    image.SetDpi(72, 72);
    size_t size = 0;
    std::unique_ptr<uint8_t[]> bytes(jpeg ? QV_EncodeImageJpg(image, 95, &size) : QV_EncodeImagePng(image, &size));
    const std::string path = dir.File(name);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.get()), std::streamsize(size));
    return path;
}

} // namespace

TEST(PdfExporter, PicturesArePlacedWhereTheDocumentHasThem)
{
    struct {
        const char* name;
        bool jpeg;
        const char* filter; // of the image object in the file
        uint32_t colour;
    } cases[] = {{"png pixels", false, "/FlateDecode", 0x0000FF}, {"jpeg file as it stands", true, "/DCTDecode", 0x00C800}};
    for (const auto& c : cases) {
        PdfExportFixture f;
        auto* picture = new CQV_MivoObjectImage;
        ASSERT_TRUE(picture->LoadFromFile(CQV_Path(PdfWritePicture(f.dir, c.jpeg ? "p.jpg" : "p.png", c.jpeg)), nullptr))
            << c.name;
        f.page.m_pRoot->AddChild(picture);
        ASSERT_TRUE(f.Export()) << c.name;
        EXPECT_EQ(PdfRunTool("qpdf --check '" + f.target + "'"), 0) << c.name;
        // The raw file is searched, not the qpdf text, because qpdf's expansion removes the Flate
        // filter. DCTDecode shows that the JPEG data was stored as JPEG.
        EXPECT_NE(PdfReadAll(f.target).find(c.filter), std::string::npos) << c.name;
        double el = 0, er = 0, et = 0, eb = 0;
        picture->GetExtents(&el, &er, &et, &eb);
        double box[4] = {};
        ASSERT_TRUE(PdfInkBox(f.target, box)) << c.name;
        EXPECT_NEAR(box[2] - box[0], (er - el) * 0.75, 0.6) << c.name;
        EXPECT_NEAR(box[3] - box[1], (eb - et) * 0.75, 0.6) << c.name;
        EXPECT_NEAR(box[0], el * 0.75, 0.6) << c.name;
        EXPECT_NEAR(box[3], 864 - et * 0.75, 0.6) << c.name;
        // Only a few pixels round the picture's centre are rendered, at one per document unit.
        const std::string crop = " -x " + std::to_string(long((el + er) / 2) - 2) + " -y " +
                                 std::to_string(long((et + eb) / 2) - 2) + " -W 5 -H 5 ";
        // The 5 by 5 crop starts two pixels before the centre on both axes, so pixel (2, 2) of the
        // picture read below is the centre itself.
        ASSERT_EQ(PdfRunTool("pdftocairo -png -r 96" + crop + "-singlefile '" + f.target + "' '" + f.dir.File("r") + "'"),
                  0);
        CQV_ImagePng png;
        ASSERT_TRUE(png.LoadFromFile(f.dir.File("r.png").c_str()));
        uint32_t packed = 0;
        ASSERT_TRUE(png.GetPixel(2, 2, &packed));
        // Red, green and blue are compared byte by byte, lowest first, with a margin of 6 because
        // JPEG does not keep colours exactly.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(int((packed >> (8 * k)) & 0xFF), int((c.colour >> (8 * k)) & 0xFF), 6) << c.name << " " << k;
    }
}

TEST(PdfExporter, CompatibleOutputWritesDashesAsPieces)
{
    CQV_MivoStroke dashes;
    dashes.m_Lengths[0] = dashes.m_Lengths[1] = 12;
    dashes.m_Count = 2;
    // The outline is 4 * 96 = 384 units long and a dash with its gap takes 24, which makes 384 /
    // 24 = 16 pieces, each with a path start of its own. As a dashed stroke the outline needs a
    // single start.
    struct {
        const char* name;
        bool compatible;
        bool companion; // the object carries its own dash companion
        size_t moves;
    } cases[] = {
        {"outline as it is", false, false, 1},
        // Compatible output used to write the whole outline when the object had no
        // dash companion built yet.
        {"pieces built for the export", true, false, 16},
        {"pieces of the companion", true, true, 16},
    };
    // Filled by the first case and compared with by the later ones, so the case without compatible
    // output must stay first.
    double plainBox[4] = {};
    for (const auto& c : cases) {
        PdfExportFixture f;
        CQV_MivoObjectShape* shape = PdfExportRect(96, 96, 96, 96, 0, 1);
        shape->SetLineStyle(&dashes, c.companion);
        ASSERT_EQ(shape->m_pDash != nullptr, c.companion) << c.name;
        f.page.m_pRoot->AddChild(shape);
        f.options.bCompatibleOutput = c.compatible;
        ASSERT_TRUE(f.Export()) << c.name;
        const std::string text = PdfPlainText(f.target, f.dir.path);
        size_t moves = 0;
        for (size_t at = text.find(" m\n"); at != std::string::npos; at = text.find(" m\n", at + 1))
            ++moves;
        EXPECT_EQ(moves, c.moves) << c.name << "\n" << text;
        // The pieces cover the square's outline: the ink reaches as far as the outline's.
        double box[4] = {};
        ASSERT_TRUE(PdfInkBox(f.target, box)) << c.name;
        if (!c.compatible)
            std::copy(box, box + 4, plainBox);
        // Each side of 96 units holds exactly four dash periods, so a dash begins at every corner
        // and the pieces reach all four sides.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(box[i], plainBox[i], 1.0) << c.name << " side " << i;
    }
}

namespace {

// A mark set with one corner mark and, when asked, one segment mark on the top edge.
class PdfOneMarkSet : public CQV_MivoRegMarksBase {
public:
    PdfOneMarkSet() : CQV_MivoRegMarksBase(nullptr) {}
    bool BuildMarks(CQV_MivoData*, CQV_MivoPage*) override
    {
        // Marks of an earlier build are released first, since the set can be built again for a
        // later export and the pointers are overwritten below.
        FreeMarks();
        m_pTopLeft = PdfExportRect(0, 0, 24, 24, 1, 0);
        if (m_bSegmentMarks)
            m_SegmentMarks[0].push_back(PdfExportRect(480, 0, 24, 24, 1, 0));
        return true;
    }
};

} // namespace

TEST(PdfExporter, RegistrationMarksAreWrittenWhenAskedFor)
{
    // The cutter is not passed to the exporter: MakeCurrent is what lets the export find its mark
    // set, so it must succeed before the cases run.
    TestMarkCutter<PdfOneMarkSet> cutter;
    ASSERT_TRUE(cutter.MakeCurrent());
    struct {
        const char* name;
        bool asked, segments;
        bool corner, segment;
    } cases[] = {
        {"not asked", false, true, false, false},
        {"corner mark", true, false, true, false},
        {"corner and segment marks", true, true, true, true},
    };
    for (const auto& c : cases) {
        PdfExportFixture f;
        f.page.m_pRoot->AddChild(PdfExportRect(96, 96, 96, 48, 0, 1));
        f.options.bRegMarks = c.asked;
        cutter.m_Settings.m_Marks.m_bSegmentMarks = c.segments;
        ASSERT_TRUE(f.Export()) << c.name;
        const std::string text = PdfPlainText(f.target, f.dir.path);
        ASSERT_FALSE(text.empty()) << c.name;
        EXPECT_NE(text.find("72.0000 792.0000 m"), std::string::npos) << c.name;
        // The page's top left corner: document (0, 0) is (0, 864) on a 12-inch mat.
        EXPECT_EQ(text.find("\n0.0000 864.0000 m") != std::string::npos, c.corner) << c.name << "\n" << text;
        // 480 units are 360 points. The corner search above begins with a line end because "0.0000
        // 864.0000 m" is also the tail of this text; without it a segment mark alone would count
        // as a corner mark.
        EXPECT_EQ(text.find("360.0000 864.0000 m") != std::string::npos, c.segment) << c.name << "\n" << text;
    }
}

// A mask group was written as a hard clip of its mask's outlines: a half-grey
// mask showed its content whole, and the rest of a white-and-grey mask alike. The
// mask's lightness decides how much shows, as rsvg-convert draws the SVG export of
// the same page.
TEST(PdfExporter, MaskGroupsShowAsMuchAsTheMaskIsLight)
{
    PdfExportFixture f;
    auto* group = new CQV_MivoObjectGroup;
    group->AddChild(PdfExportRect(96, 96, 192, 192, 1, 0));
    auto* mask = new CQV_MivoObjectGroup;
    // White over x 96 to 192 and half grey over 192 to 288, both from y 144 to 240. The red
    // rectangle reaches beyond them above and below, which leaves a strip outside the mask to
    // probe.
    for (const auto& [left, grey] : {std::pair{96.0, 1.0}, std::pair{192.0, 0.5}}) {
        auto* part = new CQV_MivoObjectShape;
        part->m_PathList.AddRect(CQV_Rect<double>(left, 144, left + 96, 240));
        part->SetFillType(1);
        part->SetFillColor(CQV_Color(grey, grey, grey));
        part->SetStrokeType(0);
        mask->AddChild(part);
    }
    group->AddChild(mask);
    group->SetClip(kMivoClipMask);
    f.page.m_pRoot->AddChild(group);
    ASSERT_TRUE(f.Export());
    ASSERT_EQ(PdfRunTool("pdftocairo -png -r 96 -singlefile '" + f.target + "' '" + f.dir.File("r") + "'"), 0);
    CQV_ImagePng png;
    ASSERT_TRUE(png.LoadFromFile(f.dir.File("r.png").c_str()));
    // The same page through the SVG exporter's mask, drawn by rsvg-convert.
    const std::string svg = f.dir.File("page.svg");
    CQV_MivoObjectExporterSvg svgWriter;
    CQV_MivoObjectExporterOptions svgOptions;
    // At 96 per inch an SVG user unit equals a document unit, and rsvg-convert draws one pixel for
    // each, so one set of probe points serves both pictures.
    svgOptions.fDpi = 96;
    ASSERT_TRUE(svgWriter.ExportFile(&f.document, &f.page, CQV_Path(svg.c_str()), &svgOptions));
    ASSERT_EQ(PdfRunTool("rsvg-convert -b white -d 96 -p 96 -o '" + f.dir.File("s.png") + "' '" + svg + "'"), 0);
    CQV_ImagePng reference;
    ASSERT_TRUE(reference.LoadFromFile(f.dir.File("s.png").c_str()));
    // Where half of the red shows over white, green is 255 * 0.5, about 128. The point (192, 110)
    // lies in the rectangle but above the mask's top at 144.
    struct {
        const char* name;
        long x, y;
        int green; // the red rectangle over white: 0 where it shows whole, 255 where not at all
    } probes[] = {{"under the white part", 140, 192, 0},
                  {"under the grey part", 240, 192, 128},
                  {"outside the mask", 192, 110, 255},
                  {"outside the rectangle", 50, 50, 255}};
    for (const auto& p : probes) {
        uint32_t ours = 0, theirs = 0;
        ASSERT_TRUE(png.GetPixel(p.x, p.y, &ours)) << p.name;
        ASSERT_TRUE(reference.GetPixel(p.x, p.y, &theirs)) << p.name;
        const int green = int((ours >> 8) & 0xFF), red = int(ours & 0xFF);
        // Red and white both have full red, so another value would mean that something else, such
        // as the mask's grey, had been painted.
        EXPECT_EQ(red, 255) << p.name;
        EXPECT_NEAR(green, p.green, 8) << p.name;
        EXPECT_NEAR(green, int((theirs >> 8) & 0xFF), 12) << p.name << ": rsvg-convert's picture";
    }
}

// A clip group's outline was painted as a grey fill and clipped nothing: the red
// rectangle must show only inside the clip square, and the square itself not at all.
TEST(PdfExporter, ClipGroupsClip)
{
    PdfExportFixture f;
    auto* group = new CQV_MivoObjectGroup;
    group->AddChild(PdfExportRect(96, 96, 192, 192, 1, 0));
    auto* square = new CQV_MivoObjectShape;
    square->m_PathList.AddRect(CQV_Rect<double>(144, 144, 240, 240));
    square->SetFillType(1);
    square->SetFillColor(CQV_Color(0.5, 0.5, 0.5));
    // Added last, after the content, to serve as the clip outline. Were its grey fill painted, the
    // probe at the centre would not be pure red.
    group->AddChild(square);
    group->SetClip(kMivoClipPath);
    f.page.m_pRoot->AddChild(group);
    ASSERT_TRUE(f.Export());
    ASSERT_EQ(PdfRunTool("pdftocairo -png -r 96 -singlefile '" + f.target + "' '" + f.dir.File("r") + "'"), 0);
    CQV_ImagePng png;
    ASSERT_TRUE(png.LoadFromFile(f.dir.File("r.png").c_str()));
    // The clip leaves x and y 144 to 240. (110, 110) and (280, 280) are inside the rectangle's 96
    // to 288 but beyond opposite corners of the clip.
    struct {
        const char* name;
        long x, y;
        uint32_t colour;
    } probes[] = {{"inside the clip", 192, 192, 0xFF0000FFu & 0xFFFFFF},
                  {"in the rectangle, outside the clip", 110, 110, 0xFFFFFF},
                  {"in the rectangle, outside the clip, far corner", 280, 280, 0xFFFFFF},
                  {"outside both", 50, 50, 0xFFFFFF}};
    for (const auto& p : probes) {
        uint32_t packed = 0;
        ASSERT_TRUE(png.GetPixel(p.x, p.y, &packed)) << p.name;
        EXPECT_EQ(packed & 0xFFFFFF, p.colour) << p.name;
    }
}

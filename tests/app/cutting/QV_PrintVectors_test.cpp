#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/cutting/settings/CQV_MivoRegMarksPrint.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "platform/QV_PrintVectors.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/TestGreyPicture.h"
#include "tests/support/TestTempDir.h"
// Qt last: its keywords would otherwise reach the document headers.
#include "tests/support/ui/TestQtApp.h"

namespace {

class PrintTestCutter : public CQV_MivoCutter {
public:
    PrintTestCutter() : m_Settings(this, "Print") { AddModelObject(&m_Settings); }
    int GetOriginCorner() const override { return 0; }
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    CQV_MivoCutterSettings m_Settings;
};

// A printed page with the centre of its ink along lines.
struct GreyImage : mivora_test::GreyPicture {
    double Ink(int x, int y) const { return 255.0 - At(x, y); }
    // Centre of the ink across a horizontal line, over columns x0..x1 and rows y0..y1.
    double RowCentre(int x0, int x1, int y0, int y1) const
    {
        double sum = 0, weight = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                sum += (y + 0.5) * Ink(x, y), weight += Ink(x, y);
        return weight > 0 ? sum / weight : -1;
    }
    double ColumnCentre(int x0, int x1, int y0, int y1) const
    {
        double sum = 0, weight = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                sum += (x + 0.5) * Ink(x, y), weight += Ink(x, y);
        return weight > 0 ? sum / weight : -1;
    }
};

// Prints the page into a PDF file in the folder and renders it back at the resolution.
void PrintAndRender(const QV_PRINT_PAGE& job, const std::string& folder, int dpi, GreyImage& image)
{
    const std::string pdf = folder + "/page.pdf";
    std::string error;
    ASSERT_TRUE(QV_PrintVectorPage(job, std::string(), pdf, &error)) << error;
    const std::string command =
        "pdftoppm -r " + std::to_string(dpi) + " -gray \"" + pdf + "\" \"" + folder + "/page\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(image.Load(folder + "/page-1.pgm"));
}

} // namespace

TEST(PrintVectors, MarksPrintedToPdfLieWhereTheyWereBuilt)
{
    QV_TestQtApp();
    mivora_test::TempDir dir;
    PrintTestCutter cutter;
    CQV_MivoData doc(nullptr);
    auto* page = new CQV_MivoPage(&doc);
    doc.AddPage(page);
    doc.SetCurrentPageObject(page);
    auto* shape = new CQV_MivoObjectShape();
    shape->m_PathList.AddRect(CQV_Rect<double>(2 * 96, 3 * 96, 6 * 96, 5.5 * 96));
    shape->UpdateBounds();
    page->AddObject(shape, 0, nullptr);
    CQV_MivoRegMarks marks(&cutter);
    marks.SetType(3);
    ASSERT_TRUE(marks.BuildMarks(&doc, page));

    QV_PRINT_PAGE job;
    Mivo_AddObjectPrintPaths({shape}, job.paths);
    Mivo_AddRegMarkPrintPaths(marks, job.paths);
    GreyImage image;
    ASSERT_NO_FATAL_FAILURE(PrintAndRender(job, dir.path, 300, image));
    ASSERT_EQ(image.width, 2550);
    ASSERT_EQ(image.height, 3300);

    // Each corner's arms: the horizontal arm gives the corner's y, the vertical one its x.
    struct Corner {
        const char* name;
        double x, y;   // device units of the cutter (1016 per inch)
        int sx, sy;    // direction of the arms
    };
    const Corner corners[] = {
        {"top left", marks.m_fTopLeftX, marks.m_fTopLeftY, 1, 1},
        {"top right", marks.m_fTopRightX, marks.m_fTopRightY, -1, 1},
        {"bottom right", marks.m_fBottomRightX, marks.m_fBottomRightY, -1, -1},
        {"bottom left", marks.m_fBottomLeftX, marks.m_fBottomLeftY, 1, -1},
    };
    for (const Corner& c : corners) {
        SCOPED_TRACE(c.name);
        const double px = c.x / 1016.0 * 300, py = c.y / 1016.0 * 300;
        // Sample the arms between 0.15 and 0.3 inch from the corner, 10 pixels across.
        const int a0 = 45, a1 = 90;
        const int hx0 = static_cast<int>(px) + (c.sx > 0 ? a0 : -a1), hx1 = hx0 + (a1 - a0);
        const int vy0 = static_cast<int>(py) + (c.sy > 0 ? a0 : -a1), vy1 = vy0 + (a1 - a0);
        const double foundY = image.RowCentre(hx0, hx1, static_cast<int>(py) - 10, static_cast<int>(py) + 10);
        const double foundX = image.ColumnCentre(static_cast<int>(px) - 10, static_cast<int>(px) + 10, vy0, vy1);
        EXPECT_NEAR(foundY, py, 0.5);
        EXPECT_NEAR(foundX, px, 0.5);
    }
}

TEST(PrintVectors, UnwritablePdfIsReported)
{
    QV_TestQtApp();
    QV_PRINT_PAGE job;
    std::string error;
    EXPECT_FALSE(QV_PrintVectorPage(job, std::string(), "/nonexistent-folder/x/page.pdf", &error));
    EXPECT_FALSE(error.empty());
    job.paperWidth = 0;
    EXPECT_FALSE(QV_PrintVectorPage(job, std::string(), "/tmp/never.pdf", &error));
}

// The PDF goes through the write-then-rename helper: a write that fails part way keeps
// the earlier file, leaves no temporary file and says so.
TEST(PrintVectors, FailedPdfWriteKeepsTheEarlierFile)
{
    QV_TestQtApp();
    mivora_test::TempDir dir;
    const std::string pdf = dir.File("page.pdf");
    std::ofstream(pdf) << "earlier";
    QV_PRINT_PAGE job;
    for (int i = 0; i < 40; ++i) {
        QV_PRINT_TEXT t;
        t.text = "A line of words that makes the file larger than the limit " + std::to_string(i);
        t.x = 0.5;
        t.y = 0.5 + i * 0.25;
        job.texts.push_back(t);
    }
    std::string error;
    bool printed = true;
    {
        mivora_test::ScopedFileSizeLimit limit(2048);
        printed = QV_PrintVectorPage(job, std::string(), pdf, &error);
    }
    EXPECT_FALSE(printed);
    EXPECT_FALSE(error.empty());
    std::ifstream in(pdf);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "earlier");
    EXPECT_EQ(mivora_test::CountEntries(dir.path), 1u);
    ASSERT_TRUE(QV_PrintVectorPage(job, std::string(), pdf, &error)) << error;
    EXPECT_EQ(mivora_test::CountEntries(dir.path), 1u);
}

TEST(PrintVectors, RadialGradientsAndClippedPicturesPrint)
{
    QV_TestQtApp();
    mivora_test::TempDir dir;
    QV_PRINT_PAGE job;
    // A black picture over 1..3 inch, shown only inside the square 1.5..2.5.
    QV_PRINT_IMAGE picture;
    picture.width = picture.height = 4;
    picture.pixels.assign(4 * 4 * 4, 0);
    for (size_t i = 3; i < picture.pixels.size(); i += 4)
        picture.pixels[i] = 255;  // opaque black in native-order words on little-endian
    picture.x = picture.y = 1.0;
    picture.w = picture.h = 2.0;
    picture.clip.points = {1.5, 1.5, 2.5, 1.5, 2.5, 2.5, 1.5, 2.5};
    picture.clip.closed = true;
    job.images.push_back(picture);
    // A circle-filling radial gradient: black at the centre (5, 2), white one inch out.
    QV_PRINT_PATH square;
    square.points = {4, 1, 6, 1, 6, 3, 4, 3};
    square.closed = square.fill = true;
    square.stroke = false;
    square.hasColour = true;
    square.gradient = QV_PRINT_RADIAL;
    square.x1 = square.x2 = 5;
    square.y1 = square.y2 = 2;
    square.r2 = 1;
    square.stops = {{0, 0, 0, 0, 1}, {1, 1, 1, 1, 1}};
    job.paths.push_back(square);
    GreyImage image;
    ASSERT_NO_FATAL_FAILURE(PrintAndRender(job, dir.path, 50, image));
    EXPECT_LT(image.At(100, 100), 30);   // inside the clip
    EXPECT_EQ(image.At(60, 60), 255);    // picture, but outside the clip
    EXPECT_EQ(image.At(140, 100), 255);
    EXPECT_LT(image.At(250, 100), 30);   // gradient centre
    EXPECT_GT(image.At(275, 100), 100);  // half way out
    EXPECT_GT(image.At(298, 100), 230);  // near the edge
}

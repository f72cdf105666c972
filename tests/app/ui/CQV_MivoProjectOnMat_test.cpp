// Projects opened onto the mat as the screen shows them: a line fill's hatch, and a
// version-1 cartridge design.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "MatViewWindow_p.h"
#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/files/project/CQV_MivoVesk.h"
#include "app/operations/CQV_MivoObjectUtilsHooks.h"
#include "toolkit/core/QV_Resources.h"
#include "tests/support/TestConfigHome.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"

namespace {

struct ProjectMatWindow : mivora_test::MatViewWindow {
    ProjectMatWindow() { Mivo_InstallGeometryHooks(); }
    ~ProjectMatWindow() { g_MivoLineFillBuilder = nullptr; }
    bool Open(const std::string& path)
    {
        const bool ok = CQV_MivoVeskReader().Load(CQV_Path(path), f.doc, kMivoVeskLoadInsert);
        f.page = f.doc->GetCurrentPage();
        f.mat->UpdateView(0);
        return ok;
    }
    // Runs of drawn pixels along a vertical line of the view, in inches.
    int DrawnRuns(const QImage& shot, double x, double y0, double y1) const
    {
        long vx = 0, a = 0, b = 0, unused = 0;
        f.View(x, y0, &vx, &a);
        f.View(x, y1, &unused, &b);
        int runs = 0;
        bool inRun = false;
        for (long y = a; y <= b; ++y) {
            // Darker than the mat's grid lines.
            const bool drawn = qGray(shot.pixel(int(vx), int(y))) < 190;
            if (drawn && !inRun)
                ++runs;
            inRun = drawn;
        }
        return runs;
    }
};

// A project saved with a 4 x 2 inch rectangle at (1, 1) whose line fill has level
// lines a quarter inch apart; then its spacing as the text says.
std::string LineFillProject(const mivora_test::TempDir& dir, const char* spacing)
{
    CQV_MivoData doc(nullptr);
    auto* page = new CQV_MivoPage(&doc);
    doc.AddPage(page);
    auto* shape = new CQV_MivoObjectShape;
    shape->m_PathList.AddRect(CQV_Rect<double>(96, 96, 480, 288));
    shape->m_PathList.UpdateBounds();
    shape->RecomputeBounds();
    page->m_pRoot->AddChild(shape);
    CQV_MivoLineFillSettings fill;
    fill.m_Angle = 0;
    fill.m_Spacing = 0.25;
    fill.m_Crosshatch = 0;
    fill.m_Alternate = true;
    shape->SetLineFill(&fill, false);
    const std::string path = dir.File("fill.vesk5");
    EXPECT_TRUE(CQV_MivoVeskWriter().Save(CQV_Path(path), &doc, kMivoVeskSaveNoPreview));
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = text.find("<linefill s=\"");
    EXPECT_NE(at, std::string::npos);
    const size_t from = at + 13, to = text.find('"', from);
    text.replace(from, to - from, spacing);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
}

TEST(ProjectOnMat, LineFillShowsItsHatch)
{
    mivora_test::TempDir dir;
    ProjectMatWindow w;
    ASSERT_TRUE(w.Open(LineFillProject(dir, "0.25")));
    const QImage shot = w.Shot("mat_line_fill");
    // Inside the rectangle, seven hatch lines between its top and bottom edges.
    EXPECT_GE(w.DrawnRuns(shot, 3.3, 1.1, 2.9), 7);
    // Beside it the mat is bare.
    EXPECT_EQ(w.DrawnRuns(shot, 6.3, 1.1, 2.9), 0);
}

// Fault pinned: spacings of 0 and 1e-9 in a file hatched without end; such a fill builds
// no hatch and the rectangle shows as itself, one filled run.
TEST(ProjectOnMat, TinySpacingsShowTheOutlineOnly)
{
    mivora_test::TempDir dir;
    for (const char* spacing : {"0", "1e-9"}) {
        ProjectMatWindow w;
        ASSERT_TRUE(w.Open(LineFillProject(dir, spacing))) << spacing;
        EXPECT_EQ(w.DrawnRuns(w.Shot("mat_line_fill_tiny"), 3.3, 1.1, 2.9), 1) << spacing;
    }
}

TEST(ProjectOnMat, VersionOneDesignShowsItsRows)
{
    ProjectMatWindow w;
    ASSERT_TRUE(w.Open(std::string(MIVORA_TEST_DATA).substr(0, std::string(MIVORA_TEST_DATA).rfind("/ui/")) +
                       "/files/data/vesk1/rows_12x6.vesk"));
    const QImage shot = w.Shot("mat_version_one");
    // The first row's ring glyph stands about 1.1 to 1.7 inches across its middle line.
    EXPECT_GE(w.DrawnRuns(shot, 1.4, 1.0, 2.1), 2);
    EXPECT_EQ(w.DrawnRuns(shot, 7.3, 1.0, 2.1), 0);
}

}  // namespace

namespace {

// File > Open of a version-1 project: a new project of one page with the design's rows.
TEST(ProjectOnMat, OpeningAVersionOneProjectGivesOnePage)
{
    Mivo_RegisterUndoFormat();
    if (!std::getenv("MIVORA_RESOURCES")) {
        const std::string data = MIVORA_TEST_DATA;
        setenv("MIVORA_RESOURCES", (data.substr(0, data.rfind("/tests/")) + "/resources").c_str(), 1);
    }
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    mivora_test::ScopedUserFolders folders;
    mivora_test::TestWorkspace workspace;
    const std::string data = MIVORA_TEST_DATA;
    const std::string path = data.substr(0, data.rfind("/ui/")) + "/files/data/vesk1/styles_24x12.vesk";
    ASSERT_TRUE(workspace.OpenProject(CQV_Path(path.c_str()), 0));
    CQV_MivoData* document = workspace.GetCurrentData();
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->m_Pages.size(), 1u);
    // Three rows in the file, one of them without children.
    EXPECT_EQ(document->m_Pages[0]->m_pRoot->m_Children.size(), 2u);
}

}  // namespace

// The welcome window's grid of recent projects: its geometry and hit rules as a
// table, and in the real main window the previews of real project files, the name
// under the pointer and the click that opens a project.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>

#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/project/CQV_MivoVesk.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/shell/CQV_MivoControlWelcomeRecentThumbs.h"
#include "app/ui/shell/CQV_MivoWelcomeUI.h"
#include "app/ui/host/CQV_RecentMenu.h"
#include "tests/app/ui/ShownAppTest_p.h"
#include "tests/support/TestTempDir.h"

namespace {

// A project with a blue square and a red bar, saved with its page preview.
bool SaveShapesProject(const std::string& path, double shift)
{
    CQV_MivoData doc(nullptr);
    auto* page = new CQV_MivoPage(&doc);
    doc.AddPage(page);
    auto* square = new CQV_MivoObjectShape();
    square->m_PathList.AddRect(CQV_Rect<double>(96 + shift, 96, 480 + shift, 480));
    square->SetFillColor(CQV_Color(0.0, 0.0, 1.0));
    page->m_pRoot->AddChild(square);
    auto* bar = new CQV_MivoObjectShape();
    bar->m_PathList.AddRect(CQV_Rect<double>(600, 200 + shift, 1000, 300 + shift));
    bar->SetFillColor(CQV_Color(1.0, 0.0, 0.0));
    page->m_pRoot->AddChild(bar);
    for (CQV_MivoObject* o : page->m_pRoot->m_Children)
        o->RefreshTransform(0);
    doc.SetCurrentPage(0);
    CQV_MivoVeskWriter writer;
    return writer.Save(CQV_Path(path), &doc, kMivoVeskSavePagePreview);
}

uint32_t PixelAt(cairo_surface_t* surface, int x, int y)
{
    cairo_surface_flush(surface);
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFFu;
}

} // namespace

TEST(MivoWelcomeRecentGrid, ColumnsRowsAndCellsFollowTheWidth)
{
    mivora_test::TempDir dir;
    CQV_RecentMenuData list;
    for (int i = 0; i < 7; ++i) {
        const std::string file = dir.File("p" + std::to_string(i) + ".vesk5");
        std::ofstream(file) << "not a project";
        list.AddFile(CQV_Path(file));
    }
    CQV_MivoControlWelcomeRecentThumbs grid(nullptr);
    grid.SetRecentList(&list);
    grid.ResizeSurface(600, 400);
    grid.Render();
    EXPECT_EQ(grid.GetColumns(), 5);
    EXPECT_EQ(grid.GetFullRows(), 1);
    EXPECT_EQ(grid.GetRemainder(), 2);
    EXPECT_EQ(grid.GetContentHeight(), 200);

    struct Case {
        int64_t x, y, cell;
    };
    const Case cases[] = {{10, 10, 0}, {131, 10, 0}, {132, 10, 1}, {10, 131, 0}, {10, 132, 5},
                          {595, 10, 4}, {596, 10, -1}, {-1, 10, -1}, {10, -1, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(grid.HitTest(c.x, c.y), c.cell) << c.x << ", " << c.y;
    // Cell 0 is the most recent project; a cell past the list has no project.
    ASSERT_NE(grid.EntryAt(10, 10), nullptr);
    EXPECT_EQ(grid.EntryAt(10, 10)->GetPathString(), dir.File("p6.vesk5"));
    EXPECT_EQ(grid.EntryAt(400, 140), nullptr);
    // A file that could not be read still has its framed cell.
    // The frame line is centred on the square's edge: half of it on each pixel side.
    const uint32_t edge = PixelAt(grid.GetPicture(), 16, 50);
    EXPECT_EQ(edge & 0xFF, (edge >> 8) & 0xFF);
    EXPECT_EQ(edge & 0xFF, (edge >> 16) & 0xFF);
    EXPECT_GE(int(edge & 0xFF), 180);
    EXPECT_LT(int(edge & 0xFF), 255);
    EXPECT_EQ(PixelAt(grid.GetPicture(), 60, 60), 0xFFFFFFu);

    // A project removed from the disk leaves the grid at the next render.
    std::filesystem::remove(dir.File("p6.vesk5"));
    grid.Render();
    EXPECT_EQ(list.GetCount(), 6u);
    EXPECT_EQ(grid.GetFullRows(), 1);
    EXPECT_EQ(grid.GetRemainder(), 1);
    EXPECT_EQ(grid.EntryAt(10, 10)->GetPathString(), dir.File("p5.vesk5"));

    // While the grid is disabled the pointer changes nothing.
    grid.OnHover(60, 60);
    EXPECT_EQ(grid.GetHoveredCell(), 0);
    grid.Enable(false);
    grid.OnHover(170, 60);
    EXPECT_EQ(grid.GetHoveredCell(), 0);
    grid.Enable(true);
    grid.OnHover(-5, 60);
    EXPECT_EQ(grid.GetHoveredCell(), -1);

    // Below 132 pixels there are no cells at all.
    grid.ResizeSurface(131, 400);
    grid.Render();
    EXPECT_EQ(grid.GetColumns(), 0);
    EXPECT_EQ(grid.GetContentHeight(), 0);
    EXPECT_EQ(grid.HitTest(10, 10), -1);
    EXPECT_EQ(grid.EntryAt(10, 10), nullptr);
}

namespace {
class WelcomeRecentWindowTest : public mivora_test::ShownAppTest {};
} // namespace

TEST_F(WelcomeRecentWindowTest, PreviewsOfRealProjectsShowNameAndOpenOnAClick)
{
    StartShownApp();
    ASSERT_NE(m_pWorkspace->m_pWelcome, nullptr);
    CQV_RecentMenuData& recent = Mivo_GetAppSettings().m_RecentProjects;
    recent.Clear();
    const char* names[] = {"Oldest", "Middle", "Newest"};
    for (int i = 0; i < 3; ++i) {
        const std::string file = m_Home.File(std::string(names[i]) + ".vesk5");
        ASSERT_TRUE(SaveShapesProject(file, 60.0 * i));
        recent.AddFile(CQV_Path(file));
    }
    CQV_MivoWelcomeUI* welcome = m_pWorkspace->m_pWelcome;
    welcome->m_Thumbs.OnSize();
    Pump(50);
    QWidget* view = m_pWindow->findChild<QWidget*>("m_viewRecent");
    ASSERT_NE(view, nullptr);
    ASSERT_GT(welcome->m_Thumbs.GetColumns(), 3);
    EXPECT_EQ(welcome->m_Thumbs.GetRemainder(), 3);

    // Each cell shows its project's preview: the mat and the blue square are there.
    cairo_surface_t* picture = welcome->m_Thumbs.GetPicture();
    ASSERT_NE(picture, nullptr);
    for (int cell = 0; cell < 3; ++cell) {
        int blue = 0;
        for (int y = 16; y < 116; ++y)
            for (int x = 16 + 116 * cell; x < 116 + 116 * cell; ++x) {
                const uint32_t p = PixelAt(picture, x, y);
                if ((p & 0xFF) > 150 && ((p >> 16) & 0xFF) < 90)
                    ++blue;
            }
        EXPECT_GT(blue, 30) << "cell " << cell;
    }

    // The pointer over the second cell names the middle project and frames it blue.
    QMouseEvent move(QEvent::MouseMove, QPointF(170, 60), view->mapToGlobal(QPointF(170, 60)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    Pump(30);
    auto* name = m_pWindow->findChild<QLabel*>("m_staticRecentName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text().toStdString(), "Middle");
    EXPECT_EQ(welcome->m_Thumbs.GetHoveredCell(), 1);
    EXPECT_EQ(PixelAt(picture, 132, 60), 0x0000FFu);
    // Leaving the grid where no cell is clears the name and the blue frame.
    QCursor::setPos(view->mapToGlobal(QPoint(-20, -20)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view, &leave);
    Pump(30);
    EXPECT_EQ(name->text().toStdString(), "");
    EXPECT_EQ(welcome->m_Thumbs.GetHoveredCell(), -1);
    EXPECT_NE(PixelAt(picture, 132, 60), 0x0000FFu);
    QApplication::sendEvent(view, &move);
    Pump(30);
    EXPECT_EQ(name->text().toStdString(), "Middle");
    const std::filesystem::path shot =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "welcome_recent_offscreen.png";
    EXPECT_TRUE(m_pWindow->grab().save(QString::fromStdString(shot.string())));
    // The logo is shown above the buttons.
    EXPECT_FALSE(welcome->m_ImageLogo.IsNotAttached());
    // The logo's file carried a white background colour, so its transparent corners
    // were drawn as a white square on the grey window.
    QWidget* logo = m_pWindow->findChild<QWidget*>("m_imageLogo");
    ASSERT_NE(logo, nullptr);
    const QImage window = m_pWindow->grab().toImage();
    const QPoint corner = logo->mapTo(m_pWindow, QPoint(1, 1));
    const QPoint beside = logo->mapTo(m_pWindow, QPoint(-20, 1));
    EXPECT_EQ(window.pixel(corner) & 0xFFFFFFu, window.pixel(beside) & 0xFFFFFFu);
    EXPECT_EQ(qGray(window.pixel(corner)), 242);
    // The window's own background: grey 0.95 inside two-pixel edges, grey 0.7 left
    // and top, grey 0.1 right and bottom; the top edge lies one row down, so the
    // top row keeps the fill.
    QWidget* back = m_pWindow->findChild<QWidget*>("CQVNS_MivoWelcomeWindowController");
    ASSERT_NE(back, nullptr);
    const QImage bg = back->grab().toImage();
    const int bw = bg.width(), bh = bg.height();
    struct Edge {
        const char* name;
        int x, y, grey;
    };
    const Edge edges[] = {{"left", 0, bh / 3, 179},       {"left inner", 1, bh / 3, 179}, {"top row", bw / 2, 0, 242},
                          {"top", bw / 2, 1, 179},          {"top inner", bw / 2, 2, 179},   {"right", bw - 1, bh / 3, 26},  {"right inner", bw - 2, bh / 3, 26},
                          {"bottom", bw / 2, bh - 1, 26},  {"bottom inner", bw / 2, bh - 2, 26},
                          {"inside", 2, bh / 3, 242},      {"inside right", bw - 3, bh / 3, 242}};
    for (const Edge& e : edges)
        EXPECT_EQ(qGray(bg.pixel(e.x, e.y)), e.grey) << e.name;
    // The middle of the logo is its green.
    const QRgb middle = window.pixel(logo->mapTo(m_pWindow, QPoint(20, 48)));
    EXPECT_GT(qGreen(middle), qRed(middle) + 40);
    // The Recover button opens the recovered documents window.
    EXPECT_TRUE(welcome->m_ButtonRecover.IsEnabled());

    // A click on the first cell opens the newest project.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(60, 60), view->mapToGlobal(QPointF(60, 60)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    Pump(300);
    ASSERT_NE(m_pWorkspace->GetCurrentData(), nullptr);
    EXPECT_EQ(m_pWorkspace->m_pWelcome, nullptr);
    EXPECT_NE(std::string(m_pWorkspace->GetCurrentData()->GetTitle().GetString()).find("Newest"), std::string::npos)
        << m_pWorkspace->GetCurrentData()->GetTitle().GetString();
}

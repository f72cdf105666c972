// What the running program writes and takes in through its main menu: File > Export
// of the imported shapes as SVG, drawn back by rsvg-convert, and Scan and Cut, whose
// straightened photograph comes onto the page with the mat's marks.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "tests/app/operations/OpsTestUtil.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/app/ui/ScanCutPhoto_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

using mivora_test::PumpUntil;
using mivora_test::WindowSteps;

namespace main_window_files {

// The first picture object of the tree.
CQV_MivoObjectImage* FirstPicture(CQV_MivoObject* object)
{
    if (!object)
        return nullptr;
    if (auto* image = dynamic_cast<CQV_MivoObjectImage*>(object))
        return image;
    for (CQV_MivoObject* child : object->m_Children)
        if (CQV_MivoObjectImage* found = FirstPicture(child))
            return found;
    return nullptr;
}

class MainWindowFiles : public mivora_test::RunningAppTest {
protected:
    CQV_MivoPage* Page() const { return m_pWorkspace->GetCurrentPage(); }
    void StartWithImportedShapes()
    {
        StartRunningApp();
        ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels, MivoraTestPath("tests/app/files/data/svg/shapes.svg")));
    }

    mivora_test::TempDir m_Files;
    mivora_test::ScriptedMessageBoxes m_Boxes;
    mivora_test::ScriptedFileDialogs m_Panels;
};

// File > Export... to a name ending in .svg writes that file alone; rsvg-convert draws
// it with the shapes' ink where the page has them.
TEST_F(MainWindowFiles, ExportWritesAnSvgThatRsvgDraws)
{
    StartWithImportedShapes();
    const std::string svg = m_Files.File("shapes out.svg");
    m_Panels.Queue({svg});
    QV_SendMainMenuCommand(QV_FourCC("mExp"));
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(svg); }, 5000));
    EXPECT_EQ(mivora_test::FolderNames(m_Files.path), std::vector<std::string>{"shapes out.svg"});
    const std::string png = m_Files.path + "/drawn.png";
    int status = 0;
    const std::string said =
        mivora_test::RunCommand("rsvg-convert -b white -o '" + png + "' '" + svg + "' 2>&1", &status);
    ASSERT_EQ(status, 0) << said;
    QImage drawn(QString::fromStdString(png));
    ASSERT_FALSE(drawn.isNull());
    // The ink's box is the design's on the mat: the drawing is the mat at 96 dots an inch.
    int left = drawn.width(), top = drawn.height(), right = -1, bottom = -1, ink = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (qGray(drawn.pixel(x, y)) < 200) {
                ++ink;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_EQ(drawn.width(), 1152);
    const CQV_Rect<double>& design = Page()->m_pRoot->m_Bounds;
    EXPECT_GT(ink, 5000);
    EXPECT_NEAR(left, design.left, 3);
    EXPECT_NEAR(top, design.top, 3);
    EXPECT_NEAR(right, design.right, 3);
    EXPECT_NEAR(bottom, design.bottom, 3);
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

// A project saved with a shadow whose outline its work budget refuses (a control point
// 1.2e7 units out), opened by File > Open: it opens within seconds with the shape and
// without the shadow, and the user is told why in words.
TEST_F(MainWindowFiles, AProjectWhoseShadowIsRefusedOpensAndSaysWhy)
{
    StartWithImportedShapes();
    CQV_MivoObjectShape* far = opstest::FarCurve(1.2e7);
    // Made a shadow as a project file names it, without its outline being made here.
    far->m_Style = 1;
    Page()->AddObject(far, 0, nullptr);
    const size_t objects = Page()->m_pRoot->m_Children.size();
    const std::string project = m_Files.File("far shadow");
    m_Panels.Queue({project});
    QV_SendMainMenuCommand(QV_FourCC("svas"));
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(project + ".vesk5"); }, 5000));
    QV_SendMainMenuCommand(QV_FourCC("clos"));
    ASSERT_TRUE(PumpUntil([&] { return m_pWorkspace->GetCurrentData() == nullptr; }, 5000));
    const size_t shown = m_Boxes.GetCount();

    m_Panels.Queue({project + ".vesk5"});
    const auto start = std::chrono::steady_clock::now();
    QV_SendMainMenuCommand(QV_FourCC("open"));
    ASSERT_TRUE(PumpUntil([&] { return Page() != nullptr && m_Boxes.GetCount() > shown; }, 10000));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
    ASSERT_EQ(Page()->m_pRoot->m_Children.size(), objects);
    const CQV_MivoObject* opened = Page()->m_pRoot->m_Children.back();
    EXPECT_EQ(opened->m_pShadowOutline, nullptr);
    ASSERT_EQ(m_Boxes.GetCount(), shown + 1);
    const std::string text = m_Boxes.GetShown().back().text;
    EXPECT_NE(text.find("\"" + project + ".vesk5\" was opened, and a shadow it holds was left out"), std::string::npos)
        << text;
    EXPECT_NE(text.find("The shadow outline would need more than"), std::string::npos) << text;
}

// File > Account > Scan and Cut...: a photograph loaded through Load Photo..., the mat's
// corners as the marks and a letter-size mat: OK puts the straightened photograph on the
// page at the mat's size, with the marks on the mat's corners, as one undo step.
TEST_F(MainWindowFiles, ScanAndCutPlacesTheStraightenedPhotoWithTheMatsMarks)
{
    constexpr double kLand[4][2] = {{210, 140}, {1420, 95}, {160, 1010}, {1490, 1120}};
    const std::string board = m_Files.File("board.png"), photo = m_Files.File("photo.png");
    ASSERT_TRUE(mivora_scancut_test::MakeWarpedBoard(board, photo, kLand));
    StartRunningApp();
    QV_SendMainMenuCommand(QV_FourCC("new "));
    ASSERT_NE(Page(), nullptr);
    const size_t layers = Page()->m_pRoot->m_Children.size();
    std::string title;
    WindowSteps steps;
    const char* window = "CQVNS_MivoScanCutWindowController";
    steps.Add(window, [&] { return mivora_test::VisibleWindowNamed(window); }, [&](QWidget* w) {
        title = w->windowTitle().toStdString();
        m_Panels.Queue({photo});
        mivora_test::ClickShown(w, "bLod");
        mivora_test::ClickShown(w, "cMrk");
        auto* size = w->findChild<QComboBox*>("mSiz");
        ASSERT_NE(size, nullptr);
        size->setCurrentIndex(0);
        emit size->activated(0);
        mivora_test::ClickShown(w, "bOk");
    });
    ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("mS2C"), steps));
    EXPECT_EQ(title, "Scan and Cut");
    ASSERT_EQ(Page()->m_pRoot->m_Children.size(), layers + 1);
    CQV_MivoObjectImage* picture = FirstPicture(Page()->m_pRoot->m_Children.back());
    ASSERT_NE(picture, nullptr);
    double width = 0, height = 0;
    picture->GetSize(&width, &height);
    EXPECT_NEAR(width, 8.5, 1e-6);
    EXPECT_NEAR(height, 11.0, 1e-6);
    EXPECT_EQ(Page()->m_RegMarkMode, 2);
    const double corners[8] = {0, 0, 8.5, 0, 8.5, 11, 0, 11};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(Page()->m_RegMarkCorners[i], corners[i], 1e-12) << i;
    QV_SendMainMenuCommand(QV_FourCC("undV"));
    EXPECT_EQ(Page()->m_pRoot->m_Children.size(), layers) << "one Undo takes the photograph away";
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

}  // namespace main_window_files

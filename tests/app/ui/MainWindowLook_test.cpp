// How the running program's windows look, each opened by its menu command in the real
// main window: the About box names the program, its version and licence and has OK;
// the Cut Preview options open beside the mat, clear of the design; pictures of the
// About box, the Cut Preview, New Project and Rhinestones windows are left in the build
// folder; the Change Orientation question offers Cancel, which changes nothing.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>

#include <string>

#include "app/bridges/CQV_MivoMatViewBridge.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ui/NewProjectAutoOk.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

using mivora_test::PumpUntil;
using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_look {

// A picture of the window in the build folder, for people to look at.
bool Shot(QWidget* w, const char* name)
{
    return w && w->grab().save(QDir::currentPath() + "/" + name);
}

std::string LabelText(QWidget* w, const char* name)
{
    auto* label = w ? w->findChild<QLabel*>(name) : nullptr;
    return label && label->isVisible() ? label->text().toStdString() : std::string();
}

class MainWindowLook : public mivora_test::RunningAppTest {
protected:
    void TearDown() override
    {
        mivora_test::NewProjectAutoOk() = true;
        RunningAppTest::TearDown();
    }
    void StartWithShapes()
    {
        StartRunningApp();
        ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels,
                                                      MivoraTestPath("tests/app/files/data/svg/shapes.svg")));
    }
    CQV_MivoPage* Page() const { return m_pWorkspace->GetCurrentPage(); }

    mivora_test::ScriptedMessageBoxes m_Boxes;
    mivora_test::ScriptedFileDialogs m_Panels;
};

// Help > About: the program's name, its version, a licence line and OK, which closes it.
TEST_F(MainWindowLook, AboutBoxNamesTheProgramAndClosesWithOk)
{
    StartRunningApp();
    std::string name, version, licence, title;
    bool shot = false, okShown = false;
    WindowSteps steps;
    const char* window = "CQVNS_MivoAboutBoxWindowController";
    steps.Add(window, [&] { return VisibleWindowNamed(window); }, [&](QWidget* w) {
        title = w->windowTitle().toStdString();
        name = LabelText(w, "m_staticName");
        version = LabelText(w, "m_staticVersion");
        licence = LabelText(w, "m_staticLicence");
        shot = Shot(w, "AboutBox.png");
        auto* ok = w->findChild<QPushButton*>("m_buttonOk");
        okShown = ok && ok->isVisible() && ok->text() == "OK";
        mivora_test::ClickShown(w, "m_buttonOk");
    });
    ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("abou"), steps));
    EXPECT_EQ(title, "About");
    EXPECT_EQ(name, "Mivora");
    EXPECT_EQ(version, "Version 3.003");
    EXPECT_NE(licence.find("licence"), std::string::npos) << licence;
    EXPECT_TRUE(okShown);
    EXPECT_TRUE(shot);
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

// View > Cut Preview: its options window stands beside the mat, over none of the design.
TEST_F(MainWindowLook, CutPreviewOptionsOpenBesideTheMat)
{
    StartWithShapes();
    m_pWindow->resize(1000, 700);
    QV_SendMainMenuCommand(QV_FourCC("mPrv"));
    const char* window = "CQVNS_MivoPreviewOptionsWindowController";
    ASSERT_TRUE(PumpUntil([&] { return VisibleWindowNamed(window) != nullptr; }, 5000));
    QWidget* options = VisibleWindowNamed(window);
    PumpUntil([] { return false; }, 200);
    CQV_MivoControlMatUI* mat = m_pWorkspace->GetMatControl();
    ASSERT_NE(mat, nullptr);
    QV_RECT area;
    mat->GetScreenRect(&area);
    const CQV_Rect<double>& b = Page()->m_pRoot->m_Bounds;
    CQV_Rect<long> design;
    mat->UnitRectToView(CQV_Rect<long>(long(b.left), long(b.top), long(b.right), long(b.bottom)), &design);
    const QRect designOnScreen(int(area.left + design.left), int(area.top + design.top),
                               int(design.right - design.left), int(design.bottom - design.top));
    const QRect frame = options->frameGeometry();
    // Placed from the mat's own view, at its top (a window centred over the main window
    // missed the design here only by chance).
    ASSERT_NE(mat->GetViewBridge(), nullptr);
    const QV_RECT view = mat->GetViewBridge()->GetViewScreenRect();
    EXPECT_GT(view.right, view.left);
    EXPECT_EQ(options->geometry().y(), view.top + 8);
    EXPECT_FALSE(frame.intersects(designOnScreen))
        << "options " << frame.x() << ',' << frame.y() << ' ' << frame.width() << 'x' << frame.height() << ", design "
        << designOnScreen.x() << ',' << designOnScreen.y() << ' ' << designOnScreen.width() << 'x'
        << designOnScreen.height();
    EXPECT_TRUE(Shot(options, "CutPreviewOptions.png"));
    EXPECT_TRUE(Shot(m_pWindow, "CutPreviewMainWindow.png"));
    options->close();
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

// File > New Project and Object > Rhinestones: pictures of each as it opens.
TEST_F(MainWindowLook, NewProjectAndRhinestonesWindowsAsShown)
{
    mivora_test::NewProjectAutoOk() = false;
    StartRunningApp();
    bool shot = false;
    WindowSteps steps;
    const char* window = "CQVNS_MivoNewProjectWindowController";
    steps.Add(window, [&] { return VisibleWindowNamed(window); }, [&](QWidget* w) {
        shot = Shot(w, "NewProject.png");
        mivora_test::ClickShown(w, "bOk");
    });
    ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("new "), steps));
    EXPECT_TRUE(shot);
    mivora_test::NewProjectAutoOk() = true;
    ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels,
                                                  MivoraTestPath("tests/app/files/data/svg/shapes.svg")));
    bool stones = false;
    WindowSteps rhinestones;
    const char* stonesWindow = "CQVNS_MivoRhinestoneWindowController";
    rhinestones.Add(stonesWindow, [&] { return VisibleWindowNamed(stonesWindow); }, [&](QWidget* w) {
        stones = Shot(w, "Rhinestones.png");
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("mOrh"), rhinestones));
    EXPECT_TRUE(stones);
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

// Page > Orientation under a design asks Yes, No or Cancel; Cancel leaves mat and design.
TEST_F(MainWindowLook, ChangeOrientationQuestionCanBeCancelled)
{
    StartWithShapes();
    const int32_t orientation = m_pWorkspace->GetCurrentData()->m_Orientation;
    const std::string design = mivora_test::DescribeTree(Page()->m_pRoot);
    m_Boxes.Queue({QV_RESULT_NOT});
    QV_SendMainMenuCommand(QV_FourCC(orientation == 1 ? "mMoH" : "mMoV"));
    ASSERT_EQ(m_Boxes.GetCount(), 1u);
    EXPECT_EQ(m_Boxes.GetShown()[0].title, "Change Orientation");
    EXPECT_NE(m_Boxes.GetShown()[0].flags & QV_MB_YES_CANCEL_NO, 0u) << m_Boxes.GetShown()[0].flags;
    EXPECT_EQ(m_pWorkspace->GetCurrentData()->m_Orientation, orientation);
    EXPECT_EQ(mivora_test::DescribeTree(Page()->m_pRoot), design);
}

// File > New Project: the width box takes the inch mark and a fraction; "1.2.3" in the
// height box is refused in words under the box, which shows its mat size again.
TEST_F(MainWindowLook, NewProjectMeasureBoxesReadMarksAndFractionsAndRefuseTheRest)
{
    mivora_test::NewProjectAutoOk() = false;
    StartRunningApp();
    std::string heightShown, refusal;
    WindowSteps steps;
    const char* window = "CQVNS_MivoNewProjectWindowController";
    steps.Add(window, [&] { return VisibleWindowNamed(window); }, [&](QWidget* w) {
        auto* height = w->findChild<QLineEdit*>("eHei");
        ASSERT_NE(height, nullptr);
        const QString before = height->text();
        height->setText("1.2.3");
        emit height->editingFinished();
        heightShown = height->text() == before ? "as before" : height->text().toStdString();
        refusal = QToolTip::text().toStdString();
        auto* width = w->findChild<QLineEdit*>("eWid");
        ASSERT_NE(width, nullptr);
        width->setText("14 1/2\"");
        emit width->editingFinished();
        mivora_test::ClickShown(w, "bOk");
    });
    ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("new "), steps));
    EXPECT_EQ(heightShown, "as before");
    EXPECT_NE(refusal.find("\u201C1.2.3\u201D is no measure"), std::string::npos) << refusal;
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
    ASSERT_NE(m_pWorkspace->GetCurrentData(), nullptr);
    int64_t width = 0, height = 0;
    m_pWorkspace->GetCurrentData()->GetMatSizeRaw(&width, &height);
    EXPECT_EQ(width, 14500);
    EXPECT_EQ(height, 12000);
}

// Help > Support Report: the notice that it was saved shows the information icon.
TEST_F(MainWindowLook, SupportReportNoticeIsInformation)
{
    StartRunningApp();
    QV_SendMainMenuCommand(QV_FourCC("mSys"));
    ASSERT_EQ(m_Boxes.GetCount(), 1u);
    EXPECT_EQ(m_Boxes.GetShown()[0].title, "Support Report");
    EXPECT_NE(m_Boxes.GetShown()[0].flags & QV_MB_INFORMATIONAL, 0u) << m_Boxes.GetShown()[0].flags;
    EXPECT_EQ(m_Boxes.GetShown()[0].flags & (QV_MB_WARNING | QV_MB_CRITICAL), 0u) << m_Boxes.GetShown()[0].flags;
}

}  // namespace main_window_look

// The File and help menus' own windows in the running program: About, Page Setup and
// Print show under their titles and Cancel leaves the design as it was, Print writes
// the page to the PDF file typed in its window, Revert asks and brings the saved
// project back, and Close All closes every project.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

using mivora_test::PumpUntil;
using mivora_test::WindowSteps;

namespace main_window_file_menu {

// The modal window over the main window, whatever made it.
QWidget* ModalWindow()
{
    QWidget* w = QApplication::activeModalWidget();
    return w && w->isVisible() ? w : nullptr;
}

// The button of `w` showing those words.
QAbstractButton* ButtonWithText(QWidget* w, const char* text)
{
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->text() == text)
            return b;
    return nullptr;
}

class MainWindowFileMenu : public mivora_test::RunningAppTest {
protected:
    CQV_MivoPage* Page() const { return m_pWorkspace->GetCurrentPage(); }
    std::string Design() const { return mivora_test::DescribeTree(Page()->m_pRoot); }
    void StartWithImportedShapes()
    {
        StartRunningApp();
        ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels, MivoraTestPath("tests/app/files/data/svg/shapes.svg")));
    }
    size_t Projects() const { return m_pWorkspace->GetDataList() ? size_t(m_pWorkspace->GetDataList()->GetDocumentCount()) : 0; }

    mivora_test::TempDir m_Files;
    mivora_test::ScriptedMessageBoxes m_Boxes;
    mivora_test::ScriptedFileDialogs m_Panels;
};

struct WindowCase {
    const char* code;
    const char* title;
    const char* close;  // the button's words that close it; none: the window is closed
};

// About, Page Setup and Print each show their window; leaving it changes nothing.
TEST_F(MainWindowFileMenu, AboutPageSetupAndPrintShowTheirWindowsAndLeaveTheDesign)
{
    StartWithImportedShapes();
    const std::string before = Design();
    const WindowCase cases[] = {
        {"abou", "About", nullptr},
        {"page", "Page Setup", "Cancel"},
        {"prnt", "Print", "Cancel"},
    };
    for (const WindowCase& c : cases) {
        std::string title;
        WindowSteps steps;
        steps.Add(c.title, ModalWindow, [&](QWidget* w) {
            title = w->windowTitle().toStdString();
            if (!c.close) {
                w->close();
                return;
            }
            QAbstractButton* button = ButtonWithText(w, c.close);
            ASSERT_NE(button, nullptr) << c.title;
            button->click();
        });
        ASSERT_TRUE(mivora_test::SendAndAnswer(mivora_test::CommandOf(c.code), steps));
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(Design(), before) << c.title;
    }
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

// Print... with the window's own PDF printer: the typed output file is written as a PDF.
TEST_F(MainWindowFileMenu, PrintWritesThePageToTheTypedPdfFile)
{
    StartWithImportedShapes();
    const std::string pdf = m_Files.File("printed.pdf");
    WindowSteps steps;
    steps.Add("Print", ModalWindow, [&](QWidget* w) {
        auto* label = w->findChild<QLabel*>("lOutput");
        ASSERT_NE(label, nullptr);
        auto* file = qobject_cast<QLineEdit*>(label->buddy());
        ASSERT_NE(file, nullptr);
        ASSERT_TRUE(file->isEnabled());
        file->setText(QString::fromStdString(pdf));
        QAbstractButton* print = ButtonWithText(w, "&Print");
        ASSERT_NE(print, nullptr);
        print->click();
    });
    ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("prnt"), steps));
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(pdf) && std::filesystem::file_size(pdf) > 200; }, 10000));
    std::ifstream in(pdf, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

// Revert on a changed saved project asks first; OK brings back the saved design.
TEST_F(MainWindowFileMenu, RevertAsksAndBringsBackTheSavedProject)
{
    StartWithImportedShapes();
    m_Panels.Queue({m_Files.path + "/Shapes"});
    QV_SendMainMenuCommand(QV_FourCC("svas"));
    ASSERT_TRUE(std::filesystem::exists(m_Files.path + "/Shapes.vesk5"));
    const std::string saved = Design();
    mivora_test::UnfoldLayerFolders(*m_pWorkspace);
    ASSERT_NE(Design(), saved);
    m_Boxes.Queue({QV_RESULT_OK});
    QV_SendMainMenuCommand(QV_FourCC("rvrt"));
    ASSERT_TRUE(PumpUntil([&] { return Page() && Design() == saved; }, 5000)) << Design();
    ASSERT_EQ(m_Boxes.GetCount(), 1u);
    EXPECT_EQ(m_Boxes.GetShown()[0].title, "Revert");
    EXPECT_EQ(m_Boxes.GetShown()[0].text, "Discard the changes made to \"Shapes\"?");
    EXPECT_EQ(Projects(), 1u);
    EXPECT_EQ(m_pWorkspace->GetCurrentData()->m_FilePath.GetPathString(), m_Files.path + "/Shapes.vesk5");
}

// Close All closes the saved and the new unchanged project without asking.
TEST_F(MainWindowFileMenu, CloseAllClosesEveryProject)
{
    StartWithImportedShapes();
    m_Panels.Queue({m_Files.path + "/Shapes"});
    QV_SendMainMenuCommand(QV_FourCC("svas"));
    QV_SendMainMenuCommand(QV_FourCC("new "));
    ASSERT_EQ(Projects(), 2u);
    QV_SendMainMenuCommand(QV_FourCC("clsa"));
    ASSERT_TRUE(PumpUntil([&] { return Projects() == 0; }, 5000));
    EXPECT_EQ(m_pWorkspace->GetCurrentData(), nullptr);
    EXPECT_EQ(m_pWindow->windowTitle().toStdString(), "Mivora");
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

}  // namespace main_window_file_menu

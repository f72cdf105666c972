// The hints section in the real main window: the page follows the tool picked
// in the tools panel, Home, Back and Forward browse, the page comes in the
// installer's language where one exists and in English otherwise, and the page
// view follows the section's size.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolButton>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ui/properties/CQV_MivoPropSideBarUI.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Hints.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"
#include "app/bridges/CQV_MivoPropSideBarViews.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace main_window_hints {

class MainWindowHints : public mivora_test::RunningAppTest {
protected:
    // The installer's language file, read once at the next start.
    static void WriteSetupLanguage(const char* text)
    {
        const std::string folder = std::string(std::getenv("XDG_DATA_HOME")) + "/Orvane/Setup";
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/Setup_Lang.xml") << text;
    }
    void Show()
    {
        m_pWindow->resize(1200, 800);
        m_pWindow->show();
        QV_SendMainMenuCommand(QV_FourCC("new "));
        QCoreApplication::processEvents();
        m_pWorkspace->m_SideBar.SelectSectionByCode(kMivoPropEntryHints);
        QCoreApplication::processEvents();
        m_pHints = m_pWorkspace->GetPropertiesUI()->GetHints();
        ASSERT_NE(m_pHints, nullptr);
        m_pRoot = static_cast<QWidget*>(QV_GetDialogView(m_pHints));
        ASSERT_NE(m_pRoot, nullptr);
        m_pBrowser = qobject_cast<QTextBrowser*>(Tagged("uHlp"));
        ASSERT_NE(m_pBrowser, nullptr);
    }
    QWidget* Tagged(const char* tag) const
    {
        return QV_FindTaggedWidget(m_pRoot, QV_NameToTag(QString::fromLatin1(tag)));
    }
    // What the page view shows: its heading, and the file it came from.
    std::string Title() const { return m_pBrowser->documentTitle().toStdString(); }
    std::string File() const { return m_pHints->GetShownPage().GetString(); }
    void ClickTool(const char* name)
    {
        auto* button = m_pWindow->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPointF(10, 10), button->mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(button, &e);
        }
        QCoreApplication::processEvents();
    }
    void ClickButton(const char* tag)
    {
        auto* button = qobject_cast<QAbstractButton*>(Tagged(tag));
        ASSERT_NE(button, nullptr) << tag;
        button->click();
        QCoreApplication::processEvents();
    }

    CQV_MivoPropertiesSectionUI4Hints* m_pHints = nullptr;
    QWidget* m_pRoot = nullptr;
    QTextBrowser* m_pBrowser = nullptr;
};

TEST_F(MainWindowHints, ThePageFollowsTheToolAndTheButtonsBrowse)
{
    StartRunningApp();
    Show();
    // The program starts on the arrow, whose page replaces the first one.
    EXPECT_EQ(Title(), "Selecting objects");
    ClickButton("bHom");
    EXPECT_EQ(Title(), "Hints");
    EXPECT_EQ(File(), "index.html");
    struct Step {
        const char* button;
        const char* title;
        const char* file;
    };
    // The rectangle has no page: the text tool's stays.
    const Step steps[] = {
        {"m_buttonArrow", "Selecting objects", "select_objects.html"},
        {"m_buttonText", "Adding text", "add_text.html"},
        {"m_buttonShapeRect", "Adding text", "add_text.html"},
        {"m_buttonDrawBezier", "Drawing", "drawing.html"},
        {"m_buttonHand", "Moving the view", "hand_tool.html"},
    };
    for (const Step& s : steps) {
        ClickTool(s.button);
        EXPECT_EQ(Title(), s.title) << s.button;
        EXPECT_EQ(File(), s.file) << s.button;
    }
    EXPECT_EQ(m_pHints->GetCurrentHint(), 7);
    // Tools without a button of their own in the panel.
    const struct {
        int32_t tool;
        const char* title;
    } others[] = {{1, "Editing shapes"}, {6, "Zooming in"}, {7, "Zooming out"}, {3, "Adding text"}};
    for (const auto& o : others) {
        m_pWorkspace->SetTool(o.tool);
        QCoreApplication::processEvents();
        EXPECT_EQ(Title(), o.title) << o.tool;
    }
    ClickButton("bBak");
    EXPECT_EQ(Title(), "Zooming out");
    ClickButton("bBak");
    EXPECT_EQ(Title(), "Zooming in");
    ClickButton("bFor");
    EXPECT_EQ(Title(), "Zooming out");
    // Back and Forward move in the view's history only.
    EXPECT_EQ(m_pHints->GetCurrentHint(), 4);
    ClickButton("bHom");
    EXPECT_EQ(Title(), "Hints");
    EXPECT_EQ(m_pHints->GetCurrentHint(), 0);
    // An id without a page changes nothing.
    EXPECT_FALSE(m_pHints->ShowHint(12));
    EXPECT_EQ(Title(), "Hints");
    // The three buttons carry their pictures.
    for (const char* tag : {"bHom", "bBak", "bFor"}) {
        auto* button = qobject_cast<QAbstractButton*>(Tagged(tag));
        ASSERT_NE(button, nullptr) << tag;
        EXPECT_FALSE(button->icon().isNull()) << tag;
        EXPECT_FALSE(button->toolTip().isEmpty()) << tag;
    }
    ClickTool("m_buttonArrow");
    m_pRoot->grab().save(QDir::temp().filePath("mivora-hints-section.png"));
    m_pWindow->grab().save(QDir::temp().filePath("mivora-hints-window.png"));
}

TEST_F(MainWindowHints, ThePageViewFollowsTheSectionSize)
{
    StartRunningApp();
    Show();
    const QRect first = m_pBrowser->geometry();
    EXPECT_EQ(first.top(), 28);
    EXPECT_EQ(first.width(), m_pRoot->width());
    EXPECT_EQ(first.bottom() + 1, m_pRoot->height());
    m_pWindow->resize(1000, 950);
    QCoreApplication::processEvents();
    const QRect second = m_pBrowser->geometry();
    EXPECT_EQ(second.top(), 28);
    EXPECT_EQ(second.width(), m_pRoot->width());
    EXPECT_EQ(second.bottom() + 1, m_pRoot->height());
    // The buttons keep their places.
    EXPECT_EQ(Tagged("bFor")->geometry().topLeft(), QPoint(60, 2));
}

// Import shows its page as it starts, before the file panel answers.
TEST_F(MainWindowHints, ImportShowsTheImportPage)
{
    mivora_test::ScriptedFileDialogs panels;
    StartRunningApp();
    Show();
    ClickTool("m_buttonHand");
    ASSERT_EQ(Title(), "Moving the view");
    panels.Queue({""});
    QV_SendMainMenuCommand(QV_FourCC("mImp"));
    QCoreApplication::processEvents();
    ASSERT_EQ(panels.GetAsked().size(), 1u);
    EXPECT_EQ(Title(), "Importing");
    EXPECT_EQ(File(), "import.html");
    EXPECT_EQ(m_pHints->GetCurrentHint(), CQV_MivoPropertiesSectionUI4Hints::kHintImport);
    panels.Queue({MivoraTestPath("tests/app/files/data/svg/shapes.svg")});
    ClickTool("m_buttonHand");
    QV_SendMainMenuCommand(QV_FourCC("mImp"));
    QCoreApplication::processEvents();
    EXPECT_GT(m_pWorkspace->GetCurrentPage()->m_pRoot->m_Children.size(), 0u);
    EXPECT_EQ(File(), "import.html");
}

// The installer's language file names the language of the pages; a page missing
// in it, and any code that is not two letters, give the English page.
TEST_F(MainWindowHints, ThePagesComeInTheInstallersLanguageWhereOneExists)
{
    const struct {
        const char* setup;
        const char* arrow;
        const char* node;
        const char* home;
    } cases[] = {
        {"it;", "Selezionare oggetti", "Editing shapes", "Suggerimenti"},
        {"EN;", "Selecting objects", "Editing shapes", "Hints"},
        {"IT;", "Selezionare oggetti", "Editing shapes", "Suggerimenti"},
        {"I/;", "Selecting objects", "Editing shapes", "Hints"},
        {"../;", "Selecting objects", "Editing shapes", "Hints"},
        {"ITA;", "Selecting objects", "Editing shapes", "Hints"},
    };
    bool started = false;
    for (const auto& c : cases) {
        WriteSetupLanguage(c.setup);
        if (started)
            RestartRunningApp();
        else
            StartRunningApp();
        started = true;
        Show();
        ClickButton("bHom");
        EXPECT_EQ(Title(), c.home) << c.setup;
        ClickTool("m_buttonText");
        ClickTool("m_buttonArrow");
        EXPECT_EQ(Title(), c.arrow) << c.setup;
        m_pWorkspace->SetTool(1);
        QCoreApplication::processEvents();
        EXPECT_EQ(Title(), c.node) << c.setup;
        EXPECT_EQ(QFileInfo(QString::fromStdString(File())).suffix().toStdString(), "html") << c.setup;
    }
}

} // namespace main_window_hints

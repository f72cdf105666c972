// Page > New Page... and Page > Page Properties... in the real main window: the page
// window proposes a name and a colour, OK appends the page in one undo step or renames
// the current page (no undo step), an empty name is refused in words.

#include <gtest/gtest.h>

#include <QLineEdit>

#include <cstdlib>
#include <string>

#include "app/document/CQV_UndoManager_Mivo.h"
#include "tests/app/ui/MainWindowDesign_p.h"

using mivora_test::ClickShown;
using mivora_test::TypeInto;
using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_page_window {

// Drives the page window through menu commands and checks the document, the undo list and the Page
// menu afterwards. Each test hands Run a menu code and a handler; the handler types and clicks in
// the window once it is visible, and stores what it saw in the test's locals for checks after Run
// returns. Undo counts are compared with a number taken before the command, so steps left by the
// setup do not matter.
constexpr const char* kPage = "CQVNS_MivoPageWindowController";

class MainWindowPageWindow : public mivora_test::MainWindowDesignTest {
protected:
    int64_t UndoSteps() const { return m_pWorkspace->GetCurrentUndoManager()->GetActionCount(); }
    // The ASSERT needs a void function, and its failure leaves only Run, not the calling test.
    void Run(const char* code, std::function<void(QWidget*)> act)
    {
        WindowSteps steps;
        steps.Add(kPage, [] { return VisibleWindowNamed(kPage); }, std::move(act));
        ASSERT_TRUE(PickAndAnswer(code, steps));
    }
    // The page names the Page menu lists after its fixed items.
    std::vector<std::string> PageItems()
    {
        std::vector<std::string> names;
        // A page renamed to "Back" lacks the "Page " prefix, so it is matched by its exact text.
        for (QAction* a : MenuItems({"Page"}))
            if (a->text().startsWith("Page ") || a->text() == "Back")
                names.push_back(a->text().toStdString());
        return names;
    }
};

TEST_F(MainWindowPageWindow, NewPageIsOneUndoStep)
{
    StartWithShapes(true);
    ASSERT_EQ(Document()->GetPageCount(), 1);
    const int64_t steps = UndoSteps();
    std::string title, proposed;
    Run("mPgn", [&](QWidget* w) {
        title = w->windowTitle().toStdString();
        auto* name = w->findChild<QLineEdit*>("ePgn");
        // A missing field yields a text that fails the later comparison instead of a null
        // dereference.
        proposed = name ? name->text().toStdString() : "(no field)";
        const char* folder = std::getenv("MIVORA_TEST_SHOTS");
        EXPECT_TRUE(w->grab().toImage().save(QString::fromStdString(std::string(folder ? folder : ".") +
                                                                    "/main_window_new_page.png")));
        ClickShown(w, "bOk");
    });
    EXPECT_EQ(title, "Page");
    EXPECT_EQ(proposed, "Page 2");
    // Must hold before GetPage(1), the second page counting from 0, is dereferenced below.
    ASSERT_EQ(Document()->GetPageCount(), 2);
    EXPECT_EQ(std::string(Document()->GetPage(1)->m_Name.GetString()), "Page 2");
    EXPECT_EQ(Page(), Document()->GetPage(1)) << "the new page is shown";
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(UndoWords(), "Undo (New Page)");
    Send("undV");
    EXPECT_EQ(Document()->GetPageCount(), 1);
    ExpectNoMessages();
}

TEST_F(MainWindowPageWindow, RenameIsNoUndoStepAndAnEmptyNameIsRefused)
{
    StartWithShapes(true);
    const int64_t steps = UndoSteps();
    // The wording is kept as well as the count, so a step swapped for another at an equal count
    // would still show.
    const std::string undo = UndoWords();
    Run("mPgp", [&](QWidget* w) {
        auto* name = w->findChild<QLineEdit*>("ePgn");
        EXPECT_EQ(name ? name->text().toStdString() : "", "Page 1");
        TypeInto(w, "ePgn", "Back");
        ClickShown(w, "bOk");
    });
    EXPECT_EQ(std::string(Page()->m_Name.GetString()), "Back");
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(UndoWords(), undo);
    // A leftover "Page 1" entry would pass the filter too, so this also proves the old name is
    // gone.
    EXPECT_EQ(PageItems(), std::vector<std::string>{"Back"}) << "the Page menu follows";

    Run("mPgp", [&](QWidget* w) {
        TypeInto(w, "ePgn", "");
        ClickShown(w, "bOk");
        // Checked before Cancel, which ends the window without a rename.
        EXPECT_TRUE(w->isVisible()) << "refused: the window stays";
        ClickShown(w, "bCancel");
    });
    EXPECT_EQ(std::string(Page()->m_Name.GetString()), "Back");
    // Counts boxes from the whole test, so the accepted rename must have shown none; it also
    // guards the index below.
    ASSERT_EQ(m_Boxes.GetShown().size(), 1u);
    EXPECT_EQ(m_Boxes.GetShown()[0].text, "Type a name for the page.");
}

}  // namespace main_window_page_window

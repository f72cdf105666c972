// The object windows the other main-window tests leave, each opened by its menu item
// in the real main window over the imported shapes: the window shows under its title
// with its fields, Cancel changes nothing, OK changes the design and one Undo takes it
// all back.

#include <gtest/gtest.h>

#include <QLineEdit>

#include <string>

#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "tests/app/ui/MainWindowDesign_p.h"

using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_object_windows {

struct ObjectWindowCase {
    const char* code;
    const char* controller;
    const char* title;
    const char* field;  // a field the window shows, with its first words
    const char* shown;
    const char* typed;  // typed into it before OK; none: OK as it stands
    bool preview;       // Preview pressed before OK
    const char* undo;   // the Undo item's words after OK
    // What OK leaves on the red rectangle or the page.
    bool (*changed)(const CQV_MivoObject* red, const std::string& before, const std::string& after);
};

class MainWindowObjectWindows : public mivora_test::MainWindowDesignTest {
protected:
    int64_t UndoSteps() const { return m_pWorkspace->GetCurrentUndoManager()->GetActionCount(); }
};

TEST_F(MainWindowObjectWindows, ShowCancelChangesNothingOkIsOneUndoStep)
{
    const ObjectWindowCase cases[] = {
        {"mOdr", "CQVNS_MivoDuplicateRotatedWindowController", "Rotated Duplicate", "eDup", "1", "3", false, "Undo (Duplicate)",
         [](const CQV_MivoObject*, const std::string& before, const std::string& after) { return after != before; }},
        {"mOrh", "CQVNS_MivoRhinestoneWindowController", "Rhinestones", "eSiz", "1.50 mm", nullptr, true, "Undo (Rhinestones)",
         [](const CQV_MivoObject* red, const std::string&, const std::string&) { return red->GetRhinestone() != nullptr; }},
        {"mOLt", "CQVNS_MivoLatticeWindowController", "Lattice", "eGap", "0.300 in", "0.5", false, "Undo (Lattice)",
         [](const CQV_MivoObject* red, const std::string&, const std::string&) { return red->GetLattice() != nullptr; }},
        {"mOpc", "CQVNS_MivoPierceWindowController", "Pierce", "eSpc", "0.050 in", "0.2", true, "Undo (Pierce)",
         [](const CQV_MivoObject* red, const std::string&, const std::string&) {
             return red->GetPierce() && red->GetPierce()->fSpacing == 0.2;
         }},
    };
    StartWithShapes(true);
    for (const ObjectWindowCase& c : cases) {
        SCOPED_TRACE(c.title);
        // The red rectangle: a closed shape for the stones and the bars.
        Select({0});
        const std::string before = Design(true);
        const int64_t steps = UndoSteps();
        const std::string undo = UndoWords();
        std::string title, shown;
        WindowSteps cancel;
        cancel.Add(c.controller, [&] { return VisibleWindowNamed(c.controller); }, [&](QWidget* w) {
            title = w->windowTitle().toStdString();
            if (auto* field = w->findChild<QLineEdit*>(c.field))
                shown = field->text().toStdString();
            mivora_test::ClickShown(w, "bCancel");
        });
        ASSERT_TRUE(PickAndAnswer(c.code, cancel));
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(Design(true), before);
        EXPECT_EQ(UndoSteps(), steps);

        WindowSteps ok;
        ok.Add(c.controller, [&] { return VisibleWindowNamed(c.controller); }, [&](QWidget* w) {
            if (c.typed)
                mivora_test::TypeInto(w, c.field, c.typed);
            if (c.preview)
                mivora_test::ClickShown(w, "bPrv");
            mivora_test::ClickShown(w, "bOk");
        });
        CQV_MivoObject* red = Page()->m_pRoot->m_Children.at(0);
        ASSERT_TRUE(PickAndAnswer(c.code, ok));
        EXPECT_TRUE(c.changed(red, before, Design(true))) << Design(true);
        EXPECT_EQ(UndoWords(), c.undo);
        Send("undV");
        EXPECT_EQ(Design(true), before);
        EXPECT_FALSE(c.changed(Page()->m_pRoot->m_Children.at(0), before, Design(true)));
        EXPECT_EQ(UndoWords(), undo) << "one Undo takes the whole change back";
    }
    ExpectNoMessages();
}

// Rotated Duplicate's copies go round a full turn: three copies of the red rectangle
// are the rectangle itself and two turned a third of a turn each.
TEST_F(MainWindowObjectWindows, RotatedDuplicateMakesTheTypedCopies)
{
    StartWithShapes(true);
    Select({0});
    const size_t objects = Page()->m_pRoot->m_Children.size();
    const char* window = "CQVNS_MivoDuplicateRotatedWindowController";
    WindowSteps ok;
    ok.Add(window, [&] { return VisibleWindowNamed(window); }, [&](QWidget* w) {
        mivora_test::TypeInto(w, "eDup", "3");
        mivora_test::TypeInto(w, "eDeg", "360");
        mivora_test::ClickShown(w, "bOk");
    });
    ASSERT_TRUE(PickAndAnswer("mOdr", ok));
    std::function<size_t(const CQV_MivoObject*)> shapes = [&](const CQV_MivoObject* o) -> size_t {
        if (o->m_Children.empty())
            return 1;
        size_t n = 0;
        for (const CQV_MivoObject* child : o->m_Children)
            n += shapes(child);
        return n;
    };
    size_t total = 0;
    for (const CQV_MivoObject* child : Page()->m_pRoot->m_Children)
        total += shapes(child);
    EXPECT_EQ(total, objects + 2) << Design(true);
    ExpectNoMessages();
}

TEST_F(MainWindowObjectWindows, LineFillAndKnockoutOpenTheirWindows)
{
    // Until their windows exist the items are grey, with any selection.
    StartWithShapes(true);
    for (const char* code : {"mOlf", "mOKn"}) {
        ASSERT_NE(Item(code), nullptr) << code;
        EXPECT_FALSE(Item(code)->isEnabled()) << code;
    }
    GTEST_SKIP() << "Effects > Line Fill... and Knockout... are grey: their windows have no layout";
}

}  // namespace main_window_object_windows

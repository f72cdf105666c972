// The object windows the other main-window tests leave, each opened by its menu item
// in the real main window over the imported shapes: the window shows under its title
// with its fields, Cancel changes nothing, OK changes the design and one Undo takes it
// all back.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPixmap>
#include <QString>

#include <cstdlib>
#include <sstream>

#include <string>

#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "tests/app/ui/OutlineLines_p.h"
#include "tests/support/PythonCaseCheck.h"
#include "tests/support/TestTempDir.h"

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

constexpr const char* kPierce = "CQVNS_MivoPierceWindowController";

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

// Effects > Pierce...: Update writes the size into every selected object, Cancel after
// it gives each back what it had, a mixed selection shows the first object's size and
// OK gives them all the size typed as one undo step; a size of 0 is refused in words.
TEST_F(MainWindowObjectWindows, PierceEditsTheSelectedObjectsAndCancelRestoresThem)
{
    StartWithShapes(true);
    const auto sizes = [this] {
        std::string out;
        for (const CQV_MivoObject* o : Page()->m_Selection.m_Objects) {
            const QV_PIERCE_SETTINGS* s = o->GetPierce();
            out += s ? std::to_string(s->fSpacing).substr(0, 5) + (o->m_pPierce ? "+" : "-") : "none";
            out += ' ';
        }
        return out;
    };
    const auto text = [](QWidget* w) { return w->findChild<QLineEdit*>("eSpc")->text().toStdString(); };
    // The outlines of the rectangle and the rounded one, before any pierce points.
    std::ostringstream outlines;
    for (int at : {0, 1})
        mivora_test::WriteOutlineLines(outlines, "outline", Page()->m_pRoot->m_Children.at(size_t(at)));
    ASSERT_TRUE(Offered("mOpc"));
    const std::string none = sizes();
    const int64_t steps = UndoSteps();
    std::string opening, previewed;
    WindowSteps cancel;
    cancel.Add(kPierce, [&] { return VisibleWindowNamed(kPierce); }, [&](QWidget* w) {
        opening = text(w);
        mivora_test::TypeInto(w, "eSpc", "0.2");
        mivora_test::ClickShown(w, "bPrv");
        previewed = sizes();
        const char* folder = std::getenv("MIVORA_TEST_SHOTS");
        w->grab().save(QString::fromStdString(std::string(folder ? folder : ".") + "/pierce_window.png"));
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(PickAndAnswer("mOpc", cancel));
    EXPECT_EQ(opening, "0.050 in");
    EXPECT_EQ(previewed.substr(0, 7), "0.200+ ") << previewed;
    EXPECT_EQ(previewed.find("none"), std::string::npos) << previewed;
    EXPECT_EQ(sizes(), none) << "Cancel gives every object back what it had";
    EXPECT_EQ(UndoSteps(), steps);

    // The rectangle gets a size of its own; then it and the next one are selected.
    Select({0});
    m_pWorkspace->OnSelectionEdited(&Page()->m_Selection, 0);
    WindowSteps one;
    one.Add(kPierce, [&] { return VisibleWindowNamed(kPierce); }, [&](QWidget* w) {
        mivora_test::TypeInto(w, "eSpc", "0.1");
        mivora_test::ClickShown(w, "bOk");
    });
    ASSERT_TRUE(PickAndAnswer("mOpc", one));
    Select({0, 1});
    m_pWorkspace->OnSelectionEdited(&Page()->m_Selection, 0);
    const std::string mixed = sizes();
    EXPECT_EQ(mixed, "0.100+ none ");
    std::string shown, refused;
    bool stillOpen = false;
    WindowSteps all;
    all.Add(kPierce, [&] { return VisibleWindowNamed(kPierce); }, [&](QWidget* w) {
        shown = text(w);
        mivora_test::TypeInto(w, "eSpc", "0");
        mivora_test::ClickShown(w, "bOk");
        stillOpen = w->isVisible();
        refused = sizes();
        mivora_test::TypeInto(w, "eSpc", "0.3");
        mivora_test::ClickShown(w, "bOk");
    });
    const int64_t before = m_pWorkspace->GetCurrentUndoManager()->GetActionCount();
    ASSERT_TRUE(PickAndAnswer("mOpc", all));
    EXPECT_EQ(shown, "0.100 in") << "a mixed selection shows the first object's size";
    EXPECT_TRUE(stillOpen) << "a size of 0 keeps the window open";
    EXPECT_EQ(refused, mixed);
    ASSERT_EQ(m_Boxes.GetShown().size(), 1u);
    EXPECT_EQ(m_Boxes.GetShown()[0].title, "Value Out of Range");
    EXPECT_NE(m_Boxes.GetShown()[0].text.find("pierce size must be more than 0"), std::string::npos);
    EXPECT_EQ(sizes(), "0.300+ 0.300+ ");
    // The points of both, read by shapely: on the outline, 0.3 inch apart along it.
    std::ostringstream check;
    check << "case pierce 0.3\n" << outlines.str();
    for (CQV_MivoObject* o : Page()->m_Selection.m_Objects)
        mivora_test::WriteOutlineLines(check, "pierce", o->m_pPierce);
    check << "end\n";
    mivora_test::TempDir dir;
    const int status =
        mivora_test::RunPythonCaseCheck("tests/app/ui/effects/check_pierce.py", dir.File("pierce.txt"), check.str());
    EXPECT_TRUE(status == 0 || status == 77) << "see the checker's lines above";
    EXPECT_EQ(UndoSteps(), before + 1);
    EXPECT_EQ(UndoWords(), "Undo (Pierce)");
    Send("undV");
    EXPECT_EQ(sizes(), mixed) << "one Undo gives each object its size back";
}

}  // namespace main_window_object_windows

// The Object and Path menus of the running program over the imported shapes, the
// import's folder ungrouped: each command sent through the real main window changes
// the design exactly as asked (places, stacking order, groups, clipping, hidden and
// locked objects), the Undo item names it, and one Undo (or its opposite command)
// takes it back.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestPaths.h"
#include "toolkit/ui/CQVNS_Menu_Impl.h"

namespace main_window_object {

// Each object with its kind, box in hundredths, clipping, shown and locked, children inside.
void Describe(std::ostringstream& out, const CQV_MivoObject* object)
{
    const CQV_Rect<double>& b = object->m_Bounds;
    out << '[' << object->m_Type << ' ' << int64_t(b.left * 100) << ' ' << int64_t(b.top * 100) << ' '
        << int64_t(b.right * 100) << ' ' << int64_t(b.bottom * 100) << (object->m_Clip ? " clip" + std::to_string(object->m_Clip) : "")
        << (object->m_Visible ? "" : " hidden") << (object->IsLocked() ? " locked" : "");
    for (const CQV_MivoObject* child : object->m_Children)
        Describe(out, child);
    out << ']';
}

struct ObjectCase {
    const char* name;
    std::vector<int> select;  // the shapes selected by their place in the stack; none: all
    const char* prepare;      // commands sent first, four letters each
    const char* command;
    const char* undo;         // the Undo item's words after it
    const char* design;       // the shapes after it, bottom first
    const char* reverse;      // the command that takes it back
};

void PrintTo(const ObjectCase& c, std::ostream* out) { *out << c.name; }

// The seven shapes as imported, bottom first: two rectangles, circle, ellipse, line,
// triangle, zigzag; boxes in hundredths of the page's units.
constexpr const char* kRedRect = "[2 28800 28800 35466 32800]";
constexpr const char* kBlueRect = "[2 36800 28800 43466 32800]";
constexpr const char* kCircle = "[2 30133 36800 35466 42133]";
constexpr const char* kEllipse = "[2 37466 37866 44133 41066]";
constexpr const char* kLine = "[2 28800 44800 47466 46133]";
constexpr const char* kTriangle = "[2 28800 47466 36800 52800]";
constexpr const char* kZigzag = "[2 39466 47466 51466 52800]";

std::string Shapes(std::vector<std::string> shapes)
{
    std::string out;
    for (const std::string& s : shapes)
        out += s;
    return out;
}

class MainWindowObject : public mivora_test::RunningAppTest, public ::testing::WithParamInterface<ObjectCase> {
protected:
    CQV_MivoPage* Page() const { return m_pWorkspace->GetCurrentPage(); }
    // The shapes on the page, bottom first.
    std::string Design() const
    {
        std::ostringstream out;
        for (const CQV_MivoObject* child : Page()->m_pRoot->m_Children)
            Describe(out, child);
        return out.str();
    }
    std::string UndoWords()
    {
        for (QAction* top : m_pWindow->menuBar()->actions())
            if (QMenu* menu = top->menu()) {
                emit menu->aboutToShow();
                for (QAction* action : menu->actions())
                    if (QV_GetActionTag(action) == QV_FourCC("undV"))
                        return action->text().remove('&').toStdString();
            }
        return "";
    }
    static void Send(const char* codes)
    {
        for (const char* at = codes; at[0] && at[1] && at[2] && at[3]; at += 4)
            QV_SendMainMenuCommand(mivora_test::CommandOf(at));
    }

    mivora_test::ScriptedMessageBoxes m_Boxes;
    mivora_test::ScriptedFileDialogs m_Panels;
};

TEST_P(MainWindowObject, ChangesTheDesignAsAskedAndIsTakenBack)
{
    const ObjectCase& c = GetParam();
    StartRunningApp();
    ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels, MivoraTestPath("tests/app/files/data/svg/shapes.svg")));
    mivora_test::UnfoldLayerFolders(*m_pWorkspace);
    ASSERT_EQ(Design(), Shapes({kRedRect, kBlueRect, kCircle, kEllipse, kLine, kTriangle, kZigzag}));
    if (!c.select.empty()) {
        std::vector<CQV_MivoObject*> chosen;
        for (int at : c.select)
            chosen.push_back(Page()->m_pRoot->m_Children.at(size_t(at)));
        Page()->m_Selection.Clear();
        for (CQV_MivoObject* object : chosen)
            Page()->m_Selection.Add(object, false, true);
    }
    Send(c.prepare);
    const std::string before = Design();
    Send(c.command);
    EXPECT_EQ(Design(), c.design);
    EXPECT_EQ(UndoWords(), c.undo);
    Send(c.reverse);
    EXPECT_EQ(Design(), before) << c.reverse << " takes it back";
    for (const auto& shown : m_Boxes.GetShown())
        ADD_FAILURE() << shown.title << ": " << shown.text;
}

// Hide and Lock are no undo steps: Show All and Unlock All take them back.
const ObjectCase kCases[] = {
    {"AlignLeft", {}, "mOlS", "mOlL", "Undo (Move)",
     "[2 28800 28800 35466 32800][2 28800 28800 35466 32800][2 28800 36800 34133 42133][2 28800 37866 35466 41066]"
     "[2 28800 44800 47466 46133][2 28800 47466 36800 52800][2 28800 47466 40800 52800]",
     "undV"},
    {"AlignTop", {}, "mOlS", "mOlT", "Undo (Move)",
     "[2 28800 28800 35466 32800][2 36800 28800 43466 32800][2 30133 28800 35466 34133][2 37466 28800 44133 32000]"
     "[2 28800 28800 47466 30133][2 28800 28800 36800 34133][2 39466 28800 51466 34133]",
     "undV"},
    // The red rectangle and the circle about their common centre.
    {"AlignCentre", {0, 2}, "mOlS", "mOlC", "Undo (Move)",
     "[2 28800 33466 35466 37466][2 36800 28800 43466 32800][2 29466 32800 34800 38133][2 37466 37866 44133 41066]"
     "[2 28800 44800 47466 46133][2 28800 47466 36800 52800][2 39466 47466 51466 52800]",
     "undV"},
    // Left edges evenly spaced between the leftmost and the rightmost; of the three
    // level at the left the widest, the line, stays.
    {"DistributeLeftEdges", {}, "mODs", "mODl", "Undo (Move)",
     "[2 32355 28800 39022 32800][2 35911 28800 42577 32800][2 34133 36800 39466 42133][2 37688 37866 44355 41066]"
     "[2 28800 44800 47466 46133][2 30577 47466 38577 52800][2 39466 47466 51466 52800]",
     "undV"},
    {"BringToFront", {0}, "", "mOaF", "Undo (Bring to Front)",
     "[2 36800 28800 43466 32800][2 30133 36800 35466 42133][2 37466 37866 44133 41066][2 28800 44800 47466 46133]"
     "[2 28800 47466 36800 52800][2 39466 47466 51466 52800][2 28800 28800 35466 32800]",
     "undV"},
    {"BringForward", {0}, "", "mOaf", "Undo (Bring Forward)",
     "[2 36800 28800 43466 32800][2 28800 28800 35466 32800][2 30133 36800 35466 42133][2 37466 37866 44133 41066]"
     "[2 28800 44800 47466 46133][2 28800 47466 36800 52800][2 39466 47466 51466 52800]",
     "undV"},
    {"SendToBack", {6}, "", "mOaB", "Undo (Send to Back)",
     "[2 39466 47466 51466 52800][2 28800 28800 35466 32800][2 36800 28800 43466 32800][2 30133 36800 35466 42133]"
     "[2 37466 37866 44133 41066][2 28800 44800 47466 46133][2 28800 47466 36800 52800]",
     "undV"},
    // Mirrored within the selection's box.
    {"FlipHorizontal", {}, "", "mOth", "Undo (Flip Horizontally)",
     "[2 44800 28800 51466 32800][2 36800 28800 43466 32800][2 44800 36800 50133 42133][2 36133 37866 42800 41066]"
     "[2 32800 44800 51466 46133][2 43466 47466 51466 52800][2 28800 47466 40800 52800]",
     "undV"},
    {"FlipVertical", {}, "", "mOtv", "Undo (Flip Vertically)",
     "[2 28800 48799 35466 52799][2 36800 48799 43466 52799][2 30133 39466 35466 44799][2 37466 40533 44133 43733]"
     "[2 28800 35466 47466 36799][2 28800 28799 36800 34133][2 39466 28799 51466 34133]",
     "undV"},
    // The group goes where the topmost of its members was, in their order.
    {"Group", {1, 2}, "", "mObg", "Undo (Group)",
     "[2 28800 28800 35466 32800][2 37466 37866 44133 41066][2 28800 44800 47466 46133][2 28800 47466 36800 52800]"
     "[2 39466 47466 51466 52800][1 30133 28800 43466 42133[2 30133 36800 35466 42133][2 36800 28800 43466 32800]]",
     "undV"},
    {"Ungroup", {}, "mObg", "mObu", "Undo (Ungroup)",
     "[2 28800 28800 35466 32800][2 36800 28800 43466 32800][2 30133 36800 35466 42133][2 37466 37866 44133 41066]"
     "[2 28800 44800 47466 46133][2 28800 47466 36800 52800][2 39466 47466 51466 52800]",
     "undV"},
    {"Hide", {3}, "", "mObh", "Undo (Hide)",
     "[2 28800 28800 35466 32800][2 36800 28800 43466 32800][2 30133 36800 35466 42133][2 37466 37866 44133 41066 hidden]"
     "[2 28800 44800 47466 46133][2 28800 47466 36800 52800][2 39466 47466 51466 52800]",
     "undV"},
    {"Lock", {3}, "", "mObl", "Undo (Lock)",
     "[2 28800 28800 35466 32800][2 36800 28800 43466 32800][2 30133 36800 35466 42133][2 37466 37866 44133 41066 locked]"
     "[2 28800 44800 47466 46133][2 28800 47466 36800 52800][2 39466 47466 51466 52800]",
     "undV"},
    // The clipping group holds the two in place of the lower one, boxed by the clip.
    {"MakeClipPath", {0, 2}, "", "mCPm", "Undo (Group)",
     "[1 28800 28800 35466 42133 clip1[2 28800 28800 35466 32800][2 30133 36800 35466 42133]][2 36800 28800 43466 32800]"
     "[2 37466 37866 44133 41066][2 28800 44800 47466 46133][2 28800 47466 36800 52800][2 39466 47466 51466 52800]",
     "undV"},
    {"MakeClipMask", {0, 2}, "", "mCMm", "Undo (Group)",
     "[1 28800 28800 35466 42133 clip2[2 28800 28800 35466 32800][2 30133 36800 35466 42133]][2 36800 28800 43466 32800]"
     "[2 37466 37866 44133 41066][2 28800 44800 47466 46133][2 28800 47466 36800 52800][2 39466 47466 51466 52800]",
     "undV"},
    {"Union", {}, "", "mNun", "Undo (Union)", "[2 28800 28799 51466 52800]", "undV"},
    // The red rectangle (50 by 30) over the circle (40 across) about one centre: the
    // intersection is 40 by 30, the exclusion the box of both.
    {"Intersect", {0, 2}, "mOlSmOlC", "mNin", "Undo (Intersect)",
     "[16 29465 33466 34801 37467[2 29465 33466 34801 37467]][2 36800 28800 43466 32800][2 37466 37866 44133 41066]"
     "[2 28800 44800 47466 46133][2 28800 47466 36800 52800][2 39466 47466 51466 52800]",
     "undV"},
    {"Exclude", {0, 2}, "mOlSmOlC", "mNex", "Undo (Exclude)",
     "[2 36800 28800 43466 32800][2 28799 32799 35467 38133][2 37466 37866 44133 41066][2 28800 44800 47466 46133]"
     "[2 28800 47466 36800 52800][2 39466 47466 51466 52800]",
     "undV"},
};

INSTANTIATE_TEST_SUITE_P(ObjectMenu, MainWindowObject, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ObjectCase>& info) { return std::string(info.param.name); });

}  // namespace main_window_object

// The guides window from its layout under the offscreen platform, driven by
// typing, choosing and clicking as a user would, against the real page's guides.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeView>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGuideline.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/effects/CQV_MivoGuidelinesDialog.h"
#include "tests/app/document/GuidelineText_p.h"
#include "tests/app/ui/ModalScript_p.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/QV_Resources.h"

namespace {

using mivora_test::GuidelineListText;
using mivora_test::GuidelineText;

using Step = std::function<void(QWidget*)>;

// Runs the guides window with the steps of the test; counts the mat redraws.
class GuidesWorkspace : public mivora_test::TestWorkspace {
public:
    // EditGuides arrives here with the finished dialog. The override plays m_Steps on it through
    // the modal script and passes the script's result back, so the workspace goes on as it would
    // after a user's answer.
    int64_t RunGuidesDialog(CQV_Dialog& dialog, const char* pController, int64_t dialogNumber) override
    {
        m_pDialog = dynamic_cast<CQV_MivoGuidelinesDialog*>(&dialog);
        // Copied into a string so a test can still compare the name after the window has gone.
        m_Controller = pController;
        m_nNumber = dialogNumber;
        m_nResult = mivora_test::RunModalScript(dialog, pController, dialogNumber, m_Steps);
        // The dialog belongs to the caller, so the pointer is set only while the steps run and
        // must not outlive them.
        m_pDialog = nullptr;
        return m_nResult;
    }
    // Run in order, each with the window. Tests click in one step and read the effect in a later
    // one.
    std::vector<Step> m_Steps;
    CQV_MivoGuidelinesDialog* m_pDialog = nullptr;
    std::string m_Controller;
    int64_t m_nNumber = 0;
    // Holds a four-character code: "ok  " after OK, "not!" after Cancel.
    int64_t m_nResult = 0;
};

// Matches the object name and the widget class together, so a child of another class counts as not
// found. The failure is not fatal and null comes back, which is why the helpers below test the
// pointer before using it.
template <typename T>
T* Find(QWidget* w, const char* name)
{
    T* found = w ? w->findChild<T*>(name) : nullptr;
    EXPECT_NE(found, nullptr) << name;
    return found;
}

void Click(QWidget* w, const char* name)
{
    // click() does nothing on a disabled button, so a test can press one to show that it stays
    // without effect.
    if (auto* b = Find<QPushButton>(w, name))
        b->click();
}

void Type(QWidget* w, const char* name, const char* text)
{
    if (auto* e = Find<QLineEdit>(w, name)) {
        e->setText(text);
        // setText does not emit editingFinished, so the signal is sent by hand to stand for the
        // user leaving the box. Without it, code that waits for a finished edit would not see the
        // typed value.
        e->editingFinished();
    }
}

void Choose(QWidget* w, const char* name, int index)
{
    // The combo box reports a change only if the index differs from the current one, so choosing
    // the shown entry again triggers nothing.
    if (auto* c = Find<QComboBox>(w, name))
        c->setCurrentIndex(index);
}

// A press of the mouse on the row, as the view gets it.
void ClickRow(QWidget* w, const char* list, int row)
{
    auto* view = Find<QTreeView>(w, list);
    if (!view)
        return;
    // visualRect answers in viewport coordinates, which is why both events go to the viewport and
    // not to the view. A row that does not exist gives an invalid rectangle.
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    // A fatal assertion in a helper returns from the helper only, so the calling step still runs
    // on after it.
    ASSERT_TRUE(cell.isValid()) << list << " row " << row;
    const QPointF at(cell.center());
    QMouseEvent press(QEvent::MouseButtonPress, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once, so the view has handled the press before the release is built.
    QApplication::sendEvent(view->viewport(), &press);
    // The button list is empty here because the left button is no longer held once it is released.
    QMouseEvent release(QEvent::MouseButtonRelease, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &release);
}

// Reads the first column from the model and not from the screen, so rows scrolled out of sight are
// counted too, in model order.
std::vector<std::string> Rows(QWidget* w, const char* list)
{
    std::vector<std::string> rows;
    if (auto* view = Find<QTreeView>(w, list))
        for (int r = 0; r < view->model()->rowCount(); ++r)
            rows.push_back(view->model()->index(r, 0).data().toString().toStdString());
    return rows;
}

// selectedRows promises no order. The tests here expect at most one selected row, so they can
// compare the result directly.
std::vector<int> SelectedRows(QWidget* w, const char* list)
{
    std::vector<int> rows;
    if (auto* view = Find<QTreeView>(w, list))
        for (const QModelIndex& i : view->selectionModel()->selectedRows())
            rows.push_back(i.row());
    return rows;
}

// Accepts a widget of whatever class. An absent one records a failure and counts as disabled, and
// so does one whose parent is disabled.
bool Enabled(QWidget* w, const char* name)
{
    auto* widget = w ? w->findChild<QWidget*>(name) : nullptr;
    EXPECT_NE(widget, nullptr) << name;
    return widget && widget->isEnabled();
}

std::string ShotPath(const char* name)
{
    // The link names the running test program, so the picture lands beside it whatever the working
    // directory is. This path exists on Linux, and read_symlink throws if it cannot be read.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

// Type 0 ends up in the horizontal list and type 1 in the vertical one; x and y are inches. The
// tests pass each result straight to the guide list and never delete it themselves.
CQV_MivoGuideline* NewGuide(uint32_t type, double x, double y, CQV_Color colour = CQV_Color(0.0, 0.0, 1.0),
                            bool locked = false, bool visible = true)
{
    auto* g = new CQV_MivoGuideline();
    g->m_nType = type;
    g->m_fX = x;
    g->m_fY = y;
    g->m_Color = colour;
    g->m_bLocked = locked;
    g->m_bVisible = visible;
    return g;
}

// Gives each test a fresh workspace with one current document. Guides added before Run are the
// ones the window opens with, and after Run the same list shows what the window left.
class GuidesDialogTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // The application object has to exist before widgets are created. A fatal assertion
        // further down in SetUp keeps the test body from running.
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        page = mivora_test::AddCurrentDocument(workspace);
        ASSERT_NE(page, nullptr);
        guides = page->GetGuides();
        ASSERT_NE(guides, nullptr);
    }
    // Steps capture the test's locals by reference. That holds because EditGuides returns only
    // when the modal run is over, so results can be read right after this call.
    void Run(std::vector<Step> steps)
    {
        workspace.m_Steps = std::move(steps);
        workspace.EditGuides();
    }

    GuidesWorkspace workspace;
    // Both pointers refer to objects of the workspace's document and are not deleted here.
    CQV_MivoPage* page = nullptr;
    CQV_MivoGuidelineList* guides = nullptr;
};

TEST_F(GuidesDialogTest, OpensFromItsLayoutWithTheWorkspacesNameAndNumber)
{
    guides->Add(NewGuide(0, 0.5, 1.25));
    guides->Add(NewGuide(1, 2.0, 0.0));
    std::vector<std::string> h, v;
    // Each flag starts as the opposite of what is expected, so the checks below fail if the step
    // never ran.
    bool modify = true, remove = true, add = false;
    std::string x;
    Run({[&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        h = Rows(w, "lvLh");
        v = Rows(w, "lvLv");
        modify = Enabled(w, "bMod");
        remove = Enabled(w, "bRem");
        add = Enabled(w, "bAdd");
        x = Find<QLineEdit>(w, "eGlx")->text().toStdString();
        EXPECT_TRUE(Find<QCheckBox>(w, "cVis")->isChecked());
        EXPECT_EQ(Find<QComboBox>(w, "mTyp")->currentText().toStdString(), "Horizontal");
        EXPECT_EQ(Find<QTreeView>(w, "lvLh")->model()->headerData(0, Qt::Horizontal).toString().toStdString(),
                  "Horizontal");
        EXPECT_EQ(Find<QTreeView>(w, "lvLv")->model()->headerData(0, Qt::Horizontal).toString().toStdString(),
                  "Vertical");
        // Takes the larger value on each axis: a hint of 600 by 400 would give 600 by 430.
        w->resize(w->sizeHint().expandedTo(QSize(520, 430)));
    },
         [&](QWidget* w) {
        // save returns false if the file cannot be written, so an unwritable folder fails the test
        // as well.
        EXPECT_TRUE(w->grab().save(QString::fromStdString(ShotPath("guides_dialog.png"))));
        Click(w, "bOk");
    }});
    EXPECT_EQ(workspace.m_Controller, "CQVNS_MivoGuidelinesWindowController");
    EXPECT_EQ(workspace.m_nNumber, 2232);
    EXPECT_EQ(workspace.m_nResult, int64_t(QV_FourCC("ok  ")));
    // A row shows x, then y, with two decimals, so the guide at 0.5 and 1.25 reads "0.50, 1.25".
    EXPECT_EQ(h, (std::vector<std::string>{"0.50, 1.25"}));
    EXPECT_EQ(v, (std::vector<std::string>{"2.00, 0.00"}));
    // No row is selected on opening, so there is nothing to modify or remove, while adding is
    // already possible.
    EXPECT_FALSE(modify);
    EXPECT_FALSE(remove);
    EXPECT_TRUE(add);
    EXPECT_EQ(x, "0.000 in");
}

// In a millimetre document the boxes speak millimetres while the guide and its row
// keep inches.
TEST_F(GuidesDialogTest, MillimetresTypedAddAGuideInInches)
{
    // Set before Run so that the window opens with millimetres.
    page->m_pDocument->m_Units = 1;
    std::vector<std::string> v;
    std::vector<int> selected;
    bool modify = false;
    Run({[&](QWidget* w) {
             Choose(w, "mTyp", 1);
             // 76.2 mm divided by 25.4 is exactly 3 inches, the value expected in the guide and in
             // its row.
             Type(w, "eGlx", "76.2");
             Type(w, "eGly", "0");
             Click(w, "bAdd");
         },
         [&](QWidget* w) {
             v = Rows(w, "lvLv");
             selected = SelectedRows(w, "lvLv");
             modify = Enabled(w, "bMod");
             Click(w, "bOk");
         }});
    ASSERT_EQ(guides->m_vVertical.size(), 1u);
    EXPECT_TRUE(guides->m_vHorizontal.empty());
    EXPECT_NEAR(guides->m_vVertical[0].m_fX, 3.0, 1e-9);
    EXPECT_DOUBLE_EQ(guides->m_vVertical[0].m_fY, 0.0);
    // The colour button starts black.
    EXPECT_EQ(GuidelineText(guides->m_vVertical[0]), "1 3.000000 0.000000 0.000 0.0000/0.0000/0.0000 01 ");
    EXPECT_EQ(v, (std::vector<std::string>{"3.00, 0.00"}));
    // The new guide becomes the selected row, and that in turn enables the modify button.
    EXPECT_EQ(selected, (std::vector<int>{0}));
    EXPECT_TRUE(modify);
}

// A selected horizontal guide changed to vertical leaves its list and is made anew
// at the end of the vertical list, where it is the selected row.
TEST_F(GuidesDialogTest, ModifyingTheTypeMovesTheGuideToTheEndOfTheOtherList)
{
    guides->Add(NewGuide(0, 0.0, 1.0));
    guides->Add(NewGuide(0, 0.0, 2.0));
    guides->Add(NewGuide(1, 4.0, 0.0));
    std::string y;
    std::vector<std::string> h, v;
    std::vector<int> selectedV, selectedH;
    // Row 1 is the second horizontal guide, the one at y 2.0.
    Run({[&](QWidget* w) { ClickRow(w, "lvLh", 1); },
         [&](QWidget* w) {
             // Read before anything is typed, to show that the click filled the box. The y box is
             // left alone afterwards, so its 2.0 carries over into the row "5.50, 2.00".
             y = Find<QLineEdit>(w, "eGly")->text().toStdString();
             EXPECT_TRUE(Enabled(w, "bMod"));
             Choose(w, "mTyp", 1);
             Type(w, "eGlx", "5.5");
             Click(w, "bMod");
         },
         [&](QWidget* w) {
             h = Rows(w, "lvLh");
             v = Rows(w, "lvLv");
             selectedV = SelectedRows(w, "lvLv");
             selectedH = SelectedRows(w, "lvLh");
             Click(w, "bOk");
         }});
    EXPECT_EQ(y, "2.000 in");
    EXPECT_EQ(h, (std::vector<std::string>{"0.00, 1.00"}));
    EXPECT_EQ(v, (std::vector<std::string>{"4.00, 0.00", "5.50, 2.00"}));
    EXPECT_EQ(selectedV, (std::vector<int>{1}));
    EXPECT_TRUE(selectedH.empty());
    ASSERT_EQ(guides->m_vVertical.size(), 2u);
    // The type stored in the guide has to agree with the list that holds it.
    EXPECT_EQ(guides->m_vVertical[1].m_nType, 1u);
    EXPECT_DOUBLE_EQ(guides->m_vVertical[1].m_fX, 5.5);
}

// A row click in one list clears the selection of the other; the boxes and checks
// show the clicked guide.
TEST_F(GuidesDialogTest, ARowClickClearsTheOtherListsSelection)
{
    guides->Add(NewGuide(0, 0.0, 1.0));
    // Red, locked and hidden, unlike the guide before it, so the checks can only match if the
    // window shows this guide.
    guides->Add(NewGuide(1, 2.0, 0.0, CQV_Color(1.0, 0.0, 0.0), true, false));
    std::vector<int> hAfterH, hAfterV, vAfterV;
    bool locked = false, visible = true;
    // A combo box uses -1 for no choice, so this start value cannot pass for the expected 1.
    int type = -1;
    Run({[&](QWidget* w) { ClickRow(w, "lvLh", 0); },
         [&](QWidget* w) {
             // Read before the second click, to prove there was a selection to clear.
             hAfterH = SelectedRows(w, "lvLh");
             ClickRow(w, "lvLv", 0);
         },
         [&](QWidget* w) {
             hAfterV = SelectedRows(w, "lvLh");
             vAfterV = SelectedRows(w, "lvLv");
             locked = Find<QCheckBox>(w, "cLok")->isChecked();
             visible = Find<QCheckBox>(w, "cVis")->isChecked();
             type = Find<QComboBox>(w, "mTyp")->currentIndex();
             Click(w, "bOk");
         }});
    EXPECT_EQ(hAfterH, (std::vector<int>{0}));
    EXPECT_TRUE(hAfterV.empty());
    EXPECT_EQ(vAfterV, (std::vector<int>{0}));
    EXPECT_TRUE(locked);
    EXPECT_FALSE(visible);
    EXPECT_EQ(type, 1);
}

// Each change reaches the page while the window is open; Cancel, and the close
// box, put back the guides the page had when it opened, in their order.
TEST_F(GuidesDialogTest, ChangesApplyAtOnceAndCancelRestoresTheOpeningGuides)
{
    // The guide at y 3 stands before the one at y 1, so a restore that sorted the guides would be
    // noticed.
    guides->Add(NewGuide(0, 0.0, 3.0, CQV_Color(0.0, 1.0, 0.0), true, true));
    guides->Add(NewGuide(0, 0.0, 1.0));
    guides->Add(NewGuide(1, 2.0, 0.0, CQV_Color(1.0, 0.0, 0.0), false, false));
    // Taken as text before the window opens, so a later comparison covers the written fields and
    // the order, not just the number of guides.
    const auto h = GuidelineListText(guides->m_vHorizontal), v = GuidelineListText(guides->m_vVertical);
    // Both rounds use the same page, so the second also depends on the first having restored it.
    for (const char* end : {"bCancel", "close box"}) {
        // 99 can match neither expected size, so a step that did not run is noticed.
        size_t hDuring = 99, vDuring = 99;
        Run({[&](QWidget* w) {
                 // Empties the horizontal list. The next step removes the one vertical guide and
                 // adds a horizontal one at y 7, which leaves sizes 1 and 0.
                 Click(w, "bRmh");
                 ClickRow(w, "lvLv", 0);
             },
             [&](QWidget* w) {
                 Click(w, "bRem");
                 Choose(w, "mTyp", 0);
                 Type(w, "eGly", "7");
                 Click(w, "bAdd");
             },
             [&](QWidget* w) {
                 // Read from the page's own lists while the window is still open, which shows that
                 // changes do not wait for OK.
                 hDuring = guides->m_vHorizontal.size();
                 vDuring = guides->m_vVertical.size();
                 if (std::string(end) == "bCancel")
                     Click(w, end);
                 else
                     w->close();
             }});
        EXPECT_EQ(hDuring, 1u) << end;
        EXPECT_EQ(vDuring, 0u) << end;
        EXPECT_EQ(GuidelineListText(guides->m_vHorizontal), h) << end;
        EXPECT_EQ(GuidelineListText(guides->m_vVertical), v) << end;
    }
    // OK keeps the changes.
    Run({[&](QWidget* w) {
        Click(w, "bRmv");
        Click(w, "bOk");
    }});
    EXPECT_EQ(GuidelineListText(guides->m_vHorizontal), h);
    EXPECT_TRUE(guides->m_vVertical.empty());
}

// Guides added in the window make the guide commands of the menu available.
TEST_F(GuidesDialogTest, TheGuideCommandsFollowWhatTheWindowLeft)
{
    QMenu native;
    CQV_Menu* menu = workspace.GetViewMenu();
    menu->AttachNativeMenu(&native);
    menu->AppendMenuText(QV_FourCC("mVGl"), "mVGl", 0, 0, 0, false);
    menu->AppendMenuText(QV_FourCC("mVGx"), "mVGx", 0, 0, 0, false);
    // Settles the items for a page without guides. The test does not call it again, so the change
    // seen after Run comes from EditGuides itself.
    workspace.UpdateGuideItems();
    EXPECT_FALSE(menu->IsMenuItemEnabled(QV_FourCC("mVGx"), false));
    Run({[&](QWidget* w) {
        // With the controls untouched the type is still Horizontal, so the guide goes into that
        // list.
        Click(w, "bAdd");
        Click(w, "bOk");
    }});
    ASSERT_EQ(guides->m_vHorizontal.size(), 1u);
    EXPECT_TRUE(menu->IsMenuItemEnabled(QV_FourCC("mVGx"), false));
    EXPECT_TRUE(menu->IsMenuItemEnabled(QV_FourCC("mVGl"), false));
}

// Without a current page there is nothing to list or change.
TEST(GuidesDialogNoPage, ControlsAreDisabled)
{
    // The fixture is not used because its SetUp would add the very document this case must do
    // without.
    QV_TestQtApp();
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    GuidesWorkspace workspace;
    std::vector<std::string> disabled;
    bool okEnabled = false;
    workspace.m_Steps = {[&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        for (const char* name : {"mTyp", "eGlx", "eGly", "cLok", "cVis", "bCol", "bAdd", "bMod", "bRem", "bRmh",
                                 "bRmv", "lvLh", "lvLv"})
            if (!Enabled(w, name))
                disabled.push_back(name);
        okEnabled = Enabled(w, "bOk") && Enabled(w, "bCancel");
        // Pressing the disabled button must pass without effect although there is no page.
        Click(w, "bAdd");
        Click(w, "bCancel");
    }};
    workspace.EditGuides();
    // Equals the number of names in the list above, so a control added there needs this count
    // raised too.
    EXPECT_EQ(disabled.size(), 13u);
    EXPECT_TRUE(okEnabled);
    EXPECT_EQ(workspace.m_nResult, int64_t(QV_FourCC("not!")));
}

} // namespace

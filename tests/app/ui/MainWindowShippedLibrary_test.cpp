// The library the program ships, as the program run from the build finds it (the build
// tree's share folder, laid out as an installed one): the pattern chooser of the docked
// appearance section lists the shipped patterns on both its pages and a pattern picked
// there fills the selected shape; My Canvas, opened by the document section's canvas
// button, lists the shipped mat templates with their named sizes from the installed
// mats database, and one picked there lies under the page; a template of the user's
// own is renamed from its menu, unsafe names refused in words.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QMenu>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QMenu>
#include <QLineEdit>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/document/CQV_MivoObjectCanvas.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPatternFill.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoFileEntryMivoCanvas.h"
#include "app/library/CQV_MivoMyCanvasDialog.h"
#include "app/library/CQV_MivoMyCanvasViews.h"
#include "app/library/CQV_MivoControlMyLibraryTree.h"
#include "app/library/CQV_MivoMyLibraryManager.h"
#include "app/library/CQV_MivoMyPatternsViews.h"
#include "app/ui/effects/CQV_MivoMyPatternsDialog.h"
#include "app/ui/properties/CQV_MivoPropSideBarUI.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/PatternPackages_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

// Kept in ascending byte order, because the tests sort the titles and picture names they read and
// compare whole vectors. The same list is checked against package titles and against picture file
// names without extension, so a shipped pattern has to exist in both forms under one name.
const std::vector<std::string> kShippedPatterns = {"Checks", "Dots", "Stripes", "Waves"};
// What My Canvas is expected to show for one template. The width and height are compared with the
// canvas on the page to within 0.1, while the sizes are compared as text, exactly and in order.
struct ShippedMat {
    const char* title;
    double width, height;  // inches, as drawn
    // The named sizes the installed mats database offers, "<name> <width>x<height>".
    std::vector<std::string> sizes;
};
// Titles stand in ascending order, since they are compared as a vector with a sorted listing. The
// first named size of an entry equals its drawn size (Folded Card is 10 by 7 and starts with
// "Large 10x7"). Sizes are written as a default stream prints a double, so 8.5 is "8.5" and 7 is
// "7", not "7.0".
const ShippedMat kShippedMats[] = {
    {"Bookmark", 2, 7, {"Standard 2x7", "Narrow 1.5x6"}},
    {"Folded Card", 10, 7, {"Large 10x7", "Small 8.5x5.5"}},
    {"Gift Box", 8, 8.5, {"2 inch cube 8x8.5", "3 inch cube 12x12.75"}},
    {"Round Coaster", 4, 4, {"4 inch 4x4", "3.5 inch 3.5x3.5"}}};

// Accepts a null folder and then returns an empty list, so a missing library appears as a failed
// comparison and not as a crash. An entry whose title has no string counts as an empty title,
// because building a std::string from a null pointer is undefined.
std::vector<std::string> SortedTitles(const CQV_MivoFileEntry* folder)
{
    std::vector<std::string> titles;
    for (const CQV_MivoFileEntry* file : folder ? folder->m_Files : std::vector<CQV_MivoFileEntry*>())
        titles.emplace_back(file->m_Title.GetString() ? file->m_Title.GetString() : "");
    std::sort(titles.begin(), titles.end());
    return titles;
}

// The dialog object behind the modal window shown.
template <class Dialog>
Dialog* ShownDialog()
{
    // Goes from the Qt window through its controller to the C++ dialog object. No modal window, a
    // window of another class, no controller or a dialog of another type all end in null, so
    // callers assert on the result before using it.
    auto* window = dynamic_cast<CQVNS_DialogWindow*>(QApplication::activeModalWidget());
    return window && window->m_pController ? dynamic_cast<Dialog*>(window->m_pController->m_pCPPDlg) : nullptr;
}

// A left click at a point in the view's own coordinates, delivered straight to that widget.
// Pending events run after the press and again after the release, so what the view posts in answer
// has its turn before the caller looks at the outcome.
void Press(QWidget* view, QPoint at)
{
    const QPointF local(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The last button argument is the set still held after the event: the left button during
        // the press, none at the release. Views that read buttons() tell a click from a drag by
        // it.
        QMouseEvent event(type, local, view->mapToGlobal(local), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
        QCoreApplication::processEvents();
    }
}

// Runs the checks in the window shown, then closes it with Cancel unless they ended it:
// a check that fails must not leave the modal run waiting.
void InShownWindow(const std::function<void(QWidget*)>& checks)
{
    // Call this before the action that opens the window: the zero timer fires inside the modal
    // loop which that action starts. The function object is copied, since the caller's temporary
    // is gone by then; what it captures by reference stays alive because the caller is blocked in
    // the modal run. A failing ASSERT inside the checks leaves just the checks, and the code after
    // them still closes the window.
    QTimer::singleShot(0, [checks] {
        QWidget* window = QApplication::activeModalWidget();
        checks(window);
        if (window && QApplication::activeModalWidget() == window)
            if (auto* cancel = window->findChild<QAbstractButton*>("bCancel"))
                cancel->click();
    });
}

// Through the test loop's helper: the waits run inside a posted call, where a bare
// processEvents loop does not see a worker's answer posted before that call.
bool WaitFor(const std::function<bool()>& done)
{
    return mivora_test::WaitForEventsUntil(done, 10000);
}

// Fixture for the running program with its resources taken from the build tree. A test calls Start
// itself, after SetUp has set the environment, then reaches a docked control through ShowSection
// and Tagged and opens a modal window from it.
class ShippedLibrary : public mivora_test::RunningAppTest {
protected:
    void SetUp() override
    {
        RunningAppTest::SetUp();
        // The value is copied into a string before setenv, which may invalidate the pointer getenv
        // returned. The flag is kept apart from the text so that TearDown can tell a variable that
        // was unset from one that was set but empty.
        const char* old = std::getenv("MIVORA_RESOURCES");
        m_bHadResources = old != nullptr;
        m_OldResources = old ? old : "";
        // The resources of the build tree's share folder make it the program's own folder.
        setenv("MIVORA_RESOURCES", MIVORA_SHARE_DIR "/mivora", 1);
    }
    void TearDown() override
    {
        // The base class tears down while the variable still holds the test's value; only then is
        // the old environment put back, so later tests in the same process find it as it was.
        RunningAppTest::TearDown();
        if (m_bHadResources)
            setenv("MIVORA_RESOURCES", m_OldResources.c_str(), 1);
        else
            unsetenv("MIVORA_RESOURCES");
    }
    // Brings the program to the state the tests build on: a window of fixed size on screen and a
    // new document with a current page. The command is a four-character code, so the space at the
    // end of "new " is part of it.
    void Start()
    {
        StartRunningApp();
        m_pWindow->resize(1200, 800);
        m_pWindow->show();
        QV_SendMainMenuCommand(QV_FourCC("new "));
        QCoreApplication::processEvents();
        ASSERT_NE(Page(), nullptr);
    }
    CQV_MivoPage* Page() const { return m_pWorkspace->GetCurrentPage(); }
    // A rectangle on the page, selected, and the fill list of the appearance section.
    QComboBox* SelectedShapeFills(CQV_MivoObjectShape** pShape)
    {
        // The order matters: the path is filled before the bounds are computed from it, and the
        // shape is on the page and selected before the section is shown and updated, so the
        // controls are updated with this shape as the selection. The test keeps the pointer for
        // reading the fill later and does not delete the shape. The result is null when the
        // section or its list is not found.
        auto* shape = new CQV_MivoObjectShape();
        shape->m_PathList.AddRect(CQV_Rect<double>(2 * 96, 2 * 96, 4 * 96, 3 * 96));
        shape->RecomputeBounds();
        Page()->AddObject(shape, 0, nullptr);
        Page()->m_Selection.Add(shape, false, false);
        *pShape = shape;
        QWidget* root = ShowSection(kMivoPropEntryAppearance, QV_PROPERTIES_APPEARANCE);
        return qobject_cast<QComboBox*>(Tagged(root, "mFil"));
    }
    // The docked section of that entry, shown, and its view.
    QWidget* ShowSection(int entry, int section)
    {
        // The two parameters are separate numberings: entry chooses what the side bar shows,
        // section looks up the matching properties section. Events run in between so that the
        // switch has been handled before the section is fetched and its controls are updated. A
        // section that does not exist gives null.
        m_pWorkspace->m_SideBar.SelectSectionByCode(entry);
        QCoreApplication::processEvents();
        auto* ui = m_pWorkspace->GetPropertiesUI()->GetSection(section);
        if (!ui)
            return nullptr;
        ui->UpdateControls();
        return static_cast<QWidget*>(QV_GetDialogView(ui));
    }
    // Passes a null root through, so a missing section, a missing tag and a widget of the wrong
    // class all reach the test as one null pointer, which it asserts on after its cast.
    static QWidget* Tagged(QWidget* root, const char* tag)
    {
        return root ? QV_FindTaggedWidget(root, QV_NameToTag(QString::fromLatin1(tag))) : nullptr;
    }

    mivora_test::ScriptedMessageBoxes m_Boxes;
    bool m_bHadResources = false;
    std::string m_OldResources;
};

TEST_F(ShippedLibrary, ThePatternChooserListsTheShippedPatternsAndOnePickedFillsTheShape)
{
    Start();
    CQV_MivoObjectShape* shape = nullptr;
    QComboBox* fills = SelectedShapeFills(&shape);
    ASSERT_NE(fills, nullptr);
    // Filled inside the modal window and compared after it has closed. If the checks stop early
    // these stay empty, and the comparisons below fail too.
    std::vector<std::string> packages, pictures;
    std::string picked;
    InShownWindow([&](QWidget* chooser) {
        auto* dialog = ShownDialog<CQV_MivoMyPatternsDialog>();
        ASSERT_NE(dialog, nullptr);
        // The image page: the shipped pictures, filed from a worker.
        ASSERT_TRUE(dialog->SelectView(1));
        // The pictures are complete only when the worker has finished, so the list is read after
        // the wait and one more round of events.
        EXPECT_TRUE(WaitFor([&] { return !dialog->GetImageView()->IsLoading(); }));
        QCoreApplication::processEvents();
        // With true the file name comes without its extension, which is why it can be compared
        // with the plain pattern names.
        for (const CQV_MivoFileEntry* file : dialog->GetImageView()->GetImages()->m_Files)
            pictures.push_back(file->m_Path.GetFilenameString(true));
        std::sort(pictures.begin(), pictures.end());
        // The library page: the shipped packages; the first cell of the grid is picked.
        ASSERT_TRUE(dialog->SelectView(0));
        CQV_MivoMyPatternsView_MyLibrary* library = dialog->GetLibraryView();
        CQV_MivoFileEntry* shipped = m_pWorkspace->m_PatternManager.m_pProgramLibraryFolder;
        packages = SortedTitles(shipped);
        // The folder has to be selected and its events handled before the grid is pressed, or the
        // first cell would not yet hold a shipped pattern. Half a cell in both directions is the
        // middle of that cell: a cell size of 100 gives the point 50, 50. Which pattern comes
        // first is left open, so the test asks just that the picked title is one of the shipped
        // ones.
        library->SelectFolder(shipped);
        QCoreApplication::processEvents();
        auto* grid = static_cast<QWidget*>(library->GetPatternThumbs().GetThumbnails()->GetNativeView());
        ASSERT_NE(grid, nullptr);
        const int cell = int(library->GetPatternThumbs().GetThumbnails()->GetCellSize());
        Press(grid, QPoint(cell / 2, cell / 2));
        // The title is copied out while the dialog is still open; the choice is not asked for
        // again after OK.
        if (CQV_MivoFileEntry* chosen = dialog->GetChosenEntry())
            picked = chosen->m_Title.GetString() ? chosen->m_Title.GetString() : "";
        chooser->findChild<QAbstractButton*>("bOk")->click();
        EXPECT_NE(QApplication::activeModalWidget(), chooser) << "OK ends the chooser";
    });
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so the signal is sent by hand. It opens the chooser modally: the emit returns after
    // the checks queued above have run and the window has closed, and the expectations below rely
    // on that.
    fills->setCurrentIndex(2);
    emit fills->activated(2);
    EXPECT_EQ(packages, kShippedPatterns);
    EXPECT_EQ(pictures, kShippedPatterns);
    EXPECT_NE(std::find(kShippedPatterns.begin(), kShippedPatterns.end(), picked), kShippedPatterns.end()) << picked;
    for (const auto& box : m_Boxes.GetShown())
        ADD_FAILURE() << box.text;
    // Starts at a value that is not the expected one, so a call that leaves it untouched fails the
    // comparison.
    int32_t type = -1;
    shape->GetFillType(type);
    EXPECT_EQ(type, 2);
    const CQV_MivoPatternFill* fill = nullptr;
    shape->GetPatternFillState(&fill);
    ASSERT_NE(fill, nullptr);
    CQV_Image image;
    EXPECT_TRUE(fill->LoadImage(image)) << "the shape has the pattern's picture";
    EXPECT_EQ(image.GetWidth(), 128u);
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

// The pattern pages offer no entry menu: a right click on a cell of either grid, or on
// a row of the list, opens none (it once opened the design library's menu, whose
// commands act on the design library's folders), and a left press still picks the
// pattern. The split bar dragged 30 pixels moves the border between the tree and the
// patterns 30 pixels.
TEST_F(ShippedLibrary, ThePatternPagesOpenNoEntryMenuAndTheSplitBarMovesTheBorder)
{
    Start();
    CQV_MivoObjectShape* shape = nullptr;
    QComboBox* fills = SelectedShapeFills(&shape);
    ASSERT_NE(fills, nullptr);
    std::vector<std::string> menus;  // where a menu showed
    // Handles events five times over, since a menu may be opened by a call that is itself posted
    // while events run. It looks at the active popup and then at all visible top-level menus,
    // because a menu can be on screen without being the active popup. What it finds is recorded
    // and closed, so an unexpected menu does not block the steps that follow.
    auto noMenuAfter = [&menus](const char* where) {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        if (QWidget* popup = QApplication::activePopupWidget()) {
            menus.emplace_back(where);
            popup->close();
        }
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(top) && top->isVisible()) {
                menus.emplace_back(where);
                top->close();
            }
    };
    // Sends the mouse press and release alone, which reaches views that open a menu from those
    // events. The list form is asked through its context menu signal further down instead.
    auto rightClick = [](QWidget* view, QPoint at) {
        const QPointF local(at);
        QMouseEvent press(QEvent::MouseButtonPress, local, view->mapToGlobal(local), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(view, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, view->mapToGlobal(local), Qt::RightButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &release);
    };
    std::string picked;
    // The two values of a pair start equal, so if the checks end before anything is measured the
    // differences are 0 and the expectations of 30 fail.
    int treeBefore = -1, treeAfter = -1, barBefore = -1, barAfter = -1, thumbsBefore = -1, thumbsAfter = -1;
    InShownWindow([&](QWidget* chooser) {
        auto* dialog = ShownDialog<CQV_MivoMyPatternsDialog>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->SelectView(0));
        CQV_MivoMyPatternsView_MyLibrary* library = dialog->GetLibraryView();
        CQV_MivoFileEntry* shipped = m_pWorkspace->m_PatternManager.m_pProgramLibraryFolder;
        ASSERT_NE(shipped, nullptr);
        library->SelectFolder(shipped);
        QCoreApplication::processEvents();
        CQV_MivoMyPatternsThumbView& thumbs = library->GetPatternThumbs();
        auto* grid = static_cast<QWidget*>(thumbs.GetThumbnails()->GetNativeView());
        ASSERT_NE(grid, nullptr);
        const int cell = int(thumbs.GetThumbnails()->GetCellSize());
        // The right click comes before the left one, while nothing is chosen yet; after a left
        // press a chosen entry would no longer show whether the right click had picked it.
        rightClick(grid, QPoint(cell / 2, cell / 2));
        noMenuAfter("library grid");
        EXPECT_EQ(dialog->GetChosenEntry(), nullptr) << "a right click picks nothing";
        Press(grid, QPoint(cell / 2, cell / 2));
        if (CQV_MivoFileEntry* chosen = dialog->GetChosenEntry())
            picked = chosen->m_Title.GetString() ? chosen->m_Title.GetString() : "";
        // The list form of the same folder.
        thumbs.SetDisplayMode(CQV_MivoMyPatternsThumbView::kDisplayList, true);
        QCoreApplication::processEvents();
        // findChild looks at descendants and not at the widget itself, so when the native view is
        // the item view, the cast below takes it directly.
        auto* list = static_cast<QWidget*>(thumbs.GetList().GetNativeView())->findChild<QAbstractItemView*>();
        if (!list)
            list = qobject_cast<QAbstractItemView*>(static_cast<QWidget*>(thumbs.GetList().GetNativeView()));
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->model()->rowCount(), 0);
        // The position is the middle of the first row in viewport coordinates, which is what this
        // signal carries for a scrolling view. The row count is asserted above because without a
        // row the rectangle would be empty and the point would hit nothing.
        emit list->customContextMenuRequested(list->visualRect(list->model()->index(0, 0)).center());
        noMenuAfter("library list");
        thumbs.SetDisplayMode(CQV_MivoMyPatternsThumbView::kDisplayGrid, true);

        // The split bar between the tree and the patterns.
        QWidget* page = library->GetDialogImpl()->GetWidget();
        QWidget* bar = page->findChild<QWidget*>("sbMl");
        ASSERT_NE(bar, nullptr);
        QWidget* tree = library->GetPatternTree().GetDialogImpl()->GetWidget();
        QWidget* pane = thumbs.GetDialogImpl()->GetWidget();
        // Measured after the return to the grid form and before the drag, so that the differences
        // come from the drag alone.
        treeBefore = tree->width(), barBefore = bar->x(), thumbsBefore = pane->x();
        const QPoint start(bar->width() / 2, bar->height() / 2);
        // Follows Qt's convention for a drag: a move names no button of its own but reports the
        // left one as held, while press and release name the left button. The global position is
        // worked out from where the bar is at that moment.
        auto mouse = [bar](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            const QPointF local(at);
            QMouseEvent event(type, local, local, QPointF(bar->mapToGlobal(at)),
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(bar, &event);
        };
        mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
        // Positions are local to the bar, and the bar moves during the drag, so the distance it
        // has already gone is subtracted. If it follows at once, the second step is 20 - 10 = 10
        // pixels from the start point in the bar's coordinates, which is 20 on the screen, and the
        // third is 30 - 20 = 10, which is 30. Without the subtraction the pointer would run ahead
        // of the intended 30 pixels.
        for (int step = 1; step <= 3; ++step)
            mouse(QEvent::MouseMove, start + QPoint(30 * step / 3, 0) - QPoint(bar->x() - barBefore, 0),
                  Qt::LeftButton);
        // Once the bar has moved 30 pixels, its local start point is where the pointer ended, so
        // the release adds no further movement.
        mouse(QEvent::MouseButtonRelease, start, Qt::NoButton);
        QCoreApplication::processEvents();
        treeAfter = tree->width(), barAfter = bar->x(), thumbsAfter = pane->x();
        if (const char* folder = std::getenv("MIVORA_TEST_SHOTS"))
            chooser->grab().save(QString::fromStdString(std::string(folder) + "/pattern_pages_split_moved.png"));

        // The image page's grid.
        ASSERT_TRUE(dialog->SelectView(1));
        EXPECT_TRUE(WaitFor([&] { return !dialog->GetImageView()->IsLoading(); }));
        QCoreApplication::processEvents();
        CQV_MivoMyPatternsThumbView& images = dialog->GetImageView()->GetPatternThumbs();
        auto* imageGrid = static_cast<QWidget*>(images.GetThumbnails()->GetNativeView());
        ASSERT_NE(imageGrid, nullptr);
        rightClick(imageGrid, QPoint(cell / 2, cell / 2));
        noMenuAfter("image grid");
        if (const char* folder = std::getenv("MIVORA_TEST_SHOTS"))
            chooser->grab().save(QString::fromStdString(std::string(folder) + "/pattern_pages_image_right_click.png"));
    });
    fills->setCurrentIndex(2);
    emit fills->activated(2);
    EXPECT_TRUE(menus.empty()) << "a menu showed on the " << (menus.empty() ? "" : menus[0]);
    EXPECT_NE(std::find(kShippedPatterns.begin(), kShippedPatterns.end(), picked), kShippedPatterns.end()) << picked;
    // Three measures for one drag: the tree grows, the bar shifts and the left edge of the pattern
    // pane follows. Together they show that the panes were laid out anew, not just that the bar
    // was drawn elsewhere.
    EXPECT_EQ(treeAfter - treeBefore, 30);
    EXPECT_EQ(barAfter - barBefore, 30);
    EXPECT_EQ(thumbsAfter - thumbsBefore, 30);
    for (const auto& box : m_Boxes.GetShown())
        ADD_FAILURE() << box.text;
}

// Three pictures ImageMagick drew, added to My Patterns from the chooser that the
// appearance section's fill list opens: the folder's row is clicked in the tree and its
// add button pressed, as the user does. Each picture becomes a pattern package in the
// folder, with the picture copied beside it byte for byte; the row shows "name (3)" and
// the copies are among the image patterns.
TEST_F(ShippedLibrary, PicturesAddedToMyPatternsFromTheWindowBecomeOnePackageEach)
{
    Start();
    CQV_MivoObjectShape* shape = nullptr;
    QComboBox* fills = SelectedShapeFills(&shape);
    ASSERT_NE(fills, nullptr);
    mivora_test::TempDir files;
    struct Picture {
        const char* file;
        const char* drawing;
    };
    // The grays differ, so a package that took another file's picture reads differently from its
    // own source. The three formats matter as well: all of them become packages, but the GIF is
    // not looked for among the image patterns.
    const Picture made[3] = {{"Stone.png", "-size 40x30 xc:'gray(40)'"},
                             {"Sand.gif", "-size 24x36 xc:'gray(128)'"},
                             {"Snow.bmp", "-size 50x20 xc:'gray(220)'"}};
    std::vector<std::string> chosen;
    for (const Picture& p : made) {
        chosen.push_back(files.File(p.file));
        pattern_packages::DrawWithImageMagick(p.drawing, chosen.back());
    }
    mivora_test::ScriptedFileDialogs panels;
    // Queued before the add button is pressed, as the press opens the file dialog that takes this
    // answer. The count of dialogs asked is checked at the end, so a second question would be
    // noticed.
    panels.QueueSeveral(chosen);
    // The folder's entry is made anew when it is read again: it is looked up each time.
    auto mine = [this] { return m_pWorkspace->m_PatternManager.m_pMyFolder; };
    ASSERT_NE(mine(), nullptr);
    // Name and path are copied now because adding files may replace the folder's entry, and both
    // are needed after that.
    const std::string name = mine()->m_Name.GetString() ? mine()->m_Name.GetString() : "";
    const std::string folder = mine()->m_Path.GetPathString();
    std::string rowText;
    bool selected = false;
    size_t listed = 0;
    std::vector<std::string> images;
    InShownWindow([&](QWidget* chooser) {
        auto* dialog = ShownDialog<CQV_MivoMyPatternsDialog>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->SelectView(0));
        CQV_MivoMyPatternsTreeView_MyPatterns& tree = dialog->GetLibraryView()->GetPatternTree();
        QWidget* pane = tree.GetDialogImpl()->GetWidget();
        auto* rows = pane->findChild<QTreeView*>();
        ASSERT_NE(rows, nullptr);
        // Compares just the beginning of the row's text, since the count is appended to the name:
        // a folder "Mine" is found both as "Mine" and as "Mine (3)". It is called again after the
        // add, because a model index must not be kept across changes to the model. No match gives
        // an invalid index.
        auto rowOf = [&]() -> QModelIndex {
            for (int row = 0; row < rows->model()->rowCount(); ++row) {
                const QModelIndex index = rows->model()->index(row, 0);
                if (index.data().toString().toStdString().rfind(name, 0) == 0)
                    return index;
            }
            return {};
        };
        const QModelIndex row = rowOf();
        ASSERT_TRUE(row.isValid()) << name;
        // visualRect answers in viewport coordinates, so the click goes to the viewport and not to
        // the tree view around it.
        Press(rows->viewport(), rows->visualRect(row).center());
        // Compared before the add, while the entry just clicked is still the manager's current
        // one.
        selected = tree.GetTreeControl()->GetSelectedFolder() == mine();
        auto* add = pane->findChild<QAbstractButton*>("bAdd");
        ASSERT_NE(add, nullptr);
        // click() does nothing on a disabled button but does work on a hidden one, so both are
        // checked to keep the step to what a user could do.
        ASSERT_TRUE(add->isVisible() && add->isEnabled());
        add->click();
        QCoreApplication::processEvents();
        rowText = rowOf().data().toString().toStdString();
        listed = mine() ? mine()->m_Files.size() : 0;
        for (CQV_MivoFileEntry* entry : dialog->GetImageView()->GetImages()->m_Files)
            images.push_back(entry->m_Path.GetFilenameString(false));
        if (const char* shots = std::getenv("MIVORA_TEST_SHOTS"))
            chooser->grab().save(QString::fromStdString(std::string(shots) + "/pattern_pages_added.png"));
    });
    fills->setCurrentIndex(2);
    emit fills->activated(2);
    EXPECT_TRUE(selected) << "a click on the row chooses the folder";
    EXPECT_EQ(rowText, name + " (3)");
    EXPECT_EQ(panels.GetAsked().size(), 1u);
    EXPECT_EQ(listed, 3u);
    // The image patterns read PNG and BMP pictures, not GIF.
    for (const char* shown : {"Stone.png", "Snow.bmp"})
        EXPECT_NE(std::find(images.begin(), images.end(), shown), images.end()) << shown;
    // For Stone.png the stem is "Stone", so the package is Stone.mivopat and its title has to be
    // "Stone". The package's picture is compared with what ImageMagick reads from the original at
    // the same place, which gives a second reader's opinion, and the copy beside it is compared
    // byte by byte. A missing package ends the test, as there would be nothing to read.
    for (const Picture& p : made) {
        const std::string stem = std::filesystem::path(p.file).stem().string();
        const std::string package = folder + "/" + stem + ".mivopat";
        ASSERT_TRUE(std::filesystem::exists(package)) << package;
        std::string title, category;
        EXPECT_EQ(pattern_packages::PackageReads(package, 5, 5, &title, &category),
                  pattern_packages::ImageMagickReads(files.File(p.file), 5, 5))
            << p.file;
        EXPECT_EQ(title, stem);
        EXPECT_EQ(pattern_packages::FileBytes(folder + "/" + p.file), pattern_packages::FileBytes(files.File(p.file)))
            << p.file;
    }
    for (const auto& box : m_Boxes.GetShown())
        ADD_FAILURE() << box.text;
}

TEST_F(ShippedLibrary, MyCanvasListsTheShippedTemplatesAndOnePickedLiesUnderThePage)
{
    Start();
    QWidget* root = ShowSection(kMivoPropEntryDocument, QV_PROPERTIES_DOCUMENT);
    auto* show = qobject_cast<QCheckBox*>(Tagged(root, "cCvs"));
    ASSERT_NE(show, nullptr);
    // A click toggles the box, so it is made only when the box is off; otherwise it would switch
    // the canvas off. This comes before the canvas button is looked at, which must be enabled.
    if (!show->isChecked())
        show->click();
    auto* button = qobject_cast<QAbstractButton*>(Tagged(root, "bCvs"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    std::vector<std::string> listed, sizes;
    // No list can have this count, so a template that is not a mat entry, for which the sizes are
    // never read, fails the comparison.
    int64_t sizesListed = -1;
    std::string picked;
    InShownWindow([&](QWidget* window) {
        auto* dialog = ShownDialog<CQV_MivoMyCanvasDialog>();
        ASSERT_NE(dialog, nullptr);
        CQV_MivoFileEntry* shipped = m_pWorkspace->m_CanvasManager.m_pProgramLibraryFolder;
        listed = SortedTitles(shipped);
        auto* thumbs = dialog->GetPage()->GetCanvasThumbView();
        EXPECT_EQ(thumbs->GetFolder(), shipped) << "the shipped templates are shown first";
        auto* grid = thumbs->GetDialogImpl()->GetWidget()->findChild<QWidget*>("uThm");
        ASSERT_NE(grid, nullptr);
        const int cell = int(thumbs->GetThumbnails()->GetCellSize());
        Press(grid, QPoint(cell / 2, cell / 2));
        if (CQV_MivoFileEntry* chosen = dialog->GetTemplate())
            picked = chosen->m_Title.GetString() ? chosen->m_Title.GetString() : "";
        // The sizes list shows the template's named sizes from the installed file.
        if (auto* mat = dynamic_cast<CQV_MivoFileEntryMivoCanvas*>(dialog->GetTemplate())) {
            // Sizes are asked for by index until the first null, then name and extent are joined
            // in the form of the table above, for example "Small 8.5x5.5". The list control's own
            // count is taken too, so the test covers both the data and what the window shows.
            for (long i = 0; mat->GetMatSize(i); ++i) {
                double w = 0, h = 0;
                mat->GetMatSizeExtent(i, &w, &h);
                std::ostringstream size;
                size << mat->GetMatSize(i)->GetString() << ' ' << w << 'x' << h;
                sizes.push_back(size.str());
            }
            sizesListed = dialog->GetSizeList().GetCount();
        }
        if (const char* folder = std::getenv("MIVORA_TEST_SHOTS"))
            window->grab().save(QString::fromStdString(std::string(folder) + "/my_canvas_shipped.png"));
        window->findChild<QAbstractButton*>("bOk")->click();
    });
    // Opens the window modally and returns when OK has closed it, so the checks must already be
    // queued.
    button->click();
    std::vector<std::string> expected;
    for (const ShippedMat& mat : kShippedMats)
        expected.emplace_back(mat.title);
    EXPECT_EQ(listed, expected);
    // The template picked was simply the first cell, so its row in the table is found by title and
    // the sizes and extent are checked against that row. An empty or unknown title leaves the
    // pointer null and stops the test before it is used.
    const ShippedMat* mat = nullptr;
    for (const ShippedMat& m : kShippedMats)
        if (picked == m.title)
            mat = &m;
    ASSERT_NE(mat, nullptr) << picked;
    EXPECT_EQ(sizes, mat->sizes);
    EXPECT_EQ(sizesListed, int64_t(mat->sizes.size()));
    CQV_MivoObjectCanvas* canvas = Page()->m_pCanvas;
    ASSERT_NE(canvas, nullptr) << "the template lies under the page";
    EXPECT_FALSE(canvas->m_Children.empty());
    EXPECT_NE(canvas->m_FilePath.GetPathString().find(".mivomat"), std::string::npos);
    // The drawing comes in at its own size, the first one named.
    EXPECT_NEAR(canvas->GetWidth(), mat->width, 0.1);
    EXPECT_NEAR(canvas->GetHeight(), mat->height, 0.1);
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
    // The installed file as the sqlite3 program reads it: the tables' own rows, then ours.
    const std::string file = MIVORA_SHARE_DIR "/Mats/Mats.dat";
    // Reads the database with a program independent of the tested one. ORDER BY fixes the order of
    // the rows, so the whole output can be compared as text, line ends included.
    EXPECT_EQ(mivora_test::RunCommand("sqlite3 '" + file + "' 'PRAGMA integrity_check'"), "ok\n");
    EXPECT_EQ(mivora_test::RunCommand("sqlite3 '" + file + "' 'SELECT mat_id, name FROM mats ORDER BY mat_id'"),
              "0|Shorts\n1|Sneakers\n2|T-shirt\n3|Bookmark\n4|Folded Card\n5|Gift Box\n6|Round Coaster\n");
    EXPECT_EQ(mivora_test::RunCommand("sqlite3 '" + file + "' 'SELECT count(*) FROM mat_sz'"), "15\n");
}

// A template of the user's own in My Canvas, renamed from its menu's Rename...: names
// that are "/", ".", "..", hidden, hold control characters or are taken are refused in
// words while the window stays open, HEART.mivomat for heart.mivomat renames nothing,
// and a good name renames the file, which keeps its type.
TEST_F(ShippedLibrary, RenamingATemplateRefusesUnsafeNamesInWordsAndLetterCaseRenamesNothing)
{
    Start();
    const std::string mine = Mivo_GetMainAppContext()->folders[kMivo_FolderMyMats].GetPathString();
    // With an empty path the copies below would be aimed at the root of the file system.
    ASSERT_FALSE(mine.empty());
    std::filesystem::create_directories(mine);
    // Both files are in place before the window first opens. The first is the one to rename; the
    // second exists so that "Tulip" is a name already taken.
    for (const char* name : {"heart.mivomat", "Tulip.mivomat"})
        std::filesystem::copy_file(MIVORA_SHARE_DIR "/Mats/Bookmark.mivomat", mine + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
    auto namesIn = [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(mine))
            names.push_back(e.path().filename().string());
        // Byte order puts capitals before small letters, so "Tulip.mivomat" comes before
        // "heart.mivomat" in the expected lists.
        std::sort(names.begin(), names.end());
        return names;
    };
    QWidget* root = ShowSection(kMivoPropEntryDocument, QV_PROPERTIES_DOCUMENT);
    auto* show = qobject_cast<QCheckBox*>(Tagged(root, "cCvs"));
    ASSERT_NE(show, nullptr);
    if (!show->isChecked())
        show->click();
    auto* button = qobject_cast<QAbstractButton*>(Tagged(root, "bCvs"));
    ASSERT_NE(button, nullptr);
    // Rename... on the file of that name, typing each name with OK in the rename window.
    struct Typed {
        std::string title, shown;
        bool stayedOpen = true;
    };
    // Opens My Canvas, finds the file's entry, triggers Rename... from its menu and enters the
    // names one after another. Returns what the rename window showed. It opens the window anew at
    // each call, so it can be used again after a rename.
    auto rename = [&](const std::string& file, const std::string& shot, const std::vector<std::string>& names) {
        Typed typed;
        InShownWindow([&](QWidget*) {
            auto* dialog = ShownDialog<CQV_MivoMyCanvasDialog>();
            ASSERT_NE(dialog, nullptr);
            CQV_MivoFileEntry* folder = m_pWorkspace->m_CanvasManager.m_pMyFolder;
            ASSERT_NE(folder, nullptr);
            auto& tree = dialog->GetPage()->GetCanvasTree();
            tree.GetTreeControl()->SelectItem(tree.GetTreeControl()->FindItemByFolder(folder));
            CQV_MivoFileEntry* entry = nullptr;
            // The folder's files may arrive after it is selected, so the entry is looked for until
            // it appears. The wait's own result is not used: the assertion on the entry below
            // covers a timeout and prints the files that were there.
            WaitFor([&] {
                for (CQV_MivoFileEntry* f : folder->m_Files)
                    if (std::filesystem::path(f->m_Path.GetPathString()).filename().string() == file)
                        entry = f;
                return entry != nullptr;
            });
            std::string listed;
            for (CQV_MivoFileEntry* f : folder->m_Files)
                listed += "[" + f->m_Path.GetPathString() + "]";
            ASSERT_NE(entry, nullptr) << file << " in " << folder->m_Path.GetPathString() << ": " << listed;
            auto* thumbs = static_cast<CQV_MivoMyCanvasThumbView_MyCanvas*>(dialog->GetPage()->GetCanvasThumbView());
            ASSERT_TRUE(thumbs->GetThumbnails()->ShowContextMenu(entry, 10, 10, nullptr));
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(popup, nullptr);
            QAction* item = nullptr;
            for (QAction* a : popup->actions())
                if (a->text() == "Rename...")
                    item = a;
            ASSERT_NE(item, nullptr);
            ASSERT_TRUE(item->isEnabled());
            // The menu is closed before the command runs, so no popup is active when the rename
            // window appears. The action itself stays usable, as it is triggered afterwards.
            popup->close();
            // The step is set up before the command is triggered, because it waits for the rename
            // window which the command opens.
            mivora_test::WindowSteps steps;
            steps.Add("IDD_SVG_RENAME_FILE", [] { return mivora_test::VisibleWindowNamed("IDD_SVG_RENAME_FILE"); },
                      [&](QWidget* w) {
                          typed.title = w->windowTitle().toStdString();
                          auto* edit = w->findChild<QLineEdit*>("eNam");
                          typed.shown = edit->text().toStdString();
                          if (const char* folderForShots = std::getenv("MIVORA_TEST_SHOTS"))
                              w->grab().save(QString::fromStdString(std::string(folderForShots) + "/" + shot + ".png"));
                          // After all names but the last the window must still be open, which is
                          // how a refusal shows. The last name is expected to be accepted, and the
                          // wait below checks that the window goes away. With a single name the
                          // loop tests nothing and stayedOpen keeps its initial true.
                          for (size_t i = 0; i < names.size(); ++i) {
                              edit->setText(QString::fromStdString(names[i]));
                              w->findChild<QPushButton*>("bOk")->click();
                              if (i + 1 < names.size())
                                  typed.stayedOpen = typed.stayedOpen && w->isVisible();
                          }
                      });
            item->trigger();
            EXPECT_TRUE(WaitFor([&] { return steps.AllDone() && !mivora_test::VisibleWindowNamed("IDD_SVG_RENAME_FILE"); }))
                << steps.Waiting();
            // Stopped before this function ends, since the step's callback refers to locals of the
            // functions around it.
            steps.Stop();
        });
        // Runs the window modally. After the rename the queued function presses Cancel in My
        // Canvas, so the click returns and the result is complete.
        button->click();
        return typed;
    };
    auto texts = [&] {
        std::vector<std::string> shown;
        for (const auto& box : m_Boxes.GetShown())
            shown.push_back(box.text);
        return shown;
    };
    // Taken from the program's own text table by number, so the test follows a change of wording.
    const std::string refused = CQV_String(3241).GetString();
    // The control character's literal is split in two because a hex escape takes all hex digits
    // that follow: "\x01b" would be the single character 0x1b. The first five names bring the
    // refusal text, "Tulip" brings the other message because Tulip.mivomat exists, and the last
    // one brings none, so seven names give six messages.
    const Typed same = rename("heart.mivomat", "my-canvas-rename-file", {"/", ".", "..", ".heart", "a\x01" "b", "Tulip",
                                                                          "HEART.mivomat"});
    EXPECT_EQ(same.title, "Rename File");
    // The window offers the name without its type, and the names may be typed either way: "Tulip"
    // and "HEART.mivomat" are both matched with files.
    EXPECT_EQ(same.shown, "heart");
    EXPECT_TRUE(same.stayedOpen);
    EXPECT_EQ(texts(), (std::vector<std::string>{refused, refused, refused, refused, refused,
                                                 CQV_String(3045).GetString()}));
    EXPECT_EQ(namesIn(), (std::vector<std::string>{"Tulip.mivomat", "heart.mivomat"}));
    // Clears the six messages of the first round so that the count after the good name starts from
    // zero. That round left heart.mivomat under its old name, which is why it can be asked for
    // again.
    m_Boxes.ClearShown();
    rename("heart.mivomat", "my-canvas-rename-file-again", {"Love"});
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
    EXPECT_EQ(namesIn(), (std::vector<std::string>{"Love.mivomat", "Tulip.mivomat"}));
}

} // namespace

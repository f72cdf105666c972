// The cut preview mode in the running main window: the flag word, the panels the
// preview disables and gives back, the floating windows it hides, and its options
// window with the remembered place.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/bridges/CQV_MivoPropSideBarViews.h"
#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/cut/CQV_MivoPreviewOptionsDialog4.h"
#include "app/ui/shell/CQV_MivoQuickbarUI.h"
#include "app/ui/canvas/CQV_MivoToolsPanel.h"
#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "platform/QV_System.h"
#include "tests/app/files/export/RegMarksTestCutter_p.h"
#include "tests/app/ui/MatShot_p.h"
#include "tests/app/ui/MatTestFixture_p.h"
#include "tests/app/ui/ShownAppTest_p.h"

using mivora_test::ChangedPixels;
using mivora_test::Take;

namespace {

// A mark set with nothing in it. TestMarkCutter wraps it in the flag test, where it matters only
// that the current cutter has a mark set, not what the set draws.
class NoMarks : public CQV_MivoRegMarksBase {
public:
    NoMarks() : CQV_MivoRegMarksBase(nullptr) {}
};

// A cutter whose settings have no registration-mark set.
class PlainCutter : public TestCurrentCutter {
public:
    PlainCutter() : m_Settings(this, "Plain") {}
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    // Held by value, so the pointer GetSettings returns is good only while the cutter lives. The
    // cutter must therefore outlast its time as the current one.
    CQV_MivoCutterSettings m_Settings;
};

// The cast relies on the dialog's native view being a QWidget. For the options window, call it
// afresh with Options(), since each opening makes a new dialog.
QWidget* ViewOf(CQV_Dialog* dialog) { return static_cast<QWidget*>(QV_GetDialogView(dialog)); }

class PreviewMainWindow : public mivora_test::ShownAppTest {
protected:
    // Must return void, because ASSERT_NE leaves the function with a plain return. Tests that need
    // an open page call this instead of StartShownApp.
    void Start()
    {
        StartShownApp();
        QV_SendMainMenuCommand(QV_FourCC("new "));
        Pump(50);
        page = m_pWorkspace->GetCurrentPage();
        ASSERT_NE(page, nullptr);
        mat = m_pWorkspace->GetMatControl();
        ASSERT_NE(mat, nullptr);
    }
    void TearDown() override
    {
        // The settings are one object shared by the whole program, and the tests write preview
        // switches and window places into it. Without the reset those values would reach the next
        // test.
        Mivo_GetAppSettings().Reset();
        ShownAppTest::TearDown();
    }
    // Asks the workspace each time instead of keeping a pointer, because the dialog goes away with
    // the preview. Null here is how the tests see that the preview has ended.
    CQV_MivoPreviewOptionsDialog4* Options() { return m_pWorkspace->GetPreviewOptionsDialog(); }
    // Left for people to look at: MIVORA_TEST_SHOTS, else the temporary folder.
    static std::string Shot(QWidget* w, const char* name)
    {
        // Pending paint and layout events run first, so the grab shows the current state of the
        // widget.
        QCoreApplication::processEvents();
        const char* folder = std::getenv("MIVORA_TEST_SHOTS");
        const std::filesystem::path dir =
            folder ? std::filesystem::path(folder) : std::filesystem::temp_directory_path() / "mivora_preview_shots";
        std::filesystem::create_directories(dir);
        const std::string path = (dir / name).string();
        w->grab().save(QString::fromStdString(path));
        return path;
    }

    // Both pointers are set by Start and borrowed from the workspace; the fixture never deletes
    // them.
    CQV_MivoPage* page = nullptr;
    CQV_MivoControlMatUI* mat = nullptr;
};

// Pairs a switch with its bit. The pointer to member lets one loop set any switch through
// s.*setting without naming it.
struct FlagBit {
    bool CQV_MivoAppSettings::*setting;
    int64_t value;
};
// Each value is a separate power of two, so the sum of all seven, 1+2+4+8+16+32+64 = 127, is the
// word with everything on.
constexpr FlagBit kFlagBits[] = {
    {&CQV_MivoAppSettings::m_bShowPreviewNodes, 1},        {&CQV_MivoAppSettings::m_bShowPreviewRegMarks, 2},
    {&CQV_MivoAppSettings::m_bShowPreviewCut, 4},          {&CQV_MivoAppSettings::m_bShowPreviewDraw, 8},
    {&CQV_MivoAppSettings::m_bShowPreviewScore, 16},       {&CQV_MivoAppSettings::m_bShowPreviewPrint, 32},
    {&CQV_MivoAppSettings::m_bShowPreviewPrintMargins, 64},
};

} // namespace

TEST_F(PreviewMainWindow, FlagWordHasOneBitPerSwitchAndMarksOnlyWithACutterThatHasThem)
{
    Start();
    CQV_MivoAppSettings& s = Mivo_GetAppSettings();
    // Run before each single switch, so the word can hold one bit at most. The pen colours stay on
    // throughout: if they ever got into the word, the first check for 0 would fail.
    auto allOff = [&s] {
        for (const FlagBit& bit : kFlagBits)
            s.*bit.setting = false;
        s.m_bShowPreviewPenColors = true;  // not part of the word
    };
    PlainCutter plain;
    ASSERT_TRUE(plain.MakeCurrent());
    allOff();
    EXPECT_EQ(m_pWorkspace->GetPreviewFlags(), 0);
    for (const FlagBit& bit : kFlagBits) {
        allOff();
        s.*bit.setting = true;
        // With the plain cutter the marks switch (2) must give 0 although it is on, while 16, for
        // example, still gives 16.
        EXPECT_EQ(m_pWorkspace->GetPreviewFlags(), bit.value == 2 ? 0 : bit.value) << bit.value;
    }
    TestMarkCutter<NoMarks> marked;
    // From here the current cutter has a mark set, so the same loop now expects 2 for the marks
    // switch as well.
    ASSERT_TRUE(marked.MakeCurrent());
    for (const FlagBit& bit : kFlagBits) {
        allOff();
        s.*bit.setting = true;
        EXPECT_EQ(m_pWorkspace->GetPreviewFlags(), bit.value) << bit.value;
    }
    for (const FlagBit& bit : kFlagBits)
        s.*bit.setting = true;
    EXPECT_EQ(m_pWorkspace->GetPreviewFlags(), 127);
}

TEST_F(PreviewMainWindow, PreviewDisablesThePanelsHidesTheLibraryAndDoneGivesThemBack)
{
    Start();
    mivora_test::AddSquare(page, 1, 1, 2, 2);
    CQV_MivoMyLibraryDialog* library = m_pWorkspace->GetLibraryWindow();
    m_pWorkspace->ShowLibraryWindow(true);
    Pump(30);
    ASSERT_TRUE(library->IsWindowVisible());
    // These widgets are fetched once and checked before, during and after the preview, so the test
    // also relies on the panels being disabled in place and not rebuilt.
    QWidget* footer = ViewOf(m_pWorkspace->GetFooter());
    QWidget* quickbar = ViewOf(m_pWorkspace->GetQuickbar());
    QWidget* tools = ViewOf(m_pWorkspace->GetToolsPanel());
    QWidget* document = ViewOf(m_pWorkspace->GetPropertiesUI()->GetSection(QV_PROPERTIES_DOCUMENT));
    for (QWidget* w : {footer, quickbar, tools, document}) {
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isEnabled());
    }

    QV_SendMainMenuCommand(QV_FourCC("mPrv"));
    Pump(50);
    ASSERT_NE(Options(), nullptr);
    EXPECT_TRUE(Options()->IsWindowVisible());
    EXPECT_TRUE(mat->IsCutPreview());
    EXPECT_FALSE(library->IsWindowVisible());
    // Counts the windows this preview hid itself: the library was visible, so 1. In the second
    // round below it is already hidden, so the count is 0 and Done has nothing to bring back.
    EXPECT_EQ(m_pWorkspace->GetPreviewHiddenWindows(), 1);
    for (QWidget* w : {footer, quickbar, tools, document})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // The mat ignores the mouse, and a repaint of the mat shows the preview.
    EXPECT_FALSE(mat->OnMouseDown(200, 200, 0));
    mat->UpdateView(QV_MAT_UPDATE_MAT);
    const mivora_test::Shot preview = Take(mat->GetPreviewLayer());
    const mivora_test::Shot shown = Take(mat->GetOffscreenLayer());
    // Only the inner area is compared: 40 pixels at the left and top, 100 at the right and 70 at
    // the bottom are left out. Zero changed pixels means the repaint put the preview layer on the
    // screen layer, not the ordinary mat.
    EXPECT_EQ(ChangedPixels(preview, shown, 40, 40, preview.width - 100, preview.height - 70), 0);
    std::printf("shot: %s\n", Shot(m_pWindow, "preview_on.png").c_str());
    std::printf("shot: %s\n", Shot(ViewOf(Options()), "preview_options.png").c_str());

    Options()->OnCommand(QV_FourCC("ok  "), nullptr);
    Pump(30);
    EXPECT_EQ(Options(), nullptr);
    EXPECT_FALSE(mat->IsCutPreview());
    EXPECT_TRUE(library->IsWindowVisible());
    for (QWidget* w : {footer, quickbar, tools, document})
        EXPECT_TRUE(w->isEnabled());
    std::printf("shot: %s\n", Shot(m_pWindow, "preview_off.png").c_str());

    // A window hidden before the preview stays hidden after it.
    m_pWorkspace->ShowLibraryWindow(false);
    QV_SendMainMenuCommand(QV_FourCC("mPrv"));
    Pump(30);
    EXPECT_EQ(m_pWorkspace->GetPreviewHiddenWindows(), 0);
    Options()->OnCommand(QV_FourCC("ok  "), nullptr);
    Pump(30);
    EXPECT_FALSE(library->IsWindowVisible());
}

TEST_F(PreviewMainWindow, OpeningAgainReplacesTheWindowAndTheCloseBoxEndsThePreview)
{
    Start();
    ASSERT_TRUE(m_pWorkspace->ShowPreview(0));
    // After the second ShowPreview this pointer is only handed to QV_IsLiveDialog and must not be
    // dereferenced.
    CQV_MivoPreviewOptionsDialog4* first = Options();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(m_pWorkspace->ShowPreview(0));
    EXPECT_NE(Options(), nullptr);
    EXPECT_FALSE(QV_IsLiveDialog(first));
    // Counting the visible top-level widgets by object name also finds a window the workspace no
    // longer knows about, which Options() could not reveal.
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String(CQV_MivoPreviewOptionsDialog4::kController))
            ++shown;
    EXPECT_EQ(shown, 1);
    // Closes the top-level window through Qt, as its close box would, so the preview has to end
    // without the Done command.
    ViewOf(Options())->window()->close();
    Pump(50);
    EXPECT_EQ(Options(), nullptr);
    EXPECT_FALSE(mat->IsCutPreview());
    EXPECT_TRUE(ViewOf(m_pWorkspace->GetFooter())->isEnabled());
}

TEST_F(PreviewMainWindow, WithoutAPageThereIsNoPreview)
{
    // Start would make a new project, so the program is only started here.
    StartShownApp();
    if (m_pWorkspace->GetCurrentPage())
        GTEST_SKIP() << "a project is open at start";
    EXPECT_FALSE(m_pWorkspace->ShowPreview(0));
    EXPECT_EQ(Options(), nullptr);
}

// The stored place of the window, clamped to the visible screen; (-1, -1) or either
// value -1 keeps the place the layout gives it.
TEST_F(PreviewMainWindow, StoredPlaceIsClampedToTheScreen)
{
    Start();
    CQV_Rect<long> screen;
    QV_GetMainScreenRect(&screen);
    const long w = screen.right - screen.left, h = screen.bottom - screen.top;
    ASSERT_GT(w, 100);
    CQV_MivoAppSettings& s = Mivo_GetAppSettings();
    s.m_nPreviewWindowX = s.m_nPreviewWindowY = -1;
    ASSERT_TRUE(m_pWorkspace->ShowPreview(0));
    // Where the layout puts the window when no place is stored. The rows with a -1 expect this
    // same place.
    const int64_t layoutX = Options()->GetX(), layoutY = Options()->GetY();
    Options()->OnCommand(QV_FourCC("ok  "), nullptr);
    struct Place {
        int64_t x, y, wantX, wantY;
    };
    // Each axis is judged alone, and a value past the far edge goes to 0, not to the edge: {w +
    // 10, 60} gives 0, 60. A value equal to the screen size is kept. The marker -1 works on both
    // axes together, so {-1, 70} drops the 70 too, whereas -5 is an ordinary value that becomes 0.
    const Place places[] = {
        {50, 60, 50, 60},          {w + 10, 60, 0, 60},          {50, h + 5, 50, 0},
        {-5, 60, 0, 60},           {40, -30, 40, 0},             {-1, -1, layoutX, layoutY},
        {-1, 70, layoutX, layoutY}, {w, h, w, h},
    };
    for (const Place& p : places) {
        s.m_nPreviewWindowX = p.x;
        s.m_nPreviewWindowY = p.y;
        ASSERT_TRUE(m_pWorkspace->ShowPreview(0));
        Pump(10);
        // A window asked to the screen's edge keeps its frame on the screen.
        const QWidget* window = ViewOf(Options())->window();
        // geometry() leaves the window frame out and frameGeometry() includes it, so the
        // difference is the width of the left border, and below it the height of the title bar.
        // With no frame both are 0.
        const int64_t frameX = window->geometry().x() - window->frameGeometry().x();
        const int64_t frameY = window->geometry().y() - window->frameGeometry().y();
        // With a border of 4 and a title bar of 30, the row {-5, 60} wants x = max(0, 4) = 4 and y
        // = max(60, 30) = 60.
        const int64_t wantX = std::max(p.wantX, frameX), wantY = std::max(p.wantY, frameY);
        EXPECT_EQ(Options()->GetX(), wantX) << p.x << "," << p.y;
        EXPECT_EQ(Options()->GetY(), wantY) << p.x << "," << p.y;
        // Done overwrites the stored place with the adjusted one, which is why each round sets
        // both values again before opening.
        Options()->OnCommand(QV_FourCC("ok  "), nullptr);
        // Done remembers where the window was.
        EXPECT_EQ(s.m_nPreviewWindowX, wantX);
        EXPECT_EQ(s.m_nPreviewWindowY, wantY);
    }
}

// Each box changes its setting at once and the mat redraws without Done.
TEST_F(PreviewMainWindow, UntickingCutRemovesTheCutLinesAtOnce)
{
    Start();
    CQV_MivoAppSettings& s = Mivo_GetAppSettings();
    // Set before the preview opens, since the box takes its first state from the setting.
    s.m_bShowPreviewCut = true;
    s.m_bShowPreviewPrint = false;
    mivora_test::AddSquare(page, 1, 1, 2, 2);
    ASSERT_TRUE(m_pWorkspace->ShowPreview(0));
    Pump(20);
    const mivora_test::Shot with = Take(mat->GetOffscreenLayer());
    QWidget* window = ViewOf(Options());
    auto* cut = window->findChild<QCheckBox*>(QStringLiteral("cShc"));
    ASSERT_NE(cut, nullptr);
    EXPECT_TRUE(cut->isChecked());
    // click() toggles the box and sends its signals as a user's click does, so the whole path from
    // box to setting to redraw is tested.
    cut->click();
    Pump(20);
    EXPECT_FALSE(s.m_bShowPreviewCut);
    const mivora_test::Shot without = Take(mat->GetOffscreenLayer());
    double x = 0, y = 0, r = 0, b = 0;
    // The square starts at 1, 1 and is 2 by 2, so its far corner is 3, 3. The compared area is 4
    // pixels wider on each side because the cut lines run along the square's edge.
    mat->DocumentToView(&x, &y, 1, 1);
    mat->DocumentToView(&r, &b, 3, 3);
    EXPECT_GT(ChangedPixels(with, without, long(x) - 4, long(y) - 4, long(r) + 4, long(b) + 4), 0);
    EXPECT_TRUE(mat->IsCutPreview());
    Options()->OnCommand(QV_FourCC("ok  "), nullptr);
}

// A command chosen from the menus during the preview ends it first: the preview never
// draws objects the command took off the page.
TEST_F(PreviewMainWindow, AMenuCommandDuringThePreviewEndsItFirst)
{
    Start();
    CQV_MivoObject* square = mivora_test::AddSquare(page, 1, 1, 2, 2);
    // The cut command works on the selection, so the square has to be selected for it to leave the
    // page.
    page->m_Selection.Add(square, false, false);
    ASSERT_TRUE(m_pWorkspace->ShowPreview(0));
    QV_SendMainMenuCommand(QV_FourCC("cut "));
    Pump(30);
    EXPECT_EQ(Options(), nullptr);
    EXPECT_FALSE(mat->IsCutPreview());
    EXPECT_TRUE(ViewOf(m_pWorkspace->GetFooter())->isEnabled());
    // Has no check of its own: it makes the mat draw once with the square gone, which must work
    // without the removed object.
    mat->UpdateView(QV_MAT_UPDATE_MAT);
    // Opening it twice running keeps what the first one set aside.
    m_pWorkspace->ShowLibraryWindow(true);
    Pump(30);
    QV_SendMainMenuCommand(QV_FourCC("mPrv"));
    // The library is already hidden when this second command arrives. If the workspace counted
    // afresh from what is visible, it would find 0 windows and Done would not bring the library
    // back.
    QV_SendMainMenuCommand(QV_FourCC("mPrv"));
    Pump(30);
    EXPECT_EQ(m_pWorkspace->GetPreviewHiddenWindows(), 1);
    Options()->OnCommand(QV_FourCC("ok  "), nullptr);
    Pump(30);
    EXPECT_TRUE(m_pWorkspace->GetLibraryWindow()->IsWindowVisible());
}

// Delete pressed on the mat during the preview ends the preview before the square goes.
TEST_F(PreviewMainWindow, DeleteOnTheMatEndsThePreviewFirst)
{
    Start();
    CQV_MivoObject* square = mivora_test::AddSquare(page, 1, 1, 2, 2);
    page->m_Selection.Add(square, false, false);
    ASSERT_TRUE(m_pWorkspace->ShowPreview(0));
    // The key goes straight to the mat and not through the menus, so this covers a separate way of
    // removing objects during the preview.
    mat->DispatchKeyDown(0xF728, 0);
    Pump(30);
    EXPECT_FALSE(mat->IsCutPreview());
    EXPECT_EQ(Options(), nullptr);
    mat->UpdateView(QV_MAT_UPDATE_MAT);
}

// The program quit during the preview takes the options window with it.
TEST_F(PreviewMainWindow, QuittingDuringThePreviewLeavesNoWindowBehind)
{
    Start();
    mivora_test::AddSquare(page, 1, 1, 2, 2);
    ASSERT_TRUE(m_pWorkspace->ShowPreview(0));
    ASSERT_NE(Options(), nullptr);
    // Kept for its address only. Once the program is gone Options() can't be asked, as it goes
    // through the workspace.
    const CQV_Dialog* options = Options();
    m_pApp.reset();
    m_pDelegate.reset();
    EXPECT_FALSE(QV_IsLiveDialog(options));
}

/*
 * Runs the cut settings window modally on real Qt widgets and checks what a user would meet: its
 * tabs, buttons, messages, stored settings and preview pixels. A shared fixture supplies a
 * scripted cutter, a device that counts closed jobs, a one-rectangle job and a controller that
 * records answers; the tests mostly vary the cutter's features or settings and then build a dialog
 * on top. Since the modal call blocks, the steps of a test run from a timer inside it, and a
 * fallback closes the window if they did not. Settings therefore have to be in place before the
 * run starts, and results read inside the steps are checked either there or after the run returns.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/ui/cut/CQV_MivoControlCutPreview.h"
#include "app/ui/cut/CQV_MivoCutPathSorterDialog.h"
#include "app/ui/cut/CQV_MivoCutSettings2Dialog.h"
#include "app/ui/cut/CQV_MivoCutSettings2Pane_CutByColor.h"
#include "app/ui/cut/CQV_MivoCutSettings2Pane_General4.h"
#include "app/ui/cut/CQV_MivoCutSettings2Pane_Layers.h"
#include "app/ui/cut/CQV_MivoCutSettings2Panes.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

// The parameter is a reference to an array of five chars, so just a literal of four characters
// plus its terminator compiles. Shorter codes need padding: the Cut answer is written "ok  " with
// two spaces.
int64_t TabbedCode(const char (&text)[5])
{
    return int64_t(QV_FourCC(text));
}

// Offers two models so that the model list has something to choose from. Settings come from
// m_Second when m_ModelIndex is 1 and from m_First for every other index, which is why the tests
// can prepare the window by writing to m_First.
class TabbedTestCutter : public CQV_MivoCutter {
public:
    // Both settings objects are constructed before the body runs, so they receive a cutter whose
    // m_Kind and m_Features are not yet the values passed in.
    TabbedTestCutter(int32_t kind, uint32_t features) : m_First(this, "First"), m_Second(this, "Second")
    {
        m_Kind = kind;
        m_Features = features;
        m_Brand.SetString("Testbrand");
        AddModelObject(&m_First);
        AddModelObject(&m_Second);
    }
    int GetOriginCorner() const override { return 0; }
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    CQV_MivoCutterSettings* GetSettings() override { return m_ModelIndex == 1 ? &m_Second : &m_First; }
    CQV_MivoCutterSettings m_First, m_Second;
};

// Counts closed jobs instead of talking to hardware, which lets a test tell an answer that closes
// the job from one that leaves it open.
class TabbedTestDevice : public CQV_MivoDevice {
public:
    bool CloseJob() override
    {
        ++m_nClosed;
        return true;
    }
    int m_nClosed = 0;
};

// The controller as the window sees it: it only hears the answers.
class TabbedTestController : public CQV_MivoCutUI {
public:
    TabbedTestController() : CQV_MivoCutUI(nullptr) {}
    // Keeps every answer in order rather than the last one, so comparing with a one-element vector
    // fails both when an answer is missing and when it is sent twice.
    void OnCutSettingsResult(int64_t code) override { m_Answers.push_back(code); }
    std::vector<int64_t> m_Answers;
};

// Refuses every save and counts how often it was asked. If the window consulted it, Cut could not
// succeed, and m_nAsked would show why.
class VetoingPane : public CQV_MivoCutSettings2Pane_Layers {
public:
    using CQV_MivoCutSettings2Pane_Layers::CQV_MivoCutSettings2Pane_Layers;
    bool SaveToSettings() override
    {
        ++m_nAsked;
        return false;
    }
    int m_nAsked = 0;
};

// Agrees until a test clears m_bAgree, so one run can show a refusal followed by a success. The
// inherited saving is replaced, not extended.
class VetoingGeneralPane : public CQV_MivoCutSettings2Pane_General4 {
public:
    using CQV_MivoCutSettings2Pane_General4::CQV_MivoCutSettings2Pane_General4;
    bool SaveToSettings() override { return m_bAgree; }
    bool m_bAgree = true;
};

// A window whose General pane can refuse, as a brand pane might.
class TabbedTestDialog : public CQV_MivoCutSettings2Dialog {
public:
    using CQV_MivoCutSettings2Dialog::CQV_MivoCutSettings2Dialog;
    // Both pointers name the same pane: m_pPaneGeneral is the one the window works with,
    // m_pVetoGeneral keeps the derived type so that a test can reach m_bAgree. The latter stays
    // null until this has been called.
    void CreateGeneralPane() override
    {
        m_pPaneGeneral = m_pVetoGeneral = new VetoingGeneralPane(this, m_pData, m_pDevice);
    }
    VetoingGeneralPane* m_pVetoGeneral = nullptr;
};

// Holds everything a window needs apart from the window itself, which each test builds as a local.
// The locals are gone before TearDown runs, so no dialog outlives the job or the device.
class TabbedDialogTest : public ::testing::Test {
protected:
    // The application comes first because widgets can't exist without it, and the string bundle
    // before any window because tests compare tab titles and message 3093 with loaded text.
    void SetUp() override
    {
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        // The dialogs are handed the device, not the cutter, so this binding is what lets changes
        // to m_Cutter reach them.
        m_Device.BindCutter(&m_Cutter);
        auto* shape = new CQV_MivoObjectShape();
        // There are 96 units to an inch, so this rectangle spans 1 to 2 inches across and 1 to 1.5
        // inches down. Its middle, (1.5, 1.25), is the point the preview tests sample.
        shape->m_PathList.AddRect(CQV_Rect<double>(96, 96, 192, 144));
        shape->UpdateBounds();
        // Ownership goes to m_Objects; the job list below is given the bare pointer.
        m_Objects.emplace_back(shape);
        m_Jobs.m_CutByColor.SetObjects({shape});
    }
    // m_Objects is declared after m_Jobs and is therefore destroyed first. Clearing the list here
    // keeps it from holding pointers to shapes that are already deleted.
    void TearDown() override { m_Jobs.m_CutByColor.Clear(); }

    // Opens the window, runs the steps inside its modal run, answers its code.
    int64_t Run(CQV_MivoCutSettings2Dialog& dialog, std::function<void(QWidget*)> step)
    {
        // Set before the modal run so that the answer given at its end lands in m_Controller.
        dialog.m_pCutUI = &m_Controller;
        // Queued before DoModal blocks, so it fires once the modal loop is processing events. The
        // dialog can be captured by reference because the caller's object lives until DoModal
        // returns, while step is copied.
        QTimer::singleShot(0, [&dialog, step] {
            QWidget* w = dialog.GetDialogImpl() ? dialog.GetDialogImpl()->GetWidget() : nullptr;
            // The widget may be null, hence the checks at the start of most steps. A failed ASSERT
            // inside a step returns from the step alone, so the fallback after this call still
            // closes the window and the test can't hang.
            step(w);
            // Whatever the step did, the run must end.
            if (!dialog.IsEnded())
                QTimer::singleShot(0, [&dialog] { dialog.EndWithResult(0); });
        });
        return dialog.DoModal(QV_GetAppInstance(), CQV_MivoCutSettings2Dialog::kController, nullptr,
                              CQV_MivoCutSettings2Dialog::kDialogNumber, nullptr);
    }
    // Returns void because the ASSERT macros need it; a failure leaves this helper but not its
    // caller. click() runs the connected handlers before it returns, so callers may look at the
    // dialog's state on the next line. findChild searches the whole tree, which includes buttons
    // nested in panes.
    static void Click(QWidget* w, const char* name)
    {
        ASSERT_NE(w, nullptr);
        auto* button = w->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    // The mask leaves bits 13, 21 and 29 clear, so the tests for Print and Cut, Save and Set
    // Origin have to add them, while every bit listed in the rows test is set in it.
    TabbedTestCutter m_Cutter{2, 0x160e9d7f};
    TabbedTestDevice m_Device;
    CUT_JOB_LIST m_Jobs;
    TabbedTestController m_Controller;
    std::vector<std::unique_ptr<CQV_MivoObject>> m_Objects;
};

} // namespace

TEST_F(TabbedDialogTest, PanesWithAViewShowAsTabsAndThoseWithoutNone)
{
    CQV_MivoCutSettings2Dialog dialog(nullptr, nullptr, &m_Jobs, &m_Device);
    Run(dialog, [&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        auto* tabs = w->findChild<QTabWidget*>("tbCt");
        ASSERT_NE(tabs, nullptr);
        // Asserted rather than expected, since the lines below index tabs 0 to 3. The window has
        // five panes here but four tabs.
        ASSERT_EQ(tabs->count(), 4);
        EXPECT_EQ(tabs->tabText(0).toStdString(), "General");
        EXPECT_EQ(tabs->tabText(1).toStdString(), "Layers");
        EXPECT_EQ(tabs->tabText(2).toStdString(), "Cut by Color");
        EXPECT_EQ(tabs->currentIndex(), 0);
        ASSERT_NE(dialog.m_pPaneGeneral, nullptr);
        // Comparing widget pointers proves that the tab holds the pane's own view, not merely a
        // page with the right title.
        EXPECT_EQ(tabs->widget(0), dialog.m_pPaneGeneral->GetDialogImpl()->GetWidget());
        EXPECT_TRUE(dialog.HasTab(dialog.m_pPaneGeneral));
        ASSERT_NE(dialog.m_pPaneLayers, nullptr);
        EXPECT_EQ(tabs->widget(1), dialog.m_pPaneLayers->GetDialogImpl()->GetWidget());
        EXPECT_TRUE(dialog.HasTab(dialog.m_pPaneLayers));
        ASSERT_NE(dialog.m_pPaneCutByColor, nullptr);
        EXPECT_EQ(tabs->widget(2), dialog.m_pPaneCutByColor->GetDialogImpl()->GetWidget());
        EXPECT_TRUE(dialog.HasTab(dialog.m_pPaneCutByColor));
        ASSERT_NE(dialog.m_pPaneTiles, nullptr);
        EXPECT_EQ(tabs->widget(3), dialog.m_pPaneTiles->GetDialogImpl()->GetWidget());
        EXPECT_EQ(tabs->tabText(3).toStdString(), "Tiles");
        // The Extras pane has no view yet, so it neither shows nor vetoes.
        ASSERT_NE(dialog.m_pPaneExtras, nullptr);
        EXPECT_FALSE(dialog.HasTab(dialog.m_pPaneExtras));
        // The General pane's controls sit in its tab, with the model list filled.
        auto* model = tabs->widget(0)->findChild<QComboBox*>("mMod");
        ASSERT_NE(model, nullptr);
        // One entry for each settings object that the cutter's constructor added.
        EXPECT_EQ(model->count(), 2);
    });
}

TEST_F(TabbedDialogTest, ButtonsEndTheRunWithTheirCodeAndTellTheControllerOnce)
{
    // The code is not always the button's name: bCut answers "ok  " and bCancel answers "not!".
    // Cancel is also the one case here that closes the device's job.
    const struct {
        const char* button;
        int64_t code;
        int closedJobs;
    } cases[] = {
        {"bCut", TabbedCode("ok  "), 0},
        {"bCancel", TabbedCode("not!"), 1},
        {"bPct", TabbedCode("bPct"), 0},
        {"bSet", TabbedCode("bSet"), 0},
        {"bTct", TabbedCode("bTct"), 0},
    };
    // Print and cut (bit 13) shows its button.
    m_Cutter.m_Features |= CQV_MivoCutSettings2Dialog::kFeaturePrintAndCut;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Controller and device belong to the fixture and carry over between cases, so both
        // records are reset before each window.
        m_Controller.m_Answers.clear();
        m_Device.m_nClosed = 0;
        CQV_MivoCutSettings2Dialog dialog(nullptr, nullptr, &m_Jobs, &m_Device);
        const int64_t code = Run(dialog, [&](QWidget* w) { Click(w, c.button); });
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(m_Controller.m_Answers, std::vector<int64_t>{c.code});
        EXPECT_EQ(m_Device.m_nClosed, c.closedJobs);
    }
}

TEST_F(TabbedDialogTest, HiddenPaneNeverVetoesButTheGeneralPaneDoes)
{
    TabbedTestDialog dialog(nullptr, nullptr, &m_Jobs, &m_Device);
    VetoingPane* pHidden = nullptr;
    // Exists before the run starts so that a box raised by either click would be counted.
    mivora_test::ScriptedMessageBoxes boxes;
    const int64_t code = Run(dialog, [&](QWidget* w) {
        // Swap a vetoing pane in where the hidden Layers pane was.
        delete dialog.m_pPaneLayers;
        // The swap happens while the window is already running, and nothing here adds a tab for
        // the new pane. pHidden is read after the run, so the pane has to survive until then.
        dialog.m_pPaneLayers = pHidden = new VetoingPane(&dialog);
        // With the General pane refusing, the first click must leave the window open; the second
        // click, after it agrees again, must end it.
        dialog.m_pVetoGeneral->m_bAgree = false;
        Click(w, "bCut");
        EXPECT_FALSE(dialog.IsEnded());
        dialog.m_pVetoGeneral->m_bAgree = true;
        Click(w, "bCut");
    });
    EXPECT_EQ(code, TabbedCode("ok  "));
    EXPECT_EQ(pHidden->m_nAsked, 0);
    // A single answer shows that the refused click told the controller nothing.
    EXPECT_EQ(m_Controller.m_Answers, std::vector<int64_t>{TabbedCode("ok  ")});
    EXPECT_EQ(boxes.GetCount(), 0u);
}

TEST_F(TabbedDialogTest, NothingToCutKeepsTheWindowOpenWithItsMessage)
{
    // Cut selection only, and nothing selected.
    m_Cutter.m_First.m_bCutSelection = true;
    CQV_MivoCutSettings2Dialog dialog(nullptr, nullptr, &m_Jobs, &m_Device);
    mivora_test::ScriptedMessageBoxes boxes;
    // Starts as true so that a step that never reaches the assignment fails the check below
    // instead of passing unnoticed.
    bool endedByCut = true;
    const int64_t code = Run(dialog, [&](QWidget* w) {
        Click(w, "bCut");
        endedByCut = dialog.IsEnded();
    });
    EXPECT_FALSE(endedByCut);
    // Zero is the code of the fallback in Run, which closes the window because the refused Cut did
    // not.
    EXPECT_EQ(code, 0);
    // Has to stop the test on failure, because GetShown()[0] is read next.
    ASSERT_EQ(boxes.GetCount(), 1u);
    CQV_String text;
    text.LoadString(3093);
    EXPECT_EQ(boxes.GetShown()[0].text, text.GetString());
    // Closing without an answer still ends the send.
    EXPECT_EQ(m_Controller.m_Answers, std::vector<int64_t>{0});
}

TEST_F(TabbedDialogTest, GeneralPaneLoadsAndStoresThroughItsControls)
{
    // Written before the dialog is built, so a ticked mirror box can come only from the pane
    // loading the settings.
    m_Cutter.m_First.m_bMirrorH = true;
    m_Cutter.m_First.m_bCutSelection = false;
    CQV_MivoCutSettings2Dialog dialog(nullptr, nullptr, &m_Jobs, &m_Device);
    Run(dialog, [&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        auto* mirror = w->findChild<QCheckBox*>("cMrh");
        auto* selection = w->findChild<QCheckBox*>("cSel");
        ASSERT_NE(mirror, nullptr);
        ASSERT_NE(selection, nullptr);
        EXPECT_TRUE(mirror->isChecked());
        // The preview works from its own data, so each setting is checked there as well as in the
        // box or the stored settings.
        EXPECT_TRUE(dialog.GetPreviewData()->IsMirrorHorizontal());
        // Ticking stores at once, before any button.
        selection->click();
        EXPECT_TRUE(m_Cutter.m_First.m_bCutSelection);
        EXPECT_TRUE(dialog.GetPreviewData()->GetSelectionOnly());
        mirror->click();
        EXPECT_FALSE(m_Cutter.m_First.m_bMirrorH);
        Click(w, "bCancel");
    });
    // Cancel keeps what was stored at once.
    EXPECT_TRUE(m_Cutter.m_First.m_bCutSelection);
}

TEST_F(TabbedDialogTest, RowsOfFeaturesTheModelLacksAreHidden)
{
    // Ties one feature bit to the widgets that must appear and disappear together with it.
    struct Row {
        uint32_t feature;
        std::vector<const char*> widgets;
    };
    const Row rows[] = {
        {0x1, {"lMod", "mMod"}},
        {0x80000, {"lCnT", "mCnT"}},
        {0x2, {"sPrt", "mPrt", "bRfh", "bTst"}},
        {0x8, {"lCmd", "mCmd"}},
        {0x20000, {"cSel"}},
        {0x10000000, {"cMrh", "cMrv"}},
        {0x40, {"xTol", "mMat", "slSp"}},
    };
    const uint32_t all = 0x160e9d7f;
    for (const Row& row : rows) {
        for (const bool present : {true, false}) {
            // Each pass starts again from the full mask, so a bit removed for one row is back for
            // the next. For 0x20000 the mask 0x160e9d7f becomes 0x160c9d7f, and only cSel is
            // expected to vanish from this row's check.
            m_Cutter.m_Features = present ? all : (all & ~row.feature);
            CQV_MivoCutSettings2Dialog dialog(nullptr, nullptr, &m_Jobs, &m_Device);
            Run(dialog, [&](QWidget* w) {
                ASSERT_NE(w, nullptr);
                w->resize(900, 640);
                for (const char* name : row.widgets) {
                    auto* widget = w->findChild<QWidget*>(name);
                    ASSERT_NE(widget, nullptr) << name;
                    // isVisibleTo asks whether the widget would show if w did, taking hidden
                    // parents in between into account, so the result doesn't depend on the window
                    // itself being on screen.
                    EXPECT_EQ(widget->isVisibleTo(w), present) << name << " feature " << std::hex << row.feature;
                }
                Click(w, "bCancel");
            });
        }
    }
}

TEST_F(TabbedDialogTest, ScreenshotOfTheWindowForAnHpglCutter)
{
    // When the variable is set, the picture goes to that folder, which must exist already;
    // otherwise it goes to the temporary directory. temp is created in both cases and stays in
    // scope until the picture is written.
    const char* folder = std::getenv("MIVORA_SCREENSHOT_DIR");
    mivora_test::TempDir temp;
    const std::string dir = folder ? std::string(folder) : temp.path;
    // The default mask lacks both bits, so without this the Save button would be hidden and the
    // check on it would fail.
    m_Cutter.m_Features |= CQV_MivoCutSettings2Dialog::kFeaturePrintAndCut | CQV_MivoCutSettings2Dialog::kFeatureSave;
    CQV_MivoCutSettings2Dialog dialog(nullptr, nullptr, &m_Jobs, &m_Device);
    bool saved = false;
    Run(dialog, [&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        w->resize(900, 640);
        auto* save = w->findChild<QPushButton*>("bSav");
        ASSERT_NE(save, nullptr);
        EXPECT_TRUE(save->isVisible());
        // grab() paints the widget into a pixmap, and save() returns false if the file can't be
        // written, which the check after the run turns into a failure.
        saved = w->grab().save(QString::fromStdString(dir + "/cut_settings_hpgl.png"));
        Click(w, "bCancel");
    });
    EXPECT_TRUE(saved);
}

TEST_F(TabbedDialogTest, CutOrderRunsItsWindowInsideAndThisWindowStaysOpen)
{
    CQV_MivoCutSettings2Dialog dialog(nullptr, nullptr, &m_Jobs, &m_Device);
    std::string orderWindow;
    bool openAfter = false;
    const int64_t code = Run(dialog, [&](QWidget* w) {
        // The cut order window runs modally inside this one: answered from a timer.
        QTimer::singleShot(0, [&orderWindow, w] {
            // If no other window came up, this leaves orderWindow empty and the comparison below
            // fails. Without the check against w->window(), the click would cancel the settings
            // window instead.
            QWidget* order = QApplication::activeModalWidget();
            if (!order || order == w->window())
                return;
            orderWindow = order->objectName().toStdString();
            Click(order, "bCancel");
        });
        // This call blocks until the cut order window closes, so the timer that answers it has to
        // be queued first. The next line therefore sees the state after that window has gone.
        Click(w, "bPrv");
        openAfter = !dialog.IsEnded();
        Click(w, "bCancel");
    });
    EXPECT_EQ(orderWindow, CQV_MivoCutPathSorterDialog::kController);
    EXPECT_TRUE(openAfter);
    EXPECT_EQ(code, TabbedCode("not!"));
    // The inner window was cancelled too, yet the controller hears one answer, that of the
    // settings window.
    EXPECT_EQ(m_Controller.m_Answers, std::vector<int64_t>{TabbedCode("not!")});
}

// The workspace as the window reaches it when it ends.
class TabbedPresetWorkspace : public mivora_test::TestWorkspace {
public:
    // Replaces the real refresh with a counter; the test wants exactly one call, neither none nor
    // a second one.
    void RefreshStylePresets() override { ++m_nRefreshed; }
    int m_nRefreshed = 0;
};

TEST_F(TabbedDialogTest, EndingTheWindowRefreshesTheSideBarsMaterialPresets)
{
    // Declared before the dialog, which keeps a pointer to it within reach until the dialog is
    // destroyed.
    TabbedPresetWorkspace workspace;
    CQV_MivoCutSettings2Dialog dialog(&workspace, nullptr, &m_Jobs, &m_Device);
    Run(dialog, [&](QWidget* w) { Click(w, "bCancel"); });
    EXPECT_EQ(workspace.m_nRefreshed, 1);
}


namespace {

// The preview's view as the user sees it, with the mat point the window draws at a
// view pixel.
struct TabbedPreviewShot {
    // A snapshot, whereas preview is a live borrowed pointer: the two match only while the zoom
    // stays as it was when the image was taken.
    QImage image;
    const CQV_MivoControlCutPreview* preview = nullptr;
    // Takes inches on the mat and truncates to a whole pixel, treating image pixels and view
    // pixels as one to one. The point must lie inside the image, since pixelColor returns an
    // invalid colour beyond it.
    QColor At(double x, double y) const
    {
        double vx = 0, vy = 0;
        preview->MatToView(x, y, &vx, &vy);
        return image.pixelColor(int(vx), int(vy));
    }
};

// Leaves the image null when the window or the view is missing, which a caller can test with
// isNull(). Grabbing paints the view on the spot, so a preview changed just before needs no wait
// for a paint event.
TabbedPreviewShot TabbedGrabPreview(QWidget* w, const CQV_MivoControlCutPreview& preview)
{
    auto* view = w ? w->findChild<QWidget*>("uPrv") : nullptr;
    TabbedPreviewShot shot;
    shot.preview = &preview;
    if (view)
        shot.image = view->grab().toImage();
    return shot;
}

// The scale that fits a 12-inch mat into a view of the given size.
double TabbedFitScale(const QSize& view)
{
    // 1152 is 12 inches at 96 units, and 30 pixels are kept free in each direction. The tighter
    // direction decides: a view of 606 by 750 gives min(0.5, 0.625) - 0.02 = 0.48.
    return std::min((view.width() - 30) / 1152.0, (view.height() - 30) / 1152.0) - 0.02;
}

} // namespace

// The preview drew nothing: the user saw an empty white box instead of the job.
TEST_F(TabbedDialogTest, PreviewShowsTheJobOnTheWhiteMatAtTheFittedZoom)
{
    CQV_MivoCutSettings2Dialog dialog(nullptr, nullptr, &m_Jobs, &m_Device);
    Run(dialog, [&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        // The resize changes the view's size, so pending events are processed before that size is
        // read; the expected zoom depends on it.
        w->resize(900, 640);
        QApplication::processEvents();
        auto* view = w->findChild<QWidget*>("uPrv");
        ASSERT_NE(view, nullptr);
        const TabbedPreviewShot shot = TabbedGrabPreview(w, dialog.m_preview);
        ASSERT_FALSE(shot.image.isNull());
        EXPECT_NEAR(dialog.m_preview.GetZoom(), TabbedFitScale(view->size()), 1e-9);
        // The mat is white, the rectangle (1 to 2 by 1 to 1.5 inches) is drawn on it,
        // and the canvas past the mat's far corner is grey.
        EXPECT_EQ(shot.At(6, 6), QColor(Qt::white));
        // Lies at the rectangle's height but well to its right, so ink found here would mean the
        // shape is drawn too wide or in the wrong place.
        EXPECT_EQ(shot.At(8, 1.25), QColor(Qt::white));
        EXPECT_NE(shot.At(1.5, 1.25), QColor(Qt::white));
        double vx = 0, vy = 0;
        dialog.m_preview.MatToView(12, 12, &vx, &vy);
        // The sample is taken 4 pixels below the mat's lower edge and 20 pixels left of its
        // corner, which keeps it within the view's width. It is skipped when that row would fall
        // outside the image.
        if (vy + 4 < shot.image.height()) {
            EXPECT_EQ(shot.image.pixelColor(int(vx) - 20, int(vy) + 4), QColor(0x77, 0x77, 0x77));
        }
        // The whole mat lies inside the view.
        EXPECT_LT(vx, view->width());
        EXPECT_LT(vy, view->height());
        Click(w, "bCancel");
    });
}

TEST_F(TabbedDialogTest, ZoomButtonsChangeThePreviewsScale)
{
    CQV_MivoCutSettings2Dialog dialog(nullptr, nullptr, &m_Jobs, &m_Device);
    Run(dialog, [&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        w->resize(900, 640);
        QApplication::processEvents();
        auto* view = w->findChild<QWidget*>("uPrv");
        ASSERT_NE(view, nullptr);
        // Taken after the resize has settled, because every expected scale below is built from
        // this view size.
        const double fit = TabbedFitScale(view->size());
        // The rectangle is 1 by 0.5 inches: fitting the job is limited by its width.
        const double job = std::min((view->width() - 40) / 96.0, (view->height() - 40) / 48.0);
        struct Step {
            const char* button;
            double scale;
        } steps[] = {
            {"bZmi", fit + 0.1}, {"bZmi", fit + 0.2}, {"bZmo", fit + 0.1}, {"bZmf", fit},
            {"bZmo", fit - 0.1}, {"bZms", job},       {"bZmf", fit},
        };
        // The steps build on each other: two zooms in reach fit + 0.2, one zoom out returns to fit
        // + 0.1, and bZmf goes back to fit from wherever the scale stands. Reordering them changes
        // the expected numbers.
        for (const Step& s : steps) {
            SCOPED_TRACE(s.button);
            Click(w, s.button);
            EXPECT_NEAR(dialog.m_preview.GetZoom(), s.scale, 1e-9);
            EXPECT_FALSE(dialog.IsEnded());
            // The rectangle's middle is drawn at every scale.
            EXPECT_NE(TabbedGrabPreview(w, dialog.m_preview).At(1.5, 1.25), QColor(Qt::white));
        }
        // Fitting the job puts its corner at the view's margin.
        Click(w, "bZms");
        // (1, 1) is the rectangle's upper left corner in inches, and 20 is half of the 40 pixels
        // kept free. Both axes start at the margin: in a 520 by 520 view the job would be 240
        // pixels high and still begin at 20, not centred.
        double vx = 0, vy = 0;
        dialog.m_preview.MatToView(1, 1, &vx, &vy);
        EXPECT_NEAR(vx, 20, 1.0);
        EXPECT_NEAR(vy, 20, 1.0);
        Click(w, "bCancel");
    });
}

TEST_F(TabbedDialogTest, PenHolderLeavesCutLinesOutOfThePreview)
{
    // A second shape drawn with the pen beside the cut rectangle.
    auto* drawn = new CQV_MivoObjectShape();
    // 480 to 576 units is 5 to 6 inches across, at the same height as the fixture's rectangle, so
    // its middle is (5.5, 1.25) and the two shapes don't overlap.
    drawn->m_PathList.AddRect(CQV_Rect<double>(480, 96, 576, 144));
    drawn->UpdateBounds();
    drawn->SetCutDrawType(1);
    // Handed to m_Objects before the job list sees the pointer, so it is freed with the first
    // shape, after TearDown has cleared the list.
    m_Objects.emplace_back(drawn);
    m_Jobs.m_CutByColor.SetObjects({m_Objects[0].get(), drawn});
    struct Case {
        const char* name;
        int32_t holder;
        bool cutShown, penShown;
    } cases[] = {
        {"blade", QV_HOLDER_BLADE, true, false},
        {"pen", QV_HOLDER_PEN, false, true},
    };
    CQV_MivoCutSettings2Dialog dialog(nullptr, nullptr, &m_Jobs, &m_Device);
    Run(dialog, [&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        w->resize(900, 640);
        QApplication::processEvents();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The holder is changed directly in the settings while the window is open, without
            // going through a control, so the preview has to be refreshed by hand before it is
            // grabbed.
            m_Cutter.m_First.GetToolData(m_Cutter.m_First.m_nCurrentTool)->m_nHolder = c.holder;
            dialog.RefreshPreview(1);
            const TabbedPreviewShot shot = TabbedGrabPreview(w, dialog.m_preview);
            // Each holder is checked at both shapes, so the test fails when the wrong lines are
            // shown as well as when the right ones are missing.
            EXPECT_EQ(shot.At(1.5, 1.25) != QColor(Qt::white), c.cutShown);
            EXPECT_EQ(shot.At(5.5, 1.25) != QColor(Qt::white), c.penShown);
        }
        Click(w, "bCancel");
    });
}

TEST_F(TabbedDialogTest, FeatureBitsAndTheNoCutFlagDecideTheButtons)
{
    struct Row {
        const char* name;
        uint32_t features, further;
        const char* button;
        bool shown;
    } rows[] = {
        {"bit 13 set", CQV_MivoCutSettings2Dialog::kFeaturePrintAndCut, 0, "bPct", true},
        {"bit 13 clear", 0, 0, "bPct", false},
        {"bit 21 set", CQV_MivoCutSettings2Dialog::kFeatureSave, 0, "bSav", true},
        {"bit 21 clear", 0, 0, "bSav", false},
        {"bit 29 set", CQV_MivoCutSettings2Dialog::kFeatureSetOrigin, 0, "bOrg", true},
        {"bit 29 clear", 0, 0, "bOrg", false},
        {"no-Cut flag set", 0, CQV_MivoCutSettings2Dialog::kFlagNoCutButton, "bCut", false},
        {"no-Cut flag clear", 0, 0, "bCut", true},
    };
    // Bits 13, 21 and 29 are clear in this value, so the rows that add nothing really test their
    // absence.
    const uint32_t base = 0x160e9d7f;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_Cutter.m_Features = base | row.features;
        // The no-Cut flag lives in this second word, apart from the feature bits, and set means
        // hidden where a feature bit set means shown.
        m_Cutter.m_Features2 = row.further;
        CQV_MivoCutSettings2Dialog dialog(nullptr, nullptr, &m_Jobs, &m_Device);
        Run(dialog, [&](QWidget* w) {
            ASSERT_NE(w, nullptr);
            auto* button = w->findChild<QPushButton*>(row.button);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->isVisibleTo(w), row.shown);
            Click(w, "bCancel");
        });
        // A Save or Set Origin the model lacks is not even bound.
        if (std::string(row.button) == "bSav") {
            // Checked after the run, while the dialog object is still in scope, so the binding
            // made for the window can still be read.
            EXPECT_EQ(dialog.m_buttonSave.IsNotAttached(), !row.shown);
        }
        if (std::string(row.button) == "bOrg") {
            EXPECT_EQ(dialog.m_buttonSetOrigin.IsNotAttached(), !row.shown);
        }
    }
    m_Cutter.m_Features2 = 0;
}

// With nothing left to cut, the actions that cut or save say so and keep the window
// open; Print and Cut, Cancel, the zoom buttons and the target button still work.
TEST_F(TabbedDialogTest, NothingToCutRefusesOnlyTheActionsThatNeedAJob)
{
    enum Effect { kRefused, kEnds, kZooms, kTargets };
    struct Case {
        const char* name;
        // A reference to the array, not a pointer, because TabbedCode needs the length of five in
        // the type.
        const char (&command)[5];
        Effect effect;
    } cases[] = {
        {"Cut", "bCut", kRefused},          {"Save", "bSav", kRefused},      {"Set Origin", "bOrg", kRefused},
        {"Laser Preview", "bLzr", kRefused}, {"Cut order", "bPrv", kRefused}, {"Print and Cut", "bPct", kEnds},
        {"Cancel", "not!", kEnds},           {"Zoom in", "bZmi", kZooms},      {"Zoom out", "bZmo", kZooms},
        {"Zoom to job", "bZms", kZooms},     {"Zoom to fit", "bZmf", kZooms},  {"Target mode", "bTgt", kTargets},
    };
    m_Cutter.m_Features |= CQV_MivoCutSettings2Dialog::kFeatureSave | CQV_MivoCutSettings2Dialog::kFeatureSetOrigin |
                           CQV_MivoCutSettings2Dialog::kFeaturePrintAndCut;
    // Cut selection only, and nothing selected.
    m_Cutter.m_First.m_bCutSelection = true;
    CQV_String nothing;
    nothing.LoadString(3093);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Controller.m_Answers.clear();
        CQV_MivoCutSettings2Dialog dialog(nullptr, nullptr, &m_Jobs, &m_Device);
        // Made anew for each case, so the count starts at zero and boxes from earlier commands
        // don't add up.
        mivora_test::ScriptedMessageBoxes boxes;
        bool ended = false;
        double zoomBefore = 0, zoomAfter = 0;
        bool targetAfter = false;
        const int64_t code = Run(dialog, [&](QWidget* w) {
            ASSERT_NE(w, nullptr);
            w->resize(900, 640);
            QApplication::processEvents();
            if (c.effect == kZooms)  // from a scale every zoom button changes
                dialog.m_preview.Zoom(CQV_MivoControlCutPreview::kZoomIn, 0, 0.3);
            zoomBefore = dialog.m_preview.GetZoom();
            int64_t result = 0;
            // The command is sent straight to the dialog, so Cancel is named by its code "not!"
            // rather than by its button bCancel. The result is 1 even for a refused command:
            // refusing still counts as handling it.
            EXPECT_EQ(dialog.OnCommand(QV_FourCC(c.command), &result), 1);
            // Has to be read inside the step, since the fallback in Run ends the window afterwards
            // and would make every case look ended.
            ended = dialog.IsEnded();
            zoomAfter = dialog.m_preview.GetZoom();
            targetAfter = dialog.m_preview.IsTargetMode();
        });
        switch (c.effect) {
        case kRefused:
            EXPECT_FALSE(ended);
            // This runs in the test body, so a failure here ends the whole test and the remaining
            // cases are not tried.
            ASSERT_EQ(boxes.GetCount(), 1u);
            EXPECT_EQ(boxes.GetShown()[0].text, nothing.GetString());
            EXPECT_EQ(code, 0);
            break;
        case kEnds:
            EXPECT_TRUE(ended);
            EXPECT_EQ(boxes.GetCount(), 0u);
            // For both ending commands the answer equals the command itself.
            EXPECT_EQ(code, TabbedCode(c.command));
            break;
        case kZooms:
            EXPECT_FALSE(ended);
            EXPECT_EQ(boxes.GetCount(), 0u);
            // A change is enough here; the exact scales are checked by the test of the zoom
            // buttons.
            EXPECT_NE(zoomAfter, zoomBefore);
            break;
        case kTargets:
            EXPECT_FALSE(ended);
            EXPECT_EQ(boxes.GetCount(), 0u);
            EXPECT_TRUE(targetAfter);
            break;
        }
    }
}

// A window made smaller than its first size moves and shrinks nothing: the growth the
// anchors apply is clamped at 0.
TEST_F(TabbedDialogTest, ShrinkingBelowTheFirstSizeLeavesThePreviewAsAtTheFirstSize)
{
    CQV_MivoCutSettings2Dialog dialog(nullptr, nullptr, &m_Jobs, &m_Device);
    Run(dialog, [&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        auto* view = w->findChild<QWidget*>("uPrv");
        ASSERT_NE(view, nullptr);
        const int64_t width = int64_t(dialog.m_rectOriginal[2] - dialog.m_rectOriginal[0]);
        const int64_t height = int64_t(dialog.m_rectOriginal[3] - dialog.m_rectOriginal[1]);
        ASSERT_GT(width, 0);
        ASSERT_GT(height, 0);
        // Sizing the window to its first size gives the baseline geometry, whatever size it was
        // shown at.
        dialog.OnSize(width, height);
        const QRect atFirst = view->geometry();
        struct Size {
            const char* name;
            int64_t dx, dy;
        } smaller[] = {{"narrower", -200, 0}, {"lower", 0, -150}, {"both", -300, -250}};
        for (const Size& s : smaller) {
            SCOPED_TRACE(s.name);
            // Every size is counted from the first one, not from the previous case. At 200
            // narrower the growth would be -200, and held at 0 it leaves the view where it was.
            dialog.OnSize(width + s.dx, height + s.dy);
            EXPECT_EQ(view->geometry(), atFirst);
        }
        Click(w, "bCancel");
    });
}

// In origin cut mode the job is drawn where the cutter cuts it: moved into the origin
// corner of the mat (corner 3 for this kind, the far corner), in WYSIWYG where it lies.
TEST_F(TabbedDialogTest, OriginModeDrawsTheJobInTheCuttersOriginCorner)
{
    struct Case {
        const char* name;
        CQV_MivoCutterSettings::CUTMODE_TYPE mode;
        // The job is 1 by 0.5 inches, so in the far corner of a 12-inch mat it covers 11 to 12
        // across and 11.5 to 12 down, with its middle at (11.5, 11.75). The two modes thus swap
        // the inked and the clear point.
        CQV_Point<double> inked, clear;
    } cases[] = {
        {"WYSIWYG", CQV_MivoCutterSettings::CUTMODE_WYSIWYG, {1.5, 1.25}, {11.5, 11.75}},
        {"origin", CQV_MivoCutterSettings::CUTMODE_ORIGIN, {11.5, 11.75}, {1.5, 1.25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the dialog is built, so the preview starts in the mode under test.
        m_Cutter.m_First.m_nCutMode = c.mode;
        CQV_MivoCutSettings2Dialog dialog(nullptr, nullptr, &m_Jobs, &m_Device);
        Run(dialog, [&](QWidget* w) {
            ASSERT_NE(w, nullptr);
            w->resize(900, 640);
            QApplication::processEvents();
            // The corner is 3 in both modes, so the mode alone decides whether the job moves. The
            // test cutter's GetOriginCorner returns 0, so this is not that value passed straight
            // through.
            EXPECT_EQ(dialog.m_preview.GetCorner(), 3);
            const TabbedPreviewShot shot = TabbedGrabPreview(w, dialog.m_preview);
            EXPECT_NE(shot.At(c.inked.x, c.inked.y), QColor(Qt::white));
            EXPECT_EQ(shot.At(c.clear.x, c.clear.y), QColor(Qt::white));
            Click(w, "bCancel");
        });
    }
    m_Cutter.m_First.m_nCutMode = CQV_MivoCutterSettings::CUTMODE_WYSIWYG;
}

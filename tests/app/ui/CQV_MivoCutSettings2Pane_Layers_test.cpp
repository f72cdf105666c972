// The Layers tab of the cut window: the material groups of the cut in the drawn
// list, pressed and dragged through its view as the user would, the preset list
// that merges groups or sends objects to the default group, the job choices by
// what the cutter can do, and the stored options across a restart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/bridges/CQVNS_MivoCutViews_Impl.h"
#include "app/ui/cutter/CQV_MivoCutSettingsMaterialControls4.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/cut/CQV_MivoCutSettings2Dialog.h"
#include "app/ui/cut/CQV_MivoCutSettings2Pane_Layers.h"
#include "tests/app/ui/AppHomeTest_p.h"
#include "tests/app/ui/ColorJobPage_p.h"
#include "tests/app/ui/PresetDialogViews_p.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

using LayersGroup = CQV_MivoCutByMaterialPreset::CUT_MATERIAL_PRESET_ITEM;

// Closing a job succeeds at once here, without the base class's handling.
class LayersTestDevice : public CQV_MivoDevice {
public:
    bool CloseJob() override { return true; }
};

// Builds a job list with three material groups out of four squares and opens the cut window on its
// Layers tab. The settings it changes are program-wide, so the old values are kept and restored.
struct LayersPaneTest : mivora_test::AppHomeTest {
    void SetUp() override
    {
        AppHomeTest::SetUp();
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        CQV_MivoAppSettings& prefs = Mivo_GetAppSettings();
        m_SavedUse = prefs.m_bCutmpreset, m_SavedJobs = prefs.m_nCutmpresetJ, m_SavedOrder = prefs.m_nCutmpresetJo;
        prefs.m_bCutmpreset = true;
        prefs.m_nCutmpresetJ = 1;
        prefs.m_nCutmpresetJo = 0;
        CQV_MivoCutMaterialPresetManager& m = *m_Cutter.m_Model.GetMaterialPresetManager();
        for (const char* name : {"Felt", "Vinyl"}) {
            auto* p = new CQV_MivoCutMaterialPreset(name, 5, 9, QV_PRESET_CUT);
            p->SetSpeed(5, true);
            m.AddStandardPreset(p, false);
        }
        m.SetListMode(0);
        m_Device.BindCutter(&m_Cutter);
        // Two squares of felt, one of vinyl and one without a preset.
        const CQV_MivoCutMaterialPreset* felt = m.FindOwnedByName("Felt", 0x1);
        const CQV_MivoCutMaterialPreset* vinyl = m.FindOwnedByName("Vinyl", 0x1);
        // The order felt, vinyl, none, felt gives the groups "", "Felt" and "Vinyl" with 1, 2 and
        // 1 members; many of the expected rows and counts rest on this.
        const CQV_MivoCutMaterialPreset* presets[] = {felt, vinyl, nullptr, felt};
        std::vector<CQV_MivoObject*> objects;
        for (int i = 0; i < 4; ++i) {
            auto* shape = new CQV_MivoObjectShape();
            // The squares are 72 wide at steps of 96, with heights from 48 to 120, so they don't
            // overlap and can be told apart by size.
            shape->m_PathList.AddRect(CQV_Rect<double>(96.0 * i, 0, 96.0 * i + 72, 48.0 + 24 * i));
            shape->UpdateBounds();
            // A square without a preset goes to the group with the empty name.
            if (presets[i])
                shape->SetMaterialPreset(presets[i]);
            m_Objects.emplace_back(shape);
            objects.push_back(shape);
        }
        m_Jobs.m_CutByColor.SetObjects(objects);
        m_Jobs.m_MaterialGroups.Build(objects);
    }
    void TearDown() override
    {
        // Both lists refer to the shapes without owning them. m_Objects is declared after m_Jobs
        // and so is destroyed before it, which is why the groups are emptied here.
        m_Jobs.m_CutByColor.Clear();
        m_Jobs.m_MaterialGroups.Clear();
        CQV_MivoAppSettings& prefs = Mivo_GetAppSettings();
        prefs.m_bCutmpreset = m_SavedUse, prefs.m_nCutmpresetJ = m_SavedJobs, prefs.m_nCutmpresetJo = m_SavedOrder;
        AppHomeTest::TearDown();
    }

    // Opens the window on its Layers tab and runs the step in its modal run.
    void Run(std::function<void(CQV_MivoCutSettings2Dialog&, QWidget* pane)> step)
    {
        CQV_MivoCutSettings2Dialog dialog(nullptr, nullptr, &m_Jobs, &m_Device);
        // Queued before DoModal(), which blocks until the window ends, so the step runs inside the
        // window's event loop. The captured locals stay alive because Run() doesn't return before
        // that.
        QTimer::singleShot(0, [&] {
            QWidget* w = dialog.GetDialogImpl() ? dialog.GetDialogImpl()->GetWidget() : nullptr;
            auto* tabs = w ? w->findChild<QTabWidget*>("tbCt") : nullptr;
            QWidget* pane = dialog.m_pPaneLayers && dialog.m_pPaneLayers->GetDialogImpl()
                                ? dialog.m_pPaneLayers->GetDialogImpl()->GetWidget()
                                : nullptr;
            // EXPECT is used on purpose: an ASSERT would return from this lambda before the window
            // is closed, and the modal run would never end.
            EXPECT_NE(tabs, nullptr);
            EXPECT_NE(pane, nullptr);
            if (tabs && pane) {
                tabs->setCurrentWidget(pane);
                QApplication::processEvents();
                step(dialog, pane);
            }
            if (!dialog.IsEnded())
                dialog.EndWithResult(QV_FourCC("not!"));
        });
        dialog.DoModal(QV_GetAppInstance(), CQV_MivoCutSettings2Dialog::kController, nullptr,
                       CQV_MivoCutSettings2Dialog::kDialogNumber, nullptr);
    }
    static CQVNS_MivoCutLayersNSView* ListView(QWidget* pane)
    {
        // The view's class has no meta-object of its own, so it is told apart by its type.
        CQVNS_MivoCutLayersNSView* view = nullptr;
        for (QWidget* w : pane ? pane->findChildren<QWidget*>() : QList<QWidget*>())
            if (!view)
                view = dynamic_cast<CQVNS_MivoCutLayersNSView*>(w);
        EXPECT_NE(view, nullptr);
        return view;
    }
    // Mouse events at points of the list's visible part (the list is scrolled to the top).
    static void Mouse(QWidget* pane, QEvent::Type type, int x, int y)
    {
        // A missing view has already failed the test in ListView(), so the event is simply
        // dropped.
        CQVNS_MivoCutLayersNSView* view = ListView(pane);
        if (!view)
            return;
        const QPointF local(x, y);
        // Follows Qt's rules for the two button values: a move names no changed button but has the
        // left one held, and a release names the left one with none held any more.
        QMouseEvent event(type, local, view->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        // sendEvent() delivers before it returns, so the effect of a press can be checked on the
        // next line.
        QApplication::sendEvent(view, &event);
    }
    static void Press(QWidget* pane, int x, int y)
    {
        Mouse(pane, QEvent::MouseButtonPress, x, y);
        Mouse(pane, QEvent::MouseButtonRelease, x, y);
    }
    // Sets the row and then sends the command itself, since changing the index from code isn't a
    // user's choice. The handler has run when this returns.
    static void Choose(CQV_MivoCutSettings2Dialog& dialog, QWidget* pane, const char* tag, int row)
    {
        if (auto* list = mivora_test::WindowView<QComboBox>(pane, tag))
            list->setCurrentIndex(row);
        dialog.m_pPaneLayers->OnCommand(QV_NameToTag(tag), nullptr);
    }
    std::vector<std::string> GroupNames() const
    {
        std::vector<std::string> names;
        for (int64_t i = 0; i < m_Jobs.m_MaterialGroups.GetCount(); ++i)
            names.emplace_back(m_Jobs.m_MaterialGroups.GetGroup(i)->m_Name.GetString());
        return names;
    }
    // Row 0 of the preset list is the default entry, so a preset's row is its index in the manager
    // plus one.
    int64_t PresetRow(const char* name)
    {
        CQV_MivoCutMaterialPresetManager& m = *m_Cutter.m_Model.GetMaterialPresetManager();
        return m.IndexOf(m.FindOwnedByName(name, 0x1)) + 1;
    }

    mivora_test::PresetTestCutter<> m_Cutter{0x40 | QV_MATCTL_SPEED | QV_MATCTL_PRESSURE};
    LayersTestDevice m_Device;
    CUT_JOB_LIST m_Jobs;
    std::vector<std::unique_ptr<CQV_MivoObject>> m_Objects;
    bool m_SavedUse = false;
    int64_t m_SavedJobs = 0, m_SavedOrder = 0;
};

} // namespace

TEST_F(LayersPaneTest, TheJobChoicesFollowWhatTheCutterCanDo)
{
    const struct {
        const char* name;
        bool singleJob;
        int64_t storedJobs;
        int items, shownRow;
        bool orderShown;
        int64_t jobsAfterLoad;
    } cases[] = {
        {"no preset change inside a job", false, 0, 1, 0, false, 1},
        {"one job per group", true, 1, 2, 0, false, 1},
        {"one job for all groups", true, 0, 2, 1, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be set before the window opens, because the tab fills its job list from it then.
        m_Cutter.m_Model.m_bLayerListSwitch = c.singleJob;
        Mivo_GetAppSettings().m_nCutmpresetJ = c.storedJobs;
        int items = -1, row = -1;
        // Starts out opposite to the expected value, so a step that never ran can't pass.
        bool orderShown = !c.orderShown, orderShownAfterSwitch = true;
        int64_t jobsAfterLoad = -1, jobsAfterSwitch = -1;
        Run([&](CQV_MivoCutSettings2Dialog& dialog, QWidget* pane) {
            auto* jobs = mivora_test::WindowView<QComboBox>(pane, "mLlv");
            items = jobs->count();
            row = jobs->currentIndex();
            orderShown = mivora_test::WindowShows(pane, "mLlo");
            jobsAfterLoad = Mivo_GetAppSettings().m_nCutmpresetJ;
            // Back to one job per group: the order list goes and the option follows.
            Choose(dialog, pane, "mLlv", 0);
            orderShownAfterSwitch = mivora_test::WindowShows(pane, "mLlo");
            jobsAfterSwitch = Mivo_GetAppSettings().m_nCutmpresetJ;
        });
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(row, c.shownRow);
        EXPECT_EQ(orderShown, c.orderShown);
        EXPECT_EQ(jobsAfterLoad, c.jobsAfterLoad);
        EXPECT_FALSE(orderShownAfterSwitch);
        EXPECT_EQ(jobsAfterSwitch, 1);
    }
}

TEST_F(LayersPaneTest, GivingAGroupAnotherGroupsPresetMergesThemAndSelectsTheMergedRow)
{
    ASSERT_EQ(GroupNames(), (std::vector<std::string>{"", "Felt", "Vinyl"}));
    LayersGroup* hit = nullptr;
    int shownPreset = -1;
    bool presetEnabled = false;
    std::string shotName;
    Run([&](CQV_MivoCutSettings2Dialog& dialog, QWidget* pane) {
        // The Vinyl row (third, y 64 to 95), away from the include box.
        Press(pane, 100, 80);
        // Read after the press, since the preset list is meant to follow the selected row.
        presetEnabled = mivora_test::WindowView<QComboBox>(pane, "mLps")->isEnabled();
        EXPECT_EQ(mivora_test::WindowView<QComboBox>(pane, "mLps")->currentIndex(), PresetRow("Vinyl"));
        Choose(dialog, pane, "mLps", int(PresetRow("Felt")));
        // The group belongs to m_Jobs, so the pointer can still be compared after the window has
        // gone.
        hit = dialog.m_pPaneLayers->m_controlCutLayersView.GetHitRow();
        shownPreset = mivora_test::WindowView<QComboBox>(pane, "mLps")->currentIndex();
        shotName = mivora_test::CutScreenFolder() + "/cut_window_layers.png";
        // Lets the merged list be painted before the picture is taken.
        QApplication::processEvents();
        pane->window()->grab().save(QString::fromStdString(shotName));
    });
    EXPECT_TRUE(presetEnabled);
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"", "Felt"}));
    ASSERT_NE(hit, nullptr);
    // The selection has to move with the objects: the Vinyl group is gone, so the hit row is now
    // Felt at index 1.
    EXPECT_EQ(hit, m_Jobs.m_MaterialGroups.GetGroup(1));
    // Two felt squares and the one from Vinyl.
    EXPECT_EQ(hit->m_Members.size(), 3u);
    EXPECT_EQ(shownPreset, PresetRow("Felt"));
    // The vinyl square now carries felt.
    EXPECT_STREQ(m_Objects[1]->GetMaterialPresetPointer()->m_Name.GetString(), "Felt");
    EXPECT_FALSE(QImage(QString::fromStdString(shotName)).isNull());
}

TEST_F(LayersPaneTest, TheDefaultItemMovesAGroupsObjectsToTheDefaultGroup)
{
    std::vector<std::string> rowsShown;
    Run([&](CQV_MivoCutSettings2Dialog& dialog, QWidget* pane) {
        // Rows are 32 high, so y 48 is in the second one.
        Press(pane, 100, 48);  // Felt
        Choose(dialog, pane, "mLps", 0);
        // The Felt group disappears, and the selection moves to the group that took its objects.
        EXPECT_EQ(dialog.m_pPaneLayers->m_controlCutLayersView.GetHitRow(), m_Jobs.m_MaterialGroups.GetGroup(0));
        EXPECT_EQ(mivora_test::WindowView<QComboBox>(pane, "mLps")->itemText(0).toStdString(), "< Default >");
    });
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"", "Vinyl"}));
    // The default group had one square and receives the two felt ones. Their preset pointers are
    // cleared as well, so the change reaches the objects and not just the list.
    EXPECT_EQ(m_Jobs.m_MaterialGroups.GetGroup(0)->m_Members.size(), 3u);
    EXPECT_EQ(m_Objects[0]->GetMaterialPresetPointer(), nullptr);
    EXPECT_EQ(m_Objects[3]->GetMaterialPresetPointer(), nullptr);
}

TEST_F(LayersPaneTest, PressesToggleDragsReorderAndAnUncheckedPaneIgnoresThem)
{
    std::vector<bool> included;
    std::vector<std::string> afterDrag;
    bool listTakesMouse = true;
    std::vector<bool> enabled;
    double contentHeight = -1;
    Run([&](CQV_MivoCutSettings2Dialog& dialog, QWidget* pane) {
        CQV_MivoControlCutLayers& list = dialog.m_pPaneLayers->m_controlCutLayersView;
        list.GetContentSize(nullptr, &contentHeight);
        // x 4 and x 20 are inside the include box; both ends count.
        Press(pane, 4, 40);
        // y 40 is in row 1. The first press leaves the group out and the second takes it in again,
        // so a later test of the list starts with it included.
        included.push_back(m_Jobs.m_MaterialGroups.GetGroup(1)->m_bIncluded);
        Press(pane, 20, 40);
        included.push_back(m_Jobs.m_MaterialGroups.GetGroup(1)->m_bIncluded);
        // The first row dragged below the last one goes to the end.
        Mouse(pane, QEvent::MouseButtonPress, 100, 10);
        // The three rows end at y 96, so 140 is below the last one and the dragged group goes to
        // the end.
        Mouse(pane, QEvent::MouseMove, 100, 140);
        Mouse(pane, QEvent::MouseMove, 100, 140);
        Mouse(pane, QEvent::MouseButtonRelease, 100, 140);
        afterDrag = GroupNames();
        // Unchecked: every control but the box is disabled and the list ignores presses.
        mivora_test::WindowView<QCheckBox>(pane, "cLps")->click();
        for (const char* tag : {"cLps", "mLlv", "mLlo", "mLps", "bLps"})
            enabled.push_back(mivora_test::WindowView<QWidget>(pane, tag)->isEnabled());
        // The view has an enabled state of its own, checked apart from that of the Qt controls.
        listTakesMouse = ListView(pane)->IsNSEnabled();
        // A press in the include box of the first row, which is Felt after the drag. It would turn
        // the group off, so the third entry staying true shows that the press was ignored.
        Press(pane, 12, 16);
        included.push_back(m_Jobs.m_MaterialGroups.GetGroup(0)->m_bIncluded);
    });
    // The content height is counted in rows and not in pixels.
    EXPECT_EQ(contentHeight, 3.0);
    EXPECT_EQ(included, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(afterDrag, (std::vector<std::string>{"Felt", "Vinyl", ""}));
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, false, false, false}));
    EXPECT_FALSE(listTakesMouse);
    // The click on the box reached the stored option at once.
    EXPECT_FALSE(Mivo_GetAppSettings().m_bCutmpreset);
}

TEST_F(LayersPaneTest, TheRowsShowTheIncludeIconThePictureAndTheName)
{
    QImage shown;
    Run([&](CQV_MivoCutSettings2Dialog& dialog, QWidget* pane) {
        dialog.m_pPaneLayers->OnCommand(QV_FourCC("cCha"), nullptr);  // all off
        // setChecked() changes the box without a click, so the command is sent by hand. After it
        // the groups are left out: row 0 needs a single press to be in again, and row 1 stays out.
        mivora_test::WindowView<QCheckBox>(pane, "cCha")->setChecked(false);
        dialog.m_pPaneLayers->OnCommand(QV_FourCC("cCha"), nullptr);
        Press(pane, 4, 8);  // the default row back on
        Press(pane, 100, 80);  // Vinyl selected
        // Taken inside the run, because the view is gone when the window has closed; the pixels
        // are checked on the copy.
        shown = ListView(pane)->GrabVisible();
    });
    ASSERT_FALSE(shown.isNull());
    // Three rows of 32 have to be visible for the fixed pixel positions below to exist.
    ASSERT_GE(shown.height(), 96);
    const QColor row(200, 200, 200), hit(181, 213, 255);
    // y 48 is in the unselected Felt row and y 80 in the selected Vinyl row; x 200 is far enough
    // to the right to hit plain background.
    EXPECT_EQ(shown.pixelColor(200, 48), row);
    EXPECT_EQ(shown.pixelColor(200, 80), hit);
    EXPECT_EQ(shown.pixelColor(28, 10), QColor(Qt::black));  // the divider
    EXPECT_EQ(shown.pixelColor(27, 10), QColor(80, 80, 80));
    // The picture box: a black frame around white with the group's objects drawn in it.
    EXPECT_EQ(shown.pixelColor(32, 40), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(57, 40), QColor(Qt::black));
    // The inside of the frame is 22 by 22, or 484 pixels. More than 200 white ones show the
    // background, and more than 10 others show that something was drawn on it.
    int white = 0, other = 0;
    for (int x = 34; x < 56; ++x)
        for (int y = 32 + 5; y < 32 + 27; ++y)
            (shown.pixelColor(x, y) == QColor(Qt::white) ? white : other) += 1;
    EXPECT_GT(white, 200);
    EXPECT_GT(other, 10);
    // The plus mark shows where the icon does not: row 1 is excluded, row 0 included.
    EXPECT_EQ(shown.pixelColor(12, 32 + 16), QColor(Qt::black));
    EXPECT_NE(shown.pixelColor(12, 16), row);
    // Some text to the right of the picture in every row.
    for (int r = 0; r < 3; ++r) {
        // Counts dark pixels in a strip of 90 by 12. Both row backgrounds are much lighter than
        // 100, so they don't count. Row 0 has to pass too, although its group name is empty, so
        // the list draws a label for it.
        int dark = 0;
        for (int x = 70; x < 160; ++x)
            for (int y = r * 32 + 10; y < r * 32 + 22; ++y)
                dark += shown.pixelColor(x, y).lightness() < 100;
        EXPECT_GT(dark, 10) << r;
    }
    EXPECT_FALSE(m_Jobs.m_MaterialGroups.GetGroup(1)->m_bIncluded);
    EXPECT_TRUE(m_Jobs.m_MaterialGroups.GetGroup(0)->m_bIncluded);
}

TEST_F(LayersPaneTest, TheStoredOptionsSurviveARestart)
{
    // Without this the job list has one entry and the option is set back to 1, so the choice of
    // row 1 couldn't be stored.
    m_Cutter.m_Model.m_bLayerListSwitch = true;
    Run([&](CQV_MivoCutSettings2Dialog& dialog, QWidget* pane) {
        // Row 1 of the job list stores 0, and it has to be chosen first because the order list is
        // shown only for that choice.
        Choose(dialog, pane, "mLlv", 1);
        Choose(dialog, pane, "mLlo", 1);
        EXPECT_TRUE(dialog.m_pPaneLayers->SaveToSettings());
    });
    CQV_MivoAppSettings& prefs = Mivo_GetAppSettings();
    EXPECT_TRUE(prefs.m_bCutmpreset);
    EXPECT_EQ(prefs.m_nCutmpresetJ, 0);
    EXPECT_EQ(prefs.m_nCutmpresetJo, 1);
    ASSERT_TRUE(Mivo_SaveSettings(&prefs));
    CQV_MivoAppSettings again;
    // Set to the opposite of what was saved, so that matching values afterwards must come from the
    // store.
    again.m_bCutmpreset = false, again.m_nCutmpresetJ = 1, again.m_nCutmpresetJo = 0;
    ASSERT_TRUE(Mivo_LoadSettings(&again));
    EXPECT_TRUE(again.m_bCutmpreset);
    EXPECT_EQ(again.m_nCutmpresetJ, 0);
    EXPECT_EQ(again.m_nCutmpresetJo, 1);
}

TEST_F(LayersPaneTest, EditingAGroupsPresetOpensTheMaterialEditorAndRegroupsOnOk)
{
    std::string opened;
    bool toolListEnabled = true;
    Run([&](CQV_MivoCutSettings2Dialog& dialog, QWidget* pane) {
        // The edit button works on the selected group, so a row has to be pressed first.
        Press(pane, 100, 16);  // the default group
        // The editor runs modally inside the button's click, so nothing after the click runs until
        // it closes. A timer polling every 20 ms from within that run finds the editor and answers
        // it.
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                // A name already noted means that the editor was answered, so later ticks do
                // nothing. Hidden windows and windows of other classes are passed over.
                if (!opened.empty() || !w->isVisible() || !w->objectName().startsWith("CQVNS_MivoEditMaterialPreset"))
                    continue;
                opened = w->objectName().toStdString();
                toolListEnabled = mivora_test::WindowView<QComboBox>(w, "mTol")->isEnabled();
                auto* materials = mivora_test::WindowView<QComboBox>(w, "mMat");
                materials->setCurrentIndex(materials->findText("Vinyl"));
                // Setting the index doesn't count as a user's choice in Qt, so the signal the
                // editor may wait for is sent by hand.
                emit materials->activated(materials->currentIndex());
                mivora_test::WindowClick(w, "bOk");
            }
        });
        answer.start();
        mivora_test::WindowClick(pane, "bLps");
        answer.stop();
        // Reached after the editor has closed; the selection has followed the square into the
        // Vinyl group.
        EXPECT_STREQ(dialog.m_pPaneLayers->m_controlCutLayersView.GetHitRow()->m_Name.GetString(), "Vinyl");
    });
    EXPECT_EQ(opened, "CQVNS_MivoEditMaterialPresetWindowController");
    EXPECT_FALSE(toolListEnabled);
    // The default group's square joined the vinyl group.
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"Felt", "Vinyl"}));
    EXPECT_STREQ(m_Objects[2]->GetMaterialPresetPointer()->m_Name.GetString(), "Vinyl");
}

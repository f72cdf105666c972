// The Tiles pane in the cut window, driven through its widgets as the user would:
// the option and what it shows, presses in the tile preview, check-all, Cancel, and
// the stored option across a restart.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoTilingData.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/cut/CQV_MivoCutSettings2Dialog.h"
#include "app/ui/cut/CQV_MivoCutSettings2Pane_Tiles.h"
#include "tests/support/TestConfigHome.h"
#include "tests/support/ui/TestMouse.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace tiles_pane_test {

// A cutter with a single model, whose record is what GetSettings answers whatever the model index.
// CreateDevice answers null, so no driver ever comes out of this cutter; the fixture binds its own
// m_Device instead.
class TilesPaneCutter : public CQV_MivoCutter {
public:
    TilesPaneCutter() : m_Model(this, "Model")
    {
        m_Kind = 2;
        m_Features = 0x160e9d7f;
        m_Brand.SetString("Testbrand");
        // The registered model is a member, so its address stays valid as long as the cutter
        // lives.
        AddModelObject(&m_Model);
    }
    int GetOriginCorner() const override { return 0; }
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    CQV_MivoCutterSettings* GetSettings() override { return &m_Model; }
    CQV_MivoCutterSettings m_Model;
};

// Swallows the window's result, so ending the dialog starts no cut and a test sees just what the
// panes themselves changed.
class TilesPaneController : public CQV_MivoCutUI {
public:
    TilesPaneController() : CQV_MivoCutUI(nullptr) {}
    void OnCutSettingsResult(int64_t) override {}
};

// A three-colour design, a square in each third, under a layout of three tiles.
class TilesPaneTest : public mivora_test::ConfigHomeTest {
protected:
    void SetUp() override
    {
        ConfigHomeTest::SetUp();
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        m_Device.BindCutter(&m_Cutter);
        // The page is handed to m_Data by AddPage; m_pPage is kept as a plain pointer for the
        // tests and is not deleted here.
        m_pPage = new CQV_MivoPage(&m_Data);
        m_Data.AddPage(m_pPage);
        m_Data.SetCurrentPageObject(m_pPage);
        const uint32_t colours[3] = {0x2040E0, 0x20A040, 0xE0A020};
        for (int i = 0; i < 3; ++i) {
            auto* s = new CQV_MivoObjectShape();
            // Each square is 200 wide and starts 320 after the one before: x runs 60 to 260, then
            // 380 to 580, then 700 to 900, with y from 60 to 240 for all three.
            s->m_PathList.AddRect(CQV_Rect<double>(60 + 320 * i, 60, 260 + 320 * i, 240));
            s->SetFillType(1);
            CQV_Color c;
            c.SetPackedRgb(colours[i]);
            s->SetFillColor(c);
            s->UpdateBounds();
            m_pPage->AddObject(s, 0, nullptr);
        }
        // The root's bounds are refreshed after the last shape has been added and before the
        // layout is fitted to the page.
        m_pPage->m_pRoot->UpdateBounds();
        Layout().FitToPage(m_pPage);
        ASSERT_TRUE(Layout().SetColumns(3));
        ASSERT_EQ(Layout().m_Tiles.size(), 3u);
        // The application settings are shared by the whole process, so the value found here is put
        // back in TearDown and one test's option does not leak into the next.
        m_bStored = Mivo_GetAppSettings().m_bCuttiles;
    }
    void TearDown() override
    {
        Mivo_GetAppSettings().m_bCuttiles = m_bStored;
        ConfigHomeTest::TearDown();
    }
    CQV_MivoTilingData& Layout() { return m_pPage->m_Tiles; }

    // Opens the window, runs the step inside its modal run, then cancels it.
    void Run(const std::function<void(QWidget*, CQV_MivoCutSettings2Pane_Tiles*)>& step)
    {
        CQV_MivoCutSettings2Dialog dialog(nullptr, &m_Data, &m_Jobs, &m_Device);
        dialog.m_pCutUI = &m_Controller;
        // Queued before DoModal, because DoModal blocks until the window ends; the timer then
        // fires inside the modal event loop. Capturing the dialog by reference holds for the same
        // reason: this function cannot return before the window has closed.
        QTimer::singleShot(0, [&dialog, step] {
            QWidget* w = dialog.GetDialogImpl() ? dialog.GetDialogImpl()->GetWidget() : nullptr;
            // An ASSERT that fails inside the step leaves just the step, so control still comes
            // back here and the window gets closed.
            step(w, dialog.m_pPaneTiles);
            if (!dialog.IsEnded()) {
                if (auto* cancel = w ? w->findChild<QPushButton*>("bCancel") : nullptr)
                    cancel->click();
                // Without this a missing Cancel button, or one that did not end the window, would
                // leave DoModal waiting for ever.
                if (!dialog.IsEnded())
                    dialog.EndWithResult(0);
            }
        });
        dialog.DoModal(QV_GetAppInstance(), CQV_MivoCutSettings2Dialog::kController, nullptr,
                       CQV_MivoCutSettings2Dialog::kDialogNumber, nullptr);
    }

    static QWidget* PaneWidget(CQV_MivoCutSettings2Pane_Tiles* pane)
    {
        return pane && pane->GetDialogImpl() ? pane->GetDialogImpl()->GetWidget() : nullptr;
    }
    // Shows the Tiles tab and answers its page.
    static QWidget* ShowTilesTab(QWidget* w, CQV_MivoCutSettings2Pane_Tiles* pane)
    {
        auto* tabs = w ? w->findChild<QTabWidget*>("tbCt") : nullptr;
        QWidget* page = PaneWidget(pane);
        if (!tabs || !page)
            return nullptr;
        tabs->setCurrentWidget(page);
        // The preview's scale follows from the laid-out size, so the window gets a fixed size, is
        // shown, and has its pending layout and paint events handled before a test asks for
        // visibility or pixel positions.
        w->resize(1000, 700);
        w->show();
        QApplication::processEvents();
        return page;
    }
    static void Press(QWidget* view, int x, int y) { mivora_test::ClickAt(view, QPointF(x, y)); }
    // The preview's pixel over the middle of a tile.
    static QPoint TileCentre(CQV_MivoCutSettings2Pane_Tiles* pane, const CQV_MivoTilingData_Tile* t)
    {
        long vx = 0, vy = 0;
        // Tile edges count 96 to one document unit. A tile from 0 to 192 has its middle at 192 / 2
        // / 96 = 1.0. The cast comes before the division, so an odd sum keeps its half: 0 to 97
        // gives 48.5 / 96, not 48 / 96.
        pane->m_controlCutTilesPreview.GetList().DocumentToView(double(t->left + t->right) / 2 / 96,
                                                                double(t->top + t->bottom) / 2 / 96, &vx, &vy);
        return QPoint(int(vx), int(vy));
    }

    // Members are destroyed in reverse order, so the cutter outlives the device that is bound to
    // it.
    TilesPaneCutter m_Cutter;
    CQV_MivoDevice m_Device;
    TilesPaneController m_Controller;
    CUT_JOB_LIST m_Jobs;
    CQV_MivoData m_Data{nullptr};
    CQV_MivoPage* m_pPage = nullptr;
    bool m_bStored = false;
};

TEST_F(TilesPaneTest, WithTheOptionOffOnlyTheCheckBoxShowsAndCancelKeepsTheNewOption)
{
    Mivo_GetAppSettings().m_bCuttiles = false;
    // Both the option and the job list start off, so when the click turns on the option alone, the
    // checks can tell the two apart.
    m_Jobs.SetTiling(false);
    Run([&](QWidget* w, CQV_MivoCutSettings2Pane_Tiles* pane) {
        ASSERT_NE(pane, nullptr);
        QWidget* page = ShowTilesTab(w, pane);
        ASSERT_NE(page, nullptr) << "the Tiles pane has its tab";
        auto* tabs = w->findChild<QTabWidget*>("tbCt");
        EXPECT_EQ(tabs->tabText(tabs->indexOf(page)).toStdString(), "Tiles");
        auto* cut = page->findChild<QCheckBox*>("cTil");
        ASSERT_NE(cut, nullptr);
        // The controls that depend on the option: hidden while it is off, shown as soon as it is
        // on.
        const char* others[] = {"cCha", "uTls", "uTlp", "bEdt"};
        EXPECT_TRUE(cut->isVisible());
        EXPECT_FALSE(cut->isChecked());
        for (const char* name : others) {
            QWidget* c = page->findChild<QWidget*>(name);
            ASSERT_NE(c, nullptr) << name;
            EXPECT_FALSE(c->isVisible()) << name;
        }
        cut->click();
        QApplication::processEvents();
        // No null check is needed here, since the loop above has already asserted that these
        // widgets exist.
        for (const char* name : others)
            EXPECT_TRUE(page->findChild<QWidget*>(name)->isVisible()) << name;
        EXPECT_TRUE(Mivo_GetAppSettings().m_bCuttiles) << "the option changes at once";
        EXPECT_FALSE(m_Jobs.m_bTiling) << "the job list only follows an action";
    });
    EXPECT_TRUE(Mivo_GetAppSettings().m_bCuttiles) << "Cancel keeps the option";
    EXPECT_FALSE(m_Jobs.m_bTiling);

    // Stored and read back as a restart would.
    ASSERT_TRUE(Mivo_SaveSettings(&Mivo_GetAppSettings()));
    CQV_MivoAppSettings restarted;
    ASSERT_TRUE(Mivo_LoadSettings(&restarted));
    EXPECT_TRUE(restarted.m_bCuttiles);
    // The opposite value makes the round trip too, into the same object that now holds true.
    // Whatever default the member has, a load that left it untouched would fail one of the two
    // checks.
    Mivo_GetAppSettings().m_bCuttiles = false;
    ASSERT_TRUE(Mivo_SaveSettings(&Mivo_GetAppSettings()));
    ASSERT_TRUE(Mivo_LoadSettings(&restarted));
    EXPECT_FALSE(restarted.m_bCuttiles);
}

TEST_F(TilesPaneTest, PressesInThePreviewToggleTilesWithoutDrawingTheDesignAgain)
{
    Mivo_GetAppSettings().m_bCuttiles = true;
    // The picture goes to the named folder if the variable is set, otherwise to the temporary one.
    // QImage and QPixmap do not create folders when saving, so a named folder has to exist.
    const char* folder = std::getenv("MIVORA_SCREENSHOT_DIR");
    mivora_test::TempDir temp;
    const std::string dir = folder ? std::string(folder) : temp.path;
    // Set at the very end of the step and checked after Run, so a step cut short by an ASSERT is
    // noticed there as well.
    bool saved = false;
    Run([&](QWidget* w, CQV_MivoCutSettings2Pane_Tiles* pane) {
        QWidget* page = ShowTilesTab(w, pane);
        ASSERT_NE(page, nullptr);
        QWidget* preview = page->findChild<QWidget*>("uTlp");
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(preview->isVisible());
        CQV_MivoControlCutTilePreview& control = pane->m_controlCutTilesPreview;
        ASSERT_EQ(control.GetTilingData(), &Layout());
        // The first paint at the laid-out size draws the design; later tile changes must not.
        preview->grab();
        // The baseline for the rest of the step: any later count above it means that the design
        // was rendered again instead of being reused.
        const int drawn = control.GetDesignDrawCount();
        ASSERT_GT(drawn, 0);

        int clicked = 0;
        CQV_MivoTilingData_Tile* last = nullptr;
        // Counts the clicked events and keeps the tile of the latest one, which is null for a
        // press outside the tiles.
        struct Counter {
            int* n;
            CQV_MivoTilingData_Tile** last;
            void On(CQV_MivoTilingData_Tile* t)
            {
                ++*n;
                *last = t;
            }
        } counter{&clicked, &last};
        // The handler points at locals of this step, so it is removed again below before they go
        // out of scope.
        auto* handler = QV_NewDelegate(&counter, &Counter::On);
        control.m_eventTileClicked.AddHandler(handler);

        // Tiles are counted from zero, so index 1 is the middle one. The point is kept because the
        // pixel check and the later press use the same spot.
        const QPoint second = TileCentre(pane, Layout().GetTile(1));
        Press(preview, second.x(), second.y());
        EXPECT_FALSE(Layout().GetTile(1)->bActive) << "the second tile is off";
        EXPECT_TRUE(Layout().GetTile(0)->bActive && Layout().GetTile(2)->bActive);
        EXPECT_EQ(last, Layout().GetTile(1));
        EXPECT_EQ(control.GetDesignDrawCount(), drawn) << "a press in the preview";
        // The preview shades the tile off: its middle is dark now.
        const QImage shot = preview->grab().toImage();
        EXPECT_LT(qGray(shot.pixel(second)), 80);
        EXPECT_GT(qGray(shot.pixel(TileCentre(pane, Layout().GetTile(2)))), 80);

        EXPECT_EQ(control.GetDesignDrawCount(), drawn) << "a grab";
        Press(preview, 1, 1);  // outside every tile
        EXPECT_EQ(clicked, 2) << "the event fires, the list refreshes, even for no tile";
        EXPECT_EQ(last, nullptr);
        EXPECT_FALSE(Layout().GetTile(1)->bActive);
        EXPECT_TRUE(Layout().GetTile(0)->bActive && Layout().GetTile(2)->bActive);

        // Check-all off and on.
        auto* all = page->findChild<QCheckBox*>("cCha");
        ASSERT_NE(all, nullptr);
        // Setting the box first fixes its state, so the click that follows is sure to uncheck it,
        // whatever the earlier press left it showing.
        all->setChecked(true);
        all->click();  // unchecks
        for (const auto& t : Layout().m_Tiles)
            EXPECT_FALSE(t->bActive);
        all->click();
        for (const auto& t : Layout().m_Tiles)
            EXPECT_TRUE(t->bActive);
        EXPECT_EQ(control.GetDesignDrawCount(), drawn) << "check-all";
        // Check-all has just switched every tile on, so this press turns the second one off again.
        // That is the state looked for once the window has been cancelled.
        Press(preview, second.x(), second.y());
        // Edit opens the tiling window; cancelled, it leaves the tiles and the cached design.
        bool tilingShown = false;
        // Queued before the Edit click, which does not return until the tiling window is closed;
        // the timer runs in that window's own event loop and cancels it.
        QTimer::singleShot(0, [&] {
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->isVisible() && t->objectName() == "CQVNS_MivoTilingWindowController") {
                    tilingShown = true;
                    if (auto* cancel = t->findChild<QPushButton*>("bCancel"))
                        cancel->click();
                }
        });
        page->findChild<QPushButton*>("bEdt")->click();
        EXPECT_TRUE(tilingShown);
        EXPECT_EQ(control.GetDesignDrawCount(), drawn) << "tile changes copy the cached design back";
        control.m_eventTileClicked.RemoveHandler(handler);

        QApplication::processEvents();
        saved = w->grab().save(QString::fromStdString(dir + "/cut_settings_tiles.png"));
    });
    EXPECT_TRUE(saved);
    EXPECT_FALSE(Layout().GetTile(1)->bActive) << "the tiles' states belong to the document, Cancel keeps them";
}

TEST_F(TilesPaneTest, StoringThePanesGivesTheJobListTheOption)
{
    Mivo_GetAppSettings().m_bCuttiles = true;
    m_Jobs.SetTiling(false);
    // The Tiles tab is not brought up here: storing has to work for a pane the user never looked
    // at.
    Run([&](QWidget*, CQV_MivoCutSettings2Pane_Tiles* pane) {
        ASSERT_NE(pane, nullptr);
        EXPECT_TRUE(pane->SaveToSettings());
        EXPECT_TRUE(m_Jobs.m_bTiling);
        // The box is changed without a click, so both the job list and the application option can
        // get the new value through SaveToSettings alone.
        pane->m_checkCutTiles.SetCheck(false);
        EXPECT_TRUE(pane->SaveToSettings());
        EXPECT_FALSE(m_Jobs.m_bTiling);
        EXPECT_FALSE(Mivo_GetAppSettings().m_bCuttiles);
    });
}

} // namespace tiles_pane_test

// The older per-brand cut windows, created for their cutters under the offscreen
// platform as a caller would: each shows its cutter's model list and values, and its
// Cut stores them into the cutter's settings and makes the send one job of every
// included colour group.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/cutting/models/CQV_MivoCutter_Asc365.h"
#include "app/cutting/models/CQV_MivoCutter_BlackCat.h"
#include "app/cutting/models/CQV_MivoCutter_BossKut.h"
#include "app/cutting/models/CQV_MivoCutter_Dovrel.h"
#include "app/cutting/models/CQV_MivoCutter_Foison.h"
#include "app/cutting/models/CQV_MivoCutter_FoisonKoala.h"
#include "app/cutting/models/CQV_MivoCutter_Gcc.h"
#include "app/cutting/models/CQV_MivoCutter_GerCutter.h"
#include "app/cutting/models/CQV_MivoCutter_Graphtec.h"
#include "app/cutting/models/CQV_MivoCutter_Hesket.h"
#include "app/cutting/models/CQV_MivoCutter_Katana.h"
#include "app/cutting/models/CQV_MivoCutter_Knk.h"
#include "app/cutting/models/CQV_MivoCutter_MasterVinylCutter.h"
#include "app/cutting/models/CQV_MivoCutter_MyDigiDi.h"
#include "app/cutting/models/CQV_MivoCutter_Pazzles.h"
#include "app/cutting/models/CQV_MivoCutter_PazzlesMighty.h"
#include "app/cutting/models/CQV_MivoCutter_Rabbit.h"
#include "app/cutting/models/CQV_MivoCutter_Ramtin.h"
#include "app/cutting/models/CQV_MivoCutter_Roland.h"
#include "app/cutting/models/CQV_MivoCutter_Seiki.h"
#include "app/cutting/models/CQV_MivoCutter_Silhouette.h"
#include "app/cutting/models/CQV_MivoCutter_SilverBullet.h"
#include "app/cutting/models/CQV_MivoCutter_VinylExpress.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Hesket.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/ui/cut/CQV_MivoCutBrandDialogs.h"
#include "app/ui/cutter/CQV_MivoHpglCalibrateEdit.h"
#include "tests/app/ui/OlderCutWords_p.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

// A Karto driver that is reached without a cutter on the line.
class OlderKartoDriver : public CQV_MivoDeviceDovrelKarto {
public:
    using CQV_MivoDeviceDovrelKarto::CQV_MivoDeviceDovrelKarto;
    bool OpenForControl(CQV_MivoData*, CQV_MivoProgress*) override { return true; }
};

// A cutter of the USCutter line, which has no model class of its own here.
class OlderUSCutter : public CQV_MivoCutter_Rabbit {
};

using Make = std::function<CQV_MivoCutSettingsDialog*(CQV_MivoData*, CUT_JOB_LIST*, CQV_MivoDevice*)>;

template <class Dialog>
Make MakeOf()
{
    return [](CQV_MivoData* d, CUT_JOB_LIST* j, CQV_MivoDevice* v) { return new Dialog(nullptr, d, j, v); };
}

struct BrandCase {
    const char* name;
    std::function<CQV_MivoCutter*()> cutter;
    Make make;
    // Before the window opens: the values the case gives the cutter.
    std::function<void(CQV_MivoCutter&)> given;
    // While it shows: false when what it shows is wrong (with a message).
    std::function<void(QWidget*, CQV_MivoCutter&)> shown;
    // After Cut: what the settings hold.
    std::function<void(CQV_MivoCutter&)> stored;
    bool screenshot = false;
};

class OlderBrandDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        for (int i = 0; i < 2; ++i) {
            auto* shape = new CQV_MivoObjectShape();
            shape->m_PathList.AddRect(CQV_Rect<double>(96 + 120 * i, 96, 192 + 120 * i, 160));
            shape->m_StrokeColor = CQV_Color(uint32_t(i ? 0x0000ff : 0xff0000));
            m_Objects.emplace_back(shape);
        }
        m_Jobs.m_CutByColor.SetObjects({m_Objects[0].get(), m_Objects[1].get()});
        const char* out = std::getenv("MIVORA_SCREENSHOT_DIR");
        m_Shots = out && *out ? out : m_Temp.path;
    }
    void TearDown() override
    {
        m_Jobs.Clear();
        m_Jobs.m_CutByColor.Clear();
    }

    // Runs the window; the step runs while it shows, then Cut is pressed when asked.
    int64_t Run(CQV_MivoCutSettingsDialog& dialog, std::function<void(QWidget*)> step, bool cut,
                const std::string& shot = std::string())
    {
        // The step waits until the window is up and on top (a driver may be opened
        // behind a progress window first).
        auto tries = std::make_shared<int>(0);
        auto attempt = std::make_shared<std::function<void()>>();
        *attempt = [&, step, tries, attempt] {
            QWidget* w = dialog.GetDialogImpl() ? dialog.GetDialogImpl()->GetWidget() : nullptr;
            if ((!w || !w->isVisible() || QApplication::activeModalWidget() != w) && ++*tries < 500) {
                QTimer::singleShot(10, *attempt);
                return;
            }
            if (w && !shot.empty()) {
                QApplication::processEvents();
                EXPECT_TRUE(w->grab().save(QString::fromStdString(m_Shots + "/" + shot + ".png")));
            }
            step(w);
            if (auto* b = w ? w->findChild<QAbstractButton*>(cut ? "bCut" : "bCancel") : nullptr)
                b->click();
            QApplication::processEvents();
            m_bStillOpen = !dialog.IsEnded();
            if (!dialog.IsEnded())
                dialog.EndDialog(int64_t(QV_FourCC("not!")));
            QTimer::singleShot(0, [attempt] { *attempt = nullptr; });
        };
        QTimer::singleShot(0, *attempt);
        return dialog.Run(nullptr);
    }
    static void ExpectWords(QWidget* w) { mivora_test::ExpectShownTextsAreWords(w); }

    mivora_test::ScriptedMessageBoxes m_Boxes;
    mivora_test::TempDir m_Temp;
    std::string m_Shots;
    CUT_JOB_LIST m_Jobs;
    std::vector<std::unique_ptr<CQV_MivoObject>> m_Objects;
    bool m_bStillOpen = false;
};

QComboBox* List(QWidget* w, const char* name) { return w ? w->findChild<QComboBox*>(name) : nullptr; }

}  // namespace

// Every member over its cutter: the model list shows the cutter's models with its
// model chosen; another model picked and Cut store it, and the send is one job of
// both colour groups.
TEST_F(OlderBrandDialogs, EachShowsItsCuttersModelsAndCutStoresThemAndMakesOneJob)
{
    // The row the user picks: the last of the list.
    int picked = -1;
    auto models = [&picked](QWidget* w, CQV_MivoCutter& c) {
        picked = -1;
        if (!(c.m_Features & 0x1))
            return;
        QComboBox* list = List(w, "mMod");
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->isVisible());
        EXPECT_GT(list->count(), 0);
        EXPECT_EQ(list->currentIndex(), int(c.GetModelIndex())) << "the cutter's model is shown";
        picked = list->count() - 1;
        list->setCurrentIndex(picked);
    };
    auto storedFirst = [&picked](CQV_MivoCutter& c) {
        if (picked >= 1)
            EXPECT_EQ(c.GetModelIndex(), picked);
    };
    auto lastModel = [](CQV_MivoCutter& c) { c.SetModelIndex(0); };
    const BrandCase cases[] = {
        {"Asc365", [] { return new CQV_MivoCutter_Asc365(); }, MakeOf<CQV_MivoCutAsc365Dialog>(), lastModel, models, storedFirst},
        {"BlackCat", [] { return new CQV_MivoCutter_BlackCat(); }, MakeOf<CQV_MivoCutBlackCatDialog>(), lastModel, models, storedFirst},
        {"Foison", [] { return new CQV_MivoCutter_Foison(); }, MakeOf<CQV_MivoCutFoisonDialog>(), lastModel, models, storedFirst},
        {"GerCutter", [] { return new CQV_MivoCutter_GerCutter(); }, MakeOf<CQV_MivoCutGerCutterDialog>(), lastModel, models, storedFirst},
        {"Katana", [] { return new CQV_MivoCutter_Katana(); }, MakeOf<CQV_MivoCutKatanaDialog>(), lastModel, models, storedFirst},
        {"Koala", [] { return new CQV_MivoCutter_FoisonKoala(); }, MakeOf<CQV_MivoCutKoalaDialog>(), lastModel, models, storedFirst},
        {"MasterVinylCutter", [] { return new CQV_MivoCutter_MasterVinylCutter(); }, MakeOf<CQV_MivoCutMasterVinylCutterDialog>(), lastModel, models, storedFirst},
        {"MyDigiDi", [] { return new CQV_MivoCutter_MyDigiDi(); }, MakeOf<CQV_MivoCutMyDigiDiDialog>(), lastModel, models, storedFirst},
        {"PazzlesMighty", [] { return new CQV_MivoCutter_PazzlesMighty(); }, MakeOf<CQV_MivoCutPazzlesMightyDialog>(), lastModel, models, storedFirst},
        {"Rabbit", [] { return new CQV_MivoCutter_Rabbit(); }, MakeOf<CQV_MivoCutRabbitDialog>(), lastModel, models, storedFirst},
        {"Ramtin", [] { return new CQV_MivoCutter_Ramtin(); }, MakeOf<CQV_MivoCutRamtinDialog>(), lastModel, models, storedFirst},
        {"Roland", [] { return new CQV_MivoCutter_Roland(); }, MakeOf<CQV_MivoCutRolandDialog>(), lastModel, models, storedFirst, true},
        {"Seiki", [] { return new CQV_MivoCutter_Seiki(); }, MakeOf<CQV_MivoCutSeikiDialog>(), lastModel, models, storedFirst},
        {"SilverBullet", [] { return new CQV_MivoCutter_SilverBullet(); }, MakeOf<CQV_MivoCutSilverBulletDialog>(), lastModel, models, storedFirst},
        {"USCutter", [] { return new OlderUSCutter(); }, MakeOf<CQV_MivoCutUSCutterDialog>(), lastModel, models, storedFirst},
        {"VinylExpress", [] { return new CQV_MivoCutter_VinylExpress(); }, MakeOf<CQV_MivoCutVinylExpressDialog>(), lastModel, models, storedFirst},
        {"Gcc", [] { return new CQV_MivoCutter_Gcc(); }, MakeOf<CQV_MivoCutGccDialog>(), lastModel, models, storedFirst},
        {"Gazelle", [] { return new CQV_MivoCutter_BossKut(); }, MakeOf<CQV_MivoCutGazelleDialog>(), lastModel, models, storedFirst},
        {"Pazzles", [] { return new CQV_MivoCutter_Pazzles(); }, MakeOf<CQV_MivoCutPazzlesDialog>(), lastModel, models, storedFirst},
        // 512 units an inch is no step of the list: "508" is shown and stored.
        {"Graphtec", [] { return new CQV_MivoCutter_Graphtec(); }, MakeOf<CQV_MivoCutGraphtecDialog>(),
         [](CQV_MivoCutter& c) { c.GetSettings()->m_nUnitsPerInch = 512; c.GetSettings()->m_nCommandLanguage = 1; },
         [](QWidget* w, CQV_MivoCutter&) {
             ASSERT_NE(List(w, "mStp"), nullptr);
             EXPECT_EQ(List(w, "mStp")->currentText().toStdString(), "508");
             EXPECT_EQ(List(w, "mCmd")->currentText().toStdString(), "HPGL");
         },
         [](CQV_MivoCutter& c) {
             EXPECT_EQ(c.GetSettings()->m_nUnitsPerInch, 508);
             EXPECT_EQ(c.GetSettings()->m_nCommandLanguage, 1);
         }, true},
        {"Silhouette", [] { return new CQV_MivoCutter_Silhouette(); }, MakeOf<CQV_MivoCutSilhouetteDialog>(),
         [](CQV_MivoCutter& c) { c.m_ModelIndex = 3; },
         [](QWidget* w, CQV_MivoCutter&) {
             auto* label = w ? w->findChild<QLabel*>("sMod") : nullptr;
             ASSERT_NE(label, nullptr);
             EXPECT_EQ(label->text().toStdString(), "Unknown");
         },
         [](CQV_MivoCutter& c) { EXPECT_EQ(c.GetModelIndex(), 3); }, true},
        // No optional control but the model list (the flags stay 0), and the chosen
        // model is stored whatever the number of models.
        {"KNK", [] { return new CQV_MivoCutter_Knk(); }, MakeOf<CQV_MivoCutKnkDialog>(), nullptr,
         [](QWidget* w, CQV_MivoCutter& c) {
             ASSERT_NE(List(w, "mMod"), nullptr);
             EXPECT_TRUE(List(w, "mMod")->isVisible());
             EXPECT_FALSE(List(w, "mPrt")->isVisible());
             EXPECT_FALSE(List(w, "mHol")->isVisible());
             EXPECT_EQ(List(w, "mMod")->currentIndex(), 0);
             // Whatever the cutter holds now, Cut stores the list's choice.
             c.m_ModelIndex = 7;
         },
         [](CQV_MivoCutter& c) { EXPECT_EQ(c.GetModelIndex(), 0); }},
        {"Wendo", [] { return new CQV_MivoCutter_Hesket(); }, MakeOf<CQV_MivoCutWendoDialog>(),
         [](CQV_MivoCutter& c) { dynamic_cast<CQV_MivoCutterSettings_Hesket*>(c.GetSettings())->m_nPaperMode = 1; },
         [](QWidget* w, CQV_MivoCutter&) {
             ASSERT_NE(List(w, "mPap"), nullptr);
             EXPECT_EQ(List(w, "mPap")->currentIndex(), 1);
             List(w, "mCdm")->setCurrentIndex(2);
         },
         [](CQV_MivoCutter& c) {
             auto* s = dynamic_cast<CQV_MivoCutterSettings_Hesket*>(c.GetSettings());
             EXPECT_EQ(s->m_nPaperMode, 1);
             EXPECT_EQ(s->m_nCutDrawMode, 2);
         }},
    };
    for (const BrandCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQV_MivoCutter> cutter(c.cutter());
        CQV_MivoDevice driver;
        driver.BindCutter(cutter.get());
        if (c.given)
            c.given(*cutter);
        CQV_MivoData document(nullptr);
        m_Jobs.Clear();
        std::unique_ptr<CQV_MivoCutSettingsDialog> dialog(c.make(&document, &m_Jobs, &driver));
        const int64_t code = Run(*dialog, [&](QWidget* w) {
            ASSERT_NE(w, nullptr);
            ExpectWords(w);
            c.shown(w, *cutter);
        }, true, c.screenshot ? std::string("older_cut_") + c.name : std::string());
        EXPECT_EQ(code, int64_t(QV_FourCC("ok  ")));
        c.stored(*cutter);
        ASSERT_EQ(m_Jobs.GetCount(), 1);
        EXPECT_EQ(m_Jobs.GetAt(0)->m_Objects.size(), 2u) << "one job of both colour groups";
    }
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

// With every colour group left out, Cut says there is nothing to cut, the window stays
// open and the send's jobs are as they were.
TEST_F(OlderBrandDialogs, CutWithEveryGroupExcludedSaysSoAndLeavesTheJobs)
{
    CQV_MivoCutter_Roland cutter;
    CQV_MivoDevice driver;
    driver.BindCutter(&cutter);
    CQV_MivoData document(nullptr);
    for (auto* group : m_Jobs.m_CutByColor.m_ColorGroups.m_Groups)
        group->bInclude = false;
    CUT_JOB* before = CUT_JOB::Init(0);
    before->m_Objects.push_back(m_Objects[0].get());
    m_Jobs.Add(before);
    CQV_MivoCutRolandDialog dialog(nullptr, &document, &m_Jobs, &driver);
    const int64_t code = Run(dialog, [](QWidget*) {}, true);
    EXPECT_TRUE(m_bStillOpen) << "the window stays open behind the message";
    EXPECT_EQ(code, int64_t(QV_FourCC("not!")));
    ASSERT_EQ(m_Boxes.GetCount(), 1u);
    EXPECT_EQ(m_Boxes.GetShown()[0].title, CQV_String(10000ul).GetString());
    EXPECT_EQ(m_Boxes.GetShown()[0].text, CQV_String(3093ul).GetString());
    ASSERT_EQ(m_Jobs.GetCount(), 1);
    EXPECT_EQ(m_Jobs.GetAt(0), before);
}

// The Dovrel Karto member: its own holder and positioning lists, Cancel keeps it open,
// the laser preview ends it with the laser flag set and Cut with it cleared.
TEST_F(OlderBrandDialogs, DovrelKartoCancelStaysLaserPreviewAndCutSetTheLaserFlag)
{
    CQV_MivoCutter_Dovrel cutter;
    OlderKartoDriver driver(&cutter);
    CQV_MivoData document(nullptr);
    {
        CQV_MivoCutDovrelKartoDialog dialog(nullptr, &document, &m_Jobs, &driver);
        std::vector<std::string> holders;
        const int64_t code = Run(dialog, [&](QWidget* w) {
            ExpectWords(w);
            for (int i = 0; List(w, "mHol") && i < List(w, "mHol")->count(); ++i)
                holders.push_back(List(w, "mHol")->itemText(i).toStdString());
        }, false, "older_cut_DovrelKarto");
        EXPECT_TRUE(m_bStillOpen) << "Cancel keeps the window open";
        EXPECT_EQ(code, int64_t(QV_FourCC("not!")));
        EXPECT_EQ(holders, (std::vector<std::string>{"Auto (Blade/Pen)", "Blade", "Pen"}));
    }
    {
        CQV_MivoCutDovrelKartoDialog dialog(nullptr, &document, &m_Jobs, &driver);
        const int64_t code = Run(dialog, [&](QWidget* w) {
            if (auto* b = w ? w->findChild<QAbstractButton*>("bLsp") : nullptr)
                b->click();
        }, false);
        EXPECT_EQ(code, int64_t(QV_FourCC("ok  ")));
        EXPECT_TRUE(driver.m_bLaserMode);
    }
    {
        CQV_MivoCutDovrelKartoDialog dialog(nullptr, &document, &m_Jobs, &driver);
        EXPECT_EQ(Run(dialog, [](QWidget*) {}, true), int64_t(QV_FourCC("ok  ")));
        EXPECT_FALSE(driver.m_bLaserMode);
    }
}

// The Silhouette member's Calibrate opens the sensor's offset editor over it; the
// editor's Cancel leaves the window open and the offsets as they were.
TEST_F(OlderBrandDialogs, SilhouetteCalibrateOpensTheOffsetEditor)
{
    CQV_MivoCutter_Silhouette cutter;
    CQV_MivoDevice driver;
    driver.BindCutter(&cutter);
    CQV_MivoData document(nullptr);
    const int64_t offsetX = cutter.m_Settings.m_nLaserOffsetX;
    CQV_MivoCutSilhouetteDialog dialog(nullptr, &document, &m_Jobs, &driver);
    std::string editor;
    Run(dialog, [&](QWidget* w) {
        auto* calibrate = w ? w->findChild<QAbstractButton*>("bCal") : nullptr;
        ASSERT_NE(calibrate, nullptr);
        // The editor is modal: it is answered from the event loop it runs.
        QTimer::singleShot(50, [&] {
            QWidget* shown = QApplication::activeModalWidget();
            if (shown) {
                editor = shown->objectName().toStdString();
                ExpectWords(shown);
                if (auto* cancel = shown->findChild<QAbstractButton*>("bCancel"))
                    cancel->click();
                else
                    shown->close();
            }
        });
        calibrate->click();
    }, false);
    EXPECT_EQ(editor, CQV_MivoSilhouetteCalibrateEditDialog::kController);
    EXPECT_EQ(cutter.m_Settings.m_nLaserOffsetX, offsetX);
}

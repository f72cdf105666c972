/*
 * Drives a cutter's material and holder controls through their real widgets and checks three
 * places against each other: what the widgets show, what the tool record holds and what the preset
 * files keep. Every test starts from an opened pane over a test cutter whose presets load from a
 * temporary folder, so files written by one test do not reach the next. The windows that would ask
 * for a new preset's name are replaced by two functions steered through globals. Stored results
 * are read back through a second cutter that loads the same folder, so a preset held only in
 * memory does not count. The last test uses a Dovrel cutter and its own pane to check the
 * conversion between slider levels and device values.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/models/CQV_MivoCutter_Dovrel.h"
#include "app/document/CQV_MivoData.h"
#include "app/ui/cutter/CQV_MivoCutSettingsMaterialControls4.h"
#include "tests/app/ui/PresetDialogViews_p.h"
#include "tests/app/ui/ToolControlsPane_p.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

constexpr uint32_t kMaterialFeatures = QV_MATCTL_SPEED | QV_MATCTL_PRESSURE | QV_MATCTL_HOLDER | QV_MATCTL_PASSES |
                                       QV_MATCTL_OFFSET_EDIT | QV_MATCTL_OVERCUT_EDIT;

// The controls' tests build their cutter with these features.
struct MaterialTestCutter : mivora_test::PresetTestCutter<> {
    MaterialTestCutter() : PresetTestCutter(kMaterialFeatures) {}
};

using MaterialTestPane = mivora_test::ToolControlsPane;

// What the add windows do on OK: name the new preset, keep it and write the file.
std::string g_MaterialTestNewName;
// Neither global is reset between tests, so a test sets the answer, and for OK also the name,
// before it sends 'bAdd' or 'bAdH'. Otherwise it would run on what an earlier test left.
int64_t g_MaterialTestAnswer = 0;

// Takes over pNew whatever the answer: on anything but OK the unique_ptr deletes it on return and
// the manager is never touched, which is why a cancelled add leaves the rows as they were. The
// answer is handed back as the window's result.
int64_t MaterialTestAddMaterial(CQV_MivoCutSettingsMaterialControls4& controls, CQV_MivoCutMaterialPresetManager& m,
                                CQV_MivoCutMaterialPreset* pNew)
{
    std::unique_ptr<CQV_MivoCutMaterialPreset> preset(pNew);
    if (g_MaterialTestAnswer != int64_t(QV_FourCC("ok  ")))
        return g_MaterialTestAnswer;
    preset->m_Name.SetString(g_MaterialTestNewName.c_str());
    // get() here and release() in the next call: the unique_ptr lets go only once the manager has
    // the preset, so the pointer must not be deleted here afterwards.
    m.AddUserPreset(preset.get(), QV_PRESET_MARK_MODIFIED);
    m.Select(preset.release());
    // Must follow the add, since the new preset has to be in the manager to reach the file. The
    // folder is read from the application context, which SetUp points at the temporary directory.
    controls.m_pCutter->GetSettings()->SaveMaterialPresets(Mivo_GetAppContext(nullptr)->folders[kMivo_FolderPresets]);
    return g_MaterialTestAnswer;
}

// Same ownership as the material version: deleted here unless the answer is OK, otherwise released
// to the manager. It writes no file itself, so the file the holder test looks for has to be
// written by the code around it.
int64_t MaterialTestAddHolder(CQV_MivoCutSettingsMaterialControls4&, CQV_MivoBladePresetManager& b,
                              CQV_MivoBladePreset* pNew)
{
    std::unique_ptr<CQV_MivoBladePreset> preset(pNew);
    if (g_MaterialTestAnswer != int64_t(QV_FourCC("ok  ")))
        return g_MaterialTestAnswer;
    preset->m_Name.SetString(g_MaterialTestNewName.c_str());
    b.AddUserPreset(preset.get());
    b.SetCurrent(preset.release());
    return g_MaterialTestAnswer;
}

// Shared state of the tests. The context's preset folder and the two add functions are
// process-wide, so SetUp replaces them and TearDown puts the folder back and clears the functions.
// The pane works on the cutter by raw pointer, hence the cutter is declared first and outlives it.
struct MivoCutSettingsMaterialControls4 : ::testing::Test {
    void SetUp() override
    {
        QV_TestQtApp();
        Mivo_GetMainAppContext();
        MIVO_APP_CONTEXT* context = Mivo_GetAppContext(nullptr);
        ASSERT_NE(context, nullptr);
        m_SavedFolder = context->folders[kMivo_FolderPresets];
        // Redirected before any preset is loaded or saved, so the tests neither read nor overwrite
        // presets in the usual folder.
        context->folders[kMivo_FolderPresets].SetPath(m_Dir.path);
        Mivo_SetPresetAdders(&MaterialTestAddMaterial, &MaterialTestAddHolder);

        m_Cutter = std::make_unique<MaterialTestCutter>();
        LoadPresets(m_Cutter->m_Model);
        // A stock material that differs from the defaults in every value the controls show.
        auto* card = new CQV_MivoCutMaterialPreset("Card", 5, 25, QV_PRESET_CUT);
        card->SetPasses(2, true);
        S().GetMaterialPresetManager()->AddStandardPreset(card, false);
        S().GetMaterialPresetManager()->SetListMode(0);
        // Built only after the presets are loaded and "Card" is added, so that opening and loading
        // the pane finds the complete list.
        m_pPane = std::make_unique<MaterialTestPane>(&m_Document, m_Cutter.get());
        ASSERT_TRUE(m_pPane->Open());
        ASSERT_TRUE(m_pPane->LoadFromSettings());
    }
    void TearDown() override
    {
        // The pane goes first, while the cutter, the add functions and the folder it was working
        // with are still in place.
        m_pPane.reset();
        Mivo_SetPresetAdders(nullptr, nullptr);
        Mivo_GetAppContext(nullptr)->folders[kMivo_FolderPresets] = m_SavedFolder;
    }
    void LoadPresets(CQV_MivoCutterSettings& s)
    {
        CQV_Path folder;
        folder.SetPath(m_Dir.path);
        s.LoadBladePresets(folder);
        s.LoadMaterialPresets(folder);
    }
    // The user presets another start of the program would read back from the files.
    std::vector<std::string> StoredMaterials()
    {
        // A fresh cutter knows only what the files hold, so a change that was made in memory but
        // not saved shows up as a missing entry. Entries read "name speed/pressure", for example
        // "Vinyl 7/12".
        MaterialTestCutter fresh;
        LoadPresets(fresh.m_Model);
        std::vector<std::string> names;
        CQV_MivoCutMaterialPresetManager* m = fresh.m_Model.GetMaterialPresetManager();
        for (int64_t i = 0; i < m->GetUserCount(); ++i) {
            const CQV_MivoCutMaterialPreset* p = m->GetUserAt(i);
            names.push_back(std::string(p->m_Name.GetString()) + " " + std::to_string(p->m_nSpeed) + "/" +
                            std::to_string(p->m_nPressure));
        }
        return names;
    }
    std::vector<std::string> StoredHolders()
    {
        MaterialTestCutter fresh;
        LoadPresets(fresh.m_Model);
        std::vector<std::string> names;
        CQV_MivoBladePresetManager* b = fresh.m_Model.GetBladePresetManager();
        for (int64_t i = 0; i < b->GetUserCount(); ++i)
            names.push_back(b->GetUserAt(i)->m_Name.GetString());
        return names;
    }
    CQV_MivoCutterSettings& S() { return m_Cutter->m_Model; }
    CQV_MivoCutterSettingsToolData& R() { return *S().GetToolData(S().m_nCurrentTool); }
    // Finds the first row with exactly this text, or -1. The tests also pass the result to the
    // manager's GetAt, so the list and the manager must keep the same order.
    int Row(const char* name)
    {
        return m_pPane->View<QComboBox>("mMat")->findText(QString::fromUtf8(name));
    }
    // The row of a user preset: the rows after the custom row.
    int UserRow(const char* name)
    {
        int64_t custom = 0;
        S().GetMaterialPresetManager()->GetCustom(&custom);
        // Searching from custom + 1 skips the stock rows, so a stock preset of the same name
        // cannot be mistaken for the user's. Returns -1 when no user row matches.
        const std::vector<std::string> rows = m_pPane->Rows("mMat");
        for (size_t i = size_t(custom) + 1; i < rows.size(); ++i)
            if (rows[i] == name)
                return int(i);
        return -1;
    }

    mivora_test::TempDir m_Dir;
    CQV_Path m_SavedFolder;
    CQV_MivoData m_Document{nullptr};
    std::unique_ptr<MaterialTestCutter> m_Cutter;
    std::unique_ptr<MaterialTestPane> m_pPane;
};

} // namespace

TEST_F(MivoCutSettingsMaterialControls4, ShowsTheValuesOfTheChosenPreset)
{
    struct Case {
        const char* material;
        int speed, pressure, passes;
    };
    // The order matters: the 2 passes expected for "Cut" are those "Card" set in the round before.
    const Case cases[] = {{"Card", 5, 25, 2}, {"Cut", 10, 10, 2}};  // "Cut" does not define passes: kept
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        const int row = Row(c.material);
        ASSERT_GE(row, 0);
        m_pPane->Choose("mMat", row);
        EXPECT_EQ(m_pPane->View<QSlider>("slSp")->value(), c.speed);
        EXPECT_EQ(m_pPane->View<QSlider>("slPr")->value(), c.pressure);
        EXPECT_EQ(m_pPane->View<QLabel>("sSpd")->text().toStdString(), std::to_string(c.speed));
        EXPECT_EQ(m_pPane->View<QLabel>("sPrs")->text().toStdString(), std::to_string(c.pressure));
        // The passes list counts from zero, so index 1 stands for 2 passes.
        EXPECT_EQ(m_pPane->View<QComboBox>("mMul")->currentIndex() + 1, c.passes);
        EXPECT_EQ(R().m_nSpeed, c.speed);
        EXPECT_EQ(R().m_nPressure, c.pressure);
        EXPECT_EQ(R().GetMaterialPreset(), S().GetMaterialPresetManager()->GetAt(row));
        EXPECT_TRUE(m_pPane->View<QPushButton>("bRem")->isHidden());  // stock presets cannot be removed
    }
    // Reloading shows what the tool record holds.
    ASSERT_TRUE(m_pPane->LoadFromSettings());
    EXPECT_EQ(m_pPane->View<QComboBox>("mMat")->currentIndex(), Row("Cut"));
    EXPECT_EQ(m_pPane->View<QSlider>("slSp")->value(), 10);
}

TEST_F(MivoCutSettingsMaterialControls4, EditsReachTheToolRecordAndLeaveStockPresetsAlone)
{
    m_pPane->Choose("mMat", Row("Card"));
    CQV_MivoCutMaterialPreset* card = S().GetMaterialPresetManager()->GetAt(Row("Card"));
    int64_t customRow = -1;
    CQV_MivoCutMaterialPreset* custom = S().GetMaterialPresetManager()->GetCustom(&customRow);

    // Moving a slider on a stock row switches to the custom row and stores the value there. Speed
    // 17 lands in the tool record and the custom preset, while "Card" stays at 5.
    m_pPane->View<QSlider>("slSp")->setValue(17);
    EXPECT_EQ(R().m_nSpeed, 17);
    EXPECT_EQ(m_pPane->View<QLabel>("sSpd")->text().toStdString(), "17");
    EXPECT_EQ(m_pPane->View<QComboBox>("mMat")->currentIndex(), customRow);
    EXPECT_EQ(R().GetMaterialPreset(), custom);
    EXPECT_EQ(custom->m_nSpeed, 17);
    EXPECT_EQ(card->m_nSpeed, 5);
    EXPECT_TRUE(m_pPane->m_bModified);

    // The pressure is still the 25 taken over from "Card", although the custom row is now current,
    // so one step up gives 26 and the next call brings it back to 25.
    m_pPane->StepSlider(QV_FourCC("aPrs"), 1);
    EXPECT_EQ(R().m_nPressure, 26);
    m_pPane->StepSlider(QV_FourCC("aPrs"), 0);  // no direction counts as down
    EXPECT_EQ(R().m_nPressure, 25);

    m_pPane->View<QLineEdit>("eBof")->setText("0.5");
    EXPECT_TRUE(m_pPane->OnEditChanged(m_pPane->m_editBladeOffset.GetNativeView()));
    // The tolerance accepts 0.47 to 0.53, so the stored offset need not be exactly the typed
    // value. The box itself is rewritten with two decimals, "0.5" becoming "0.50".
    EXPECT_NEAR(S().GetBladeOffsetMm(S().m_nCurrentTool), 0.5, 0.03);
    EXPECT_EQ(m_pPane->View<QLineEdit>("eBof")->text().toStdString(), "0.50");
    m_pPane->View<QLineEdit>("eBof")->setText("");  // an empty box changes nothing
    EXPECT_TRUE(m_pPane->OnEditChanged(m_pPane->m_editBladeOffset.GetNativeView()));
    EXPECT_NEAR(S().GetBladeOffsetMm(S().m_nCurrentTool), 0.5, 0.03);

    m_pPane->Choose("mMul", 2);
    EXPECT_EQ(R().m_nPasses, 3);

    // Saving on the custom row writes the tool's values into the custom preset.
    ASSERT_TRUE(m_pPane->SaveToSettings());
    EXPECT_EQ(custom->m_nSpeed, 17);
    EXPECT_EQ(custom->m_nPressure, 25);
    EXPECT_EQ(custom->m_nPasses, 3);
    EXPECT_EQ(card->m_nSpeed, 5);
    EXPECT_EQ(card->m_nPasses, 2);
}

// A window whose passes list has no choice (a window without the row) keeps the stored
// passes: a job of no passes would send no cut at all.
TEST_F(MivoCutSettingsMaterialControls4, APassesListWithoutAChoiceKeepsTheStoredPasses)
{
    m_pPane->Choose("mMul", 2);
    ASSERT_EQ(R().m_nPasses, 3);
    // An emptied list reports index -1, and the usual index + 1 would turn that into 0 passes.
    // Saving has to notice the missing choice and leave the 3 in place.
    m_pPane->m_comboMultiCut.ResetContent();
    ASSERT_TRUE(m_pPane->SaveToSettings());
    EXPECT_EQ(R().m_nPasses, 3);
}

TEST_F(MivoCutSettingsMaterialControls4, MaterialPresetsRoundTripThroughTheFile)
{
    EXPECT_TRUE(StoredMaterials().empty());
    EXPECT_EQ(m_pPane->AddMaterialPreset("Vinyl", 7, 12, false), 1);
    EXPECT_TRUE(std::filesystem::exists(m_Dir.File("Cut_Plotter.xml")));
    EXPECT_EQ(StoredMaterials(), std::vector<std::string>{"Vinyl 7/12"});
    EXPECT_GE(UserRow("Vinyl"), 0);

    // The same name again replaces the preset only when asked to.
    EXPECT_EQ(m_pPane->AddMaterialPreset("vinyl", 9, 9, false), -1);
    // The lower-case "vinyl" was refused just before, so names are compared without regard to
    // case. With replacing allowed the result is 1 again and the file still holds a single entry,
    // now 8/14.
    EXPECT_EQ(m_pPane->AddMaterialPreset("Vinyl", 8, 14, true), 1);
    EXPECT_EQ(StoredMaterials(), std::vector<std::string>{"Vinyl 8/14"});

    // 'bAdd' hands the window a preset built from the controls; Cancel keeps everything.
    m_pPane->Choose("mMat", Row("Card"));
    // The slider moves the pane to the custom row with speed 12 and the pressure 25 of "Card",
    // which is why the preset added below is stored as "Felt 12/25".
    m_pPane->View<QSlider>("slSp")->setValue(12);
    const std::vector<std::string> before = m_pPane->Rows("mMat");
    g_MaterialTestAnswer = int64_t(QV_FourCC("not!"));
    m_pPane->OnCommand(QV_FourCC("bAdd"), nullptr);
    EXPECT_EQ(m_pPane->Rows("mMat"), before);
    g_MaterialTestAnswer = int64_t(QV_FourCC("ok  "));
    g_MaterialTestNewName = "Felt";
    m_pPane->OnCommand(QV_FourCC("bAdd"), nullptr);
    EXPECT_EQ(m_pPane->View<QComboBox>("mMat")->currentText().toStdString(), "Felt");
    EXPECT_FALSE(m_pPane->View<QPushButton>("bRem")->isHidden());
    EXPECT_EQ(StoredMaterials(), (std::vector<std::string>{"Vinyl 8/14", "Felt 12/25"}));

    // 'bRem' removes the user preset, writes the file and falls back to the custom row.
    m_pPane->Choose("mMat", UserRow("Felt"));
    m_pPane->OnCommand(QV_FourCC("bRem"), nullptr);
    // The row is looked up again because removing "Felt" may have shifted the rows, and it also
    // left the custom row selected.
    m_pPane->Choose("mMat", UserRow("Vinyl"));
    m_pPane->OnCommand(QV_FourCC("bRem"), nullptr);
    EXPECT_TRUE(StoredMaterials().empty());
    EXPECT_EQ(UserRow("Felt"), -1);
    int64_t customRow = -1;
    S().GetMaterialPresetManager()->GetCustom(&customRow);
    EXPECT_EQ(m_pPane->View<QComboBox>("mMat")->currentIndex(), customRow);
    EXPECT_TRUE(m_pPane->View<QPushButton>("bRem")->isHidden());

    // A stock row is no user preset: nothing is removed.
    m_pPane->Choose("mMat", Row("Card"));
    m_pPane->OnCommand(QV_FourCC("bRem"), nullptr);
    EXPECT_GE(Row("Card"), 0);
}

TEST_F(MivoCutSettingsMaterialControls4, HolderPresetsRoundTripThroughTheFile)
{
    m_pPane->View<QLineEdit>("eBof")->setText("0.25");
    g_MaterialTestAnswer = int64_t(QV_FourCC("ok  "));
    g_MaterialTestNewName = "Deep blade";
    m_pPane->OnCommand(QV_FourCC("bAdH"), nullptr);
    EXPECT_TRUE(std::filesystem::exists(m_Dir.File("Blade_Plotter.xml")));
    EXPECT_EQ(StoredHolders(), std::vector<std::string>{"Deep blade"});
    auto* holders = m_pPane->View<QComboBox>("mHol");
    // Only part of the text is compared, as a holder row may show more than the preset's name.
    EXPECT_NE(holders->currentText().toStdString().find("Deep blade"), std::string::npos);

    // Removing a stock holder fails and keeps the file as it was.
    holders->setCurrentIndex(0);
    m_pPane->OnCommand(QV_FourCC("bRmH"), nullptr);
    EXPECT_EQ(StoredHolders(), std::vector<std::string>{"Deep blade"});

    // "Deep blade" is the only user holder, so it sits at the first user row.
    holders->setCurrentIndex(int(S().GetBladePresetManager()->GetUserStart()));
    m_pPane->OnCommand(QV_FourCC("bRmH"), nullptr);
    EXPECT_TRUE(StoredHolders().empty());
    EXPECT_TRUE(m_pPane->View<QPushButton>("bRmH")->isHidden());
}

// Loads stored device values, checks the levels shown, saves untouched, then moves both sliders
// and saves again. The levels are not evenly spaced: speed levels 4 to 5 go from 68 to 94, a step
// of 26, while the four steps from 5 to 9 cover 156, or 39 on average. A plain linear conversion
// would therefore fail here. The ends are checked both ways: speed 12 is level 1 and 250 is level
// 9, force 64 is level 1 and 160 is level 6.
TEST_F(MivoCutSettingsMaterialControls4, SimpleLevelsRoundTripToTheDeviceValues)
{
    // The first Karto in simple mode: sliders show levels, the record keeps device values.
    struct Case {
        int64_t speed, force;        // stored
        int speedLevel, forceLevel;  // shown
        int newSpeedLevel, newForceLevel;
        int64_t newSpeed, newForce;  // stored after the user moves the sliders
    } cases[] = {
        {68, 111, 4, 3, 5, 2, 94, 89},
        {12, 64, 1, 1, 9, 6, 250, 160},
        {250, 160, 9, 6, 1, 1, 12, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        // A new cutter for each case, so no value carries over. It is declared before the pane and
        // so is destroyed after it.
        CQV_MivoCutter_Dovrel karto;
        CQV_MivoCutterSettings& s = *karto.GetSettings();
        // Without simple mode the sliders would not show levels and the numbers of the table would
        // mean nothing.
        ASSERT_TRUE(karto.m_Settings.m_bUseSimpleSpeedForce);
        s.m_Tool0.m_nSpeed = c.speed;
        s.m_Tool0.m_nPressure = c.force;
        // The window takes the values of the tool's material: the custom one holding them.
        CQV_MivoCutMaterialPreset* custom = s.GetMaterialPresetManager()->GetCustom(nullptr);
        custom->SetSpeed(c.speed, true);
        custom->SetPressure(c.force, true);
        s.m_Tool0.SetMaterialPreset(custom);
        MaterialTestPane pane(&m_Document, &karto);
        ASSERT_TRUE(pane.Open());
        ASSERT_TRUE(pane.LoadFromSettings());
        EXPECT_EQ(pane.View<QSlider>("slSp")->value(), c.speedLevel);
        EXPECT_EQ(pane.View<QSlider>("slPr")->value(), c.forceLevel);
        EXPECT_EQ(pane.View<QLabel>("sSpd")->text().toStdString(), std::to_string(c.speedLevel));
        // Saving without an edit must give back the exact device values, so 68 shown as level 4
        // has to be stored as 68 again, not as 4.
        ASSERT_TRUE(pane.SaveToSettings());
        EXPECT_EQ(s.m_Tool0.m_nSpeed, c.speed);
        EXPECT_EQ(s.m_Tool0.m_nPressure, c.force);

        pane.View<QSlider>("slSp")->setValue(c.newSpeedLevel);
        pane.View<QSlider>("slPr")->setValue(c.newForceLevel);
        ASSERT_TRUE(pane.SaveToSettings());
        EXPECT_EQ(s.m_Tool0.m_nSpeed, c.newSpeed);
        EXPECT_EQ(s.m_Tool0.m_nPressure, c.newForce);
    }
}

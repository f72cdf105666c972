/*
 * Checks the reset values, mark sets and built-in presets of settings records for single cutter
 * models. The records are built with a null owner, so nothing registers them, and each test has to
 * call the reset or the preset loading itself before it looks at the results. ResetDefaults takes
 * a mask of groups, and the tests separate the fields tied to a group from those written on every
 * call. Preset loading takes a folder, here the one of a test directory object that lives as long
 * as the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/app/records/CuttingTestDir_p.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Models.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Silhouette.h"
#include "toolkit/core/CQV_Path.h"

// The same field is read before and after the reset: construction leaves the base's 1016, and only
// the reset brings the model's own 508.
TEST(CQV_MivoCutterSettings_Models, BaseDefaultsUntilTheOwnerResets)
{
    CQV_MivoCutterSettings_Silhouette s(nullptr);
    EXPECT_EQ(s.m_nUnitsPerInchX, 1016);
    s.ResetDefaults(QV_RESET_ALL);
    EXPECT_EQ(s.m_nUnitsPerInchX, 508);
    EXPECT_DOUBLE_EQ(s.m_Tool0.m_dBladeOffset, 18.0);
    EXPECT_EQ(s.m_Serial.nFlowControl, 0);
    EXPECT_EQ(s.m_Serial.nReserved2[0], 500);
}

// An empty mask selects no group, so whatever changes here is written on every call.
TEST(CQV_MivoCutterSettings_Models, MaskZeroStillWritesTheAlwaysValues)
{
    CQV_MivoCutterSettings_Roland roland(nullptr);
    // Start values that differ from the expected 0x43 and USB, so a reset that skipped them would
    // be noticed.
    roland.m_ConnectionMask = 0;
    roland.m_nConnectionKind = QV_PORT_TCP;
    roland.m_nUnitsPerInchX = 7;
    roland.ResetDefaults(0);
    // The default pair is written even with an empty mask, but it is not copied into the live
    // offset, which is still 0 below.
    EXPECT_EQ(roland.m_nLaserOffsetDefaultX, 572);
    EXPECT_EQ(roland.m_nLaserOffsetDefaultY, 952);
    EXPECT_EQ(roland.m_ConnectionMask, 0x43);
    EXPECT_EQ(roland.m_nConnectionKind, QV_PORT_USB);
    // Units per inch belong to a group, so the 7 from above stays.
    EXPECT_EQ(roland.m_nUnitsPerInchX, 7);
    EXPECT_EQ(roland.m_nLaserOffsetX, 0);

    CQV_MivoCutterSettings_CutPlugin plugin(nullptr);
    // With a record that obeyed the mask this 99 would stay, as the 7 did above.
    plugin.m_nOriginOffsetX = 99;
    plugin.ResetDefaults(0);  // writes everything whatever the mask
    EXPECT_EQ(plugin.m_nUnitsPerInchX, 404);
    EXPECT_EQ(plugin.m_nOriginOffsetX, 0);
    EXPECT_EQ(plugin.m_Serial.nBaudRate, 200000);
}

TEST(CQV_MivoCutterSettings_Models, RowsOfTheTables)
{
    // The unique_ptr owns records of different classes through their base. It also makes a row
    // movable but not copyable, which is why the loop takes each row by reference.
    struct Case {
        const char* name;
        std::unique_ptr<CQV_MivoCutterSettings> s;
        uint64_t dialog;
        // X and Y have separate columns because one model differs between them, with 1596 and
        // 1613.
        int64_t upiX, upiY, baud, connections;
        int readMode;
        bool hasMarks;
    };
    Case cases[] = {
        {"Pazzles", std::make_unique<CQV_MivoCutterSettings_Pazzles>(nullptr), 0x8001, 1595, 1595, 57600, 0x1, 0, false},
        {"Gazelle", std::make_unique<CQV_MivoCutterSettings_Gazelle>(nullptr), 0x8005, 1000, 1000, 9600, 0x41, 1, true},
        {"PazzlesMighty", std::make_unique<CQV_MivoCutterSettings_PazzlesMighty>(nullptr), 0x8003, 1016, 1016, 19200,
         0x1, 0, true},
        {"PazzlesVue", std::make_unique<CQV_MivoCutterSettings_PazzlesVue>(nullptr), 0x8009, 1596, 1613, 57600, 0x1, 2,
         true},
        {"KoalaManual", std::make_unique<CQV_MivoCutterSettings_KoalaManual>(nullptr), 0x8007, 1016, 1016, 38400, 0x9,
         1, true},
        {"Xyron", std::make_unique<CQV_MivoCutterSettings_Xyron>(nullptr), 0x5, 508, 508, 9600, 0x1, 2, true},
        {"Seiki", std::make_unique<CQV_MivoCutterSettings_Seiki>(nullptr), 0x8003, 1016, 1016, 9600, 0x1, 0, false},
    };
    for (Case& c : cases) {
        c.s->ResetDefaults(QV_RESET_ALL);
        // The whole mask is compared, so an additional dialog bit fails the row.
        EXPECT_EQ(c.s->m_DialogOptions, c.dialog) << c.name;
        EXPECT_EQ(c.s->m_nUnitsPerInchX, c.upiX) << c.name;
        EXPECT_EQ(c.s->m_nUnitsPerInchY, c.upiY) << c.name;
        EXPECT_EQ(c.s->m_Serial.nBaudRate, c.baud) << c.name;
        EXPECT_EQ(c.s->m_ConnectionMask, c.connections) << c.name;
        EXPECT_EQ(c.s->GetRegMarksReadMode(), c.readMode) << c.name;
        EXPECT_EQ(c.s->GetRegMarks() != nullptr, c.hasMarks) << c.name;
    }
}

TEST(CQV_MivoCutterSettings_Models, SpecialResets)
{
    CQV_MivoCutterSettings_RheinsternLB lb(nullptr);
    // Moved off its default so that the 28 below proves a write.
    lb.m_nCompBladeWidth = 1;
    lb.ResetDefaults(QV_RESET_COMPENSATION);
    EXPECT_EQ(lb.m_nCompBladeWidth, 28);
    EXPECT_EQ(lb.m_nCompMinAngle, 33);
    // The compensation reset leaves blade offset and overcut at 0 here, where the plain HPGL
    // family has 12 and 40.
    EXPECT_DOUBLE_EQ(lb.m_Tool0.m_dBladeOffset, 0.0);
    EXPECT_DOUBLE_EQ(lb.m_Tool0.m_dOvercut, 0.0);

    CQV_MivoCutterSettings_Gazelle gazelle(nullptr);
    gazelle.m_Serial.chXon = 1;
    gazelle.ResetDefaults(QV_RESET_SERIAL);
    EXPECT_EQ(gazelle.m_Serial.chXon, 1);  // not written
    EXPECT_EQ(gazelle.m_Serial.nFlowControl, 0);

    CQV_MivoCutterSettings_DovrelKarto2 karto(nullptr);
    karto.ResetDefaults(QV_RESET_ALL);
    EXPECT_EQ(karto.m_nOriginOffsetY, 812);
    EXPECT_EQ(karto.m_Tool0.m_nHolder, QV_HOLDER_ASK);
    EXPECT_EQ(karto.m_nJogSteps[2], 101);
    EXPECT_TRUE(karto.m_bUseSimpleSpeedForce);
    EXPECT_EQ(karto.m_nRegMarkType, 0);
    CQV_MivoRegMarksBase* first = karto.GetRegMarks();
    // The mark type is not an index into the sets: type 4 selects set 1.
    karto.m_nRegMarkType = 4;
    EXPECT_NE(karto.GetRegMarks(), first);
    EXPECT_EQ(karto.GetRegMarks(), karto.GetMarkSet(1));
    // The first set still exists after another was selected, so the earlier pointer can be used.
    EXPECT_EQ(first->GetType(), 0);
}

TEST(CQV_MivoCutterSettings_Models, BuiltInPresets)
{
    CuttingTestDir dir;
    const CQV_Path folder(dir.Dir());
    CQV_MivoCutterSettings_PlotterGenericDmpl dmpl(nullptr);
    dmpl.LoadMaterialPresets(folder);
    // An empty standard list is valid. The custom entry exists all the same and has its own speed
    // and force.
    EXPECT_EQ(dmpl.GetMaterialPresetManager()->GetStandardCount(), 0);
    EXPECT_EQ(dmpl.GetMaterialPresetManager()->GetCustom(nullptr)->m_nSpeed, 67);
    EXPECT_EQ(dmpl.GetMaterialPresetManager()->GetCustom(nullptr)->m_nPressure, 50);

    struct Pen {
        const char* name;
        std::unique_ptr<CQV_MivoCutterSettings> s;
        // The pen's type depends on the list: 0 in the first three, 1 in the last two.
        int32_t type;
    } pens[] = {
        {"list P", std::make_unique<CQV_MivoCutterSettings_Pazzles>(nullptr), 0},
        {"list G", std::make_unique<CQV_MivoCutterSettings_Gazelle>(nullptr), 0},
        {"list S", std::make_unique<CQV_MivoCutterSettings_Silhouette>(nullptr), 0},
        {"list B", std::make_unique<CQV_MivoCutterSettings_BlackCat>(nullptr), 1},
        {"list V", std::make_unique<CQV_MivoCutterSettings_PazzlesVue>(nullptr), 1},
    };
    for (Pen& p : pens) {
        p.s->LoadMaterialPresets(folder);
        CQV_MivoCutMaterialPresetManager* m = p.s->GetMaterialPresetManager();
        const CQV_MivoCutMaterialPreset* pen = m->FindOwnedByName("Pen", 0x1);
        // The pen is looked up by name because its position is not the same thing as its identity,
        // and it must exist before its type is read.
        ASSERT_NE(pen, nullptr) << p.name;
        EXPECT_EQ(pen->m_nType, p.type) << p.name;
        EXPECT_STREQ(m->GetCurrent(nullptr)->m_Name.GetString(), "Copy Paper") << p.name;
    }

    CQV_MivoCutterSettings_BlackCatPro pro(nullptr);
    pro.LoadBladePresets(folder);
    // Loading adds no built-in blade for this model, so code that takes the first standard blade
    // must check the count.
    EXPECT_EQ(pro.GetBladePresetManager()->GetStandardCount(), 0);
    CQV_MivoCutterSettings_Katana katana(nullptr);
    katana.LoadBladePresets(folder);
    // Stops the test when the list is shorter, since entry 0 is read next.
    ASSERT_EQ(katana.GetBladePresetManager()->GetStandardCount(), 2);
    EXPECT_EQ(katana.GetBladePresetManager()->GetStandardAt(0)->m_nFlags, 0x3);
    CQV_MivoCutterSettings_DovrelKarto2 karto(nullptr);
    karto.LoadMaterialPresets(folder);
    EXPECT_EQ(karto.GetMaterialPresetManager()->GetStandardCount(), 16);
    // Index 6 is the seventh of the 16 entries, so this check depends on their order.
    EXPECT_TRUE(karto.GetMaterialPresetManager()->GetStandardAt(6)->m_bAbt);
}

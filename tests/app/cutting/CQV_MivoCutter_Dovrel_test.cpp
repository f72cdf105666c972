// The first Karto's cutter model entry: its place in the catalogue, its settings, and
// the simple speed and force levels.
#include <gtest/gtest.h>

#include <memory>

#include "tests/app/records/CuttingTestDir_p.h"
#include "app/records/CQV_MivoBladePreset.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/cutting/models/CQV_MivoCutterCatalogue.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/models/CQV_MivoCutter_Dovrel.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "toolkit/core/CQV_Path.h"

namespace {

TEST(KartoModelEntry, AppearsInTheCatalogueWithItsKindAndSettings)
{
    // The default cutters are allocated for this list, so it has to delete them itself, which the
    // Clear(true) at the end does.
    CQV_MivoCutterList list(QV_CUTTER_LIST_CATALOGUE);
    Mivo_AddDefaultCutters(&list);
    // The lookup key is all lower case, while the settings carry the model key "DovrelKarto". They
    // are two different strings, and one cannot be used in place of the other.
    CQV_MivoCutter* cutter = list.FindByKey(CQV_String("dovrelkarto"));
    ASSERT_NE(cutter, nullptr);
    EXPECT_EQ(cutter->m_Kind, 58);
    EXPECT_EQ(cutter->GetMatBrandCode(), 52);
    EXPECT_EQ(cutter->GetOriginCorner(), 0);
    CQV_String name, model;
    cutter->GetDisplayName(name);
    EXPECT_STREQ(name.GetString(), "Dovrel karto");
    EXPECT_STREQ(cutter->GetModelName(model).GetString(), "karto");
    CQV_MivoCutterSettings* s = cutter->GetSettings();
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->GetModelKey().GetString(), "DovrelKarto");
    EXPECT_EQ(s->m_nLaserOffsetX, 855);
    EXPECT_EQ(s->m_nUnitsPerInch, 1016);
    // The model replaces some of the record's general defaults, such as the baud rate of 9600, but
    // keeps the resolution of 1016.
    EXPECT_EQ(s->m_Serial.nBaudRate, 38400);
    EXPECT_EQ(s->m_ConnectionMask, 0x41);
    EXPECT_TRUE(s->m_bUseSimpleSpeedForce);
    // The caller owns the driver that CreateDevice returns.
    std::unique_ptr<CQV_MivoDevice> driver(cutter->CreateDevice());
    auto* karto = dynamic_cast<CQV_MivoDeviceDovrelKarto*>(driver.get());
    ASSERT_NE(karto, nullptr);
    EXPECT_EQ(karto->GetCutter(), cutter);
    EXPECT_TRUE(karto->QueryCapability());
    // The driver refers back to its cutter, so it is destroyed before the list deletes the cutter.
    driver.reset();
    list.Clear(true);
}

TEST(KartoModelEntry, SimpleLevelsAndFormats)
{
    CQV_MivoCutter_Dovrel cutter;
    int64_t lo = 0, hi = 0;
    CQV_String text;
    // The unit letters and the full ranges belong to full mode. The flag is read on each call, so
    // one cutter can be switched between the modes during the test.
    cutter.m_Settings.m_bUseSimpleSpeedForce = false;
    cutter.FormatSpeed(7, text);
    EXPECT_STREQ(text.GetString(), "7 v");
    cutter.FormatForce(80, text);
    EXPECT_STREQ(text.GetString(), "80 f");
    cutter.GetSpeedRange(&lo, &hi);
    EXPECT_EQ(hi, 250);
    EXPECT_EQ(cutter.SpeedToSimple(48), 48);  // full mode leaves values alone

    cutter.m_Settings.m_bUseSimpleSpeedForce = true;
    cutter.FormatSpeed(7, text);
    EXPECT_STREQ(text.GetString(), "7");
    cutter.GetSpeedRange(&lo, &hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 9);
    cutter.GetForceRange(&lo, &hi);
    EXPECT_EQ(hi, 6);
    struct Case {
        int64_t speed, speedLevel;
    };
    // A speed gets the first level whose table value is not below it: 12 is level 1, 13 already
    // level 2, 48 is level 3 and 49 level 4. Above the top value of 250 the result is level 1, not
    // 9.
    for (const Case c : {Case{12, 1}, Case{13, 2}, Case{48, 3}, Case{49, 4}, Case{250, 9}, Case{251, 1}})
        EXPECT_EQ(cutter.SpeedToSimple(c.speed), c.speedLevel) << c.speed;
    EXPECT_EQ(cutter.SpeedFromSimple(5), 94);
    // Levels run from 1 to 9, and one outside that range gives the speed of level 1.
    EXPECT_EQ(cutter.SpeedFromSimple(10), 12);
    // The built-in current material cuts.
    EXPECT_EQ(cutter.ForceToSimple(148), 5);
    // The forces follow the same rule, with six levels: 148 is still level 5, and one more moves
    // to level 6.
    EXPECT_EQ(cutter.ForceToSimple(149), 6);
    EXPECT_EQ(cutter.ForceFromSimple(3), 111);
    EXPECT_EQ(cutter.ForceFromSimple(0), 64);
}

TEST(KartoModelEntry, RotatedCutTurnsThePoint)
{
    CQV_MivoCutter_Dovrel cutter;
    // The orientation is global to the process, so it is copied here and put back at the end for
    // the tests that follow.
    const QV_CUT_ORIENTATION saved = g_MivoCutOrientation;
    double x = 100, y = 200;
    g_MivoCutOrientation.angle = 0;
    cutter.ToDeviceOrientation(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
    g_MivoCutOrientation.angle = 90;
    g_MivoCutOrientation.areaHeight = 6.0;
    // The unrotated call left the point at (100, 200), so it is used again as it is. Turned, x
    // becomes 1016 x 6 - 200 = 5896 and y becomes the old x.
    cutter.ToDeviceOrientation(&x, &y);
    EXPECT_EQ(x, 1016 * 6.0 - 200);
    EXPECT_EQ(y, 100);
    g_MivoCutOrientation = saved;
}

}  // namespace

// A Karto whose preset files were never read had no holder to choose and a custom
// material holding speed and force 0; reading the files later must not add them twice.
TEST(KartoModelEntry, OwnPresetsFromTheStartAndOnceOnly)
{
    // The folder holds no preset files, yet the load must succeed and leave the built-in presets
    // in place.
    CuttingTestDir dir;
    CQV_MivoCutter_Dovrel karto;
    // Pass 0 looks at the cutter as constructed, and passes 1 and 2 each read the presets again.
    // If a read appended its standard presets, the count would be 4 after the first one.
    for (int load = 0; load < 3; ++load) {
        SCOPED_TRACE(load);
        if (load) {
            ASSERT_TRUE(karto.LoadPresets(CQV_Path(dir.Dir()), true));
        }
        CQV_MivoCutterSettings& s = *karto.GetSettings();
        CQV_MivoBladePresetManager* blades = s.GetBladePresetManager();
        ASSERT_EQ(blades->GetStandardCount(), 2);
        struct Holder {
            const char* name;
            int64_t offset, overcut;
            int32_t type;
        } holders[] = {{"Blade", 28, 40, QV_PRESET_CUT}, {"Pen", 0, 0, QV_PRESET_DRAW}};
        for (int64_t i = 0; i < 2; ++i) {
            const CQV_MivoBladePreset* h = blades->GetStandardAt(i);
            EXPECT_STREQ(h->m_Name.GetString(), holders[i].name);
            // This model brings its own blade preset: 28 units, or 0.7 mm at 40 units per mm,
            // against the 12 units of a plain record.
            EXPECT_EQ(h->m_nBladeOffset, holders[i].offset);
            EXPECT_EQ(h->m_nOvercut, holders[i].overcut);
            EXPECT_EQ(h->m_nFlags, 0x3);
            EXPECT_EQ(h->m_nType, holders[i].type);
        }
        EXPECT_EQ(blades->GetCurrent(nullptr), blades->GetStandardAt(0));
        CQV_MivoCutMaterialPresetManager* materials = s.GetMaterialPresetManager();
        EXPECT_EQ(materials->GetAllStandard().size(), 18u);
        const CQV_MivoCutMaterialPreset* current = materials->GetCurrent(nullptr);
        ASSERT_NE(current, nullptr);
        // Compares pointers: the current material is the second standard entry itself, not a copy
        // with equal values.
        EXPECT_EQ(current, materials->GetAllStandard()[1]);
        EXPECT_EQ(current->m_nSpeed, 68);
        EXPECT_EQ(current->m_nPressure, 111);
        const CQV_MivoCutMaterialPreset* custom = materials->GetCustom(nullptr);
        EXPECT_EQ(custom->m_nSpeed, 68);
        // The custom material shares the current one's speed but not its force. It starts at 64,
        // the lowest cutting level, instead of 111.
        EXPECT_EQ(custom->m_nPressure, 64);
    }
}

namespace {

TEST(KartoModelEntry, TypeCodeLevelsAndOrientationByTheirNames)
{
    CQV_MivoCutter_Dovrel cutter;
    EXPECT_EQ(cutter.GetTypeCode(), 52);
    CQV_String text;
    int64_t lo = 0, hi = 0;
    struct FormatCase {
        const char* name;
        bool simple;
        const char* speed7;
        const char* force80;
        int64_t speedMax, forceMax;
    };
    const FormatCase formats[] = {
        {"simple mode off", false, "7 v", "80 f", 250, 160},
        {"simple mode on", true, "7", "80", 9, 6},
    };
    for (const FormatCase& c : formats) {
        SCOPED_TRACE(c.name);
        cutter.m_Settings.m_bUseSimpleSpeedForce = c.simple;
        cutter.FormatSpeed(7, text);
        EXPECT_STREQ(text.GetString(), c.speed7);
        cutter.FormatForce(80, text);
        EXPECT_STREQ(text.GetString(), c.force80);
        cutter.GetSpeedRange(&lo, &hi);
        EXPECT_EQ(lo, 1);
        EXPECT_EQ(hi, c.speedMax);
        cutter.GetForceRange(&lo, &hi);
        EXPECT_EQ(lo, 1);
        EXPECT_EQ(hi, c.forceMax);
    }

    // Outside simple mode the conversions return their argument in both directions, so callers can
    // use them without asking for the mode first.
    cutter.m_Settings.m_bUseSimpleSpeedForce = false;
    EXPECT_EQ(cutter.SpeedToLevel(48), 48) << "values pass unchanged outside simple mode";
    EXPECT_EQ(cutter.ForceToLevel(148), 148);
    EXPECT_EQ(cutter.LevelToSpeed(3), 3);
    EXPECT_EQ(cutter.LevelToForce(3), 3);

    cutter.m_Settings.m_bUseSimpleSpeedForce = true;
    struct SpeedCase {
        int64_t speed, level;
    };
    // The pairs sit on both sides of a table value, such as 28 and 29 or 204 and 205, because a
    // level changes just above its own speed.
    for (const SpeedCase c : {SpeedCase{12, 1}, SpeedCase{13, 2}, SpeedCase{28, 2}, SpeedCase{29, 3}, SpeedCase{48, 3},
                              SpeedCase{49, 4}, SpeedCase{204, 8}, SpeedCase{205, 9}, SpeedCase{250, 9},
                              SpeedCase{251, 1}})
        EXPECT_EQ(cutter.SpeedToLevel(c.speed), c.level) << "speed " << c.speed;
    // Level n is entry n - 1. These values are also the upper bounds of the levels tested above.
    const int64_t speeds[] = {12, 28, 48, 68, 94, 126, 160, 204, 250};
    for (int64_t level = 1; level <= 9; ++level)
        EXPECT_EQ(cutter.LevelToSpeed(level), speeds[level - 1]) << "level " << level;
    EXPECT_EQ(cutter.LevelToSpeed(0), 12);
    EXPECT_EQ(cutter.LevelToSpeed(10), 12);

    // The entry's own current material cuts.
    CQV_MivoCutMaterialPresetManager* materials = cutter.m_Settings.GetMaterialPresetManager();
    ASSERT_NE(materials, nullptr);
    struct ForceCase {
        int64_t force, level;
    };
    for (const ForceCase c : {ForceCase{64, 1}, ForceCase{65, 2}, ForceCase{89, 2}, ForceCase{90, 3}, ForceCase{148, 5},
                              ForceCase{149, 6}})
        EXPECT_EQ(cutter.ForceToLevel(c.force), c.level) << "cut force " << c.force;
    // 160 is the force of the highest of the six levels. Level 7 does not exist and gives the
    // force of level 1, which is 64.
    EXPECT_EQ(cutter.LevelToForce(6), 160);
    EXPECT_EQ(cutter.LevelToForce(7), 64);

    // A drawing material takes the pen's table.
    CQV_MivoCutMaterialPreset* custom = materials->GetCustom(nullptr);
    ASSERT_NE(custom, nullptr);
    // The type of the current material picks the force table, so the custom preset is turned into
    // a drawing one and then selected. The preset belongs to the manager and is changed in place.
    custom->m_nType = QV_PRESET_DRAW;
    materials->Select(custom);
    ASSERT_EQ(materials->GetCurrent(nullptr), custom);
    // The pen's table is much lower and narrower than the cutting one: its six levels start at 30,
    // and level 5 ends at 46.
    for (const ForceCase c : {ForceCase{30, 1}, ForceCase{31, 2}, ForceCase{46, 5}, ForceCase{47, 6}})
        EXPECT_EQ(cutter.ForceToLevel(c.force), c.level) << "draw force " << c.force;
    EXPECT_EQ(cutter.LevelToForce(1), 30);
    EXPECT_EQ(cutter.LevelToForce(0), 30);

    // The manager falls back to its custom material, which cuts again.
    custom->m_nType = QV_PRESET_CUT;
    EXPECT_EQ(cutter.ForceToLevel(149), 6);
    EXPECT_EQ(cutter.LevelToForce(1), 64);
}

TEST(KartoModelEntry, OrientForDeviceTurnsOnlyARotatedCut)
{
    CQV_MivoCutter_Dovrel cutter;
    const QV_CUT_ORIENTATION saved = g_MivoCutOrientation;
    struct Case {
        const char* name;
        int64_t angle;
        double x, y;  // the point (100, 200) afterwards
    };
    const Case cases[] = {
        {"not rotated: unchanged", 0, 100, 200},
        {"rotated: (uiy x H - y, x)", 90, 1016 * 12.0 - 200, 100},
        {"rotated the other way: the same turn", -90, 1016 * 12.0 - 200, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Of the two sizes only the second, the height, enters the turned x: 1016 x 12 - 200 =
        // 11992. Both 90 and -90 give this same turn.
        Mivo_SetCutRotation(c.angle, 24.0, 12.0);
        double x = 100, y = 200;
        cutter.OrientForDevice(&x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        double tx = 100, ty = 200;
        // The same point goes through the second method, which must agree with the first in every
        // row. A change to one of them has to be made to the other.
        cutter.ToDeviceOrientation(&tx, &ty);
        EXPECT_EQ(tx, c.x) << "the cut road's slot is the same operation";
        EXPECT_EQ(ty, c.y);
    }
    g_MivoCutOrientation = saved;
}

}  // namespace

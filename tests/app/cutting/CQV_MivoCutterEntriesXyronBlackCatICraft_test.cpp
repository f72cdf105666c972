// The cutter model entries of the Xyron, the Cricut, the Black Cat and the GCC i-Craft:
// their identity, the records of their models, the speed and force texts, the point
// turned for the cutter, the drivers they make, and their place in the catalogue.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/cutting/models/CQV_MivoCutterCatalogue.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/models/CQV_MivoCutter_BlackCat.h"
#include "app/cutting/models/CQV_MivoCutter_Cricut.h"
#include "app/cutting/models/CQV_MivoCutter_GccICraft.h"
#include "app/cutting/models/CQV_MivoCutter_Xyron.h"
#include "app/cutting/drivers/CQV_MivoDeviceBlackCatHpgl.h"
#include "app/cutting/drivers/CQV_MivoDeviceGccICraft.h"
#include "app/cutting/drivers/CQV_MivoDeviceSilhouette.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "app/records/CQV_MivoBladePreset.h"
#include "tests/app/cutting/DropListProbe_p.h"

namespace {

// Reads the display name through its out parameter and copies it into a std::string, so the result
// outlives the local s.
std::string DisplayNameOf(CQV_MivoCutter& c)
{
    CQV_String s;
    c.GetDisplayName(s);
    return s.GetString();
}

// One row of expected values for a cutter entry. The factory builds a new entry at each call, and
// the caller owns it.
struct EntryRow {
    const char* name;
    std::function<CQV_MivoCutter*()> make;
    int32_t kind;
    const char* brand;
    const char* key;
    const char* display;
    int typeCode;
    int corner;
    uint32_t features, features2;
    size_t models;
    // Null for an entry without model records, which is the case for the Cricut; the key check is
    // then skipped.
    const char* firstModelKey;
};

class XbciEntryTable : public ::testing::TestWithParam<EntryRow> {};

TEST_P(XbciEntryTable, IdentityAndRecords)
{
    const EntryRow& r = GetParam();
    std::unique_ptr<CQV_MivoCutter> c(r.make());
    EXPECT_EQ(c->m_Kind, r.kind);
    EXPECT_STREQ(c->m_Brand.GetString(), r.brand);
    EXPECT_STREQ(c->m_Key.GetString(), r.key);
    EXPECT_EQ(DisplayNameOf(*c), r.display);
    EXPECT_EQ(c->GetTypeCode(), r.typeCode);
    // The type number also chooses the mat picture shown while the entry is current.
    EXPECT_EQ(c->GetMatBrandCode(), r.typeCode);
    EXPECT_EQ(c->GetOriginCorner(), r.corner);
    EXPECT_EQ(c->m_Features, r.features);
    EXPECT_EQ(c->m_Features2, r.features2);
    // The size is asserted, not just expected, because front() below is undefined on an empty
    // list.
    ASSERT_EQ(c->m_SettingsList.size(), r.models);
    // Holds for the Cricut as well: its list of records is empty, yet it still answers with a
    // settings object.
    ASSERT_NE(c->GetSettings(), nullptr);
    if (r.firstModelKey) {
        EXPECT_STREQ(c->m_SettingsList.front()->GetModelKey().GetString(), r.firstModelKey);
    }
}

// The last argument turns a row's name into part of the test name. Google Test accepts just
// letters, digits and underscores there and wants the names unique, so the rows say BlackCat and
// not Black Cat.
INSTANTIATE_TEST_SUITE_P(
    Rows, XbciEntryTable,
    ::testing::Values(
        EntryRow{"Xyron", [] { return new CQV_MivoCutter_Xyron(); }, 68, "Xyron", "xyron", "Xyron Wishblade", 0, 0,
                 0x161A217B, 0x40, 1, "XyronWishblade"},
        EntryRow{"Cricut", [] { return new CQV_MivoCutter_Cricut(); }, 1, "Cricut", "cricut", "", 8, 0, 0, 0, 0,
                 nullptr},
        EntryRow{"BlackCat", [] { return new CQV_MivoCutter_BlackCat(); }, 5, "Black Cat", "blackcat",
                 "Black Cat Cougar/Lynx", 4, 3, 0x160EBD7F, 0x40, 4, "BlackCat_Cougar"},
        EntryRow{"GccICraft", [] { return new CQV_MivoCutter_GccICraft(); }, 13, "GCC i-Craft", "gccicraft",
                 "GCC i-Craft", 19, 0, 0x17FE317B, 0x40, 1, "i-Craft"}),
    [](const ::testing::TestParamInfo<EntryRow>& info) { return std::string(info.param.name); });

// The rows share one cutter and run in order. The two refused names come right after Lynx and
// expect index 1 and the Lynx record, which shows that a refusal changes nothing; placed elsewhere
// they would need other expected values.
TEST(BlackCatEntry, ModelsByExactNameWithTheirRecordsAndRanges)
{
    CQV_MivoCutter_BlackCat c;
    struct Case {
        const char* name;
        bool selects;
        int64_t index;
        CQV_MivoCutterSettings* settings;
        int64_t speedMin, speedMax, forceMax;
    };
    const Case cases[] = {
        {"Lynx", true, 1, &c.m_Lynx, 1, 12, 159},
        {"cougar", false, 1, &c.m_Lynx, 1, 12, 159},  // other letter case: refused, model kept
        {"COUGAR PRO", false, 1, &c.m_Lynx, 1, 12, 159},
        {"Cougar Pro", true, 3, &c.m_CougarPro, 0, 167, 255},
        {"Cougar Plus", true, 2, &c.m_CougarPlus, 0, 167, 255},
        {"Cougar", true, 0, &c.m_Cougar, 0, 127, 255},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(c.SelectModel(CQV_String(k.name)), k.selects);
        EXPECT_EQ(c.GetModelIndex(), k.index);
        EXPECT_EQ(c.GetSettings(), k.settings);
        // The start value -1 is no expected limit, so a range call that failed to write its
        // results would be noticed.
        int64_t lo = -1, hi = -1;
        c.GetSpeedRange(&lo, &hi);
        EXPECT_EQ(lo, k.speedMin);
        EXPECT_EQ(hi, k.speedMax);
        c.GetForceRange(&lo, &hi);
        // The lowest force is 1 for the four models, while the lowest speed is 1 for the Lynx and
        // 0 for the Cougars.
        EXPECT_EQ(lo, 1);
        EXPECT_EQ(hi, k.forceMax);
    }
    EXPECT_STREQ(c.m_CougarPro.GetModelKey().GetString(), "BlackCat_CougarPro");
    EXPECT_STREQ(c.m_CougarPlus.GetModelKey().GetString(), "BlackCat_CougarPlus");
    // An index no model has: the Cougar's record, and no model name written.
    c.SetModelIndex(9);
    EXPECT_EQ(c.GetSettings(), &c.m_Cougar);
    CQV_String name("kept");
    // The text passed in comes back untouched, so a caller that reuses a string has to clear it
    // first to notice an index without a model.
    EXPECT_STREQ(c.GetModelName(name).GetString(), "kept");
    DropListProbe probe;
    c.FillModelList(probe.list);
    // The list follows the model index: entry 0 is index 0 and entry 3 is index 3.
    ASSERT_EQ(probe.combo.count(), 4);
    EXPECT_EQ(probe.Text(0), "Cougar");
    EXPECT_EQ(probe.Text(3), "Cougar Pro");
}

// Two scales are covered. For the Cougar, settings up to 9 mean setting + 1 mm/s, and from there a
// step is worth 5: 9 gives 10, 10 gives 15, and 20 on the Cougar Plus gives 15 + 10 * 5 = 65. The
// Lynx uses 50 mm/s a step: 120 / 50 is cut down to 2, while 30 / 50 would be 0 and is raised to
// 1. A Lynx setting outside 1 to 12, such as 0 or 13, gives 200.
TEST(BlackCatEntry, SpeedConversionsPerModel)
{
    CQV_MivoCutter_BlackCat c;
    struct Case {
        int64_t model;
        // Either "to speed" or "to mm/s". The loop compares with the first alone, so a mistyped
        // text would run the second conversion.
        const char* op;
        int64_t in, out;
    };
    const Case cases[] = {
        {0, "to speed", 15, 10}, {0, "to mm/s", 10, 15}, {0, "to mm/s", 9, 10},  {0, "to speed", 10, 9},
        {0, "to speed", 5, 4},   {2, "to mm/s", 20, 65}, {1, "to speed", 30, 1}, {1, "to speed", 120, 2},
        {1, "to mm/s", 13, 200}, {1, "to mm/s", 0, 200}, {1, "to mm/s", 12, 600},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.model) + " " + k.op + " " + std::to_string(k.in));
        // The model has to be set before converting, since the scale depends on it.
        c.SetModelIndex(k.model);
        EXPECT_EQ(std::string(k.op) == "to speed" ? c.MmPerSecToSpeed(k.in) : c.SpeedToMmPerSec(k.in), k.out);
    }
    CQV_String text;
    c.SetModelIndex(0);
    c.FormatSpeed(10, text);
    EXPECT_STREQ(text.GetString(), "15mm/s");
    c.SetModelIndex(1);
    c.FormatSpeed(12, text);
    EXPECT_STREQ(text.GetString(), "600mm/s");
}

TEST(GccICraftEntry, TextsRangesAndTheOneModel)
{
    CQV_MivoCutter_GccICraft c;
    // The entry has a fixed index of 23, and SelectModel accepts whatever text it is given without
    // changing it.
    EXPECT_EQ(c.GetModelIndex(), 23);
    EXPECT_TRUE(c.SelectModel(CQV_String("anything")));
    EXPECT_EQ(c.GetModelIndex(), 23);
    CQV_String text;
    // Speed goes in steps of 3 cm/s, so setting 4 reads 12 cm/s; force goes in steps of 5 g, so
    // setting 14 reads 70 g. The ranges below are in settings, not in these units: the force limit
    // of 70 is a setting.
    c.FormatSpeed(4, text);
    EXPECT_STREQ(text.GetString(), "12 cm/s");
    c.FormatForce(14, text);
    EXPECT_STREQ(text.GetString(), "70 g");
    int64_t lo = 0, hi = 0;
    c.GetSpeedRange(&lo, &hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 10);
    c.GetForceRange(&lo, &hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 70);
}

TEST(XyronEntry, RangesAndModelList)
{
    CQV_MivoCutter_Xyron c;
    int64_t lo = 0, hi = 0;
    c.GetSpeedRange(&lo, &hi);
    EXPECT_EQ(hi, 10);
    c.GetForceRange(&lo, &hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 33);
    DropListProbe probe;
    c.FillModelList(probe.list);
    ASSERT_EQ(probe.combo.count(), 1);
    EXPECT_EQ(probe.Text(0), "Wishblade");
}

// Points turned for the cutter, on a 12-inch-high cut area at 1016 units an inch.
TEST(XyronAndICraftEntries, PointsTurnedForTheCutter)
{
    // The rotation is global state that later tests would inherit, so it is copied here and put
    // back at the end. The checks in between are EXPECTs, which let the test run on to that last
    // line.
    const QV_CUT_ORIENTATION saved = g_MivoCutOrientation;
    CQV_MivoCutter_Xyron xyron;
    CQV_MivoCutter_GccICraft icraft;
    // The cut area is then 12 * 1016 = 12192 units high, and mirroring y = 200 gives 12192 - 200 =
    // 11992. The Xyron puts that value in x and the old x in y; the i-Craft keeps x and mirrors y.
    // The i-Craft's figures rest on the resolution its own record comes with.
    xyron.GetSettings()->m_nUnitsPerInchX = xyron.GetSettings()->m_nUnitsPerInchY = 1016;
    struct Case {
        const char* name;
        CQV_MivoCutter* cutter;
        int64_t angle;
        double x, y;
    };
    const Case cases[] = {
        {"Xyron unturned", &xyron, 0, 11992, 100},
        {"Xyron turned: unchanged", &xyron, 90, 100, 200},
        {"i-Craft unturned: y mirrored", &icraft, 0, 100, 11992},
        {"i-Craft turned: exchanged", &icraft, 90, 200, 100},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Sets the global angle and cut area that ToDeviceOrientation reads, so it has to come
        // before that call.
        Mivo_SetCutRotation(k.angle, 8.0, 12.0);
        double x = 100, y = 200;
        k.cutter->ToDeviceOrientation(&x, &y);
        EXPECT_DOUBLE_EQ(x, k.x);
        EXPECT_DOUBLE_EQ(y, k.y);
    }
    g_MivoCutOrientation = saved;
}

TEST(CutterEntriesDrivers, EachEntryMakesItsDriverBoundToIt)
{
    CQV_MivoCutter_Xyron xyron;
    CQV_MivoCutter_BlackCat blackCat;
    CQV_MivoCutter_GccICraft icraft;
    // The drivers are declared after the cutters they are bound to, so they are destroyed first.
    // The Xyron is expected to be served by the Silhouette driver.
    std::unique_ptr<CQV_MivoDevice> a(xyron.CreateDevice()), b(blackCat.CreateDevice()), c(icraft.CreateDevice());
    EXPECT_NE(dynamic_cast<CQV_MivoDeviceSilhouette*>(a.get()), nullptr);
    EXPECT_NE(dynamic_cast<CQV_MivoDeviceBlackCatHpgl*>(b.get()), nullptr);
    EXPECT_NE(dynamic_cast<CQV_MivoDeviceGccICraft*>(c.get()), nullptr);
    EXPECT_EQ(a->GetCutter(), &xyron);
    EXPECT_EQ(b->GetCutter(), &blackCat);
    EXPECT_EQ(c->GetCutter(), &icraft);
}

// A listed cutter that cuts nothing and says nothing misleads: the Cricut's driver opens
// nothing, fails its send, and the entry has no material presets.
TEST(CricutEntry, DriverFailsToOpenAndSendsNothing)
{
    CQV_MivoCutter_Cricut c;
    std::unique_ptr<CQV_MivoDevice> d(c.CreateDevice());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetCutter(), &c);
    EXPECT_FALSE(d->Open());
    EXPECT_FALSE(d->SendCommands(nullptr));
    // A driver may answer null here, so a caller has to check before using the builder.
    EXPECT_EQ(d->CreateCommandBuilder(), nullptr);
    EXPECT_EQ(c.GetMaterialPresetManager(), nullptr);
    EXPECT_TRUE(c.m_SettingsList.empty());
    EXPECT_FALSE(d->CutJob(c.GetSettings(), nullptr));
}

TEST(CutterCatalogue, OffersTheNewEntriesAndNotTheCricut)
{
    CQV_MivoCutterList list(QV_CUTTER_LIST_CATALOGUE);
    Mivo_AddDefaultCutters(&list);
    const char* offered[] = {"xyron", "blackcat", "gccicraft"};
    for (const char* key : offered) {
        SCOPED_TRACE(key);
        EXPECT_NE(list.FindByKey(CQV_String(key)), nullptr);
    }
    EXPECT_EQ(list.FindByKey(CQV_String("cricut")), nullptr);
    // Every member the catalogue offers is found by its key, has a record and makes a
    // driver bound to it.
    for (CQV_MivoCutter* c : list.m_Cutters) {
        SCOPED_TRACE(c->m_Key.GetString());
        // Getting the same pointer back also shows that the keys are unique: with two equal keys,
        // a search would answer one entry for both.
        EXPECT_EQ(list.FindByKey(c->m_Key), c);
        EXPECT_NE(c->GetSettings(), nullptr);
        std::unique_ptr<CQV_MivoDevice> d(c->CreateDevice());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GetCutter(), c);
    }
    // Comes after the loop because it empties the list that the loop walks; the drivers made there
    // are gone by now.
    list.Clear(true);
}

// The i-Craft's record: reached over USB or AirPrint, its lists with their unit, and a
// pen that gets no blade offset whatever index the tool keeps.
TEST(GccICraftRecord, ResetListsPresetsAndBladeCommand)
{
    CQV_MivoCutter_GccICraft c;
    // A reference into c, so what is changed below is the record the entry itself uses.
    CQV_MivoCutterSettings_GccICraft& s = c.m_Settings;
    EXPECT_STREQ(s.GetModelKey().GetString(), "i-Craft");
    EXPECT_EQ(s.m_ConnectionMask, QV_CONN_USB | QV_CONN_AIRPRINT);
    EXPECT_EQ(s.m_nSensorOffsetX, 0);
    EXPECT_EQ(s.m_nLaserOffsetX, 0);
    EXPECT_EQ(s.m_nUnitsPerInch, 1016);
    EXPECT_EQ(s.m_Tool0.m_nBladeOffsetIndex, 2);
    EXPECT_DOUBLE_EQ(s.m_Tool0.m_dBladeOffset, 12.0);
    EXPECT_EQ(s.m_Tool0.m_nHolder, QV_HOLDER_BLADE);
    EXPECT_TRUE(s.m_bUseSoftwareSpeedForce);
    EXPECT_EQ(s.m_Serial.nBaudRate, 9600);
    EXPECT_EQ(s.m_Serial.nFlowControl, 4);
    EXPECT_EQ(s.GetRegMarksReadMode(), 2);
    EXPECT_EQ(s.GetRegMarks(), &s.m_ICraftMarks);
    // The mark set index is kept by a reset.
    s.m_nRegMarkType = 5;
    // The value 5 is set just before, so finding it after a full reset shows that this field is
    // left out of the reset.
    s.ResetDefaults(QV_RESET_ALL);
    EXPECT_EQ(s.m_nRegMarkType, 5);
    // Only the groups asked for.
    s.m_Tool0.m_nHolder = QV_HOLDER_PEN;
    // The holder is a blade after construction, so a pen that survives shows that the compensation
    // group does not touch it.
    s.ResetDefaults(QV_RESET_COMPENSATION);
    EXPECT_EQ(s.m_Tool0.m_nHolder, QV_HOLDER_PEN);

    struct Case {
        int32_t holder;
        int64_t index;
        const char* command;
    };
    // The first two rows keep the same index 5 and differ just in the holder: the blade sends
    // 0.500 and the pen 0.000. The third shows that a blade's value follows its index, with 2
    // giving 0.250.
    const Case cases[] = {{QV_HOLDER_PEN, 5, "TO0.000;"}, {QV_HOLDER_BLADE, 5, "TO0.500;"}, {QV_HOLDER_BLADE, 2, "TO0.250;"}};
    for (const Case& k : cases) {
        s.m_Tool0.m_nHolder = k.holder;
        s.m_Tool0.m_nBladeOffsetIndex = k.index;
        CQV_String text;
        s.GetBladeOffsetCommand(0, text);
        EXPECT_STREQ(text.GetString(), k.command);
    }
    CQV_String quality;
    s.m_Tool0.m_nQuality = 1;
    s.GetQualityCommand(0, quality);
    EXPECT_STREQ(quality.GetString(), "AS0.7;");

    DropListProbe blades, overcuts;
    s.FillBladeOffsetList(blades.list);
    s.FillOvercutList(overcuts.list);
    // The count is asserted before entry 7, the last of the eight, is read.
    ASSERT_EQ(blades.combo.count(), 8);
    EXPECT_EQ(blades.Text(1), "0.175 mm");
    EXPECT_EQ(blades.Text(7), "1.0 mm");
    ASSERT_EQ(overcuts.combo.count(), 13);
    EXPECT_EQ(overcuts.Text(2), "0.50 mm");

    CQV_MivoBladePresetManager* m = s.GetBladePresetManager();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->GetStandardCount(), 3);
    // The two cutting presets carry offset indexes 2 and 5, the ones used in the commands above;
    // the drawing preset carries 0.
    EXPECT_EQ(m->GetStandardAt(0)->m_nBladeOffsetIndex, 2);
    EXPECT_EQ(m->GetStandardAt(1)->m_nBladeOffsetIndex, 5);
    EXPECT_EQ(m->GetStandardAt(2)->m_nType, QV_PRESET_DRAW);
    EXPECT_EQ(m->GetStandardAt(2)->m_nBladeOffsetIndex, 0);
    EXPECT_STREQ(m->GetStandardAt(2)->m_Name.GetString(), CQV_String(1360UL).GetString());
}

}  // namespace

// The per-model settings of the KNK, Vinyl Express, Janome and Master Vinyl Cutter
// brands, as their members build and register them: dialog sections, switches, reset
// values by group, mark sets and built-in presets.
#include "app/cutting/settings/CQV_MivoCutterSettings_HpglBrands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cutting/models/CQV_MivoCutter_Janome.h"
#include "app/cutting/models/CQV_MivoCutter_Knk.h"
#include "app/cutting/models/CQV_MivoCutter_MasterVinylCutter.h"
#include "app/cutting/models/CQV_MivoCutter_VinylExpress.h"
#include "app/records/CQV_MivoBladePreset.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"

namespace hpgl_brand_settings_test {

// One row of the construction table. The settings pointer leads into a member object on the test's
// stack, so a row is valid only while that object lives.
struct Expected {
    const char* name;
    CQV_MivoCutterSettings* settings;
    // Bits that must be present. Further bits in the record's own mask do not fail the row.
    uint64_t dialogBits;
    int64_t modelOptions;
    // The first flag stands for three switches at once: print and cut, layer list and job area. A
    // model that sets them differently needs columns of its own.
    bool switches, laserPointer;
    // This pair is compared with the sensor offsets and again with the laser offsets, so it fits
    // only models where both are equal.
    int64_t sensorX, sensorY;
    // Compared exactly, unlike dialogBits. 0x9 means bits 0 and 3 and nothing else.
    int64_t connections;
    int64_t flow, baud;
    bool softwareSpeed;
    CQV_MivoCutterSettings::CUTMODE_TYPE cutMode;
    int readMode;
    // Whether GetRegMarks returns a set at all. It does not follow from readMode: the last row has
    // read mode 0 and still has marks.
    bool ownMarks;
};

// The test calls no reset itself. The values must be there as soon as the four members are
// constructed, which covers both the registration and the reset behind it.
TEST(HpglBrandSettings, ConstructionAndResetWithAllGroups)
{
    // The members are declared before the table because its rows take addresses inside them.
    CQV_MivoCutter_Knk knk;
    CQV_MivoCutter_VinylExpress ve;
    CQV_MivoCutter_Janome janome;
    CQV_MivoCutter_MasterVinylCutter mvc;
    constexpr auto kW = CQV_MivoCutterSettings::CUTMODE_WYSIWYG;
    const Expected cases[] = {
        {"KNK Groove-E", &knk.m_Groovee, 0x8207, 2, true, false, 572, 952, 0x9, 5, 57600, true, kW, 1, true},
        {"KNK Maxx", &knk.m_Maxx, 0x8207, 2, true, false, 572, 952, 0x9, 5, 57600, true, kW, 1, true},
        {"KNK MaxxAir", &knk.m_MaxxAir, 0x8207, 2, true, false, 572, 952, 0x9, 5, 38400, true, kW, 1, true},
        {"KNK XL", &knk.m_Xl, 0x8207, 2, true, false, 572, 952, 0x9, 5, 57600, true, kW, 1, true},
        {"KNK Zing", &knk.m_Zing, 0x8207, 2, true, true, 40, 910, 0x9, 5, 57600, true, kW, 1, true},
        {"KNK Zing Air", &knk.m_ZingAir, 0x8207, 2, true, true, 40, 910, 0x9, 5, 57600, true, kW, 1, true},
        {"Vinyl Express Lynx", &ve.m_Lynx, 0x8003, 0, false, false, 445, 445, 0x1, 12, 9600, false, kW, 0, false},
        {"Vinyl Express Q Series", &ve.m_Q, 0x8003, 0, false, false, 445, 445, 0x1, 12, 9600, false, kW, 0, false},
        {"Vinyl Express QE", &ve.m_QE, 0x8003, 0, false, false, 445, 445, 0x1, 12, 9600, false, kW, 0, false},
        {"Vinyl Express R Series", &ve.m_R, 0x8003, 0, false, false, 445, 445, 0x1, 12, 9600, false, kW, 0, false},
        {"Janome", &janome.m_Settings, 0x800B, 8, true, false, 0, 0, 0x9, 4, 38400, true, kW, 1, true},
        {"Master Vinyl Cutter", &mvc.m_Settings, 0x8003, 0, false, false, 445, 445, 0x1, 6, 9600, false,
         CQV_MivoCutterSettings::CUTMODE_ORIGIN, 0, true},
    };
    // The row name goes into the trace, so a failed check in this shared body tells which model it
    // belongs to.
    for (const Expected& e : cases) {
        SCOPED_TRACE(e.name);
        CQV_MivoCutterSettings& s = *e.settings;
        // Masking first makes this a subset test: a row asking for 0x8003 also accepts a record
        // that holds 0x800B.
        EXPECT_EQ(s.m_DialogOptions & e.dialogBits, e.dialogBits);
        EXPECT_EQ(s.m_ExtraOptions, e.modelOptions);
        EXPECT_EQ(s.m_bPrintCutSwitch, e.switches);
        EXPECT_EQ(s.m_bLayerListSwitch, e.switches);
        EXPECT_EQ(s.m_bJobAreaSwitch, e.switches);
        EXPECT_EQ(s.m_bHasLaserPointer, e.laserPointer);
        // The plain HPGL reset gives the sensor 952 by 572 and the laser 572 by 952. None of these
        // rows has that sensor pair, so a brand that stops writing its own offsets fails here.
        EXPECT_EQ(s.m_nSensorOffsetX, e.sensorX);
        EXPECT_EQ(s.m_nSensorOffsetY, e.sensorY);
        EXPECT_EQ(s.m_nLaserOffsetX, e.sensorX);
        EXPECT_EQ(s.m_nLaserOffsetY, e.sensorY);
        // 1016 units per inch is 40 units per millimetre. From here to the overcut the expected
        // values are the same for every row, so they are written out instead of taking columns.
        EXPECT_EQ(s.m_nUnitsPerInchX, 1016);
        EXPECT_EQ(s.m_nCompBladeWidth, 28);
        EXPECT_EQ(s.m_nCompMinAngle, 33);
        EXPECT_DOUBLE_EQ(s.m_Tool0.m_dBladeOffset, 12.0);
        EXPECT_DOUBLE_EQ(s.m_Tool0.m_dOvercut, 40.0);
        EXPECT_EQ(s.m_ConnectionMask, e.connections);
        EXPECT_EQ(s.m_nConnectionKind, QV_PORT_USB);
        EXPECT_EQ(s.m_Serial.nFlowControl, e.flow);
        EXPECT_EQ(s.m_Serial.nBaudRate, e.baud);
        // 0x11 is the ASCII XON control character of software flow control. It is expected in
        // every record, whatever flow control value the row has.
        EXPECT_EQ(s.m_Serial.chXon, 0x11);
        EXPECT_EQ(s.m_bUseSoftwareSpeedForce, e.softwareSpeed);
        EXPECT_EQ(s.m_nCutMode, e.cutMode);
        EXPECT_EQ(s.GetRegMarksReadMode(), e.readMode);
        // Comparing both sides as booleans lets one column cover the models with a mark set and
        // those without.
        EXPECT_EQ(s.GetRegMarks() != nullptr, e.ownMarks);
    }
    // Values checked for a single record stand after the loop, not in a column that would be empty
    // for the other models.
    EXPECT_EQ(knk.m_Zing.m_Serial.nTcpPort, 8080);
    EXPECT_EQ(mvc.m_Settings.m_nCommandLanguage, 1);
    // The Janome's print and cut reads the standard set, the second of its two.
    EXPECT_EQ(janome.m_Settings.GetRegMarks(), janome.m_Settings.GetMarkSet(1));
    // The cast checks the run-time class of the set. It also gives null when set 0 is absent, so
    // both mistakes fail here.
    EXPECT_NE(dynamic_cast<CQV_MivoRegMarks_Koala*>(janome.m_Settings.GetMarkSet(0)), nullptr);
}

// Each step puts a value into a field that the reset would not leave there, resets chosen groups
// and then looks whether the field was rewritten or kept.
TEST(HpglBrandSettings, GroupsOfTheReset)
{
    CQV_MivoCutter_Knk knk;
    CQV_MivoCutter_VinylExpress ve;
    CQV_MivoCutter_Janome janome;
    CQV_MivoCutter_MasterVinylCutter mvc;
    // One record of each member stands for its brand.
    for (CQV_MivoCutterSettings* s :
         std::vector<CQV_MivoCutterSettings*>{&knk.m_Zing, &ve.m_QE, &janome.m_Settings, &mvc.m_Settings}) {
        SCOPED_TRACE(s->GetModelKey().GetString());
        // No version handles the jog group; the connection kinds are reset whatever the mask.
        s->m_nJogSteps[0] = 77;
        // Serial differs from the USB that the reset writes. Starting from USB, the check below
        // would pass even if the reset left the field alone.
        s->m_nConnectionKind = QV_PORT_SERIAL;
        s->m_ConnectionMask = 0xFF;
        // Only the jog bit is passed, so the connection fields cannot owe their change to a group
        // bit of their own.
        s->ResetDefaults(QV_RESET_JOG);
        EXPECT_EQ(s->m_nJogSteps[0], 77);
        EXPECT_EQ(s->m_nConnectionKind, QV_PORT_USB);
        // The restored mask depends on the brand, 0x9 or 0x1 in the construction table, so the
        // loop only checks that 0xFF is gone.
        EXPECT_NE(s->m_ConnectionMask, 0xFF);
        // Only the Janome's reset sets the mark set index.
        s->m_nRegMarkType = 1;
        s->ResetDefaults(QV_RESET_PRINT_AND_CUT);
        // The starting value 1 differs from the 3 that one record writes, so a kept field and a
        // rewritten one can be told apart.
        EXPECT_EQ(s->m_nRegMarkType, s == &janome.m_Settings ? 3 : 1);
    }
    // Both fields are moved off their reset values first: the cut mode away from origin, the
    // command language from 1 to 2.
    mvc.m_Settings.m_nCutMode = CQV_MivoCutterSettings::CUTMODE_WYSIWYG;
    mvc.m_Settings.m_nCommandLanguage = 2;
    // The groups are bit flags, so one call with two of them joined must restore both fields.
    mvc.m_Settings.ResetDefaults(QV_RESET_CUT_MODE | QV_RESET_COMMAND_LANGUAGE);
    EXPECT_EQ(mvc.m_Settings.m_nCutMode, CQV_MivoCutterSettings::CUTMODE_ORIGIN);
    EXPECT_EQ(mvc.m_Settings.m_nCommandLanguage, 1);
    // The KNK's origin group also clears the tool offset.
    knk.m_Xl.m_nToolOffsetX = 9;
    // Nine is a value the reset never writes. Only the origin bit is passed, so the zero below
    // must come from that group.
    knk.m_Xl.ResetDefaults(QV_RESET_ORIGIN);
    EXPECT_EQ(knk.m_Xl.m_nToolOffsetX, 0);
}

// Checks the sizes, the current entry and the custom entry of the material lists, then the two
// leading blades. The rows of the material lists are compared one by one in the last test.
TEST(HpglBrandSettings, BuiltInPresets)
{
    CQV_MivoCutter_Knk knk;
    CQV_MivoCutter_Janome janome;
    CQV_MivoCutter_VinylExpress ve;
    struct Case {
        const char* name;
        CQV_MivoCutterSettings* settings;
        // Counts the standard entries with the pen included, where the model has one. The custom
        // entry is not among them.
        int64_t count;
        const char* current;
        // The custom entry has numbers of its own and need not copy the current one. On m_Zing it
        // is speed 10 and force 50, while the current "Cardstock (Thin)" has 10 and 60.
        int64_t customSpeed, customForce;
    };
    const Case cases[] = {
        {"Groove-E", &knk.m_Groovee, 19, "Cardstock (Thin)", 4, 80},
        {"MaxxAir: the third of three added as current", &knk.m_MaxxAir, 20, "Cardstock (Thin)", 68, 55},
        {"XL", &knk.m_Xl, 10, "Cardstock (Thin)", 8, 14},
        {"Zing", &knk.m_Zing, 22, "Cardstock (Thin)", 10, 50},
        {"Zing Air", &knk.m_ZingAir, 22, "Cardstock (Thin)", 10, 50},
        {"Janome: no pen", &janome.m_Settings, 9, "Cardstock (Medium)", 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No load call is needed here: constructing the member has already filled the managers.
        // Records built without an owner must load their presets explicitly.
        CQV_MivoCutMaterialPresetManager* m = c.settings->GetMaterialPresetManager();
        // A failed ASSERT leaves the whole test function, not just this round, so the models after
        // it are not checked in that run.
        ASSERT_EQ(m->GetStandardCount(), c.count);
        EXPECT_STREQ(m->GetCurrent(nullptr)->m_Name.GetString(), c.current);
        EXPECT_EQ(m->GetCustom(nullptr)->m_nSpeed, c.customSpeed);
        EXPECT_EQ(m->GetCustom(nullptr)->m_nPressure, c.customForce);
        CQV_MivoBladePresetManager* blades = c.settings->GetBladePresetManager();
        // At least two, because entries 0 and 1 are read next. A model may add more blades after
        // them.
        ASSERT_GE(blades->GetStandardCount(), 2);
        EXPECT_STREQ(blades->GetStandardAt(0)->m_Name.GetString(), "Blade");
        // The same 12 and 40 that the reset puts into m_Tool0, so choosing the first blade agrees
        // with a freshly reset tool.
        EXPECT_EQ(blades->GetStandardAt(0)->m_nBladeOffset, 12);
        EXPECT_EQ(blades->GetStandardAt(0)->m_nOvercut, 40);
        EXPECT_STREQ(blades->GetStandardAt(1)->m_Name.GetString(), "Pen");
    }
    // "Fabric (Denim)" on a Zing takes four passes; its pen lifts at speed 10.
    CQV_MivoCutMaterialPresetManager* zing = knk.m_Zing.GetMaterialPresetManager();
    // Indexes count from zero: 5 is the sixth entry and 21 the last of the 22. Adding an entry
    // before either one shifts it and breaks these checks.
    EXPECT_STREQ(zing->GetStandardAt(5)->m_Name.GetString(), "Fabric (Denim)");
    EXPECT_EQ(zing->GetStandardAt(5)->m_nPasses, 4);
    EXPECT_STREQ(zing->GetStandardAt(21)->m_Name.GetString(), "Pen");
    // The pen is the entry that draws instead of cutting, which the type records apart from the
    // name.
    EXPECT_EQ(zing->GetStandardAt(21)->m_nType, QV_PRESET_DRAW);
    EXPECT_EQ(zing->GetStandardAt(21)->m_nMoveSpeed, 10);
    // The Vinyl Express series keep the base's presets, the same for each.
    EXPECT_EQ(ve.m_Lynx.GetMaterialPresetManager()->GetStandardCount(),
              ve.m_R.GetMaterialPresetManager()->GetStandardCount());
}

// Every built-in material entry of each model, in the order the model adds them:
// name, speed, force, passes, and for the pen its up speed. The pen draws, every
// other entry cuts.
struct Entry {
    // Compared with the preset's name character by character, so brackets, inch marks and spacing
    // count.
    const char* name;
    int64_t speed, force, passes;
    // The default lets a row end after its passes. Only the pen rows give a fifth number.
    int64_t upSpeed = -1;  // -1: the entry sets none
};
// Shared by two models, 19 rows for each. If one of them gets a different entry, it needs a table
// of its own.
const Entry kGrooveeAndMaxx[] = {
        {"Cardstock (Thin)", 4, 80, 1},
        {"Cardstock (Medium)", 4, 95, 1},
        {"Cardstock (Thick)", 4, 110, 2},
        {"Craft Plastic (0.02\")", 2, 160, 2},
        {"Fabric (Cotton)", 8, 130, 2},
        {"Felt (Wool Blend)", 4, 100, 3},
        {"Craft Foam", 3, 25, 2},
        {"Gum Paste", 2, 15, 1},
        {"Grungeboard", 2, 160, 2},
        {"Heat Transfer Vinyl", 3, 60, 1},
        {"Magnet (Self Adhesive)", 5, 90, 2},
        {"Mylar (0.007\")", 5, 110, 2},
        {"Paper (Copy/Printer)", 6, 50, 1},
        {"Rhinestone (Green Rubber)", 4, 75, 2},
        {"Rhinestone (Flock)", 4, 80, 1},
        {"Shrinky Dink", 3, 130, 1},
        {"Vellum (Light)", 7, 60, 1},
        {"Vinyl", 5, 30, 1},
        {"Pen", 4, 40, 1, 4},
};
// The current entry of this model is the third row, not the first. Its 68 and 55 are also the
// values of the custom entry.
const Entry kMaxxAir[] = {
        {"Acetate (5 mil)", 88, 55, 1},
        {"Aluminum (Soca Can)", 11, 170, 1},
        {"Cardstock (Thin)", 68, 55, 1},
        {"Cardstock (Medium)", 68, 75, 1},
        {"Cardstock (Thick)", 48, 95, 1},
        {"Chipboard (0.02\")", 48, 120, 2},
        {"Chipboard (0.03\")", 28, 175, 2},
        {"Craft Foam", 48, 10, 1},
        {"Craft Plastic (0.02\")", 48, 180, 2},
        {"Fabric (Cotton)", 48, 75, 2},
        {"Fabric (Denim)", 48, 160, 2},
        {"Felt (Wool Blend)", 32, 75, 1},
        {"Magnet (0.035\")", 68, 180, 1},
        {"Paper (Copy/Printer)", 48, 15, 1},
        {"Posterboard", 88, 75, 1},
        {"Rhinestone (Flock)", 20, 60, 2},
        {"Vellum (Light)", 88, 20, 1},
        {"Vellum (Heavy)", 88, 70, 1},
        {"Vinyl", 68, 10, 1},
        {"Pen", 50, 40, 1, 50},
};
// The shortest of the tables with a pen, 10 rows. The first row's 8 and 14 are repeated by the
// custom entry.
const Entry kXl[] = {
        {"Cardstock (Thin)", 8, 14, 1},
        {"Cardstock (Medium)", 8, 18, 1},
        {"Cardstock (Thick)", 8, 24, 2},
        {"Chipboard (0.02\")", 4, 27, 1},
        {"Chipboard (0.03\")", 4, 31, 2},
        {"Fabric (Cotton)", 8, 26, 2},
        {"Heat Transfer Vinyl", 8, 21, 1},
        {"Paper (Copy/Printer)", 8, 12, 1},
        {"Vellum (Light)", 8, 14, 1},
        {"Pen", 6, 10, 1, 6},
};
// The custom entry's 10 and 50 match no row here, so it cannot be derived from this table and is
// given apart in the test below.
const Entry kZing[] = {
        {"Cardstock (Thin)", 10, 60, 1},
        {"Cardstock (Medium)", 10, 90, 1},
        {"Cardstock (Thick)", 9, 120, 2},
        {"Chipboard (0.02\")", 9, 140, 1},
        {"Chipboard (0.03\")", 9, 140, 2},
        {"Fabric (Denim)", 9, 150, 4},
        {"Fabric (Cotton)", 9, 85, 2},
        {"Felt (Wool Blend)", 9, 80, 2},
        {"Craft Foam", 9, 10, 2},
        {"Icing Sheets", 10, 40, 1},
        {"Heat Transfer Vinyl", 10, 40, 1},
        {"Leather (0.035\")", 9, 100, 2},
        {"Mylar (0.007\")", 10, 90, 1},
        {"Mylar (0.009\")", 9, 100, 2},
        {"Paper (20 lb Copy)", 10, 30, 1},
        {"Posterboard", 10, 120, 2},
        {"Rhinestone Flock", 10, 85, 2},
        {"Shrink Film", 10, 130, 2},
        {"Vellum (Medium)", 10, 75, 1},
        {"Vellum (Heavy)", 10, 90, 1},
        {"Vinyl (Wall,Decal)", 10, 20, 1},
        {"Pen", 9, 20, 1, 10},
};
// Names, order, forces and passes are those of kZing and only the speeds differ: 10 becomes 16, 9
// becomes 11, and the pen goes from 9 to 10 with its up speed still 10. A change to a force or to
// the order in one table probably concerns the other too.
const Entry kZingAir[] = {
        {"Cardstock (Thin)", 16, 60, 1},
        {"Cardstock (Medium)", 16, 90, 1},
        {"Cardstock (Thick)", 11, 120, 2},
        {"Chipboard (0.02\")", 11, 140, 1},
        {"Chipboard (0.03\")", 11, 140, 2},
        {"Fabric (Denim)", 11, 150, 4},
        {"Fabric (Cotton)", 11, 85, 2},
        {"Felt (Wool Blend)", 11, 80, 2},
        {"Craft Foam", 11, 10, 2},
        {"Icing Sheets", 16, 40, 1},
        {"Heat Transfer Vinyl", 16, 40, 1},
        {"Leather (0.035\")", 11, 100, 2},
        {"Mylar (0.007\")", 16, 90, 1},
        {"Mylar (0.009\")", 11, 100, 2},
        {"Paper (20 lb Copy)", 16, 30, 1},
        {"Posterboard", 16, 120, 2},
        {"Rhinestone Flock", 16, 85, 2},
        {"Shrink Film", 16, 130, 2},
        {"Vellum (Medium)", 16, 75, 1},
        {"Vellum (Heavy)", 16, 90, 1},
        {"Vinyl (Wall,Decal)", 16, 20, 1},
        {"Pen", 10, 20, 1, 10},
};
// Nine cutting entries and no pen, so the draw type is not expected for this model. Every speed is
// 50 and only the force varies.
const Entry kJanome[] = {
        {"Cardstock (Medium)", 50, 45, 1},
        {"Cardstock (Heavy)", 50, 55, 1},
        {"Craft Foam", 50, 65, 1},
        {"Fabric (Light)", 50, 45, 1},
        {"Fabric (Heavy)", 50, 50, 1},
        {"Magnet", 50, 65, 1},
        {"Paper (Copy/Printer)", 50, 20, 1},
        {"Vellum (Light)", 50, 25, 1},
        {"Vinyl", 50, 45, 1},
};

// Taking the array by reference keeps its length, which the compiler deduces as N. Tables of
// different lengths thus become one vector type and fit the same field.
template <size_t N>
std::vector<Entry> Rows(const Entry (&list)[N])
{
    // The array decays to a pointer, and the two pointers serve as the begin and end of the copy.
    return std::vector<Entry>(list, list + N);
}

// Walks each model's list by index against its table, so a missing, extra, changed or moved entry
// is reported.
TEST(HpglBrandSettings, EveryBuiltInMaterialEntryInOrder)
{
    CQV_MivoCutter_Knk knk;
    CQV_MivoCutter_Janome janome;
    const struct {
        const char* name;
        CQV_MivoCutterSettings* settings;
        // Each model gets its own copy of the rows, even where two models use the same table.
        std::vector<Entry> entries;
        int64_t customSpeed, customForce;
    } models[] = {
        {"Groove-E", &knk.m_Groovee, Rows(kGrooveeAndMaxx), 4, 80},
        {"Maxx", &knk.m_Maxx, Rows(kGrooveeAndMaxx), 4, 80},
        {"MaxxAir", &knk.m_MaxxAir, Rows(kMaxxAir), 68, 55},
        {"XL", &knk.m_Xl, Rows(kXl), 8, 14},
        {"Zing", &knk.m_Zing, Rows(kZing), 10, 50},
        {"Zing Air", &knk.m_ZingAir, Rows(kZingAir), 10, 50},
        {"Janome", &janome.m_Settings, Rows(kJanome), 50, 50},
    };
    for (const auto& m : models) {
        SCOPED_TRACE(m.name);
        CQV_MivoCutMaterialPresetManager* presets = m.settings->GetMaterialPresetManager();
        // The count is settled before the loop, so an extra entry at the end is noticed and no
        // index runs past the list. The cast matches the signed count with the unsigned vector
        // size.
        ASSERT_EQ(presets->GetStandardCount(), static_cast<int64_t>(m.entries.size()));
        for (size_t i = 0; i < m.entries.size(); ++i) {
            const Entry& e = m.entries[i];
            // Nested in the model's trace, so a failure shows both the model and the entry.
            SCOPED_TRACE(e.name);
            const CQV_MivoCutMaterialPreset* p = presets->GetStandardAt(static_cast<int64_t>(i));
            ASSERT_NE(p, nullptr);
            // The checks on one entry do not stop the test. Two swapped entries therefore show up
            // as wrong names at both places.
            EXPECT_STREQ(p->m_Name.GetString(), e.name);
            EXPECT_EQ(p->m_nSpeed, e.speed);
            EXPECT_EQ(p->m_nPressure, e.force);
            EXPECT_EQ(p->m_nPasses, e.passes);
            // The name is made a std::string because comparing the bare character pointers would
            // compare addresses, not text.
            EXPECT_EQ(p->m_nType, std::string(e.name) == "Pen" ? QV_PRESET_DRAW : QV_PRESET_CUT);
            // Rows with the default -1 make no statement about the up speed, and the field is not
            // looked at for them.
            if (e.upSpeed >= 0) {
                // The preset must report the value as present as well as hold the right number.
                EXPECT_TRUE(p->Has(QV_MAT_MOVE_SPEED));
                EXPECT_EQ(p->m_nMoveSpeed, e.upSpeed);
            }
        }
        EXPECT_EQ(presets->GetCustom(nullptr)->m_nSpeed, m.customSpeed);
        EXPECT_EQ(presets->GetCustom(nullptr)->m_nPressure, m.customForce);
    }
}

}  // namespace hpgl_brand_settings_test

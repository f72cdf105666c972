// Every model the catalogue offers keeps a settings record of its own, which goes to
// the family's preference file and comes back equal, field by field, in a fresh
// catalogue; and the named defaults of the KNK, Vinyl Express, KNK Force and the
// configurable HPGL driver, as one table.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/app/records/CuttingTestDir_p.h"
#include "app/cutting/drivers/CQV_MivoDeviceHpglGeneric.h"
#include "app/cutting/models/CQV_MivoCutterCatalogue.h"
#include "app/cutting/models/CQV_MivoCutter_Knk.h"
#include "app/cutting/models/CQV_MivoCutter_KnkForce.h"
#include "app/cutting/models/CQV_MivoCutter_VinylExpress.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_HpglBrands.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Models.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_TwoTool.h"
#include "toolkit/core/CQV_Path.h"
#include "tests/toolkit/core/XmlMemory_p.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/QV_Resources.h"

namespace cutter_catalogue_settings_test {

// The values the family file keeps, in one comparable row.
std::vector<int64_t> Kept(CQV_MivoCutterSettings& s)
{
    // The order matters: places 6 and 7 are the origin offsets, which the round-trip test
    // overwrites by index for the KNK Force. A row is 29 values for the record and 11 more for
    // each tool, so a two-tool model gives 51. Doubles are multiplied by 100 and truncated, so 2.5
    // becomes 250.
    std::vector<int64_t> v = {s.m_nUnitsPerInchX, s.m_nUnitsPerInchY, s.m_nLaserOffsetX,   s.m_nLaserOffsetY,
                              s.m_nCompBladeWidth, s.m_nCompMinAngle, s.m_nOriginOffsetX, s.m_nOriginOffsetY,
                              s.m_nToolOffsetX,    s.m_nToolOffsetY,  s.m_nToolSurfaceHeight,
                              s.m_bUseSoftwareSpeedForce, s.m_nCutMode, s.m_bCutSelection, s.m_bMirrorH,
                              s.m_bMirrorV,        s.m_Serial.nSpeed, s.m_nConnectionKind, s.m_nCommandLanguage,
                              s.m_nRegMarkType,    s.m_nScoringPressure, s.m_bUseMoveSpeed, s.m_nMoveSpeed,
                              s.m_bUseSimpleSpeedForce, s.m_nJogSteps[3], s.m_nJogSteps[4],
                              s.m_nAfterCut,       static_cast<int64_t>(s.m_dAfterCutAdvance * 100), s.m_nCommSpeed};
    // Rows of records with different tool counts differ in length, so a tool lost on the way to
    // the file and back makes the comparison fail too.
    for (int64_t t = 0; t < s.m_nToolCount; ++t) {
        CQV_MivoCutterSettingsToolData* tool = s.GetToolData(t);
        v.insert(v.end(), {tool->m_nHolder, static_cast<int64_t>(tool->m_dBladeOffset * 100),
                           static_cast<int64_t>(tool->m_dOvercut * 100), tool->m_bForceCutDraw, tool->m_nSpeed,
                           tool->m_nUpSpeed, tool->m_nPressure, tool->m_nPasses, tool->m_nBladeOffsetIndex,
                           tool->m_nOvercutIndex, tool->m_nQuality});
    }
    return v;
}

// Values away from every model's defaults, different per model and per tool.
void Change(CQV_MivoCutterSettings& s, int64_t n)
{
    // n is the running number of the record, so neighbouring records get different values here: n
    // = 3 gives 903 and 904 units, and laser offsets of 303 and -203. The cut selection, the
    // vertical mirror and the connection kind are in Kept as well but are left as the model has
    // them.
    s.m_nUnitsPerInchX = 900 + n;
    s.m_nUnitsPerInchY = 901 + n;
    s.m_nLaserOffsetX = 300 + n;
    s.m_nLaserOffsetY = -200 - n;
    // The remainder keeps the width between 7 and 26 however many models there are; n = 20 gives 7
    // again.
    s.m_nCompBladeWidth = 7 + n % 20;
    s.m_nCompMinAngle = 41;
    s.m_nOriginOffsetX = 123;
    s.m_nOriginOffsetY = -45;
    s.m_nToolOffsetX = 11;
    s.m_nToolOffsetY = 22;
    s.m_nToolSurfaceHeight = 250;
    // Flipped rather than set, so it differs from the model's default whichever that is.
    s.m_bUseSoftwareSpeedForce = !s.m_bUseSoftwareSpeedForce;
    s.m_nCutMode = CQV_MivoCutterSettings::CUTMODE_CENTER;
    s.m_bMirrorH = true;
    s.m_Serial.nSpeed = 19200;
    s.m_nCommandLanguage = 1;
    s.m_nRegMarkType = 3;
    s.m_nScoringPressure = 9;
    s.m_bUseMoveSpeed = true;
    s.m_nMoveSpeed = 6;
    s.m_bUseSimpleSpeedForce = !s.m_bUseSimpleSpeedForce;
    s.m_nJogSteps[3] = 333;
    s.m_nJogSteps[4] = 777;
    s.m_nAfterCut = 1;
    // This and the tools' doubles are multiples of a quarter, which Kept's scaling by 100 turns
    // into exact whole numbers; a value with more decimals would lose its tail in the comparison.
    s.m_dAfterCutAdvance = 2.5;
    s.m_nCommSpeed = 0;
    for (int64_t t = 0; t < s.m_nToolCount; ++t) {
        CQV_MivoCutterSettingsToolData* tool = s.GetToolData(t);
        tool->m_nHolder = QV_HOLDER_PEN;
        // Adding t sets the tools apart, so values written to or read from the wrong tool show up:
        // tool 0 gets 21.5, kept as 2150, and tool 1 gets 22.5, kept as 2250.
        tool->m_dBladeOffset = 21.5 + static_cast<double>(t);
        tool->m_dOvercut = 3.25;
        tool->m_bForceCutDraw = true;
        tool->m_nSpeed = 5 + t;
        tool->m_nUpSpeed = 6 + t;
        tool->m_nPressure = 7 + t;
        tool->m_nPasses = 2 + t;
        tool->m_nBladeOffsetIndex = 3 + t;
        tool->m_nOvercutIndex = 1 + t;
        tool->m_nQuality = 1;
    }
}

// Fills a cutter list on construction and clears it on destruction, so each test starts from newly
// filled records. The list is a member and therefore exists before the constructor body fills it
// and until after the destructor body has cleared it.
struct Catalogue {
    Catalogue() { Mivo_AddDefaultCutters(&list); }
    ~Catalogue() { list.Clear(true); }
    CQV_MivoCutterList list{QV_CUTTER_LIST_CATALOGUE};
};

// Goes by the dynamic type rather than the model key; a null pointer gives false.
bool IsKnkForce(CQV_MivoCutterSettings* s) { return dynamic_cast<CQV_MivoCutterSettings_KnkForce*>(s) != nullptr; }

// No model falls back to another's record or to a bare base record; every model's
// values go to its family's file and come back equal in a fresh catalogue.
TEST(CutterCatalogueSettings, EveryModelsRecordIsItsOwnAndComesBackFromTheFile)
{
    CuttingTestDir dir;
    // The folder is a global setting and has to be in place before the first save. Both catalogues
    // use it, one to write and the other to read.
    Mivo_SetCutterPrefsFolder(CQV_Path(dir.Dir()));
    // One row per record in the order the first catalogue lists them; the second catalogue is
    // checked against it by position.
    std::vector<std::vector<int64_t>> expected;
    size_t models = 0;
    {
        // This catalogue lives in a block of its own and is gone before the second is built, so
        // the changed values can reach the second only through the files.
        Catalogue a;
        // Spans all the brands, while the set of keys below starts anew for each one. Two brands
        // may share a model key, as the three Koala brands in the preset table do, but no two
        // models may share a record.
        std::set<CQV_MivoCutterSettings*> seen;
        int64_t n = 0;
        for (CQV_MivoCutter* c : a.list.m_Cutters) {
            SCOPED_TRACE(c->m_Key.GetString());
            std::set<std::string> keys;
            for (CQV_MivoCutterSettings* s : c->m_SettingsList) {
                SCOPED_TRACE(s->GetModelKey().GetString());
                ASSERT_NE(s, nullptr);
                EXPECT_TRUE(seen.insert(s).second) << "a record shared by two models";
                EXPECT_TRUE(keys.insert(s->GetModelKey().GetString()).second) << "two models of one key";
                // typeid on the dereferenced pointer gives the object's real class, so a record
                // made directly from one of the two base classes fails here, while a class derived
                // from them passes.
                EXPECT_NE(typeid(*s), typeid(CQV_MivoCutterSettings));
                EXPECT_NE(typeid(*s), typeid(CQV_MivoCutterSettings_Hpgl));
                // n runs on across brands, so a record that ends up with its neighbour's values is
                // noticed even when the two belong to different families.
                Change(*s, n++);
                // Taken straight after the change and before the save, so it holds what was meant
                // to be written and not what the file made of it.
                expected.push_back(Kept(*s));
                // Change gave every record the origin offsets 123 and -45. For the KNK Force the
                // expected row gets zeros in their two places, in line with
                // KnkForceReadsNoOriginOffset below.
                if (IsKnkForce(s))
                    expected.back()[6] = expected.back()[7] = 0;  // read back always at 0, 0
                ++models;
            }
            // Saved once per brand, after the inner loop, when all of its models hold their
            // changed values.
            EXPECT_TRUE(c->SavePrefsFile());
        }
    }
    // Without a lower bound, an empty or half-filled catalogue would pass, since the loops would
    // then have little or nothing to compare.
    EXPECT_GT(models, 60u);
    Catalogue b;
    // Walks the expected rows in step with the records, which relies on both catalogues listing
    // brands and models in the same order.
    size_t i = 0;
    for (CQV_MivoCutter* c : b.list.m_Cutters) {
        SCOPED_TRACE(c->m_Key.GetString());
        EXPECT_TRUE(c->LoadPrefsFile());
        for (CQV_MivoCutterSettings* s : c->m_SettingsList) {
            SCOPED_TRACE(s->GetModelKey().GetString());
            // Leaves the test before expected[i] could be read past the end, should this catalogue
            // offer more records than the first.
            ASSERT_LT(i, expected.size());
            EXPECT_EQ(Kept(*s), expected[i]);
            ++i;
        }
    }
    // Catches the opposite case, a second catalogue with fewer records, which the loop alone would
    // let through.
    EXPECT_EQ(i, expected.size());
    // The setting is global and would otherwise still name this test's directory when later tests
    // run.
    Mivo_SetCutterPrefsFolder(CQV_Path(""));
}

// The named defaults of these models, one row each.
TEST(CutterCatalogueSettings, NamedDefaults)
{
    // The rows below point at records inside knk, and the brand record is given the address of ve,
    // so both have to live to the end of the test.
    CQV_MivoCutter_Knk knk;
    CQV_MivoCutter_VinylExpress ve;
    // Sensor and laser offsets have columns of their own although they are equal in each of these
    // rows, so a model that sets only one of the pair still fails.
    struct Row {
        const char* name;
        CQV_MivoCutterSettings* s;
        int64_t sensorX, sensorY, laserX, laserY, baud, flow, tcpPort;
    } rows[] = {
        {"Zing", &knk.m_Zing, 40, 910, 40, 910, 57600, 5, 8080},
        {"Zing Air", &knk.m_ZingAir, 40, 910, 40, 910, 57600, 5, 8080},
        {"MaxxAir", &knk.m_MaxxAir, 572, 952, 572, 952, 38400, 5, 8080},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.s->m_nSensorOffsetX, r.sensorX);
        EXPECT_EQ(r.s->m_nSensorOffsetY, r.sensorY);
        EXPECT_EQ(r.s->m_nLaserOffsetX, r.laserX);
        EXPECT_EQ(r.s->m_nLaserOffsetY, r.laserY);
        EXPECT_EQ(r.s->m_Serial.nSpeed, r.baud);
        EXPECT_EQ(r.s->m_Serial.nFlowControl, r.flow);
        EXPECT_EQ(r.s->m_Serial.nTcpPort, r.tcpPort);
        // 17 and 19 are the ASCII control codes DC1 and DC3, the usual XON and XOFF characters;
        // they hold for all the rows and so need no column.
        EXPECT_EQ(r.s->m_Serial.cXon, 17);
        EXPECT_EQ(r.s->m_Serial.cXoff, 19);
    }
    // The four series give the values of the brand's record reset as theirs are; only
    // their key differs. (The family's own "VinylExpress" record is its unlisted
    // fallback and keeps the base's values.)
    CQV_MivoCutterSettings_VinylExpress brand(&ve, "VinylExpress");
    // The reset comes first, then the material presets, then the list mode. The series are
    // compared with the result of these three steps, down to the number of presets.
    brand.Reset(QV_RESET_ALL);
    brand.LoadDefaultMaterialPresets();
    brand.GetMaterialPresetManager()->SetListMode(0);
    // Runs parallel to the keys below: entry k of one belongs to entry k of the other, so a new
    // series needs an entry in both and a higher loop bound.
    CQV_MivoCutterSettings* series[] = {&ve.m_Q, &ve.m_QE, &ve.m_R, &ve.m_Lynx};
    const char* keys[] = {"Q Series", "QE", "R Series", "Lynx"};
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(keys[k]);
        EXPECT_STREQ(series[k]->GetModelKey().GetString(), keys[k]);
        EXPECT_EQ(Kept(*series[k]), Kept(brand));
        // The sensor offset, flow control, connection mask, dialog options and preset count are
        // not part of the Kept row, so they are compared one by one.
        EXPECT_EQ(series[k]->m_nSensorOffsetX, brand.m_nSensorOffsetX);
        EXPECT_EQ(series[k]->m_Serial.nFlowControl, brand.m_Serial.nFlowControl);
        EXPECT_EQ(series[k]->m_ConnectionMask, brand.m_ConnectionMask);
        EXPECT_EQ(series[k]->m_DialogOptions, brand.m_DialogOptions);
        EXPECT_EQ(series[k]->GetMaterialPresetManager()->GetStandardCount(),
                  brand.GetMaterialPresetManager()->GetStandardCount());
    }
    // The loop shows only that the series agree with the brand; this pins the value itself, which
    // would otherwise be free to change in all five records together.
    EXPECT_EQ(brand.m_Serial.nFlowControl, 12);
    EXPECT_STREQ(ve.m_VinylExpress.GetModelKey().GetString(), "VinylExpress");
}

TEST(CutterCatalogueSettings, KnkForceReadsNoOriginOffset)
{
    CQV_MivoCutter_KnkForce force;
    CQV_MivoCutterSettings& s = *force.GetSettings();
    // box and boy are deliberately not zero: had they reached the origin offsets, these would read
    // 250 and -90 below. cma shows that the element was read at all, so the zeros do not come from
    // a reader that did nothing.
    ASSERT_TRUE(XmlWithFirstElement("<settings box=\"250\" boy=\"-90\" cma=\"37\"/>",
                                    [&](const CQV_XmlElement& e) { return s.ReadSettingsXml(e); }));
    EXPECT_EQ(s.m_nOriginOffsetX, 0);
    EXPECT_EQ(s.m_nOriginOffsetY, 0);
    EXPECT_EQ(s.m_nCompMinAngle, 37);  // the rest is read
    // The Force's reset: software speed and force on, the second tool offset, both tools.
    s.m_nCalibOffsetX = 5;
    // The calibration offset was set to 5 just before, so the zero expected below has to come from
    // this reset and not from a field that was zero all along.
    s.Reset(QV_RESET_ALL);
    EXPECT_TRUE(s.m_bUseSoftwareSpeedForce);
    EXPECT_EQ(s.m_nToolOffsetY, 1778);
    EXPECT_EQ(s.m_nCalibOffsetX, 0);
    // The caller owns the state it gets, hence the unique_ptr. The call goes through the base
    // class, so the cast below shows that the Force supplies its own state type.
    std::unique_ptr<CQV_MivoCutterSettings::SAVE_STATE> state(s.NewSaveState());
    EXPECT_NE(dynamic_cast<CQV_MivoCutterSettings_KnkForce::SAVE_STATE_KNKFORCE*>(state.get()), nullptr);
}

// The Force's built-in presets: each holder's own list of twenty materials and the pen,
// "Paper" current and given to the holder; "Blade" and "Pen" in the shared blade list.
TEST(CutterCatalogueSettings, KnkForceBuiltInPresetsOfBothHolders)
{
    CQV_MivoCutter_KnkForce force;
    CQV_MivoCutterSettings& s = *force.GetSettings();
    // speed serves for the cutting and the moving speed, and plungeLift for the plunge and the
    // lift speed, since the two of each pair are equal in these presets.
    struct Entry {
        const char* name;
        int64_t index, speed, pressure, passes, plungeLift, startDepth, endDepth;
    };
    // Nine of the 21 presets, each with its position in the list, so the order is checked as well
    // as the values. The materials take 0 to 19 and the pen comes last, at 20.
    const Entry entries[] = {
        {"Acetate - 5 mil", 0, 25, 50, 1, 40, 40, 40}, {"Aluminum 36 gauge", 1, 15, 50, 3, 25, 15, 35},
        {"Craft Foam - 0.07\"", 6, 25, 50, 1, 25, 12, 12}, {"Craft Plastic", 7, 25, 50, 5, 40, 85, 125},
        {"Magnet - 0.035\"", 14, 25, 50, 2, 40, 130, 140}, {"Paper", 15, 25, 50, 1, 40, 70, 70},
        {"Shrinky Dink", 17, 40, 50, 2, 40, 45, 55},      {"Vinyl", 19, 25, 50, 1, 40, 20, 20},
        {"Pen", 20, 25, 10, 1, 15, 35, 35},
    };
    // Both holders are put through the same checks, so their lists must agree in content; that
    // they are separate objects is checked after the loop.
    for (int64_t tool = 0; tool < 2; ++tool) {
        SCOPED_TRACE(tool);
        CQV_MivoCutMaterialPresetManager* m = s.GetToolMaterialPresetManager(tool);
        ASSERT_NE(m, nullptr);
        // An assertion and not an expectation, because the entries below index the list up to 20.
        ASSERT_EQ(m->GetStandardCount(), 21);
        for (const Entry& e : entries) {
            SCOPED_TRACE(e.name);
            const CQV_MivoCutMaterialPreset* p = m->GetStandardAt(e.index);
            ASSERT_NE(p, nullptr);
            EXPECT_STREQ(p->m_Name.GetString(), e.name);
            EXPECT_EQ(p->m_nSpeed, e.speed);
            EXPECT_EQ(p->m_nMoveSpeed, e.speed);
            EXPECT_EQ(p->m_nPressure, e.pressure);
            EXPECT_EQ(p->m_nPasses, e.passes);
            EXPECT_EQ(p->m_nPlungeSpeed, e.plungeLift);
            EXPECT_EQ(p->m_nLiftSpeed, e.plungeLift);
            EXPECT_EQ(p->m_nStartDepth, e.startDepth);
            EXPECT_EQ(p->m_nEndDepth, e.endDepth);
            // The type has no column: it follows from the name, the pen being the only drawing
            // preset among these entries.
            EXPECT_EQ(p->m_nType, std::string(e.name) == "Pen" ? QV_PRESET_DRAW : QV_PRESET_CUT);
        }
        const CQV_MivoCutMaterialPreset* current = m->GetCurrent(nullptr);
        ASSERT_NE(current, nullptr);
        EXPECT_STREQ(current->m_Name.GetString(), "Paper");
        // The custom preset has values of its own, different from those of "Paper" in speed (40
        // against 25) and start depth (80 against 70), so returning the current preset here by
        // mistake would fail.
        const CQV_MivoCutMaterialPreset* fallback = m->GetCustom(nullptr);
        EXPECT_EQ(fallback->m_nSpeed, 40);
        EXPECT_EQ(fallback->m_nMoveSpeed, 40);
        EXPECT_EQ(fallback->m_nPressure, 50);
        EXPECT_EQ(fallback->m_nPlungeSpeed, 20);
        EXPECT_EQ(fallback->m_nStartDepth, 80);
        // The holder took "Paper" and kept the blade values of its reset.
        const CQV_MivoCutterSettingsToolData* t = s.GetToolData(tool);
        // These are the numbers of the "Paper" entry above. The preset's move speed, also 25,
        // arrives as the tool's speed with the tool up.
        EXPECT_EQ(t->m_nSpeed, 25);
        EXPECT_EQ(t->m_nUpSpeed, 25);
        EXPECT_EQ(t->m_nPlungeSpeed, 40);
        EXPECT_EQ(t->m_nStartDepth, 70);
        // The same 12 and 40 as the "Blade" preset checked further down.
        EXPECT_DOUBLE_EQ(t->m_dBladeOffset, 12.0);
        EXPECT_DOUBLE_EQ(t->m_dOvercut, 40.0);
    }
    // The loop would also pass if both holders shared one manager, as it would then check the same
    // list twice.
    EXPECT_NE(s.GetToolMaterialPresetManager(0), s.GetToolMaterialPresetManager(1));
    CQV_MivoBladePresetManager* blades = s.GetToolBladePresetManager(0);
    // Stops the test before positions 0 and 1 are read from a list that is too short.
    ASSERT_EQ(blades->GetStandardCount(), 2);
    EXPECT_STREQ(blades->GetStandardAt(0)->m_Name.GetString(), "Blade");
    EXPECT_EQ(blades->GetStandardAt(0)->m_nBladeOffset, 12);
    EXPECT_EQ(blades->GetStandardAt(0)->m_nOvercut, 40);
    EXPECT_STREQ(blades->GetStandardAt(1)->m_Name.GetString(), "Pen");
    EXPECT_EQ(blades->GetStandardAt(1)->m_nType, QV_PRESET_DRAW);
}

// An index outside the two tools answers false and changes neither the tool nor the
// managers; 1 and 0 switch both.
TEST(CutterCatalogueSettings, SetToolIndexOfTheTwoToolModels)
{
    // The Force's record comes from its cutter, while the other two are built on their own with no
    // cutter behind them, so this test needs no catalogue.
    CQV_MivoCutter_KnkForce force;
    CQV_MivoCutterSettings_SilhouetteCameo3 cameo(nullptr);
    CQV_MivoCutterSettings_SilhouetteCurio curio(nullptr);
    // The casts give the braced list one element type; without them the three different pointer
    // types would not deduce to a list.
    for (CQV_MivoCutterSettings* s : {force.GetSettings(), static_cast<CQV_MivoCutterSettings*>(&cameo),
                                      static_cast<CQV_MivoCutterSettings*>(&curio)}) {
        SCOPED_TRACE(s->GetModelKey().GetString());
        // Starts from tool 1 rather than 0, so that a bad index that quietly fell back to the
        // first tool would show in the current tool and in the managers.
        ASSERT_TRUE(s->SetToolIndex(1));
        CQV_MivoBladePresetManager* blades = s->GetBladePresetManager();
        CQV_MivoCutMaterialPresetManager* materials = s->GetMaterialPresetManager();
        EXPECT_EQ(blades, s->GetToolBladePresetManager(1));
        EXPECT_EQ(materials, s->GetToolMaterialPresetManager(1));
        // 2 is the first index past the end and -1 lies below the range, so both bounds are tried.
        for (int64_t bad : {2, -1}) {
            EXPECT_FALSE(s->SetToolIndex(bad));
            EXPECT_EQ(s->m_nCurrentTool, 1);
            EXPECT_EQ(s->GetBladePresetManager(), blades);
            EXPECT_EQ(s->GetMaterialPresetManager(), materials);
            // Unlike the switch, the data lookup does not refuse a bad index: it answers with the
            // first tool's data, even though tool 1 is current here.
            EXPECT_EQ(s->GetToolData(bad), s->GetToolData(0));
        }
        ASSERT_TRUE(s->SetToolIndex(0));
        EXPECT_EQ(s->GetBladePresetManager(), s->GetToolBladePresetManager(0));
        // Gives the fallback check above its meaning: if both tools shared one data object, that
        // comparison would hold for any index.
        EXPECT_NE(s->GetToolData(1), s->GetToolData(0));
    }
    // The state is owned here, and the cast goes by the object's real type, as in the Force's
    // test.
    std::unique_ptr<CQV_MivoCutterSettings::SAVE_STATE> state(curio.NewSaveState());
    EXPECT_NE(dynamic_cast<CQV_MivoCutterSettings_SilhouetteCurio::SAVE_STATE_CURIO*>(state.get()), nullptr);
}

// Adds nothing to the driver, so what the test reads are the driver's own defaults.
class PlainGeneric : public CQV_MivoDeviceHpglGeneric {};

TEST(CutterCatalogueSettings, AFreshConfigurableHpglDriverStartsOnTheFtdiLine)
{
    PlainGeneric d;
    EXPECT_EQ(d.GetPortSettings().nKind, 0);
    EXPECT_EQ(d.GetPortSettings().nSpeed, 9600);
    EXPECT_EQ(d.GetPortSettings().nVendorId, 0x0403);
    EXPECT_EQ(d.GetPortSettings().nProductId, 0x6001);
    // Only the speed is filled in. The vendor id of 0 expected at the end shows that setting
    // replaces the whole record and does not merge it with the old one, which would have kept
    // 0x0403.
    QV_HPGL_PORT_SETTINGS other;
    other.nSpeed = 115200;
    d.SetPortSettings(other);
    EXPECT_EQ(d.GetPortSettings().nSpeed, 115200);
    EXPECT_EQ(d.GetPortSettings().nVendorId, 0);
}

} // namespace cutter_catalogue_settings_test

namespace cutter_catalogue_settings_test {

// One built-in material preset: name, speed, pressure, passes, type and, for the pens,
// the speed with the tool up.
struct Mat {
    // Null when the name comes from the language file; MatName picks the source by textId, where 0
    // means that this field holds the name.
    const char* name;
    int64_t textId;  // a name from the language file instead
    int64_t speed, pressure, passes;
    int32_t type;
    // ExpectMaterials skips the comparison for a negative value.
    int64_t moveSpeed;  // -1: not given
};
Mat Cut(const char* name, int64_t speed, int64_t pressure, int64_t passes = 1)
{
    // Filled by position, as in the two helpers below, so a field added to or moved within Mat has
    // to be followed in all three.
    return {name, 0, speed, pressure, passes, QV_PRESET_CUT, -1};
}
Mat Draw(const char* name, int64_t speed, int64_t pressure, int64_t moveSpeed = -1)
{
    // A pen always has one pass, so the optional last argument is the speed with the tool up, not
    // the passes as in Cut.
    return {name, 0, speed, pressure, 1, QV_PRESET_DRAW, moveSpeed};
}
Mat Named(int64_t id, int64_t speed, int64_t pressure, int32_t type = QV_PRESET_CUT)
{
    // The id must not be 0, since MatName would then take the null name.
    return {nullptr, id, speed, pressure, 1, type, -1};
}

// The model's built-in blade presets.
enum BladeKind {
    kBaseBlades,     // "Blade" at the tool's offset and overcut, offset flag only; "Pen"
    kPatternBlades,  // "Blade" at the given offset and overcut, both flags; "Pen"
    kNoBlades,
    kLocalizedBlades,  // the Karto 2's own two, named by texts 1199 and 1200, no flags
    kCameoBlades,      // "Blade", "Auto Blade" (current), "Pen"
    kCurioBlades,      // "Blade", "Pen" through each carriage's manager
};

// What one or more models of a brand should offer. The brand and model keys select the row,
// ExpectBlades reads the blade part and ExpectMaterials the rest, once for each of the row's
// tools.
struct PresetRow {
    const char* brand;
    // An empty list matches every model of the brand, as in the janome row.
    std::vector<const char*> models;
    BladeKind blades;
    // Read for kBaseBlades and kPatternBlades. The other kinds take their numbers from the tool or
    // from ExpectBlades itself, so the 0, 0 in the CAMEO 3 row is not a claim about its blades.
    int64_t bladeOffset, overcut;  // of "Blade"
    std::vector<Mat> materials;
    // A leading \x01 marks the number of a text in the language file. The literal is written in
    // two pieces, "\x01" "1324", because the hex escape would otherwise take in the digits after
    // it.
    const char* current;  // the current material preset; null: none
    // The speed and pressure of the preset that GetCustom returns, which are often not those of
    // the current one: the Zing row has 10 and 50, while its "Cardstock (Thin)" has 10 and 60.
    int64_t fallbackSpeed, fallbackPressure;
    // Last and with a default, so that the rows of one tool can leave it out.
    int64_t tools = 1;  // managers each loaded with the list
};

// The base's: "Cut" current and "Pen", both at 10 with the tool up at 10.
const std::vector<Mat> kBaseMaterials = {{"Cut", 0, 10, 10, 1, QV_PRESET_CUT, 10}, Draw("Pen", 10, 10, 10)};

// The pen is entered with Cut, so its expected type is QV_PRESET_CUT; in kListT below the preset
// of the same name is a drawing one. ExpectMaterials compares the type, so the two forms cannot be
// swapped.
const std::vector<Mat> kListX = {Cut("Copy Paper", 10, 10), Cut("Construction Paper", 10, 25), Cut("Cardstock", 5, 30),
                                 Cut("Vellum", 3, 14),      Cut("Vinyl", 8, 9),               Cut("Pen", 10, 10)};
// The names it shares with kListX carry the same speeds and pressures, apart from the pen's type.
// The order of entries is free in all these tables, as presets are looked up by name.
const std::vector<Mat> kListT = {Cut("Cardstock", 5, 30), Cut("Chipboard", 1, 30), Cut("Construction Paper", 10, 25),
                                 Cut("Copy Paper", 10, 10), Cut("Fabric", 5, 30), Cut("Foil", 5, 30),
                                 Cut("Stencil", 2, 30), Cut("Vellum", 3, 14), Cut("Vinyl", 8, 9),
                                 Draw("Pen", 10, 10)};

// The KNK models' lists, a column each of the brand's table.
const std::vector<Mat> kKnkGroove = {
    Cut("Cardstock (Thin)", 4, 80),          Cut("Cardstock (Medium)", 4, 95),
    Cut("Cardstock (Thick)", 4, 110, 2),     Cut("Craft Plastic (0.02\")", 2, 160, 2),
    Cut("Fabric (Cotton)", 8, 130, 2),       Cut("Felt (Wool Blend)", 4, 100, 3),
    Cut("Craft Foam", 3, 25, 2),             Cut("Gum Paste", 2, 15),
    Cut("Grungeboard", 2, 160, 2),           Cut("Heat Transfer Vinyl", 3, 60),
    Cut("Magnet (Self Adhesive)", 5, 90, 2), Cut("Mylar (0.007\")", 5, 110, 2),
    Cut("Paper (Copy/Printer)", 6, 50),      Cut("Rhinestone (Green Rubber)", 4, 75, 2),
    Cut("Rhinestone (Flock)", 4, 80),        Cut("Shrinky Dink", 3, 130),
    Cut("Vellum (Light)", 7, 60),            Cut("Vinyl", 5, 30),
    Draw("Pen", 4, 40, 4)};
// Where Cut has a third number it is the passes, as in the 2 of the chipboards; the third number
// of the pen is its speed with the tool up.
const std::vector<Mat> kKnkMaxxAir = {
    Cut("Acetate (5 mil)", 88, 55),         Cut("Aluminum (Soca Can)", 11, 170),
    Cut("Cardstock (Thin)", 68, 55),        Cut("Cardstock (Medium)", 68, 75),
    Cut("Cardstock (Thick)", 48, 95),       Cut("Chipboard (0.02\")", 48, 120, 2),
    Cut("Chipboard (0.03\")", 28, 175, 2),  Cut("Craft Foam", 48, 10),
    Cut("Craft Plastic (0.02\")", 48, 180, 2), Cut("Fabric (Cotton)", 48, 75, 2),
    Cut("Fabric (Denim)", 48, 160, 2),      Cut("Felt (Wool Blend)", 32, 75),
    Cut("Magnet (0.035\")", 68, 180),       Cut("Paper (Copy/Printer)", 48, 15),
    Cut("Posterboard", 88, 75),             Cut("Rhinestone (Flock)", 20, 60, 2),
    Cut("Vellum (Light)", 88, 20),          Cut("Vellum (Heavy)", 88, 70),
    Cut("Vinyl", 68, 10),                   Draw("Pen", 50, 40, 50)};
// The names are largely those of the tables above, but speeds and pressures belong to this model,
// so a list given to the wrong model fails on its values or on its count.
const std::vector<Mat> kKnkXl = {
    Cut("Cardstock (Thin)", 8, 14),    Cut("Cardstock (Medium)", 8, 18),    Cut("Cardstock (Thick)", 8, 24, 2),
    Cut("Chipboard (0.02\")", 4, 27),  Cut("Chipboard (0.03\")", 4, 31, 2), Cut("Fabric (Cotton)", 8, 26, 2),
    Cut("Heat Transfer Vinyl", 8, 21), Cut("Paper (Copy/Printer)", 8, 12),  Cut("Vellum (Light)", 8, 14),
    Draw("Pen", 6, 10, 6)};
// The Zing and the Zing Air differ in the faster speed (10 and 16), the slower (9 and
// 11) and the pen's speed (9 and 10).
std::vector<Mat> KnkZing(int64_t fast, int64_t slow, int64_t pen)
{
    // KnkZing(16, 11, 10) gives thin cardstock 16 and 60, thick cardstock 11 and 120 in two
    // passes, and a pen drawing at 10. The pen's speed with the tool up is 10 for both models and
    // so is not a parameter.
    return {Cut("Cardstock (Thin)", fast, 60),       Cut("Cardstock (Medium)", fast, 90),
            Cut("Cardstock (Thick)", slow, 120, 2),  Cut("Chipboard (0.02\")", slow, 140),
            Cut("Chipboard (0.03\")", slow, 140, 2), Cut("Fabric (Denim)", slow, 150, 4),
            Cut("Fabric (Cotton)", slow, 85, 2),     Cut("Felt (Wool Blend)", slow, 80, 2),
            Cut("Craft Foam", slow, 10, 2),          Cut("Icing Sheets", fast, 40),
            Cut("Heat Transfer Vinyl", fast, 40),    Cut("Leather (0.035\")", slow, 100, 2),
            Cut("Mylar (0.007\")", fast, 90),        Cut("Mylar (0.009\")", slow, 100, 2),
            Cut("Paper (20 lb Copy)", fast, 30),     Cut("Posterboard", fast, 120, 2),
            Cut("Rhinestone Flock", fast, 85, 2),    Cut("Shrink Film", fast, 130, 2),
            Cut("Vellum (Medium)", fast, 75),        Cut("Vellum (Heavy)", fast, 90),
            Cut("Vinyl (Wall,Decal)", fast, 20),     Draw("Pen", pen, 20, 10)};
}

std::vector<PresetRow> PresetRows()
{
    // The rows copy the lists, so these locals may end with the function.
    const std::vector<Mat> kListK = {Cut("Copy Paper", 4, 50), Draw("Pen", 4, 30, 4)};
    std::vector<Mat> listS = kListX;  // each given one pass, which is what a preset holds
    // Known by text numbers only, so comparing them needs the string bundle loaded first. The last
    // three are drawing presets; the row below makes text 1324, the second one, current.
    std::vector<Mat> listD = {Named(1323, 16, 70), Named(1324, 14, 90), Named(1325, 12, 110), Named(1326, 7, 100),
                              Named(1327, 14, 90), Named(1328, 15, 40), Named(1329, 6, 150), Named(1330, 8, 140),
                              Named(1331, 6, 70),  Named(1332, 10, 140), Named(1333, 8, 118), Named(1334, 10, 25),
                              Named(1335, 10, 120), Named(1336, 6, 100, QV_PRESET_DRAW),
                              Named(1337, 6, 100, QV_PRESET_DRAW), Named(1338, 6, 100, QV_PRESET_DRAW)};
    // The first row that fits a model is used, so a row with no model keys has to stand after any
    // row for a particular model of the same brand. The two numbers after the blade kind are
    // offset and overcut, and the two after the current preset's name are the custom preset's
    // speed and pressure.
    return {
        {"Rabbit", {"HX-G", "HX-N"}, kBaseBlades, 12, 40, kBaseMaterials, "Cut", 10, 10},
        {"Gercutter", {"Ger"}, kBaseBlades, 12, 40, kBaseMaterials, "Cut", 10, 10},
        {"Roland", {"CX", "GX", "GS", "PNC", "STIKA"}, kBaseBlades, 12, 40, kBaseMaterials, "Cut", 10, 10},
        {"pazzlesmighty", {"PazzlesMighty"}, kBaseBlades, 12, 40, kBaseMaterials, "Cut", 10, 10},
        // The brand offers the LB record alone.
        {"rheinstern", {"RheinsternLB"}, kPatternBlades, 12, 40, kBaseMaterials, "Cut", 10, 10},
        {"ramtin", {"Ramtin"}, kBaseBlades, 12, 40, kBaseMaterials, "Cut", 10, 10},
        {"Seiki", {"Seiki"}, kBaseBlades, 12, 40, kBaseMaterials, "Cut", 10, 10},
        {"pazzles", {"Pazzles"}, kPatternBlades, 38, 46,
         {Cut("Copy Paper", 3, 10), Cut("Construction Paper", 3, 13), Cut("Cardstock", 3, 15), Cut("Chipboard", 2, 25),
          Cut("Vellum", 3, 14), Cut("Vinyl", 3, 13), Cut("Pen", 4, 3)},
         "Copy Paper", 3, 13},
        {"bosskut", {"Gazelle"}, kPatternBlades, 12, 40,
         {Cut("Copy Paper", 2, 2), Cut("Construction Paper", 2, 4), Cut("Cardstock", 1, 5), Cut("Vellum", 2, 3),
          Cut("Vinyl", 2, 2), Cut("Pen", 2, 2)},
         "Copy Paper", 2, 2},
        {"plottergeneric", {"PlotterGenericHpgl"}, kPatternBlades, 12, 40, kBaseMaterials, "Cut", 10, 10},
        {"plottergeneric", {"PlotterGenericDmpl"}, kPatternBlades, 12, 40, {}, nullptr, 67, 50},
        {"xyron", {"XyronWishblade"}, kBaseBlades, 0, 0, kListX, "Copy Paper", 8, 10},
        // The Portrait and the CAMEO keep the SD's record.
        {"silhouette", {"Silhouette"}, kBaseBlades, 18, 0, listS, "Copy Paper", 8, 10},
        {"silhouette_portrait", {"Silhouette"}, kBaseBlades, 18, 0, listS, "Copy Paper", 8, 10},
        {"silhouette_cameo", {"Silhouette"}, kBaseBlades, 18, 0, listS, "Copy Paper", 8, 10},
        {"blackcat", {"BlackCat_Cougar", "BlackCat_Lynx", "BlackCat_CougarPlus"}, kPatternBlades, 12, 40,
         {Cut("Copy Paper", 67, 50), Draw("Pen", 50, 30, 50)}, "Copy Paper", 67, 50},
        {"blackcat", {"BlackCat_CougarPro"}, kNoBlades, 0, 0, kBaseMaterials, "Cut", 10, 10},
        // The Dovrel proto and the karto 2 ZG keep the KOALA's two records.
        {"foison_koala", {"Koala", "KoalaManual"}, kPatternBlades, 12, 40, kListK, "Copy Paper", 4, 50},
        {"dvproto", {"Koala", "KoalaManual"}, kPatternBlades, 12, 40, kListK, "Copy Paper", 4, 50},
        {"karto2 ZG", {"Koala", "KoalaManual"}, kPatternBlades, 12, 40, kListK, "Copy Paper", 4, 50},
        {"mydigidi", {"Curve", "Pro"}, kPatternBlades, 12, 40, kListK, "Copy Paper", 4, 50},
        {"redsail", {"RS"}, kPatternBlades, 12, 40, kBaseMaterials, "Cut", 10, 10},
        {"pazzlesvue", {"PazzlesVue"}, kPatternBlades, 38, 46,
         {Cut("Acrylic (0.2 mm)", 2, 35), Cut("Balsa Wood (1.75 mm)", 3, 30), Cut("Cardstock (Thick)", 3, 15),
          Cut("Cardstock (Smooth)", 4, 18), Cut("Cardstock (Textured)", 3, 18), Cut("Chipboard", 2, 35),
          Cut("Copy Paper", 3, 10), Cut("Fabric", 3, 20), Cut("Fabric Paper", 2, 15), Cut("Felt Paper (1.75 mm)", 3, 40),
          Cut("Flocked Paper", 3, 15), Draw("Pen", 2, 8, 2)},
         "Copy Paper", 3, 15},
        {"katana", {"Katana"}, kPatternBlades, 12, 40, {Cut("Copy Paper", 2, 40)}, "Copy Paper", 2, 40},
        {"karto2", {"DovrelKarto2"}, kLocalizedBlades, 28, 40, listD, "\x01" "1324", 10, 25},
        {"knk", {"Groove-E", "Maxx"}, kPatternBlades, 12, 40, kKnkGroove, "Cardstock (Thin)", 4, 80},
        {"knk", {"MaxxAir"}, kPatternBlades, 12, 40, kKnkMaxxAir, "Cardstock (Thin)", 68, 55},
        {"knk", {"XL"}, kPatternBlades, 12, 40, kKnkXl, "Cardstock (Thin)", 8, 14},
        {"knk", {"Zing"}, kPatternBlades, 12, 40, KnkZing(10, 9, 9), "Cardstock (Thin)", 10, 50},
        {"knk", {"Zing Air"}, kPatternBlades, 12, 40, KnkZing(16, 11, 10), "Cardstock (Thin)", 10, 50},
        {"janome", {}, kPatternBlades, 12, 40,
         {Cut("Cardstock (Medium)", 50, 45), Cut("Cardstock (Heavy)", 50, 55), Cut("Craft Foam", 50, 65),
          Cut("Fabric (Light)", 50, 45), Cut("Fabric (Heavy)", 50, 50), Cut("Magnet", 50, 65),
          Cut("Paper (Copy/Printer)", 50, 20), Cut("Vellum (Light)", 50, 25), Cut("Vinyl", 50, 45)},
         "Cardstock (Medium)", 50, 50},
        {"vinylexpress", {}, kBaseBlades, 12, 40, kBaseMaterials, "Cut", 10, 10},
        {"mastervinylcutter", {}, kBaseBlades, 12, 40, kBaseMaterials, "Cut", 10, 10},
        {"silhouette_cameo3", {"Silhouette CAMEO 3"}, kCameoBlades, 0, 0, kListT, "Copy Paper", 8, 10, 2},
        {"silhouette_curio", {"Silhouette Curio"}, kCurioBlades, 0, 0, kListT, "Copy Paper", 8, 10, 2},
    };
}

// The brands whose presets the descriptions of their own families give, tested there
// (the KNK Force above).
const std::set<std::string> kPresetsGivenElsewhere = {"ASC365", "dovrelkarto", "foison",  "gcc",        "gccicraft",
                                                      "graphtec", "hesket",     "knk_force", "silverbullet"};

std::string MatName(const Mat& m)
{
    // Looks the text up on each call, so the string bundle must be loaded before the first Mat
    // made by Named is compared.
    return m.textId ? CQV_String(static_cast<unsigned long>(m.textId)).GetString() : m.name;
}

// Builds the list the row's blade kind calls for, then compares it with the first tool's blade
// manager. A failing assertion leaves only this function, so the caller still goes on to the
// material presets.
void ExpectBlades(CQV_MivoCutterSettings& s, const PresetRow& r)
{
    CQV_MivoBladePresetManager* b = s.GetToolBladePresetManager(0);
    ASSERT_NE(b, nullptr);
    struct Blade {
        std::string name;
        // flags holds the expected state of the three flags that the comparison masks out, not the
        // preset's whole flag word.
        int64_t offset, overcut, flags;
        int32_t type;
    };
    std::vector<Blade> want;
    std::string current;
    const int64_t both = QV_BLADE_OFFSET | QV_BLADE_OVERCUT;
    // The base's "Blade" takes the tool's values of the reset, cut to whole numbers.
    const int64_t toolOffset = static_cast<int64_t>(s.m_Tool0.m_dBladeOffset);
    const int64_t toolOvercut = static_cast<int64_t>(s.m_Tool0.m_dOvercut);
    switch (r.blades) {
    case kBaseBlades:
        // For this kind the row's numbers have to hold twice, for the tool after its reset and for
        // the "Blade" preset made from it. The Silhouette row, for example, expects 18 and 0 in
        // both places.
        EXPECT_EQ(toolOffset, r.bladeOffset);
        EXPECT_EQ(toolOvercut, r.overcut);
        want = {{"Blade", r.bladeOffset, r.overcut, QV_BLADE_OFFSET, QV_PRESET_CUT}, {"Pen", 0, 0, both, QV_PRESET_DRAW}};
        current = "Blade";
        break;
    case kPatternBlades:
        // Here the row's numbers are compared with the preset alone; the tool's own values are not
        // checked.
        want = {{"Blade", r.bladeOffset, r.overcut, both, QV_PRESET_CUT}, {"Pen", 0, 0, both, QV_PRESET_DRAW}};
        current = "Blade";
        break;
    case kNoBlades:
        // The wanted list stays empty, so the count below must be 0, and the empty current name
        // skips the last check.
        break;
    case kLocalizedBlades:
        // Neither preset carries a flag, not even the pen, which has both offset and overcut flags
        // in the other kinds.
        want = {{CQV_String(1199UL).GetString(), 28, 40, 0, QV_PRESET_CUT}, {CQV_String(1200UL).GetString(), 0, 0, 0, QV_PRESET_DRAW}};
        current = want[0].name;
        break;
    case kCameoBlades:
        // Both blades take the tool's own values, whatever they are, and differ only in the
        // automatic flag.
        want = {{"Blade", toolOffset, toolOvercut, QV_BLADE_OFFSET, QV_PRESET_CUT},
                {"Auto Blade", toolOffset, toolOvercut, QV_BLADE_OFFSET | QV_BLADE_AUTOMATIC, QV_PRESET_CUT},
                {"Pen", 0, 0, both, QV_PRESET_DRAW}};
        current = "Auto Blade";
        break;
    case kCurioBlades:
        // The presets of both carriages are expected in the one list that tool 0's manager gives,
        // so each name occurs twice and the count is 4.
        want = {{"Blade", toolOffset, toolOvercut, QV_BLADE_OFFSET, QV_PRESET_CUT}, {"Pen", 0, 0, both, QV_PRESET_DRAW},
                {"Blade", toolOffset, toolOvercut, QV_BLADE_OFFSET, QV_PRESET_CUT}, {"Pen", 0, 0, both, QV_PRESET_DRAW}};
        current = "Blade";
        break;
    }
    // With equal counts, and each wanted preset used at most once, finding a match for every
    // preset in the list also proves that none is missing.
    ASSERT_EQ(b->GetStandardCount(), static_cast<int64_t>(want.size()));
    // The list keeps its own order: each wanted preset is matched by name once.
    std::vector<bool> used(want.size(), false);
    for (int64_t i = 0; i < b->GetStandardCount(); ++i) {
        const CQV_MivoBladePreset* p = b->GetStandardAt(i);
        ASSERT_NE(p, nullptr);
        bool found = false;
        for (size_t k = 0; k < want.size() && !found; ++k) {
            // Skipping used entries is what makes repeated names work: in the Curio's list the
            // first "Blade" takes entry 0, and the second passes over it and takes entry 2.
            if (used[k] || want[k].name != p->m_Name.GetString())
                continue;
            used[k] = found = true;
            SCOPED_TRACE(want[k].name);
            EXPECT_EQ(p->m_nBladeOffset, want[k].offset);
            EXPECT_EQ(p->m_nOvercut, want[k].overcut);
            // The mask limits the check to the offset, overcut and automatic flags; other bits in
            // the preset may be set without failing.
            EXPECT_EQ(p->m_nFlags & (both | QV_BLADE_AUTOMATIC), want[k].flags);
            EXPECT_EQ(p->m_nType, want[k].type);
        }
        EXPECT_TRUE(found) << "an unlisted blade preset " << p->m_Name.GetString();
    }
    // An empty name means that the kind makes no claim about the current preset, not that there
    // must be none.
    if (!current.empty()) {
        const CQV_MivoBladePreset* c = b->GetCurrent(nullptr);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(std::string(c->m_Name.GetString()), current);
    }
}

// Compares one manager with the row: the count first, then each material by name, then the current
// and the custom preset. It runs once per tool, so a two-tool model needs the full list in both
// managers.
void ExpectMaterials(CQV_MivoCutMaterialPresetManager* m, const PresetRow& r)
{
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->GetStandardCount(), static_cast<int64_t>(r.materials.size()));
    for (const Mat& want : r.materials) {
        const std::string name = MatName(want);
        SCOPED_TRACE(name);
        const CQV_MivoCutMaterialPreset* p = nullptr;
        // Stops at the first preset of that name. Since the counts agree and the names within a
        // table differ, a preset outside the table would leave one of the wanted names unfound.
        for (int64_t i = 0; i < m->GetStandardCount() && !p; ++i)
            if (name == m->GetStandardAt(i)->m_Name.GetString())
                p = m->GetStandardAt(i);
        // Ends the check of this manager, since the comparisons below read through the pointer.
        ASSERT_NE(p, nullptr) << "not in the list";
        EXPECT_EQ(p->m_nSpeed, want.speed);
        EXPECT_EQ(p->m_nPressure, want.pressure);
        EXPECT_EQ(p->m_nPasses, want.passes);
        EXPECT_EQ(p->m_nType, want.type);
        // Tables made with Cut leave the value at -1, so there the move speed is not looked at; a
        // pen such as Draw("Pen", 4, 40, 4) has it checked against 4.
        if (want.moveSpeed >= 0)
            EXPECT_EQ(p->m_nMoveSpeed, want.moveSpeed);
    }
    const CQV_MivoCutMaterialPreset* current = m->GetCurrent(nullptr);
    // A null name leaves the current preset unchecked; the DMPL plotter's row, whose material list
    // is empty, uses it.
    if (r.current) {
        ASSERT_NE(current, nullptr);
        // For the Karto 2 the part after the marker, "1324", is turned into a number and looked up
        // as a text; other names are taken as they stand.
        const std::string name = r.current[0] == '\x01' ? CQV_String(std::stoul(r.current + 1)).GetString() : r.current;
        EXPECT_EQ(std::string(current->m_Name.GetString()), name);
    }
    // Checked even when the list is empty: the DMPL row has no materials but still expects a
    // custom preset of 67 and 50.
    const CQV_MivoCutMaterialPreset* fallback = m->GetCustom(nullptr);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->m_nSpeed, r.fallbackSpeed);
    EXPECT_EQ(fallback->m_nPressure, r.fallbackPressure);
}

// Every model of the catalogue with its built-in blade and material presets as its
// family's table gives them; a model of no row is one whose presets another family's
// description gives.
TEST(CutterCatalogueSettings, EveryModelsBuiltInPresets)
{
    ASSERT_TRUE(QV_LoadDefaultStringBundle());  // the Karto 2's names are texts
    Catalogue a;
    const std::vector<PresetRow> rows = PresetRows();
    // Counts the models that each row has served, under the same index as the row, for the check
    // at the end.
    std::vector<int> matched(rows.size(), 0);
    for (CQV_MivoCutter* c : a.list.m_Cutters) {
        for (CQV_MivoCutterSettings* s : c->m_SettingsList) {
            const std::string brand = c->m_Key.GetString(), model = s->GetModelKey().GetString();
            SCOPED_TRACE(brand + " " + model);
            const PresetRow* row = nullptr;
            // Ends with the first row that fits, so a model is counted for one row only.
            for (size_t i = 0; i < rows.size() && !row; ++i) {
                if (brand != rows[i].brand)
                    continue;
                // Keys are compared whole and with case, so "Zing" does not take in "Zing Air",
                // which has a row of its own.
                const bool any = rows[i].models.empty();
                if (any || std::find_if(rows[i].models.begin(), rows[i].models.end(),
                                        [&](const char* k) { return model == k; }) != rows[i].models.end()) {
                    row = &rows[i];
                    ++matched[i];
                }
            }
            // Only the brands in the set may go without a row. A new model of a brand in the
            // table, say another "knk", fails here until a row names it.
            if (!row) {
                EXPECT_EQ(kPresetsGivenElsewhere.count(brand), 1u) << "a model of no row";
                continue;
            }
            // Called once per model, outside the loop over the tools, because it looks at the
            // first tool's blade manager alone.
            ExpectBlades(*s, *row);
            // Most rows stop after tool 0; the CAMEO 3 and the Curio go on to tool 1 and expect
            // the same list there.
            for (int64_t t = 0; t < row->tools; ++t) {
                SCOPED_TRACE("tool " + std::to_string(t));
                ExpectMaterials(s->GetToolMaterialPresetManager(t), *row);
            }
        }
    }
    // The check in the other direction: a row whose brand or model key matches nothing in the
    // catalogue would otherwise go unnoticed, its values never compared.
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_GT(matched[i], 0) << "no model of the catalogue for a row of " << rows[i].brand;
}

} // namespace cutter_catalogue_settings_test

// Every model the catalogue offers keeps a settings record of its own, which goes to
// the family's preference file and comes back equal, field by field, in a fresh
// catalogue; and the named defaults of the KNK, Vinyl Express, KNK Force and the
// configurable HPGL driver, as one table.

#include <gtest/gtest.h>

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

namespace cutter_catalogue_settings_test {

// The values the family file keeps, in one comparable row.
std::vector<int64_t> Kept(CQV_MivoCutterSettings& s)
{
    std::vector<int64_t> v = {s.m_nUnitsPerInchX, s.m_nUnitsPerInchY, s.m_nLaserOffsetX,   s.m_nLaserOffsetY,
                              s.m_nCompBladeWidth, s.m_nCompMinAngle, s.m_nOriginOffsetX, s.m_nOriginOffsetY,
                              s.m_nToolOffsetX,    s.m_nToolOffsetY,  s.m_nToolSurfaceHeight,
                              s.m_bUseSoftwareSpeedForce, s.m_nCutMode, s.m_bCutSelection, s.m_bMirrorH,
                              s.m_bMirrorV,        s.m_Serial.nSpeed, s.m_nConnectionKind, s.m_nCommandLanguage,
                              s.m_nRegMarkType,    s.m_nScoringPressure, s.m_bUseMoveSpeed, s.m_nMoveSpeed,
                              s.m_bUseSimpleSpeedForce, s.m_nJogSteps[3], s.m_nJogSteps[4]};
    for (int64_t t = 0; t < s.m_nToolCount; ++t) {
        CQV_MivoCutterSettingsToolData* tool = s.GetToolData(t);
        v.insert(v.end(), {tool->m_nHolder, static_cast<int64_t>(tool->m_dBladeOffset * 100),
                           static_cast<int64_t>(tool->m_dOvercut * 100), tool->m_bForceCutDraw, tool->m_nSpeed,
                           tool->m_nUpSpeed, tool->m_nPressure, tool->m_nPasses});
    }
    return v;
}

// Values away from every model's defaults, different per model and per tool.
void Change(CQV_MivoCutterSettings& s, int64_t n)
{
    s.m_nUnitsPerInchX = 900 + n;
    s.m_nUnitsPerInchY = 901 + n;
    s.m_nLaserOffsetX = 300 + n;
    s.m_nLaserOffsetY = -200 - n;
    s.m_nCompBladeWidth = 7 + n % 20;
    s.m_nCompMinAngle = 41;
    s.m_nOriginOffsetX = 123;
    s.m_nOriginOffsetY = -45;
    s.m_nToolOffsetX = 11;
    s.m_nToolOffsetY = 22;
    s.m_nToolSurfaceHeight = 250;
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
    for (int64_t t = 0; t < s.m_nToolCount; ++t) {
        CQV_MivoCutterSettingsToolData* tool = s.GetToolData(t);
        tool->m_nHolder = QV_HOLDER_PEN;
        tool->m_dBladeOffset = 21.5 + static_cast<double>(t);
        tool->m_dOvercut = 3.25;
        tool->m_bForceCutDraw = true;
        tool->m_nSpeed = 5 + t;
        tool->m_nUpSpeed = 6 + t;
        tool->m_nPressure = 7 + t;
        tool->m_nPasses = 2 + t;
    }
}

struct Catalogue {
    Catalogue() { Mivo_AddDefaultCutters(&list); }
    ~Catalogue() { list.Clear(true); }
    CQV_MivoCutterList list{QV_CUTTER_LIST_CATALOGUE};
};

bool IsKnkForce(CQV_MivoCutterSettings* s) { return dynamic_cast<CQV_MivoCutterSettings_KnkForce*>(s) != nullptr; }

// No model falls back to another's record or to a bare base record; every model's
// values go to its family's file and come back equal in a fresh catalogue.
TEST(CutterCatalogueSettings, EveryModelsRecordIsItsOwnAndComesBackFromTheFile)
{
    CuttingTestDir dir;
    Mivo_SetCutterPrefsFolder(CQV_Path(dir.Dir()));
    std::vector<std::vector<int64_t>> expected;
    size_t models = 0;
    {
        Catalogue a;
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
                EXPECT_NE(typeid(*s), typeid(CQV_MivoCutterSettings));
                EXPECT_NE(typeid(*s), typeid(CQV_MivoCutterSettings_Hpgl));
                Change(*s, n++);
                expected.push_back(Kept(*s));
                if (IsKnkForce(s))
                    expected.back()[6] = expected.back()[7] = 0;  // read back always at 0, 0
                ++models;
            }
            EXPECT_TRUE(c->SavePrefsFile());
        }
    }
    EXPECT_GT(models, 60u);
    Catalogue b;
    size_t i = 0;
    for (CQV_MivoCutter* c : b.list.m_Cutters) {
        SCOPED_TRACE(c->m_Key.GetString());
        EXPECT_TRUE(c->LoadPrefsFile());
        for (CQV_MivoCutterSettings* s : c->m_SettingsList) {
            SCOPED_TRACE(s->GetModelKey().GetString());
            ASSERT_LT(i, expected.size());
            EXPECT_EQ(Kept(*s), expected[i]);
            ++i;
        }
    }
    EXPECT_EQ(i, expected.size());
    Mivo_SetCutterPrefsFolder(CQV_Path(""));
}

// The named defaults of these models, one row each.
TEST(CutterCatalogueSettings, NamedDefaults)
{
    CQV_MivoCutter_Knk knk;
    CQV_MivoCutter_VinylExpress ve;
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
        EXPECT_EQ(r.s->m_Serial.cXon, 17);
        EXPECT_EQ(r.s->m_Serial.cXoff, 19);
    }
    // The four series give the values of the brand's record reset as theirs are; only
    // their key differs. (The family's own "VinylExpress" record is its unlisted
    // fallback and keeps the base's values.)
    CQV_MivoCutterSettings_VinylExpress brand(&ve, "VinylExpress");
    brand.Reset(QV_RESET_ALL);
    brand.LoadDefaultMaterialPresets();
    brand.GetMaterialPresetManager()->SetListMode(0);
    CQV_MivoCutterSettings* series[] = {&ve.m_Q, &ve.m_QE, &ve.m_R, &ve.m_Lynx};
    const char* keys[] = {"Q Series", "QE", "R Series", "Lynx"};
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(keys[k]);
        EXPECT_STREQ(series[k]->GetModelKey().GetString(), keys[k]);
        EXPECT_EQ(Kept(*series[k]), Kept(brand));
        EXPECT_EQ(series[k]->m_nSensorOffsetX, brand.m_nSensorOffsetX);
        EXPECT_EQ(series[k]->m_Serial.nFlowControl, brand.m_Serial.nFlowControl);
        EXPECT_EQ(series[k]->m_ConnectionMask, brand.m_ConnectionMask);
        EXPECT_EQ(series[k]->m_DialogOptions, brand.m_DialogOptions);
        EXPECT_EQ(series[k]->GetMaterialPresetManager()->GetStandardCount(),
                  brand.GetMaterialPresetManager()->GetStandardCount());
    }
    EXPECT_EQ(brand.m_Serial.nFlowControl, 12);
    EXPECT_STREQ(ve.m_VinylExpress.GetModelKey().GetString(), "VinylExpress");
}

TEST(CutterCatalogueSettings, KnkForceReadsNoOriginOffset)
{
    CQV_MivoCutter_KnkForce force;
    CQV_MivoCutterSettings& s = *force.GetSettings();
    ASSERT_TRUE(XmlWithFirstElement("<settings box=\"250\" boy=\"-90\" cma=\"37\"/>",
                                    [&](const CQV_XmlElement& e) { return s.ReadSettingsXml(e); }));
    EXPECT_EQ(s.m_nOriginOffsetX, 0);
    EXPECT_EQ(s.m_nOriginOffsetY, 0);
    EXPECT_EQ(s.m_nCompMinAngle, 37);  // the rest is read
    // The Force's reset: software speed and force on, the second tool offset, both tools.
    s.m_nCalibOffsetX = 5;
    s.Reset(QV_RESET_ALL);
    EXPECT_TRUE(s.m_bUseSoftwareSpeedForce);
    EXPECT_EQ(s.m_nToolOffsetY, 1778);
    EXPECT_EQ(s.m_nCalibOffsetX, 0);
    std::unique_ptr<CQV_MivoCutterSettings::SAVE_STATE> state(s.NewSaveState());
    EXPECT_NE(dynamic_cast<CQV_MivoCutterSettings_KnkForce::SAVE_STATE_KNKFORCE*>(state.get()), nullptr);
}

// The Force's built-in presets: each holder's own list of twenty materials and the pen,
// "Paper" current and given to the holder; "Blade" and "Pen" in the shared blade list.
TEST(CutterCatalogueSettings, KnkForceBuiltInPresetsOfBothHolders)
{
    CQV_MivoCutter_KnkForce force;
    CQV_MivoCutterSettings& s = *force.GetSettings();
    struct Entry {
        const char* name;
        int64_t index, speed, pressure, passes, plungeLift, startDepth, endDepth;
    };
    const Entry entries[] = {
        {"Acetate - 5 mil", 0, 25, 50, 1, 40, 40, 40}, {"Aluminum 36 gauge", 1, 15, 50, 3, 25, 15, 35},
        {"Craft Foam - 0.07\"", 6, 25, 50, 1, 25, 12, 12}, {"Craft Plastic", 7, 25, 50, 5, 40, 85, 125},
        {"Magnet - 0.035\"", 14, 25, 50, 2, 40, 130, 140}, {"Paper", 15, 25, 50, 1, 40, 70, 70},
        {"Shrinky Dink", 17, 40, 50, 2, 40, 45, 55},      {"Vinyl", 19, 25, 50, 1, 40, 20, 20},
        {"Pen", 20, 25, 10, 1, 15, 35, 35},
    };
    for (int64_t tool = 0; tool < 2; ++tool) {
        SCOPED_TRACE(tool);
        CQV_MivoCutMaterialPresetManager* m = s.GetToolMaterialPresetManager(tool);
        ASSERT_NE(m, nullptr);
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
            EXPECT_EQ(p->m_nType, std::string(e.name) == "Pen" ? QV_PRESET_DRAW : QV_PRESET_CUT);
        }
        const CQV_MivoCutMaterialPreset* current = m->GetCurrent(nullptr);
        ASSERT_NE(current, nullptr);
        EXPECT_STREQ(current->m_Name.GetString(), "Paper");
        const CQV_MivoCutMaterialPreset* fallback = m->GetCustom(nullptr);
        EXPECT_EQ(fallback->m_nSpeed, 40);
        EXPECT_EQ(fallback->m_nMoveSpeed, 40);
        EXPECT_EQ(fallback->m_nPressure, 50);
        EXPECT_EQ(fallback->m_nPlungeSpeed, 20);
        EXPECT_EQ(fallback->m_nStartDepth, 80);
        // The holder took "Paper" and kept the blade values of its reset.
        const CQV_MivoCutterSettingsToolData* t = s.GetToolData(tool);
        EXPECT_EQ(t->m_nSpeed, 25);
        EXPECT_EQ(t->m_nUpSpeed, 25);
        EXPECT_EQ(t->m_nPlungeSpeed, 40);
        EXPECT_EQ(t->m_nStartDepth, 70);
        EXPECT_DOUBLE_EQ(t->m_dBladeOffset, 12.0);
        EXPECT_DOUBLE_EQ(t->m_dOvercut, 40.0);
    }
    EXPECT_NE(s.GetToolMaterialPresetManager(0), s.GetToolMaterialPresetManager(1));
    CQV_MivoBladePresetManager* blades = s.GetToolBladePresetManager(0);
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
    CQV_MivoCutter_KnkForce force;
    CQV_MivoCutterSettings_SilhouetteCameo3 cameo(nullptr);
    CQV_MivoCutterSettings_SilhouetteCurio curio(nullptr);
    for (CQV_MivoCutterSettings* s : {force.GetSettings(), static_cast<CQV_MivoCutterSettings*>(&cameo),
                                      static_cast<CQV_MivoCutterSettings*>(&curio)}) {
        SCOPED_TRACE(s->GetModelKey().GetString());
        ASSERT_TRUE(s->SetToolIndex(1));
        CQV_MivoBladePresetManager* blades = s->GetBladePresetManager();
        CQV_MivoCutMaterialPresetManager* materials = s->GetMaterialPresetManager();
        EXPECT_EQ(blades, s->GetToolBladePresetManager(1));
        EXPECT_EQ(materials, s->GetToolMaterialPresetManager(1));
        for (int64_t bad : {2, -1}) {
            EXPECT_FALSE(s->SetToolIndex(bad));
            EXPECT_EQ(s->m_nCurrentTool, 1);
            EXPECT_EQ(s->GetBladePresetManager(), blades);
            EXPECT_EQ(s->GetMaterialPresetManager(), materials);
            EXPECT_EQ(s->GetToolData(bad), s->GetToolData(0));
        }
        ASSERT_TRUE(s->SetToolIndex(0));
        EXPECT_EQ(s->GetBladePresetManager(), s->GetToolBladePresetManager(0));
        EXPECT_NE(s->GetToolData(1), s->GetToolData(0));
    }
    std::unique_ptr<CQV_MivoCutterSettings::SAVE_STATE> state(curio.NewSaveState());
    EXPECT_NE(dynamic_cast<CQV_MivoCutterSettings_SilhouetteCurio::SAVE_STATE_CURIO*>(state.get()), nullptr);
}

class PlainGeneric : public CQV_MivoDeviceHpglGeneric {};

TEST(CutterCatalogueSettings, AFreshConfigurableHpglDriverStartsOnTheFtdiLine)
{
    PlainGeneric d;
    EXPECT_EQ(d.GetPortSettings().nKind, 0);
    EXPECT_EQ(d.GetPortSettings().nSpeed, 9600);
    EXPECT_EQ(d.GetPortSettings().nVendorId, 0x0403);
    EXPECT_EQ(d.GetPortSettings().nProductId, 0x6001);
    QV_HPGL_PORT_SETTINGS other;
    other.nSpeed = 115200;
    d.SetPortSettings(other);
    EXPECT_EQ(d.GetPortSettings().nSpeed, 115200);
    EXPECT_EQ(d.GetPortSettings().nVendorId, 0);
}

} // namespace cutter_catalogue_settings_test

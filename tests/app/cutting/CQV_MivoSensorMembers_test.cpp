// The members of the sensor-reading DMPL brands: the KNK speeds (the MaxxAir's two
// steps), the Foison model list chosen by position, the Foison records' reset values,
// and every member offered by the catalogue with its built driver.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/cutting/models/CQV_MivoCutterCatalogue.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/models/CQV_MivoCutter_Foison.h"
#include "app/cutting/models/CQV_MivoCutter_FoisonKoala.h"
#include "app/cutting/models/CQV_MivoCutter_Janome.h"
#include "app/cutting/models/CQV_MivoCutter_Knk.h"
#include "app/cutting/models/CQV_MivoCutter_MyDigiDi.h"
#include "app/cutting/drivers/CQV_MivoDeviceFoison.h"
#include "app/cutting/drivers/CQV_MivoDeviceKoala.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"

namespace sensor_members_test {

// Each row checks both directions with separate inputs, because the conversions are not exact
// inverses: a speed that falls between two settings drops to the lower one. The model index has to
// be set before any conversion, since the same setting means a different speed on each model.
TEST(SensorMembers, KnkSpeedsPerModel)
{
    struct Case {
        const char* name;
        int64_t model;
        int64_t setting, mmPerSec;  // GetSpeedValue(setting) == mmPerSec
        int64_t value, back;        // GetSpeedSetting(value) == back
    };
    // The MaxxAir rows pin a scale with a bend at 10: up to there a setting equals its mm/s, above
    // it each setting adds 5, so 108 gives 10 + 98 * 5 = 500. Going back, 14 mm/s has not reached
    // the next step at 15 and stays at setting 10. The other two models use plain 50 mm/s steps,
    // where 99 mm/s falls to setting 1.
    const Case cases[] = {
        {"MaxxAir: setting 9 is 9 mm/s", 2, 9, 9, 9, 9},
        {"MaxxAir: setting 10 is 10 mm/s", 2, 10, 10, 14, 10},
        {"MaxxAir: 500 mm/s is 108", 2, 108, 500, 500, 108},
        {"Groove-E: 50 mm/s steps", 0, 10, 500, 500, 10},
        {"Zing: 50 mm/s steps", 4, 4, 200, 99, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoCutter_Knk knk;
        knk.SetModelIndex(c.model);
        EXPECT_EQ(knk.GetSpeedValue(c.setting), c.mmPerSec);
        EXPECT_EQ(knk.GetSpeedSetting(c.value), c.back);
        // The drivers' conversions count the same way.
        EXPECT_EQ(knk.SpeedToMmPerSec(c.setting), c.mmPerSec);
        EXPECT_EQ(knk.MmPerSecToSpeed(c.value), c.back);
    }
}

// Position and index are different numbers: the third name sits at position 2 but carries index 3.
// Code that stores a list position as the model index would therefore go wrong from the S series
// on.
TEST(SensorMembers, FoisonModelChosenByPositionSelectsTheIndexOfItsText)
{
    struct Case {
        const char* text;
        int64_t position, index;
        const char* record;
    };
    const Case cases[] = {
        {"C12/24/48", 0, 0, "FoisonCx"},
        {"C12/24/48 Pro", 1, 1, "FoisonCxPro"},
        {"S24/48", 2, 3, "FoisonSx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CQV_MivoCutter_Foison byPosition;
        byPosition.SelectModelAt(c.position);
        EXPECT_EQ(byPosition.GetModelIndex(), c.index);
        EXPECT_EQ(byPosition.GetModelPosition(), c.position);
        EXPECT_EQ(std::string(byPosition.GetSettings()->GetModelKey().GetString()), c.record);
        CQV_String name;
        EXPECT_EQ(std::string(byPosition.GetModelName(name).GetString()), c.text);
        CQV_MivoCutter_Foison byText;
        // Selection by text must land on the same index as selection by position, so both routes
        // lead to one settings record.
        EXPECT_TRUE(byText.SelectModel(CQV_String(c.text)));
        EXPECT_EQ(byText.GetModelIndex(), c.index);
    }
    // A stored index 3 is the S series, shown third.
    CQV_MivoCutter_Foison stored;
    // This is the way back from a stored index to a list position. Comparing addresses also shows
    // that GetSettings hands out the member record itself, so edits through it reach the cutter.
    stored.SetModelIndex(3);
    EXPECT_EQ(stored.GetSettings(), &stored.m_Sx);
    EXPECT_EQ(stored.GetModelPosition(), 2);
}

TEST(SensorMembers, FoisonRecordsResetValues)
{
    CQV_MivoCutter_Foison foison;
    struct Case {
        const char* name;
        // These pointers lead into the foison object above, which has to outlive the table.
        CQV_MivoCutterSettings* s;
        int64_t sensorX, sensorY;
        int readMode;
        int32_t markSet;
        int64_t flow;
        uint64_t dialogBits;
    };
    const Case cases[] = {
        {"C series", &foison.m_Cx, 572, 952, 1, 1, 5, 0x8007},
        {"Pro", &foison.m_CxPro, 0, 0, 2, 3, 4, 0x800B},
        {"S series", &foison.m_Sx, 572, 952, 1, 1, 5, 0x8007},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoCutterSettings& s = *c.s;
        EXPECT_EQ(s.m_nSensorOffsetX, c.sensorX);
        EXPECT_EQ(s.m_nSensorOffsetY, c.sensorY);
        // The laser offsets are expected to start out equal to the sensor offsets, so one pair of
        // columns serves both checks.
        EXPECT_EQ(s.m_nLaserOffsetX, c.sensorX);
        EXPECT_EQ(s.m_nLaserOffsetY, c.sensorY);
        EXPECT_EQ(s.GetRegMarksReadMode(), c.readMode);
        EXPECT_EQ(s.m_nRegMarkType, c.markSet);
        EXPECT_EQ(s.m_Serial.nFlowControl, c.flow);
        EXPECT_EQ(s.m_Serial.nBaudRate, 38400);
        EXPECT_EQ(s.m_Serial.nTcpPort, 8080);
        EXPECT_EQ(s.m_ConnectionMask, 0x9);
        // Only the listed bits are required and further bits may be set. 0x8007 asks for bits 0,
        // 1, 2 and 15, while the Pro's 0x800B asks for bit 3 in place of bit 2.
        EXPECT_EQ(s.m_DialogOptions & c.dialogBits, c.dialogBits);
        EXPECT_TRUE(s.m_bUseSoftwareSpeedForce);
        EXPECT_EQ(s.m_nUnitsPerInchX, 1016);
        EXPECT_DOUBLE_EQ(s.m_Tool0.m_dBladeOffset, 12.0);
        EXPECT_DOUBLE_EQ(s.m_Tool0.m_dOvercut, 40.0);
        EXPECT_NE(s.GetRegMarks(), nullptr);
    }
    // The loop has already shown that no record returns a null marks object, so the null cast for
    // the C series means another type, not an absent object.
    EXPECT_NE(dynamic_cast<CQV_MivoRegMarks_Koala*>(foison.m_CxPro.GetRegMarks()), nullptr);
    EXPECT_EQ(dynamic_cast<CQV_MivoRegMarks_Koala*>(foison.m_Cx.GetRegMarks()), nullptr);
}

// Looks each key up in the filled catalogue, then checks the dynamic type of the driver the member
// builds. Three of the keys share the Koala driver, so the key alone does not tell the driver
// class.
TEST(SensorMembers, EveryOfferedMemberIsInTheCatalogueWithItsDriver)
{
    struct Case {
        const char* key;
        std::function<bool(CQV_MivoDevice*)> built;
    };
    const auto foison = [](CQV_MivoDevice* d) { return dynamic_cast<CQV_MivoDeviceFoison*>(d) != nullptr; };
    const auto knk = [](CQV_MivoDevice* d) { return dynamic_cast<CQV_MivoDeviceKnk*>(d) != nullptr; };
    const auto koala = [](CQV_MivoDevice* d) { return dynamic_cast<CQV_MivoDeviceKoala*>(d) != nullptr; };
    const auto janome = [](CQV_MivoDevice* d) { return dynamic_cast<CQV_MivoDeviceJanome*>(d) != nullptr; };
    const Case cases[] = {{"foison", foison}, {"knk", knk},      {"foison_koala", koala},
                          {"dvproto", koala}, {"mydigidi", koala}, {"janome", janome}};
    CQV_MivoCutterList catalogue(51);
    Mivo_AddDefaultCutters(&catalogue);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        CQV_MivoCutter* member = nullptr;
        for (int64_t i = 0; i < catalogue.GetCount(); ++i)
            if (std::string(catalogue.GetAt(i)->m_Key.GetString()) == c.key)
                member = catalogue.GetAt(i);
        // Stops the test on a missing key, because the member is dereferenced straight afterwards.
        ASSERT_NE(member, nullptr);
        // The caller owns the new driver, and the smart pointer deletes it at the end of each
        // round.
        std::unique_ptr<CQV_MivoDevice> d(member->CreateDevice());
        EXPECT_TRUE(c.built(d.get()));
        EXPECT_EQ(d->GetCutter(), member);
    }
    // The clearing waits until the loop is over, when no driver that points back to a catalogue
    // member is left.
    catalogue.Clear(true);
}

}  // namespace sensor_members_test

// The HPGL family's own reset, on a record of the family that adds nothing to it.
#include "app/cutting/settings/CQV_MivoCutterSettings_Hpgl.h"

#include <gtest/gtest.h>

#include "app/cutting/settings/CQV_MivoCutter.h"

namespace {

// The smallest concrete cutter around a plain family record. It hands itself to the record as
// owner while still being constructed, which works because the base class part is complete before
// m_Settings is built.
class PlainHpglMember : public CQV_MivoCutter {
public:
    PlainHpglMember() : m_Settings(this, "Plain") {}
    int GetOriginCorner() const override { return 3; }
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    CQV_MivoCutterSettings_Hpgl m_Settings;
};

TEST(HpglSettings, RegisteredRecordTakesTheFamilysValues)
{
    PlainHpglMember m;
    CQV_MivoCutterSettings_Hpgl& s = m.m_Settings;
    // Before registration: the base's zeros.
    EXPECT_EQ(s.m_nSensorOffsetX, 0);
    EXPECT_EQ(s.m_nLaserOffsetX, 0);
    // These three are set before registration to show which fields it overwrites: the switch must
    // turn false, the two connection fields must survive.
    s.m_ConnectionMask = 0x43;
    s.m_nConnectionKind = QV_PORT_SERIAL;
    s.m_bUseSoftwareSpeedForce = true;
    // Registering the record is what applies the family's defaults. The test calls no reset before
    // this point.
    m.AddModelObject(&s);
    // The laser pair below has the same two numbers with X and Y exchanged.
    EXPECT_EQ(s.m_nSensorOffsetX, 952);
    EXPECT_EQ(s.m_nSensorOffsetY, 572);
    EXPECT_EQ(s.m_nLaserOffsetX, 572);
    EXPECT_EQ(s.m_nLaserOffsetY, 952);
    EXPECT_EQ(s.m_nUnitsPerInchX, 1016);
    EXPECT_EQ(s.m_nCompBladeWidth, 28);
    EXPECT_EQ(s.m_nCompMinAngle, 33);
    EXPECT_DOUBLE_EQ(s.m_Tool0.m_dBladeOffset, 12.0);
    EXPECT_DOUBLE_EQ(s.m_Tool0.m_dOvercut, 40.0);
    EXPECT_FALSE(s.m_bUseSoftwareSpeedForce);
    EXPECT_EQ(s.m_nCutMode, CQV_MivoCutterSettings::CUTMODE_WYSIWYG);
    EXPECT_EQ(s.m_Serial.nFlowControl, 4);
    EXPECT_EQ(s.m_Serial.nBaudRate, 9600);
    EXPECT_EQ(s.m_Serial.chXon, 0x11);
    // The connection kinds keep what construction gave them.
    EXPECT_EQ(s.m_ConnectionMask, 0x43);
    EXPECT_EQ(s.m_nConnectionKind, QV_PORT_SERIAL);
    // Groups outside the mask stay.
    s.m_nLaserOffsetX = 1;
    s.m_nSensorOffsetX = 1;
    s.m_Serial.nBaudRate = 1;
    // With no group chosen the sensor offset still returns to 952, while the laser offset and the
    // baud rate keep their 1.
    s.ResetDefaults(0);
    EXPECT_EQ(s.m_nSensorOffsetX, 952);
    EXPECT_EQ(s.m_nLaserOffsetX, 1);
    EXPECT_EQ(s.m_Serial.nBaudRate, 1);
}

}  // namespace

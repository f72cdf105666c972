// The first Karto's cutter model entry: its place in the catalogue, its settings, and
// the simple speed and force levels.
#include <gtest/gtest.h>

#include <memory>

#include "app/cutting/CQV_MivoCutterList.h"
#include "app/cutting/CQV_MivoCutter_Dovrel.h"
#include "app/cutting/CQV_MivoDeviceDovrelKarto.h"
#include "app/document/CQV_MivoCutOrientation.h"

namespace {

TEST(KartoModelEntry, AppearsInTheCatalogueWithItsKindAndSettings)
{
    CQV_MivoCutterList list(QV_CUTTER_LIST_CATALOGUE);
    Mivo_AddDefaultCutters(&list);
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
    EXPECT_EQ(s->m_Serial.nBaudRate, 38400);
    EXPECT_EQ(s->m_nEnabledConnections, 0x41);
    EXPECT_TRUE(s->m_bUseSimpleSpeedForce);
    std::unique_ptr<CQV_MivoDevice> driver(cutter->CreateDevice());
    auto* karto = dynamic_cast<CQV_MivoDeviceDovrelKarto*>(driver.get());
    ASSERT_NE(karto, nullptr);
    EXPECT_EQ(karto->GetCutter(), cutter);
    EXPECT_TRUE(karto->QueryCapability());
    driver.reset();
    list.Clear(true);
}

TEST(KartoModelEntry, SimpleLevelsAndFormats)
{
    CQV_MivoCutter_Dovrel cutter;
    int64_t lo = 0, hi = 0;
    CQV_String text;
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
    for (const Case c : {Case{12, 1}, Case{13, 2}, Case{48, 3}, Case{49, 4}, Case{250, 9}, Case{251, 1}})
        EXPECT_EQ(cutter.SpeedToSimple(c.speed), c.speedLevel) << c.speed;
    EXPECT_EQ(cutter.SpeedFromSimple(5), 94);
    EXPECT_EQ(cutter.SpeedFromSimple(10), 12);
    // The built-in current material cuts.
    EXPECT_EQ(cutter.ForceToSimple(148), 5);
    EXPECT_EQ(cutter.ForceToSimple(149), 6);
    EXPECT_EQ(cutter.ForceFromSimple(3), 111);
    EXPECT_EQ(cutter.ForceFromSimple(0), 64);
}

TEST(KartoModelEntry, RotatedCutTurnsThePoint)
{
    CQV_MivoCutter_Dovrel cutter;
    const QV_CUT_ORIENTATION saved = g_MivoCutOrientation;
    double x = 100, y = 200;
    g_MivoCutOrientation.angle = 0;
    cutter.ToDeviceOrientation(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
    g_MivoCutOrientation.angle = 90;
    g_MivoCutOrientation.areaHeight = 6.0;
    cutter.ToDeviceOrientation(&x, &y);
    EXPECT_EQ(x, 1016 * 6.0 - 200);
    EXPECT_EQ(y, 100);
    g_MivoCutOrientation = saved;
}

}  // namespace

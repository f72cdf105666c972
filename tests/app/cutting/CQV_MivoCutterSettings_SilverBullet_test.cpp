// The Silver Bullet records: the construction and reset values of both models, their
// built-in presets at the cutter's own speeds, and the Platinum Pro's second head.
#include "app/cutting/settings/CQV_MivoCutterSettings_SilverBullet.h"

#include <gtest/gtest.h>

#include <string>

#include "app/cutting/models/CQV_MivoCutter_SilverBullet.h"
#include "tests/app/cutting/DropListProbe_p.h"

namespace {

// Copies the text into a std::string, so that EXPECT_EQ compares characters rather than pointers.
std::string Name(const CQV_String& s) { return s.GetString(); }

TEST(SilverBulletSettings, ConstructionAndResetOfBothModels)
{
    // Both records are members of this cutter, and the case table only points at them, so the
    // cutter must stay alive through the loop.
    CQV_MivoCutter_SilverBullet bullet;
    struct Case {
        const char* name;
        CQV_MivoCutterSettings* s;
        uint64_t dialog;
        int64_t tools;
    };
    // The names double as the expected model keys, so they are not free labels.
    const Case cases[] = {
        {"Professional", &bullet.m_Professional, 0x8207, 1},
        {"Platinum Pro", &bullet.m_PlatinumPro, 0x8007, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoCutterSettings& s = *c.s;
        EXPECT_EQ(Name(s.GetModelKey()), c.name);
        EXPECT_NE(dynamic_cast<CQV_MivoCutterSettings_Hpgl*>(&s), nullptr);
        // Only the listed bits are required, and further bits do not fail the check. Professional
        // must have 0x200 on top of the 0x8007 that both models share.
        EXPECT_EQ(s.m_DialogOptions & c.dialog, c.dialog);
        EXPECT_EQ(s.m_ExtraOptions, 2);
        EXPECT_TRUE(s.m_bPrintCutSwitch);
        EXPECT_TRUE(s.m_bLayerListSwitch);
        EXPECT_TRUE(s.m_bJobAreaSwitch);
        EXPECT_EQ(s.m_nToolCount, c.tools);
        // Marks placed by hand are the ones used; the scanned set stands beside them.
        EXPECT_EQ(s.GetRegMarksReadMode(), 1);
        EXPECT_NE(dynamic_cast<CQV_MivoRegMarksFoison*>(s.GetRegMarks()), nullptr);
        // The reset with every group.
        EXPECT_EQ(s.m_nLaserOffsetDefaultX, 682);
        EXPECT_EQ(s.m_nLaserOffsetDefaultY, 972);
        EXPECT_EQ(s.m_nLaserOffsetX, 682);
        EXPECT_EQ(s.m_nLaserOffsetY, 972);
        EXPECT_EQ(s.m_nUnitsPerInch, 1016);
        EXPECT_EQ(s.m_nUnitsPerInchX, 1016);
        EXPECT_EQ(s.m_nUnitsPerInchY, 1016);
        EXPECT_EQ(s.m_nCompBladeWidth, 28);
        EXPECT_EQ(s.m_nCompMinAngle, 33);
        EXPECT_DOUBLE_EQ(s.m_Tool0.m_dBladeOffset, 12.0);
        EXPECT_DOUBLE_EQ(s.m_Tool0.m_dOvercut, 40.0);
        EXPECT_TRUE(s.m_bUseSoftwareSpeedForce);
        EXPECT_EQ(s.m_nCutMode, CQV_MivoCutterSettings::CUTMODE_WYSIWYG);
        EXPECT_EQ(s.m_nRegMarkType, 1);
        EXPECT_EQ(s.m_ConnectionMask, 0x1);
        EXPECT_EQ(s.m_nConnectionKind, QV_PORT_USB);
        EXPECT_EQ(s.m_Serial.nFlowControl, 5);
        EXPECT_EQ(s.m_Serial.nBaudRate, 38400);
        EXPECT_EQ(s.m_Serial.nDataBits, 8);
        EXPECT_EQ(s.m_Serial.chXon, 0x11);
        EXPECT_EQ(s.m_Serial.chXoff, 0x13);
    }
    // The Platinum Pro's second head takes the same compensation values.
    CQV_MivoCutterSettingsToolData* left = bullet.m_PlatinumPro.GetToolData(1);
    // Index 1 must give the member itself, not a copy; otherwise the writes through "left" would
    // not reach the record that is reset below.
    EXPECT_EQ(left, &bullet.m_PlatinumPro.m_Tool1);
    // 1.0 is neither 12 nor 40, so a value written by either reset would show.
    left->m_dBladeOffset = left->m_dOvercut = 1.0;
    // Mask 0 leaves the second head's values alone; only the compensation group puts them back.
    bullet.m_PlatinumPro.ResetDefaults(0);
    EXPECT_DOUBLE_EQ(left->m_dBladeOffset, 1.0);
    bullet.m_PlatinumPro.ResetDefaults(QV_RESET_COMPENSATION);
    EXPECT_DOUBLE_EQ(left->m_dBladeOffset, 12.0);
    EXPECT_DOUBLE_EQ(left->m_dOvercut, 40.0);
}

TEST(SilverBulletSettings, PresetsAtTheCuttersOwnSpeeds)
{
    CQV_MivoCutter_SilverBullet bullet;
    // 300 mm/s is setting 67 and 100 mm/s setting 27 on this cutter.
    EXPECT_EQ(bullet.MmPerSecToSpeed(300), 67);
    EXPECT_EQ(bullet.MmPerSecToSpeed(100), 27);
    // The conversion is checked in the other direction too: setting 67 gives 300 again. The
    // expected presets below use 67 for paper and, on the Professional, 27 for the pen; the
    // Platinum Pro's pen is at 30.
    EXPECT_EQ(bullet.SpeedToMmPerSec(67), 300);
    struct Material {
        const char* name;
        int64_t speed, force, moveSpeed;
        int32_t type;
    };
    struct Case {
        const char* name;
        CQV_MivoCutterSettings* s;
        // Selects the head whose material presets are read. The blade presets in the loop are
        // those of tool 0 in each case.
        int64_t tool;
        Material paper, pen;
    };
    const Case cases[] = {
        {"Professional", &bullet.m_Professional, 0, {"Copy Paper", 67, 50, 67, QV_PRESET_CUT},
         {"Pen", 27, 30, 27, QV_PRESET_DRAW}},
        {"Platinum Pro, right head", &bullet.m_PlatinumPro, 0, {"Copy Paper", 67, 50, 67, QV_PRESET_CUT},
         {"Pen", 30, 30, 30, QV_PRESET_DRAW}},
        {"Platinum Pro, left head", &bullet.m_PlatinumPro, 1, {"Copy Paper", 67, 50, 67, QV_PRESET_CUT},
         {"Pen", 30, 30, 30, QV_PRESET_DRAW}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoBladePresetManager* blades = c.s->GetToolBladePresetManager(0);
        // An ASSERT, since the two entries are dereferenced next.
        ASSERT_EQ(blades->GetStandardCount(), 2);
        EXPECT_EQ(Name(blades->GetStandardAt(0)->m_Name), "Blade");
        EXPECT_EQ(blades->GetStandardAt(0)->m_nBladeOffset, 12);
        EXPECT_EQ(blades->GetStandardAt(0)->m_nOvercut, 40);
        EXPECT_EQ(Name(blades->GetStandardAt(1)->m_Name), "Pen");
        CQV_MivoCutMaterialPresetManager* m = c.s->GetToolMaterialPresetManager(c.tool);
        ASSERT_EQ(m->GetStandardCount(), 2);
        // Lines the two expected materials up with the manager's order, paper at 0 and pen at 1,
        // so one loop checks both.
        const Material* want[] = {&c.paper, &c.pen};
        for (int i = 0; i < 2; ++i) {
            const CQV_MivoCutMaterialPreset* got = m->GetStandardAt(i);
            EXPECT_EQ(Name(got->m_Name), want[i]->name);
            EXPECT_EQ(got->m_nSpeed, want[i]->speed);
            EXPECT_EQ(got->m_nPressure, want[i]->force);
            EXPECT_EQ(got->m_nMoveSpeed, want[i]->moveSpeed);
            EXPECT_EQ(got->m_nType, want[i]->type);
        }
        EXPECT_EQ(m->GetCurrent(nullptr), m->GetStandardAt(0));
        // The custom preset starts with the paper's values, 67, 67 and 50, on both models and on
        // either head.
        CQV_MivoCutMaterialPreset* custom = m->GetCustom(nullptr);
        EXPECT_EQ(custom->m_nSpeed, 67);
        EXPECT_EQ(custom->m_nMoveSpeed, 67);
        EXPECT_EQ(custom->m_nPressure, 50);
    }
}

// Follows the choice of head: access by index does not depend on the current tool, while
// GetBladePresetManager and GetMaterialPresetManager return the managers of the head that
// SetToolIndex last accepted.
TEST(SilverBulletSettings, PlatinumProHeads)
{
    CQV_MivoCutter_SilverBullet bullet;
    CQV_MivoCutterSettings_SilverBulletPlatinumPro& s = bullet.m_PlatinumPro;
    EXPECT_EQ(s.GetToolData(0), &s.m_Tool0);
    EXPECT_EQ(s.GetToolData(1), &s.m_Tool1);
    // An index beyond the heads gives the first head's data, not null.
    EXPECT_EQ(s.GetToolData(7), &s.m_Tool0);
    EXPECT_EQ(s.GetToolBladePresetManager(1), &s.m_BladePresetsTool1);
    EXPECT_EQ(s.GetToolMaterialPresetManager(1), &s.m_MaterialPresetsTool1);
    // Fetched by index before any switch, so that it can be compared once head 0 is selected
    // again.
    CQV_MivoBladePresetManager* rightBlades = s.GetToolBladePresetManager(0);
    EXPECT_NE(rightBlades, &s.m_BladePresetsTool1);
    EXPECT_TRUE(s.SetToolIndex(1));
    EXPECT_EQ(s.GetBladePresetManager(), &s.m_BladePresetsTool1);
    EXPECT_EQ(s.GetMaterialPresetManager(), &s.m_MaterialPresetsTool1);
    // Outside the two heads nothing changes.
    EXPECT_FALSE(s.SetToolIndex(2));
    EXPECT_EQ(s.m_nCurrentTool, 1);
    EXPECT_TRUE(s.SetToolIndex(0));
    EXPECT_EQ(s.GetBladePresetManager(), rightBlades);
    // The probe supplies a list to fill and the combo through which the entries are read back. The
    // labels count from 1, so tool 0 is "1 (right)" and tool 1 is "2 (left)".
    DropListProbe probe;
    s.FillToolList(probe.list);
    ASSERT_EQ(probe.combo.count(), 2);
    EXPECT_EQ(probe.Text(0), "1 (right)");
    EXPECT_EQ(probe.Text(1), "2 (left)");
    // The Professional has one head.
    EXPECT_FALSE(bullet.m_Professional.SetToolIndex(1));
}

}  // namespace

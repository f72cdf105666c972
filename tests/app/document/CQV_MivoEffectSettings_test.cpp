/*
 * Checks the settings records of the rhinestone, lattice, line fill and pierce effects: their
 * starting values, equality, lookup of stones by name, and ownership by the shape that holds them.
 * The line fill defaults are shared by the whole process, and SaveAsDefaults changes what later
 * objects start with. Tests that depend on exact defaults therefore call ResetDefaults first, and
 * the one that changes them resets them again at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoObjectShape.h"

TEST(EffectSettings, Defaults)
{
    // Clears anything an earlier test may have saved as line fill defaults, since f below is built
    // from them.
    CQV_MivoLineFillSettings::ResetDefaults();
    const CQV_MivoRhinestoneSettings r;
    EXPECT_EQ(r.m_Size, 1.5);
    EXPECT_EQ(r.m_Spacing, 2.0);
    EXPECT_EQ(r.m_AdjustRange, 30);
    EXPECT_EQ(r.m_AdjustMode, 0);
    EXPECT_FALSE(r.m_Fill);
    EXPECT_FALSE(r.m_AutoAdjust);
    EXPECT_EQ(r.m_pStone, nullptr);
    // Size plus spacing, turned from millimetres into units of 96 per inch: (1.5 + 2.0) / 25.4 *
    // 96 = 13.228.
    EXPECT_NEAR(r.GetPitch(), 13.228, 0.001);
    const QV_LATTICE_SETTINGS l;
    EXPECT_EQ(l.fWidth, 0.1);
    EXPECT_EQ(l.fGap, 0.3);
    EXPECT_EQ(l.fAngle, 30.0);
    EXPECT_EQ(l.fRotate, 0.0);
    EXPECT_FALSE(l.bInverse);
    EXPECT_EQ(l.nLines, 3);
    const CQV_MivoLineFillSettings f;
    EXPECT_EQ(f.m_Angle, 0.0);
    EXPECT_EQ(f.m_Spacing, 0.05);
    EXPECT_EQ(f.m_Crosshatch, 0);
    EXPECT_TRUE(f.m_Alternate);
    EXPECT_FALSE(f.m_KeepOutline);
    EXPECT_EQ(QV_PIERCE_SETTINGS().fSpacing, 0.05);
}

// Every field takes part in equality, and a copy equals its source.
TEST(EffectSettings, EqualityComparesEveryField)
{
    CQV_MivoRhinestoneStone stone;
    struct RCase {
        const char* name;
        std::function<void(CQV_MivoRhinestoneSettings&)> change;
    };
    const RCase rCases[] = {
        {"size", [](auto& s) { s.m_Size = 2; }},
        {"spacing", [](auto& s) { s.m_Spacing = 1; }},
        {"adjust range", [](auto& s) { s.m_AdjustRange = 10; }},
        {"adjust mode", [](auto& s) { s.m_AdjustMode = 2; }},
        {"fill", [](auto& s) { s.m_Fill = true; }},
        {"auto adjust", [](auto& s) { s.m_AutoAdjust = true; }},
        {"stone", [&](auto& s) { s.m_pStone = &stone; }},
    };
    // Both records start out equal and one field is changed, so only that field can make them
    // differ. A field missing from the comparison shows up under its name in the message.
    for (const RCase& c : rCases) {
        CQV_MivoRhinestoneSettings a, b;
        c.change(b);
        EXPECT_NE(a, b) << c.name;
        a = b;
        EXPECT_EQ(a, b) << c.name;
    }
    struct LCase {
        const char* name;
        std::function<void(QV_LATTICE_SETTINGS&)> change;
    };
    const LCase lCases[] = {
        {"width", [](auto& s) { s.fWidth = 1; }},   {"gap", [](auto& s) { s.fGap = 1; }},
        {"angle", [](auto& s) { s.fAngle = 1; }},   {"rotate", [](auto& s) { s.fRotate = 1; }},
        {"inverse", [](auto& s) { s.bInverse = true; }}, {"lines", [](auto& s) { s.nLines = 1; }},
        {"not a number", [](auto& s) { s.fGap = std::nan(""); }},
    };
    // There is no copy step in this loop: a NaN is unequal even to itself under ==, so a copy of
    // the "not a number" case need not equal its source.
    for (const LCase& c : lCases) {
        QV_LATTICE_SETTINGS a, b;
        c.change(b);
        EXPECT_NE(a, b) << c.name;
    }
    struct FCase {
        const char* name;
        std::function<void(CQV_MivoLineFillSettings&)> change;
    };
    // These values count as changes only against the reset defaults. Switching m_Alternate to
    // false, for instance, makes a difference because the default is true.
    const FCase fCases[] = {
        {"angle", [](auto& s) { s.m_Angle = 45; }},
        {"spacing", [](auto& s) { s.m_Spacing = 0.1; }},
        {"crosshatch", [](auto& s) { s.m_Crosshatch = 1; }},
        {"alternate", [](auto& s) { s.m_Alternate = false; }},
        {"keep outline", [](auto& s) { s.m_KeepOutline = true; }},
    };
    for (const FCase& c : fCases) {
        CQV_MivoLineFillSettings a, b;
        c.change(b);
        EXPECT_NE(a, b) << c.name;
        a = b;
        EXPECT_EQ(a, b) << c.name;
    }
    QV_PIERCE_SETTINGS p, q;
    q.fSpacing = 0.1;
    EXPECT_NE(p, q);
}

TEST(EffectSettings, LineFillDefaultsKeepOnlySensibleValues)
{
    CQV_MivoLineFillSettings::ResetDefaults();
    CQV_MivoLineFillSettings s;
    s.m_Angle = 30;
    s.m_Spacing = 0;     // refused
    s.m_Crosshatch = -1;  // refused
    s.m_Alternate = false;
    s.m_KeepOutline = true;
    // Each field is judged separately. Spacing 0 and crosshatch -1 leave the earlier 0.05 and 0 in
    // place, while the angle of 30 and both flags are taken over.
    s.SaveAsDefaults();
    const CQV_MivoLineFillSettings t;
    EXPECT_EQ(t.m_Angle, 30);
    EXPECT_EQ(t.m_Spacing, 0.05);
    EXPECT_EQ(t.m_Crosshatch, 0);
    EXPECT_FALSE(t.m_Alternate);
    EXPECT_TRUE(t.m_KeepOutline);
    // Without this, line fill settings built by later tests would start with an angle of 30.
    CQV_MivoLineFillSettings::ResetDefaults();
}

TEST(EffectSettings, StoneListFindsByName)
{
    CQV_MivoRhinestoneStoneList list;
    auto* picture = new CQV_MivoObjectShape();
    // The name given to the picture is the key under which FindByName later finds the entry.
    picture->SetName("Stone Round.svg");
    CQV_MivoRhinestoneStone* entry = list.AddPicture(picture);
    EXPECT_EQ(list.FindByName("Stone Round.svg"), entry);
    EXPECT_EQ(list.FindByName("Stone Sq.svg"), nullptr);
    // Null input is answered with null in both calls, so neither a missing name nor a missing
    // picture is an error.
    EXPECT_EQ(list.FindByName(nullptr), nullptr);
    EXPECT_EQ(list.AddPicture(nullptr), nullptr);
}

// Settings records are owned: clearing the object frees them.
TEST(EffectSettings, ObjectOwnsItsSettings)
{
    CQV_MivoObjectShape o;
    o.m_pRhinestoneSettings = new CQV_MivoRhinestoneSettings();
    o.m_pLatticeSettings = new QV_LATTICE_SETTINGS();
    o.m_pLineFillSettings = new CQV_MivoLineFillSettings();
    o.m_pPierceSettings = new QV_PIERCE_SETTINGS();
    // ClearAll must also set the pointers to null, or the destructor would free the same records
    // again.
    o.ClearAll();
    EXPECT_EQ(o.m_pRhinestoneSettings, nullptr);
    EXPECT_EQ(o.m_pLatticeSettings, nullptr);
    EXPECT_EQ(o.m_pLineFillSettings, nullptr);
    EXPECT_EQ(o.m_pPierceSettings, nullptr);
    o.m_pPierceSettings = new QV_PIERCE_SETTINGS();  // freed by the destructor
}

/*
 * Builds each settings class that owns an automatically read mark set and compares that set with
 * one table row. A row supplies a factory, the expected mark class and the expected numbers; the
 * loop makes the settings, fetches the set from them and checks class, limits, flags and read mode
 * in turn. The set is reached through a plain pointer obtained from the settings object, so that
 * object has to stay alive for the whole row. Three classes hold the wanted set beside the one
 * that GetRegMarks answers, and for them it is fetched by index.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/cutting/settings/CQV_MivoCutterSettings_Brands.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Gcc.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_HpglBrands.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Models.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_SilverBullet.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"

namespace {

enum SetClass { kAuto, kGcc, kICraft, kKnk, kKoala, kPazzles };

// Answers whether the set is of the class a row names, using dynamic_cast so that derived classes
// match too. That is why the kAuto case rules out the GCC, KNK Force and KOALA classes, and kGcc
// rules out the i-Craft one: a more special set must not pass as the general one. A null pointer
// fails each cast and gives false.
bool IsClass(CQV_MivoRegMarksBase* m, SetClass c)
{
    switch (c) {
    case kAuto:
        return dynamic_cast<CQV_MivoRegMarks_AutoScan*>(m) && !dynamic_cast<CQV_MivoRegMarks_AutoScanGcc*>(m) &&
               !dynamic_cast<CQV_MivoRegMarks_AutoScanKnkForce*>(m) && !dynamic_cast<CQV_MivoRegMarks_Koala*>(m);
    case kGcc:
        return dynamic_cast<CQV_MivoRegMarks_AutoScanGcc*>(m) && !dynamic_cast<CQV_MivoRegMarks_AutoScanGccICraft*>(m);
    case kICraft:
        return dynamic_cast<CQV_MivoRegMarks_AutoScanGccICraft*>(m) != nullptr;
    case kKnk:
        return dynamic_cast<CQV_MivoRegMarks_AutoScanKnkForce*>(m) != nullptr;
    case kKoala:
        return dynamic_cast<CQV_MivoRegMarks_Koala*>(m) != nullptr;
    case kPazzles:
        return dynamic_cast<CQV_MivoRegMarks_AutoScanPazzles*>(m) != nullptr;
    }
    return false;
}

struct Limits {
    // The default is compared with what a freshly built set holds. It need not lie inside min and
    // max: the Pazzles row expects a default size of 12.7 with a minimum of 20.0.
    double def, min, max;
};

} // namespace

// Every settings class that owns an automatically read set builds it with its cutter,
// resets it once and answers it with the kind of reading the cut controller expects.
TEST(AutoMarkSets, EverySettingsClassOwnsItsSet)
{
    // Offsets are in inches, so a 20 mm default is written 20 / 25.4, about 0.787.
    const Limits autoT{0.38, 0.38, 5.0}, autoS{20.0, 1.0, 100.0}, autoO{20 / 25.4, 0.01, 10.0};
    // The offset bounds are rounded literals on purpose of the comparison: 50 / 25.4 is 1.968504,
    // which differs from 1.9685 by more than the 1e-9 tolerance used below.
    const Limits gccT{1.0, 1.0, 2.0}, gccS{15.0, 10.0, 50.0}, gccO{5 / 25.4, 0.03937, 1.9685};
    struct Case {
        const char* name;
        std::function<CQV_MivoCutterSettings*()> make;
        SetClass set;
        int type;
        Limits thickness, size, offset;
        bool labels, arrow;
        int readMode;
        bool jog;
        // Expected answer of the settings object, not of the mark set. The three classes whose set
        // is fetched by index expect 1, the other rows 2.
        int kind;
    };
    const Case cases[] = {
        {"Black Cat Pro", [] { return new CQV_MivoCutterSettings_BlackCatPro(nullptr); }, kAuto, 3, autoT, autoS,
         autoO, false, false, 0, true, 2},
        {"Silver Bullet", [] { return new CQV_MivoCutterSettings_SilverBullet(nullptr); }, kAuto, 3, autoT, autoS,
         autoO, false, false, 0, true, 1},
        {"Silver Bullet Platinum Pro", [] { return new CQV_MivoCutterSettings_SilverBulletPlatinumPro(nullptr); },
         kAuto, 3, autoT, autoS, autoO, false, false, 0, true, 1},
        {"GCC Jaguar V", [] { return new CQV_MivoCutterSettings_GccJaguarV(nullptr, "GCCJaguarV"); }, kGcc, 3, gccT,
         gccS, gccO, false, false, 0, true, 2},
        {"GCC i-Craft", [] { return new CQV_MivoCutterSettings_GccICraft(nullptr); }, kICraft, 3, gccT, gccS, gccO,
         false, false, 0, true, 2},
        {"KNK Force", [] { auto* s = new CQV_MivoCutterSettings_KnkForce(nullptr); s->SetRegMarkSet(11); return s; },
         kKnk, 11, {1.3, 0.38, 5.0}, {7.0, 1.0, 100.0}, {7 / 25.4, 0.01, 10.0}, false, false, 2, false, 2},
        {"KOALA AutoMark", [] { return new CQV_MivoCutterSettings_KoalaAutoMark(nullptr); }, kKoala, 3, autoT, autoS,
         autoO, true, true, 0, true, 2},
        {"Janome Artistic Cut", [] { return new CQV_MivoCutterSettings_JanomeArtisticCut(nullptr, "JanomeArtisticCut"); }, kKoala, 3,
         autoT, autoS, autoO, true, true, 0, true, 1},
        {"Foison Pro", [] { return new CQV_MivoCutterSettings_FoisonPro(nullptr); }, kKoala, 3, autoT, autoS, autoO,
         true, true, 0, true, 2},
        {"Pazzles Vue", [] { return new CQV_MivoCutterSettings_PazzlesVue(nullptr); }, kPazzles, 5, {0.9, 0.38, 5.0},
         {12.7, 20.0, 100.0}, {0.5, 0.6, 10.0}, true, true, 0, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQV_MivoCutterSettings> s(c.make());
        CQV_MivoRegMarksBase* m = s->GetRegMarks();
        // The Janome keeps the KOALA set beside the standard one that its cut reads; the
        // Silver Bullets keep the scanned set beside the marks placed by hand.
        using ModelSettings = TQV_MivoModelSettings<CQV_MivoCutterSettings_Hpgl>;
        // GetMarkSet is called through the model settings template, so the pointer is cast down
        // with static_cast, which checks nothing at run time. The dynamic_cast tests come first to
        // limit it to classes known to fit; a class added here must derive from the same template.
        if (dynamic_cast<CQV_MivoCutterSettings_JanomeArtisticCut*>(s.get()))
            m = static_cast<ModelSettings*>(s.get())->GetMarkSet(0);
        else if (dynamic_cast<CQV_MivoCutterSettings_SilverBullet*>(s.get()) ||
                 dynamic_cast<CQV_MivoCutterSettings_SilverBulletPlatinumPro*>(s.get()))
            m = static_cast<ModelSettings*>(s.get())->GetMarkSet(1);
        // A missing set ends the whole test here, because the checks below dereference it; the
        // later rows are then not run.
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(IsClass(m, c.set));
        EXPECT_EQ(m->GetType(), c.type);
        EXPECT_NEAR(m->GetThickness(), c.thickness.def, 1e-9);
        EXPECT_NEAR(m->m_fMinThickness, c.thickness.min, 1e-9);
        EXPECT_NEAR(m->m_fMaxThickness, c.thickness.max, 1e-9);
        EXPECT_NEAR(m->GetSize(), c.size.def, 1e-9);
        EXPECT_NEAR(m->m_fMinSize, c.size.min, 1e-9);
        EXPECT_NEAR(m->m_fMaxSize, c.size.max, 1e-9);
        EXPECT_NEAR(m->GetOffset(), c.offset.def, 1e-9);
        EXPECT_NEAR(m->m_fMinOffset, c.offset.min, 1e-9);
        EXPECT_NEAR(m->m_fMaxOffset, c.offset.max, 1e-9);
        // The label and arrow values in the Pazzles row are placeholders for the table's shape and
        // are not compared.
        if (c.set != kPazzles) {
            EXPECT_EQ(m->m_bLabels, c.labels);
            EXPECT_EQ(m->m_bArrow, c.arrow);
        }
        EXPECT_EQ(m->m_nReadMode, c.readMode);
        EXPECT_EQ(m->m_bJogToFirst, c.jog);
        EXPECT_EQ(s->GetRegMarksReadMode(), c.kind);
    }
}

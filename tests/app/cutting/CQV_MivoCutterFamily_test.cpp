// The cutter model family: each built member's identity and construction, the three
// ways of naming models, settings selection with its fallback record, speed and force,
// the orientation variants and the unit conversions, and the mark sets the members
// reach. Expected values are worked out by hand from the family's formulas.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutterFamily.h"
#include "app/cutting/models/CQV_MivoCutter_Asc365.h"
#include "app/cutting/models/CQV_MivoCutter_BossKut.h"
#include "app/cutting/models/CQV_MivoCutter_DovrelKarto2.h"
#include "app/cutting/models/CQV_MivoCutter_GerCutter.h"
#include "app/cutting/models/CQV_MivoCutter_Janome.h"
#include "app/cutting/models/CQV_MivoCutter_MasterVinylCutter.h"
#include "app/cutting/models/CQV_MivoCutter_MyDigiDi.h"
#include "app/cutting/models/CQV_MivoCutter_PlotterGeneric.h"
#include "app/cutting/models/CQV_MivoCutter_Rabbit.h"
#include "app/cutting/models/CQV_MivoCutter_Ramtin.h"
#include "app/cutting/models/CQV_MivoCutter_Katana.h"
#include "app/cutting/models/CQV_MivoCutter_Rheinstern.h"
#include "app/cutting/models/CQV_MivoCutter_Seiki.h"
#include "app/cutting/models/CQV_MivoCutter_Redsail.h"
#include "toolkit/core/QV_Resources.h"
#include "app/cutting/models/CQV_MivoCutter_Foison.h"
#include "app/cutting/models/CQV_MivoCutter_FoisonKoala.h"
#include "app/cutting/models/CQV_MivoCutter_VinylExpress.h"
#include "app/cutting/models/CQV_MivoCutter_Gcc.h"
#include "app/cutting/models/CQV_MivoCutter_Graphtec.h"
#include "app/cutting/models/CQV_MivoCutter_Hesket.h"
#include "app/cutting/models/CQV_MivoCutter_Knk.h"
#include "app/cutting/models/CQV_MivoCutter_KnkForce.h"
#include "app/cutting/models/CQV_MivoCutter_SilverBullet.h"
#include "app/cutting/models/CQV_MivoCutter_Pazzles.h"
#include "app/cutting/models/CQV_MivoCutter_Roland.h"
#include "app/cutting/models/CQV_MivoCutter_Silhouette.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CQV_MivoDeviceSilhouette.h"
#include "app/cutting/drivers/CUT_JOB.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "tests/app/records/CuttingTestDir_p.h"
#include "tests/app/cutting/DropListProbe_p.h"
#include "toolkit/core/QV_Prefs.h"

namespace family_test {

// Puts the global cut rotation back to 0 when a test ends, also when an ASSERT leaves it early. It
// sets a fixed state, an unturned area of 6 by 6 inches, and does not restore what was there
// before.
struct OrientationGuard {
    ~OrientationGuard() { Mivo_SetCutRotation(0, 6.0, 6.0); }
};

// Returns the registered model names in the order of registration. These are the names used for
// storage and for the record keys, and they can differ from the texts a user sees.
std::vector<std::string> ModelNames(const CQV_MivoCutter& c)
{
    std::vector<std::string> out;
    for (const CQV_String* s : c.m_ModelNames.m_Items)
        out.emplace_back(s->GetString());
    return out;
}

// Returns what the model list shows to a user, by letting the cutter fill a probe list and reading
// it back. For the Hesket this gives "Wendo" where the registered name is "HesketWendo".
std::vector<std::string> ListTexts(CQV_MivoCutter& c)
{
    DropListProbe probe;
    c.FillModelList(probe.list);
    std::vector<std::string> out;
    for (int i = 0; i < probe.combo.count(); ++i)
        out.push_back(probe.Text(i));
    return out;
}

// Turns a toolkit string into a std::string, so that EXPECT_EQ compares the characters and not two
// pointers.
std::string Text(const CQV_String& s) { return s.GetString(); }

// Expected state of a cutter straight after construction. Registered names, settings records and
// listed texts are kept as three separate values because their numbers can differ from member to
// member.
struct Identity {
    const char* name;
    std::function<CQV_MivoCutter*()> make;
    int32_t kind;
    const char *brand, *key, *display;
    int corner, mat;
    uint32_t features, features2;
    double margins[4];  // left, right, top, bottom
    // Empty for the KNK Force, which names no models, and longer than the list of records for the
    // Karto 2 ZG, which registers "Koala" twice.
    std::vector<std::string> registered;
    size_t records;  // in the settings list
    // The index a new cutter starts with. It is 0 except for the Silhouette Portrait (2), the
    // CAMEO (1) and the GCC (2, the Expert 24).
    int64_t index;
    // The Ramtin shows three texts here although it has one registered name and one record.
    std::vector<std::string> list;
};

// The position in this list is the model index, so 4 is "Expert 52" and 18 is "Puma IV". The GCC
// row uses it both as the registered names and as the listed texts; inserting a name shifts the
// indexes that the GCC cases further down rely on.
std::vector<std::string> GccNames()
{
    return {"AR24",           "Bengal",       "Expert 24",      "Expert 24LX", "Expert 52",  "Expert 52LX",
            "Expert II 24",   "Expert II 24LX", "Expert II 52", "Expert II 52LX", "Expert PRO", "Jaguar II",
            "Jaguar III",     "Jaguar IV",    "Jaguar V",       "Jaguar V LX", "Puma III",   "Puma III DX",
            "Puma IV",        "Puma IV LX",   "RX",             "RX II",       "Sable"};
}

// Builds the table anew at each call, with a factory per member in place of a finished cutter, so
// a test gets fresh objects that no other test has changed. The three Silhouette rows share their
// kind, mat and features and are told apart by brand, key, margins and start index.
std::vector<Identity> Members()
{
    return {
        {"Silhouette", [] { return new CQV_MivoCutter_Silhouette(); }, 54, "Silhouette SD", "silhouette",
         "Silhouette SD", 0, 49, 0x161a297b, 0x40, {0.2, 0.8, 0.2, 0.2}, {"Silhouette"}, 1, 0, {"SD"}},
        {"SilhouettePortrait", [] { return new CQV_MivoCutter_SilhouettePortrait(); }, 54, "Silhouette Portrait",
         "silhouette_portrait", "Silhouette Portrait", 0, 49, 0x161a297b, 0x40, {0, 0, 0, 0}, {"Silhouette"}, 1, 2,
         {"Portrait"}},
        {"SilhouetteCameo", [] { return new CQV_MivoCutter_SilhouetteCameo(); }, 54, "Silhouette CAMEO (1/2)",
         "silhouette_cameo", "Silhouette CAMEO (1/2)", 0, 49, 0x161a297b, 0x40, {0, 0, 0, 0}, {"Silhouette"}, 1, 1,
         {"CAMEO"}},
        {"Hesket", [] { return new CQV_MivoCutter_Hesket(); }, 10, "Hesket", "hesket", "Hesket Wendo", 1, 10,
         0x80923, 0, {0, 0, 0, 0}, {"HesketWendo"}, 1, 0, {"Wendo"}},
        {"DovrelKarto2", [] { return new CQV_MivoCutter_DovrelKarto2(); }, 59, "Dovrel karto 2", "karto2",
         "Dovrel karto 2", 0, 53, 0x160ea37f, 0x40, {0, 0, 0, 0}, {"DovrelKarto2"}, 1, 0, {"karto 2"}},
        {"FoisonKoala", [] { return new CQV_MivoCutter_FoisonKoala(); }, 31, "KOALA", "foison_koala", "KOALA", 3, 29,
         0x60e3d7b, 0x40, {0, 0, 0, 0}, {"Koala", "KoalaManual"}, 2, 0, {"KOALA (AutoMark)", "KOALA (Manual)"}},
        {"DovrelKoala", [] { return new CQV_MivoCutter_DovrelKoala(); }, 60, "DVProto", "dvproto", "DVProto", 3, 0,
         0x60e3d7b, 0x40, {0, 0, 0, 0}, {"Koala", "KoalaManual"}, 2, 0, {"proto"}},
        {"DovrelKarto2Zagg", [] { return new CQV_MivoCutter_DovrelKarto2Zagg(); }, 60, "Dovrel karto 2 ZG",
         "karto2 ZG", "Dovrel karto 2 ZG", 3, 52, 0x60ca17f, 0x40, {0, 0, 0, 0}, {"Koala", "KoalaManual", "Koala"}, 2,
         0, {"karto 2 ZG"}},
        {"PazzlesVue", [] { return new CQV_MivoCutter_PazzlesVue(); }, 37, "Pazzles Vue", "pazzlesvue", "Pazzles Vue",
         1, 35, 0x160e3d7b, 0x40, {0.1, 0.1, 0.1, 0.1}, {"PazzlesVue"}, 1, 0, {"Vue"}},
        {"Pazzles", [] { return new CQV_MivoCutter_Pazzles(); }, 36, "Pazzles", "pazzles", "Pazzles Inspiration", 1,
         34, 0x160e1d7b, 0, {0.1, 0.1, 0.1, 0.1}, {"Pazzles"}, 1, 0, {"Inspiration"}},
        {"Graphtec", [] { return new CQV_MivoCutter_Graphtec(); }, 18, "Graphtec", "graphtec", "Graphtec/CraftROBO", 3,
         16, 0x60e117b, 0, {0, 0, 0, 0}, {"CC100", "CC200", "CC300", "CE-3000", "CE-5000", "CE-6000", "FC"}, 7, 0,
         {"CC100", "CC200", "CC300", "CE-3000", "CE-5000", "CE-6000", "FC"}},
        {"KnkForce", [] { return new CQV_MivoCutter_KnkForce(); }, 29, "KNK Force", "knk_force", "KNK Force", 3, 28,
         0x700ead7f, 0x4f, {0, 0, 0, 0}, {}, 1, 0, {"Force"}},
        {"Gcc", [] { return new CQV_MivoCutter_Gcc(); }, 13, "GCC", "gcc", "GCC", 3, 17, 0x17ff717b, 0x40,
         {0, 0, 0, 0}, GccNames(), 23, 2, GccNames()},
        {"BossKut", [] { return new CQV_MivoCutter_BossKut(); }, 12, "Boss Kut", "bosskut", "Boss Kut Gazelle", 3, 14,
         0xe2d7b, 0x40, {0, 0, 0, 0}, {"Gazelle"}, 1, 0, {"Gazelle"}},
        {"Redsail", [] { return new CQV_MivoCutter_Redsail(); }, 45, "Redsail", "redsail", "Redsail", 3, 41,
         0x100e0d7f, 0, {0, 0, 0, 0}, {"RS"}, 1, 0, {"RS"}},
        {"Rabbit", [] { return new CQV_MivoCutter_Rabbit(); }, 43, "Rabbit", "Rabbit", "Rabbit", 3, 39, 0xc0d7b, 0,
         {0, 0, 0, 0}, {"HX-G", "HX-N"}, 2, 0, {"HX-G", "HX-N"}},
        {"GerCutter", [] { return new CQV_MivoCutter_GerCutter(); }, 15, "Gercutter", "Gercutter", "Gercutter", 3, 20,
         0xc0d7b, 0, {0, 0, 0, 0}, {"Ger"}, 1, 0, {"PRO"}},
        {"Ramtin", [] { return new CQV_MivoCutter_Ramtin(); }, 44, "Ramtin", "ramtin", "Ramtin", 3, 40, 0xc213b, 0x40,
         {0, 0, 0, 0}, {"Ramtin"}, 1, 0, {"UK360", "UK720", "UK1350"}},
        {"PlotterGeneric", [] { return new CQV_MivoCutter_PlotterGeneric(); }, 41, "Plotter Generic",
         "plottergeneric", "Plotter Generic", 3, 15, 0x160e9d7f, 0, {0, 0, 0, 0},
         {"PlotterGenericHpgl", "PlotterGenericDmpl"}, 2, 0, {"HPGL", "DMPL"}},
        {"MyDigiDi", [] { return new CQV_MivoCutter_MyDigiDi(); }, 35, "MyDigiDi", "mydigidi", "MyDigiDi", 3, 33,
         0x160e3d7b, 0x40, {0, 0, 0, 0}, {"Curve", "Pro"}, 2, 0, {"Curve", "Pro"}},
        {"Janome", [] { return new CQV_MivoCutter_Janome(); }, 25, "Janome", "janome", "Janome", 2, 25, 0x60e3d7b,
         0x40, {0, 0, 0, 0}, {"JanomeArtisticCut"}, 1, 0, {"Artistic Edge"}},
        {"MasterVinylCutter", [] { return new CQV_MivoCutter_MasterVinylCutter(); }, 33, "Master Vinyl Cutter",
         "mastervinylcutter", "Master Vinyl Cutter", 3, 31, 0xc0d7b, 0, {0, 0, 0, 0}, {"MasterVC"}, 1, 0, {"VC2000"}},
        {"Asc365", [] { return new CQV_MivoCutter_Asc365(); }, 4, "ASC365", "ASC365", "ASC365", 3, 3, 0xc0d7b, 0,
         {0, 0, 0, 0}, {"ASC365"}, 1, 0, {"ASC-1"}},
        {"Knk", [] { return new CQV_MivoCutter_Knk(); }, 28, "KNK", "knk", "KNK", 3, 28, 0x360e3d7f, 0x40,
         {0, 0, 0, 0}, {"Groove-E", "Maxx", "MaxxAir", "XL", "Zing", "Zing Air"}, 6, 0,
         {"Groove-E", "Maxx", "MaxxAir", "XL", "Zing", "Zing Air"}},
        {"SilverBullet", [] { return new CQV_MivoCutter_SilverBullet(); }, 61, "Silver Bullet", "silverbullet",
         "Silver Bullet", 3, 54, 0x160ebd7f, 0x60, {0, 0, 0, 0}, {"Professional", "Platinum Pro"}, 2, 0,
         {"Professional", "Platinum Pro"}},
        {"Foison", [] { return new CQV_MivoCutter_Foison(); }, 21, "Foison", "foison", "Foison", 3, 13, 0x60e3d7f, 0x40,
         {0, 0, 0, 0}, {"FoisonCx", "FoisonCxPro", "FoisonSx"}, 3, 0, {"C12/24/48", "C12/24/48 Pro", "S24/48"}},
        {"VinylExpress", [] { return new CQV_MivoCutter_VinylExpress(); }, 67, "Vinyl Express", "vinylexpress",
         "Vinyl Express", 3, 0, 0x100e0d7b, 0, {0, 0, 0, 0}, {"Lynx", "Q Series", "QE", "R Series"}, 4, 0,
         {"Lynx", "Q Series", "QE", "R Series"}},
        {"Katana", [] { return new CQV_MivoCutter_Katana(); }, 26, "Katana", "katana", "Katana", 3, 26, 0x60c117b, 0,
         {0, 0, 0, 0}, {"Katana"}, 1, 0, {"BYF"}},
        {"Roland", [] { return new CQV_MivoCutter_Roland(); }, 48, "Roland", "Roland", "Roland", 2, 44, 0x120e1d7b, 0,
         {0, 0, 0, 0}, {"CX", "GS", "GX", "PNC", "STIKA"}, 5, 0, {"CX", "GS", "GX", "PNC", "STIKA"}},
        {"Seiki", [] { return new CQV_MivoCutter_Seiki(); }, 51, "Seiki", "Seiki", "Seiki", 3, 0, 0xc0d7b, 0,
         {0, 0, 0, 0}, {"Seiki"}, 1, 0, {"T Series"}},
        {"Rheinstern", [] { return new CQV_MivoCutter_Rheinstern(); }, 47, "Rheinstern", "rheinstern", "Rheinstern", 3,
         43, 0x100e2d7f, 64, {0, 0, 0, 0}, {"RheinsternLB"}, 1, 0, {"LB"}},
    };
}

TEST(CutterFamily, IdentityAndConstructionOfEachMember)
{
    ASSERT_TRUE(QV_LoadDefaultStringBundle());  // the Plotter Generic's brand text
    for (const Identity& m : Members()) {
        SCOPED_TRACE(m.name);
        // The factory hands over a new cutter, which is deleted at the end of this pass together
        // with the records and names read from it below.
        std::unique_ptr<CQV_MivoCutter> c(m.make());
        EXPECT_EQ(c->m_Kind, m.kind);
        EXPECT_EQ(Text(c->m_Brand), m.brand);
        EXPECT_EQ(Text(c->m_Key), m.key);
        CQV_String display;
        c->GetDisplayName(display);
        EXPECT_EQ(Text(display), m.display);
        EXPECT_EQ(c->GetOriginCorner(), m.corner);
        EXPECT_EQ(c->GetMatBrandCode(), m.mat);
        EXPECT_EQ(c->m_Features, m.features);
        EXPECT_EQ(c->m_Features2, m.features2);
        EXPECT_DOUBLE_EQ(c->m_MarginLeft, m.margins[0]);
        EXPECT_DOUBLE_EQ(c->m_MarginRight, m.margins[1]);
        EXPECT_DOUBLE_EQ(c->m_MarginTop, m.margins[2]);
        EXPECT_DOUBLE_EQ(c->m_MarginBottom, m.margins[3]);
        // Registration order, which need not be the construction order (the Roland's).
        EXPECT_EQ(ModelNames(*c), m.registered);
        // Asserted because the loop below reads the list up to this size by index.
        ASSERT_EQ(c->m_SettingsList.size(), m.records);
        // The shorter of the two lengths is used, since neither list is sure to cover the other:
        // the KNK Force has one record and no names, the Karto 2 ZG three names and two records.
        // Where both exist, record i carries the key of registered name i.
        for (size_t i = 0; i < std::min(m.records, m.registered.size()); ++i)
            EXPECT_EQ(Text(c->m_SettingsList[i]->GetModelKey()), m.registered[i]);
        EXPECT_EQ(c->GetModelIndex(), m.index);
        EXPECT_EQ(ListTexts(*c), m.list);
        // Every kept record was reset by its owner and holds the model's own presets.
        for (CQV_MivoCutterSettings* s : c->m_SettingsList) {
            const std::string key = Text(s->GetModelKey());
            EXPECT_GT(s->GetBladePresetManager()->GetStandardCount(), 0) << key;
            // Some members give a record preset files of another name.
            const std::string name = m.name;
            // Preset files are normally named after the record's key, so "CC100" gives
            // "Blade_CC100.xml". Three records differ: the MyDigiDi's "Curve", and the "Koala"
            // record under the two Dovrel members. Those two share the key "Koala" with the
            // FoisonKoala, and their own file names keep the presets of the three members apart.
            const std::string files = key == "Curve"                                   ? "MyDigiDi"
                                      : key == "Koala" && name == "DovrelKoala"        ? "DVProto"
                                      : key == "Koala" && name == "DovrelKarto2Zagg" ? "Dovrel_karto2zg"
                                                                                     : key;
            EXPECT_EQ(Text(s->GetBladePresetFileName()), "Blade_" + files + ".xml");
        }
        EXPECT_NE(c->GetSettings(), nullptr);
    }
}

// Every member without its dialect yet gives a driver bound to it whose cut fails in
// words (the cannot-cut error), never a send reported as done.
TEST(CutterFamily, DriversOfEachMember)
{
    for (const Identity& m : Members()) {
        SCOPED_TRACE(m.name);
        std::unique_ptr<CQV_MivoCutter> c(m.make());
        // Declared after the cutter it is bound to, so the driver is destroyed first.
        std::unique_ptr<CQV_MivoDevice> d(c->CreateDevice());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GetCutter(), c.get());
        const std::string name = m.name;
        // The names listed here are done once the driver exists and is bound to its cutter.
        if (name == "SilverBullet" || name == "BossKut" || name == "PlotterGeneric" || name == "DovrelKarto2" ||
            name == "Silhouette" || name == "SilhouettePortrait" || name == "SilhouetteCameo" || name == "Graphtec" || name == "Gcc" || name == "Roland" || name == "Redsail" || name == "Katana" ||
            name == "GerCutter" || name == "Rabbit" || name == "Asc365" || name == "VinylExpress" || name == "Ramtin" ||
            name == "MasterVinylCutter" || name == "Seiki" || name == "Rheinstern" ||
            name == "Pazzles" || name == "PazzlesVue" || name == "KnkForce" ||
            name == "Foison" || name == "Knk" || name == "FoisonKoala" || name == "DovrelKoala" ||
            name == "MyDigiDi" || name == "Janome" ||
            name == "DovrelKarto2Zagg" || name == "Hesket")
            continue;  // drivers of their own
        // A job on a document with this model as the current cutter.
        CQV_MivoCutterList* user = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!user)
            user = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        ASSERT_NE(user, nullptr);
        CQV_MivoCutter* before = user->m_pCurrent;
        user->m_Cutters.push_back(c.get());
        user->m_pCurrent = c.get();
        CQV_MivoData document(nullptr);
        CUT_JOB job;
        CQV_MivoCutterSettings* settings = c->GetSettings();
        settings->m_pJobDocument = &document;
        settings->m_pJob = &job;
        EXPECT_FALSE(d->CutJob(settings, nullptr));
        settings->m_pJobDocument = nullptr;
        settings->m_pJob = nullptr;
        EXPECT_EQ(d->GetError(), MIVO_DEVICE_ERR_CANNOT_CUT);
        user->m_Cutters.pop_back();
        user->m_pCurrent = before;
    }
    // The driver's class is checked here for the SD, beyond the binding check made in the loop.
    CQV_MivoCutter_Silhouette sd;
    std::unique_ptr<CQV_MivoDevice> d(sd.CreateDevice());
    EXPECT_NE(dynamic_cast<CQV_MivoDeviceSilhouette*>(d.get()), nullptr);
}

// Members of this kind select a model by its registered name. The test runs as one sequence on a
// single Roland, so the index 3 found after the refused "pnc" is the one left by "PNC".
TEST(CutterFamily, RegisteredNamesPattern)
{
    CQV_MivoCutter_Roland roland;
    CQV_String name;
    EXPECT_TRUE(roland.SelectModel(CQV_String("PNC")));
    EXPECT_EQ(roland.GetModelIndex(), 3);
    EXPECT_EQ(Text(roland.GetModelName(name)), "PNC");
    // A text the member does not know keeps the index and still answers true.
    EXPECT_TRUE(roland.SelectModel(CQV_String("pnc")));
    EXPECT_EQ(roland.GetModelIndex(), 3);
    // An index beyond the five models is accepted as it is. The name then comes out empty, and the
    // text put into the string beforehand shows that it was really cleared.
    roland.SetModelIndex(9);
    name.SetString("kept?");
    EXPECT_EQ(Text(roland.GetModelName(name)), "");

    CQV_MivoCutter_Hesket hesket;  // lists its own text, selects by the registered name
    // "Wendo" is what the user's list shows and not a registered name, yet the answer is true, as
    // for an unknown text with the Roland.
    EXPECT_TRUE(hesket.SelectModel(CQV_String("Wendo")));
    EXPECT_TRUE(hesket.SelectModel(CQV_String("HesketWendo")));
    EXPECT_EQ(Text(hesket.GetModelName(name)), "HesketWendo");
}

// Members of this kind select by the text shown in the list, compare it exactly, and answer false
// for an unknown text while keeping the current index. What they give back as the model name is a
// different matter: the KOALA answers with the registered name, so "KOALA (Manual)" goes in and
// "KoalaManual" comes out.
TEST(CutterFamily, DisplayTextsPattern)
{
    CQV_MivoCutter_FoisonKoala koala;
    CQV_String name;
    EXPECT_TRUE(koala.SelectModel(CQV_String("KOALA (Manual)")));
    EXPECT_EQ(koala.GetModelIndex(), 1);
    // The registered name is no text of the member's list.
    EXPECT_FALSE(koala.SelectModel(CQV_String("Koala")));
    EXPECT_FALSE(koala.SelectModel(CQV_String("koala (manual)")));
    EXPECT_EQ(koala.GetModelIndex(), 1);
    EXPECT_EQ(Text(koala.GetModelName(name)), "KoalaManual");

    CQV_MivoCutter_Silhouette sd;
    // The SD has a single registered name, "Silhouette", but knows three models. Its model name is
    // therefore the text of the index, which can be given to SelectModel again; the registered
    // name is refused.
    EXPECT_TRUE(sd.SelectModel(CQV_String("Portrait")));
    EXPECT_EQ(Text(sd.GetModelName(name)), "Portrait");
    EXPECT_TRUE(sd.SelectModel(CQV_String("CAMEO")));
    EXPECT_EQ(Text(sd.GetModelName(name)), "CAMEO");
    EXPECT_FALSE(sd.SelectModel(CQV_String("Silhouette")));
    // For an index without a text the string is left as it was, unlike the Roland, which empties
    // it.
    sd.SetModelIndex(7);
    name.SetString("as it was");
    EXPECT_EQ(Text(sd.GetModelName(name)), "as it was");

    CQV_MivoCutter_SilhouettePortrait portrait;
    // Index 0 is turned into the member's own model, 2 for the Portrait and 1 for the CAMEO below,
    // so a stored 0 does not change them into an SD. Another index, such as 1, is taken as given.
    portrait.SetModelIndex(0);
    EXPECT_EQ(portrait.GetModelIndex(), 2);
    portrait.SetModelIndex(1);
    EXPECT_EQ(portrait.GetModelIndex(), 1);
    CQV_MivoCutter_SilhouetteCameo cameo;
    cameo.SetModelIndex(0);
    EXPECT_EQ(cameo.GetModelIndex(), 1);
}

TEST(CutterFamily, MoreDisplayTextMembers)
{
    CQV_String name;
    CQV_MivoCutter_PlotterGeneric plotter;
    // The index moves through SelectModel alone for this member, as the next two checks show: 0
    // stays after this call and becomes 1 with "DMPL".
    plotter.SetModelIndex(1);  // does nothing
    EXPECT_EQ(plotter.GetModelIndex(), 0);
    EXPECT_TRUE(plotter.SelectModel(CQV_String("DMPL")));
    EXPECT_EQ(plotter.GetSettings(), &plotter.m_Dmpl);
    EXPECT_EQ(Text(plotter.GetModelName(name)), "PlotterGenericDmpl");
    // The registered name is what GetModelName gives back, but it is not accepted for selection,
    // and the refusal keeps index 1.
    EXPECT_FALSE(plotter.SelectModel(CQV_String("PlotterGenericHpgl")));
    EXPECT_EQ(plotter.GetModelIndex(), 1);

    CQV_MivoCutter_Ramtin ramtin;
    EXPECT_TRUE(ramtin.SelectModel(CQV_String("UK1350")));
    EXPECT_EQ(ramtin.GetModelIndex(), 2);
    EXPECT_EQ(ramtin.GetSettings(), &ramtin.m_Settings);  // one record for every text
    // Index 2 has no registered name; its machine text is stored, so a restart finds it.
    EXPECT_EQ(Text(ramtin.GetModelName(name)), "UK1350");
    EXPECT_EQ(ramtin.GetRegMarks(), &ramtin.m_RegMarks);   // the model's own set

    CQV_MivoCutter_Janome janome;  // any text, even an empty one, selects its one model
    // Written straight into the field to start from an index the model does not have; selecting
    // has to bring it back to 0.
    janome.m_ModelIndex = 3;
    EXPECT_TRUE(janome.SelectModel(CQV_String("")));
    EXPECT_EQ(janome.GetModelIndex(), 0);
    CQV_MivoCutter_MasterVinylCutter master;
    // The text in the list is accepted and the registered name is refused, the same rule as for
    // the GerCutter below.
    EXPECT_TRUE(master.SelectModel(CQV_String("VC2000")));
    EXPECT_FALSE(master.SelectModel(CQV_String("MasterVC")));

    CQV_MivoCutter_GerCutter ger;
    EXPECT_TRUE(ger.SelectModel(CQV_String("PRO")));
    EXPECT_FALSE(ger.SelectModel(CQV_String("Ger")));

    CQV_MivoCutter_MyDigiDi digi;
    // Material files follow the rule of the blade files: the Curve's carry the member's name, the
    // Pro's the record's key.
    EXPECT_EQ(Text(digi.m_Curve.GetMaterialPresetFileName()), "Cut_MyDigiDi.xml");
    EXPECT_EQ(Text(digi.m_Pro.GetMaterialPresetFileName()), "Cut_Pro.xml");
    EXPECT_TRUE(digi.SelectModel(CQV_String("Pro")));
    EXPECT_EQ(digi.GetSettings(), &digi.m_Pro);
    CQV_String text;
    // 50 mm/s a step, so the highest setting tried here gives 19 * 50 = 950.
    digi.FormatSpeed(19, text);
    EXPECT_EQ(Text(text), "950mm/s");

    CQV_MivoCutter_Rabbit rabbit;
    rabbit.SetModelIndex(1);
    EXPECT_EQ(rabbit.GetSettings(), &rabbit.m_HxN);
    // An index without a model falls back to the HX-G, the record of index 0.
    rabbit.SetModelIndex(3);
    EXPECT_EQ(rabbit.GetSettings(), &rabbit.m_HxG);
    CQV_MivoCutter_BossKut boss;
    int64_t lo = 0, hi = 0;
    boss.GetSpeedRange(&lo, &hi);
    EXPECT_EQ(hi, 9);
    boss.GetForceRange(&lo, &hi);
    EXPECT_EQ(hi, 6);
}

// The Karto 2's simple mode goes through the full tables: a value's level is the level of
// its full setting, and a level's value is the value of its full setting.
TEST(CutterFamily, Karto2SimpleModeThroughTheFullTables)
{
    CQV_MivoCutter_DovrelKarto2 karto;
    ASSERT_TRUE(karto.m_Settings.m_bUseSimpleSpeedForce);
    int64_t lo = 0, hi = 0;
    karto.GetSpeedRange(&lo, &hi);
    EXPECT_EQ(hi, 9);
    karto.GetForceRange(&lo, &hi);
    EXPECT_EQ(hi, 9);
    // 5000 is full speed setting 6, level 3; 100 g is full force setting 43, level 3.
    EXPECT_EQ(karto.GetSpeedSetting(5000), 3);
    // Going to a level and back need not give the same value: 100 g becomes level 3, and level 3
    // stands for 103 g below.
    EXPECT_EQ(karto.GetForceSetting(100), 3);
    // Level 3 is speed setting 6 (5000) and force setting 45 (103 g).
    EXPECT_EQ(karto.GetSpeedValue(3), 5000);
    EXPECT_EQ(karto.GetForceValue(3), 103);
    EXPECT_EQ(karto.GetForceValue(0), 65);  // level 0 is force setting 15
    // The top level reaches the top of the full tables, speed setting 19 and force setting 160.
    EXPECT_EQ(karto.SpeedFromSimple(9), 19);
    EXPECT_EQ(karto.ForceFromSimple(9), 160);
    CQV_String text;
    // In simple mode the text is the bare level, with no unit.
    karto.FormatForce(7, text);
    EXPECT_EQ(Text(text), "7");
    // From here on a setting is the full setting itself: 9 stays 9 and 131 stays 131, and the
    // speed range grows from 9 to 19.
    karto.m_Settings.m_bUseSimpleSpeedForce = false;
    EXPECT_EQ(karto.SpeedFromSimple(9), 9);
    EXPECT_EQ(karto.ForceToSimple(131), 131);
    karto.GetSpeedRange(&lo, &hi);
    EXPECT_EQ(hi, 19);
}

// The Karto 2 ZG lists "Koala" twice; registered twice, its record had its presets loaded
// and saved twice, so that user presets showed twice and material copies grew at each
// save. The record is kept once.
TEST(CutterFamily, Karto2ZaggKeepsItsRecordOnce)
{
    CQV_MivoCutter_DovrelKarto2Zagg zg;
    ASSERT_EQ(zg.m_SettingsList.size(), 2u);
    EXPECT_NE(zg.m_SettingsList[0], zg.m_SettingsList[1]);
    // Index 2 is the second registration of "Koala". It has a name of its own in the list of names
    // but shares the record of index 0.
    zg.SetModelIndex(2);
    CQV_String name;
    EXPECT_EQ(Text(zg.GetModelName(name)), "Koala");
    EXPECT_EQ(zg.GetSettings(), &zg.m_Auto);
    // The drop list of this member shows the one text "karto 2 ZG", but the KOALA's texts are
    // still accepted for selection, which is how the manual record is reached.
    EXPECT_TRUE(zg.SelectModel(CQV_String("KOALA (Manual)")));
    EXPECT_EQ(zg.GetSettings(), &zg.m_Manual);

    // The first record's preferences under the member's own prefixes.
    TestPrefs p;
    ASSERT_TRUE(p.ok);
    // An unusual value, so that finding it again shows it was really saved and loaded and is no
    // default.
    zg.m_Auto.m_nUnitsPerInchX = 1234;
    zg.SavePrefs(&p.prefs);
    long v = 0;
    // The stored name starts with the member's key, here "karto2 ZG", followed by a prefix for the
    // record. Existing preferences are found by this exact text, so changing either part would
    // lose the values a user has saved.
    EXPECT_TRUE(QV_PrefsGetLong(&p.prefs, "karto2 ZG_dovrelkarto2zg_units_inchx", v));
    EXPECT_EQ(v, 1234);
    CQV_MivoCutter_DovrelKarto2Zagg other;
    // Loading into a second, freshly built cutter proves that the value comes from the preferences
    // and not from memory.
    other.LoadPrefs(&p.prefs);
    EXPECT_EQ(other.m_Auto.m_nUnitsPerInchX, 1234);
    CQV_MivoCutter_DovrelKoala proto;
    proto.m_Auto.m_nUnitsPerInchX = 777;
    // Saved into the same preferences as the Karto 2 ZG. Both members have a record with the key
    // "Koala", and the differing prefixes keep their values from overwriting each other.
    proto.SavePrefs(&p.prefs);
    EXPECT_TRUE(QV_PrefsGetLong(&p.prefs, "dvproto_mydigidi_units_inchx", v));
    EXPECT_EQ(v, 777);
}

// A member with one model ignores an index given to it and accepts a text without looking for it,
// so the index remains 0 whatever is stored or typed.
TEST(CutterFamily, FixedPattern)
{
    CQV_MivoCutter_KnkForce force;
    force.SetModelIndex(3);
    EXPECT_EQ(force.GetModelIndex(), 0);
    EXPECT_TRUE(force.SelectModel(CQV_String("anything")));
    EXPECT_EQ(force.GetModelIndex(), 0);
    CQV_String name("kept?");
    EXPECT_EQ(Text(force.GetModelName(name)), "");  // no model names
    EXPECT_EQ(force.GetSettings(), &force.m_Settings);
}

TEST(CutterFamily, SettingsSelectionWithItsFallback)
{
    CQV_MivoCutter_Graphtec graphtec;
    // Indexes 0 to 6 answer with the record at the same place in the settings list, so the order
    // in which the records are registered decides which model an index means.
    for (int64_t i = 0; i < 7; ++i) {
        graphtec.SetModelIndex(i);
        EXPECT_EQ(graphtec.GetSettings(), graphtec.m_SettingsList[static_cast<size_t>(i)]) << i;
    }
    // Values just past the end, far past it and below 0 lead to the fallback record. GetSettings
    // thus gives a usable record for an index that a newer or damaged preference might hold.
    for (int64_t i : {7, 8, -1, 1000}) {
        graphtec.SetModelIndex(i);
        EXPECT_EQ(graphtec.GetSettings(), &graphtec.m_Graphtec) << i;
    }
    // The fallback record is constructed but not registered: it keeps the base's values.
    EXPECT_EQ(Text(graphtec.m_Graphtec.GetModelKey()), "Graphtec");
    EXPECT_EQ(graphtec.m_Graphtec.GetMaterialPresetManager()->GetStandardCount(), 0);

    CQV_MivoCutter_Roland roland;
    const struct {
        int64_t index;
        const char* record;
        // The corner depends on the selected model and not just on the member: the STIKA starts
        // from corner 0, the others from 2. An unknown index such as 5 or -2 takes the GX record
        // and its corner 2.
        int corner;
    } roland_cases[] = {{0, "CX", 2}, {1, "GS", 2}, {2, "GX", 2}, {3, "PNC", 2},
                        {4, "STIKA", 0}, {5, "GX", 2}, {-2, "GX", 2}};
    for (const auto& k : roland_cases) {
        roland.SetModelIndex(k.index);
        EXPECT_EQ(Text(roland.GetSettings()->GetModelKey()), k.record) << k.index;
        EXPECT_EQ(roland.GetOriginCorner(), k.corner) << k.index;
    }

    CQV_MivoCutter_FoisonKoala koala;
    // Apart from index 1, the manual model, the indexes tried here lead to the automatic record.
    for (int64_t i : {0, 2, -1, 40}) {
        koala.SetModelIndex(i);
        EXPECT_EQ(koala.GetSettings(), &koala.m_Auto) << i;
    }
    koala.SetModelIndex(1);
    EXPECT_EQ(koala.GetSettings(), &koala.m_Manual);
    // The GCC's 52-inch models answer with their 24-inch records; three records serve
    // indices that no list shows.
    CQV_MivoCutter_Gcc gcc;
    // These are the 23 records of the settings list and the three further ones for the indexes
    // without a name.
    EXPECT_EQ(gcc.m_Records.size(), 26u);
    EXPECT_EQ(gcc.GetModelIndex(), 2);
    const struct {
        int64_t index;
        const char *name, *record;
        int64_t speedMax;
    } gcc_cases[] = {{4, "Expert 52", "Expert 24", 13},   {5, "Expert 52LX", "Expert 24LX", 13},
                     {8, "Expert II 52", "Expert II 24", 15}, {18, "Puma IV", "Puma IV", 24},
                     {23, "", "GCC", 10},                  {24, "", "Puma II", 20},
                     {25, "", "Bobcat", 20},               {26, "", "GCC", 10},
                     {-1, "", "GCC", 10}};
    for (const auto& k : gcc_cases) {
        // The name and the record are looked up separately and need not agree: index 4 is named
        // "Expert 52" but answers with the record "Expert 24". The key of the current record can
        // therefore not be used to tell which model was chosen.
        gcc.SetModelIndex(k.index);
        // Made anew in each pass, so an empty name is not text left over from the row before.
        CQV_String name;
        EXPECT_EQ(Text(gcc.GetModelName(name)), k.name) << k.index;
        EXPECT_EQ(Text(gcc.GetSettings()->GetModelKey()), k.record) << k.index;
        int64_t lo = 0, hi = 0;
        gcc.GetSpeedRange(&lo, &hi);
        // The speed limit belongs to the record: the Expert 52 has the Expert 24's 13, and indexes
        // that fall back to the "GCC" record have 10.
        EXPECT_EQ(hi, k.speedMax) << k.index;
    }
    // The record for indices no model names was reset with all bits after registering.
    EXPECT_EQ(gcc.m_Records.front()->m_nUnitsPerInchX, 1016);
    CQV_String text;
    // The GCC's steps are 3 cm/s and 5 g, so setting 7 gives 7 * 3 = 21 and 7 * 5 = 35.
    gcc.FormatSpeed(7, text);
    EXPECT_EQ(Text(text), "21 cm/s");
    gcc.FormatForce(7, text);
    EXPECT_EQ(Text(text), "35 g");

    // The Foison's third text answers to index 3; index 2 is the C series and has no name.
    CQV_MivoCutter_Foison foison;
    // The text stands third in the list but selects index 3 and not 2, so a list position must not
    // be used as the model index for this member.
    EXPECT_TRUE(foison.SelectModel(CQV_String("S24/48")));
    EXPECT_EQ(foison.GetModelIndex(), 3);
    EXPECT_EQ(foison.GetSettings(), &foison.m_Sx);
    CQV_String fname;
    EXPECT_EQ(Text(foison.GetModelName(fname)), "S24/48");
    foison.SetModelIndex(2);
    EXPECT_EQ(foison.GetSettings(), &foison.m_Cx);
    fname.SetString("as it was");
    EXPECT_EQ(Text(foison.GetModelName(fname)), "as it was");
    CQV_MivoCutter_VinylExpress vinyl;
    const struct {
        int64_t index;
        const char* record;
    } vinyl_cases[] = {{0, "Lynx"}, {1, "Q Series"}, {2, "QE"}, {3, "R Series"}, {4, "VinylExpress"}, {-1, "VinylExpress"}};
    // Indexes 4 and -1 lead to a record with the key "VinylExpress", which is not among the four
    // registered names.
    for (const auto& k : vinyl_cases) {
        vinyl.SetModelIndex(k.index);
        EXPECT_EQ(Text(vinyl.GetSettings()->GetModelKey()), k.record) << k.index;
    }

    CQV_MivoCutter_PazzlesVue vue;
    // The Vue has a single record and answers with it even for an index it does not have.
    vue.SetModelIndex(12);
    EXPECT_EQ(vue.GetSettings(), &vue.m_Settings);
}

TEST(CutterFamily, SpeedAndForcePatterns)
{
    struct Range {
        const char* name;
        std::function<CQV_MivoCutter*()> make;
        int64_t index;
        // Lowest and highest setting, in that order. These are settings and not physical values,
        // and the lowest need not be 1: the Katana's speed starts at 0 and the STIKA's at 12.
        int64_t speed[2], force[2];
    } ranges[] = {
        {"Silhouette", [] { return new CQV_MivoCutter_Silhouette(); }, 0, {1, 10}, {1, 33}},
        {"Hesket (the base's)", [] { return new CQV_MivoCutter_Hesket(); }, 0, {1, 10}, {1, 10}},
        {"FoisonKoala", [] { return new CQV_MivoCutter_FoisonKoala(); }, 0, {1, 19}, {1, 160}},
        {"PazzlesVue", [] { return new CQV_MivoCutter_PazzlesVue(); }, 0, {1, 5}, {1, 50}},
        {"Pazzles", [] { return new CQV_MivoCutter_Pazzles(); }, 0, {1, 5}, {1, 50}},
        {"Graphtec CC100", [] { return new CQV_MivoCutter_Graphtec(); }, 0, {1, 10}, {1, 33}},
        {"Graphtec CE-6000", [] { return new CQV_MivoCutter_Graphtec(); }, 5, {1, 50}, {1, 33}},
        {"Graphtec FC", [] { return new CQV_MivoCutter_Graphtec(); }, 6, {1, 110}, {1, 33}},
        {"KnkForce", [] { return new CQV_MivoCutter_KnkForce(); }, 0, {1, 40}, {1, 255}},
        {"Roland GX", [] { return new CQV_MivoCutter_Roland(); }, 2, {1, 50}, {1, 255}},
        {"Roland STIKA", [] { return new CQV_MivoCutter_Roland(); }, 4, {12, 40}, {1, 255}},
        {"Katana", [] { return new CQV_MivoCutter_Katana(); }, 0, {0, 127}, {1, 255}},
    };
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.name);
        std::unique_ptr<CQV_MivoCutter> c(r.make());
        // The range follows the model, so the index is set first: the Graphtec's highest speed is
        // 10, 50 or 110 depending on it, while the force stays at 33.
        c->SetModelIndex(r.index);
        int64_t lo = 0, hi = 0;
        c->GetSpeedRange(&lo, &hi);
        EXPECT_EQ(lo, r.speed[0]);
        EXPECT_EQ(hi, r.speed[1]);
        c->GetForceRange(&lo, &hi);
        EXPECT_EQ(lo, r.force[0]);
        EXPECT_EQ(hi, r.force[1]);
    }

    CQV_MivoCutter_FoisonKoala koala;
    CQV_String text;
    EXPECT_EQ(koala.GetSpeedValue(3), 150);
    // 149 / 50 is cut down to 2, so a speed just below a step gets the slower setting.
    EXPECT_EQ(koala.GetSpeedSetting(149), 2);  // integer division
    EXPECT_EQ(koala.GetSpeedSetting(150), 3);
    EXPECT_EQ(koala.GetForceValue(77), 77);
    koala.FormatSpeed(3, text);
    EXPECT_EQ(Text(text), "150mm/s");
    koala.FormatForce(77, text);
    EXPECT_EQ(Text(text), "77");

    // The Silver Bullet's two steps, and the KNK MaxxAir's.
    CQV_MivoCutter_SilverBullet bullet;
    // Up to setting 9 the speed is setting + 1; from there a step is worth 5, so 10 gives 15 and
    // 167 gives 10 + (167 - 9) * 5 = 800.
    EXPECT_EQ(bullet.GetSpeedValue(9), 10);
    EXPECT_EQ(bullet.GetSpeedValue(10), 15);
    EXPECT_EQ(bullet.GetSpeedValue(167), 800);
    EXPECT_EQ(bullet.GetSpeedSetting(10), 9);
    // 12 mm/s lies between the speeds of settings 9 (10) and 10 (15) and goes to the lower one.
    EXPECT_EQ(bullet.GetSpeedSetting(12), 9);
    EXPECT_EQ(bullet.GetSpeedSetting(800), 167);
    bullet.FormatSpeed(10, text);
    EXPECT_EQ(Text(text), "15mm/s");
    CQV_MivoCutter_Knk knk;
    knk.SetModelIndex(2);  // MaxxAir
    // The MaxxAir starts its coarser step elsewhere: settings 9 and 10 are still equal to their
    // speeds, where the Silver Bullet has 10 and 15. A speed of 14 goes down to setting 10.
    EXPECT_EQ(knk.GetSpeedValue(9), 9);
    EXPECT_EQ(knk.GetSpeedValue(10), 10);
    EXPECT_EQ(knk.GetSpeedSetting(14), 10);
    EXPECT_EQ(knk.GetSpeedSetting(9), 9);
    int64_t lo = 0, hi = 0;
    knk.GetSpeedRange(&lo, &hi);
    EXPECT_EQ(hi, 168);
    knk.FormatSpeed(10, text);
    EXPECT_EQ(Text(text), "10mm/s");
    knk.SetModelIndex(4);  // Zing: the setting itself
    // The Zing shows the plain setting, although the same setting does stand for a speed: 3 is 150
    // mm/s in the next check. The MaxxAir above shows the speed with its unit.
    knk.FormatSpeed(10, text);
    EXPECT_EQ(Text(text), "10");
    EXPECT_EQ(knk.GetSpeedValue(3), 150);
    knk.GetSpeedRange(&lo, &hi);
    EXPECT_EQ(hi, 20);
    knk.GetForceRange(&lo, &hi);
    EXPECT_EQ(hi, 160);
    // An index the member does not have leads to the Groove-E record, and the speed limit changes
    // with it, from the Zing's 20 to 19.
    knk.SetModelIndex(9);  // the Groove-E
    EXPECT_EQ(knk.GetSettings(), &knk.m_Groovee);
    knk.GetSpeedRange(&lo, &hi);
    EXPECT_EQ(hi, 19);

    // The Hesket converts nothing: values equal settings in both directions and the text is the
    // bare number.
    CQV_MivoCutter_Hesket hesket;  // the base's identity and "%d"
    EXPECT_EQ(hesket.GetSpeedValue(7), 7);
    EXPECT_EQ(hesket.GetForceSetting(9), 9);
    hesket.FormatSpeed(7, text);
    EXPECT_EQ(Text(text), "7");
}

// One cell per variant and rotation: cut area 6 x 4 inches, the point (100, 250) and
// device units of ux 1000, uy 1016 unless the member's record says otherwise, computed
// by hand from the variants' formulas.
TEST(CutterFamily, OrientationVariantsAToI)
{
    // Declared first, so the rotation is put back however the test ends.
    OrientationGuard guard;
    struct Cell {
        const char* name;
        std::function<CQV_MivoCutter*()> make;
        int64_t index;
        // Zero keeps the resolution the record was built with. The expected numbers then depend on
        // it: the Vue's 6284 is 6 * 1064 - 100, and the Pazzles' 19040 is 12 * 1595 - 100.
        int64_t ux, uy;  // 0: the record's own
        int64_t rotation;
        double x, y;
    } cells[] = {
        {"A Koala R=0", [] { return new CQV_MivoCutter_FoisonKoala(); }, 0, 1000, 1016, 0, 5900, 250},
        {"A Koala R=90", [] { return new CQV_MivoCutter_FoisonKoala(); }, 0, 1000, 1016, 90, 5750, 3964},
        {"A Koala R=-90", [] { return new CQV_MivoCutter_FoisonKoala(); }, 0, 1000, 1016, -90, 5750, 3964},
        {"B Silhouette R=0", [] { return new CQV_MivoCutter_Silhouette(); }, 0, 500, 508, 0, 1782, 100},
        {"B Silhouette R=90", [] { return new CQV_MivoCutter_Silhouette(); }, 0, 500, 508, 90, 100, 250},
        {"B Silhouette R=-90", [] { return new CQV_MivoCutter_Silhouette(); }, 0, 500, 508, -90, 100, 250},
        {"C Hesket R=0", [] { return new CQV_MivoCutter_Hesket(); }, 0, 1000, 1016, 0, 100, 250},
        {"C Hesket R=90", [] { return new CQV_MivoCutter_Hesket(); }, 0, 1000, 1016, 90, -3814, -100},
        {"C Hesket R=-90", [] { return new CQV_MivoCutter_Hesket(); }, 0, 1000, 1016, -90, -3814, -100},
        {"D Karto 2 R=0", [] { return new CQV_MivoCutter_DovrelKarto2(); }, 0, 1000, 1016, 0, 100, 3814},
        {"D Karto 2 R=90", [] { return new CQV_MivoCutter_DovrelKarto2(); }, 0, 1000, 1016, 90, 250, 100},
        {"D Karto 2 R=-90", [] { return new CQV_MivoCutter_DovrelKarto2(); }, 0, 1000, 1016, -90, 250, 100},
        {"D Janome R=0", [] { return new CQV_MivoCutter_Janome(); }, 0, 1000, 1016, 0, 100, 3814},
        {"D Janome R=90", [] { return new CQV_MivoCutter_Janome(); }, 0, 1000, 1016, 90, 250, 100},
        {"E Pazzles Vue R=0", [] { return new CQV_MivoCutter_PazzlesVue(); }, 0, 0, 0, 0, 6284, 250},
        {"E Pazzles Vue R=90", [] { return new CQV_MivoCutter_PazzlesVue(); }, 0, 0, 0, 90, 250, 100},
        {"E Pazzles Vue R=-90", [] { return new CQV_MivoCutter_PazzlesVue(); }, 0, 0, 0, -90, 250, 100},
        {"F Pazzles R=0 (12 inches)", [] { return new CQV_MivoCutter_Pazzles(); }, 0, 0, 0, 0, 19040, 250},
        {"F Pazzles R=90", [] { return new CQV_MivoCutter_Pazzles(); }, 0, 0, 0, 90, 250, 100},
        {"F Pazzles R=-90", [] { return new CQV_MivoCutter_Pazzles(); }, 0, 0, 0, -90, 100, 250},
        {"G Graphtec R=0", [] { return new CQV_MivoCutter_Graphtec(); }, 0, 1000, 1016, 0, 250, 5900},
        {"G Graphtec R=90", [] { return new CQV_MivoCutter_Graphtec(); }, 0, 1000, 1016, 90, 3900, 5846},
        {"G Graphtec R=-90", [] { return new CQV_MivoCutter_Graphtec(); }, 0, 1000, 1016, -90, 3900, 5846},
        {"H KNK Force R=0", [] { return new CQV_MivoCutter_KnkForce(); }, 0, 1000, 1016, 0, 250, 5996},
        {"H KNK Force R=90", [] { return new CQV_MivoCutter_KnkForce(); }, 0, 1000, 1016, 90, 3900, 5846},
        {"H KNK Force R=-90", [] { return new CQV_MivoCutter_KnkForce(); }, 0, 1000, 1016, -90, 3900, 5846},
        {"I Roland corner 2 R=0", [] { return new CQV_MivoCutter_Roland(); }, 0, 1000, 1016, 0, 3750, 5996},
        {"I Roland corner 2 R=90", [] { return new CQV_MivoCutter_Roland(); }, 0, 1000, 1016, 90, 100, 5846},
        {"I Roland corner 2 R=-90", [] { return new CQV_MivoCutter_Roland(); }, 0, 1000, 1016, -90, 100, 5846},
        {"I Roland corner 0 R=0", [] { return new CQV_MivoCutter_Roland(); }, 4, 1000, 1016, 0, 3814, 100},
        {"I Roland corner 0 R=90", [] { return new CQV_MivoCutter_Roland(); }, 4, 1000, 1016, 90, 100, 250},
        {"I Roland corner 0 R=-90", [] { return new CQV_MivoCutter_Roland(); }, 4, 1000, 1016, -90, 100, 250},
    };
    for (const Cell& k : cells) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<CQV_MivoCutter> c(k.make());
        // The index has to come before the resolution, because GetSettings answers with the record
        // of the current model; for the Roland's index 4 the units would otherwise be written into
        // another record.
        c->SetModelIndex(k.index);
        if (k.ux) {
            c->GetSettings()->m_nUnitsPerInchX = k.ux;
            c->GetSettings()->m_nUnitsPerInchY = k.uy;
        }
        // The area is 6 inches wide and 4 high. Turned, the sides take each other's place: for the
        // KOALA, x becomes 6 * 1000 - 250 = 5750 and y becomes 4 * 1016 - 100 = 3964.
        Mivo_SetCutRotation(k.rotation, 6.0, 4.0);
        double x = 100, y = 250;
        c->ToDeviceOrientation(&x, &y);
        EXPECT_DOUBLE_EQ(x, k.x);
        EXPECT_DOUBLE_EQ(y, k.y);
    }
}

// Variant I reads the origin corner: the corners no Roland model has (1 and 3) map as
// every corner but 0 does.
TEST(CutterFamily, OrientationVariantIForEachOriginCorner)
{
    const struct {
        int corner;
        int64_t rotation;
        double x, y;
    } cells[] = {{0, 0, 3814, 100}, {1, 0, 3750, 5996}, {2, 0, 3750, 5996}, {3, 0, 3750, 5996},
                 {0, 90, 100, 250}, {1, 90, 100, 5846}, {2, -90, 100, 5846}, {3, -90, 100, 5846}};
    for (const auto& k : cells) {
        // Declared inside the loop because the conversion writes its result back into them.
        double x = 100, y = 250;
        Mivo_OrientToDevice(QV_ORIENT_I, k.corner, k.rotation, 6.0, 4.0, 1000, 1016, x, y);
        EXPECT_DOUBLE_EQ(x, k.x) << k.corner << " " << k.rotation;
        EXPECT_DOUBLE_EQ(y, k.y) << k.corner << " " << k.rotation;
    }
}

// Internal units are 96 to the inch. 1000 device units at 1000 an inch are one inch, thus 96, and
// 48 internal units are half an inch, thus 500. The Hesket turns the sign of x in both directions,
// so a value survives the way there and back, and leaves y alone.
TEST(CutterFamily, DeviceAndInternalUnitsWithTheHesketsNegatedX)
{
    CQV_MivoCutter_Hesket hesket;
    CQV_MivoCutter_FoisonKoala koala;
    // The casts give both entries the same type; without them the compiler could not work out the
    // element type of the braced list.
    for (CQV_MivoCutter* c : {static_cast<CQV_MivoCutter*>(&hesket), static_cast<CQV_MivoCutter*>(&koala)}) {
        c->GetSettings()->m_nUnitsPerInchX = 1000;
        c->GetSettings()->m_nUnitsPerInchY = 1016;
    }
    EXPECT_DOUBLE_EQ(koala.DeviceToInternalX(1000), 96);
    EXPECT_DOUBLE_EQ(koala.InternalToDeviceX(48), 500);
    EXPECT_DOUBLE_EQ(hesket.DeviceToInternalX(1000), -96);
    EXPECT_DOUBLE_EQ(hesket.InternalToDeviceX(48), -500);
    EXPECT_DOUBLE_EQ(hesket.DeviceToInternalY(1016), 96);
    EXPECT_DOUBLE_EQ(hesket.InternalToDeviceY(48), 508);
}

// The Graphtec, GCC, KNK Force and KOALA sets were built but reached only from tests: the
// print and cut path asks the cutter model for them.
TEST(CutterFamily, MarkSetsReachedThroughTheirModels)
{
    CQV_MivoCutter_Graphtec graphtec;
    // Index 9 has no model, so the fallback record is shown to hold a Graphtec set as well.
    for (int64_t i : {0, 5, 9}) {
        graphtec.SetModelIndex(i);
        EXPECT_NE(dynamic_cast<CQV_MivoRegMarks_Graphtec*>(graphtec.GetRegMarks()), nullptr) << i;
        EXPECT_EQ(graphtec.GetSettings()->GetRegMarksReadMode(), 2) << i;
    }
    CQV_MivoCutter_KnkForce force;
    CQV_MivoCutterSettings* s = force.GetSettings();
    // The stored type picks both the set and the read mode: 11 gives the scanned set and mode 2,
    // and 1 gives the other set and mode 1. Both are looked up at the time of the call, so
    // changing the field takes effect at once.
    s->m_nRegMarkType = 11;
    EXPECT_NE(dynamic_cast<CQV_MivoRegMarks_AutoScanKnkForce*>(force.GetRegMarks()), nullptr);
    EXPECT_EQ(s->GetRegMarksReadMode(), 2);
    s->m_nRegMarkType = 1;
    EXPECT_NE(dynamic_cast<CQV_MivoRegMarksKnkForce*>(force.GetRegMarks()), nullptr);
    EXPECT_EQ(s->GetRegMarksReadMode(), 1);

    // Through the model, a set builds its marks around a page's design.
    CQV_MivoData doc(nullptr);
    // The page and the shape below are created with new and not deleted by this test; they are
    // handed to the document and to the page.
    auto* page = new CQV_MivoPage(&doc);
    doc.AddPage(page);
    doc.SetCurrentPageObject(page);
    auto* shape = new CQV_MivoObjectShape();
    // The figures are inches times 96, the internal units per inch.
    shape->m_PathList.AddRect(CQV_Rect<double>(2 * 96, 3 * 96, 6 * 96, 5 * 96));
    // Called after the rectangle is added and before the shape goes onto the page, since the marks
    // are placed around the bounds of the design.
    shape->UpdateBounds();
    page->AddObject(shape, 0, nullptr);
    graphtec.SetModelIndex(2);
    // A null set would crash here, so the class checks above have to pass first for this model.
    ASSERT_TRUE(graphtec.GetRegMarks()->BuildMarks(&doc, page));
    EXPECT_EQ(graphtec.GetRegMarks()->m_nNothingBuilt, 0);

    CQV_MivoCutter_Gcc gcc;
    // Covers an ordinary model, one that answers with another model's record, one that no list
    // shows and an index without a model; each has to give a GCC set.
    for (int64_t i : {0, 4, 25, 40}) {
        gcc.SetModelIndex(i);
        EXPECT_NE(dynamic_cast<CQV_MivoRegMarks_AutoScanGcc*>(gcc.GetRegMarks()), nullptr) << i;
        EXPECT_EQ(gcc.GetSettings()->GetRegMarksReadMode(), 2) << i;
    }
    // Uses the set of the last index tried, 40, so the fallback record can build marks too.
    EXPECT_TRUE(gcc.GetRegMarks()->BuildMarks(&doc, page));

    CQV_MivoCutter_FoisonKoala koala;
    EXPECT_NE(dynamic_cast<CQV_MivoRegMarks_Koala*>(koala.GetRegMarks()), nullptr);
    EXPECT_TRUE(koala.GetRegMarks()->BuildMarks(&doc, page));
    EXPECT_EQ(koala.GetSettings()->GetRegMarksReadMode(), 2);
    // The manual model answers with a set that is not the KOALA's scanned one, and its read mode
    // changes from 2 to 1 along with it.
    koala.SetModelIndex(1);
    CQV_MivoRegMarksBase* manual = koala.GetRegMarks();
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(dynamic_cast<CQV_MivoRegMarks_Koala*>(manual), nullptr);
    EXPECT_EQ(koala.GetSettings()->GetRegMarksReadMode(), 1);
}

} // namespace family_test

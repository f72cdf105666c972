/*
 * Checks the cutter base class, the lists that hold cutters, and the Karto 2 model. A small cutter
 * with two settings records stands in for a real model, so that model choice, coordinate
 * conversion and the preference file can be tried without a driver. Lists store pointers to
 * cutters: those made on the stack are removed without deleting, those made by the default
 * catalogue are deleted by the list. The coordinate corrections, the preference folder, the bundle
 * code and the shared catalogue are global to the process, so the tests that change them put them
 * back or clear them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/app/records/CuttingTestDir_p.h"
#include "TestCutter_p.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/models/CQV_MivoCutterCatalogue.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/models/CQV_MivoCutter_DovrelKarto2.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "tests/app/cutting/DropListProbe_p.h"

namespace {

// A cutter with two models, a display name and a chosen origin corner.
class TwoModelCutter : public CQV_MivoCutter {
public:
    // The two records are members of the cutter and are registered by address, so they live
    // exactly as long as it does. The order of registration gives the index: First is 0 and Second
    // is 1.
    explicit TwoModelCutter(const char* brand, const char* key = "two")
        : m_First(this, "First"), m_Second(this, "Second")
    {
        m_Brand.SetString(brand);
        m_Key.SetString(key);
        AddModelObject(&m_First);
        AddModelObject(&m_Second);
    }
    int GetOriginCorner() const override { return m_Corner; }
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    // Any index other than 1 gives the first record, so the settings are never null, even with an
    // index for which no model exists.
    CQV_MivoCutterSettings* GetSettings() override { return m_ModelIndex == 1 ? &m_Second : &m_First; }
    void GetDisplayName(CQV_String& out) override { out = m_Brand; }
    CQV_MivoCutterSettings m_First, m_Second;
    int m_Corner = 0;
};

// Restores the process-wide corrections after a test.
struct CorrectionGuard {
    // Runs in a destructor so that the corrections are also put back when a failed ASSERT leaves
    // the test early.
    ~CorrectionGuard()
    {
        Mivo_ResetRegMarksTransform();
        Mivo_SetCutRotation(0, 6.0, 6.0);
    }
};

} // namespace

TEST(CQV_MivoCutter, ModelNamesAndSelection)
{
    TwoModelCutter c("Brand");
    CQV_String name;
    EXPECT_STREQ(c.GetModelName(name).GetString(), "First");
    EXPECT_TRUE(c.SelectModel(CQV_String("Second")));
    EXPECT_EQ(c.GetModelIndex(), 1);
    EXPECT_TRUE(c.SelectModel(CQV_String("second")));  // unknown: true, index kept
    EXPECT_EQ(c.GetModelIndex(), 1);
    // The index is stored without a range check, and the model name for it is then empty.
    // FindSettings goes by name and still finds the second record.
    c.SetModelIndex(5);
    EXPECT_STREQ(c.GetModelName(name).GetString(), "");
    EXPECT_EQ(c.FindSettings(CQV_String("Second")), &c.m_Second);
    DropListProbe probe;
    CQV_ControlDropList& list = probe.list;
    c.FillModelList(list);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(probe.Text(1), "Second");
    CQV_String speed;
    // The base class prints the bare number. Units are added by the models that override this.
    c.FormatSpeed(7, speed);
    EXPECT_STREQ(speed.GetString(), "7");
}

TEST(CQV_MivoCutter, ToDeviceCoordinatesForEachCorrectionAndRotation)
{
    CorrectionGuard guard;
    TwoModelCutter c("Brand");
    // With 1000 units per inch the results are easy to read: 96 internal units are one inch, so 96
    // becomes 1000.
    c.m_First.SetResolution(1000);
    struct Case {
        const char* name;
        double ox, oy, sx, sy, rotation, cx, cy;
        double x, y;  // internal units
        double ex, ey;
    } cases[] = {
        {"identity", 0, 0, 1, 1, 0, 0, 0, 96, 192, 1000, 2000},
        {"offset", 0.5, -0.25, 1, 1, 0, 0, 0, 96, 96, 1500, 750},
        {"scale about an origin", 0, 0, 2, 0.5, 0, 1, 1, 192, 192, 3000, 1500},
        {"quarter turn", 0, 0, 1, 1, 90, 0, 0, 96, 0, 0, -1000},
    };
    for (const Case& k : cases) {
        // Offsets and the origin are in inches. For the scale row the point is 2 inches on each
        // axis and the origin 1, so x is 1 + (2 - 1) x 2 = 3 inches and y is 1 + (2 - 1) x 0.5 =
        // 1.5 inches.
        Mivo_SetRegMarksTransform(k.ox, k.oy, k.sx, k.sy, k.rotation, k.cx, k.cy);
        double x = 0, y = 0;
        c.ToDeviceCoordinates(&x, &y, k.x, k.y);
        // Compared with a tolerance because the sine and cosine of a quarter turn are not exact in
        // floating point, and a plain equality could fail on the expected 0.
        EXPECT_NEAR(x, k.ex, 1e-9) << k.name;
        EXPECT_NEAR(y, k.ey, 1e-9) << k.name;
    }
    // Without a correction the combined conversion has to equal the plain conversion of each axis,
    // which is what the next lines compare.
    Mivo_ResetRegMarksTransform();
    double x = 0, y = 0;
    c.ToDeviceCoordinates(&x, &y, 48, 24);
    EXPECT_DOUBLE_EQ(x, c.InternalToDeviceX(48));
    EXPECT_DOUBLE_EQ(y, c.InternalToDeviceY(24));
    EXPECT_DOUBLE_EQ(c.DeviceToInternalX(x), 48);

    struct Orient {
        const char* name;
        int64_t angle;
        double ex, ey;
    } orients[] = {
        {"no rotation mirrors x about the width", 0, 2 * 1000 - 100, 300},
        {"rotation swaps about width and height", 90, 2 * 1000 - 300, 3 * 1000 - 100},
    };
    for (const Orient& o : orients) {
        Mivo_SetCutRotation(o.angle, 2.0, 3.0);
        double px = 100, py = 300;
        // The point is changed in place. With a width of 2 and a height of 3 inches, angle 0 gives
        // x = 2000 - 100 = 1900 and leaves y, while angle 90 gives x = 2000 - 300 = 1700 and y =
        // 3000 - 100 = 2900.
        c.ToDeviceOrientation(&px, &py);
        EXPECT_DOUBLE_EQ(px, o.ex) << o.name;
        EXPECT_DOUBLE_EQ(py, o.ey) << o.name;
    }
}

TEST(CQV_MivoCutter, PrefsFileRoundTrip)
{
    CuttingTestDir dir;
    Mivo_SetCutterPrefsFolder(CQV_Path(dir.Dir()));
    // The file is named after the brand up to the dot, so "Acme.Cutters" is stored in "Acme.dat".
    // The key goes inside the file and decides whose data it is.
    TwoModelCutter a("Acme.Cutters", "acme");
    a.SelectModel(CQV_String("Second"));
    a.m_Second.m_nCompMinAngle = 45;
    // A stored speed or force of 0 reads back as the model's first preset's: none here.
    for (CQV_MivoCutterSettings* s : {&a.m_First, &a.m_Second}) {
        s->m_Tool0.m_nSpeed = 5;
        s->m_Tool0.m_nUpSpeed = 6;
        s->m_Tool0.m_nPressure = 7;
    }
    // The two models get different speeds, so that a file which mixed them up would be noticed.
    a.m_First.m_Tool0.m_nSpeed = 3;
    ASSERT_TRUE(a.SavePrefsFile());
    EXPECT_EQ(a.GetPrefsFilePath().GetPathString(), dir.File("Acme.dat"));
    const std::string text = CuttingTestDir::Read(dir.File("Acme.dat"));
    // rfind with position 0 can match only at the very start, so this tests how the text begins.
    // The file holds the key, the chosen model and then one element per model.
    EXPECT_EQ(text.rfind("<xml version=\"1.0\" encoding=\"UTF-8\">\n<cutter_prefs c=\"acme\" m=\"Second\">\n<model n=\"First\" >", 0), 0u);

    TwoModelCutter b("Acme.Cutters", "acme");
    ASSERT_TRUE(b.LoadPrefsFile());
    EXPECT_EQ(b.GetModelIndex(), 1);
    EXPECT_EQ(b.m_Second.m_nCompMinAngle, 45);
    EXPECT_EQ(b.m_First.m_Tool0.m_nSpeed, 3);
    ASSERT_TRUE(b.SavePrefsFile());
    // Writing what was just read must give the same bytes, so nothing is lost or reformatted on
    // the way through.
    EXPECT_EQ(CuttingTestDir::Read(dir.File("Acme.dat")), text);
    b.m_Second.m_nCompMinAngle = 1;
    EXPECT_TRUE(b.LoadPrefsFile());  // read once only
    EXPECT_EQ(b.m_Second.m_nCompMinAngle, 1);

    TwoModelCutter other("Acme.Cutters", "other");  // another family's element is ignored
    EXPECT_FALSE(other.LoadPrefsFile());
    // Half of the file is no longer well-formed XML. The load must fail, and the angle must still
    // be the default 33 afterwards.
    CuttingTestDir::Write(dir.File("Acme.dat"), text.substr(0, text.size() / 2));
    // A new cutter is needed here, because one that has already loaded its file does not read it
    // again.
    TwoModelCutter broken("Acme.Cutters", "acme");
    EXPECT_FALSE(broken.LoadPrefsFile());
    EXPECT_EQ(broken.m_Second.m_nCompMinAngle, 33);
    // A folder that does not exist yet is made.
    Mivo_SetCutterPrefsFolder(CQV_Path(dir.File("a/b")));
    EXPECT_TRUE(b.SavePrefsFile());
    EXPECT_TRUE(CQV_Path(dir.File("a/b/Acme.dat")).FileExists());
    // The folder is a process-wide setting, so it is cleared for later tests.
    Mivo_SetCutterPrefsFolder(CQV_Path(""));
}

TEST(CQV_MivoCutter, SessionElement)
{
    // The ampersand in the key checks that attribute values are escaped. It has to appear as &amp;
    // in the output.
    TwoModelCutter c("B", "k&co");
    c.m_First.m_Tool0.m_nPasses = 2;
    CQV_FileWriterSettings settings;
    // Without the declaration the buffer holds the cutter element alone and can be compared as a
    // whole.
    settings.bWriteDeclaration = false;
    CQV_XmlWriterMemory w;
    w.Open(settings);
    c.WriteCutterXml(w);
    // Only the chosen model's settings are written, in a shorter form than in the preference file.
    // The string is built from pointer and length, so no closing zero is needed.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(w.m_pBuffer), static_cast<size_t>(w.GetLength())),
              "<cutter company=\"k&amp;co\" model=\"First\" >\n<settings multicut=\"2\" software_sp=\"false\" />\n"
              "</cutter>\n");
}

// --- lists ---

TEST(CQV_MivoCutterList, SortingRemovalAndCurrent)
{
    CQV_MivoCutterList list(7);
    // The names differ in case on purpose. Sorting ignores case, so "Alpha" comes before "beta",
    // and "beta" and "Beta" count as equal.
    TwoModelCutter b("beta", "b"), a("Alpha", "a"), b2("Beta", "b2");
    EXPECT_TRUE(list.Add(&b));
    EXPECT_TRUE(list.Add(&a));
    EXPECT_TRUE(list.Add(&b2));
    // A cutter that is already listed and a null pointer are both refused, which keeps each entry
    // unique and usable.
    EXPECT_FALSE(list.Add(&a));
    EXPECT_FALSE(list.Add(nullptr));
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetAt(0), &a);
    EXPECT_EQ(list.GetAt(1), &b);  // equal names keep their insertion order
    EXPECT_EQ(list.GetAt(2), &b2);
    TwoModelCutter stranger("x");
    EXPECT_FALSE(list.SetCurrent(&stranger));
    EXPECT_TRUE(list.SetCurrent(&b2));
    // False means that the list only forgets the cutter. These objects are on the stack, so
    // deleting them would be an error.
    EXPECT_TRUE(list.Remove(&b, false));  // not current, still the first becomes current
    EXPECT_EQ(list.m_pCurrent, &a);
    EXPECT_FALSE(list.Remove(&stranger, false));
    EXPECT_FALSE(list.SetCurrentAt(5));
    EXPECT_EQ(list.FindByKey(CQV_String("b2")), &b2);
    list.Clear(false);
    EXPECT_EQ(list.m_pCurrent, nullptr);
}

TEST(CQV_MivoCutterList, PreferencesRoundTrip)
{
    CuttingTestDir dir;
    TestPrefs p;
    ASSERT_TRUE(p.ok);
    // There is one catalogue per process and another test may have created it already, so it is
    // looked up first. Creating a second list with the same id returns null.
    CQV_MivoCutterList* catalogue = Mivo_FindCutterList(QV_CUTTER_LIST_CATALOGUE);
    if (!catalogue)
        catalogue = Mivo_CreateCutterList(QV_CUTTER_LIST_CATALOGUE);
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(Mivo_CreateCutterList(QV_CUTTER_LIST_CATALOGUE), nullptr);
    TwoModelCutter x("X brand", "x"), y("Y brand", "y");
    catalogue->Add(&x);
    catalogue->Add(&y);

    CQV_MivoCutterList mine(1);
    // The new list points to the same cutters as the catalogue and makes no copies. That is why y
    // can be chosen here and its model index set directly.
    Mivo_FillFromCatalogue(&mine);
    ASSERT_EQ(mine.GetCount(), catalogue->GetCount());
    mine.SetCurrent(&y);
    y.SetModelIndex(1);
    mine.SaveToPrefs(&p.prefs);
    char text[256];
    ASSERT_TRUE(QV_PrefsGetStringBuffer(&p.prefs, "cutter_current", text, sizeof text));
    EXPECT_STREQ(text, "y");
    // The position depends on what else the catalogue holds, so it is asked for and not assumed.
    // It forms part of the key, as in "cutter0_model".
    const long yIndex = static_cast<long>(mine.IndexOf(&y));
    ASSERT_TRUE(QV_PrefsGetStringBuffer(&p.prefs, ("cutter" + std::to_string(yIndex) + "_model").c_str(), text,
                                        sizeof text));
    EXPECT_STREQ(text, "Second");

    CQV_MivoCutterList back(2);
    back.LoadFromPrefs(&p.prefs);
    EXPECT_EQ(back.GetCount(), mine.GetCount());
    // The preferences store only keys. Loading looks them up in the catalogue, so the current
    // cutter is the very same object and not an equal one.
    EXPECT_EQ(back.m_pCurrent, &y);

    // The same key twice adds the model once; a current key no longer listed: no current.
    QV_PrefsSetLong(&p.prefs, "total_cutters", 2);
    QV_PrefsSetString(&p.prefs, "cutter0_company", "x");
    QV_PrefsSetString(&p.prefs, "cutter1_company", "x");
    QV_PrefsSetString(&p.prefs, "cutter_current", "gone");
    CQV_MivoCutterList twice(3);
    twice.LoadFromPrefs(&p.prefs);
    EXPECT_EQ(twice.GetCount(), 1);
    EXPECT_EQ(twice.m_pCurrent, nullptr);
    // The catalogue outlives this test while x and y do not, so both have to be taken out before
    // they are destroyed. Otherwise the catalogue would keep dangling pointers.
    catalogue->Remove(&x, false);
    catalogue->Remove(&y, false);
}

TEST(CQV_MivoCutterList, BundleCodesWithoutBuiltInCutters)
{
    CQV_MivoCutterList catalogue(50);
    // With bundle code 2 no default cutter is added. Code 0 brings back the full set.
    Mivo_SetBundleCode(2);
    Mivo_AddDefaultCutters(&catalogue);
    EXPECT_EQ(catalogue.GetCount(), 0);
    Mivo_SetBundleCode(0);
    Mivo_AddDefaultCutters(&catalogue);
    // The Karto models and every member whose driver is built, sorted.
    std::vector<std::string> keys;
    for (int64_t i = 0; i < catalogue.GetCount(); ++i)
        keys.push_back(catalogue.GetAt(i)->m_Key.GetString());
    // The list is sorted by display name but the keys are compared, so their order does not look
    // alphabetical. A new catalogue entry has to be inserted here at the place its display name
    // gives it.
    EXPECT_EQ(keys, (std::vector<std::string>{"ASC365", "blackcat", "bosskut", "dovrelkarto", "karto2", "karto2 ZG", "dvproto",
                                              "foison", "gcc", "gccicraft", "Gercutter", "graphtec", "hesket", "janome",
                                              "katana", "knk", "knk_force", "foison_koala", "mastervinylcutter",
                                              "mydigidi", "pazzles", "pazzlesmighty", "pazzlesvue", "plottergeneric",
                                              "Rabbit", "ramtin", "redsail", "rheinstern", "Roland", "Seiki",
                                              "silhouette_cameo", "silhouette_cameo3", "silhouette_curio",
                                              "silhouette_portrait", "silhouette", "silverbullet", "vinylexpress",
                                              "xyron"}));
    // These cutters were allocated for the list, so it deletes them.
    catalogue.Clear(true);
}

// --- the Dovrel Karto 2 ---

TEST(CQV_MivoCutter_DovrelKarto2, FullModeEdges)
{
    CQV_MivoCutter_DovrelKarto2 c;
    // The model starts in simple mode, so the full mode has to be switched on by hand.
    c.m_Settings.m_bUseSimpleSpeedForce = false;
    struct Case {
        const char* name;
        // Pointers to base class members convert to the derived type, and a virtual method called
        // through one still reaches the override. One table can therefore drive several methods.
        int64_t (CQV_MivoCutter_DovrelKarto2::*fn)(int64_t);
        int64_t in, out;
    } cases[] = {
        {"60 g is the first 60 g setting", &CQV_MivoCutter::GetForceSetting, 60, 9},
        {"0 g", &CQV_MivoCutter::GetForceSetting, 0, 1},
        {"589 g", &CQV_MivoCutter::GetForceSetting, 589, 160},
        {"1000 g", &CQV_MivoCutter::GetForceSetting, 1000, 160},
        {"force of setting 0", &CQV_MivoCutter::GetForceValue, 0, 300},
        {"speed of setting 20", &CQV_MivoCutter::GetSpeedValue, 20, 5000},
        {"speed setting above the table", &CQV_MivoCutter::GetSpeedSetting, 41001, 19},
        {"simple calls pass through", &CQV_MivoCutter::SpeedToSimple, 17, 17},
    };
    for (const Case& k : cases)
        EXPECT_EQ((c.*(k.fn))(k.in), k.out) << k.name;
    CQV_String text;
    c.FormatSpeed(6, text);
    EXPECT_STREQ(text.GetString(), "50.0mm/s (6)");
    c.FormatForce(9, text);
    // The value comes first and the setting number follows in brackets. Setting 9 matches the
    // first row above, where 60 g leads back to 9.
    EXPECT_STREQ(text.GetString(), "60g (9)");
    int64_t lo = 0, hi = 0;
    c.GetForceRange(&lo, &hi);
    EXPECT_EQ(hi, 160);
}

TEST(CQV_MivoCutter_DovrelKarto2, SimpleModeEdges)
{
    CQV_MivoCutter_DovrelKarto2 c;
    ASSERT_TRUE(c.m_Settings.m_bUseSimpleSpeedForce);  // the model's reset turns it on
    EXPECT_EQ(c.GetSpeedValue(10), 85);
    EXPECT_EQ(c.SpeedToSimple(10), 5);
    // Setting 20 is known in full mode, yet here it maps to level 1 and not to the highest level.
    EXPECT_EQ(c.SpeedToSimple(20), 1);
    EXPECT_EQ(c.ForceFromSimple(0), 15);
    EXPECT_EQ(c.ForceToSimple(131), 9);
    EXPECT_EQ(c.GetForceValue(9), 600);
    CQV_String text;
    c.FormatSpeed(4, text);
    // In simple mode the level is printed alone, without the speed value and brackets of full
    // mode.
    EXPECT_STREQ(text.GetString(), "4");
}

TEST(CQV_MivoCutter_DovrelKarto2, IdentityModelAndOrientation)
{
    CorrectionGuard guard;
    CQV_MivoCutter_DovrelKarto2 c;
    EXPECT_EQ(c.m_Kind, 59);
    EXPECT_EQ(c.GetMatBrandCode(), 53);
    // Model names are matched by case. This model reports an unknown name with false, unlike the
    // two-model cutter above, which returns true.
    EXPECT_FALSE(c.SelectModel(CQV_String("Karto 2")));
    EXPECT_TRUE(c.SelectModel(CQV_String("karto 2")));
    CQV_String name;
    EXPECT_STREQ(c.GetModelName(name).GetString(), "karto 2");
    CQV_MivoDevice* device = c.CreateDevice();
    EXPECT_NE(device, nullptr);
    // The caller owns the device and has to delete it.
    delete device;

    Mivo_SetCutRotation(0, 2.0, 3.0);
    double x = 100, y = 300;
    // This model mirrors y about the height when there is no rotation, 3 x 1016 - 300 = 2748,
    // where the base class mirrors x about the width.
    c.ToDeviceOrientation(&x, &y);
    EXPECT_DOUBLE_EQ(x, 100);
    EXPECT_DOUBLE_EQ(y, 3 * 1016 - 300);
    Mivo_SetCutRotation(90, 2.0, 3.0);
    // The point was overwritten by the call above, so it is set again. With rotation the two
    // coordinates are just swapped, and the sheet size plays no part.
    x = 100, y = 300;
    c.ToDeviceOrientation(&x, &y);
    EXPECT_DOUBLE_EQ(x, 300);
    EXPECT_DOUBLE_EQ(y, 100);
}

// The user's cutter list across restarts: the start-up steps as the application runs
// them (catalogue, default models, then the stored list from the preferences).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/records/CuttingTestDir_p.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/models/CQV_MivoCutterCatalogue.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/document/CQV_MivoData.h"
#include "app/cutting/models/CQV_MivoCutter_FoisonKoala.h"
#include "app/cutting/models/CQV_MivoCutter_Graphtec.h"
#include "app/cutting/models/CQV_MivoCutter_Pazzles.h"
#include "app/cutting/models/CQV_MivoCutter_Roland.h"

namespace cutter_list_test {

// One run of the program's cutter lists: the catalogue with the built-in models and the
// members this test offers, and the user's list as the start-up fills it.
struct ProgramRun {
    explicit ProgramRun(QV_PREFS* prefs)
    {
        catalogue = Mivo_FindCutterList(QV_CUTTER_LIST_CATALOGUE);
        if (!catalogue)
            catalogue = Mivo_CreateCutterList(QV_CUTTER_LIST_CATALOGUE);
        user = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!user)
            user = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        saved = catalogue->m_Cutters;
        savedUser = user->m_Cutters;
        savedCurrent = user->m_pCurrent;
        catalogue->Clear(false);
        user->Clear(false);
        Mivo_SetBundleCode(0);
        Mivo_AddDefaultCutters(catalogue);
        // The Roland is among the built-in members.
        for (CQV_MivoCutter* c : std::vector<CQV_MivoCutter*>{new CQV_MivoCutter_FoisonKoala(),
                                                             new CQV_MivoCutter_Graphtec(),
                                                             new CQV_MivoCutter_PazzlesVue()})
            catalogue->InsertSorted(c);
        Mivo_FillWithDefaultCutters(user);
        user->LoadFromPrefs(prefs);
    }
    ~ProgramRun()
    {
        user->Clear(false);
        catalogue->Clear(true);
        catalogue->m_Cutters = saved;
        user->m_Cutters = savedUser;
        user->m_pCurrent = savedCurrent;
    }
    std::vector<std::string> Keys() const
    {
        std::vector<std::string> out;
        for (const CQV_MivoCutter* c : user->m_Cutters)
            out.emplace_back(c->m_Key.GetString());
        return out;
    }
    CQV_MivoCutter* Offered(const char* key) const { return catalogue->FindByKey(CQV_String(key)); }

    CQV_MivoCutterList* catalogue = nullptr;
    CQV_MivoCutterList* user = nullptr;
    std::vector<CQV_MivoCutter*> saved, savedUser;
    CQV_MivoCutter* savedCurrent = nullptr;
};

// The start-up put every catalogue model into the user's list and the stored list only
// added to it: a removed cutter came back at each start. This pins that the list holds
// exactly what the user chose.
TEST(CQV_MivoCutterList, TheUsersListAcrossRestartsKeepsWhatTheUserChose)
{
    CuttingTestDir dir;
    TestPrefs p;
    ASSERT_TRUE(p.ok);
    {
        ProgramRun fresh(&p.prefs);
        EXPECT_EQ(fresh.Keys(), (std::vector<std::string>{"dovrelkarto", "karto2"}));
        ASSERT_NE(fresh.user->m_pCurrent, nullptr);
        for (const char* key : {"foison_koala", "Roland", "graphtec"})
            ASSERT_TRUE(fresh.user->Add(fresh.Offered(key))) << key;
        ASSERT_TRUE(fresh.user->Remove(fresh.Offered("Roland"), false));
        ASSERT_TRUE(fresh.user->SetCurrent(fresh.Offered("graphtec")));
        fresh.Offered("graphtec")->SetModelIndex(5);
        fresh.user->SaveToPrefs(&p.prefs);
    }
    {
        ProgramRun restarted(&p.prefs);
        // Sorted by display name, as the list keeps them.
        EXPECT_EQ(restarted.Keys(), (std::vector<std::string>{"dovrelkarto", "karto2", "graphtec", "foison_koala"}));
        ASSERT_NE(restarted.user->m_pCurrent, nullptr);
        EXPECT_EQ(std::string(restarted.user->m_pCurrent->m_Key.GetString()), "graphtec");
        // The removed model is still offered by the catalogue, only not listed.
        EXPECT_NE(restarted.Offered("Roland"), nullptr);
        EXPECT_EQ(restarted.user->IndexOf(restarted.Offered("Roland")), -1);
    }
    {
        // A stored list without the defaults stays without them.
        TestPrefs q;
        ASSERT_TRUE(q.ok);
        QV_PrefsSetLong(&q.prefs, "total_cutters", 1);
        QV_PrefsSetString(&q.prefs, "cutter0_company", "pazzlesvue");
        ProgramRun onlyVue(&q.prefs);
        EXPECT_EQ(onlyVue.Keys(), (std::vector<std::string>{"pazzlesvue"}));
        EXPECT_EQ(onlyVue.user->m_pCurrent, onlyVue.Offered("pazzlesvue"));  // no current stored: the first
    }
}

// The Ramtin's UK1350 (model 2) was once lost at the next start: no model name was stored.
// The built-in HPGL members are offered by the catalogue, chosen into the user's list
// as the Karto models are, and their model and settings are kept for the next start.
TEST(CQV_MivoCutterList, BuiltInHpglMembersAreChosenAndKeptAcrossARestart)
{
    struct Case {
        const char* key;
        int64_t model;
        const char* modelText = nullptr;  // chosen by its text where the index cannot be set
    };
    const Case cases[] = {{"silverbullet", 1}, {"bosskut", 0}, {"plottergeneric", 1, "DMPL"},
                          {"gcc", 13}, {"Roland", 4}, {"redsail", 0}, {"katana", 0},
                          {"Gercutter", 0}, {"Rabbit", 1}, {"ASC365", 0}, {"vinylexpress", 2},
                          {"Seiki", 0}, {"ramtin", 2}, {"mastervinylcutter", 0}, {"rheinstern", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        CuttingTestDir dir;
        TestPrefs p;
        ASSERT_TRUE(p.ok);
        {
            ProgramRun fresh(&p.prefs);
            CQV_MivoCutter* member = fresh.Offered(c.key);
            ASSERT_NE(member, nullptr);
            ASSERT_TRUE(fresh.user->Add(member));
            ASSERT_TRUE(fresh.user->SetCurrent(member));
            member->SetModelIndex(c.model);
            if (c.modelText) {
                EXPECT_TRUE(member->SelectModel(CQV_String(c.modelText)));
            }
            ASSERT_EQ(member->GetModelIndex(), c.model);
            CQV_MivoCutterSettings* s = member->GetSettings();
            s->m_Tool0.m_nSpeed = 7;
            s->m_Tool0.m_nPressure = 33;
            s->m_nCutMode = CQV_MivoCutterSettings::CUTMODE_ORIGIN;
            fresh.user->SaveToPrefs(&p.prefs);
            member->SavePrefsFile();
        }
        {
            ProgramRun restarted(&p.prefs);
            ASSERT_NE(restarted.user->m_pCurrent, nullptr);
            EXPECT_EQ(std::string(restarted.user->m_pCurrent->m_Key.GetString()), c.key);
            CQV_MivoCutter* member = restarted.user->m_pCurrent;
            member->LoadPrefsFile();
            EXPECT_EQ(member->GetModelIndex(), c.model);
            CQV_MivoCutterSettings* s = member->GetSettings();
            EXPECT_EQ(s->m_Tool0.m_nSpeed, 7);
            EXPECT_EQ(s->m_Tool0.m_nPressure, 33);
            EXPECT_EQ(s->m_nCutMode, CQV_MivoCutterSettings::CUTMODE_ORIGIN);
        }
    }
}

} // namespace cutter_list_test

namespace {
class MarginCornerCutter : public CQV_MivoCutter {
public:
    MarginCornerCutter() : m_Settings(this, "Test") {}
    int GetOriginCorner() const override { return m_OriginCorner; }
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    CQV_MivoCutterSettings m_Settings;
    int m_OriginCorner = 0;
};
} // namespace

TEST(Document, CutAreaAndOriginFollowActiveCutter)
{
    MarginCornerCutter cutter;
    cutter.m_MarginLeft = 0.5;
    cutter.m_MarginBottom = 1.0;
    cutter.m_OriginCorner = 1;
    CQV_MivoCutterList* list = Mivo_FindCutterList(0);
    if (!list)
        list = Mivo_CreateCutterList(0);
    ASSERT_TRUE(list->Add(&cutter));
    ASSERT_TRUE(list->SetCurrent(&cutter));
    CQV_MivoData d(nullptr);
    EXPECT_EQ(d.GetCutAreaLeft(), 0.5);
    EXPECT_EQ(d.GetCutAreaBottom(), 11.0);
    double x = -1, y = -1;
    d.GetCutterOrigin(&x, &y);
    EXPECT_EQ(x, 12.0);  // vertical, corner 1: (H, 0)
    EXPECT_EQ(y, 0.0);
    list->Remove(&cutter, false);
}

/*
 * Checks how the application settings are stored. Values go from a CQV_MivoAppSettings object
 * through Mivo_SaveSettings into a preferences domain and return through Mivo_LoadSettings, as a
 * rule into a second object, so that they can only have come from the store. The server password
 * and the login token take another way, through a secret store. Some tests write raw keys first,
 * to see how loading treats old, broken or oversized data. Others cover saved layouts, the
 * language file, help pages and the cutters' own files.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/drivers/CQV_MivoUsb_Brands.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "tests/app/ui/AppHomeTest_p.h"
#include "toolkit/core/QV_Prefs.h"
#include "toolkit/core/QV_Secrets.h"

namespace {

// Gives the tests direct access to the keys of the settings domain, so that loading and saving can
// each be checked without relying on the other.
class AppSettingsTest : public mivora_test::AppHomeTest {
protected:
    // Writes keys straight into the store, as an earlier run of the program would have.
    void Store(const std::function<void(QV_PREFS*)>& write)
    {
        QV_PREFS prefs;
        // A failed ASSERT leaves only this function: the test records the failure but carries on
        // after Store.
        ASSERT_TRUE(QV_PrefsOpen(&prefs, kMivo_SettingsDomain, QV_PREFS_SCOPE_USER));
        write(&prefs);
        ASSERT_TRUE(QV_PrefsClose(&prefs));
    }
    template <typename T>
    bool StoredLong(const char* key, T& value)
    {
        // The value is assigned even when the key is missing, so only the result tells whether
        // anything was stored.
        QV_PREFS prefs;
        long v = 0;
        const bool ok = QV_PrefsOpen(&prefs, kMivo_SettingsDomain, QV_PREFS_SCOPE_USER) && QV_PrefsGetLong(&prefs, key, v);
        value = static_cast<T>(v);
        return ok;
    }
};

// A predicate instead of an expected value lets one table hold settings of different types; the
// name identifies the row when it fails.
struct DefaultCase {
    const char* name;
    std::function<bool(const CQV_MivoAppSettings&)> check;
};

TEST_F(AppSettingsTest, FreshStoreGivesTheDefaults)
{
    CQV_MivoAppSettings s;
    // An empty store is no error: loading succeeds and leaves the defaults of the constructor in
    // place.
    ASSERT_TRUE(Mivo_LoadSettings(&s));
    const DefaultCase cases[] = {
        {"auto_scale_mat_to_fit_window", [](auto& v) { return v.m_bAutoScaleMatToFitWindow; }},
        {"first_run", [](auto& v) { return v.m_bFirstRun; }},
        {"trace_prompt_continue", [](auto& v) { return !v.m_bTracePromptContinue; }},
        {"user_grid_hdistance", [](auto& v) { return v.m_fUserGridHdistance == 6.0; }},
        {"user_grid_hsubdivisions", [](auto& v) { return v.m_nUserGridHsubdivisions == 6; }},
        {"preview_window_x", [](auto& v) { return v.m_nPreviewWindowX == -1; }},
        {"default_shadow_size", [](auto& v) { return v.m_fDefaultShadowSize == 0.05; }},
        {"export_dpi", [](auto& v) { return v.m_nExportDpi == 72; }},
        {"export_bg_color", [](auto& v) { return v.m_nExportBgColor == 0xFFFFFFFFu; }},
        {"export_drop_shadow_color", [](auto& v) { return v.m_nExportDropShadowColor == 0xFF000000u; }},
        {"grip_mode", [](auto& v) { return v.m_nGripMode == 0; }},
        {"cutmpreset_jo", [](auto& v) { return v.m_nCutmpresetJo == 1; }},
        {"last_mat_units", [](auto& v) { return v.m_nLastMatUnits == 0; }},
        {"last_mat_xu", [](auto& v) { return v.m_nLastMatXu == 1200 && v.m_nLastMatYu == 1200; }},
        {"last_material_wu", [](auto& v) { return v.m_nLastMaterialWu == 12000; }},
        {"fx_wrapper_td", [](auto& v) { return v.m_fFxWrapperTd == 2.25; }},
        {"snap_obj", [](auto& v) { return v.IsSnapToObjects(); }},
        {"current_workspace", [](auto& v) { return v.m_nCurrentWorkspace == 1; }},
        {"lang_code", [](auto& v) { return v.m_strLangCode.GetLength() == 0; }},
        {"recent_projects", [](auto& v) { return v.m_RecentProjects.GetCount() == 0 && v.m_RecentProjects.GetMaximum() == 10; }},
        {"svg_dpi", [](auto& v) { return v.GetSvgDpi() == 72; }},
        {"user grid spacing", [](auto& v) { return v.GetUserGridSpacing() == std::make_pair(1.0, 6L); }},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.check(s)) << c.name;
}

TEST_F(AppSettingsTest, SaveAndReloadGiveIdenticalValues)
{
    CQV_MivoAppSettings saved;
    // Every stored value away from its default.
#define X_BOOL(member, key, def) saved.member = !(def);
#define X_LONG(member, key, def) saved.member = (def) + 3;
#define X_DOUBLE(member, key, def) saved.member = (def) + 0.25;
// Neighbouring string literals are joined, so the key has to be a literal. Each text gets a value
// of its own, which would expose two keys that were mixed up.
#define X_TEXT(member, key, def) saved.member.SetString("custom " key);
#define X_COLOR(member, key) saved.member.SetRGB(0.25, 0.5, 0.75);
#define X_PACKED(member, key, def) saved.member = 0x80112233u;
// An enumeration is set to 1, or to 0 where 1 is already the default, so it differs either way.
#define X_ENUM(member, key, def, names) saved.member = (def) == 1 ? 0 : 1;
    // MIVO_SETTINGS_KEYS runs the macro of the matching kind for each setting in its list. A
    // setting added there is covered by this test without a change here, both when the values are
    // set and when they are compared.
    MIVO_SETTINGS_KEYS(X_BOOL, X_LONG, X_DOUBLE, X_TEXT, X_COLOR, X_PACKED, X_ENUM)
    saved.m_strLangCode.SetString("FR");
    saved.m_strServerPassword.SetString("secret");
    saved.AddFavoriteFont("Serif");
    saved.AddFavoriteFont("Mono");
    WORKSPACE_LAYOUT layout;
    layout.strName.SetString("Wide");
    layout.nMatWidth = 2400;
    layout.vSectionIds = {3, 4};
    layout.vGroupHeights = {100, 200};
    saved.AddOrReplaceLayout(layout);
    const std::string project = m_Home.File("a.vesk5");
    std::ofstream(project) << "x";
    saved.m_RecentProjects.AddFile(CQV_Path(project));
    ASSERT_TRUE(Mivo_SaveSettings(&saved));

    CQV_MivoAppSettings loaded;
    ASSERT_TRUE(Mivo_LoadSettings(&loaded));
// Variadic because entries of the enumeration kind pass four arguments and the other kinds that
// use it pass three.
#define X_PLAIN(member, key, ...) EXPECT_EQ(loaded.member, saved.member) << key;
// GetString returns a character pointer, so texts are compared by content.
#define X_TEXT2(member, key, def) EXPECT_STREQ(loaded.member.GetString(), saved.member.GetString()) << key;
#define X_COLOR2(member, key) EXPECT_EQ(loaded.member, saved.member) << key;
    MIVO_SETTINGS_KEYS(X_PLAIN, X_PLAIN, X_PLAIN, X_TEXT2, X_COLOR2, X_PLAIN, X_PLAIN)
    EXPECT_STREQ(loaded.m_strLangCode.GetString(), "FR");
    EXPECT_STREQ(loaded.m_strServerPassword.GetString(), "secret");
    ASSERT_EQ(loaded.m_FavoriteFonts.size(), 2u);
    EXPECT_STREQ(loaded.m_FavoriteFonts[1].GetString(), "Mono");
    ASSERT_EQ(loaded.GetLayoutCount(), 1u);
    EXPECT_EQ(loaded.GetLayout(0)->nMatWidth, 2400);
    EXPECT_EQ(loaded.GetLayout(0)->vGroupHeights, (std::vector<int64_t>{100, 200}));
    // Nothing here sets 100 directly: AddOrReplaceLayout selects the layout it adds, the first one
    // has the number 100, and that choice survives the reload.
    EXPECT_EQ(loaded.m_nCurrentWorkspace, 100);
    ASSERT_EQ(loaded.m_RecentProjects.GetCount(), 1u);
    EXPECT_EQ(loaded.m_RecentProjects.GetAt(0)->GetPathString(), project);

    // Nobody but the user may read the file that holds the password.
    struct stat info{};
    ASSERT_EQ(stat(QV_PrefsDomainFile(kMivo_SettingsDomain).c_str(), &info), 0);
    // The mask drops the file type bits of st_mode. 0600 leaves reading and writing to the owner
    // and nothing to group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Raw keys to write, then a check on the loaded settings. The Foison rows also look at the static
// host of the brand class, because loading passes the address on to it.
struct StoredCase {
    const char* name;
    std::function<void(QV_PREFS*)> write;
    std::function<bool(const CQV_MivoAppSettings&)> check;
};

TEST_F(AppSettingsTest, LoadReadsStoredForms)
{
    const StoredCase cases[] = {
        {"the later of the two auto-update keys wins",
         [](QV_PREFS* p) {
             QV_PrefsSetBool(p, "fx_auto_update_preview", true);
             QV_PrefsSetBool(p, "fx_auto_update", false);
         },
         [](auto& s) { return !s.m_bFxAutoUpdate; }},
        {"whole-inch mat size without the newer keys",
         [](QV_PREFS* p) {
             // The older keys hold whole inches and the members hundredths, so 20 becomes 2000 and
             // 15 becomes 1500.
             QV_PrefsSetLong(p, "last_mat_x", 20);
             QV_PrefsSetLong(p, "last_mat_y", 15);
         },
         [](auto& s) { return s.m_nLastMatXu == 2000 && s.m_nLastMatYu == 1500; }},
        {"whole-inch mat size past any mat keeps the default",
         [](QV_PREFS* p) {
             // Multiplied by 100 this value would pass the 64-bit limit of about 9.2e18, so it has
             // to be turned down before it is scaled.
             QV_PrefsSetLong(p, "last_mat_x", 555555555555555515L);
             QV_PrefsSetLong(p, "last_mat_y", -4);
         },
         [](auto& s) { return s.m_nLastMatXu == CQV_MivoAppSettings().m_nLastMatXu; }},
        {"newer mat keys override the older ones",
         [](QV_PREFS* p) {
             QV_PrefsSetLong(p, "last_mat_x", 20);
             QV_PrefsSetLong(p, "last_mat_y", 15);
             // Only the width has a newer key. Each direction is settled by itself: 1234 comes
             // from last_mat_xu, while the height still comes from the older key as 1500.
             QV_PrefsSetLong(p, "last_mat_xu", 1234);
         },
         [](auto& s) { return s.m_nLastMatXu == 1234 && s.m_nLastMatYu == 1500; }},
        {"favourite fonts present under a large count come in the order of their numbers",
         [](QV_PREFS* p) {
             QV_PrefsSetLong(p, "favorite_fonts", 99999999999L);
             // The entries are written out of order, yet 0, 12 and 99999 must come back sorted by
             // number. The others are dropped: 100000 is past the cap, 007 is not how 7 is
             // written, 3x has a letter after the number, and favfont3 below holds a number
             // instead of a text.
             const char* const entries[][2] = {{"favfont12", "Twelve"},
                                               {"favfont0", "Zero"},
                                               {"favfont99999", "Last"},
                                               {"favfont100000", "Past the cap"},
                                               {"favfont007", "Not a number as written"},
                                               {"favfont3x", "Not a number"}};
             for (const auto& entry : entries)
                 QV_PrefsSetString(p, entry[0], entry[1]);
             QV_PrefsSetLong(p, "favfont3", 3);  // not a text
         },
         [](auto& s) {
             std::vector<std::string> names;
             for (const CQV_String& name : s.m_FavoriteFonts)
                 names.emplace_back(name.GetString());
             return names == std::vector<std::string>{"Zero", "Twelve", "Last"};
         }},
        {"layout with a missing id ends the list",
         [](QV_PREFS* p) {
             QV_PrefsSetLong(p, "total_workspaces", 3);
             // Three layouts are announced, but w1_id is missing. Reading stops at the gap, so w2
             // is never reached and one layout remains.
             QV_PrefsSetLong(p, "w0_id", 0);
             QV_PrefsSetLong(p, "w2_id", 2);
         },
         [](auto& s) { return s.GetLayoutCount() == 1; }},
        // Pins the fault where a huge split count in a broken file built a list of that size.
        {"split count beyond the pairs present",
         [](QV_PREFS* p) {
             QV_PrefsSetLong(p, "total_workspaces", 1);
             QV_PrefsSetLong(p, "w0_id", 0);
             QV_PrefsSetLong(p, "w0_propsplits", 99999999999L);
             // Only pair 0 exists, so the list ends after one entry whatever the count claims.
             QV_PrefsSetLong(p, "w0_propi0", 7);
             QV_PrefsSetLong(p, "w0_proph0", 70);
         },
         [](auto& s) { return s.GetLayoutCount() == 1 && s.GetLayout(0)->vSectionIds.size() == 1; }},
        {"unknown grip mode text", [](QV_PREFS* p) { QV_PrefsSetString(p, "grip_mode", "expert"); },
         [](auto& s) { return s.m_nGripMode == 0; }},
        {"enumeration text", [](QV_PREFS* p) { QV_PrefsSetString(p, "last_mat_units", "cm"); },
         [](auto& s) { return s.m_nLastMatUnits == 2; }},
        {"packed colour", [](QV_PREFS* p) { QV_PrefsSetLong(p, "export_bg_color", 0x11223344L); },
         [](auto& s) { return s.m_nExportBgColor == 0x11223344u; }},
        {"svg resolution index", [](QV_PREFS* p) { QV_PrefsSetLong(p, "svg_dpi", 4); },
         [](auto& s) { return s.GetSvgDpi() == 300; }},
        {"the Foison network host reaches the brand connection",
         [](QV_PREFS* p) { QV_PrefsSetString(p, "foison_tcp_host", "192.0.2.8"); },
         [](auto&) { return CQV_MivoUsb_Foison::GetTcpHost() == "192.0.2.8"; }},
        {"an empty Foison network host", [](QV_PREFS* p) { QV_PrefsSetString(p, "foison_tcp_host", ""); },
         [](auto& s) { return CQV_MivoUsb_Foison::GetTcpHost().empty() && s.m_strFoisonTcpHost.GetLength() == 0; }},
    };
    for (const auto& c : cases) {
        // Each case starts without a file; otherwise keys left by the case before would mix with
        // the ones written next.
        std::remove(QV_PrefsDomainFile(kMivo_SettingsDomain).c_str());
        Store(c.write);
        CQV_MivoAppSettings s;
        ASSERT_TRUE(Mivo_LoadSettings(&s)) << c.name;
        EXPECT_TRUE(c.check(s)) << c.name;
    }
}

TEST_F(AppSettingsTest, EnumerationWrittenAsOneReadsBackAsOne)
{
    CQV_MivoAppSettings s;
    s.m_nCutmpresetJo = 1;
    s.m_nCutmpresetJ = 1;
    ASSERT_TRUE(Mivo_SaveSettings(&s));
    CQV_MivoAppSettings loaded;
    // The default is already 1, so the member is cleared first; only a value read from the store
    // can bring the 1 back.
    loaded.m_nCutmpresetJo = 0;
    ASSERT_TRUE(Mivo_LoadSettings(&loaded));
    EXPECT_EQ(loaded.m_nCutmpresetJo, 1);
    EXPECT_EQ(loaded.m_nCutmpresetJ, 1);
}

TEST_F(AppSettingsTest, MovedApplicationRewritesItsPaths)
{
    // The stored paths differ from the ones set in the object below, as they would after the
    // application has been moved.
    Store([](QV_PREFS* p) {
        QV_PrefsSetString(p, "app_path", "/elsewhere/app");
        QV_PrefsSetString(p, "import_path", "/elsewhere/import");
    });
    CQV_MivoAppSettings s;
    s.m_AppPath.SetPath("/opt/mivora");
    s.m_ImportPath.SetPath("/tmp/import");
    // Loading also writes here: it keeps the paths already in the object and puts them into the
    // store over the old ones. The store is opened directly afterwards, because the object alone
    // would not show that.
    ASSERT_TRUE(Mivo_LoadSettings(&s));
    QV_PREFS prefs;
    ASSERT_TRUE(QV_PrefsOpen(&prefs, kMivo_SettingsDomain, QV_PREFS_SCOPE_USER));
    CQV_String app, import;
    ASSERT_TRUE(QV_PrefsGetString(&prefs, "app_path", app));
    ASSERT_TRUE(QV_PrefsGetString(&prefs, "import_path", import));
    EXPECT_STREQ(app.GetString(), "/opt/mivora");
    EXPECT_STREQ(import.GetString(), "/tmp/import");
}

// Pins the fault where deleting a saved layout brought its stale keys back and lost the last layout.
TEST_F(AppSettingsTest, DeletedLayoutStaysDeleted)
{
    CQV_MivoAppSettings s;
    for (const char* name : {"One", "Two", "Three"}) {
        WORKSPACE_LAYOUT layout;
        layout.strName.SetString(name);
        s.AddOrReplaceLayout(layout);
    }
    ASSERT_TRUE(Mivo_SaveSettings(&s));
    // Layout names are matched without regard to case, so "two" finds "Two".
    ASSERT_TRUE(s.RemoveLayout(s.FindLayout("two")));
    ASSERT_TRUE(Mivo_SaveSettings(&s));

    CQV_MivoAppSettings loaded;
    ASSERT_TRUE(Mivo_LoadSettings(&loaded));
    ASSERT_EQ(loaded.GetLayoutCount(), 2u);
    EXPECT_STREQ(loaded.GetLayout(0)->strName.GetString(), "One");
    EXPECT_STREQ(loaded.GetLayout(1)->strName.GetString(), "Three");
    long stale = 0;
    // The remaining layouts are numbered anew as w0 and w1. The keys of the former third layout
    // must go, or a later load could pick it up again.
    EXPECT_FALSE(StoredLong("w2_id", stale));
}

TEST_F(AppSettingsTest, LayoutListOperations)
{
    CQV_MivoAppSettings s;
    WORKSPACE_LAYOUT layout;
    layout.strName.SetString("Mine");
    s.AddOrReplaceLayout(layout);
    EXPECT_EQ(s.m_nCurrentWorkspace, 100);
    // The same name in another case replaces the entry instead of adding a second one, and the new
    // width shows that the contents were taken over.
    layout.strName.SetString("MINE");
    layout.nMainW = 900;
    s.AddOrReplaceLayout(layout);
    ASSERT_EQ(s.GetLayoutCount(), 1u);
    EXPECT_EQ(s.GetLayout(0)->nMainW, 900);
    EXPECT_EQ(s.GetLayout(1), nullptr);
    // Removal goes by the object's address in the list: a layout that was never added is refused
    // and the list stays as it is.
    WORKSPACE_LAYOUT stranger;
    EXPECT_FALSE(s.RemoveLayout(&stranger));
}

TEST_F(AppSettingsTest, SetupLanguageFile)
{
    const struct {
        const char* text;
        const char* code;
    } cases[] = {{"pt;", "PT"}, {"abcdef", "ABCD"}, {"", ""}, {"de;fr", "DE"}};
    for (const auto& c : cases) {
        const std::string file = m_Home.File("Setup_Lang.xml");
        std::ofstream(file) << c.text;
        CQV_MivoAppSettings s;
        s.m_strLangCode.SetString("XX");
        Mivo_ReadSetupLanguage(&s, CQV_Path(file));
        EXPECT_STREQ(s.m_strLangCode.GetString(), c.code) << c.text;
        // The file is removed even when it was empty, so the hand-over takes place only once.
        EXPECT_FALSE(CQV_Path(file).FileExists()) << c.text;
    }
}

TEST_F(AppSettingsTest, AccountLoginIsWrittenAndCleared)
{
    CQV_MivoAppSettings s;
    ASSERT_TRUE(Mivo_WriteAccountLogin(&s, "ann", "tok123"));
    CQV_MivoAppSettings read;
    ASSERT_TRUE(Mivo_ReadAccountLogin(&read));
    EXPECT_STREQ(read.m_strShareUsername.GetString(), "ann");
    EXPECT_STREQ(read.m_strToken.GetString(), "tok123");
    // Empty texts log the user out. Both the store and the object passed in are cleared.
    ASSERT_TRUE(Mivo_WriteAccountLogin(&s, "", ""));
    EXPECT_EQ(s.m_strShareUsername.GetLength(), 0u);
    // This object still holds the first login, so reading has to overwrite its fields with empty
    // texts and not skip them.
    ASSERT_TRUE(Mivo_ReadAccountLogin(&read));
    EXPECT_EQ(read.m_strShareUsername.GetLength(), 0u);
    EXPECT_EQ(read.m_strToken.GetLength(), 0u);
}

// Regression: the server password and the login token were written to the
// preferences file in clear.
TEST_F(AppSettingsTest, SecretsStayOutOfThePreferences)
{
    CQV_MivoAppSettings saved;
    saved.m_strServerPassword.SetString("pw-4711");
    saved.m_strShareUsername.SetString("ann");
    saved.m_strToken.SetString("tok-0815");
    ASSERT_TRUE(Mivo_SaveSettings(&saved));
    ASSERT_TRUE(Mivo_WriteAccountLogin(&saved, "ann", "tok-0815"));
    const std::string file = QV_PrefsDomainFile(kMivo_SettingsDomain);
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without this check an empty or unreadable file would pass both searches below.
    ASSERT_FALSE(text.empty());
    // The search is for the names of the keys, since a value written in some encoded form would
    // not be found by its plain text.
    EXPECT_EQ(text.find("wi_val"), std::string::npos);
    EXPECT_EQ(text.find("stoken"), std::string::npos);
    CQV_MivoAppSettings loaded;
    ASSERT_TRUE(Mivo_LoadSettings(&loaded));
    EXPECT_STREQ(loaded.m_strServerPassword.GetString(), "pw-4711");
    EXPECT_STREQ(loaded.m_strToken.GetString(), "tok-0815");
}

// A login whose token could not be kept anywhere is not reported as saved.
TEST_F(AppSettingsTest, TokenThatCannotBeKeptFailsTheSave)
{
    const std::string secrets = QV_SecretFilePath(kMivo_SettingsDomain);
    ASSERT_FALSE(secrets.empty());
    // A folder where the secrets file belongs makes writing that file fail. The inner folder keeps
    // it from being empty, so a plain remove cannot clear it away either.
    std::filesystem::create_directories(secrets + "/in-the-way");
    CQV_MivoAppSettings s;
    EXPECT_FALSE(Mivo_WriteAccountLogin(&s, "ann", "tok123"));
    CQV_MivoAppSettings withPassword;
    withPassword.m_strServerPassword.SetString("pw");
    // The ordinary save must fail as well when it has a password it cannot keep.
    EXPECT_FALSE(Mivo_SaveSettings(&withPassword));
    std::filesystem::remove_all(secrets);
    // With the obstacle gone the same login succeeds, so the earlier failure left nothing behind
    // that blocks a new attempt.
    EXPECT_TRUE(Mivo_WriteAccountLogin(&s, "ann", "tok123"));
}

// A preferences file of an earlier version with both secrets in clear: loading
// moves them into the secret store and leaves no copy in the file.
TEST_F(AppSettingsTest, OlderSecretsAreMovedOutOfThePreferences)
{
    Store([](QV_PREFS* prefs) {
        // The lengths count the characters without a closing null: 6 for "old-pw" and 7 for
        // "old-tok".
        QV_PrefsSetData(prefs, "wi_val", "old-pw", 6);
        QV_PrefsSetString(prefs, "share_username", "bob");
        QV_PrefsSetData(prefs, "stoken", "old-tok", 7);
    });
    CQV_MivoAppSettings loaded;
    ASSERT_TRUE(Mivo_LoadSettings(&loaded));
    EXPECT_STREQ(loaded.m_strServerPassword.GetString(), "old-pw");
    EXPECT_STREQ(loaded.m_strToken.GetString(), "old-tok");
    QV_PREFS prefs;
    ASSERT_TRUE(QV_PrefsOpen(&prefs, kMivo_SettingsDomain, QV_PREFS_SCOPE_USER));
    EXPECT_FALSE(QV_PrefsHasKey(&prefs, "wi_val"));
    EXPECT_FALSE(QV_PrefsHasKey(&prefs, "stoken"));
    // The user name is no secret and stays in the preferences.
    EXPECT_TRUE(QV_PrefsHasKey(&prefs, "share_username"));
    CQV_MivoAppSettings again;
    ASSERT_TRUE(Mivo_ReadAccountLogin(&again));
    // The key is gone from the preferences by now, so a new object can get the token only from the
    // secret store.
    EXPECT_STREQ(again.m_strToken.GetString(), "old-tok");
}

TEST_F(AppSettingsTest, HelpPageFallsBackToTheDefaultLanguage)
{
    const CQV_Path folder(m_Home.path);
    std::ofstream(m_Home.File("guide_FR.html")) << "x";
    CQV_MivoAppSettings s;
    CQV_Path path;
    s.m_strLangCode.SetString("FR");
    Mivo_GetHelpFilePath(&s, "guide", folder, &path);
    EXPECT_EQ(path.GetPathString(), m_Home.File("guide_FR.html"));
    s.m_strLangCode.SetString("DE");
    Mivo_GetHelpFilePath(&s, "guide", folder, &path);
    // guide.html was never created: the fallback name is returned without regard to whether the
    // file exists, so a caller has to be ready for a missing page.
    EXPECT_EQ(path.GetPathString(), m_Home.File("guide.html"));
}

TEST_F(AppSettingsTest, DefaultsCreateTheBaseFoldersUnderHome)
{
    CQV_MivoAppSettings s;
    // Constructing the settings object is enough to create the folder; no load or save has run.
    EXPECT_TRUE(CQV_Path(m_Home.File(".local/share/Orvane")).FolderExists());
    EXPECT_EQ(s.m_UserLibraryPath.GetPathString(), m_Home.File(".local/share/Orvane/Library"));
    EXPECT_NE(s.m_MyProjectsPath.GetPathString().find("/Orvane/My Projects"), std::string::npos);
}

// The values that last for one run, changed as the panes and the document section change
// them, are back at their start values after the defaults, as after a start, and
// Load and Save leave them alone.
TEST_F(AppSettingsTest, DefaultsPutTheValuesOfTheRunBack)
{
    CQV_MivoAppSettings s;
    const CQV_MivoAppSettings fresh;
    // One value that lasts for a run: how to change it and how to compare it between two objects.
    struct RunCase {
        const char* name;
        std::function<void(CQV_MivoAppSettings&)> change;
        std::function<bool(const CQV_MivoAppSettings&, const CQV_MivoAppSettings&)> same;
    };
    const RunCase cases[] = {
        {"align to the page", [](auto& v) { v.m_bAlignRelative = true; },
         [](auto& a, auto& b) { return a.m_bAlignRelative == b.m_bAlignRelative; }},
        {"distribute reference", [](auto& v) { v.m_nDistributeReference = 2; },
         [](auto& a, auto& b) { return a.m_nDistributeReference == b.m_nDistributeReference; }},
        {"move values", [](auto& v) { v.m_fMoveValues[1] = 3; },
         [](auto& a, auto& b) { return a.m_fMoveValues[1] == b.m_fMoveValues[1]; }},
        {"eraser inverts", [](auto& v) { v.m_bEraseInvert = true; },
         [](auto& a, auto& b) { return a.m_bEraseInvert == b.m_bEraseInvert; }},
        {"registration marks shown", [](auto& v) { v.m_bShowMatRegMarks = true; },
         [](auto& a, auto& b) { return a.m_bShowMatRegMarks == b.m_bShowMatRegMarks; }},
        {"print margins shown", [](auto& v) { v.m_bShowMatPrintMargins = true; },
         [](auto& a, auto& b) { return a.m_bShowMatPrintMargins == b.m_bShowMatPrintMargins; }},
        {"page colour shown", [](auto& v) { v.m_bShowMatPageColour = false; },
         [](auto& a, auto& b) { return a.m_bShowMatPageColour == b.m_bShowMatPageColour; }},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(s);
        // Makes sure the change really leaves the start value; otherwise the comparisons below
        // would prove nothing.
        ASSERT_FALSE(c.same(s, fresh));
        ASSERT_TRUE(Mivo_SaveSettings(&s));
        // Loading into the same object must not reset the value, while the new object below shows
        // that it was never stored.
        ASSERT_TRUE(Mivo_LoadSettings(&s));
        EXPECT_FALSE(c.same(s, fresh)) << "the run keeps it; the preferences do not hold it";
        CQV_MivoAppSettings read;
        ASSERT_TRUE(Mivo_LoadSettings(&read));
        EXPECT_TRUE(c.same(read, fresh)) << "a start gives the start value";
        // Also clears the object for the next case.
        s.SetDefaults();
        EXPECT_TRUE(c.same(s, fresh));
    }
    EXPECT_FALSE(fresh.m_bShowMatRegMarks);
    EXPECT_FALSE(fresh.m_bShowMatPrintMargins);
}

// A listed cutter of no particular make.
class SettingsTestCutter : public CQV_MivoCutter {
public:
    // The brand serves as the key too, so two cutters with different brands stay apart in the
    // list.
    explicit SettingsTestCutter(const char* brand)
    {
        m_Brand.SetString(brand);
        m_Key.SetString(brand);
    }
    // These overrides offer neither a device nor settings of its own; saving has to cope with a
    // cutter like that.
    int GetOriginCorner() const override { return 0; }
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    CQV_MivoCutterSettings* GetSettings() override { return nullptr; }
};

// Saving the settings once left the cutters' own settings files unwritten.
TEST_F(AppSettingsTest, SavingWritesEveryListedCutterItsOwnFile)
{
    Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
    CQV_MivoCutterList* list = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
    ASSERT_NE(list, nullptr);
    Mivo_SetCutterPrefsFolder(CQV_Path(m_Home.File("cutters")));
    SettingsTestCutter acme("Acme"), birch("Birch");
    list->Add(&acme);
    list->Add(&birch);
    CQV_MivoAppSettings s;
    // The result is kept and asserted only after the clean-up. A fatal assertion here would leave
    // the list pointing at two local objects that end with the test, and the cutter folder
    // pointing into this test's home.
    const bool saved = Mivo_SaveSettings(&s);
    list->Remove(&acme, false);
    list->Remove(&birch, false);
    Mivo_SetCutterPrefsFolder(CQV_Path(""));
    ASSERT_TRUE(saved);
    for (const char* brand : {"Acme", "Birch"}) {
        // Each file is named after the brand, as in cutters/Acme.dat.
        const std::string text = mivora_test::TempDir::Read(m_Home.File(std::string("cutters/") + brand + ".dat"));
        EXPECT_NE(text.find(std::string("<cutter_prefs c=\"") + brand + "\""), std::string::npos) << brand;
    }
    long total = 0;
    EXPECT_TRUE(StoredLong("total_cutters", total));
    // At least 2 and not exactly 2, as the user list may already hold other cutters.
    EXPECT_GE(total, 2);
}

} // namespace

// A layout's lengths as whole hundredths of its unit, both ways toward zero.
TEST(WorkspaceLayoutHundredths, BothWaysTowardZero)
{
    // Digits past the hundredths are cut off, not rounded: 12.349 gives 1234, and -0.019 gives -1
    // where rounding down would give -2. On the way back the sign applies to the whole value, so
    // -105 is -1.05 and not -0.95.
    const struct {
        double value;
        int64_t hundredths;
    } to[] = {{12.349, 1234}, {-0.019, -1}, {12.5, 1250}, {0.0, 0}, {-12.5, -1250}, {0.009, 0}};
    for (const auto& c : to)
        EXPECT_EQ(Mivo_ToHundredths(c.value), c.hundredths) << c.value;
    const struct {
        int64_t hundredths;
        double value;
    } from[] = {{1250, 12.5}, {-1250, -12.5}, {5, 0.05}, {-105, -1.05}, {0, 0.0}, {1200, 12.0}};
    for (const auto& c : from)
        EXPECT_DOUBLE_EQ(Mivo_FromHundredths(c.hundredths), c.value) << c.hundredths;
    // A new layout is a 12 by 12 inch mat.
    WORKSPACE_LAYOUT layout;
    // A new layout stores 1200 hundredths, which reads back as 12.0.
    EXPECT_DOUBLE_EQ(Mivo_FromHundredths(layout.nMatWidth), 12.0);
    EXPECT_DOUBLE_EQ(Mivo_FromHundredths(layout.nMatHeight), 12.0);
    EXPECT_EQ(layout.nUnits, 0);
}

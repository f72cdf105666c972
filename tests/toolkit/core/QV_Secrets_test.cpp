#include "toolkit/core/QV_Secrets.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "TempFolderTest_p.h"
#include "toolkit/core/QV_Prefs.h"

namespace {

// Secrets with a configuration folder of their own and no secret service: the bus
// address leads nowhere, so the shipped code takes its file fallback, as it does on
// a machine without a desktop session.
class SecretsTest : public TempFolderTest {
protected:
    SecretsTest() : TempFolderTest("secrets") {}
    void SetUp() override
    {
        TempFolderTest::SetUp();
        Keep("XDG_CONFIG_HOME", m_Folder + "/config");
        Keep("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_Folder + "/no-bus");
    }
    void TearDown() override
    {
        for (const auto& [name, had, value] : m_Saved) {
            if (had)
                setenv(name.c_str(), value.c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        TempFolderTest::TearDown();
    }
    void Keep(const char* name, const std::string& value)
    {
        const char* old = std::getenv(name);
        m_Saved.push_back({name, old != nullptr, old ? old : ""});
        setenv(name, value.c_str(), 1);
    }
    struct Saved {
        std::string name;
        bool had;
        std::string value;
    };
    std::vector<Saved> m_Saved;
};

constexpr const char* kSecretDomain = "test.mivora.secrets";

} // namespace

TEST_F(SecretsTest, FileFallbackKeepsSecretsForTheUserOnly)
{
    EXPECT_TRUE(QV_SecretSave(kSecretDomain, "wi_val", "p\xC3\xA4ss word\n=+/"));
    EXPECT_TRUE(QV_SecretSave(kSecretDomain, "stoken", "tok-123"));
    std::string value;
    ASSERT_TRUE(QV_SecretLoad(kSecretDomain, "wi_val", value));
    EXPECT_EQ(value, "p\xC3\xA4ss word\n=+/");
    ASSERT_TRUE(QV_SecretLoad(kSecretDomain, "stoken", value));
    EXPECT_EQ(value, "tok-123");

    const std::string file = QV_SecretFilePath(kSecretDomain);
    EXPECT_EQ(file, m_Folder + "/config/" + kSecretDomain + ".secrets");
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Not the preferences file, and not the secret in clear.
    EXPECT_NE(file, QV_PrefsDomainFile(kSecretDomain));
    EXPECT_EQ(Read(file).find("tok-123"), std::string::npos);

    EXPECT_TRUE(QV_SecretRemove(kSecretDomain, "stoken"));
    EXPECT_FALSE(QV_SecretLoad(kSecretDomain, "stoken", value));
    EXPECT_EQ(value, "");
    ASSERT_TRUE(QV_SecretLoad(kSecretDomain, "wi_val", value));
    EXPECT_TRUE(QV_SecretRemove(kSecretDomain, "wi_val"));
    // Nothing left: no file left.
    EXPECT_NE(stat(file.c_str(), &st), 0);
}

TEST_F(SecretsTest, NamesThatCouldLeaveTheFolderAreRefused)
{
    const char* const domains[] = {"", "../x", "a/b", nullptr};
    for (const char* domain : domains)
        EXPECT_FALSE(QV_SecretSave(domain, "k", "v")) << (domain ? domain : "null");
    EXPECT_FALSE(QV_SecretSave(kSecretDomain, "a b", "v"));
    EXPECT_FALSE(QV_SecretSave(kSecretDomain, "a\nb", "v"));
}

// Regression: the server password and the login token were kept in the preferences
// in clear; a file written then is moved over and scrubbed.
TEST_F(SecretsTest, OlderPreferencesAreMovedAndScrubbed)
{
    {
        QV_PREFS prefs;
        ASSERT_TRUE(QV_PrefsOpen(&prefs, kSecretDomain, QV_PREFS_SCOPE_USER));
        QV_PrefsSetData(&prefs, "wi_val", "hunter2", 7);
        QV_PrefsSetString(&prefs, "share_username", "ann");
        ASSERT_TRUE(QV_PrefsClose(&prefs));
    }
    const std::string prefsFile = QV_PrefsDomainFile(kSecretDomain);
    // The store writes data as hexadecimal digits: "hunter2".
    const std::string clear = "68756e74657232";
    ASSERT_NE(Read(prefsFile).find(clear), std::string::npos) << "the old file holds it";
    {
        QV_PREFS prefs;
        ASSERT_TRUE(QV_PrefsOpen(&prefs, kSecretDomain, QV_PREFS_SCOPE_USER));
        EXPECT_TRUE(QV_SecretMoveFromPrefs(&prefs, "wi_val", kSecretDomain, "wi_val"));
        EXPECT_FALSE(QV_SecretMoveFromPrefs(&prefs, "stoken", kSecretDomain, "stoken")) << "nothing to move";
        ASSERT_TRUE(QV_PrefsClose(&prefs));
    }
    const std::string text = Read(prefsFile);
    EXPECT_EQ(text.find(clear), std::string::npos);
    EXPECT_EQ(text.find("wi_val"), std::string::npos);
    EXPECT_NE(text.find("ann"), std::string::npos) << "other keys stay";
    std::string value;
    ASSERT_TRUE(QV_SecretLoad(kSecretDomain, "wi_val", value));
    EXPECT_EQ(value, "hunter2");
}

// Regression: a password kept as a plain text preference (not as data) was scrubbed
// without being moved, so the user lost it.
TEST_F(SecretsTest, APasswordKeptAsPlainTextIsMovedNotDropped)
{
    {
        QV_PREFS prefs;
        ASSERT_TRUE(QV_PrefsOpen(&prefs, kSecretDomain, QV_PREFS_SCOPE_USER));
        QV_PrefsSetString(&prefs, "wi_val", "plain-hunter3");
        ASSERT_TRUE(QV_PrefsClose(&prefs));
    }
    const std::string prefsFile = QV_PrefsDomainFile(kSecretDomain);
    {
        QV_PREFS prefs;
        ASSERT_TRUE(QV_PrefsOpen(&prefs, kSecretDomain, QV_PREFS_SCOPE_USER));
        EXPECT_TRUE(QV_SecretMoveFromPrefs(&prefs, "wi_val", kSecretDomain, "wi_val"));
        ASSERT_TRUE(QV_PrefsClose(&prefs));
    }
    EXPECT_EQ(Read(prefsFile).find("plain-hunter3"), std::string::npos) << "scrubbed from the preferences";
    std::string value;
    ASSERT_TRUE(QV_SecretLoad(kSecretDomain, "wi_val", value));
    EXPECT_EQ(value, "plain-hunter3");
}

// Runs only inside with_secret_service.sh, which starts a session bus and a keyring
// daemon of its own: the secret goes to the desktop's store, and no file is written.
TEST(SecretService, DesktopStoreKeepsTheSecret)
{
    if (!std::getenv("MIVORA_SECRET_SERVICE_TEST"))
        GTEST_SKIP() << "no secret service of the test's own";
    const std::string file = QV_SecretFilePath(kSecretDomain);
    ASSERT_FALSE(file.empty());
    ASSERT_TRUE(QV_SecretSave(kSecretDomain, "stoken", "tok-desktop"));
    struct stat st {};
    EXPECT_NE(stat(file.c_str(), &st), 0) << "the secret service took it: no file";
    std::string value;
    ASSERT_TRUE(QV_SecretLoad(kSecretDomain, "stoken", value));
    EXPECT_EQ(value, "tok-desktop");
    ASSERT_TRUE(QV_SecretSave(kSecretDomain, "stoken", "tok-second"));
    ASSERT_TRUE(QV_SecretLoad(kSecretDomain, "stoken", value));
    EXPECT_EQ(value, "tok-second");
    EXPECT_TRUE(QV_SecretRemove(kSecretDomain, "stoken"));
    EXPECT_FALSE(QV_SecretLoad(kSecretDomain, "stoken", value));
}

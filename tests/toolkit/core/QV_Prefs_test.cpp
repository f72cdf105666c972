#include "toolkit/core/QV_Prefs.h"
#include "toolkit/core/CQV_String.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include "tests/support/TestConfigHome.h"

namespace {

// Every test runs against its own configuration folder.
class PrefsTest : public mivora_test::ConfigHomeTest {};

const char* const kDomain = "com.example.prefs-test";

bool OpenDomain(QV_PREFS& prefs)
{
    QV_PrefsInit(&prefs);
    return QV_PrefsOpen(&prefs, kDomain, QV_PREFS_SCOPE_USER);
}

} // namespace

TEST_F(PrefsTest, RoundTripOfEveryKind)
{
    const unsigned char blob[] = {0, 1, 2, 0xFF, '\n', '\t'};
    {
        QV_PREFS prefs;
        ASSERT_TRUE(OpenDomain(prefs));
        EXPECT_TRUE(QV_PrefsSetLong(&prefs, "long", 1234567890123L));
        EXPECT_TRUE(QV_PrefsSetInt(&prefs, "int", -5));
        EXPECT_TRUE(QV_PrefsSetFloat(&prefs, "float", 0.1f));
        EXPECT_TRUE(QV_PrefsSetDouble(&prefs, "double", 1.0 / 3.0));
        EXPECT_TRUE(QV_PrefsSetBool(&prefs, "bool", true));
        EXPECT_TRUE(QV_PrefsSetString(&prefs, "key with = and\ttab", "line one\nline \\two\x01"));
        EXPECT_TRUE(QV_PrefsSetData(&prefs, "data", blob, sizeof blob));
        EXPECT_TRUE(prefs.bDirty);
        EXPECT_TRUE(QV_PrefsClose(&prefs));
        EXPECT_EQ(prefs.nLastError, 0);
    }
    EXPECT_TRUE(std::filesystem::exists(QV_PrefsDomainFile(kDomain)));
    EXPECT_EQ(QV_PrefsDomainFile(kDomain), m_Folder + "/config/" + kDomain + ".conf");

    QV_PREFS prefs;
    ASSERT_TRUE(OpenDomain(prefs));
    long l = 0;
    EXPECT_TRUE(QV_PrefsGetLong(&prefs, "long", l));
    EXPECT_EQ(l, 1234567890123L);
    long l32 = 0;
    EXPECT_TRUE(QV_PrefsGetLong(&prefs, "int", l32));
    EXPECT_EQ(l32, -5);
    int i32 = 0;
    EXPECT_TRUE(QV_PrefsGetInt32(&prefs, "int", i32));
    EXPECT_EQ(i32, -5);
    float f = 0;
    EXPECT_TRUE(QV_PrefsGetFloat(&prefs, "float", f));
    EXPECT_EQ(f, 0.1f);
    double d = 0;
    EXPECT_TRUE(QV_PrefsGetDouble(&prefs, "double", d));
    EXPECT_EQ(d, 1.0 / 3.0);
    bool b = false;
    EXPECT_TRUE(QV_PrefsGetBool(&prefs, "bool", b));
    EXPECT_TRUE(b);
    CQV_String text;
    EXPECT_TRUE(QV_PrefsGetString(&prefs, "key with = and\ttab", text));
    EXPECT_STREQ(text.GetString(), "line one\nline \\two\x01");
    unsigned long length = 0;
    unsigned char* data = QV_PrefsGetData(&prefs, "data", length);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(length, sizeof blob);
    EXPECT_EQ(std::memcmp(data, blob, sizeof blob), 0);
    delete[] data;
    unsigned char small[4];
    EXPECT_EQ(QV_PrefsGetDataBuffer(&prefs, "data", small, sizeof small), 0u);
    unsigned char big[16];
    EXPECT_EQ(QV_PrefsGetDataBuffer(&prefs, "data", big, sizeof big), sizeof blob);
    // Only read: closing reports false and writes nothing.
    EXPECT_FALSE(QV_PrefsClose(&prefs));
}

TEST_F(PrefsTest, MissingKeyLeavesOutputAndErrorAlone)
{
    QV_PREFS prefs;
    ASSERT_TRUE(OpenDomain(prefs));
    long value = 77;
    EXPECT_FALSE(QV_PrefsGetLong(&prefs, "absent", value));
    EXPECT_EQ(value, 77);
    EXPECT_EQ(prefs.nLastError, 0);
    EXPECT_FALSE(QV_PrefsHasKey(&prefs, "absent"));
    // A getter of another kind fails too.
    EXPECT_TRUE(QV_PrefsSetString(&prefs, "text", "abc"));
    EXPECT_FALSE(QV_PrefsGetLong(&prefs, "text", value));
    EXPECT_EQ(value, 77);
}

TEST_F(PrefsTest, CloseWithoutWritesTouchesNothing)
{
    QV_PREFS prefs;
    ASSERT_TRUE(OpenDomain(prefs));
    EXPECT_FALSE(QV_PrefsClose(&prefs));
    EXPECT_FALSE(std::filesystem::exists(QV_PrefsDomainFile(kDomain)));
}

TEST_F(PrefsTest, StringBufferLimits)
{
    QV_PREFS prefs;
    ASSERT_TRUE(OpenDomain(prefs));
    ASSERT_TRUE(QV_PrefsSetString(&prefs, "name", "abcd"));
    char buffer[8];
    EXPECT_FALSE(QV_PrefsGetStringBuffer(&prefs, "name", buffer, 0));
    EXPECT_FALSE(QV_PrefsGetStringBuffer(&prefs, "name", buffer, 4));
    EXPECT_TRUE(QV_PrefsGetStringBuffer(&prefs, "name", buffer, 5));
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_FALSE(QV_PrefsGetStringBuffer(&prefs, "name", nullptr, 8));
}

TEST_F(PrefsTest, IntegerWidths)
{
    QV_PREFS prefs;
    ASSERT_TRUE(OpenDomain(prefs));
    ASSERT_TRUE(QV_PrefsSetLong(&prefs, "minus one", -1));
    ASSERT_TRUE(QV_PrefsSetLong(&prefs, "wide", 0x100000005L));
    long l = 0;
    EXPECT_TRUE(QV_PrefsGetLong32(&prefs, "minus one", l));
    EXPECT_EQ(l, -1);
    int i = 0;
    EXPECT_TRUE(QV_PrefsGetInt(&prefs, "wide", i));
    EXPECT_EQ(i, 5);
    i = 9;
    EXPECT_FALSE(QV_PrefsGetInt32(&prefs, "wide", i));
    EXPECT_EQ(i, 9);
}

TEST_F(PrefsTest, RemoveMissingKeyStillDirties)
{
    QV_PREFS prefs;
    ASSERT_TRUE(OpenDomain(prefs));
    EXPECT_TRUE(QV_PrefsRemoveKey(&prefs, "never there"));
    EXPECT_TRUE(prefs.bDirty);
    EXPECT_TRUE(QV_PrefsClose(&prefs));
}

TEST_F(PrefsTest, RemovedKeyIsGoneAfterClose)
{
    {
        QV_PREFS prefs;
        ASSERT_TRUE(OpenDomain(prefs));
        QV_PrefsSetLong(&prefs, "a", 1);
        QV_PrefsSetLong(&prefs, "b", 2);
        ASSERT_TRUE(QV_PrefsClose(&prefs));
    }
    {
        QV_PREFS prefs;
        ASSERT_TRUE(OpenDomain(prefs));
        EXPECT_TRUE(QV_PrefsRemoveKey(&prefs, "a"));
        EXPECT_FALSE(QV_PrefsHasKey(&prefs, "a"));
        ASSERT_TRUE(QV_PrefsClose(&prefs));
    }
    QV_PREFS prefs;
    ASSERT_TRUE(OpenDomain(prefs));
    EXPECT_FALSE(QV_PrefsHasKey(&prefs, "a"));
    EXPECT_TRUE(QV_PrefsHasKey(&prefs, "b"));
}

// The keys under a prefix, as the handle sees them: its own sets and removals over
// what the file holds, in byte order.
TEST_F(PrefsTest, KeysWithAPrefixMergeTheFileAndTheHandlesChanges)
{
    {
        QV_PREFS prefs;
        ASSERT_TRUE(OpenDomain(prefs));
        for (const char* key : {"font2", "font10", "font1", "fonts", "fon", "other"})
            QV_PrefsSetLong(&prefs, key, 1);
        ASSERT_TRUE(QV_PrefsClose(&prefs));
    }
    QV_PREFS prefs;
    ASSERT_TRUE(OpenDomain(prefs));
    using Keys = std::vector<std::string>;
    EXPECT_EQ(QV_PrefsKeysWithPrefix(&prefs, "font"), (Keys{"font1", "font10", "font2", "fonts"}));
    QV_PrefsRemoveKey(&prefs, "font10");
    QV_PrefsSetLong(&prefs, "font3", 3);
    QV_PrefsSetLong(&prefs, "font2", 5);
    EXPECT_EQ(QV_PrefsKeysWithPrefix(&prefs, "font"), (Keys{"font1", "font2", "font3", "fonts"}));
    EXPECT_EQ(QV_PrefsKeysWithPrefix(&prefs, "zz"), Keys{});
    EXPECT_EQ(QV_PrefsKeysWithPrefix(&prefs, "").size(), 6u);
    EXPECT_EQ(QV_PrefsKeysWithPrefix(nullptr, "font"), Keys{});
}

TEST_F(PrefsTest, InvalidKeysSetTheirErrorCodes)
{
    struct Case
    {
        const char* name;
        bool (*call)(QV_PREFS*, const char*);
        int64_t code;
    };
    const Case cases[] = {
        {"remove", [](QV_PREFS* p, const char* k) { return QV_PrefsRemoveKey(p, k); }, 602},
        {"string", [](QV_PREFS* p, const char* k) { return QV_PrefsSetString(p, k, "x"); }, 604},
        {"float", [](QV_PREFS* p, const char* k) { return QV_PrefsSetFloat(p, k, 1.f); }, 606},
        {"double", [](QV_PREFS* p, const char* k) { return QV_PrefsSetDouble(p, k, 1.0); }, 606},
        {"long", [](QV_PREFS* p, const char* k) { return QV_PrefsSetLong(p, k, 1); }, 608},
        {"int", [](QV_PREFS* p, const char* k) { return QV_PrefsSetInt(p, k, 1); }, 608},
        {"bool", [](QV_PREFS* p, const char* k) { return QV_PrefsSetBool(p, k, true); }, 610},
        {"data", [](QV_PREFS* p, const char* k) { return QV_PrefsSetData(p, k, "x", 1); }, 611},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QV_PREFS prefs;
        ASSERT_TRUE(OpenDomain(prefs));
        EXPECT_FALSE(c.call(&prefs, "bad \xC3\x28 key"));
        EXPECT_EQ(prefs.nLastError, c.code);
        EXPECT_FALSE(prefs.bDirty);
        // A later success leaves the code in place.
        EXPECT_TRUE(QV_PrefsSetLong(&prefs, "good", 1));
        EXPECT_EQ(prefs.nLastError, c.code);
    }
    QV_PREFS prefs;
    ASSERT_TRUE(OpenDomain(prefs));
    EXPECT_FALSE(QV_PrefsSetString(&prefs, "good", "bad \xC3\x28 text"));
    EXPECT_EQ(prefs.nLastError, 605);
}

// Keys are checked as UTF-8 whether they begin in ASCII or not.
TEST_F(PrefsTest, KeysBeyondAsciiAreCheckedWhole)
{
    QV_PREFS prefs;
    ASSERT_TRUE(OpenDomain(prefs));
    EXPECT_TRUE(QV_PrefsSetLong(&prefs, "gr\xC3\xB6\xC3\x9F" "e", 7));
    EXPECT_TRUE(QV_PrefsSetLong(&prefs, "\xE2\x82\xAC", 8));
    long value = 0;
    EXPECT_TRUE(QV_PrefsGetLong(&prefs, "gr\xC3\xB6\xC3\x9F" "e", value));
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(QV_PrefsGetLong(&prefs, "\xE2\x82\xAC", value));
    EXPECT_EQ(value, 8);
    for (const char* bad : {"\xFF", "ascii then \xE2\x82", "\xC3\xB6 then \x80"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(QV_PrefsSetLong(&prefs, bad, 1));
        EXPECT_FALSE(QV_PrefsGetLong(&prefs, bad, value));
    }
}

TEST_F(PrefsTest, OpenRefusesOtherScopesAndUnsafeDomains)
{
    QV_PREFS prefs;
    QV_PrefsInit(&prefs);
    EXPECT_FALSE(QV_PrefsOpen(&prefs, kDomain, 2));
    // The domain names a file: it cannot reach outside the configuration folder.
    for (const char* id : {"../escape", "a/b", "..", "", "."}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(QV_PrefsOpen(&prefs, id, QV_PREFS_SCOPE_USER));
    }
    EXPECT_FALSE(std::filesystem::exists(m_Folder + "/escape.conf"));
}

TEST_F(PrefsTest, NullDomainIsTheProgramsOwn)
{
    {
        QV_PREFS prefs;
        QV_PrefsInit(&prefs);
        ASSERT_TRUE(QV_PrefsOpen(&prefs, nullptr, QV_PREFS_SCOPE_USER));
        QV_PrefsSetLong(&prefs, "own", 42);
        ASSERT_TRUE(QV_PrefsClose(&prefs));
    }
    const std::string file = QV_PrefsDomainFile(nullptr);
    EXPECT_NE(file.find("test_toolkit_core.conf"), std::string::npos) << file;
    EXPECT_TRUE(std::filesystem::exists(file));
}

// Regression: a second running instance closing its own handle must not wipe
// the keys this instance wrote in the meantime.
TEST_F(PrefsTest, ConcurrentHandlesMergeTheirChanges)
{
    QV_PREFS first;
    QV_PREFS second;
    ASSERT_TRUE(OpenDomain(first));
    ASSERT_TRUE(OpenDomain(second));
    QV_PrefsSetLong(&first, "from first", 1);
    QV_PrefsSetLong(&second, "from second", 2);
    ASSERT_TRUE(QV_PrefsClose(&first));
    ASSERT_TRUE(QV_PrefsClose(&second));

    QV_PREFS reader;
    ASSERT_TRUE(OpenDomain(reader));
    EXPECT_TRUE(QV_PrefsHasKey(&reader, "from first"));
    EXPECT_TRUE(QV_PrefsHasKey(&reader, "from second"));
}

TEST_F(PrefsTest, DamagedLinesAreSkippedNotFatal)
{
    const std::string file = QV_PrefsDomainFile(kDomain);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    {
        std::ofstream out(file);
        out << "# Mivora preferences 1\n"
            << "integer\tgood\t12\n"
            << "integer\tbroken\tnot a number\n"
            << "garbage line without tabs\n"
            << "text\tbad escape\t\\q\n"
            << "data\todd\tabc\n";
    }
    QV_PREFS prefs;
    ASSERT_TRUE(OpenDomain(prefs));
    long value = 0;
    EXPECT_TRUE(QV_PrefsGetLong(&prefs, "good", value));
    EXPECT_EQ(value, 12);
    EXPECT_FALSE(QV_PrefsHasKey(&prefs, "broken"));
    EXPECT_FALSE(QV_PrefsHasKey(&prefs, "bad escape"));
    EXPECT_FALSE(QV_PrefsHasKey(&prefs, "odd"));
}

TEST_F(PrefsTest, CloseLeavesNoTemporaryFiles)
{
    QV_PREFS prefs;
    ASSERT_TRUE(OpenDomain(prefs));
    QV_PrefsSetLong(&prefs, "a", 1);
    ASSERT_TRUE(QV_PrefsClose(&prefs));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_Folder + "/config")) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == std::string(kDomain) + ".conf" || name == std::string(kDomain) + ".conf.lock") << name;
        ++files;
    }
    EXPECT_EQ(files, 2);
}

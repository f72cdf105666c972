/*
 * Covers the system object, the shared instance behind QV_SystemInit and QV_SystemRelease, and
 * free functions that read machine facts, parse names and open files. Values that vary by machine
 * are only held to bounds, while parsers get fixed texts with exact results.
 */
#include "platform/QV_System.h"

#include <gtest/gtest.h>

#include "tests/support/ui/TestQtApp.h"

TEST(CQVNS_System, InitNeedsAnIdentifier)
{
    CQVNS_System system;
    CQV_SystemInitSettings settings;
    settings.keychainAccessGroup = "group.a";
    EXPECT_FALSE(system.Init(&settings));
    // A refused Init takes over nothing, not even the group that was given.
    EXPECT_TRUE(system.m_KeychainAccessGroup.empty());
    settings.identifier = "com.example.app";
    EXPECT_TRUE(system.Init(&settings));
    EXPECT_EQ(system.m_KeychainAccessGroup, "group.a");
    // Even after a successful Init the keychain stores nothing and finds nothing.
    EXPECT_FALSE(system.SetKeychainValue("k", "secret"));
    EXPECT_EQ(system.GetKeychainValue("k"), nullptr);
    EXPECT_TRUE(CQVNS_System::CheckForInternet());
}

TEST(QV_System, SharedObjectAndDeviceId)
{
    CQV_String id("stale");
    // Drops an instance an earlier test may have left, as the device ID must be refused without
    // one.
    QV_SystemRelease();
    EXPECT_FALSE(QV_GetDeviceID(&id));
    // The application starts with two empty texts: the object exists even so.
    EXPECT_TRUE(QV_SystemInit(CQV_SystemInitSettings{}));
    EXPECT_TRUE(QV_GetDeviceID(&id));
    // The stale text was overwritten, not left as it was.
    EXPECT_EQ(id.GetLength(), 0u);
    QV_SystemRelease();
}

TEST(QV_System, ModelCodeIsTheLastFourBytes)
{
    EXPECT_EQ(QV_ModelCodeFromName(""), 0x69787878u);
    EXPECT_EQ(QV_ModelCodeFromName("Book6,1"), 0x312C366Bu); // "k6,1", the 'k' in the low byte
    EXPECT_EQ(QV_ModelCodeFromName("abcd"), 0x64636261u);
    // Only the last four bytes count, the first of them lowest, so the leading "xx" changes
    // nothing.
    EXPECT_EQ(QV_ModelCodeFromName("xxabcd"), 0x64636261u);
}

TEST(QV_System, OsReleaseParts)
{
    struct Case {
        const char* text;
        long major, minor;
    };
    const Case cases[] = {{"6.1.0-13-amd64", 6, 1}, {"5.15", 5, 15}, {"garbage", 0, 0}, {nullptr, 0, 0}};
    for (const Case& c : cases) {
        // Starting at -1 shows that unreadable and null texts really write 0.
        long major = -1, minor = -1;
        QV_ParseOSRelease(c.text, &major, &minor);
        EXPECT_EQ(major, c.major) << (c.text ? c.text : "null");
        EXPECT_EQ(minor, c.minor) << (c.text ? c.text : "null");
    }
    EXPECT_GT(QV_GetOSVersionMajor(), 0);
}

TEST(QV_System, MachineFacts)
{
    EXPECT_GE(QV_GetProcessorCount(), 1);
    EXPECT_GT(QV_GetPhysicalMemory(), 0u);
    EXPECT_EQ(QV_GetPhysicalMemoryMB(), QV_GetPhysicalMemory() >> 20);
    QV_GetCpuFrequencyMHz(); // may be 0 inside a virtual machine
}

TEST(QV_System, ScreenRectFromThePrimaryScreen)
{
    // Qt knows its screens only once the application object exists.
    QV_TestQtApp();
    CQV_Rect<long> rect{1, 2, 3, 4};
    EXPECT_TRUE(QV_GetMainScreenRect(&rect));
    EXPECT_GE(rect.right, rect.left);
    EXPECT_GE(rect.bottom, rect.top);
    EXPECT_GT(rect.right - rect.left, 0);
    CQV_Point<double> mouse{-1, -1};
    QV_GetMouseLocation(&mouse);
}

TEST(QV_System, OpeningRefusesMissingFilesAndOptionLikeTexts)
{
    EXPECT_FALSE(QV_OpenFile(CQV_Path("/tmp/qv-no-such-file.svg")));
    EXPECT_FALSE(QV_OpenFile(CQV_Path("")));
    // A leading dash could be read as an option by a command, so such a text is refused as a
    // program path.
    EXPECT_FALSE(QV_LaunchApplication(CQV_Path("--version")));
}

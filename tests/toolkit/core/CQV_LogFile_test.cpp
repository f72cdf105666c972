/*
 * Checks the log file class by writing through it into a test folder and comparing the exact file
 * contents and names afterwards. SetPath and Open choose the file and differ in what they do with
 * existing content; Log appends a line, LogToMemory holds one back for the next Log, and
 * RequestTimeStamp makes a later Log move to a dated name. The last tests cover the formatting
 * underneath, including text the C library rejects.
 */
#include "toolkit/core/CQV_LogFile.h"

#include "tests/toolkit/core/TempFolderTest_p.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <algorithm>
#include <cstdarg>
#include <vector>

namespace {

class LogFileTest : public TempFolderTest
{
protected:
    LogFileTest() : TempFolderTest("log") {}

    static void Write(const std::string& path, const std::string& text)
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    // Sorted because directory_iterator gives no fixed order.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_Folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

} // namespace

// Without a path, both calls must be harmless and create no file.
TEST_F(LogFileTest, NewLogWritesNothing)
{
    CQV_LogFile log;
    log.LogToMemory("kept %d", 1);
    log.Log("line %d", 1);
    EXPECT_TRUE(Names().empty());
}

TEST_F(LogFileTest, SetPathStartsTheFileAfresh)
{
    Write(File("Cutter.txt"), "old line\n");
    CQV_LogFile log;
    EXPECT_TRUE(log.SetPath(CQV_Path(File("Cutter.txt"))));
    log.Log("first %s", "new");
    log.Log("second");
    EXPECT_EQ(Read(File("Cutter.txt")), "first new\nsecond\n");
}

TEST_F(LogFileTest, OpenAppendsOnlyToAnExistingFile)
{
    CQV_LogFile log;
    // Succeeds although the file is missing: with false, Open does not create it, and lines logged
    // afterwards are dropped.
    EXPECT_TRUE(log.Open(CQV_Path(File("missing.txt")), false));
    log.Log("lost");
    EXPECT_FALSE(std::filesystem::exists(File("missing.txt")));

    Write(File("kept.txt"), "old\n");
    EXPECT_TRUE(log.Open(CQV_Path(File("kept.txt")), false));
    log.Log("appended");
    EXPECT_EQ(Read(File("kept.txt")), "old\nappended\n");

    EXPECT_TRUE(log.Open(CQV_Path(File("created.txt")), true));
    EXPECT_TRUE(std::filesystem::exists(File("created.txt")));
    log.Log("one");
    EXPECT_EQ(Read(File("created.txt")), "one\n");
}

TEST_F(LogFileTest, OpenWithCreationFailsOnAFolder)
{
    std::filesystem::create_directory(File("folder"));
    CQV_LogFile log;
    EXPECT_FALSE(log.Open(CQV_Path(File("folder")), true));
}

TEST_F(LogFileTest, LongMessagesAreWrittenWhole)
{
    CQV_LogFile log;
    log.Open(CQV_Path(File("long.txt")), true);
    const std::string big(5000, 'q');
    log.Log("%s", big.c_str());
    // Exactly the first buffer's size: twice the format's length plus 256.
    const std::string exact(2 * 4 + 256 - 2, 'e');
    // The format has 4 characters, so the buffer is 2 * 4 + 256 = 264. The 262 letters and two
    // brackets make 264 as well, leaving no room for the terminating zero, so the text has to be
    // formatted again in a larger buffer.
    log.Log("<%s>", exact.c_str());
    EXPECT_EQ(Read(File("long.txt")), big + "\n<" + exact + ">\n");
}

TEST_F(LogFileTest, MemoryLinesGoInFrontOfTheNextLine)
{
    CQV_LogFile log;
    log.Open(CQV_Path(File("memory.txt")), true);
    log.LogToMemory("m%d", 1);
    log.LogToMemory("m%d", 2);
    log.Log("file");
    log.Log("again");
    // The held lines are written once: "again" has nothing in front of it.
    EXPECT_EQ(Read(File("memory.txt")), "m1\nm2\nfile\nagain\n");
}

TEST_F(LogFileTest, TimeStampMovesTheFileOnce)
{
    Write(File("Cutter.txt"), "");
    CQV_LogFile log;
    log.Open(CQV_Path(File("Cutter.txt")), false);
    log.Log("before");
    log.RequestTimeStamp();
    log.Log("after");
    // The second request must not rename again, so "later" lands in the same dated file.
    log.RequestTimeStamp();
    log.Log("later");

    const std::vector<std::string> names = Names();
    ASSERT_EQ(names.size(), 1u);
    const std::string& name = names[0];
    EXPECT_EQ(name.rfind("Cutter_", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".txt");
    // Cutter_Y-M-D-h-m-s.txt: six numbers without leading zeros.
    int parts[6] = {};
    // sscanf counts only the six numbers and would not notice a wrong ending, which is why ".txt"
    // is checked separately above.
    ASSERT_EQ(std::sscanf(name.c_str(), "Cutter_%d-%d-%d-%d-%d-%d.txt", &parts[0], &parts[1], &parts[2],
                  &parts[3], &parts[4], &parts[5]),
        6);
    EXPECT_GE(parts[0], 2024);
    EXPECT_EQ(log.GetPath().GetPathString(), File(name.c_str()));
    EXPECT_EQ(Read(File(name.c_str())), "before\nafter\nlater\n");
}

TEST_F(LogFileTest, TimeStampOfAMissingFileCreatesTheDatedFile)
{
    CQV_LogFile log;
    log.SetPath(CQV_Path(File("Service.log")));
    log.RequestTimeStamp();
    log.Log("x");
    const std::vector<std::string> names = Names();
    // Only the dated file exists; no "Service.log" is left beside it.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind("Service_", 0), 0u);
    EXPECT_EQ(Read(File(names[0].c_str())), "x\n");
}

TEST(LogFormatTest, FormatsLikePrintf)
{
    std::string out;
    // QV_FormatLogText takes a va_list, which only a variadic function can build, hence this small
    // wrapper.
    auto format = [&out](const char* f, ...) {
        va_list args;
        va_start(args, f);
        const bool ok = QV_FormatLogText(out, f, args);
        va_end(args);
        return ok;
    };
    EXPECT_TRUE(format("CURL Err: %d", 28));
    EXPECT_EQ(out, "CURL Err: 28");
    EXPECT_FALSE(format(nullptr));
}

// Regression: a message the C library refuses to format (a wide character the
// "C" locale cannot convert) made the retry loop double its buffer forever.
TEST_F(LogFileTest, UnformattableMessageIsDroppedNotLoopedOn)
{
    const char* old = setlocale(LC_CTYPE, nullptr);
    // Copied because a later setlocale call may overwrite the string that the returned pointer
    // refers to.
    const std::string saved = old != nullptr ? old : "C";
    setlocale(LC_CTYPE, "C");
    CQV_LogFile log;
    log.Open(CQV_Path(File("bad.txt")), true);
    log.LogToMemory("kept");
    log.Log("%ls", L"caf\u00e9");
    log.Log("next");
    setlocale(LC_CTYPE, saved.c_str());
    // The rejected line is missing, while the line held in memory before it survives and logging
    // goes on as usual.
    EXPECT_EQ(Read(File("bad.txt")), "kept\nnext\n");
}

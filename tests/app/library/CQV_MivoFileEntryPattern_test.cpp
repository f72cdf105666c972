/*
 * Checks that a pattern picture entry turns a bitmap into a small JPEG thumbnail and hands out its
 * pictures with clear ownership. SetPath writes the thumbnail file, and GetThumbImage and GetImage
 * then load pictures on demand. One test starts the test binary again as a child, because the
 * removal of the thumbnail folder can only be seen once the process that made it has ended.
 * ImageMagick makes the input pictures and measures the results independently.
 */
#include "app/library/CQV_MivoFileEntryPattern.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunCommand.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/graphics/CQV_Image.h"

namespace {

using mivora_test::RunCommand;

// Runs only inside the child run below: binds pictures and prints the thumbnail paths.
TEST(PatternPictureChild, BindsThreePictures)
{
    const char* folder = std::getenv("MIVORA_PATTERN_CHILD");
    if (!folder)
        GTEST_SKIP() << "runs as the child of PatternPicture.ThumbnailsAreNumberedPrivateAndGone";
    const std::string big = std::string(folder) + "/big.png";
    const std::string tall = std::string(folder) + "/tall.jpg";
    // The same picture is bound twice on purpose: numbering goes by binding, not by source path,
    // so the parent expects three thumbnails from two files.
    for (const std::string& path : {big, big, tall}) {
        CQV_MivoFileEntryPattern entry;
        EXPECT_TRUE(entry.SetPath(CQV_Path(path.c_str()), 1));
        EXPECT_EQ(entry.m_nKind, FILEENTRY_PATTERN);
        // ImageMagick's reading while this process still runs.
        const std::string thumbPath = entry.m_ThumbPath.GetPathString();
        // Prints the folder's mode on one line and width, height, quality and format on the next.
        // The parent joins the lines again before it parses them.
        const std::string facts = RunCommand("stat -c %a \"$(dirname '" + thumbPath + "')\"; identify -format '%w %h %Q %m' '" +
                                             thumbPath + "'");
        std::printf("THUMB %s %s\n", thumbPath.c_str(), facts.c_str());
        // Passing true hands the picture to the caller, so the unique_ptr frees it and the entry's
        // own pointer must be null afterwards.
        std::unique_ptr<CQV_Image> thumb(entry.GetThumbImage(true));
        EXPECT_NE(thumb, nullptr);
        EXPECT_EQ(entry.m_pThumbImage, nullptr);
    }
    std::fflush(stdout);
}

TEST(PatternPicture, ThumbnailsAreNumberedPrivateAndGone)
{
    mivora_test::TempDir dir;
    int status = -1;
    RunCommand("convert -size 640x320 gradient:red-blue -depth 8 'PNG24:" + dir.File("big.png") + "'", &status);
    ASSERT_EQ(status, 0);
    RunCommand("convert -size 120x500 plasma:fractal -quality 95 '" + dir.File("tall.jpg") + "'", &status);
    ASSERT_EQ(status, 0);

    // One byte is held back because readlink adds no terminator; the zeroed buffer supplies it.
    char self[4096] = {};
    // The shard variables are removed because an inherited shard setting could leave the child
    // with no test to run. The filter keeps the child from starting this test again, and grep
    // drops the test runner's own output.
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    // The child prints each thumbnail with its folder's mode and ImageMagick's reading.
    const std::string out = RunCommand("env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX MIVORA_PATTERN_CHILD='" + dir.path + "' '" +
                                           std::string(self) + "' --gtest_filter=PatternPictureChild.* | " +
                                           "tr '\\n' ' ' | grep -o 'THUMB [^ ]* [0-9]* [0-9]* [0-9]* [0-9]* [A-Z]*'",
                                       &status);
    std::istringstream lines(out);
    std::vector<std::string> names;
    std::string path, mode, format;
    long width = 0, height = 0, quality = 0;
    std::string folder;
    std::string tag;
    // A record is seven blank-separated fields, such as THUMB, path, 700, width, height, 80, JPEG.
    // The loop ends at the first record that doesn't parse in full.
    while (lines >> tag >> path >> mode >> width >> height >> quality >> format) {
        SCOPED_TRACE(path);
        names.push_back(std::filesystem::path(path).filename().string());
        folder = std::filesystem::path(path).parent_path().string();
        EXPECT_EQ(mode, "700");
        EXPECT_LE(width, 100);
        EXPECT_LE(height, 100);
        EXPECT_EQ(quality, 80);
        EXPECT_EQ(format, "JPEG");
    }
    // Comparing the whole list also catches a child that failed early or printed nothing, since
    // the loop above would then have checked no record.
    EXPECT_EQ(names, (std::vector<std::string>{"pathumb_1.jpg", "pathumb_2.jpg", "pathumb_3.jpg"})) << out;
    // An empty folder name would make the next check pass without testing anything.
    ASSERT_FALSE(folder.empty()) << out;
    EXPECT_FALSE(std::filesystem::exists(folder)) << "the private folder outlived its process";
}

TEST(PatternPicture, UnreadablePictureGivesFalse)
{
    mivora_test::TempDir dir;
    const std::string junk = dir.File("junk.jpg");
    std::FILE* f = std::fopen(junk.c_str(), "wb");
    std::fputs("no picture", f);
    std::fclose(f);
    CQV_MivoFileEntryPattern entry;
    // False belongs to a file that exists but can't be decoded. The path that leads nowhere,
    // further down, still binds with true.
    EXPECT_FALSE(entry.SetPath(CQV_Path(junk.c_str()), 1));
    EXPECT_EQ(entry.GetImage(false), nullptr);
    CQV_MivoFileEntryPattern missing;
    EXPECT_TRUE(missing.SetPath(CQV_Path(dir.File("gone.png").c_str()), 1));
}

// The caches of the thumbnail and the full picture: read on first use, kept until a
// caller takes them, at 24 bits per pixel whatever the file stores.
TEST(PatternPicture, ThumbAndFullPicturesAreCachedUntilTaken)
{
    mivora_test::TempDir dir;
    struct Case {
        const char* name;
        const char* make;  // ImageMagick's arguments before the file
        unsigned long width, height;
    };
    // The arguments are joined directly to the quoted file name, so a format prefix such as PNG24:
    // must end its string, while the JPEG case ends in a blank.
    const Case cases[] = {
        {"opaque.png", "-size 300x150 gradient:red-blue -depth 8 PNG24:", 300, 150},
        {"with alpha.png", "-size 90x120 xc:none -fill red -draw 'rectangle 10,10 60,100' -depth 8 PNG32:", 90, 120},
        {"photo.jpg", "-size 160x200 plasma:fractal -quality 92 ", 160, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.File(c.name);
        int status = -1;
        const std::string out = RunCommand(std::string("convert ") + c.make + "'" + file + "'", &status);
        ASSERT_EQ(status, 0) << out;
        CQV_MivoFileEntryPattern entry;
        ASSERT_TRUE(entry.SetPath(CQV_Path(file.c_str()), 1));

        CQV_Image* full = entry.GetImage(false);
        ASSERT_NE(full, nullptr);
        // With false the entry keeps ownership, and a second call must give the very same object.
        EXPECT_EQ(entry.GetImage(false), full);
        EXPECT_EQ(full->GetWidth(), c.width);
        EXPECT_EQ(full->GetHeight(), c.height);
        EXPECT_EQ(full->GetBitsPerPixel(), 24);
        std::unique_ptr<CQV_Image> taken(entry.GetImage(true));
        EXPECT_EQ(taken.get(), full);
        EXPECT_EQ(entry.m_pImage, nullptr);
        // The next call reads the file again.
        std::unique_ptr<CQV_Image> again(entry.GetImage(true));
        ASSERT_NE(again, nullptr);
        // The first picture is still held by taken, so a fresh object can't reuse its address and
        // the comparison is reliable.
        EXPECT_NE(again.get(), taken.get());

        // The thumbnail as ImageMagick measures the file it was written to.
        long width = 0, height = 0;
        // The thumbnail file is already there before GetThumbImage is called, as SetPath wrote it.
        std::istringstream(RunCommand("identify -format '%w %h' '" + entry.m_ThumbPath.GetPathString() + "'")) >>
            width >> height;
        CQV_Image* thumb = entry.GetThumbImage(false);
        ASSERT_NE(thumb, nullptr);
        EXPECT_EQ(entry.GetThumbImage(false), thumb);
        EXPECT_EQ(static_cast<long>(thumb->GetWidth()), width);
        EXPECT_EQ(static_cast<long>(thumb->GetHeight()), height);
        // The longer sides are 300, 120 and 200 pixels, so each case is really scaled down to 100.
        EXPECT_EQ(std::max(width, height), 100);
        EXPECT_EQ(thumb->GetBitsPerPixel(), 24);
        std::unique_ptr<CQV_Image> thumbTaken(entry.GetThumbImage(true));
        EXPECT_EQ(entry.m_pThumbImage, nullptr);
    }
    // An entry without a path has nothing to load and answers null, whether or not the caller asks
    // to take the picture.
    CQV_MivoFileEntryPattern unbound;
    EXPECT_EQ(unbound.GetThumbImage(false), nullptr);
    EXPECT_EQ(unbound.GetImage(true), nullptr);
}

} // namespace

/*
 * Exercises fill pattern entries and the lists that hold them, using small blue pictures written
 * to a temporary folder. Covered are the scan of a folder, the fitting and placing of a thumbnail,
 * entries that have no usable picture, and the registry through which a list is created, found and
 * deleted. The registry outlives a single call, so the test that fills it also empties it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/document/CQV_MivoFillPattern.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "tests/support/TestTempDir.h"

namespace fs = std::filesystem;

namespace {

using mivora_test::TempDir;

// A blue picture, written as PNG bytes whatever the file's name says; the importers
// go by content where the name allows it.
void WritePicture(const fs::path& path, unsigned long w, unsigned long h)
{
    CQV_Image image;
    ASSERT_TRUE(image.Create(w, h, 32));
    for (unsigned long y = 0; y < h; ++y)
        for (unsigned long x = 0; x < w; ++x) {
            // Four bytes per pixel in the order red, green, blue, alpha: this makes it blue and
            // fully opaque.
            uint8_t* p = image.GetPixelPtr(static_cast<long>(x), static_cast<long>(y));
            p[0] = p[1] = 0;
            p[2] = 255;
            p[3] = 255;
        }
    size_t size = 0;
    std::unique_ptr<uint8_t[]> png(QV_EncodeImagePng(image, &size));
    // The stream is a temporary, so it is closed at the end of this statement and the file is
    // complete when the function returns.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.get()),
                                                 static_cast<std::streamsize>(size));
}

}  // namespace

TEST(FillPatternList, FolderListsJpegFilesOnly)
{
    TempDir dir;
    WritePicture(fs::path(dir.File("a.JPG")), 4, 4);
    WritePicture(fs::path(dir.File("b.png")), 4, 4);
    std::ofstream(fs::path(dir.File("c.txt"))) << "text";
    CQV_MivoFillPatternList list(nullptr);
    EXPECT_TRUE(list.Load(CQV_Path(dir.path)));
    // Only a.JPG counts: the extension decides, in either case of letters, although the file
    // really holds PNG bytes. The valid picture b.png is passed over.
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(0)->GetFilePath().GetFilenameString(false), "a.JPG");
    // loading again appends
    list.Load(CQV_Path(dir.path));
    EXPECT_EQ(list.GetCount(), 2);
    // A folder that does not exist also gives true, so the result does not tell whether anything
    // was found.
    EXPECT_TRUE(list.Load(CQV_Path(dir.File("missing"))));
}

TEST(FillPatternList, ThumbnailIsFittedAndCentred)
{
    TempDir dir;
    const fs::path file = fs::path(dir.File("wide.png"));
    WritePicture(file, 400, 200);
    CQV_MivoFillPattern entry;
    entry.SetFile(CQV_Path(file.string()));
    // The first pass has to make the thumbnail and the second finds it already valid; both must
    // draw it in the same place.
    for (int pass = 0; pass < 2; ++pass) {
        CQV_MivoGfxContext ctx;
        ASSERT_TRUE(ctx.Create(120, 120, QV_GFX_KIND_ARGB32));
        // A green ground makes undrawn pixels fail the blue test below, which demands little
        // green.
        ctx.Clear(0x00FF00);
        // The rectangle is 104 wide and high, and the thumbnail fits a square of 100. The 400 by
        // 200 picture shrinks to 100 by 50 and is centred: (104 - 100) / 2 = 2 across and (104 -
        // 50) / 2 = 27 down. It thus covers x 12 to 111 and y 37 to 86.
        entry.DrawThumbnail(ctx, CQV_Rect<long>(10, 10, 114, 114));
        ASSERT_TRUE(entry.m_ThumbnailValid);
        EXPECT_EQ(entry.m_pThumbnail->GetWidth(), 100);
        EXPECT_EQ(entry.m_pThumbnail->GetHeight(), 50);
        CQV_Image out;
        ASSERT_TRUE(ctx.CopyToImage(&out));
        auto blue = [&](long x, long y) {
            // Steps by the image's own row size and pixel size, so padded rows or another depth do
            // not shift the position.
            const uint8_t* p = out.GetPixels() + y * out.GetRowBytes() + x * (out.GetBitsPerPixel() / 8);
            return p[2] > 200 && p[1] < 50;
        };
        // drawn at (left + 2, top + 27), both times
        EXPECT_TRUE(blue(12, 37)) << pass;
        EXPECT_TRUE(blue(111, 86)) << pass;
        EXPECT_FALSE(blue(12, 36)) << pass;
        EXPECT_FALSE(blue(12, 87)) << pass;
    }
    entry.ReleaseThumbnail();
    EXPECT_FALSE(entry.m_ThumbnailValid);
}

TEST(FillPatternList, EntryKindsAndRegistry)
{
    CQV_MivoFillPattern2 plain;
    CQV_Image image;
    EXPECT_FALSE(plain.LoadImage(image));
    EXPECT_EQ(plain.CreateImage(), nullptr);
    CQV_MivoFillPattern_Digi package;
    EXPECT_FALSE(package.Init(CQV_Path("/nowhere.mivopat"), nullptr));
    EXPECT_EQ(package.CreateImage(), nullptr);
    CQV_MivoFillPattern missing;
    missing.SetFile(CQV_Path("/nowhere/none.jpg"));
    // A missing file still yields an image object, only without pixels, whereas the two entries
    // above return null. Callers have to check both the pointer and GetPixels().
    std::unique_ptr<CQV_Image> empty(missing.CreateImage());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetPixels(), nullptr);

    CQV_MivoFillPatternList* list = Mivo_CreateFillPatternList(nullptr);
    ASSERT_NE(list, nullptr);
    // A second list for the same key is refused with null; the existing one has to be fetched with
    // the find function.
    EXPECT_EQ(Mivo_CreateFillPatternList(nullptr), nullptr);
    EXPECT_EQ(Mivo_FindFillPatternList(nullptr), list);
    auto* entry = new CQV_MivoFillPattern();
    EXPECT_TRUE(list->Add(entry));
    EXPECT_FALSE(list->Add(nullptr));
    EXPECT_EQ(list->IndexOf(entry), 0);
    EXPECT_TRUE(list->Remove(entry));
    // An index past the end gives null.
    EXPECT_EQ(list->GetAt(0), nullptr);
    // Deletes the list as well, so the pointer must not be used after this; the checks below ask
    // only the registry.
    Mivo_DeleteFillPatternLists();
    EXPECT_EQ(Mivo_FindFillPatternList(nullptr), nullptr);
    EXPECT_FALSE(Mivo_DeleteFillPatternList(nullptr));
}

/*
 * Exercises a pattern fill from picking a picture to deleting the store file made from it.
 * SetImageFile puts an image file into the store folder and records its path and kind; the XML and
 * byte stream tests write such a record, read it into a second fill and compare the two. A shared
 * registry counts the fills that use a store file, and the last release deletes it, so the scopes
 * in which fills live are part of what is tested. File counts and fixed store names rely on the
 * fixture's fresh cache folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoObjectPattern.h"
#include "app/document/CQV_MivoPatternFill.h"
#include "app/document/Mivo_PatternImageSources.h"
#include "tests/toolkit/core/XmlTestDir_p.h"
#include "toolkit/core/CQV_BitReader.h"
#include "toolkit/core/CQV_BitStream.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImageJpg.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/graphics/QV_JPEG_SAVE_OPTIONS.h"

namespace {

// Every test gets its own cache folder, so the image store starts empty.
class PatternFill : public ::testing::Test {
protected:
    // mkdtemp replaces the X characters in place, so the name must be a writable array. The
    // variable is set before a test body touches the store, and the final 1 makes setenv replace
    // an existing value.
    void SetUp() override
    {
        char folder[] = "/tmp/mivo_pattern_XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_Folder = folder;
        setenv("XDG_CACHE_HOME", folder, 1);
    }

    // Writes a picture whose color bytes vary along the rows and whose fourth byte in each pixel
    // is 255. The checks are EXPECT because gtest's fatal ASSERT needs a function that returns
    // void; after a failed save the path is still returned.
    CQV_Path MakeImage(const char* name, unsigned long w, unsigned long h, bool jpeg)
    {
        CQV_Image image;
        EXPECT_TRUE(image.Create(w, h, 32));
        for (unsigned long i = 0; i < w * h * 4; ++i)
            image.GetPixels()[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : (i * 7) % 251);
        const CQV_Path path(m_Folder + "/" + name);
        if (jpeg) {
            QV_JPEG_SAVE_OPTIONS options;
            EXPECT_TRUE(QV_SaveImageJpg(options, image, path));
        } else {
            EXPECT_TRUE(QV_SaveImagePng(image, path));
        }
        return path;
    }

    std::string m_Folder;
};

// Leaves out the XML declaration so that the text holds the element alone. The writer is closed
// before its buffer is read, and the text is copied by length, which needs no terminating zero.
std::string WriteToText(const CQV_MivoPatternFill& fill, int options)
{
    CQV_XmlWriterMemory writer;
    CQV_FileWriterSettings settings;
    settings.bWriteDeclaration = false;
    writer.Open(settings);
    fill.WriteXml(writer, options);
    writer.Close();
    return std::string(reinterpret_cast<const char*>(writer.m_pBuffer), static_cast<size_t>(writer.GetLength()));
}

bool ReadFromText(CQV_MivoPatternFill& fill, const std::string& text)
{
    CQV_XmlReader reader;
    if (!reader.OpenMemory(text.data(), static_cast<int>(text.size())))
        return false;
    CQV_XmlNodeHandle root;
    return reader.GetRootElement(root) && fill.ReadXml(root);
}

} // namespace

TEST_F(PatternFill, SamePathInOtherCaseChangesNothing)
{
    CQV_MivoPatternFill fill;
    const CQV_Path path = MakeImage("Tile.png", 8, 8, false);
    ASSERT_TRUE(fill.SetImageFile(path));
    const uint64_t id = fill.m_ImageId, changes = fill.m_ChangeCount;
    // Where file names are case-sensitive no file has this spelling, so the true result comes from
    // comparing with the source already held, not from loading again. The unchanged id and change
    // count confirm it.
    EXPECT_TRUE(fill.SetImageFile(CQV_Path(m_Folder + "/TILE.PNG")));
    EXPECT_EQ(fill.m_ImageId, id);
    EXPECT_EQ(fill.m_ChangeCount, changes);
}

TEST_F(PatternFill, StoreKindFollowsTheSourceExtension)
{
    struct Case {
        const char* name;
        bool jpeg;
        const char* ext;
        int kind;
    } cases[] = {{"photo.JPEG", true, "jpg", 1}, {"tile.png", false, "png", 2}};
    // The upper-case JPEG extension ends up as jpg with kind 1, and png gives kind 2. Loading the
    // image back shows that the store file is readable, not merely present.
    for (const Case& c : cases) {
        CQV_MivoPatternFill fill;
        ASSERT_TRUE(fill.SetImageFile(MakeImage(c.name, 16, 8, c.jpeg))) << c.name;
        EXPECT_EQ(fill.m_StoreKind, c.kind) << c.name;
        EXPECT_EQ(fill.m_StoreFile.GetExtension(false), c.ext) << c.name;
        EXPECT_TRUE(fill.m_StoreFile.FileExists()) << c.name;
        EXPECT_EQ(fill.m_ImageWidth, 16.0);
        CQV_Image back;
        EXPECT_TRUE(fill.LoadStoreImage(back)) << c.name;
        EXPECT_EQ(back.GetWidth(), 16u);
    }
}

// A pattern package is read for its picture (the shipped patterns are such packages,
// tested in the running program); a file named as one that is none fails like a picture.
TEST_F(PatternFill, FailedImageLeavesNoPaths)
{
    for (const char* name : {"broken.png", "Dots.mivopat"}) {
        CQV_MivoPatternFill fill;
        const CQV_Path broken(m_Folder + "/" + name);
        // The unnamed stream closes at the end of the statement, so the text is on disk before
        // SetImageFile reads it.
        std::ofstream(broken.GetPathText()) << "not an image";
        EXPECT_FALSE(fill.SetImageFile(broken)) << name;
        EXPECT_TRUE(fill.m_Source.GetPathString().empty()) << name;
        EXPECT_TRUE(fill.m_StoreFile.GetPathString().empty()) << name;
    }
    CQV_MivoPatternFill fill;
    EXPECT_FALSE(fill.SetImageFile(CQV_Path(m_Folder + "/missing.png")));
}

TEST_F(PatternFill, ThumbnailFitsTenInches)
{
    struct Case {
        unsigned long w, h, tw, th;
    } cases[] = {{3000, 1500, 720, 360}, {600, 400, 600, 400}};
    // 3000 by 1500 shrinks by 0.24 to 720 by 360 and keeps its 2 to 1 shape. 600 by 400 already
    // fits and is not enlarged.
    for (const Case& c : cases) {
        CQV_MivoPatternFill fill;
        CQV_Image image;
        ASSERT_TRUE(image.Create(c.w, c.h, 32));
        EXPECT_TRUE(fill.SaveThumbnail(image));
        EXPECT_EQ(fill.m_ThumbWidth, static_cast<int64_t>(c.tw));
        EXPECT_EQ(fill.m_ThumbHeight, static_cast<int64_t>(c.th));
        EXPECT_TRUE(fill.m_Thumbnail.FileExists());
    }
}

TEST_F(PatternFill, EqualityComparesSettingsOnly)
{
    CQV_MivoPatternFill a, b;
    EXPECT_TRUE(a == b);
    b.SetRotation(15);
    EXPECT_TRUE(a != b);
    // Back to the starting rotation, so that the image is the sole difference left; equality has
    // to ignore it.
    b.SetRotation(0);
    ASSERT_TRUE(b.SetImageFile(MakeImage("x.png", 4, 4, false)));
    EXPECT_TRUE(a == b);
}

TEST_F(PatternFill, SettersCountOnlyChangesAndNaNAlwaysCounts)
{
    CQV_MivoPatternFill f;
    f.SetWidth(1.0);
    EXPECT_EQ(f.m_ChangeCount, 0u);
    f.SetWidth(2.0);
    EXPECT_EQ(f.m_ChangeCount, 1u);
    // NaN is unequal even to itself, so a setter that compares old and new sees a change on each
    // call: two calls take the count from 1 to 3.
    f.SetSkew(std::nan(""));
    f.SetSkew(std::nan(""));
    EXPECT_EQ(f.m_ChangeCount, 3u);
    // The result matches the value held before the call: false at first, then true.
    EXPECT_FALSE(f.SetMirrorV(true));
    EXPECT_TRUE(f.SetMirrorV(false));
}

TEST_F(PatternFill, XmlRoundTripWithEmbeddedImage)
{
    CQV_MivoPatternFill fill;
    ASSERT_TRUE(fill.SetImageFile(MakeImage("round.png", 12, 6, false)));
    fill.SetSourceType(1);
    fill.SetOffsetType(2);
    fill.SetOffset(0.25);
    fill.SetRotation(30);
    fill.SetMirrorH(true);
    // Options of 0 embed the picture, so img_src_tmp must not appear and the second fill has to
    // rebuild the image from the text.
    const std::string text = WriteToText(fill, 0);
    EXPECT_NE(text.find("<pattern_fill img_src2=\""), std::string::npos);
    EXPECT_NE(text.find(" src_type=\"file\""), std::string::npos);
    EXPECT_NE(text.find(" offset_type=\"column\""), std::string::npos);
    EXPECT_NE(text.find(" img_data_type=\"png\""), std::string::npos);
    EXPECT_EQ(text.find("img_src_tmp"), std::string::npos);
    EXPECT_NE(text.find(" />\n"), std::string::npos);

    CQV_MivoPatternFill back;
    ASSERT_TRUE(ReadFromText(back, text));
    EXPECT_TRUE(back == fill);
    EXPECT_EQ(back.m_DataType, 2);
    CQV_Image image;
    ASSERT_TRUE(back.LoadStoreImage(image));
    EXPECT_EQ(image.GetWidth(), 12u);
    EXPECT_EQ(image.GetHeight(), 6u);
    // The embedded copy never overwrites the original record's store file.
    EXPECT_FALSE(back.m_StoreFile.ComparePaths(fill.m_StoreFile));
}

TEST_F(PatternFill, XmlWithReferencesNamesTheFiles)
{
    CQV_MivoPatternFill fill;
    ASSERT_TRUE(fill.SetImageFile(MakeImage("ref.jpg", 8, 8, true)));
    const std::string text = WriteToText(fill, kMivoPatternWriteReferences);
    EXPECT_NE(text.find(" img_src_tmp=\""), std::string::npos);
    // The first hit for img_data is the start of img_data_id itself, so no img_data attribute
    // stands before it. The reader then takes over the store file named in the text, and both
    // fills end with the same path.
    EXPECT_EQ(text.find("img_data"), text.find("img_data_id"));
    CQV_MivoPatternFill back;
    ASSERT_TRUE(ReadFromText(back, text));
    EXPECT_TRUE(back.m_StoreFile.ComparePaths(fill.m_StoreFile));
}

TEST_F(PatternFill, BrokenEmbeddedDataKeepsExistingStoreFile)
{
    CQV_MivoPatternFill fill;
    ASSERT_TRUE(fill.SetImageFile(MakeImage("keep.png", 8, 8, false)));
    std::string text = WriteToText(fill, kMivoPatternWriteReferences);
    // The last closing mark ends the element, so the bad attribute joins the others. Reading still
    // succeeds, and the file named by reference is kept when the data yields no picture.
    text.insert(text.rfind(" />"), " img_data=\"AAAA\"");
    CQV_MivoPatternFill back;
    ASSERT_TRUE(ReadFromText(back, text));
    EXPECT_TRUE(back.m_StoreFile.ComparePaths(fill.m_StoreFile));
    EXPECT_TRUE(back.m_StoreFile.FileExists());
}

TEST_F(PatternFill, StoreNeverReplacesAFileOfTheSameName)
{
    // Regression: store names repeat across runs; an existing file must not be overwritten.
    CQV_MivoPatternFill fill;
    // Fixed ids make the store name predictable: pat_4242_17.png would be the fill's own choice,
    // and the test occupies it before the save.
    fill.m_ImageId = 4242;
    fill.m_ImageId2 = 17;
    CQV_Path folder;
    ASSERT_TRUE(CQV_MivoPatternFill::GetStoreFolder(folder));
    CQV_Path taken;
    taken.SetPathInFolder(folder, "pat_4242_17.png");
    std::ofstream(taken.GetPathText()) << "someone else's";
    const uint8_t bytes[] = {1, 2, 3};
    // Three bytes are no real PNG; the save stores them as given and has to pick another name. A
    // null pointer with length 0 is refused at the end.
    ASSERT_TRUE(fill.SaveImagePng(bytes, sizeof bytes, false));
    EXPECT_FALSE(fill.m_StoreFile.ComparePaths(taken));
    std::ifstream in(taken.GetPathText());
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "someone else's");
    EXPECT_FALSE(fill.SaveImagePng(nullptr, 0, false));
}

TEST_F(PatternFill, ByteStreamLengthAndRoundTrip)
{
    CQV_MivoPatternFill fill;
    ASSERT_TRUE(fill.SetImageFile(MakeImage("stream.png", 10, 5, false)));
    fill.SetWidth(2.5);
    fill.SetOffsetType(1);
    fill.SetMirrorV(true);
    size_t n = 0;
    std::unique_ptr<char[]> store(QV_ReadWholeFile(fill.m_StoreFile, &n));
    ASSERT_TRUE(store);
    CQV_BitStream stream;
    fill.WriteStream(stream);
    // The fixed fields add up to 45 bytes, the last 4 of them holding the image length; the n
    // bytes of the store file follow.
    EXPECT_EQ(static_cast<size_t>(stream.GetSize()), 4 + 16 + 1 + 12 + 3 + 4 + 1 + 4 + n);

    CQV_BitReaderLittleEndian reader;
    ASSERT_TRUE(reader.OpenMemory(stream.GetData(), stream.GetSize(), kQV_BitReaderCopyMemory));
    CQV_MivoPatternFill back;
    ASSERT_TRUE(back.ReadStream(reader));
    EXPECT_EQ(back.m_TileWidth, 2.5);
    EXPECT_EQ(back.m_OffsetType, 1);
    EXPECT_TRUE(back.m_MirrorV);
    EXPECT_TRUE(back == fill);
    EXPECT_EQ(back.m_DataType, 2);
    CQV_Image image;
    ASSERT_TRUE(back.LoadStoreImage(image));
    EXPECT_EQ(image.GetWidth(), 10u);
}

TEST_F(PatternFill, TruncatedByteStreamTakesWhatIsThere)
{
    CQV_BitStream stream;
    CQV_MivoPatternFill().WriteStream(stream);
    // A fill without an image ends with its 4-byte image length. Writing 1000000 there promises
    // bytes that do not follow; the read still returns true but leaves no picture to load.
    stream.PutUInt32At(1000000ul, static_cast<unsigned long>(stream.GetSize() - 4));
    CQV_BitReaderLittleEndian reader;
    ASSERT_TRUE(reader.OpenMemory(stream.GetData(), stream.GetSize(), kQV_BitReaderCopyMemory));
    CQV_MivoPatternFill back;
    EXPECT_TRUE(back.ReadStream(reader));
    CQV_Image image;
    EXPECT_FALSE(back.LoadStoreImage(image));
}

TEST_F(PatternFill, OldFormWithHugeSizeIsRefused)
{
    // Regression: sizes from old files were allocated as given.
    const std::string text =
        "<pattern_fill img_src=\"\" img_w=\"4000000000\" img_h=\"4000000000\" img_d=\"32\" img_data=\"AAAA\" />";
    // At 4 bytes a pixel this picture would take 6.4e19 bytes, more than 64 bits can count, so a
    // plain product would wrap around. The read itself succeeds, and the fill just ends up without
    // a store file.
    CQV_MivoPatternFill fill;
    ASSERT_TRUE(ReadFromText(fill, text));
    EXPECT_TRUE(fill.m_StoreFile.GetPathString().empty());
}

TEST_F(PatternFill, OldFormRoundTripOfRawPixels)
{
    CQV_MivoPatternFill fill;
    ASSERT_TRUE(fill.SetImageFile(MakeImage("old.png", 3, 2, false)));
    fill.SetSkew(5);
    CQV_XmlWriterMemory writer;
    CQV_FileWriterSettings settings;
    settings.bWriteDeclaration = false;
    writer.Open(settings);
    fill.WriteXmlOld(writer, 0);
    writer.Close();
    const std::string text(reinterpret_cast<const char*>(writer.m_pBuffer), static_cast<size_t>(writer.GetLength()));
    // The old form stores raw pixels: a row of 3 pixels at 4 bytes each takes 12 bytes.
    EXPECT_NE(text.find(" img_rb=\"12\""), std::string::npos);
    CQV_MivoPatternFill back;
    ASSERT_TRUE(ReadFromText(back, text));
    EXPECT_TRUE(back == fill);
    CQV_Image image;
    ASSERT_TRUE(back.LoadStoreImage(image));
    EXPECT_EQ(image.GetWidth(), 3u);
}

TEST_F(PatternFill, RegisteredStoreFilesCountUses)
{
    auto& map = Mivo_PatternImageSources();
    {
        CQV_MivoPatternFill a;
        ASSERT_TRUE(a.SetImageFile(MakeImage("reg.png", 4, 4, false)));
        const std::string key = Mivo_PatternImageKey(a.m_StoreFile);
        // Asserted first, because map[key] would create a missing entry. Assign adds a use, and
        // the end of a fill's scope gives one back.
        ASSERT_EQ(map.count(key), 1u);
        EXPECT_EQ(map[key].uses, 1);
        {
            CQV_MivoPatternFill b;
            b.Assign(a);
            EXPECT_EQ(map[key].uses, 2);
        }
        EXPECT_EQ(map[key].uses, 1);
    }
    // The registry is shared by the whole process, so this also needs earlier tests to have
    // released their files.
    EXPECT_TRUE(map.empty());
}

TEST_F(PatternFill, TheLastReleaseDeletesTheStoreImageAndItsThumbnail)
{
    std::string image, thumb;
    {
        CQV_MivoPatternFill a;
        ASSERT_TRUE(a.SetImageFile(MakeImage("shared.png", 4, 4, false)));
        // The paths are copied out because the fill is gone when they are checked. Ending b first
        // shows that the file survives while one use is left.
        image = a.m_StoreFile.GetPathString();
        thumb = a.m_Thumbnail.GetPathString();
        ASSERT_TRUE(std::filesystem::exists(image));
        {
            CQV_MivoPatternFill b;
            b.Assign(a);
        }
        EXPECT_TRUE(std::filesystem::exists(image));
    }
    EXPECT_FALSE(std::filesystem::exists(image));
    if (!thumb.empty()) {
        EXPECT_FALSE(std::filesystem::exists(thumb));
    }
}

// Fault pinned: the registry was keyed by the bare file name, so two folders holding
// files of the same name shared one entry, and a path read from a project could be
// deleted on release.
TEST_F(PatternFill, SameNamesInTwoFoldersAndFilesOutsideTheStore)
{
    std::filesystem::create_directories(m_Folder + "/one");
    std::filesystem::create_directories(m_Folder + "/two");
    for (const char* folder : {"/one/p.png", "/two/p.png"})
        XmlTestDir::Write(m_Folder + folder, "not really a picture");
    CQV_MivoPatternFill one, two;
    // The store paths are set by hand, so registering is done by hand too. Both files are named
    // p.png, and just the folder tells them apart.
    one.m_StoreFile = CQV_Path(m_Folder + "/one/p.png");
    two.m_StoreFile = CQV_Path(m_Folder + "/two/p.png");
    Mivo_RegisterPatternImage(&one);
    Mivo_RegisterPatternImage(&two);
    {
        // The guard ends with this block, before the releases below. A thread must not lock a
        // std::mutex it already holds, so a release that takes this lock could hang.
        std::lock_guard<std::mutex> guard(Mivo_PatternImageLock());
        EXPECT_EQ(Mivo_PatternImageSources().size(), 2u);
    }
    Mivo_ReleasePatternImage(&one);
    Mivo_ReleasePatternImage(&two);
    EXPECT_TRUE(std::filesystem::exists(m_Folder + "/one/p.png"));
    EXPECT_TRUE(std::filesystem::exists(m_Folder + "/two/p.png"));
    std::lock_guard<std::mutex> guard(Mivo_PatternImageLock());
    EXPECT_TRUE(Mivo_PatternImageSources().empty());
    // Both uses are already given back; clearing the paths leaves the destructors no store file to
    // release.
    one.m_StoreFile = two.m_StoreFile = CQV_Path("");
}

// Fault: a pattern record whose image bytes were mangled still wrote them to a store
// file that nothing could read or ever delete.
TEST_F(PatternFill, MangledByteStreamStoresNoFile)
{
    CQV_MivoPatternFill fill;
    ASSERT_TRUE(fill.SetImageFile(MakeImage("mangled.png", 6, 6, false)));
    CQV_BitStream stream;
    fill.WriteStream(stream);
    std::vector<unsigned char> bytes(stream.GetData(), stream.GetData() + stream.GetSize());
    // The first 45 bytes, settings and image length, stay intact, so the record still parses and
    // just the picture is damaged.
    for (size_t i = 45; i < bytes.size(); i += 3)
        bytes[i] ^= 0x5A;
    CQV_Path folder;
    ASSERT_TRUE(CQV_MivoPatternFill::GetStoreFolder(folder));
    const auto countFiles = [&] {
        return std::distance(std::filesystem::directory_iterator(folder.GetPathText()),
                             std::filesystem::directory_iterator());
    };
    // Counted after the first fill has stored its own files, so an increase can come from the read
    // alone.
    const auto before = countFiles();
    CQV_BitReaderLittleEndian reader;
    ASSERT_TRUE(reader.OpenMemory(bytes.data(), static_cast<int64_t>(bytes.size()), kQV_BitReaderCopyMemory));
    CQV_MivoPatternFill back;
    EXPECT_TRUE(back.ReadStream(reader));
    EXPECT_EQ(countFiles(), before);
    EXPECT_TRUE(back.m_StoreFile.GetPathString().empty());
}

// Fault: an object record's pattern was read only to stay in step, and its image stayed
// behind in the store as a file that nothing used; the object now keeps the pattern.
TEST_F(PatternFill, ObjectRecordKeepsThePatternItStores)
{
    CQV_MivoPatternFill fill;
    ASSERT_TRUE(fill.SetImageFile(MakeImage("record.png", 6, 6, false)));
    CQV_BitStream withImage, empty;
    fill.WriteStream(withImage);
    CQV_MivoPatternFill().WriteStream(empty);
    CQV_MivoObjectShape shape;
    shape.m_PathList.AddRect(CQV_Rect<double>(0, 0, 10, 10));
    shape.m_FillType = 2;
    CQV_BitStreamLittleEndian record;
    shape.WriteBinary(record, 77);
    // The writer leaves the pattern empty; put the one with an image in its place.
    std::vector<unsigned char> bytes(record.GetData(), record.GetData() + record.GetSize());
    // A shape without a pattern writes the same bytes as an empty fill, so they can be searched
    // for in the record.
    const std::vector<unsigned char> hole(empty.GetData(), empty.GetData() + empty.GetSize());
    const auto at = std::search(bytes.begin(), bytes.end(), hole.begin(), hole.end());
    ASSERT_NE(at, bytes.end());
    // Kept as an index, because erase invalidates the iterator.
    const size_t pos = static_cast<size_t>(at - bytes.begin());
    bytes.erase(bytes.begin() + static_cast<long>(pos), bytes.begin() + static_cast<long>(pos + hole.size()));
    bytes.insert(bytes.begin() + static_cast<long>(pos), withImage.GetData(), withImage.GetData() + withImage.GetSize());

    CQV_Path folder;
    ASSERT_TRUE(CQV_MivoPatternFill::GetStoreFolder(folder));
    const auto countFiles = [&] {
        return std::distance(std::filesystem::directory_iterator(folder.GetPathText()),
                             std::filesystem::directory_iterator());
    };
    const auto before = countFiles();
    CQV_BitReaderLittleEndian reader;
    ASSERT_TRUE(reader.OpenMemory(bytes.data(), static_cast<int64_t>(bytes.size()), kQV_BitReaderCopyMemory));
    CQV_MivoObjectShape back;
    back.ReadBinary(reader, 77);
    EXPECT_EQ(back.m_FillType, 2);
    EXPECT_EQ(back.m_PathList.GetSubPathCount(), 1);
    const CQV_MivoObjectPattern* kept = back.GetPatternFill();
    ASSERT_NE(kept, nullptr);
    const CQV_Path& store = kept->m_PatternFill.m_StoreFile;
    // The kept pattern may add two files, its image and the thumbnail; a third would belong to
    // nothing.
    ASSERT_FALSE(store.GetPathString().empty());
    EXPECT_TRUE(std::filesystem::exists(store.GetPathText()));
    // Every file the record stored is the kept pattern's own.
    EXPECT_LE(countFiles(), before + 2);
}

// The program's temporary folder is made once at start-up; a store used after a
// cache cleaner removed it made nothing, and every picture fill failed.
TEST_F(PatternFill, StoreFolderComesBackAfterTheTemporaryFolderWasRemoved)
{
    ASSERT_TRUE(QV_CreateAppTempFolder("run"));
    CQV_Path temp;
    ASSERT_TRUE(QV_GetAppTempFolderPath(&temp));
    std::error_code ec;
    // This overload reports errors through ec and does not throw; the next line asserts that the
    // folder is really gone.
    std::filesystem::remove_all(temp.GetPathString(), ec);
    ASSERT_FALSE(temp.FolderExists());
    CQV_Path folder;
    // The store folder has to be made again on demand, and the save below proves that it can be
    // written to.
    EXPECT_TRUE(CQV_MivoPatternFill::GetStoreFolder(folder));
    EXPECT_TRUE(folder.FolderExists());
    const uint8_t bytes[] = {1, 2, 3};
    CQV_MivoPatternFill fill;
    EXPECT_TRUE(fill.SaveImagePng(bytes, sizeof bytes, false));
    EXPECT_TRUE(fill.m_StoreFile.FileExists());
    QV_CreateAppTempFolder("");
}

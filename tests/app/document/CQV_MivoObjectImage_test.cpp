/*
 * Exercises image objects, pattern fills and their binary records against real picture files. The
 * helpers write small red pictures into a temporary directory, the tests load them, and the checks
 * follow the object's store file, thumbnail and import copy through cloning, relinking, replacing
 * and destruction. Two pieces of state outlive a single object: the map behind
 * Mivo_GetImageFileMap, which counts the users of a store file, and the cut rotation, which a test
 * has to put back. Record tests write an object, read the bytes into a fresh one and write that
 * again with the same seed, so that any field lost on the way shows up as a byte difference.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectCanvas.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoObjectPath.h"
#include "app/document/CQV_MivoObjectPattern.h"
#include "app/document/CQV_MivoPatternFill.h"
#include "toolkit/core/CQV_BitReader.h"
#include "toolkit/core/CQV_BitStream.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImageJpg.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "tests/support/TestTempDir.h"

namespace fs = std::filesystem;

namespace {

// Written and ReadInto both pass this value, since a record has to be read with the key it was
// written with.
constexpr uint32_t kImageKey = 0x1D3Au;

using mivora_test::TempDir;

// A red PNG file of the given size and resolution.
std::string WritePng(const TempDir& dir, const char* name, unsigned long w, unsigned long h, unsigned long dpi)
{
    CQV_Image image;
    EXPECT_TRUE(image.Create(w, h, 32));
    image.FillPacked(0x0000FFu);  // red first in memory
    image.SetDpi(dpi, dpi);
    size_t size = 0;
    // The encoder hands over an array, hence the array form of unique_ptr, which frees it with
    // delete[].
    std::unique_ptr<uint8_t[]> png(QV_EncodeImagePng(image, &size));
    const std::string path = dir.File(name);
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // caller can open the file straight away.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.get()),
                                                 static_cast<std::streamsize>(size));
    return path;
}

std::string WriteJpg(const TempDir& dir, const char* name, unsigned long w, unsigned long h)
{
    CQV_Image image;
    EXPECT_TRUE(image.Create(w, h, 24));
    // The low byte is the red one, as in WritePng: 0xC8 gives red 200, with 0x14 or 20 for green
    // and blue.
    image.FillPacked(0x1414C8u);
    size_t size = 0;
    std::unique_ptr<uint8_t[]> jpg(QV_EncodeImageJpg(image, 90, &size));
    EXPECT_NE(jpg, nullptr);
    const std::string path = dir.File(name);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(jpg.get()),
                                                 static_cast<std::streamsize>(size));
    return path;
}

// Reads the raw bytes without newline translation. A file that cannot be opened gives an empty
// string, not a test failure.
std::string FileText(const CQV_Path& path)
{
    std::ifstream in(path.GetPathText(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Returns a copy, because the stream's buffer goes away with the stream in Written.
std::vector<uint8_t> ImageBytes(CQV_BitStream& s)
{
    std::vector<unsigned char>& b = s.GetBuffer(true, nullptr);
    return std::vector<uint8_t>(b.begin(), b.end());
}

// Seeds std::rand before the write, so random values the writer takes from it repeat. Equal
// objects written with the same seed can then be compared byte for byte.
std::vector<uint8_t> Written(CQV_MivoObject& o, unsigned seed)
{
    std::srand(seed);
    CQV_BitStream s;
    o.WriteBinary(s, kImageKey);
    return ImageBytes(s);
}

// Returns void because the ASSERT macros need that. A failed ASSERT leaves just this helper, so
// the calling test carries on with a target that was not read.
template <typename T>
void ReadInto(const std::vector<uint8_t>& bytes, T& target)
{
    CQV_BitReaderLittleEndian reader;
    // The reader gets a local copy, so the caller's bytes stay as they were for the comparison
    // that follows.
    std::vector<uint8_t> copy = bytes;
    ASSERT_TRUE(reader.OpenMemory(copy.data(), static_cast<int64_t>(copy.size()), kQV_BitReaderCopyMemory));
    target.ReadBinary(reader, kImageKey);
}

}  // namespace

TEST(ImageObject, LoadingPlacesThePrintedSize)
{
    struct Case {
        const char* name;
        unsigned long w, h, dpi;
        double inchesW, inchesH;
        int64_t thumbW, thumbH;
    };
    // Inches are pixels divided by dpi: 600 / 60 = 10 and 300 / 60 = 5 in the first case, 600 / 30
    // = 20 and 300 / 30 = 10 in the second. The first thumbnail has the picture's own 600 by 300
    // pixels; the second becomes 720 by 360, which keeps the two to one shape.
    const Case cases[] = {
        {"ten inches fit the thumbnail", 600, 300, 60, 10, 5, 600, 300},
        {"larger prints get a fitted thumbnail", 600, 300, 30, 20, 10, 720, 360},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string file = WritePng(dir, "pic.png", c.w, c.h, c.dpi);
        CQV_MivoObjectImage image;
        ASSERT_TRUE(image.LoadFromFile(CQV_Path(file), nullptr)) << c.name;
        EXPECT_TRUE(image.m_StorePath.FileExists()) << c.name;
        // Both file names derive from the serial and the key, as img_serial_key, and the thumbnail
        // adds _th. Code that changes one name has to change the other with it.
        const std::string stem = "img_" + std::to_string(image.m_StoreSerial) + "_" + std::to_string(image.m_StoreKey);
        EXPECT_EQ(image.m_StorePath.GetFilenameString(false), stem + ".png") << c.name;
        EXPECT_EQ(image.m_ThumbnailPath.GetFilenameString(false), stem + "_th.png") << c.name;
        EXPECT_TRUE(image.m_ThumbnailPath.FileExists()) << c.name;
        EXPECT_EQ(image.m_CacheWidth, c.thumbW) << c.name;
        EXPECT_EQ(image.m_CacheHeight, c.thumbH) << c.name;
        double w = 0, h = 0;
        image.GetSize(&w, &h);
        EXPECT_NEAR(w, c.inchesW, 1e-6) << c.name;
        EXPECT_NEAR(h, c.inchesH, 1e-6) << c.name;
        EXPECT_TRUE(image.m_Name.IsEqual("pic.png")) << c.name;
    }
    // A load that fails must also leave the store path empty, so that the object does not name a
    // file it does not have.
    CQV_MivoObjectImage missing;
    EXPECT_FALSE(missing.LoadFromFile(CQV_Path(dir.File("none.png")), nullptr));
    EXPECT_TRUE(missing.m_StorePath.GetPathString().empty());
}

TEST(ImageObject, JpegFilesAreStoredAsTheyAreUnlessCropped)
{
    TempDir dir;
    const std::string file = WriteJpg(dir, "photo.jpg", 32, 16);
    CQV_MivoObjectImage plain;
    ASSERT_TRUE(plain.LoadFromFile(CQV_Path(file), nullptr));
    EXPECT_EQ(plain.m_StorePath.GetExtension(false), "jpg");
    EXPECT_EQ(plain.m_StoreFormat, 1);
    // Equal bytes show that the JPEG was copied and not encoded again, which would cost quality.
    EXPECT_EQ(FileText(plain.m_StorePath), FileText(CQV_Path(file)));
    // The crop takes the left 16 of the 32 columns. The stored picture then differs from the
    // source file, so it has to be encoded anew, and the store switches from jpg with format 1 to
    // png with format 2.
    QV_IMAGE_CROP crop{0, 0, 16, 16};
    CQV_MivoObjectImage cropped;
    ASSERT_TRUE(cropped.LoadFromFile(CQV_Path(file), &crop));
    EXPECT_EQ(cropped.m_StorePath.GetExtension(false), "png");
    EXPECT_EQ(cropped.m_StoreFormat, 2);
    ASSERT_NE(cropped.m_pCrop, nullptr);
}

TEST(ImageObject, ClonesShareTheStoreUntilTheLastGoes)
{
    TempDir dir;
    auto image = std::make_unique<CQV_MivoObjectImage>();
    ASSERT_TRUE(image->LoadFromFile(CQV_Path(WritePng(dir, "a.png", 20, 10, 72)), nullptr));
    // The paths are copied because they are still needed after the image that holds them is
    // destroyed.
    const CQV_Path store = image->m_StorePath, thumb = image->m_ThumbnailPath;
    std::unique_ptr<CQV_MivoObject> clone(image->Clone(1, 0xffff));
    auto* copy = dynamic_cast<CQV_MivoObjectImage*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_StorePath.GetPathString(), store.GetPathString());
    // Cloning makes no second file: both objects name the same path and the map entry counts two
    // users.
    EXPECT_EQ(Mivo_GetImageFileMap().at(store.GetPathString()).count, 2);
    // The first destruction must just lower the count; deleting the files here would leave the
    // clone without its picture.
    image.reset();
    EXPECT_TRUE(store.FileExists());
    EXPECT_TRUE(thumb.FileExists());
    clone.reset();
    EXPECT_FALSE(store.FileExists());
    EXPECT_FALSE(thumb.FileExists());
    // This count is the container's own lookup, unlike the count field above: the entry itself has
    // to be gone, not merely hold a zero.
    EXPECT_EQ(Mivo_GetImageFileMap().count(store.GetPathString()), 0u);
}

// A relink to an unreadable file once released, and so deleted, the image's only store file.
TEST(ImageObject, FailedRelinkKeepsTheStoreFile)
{
    TempDir dir;
    CQV_MivoObjectImage image;
    ASSERT_TRUE(image.LoadFromFile(CQV_Path(WritePng(dir, "a.png", 20, 10, 72)), nullptr));
    // The file exists but holds plain text, so the relink fails on the content and not on a
    // missing path.
    const std::string broken = dir.File("broken.png");
    std::ofstream(broken) << "not a picture";
    EXPECT_FALSE(image.RelinkImageFile(CQV_Path(broken)));
    EXPECT_TRUE(image.m_StorePath.FileExists());
    EXPECT_TRUE(image.RelinkImageFile(CQV_Path(WritePng(dir, "b.png", 40, 10, 72))));
    EXPECT_EQ(image.m_PixelWidth, 40);
    EXPECT_TRUE(image.m_StorePath.FileExists());
    // A count of one shows that the relink took a single reference on the new store file, so
    // destroying the image can release it.
    EXPECT_EQ(Mivo_GetImageFileMap().at(image.m_StorePath.GetPathString()).count, 1);
}

// Covers answers an image gives whatever it was told before: the cut draw type stays 4 after being
// set to 0, and asking for a weld leaves m_Weld false.
TEST(ImageObject, FixedAnswers)
{
    CQV_MivoObjectImage image;
    image.SetCutDrawType(0);
    // Starts at -1 so that a getter which does not touch its argument cannot pass.
    int32_t type = -1;
    image.GetCutDrawType(type);
    EXPECT_EQ(type, 4);
    EXPECT_EQ(image.GetImageColor().GetPackedRgb() & 0xFFFFFFu, 0u);
    EXPECT_FALSE(image.HasGeometry());
    EXPECT_FALSE(image.HasStroke());
    image.SetWeld(true);
    EXPECT_FALSE(image.m_Weld);
    // The negative left edge is raised to 0 both in the stored crop and in the caller's own
    // struct, so SetCrop writes through the pointer it gets. The valid top of 3 is kept.
    QV_IMAGE_CROP crop{-5, 3, 10, 10};
    image.SetCrop(&crop);
    EXPECT_EQ(crop.left, 0);
    ASSERT_NE(image.m_pCrop, nullptr);
    EXPECT_EQ(image.m_pCrop->left, 0);
    EXPECT_EQ(image.m_pCrop->top, 3);
    // Null is a valid argument and means that the crop is removed.
    image.SetCrop(nullptr);
    EXPECT_EQ(image.m_pCrop, nullptr);
}

TEST(ImageObject, DrawFittedCentresTheImage)
{
    TempDir dir;
    CQV_MivoObjectImage image;
    // 4 x 2 inches
    ASSERT_TRUE(image.LoadFromFile(CQV_Path(WritePng(dir, "a.png", 40, 20, 10)), nullptr));
    CQV_MivoGfxContext ctx;
    ASSERT_TRUE(ctx.Create(200, 200, 1));
    // A white ground is needed for the negative checks, as pixels the image does not cover keep
    // this colour.
    ctx.Clear(0xFFFFFF);
    image.DrawFitted(ctx, CQV_Rect<long>(0, 0, 200, 200), 0, nullptr, nullptr);
    CQV_Image out;
    ASSERT_TRUE(ctx.CopyToImage(&out));
    // White also has a high first byte, so it is the low second byte that tells red from the
    // background. Rows are stepped by GetRowBytes because they may be padded.
    auto red = [&](long x, long y) {
        const uint8_t* p = out.GetPixels() + y * out.GetRowBytes() + x * (out.GetBitsPerPixel() / 8);
        return p[0] > 200 && p[1] < 60;
    };
    // Four by two inches fitted into 200 by 200 pixels gives 50 pixels an inch, so the image is
    // 200 by 100 and centred it spans rows 50 to 150. The points at rows 55 and 145 lie just
    // inside near opposite corners; rows 40 and 160 lie in the white bands above and below.
    EXPECT_TRUE(red(100, 100));
    EXPECT_TRUE(red(5, 55));
    EXPECT_TRUE(red(195, 145));
    EXPECT_FALSE(red(100, 40));
    EXPECT_FALSE(red(100, 160));
}

TEST(ImageBinary, RecordRoundTripsByteForByte)
{
    TempDir dir;
    CQV_MivoObjectImage image;
    ASSERT_TRUE(image.LoadFromFile(CQV_Path(WritePng(dir, "a.png", 30, 12, 72)), nullptr));
    // Moves the image away from where loading put it, so the record has to carry a changed
    // position too.
    image.Translate(kMivoXfStore, 1.5, 0.25);
    const std::vector<uint8_t> first = Written(image, 11);
    CQV_MivoObjectImage back;
    ReadInto(first, back);
    EXPECT_EQ(back.m_PixelWidth, 30);
    EXPECT_TRUE(back.m_StorePath.FileExists());
    // Reading creates a store file of its own and does not point at the writer's, so either object
    // can go without taking the other's picture.
    EXPECT_NE(back.m_StorePath.GetPathString(), image.m_StorePath.GetPathString());
    EXPECT_EQ(Written(back, 11), first);

    // inside a group the image comes back as an image
    CQV_MivoObjectGroup group;
    // The group is given the raw clone and nothing here deletes it, so the group is its owner from
    // now on.
    group.AddChild(image.Clone(1, 0xffff));
    const std::vector<uint8_t> grouped = Written(group, 5);
    CQV_MivoObjectGroup groupBack;
    ReadInto(grouped, groupBack);
    // Has to be an ASSERT, since the next check indexes the first child.
    ASSERT_EQ(groupBack.m_Children.size(), 1u);
    EXPECT_NE(dynamic_cast<CQV_MivoObjectImage*>(groupBack.m_Children[0]), nullptr);
    EXPECT_EQ(Written(groupBack, 5), grouped);
}

TEST(ImageBinary, BrokenLengthReadsWithoutHarm)
{
    TempDir dir;
    CQV_MivoObjectImage image;
    ASSERT_TRUE(image.LoadFromFile(CQV_Path(WritePng(dir, "a.png", 8, 8, 72)), nullptr));
    std::vector<uint8_t> bytes = Written(image, 2);
    // Keeps the first 40 bytes, so the data ends before the picture can be restored. The read has
    // to come back from that, and the object must not end up naming an existing store file.
    bytes.resize(40);
    CQV_MivoObjectImage back;
    ReadInto(bytes, back);
    EXPECT_FALSE(back.m_StorePath.FileExists());
}

TEST(ImageBinary, NewKindsRoundTripByteForByte)
{
    TempDir dir;
    // The return type is spelled out because the branches return different unique_ptr types, which
    // a lambda could not reconcile by deduction.
    auto make = [&](const char* name) -> std::unique_ptr<CQV_MivoObject> {
        const std::string kind = name;
        if (kind == "pattern-filled shape") {
            auto shape = std::make_unique<CQV_MivoObjectShape>();
            shape->m_PathList.AddRect(CQV_Rect<double>(0, 0, 96, 48));
            CQV_MivoPatternFill record;
            EXPECT_TRUE(record.SetImageFile(CQV_Path(WritePng(dir, "tile.png", 16, 16, 72))));
            record.m_Rotation = 30;
            record.m_MirrorH = true;
            shape->m_FillType = 2;
            // The record is a local that ends with this branch, while the shape is written and
            // queried long after it.
            shape->SetPatternFill(&record, true);
            return shape;
        }
        std::unique_ptr<CQV_MivoObject> group;
        if (kind == "text-path group")
            group = std::make_unique<CQV_MivoObjectGroupPath>();
        else
            group = std::make_unique<CQV_MivoObjectCanvas>();
        // The children are made with plain new because AddChild takes them over.
        auto* a = new CQV_MivoObjectShape();
        a->m_PathList.AddRect(CQV_Rect<double>(0, 0, 10, 20));
        auto* b = new CQV_MivoObjectShape();
        b->m_PathList.AddCircle(CQV_Rect<double>(5, 5, 50, 50));
        group->AddChild(a);
        group->AddChild(b);
        return group;
    };
    for (const char* name : {"pattern-filled shape", "text-path group", "canvas"}) {
        std::unique_ptr<CQV_MivoObject> source = make(name);
        const std::vector<uint8_t> first = Written(*source, 9);
        // NewInstance gives a fresh object of the source's own kind, so one loop serves all three
        // kinds without a switch on the type.
        std::unique_ptr<CQV_MivoObject> back(source->NewInstance());
        CQV_BitReaderLittleEndian reader;
        std::vector<uint8_t> copy = first;
        ASSERT_TRUE(reader.OpenMemory(copy.data(), static_cast<int64_t>(copy.size()), kQV_BitReaderCopyMemory));
        back->ReadBinary(reader, kImageKey);
        EXPECT_EQ(back->m_Type, source->m_Type) << name;
        EXPECT_EQ(back->m_Children.size(), source->m_Children.size()) << name;
        EXPECT_EQ(Written(*back, 9), first) << name;
        // Kinds without a pattern fill skip this part. The 30 is the rotation set in make, which
        // checks the value itself besides the matching bytes.
        if (source->GetPatternFill()) {
            ASSERT_NE(back->GetPatternFill(), nullptr) << name;
            EXPECT_EQ(back->GetPatternFill()->m_PatternFill.m_Rotation, 30) << name;
        }
    }
}

TEST(ImageObject, PrintingUnderACutRotationLeavesTheImageInPlace)
{
    TempDir dir;
    CQV_MivoObjectImage image;
    ASSERT_TRUE(image.LoadFromFile(CQV_Path(WritePng(dir, "a.png", 40, 20, 40)), nullptr));
    image.SetPosition(1.0, 2.0);
    // The rotation is set through a free function, not on the image or the context, so it stays in
    // force until it is set again.
    Mivo_SetCutRotation(90, 12, 12);
    CQV_MivoGfxContext ctx;
    ASSERT_TRUE(ctx.Create(400, 400, 1));
    image.DrawForPrint(ctx, 0);
    // Goes back to 0 before the checks, so that later tests in the same process do not print
    // rotated.
    Mivo_SetCutRotation(0, 6, 6);
    double x = 0, y = 0, w = 0, h = 0;
    image.GetPosition(&x, &y);
    image.GetSize(&w, &h);
    // Drawing may turn the image for the cut but has to restore it exactly. 40 by 20 pixels at 40
    // dpi are 1 by 0.5 inches, and a quarter turn left in place would show up as swapped sizes.
    EXPECT_NEAR(x, 1.0, 1e-9);
    EXPECT_NEAR(y, 2.0, 1e-9);
    EXPECT_NEAR(w, 1.0, 1e-9);
    EXPECT_NEAR(h, 0.5, 1e-9);
}

TEST(PatternCompanion, FilledShapeShowsItsTilesInsideTheOutline)
{
    TempDir dir;
    CQV_MivoObjectShape shape;
    // The last two numbers are the right and bottom edges. Taken as width and height they would
    // reach 100 and cover the point (90, 50), which is expected to stay white.
    shape.m_PathList.AddRect(CQV_Rect<double>(20, 20, 80, 80));
    CQV_MivoPatternFill record;
    ASSERT_TRUE(record.SetImageFile(CQV_Path(WritePng(dir, "tile.png", 8, 8, 72))));
    record.m_TileWidth = record.m_TileHeight = 0.25;
    shape.m_FillType = 2;
    shape.m_StrokeType = 0;
    shape.SetPatternFill(&record, true);
    CQV_MivoGfxContext ctx;
    ASSERT_TRUE(ctx.Create(100, 100, 1));
    ctx.Clear(0xFFFFFF);
    shape.Draw(ctx, 0x3 | 0x4, nullptr, nullptr);
    CQV_Image out;
    ASSERT_TRUE(ctx.CopyToImage(&out));
    auto red = [&](long px, long py) {
        const uint8_t* p = out.GetPixels() + py * out.GetRowBytes() + px * (out.GetBitsPerPixel() / 8);
        return p[0] > 200 && p[1] < 60 && p[2] < 60;
    };
    EXPECT_TRUE(red(50, 50));
    EXPECT_TRUE(red(25, 75));
    EXPECT_FALSE(red(10, 10));
    EXPECT_FALSE(red(90, 50));
}

TEST(ImageObject, DocumentRelinksLocatedImages)
{
    TempDir dir;
    CQV_MivoData doc(nullptr);
    // The images are not added to the document: RelinkImages works on the pointers in the map, so
    // these have to stay alive during the call.
    CQV_MivoObjectImage a, b;
    ASSERT_TRUE(a.LoadFromFile(CQV_Path(WritePng(dir, "a.png", 10, 10, 72)), nullptr));
    ASSERT_TRUE(b.LoadFromFile(CQV_Path(WritePng(dir, "b.png", 10, 10, 72)), nullptr));
    const std::string located = WritePng(dir, "found.png", 24, 12, 72);
    // The key is the file that was found and the value lists the images to point at it. The result
    // counts images, so one file shared by two gives 2.
    std::map<std::string, std::vector<CQV_MivoObjectImage*>> map{{located, {&a, &b}}};
    EXPECT_EQ(doc.RelinkImages(map), 2);
    EXPECT_EQ(a.m_PixelWidth, 24);
    EXPECT_EQ(b.m_SourcePath.GetPathString(), located);
    // A file that cannot be loaded adds nothing to the result and leaves the image with its
    // earlier picture, still 24 pixels wide.
    std::map<std::string, std::vector<CQV_MivoObjectImage*>> missing{{dir.File("gone.png"), {&a}}};
    EXPECT_EQ(doc.RelinkImages(missing), 0);
    EXPECT_EQ(a.m_PixelWidth, 24);
}

// The argument picks the kind of copy, 0 for a shape and 1 for a canvas. Both m_Type and the C++
// class are checked, because a right tag on an object of the wrong class would break code that
// casts by it.
TEST(ImageObject, CanvasCopiesOfOutlines)
{
    CQV_MivoObjectShape shape;
    shape.m_PathList.AddRect(CQV_Rect<double>(0, 0, 10, 10));
    std::unique_ptr<CQV_MivoObject> plain(shape.CopyAsShape(0));
    std::unique_ptr<CQV_MivoObject> canvas(shape.CopyAsShape(1));
    EXPECT_EQ(plain->m_Type, kMivoTypeShape);
    EXPECT_EQ(canvas->m_Type, kMivoTypeCanvas);
    EXPECT_NE(dynamic_cast<CQV_MivoObjectCanvas*>(canvas.get()), nullptr);
    EXPECT_EQ(canvas->GetSubPathCount(), 1);
}

TEST(PatternCompanion, RenderToImageUsesTheStoreImage)
{
    TempDir dir;
    std::unique_ptr<CQV_MivoObjectShape> shape(new CQV_MivoObjectShape());
    shape->m_PathList.AddRect(CQV_Rect<double>(0, 0, 192, 96));
    CQV_MivoPatternFill record;
    ASSERT_TRUE(record.SetImageFile(CQV_Path(WritePng(dir, "tile.png", 8, 8, 72))));
    shape->SetPatternFill(&record, true);
    CQV_Image out;
    ASSERT_TRUE(shape->GetPatternFill()->RenderToImage(out));
    // The output has one pixel for each path unit, 192 by 96. The pixel at column 100, row 50 lies
    // near the middle, where the red tile has to show.
    EXPECT_EQ(out.GetWidth(), 192u);
    EXPECT_EQ(out.GetHeight(), 96u);
    const uint8_t* p = out.GetPixels() + 50 * out.GetRowBytes() + 100 * (out.GetBitsPerPixel() / 8);
    EXPECT_GT(p[0], 200);
    EXPECT_LT(p[1], 60);
}

namespace {

void MakeRed(CQV_Image& picture, unsigned long w, unsigned long h)
{
    EXPECT_TRUE(picture.Create(w, h, 24));
    picture.FillPacked(0x0000FFu);
}

// Gives 0 for a file that is missing or unreadable, which matches none of the widths the tests
// use, so one comparison checks both existence and content.
unsigned long PictureWidth(const CQV_Path& path)
{
    CQV_Image picture;
    return Mivo_LoadImageFile(path, picture) ? picture.GetWidth() : 0;
}

}  // namespace

// Imported pictures left their import copies in the picture store after their last
// user went, so every closed unsaved project piled up files there.
TEST(ImageObject, ImportCopyGoesWithTheLastPictureThatUsesIt)
{
    auto image = std::make_unique<CQV_MivoObjectImage>();
    CQV_Image picture;
    MakeRed(picture, 6, 4);
    // With 1 SetImage also writes an import copy and makes it the source path; with 2, used
    // further down, the source is left alone.
    ASSERT_TRUE(image->SetImage(picture, 1));
    const CQV_Path import = image->m_SourcePath, store = image->m_StorePath, thumb = image->m_ThumbnailPath;
    // rfind with start position 0 can match just at the beginning, so this is a prefix test.
    EXPECT_EQ(import.GetFilenameString().rfind("img_import_", 0), 0u);
    ASSERT_TRUE(import.FileExists());
    std::unique_ptr<CQV_MivoObject> clone(image->Clone(1, 0xffff));
    image.reset();
    // A copy elsewhere (another project, the undo list) still shows it.
    EXPECT_TRUE(import.FileExists());
    EXPECT_TRUE(store.FileExists());
    clone.reset();
    EXPECT_FALSE(import.FileExists());
    EXPECT_FALSE(store.FileExists());
    EXPECT_FALSE(thumb.FileExists());
}

// The three pictures are 6, 8 and 10 pixels wide, so the width read back from a path tells which
// picture the file holds, even where a file name has been used again.
TEST(ImageObject, NewPixelsReplaceAnImportCopyOnlyTheOldPictureUsed)
{
    CQV_MivoObjectImage image;
    CQV_Image first, second, third;
    MakeRed(first, 6, 4);
    MakeRed(second, 8, 4);
    MakeRed(third, 10, 4);
    ASSERT_TRUE(image.SetImage(first, 1));
    const CQV_Path firstImport = image.m_SourcePath;
    ASSERT_TRUE(image.SetImage(second, 1));
    // The old copy is gone; its name, free again, may be taken by the new one.
    EXPECT_TRUE(!firstImport.FileExists() || firstImport.GetPathString() == image.m_SourcePath.GetPathString());
    EXPECT_EQ(PictureWidth(image.m_SourcePath), 8u);
    // A clone keeps the second picture's files when the original takes a third.
    const CQV_Path secondImport = image.m_SourcePath;
    // The clone is a second user of the import copy, so the next SetImage must write to a new name
    // and neither overwrite nor delete this one.
    std::unique_ptr<CQV_MivoObject> clone(image.Clone(1, 0xffff));
    ASSERT_TRUE(image.SetImage(third, 1));
    EXPECT_NE(image.m_SourcePath.GetPathString(), secondImport.GetPathString());
    EXPECT_EQ(PictureWidth(secondImport), 8u);
    EXPECT_EQ(PictureWidth(image.m_SourcePath), 10u);
    // Drawing only (no new import copy) leaves the source alone.
    const CQV_Path thirdImport = image.m_SourcePath;
    ASSERT_TRUE(image.SetImage(first, 2));
    EXPECT_TRUE(thirdImport.FileExists());
}

TEST(ImageObject, FilesOutsideThePictureStoreAndKeptCopiesStay)
{
    TempDir dir;
    // The name starts like an import copy, yet the file lies outside the picture store. Deleting
    // by name alone would destroy a user's own file.
    const std::string file = WritePng(dir, "img_import_users_own.png", 20, 10, 72);
    {
        CQV_MivoObjectImage placed;
        ASSERT_TRUE(placed.LoadFromFile(CQV_Path(file), nullptr));
        EXPECT_EQ(placed.m_SourcePath.GetPathString(), file);
    }
    EXPECT_TRUE(fs::exists(file));
    // Declared outside the block because the path is needed after the image's destructor has run.
    CQV_Path kept;
    {
        CQV_MivoObjectImage image;
        CQV_Image picture;
        MakeRed(picture, 6, 4);
        ASSERT_TRUE(image.SetImage(picture, 1));
        kept = image.m_SourcePath;
        // A project written with picture references names this file.
        Mivo_ImageKeepImportCopy(kept);
    }
    EXPECT_TRUE(kept.FileExists());
    // A kept copy outlives its image, so the test has to delete it or it would stay in the picture
    // store.
    kept.DeleteFile();
}

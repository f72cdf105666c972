// The entries' thumbnails, previews and icons, drawn into cairo surfaces and compared
// with what independent tools read from the same pictures: PIL for the pictures stored
// in packages, rsvg-convert for SVG drawings.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoDigiObjects.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/library/CQV_MivoFileEntryMivo.h"
#include "app/library/CQV_MivoFileEntryMivoBundle.h"
#include "app/library/CQV_MivoFileEntryMivoBundleCanvas.h"
#include "app/library/CQV_MivoFileEntryMivoCanvas.h"
#include "app/library/CQV_MivoFileEntryMivoPattern.h"
#include "app/library/CQV_MivoFileEntryPattern.h"
#include "app/library/CQV_MivoFileEntrySvg.h"
#include "app/library/CQV_MivoFileEntryVesk.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/graphics/CQV_Icon.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

// A picture's pixels as premultiplied B, G, R, A bytes, rows top first.
struct EntryPicPixels {
    // Both sizes stay 0 and bytes stays empty when nothing could be read, which is why the tests
    // check the width before they compare pixels.
    long width = 0;
    long height = 0;
    std::vector<uint8_t> bytes;
    // Four bytes per pixel and no padding between rows: in a picture 100 wide, (3, 2) starts at
    // byte (2 * 100 + 3) * 4 = 812. The caller keeps x and y inside the picture.
    const uint8_t* At(long x, long y) const { return bytes.data() + (y * width + x) * 4; }
};

// What PIL reads from a picture file.
EntryPicPixels EntryPicReadWithPil(const std::string& file)
{
    const std::string script = MivoraTestPath(MIVORA_TEST_FOLDER "/picture_pixels.py");
    int status = -1;
    const std::string out = mivora_test::RunCommand("/usr/bin/python3 '" + script + "' '" + file + "'", &status);
    EntryPicPixels pixels;
    std::istringstream in(out);
    std::string hex;
    in >> pixels.width >> pixels.height >> hex;
    // The checks in this function are not fatal, as it has to return a picture. A failed run is
    // recorded and the caller gets whatever was read.
    EXPECT_EQ(status, 0) << out;
    // Two hex digits make one byte, so "00ff" becomes 0 and 255. The condition i + 1 < size leaves
    // out a single digit at the end.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        pixels.bytes.push_back(static_cast<uint8_t>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
    EXPECT_EQ(pixels.bytes.size(), static_cast<size_t>(pixels.width * pixels.height * 4));
    return pixels;
}

// The bytes of a file from offset on.
void EntryPicCopyRange(const std::string& from, int64_t offset, uint32_t length, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    in.seekg(offset);
    std::vector<char> bytes(length);
    in.read(bytes.data(), length);
    // A range that reaches past the end of the file stops here, before the target file is created.
    ASSERT_EQ(in.gcount(), static_cast<std::streamsize>(length));
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // when the next tool opens it.
    std::ofstream(to, std::ios::binary).write(bytes.data(), length);
}

// A context filled with one opaque colour, so untouched pixels can be told apart.
std::unique_ptr<CQV_MivoGfxContext> EntryPicCanvas(long width, long height)
{
    auto gc = std::make_unique<CQV_MivoGfxContext>();
    EXPECT_TRUE(gc->Create(width, height, QV_GFX_KIND_ARGB32));
    // The green matches the bytes EntryPicUntouched looks for: 0 blue, 255 green, 0 red, 255
    // alpha.
    gc->Clear(0x00FF00);
    gc->Flush();
    return gc;
}

const uint8_t* EntryPicPixel(CQV_MivoGfxContext& gc, long x, long y)
{
    // Cairo requires a flush before its pixels are read directly, as drawing may still be pending.
    cairo_surface_flush(gc.GetSurface());
    // Rows are stepped by cairo's stride and not by width * 4, because cairo may pad them. The
    // pointer is into the surface, so it is valid only while the context lives.
    return cairo_image_surface_get_data(gc.GetSurface()) + y * cairo_image_surface_get_stride(gc.GetSurface()) + x * 4;
}

bool EntryPicUntouched(CQV_MivoGfxContext& gc, long x, long y)
{
    const uint8_t* p = EntryPicPixel(gc, x, y);
    // All four bytes have to match exactly. Something drawn in the same pure green would count as
    // untouched too, so the test pictures use other colours.
    return p[0] == 0 && p[1] == 0xFF && p[2] == 0 && p[3] == 0xFF;
}

// The largest difference of any channel between the picture and the context's pixels
// from (x, y) on.
int EntryPicLargestDifference(CQV_MivoGfxContext& gc, const EntryPicPixels& picture, long x, long y)
{
    // Stays 0 for a picture without pixels, so a caller has to make sure the picture was read. The
    // context has to be large enough to hold the picture at (x, y).
    int largest = 0;
    for (long row = 0; row < picture.height; ++row)
        for (long column = 0; column < picture.width; ++column) {
            const uint8_t* drawn = EntryPicPixel(gc, x + column, y + row);
            const uint8_t* read = picture.At(column, row);
            for (int c = 0; c < 4; ++c)
                largest = std::max(largest, std::abs(static_cast<int>(drawn[c]) - static_cast<int>(read[c])));
        }
    return largest;
}

// The bounding box of the pixels that are not the background, or an empty box.
CQV_Rect<long> EntryPicInkBox(const uint8_t* data, long stride, long width, long height,
                              bool (*isBackground)(const uint8_t*))
{
    // Starts inside out, so the first ink pixel sets all four sides. Right and bottom are
    // exclusive: a single pixel at (3, 4) gives (3, 4, 4, 5). Without ink the box stays (width,
    // height, -1, -1).
    CQV_Rect<long> box(width, height, -1, -1);
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x)
            if (!isBackground(data + y * stride + x * 4)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

// The caller takes over the shape and hands it on to a package tag. The rectangle starts at the
// origin, and the name lets a test recognise the object after it was saved and loaded.
CQV_MivoObjectShape* EntryPicShape(const char* name, double width, double height)
{
    auto* shape = new CQV_MivoObjectShape();
    shape->m_Name = CQV_String(name);
    shape->m_PathList.AddRect(CQV_Rect<double>(0, 0, width, height));
    shape->m_PathList.UpdateBounds();
    shape->RecomputeBounds();
    return shape;
}

class EntryPicturesTest : public ::testing::Test {
protected:
    // Done before each test, since the packages saved and loaded here carry objects.
    void SetUp() override { Mivo_InstallDigiObjectCodec(); }

    // A picture ImageMagick makes; its top half is red and its bottom half blue.
    std::string MakePicture(const std::string& name, int width, int height)
    {
        const std::string file = m_Dir.File(name);
        int status = -1;
        // Two plain areas are stacked. The lower one gets height - height / 2 rows, so odd heights
        // add up as well: 41 becomes 20 red and 21 blue rows. ImageMagick takes the file format
        // from the name's extension.
        const std::string out = mivora_test::RunCommand(
            "convert -size " + std::to_string(width) + "x" + std::to_string(height / 2) + " xc:red -size " +
                std::to_string(width) + "x" + std::to_string(height - height / 2) + " xc:blue -append -quality 90 '" +
                file + "'",
            &status);
        EXPECT_EQ(status, 0) << out;
        return file;
    }

    static std::vector<uint8_t> Bytes(const std::string& file)
    {
        // A missing file gives an empty vector and reports nothing by itself.
        std::ifstream in(file, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    CQV_MivoDigiFile* Design(const char* title)
    {
        auto* package = new CQV_MivoDigiFile();
        auto* header = new CQV_MivoDigiFile_TagHeader();
        header->SetTitle(CQV_String(title));
        package->SetHeader(header);
        auto* contents = new CQV_MivoDigiFile_TagContents();
        // Twice as wide as high, which the thumbnail test relies on when it expects empty bands
        // above and below the outline.
        contents->SetObject(EntryPicShape(title, 96, 48));
        package->SetContents(contents);
        return package;
    }

    // A mat template whose canvas tag stores the given JPEG as its picture, with
    // extra-canvas tags of the given mat counts.
    CQV_MivoDigiCanvas* Mat(const char* title, const std::string& jpeg, std::vector<int> tags = {})
    {
        auto* package = new CQV_MivoDigiCanvas();
        package->SetKind(5);
        auto* header = new CQV_MivoDigiFile_TagHeader();
        header->SetTitle(CQV_String(title));
        package->SetHeader(header);
        auto* canvas = new CQV_MivoDigiFile_TagContentsCanvas();
        canvas->SetObject(EntryPicShape(title, 1152, 1152));
        // The file's bytes are stored as they are, so a test can compare what an entry draws with
        // the JPEG itself.
        canvas->m_Thumbnail = Bytes(jpeg);
        canvas->m_ThumbnailFormat = 2;
        package->SetContents(canvas);
        // Counts on over all tags, so names do not repeat: tags {2, 1} put "mat 0" and "mat 1" in
        // the first tag and "mat 2" in the second.
        int n = 0;
        for (int count : tags) {
            auto* tag = new CQV_MivoDigiFile_TagContentsExtraCanvas();
            for (int i = 0; i < count; ++i)
                tag->AddObject(EntryPicShape(("mat " + std::to_string(n++)).c_str(), 960, 960));
            package->AddContentsExtra(tag);
        }
        return package;
    }

    // A pattern package storing the picture, as the pattern import writes it.
    static CQV_MivoDigiPattern* Pattern(const std::string& picture)
    {
        auto* package = new CQV_MivoDigiPattern();
        auto* header = new CQV_MivoDigiFile_TagHeader();
        header->SetTitle(CQV_String("Stripes"));
        package->SetHeader(header);
        auto* tag = new CQV_MivoDigiFile_TagContentPattern();
        // A non-fatal check, because gtest's ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(tag->SetImageFile(CQV_Path(picture.c_str())));
        package->SetContentPattern(tag);
        return package;
    }

    std::string Save(CQV_MivoDigiFile* package, const char* name, int writeFlags = 0)
    {
        // Takes over the package and deletes it on return, so the pointer passed in must not be
        // used afterwards. That lets a test write Save(Design(...), ...) in one expression.
        std::unique_ptr<CQV_MivoDigiFile> owned(package);
        const std::string path = m_Dir.File(name);
        EXPECT_TRUE(owned->Save(CQV_Path(path.c_str()), writeFlags)) << owned->GetErrorText();
        return path;
    }

    // The stored picture of a contents or canvas tag, as a file of its own.
    std::string StoredPicture(const std::string& packagePath, const CQV_MivoDigiFile_TagContents& tag,
                              int64_t packageOffset, const char* name)
    {
        const std::string file = m_Dir.File(name);
        // The tag's position is first made relative to its own package and then moved to where
        // that package lies in the file. Position 700 with base offset 100 in a package at 5000 is
        // read from byte 5600; for a package that is the whole file, packageOffset is 0.
        EntryPicCopyRange(packagePath, tag.m_ThumbnailPosition - tag.m_BaseOffset + packageOffset,
                          tag.m_ThumbnailLength, file);
        return file;
    }

    // The fixture object is created anew for each test, so pictures and packages with the same
    // names do not meet across tests.
    mivora_test::TempDir m_Dir;
};

TEST_F(EntryPicturesTest, DesignPreviewIsTheStoredPictureAtTheOrigin)
{
    const std::string path = Save(Design("Roses"), "roses.mivo");
    CQV_MivoFileEntryMivo entry;
    ASSERT_TRUE(entry.LoadPackage(CQV_Path(path.c_str()), 1, nullptr));
    const CQV_MivoDigiFile_TagContents* contents = entry.GetDigiFile(false)->GetContents();
    const EntryPicPixels stored = EntryPicReadWithPil(StoredPicture(path, *contents, 0, "roses.png"));
    // The box below is 100 wide, so with this width the picture needs no scaling and can be
    // compared pixel by pixel.
    ASSERT_EQ(stored.width, 100);

    // A box of the picture's own size copies it pixel for pixel, at (0, 0) even when
    // the box lies elsewhere.
    auto gc = EntryPicCanvas(130, 140);
    EXPECT_TRUE(entry.DrawPreview(gc.get(), CQV_Rect<long>(10, 20, 110, 120)));
    EXPECT_EQ(EntryPicLargestDifference(*gc, stored, 0, 0), 0);
    // The point (105, 115) is inside the box, which ends at (110, 120), but outside a picture
    // drawn from (0, 0). It would be painted if the box corner were used.
    EXPECT_TRUE(EntryPicUntouched(*gc, 105, 115));
}

TEST_F(EntryPicturesTest, BundlePartPreviewGoesToTheBoxCorner)
{
    CQV_MivoDigiBundle bundle(2);
    bundle.AddPackage(Design("Tulip"));
    bundle.AddPackage(Design("Daisy"));
    const std::string path = m_Dir.File("spring.bmivo");
    ASSERT_TRUE(bundle.Save(CQV_Path(path.c_str()), 0)) << bundle.GetErrorText();
    CQV_MivoFileEntryFolderMivoBundle folder;
    ASSERT_TRUE(folder.LoadPackage(CQV_Path(path.c_str()), 1, nullptr));
    ASSERT_EQ(folder.m_Files.size(), 2u);
    auto* part = static_cast<CQV_MivoFileEntryMivoBundlePart*>(folder.m_Files[1]);
    // The second part lies behind the first in the bundle file, so its stored picture is found
    // only when the part's bundle offset is added.
    const EntryPicPixels stored = EntryPicReadWithPil(StoredPicture(
        path, *part->GetDigiFile(false)->GetContents(), static_cast<int64_t>(part->m_nBundleOffset), "daisy.png"));
    ASSERT_EQ(stored.width, 100);

    auto gc = EntryPicCanvas(130, 140);
    EXPECT_TRUE(part->DrawPreview(gc.get(), CQV_Rect<long>(10, 20, 110, 120)));
    EXPECT_EQ(EntryPicLargestDifference(*gc, stored, 10, 20), 0);
    // This point would be painted if the part drew at the origin, as a design of its own does;
    // (115, 125) lies just beyond the far corner (110, 120).
    EXPECT_TRUE(EntryPicUntouched(*gc, 5, 5));
    EXPECT_TRUE(EntryPicUntouched(*gc, 115, 125));
}

TEST_F(EntryPicturesTest, DesignThumbnailDrawsOnlyALoadedDesign)
{
    const std::string path = Save(Design("Roses"), "roses.mivo");
    CQV_MivoFileEntryMivo entry;
    ASSERT_TRUE(entry.LoadPackage(CQV_Path(path.c_str()), 1, nullptr));
    auto gc = EntryPicCanvas(100, 100);
    // Reports success although nothing is drawn: the thumbnail does not load the design by itself,
    // it waits for LoadPreview.
    EXPECT_TRUE(entry.DrawThumbnail(gc.get(), CQV_Rect<long>(0, 0, 100, 100), 0));
    EXPECT_FALSE(entry.IsPreviewLoaded());
    // Visits all 10,000 pixels, with i % 100 as the column and i / 100 as the row, and stops at
    // the first painted one.
    for (long i = 0; i < 100 * 100; ++i)
        ASSERT_TRUE(EntryPicUntouched(*gc, i % 100, i / 100)) << i;
    ASSERT_TRUE(entry.LoadPreview(nullptr));
    EXPECT_TRUE(entry.DrawThumbnail(gc.get(), CQV_Rect<long>(0, 0, 100, 100), 0));
    // The 2:1 design fills the width and is centred upright: its outline runs along
    // rows 25 and 75 in black.
    const CQV_Rect<long> ink = EntryPicInkBox(cairo_image_surface_get_data(gc->GetSurface()),
                                              cairo_image_surface_get_stride(gc->GetSurface()), 100, 100,
                                              [](const uint8_t* p) { return p[0] == 0 && p[1] == 0xFF && p[2] == 0; });
    // The 96 x 48 shape is scaled to 100 x 50, which leaves (100 - 50) / 2 = 25 rows free above
    // it. One pixel of tolerance covers the width and smoothing of the outline.
    EXPECT_NEAR(ink.left, 0, 1);
    EXPECT_NEAR(ink.right, 100, 1);
    EXPECT_NEAR(ink.top, 25, 1);
    EXPECT_NEAR(ink.bottom, 75, 1);
}

TEST_F(EntryPicturesTest, MatThumbnailIsCentredAndPreviewSitsAtTheCorner)
{
    const std::string jpeg = MakePicture("mat.jpg", 60, 40);
    const std::string path = Save(Mat("Standard", jpeg), "standard.mivomat");
    const EntryPicPixels stored = EntryPicReadWithPil(jpeg);
    CQV_MivoFileEntryMivoCanvas entry;
    ASSERT_TRUE(entry.LoadPackage(CQV_Path(path.c_str()), 1, nullptr));

    auto gc = EntryPicCanvas(140, 120);
    EXPECT_TRUE(entry.DrawThumbnail(gc.get(), CQV_Rect<long>(10, 0, 110, 100), 0));
    // Left 10 + 50 - 30, top 50 - 20; both decoders are libjpeg's, allow rounding.
    EXPECT_LE(EntryPicLargestDifference(*gc, stored, 30, 30), 2);
    // These three points lie just left of the picture, just above it, and at its exclusive far
    // corner, 30 + 60 = 90 and 30 + 40 = 70. Together they show it was neither shifted nor
    // enlarged.
    EXPECT_TRUE(EntryPicUntouched(*gc, 29, 30));
    EXPECT_TRUE(EntryPicUntouched(*gc, 30, 29));
    EXPECT_TRUE(EntryPicUntouched(*gc, 90, 70));

    auto preview = EntryPicCanvas(140, 120);
    // The box is exactly 60 x 40, so the picture is not scaled and ends at (65, 47).
    EXPECT_TRUE(entry.DrawPreview(preview.get(), CQV_Rect<long>(5, 7, 65, 47)));
    EXPECT_LE(EntryPicLargestDifference(*preview, stored, 5, 7), 2);
    EXPECT_TRUE(EntryPicUntouched(*preview, 4, 7));
    EXPECT_TRUE(EntryPicUntouched(*preview, 65, 47));

    // A box smaller than the picture shrinks it to fit: 40 x 26, centred in 40 x 40.
    auto small = EntryPicCanvas(60, 60);
    EXPECT_TRUE(entry.DrawThumbnail(small.get(), CQV_Rect<long>(0, 0, 40, 40), 0));
    const CQV_Rect<long> ink = EntryPicInkBox(cairo_image_surface_get_data(small->GetSurface()),
                                              cairo_image_surface_get_stride(small->GetSurface()), 60, 60,
                                              [](const uint8_t* p) { return p[0] == 0 && p[1] == 0xFF && p[2] == 0; });
    // The scale is 40 / 60, so 40 rows become 26.67, cut to 26. Centring gives (40 - 26) / 2 = 7
    // for the top and 7 + 26 = 33 for the bottom.
    EXPECT_EQ(ink, CQV_Rect<long>(0, 7, 40, 33));
}

TEST_F(EntryPicturesTest, MatPreviewObjectsComeFromTheCanvasTagAndItsMats)
{
    const std::string jpeg = MakePicture("mat.jpg", 60, 40);
    // Two extra-canvas tags, one with two mats and one with a single mat, so that the index cases
    // below can tell the first tag from all tags together.
    const std::string path = Save(Mat("Templates", jpeg, {2, 1}), "templates.mivomat");
    CQV_MivoFileEntryMivoCanvas entry;
    ASSERT_TRUE(entry.LoadPackage(CQV_Path(path.c_str()), 1, nullptr));
    EXPECT_FALSE(entry.IsPreviewLoaded());
    // Without a reader context and without a preview loaded before, there is no object to return.
    EXPECT_EQ(entry.GetPreviewImage(nullptr), nullptr);
    // The reader context is only handed on, never looked into.
    alignas(8) static char readerContext = 0;
    CQV_MivoObject* preview = entry.GetPreviewImage(reinterpret_cast<CQV_MivoLibraryContext*>(&readerContext));
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(entry.IsPreviewLoaded());
    // The preview is the canvas tag's own object, which Mat names after the title, and not one of
    // the mats.
    EXPECT_STREQ(preview->m_Name.GetString(), "Templates");
    struct Case {
        long index;
        const char* name;
    };
    // The index counts within the first extra-canvas tag. Index 2 gives null although "mat 2"
    // exists in the second tag, and a negative index gives null too.
    for (const Case& c : {Case{0, "mat 0"}, Case{1, "mat 1"}, Case{2, nullptr}, Case{-1, nullptr}}) {
        SCOPED_TRACE(c.index);
        // GetMatPreview hands the object over to the caller, so it is held with the deleter for
        // such objects.
        std::unique_ptr<CQV_MivoObject, CQV_MivoDigiObjectDeleter> mat(entry.GetMatPreview(c.index, nullptr));
        if (!c.name) {
            EXPECT_EQ(mat, nullptr);
            continue;
        }
        ASSERT_NE(mat, nullptr);
        EXPECT_STREQ(mat->m_Name.GetString(), c.name);
    }
    EXPECT_TRUE(entry.FreePreview());
    EXPECT_FALSE(entry.IsPreviewLoaded());

    // An entry that has loaded no package fails both calls without an object.
    CQV_MivoFileEntryMivoCanvas without;
    EXPECT_FALSE(without.LoadPreview(nullptr));
    EXPECT_EQ(without.GetMatPreview(0, nullptr), nullptr);
}

TEST_F(EntryPicturesTest, MatBundlePartsReadAtTheirOffsets)
{
    // The two pictures differ in size, so a part that reads the other one's picture is noticed.
    const std::string first = MakePicture("first.jpg", 60, 40);
    const std::string second = MakePicture("second.jpg", 30, 50);
    // The middle item is no mat template package.
    const std::string path = m_Dir.File("mats.bmivomat");
    {
        CQV_MivoDigiBundleCanvas written(2);
        CQV_MivoDigiCanvas* plain = Mat("Plain", first);
        CQV_MivoDigiCanvas* broken = Mat("Broken", first);
        // Mat sets kind 5; another kind makes the folder leave this package out of its list.
        broken->SetKind(3);
        written.AddPackage(plain);
        written.AddPackage(broken);
        written.AddPackage(Mat("Sized", second, {2}));
        // The bundle is saved and then destroyed with the block, so the folder below works from
        // the file alone.
        ASSERT_TRUE(written.Save(CQV_Path(path.c_str()), 0)) << written.GetErrorText();
    }
    CQV_MivoFileEntryFolderMivoBundleCanvas folder;
    EXPECT_EQ(folder.m_nKind, FILEENTRY_FOLDER);
    EXPECT_EQ(folder.m_nFolderKind, FOLDER_MIVO_BUNDLE_CANVAS);
    ASSERT_TRUE(folder.LoadPackage(CQV_Path(path.c_str()), 1, nullptr));
    EXPECT_TRUE(folder.IsVirtualFolder());
    // Three packages were written and two are listed. The folder's title is that of the package
    // left out, and the listed parts keep their order in the bundle.
    ASSERT_EQ(folder.m_Files.size(), 2u);
    EXPECT_STREQ(folder.m_Title.GetString(), "Broken");
    EXPECT_STREQ(folder.m_Files[0]->m_Title.GetString(), "Plain");
    EXPECT_STREQ(folder.m_Files[1]->m_Title.GetString(), "Sized");
    // A part takes its date and parent from the folder and counts as locked, although these
    // packages were written without the marked flag.
    for (CQV_MivoFileEntry* file : folder.m_Files) {
        auto* part = static_cast<CQV_MivoFileEntryMivoBundleCanvasPart*>(file);
        EXPECT_EQ(part->m_nKind, FILEENTRY_MIVOCANVAS);
        EXPECT_EQ(part->m_pParent, &folder);
        EXPECT_TRUE(part->m_bInBundle);
        EXPECT_TRUE(part->m_bLocked);
        EXPECT_STREQ(part->m_Extension.GetString(), "mivomat");
        EXPECT_STREQ(part->m_Date.GetString(), folder.m_Date.GetString());
    }

    // Entry 1 of the folder is the third package in the file, so list position and bundle position
    // differ here.
    auto* sized = static_cast<CQV_MivoFileEntryMivoBundleCanvasPart*>(folder.m_Files[1]);
    auto gc = EntryPicCanvas(100, 100);
    // The box has the picture's own 30 x 50 size, so the comparison needs no scaling.
    EXPECT_TRUE(sized->DrawPreview(gc.get(), CQV_Rect<long>(10, 20, 40, 70)));
    EXPECT_LE(EntryPicLargestDifference(*gc, EntryPicReadWithPil(second), 10, 20), 2);
    EXPECT_TRUE(EntryPicUntouched(*gc, 9, 20));
    // The thumbnail too is read at the packed template's place: centred in 100 x 100.
    auto thumb = EntryPicCanvas(100, 100);
    EXPECT_TRUE(sized->DrawThumbnail(thumb.get(), CQV_Rect<long>(0, 0, 100, 100), 0));
    // Centring gives (100 - 30) / 2 = 35 and (100 - 50) / 2 = 25. The tolerance of 2 allows for
    // rounding between the two JPEG decoders.
    EXPECT_LE(EntryPicLargestDifference(*thumb, EntryPicReadWithPil(second), 35, 25), 2);

    // With extra-canvas tags the packed template's picture object is its first mat.
    ASSERT_TRUE(sized->LoadPreview(nullptr));
    EXPECT_STREQ(sized->m_pPreview->m_Name.GetString(), "mat 0");
    std::unique_ptr<CQV_MivoObject, CQV_MivoDigiObjectDeleter> mat(sized->GetMatPreview(1, nullptr));
    ASSERT_NE(mat, nullptr);
    EXPECT_STREQ(mat->m_Name.GetString(), "mat 1");
    auto* plain = static_cast<CQV_MivoFileEntryMivoBundleCanvasPart*>(folder.m_Files[0]);
    // This template was written without extra-canvas tags, so the preview falls back to the canvas
    // tag's own object and index 0 finds no mat.
    ASSERT_TRUE(plain->LoadPreview(nullptr));
    EXPECT_STREQ(plain->m_pPreview->m_Name.GetString(), "Plain");
    EXPECT_EQ(plain->GetMatPreview(0, nullptr), nullptr);

    CQV_MivoFileEntryFolderMivoBundleCanvas missing;
    // A bundle that does not exist is reported by the return value and leaves the folder empty.
    EXPECT_FALSE(missing.LoadPackage(CQV_Path(m_Dir.File("none.bmivomat").c_str()), 1, nullptr));
    EXPECT_TRUE(missing.m_Files.empty());
}

TEST_F(EntryPicturesTest, MatAndPatternLocksComeFromTheMarkedPackageFlag)
{
    const std::string jpeg = MakePicture("mat.jpg", 60, 40);
    const std::string stripes = MakePicture("stripes.jpg", 120, 80);
    struct Case {
        const char* name;
        int writeFlags;
        bool locked;
    };
    // The same three packages are written once without and once with the marked flag. The case's
    // name goes into the file names, so the second round does not overwrite the files of the
    // first.
    for (const Case& c : {Case{"unmarked", 0, false}, Case{"marked", kMivoDigiWriteMarked, true}}) {
        SCOPED_TRACE(c.name);
        CQV_MivoFileEntryMivoCanvas mat;
        ASSERT_TRUE(mat.LoadPackage(
            CQV_Path(Save(Mat("Standard", jpeg), (std::string(c.name) + ".mivomat").c_str(), c.writeFlags).c_str()),
            1, nullptr));
        // For mats and patterns the lock follows the flag, unlike the design at the end of the
        // loop.
        EXPECT_EQ(mat.m_bLocked, c.locked);
        CQV_MivoFileEntryMivoPattern patternEntry;
        ASSERT_TRUE(patternEntry.LoadPackage(
            CQV_Path(Save(Pattern(stripes), (std::string(c.name) + ".mivopat").c_str(), c.writeFlags).c_str()), 1, nullptr));
        EXPECT_EQ(patternEntry.m_bLocked, c.locked);
        // A design entry is locked whatever its flags say.
        CQV_MivoFileEntryMivo design;
        ASSERT_TRUE(design.LoadPackage(
            CQV_Path(Save(Design("Roses"), (std::string(c.name) + ".mivo").c_str(), c.writeFlags).c_str()), 1,
            nullptr));
        EXPECT_TRUE(design.m_bLocked);
    }
}

TEST_F(EntryPicturesTest, PatternPackageThumbnailIsItsStoredSmallPicture)
{
    const std::string stripes = MakePicture("stripes.jpg", 300, 200);
    const std::string path = Save(Pattern(stripes), "stripes.mivopat");

    CQV_MivoFileEntryMivoPattern entry;
    ASSERT_TRUE(entry.LoadPackage(CQV_Path(path.c_str()), 1, nullptr));
    const CQV_MivoDigiFile_TagContentPattern* stored = entry.m_pPackage->GetContentPattern();
    const std::string small = m_Dir.File(stored->m_ThumbnailFormat == 3 ? "small.png" : "small.jpg");
    // The package is the whole file here, so taking off the base offset is enough and no bundle
    // offset is added.
    EntryPicCopyRange(path, stored->m_ThumbnailPosition - stored->m_BaseOffset, stored->m_ThumbnailLength, small);
    const EntryPicPixels read = EntryPicReadWithPil(small);
    ASSERT_GT(read.width, 0);
    // At most 200 wide, so it fits the width of the 200 x 200 box below without being made
    // smaller.
    ASSERT_LE(read.width, 200);

    // Drawing after the cache was filled, and again once it is empty, gives the same.
    ASSERT_NE(entry.GetPatternThumbnail(false), nullptr);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto gc = EntryPicCanvas(220, 220);
        EXPECT_TRUE(entry.DrawThumbnail(gc.get(), CQV_Rect<long>(10, 10, 210, 210), 0));
        EXPECT_EQ(entry.m_pPatternThumbnail, nullptr);
        // The box runs from 10 to 210, so its middle is at 110. A 200 x 133 picture, for example,
        // would start at (10, 110 - 66) = (10, 44).
        const long left = 10 + 100 - read.width / 2, top = 10 + 100 - read.height / 2;
        EXPECT_LE(EntryPicLargestDifference(*gc, read, left, top), 2);
        EXPECT_TRUE(EntryPicUntouched(*gc, left - 1, top));
        EXPECT_TRUE(EntryPicUntouched(*gc, left, top - 1));
    }
    // Without its package (freed with the preview) nothing is drawn.
    entry.FreePreview();
    auto gc = EntryPicCanvas(20, 20);
    // Drawing still returns true when there is no package, so only the pixels can tell that
    // nothing happened.
    EXPECT_TRUE(entry.DrawThumbnail(gc.get(), CQV_Rect<long>(0, 0, 20, 20), 0));
    EXPECT_TRUE(EntryPicUntouched(*gc, 10, 10));
}

TEST_F(EntryPicturesTest, PatternPictureThumbnailIsCentredFromTheOrigin)
{
    const std::string picture = MakePicture("tiles.png", 300, 200);
    CQV_MivoFileEntryPattern entry;
    ASSERT_TRUE(entry.SetPath(CQV_Path(picture.c_str()), 1));
    // SetPath leaves a thumbnail file at m_ThumbPath; PIL reads that file as the reference, not
    // the 300 x 200 original.
    const EntryPicPixels thumb = EntryPicReadWithPil(entry.m_ThumbPath.GetPathText());
    ASSERT_EQ(thumb.width, 100);
    auto gc = EntryPicCanvas(220, 220);
    // Only the box's size counts: centred in 200 x 200 from (0, 0).
    EXPECT_TRUE(entry.DrawThumbnail(gc.get(), CQV_Rect<long>(20, 20, 220, 220), 0));
    // The middle is 100 in both directions because the box's corner (20, 20) is ignored. The
    // thumbnail is 100 wide, so it starts at column 50.
    const long left = 100 - thumb.width / 2, top = 100 - thumb.height / 2;
    EXPECT_LE(EntryPicLargestDifference(*gc, thumb, left, top), 2);
    EXPECT_TRUE(EntryPicUntouched(*gc, left - 1, top));
    // The first row below the picture, since top + height is exclusive.
    EXPECT_TRUE(EntryPicUntouched(*gc, left, top + thumb.height));

    // Flag bit 0 draws it upside down: blue rows come first.
    auto flipped = EntryPicCanvas(100, 100);
    EXPECT_TRUE(entry.DrawThumbnail(flipped.get(), CQV_Rect<long>(0, 0, 100, 100), 1));
    // Two rows below the picture's upper edge in the middle column, so blending at the edge does
    // not touch the sample.
    const uint8_t* topRow = EntryPicPixel(*flipped, 50, 100 / 2 - thumb.height / 2 + 2);
    EXPECT_GT(topRow[0], 200);  // blue
    EXPECT_LT(topRow[2], 60);
}

TEST_F(EntryPicturesTest, IconsHaveTheSizeClassOfTheirSize)
{
    const std::string jpeg = MakePicture("mat.jpg", 60, 40);
    CQV_MivoFileEntryMivo design;
    ASSERT_TRUE(design.LoadPackage(CQV_Path(Save(Design("Roses"), "roses.mivo").c_str()), 1, nullptr));
    CQV_MivoFileEntryMivoCanvas mat;
    ASSERT_TRUE(mat.LoadPackage(CQV_Path(Save(Mat("Standard", jpeg), "standard.mivomat").c_str()), 1, nullptr));
    CQV_MivoFileEntryPattern picture;
    ASSERT_TRUE(picture.SetPath(CQV_Path(MakePicture("tiles.png", 300, 200).c_str()), 1));
    struct Case {
        long size;
        long classWidth;  // the width the icon's size class stands for
    };
    for (CQV_MivoFileEntry* entry : std::vector<CQV_MivoFileEntry*>{&design, &mat, &picture})
        for (const Case& c : {Case{16, 16}, Case{32, 32}, Case{24, 128}}) {
            SCOPED_TRACE(std::to_string(entry->m_nKind) + " at " + std::to_string(c.size));
            // CreateIcon hands a new icon to the caller, who has to delete it.
            std::unique_ptr<CQV_Icon> icon(entry->CreateIcon(c.size));
            ASSERT_NE(icon, nullptr);
            // The width field holds the class, and the surface has the size asked for, so the two
            // are checked separately.
            EXPECT_EQ(icon->m_nWidth, c.classWidth);
            ASSERT_NE(icon->m_pCGImage, nullptr);
            EXPECT_EQ(cairo_image_surface_get_width(icon->m_pCGImage), c.size);
            EXPECT_EQ(cairo_image_surface_get_height(icon->m_pCGImage), c.size);
        }
    // The mat icon is its thumbnail on white: red above the middle, white in the corner.
    std::unique_ptr<CQV_Icon> icon(mat.CreateIcon(32));
    cairo_surface_flush(icon->m_pCGImage);
    const uint8_t* data = cairo_image_surface_get_data(icon->m_pCGImage);
    const long stride = cairo_image_surface_get_stride(icon->m_pCGImage);
    // The 60 x 40 picture fills the width of the icon but not its height, so the corner shows the
    // white ground.
    const uint8_t* corner = data;
    EXPECT_EQ(corner[0], 0xFF);
    EXPECT_EQ(corner[1], 0xFF);
    EXPECT_EQ(corner[2], 0xFF);
    // Scaled to 32 wide, the picture is about 21 rows high and starts near row 5. Row 12 is
    // therefore in its upper, red half, and column 16 is the middle.
    const uint8_t* red = data + 12 * stride + 16 * 4;
    EXPECT_GT(red[2], 200);
    EXPECT_LT(red[0], 60);
    CQV_MivoFileEntry plain;
    // The base entry has no picture to make an icon from and returns null.
    EXPECT_EQ(plain.CreateIcon(32), nullptr);
}

TEST_F(EntryPicturesTest, BrokenPackagesDrawNothingAndNeverCrash)
{
    const std::string path = Save(Design("Roses"), "roses.mivo");
    // The intact bytes serve twice: half of them make the truncated file, and later they are
    // spoilt and written back over the original.
    std::vector<uint8_t> bytes = Bytes(path);
    const std::string truncated = m_Dir.File("truncated.mivo");
    std::ofstream(truncated, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size() / 2);
    CQV_MivoFileEntryMivo cut;
    EXPECT_FALSE(cut.LoadPackage(CQV_Path(truncated.c_str()), 1, nullptr));
    auto gc = EntryPicCanvas(100, 100);
    // Preview and thumbnail answer differently when the package did not load: the preview reports
    // false, the thumbnail reports true, and neither paints.
    EXPECT_FALSE(cut.DrawPreview(gc.get(), CQV_Rect<long>(0, 0, 100, 100)));
    EXPECT_TRUE(cut.DrawThumbnail(gc.get(), CQV_Rect<long>(0, 0, 100, 100), 0));
    EXPECT_TRUE(EntryPicUntouched(*gc, 50, 50));

    // The picture's bytes spoilt after the entry was listed.
    CQV_MivoFileEntryMivo spoilt;
    ASSERT_TRUE(spoilt.LoadPackage(CQV_Path(path.c_str()), 1, nullptr));
    const CQV_MivoDigiFile_TagContents* contents = spoilt.GetDigiFile(false)->GetContents();
    // Changes every seventh byte from the ninth on, within the stored picture only, so the package
    // around it stays readable. Combining with 0x5A by exclusive or alters any byte value.
    for (uint32_t i = 8; i < contents->m_ThumbnailLength; i += 7)
        bytes[static_cast<size_t>(contents->m_ThumbnailPosition) + i] ^= 0x5A;
    // Written after the entry was loaded, so its known positions still fit and only the later read
    // of the picture meets the damage.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    EXPECT_FALSE(spoilt.DrawPreview(gc.get(), CQV_Rect<long>(0, 0, 100, 100)));
    std::unique_ptr<CQV_Icon> icon(spoilt.CreateIcon(16));
    // An icon is still created for an entry whose picture cannot be decoded.
    EXPECT_NE(icon, nullptr);
    // A null context is answered with false too, here on the entry that has no package.
    EXPECT_FALSE(cut.DrawPreview(nullptr, CQV_Rect<long>(0, 0, 100, 100)));
}

TEST_F(EntryPicturesTest, SvgThumbnailFitsLikeRsvgConvertDrawsIt)
{
    // As a drawing program saves it: a 2 x 1 inch page filled edge to edge.
    const std::string svg = m_Dir.Write("wide.svg",
                                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"192\" height=\"96\" "
                                        "viewBox=\"0 0 192 96\">\n"
                                        "  <path d=\"M 0 0 L 192 96 L 0 96 Z\" fill=\"#000000\"/>\n"
                                        "  <rect x=\"150\" y=\"0\" width=\"42\" height=\"30\" fill=\"#000000\"/>\n"
                                        "</svg>\n");
    const std::string png = m_Dir.File("wide.png");
    int status = -1;
    const std::string out =
        mivora_test::RunCommand("rsvg-convert -w 200 -h 100 -b white -o '" + png + "' '" + svg + "'", &status);
    // rsvg-convert draws the 192 x 96 page at 200 x 100, the size the entry should reach in a 200
    // x 200 box.
    ASSERT_EQ(status, 0) << out;
    const EntryPicPixels reference = EntryPicReadWithPil(png);
    ASSERT_EQ(reference.width, 200);
    // Pixels with all three colour bytes above 200 count as paper, so faint smoothing at the edges
    // does not widen the box.
    const CQV_Rect<long> expected =
        EntryPicInkBox(reference.bytes.data(), reference.width * 4, reference.width, reference.height,
                       [](const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; });

    CQV_MivoFileEntrySvg entry;
    ASSERT_TRUE(entry.SetPath(CQV_Path(svg.c_str()), 0));
    auto gc = EntryPicCanvas(220, 220);
    // Replaces the green ground by white, so that the same paper test works for the entry's
    // drawing and for the reference.
    gc->Clear(0xFFFFFF);
    // Only the box's size counts: 200 x 200 centred from (0, 0), so the page is
    // rsvg-convert's 200 x 100 picture 50 rows down.
    EXPECT_TRUE(entry.DrawThumbnail(gc.get(), CQV_Rect<long>(20, 20, 220, 220), 0));
    // Unlike the design entry above, the SVG entry loads its drawing itself when a thumbnail is
    // asked for.
    EXPECT_TRUE(entry.IsPreviewLoaded());
    const CQV_Rect<long> ink = EntryPicInkBox(cairo_image_surface_get_data(gc->GetSurface()),
                                              cairo_image_surface_get_stride(gc->GetSurface()), 220, 220,
                                              [](const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; });
    EXPECT_NEAR(ink.left, expected.left, 2);
    EXPECT_NEAR(ink.right, expected.right, 2);
    // The page is 100 rows high in a 200 x 200 area, which puts it (200 - 100) / 2 = 50 rows lower
    // than in the reference. Two pixels are allowed because two different renderers are compared.
    EXPECT_NEAR(ink.top, expected.top + 50, 2);
    EXPECT_NEAR(ink.bottom, expected.bottom + 50, 2);

    auto preview = EntryPicCanvas(220, 220);
    preview->Clear(0xFFFFFF);
    EXPECT_TRUE(entry.DrawPreview(preview.get(), CQV_Rect<long>(0, 0, 200, 200)));
    // The preview's box starts at (0, 0) and the thumbnail's at (20, 20), yet the ink has to be
    // the same, as only the size matters.
    EXPECT_EQ(EntryPicInkBox(cairo_image_surface_get_data(preview->GetSurface()),
                             cairo_image_surface_get_stride(preview->GetSurface()), 220, 220,
                             [](const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }),
              ink);

    CQV_MivoFileEntrySvg broken;
    const std::string bad = m_Dir.Write("bad.svg", "<svg");
    // SetPath accepts the unfinished file; the trouble shows only in drawing, which returns true
    // and paints nothing.
    ASSERT_TRUE(broken.SetPath(CQV_Path(bad.c_str()), 0));
    auto empty = EntryPicCanvas(20, 20);
    EXPECT_TRUE(broken.DrawThumbnail(empty.get(), CQV_Rect<long>(0, 0, 20, 20), 0));
    EXPECT_TRUE(EntryPicUntouched(*empty, 10, 10));
}

TEST_F(EntryPicturesTest, ProjectThumbnailIsScaledFromTheBoxCorner)
{
    const std::string picture = MakePicture("preview.png", 80, 40);
    int status = -1;
    // With -w0 the output has no line breaks, so it can go into the XML attribute as one piece.
    std::string base64 = mivora_test::RunCommand("base64 -w0 '" + picture + "'", &status);
    ASSERT_EQ(status, 0);
    const std::string project = m_Dir.Write(
        "garden.vesk5", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<mivora version_major=\"5\" version_minor=\"0\" product=\"mivora\">\n"
                        "<project_notes title=\"Garden\" help=\"none\" />\n<preview data=\"" +
                            base64 + "\" />\n</mivora>\n");
    CQV_MivoFileEntryVesk entry;
    ASSERT_TRUE(entry.SetPath(CQV_Path(project.c_str()), 1));
    auto gc = EntryPicCanvas(200, 120);
    // Scaled by 2 (the smaller of 160 / 80 and 100 / 40), not centred.
    EXPECT_TRUE(entry.DrawThumbnail(gc.get(), CQV_Rect<long>(10, 10, 170, 110), 0));
    // The picture covers columns 10 to 170 and rows 10 to 90, red down to row 50. (90, 30) is the
    // middle of the red half and (90, 70) the middle of the blue one.
    const uint8_t* red = EntryPicPixel(*gc, 90, 30);
    EXPECT_GT(red[2], 200);
    EXPECT_LT(red[0], 60);
    const uint8_t* blue = EntryPicPixel(*gc, 90, 70);
    EXPECT_GT(blue[0], 200);
    EXPECT_LT(blue[2], 60);
    // Smoothing of the scaled edges reaches one pixel beyond the picture at most.
    EXPECT_TRUE(EntryPicUntouched(*gc, 8, 30));
    // Row 92 is still inside the box, which ends at 110, but below the picture. A centred picture
    // would cover rows 20 to 100 and paint this point.
    EXPECT_TRUE(EntryPicUntouched(*gc, 90, 92));
    EXPECT_TRUE(EntryPicUntouched(*gc, 172, 30));

    // Without a stored preview the empty 32 x 32 preview draws nothing.
    const std::string plain = m_Dir.Write(
        "plain.vesk5", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<mivora version_major=\"5\" "
                       "version_minor=\"0\" product=\"mivora\">\n<project_notes title=\"Plain\" />\n</mivora>\n");
    CQV_MivoFileEntryVesk without;
    ASSERT_TRUE(without.SetPath(CQV_Path(plain.c_str()), 0));
    auto blank = EntryPicCanvas(64, 64);
    // A project without a stored preview still reports success; its preview picture exists with a
    // width of 32 but leaves the context as it was.
    EXPECT_TRUE(without.DrawPreview(blank.get(), CQV_Rect<long>(0, 0, 64, 64)));
    EXPECT_EQ(without.m_Preview.GetWidth(), 32);
    EXPECT_TRUE(EntryPicUntouched(*blank, 10, 10));
}

} // namespace

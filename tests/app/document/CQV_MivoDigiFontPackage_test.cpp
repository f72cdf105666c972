/*
 * Packs a real font file into font packages, saves them, reads them back and compares the result
 * with the source font. The reading side is the font list that scans a folder, the package loader
 * itself, and a separate Python tool that dumps the stored tags. A package is put together in the
 * same order throughout: kind 3, a font tag filled from the file, sometimes a header, then Save.
 * Damaged packages and files that are no font are also fed in, and must leave no font behind. Each
 * test works in its own temporary folder.
 */
#include "app/document/CQV_MivoDigiFontPackage.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "tests/app/document/CQV_MivoTextTestHelpers.h"
#include "tests/toolkit/core/XmlTestDir_p.h"

namespace {

// A null GetString() becomes an empty text, because building a std::string from a null pointer is
// undefined. Unset and empty strings therefore compare as equal in these tests.
std::string Text(const CQV_String& s) { return s.GetString() ? s.GetString() : ""; }

TEST(DigiFontPackage, APackageInTheFontsFolderJoinsTheListAndDrawsLikeItsFile)
{
    XmlTestDir dir;
    std::filesystem::create_directory(dir.File("fonts"));
    CQV_MivoDigiFont package;
    package.SetKind(3);
    // Allocated with new because the tag is handed to the package below and not deleted by the
    // test; the header further down is treated the same way.
    auto* tag = new CQV_MivoDigiFile_TagContentFont();
    ASSERT_TRUE(Mivo_SetFontTagFromFile(*tag, CQV_Path(kDejaVuSans)));
    package.SetContentFont(tag);
    auto* header = new CQV_MivoDigiFile_TagHeader();
    header->SetTitle(CQV_String("DejaVu"));
    package.SetHeader(header);
    // The package has to be saved inside "fonts", since that is the folder the list scans below.
    const std::string path = dir.File("fonts/dejavu.mivofont");
    ASSERT_TRUE(package.Save(CQV_Path(path), 0));

    CQV_MivoFontList list;
    ASSERT_TRUE(list.LoadFontFiles(CQV_Path(dir.File("fonts")), nullptr, 0));
    // An assertion rather than an expectation, because the next line indexes the first entry.
    ASSERT_EQ(list.m_AllFonts.size(), 1u);
    CQV_MivoFontRef* digi = list.m_AllFonts[0];
    EXPECT_EQ(digi->m_Source, CQV_MivoFontRef::kSourceDigi);
    CQV_MivoFontRef file;
    ASSERT_TRUE(file.SetFontFile(CQV_Path(kDejaVuSans)));
    EXPECT_EQ(std::string(digi->m_Name.GetString()), std::string(file.m_Name.GetString()));
    // Each letter is drawn once through the package and once through the plain font file.
    // Coordinates are compared without a tolerance, so the package must yield the very same
    // outline numbers, not merely similar ones.
    for (uint16_t c : {'A', 'g', '&'}) {
        std::unique_ptr<CQV_MivoObjectGlyph> a(NewGlyph(c, digi));
        std::unique_ptr<CQV_MivoObjectGlyph> b(NewGlyph(c, &file));
        ASSERT_TRUE(a && b);
        // Without this, two empty glyphs would agree: the loops below would run zero times and the
        // test would pass with nothing compared.
        ASSERT_GT(b->GetSubPathCount(), 0);
        // The counts must match before the loops, which use one index for both glyphs.
        ASSERT_EQ(a->GetSubPathCount(), b->GetSubPathCount()) << char(c);
        for (int64_t s = 0; s < a->GetSubPathCount(); ++s) {
            const CQV_MivoSubPath* pa = a->m_PathList.GetSubPath(s);
            const CQV_MivoSubPath* pb = b->m_PathList.GetSubPath(s);
            ASSERT_EQ(pa->GetPointCount(), pb->GetPointCount());
            for (int64_t i = 0; i < pa->GetPointCount(); ++i) {
                EXPECT_EQ(pa->GetPoint(i)->x, pb->GetPoint(i)->x);
                EXPECT_EQ(pa->GetPoint(i)->y, pb->GetPoint(i)->y);
            }
        }
    }
}

TEST(DigiFontPackage, AReadPackageGivesAFontReferenceNamingItsFile)
{
    XmlTestDir dir;
    CQV_MivoDigiFont package;
    package.SetKind(3);
    auto* tag = new CQV_MivoDigiFile_TagContentFont();
    ASSERT_TRUE(Mivo_SetFontTagFromFile(*tag, CQV_Path(kDejaVuSans)));
    package.SetContentFont(tag);
    const std::string path = dir.File("dejavu.mivofont");
    ASSERT_TRUE(package.Save(CQV_Path(path), 0));

    CQV_MivoDigiFont back;
    ASSERT_TRUE(back.Load(CQV_Path(path), kMivoDigiReadMainOnly)) << back.GetErrorText();
    // The caller owns the reference that CreateFontRef returns.
    std::unique_ptr<CQV_MivoFontRef> ref(back.CreateFontRef());
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->m_Source, CQV_MivoFontRef::kSourceDigi);
    EXPECT_EQ(ref->m_Path.GetPathString(), path);
    // The tag is still read through its first pointer after being handed over, so this line relies
    // on the package, which lives to the end of the test, keeping that tag.
    EXPECT_EQ(Text(ref->m_Name), Text(tag->m_FontName));

    // Without a header the reference carries no catalogue data.
    EXPECT_EQ(ref->m_LibraryItemId, 0);
    EXPECT_EQ(Text(ref->m_HeaderTextA), "");

    // With one, it takes the design id, the artist and the category.
    auto* header = new CQV_MivoDigiFile_TagHeader();
    // The same package is saved a second time under another name. The artist and category travel
    // in the header, while the design id is a field of the package itself; in the reference they
    // arrive as m_HeaderTextA, m_HeaderTextB and m_LibraryItemId.
    header->SetArtist(CQV_String("Ada Type"));
    header->SetCategory(CQV_String("Script"));
    package.SetHeader(header);
    package.m_DesignId = 4242;
    const std::string withHeader = dir.File("dejavu-header.mivofont");
    ASSERT_TRUE(package.Save(CQV_Path(withHeader), 0));
    CQV_MivoDigiFont again;
    ASSERT_TRUE(again.Load(CQV_Path(withHeader), kMivoDigiReadMainOnly)) << again.GetErrorText();
    std::unique_ptr<CQV_MivoFontRef> named(again.CreateFontRef());
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->m_LibraryItemId, 4242);
    EXPECT_EQ(Text(named->m_HeaderTextA), "Ada Type");
    EXPECT_EQ(Text(named->m_HeaderTextB), "Script");

    // A font package without its font tag gives no reference.
    CQV_MivoDigiFont empty;
    empty.SetKind(3);
    const std::string emptyPath = dir.File("empty.mivofont");
    ASSERT_TRUE(empty.Save(CQV_Path(emptyPath), 0));
    CQV_MivoDigiFont none;
    // Loading succeeds even though the font tag is absent. Only the null from CreateFontRef tells,
    // so a successful Load does not promise a reference.
    ASSERT_TRUE(none.Load(CQV_Path(emptyPath), kMivoDigiReadMainOnly));
    EXPECT_EQ(none.CreateFontRef(), nullptr);
}

TEST(DigiFontPackage, ADamagedPackageStaysOutOfTheList)
{
    XmlTestDir dir;
    std::filesystem::create_directory(dir.File("fonts"));
    // The file carries the package extension, so it is its content that has to keep it out of the
    // list.
    XmlTestDir::Write(dir.File("fonts/bad.mivofont"), "FMIVO and then nothing");
    CQV_MivoFontList list;
    // The return value is left open; the test only requires that no entry appears.
    list.LoadFontFiles(CQV_Path(dir.File("fonts")), nullptr, 0);
    EXPECT_TRUE(list.m_AllFonts.empty());
}

}  // namespace

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/support/RunCommand.h"
#include "tests/support/TestPaths.h"
#include "toolkit/graphics/CQV_Image.h"

namespace digi_font_package {

std::string Words(const CQV_String& s) { return s.GetString() ? s.GetString() : ""; }

// The independent package reader (written from the tag layout) with the pictures it
// finds dumped into a folder.
std::string DumpPackage(const std::string& file, const std::string& folder, int* pStatus)
{
    // The paths stand in single quotes so that spaces in them survive. The tool's output is
    // returned and its exit status goes to pStatus.
    return mivora_test::RunCommand(std::string("/usr/bin/python3 '") +
                                       MivoraTestPath("tests/app/records/package_tool.py") + "' dump '" + file +
                                       "' '" + folder + "'",
                                   pStatus);
}

// A font file stored with its name, its bytes and a one-inch picture of "abcdeABCDE"
// in the font, which the independent reader finds where the layout puts it and PIL
// decodes; read back, the tag gives a reference to the package's font and the picture.
TEST(DigiFontPackage, AFontFileIsStoredWithAPictureOfItsLetters)
{
    Mivo_InstallDigiFontRefHook();
    XmlTestDir dir;
    auto* tag = new CQV_MivoDigiFile_TagContentFont();
    ASSERT_TRUE(tag->SetFromFile(CQV_Path(kDejaVuSans)));
    EXPECT_EQ(Words(tag->m_FileName), "DejaVuSans.ttf");
    EXPECT_EQ(tag->m_nThumbType, 3);
    EXPECT_EQ(tag->m_nThumbHeight, 96);
    // Ten letters one inch high are several inches wide.
    EXPECT_GT(tag->m_nThumbWidth, 3 * 96);
    ASSERT_NE(tag->m_pThumbData, nullptr);
    ASSERT_GT(tag->m_nThumbSize, 0u);
    // Name and width are noted before the tag is handed over; everything read back later is
    // compared with these two values.
    const std::string fontName = Words(tag->m_FontName);
    const int width = tag->m_nThumbWidth;
    CQV_MivoDigiFont package;
    package.SetKind(3);
    package.SetContentFont(tag);
    const std::string path = dir.File("dejavu.mivofont");
    ASSERT_TRUE(package.Save(CQV_Path(path), 0));

    // The folder starts empty, so the search for the picture further down sees only what the tool
    // wrote.
    std::filesystem::create_directory(dir.File("dump"));
    int status = -1;
    const std::string out = DumpPackage(path, dir.File("dump"), &status);
    ASSERT_EQ(status, 0) << out;
    // The first text holds the stored fields and the second the size of the picture itself, so
    // both must agree with the tag. For a width of 600 they are ".font_thumb 3 600 96 " and
    // ".font_thumb_picture png 600 96". The closing space or line break keeps 96 from matching a
    // longer number such as 960.
    EXPECT_NE(out.find(".font_thumb 3 " + std::to_string(width) + " 96 "), std::string::npos) << out;
    EXPECT_NE(out.find(".font_thumb_picture png " + std::to_string(width) + " 96\n"), std::string::npos) << out;
    EXPECT_NE(out.find(".font_name " + fontName + "\n"), std::string::npos) << out;
    // Dark letters on white: ink in the middle band, none in the corners.
    std::string shot;
    for (const auto& entry : std::filesystem::directory_iterator(dir.File("dump")))
        if (entry.path().string().find("font_thumb") != std::string::npos)
            shot = entry.path().string();
    ASSERT_FALSE(shot.empty()) << out;
    // Setting MIVORA_KEEP_SHOTS keeps a copy of the picture to look at after the temporary folder
    // is gone. Overwriting lets repeated runs succeed.
    if (std::getenv("MIVORA_KEEP_SHOTS"))
        std::filesystem::copy_file(shot, "/tmp/font-tag-thumbnail.png", std::filesystem::copy_options::overwrite_existing);
    // The script turns the picture to grey, where 0 is black and 255 white, and prints width,
    // height, the share of pixels below 128 in percent, and two opposite corners. In a 600 by 96
    // picture 9000 dark pixels out of 57600 give 15.6, printed as 16.
    const std::string ink = mivora_test::RunCommand(
        "/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + shot +
            "').convert('L'); w, h = im.size; px = im.load(); "
            "dark = sum(1 for y in range(h) for x in range(w) if px[x, y] < 128); "
            "print(w, h, round(100.0 * dark / (w * h)), px[0, 0], px[w - 1, h - 1])\"",
        &status);
    ASSERT_EQ(status, 0) << ink;
    int w = 0, h = 0, percent = 0, corner1 = 0, corner2 = 0;
    ASSERT_EQ(std::sscanf(ink.c_str(), "%d %d %d %d %d", &w, &h, &percent, &corner1, &corner2), 5) << ink;
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, 96);
    // The range is wide on purpose of telling text from no text: a blank picture gives 0 and a
    // solid black one 100, and both fail.
    EXPECT_GE(percent, 5) << ink;
    EXPECT_LE(percent, 60) << ink;
    EXPECT_EQ(corner1, 255);
    EXPECT_EQ(corner2, 255);

    CQV_MivoDigiFont listing;
    ASSERT_TRUE(listing.Load(CQV_Path(path), 1)) << listing.GetErrorText();
    CQV_MivoDigiFile_TagContentFont* read = listing.GetContentFont();
    ASSERT_NE(read, nullptr);
    // Read with mode 1, the tag comes without the font bytes, yet the reference and the thumbnail
    // below can still be had from it.
    EXPECT_EQ(read->m_pFontData, nullptr);
    // With false the tag keeps the reference, so this pointer must not be deleted. With true the
    // same object passes to the caller, and after that the tag has none to give.
    CQV_MivoFontRef* kept = read->DetachFontRef(false);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->m_Source, CQV_MivoFontRef::kSourceDigi);
    EXPECT_EQ(kept->m_Path.GetPathString(), path);
    EXPECT_EQ(Words(kept->m_Name), fontName);
    std::unique_ptr<CQV_MivoFontRef> taken(read->DetachFontRef(true));
    EXPECT_EQ(taken.get(), kept);
    EXPECT_EQ(read->DetachFontRef(false), nullptr);
    std::unique_ptr<CQV_Image> picture(read->LoadThumbnail(CQV_Path(path)));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(int(picture->GetWidth()), width);
    EXPECT_EQ(int(picture->GetHeight()), 96);

    // With the content, the font's own bytes come first in the stored block.
    CQV_MivoDigiFont whole;
    ASSERT_TRUE(whole.Load(CQV_Path(path), kMivoDigiReadObjects)) << whole.GetErrorText();
    const int64_t size = whole.GetContentFont()->m_nFontDataSize;
    std::unique_ptr<uint8_t[]> bytes(whole.GetContentFont()->DetachFontData(true));
    ASSERT_NE(bytes, nullptr);
    const std::string file = XmlTestDir::Read(kDejaVuSans);
    // Must hold before the comparison below, which reads as many bytes from the stored block as
    // the font file is long.
    ASSERT_GE(size, int64_t(file.size()) + 48);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.get()), file.size()), file);
}

// What is no font is refused, and the tag names no file.
TEST(DigiFontPackage, AFileThatIsNoFontIsRefused)
{
    Mivo_InstallDigiFontRefHook();
    XmlTestDir dir;
    // The name ends in .ttf but the content is plain text, so the extension alone must not be
    // enough.
    XmlTestDir::Write(dir.File("notes.ttf"), "these are not the outlines of a font");
    CQV_MivoDigiFile_TagContentFont tag;
    EXPECT_FALSE(tag.SetFromFile(CQV_Path(dir.File("notes.ttf"))));
    EXPECT_TRUE(tag.m_Path.GetPathString().empty());
    EXPECT_FALSE(tag.SetFromFile(CQV_Path(dir.File("missing.ttf"))));
    EXPECT_EQ(tag.m_pThumbData, nullptr);
}

}  // namespace digi_font_package

#include "app/document/CQV_MivoDigiFontPackage.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "tests/app/document/CQV_MivoTextTestHelpers.h"
#include "tests/toolkit/core/XmlTestDir_p.h"

namespace {

std::string Text(const CQV_String& s) { return s.GetString() ? s.GetString() : ""; }

TEST(DigiFontPackage, APackageInTheFontsFolderJoinsTheListAndDrawsLikeItsFile)
{
    XmlTestDir dir;
    std::filesystem::create_directory(dir.File("fonts"));
    CQV_MivoDigiFont package;
    package.SetKind(3);
    auto* tag = new CQV_MivoDigiFile_TagContentFont();
    ASSERT_TRUE(Mivo_SetFontTagFromFile(*tag, CQV_Path(kDejaVuSans)));
    package.SetContentFont(tag);
    auto* header = new CQV_MivoDigiFile_TagHeader();
    header->SetTitle(CQV_String("DejaVu"));
    package.SetHeader(header);
    const std::string path = dir.File("fonts/dejavu.mivofont");
    ASSERT_TRUE(package.Save(CQV_Path(path), 0));

    CQV_MivoFontList list;
    ASSERT_TRUE(list.LoadFontFiles(CQV_Path(dir.File("fonts")), nullptr, 0));
    ASSERT_EQ(list.m_AllFonts.size(), 1u);
    CQV_MivoFontRef* digi = list.m_AllFonts[0];
    EXPECT_EQ(digi->m_Source, CQV_MivoFontRef::kSourceDigi);
    CQV_MivoFontRef file;
    ASSERT_TRUE(file.SetFontFile(CQV_Path(kDejaVuSans)));
    EXPECT_EQ(std::string(digi->m_Name.GetString()), std::string(file.m_Name.GetString()));
    for (uint16_t c : {'A', 'g', '&'}) {
        std::unique_ptr<CQV_MivoObjectGlyph> a(NewGlyph(c, digi));
        std::unique_ptr<CQV_MivoObjectGlyph> b(NewGlyph(c, &file));
        ASSERT_TRUE(a && b);
        ASSERT_GT(b->GetSubPathCount(), 0);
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
    std::unique_ptr<CQV_MivoFontRef> ref(back.CreateFontRef());
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->m_Source, CQV_MivoFontRef::kSourceDigi);
    EXPECT_EQ(ref->m_Path.GetPathString(), path);
    EXPECT_EQ(Text(ref->m_Name), Text(tag->m_FontName));

    // Without a header the reference carries no catalogue data.
    EXPECT_EQ(ref->m_LibraryItemId, 0);
    EXPECT_EQ(Text(ref->m_HeaderTextA), "");

    // With one, it takes the design id, the artist and the category.
    auto* header = new CQV_MivoDigiFile_TagHeader();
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
    ASSERT_TRUE(none.Load(CQV_Path(emptyPath), kMivoDigiReadMainOnly));
    EXPECT_EQ(none.CreateFontRef(), nullptr);
}

TEST(DigiFontPackage, ADamagedPackageStaysOutOfTheList)
{
    XmlTestDir dir;
    std::filesystem::create_directory(dir.File("fonts"));
    XmlTestDir::Write(dir.File("fonts/bad.mivofont"), "FMIVO and then nothing");
    CQV_MivoFontList list;
    list.LoadFontFiles(CQV_Path(dir.File("fonts")), nullptr, 0);
    EXPECT_TRUE(list.m_AllFonts.empty());
}

}  // namespace

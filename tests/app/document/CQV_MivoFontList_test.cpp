#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "CQV_MivoTextTestHelpers.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoPage.h"

namespace fs = std::filesystem;

namespace {

std::unique_ptr<CQV_MivoFontRef> Named(const char* name)
{
    auto f = std::make_unique<CQV_MivoFontRef>();
    f->SetFontFile(CQV_Path(kDejaVuSans));
    f->SetName(name);
    return f;
}

}  // namespace

TEST(FontList, SystemFontsFindTheInstalledFamilies)
{
    CQV_MivoFontList list;
    ASSERT_TRUE(list.LoadSystemFonts(0));
    list.RemoveDuplicates();
    EXPECT_EQ(Mivo_GetCurrentFontList(), &list);
    for (const char* name : {"DejaVu Sans", "DejaVu Sans Bold", "Liberation Sans", "Liberation Serif Italic"}) {
        SCOPED_TRACE(name);
        CQV_MivoFontRef* f = list.FindByName(name, 0);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->m_Source, CQV_MivoFontRef::kSourceSystem);
    }
    for (long i = 1; i < list.GetCount(0); ++i) {
        EXPECT_LE(strcasecmp(list.GetAt(i - 1, 0)->m_Name.GetString(), list.GetAt(i, 0)->m_Name.GetString()), 0);
        EXPECT_FALSE(list.GetAt(i - 1, 0)->m_Name.IsEqual(list.GetAt(i, 0)->m_Name, true));
    }
    EXPECT_EQ(list.GetAt(-1, 0), nullptr);
    EXPECT_EQ(list.GetAt(list.GetCount(0), 0), nullptr);
    EXPECT_EQ(list.FindByInitial('L', 0), list.IndexOfName("Liberation Mono", 0));
}

TEST(FontList, FontFolderKeepsOneFaceOfEachName)
{
    char tmpl[] = "/tmp/mivora_fontlist_XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    fs::copy_file(kDejaVuSans, dir / "a.ttf");
    fs::copy_file(kDejaVuSans, dir / "b.TTF");  // same family and style
    fs::copy_file(kLiberationSans, dir / "c.otf");
    fs::copy_file(kDejaVuSans, dir / "notes.txt");
    CQV_MivoFontList list;
    ASSERT_TRUE(list.LoadFontFiles(CQV_Path(dir.string()), nullptr, 0));
    ASSERT_EQ(list.GetCount(0), 2);
    EXPECT_STREQ(list.GetAt(0, 0)->m_Name.GetString(), "DejaVu Sans Book");
    EXPECT_STREQ(list.GetAt(1, 0)->m_Name.GetString(), "Liberation Sans Regular");
    ASSERT_TRUE(list.LoadFontFiles(CQV_Path(dir.string()), nullptr, 1));  // appending
    EXPECT_EQ(list.GetCount(0), 2);
    fs::remove_all(dir);
}

TEST(FontList, FavouritesAreUniqueByName)
{
    CQV_MivoFontList list;
    auto f = Named("Zeta");
    auto g = Named("Alpha");
    EXPECT_EQ(list.AddFavourite(f.get()), 0);
    EXPECT_EQ(list.AddFavourite(f.get()), -1);
    EXPECT_EQ(list.AddFavourite(g.get()), 0);  // sorted before Zeta
    EXPECT_EQ(list.RemoveFavourite(f.get()), 1);
    EXPECT_EQ(list.RemoveFavourite(f.get()), -1);
    EXPECT_EQ(list.AddFavourite(nullptr), -1);
}

TEST(FontList, DocumentFontLeavesAfterItsLastUse)
{
    CQV_MivoFontList list;
    CQV_MivoObjectGroupText text;
    for (char c : std::string("abc"))
        text.AddGlyph(NewGlyph(static_cast<uint16_t>(c)), nullptr);
    list.CollectDocumentFonts(&text);
    ASSERT_EQ(list.GetCount(2), 1);
    const CQV_MivoFontRef& font = text.GetGlyph(0)->Font();
    EXPECT_EQ(list.ReleaseDocumentFont(&font), 0);
    EXPECT_EQ(list.ReleaseDocumentFont(&font), 0);
    EXPECT_EQ(list.GetCount(2), 1);
    EXPECT_EQ(list.ReleaseDocumentFont(&font), 0);
    EXPECT_EQ(list.GetCount(2), 0);
    EXPECT_EQ(list.ReleaseDocumentFont(&font), -1);
}

TEST(FontList, RecentFontsAreCutToTwentyBeforeEachInsertion)
{
    CQV_MivoFontList list;
    for (int i = 0; i < 22; ++i) {
        auto f = Named(("Font " + std::to_string(i)).c_str());
        const long last = list.AddRecentFont(f.get());
        EXPECT_EQ(last, std::min(i, 20));
    }
    EXPECT_EQ(list.GetCount(3), 21);
    EXPECT_STREQ(list.GetAt(0, 3)->m_Name.GetString(), "Font 21");
    auto again = Named("Font 21");
    EXPECT_EQ(list.AddRecentFont(again.get()), -1);
}

// Regression: "Helvetica", "Verdana", "Futura" and unknown names reopened as
// entry 1 of the list, an arbitrary face.
TEST(FontList, MissingFontFallsBackToTheFaceAUserExpects)
{
    CQV_MivoFontList list;
    list.LoadSystemFonts(0);
    list.RemoveDuplicates();
    struct Case {
        const char* saved;
        const char* expected;
    } cases[] = {
        {"ArialMT", "Liberation Sans"},  // a saved macOS name finds its installed metric twin
        {"Helvetica", "Nimbus Sans"},
        {"Verdana", "Liberation Sans"},  // no alias: "Arial" as the files of old did
        {"Futura", "Liberation Sans"},
        {"No Such Font At All", "Liberation Sans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        CQV_MivoFontRef* f = list.ResolveSavedName(c.saved);
        ASSERT_TRUE(f);
        EXPECT_STREQ(f->m_Name.GetString(), c.expected);
    }
    // Nimbus Sans goes by one name, in its OpenType file.
    CQV_MivoFontRef* nimbus = list.FindByName("Nimbus Sans", 0);
    ASSERT_TRUE(nimbus && nimbus->m_CTFont);
    EXPECT_TRUE(nimbus->m_CTFont->m_File.ends_with("NimbusSans-Regular.otf")) << nimbus->m_CTFont->m_File;
    EXPECT_EQ(list.FindByName("Nimbus Sans Regular", 0), nullptr);

    // Without "Arial" or "Helvetica" in reach the default sans-serif face is used.
    CQV_MivoFontList few;
    for (const char* ps : {"DejaVuSans", "C059-BdIta", "P052-Roman"}) {
        auto* f = new CQV_MivoFontRef();
        f->SetSystemFontByCFString(ps);
        few.m_AllFonts.push_back(f);
    }
    CQV_MivoFontRef* f = few.ResolveSavedName("Helvetica");
    ASSERT_TRUE(f);
    EXPECT_STREQ(f->m_Name.GetString(), "DejaVu Sans");
    CQV_MivoFontList empty;
    EXPECT_EQ(empty.ResolveSavedName("Anything"), nullptr);
}

TEST(FontList, DestroyedListIsNoLongerCurrent)
{
    {
        CQV_MivoFontList list;
        list.AddFontFiles({CQV_Path(kDejaVuSans)}, 0);
        EXPECT_EQ(Mivo_GetCurrentFontList(), &list);
    }
    // Regression: readers kept resolving names against a deleted list.
    EXPECT_EQ(Mivo_GetCurrentFontList(), nullptr);
}

#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"

namespace {

std::string WriteFont(const CQV_MivoFontRef& f)
{
    CQV_XmlWriterMemory w;
    CQV_FileWriterSettings settings;
    settings.bWriteDeclaration = false;
    w.Open(settings);
    Mivo_WriteFontElement(w, f);
    w.Close();
    return std::string(reinterpret_cast<const char*>(w.m_pBuffer), static_cast<size_t>(w.GetLength()));
}

bool ReadFont(const std::string& xml, CQV_MivoFontRef& f, int version)
{
    CQV_XmlReader r;
    if (!r.OpenMemory(xml.data(), static_cast<int>(xml.size())))
        return false;
    CQV_XmlNodeHandle root;
    EXPECT_TRUE(r.GetRootElement(root));
    return Mivo_ReadFontElement(root, f, version);
}

}  // namespace

TEST(FontElement, WritesTheFourAttributesAndNoPath)
{
    CQV_MivoFontRef f;
    f.SetFontFile(CQV_Path(kDejaVuSans));
    f.SetName("A & B");
    f.SetBold(true);
    const std::string expected = "<font src=\"file\" name=\"A &amp; B\" bold=\"true\" italic=\"false\" >\n</font>\n";
    EXPECT_EQ(WriteFont(f).rfind(expected, 0), 0u);
}

TEST(FontElement, MissingNameFallsBackInNewerVersionsOnly)
{
    CQV_MivoFontList list;
    list.LoadSystemFonts(0);
    list.RemoveDuplicates();
    auto* arial = new CQV_MivoFontRef();
    arial->SetSystemFont("LiberationSans");
    arial->SetName("Arial");
    list.m_AllFonts.push_back(arial);
    const std::string xml = "<font src=\"file\" name=\"Not Installed\" bold=\"TRUE\" italic=\"yes\" ></font>";
    CQV_MivoFontRef f;
    EXPECT_TRUE(ReadFont(xml, f, 5));
    // The entry named "Arial" was found; assigning it re-creates its system font,
    // whose full name the reference then carries.
    EXPECT_STREQ(f.m_CoreTextName.GetString(), "LiberationSans");
    EXPECT_EQ(f.m_Source, CQV_MivoFontRef::kSourceSystem);
    EXPECT_TRUE(f.m_Bold);
    EXPECT_FALSE(f.m_Italic);
    CQV_MivoFontRef old;
    EXPECT_FALSE(ReadFont(xml, old, 3));
    EXPECT_EQ(old.m_Source, CQV_MivoFontRef::kSourceFile);  // only "src" was taken
    CQV_MivoFontRef found;
    EXPECT_TRUE(ReadFont("<font src=\"sys\" name=\"DejaVu Sans\" bold=\"false\" italic=\"false\" ></font>", found, 3));
    EXPECT_STREQ(found.m_Name.GetString(), "DejaVu Sans");
}

// Fault: deleting layers ignored the font list, so the fonts of deleted texts stayed
// counted as used by the document.
TEST(FontList, DeletedTextsGiveTheirFontsBack)
{
    struct Case {
        const char* name;
        bool all;
    } cases[] = {{"delete one layer", false}, {"delete all layers", true}};
    for (const Case& c : cases) {
        CQV_MivoData doc{nullptr};
        auto* page = new CQV_MivoPage(&doc);
        doc.AddPage(page);
        auto* text = new CQV_MivoObjectGroupText();
        for (char ch : std::string("ab"))
            text->AddGlyph(NewGlyph(static_cast<uint16_t>(ch)), nullptr);
        auto* group = new CQV_MivoObjectGroup();
        group->AddChild(text);
        page->AddObject(group, 0, nullptr);
        CQV_MivoFontList list;
        list.CollectDocumentFonts(page->m_pRoot);
        ASSERT_EQ(list.GetCount(2), 1) << c.name;
        if (c.all)
            page->DeleteAllLayers(&list);
        else
            ASSERT_TRUE(page->DeleteLayer(group, &list, nullptr));
        EXPECT_EQ(list.GetCount(2), 0) << c.name;
        EXPECT_TRUE(page->IsEmpty()) << c.name;
    }
}

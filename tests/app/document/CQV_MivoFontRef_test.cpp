#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "CQV_MivoTextTestHelpers.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoShapeList.h"
#include "tests/support/TestTempDir.h"

namespace fs = std::filesystem;

namespace {

using mivora_test::TempDir;

}  // namespace

TEST(FontRef, FontFileGivesFamilyAndStyleNameAndHeader)
{
    CQV_MivoFontRef f;
    ASSERT_TRUE(f.SetFontFile(CQV_Path(kDejaVuSans)));
    EXPECT_EQ(f.m_Source, CQV_MivoFontRef::kSourceFile);
    EXPECT_STREQ(f.m_Name.GetString(), "DejaVu Sans Book");
    EXPECT_DOUBLE_EQ(f.m_UnitsPerEm, 2048);
    EXPECT_DOUBLE_EQ(f.m_FaceAscender, 1901);
    EXPECT_DOUBLE_EQ(f.m_FaceDescender, -483);
    EXPECT_TRUE(f.IsFileFont());
    EXPECT_FALSE(f.m_SingleStroke);
}

TEST(FontRef, MissingFileLeavesAnEmptyReference)
{
    CQV_MivoFontRef f;
    EXPECT_FALSE(f.SetFontFile(CQV_Path("/nonexistent/font.ttf")));
    EXPECT_EQ(f.m_Source, CQV_MivoFontRef::kSourceNone);
    EXPECT_FALSE(f.SetDigiFont(CQV_Path("/nonexistent/font.mivofont")));
    EXPECT_EQ(f.m_Source, CQV_MivoFontRef::kSourceNone);
}

TEST(FontRef, UnreadableFontFileFailsWithTheSourceSet)
{
    TempDir dir;
    const std::string bad = dir.File("broken.ttf");
    FILE* out = std::fopen(bad.c_str(), "wb");
    std::fputs("not a font", out);
    std::fclose(out);
    CQV_MivoFontRef f;
    EXPECT_FALSE(f.SetFontFile(CQV_Path(bad)));
    EXPECT_EQ(f.m_Source, CQV_MivoFontRef::kSourceFile);
}

TEST(FontRef, OpfExtensionInCapitalsIsSingleStrokeAndTheFlagFollowsTheFont)
{
    TempDir dir;
    const std::string opf = dir.Copy(kDejaVuSans, "stroke.OPF");
    CQV_MivoFontRef f;
    ASSERT_TRUE(f.SetFontFile(CQV_Path(opf)));
    EXPECT_TRUE(f.m_SingleStroke);
    // Regression: the flag stuck after re-pointing the reference at another font, so
    // glyphs of an ordinary font came out unfilled and open.
    ASSERT_TRUE(f.SetFontFile(CQV_Path(kDejaVuSans)));
    EXPECT_FALSE(f.m_SingleStroke);
    ASSERT_TRUE(f.SetFontFile(CQV_Path(opf)));
    f.SetSystemFont("DejaVuSans");
    EXPECT_FALSE(f.m_SingleStroke);
}

TEST(FontRef, SingleStrokeGlyphsStayOpenAndUnfilled)
{
    TempDir dir;
    CQV_MivoFontRef stroke, normal;
    ASSERT_TRUE(stroke.SetFontFile(CQV_Path(dir.Copy(kDejaVuSans, "s.opf"))));
    ASSERT_TRUE(normal.SetFontFile(CQV_Path(dir.Copy(kDejaVuSans, "s.ttf"))));
    std::unique_ptr<CQV_MivoObjectGlyph> open(NewGlyph('L', &stroke)), closed(NewGlyph('L', &normal));
    ASSERT_TRUE(open && closed);
    EXPECT_EQ(open->m_FillType, 0);
    ASSERT_EQ(open->GetSubPathCount(), 1);
    EXPECT_FALSE(open->m_PathList.GetSubPath(0)->IsClosed());
    EXPECT_TRUE(closed->m_PathList.GetSubPath(0)->IsClosed());
}

TEST(FontRef, TwentyOneFilesEvictTheLeastRecentFace)
{
    TempDir dir;
    std::vector<std::unique_ptr<CQV_MivoFontRef>> refs;
    for (int i = 0; i < 21; ++i) {
        auto f = std::make_unique<CQV_MivoFontRef>();
        ASSERT_TRUE(f->SetFontFile(CQV_Path(dir.Copy(kDejaVuSans, "f" + std::to_string(i) + ".ttf"))));
        ASSERT_TRUE(f->GetFreeTypeFace(nullptr));
        refs.push_back(std::move(f));
    }
    EXPECT_LE(Mivo_GetFontFaceCache()->GetCount(), CQV_MivoFontFaceCache::kMaxEntries);
    EXPECT_EQ(refs[0]->m_Face, nullptr);  // closed; reopened on next use
    EXPECT_NE(refs[20]->m_Face, nullptr);
    EXPECT_TRUE(refs[0]->GetFreeTypeFace(nullptr));
    EXPECT_NE(refs[0]->m_Face, nullptr);
}

TEST(FontRef, AssignResetsTheSizeAndCopyFromKeepsIt)
{
    CQV_MivoFontRef sys;
    sys.SetSystemFont("DejaVuSans");
    sys.SetSize(40);
    CQV_MivoFontRef a;
    a.Assign(sys);
    EXPECT_EQ(a.m_FontSize, 96);
    EXPECT_EQ(a.m_Source, CQV_MivoFontRef::kSourceSystem);
    CQV_MivoFontRef b;
    b.CopyFrom(sys, 0);
    EXPECT_EQ(b.m_FontSize, 40);
    b.CopyFrom(sys, 12);
    EXPECT_EQ(b.m_FontSize, 12);

    CQV_MivoFontRef file;
    file.SetFontFile(CQV_Path(kDejaVuSans));
    CQV_MivoFontRef c;
    c.SetSize(50);
    c.CopyFrom(file, 12);
    EXPECT_EQ(c.m_FontSize, 50);
    EXPECT_FALSE(c.Differs(file));
    EXPECT_TRUE(c.IsSameFont(file));
}

// Fault pinned: every copy of a file font looked at the file again (one file-system
// call per glyph built). A copy takes the header values as they are, and a file that
// vanished since still names the same font.
TEST(FontRef, CopyOfAFileFontKeepsItsHeaderEvenWhenTheFileIsGone)
{
    TempDir dir;
    const std::string file = dir.Copy(kDejaVuSans, "copy.ttf");
    CQV_MivoFontRef source;
    ASSERT_TRUE(source.SetFontFile(CQV_Path(file)));
    struct Case {
        const char* name;
        bool removeFile;
    };
    for (const Case& c : {Case{"file present", false}, Case{"file removed", true}}) {
        SCOPED_TRACE(c.name);
        if (c.removeFile)
            fs::remove(file);
        CQV_MivoFontRef copy(source);
        EXPECT_EQ(copy.m_Source, CQV_MivoFontRef::kSourceFile);
        EXPECT_EQ(copy.m_Path.GetPathString(), file);
        EXPECT_STREQ(copy.m_Name.GetString(), "DejaVu Sans Book");
        EXPECT_DOUBLE_EQ(copy.m_UnitsPerEm, 2048);
        EXPECT_DOUBLE_EQ(copy.m_FaceAscender, 1901);
        EXPECT_DOUBLE_EQ(copy.m_FaceDescender, -483);
        EXPECT_TRUE(copy.IsSameFont(source));
    }
}

TEST(FontRef, SystemFontsResolveThroughFontconfigAliases)
{
    struct Case {
        const char* name;
        const char* display;
    } cases[] = {
        {"DejaVuSans", "DejaVu Sans"},
        {"LiberationSans", "Liberation Sans"},
        {"ArialMT", "Liberation Sans"},  // a saved macOS name finds its metric twin
        {"Arial-BoldMT", "Liberation Sans Bold"},
        {"Helvetica", "Nimbus Sans"},
        {"NimbusSans-Regular", "Nimbus Sans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoFontRef f;
        EXPECT_TRUE(f.SetSystemFontByCFString(c.name));
        EXPECT_STREQ(f.m_Name.GetString(), c.display);
        EXPECT_STREQ(f.m_CoreTextName.GetString(), c.name);
        // Regression: the Type 1 file of a family was taken before its OpenType file.
        ASSERT_TRUE(f.m_CTFont);
        const std::string file = f.m_CTFont->m_File;
        EXPECT_TRUE(file.ends_with(".ttf") || file.ends_with(".otf")) << file;
    }
}

// Regression: a name that did not resolve built a face-less reference whose
// glyphs were invisible with zero advance.
TEST(FontRef, UnknownSystemNamesDrawInTheDefaultSansFace)
{
    for (const char* name : {"Verdana", "Futura", "NoSuchFontAnywhere", ""}) {
        SCOPED_TRACE(name);
        CQV_MivoFontRef f;
        EXPECT_TRUE(f.SetSystemFont(name));
        EXPECT_STREQ(f.m_Name.GetString(), "DejaVu Sans");
        double a, d, l;
        EXPECT_TRUE(f.GetMetrics(a, d, l, nullptr));
        std::unique_ptr<CQV_MivoObjectGlyph> g(NewGlyph('H', &f));
        ASSERT_TRUE(g);
        EXPECT_GT(g->m_AdvanceWidth, 0);
    }
}

TEST(FontRef, BoldStyleOfASystemFontPicksTheBoldFace)
{
    CQV_MivoFontRef f;
    f.SetBold(true);
    f.SetSystemFont("DejaVuSans");
    EXPECT_STREQ(f.m_Name.GetString(), "DejaVu Sans Bold");
}

TEST(FontRef, CharacterSetOfAFontFile)
{
    CQV_MivoFontRef f;
    f.SetFontFile(CQV_Path(kDejaVuSans));
    CQV_MivoFontCharacterSet* set = f.GetCharacterSet();
    const long n = set->Build(f);
    EXPECT_GT(n, 1000);
    EXPECT_EQ(set->GetAt(-1), 0);
    EXPECT_EQ(set->GetAt(n), 0);
    bool hasA = false;
    for (long i = 0; i < n; ++i)
        hasA = hasA || set->GetAt(i) == 'A';
    EXPECT_TRUE(hasA);
    CQV_MivoFontRef digi;  // no face when the file is no package: the codes 0..254
    digi.SetDigiFont(CQV_Path(kDejaVuSans));
    EXPECT_EQ(digi.GetCharacterSet()->Build(digi), 255);
}

TEST(FontRef, GlyphsBuildSafelyFromSeveralThreads)
{
    // Regression: the face cache and the FreeType handle were shared without a lock,
    // so readers on worker threads raced the main thread (faces evicted in use).
    TempDir dir;
    std::vector<std::string> files;
    for (int i = 0; i < 24; ++i)
        files.push_back(dir.Copy(kDejaVuSans, "t" + std::to_string(i) + ".ttf"));
    auto work = [&](int seed) {
        for (int k = 0; k < 60; ++k) {
            CQV_MivoFontRef f;
            if (!f.SetFontFile(CQV_Path(files[static_cast<size_t>((k * 7 + seed) % 24)])))
                continue;
            std::unique_ptr<CQV_MivoObjectGlyph> g(NewGlyph(static_cast<uint16_t>('A' + k % 26), &f));
            EXPECT_TRUE(g);
            if (g) {
                EXPECT_GT(g->GetSubPathCount(), 0);
            }
        }
    };
    std::thread t1(work, 1), t2(work, 5), t3(work, 11);
    t1.join();
    t2.join();
    t3.join();
}

namespace {

// Fontconfig keeps its parsed configuration until FcFini; release it when the
// tests end so the leak checker sees only our own allocations.
class FontconfigEnvironment : public ::testing::Environment {
public:
    void TearDown() override { FcFini(); }
};

[[maybe_unused]] const auto* g_FontconfigEnvironment =
    ::testing::AddGlobalTestEnvironment(new FontconfigEnvironment());

}  // namespace

TEST(FontGlyphShapes, BuiltOnceWithoutEmptyOrRepeatedOutlines)
{
    CQV_MivoFontRef font;
    ASSERT_TRUE(font.SetFontFile(CQV_Path(kDejaVuSans)));
    EXPECT_TRUE(font.LoadGlyphShapes(nullptr, false));
    CQV_MivoShapeList* cache = font.m_GlyphShapes;
    ASSERT_TRUE(cache);
    EXPECT_TRUE(font.LoadGlyphShapes(nullptr, false));
    EXPECT_EQ(font.m_GlyphShapes, cache);  // kept, not rebuilt

    std::vector<CQV_MivoObjectGlyph*> glyphs;
    for (long i = 0; CQV_MivoObject* shape = cache->GetDisplayItem(i); ++i)
        glyphs.push_back(dynamic_cast<CQV_MivoObjectGlyph*>(shape));
    for (CQV_MivoObjectGlyph* g : glyphs)
        ASSERT_TRUE(g);
    ASSERT_FALSE(glyphs.empty());
    EXPECT_LT(glyphs.size(), 255u);
    bool hasA = false;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        EXPECT_GT(glyphs[i]->GetSubPathCount(), 0);
        EXPECT_NE(glyphs[i]->m_Character, ' ');
        EXPECT_LT(glyphs[i]->m_Character, 255);
        if (i > 0) {
            EXPECT_FALSE(glyphs[i]->IsSameOutline(glyphs[i - 1]));
        }
        hasA = hasA || glyphs[i]->m_Character == 'A';
    }
    EXPECT_TRUE(hasA);
    // The control codes share the missing-glyph box: only the first of them stays.
    EXPECT_EQ(glyphs[0]->m_Character, 0);
    EXPECT_GT(glyphs[1]->m_Character, 32);

    font.ReleaseGlyphShapes();
    EXPECT_EQ(font.m_GlyphShapes, nullptr);
}

TEST(FontGlyphShapes, CharacterSetFlagUsesTheFontsOwnCharacters)
{
    CQV_MivoFontRef font;
    ASSERT_TRUE(font.SetFontFile(CQV_Path(kLiberationSans)));
    ASSERT_TRUE(font.LoadGlyphShapes(nullptr, true));
    bool beyondLatin1 = false;
    CQV_MivoShapeList* list = font.m_GlyphShapes;
    for (long i = 0; !beyondLatin1; ++i) {
        auto* g = dynamic_cast<CQV_MivoObjectGlyph*>(list->GetDisplayItem(i));
        if (!g)
            break;
        beyondLatin1 = g->m_Character > 255;
    }
    EXPECT_TRUE(beyondLatin1);
}

// A reference unlinked from the middle of its face's list lost the references after it.
TEST(FontRef, ReferencesLeaveTheirFaceInAnyOrder)
{
    TempDir dir;
    const std::string file = dir.Copy(kDejaVuSans, "own.ttf");
    CQV_MivoFontRef a, b, c;
    for (CQV_MivoFontRef* r : {&a, &b, &c}) {
        ASSERT_TRUE(r->SetFontFile(CQV_Path(file)));
        ASSERT_TRUE(r->GetFreeTypeFace(nullptr));
    }
    CQV_MivoFontFace* face = a.m_Face;
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(b.m_Face, face);
    EXPECT_EQ(c.m_Face, face);
    const int uses = face->m_UseCount;
    EXPECT_TRUE(a.GetFreeTypeFace(nullptr));  // registered once only
    EXPECT_EQ(face->m_UseCount, uses);
    b.ReleaseFace();
    b.ReleaseFace();
    EXPECT_EQ(b.m_Face, nullptr);
    EXPECT_EQ(face->m_UseCount, uses - 1);
    EXPECT_TRUE(b.GetFreeTypeFace(nullptr));
    EXPECT_EQ(face->m_UseCount, uses);
    for (CQV_MivoFontRef* r : {&a, &c, &b}) {
        r->ReleaseFace();
        EXPECT_EQ(r->m_Face, nullptr);
    }
    EXPECT_EQ(face->m_UseCount, uses - 3);
}

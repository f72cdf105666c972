/*
 * Checks version-4 project files in three ways: documents built in memory are saved and read back,
 * small hand-written bodies show which element names are accepted, and damaged copies of a saved
 * file must fail with a message or still load. V4Save and V4Load create a fresh writer or reader
 * per call, and a .vesk4 extension on the path goes with the version-4 body the tests look for.
 * V4Box gives objects of different types the same kind of outline, which V4Points turns into text
 * for comparison before and after a save.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoObjectCanvas.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/files/project/CQV_MivoVeskV4.h"
#include "tests/app/document/CQV_MivoTextTestHelpers.h"
#include "tests/support/TestTempDir.h"

namespace {

// Takes the bytes untranslated, so sizes, cuts and comparisons are exact. A file that cannot be
// opened reads as an empty string.
std::string V4Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Fills an object the caller has created, of whichever type, and returns it so that the call can
// be nested in AddChild. The id and x0 keep the boxes apart, and values such as 0.1 and 2/3 have
// no exact binary form, so they reveal any loss of digits in the file.
CQV_MivoObject* V4Box(CQV_MivoObject* o, uint64_t id, double x0)
{
    o->m_UniqueId = id;
    o->m_PathList.MoveTo(0, x0, 0.1);
    o->m_PathList.LineTo(x0 + 96.25, 1e-7);
    o->m_PathList.CurveTo(x0 + 3.0, 1e-9, x0 + 4.25, 12345.678, x0 - 7.5, 2.0 / 3.0);
    o->m_PathList.EndPath(1);
    return o;
}

// Prints both the kind and the node type of a point before its coordinates, so a node that comes
// back with another type counts as a difference even where the position is the same. Seventeen
// digits make equal text mean equal doubles.
std::string V4Points(const CQV_MivoObject* o)
{
    std::string s;
    for (const CQV_MivoSubPath* sp : o->m_PathList.SubPaths()) {
        s += "[";
        for (const CQV_MivoPoint* p : sp->m_Points) {
            char b[80];
            std::snprintf(b, sizeof b, " %d%d:%.17g,%.17g", p->kind, p->nodeType, p->savedX, p->savedY);
            s += b;
        }
        s += "]";
    }
    return s;
}

bool V4Save(const std::string& path, CQV_MivoData& doc, uint32_t flags = kMivoVeskSaveNoPreview)
{
    CQV_MivoVeskWriter writer;
    return writer.Save(CQV_Path(path), &doc, flags);
}

bool V4Load(const std::string& path, CQV_MivoData& doc)
{
    CQV_MivoVeskReader reader;
    return reader.Load(CQV_Path(path), &doc, 0);
}

}  // namespace

// Saved as version 4, a document comes back as version 5 would give it less the later
// features: a canvas as a plain shape, no clip mode, no glyph fit, no stone "aa".
TEST(VeskV4, RoundTripLosesOnlyTheLaterFeatures)
{
    mivora_test::TempDir dir;
    ScopedTextDocument scope;
    CQV_MivoData doc(nullptr);
    auto* page = new CQV_MivoPage(&doc);
    // Takes the opposite of what a new page has, whatever that is. Since version 4 does not store
    // guides, the page read back must show the new-page value, and a setting that slipped through
    // would differ from it.
    page->m_ShowGuides = !CQV_MivoPage(&doc).m_ShowGuides;
    CQV_MivoObject* shape = V4Box(new CQV_MivoObjectShape(), 5, 10);
    shape->SetName("kept");
    shape->m_Clip = 1;
    CQV_MivoRhinestoneSettings stones;
    // Turned on so that there is an "aa" value to lose; after reading, the rhinestone settings
    // must still exist but with this one false.
    stones.m_AutoAdjust = true;
    shape->SetRhinestone(&stones, false);
    page->m_pRoot->AddChild(shape);
    auto* group = new CQV_MivoObjectGroup();
    group->m_UniqueId = 10;
    group->AddChild(V4Box(new CQV_MivoObjectShape(), 11, 30));
    group->AddChild(V4Box(new CQV_MivoObjectShape(), 12, 40));
    page->m_pRoot->AddChild(group);
    auto* canvas = new CQV_MivoObjectCanvas();
    canvas->m_UniqueId = 20;
    V4Box(canvas, 20, 50);
    canvas->AddChild(V4Box(new CQV_MivoObjectShape(), 21, 60));
    page->m_pRoot->AddChild(canvas);
    auto* text = new CQV_MivoObjectGroupText();
    text->m_UniqueId = 30;
    Type(*text, "Ab");
    // A nonzero glyph fit for the writer to leave out. It comes back as 0, and the file must not
    // contain fixsm.
    static_cast<CQV_MivoObjectGlyph*>(text->m_Children.at(0))->m_FixScaleMode = 2;
    page->m_pRoot->AddChild(text);
    doc.AddPage(page);

    const std::string first = dir.File("a.vesk4"), second = dir.File("b.vesk4");
    ASSERT_TRUE(V4Save(first, doc));
    ASSERT_TRUE(V4Save(second, doc));
    const std::string bytes = V4Slurp(first);
    EXPECT_EQ(std::system(("xmllint --noout " + first).c_str()), 0);
    EXPECT_NE(bytes.find("<mivo4_data "), std::string::npos);
    for (const char* gone : {"<pth", "<mivo5_data", "group_canvas", "<guides", "clip=", "fixsm=", " aa="})
        EXPECT_EQ(bytes.find(gone), std::string::npos) << gone;
    EXPECT_NE(bytes.find("<object_group"), std::string::npos);
    // The space after the name matters: without it, the search could be met by "path_list" alone
    // and would say nothing about the sub-path element.
    EXPECT_NE(bytes.find("<path "), std::string::npos);

    // Both files are read back in full, so the sub-paths must be restored exactly whatever mask
    // each save used.
    for (const std::string& path : {first, second}) {
        CQV_MivoData back(nullptr);
        ASSERT_TRUE(V4Load(path, back));
        ASSERT_EQ(back.m_Pages.size(), 1u);
        const CQV_MivoPage* read = back.m_Pages[0];
        EXPECT_EQ(read->m_ShowGuides, CQV_MivoPage(&back).m_ShowGuides);
        ASSERT_EQ(read->m_pRoot->m_Children.size(), 4u);
        // Children are taken by index because saving must keep their order: shape, group, canvas,
        // text.
        const CQV_MivoObject* s = read->m_pRoot->m_Children[0];
        EXPECT_STREQ(s->m_Name.GetString(), "kept");
        EXPECT_EQ(s->m_Clip, 0);
        ASSERT_TRUE(s->GetRhinestone());
        EXPECT_FALSE(s->GetRhinestone()->m_AutoAdjust);
        EXPECT_EQ(V4Points(s), V4Points(shape));
        const CQV_MivoObject* g = read->m_pRoot->m_Children[1];
        EXPECT_EQ(g->m_Type, kMivoTypeGroup);
        ASSERT_EQ(g->m_Children.size(), 2u);
        EXPECT_EQ(V4Points(g->m_Children[1]), V4Points(group->m_Children[1]));
        // The canvas: a plain shape with its own outline, without its objects.
        const CQV_MivoObject* c = read->m_pRoot->m_Children[2];
        EXPECT_EQ(c->m_Type, kMivoTypeShape);
        EXPECT_TRUE(c->m_Children.empty());
        EXPECT_EQ(V4Points(c), V4Points(canvas));
        const CQV_MivoObject* t = read->m_pRoot->m_Children[3];
        ASSERT_EQ(t->m_Type, kMivoTypeText);
        ASSERT_EQ(t->m_Children.size(), 2u);
        EXPECT_EQ(static_cast<const CQV_MivoObjectGlyph*>(t->m_Children[0])->m_FixScaleMode, 0);
    }
    // Two saves mask differently, or at least never write the version-5 element.
    EXPECT_EQ(V4Slurp(second).find("<pth"), std::string::npos);
}

// One row per element name tried inside the path list, with the number of sub-paths that must
// result. The name is used as the test's suffix and has to be a valid, unique identifier.
struct V4ElementCase {
    const char* name;
    const char* pathList;  // inside the shape's "path_list"
    size_t subPaths;
};

const V4ElementCase kV4ElementCases[] = {
    {"own_sub_path", "<path i=\"1\" t=\"u\" s=\"0\" pts=\"Mp:1,2 Lp:3,4 ;\"/>", 1},
    {"version_5_sub_path_ignored", "<pth i=\"1\" t=\"u\" s=\"0\" pts=\"Mp:1,2 Lp:3,4 ;\"/>", 0},
};

class VeskV4Elements : public ::testing::TestWithParam<V4ElementCase> {};

TEST_P(VeskV4Elements, SubPathNames)
{
    mivora_test::TempDir dir;
    // The "cmpreset" element in the group is also one that version 4 does not take: the load must
    // succeed and leave the group without a material preset. "emx" is 0, so the points are read as
    // written.
    const std::string text = std::string("<xml version=\"1.0\">\n<mivora version_major=\"3\" version_minor=\"3\">\n"
                                         "<mivo4_data >\n<pages>\n<page id=\"1\" >\n<objects>\n<group id=\"3\" >\n"
                                         "<cmpreset type=\"1\" />\n<objects>\n<shape id=\"4\" >\n<path_list emx=\"0\" >\n") +
                             GetParam().pathList +
                             "</path_list>\n</shape>\n</objects>\n</group>\n</objects>\n</page>\n</pages>\n"
                             "</mivo4_data>\n</mivora>\n</xml>\n";
    const std::string path = dir.Write("e.vesk4", text);
    CQV_MivoData doc(nullptr);
    ASSERT_TRUE(V4Load(path, doc));
    const CQV_MivoObject* group = doc.m_Pages.at(0)->m_pRoot->m_Children.at(0);
    EXPECT_EQ(group->m_pMaterialPreset, nullptr);
    // In both cases the shape itself stays, even with no sub-path read. This differs from version
    // 3, where a shape with an empty path list is dropped, so here the child can be indexed
    // directly.
    ASSERT_EQ(group->m_Children.size(), 1u);
    EXPECT_EQ(group->m_Children[0]->m_PathList.SubPaths().size(), GetParam().subPaths);
}

INSTANTIATE_TEST_SUITE_P(Cases, VeskV4Elements, ::testing::ValuesIn(kV4ElementCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VeskV4, Version5BodyIsNotReadAsVersion4)
{
    mivora_test::TempDir dir;
    const std::string path = dir.Write("f.vesk4", "<xml version=\"1.0\">\n<mivora version_major=\"3\" version_minor=\"3\">\n"
                                                  "<mivo5_data >\n<pages>\n<page id=\"1\" />\n</pages>\n</mivo5_data>\n"
                                                  "</mivora>\n</xml>\n");
    CQV_MivoData doc(nullptr);
    // Created here and not through V4Load because the error code is read from the reader after the
    // load.
    CQV_MivoVeskReader reader;
    EXPECT_FALSE(reader.Load(CQV_Path(path), &doc, 0));
    EXPECT_EQ(reader.m_pVesk->m_nError, kMivoVeskErrorOtherVersion);
}

TEST(VeskV4, DamagedFilesFailInWordsOrLoadTheRestAndStayUnchanged)
{
    mivora_test::TempDir dir;
    ScopedTextDocument scope;
    CQV_MivoData doc(nullptr);
    auto* page = new CQV_MivoPage(&doc);
    page->m_pRoot->AddChild(V4Box(new CQV_MivoObjectShape(), 5, 10));
    auto* text = new CQV_MivoObjectGroupText();
    Type(*text, "Ab");
    page->m_pRoot->AddChild(text);
    doc.AddPage(page);
    // The starting point is the writer's own output, so the damage falls on what version 4 really
    // produces. It is asserted, since an empty file would make the cuts below meaningless.
    ASSERT_TRUE(V4Save(dir.File("good.vesk4"), doc));
    const std::string good = V4Slurp(dir.File("good.vesk4"));
    std::vector<std::string> files;
    for (size_t cut : {size_t(12), good.size() / 4, good.size() / 2, good.size() - 9})
        files.push_back(good.substr(0, cut));
    // Spoils one byte per copy, stepping by a ninth of the length. The XOR keeps ASCII within
    // ASCII but turns quotes, brackets and digits into other characters.
    for (size_t at = 30; at < good.size(); at += good.size() / 9) {
        std::string flipped = good;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x41);
        files.push_back(flipped);
    }
    // The mask in a written file is not known beforehand, so the pattern takes any run of digits.
    // 1e300 fits in a double but is far beyond any integer type, which tests the conversion to the
    // mask.
    files.push_back(std::regex_replace(good, std::regex("emx=\"\\d+\""), "emx=\"1e300\""));
    // Matches wherever this text stands, not just in sub-paths. If the writer spelled the
    // attribute differently, the copy would be left undamaged and simply load.
    files.push_back(std::regex_replace(good, std::regex("i=\"1\""), "i=\"1000000000\""));
    // Refused files need a nonzero message id and accepted ones at least one page; the last check,
    // made in both cases, is that loading left the file as it was.
    for (size_t k = 0; k < files.size(); ++k) {
        const std::string path = dir.Write("bad" + std::to_string(k) + ".vesk4", files[k]);
        CQV_MivoData back(nullptr);
        CQV_MivoVeskReader reader;
        if (!reader.Load(CQV_Path(path), &back, 0))
            EXPECT_NE(Mivo_VeskErrorTextId(reader.m_pVesk->m_nError), 0ul) << k;
        else
            EXPECT_GE(back.GetPageCount(), 1) << k;
        EXPECT_EQ(V4Slurp(path), files[k]) << k;
    }
}

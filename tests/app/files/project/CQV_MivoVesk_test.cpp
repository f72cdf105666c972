/*
 * Checks how project documents are written to and read from disk: whole-document round trips,
 * previews, damaged or foreign input, inserting, embedded help and interrupted saves. Most tests
 * build a document in memory, or write project XML by hand, into a temporary folder, pass it
 * through a writer or reader, and compare what comes back. Round trips flatten a document to one
 * string, so a single comparison covers pages, object trees, selections and the current page.
 * Failing loads are judged by the error code on the reader's version object, and that code or the
 * recovery state is mapped to the id of a message. Some checks need the outside world: xmllint,
 * POSIX process calls and an environment variable naming the resources folder.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectCanvas.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/project/CQV_MivoVeskV5.h"
#include "app/files/project/CQV_MivoProjectPreview.h"
#include "app/document/CQV_MivoObjectPreview.h"
#include "app/document/CQV_MivoDrawFlags_p.h"
#include "app/document/CQV_MivoGuideline.h"
#include "tests/support/TestTempDir.h"
#include "app/records/CQV_MivoProjectInfo.h"
#include "toolkit/core/CQV_BitReader.h"
#include "toolkit/core/CQV_BitStream.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/graphics/CQV_ImagePng.h"

namespace {

// Yields an empty string when the file cannot be opened, so comparing with non-empty expected
// bytes then fails instead of crashing. Binary mode keeps line endings and picture bytes as
// stored, which the byte-for-byte comparisons rely on.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The shape has a name but no outline, which is enough for tests of tree, flags and ids. The
// parent takes the new object into its children; callers only use the returned pointer to set
// flags or to select it.
CQV_MivoObject* AddShape(CQV_MivoObject* parent, const char* name)
{
    auto* shape = new CQV_MivoObjectShape();
    shape->SetName(name);
    parent->AddChild(shape);
    return shape;
}

// Two pages with layers, guides, tiles, a canvas and a selection.
std::unique_ptr<CQV_MivoData> MakeRichDocument()
{
    // The values are picked to differ from one another, so that a swapped or dropped field shows
    // up after a round trip. Other tests depend on the exact make-up: two top-level objects per
    // page, three horizontal and two vertical guides, one tile, and the second page as current.
    // Changing any of these means changing their expected numbers too.
    auto doc = std::make_unique<CQV_MivoData>(nullptr);
    // Quotes, angle brackets and letters outside ASCII have to be escaped or encoded by the writer
    // and restored by the reader; the notes add a line break for the same reason.
    doc->m_ProjectInfo.m_Title = "Tea \"towel\" <ą ę>";
    doc->m_ProjectInfo.m_Notes = "line one\nline two";
    doc->m_ProjectInfo.m_CutType = 1;
    doc->m_ProjectInfo.m_HelpType = 1;
    doc->m_ProjectInfo.m_HelpText = "Cut slowly.";
    doc->SetMatSizeRaw(12000, 24000);
    doc->SetUnits(1);
    doc->SetTool(21);
    for (int p = 0; p < 2; ++p) {
        auto* page = new CQV_MivoPage(doc.get());
        page->SetName(p == 0 ? CQV_String("First") : CQV_String("Second"));
        page->SetColor(CQV_Color(1.0, 0.0, 0.0));
        auto* layer = new CQV_MivoObjectGroup();
        layer->SetName("Layer A");
        page->m_pRoot->AddChild(layer);
        // The star is kept because it becomes the page's selection further down. The locked heart
        // beside it gives the tree text a flag that has to survive saving.
        CQV_MivoObject* a = AddShape(layer, "star");
        AddShape(layer, "heart")->m_Locked = true;
        AddShape(page->m_pRoot, "loose");
        page->m_RegMarkMode = 1;
        page->SetRegMarkRect(0.5, 0.25, 11.5, 11.75);
        // One guide object serves as a template and a copy of it is added each time, so later
        // changes to it do not reach the guides already added. The vertical ones therefore also
        // carry the last height and the name set in the loop.
        CQV_MivoGuideline g;
        for (int i = 0; i < 3; ++i) {
            g.m_nType = 0;
            // Nine decimals show whether the file keeps enough digits: the round trip expects
            // 1.123456789 back as a double, not a rounded value.
            g.m_fY = 1.123456789 + i;
            g.m_strName = "h";
            page->GetGuides()->Add(new CQV_MivoGuideline(g));
        }
        g.m_nType = 1;
        g.m_fX = 2.5;
        g.m_bLocked = true;
        page->GetGuides()->Add(new CQV_MivoGuideline(g));
        page->GetGuides()->Add(new CQV_MivoGuideline(g));
        page->m_Tiles.SetWidthMode(1);
        page->m_Tiles.SetColumns(3);
        page->m_Tiles.SetTileWidth(8.5);
        page->m_Tiles.SetOverlapXOn(true);
        page->m_Tiles.SetOverlapX(0.25);
        // Clearing first makes the tile appended next the one at index 0, whatever the settings
        // above left behind. The round trip reads index 0 and expects it inactive with a bottom of
        // 1100.
        page->m_Tiles.ClearTiles();
        CQV_MivoTilingData_Tile& t = page->m_Tiles.AppendTile();
        t.right = 800;
        t.bottom = 1100;
        t.bActive = false;
        auto* canvas = new CQV_MivoObjectCanvas();
        canvas->m_Settings.m_Name = "tote";
        canvas->m_Settings.SetWidth(5.5);
        // A negative angle comes back from a saved file as its positive equal: -90 + 360 = 270,
        // which is the value the round trip expects.
        canvas->m_Settings.SetAngle(-90);
        page->SetCanvas(canvas);
        page->m_ShowCanvas = true;
        page->m_Selection.Add(a, false, false);
        doc->AddPage(page);
    }
    // Has to come after the loop, since index 1 exists only once both pages have been added. A
    // current page other than the first shows that the index is really stored.
    doc->SetCurrentPage(1);
    return doc;
}

// The object tree as text: kinds, ids, names and flags, depth first.
std::string TreeText(const CQV_MivoObject* o)
{
    // The name pointer may be null, and adding a null pointer to a std::string is undefined, hence
    // the test before each use. Flags are appended as letters, so a visible, locked leaf named
    // heart ends in "heartvl{}". The braces keep a child apart from a sibling: the same objects
    // nested differently give different text.
    std::string s = std::to_string(o->m_Type) + ":" + std::to_string(o->m_UniqueId) + ":"
                    + (o->m_Name.GetString() ? o->m_Name.GetString() : "") + (o->m_Visible ? "v" : "") +
                    (o->m_Locked ? "l" : "") + "{";
    for (const CQV_MivoObject* c : o->m_Children)
        s += TreeText(c);
    return s + "}";
}

// Two documents count as equal when these strings match. Ids are part of the text, so an ordinary
// load has to keep the saved ids. Guides and tiles enter only as counts, such as "guides:3/2" for
// the rich document, so their values need checks of their own.
std::string DocumentText(CQV_MivoData& doc)
{
    std::string s;
    for (CQV_MivoPage* page : doc.m_Pages) {
        s += std::to_string(page->m_PageId) + (page->m_Name.GetString() ? page->m_Name.GetString() : "") +
             std::to_string(page->m_Color.GetPackedRgb()) + TreeText(page->m_pRoot) + " sel:";
        // Selected objects are listed by id in selection order; the same objects selected in
        // another order would make the texts differ.
        for (CQV_MivoObject* o : page->m_Selection.m_Objects)
            s += std::to_string(o->m_UniqueId) + ",";
        s += " guides:" + std::to_string(page->GetGuides()->m_vHorizontal.size()) + "/" +
             std::to_string(page->GetGuides()->m_vVertical.size());
        s += " tiles:" + std::to_string(page->m_Tiles.m_Tiles.size());
        s += page->m_pCanvas ? " canvas" : " nocanvas";
    }
    return s + " current:" + std::to_string(doc.GetCurrentPageIndex());
}

// Uses a new writer for each call, so no error state carries over from an earlier save. Tests that
// look at the error code make their own writer instead.
bool Save(CQV_MivoData& doc, const std::string& path, uint32_t flags)
{
    CQV_MivoVeskWriter writer;
    return writer.Save(CQV_Path(path), &doc, flags);
}

}  // namespace

// Works in two stages. The loaded document must first equal the one in memory, with separate
// checks for values the flattened text leaves out. Then the loaded document is saved again and
// must give the same bytes, which also catches anything the first stage does not compare.
TEST(CQV_MivoVesk, SavedDocumentReadsBackEqual)
{
    mivora_test::TempDir dir;
    auto doc = MakeRichDocument();
    const std::string first = dir.File("a.vesk5"), second = dir.File("b.vesk5");
    ASSERT_TRUE(Save(*doc, first, kMivoVeskSavePagePreview));

    CQV_MivoData loaded(nullptr);
    CQV_MivoVeskReader reader;
    ASSERT_TRUE(reader.Load(CQV_Path(first), &loaded, 0));
    EXPECT_EQ(DocumentText(*doc), DocumentText(loaded));
    EXPECT_EQ(loaded.m_MatHeight, 24000);
    EXPECT_EQ(loaded.m_Units, 1);
    EXPECT_EQ(loaded.m_ToolData.m_nTool, 21);
    EXPECT_STREQ(loaded.m_ProjectInfo.m_Title.GetString(), "Tea \"towel\" <ą ę>");
    EXPECT_STREQ(loaded.m_ProjectInfo.m_Notes.GetString(), "line one\nline two");
    EXPECT_EQ(loaded.m_ProjectInfo.m_CutType, 1);
    CQV_MivoPage* page = loaded.GetPage(0);
    EXPECT_DOUBLE_EQ(page->GetGuides()->m_vHorizontal[0].m_fY, 1.123456789);
    EXPECT_TRUE(page->GetGuides()->m_vVertical[0].m_bLocked);
    EXPECT_EQ(page->m_Tiles.m_nColumns, 3);
    EXPECT_DOUBLE_EQ(page->m_Tiles.m_fTileWidth, 8.5);
    EXPECT_FALSE(page->m_Tiles.m_Tiles[0]->bActive);
    EXPECT_EQ(page->m_Tiles.m_Tiles[0]->bottom, 1100);
    ASSERT_NE(page->m_pCanvas, nullptr);
    EXPECT_STREQ(page->m_pCanvas->m_Settings.m_Name.GetString(), "tote");
    EXPECT_DOUBLE_EQ(page->m_pCanvas->m_Settings.m_Width, 5.5);
    EXPECT_DOUBLE_EQ(page->m_pCanvas->m_Settings.m_Angle, 270);
    EXPECT_EQ(page->m_RegMarkMode, 1);

    ASSERT_TRUE(Save(loaded, second, kMivoVeskSavePagePreview));
    const std::string a = ReadAll(first), b = ReadAll(second);
    // The four-iterator form of mismatch stops at the shorter string, so files of different length
    // are not read past their end. Reaching a.size() only proves that the first file is a prefix
    // of the second; the size check below completes the comparison.
    const size_t at = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
    // On failure this prints up to 120 bytes around the first difference from both files.
    // Subtracting 60 is guarded because the position is unsigned: at 20, say, it would wrap to a
    // huge offset.
    EXPECT_EQ(at, a.size()) << a.substr(at > 60 ? at - 60 : 0, 120) << "\n----\n" << b.substr(at > 60 ? at - 60 : 0, 120);
    EXPECT_EQ(a.size(), b.size());
}

// Has a separate XML parser judge the output, since the project's own reader could accept
// something its writer gets wrong. The xmllint command must be installed: when the shell cannot
// find it, the status is not 0 and the test fails.
TEST(CQV_MivoVesk, WrittenXmlPassesXmllint)
{
    mivora_test::TempDir dir;
    auto doc = MakeRichDocument();
    const std::string path = dir.File("lint.vesk5");
    ASSERT_TRUE(Save(*doc, path, kMivoVeskSavePagePreview));
    const std::string command = "xmllint --noout '" + path + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST(CQV_MivoVesk, PreviewIsA240PixelPng)
{
    mivora_test::TempDir dir;
    auto doc = MakeRichDocument();
    struct Case {
        const char* name;
        uint32_t flags;
    };
    // Both flag values must give a picture of the same size; zero flags still store a preview,
    // only of the other kind.
    for (const Case& c : {Case{"page preview", kMivoVeskSavePagePreview}, Case{"project preview", 0u}}) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("p.vesk5");
        ASSERT_TRUE(Save(*doc, path, c.flags));
        CQV_ImagePng image;
        CQV_MivoVeskReader reader;
        ASSERT_TRUE(reader.ReadPreview(CQV_Path(path), image));
        EXPECT_EQ(image.GetWidth(), 240);
        EXPECT_EQ(image.GetHeight(), 240);
        // A result of npos from rfind at position 0 means the file does not begin with the PNG
        // signature. The picture sits inside the XML, and the project itself must not become an
        // image file.
        EXPECT_EQ(ReadAll(path).rfind("\x89PNG", 0), std::string::npos);
    }
}

// Fault pinned: the objects of the saved picture were drawn with no drawing flags, which
// draws nothing, so every project's preview was an empty mat.
TEST(CQV_MivoVesk, PreviewShowsThePageAsTheDocumentDrawsIt)
{
    mivora_test::TempDir dir;
    CQV_MivoData doc(nullptr);
    auto* page = new CQV_MivoPage(&doc);
    doc.AddPage(page);
    auto* square = new CQV_MivoObjectShape();
    square->m_PathList.AddRect(CQV_Rect<double>(96, 96, 480, 480));
    square->SetFillColor(CQV_Color(0.0, 0.0, 1.0));
    square->SetStrokeWidth(2.0);
    page->m_pRoot->AddChild(square);
    auto* bar = new CQV_MivoObjectShape();
    bar->m_PathList.AddRect(CQV_Rect<double>(600, 200, 1000, 300));
    bar->SetFillColor(CQV_Color(1.0, 0.0, 0.0));
    page->m_pRoot->AddChild(bar);
    // The outlines were filled in directly, so the transforms are refreshed before anything is
    // saved or drawn.
    for (CQV_MivoObject* o : page->m_pRoot->m_Children)
        o->RefreshTransform(0);
    doc.SetCurrentPage(0);

    const std::string path = dir.File("picture.vesk5");
    ASSERT_TRUE(Save(doc, path, kMivoVeskSavePagePreview));
    CQV_ImagePng saved;
    ASSERT_TRUE(CQV_MivoVeskReader().ReadPreview(CQV_Path(path), saved));

    // The reference: the mat alone, then the page's objects drawn by themselves, fitted
    // to the same area of a picture of the same size.
    CQV_MivoData empty(nullptr);
    // A document with one empty page makes the renderer draw the mat and nothing else. The objects
    // are then added by a separate path, so the reference does not depend on the renderer drawing
    // them.
    empty.AddPage(new CQV_MivoPage(&empty));
    CQV_MivoGfxContext reference;
    ASSERT_TRUE(reference.Create(kMivoVeskPreviewSize, kMivoVeskPreviewSize, QV_GFX_KIND_ARGB32));
    CQV_MivoPagePreviewRenderer renderer;
    renderer.RenderPage(&empty, 0, reference);
    CQV_MivoObjectPreview list;
    for (CQV_MivoObject* o : page->m_pRoot->m_Children)
        Mivo_CollectPreviewObjects(list, o, false);
    reference.SaveState();
    // The line width comes from the renderer that drew the mat, so strokes in the reference match
    // those of the saved picture; a different width would change edge pixels and break the exact
    // comparison.
    reference.SetLineWidth(renderer.m_LineWidth);
    // The drawing area is inset by ten pixels on each side. It has to agree with the area the
    // saver uses, or the objects would be shifted or scaled against the saved picture.
    list.Draw(reference, CQV_Rect<long>{10, 10, kMivoVeskPreviewSize - 10, kMivoVeskPreviewSize - 10},
              mivo_draw_flags::kStroke | mivo_draw_flags::kFill | 0x4);
    reference.RestoreState();
    // The reference goes through PNG encoding and decoding just as the saved picture did, so both
    // sides are compared as decoded pixels in the same form.
    const std::string bytes = Mivo_EncodePngScaled(reference, kMivoVeskPreviewSize, kMivoVeskPreviewSize);
    CQV_ImagePng expected;
    ASSERT_TRUE(expected.LoadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 32));

    ASSERT_EQ(saved.GetWidth(), expected.GetWidth());
    ASSERT_EQ(saved.GetHeight(), expected.GetHeight());
    long differing = 0, blue = 0, red = 0;
    for (long y = 0; y < kMivoVeskPreviewSize; ++y)
        for (long x = 0; x < kMivoVeskPreviewSize; ++x) {
            uint32_t a = 0, b = 0;
            ASSERT_TRUE(saved.GetPixel(x, y, &a));
            ASSERT_TRUE(expected.GetPixel(x, y, &b));
            differing += a != b;
            // Red sits in the low byte, green in the next and blue in the third, so a pure blue
            // pixel has its third byte at 255 and the two lower ones at 0. The thresholds of 200
            // and 60 leave some room for blended pixels.
            const uint32_t r = a & 0xff, g = (a >> 8) & 0xff, bl = (a >> 16) & 0xff;
            blue += bl > 200 && r < 60 && g < 60;
            red += r > 200 && bl < 60 && g < 60;
        }
    // Equality alone would also hold if both pictures lacked the objects, which is why the blue
    // and red pixels are counted as well.
    EXPECT_EQ(differing, 0);
    // The square and the bar are there in their colours, not only the mat.
    EXPECT_GT(blue, 1000);
    EXPECT_GT(red, 100);
}

TEST(CQV_MivoVesk, SaveFlagsLeaveOutTheirElements)
{
    mivora_test::TempDir dir;
    auto doc = MakeRichDocument();
    struct Case {
        const char* name;
        uint32_t flags;
        bool notes, preview, help;
    };
    // The numbers can be read as bits from the results. Going from 1 to 5 adds 4, and the preview
    // disappears; going from 5 to 7 adds 2, and both the notes and the help disappear.
    const Case cases[] = {
        {"all", 1, true, true, true},
        {"bare and no preview", 7, false, false, false},
        {"no preview", 5, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("f.vesk5");
        ASSERT_TRUE(Save(*doc, path, c.flags));
        const std::string text = ReadAll(path);
        EXPECT_EQ(text.find("<project_notes") != std::string::npos, c.notes);
        EXPECT_EQ(text.find("<preview ") != std::string::npos, c.preview);
        EXPECT_EQ(text.find("<project_help") != std::string::npos, c.help);
    }
}

// The extension alone decides here, as the same document and flags are used throughout. Capital
// letters are accepted, as "a.VESK5" shows. A refused name must leave no file behind, not even an
// empty one.
TEST(CQV_MivoVesk, WriterChoosesVersionByExtension)
{
    struct Case {
        const char* path;
        bool writes;
    };
    const Case cases[] = {{"a.VESK5", true}, {"a.sstate", true}, {"a.lumo5", true}, {"a.vesk", false},
                          {"a.xml", false},  {"noext", false}};
    mivora_test::TempDir dir;
    auto doc = MakeRichDocument();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CQV_MivoVeskWriter writer;
        EXPECT_EQ(writer.Save(CQV_Path(dir.File(c.path)), doc.get(), 5), c.writes);
        EXPECT_EQ(std::ifstream(dir.File(c.path)).good(), c.writes);
        if (!c.writes) {
            EXPECT_NE(writer.GetError(), 0);  // a null version object is not a silent success
        }
    }
}

TEST(CQV_MivoVesk, BrokenFilesFailCleanly)
{
    mivora_test::TempDir dir;
    auto doc = MakeRichDocument();
    const std::string good = dir.File("good.vesk5");
    ASSERT_TRUE(Save(*doc, good, kMivoVeskSavePagePreview));
    const std::string bytes = ReadAll(good);
    // The opening text of the preview element up to and including the quote is 15 characters long,
    // so this is the position of the first Base64 character.
    const size_t previewAt = bytes.find("<preview data=\"") + 15;
    std::string badBase64 = bytes;
    // Eight characters replace eight, so the length and the XML around them stay intact. Since !
    // and # are not in the Base64 alphabet, only decoding the picture can fail, not parsing the
    // file.
    badBase64.replace(previewAt, 8, "!!!!####");
    struct Case {
        const char* name;
        std::string text;
        bool loads;
        int error = kMivoVeskErrorDamaged;  // when it does not load
    };
    // Truncation is tried in different parts of the file, because each stops the parser in another
    // state. The huge counts go up to the 32-bit and 64-bit limits and, for the tile, beyond what
    // 64 bits can hold; such a file must still load rather than overflow or allocate by those
    // numbers.
    const Case cases[] = {
        {"empty", "", false},
        {"truncated at 10", bytes.substr(0, 10), false},
        {"truncated in the preview", bytes.substr(0, previewAt + 100), false},
        {"truncated in the pages", bytes.substr(0, bytes.find("<page ") + 40), false},
        {"truncated before the end tag", bytes.substr(0, bytes.size() - 8), false},
        {"wrong root", "<svg xmlns=\"http://www.w3.org/2000/svg\"><g/></svg>", false, kMivoVeskErrorNotProject},
        {"not xml", "\x89PNG\r\n\x1a\n garbage", false},
        {"huge counts", "<xml><mivora><mivo5_data mat_wu=\"999999999999\"><pages current=\"99999999999\">"
                        "<page id=\"9223372036854775807\"><tiles col_even=\"2147483647\" row_even=\"-5\">"
                        "<tile l=\"99999999999999999999\"/></tiles></page></pages></mivo5_data></mivora></xml>",
         true},
        // Nesting past the reader's limit drops the innermost groups instead of
        // recursing without bound.
        {"deep nesting", "<xml><mivora><mivo5_data><pages><page><objects>" + [] {
             std::string s;
             for (int i = 0; i < 2000; ++i)
                 s += "<group><objects>";
             for (int i = 0; i < 2000; ++i)
                 s += "</objects></group>";
             return s;
         }() + "</objects></page></pages></mivo5_data></mivora></xml>",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("broken.vesk5", c.text);
        CQV_MivoData target(nullptr);
        // The target starts with one page whose address is remembered. After a failed load the
        // count and the pointer must be the same, which shows that the old content was neither
        // cleared nor replaced by an equal new page.
        auto* page = new CQV_MivoPage(&target);
        target.AddPage(page);
        CQV_MivoVeskReader reader;
        const bool loaded = reader.Load(CQV_Path(path), &target, 0);
        EXPECT_EQ(loaded, c.loads);
        if (!loaded) {
            // The reader keeps its version object after a failed load, and the reason for the
            // failure is read from there. An entry that names no error expects the damaged code.
            EXPECT_EQ(reader.m_pVesk->m_nError, c.error);
            EXPECT_EQ(target.GetPageCount(), 1);  // nothing changed
            EXPECT_EQ(target.GetPage(0), page);
        }
        EXPECT_EQ(ReadAll(path), c.text);  // opening never rewrites the file
    }
    // A broken picture leaves the image as it was.
    const std::string path = dir.Write("badpreview.vesk5", badBase64);
    // A fresh image has width 0, so a width still 0 after the failed read means that no
    // half-decoded picture was stored in it.
    CQV_ImagePng image;
    CQV_MivoVeskReader reader;
    EXPECT_FALSE(reader.ReadPreview(CQV_Path(path), image));
    EXPECT_EQ(image.GetWidth(), 0);
}

// A save that fails has to leave an existing file at the target path with its old content, and
// must report the failure through both its return value and its error code.
TEST(CQV_MivoVesk, FailedSaveKeepsTheEarlierFile)
{
    mivora_test::TempDir dir;
    auto doc = MakeRichDocument();
    const std::string path = dir.File("keep.vesk5");
    ASSERT_TRUE(Save(*doc, path, 5));
    const std::string before = ReadAll(path);
    // A folder that cannot take the temporary file: the save fails and says so.
    const std::string locked = dir.File("locked");
    std::filesystem::create_directory(locked);
    const std::string inLocked = locked + "/x.vesk5";
    std::ofstream(inLocked) << "earlier";
    // Read and execute without write permission still lets the folder be entered and its files
    // read, but no new file can be created in it. That makes the save fail at creating its file,
    // before any project data is written.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    CQV_MivoVeskWriter writer;
    // Root ignores folder permissions, so the save would succeed and replace the content. The
    // attempt is skipped for root, and the check for "earlier" below then holds trivially.
    if (::geteuid() != 0) {
        EXPECT_FALSE(writer.Save(CQV_Path(inLocked), doc.get(), 5));
        EXPECT_EQ(writer.GetError(), kMivoVeskErrorCreate);
    }
    // Write permission is given back before the test ends, because entries cannot be removed from
    // a folder that is not writable.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadAll(inLocked), "earlier");
    EXPECT_EQ(ReadAll(path), before);
}

TEST(CQV_MivoVesk, OldHeaderIsRepairedInMemoryOnly)
{
    // Opening used to rewrite the user's file before parsing it.
    mivora_test::TempDir dir;
    // The doubled quote after pexa makes the start tag malformed XML. It is the one thing the
    // reader has to mend, and the text is kept in a variable to be compared with the file
    // afterwards.
    const std::string text = "<xml version=\"1.0\">\n<mivora version_major=\"1\" product=\"pexa\"\">\n"
                             "<mivo5_data><pages><page name=\"Old\"/></pages></mivo5_data>\n</mivora>\n</xml>\n";
    const std::string path = dir.Write("old.vesk5", text);
    CQV_MivoData doc(nullptr);
    CQV_MivoVeskReader reader;
    ASSERT_TRUE(reader.Load(CQV_Path(path), &doc, 0));
    EXPECT_STREQ(doc.GetPage(0)->m_Name.GetString(), "Old");
    EXPECT_EQ(ReadAll(path), text);
    CQV_MivoData inserted(nullptr);
    // The mending applies to a plain open only: with the insert flag the same text is refused as
    // damaged.
    EXPECT_FALSE(reader.Load(CQV_Path(path), &inserted, kMivoVeskLoadInsert));
    EXPECT_EQ(reader.m_pVesk->m_nError, kMivoVeskErrorDamaged);
}

// Recognition goes by content: the project root is accepted even with an empty body, another XML
// root is not, and a path with no file gives false.
TEST(CQV_MivoVesk, DetectVersion)
{
    mivora_test::TempDir dir;
    CQV_MivoVesk vesk;
    EXPECT_TRUE(vesk.DetectVersion(CQV_Path(dir.Write("a.vesk5", "<xml><mivora/></xml>"))));
    EXPECT_FALSE(vesk.DetectVersion(CQV_Path(dir.Write("b.svg", "<svg><g/></svg>"))));
    EXPECT_FALSE(vesk.DetectVersion(CQV_Path(dir.File("missing"))));
}

TEST(CQV_MivoVesk, SelectionHonoursOnlyObjectsThatFollowIt)
{
    mivora_test::TempDir dir;
    // Three cases in one page. Object 7 comes before the selection element and is ignored, 9 comes
    // after it and is selected, and 11 also comes after it but is locked, so it stays out. That
    // leaves one selected object. A writer therefore has to put the selection ahead of the objects
    // it names.
    const std::string text = "<xml><mivora><mivo5_data><pages><page>"
                             "<objects><shape id=\"7\" /></objects>"
                             "<selection><select id=\"7\" /><select id=\"9\" /><select id=\"11\" /></selection>"
                             "<objects><shape id=\"9\" /><shape id=\"11\" locked=\"true\" /></objects>"
                             "</page></pages></mivo5_data></mivora></xml>";
    CQV_MivoData doc(nullptr);
    CQV_MivoVeskReader reader;
    ASSERT_TRUE(reader.Load(CQV_Path(dir.Write("s.vesk5", text)), &doc, 0));
    const auto& selected = doc.GetPage(0)->m_Selection.m_Objects;
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0]->m_UniqueId, 9u);
}

TEST(CQV_MivoVesk, HtmlHelpExtractsPlainNamesOnly)
{
    mivora_test::TempDir dir;
    CQV_MivoData doc(nullptr);
    doc.m_ProjectInfo.m_HelpType = 2;
    // The source file lies in a subfolder "src", yet it is expected directly in "out" afterwards.
    // This shows that the folder part of the original path is dropped when help is stored and
    // extracted.
    const std::string helpFile = dir.Write("src/guide.html", "<p>help</p>");
    doc.m_ProjectInfo.m_HelpFiles.push_back(CQV_Path(helpFile));
    const std::string path = dir.File("h.vesk5");
    ASSERT_TRUE(Save(doc, path, 5));
    std::filesystem::create_directory(dir.File("out"));
    CQV_MivoProjectInfo info;
    CQV_MivoVesk vesk;
    ASSERT_TRUE(vesk.ReadProjectHelp(CQV_Path(path), CQV_Path(dir.File("out")), info));
    EXPECT_EQ(info.m_HelpType, 2);
    EXPECT_EQ(ReadAll(dir.File("out/guide.html")), "<p>help</p>");
}

TEST(CQV_MivoVesk, HelpFileNamesCannotLeaveTheFolder)
{
    // Names came from the shared file and were joined to the folder unchecked.
    mivora_test::TempDir dir;
    std::filesystem::create_directory(dir.File("out"));
    for (const char* name : {"../evil.html", "/tmp/evil.html", ".hidden", "a\\b"}) {
        SCOPED_TRACE(name);
        // The block is built by hand, because the names under test are ones a normal save of a
        // help file would not give. The body holds the name, the length 2 and the two bytes "hi".
        CQV_BitStreamLittleEndian body;
        body.WriteString8(CQV_String(name));
        body.Write(static_cast<unsigned long>(2));
        body.WriteBytes("hi", 2);
        CQV_BitStreamLittleEndian block;
        block.Write(static_cast<unsigned short>(1));
        // The body's length goes in front of the body, which is why the body is assembled in a
        // stream of its own first.
        block.Write(static_cast<unsigned long>(body.GetSize()));
        block.WriteStream(body);
        CQV_BitReaderLittleEndian reader;
        // The reader works on the stream's own memory, so the block has to outlive it; being
        // declared earlier in the same scope, it is destroyed later.
        ASSERT_TRUE(reader.OpenMemory(block.GetData(), block.GetSize(), kQV_BitReaderBorrowed));
        CQV_MivoProjectInfo info;
        EXPECT_FALSE(info.ReadHelpFiles(reader, CQV_Path(dir.File("out"))));
        EXPECT_TRUE(info.m_HelpFiles.empty());
    }
    // This is where "../evil.html" would have ended up: one level above "out", in the temporary
    // folder itself.
    EXPECT_FALSE(std::filesystem::exists(dir.File("evil.html")));
}

// Writes the fuzz seeds with the saver: run with --gtest_also_run_disabled_tests and
// MIVORA_SEED_DIR set to tests/fuzz/corpus/vesk.
TEST(CQV_MivoVesk, DISABLED_WriteFuzzSeeds)
{
    // The assertion below stops the test when the variable is not set; otherwise a null pointer
    // would be turned into a std::string.
    const char* folder = std::getenv("MIVORA_SEED_DIR");
    ASSERT_NE(folder, nullptr);
    auto doc = MakeRichDocument();
    ASSERT_TRUE(Save(*doc, std::string(folder) + "/seed-rich.vesk5", 5));
    ASSERT_TRUE(Save(*doc, std::string(folder) + "/seed-bare.vesk5", 7));
    // A nearly empty document keeps the seed that holds a preview picture small; the two rich
    // seeds are saved without one.
    CQV_MivoData small(nullptr);
    small.AddPage(new CQV_MivoPage(&small));
    small.m_ProjectInfo.m_HelpType = 1;
    small.m_ProjectInfo.m_HelpText = "help";
    ASSERT_TRUE(Save(small, std::string(folder) + "/seed-preview.vesk5", 1));
}

// An insert treats the first incoming page differently from the rest: its objects join the
// existing page, and further pages are appended. Starting from one page and inserting two thus
// gives two pages, not three.
TEST(CQV_MivoVesk, InsertMergesFirstPageAndAppendsTheRest)
{
    mivora_test::TempDir dir;
    auto source = MakeRichDocument();
    const std::string path = dir.File("two.vesk5");
    ASSERT_TRUE(Save(*source, path, 5));
    CQV_MivoData doc(nullptr);
    auto* page = new CQV_MivoPage(&doc);
    AddShape(page->m_pRoot, "mine");
    doc.AddPage(page);
    CQV_MivoVeskReader reader;
    ASSERT_TRUE(reader.Load(CQV_Path(path), &doc, kMivoVeskLoadInsert));
    ASSERT_EQ(doc.GetPageCount(), 2);
    // The three children are the shape "mine", the group "Layer A" and the shape "loose", the last
    // two from the first page of the inserted file.
    EXPECT_EQ(doc.GetPage(0)->m_pRoot->m_Children.size(), 3u);  // "mine" plus the two layers
    // An appended page gets the file's name without its extension in brackets, here "two" from
    // "two.vesk5", so pages from different projects can be told apart.
    EXPECT_STREQ(doc.GetPage(1)->m_Name.GetString(), "Second (two)");
    EXPECT_EQ(doc.GetCurrentPageIndex(), 1);
    // Inserted pages and objects get ids of their own: undo finds them by id.
    EXPECT_NE(doc.GetPage(1)->m_PageId, doc.GetPage(0)->m_PageId);
    EXPECT_NE(doc.GetPage(1)->m_pRoot->GetChild(0)->m_UniqueId, source->GetPage(1)->m_pRoot->GetChild(0)->m_UniqueId);
}

TEST(CQV_MivoVesk, LayeredPageLayoutOfOlderFiles)
{
    mivora_test::TempDir dir;
    // In this layout layers hold the objects and folders hold more layers. The sample mixes a
    // layer with attributes, an element that stops the object list, a folder with its own objects
    // as well as a layer, and a folder with nothing in it.
    const std::string text =
        "<xml><layers current=\"1\">"
        "<layer name=\"Cut\" color=\"4278190335\" visible=\"false\" locked=\"true\" selected=\"true\">"
        "<objects><shape id=\"5\" /><shape_svg id=\"6\" /><group_path id=\"7\" /><shape id=\"8\" /></objects></layer>"
        "<layer_folder name=\"Folder\" expanded=\"true\"><objects><group><obj id=\"5\" /></group></objects>"
        "<layers><layer name=\"Inner\"><objects><shape /></objects></layer></layers></layer_folder>"
        "<layer_folder name=\"Empty\"><layers /></layer_folder>"
        "</layers></xml>";
    CQV_XmlReader xml;
    ASSERT_TRUE(xml.OpenFile(CQV_Path(dir.Write("layers.xml", text))));
    CQV_XmlElement root, layers;
    CQV_XmlElementList list;
    // Walks from the root to its first child, the layers element. The && chain stops at the first
    // failure, so no call works on an element that was not found.
    ASSERT_TRUE(xml.GetRootElement(root) && root.GetChildElements(list) && list.GetElement(0, layers));
    CQV_MivoData doc(nullptr);
    // The page lives on the stack and is never added to the document. As it is declared after the
    // document it refers to, it is destroyed first. The layer reader is called directly, without
    // the loading steps around it.
    CQV_MivoPage page(&doc);
    CQV_MivoVeskV5 vesk;
    ASSERT_TRUE(vesk.ReadPageLayers(&page, layers));
    const auto& kids = page.m_pRoot->m_Children;
    // Four comes from two objects of the layer "Cut", the third element having ended its list
    // before id 8, plus the two folders. The layer itself does not become a group: its first
    // object takes over the name, the hidden state and the lock.
    ASSERT_EQ(kids.size(), 4u);  // "group_path" ends the first layer's list
    EXPECT_STREQ(kids[0]->m_Name.GetString(), "Cut");
    EXPECT_FALSE(kids[0]->m_Visible);
    EXPECT_TRUE(kids[0]->m_Locked);
    // The layer was marked as selected, but it is also hidden and locked, and its object must not
    // come out selected.
    EXPECT_FALSE(kids[0]->m_Selected);
    EXPECT_EQ(kids[2]->m_Type, kMivoTypeGroup);
    EXPECT_STREQ(kids[2]->m_Name.GetString(), "Folder");
    EXPECT_TRUE(kids[2]->m_Expanded);
    // The folder's own objects element adds nothing; its single child comes from the inner layer.
    // A folder with content becomes a group, while the empty one keeps the folder type.
    ASSERT_EQ(kids[2]->m_Children.size(), 1u);
    EXPECT_STREQ(kids[2]->m_Children[0]->m_Name.GetString(), "Inner");
    EXPECT_EQ(kids[3]->m_Type, kMivoTypeFolder);
}

TEST(CQV_MivoVesk, DocumentAttributeEdgeCases)
{
    struct Case {
        const char* name;
        const char* body;  // inside "mivo5_data"'s start tag and element
        std::function<void(CQV_MivoData&)> check;
    };
    // Each body starts inside the start tag, so it supplies its own closing bracket after any
    // attributes. Inches become thousandths: 24 gives 24000 and 12.5 gives 12500. In the first
    // case 12000 wins over the 24 inches given beside it. A current page of 7 with two pages is
    // brought back to the last index, 1.
    const Case cases[] = {
        {"mat_w only counts without mat_wu", "mat_wu=\"12000\" mat_w=\"24\" mat_hu=\"12000\"><pages/>",
         [](CQV_MivoData& d) { EXPECT_EQ(d.m_MatWidth, 12000); }},
        {"mat_w in inches", "mat_w=\"24\" mat_h=\"12.5\"><pages/>",
         [](CQV_MivoData& d) {
             EXPECT_EQ(d.m_MatWidth, 24000);
             EXPECT_EQ(d.m_MatHeight, 12500);
         }},
        {"colour without the high byte", "><pages><page color=\"255\"/></pages>",
         [](CQV_MivoData& d) { EXPECT_EQ(d.GetPage(0)->m_Color.GetPackedRgb(), 0xff0000ffu); }},
        {"unknown tool keeps the tool", "tool_type=\"\"><pages/>",
         [](CQV_MivoData& d) { EXPECT_EQ(d.m_ToolData.m_nTool, 0); }},
        {"guide d=x is vertical", "><pages><page><guides><guide d=\"x\" x=\"3\"/></guides></page></pages>",
         [](CQV_MivoData& d) { EXPECT_EQ(d.GetPage(0)->GetGuides()->m_vVertical.size(), 1u); }},
        {"current past the pages", "><pages current=\"7\"><page/><page/></pages>",
         [](CQV_MivoData& d) { EXPECT_EQ(d.GetCurrentPageIndex(), 1); }},
        {"no pages gives one empty page", "><pages/>",
         [](CQV_MivoData& d) {
             ASSERT_EQ(d.GetPageCount(), 1);
             EXPECT_TRUE(d.GetPage(0)->IsEmpty());
         }},
        {"canvas too narrow keeps width 1",
         "><pages><page><canvas w=\"0.05\" h=\"3\"><objects><group_canvas id=\"4\"/></objects></canvas></page></pages>",
         [](CQV_MivoData& d) {
             ASSERT_NE(d.GetPage(0)->m_pCanvas, nullptr);
             EXPECT_DOUBLE_EQ(d.GetPage(0)->m_pCanvas->m_Settings.m_Width, 1.0);
             EXPECT_DOUBLE_EQ(d.GetPage(0)->m_pCanvas->m_Settings.m_Height, 3.0);
         }},
        {"page read after pages keeps ids apart", "><pages><page id=\"40\"/></pages>",
         [](CQV_MivoData& d) { EXPECT_GT(d.m_NextPageId, 40); }},
    };
    mivora_test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text =
            std::string("<xml><mivora><mivo5_data ") + c.body + "</mivo5_data></mivora></xml>";
        CQV_MivoData doc(nullptr);
        CQV_MivoVeskReader reader;
        ASSERT_TRUE(reader.Load(CQV_Path(dir.Write("e.vesk5", text)), &doc, 0));
        // The checks are run on the loaded document inside the same loop pass, so a failure is
        // reported under the name of its case.
        c.check(doc);
    }
}

// Saving and loading each choose a format version from the extension, and for this extension both
// have to choose the same one. Comparing the full document text catches a load that succeeds but
// brings back no pages.
TEST(CQV_MivoVesk, StateFileReadsBackItsPages)
{
    // State files were written as version 5 and read as version 3, which found no pages.
    mivora_test::TempDir dir;
    auto doc = MakeRichDocument();
    const std::string path = dir.File("work.sstate");
    ASSERT_TRUE(Save(*doc, path, 5));
    CQV_MivoData loaded(nullptr);
    CQV_MivoVeskReader reader;
    ASSERT_TRUE(reader.Load(CQV_Path(path), &loaded, 0));
    EXPECT_EQ(DocumentText(*doc), DocumentText(loaded));
}

namespace {

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted to make the result
    // comparable with an expected list.
    std::sort(names.begin(), names.end());
    return names;
}

// One page of squares named "s0", "s1" ..., each name padded to its length with x.
void AddNamedSquares(CQV_MivoData& doc, int count, size_t padding)
{
    auto* page = new CQV_MivoPage(&doc);
    doc.AddPage(page);
    for (int i = 0; i < count; ++i) {
        auto* shape = new CQV_MivoObjectShape();
        // Squares of side 10 are placed one unit apart, 50 to a row, so they overlap. For i = 123
        // the column is 23 and the row 2, giving the rectangle from (23, 2) to (33, 12).
        shape->m_PathList.AddRect(CQV_Rect<double>(i % 50, i / 50, i % 50 + 10, i / 50 + 10));
        shape->SetName(("s" + std::to_string(i) + std::string(padding, 'x')).c_str());
        page->m_pRoot->AddChild(shape);
    }
}

}  // namespace

// Fault pinned: every save killed while writing left its partial temporary file beside
// the project for good (33 of 40 killed saves, 66 MB), and the save never reached the
// disk before the rename.
TEST(CQV_MivoVesk, SavesKilledMidWriteLeaveThePreviousProjectAndNoTemporaryFile)
{
    mivora_test::TempDir dir;
    // The children created by fork get their own copy of this document, so nothing they do changes
    // the one the parent goes on using.
    CQV_MivoData doc(nullptr);
    // Long names make a file of some megabytes that takes a while to write.
    AddNamedSquares(doc, 400, 6000);
    const std::string path = dir.File("large.vesk5");
    ASSERT_TRUE(Save(doc, path, kMivoVeskSaveNoPreview));
    // The fixed seed repeats the same series of delays on each run. Where in a save the kill lands
    // still depends on the machine, which is why the test counts hits instead of expecting
    // particular ones.
    std::mt19937 random(5);
    int interrupted = 0;
    for (int round = 0; round < 50; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The endless loop keeps the child saving until it is killed. It must never return
            // from here, or a second process would go on to run the remaining tests.
            for (;;)
                Save(doc, path, kMivoVeskSaveNoPreview);
        }
        // Waits between 2000 and 61999 microseconds, so the kills are spread over different stages
        // of a save.
        usleep(static_cast<useconds_t>(2000 + random() % 60000));
        // SIGKILL cannot be caught, so no cleanup code runs in the child, much as in a crash or a
        // power cut of the process.
        kill(child, SIGKILL);
        int status = 0;
        // Waiting ensures that the child is gone before the folder is listed; a child still
        // running could add or rename files during the checks. It also keeps dead children from
        // piling up over 50 rounds.
        waitpid(child, &status, 0);
        const std::vector<std::string> after = FilesIn(dir.path);
        // More than one file means that the killed save left its temporary file beside the
        // project. The folder has to be listed before the load, because opening the project
        // removes that leftover.
        interrupted += after.size() > 1;
        // Whatever moment the kill came, the project is a whole one.
        CQV_MivoData back(nullptr);
        ASSERT_TRUE(CQV_MivoVeskReader().Load(CQV_Path(path), &back, 0)) << "round " << round;
        ASSERT_EQ(back.m_Pages.size(), 1u);
        ASSERT_EQ(back.m_Pages[0]->m_pRoot->m_Children.size(), 400u) << "round " << round;
        // Opening took away what the killed save left.
        EXPECT_EQ(FilesIn(dir.path), std::vector<std::string>{"large.vesk5"}) << "round " << round;
    }
    // Most kills land inside a save, or the test proves nothing.
    EXPECT_GT(interrupted, 10);

    // A leftover is also taken away by the next save.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (;;)
            Save(doc, path, kMivoVeskSaveNoPreview);
    }
    std::vector<std::string> left;
    // Polls for a second file for up to about a second, 200 times 5 milliseconds, so that the kill
    // comes while a temporary file is known to have just existed.
    for (int tries = 0; tries < 200 && left.size() < 2; ++tries) {
        usleep(5000);
        left = FilesIn(dir.path);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // No load comes between the kill and this save, so here it is the save that has to clear the
    // folder, not opening the project.
    ASSERT_TRUE(Save(doc, path, kMivoVeskSaveNoPreview));
    EXPECT_EQ(FilesIn(dir.path), std::vector<std::string>{"large.vesk5"});
}

namespace {

// Wraps a body in the same header each time, with the version attributes fixed. Cases that differ
// only in their body element still get different errors, so it is the body and the extension that
// decide, not the version numbers in the header.
std::string ProjectText(const std::string& body)
{
    return "<xml version=\"1.0\" encoding=\"UTF-8\">\n<mivora version_major=\"3\" version_minor=\"3\" "
           "product=\"pexa3\">\n" + body + "</mivora>\n</xml>\n";
}

// One page with one named shape: real content that must not be silently lost when a file is
// refused.
const char kPageOfOne[] = "<pages><page><objects><shape id=\"4\" name=\"one\"/></objects></page></pages>";

}  // namespace

// Fault pinned: a renamed project, or a body of another version than the extension
// says, opened as an empty project without a word; versions 1 to 4 got the generic
// message.
TEST(CQV_MivoVesk, UnknownOrOldContentIsRefusedInWords)
{
    struct Case {
        const char* name;
        const char* file;
        std::string text;
        int error;
        unsigned long textId;
    };
    const std::string page = kPageOfOne;
    // A version-5 body under a foreign extension counts as another version, while older bodies
    // count as old whatever the extension says, even when the body is newer than the extension, as
    // with version 4 in a .vesk3. The last case keeps 60 characters: 37 for the first line and 23
    // of the next, which ends just after the opening quote of version_major.
    const Case cases[] = {
        {"current project renamed .xml", "a.xml", ProjectText("<mivo5_data>" + page + "</mivo5_data>"),
         kMivoVeskErrorOtherVersion, 10532},
        {"version-4 body in a .vesk5", "b.vesk5", ProjectText("<mivo4_data>" + page + "</mivo4_data>"),
         kMivoVeskErrorOldVersion, 10531},
        {"version-5 body in a .vesk4", "c.vesk4", ProjectText("<mivo5_data>" + page + "</mivo5_data>"),
         kMivoVeskErrorOtherVersion, 10532},
        {"version-4 body in a .vesk3", "d.vesk3", ProjectText("<mivo4_data>" + page + "</mivo4_data>"),
         kMivoVeskErrorOldVersion, 10531},
        {"version-3 body in a .vesk2", "e.vesk2", ProjectText("<mivo3_data>" + page + "</mivo3_data>"),
         kMivoVeskErrorOldVersion, 10531},
        {"version 1", "f.vesk", ProjectText("<mivo2_data/>"), kMivoVeskErrorOldVersion, 10531},
        {"project root without a body", "g.vesk5", ProjectText("<project_notes title=\"x\"/>"),
         kMivoVeskErrorNotProject, 10505},
        {"other XML", "h.vesk5", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n", kMivoVeskErrorNotProject, 10505},
        {"not XML at all", "i.vesk5", "\x89PNG\r\n\x1a\n not a project", kMivoVeskErrorDamaged, 10530},
        {"cut short before the body", "j.vesk5", ProjectText("").substr(0, 60), kMivoVeskErrorDamaged, 10530},
    };
    mivora_test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write(c.file, c.text);
        CQV_MivoData doc(nullptr);
        CQV_MivoVeskReader reader;
        EXPECT_FALSE(reader.Load(CQV_Path(path), &doc, 0));
        ASSERT_TRUE(reader.m_pVesk);
        EXPECT_EQ(reader.m_pVesk->m_nError, c.error);
        // The error code is turned into the message id, so a code that exists but maps to the
        // wrong text fails here too.
        EXPECT_EQ(Mivo_VeskErrorTextId(reader.m_pVesk->m_nError), c.textId);
    }
    // Every message has its words.
    const char* resources = std::getenv("MIVORA_RESOURCES");
    ASSERT_NE(resources, nullptr);
    const std::string strings = ReadAll(std::string(resources) + "/strings/en.strings");
    // Looks for the literal start of an entry, the quoted id followed by an equals sign and a
    // quote. The list also holds 10533 and 10534, which are warnings about files that did load,
    // used by the two tests below.
    for (unsigned long id : {10505ul, 10530ul, 10531ul, 10532ul, 10533ul, 10534ul})
        EXPECT_NE(strings.find("\"" + std::to_string(id) + "\" = \""), std::string::npos) << id;
}

// Fault pinned: one damaged byte in one object made the whole project unreadable.
TEST(CQV_MivoVesk, DamagedObjectLeavesTheRestReadAndSaysSo)
{
    mivora_test::TempDir dir;
    CQV_MivoData doc(nullptr);
    // Zero padding keeps the names short and exact, so the search for "s14" with its closing quote
    // finds one particular shape.
    AddNamedSquares(doc, 20, 0);
    const std::string path = dir.File("damaged.vesk5");
    ASSERT_TRUE(Save(doc, path, kMivoVeskSaveNoPreview));
    std::string text = ReadAll(path);
    // A quote lost in the middle of the fifteenth shape's name.
    const size_t at = text.find("name=\"s14\"");
    ASSERT_NE(at, std::string::npos);
    // The text name=" takes 6 characters and s14 another 3, so offset 9 is the closing quote.
    // Without it the attribute value runs on into the markup that follows, and the XML is broken
    // from this object on.
    text.erase(at + 9, 1);
    // The temporary stream is closed at the end of the statement, so the damaged text is fully
    // written before the load begins.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;

    CQV_MivoData back(nullptr);
    CQV_MivoVeskReader reader;
    ASSERT_TRUE(reader.Load(CQV_Path(path), &back, 0));
    ASSERT_EQ(back.m_Pages.size(), 1u);
    const auto& objects = back.m_Pages[0]->m_pRoot->m_Children;
    // The fourteen shapes before the damage, s0 to s13, must survive. How many are recovered after
    // it is left open, so the lost count is checked against what was really read: 20 minus the
    // number of objects, and at least one.
    ASSERT_GE(objects.size(), 14u);
    for (size_t i = 0; i < 14; ++i)
        EXPECT_TRUE(objects[i]->m_Name.IsEqual(("s" + std::to_string(i)).c_str()));
    EXPECT_TRUE(reader.m_pVesk->m_State.m_bRecovered);
    EXPECT_GT(reader.m_pVesk->m_State.m_nDamageLine, 0);
    EXPECT_EQ(reader.m_pVesk->m_State.m_nLostObjects, static_cast<long>(20 - objects.size()));
    EXPECT_GE(reader.m_pVesk->m_State.m_nLostObjects, 1);
    EXPECT_EQ(Mivo_VeskWarningTextId(reader.m_pVesk->m_State), 10533u);

    // A whole file reads without a word.
    ASSERT_TRUE(Save(doc, path, kMivoVeskSaveNoPreview));
    // A fresh document and reader are used so that the recovery state of the damaged load cannot
    // carry over. Text id 0 stands for no warning at all.
    CQV_MivoData again(nullptr);
    CQV_MivoVeskReader whole;
    ASSERT_TRUE(whole.Load(CQV_Path(path), &again, 0));
    EXPECT_EQ(Mivo_VeskWarningTextId(whole.m_pVesk->m_State), 0u);
}

// Fault pinned: objects nested beyond the cap were dropped without a word.
TEST(CQV_MivoVesk, NestingBeyondTheCapIsLeftOutAndSaid)
{
    // Builds 300 groups inside one another with a shape at the very bottom. The shape "one" stands
    // before them on the page, so it must come through as the first child although the deep part
    // is cut off.
    std::string nested;
    for (int i = 0; i < 300; ++i)
        nested += "<group id=\"" + std::to_string(100 + i) + "\"><objects>";
    nested += "<shape id=\"9\"/>";
    for (int i = 0; i < 300; ++i)
        nested += "</objects></group>";
    mivora_test::TempDir dir;
    const std::string path = dir.Write(
        "deep.vesk5", ProjectText("<mivo5_data><pages><page><objects><shape id=\"4\" name=\"one\"/>" + nested +
                                  "</objects></page></pages></mivo5_data>"));
    CQV_MivoData doc(nullptr);
    CQV_MivoVeskReader reader;
    // Too much nesting is not an error: the load succeeds, and the loss is reported through the
    // state flag and its warning text.
    ASSERT_TRUE(reader.Load(CQV_Path(path), &doc, 0));
    ASSERT_EQ(doc.m_Pages.size(), 1u);
    EXPECT_TRUE(doc.m_Pages[0]->m_pRoot->m_Children[0]->m_Name.IsEqual("one"));
    EXPECT_TRUE(reader.m_pVesk->m_State.m_bTooDeep);
    EXPECT_EQ(Mivo_VeskWarningTextId(reader.m_pVesk->m_State), 10534u);
}

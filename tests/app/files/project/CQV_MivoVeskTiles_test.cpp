/*
 * Saves a page with a tile grid and compares the text of its tiles element, then edits that text
 * and opens the result to see which settings and tiles survive. Most tests start from the same
 * tiled document and put a changed element back into the saved text, so everything else in the
 * file stays valid. Layouts are compared as one line of text, with the settings before a colon and
 * the tiles after it. The last test uses the same document for the corners of the scan-and-cut
 * marks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoTilingData.h"
#include "app/files/project/CQV_MivoVeskV5.h"
#include "tests/support/TestTempDir.h"

namespace vesk_tiles_test {

std::string ReadText(const std::string& path)
{
    // Binary mode keeps line ends as they are on disk, which the byte-for-byte comparison needs. A
    // file that can't be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const std::string& path, const std::string& text)
{
    // The stream is flushed and closed as it goes out of scope, so the file is complete before a
    // caller loads it.
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Cuts out the first tiles element with its closing tag and line end; the 9 added is the length of
// that closing text. If either end is absent the result is empty, which SaveTiled turns into a
// failure.
std::string TilesElement(const std::string& file)
{
    const size_t from = file.find("<tiles");
    const size_t to = file.find("</tiles>\n");
    return from == std::string::npos || to == std::string::npos ? "" : file.substr(from, to + 9 - from);
}

// A page with a 3 x 2 grid whose second and fifth tiles are off, overlaps on.
std::unique_ptr<CQV_MivoData> TiledDocument()
{
    auto doc = std::make_unique<CQV_MivoData>(nullptr);
    auto* page = new CQV_MivoPage(doc.get());
    auto* shape = new CQV_MivoObjectShape();
    shape->m_PathList.AddRect(CQV_Rect<double>(0, 0, 300, 200));
    page->AddObject(shape, 0, nullptr);
    CQV_MivoTilingData& t = page->m_Tiles;
    // The single tile sets the extent that columns and rows then divide: 300 by 200 in 3 columns
    // and 2 rows gives tiles of 100 by 100.
    t.SetSingleTile({0, 0, 300, 200});
    // EXPECT is used because ASSERT returns without a value, which doesn't compile in a function
    // that returns one.
    EXPECT_TRUE(t.SetColumns(3));
    EXPECT_TRUE(t.SetRows(2));
    // The height is stored although the rows are evenly divided. It shows up as row_fixed and
    // leaves the tile rectangles at 100 high.
    EXPECT_TRUE(t.SetTileHeight(1.25));
    t.SetOverlapXOn(true);
    t.SetOverlapX(0.125);
    // The vertical overlap gets a value while its switch stays off, so switch and value have to be
    // kept apart in the file.
    t.SetOverlapY(0.3);
    // Tiles are numbered row by row: index 1 is the middle of the first row, index 4 the middle of
    // the second.
    t.m_Tiles[1]->bActive = false;
    t.m_Tiles[4]->bActive = false;
    doc->AddPage(page);
    return doc;
}

bool Save(CQV_MivoData& doc, const std::string& path)
{
    CQV_MivoVeskWriter writer;
    return writer.Save(CQV_Path(path), &doc, 0);
}

bool Load(CQV_MivoData& doc, const std::string& path)
{
    CQV_MivoVeskReader reader;
    return reader.Load(CQV_Path(path), &doc, 0);
}

// Flattens a layout so that one comparison covers all of it. The tiled document starts "0/0 3x2
// 1.000000x1.250000 X0.125000-0.300000:", where X marks the horizontal overlap as on and the dash
// the vertical one as off. Each tile follows with its four sides and + or - for active.
std::string LayoutText(const CQV_MivoTilingData& t)
{
    std::string s = std::to_string(t.m_nWidthMode) + "/" + std::to_string(t.m_nHeightMode) + " " +
                    std::to_string(t.m_nColumns) + "x" + std::to_string(t.m_nRows) + " " +
                    std::to_string(t.m_fTileWidth) + "x" + std::to_string(t.m_fTileHeight) + " " +
                    (t.m_bOverlapX ? "X" : "-") + std::to_string(t.m_fOverlapX) + (t.m_bOverlapY ? "Y" : "-") +
                    std::to_string(t.m_fOverlapY) + ":";
    for (const auto& tile : t.m_Tiles)
        s += " " + std::to_string(tile->left) + "," + std::to_string(tile->top) + "," + std::to_string(tile->right) +
             "," + std::to_string(tile->bottom) + (tile->bActive ? "+" : "-");
    return s;
}

// The tiled document saved: the file's text and its "tiles" element.
void SaveTiled(CQV_MivoData& doc, mivora_test::TempDir& dir, std::string* text, std::string* element)
{
    // Results go out through pointers because ASSERT needs a void function. A failure here only
    // leaves this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
    const std::string good = dir.File("good.vesk5");
    ASSERT_TRUE(Save(doc, good));
    *text = ReadText(good);
    *element = TilesElement(*text);
    ASSERT_FALSE(element->empty());
}

TEST(VeskTiles, TheTilesElementIsWrittenAsStoredAndReadBackByteForByte)
{
    mivora_test::TempDir dir;
    auto doc = TiledDocument();
    const std::string first = dir.File("tiles.vesk5"), second = dir.File("again.vesk5");
    ASSERT_TRUE(Save(*doc, first));
    const std::string element = TilesElement(ReadText(first));
    EXPECT_EQ(element,
              "<tiles col_type=\"even\" row_type=\"even\" col_even=\"3\" row_even=\"2\" col_fixed=\"1\" "
              "row_fixed=\"1.25\" col_overlap=\"true\" col_overlap_inch=\"0.125\" row_overlap=\"false\" "
              "row_overlap_inch=\"0.3\" >\n"
              "<tile l=\"0\" t=\"0\" r=\"100\" b=\"100\" active=\"true\" />\n"
              "<tile l=\"100\" t=\"0\" r=\"200\" b=\"100\" active=\"false\" />\n"
              "<tile l=\"200\" t=\"0\" r=\"300\" b=\"100\" active=\"true\" />\n"
              "<tile l=\"0\" t=\"100\" r=\"100\" b=\"200\" active=\"true\" />\n"
              "<tile l=\"100\" t=\"100\" r=\"200\" b=\"200\" active=\"false\" />\n"
              "<tile l=\"200\" t=\"100\" r=\"300\" b=\"200\" active=\"true\" />\n"
              "</tiles>\n");

    CQV_MivoData loaded(nullptr);
    ASSERT_TRUE(Load(loaded, first));
    ASSERT_EQ(loaded.m_Pages.size(), 1u);
    EXPECT_EQ(LayoutText(loaded.m_Pages[0]->m_Tiles), LayoutText(doc->m_Pages[0]->m_Tiles))
        << "the same layout, inactive tiles included";
    // Saving the loaded document again catches a value that reads back nearly equal but is written
    // differently.
    ASSERT_TRUE(Save(loaded, second));
    EXPECT_EQ(TilesElement(ReadText(second)), element);

    // A missing xmllint also gives a non-zero status, so this check needs the tool to be
    // installed.
    const std::string lint = "xmllint --noout '" + first + "' 2>&1";
    EXPECT_EQ(std::system(lint.c_str()), 0);
}

// A damaged file must not hang the open or lose the stored tiles: refused settings
// keep their defaults, the tiles load as stored.
TEST(VeskTiles, MalformedSettingsAreRefusedAndTheStoredTilesKept)
{
    mivora_test::TempDir dir;
    auto doc = TiledDocument();
    std::string text, element;
    ASSERT_NO_FATAL_FAILURE(SaveTiled(*doc, dir, &text, &element));
    // Each case swaps one piece of the element. Only the refused attribute falls back: with
    // col_even refused the layout says 1x2, yet all six stored tiles remain, so counts and tiles
    // may disagree after a load. The fixed-mode case replaces a run of attributes in order to
    // change mode and width together; the mode becomes 1 while the width returns to 1.
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        const char* layout;  // the settings part of LayoutText
    } cases[] = {
        {"an unknown mode word", "col_type=\"even\"", "col_type=\"diagonal\"",
         "0/0 3x2 1.000000x1.250000 X0.125000-0.300000:"},
        {"col_even of 10^12", "col_even=\"3\"", "col_even=\"1000000000000\"",
         "0/0 1x2 1.000000x1.250000 X0.125000-0.300000:"},
        {"col_fixed of 1e-9 in fixed mode", "col_type=\"even\" row_type=\"even\" col_even=\"3\" row_even=\"2\" col_fixed=\"1\"",
         "col_type=\"fixed\" row_type=\"even\" col_even=\"3\" row_even=\"2\" col_fixed=\"1e-9\"",
         "1/0 3x2 1.000000x1.250000 X0.125000-0.300000:"},
        {"row_even of 501", "row_even=\"2\"", "row_even=\"501\"", "0/0 3x1 1.000000x1.250000 X0.125000-0.300000:"},
        {"row_fixed of 0", "row_fixed=\"1.25\"", "row_fixed=\"0\"", "0/0 3x2 1.000000x1.000000 X0.125000-0.300000:"},
    };
    // The part after the colon comes from the document in memory and is the same expectation for
    // each case.
    const std::string storedTiles = LayoutText(doc->m_Pages[0]->m_Tiles).substr(
        LayoutText(doc->m_Pages[0]->m_Tiles).find(':') + 1);
    for (const Case& c : cases) {
        std::string damaged = element;
        const size_t at = damaged.find(c.from);
        // A pattern that no longer matches the written text must stop the test, since replace
        // throws when given npos.
        ASSERT_NE(at, std::string::npos) << c.name;
        damaged.replace(at, std::string(c.from).size(), c.to);
        std::string file = text;
        file.replace(file.find(element), element.size(), damaged);
        const std::string path = dir.File("damaged.vesk5");
        WriteText(path, file);
        CQV_MivoData loaded(nullptr);
        ASSERT_TRUE(Load(loaded, path)) << c.name;
        ASSERT_EQ(loaded.m_Pages.size(), 1u) << c.name;
        EXPECT_EQ(LayoutText(loaded.m_Pages[0]->m_Tiles), std::string(c.layout) + storedTiles) << c.name;
    }
}

// More tiles than a layout may hold refuse the project in words (the reader's error,
// the message it names). A tile rectangle out of reach of the largest mat drops the
// stored tiles, and the design opens; one at the edge of what is allowed is kept.
TEST(VeskTiles, TilesPastTheLimitsRefuseTheProjectInWords)
{
    mivora_test::TempDir dir;
    auto doc = TiledDocument();
    std::string text, element;
    ASSERT_NO_FATAL_FAILURE(SaveTiled(*doc, dir, &text, &element));
    // The space after the name keeps this from matching the opening "<tiles" tag, so head ends
    // just before the first tile.
    const size_t firstTile = element.find("<tile ");
    const std::string head = element.substr(0, firstTile);
    const int64_t reach = CQV_MivoTilingData::MaxTileCoordinate();
    auto tile = [](int64_t l, int64_t t, int64_t r, int64_t b) {
        return "<tile l=\"" + std::to_string(l) + "\" t=\"" + std::to_string(t) + "\" r=\"" + std::to_string(r) +
               "\" b=\"" + std::to_string(b) + "\" active=\"true\" />\n";
    };
    std::string many;
    // The loop includes kMaxTiles itself, which makes one element more than the limit.
    for (int64_t i = 0; i <= CQV_MivoTilingData::kMaxTiles; ++i)
        many += "<tile />\n";
    // One bad tile drops the whole set: the third case puts a good tile before the bad one and
    // still keeps 0. The smallest signed value is written as a subtraction because its digits
    // alone don't fit the signed type.
    struct Case {
        const char* name;
        std::string tiles;
        bool opens;
        size_t kept;  // tiles read when it opens
    } cases[] = {
        {"a side at the largest signed value", tile(0, 0, 9223372036854775807LL, 100), true, 0},
        {"a side at the smallest signed value", tile(-9223372036854775807LL - 1, 0, 100, 100), true, 0},
        {"a side one unit beyond reach", tile(0, 0, 100, 100) + tile(0, 0, reach + 1, 100), true, 0},
        {"right left of left", tile(500, 0, 100, 100), true, 0},
        {"sides at the edge of reach", tile(-reach, -reach, reach, reach), true, 1},
        {"one tile more than a layout holds", many, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = text;
        file.replace(file.find(element), element.size(), head + c.tiles + "</tiles>\n");
        const std::string path = dir.File("tiles.vesk5");
        WriteText(path, file);
        CQV_MivoData loaded(nullptr);
        // The reader is created here instead of through Load because its error code is examined
        // after the call.
        CQV_MivoVeskReader reader;
        const bool opened = reader.Load(CQV_Path(path), &loaded, 0);
        EXPECT_EQ(opened, c.opens);
        if (c.opens) {
            ASSERT_EQ(loaded.m_Pages.size(), 1u);
            ASSERT_EQ(loaded.m_Pages[0]->m_Tiles.m_Tiles.size(), c.kept);
            EXPECT_FALSE(loaded.m_Pages[0]->m_pRoot->m_Children.empty()) << "the design loads";
            if (c.kept) {
                EXPECT_EQ(loaded.m_Pages[0]->m_Tiles.m_Tiles[0]->right, reach);
            }
            continue;
        }
        ASSERT_NE(reader.m_pVesk, nullptr);
        EXPECT_EQ(reader.m_pVesk->m_nError, kMivoVeskErrorTiles);
        EXPECT_EQ(Mivo_VeskErrorTextId(reader.m_pVesk->m_nError), 10539u);
    }
}

// Scan-and-cut marks: each corner is written under the names of its corner, and read
// back from them; a file written with the two bottom corners' names exchanged reads
// back the same corners.
TEST(VeskTiles, ScanCutCornersGoUnderTheirOwnNamesAndReadBackFromBothSpellings)
{
    mivora_test::TempDir dir;
    auto doc = TiledDocument();
    CQV_MivoPage* page = doc->m_Pages[0];
    page->m_RegMarkMode = 2;
    // Top-left, top-right, bottom-right, bottom-left of a slightly skewed sheet.
    const double corners[8] = {0.5, 0.75, 8.25, 0.5, 8.5, 10.75, 0.25, 11.0};
    std::copy(corners, corners + 8, page->m_RegMarkCorners);
    const std::string path = dir.File("marks.vesk5");
    ASSERT_TRUE(Save(*doc, path));
    const std::string text = ReadText(path);
    // These values are exact in binary, so their text is short and predictable; 11.0 is written as
    // 11. The array holds x and y in turn, clockwise from the top left, which puts the bottom
    // right at indexes 4 and 5.
    for (const char* attr : {"areg_tlx=\"0.5\"", "areg_tly=\"0.75\"", "areg_trx=\"8.25\"", "areg_try=\"0.5\"",
                             "areg_brx=\"8.5\"", "areg_bry=\"10.75\"", "areg_blx=\"0.25\"", "areg_bly=\"11\""})
        EXPECT_NE(text.find(attr), std::string::npos) << attr;
    // Each pattern carries its attribute name, so an earlier replacement can't be picked up by a
    // later one although the values cross over.
    std::string earlier = text;
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"areg_blx=\"0.25\"", "areg_blx=\"8.5\""},
                                   {"areg_bly=\"11\"", "areg_bly=\"10.75\""},
                                   {"areg_brx=\"8.5\"", "areg_brx=\"0.25\""},
                                   {"areg_bry=\"10.75\"", "areg_bry=\"11\""}}) {
        const size_t at = earlier.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        earlier.replace(at, from.size(), to);
    }
    const std::string old = dir.File("earlier.vesk5");
    WriteText(old, earlier);
    // In the exchanged file the corner named bl has x 8.5 and the one named br has 0.25, yet both
    // files must give the same array. The names alone therefore can't decide which bottom corner
    // is which.
    for (const std::string& file : {path, old}) {
        SCOPED_TRACE(file);
        CQV_MivoData loaded(nullptr);
        ASSERT_TRUE(Load(loaded, file));
        ASSERT_EQ(loaded.m_Pages.size(), 1u);
        EXPECT_EQ(loaded.m_Pages[0]->m_RegMarkMode, 2);
        for (int i = 0; i < 8; ++i)
            EXPECT_DOUBLE_EQ(loaded.m_Pages[0]->m_RegMarkCorners[i], corners[i]) << i;
    }
}

} // namespace vesk_tiles_test

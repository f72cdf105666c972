#include <gtest/gtest.h>

#include <cstdlib>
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
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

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
    t.SetSingleTile({0, 0, 300, 200});
    EXPECT_TRUE(t.SetColumns(3));
    EXPECT_TRUE(t.SetRows(2));
    EXPECT_TRUE(t.SetTileHeight(1.25));
    t.SetOverlapXOn(true);
    t.SetOverlapX(0.125);
    t.SetOverlapY(0.3);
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
    ASSERT_TRUE(Save(loaded, second));
    EXPECT_EQ(TilesElement(ReadText(second)), element);

    const std::string lint = "xmllint --noout '" + first + "' 2>&1";
    EXPECT_EQ(std::system(lint.c_str()), 0);
}

// A damaged file must not hang the open or lose the stored tiles: refused settings
// keep their defaults, the tiles load as stored.
TEST(VeskTiles, MalformedSettingsAreRefusedAndTheStoredTilesKept)
{
    mivora_test::TempDir dir;
    auto doc = TiledDocument();
    const std::string good = dir.File("good.vesk5");
    ASSERT_TRUE(Save(*doc, good));
    const std::string text = ReadText(good);
    const std::string element = TilesElement(text);
    ASSERT_FALSE(element.empty());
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
    const std::string storedTiles = LayoutText(doc->m_Pages[0]->m_Tiles).substr(
        LayoutText(doc->m_Pages[0]->m_Tiles).find(':') + 1);
    for (const Case& c : cases) {
        std::string damaged = element;
        const size_t at = damaged.find(c.from);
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

} // namespace vesk_tiles_test

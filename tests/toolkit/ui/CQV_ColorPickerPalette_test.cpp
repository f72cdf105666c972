/*
 * Checks reading colour palettes from XML text and the sets that keep palettes under an owner key.
 * The fixture tests write small palette files to a temporary folder, load one directly or the
 * folder through a set, then look at names, colours, ids and deletion. The last test loads the
 * program's resource folder and compares each colour with a second reading of the same file
 * through QXmlStreamReader. All set tests use the null owner key, and that registry outlives a
 * single test, so each test must leave it empty for the next.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>

#include <set>
#include <string>
#include <vector>

#include "tests/support/TestTempDir.h"
#include "toolkit/ui/CQV_ColorPickerPalette.h"

namespace {

// One colour for each case of the reader. Grey and RGB channels run from 0 to 255, CMYK from 0 to
// 100, and a number may be hexadecimal. The RGB colour has no "b", and the last one names a model
// with none of the expected channels.
const char* const kStandard = "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
                              "<palette name=\"Standard\" lock=\"TRUE\">"
                              "<c m=\"gray\" g=\"128\" n=\"Mid grey\"/>"
                              "<c m=\"cmyk\" c=\"0\" m=\"100\" y=\"100\" k=\"0\" n=\"Press red\"/>"
                              "<c m=\"rgb\" r=\"0x10\" g=\"255\" n=\"Hex green\"/>"
                              "<c m=\"lab\" n=\"Unknown\"/>"
                              "</palette>\n</xml>\n";

class PaletteTest : public ::testing::Test {
protected:
    // A set left behind would still hold the null key, and the next QV_CreatePaletteSet(nullptr)
    // would answer null.
    void TearDown() override { QV_DeleteAllPaletteSets(); }
    mivora_test::TempDir m_Dir;
};

// A CMYK colour names its model and magenta both "m"; such files were rejected whole.
TEST_F(PaletteTest, ReadsEveryModel)
{
    CQV_ColorPickerPalette palette;
    ASSERT_TRUE(palette.Load(CQV_Path(m_Dir.Write("std.pal", kStandard))));
    EXPECT_STREQ(palette.m_Name.GetString(), "Standard");
    EXPECT_TRUE(palette.m_bLocked);
    ASSERT_EQ(palette.GetColorCount(), 4);
    struct Case {
        const char* name;
        int mode;
        double r, g, b;
    };
    CQV_Color press;
    // SetCMYK takes fractions, so the file's 0, 100, 100, 0 becomes 0, 1, 1, 0. Taking the
    // expected RGB from the same conversion keeps this test about parsing, not about the CMYK
    // formula.
    press.SetCMYK(0, 1, 1, 0);
    double pr, pg, pb;
    press.GetRGB(&pr, &pg, &pb);
    // Grey 128 becomes an RGB colour with 128/255, about 0.502, in all three channels. 0x10 is 16,
    // so red is 16/255, and the missing blue reads as 0. A colour of an unknown model is kept as
    // black instead of being dropped, so the count stays 4.
    const Case cases[] = {{"Mid grey", QV_COLOR_MODE_RGB, 128 / 255.0, 128 / 255.0, 128 / 255.0},
                          {"Press red", QV_COLOR_MODE_CMYK, pr, pg, pb},
                          {"Hex green", QV_COLOR_MODE_RGB, 16 / 255.0, 1.0, 0.0},
                          {"Unknown", QV_COLOR_MODE_RGB, 0, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        const CQV_ColorPickerPaletteColor* pColor = palette.GetColor(i);
        EXPECT_STREQ(pColor->m_Name.GetString(), c.name);
        EXPECT_EQ(pColor->m_Color.nColorMode, c.mode) << c.name;
        EXPECT_EQ(pColor->m_PaletteId, palette.m_Id) << c.name;
        double r, g, b;
        pColor->m_Color.GetRGB(&r, &g, &b);
        EXPECT_NEAR(r, c.r, 1e-9) << c.name;
        EXPECT_NEAR(g, c.g, 1e-9) << c.name;
        EXPECT_NEAR(b, c.b, 1e-9) << c.name;
    }
    // Ids rise in file order. They are separate from positions: GetColor takes a position and
    // gives null one past the end, while DeleteColor takes an id and answers false for one it does
    // not find.
    EXPECT_GT(palette.GetColor(1)->m_Id, palette.GetColor(0)->m_Id);
    EXPECT_EQ(palette.GetColor(4), nullptr);
    EXPECT_TRUE(palette.DeleteColor(palette.GetColor(0)->m_Id));
    EXPECT_FALSE(palette.DeleteColor(-5));
    EXPECT_EQ(palette.GetColorCount(), 3);
}

TEST_F(PaletteTest, FolderLoadsPalFilesInAnyCaseAndFindsTheStandard)
{
    m_Dir.Write("pals/a.pal", kStandard);
    // The name differs from the other palette's in case alone; the check below expects the one
    // spelled "Standard" to be chosen.
    m_Dir.Write("pals/b.PAL", "<xml><palette name=\"standard\"><c m=\"gray\" g=\"0\"/></palette></xml>");
    // Text that is no XML is left out of the set without making LoadFolder fail.
    m_Dir.Write("pals/c.pal", "not xml at all");
    // The content is a good palette, so a count of 2 and not 3 shows that the extension decides.
    m_Dir.Write("pals/d.txt", kStandard);
    CQV_ColorPickerPaletteSet* pSet = QV_CreatePaletteSet(nullptr);
    ASSERT_NE(pSet, nullptr);
    EXPECT_EQ(QV_CreatePaletteSet(nullptr), nullptr) << "one set per owner key";
    EXPECT_TRUE(pSet->LoadFolder(CQV_Path(m_Dir.File("pals"))));
    ASSERT_EQ(pSet->GetPaletteCount(), 2);
    ASSERT_NE(pSet->m_pStandard, nullptr);
    EXPECT_STREQ(pSet->m_pStandard->m_Name.GetString(), "Standard");
    EXPECT_EQ(QV_FindPaletteSet(nullptr), pSet);

    CQV_ColorPickerPalette* pOther = nullptr;
    // The order of the palettes is not assumed here, so the other one is found by comparing
    // pointers.
    for (int64_t i = 0; i < pSet->GetPaletteCount(); ++i)
        if (pSet->GetPalette(i) != pSet->m_pStandard)
            pOther = pSet->GetPalette(i);
    ASSERT_NE(pOther, nullptr);
    // Deleting the standard palette must not leave m_pStandard pointing at it; the set moves the
    // pointer to a palette that remains.
    EXPECT_TRUE(pSet->DeletePalette(pSet->m_pStandard->m_Id));
    EXPECT_EQ(pSet->m_pStandard, pOther) << "the first remaining palette becomes the standard";
    EXPECT_FALSE(pSet->DeletePalette(-1));
    EXPECT_TRUE(QV_DeletePaletteSet(nullptr));
    EXPECT_FALSE(QV_DeletePaletteSet(nullptr));
}

} // namespace

namespace {

// Channels are fractions from 0 to 1, the same scale that GetRGB gives.
struct FileColour {
    std::string name;
    double r, g, b;
};

// The shipped file as Qt's own XML reader sees it, apart from the palette code.
std::vector<FileColour> ReadWithQt(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    QXmlStreamReader xml(&file);
    std::vector<FileColour> colours;
    while (!xml.atEnd()) {
        // Text, end tags and the surrounding elements are passed over, leaving the start of each
        // "c" element.
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("c"))
            continue;
        const auto a = xml.attributes();
        // A grey colour holds its one level in "g", which then serves for red and blue too. Other
        // colours are read as decimal r, g and b, so a CMYK or hexadecimal colour in a shipped
        // file would not match what the palette code loads.
        const bool grey = a.value("m") == QLatin1String("gray");
        const double r = (grey ? a.value("g") : a.value("r")).toDouble() / 255;
        const double g = a.value("g").toDouble() / 255;
        const double b = (grey ? a.value("g") : a.value("b")).toDouble() / 255;
        colours.push_back({a.value("n").toString().toStdString(), r, g, b});
    }
    // The loop also ends at a syntax error, since atEnd() is true then. This check tells a file
    // read to its end from one cut short.
    EXPECT_FALSE(xml.hasError()) << path;
    return colours;
}

// On a fresh install the swatch page had no palette at all: none shipped.
TEST(ShippedPalettes, TheStandardPaletteOfNamedColoursComesFirst)
{
    // The program's own resources (the toolkit's tests point theirs at test data).
    const CQV_Path folder(std::string(MIVORA_TEST_DATA) + "/../../../../resources/Palettes");
    CQV_ColorPickerPaletteSet* pSet = QV_CreatePaletteSet(nullptr);
    ASSERT_NE(pSet, nullptr);
    ASSERT_TRUE(pSet->LoadFolder(folder));
    ASSERT_GE(pSet->GetPaletteCount(), 2);
    ASSERT_NE(pSet->m_pStandard, nullptr);
    EXPECT_EQ(pSet->GetPalette(0), pSet->m_pStandard) << "the page opens on it";
    for (int64_t p = 0; p < pSet->GetPaletteCount(); ++p) {
        CQV_ColorPickerPalette* pPalette = pSet->GetPalette(p);
        SCOPED_TRACE(pPalette->m_Name.GetString());
        EXPECT_TRUE(pPalette->m_bLocked) << "shipped palettes are not the user's to change";
        const std::vector<FileColour> expected = ReadWithQt(pPalette->m_File.GetPathString());
        // Must be fatal: the loop below uses the palette's positions to index the expected
        // colours.
        ASSERT_EQ(pPalette->GetColorCount(), int64_t(expected.size()));
        std::set<std::string> names;
        for (int64_t i = 0; i < pPalette->GetColorCount(); ++i) {
            const CQV_ColorPickerPaletteColor* pColor = pPalette->GetColor(i);
            const FileColour& want = expected[size_t(i)];
            EXPECT_STREQ(pColor->m_Name.GetString(), want.name.c_str());
            EXPECT_FALSE(want.name.empty());
            // insert() answers false in its second part when the name is already in the set.
            EXPECT_TRUE(names.insert(want.name).second) << "named twice: " << want.name;
            double r, g, b;
            pColor->m_Color.GetRGB(&r, &g, &b);
            EXPECT_NEAR(r, want.r, 1e-9) << want.name;
            EXPECT_NEAR(g, want.g, 1e-9) << want.name;
            EXPECT_NEAR(b, want.b, 1e-9) << want.name;
        }
    }
    EXPECT_GE(pSet->m_pStandard->GetColorCount(), 30);
    // There is no fixture here to clear the sets, so the test does it itself.
    QV_DeleteAllPaletteSets();
}

} // namespace

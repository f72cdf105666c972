/*
 * Checks how the global table of custom colours is read from and written to its XML file, and how
 * inks are given back for a colour. Tests fill or clear the table, save or load through a
 * temporary folder, and compare RGB components. An entry's mode decides which values are written,
 * and loading leaves that mode as it was, so a test that depends on a mode sets it itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/TestTempDir.h"
#include "toolkit/ui/CQV_ColorPickerData.h"

namespace {

// The table is shared by the whole process, so it is reset both before and after each test;
// otherwise colours would leak into tests that expect white.
class ColorPickerDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < kQV_CustomColorCount; ++i)
            QV_GetCustomColors()[i] = CQV_Color();
    }
    void TearDown() override { SetUp(); }
    mivora_test::TempDir m_Dir;
};

void ExpectRgb(const CQV_Color& c, double r, double g, double b, const char* what)
{
    // Starts outside the range 0 to 1, so a component that GetRGB fails to write can't pass by
    // chance.
    double rr = -1, gg = -1, bb = -1;
    c.GetRGB(&rr, &gg, &bb);
    EXPECT_NEAR(rr, r, 1e-4) << what;
    EXPECT_NEAR(gg, g, 1e-4) << what;
    EXPECT_NEAR(bb, b, 1e-4) << what;
}

// A CMYK entry carries "m" twice (model and magenta); that once made the whole file unreadable.
TEST_F(ColorPickerDataTest, ReadsEachModelAndIgnoresASeventeenthColour)
{
    std::string body = "<xml version=\"1.0\" encoding=\"UTF-8\">\n<custom>"
                       "<c m=\"rgb\" r=\"1\" g=\"0.5\" b=\"0\"/>"
                       "<c m=\"cmyk\" c=\"0\" m=\"1\" y=\"1\" k=\"0\"/>"
                       "<c m=\"hsv\" h=\"120\" s=\"1\" v=\"1\"/>";
    // Three entries above and these thirteen fill indices 0 to 15. The black one added next is the
    // seventeenth and would show only if it overwrote a white entry.
    for (int i = 3; i < 16; ++i)
        body += "<c m=\"\"/>";
    body += "<c m=\"rgb\" r=\"0\" g=\"0\" b=\"0\"/></custom>\n</xml>\n";
    const std::string file = m_Dir.Write("ColorPicker.dat", body);
    ASSERT_TRUE(QV_LoadColorPickerData(CQV_Path(file)));
    const CQV_Color* t = QV_GetCustomColors();
    ExpectRgb(t[0], 1, 0.5, 0, "rgb entry");
    CQV_Color press;
    // The expected value comes from the same ink conversion, as plain arithmetic for these inks
    // could give another red.
    press.SetCMYK(0, 1, 1, 0);
    double r, g, b;
    press.GetRGB(&r, &g, &b);
    ExpectRgb(t[1], r, g, b, "cmyk entry goes through the press conversion");
    ExpectRgb(t[2], 0, 1, 0, "hsv entry");
    for (int i = 3; i < kQV_CustomColorCount; ++i)
        ExpectRgb(t[i], 1, 1, 1, "untouched entries are white");
    EXPECT_EQ(t[1].nColorMode, QV_COLOR_MODE_RGB) << "reading keeps the entry's mode";
}

TEST_F(ColorPickerDataTest, SavedTableReadsBack)
{
    CQV_Color* t = QV_GetCustomColors();
    // Entry 0 becomes 0, 1, 0.5 and entry 15 becomes 1, 0, 0.5, so a shifted or swapped entry
    // shows up. Entry 0 is also the one the header check below looks for.
    for (int i = 0; i < kQV_CustomColorCount; ++i)
        t[i].SetRGB(i / 15.0, 1.0 - i / 15.0, 0.5);
    t[4].SetCMYK(0.25, 0.5, 0, 0.1);
    // SetCMYK is followed by the mode, because the writer picks the model from the mode.
    t[4].nColorMode = QV_COLOR_MODE_CMYK;
    t[7].SetHSB(200, 0.5, 0.75);
    t[7].nColorMode = QV_COLOR_MODE_HSB;
    t[9].nColorMode = QV_COLOR_MODE_GRAY;
    CQV_Color saved[kQV_CustomColorCount];
    for (int i = 0; i < kQV_CustomColorCount; ++i)
        saved[i] = t[i];
    // A CMYK entry is written with its own inks, so the press conversion gives
    // back the same colour (saved[4] as it stands).

    const std::string file = m_Dir.File("ColorPicker.dat");
    EXPECT_TRUE(QV_SaveColorPickerData(CQV_Path(file)));
    const std::string text = mivora_test::TempDir::Read(file);
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with this string.
    EXPECT_EQ(text.rfind("<xml version=\"1.0\" encoding=\"UTF-8\">\n<custom><c m=\"rgb\" r=\"0\" g=\"1\" b=\"0.5\"/>", 0),
              0u)
        << text;
    EXPECT_NE(text.find("<c m=\"\"/>"), std::string::npos) << "a grey entry has no values";
    EXPECT_NE(text.find("<c m=\"cmyk\" c=\"0.25\" m=\"0.5\" y=\"0\" k=\"0.1\"/>"), std::string::npos) << text;
    EXPECT_NE(text.find("</custom>\n</xml>\n"), std::string::npos) << text;

    // Clears the table first, so that the colours compared below can come only from the file.
    for (int i = 0; i < kQV_CustomColorCount; ++i)
        t[i] = CQV_Color();
    ASSERT_TRUE(QV_LoadColorPickerData(CQV_Path(file)));
    for (int i = 0; i < kQV_CustomColorCount; ++i) {
        double r, g, b;
        saved[i].GetRGB(&r, &g, &b);
        // The grey entry was written without values and therefore comes back white.
        if (i == 9)
            r = g = b = 1.0;
        ExpectRgb(t[i], r, g, b, ("entry " + std::to_string(i)).c_str());
    }
}

// Inks were written as the complement of the press colour and read back through the
// press conversion: a CMYK custom colour changed at every save and start.
TEST_F(ColorPickerDataTest, CmykEntryKeepsItsColourOverManyRuns)
{
    CQV_Color* t = QV_GetCustomColors();
    t[0].SetCMYK(0.2, 0.4, 0.6, 0.1);
    t[0].nColorMode = QV_COLOR_MODE_CMYK;
    const uint32_t first = t[0].GetPackedRgb();
    const std::string file = m_Dir.File("ColorPicker.dat");
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(QV_SaveColorPickerData(CQV_Path(file)));
        // Wipes colour and inks, then sets the mode again: the load won't restore it, and the next
        // save needs it to write inks.
        t[0] = CQV_Color();
        t[0].nColorMode = QV_COLOR_MODE_CMYK;
        ASSERT_TRUE(QV_LoadColorPickerData(CQV_Path(file)));
        // Compared with the colour before the first run, so a small drift per run would add up and
        // be noticed.
        EXPECT_EQ(t[0].GetPackedRgb(), first);
        double c, m, y, k;
        QV_GetPickerCMYK(t[0], &c, &m, &y, &k);
        EXPECT_NEAR(c, 0.2, 1e-6);
        EXPECT_NEAR(m, 0.4, 1e-6);
        EXPECT_NEAR(y, 0.6, 1e-6);
        EXPECT_NEAR(k, 0.1, 1e-6);
    }
}

// Inks left over from an earlier value are not the colour's: the complement rule answers.
TEST_F(ColorPickerDataTest, PickerInksOfAColourWhoseRgbChangedAreTheComplement)
{
    CQV_Color color;
    color.SetCMYK(0.2, 0.4, 0.6, 0.1);
    // Replaces the RGB side only. The complement of 1, 0, 0 is cyan 0, magenta 1, yellow 1,
    // whereas the earlier inks would answer 0.2, 0.4, 0.6.
    color.SetRGB(1.0, 0.0, 0.0);
    double c, m, y, k;
    EXPECT_DOUBLE_EQ(QV_GetPickerCMYK(color, &c, &m, &y, &k), 0.0);
    EXPECT_DOUBLE_EQ(c, 0.0);
    EXPECT_DOUBLE_EQ(m, 1.0);
    EXPECT_DOUBLE_EQ(y, 1.0);
}

TEST_F(ColorPickerDataTest, BrokenOrMissingFileLeavesWhite)
{
    const std::string broken = m_Dir.Write("broken.dat", "<custom><c m=\"rgb\"");
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {{"missing", m_Dir.File("none.dat")}, {"broken", broken}};
    for (const Case& c : cases) {
        // Black beforehand, so white afterwards proves that a failed load still resets the table.
        QV_GetCustomColors()[0].SetRGB(0, 0, 0);
        EXPECT_FALSE(QV_LoadColorPickerData(CQV_Path(c.path))) << c.name;
        ExpectRgb(QV_GetCustomColors()[0], 1, 1, 1, c.name);
    }
}

TEST_F(ColorPickerDataTest, UnwritableFileIsLeftAlone)
{
    // Saving into a folder that does not exist reports nothing and writes nothing.
    const std::string file = m_Dir.File("no/such/folder/ColorPicker.dat");
    // The answer is true even though nothing was written, so a caller can't take it as proof that
    // the file exists.
    EXPECT_TRUE(QV_SaveColorPickerData(CQV_Path(file)));
    EXPECT_FALSE(CQV_Path(file).FileExists());
}

} // namespace

/*
 * Checks how a colour keeps its RGB channels, inks, alpha and mode, and how it converts between
 * packed, HSB and CMYK forms. RGB is the common ground: the HSB and CMYK setters write it, and the
 * getters compute from it, not from stored inks. The mode does not convert anything, but it
 * decides which components equality compares. Many checks are tables whose row name is printed on
 * failure.
 */
#include "toolkit/core/CQV_Color.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct RgbCase {
    std::string name;
    CQV_Color color;
    double red, green, blue;
};

// Compares the three RGB channels alone; alpha, mode and inks need their own checks. A tolerance
// of 0 demands exact equality.
void ExpectRgb(const CQV_Color& c, double r, double g, double b, double tol, const std::string& name)
{
    EXPECT_NEAR(c.fRed, r, tol) << name;
    EXPECT_NEAR(c.fGreen, g, tol) << name;
    EXPECT_NEAR(c.fBlue, b, tol) << name;
}

TEST(CQV_Color, ConstructorsSetRgbAlphaAndMode)
{
    // Packed values hold red in the lowest byte: 0x00FF8000 has red 0x00, green 0x80 = 128 and
    // blue 0xFF. An unknown preset falls back to black, and doubles outside 0 to 1 are stored as
    // given.
    std::vector<RgbCase> cases = {
        {"default is black", CQV_Color(), 0, 0, 0},
        {"preset white", CQV_Color(COLOR_PRESET_WHITE), 1, 1, 1},
        {"preset black", CQV_Color(COLOR_PRESET_BLACK), 0, 0, 0},
        {"preset red", CQV_Color(COLOR_PRESET_RED), 1, 0, 0},
        {"preset green", CQV_Color(COLOR_PRESET_GREEN), 0, 1, 0},
        {"preset blue", CQV_Color(COLOR_PRESET_BLUE), 0, 0, 1},
        {"preset grey", CQV_Color(COLOR_PRESET_GREY), 0.5019607843137255, 0.5019607843137255, 0.5019607843137255},
        {"unknown preset is black", CQV_Color(static_cast<COLOR_PRESET>(99)), 0, 0, 0},
        {"packed", CQV_Color(uint32_t(0x00FF8000)), 0, 128 / 255.0, 1},
        {"doubles kept unclamped", CQV_Color(1.5, -0.5, 0.25), 1.5, -0.5, 0.25},
    };
    for (const auto& c : cases) {
        ExpectRgb(c.color, c.red, c.green, c.blue, 1e-15, c.name);
        EXPECT_EQ(c.color.fAlpha, 1.0) << c.name;
        EXPECT_EQ(c.color.nColorMode, QV_COLOR_MODE_RGB) << c.name;
        EXPECT_EQ(c.color.fCyan + c.color.fMagenta + c.color.fYellow + c.color.fBlack, 0.0) << c.name;
    }
}

TEST(CQV_Color, PackedRgbRoundsAndSetsAlphaByte)
{
    // 0.5 * 255 = 127.5 rounds up to 128 = 0x80. Red 0xFF sits in the lowest byte, and the top
    // byte is set to 0xFF.
    CQV_Color c(1.0, 0.5, 0.0);
    EXPECT_EQ(c.GetPackedRgb(), 0xFF0080FFu);
    // 2.0 is capped at 255 when packed, and 0.999 * 255 = 254.7 rounds to 255.
    CQV_Color over(2.0, 1.0, 0.999);
    EXPECT_EQ(over.GetPackedRgb(), 0xFFFFFFFFu);
    CQV_Color back;
    back.nColorMode = QV_COLOR_MODE_HSB;
    // The top byte 0x12 is dropped, so packing again gives 0xFF in its place. The mode set before
    // stays.
    back.SetPackedRgb(0x12345678u);
    EXPECT_EQ(back.GetPackedRgb(), 0xFF345678u);
    EXPECT_EQ(back.nColorMode, QV_COLOR_MODE_HSB);
}

TEST(CQV_Color, SetRgbClampsAndKeepsTheRest)
{
    CQV_Color c;
    c.fAlpha = 0.5;
    c.SetColorMode(QV_COLOR_MODE_CMYK);
    // Unlike the constructor, SetRGB limits each channel to 0 to 1, so -1 becomes 0 and 7 becomes
    // 1.
    c.SetRGB(-1.0, 0.25, 7.0);
    ExpectRgb(c, 0.0, 0.25, 1.0, 0, "clamped");
    EXPECT_EQ(c.fAlpha, 0.5);
    EXPECT_EQ(c.nColorMode, QV_COLOR_MODE_CMYK);
    double r, g, b;
    c.GetRGB(&r, &g, &b);
    EXPECT_EQ(r, 0.0);
    EXPECT_EQ(g, 0.25);
    EXPECT_EQ(b, 1.0);
}

TEST(CQV_Color, Luminance)
{
    // White gives 1, so the channel weights add up to 1; green alone accounts for 0.7152 of it.
    EXPECT_NEAR(CQV_Color(1.0, 1.0, 1.0).GetLuminance(), 1.0, 1e-12);
    EXPECT_NEAR(CQV_Color(0.0, 1.0, 0.0).GetLuminance(), 0.7152, 1e-12);
}

TEST(CQV_Color, SetHsb)
{
    // The hue circle has sectors of 60 degrees: 30 lies halfway from red to yellow, hence green
    // 0.5, and 300 / 60 starts sector 5. Input outside 0 to 360 for hue or above 1 for saturation
    // gives black.
    struct Case {
        std::string name;
        double h, s, v, r, g, b;
    } cases[] = {
        {"hue 360 is red", 360, 1, 1, 1, 0, 0},
        {"hue 30 is orange", 30, 1, 1, 1, 0.5, 0},
        {"grey without saturation", 200, 0, 0.3, 0.3, 0.3, 0.3},
        {"hue 240 is blue", 240, 1, 1, 0, 0, 1},
        {"hue 300 sector 5", 300, 1, 1, 1, 0, 1},
        {"negative hue is black", -1, 0.5, 0.5, 0, 0, 0},
        {"saturation above 1 is black", 10, 1.5, 0.5, 0, 0, 0},
        {"hue above 360 is black", 361, 0.5, 0.5, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Starts from a grey that no row expects, so a rejected input that left the colour
        // unchanged would show up.
        CQV_Color col(0.7, 0.7, 0.7);
        col.SetHSB(c.h, c.s, c.v);
        ExpectRgb(col, c.r, c.g, c.b, 1e-12, c.name);
        EXPECT_EQ(col.nColorMode, QV_COLOR_MODE_RGB) << c.name;
    }
}

TEST(CQV_Color, GetHsb)
{
    double h = -1, s = -1, v = -1;
    // The maximum is 0.4 and the minimum 0.2, so saturation is 0.2 / 0.4 = 0.5. Green and blue tie
    // for the maximum, and either formula gives hue 180.
    ASSERT_TRUE(CQV_Color(0.2, 0.4, 0.4).GetHSB(&h, &s, &v));
    EXPECT_NEAR(h, 180.0, 1e-12);
    EXPECT_NEAR(s, 0.5, 1e-12);
    EXPECT_NEAR(v, 0.4, 1e-12);

    // Red is the maximum, so the hue starts as 60 * (0 - 0.5) / 1 = -30, and adding 360 gives 330.
    ASSERT_TRUE(CQV_Color(1.0, 0.0, 0.5).GetHSB(&h, &s, &v));
    EXPECT_NEAR(h, 330.0, 1e-12); // negative hue wraps

    // With a maximum of 0 the saturation has no divisor, so black reports zeros and still
    // succeeds.
    ASSERT_TRUE(CQV_Color().GetHSB(&h, &s, &v));
    EXPECT_EQ(h, 0.0);
    EXPECT_EQ(s, 0.0);
    EXPECT_EQ(v, 0.0);

    // Marker values show that a channel above 1 makes the call fail without touching the outputs.
    h = s = v = 42;
    EXPECT_FALSE(CQV_Color(1.2, 0.0, 0.0).GetHSB(&h, &s, &v));
    EXPECT_EQ(h, 42);
    EXPECT_EQ(s, 42);
    EXPECT_EQ(v, 42);
}

TEST(CQV_Color, SetCmykUsesCornerTable)
{
    // Each ink combination at 0 or 1 has a fixed RGB corner, and values between are interpolated.
    // Half cyan is the mean of white (1, 1, 1) and the cyan corner (0, 0.6784, 0.9373).
    struct Case {
        std::string name;
        double c, m, y, k, r, g, b;
    } cases[] = {
        {"black ink only", 0, 0, 0, 1, 0.1373, 0.1216, 0.1255},
        {"all inks", 1, 1, 1, 1, 0, 0, 0},
        {"no ink", 0, 0, 0, 0, 1, 1, 1},
        {"three inks without black keeps 0.2119 green", 1, 1, 1, 0, 0.2118, 0.2119, 0.2235},
        {"half cyan between white and cyan", 0.5, 0, 0, 0, 0.5, (1 + 0.6784) / 2, (1 + 0.9373) / 2},
    };
    for (const auto& c : cases) {
        CQV_Color col;
        col.fAlpha = 0.25;
        col.SetCMYK(c.c, c.m, c.y, c.k);
        ExpectRgb(col, c.r, c.g, c.b, 1e-12, c.name);
        EXPECT_EQ(col.fCyan, c.c) << c.name;
        EXPECT_EQ(col.fBlack, c.k) << c.name;
        EXPECT_EQ(col.fAlpha, 0.25) << c.name;
        EXPECT_EQ(col.nColorMode, QV_COLOR_MODE_RGB) << c.name;
    }
}

TEST(CQV_Color, GetCmykIsTheComplementRule)
{
    double c, m, y, k;
    // The return value is the black ink. For pure black, 1 - k is 0, so the other inks are
    // reported as 0 and not divided by it.
    EXPECT_EQ(CQV_Color().GetCMYK(&c, &m, &y, &k), 1.0);
    EXPECT_EQ(c + m + y, 0.0);
    EXPECT_EQ(k, 1.0);

    // Black is 1 - max(1, 0.5, 0) = 0, which leaves each ink as 1 minus its channel.
    EXPECT_NEAR(CQV_Color(1.0, 0.5, 0.0).GetCMYK(&c, &m, &y, &k), 0.0, 1e-15);
    EXPECT_NEAR(c, 0.0, 1e-15);
    EXPECT_NEAR(m, 0.5, 1e-15);
    EXPECT_NEAR(y, 1.0, 1e-15);

    // Stored inks are ignored.
    CQV_Color col;
    // The corner table is not the inverse of the complement rule, so inks do not survive a round
    // trip through set and get.
    col.SetCMYK(0.3, 0.2, 0.1, 0.0);
    col.GetCMYK(&c, &m, &y, &k);
    EXPECT_NE(c, 0.3);
}

TEST(CQV_Color, EqualityFollowsTheMode)
{
    CQV_Color a(0.1, 0.2, 0.3), b(0.1, 0.2, 0.3);
    // In RGB mode a differing ink is ignored, while alpha still counts.
    b.fCyan = 0.9;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    b.fAlpha = 0.5;
    EXPECT_TRUE(a != b);

    CQV_Color cmyk = a;
    // Colours of different modes are unequal even when their components match.
    cmyk.nColorMode = QV_COLOR_MODE_CMYK;
    EXPECT_FALSE(a == cmyk);
    EXPECT_TRUE(a != cmyk);

    CQV_Color k1, k2(0.9, 0.9, 0.9);
    k1.nColorMode = k2.nColorMode = QV_COLOR_MODE_CMYK;
    k1.fBlack = k2.fBlack = 0.4;
    EXPECT_TRUE(k1 == k2); // RGB not compared in CMYK mode
    k2.fMagenta = 0.1;
    EXPECT_FALSE(k1 == k2);

    CQV_Color g1(0.1, 0.1, 0.1), g2(0.8, 0.8, 0.8);
    g1.nColorMode = g2.nColorMode = QV_COLOR_MODE_GRAY;
    EXPECT_TRUE(g1 == g2); // only alpha compared
}

TEST(CQV_Color, RgbaColor)
{
    // Red comes from the lowest byte. The top byte 0xAA is dropped and alpha becomes 0, yet
    // packing writes 0xFF there whatever alpha holds.
    QV_RGBA_COLOR p(uint32_t(0xAA332211u));
    EXPECT_EQ(p.red, 0x11);
    EXPECT_EQ(p.green, 0x22);
    EXPECT_EQ(p.blue, 0x33);
    EXPECT_EQ(p.alpha, 0);
    EXPECT_EQ(p.GetPacked(), 0xFF332211u);
    QV_RGBA_COLOR q(1, 2, 3, 4);
    EXPECT_EQ(q.GetPacked(), 0xFF030201u);
}

} // namespace

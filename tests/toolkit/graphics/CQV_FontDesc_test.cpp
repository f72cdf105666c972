/*
 * Pins down a font description: its style bits and their names, the rules for comparing and
 * copying, its record form, and what two drawing contexts make of it. Style is a bit set with bold
 * at 1 and italic at 2, which the setters, the style name and the record all share. The flags word
 * decides whether two descriptions count as the same face; a different name by itself does not.
 * The last two tests pass a bold italic Sans to each context: CQV_GfxContext honours both bits
 * through Pango, while CQV_MivoGfxContext takes the family and size but keeps normal weight and
 * slant.
 */
#include "toolkit/graphics/CQV_FontDesc.h"

#include <cairo.h>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <string>

#include "toolkit/graphics/CQV_GfxContext.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

std::string FontDescStyleName(uint16_t style)
{
    CQV_FontDesc font;
    font.style = style;
    // The longest name, with all seven styles, is 52 characters plus the terminator, so it fits in
    // 64.
    char buffer[64];
    font.GetStyleName(buffer, sizeof buffer);
    return buffer;
}

// What fontconfig's own matcher names for a pattern, as "family|style".
std::string FontDescFcMatch(const char* pattern)
{
    const std::string command = std::string("fc-match -f '%{family[0]}|%{style[0]}' '") + pattern + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    char line[512] = {};
    // If fc-match is not installed the shell still starts but prints nothing to the pipe, so the
    // result is an empty string, which the caller asserts against.
    const size_t n = fread(line, 1, sizeof line - 1, pipe);
    pclose(pipe);
    return std::string(line, n);
}

}  // namespace

TEST(FontDesc, FreshDescription)
{
    CQV_FontDesc font;
    EXPECT_EQ(font.GetSize(), 12);
    EXPECT_EQ(font.flags, 0u);
    EXPECT_STREQ(font.GetFaceName(), "");
    EXPECT_EQ(font.style, 0);
    EXPECT_FALSE(font.IsBold());
    EXPECT_FALSE(font.IsItalic());
    EXPECT_EQ(FontDescStyleName(0), "Regular");
}

TEST(FontDesc, StyleNamesInBitOrder)
{
    struct Case {
        const char* what;
        uint16_t style;
        const char* name;
    };
    const Case cases[] = {
        {"bold", 0x01, "Bold"},
        {"italic", 0x02, "Italic"},
        {"underline", 0x04, "Underline"},
        {"outline", 0x08, "Outline"},
        {"shadow", 0x10, "Shadow"},
        {"condensed", 0x20, "Condense"},
        {"extended", 0x40, "Extend"},
        {"bold italic", 0x03, "Bold Italic"},
        {"all seven", 0x7F, "Bold Italic Underline Outline Shadow Condense Extend"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontDescStyleName(c.style), c.name) << c.what;
}

TEST(FontDesc, StyleNameNeverOverrunsTheBuffer)
{
    CQV_FontDesc font;
    font.style = 0x7F;
    char small[10];
    std::memset(small, 'x', sizeof small);
    font.GetStyleName(small, 8);
    // "Bold Italic" needs 12 bytes with its terminator and only 8 are offered, so Italic is
    // dropped whole instead of being cut.
    EXPECT_STREQ(small, "Bold");
    EXPECT_EQ(small[9], 'x');
}

TEST(FontDesc, BoldAndItalicBits)
{
    CQV_FontDesc font;
    font.style = 3;
    font.SetBold(false);
    EXPECT_EQ(font.style, 2);
    EXPECT_TRUE(font.IsItalic());
    font.SetItalic(false);
    EXPECT_EQ(font.style, 0);
    font.SetBold(true);
    EXPECT_EQ(font.style, 1);
    EXPECT_TRUE(font.IsBold());
}

TEST(FontDesc, CompareAndAssign)
{
    CQV_FontDesc a, b;
    b.SetFaceName("Other Face");
    // A difference in the name alone changes nothing: the name travels with the flags.
    EXPECT_FALSE(a.AssignIfChanged(b));
    EXPECT_STREQ(a.GetFaceName(), "");
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_TRUE(a.IsSameFace(b));

    b.SetSize(20);
    EXPECT_TRUE(a.IsSameFace(b));
    EXPECT_FALSE(a.IsEqual(b));
    // The size differs, so the copy happens, but the flags still match and the name stays behind;
    // only once flags becomes 5 below does the name come across.
    EXPECT_TRUE(a.AssignIfChanged(b));
    EXPECT_EQ(a.GetSize(), 20);
    EXPECT_STREQ(a.GetFaceName(), "");

    b.flags = 5;
    EXPECT_FALSE(a.IsSameFace(b));
    EXPECT_TRUE(a.AssignIfChanged(b));
    EXPECT_STREQ(a.GetFaceName(), "Other Face");
    EXPECT_EQ(a.flags, 5u);

    CQV_FontDesc c;
    c.Assign(b);
    EXPECT_TRUE(c.IsEqual(b));
    EXPECT_STREQ(c.GetFaceName(), "Other Face");
}

TEST(FontDesc, RecordHoldsSizeAndStyle)
{
    CQV_FontDesc font;
    font.SetSize(18);
    font.style = 6;
    int64_t record[6] = {9, 9, 9, 9, 9, 9};
    font.ToRecord(record);
    // Size is word 0 and style word 4. The array starts full of 9s, so the zeros show that the
    // other four words are written too.
    const int64_t expected[6] = {18, 0, 0, 0, 6, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(record[i], expected[i]) << "word " << i;
    CQV_FontDesc back;
    back.FromRecord(record);
    EXPECT_EQ(back.GetSize(), 18);
    EXPECT_EQ(back.style, 6);
}

TEST(FontDesc, LongFaceNameIsCutAtACharacterBoundary)
{
    std::string name(254, 'a');
    name += "\xC3\xA9\xC3\xA9";  // two two-byte characters straddling the limit
    CQV_FontDesc font;
    font.SetFaceName(name.c_str());
    // The text is 258 bytes long. Keeping 255 would end on a lone 0xC3 byte, half a character, so
    // the cut falls back to 254.
    EXPECT_EQ(std::strlen(font.GetFaceName()), 254u);
    font.SetFaceName(nullptr);
    EXPECT_STREQ(font.GetFaceName(), "");
}

TEST(FontDesc, BitmapContextSelectsTheBoldItalicFaceFontconfigNames)
{
    const std::string expected = FontDescFcMatch("Sans:bold:italic");
    ASSERT_FALSE(expected.empty()) << "fc-match is missing (package fontconfig)";

    CQV_GfxContext gc;
    ASSERT_TRUE(gc.Create(10, 10, 24));
    CQV_FontDesc font;
    font.SetFaceName("Sans");
    font.SetBold(true);
    font.SetItalic(true);
    gc.SetFont(font);

    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoContext* context = pango_font_map_create_context(map);
    PangoFont* loaded = pango_context_load_font(context, gc.m_pFont);
    ASSERT_NE(loaded, nullptr);
    PangoFontFace* face = pango_font_get_face(loaded);
    ASSERT_NE(face, nullptr);
    // Built before the unref calls below, because the face is borrowed from the loaded font.
    const std::string got = std::string(pango_font_family_get_name(pango_font_face_get_family(face))) + "|" +
                            pango_font_face_get_face_name(face);
    EXPECT_EQ(got, expected);
    g_object_unref(loaded);
    g_object_unref(context);
}

TEST(FontDesc, CairoContextKeepsNormalWeightAndSlant)
{
    CQV_MivoGfxContext gc;
    ASSERT_TRUE(gc.Create(10, 10, 1));
    CQV_FontDesc font;
    font.SetFaceName("Sans");
    font.SetBold(true);
    font.SetItalic(true);
    font.SetSize(15);
    gc.SetFont(font);
    cairo_font_face_t* face = cairo_get_font_face(gc.GetCairo());
    // Cairo's toy face records the family, slant and weight that were asked for, so they can be
    // read back whatever fonts are installed. The face is borrowed from the context and must not
    // be destroyed here.
    ASSERT_EQ(cairo_font_face_get_type(face), CAIRO_FONT_TYPE_TOY);
    EXPECT_STREQ(cairo_toy_font_face_get_family(face), "Sans");
    EXPECT_EQ(cairo_toy_font_face_get_weight(face), CAIRO_FONT_WEIGHT_NORMAL);
    EXPECT_EQ(cairo_toy_font_face_get_slant(face), CAIRO_FONT_SLANT_NORMAL);
    cairo_matrix_t m;
    cairo_get_font_matrix(gc.GetCairo(), &m);
    EXPECT_DOUBLE_EQ(m.xx, 15.0);
}

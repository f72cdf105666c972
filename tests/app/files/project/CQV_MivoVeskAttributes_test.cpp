// Every shared attribute of every object kind of a version-5 project, at ordinary,
// extreme and absent values: saved, read back field by field, saved again to the same
// bytes, and the file checked by xmllint.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectCanvas.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoObjectPath.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoObjectTextArch.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/files/project/CQV_MivoVeskV5.h"
#include "tests/app/document/CQV_MivoTextTestHelpers.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"

namespace vesk_attributes {

// Binary mode keeps every byte as stored, which the byte-for-byte comparison of two saves depends
// on. A file that cannot be opened reads as empty text.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives the shortest text that reads back as exactly the same double, so comparing two such texts
// compares the values with no tolerance. 1e7 comes out as "1e+07" and 1e-7 as "1e-07".
std::string Real(double v)
{
    // The conversion is given 63 of the 64 bytes, because std::to_chars writes no terminator and
    // the zero needs a place of its own.
    char buffer[64];
    *std::to_chars(buffer, buffer + 63, v).ptr = 0;
    return buffer;
}

// Puts the RGB parts, the ink parts, the alpha and the mode into one text, so a colour that keeps
// its look but loses its ink values or its mode still compares as different.
std::string ColorText(const CQV_Color& c)
{
    return Real(c.fRed) + "," + Real(c.fGreen) + "," + Real(c.fBlue) + " cmyk " + Real(c.fCyan) + "," +
           Real(c.fMagenta) + "," + Real(c.fYellow) + "," + Real(c.fBlack) + " a" + Real(c.fAlpha) + " m" +
           std::to_string(c.nColorMode);
}

// A string without a buffer counts as empty here, since a std::string must not be built from a
// null pointer.
std::string Text(const CQV_String& s) { return s.GetString() ? s.GetString() : ""; }

// A name of 200 bytes: two-byte letters, markup characters and plain letters.
std::string LongName()
{
    std::string s;
    // Each round adds 8 bytes, so the loop stops at 192 after 24 rounds and the last line adds 8
    // letters to make 200. The loop cannot pass 197, which keeps the subtraction from wrapping.
    while (s.size() < 190)
        s += "\xc4\x85<&\">'x";
    return s + std::string(200 - s.size(), 'n');
}

// A colour of ink values, with alpha and fractions no 8-bit packing keeps.
CQV_Color InkColor()
{
    CQV_Color c;
    c.SetCMYK(0.125, 0.7, 0.3333333333333333, 0.05);
    c.fAlpha = 0.4;
    c.nColorMode = QV_COLOR_MODE_CMYK;
    return c;
}

// Writes the picture on the first call and returns the same path afterwards. The directory is
// static too, and declared first, so it outlives the path and the file stays in place for every
// image object made during the run.
const std::string& PicturePng()
{
    static mivora_test::TempDir dir;
    static const std::string path = [] {
        const std::string file = dir.File("p.png");
        CQV_Image image;
        // 4 by 3 pixels at 32 bits are the 48 bytes the loop fills. Every fourth byte is 255, and
        // the largest other value is 46 * 5 = 230, so nothing wraps in the cast.
        image.Create(4, 3, 32);
        for (int i = 0; i < 4 * 3 * 4; ++i)
            image.GetPixels()[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(i * 5);
        QV_SaveImagePng(image, CQV_Path(file));
        return file;
    }();
    return path;
}

// Coordinates at the extremes the format must carry exactly.
CQV_MivoObject* Outlined(CQV_MivoObject* o)
{
    // Large, tiny, negative and repeating fractions are mixed within one sub-path, so any rounding
    // on the way to the file shows up in the "points" field. The object is handed back so that
    // factories can wrap a new expression.
    o->m_PathList.MoveTo(0, 1234.5678, 1e-7);
    o->m_PathList.LineTo(1e7, -1e7);
    o->m_PathList.CurveTo(-1234.5678, 0.1, 2.0 / 3.0, -1e-7, 96, 48);
    o->m_PathList.EndPath(1);
    return o;
}

// Adds one glyph for each 16-bit unit up to the terminating zero and returns the concrete type it
// was given. Inside, Text names the template parameter and hides the function of that name.
template <class Text>
Text* Typed(Text* text, const char16_t* chars, int type)
{
    for (const char16_t* p = chars; *p; ++p)
        text->AddGlyph(NewGlyph(static_cast<uint16_t>(*p), nullptr, type), nullptr);
    return text;
}

// One object kind to run the whole field list on. The factory is called anew for each field, so no
// value set for one field carries over into the next.
struct Kind {
    // Becomes part of the test name, where GoogleTest accepts only letters, digits and
    // underscores, and it must be unique among the kinds.
    const char* name;
    std::function<CQV_MivoObject*()> make;
    bool outlined;  // its own path list is stored as it stands
    // The element name passed to the reader's factory to get a default object of this kind for
    // comparison.
    const char* element;
};

// Only the plain shape is marked outlined, so the transform, em and points fields run for it
// alone. The other kinds skip them.
const Kind kKinds[] = {
    {"shape", [] { return Outlined(new CQV_MivoObjectShape()); }, true, "shape"},
    {"group",
     [] {
         auto* g = new CQV_MivoObjectGroup();
         g->AddChild(Outlined(new CQV_MivoObjectShape()));
         g->AddChild(Outlined(new CQV_MivoObjectShape()));
         return g;
     },
     false, "group"},
    {"folder",
     [] {
         auto* f = new CQV_MivoObjectGroupFolder();
         f->AddChild(Outlined(new CQV_MivoObjectShape()));
         return f;
     },
     false, "group_folder"},
    {"canvas",
     [] {
         auto* c = new CQV_MivoObjectCanvas();
         c->AddChild(Outlined(new CQV_MivoObjectShape()));
         return c;
     },
     false, "group_canvas"},
    {"text", [] { return Typed(new CQV_MivoObjectGroupText(), u"Ab", 0); }, false, "group_text"},
    {"vertical_text", [] { return Typed(new CQV_MivoObjectGroupTextVertical(), u"Ab", 1); }, false, "group_text_vert"},
    {"arch_text", [] { return Typed(new CQV_MivoObjectGroupTextArch(1, 2.5), u"Ab", 3); }, false, "group_text_arch"},
    {"text_on_a_path",
     [] {
         // The guide circle and the text are both children of the group before LinkText is called,
         // and the glyphs are added after that. The group is returned, so the fields are set on it
         // and not on the text inside.
         auto* group = new CQV_MivoObjectGroupPath();
         auto* guide = new CQV_MivoObjectShape();
         guide->m_PathList.AddCircle(CQV_Rect<double>(0, 0, 384, 384));
         auto* text = new CQV_MivoObjectGroupTextPath();
         group->AddChild(guide);
         group->AddChild(text);
         group->LinkText(10);
         Typed(text, u"Ab", 2);
         return group;
     },
     false, "group_path"},
    {"image",
     [] {
         auto* image = new CQV_MivoObjectImage();
         image->LoadFromFile(CQV_Path(PicturePng()), nullptr);
         return image;
     },
     false, "image"},
};

// One value of one attribute, or of a set stored together. The getter runs on the original, the
// reread, the bare and the default object, so it must cope with an object the setter never
// touched.
struct Field {
    std::string label;
    // Names separated by single blanks, in the form Without() splits.
    std::string attributes;  // what a file of another writer may leave out
    std::function<void(CQV_MivoObject*)> set;
    std::function<std::string(const CQV_MivoObject*)> get;
    bool outlinedOnly = false;
};

// Builds the list of values to try. The helpers push into f by reference, while the stored setters
// and getters capture by copy, because they are called after the loop variables and helper
// arguments are gone.
std::vector<Field> Fields()
{
    std::vector<Field> f;
    // The same four values go to every real attribute, even to an alpha, where 1234.5678 is far
    // outside 0 to 1. The test therefore expects the format to carry a number as it is, without
    // clamping.
    const double reals[] = {1234.5678, 1e-7, 1e7, 0.0};
    auto real = [&](const char* attr, double CQV_MivoObject::*member) {
        for (double v : reals)
            f.push_back({std::string(attr) + "=" + Real(v), attr, [=](CQV_MivoObject* o) { o->*member = v; },
                         [=](const CQV_MivoObject* o) { return Real(o->*member); }});
    };
    // The count is exclusive: fill_type with 4 tries 0, 1, 2 and 3. A new enum value is covered
    // only once the count at the call is raised.
    auto word = [&](const char* attr, int32_t CQV_MivoObject::*member, int count) {
        for (int v = 0; v < count; ++v)
            f.push_back({std::string(attr) + "#" + std::to_string(v), attr,
                         [=](CQV_MivoObject* o) { o->*member = v; },
                         [=](const CQV_MivoObject* o) { return std::to_string(o->*member); }});
    };
    auto flag = [&](const char* attr, bool CQV_MivoObject::*member) {
        for (bool v : {true, false})
            f.push_back({std::string(attr) + (v ? "=true" : "=false"), attr,
                         [=](CQV_MivoObject* o) { o->*member = v; },
                         [=](const CQV_MivoObject* o) { return std::string(o->*member ? "1" : "0"); }});
    };
    auto color = [&](const char* attr, CQV_Color CQV_MivoObject::*member) {
        const CQV_Color values[] = {CQV_Color(1.0, 0.0, 0.0), CQV_Color(0.3, 0.61, 1.0 / 3.0), InkColor()};
        for (size_t i = 0; i < 3; ++i) {
            const CQV_Color c = values[i];
            // A layer colour is set as the document sets it, parts and all.
            const bool layer = member == &CQV_MivoObject::m_LayerColor;
            // The cast to void gives both arms of the conditional the same type, which the
            // language requires here.
            f.push_back({std::string(attr) + "#" + std::to_string(i), attr,
                         [=](CQV_MivoObject* o) { layer ? o->SetLayerColor(c) : void(o->*member = c); },
                         [=](const CQV_MivoObject* o) { return ColorText(o->*member); }});
        }
    };
    auto text = [&](const char* attr, CQV_String CQV_MivoObject::*member) {
        // The lengths make the labels, such as name#4 and name#200. Capturing v by copy stores a
        // string of its own in the setter, as the list it refers to ends with the loop.
        for (const std::string& v : {std::string("Leaf"), LongName()})
            f.push_back({std::string(attr) + "#" + std::to_string(v.size()), attr,
                         [=](CQV_MivoObject* o) { o->*member = v.c_str(); },
                         [=](const CQV_MivoObject* o) { return Text(o->*member); }});
    };
    text("name", &CQV_MivoObject::m_Name);
    text("library", &CQV_MivoObject::m_Library);
    color("layer_color", &CQV_MivoObject::m_LayerColor);
    flag("visible", &CQV_MivoObject::m_Visible);
    flag("locked", &CQV_MivoObject::m_Locked);
    flag("expanded", &CQV_MivoObject::m_Expanded);
    word("fill_type", &CQV_MivoObject::m_FillType, 4);
    color("fill_color", &CQV_MivoObject::m_FillColor);
    real("fill_alpha", &CQV_MivoObject::m_FillAlpha);
    word("stroke_type", &CQV_MivoObject::m_StrokeType, 3);
    color("stroke_color", &CQV_MivoObject::m_StrokeColor);
    real("stroke_alpha", &CQV_MivoObject::m_StrokeAlpha);
    real("stroke_width", &CQV_MivoObject::m_StrokeWidth);
    real("stroke_miter", &CQV_MivoObject::m_StrokeMiter);
    word("stroke_cap", &CQV_MivoObject::m_StrokeCap, 3);
    word("stroke_join", &CQV_MivoObject::m_StrokeJoin, 3);
    word("cutdraw_type", &CQV_MivoObject::m_CutDrawType, 7);
    word("style", &CQV_MivoObject::m_Style, 5);
    word("shadow_type", &CQV_MivoObject::m_ShadowType, 3);
    real("shadow_size", &CQV_MivoObject::m_ShadowSize);
    flag("keep_aspect_ratio", &CQV_MivoObject::m_KeepAspectRatio);
    flag("weld", &CQV_MivoObject::m_Weld);
    flag("perm_group", &CQV_MivoObject::m_PermGroup);
    // Covers an ordinary value, a negative one and the largest signed 32-bit number, 2147483647.
    for (int64_t v : {int64_t(23), int64_t(-5), int64_t(INT32_MAX)})
        f.push_back({"tool=" + std::to_string(v), "tool", [=](CQV_MivoObject* o) { o->m_Tool = v; },
                     [](const CQV_MivoObject* o) { return std::to_string(o->m_Tool); }});
    word("rotate_type", &CQV_MivoObject::m_RotateType, 3);
    word("clip", &CQV_MivoObject::m_Clip, 3);
    // A pattern given 32 lengths keeps the ones a dash uses.
    for (bool custom : {true, false}) {
        f.push_back({std::string("dash32") + (custom ? "_custom" : "_listed"),
                     "stroke_sz stroke_custom stroke_d1 stroke_g1 stroke_d2 stroke_g2 stroke_d3 stroke_g3 stroke_d4 "
                     "stroke_g4 stroke_d5 stroke_g5",
                     [=](CQV_MivoObject* o) {
                         auto* style = new CQV_MivoStroke();
                         // Neighbouring lengths differ by only 1e-7, so lengths that were swapped
                         // or rounded give a different text.
                         for (int i = 0; i < 32; ++i)
                             style->m_Lengths[i] = 1234.5678 + i * 1e-7;
                         style->Normalize();
                         style->m_Custom = custom;
                         // The list is looked up before it is created, so the second pattern joins
                         // the list the first one made. It lives outside the document, which is
                         // why the fixture clears it after each test.
                         CQV_MivoStrokeList* list = Mivo_FindStrokeList(nullptr);
                         if (!list)
                             list = Mivo_CreateStrokeList(nullptr);
                         list->Add(style);
                         o->SetLineStyle(style, false);
                     },
                     [](const CQV_MivoObject* o) {
                         const CQV_MivoStroke* s = o->m_pLineStyle;
                         // The default object and the one read without dash attributes may have no
                         // line style, and they need a text to compare as well.
                         if (!s)
                             return std::string("solid");
                         std::string t = std::to_string(s->m_Custom) + "/" + std::to_string(s->m_Count);
                         for (int64_t i = 0; i < s->m_Count; ++i)
                             t += " " + Real(s->m_Lengths[i]);
                         return t;
                     }});
    }
    // 4000000000 is above the signed 32-bit maximum, so an id that passed through a signed 32-bit
    // integer would not come back equal.
    f.push_back({"ids", "z z1 z2 z3", [](CQV_MivoObject* o) { o->m_Ids = {7, 9, 4000000000u}; },
                 [](const CQV_MivoObject* o) {
                     std::string t;
                     for (uint32_t id : o->m_Ids)
                         t += std::to_string(id) + " ";
                     return t;
                 }});
    for (double v : {1234.5678, 1e-7, 1e7}) {
        f.push_back({"transform=" + Real(v), "a b c d e f g h i",
                     [=](CQV_MivoObject* o) {
                         // The entries differ in sign and size, so a transposed or shifted matrix
                         // gives another text. With v = 1e7 the getter returns "1e+07 -1e+07 1 0.5
                         // 1e+07 -1e-07 0 0 1 ".
                         const double m[9] = {v, -v, 1, 0.5, v, -1e-7, 0, 0, 1};
                         std::copy(m, m + 9, o->m_Transform);
                     },
                     [](const CQV_MivoObject* o) {
                         std::string t;
                         for (double x : o->m_Transform)
                             t += Real(x) + " ";
                         return t;
                     },
                     true});
        f.push_back({"em=" + Real(v), "emw emh",
                     [=](CQV_MivoObject* o) {
                         o->m_ShapeScaleUnitsX = v;
                         // Twice the horizontal value, so exchanging the two would be noticed.
                         o->m_ShapeScaleUnitsY = 2 * v;
                     },
                     [](const CQV_MivoObject* o) { return Real(o->m_ShapeScaleUnitsX) + "," + Real(o->m_ShapeScaleUnitsY); },
                     true});
    }
    // The setter is empty because Outlined() has already supplied the points. The getter writes
    // each sub-path in brackets, with z for closed or o for open, then kind, node type and saved
    // coordinates of each point.
    f.push_back({"points", "pts",
                 [](CQV_MivoObject*) {},
                 [](const CQV_MivoObject* o) {
                     std::string t;
                     for (const CQV_MivoSubPath* sp : o->m_PathList.SubPaths()) {
                         t += sp->IsClosed() ? "[z" : "[o";
                         for (const CQV_MivoPoint* p : sp->m_Points)
                             t += " " + std::to_string(p->kind) + std::to_string(p->nodeType) + ":" + Real(p->savedX) +
                                  "," + Real(p->savedY);
                         t += "]";
                     }
                     return t;
                 },
                 true});
    return f;
}

// The file with every listed attribute taken out of every element.
std::string Without(std::string text, const std::string& attributes)
{
    // Walks the blank-separated names and removes them one at a time. The last name ends at the
    // end of the list, so start then passes the size and the loop stops. An empty list returns the
    // text unchanged.
    size_t start = 0;
    while (start < attributes.size()) {
        size_t end = attributes.find(' ', start);
        if (end == std::string::npos)
            end = attributes.size();
        // The leading blank and the ="  after the name make it match whole names only, so z leaves
        // z1 alone. The value runs to the next quote, which works because a quote inside a value
        // has to be escaped in the file.
        text = std::regex_replace(text, std::regex(" " + attributes.substr(start, end - start) + "=\"[^\"]*\""), "");
        start = end + 1;
    }
    return text;
}

// The first line where two files part, or nothing when they are the same.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    size_t start = 0;
    while (true) {
        const size_t endA = a.find('\n', start), endB = b.find('\n', start);
        // On a last line without a newline the end is npos, and substr cuts the oversized count
        // down to what is left.
        const std::string lineA = a.substr(start, endA - start), lineB = b.substr(start, endB - start);
        if (lineA != lineB)
            return lineA + "\n  was\n" + lineB;
        // Reached only when the lines are equal. If both texts end here they are the same; if just
        // one does, as with "a" and "a" plus a newline, the other still has more.
        if (endA == std::string::npos || endB == std::string::npos)
            return endA == endB ? "" : "(lengths differ)";
        // One offset serves both texts, because everything up to here was equal and the newlines
        // stand at the same place.
        start = endA + 1;
    }
}

// Returns null unless there is exactly one page with exactly one object, so a lost or doubled
// object fails the caller's check. The pointer is borrowed from the document and must not be used
// after it.
const CQV_MivoObject* OnlyObject(const CQV_MivoData& doc)
{
    // The page count is tested first, which keeps the index into the pages valid.
    if (doc.m_Pages.size() != 1 || doc.m_Pages[0]->m_pRoot->m_Children.size() != 1)
        return nullptr;
    return doc.m_Pages[0]->m_pRoot->m_Children[0];
}

class VeskAttributes : public ::testing::TestWithParam<Kind> {
protected:
    // Runs after the test body has ended and its local documents are gone, so no object in them
    // still points at a style when the lists are deleted. The next kind starts without styles left
    // by this one.
    void TearDown() override { Mivo_DeleteStrokeLists(); }
};

TEST_P(VeskAttributes, EveryValueReadsBackAndWritesTheSameBytes)
{
    const Kind& kind = GetParam();
    // One directory serves all fields, and each round overwrites the same three files.
    mivora_test::TempDir dir;
    ScopedTextDocument scope;
    for (const Field& field : Fields()) {
        if (field.outlinedOnly && !kind.outlined)
            continue;
        SCOPED_TRACE(field.label);
        CQV_MivoData doc(nullptr);
        auto* page = new CQV_MivoPage(&doc);
        doc.AddPage(page);
        CQV_MivoObject* object = kind.make();
        field.set(object);
        // Which sub-paths lie inside others is worked out when first needed and stored
        // with them; a drawn object has it.
        if (kind.outlined)
            object->GetVisiblePathList()->MarkEnclosed();
        page->m_pRoot->AddChild(object);
        // Taken before saving, so the comparison is with what was set even if saving were to
        // change the object.
        const std::string written = field.get(object);

        const std::string first = dir.File("a.vesk5"), second = dir.File("b.vesk5");
        ASSERT_TRUE(CQV_MivoVeskWriter().Save(CQV_Path(first), &doc, kMivoVeskSaveNoPreview));
        std::string said;
        // The error stream is joined to the output so that a failure shows what xmllint said. This
        // only records a failure, and the reading steps below still run.
        EXPECT_EQ(mivora_test::RunAndRead("xmllint --noout --nonet '" + first + "' 2>&1", said), 0) << said;
        CQV_MivoData back(nullptr);
        ASSERT_TRUE(CQV_MivoVeskReader().Load(CQV_Path(first), &back, 0));
        const CQV_MivoObject* read = OnlyObject(back);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(field.get(read), written);
        ASSERT_TRUE(CQV_MivoVeskWriter().Save(CQV_Path(second), &back, kMivoVeskSaveNoPreview));
        // Comparing the bytes also covers everything the field's getter does not look at. On
        // failure the line from the second save comes first, then the line it was in the first.
        EXPECT_EQ(FirstDifference(ReadAll(second), ReadAll(first)), "");

        // Left out, the attribute leaves what the reader's new object of the kind has.
        CQV_MivoVeskV5 maker;
        // The expected defaults come from the reader's own factory, given an element without
        // attributes, so no table of defaults has to be kept in step here.
        std::unique_ptr<CQV_MivoObject> fresh(maker.CreateObjectForElement(kind.element, CQV_XmlElement()));
        const std::string bare = dir.Write("c.vesk5", Without(ReadAll(first), field.attributes));
        CQV_MivoData absent(nullptr);
        ASSERT_TRUE(CQV_MivoVeskReader().Load(CQV_Path(bare), &absent, 0));
        // The skip comes after the load, so a file whose shape has lost its points must still
        // load.
        if (field.label == "points")
            continue;  // without its points a shape has no outline, and is not kept
        const CQV_MivoObject* plain = OnlyObject(absent);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(field.get(plain), field.get(fresh.get()));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, VeskAttributes, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// A broken point string loses its own sub-path only.
TEST(CQV_MivoVeskAttributes, MalformedPointStringDropsOnlyItsSubPath)
{
    mivora_test::TempDir dir;
    // Written by hand, since the middle string has to be one that does not parse. The third uses
    // 1e-07, so number text with an exponent must be accepted too.
    const std::string file = dir.Write(
        "broken.vesk5",
        "<xml version=\"1.0\" encoding=\"UTF-8\">\n<mivora version_major=\"3\" version_minor=\"3\" "
        "product=\"pexa3\">\n<mivo5_data><pages><page><objects><shape id=\"3\"><path_list emw=\"1\" emh=\"1\" "
        "emx=\"0\"><pth i=\"1\" t=\"u\" s=\"0\" pts=\"Mp:0,0 Lp:10,0 Lp:10,10 Z;\"/>"
        "<pth i=\"2\" t=\"u\" s=\"0\" pts=\"Mp:0,0 Lq:5,5 ;\"/>"
        "<pth i=\"3\" t=\"u\" s=\"0\" pts=\"Mp:1e-07,2 Cp:1,1,2,2,3,3 ;\"/>"
        "</path_list></shape></objects></page></pages></mivo5_data></mivora>\n</xml>\n");
    CQV_MivoData doc(nullptr);
    ASSERT_TRUE(CQV_MivoVeskReader().Load(CQV_Path(file), &doc, 0));
    const CQV_MivoObject* shape = OnlyObject(doc);
    ASSERT_NE(shape, nullptr);
    // Three sub-paths go in and two must remain. A count of 1 would mean reading stopped at the
    // broken string, and 3 that part of it was kept.
    ASSERT_EQ(shape->m_PathList.GetSubPathCount(), 2);
}

}  // namespace vesk_attributes

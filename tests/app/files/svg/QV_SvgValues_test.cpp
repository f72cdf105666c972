/*
 * Checks the readers of attribute values, the style sheet classes and the style properties, each
 * against tables of short texts. Most tests loop over an unnamed struct holding the input and what
 * it must give, and put the input or a name into the failure message. Outputs are often filled
 * with other values before the call, so that a result left alone can be told from one written. The
 * expected results include what malformed text leaves behind, since drawing carries on with it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/files/svg/CQV_SvgParser.h"
#include "app/files/svg/CQV_SvgStyleSheets.h"
#include "app/files/svg/QV_SvgValues.h"

using namespace qvsvgparser;

// A unit counts only in lower case and directly after the number: "10 mm" and "10MM" both fall
// back to the default unit and stay 10 pixels. Text without a number is an error.
TEST(SvgValues, Lengths)
{
    struct {
        const char* text;
        int status;
        double value;
        int unit;
    } cases[] = {
        {"10mm", 0, 10, svgtk::QV_SVG_UNIT_MM},  {"10 mm", 0, 10, svgtk::QV_SVG_UNIT_PX},
        {"10MM", 0, 10, svgtk::QV_SVG_UNIT_PX},  {"2.5in", 0, 2.5, svgtk::QV_SVG_UNIT_IN},
        {"50%", 0, 50, svgtk::QV_SVG_UNIT_PERCENT}, {"-3e1pt", 0, -30, svgtk::QV_SVG_UNIT_PT},
        {"mm", QV_SVG_PARSE_ERROR, 7, svgtk::QV_SVG_UNIT_CM},
    };
    for (const auto& c : cases) {
        // Starts as 7 centimetres on the vertical axis. The failing case must leave value and unit
        // as they were, and no case may change the axis.
        svgtk::CQV_SvgLength l(7, svgtk::QV_SVG_UNIT_CM, svgtk::QV_SVG_VERTICAL);
        EXPECT_EQ(QV_SvgParseLength(&l, c.text, svgtk::QV_SVG_UNIT_PX), c.status) << c.text;
        EXPECT_EQ(l.value, c.value) << c.text;
        EXPECT_EQ(l.unit, c.unit) << c.text;
        EXPECT_EQ(l.orientation, svgtk::QV_SVG_VERTICAL) << c.text;
    }
}

// Short hex doubles its digits, so #F0A gives FF00AA; a fourth digit, or a seventh and eighth, is
// ignored. Names match in either case, with leading but not trailing spaces. Unknown or incomplete
// text gives black and still answers 0. In rgb(), 50% of 255 is 127.5 and is cut to 7F, and
// numbers are held to 0 through 255, so 300 becomes FF and -5 becomes 00.
TEST(SvgValues, Colours)
{
    struct {
        const char* text;
        uint32_t rgb;
        int current;
    } cases[] = {
        {"#F0A", 0xFF00AA, 0},  {"#F0A0", 0xFF00AA, 0},        {"#F0", 0, 0},       {"#12345678", 0x123456, 0},
        {"RED", 0xFF0000, 0},   {"red", 0xFF0000, 0},          {"red ", 0, 0},      {"currentColor", 0, 1},
        {"", 0, 0},             {"rgb(100%, 50%, 0%)", 0xFF7F00, 0}, {"rgb(300,-5,0)", 0xFF0000, 0},
        {"lightgoldenrodyellow", 0xFAFAD2, 0}, {"  navy", 0x000080, 0},
    };
    for (const auto& c : cases) {
        QV_SVG_COLOR col;
        // A value that no case expects, so text that is not understood must be seen to write
        // black.
        col.rgb = 0x123;
        EXPECT_EQ(QV_SvgParseColor(&col, c.text), 0) << c.text;
        EXPECT_EQ(col.rgb, c.rgb) << c.text;
        EXPECT_EQ(col.current, c.current) << c.text;
    }
    QV_SVG_COLOR col;
    EXPECT_EQ(QV_SvgParseColor(&col, "rgb(x,1,2)"), QV_SVG_PARSE_ERROR);
}

// Each transform is judged by where it takes the point (1, 1). The rightmost function applies
// first: translate(10) scale(2) makes (2, 2) and then (12, 2). For rotate(90 10 0) the point is
// (-9, 1) from the centre, turns to (-1, -9) and lands at (9, -9). Refused text must leave the
// identity, so the point stays where it was.
TEST(SvgValues, Transforms)
{
    struct {
        const char* name;
        const char* text;
        int status;
        double px, py; // where (1, 1) goes
    } cases[] = {
        {"translate then scale", "translate(10) scale(2)", 0, 12, 2},
        // Rotating about a centre was refused, which dropped the element's whole transform.
        {"rotation about a centre", "rotate(90 10 0)", 0, 9, -9},
        {"rotation about a centre, commas", "translate(1,1) rotate(180,1,1)", 0, 2, 2},
        {"rotation with two numbers", "rotate(30 10)", QV_SVG_PARSE_ERROR, 1, 1},
        {"matrix", "matrix(1 0 0 1 5 6)", 0, 6, 7},
        {"rotate", "rotate(90)", 0, -1, 1},
        {"skewX", "skewX(45)", 0, 2, 1},
        {"scale one", "scale(3)", 0, 3, 3},
        {"unknown", "wobble(3)", QV_SVG_PARSE_ERROR, 1, 1},
        {"too many numbers", "matrix(1 2 3 4 5 6 7)", QV_SVG_PARSE_ERROR, 1, 1},
        {"empty", "", 0, 1, 1},
    };
    for (const auto& c : cases) {
        QV_SVG_TRANSFORM t;
        EXPECT_EQ(QV_SvgParseTransform(&t, c.text), c.status) << c.name;
        // With x and y both 1, the mapped point is just the sum of each row: a + c + e for x and b
        // + d + f for y.
        EXPECT_NEAR(t.a + t.c + t.e, c.px, 1e-9) << c.name;
        EXPECT_NEAR(t.b + t.d + t.f, c.py, 1e-9) << c.name;
    }
}

// The stored path is simpler than the text: relative letters become absolute points, h and v
// become full lines (op 2), and smooth curves become ordinary cubics (8) and quadratics (12). "M1
// 1 h4 v4 H0 V0" thus passes (5, 1), (5, 5) and (0, 5) to end at (0, 0). After an error the
// operations completed before it are kept, but not the unfinished one.
TEST(SvgValues, PathData)
{
    struct {
        const char* name;
        const char* text;
        int status;
        std::vector<int> ops;
        std::vector<double> lastPoint;
    } cases[] = {
        {"implicit lines", "M 10 10 20 20 30 30", 0, {0, 2, 2}, {30, 30}},
        {"relative move", "m 10 10 20 20", 0, {0, 2}, {30, 30}},
        {"stops at a bad letter", "M 0 0 L 10 X", QV_SVG_PARSE_ERROR, {0}, {0, 0}},
        {"smooth after a line", "M0 0 L10 0 S 20 10 30 0", 0, {0, 2, 8}, {30, 0}},
        {"arcs and close", "M0 0 a5 5 0 1 0 10 0 z", 0, {0, 16, 18}, {10, 0}},
        {"quadratic chain", "M0 0 Q5 5 10 0 T20 0", 0, {0, 12, 12}, {20, 0}},
        {"h and v", "M1 1 h4 v4 H0 V0", 0, {0, 2, 2, 2, 2}, {0, 0}},
    };
    for (const auto& c : cases) {
        QV_SVG_PATH p;
        EXPECT_EQ(QV_SvgParsePathData(&p, c.text), c.status) << c.name;
        EXPECT_EQ(std::vector<int>(p.ops.begin(), p.ops.end()), c.ops) << c.name;
        // The end point of the last operation that has one.
        size_t k = 0;
        std::vector<double> end;
        for (uint8_t op : p.ops) {
            const int n = QV_SvgPathArgCount(op);
            // The end point is the last pair of an operation's numbers. An operation without
            // numbers leaves the previous end in place.
            if (n)
                end = {p.args[k + n - 2], p.args[k + n - 1]};
            k += size_t(n);
        }
        EXPECT_EQ(end, c.lastPoint) << c.name;
    }
    // The first control of a smooth cubic after a line is the current point.
    QV_SVG_PATH p;
    QV_SvgParsePathData(&p, "M0 0 L10 0 S 20 10 30 0");
    // The move and the line take args 0 to 3, so the cubic's first control starts at index 4. It
    // must be (10, 0), where the line ended.
    EXPECT_EQ(p.args[4], 10);
    EXPECT_EQ(p.args[5], 0);
}

TEST(SvgValues, ViewBoxAndAspectRatio)
{
    QV_SVG_VIEW_BOX vb;
    EXPECT_EQ(QV_SvgParseViewBox("0,0 200 100", &vb), 0);
    EXPECT_EQ(vb.width, 200);
    vb.flags = 1;
    QV_SvgParsePreserveAspectRatio("none", &vb);
    EXPECT_EQ(vb.flags, 1);
    QV_SvgParsePreserveAspectRatio("xMaxYMax slice", &vb);
    // The low four bits hold the alignment and the two above them the fit, 10 for xMaxYMax and
    // 0x20 for slice. As 10 has its lowest bit clear, the 1 set before must have been replaced and
    // not merged.
    EXPECT_EQ(vb.flags & 0x0F, 10);
    EXPECT_EQ(vb.flags & 0x30, 0x20);
}

// The two sheets answer differently. The class sheet strips spaces, takes one class name and gives
// an empty string when nothing matches. The CDATA sheet keeps the spaces, adds a semicolon, splits
// the name at spaces and joins the results in that order. Both are used in the order reset,
// append, parse, lookup.
TEST(SvgStyleSheets, ClassAndCdataRules)
{
    CQV_SvgClassStyleSheet sheet;
    sheet.Reset();
    const std::string css = "/* c */ .a { fill : red } rect.b{stroke:blue} .c d {x:y}";
    sheet.Append(css.data(), css.size());
    sheet.Parse();
    EXPECT_EQ(sheet.Lookup("a"), "fill:red");
    EXPECT_EQ(sheet.Lookup("b"), "stroke:blue");
    EXPECT_EQ(sheet.Lookup("a b"), "");

    CQV_SvgCdataStyleSheet cdata;
    cdata.Reset();
    const std::string text = ".a, .b { fill:red } .c{stroke:blue}";
    cdata.Append(text.data(), text.size());
    cdata.Parse();
    // The key is the selector up to the space, so the comma belongs to it. The "-" makes a missing
    // rule differ from one with empty declarations.
    EXPECT_EQ(cdata.Lookup("a,").value_or("-"), " fill:red ;");
    EXPECT_EQ(cdata.Lookup("b c").value_or("-"), " fill:red ;stroke:blue;");
    EXPECT_FALSE(cdata.Lookup("zzz"));
}

namespace {

// One element of a test chain: "tag#id.class.class" and attributes.
struct TestElement {
    // Class names are held as in the attribute, separated by spaces.
    std::string tag, id, cls;
    std::vector<std::pair<std::string, std::string>> attributes;
};

// Sends each character to the field chosen by the last mark seen. "g#x" gives tag "g" and id "x";
// "g.a.b" gives tag "g" and class "a b", the space being added only from the second class on.
TestElement El(const std::string& text, std::vector<std::pair<std::string, std::string>> attributes = {})
{
    TestElement e;
    std::string* into = &e.tag;
    for (char c : text) {
        if (c == '#')
            into = &e.id;
        else if (c == '.') {
            if (!e.cls.empty())
                e.cls += ' ';
            into = &e.cls;
        } else
            *into += c;
    }
    e.attributes = std::move(attributes);
    return e;
}

} // namespace

// Matching declarations come back in one string, the weaker first, so a later one overrides an
// earlier one when the string is applied. In the case of classes against names, ".a rect" has one
// class and one name and "g g rect" three names; the class wins, so blue follows red although it
// stands first in the sheet.
TEST(SvgStyleSheets, CombinatorsSpecificityAndOrder)
{
    struct {
        const char* name;
        const char* sheet;
        std::vector<TestElement> chain; // the element, then its ancestors
        const char* declarations;
    } cases[] = {
        {"descendant across a level", "g rect{fill:red}", {El("rect"), El("g"), El("g"), El("svg")}, "fill:red;"},
        {"descendant needs the ancestor", "g rect{fill:red}", {El("rect"), El("svg")}, ""},
        {"child is the parent only", "g > rect{fill:red}", {El("rect"), El("a"), El("g")}, ""},
        {"child without spaces", "g>rect{fill:red}", {El("rect"), El("g")}, "fill:red;"},
        {"any white space", "g\n\t  rect{fill:red}", {El("rect"), El("g")}, "fill:red;"},
        {"child then descendant tries every ancestor", ".f > g rect{fill:red}",
         {El("rect"), El("g"), El("g"), El("g.f")}, "fill:red;"},
        {"descendant then child", ".f g > rect{fill:red}", {El("rect"), El("g"), El("a"), El("g.f")}, "fill:red;"},
        {"universal in between", "g * rect{fill:red}", {El("rect"), El("g")}, ""},
        {"universal in between matched", "g * rect{fill:red}", {El("rect"), El("a"), El("g")}, "fill:red;"},
        {"classes outweigh names", ".a rect{fill:blue} g g rect{fill:red}", {El("rect"), El("g.a"), El("g")},
         "fill:red;fill:blue;"},
        {"an id outweighs classes", "#x rect{fill:blue} .a .b .c rect{fill:red}",
         {El("rect"), El("g.c"), El("g.b"), El("g.a"), El("g#x")}, "fill:red;fill:blue;"},
        {"equal weight in file order", "g rect{fill:blue} svg rect{fill:red}", {El("rect"), El("g"), El("svg")},
         "fill:blue;fill:red;"},
        {"sibling combinators lose only their rules", "rect + rect{fill:red} g rect{fill:blue} rect~circle{x:y}",
         {El("rect"), El("g")}, "fill:blue;"},
        {"a pseudo-class loses only its selector", "a:hover rect, g rect{fill:blue}", {El("rect"), El("g")},
         "fill:blue;"},
        {"brackets keep their spaces and signs", "g[title=\"a > b\"] rect{fill:red}",
         {El("rect"), El("g", {{"title", "a > b"}})}, "fill:red;"},
        {"a dangling combinator loses its rule", "> rect{fill:red} rect >{fill:blue} g rect{stroke:red}",
         {El("rect"), El("g")}, "stroke:red;"},
    };
    for (const auto& c : cases) {
        CQV_SvgCssRules rules;
        rules.Parse(c.sheet);
        std::vector<CQV_SvgCssSubject> chain;
        // The subject only points into the table's strings, which outlive the match. An element
        // without an id gets a null pointer, one without classes an empty string.
        for (const TestElement& e : c.chain) {
            CQV_SvgCssSubject s;
            s.tag = &e.tag;
            s.id = e.id.empty() ? nullptr : e.id.c_str();
            s.cls = e.cls.c_str();
            s.attributes = &e.attributes;
            chain.push_back(s);
        }
        EXPECT_EQ(rules.Match(chain), c.declarations) << c.name;
    }
}

// The states of ancestors are kept between lookups of elements that share them: a
// lookup in another branch must not reuse those of the branch before.
TEST(SvgStyleSheets, KeptAncestorStatesFollowTheBranch)
{
    CQV_SvgCssRules rules;
    rules.Parse(".a rect{fill:red} svg > g > rect{stroke:blue}");
    const TestElement svg = El("svg"), ga = El("g.a"), g = El("g"), r1 = El("rect"), r2 = El("rect"), r3 = El("rect");
    auto subject = [](const TestElement& e) {
        CQV_SvgCssSubject s;
        // The element's address tells it apart from others that look the same: r1, r2 and r3 have
        // equal content but are different elements.
        s.key = &e;
        s.tag = &e.tag;
        s.cls = e.cls.c_str();
        s.attributes = &e.attributes;
        return s;
    };
    EXPECT_EQ(rules.Match({subject(r1), subject(ga), subject(svg)}), "stroke:blue;fill:red;");
    EXPECT_EQ(rules.Match({subject(r2), subject(g), subject(svg)}), "stroke:blue;");
    // Here the group's parent is another group and not the svg, so the child rule fails, while the
    // class two levels up still applies.
    EXPECT_EQ(rules.Match({subject(r3), subject(g), subject(ga), subject(svg)}), "fill:red;");
    // Going back to the first branch must give the first answer again, after two lookups with
    // other ancestors.
    EXPECT_EQ(rules.Match({subject(r1), subject(ga), subject(svg)}), "stroke:blue;fill:red;");
}

// Important declarations go to the second string without their mark and are missing from the
// first. That string can then be applied after all normal declarations and beat them.
TEST(SvgStyleSheets, ImportantDeclarationsComeApart)
{
    CQV_SvgCssRules rules;
    rules.Parse("#x{fill:blue !important} g rect{fill:red!important;stroke:black} rect{stroke:green}");
    const std::string tag = "rect", group = "g";
    CQV_SvgCssSubject rect, g;
    rect.tag = &tag;
    rect.id = "x";
    g.tag = &group;
    std::string important;
    EXPECT_EQ(rules.Match({rect, g}, &important), "stroke:green;stroke:black;");
    // By weight and order as the others: the id's comes last and wins.
    EXPECT_EQ(important, "fill:red;fill:blue;");
}

// The attribute is split strictly. A space before the colon becomes part of the property name,
// which is then unknown, so no fill is set. A space before the semicolon stays in the value, and
// "red " is not a colour name, so the fill is black. A kind of -1 in the table stands for no fill
// at all.
TEST(SvgStyle, StyleAttributeAndProperties)
{
    struct {
        const char* name;
        const char* style;
        int fillKind;
        uint32_t fill;
    } cases[] = {
        {"both paints", "fill:red;stroke:blue", QV_SVG_PAINT_COLOR, 0xFF0000},
        {"space before the colon", "fill :red", -1, 0},
        {"space before the semicolon", "fill: red ;", QV_SVG_PAINT_COLOR, 0},
        {"none", "fill:none", QV_SVG_PAINT_NONE, 0},
    };
    for (const auto& c : cases) {
        QV_SVG_STYLE s;
        QV_SvgStyleInit(&s, nullptr);
        QV_SvgParseStyleAttribute(&s, c.style);
        if (c.fillKind < 0) {
            EXPECT_FALSE(s.Has(QV_SVG_STYLE_FILL)) << c.name;
            continue;
        }
        EXPECT_TRUE(s.Has(QV_SVG_STYLE_FILL)) << c.name;
        EXPECT_EQ(s.fill.kind, c.fillKind) << c.name;
        if (c.fillKind == QV_SVG_PAINT_COLOR) {
            EXPECT_EQ(s.fill.color.rgb, c.fill) << c.name;
        }
    }
    // A list with an odd count is repeated once to make it even: 5,2,1 becomes 5,2,1,5,2,1.
    struct {
        const char* dash;
        std::vector<double> lengths;
    } dashes[] = {{"5", {5, 5}}, {"5,2,1", {5, 2, 1, 5, 2, 1}}, {"none", {}}};
    for (const auto& d : dashes) {
        QV_SVG_STYLE s;
        QV_SvgStyleInit(&s, nullptr);
        QV_SvgParseStyleAttribute(&s, (std::string("stroke-dasharray:") + d.dash).c_str());
        EXPECT_EQ(s.dashes, d.lengths) << d.dash;
    }
    // A hostile dash list is capped at what a dash pattern holds.
    std::string longDash = "stroke-dasharray:";
    for (int i = 0; i < 1001; ++i)
        longDash += "1 ";
    QV_SVG_STYLE s;
    QV_SvgStyleInit(&s, nullptr);
    QV_SvgParseStyleAttribute(&s, longDash.c_str());
    EXPECT_EQ(s.dashes.size(), kSvgMaxDashLengths);
    QV_SvgParseStyleAttribute(&s, "font-weight:950");
    // Weights above 900 are held at 900, and "bolder" from there stays at 900.
    EXPECT_EQ(s.fontWeight, 900);
    QV_SvgParseStyleAttribute(&s, "font-weight:bolder");
    EXPECT_EQ(s.fontWeight, 900);
}

// The 24 style properties of the SVG parser: how the "style" attribute, class
// rules and presentation attributes fill an element's style record, and how
// the record is reported to the client.

#include <cstring>
#include <string_view>
#include <initializer_list>
#include <string>

#include "app/files/svg/CQV_SvgParser.h"
#include "toolkit/core/CQV_String.h"

namespace qvsvgparser {

namespace {

using StylePropertyFn = int (*)(QV_SVG_STYLE*, const char*);

// The comparison is exact and case-sensitive; -1 means that the word is not in the list.
int StyleWordIndex(const char* pText, const char* const* ppWords, int n)
{
    for (int i = 0; i < n; ++i)
        if (std::strcmp(pText, ppWords[i]) == 0)
            return i;
    return -1;
}

// One of a fixed list of words, stored as its index.
int StyleParseKeyword(QV_SVG_STYLE* s, const char* v, std::initializer_list<const char*> words, int* pField, int bit)
{
    // The position in the list is the value the client receives, so the order of the words at each
    // call must not change: "evenodd" is stored as 1, "square" as 2. An unknown word leaves both
    // the field and its flag alone.
    int i = 0;
    for (const char* w : words) {
        if (std::strcmp(v, w) == 0) {
            *pField = i;
            s->Set(bit);
            return QV_SVG_OK;
        }
        ++i;
    }
    return QV_SVG_PARSE_ERROR;
}

// "url(#id)" names the element; "none" names nothing; anything else is left alone.
int StyleParseReference(std::string* out, const char* v)
{
    if (std::strncmp(v, "url(#", 5) == 0) {
        // A missing bracket and an empty name, as in "url(#)", are both bad references, and the
        // name stored before stays.
        const char* end = std::strchr(v + 5, ')');
        if (!end || end == v + 5)
            return QV_SVG_BAD_REFERENCE;
        out->assign(v + 5, end);
        // Spaces before the closing bracket are not part of the name: "url(#a )" names "a".
        while (!out->empty() && QV_SvgIsSpace(out->back()))
            out->pop_back();
    } else if (std::strcmp(v, "none") == 0) {
        out->clear();
    }
    return QV_SVG_OK;
}

// Clip path and mask have no flag in the record; an empty name is what "none" leaves behind.
int StyleParseClipPath(QV_SVG_STYLE* s, const char* v) { return StyleParseReference(&s->clipPath, v); }
int StyleParseMask(QV_SVG_STYLE* s, const char* v) { return StyleParseReference(&s->mask, v); }

int StyleParseColor(QV_SVG_STYLE* s, const char* v)
{
    if (std::strcmp(v, "inherit") == 0)
        return QV_SVG_OK;
    // The colour is read into a local first, so text that cannot be parsed does not disturb the
    // one in the record.
    QV_SVG_COLOR c;
    const int status = QV_SvgParseColor(&c, v);
    if (status == QV_SVG_OK) {
        s->color = c;
        s->Set(QV_SVG_STYLE_COLOR);
    }
    return status;
}

int StyleParseDisplay(QV_SVG_STYLE* s, const char* v)
{
    // All these words mean the same here, that the element is shown. The count passed to
    // StyleWordIndex below must follow when a word is added.
    static const char* const kShown[] = {"inline", "block", "list-item", "run-in", "compact", "marker", "table",
                                         "inline-table", "table-row-group", "table-header-group",
                                         "table-footer-group", "table-row", "table-column-group", "table-column",
                                         "table-cell", "table-caption"};
    // The display flag holds the value itself, not whether the property was given, so it is
    // cleared for "none" rather than left unset.
    if (std::strcmp(v, "none") == 0)
        s->Set(QV_SVG_STYLE_DISPLAY, false);
    else if (StyleWordIndex(v, kShown, 16) >= 0)
        s->Set(QV_SVG_STYLE_DISPLAY, true);
    else if (std::strcmp(v, "inherit") != 0)
        return QV_SVG_PARSE_ERROR;
    return QV_SVG_OK;
}

// A number, or a percentage of one.
bool StyleReadFraction(const char* v, double* pOut)
{
    char* end = nullptr;
    // "50%" gives 50 * 0.01 = 0.5, the same as "0.5". The range is not limited here, so "150%"
    // gives 1.5. Text that does not start with a number leaves the output untouched.
    const double d = QV_StrToDoubleC(v, &end);
    if (end == v)
        return false;
    *pOut = *end == '%' ? d * 0.01 : d;
    return true;
}

int StyleParseFillOpacity(QV_SVG_STYLE* s, const char* v)
{
    if (!StyleReadFraction(v, &s->fillOpacity))
        return QV_SVG_PARSE_ERROR;
    s->Set(QV_SVG_STYLE_FILL_OPACITY);
    return QV_SVG_OK;
}

int StyleParseFill(QV_SVG_STYLE* s, const char* v)
{
    const int status = QV_SvgParsePaint(&s->fill, s->document, v);
    if (status == QV_SVG_OK)
        s->Set(QV_SVG_STYLE_FILL);
    return status;
}

int StyleParseFillRule(QV_SVG_STYLE* s, const char* v)
{
    return StyleParseKeyword(s, v, {"nonzero", "evenodd"}, &s->fillRule, QV_SVG_STYLE_FILL_RULE);
}

int StyleParseFontFamily(QV_SVG_STYLE* s, const char* v)
{
    // Any text is accepted and kept as written; a list of several families is not split here.
    s->fontFamily = v;
    s->Set(QV_SVG_STYLE_FONT_FAMILY);
    return QV_SVG_OK;
}

int StyleParseFontSize(QV_SVG_STYLE* s, const char* v)
{
    const int status = QV_SvgParseLength(&s->fontSize, v, svgtk::QV_SVG_UNIT_PX);
    if (status == QV_SVG_OK)
        s->Set(QV_SVG_STYLE_FONT_SIZE);
    return status;
}

int StyleParseFontStyle(QV_SVG_STYLE* s, const char* v)
{
    return StyleParseKeyword(s, v, {"normal", "italic", "oblique"}, &s->fontStyle, QV_SVG_STYLE_FONT_STYLE);
}

int StyleParseFontWeight(QV_SVG_STYLE* s, const char* v)
{
    long w;
    // "lighter" and "bolder" step from the weight the record holds at this moment: from 400 they
    // give 300 and 500. The result therefore depends on what was applied to the record before.
    if (std::strcmp(v, "normal") == 0)
        w = 400;
    else if (std::strcmp(v, "bold") == 0)
        w = 700;
    else if (std::strcmp(v, "lighter") == 0)
        w = s->fontWeight - 100;
    else if (std::strcmp(v, "bolder") == 0)
        w = s->fontWeight + 100;
    else {
        const double d = QV_StrToDoubleC(v, nullptr);
        // The number is limited before the conversion, because converting a double that does not
        // fit a long is undefined. 1e300 becomes 1000000 here and then 900 below, while "50" ends
        // as 100.
        w = d > 1e6 ? 1000000 : d < -1e6 ? -1000000 : long(d);
    }
    // Compared as unsigned: a negative weight becomes the heaviest.
    if (w < 0 || w > 900)
        w = 900;
    else if (w < 100)
        w = 100;
    s->fontWeight = int(w);
    s->Set(QV_SVG_STYLE_FONT_WEIGHT);
    return QV_SVG_OK;
}

int StyleParseOpacity(QV_SVG_STYLE* s, const char* v)
{
    if (!StyleReadFraction(v, &s->opacity))
        return QV_SVG_PARSE_ERROR;
    s->Set(QV_SVG_STYLE_OPACITY);
    return QV_SVG_OK;
}

int StyleParseDashArray(QV_SVG_STYLE* s, const char* v)
{
    if (std::strcmp(v, "none") == 0) {
        // An empty list with its flag set is a real value: QV_SvgStyleRender then reports zero
        // lengths, so the client hears about a solid line instead of keeping earlier dashes.
        s->dashes.clear();
    } else {
        std::vector<double> list;
        QV_SvgParseNumberList(v, list, nullptr);
        if (list.size() % 2)
            list.insert(list.end(), list.begin(), list.end());
        // A dash pattern holds no more lengths than this.
        if (list.size() > kSvgMaxDashLengths)
            list.resize(kSvgMaxDashLengths);
        s->dashes = std::move(list);
    }
    s->Set(QV_SVG_STYLE_DASH_ARRAY);
    return QV_SVG_OK;
}

int StyleParseDashOffset(QV_SVG_STYLE* s, const char* v)
{
    const int status = QV_SvgParseLength(&s->dashOffset, v, svgtk::QV_SVG_UNIT_PX);
    if (status == QV_SVG_OK)
        s->Set(QV_SVG_STYLE_DASH_OFFSET);
    return status;
}

int StyleParseLineCap(QV_SVG_STYLE* s, const char* v)
{
    return StyleParseKeyword(s, v, {"butt", "round", "square"}, &s->lineCap, QV_SVG_STYLE_LINE_CAP);
}

int StyleParseLineJoin(QV_SVG_STYLE* s, const char* v)
{
    return StyleParseKeyword(s, v, {"miter", "round", "bevel"}, &s->lineJoin, QV_SVG_STYLE_LINE_JOIN);
}

int StyleParseMiterLimit(QV_SVG_STYLE* s, const char* v)
{
    char* end = nullptr;
    // Only the leading number is used and text behind it is ignored, so "3px" reads as 3.
    const double d = QV_StrToDoubleC(v, &end);
    if (end == v)
        return QV_SVG_PARSE_ERROR;
    s->miterLimit = d;
    s->Set(QV_SVG_STYLE_MITER_LIMIT);
    return QV_SVG_OK;
}

int StyleParseStrokeOpacity(QV_SVG_STYLE* s, const char* v)
{
    if (!StyleReadFraction(v, &s->strokeOpacity))
        return QV_SVG_PARSE_ERROR;
    s->Set(QV_SVG_STYLE_STROKE_OPACITY);
    return QV_SVG_OK;
}

int StyleParseStroke(QV_SVG_STYLE* s, const char* v)
{
    const int status = QV_SvgParsePaint(&s->stroke, s->document, v);
    if (status == QV_SVG_OK)
        s->Set(QV_SVG_STYLE_STROKE);
    return status;
}

int StyleParseStrokeWidth(QV_SVG_STYLE* s, const char* v)
{
    const int status = QV_SvgParseLength(&s->strokeWidth, v, svgtk::QV_SVG_UNIT_PX);
    if (status == QV_SVG_OK)
        s->Set(QV_SVG_STYLE_STROKE_WIDTH);
    return status;
}

int StyleParseTextAnchor(QV_SVG_STYLE* s, const char* v)
{
    return StyleParseKeyword(s, v, {"start", "middle", "end"}, &s->textAnchor, QV_SVG_STYLE_TEXT_ANCHOR);
}

int StyleParseVisibility(QV_SVG_STYLE* s, const char* v)
{
    // "collapse" is treated exactly as "hidden". As with display, the flag is the value itself.
    if (std::strcmp(v, "hidden") == 0 || std::strcmp(v, "collapse") == 0)
        s->Set(QV_SVG_STYLE_VISIBLE, false);
    else if (std::strcmp(v, "visible") == 0)
        s->Set(QV_SVG_STYLE_VISIBLE, true);
    else if (std::strcmp(v, "inherit") != 0)
        return QV_SVG_PARSE_ERROR;
    return QV_SVG_OK;
}

// A gradient stop's colour shares the field and flag of "color", so whichever of the two is
// applied last to a record stays.
int StyleParseStopColor(QV_SVG_STYLE* s, const char* v)
{
    return StyleParseColor(s, v);
}

// Ties a property name to its parser. The default is kept as text so that it takes the same way
// through the parser as a value from a file.
struct StyleProperty {
    const char* name;
    const char* defaultText;
    StylePropertyFn parse;
    int bit; // the flag that says it is set here; -1: none
};

// Defaults and presentation attributes are applied in this order, so where two rows write the same
// field, the later one wins: "stop-color" over "color", "stop-opacity" over "opacity". Rows with
// -1 have no flag that "inherit" could clear, either because the record keeps none for them or
// because the flag is the value, as for display and visibility.
const StyleProperty kStyleProperties[] = {
    {"clip-path", "none", StyleParseClipPath, -1},
    {"color", "black", StyleParseColor, QV_SVG_STYLE_COLOR},
    {"display", "inline", StyleParseDisplay, -1},
    {"fill-opacity", "1.0", StyleParseFillOpacity, QV_SVG_STYLE_FILL_OPACITY},
    {"fill", "black", StyleParseFill, QV_SVG_STYLE_FILL},
    {"fill-rule", "nonzero", StyleParseFillRule, QV_SVG_STYLE_FILL_RULE},
    {"font-family", "sans-serif", StyleParseFontFamily, QV_SVG_STYLE_FONT_FAMILY},
    {"font-size", "10.0", StyleParseFontSize, QV_SVG_STYLE_FONT_SIZE},
    {"font-style", "normal", StyleParseFontStyle, QV_SVG_STYLE_FONT_STYLE},
    {"font-weight", "normal", StyleParseFontWeight, QV_SVG_STYLE_FONT_WEIGHT},
    {"mask", "none", StyleParseMask, -1},
    {"opacity", "1.0", StyleParseOpacity, -1},
    {"stroke-dasharray", "none", StyleParseDashArray, QV_SVG_STYLE_DASH_ARRAY},
    {"stroke-dashoffset", "0.0", StyleParseDashOffset, QV_SVG_STYLE_DASH_OFFSET},
    {"stroke-linecap", "butt", StyleParseLineCap, QV_SVG_STYLE_LINE_CAP},
    {"stroke-linejoin", "miter", StyleParseLineJoin, QV_SVG_STYLE_LINE_JOIN},
    {"stroke-miterlimit", "4.0", StyleParseMiterLimit, QV_SVG_STYLE_MITER_LIMIT},
    {"stroke-opacity", "1.0", StyleParseStrokeOpacity, QV_SVG_STYLE_STROKE_OPACITY},
    {"stroke", "none", StyleParseStroke, QV_SVG_STYLE_STROKE},
    {"stroke-width", "1.0", StyleParseStrokeWidth, QV_SVG_STYLE_STROKE_WIDTH},
    {"text-anchor", "start", StyleParseTextAnchor, QV_SVG_STYLE_TEXT_ANCHOR},
    {"visibility", "visible", StyleParseVisibility, -1},
    {"stop-opacity", "1.0", StyleParseOpacity, -1},
    {"stop-color", "#ffffff", StyleParseStopColor, -1},
};

// "inherit" takes the parent's value: the property is no longer set here (what a
// presentation attribute of the element set is dropped too).
int StyleParseProperty(const StyleProperty& p, QV_SVG_STYLE* s, const char* value)
{
    // Trailing spaces are cut from a view, without a copy, so that "inherit " is recognised as
    // well.
    std::string_view v(value);
    while (!v.empty() && QV_SvgIsSpace(v.back()))
        v.remove_suffix(1);
    if (v == "inherit") {
        // Clearing the flag makes QV_SvgStyleRender skip the property, and the client keeps the
        // value it already has. For a row with -1 nothing changes.
        if (p.bit >= 0)
            s->Set(p.bit, false);
        return QV_SVG_OK;
    }
    return p.parse(s, value);
}

} // namespace

void QV_SvgStyleInit(QV_SVG_STYLE* pStyle, QV_SVG_DOCUMENT* pDocument)
{
    *pStyle = QV_SVG_STYLE();
    // The assignment above resets the whole record, so the document has to be set after it.
    pStyle->document = pDocument;
    // These three flags start set while the rest of the record starts fresh: an element counts as
    // shown and visible until a property says otherwise, and its opacity is reported even when no
    // attribute gives one.
    pStyle->Set(QV_SVG_STYLE_DISPLAY);
    pStyle->Set(QV_SVG_STYLE_OPACITY);
    pStyle->Set(QV_SVG_STYLE_VISIBLE);
}

// Where QV_SvgStyleInit leaves most properties unset, this runs each row's default through its
// parser, so their flags are set too and a render reports nearly the whole record. It suits a
// starting state that has no parent to take values from.
void QV_SvgStyleInitDefaults(QV_SVG_STYLE* pStyle, QV_SVG_DOCUMENT* pDocument)
{
    QV_SvgStyleInit(pStyle, pDocument);
    for (const StyleProperty& p : kStyleProperties)
        p.parse(pStyle, p.defaultText);
}

int QV_SvgParseStyleAttribute(QV_SVG_STYLE* pStyle, const char* pText)
{
    if (!pStyle || !pText || !*pText)
        return QV_SVG_OK;
    const std::string text(pText);
    size_t pos = 0;
    // The position may equal the length, as in text ending with ";". That last round sees an empty
    // piece, finds no colon and does nothing; the step past the end then stops the loop.
    while (pos <= text.size()) {
        size_t end = text.find(';', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string decl = text.substr(pos, end - pos);
        // The first colon divides name and value, so a value may contain further colons. A piece
        // without one is skipped.
        const size_t colon = decl.find(':');
        if (colon != std::string::npos) {
            const std::string name = decl.substr(0, colon);
            const char* value = decl.c_str() + colon + 1;
            QV_SvgSkipSpace(&value);
            for (const StyleProperty& p : kStyleProperties) {
                if (name == p.name) {
                    // The status is dropped on purpose of the loop's flow: in "fill:?;stroke:none"
                    // the second declaration is still applied when the first cannot be read.
                    StyleParseProperty(p, pStyle, value);
                    break;
                }
            }
        }
        // Steps over the semicolon and the spaces after it, because the name is compared exactly
        // and " stroke" would match no row.
        pos = end + 1;
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
    }
    return QV_SVG_OK;
}

int QV_SvgApplyStyleAttributes(QV_SVG_STYLE* pStyle, const char** ppAttributes)
{
    const char* type = nullptr;
    // An element whose type is "text/css" carries a style sheet, so its attributes are not read as
    // properties and the record stays untouched.
    if (QV_SvgGetAttributeRaw(ppAttributes, "type", &type, nullptr) == QV_SVG_OK && type &&
        std::strcmp(type, "text/css") == 0)
        return QV_SVG_OK;
    int status = QV_SVG_OK;
    // The loop walks the table and looks each name up, so the order of the attributes in the file
    // has no influence.
    for (const StyleProperty& p : kStyleProperties) {
        const char* value = nullptr;
        if (QV_SvgGetAttributeRaw(ppAttributes, p.name, &value, nullptr) != QV_SVG_OK || !value)
            continue;
        status = StyleParseProperty(p, pStyle, value);
        // The first value that fails ends the loop, and the rows after it are not applied. The
        // style attribute is still read below, and the failure is what the caller gets back.
        if (status != QV_SVG_OK)
            break;
    }
    // The style attribute outweighs the presentation attributes. Style sheet rules are
    // applied when the element is drawn (every sheet of the file reaches every element there).
    const char* style = nullptr;
    if (QV_SvgGetAttributeRaw(ppAttributes, "style", &style, nullptr) == QV_SVG_OK)
        QV_SvgParseStyleAttribute(pStyle, style);
    return status;
}

// Only properties whose flag is set are reported; for the others the client hears nothing and
// keeps what it had. Every callback is optional and tested before the call. Clip path, mask and
// display are not reported here; display is answered by QV_SvgStyleCheckDisplay.
int QV_SvgStyleRender(const QV_SVG_STYLE* s, CQV_SvgParser* pParser)
{
    const QV_SVG_RENDER_ENGINE& e = pParser->m_Engine;
    void* u = pParser->m_pUserData;
    if (s->Has(QV_SVG_STYLE_COLOR) && e.set_color)
        e.set_color(u, &s->color);
    if (s->Has(QV_SVG_STYLE_FILL_OPACITY) && e.set_fill_opacity)
        e.set_fill_opacity(u, s->fillOpacity);
    if (s->Has(QV_SVG_STYLE_FILL) && e.set_fill_paint)
        e.set_fill_paint(u, &s->fill);
    if (s->Has(QV_SVG_STYLE_FILL_RULE) && e.set_fill_rule)
        e.set_fill_rule(u, s->fillRule);
    if (s->Has(QV_SVG_STYLE_FONT_FAMILY) && e.set_font_family)
        e.set_font_family(u, s->fontFamily.c_str());
    if (s->Has(QV_SVG_STYLE_FONT_SIZE) && e.set_font_size)
        e.set_font_size(u, &s->fontSize);
    if (s->Has(QV_SVG_STYLE_FONT_STYLE) && e.set_font_style)
        e.set_font_style(u, s->fontStyle);
    if (s->Has(QV_SVG_STYLE_FONT_WEIGHT) && e.set_font_weight)
        e.set_font_weight(u, s->fontWeight);
    if (s->Has(QV_SVG_STYLE_OPACITY) && e.set_opacity)
        e.set_opacity(u, s->opacity);
    // The client gets a pointer into the record's own list, which holds only as long as the list
    // is not changed, so lengths needed later have to be copied.
    if (s->Has(QV_SVG_STYLE_DASH_ARRAY) && e.set_stroke_dash_array)
        e.set_stroke_dash_array(u, s->dashes.data(), int(s->dashes.size()));
    if (s->Has(QV_SVG_STYLE_DASH_OFFSET) && e.set_stroke_dash_offset)
        e.set_stroke_dash_offset(u, &s->dashOffset);
    if (s->Has(QV_SVG_STYLE_LINE_CAP) && e.set_stroke_line_cap)
        e.set_stroke_line_cap(u, s->lineCap);
    if (s->Has(QV_SVG_STYLE_LINE_JOIN) && e.set_stroke_line_join)
        e.set_stroke_line_join(u, s->lineJoin);
    if (s->Has(QV_SVG_STYLE_MITER_LIMIT) && e.set_stroke_miter_limit)
        e.set_stroke_miter_limit(u, s->miterLimit);
    if (s->Has(QV_SVG_STYLE_STROKE_OPACITY) && e.set_stroke_opacity)
        e.set_stroke_opacity(u, s->strokeOpacity);
    if (s->Has(QV_SVG_STYLE_STROKE) && e.set_stroke_paint)
        e.set_stroke_paint(u, &s->stroke);
    if (s->Has(QV_SVG_STYLE_STROKE_WIDTH) && e.set_stroke_width)
        e.set_stroke_width(u, &s->strokeWidth);
    // Visibility is reported every time, without a test of its flag, because a cleared flag means
    // hidden and not unset.
    if (e.set_visibility)
        e.set_visibility(u, s->Has(QV_SVG_STYLE_VISIBLE));
    if (s->Has(QV_SVG_STYLE_TEXT_ANCHOR) && e.set_text_anchor)
        e.set_text_anchor(u, s->textAnchor);
    return QV_SVG_OK;
}

// QV_SVG_INVALID_VALUE is the answer for "display: none" here, not the sign of a malformed style.
int QV_SvgStyleCheckDisplay(const QV_SVG_STYLE* pStyle)
{
    return pStyle->Has(QV_SVG_STYLE_DISPLAY) ? QV_SVG_OK : QV_SVG_INVALID_VALUE;
}

// The same convention for visibility: "hidden" and "collapse" answer QV_SVG_INVALID_VALUE.
int QV_SvgStyleCheckVisibility(const QV_SVG_STYLE* pStyle)
{
    return pStyle->Has(QV_SVG_STYLE_VISIBLE) ? QV_SVG_OK : QV_SVG_INVALID_VALUE;
}

} // namespace qvsvgparser

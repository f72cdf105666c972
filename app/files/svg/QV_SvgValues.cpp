/*
 * Turns the text of SVG attributes into numbers, lengths, colours, paints, matrices, view boxes
 * and path segments. The readers move a cursor through a null-terminated string and share small
 * helpers that skip separators and read one number. Paint text goes on to the colour reader unless
 * it is "none" or a reference, which is looked up in the document. Path data keeps its state in
 * the path object: the current point, the subpath start and the reflected control points carry
 * over from one command to the next, so commands must be handled in text order.
 */
#include "app/files/svg/QV_SvgValues.h"

#include <cmath>
#include <cstring>
#include <strings.h>

#include "app/files/svg/CQV_SvgParser.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/QV_MeasureUnit.h"

namespace svgtk {

// Physical units go through inches, so unitsPerInch sets the scale; the percent, em and ex cases
// ignore it. percentBase matters for percentages alone: 50% of a base of 200 is 100.
double CQV_SvgLength::ToUserUnits(double unitsPerInch, double percentBase) const
{
    switch (unit) {
    case QV_SVG_UNIT_CM: return value * unitsPerInch / qv_measure_unit::kCmPerInch;
    case QV_SVG_UNIT_MM: return value * unitsPerInch / qv_measure_unit::kMmPerInch;
    case QV_SVG_UNIT_IN: return value * unitsPerInch;
    // Six picas make an inch, so 3pc at 96 units per inch is 48.
    case QV_SVG_UNIT_PC: return value * unitsPerInch / 6.0;
    case QV_SVG_UNIT_PT: return value * unitsPerInch / qv_measure_unit::kPointsPerInch;
    case QV_SVG_UNIT_PERCENT: return value / 100.0 * percentBase;
    // The default font size, 12 user units, as the reference renderer takes it
    // (font sizes of elements are not followed); an ex is half of it.
    case QV_SVG_UNIT_EM: return value * 12.0;
    case QV_SVG_UNIT_EX: return value * 6.0;
    // Pixels are user units already; a unit value without a case of its own is passed through
    // unscaled as well.
    default: return value;
    }
}

} // namespace svgtk

namespace qvsvgparser {

namespace {

// One named colour; rgb is laid out as 0x00RRGGBB, the same as in QV_SVG_COLOR.
struct SvgColorKeyword {
    const char* name;
    uint32_t rgb;
};

// Must stay sorted by name, in lower case, because QV_SvgParseColor searches it by halves. An
// entry out of order could be missed, or hide its neighbours. Both spellings of the greys need
// their own entries.
const SvgColorKeyword kSvgColorKeywords[] = {
    {"aliceblue", 0xF0F8FF},
    {"antiquewhite", 0xFAEBD7},
    {"aqua", 0x00FFFF},
    {"aquamarine", 0x7FFFD4},
    {"azure", 0xF0FFFF},
    {"beige", 0xF5F5DC},
    {"bisque", 0xFFE4C4},
    {"black", 0x000000},
    {"blanchedalmond", 0xFFEBCD},
    {"blue", 0x0000FF},
    {"blueviolet", 0x8A2BE2},
    {"brown", 0xA52A2A},
    {"burlywood", 0xDEB887},
    {"cadetblue", 0x5F9EA0},
    {"chartreuse", 0x7FFF00},
    {"chocolate", 0xD2691E},
    {"coral", 0xFF7F50},
    {"cornflowerblue", 0x6495ED},
    {"cornsilk", 0xFFF8DC},
    {"crimson", 0xDC143C},
    {"cyan", 0x00FFFF},
    {"darkblue", 0x00008B},
    {"darkcyan", 0x008B8B},
    {"darkgoldenrod", 0xB8860B},
    {"darkgray", 0xA9A9A9},
    {"darkgreen", 0x006400},
    {"darkgrey", 0xA9A9A9},
    {"darkkhaki", 0xBDB76B},
    {"darkmagenta", 0x8B008B},
    {"darkolivegreen", 0x556B2F},
    {"darkorange", 0xFF8C00},
    {"darkorchid", 0x9932CC},
    {"darkred", 0x8B0000},
    {"darksalmon", 0xE9967A},
    {"darkseagreen", 0x8FBC8F},
    {"darkslateblue", 0x483D8B},
    {"darkslategray", 0x2F4F4F},
    {"darkslategrey", 0x2F4F4F},
    {"darkturquoise", 0x00CED1},
    {"darkviolet", 0x9400D3},
    {"deeppink", 0xFF1493},
    {"deepskyblue", 0x00BFFF},
    {"dimgray", 0x696969},
    {"dimgrey", 0x696969},
    {"dodgerblue", 0x1E90FF},
    {"firebrick", 0xB22222},
    {"floralwhite", 0xFFFAF0},
    {"forestgreen", 0x228B22},
    {"fuchsia", 0xFF00FF},
    {"gainsboro", 0xDCDCDC},
    {"ghostwhite", 0xF8F8FF},
    {"gold", 0xFFD700},
    {"goldenrod", 0xDAA520},
    {"gray", 0x808080},
    {"green", 0x008000},
    {"greenyellow", 0xADFF2F},
    {"grey", 0x808080},
    {"honeydew", 0xF0FFF0},
    {"hotpink", 0xFF69B4},
    {"indianred", 0xCD5C5C},
    {"indigo", 0x4B0082},
    {"ivory", 0xFFFFF0},
    {"khaki", 0xF0E68C},
    {"lavender", 0xE6E6FA},
    {"lavenderblush", 0xFFF0F5},
    {"lawngreen", 0x7CFC00},
    {"lemonchiffon", 0xFFFACD},
    {"lightblue", 0xADD8E6},
    {"lightcoral", 0xF08080},
    {"lightcyan", 0xE0FFFF},
    {"lightgoldenrodyellow", 0xFAFAD2},
    {"lightgray", 0xD3D3D3},
    {"lightgreen", 0x90EE90},
    {"lightgrey", 0xD3D3D3},
    {"lightpink", 0xFFB6C1},
    {"lightsalmon", 0xFFA07A},
    {"lightseagreen", 0x20B2AA},
    {"lightskyblue", 0x87CEFA},
    {"lightslategray", 0x778899},
    {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xB0C4DE},
    {"lightyellow", 0xFFFFE0},
    {"lime", 0x00FF00},
    {"limegreen", 0x32CD32},
    {"linen", 0xFAF0E6},
    {"magenta", 0xFF00FF},
    {"maroon", 0x800000},
    {"mediumaquamarine", 0x66CDAA},
    {"mediumblue", 0x0000CD},
    {"mediumorchid", 0xBA55D3},
    {"mediumpurple", 0x9370DB},
    {"mediumseagreen", 0x3CB371},
    {"mediumslateblue", 0x7B68EE},
    {"mediumspringgreen", 0x00FA9A},
    {"mediumturquoise", 0x48D1CC},
    {"mediumvioletred", 0xC71585},
    {"midnightblue", 0x191970},
    {"mintcream", 0xF5FFFA},
    {"mistyrose", 0xFFE4E1},
    {"moccasin", 0xFFE4B5},
    {"navajowhite", 0xFFDEAD},
    {"navy", 0x000080},
    {"oldlace", 0xFDF5E6},
    {"olive", 0x808000},
    {"olivedrab", 0x6B8E23},
    {"orange", 0xFFA500},
    {"orangered", 0xFF4500},
    {"orchid", 0xDA70D6},
    {"palegoldenrod", 0xEEE8AA},
    {"palegreen", 0x98FB98},
    {"paleturquoise", 0xAFEEEE},
    {"palevioletred", 0xDB7093},
    {"papayawhip", 0xFFEFD5},
    {"peachpuff", 0xFFDAB9},
    {"peru", 0xCD853F},
    {"pink", 0xFFC0CB},
    {"plum", 0xDDA0DD},
    {"powderblue", 0xB0E0E6},
    {"purple", 0x800080},
    {"red", 0xFF0000},
    {"rosybrown", 0xBC8F8F},
    {"royalblue", 0x4169E1},
    {"saddlebrown", 0x8B4513},
    {"salmon", 0xFA8072},
    {"sandybrown", 0xF4A460},
    {"seagreen", 0x2E8B57},
    {"seashell", 0xFFF5EE},
    {"sienna", 0xA0522D},
    {"silver", 0xC0C0C0},
    {"skyblue", 0x87CEEB},
    {"slateblue", 0x6A5ACD},
    {"slategray", 0x708090},
    {"slategrey", 0x708090},
    {"snow", 0xFFFAFA},
    {"springgreen", 0x00FF7F},
    {"steelblue", 0x4682B4},
    {"tan", 0xD2B48C},
    {"teal", 0x008080},
    {"thistle", 0xD8BFD8},
    {"tomato", 0xFF6347},
    {"turquoise", 0x40E0D0},
    {"violet", 0xEE82EE},
    {"wheat", 0xF5DEB3},
    {"white", 0xFFFFFF},
    {"whitesmoke", 0xF5F5F5},
    {"yellow", 0xFFFF00},
    {"yellowgreen", 0x9ACD32},
};

// A character that is not a hexadecimal digit counts as 0.
int SvgHexDigit(char c)
{
    const int v = QV_AsciiHexDigitValue(static_cast<unsigned char>(c));
    return v < 0 ? 0 : v;
}

// Gate in front of the number conversion: leading spaces and words are refused here, whatever the
// conversion itself would accept.
bool SvgStartsNumber(char c)
{
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Reads one number; false when none starts at the cursor.
bool SvgReadNumber(const char** ppCursor, double* pOut)
{
    const char* p = *ppCursor;
    if (!SvgStartsNumber(*p))
        return false;
    char* end = nullptr;
    const double v = QV_StrToDoubleC(p, &end);
    // A lone sign or dot passes the gate but yields no number. Cursor and output are then left
    // alone, so the caller still sees the offending character.
    if (end == p)
        return false;
    *pOut = v;
    *ppCursor = end;
    return true;
}

// A run of commas and spaces counts as one separator, so "1,,2" reads like "1 2".
void SvgSkipCommaSpace(const char** ppCursor)
{
    while (**ppCursor == ',' || QV_SvgIsSpace(**ppCursor))
        ++*ppCursor;
}

} // namespace

// A fixed set that does not depend on the locale. The terminating null is not in it, which is what
// stops the skipping loops at the end of the text.
bool QV_SvgIsSpace(char c)
{
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

void QV_SvgSkipSpace(const char** ppCursor)
{
    while (QV_SvgIsSpace(**ppCursor))
        ++*ppCursor;
}

// Matrix product outer times inner. With outer a scale by 2 and inner a move by (3, 0), e becomes
// 2 * 3 = 6, so x = 1 goes to 2 + 6 = 8, the same as (1 + 3) * 2.
QV_SVG_TRANSFORM QV_SvgTransformMultiply(const QV_SVG_TRANSFORM& o, const QV_SVG_TRANSFORM& i)
{
    // Built in a local, so the caller may assign the result over one of the arguments, as
    // QV_SvgParseTransform does.
    QV_SVG_TRANSFORM r;
    r.a = o.a * i.a + o.c * i.b;
    r.b = o.b * i.a + o.d * i.b;
    r.c = o.a * i.c + o.c * i.d;
    r.d = o.b * i.c + o.d * i.d;
    r.e = o.a * i.e + o.c * i.f + o.e;
    r.f = o.b * i.e + o.d * i.f + o.f;
    return r;
}

// Reads up to n numbers and stops at the first thing that is not one. For "1,2 x" with n = 3, pOut
// gets 1 and 2, the third slot is untouched, the status is QV_SVG_LIST_EXHAUSTED and *ppEnd points
// at the x.
int QV_SvgParseNumbers(const char* pText, double* pOut, int n, const char** ppEnd)
{
    // The start is copied before ppEnd is written, so callers can pass the same cursor as both
    // pText and ppEnd. Null text reads as empty, and *ppEnd then points at an empty string, not at
    // null.
    const char* p = pText ? pText : "";
    int status = QV_SVG_OK;
    for (int i = 0; i < n; ++i) {
        SvgSkipCommaSpace(&p);
        if (*p == '\0' || !SvgReadNumber(&p, &pOut[i])) {
            status = QV_SVG_LIST_EXHAUSTED;
            break;
        }
    }
    if (ppEnd)
        *ppEnd = p;
    return status;
}

// Running out of numbers is the normal end of a list, so the status is QV_SVG_OK even for null or
// empty text. A caller that cares about leftover text has to look at *ppEnd.
int QV_SvgParseNumberList(const char* pText, std::vector<double>& out, const char** ppEnd)
{
    out.clear();
    out.reserve(5);
    const char* p = pText ? pText : "";
    double v = 0;
    // Each successful read moves p forward by at least one character, so the loop ends.
    while (QV_SvgParseNumbers(p, &v, 1, &p) == QV_SVG_OK)
        out.push_back(v);
    if (ppEnd)
        *ppEnd = p;
    return QV_SVG_OK;
}

// Reads a number and an optional unit: "2.5cm" gives value 2.5 and the centimetre unit. The output
// is written only once a number has been read.
int QV_SvgParseLength(svgtk::CQV_SvgLength* pLength, const char* pText, int defaultUnit)
{
    if (!pLength || !pText)
        return QV_SVG_PARSE_ERROR;
    const char* p = pText;
    QV_SvgSkipSpace(&p);
    double v = 0;
    if (!SvgReadNumber(&p, &v))
        return QV_SVG_PARSE_ERROR;
    static const struct {
        const char* suffix;
        int unit;
    } kUnits[] = {{"px", svgtk::QV_SVG_UNIT_PX}, {"pt", svgtk::QV_SVG_UNIT_PT}, {"in", svgtk::QV_SVG_UNIT_IN},
                  {"cm", svgtk::QV_SVG_UNIT_CM}, {"mm", svgtk::QV_SVG_UNIT_MM}, {"pc", svgtk::QV_SVG_UNIT_PC},
                  {"em", svgtk::QV_SVG_UNIT_EM}, {"ex", svgtk::QV_SVG_UNIT_EX}, {"%", svgtk::QV_SVG_UNIT_PERCENT}};
    int unit = defaultUnit;
    for (const auto& u : kUnits) {
        // The suffix has to be the whole rest of the text, in lower case. Anything else keeps
        // defaultUnit and is not an error.
        if (std::strcmp(p, u.suffix) == 0) {
            unit = u.unit;
            break;
        }
    }
    pLength->value = v;
    pLength->unit = unit;
    return QV_SVG_OK;
}

// Tries the forms in turn: empty, currentColor, hexadecimal, rgb and last the keyword table. An
// unknown keyword is not an error; it gives black with QV_SVG_OK.
int QV_SvgParseColor(QV_SVG_COLOR* pColor, const char* pText)
{
    if (!pColor)
        return QV_SVG_PARSE_ERROR;
    if (!pText || !*pText) {
        *pColor = QV_SVG_COLOR();
        return QV_SVG_OK;
    }
    if (std::strcmp(pText, "currentColor") == 0) {
        // The real colour is not known here; the flag tells the user of the value to put its own
        // current colour in place of rgb.
        pColor->current = 1;
        pColor->rgb = 0;
        return QV_SVG_OK;
    }
    pColor->current = 0;
    if (pText[0] == '#') {
        const char* h = pText + 1;
        const size_t n = std::strlen(h);
        // Only the first six digits count. Each one shifts the earlier ones up by four bits, so
        // the first digit ends in the top half of red.
        if (n >= 6) {
            pColor->rgb = 0;
            for (int i = 0; i < 6; ++i)
                pColor->rgb = (pColor->rgb << 4) | uint32_t(SvgHexDigit(h[i]));
        } else if (n >= 3) {
            // Multiplying by 17 doubles a hexadecimal digit: 0xA * 17 = 170 = 0xAA, so "#fa0"
            // becomes 0xFFAA00.
            pColor->rgb = uint32_t(SvgHexDigit(h[0]) * 17) << 16 | uint32_t(SvgHexDigit(h[1]) * 17) << 8 |
                          uint32_t(SvgHexDigit(h[2]) * 17);
        } else {
            pColor->rgb = 0;
        }
        return QV_SVG_OK;
    }
    const char* p = pText;
    QV_SvgSkipSpace(&p);
    if (std::strncmp(p, "rgb", 3) == 0) {
        p += 3;
        QV_SvgSkipSpace(&p);
        while (*p == '(')
            ++p;
        int comps[3];
        for (int i = 0; i < 3; ++i) {
            while (*p == ',')
                ++p;
            QV_SvgSkipSpace(&p);
            double v = 0;
            if (!SvgReadNumber(&p, &v))
                return QV_SVG_PARSE_ERROR;
            QV_SvgSkipSpace(&p);
            // A percentage is scaled so that 100% is 255; 50% gives 127.5, which the cast below
            // cuts to 127.
            if (*p == '%') {
                v = v * 255.0 / 100.0;
                ++p;
            }
            QV_SvgSkipSpace(&p);
            // Written as a negation so that a NaN becomes 0 too. Both limits must be applied
            // before the cast, since converting an out-of-range double to int is undefined.
            if (!(v > 0))
                v = 0;
            if (v > 255)
                v = 255;
            comps[i] = int(v);
        }
        pColor->rgb = uint32_t(comps[0]) << 16 | uint32_t(comps[1]) << 8 | uint32_t(comps[2]);
        return QV_SVG_OK;
    }
    // Binary search over the half-open range lo to hi, ignoring case. rgb is set to black first,
    // which is what remains when no name matches.
    size_t lo = 0, hi = sizeof(kSvgColorKeywords) / sizeof(kSvgColorKeywords[0]);
    pColor->rgb = 0;
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        const int c = strcasecmp(p, kSvgColorKeywords[mid].name);
        if (c == 0) {
            pColor->rgb = kSvgColorKeywords[mid].rgb;
            break;
        }
        if (c < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    return QV_SVG_OK;
}

// Writes kind and the one field that goes with it, leaving the other fields as they were; readers
// must look at kind first. On failure the paint is not changed.
int QV_SvgParsePaint(QV_SVG_PAINT* pPaint, QV_SVG_DOCUMENT* pDocument, const char* pText)
{
    if (!pPaint || !pText)
        return QV_SVG_PARSE_ERROR;
    if (std::strcmp(pText, "none") == 0) {
        pPaint->kind = QV_SVG_PAINT_NONE;
        return QV_SVG_OK;
    }
    // The prefix holds no closing bracket, so the one found lies at or after pText + 5 and the id
    // range is never negative. "url(#g1)" gives the id "g1".
    if (std::strncmp(pText, "url(#", 5) == 0 && std::strchr(pText, ')')) {
        const char* close = std::strchr(pText, ')');
        const std::string id(pText + 5, close);
        // Without a document no reference can be resolved, so it fails like an unknown id.
        const QV_SVG_ELEMENT* target = pDocument ? QV_SvgFetchElementById(pDocument, id.c_str()) : nullptr;
        if (!target)
            return QV_SVG_PARSE_ERROR;
        if (target->kind == QV_SVG_KIND_PATTERN) {
            pPaint->kind = QV_SVG_PAINT_PATTERN;
            // The paint keeps a plain pointer into the document, here and for gradients, so the
            // document's elements must outlive it.
            pPaint->pattern = target;
            return QV_SVG_OK;
        }
        if (target->kind == QV_SVG_KIND_GRADIENT) {
            pPaint->kind = QV_SVG_PAINT_GRADIENT;
            pPaint->gradient = &target->gradient;
            return QV_SVG_OK;
        }
        return QV_SVG_PARSE_ERROR;
    }
    // Parsed into a local first, so a bad colour does not leave the paint half written.
    QV_SVG_COLOR c;
    const int status = QV_SvgParseColor(&c, pText);
    if (status == QV_SVG_OK) {
        pPaint->kind = QV_SVG_PAINT_COLOR;
        pPaint->color = c;
    }
    return status;
}

// Builds one matrix from a list of functions, starting from the identity; null or empty text gives
// the identity. After an error the output holds the functions read before the bad one.
int QV_SvgParseTransform(QV_SVG_TRANSFORM* pTransform, const char* pText)
{
    if (!pTransform)
        return QV_SVG_PARSE_ERROR;
    *pTransform = QV_SVG_TRANSFORM();
    const char* p = pText ? pText : "";
    constexpr double kPi = 3.141592653589793;
    while (true) {
        SvgSkipCommaSpace(&p);
        if (*p == '\0')
            return QV_SVG_OK;
        char name[32];
        int len = 0;
        while ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || *p == '-') {
            // Leaves room for the terminator in the 32-byte buffer.
            if (len == 31)
                return QV_SVG_PARSE_ERROR;
            name[len++] = *p++;
        }
        name[len] = '\0';
        QV_SvgSkipSpace(&p);
        if (*p != '(')
            return QV_SVG_PARSE_ERROR;
        ++p;
        double v[6];
        int n = 0;
        while (true) {
            QV_SvgSkipSpace(&p);
            if (*p == ')') {
                ++p;
                break;
            }
            // The count is tested before the read, so a seventh argument is refused instead of
            // being written past v[5]. A missing closing bracket also ends here, since the null
            // starts no number.
            if (!SvgStartsNumber(*p) || n == 6)
                return QV_SVG_PARSE_ERROR;
            if (!SvgReadNumber(&p, &v[n]))
                return QV_SVG_PARSE_ERROR;
            ++n;
            QV_SvgSkipSpace(&p);
            if (*p == ',')
                ++p;
        }
        // Starts as the identity, so each branch sets only the terms its function changes.
        QV_SVG_TRANSFORM m;
        if (std::strcmp(name, "matrix") == 0 && n == 6) {
            m.a = v[0], m.b = v[1], m.c = v[2], m.d = v[3], m.e = v[4], m.f = v[5];
        } else if (std::strcmp(name, "translate") == 0 && (n == 1 || n == 2)) {
            m.e = v[0];
            // A missing second value means 0 for translate but a copy of the first for scale.
            m.f = n == 2 ? v[1] : 0;
        } else if (std::strcmp(name, "scale") == 0 && (n == 1 || n == 2)) {
            m.a = v[0];
            m.d = n == 2 ? v[1] : v[0];
        } else if (std::strcmp(name, "rotate") == 0 && (n == 1 || n == 3)) {
            // Angles are in degrees. rotate(90) gives a = 0 and b = 1, turning (1, 0) into (0, 1).
            const double r = v[0] * kPi / 180.0;
            m.a = std::cos(r), m.b = std::sin(r), m.c = -std::sin(r), m.d = std::cos(r);
            // For rotate(90, 10, 0), e is 10 and f is -10, so (10, 0) maps to (0 + 10, 10 - 10),
            // itself again.
            if (n == 3) {
                // About the centre (cx, cy): the centre stays where it is.
                m.e = v[1] - m.a * v[1] - m.c * v[2];
                m.f = v[2] - m.b * v[1] - m.d * v[2];
            }
        } else if (std::strcmp(name, "skewX") == 0 && n == 1) {
            // Moves x by y times the tangent: skewX(45) takes (0, 1) to (1, 1).
            m.c = std::tan(v[0] * kPi / 180.0);
        } else if (std::strcmp(name, "skewY") == 0 && n == 1) {
            m.b = std::tan(v[0] * kPi / 180.0);
        } else {
            // A known name with the wrong number of arguments ends here as well as an unknown
            // name.
            return QV_SVG_PARSE_ERROR;
        }
        // The rightmost function acts first on the points.
        *pTransform = QV_SvgTransformMultiply(*pTransform, m);
    }
}

// The box is written even on failure, with 0 for the numbers that were not found, so callers must
// check the status. The flags are not touched.
int QV_SvgParseViewBox(const char* pText, QV_SVG_VIEW_BOX* pViewBox)
{
    double v[4] = {0, 0, 0, 0};
    const int status = QV_SvgParseNumbers(pText, v, 4, nullptr);
    if (pViewBox) {
        pViewBox->x = v[0], pViewBox->y = v[1], pViewBox->width = v[2], pViewBox->height = v[3];
    }
    return status == QV_SVG_OK ? QV_SVG_OK : QV_SVG_PARSE_ERROR;
}

int QV_SvgParsePreserveAspectRatio(const char* pText, QV_SVG_VIEW_BOX* pViewBox)
{
    // The names in kAlign are eight characters long. Shorter text leaves the flags alone, and the
    // check also keeps pText + 8 inside the string.
    if (!pText || !pViewBox || std::strlen(pText) < 8)
        return QV_SVG_OK;
    static const char* const kAlign[] = {"xMinYMin", "xMidYMin", "xMaxYMin", "xMinYMid", "xMidYMid",
                                         "xMaxYMid", "xMinYMax", "xMidYMax", "xMaxYMax"};
    int code = 1;
    for (int i = 0; i < 9; ++i) {
        if (std::strncmp(pText, kAlign[i], 8) == 0) {
            // Codes follow the order of the table from 2 up: xMidYMid has index 4 and code 6.
            code = i + 2;
            break;
        }
    }
    // Replaces the alignment bits and keeps the meet, slice and no-clip bits.
    pViewBox->flags = uint8_t((pViewBox->flags & 0xF0) | code);
    const char* p = pText + 8;
    QV_SvgSkipSpace(&p);
    // Without either word the two bits keep their earlier value. "xMidYMid slice" on flags of 0
    // gives 0x26.
    if (std::strcmp(p, "meet") == 0)
        pViewBox->flags = uint8_t((pViewBox->flags & ~0x30) | 0x10);
    else if (std::strcmp(p, "slice") == 0)
        pViewBox->flags = uint8_t((pViewBox->flags & ~0x30) | 0x20);
    return QV_SVG_OK;
}

// Tells how many values of args belong to an operation. The list has no separators, so a reader
// needs this to step from one segment to the next.
int QV_SvgPathArgCount(int op)
{
    switch (op) {
    case QV_SVG_OP_MOVE:
    case QV_SVG_OP_LINE: return 2;
    case QV_SVG_OP_CUBIC: return 6;
    case QV_SVG_OP_QUAD: return 4;
    case QV_SVG_OP_ARC: return 7;
    default: return 0;
    }
}

// Keeps ops and args in step, so count must agree with QV_SvgPathArgCount(op). The current point
// is left to the caller. lastOp changes here, so whoever needs the previous operation must read it
// first.
void QV_SVG_PATH::Add(int op, const double* pArgs, int count)
{
    ops.push_back(uint8_t(op));
    args.insert(args.end(), pArgs, pArgs + count);
    lastOp = op;
}

// Appends to the path without clearing it and goes on from its stored current point. After an
// error, the segments added so far stay.
int QV_SvgParsePathData(QV_SVG_PATH* pPath, const char* pText)
{
    if (!pPath || !pText)
        return QV_SVG_PARSE_ERROR;
    // The two tables run in parallel: the index of a letter gives the count of numbers it takes in
    // the text. That can differ from what is stored: H takes one number but becomes a line with
    // two.
    static const char kLetters[] = "MmLlHhVvCcSsQqTtAaZz";
    static const int kCounts[] = {2, 2, 2, 2, 1, 1, 1, 1, 6, 6, 4, 4, 4, 4, 2, 2, 7, 7, 0, 0};
    QV_SVG_PATH& P = *pPath;
    const char* p = pText;
    while (true) {
        QV_SvgSkipSpace(&p);
        if (*p == '\0')
            return QV_SVG_OK;
        // strchr also finds the terminating null, which has no entry in kCounts, so the end of the
        // text has to be caught before this.
        const char* hit = std::strchr(kLetters, *p);
        if (!hit)
            return QV_SVG_PARSE_ERROR;
        const char letter = *p++;
        const int n = kCounts[hit - kLetters];
        const bool rel = letter >= 'a';
        const char up = char(rel ? letter - 32 : letter);
        // Close takes no numbers and must not reach the loop below, where reading zero numbers
        // would succeed for ever. The current point goes back to the start of the subpath.
        if (n == 0) {
            P.Add(QV_SVG_OP_CLOSE, nullptr, 0);
            P.curX = P.startX, P.curY = P.startY;
            continue;
        }
        bool first = true;
        double v[7];
        // One letter may be followed by several sets of numbers: "L 1 2 3 4" adds two lines. The
        // loop stops at the first incomplete set, and the outer loop then judges the character it
        // stopped at.
        while (QV_SvgParseNumbers(p, v, n, &p) == QV_SVG_OK) {
            // Taken anew for each set, so relative sets build on each other: "l 1 0 1 0" from the
            // origin reaches (1, 0) and then (2, 0).
            const double ox = rel ? P.curX : 0, oy = rel ? P.curY : 0;
            switch (up) {
            case 'M': {
                const double a[2] = {v[0] + ox, v[1] + oy};
                if (first) {
                    P.Add(QV_SVG_OP_MOVE, a, 2);
                    P.startX = a[0], P.startY = a[1];
                } else {
                    // Further pairs after a move are lines, and the subpath start stays at the
                    // first pair.
                    P.Add(QV_SVG_OP_LINE, a, 2);
                }
                P.curX = a[0], P.curY = a[1];
                break;
            }
            case 'L': {
                const double a[2] = {v[0] + ox, v[1] + oy};
                P.Add(QV_SVG_OP_LINE, a, 2);
                P.curX = a[0], P.curY = a[1];
                break;
            }
            case 'H': {
                const double a[2] = {v[0] + ox, P.curY};
                P.Add(QV_SVG_OP_LINE, a, 2);
                P.curX = a[0];
                break;
            }
            case 'V': {
                const double a[2] = {P.curX, v[0] + oy};
                P.Add(QV_SVG_OP_LINE, a, 2);
                P.curY = a[1];
                break;
            }
            case 'C':
            case 'S': {
                double a[6];
                if (up == 'C') {
                    a[0] = v[0] + ox, a[1] = v[1] + oy, a[2] = v[2] + ox, a[3] = v[3] + oy, a[4] = v[4] + ox,
                    a[5] = v[5] + oy;
                } else {
                    // The reflected point is used only right after another cubic; otherwise the
                    // first control point is the current point. Add overwrites lastOp, so this
                    // test must come before it.
                    const bool refl = P.lastOp == QV_SVG_OP_CUBIC;
                    a[0] = refl ? P.cubicReflX : P.curX, a[1] = refl ? P.cubicReflY : P.curY;
                    a[2] = v[0] + ox, a[3] = v[1] + oy, a[4] = v[2] + ox, a[5] = v[3] + oy;
                }
                P.Add(QV_SVG_OP_CUBIC, a, 6);
                // Mirrors the second control point through the end point: end (10, 0) and control
                // (8, 3) give (12, -3).
                P.cubicReflX = 2 * a[4] - a[2], P.cubicReflY = 2 * a[5] - a[3];
                P.curX = a[4], P.curY = a[5];
                break;
            }
            case 'Q':
            case 'T': {
                double a[4];
                if (up == 'Q') {
                    a[0] = v[0] + ox, a[1] = v[1] + oy, a[2] = v[2] + ox, a[3] = v[3] + oy;
                } else {
                    const bool refl = P.lastOp == QV_SVG_OP_QUAD;
                    a[0] = refl ? P.quadReflX : P.curX, a[1] = refl ? P.quadReflY : P.curY;
                    a[2] = v[0] + ox, a[3] = v[1] + oy;
                }
                P.Add(QV_SVG_OP_QUAD, a, 4);
                // Stored for T segments too, so a run of them keeps mirroring the control point
                // that the previous one implied.
                P.quadReflX = 2 * a[2] - a[0], P.quadReflY = 2 * a[3] - a[1];
                P.curX = a[2], P.curY = a[3];
                break;
            }
            case 'A': {
                // Only the end point is shifted for the relative form; radii and rotation are
                // taken as read. The two flags are stored as exactly 0 or 1.
                const double a[7] = {v[0], v[1], v[2], v[3] != 0 ? 1.0 : 0.0, v[4] != 0 ? 1.0 : 0.0, v[5] + ox,
                                     v[6] + oy};
                P.Add(QV_SVG_OP_ARC, a, 7);
                P.curX = a[5], P.curY = a[6];
                break;
            }
            default: break;
            }
            first = false;
        }
    }
}

} // namespace qvsvgparser

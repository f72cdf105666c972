/*
 * Turns a version-5 project document into XML and rebuilds it. Writing runs from WriteDocument
 * through WritePage to WriteObject, which picks a method by object type. Reading mirrors it
 * through ReadDocument, ReadPages, ReadPage and ReadObjects, where CreateObjectForElement makes an
 * object and ReadObject fills it. m_State carries load flags, pending selection, highest ids and
 * the error between calls, while m_nListKey and m_nDepth follow the path list and nesting being
 * read. Both directions share the word tables and PointMaskOffset, so a change on one side must be
 * matched on the other. Derived versions override virtual steps and switch feature flags.
 */
#include "app/files/project/CQV_MivoVeskV5.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/document/CQV_MivoObjectClip.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoDocUnit.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectCanvas.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectTextArch.h"
#include "app/document/CQV_MivoObjectPath.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPen.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/records/CQV_MivoProjectInfo.h"
#include "app/geometry/Mivo_Matrix.h"
#include "app/files/common/CQV_MivoVesk_p.h"
#include "app/files/project/QV_VeskMaskedCoordinate_p.h"
#include "app/document/CQV_MivoGuideline.h"
#include "app/document/CQV_MivoMatSizeLimits.h"
#include "app/document/CQV_MivoTilingData.h"
#include "toolkit/core/CQV_BitStream.h"

using namespace mivo_vesk;

namespace {

// In the word tables below a word's position is the number held in memory: "pattern" at index 2 is
// read back as cut type 2. Reordering a table changes what existing files mean, so a new word
// belongs at the end.
const char* const kVeskCutTypes[] = {"cut", "print2cut", "pattern", "font", "draw"};
const char* const kVeskTileModes[] = {"even", "fixed", "custom"};
const char* const kVeskFillTypes[] = {"none", "color", "pattern", "gradient"};
const char* const kVeskStrokeTypes[] = {"none", "color", "pen"};
const char* const kVeskCaps[] = {"b", "r", "s"};
const char* const kVeskJoins[] = {"m", "r", "b"};
// The seventh word, "flexcut" at index 6, is held back by WriteStyleAttributes when
// m_bVersion5Attributes is off. A word added after it falls under the same test there, which is
// for 6 and above.
const char* const kVeskCutDraw[] = {"cut", "draw", "score", "printcut_cut", "printcut_print", "colorlayerkey_cut",
                                    "flexcut"};
const char* const kVeskStyles[] = {"normal", "shadow", "blackout", "shadow_blackout", "mixed"};
const char* const kVeskShadowTypes[] = {"straight", "rounded", "pointed"};
const char* const kVeskRotateTypes[] = {"angle", "skew", "mixed"};
const char* const kVeskClipModes[] = {"n", "p", "m"};
const char* const kVeskSubPathStates[] = {"u", "e", "i"};
// Indexed by nodeType. WritePoints takes the letter from here and ReadPointKind searches the four
// entries for the way back, so its loop bound has to grow together with this table.
const char kVeskNodeLetters[] = {'p', 'c', 's', 'y'};
// Covers justifications 0 to 2. The value 3 is written as "f" and read by a test of its own in the
// two text group methods, because it has no entry here.
const char* const kVeskJustify[] = {"l", "c", "r"};
const char* const kVeskArchTypes[] = {"ob", "ib", "ot", "it"};
const char* const kVeskFixScaleModes[] = {"n", "f", "p"};
const char* const kVeskGlyphTypes[] = {"h", "v", "p", "a"};
// Index 0 is the empty word for a font without a stated source. ReadFont accepts an index above 0,
// so an empty "src" leaves the reference's source as it is.
const char* const kVeskFontSources[] = {"", "sys", "file", "digi"};
const char* const kVeskMatrixNames[9] = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};

void VeskWriteMatrix(CQV_XmlWriter& w, const char* pName, const double* m)
{
    // One run for the element: nine shortest numbers fit in a few hundred bytes.
    const size_t nName = std::strlen(pName);
    // An entry takes five characters around its number, and a double's shortest text has at most
    // 24, so 29 of the 30 counted are used. The extra 8 cover the opening "<" and the four closing
    // characters. A longer element name that breaks this budget goes out piece by piece instead.
    if (nName + 9 * 30 + 8 > CQV_XmlWriter::kPutMax) {
        w.WriteText("<");
        w.WriteText(pName);
        for (int i = 0; i < 9; ++i)
            AttrReal(w, kVeskMatrixNames[i], m[i]);
        w.WriteText(" />\n");
        return;
    }
    char* const start = w.BeginPut(nName + 9 * 30 + 8);
    char* p = start;
    *p++ = '<';
    std::memcpy(p, pName, nName);
    p += nName;
    for (int i = 0; i < 9; ++i) {
        *p++ = ' ';
        *p++ = kVeskMatrixNames[i][0];
        *p++ = '=';
        *p++ = '"';
        // Without a format or precision, to_chars gives the shortest text that reads back as the
        // same double, and it ignores the locale, so a decimal comma cannot slip into the file.
        p = std::to_chars(p, p + 26, m[i]).ptr;
        *p++ = '"';
    }
    std::memcpy(p, " />\n", 4);
    w.EndPut(start, p + 4);
}

// Nine values into the matrix; absent or broken ones leave their entry.
void VeskReadMatrix(const CQV_XmlElement& e, double* m)
{
    for (int i = 0; i < 9; ++i) {
        double value = 0.0;
        if (GetAttrReal(e, kVeskMatrixNames[i], value) && std::isfinite(value))
            m[i] = value;
    }
}

// A "transform": nine values all -1 stand for the identity.
void VeskReadTransformMatrix(const CQV_XmlElement& e, double* m)
{
    VeskReadMatrix(e, m);
    // The test looks at the matrix after the read, not at the attributes. An entry the element
    // lacks keeps its earlier value, so eight stored -1 values over an identity matrix do not
    // count as the mark.
    bool allMinusOne = true;
    for (int i = 0; i < 9; ++i)
        allMinusOne = allMinusOne && m[i] == -1.0;
    if (allMinusOne)
        Mivo_MatrixIdentity(m);
}

struct VeskToolName {
    int32_t code;
    const char* name;
};
// Codes 5, 12 and 24 have no word, so the code is looked up by search rather than used as an
// index. ReadDocument goes through the same table to turn a word back into its code.
const VeskToolName kVeskTools[] = {
    {0, "arrow"},         {1, "arrow_node"},     {2, "text"},          {3, "text_vert"},      {4, "text_path"},
    {6, "zoom"},          {7, "zoom_out"},       {8, "hand"},          {9, "draw_bezier"},    {10, "distort"},
    {11, "cut"},          {13, "dropper"},       {14, "freehand"},     {15, "lasso"},         {16, "brush"},
    {17, "erase"},        {18, "gradient"},      {19, "ruler"},        {20, "crop"},          {21, "shape_rect"},
    {22, "shape_circle"}, {23, "shape_star"},    {25, "shape_triangle"}, {26, "shape_roundrect"},
    {27, "shape_polygon"}, {28, "stencil"},      {29, "text_arch"},    {30, "shape_spiral"},
};

const char* VeskToolNameOf(int32_t code)
{
    for (const VeskToolName& t : kVeskTools)
        if (t.code == code)
            return t.name;
    // A code without a word gives an empty text. ReadDocument skips an empty "tool_type", so the
    // tool set by the document's defaults stays.
    return "";
}

// Index of the text in the table, or -1.
template <size_t N>
int VeskIndexOf(const char* const (&table)[N], const std::string& text)
{
    for (size_t i = 0; i < N; ++i)
        if (text == table[i])
            return static_cast<int>(i);
    return -1;
}

// Gives an empty text for an index outside the table, negative ones included, instead of reading
// past it. The writers count on this to say "no such value": WriteStyleAttributes passes -1 for a
// cut type that must not be named, and on reading the empty word matches nothing in that table and
// changes nothing.
template <size_t N>
const char* VeskNameAt(const char* const (&table)[N], int index)
{
    return index >= 0 && static_cast<size_t>(index) < N ? table[index] : "";
}

// Nested objects deeper than this are refused: the reader recurses per level.
constexpr int kVeskMaxDepth = 256;
// Bounds the loop over "z1", "z2" and so on in ReadStyleAttributes. Its count is a number from the
// file, and without the bound a huge one would keep the reader looking up attributes that do not
// exist.
constexpr unsigned long kVeskMaxIds = 100000;

// Masking keys follow from the object's id and the sub-path's place, so saving the same
// design twice writes the same bytes.
uint32_t VeskMaskKey(uint64_t seed)
{
    // The seed is mixed so that neighbouring ids give unlike keys. The reader takes the keys from
    // "emx" and "s" instead of computing them again, so this formula may change without making
    // written files unreadable, unlike the offset formula below.
    seed ^= seed >> 33;
    seed *= 0xff51afd7ed558ccdULL;
    seed ^= seed >> 33;
    // Keeps 16 bits and adds 1, for a range of 1 to 65536; a seed of 0 gives key 1. Zero is thus
    // no written key, and it is what ReadPathListHead falls back to when a file has none.
    return static_cast<uint32_t>(seed & 0xffffu) + 1u;
}

// A small whole number, so that masked coordinates keep their precision.
double VeskMaskOffset(uint32_t listKey, uint32_t subKey, int index, int position, int axis)
{
    // This sum is part of the file format: the reader computes it again for each coordinate, so
    // other factors would shift the points of files already written. The int arguments pass
    // through uint32_t, which keeps the result defined for a negative index taken from a file.
    const uint64_t mix = uint64_t(listKey) * 7u + uint64_t(subKey) * 13u + uint64_t(uint32_t(index)) * 31u +
                         uint64_t(uint32_t(position)) * 17u + uint64_t(axis) * 101u;
    // The remainder 0 to 96 becomes an offset of -48 to 48. With both keys 1, index 1 and position
    // 0 the sum for x is 7 + 13 + 31 = 51, offset 3; for y it is 152, remainder 55, offset 7.
    return static_cast<double>(mix % 97u) - 48.0;
}

// Masking works on the decimal text of a coordinate, so the offset is added and taken
// away without rounding and every coordinate reads back as the same double. The digits
// are read in place: a coordinate costs no heap text on either way.
struct VeskDecimal {
    // The pointers lead into the characters that were parsed and own nothing, so that buffer has
    // to outlive the struct. For "-12.50" negative is set, text stands at the 1, count is 4 and
    // fraction is 2.
    bool negative = false;
    const char* text = nullptr;   // the magnitude's characters
    const char* point = nullptr;  // its '.', or end
    const char* end = nullptr;
    size_t count = 0;     // digits
    size_t fraction = 0;  // digits after the point

    // Digit k counted from the last one; 0 past the first.
    int FromRight(size_t k) const
    {
        // Digits after the point are counted back from the end, the others back from the point,
        // which is stepped over. For "12.50" the indexes 0 to 3 give 0, 5, 2 and 1, and index 4
        // gives 0, so a caller may ask for more digits than there are.
        if (k < fraction)
            return end[-1 - static_cast<ptrdiff_t>(k)] - '0';
        const size_t j = k - fraction;
        return j < static_cast<size_t>(point - text) ? point[-1 - static_cast<ptrdiff_t>(j)] - '0' : 0;
    }
};

// Takes an optional sign, digits and at most one point. "5." and ".5" pass, while a lone "." fails
// for want of a digit. A second point, an exponent, "inf" or "nan" also give false, which sends
// VeskUnmask to its floating-point way and makes VeskWriteMasked write a plain zero.
bool VeskParseDecimal(const char* p, const char* end, VeskDecimal& out)
{
    out = VeskDecimal();
    if (p < end && (*p == '-' || *p == '+'))
        out.negative = *p++ == '-';
    out.text = p;
    out.point = end;
    out.end = end;
    for (; p < end; ++p) {
        if (*p == '.' && out.point == end) {
            out.point = p;
        } else if (*p >= '0' && *p <= '9') {
            ++out.count;
            if (out.point != end)
                ++out.fraction;
        } else {
            return false;
        }
    }
    return out.count > 0;
}

// Hands use() the decimal text of value + offset (offset a whole number), NUL-ended:
// no leading zeros, no trailing fraction zeros, no "-0".
template <class F>
void VeskWithShifted(const VeskDecimal& value, long long offset, F&& use)
{
    // Adds or subtracts digit by digit as on paper, for numbers of whatever length. Take 12.5 with
    // offset -48: the digits 125 and 480 have unlike signs, the offset is larger, so 480 - 125 =
    // 355 takes the offset's sign and gives "-35.5".
    const bool offsetNegative = offset < 0;
    // The magnitude is formed in unsigned arithmetic because negating the smallest long long would
    // overflow.
    const unsigned long long offsetMagnitude =
        offsetNegative ? 0ull - static_cast<unsigned long long>(offset) : static_cast<unsigned long long>(offset);
    char offsetDigits[24];
    const size_t offsetLength =
        static_cast<size_t>(std::to_chars(offsetDigits, offsetDigits + sizeof offsetDigits, offsetMagnitude).ptr -
                            offsetDigits);
    const size_t fraction = value.fraction;
    // The offset's digits stand before as many zeros as the value has fraction digits.
    auto b = [&](size_t k) {
        // With one fraction digit and an offset of 48 the digits from the right are 0, 8, 4 and
        // then zeros. That lines the offset up with the value's digits without building a padded
        // text.
        return k < fraction || k - fraction >= offsetLength ? 0 : offsetDigits[offsetLength - 1 - (k - fraction)] - '0';
    };
    auto a = [&](size_t k) { return value.FromRight(k); };
    // The offset has at least one digit, "0" for zero, so the width exceeds the fraction by one or
    // more. The result therefore has a whole digit even for a value such as ".5".
    const size_t width = std::max(value.count, offsetLength + fraction);
    const bool add = value.negative == offsetNegative;
    // Stays true when both magnitudes are equal. The subtraction then gives zeros, and the zero
    // test further down takes care of the sign.
    bool aLarger = true;
    if (!add)
        for (size_t k = width; k-- > 0;)
            if (a(k) != b(k)) {
                aLarger = a(k) > b(k);
                break;
            }
    // With like signs the shared one stands; with unlike signs the larger magnitude decides.
    const bool negative = add || aLarger ? value.negative : offsetNegative;
    // An addition may carry into one more place, as 99 + 1 does. A subtraction takes the smaller
    // from the larger and cannot grow.
    const size_t size = width + (add ? 1 : 0);
    char stack[1024];
    std::unique_ptr<char[]> heap;
    // One buffer serves twice: the first size characters are the working digits, the rest is the
    // finished text. That text needs room for a sign, size digits, a point and the closing NUL,
    // which is size + 3. The heap is used when the stack's 1024 characters are not enough.
    const size_t need = 2 * size + 4;
    char* digits = need <= sizeof stack ? stack : (heap = std::make_unique<char[]>(need)).get();
    int carry = 0;
    for (size_t k = 0; k < size; ++k) {
        int d;
        if (add) {
            d = a(k) + b(k) + carry;
            carry = d / 10;
            d %= 10;
        } else {
            // Subtracting in this direction leaves no borrow after the top digit. Within a place a
            // negative difference takes ten from the next: 0 - 5 becomes 5 with a carry of 1.
            d = (aLarger ? a(k) - b(k) : b(k) - a(k)) - carry;
            carry = d < 0;
            d = (d + 10) % 10;
        }
        digits[size - 1 - k] = static_cast<char>('0' + d);
    }
    const size_t wholeEnd = size - fraction;
    size_t wholeStart = 0;
    // Stops one short of the point so that a single zero remains: "005" becomes "5", but "00"
    // before a fraction becomes "0".
    while (wholeStart + 1 < wholeEnd && digits[wholeStart] == '0')
        ++wholeStart;
    size_t partEnd = size;
    while (partEnd > wholeEnd && digits[partEnd - 1] == '0')
        --partEnd;
    // Tested after the trimming, when a zero result is exactly one "0" without a fraction. Here
    // the minus sign is dropped.
    const bool zero = wholeEnd - wholeStart == 1 && digits[wholeStart] == '0' && partEnd == wholeEnd;
    char* out = digits + size;
    size_t n = 0;
    if (negative && !zero)
        out[n++] = '-';
    std::memcpy(out + n, digits + wholeStart, wholeEnd - wholeStart);
    n += wholeEnd - wholeStart;
    if (partEnd > wholeEnd) {
        out[n++] = '.';
        std::memcpy(out + n, digits + wholeEnd, partEnd - wholeEnd);
        n += partEnd - wholeEnd;
    }
    out[n] = 0;
    // The text lives in this function's own buffer, so use() has to parse or copy it before it
    // returns.
    use(static_cast<const char*>(out), n);
}

// VeskWithShifted in machine arithmetic, for values of up to 18 digits: the same text,
// without a call per digit. False when the numbers do not fit; out has room for 48.
bool VeskShiftedFast(const VeskDecimal& value, long long offset, char* out, size_t& length)
{
    // Eighteen digits stay below 10^18 and fit a long long, and the scale built from the fraction
    // stays at 10^17 or less. Longer values go to VeskWithShifted.
    if (value.count > 18 || value.fraction > 17)
        return false;
    // Works on the value as one whole number in units of its last digit. For -2.95 with offset 3
    // the digits are 295, the scale is 100 and the sum is -295 + 300 = 5, which the padding below
    // turns into "0.05".
    long long digits = 0;
    for (const char* p = value.text; p < value.end; ++p)
        if (*p != '.')
            digits = digits * 10 + (*p - '0');
    long long scale = 1;
    for (size_t i = 0; i < value.fraction; ++i)
        scale *= 10;
    long long shift = 0, sum = 0;
    // Offsets of PointMaskOffset's size pass easily, since 48 times 10^17 still fits. The checks
    // are for WriteMaskedCoordinate, which hands in an offset of the caller's choice.
    if (__builtin_mul_overflow(offset, scale, &shift) ||
        __builtin_add_overflow(value.negative ? -digits : digits, shift, &sum))
        return false;
    const bool negative = sum < 0;
    const unsigned long long magnitude =
        negative ? 0ull - static_cast<unsigned long long>(sum) : static_cast<unsigned long long>(sum);
    char text[24];
    size_t n = static_cast<size_t>(std::to_chars(text, text + sizeof text, magnitude).ptr - text);
    // At least one whole digit before the fraction's.
    const size_t fraction = value.fraction;
    char padded[48];
    // A sum with too few digits for its fraction gets zeros in front. In the case of 5 with two
    // fraction digits, two zeros make "005", of which the first digit is the whole part and the
    // other two the fraction.
    const size_t pad = n < fraction + 1 ? fraction + 1 - n : 0;
    std::memset(padded, '0', pad);
    std::memcpy(padded + pad, text, n);
    n += pad;
    const size_t wholeEnd = n - fraction;
    size_t partEnd = n;
    // Trims as VeskWithShifted does, because both ways have to give the same text: a design must
    // not save differently depending on which one handled a number.
    while (partEnd > wholeEnd && padded[partEnd - 1] == '0')
        --partEnd;
    length = 0;
    if (negative)
        out[length++] = '-';
    std::memcpy(out + length, padded, wholeEnd);
    length += wholeEnd;
    if (partEnd > wholeEnd) {
        out[length++] = '.';
        std::memcpy(out + length, padded + wholeEnd, partEnd - wholeEnd);
        length += partEnd - wholeEnd;
    }
    return true;
}

// Gathers the point string of a sub-path and hands it to the writer in large runs.
struct VeskRun {
    // Text gathered here reaches the writer at a flush, so nothing may be written directly to the
    // same writer while a run holds characters, or the order in the file breaks. WritePoints keeps
    // the run local for this reason: its destructor flushes before the caller closes the element.
    CQV_XmlWriter& w;
    char text[4096];
    size_t length = 0;

    explicit VeskRun(CQV_XmlWriter& writer) : w(writer) {}
    ~VeskRun() { Flush(); }
    VeskRun(const VeskRun&) = delete;
    VeskRun& operator=(const VeskRun&) = delete;
    void Flush()
    {
        w.WriteBytes(text, length);
        length = 0;
    }
    // Room for n bytes, flushing first when they do not fit; null when n never fits.
    char* Room(size_t n)
    {
        // The pointer is only a reservation. Whoever writes through it has to add the used length
        // to the run, as VeskWriteMasked does; otherwise the next piece overwrites it.
        if (n > sizeof text - length)
            Flush();
        return n <= sizeof text ? text + length : nullptr;
    }
    void Add(const char* p, size_t n)
    {
        if (char* to = Room(n)) {
            std::memcpy(to, p, n);
            length += n;
        } else {
            // Reached for a piece larger than the whole buffer. Room has flushed what came before,
            // so the piece can go straight to the writer without overtaking earlier text.
            w.WriteBytes(p, n);
        }
    }
    void Add(char c) { Add(&c, 1); }
};

void VeskWriteMasked(VeskRun& run, double value, double offset)
{
    // Fixed notation keeps the exponent out, which VeskParseDecimal could not take. The longest
    // such texts of a double, more than 300 digits for the largest and the smallest values, still
    // fit in 400 characters.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value, std::chars_format::fixed);
    VeskDecimal decimal;
    if (result.ec != std::errc() || !VeskParseDecimal(buffer, result.ptr, decimal)) {
        // A value that is not finite has no decimal text. A zero stands in for it, so the pair
        // still has two numbers and the nodes after it keep their places.
        run.Add('0');
        return;
    }
    // The usual case: the number is formed straight in the run's buffer, and the length grows only
    // once it is known to fit. When the fast way declines, nothing has been added and the general
    // one starts clean.
    if (char* to = run.Room(48)) {
        size_t n = 0;
        if (VeskShiftedFast(decimal, static_cast<long long>(offset), to, n)) {
            run.length += n;
            return;
        }
    }
    VeskWithShifted(decimal, static_cast<long long>(offset),
                    [&](const char* pText, size_t nLength) { run.Add(pText, nLength); });
}

// For a single number outside a point string. The run lives for this one call, so the text has
// reached the writer when the function returns.
void VeskWriteMasked(CQV_XmlWriter& w, double value, double offset)
{
    VeskRun run(w);
    VeskWriteMasked(run, value, offset);
}

// The coordinate a masked text stands for; other writers' exponent forms are unmasked
// in floating point.
bool VeskUnmask(const char* p, const char* end, double offset, double& out)
{
    VeskDecimal decimal;
    if (VeskParseDecimal(p, end, decimal)) {
        bool ok = false;
        // Applies the negated offset to the decimal text first and converts to a double last.
        // "10.25" with offset 7 becomes "3.25" and parses to the very double that was saved;
        // subtracting as doubles could round the last bits of other values.
        VeskWithShifted(decimal, -static_cast<long long>(offset), [&](const char* pText, size_t nLength) {
            ok = std::from_chars(pText, pText + nLength, out).ec == std::errc() && std::isfinite(out);
        });
        return ok;
    }
    // from_chars does not accept a leading plus, so it is stepped over here; a minus it reads
    // itself.
    const char* from = (p < end && *p == '+') ? p + 1 : p;
    if (std::from_chars(from, end, out).ec != std::errc() || !std::isfinite(out))
        return false;
    out -= offset;
    return true;
}

// One number of a pair, unmasked with its offset: it ends at "," or white space, which
// is consumed.
bool VeskReadCoordinate(const char*& p, double offset, double& out)
{
    // The text has to end in a NUL, which stops the scan. The pointer is the caller's own and has
    // moved by the time a failure is reported, so a caller cannot try again from the same place;
    // ParsePoints gives the sub-path up.
    const char* start = p;
    while ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.' || *p == 'e' || *p == 'E')
        ++p;
    // The end of the string does not count as a terminator, so a number cut off there is refused.
    // This is why WritePoints puts a space before its closing "Z;" or ";".
    if (p == start || !(*p == ',' || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
        return false;
    if (!VeskUnmask(start, p, offset, out))
        return false;
    // Steps over one separator. Further blanks before the next pair are skipped by
    // ReadCoordinatePair, so a blank after the comma inside a pair is not accepted.
    ++p;
    return true;
}

// The packed form keeps eight bits of red, green and blue. A colour it does not give back
// whole (a value between two steps, inks, alpha, another model) also goes as "<name>_x"
// with its nine values, which readers without it pass over.
const char* const kVeskDashNames[10] = {"stroke_d1", "stroke_g1", "stroke_d2", "stroke_g2", "stroke_d3",
                                        "stroke_g3", "stroke_d4", "stroke_g4", "stroke_d5", "stroke_g5"};

// What adding a child hands down from the parent, as each object of the child was read.
struct VeskReadLook {
    CQV_MivoObject* object;
    CQV_Color layerColor;
    CQV_MivoStroke* lineStyle;
};

// Walks the whole subtree, the object before its children. It has to run before the object is
// added to a parent, because by then the colour and dash may already be the parent's.
void VeskCollectLooks(CQV_MivoObject* object, std::vector<VeskReadLook>& out)
{
    out.push_back({object, object->m_LayerColor, object->m_pLineStyle});
    for (CQV_MivoObject* child : object->m_Children)
        VeskCollectLooks(child, out);
}

// Counterpart to VeskCollectLooks, for use after the objects have been added. The list holds plain
// pointers, so none of the objects may be deleted between the two calls.
void VeskRestoreLooks(const std::vector<VeskReadLook>& looks)
{
    for (const VeskReadLook& look : looks) {
        look.object->m_LayerColor = look.layerColor;
        look.object->SetLineStyle(look.lineStyle, false);
    }
}

// The packed value is written in both cases, so a reader that knows nothing of the longer
// attribute still finds a colour. With exact off, as in files without the version-5 attributes, it
// stays the only one.
void VeskWriteColor(CQV_XmlWriter& w, const char* pName, const CQV_Color& c, bool exact)
{
    AttrULong(w, pName, c.GetPackedRgb());
    const CQV_Color packed = ColorFromPacked(c.GetPackedRgb());
    // Unpacks what was just written and compares it with the original. A plain red with alpha 0.5
    // differs in its alpha and gets the second attribute; an opaque RGB colour whose parts come
    // back unchanged does not.
    if (!exact || (packed.fRed == c.fRed && packed.fGreen == c.fGreen && packed.fBlue == c.fBlue &&
                   c.fCyan == 0.0 && c.fMagenta == 0.0 && c.fYellow == 0.0 && c.fBlack == 0.0 && c.fAlpha == 1.0 &&
                   c.nColorMode == QV_COLOR_MODE_RGB))
        return;
    // The order red, green, blue, cyan, magenta, yellow, black, alpha, then the colour mode, is
    // fixed by VeskReadColor, which assigns by position.
    const double values[8] = {c.fRed, c.fGreen, c.fBlue, c.fCyan, c.fMagenta, c.fYellow, c.fBlack, c.fAlpha};
    std::string text;
    char buffer[64];
    for (double v : values) {
        *std::to_chars(buffer, buffer + sizeof(buffer) - 1, v).ptr = 0;
        text += buffer;
        text += ' ';
    }
    text += std::to_string(c.nColorMode);
    const std::string name = std::string(pName) + "_x";
    AttrStart(w, name.c_str());
    w.WriteText(text.c_str());
    w.WriteText("\"");
}

// Answers whether the packed colour was there; without it the colour is left alone, even if the
// longer attribute exists. A broken longer attribute still gives true, as the packed colour has
// been taken by then.
bool VeskReadColor(const CQV_XmlElement& e, const char* pName, CQV_Color& c)
{
    unsigned long packed = 0;
    if (!GetAttrULong(e, pName, packed))
        return false;
    c = ColorFromPacked(packed);
    std::string text;
    if (!GetAttr(e, (std::string(pName) + "_x").c_str(), text))
        return true;
    // Taken only whole: any value out of place leaves the packed colour.
    double values[8];
    const char* p = text.c_str();
    const char* end = p + text.size();
    for (double& v : values) {
        while (p < end && *p == ' ')
            ++p;
        const auto result = std::from_chars(p, end, v);
        if (result.ec != std::errc() || !std::isfinite(v))
            return true;
        p = result.ptr;
    }
    while (p < end && *p == ' ')
        ++p;
    int mode = -1;
    const auto result = std::from_chars(p, end, mode);
    // The mode has to be the last thing in the text and lie within the known modes. Text after it
    // rejects the whole list, and the nine values are copied only past this point, so no mixture
    // of both colours arises.
    if (result.ec != std::errc() || result.ptr != end || mode < QV_COLOR_MODE_CMYK || mode > QV_COLOR_MODE_GRAY)
        return true;
    c.fRed = values[0];
    c.fGreen = values[1];
    c.fBlue = values[2];
    c.fCyan = values[3];
    c.fMagenta = values[4];
    c.fYellow = values[5];
    c.fBlack = values[6];
    c.fAlpha = values[7];
    c.nColorMode = mode;
    return true;
}

}  // namespace

// A negative id, the default of the derived versions' constructors, stands for no choice and
// becomes 1.
CQV_MivoVeskV5::CQV_MivoVeskV5(int nVersionId) : CQV_MivoVesk(nVersionId < 0 ? 1 : nVersionId) {}

void CQV_MivoVeskV5::SkipSpaces(const char*& p)
{
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
        ++p;
}

// The node type letter and its ":"; -1 when either is wrong.
int CQV_MivoVeskV5::ReadPointKind(const char*& p)
{
    // Returns the letter's index in kVeskNodeLetters, which is the node type. For "c:12,5 " the
    // result is 1 and the pointer ends on the 1 of 12. An unknown letter leaves the pointer where
    // it was.
    int type = -1;
    for (int i = 0; i < 4; ++i)
        if (*p == kVeskNodeLetters[i])
            type = i;
    if (type < 0)
        return -1;
    ++p;
    if (*p != ':')
        return -1;
    ++p;
    return type;
}

// Reads both halves, x first, each with an offset of its own. From "13.5,27 " with offsets 3 and 7
// come 10.5 and 20, and the blank after the pair is consumed with it. The second number is not
// looked at when the first fails, so y may then be untouched.
bool CQV_MivoVeskV5::ReadCoordinatePair(const char*& p, double offsetX, double offsetY, double& x, double& y)
{
    SkipSpaces(p);
    return VeskReadCoordinate(p, offsetX, x) && VeskReadCoordinate(p, offsetY, y);
}

namespace mivo_vesk {

// The offset travels as a double and is turned back into a whole number, which is exact up to 2^53
// in magnitude.
void WriteMaskedCoordinate(CQV_XmlWriter& w, double value, long long offset) { VeskWriteMasked(w, value, double(offset)); }

// Takes the whole text as one number. Unlike the pairs of a point string it needs no separator
// after it, only the closing NUL.
bool ReadMaskedCoordinate(const char* pText, double offset, double& out)
{
    CQV_MivoVeskV5::SkipSpaces(pText);
    return VeskUnmask(pText, pText + std::strlen(pText), offset, out);
}

}  // namespace mivo_vesk

// Virtual because a version may use its own formula, as version 4 does with offsets from -44 to
// 44. Writer and reader both come through here, so one override serves both directions and must
// stay the same once files exist.
double CQV_MivoVeskV5::PointMaskOffset(uint32_t listKey, uint32_t subKey, int index, int position, int axis) const
{
    return VeskMaskOffset(listKey, subKey, index, position, axis);
}

const char* CQV_MivoVeskV5::ToolWord(int32_t code) const
{
    return VeskToolNameOf(code);
}

bool CQV_MivoVeskV5::Load(const CQV_Path& path, CQV_MivoData* document, uint32_t flags)
{
    return LoadFrame(path, document, flags, "mivo5_data", true);
}

bool CQV_MivoVeskV5::Save(const CQV_Path& path, CQV_MivoData* document, uint32_t flags)
{
    return SaveFrame(path, document, flags, 0x50);
}

// ---- notes and help

void CQV_MivoVeskV5::WriteProjectNotes(const CQV_MivoProjectInfo& info, CQV_XmlWriter& w)
{
    w.WriteText("<project_notes");
    AttrText(w, "title", info.m_Title);
    AttrText(w, "author", info.m_Author);
    AttrText(w, "email", info.m_Email);
    AttrText(w, "website", info.m_Website);
    AttrText(w, "notes", info.m_Notes);
    AttrText(w, "category", info.m_Category);
    const char* const keys[] = {"keyword1", "keyword2", "keyword3", "keyword4"};
    const CQV_String* const words[] = {&info.m_Keyword1, &info.m_Keyword2, &info.m_Keyword3, &info.m_Keyword4};
    for (int i = 0; i < 4; ++i)
        AttrText(w, keys[i], *words[i]);
    AttrText(w, "description", info.m_Description);
    AttrText(w, "cut_type", VeskNameAt(kVeskCutTypes, info.m_CutType));
    // This word only announces the kind of help; the help itself goes into the "project_help"
    // element, and nothing follows there when the word is "none".
    AttrText(w, "help", info.m_HelpType == 1 ? "text" : info.m_HelpType == 2 ? "html" : "none");
    w.WriteText(" />\n");
}

bool CQV_MivoVeskV5::ReadProjectNotes(CQV_MivoProjectInfo& info, const CQV_XmlElement& e)
{
    // Emptying the record first means that an attribute the element lacks ends up blank instead of
    // keeping the text of a project read earlier.
    info.Clear();
    GetAttrText(e, "title", info.m_Title);
    GetAttrText(e, "author", info.m_Author);
    GetAttrText(e, "email", info.m_Email);
    GetAttrText(e, "website", info.m_Website);
    GetAttrText(e, "notes", info.m_Notes);
    GetAttrText(e, "category", info.m_Category);
    const char* const keys[] = {"keyword1", "keyword2", "keyword3", "keyword4"};
    CQV_String* const words[] = {&info.m_Keyword1, &info.m_Keyword2, &info.m_Keyword3, &info.m_Keyword4};
    for (int i = 0; i < 4; ++i)
        GetAttrText(e, keys[i], *words[i]);
    GetAttrText(e, "description", info.m_Description);
    std::string value;
    // A word outside the table keeps the cut type that Clear left behind.
    if (GetAttr(e, "cut_type", value) && VeskIndexOf(kVeskCutTypes, value) >= 0)
        info.m_CutType = VeskIndexOf(kVeskCutTypes, value);
    info.m_HelpType = 0;
    if (GetAttr(e, "help", value))
        info.m_HelpType = value == "text" ? 1 : value == "html" ? 2 : 0;
    // An id is accepted when the element carries one, though WriteProjectNotes itself writes none.
    unsigned long id = 0;
    if (GetAttrULong(e, "id", id))
        info.m_Id = static_cast<int>(id);
    return true;
}

void CQV_MivoVeskV5::WriteProjectHelp(const CQV_MivoProjectInfo& info, CQV_XmlWriter& w)
{
    if (info.m_HelpType == 0)
        return;
    w.WriteText("<project_help");
    // Files of an html help are packed into one little-endian stream and stored as Base64, since
    // raw bytes cannot stand in an attribute. A help type other than 0 and 2 goes out as text.
    if (info.m_HelpType == 2) {
        AttrText(w, "type", "html");
        CQV_BitStreamLittleEndian stream;
        info.WriteHelpFiles(stream);
        AttrStart(w, "data");
        w.WriteBase64(stream.GetData(), stream.GetSize());
        w.WriteText("\"");
    } else {
        AttrText(w, "type", "text");
        AttrText(w, "txt", info.m_HelpText);
    }
    w.WriteText(" />\n");
}

bool CQV_MivoVeskV5::ReadProjectHelpElement(CQV_MivoProjectInfo& info, const CQV_XmlElement& e)
{
    std::string type;
    GetAttr(e, "type", type);
    info.m_HelpType = type == "text" ? 1 : type == "html" ? 2 : 0;
    GetAttrText(e, "txt", info.m_HelpText);
    // The files of an html help are extracted only where a folder is given.
    return true;
}

void CQV_MivoVeskV5::WriteLayerPresets(CQV_MivoProjectInfo&, CQV_XmlWriter&) {}

bool CQV_MivoVeskV5::ReadLayerPresets(const CQV_XmlElement&) { return true; }

// ---- document

void CQV_MivoVeskV5::WriteDocument(CQV_MivoData* document, CQV_XmlWriter& w)
{
    // Sizes are written as whole numbers under names ending in "u". ReadDocument prefers these to
    // the older "mat_w" and "mat_h", which hold inches as real numbers and would need converting.
    int64_t matW = 0, matH = 0, materialW = 0, materialH = 0;
    document->GetMatSizeRaw(&matW, &matH);
    document->GetMaterialSizeRaw(&materialW, &materialH);
    w.WriteText("<");
    w.WriteText(BodyElement());
    w.WriteText(" ");
    AttrLong(w, "mat_wu", matW);
    AttrLong(w, "mat_hu", matH);
    AttrLong(w, "material_wu", materialW);
    AttrLong(w, "material_hu", materialH);
    AttrText(w, "mat_orientation",
             document->m_Orientation == 0 ? "horizontal" : document->m_Orientation == 1 ? "vertical" : "");
    AttrText(w, "mat_units", document->m_Units == 1 ? "mm" : document->m_Units == 2 ? "cm" : "in");
    AttrReal(w, "mat_zoom", document->m_Zoom);
    // Without an active cutter the two names are left out. ReadDocument takes neither of them, so
    // opening a file does not choose a cutter.
    if (CQV_MivoCutter* cutter = Mivo_GetActiveCutter()) {
        CQV_String brand, model;
        cutter->GetNames(brand, model);
        AttrText(w, "cut_machine", brand);
        AttrText(w, "cut_model", model);
    }
    AttrText(w, "tool_type", ToolWord(document->m_ToolData.m_nTool));
    w.WriteText(" >\n<pages ");
    // Without a current page the attribute is missing, and ReadPages then starts from index 0.
    if (document->GetCurrentPage())
        AttrLong(w, "current", document->GetCurrentPageIndex());
    w.WriteText(">\n");
    for (CQV_MivoPage* page : document->m_Pages)
        WritePage(page, w);
    w.WriteText("</pages>\n</");
    w.WriteText(BodyElement());
    w.WriteText(">\n");
}

// Has two modes. A plain load starts from defaults and takes mat, material, units and tool from
// the file. An insert leaves these of the open document alone and only brings in pages. In both
// modes the id counters are raised at the end.
bool CQV_MivoVeskV5::ReadDocument(CQV_MivoData* document, const CQV_XmlElement& e)
{
    const bool insert = m_State.m_LoadFlags & CQV_MivoVeskState::kLoadInsert;
    if (!insert)
        document->InitDefaults();
    // The highest ids are collected afresh for each document read. ReadPage and
    // ReadStyleAttributes raise them as they meet ids, and the end of this method uses them.
    m_State.m_MaxPageId = 0;
    m_State.m_MaxObjectId = 0;
    if (!insert) {
        long v = 0;
        double d = 0;
        int64_t matW = 0, matH = 0;
        document->GetMatSizeRaw(&matW, &matH);
        // The current size is the starting value, so a file with neither form keeps the default.
        // Width and height are decided separately, and an inch value is cut off, not rounded, when
        // it becomes a whole number.
        if (GetAttrLong(e, "mat_wu", v))
            matW = v;
        else if (GetAttrReal(e, "mat_w", d))
            matW = static_cast<int64_t>(d * mivo_doc_unit::kMilsPerInch);
        if (GetAttrLong(e, "mat_hu", v))
            matH = v;
        else if (GetAttrReal(e, "mat_h", d))
            matH = static_cast<int64_t>(d * mivo_doc_unit::kMilsPerInch);
        if (GetAttrLong(e, "material_xu", v))
            document->m_MaterialX = v;
        if (GetAttrLong(e, "material_yu", v))
            document->m_MaterialY = v;
        if (GetAttrLong(e, "material_wu", v))
            document->m_MaterialWidth = v;
        if (GetAttrLong(e, "material_hu", v))
            document->m_MaterialHeight = v;
        document->m_MatWidth = matW;
        document->m_MatHeight = matH;
        document->SetMatSizeRaw(matW, matH);
        std::string s;
        if (GetAttr(e, "mat_orientation", s) && (s == "horizontal" || s == "vertical"))
            document->SetOrientation(s == "vertical" ? 1 : 0, false);
        if (GetAttr(e, "mat_units", s) && (s == "in" || s == "mm" || s == "cm"))
            document->SetUnits(s == "in" ? 0 : s == "mm" ? 1 : 2);
        if (GetAttr(e, "tool_type", s) && !s.empty())
            for (const VeskToolName& t : kVeskTools)
                if (s == t.name)
                    document->SetTool(t.code);
        document->SetMatTypeCode(52);
    }
    ForEachChild(e, "pages", [&](const CQV_XmlElement& child, const CQV_String&) { ReadPages(document, child); });
    // ReadTiles reports a layout that is too large through the error field, and neither ReadPage
    // nor ReadPages passes its result up. Without this test the document would open with the
    // refused page's tiles missing.
    if (m_State.m_nError == kMivoVeskErrorTiles)
        return false;
    // A document has at least one page after a successful load, so code that asks for the first
    // page finds one even if the file held none that could be read.
    if (document->GetPageCount() == 0)
        document->AddPage(new CQV_MivoPage(document));
    document->UpdateCutArea();
    // Never lower the counters: ids already handed out stay unique.
    document->m_NextPageId = std::max(document->m_NextPageId, m_State.m_MaxPageId + 1);
    // Objects are counted in the same spirit as pages. For pages, a file maximum of 7 against a
    // next id of 3 makes the next one 8, while a next id of 12 stays 12.
    Mivo_NoteUniqueId(static_cast<uint64_t>(m_State.m_MaxObjectId));
    return true;
}

void CQV_MivoVeskV5::PrepareInsertedPage(CQV_MivoData* document, CQV_MivoPage* page)
{
    // The suffix may have no text at all, in which case GetString gives null and an empty text is
    // appended. The name is changed before the page joins the document.
    CQV_String pageName = page->m_Name;
    pageName.Append(document->m_PageNameSuffix.GetString() ? document->m_PageNameSuffix.GetString() : "");
    page->SetName(pageName);
    // Inserted pages get ids of this document: undo finds pages by id.
    page->m_PageId = document->NextPageId(true);
}

bool CQV_MivoVeskV5::ReadPages(CQV_MivoData* document, const CQV_XmlElement& e)
{
    // A page read from the file ends in one of four ways: added as it is on a plain load, put in
    // place of a lone empty page, added behind the others, or, for the first page of a plain
    // insert, emptied into the current page. The index of the page to show follows from the branch
    // taken.
    long current = 0;
    GetAttrLong(e, "current", current);
    const uint32_t options = m_State.m_LoadFlags;
    const bool insert = options & CQV_MivoVeskState::kLoadInsert;
    bool first = true;
    ForEachChild(e, "page", [&](const CQV_XmlElement& child, const CQV_String&) {
        auto page = std::make_unique<CQV_MivoPage>(document);
        // A page that cannot be read is destroyed with its unique_ptr, and the loop goes on with
        // the next one.
        if (!ReadPage(page.get(), child))
            return;
        if (insert)
            PrepareInsertedPage(document, page.get());
        page->RefreshRootTransform();
        if (!insert) {
            document->AddPage(page.release());
        } else if (options & CQV_MivoVeskState::kLoadReplaceEmptyPage) {
            // Only a document with exactly one page, and that one empty, has it replaced. The
            // unique_ptr lets go of the page after ReplacePage has accepted it; after a refusal
            // the page is still owned here and is added instead. When a second page comes, the
            // lone page is no longer empty or no longer alone, so that page is appended.
            CQV_MivoPage* lone = document->GetPageCount() == 1 ? document->GetPage(0) : nullptr;
            CQV_MivoPage* added = page.get();
            if (lone && lone->IsEmpty() && document->ReplacePage(added, lone->m_PageId))
                page.release();
            else
                document->AddPage(page.release());
            current = document->GetPageCount() - 1;
        } else if (!first || !document->GetCurrentPage()) {
            document->AddPage(page.release());
            current = document->GetPageCount() - 1;
        } else {
            CQV_MivoPage* target = document->GetCurrentPage();
            // Works on a copy of the list, because RemoveChild changes the page's own children
            // while the loop runs.
            std::vector<CQV_MivoObject*> layers = page->m_pRoot->m_Children;
            for (CQV_MivoObject* layer : layers) {
                // The selection of the temporary page may name the layers that are about to leave
                // it, so it is emptied before they move.
                page->m_Selection.Clear();
                page->m_pRoot->RemoveChild(layer, false, nullptr);
                target->m_pRoot->AddChild(layer);
            }
            // The moved objects still point at the temporary page, which is destroyed when this
            // step ends. They have to be given their new page before that.
            target->m_pRoot->SetPageRecursive(target);
            current = document->GetCurrentPageIndex();
        }
        first = false;
    });
    // The index may come straight from the file and is checked against the pages that were really
    // made, as some may have been dropped. The page is set last because it has to exist first.
    if (current >= 0 && current < document->GetPageCount())
        document->SetCurrentPage(current);
    return true;
}

// ---- page

namespace {

// The corner attributes in written order, each with its place in the page's corner
// list (top-left, top-right, bottom-right, bottom-left; x then y).
const struct VeskCornerName {
    // The second member indexes single numbers, not corners: the bottom-left corner is the fourth,
    // so its x is at 3 * 2 = 6. The names are written with bottom-left before bottom-right, while
    // the list holds them the other way round.
    const char* name;
    int corner;
} kVeskCornerNames[8] = {{"areg_tlx", 0}, {"areg_tly", 1}, {"areg_trx", 2}, {"areg_try", 3},
                         {"areg_blx", 6}, {"areg_bly", 7}, {"areg_brx", 4}, {"areg_bry", 5}};

}  // namespace

void CQV_MivoVeskV5::WritePage(CQV_MivoPage* page, CQV_XmlWriter& w)
{
    w.WriteText("<page");
    AttrLong(w, "id", page->m_PageId);
    AttrText(w, "name", page->m_Name);
    AttrULong(w, "color", page->m_Color.GetPackedRgb());
    // The value -1 suppresses the registration marks for versions without these attributes, the
    // mark's measures included, since both later tests compare with 1 and 2.
    const int kind = m_bVersion5Attributes ? page->m_RegMarkMode : -1;
    if (kind >= 0)
        AttrText(w, "regmark", kind == 0 ? "n" : kind == 1 ? "r" : kind == 2 ? "a" : "");
    if (kind == 2) {
        for (int i = 0; i < 8; ++i)
            AttrReal(w, kVeskCornerNames[i].name, page->m_RegMarkCorners[kVeskCornerNames[i].corner]);
    } else if (kind == 1) {
        // The array is written in the order left, right, top, bottom, but SetRegMarkRect in
        // ReadPage takes left, top, right, bottom. The names keep the two apart; a loop over
        // positions in the reader would mix up right and top.
        const char* const names[] = {"rreg_l", "rreg_r", "rreg_t", "rreg_b"};
        for (int i = 0; i < 4; ++i)
            AttrReal(w, names[i], page->m_RegMarkRect[i]);
    }
    if (m_bLaterFeatures) {
        AttrBool(w, "guides", page->m_ShowGuides);
        AttrBool(w, "canvas", page->m_ShowCanvas);
    }
    w.WriteText(" >\n");
    if (m_bLaterFeatures) {
        WriteGuides(page, w);
        if (page->m_pCanvas)
            WriteCanvas(page, w);
    }
    WriteTiles(page, w);
    // The selection stands before the objects. On reading, its ids are noted first, and
    // ReadStyleAttributes then ties each to its object as that object appears.
    WriteSelection(page, w);
    w.WriteText("<objects>\n");
    for (CQV_MivoObject* child : page->m_pRoot->m_Children)
        WriteObject(child, w);
    w.WriteText("</objects>\n</page>\n");
}

bool CQV_MivoVeskV5::ReadPage(CQV_MivoPage* page, const CQV_XmlElement& e)
{
    long id = 0;
    // Ids beyond what a page counter reaches keep the page's fresh id.
    if (GetAttrLong(e, "id", id) && id > 0 && id < INT32_MAX) {
        page->m_PageId = id;
        m_State.m_MaxPageId = std::max<int64_t>(m_State.m_MaxPageId, id);
    }
    GetAttrText(e, "name", page->m_Name);
    unsigned long packed = 0;
    if (GetAttrULong(e, "color", packed))
        page->m_Color = ColorFromPacked(packed);
    std::string kind;
    if (m_bVersion5Attributes && GetAttr(e, "regmark", kind)) {
        if (kind == "n") {
            page->m_RegMarkMode = 0;
        } else if (kind == "r") {
            page->m_RegMarkMode = 1;
            // A side missing from the file counts as 0, and the rectangle is set in one call once
            // the four sides are known.
            double l = 0, t = 0, r = 0, b = 0;
            GetAttrReal(e, "rreg_l", l);
            GetAttrReal(e, "rreg_t", t);
            GetAttrReal(e, "rreg_r", r);
            GetAttrReal(e, "rreg_b", b);
            page->SetRegMarkRect(l, t, r, b);
        } else if (kind == "a") {
            page->m_RegMarkMode = 2;
            double* c = page->m_RegMarkCorners;
            for (int i = 0; i < 8; ++i)
                GetAttrReal(e, kVeskCornerNames[i].name, c[kVeskCornerNames[i].corner]);
            // Earlier files held the bottom-right corner under the bottom-left names and
            // the reverse. A bottom corner lies nearer the top corner above it than the
            // one across: when the swapped pair fits the top corners better, it is one.
            auto d = [c](int a, int b) { return std::hypot(c[a] - c[b], c[a + 1] - c[b + 1]); };
            // Say the top corners are (0,0) and (10,0), and the file gives bottom-right as (0,5)
            // and bottom-left as (10,5). Pairing each with the top corner above it as the file
            // names them would cost about 22.4, the swapped pairing 10, so the two change places.
            // For a correct file the sums are the other way round and nothing moves.
            if (d(0, 4) + d(2, 6) < d(0, 6) + d(2, 4)) {
                std::swap(c[4], c[6]);
                std::swap(c[5], c[7]);
            }
        }
    }
    if (m_bLaterFeatures) {
        GetAttrBool(e, "canvas", page->m_ShowCanvas);
        GetAttrBool(e, "guides", page->m_ShowGuides);
    }

    // Ids noted for an earlier page must not select objects on this one.
    m_State.ClearSelection();
    ForEachChild(e, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        if (NameIs(name, "selection"))
            ReadSelection(page, child);
        else if (NameIs(name, "objects"))
            ReadObjects(page->m_pRoot, child);
        else if (NameIs(name, "tiles"))
            ReadTiles(page, child);
        else if (m_bLaterFeatures && NameIs(name, "canvas"))
            ReadCanvas(page, child);
        else if (m_bLaterFeatures && NameIs(name, "guides"))
            ReadGuides(page, child);
    });
    // Runs after the children are in place: first the objects learn their page, then transforms
    // are refreshed from the root down, and the selection is applied at the end, when its objects
    // are attached and complete.
    page->m_pRoot->SetPageRecursive(page);
    page->m_pRoot->RefreshTransform(0);
    m_State.ApplySelection(page->m_Selection);
    return true;
}

void CQV_MivoVeskV5::WriteSelection(CQV_MivoPage* page, CQV_XmlWriter& w)
{
    w.WriteText("<selection>");
    for (CQV_MivoObject* object : page->m_Selection.m_Objects) {
        w.WriteText("<select");
        AttrLong(w, "id", static_cast<long long>(object->m_UniqueId));
        w.WriteText(" />\n");
    }
    w.WriteText("</selection>\n");
}

bool CQV_MivoVeskV5::ReadSelection(CQV_MivoPage*, const CQV_XmlElement& e)
{
    // Only notes the ids. No object need exist yet, and an id that no object claims selects
    // nothing by itself.
    ForEachChild(e, "select", [&](const CQV_XmlElement& child, const CQV_String&) {
        long id = 0;
        if (GetAttrLong(child, "id", id))
            m_State.AddSelectedId(id);
    });
    return true;
}

// ---- guides

void CQV_MivoVeskV5::WriteGuides(CQV_MivoPage* page, CQV_XmlWriter& w)
{
    w.WriteText("<guides>");
    if (CQV_MivoGuidelineList* guides = page->GetGuides()) {
        // Direction comes from the list a guide stands in, not from the guide's own type field.
        // Horizontal ones go first, and reading adds them in file order.
        for (const auto* list : {&guides->m_vHorizontal, &guides->m_vVertical}) {
            for (const CQV_MivoGuideline& g : *list) {
                w.WriteText("<guide");
                AttrText(w, "d", list == &guides->m_vHorizontal ? "h" : "v");
                AttrText(w, "n", g.m_strName);
                AttrColor(w, "c", g.m_Color);
                AttrReal(w, "x", g.m_fX);
                AttrReal(w, "y", g.m_fY);
                AttrReal(w, "a", g.m_fAngle);
                AttrBool(w, "l", g.m_bLocked);
                AttrBool(w, "v", g.m_bVisible);
                w.WriteText("/>\n");
            }
        }
    }
    w.WriteText("</guides>\n");
}

bool CQV_MivoVeskV5::ReadGuides(CQV_MivoPage* page, const CQV_XmlElement& e)
{
    CQV_MivoGuidelineList* guides = page->GetGuides();
    if (!guides)
        return false;
    ForEachChild(e, "guide", [&](const CQV_XmlElement& child, const CQV_String&) {
        // A guide belongs to the page's list once it has been read and added. Until then it is
        // this function's to delete.
        auto* guide = new CQV_MivoGuideline();
        if (ReadGuide(*guide, child))
            guides->Add(guide);
        else
            delete guide;
    });
    return true;
}

bool CQV_MivoVeskV5::ReadGuide(CQV_MivoGuideline& g, const CQV_XmlElement& e)
{
    std::string d;
    // Anything but "h" means vertical. When the attribute is missing altogether the type of a
    // fresh guide stays.
    if (GetAttr(e, "d", d))
        g.m_nType = d == "h" ? 0 : 1;
    GetAttrText(e, "n", g.m_strName);
    GetAttrColor(e, "c", g.m_Color);
    GetAttrReal(e, "x", g.m_fX);
    GetAttrReal(e, "y", g.m_fY);
    GetAttrReal(e, "a", g.m_fAngle);
    GetAttrBool(e, "l", g.m_bLocked);
    GetAttrBool(e, "v", g.m_bVisible);
    return true;
}

// ---- canvas

void CQV_MivoVeskV5::WriteCanvas(CQV_MivoPage* page, CQV_XmlWriter& w)
{
    // A canvas is stored in two parts: its settings as attributes here, and the canvas object with
    // its children as the one entry of the inner "objects". ReadCanvas puts the two together
    // again. The caller has checked that the page has a canvas.
    CQV_MivoObjectCanvas* canvas = page->m_pCanvas;
    const CQV_MivoCanvasSettings& s = canvas->m_Settings;
    w.WriteText("<canvas");
    AttrULong(w, "id", static_cast<unsigned long>(canvas->m_UniqueId));
    AttrText(w, "st", s.m_Mode == 1 ? "f" : "l");
    AttrReal(w, "x", s.m_X);
    AttrReal(w, "y", s.m_Y);
    AttrReal(w, "w", s.m_Width);
    AttrReal(w, "h", s.m_Height);
    AttrBool(w, "kr", s.m_KeepProportions);
    AttrReal(w, "a", s.m_Angle);
    AttrBool(w, "fh", s.m_Flag1);
    AttrBool(w, "fv", s.m_Flag2);
    AttrBool(w, "ufc", s.m_Fill);
    AttrColor(w, "fc", s.m_FillColor);
    AttrText(w, "vn", s.m_Name);
    AttrText(w, "sn", s.m_Second);
    w.WriteText(">\n<objects>\n");
    WriteObject(canvas, w);
    w.WriteText("</objects>\n</canvas>\n");
}

bool CQV_MivoVeskV5::ReadCanvas(CQV_MivoPage* page, const CQV_XmlElement& e)
{
    CQV_MivoCanvasSettings s;
    std::string st;
    if (GetAttr(e, "st", st))
        s.m_Mode = st == "f" ? 1 : 0;
    GetAttrReal(e, "x", s.m_X);
    GetAttrReal(e, "y", s.m_Y);
    // Keeping proportions is switched off while width and height are set, so that setting the one
    // does not depend on the other. The file's own choice is taken after both sizes.
    s.m_KeepProportions = false;
    double v = 0;
    if (GetAttrReal(e, "w", v))
        s.SetWidth(v);
    if (GetAttrReal(e, "h", v))
        s.SetHeight(v);
    GetAttrBool(e, "kr", s.m_KeepProportions);
    if (GetAttrReal(e, "a", v))
        s.SetAngle(v);
    GetAttrBool(e, "fh", s.m_Flag1);
    GetAttrBool(e, "fv", s.m_Flag2);
    GetAttrBool(e, "ufc", s.m_Fill);
    GetAttrColor(e, "fc", s.m_FillColor);
    GetAttrText(e, "vn", s.m_Name);
    GetAttrText(e, "sn", s.m_Second);

    ForEachChild(e, "objects", [&](const CQV_XmlElement& child, const CQV_String&) {
        // A temporary group receives whatever the element holds, so that the general ReadObjects
        // can be used. Only a first child that really is a canvas is passed on to the page.
        CQV_MivoObjectGroup scratch;
        ReadObjects(&scratch, child);
        CQV_MivoObject* first = scratch.GetChild(0);
        if (first && first->m_Type == kMivoTypeCanvas) {
            // The canvas has to leave the temporary group before that group deletes its remaining
            // children, or the page would be left with a deleted object.
            scratch.RemoveChild(first, false, nullptr);
            auto* canvas = static_cast<CQV_MivoObjectCanvas*>(first);
            canvas->m_Settings = s;
            page->SetCanvas(canvas);
        }
        scratch.RemoveAllChildren(true);
    });
    return true;
}

// ---- tiles

void CQV_MivoVeskV5::WriteTiles(CQV_MivoPage* page, CQV_XmlWriter& w)
{
    const CQV_MivoTilingData& t = page->m_Tiles;
    w.WriteText("<tiles");
    AttrText(w, "col_type", VeskNameAt(kVeskTileModes, t.m_nWidthMode));
    // An unknown mode is written as an empty word, which ReadTiles does not find in the table and
    // so passes over.
    AttrText(w, "row_type", VeskNameAt(kVeskTileModes, t.m_nHeightMode));
    AttrLong(w, "col_even", t.m_nColumns);
    AttrLong(w, "row_even", t.m_nRows);
    AttrReal(w, "col_fixed", t.m_fTileWidth);
    AttrReal(w, "row_fixed", t.m_fTileHeight);
    AttrBool(w, "col_overlap", t.m_bOverlapX);
    AttrReal(w, "col_overlap_inch", t.m_fOverlapX);
    AttrBool(w, "row_overlap", t.m_bOverlapY);
    AttrReal(w, "row_overlap_inch", t.m_fOverlapY);
    w.WriteText(" >\n");
    for (const auto& tile : t.m_Tiles) {
        w.WriteText("<tile");
        AttrLong(w, "l", tile->left);
        AttrLong(w, "t", tile->top);
        AttrLong(w, "r", tile->right);
        AttrLong(w, "b", tile->bottom);
        AttrBool(w, "active", tile->bActive);
        w.WriteText(" />\n");
    }
    w.WriteText("</tiles>\n");
}

bool CQV_MivoVeskV5::ReadTiles(CQV_MivoPage* page, const CQV_XmlElement& e)
{
    CQV_MivoTilingData& t = page->m_Tiles;
    std::string s;
    if (GetAttr(e, "col_type", s) && VeskIndexOf(kVeskTileModes, s) >= 0)
        t.SetWidthMode(VeskIndexOf(kVeskTileModes, s));
    if (GetAttr(e, "row_type", s) && VeskIndexOf(kVeskTileModes, s) >= 0)
        t.SetHeightMode(VeskIndexOf(kVeskTileModes, s));
    long n = 0;
    if (GetAttrLong(e, "col_even", n))
        t.SetColumns(n);
    if (GetAttrLong(e, "row_even", n))
        t.SetRows(n);
    double d = 0;
    if (GetAttrReal(e, "col_fixed", d))
        t.SetTileWidth(d);
    if (GetAttrReal(e, "row_fixed", d))
        t.SetTileHeight(d);
    // Refused values (an unknown mode, a count past the dialog's range, a fixed size
    // under one unit) leave the setting as it was; the stored tiles below still load.
    bool on = false;
    if (GetAttrBool(e, "col_overlap", on))
        t.SetOverlapXOn(on);
    if (GetAttrReal(e, "col_overlap_inch", d))
        t.SetOverlapX(d);
    if (GetAttrBool(e, "row_overlap", on))
        t.SetOverlapYOn(on);
    if (GetAttrReal(e, "row_overlap_inch", d))
        t.SetOverlapY(d);
    // Comes after the setters above, so a layout they may have produced does not mix with the
    // stored tiles.
    t.ClearTiles();
    // A layout past what the tiling dialog can make refuses the project before it is
    // read: every tile becomes one more job of every cut. A tile far beyond the largest
    // mat (its sizes would overflow) drops the stored tiles: the layout is made again
    // from the design, and the design itself loads.
    size_t count = 0;
    // Counts in a pass of its own, so an oversized layout is refused before the first tile is
    // allocated.
    ForEachChild(e, "tile", [&](const CQV_XmlElement&, const CQV_String&) { ++count; });
    if (count > static_cast<size_t>(CQV_MivoTilingData::kMaxTiles)) {
        // The error is what makes the load fail: ReadPage ignores this method's answer, and
        // ReadDocument looks at the field once the pages are done.
        m_State.m_nError = kMivoVeskErrorTiles;
        return false;
    }
    bool inRange = true;
    ForEachChild(e, "tile", [&](const CQV_XmlElement& child, const CQV_String&) {
        if (inRange && !ReadTile(t, child))
            inRange = false;
    });
    if (!inRange)
        t.ClearTiles();
    return true;
}

bool CQV_MivoVeskV5::ReadTile(CQV_MivoTilingData& layout, const CQV_XmlElement& e)
{
    // A missing side counts as 0. The limit is checked before the sides are compared, and nothing
    // is appended until both tests have passed, so a refused tile leaves no trace. Equal sides are
    // accepted, reversed ones are not: left 200 with right 100 fails.
    long v[4] = {0, 0, 0, 0};
    const char* const names[4] = {"l", "t", "r", "b"};
    const int64_t reach = CQV_MivoTilingData::MaxTileCoordinate();
    for (int i = 0; i < 4; ++i)
        if (GetAttrLong(e, names[i], v[i]) && (v[i] > reach || v[i] < -reach))
            return false;
    if (v[2] < v[0] || v[3] < v[1])
        return false;
    CQV_MivoTilingData_Tile& tile = layout.AppendTile();
    tile.left = v[0];
    tile.top = v[1];
    tile.right = v[2];
    tile.bottom = v[3];
    std::string active;
    // A tile without the attribute is active. When it is there, only the word "true" makes it so.
    tile.bActive = !GetAttr(e, "active", active) || CQV_String(active.c_str()).IsEqual("true", false);
    return true;
}

// ---- objects: identity, layer attributes and children. Geometry, style and the
// companions of each kind are written by the object elements of their own.

void CQV_MivoVeskV5::WriteObject(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    // A null object writes nothing. The methods called below are virtual, so a derived version
    // changes how one kind of object is written without repeating this choice.
    if (!object)
        return;
    switch (object->m_Type) {
    case kMivoTypeGroup: WriteGroup(object, w); break;
    case kMivoTypeShape: WriteObjectShape(object, w); break;
    case kMivoTypeFolder: WriteGroupFolder(object, w); break;
    case kMivoTypeCanvas:
        // Without canvases a canvas goes out as a plain object with its children.
        if (m_bLaterFeatures)
            WriteGroupCanvas(object, w);
        else
            WriteObjectElement(object, w);
        break;
    case kMivoTypeGlyph: WriteGlyph(object, w); break;
    case kMivoTypeText: WriteTextGroup(object, w); break;
    case kMivoTypeGroupPath: WriteGroupPath(object, w); break;
    case kMivoTypeImage: WriteImage(object, w); break;
    default: WriteObjectElement(object, w); break;
    }
}

void CQV_MivoVeskV5::WriteContainer(const char* pName, CQV_MivoObject* object, CQV_XmlWriter& w)
{
    // Shared by groups, layer folders and canvases, which differ in small ways: a canvas also
    // names its file, a folder has no transform and only a plain group has a material preset.
    // Children go into an "objects" element, where ReadGroup looks for them.
    w.WriteText("<");
    w.WriteText(pName);
    w.WriteText(" ");
    WriteStyleAttributes(object, w);
    if (object->m_Type == kMivoTypeCanvas)
        AttrText(w, "srcpath", Mivo_VeskSavedPath(static_cast<CQV_MivoObjectCanvas*>(object)->m_FilePath, m_State));
    w.WriteText(" >\n");
    // A layer folder has no transform of its own.
    if (object->m_Type != kMivoTypeFolder)
        WriteTransform(object, w);
    if (object->m_Type == kMivoTypeGroup)
        WriteMaterialPreset(object, w);
    WriteChildren(object, w);
    w.WriteText("</");
    w.WriteText(pName);
    w.WriteText(">\n");
}

std::vector<CQV_MivoObject*> CQV_MivoVeskV5::WrittenChildren(const CQV_MivoObject* object) const
{
    // With a path or mask clip the last child is the clipping shape itself. A version without clip
    // modes would show it as an ordinary object, so it is left out there: children a, b and clip
    // are written as a and b. The copy keeps the object's own list untouched.
    std::vector<CQV_MivoObject*> children = object->m_Children;
    if (!m_bLaterFeatures && (object->m_Clip == kMivoClipPath || object->m_Clip == kMivoClipMask) &&
        !children.empty())
        children.pop_back();
    return children;
}

void CQV_MivoVeskV5::WriteChildren(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    const std::vector<CQV_MivoObject*> children = WrittenChildren(object);
    // Tests the filtered list, so a group whose sole child is the clipping shape gets no empty
    // element.
    if (children.empty())
        return;
    w.WriteText("<objects>\n");
    for (CQV_MivoObject* child : children)
        WriteObject(child, w);
    w.WriteText("</objects>\n");
}

void CQV_MivoVeskV5::WriteObjectElement(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    // The name depends on whether there are children. These stand directly inside the element, not
    // in an "objects" wrapper, and ReadObjectElement expects them there.
    const char* name = object->m_Children.empty() ? "object" : "object_group";
    w.WriteText("<");
    w.WriteText(name);
    w.WriteText(" ");
    WriteStyleAttributes(object, w);
    w.WriteText(" >\n");
    WriteTransform(object, w);
    WritePathList(object, w);
    WriteEffects(object, w);
    for (CQV_MivoObject* child : WrittenChildren(object))
        WriteObject(child, w);
    w.WriteText("</");
    w.WriteText(name);
    w.WriteText(">\n");
}

void CQV_MivoVeskV5::WriteGroup(CQV_MivoObject* group, CQV_XmlWriter& w) { WriteContainer("group", group, w); }

void CQV_MivoVeskV5::WriteObjectShape(CQV_MivoObject* shape, CQV_XmlWriter& w)
{
    w.WriteText("<shape ");
    WriteStyleAttributes(shape, w);
    w.WriteText(" >\n");
    WriteTransform(shape, w);
    WritePathList(shape, w);
    WriteEffects(shape, w);
    w.WriteText("</shape>\n");
}

void CQV_MivoVeskV5::WriteGroupFolder(CQV_MivoObject* folder, CQV_XmlWriter& w)
{
    WriteContainer("group_folder", folder, w);
}

void CQV_MivoVeskV5::WriteGroupCanvas(CQV_MivoObject* canvas, CQV_XmlWriter& w)
{
    WriteContainer("group_canvas", canvas, w);
}

void CQV_MivoVeskV5::WriteStyleAttributes(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    AttrLong(w, "id", static_cast<long long>(object->m_UniqueId));
    WriteNameAttributes(object, w);
    AttrText(w, "fill_type", VeskNameAt(kVeskFillTypes, object->m_FillType));
    // One flag decides the full set of attributes. Without it a file has no alphas, stroke
    // measures, caps, joins or tool, and its colours go out in packed form alone.
    const bool all = m_bVersion5Attributes;
    VeskWriteColor(w, "fill_color", object->m_FillColor, all);
    if (all)
        AttrReal(w, "fill_alpha", object->m_FillAlpha);
    AttrText(w, "stroke_type", VeskNameAt(kVeskStrokeTypes, object->m_StrokeType));
    VeskWriteColor(w, "stroke_color", object->m_StrokeColor, all);
    if (all) {
        AttrReal(w, "stroke_alpha", object->m_StrokeAlpha);
        AttrReal(w, "stroke_width", object->m_StrokeWidth);
        AttrReal(w, "stroke_miter", object->m_StrokeMiter);
        AttrText(w, "stroke_cap", VeskNameAt(kVeskCaps, object->m_StrokeCap));
        AttrText(w, "stroke_join", VeskNameAt(kVeskJoins, object->m_StrokeJoin));
    }
    WritePenAttributes(object, w);
    // "flexcut" is the newest output kind: earlier versions have no word for it.
    const int32_t cutDraw = !all && object->m_CutDrawType >= 6 ? -1 : object->m_CutDrawType;
    // A value of -1, chosen above for a kind the version has no word for, becomes an empty word.
    // On reading that matches no entry, and the object keeps its default output kind.
    AttrText(w, "cutdraw_type", VeskNameAt(kVeskCutDraw, cutDraw));
    AttrText(w, "style", VeskNameAt(kVeskStyles, object->m_Style));
    AttrText(w, "shadow_type", VeskNameAt(kVeskShadowTypes, object->m_ShadowType));
    AttrReal(w, "shadow_size", object->m_ShadowSize);
    AttrBool(w, "keep_aspect_ratio", object->m_KeepAspectRatio);
    AttrBool(w, "selected", object->m_Selected);
    AttrBool(w, "weld", object->m_Weld);
    if (all)
        AttrLong(w, "tool", static_cast<long long>(object->m_Tool));
    AttrBool(w, "perm_group", object->m_PermGroup);
    AttrBool(w, "path_object", object->m_pTextPathObject != nullptr);
    AttrText(w, "rotate_type", VeskNameAt(kVeskRotateTypes, object->m_RotateType));
    WriteLineStyleAttributes(object, w);
    if (m_bLaterFeatures)
        AttrText(w, "clip", VeskNameAt(kVeskClipModes, object->m_Clip));
    WriteIdAttributes(object, w);
}

// The ids an object refers to, as "z" (their count) and "z1" to "zN".
void CQV_MivoVeskV5::WriteIdAttributes(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    // Ids 12 and 40 give z="2" z1="12" z2="40". The buffer holds the letter, up to 20 digits and
    // the closing NUL. An object without ids gets no attribute, which the reader takes as an empty
    // list.
    if (object->m_Ids.empty())
        return;
    AttrULong(w, "z", static_cast<unsigned long>(object->m_Ids.size()));
    char name[24] = {'z'};
    for (size_t k = 0; k < object->m_Ids.size(); ++k) {
        *std::to_chars(name + 1, name + sizeof(name) - 1, k + 1).ptr = 0;
        AttrULong(w, name, object->m_Ids[k]);
    }
}

void CQV_MivoVeskV5::WritePenAttributes(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    // The three belong together: ReadPenAttributes searches the pen sets by colour, name and set
    // name and gives up when one is missing.
    if (const CQV_MivoPen* pen = object->m_pPen) {
        AttrULong(w, "stroke_pen_color", pen->m_Color.GetPackedRgb());
        AttrText(w, "stroke_pen_name", pen->m_Name);
        AttrText(w, "stroke_pen_set_name", pen->m_SetName);
    }
}

void CQV_MivoVeskV5::WriteLineStyleAttributes(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    if (const CQV_MivoStroke* style = object->m_pLineStyle) {
        AttrLong(w, "stroke_sz", static_cast<long long>(style->m_Count));
        AttrBool(w, "stroke_custom", style->m_Custom);
        // The fifth pair only when in use: a file of four pairs stays as every reader knows it.
        const int written = style->m_Count > 8 ? 10 : 8;
        for (int i = 0; i < written; ++i)
            AttrReal(w, kVeskDashNames[i], style->m_Lengths[i]);
        // Written only when it shifts something, so a dash without a phase looks the same as in a
        // version that has no phase.
        if (m_bDashPhase && style->m_Phase != 0.0)
            AttrReal(w, "stroke_phase", style->m_Phase);
    }
}

void CQV_MivoVeskV5::WriteNameAttributes(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    AttrText(w, "name", object->m_Name);
    AttrText(w, "library", object->m_Library);
    VeskWriteColor(w, "layer_color", object->m_LayerColor, m_bVersion5Attributes);
    AttrBool(w, "visible", object->m_Visible);
    AttrBool(w, "locked", object->m_Locked);
    AttrBool(w, "expanded", object->m_Expanded);
}

bool CQV_MivoVeskV5::ReadStyleAttributes(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    long id = 0;
    // Ids from 1 to just below INT32_MAX are accepted; others leave the object with the id it was
    // created with. The maximum is raised even for inserted objects.
    if (GetAttrLong(e, "id", id) && id > 0 && id < INT32_MAX) {
        m_State.m_MaxObjectId = std::max<int64_t>(m_State.m_MaxObjectId, id);
        // Inserted objects keep their fresh ids; the file's id still finds the selection.
        if (!(m_State.m_LoadFlags & CQV_MivoVeskState::kLoadInsert))
            object->m_UniqueId = static_cast<uint64_t>(id);
        m_State.BindSelectedObject(object, id);
    }
    ReadNameAttributes(object, e);

    // Words outside their list leave the current value.
    std::string word;
    // The word is looked up before the member is touched. That matters for an empty word, which
    // the writers use for values a version cannot express.
    auto readWord = [&](const char* pName, const auto& table, int32_t& member) {
        if (!GetAttr(e, pName, word))
            return;
        const int index = VeskIndexOf(table, word);
        if (index >= 0)
            member = index;
    };
    readWord("fill_type", kVeskFillTypes, object->m_FillType);
    VeskReadColor(e, "fill_color", object->m_FillColor);
    readWord("stroke_type", kVeskStrokeTypes, object->m_StrokeType);
    GetAttrReal(e, "fill_alpha", object->m_FillAlpha);
    VeskReadColor(e, "stroke_color", object->m_StrokeColor);
    GetAttrReal(e, "stroke_alpha", object->m_StrokeAlpha);
    GetAttrReal(e, "stroke_width", object->m_StrokeWidth);
    GetAttrReal(e, "stroke_miter", object->m_StrokeMiter);
    readWord("stroke_cap", kVeskCaps, object->m_StrokeCap);
    readWord("stroke_join", kVeskJoins, object->m_StrokeJoin);
    ReadPenAttributes(object, e);
    // Every output kind the writer writes is read back, the two newest included.
    readWord("cutdraw_type", kVeskCutDraw, object->m_CutDrawType);
    readWord("style", kVeskStyles, object->m_Style);
    readWord("shadow_type", kVeskShadowTypes, object->m_ShadowType);
    readWord("rotate_type", kVeskRotateTypes, object->m_RotateType);
    double size = 0.0;
    // A negative or non-finite size is refused, and the object keeps the one it had.
    if (GetAttrReal(e, "shadow_size", size) && std::isfinite(size) && size >= 0.0)
        object->m_ShadowSize = size;
    GetAttrBool(e, "keep_aspect_ratio", object->m_KeepAspectRatio);
    bool flag = false;
    // A loaded object always starts unselected.
    if (GetAttrBool(e, "selected", flag))
        object->m_Selected = false;
    GetAttrBool(e, "weld", object->m_Weld);
    long tool = 0;
    if (GetAttrLong(e, "tool", tool))
        object->m_Tool = tool;
    GetAttrBool(e, "perm_group", object->m_PermGroup);
    ReadLineStyleAttributes(object, e);
    // Starts from the object's own mode, so SetClipMode is called with a valid value whether or
    // not this version has the attribute or the word is known.
    int32_t clip = object->m_Clip;
    if (m_bLaterFeatures)
        readWord("clip", kVeskClipModes, clip);
    object->SetClipMode(clip);

    // What the file lists replaces the ids rather than adding to them, and a file without "z"
    // leaves the list empty.
    object->m_Ids.clear();
    unsigned long count = 0;
    if (GetAttrULong(e, "z", count) && count > 0) {
        // The count comes from the file: only as many ids as there can be attributes.
        count = std::min<unsigned long>(count, kVeskMaxIds);
        char name[24];
        for (unsigned long k = 1; k <= count; ++k) {
            std::snprintf(name, sizeof(name), "z%lu", k);
            // Kept on the object itself: a group's own AddId hands ids to its children,
            // which are not read yet.
            unsigned long value = 0;
            // Zero, values above 32 bits and repeats are passed over: a count of 3 with 5, 5 and 0
            // leaves the single id 5. A gap in the numbering does not end the loop.
            if (GetAttrULong(e, name, value) && value != 0 && value <= UINT32_MAX &&
                std::find(object->m_Ids.begin(), object->m_Ids.end(), static_cast<uint32_t>(value)) ==
                    object->m_Ids.end())
                object->m_Ids.push_back(static_cast<uint32_t>(value));
        }
    }
    return true;
}

void CQV_MivoVeskV5::ReadPenAttributes(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    // Without the complete triple the object's pen stays as it is. With it, the pen is looked up
    // in the pen sets, and one that is not found leaves the object with no pen.
    unsigned long packed = 0;
    CQV_String name, setName;
    if (!GetAttrULong(e, "stroke_pen_color", packed) || !GetAttrText(e, "stroke_pen_name", name) ||
        !GetAttrText(e, "stroke_pen_set_name", setName))
        return;
    const CQV_MivoPenSetList* sets = Mivo_FindPenSetList(nullptr);
    object->SetPen(sets ? sets->FindPen(ColorFromPacked(packed), name, setName) : nullptr);
}

void CQV_MivoVeskV5::ReadLineStyleAttributes(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    // The count only tells whether there is a dash at all: missing or not positive, the object
    // keeps its line style. Its value is not handed on; the style is set from ten lengths, where a
    // missing or unusable one counts as 0.
    long count = 0;
    if (!GetAttrLong(e, "stroke_sz", count) || count <= 0)
        return;
    double lengths[10] = {};
    for (int i = 0; i < 10; ++i) {
        double value = 0.0;
        if (GetAttrReal(e, kVeskDashNames[i], value) && std::isfinite(value) && value >= 0.0)
            lengths[i] = value;
    }
    auto style = std::make_unique<CQV_MivoStroke>();
    style->Set(lengths);
    GetAttrBool(e, "stroke_custom", style->m_Custom);
    double phase = 0.0;
    if (GetAttrReal(e, "stroke_phase", phase) && std::isfinite(phase))
        style->m_Phase = phase;
    // The registered style equal to it, or the style itself registered: a dash written
    // is a dash read back, whether the list knew it or not.
    CQV_MivoStrokeList* list = Mivo_FindStrokeList(nullptr);
    if (!list)
        list = Mivo_CreateStrokeList(nullptr);
    if (!list)
        return;
    CQV_MivoStroke* used = list->Find(*style);
    // The list becomes the owner only when it accepts the style, and only then does the unique_ptr
    // let go. If an equal style exists, the new one is thrown away and the object shares the old;
    // if the list refuses, the object ends up without a line style.
    if (!used && list->Add(style.get()))
        used = style.release();
    object->SetLineStyle(used, false);
}

bool CQV_MivoVeskV5::ReadNameAttributes(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    // Texts are read into a local first, so a missing attribute leaves the object's name or
    // library as it was.
    CQV_String text;
    if (GetAttrText(e, "name", text))
        object->m_Name = text;
    if (GetAttrText(e, "library", text))
        object->m_Library = text;
    VeskReadColor(e, "layer_color", object->m_LayerColor);
    GetAttrBool(e, "visible", object->m_Visible);
    GetAttrBool(e, "locked", object->m_Locked);
    GetAttrBool(e, "expanded", object->m_Expanded);
    return true;
}

CQV_MivoObject* CQV_MivoVeskV5::CreateObjectForElement(const char* pName, const CQV_XmlElement&)
{
    // Maps element names to object classes. ReadObject later goes by the class chosen here, not by
    // the element's name, so this is where an element gets its reader.
    const std::string name(pName ? pName : "");
    if (name == "shape")
        return new CQV_MivoObjectShape();
    if (name == "group_text")
        return new CQV_MivoObjectGroupText();
    if (name == "group_text_vert")
        return new CQV_MivoObjectGroupTextVertical();
    if (name == "group_text_arch")
        return new CQV_MivoObjectGroupTextArch(0, 2.0);
    if (name == "group_text_path")
        return new CQV_MivoObjectGroupTextPath();
    if (name == "image")
        return new CQV_MivoObjectImage();
    if (name == "group_path")
        return new CQV_MivoObjectGroupPath();
    if (name == "group")
        return new CQV_MivoObjectGroup();
    if (name == "group_folder")
        return new CQV_MivoObjectGroupFolder();
    if (name == "group_canvas" && m_bLaterFeatures)
        return new CQV_MivoObjectCanvas();
    // Other names also make a shape, among them "object" and "object_group", and "group_canvas" in
    // a version without canvases.
    return new CQV_MivoObjectShape();
}

bool CQV_MivoVeskV5::ReadObjects(CQV_MivoObject* parent, const CQV_XmlElement& e)
{
    if (!parent)
        return false;
    // Finished objects are collected first and attached together, which lets AttachReadChildren
    // take the bounds once. Until then they belong to this vector alone.
    std::vector<CQV_MivoObject*> read;
    ForEachChild(e, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        std::unique_ptr<CQV_MivoObject> object(CreateObjectForElement(name.GetString(), child));
        if (!object)
            return;
        if (!ReadObject(object.get(), child)) {
            // Goes through DropReadObject instead of the unique_ptr's own delete, because the
            // state may already hold pointers to the object or to parts of it that were read
            // before the failure.
            DropReadObject(object.release());
            return;
        }
        read.push_back(object.release());
    });
    AttachReadChildren(parent, read);
    return true;
}

bool CQV_MivoVeskV5::NoteDepth()
{
    // Only compares; the caller raises m_nDepth after a true answer and lowers it again when done.
    // A depth of 255 still passes, 256 does not.
    if (m_nDepth < kVeskMaxDepth)
        return true;
    // Left out, and the user is told.
    m_State.m_bTooDeep = true;
    return false;
}

void CQV_MivoVeskV5::DropReadObject(CQV_MivoObject* object)
{
    if (!object)
        return;
    // Nothing read later may reach the object or its children through the state.
    std::vector<CQV_MivoObject*> gone{object};
    // The list grows while it is walked, which gathers children of children without recursion.
    // Indexes are used because growing may move the elements.
    for (size_t k = 0; k < gone.size(); ++k)
        gone.insert(gone.end(), gone[k]->m_Children.begin(), gone[k]->m_Children.end());
    const std::set<CQV_MivoObject*> set(gone.begin(), gone.end());
    // A pending selection stays in the list with a null object, while the maps below lose their
    // entries.
    for (QV_MIVO_PENDING_SELECT& entry : m_State.m_Selection)
        if (set.count(entry.pObject))
            entry.pObject = nullptr;
    // erase gives the position after the removed entry, so the loop steps forward in just one of
    // its two branches.
    for (auto it = m_State.m_ObjectsById.begin(); it != m_State.m_ObjectsById.end();)
        it = set.count(it->second) ? m_State.m_ObjectsById.erase(it) : std::next(it);
    for (auto& [name, entry] : m_State.m_ImageObjects)
        std::erase_if(entry.m_Images, [&](CQV_MivoObjectImage* image) {
            return set.count(static_cast<CQV_MivoObject*>(image)) != 0;
        });
    // Comes last: the lookups above compare addresses and must be finished before the memory is
    // given back.
    delete object;
}

void CQV_MivoVeskV5::AttachReadChildren(CQV_MivoObject* parent, const std::vector<CQV_MivoObject*>& children)
{
    // Takes charge of the children: each ends up under the parent or is destroyed, so the caller
    // must not use its pointers afterwards.
    if (children.empty())
        return;
    // A parent that is not empty, or that takes only some kinds (a text on a path and
    // its shape), takes them one by one; what it refuses is not kept.
    // Every object keeps the layer colour and dash it was written with: adding a child
    // gives it (and a text's glyphs) the parent's, so what was read is put back.
    if (!parent->m_Children.empty() || parent->m_Type == kMivoTypeGroupPath) {
        for (CQV_MivoObject* child : children) {
            std::vector<VeskReadLook> looks;
            // Taken before AddChild and put back after it, child by child. A refused child is
            // destroyed together with its subtree, so its list of looks must not be used.
            VeskCollectLooks(child, looks);
            if (!parent->AddChild(child)) {
                DropReadObject(child);
                continue;
            }
            VeskRestoreLooks(looks);
        }
        return;
    }
    // New objects of a new list: attached in one go and the bounds taken once, where
    // adding them one by one walks the list for every object.
    parent->m_Children.reserve(children.size());
    for (CQV_MivoObject* child : children) {
        // Sets the parent and the list entry by hand. As AddChild is not involved, nothing is
        // handed down and there are no looks to put back.
        child->SetParent(parent);
        parent->m_Children.push_back(child);
    }
    parent->UpdateBoundsFromChildren();
    parent->Invalidate();
}

bool CQV_MivoVeskV5::ReadObject(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    // Goes by the object's type, which CreateObjectForElement has settled. The answer matters to
    // the callers: false means the object is to be dropped.
    switch (object->m_Type) {
    case kMivoTypeShape: return ReadObjectShape(object, e);
    case kMivoTypeGroup: return ReadGroup(object, e);
    case kMivoTypeFolder: return ReadGroupFolder(object, e);
    case kMivoTypeCanvas: return ReadGroupCanvas(object, e);
    case kMivoTypeGlyph: return ReadGlyph(object, e);
    case kMivoTypeText: return ReadTextGroup(object, e);
    case kMivoTypeGroupPath: return ReadGroupPath(object, e);
    case kMivoTypeImage: return ReadImage(object, e);
    default: return ReadObjectElement(object, e);
    }
}

bool CQV_MivoVeskV5::ReadObjectShape(CQV_MivoObject* shape, const CQV_XmlElement& e)
{
    ReadStyleAttributes(shape, e);
    bool ok = true;
    ForEachChild(e, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        if (!ok)
            return;
        if (NameIs(name, PathListElement())) {
            // The base ReadPathList answers true even when single sub-paths are broken, so here a
            // shape survives them. Version 3's own reader can refuse a path list, and then this
            // ends the shape.
            if (!ReadPathList(shape, child)) {
                m_State.m_nError = kMivoVeskErrorNotProject;
                ok = false;
            }
        } else if (NameIs(name, "transform")) {
            ReadTransform(shape, child);
        } else {
            ReadEffect(shape, child, name);
        }
    });
    // Leaves before bounds and style are worked out, as the caller discards the object anyway.
    if (!ok)
        return false;
    // The nodes were saved transformed: the transform is kept, not applied again.
    shape->m_PathList.UpdateBounds();
    shape->SetStyle(shape->m_Style, true);
    shape->UpdateLineFill();
    shape->UpdateLattice();
    return true;
}

bool CQV_MivoVeskV5::ReadObjectElement(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    ReadStyleAttributes(object, e);
    std::vector<CQV_MivoObject*> children;
    ForEachChild(e, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        // Both names are accepted, whatever PathListElement gives for the version.
        if (NameIs(name, "outlines") || NameIs(name, "path_list")) {
            ReadPathList(object, child);
        } else if (NameIs(name, "transform")) {
            ReadTransform(object, child);
        } else if (!ReadEffect(object, child, name) &&
                   (NameIs(name, "object") || NameIs(name, "object_group") || NameIs(name, "shape")) &&
                   NoteDepth()) {
            // Depth is raised around the nested read only. An element past the limit is left out
            // and noted for the user, while the object around it still loads.
            ++m_nDepth;
            std::unique_ptr<CQV_MivoObject> made(CreateObjectForElement(name.GetString(), child));
            if (made && ReadObject(made.get(), child))
                children.push_back(made.release());
            --m_nDepth;
        }
    });
    object->m_PathList.UpdateBounds();
    // Only groups own children: nested objects under any other kind would outlive it.
    if (dynamic_cast<CQV_MivoObjectGroup*>(object)) {
        AttachReadChildren(object, children);
    } else {
        for (CQV_MivoObject* child : children)
            DropReadObject(child);
    }
    // Style, line fill and lattice are refreshed after the outlines and their bounds are complete,
    // since they are made from this object's final data.
    object->SetStyle(object->m_Style, true);
    object->UpdateLineFill();
    object->UpdateLattice();
    return true;
}

bool CQV_MivoVeskV5::ReadGroup(CQV_MivoObject* group, const CQV_XmlElement& e)
{
    ReadStyleAttributes(group, e);
    // Stricter than ReadObjectElement: a group past the limit fails as a whole and sets the error,
    // so its parent drops it.
    if (!NoteDepth()) {
        m_State.m_nError = kMivoVeskErrorNotProject;
        return false;
    }
    ++m_nDepth;
    std::vector<CQV_MivoObject*> direct;
    ForEachChild(e, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        // A transform inside a folder is passed over, in step with WriteContainer, which writes
        // none there.
        if (NameIs(name, "transform") && group->m_Type != kMivoTypeFolder) {
            ReadTransform(group, child);
        } else if (NameIs(name, "cmpreset")) {
            ReadMaterialPreset(group, child);
        } else if (NameIs(name, "objects")) {
            ReadObjects(group, child);
        } else if (NameIs(name, "shape") || NameIs(name, "group")) {
            // Takes a shape or group that stands directly in the element, without an "objects"
            // wrapper. The first of them finds an empty group; later ones are added one by one.
            std::unique_ptr<CQV_MivoObject> made(CreateObjectForElement(name.GetString(), child));
            if (made && ReadObject(made.get(), child))
                AttachReadChildren(group, {made.release()});
        }
    });
    --m_nDepth;
    return true;
}

bool CQV_MivoVeskV5::ReadGroupFolder(CQV_MivoObject* folder, const CQV_XmlElement& e) { return ReadGroup(folder, e); }

bool CQV_MivoVeskV5::ReadGroupCanvas(CQV_MivoObject* canvas, const CQV_XmlElement& e)
{
    CQV_String path;
    // The canvas's design is in the file; its file is named only from where a picture may
    // come, so that a shared project names no file of the receiver's disk to a later save.
    if (GetAttrText(e, "srcpath", path))
        static_cast<CQV_MivoObjectCanvas*>(canvas)->SetFilePath(
            Mivo_VeskAllowedPicture(CQV_Path(path.GetString() ? path.GetString() : ""), m_State));
    return ReadGroup(canvas, e);
}


// ---- text

void CQV_MivoVeskV5::WriteFont(const CQV_MivoFontRef& font, CQV_XmlWriter& w)
{
    w.WriteText("<font");
    AttrText(w, "src", VeskNameAt(kVeskFontSources, font.m_Source));
    AttrText(w, "name", font.m_Name);
    AttrBool(w, "bold", font.m_Bold);
    AttrBool(w, "italic", font.m_Italic);
    // The path tells where a font file lies on this machine, so it goes out only when the version
    // allows it and the font really comes from a file. ReadFont asks the same two questions before
    // it takes a path.
    if (m_bFontPaths && font.IsFileFont())
        AttrText(w, "path", font.m_Path.GetPathString().c_str());
    w.WriteText(" >\n</font>\n");
}

bool CQV_MivoVeskV5::ReadFont(CQV_MivoFontRef& font, const CQV_XmlElement& e)
{
    std::string word;
    if (GetAttr(e, "src", word) && !word.empty()) {
        const int index = VeskIndexOf(kVeskFontSources, word);
        if (index > 0)
            font.m_Source = index;
    }
    CQV_String name;
    if (GetAttrText(e, "name", name))
        font.SetName(name);
    GetAttrBool(e, "bold", font.m_Bold);
    GetAttrBool(e, "italic", font.m_Italic);
    CQV_String path;
    if (m_bFontPaths && font.IsFileFont() && GetAttrText(e, "path", path) && path.GetLength() > 0)
        font.m_Path = CQV_Path(path.GetString());
    return true;
}

void CQV_MivoVeskV5::WriteGlyph(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    auto* g = static_cast<CQV_MivoObjectGlyph*>(object);
    w.WriteText("<glyph ");
    WriteStyleAttributes(g, w);
    AttrULong(w, "glyph_id", g->m_Character);
    AttrLong(w, "line", static_cast<long long>(g->m_Line));
    WriteGlyphMetrics(g, w);
    if (m_bVersion5Attributes) {
        AttrReal(w, "justx", g->m_JustX);
        AttrReal(w, "justy", g->m_JustY);
    }
    if (m_bLaterFeatures) {
        AttrText(w, "fixsm", VeskNameAt(kVeskFixScaleModes, g->m_FixScaleMode));
        AttrReal(w, "fixsx", g->m_FixScaleX);
        AttrReal(w, "fixsy", g->m_FixScaleY);
        AttrReal(w, "fixty", g->m_FixOffsetY);
    }
    // The arch type is the fourth glyph word and belongs to the version-5 attributes. Without them
    // it becomes an empty word, and its second matrix is left out as well.
    const bool arch = g->m_GlyphType == CQV_MivoObjectGlyph::kTypeArch;
    AttrText(w, "glyph_type", arch && !m_bVersion5Attributes ? "" : VeskNameAt(kVeskGlyphTypes, g->m_GlyphType));
    w.WriteText(" >\n");
    // The font goes before the outline. ReadGlyph falls back to the library name as the font's
    // name when it meets the path list before a font.
    WriteFont(g->Font(), w);
    VeskWriteMatrix(w, "transform_glypho", g->m_GlyphTransform.Get());
    if (arch && m_bVersion5Attributes)
        VeskWriteMatrix(w, "transform_pathr", g->m_PathRotateMatrix.Get());
    WriteTransform(g, w);
    WritePathList(g, w);
    {
        // The highlight box is an object of its own with style, transform and outline, nested in
        // the glyph instead of listed among children.
        CQV_MivoObjectHiliteBox* box = g->HiliteBox();
        w.WriteText("<hilite_box ");
        WriteStyleAttributes(box, w);
        w.WriteText(" >\n");
        WriteTransform(box, w);
        WritePathList(box, w);
        w.WriteText("</hilite_box>\n");
    }
    w.WriteText("</glyph>\n");
}

void CQV_MivoVeskV5::WriteGlyphMetrics(CQV_MivoObjectGlyph* g, CQV_XmlWriter& w)
{
    AttrReal(w, "ascent", g->m_Ascent);
    AttrReal(w, "descent", g->m_Descent);
    AttrReal(w, "leading", g->m_Leading);
    AttrReal(w, "left_bearing", g->m_LeftBearing);
    AttrReal(w, "right_bearing", g->m_RightBearing);
    AttrReal(w, "advance_width", g->m_AdvanceWidth);
    AttrReal(w, "font_size", g->m_FontSize);
    AttrReal(w, "font_tracking", g->m_Tracking);
    AttrReal(w, "font_voffset", g->m_VerticalOffset);
    AttrReal(w, "font_width", g->m_FontWidth);
    AttrReal(w, "font_rotate", g->m_Rotate);
    AttrReal(w, "font_skew", g->m_Skew);
    AttrReal(w, "em", g->m_Em);
    // The box is held as x minimum, x maximum, y minimum, y maximum. ReadGlyph picks the entries
    // 0, 2, 1, 3 to make a rectangle of it, so this order must not change on one side alone.
    AttrReal(w, "em_xmin", g->m_EmBox[0]);
    AttrReal(w, "em_xmax", g->m_EmBox[1]);
    AttrReal(w, "em_ymin", g->m_EmBox[2]);
    AttrReal(w, "em_ymax", g->m_EmBox[3]);
}

bool CQV_MivoVeskV5::ReadGlyph(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    auto* g = static_cast<CQV_MivoObjectGlyph*>(object);
    ReadStyleAttributes(g, e);
    // Where lines are not stored, a glyph name longer than ten characters is emptied. This runs
    // directly after the style attributes, which have just set the name.
    if (g->m_Name.GetLength() > 10 && !m_bStoredLines)
        g->m_Name = CQV_String("");
    long line = 0;
    // The number is always written but trusted only with this flag on. Otherwise ReadTextGroup
    // counts the lines of a plain text again from its newline glyphs.
    if (m_bStoredLines && GetAttrLong(e, "line", line) && line > 0)
        g->SetLine(line);
    unsigned long id = 0;
    if (GetAttrULong(e, "glyph_id", id))
        g->m_Character = static_cast<uint16_t>(id);
    auto real = [&](const char* pName, double& member) {
        double value = 0.0;
        if (GetAttrReal(e, pName, value) && std::isfinite(value))
            member = value;
    };
    real("ascent", g->m_Ascent);
    real("descent", g->m_Descent);
    real("leading", g->m_Leading);
    real("left_bearing", g->m_LeftBearing);
    real("right_bearing", g->m_RightBearing);
    real("advance_width", g->m_AdvanceWidth);
    real("font_size", g->m_FontSize);
    real("font_tracking", g->m_Tracking);
    real("font_voffset", g->m_VerticalOffset);
    real("font_width", g->m_FontWidth);
    real("font_rotate", g->m_Rotate);
    real("font_skew", g->m_Skew);
    // The fallback is in place before the read, so a missing or non-finite value gives 1024 as
    // well as a zero or negative one. The unit scale is reset right after, as it depends on the
    // em.
    double em = 1024.0;
    real("em", em);
    // The unit scale divides by the em: a file's zero would poison every size.
    g->m_Em = em > 0.0 ? em : 1024.0;
    g->ResetUnitScale();
    for (int i = 0; i < 4; ++i) {
        static const char* const kNames[4] = {"em_xmin", "em_xmax", "em_ymin", "em_ymax"};
        real(kNames[i], g->m_EmBox[i]);
    }
    g->m_BuildBounds = CQV_Rect<double>(g->m_EmBox[0], g->m_EmBox[2], g->m_EmBox[1], g->m_EmBox[3]);
    if (m_bVersion5Attributes) {
        real("justx", g->m_JustX);
        real("justy", g->m_JustY);
    }
    std::string word;
    if (m_bLaterFeatures) {
        int32_t mode = g->m_FixScaleMode;
        if (GetAttr(e, "fixsm", word) && VeskIndexOf(kVeskFixScaleModes, word) >= 0)
            mode = VeskIndexOf(kVeskFixScaleModes, word);
        g->m_FixScaleMode = mode;
        // The value 4 is no index of the three scale words, so the previous mode differs from
        // whatever mode the file can name.
        g->m_PreviousFixScaleMode = 4;
        real("fixsx", g->m_FixScaleX);
        real("fixsy", g->m_FixScaleY);
        real("fixty", g->m_FixOffsetY);
    }
    const int glyphType = GetAttr(e, "glyph_type", word) ? VeskIndexOf(kVeskGlyphTypes, word) : -1;
    if (glyphType >= 0 && (m_bVersion5Attributes || glyphType != CQV_MivoObjectGlyph::kTypeArch))
        g->m_GlyphType = glyphType;
    bool fontSeen = false;
    ForEachChild(e, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        if (NameIs(name, "font")) {
            fontSeen = ReadFont(g->EditFont(), child);
        } else if (NameIs(name, PathListElement())) {
            // Works only while no font element has been read, which is why the order of the
            // children matters here. An empty library leaves the font's name alone.
            if (!fontSeen && g->m_Library.GetLength() > 0)
                g->EditFont().SetName(g->m_Library);
            ReadPathList(g, child);
        } else if (NameIs(name, "transform_glypho")) {
            ReadGlyphTransform(g, child);
        } else if (NameIs(name, "transform_pathr")) {
            ReadPathTransform(g, child);
        } else if (NameIs(name, "transform")) {
            ReadTransform(g, child);
        } else if (NameIs(name, "hilite_box")) {
            ReadHiliteBox(g, child);
        }
    });
    // The stored outline is the glyph: it is not rebuilt from the font.
    g->m_PathList.UpdateBounds();
    return true;
}

bool CQV_MivoVeskV5::ReadGlyphTransform(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    // Read without the rule for nine -1 values: in this matrix they would be taken literally. The
    // same goes for the path matrix below.
    VeskReadMatrix(e, static_cast<CQV_MivoObjectGlyph*>(object)->m_GlyphTransform);
    return true;
}

bool CQV_MivoVeskV5::ReadPathTransform(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    VeskReadMatrix(e, static_cast<CQV_MivoObjectGlyph*>(object)->m_PathRotateMatrix);
    return true;
}

bool CQV_MivoVeskV5::ReadHiliteBox(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    CQV_MivoObjectHiliteBox* box = static_cast<CQV_MivoObjectGlyph*>(object)->HiliteBox();
    ReadStyleAttributes(box, e);
    // The box already has an outline when the glyph is made. Without this the stored sub-paths
    // would be added to it.
    box->m_PathList.Clear();
    ForEachChild(e, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        if (NameIs(name, PathListElement()))
            ReadPathList(box, child);
        else if (NameIs(name, "transform"))
            ReadTransform(box, child);
    });
    box->m_PathList.UpdateBounds();
    // The nodes the box was built with went with the old outline, so its corners are tied to the
    // newly read ones after the path list is complete.
    box->RebindCorners();
    return true;
}

void CQV_MivoVeskV5::WriteTextGroup(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    auto* text = static_cast<CQV_MivoObjectGroupText*>(object);
    // The element name carries the kind of text, and CreateObjectForElement turns it back into the
    // matching class. A kind outside 1 to 3 is written as a plain text group.
    const char* name = text->m_TextKind == 1   ? "group_text_vert"
                       : text->m_TextKind == 2 ? "group_text_path"
                       : text->m_TextKind == 3 ? "group_text_arch"
                                               : "group_text";
    w.WriteText("<");
    w.WriteText(name);
    w.WriteText(" ");
    WriteStyleAttributes(text, w);
    // Full justification is a word of its own, so that it survives a save.
    if (m_bVersion5Attributes) {
        AttrText(w, "justify",
                 text->m_Justification == 3 ? "f" : VeskNameAt(kVeskJustify, text->m_Justification));
        AttrReal(w, "lspace", text->m_LineSpacing);
        // The full-justification options, only when set: a text left at the defaults is
        // written as before.
        const QV_TEXT_JUSTIFICATION& fj = *text->GetFullJustifyOptions();
        // A fresh record holds the defaults and serves as the yardstick. When one option differs,
        // the four are written together.
        const QV_TEXT_JUSTIFICATION plain;
        if (fj.nChoice1 != plain.nChoice1 || fj.nMode != plain.nMode || fj.nChoice3 != plain.nChoice3 ||
            fj.fSpacing != plain.fSpacing) {
            AttrLong(w, "fj_method", fj.nChoice1);
            AttrLong(w, "fj_width_mode", fj.nMode);
            AttrLong(w, "fj_last", fj.nChoice3);
            AttrReal(w, "fj_width", fj.fSpacing);
        }
    }
    if (text->m_TextKind == 3) {
        auto* arch = static_cast<CQV_MivoObjectGroupTextArch*>(text);
        AttrText(w, "arch_tp", VeskNameAt(kVeskArchTypes, arch->m_ArchType));
        AttrReal(w, "arch_radius", arch->m_Radius);
        AttrLong(w, "arch_angle", static_cast<long long>(arch->m_Angle));
    }
    w.WriteText(" >\n");
    WriteTransform(text, w);
    // Glyphs stand directly in the text's element, without an "objects" wrapper, and ReadTextGroup
    // looks for them there.
    for (CQV_MivoObject* glyph : text->m_Children)
        WriteObject(glyph, w);
    w.WriteText("</");
    w.WriteText(name);
    w.WriteText(">\n");
}

bool CQV_MivoVeskV5::ReadTextGroup(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    auto* text = static_cast<CQV_MivoObjectGroupText*>(object);
    ReadStyleAttributes(text, e);
    std::string word;
    if (GetAttr(e, "justify", word)) {
        if (word == "f")
            text->m_Justification = 3;
        else if (VeskIndexOf(kVeskJustify, word) >= 0)
            text->m_Justification = VeskIndexOf(kVeskJustify, word);
    }
    double spacing = 0.0;
    if (GetAttrReal(e, "lspace", spacing) && std::isfinite(spacing))
        text->m_LineSpacing = spacing;
    {
        // Taken only within their ranges; the width must stay above 0.
        QV_TEXT_JUSTIFICATION fj = *text->GetFullJustifyOptions();
        long value = 0;
        double width = 0.0;
        // The options are changed in a copy, one by one: a method of 7 is passed over while a good
        // width beside it is still taken. The text's own record is touched only if at least one
        // was accepted.
        bool any = false;
        if (GetAttrLong(e, "fj_method", value) && value >= 0 && value <= 3)
            fj.nChoice1 = static_cast<int32_t>(value), any = true;
        if (GetAttrLong(e, "fj_width_mode", value) && value >= 0 && value <= 1)
            fj.nMode = static_cast<int32_t>(value), any = true;
        if (GetAttrLong(e, "fj_last", value) && value >= 0 && value <= 3)
            fj.nChoice3 = static_cast<int32_t>(value), any = true;
        if (GetAttrReal(e, "fj_width", width) && std::isfinite(width) && width > 0.0)
            fj.fSpacing = width, any = true;
        if (any)
            *text->GetFullJustifyOptions() = fj;
    }
    if (text->m_TextKind == 3) {
        auto* arch = static_cast<CQV_MivoObjectGroupTextArch*>(text);
        if (GetAttr(e, "arch_tp", word) && VeskIndexOf(kVeskArchTypes, word) >= 0)
            arch->m_ArchType = VeskIndexOf(kVeskArchTypes, word);
        double radius = 0.0;
        // The layout divides by the radius: a file's zero or negative one is refused.
        if (GetAttrReal(e, "arch_radius", radius))
            arch->SetRadius(radius, false);
        long angle = 0;
        if (GetAttrLong(e, "arch_angle", angle))
            arch->SetAngle(angle, false);
    }
    // The transform waits here until the glyphs are in, since the element may place it before or
    // after them. Without one the text gets the identity.
    double local[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // Glyphs left waiting from an earlier read belong to the text and would be lost when the list
    // is emptied.
    for (CQV_MivoObjectGlyph* pending : text->m_PendingGlyphs)
        delete pending;
    text->m_PendingGlyphs.clear();
    ForEachChild(e, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        if (NameIs(name, "glyph")) {
            std::unique_ptr<CQV_MivoObjectGlyph> glyph(new CQV_MivoObjectGlyph());
            if (!ReadGlyph(glyph.get(), child))
                return;
            if (text->m_TextKind == 2) {
                // A text on a path does not attach its glyphs yet; they wait in this list, which
                // is why the test for emptiness further down leaves this kind out.
                text->m_PendingGlyphs.push_back(glyph.release());
            } else {
                // The glyphs were saved where they stand: attached as they are.
                glyph->SetParent(text);
                glyph->m_pPage = text->m_pPage;
                // The glyph's own turn is kept as its angles only: built again here.
                if (glyph->m_Rotate != 0.0 || glyph->m_Skew != 0.0)
                    glyph->Rotate(0, glyph->m_Rotate, glyph->m_Skew);
                text->m_Children.push_back(glyph.release());
            }
        } else if (NameIs(name, "transform")) {
            VeskReadTransformMatrix(child, local);
        }
    });
    // Numbers lines from 1. A newline glyph belongs to the line it ends, so a, b, newline, c get
    // 1, 1, 1 and 2. The other kinds of text are not numbered here.
    if (text->m_TextKind == 0 && !m_bStoredLines) {
        int64_t line = 1;
        for (CQV_MivoObject* child : text->m_Children) {
            auto* glyph = static_cast<CQV_MivoObjectGlyph*>(child);
            glyph->SetLine(line);
            if (glyph->IsNewline())
                ++line;
        }
    }
    const bool acceptEmpty = m_bKeepEmptyTexts || (m_State.m_LoadFlags & 0x10);
    // A text without a single glyph counts as damage and is refused, unless the version or the
    // load flags accept empty texts. For a text on a path the glyphs are still waiting, so its
    // empty child list says nothing.
    if (text->m_TextKind != 2 && text->m_Children.empty() && !acceptEmpty) {
        m_State.m_nError = kMivoVeskErrorNotProject;
        return false;
    }
    std::copy(local, local + 9, text->m_Transform);
    text->UpdateBoundsFromChildren();
    // The arch is laid out last, when type, radius, angle, glyphs and transform are known.
    if (text->m_TextKind == 3)
        static_cast<CQV_MivoObjectGroupTextArch*>(text)->LayoutArch();
    return true;
}

void CQV_MivoVeskV5::WriteGroupPath(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    auto* group = static_cast<CQV_MivoObjectGroupPath*>(object);
    w.WriteText("<group_path ");
    WriteStyleAttributes(group, w);
    // The start length sits on the guide path that links the pair, so it is written only for a
    // complete pair with such a guide. Reading takes a missing one as 0.
    CQV_MivoObject* guideOwner = group->m_Children.size() == 2 ? group->GetPathChild() : nullptr;
    if (guideOwner)
        if (auto* guide = dynamic_cast<CQV_MivoObjectPath*>(guideOwner->m_pTextPath))
            AttrReal(w, "start_length", guide->m_StartLength);
    w.WriteText(" >\n");
    WriteTransform(group, w);
    WriteChildren(group, w);
    w.WriteText("</group_path>\n");
}

bool CQV_MivoVeskV5::ReadGroupPath(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    auto* group = static_cast<CQV_MivoObjectGroupPath*>(object);
    ReadStyleAttributes(group, e);
    double start = 0.0;
    if (!GetAttrReal(e, "start_length", start) || !std::isfinite(start) || start < 0.0)
        start = 0.0;
    // The group's transform is set aside and the group held at identity while the pair is joined
    // and linked. The saved values are copied back as the last step, so linking does not see them.
    double saved[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::unique_ptr<CQV_MivoObject> text, guide;
    bool partFailed = false;
    ForEachChild(e, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        if (NameIs(name, "transform")) {
            ReadTransform(group, child);
            std::copy(group->m_Transform, group->m_Transform + 9, saved);
            Mivo_MatrixIdentity(group->m_Transform);
        } else if (NameIs(name, "objects") && NoteDepth()) {
            ++m_nDepth;
            ForEachChild(child, nullptr, [&](const CQV_XmlElement& item, const CQV_String& itemName) {
                std::unique_ptr<CQV_MivoObject> made(CreateObjectForElement(itemName.GetString(), item));
                if (!made || !ReadObject(made.get(), item)) {
                    if (made)
                        DropReadObject(made.release());
                    // In a strict version one unreadable part condemns the whole group. Otherwise
                    // it is dropped and the rest is still looked at.
                    partFailed = m_bStrictGroupPath;
                    return;
                }
                // The first text and the first shape make the pair; more is not the pair's.
                std::unique_ptr<CQV_MivoObject>& slot = made->m_Type == kMivoTypeText ? text : guide;
                if (slot)
                    DropReadObject(made.release());
                else
                    slot = std::move(made);
            });
            --m_nDepth;
        }
    });
    // Only a complete pair is kept.
    if (partFailed || !text || !guide || !group->CanHoldChild(text.get())) {
        DropReadObject(text.release());
        DropReadObject(guide.release());
        return !partFailed;
    }
    std::vector<VeskReadLook> looks;
    // Looks are taken from both before either joins. The guide is added ahead of the text, and
    // LinkText needs the two in place; since linking may also touch the glyphs, the looks are put
    // back after it.
    VeskCollectLooks(guide.get(), looks);
    VeskCollectLooks(text.get(), looks);
    group->AddChild(guide.release());
    group->AddChild(text.release());
    group->LinkText(start);
    VeskRestoreLooks(looks);
    std::copy(saved, saved + 9, group->m_Transform);
    return true;
}

// ---- transform and geometry

void CQV_MivoVeskV5::WriteTransform(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    VeskWriteMatrix(w, "transform", object->m_Transform);
}

bool CQV_MivoVeskV5::ReadTransform(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    VeskReadTransformMatrix(e, object->m_Transform);
    return true;
}

void CQV_MivoVeskV5::WritePathList(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    const uint32_t listKey = VeskMaskKey(object->m_UniqueId);
    w.WriteText("<path_list");
    AttrReal(w, "emw", object->m_ShapeScaleUnitsX);
    AttrReal(w, "emh", object->m_ShapeScaleUnitsY);
    AttrULong(w, "emx", listKey);
    w.WriteText(" >\n");
    int index = 0;
    // Sub-paths are numbered from 1, and the number is written as "i" because it enters both the
    // sub-path's key and the offset of each coordinate. The reader uses the stored number, not its
    // own count.
    for (const CQV_MivoSubPath* subPath : object->m_PathList.SubPaths()) {
        ++index;
        const uint32_t subKey = VeskMaskKey(uint64_t(listKey) * 1000003u + uint64_t(index));
        w.WriteText("<");
        w.WriteText(SubPathElement());
        AttrLong(w, "i", index);
        AttrText(w, "t", VeskNameAt(kVeskSubPathStates, subPath->m_State));
        AttrULong(w, "s", subKey);
        // WritePoints looks at the first node straight away, so it must not be called for a
        // sub-path without nodes. Such a one is written without "pts", and ReadSubPath makes
        // nothing of it.
        if (!subPath->m_Points.empty())
            WritePoints(subPath, listKey, subKey, index, w);
        w.WriteText("/>\n");
    }
    w.WriteText("</path_list>\n");
}

void CQV_MivoVeskV5::WritePoints(const CQV_MivoSubPath* subPath, uint32_t listKey, uint32_t subKey, int index,
                                 CQV_XmlWriter& w)
{
    const std::vector<CQV_MivoPoint*>& points = subPath->m_Points;
    auto letter = [](const CQV_MivoPoint* node) {
        const int type = node->nodeType;
        return (type >= 0 && type < 4) ? kVeskNodeLetters[type] : 'p';
    };
    VeskRun run(w);
    // The position is the node's place in the sub-path and enters the offset, with 0 for x and 1
    // for y. With both keys 1 and index 1, a first node at (10.5, 20) has the offsets 3 and 7 and
    // is written as "Mp:13.5,27".
    auto pair = [&](const CQV_MivoPoint* node, int position) {
        VeskWriteMasked(run, node->savedX, PointMaskOffset(listKey, subKey, index, position, 0));
        run.Add(',');
        VeskWriteMasked(run, node->savedY, PointMaskOffset(listKey, subKey, index, position, 1));
    };
    // Opens the attribute together with the first move. Nine characters are added; the tenth is
    // the closing NUL and stays behind.
    const char head[10] = {' ', 'p', 't', 's', '=', '"', 'M', letter(points[0]), ':', 0};
    run.Add(head, 9);
    pair(points[0], 0);
    size_t k = 1;
    while (k < points.size()) {
        if (points[k]->IsControlPoint()) {
            // A curve needs its two controls and its end node.
            if (points.size() - k < 3)
                break;
            // The letter is the end node's. The two controls have no type of their own in the file
            // and are read back with type 0.
            const char command[4] = {' ', 'C', letter(points[k + 2]), ':'};
            run.Add(command, 4);
            for (size_t j = 0; j < 3; ++j) {
                if (j)
                    run.Add(',');
                // Controls count as positions too. A curve after the first node uses 1, 2 and 3,
                // which matches what ParsePoints adds up as it makes the nodes.
                pair(points[k + j], static_cast<int>(k + j));
            }
            k += 3;
        } else {
            const char command[4] = {' ', 'L', letter(points[k]), ':'};
            run.Add(command, 4);
            pair(points[k], static_cast<int>(k));
            ++k;
        }
    }
    // The blank in front ends the last coordinate, as VeskReadCoordinate demands. "Z;" marks a
    // closed sub-path, ";" alone an open one, and the quote closes the attribute.
    if (subPath->IsClosed())
        run.Add(" Z;\"", 4);
    else
        run.Add(" ;\"", 3);
}

void CQV_MivoVeskV5::ReadPathListHead(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    double em = 0.0;
    // A zero, negative or non-finite scale is refused and leaves the object's own value.
    if (GetAttrReal(e, "emw", em) && std::isfinite(em) && em > 0.0)
        object->SetEmWidth(em);
    if (GetAttrReal(e, "emh", em) && std::isfinite(em) && em > 0.0)
        object->SetEmHeight(em);
    uint32_t listKey = 0;
    GetAttrKey(e, "emx", listKey);
    // Kept in a member so that ReadSubPath finds it. It is valid for one list at a time: the head
    // of the next list, such as that of a glyph's highlight box, overwrites it.
    m_nListKey = listKey;
}

bool CQV_MivoVeskV5::ReadPathList(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    ReadPathListHead(object, e);
    // A sub-path that fails is left out and the following ones are still read, so the answer here
    // is true whatever became of them.
    ForEachChild(e, SubPathElement(), [&](const CQV_XmlElement& child, const CQV_String&) { ReadSubPath(object, child); });
    return true;
}

bool CQV_MivoVeskV5::ReadSubPath(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    object->m_PathList.BeginPath();
    long index = 0;
    GetAttrLong(e, "i", index);
    std::string word;
    int state = 0;
    // An unknown word gives -1 and is raised to 0, the first state. The state is stored only after
    // the points have been parsed.
    if (GetAttr(e, "t", word))
        state = std::max(0, VeskIndexOf(kVeskSubPathStates, word));
    unsigned long subKey = 0;
    GetAttrULong(e, "s", subKey);
    std::string text;
    if (!GetAttr(e, "pts", text))
        return false;
    // Keys and index are those the file states, and with them the offsets come out as they were
    // when written. Another value in one of them would move the points without an error.
    CQV_MivoSubPath* subPath =
        ParsePoints(object, text.c_str(), m_nListKey, static_cast<uint32_t>(subKey), static_cast<int>(index));
    if (!subPath)
        return false;
    subPath->m_State = state;
    return true;
}

CQV_MivoSubPath* CQV_MivoVeskV5::ParsePoints(CQV_MivoObject* object, const char* pText, uint32_t listKey,
                                             uint32_t subKey, int index)
{
    CQV_MivoPathList& list = object->m_PathList;
    const char* p = pText;
    int position = 0;
    bool started = false;
    // Making a node moves the position on by one. Coordinates therefore have to be read before
    // their node is made, as all three commands below do.
    auto node = [&](int kind, int type, double x, double y) {
        ++position;
        return new CQV_MivoPoint(kind, type, x, y);
    };
    // Reads the pair of the node at the running position, unmasked.
    auto pair = [&](int at, double& x, double& y) {
        return ReadCoordinatePair(p, PointMaskOffset(listKey, subKey, index, at, 0),
                                      PointMaskOffset(listKey, subKey, index, at, 1), x, y);
    };
    auto fail = [&]() -> CQV_MivoSubPath* {
        // The half-built sub-path is thrown away, the rest of the list stays.
        if (CQV_MivoSubPath* building = list.EndPath(4))
            delete building;
        m_State.m_nError = kMivoVeskErrorNotProject;
        return nullptr;
    };
    for (;;) {
        SkipSpaces(p);
        const char c = *p;
        if (!c)
            break;
        ++p;
        if (c == 'M' || c == 'L') {
            const int type = ReadPointKind(p);
            double x = 0.0, y = 0.0;
            // A move starts the count again at 0, the position WritePoints gives its first node.
            if (c == 'M')
                position = 0;
            if (type < 0 || !pair(position, x, y))
                return fail();
            // A line that comes before any move is taken as the start of the sub-path.
            if (c == 'M' || !started) {
                list.MoveToPoint(node(CQV_MivoPoint::kAnchor, type, x, y), 0);
                started = true;
            } else {
                list.AddPoint(node(CQV_MivoPoint::kAnchor, type, x, y));
            }
        } else if (c == 'C') {
            const int type = ReadPointKind(p);
            double v[6];
            // The three pairs are read with the positions ahead of the current one, before a node
            // is made. If one fails there is nothing to free, and the count has not moved.
            if (type < 0 || !started || !pair(position, v[0], v[1]) || !pair(position + 1, v[2], v[3]) ||
                !pair(position + 2, v[4], v[5]))
                return fail();
            CQV_MivoPoint* c1 = node(CQV_MivoPoint::kControl, 0, v[0], v[1]);
            CQV_MivoPoint* c2 = node(CQV_MivoPoint::kControl, 0, v[2], v[3]);
            CQV_MivoPoint* end = node(CQV_MivoPoint::kAnchor, type, v[4], v[5]);
            list.CurveToPoints(c1, c2, end);
        } else if ((c == 'Z' || c == ';') && started) {
            if (c == 'Z' && *p == ';')
                ++p;
            // Closed as written: the nodes stay exactly as the file lists them.
            CQV_MivoSubPath* done = list.EndPath(4);
            if (done) {
                // The flag is set by hand from the letter. Sub-path and flag are complete when the
                // path goes into the list, and parsing ends here, so text after the terminator is
                // not looked at.
                done->m_Closed = c == 'Z';
                list.AddSubPath(done);
            }
            return done;
        }
    }
    // A string without its end still keeps the sub-path it started, open.
    return started ? list.EndPath(0) : nullptr;
}

// ---- layered page layout of older files

bool CQV_MivoVeskV5::ReadPageLayers(CQV_MivoPage* page, const CQV_XmlElement& e)
{
    return page && ReadLayers(page->m_pRoot, e);
}

bool CQV_MivoVeskV5::ReadLayers(CQV_MivoObject* parent, const CQV_XmlElement& e)
{
    // The call stands before "&& ok" on purpose: with the two swapped, one failed layer would keep
    // the layers after it from being read at all.
    bool ok = true;
    ForEachChild(e, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        if (NameIs(name, "layer"))
            ok = ReadLayer(parent, child) && ok;
        else if (NameIs(name, "layer_folder"))
            ok = ReadLayerFolder(parent, child) && ok;
    });
    return ok;
}

bool CQV_MivoVeskV5::ReadLayerAttributes(QV_MIVO_LAYER_ATTRIBUTES& a, const CQV_XmlElement& e)
{
    // Starts from the defaults, so values of the layer read before do not carry over to one that
    // lacks an attribute.
    a = QV_MIVO_LAYER_ATTRIBUTES();
    CQV_String name;
    if (GetAttrText(e, "name", name))
        a.name = name;
    unsigned long packed = 0;
    if (GetAttrULong(e, "color", packed))
        a.color = static_cast<uint32_t>(packed);
    // "selected" is not taken: a loaded layer starts unselected.
    GetAttrBool(e, "visible", a.visible);
    GetAttrBool(e, "locked", a.locked);
    GetAttrBool(e, "expanded", a.expanded);
    return true;
}

bool CQV_MivoVeskV5::ReadLayer(CQV_MivoObject* parent, const CQV_XmlElement& e)
{
    // A layer does not become an object. Its attributes are handed to the objects in it, which
    // join the parent directly.
    QV_MIVO_LAYER_ATTRIBUTES attributes;
    ReadLayerAttributes(attributes, e);
    bool ok = true;
    ForEachChild(e, "objects", [&](const CQV_XmlElement& child, const CQV_String&) {
        ok = ReadLayerObjects(parent, child, attributes) && ok;
    });
    return ok;
}

bool CQV_MivoVeskV5::ReadLayerObjects(CQV_MivoObject* parent, const CQV_XmlElement& e,
                                      const QV_MIVO_LAYER_ATTRIBUTES& attributes)
{
    bool ok = true, ended = false;
    ForEachChild(e, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        if (ended)
            return;
        if (NameIs(name, "group_path")) {
            // A text on a path ends the list: what follows it in this layer is not read, and the
            // layer still counts as read correctly.
            ended = true;
            return;
        }
        std::unique_ptr<CQV_MivoObject> object;
        if (NameIs(name, "shape_svg") || NameIs(name, "shape"))
            object.reset(new CQV_MivoObjectShape());
        else if (NameIs(name, "image"))
            object.reset(new CQV_MivoObjectImage());
        else if (name.GetString() && !std::strncmp(name.GetString(), "group_text", 10))
            object.reset(CreateObjectForElement(name.GetString(), child));
        else
            object.reset(new CQV_MivoObject());
        if (!object || !ReadObject(object.get(), child)) {
            // Stricter than ReadObjects: one unreadable object sets the error and stops the layer,
            // while those added before it stay.
            m_State.m_nError = kMivoVeskErrorNotProject;
            ok = false;
            ended = true;
            return;
        }
        // Comes after the object's own attributes have been read, so the layer's name, colour,
        // visibility and lock replace them.
        object->m_Name = attributes.name;
        object->m_LayerColor = ColorFromPacked(attributes.color);
        object->m_Visible = attributes.visible;
        object->m_Locked = attributes.locked;
        parent->AddChild(object.release());
    });
    return ok;
}

bool CQV_MivoVeskV5::ReadLayerFolder(CQV_MivoObject* parent, const CQV_XmlElement& e)
{
    QV_MIVO_LAYER_ATTRIBUTES attributes;
    ReadLayerAttributes(attributes, e);
    // The folder object comes from the first "objects" that yields a group. Once it exists, by
    // that way or as an empty folder made for "layers", a later "objects" is ignored. In the end
    // there is a folder in each case, so the attributes below have an object to go to.
    std::unique_ptr<CQV_MivoObject> folder;
    bool ok = true;
    ForEachChild(e, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        if (NameIs(name, "objects") && !folder) {
            folder.reset(ReadLayerFolderObjects(child));
        } else if (NameIs(name, "layers")) {
            // A folder whose layers come first, or that has no objects, holds them in
            // an empty layer folder.
            if (!folder)
                folder.reset(new CQV_MivoObjectGroupFolder());
            ok = ReadLayers(folder.get(), child) && ok;
        }
    });
    if (!folder)
        folder.reset(new CQV_MivoObjectGroupFolder());
    folder->m_Name = attributes.name;
    folder->m_LayerColor = ColorFromPacked(attributes.color);
    folder->m_Locked = attributes.locked;
    folder->m_Visible = attributes.visible;
    folder->m_Expanded = attributes.expanded;
    CQV_MivoObject* added = folder.release();
    parent->AddChild(added);
    // The link is made after the group has joined its parent and its layers have been read,
    // because the text and shape it ties together come from those layers.
    if (added->m_Type == kMivoTypeGroupPath) {
        auto* path = static_cast<CQV_MivoObjectGroupPath*>(added);
        path->LinkText(path->m_StartLength);
    }
    return ok;
}

CQV_MivoObject* CQV_MivoVeskV5::ReadLayerFolderObjects(const CQV_XmlElement& e)
{
    CQV_MivoObject* folder = nullptr;
    std::vector<int64_t> ids;
    ForEachChild(e, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        // The first group or group path decides; others after it are skipped. Without one the
        // result is null, and ReadLayerFolder makes an empty folder.
        if (folder)
            return;
        if (NameIs(name, "group"))
            folder = ReadLayerGroup(child, ids);
        else if (NameIs(name, "group_path"))
            folder = ReadLayerGroupPath(child, ids);
    });
    return folder;
}

CQV_MivoObject* CQV_MivoVeskV5::ReadLayerGroup(const CQV_XmlElement& e, std::vector<int64_t>& memberIds)
{
    // Makes the group with its transform only. Members are listed by "obj" elements with an id,
    // which are appended to the caller's list; no object is created for them here.
    auto* group = new CQV_MivoObjectGroup();
    ForEachChild(e, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        long id = 0;
        if (NameIs(name, "transform"))
            ReadTransform(group, child);
        else if (NameIs(name, "obj") && GetAttrLong(child, "id", id))
            memberIds.push_back(id);
    });
    return group;
}

CQV_MivoObject* CQV_MivoVeskV5::ReadLayerGroupPath(const CQV_XmlElement& e, std::vector<int64_t>& memberIds)
{
    auto* group = new CQV_MivoObjectGroupPath();
    // The start length is parked on the group, since there is no text to link yet. ReadLayerFolder
    // passes it to LinkText later. A missing attribute leaves the value of a new group.
    GetAttrReal(e, "start_length", group->m_StartLength);
    ForEachChild(e, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        long id = 0;
        if (NameIs(name, "transform"))
            ReadTransform(group, child);
        else if ((NameIs(name, "obj") || NameIs(name, "obj_group")) && GetAttrLong(child, "id", id))
            memberIds.push_back(id);
    });
    return group;
}

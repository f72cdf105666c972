/*
 * Turns the plain text field into a measure box that parses a number with an optional unit,
 * converts it to the box's unit and shows it with that unit's suffix. Text set by code goes
 * through SetText, ParseValue and ConvertToUnit to ShowValue, which also records the value in
 * m_LastValue. Text typed by the user is checked in OnEndEditing against m_LastGoodText, the text
 * to return to when the entry is refused. ReadMeasure holds the one grammar behind all the parse
 * methods, and both it and its helpers write their results only on success.
 */
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstring>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

#include "toolkit/ui/CQVNS_ControlEditBox_Impl.h"
#include "toolkit/ui/QV_MeasureUnit.h"

namespace {
// snprintf answers the length it needed, so the buffer doubles until text and terminator fit: 300
// characters fail at 256 and fit at 512. An encoding error gives an empty string.
std::string FormatValue(const char* pFormat, double value)
{
    std::vector<char> buffer(256);
    for (;;) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        int n = std::snprintf(buffer.data(), buffer.size(), pFormat, value);
#pragma GCC diagnostic pop
        if (n < 0)
            return std::string();
        if (size_t(n) < buffer.size())
            return std::string(buffer.data(), size_t(n));
        buffer.resize(buffer.size() * 2);
    }
}
} // namespace

CQV_ControlEditBoxMeasure::CQV_ControlEditBoxMeasure()
{
    // SetUnits stores the suffix before it compares units, so the suffix is set here even if
    // m_Unit already holds inches.
    SetUnits(QV_MeasureUnit::Inch, false);
}

// Writes the text without parsing it and makes it the one a refused entry returns to. Without a
// bridge neither the field nor m_LastGoodText changes.
bool CQV_ControlEditBoxMeasure::SetTextRaw(const char* pText)
{
    CQVNS_ControlEditBox_Impl* impl = EditImpl();
    if (!impl)
        return false;
    impl->SetText(pText ? pText : "");
    m_LastGoodText = pText ? pText : "";
    return true;
}

void CQV_ControlEditBoxMeasure::OnEndEditing()
{
    // The box below takes the focus from the field, which ends the editing again.
    if (m_bRefusing)
        return;
    const std::string typed = GetTextStdString();
    // Unchanged text is not parsed again, so whatever the box itself put there is accepted, and
    // the end-of-editing handler still runs.
    if (typed == m_LastGoodText) {
        CQV_ControlEditBox::OnEndEditing();
        return;
    }
    // Blank text is kept out of the refusal and handled further down.
    if (typed.find_first_not_of(" \t") != std::string::npos && !ParseValue(typed.c_str(), nullptr, nullptr)) {
        m_bRefusing = true;
        // The old text goes back before the message appears. The return below skips the base
        // class, so the handler does not hear of a refused entry.
        SetTextRaw(m_LastGoodText.c_str());
        m_Refusal = "\u201C" + typed +
                    "\u201D is no measure, so the value was not changed. Type a number with a unit, such as 12.5 mm, "
                    "1,234.5 mm, 1/2 in or 12\", or the number alone.";
        if (CQVNS_ControlEditBox_Impl* impl = EditImpl())
            impl->ShowRefusal(m_Refusal.c_str());
        m_bRefusing = false;
        return;
    }
    // An empty field goes back to what it showed.
    if (typed.find_first_not_of(" \t") == std::string::npos)
        SetTextRaw(m_LastGoodText.c_str());
    else
        m_LastGoodText = typed;
    CQV_ControlEditBox::OnEndEditing();
}

// Works from m_LastValue rather than the text on show, so the rounding of the display does not
// creep into the value.
bool CQV_ControlEditBoxMeasure::ReformatValue(bool notify)
{
    SetDouble(m_Width, m_Decimals, notify, m_LastValue);
    return true;
}

void CQV_ControlEditBoxMeasure::ShowValue(int64_t width, int64_t decimals, bool, double value)
{
    char format[32];
    // The suffix becomes part of the printf format, so a percent sign in it has to be doubled.
    // Width 8, 2 decimals and the suffix mm give "%8.2f mm".
    if (width && decimals)
        std::snprintf(format, sizeof format, "%%%d.%df %s", int(width), int(decimals), m_UnitText.GetString());
    else if (width)
        std::snprintf(format, sizeof format, "%%%d.f %s", int(width), m_UnitText.GetString());
    else if (decimals)
        std::snprintf(format, sizeof format, "%%.%df %s", int(decimals), m_UnitText.GetString());
    else
        std::snprintf(format, sizeof format, "%%f %s", m_UnitText.GetString());
    SetTextRaw(FormatValue(format, value).c_str());
    // Keeps the value unrounded, in the box's unit; ReformatValue, SetText and percentages build
    // on it.
    m_LastValue = value;
}

void CQV_ControlEditBoxMeasure::SetDouble(int64_t width, int64_t decimals, bool notify, double value)
{
    // Width and decimals stay in force for later calls of SetText, ReformatValue and SetUnits.
    m_Width = width;
    m_Decimals = decimals;
    ShowValue(width, decimals, notify, value);
}

void CQV_ControlEditBoxMeasure::SetInt(int64_t value, bool)
{
    char text[32];
    // Here the suffix is an argument and not part of the format, so a doubled percent sign would
    // show as two; percent gets a format of its own.
    if (m_Unit == QV_MeasureUnit::Percent)
        std::snprintf(text, sizeof text, "%d %%", int(value));
    else
        std::snprintf(text, sizeof text, "%d %s", int(value), m_UnitText.GetString());
    SetTextRaw(text);
    m_LastValue = double(value);
}

// The base class's format, append and text-id calls arrive here as well, so their text is parsed
// and rewritten. In a millimetre box "1 in" becomes 25.4 with the box's own suffix.
bool CQV_ControlEditBoxMeasure::SetText(const char* pText, bool)
{
    double value = 0.0;
    QV_MeasureUnit unit = m_Unit;
    // Text that is no measure leaves the last value standing.
    if (!ParseValue(pText, &value, &unit)) {
        ShowValue(m_Width, m_Decimals, true, m_LastValue);
        return true;
    }
    ShowValue(m_Width, m_Decimals, true, ConvertToUnit(unit, value));
    return true;
}

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

const char* SkipBlanks(const char* p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    return p;
}

// The unit words a box understands, case aside; the marks for inches and feet too.
struct UnitName {
    const char* text;
    QV_MeasureUnit unit;
};
// Whole words are compared, so the order of the rows does not matter and "in" cannot hide
// "inches". One apostrophe is feet, two are inches.
constexpr UnitName kUnitNames[] = {
    {"\"", QV_MeasureUnit::Inch},          {"\xE2\x80\xB3", QV_MeasureUnit::Inch},  // ″
    {"''", QV_MeasureUnit::Inch},          {"in", QV_MeasureUnit::Inch},
    {"inch", QV_MeasureUnit::Inch},        {"inches", QV_MeasureUnit::Inch},
    {"'", QV_MeasureUnit::Foot},           {"\xE2\x80\xB2", QV_MeasureUnit::Foot},  // ′
    {"ft", QV_MeasureUnit::Foot},          {"foot", QV_MeasureUnit::Foot},
    {"feet", QV_MeasureUnit::Foot},        {"mm", QV_MeasureUnit::Mm},
    {"millimetre", QV_MeasureUnit::Mm},    {"millimetres", QV_MeasureUnit::Mm},
    {"millimeter", QV_MeasureUnit::Mm},    {"millimeters", QV_MeasureUnit::Mm},
    {"cm", QV_MeasureUnit::Cm},            {"centimetre", QV_MeasureUnit::Cm},
    {"centimetres", QV_MeasureUnit::Cm},   {"centimeter", QV_MeasureUnit::Cm},
    {"centimeters", QV_MeasureUnit::Cm},   {"pt", QV_MeasureUnit::Point},
    {"pts", QV_MeasureUnit::Point},        {"point", QV_MeasureUnit::Point},
    {"points", QV_MeasureUnit::Point},     {"m", QV_MeasureUnit::Metre},
    {"metre", QV_MeasureUnit::Metre},      {"metres", QV_MeasureUnit::Metre},
    {"meter", QV_MeasureUnit::Metre},      {"meters", QV_MeasureUnit::Metre},
    {"%", QV_MeasureUnit::Percent},
};

// The unit the whole rest of the text names (blanks around it allowed); None for
// no unit, false for text that is no unit.
bool ReadUnit(const char* p, QV_MeasureUnit* pUnit)
{
    p = SkipBlanks(p);
    const char* end = p + std::strlen(p);
    while (end > p && (end[-1] == ' ' || end[-1] == '\t'))
        --end;
    const std::string word(p, end);
    if (word.empty()) {
        *pUnit = QV_MeasureUnit::None;
        return true;
    }
    for (const UnitName& name : kUnitNames)
        if (strcasecmp(word.c_str(), name.text) == 0) {
            *pUnit = name.unit;
            // Case is ignored, so "MM" is millimetres and "M" is metres.
            return true;
        }
    return false;
}

// The locale's thousands separator when it is one character, else 0.
char LocaleGroupMark()
{
    const std::lconv* conv = std::localeconv();
    const char* sep = conv ? conv->thousands_sep : nullptr;
    // A separator of several bytes, such as a UTF-8 no-break space, counts as none, because
    // PlainDigits compares single characters.
    return (sep && sep[0] && !sep[1]) ? sep[0] : 0;
}

// Digits with '.' and ',' among them, as a plain number in C notation: the mark that
// comes last once is the decimal mark when the other one groups thousands; a mark
// that comes more than once groups; a single mark followed by three digits groups
// when the locale groups with it. Groups hold three digits each.
bool PlainDigits(const std::string& run, std::string* pPlain)
{
    const size_t dots = size_t(std::count(run.begin(), run.end(), '.'));
    const size_t commas = size_t(std::count(run.begin(), run.end(), ','));
    char group = 0, decimal = 0;
    if (dots && commas) {
        // The last mark is the decimal one: both "1,234.5" and "1.234,5" become 1234.5.
        decimal = run[run.find_last_of(".,")];
        group = decimal == '.' ? ',' : '.';
    } else if (dots + commas > 1) {
        group = dots ? '.' : ',';
    } else if (dots + commas == 1) {
        const char mark = dots ? '.' : ',';
        const size_t at = run.find(mark);
        const bool threeAfter = run.size() - at - 1 == 3;
        // "1,234" is 1234 where the locale groups with a comma and 1.234 elsewhere. With nothing
        // before the mark, as in ",500", it is a decimal mark in either case.
        if (mark == LocaleGroupMark() && threeAfter && at > 0)
            group = mark;
        else
            decimal = mark;
    }
    // Refuses "1,234.5.6", where the mark taken as decimal comes twice.
    if (decimal && std::count(run.begin(), run.end(), decimal) != 1)
        return false;
    const size_t point = decimal ? run.find(decimal) : run.size();
    const std::string whole = run.substr(0, point);
    if (group) {
        // "1,234,567": a first group of one to three digits, then groups of three.
        size_t start = 0, groups = 0;
        for (;;) {
            const size_t next = whole.find(group, start);
            const size_t length = (next == std::string::npos ? whole.size() : next) - start;
            // "1.2.3" stops here: its two points make the point a group mark, but the second group
            // has one digit instead of three.
            if (length == 0 || length > 3 || (groups > 0 && length != 3))
                return false;
            ++groups;
            if (next == std::string::npos)
                break;
            start = next + 1;
        }
        if (groups < 2 || run.find(group, point) != std::string::npos)
            return false;
    }
    std::string plain;
    for (char c : whole)
        if (IsDigit(c))
            plain += c;
    if (decimal) {
        // Always a point, whichever mark was typed, because from_chars ignores the locale.
        plain += '.';
        plain += run.substr(point + 1);
    }
    if (plain == "." || plain.empty())
        return false;
    *pPlain = plain;
    return true;
}

// Beyond a kilometre in any unit is a typing slip.
constexpr double kLargestMeasure = 1e6;

bool ToDouble(const std::string& plain, double* pValue)
{
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // The whole string has to be used up; a number out of range, such as "1e999", comes back as an
    // error code and is refused too.
    if (ec != std::errc() || ptr != plain.data() + plain.size() || !std::isfinite(value))
        return false;
    *pValue = value;
    return true;
}

// A whole measure: a number ("1,234.5", "1,5", "1.5e1"), a fraction ("1/2") or a whole
// number and a fraction ("1 1/2"), then a unit or nothing, and nothing else. No
// hexadecimal, no "nan" or "inf", nothing beyond the largest measure a box takes.
bool ReadMeasure(const char* pText, double* pValue, QV_MeasureUnit* pUnit)
{
    if (!pText)
        return false;
    const char* s = SkipBlanks(pText);
    bool negative = false;
    if (*s == '+' || *s == '-')
        negative = *s++ == '-';
    std::string run;
    // A mark is taken when a digit stands on either side of it or when it comes first. s[-1] is
    // read only once run holds something, so it never reaches before the text.
    while (IsDigit(*s) || ((*s == '.' || *s == ',') && (IsDigit(s[1]) || run.empty() || IsDigit(s[-1]))))
        run += *s++;
    // "5." reads as 5, as it always did.
    if (!run.empty() && (run.back() == '.' || run.back() == ',') && std::count_if(run.begin(), run.end(), [](char c) {
                                                                         return c == '.' || c == ',';
                                                                     }) == 1)
        run.pop_back();
    std::string plain;
    if (run.empty() || !PlainDigits(run, &plain))
        return false;
    // The e counts as an exponent only when digits follow; otherwise it is left for ReadUnit,
    // which knows no such unit.
    if ((*s == 'e' || *s == 'E') && (IsDigit(s[1]) || ((s[1] == '+' || s[1] == '-') && IsDigit(s[2])))) {
        plain += *s++;
        if (*s == '+' || *s == '-')
            plain += *s++;
        while (IsDigit(*s))
            plain += *s++;
    }
    double value = 0.0;
    if (!ToDouble(plain, &value))
        return false;
    // Only a number of plain digits may start a fraction: "1.5/2" is left with "/2" as its unit
    // and refused.
    const bool whole = plain.find_first_not_of("0123456789") == std::string::npos;
    // A fraction after a whole number: "1/2", "1 1/2".
    const auto readFraction = [](const char*& p, double* pFraction) {
        const char* q = SkipBlanks(p);
        std::string top, bottom;
        while (IsDigit(*q))
            top += *q++;
        q = SkipBlanks(q);
        if (top.empty() || *q != '/')
            return false;
        q = SkipBlanks(q + 1);
        while (IsDigit(*q))
            bottom += *q++;
        double a = 0, b = 0;
        if (bottom.empty() || !ToDouble(top, &a) || !ToDouble(bottom, &b) || b == 0)
            return false;
        *pFraction = a / b;
        p = q;
        return true;
    };
    if (whole) {
        const char* after = SkipBlanks(s);
        // "3/4 in" gives 3 / 4 = 0.75, with s left at the unit.
        if (*after == '/') {
            // The number read is the fraction's top.
            const char* q = SkipBlanks(after + 1);
            std::string bottom;
            while (IsDigit(*q))
                bottom += *q++;
            double b = 0;
            if (bottom.empty() || !ToDouble(bottom, &b) || b == 0)
                return false;
            value /= b;
            s = q;
        } else if (after != s && IsDigit(*after)) {
            double fraction = 0;
            if (!readFraction(s, &fraction) || fraction >= 1)
                return false;
            value += fraction;
        }
    }
    QV_MeasureUnit unit = QV_MeasureUnit::None;
    // The rest must be a single unit or blank, so a compound such as 6' 5" is no measure.
    if (!ReadUnit(s, &unit))
        return false;
    // The sign comes last so that it covers the fraction as well: "-1 1/2" is -1.5, not -0.5.
    if (negative)
        value = -value;
    // The limit applies to the number as written, before any conversion of units.
    if (!std::isfinite(value) || std::fabs(value) > kLargestMeasure)
        return false;
    *pValue = value;
    *pUnit = unit;
    return true;
}

} // namespace

// None stands for a null text, a blank one and an unknown word alike.
QV_MeasureUnit CQV_ControlEditBoxMeasure::ParseUnit(const char* pText)
{
    QV_MeasureUnit unit = QV_MeasureUnit::None;
    return pText && ReadUnit(pText, &unit) ? unit : QV_MeasureUnit::None;
}

namespace {
// A measure read whole by ReadMeasure; the box's own unit when none is written.
template <class T>
bool ParseWithUnit(const char* pText, T* pValue, QV_MeasureUnit* pUnit, QV_MeasureUnit boxUnit)
{
    double value = 0.0;
    QV_MeasureUnit unit = QV_MeasureUnit::None;
    if (!ReadMeasure(pText, &value, &unit))
        return false;
    if constexpr (std::is_integral_v<T>) {
        // Integers must be exact: "1.5e1" passes as 15, "1/2" fails. Negative values are refused
        // for unsigned types, since converting them from double would be undefined.
        if (value != std::floor(value) || (std::is_unsigned_v<T> && value < 0))
            return false;
    }
    if (pValue)
        *pValue = T(value);
    if (pUnit)
        *pUnit = unit != QV_MeasureUnit::None ? unit : boxUnit;
    return true;
}
} // namespace

bool CQV_ControlEditBoxMeasure::ParseValue(const char* pText, double* pValue, QV_MeasureUnit* pUnit) const
{
    return ParseWithUnit<double>(pText, pValue, pUnit, m_Unit);
}

bool CQV_ControlEditBoxMeasure::ParseSigned(const char* pText, int64_t* pValue, QV_MeasureUnit* pUnit) const
{
    return ParseWithUnit<int64_t>(pText, pValue, pUnit, m_Unit);
}

bool CQV_ControlEditBoxMeasure::ParseUnsigned(const char* pText, uint64_t* pValue, QV_MeasureUnit* pUnit) const
{
    return ParseWithUnit<uint64_t>(pText, pValue, pUnit, m_Unit);
}

double CQV_ControlEditBoxMeasure::Convert(QV_MeasureUnit from, QV_MeasureUnit to, double value) const
{
    if (from == to)
        return value;
    // Only inches, millimetres, centimetres and points convert; boxes in other
    // units take typed values over unchanged.
    if (to < QV_MeasureUnit::Inch || to > QV_MeasureUnit::Point || from < QV_MeasureUnit::Inch || from > QV_MeasureUnit::Foot)
        return value;
    if (from == QV_MeasureUnit::Percent)
        return value / 100.0 * m_LastValue;
    // Goes by way of inches: 2 ft is 24 inches, which is 609.6 in millimetres.
    return value * qv_measure_unit::InchesPer(from) / qv_measure_unit::InchesPer(to);
}

double CQV_ControlEditBoxMeasure::ConvertToUnit(QV_MeasureUnit unit, double value) const
{
    return Convert(unit, m_Unit, value);
}

bool CQV_ControlEditBoxMeasure::GetDoubleChecked(double* pValue)
{
    std::string text = GetTextStdString();
    // Only the first 63 bytes are parsed.
    if (text.size() > 63)
        text.resize(63);
    if (text.empty())
        return false;
    double value = 0.0;
    QV_MeasureUnit unit = m_Unit;
    if (!ParseValue(text.c_str(), &value, &unit))
        return false;
    if (unit != m_Unit) {
        // A length says nothing about a percentage, so a percent box takes only bare numbers and
        // percentages.
        if (m_Unit == QV_MeasureUnit::Percent)
            return false;
        value = ConvertToUnit(unit, value);
    }
    if (pValue)
        *pValue = value;
    return true;
}

void CQV_ControlEditBoxMeasure::SetUnits(int64_t code, bool convert)
{
    // A code past 32 bits shows no suffix; the box keeps its low bits.
    const QV_MeasureUnit unit = QV_MeasureUnit(int32_t(code));
    m_UnitText.SetString(int64_t(int32_t(code)) == code ? qv_measure_unit::Suffix(unit) : "");
    if (code == int64_t(m_Unit))
        return;
    // Without convert the text on show stays as it is, and the new suffix appears the next time a
    // value is shown.
    if (!convert) {
        m_Unit = unit;
        return;
    }
    double value = 0.0;
    // Has to run while m_Unit is still the old unit, because a number without a unit is read in
    // the box's unit. A field that gives no value just changes units.
    if (!GetDoubleChecked(&value)) {
        m_Unit = unit;
        return;
    }
    const QV_MeasureUnit old = m_Unit;
    m_Unit = unit;
    // From inches to millimetres, a field showing 1 is rewritten as 25.4 with the suffix stored
    // above.
    ShowValue(m_Width, m_Decimals, true, Convert(old, m_Unit, value));
}

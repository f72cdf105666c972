#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

#include "toolkit/ui/CQVNS_ControlEditBox_Impl.h"

namespace {
const char* UnitSuffix(int64_t unit)
{
    switch (unit) {
    case QV_UNIT_INCH:
        return "in";
    case QV_UNIT_MM:
        return "mm";
    case QV_UNIT_CM:
        return "cm";
    case QV_UNIT_POINT:
        return "pt";
    case QV_UNIT_PERCENT:
        // Doubled so that it survives the second formatting pass.
        return "%%";
    case QV_UNIT_METRE:
        return "m";
    case QV_UNIT_FOOT:
        return "ft";
    default:
        return "";
    }
}

// A length unit in inches; 0 for units that are no lengths.
double InchesPer(int32_t unit)
{
    switch (unit) {
    case QV_UNIT_INCH:
        return 1.0;
    case QV_UNIT_MM:
        return 1.0 / 25.4;
    case QV_UNIT_CM:
        return 1.0 / 2.54;
    case QV_UNIT_POINT:
        return 1.0 / 72.0;
    case QV_UNIT_METRE:
        return 1.0 / 0.0254;
    case QV_UNIT_FOOT:
        return 12.0;
    default:
        return 0.0;
    }
}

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
    SetUnits(QV_UNIT_INCH, false);
}

bool CQV_ControlEditBoxMeasure::SetTextRaw(const char* pText)
{
    CQVNS_ControlEditBox_Impl* impl = EditImpl();
    if (!impl)
        return false;
    impl->SetText(pText ? pText : "");
    return true;
}

bool CQV_ControlEditBoxMeasure::ReformatValue(bool notify)
{
    SetDouble(m_Width, m_Decimals, notify, m_LastValue);
    return true;
}

void CQV_ControlEditBoxMeasure::ShowValue(int64_t width, int64_t decimals, bool, double value)
{
    char format[32];
    if (width && decimals)
        std::snprintf(format, sizeof format, "%%%d.%df %s", int(width), int(decimals), m_UnitText.GetString());
    else if (width)
        std::snprintf(format, sizeof format, "%%%d.f %s", int(width), m_UnitText.GetString());
    else if (decimals)
        std::snprintf(format, sizeof format, "%%.%df %s", int(decimals), m_UnitText.GetString());
    else
        std::snprintf(format, sizeof format, "%%f %s", m_UnitText.GetString());
    SetTextRaw(FormatValue(format, value).c_str());
    m_LastValue = value;
}

void CQV_ControlEditBoxMeasure::SetDouble(int64_t width, int64_t decimals, bool notify, double value)
{
    m_Width = width;
    m_Decimals = decimals;
    ShowValue(width, decimals, notify, value);
}

void CQV_ControlEditBoxMeasure::SetInt(int64_t value, bool)
{
    char text[32];
    if (m_Unit == QV_UNIT_PERCENT)
        std::snprintf(text, sizeof text, "%d %%", int(value));
    else
        std::snprintf(text, sizeof text, "%d %s", int(value), m_UnitText.GetString());
    SetTextRaw(text);
    m_LastValue = double(value);
}

bool CQV_ControlEditBoxMeasure::SetText(const char* pText, bool)
{
    double value = 0.0;
    int32_t unit = m_Unit;
    // Text that is no measure leaves the last value standing.
    if (!ParseValue(pText, &value, &unit)) {
        ShowValue(m_Width, m_Decimals, true, m_LastValue);
        return true;
    }
    ShowValue(m_Width, m_Decimals, true, ConvertToUnit(unit, value));
    return true;
}

int32_t CQV_ControlEditBoxMeasure::ParseUnit(const char* pText)
{
    if (!pText)
        return QV_UNIT_NONE;
    while (*pText && std::isspace(static_cast<unsigned char>(*pText)))
        ++pText;
    if (!*pText)
        return QV_UNIT_NONE;
    if (pText[1]) {
        const std::string two(pText, 2);
        if (two == "in")
            return QV_UNIT_INCH;
        if (two == "cm")
            return QV_UNIT_CM;
        if (two == "mm")
            return QV_UNIT_MM;
        if (two == "pt")
            return QV_UNIT_POINT;
        if (two == "ft")
            return QV_UNIT_FOOT;
        // Failing those, the second character decides.
        return pText[1] == 'm' ? QV_UNIT_METRE : pText[1] == '%' ? QV_UNIT_PERCENT : QV_UNIT_NONE;
    }
    return pText[0] == 'm' ? QV_UNIT_METRE : pText[0] == '%' ? QV_UNIT_PERCENT : QV_UNIT_NONE;
}

namespace {
// A number read from the start of the text by the reader given, then the unit
// written after it (the box's own unit when none is).
template <class T, class Reader>
bool ParseWithUnit(const char* pText, Reader read, T* pValue, int32_t* pUnit, int32_t boxUnit)
{
    if (!pText)
        return false;
    char* end = nullptr;
    const T value = read(pText, &end);
    if (end == pText)
        return false;
    const int32_t unit = CQV_ControlEditBoxMeasure::ParseUnit(end);
    if (pValue)
        *pValue = value;
    if (pUnit)
        *pUnit = unit ? unit : boxUnit;
    return true;
}
} // namespace

namespace {
// A plain decimal number at the start of the text, '.' or ',' before the
// fraction whatever the locale; no hexadecimal, no "nan" or "inf". The end
// stays at the start when there is none, or when it is not finite or beyond
// the largest measure a box takes.
double ReadMeasureNumber(const char* p, char** pEnd)
{
    *pEnd = const_cast<char*>(p);
    const char* s = p;
    while (*s == ' ' || *s == '\t')
        ++s;
    std::string plain;
    if (*s == '+' || *s == '-')
        plain += *s++;
    const auto digits = [&s, &plain] {
        size_t n = 0;
        while (std::isdigit(static_cast<unsigned char>(*s))) {
            plain += *s++;
            ++n;
        }
        return n;
    };
    size_t n = digits();
    if ((*s == '.' || *s == ',') && std::isdigit(static_cast<unsigned char>(s[1]))) {
        plain += '.';
        ++s;
        n += digits();
    } else if ((*s == '.' || *s == ',') && n > 0) {
        ++s;
    }
    // "0x10" is no decimal number.
    if (n == 0 || *s == 'x' || *s == 'X')
        return 0.0;
    if ((*s == 'e' || *s == 'E') &&
        (std::isdigit(static_cast<unsigned char>(s[1])) ||
         ((s[1] == '+' || s[1] == '-') && std::isdigit(static_cast<unsigned char>(s[2]))))) {
        plain += *s++;
        if (*s == '+' || *s == '-')
            plain += *s++;
        digits();
    }
    // Beyond a kilometre in any unit is a typing slip.
    constexpr double kLargestMeasure = 1e6;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (ec != std::errc() || ptr != plain.data() + plain.size() || !std::isfinite(value) ||
        std::fabs(value) > kLargestMeasure)
        return 0.0;
    *pEnd = const_cast<char*>(s);
    return value;
}

// A whole number in decimal digits only.
template <class T>
T ReadMeasureWhole(const char* p, char** pEnd)
{
    const double value = ReadMeasureNumber(p, pEnd);
    if (*pEnd == p || value != std::floor(value) || (std::is_unsigned_v<T> && value < 0)) {
        *pEnd = const_cast<char*>(p);
        return T(0);
    }
    return T(value);
}
} // namespace

bool CQV_ControlEditBoxMeasure::ParseValue(const char* pText, double* pValue, int32_t* pUnit) const
{
    return ParseWithUnit<double>(pText, ReadMeasureNumber, pValue, pUnit, m_Unit);
}

bool CQV_ControlEditBoxMeasure::ParseSigned(const char* pText, int64_t* pValue, int32_t* pUnit) const
{
    return ParseWithUnit<int64_t>(pText, ReadMeasureWhole<int64_t>, pValue, pUnit, m_Unit);
}

bool CQV_ControlEditBoxMeasure::ParseUnsigned(const char* pText, uint64_t* pValue, int32_t* pUnit) const
{
    return ParseWithUnit<uint64_t>(pText, ReadMeasureWhole<uint64_t>, pValue, pUnit, m_Unit);
}

double CQV_ControlEditBoxMeasure::Convert(int32_t from, int32_t to, double value) const
{
    if (from == to)
        return value;
    // Only inches, millimetres, centimetres and points convert; boxes in other
    // units take typed values over unchanged.
    if (to < QV_UNIT_INCH || to > QV_UNIT_POINT || from < QV_UNIT_INCH || from > QV_UNIT_FOOT)
        return value;
    if (from == QV_UNIT_PERCENT)
        return value / 100.0 * m_LastValue;
    return value * InchesPer(from) / InchesPer(to);
}

double CQV_ControlEditBoxMeasure::ConvertToUnit(int32_t unit, double value) const
{
    return Convert(unit, m_Unit, value);
}

bool CQV_ControlEditBoxMeasure::GetDoubleChecked(double* pValue)
{
    std::string text = GetTextStdString();
    if (text.size() > 63)
        text.resize(63);
    if (text.empty())
        return false;
    double value = 0.0;
    int32_t unit = m_Unit;
    if (!ParseValue(text.c_str(), &value, &unit))
        return false;
    if (unit != m_Unit) {
        if (m_Unit == QV_UNIT_PERCENT)
            return false;
        value = ConvertToUnit(unit, value);
    }
    if (pValue)
        *pValue = value;
    return true;
}

void CQV_ControlEditBoxMeasure::SetUnits(int64_t unit, bool convert)
{
    m_UnitText.SetString(UnitSuffix(unit));
    if (unit == m_Unit)
        return;
    if (!convert) {
        m_Unit = int32_t(unit);
        return;
    }
    double value = 0.0;
    if (!GetDoubleChecked(&value)) {
        m_Unit = int32_t(unit);
        return;
    }
    const int32_t old = m_Unit;
    m_Unit = int32_t(unit);
    ShowValue(m_Width, m_Decimals, true, Convert(old, m_Unit, value));
}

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
#include "toolkit/ui/QV_MeasureUnit.h"

namespace {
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
    SetUnits(QV_MeasureUnit::Inch, false);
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
    if (m_Unit == QV_MeasureUnit::Percent)
        std::snprintf(text, sizeof text, "%d %%", int(value));
    else
        std::snprintf(text, sizeof text, "%d %s", int(value), m_UnitText.GetString());
    SetTextRaw(text);
    m_LastValue = double(value);
}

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

QV_MeasureUnit CQV_ControlEditBoxMeasure::ParseUnit(const char* pText)
{
    if (!pText)
        return QV_MeasureUnit::None;
    while (*pText && std::isspace(static_cast<unsigned char>(*pText)))
        ++pText;
    if (!*pText)
        return QV_MeasureUnit::None;
    if (pText[1]) {
        const std::string two(pText, 2);
        if (two == "in")
            return QV_MeasureUnit::Inch;
        if (two == "cm")
            return QV_MeasureUnit::Cm;
        if (two == "mm")
            return QV_MeasureUnit::Mm;
        if (two == "pt")
            return QV_MeasureUnit::Point;
        if (two == "ft")
            return QV_MeasureUnit::Foot;
        // Failing those, the second character decides.
        return pText[1] == 'm' ? QV_MeasureUnit::Metre : pText[1] == '%' ? QV_MeasureUnit::Percent : QV_MeasureUnit::None;
    }
    return pText[0] == 'm' ? QV_MeasureUnit::Metre : pText[0] == '%' ? QV_MeasureUnit::Percent : QV_MeasureUnit::None;
}

namespace {
// A number read from the start of the text by the reader given, then the unit
// written after it (the box's own unit when none is).
template <class T, class Reader>
bool ParseWithUnit(const char* pText, Reader read, T* pValue, QV_MeasureUnit* pUnit, QV_MeasureUnit boxUnit)
{
    if (!pText)
        return false;
    char* end = nullptr;
    const T value = read(pText, &end);
    if (end == pText)
        return false;
    const QV_MeasureUnit unit = CQV_ControlEditBoxMeasure::ParseUnit(end);
    if (pValue)
        *pValue = value;
    if (pUnit)
        *pUnit = unit != QV_MeasureUnit::None ? unit : boxUnit;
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

bool CQV_ControlEditBoxMeasure::ParseValue(const char* pText, double* pValue, QV_MeasureUnit* pUnit) const
{
    return ParseWithUnit<double>(pText, ReadMeasureNumber, pValue, pUnit, m_Unit);
}

bool CQV_ControlEditBoxMeasure::ParseSigned(const char* pText, int64_t* pValue, QV_MeasureUnit* pUnit) const
{
    return ParseWithUnit<int64_t>(pText, ReadMeasureWhole<int64_t>, pValue, pUnit, m_Unit);
}

bool CQV_ControlEditBoxMeasure::ParseUnsigned(const char* pText, uint64_t* pValue, QV_MeasureUnit* pUnit) const
{
    return ParseWithUnit<uint64_t>(pText, ReadMeasureWhole<uint64_t>, pValue, pUnit, m_Unit);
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
    return value * qv_measure_unit::InchesPer(from) / qv_measure_unit::InchesPer(to);
}

double CQV_ControlEditBoxMeasure::ConvertToUnit(QV_MeasureUnit unit, double value) const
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
    QV_MeasureUnit unit = m_Unit;
    if (!ParseValue(text.c_str(), &value, &unit))
        return false;
    if (unit != m_Unit) {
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
    if (!convert) {
        m_Unit = unit;
        return;
    }
    double value = 0.0;
    if (!GetDoubleChecked(&value)) {
        m_Unit = unit;
        return;
    }
    const QV_MeasureUnit old = m_Unit;
    m_Unit = unit;
    ShowValue(m_Width, m_Decimals, true, Convert(old, m_Unit, value));
}

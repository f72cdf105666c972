#pragma once
// Attribute helpers shared by the project-file element writers and readers and the
// cartridge objects.

#include <strings.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string>

#include "toolkit/core/CQV_String.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/core/CQV_Color.h"

namespace mivo_vesk {

inline bool NameIs(const CQV_String& name, const char* pText)
{
    return name.GetString() && !std::strcmp(name.GetString(), pText);
}

// 2 to 5 for the body elements "mivo2_data" ... "mivo5_data", 0 for any other name.
inline int BodyVersion(const CQV_String& name)
{
    const char* text = name.GetString();
    if (!text || std::strlen(text) != 10 || std::strncmp(text, "mivo", 4) || std::strcmp(text + 5, "_data"))
        return 0;
    return text[4] >= '2' && text[4] <= '5' ? text[4] - '0' : 0;
}

// Calls f(child, name) for each element child in order; with pOnly, only for children
// of that name.
template <class F>
void ForEachChild(const CQV_XmlNodeHandle& e, const char* pOnly, F&& f)
{
    CQV_XmlElementList children;
    e.GetChildElements(children);
    for (int64_t i = 0; i < children.GetCount(); ++i) {
        CQV_XmlElement child;
        CQV_String name;
        if (!children.GetElement(i, child) || !child.GetName(name))
            continue;
        if (pOnly && !NameIs(name, pOnly))
            continue;
        f(child, name);
    }
}

// ` name="`; the caller writes the value and the closing quote.
inline void AttrStart(CQV_XmlWriter& w, const char* pName)
{
    w.WriteAttrStart(pName);
}

inline void AttrText(CQV_XmlWriter& w, const char* pName, const CQV_String& value)
{
    w.WriteAttrText(pName, value.GetString());
}

// The same for a C text, without copying it into a string first.
inline void AttrText(CQV_XmlWriter& w, const char* pName, const char* pValue)
{
    w.WriteAttrText(pName, pValue);
}

inline void AttrLong(CQV_XmlWriter& w, const char* pName, long long value)
{
    w.WriteAttrInteger(pName, value);
}

inline void AttrULong(CQV_XmlWriter& w, const char* pName, unsigned long value)
{
    w.WriteAttrUnsigned(pName, value);
}

// The shortest text that reads back as the same double: values survive a save and
// reload unchanged.
inline void AttrReal(CQV_XmlWriter& w, const char* pName, double value)
{
    w.WriteAttrShortest(pName, value);
}

inline void AttrBool(CQV_XmlWriter& w, const char* pName, bool value)
{
    w.WriteAttrBool(pName, value);
}

inline void AttrColor(CQV_XmlWriter& w, const char* pName, const CQV_Color& value)
{
    AttrStart(w, pName);
    w.WriteColor(value);
    w.WriteText("\"");
}

// The attribute's text as the parser left it; false when absent. Most values are read
// without a copy; one the parser kept in pieces goes the general way.
inline bool GetAttrRaw(const CQV_XmlNodeHandle& e, const char* pName, std::string& scratch, const char*& out)
{
    out = e.PeekAttribute(pName);
    if (out)
        return true;
    CQV_XmlAttribute a;
    if (!e.GetAttribute(pName, a))
        return false;
    scratch = a.m_Value.GetString() ? a.m_Value.GetString() : "";
    out = scratch.c_str();
    return true;
}

inline bool GetAttr(const CQV_XmlNodeHandle& e, const char* pName, std::string& out)
{
    std::string scratch;
    const char* v = nullptr;
    if (!GetAttrRaw(e, pName, scratch, v))
        return false;
    out = v;
    return true;
}

inline bool GetAttrText(const CQV_XmlNodeHandle& e, const char* pName, CQV_String& out)
{
    std::string scratch;
    const char* v = nullptr;
    if (!GetAttrRaw(e, pName, scratch, v))
        return false;
    out.SetString(v);
    return true;
}

// Integers with base 0 (decimal, "0x" hexadecimal, leading-0 octal); what does not
// parse reads as 0.
inline bool GetAttrLong(const CQV_XmlNodeHandle& e, const char* pName, long& out)
{
    std::string scratch;
    const char* v = nullptr;
    if (!GetAttrRaw(e, pName, scratch, v))
        return false;
    out = std::strtol(v, nullptr, 0);
    return true;
}

inline bool GetAttrULong(const CQV_XmlNodeHandle& e, const char* pName, unsigned long& out)
{
    std::string scratch;
    const char* v = nullptr;
    if (!GetAttrRaw(e, pName, scratch, v))
        return false;
    out = std::strtoul(v, nullptr, 0);
    return true;
}

// "." whatever the locale; the leading number of the text, 0 when there is none.
inline bool GetAttrReal(const CQV_XmlNodeHandle& e, const char* pName, double& out)
{
    std::string scratch;
    const char* v = nullptr;
    if (!GetAttrRaw(e, pName, scratch, v))
        return false;
    while (*v == ' ' || *v == '\t' || *v == '\n' || *v == '\r')
        ++v;
    if (*v == '+')
        ++v;
    double d = 0.0;
    if (std::from_chars(v, v + std::strlen(v), d).ec != std::errc())
        d = 0.0;
    out = d;
    return true;
}

// A masking key: whole numbers with base prefixes, or an exponent form ("4.1e3"),
// reduced to 32 bits; what does not parse reads as 0.
inline bool GetAttrKey(const CQV_XmlNodeHandle& e, const char* pName, uint32_t& out)
{
    std::string scratch;
    const char* v = nullptr;
    if (!GetAttrRaw(e, pName, scratch, v))
        return false;
    const bool hex = std::strchr(v, 'x') || std::strchr(v, 'X');
    if (!hex && (std::strpbrk(v, "eE."))) {
        double d = 0.0;
        GetAttrReal(e, pName, d);
        out = std::isfinite(d) && d >= 0.0 && d < 4294967296.0 ? static_cast<uint32_t>(d) : 0u;
    } else {
        out = static_cast<uint32_t>(std::strtoul(v, nullptr, 0));
    }
    return true;
}

inline bool GetAttrBool(const CQV_XmlNodeHandle& e, const char* pName, bool& out)
{
    std::string scratch;
    const char* v = nullptr;
    if (!GetAttrRaw(e, pName, scratch, v))
        return false;
    out = strcasecmp(v, "true") == 0;
    return true;
}

inline bool GetAttrColor(const CQV_XmlNodeHandle& e, const char* pName, CQV_Color& out)
{
    CQV_XmlAttribute a;
    return e.GetAttribute(pName, a) && a.GetValueColor(out);
}

// Packed colours: 0xFF000000 + blue << 16 + green << 8 + red; the high byte is ignored.
inline CQV_Color ColorFromPacked(unsigned long packed)
{
    CQV_Color c;
    c.SetPackedRgb(static_cast<uint32_t>(packed));
    return c;
}

// The raw-pixel picture forms take their size from the file: no side beyond this, and
// no more pixels than this, is made into a picture.
constexpr long kRawImageMaxSide = 30000;
constexpr long long kRawImageMaxPixels = 16LL * 1024 * 1024;

// True when the "img_w", "img_h" (1 when missing) and "img_d" (when given: 8, 24 or 32
// bits) of a raw-pixel element name a picture that may be made.
inline bool RawPixelSizesAllowed(const CQV_XmlNodeHandle& e)
{
    long w = 1, h = 1, d = 0;
    GetAttrLong(e, "img_w", w);
    GetAttrLong(e, "img_h", h);
    if (w < 1 || h < 1 || w > kRawImageMaxSide || h > kRawImageMaxSide ||
        static_cast<long long>(w) * h > kRawImageMaxPixels)
        return false;
    return !GetAttrLong(e, "img_d", d) || d == 8 || d == 24 || d == 32;
}

}  // namespace mivo_vesk

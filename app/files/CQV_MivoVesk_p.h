/*
 * Writes and reads single XML attributes for the project-file code. The writers put down a space,
 * the name and an opening quote through AttrStart, then the value and the closing quote, so they
 * must be called while an element's start tag is still open. The readers return false for a
 * missing attribute and leave the caller's variable alone, which lets callers preset a default and
 * ignore the result.
 */
#pragma once
// Attribute helpers shared by the project-file element writers and readers.

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#include "toolkit/core/CQV_String.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/graphics/CQV_Color.h"

namespace mivo_vesk {

// A name without a string matches nothing; the test also keeps a null pointer away from strcmp.
inline bool NameIs(const CQV_String& name, const char* pText)
{
    return name.GetString() && !std::strcmp(name.GetString(), pText);
}

// ` name="`; the caller writes the value and the closing quote.
inline void AttrStart(CQV_XmlWriter& w, const char* pName)
{
    w.WriteText(" ");
    w.WriteText(pName);
    w.WriteText("=\"");
}

// The value is escaped but the attribute name is written as it stands, so names have to be plain
// XML names.
inline void AttrText(CQV_XmlWriter& w, const char* pName, const CQV_String& value)
{
    AttrStart(w, pName);
    w.WriteEscapedText(value);
    w.WriteText("\"");
}

inline void AttrLong(CQV_XmlWriter& w, const char* pName, long long value)
{
    AttrStart(w, pName);
    w << value;
    w.WriteText("\"");
}

inline void AttrULong(CQV_XmlWriter& w, const char* pName, unsigned long value)
{
    AttrStart(w, pName);
    w << value;
    w.WriteText("\"");
}

// The shortest text that reads back as the same double: values survive a save and
// reload unchanged.
inline void AttrReal(CQV_XmlWriter& w, const char* pName, double value)
{
    char buffer[64];
    // One byte is kept free for the terminator, which to_chars does not write. The shortest form
    // keeps files small: 0.1 is stored as 0.1, not with seventeen digits.
    auto result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value);
    *result.ptr = 0;
    AttrStart(w, pName);
    w.WriteText(buffer);
    w.WriteText("\"");
}

inline void AttrBool(CQV_XmlWriter& w, const char* pName, bool value)
{
    AttrStart(w, pName);
    w.WriteText(value ? "true" : "false");
    w.WriteText("\"");
}

inline void AttrColor(CQV_XmlWriter& w, const char* pName, const CQV_Color& value)
{
    AttrStart(w, pName);
    w.WriteColor(value);
    w.WriteText("\"");
}

inline bool GetAttr(const CQV_XmlNodeHandle& e, const char* pName, std::string& out)
{
    CQV_XmlAttribute a;
    if (!e.GetAttribute(pName, a))
        return false;
    CQV_String decoded;
    a.GetValueDecoded(decoded);
    // An attribute that is present but has no text gives an empty string and true, so callers can
    // tell it from a missing one.
    out = decoded.GetString() ? decoded.GetString() : "";
    return true;
}

inline bool GetAttrText(const CQV_XmlNodeHandle& e, const char* pName, CQV_String& out)
{
    std::string s;
    if (!GetAttr(e, pName, s))
        return false;
    out = s.c_str();
    return true;
}

inline bool GetAttrLong(const CQV_XmlNodeHandle& e, const char* pName, long& out)
{
    CQV_XmlAttribute a;
    if (!e.GetAttribute(pName, a))
        return false;
    out = a.GetValueLong(0);
    return true;
}

inline bool GetAttrULong(const CQV_XmlNodeHandle& e, const char* pName, unsigned long& out)
{
    CQV_XmlAttribute a;
    if (!e.GetAttribute(pName, a))
        return false;
    out = a.GetValueULong(0);
    return true;
}

inline bool GetAttrReal(const CQV_XmlNodeHandle& e, const char* pName, double& out)
{
    CQV_XmlAttribute a;
    if (!e.GetAttribute(pName, a))
        return false;
    out = a.GetValueDouble(0.0);
    return true;
}

inline bool GetAttrBool(const CQV_XmlNodeHandle& e, const char* pName, bool& out)
{
    CQV_XmlAttribute a;
    if (!e.GetAttribute(pName, a))
        return false;
    out = a.GetValueBool();
    return true;
}

// False covers both a missing attribute and a value that GetValueColor rejects.
inline bool GetAttrColor(const CQV_XmlNodeHandle& e, const char* pName, CQV_Color& out)
{
    CQV_XmlAttribute a;
    return e.GetAttribute(pName, a) && a.GetValueColor(out);
}

// Packed colours: 0xFF000000 + blue << 16 + green << 8 + red; the high byte is ignored.
inline CQV_Color ColorFromPacked(unsigned long packed)
{
    // For example 0xFF00FF00 gives green 255 with red and blue 0.
    CQV_Color c;
    c.SetPackedRgb(static_cast<uint32_t>(packed));
    return c;
}

}  // namespace mivo_vesk

#pragma once
// Attribute reading and writing shared by the cartridge objects.

#include <cmath>
#include <string>

#include "app/files/common/CQV_MivoVesk_p.h"

namespace cricut_xml {

// Values past these never come from a real design; a file carrying them is damaged or
// hostile, and the outline maths would overflow floats with them.
constexpr double kLargest = 1.0e6;

// A number of the element, kept within the range above; false (out untouched) when
// absent or not a finite number.
inline bool ReadDouble(const CQV_XmlNodeHandle& e, const char* name, double& out)
{
    double v = 0.0;
    if (!mivo_vesk::GetAttrReal(e, name, v) || !std::isfinite(v))
        return false;
    out = v > kLargest ? kLargest : v < -kLargest ? -kLargest : v;
    return true;
}

inline bool ReadBool(const CQV_XmlNodeHandle& e, const char* name, bool& out)
{
    return mivo_vesk::GetAttrBool(e, name, out);
}

inline void AttrNumber(CQV_XmlWriter& w, const char* name, double value)
{
    mivo_vesk::AttrStart(w, name);
    w << value;
    w.WriteText("\"");
}

inline const char* StyleName(uint32_t style)
{
    static const char* const kNames[] = {"normal", "shadow", "blackout", "shadow_blackout", "mixed"};
    return style < 5 ? kNames[style] : "";
}

// The style of a name; -1 for any other text.
inline int StyleOfName(const std::string& name)
{
    for (uint32_t s = 0; s < 5; ++s)
        if (name == StyleName(s))
            return static_cast<int>(s);
    return -1;
}

}  // namespace cricut_xml

#pragma once
// Small XML helpers shared by the undo action and its items.

#include <cstdio>
#include <cstring>
#include <string>

#include "toolkit/core/CQV_String.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"

inline bool UndoNameIs(const CQV_XmlElement& element, const char* pName)
{
    CQV_String name;
    return element.GetName(name) && std::strcmp(name.GetString(), pName) == 0;
}

// Calls fn on each child element until it answers false; false when the children could
// not be listed or fn stopped.
template <class Fn>
bool UndoForEachChild(const CQV_XmlNodeHandle& parent, Fn&& fn)
{
    CQV_XmlElementList list;
    if (!parent.GetChildElements(list))
        return false;
    for (int64_t i = 0; i < list.GetCount(); ++i) {
        CQV_XmlElement child;
        if (list.GetElement(i, child) && !fn(child))
            return false;
    }
    return true;
}

inline long UndoAttrLong(const CQV_XmlElement& element, const char* pName, long fallback)
{
    CQV_XmlAttribute attribute;
    return element.GetAttribute(pName, attribute) ? attribute.GetValueLong(fallback) : fallback;
}

inline bool UndoAttrDouble(const CQV_XmlElement& element, const char* pName, double& out)
{
    CQV_XmlAttribute attribute;
    if (!element.GetAttribute(pName, attribute))
        return false;
    out = attribute.GetValueDouble(0.0);
    return true;
}

// ` name="value"` with an integer.
inline void UndoWriteLong(CQV_XmlWriter& writer, const char* pName, long long value)
{
    writer.WriteText(" ");
    writer.WriteText(pName);
    writer.WriteText("=\"");
    writer << value;
    writer.WriteText("\"");
}

// Doubles keep every digit: an undo must put back exactly what was there.
inline std::string UndoDoubleText(double value)
{
    char text[40];
    std::snprintf(text, sizeof(text), "%.17g", value);
    return text;
}

inline void UndoWriteDouble(CQV_XmlWriter& writer, const char* pName, double value)
{
    writer.WriteText(" ");
    writer.WriteText(pName);
    writer.WriteText("=\"");
    writer.WriteText(UndoDoubleText(value).c_str());
    writer.WriteText("\"");
}

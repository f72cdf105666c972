#pragma once
// The shown and locked state of every object under a root, as text: a command that
// hides, shows, locks or unlocks compares it before and after to tell whether it
// changed the page (and so is an undo step).

#include <string>

#include "app/document/CQV_MivoObject.h"

inline void Mivo_AppendObjectFlags(const CQV_MivoObject* object, std::string& out)
{
    if (!object)
        return;
    out += object->m_Visible ? 'v' : 'h';
    out += object->m_Locked ? 'l' : 'u';
    out += '(';
    for (const CQV_MivoObject* child : object->m_Children)
        Mivo_AppendObjectFlags(child, out);
    out += ')';
}

inline std::string Mivo_ObjectFlags(const CQV_MivoObject* root)
{
    std::string out;
    Mivo_AppendObjectFlags(root, out);
    return out;
}

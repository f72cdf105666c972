#pragma once
// The characters of a text object as one string (one byte each: the tests type ASCII).

#include <string>

#include "app/document/CQV_MivoObjectText.h"

namespace mivora_test {

inline std::string TextCharacters(const CQV_MivoObjectGroupText* t)
{
    std::string s;
    for (int64_t i = 0; i < t->GetGlyphCount(); ++i)
        s += char(t->GetGlyph(i)->m_Character);
    return s;
}

} // namespace mivora_test

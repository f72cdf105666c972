#pragma once
// The character browser's shapes of one font: a glyph for each character the font
// draws, built once and owned by the font reference.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/document/CQV_MivoFontRef.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "toolkit/core/CQV_String.h"

class CQV_MivoGlyphShapeCache {
public:
    CQV_String m_FontName;
    CQV_MivoFontRef m_Font;
    std::vector<std::unique_ptr<CQV_MivoObjectGlyph>> m_Glyphs;

    // The characters are the font's own set, or the codes 0 to 254 without the flag.
    // Characters without an outline, and repeats of the outline kept before them (a
    // font's missing-glyph box), are left out.
    bool Build(CQV_MivoFontRef& font, CQV_MivoLibraryContext* context, bool useCharacterSet)
    {
        m_Glyphs.clear();
        m_FontName = font.m_Name;
        m_Font = font;
        std::vector<uint16_t> codes;
        if (useCharacterSet) {
            CQV_MivoFontCharacterSet* set = m_Font.GetCharacterSet();
            const long n = set->Build(m_Font);
            for (long i = 0; i < n; ++i)
                codes.push_back(set->GetAt(i));
        } else {
            for (uint16_t c = 0; c < 255; ++c)
                codes.push_back(c);
        }
        for (uint16_t c : codes) {
            QV_TEXT_LAYOUT params;
            params.character = c;
            params.font = &m_Font;
            params.context = context;
            auto glyph = std::make_unique<CQV_MivoObjectGlyph>();
            if (!glyph->BuildOutline(params) || glyph->GetSubPathCount() == 0)
                continue;
            if (!m_Glyphs.empty() && glyph->IsSameOutline(m_Glyphs.back().get()))
                continue;
            m_Glyphs.push_back(std::move(glyph));
        }
        return true;
    }
};

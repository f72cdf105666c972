#pragma once
// Shared fixtures of the font, glyph and text tests: the installed test fonts and
// glyph builders.

#include <memory>
#include <string>

#include "app/document/CQV_MivoFontRef.h"
#include "app/document/CQV_MivoObjectGlyph.h"

inline const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const char* kDejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline const char* kLiberationSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

inline CQV_MivoFontRef& DejaVuFont()
{
    static CQV_MivoFontRef* font = [] {
        auto* f = new CQV_MivoFontRef();
        f->SetFontFile(CQV_Path(kDejaVuSans));
        return f;
    }();
    return *font;
}

// A glyph of DejaVu Sans at size 1.0 (one inch per em); null when it did not build.
inline CQV_MivoObjectGlyph* NewGlyph(uint16_t c, CQV_MivoFontRef* font = nullptr, int type = 0, double size = 1.0)
{
    QV_TEXT_LAYOUT p;
    p.character = c;
    p.font = font ? font : &DejaVuFont();
    p.glyphType = type;
    p.fontSize = size;
    auto* g = new CQV_MivoObjectGlyph();
    if (!g->BuildOutline(p)) {
        delete g;
        return nullptr;
    }
    return g;
}

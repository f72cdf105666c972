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

#include <gtest/gtest.h>

#include "app/document/CQV_MivoObjectText.h"

// Types a string into a text the way the page does: AddGlyph, then the pending size.
inline void Type(CQV_MivoObjectGroupText& text, const std::string& s, double size = 1.0, CQV_MivoFontRef* font = nullptr)
{
    for (char c : s) {
        CQV_MivoObjectGlyph* g = NewGlyph(static_cast<uint8_t>(c), font, text.m_TextKind, size);
        ASSERT_TRUE(g);
        ASSERT_TRUE(text.AddGlyph(g, nullptr));
        text.UpdateName();
        text.ApplyPendingFontSize(g);
    }
}

#include "app/document/CQV_MivoData.h"

// Makes a fresh document the current one of the application's document list for the
// test's lifetime, so that the text insertion point has an owner.
struct ScopedTextDocument {
    CQV_MivoDataList* list = nullptr;
    CQV_MivoData* document = nullptr;
    ScopedTextDocument(double x = 0.0, double y = 0.0)
    {
        list = Mivo_FindDataList(nullptr);
        if (!list)
            list = Mivo_CreateDataList(nullptr);
        document = new CQV_MivoData(list);
        list->m_Documents.push_back(document);
        list->m_pCurrentDocument = document;
        document->SetTextInsertPoint(x, y);
    }
    ~ScopedTextDocument() { Mivo_DeleteDataList(nullptr); }
    CQV_Point<double> InsertPoint() const
    {
        CQV_Point<double> p;
        document->GetTextInsertPoint(&p.x, &p.y);
        return p;
    }
};

/*
 * Swaps a text for a group of per-glyph pieces; as a template, its body has to be visible wherever
 * it is called with a new callable.
 */
#pragma once
// The text replacement shared by the chop and the crop-all.

#include "app/operations/CQV_MivoObjectUtilsChop.h"
#include "app/operations/CQV_MivoObjectUtils_p.h"

namespace mivo_ops {

template <typename Make>
bool ReplaceTextByPieces(CQV_MivoObject* text, const CQV_Rect<double>& r, Make make)
{
    CQV_MivoObject* parent = text->m_pParent;
    if (!parent)
        return false;
    CQV_MivoObject* group = NewGroup();
    const std::vector<CQV_MivoObject*> glyphs = text->m_Children;
    for (CQV_MivoObject* g : glyphs) {
        if (!BoundsOverlap(g->m_Bounds, r))
            continue;
        if (CQV_MivoObject* piece = make(g)) {
            CopyAttributes(g, piece, 0x113);
            group->AddChild(piece);
        }
    }
    // The index is read while the text is still a child. The group goes in even if no glyph gave a
    // piece.
    parent->InsertChild(group, parent->GetChildIndex(text));
    text->RemoveFromParent();
    delete text;
    return true;
}

}  // namespace mivo_ops

#pragma once
// Shared parts of the effect companions: the common steps of their clones, and the
// colour and width of their outlines in cut-colour drawing.

#include "app/document/CQV_MivoDrawFlags_p.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPen.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

// Copies onto a new companion what every companion clone takes: flag 2 the unique id,
// the z identifiers, flag 1 geometry, bounds and transform, the fill colour, and with
// attribute flag 0x10 name and library. Answers the companion.
template <typename T>
T* Mivo_CloneCompanionBase(const CQV_MivoObject& from, T* n, int flags, int attrFlags)
{
    if (flags & 2)
        n->m_UniqueId = from.m_UniqueId;
    n->m_Ids = from.m_Ids;
    if (flags & 1) {
        n->m_PathList.AppendPaths(&from.m_PathList, 0);
        n->m_Bounds = from.m_Bounds;
        n->m_NodeBounds = from.m_NodeBounds;
        n->SetTransform(from.m_Transform, kMivoXfStore);
    } else {
        n->RefreshTransform(0);
    }
    n->SetFillColor(from.m_FillColor);
    if (attrFlags & 0x10) {
        n->m_Name = from.m_Name;
        n->m_Library = from.m_Library;
    }
    return n;
}

// By the companion's cut/draw type: 0 red, 2 green, 1 the pen's halo (blue without
// it), others green.
inline void Mivo_SetCompanionCutColour(CQV_MivoGfxContext& ctx, const CQV_MivoObject& o, uint64_t flags)
{
    const double scale = ctx.m_fScale > 0.0 ? ctx.m_fScale : 1.0;
    switch (o.m_CutDrawType) {
    case 0: ctx.SetColor(0x0000FF); ctx.SetLineWidth(1.0 / scale); break;
    case 2: ctx.SetColor(0x00FF00); ctx.SetLineWidth(1.0 / scale); break;
    case 1:
        if (flags & mivo_draw_flags::kNoPenHalo) {
            ctx.SetColor(0xFF0000);
        } else {
            ctx.SetLineWidth(10.0 / scale);
            ctx.SetColorRGBAlpha(o.m_pPen ? o.m_pPen->m_Color : o.m_StrokeColor, 0.6);
        }
        break;
    default: ctx.SetColor(0x00FF00); break;
    }
}

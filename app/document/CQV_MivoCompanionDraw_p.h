#pragma once
// Colour and width of companion outlines in cut-colour drawing, by the companion's
// cut/draw type: 0 red, 2 green, 1 the pen's halo (blue without it), others green.

#include "app/document/CQV_MivoDrawFlags_p.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPen.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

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

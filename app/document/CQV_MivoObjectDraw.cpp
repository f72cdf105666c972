// The one drawing operation every view, preview, thumbnail and print goes through.
#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoDrawFlags_p.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPen.h"
#include "app/document/CQV_MivoStroke.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

namespace {

using namespace mivo_draw_flags;

// Callers divide by the result, so a zero or negative context scale counts as 1. A length divided
// by it comes out in device pixels: at scale 4, 1.0 / scale is 0.25 units.
double ContextScale(const CQV_MivoGfxContext& c) { return c.m_fScale > 0.0 ? c.m_fScale : 1.0; }

// An object's size in inches (zero taken as one) fitted, centred and at its aspect ratio,
// into a pixel rectangle at 96 per inch: the scale and the offset that places it.
struct FitInRect {
    double w, h;        // object size, inches
    double boxW, boxH;  // rectangle size, inches
    double scale, dx, dy;
};

// Take a 4 by 2 inch object at x 1, y 0 and a rectangle of 192 by 192 pixels at the origin: W and
// H are 2, s is 0.5, leftX is 0 and leftY is 0.5, so dx is -96 and dy is 96.
FitInRect FitObject(const CQV_MivoObject& o, const CQV_Rect<long>& rect)
{
    double w = 0, h = 0, x = 0, y = 0;
    o.GetSize(&w, &h);
    if (w == 0.0)
        w = 1.0;
    if (h == 0.0)
        h = 1.0;
    o.GetPosition(&x, &y);
    const double W = (rect.right - rect.left) / 96.0, H = (rect.bottom - rect.top) / 96.0;
    double drawnW = W;
    // Full width is tried first; if the height that follows from it overflows, the height decides.
    // A 1 by 2 inch object in a 2 by 2 inch box would need 4 inches of height, so drawnW becomes
    // 1.
    if (h / w * W > H)
        drawnW = w / h * H;
    const double s = drawnW / w;
    const double leftX = (W - w * s) / 2.0, leftY = (H - h * s) / 2.0;
    // The offsets are divided by the scale because the callers translate after they scale. The
    // object's own position is taken off so that its corner, not the page origin, lands in the
    // rectangle.
    return {w, h, W, H, s, (rect.left / 96.0 + leftX) * 96.0 / s - x * 96.0,
            (rect.top / 96.0 + leftY) * 96.0 / s - y * 96.0};
}

// Adds one sub-path to the context's path: anchors give lines, a control node starts a
// cubic through the next control and the following anchor.
void BuildSubPath(CQV_MivoGfxContext& ctx, const CQV_MivoSubPath* sp)
{
    const auto& p = sp->m_Points;
    int64_t n = static_cast<int64_t>(p.size());
    // A provisional sub-path is drawn without its last three points; the marker loop in Draw
    // leaves out the same three. With fewer than three points n goes negative, and the signed
    // comparison below then returns with nothing added.
    if (sp->m_Provisional)
        n -= 3;
    int64_t i = 0;
    // A path has to start on an anchor, so leading control points are passed over.
    while (i < n && p[i]->IsControlPoint())
        ++i;
    if (i >= n)
        return;
    ctx.MoveTo(p[i]->x, p[i]->y);
    ++i;
    while (i < n) {
        if (p[i]->IsControlPoint()) {
            // A cubic takes three points. When fewer are left the rest is dropped, which also
            // keeps p[i + 2] inside the list.
            if (n - i < 3)
                break;
            ctx.CurveTo(p[i]->x, p[i]->y, p[i + 1]->x, p[i + 1]->y, p[i + 2]->x, p[i + 2]->y);
            i += 3;
        } else {
            ctx.LineTo(p[i]->x, p[i]->y);
            ++i;
        }
    }
    if (sp->m_Closed)
        ctx.ClosePath();
}

// Draw asks this for the path and again for the node markers, so a sub-path that is left out shows
// no nodes either.
bool SkipEnclosed(const CQV_MivoObject* o, const CQV_MivoSubPath* sp)
{
    return sp->m_State == 2 && (o->m_Style == 2 || o->m_Style == 3);
}

} // namespace

// Works through filters, companions, path, fill, stroke and node markers in that order and returns
// 0 in each case. A replaces the fill colour under kFillOverride, B the stroke colour under
// kStrokeOverride. F is rewritten on the way, so later tests see the reduced flags, not the
// caller's. Once SaveState has run, an early exit must restore the state first.
int CQV_MivoObject::Draw(CQV_MivoGfxContext& ctx, uint64_t F, const CQV_Color* A, const CQV_Color* B)
{
    if ((F & kSelectedOnly) && !IsSelected())
        return 0;
    if ((F & kUnselectedOnly) && IsSelected())
        return 0;
    if ((F & kSkipScore) && m_CutDrawType == 2)
        return 0;
    if (!(F & kIncludeHidden) && !IsVisible())
        return 0;
    // With a line style, a request for stroke or fill becomes stroke alone, so such an object is
    // not filled even when only its fill was asked for.
    if (HasLineStyle() && (F & (kStroke | kFill)))
        F = (F & ~(kStroke | kFill)) | kStroke;

    if (!(F & kNoCompanions)) {
        // The stones are drawn in place of the object. With kIncludeHidden or kKeepRhinestones the
        // object itself is drawn, reduced to a stroke further down.
        if (m_pRhinestone && !(F & (kIncludeHidden | kKeepRhinestones))) {
            // A colour asked for (a shadow) wins over the stones' own.
            const CQV_Color own = ((F & kFillOverride) && A) ? *A : m_FillColor;
            m_pRhinestone->Draw(ctx, F, &own, &own);
            return 0;
        }
        if (!(F & kOutline)) {
            // The first companion present stands in for the object and ends the call. Under
            // kOutline this is passed over and the object's own path is drawn.
            for (CQV_MivoObject* c : {m_pLattice, m_pLineFill, m_pPierce})
                if (c) {
                    c->Draw(ctx, F, A, B);
                    return 0;
                }
        }
        if (m_pRhinestone && (F & (kStroke | kFill)))
            F = (F & ~(kStroke | kFill)) | kStroke;
    }

    const double scale = ContextScale(ctx);
    const bool cutColours = (F & kCutColours) != 0;
    const bool outline = (F & kOutline) != 0;
    const bool grey = (F & kGrey) && !outline;
    // The state is saved only now, after the exits above, so those need no restore.
    ctx.SaveState();
    if (m_FillType == 0)
        F &= ~kFill;
    // This runs after the fill type test: an object of fill type 0 that was asked for its fill
    // alone has lost that bit by now and is not turned into a stroke.
    if (m_pTextPath && (F & (kStroke | kFill)))
        F = (F & ~(kStroke | kFill)) | kStroke;

    const double strokeWidth = cutColours ? 1.0 : m_StrokeWidth;
    const double strokeAlpha = cutColours ? 1.0 : m_StrokeAlpha;
    double fillAlpha = cutColours ? 1.0 : m_FillAlpha;
    CQV_Color strokeColour;
    GetStrokeColor(strokeColour);
    bool greyOutline = false;
    // An object without a stroke gets a grey line here, so that it still shows up.
    if ((F & kShowUnstroked) && !cutColours && !outline && m_StrokeType == 0) {
        strokeColour = CQV_Color(0x888888u);
        greyOutline = true;
    }

    // Fill source colour and its alpha.
    const double option = (F & kDimmed) ? g_MivoDimOpacity : 1.0;
    CQV_Color fillColour = m_FillColor;
    double fillSourceAlpha = fillAlpha * option;
    double gradientAlpha = fillAlpha * option;
    if (F & kFillOverride) {
        fillColour = A ? *A : CQV_Color(0u);
    } else if (grey) {
        fillColour = CQV_Color(0u);
        // Grey mode paints black and lets the alpha carry the tone: a luminance of 0.25 without
        // dimming gives black at alpha 0.25. The object's own fill alpha is not used.
        fillSourceAlpha = m_FillColor.GetLuminance() * option;
        gradientAlpha = option;
    }

    const bool fill = (F & kFill) != 0;
    const bool stroke = (F & (kShowUnstroked | kOutline)) || ((F & kStroke) && (m_StrokeType != 0 || greyOutline)) ||
                        cutColours;
    if (!fill && !stroke && !(F & kPathOnly) && !grey) {
        // Nothing is to be painted, but node markers may still be wanted. They save a state of
        // their own, so this one is closed before the jump.
        ctx.RestoreState();
        if (F & kNodes)
            goto nodes;
        return 0;
    }

    {
        // These variables sit in their own block because the goto above may not jump past an
        // initialised variable into its scope. Keep new ones inside the braces.
        CQV_MivoPathList* list = GetPathList(4);
        std::vector<CQV_MivoSubPath*> aside;
        for (CQV_MivoSubPath* sp : list->SubPaths()) {
            if (SkipEnclosed(this, sp))
                continue;
            // Open sub-paths are kept out of the filled path and stroked one by one at the end.
            // Without a stroke they are not drawn.
            if (fill && g_MivoDrawOpenPathsApart && !sp->m_Closed) {
                aside.push_back(sp);
                continue;
            }
            BuildSubPath(ctx, sp);
        }
        // Path-only calls end before any painting and before the markers, even with kNodes set.
        // Under kOutline the flag has no effect here.
        if ((F & kPathOnly) && !outline) {
            ctx.RestoreState();
            return 0;
        }

        if (fill) {
            // An asked-for colour (a shadow) replaces gradients and patterns as well.
            const bool own = !(F & kFillOverride);
            if (own && m_FillType == 3 && m_pGradient) {
                // The second argument packs two bits: 1 when a stroke follows, 2 for grey, so both
                // together give 3.
                ctx.FillGradient(*m_pGradient, (stroke ? 1 : 0) | (grey ? 2 : 0), gradientAlpha);
            } else if (own && m_FillType == 2 && m_pPatternFill) {
                double x = 0, y = 0;
                GetPosition(&x, &y);
                // The pattern is moved to the object before each drawing and clipped to its path.
                // kIncludeHidden is added so that the visibility test at the top of Draw does not
                // drop it.
                m_pPatternFill->SetPosition(x, y);
                ctx.BeginClip(stroke);
                m_pPatternFill->Draw(ctx, F | kIncludeHidden, nullptr, nullptr);
                ctx.EndClip();
            } else {
                ctx.SetColorRGBAlpha(fillColour, fillSourceAlpha);
                // The flag tells the context that the stroke below still needs the same path.
                ctx.Fill(stroke);
            }
        }

        if (stroke) {
            ctx.SetMiterLimit(1.0);
            if (cutColours) {
                // Cut lines are hairlines of the device whatever their kind.
                ctx.SetLineWidth(1.0 / scale);
                if ((F & kStrokeOverride)) {
                    ctx.SetColorRGBAlpha(B ? *B : strokeColour, 1.0);
                } else {
                    switch (m_CutDrawType) {
                    case 0:
                    case 3: ctx.SetColor(0x0000FF); ctx.SetLineWidth(1.0 / scale); break;
                    case 1:
                        if (!(F & kNoPenHalo)) {
                            // Kind 1 gets a translucent band ten pixels wide under its red
                            // hairline. Both strokes use the same path, the second being the
                            // common one after this switch.
                            ctx.SetMiterLimit(5.0);
                            ctx.SetLineWidth(10.0 / scale);
                            ctx.SetColorRGBAlpha(m_pPen ? m_pPen->m_Color : m_StrokeColor, 0.6);
                            ctx.Stroke(true);
                            ctx.SetMiterLimit(10.0);
                        }
                        ctx.SetLineWidth(1.0 / scale);
                        ctx.SetColor(0xFF0000);
                        break;
                    case 2: ctx.SetColor(0x00FF00); ctx.SetLineWidth(1.0 / scale); break;
                    case 4: ctx.SetColor(0x000000); ctx.SetLineWidth(1.0 / scale); break;
                    case 5: ctx.SetColor(0xFFD20063u); break;
                    case 6: ctx.SetColor(0x0000A0); ctx.SetLineWidth(1.0 / scale); break;
                    default: ctx.SetColor(0x00FF00); break;
                    }
                }
            } else if (outline) {
                // With kIncludeHidden the width is left as the caller set it, for example the one
                // DrawFitted chose before calling.
                if (!(F & kIncludeHidden))
                    ctx.SetLineWidth(1.0 / scale);
                ctx.SetColorRGBAlpha(((F & kStrokeOverride) && B) ? *B : strokeColour, 1.0);
            } else {
                ctx.SetLineCap(m_StrokeCap);
                ctx.SetLineJoin(m_StrokeJoin);
                ctx.SetMiterLimit(m_StrokeMiter);
                ctx.SetLineWidth(strokeWidth);
                if (F & kStrokeOverride)
                    ctx.SetColorRGBAlpha(B ? *B : strokeColour, strokeAlpha);
                else if (grey)
                    ctx.SetColorRGBAlpha(CQV_Color(0u), strokeColour.GetLuminance());
                else
                    ctx.SetColorRGBAlpha(strokeColour, strokeAlpha);
            }
            const bool dashed = HasLineStyle();
            // At most ten dash lengths are passed on. A line style has already removed the fill
            // bit, so the list of sub-paths set aside is empty when a dash is active.
            if (dashed)
                ctx.SetDashPattern(m_pLineStyle->m_Lengths,
                                   static_cast<int>(std::min<int64_t>(m_pLineStyle->m_Count, 10)),
                                   m_pLineStyle->GetStartOffset());
            // Set after the branches above, so that the hairline wins over the widths they chose.
            if (F & kHairline)
                ctx.SetLineWidth(1.0 / scale);
            ctx.Stroke(false);
            if (dashed)
                ctx.SetDash(0);
            for (CQV_MivoSubPath* sp : aside)
                StrokeSubPath(ctx, sp);
        }
    }
    ctx.RestoreState();

nodes:
    if ((F & kNodes) && AcceptsAreaHit(0)) {
        const int size = (F & kSmallMarkers) ? 1 : 0;
        const double half = size ? 2.0 : 3.0, side = size ? 4.0 : 6.0;
        CQV_MivoPathList* list = GetPathList(4);
        // DrawHandles marks the controls it draws as selected. Clearing the marks first leaves
        // exactly the controls whose handles are shown by this pass.
        list->DeselectAllPoints();
        ctx.SaveState();
        ctx.SetLineWidth(1.0 / scale);
        for (CQV_MivoSubPath* sp : list->SubPaths()) {
            if (SkipEnclosed(this, sp))
                continue;
            int64_t n = sp->GetPointCount();
            if (sp->m_Provisional)
                n -= 3;
            for (int64_t i = 0; i < n; ++i) {
                CQV_MivoPoint* p = sp->m_Points[i];
                // The first point of a closed sub-path gets no square; the last point is marked in
                // its place. Its handles appear when either end is active.
                if (i == 0 && sp->m_Closed && n > 1) {
                    if ((p->active || sp->m_Points[n - 1]->active) && p->HasControlNeighbours())
                        DrawHandles(ctx, p);
                    continue;
                }
                if (p->IsAnchor()) {
                    ctx.AddRect(p->x - half / scale, p->y - half / scale, side / scale, side / scale);
                    ctx.SetColor(p->active ? 0xFF5555 : 0xFFFFFF);
                    ctx.Fill(true);
                    ctx.SetColor(0x000000);
                    ctx.Stroke(false);
                    if (p->active && p->HasControlNeighbours())
                        DrawHandles(ctx, p);
                } else if (p->active) {
                    // An active control shows the handles of its own anchor. In the run A, c1, c2,
                    // B the control c2 finds B as its next point, while c1 falls back to A.
                    CQV_MivoPoint* anchor = p->next && p->next->IsAnchor() ? p->next : p->prev;
                    if (anchor && anchor->IsAnchor() && anchor->HasControlNeighbours())
                        DrawHandles(ctx, anchor);
                }
            }
        }
        ctx.RestoreState();
    }
    return 0;
}

// Relies on the caller's line width, colour and other stroke settings, and sets none itself.
void CQV_MivoObject::StrokeSubPath(CQV_MivoGfxContext& ctx, CQV_MivoSubPath* sp)
{
    if (!sp)
        return;
    BuildSubPath(ctx, sp);
    ctx.Stroke(false);
}

void CQV_MivoObject::DrawHandles(CQV_MivoGfxContext& ctx, CQV_MivoPoint* node)
{
    if (!node || !node->owner)
        return;
    // The radius follows the global zoom, not the context scale: at zoom 2 it is 1.5 units.
    const double r = 3.0 / (g_MivoZoom > 0.0 ? g_MivoZoom : 1.0);
    CQV_MivoSubPath* sp = node->owner;
    auto handle = [&](CQV_MivoPoint* control) {
        if (!control || !control->IsControlPoint())
            return;
        control->selected = true;
        ctx.AddCircle(control->x, control->y, r);
        ctx.Stroke(false);
        ctx.MoveTo(control->x, control->y);
        ctx.LineTo(node->x, node->y);
        ctx.Stroke(false);
    };
    CQV_MivoPoint* prev = node->prev;
    // The ends of a closed sub-path have no neighbour on one side, so the search wraps past the
    // doubled end point. With A, c1, c2, B, c3, c4, A the first point takes index 5, c4, and the
    // last one index 1, c1.
    if (!prev && sp->m_Closed && sp->GetPointCount() >= 2)
        prev = sp->m_Points[sp->GetPointCount() - 2];
    handle(prev);
    CQV_MivoPoint* next = node->next;
    if (!next && sp->m_Closed && sp->GetPointCount() >= 2)
        next = sp->m_Points[1];
    handle(next);
}

// Control points are drawn as circles and anchors as squares, filled with the packed colour and
// edged in black. The context state is restored at the end.
void CQV_MivoObject::DrawNode(CQV_MivoPoint* node, CQV_MivoGfxContext& ctx, uint32_t packed, uint64_t flags)
{
    if (!node || !AcceptsAreaHit(0))
        return;
    const double scale = ContextScale(ctx);
    const bool small = (flags & kSmallMarkers) != 0;
    ctx.SaveState();
    ctx.SetColor(packed);
    const double r = std::trunc((small ? 2.0 : 5.0) / scale);
    if (node->IsControlPoint()) {
        ctx.AddCircle(node->x, node->y, r);
    } else {
        const double side = std::trunc((small ? 4.0 : 8.0) / scale);
        ctx.AddRect(node->x - r, node->y - r, side, side);
    }
    ctx.Fill(true);
    ctx.SetColor(0x000000);
    ctx.SetLineWidth(1.0 / scale);
    ctx.Stroke(false);
    ctx.RestoreState();
}

void CQV_MivoObject::DrawFitted(CQV_MivoGfxContext& ctx, const CQV_Rect<long>& rect, uint64_t flags,
                                const CQV_Color* A, const CQV_Color* B)
{
    const FitInRect f = FitObject(*this, rect);
    ctx.SaveState();
    ctx.Scale(f.scale, f.scale);
    // Draw reads this field to work out its one-pixel widths, so it has to match the scale just
    // applied.
    ctx.m_fScale = f.scale;
    ctx.Translate(f.dx, f.dy);
    ctx.SetLineWidth(1.0 / f.scale);
    Draw(ctx, flags, A, B);
    ctx.RestoreState();
}

void CQV_MivoObject::DrawInRect(CQV_MivoGfxContext& ctx, const CQV_Rect<long>& rect, int, int, uint64_t flags)
{
    const FitInRect f = FitObject(*this, rect);
    ctx.SaveState();
    ctx.Scale(f.scale, f.scale);
    // The smaller of the two ratios is the same factor that FitObject arrives at.
    ctx.m_fScale = std::min(f.boxW / f.w, f.boxH / f.h);
    ctx.Translate(f.dx, f.dy);
    // These bits are added to the caller's flags, so a caller cannot switch them off. No override
    // colours are passed.
    Draw(ctx, flags | 0x21007, nullptr, nullptr);
    ctx.RestoreState();
}

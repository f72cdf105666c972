/*
 * Scales a list of document objects, or the tile layout around them, into a pixel rectangle and
 * draws them there. The draw calls that take a rectangle run Fit, which saves the context, applies
 * the transform and stores scale and offsets in the preview; the call that ran it then restores
 * the context. DrawTiles, ViewToDocument and DocumentToView reuse those stored numbers, so they
 * answer for the last fit and need one to have run. Sizes and positions are inches while drawing
 * space is 1/96 inch, hence the factor kPreviewUnits wherever the two meet. The collect functions
 * at the end fill the list with borrowed pointers.
 */
#include "app/document/CQV_MivoObjectPreview.h"

#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoPathCommand.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/document/CQV_MivoTilingData.h"

namespace {

constexpr double kPreviewUnits = 96.0;
// Packed with red in the low byte and blue in the high one, the reverse of the common RRGGBB
// order.
constexpr uint32_t kPreviewRed = 0x0000FF;
constexpr uint32_t kPreviewGreen = 0x00FF00;
constexpr uint32_t kPreviewBlue = 0xFF0000;

}  // namespace

void CQV_MivoObjectPreview::SetTileRect(const int64_t* rect)
{
    // Null, zero-width and inverted rectangles clear the flag, so Fit can divide by the stored
    // extent whenever the flag is set. The order is left, top, right, bottom.
    m_bTileRect = rect && rect[2] > rect[0] && rect[3] > rect[1];
    for (int i = 0; i < 4; ++i)
        m_TileRect[i] = m_bTileRect ? static_cast<double>(rect[i]) : 0.0;
}

void Mivo_GetPreviewObjectsSize(const std::vector<CQV_MivoObject*>& objects, double* w, double* h)
{
    if (objects.size() == 1) {
        objects.front()->GetSize(w, h);
        return;
    }
    // An inverted box, so the first object's extents replace all four sides. Extents are in 1/96
    // inch: 96..288 joined with 192..480 spans 384, which is 4 inches.
    double left = 999999, top = 999999, right = -9999999, bottom = -9999999;
    for (const CQV_MivoObject* o : objects) {
        double l, r, t, b;
        o->GetExtents(&l, &r, &t, &b);
        left = std::min(left, l);
        right = std::max(right, r);
        top = std::min(top, t);
        bottom = std::max(bottom, b);
    }
    // An empty list has no extent; the fit then takes it as one inch.
    *w = objects.empty() ? 0 : (right - left) / kPreviewUnits;
    *h = objects.empty() ? 0 : (bottom - top) / kPreviewUnits;
}

void Mivo_GetPreviewObjectsPosition(const std::vector<CQV_MivoObject*>& objects, double* x, double* y)
{
    *x = *y = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
        double ox, oy;
        objects[i]->GetPosition(&ox, &oy);
        // The first position is taken as it stands. A plain minimum starting from 0 would pin
        // content that begins at 3 inches to 0.
        if (i == 0 || ox < *x)
            *x = ox;
        if (i == 0 || oy < *y)
            *y = oy;
    }
}

void CQV_MivoObjectPreview::GetSize(double* w, double* h) const
{
    Mivo_GetPreviewObjectsSize(m_Objects, w, h);
}

void CQV_MivoObjectPreview::GetPosition(double* x, double* y) const
{
    Mivo_GetPreviewObjectsPosition(m_Objects, x, y);
}

bool CQV_MivoObjectPreview::GetBoundsInches(CQV_Rect<double>& out) const
{
    if (m_Objects.empty())
        return false;
    CQV_Rect<double> u(99999999.0, 999999999.0, -99999999.0, -999999999.0);
    for (CQV_MivoObject* o : m_Objects) {
        CQV_Rect<double> b;
        // An object that reports no bounds is left out of the union.
        if (!o->GetBoundsInches(b))
            continue;
        u.left = std::min(u.left, b.left);
        u.top = std::min(u.top, b.top);
        u.right = std::max(u.right, b.right);
        u.bottom = std::max(u.bottom, b.bottom);
    }
    out = u;
    return true;
}

// Undoes the transform of Fit. With scale 0.5 and offset 96, pixel 96 gives 96 / 0.5 - 96 = 96
// units, so 1 inch.
void CQV_MivoObjectPreview::ViewToDocument(double vx, double vy, double* x, double* y) const
{
    *x = (vx / m_Scale - m_OffsetX) / kPreviewUnits;
    *y = (vy / m_Scale - m_OffsetY) / kPreviewUnits;
}

// The casts cut towards zero, so 10.9 becomes 10 and a trip there and back can be off by almost a
// pixel.
void CQV_MivoObjectPreview::DocumentToView(double x, double y, long* vx, long* vy) const
{
    *vx = static_cast<long>((x * kPreviewUnits + m_OffsetX) * m_Scale);
    *vy = static_cast<long>((y * kPreviewUnits + m_OffsetY) * m_Scale);
}

void CQV_MivoObjectPreview::Draw(CQV_MivoGfxContext& context, const CQV_Rect<long>& rect, uint64_t flags)
{
    // With a tile layout set, an empty list still goes through Fit, which leaves a current scale
    // and offset for a later DrawTiles.
    if (m_Objects.empty() && !m_pTiling)
        return;
    Fit(context, rect, true);
    // Fit has already scaled the context to 1/96 inch units, so the tile rectangle goes in
    // unconverted. Clipping before the fit would read the same numbers as pixels.
    if (m_bTileRect)
        context.ClipRect(m_TileRect[0], m_TileRect[1], m_TileRect[2] - m_TileRect[0], m_TileRect[3] - m_TileRect[1]);
    for (CQV_MivoObject* o : m_Objects)
        DrawObject(o, context, flags);
    context.RestoreState();
}

void CQV_MivoObjectPreview::DrawCutObjects(const CUT_JOB* job, CQV_MivoGfxContext& context,
                                           const CQV_Rect<long>& rect, uint64_t flags, const CQV_Color* fill,
                                           const CQV_Color* stroke)
{
    if (m_Objects.empty() && !m_pTiling)
        return;
    Fit(context, rect, true);
    // Flags 0 switches off both m_CutDrawType filters of GetOutputSubstitute, so a null comes only
    // from a weld or from lying outside the cutting area. The substitute is drawn directly, not
    // through DrawObject.
    for (CQV_MivoObject* o : m_Objects)
        if (CQV_MivoObject* cut = o ? o->GetOutputSubstitute(0, job) : nullptr)
            cut->Draw(context, flags, fill, stroke);
    context.RestoreState();
}

void CQV_MivoObjectPreview::DrawPathCommand(const CQV_MivoPathCommand* command, CQV_MivoGfxContext& context,
                                            const CQV_Rect<long>& rect)
{
    if (!command)
        return;
    // False keeps the tile layout and the tile rectangle out of the fit, so the command is placed
    // by the objects' own size and position.
    Fit(context, rect, false);
    context.SetColor(kPreviewRed);
    command->Draw(context);
    context.RestoreState();
}

void CQV_MivoObjectPreview::DrawSubPath(const CQV_MivoSubPath* subPath, uint32_t color, CQV_MivoGfxContext& context,
                                        const CQV_Rect<long>& rect)
{
    if (!subPath)
        return;
    Fit(context, rect, false);
    context.SetColor(color);
    subPath->Stroke(context);
    context.RestoreState();
}

void CQV_MivoObjectPreview::DrawTiles(CQV_MivoGfxContext& context) const
{
    const CQV_MivoTilingData* tiling = m_pTiling;
    if (!tiling)
        return;
    context.SaveState();
    context.m_fScale = m_Scale;
    // These factors start at 0 and are set only by Fit, so the tiles cannot be drawn before a
    // first fit.
    context.Scale(m_ScaleX, m_ScaleY);
    context.Translate(m_OffsetX, m_OffsetY);
    CQV_Rect<int64_t> bounds;
    tiling->GetBounds(bounds);
    const int64_t u[4] = {bounds.left, bounds.top, bounds.right, bounds.bottom};
    // The scale multiplies line widths too: at 0.25 the width is 4 units, which comes out as one
    // pixel.
    context.SetLineWidth(1.0 / m_Scale);
    for (const auto& tile : tiling->m_Tiles) {
        context.AddRect(double(tile->left), double(tile->top), double(tile->right - tile->left),
                        double(tile->bottom - tile->top));
        // Darkening comes before the outline so that it does not cover the red edge. The Stroke
        // below adds no rectangle of its own and counts on Fill(true) leaving the path in place.
        if (!tile->bActive) {
            context.SetColorAlpha(0x000000, 0.85);
            context.Fill(true);
        }
        context.SetColor(kPreviewRed);
        context.Stroke();
    }
    // Drawn after the loop, so the green edge lies over the red edges of neighbouring tiles.
    if (const CQV_MivoTilingData_Tile* hot = tiling->m_pHotTile) {
        context.AddRect(double(hot->left), double(hot->top), double(hot->right - hot->left),
                        double(hot->bottom - hot->top));
        context.SetColor(kPreviewGreen);
        context.Stroke();
    }
    // Inches cut to whole units: 0.25 gives 24, while 0.005 gives 0 and that axis gets no overlap
    // lines.
    const int64_t ox =
        tiling->m_bOverlapX && tiling->m_fOverlapX > 0 ? int64_t(tiling->m_fOverlapX * kPreviewUnits) : 0;
    const int64_t oy =
        tiling->m_bOverlapY && tiling->m_fOverlapY > 0 ? int64_t(tiling->m_fOverlapY * kPreviewUnits) : 0;
    if ((ox || oy) && tiling->m_Tiles.size() >= 2) {
        // Only the edges a neighbour shares get the overlap outline; the outer border has none.
        context.SetColor(kPreviewBlue);
        context.SetDash(1);
        for (const auto& tile : tiling->m_Tiles) {
            // Tiles 0..480 and 480..960 in bounds 0..960 with ox 24: the first has an inner right
            // edge, drawn at 504, and the second an inner left edge, drawn at 456.
            const bool innerLeft = tile->left > u[0], innerTop = tile->top > u[1];
            const bool innerRight = tile->right < u[2], innerBottom = tile->bottom < u[3];
            const double l = double(tile->left - (innerLeft ? ox : 0));
            const double t = double(tile->top - (innerTop ? oy : 0));
            const double r = double(tile->right + (innerRight ? ox : 0));
            const double b = double(tile->bottom + (innerBottom ? oy : 0));
            if (oy) {
                if (innerTop) {
                    context.MoveTo(l, t);
                    context.LineTo(r, t);
                }
                if (innerBottom) {
                    context.MoveTo(l, b);
                    context.LineTo(r, b);
                }
            }
            if (ox) {
                if (innerLeft) {
                    context.MoveTo(l, t);
                    context.LineTo(l, b);
                }
                if (innerRight) {
                    context.MoveTo(r, t);
                    context.LineTo(r, b);
                }
            }
        }
        context.Stroke();
    }
    context.RestoreState();
}

void CQV_MivoObjectPreview::DrawObject(CQV_MivoObject* object, CQV_MivoGfxContext& context, uint64_t flags)
{
    if (!object)
        return;
    int32_t clip = 0;
    object->GetClip(&clip);
    const std::vector<CQV_MivoObject*>& kids = object->m_Children;
    if (kids.empty()) {
        object->Draw(context, flags, nullptr, nullptr);
        return;
    }
    if (clip == 1) {
        // The last child only leaves its outline as the path the others are clipped to.
        DrawObject(kids.back(), context, flags | 0x100000);
        context.BeginClip();
        for (size_t i = 0; i + 1 < kids.size(); ++i)
            DrawObject(kids[i], context, flags);
        context.EndClip();
        return;
    }
    cairo_t* cr = context.GetCairo();
    // Without a cairo context a mask group falls through to the last loop, and its mask child is
    // drawn like the others.
    if (clip == 2 && cr) {
        cairo_push_group(cr);
        DrawObject(kids.back(), context, flags | 0x1000000);
        cairo_pattern_t* mask = cairo_pop_group(cr);
        // The first group renders the mask child alone, the second the remaining children.
        // cairo_mask then paints the second through the alpha of the first.
        cairo_push_group(cr);
        for (size_t i = 0; i + 1 < kids.size(); ++i)
            DrawObject(kids[i], context, flags);
        cairo_pop_group_to_source(cr);
        cairo_mask(cr, mask);
        // cairo_pop_group hands its reference to the caller, so the pattern must be released here.
        cairo_pattern_destroy(mask);
        return;
    }
    for (CQV_MivoObject* child : kids)
        DrawObject(child, context, flags);
}

void CQV_MivoObjectPreview::Fit(CQV_MivoGfxContext& context, const CQV_Rect<long>& rect, bool fromTiles)
{
    double w = 0, h = 0, x0 = 0, y0 = 0;
    GetSize(&w, &h);
    GetPosition(&x0, &y0);
    // A vertical line has no width, and h / w below would divide by zero.
    if (w == 0)
        w = 1;
    if (h == 0)
        h = 1;
    if (fromTiles && m_pTiling) {
        CQV_Rect<int64_t> bounds;
        m_pTiling->GetBounds(bounds);
        const int64_t u[4] = {bounds.left, bounds.top, bounds.right, bounds.bottom};
        x0 = double(u[0]) / kPreviewUnits;
        y0 = double(u[1]) / kPreviewUnits;
        w = double(u[2] - u[0]) / kPreviewUnits;
        h = double(u[3] - u[1]) / kPreviewUnits;
        // A layout without tiles has no extent: fitted as one inch like empty content.
        if (w <= 0)
            w = 1;
        if (h <= 0)
            h = 1;
    } else if (fromTiles && m_bTileRect) {
        w = (m_TileRect[2] - m_TileRect[0]) / kPreviewUnits;
        h = (m_TileRect[3] - m_TileRect[1]) / kPreviewUnits;
        x0 = m_TileRect[0] / kPreviewUnits;
        y0 = m_TileRect[1] / kPreviewUnits;
    }
    const double tw = (rect.right - rect.left) / kPreviewUnits;
    const double th = (rect.bottom - rect.top) / kPreviewUnits;
    // Fits by width first. Content of 10 x 5 inches in 480 x 480 pixels (5 x 5) gives fw 5, fh
    // 2.5, scale 0.5 and a top margin of 120 pixels.
    double fw = tw, fh = h / w * tw;
    // Too tall at full width, so the height decides: 5 x 10 inches in the same square gives fw
    // 2.5, fh 5.
    if (h / w * tw > th) {
        fw = w / h * th;
        fh = th;
    }
    const double scale = fw / w;
    m_Scale = m_ScaleX = m_ScaleY = scale;
    context.SaveState();
    context.m_fScale = scale;
    context.Scale(scale, scale);
    const double mx = (tw - fw) * 0.5 * kPreviewUnits;
    const double my = (th - fh) * 0.5 * kPreviewUnits;
    m_MarginX = static_cast<long>(mx);
    m_MarginY = static_cast<long>(my);
    // The translation acts inside the scaled space, so pixel margins are divided by the scale: 120
    // pixels at 0.5 become 240 units. Subtracting x0 moves the content's corner to the margin.
    m_OffsetX = (rect.left + mx) / scale - x0 * kPreviewUnits;
    m_OffsetY = (rect.top + my) / scale - y0 * kPreviewUnits;
    context.Translate(m_OffsetX, m_OffsetY);
    context.SetLineWidth(1.0 / scale);
}

void Mivo_CollectPreviewObjects(CQV_MivoObjectPreview& list, CQV_MivoObject* object, bool includeHidden)
{
    // A hidden container ends the descent here, so its visible children are not collected either.
    if (!object || (!includeHidden && !object->IsVisible()))
        return;
    int32_t clip = 0;
    object->GetClip(&clip);
    // Clip groups stay whole because DrawObject needs their last child together with the others to
    // build the clip or mask.
    if ((object->m_Type == kMivoTypeRoot || object->IsContainer()) && clip != 1 && clip != 2) {
        for (CQV_MivoObject* child : object->m_Children)
            Mivo_CollectPreviewObjects(list, child, includeHidden);
        return;
    }
    list.m_Objects.push_back(object);
}

void Mivo_CollectPreviewObjectList(CQV_MivoObjectPreview& list, const std::vector<CQV_MivoObject*>& objects,
                                   bool includeHidden)
{
    for (CQV_MivoObject* o : objects)
        Mivo_CollectPreviewObjects(list, o, includeHidden);
}

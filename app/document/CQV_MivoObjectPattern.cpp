// Pattern companions and the tiling of a pattern fill into a cached surface. Positions
// are whole device pixels; the export resolution gives the pixels per inch.

#include "app/document/CQV_MivoObjectPattern.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoCairo_p.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoPrintTurn_p.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

// Fills objects with a repeated image. The grid is worked out in whole pixels from the fill
// record, the object's size and a resolution; the tile image is then loaded, scaled, flipped where
// needed and painted at each grid place into a surface. Screen drawing keeps that surface in the
// companion and repaints it only when its size or the record's m_ChangeCount calls for it, while
// export and image rendering paint into a surface of their own. The filled object owns its
// companion, which points back to it to read its size and alpha.
constexpr double kPi = 3.14159265358979323846;
constexpr double kMinObjectInches = 0.1;

// Cuts towards zero: 47.9 becomes 47 and -0.5 becomes 0.
int64_t Trunc(double v) { return static_cast<int64_t>(v); }

// Brings a copy of an angle into 0..360; 360 itself stays.
double Normalise(double a)
{
    // Both loops step by full turns, so -90 becomes 270 and -360 becomes 0, while 720 stops at
    // 360.
    while (a > 360.0)
        a -= 360.0;
    while (a < 0.0)
        a += 360.0;
    return a;
}

// The first grid line at or left of 0 from the origin (in pixels) and the tile size.
int64_t GridStart(double origin, double resolution, int64_t tile)
{
    // An origin of 30 pixels with tiles of 100 starts the grid at 30 + 100 - 200 = -70, and one of
    // -130 starts it at -30. The resolution is cut to a whole number first. The tile must be above
    // zero, or the loop would not end for a negative origin; Mivo_ComputePatternGrid checks that
    // before calling.
    int64_t k = Trunc(origin * static_cast<double>(Trunc(resolution)));
    do
        k += tile;
    while (k - tile < 0);
    return k == tile ? 0 : k - 2 * tile;
}

// The row or column shift, brought into (-tile, 0].
int64_t ReduceShift(int64_t n, int64_t tile)
{
    // A shift to the right is turned into the matching one to the left, so a shifted row or column
    // leaves no gap at its start. With tiles of 100, a shift of 30 gives -70, 250 gives -50 and
    // 100 gives 0.
    for (;;) {
        const bool wasAtLeast = n >= tile;
        n -= tile;
        if (!wasAtLeast || n == 0)
            return n;
    }
}

// Without an object the size is one inch square. The lower limit keeps a flat object, such as a
// level line, from asking for a surface without pixels.
void ObjectSize(const CQV_MivoObject* filled, double& w, double& h)
{
    w = 1.0;
    h = 1.0;
    if (filled)
        filled->GetSize(&w, &h);
    w = std::max(w, kMinObjectInches);
    h = std::max(h, kMinObjectInches);
}

// The opacity is painted into the tiles, so a new alpha has to raise the change count, or the
// cached surface would keep the old one.
void SyncOpacity(CQV_MivoPatternFill& record, const CQV_MivoObject* filled)
{
    if (!filled)
        return;
    double alpha = 1.0;
    filled->GetFillAlpha(alpha);
    if (alpha != record.m_Opacity) {
        record.m_Opacity = alpha;
        ++record.m_ChangeCount;
    }
}

// Answers true when the surface must be painted; false when it is up to date or the
// grid cannot be built (then ok tells which).
bool PrepareSurface(CQV_MivoPatternFill& record, CQV_MivoGfxContext& surface, CQV_MivoObject* filled, int flags,
                    QV_PATTERN_GRID& grid, bool& ok, double rx = 0, double ry = 0)
{
    // One missing value replaces both, so a given resolution is not mixed with the global one.
    if (rx <= 0 || ry <= 0)
        rx = g_MivoExportResolutionX, ry = g_MivoExportResolutionY;
    ok = false;
    double w = 0, h = 0;
    ObjectSize(filled, w, h);
    SyncOpacity(record, filled);
    if (!Mivo_ComputePatternGrid(record, w, h, rx, ry, grid))
        return false;
    ok = true;
    // Runs after SyncOpacity, so that a new alpha is already counted. The size reveals a resized
    // object or another resolution, but a new origin, mirror or image can leave it the same; such
    // changes show only through m_ChangeCount.
    if (surface.IsValid() && surface.GetWidth() == grid.surfaceWidth && surface.GetHeight() == grid.surfaceHeight &&
        grid.surfaceWidth && grid.surfaceHeight && !(flags & 2) && record.m_ChangeCount == 0)
        return false;
    surface.Release();
    if (!surface.Create(static_cast<long>(grid.surfaceWidth), static_cast<long>(grid.surfaceHeight),
                        QV_GFX_KIND_ARGB32)) {
        ok = false;
        return false;
    }
    record.m_ChangeCount = 0;
    return true;
}

// Scales the image once to the tile size and stamps it at each grid place. The grid must come from
// this same record: a flipped tile needs the mirror context, which is created only when a mirror
// flag is set.
bool PaintTiles(const CQV_MivoPatternFill& record, CQV_MivoGfxContext& surface, const QV_PATTERN_GRID& grid,
                const CQV_Image& image)
{
    const long tw = static_cast<long>(grid.tileWidth), th = static_cast<long>(grid.tileHeight);
    CQV_Image resampled;
    const bool sameSize = image.GetWidth() == static_cast<unsigned long>(tw) &&
                          image.GetHeight() == static_cast<unsigned long>(th);
    if (sameSize ? !resampled.Copy(image)
                 : !image.ResizeInto(&resampled, static_cast<unsigned long>(tw), static_cast<unsigned long>(th), false))
        return false;
    CQV_MivoGfxContext tile;
    if (!tile.Create(tw, th, QV_GFX_KIND_ARGB32))
        return false;
    tile.DrawImage(&resampled, 0, 0, false);
    tile.Flush();
    CQV_MivoGfxContext mirror;
    if ((record.m_MirrorH || record.m_MirrorV) && !mirror.Create(tw, th, QV_GFX_KIND_ARGB32))
        return false;

    cairo_t* cr = surface.GetCairo();
    cairo_save(cr);
    if (grid.turned) {
        const double sw = static_cast<double>(grid.surfaceWidth), sh = static_cast<double>(grid.surfaceHeight);
        // Cairo applies the last transform first, so the tiles are sheared and turned about the
        // centre of the padded surface and then moved back by half the padding. An object 300 wide
        // with 600 of padding has a surface of 900; its centre at 450 moves to 150, the middle of
        // the object.
        cairo_translate(cr, static_cast<double>(-(grid.padX / 2)), static_cast<double>(-(grid.padY / 2)));
        cairo_translate(cr, sw / 2, sh / 2);
        cairo_rotate(cr, record.m_Rotation * kPi / 180.0);
        cairo_matrix_t shear;
        // The shear factor is the angle in radians, as the stored fills expect.
        cairo_matrix_init(&shear, 1, 0, record.m_Skew * kPi / 180.0, 1, 0, 0);
        cairo_transform(cr, &shear);
        cairo_translate(cr, -sw / 2, -sh / 2);
    }
    const double opacity = record.m_Opacity;
    for (const QV_PATTERN_TILE& t : grid.tiles) {
        cairo_save(cr);
        cairo_translate(cr, static_cast<double>(t.x), static_cast<double>(t.y));
        cairo_surface_t* source = tile.GetSurface();
        if (t.xf != 1 || t.yf != 1) {
            cairo_t* mc = mirror.GetCairo();
            cairo_save(mc);
            // The mirror context is reused for each flipped tile. SOURCE replaces its pixels
            // outright; with the default operator the previous flip would show through transparent
            // parts.
            cairo_set_operator(mc, CAIRO_OPERATOR_SOURCE);
            cairo_matrix_t flip;
            // A flip of -1 maps x to tw - x, so with a width of 100 the column at 30 lands at 70
            // and the tile stays within its own bounds. A factor of 1 gives no shift.
            cairo_matrix_init(&flip, t.xf, 0, 0, t.yf, (1 - t.xf) * tw / 2.0, (1 - t.yf) * th / 2.0);
            cairo_transform(mc, &flip);
            cairo_set_source_surface(mc, tile.GetSurface(), 0, 0);
            cairo_paint(mc);
            cairo_restore(mc);
            mirror.Flush();
            source = mirror.GetSurface();
        }
        cairo_set_source_surface(cr, source, 0, 0);
        if (opacity != 1.0)
            cairo_paint_with_alpha(cr, opacity);
        else
            cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_restore(cr);
    surface.Flush();
    return true;
}

bool LoadTileImage(CQV_MivoPatternFill& record, int flags, CQV_Image& image)
{
    if (flags & 1)
        return record.LoadStoreImage(image);
    return record.LoadFromFile(record.m_Thumbnail, image, false);
}

}  // namespace

bool Mivo_ComputePatternGrid(const CQV_MivoPatternFill& record, double objectWidth, double objectHeight, double rx,
                             double ry, QV_PATTERN_GRID& g)
{
    // Clears what an earlier call left, so a refused tile size leaves an empty grid.
    g = QV_PATTERN_GRID();
    const int64_t tw = Trunc(record.m_TileWidth * rx), th = Trunc(record.m_TileHeight * ry);
    // A tile under one pixel would never end a row.
    if (tw <= 0 || th <= 0)
        return false;
    int64_t sw = Trunc(std::max(objectWidth, kMinObjectInches) * rx);
    int64_t sh = Trunc(std::max(objectHeight, kMinObjectInches) * ry);
    // A rotation of 360 stays 360 above and so counts as turned, with padding, while 0 and -360 do
    // not.
    g.turned = Normalise(record.m_Rotation) != 0.0 || Normalise(record.m_Skew) != 0.0;
    if (g.turned) {
        const auto fw = static_cast<float>(sw), fh = static_cast<float>(sh);
        const int64_t d = Trunc(std::sqrt(fw * fw + fh * fh));
        // A turned grid must still reach the corners, so each side grows beyond the object's
        // diagonal. The padding is an even number of tiles, so half of it is a whole number and
        // taking it off again does not shift the pattern. For 300 by 400 pixels and tiles of 100
        // the diagonal is 500, which gives padX 600 and padY 400.
        g.padX = (((d - sw) / tw) * 2 + 2) * tw;
        g.padY = (((d - sh) / th) * 2 + 2) * th;
        sw += g.padX;
        sh += g.padY;
    }
    g.tileWidth = tw;
    g.tileHeight = th;
    g.surfaceWidth = sw;
    g.surfaceHeight = sh;
    g.x0 = GridStart(record.m_OriginX, rx, tw);
    g.y0 = GridStart(record.m_OriginY, ry, th);
    const bool mh = record.m_MirrorH, mv = record.m_MirrorV;
    // Type 0 is a plain grid, type 1 shifts the odd rows and type 2 the odd columns. Another value
    // gives no tiles but still counts as success, so the surface stays empty. Flips go by the
    // tile's index in its row or column, not by its position.
    switch (record.m_OffsetType) {
    case 0:
        for (int64_t r = 0, y = g.y0; y < sh; ++r, y += th)
            for (int64_t c = 0, x = g.x0; x < sw; ++c, x += tw)
                g.tiles.push_back({x, y, mh && (c % 2) ? -1 : 1, mv && (r % 2) ? -1 : 1});
        break;
    case 1: {
        // With tiles of 100, a shift of 30 pixels and x0 at 0, even rows start at 0 and odd rows
        // at -70, then 30, 130 and so on.
        const int64_t n = ReduceShift(Trunc(record.m_Offset * static_cast<double>(Trunc(ry))), tw);
        for (int64_t r = 0, y = g.y0; y < sh; ++r, y += th) {
            const bool odd = r % 2;
            const int yf = odd && mv ? -1 : 1;
            for (int64_t c = 0, x = g.x0 + (odd ? n : 0); x < sw; ++c, x += tw)
                g.tiles.push_back({x, y, mh && (c % 2) ? -1 : 1, yf});
        }
        break;
    }
    case 2: {
        // The same for columns: the outer loop runs over x, and an odd column starts higher by the
        // reduced shift.
        const int64_t n = ReduceShift(Trunc(record.m_Offset * static_cast<double>(Trunc(rx))), th);
        for (int64_t c = 0, x = g.x0; x < sw; ++c, x += tw) {
            const bool odd = c % 2;
            const int xf = odd && mh ? -1 : 1;
            for (int64_t r = 0, y = g.y0 + (odd ? n : 0); y < sh; ++r, y += th)
                g.tiles.push_back({x, y, xf, mv && (r % 2) ? -1 : 1});
        }
        break;
    }
    default:
        break;
    }
    return true;
}

bool Mivo_BuildPatternTilesFromImage(CQV_MivoPatternFill& record, CQV_MivoGfxContext& surface,
                                     CQV_MivoObject* filledObject, const CQV_Image& tileImage, int flags, double rx,
                                     double ry)
{
    QV_PATTERN_GRID grid;
    bool ok = false;
    // False here covers both a surface that is still good and a failure; ok carries the answer for
    // either.
    if (!PrepareSurface(record, surface, filledObject, flags, grid, ok, rx, ry))
        return ok;
    return PaintTiles(record, surface, grid, tileImage);
}

bool Mivo_BuildPatternTiles(CQV_MivoPatternFill& record, CQV_MivoGfxContext& surface, CQV_MivoObject* filledObject,
                            int flags, double rx, double ry)
{
    QV_PATTERN_GRID grid;
    bool ok = false;
    // Comes before the image is loaded, so an up-to-date surface costs no file or store access.
    if (!PrepareSurface(record, surface, filledObject, flags, grid, ok, rx, ry))
        return ok;
    CQV_Image image;
    if (!LoadTileImage(record, flags, image) || !image.GetPixels())
        return false;
    return PaintTiles(record, surface, grid, image);
}

// ---------------------------------------------------------------- owners

bool CQV_MivoObject::SetPatternFill(const CQV_MivoPatternFill* record, bool build)
{
    // The lattice gets the same fill, and build matters only there: the companion paints its
    // surface when first drawn.
    if (m_pLattice)
        m_pLattice->SetPatternFill(record, build);
    // The old companion goes before the record is read, so record must not point into that
    // companion's own m_PatternFill. A null record just removes the fill.
    delete m_pPatternFill;
    m_pPatternFill = nullptr;
    if (record) {
        auto* companion = new CQV_MivoObjectPattern();
        m_pPatternFill = companion;
        companion->SetPatternFill(*record, this);
    }
    return true;
}

CQV_MivoObjectPattern* CQV_MivoObject::GetPatternFill() const
{
    return dynamic_cast<CQV_MivoObjectPattern*>(m_pPatternFill);
}

bool CQV_MivoObjectGroup_Base::SetPatternFill(const CQV_MivoPatternFill* record, bool build)
{
    // A group passes the fill on and keeps no companion for itself; what the children answer is
    // not looked at.
    for (CQV_MivoObject* c : m_Children)
        c->SetPatternFill(record, build);
    return true;
}

// ---------------------------------------------------------------- companion

CQV_MivoObjectPattern::CQV_MivoObjectPattern() { m_Type = kMivoTypeImage; }

CQV_MivoObjectPattern::~CQV_MivoObjectPattern() { delete m_pTileSurface; }

bool CQV_MivoObjectPattern::SetPatternFill(const CQV_MivoPatternFill& record, CQV_MivoObject* filledObject)
{
    // The record is taken over with Assign, while the filled object is only pointed at and is read
    // again at each build, so it must outlive its use here.
    m_PatternFill.Assign(record);
    m_pFilledObject = filledObject;
    // The companion's own outline is a single tile in units of 96 to the inch, not the area it
    // fills.
    const double w = m_PatternFill.m_TileWidth * 96.0, h = m_PatternFill.m_TileHeight * 96.0;
    m_PathList.Clear();
    m_PathList.AddRect(CQV_Rect<double>(0, 0, w, h));
    RefreshTransform(0);
    return true;
}

int CQV_MivoObjectPattern::Draw(CQV_MivoGfxContext& context, uint64_t, const CQV_Color*, const CQV_Color*)
{
    DrawPattern(context);
    return 0;
}

void CQV_MivoObjectPattern::DrawPattern(CQV_MivoGfxContext& context)
{
    if (!m_pTileSurface)
        m_pTileSurface = new CQV_MivoGfxContext();
    // With flags 0 the tile comes from the thumbnail, and the surface stays in the companion for
    // the next draw. When the build fails nothing is drawn.
    if (!Mivo_BuildPatternTiles(m_PatternFill, *m_pTileSurface, m_pFilledObject, 0) || !m_pTileSurface->IsValid())
        return;
    double x = 0, y = 0;
    GetPosition(&x, &y);
    double alpha = 1.0;
    if (m_pFilledObject)
        m_pFilledObject->GetFillAlpha(alpha);
    context.SaveState();
    if (alpha != 1.0)
        m_pTileSurface->PaintContextAlpha(context, x * 96.0, y * 96.0, alpha);
    else
        m_pTileSurface->DrawContext(context, x * 96.0, y * 96.0);
    context.RestoreState();
}

void CQV_MivoObjectPattern::DrawAtExportResolution(CQV_MivoGfxContext& context)
{
    // An export gives its own context its resolution, so that two exports (or a
    // worker's drawing) never share one; a context left at the screen's 96 takes the
    // document model's value, which the print path sets.
    double rx = context.m_fDpiX, ry = context.m_fDpiY;
    if ((rx == 96.0 && ry == 96.0) || rx <= 0 || ry <= 0)
        rx = g_MivoExportResolutionX, ry = g_MivoExportResolutionY;
    // A surface of its own, so the one kept for the screen is not replaced by one at the export's
    // size. Being new, it is painted in full on each call.
    CQV_MivoGfxContext tiles;
    if (!Mivo_BuildPatternTiles(m_PatternFill, tiles, m_pFilledObject, 1, rx, ry) || !tiles.IsValid())
        return;
    double x = 0, y = 0;
    GetPosition(&x, &y);
    context.SaveState();
    // The surface has rx pixels to the inch while the context counts 96, so the scale brings it
    // back to size. The position is therefore given in surface pixels: at 300, x = 2 inches is
    // 600, and 600 * 96 / 300 = 192 = 2 * 96.
    context.Scale(96.0 / rx, 96.0 / ry);
    tiles.DrawContext(context, x * rx, y * ry);
    context.RestoreState();
}

bool CQV_MivoObjectPattern::RenderToImage(CQV_Image& image)
{
    CQV_MivoGfxContext tiles;
    // No resolution is passed, so the image has the document model's export resolution. Flag 1
    // takes the tile from the store instead of the thumbnail.
    if (!Mivo_BuildPatternTiles(m_PatternFill, tiles, m_pFilledObject, 1) || !tiles.IsValid())
        return false;
    return tiles.CopyToImage(&image);
}

void CQV_MivoObjectPattern::DrawForPrint(CQV_MivoGfxContext& context, uint64_t flags)
{
    if (flags & 4)
        return;
    // A named local, so it lives until the paint below is done. That paint uses the surface left
    // by the last screen draw; nothing is built here.
    CQV_MivoPrintTurn turn(this);
    Mivo_PaintForPrint(context, m_Transform, m_pTileSurface);
}

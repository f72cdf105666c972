#include "app/files/svg/Mivo_ImportTileFill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectPattern.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPatternFill.h"
#include "app/document/Mivo_PatternImageSources.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

constexpr double kUnitsPerInch = 96.0;
constexpr double kPi = 3.14159265358979323846;

// The fill paints tiles a whole number of pixels apart: the fewest periods (up to
// eight) that span a whole number of pixels at the resolution, so that a period of
// 21.33 pixels repeats every 64 and the stripes do not drift.
int PeriodsPerTile(double pixels)
{
    for (int k = 1; k <= 8; ++k)
        if (std::fabs(k * pixels - std::round(k * pixels)) < 0.02)
            return k;
    return 1;
}

} // namespace

bool Mivo_FillShapeWithTile(CQV_MivoObjectShape* shape, CQV_MivoObject* content, const QV_IMPORT_TILE& tile,
                            CQV_Color* mean)
{
    const double tileW = tile.width, tileH = tile.height;
    // Tiles under a pixel, or so large that one covers a mat, are no pattern to draw.
    if (!shape || !content || content->m_Children.empty() || !(tileW >= 1) || !(tileH >= 1) || tileW > 20000 ||
        tileH > 20000)
        return false;
    const double resX = g_MivoExportResolutionX, resY = g_MivoExportResolutionY;
    const double periodX = tileW / kUnitsPerInch * resX, periodY = tileH / kUnitsPerInch * resY;
    const int kx = PeriodsPerTile(periodX), ky = PeriodsPerTile(periodY);
    const long pw = std::lround(kx * periodX), ph = std::lround(ky * periodY);
    if (pw < 1 || ph < 1 || pw > 4096 || ph > 4096)
        return false;
    // The content is drawn at the size in pixels that the fill paints tiles at, so
    // that no resampling blurs or thickens it, once per period the tile holds.
    CQV_MivoGfxContext ctx;
    if (!ctx.Create(pw, ph, QV_GFX_KIND_ARGB32))
        return false;
    ctx.ClearTransparent();
    ctx.Scale(double(pw) / (kx * tileW), double(ph) / (ky * tileH));
    for (int j = 0; j < ky; ++j)
        for (int i = 0; i < kx; ++i) {
            ctx.SaveState();
            ctx.Translate(i * tileW, j * tileH);
            Mivo_DrawImportedTree(content, ctx);
            ctx.RestoreState();
        }
    CQV_Image picture;
    if (!ctx.CopyToImage(&picture))
        return false;
    if (mean) {
        // Over white, as the page shows it; channel order does not matter for a grey
        // mean but does for a colour: the picture keeps red, green, blue in order.
        double sum[3] = {0, 0, 0};
        const int step = picture.GetBitsPerPixel() / 8;
        for (unsigned long y = 0; y < picture.GetHeight(); ++y)
            for (unsigned long x = 0; x < picture.GetWidth(); ++x) {
                const uint8_t* p = picture.GetPixels() + y * picture.GetRowBytes() + x * step;
                const double a = step == 4 ? p[3] / 255.0 : 1.0;
                for (int c = 0; c < 3; ++c)
                    sum[c] += p[c] / 255.0 * a + (1 - a);
            }
        const double n = double(picture.GetWidth()) * double(picture.GetHeight());
        *mean = CQV_Color(sum[0] / n, sum[1] / n, sum[2] / n);
    }
    // The tile's size in inches as its whole pixels (the fill truncates size times
    // resolution, so a hair more keeps 40 pixels from becoming 39).
    const double inchesW = (double(pw) + 1e-3) / resX, inchesH = (double(ph) + 1e-3) / resY;
    picture.SetDpi((unsigned long)std::max(1.0, std::round(pw / inchesW)),
                   (unsigned long)std::max(1.0, std::round(ph / inchesH)));
    size_t size = 0;
    std::unique_ptr<uint8_t[]> png(QV_EncodeImagePng(picture, &size));
    CQV_MivoPatternFill record;
    record.m_SourceType = 1;
    record.m_DataType = 2;
    record.m_ImageWidth = double(pw), record.m_ImageHeight = double(ph);
    record.m_ImageDpiX = int64_t(picture.GetDpiX()), record.m_ImageDpiY = int64_t(picture.GetDpiY());
    record.m_TileWidth = inchesW, record.m_TileHeight = inchesH;
    record.m_Rotation = tile.angle * 180.0 / kPi;
    if (std::fabs(record.m_Rotation) < 1e-9)
        record.m_Rotation = 0;
    // The fill takes its shear in degrees and uses their number in radians as the factor.
    record.m_Skew = std::fabs(tile.shear) < 1e-9 ? 0 : tile.shear * 180.0 / kPi;
    if (!png || !record.SaveImagePng(png.get(), size, false) || !record.SaveThumbnail(picture))
        return false;
    // This record holds the new store files until the shape's copy takes them.
    Mivo_RegisterPatternImage(&record);
    // Where the grid lies: the fill paints tiles from a phase within the shape's box,
    // turned about the middle of its (padded) surface. The phase puts a tile's corner
    // on the pattern's origin.
    shape->RecomputeBounds();
    const CQV_Rect<double>& b = shape->m_Bounds;
    QV_PATTERN_GRID grid;
    if (!Mivo_ComputePatternGrid(record, (b.right - b.left) / kUnitsPerInch, (b.bottom - b.top) / kUnitsPerInch,
                                 resX, resY, grid))
        return false;
    const double toPixels = resX / kUnitsPerInch;
    const double sw = double(grid.surfaceWidth), sh = double(grid.surfaceHeight);
    // Surface pixel p lands at  box corner - pad/2 + S/2 + R(p - S/2)  (in pixels).
    const double cxp = -double(grid.padX / 2) + sw / 2, cyp = -double(grid.padY / 2) + sh / 2;
    const double qx = (tile.originX - b.left) * toPixels - cxp, qy = (tile.originY - b.top) * toPixels - cyp;
    const double rx = std::cos(-tile.angle) * qx - std::sin(-tile.angle) * qy;
    const double ry = std::sin(-tile.angle) * qx + std::cos(-tile.angle) * qy;
    const double px = rx - tile.shear * ry + sw / 2, py = ry + sh / 2;
    const double cellW = double(grid.tileWidth), cellH = double(grid.tileHeight);
    // (The fill truncates the phase to whole pixels: half a pixel more rounds it.)
    const double phaseX = px - std::floor(px / cellW) * cellW, phaseY = py - std::floor(py / cellH) * cellH;
    record.m_OriginX = (std::fmod(phaseX + 0.5, cellW)) / resX;
    record.m_OriginY = (std::fmod(phaseY + 0.5, cellH)) / resX;
    shape->SetPatternFill(&record, true);
    shape->SetFillType(2);
    return true;
}

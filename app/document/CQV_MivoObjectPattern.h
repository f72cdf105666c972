#pragma once
// The pattern companion of a pattern-filled object: it paints the tiles once into a
// cached surface, which the filled object then paints inside its outline.

#include <cstdint>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPatternFill.h"

class CQV_Image;

class CQV_MivoObjectPattern : public CQV_MivoObject {
public:
    CQV_MivoPatternFill m_PatternFill;
    CQV_MivoGfxContext* m_pTileSurface = nullptr;  // owned; empty until first drawn
    CQV_MivoObject* m_pFilledObject = nullptr;      // not owned

    CQV_MivoObjectPattern();
    ~CQV_MivoObjectPattern() override;

    bool HasGeometry() override { return false; }
    CQV_MivoObject* NewInstance() const override { return new CQV_MivoObjectPattern(); }
    void DrawForPrint(CQV_MivoGfxContext& context, uint64_t flags) override;
    // The filled object's drawing calls this with its own position set and its outline
    // as the clip.
    int Draw(CQV_MivoGfxContext& context, uint64_t flags, const CQV_Color* fill, const CQV_Color* stroke) override;

    // The object's own fill setter stays callable beside the companion's.
    using CQV_MivoObject::SetPatternFill;
    virtual bool SetPatternFill(const CQV_MivoPatternFill& record, CQV_MivoObject* filledObject);
    virtual void DrawPattern(CQV_MivoGfxContext& context);
    virtual void DrawAtExportResolution(CQV_MivoGfxContext& context);
    virtual bool RenderToImage(CQV_Image& image);
};

// One tile of the grid: its top-left corner in surface pixels and its flips.
struct QV_PATTERN_TILE {
    int64_t x = 0, y = 0;
    int xf = 1, yf = 1;
};

// The grid the tiles are painted on, worked out from the record and the object size.
struct QV_PATTERN_GRID {
    int64_t tileWidth = 0, tileHeight = 0;
    int64_t surfaceWidth = 0, surfaceHeight = 0;
    int64_t padX = 0, padY = 0;
    int64_t x0 = 0, y0 = 0;
    bool turned = false;
    std::vector<QV_PATTERN_TILE> tiles;
};

// False when a tile would be less than one pixel.
bool Mivo_ComputePatternGrid(const CQV_MivoPatternFill& record, double objectWidth, double objectHeight, double rx,
                             double ry, QV_PATTERN_GRID& out);

// Flag 1 takes the tile image from the store, otherwise from the thumbnail; flag 2
// rebuilds even when the surface is up to date. rx, ry: the drawing's resolution
// (0: the document model's export resolution).
bool Mivo_BuildPatternTiles(CQV_MivoPatternFill& record, CQV_MivoGfxContext& surface, CQV_MivoObject* filledObject,
                            int flags, double rx = 0, double ry = 0);
// As above with the tile image given (for callers that already hold it).
bool Mivo_BuildPatternTilesFromImage(CQV_MivoPatternFill& record, CQV_MivoGfxContext& surface,
                                     CQV_MivoObject* filledObject, const CQV_Image& tileImage, int flags,
                                     double rx = 0, double ry = 0);

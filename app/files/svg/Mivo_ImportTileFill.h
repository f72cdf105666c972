#pragma once
// An imported pattern as the fill of its one shape: the pattern's tile, drawn once
// as a picture, placed as the pattern places it (SVG patterns, PDF tiling patterns).

class CQV_Color;
class CQV_MivoObject;
class CQV_MivoObjectShape;

struct QV_IMPORT_TILE {
    double width = 0, height = 0;  // one period of the pattern, document units
    double angle = 0;              // the tile's x side against the page's, radians
    // The tile's y side leans by this much along its x side per unit of height (a
    // sheared pattern); 0 for a rectangle.
    double shear = 0;
    double originX = 0, originY = 0;  // a tile's corner, document units
};

// The content holds the tile's objects in the tile's own frame (its corner at the
// origin, its sides along the axes, unsheared, document units); it stays the caller's. The
// shape gets a pattern fill (fill type 2) and, with mean, the tile's mean colour over
// white is given there. False, the shape unchanged, when the tile is under a pixel,
// far larger than a mat, or draws nothing.
bool Mivo_FillShapeWithTile(CQV_MivoObjectShape* shape, CQV_MivoObject* content, const QV_IMPORT_TILE& tile,
                            CQV_Color* mean = nullptr);

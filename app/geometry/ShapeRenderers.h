#pragma once
// Renderers of anti-aliased coverage into a pixel block, row by row: from a filled band, or
// from a shape scanned into real-valued lines, alpha step lines or four bit-mask sub-lines per
// row; a shape with another cut away, or masked by a band. Each returns false when it refused
// its input (RasterRefusal says why in words) and painted nothing.

#include "app/geometry/SpanPainters.h"

class PixelBlock;
class LigneBand;
class Shape;

bool RenderBand(PixelBlock& block, LigneBand& band, const PaintColor& source);
bool RenderBand(PixelBlock& block, LigneBand& band, const PaintLinearGradient& source);
bool RenderBand(PixelBlock& block, LigneBand& band, const PaintRadialGradient& source);
bool RenderBand(PixelBlock& block, LigneBand& band, PaintCallbacks& source);

bool RenderShape(PixelBlock& block, Shape& shape, const PaintColor& source, bool quick);
bool RenderShape(PixelBlock& block, Shape& shape, const PaintLinearGradient& source, bool quick);
bool RenderShape(PixelBlock& block, Shape& shape, const PaintRadialGradient& source, bool quick);
bool RenderShape(PixelBlock& block, Shape& shape, PaintCallbacks& source, bool quick);

bool RenderShapeAlpha(PixelBlock& block, Shape& shape, const PaintColor& source, bool quick);
bool RenderShapeAlpha(PixelBlock& block, Shape& shape, const PaintLinearGradient& source, bool quick);
bool RenderShapeAlpha(PixelBlock& block, Shape& shape, const PaintRadialGradient& source, bool quick);
bool RenderShapeAlpha(PixelBlock& block, Shape& shape, PaintCallbacks& source, bool quick);

bool RenderShapeMask(PixelBlock& block, Shape& shape, const PaintColor& source, int fillMode, bool quick);
bool RenderShapeMask(PixelBlock& block, Shape& shape, const PaintLinearGradient& source, int fillMode, bool quick);
bool RenderShapeMask(PixelBlock& block, Shape& shape, const PaintRadialGradient& source, int fillMode, bool quick);
bool RenderShapeMask(PixelBlock& block, Shape& shape, PaintCallbacks& source, int fillMode, bool quick);

bool RenderShapeInBand(PixelBlock& block, Shape& shape, const PaintColor& source, LigneBand& band);
bool RenderShapeInBand(PixelBlock& block, Shape& shape, const PaintLinearGradient& source, LigneBand& band);
bool RenderShapeInBand(PixelBlock& block, Shape& shape, const PaintRadialGradient& source, LigneBand& band);
bool RenderShapeInBand(PixelBlock& block, Shape& shape, PaintCallbacks& source, LigneBand& band);

bool RenderShapeMinusShape(PixelBlock& block, Shape& shape, const PaintColor& colour, Shape& cut);

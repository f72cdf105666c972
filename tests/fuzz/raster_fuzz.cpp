// Coordinates from the input, taken as they come (not-a-number, infinities and huge values
// included), as rings filled, normalised and painted by every renderer of shapes. The
// strokers (plain, dashed, into a band) and the bands are left to their own tests: nothing
// in the program strokes a path or scans a shape into a band.
#include "app/geometry/LivarotPath.h"
#include "app/geometry/PixelBlock.h"
#include "app/geometry/Shape.h"
#include "app/geometry/ShapeRenderers.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4) {
        return 0;
    }
    const int flags = data[0];
    const int originX = static_cast<int8_t>(data[1]) * 8, originY = static_cast<int8_t>(data[2]) * 8;
    data += 4;
    size -= 4;
    LivarotPath path;
    const size_t count = std::min<size_t>(size / 16, 2048);
    for (size_t i = 0; i < count; i++) {
        double x, y;
        std::memcpy(&x, data + 16 * i, 8);
        std::memcpy(&y, data + 16 * i + 8, 8);
        if (i == 0 || (flags & 0x80 && i % 7 == 0)) {
            path.MoveTo(x, y);
        } else {
            path.LineTo(x, y);
        }
    }
    path.Close();
    path.FlattenPlain(0.25);

    PixelBlock block(64, 48);
    block.SetOrigin(originX, originY);
    block.Fill(0);
    PaintColor colour;
    colour.red = 200;
    colour.opaquePixel = 0xFFC80000u;
    Shape raw, clean;
    path.Fill(&raw, 0, false, true, false);
    if (clean.Normalize(&raw, flags & 1, false) == Shape::kDone) {
        Shape copy;
        copy.CopyFrom(&clean);
        RenderShape(block, copy, colour, flags & 2);
        RenderShapeAlpha(block, copy, colour, flags & 4);
        RenderShapeMask(block, copy, colour, flags & 1, flags & 8);
        RenderShapeMinusShape(block, clean, colour, copy);
    }
    // The raw shape, not clean, through the renderers too: they must not trust it.
    raw.MarkClean();
    RenderShape(block, raw, colour, flags & 16);
    RenderShapeAlpha(block, raw, colour, flags & 32);
    return 0;
}

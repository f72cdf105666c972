#pragma once
// Fills and strokes of a layer thumbnail too costly to paint between two events (a
// star of many thousands of long spikes) go to a worker, as on the mat. The painter
// that does it lives with the canvas, above this folder, which installs its maker at
// start-up; without it every thumbnail is painted at once.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class CQV_MivoThumbnailPainter {
public:
    virtual ~CQV_MivoThumbnailPainter() = default;
    // As a paint taker of CQV_MivoGfxContext, for one painting (slot) into a layer of
    // that size: true when it took it (its finished picture painted, or being drawn).
    virtual bool Take(cairo_t* cr, uint64_t slot, long layerWidth, long layerHeight, bool fill) = 0;
    // A new drawing of the thumbnails begins.
    virtual void BeginDrawing() = 0;
    // Paintings still being drawn.
    virtual size_t GetPendingCount() const = 0;
};

// onDrawn runs on the main thread each time a painting's picture is there.
using Mivo_NewThumbnailPainterFn = std::unique_ptr<CQV_MivoThumbnailPainter> (*)(std::function<void()> onDrawn);
void Mivo_SetThumbnailPainterFactory(Mivo_NewThumbnailPainterFn factory);
Mivo_NewThumbnailPainterFn Mivo_GetThumbnailPainterFactory();

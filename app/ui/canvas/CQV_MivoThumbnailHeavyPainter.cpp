// The layers panel's thumbnails hand their costly fills and strokes to the same
// worker painting as the mat's.

#include <memory>
#include <utility>

#include "app/ui/canvas/CQV_MivoMatHeavyStrokes.h"
#include "app/ui/canvas/Mivo_CanvasHooks.h"
#include "app/ui/properties/CQV_MivoThumbnailPainter.h"

namespace {

class ThumbnailHeavyPainter : public CQV_MivoThumbnailPainter {
public:
    // The callback is moved into the closure, which lives as long as m_Heavy. The rectangle is not
    // passed on: the receiver learns only that something was drawn, not where.
    explicit ThumbnailHeavyPainter(std::function<void()> onDrawn)
        : m_Heavy([onDrawn = std::move(onDrawn)](const CQV_Rect<long>&) {
              // Calling an empty std::function throws, so a painter made without a callback stays
              // silent.
              if (onDrawn)
                  onDrawn();
          })
    {
    }
    bool Take(cairo_t* cr, uint64_t slot, long layerWidth, long layerHeight, bool fill) override
    {
        return m_Heavy.Take(cr, slot, layerWidth, layerHeight, fill);
    }
    void BeginDrawing() override { m_Heavy.BeginDrawing(); }
    size_t GetPendingCount() const override { return m_Heavy.GetPendingCount(); }

private:
    CQV_MivoMatHeavyStrokes m_Heavy;
};

std::unique_ptr<CQV_MivoThumbnailPainter> NewThumbnailHeavyPainter(std::function<void()> onDrawn)
{
    return std::make_unique<ThumbnailHeavyPainter>(std::move(onDrawn));
}

} // namespace

// Only the function's address is registered here; a painter comes into being when the factory is
// called, and its caller owns it.
void Mivo_InstallThumbnailPainter() { Mivo_SetThumbnailPainterFactory(&NewThumbnailHeavyPainter); }

// Layer thumbnails for the layers panel: a small white picture of the object tree,
// cached until an edit marks the object dirty again.

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectPreview.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {
// Stands in for a width or height that is zero or negative, each on its own.
constexpr long kDefaultThumbnailSize = 26;
constexpr uint64_t kThumbnailDrawFlags = 0x10027;  // stroke, fill, dimmed, include hidden
}  // namespace

// The object keeps ownership of the returned picture, which a later call with another size
// deletes; null means the surface could not be created. The taker is not used when the cached
// picture is returned.
CQV_MivoGfxContext* CQV_MivoObject::GetThumbnail(long w, long h, const std::function<bool(struct _cairo*, bool)>& taker)
{
    if (w <= 0)
        w = kDefaultThumbnailSize;
    if (h <= 0)
        h = kDefaultThumbnailSize;
    if (m_pThumbnail && (m_pThumbnail->GetWidth() != w || m_pThumbnail->GetHeight() != h))
        ReleaseThumbnail();
    if (!m_pThumbnail) {
        auto* context = new CQV_MivoGfxContext();
        if (!context->Create(w, h, QV_GFX_KIND_ARGB32)) {
            delete context;
            return nullptr;
        }
        // Stored only once created, so a failure leaves no half-made cache; a new picture is drawn
        // even if the object is not dirty.
        m_pThumbnail = context;
    } else if (!m_Dirty) {
        return m_pThumbnail;
    }

    CQV_MivoGfxContext& c = *m_pThumbnail;
    const CQV_Rect<long> area(0, 0, w, h);
    c.SaveState();
    c.SetLineWidth(1.0);
    c.FillRect(area, 0xFFFFFFFFu);
    c.FrameRect(area, 0xFF000000u);
    CQV_MivoObjectPreview preview;
    Mivo_CollectPreviewObjects(preview, this, true);
    c.SetPaintTaker(taker);
    // The two-pixel inset keeps the frame clear: at size 26 the objects get 2 to 24.
    preview.Draw(c, CQV_Rect<long>(2, 2, w - 2, h - 2), kThumbnailDrawFlags);
    // The context outlives this call, so the taker must not stay attached.
    c.SetPaintTaker(nullptr);
    c.RestoreState();
    c.Flush();
    m_Dirty = false;
    return m_pThumbnail;
}

void CQV_MivoObject::DrawThumbnail(CQV_MivoGfxContext& context, double x, double y)
{
    if (CQV_MivoGfxContext* thumbnail = GetThumbnail(0, 0))
        thumbnail->DrawContext(context, x, y);
}

void CQV_MivoObject::ReleaseThumbnail()
{
    delete m_pThumbnail;
    m_pThumbnail = nullptr;
}

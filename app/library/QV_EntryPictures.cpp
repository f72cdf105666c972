/*
 * Draws stored pictures into a context, scaled to a box or centred in it, and builds icons by
 * letting a callback paint into an off-screen context. The two drawing functions take over the
 * picture they are given.
 */
#include "app/library/QV_EntryPictures_p.h"

#include <memory>

#include "toolkit/graphics/CQV_Icon.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

bool Mivo_CopyPictureScaled(CQV_MivoGfxContext* gc, CQV_Image* picture, const CQV_Rect<long>& box, long x, long y)
{
    // Ownership is taken before the checks, so the early return frees the picture as well.
    std::unique_ptr<CQV_Image> owned(picture);
    if (!gc || !owned || box.Width() <= 0 || box.Height() <= 0)
        return false;
    owned->Resize(static_cast<unsigned long>(box.Width()), static_cast<unsigned long>(box.Height()), true);
    gc->DrawImage(owned.get(), x, y, false);
    return true;
}

void Mivo_CopyPictureCentred(CQV_MivoGfxContext* gc, CQV_Image* picture, const CQV_Rect<long>& box, unsigned flags)
{
    std::unique_ptr<CQV_Image> owned(picture);
    if (!gc || !owned || box.Width() <= 0 || box.Height() <= 0)
        return;
    const unsigned long boxWidth = static_cast<unsigned long>(box.Width());
    const unsigned long boxHeight = static_cast<unsigned long>(box.Height());
    // One side too large is enough to resize; a picture that fits keeps its size.
    if (owned->GetWidth() > boxWidth || owned->GetHeight() > boxHeight)
        owned->Resize(boxWidth, boxHeight, true);
    const long halfWidth = static_cast<long>(owned->GetWidth() / 2);
    const long halfHeight = static_cast<long>(owned->GetHeight() / 2);
    // Box left 10, box width 101 and a picture 51 wide give 10 + 50.5 - 25 = 35.5, cut to 35.
    const long left = static_cast<long>(static_cast<double>(box.left) + static_cast<double>(boxWidth) * 0.5 - halfWidth);
    const long top = static_cast<long>(static_cast<double>(box.top) + static_cast<double>(boxHeight) * 0.5 - halfHeight);
    gc->DrawImage(owned.get(), left, top, (flags & 1) != 0);
}

CQV_Icon* Mivo_MakeEntryIcon(long size,
                             const std::function<void(CQV_MivoGfxContext& gc, const CQV_Rect<long>& box)>& draw)
{
    if (size <= 0)
        return nullptr;
    CQV_MivoGfxContext drawn;
    if (!drawn.Create(size, size, QV_GFX_KIND_ARGB32))
        return nullptr;
    // Done before draw runs, so what the callback leaves unpainted stays white.
    drawn.Clear(0xFFFFFF);
    draw(drawn, CQV_Rect<long>(0, 0, size, size));
    CQV_MivoGfxContext view;
    if (!view.Create(size, size, QV_GFX_KIND_VIEW_ARGB))
        return nullptr;
    drawn.DrawContext(view, 0.0, 0.0);
    cairo_surface_t* image = view.CreateCGImage();
    if (!image)
        return nullptr;
    auto* icon = new CQV_Icon(size == 32 ? 3 : (size == 16 ? 1 : 6));
    icon->SetCGImage(image);
    return icon;
}

/*
 * Draws the pictures of a design and turns them into PNG bytes. Both renderers lay down a
 * background in pixels and then hand the page to DrawPageObjects, which gathers the root's
 * children into a preview list and draws it within a given area. Mivo_RenderProjectPreviewPng
 * chooses between the two by flag and passes the finished surface to Mivo_EncodePngScaled, whose
 * empty result stands for failure. A surface has to exist before a page can be drawn or encoded.
 */
#include "app/files/project/CQV_MivoProjectPreview.h"

#include <cairo.h>

#include <cmath>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/project/CQV_MivoVesk.h"
#include "app/document/CQV_MivoObjectPreview.h"
#include "app/records/CQV_MivoProjectInfo.h"
#include "toolkit/core/QV_SafeWrite.h"
#include "toolkit/core/CQV_Path.h"

namespace {

// Cairo calls this repeatedly with pieces of the PNG, so it has to append. The closure is the
// std::string given to cairo_surface_write_to_png_stream.
cairo_status_t AppendPngBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void DrawPageObjects(CQV_MivoPage* page, CQV_MivoGfxContext& context, const CQV_Rect<long>& area, double lineWidth)
{
    // A missing page is no error: the background already drawn stays as the picture.
    if (!page || !page->m_pRoot)
        return;
    CQV_MivoObjectPreview list;
    for (CQV_MivoObject* child : page->m_pRoot->m_Children)
        Mivo_CollectPreviewObjects(list, child, false);
    context.SetLineWidth(lineWidth);
    list.Draw(context, area, kMivoPreviewDrawFlags);
}

}  // namespace

bool CQV_MivoPagePreviewRenderer::RenderPage(CQV_MivoData* document, int64_t pageIndex, CQV_MivoGfxContext& context)
{
    cairo_surface_t* surface = context.GetSurface();
    if (!surface)
        return true;
    const long width = cairo_image_surface_get_width(surface);
    const long height = cairo_image_surface_get_height(surface);
    context.SaveState();
    CQV_Rect<long> area{0, 0, width, height};
    context.FillRect(area, m_MatColor);
    if (m_bDrawMat) {
        context.FillRoundRect(area, 0xffeadac3u, 10);
        // The 10 pixels left around the white sheet show the mat's border. On a surface 200 pixels
        // wide the page gets 10 to 190.
        area = CQV_Rect<long>{10, 10, width - 10, height - 10};
        context.FillRoundRect(area, 0xffffffffu, 8);
    } else {
        area = CQV_Rect<long>{4, 4, width - 4, height - 4};
    }
    if (document)
        DrawPageObjects(document->GetPage(pageIndex), context, area, m_LineWidth);
    context.RestoreState();
    return true;
}

// With bNotVertical false the sides are swapped. At scale 0.5 a 12 inch side takes 12 * 96 * 0.5 =
// 576 pixels, and the margins (36 + 40 + 12) * 0.5 = 44 on both ends, so the surface is 664 pixels
// long.
bool CQV_MivoProjectPreview::Render(bool bNotVertical, CQV_MivoData* document, double matWidth, double matHeight)
{
    const double s = m_Scale;
    // The cast drops part inches, 12.9 becoming 12, so that the grid and the ruler ticks end
    // exactly on the mat's edge.
    m_MatWidth = static_cast<long>(bNotVertical ? matWidth : matHeight);
    m_MatHeight = static_cast<long>(bNotVertical ? matHeight : matWidth);
    const double margin = (m_MarginOuter + m_MarginRuler + m_MarginInner) * s;
    const long width = static_cast<long>(2 * margin + m_MatWidth * 96.0 * s);
    const long height = static_cast<long>(2 * margin + m_MatHeight * 96.0 * s);
    // The size is checked before Create, which keeps a bad scale or mat size from asking for an
    // enormous surface.
    if (width <= 0 || height <= 0 || width > 20000 || height > 20000 || !Create(width, height, QV_GFX_KIND_ARGB32))
        return false;
    FillRect(CQV_Rect<long>{0, 0, width, height}, 0xffdbf8ffu);
    const double o = m_MarginOuter * s;
    FillRoundRect(CQV_Rect<double>{o - 2, o - 2, width - o + 2, height - o + 2}, 0xff000000u, 10);
    FillRoundRect(CQV_Rect<double>{o, o, width - o, height - o}, 0xffeadac3u, 10);
    // The ruler strips start past the corner where they would meet. At scale 0.5 the outer edge is
    // at 18, the strips start at 38 and are 40 * 0.5 - 4 = 16 pixels thick; the 4 does not scale.
    const double r = (m_MarginOuter + m_MarginRuler) * s;
    FillRoundRect(CQV_Rect<double>{r, o, width - o, o + m_MarginRuler * s - 4}, 0xffffffffu, 8);
    FillRoundRect(CQV_Rect<double>{o, r, o + m_MarginRuler * s - 4, height - o}, 0xffffffffu, 8);
    const double mx = margin, my = margin, inch = 96.0 * s;
    FillRect(CQV_Rect<double>{mx, my, mx + m_MatWidth * inch, my + m_MatHeight * inch}, 0xffffffffu);
    SetColor(0xff000000u);
    SetLineWidth(1);
    // Counting up to and including the size gives both ends a tick: 12 inches make 13.
    for (long i = 0; i <= m_MatWidth; ++i) {
        MoveTo(mx + i * inch, o + m_MarginRuler * s - 4);
        LineTo(mx + i * inch, o + m_MarginRuler * s - 4 - m_Tick * s);
    }
    for (long i = 0; i <= m_MatHeight; ++i) {
        MoveTo(o + m_MarginRuler * s - 4, my + i * inch);
        LineTo(o + m_MarginRuler * s - 4 - m_Tick * s, my + i * inch);
    }
    // The ticks are stroked as one path before the colour changes for the grid.
    Stroke();
    SetColor(0xffeadac3u);
    for (long i = 0; i <= m_MatWidth; ++i) {
        MoveTo(mx + i * inch, my);
        LineTo(mx + i * inch, my + m_MatHeight * inch);
    }
    for (long i = 0; i <= m_MatHeight; ++i) {
        MoveTo(mx, my + i * inch);
        LineTo(mx + m_MatWidth * inch, my + i * inch);
    }
    Stroke();
    SetColor(0xffc5a272u);
    SetLineWidth(2);
    // The centre lines come after the grid to lie on top of it. On an odd number of inches they
    // fall between two grid lines, at 5.5 for 11.
    MoveTo(mx + m_MatWidth * inch / 2, my);
    LineTo(mx + m_MatWidth * inch / 2, my + m_MatHeight * inch);
    MoveTo(mx, my + m_MatHeight * inch / 2);
    LineTo(mx + m_MatWidth * inch, my + m_MatHeight * inch / 2);
    Stroke();
    if (document)
        DrawPageObjects(document->GetCurrentPage(), *this,
                        CQV_Rect<long>{static_cast<long>(mx), static_cast<long>(my),
                                       static_cast<long>(mx + m_MatWidth * inch),
                                       static_cast<long>(my + m_MatHeight * inch)},
                        1.0);
    return true;
}

bool CQV_MivoProjectPreview::SavePng(const CQV_Path& path, long width, long height)
{
    return SavePngScaled(path, width, height);
}

// Width and height scale separately, so the proportions of the result are those asked for, not
// those of the source.
std::string Mivo_EncodePngScaled(CQV_MivoGfxContext& context, long width, long height)
{
    std::string bytes;
    cairo_surface_t* source = context.GetSurface();
    if (!source || width <= 0 || height <= 0)
        return bytes;
    const int sw = cairo_image_surface_get_width(source);
    const int sh = cairo_image_surface_get_height(source);
    // Cairo reports a size of 0 for a surface that is not an image; going on would divide by it.
    if (sw <= 0 || sh <= 0)
        return bytes;
    // Cairo returns an error surface rather than null, and drawing on it does nothing, so one
    // status check after the drawing is enough.
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                                         static_cast<int>(height));
    cairo_t* cr = cairo_create(target);
    cairo_scale(cr, static_cast<double>(width) / sw, static_cast<double>(height) / sh);
    // The scale has to be set first: cairo fixes the source to the transformation in force at this
    // call.
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    // Bytes may have arrived before a write failed; clearing them keeps a partial PNG from passing
    // as a result.
    if (cairo_surface_status(target) != CAIRO_STATUS_SUCCESS
        || cairo_surface_write_to_png_stream(target, &AppendPngBytes, &bytes) != CAIRO_STATUS_SUCCESS)
        bytes.clear();
    cairo_surface_destroy(target);
    return bytes;
}

std::string Mivo_RenderProjectPreviewPng(CQV_MivoData* document, uint32_t flags)
{
    if (flags & kMivoVeskSavePagePreview) {
        CQV_MivoGfxContext context;
        if (!context.Create(kMivoVeskPreviewSize, kMivoVeskPreviewSize, QV_GFX_KIND_ARGB32))
            return {};
        CQV_MivoPagePreviewRenderer renderer;
        renderer.RenderPage(document, 0, context);
        return Mivo_EncodePngScaled(context, kMivoVeskPreviewSize, kMivoVeskPreviewSize);
    }
    // The drawing zoom is changed to match the preview scale for the duration of the rendering. No
    // return stands between here and the line that puts the old value back, and a new one would
    // have to restore it too. This branch needs a document, unlike the page branch above.
    const double zoom = document->m_Zoom;
    document->SetZoom(0.5);
    CQV_MivoProjectPreview preview;
    preview.SetScale(0.5);
    double w = 0, h = 0;
    document->GetMatSize(&w, &h);
    std::string bytes;
    if (preview.Render(document->m_Orientation != 1, document, w, h) && preview.Finish())
        bytes = Mivo_EncodePngScaled(preview, kMivoVeskPreviewSize, kMivoVeskPreviewSize);
    document->m_Zoom = zoom;
    return bytes;
}

namespace {

// The project information record's page picture, drawn here with the page renderer;
// the record's own folder cannot reach documents.
bool RenderProjectPreviewFile(CQV_MivoData* pDocument, long nPage, const CQV_Path& pngPath, long nWidth, long nHeight)
{
    if (!pDocument || nWidth <= 0 || nHeight <= 0 || nWidth > 8192 || nHeight > 8192)
        return false;
    CQV_MivoGfxContext context;
    if (!context.Create(nWidth, nHeight, QV_GFX_KIND_ARGB32))
        return false;
    CQV_MivoPagePreviewRenderer renderer;
    renderer.RenderPage(pDocument, nPage, context);
    const std::string bytes = Mivo_EncodePngScaled(context, nWidth, nHeight);
    std::error_code ec;
    // Nothing is written when encoding failed, so an existing picture at that path is left alone.
    return !bytes.empty() && qv_safe::WriteFileAtomically(pngPath.GetPathString(), bytes.data(), bytes.size(), ec);
}

}  // namespace

void Mivo_InstallProjectPreviewHook() { Mivo_SetPreviewFileHook(&RenderProjectPreviewFile); }

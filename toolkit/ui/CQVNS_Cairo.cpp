/*
 * Moves pixels between cairo and Qt: a finished cairo image is copied into a QImage, or a QImage's
 * memory is lent to cairo while a callback draws on it. Both ways answer a null QImage when there
 * is nothing to show.
 */
#include "toolkit/ui/CQVNS_Cairo.h"

QImage QV_SurfaceToImage(cairo_surface_t* pSurface)
{
    if (!pSurface || cairo_surface_get_type(pSurface) != CAIRO_SURFACE_TYPE_IMAGE)
        return QImage();
    cairo_surface_flush(pSurface);
    const QImage::Format format = cairo_image_surface_get_format(pSurface) == CAIRO_FORMAT_RGB24
                                      ? QImage::Format_RGB32
                                      : QImage::Format_ARGB32_Premultiplied;
    // The view borrows the surface's pixels; the deep copy lets the result outlive the surface.
    const QImage view(cairo_image_surface_get_data(pSurface), cairo_image_surface_get_width(pSurface),
                      cairo_image_surface_get_height(pSurface), cairo_image_surface_get_stride(pSurface), format);
    return view.copy();
}

QImage QV_PaintWithCairo(const QSize& size, const QColor& fill, const std::function<bool(cairo_t*)>& draw)
{
    if (size.isEmpty())
        return QImage();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    cairo_surface_t* target = cairo_image_surface_create_for_data(image.bits(), CAIRO_FORMAT_ARGB32, image.width(),
                                                                  image.height(), int(image.bytesPerLine()));
    cairo_t* cr = cairo_create(target);
    const bool drawn = !draw || draw(cr);
    cairo_destroy(cr);
    // Cairo writes straight into the image's bits, so its context and surface are finished before
    // the image is handed out.
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    return drawn ? image : QImage();
}

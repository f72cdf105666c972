/*
 * Draws a picture off screen and hands the result to the native view as a surface. SetImage stores
 * the mode and calls DrawImage, which rebuilds m_Context at the view's size, places the picture
 * with FitImage and ends in ShowContext; SetPixels only refills the existing context with one
 * colour. The image itself is not kept, so after a resize or a new background it takes another
 * SetImage to redraw it.
 */
#include "toolkit/ui/CQV_ControlImage.h"

#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/ui/CQVNS_Cairo.h"
#include "toolkit/ui/CQVNS_ControlImage.h"

// ---- control ----

CQV_ControlImage::~CQV_ControlImage()
{
    delete m_pOwned;
    m_pOwned = nullptr;
    CQV_Control::DestroyWindow();
}

bool CQV_ControlImage::Create(CQV_Dialog*, uint64_t id, const QV_RECT&, const char*)
{
    if (m_pImpl)
        return false;
    OnCreate(id, 0, 0);
    return SetOwnsImpl();
}

bool CQV_ControlImage::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachBridge<CQV_ControlImage_Impl>(this, view);
}

bool CQV_ControlImage::DestroyWindow()
{
    delete m_pOwned;
    // Set to null so that the destructor, or a second DestroyWindow, has nothing left to delete.
    m_pOwned = nullptr;
    return CQV_Control::DestroyWindow();
}

bool CQV_ControlImage::OnCreate(uint64_t, int64_t, int64_t)
{
    if (!m_pImpl)
        return true;
    const QV_FRAME frame = m_pImpl->GetFrame();
    m_Context.Create(long(frame.width), long(frame.height), 32);
    m_Context.FillAll(0xFF000000u);
    return true;
}

int64_t CQV_ControlImage::FitImage(QV_RECT* pRect, int64_t width, int64_t height, uint64_t mode)
{
    QV_RECT client;
    GetClientRect(&client);
    const int64_t W = client.Width();
    const int64_t H = client.Height();
    // Keeps the divisions below away from zero; pRect and m_ImageRect stay as they were.
    if (width <= 0 || height <= 0)
        return 0;
    // d is the height at full view width. In a 200x100 view a 400x400 image gives d = 200, so w =
    // h = 200; that is too tall, and f = 100 * 200 / 200 = 100 makes it 100x100 at left 50. A
    // 50x40 image keeps its size, but with the fill bit it becomes 200x160 and the height limit
    // then brings it to 125x100.
    const int64_t d = int64_t(double(height) * double(W) / double(width) + 0.5);
    int64_t w = 0, h = 0, f = 0;
    if (mode & QV_IMAGE_FILL_WIDTH) {
        w = W;
        h = d;
        f = d > 0 ? int64_t(double(W) * double(H) / double(d) + 0.5) : 0;
    } else {
        if (W < width) {
            w = W;
            h = d;
        } else {
            w = width;
            h = height;
        }
        f = h > 0 ? int64_t(double(H) * double(w) / double(h) + 0.5) : 0;
    }
    if (H < h) {
        w = f;
        h = H;
    }
    QV_RECT r;
    r.left = (W >> 1) - (w >> 1);
    r.right = r.left + w;
    r.top = (H >> 1) - (h >> 1);
    r.bottom = r.top + h;
    m_ImageRect = r;
    if (pRect)
        *pRect = r;
    return r.bottom;
}

bool CQV_ControlImage::SetImage(const CQV_Image& image, uint64_t mode)
{
    m_Mode = mode;
    DrawImage(image, mode);
    return true;
}

void CQV_ControlImage::DrawImage(const CQV_Image& image, uint64_t mode)
{
    if (!m_pImpl)
        return;
    const QV_FRAME frame = m_pImpl->GetFrame();
    m_Context.Create(long(frame.width), long(frame.height), 32);
    m_Context.FillAllColor(m_Background);
    QV_RECT r;
    FitImage(&r, int64_t(image.GetWidth()), int64_t(image.GetHeight()), mode);
    uint8_t* buffer = nullptr;
    cairo_t* source = image.CreateBitmapContext(&buffer, false);
    cairo_t* target = m_Context.GetCGContext();
    if (source && target && r.Width() > 0 && r.Height() > 0) {
        cairo_surface_t* pixels = cairo_get_target(source);
        cairo_surface_flush(pixels);
        cairo_save(target);
        // Translating before scaling keeps the offset in view pixels; the other way round it would
        // be scaled with the picture.
        cairo_translate(target, double(r.left), double(r.top));
        cairo_scale(target, double(r.Width()) / double(image.GetWidth()),
                    double(r.Height()) / double(image.GetHeight()));
        cairo_set_source_surface(target, pixels, 0, 0);
        cairo_paint(target);
        cairo_restore(target);
    }
    if (source)
        cairo_destroy(source);
    delete[] buffer;
    ShowContext();
}

void CQV_ControlImage::SetPixels(const CQV_Color& color)
{
    m_Context.FillAll(color.GetPackedRgb());
    ShowContext();
}

void CQV_ControlImage::ShowContext()
{
    auto* impl = dynamic_cast<CQV_ControlImage_Impl*>(m_pImpl);
    cairo_surface_t* picture = m_Context.CreateCGImage();
    if (impl && picture)
        impl->SetImage(picture);
    // The bridge builds its own pixmap during the call, so the surface is released here whether or
    // not it was shown.
    if (picture)
        cairo_surface_destroy(picture);
}

void CQV_ControlImage::OnClick()
{
    if (m_pClick)
        m_pClick(m_pClickDialog, this);
}

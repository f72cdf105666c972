#include "toolkit/graphics/CQV_Icon.h"

#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/graphics/CQVNS_Icon.h"

namespace {
const long kSizes[7] = {8, 16, 24, 32, 64, 96, 128};

// Ticks of 1/60 s from a monotonic clock.
unsigned long TickCount()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (unsigned long)ts.tv_sec * 60UL + (unsigned long)(ts.tv_nsec / 16666667L);
}

unsigned long g_nLastTickId = 0;

// The full path of a resource file of the application, empty when there is none.
std::string ResourcePath(const char* pszName)
{
    CQV_Path path;
    if (!QV_GetBundleResourceURLPath(&path, pszName))
        return std::string();
    return path.GetPathString();
}

cairo_surface_t* LoadPngSurface(const std::string& path)
{
    if (path.empty())
        return nullptr;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

void DestroySurface(cairo_surface_t*& s)
{
    if (s)
        cairo_surface_destroy(s);
    s = nullptr;
}
} // namespace

CQV_Icon::CQV_Icon(int nSizeClass)
{
    // Classes outside the table take the nearest end of it.
    const int c = nSizeClass < 0 ? 0 : (nSizeClass > 6 ? 6 : nSizeClass);
    m_nWidth = m_nHeight = kSizes[c];
    m_pImpl = new CQVNS_Icon_Impl;
    m_pImpl->Create();
}

CQV_Icon::~CQV_Icon()
{
    Release();
    if (m_pImpl) {
        delete m_pImpl;
        m_pImpl = nullptr;
    }
}

void CQV_Icon::Release()
{
    DestroySurface(m_pCGImage);
    DestroySurface(m_hIconRef);
    m_nId = 0;
}

bool CQV_Icon::Load(const char* pszResourceName, unsigned long nId)
{
    if (nId != 0) {
        m_nId = nId;
    } else {
        unsigned long t = TickCount();
        while (t == g_nLastTickId) {
            usleep(2000);
            t = TickCount();
        }
        g_nLastTickId = t;
        m_nId = t;
    }
    if (!pszResourceName)
        return false;
    std::string name(pszResourceName);
    const size_t dot = name.find_last_of('.');
    const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    if (ext == "png") {
        DestroySurface(m_pCGImage);
        m_pCGImage = LoadPngSurface(ResourcePath(pszResourceName));
        return m_pCGImage != nullptr;
    }
    // Icon families are shipped as PNG files of the same name.
    if (ext != "icns")
        return false;
    name.replace(dot + 1, std::string::npos, "png");
    cairo_surface_t* s = LoadPngSurface(ResourcePath(name.c_str()));
    if (!s)
        return false;
    DestroySurface(m_hIconRef);
    m_hIconRef = s;
    return true;
}

bool CQV_Icon::LoadNamedImage(const char* pszName)
{
    return m_pImpl && m_pImpl->Load(pszName);
}

cairo_surface_t* CQV_Icon::GetNSImage() const
{
    return m_pImpl ? m_pImpl->GetImage() : nullptr;
}

bool CQV_Icon::SetCGImage(cairo_surface_t* pImage)
{
    if (!pImage)
        return false;
    if (pImage != m_pCGImage)
        DestroySurface(m_pCGImage);
    m_pCGImage = pImage;
    return true;
}

bool CQV_Icon::PlotInto(cairo_t* pDest, double x, double y, double w, double h, bool bPreferBitmap) const
{
    if (!pDest)
        return false;
    cairo_surface_t* image = (bPreferBitmap && m_pCGImage) ? m_pCGImage : m_hIconRef;
    if (!image || w <= 0 || h <= 0)
        return false;
    const double iw = cairo_image_surface_get_width(image), ih = cairo_image_surface_get_height(image);
    if (iw <= 0 || ih <= 0)
        return false;
    double sx = w / iw, sy = h / ih;
    double ox = x, oy = y;
    if (image == m_hIconRef) {
        // Centred both ways, aspect kept.
        sx = sy = (sx < sy ? sx : sy);
        ox = x + 0.5 * (w - iw * sx);
        oy = y + 0.5 * (h - ih * sy);
    }
    cairo_save(pDest);
    cairo_translate(pDest, ox, oy);
    cairo_scale(pDest, sx, sy);
    cairo_set_source_surface(pDest, image, 0.0, 0.0);
    cairo_paint(pDest);
    cairo_restore(pDest);
    return true;
}

void CQV_Icon::PlotAt(cairo_t* pDest, const long point[2]) const
{
    PlotInto(pDest, (double)point[0], (double)point[1], (double)m_nWidth, (double)m_nHeight, false);
}

CQV_Icon* QV_CreateColorSwatchIcon(uint32_t nPacked, long nSize)
{
    if (nSize < 1 || nSize > 4096)
        return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, (int)nSize, (int)nSize);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, (nPacked & 0xFF) / 255.0, ((nPacked >> 8) & 0xFF) / 255.0, ((nPacked >> 16) & 0xFF) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    CQV_Icon* icon = new CQV_Icon(nSize == 32 ? 3 : (nSize == 16 ? 1 : 6));
    icon->SetCGImage(s);
    return icon;
}

bool QV_ReleaseImageHandle(void*) { return true; }

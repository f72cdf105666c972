#include "toolkit/graphics/CQV_Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "toolkit/graphics/CQV_GfxContext.h"
#include "toolkit/graphics/CQV_ImagePalette.h"

uint64_t QV_ImageByteLength(uint64_t nWidth, uint64_t nHeight, int nBitsPerPixel)
{
    if (nBitsPerPixel != 8 && nBitsPerPixel != 24 && nBitsPerPixel != 32)
        return 0;
    if (nWidth == 0 || nHeight == 0 || nWidth > QV_IMAGE_MAX_BYTES || nHeight > QV_IMAGE_MAX_BYTES)
        return 0;
    const uint64_t bytes = nWidth * nHeight; // both below 2^32: no overflow
    if (bytes > QV_IMAGE_MAX_BYTES / (uint64_t)(nBitsPerPixel / 8))
        return 0;
    return bytes * (uint64_t)(nBitsPerPixel / 8);
}

CQV_Image::CQV_Image() = default;

CQV_Image::~CQV_Image()
{
    delete[] m_pPixels;
    delete m_pPalette;
}

void CQV_Image::Reset()
{
    delete[] m_pPixels;
    m_pPixels = nullptr;
    m_nByteLength = 0;
    delete m_pPalette;
    m_pPalette = nullptr;
}

bool CQV_Image::LoadFile(const CQV_Path&) { return false; }

void CQV_Image::ReplacePixels(uint8_t* pNew, uint64_t nByteLength)
{
    delete[] m_pPixels;
    m_pPixels = pNew;
    m_nByteLength = nByteLength;
}

bool CQV_Image::Create(unsigned long nWidth, unsigned long nHeight, int nBitsPerPixel, uint8_t* pPixels, bool bCopy)
{
    Reset();
    const uint64_t len = QV_ImageByteLength(nWidth, nHeight, nBitsPerPixel);
    if (len == 0) {
        if (pPixels && !bCopy)
            delete[] pPixels; // the buffer was handed over; do not leak it
        m_nWidth = m_nHeight = 0;
        m_nBitsPerPixel = 0;
        return false;
    }
    uint8_t* buffer = pPixels;
    if (!pPixels || bCopy) {
        buffer = new (std::nothrow) uint8_t[len];
        if (!buffer)
            return false;
        if (pPixels)
            std::memcpy(buffer, pPixels, len);
    }
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nBitsPerPixel = (uint16_t)nBitsPerPixel;
    ReplacePixels(buffer, len);
    return true;
}

bool CQV_Image::Create32(unsigned long nWidth, unsigned long nHeight, int nSourceBitsPerPixel, const uint8_t* pPixels)
{
    if (!Create(nWidth, nHeight, 32))
        return false;
    if (!pPixels)
        return true;
    const uint64_t count = (uint64_t)nWidth * nHeight;
    if (nSourceBitsPerPixel == 32) {
        std::memcpy(m_pPixels, pPixels, count * 4);
    } else if (nSourceBitsPerPixel == 24) {
        for (uint64_t i = 0; i < count; ++i) {
            m_pPixels[4 * i] = pPixels[3 * i];
            m_pPixels[4 * i + 1] = pPixels[3 * i + 1];
            m_pPixels[4 * i + 2] = pPixels[3 * i + 2];
            m_pPixels[4 * i + 3] = 255;
        }
    }
    return true;
}

bool CQV_Image::Copy(const CQV_Image& other)
{
    if (&other == this)
        return true;
    Reset();
    m_nWidth = other.m_nWidth;
    m_nHeight = other.m_nHeight;
    m_nBitsPerPixel = other.m_nBitsPerPixel;
    m_nDpiX = other.m_nDpiX;
    m_nDpiY = other.m_nDpiY;
    if (!other.m_pPixels || other.m_nByteLength == 0)
        return true;
    uint8_t* buffer = new (std::nothrow) uint8_t[other.m_nByteLength];
    if (!buffer)
        return false;
    std::memcpy(buffer, other.m_pPixels, other.m_nByteLength);
    ReplacePixels(buffer, other.m_nByteLength);
    return true;
}

bool CQV_Image::MovePixelsTo(CQV_Image* pTarget)
{
    if (!pTarget || pTarget == this || !m_pPixels)
        return false;
    uint8_t* buffer = m_pPixels;
    m_pPixels = nullptr;
    m_nByteLength = 0;
    return pTarget->Create((unsigned long)m_nWidth, (unsigned long)m_nHeight, m_nBitsPerPixel, buffer, false);
}

uint8_t* CQV_Image::DetachPixels()
{
    uint8_t* buffer = m_pPixels;
    m_pPixels = nullptr;
    m_nByteLength = 0;
    return buffer;
}

void CQV_Image::SetPalette(CQV_ImagePalette* pPalette)
{
    if (pPalette == m_pPalette)
        return;
    delete m_pPalette;
    m_pPalette = pPalette;
}

long CQV_Image::GetPaletteSize() const { return m_pPalette ? m_pPalette->GetCount() : 0; }

bool CQV_Image::SetSize(unsigned long nWidth, unsigned long nHeight)
{
    const uint64_t len = QV_ImageByteLength(nWidth, nHeight, m_nBitsPerPixel);
    if (len == 0)
        return false;
    if (!m_pPixels || m_nByteLength < len) {
        uint8_t* buffer = new (std::nothrow) uint8_t[len];
        if (!buffer)
            return false;
        ReplacePixels(buffer, len);
    }
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    return true;
}

uint8_t* CQV_Image::GetPixelPtr(long x, long y) const
{
    if (!m_pPixels)
        return nullptr;
    return m_pPixels + (uint64_t)(m_nBitsPerPixel / 8) * ((uint64_t)x + (uint64_t)y * m_nWidth);
}

bool CQV_Image::CopyRect(const CQV_Image& source, int nBitsPerPixel, CQV_Image* pDest, const CQV_Rect<long>* pRect,
                         uint8_t nFill)
{
    const long width = long(source.GetWidth()), height = long(source.GetHeight());
    CQV_Rect<long> rect = pRect ? *pRect : CQV_Rect<long>(0, 0, width, height);
    rect.left = std::max(rect.left, 0L);
    rect.top = std::max(rect.top, 0L);
    rect.right = std::min(rect.right, width);
    rect.bottom = std::min(rect.bottom, height);
    const int sourceBpp = source.GetBitsPerPixel();
    if (!pDest || !source.GetPixels() || (nBitsPerPixel != 24 && nBitsPerPixel != 32) || rect.right <= rect.left ||
        rect.bottom <= rect.top || (sourceBpp != 8 && sourceBpp != 24 && sourceBpp != 32))
        return false;
    if (!pDest->Create((unsigned long)(rect.right - rect.left), (unsigned long)(rect.bottom - rect.top), nBitsPerPixel))
        return false;
    pDest->SetDpi(source.GetDpiX(), source.GetDpiY());
    // A 32-bit picture's fourth byte is its alpha (255 when opaque), its colours
    // multiplied by it, whether or not the has-alpha flag came along with a copy.
    const bool blend = sourceBpp == 32;
    const int outBpp = nBitsPerPixel / 8;
    for (long y = rect.top; y < rect.bottom; ++y) {
        const uint8_t* s = source.GetPixelPtr(rect.left, y);
        uint8_t* d = pDest->GetPixelPtr(0, y - rect.top);
        for (long x = rect.left; x < rect.right; ++x, s += sourceBpp / 8, d += outBpp) {
            const unsigned a = sourceBpp == 32 ? s[3] : 255;
            for (int k = 0; k < 3; ++k) {
                const unsigned c = sourceBpp == 8 ? s[0] : s[k];
                d[k] = blend ? uint8_t(std::min(255u, c + (nFill * (255 - a) + 127) / 255)) : uint8_t(c);
            }
            if (outBpp == 4)
                d[3] = 255;
        }
    }
    return true;
}

bool CQV_Image::GetPixel(long x, long y, uint32_t* pPacked) const
{
    if (x < 0 || y < 0 || (uint64_t)x >= m_nWidth || (uint64_t)y >= m_nHeight || !m_pPixels)
        return false;
    const uint8_t* p = GetPixelPtr(x, y);
    if (m_nBitsPerPixel == 8) // grey level; three equal bytes
        *pPacked = p[0] | (uint32_t)p[0] << 8 | (uint32_t)p[0] << 16 | 0xFF000000u;
    else
        *pPacked = p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | 0xFF000000u;
    return true;
}

void CQV_Image::Fill(const CQV_Color& color) { FillPacked(color.GetPackedRgb()); }

void CQV_Image::FillPacked(uint32_t nPacked)
{
    if (!m_pPixels || (m_nBitsPerPixel != 24 && m_nBitsPerPixel != 32))
        return;
    const int bpp = m_nBitsPerPixel / 8;
    const uint64_t count = m_nByteLength / bpp;
    for (uint64_t i = 0; i < count; ++i) {
        uint8_t* p = m_pPixels + i * bpp;
        p[0] = nPacked & 0xFF;
        p[1] = (nPacked >> 8) & 0xFF;
        p[2] = (nPacked >> 16) & 0xFF;
        if (bpp == 4)
            p[3] = 255;
    }
}

void CQV_Image::SetAlpha(double fOpacity)
{
    if (m_nBitsPerPixel != 32 || m_nByteLength < 4 || !m_pPixels)
        return;
    const uint8_t a = (uint8_t)(int)std::clamp(fOpacity * 255.0, 0.0, 255.0);
    for (uint64_t i = 3; i < m_nByteLength; i += 4)
        m_pPixels[i] = a;
}

// --- resampling -------------------------------------------------------------

namespace {
struct Contribution {
    long first = 0;
    long last = -1;
    std::vector<double> weights; // weights[i - first]
};

// Tent-filter weights of n destination pixels over m source pixels at the factor x.
std::vector<Contribution> QV_BuildContributions(long n, long m, double x)
{
    const double a = x < 1.0 ? 1.0 / x : 1.0;
    const long w = 2 * (long)std::ceil(a) + 1;
    const double s = std::min(x, 1.0);
    std::vector<Contribution> table((size_t)n);
    for (long j = 0; j < n; ++j) {
        const double c = j / x;
        long first = (long)std::floor(c - a);
        long last = (long)std::ceil(c + a);
        if (first < 0)
            first = 0;
        if (last > m - 1)
            last = m - 1;
        if (last - first >= w) {
            if (first < (m - 1) / 2)
                ++first;
            else
                --last;
        }
        Contribution& e = table[(size_t)j];
        e.first = first;
        e.last = last;
        double sum = 0.0;
        for (long i = first; i <= last; ++i) {
            const double t = std::fabs(c - i) * s;
            const double weight = t < 1.0 ? (1.0 - t) * s : 0.0;
            e.weights.push_back(weight);
            sum += weight;
        }
        if (sum > 0.0)
            for (double& weight : e.weights)
                weight /= sum;
    }
    return table;
}

inline uint8_t RoundByte(double v)
{
    v += 0.5;
    if (!(v > 0.0))
        return 0;
    if (v >= 255.0)
        return 255;
    return (uint8_t)(int)v;
}

// Resamples `count` lines of pixels: element k of line l is at base + l * lineStep + k * step.
void ResampleLines(const uint8_t* src, uint8_t* dst, long lines, long srcLen, long dstLen, long bpp,
                   long srcLineStep, long srcStep, long dstLineStep, long dstStep)
{
    const std::vector<Contribution> table = QV_BuildContributions(dstLen, srcLen, (double)dstLen / (double)srcLen);
    for (long l = 0; l < lines; ++l) {
        const uint8_t* s = src + l * srcLineStep;
        uint8_t* d = dst + l * dstLineStep;
        for (long j = 0; j < dstLen; ++j) {
            const Contribution& e = table[(size_t)j];
            // Plain pointers in the innermost loop, the same sums in the same order: the
            // vector's calls per weight were most of a thumbnail's time in a debug build.
            const double* const w = e.weights.data();
            const long count = e.last - e.first + 1;
            const uint8_t* const from = s + e.first * srcStep;
            for (long ch = 0; ch < bpp; ++ch) {
                double sum = 0.0;
                const uint8_t* q = from + ch;
                for (long k = 0; k < count; ++k, q += srcStep)
                    sum += *q * w[k];
                d[j * dstStep + ch] = RoundByte(sum);
            }
        }
    }
}
} // namespace

uint8_t* QV_ResamplePixels(const uint8_t* pPixels, const CQV_Rect<long>& rcSource, const CQV_Rect<long>& rcTarget,
                           int nBitsPerPixel)
{
    const long sw = rcSource.right - rcSource.left, sh = rcSource.bottom - rcSource.top;
    const long tw = rcTarget.right - rcTarget.left, th = rcTarget.bottom - rcTarget.top;
    if (tw == sw && th == sh)
        return nullptr;
    if (!pPixels || sw <= 0 || sh <= 0 || tw <= 0 || th <= 0)
        return nullptr;
    const uint64_t midLen = QV_ImageByteLength((uint64_t)tw, (uint64_t)sh, nBitsPerPixel);
    const uint64_t outLen = QV_ImageByteLength((uint64_t)tw, (uint64_t)th, nBitsPerPixel);
    if (midLen == 0 || outLen == 0)
        return nullptr;
    const long bpp = nBitsPerPixel / 8;

    uint8_t* mid = new (std::nothrow) uint8_t[midLen];
    if (!mid)
        return nullptr;
    if (tw == sw)
        std::memcpy(mid, pPixels, midLen);
    else
        ResampleLines(pPixels, mid, sh, sw, tw, bpp, sw * bpp, bpp, tw * bpp, bpp);

    uint8_t* out = new (std::nothrow) uint8_t[outLen];
    if (!out) {
        delete[] mid;
        return nullptr;
    }
    if (th == sh)
        std::memcpy(out, mid, outLen);
    else // columns: each line is one column, its elements one row apart
        ResampleLines(mid, out, tw, sh, th, bpp, bpp, tw * bpp, bpp, tw * bpp);
    delete[] mid;
    return out;
}

namespace {
// The size Resize aims at, with or without keeping the aspect ratio.
void TargetSize(uint64_t w, uint64_t h, unsigned long reqW, unsigned long reqH, bool keep, unsigned long* outW,
                unsigned long* outH)
{
    *outW = reqW;
    *outH = reqH;
    if (!keep || w == 0 || h == 0)
        return;
    const unsigned long h2 = (unsigned long)((double)reqW * (double)h / (double)w);
    if (h2 <= reqH) {
        *outH = h2;
    } else {
        *outW = (unsigned long)((double)reqH * ((double)w / (double)h));
    }
}
} // namespace

void CQV_Image::Resize(unsigned long nWidth, unsigned long nHeight, bool bKeepAspect)
{
    if (!m_pPixels || (nWidth == m_nWidth && nHeight == m_nHeight))
        return;
    unsigned long w, h;
    TargetSize(m_nWidth, m_nHeight, nWidth, nHeight, bKeepAspect, &w, &h);
    uint8_t* out = QV_ResamplePixels(m_pPixels, CQV_Rect<long>(0, 0, (long)m_nWidth, (long)m_nHeight),
                                     CQV_Rect<long>(0, 0, (long)w, (long)h), m_nBitsPerPixel);
    if (!out)
        return;
    ReplacePixels(out, QV_ImageByteLength(w, h, m_nBitsPerPixel));
    m_nWidth = w;
    m_nHeight = h;
}

void CQV_Image::ResizeToWidth(unsigned long nWidth, bool bKeepAspect)
{
    if (nWidth == m_nWidth || m_nWidth == 0)
        return;
    const unsigned long h = bKeepAspect ? (unsigned long)((double)m_nHeight * nWidth / (double)m_nWidth)
                                        : (unsigned long)m_nHeight;
    Resize(nWidth, h, false);
}

void CQV_Image::ResizeToHeight(unsigned long nHeight, bool bKeepAspect)
{
    if (nHeight == m_nHeight || m_nHeight == 0)
        return;
    const unsigned long w = bKeepAspect ? (unsigned long)(nHeight * ((double)m_nWidth / (double)m_nHeight))
                                        : (unsigned long)m_nWidth;
    Resize(w, nHeight, false);
}

bool CQV_Image::ResizeInto(CQV_Image* pTarget, unsigned long nWidth, unsigned long nHeight, bool bKeepAspect) const
{
    if (!pTarget || pTarget == this || !m_pPixels)
        return false;
    unsigned long w, h;
    TargetSize(m_nWidth, m_nHeight, nWidth, nHeight, bKeepAspect, &w, &h);
    if (w == m_nWidth && h == m_nHeight)
        return false;
    uint8_t* out = QV_ResamplePixels(m_pPixels, CQV_Rect<long>(0, 0, (long)m_nWidth, (long)m_nHeight),
                                     CQV_Rect<long>(0, 0, (long)w, (long)h), m_nBitsPerPixel);
    if (!out)
        return false;
    return pTarget->Create(w, h, m_nBitsPerPixel, out, false);
}

void QV_FitSize(long nWidth, long nHeight, long nBoxWidth, long nBoxHeight, long* pOutWidth, long* pOutHeight)
{
    if (nWidth <= 0 || nHeight <= 0) {
        *pOutWidth = nBoxWidth;
        *pOutHeight = nBoxHeight;
        return;
    }
    const long f = (long)((double)nBoxWidth * (double)nHeight / (double)nWidth);
    if (nBoxHeight < f) {
        *pOutWidth = (long)((double)nBoxHeight * ((double)nWidth / (double)nHeight));
        *pOutHeight = nBoxHeight;
    } else {
        *pOutWidth = nBoxWidth;
        *pOutHeight = f;
    }
}

// --- flips and rotations ----------------------------------------------------

void CQV_Image::FlipVertical()
{
    if (!m_pPixels || m_nBitsPerPixel < 8)
        return;
    const uint64_t row = (uint64_t)GetRowBytes();
    uint8_t* out = new (std::nothrow) uint8_t[m_nByteLength];
    if (!out)
        return;
    for (uint64_t r = 0; r < m_nHeight; ++r)
        std::memcpy(out + (m_nHeight - 1 - r) * row, m_pPixels + r * row, row);
    ReplacePixels(out, m_nByteLength);
}

void CQV_Image::FlipHorizontal()
{
    if (!m_pPixels || m_nBitsPerPixel < 8)
        return;
    const uint64_t bpp = m_nBitsPerPixel / 8, row = (uint64_t)GetRowBytes();
    uint8_t* out = new (std::nothrow) uint8_t[m_nByteLength];
    if (!out)
        return;
    for (uint64_t r = 0; r < m_nHeight; ++r)
        for (uint64_t x = 0; x < m_nWidth; ++x)
            std::memcpy(out + r * row + (m_nWidth - 1 - x) * bpp, m_pPixels + r * row + x * bpp, bpp);
    ReplacePixels(out, m_nByteLength);
}

bool CQV_Image::Rotate(long nDegrees)
{
    if (nDegrees == 0)
        return true;
    if (!m_pPixels || (m_nBitsPerPixel != 24 && m_nBitsPerPixel != 32))
        return false;
    int turn;
    if (nDegrees == 90 || nDegrees == -270)
        turn = 1;
    else if (nDegrees == 180 || nDegrees == -180)
        turn = 2;
    else if (nDegrees == 270 || nDegrees == -90)
        turn = 3;
    else
        return false;
    const uint64_t bpp = m_nBitsPerPixel / 8, w = m_nWidth, h = m_nHeight;
    uint8_t* out = new (std::nothrow) uint8_t[m_nByteLength];
    if (!out)
        return false;
    const uint64_t nw = turn == 2 ? w : h, nh = turn == 2 ? h : w;
    for (uint64_t y = 0; y < h; ++y) {
        for (uint64_t x = 0; x < w; ++x) {
            uint64_t tx, ty;
            if (turn == 1) {
                tx = nw - 1 - y;
                ty = x;
            } else if (turn == 3) {
                tx = y;
                ty = nh - 1 - x;
            } else {
                tx = w - 1 - x;
                ty = h - 1 - y;
            }
            std::memcpy(out + (ty * nw + tx) * bpp, m_pPixels + (y * w + x) * bpp, bpp);
        }
    }
    m_nWidth = nw;
    m_nHeight = nh;
    ReplacePixels(out, m_nByteLength);
    return true;
}

bool CQV_Image::RotateAngle(long nDegrees)
{
    if (nDegrees == 0)
        return true;
    if (!m_pPixels || m_nBitsPerPixel < 8)
        return false;
    const long sw = (long)m_nWidth, sh = (long)m_nHeight;
    long tw = sw, th = sh;
    if (nDegrees == 90 || nDegrees == -90 || nDegrees == 270 || nDegrees == -270) {
        tw = sh;
        th = sw;
    }
    const float rad = (float)(nDegrees * 0.017453292519943295);
    const float sn = std::sin(rad), cs = std::cos(rad);
    const long cxS = (long)(sw * 0.5), cyS = (long)(sh * 0.5), cxT = (long)(tw * 0.5), cyT = (long)(th * 0.5);
    const long bpp = m_nBitsPerPixel / 8;
    uint8_t* out = new (std::nothrow) uint8_t[m_nByteLength];
    if (!out)
        return false;
    std::memset(out, 0, m_nByteLength);
    for (long y = 0; y < sh; ++y) {
        bool cutX = false, cutY = false;
        for (long x = 0; x < sw; ++x) {
            const float dx = (float)(x - cxS), dy = (float)(y - cyS);
            long tx = (long)(cs * dx - sn * dy + 0.5f) + cxT;
            long ty = (long)(sn * dx + cs * dy + 0.5f) + cyT;
            if (tx == tw)
                cutX = true;
            if (ty == th)
                cutY = true;
            if (cutX)
                --tx;
            if (cutY)
                --ty;
            if (tx >= 0 && tx < tw && ty >= 0 && ty < th)
                std::memcpy(out + (ty * tw + tx) * bpp, m_pPixels + (y * sw + x) * bpp, (size_t)bpp);
        }
    }
    m_nWidth = (uint64_t)tw;
    m_nHeight = (uint64_t)th;
    ReplacePixels(out, m_nByteLength);
    return true;
}

bool CQV_Image::CreateAlphaMask(int nTargetBitsPerPixel, CQV_Image* pTarget, const CQV_Rect<long>* pRect,
                                long nThreshold) const
{
    if (!pTarget || pTarget == this || !m_pPixels)
        return false;
    CQV_Rect<long> rc(0, 0, (long)m_nWidth, (long)m_nHeight);
    if (pRect) {
        // Only the part of the rectangle that lies inside the image is read.
        rc.left = std::max(pRect->left, 0L);
        rc.top = std::max(pRect->top, 0L);
        rc.right = std::min(pRect->right, (long)m_nWidth);
        rc.bottom = std::min(pRect->bottom, (long)m_nHeight);
    }
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return false;
    if (!pTarget->Create((unsigned long)(rc.right - rc.left), (unsigned long)(rc.bottom - rc.top), nTargetBitsPerPixel))
        return false;
    const long tbpp = nTargetBitsPerPixel / 8;
    const long sbpp = m_nBitsPerPixel / 8;
    uint8_t* t = pTarget->m_pPixels;
    for (long y = rc.top; y < rc.bottom; ++y) {
        for (long x = rc.left; x < rc.right; ++x) {
            uint8_t v = 0;
            if (m_nBitsPerPixel == 32) {
                const long a = m_pPixels[((uint64_t)y * m_nWidth + (uint64_t)x) * sbpp + 3];
                const long inv = 255 - a;
                v = inv > nThreshold ? 255 : (uint8_t)inv;
            }
            for (long k = 0; k < tbpp; ++k)
                *t++ = v;
        }
    }
    return true;
}

namespace {
const cairo_user_data_key_t g_BufferKey = {};
}

// --- composition ------------------------------------------------------------

bool CQV_Image::PasteInto(CQV_Image* pTarget, long x, long y) const
{
    if (!pTarget || !m_pPixels || !pTarget->m_pPixels || m_nBitsPerPixel != 24 || pTarget->m_nBitsPerPixel != 24)
        return false;
    // Cut to the target on all four sides.
    const long x0 = std::max(0L, -x), y0 = std::max(0L, -y);
    const long x1 = std::min((long)m_nWidth, (long)pTarget->m_nWidth - x);
    const long y1 = std::min((long)m_nHeight, (long)pTarget->m_nHeight - y);
    for (long r = y0; r < y1; ++r)
        if (x1 > x0)
            std::memcpy(pTarget->GetPixelPtr(x + x0, y + r), GetPixelPtr(x0, r), (size_t)(x1 - x0) * 3);
    return true;
}

bool CQV_Image::BlendImage(const CQV_Image* pSource, const CQV_Rect<long>& rc, double fOpacity)
{
    if (!pSource || !pSource->m_pPixels || !m_pPixels || (pSource->m_nBitsPerPixel != 24 && pSource->m_nBitsPerPixel != 32))
        return false;
    if (m_nBitsPerPixel != 24 && m_nBitsPerPixel != 32)
        return false;
    const long rw = rc.right - rc.left, rh = rc.bottom - rc.top;
    if (rw <= 0 || rh <= 0)
        return false;
    CQV_Image resized;
    const CQV_Image* src = pSource;
    if ((long)pSource->m_nWidth != rw || (long)pSource->m_nHeight != rh) {
        if (!resized.Copy(*pSource))
            return false;
        resized.Resize((unsigned long)rw, (unsigned long)rh, false);
        src = &resized;
    }
    const long sbpp = src->m_nBitsPerPixel / 8, tbpp = m_nBitsPerPixel / 8;
    // Cut to the target on all four sides.
    const long x0 = std::max(0L, -rc.left), y0 = std::max(0L, -rc.top);
    const long x1 = std::min((long)src->m_nWidth, (long)m_nWidth - rc.left);
    const long y1 = std::min((long)src->m_nHeight, (long)m_nHeight - rc.top);
    for (long r = y0; r < y1; ++r) {
        for (long c = x0; c < x1; ++c) {
            const uint8_t* s = src->m_pPixels + ((uint64_t)r * src->m_nWidth + (uint64_t)c) * sbpp;
            uint8_t* t = m_pPixels + ((uint64_t)(r + rc.top) * m_nWidth + (uint64_t)(c + rc.left)) * tbpp;
            const long A = sbpp == 4 ? s[3] : 255;
            const long k = (long)(A * fOpacity) & 0xFF;
            for (int ch = 0; ch < 3; ++ch)
                t[ch] = (uint8_t)((s[ch] * k + t[ch] * (255 - k)) / 255);
        }
    }
    return true;
}

cairo_t* CQV_Image::MakeCairoContext(uint8_t* pBuffer, bool bAlpha) const
{
    const cairo_format_t format = bAlpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(pBuffer, format, (int)m_nWidth, (int)m_nHeight, (int)m_nWidth * 4);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_surface_destroy(surface); // the context keeps its own reference
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        return nullptr;
    }
    return cr;
}

cairo_t* CQV_Image::CreateBitmapContext(uint8_t** ppBuffer, bool bReverseRows) const
{
    if (!m_pPixels || m_nWidth > 32767 || m_nHeight > 32767)
        return nullptr;
    const uint64_t len = m_nWidth * 4 * m_nHeight;
    uint8_t* buffer = new (std::nothrow) uint8_t[len];
    if (!buffer)
        return nullptr;
    std::memset(buffer, 0, len);
    // cairo keeps a pixel as a native 32-bit word A R G B: bytes B, G, R, A here.
    for (uint64_t y = 0; y < m_nHeight; ++y) {
        const uint64_t ty = bReverseRows ? m_nHeight - 1 - y : y;
        for (uint64_t x = 0; x < m_nWidth; ++x) {
            uint8_t* d = buffer + (ty * m_nWidth + x) * 4;
            if (m_nBitsPerPixel == 32) {
                const uint8_t* s = m_pPixels + (y * m_nWidth + x) * 4;
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
                d[3] = s[3];
            } else if (m_nBitsPerPixel == 24) {
                const uint8_t* s = m_pPixels + (y * m_nWidth + x) * 3;
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
                d[3] = 0xFF;
            }
        }
    }
    cairo_t* cr = MakeCairoContext(buffer, m_nBitsPerPixel == 32 && !bReverseRows);
    if (!cr) {
        delete[] buffer;
        return nullptr;
    }
    if (ppBuffer)
        *ppBuffer = buffer;
    // Without an out pointer nobody could free the buffer later; keep it alive with the surface.
    else
        cairo_surface_set_user_data(cairo_get_target(cr), &g_BufferKey, buffer,
                                    [](void* p) { delete[] static_cast<uint8_t*>(p); });
    return cr;
}

cairo_t* CQV_Image::CreateArgbContext(uint8_t** ppBuffer) const
{
    if (m_nBitsPerPixel != 32)
        return nullptr;
    return CreateBitmapContext(ppBuffer, false);
}

// Draws like a bitmap image in a y-up space: the image's first row lands at the
// rectangle's larger y, so it is upright in the bitmap context's own coordinates.
void CQV_Image::DrawToGfxContext(CQV_GfxContext& gc, long x, long y, bool bFlipped) const
{
    cairo_t* target = gc.GetCGContext();
    if (!target)
        return;
    uint8_t* buffer = nullptr;
    cairo_t* bitmap = CreateBitmapContext(&buffer, false);
    if (!bitmap)
        return;
    cairo_surface_t* surface = cairo_get_target(bitmap);
    const double h = cairo_image_surface_get_height(surface);
    cairo_save(target);
    if (bFlipped) {
        cairo_translate(target, 0.0, (double)y + h);
        cairo_scale(target, 1.0, -1.0);
        cairo_translate(target, (double)x, h);
    } else {
        cairo_translate(target, (double)x, (double)y + h);
    }
    cairo_scale(target, 1.0, -1.0);
    cairo_set_source_surface(target, surface, 0.0, 0.0);
    cairo_paint(target);
    cairo_restore(target);
    cairo_destroy(bitmap);
    delete[] buffer;
}

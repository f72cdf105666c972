// Pixel block: owned or wrapped pixel memory, filled, flattened onto white and composed.
#include "app/geometry/PixelBlock.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kBlockTooLarge =
    "The picture is too large to draw in one piece. Draw a smaller area or at a smaller scale.";
constexpr const char* kBlockBadSize = "The picture has no pixels to draw into.";

// One slot per thread, so a refusal noted by a renderer on one thread is not seen on another.
thread_local const char* t_RasterRefusal = nullptr;

inline uint32_t Over(uint32_t s, uint32_t d)
{
    const uint32_t sa = s >> 24, da = d >> 24;
    // With an empty destination or an opaque source there is nothing to mix, so the source pixel
    // is taken whole, its alpha included.
    if (da == 0 || sa == 255) {
        return s;
    }
    const uint32_t o = ((255 - sa) * da) >> 8;
    auto ch = [&](int shift) { return (((d >> shift) & 0xFF) * o + ((s >> shift) & 0xFF) * sa) >> 8; };
    return ((sa + o) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

}  // namespace

const char* RasterRefusal() { return t_RasterRefusal; }
// Only the pointer is kept, so the words must outlive their use, as string literals do. Passing
// null clears the note.
void NoteRasterRefusal(const char* words) { t_RasterRefusal = words; }

// Leaves the state the drawing methods recognise as empty: null pixels and zero sizes, so their
// guards or loops do nothing. The reason in m_refusal is set by the constructors and stays.
void PixelBlock::Refuse()
{
    pixels = nullptr;
    ownsPixels = false;
    width = height = stride = 0;
}

PixelBlock::PixelBlock(int w, int h)
{
    if (w <= 0 || h <= 0) {
        m_refusal = kBlockBadSize;
        Refuse();
        return;
    }
    const int64_t bytes = 4LL * w * h;
    // The limit itself is allowed: 8192 x 8192 needs exactly 256 MiB and passes.
    if (bytes > kMaxBytes) {
        m_refusal = kBlockTooLarge;
        Refuse();
        return;
    }
    // malloc leaves the pixels undefined, so a new block has to be filled or fully drawn before it
    // is read.
    pixels = static_cast<uint32_t*>(std::malloc(static_cast<size_t>(bytes)));
    if (!pixels) {
        m_refusal = kBlockTooLarge;
        Refuse();
        return;
    }
    ownsPixels = true;
    width = w;
    height = h;
    stride = 4 * w;
}

PixelBlock::PixelBlock(uint32_t* p, int s, int w, int h)
{
    // The stride counts bytes, so it must hold at least four per pixel; this also rules out
    // negative strides.
    if (!p || w <= 0 || h <= 0 || s < 4LL * w || static_cast<int64_t>(s) * h > 16 * kMaxBytes) {
        m_refusal = kBlockBadSize;
        Refuse();
        return;
    }
    // ownsPixels stays false, so the destructor leaves this memory alone and the caller must keep
    // it alive as long as the block is used.
    pixels = p;
    stride = s;
    width = w;
    height = h;
}

PixelBlock::~PixelBlock()
{
    if (ownsPixels) {
        std::free(pixels);
    }
    pixels = nullptr;
    width = height = stride = 0;
}

void PixelBlock::SetOrigin(int x, int y)
{
    // Moves the block in the plane without touching its pixels; Row and At subtract the origin.
    originX = x;
    originY = y;
}

void PixelBlock::Fill(int32_t value)
{
    if (!pixels) {
        return;
    }
    const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(height);
    // The four bytes of -1 (opaque white) and of 0 (transparent) are alike, so one memset can
    // cover the block, row padding included.
    if (value == -1) {
        std::memset(pixels, 0xFF, bytes);
        return;
    }
    if (value == 0) {
        std::memset(pixels, 0, bytes);
        return;
    }
    for (int y = 0; y < height; y++) {
        uint32_t* row = Row(originY + y);
        std::fill(row, row + width, static_cast<uint32_t>(value));
    }
}

void PixelBlock::FlattenOntoWhite()
{
    for (int y = 0; y < height; y++) {
        uint32_t* row = Row(originY + y);
        for (int x = 0; x < width; x++) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            if (a == 255) {
                continue;
            }
            // Half-transparent black, 0x80000000, has a = 128 and becomes (127 * 255) / 255 = 127
            // in each channel, that is 0xFF7F7F7F.
            auto ch = [&](int shift) { return (((p >> shift) & 0xFF) * a + (255 - a) * 255) / 255; };
            row[x] = 0xFF000000u | (ch(16) << 16) | (ch(8) << 8) | ch(0);
        }
    }
}

void PixelBlock::ComposeOnto(PixelBlock& destination, int mode) { ComposeOntoAt(destination, originX, originY, mode); }

void PixelBlock::ComposeOntoAt(PixelBlock& dest, int x, int y, int mode)
{
    if ((mode != 0 && mode != 1) || !pixels || !dest.pixels) {
        return;
    }
    // Clips to the overlap of both rectangles in plane coordinates, in 64 bits so that x + width
    // cannot overflow. Without an overlap the loops do not run.
    const int64_t x0 = std::max<int64_t>(x, dest.originX), y0 = std::max<int64_t>(y, dest.originY);
    const int64_t x1 = std::min<int64_t>(int64_t(x) + width, int64_t(dest.originX) + dest.width);
    const int64_t y1 = std::min<int64_t>(int64_t(y) + height, int64_t(dest.originY) + dest.height);
    for (int64_t py = y0; py < y1; py++) {
        // Row() would subtract this block's own origin, but here the block is placed at (x, y), so
        // the source row is counted from y.
        const uint32_t* src = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) +
                                                                (py - y) * stride);
        uint32_t* dst = dest.Row(static_cast<int>(py));
        for (int64_t px = x0; px < x1; px++) {
            const uint32_t s = src[px - x];
            uint32_t& d = dst[px - dest.originX];
            d = mode == 0 ? s : Over(s, d);
        }
    }
}

void PixelBlock::ComposeScaledOnto(PixelBlock& dest, int x, int y, int w, int h, int mode)
{
    if ((mode != 0 && mode != 1) || !pixels || !dest.pixels || w <= 0 || h <= 0) {
        return;
    }
    const int64_t x0 = std::max<int64_t>(x, dest.originX), y0 = std::max<int64_t>(y, dest.originY);
    const int64_t x1 = std::min<int64_t>(int64_t(x) + w, int64_t(dest.originX) + dest.width);
    const int64_t y1 = std::min<int64_t>(int64_t(y) + h, int64_t(dest.originY) + dest.height);
    for (int64_t i = y0; i < y1; i++) {
        // Nearest-pixel sampling: a height of 4 drawn over 8 rows takes source row 5 * 4 / 8 = 2
        // for row 5. Counting from y, not from the clipped start, keeps the picture in place when
        // its top is cut off, and i - y < h keeps sy below height.
        const int64_t sy = (i - y) * height / h;
        const uint32_t* src =
            reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) + sy * stride);
        uint32_t* dst = dest.Row(static_cast<int>(i));
        for (int64_t j = x0; j < x1; j++) {
            const uint32_t s = src[(j - x) * width / w];
            uint32_t& d = dst[j - dest.originX];
            d = mode == 0 ? s : Over(s, d);
        }
    }
}

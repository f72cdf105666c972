/*
 * Turns a crop of one-byte pixels into a packed 1-bit bitmap, splits that into closed outlines and
 * hands them on as a shape and, on request, an SVG file. Trace drives the steps: CreateBitmap
 * thresholds, BitmapToPathList repeatedly finds an outline and inverts its inside so that holes
 * surface as ink, and PathListToTree sorts the outlines by nesting. ProcessPathList and BuildShape
 * then work on that list. Outline points are pixel corners, not pixels, so pixel (x, y) spans x to
 * x + 1 and y to y + 1. Mode 3 bypasses all this and builds a concave hull.
 */
#include "app/trace/CQV_TraceBitmap4.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/geometry/QV_ConcaveHull.h"
#include "app/operations/CQV_MivoObjectUtilsRemoveDoubleLines.h"
#include "toolkit/graphics/CQV_Image.h"

CQV_TraceBitmap4::~CQV_TraceBitmap4() = default;

// Returns 0 when done, 2 when the bitmap could not be made and -1 when tracing was cancelled or
// ran out of memory. Null pixels also give 0 but leave m_pResult null, so a caller has to look at
// the result as well as the code.
int64_t CQV_TraceBitmap4::Trace(const uint8_t* pixels, int64_t width, int64_t height, int64_t bitsPerPixel,
                                int64_t rowBytes, const CQV_Path& svgPath, const CQV_TraceBitmapSettings& settings)
{
    // A reused tracer must never hand back the object of an earlier trace.
    m_pResult = nullptr;
    if (pixels == nullptr) return 0;
    // The hull takes the whole picture: crop, mask setting, double-line tolerance and SVG output
    // have no effect in this mode.
    if (settings.nMode == 3) return TracePixelHull(pixels, width, height, rowBytes);
    m_fResolution = settings.fResolution;

    BITMAP_TYPE bitmap;
    if (!CreateBitmap(bitmap, pixels, width, height, bitsPerPixel, rowBytes, settings)) return 2;
    PATH_TYPE* tree = nullptr;
    CQV_MivoObjectShape* shape = TraceToShape(bitmap, settings, &tree);
    if (shape == nullptr) {
        FreeBitmap(bitmap);
        return -1;
    }
    // This works on the finished shape, while the SVG below is written from the outline tree, so
    // lines removed here still appear in the SVG.
    if (settings.nDoubleLineTolerance > 0) {
        CQV_MivoObjectUtilsRemoveDoubleLines op;
        op.AddObject(shape, 0);
        op.Remove(static_cast<double>(settings.nDoubleLineTolerance));
    }
    m_pResult = shape;
    if (settings.bWriteSvg) {
        CQV_Path target(svgPath);
        target.DeleteFile();
        WriteSvg(target, tree, bitmap.w, bitmap.h);
    }
    FreePathList(tree);
    FreeBitmap(bitmap);
    return 0;
}

// On success the caller owns *tree and must free it with FreePathList; on a null return *tree is
// null and there is nothing to free.
CQV_MivoObjectShape* CQV_TraceBitmap4::TraceToShape(const BITMAP_TYPE& bitmap, const CQV_TraceBitmapSettings& settings,
                                                   PATH_TYPE** tree)
{
    *tree = nullptr;
    try {
        if (BitmapToPathList(bitmap, tree, settings) != 0) return nullptr;
        ProcessPathList(*tree, settings);
        if (IsCancelled()) {
            FreePathList(*tree);
            *tree = nullptr;
            return nullptr;
        }
        return BuildShape(*tree);
    } catch (const std::bad_alloc&) {
        // Memory can run out after the list was handed over, in curve processing or shape
        // building, so the list is released here and the pointer cleared before the caller sees
        // it.
        FreePathList(*tree);
        *tree = nullptr;
        return nullptr;
    }
}

int64_t CQV_TraceBitmap4::TraceImage(const CQV_Image& image, const CQV_Path& svgPath,
                                     const CQV_TraceBitmapSettings& settings)
{
    return Trace(image.GetPixels(), static_cast<int64_t>(image.GetWidth()), static_cast<int64_t>(image.GetHeight()),
                 image.GetBitsPerPixel(), image.GetRowBytes(), svgPath, settings);
}

// Collects each pixel whose byte is 0 as a point and joins the hull around them into one path.
// Unusable sizes, fewer than two such pixels or a hull below two points still give 0 and an empty
// shape, never a null one.
int64_t CQV_TraceBitmap4::TracePixelHull(const uint8_t* pixels, int64_t width, int64_t height, int64_t rowBytes)
{
    m_pResult = nullptr;
    std::vector<CQV_Point<double>*> points;
    std::vector<CQV_Point<double>*> hull;
    auto* shape = new CQV_MivoObjectShape();
    if (pixels != nullptr && width > 0 && height > 0 && rowBytes >= width &&
        width * height <= kMaxTracePixels) {
        for (int64_t y = 0; y < height; ++y) {
            const uint8_t* row = pixels + y * rowBytes;
            for (int64_t x = 0; x < width; ++x)
                if (row[x] == 0) points.push_back(new CQV_Point<double>(static_cast<double>(x), static_cast<double>(y)));
        }
        if (points.size() >= 2) {
            QV_CONCAVE_HULL concave;
            concave.Compute(points, 5, hull);
        }
    }
    if (hull.size() >= 2) {
        CQV_MivoPathList& list = shape->m_PathList;
        list.BeginPath();
        list.MoveTo(2, hull[0]->x, hull[0]->y);
        for (size_t i = 1; i < hull.size(); ++i) list.LineTo(hull[i]->x, hull[i]->y);
        list.EndPath(2);
    }
    // Points and hull are freed separately, so Compute has to fill hull with points of its own; a
    // pointer shared by both lists would be deleted twice.
    for (auto* p : points) delete p;
    for (auto* p : hull) delete p;
    m_pResult = shape;
    return 0;
}

// Makes an all-white bitmap whose rows are padded to whole 64-bit words: a width of 65 gives dy =
// 128 / 64 = 2. Zero width or height is accepted and leaves an empty map; a negative size or lack
// of memory returns false.
bool CQV_TraceBitmap4::NewBitmap(BITMAP_TYPE& bitmap, int width, int height)
{
    if (width < 0 || height < 0) return false;
    bitmap.w = width;
    bitmap.h = height;
    bitmap.dy = (width + 63) / 64;
    try {
        // Copied from a block of zeros, not filled: a vector's fill goes word by word in
        // a debug build, and a 72-byte run-length file claiming a narrow picture of
        // millions of rows spent most of its time there.
        static const uint64_t kZeros[4096] = {};
        const size_t words = static_cast<size_t>(bitmap.dy) * static_cast<size_t>(height);
        bitmap.map.clear();
        bitmap.map.reserve(words);
        for (size_t left = words; left > 0;) {
            const size_t n = std::min(left, std::size(kZeros));
            bitmap.map.insert(bitmap.map.end(), kZeros, kZeros + n);
            left -= n;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void CQV_TraceBitmap4::ClearBitmap(BITMAP_TYPE& bitmap, bool ones)
{
    std::fill(bitmap.map.begin(), bitmap.map.end(), ones ? ~uint64_t(0) : uint64_t(0));
}

void CQV_TraceBitmap4::FreeBitmap(BITMAP_TYPE& bitmap)
{
    // Swapping with an empty vector gives the memory back, which clear() need not do. w, h and dy
    // keep their values, so the bitmap must not be read again before NewBitmap has refilled it.
    std::vector<uint64_t>().swap(bitmap.map);
}

// The leftmost pixel of a word is its highest bit: x = 70 is in word 1 at shift 63 - 6 = 57.
// Outside the bitmap everything reads as white, which lets the outline walk and the neighbourhood
// tests look past the edges without checks of their own.
bool CQV_TraceBitmap4::GetPixel(const BITMAP_TYPE& bitmap, int64_t x, int64_t y)
{
    if (x < 0 || y < 0 || x >= bitmap.w || y >= bitmap.h) return false;
    return (bitmap.map[static_cast<size_t>(y * bitmap.dy + x / 64)] >> (63 - (x & 63))) & 1;
}

void CQV_TraceBitmap4::SetPixel(BITMAP_TYPE& bitmap, int64_t x, int64_t y, bool ink)
{
    if (x < 0 || y < 0 || x >= bitmap.w || y >= bitmap.h) return;
    uint64_t& word = bitmap.map[static_cast<size_t>(y * bitmap.dy + x / 64)];
    const uint64_t bit = uint64_t(1) << (63 - (x & 63));
    word = ink ? (word | bit) : (word & ~bit);
}

// Reads one byte per pixel whatever bitsPerPixel says; that value merely picks the background for
// mask input. An empty crop succeeds and gives a bitmap without pixels.
bool CQV_TraceBitmap4::CreateBitmap(BITMAP_TYPE& bitmap, const uint8_t* pixels, int64_t width, int64_t height,
                                    int64_t bitsPerPixel, int64_t rowBytes, const CQV_TraceBitmapSettings& settings)
{
    const CQV_Rect<long>& crop = settings.rcCrop;
    // The crop must lie inside the picture: reading outside it would run past the rows.
    if (pixels == nullptr || crop.left < 0 || crop.top < 0 || crop.right < crop.left || crop.bottom < crop.top ||
        crop.right > width || crop.bottom > height || (crop.right > crop.left && rowBytes < crop.right))
        return false;
    const int64_t w = crop.right - crop.left;
    const int64_t h = crop.bottom - crop.top;
    // The limit of half the int range keeps the width + 63 in NewBitmap from overflowing and
    // leaves room for corner coordinates, which reach one past the last pixel.
    if (w * h > kMaxTracePixels || w > std::numeric_limits<int>::max() / 2 || h > std::numeric_limits<int>::max() / 2)
        return false;
    if (!NewBitmap(bitmap, static_cast<int>(w), static_cast<int>(h))) return false;
    const int background = bitsPerPixel == 8 ? 0 : 255;
    for (int64_t y = 0; y < h; ++y) {
        const uint8_t* row = pixels + (crop.top + y) * rowBytes + crop.left;
        uint64_t* words = bitmap.map.data() + y * bitmap.dy;
        for (int64_t x = 0; x < w; ++x) {
            // With mask input any byte other than the background is ink, background being 0 at 8
            // bits and 255 otherwise. Without it a byte is ink below 128, so 127 is ink and 128 is
            // white.
            const bool ink = settings.bMaskInput ? row[x] != background : row[x] < 128;
            if (ink) words[x / 64] |= uint64_t(1) << (63 - (x & 63));
        }
    }
    return true;
}

bool CQV_TraceBitmap4::CreateBitmapFromImage(BITMAP_TYPE& bitmap, const CQV_Image& image,
                                             const CQV_TraceBitmapSettings& settings)
{
    return CreateBitmap(bitmap, image.GetPixels(), static_cast<int64_t>(image.GetWidth()),
                        static_cast<int64_t>(image.GetHeight()), image.GetBitsPerPixel(), image.GetRowBytes(),
                        settings);
}

// ---- outline decomposition ------------------------------------------------

CQV_TraceBitmap4::PATH_TYPE* CQV_TraceBitmap4::NewPath()
{
    auto* path = new PATH_TYPE();
    path->priv = new PRIVATE_PATH_TYPE();
    return path;
}

void CQV_TraceBitmap4::FreePath(PATH_TYPE* path)
{
    if (path == nullptr) return;
    if (path->priv) {
        FreePrivateCurve(path->priv->curve);
        FreePrivateCurve(path->priv->ocurve);
    }
    delete path->priv;
    delete path;
}

// Follows next alone, not childlist or sibling. This frees a finished tree completely because
// PathListToTree rebuilds next to pass through each outline once.
void CQV_TraceBitmap4::FreePathList(PATH_TYPE* list)
{
    while (list != nullptr) {
        PATH_TYPE* next = list->next;
        FreePath(list);
        list = next;
    }
}

namespace {

// Lowest bit of the multiplicative inverse of i in GF(2^8) modulo x^8+x^4+x^3+x+1.
struct TraceInverseParity {
    int t[256];
    TraceInverseParity()
    {
        auto mul = [](int a, int b) {
            int r = 0;
            while (b) {
                if (b & 1) r ^= a;
                a <<= 1;
                if (a & 0x100) a ^= 0x11B;
                b >>= 1;
            }
            return r;
        };
        // Zero has no inverse, so its entry is set by hand. For example 2 has the inverse 0x8D, as
        // 2 x 0x8D = 0x11A and 0x11A ^ 0x11B = 1, which makes t[2] = 1.
        t[0] = 0;
        for (int i = 1; i < 256; ++i)
            for (int j = 1; j < 256; ++j)
                if (mul(i, j) == 1) {
                    t[i] = j & 1;
                    break;
                }
    }
};

const TraceInverseParity& TraceParityTable()
{
    static const TraceInverseParity table;
    return table;
}

}  // namespace

// The bit depends on the position alone, so tracing the same picture twice gives the same
// outlines. The unsigned products are meant to wrap at 32 bits, and the four bytes of the result
// are folded into one bit through the table.
int CQV_TraceBitmap4::RandomBit(int64_t x, int64_t y)
{
    const int* t = TraceParityTable().t;
    uint32_t z = ((0x04B3E375u * static_cast<uint32_t>(x)) ^ static_cast<uint32_t>(y)) * 0x05A8EF93u;
    return t[z & 0xFF] ^ t[(z >> 8) & 0xFF] ^ t[(z >> 16) & 0xFF] ^ t[(z >> 24) & 0xFF];
}

// Votes on square rings around the corner (x, y), first the 12 pixels edging a 4 x 4 square, then
// 20, then 28. The first ring without a tie decides; three ties give 0. Pixels outside the bitmap
// vote white.
int CQV_TraceBitmap4::Majority(const BITMAP_TYPE& bitmap, int64_t x, int64_t y)
{
    for (int i = 2; i < 5; ++i) {
        int count = 0;
        for (int a = -i + 1; a <= i - 1; ++a) {
            count += GetPixel(bitmap, x + a, y + i - 1) ? 1 : -1;
            count += GetPixel(bitmap, x + i - 1, y + a - 1) ? 1 : -1;
            count += GetPixel(bitmap, x + a - 1, y - i) ? 1 : -1;
            count += GetPixel(bitmap, x - i, y + a) ? 1 : -1;
        }
        if (count > 0) return 1;
        if (count < 0) return 0;
    }
    return 0;
}

// Walks the edge between set and clear pixels from corner (x0, y0) towards smaller y, keeping set
// pixels on one side, until it is back at the start. The start must have a set pixel on the +x
// side of its first step, as FindNext's result does. A single pixel at (5, 3) starts at (5, 4),
// gives four points and an area of -5 + 6 = 1.
CQV_TraceBitmap4::PATH_TYPE* CQV_TraceBitmap4::FindPath(const BITMAP_TYPE& bitmap, int64_t x0, int64_t y0, int sign,
                                                        int turnPolicy)
{
    int64_t x = x0, y = y0, dx = 0, dy = -1;
    int64_t area = 0;
    std::vector<POINT_TYPE> pts;
    for (;;) {
        if (pts.size() == pts.capacity()) pts.reserve(static_cast<size_t>((pts.capacity() + 100) * 1.3));
        pts.push_back({x, y});
        x += dx;
        y += dy;
        // Only vertical steps change the sum, each by its x, which adds up to the number of
        // enclosed pixels. It has to come before the closing test, or the last step would be lost.
        area += x * dy;
        if (x == x0 && y == y0) break;
        // c and d are the two pixels ahead, d on the side where the set pixels are kept and c on
        // the other. Both set means turn towards c, both clear means turn towards d, and d alone
        // means go straight on.
        const bool c = GetPixel(bitmap, x + (dx + dy - 1) / 2, y + (dy - dx - 1) / 2);
        const bool d = GetPixel(bitmap, x + (dx - dy - 1) / 2, y + (dy + dx - 1) / 2);
        int64_t tmp;
        if (c && d) {
            tmp = dx;
            dx = dy;
            dy = -tmp;
        } else if (!c && !d) {
            tmp = dx;
            dx = -dy;
            dy = tmp;
        } else if (c && !d) {
            // Two set pixels touch only at a corner here. Turning right joins them into one
            // outline, left separates them. Policy 0 joins ink: it turns right on '+' outlines and
            // left on '-' ones, where the set pixels are white. Policy 1 joins white in the same
            // way, 3 goes right throughout, and a policy not named here, such as 2, goes left.
            const bool right = turnPolicy == 3 || (turnPolicy == 0 && sign == '+') ||
                               (turnPolicy == 1 && sign == '-') ||
                               (turnPolicy == 4 && Majority(bitmap, x, y) == 0) ||
                               (turnPolicy == 5 && Majority(bitmap, x, y) == 1) ||
                               (turnPolicy == 6 && RandomBit(x, y) == 1);
            if (right) {
                tmp = dx;
                dx = dy;
                dy = -tmp;
            } else {
                tmp = dx;
                dx = -dy;
                dy = tmp;
            }
        }
    }
    PATH_TYPE* path = NewPath();
    path->priv->pt = std::move(pts);
    path->priv->len = static_cast<int>(path->priv->pt.size());
    path->area = static_cast<int>(std::clamp<int64_t>(area, std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max()));
    path->sign = sign;
    return path;
}

// Inverts all pixels inside the outline. Each vertical step flips its row between the step and a
// fixed column xa, so what lies outside is flipped an even number of times. With steps at x = 5
// and x = 8 and xa = 0, pixels 0 to 4 and 0 to 7 are flipped, which leaves 5, 6 and 7 changed.
void CQV_TraceBitmap4::XorPath(BITMAP_TYPE& bitmap, const PATH_TYPE* path)
{
    const auto& p = path->priv->pt;
    const size_t n = p.size();
    if (n == 0) return;
    const int64_t xa = p[0].x & ~int64_t(63);
    // Starting from the last point's y makes the closing step, from the last point back to the
    // first, count like the others.
    int64_t y1 = p[n - 1].y;
    for (size_t k = 0; k < n; ++k) {
        const int64_t x = p[k].x, y = p[k].y;
        if (y != y1) {
            const int64_t row = std::min(y, y1);
            if (row >= 0 && row < bitmap.h) {
                uint64_t* words = bitmap.map.data() + row * bitmap.dy;
                const int64_t xhi = x & ~int64_t(63);
                for (int64_t i = std::min(xhi, xa); i < std::max(xhi, xa); i += 64) words[i / 64] ^= ~uint64_t(0);
                // At a multiple of 64 no part of a word is left to flip. Without the test the
                // shift would be by 64, which is undefined, and at the right edge the index could
                // lie past the row.
                if (x & 63) words[xhi / 64] ^= ~uint64_t(0) << (64 - (x & 63));
            }
            y1 = y;
        }
    }
}

// Upper bounds are corner coordinates and so exclusive as pixels: pixel (5, 3) alone gives x 5 to
// 6 and y 3 to 4.
void CQV_TraceBitmap4::SetBBoxPath(const PATH_TYPE* path, BBOX_TYPE& bbox)
{
    bbox.x0 = bbox.y0 = std::numeric_limits<int>::max();
    bbox.x1 = bbox.y1 = 0;
    for (const POINT_TYPE& p : path->priv->pt) {
        bbox.x0 = std::min(bbox.x0, p.x);
        bbox.x1 = std::max(bbox.x1, p.x);
        bbox.y0 = std::min(bbox.y0, p.y);
        bbox.y1 = std::max(bbox.y1, p.y);
    }
}

// hook is the address of the link to fill. The path goes in there, keeps what followed as its
// next, and the hook moves on behind it, so repeated calls append in order.
void CQV_TraceBitmap4::ListInsertBeforeHook(PATH_TYPE* path, PATH_TYPE**& hook)
{
    path->next = *hook;
    *hook = path;
    hook = &path->next;
}

// Finds the leftmost set pixel of the highest row at or below yp and returns 1 when none is left.
// Whole words are tested, so bits past the width must have been cleared by ClearExcess or they
// would be reported as pixels.
int CQV_TraceBitmap4::FindNext(const BITMAP_TYPE& bitmap, int64_t& xp, int64_t& yp)
{
    for (int64_t y = std::min<int64_t>(yp, bitmap.h - 1); y >= 0; --y) {
        const uint64_t* words = bitmap.map.data() + y * bitmap.dy;
        for (int64_t wi = 0; wi < bitmap.dy; ++wi) {
            if (words[wi] != 0) {
                int64_t x = wi * 64;
                uint64_t w = words[wi];
                while (!(w & (uint64_t(1) << 63))) {
                    w <<= 1;
                    ++x;
                }
                xp = x;
                yp = y;
                return 0;
            }
        }
    }
    return 1;
}

CQV_TraceBitmap4::BITMAP_TYPE* CQV_TraceBitmap4::BitmapDup(const BITMAP_TYPE& bitmap)
{
    try {
        return new BITMAP_TYPE(bitmap);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void CQV_TraceBitmap4::ClearExcess(BITMAP_TYPE& bitmap)
{
    if (bitmap.w % 64 == 0 || bitmap.dy == 0) return;
    // For a width of 70 the shift is 64 - 6 = 58, which keeps the top six bits of the last word.
    // Widths that fill their words return above, since a shift by 64 is undefined.
    const uint64_t mask = ~uint64_t(0) << (64 - bitmap.w % 64);
    for (int y = 0; y < bitmap.h; ++y) bitmap.map[static_cast<size_t>(y) * bitmap.dy + bitmap.dy - 1] &= mask;
}

// Clears whole words, so pixels beside the box go too: x from 70 to 130 clears words 1 and 2, that
// is pixels 64 to 191. Use it where nothing next to the box needs to survive.
void QV_TraceBitmap_ClearRegion(QV_TRACE_BITMAP& bitmap, const CQV_TraceBitmap4::BBOX_TYPE& box)
{
    // Clamped to the bitmap: a box never reaches past it, but a stray one clears nothing outside.
    if (bitmap.dy <= 0)
        return;
    const int64_t words = bitmap.dy;
    const int64_t rows = std::min<int64_t>(bitmap.h, int64_t(bitmap.map.size()) / words);
    const int64_t wx0 = std::max<int64_t>(box.x0 / 64, 0);
    // x1 / 64 rounded up, without the overflow of x1 + 63 near the largest value.
    const int64_t wx1 = std::min<int64_t>(box.x1 / 64 + (box.x1 % 64 > 0 ? 1 : 0), words);
    for (int64_t y = std::max<int64_t>(box.y0, 0); y < std::min<int64_t>(box.y1, rows); ++y)
        for (int64_t wi = wx0; wi < wx1; ++wi) bitmap.map[static_cast<size_t>(y * bitmap.dy + wi)] = 0;
}

namespace {

using TB4 = CQV_TraceBitmap4;

// Pieces of at most this many pixels that the speckle filter would drop are looked at
// again: small lettering breaks into such pieces where its strokes are thinner than a
// pixel (a serif, the foot of a "1", the joins of an "e").
constexpr int64_t kFragmentPixels = 4;

// Whether (x, y) lies in a square of ink `side` pixels wide: ink that thick is
// no thin stroke. (Runs across and along call the corner of two thin strokes
// thick, and runs on the diagonals the edge of a disc thin.)
bool InThickInk(const TB4::BITMAP_TYPE& b, int64_t x, int64_t y, int64_t side)
{
    // Tries each square of this size that contains the pixel, nine for a side of 3. A square that
    // reaches past the bitmap is never solid, because GetPixel answers white there.
    for (int64_t y0 = y - side + 1; y0 <= y; ++y0)
        for (int64_t x0 = x - side + 1; x0 <= x; ++x0) {
            bool solid = true;
            for (int64_t v = y0; solid && v < y0 + side; ++v)
                for (int64_t u = x0; solid && u < x0 + side; ++u)
                    solid = TB4::GetPixel(b, u, v);
            if (solid)
                return true;
        }
    return false;
}

// Whether the ink 8-connected to (x, y) holds more than `least` pixels.
bool InkPieceLarger(const TB4::BITMAP_TYPE& b, int64_t x, int64_t y, int64_t least)
{
    std::vector<std::pair<int64_t, int64_t>> seen{{x, y}};
    for (size_t next = 0; next < seen.size(); ++next) {
        // Copied, not referenced, because push_back below may move the vector's storage.
        const auto [px, py] = seen[next];
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const std::pair<int64_t, int64_t> q{px + dx, py + dy};
                if (!TB4::GetPixel(b, q.first, q.second) || std::find(seen.begin(), seen.end(), q) != seen.end())
                    continue;
                seen.push_back(q);
                // Stopping here bounds both the list and the linear search through it to about
                // `least` entries, however large the piece is.
                if (static_cast<int64_t>(seen.size()) > least)
                    return true;
            }
    }
    return false;
}

// A piece the speckle filter would drop is part of a drawing's thin strokes when the
// ink within `gap` pixels of its box belongs to pieces the filter keeps and the ink
// within `thickGap` pixels holds no square of ink three pixels wide: a broken stroke of
// small lettering, or a counter of one of its letters. Noise lies apart from other ink,
// or beside or inside thick ink.
bool AmongThinInk(const TB4::BITMAP_TYPE& b, const TB4::BBOX_TYPE& box, int64_t speckle, int64_t gap,
                  int64_t thickGap)
{
    constexpr int64_t kThick = 3;
    const int64_t reach = std::max(gap, thickGap) + 1;
    bool thin = false;
    for (int64_t y = box.y0 - reach; y < box.y1 + reach; ++y)
        for (int64_t x = box.x0 - reach; x < box.x1 + reach; ++x) {
            if ((x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1) || !TB4::GetPixel(b, x, y))
                continue;
            // Counts the pixels lying between this one and the box, along the larger of the two
            // axes: a pixel touching the box has 0, the next one 1.
            const int64_t away = std::max({box.x0 - x - 1, x - box.x1, box.y0 - y - 1, y - box.y1});
            if (!InkPieceLarger(b, x, y, std::max(speckle, kFragmentPixels)))
                continue;
            // One thick spot overrules any thin ink, so the scan cannot stop when thin ink is
            // found and merely notes it.
            if (away <= thickGap && InThickInk(b, x, y, kThick))
                return false;
            if (away <= gap)
                thin = true;
        }
    return thin;
}

} // namespace

void CQV_TraceBitmap4::ClearBitmapWithBBox(BITMAP_TYPE& bitmap, const BBOX_TYPE& bbox)
{
    QV_TraceBitmap_ClearRegion(bitmap, bbox);
}

// Returns 0 with the list in *out, -1 when the working copy could not be made and 1 when
// cancelled; in the latter two *out stays null. A bitmap without ink gives 0 and an empty list.
int CQV_TraceBitmap4::BitmapToPathList(const BITMAP_TYPE& bitmap, PATH_TYPE** out,
                                       const CQV_TraceBitmapSettings& settings)
{
    *out = nullptr;
    std::unique_ptr<BITMAP_TYPE> copy(BitmapDup(bitmap));
    if (!copy) return -1;
    BITMAP_TYPE& work = *copy;
    ClearExcess(work);
    PATH_TYPE* list = nullptr;
    PATH_TYPE** hook = &list;
    int64_t x = 0, y = work.h - 1;
    const int policy = static_cast<int>(settings.nTurnPolicy);
    while (y >= 0 && FindNext(work, x, y) == 0) {
        if (IsCancelled()) {
            FreePathList(list);
            return 1;
        }
        // Taken from the untouched bitmap: in the working copy the white pixels of a hole are set
        // as well once the outline around it has been inverted.
        const int sign = GetPixel(bitmap, x, y) ? '+' : '-';
        PATH_TYPE* p = FindPath(work, x, y + 1, sign, policy);
        // Needed for dropped outlines too. It removes the pixels just traced, so that FindNext
        // moves on, and turns holes inside them into set pixels to be found next. Without it the
        // same outline would be found for ever.
        XorPath(work, p);
        // The area must exceed the speckle size: with a size of 2, an area of 2 is dropped and 3
        // is kept.
        bool keep = p->area > settings.nSpeckleSize;
        // A lone white pixel in thin ink is a small letter's counter. Lettering of nine
        // pixels keeps the ends of its strokes as pieces of a pixel or two, cut off from
        // the rest where the stroke between was thinner than half a pixel: a lone pixel
        // counts when thin ink is a pixel's gap away and no thick ink three pixels', a
        // larger piece when thin ink is two pixels' gap away.
        if (!keep && p->area <= kFragmentPixels) {
            BBOX_TYPE box;
            SetBBoxPath(p, box);
            const bool lone = sign == '+' && p->area < 2;
            // Looks at the original bitmap, since the working copy has already lost the ink of
            // outlines found earlier. A lone white pixel takes the 2 and 2 distances, like the
            // larger pieces.
            keep = AmongThinInk(bitmap, box, settings.nSpeckleSize, lone ? 1 : 2, lone ? 3 : 2);
        }
        if (keep)
            ListInsertBeforeHook(p, hook);
        else
            FreePath(p);
    }
    PathListToTree(list, work);
    *out = list;
    return 0;
}

// Relies on the order BitmapToPathList produces: start rows never increase, and an outline comes
// before those inside it. bm is scratch space and loses its contents. The explicit stack keeps
// deep nesting off the call stack.
void CQV_TraceBitmap4::PathListToTree(PATH_TYPE*& list, BITMAP_TYPE& bm)
{
    ClearBitmap(bm, false);
    for (PATH_TYPE* p = list; p; p = p->next) {
        // sibling holds the original order for now, because next is taken apart while the outlines
        // are sorted.
        p->sibling = p->next;
        p->childlist = nullptr;
    }
    std::vector<PATH_TYPE*> stack;
    if (list) stack.push_back(list);
    while (!stack.empty()) {
        PATH_TYPE* head = stack.back();
        stack.pop_back();
        PATH_TYPE* cur = head->next;
        head->next = nullptr;
        XorPath(bm, head);
        BBOX_TYPE box;
        SetBBoxPath(head, box);
        PATH_TYPE** hookIn = &head->childlist;
        PATH_TYPE** hookOut = &head->next;
        while (cur) {
            PATH_TYPE* p = cur;
            cur = cur->next;
            p->next = nullptr;
            // This outline starts at or beyond the lower end of head's box, and so do all later
            // ones, so none can be inside. The rest of the list is hooked on behind it in one go.
            if (p->priv->pt[0].y <= box.y0) {
                ListInsertBeforeHook(p, hookOut);
                *hookOut = cur;
                break;
            }
            // The pixel tested is the one FindNext reported for p. bm holds just head's filled
            // area at this point, so a set pixel means that p lies inside head.
            if (GetPixel(bm, p->priv->pt[0].x, p->priv->pt[0].y - 1))
                ListInsertBeforeHook(p, hookIn);
            else
                ListInsertBeforeHook(p, hookOut);
        }
        // Empties bm for the next outline at the cost of head's box instead of the whole bitmap.
        ClearBitmapWithBBox(bm, box);
        if (head->next) stack.push_back(head->next);
        if (head->childlist) stack.push_back(head->childlist);
    }
    // Siblings now link the outlines that share a parent.
    for (PATH_TYPE* p = list; p;) {
        // Has to be read first, as the next line overwrites the link that leads through the
        // original order.
        PATH_TYPE* successor = p->sibling;
        p->sibling = p->next;
        p = successor;
    }
    // Rebuild the next links level by level.
    std::deque<PATH_TYPE*> queue;
    if (list) queue.push_back(list);
    PATH_TYPE* rebuilt = nullptr;
    PATH_TYPE** hook = &rebuilt;
    while (!queue.empty()) {
        PATH_TYPE* heap = queue.front();
        queue.pop_front();
        for (PATH_TYPE* p = heap; p; p = p->sibling) {
            ListInsertBeforeHook(p, hook);
            *hook = nullptr;
            for (PATH_TYPE* c = p->childlist; c; c = c->sibling) {
                // Children go directly behind their parent, while grandchildren wait in the queue.
                // For outlines A and D, with hole B in A and island C in B, the final order is A,
                // B, D, C.
                ListInsertBeforeHook(c, hook);
                *hook = nullptr;
                if (c->childlist) queue.push_back(c->childlist);
            }
        }
    }
    list = rebuilt;
}

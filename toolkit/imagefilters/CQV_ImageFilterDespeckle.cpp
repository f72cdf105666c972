/*
 * Cleans up pictures in place by recolouring small areas of one exact colour, and extracts fine
 * detail by subtracting a smoothed copy. A despeckle run makes one Pass per level; a Pass scans
 * for unseen pixels, measures the connected area there, walks its border for the closest colour
 * and then recolours or keeps it. The levels share nothing but the pixels, so a later level judges
 * what the earlier ones left. The high-pass filter relies on QV_RecursiveBlur, which smooths the
 * rows and then the columns.
 */
#include "toolkit/imagefilters/CQV_ImageFilterDespeckle.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "toolkit/graphics/CQV_Image.h"

namespace {

// A small area goes from kUnseen to kMeasured in Measure, to kWalking in StartRun and to kDone in
// Visit. Run starts only at unseen pixels, but Measure also takes in finished ones of the same
// colour, so pixels recoloured earlier in the pass count towards the area they have joined.
enum : uint8_t { kUnseen = 0, kMeasured = 1, kWalking = 2, kDone = 3 };

class Pass {
public:
    Pass(CQV_Image* pImage, int nLevel)
        : m_W(long(pImage->GetWidth())), m_H(long(pImage->GetHeight())),
          m_Bpp(pImage->GetBitsPerPixel() / 8), m_pPix(pImage->GetPixels()),
          m_Mask(size_t(m_W) * size_t(m_H), kUnseen)
    {
        // Higher levels take larger areas but demand a closer colour: level 1 handles areas below
        // 2 pixels with a tolerance of 128, level 19 areas below 524288 pixels with a tolerance of
        // 256 / 20 = 12.
        m_Limit = 1L << nLevel;
        m_Tolerance = nLevel == 0 ? 0 : 256 / (nLevel + 1);
    }

    void Run()
    {
        for (long y = 0; y < m_H; ++y)
            for (long x = 0; x < m_W; ++x)
                if (Mask(x, y) == kUnseen)
                    Visit(x, y);
    }

private:
    struct Run_ {
        long x0, x1, y;
    };
    // A run being walked and how far along its pixels the walk is.
    struct Frame {
        Run_ run;
        long i;
        bool below;
    };

    uint8_t& Mask(long x, long y) { return m_Mask[size_t(y) * size_t(m_W) + size_t(x)]; }
    // Rows are taken to follow one another without padding, width times m_Bpp bytes apart.
    uint8_t* Pixel(long x, long y) { return m_pPix + (size_t(y) * size_t(m_W) + size_t(x)) * size_t(m_Bpp); }
    bool Same(long x, long y, const uint8_t* c) { return memcmp(Pixel(x, y), c, size_t(m_Bpp)) == 0; }
    bool Inside(long x, long y) const { return x >= 0 && y >= 0 && x < m_W && y < m_H; }

    long Distance(long x, long y, const uint8_t* c)
    {
        const uint8_t* p = Pixel(x, y);
        long d = 0;
        for (int i = 0; i < m_Bpp; ++i) {
            long diff = long(p[i]) - long(c[i]);
            d += diff * diff;
        }
        return d;
    }

    // The run of the area colour through (x, y) whose pixels carry the wanted mark.
    Run_ Extend(long x, long y, const uint8_t* c, uint8_t want)
    {
        long x0 = x, x1 = x;
        while (x0 > 0 && Mask(x0 - 1, y) == want && Same(x0 - 1, y, c))
            --x0;
        while (x1 + 1 < m_W && Mask(x1 + 1, y) == want && Same(x1 + 1, y, c))
            ++x1;
        return {x0, x1, y};
    }

    // Every pixel of the colour connected to (x, y) gets mark 1; answers the count.
    long Measure(long sx, long sy, const uint8_t* c)
    {
        long size = 0;
        // An explicit stack replaces recursion, so a large area cannot exhaust the call stack. A
        // pixel may be pushed several times; the kMeasured test drops the repeats when they are
        // popped.
        std::vector<std::pair<long, long>> todo{{sx, sy}};
        while (!todo.empty()) {
            auto [x, y] = todo.back();
            todo.pop_back();
            if (!Inside(x, y) || Mask(x, y) == kMeasured || !Same(x, y, c))
                continue;
            long x0 = x, x1 = x;
            while (x0 > 0 && Mask(x0 - 1, y) != kMeasured && Same(x0 - 1, y, c))
                --x0;
            while (x1 + 1 < m_W && Mask(x1 + 1, y) != kMeasured && Same(x1 + 1, y, c))
                ++x1;
            for (long i = x0; i <= x1; ++i) {
                Mask(i, y) = kMeasured;
                m_Area.push_back({i, y});
            }
            size += x1 - x0 + 1;
            for (long i = x0; i <= x1; ++i) {
                todo.push_back({i, y + 1});
                todo.push_back({i, y - 1});
            }
        }
        return size;
    }

    void Consider(long x, long y, const uint8_t* c)
    {
        if (!Inside(x, y) || Same(x, y, c))
            return;
        long d = Distance(x, y, c);
        if (!m_bHasBest || d < m_BestDistance) {
            m_bHasBest = true;
            m_BestDistance = d;
            memcpy(m_Best, Pixel(x, y), size_t(m_Bpp));
        }
    }

    Run_ StartRun(long x, long y, const uint8_t* c)
    {
        // Marking the run as kWalking at once keeps a neighbouring run from starting it a second
        // time.
        Run_ run = Extend(x, y, c, kMeasured);
        for (long i = run.x0; i <= run.x1; ++i)
            Mask(i, y) = kWalking;
        Consider(run.x0 - 1, y, c);
        Consider(run.x1 + 1, y, c);
        return run;
    }

    // Walks the area by runs in the order left, right, then above and below of
    // each run pixel, so that among equal candidates the first met wins.
    void FindNeighbour(long sx, long sy, const uint8_t* c)
    {
        m_bHasBest = false;
        std::vector<Frame> stack{{StartRun(sx, sy, c), 0, false}};
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.i > f.run.x1 - f.run.x0) {
                stack.pop_back();
                continue;
            }
            long x = f.run.x0 + f.i;
            long y = f.below ? f.run.y + 1 : f.run.y - 1;
            // A run pixel takes two turns, first for the pixel above and then for the one below.
            // The frame is moved on before anything is pushed, because f may dangle after a push.
            if (f.below) {
                f.below = false;
                ++f.i;
            } else {
                f.below = true;
            }
            if (!Inside(x, y))
                continue;
            if (!Same(x, y, c)) {
                Consider(x, y, c);
            } else if (Mask(x, y) == kMeasured) {
                Run_ run = StartRun(x, y, c); // may reallocate the stack: f is not used after this
                stack.push_back({run, 0, false});
            }
        }
    }

    void Visit(long x, long y)
    {
        // Three bytes suffice because DespecklePass admits only 8 and 24 bits. The colour is
        // copied out since the pixels it came from may be overwritten below.
        uint8_t colour[3];
        memcpy(colour, Pixel(x, y), size_t(m_Bpp));
        m_Area.clear();
        long size = Measure(x, y, colour);
        if (size >= m_Limit) {
            for (auto [ax, ay] : m_Area)
                Mask(ax, ay) = kDone;
            return;
        }
        FindNeighbour(x, y, colour);
        // An area without a neighbour of another colour fills the whole image.
        if (!m_bHasBest)
            return; // stays marked, so it is not visited again in this pass
        // For 24-bit pixels this is the root mean square channel difference. Black against (100,
        // 100, 100) gives 30000 / 3, so an error of 100: accepted at level 1 with tolerance 128,
        // refused at level 2 with 85. A refused area is written back in its own colour, so only
        // its marks change.
        double error = std::sqrt(double(m_BestDistance) / 3.0);
        const uint8_t* chosen = error > m_Tolerance ? colour : m_Best;
        for (auto [ax, ay] : m_Area) {
            if (Mask(ax, ay) == kWalking) {
                memcpy(Pixel(ax, ay), chosen, size_t(m_Bpp));
                Mask(ax, ay) = kDone;
            }
        }
    }

    long m_W, m_H;
    int m_Bpp;
    uint8_t* m_pPix;
    std::vector<uint8_t> m_Mask;
    std::vector<std::pair<long, long>> m_Area;
    long m_Limit = 1;
    int m_Tolerance = 0;
    bool m_bHasBest = false;
    long m_BestDistance = 0;
    uint8_t m_Best[3] = {};
};

} // namespace

CQV_ImageFilterDespeckle::CQV_ImageFilterDespeckle()
{
    SetName("Despeckle");
}

CQV_ImageFilter* CQV_ImageFilterDespeckle::Clone() const
{
    return new CQV_ImageFilterDespeckle;
}

void CQV_ImageFilterDespeckle::DespecklePass(CQV_Image* pImage, int nLevel)
{
    if (!pImage || !pImage->GetPixels() || nLevel < 0 || nLevel >= kLevels)
        return;
    int bpp = pImage->GetBitsPerPixel();
    if ((bpp != 24 && bpp != 8) || pImage->GetWidth() == 0 || pImage->GetHeight() == 0)
        return;
    Pass(pImage, nLevel).Run();
}

bool CQV_ImageFilterDespeckle::ApplyInPlace(CQV_Image* pImage)
{
    // Level 0 keeps every area (each has at least one pixel), so it is not run.
    for (int level = 1; level < kLevels; ++level)
        DespecklePass(pImage, level);
    return true;
}

CQV_ImageFilterHighPass::CQV_ImageFilterHighPass()
{
    SetName("High Pass");
}

CQV_ImageFilter* CQV_ImageFilterHighPass::Clone() const
{
    return new CQV_ImageFilterHighPass;
}

bool CQV_ImageFilterHighPass::ApplyInPlace(CQV_Image*)
{
    return true;
}

bool CQV_ImageFilterHighPass::FilterImage(const CQV_Image* pSource, CQV_Image* pDest)
{
    // Source and destination must differ, because the unsmoothed source is still needed after the
    // destination has been blurred.
    if (!pSource || !pDest || pSource == pDest || pSource->GetBitsPerPixel() != 8 || !pSource->GetPixels())
        return false;
    if (!pDest->Copy(*pSource))
        return false;
    QV_RecursiveBlur(pDest, m_fRadius);
    long w = long(pSource->GetWidth()), h = long(pSource->GetHeight());
    for (long y = 0; y < h; ++y) {
        const uint8_t* s = pSource->GetPixels() + size_t(y) * size_t(w);
        uint8_t* d = pDest->GetPixels() + size_t(y) * size_t(w);
        // The cast wraps modulo 256. A flat spot of 90 over a blurred 90 gives 128, while 250 over
        // a blurred 100 gives 278, stored as 22.
        for (long x = 0; x < w; ++x)
            d[x] = uint8_t(s[x] - d[x] + 128);
    }
    return true;
}

namespace {

// The three passes over one line of n bytes, step apart.
void BlurLine(uint8_t* p, long n, long step, double a, double b)
{
    // The state runs on through all three sweeps: the backward one starts with what the forward
    // one ended with, and the last adds the tail still held at the first byte back onto the start
    // of the line.
    double u = 0, v = 0;
    for (long i = 0; i < n; ++i) {
        u = a * u + b * p[i * step];
        v = a * v + b * u;
        p[i * step] = uint8_t(v);
    }
    for (long i = n - 1; i >= 0; --i) {
        u = a * u + b * p[i * step];
        v = a * v + b * u;
        p[i * step] = uint8_t(v);
    }
    for (long i = 0; i < n; ++i) {
        u = a * u;
        v = b * u + a * v;
        // Since a is below 1 the tail fades steadily, so the rest of the line can be skipped once
        // it is negligible.
        if (u + v < 1.0 / 255.0)
            break;
        // Bytes hold the picture: a sum past white stays white.
        double sum = p[i * step] + v;
        p[i * step] = sum >= 255.0 ? 255 : uint8_t(sum);
    }
}

} // namespace

void QV_RecursiveBlur(CQV_Image* pImage, double fRadius)
{
    // Written as a negated comparison, the radius test also turns away a NaN.
    if (!pImage || !pImage->GetPixels() || pImage->GetBitsPerPixel() != 8 || !(fRadius > 0))
        return;
    // For a positive radius a lies between 0 and 1 and nears 1 as the radius grows, which smooths
    // more. Radius 4 gives q = 1.125, a of about 0.61 and b of about 0.39.
    double q = 1.0 + 2.0 / (fRadius * fRadius);
    double a = q - std::sqrt(q * q - 1.0);
    double b = 1.0 - a;
    long w = long(pImage->GetWidth()), h = long(pImage->GetHeight());
    uint8_t* pix = pImage->GetPixels();
    for (long y = 0; y < h; ++y)
        BlurLine(pix + size_t(y) * size_t(w), w, 1, a, b);
    for (long x = 0; x < w; ++x)
        BlurLine(pix + x, h, w, a, b);
}

// Image filters on picture-sized inputs: the trace dialog's colour quantizer on
// a 1000 x 1000 preview and error-diffusion black and white on 2000 x 2000.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/imagefilters/CQV_ImageFilterBlackWhite.h"
#include "toolkit/imagefilters/CQV_ImageFilterQuantize.h"

namespace {

// Smooth gradients with some noise, like a scanned or photographed picture.
void MakePicture(CQV_Image& image, unsigned long size)
{
    // Three bytes per pixel. The pointer below runs from one row straight into the next, so rows
    // must lie back to back; at the sizes used here a row is 3000 or 6000 bytes, a multiple of
    // four.
    image.Create(size, size, 24);
    uint8_t* p = image.GetPixels();
    // A fixed seed gives the same picture on every run, so timings stay comparable.
    uint32_t seed = 987654321u;
    for (unsigned long y = 0; y < size; ++y)
        for (unsigned long x = 0; x < size; ++x, p += 3) {
            seed = seed * 1103515245u + 12345u;
            // Takes bits 16 to 19, giving 0 to 15; the lowest bits of such a generator repeat
            // after very few steps.
            const int noise = (int)((seed >> 16) % 16);
            p[0] = (uint8_t)((x * 255 / size + noise) & 0xFF);
            p[1] = (uint8_t)((y * 255 / size + noise) & 0xFF);
            // x + y reaches nearly twice the size, hence the halved factor: 1998 * 127 / 1000 =
            // 253.
            p[2] = (uint8_t)(((x + y) * 127 / size + noise) & 0xFF);
        }
}

template <class Quantizer>
void RunQuantize(benchmark::State& state)
{
    CQV_Image picture;
    MakePicture(picture, 1000);
    Quantizer filter;
    filter.SetColors(8);
    for (auto _ : state) {
        // A fresh result for each pass, so its construction and release are timed too.
        CQV_Image result;
        benchmark::DoNotOptimize(filter.QuantizeImage(&picture, &result));
    }
}

void BM_QuantizeMergeTree(benchmark::State& state) { RunQuantize<CQV_ImageFilterQuantize2>(state); }
BENCHMARK(BM_QuantizeMergeTree)->Unit(benchmark::kMillisecond);

void BM_QuantizeOctree(benchmark::State& state) { RunQuantize<CQV_ImageFilterQuantize>(state); }
BENCHMARK(BM_QuantizeOctree)->Unit(benchmark::kMillisecond);

void BM_FloydSteinberg(benchmark::State& state)
{
    CQV_Image picture;
    MakePicture(picture, 2000);
    CQV_Image mask;
    // Created once before the loop, so this allocation is not timed.
    mask.Create(2000, 2000, 8);
    CQV_ImageFilterBlackWhite filter;
    filter.SetDitherMethod(2);
    for (auto _ : state)
        benchmark::DoNotOptimize(filter.Apply(&picture, &mask));
}
BENCHMARK(BM_FloydSteinberg)->Unit(benchmark::kMillisecond);

} // namespace

// Decoding a 4000 x 3000 photo-sized picture as JPEG and as PNG, through the image
// classes and through the media importers that place pictures on the mat.

#include "toolkit/core/CQV_Path.h"
#include "toolkit/graphics/CQV_ImageJpg.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/graphics/CQV_MediaImporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr long kWidth = 4000;
constexpr long kHeight = 3000;

// Smooth gradients with some grain, roughly how a photo compresses.
struct Fixtures {
    std::string folder, jpeg, png;

    Fixtures()
    {
        char pattern[] = "/tmp/mivora-pictures-bench-XXXXXX";
        folder = mkdtemp(pattern);
        jpeg = folder + "/photo.jpg";
        png = folder + "/photo.png";
        CQV_Image image;
        image.Create(kWidth, kHeight, 24);
        uint8_t* p = image.GetPixels();
        unsigned seed = 1;
        for (long y = 0; y < kHeight; ++y) {
            for (long x = 0; x < kWidth; ++x, p += 3) {
                seed = seed * 1103515245u + 12345u;
                const int grain = (int)((seed >> 16) & 15) - 8;
                p[0] = (uint8_t)std::clamp((int)(x * 255 / kWidth) + grain, 0, 255);
                p[1] = (uint8_t)std::clamp((int)(y * 255 / kHeight) + grain, 0, 255);
                p[2] = (uint8_t)std::clamp((int)((x + y) % 256) + grain, 0, 255);
            }
        }
        QV_JPEG_SAVE_OPTIONS options;
        QV_WriteJpegFile(options, kWidth, kHeight, 24, image.GetPixels(), CQV_Path(jpeg));
        QV_SaveImagePng(image, CQV_Path(png));
    }
    ~Fixtures()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

const Fixtures& Files()
{
    static Fixtures fixtures;
    return fixtures;
}

void BM_JpegImage(benchmark::State& state)
{
    const CQV_Path path(Files().jpeg);
    for (auto _ : state) {
        CQV_ImageJpg image;
        if (!image.LoadFile(path))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image.GetPixels());
    }
}
BENCHMARK(BM_JpegImage)->Unit(benchmark::kMillisecond);

template <class Importer>
void RunImporter(benchmark::State& state, const std::string& file)
{
    const CQV_Path path(file);
    for (auto _ : state) {
        Importer importer;
        if (!importer.Load(path))
            state.SkipWithError("decode failed");
        CQV_Image image;
        importer.GetImage(0, &image, nullptr, 32);
        benchmark::DoNotOptimize(image.GetPixels());
    }
}

void BM_JpegImporter(benchmark::State& state) { RunImporter<CQV_MediaImporterJpg>(state, Files().jpeg); }
BENCHMARK(BM_JpegImporter)->Unit(benchmark::kMillisecond);

void BM_PngImage(benchmark::State& state)
{
    const CQV_Path path(Files().png);
    for (auto _ : state) {
        CQV_ImagePng image;
        if (!image.LoadFromFile(path))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image.GetPixels());
    }
}
BENCHMARK(BM_PngImage)->Unit(benchmark::kMillisecond);

void BM_PngImporter(benchmark::State& state) { RunImporter<CQV_MediaImporterPng>(state, Files().png); }
BENCHMARK(BM_PngImporter)->Unit(benchmark::kMillisecond);

} // namespace

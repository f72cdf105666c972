// Decoding a 4000 x 3000 photo-sized picture as JPEG and as PNG, through the image
// classes and through the media importers that place pictures on the mat; the importers
// also against bare libjpeg and libpng decodes of the same file into the same 32-bit
// picture, in the same run, with the ratio printed.

#include "toolkit/core/CQV_Path.h"
#include "toolkit/graphics/CQV_ImageJpg.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/graphics/CQV_MediaImporter.h"

#include "bench/BenchRatio.h"

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Two ways into each decoder are timed here over one shared pair of files, which the first
// benchmark to ask for them creates. The image-class benchmarks stop at the decoded pixels, while
// the importer benchmarks go on to a 32-bit picture and run a bare library decode in the same
// iteration. The bare decoders must therefore produce four bytes per pixel too, or the ratio would
// compare different work.
constexpr long kWidth = 4000;
constexpr long kHeight = 3000;

// Smooth gradients with some grain, roughly how a photo compresses.
struct Fixtures {
    std::string folder, jpeg, png;

    Fixtures()
    {
        // mkdtemp writes the unique suffix into this buffer, so it has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/mivora-pictures-bench-XXXXXX";
        folder = mkdtemp(pattern);
        jpeg = folder + "/photo.jpg";
        png = folder + "/photo.png";
        CQV_Image image;
        image.Create(kWidth, kHeight, 24);
        // The pointer walks all rows without skipping any padding: a row is 4000 * 3 = 12000
        // bytes, already a multiple of four. Another width needs this checked again.
        uint8_t* p = image.GetPixels();
        unsigned seed = 1;
        for (long y = 0; y < kHeight; ++y) {
            for (long x = 0; x < kWidth; ++x, p += 3) {
                // Unsigned wrap-around is intended, and the fixed seed gives the same picture on
                // every run.
                seed = seed * 1103515245u + 12345u;
                // Four bits give 0 to 15, shifted to -8 to 7. The first pixel gets 6 - 8 = -2,
                // which the clamp below lifts to 0 in all three channels instead of letting it
                // wrap to 254.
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
        // The error_code overload keeps a failed removal from throwing out of a destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

const Fixtures& Files()
{
    // Built on first call and destroyed at program exit, so the folder outlives every benchmark.
    static Fixtures fixtures;
    return fixtures;
}

void BM_JpegImage(benchmark::State& state)
{
    // Asking for the files before the loop keeps their creation out of the measured time.
    const CQV_Path path(Files().jpeg);
    for (auto _ : state) {
        CQV_ImageJpg image;
        if (!image.LoadFile(path))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image.GetPixels());
    }
}
BENCHMARK(BM_JpegImage)->Unit(benchmark::kMillisecond);

// A plain libjpeg decode into four bytes per pixel, the picture the importer gives.
size_t BareJpeg(const std::string& file)
{
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f)
        return 0;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    // Must come after jpeg_read_header, which sets the default colour space, and before
    // jpeg_start_decompress, which fixes the output format.
    cinfo.out_color_space = JCS_EXT_RGBX;
    jpeg_start_decompress(&cinfo);
    const size_t stride = static_cast<size_t>(cinfo.output_width) * 4;
    // Plain new leaves the 16000 * 3000 bytes unset; make_unique would add the cost of zeroing
    // them.
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[stride * cinfo.output_height]);
    while (cinfo.output_scanline < cinfo.output_height) {
        // jpeg_read_scanlines advances output_scanline, so the target row is worked out afresh
        // each turn.
        JSAMPROW row = pixels.get() + cinfo.output_scanline * stride;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    benchmark::DoNotOptimize(pixels.get());
    return stride * cinfo.output_height;
}

// A plain libpng decode into four bytes per pixel.
size_t BarePng(const std::string& file)
{
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f)
        return 0;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return 0;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    // The filler has to be requested before png_read_update_info, so that png_get_rowbytes counts
    // the fourth byte.
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    png_read_update_info(png, info);
    const size_t stride = png_get_rowbytes(png, info);
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[stride * h]);
    std::unique_ptr<png_bytep[]> rows(new png_bytep[h]);
    for (png_uint_32 y = 0; y < h; ++y)
        rows[y] = pixels.get() + y * stride;
    png_read_image(png, rows.get());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    benchmark::DoNotOptimize(pixels.get());
    return static_cast<size_t>(w) * h;
}

// Load and a 32-bit picture, as the mat asks for it, against the bare decoder.
template <class Importer>
void RunImporter(benchmark::State& state, const std::string& file, size_t (*bare)(const std::string&))
{
    const CQV_Path path(file);
    BenchRatio ratio;
    for (auto _ : state) {
        ratio.Ours([&] {
            // Built inside the timed step, so its construction and teardown count as our time.
            Importer importer;
            if (!importer.Load(path))
                state.SkipWithError("decode failed");
            CQV_Image image;
            importer.GetImage(0, &image, nullptr, 32);
            benchmark::DoNotOptimize(image.GetPixels());
        });
        ratio.Bare([&] { benchmark::DoNotOptimize(bare(file)); });
        // Only our side becomes the iteration's time; the bare time shows up through the ratio.
        state.SetIterationTime(ratio.LastOurs());
    }
    ratio.Report(state);
}

void BM_JpegImporter(benchmark::State& state) { RunImporter<CQV_MediaImporterJpg>(state, Files().jpeg, BareJpeg); }
MIVORA_RATIO_BENCHMARK(BM_JpegImporter);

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

void BM_PngImporter(benchmark::State& state) { RunImporter<CQV_MediaImporterPng>(state, Files().png, BarePng); }
MIVORA_RATIO_BENCHMARK(BM_PngImporter);

} // namespace

#pragma once
// Raster target of the path engine's renderers: 32-bit pixels (alpha, red, green, blue from
// the high byte down, not premultiplied) at an integer origin in the drawing plane.

#include <cstdint>

class PixelBlock {
public:
    PixelBlock(int width, int height);
    PixelBlock(uint32_t* pixels, int stride, int width, int height);
    ~PixelBlock();
    PixelBlock(const PixelBlock&) = delete;
    PixelBlock& operator=(const PixelBlock&) = delete;

    // False when the size given was refused (see Refusal): the block then holds no pixels.
    bool Valid() const { return pixels != nullptr; }
    // Why the block was refused, in words; null for a valid block.
    const char* Refusal() const { return m_refusal; }
    void SetOrigin(int x, int y);
    void Fill(int32_t value);
    void FlattenOntoWhite();
    void ComposeOnto(PixelBlock& destination, int mode);
    void ComposeOntoAt(PixelBlock& destination, int x, int y, int mode);
    void ComposeScaledOnto(PixelBlock& destination, int x, int y, int w, int h, int mode);

    uint32_t* Row(int planeY) const
    {
        return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) +
                                           static_cast<int64_t>(planeY - originY) * stride);
    }
    uint32_t& At(int planeX, int planeY) const { return Row(planeY)[planeX - originX]; }

    // Largest block made: 256 MiB of pixels.
    static constexpr int64_t kMaxBytes = 256LL << 20;

    uint32_t* pixels = nullptr;
    int32_t stride = 0;
    bool ownsPixels = false;
    int32_t width = 0;
    int32_t height = 0;
    int32_t originX = 0;
    int32_t originY = 0;

private:
    void Refuse();
    const char* m_refusal = nullptr;
};

// Why the last renderer call on this thread painted nothing, in words; null when it did not refuse.
const char* RasterRefusal();
void NoteRasterRefusal(const char* words);

#pragma once
// Colour reduction for colour tracing: the merge-tree quantizer the trace dialog
// uses (with a light blur first) and the classic octree quantizer, whose tree
// also gives a palette plus an index per pixel.

#include "toolkit/core/CQV_Point.h"
#include "toolkit/imagefilters/CQV_ImageFilter.h"

#include <cstdint>
#include <vector>

class CQV_Image;

class CQV_ColorOctree
{
public:
    struct Node
    {
        bool bLeaf = false;
        Node* pChildren[8] = {};
        uint64_t nPixels = 0;
        uint64_t nRed = 0;
        uint64_t nGreen = 0;
        uint64_t nBlue = 0;
    };

    CQV_ColorOctree();
    ~CQV_ColorOctree();
    CQV_ColorOctree(const CQV_ColorOctree&) = delete;
    CQV_ColorOctree& operator=(const CQV_ColorOctree&) = delete;

    void AddColor(int red, int green, int blue);
    void Reduce(long maximumColors);
    // Leaf colours in tree order (4 bytes each, fourth 0) and their pixel counts
    // (`counts` may be null); returns the number written.
    long GetPalette(uint8_t* colors, uint64_t* counts, long capacity) const;

    long GetNodeCount() const { return m_nNodes; }
    long GetLeafCount() const { return m_nLeaves; }

private:
    void Prune(Node* node, uint64_t threshold);
    void DeleteSubtree(Node* node);
    static uint64_t SmallestLeaf(const Node* node);
    void Collect(const Node* node, uint8_t* colors, uint64_t* counts, long capacity, long& written) const;

    Node* m_pRoot = nullptr;
    long m_nNodes = 1;
    long m_nLeaves = 0;
};

// Nearest palette colour (first of the smallest squared distances); 0 for an empty palette.
uint8_t QV_NearestPaletteIndex(const uint8_t* palette, long colorCount, int red, int green, int blue);

// Octree quantization of 24- or 32-bit pixels into the caller's palette buffer
// (4 bytes per colour, room for maximumColors); returns a new[] index per pixel
// (the caller delete[]s it), or null for unusable input.
uint8_t* QV_QuantizeToIndices(const uint8_t* pixels, long width, long height, int bitsPerPixel,
    long maximumColors, uint8_t* palette, long* colorCount);

// Result of the merge-tree quantizer.
struct QV_QUANTIZE_RESULT
{
    int width = 0;
    int height = 0;
    std::vector<int> indices;
    std::vector<int*> rows;
    int colorCount = 0;
    // Packed red (low byte), green, blue; entries beyond the count are 0.
    uint32_t palette[256] = {};
};

class CQV_ImageFilterQuantize : public CQV_ImageFilter
{
public:
    CQV_ImageFilterQuantize();
    CQV_ImageFilter* Clone() const override;

    void SetColors(long colors) { m_nColors = colors; }
    // 24- or 32-bit source; the destination becomes a 24-bit image with the palette.
    bool QuantizeImage(const CQV_Image* source, CQV_Image* destination);

    long m_nColors = 5;
};

class CQV_ImageFilterQuantize2 : public CQV_ImageFilter
{
public:
    CQV_ImageFilterQuantize2();
    CQV_ImageFilter* Clone() const override;

    void SetColors(long colors) { m_nColors = colors; }
    // Null for an unusable source or an empty or outside rectangle; the caller deletes the result.
    QV_QUANTIZE_RESULT* Quantize(const CQV_Image* source, bool blur, const CQV_Rect<long>* rect);
    bool QuantizeImage(const CQV_Image* source, CQV_Image* destination, const CQV_Rect<long>* rect = nullptr);

    long m_nColors = 5;
};

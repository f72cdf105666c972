#pragma once
// Small images and probes shared by the filter tests.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/imagefilters/CQV_ImageFilter.h"

// A width x height image at the given depth, every pixel the same bytes.
inline void MakeUniform(CQV_Image& image, unsigned long width, unsigned long height, int bits,
                        std::initializer_list<uint8_t> bytes)
{
    image.Create(width, height, bits);
    const int step = bits / 8;
    uint8_t* p = image.GetPixels();
    for (unsigned long i = 0; i < width * height; ++i, p += step) {
        int c = 0;
        for (uint8_t b : bytes)
            if (c < step)
                p[c++] = b;
        for (; c < step; ++c)
            p[c] = 0;
    }
}

// A row of 24-bit pixels given as (red, green, blue) triples.
inline void MakeRow24(CQV_Image& image, const std::vector<std::vector<uint8_t>>& pixels)
{
    image.Create((unsigned long)pixels.size(), 1, 24);
    uint8_t* p = image.GetPixels();
    for (const auto& px : pixels) {
        p[0] = px[0];
        p[1] = px[1];
        p[2] = px[2];
        p += 3;
    }
}

inline std::vector<uint8_t> Bytes(const CQV_Image& image)
{
    return std::vector<uint8_t>(image.GetPixels(), image.GetPixels() + image.GetByteLength());
}

inline std::string FilterXml(CQV_ImageFilter& filter)
{
    CQV_XmlWriterMemory writer;
    CQV_FileWriterSettings settings;
    settings.bWriteDeclaration = false;
    writer.Open(settings);
    filter.WriteXml(writer);
    // Read before Close, which appends the document's end text.
    return std::string(reinterpret_cast<const char*>(writer.m_pBuffer), (size_t)writer.GetLength());
}

#pragma once
// A grey picture read from a binary PGM file (as pdftoppm -gray writes printed pages).

#include <fstream>
#include <string>
#include <vector>

namespace mivora_test {

struct GreyPicture {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;

    bool Load(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::string magic;
        int maxValue = 0;
        in >> magic >> width >> height >> maxValue;
        in.get();
        if (magic != "P5" || width <= 0 || height <= 0 || maxValue != 255)
            return false;
        pixels.resize(static_cast<size_t>(width) * height);
        in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
        return static_cast<size_t>(in.gcount()) == pixels.size();
    }
    int At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

} // namespace mivora_test

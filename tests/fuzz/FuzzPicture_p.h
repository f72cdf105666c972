#pragma once
// The two ways a picture file is read: as an image of its own class, and through
// the media importer that the picture import uses, down to a 32-bit copy.

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FuzzInput_p.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MediaImporter.h"

namespace mivora_fuzz {

template <typename Importer>
void ImportPicture(const CQV_Path& path)
{
    Importer importer;
    if (!importer.Load(path))
        return;
    long dpiX = 0, dpiY = 0;
    importer.GetResolution(&dpiX, &dpiY);
    CQV_Image image;
    importer.GetImage(0, &image, nullptr, 32);
}

template <typename Image>
void LoadPicture(const CQV_Path& path)
{
    Image image;
    image.LoadFile(path);
}

} // namespace mivora_fuzz

/*
 * Loads a picture file through the first importer that accepts it, checking the size before any
 * pixels are requested. Only a failed load fills in the reason; other failures leave it untouched.
 */
#include "app/document/CQV_MivoImageImport_p.h"

#include <cstdint>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MediaImporter.h"

namespace mivo_import {

std::unique_ptr<CQV_MediaImporter> FindImporter(const CQV_Path& path) { return QV_FindMediaImporter(path); }

bool LoadImage32(const CQV_Path& path, CQV_Image& image, const CQV_Rect<long>* part, std::string* why)
{
    constexpr int64_t kMaxPixels = 256ll * 1024 * 1024;
    std::unique_ptr<CQV_MediaImporter> importer = FindImporter(path);
    if (!importer)
        return false;
    if (!importer->Load(path)) {
        if (why)
            *why = importer->GetFailureText();
        return false;
    }
    long w = 0, h = 0;
    importer->GetSize(&w, &h);
    // The whole picture counts, even when only a part is wanted. Widening before multiplying
    // avoids overflow: 16384 by 16384 just passes, 20000 by 20000 is refused.
    if (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > kMaxPixels)
        return false;
    if (!importer->GetImage(0, &image, part, 32))
        return false;
    long dx = 72, dy = 72;
    importer->GetResolution(&dx, &dy);
    image.SetDpi(static_cast<unsigned long>(dx > 0 ? dx : 72), static_cast<unsigned long>(dy > 0 ? dy : 72));
    return image.GetPixels() != nullptr;
}

}  // namespace mivo_import

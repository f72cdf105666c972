#pragma once
// The toolkit's picture importers in the order they are asked about a file.

#include <memory>
#include <string>

#include "toolkit/core/CQV_Point.h"

class CQV_MediaImporter;
class CQV_Path;
class CQV_Image;

namespace mivo_import {

// The first importer that takes the file, or null.
std::unique_ptr<CQV_MediaImporter> FindImporter(const CQV_Path& path);
// Decodes a file (the part inside the rectangle, when one is given) into a 32-bit
// image with its resolution, through the first importer that takes it. Pictures of
// implausible size are refused rather than decoded.
// When it fails and the reader can say why, the reason in words goes to why.
bool LoadImage32(const CQV_Path& path, CQV_Image& image, const CQV_Rect<long>* part = nullptr,
                 std::string* why = nullptr);

}  // namespace mivo_import

#pragma once
// Colour files name a CMYK colour's model and its magenta value both "m"
// (<c m="cmyk" c=".." m=".." ...>), which no XML parser accepts. Such files
// are opened through here: the second "m" of a "c" element is read as
// "magenta".

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_XmlReader.h"

// Attribute name under which the magenta value of a CMYK colour is read.
constexpr const char* kQV_ColorMagentaAttribute = "magenta";

// False when the file cannot be read or parsed, or has no root element.
bool QV_OpenColorXml(const CQV_Path& path, CQV_XmlReader& reader, CQV_XmlNodeHandle& root);

#pragma once
// The picture a project file carries, for the views that show files (the open dialog's
// picture preview): the first "preview" element's PNG, read without loading the project.

#include <memory>

#include "toolkit/graphics/CQV_ImagePng.h"

class CQV_Path;

class QVNS_MivoVeskPreviewXml {
public:
    // The file's picture at its full size, kept here; null when the file has none or it
    // does not decode.
    const CQV_Image* ReadPreview(const CQV_Path& path);

    std::unique_ptr<CQV_ImagePng> m_PreviewImage;
};

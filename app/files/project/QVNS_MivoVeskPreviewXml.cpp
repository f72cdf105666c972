#include "app/files/project/QVNS_MivoVeskPreviewXml.h"

#include "app/files/project/CQV_MivoVesk.h"
#include "toolkit/core/CQV_Path.h"

const CQV_Image* QVNS_MivoVeskPreviewXml::ReadPreview(const CQV_Path& path)
{
    auto image = std::make_unique<CQV_ImagePng>();
    // The streaming reader stops at the first "preview": the pages are never parsed.
    m_PreviewImage = CQV_MivoVeskReader().ReadPreview(path, *image) ? std::move(image) : nullptr;
    return m_PreviewImage.get();
}

/*
 * Sorts an XObject by its Subtype and passes it on: a form goes to the context's DrawForm, an
 * image is decoded and handed to the image callback. With bRun false it just records the kind.
 */
#include "app/files/pdf/CQV_PDFParser_XObject.h"

#include <string>

#include <podofo.h>

#include "app/files/pdf/CQV_PDFParser_Context.h"
#include "app/files/pdf/CQV_PDFParser_ImageXObject.h"
#include "toolkit/graphics/CQV_Image.h"

bool CQV_PDFParser_XObject::Draw(PoDoFo::PdfObject* pObject, PoDoFo::PdfMemDocument*, bool bRun)
{
    if (!pObject || !pObject->IsDictionary() || !m_pContext)
        return false;
    const PoDoFo::PdfObject* pType = pObject->GetIndirectKey("Type");
    m_bXObject = pType && pType->IsName() && pType->GetName().GetName() == "XObject";
    const PoDoFo::PdfObject* pSubtype = pObject->GetIndirectKey("Subtype");
    if (!pSubtype || !pSubtype->IsName())
        return false;
    const std::string subtype = pSubtype->GetName().GetName();
    if (subtype == "Form") {
        m_nKind = 2;
        if (bRun)
            m_pContext->DrawForm(pObject);
        return true;
    }
    if (subtype == "Image") {
        m_nKind = 1;
        CQV_PDFParser_ImageXObject image;
        // An image that cannot be decoded is skipped, yet Draw still returns true because the kind
        // was recognised. The raster dies with the local image, so the callback must copy what it
        // keeps.
        if (bRun && image.Load(pObject) && image.m_pImage && m_pContext->m_Callbacks.pfnImage)
            m_pContext->m_Callbacks.pfnImage(m_pContext->m_pUserData, *image.m_pImage);
        return true;
    }
    return false;
}

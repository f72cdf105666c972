#include "app/files/pdf/CQV_PDFParser_Form.h"

#include <cmath>

#include <podofo.h>

#include "app/files/pdf/CQV_PDFParser_Context.h"

bool CQV_PDFParser_Form::Load(PoDoFo::PdfObject* pForm, PoDoFo::PdfObject* pDict, PoDoFo::PdfMemDocument*,
                              bool bInterpret)
{
    if (!pForm || !pDict || !pDict->IsDictionary())
        return false;
    if (PoDoFo::PdfObject* pType = pDict->GetIndirectKey("FormType"))
        m_nFormType = static_cast<int64_t>(std::floor(pType->GetReal()));
    PoDoFo::PdfObject* pBox = pDict->GetIndirectKey("BBox");
    if (!pBox)
        return false;
    if (pBox->GetArray().size() == 4) {
        for (size_t i = 0; i < 4; ++i)
            m_BBox[i] = pBox->GetArray()[i].GetReal();
    }
    if (PoDoFo::PdfObject* pMatrix = pDict->GetIndirectKey("Matrix")) {
        const PoDoFo::PdfArray& a = pMatrix->GetArray();
        if (a.size() == 6) {
            for (size_t i = 0; i < 6; ++i)
                m_Matrix[i] = a[i].GetReal();
            m_bHasMatrix = true;
        }
    }
    // Resources may be referenced or written in place; both are accepted.
    const bool bPushed = m_pParser->PushResources(pDict->GetIndirectKey("Resources"));
    // A stream that does not decode (or inflates past the limit) ends the page,
    // as a damaged page stream does.
    if (pForm->HasStream() && !QV_PdfDecodeStream(pForm, m_Content)) {
        if (bPushed)
            m_pParser->PopResources();
        PODOFO_RAISE_ERROR(PoDoFo::ePdfError_InvalidStream);
    }
    bool bOk = true;
    if (bInterpret && !m_Content.empty()) {
        // The form draws in its own state, mapped by its matrix, as PDF readers do.
        try {
            bOk = m_pParser->ParseForm(m_Content.data(), static_cast<long>(m_Content.size()),
                                       m_bHasMatrix ? m_Matrix : nullptr);
        } catch (...) {
            if (bPushed)
                m_pParser->PopResources();
            throw;
        }
    }
    if (bPushed)
        m_pParser->PopResources();
    return bOk;
}

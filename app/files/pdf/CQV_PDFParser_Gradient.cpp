#include "app/files/pdf/CQV_PDFParser_Gradient.h"

#include <algorithm>

#include <podofo.h>

#include "app/files/pdf/CQV_PDFParser_Function.h"
#include "app/files/pdf/CQV_PDFParser_ImageXObject.h"
#include "app/files/common/QV_ImportColor_p.h"

CQV_PDFParser_Gradient::CQV_PDFParser_Gradient() = default;
CQV_PDFParser_Gradient::~CQV_PDFParser_Gradient() = default;

bool CQV_PDFParser_Gradient::Load(PoDoFo::PdfObject* pShading)
{
    if (!pShading || !pShading->IsDictionary())
        return false;
    m_nComponents = QV_PdfColorComponents(pShading->GetIndirectKey("ColorSpace"), pShading);
    if (m_nComponents == 0)
        return false;
    PoDoFo::PdfObject* pType = pShading->GetIndirectKey("ShadingType");
    if (!pType || !pType->IsNumber())
        return false;
    m_nShadingType = pType->GetNumber();
    if (m_nShadingType == 2)
        return LoadAxial(pShading);
    if (m_nShadingType == 3)
        return LoadRadial(pShading);
    return true;
}

bool CQV_PDFParser_Gradient::LoadAxial(PoDoFo::PdfObject* pShading)
{
    return LoadCoords(pShading, m_AxialCoords, 4);
}

bool CQV_PDFParser_Gradient::LoadRadial(PoDoFo::PdfObject* pShading)
{
    return LoadCoords(pShading, m_RadialCoords, 6);
}

bool CQV_PDFParser_Gradient::LoadCoords(PoDoFo::PdfObject* pShading, double* pCoords, size_t nCount)
{
    PoDoFo::PdfObject* pCoordsArray = pShading->GetIndirectKey("Coords");
    if (!pCoordsArray || !pCoordsArray->IsArray() || pCoordsArray->GetArray().size() != nCount)
        return false;
    for (size_t i = 0; i < nCount; ++i)
        pCoords[i] = pCoordsArray->GetArray()[i].GetReal();
    if (PoDoFo::PdfObject* pDomain = pShading->GetIndirectKey("Domain")) {
        if (pDomain->IsArray() && pDomain->GetArray().size() >= 2) {
            m_Domain[0] = pDomain->GetArray()[0].GetReal();
            m_Domain[1] = pDomain->GetArray()[1].GetReal();
        }
    }
    PoDoFo::PdfObject* pFunction = pShading->GetIndirectKey("Function");
    if (!pFunction)
        return false;
    m_pFunction = CQV_PDFParser_Function::Create(pFunction);
    if (!m_pFunction)
        return true;
    if (auto* pStitching = dynamic_cast<CQV_PDFParser_FunctionStitching*>(m_pFunction.get())) {
        for (double b : pStitching->m_vBounds)
            AddStop(b);
    } else {
        // A single function still runs from its start colour to its end colour.
        AddStop(m_Domain[0]);
        AddStop(m_Domain[1]);
    }
    return true;
}

void CQV_PDFParser_Gradient::AddStop(double offset)
{
    std::vector<double> out;
    m_pFunction->Evaluate({offset}, out);
    double c[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < out.size() && i < 4; ++i)
        c[i] = std::min(std::max(out[i], 0.0), 1.0);
    double r = c[0], g = c[0], b = c[0];
    if (m_nComponents == 3) {
        g = c[1];
        b = c[2];
    } else if (m_nComponents == 4) {
        const double k = c[3];
        r = 1.0 - (c[0] * (1.0 - k) + k);
        g = 1.0 - (c[1] * (1.0 - k) + k);
        b = 1.0 - (c[2] * (1.0 - k) + k);
    }
    STOP stop;
    const double span = m_Domain[1] - m_Domain[0];
    stop.fOffset = span == 0.0 ? 0.0 : std::min(std::max((offset - m_Domain[0]) / span, 0.0), 1.0);
    stop.nColor = QV_PackImportRgb(r, g, b);
    m_vStops.push_back(stop);
}

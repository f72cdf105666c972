#include "app/files/pdf/CQV_PDFParser_Gradient.h"

#include <algorithm>

#include <podofo.h>

#include "app/files/pdf/CQV_PDFParser_Function.h"

CQV_PDFParser_Gradient::CQV_PDFParser_Gradient(CQV_PDFParser_Context* pContext)
    : m_ColorSpace(pContext, CQV_PDFParser_ColorSpace::kTargetFill), m_pContext(pContext)
{
}

CQV_PDFParser_Gradient::~CQV_PDFParser_Gradient() = default;

bool CQV_PDFParser_Gradient::Load(PoDoFo::PdfObject* pShading, PoDoFo::PdfMemDocument* pDocument)
{
    if (!pShading || !pShading->IsDictionary())
        return false;
    // A shading reached through a pattern comes without its document; its
    // references resolve in the document that holds it.
    if (!pDocument && pShading->GetOwner())
        pDocument = dynamic_cast<PoDoFo::PdfMemDocument*>(pShading->GetOwner()->GetParentDocument());
    if (!m_ColorSpace.LoadInPlace(pShading->GetIndirectKey("ColorSpace"), pDocument))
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
    // A function written in place is read as one given by reference; an array of
    // one function per component adds nothing.
    if (auto function = CQV_PDFParser_Function::Create(pFunction))
        m_vFunctions.push_back(std::move(function));
    for (const auto& function : m_vFunctions) {
        if (auto* pStitching = dynamic_cast<const CQV_PDFParser_FunctionStitching*>(function.get())) {
            for (double b : pStitching->m_vBounds)
                AddStop(*function, b);
        } else {
            // A single function still runs from its start colour to its end colour.
            AddStop(*function, m_Domain[0]);
            AddStop(*function, m_Domain[1]);
        }
    }
    return true;
}

void CQV_PDFParser_Gradient::AddStop(const CQV_PDFParser_Function& function, double offset)
{
    m_ColorSpace.ResetComponents();
    std::vector<double> out;
    function.Evaluate({offset}, out);
    // Radial shadings colour through the same space as axial ones: filling only
    // DeviceN components left every other radial shading black.
    for (size_t i = 0; i < out.size(); ++i)
        m_ColorSpace.SetComponent(static_cast<int64_t>(i), std::min(std::max(out[i], 0.0), 1.0));
    STOP stop;
    const double span = m_Domain[1] - m_Domain[0];
    stop.fOffset = span == 0.0 ? 0.0 : std::min(std::max((offset - m_Domain[0]) / span, 0.0), 1.0);
    stop.nColor = m_ColorSpace.GetPackedColor();
    m_vStops.push_back(stop);
}

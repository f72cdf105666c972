#pragma once
// An axial or radial shading named by "sh": its coordinates and the stops
// that its function gives, coloured through the shading's colour space.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/files/pdf/CQV_PDFParser_ColorSpace.h"

namespace PoDoFo {
class PdfObject;
class PdfMemDocument;
} // namespace PoDoFo

class CQV_PDFParser_Context;
class CQV_PDFParser_Function;

class CQV_PDFParser_Gradient {
public:
    struct STOP {
        double fOffset = 0.0;
        uint32_t nColor = 0xFF000000u; // red in the low byte
    };

    explicit CQV_PDFParser_Gradient(CQV_PDFParser_Context* pContext = nullptr);
    virtual ~CQV_PDFParser_Gradient();
    CQV_PDFParser_Gradient(const CQV_PDFParser_Gradient&) = delete;
    CQV_PDFParser_Gradient& operator=(const CQV_PDFParser_Gradient&) = delete;

    // False when the shading cannot be read. PoDoFo errors pass to the caller.
    bool Load(PoDoFo::PdfObject* pShading, PoDoFo::PdfMemDocument* pDocument = nullptr);

    CQV_PDFParser_ColorSpace m_ColorSpace; // the shading's space; computes the stop colours
    int64_t m_nShadingType = 0;
    std::vector<STOP> m_vStops;
    CQV_PDFParser_Context* m_pContext = nullptr;
    double m_AxialCoords[4] = {0, 0, 0, 0};
    double m_RadialCoords[6] = {0, 0, 0, 0, 0, 0};
    double m_Domain[2] = {0, 1};
    std::vector<std::unique_ptr<CQV_PDFParser_Function>> m_vFunctions; // at most one

    // Type 2 (x0 y0 x1 y1) and type 3 (x0 y0 r0 x1 y1 r1): coordinates, then the stops.
    bool LoadAxial(PoDoFo::PdfObject* pShading);
    bool LoadRadial(PoDoFo::PdfObject* pShading);

private:
    bool LoadCoords(PoDoFo::PdfObject* pShading, double* pCoords, size_t nCount);
    void AddStop(const CQV_PDFParser_Function& function, double offset);
};

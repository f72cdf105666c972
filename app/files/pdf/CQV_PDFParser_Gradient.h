#pragma once
// An axial or radial shading named by "sh": its coordinates and the stops
// that its function gives.

#include <cstdint>
#include <memory>
#include <vector>

namespace PoDoFo {
class PdfObject;
} // namespace PoDoFo

class CQV_PDFParser_Function;

class CQV_PDFParser_Gradient {
public:
    struct STOP {
        double fOffset = 0.0;
        uint32_t nColor = 0xFF000000u; // red in the low byte
    };

    CQV_PDFParser_Gradient();
    ~CQV_PDFParser_Gradient();

    // False when the shading cannot be read. PoDoFo errors pass to the caller.
    bool Load(PoDoFo::PdfObject* pShading);

    int64_t m_nShadingType = 0;
    std::vector<STOP> m_vStops;
    double m_AxialCoords[4] = {0, 0, 0, 0};
    double m_RadialCoords[6] = {0, 0, 0, 0, 0, 0};
    double m_Domain[2] = {0, 1};
    std::unique_ptr<CQV_PDFParser_Function> m_pFunction;

    // Type 2 (x0 y0 x1 y1) and type 3 (x0 y0 r0 x1 y1 r1): coordinates, then the stops.
    bool LoadAxial(PoDoFo::PdfObject* pShading);
    bool LoadRadial(PoDoFo::PdfObject* pShading);

private:
    bool LoadCoords(PoDoFo::PdfObject* pShading, double* pCoords, size_t nCount);
    void AddStop(double offset);

    int m_nComponents = 0;
};

#pragma once
// A pattern chosen with "scn": a tiling pattern, whose cell repeats at every step of
// the grid that the pattern's matrix places on the page, each cell clipped by its
// box; or a shading pattern, whose shading paints what it fills.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/files/pdf/CQV_PDFParser_Gradient.h"

namespace PoDoFo {
class PdfObject;
} // namespace PoDoFo

class CQV_PDFParser_Context;

class CQV_PDFParser_Pattern {
public:
    explicit CQV_PDFParser_Pattern(CQV_PDFParser_Context* pContext) : m_pContext(pContext) {}

    // False when an entry is missing, the steps are not positive or the cell is
    // empty. PoDoFo errors pass to the caller. The pattern keeps the space of the
    // stream it is chosen in.
    // A shading pattern loads when its shading does.
    bool Load(PoDoFo::PdfObject* pPattern);
    // Paints every cell that meets the rectangle (x0, y0, x1, y1) of page space;
    // false when the pattern is no tiling pattern or the rectangle needs too many
    // cells.
    bool FillRect(double x0, double y0, double x1, double y1);
    // Paints one cell, the one at the grid's origin, clipped by its box; false for a
    // shading pattern or a cell that does not read.
    bool PaintCell();
    bool IsUncoloured() const { return m_nPatternType == 1 && m_nPaintType == 2; }

    int64_t m_nPatternType = 0;
    int64_t m_nPaintType = 0;
    // The colour given with the pattern (red in the low byte): the colour an
    // uncoloured pattern (PaintType 2) paints its cell in, black when none was given.
    uint32_t m_nUncolouredColour = 0xFF000000u;
    int64_t m_nTilingType = 0;
    double m_fXStep = 0.0;
    double m_fYStep = 0.0;
    double m_BBox[4] = {0, 0, 0, 0};
    bool m_bHasMatrix = false;
    double m_Matrix[6] = {1, 0, 0, 1, 0, 0};
    std::vector<char> m_Content;
    // Pattern space to page space: the matrix, then the space it was chosen in.
    double m_PageMatrix[6] = {1, 0, 0, 1, 0, 0};
    PoDoFo::PdfObject* m_pResources = nullptr;
    // PatternType 2: the shading, in pattern space.
    std::unique_ptr<CQV_PDFParser_Gradient> m_pShading;

private:
    CQV_PDFParser_Context* m_pContext;
};

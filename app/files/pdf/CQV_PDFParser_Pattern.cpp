/*
 * Reads a pattern and, for a tiling one, paints its cells by running the cell's content through
 * the context. Load must come first: it fixes m_PageMatrix from the space in force at that moment,
 * and FillRect and PaintCell rely on it later. A shading pattern is loaded into m_pShading and is
 * not painted here; both painting methods return false for it. FillRect works backwards from the
 * page to find the grid cells it needs, while PaintCell paints the one at the origin.
 */
#include "app/files/pdf/CQV_PDFParser_Pattern.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <podofo.h>

#include "app/files/pdf/CQV_PDFParser_Context.h"

namespace {

// Past this many cells a fill would take minutes and make more shapes than any
// cutting design uses; the fill keeps its plain colour instead.
constexpr double kMaxPatternCells = 2500.0;

// a then b, both [a b c d e f] acting on row vectors.
void PatternMultiply(const double* a, const double* b, double* out)
{
    // The result is built in a local array, so out may be the same array as a or b. A shift by 10
    // followed by a scale of 2 gives a shift of 20, which shows that the order matters.
    const double r[6] = {a[0] * b[0] + a[1] * b[2],        a[0] * b[1] + a[1] * b[3],
                         a[2] * b[0] + a[3] * b[2],        a[2] * b[1] + a[3] * b[3],
                         a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]};
    std::copy(r, r + 6, out);
}

} // namespace

bool CQV_PDFParser_Pattern::Load(PoDoFo::PdfObject* pPattern)
{
    if (!pPattern || !pPattern->IsDictionary())
        return false;
    // Without a usable Matrix entry m_Matrix stays the identity, and the page matrix is then the
    // base alone. The base comes from the context, so Load needs one.
    auto readMatrix = [&] {
        if (PoDoFo::PdfObject* pMatrix = pPattern->GetIndirectKey("Matrix")) {
            if (pMatrix->IsArray() && pMatrix->GetArray().size() == 6) {
                for (size_t i = 0; i < 6; ++i)
                    m_Matrix[i] = pMatrix->GetArray()[i].GetReal();
                m_bHasMatrix = true;
            }
        }
        double base[6];
        m_pContext->GetPatternBase(base);
        PatternMultiply(m_Matrix, base, m_PageMatrix);
    };
    const PoDoFo::PdfObject* pType = pPattern->GetIndirectKey("PatternType");
    if (pType && pType->IsNumber() && pType->GetNumber() == 2) {
        // A shading pattern: its shading, placed by the pattern's matrix in the
        // space the pattern was chosen in (not the matrix of the path it fills).
        m_nPatternType = 2;
        m_pShading = std::make_unique<CQV_PDFParser_Gradient>(m_pContext);
        if (!m_pShading->Load(pPattern->GetIndirectKey("Shading")))
            return false;
        readMatrix();
        return true;
    }
    if (!pPattern->HasStream())
        return false;
    const char* const kRequired[] = {"PatternType", "PaintType", "TilingType", "BBox", "XStep", "YStep"};
    // The entries are checked together here because the lines below use the returned pointers
    // directly.
    for (const char* pszKey : kRequired) {
        if (!pPattern->GetIndirectKey(pszKey))
            return false;
    }
    m_nPatternType = pPattern->GetIndirectKey("PatternType")->GetNumber();
    m_nPaintType = pPattern->GetIndirectKey("PaintType")->GetNumber();
    m_nTilingType = pPattern->GetIndirectKey("TilingType")->GetNumber();
    m_fXStep = pPattern->GetIndirectKey("XStep")->GetReal();
    m_fYStep = pPattern->GetIndirectKey("YStep")->GetReal();
    // Steps of zero or less never leave the first cell.
    if (!(m_fXStep > 0.0) || !(m_fYStep > 0.0))
        return false;
    const PoDoFo::PdfObject* pBox = pPattern->GetIndirectKey("BBox");
    if (pBox->IsArray() && pBox->GetArray().size() == 4) {
        for (size_t i = 0; i < 4; ++i)
            m_BBox[i] = pBox->GetArray()[i].GetReal();
    }
    readMatrix();
    PoDoFo::PdfObject* pResources = pPattern->GetIndirectKey("Resources");
    // This points into the PDF's own objects and is not owned, so the document must outlive the
    // pattern.
    m_pResources = pResources && pResources->IsDictionary() ? pResources : nullptr;
    QV_PdfDecodeStream(pPattern, m_Content);
    return !m_Content.empty();
}

bool CQV_PDFParser_Pattern::FillRect(double x0, double y0, double x1, double y1)
{
    if (m_nPatternType != 1 || m_Content.empty() || !m_pContext)
        return false;
    // The rectangle in pattern space: its corners through the inverse matrix.
    const double* m = m_PageMatrix;
    // A zero determinant means the matrix flattens the cell to a line or a point and has no
    // inverse.
    const double det = m[0] * m[3] - m[1] * m[2];
    if (!std::isfinite(det) || std::fabs(det) < 1e-12)
        return false;
    double u0 = INFINITY, v0 = INFINITY, u1 = -INFINITY, v1 = -INFINITY;
    // All four corners are needed, as a rotated or skewed matrix can put the extremes at any of
    // them. With the matrix [2 0 0 2 10 10], corner (30, 50) becomes (10, 20).
    for (const auto& [x, y] : {std::pair{x0, y0}, std::pair{x1, y0}, std::pair{x0, y1}, std::pair{x1, y1}}) {
        const double dx = x - m[4], dy = y - m[5];
        const double u = (dx * m[3] - dy * m[2]) / det, v = (dy * m[0] - dx * m[1]) / det;
        u0 = std::fmin(u0, u), u1 = std::fmax(u1, u), v0 = std::fmin(v0, v), v1 = std::fmax(v1, v);
    }
    // The box may name its corners in any order, so the lower and upper sides are sorted out
    // first.
    const double bx0 = std::fmin(m_BBox[0], m_BBox[2]), bx1 = std::fmax(m_BBox[0], m_BBox[2]);
    const double by0 = std::fmin(m_BBox[1], m_BBox[3]), by1 = std::fmax(m_BBox[1], m_BBox[3]);
    // The cells whose box overlaps the rectangle: i·XStep + box meets [u0, u1].
    const double i0 = std::floor((u0 - bx1) / m_fXStep) + 1, i1 = std::ceil((u1 - bx0) / m_fXStep) - 1;
    const double j0 = std::floor((v0 - by1) / m_fYStep) + 1, j1 = std::ceil((v1 - by0) / m_fYStep) - 1;
    // Counted in doubles, so a huge grid cannot overflow, and a count that is not a number fails
    // the test below.
    const double nCells = (i1 - i0 + 1) * (j1 - j0 + 1);
    if (!(nCells <= kMaxPatternCells))
        return false;
    const double box[4] = {bx0, by0, bx1, by1};
    for (double j = j0; j <= j1; ++j) {
        for (double i = i0; i <= i1; ++i) {
            const double step[6] = {1, 0, 0, 1, i * m_fXStep, j * m_fYStep};
            double cell[6];
            // The shift by whole steps is in pattern space, so it comes before the page matrix. If
            // a cell fails, the ones before it have already been painted.
            PatternMultiply(step, m_PageMatrix, cell);
            if (!m_pContext->ParseTile(m_Content.data(), static_cast<long>(m_Content.size()), cell, box, m_pResources,
                                        IsUncoloured()))
                return false;
        }
    }
    return true;
}

bool CQV_PDFParser_Pattern::PaintCell()
{
    if (m_nPatternType != 1 || m_Content.empty() || !m_pContext)
        return false;
    const double box[4] = {std::fmin(m_BBox[0], m_BBox[2]), std::fmin(m_BBox[1], m_BBox[3]),
                           std::fmax(m_BBox[0], m_BBox[2]), std::fmax(m_BBox[1], m_BBox[3])};
    return m_pContext->ParseTile(m_Content.data(), static_cast<long>(m_Content.size()), m_PageMatrix, box,
                                 m_pResources, IsUncoloured());
}

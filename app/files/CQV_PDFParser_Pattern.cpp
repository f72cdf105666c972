/*
 * Loads a PDF tiling pattern and paints it by replaying its content once per grid cell. Load takes
 * steps, box, matrix and decoded content from the pattern object; FillRect then hands that content
 * to the context's ParseTile at each cell origin, so it needs a successful Load and a context
 * first.
 */
#include "app/files/CQV_PDFParser_Pattern.h"

#include <cmath>

#include <podofo.h>

#include "app/files/CQV_PDFParser_Context.h"

namespace {

// Past this many cells a fill would take minutes and make more shapes than any
// cutting design uses; the fill keeps its plain colour instead.
constexpr double kMaxPatternCells = 2500.0;

} // namespace

bool CQV_PDFParser_Pattern::Load(PoDoFo::PdfObject* pPattern)
{
    if (!pPattern || !pPattern->IsDictionary() || !pPattern->HasStream())
        return false;
    const char* const kRequired[] = {"PatternType", "PaintType", "TilingType", "BBox", "XStep", "YStep"};
    for (const char* pszKey : kRequired) {
        // Checking all keys up front lets the reads below dereference GetIndirectKey without a
        // null test.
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
    // A box of another shape doesn't fail the load; m_BBox just keeps its earlier values.
    if (pBox->IsArray() && pBox->GetArray().size() == 4) {
        for (size_t i = 0; i < 4; ++i)
            m_BBox[i] = pBox->GetArray()[i].GetReal();
    }
    if (PoDoFo::PdfObject* pMatrix = pPattern->GetIndirectKey("Matrix")) {
        if (pMatrix->IsArray() && pMatrix->GetArray().size() == 6) {
            for (size_t i = 0; i < 6; ++i)
                m_Matrix[i] = pMatrix->GetArray()[i].GetReal();
            m_bHasMatrix = true;
        }
    }
    QV_PdfDecodeStream(pPattern, m_Content);
    return !m_Content.empty();
}

bool CQV_PDFParser_Pattern::FillRect(double x0, double y0, double x1, double y1)
{
    if (m_nPatternType != 1 || m_Content.empty() || !m_pContext)
        return false;
    const double left = std::fmin(x0, x1), right = std::fmax(x0, x1);
    const double bottom = std::fmin(y0, y1), top = std::fmax(y0, y1);
    // Counts origins with both edges included: width 100 at step 30 gives 4 columns (0, 30, 60,
    // 90), height 50 at step 25 gives 3 rows, so 12 cells.
    const double nCells = (std::floor((right - left) / m_fXStep) + 1) * (std::floor((top - bottom) / m_fYStep) + 1);
    // Written as a negation so that a NaN count is refused too.
    if (!(nCells <= kMaxPatternCells))
        return false;
    for (double y = bottom; y <= top; y += m_fYStep) {
        for (double x = left; x <= right; x += m_fXStep) {
            if (!m_pContext->ParseTile(m_Content.data(), static_cast<long>(m_Content.size()), x, y))
                return false;
        }
    }
    return true;
}

/*
 * Builds the starting population for a nesting run. Init borrows the parts from the nest object,
 * sorts them, picks a rotation for each and fills the list with copies of that first individual.
 * PickRotation reads the sheet bounds and the rotation count, so Init has to store both before it
 * builds the first individual. Individuals are owned here and freed by Clear; parts are not.
 */
#include "app/operations/CQV_MivoNestPopulation.h"

#include <algorithm>
#include <chrono>

#include "app/operations/CQV_MivoObjectUtilsNest.h"
#include "app/operations/CQV_MivoObjectUtilsNest_ObjectClipper.h"

CQV_MivoNestPopulation::CQV_MivoNestPopulation()
    : m_Random(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()))
{
}

CQV_MivoNestPopulation::~CQV_MivoNestPopulation()
{
    Clear();
}

void CQV_MivoNestPopulation::Clear()
{
    m_vParts.clear();
    for (QV_NEST_INDIVIDUAL* i : m_vIndividuals)
        delete i;
    m_vIndividuals.clear();
}

bool CQV_MivoNestPopulation::Init(CQV_MivoObjectUtilsNest* nest, const QV_NEST_SETTINGS& settings)
{
    Clear();
    if (nest && nest->m_pSheetPart)
        nest->m_pSheetPart->GetBounds(m_SheetBounds[0], m_SheetBounds[1], m_SheetBounds[2], m_SheetBounds[3]);
    if (nest)
        for (auto& [shape, part] : nest->m_PartsByShape)
            m_vParts.push_back(part);
    // Largest first: the nest operation has turned every part to a non-positive area.
    // Equal areas go by id: the map is keyed by addresses, and the same seed must give
    // the same layout.
    std::sort(m_vParts.begin(), m_vParts.end(), [](const auto* a, const auto* b) {
        const double x = a->GetArea(), y = b->GetArea();
        return x < y || (x == y && a->m_nId < b->m_nId);
    });
    // A record filled past its setters is bounded here too: the work grows with these.
    m_nPopulationSize = std::clamp<int64_t>(settings.nPopulationSize, 0, kQV_NestMaxFitThreshold);
    m_nMutationRate = std::clamp<int64_t>(settings.nMutationRate, 0, kQV_NestMaxFitThreshold);
    m_nRotations = std::clamp<int64_t>(settings.nRotations, 0, kQV_NestMaxRotations);
    auto* first = new QV_NEST_INDIVIDUAL();
    first->vOrder = m_vParts;
    for (const auto* part : m_vParts)
        first->vRotations.push_back(PickRotation(part));
    m_vIndividuals.push_back(first);
    // The first individual is already in the list, so a size of 10 adds nine copies and a size of
    // 0 or 1 adds none.
    while (static_cast<int64_t>(m_vIndividuals.size()) < m_nPopulationSize)
        m_vIndividuals.push_back(first->CopyUnevaluated());
    return true;
}

double CQV_MivoNestPopulation::PickRotation(const CQV_MivoObjectUtilsNest_ObjectClipper* part)
{
    const int64_t n = m_nRotations;
    std::vector<double> angles;
    // Integer division gives whole degrees: seven rotations yield 0, 51, 102, 154 and so on.
    for (int64_t k = 0; k < n; ++k)
        angles.push_back(static_cast<double>((360 * k) / n));
    // A shuffle in place: with four angles the draws cover 4, 3 and 2 candidates, and the last
    // angle needs none.
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        std::uniform_int_distribution<size_t> draw(0, angles.size() - 1 - i);
        const size_t j = draw(m_Random);
        if (j != 0)
            std::swap(angles[i], angles[i + j]);
    }
    if (!part)
        return 0;
    const double width = m_SheetBounds[2] - m_SheetBounds[0], height = m_SheetBounds[3] - m_SheetBounds[1];
    for (double angle : angles) {
        CQV_MivoObjectUtilsNest_ObjectClipper* c = part->RotatedCopy(angle);
        // The test is strict, so a part exactly as wide or as high as the sheet does not fit at
        // that angle.
        const bool fits = width > c->m_fWidth && height > c->m_fHeight;
        delete c;
        if (fits)
            return angle;
    }
    // No angle fits, or there were none to try.
    return 0;
}

void CQV_MivoNestPopulation::NextGeneration()
{
    // Lowest fitness comes first; the stable sort keeps equal individuals in their present order.
    std::stable_sort(m_vIndividuals.begin(), m_vIndividuals.end(),
                     [](const auto* a, const auto* b) { return a->fFitness < b->fFitness; });
}

#include "app/operations/Mivo_WorkBudget.h"

#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPathList.h"

namespace {

std::string& ThreadRefusal()
{
    thread_local std::string refusal;
    return refusal;
}

}  // namespace

const std::string& Mivo_WorkBudgetRefusal()
{
    return ThreadRefusal();
}

void Mivo_WorkBudgetResetRefusal()
{
    ThreadRefusal().clear();
}

void Mivo_WorkBudget::Refuse(std::string words)
{
    if (!m_strRefusal.empty())
        return;
    m_strRefusal = std::move(words);
    ThreadRefusal() = m_strRefusal;
}

bool Mivo_WorkBudget::AddInput(const CQV_MivoPathList* list)
{
    if (!list || m_bFar)
        return !m_bFar;
    const double far = m_Limits.fMaxCoordinate;
    for (const CQV_MivoSubPath* sp : list->SubPaths()) {
        for (const CQV_MivoPoint* p : sp->m_Points)
            if (!(std::fabs(p->x) <= far && std::fabs(p->y) <= far)) {
                m_bFar = true;
                return false;
            }
        m_nInput += sp->m_Points.size();
    }
    return true;
}

bool Mivo_WorkBudget::AddInput(const CQV_MivoObject* object, int mask)
{
    if (!object)
        return !m_bFar;
    for (const CQV_MivoObject* c : object->m_Children)
        if (!AddInput(c, mask))
            return false;
    return AddInput(const_cast<CQV_MivoObject*>(object)->GetPathList(mask));
}

bool Mivo_WorkBudget::Start()
{
    if (m_bFar) {
        Refuse(std::string("A point of the shapes lies too far away (beyond 100,000,000 units) for ") + m_Limits.pszA +
               " to be made: the shape is damaged or in the wrong units.");
        return false;
    }
    if (m_nInput > m_Limits.nMaxInputPoints) {
        Refuse("The shapes have " + std::to_string(m_nInput) + " points, more than the " +
               std::to_string(m_Limits.nMaxInputPoints) + " " + m_Limits.pszA +
               " can be made of; simplify them and try again.");
        return false;
    }
    const size_t grown = m_nInput > m_Limits.nMostPoints / std::max<size_t>(1, m_Limits.nPointsPerInput)
                             ? m_Limits.nMostPoints
                             : m_nInput * m_Limits.nPointsPerInput;
    m_nBudget = std::min(m_Limits.nMostPoints, std::max(m_Limits.nLeastPoints, grown));
    m_nMade = 0;
    m_Deadline = std::chrono::steady_clock::now() +
                 std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(
                     m_Limits.fSeconds + m_Limits.fSecondsPerPoint * static_cast<double>(m_nInput)));
    return true;
}

bool Mivo_WorkBudget::Made(size_t points)
{
    if (Refused())
        return false;
    m_nMade += points;
    if (m_nMade <= m_nBudget)
        return true;
    Refuse(std::string(m_Limits.pszThe) + " would need more than " + std::to_string(m_nBudget) +
           " points, more than it can be made of; simplify the shapes and try again.");
    return false;
}

bool Mivo_WorkBudget::InTime()
{
    if (Refused())
        return false;
    if (std::chrono::steady_clock::now() <= m_Deadline)
        return true;
    Refuse(std::string(m_Limits.pszThe) + " took longer to make than its size allows, and was not made.");
    return false;
}

/*
 * Decides whether an operation may start and go on. AddInput counts points and remembers one out
 * of reach, Start turns that or too large a count into a refusal and otherwise sets the point
 * budget and the deadline, and Made and InTime are then called while the work runs. Before Start
 * the budget is zero and the deadline lies at the clock's origin. The first refusal stays for the
 * life of the object.
 */
#include "app/operations/Mivo_WorkBudget.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPathList.h"
#include "toolkit/core/CQV_String.h"

namespace {

constexpr unsigned long kTooFarText = 24308;
constexpr unsigned long kTooManyInputText = 24309;
constexpr unsigned long kTooManyMadeText = 24310;
constexpr unsigned long kTooLongText = 24311;

// Never empty: a refusal is known by its words (without the strings file, as in a tool
// that loads none, the text's number stands for them).
std::string Text(unsigned long id)
{
    CQV_String text;
    if (!text.LoadString(id) || !*text.GetString())
        return std::to_string(id);
    return text.GetString();
}

// The text of `id` with its %s filled in order by `values`.
std::string Filled(unsigned long id, std::initializer_list<std::string> values)
{
    const std::string format = Text(id);
    std::string out;
    auto next = values.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
            if (next != values.end())
                out += *next++;
            ++i;
        } else if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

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

// Later refusals keep the first words. The thread's copy is overwritten, so there the newest
// refusing budget wins.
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
        // The negated test also catches NaN. Points of a refused list are not added to the count.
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
    // Children are counted first, at any depth; one point out of reach ends the whole walk.
    for (const CQV_MivoObject* c : object->m_Children)
        if (!AddInput(c, mask))
            return false;
    return AddInput(const_cast<CQV_MivoObject*>(object)->GetPathList(mask));
}

bool Mivo_WorkBudget::Start()
{
    if (m_bFar) {
        Refuse(Filled(kTooFarText, {Text(m_Limits.nAId)}));
        return false;
    }
    if (m_nInput > m_Limits.nMaxInputPoints) {
        Refuse(Filled(kTooManyInputText, {std::to_string(m_nInput), std::to_string(m_Limits.nMaxInputPoints),
                                          Text(m_Limits.nAId)}));
        return false;
    }
    // Compares by division so that the product cannot overflow. With the default limits 10 points
    // give 2560, raised to 4096; 100 give 25600; 977 exceed 250000 / 256 = 976 and get the full
    // 250000.
    const size_t grown = m_nInput > m_Limits.nMostPoints / std::max<size_t>(1, m_Limits.nPointsPerInput)
                             ? m_Limits.nMostPoints
                             : m_nInput * m_Limits.nPointsPerInput;
    m_nBudget = std::min(m_Limits.nMostPoints, std::max(m_Limits.nLeastPoints, grown));
    m_nMade = 0;
    // A steady clock, so setting the system time does not move the deadline. By default 100000
    // input points allow 2.0 + 0.2 seconds.
    m_Deadline = std::chrono::steady_clock::now() +
                 std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(
                     m_Limits.fSeconds + m_Limits.fSecondsPerPoint * static_cast<double>(m_nInput)));
    return true;
}

// Takes the points added since the last call, not a running total. Reaching the budget exactly is
// still allowed.
bool Mivo_WorkBudget::Made(size_t points)
{
    if (Refused())
        return false;
    m_nMade += points;
    if (m_nMade <= m_nBudget)
        return true;
    Refuse(Filled(kTooManyMadeText, {Text(m_Limits.nTheId), std::to_string(m_nBudget)}));
    return false;
}

// Nothing interrupts the work: the deadline takes effect only when this is called.
bool Mivo_WorkBudget::InTime()
{
    if (Refused())
        return false;
    if (std::chrono::steady_clock::now() <= m_Deadline)
        return true;
    Refuse(Filled(kTooLongText, {Text(m_Limits.nTheId)}));
    return false;
}

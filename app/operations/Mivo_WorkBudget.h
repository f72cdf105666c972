#pragma once
// The work budget of an operation whose result can outgrow its input (the outline hull,
// offsets, shadow outlines, distortions): every point of the input a finite number within
// reach, no more input points than the operation takes, no more points made than a
// multiple of the input, and a time from the input's size. A refusal is kept in words,
// and also noted for the thread, so that a caller reached through a hook can tell the user.

#include <chrono>
#include <cstddef>
#include <string>

class CQV_MivoObject;
class CQV_MivoPathList;

struct MIVO_WORK_LIMITS {
    unsigned long nAId;    // text of the result with its article, as the messages name it: "an outline"
    unsigned long nTheId;  // and at the start of a sentence: "The outline"
    // A point beyond this many units (about 16 km) is no design: damaged, or wrong units.
    double fMaxCoordinate = 1.0e8;
    size_t nMaxInputPoints = 250000;
    // Points made: so many per input point, never fewer than the least nor more than the most.
    size_t nPointsPerInput = 256;
    size_t nLeastPoints = 4096;
    size_t nMostPoints = 250000;
    // Time: so many seconds, and a little more for each point of the input.
    double fSeconds = 2.0;
    double fSecondsPerPoint = 2.0e-6;
};

// The limits of operations that sample curves finely or split them where they bend
// (offsets, shadow outlines, distortions): a few hundred points per node at most, never
// fewer than large smooth shapes need, and a few seconds more for large inputs.
constexpr MIVO_WORK_LIMITS Mivo_FineWorkLimits(unsigned long a, unsigned long the)
{
    MIVO_WORK_LIMITS limits{a, the};
    limits.nMaxInputPoints = 500000;
    limits.nLeastPoints = 262144;
    limits.nMostPoints = 4000000;
    limits.fSeconds = 5.0;
    limits.fSecondsPerPoint = 1.0e-5;
    return limits;
}

// Texts of the results the budgets guard: the name with its article, then at the start of
// a sentence.
enum : unsigned long {
    kMivoWorkTextAnOutline = 24300,
    kMivoWorkTextTheOutline = 24301,
    kMivoWorkTextAnOffset = 24302,
    kMivoWorkTextTheOffset = 24303,
    kMivoWorkTextAShadowOutline = 24304,
    kMivoWorkTextTheShadowOutline = 24305,
    kMivoWorkTextADistortion = 24306,
    kMivoWorkTextTheDistortion = 24307,
};

class Mivo_WorkBudget {
public:
    explicit Mivo_WorkBudget(const MIVO_WORK_LIMITS& limits) : m_Limits(limits) {}

    // Counts the points of the object's outline (mask as GetPathList takes it) and of its
    // children's; false, with the refusal, for a point out of reach.
    bool AddInput(const CQV_MivoObject* object, int mask);
    bool AddInput(const CQV_MivoPathList* list);
    // After the input: the point budget and the clock start. False, with the refusal, when
    // the input is refused or has too many points.
    bool Start();
    // The points made so far, added up; false, with the refusal, once past the budget.
    bool Made(size_t points);
    // Whether that many more points would stay within the budget (nothing is counted).
    bool Fits(double points) const { return !Refused() && static_cast<double>(m_nMade) + points <= static_cast<double>(m_nBudget); }
    // False, with the refusal, once the time is spent.
    bool InTime();

    bool Refused() const { return !m_strRefusal.empty(); }
    const std::string& Refusal() const { return m_strRefusal; }
    size_t InputPoints() const { return m_nInput; }
    size_t PointBudget() const { return m_nBudget; }
    size_t PointsMade() const { return m_nMade; }

private:
    void Refuse(std::string words);

    MIVO_WORK_LIMITS m_Limits;
    size_t m_nInput = 0;
    size_t m_nBudget = 0;
    size_t m_nMade = 0;
    bool m_bFar = false;
    std::string m_strRefusal;
    std::chrono::steady_clock::time_point m_Deadline{};
};

// The last refusal of a budget on this thread since the reset, empty when none: an
// operation reached through a hook (a style's shadow outline) leaves its words here.
const std::string& Mivo_WorkBudgetRefusal();
void Mivo_WorkBudgetResetRefusal();

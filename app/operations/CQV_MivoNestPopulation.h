#pragma once
// The order in which the nesting offers its parts, and each part's rotation: laid out
// as a population of orders, of which a run evaluates the first.

#include <cstdint>
#include <random>
#include <vector>

class CQV_MivoObjectUtilsNest;
class CQV_MivoObjectUtilsNest_ObjectClipper;
struct QV_NEST_SETTINGS;

struct QV_NEST_INDIVIDUAL {
    std::vector<CQV_MivoObjectUtilsNest_ObjectClipper*> vOrder;  // not owned
    std::vector<double> vRotations;
    double fFitness = 0.0;

    QV_NEST_INDIVIDUAL* CopyWithFitness() const { return new QV_NEST_INDIVIDUAL(*this); }
    QV_NEST_INDIVIDUAL* CopyUnevaluated() const
    {
        auto* c = new QV_NEST_INDIVIDUAL(*this);
        c->fFitness = 0.0;
        return c;
    }
};

class CQV_MivoNestPopulation {
public:
    std::vector<CQV_MivoObjectUtilsNest_ObjectClipper*> m_vParts;  // not owned
    int64_t m_nPopulationSize = 0;
    int64_t m_nMutationRate = 0;
    int64_t m_nRotations = 0;
    std::vector<QV_NEST_INDIVIDUAL*> m_vIndividuals;  // owned
    double m_SheetBounds[4] = {0, 0, 0, 0};            // min x, min y, max x, max y
    // The rotations are drawn from this generator, seeded once per nest object, so that
    // the worker never shares a process-wide source with the main thread.
    std::mt19937_64 m_Random;

    CQV_MivoNestPopulation();
    ~CQV_MivoNestPopulation();
    CQV_MivoNestPopulation(const CQV_MivoNestPopulation&) = delete;
    CQV_MivoNestPopulation& operator=(const CQV_MivoNestPopulation&) = delete;

    void Clear();
    void Seed(uint64_t seed) { m_Random.seed(seed); }
    bool Init(CQV_MivoObjectUtilsNest* nest, const QV_NEST_SETTINGS& settings);
    double PickRotation(const CQV_MivoObjectUtilsNest_ObjectClipper* part);
    void NextGeneration();
};

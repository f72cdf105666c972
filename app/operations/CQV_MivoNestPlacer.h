#pragma once
// Puts the parts of one order onto the sheet one after another, each at the vertex of
// its free region that keeps the bounding box of the placed parts smallest.

#include <cstdint>
#include <map>
#include <vector>

class CQV_MivoObjectUtilsNest;
class CQV_MivoObjectUtilsNest_ObjectClipper;

struct QV_NEST_POSITION {
    double fX = 0.0;
    double fY = 0.0;
    int64_t nRotation = 0;
    int64_t nId = 0;
    CQV_MivoObjectUtilsNest_ObjectClipper* pPart = nullptr;  // not owned
};

struct QV_NEST_PLACEMENT {
    double fSheetArea = 0.0;
    double fFitness = 0.0;
    std::vector<CQV_MivoObjectUtilsNest_ObjectClipper*> vOrder;
    std::vector<QV_NEST_POSITION*> vPositions;  // owned; an entry may be null

    QV_NEST_PLACEMENT() = default;
    ~QV_NEST_PLACEMENT()
    {
        for (QV_NEST_POSITION* p : vPositions)
            delete p;
    }
    QV_NEST_PLACEMENT(const QV_NEST_PLACEMENT&) = delete;
    QV_NEST_PLACEMENT& operator=(const QV_NEST_PLACEMENT&) = delete;
};

class CQV_MivoNestPlacer {
public:
    CQV_MivoObjectUtilsNest_ObjectClipper* m_pSheetPart = nullptr;
    std::vector<CQV_MivoObjectUtilsNest_ObjectClipper*> m_vOrder;
    std::vector<int64_t> m_vIds;
    std::vector<double> m_vRotations;
    CQV_MivoObjectUtilsNest* m_pNest = nullptr;
    // Parts of one kind (the same outline at the same turn) by id: each takes the room
    // the last of its kind left, less the parts placed since. Parts not listed are
    // placed against every placed part.
    std::map<int64_t, size_t> m_KindOfId;
    // The first point of each listed part as turned, and for each pair of kinds (the
    // earlier one's first) the no-fit polygons computed for it with the id of its first
    // part: any other pair of these kinds has them moved by the first points' difference.
    struct OuterOfKinds {
        const std::vector<CQV_MivoObjectUtilsNest_ObjectClipper*>* pList = nullptr;
        int64_t nFirstId = 0;
    };
    std::map<int64_t, std::pair<double, double>> m_OriginOfId;
    std::map<std::pair<size_t, size_t>, OuterOfKinds> m_OuterOfKinds;

    CQV_MivoNestPlacer(CQV_MivoObjectUtilsNest_ObjectClipper* sheet,
                       const std::vector<CQV_MivoObjectUtilsNest_ObjectClipper*>& order, const std::vector<int64_t>& ids,
                       const std::vector<double>& rotations, CQV_MivoObjectUtilsNest* nest);

    // One placement (the caller owns the vector and its entry), or null without a sheet.
    // Stops between parts when the nest operation is cancelled.
    std::vector<QV_NEST_PLACEMENT*>* Place(const std::vector<CQV_MivoObjectUtilsNest_ObjectClipper*>& order);
    CQV_MivoObjectUtilsNest_ObjectClipper* RotatedInstance(const CQV_MivoObjectUtilsNest_ObjectClipper* part,
                                                           double angle) const;
};

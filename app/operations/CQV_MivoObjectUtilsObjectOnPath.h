#pragma once
// Repeats a group of objects along a path: rigid copies set one after another along
// it (turned with it when asked), or copies bent to follow its curvature (warp).

#include <cstdint>
#include <vector>

#include "app/operations/CQV_MivoObjectUtilsBase.h"

class CQV_MivoPoint;
class CQV_MivoSubPath;

struct QV_OBJECT_ON_PATH_SETTINGS {
    int32_t nMode = 0;         // 0 a given number of repeats, 1 as many as fit
    int64_t nCount = 0;        // repeats minus one (mode 0)
    int32_t nAlignment = 1;    // 0 below the path, 1 centred, 2 above (path running right)
    int32_t nBoolean = 0;      // 0 none, 1 intersect with the path object, 2 minus it
    double fStart = 0.0;       // inches before the first repeat
    double fSpacing = 0.0;     // inches between repeats
    double fOffset = 0.0;      // inches away from the path, towards its left
    uint8_t bRotate = 1;
    uint8_t bFit = 0;
    uint8_t bWarp = 0;
    uint8_t bWeld = 0;
    uint8_t bReverse = 0;
    uint8_t bRemovePath = 0;     // read by the dialog
    uint8_t bRemoveSources = 1;  // read by the dialog
};

class CQV_MivoObjectUtilsObjectOnPath : public CQV_MivoObjectUtilsBase {
public:
    double m_Left = 0, m_Top = 0, m_Right = 0, m_Bottom = 0;  // template bounds, document units
    CQV_MivoObject* m_pTemplate = nullptr;                    // working copy; owned

    ~CQV_MivoObjectUtilsObjectOnPath() override;

    // The first added object is the path, the others are repeated. A new group owned
    // by the caller, or null.
    CQV_MivoObject* Place(const QV_OBJECT_ON_PATH_SETTINGS& settings);
    CQV_MivoObject* PlaceRigid(const CQV_MivoSubPath* path, const QV_OBJECT_ON_PATH_SETTINGS& settings);
    CQV_MivoObject* PlaceWarped(const CQV_MivoSubPath* path, const QV_OBJECT_ON_PATH_SETTINGS& settings);
    // Position P at distance d along the points and the point N 10 units to the left
    // of the path there; false beyond an open end.
    static bool PointAtDistance(const std::vector<CQV_MivoPoint*>& points, bool wrap, double d,
                                CQV_Point<double>& P, CQV_Point<double>& N);

private:
    // Repeats and spacing (units) for a path of length L; false when nothing fits.
    bool Repeats(const QV_OBJECT_ON_PATH_SETTINGS& s, double L, int64_t& n, double& spacing) const;
    void ReadTemplateBounds(double divisor);
};

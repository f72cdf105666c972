#pragma once
// Detached copies of the added objects as plain shapes inside a new group, optionally
// flattened into polylines; and the outline hull around the added objects.

#include <cstdint>
#include <string>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "app/operations/CQV_MivoObjectUtilsBase.h"

class CQV_MivoObjectShape;
class Mivo_WorkBudget;

// The four flags are adjacent bytes in this order.
struct SHAPE_COPY_OPTIONS {
    double step;          // distance between inserted points, document units
    double scale;         // applied to every rebuilt coordinate
    bool subdivide;
    bool rebuildPaths;    // paths become point lists
    bool keepGroups;      // containers become layer folders in the result
    bool alwaysGroup;     // false: a single copied object is returned without its group

    SHAPE_COPY_OPTIONS()
        : step(5.0), scale(1.0), subdivide(true), rebuildPaths(false), keepGroups(true), alwaysGroup(false)
    {
    }
};

class CQV_MivoObjectUtilsShapeCopy : public CQV_MivoObjectUtilsBase {
public:
    CQV_MivoObject* m_pResult = nullptr;  // handed to the caller
    double m_Step = 5.0;
    double m_Scale = 1.0;
    uint8_t m_bSubdivideLines = 1;
    uint8_t m_bFlatten = 0;
    uint8_t m_bKeepGroups = 1;

    // The copy (caller owns it), or null when nothing was copied.
    CQV_MivoObject* Run(const SHAPE_COPY_OPTIONS& settings);
    bool CopyObject(CQV_MivoObject* source, CQV_MivoObject* container);
    CQV_MivoObjectShape* CopyShape(CQV_MivoObject* source);
    CQV_MivoObject* CopyText(CQV_MivoObject* text);
};

class CQV_MivoObjectUtilsHull : public CQV_MivoObjectUtilsBase {
public:
    std::vector<CQV_Point<double>*> m_Points;  // sampled outline points, document units; owned
    // The closed outlines sampled, in clipper units (kQvClipperScale): the hull is united with
    // them so that no part of an outline lies outside it.
    std::vector<std::vector<ClipperLib::IntPoint>> m_Contours;

    // Why the last Build refused, in words; empty when it did not.
    std::string m_strRefusal;

    ~CQV_MivoObjectUtilsHull() override;
    // One closed sub-path around the added objects (caller owns it), or null without
    // geometry or when the work would exceed its budget (m_strRefusal says which).
    CQV_MivoObjectShape* Build();
    // The words Build would refuse the object's hull with before any work (a point too far
    // away, too many points); empty when it may be tried. Costs one walk of its points.
    static std::string RefusalBefore(const CQV_MivoObject* object);
    // False (with m_strRefusal) once the points or the time exceed the budget.
    bool CollectPoints(CQV_MivoObject* object);

private:
    size_t m_nPointBudget = 0;
    Mivo_WorkBudget* m_pBudget = nullptr;  // Build's, while it collects
};

#pragma once
// The snap guides of a page: lines along the sides and centres of its objects, built when
// a drag starts so that the mat can snap moving edges to them. All in 1/96 inch.

#include <cstdint>
#include <vector>

class CQV_MivoObject;
class CQV_MivoPage;

struct SNAP_GUIDE {
    int64_t nPos = 0;   // x of a vertical line, y of a horizontal one
    int64_t nFrom = 0;  // extent along the line's own direction
    int64_t nTo = 0;
    CQV_MivoObject* pObject = nullptr;  // the object that gave the line; not owned
    bool bFlag = false;
};

// Kept sorted by position, so that the mat finds the nearest guide by halving. Held by
// value: a page of many objects gives hundreds of thousands, made anew at each drag.
using SNAP_GUIDE_LIST = std::vector<SNAP_GUIDE>;

// The program's switches and measures of snapping: the settings and the view commands set
// them, the store and the mat read them.
struct QV_SNAP_OPTIONS {
    bool bObjects = true;   // "snap_obj"
    bool bCenters = true;   // "snap_objc"
    bool bInside = false;   // "snap_objl": objects inside groups and layers
    bool bGrid = false;     // "snap_grid"
    bool bGuides = false;   // "snap_guide"
    double gridSpacing = 1.0;  // inches
    int64_t tolerance = 10;    // 1/96 inch
};

QV_SNAP_OPTIONS& Mivo_GetSnapOptions();

class SNAP_GUIDES {
public:
    SNAP_GUIDES() = default;
    ~SNAP_GUIDES() { Clear(); }
    SNAP_GUIDES(const SNAP_GUIDES&) = delete;
    SNAP_GUIDES& operator=(const SNAP_GUIDES&) = delete;

    void Clear();
    // Adds the guides of every top-level object of the page; with skipSelected the
    // selected ones (the moving ones) give none.
    void Build(CQV_MivoPage* page, bool skipSelected);
    // Adds the guides of each object, selected or not.
    void AddObjects(const std::vector<CQV_MivoObject*>& objects);
    // Two sides each way, and the centre line each way with snapping to centres; with
    // snapping inside groups a container gives its members' guides instead of its own.
    void AddObject(CQV_MivoObject* object, bool skipSelected);
    // A new guide goes before the guides of equal position already in the list.
    void InsertVerticalGuide(const SNAP_GUIDE& guide);
    void InsertHorizontalGuide(const SNAP_GUIDE& guide);

    const SNAP_GUIDE_LIST& GetVerticalGuides() const { return m_Vertical; }
    const SNAP_GUIDE_LIST& GetHorizontalGuides() const { return m_Horizontal; }

    // The program-wide options, one setter each.
    static void SetSnapToCentres(bool on) { Mivo_GetSnapOptions().bCenters = on; }
    static void SetSnapInsideGroups(bool on) { Mivo_GetSnapOptions().bInside = on; }
    static void SetSnapToGrid(bool on) { Mivo_GetSnapOptions().bGrid = on; }
    static void SetSnapToGuides(bool on) { Mivo_GetSnapOptions().bGuides = on; }
    static void SetSnapDistance(int64_t units) { Mivo_GetSnapOptions().tolerance = units; }

private:
    // Guides gathered in the order they would be inserted, then sorted into the lists
    // in one pass: one at a time, a page of many objects moved each list's tail per guide.
    void Collect(CQV_MivoObject* object, bool skipSelected);
    void MergePending();

    std::vector<SNAP_GUIDE> m_PendingVertical;
    std::vector<SNAP_GUIDE> m_PendingHorizontal;
    SNAP_GUIDE_LIST m_Vertical;
    SNAP_GUIDE_LIST m_Horizontal;
};

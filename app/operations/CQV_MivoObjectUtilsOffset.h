#pragma once
// Grows or shrinks the outlines of the added objects: per-object previews for the
// path-offset dialog, one common outline for shadows and knockout, and the shadow
// outline of a single object.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/operations/CQV_MivoObjectUtilsBase.h"
#include "app/geometry/QV_Clipper.h"

class CQV_MivoObjectShape;
class CQV_MivoPathList;
class Mivo_WorkBudget;
struct QV_CLIPPER_OPTIONS;

struct QV_OFFSET_SETTINGS {
    int32_t nJoinType = 2;       // 0 square, 1 round, 2 miter
    double fDistance = 1.0;      // document units; negative shrinks
    double fMiterLimit = 8.0;
    double fTolerance = 0.1;
    uint8_t bRefit = 1;
    uint8_t bSkipDuplicates = 0;
    uint8_t bSkipLocked = 0;
    uint8_t bOnlyVisible = 0;
    uint8_t bIgnoreHoles = 0;    // OutlineAll fills the inner contours in before offsetting
};

// The largest offset the engine takes, in document units: the largest any window offers
// (the drop shadow's 100-inch inset); beyond it the outline is no shape a cutter can hold,
// and its round corners alone cost the clipper a long while.
constexpr double kQV_OffsetMaxDistance = 100.0 * 96.0;

// Why the settings are refused, in words; null when they are taken (a distance from
// -kQV_OffsetMaxDistance to kQV_OffsetMaxDistance, a finite miter limit of 0 or more).
const char* Mivo_OffsetRefusal(const QV_OFFSET_SETTINGS& settings);

class CQV_MivoObjectUtilsOffset : public CQV_MivoObjectUtilsBase {
public:
    struct CacheEntry {
        ClipperLib::Paths closed;
        ClipperLib::Paths open;
        CQV_MivoObjectShape* pShape = nullptr;  // owned
        CQV_MivoObject* pOwner = nullptr;       // the source object; not owned
        ~CacheEntry();
    };

    ClipperLib::Paths m_ClosedPaths;
    ClipperLib::Paths m_OpenPaths;
    std::vector<uint32_t> m_Ids;
    std::map<CQV_MivoPathList*, CacheEntry*> m_Cache;
    // Why the last call refused, in words: its settings (Mivo_OffsetRefusal) or its work
    // budget; empty when it took them. A refused call leaves no result: OffsetEach none
    // in the cache, the others null.
    std::string m_strRefusal;

    CQV_MivoObjectUtilsOffset() = default;
    ~CQV_MivoObjectUtilsOffset() override;

    // False, with m_strRefusal, when the work budget refused the offsets.
    bool OffsetEach(const QV_OFFSET_SETTINGS& settings);
    void ApplyEach();
    CQV_MivoObjectShape* OutlineAll(const QV_OFFSET_SETTINGS& settings);
    CQV_MivoObjectShape* OffsetObject(CQV_MivoObject* object, const QV_OFFSET_SETTINGS& settings);
    void ClearCache();
    CQV_MivoObjectShape* OffsetPolyline(const std::vector<CQV_Point<double>>& points,
                                        const QV_OFFSET_SETTINGS& settings);
    // Each of the above answers false or null, m_strRefusal saying why, for settings that
    // Mivo_OffsetRefusal refuses.
    CQV_MivoObject* OutlineWithPathEngine(CQV_MivoObject* object, const QV_OFFSET_SETTINGS& settings);

private:
    bool TakeSettings(const QV_OFFSET_SETTINGS& settings);
    // The budget over the added objects' outlines; false, with the refusal kept, when
    // their input is refused.
    bool StartBudget(Mivo_WorkBudget& budget, int mask);
    // Keeps the budget's refusal, if any, and answers null.
    CQV_MivoObjectShape* Refused(const Mivo_WorkBudget& budget);
    // Why the sources could not be converted within the budget: kept until they change.
    std::string m_strInputRefusal;

    static void ToOptions(const QV_OFFSET_SETTINGS& settings, QV_CLIPPER_OPTIONS& options);
};

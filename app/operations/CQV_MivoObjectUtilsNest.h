#pragma once
// Packs the objects of a page onto a sheet without overlap and with a gap between
// them, then moves and turns the objects to the places found. Prepare and Apply run on
// the main thread, Run on a worker; Cancel may come from any thread.

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/operations/CQV_MivoNestPopulation.h"
#include "app/operations/CQV_MivoObjectUtilsBase.h"
#include "app/operations/QV_NEST_SETTINGS.h"

class CQV_MivoObjectShape;
class CQV_MivoObjectUtilsNest_ObjectClipper;

struct QV_NEST_OBJECT_PLACEMENT {
    CQV_MivoObject* pObject = nullptr;  // not owned
    CQV_MivoObject* pPreview = nullptr;  // owned; null when the nest shape is drawn
    double fX = 0.0;
    double fY = 0.0;
    int64_t nRotation = 0;
};

// Why an object was not placed by a run.
enum class QV_NEST_UNPLACED_REASON : uint8_t {
    kNoOutline,        // no closed outline could be made of it
    kLargerThanSheet,  // it does not fit inside the sheet at the turn it was given
    kNoRoom,           // the sheet had no free place left for it
};

struct QV_NEST_UNPLACED {
    CQV_MivoObject* pObject = nullptr;  // the document object, not owned
    QV_NEST_UNPLACED_REASON reason = QV_NEST_UNPLACED_REASON::kNoOutline;
};

// The reason in words, for a message: "... is larger than the sheet".
const char* Mivo_NestUnplacedReasonText(QV_NEST_UNPLACED_REASON reason);

struct QV_NEST_PAIR_KEY {
    int64_t nA = 0;
    int64_t nB = 0;
    uint8_t bInside = 0;
    double fARotation = 0.0;
    double fBRotation = 0.0;
};

struct QV_NEST_PAIR_REQUEST {
    CQV_MivoObjectUtilsNest_ObjectClipper* pA = nullptr;
    CQV_MivoObjectUtilsNest_ObjectClipper* pB = nullptr;
    QV_NEST_PAIR_KEY* pKey = nullptr;
};

// "A:%d,B:%d,inside:%d,Arotation:%d,Brotation:%d", rotations truncated toward zero.
std::string Mivo_NestPairKey(const QV_NEST_PAIR_KEY& key);

class CQV_MivoObjectUtilsNest : public CQV_MivoObjectUtilsBase {
public:
    using PartList = std::vector<CQV_MivoObjectUtilsNest_ObjectClipper*>;

    std::map<CQV_MivoObject*, QV_NEST_OBJECT_PLACEMENT> m_Placements;
    std::map<int64_t, CQV_MivoObject*> m_ShapesById;
    std::map<CQV_MivoObject*, CQV_MivoObjectUtilsNest_ObjectClipper*> m_PartsByShape;  // parts owned
    std::map<CQV_MivoObject*, CQV_MivoObject*> m_PreparedHulls;                        // hulls owned
    std::string m_strRefusal;  // why an outline hull was refused, in words; empty when none was
    std::map<std::string, PartList> m_NfpCache;                                       // parts owned
    CQV_MivoObject* m_pSheetShape = nullptr;                                          // owned
    CQV_MivoObjectUtilsNest_ObjectClipper* m_pSheetPart = nullptr;                    // owned
    CQV_MivoNestPopulation m_Population;
    std::vector<CQV_MivoObject*> m_vItems;
    std::vector<CQV_MivoObject*> m_vUnplaced;
    // Every item the last run that was not cancelled left where it was, with the reason;
    // items without a nest shape included.
    std::vector<QV_NEST_UNPLACED> m_vUnplacedReasons;
    std::vector<CQV_MivoObject*> m_vNestShapes;  // owned
    std::vector<CQV_MivoObject*> m_vPreviewShapes;
    uint8_t m_bPrepared = 0;
    uint8_t m_bPreparedUngroup = 0;
    std::atomic<bool> m_bCancel{false};
    uint8_t m_bPreparedSelectionOnly = 0;
    // Progress for the dialog's window, readable from any thread.
    std::atomic<int64_t> m_nPairsQueued{0};
    std::atomic<int64_t> m_nPairsDone{0};
    std::atomic<int64_t> m_nPartsPlaced{0};

    CQV_MivoObjectUtilsNest();
    ~CQV_MivoObjectUtilsNest() override;
    void Reset() override;

    void ClearResults();
    void Prepare(const QV_NEST_SETTINGS& settings);
    void Run(const QV_NEST_SETTINGS& settings);
    void Apply();
    // Called on the caller's thread before the worker is started: clears the cancel
    // request there, so that a Cancel coming before the worker enters Run reaches that
    // run instead of being cleared by it. Without it Run clears the request itself.
    void StartRun()
    {
        m_bCancel.store(false);
        m_bStarted.store(true);
    }
    void Cancel() { m_bCancel.store(true); }
    bool IsCancelled() const { return m_bCancel.load(); }
    // The seed of the rotation draws; a new nest object seeds from the clock.
    void SetSeed(uint64_t seed) { m_Population.Seed(seed); }

    CQV_MivoObject* BuildNestShape(CQV_MivoObject* object, bool compositeOnly);
    QV_NEST_OBJECT_PLACEMENT* GetPlacement(CQV_MivoObject* nestShape);
    QV_NEST_OBJECT_PLACEMENT* FindPlacement(CQV_MivoObject* object);

    void ComputePair(const QV_NEST_PAIR_REQUEST* request);
    void ComputePairs(const std::vector<QV_NEST_PAIR_REQUEST*>& requests);

private:
    std::atomic<bool> m_bStarted{false};

    void ClearRunState();
    QV_NEST_UNPLACED_REASON UnplacedReason(CQV_MivoObject* nestShape);
    void DeleteNestShapes();
    void StoreNfp(const std::string& key, PartList parts);
};

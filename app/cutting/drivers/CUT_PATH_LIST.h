#pragma once
// The cut path list of one colour group of a job: turns the group's objects into the
// ordered entries of the cut-order sorter and sends them through a command builder.

#include <array>
#include <cstdint>
#include <vector>

#include "app/cutting/drivers/CUT_SORTER_LIST.h"

class CQV_MivoData;
class CQV_MivoObject;
class CQV_MivoPathList;

// The cut-order choices of a document, as the cut-order dialog edits them.
struct CUT_ORDER_OPTIONS {
    // 0 "Start closest to origin", 1 "Start farthest from origin",
    // 2 "Layer order (Back to Front)", 3 "Layer order (Front to Back)".
    int32_t nKind = 0;
    double fDistance = 3.0;  // inches
    bool bGroupSubPaths = false;
    bool bSwitch1 = true;
    bool bSwitch2 = true;
};

// The cut order settings as the document holds them and the cut path list reads them.
using QV_CUT_ORDER_SETTINGS = CUT_ORDER_OPTIONS;

// The options of a document's stored cut-order settings.
CUT_ORDER_OPTIONS Mivo_GetCutOrderOptions(const CQV_MivoData* document);
struct CUT_JOB;
// A job's objects (the extra objects after them) ordered by the document's cut-order
// options and emitted into the builder.
void Mivo_EmitJobPaths(CQV_MivoData* document, CQV_MivoCutter* cutter, CUT_JOB& job,
                       const std::vector<CQV_MivoObject*>& extras, CQV_MivoCommandBuilderBase* builder, bool laser);

struct CUT_PATH_LIST {
    std::vector<CQV_MivoObject*> m_Objects;  // not owned
    int m_nMode = 0;
    uint64_t m_nFlags = 0;  // 0x02 keeps an object's sub-paths together
    // The lists in the order they are cut: two passes before the main list and the
    // special objects after it. Every entry the build makes goes to the main list;
    // no object kind is routed to the others yet, so they stay empty.
    CUT_SORTER_LIST m_FirstPass;
    CUT_SORTER_LIST m_SecondPass;
    CUT_SORTER_LIST m_Paths;  // the main list
    CUT_SORTER_LIST m_Special;
    double m_fColumnLimit = 296.0;
    double m_fRowLimit = 296.0;
    CQV_MivoCutter* m_pCutter = nullptr;
    const CQV_MivoData* m_pDocument = nullptr;

    CUT_PATH_LIST() = default;
    ~CUT_PATH_LIST() { Destroy(); }
    CUT_PATH_LIST(const CUT_PATH_LIST&) = delete;
    CUT_PATH_LIST& operator=(const CUT_PATH_LIST&) = delete;

    void Init(const CQV_MivoData* document, CQV_MivoCutter* cutter);
    void SetObjects(const std::vector<CQV_MivoObject*>& objects, bool replace);
    void ClearObjects() { m_Objects.clear(); }
    void BuildFromOptions(const CUT_ORDER_OPTIONS& options);
    // Orders the same objects again by other choices.
    void Resort(const CUT_ORDER_OPTIONS& options) { BuildFromOptions(options); }
    void Classify(const CUT_ORDER_OPTIONS& options, int& mode, uint64_t& flags) const;
    void Build(int mode, uint64_t flags);
    // With `made`, the plain entries of the object's paths are handed there instead of
    // going into the main list.
    void AddObject(CQV_MivoObject* object, std::vector<CQV_MivoCutObjectSorterEntry*>* made = nullptr);
    void AddSubPaths(const CQV_MivoPathList& paths, int type, int64_t tool,
                     std::vector<CQV_MivoCutObjectSorterEntry*>* made = nullptr);
    bool Emit(const CQV_MivoCutter* cutter, CQV_MivoCommandBuilderBase* builder, bool reverse);
    void Destroy();

    std::array<CUT_SORTER_LIST*, 4> ListsInCutOrder() { return {&m_FirstPass, &m_SecondPass, &m_Paths, &m_Special}; }
};

#pragma once
// One pass of the cutter: the objects that go out together, the two tool records they
// are cut with, and the pen, material preset, colour and name the pass is shown under.
// The job list owns its jobs; a job does not own its objects. Objects keep substitutes
// per job, and a job may name another job whose substitutes apply when its own are
// missing.

#include <cstdint>
#include <vector>

#include "app/records/CQV_MivoCutterSettingsToolData.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/CQV_Color.h"

class CQV_Image;
class CQV_MivoObject;
class CQV_MivoPen;
class CQV_MivoCutMaterialPreset;
struct CUT_JOB_LIST;

enum : uint64_t { QV_JOB_COLOR = 1, QV_JOB_MATERIAL = 2, QV_JOB_ALL_PRESETS = 4, QV_JOB_JOINED = 8 };

// Lets objects find the job a job refers to (installed at start-up).
void Mivo_InstallReferredJobHook();

struct CUT_JOB {
    explicit CUT_JOB(uint32_t kind = 0);
    ~CUT_JOB();
    CUT_JOB(const CUT_JOB&) = delete;
    CUT_JOB& operator=(const CUT_JOB&) = delete;

    // A new job of the given kind with every other field at its default.
    static CUT_JOB* Init(uint32_t kind) { return new CUT_JOB(kind); }

    CQV_MivoCutterSettingsToolData& GetToolData(int64_t toolIndex) { return toolIndex == 1 ? m_ToolData1 : m_ToolData0; }
    bool IsMaterialJob() const { return (m_nFlags & QV_JOB_MATERIAL) != 0; }
    void SetPen(const CQV_MivoPen* pen);
    void SetToolIndex(int64_t index);
    void SetMaterialPreset(const CQV_MivoCutMaterialPreset* preset);
    void SetTileRect(const int64_t* rect);
    void GetTileRect(int64_t* out) const;
    bool GetBounds(double* out) const;
    CUT_JOB* GetNext() const;
    bool CanJoinNext() const;
    int64_t CountJoined() const;
    CUT_JOB* Clone() const;
    void MergeFrom(CUT_JOB* other);
    void CollectObjects(std::vector<CQV_MivoObject*>& out, int flags) const;
    void ExtractDrawObjects(int64_t toolIndex, std::vector<CQV_MivoObject*>* out);
    void ExtractCutObjects(int64_t toolIndex, std::vector<CQV_MivoObject*>* out);
    void RemoveUnselected(std::vector<CQV_MivoObject*>* out);
    void RemoveObjectsWithIds(std::vector<CQV_MivoObject*>* out);
    void RenderPreview(CQV_Image& image) const;

    // The job whose object substitutes apply when this job has none of its own.
    CUT_JOB* pReferredJob = nullptr;

    std::vector<CQV_MivoObject*> m_Objects;  // not owned
    // Objects that go out with the job besides its own (not owned); a driver adds them
    // to every path list of the send.
    std::vector<CQV_MivoObject*> m_ExtraObjects;
    // The holder the user answered for a tool that asks each time (blade or pen).
    int32_t m_nAnsweredHolder = QV_HOLDER_BLADE;
    uint64_t m_nFlags = 0;
    int64_t m_nToolIndex = 0;
    int64_t m_TileRect[4] = {0, 0, 0, 0};
    bool m_bTileJob = false;
    CQV_MivoPen* m_pPen = nullptr;                          // owned
    CQV_MivoCutMaterialPreset* m_pMaterialPreset = nullptr;  // owned
    uint32_t m_nKind = 0;  // 0 cut job, 1 draw job
    CQV_String m_Name;
    CQV_MivoCutterSettingsToolData m_ToolData0{nullptr};
    CQV_MivoCutterSettingsToolData m_ToolData1{nullptr};
    int32_t m_nSwatchMode = 0;  // 0 fill, 1 stroke
    CQV_Color m_Color;
    CUT_JOB_LIST* m_pOwner = nullptr;

private:
    template <class Test>
    void RemoveIf(std::vector<CQV_MivoObject*>* out, Test test);
};

// Cut/draw types a job treats as cut output (everything but draw and print).
bool Mivo_IsCutType(int32_t cutDrawType);

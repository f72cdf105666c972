#pragma once
// What a cut window tells its cut preview to show: the objects of the job, the job
// list whose cut-selection, mirror and copies settings apply, and the driver whose
// cutter and head position the preview consults. Owns none of them.

#include <cstdint>
#include <vector>

#include "toolkit/core/CQV_Point.h"

class CQV_MivoDevice;
class CQV_MivoObject;
struct CUT_JOB_LIST;

class CQV_MivoControlCutPreviewData {
public:
    CQV_MivoControlCutPreviewData() = default;
    virtual ~CQV_MivoControlCutPreviewData() = default;
    CQV_MivoControlCutPreviewData(const CQV_MivoControlCutPreviewData&) = delete;
    CQV_MivoControlCutPreviewData& operator=(const CQV_MivoControlCutPreviewData&) = delete;

    // Null is refused.
    virtual bool AddObject(CQV_MivoObject* pObject);
    // Appends all in order; an empty list is refused and changes nothing.
    virtual bool AddObjects(const std::vector<CQV_MivoObject*>& objects);
    virtual void Clear() { m_Objects.clear(); }
    // The union of the objects' bounds in mat inches, of the selected ones only while
    // the job list cuts the selection; false with a zero rectangle when none is left.
    virtual bool GetBounds(CQV_Rect<double>& out) const;
    virtual std::vector<CQV_MivoObject*>& GetObjects() { return m_Objects; }
    const std::vector<CQV_MivoObject*>& GetObjects() const { return m_Objects; }
    // 1 places the job at the origin corner when the preview fits the job.
    virtual int GetPlacementMode() const { return m_nPlacementMode; }
    virtual void SetPlacementMode(int mode) { m_nPlacementMode = mode; }

    // The flags live in the job list: without one the setters do nothing and the
    // getters answer false.
    virtual void SetSelectionOnly(bool on);
    virtual bool GetSelectionOnly() const;
    virtual void SetMirrorHorizontal(bool on);
    virtual bool IsMirrorHorizontal() const;
    virtual void SetMirrorVertical(bool on);
    virtual bool IsMirrorVertical() const;

    // Drops the drawings (cut/draw type 1): what a blade works.
    virtual void RemoveDrawObjects();
    // Keeps what a pen works: drawings, print-and-cut prints and types above 5.
    virtual void KeepDrawObjects();
    // Keeps the objects of one tool.
    virtual void KeepTool(int64_t tool);

    virtual void SetJobList(CUT_JOB_LIST* pJobs) { m_pJobList = pJobs; }
    virtual CUT_JOB_LIST* GetJobList() const { return m_pJobList; }
    virtual void SetDevice(CQV_MivoDevice* pDevice) { m_pDevice = pDevice; }
    virtual CQV_MivoDevice* GetDevice() const { return m_pDevice; }

    // Whether a holder works an object: a pen ("p") what KeepDrawObjects keeps, a
    // blade ("b") what RemoveDrawObjects keeps, any other holder everything.
    static bool HolderWorks(int32_t holder, const CQV_MivoObject* pObject);

private:
    // Replaces the objects that fail by null, then closes the gaps in order.
    template <class Keep>
    void Filter(Keep keep);

    std::vector<CQV_MivoObject*> m_Objects;  // not owned, never null
    int32_t m_nPlacementMode = 0;
    CUT_JOB_LIST* m_pJobList = nullptr;
    CQV_MivoDevice* m_pDevice = nullptr;
};

#pragma once
// What the cut preview draws: the objects of the job list that the current tool
// cuts, the cut mode the preview places them by, and the selection and mirror
// flags. Bound to the job list and the driver of the send.

#include <cstdint>
#include <vector>

#include "toolkit/core/CQV_Point.h"

class CQV_MivoDevice;
class CQV_MivoObject;
struct CUT_JOB_LIST;

class CQV_MivoControlCutPreviewData {
public:
    void Bind(CUT_JOB_LIST* pJobs, CQV_MivoDevice* pDevice)
    {
        m_pJobList = pJobs;
        m_pDevice = pDevice;
    }
    void SetCutMode(int32_t mode) { m_nCutMode = mode; }
    int32_t GetCutMode() const { return m_nCutMode; }

    void Clear() { m_Objects.clear(); }
    std::vector<CQV_MivoObject*>& GetObjects() { return m_Objects; }
    const std::vector<CQV_MivoObject*>& GetObjects() const { return m_Objects; }
    // Whether a holder works an object: a pen ("p", 1) draws only what is set to
    // draw (cut action 1, 4, or above 5), a blade ("b", 0) everything but drawings;
    // any other holder works all.
    static bool HolderWorks(int32_t holder, const CQV_MivoObject* pObject);
    // Keeps the objects of one tool only.
    void KeepTool(int64_t tool);
    // Pen holder: what a pen draws (cut action 1, 4, or above 5).
    void KeepPenObjects();
    // Blade holder: everything but drawings (cut action 1).
    void DropPenObjects();

    // The union of the objects' bounds in mat inches; false when there is none.
    bool GetBounds(CQV_Rect<double>& out) const;

    void SetCutSelection(bool on) { m_bCutSelection = on; }
    bool GetCutSelection() const { return m_bCutSelection; }
    bool GetSelectionOnly() const { return m_bCutSelection; }
    void SetMirror(bool horizontal, bool vertical)
    {
        m_bMirrorH = horizontal;
        m_bMirrorV = vertical;
    }
    bool GetMirrorH() const { return m_bMirrorH; }
    bool GetMirrorV() const { return m_bMirrorV; }

    CUT_JOB_LIST* GetJobList() const { return m_pJobList; }
    CQV_MivoDevice* GetDevice() const { return m_pDevice; }

private:
    CUT_JOB_LIST* m_pJobList = nullptr;
    CQV_MivoDevice* m_pDevice = nullptr;
    std::vector<CQV_MivoObject*> m_Objects;  // not owned
    int32_t m_nCutMode = 0;
    bool m_bCutSelection = false;
    bool m_bMirrorH = false, m_bMirrorV = false;
};

#pragma once
// The geometry of an object: an ordered list of sub-paths, and the building
// protocol through which importers, effects and tools create that geometry.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/document/CQV_MivoSubPath.h"
#include "toolkit/core/CQV_Point.h"

class CQV_MivoObject;

class CQV_MivoPathList {
public:
    explicit CQV_MivoPathList(CQV_MivoObject* owner = nullptr);
    virtual ~CQV_MivoPathList();
    CQV_MivoPathList(const CQV_MivoPathList&) = delete;
    CQV_MivoPathList& operator=(const CQV_MivoPathList&) = delete;

    virtual void Clear();
    virtual bool RemoveSubPath(CQV_MivoSubPath* subPath);
    bool RemoveSubPathAt(int64_t index) { return RemoveSubPath(GetSubPath(index)); }
    virtual void MarkEnclosed();
    // Marks with state 2 each sub-path that traces the same outline as an earlier one:
    // the same nodes in order, or for closed sub-paths from another node or backward.
    // Other marks are left as they are.
    virtual void MarkDuplicates();
    virtual void RemoveEnclosed();

    void AddSubPath(CQV_MivoSubPath* subPath);
    CQV_MivoSubPath* GetSubPath(int64_t index) const;
    int64_t GetSubPathCount() const;
    const std::vector<CQV_MivoSubPath*>& SubPaths() const { return Paths(); }
    // For callers that reorder or replace the sub-paths themselves.
    std::vector<CQV_MivoSubPath*>& EditSubPaths() { return Paths(); }
    int64_t AppendPaths(const CQV_MivoPathList* source, int flags);
    // AppendPaths(source, 0) with the nodes in shared blocks (CQV_MivoSubPath::CloneInBlocks).
    int64_t AppendPathsInBlocks(const CQV_MivoPathList* source);
    bool AppendPathCopy(const CQV_MivoPathList* source, int64_t index, int flags);
    void CollectSubPaths(CQV_MivoPathList* target, int flags);
    int64_t GetPointCount() const;
    int64_t GetAnchorCount() const;
    bool HasGeometry() const;
    void SavePositions();
    void DeselectAllPoints();
    int64_t CloseWhereEndsMeet();
    int64_t CloseAll();
    int64_t ReverseAll();
    void Smooth();
    void Flatten(bool subdivideLines, double step, double scale);
    void Translate(double dx, double dy);
    void TranslateAndFlip(bool flip, double dx, double dy, double height);
    void Transform(const double* m);
    void TransformAndSave(const double* m);
    void TransformProjective(const double* m);
    void GetSavedBounds(CQV_Rect<double>& out) const;
    void RecomputeBounds();
    void UpdateBounds();
    void SetProvisionalSegment(bool on);

    // This list (owning and empty) stands for an exact copy of the source's sub-paths
    // without making one: the copy is made the first time anything but a mapping from
    // the saved positions reads or changes them. An outline that a text repeats is then
    // held once. The source must not change while lists share it. A list that is not
    // empty takes the copy at once.
    void ShareFrom(std::shared_ptr<const CQV_MivoPathList> source, size_t nodes);
    bool IsShared() const { return m_pShared.load(std::memory_order_acquire) != nullptr; }
    // Sub-paths appended as exact copies of the source's (every node with its saved
    // place and flags, every bound as measured), the nodes in one allocation of room for
    // nodes; the list's bounds and enclosure mark become the source's.
    void CopyExactFrom(const CQV_MivoPathList& source, size_t nodes);

    // Building protocol.
    void BeginPath() {}
    CQV_MivoSubPath* MoveTo(int flags, double x, double y);
    CQV_MivoSubPath* MoveToPoint(CQV_MivoPoint* node, int flags);
    void LineTo(double x, double y);
    void AddPoint(CQV_MivoPoint* node);
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void CurveToPoints(CQV_MivoPoint* c1, CQV_MivoPoint* c2, CQV_MivoPoint* end);
    void QuadTo(double cx, double cy, double x, double y);
    void ConicTo(double cx, double cy, double x, double y);
    CQV_MivoSubPath* EndPath(int flags);
    void GetFirstPoint(double* x, double* y) const;
    void GetCurrentPoint(double* x, double* y) const;
    CQV_MivoSubPath* AddRect(const CQV_Rect<double>& rect);
    CQV_MivoSubPath* AddRoundedRect(const CQV_Rect<double>& rect, double radius);
    CQV_MivoSubPath* AddCircle(const CQV_Rect<double>& rect);
    CQV_MivoSubPath* AddEllipse(const CQV_Rect<double>& rect);

    // Queries and hit tests (x, y in internal units unless the name says inches).
    bool HitTest(int flags, double x, double y);
    bool HitTestOutline(CQV_MivoPathSegment* out, int flags, double x, double y, double tolerance);
    bool FindNearestSegment(CQV_MivoPathSegment* out, int flags, double* outDistance, double x, double y,
                            double tolerance);
    int64_t CollectPointsInRect(std::vector<CQV_MivoPoint*>& out, int flags, double xInches, double yInches,
                                double widthInches, double heightInches);
    CQV_MivoPoint* FindPointAt(int flags, double xInches, double yInches);
    CQV_MivoPoint* FindNearestPoint(int flags, double* outDistance, double xInches, double yInches);

    // Interactive drawing on the sub-path under construction, which is a member of the
    // list from the start so that the object shows it while it grows.
    void BeginDrawing() {}
    CQV_MivoSubPath* BeginConstruction(double x, double y);
    void EndConstruction(int flags);
    void AdvanceConstruction(bool dropTail, double x, double y);
    void DragConstruction(bool adjust, double x, double y);
    bool IsConstructionEnd(const CQV_MivoPoint* node) const;
    bool TakeLastCurve(CQV_Point<double>* c1, CQV_Point<double>* c2, CQV_Point<double>* end);
    bool PutCurve(const CQV_Point<double>& c1, const CQV_Point<double>& c2, const CQV_Point<double>& end);
    bool ResumeConstruction(CQV_MivoPoint* node, bool commit);
    bool FinishConstructionNode(int straightenGuard, bool allowClose);
    void DropLeadingPlaceholders();
    void GetConstructionEnd(double* x, double* y) const;
    void ConvertConstructionEnd(int type);
    void MoveDrawingNode(double dx, double dy);
    // The tentative segment of the construction taken off, its three positions (two
    // handles and the tentative end, units) reported; the end stays the last node.
    // False, with nothing changed, when there is none.
    bool SaveConstructionEnd(CQV_Point<double> out[3]);
    // The construction taken up again on the sub-path under construction (the first
    // one when none is): its last node is the end, and a tentative segment is
    // appended at the three positions given (all at the end when null).
    bool RestoreConstructionEnd(const CQV_Point<double>* in);

    bool IsReference() const { return m_IsReference; }
    bool EnclosureStale() const { return m_EnclosureStale; }
    CQV_MivoObject* GetOwner() const { return m_pOwner; }
    CQV_MivoSubPath* GetBuilding() const { return m_pBuilding; }

    CQV_Rect<double> m_ControlBounds;
    CQV_Rect<double> m_CurveBounds;
    bool m_EnclosureStale = true;
    CQV_MivoSubPath* m_pBuilding = nullptr;
    CQV_MivoSubPath* m_pAuxSubPath = nullptr;
    CQV_MivoObject* m_pOwner = nullptr;
    bool m_IsReference = false;

protected:
    void NotifyOwner();
    void UnionBounds();
    // The sub-paths, copied from a shared source first if the list still shares one.
    std::vector<CQV_MivoSubPath*>& Paths()
    {
        if (m_pShared.load(std::memory_order_acquire))
            Unshare();
        return m_SubPaths;
    }
    const std::vector<CQV_MivoSubPath*>& Paths() const { return const_cast<CQV_MivoPathList*>(this)->Paths(); }

private:
    struct Shared;
    // fn(sub-paths) over the shared source's or the list's own, without making a copy.
    template <typename Fn>
    auto ReadSubPaths(Fn&& fn) const;
    void Unshare();
    void DropShared();
    std::vector<CQV_MivoSubPath*> m_SubPaths;
    // Set while the list shares a source's sub-paths; reads from other threads see
    // either the source or the finished copy.
    std::atomic<Shared*> m_pShared{nullptr};
};

// A list over sub-paths owned elsewhere: never deletes them and never notifies.
class CQV_MivoPathListReference : public CQV_MivoPathList {
public:
    explicit CQV_MivoPathListReference(CQV_MivoObject* owner = nullptr);
    ~CQV_MivoPathListReference() override;
    void Clear() override;
    bool RemoveSubPath(CQV_MivoSubPath* subPath) override;
    void RemoveEnclosed() override;
};

#pragma once
// The selection tool: selects by click and by marquee, moves, scales, rotates and
// skews the selection through eight handles, duplicates with Option, nudges with the
// arrow keys and deletes with the Delete keys.

#include "app/ui/canvas/CQV_MivoToolUI.h"
#include "toolkit/core/CQV_Point.h"

class CQV_MivoPage;

// Handle positions, clockwise from the top left.
enum : int {
    QV_HANDLE_TL = 0,
    QV_HANDLE_TM,
    QV_HANDLE_TR,
    QV_HANDLE_RM,
    QV_HANDLE_BR,
    QV_HANDLE_BM,
    QV_HANDLE_BL,
    QV_HANDLE_LM,
};

class CQV_MivoToolUI_Arrow : public CQV_MivoToolUI {
public:
    explicit CQV_MivoToolUI_Arrow(CQV_MivoControlMatUI* mat) : CQV_MivoToolUI(mat) {}

    bool OnMouseDown(long x, long y, uint64_t flags, double dx, double dy) override;
    bool OnMouseUp(long x, long y, uint64_t flags) override;
    bool OnMouseMove(long x, long y, uint64_t flags) override;
    bool OnModifiersChanged(uint64_t) override { return false; }
    bool OnEndDrag() override;
    bool OnForwardDeleteKey() override;
    bool OnLeftArrowKey() override { return Nudge(0); }
    bool OnRightArrowKey() override { return Nudge(1); }
    bool OnUpArrowKey() override { return Nudge(2); }
    bool OnDownArrowKey() override { return Nudge(3); }

    // Handle size S, offset E and ring margin M of the current style.
    void GetHandleMetrics(long* s, long* e, long* m) const;
    // The view box of a handle (ring false) or of its ring, for the selection's view
    // rectangle.
    CQV_Rect<long> HandleBox(const CQV_Rect<long>& sel, int handle, bool ring) const;
    // The handle (0-7) under the view point and whether its ring was hit; -1 for none.
    int HitTestHandles(long x, long y, bool* ring);

    bool m_bDragOnObject = false;

private:
    bool SmallGrips() const;
    void UpdateHandleCursor(long x, long y);
    void BeginMoveDrag(CQV_MivoPage* page, bool onObject, double x, double y);
    void BeginHandleDrag(CQV_MivoPage* page, int handle, double x, double y);
    void PrepareRotation(CQV_MivoPage* page, long vx, long vy);
    void PrepareDrag(CQV_MivoPage* page, int state, unsigned long textId, double x, double y);
    void TrackMarquee(double x, double y);
    void EndMarquee(CQV_MivoPage* page);
    void EndTransformDrag(CQV_MivoPage* page, bool cancelled);
    void DriveHandle(int state, double x, double y);
    void UpdateHover(CQV_MivoPage* page, double x, double y);
    bool Nudge(int direction);
    bool IsRotationHandle(int state) const;
};

#pragma once
// The pen: Bézier paths node by node. A click adds a corner, a press-and-drag a
// smooth node whose handles it pulls out, a click on the first node closes the path,
// Return, Enter, Escape or another tool finish it. With no path being drawn a press
// continues a path from an end node, inserts a node on a segment or deletes an
// interior node. Each node placed is one undo step.

#include <cstdint>
#include <memory>

#include "app/ui/canvas/CQV_MivoToolUI.h"

class CQV_MivoObject;
class CQV_MivoPage;
class CQV_MivoPoint;
class CQV_UndoAction_Mivo;

// What the pen keeps of its path while a temporary tool runs above it: the path and
// the positions (units) of the segment that followed the pointer.
struct RESTORE_STATE {
    CQV_MivoObject* m_pObject = nullptr;
    double m_X[3] = {0, 0, 0};
    double m_Y[3] = {0, 0, 0};
    bool m_bHasEnd = false;
};

class CQV_MivoToolUI_Draw : public CQV_MivoToolUI {
public:
    explicit CQV_MivoToolUI_Draw(CQV_MivoControlMatUI* mat);
    ~CQV_MivoToolUI_Draw() override;

    bool OnMouseDown(long x, long y, uint64_t flags, double dx, double dy) override;
    bool OnMouseUp(long x, long y, uint64_t flags) override;
    bool OnMouseMove(long x, long y, uint64_t flags) override;
    bool OnClick(long x, long y, uint64_t flags) override;
    bool OnTouchDown(long x, long y, uint64_t flags) override;
    bool OnTouchMove(long x, long y, uint64_t flags) override;
    bool OnTouchUp(long x, long y, uint64_t flags) override;
    bool OnModifiersChanged(uint64_t flags) override;
    bool OnEnterKey() override;
    bool OnReturnKey() override;
    bool OnEndDrag() override;
    bool OnForwardDeleteKey() override;
    bool OnLeftArrowKey() override { return MoveEnd(-1, 0); }
    bool OnRightArrowKey() override { return MoveEnd(1, 0); }
    bool OnUpArrowKey() override { return MoveEnd(0, -1); }
    bool OnDownArrowKey() override { return MoveEnd(0, 1); }
    void OnDeactivate() override;
    void OnSuspend() override;
    void OnResume() override;
    void OnLastRelease() override;
    void OnAfterUndo() override {}

    // The footer's node buttons: the construction end becomes cusp (0), corner (1),
    // smooth (2) or symmetric (3); false without a path being drawn.
    bool ConvertEnd(int type);
    // The path being drawn, or null.
    CQV_MivoObject* GetDrawObject() const;

    // The drag state of a pen press.
    static constexpr int64_t kDragState = 13;

private:
    // Finishes the path being drawn, closing it when asked.
    void Finish(bool close, bool redraw);
    void PlaceNode(double x, double y, bool closing, bool isNew);
    // The pointer constrained to 45-degree steps around the construction end while
    // Shift is held (inches).
    void Constrain(double* x, double* y) const;
    bool PressWhileDrawing(CQV_MivoPage* page, CQV_MivoObject* path, double x, double y);
    // With no path being drawn: true when the press edited another path and nothing
    // more is to happen.
    bool PressOnExistingPath(CQV_MivoPage* page, double x, double y);
    // The pending step of one node: items of the path (and of the object when new),
    // or the page as it was when the path has more than one sub-path.
    void BeginNodeStep(CQV_MivoObject* path, bool isNew);
    void PushNodeStep();
    // One edit of the path being drawn as its own step.
    template <typename Edit>
    void EditAsStep(CQV_MivoObject* path, Edit edit);
    // After an undo step handed the path back: the segment following the pointer again.
    void TakeUpUndonePath();
    bool MoveEnd(int dx, int dy);
    // The objects layer without the path, then the path with its nodes over it.
    void ComposeWithoutPath();
    // mark: a node of the path shown with a small white mark (the one under the pointer).
    void ShowPath(CQV_MivoPoint* mark = nullptr);
    void Hover(double x, double y);
    // With no path being drawn: marks the nodes of the path under the pointer.
    void ShowHoverObject(CQV_MivoObject* object);
    double NodeRadius() const;

    bool m_bClosePending = false;
    bool m_bOverEndNode = false;
    bool m_bContinuing = false;
    bool m_bDragged = false;
    // Units from the press to the first node when closing.
    double m_CloseOffsetX = 0, m_CloseOffsetY = 0;
    // While a temporary tool runs above the pen.
    std::unique_ptr<RESTORE_STATE> m_pRestore;
    bool m_bSuspended = false;
    // The undo step of the node being placed, until its release pushes it.
    std::unique_ptr<CQV_UndoAction_Mivo> m_pPendingAction;
    // The newest step the pen pushed for a path it created, while only its first node is placed.
    const void* m_pFirstNodeStep = nullptr;
    // The path whose nodes the hover shows, or 0.
    uint64_t m_HoverId = 0;
};

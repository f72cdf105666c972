#pragma once
// The Distort tool: a four-cornered frame around the selection whose corners the user
// drags to map the selection in perspective. It also selects (click, Shift-click,
// rubber band), moves frame and objects together, nudges and deletes. While a
// distortion is open the selected objects are plain paths mapped from the node
// positions they had when it opened, and one page-snapshot undo step covers it all.

#include <cstdint>

#include "app/ui/canvas/CQV_MivoToolUI.h"
#include "toolkit/core/CQV_Point.h"

class CQV_MivoSelection;
class CQV_UndoAction_Mivo;

class CQV_MivoToolUI_Distort : public CQV_MivoToolUI {
public:
    explicit CQV_MivoToolUI_Distort(CQV_MivoControlMatUI* mat) : CQV_MivoToolUI(mat) {}
    ~CQV_MivoToolUI_Distort() override;

    void OnDeactivate() override;
    bool OnMouseDown(long x, long y, uint64_t flags, double dx, double dy) override;
    bool OnMouseUp(long x, long y, uint64_t flags) override;
    bool OnMouseMove(long x, long y, uint64_t flags) override;
    bool OnRightMouseDown(long, long, uint64_t) override { return false; }
    bool OnRightMouseUp(long, long, uint64_t) override { return false; }
    bool OnDoubleClick(long, long, uint64_t) override { return false; }
    bool OnEndDrag() override;
    bool OnForwardDeleteKey() override;
    bool OnLeftArrowKey() override { return Nudge(0); }
    bool OnRightArrowKey() override { return Nudge(1); }
    bool OnUpArrowKey() override { return Nudge(2); }
    bool OnDownArrowKey() override { return Nudge(3); }

    // Places the frame on the selection's bounds (inches); nothing changes while a
    // distortion is open. The mat runs it when the tool becomes current.
    void InitFromSelection(CQV_MivoSelection* sel);
    // Maps the selection through the corners; flag 1 draws the drag preview, flag 2 the
    // final picture. False (nothing mapped) when the frame gives no mapping.
    bool ApplyDistortion(CQV_MivoSelection* sel, unsigned flags);
    // The four corners in order form a strictly convex polygon of either orientation.
    bool IsConvex() const;
    void BeginDistortion();
    bool HitTestHandles(double x, double y);
    bool UpdateHoverHandle(double x, double y);
    void BeginMove(double x, double y);
    void BeginCornerDrag(int corner, double x, double y);
    void DragCorner(int corner, long x, long y);
    void DragMove(long x, long y);
    void DragRubberBand(long x, long y);
    void EndRubberBand();
    void EndDrag();
    bool Nudge(int direction);

    // The matrix (row-major, row vectors, internal units) that carries the source
    // rectangle onto the quadrilateral of the corners A, B, C, D (inches). False when
    // a denominator of the mapping is zero: a flat source or three corners on a line.
    static bool ComputeMapping(const CQV_Point<double> corners[4], double srcX, double srcY, double srcWidth,
                               double srcHeight, double* m);
    // The side of a corner handle in internal units at the mat's zoom.
    double HandleSideUnits() const;

    CQV_Point<double> m_TopLeft, m_TopRight, m_BottomRight, m_BottomLeft;
    // The selection's bounds when the frame was last placed, inches.
    double m_SrcX = 0.0, m_SrcY = 0.0, m_SrcWidth = 0.0, m_SrcHeight = 0.0;
    bool m_bDistorting = false;
    // 0 none, 1-4 the corner under the pointer (top-left, top-right, bottom-right, bottom-left).
    int64_t m_HoverHandle = 0;
    // Side of a corner handle in view pixels.
    int64_t m_HandleSize = 8;
    // The open distortion's page-snapshot action; owned until it is pushed.
    CQV_UndoAction_Mivo* m_pDistortUndo = nullptr;

private:
    CQV_Point<double>& Corner(int k);
    bool SourceIsFlat() const;
    // The objects layer without the selection, so that the live picture of the mapped
    // objects shows no copy of them where they were.
    void ComposeWithoutSelection();
    void DrawHoverObject(CQV_MivoObject* object);
};

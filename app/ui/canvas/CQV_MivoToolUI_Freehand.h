#pragma once
// The tools that record a freehand stroke: the freehand line (id 14), the lasso
// selection (id 15), the brush (id 16) and the eraser (id 17). The stroke is drawn straight onto the mat's offscreen layer while
// it is dragged; the document is changed once, at the release.

#include "app/ui/canvas/CQV_MivoToolUI.h"

class CQV_MivoObjectShapeFreehand;

// What the stroke tools share: a press starts a recorder held by the mat in the
// tool's drag state, every move of the drag goes to OnDragUpdate, the release and
// Escape to OnDragEnd.
class CQV_MivoToolUI_FreehandStroke : public CQV_MivoToolUI {
public:
    CQV_MivoToolUI_FreehandStroke(CQV_MivoControlMatUI* mat, int64_t dragState)
        : CQV_MivoToolUI(mat), m_DragState(dragState)
    {
    }

    bool OnMouseDown(long x, long y, uint64_t flags, double dx, double dy) override;
    bool OnMouseUp(long x, long y, uint64_t flags) override;
    bool OnMouseMove(long x, long y, uint64_t flags) override;
    bool OnEndDrag() override;
    virtual void OnDragUpdate(long x, long y) = 0;
    virtual void OnDragEnd() = 0;

protected:
    virtual CQV_MivoObjectShapeFreehand* NewRecorder() const = 0;
    // Adds the release point to the stroke unless the last move ended there.
    void AddReleasePoint(long x, long y);
    // The answer of a move outside a drag.
    virtual bool OnHover(long, long) { return false; }

    const int64_t m_DragState;
};

class CQV_MivoToolUI_DrawFreehand : public CQV_MivoToolUI_FreehandStroke {
public:
    explicit CQV_MivoToolUI_DrawFreehand(CQV_MivoControlMatUI* mat) : CQV_MivoToolUI_FreehandStroke(mat, 19) {}

    void OnDragUpdate(long x, long y) override;
    void OnDragEnd() override;

protected:
    CQV_MivoObjectShapeFreehand* NewRecorder() const override;
    bool OnHover(long, long) override { return true; }
};

class CQV_MivoToolUI_SelectLasso : public CQV_MivoToolUI_FreehandStroke {
public:
    explicit CQV_MivoToolUI_SelectLasso(CQV_MivoControlMatUI* mat) : CQV_MivoToolUI_FreehandStroke(mat, 20) {}

    bool OnMouseDown(long x, long y, uint64_t flags, double dx, double dy) override;
    void OnDragUpdate(long x, long y) override;
    void OnDragEnd() override;

protected:
    CQV_MivoObjectShapeFreehand* NewRecorder() const override;
};

// Paints with a round or square tip: the painted area becomes a filled shape.
class CQV_MivoToolUI_DrawBrush : public CQV_MivoToolUI_FreehandStroke {
public:
    explicit CQV_MivoToolUI_DrawBrush(CQV_MivoControlMatUI* mat) : CQV_MivoToolUI_FreehandStroke(mat, 19) {}

    bool OnMouseDown(long x, long y, uint64_t flags, double dx, double dy) override;
    void OnDragUpdate(long x, long y) override;
    void OnDragEnd() override;

protected:
    CQV_MivoObjectShapeFreehand* NewRecorder() const override;
    // Draws the stamps laid since the last call onto the offscreen layer.
    void DrawStamps();
    // The tip cursor: the pixels under it are kept in the tool layer and put back
    // before it moves.
    void RestoreCursorArea();
    void SaveCursorArea(double x, double y);
    void DrawCursor(double x, double y);
    void MoveCursor(double x, double y);
    virtual double TipThickness() const;
    virtual int64_t TipShape() const;
    bool OnHover(long x, long y) override;
    bool OnMouseUp(long x, long y, uint64_t flags) override;

    // The document rectangle (inches) whose pixels the tool layer holds; empty when none.
    double m_CursorArea[4] = {0, 0, 0, 0};
    // The stamps show the bare mat instead of ink.
    virtual bool RevealsMat() const { return false; }
};

// Rubs the tip's area out of every visible, unlocked object it touches; with invert
// the area is united with the topmost object it touches instead.
class CQV_MivoToolUI_Erase : public CQV_MivoToolUI_DrawBrush {
public:
    explicit CQV_MivoToolUI_Erase(CQV_MivoControlMatUI* mat) : CQV_MivoToolUI_DrawBrush(mat) {}

    void OnDragEnd() override;

protected:
    CQV_MivoObjectShapeFreehand* NewRecorder() const override;
    // Without invert the bare mat shows where the eraser passed.
    bool RevealsMat() const override;
    double TipThickness() const override;
    int64_t TipShape() const override;
};

#pragma once
// The stroke recorders of the freehand tools: they take the pointer positions of one
// drag and, when it ends, build the finished shape. They are objects by type but are
// never put on a page; the mat keeps the one being drawn.

#include <memory>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "toolkit/core/CQV_Point.h"

class CQV_MivoObjectShape;
class CQV_MivoSubPath;
class CQV_MivoGfxContext;

class CQV_MivoObjectShapeFreehand : public CQV_MivoObject {
public:
    CQV_MivoObjectShapeFreehand();
    ~CQV_MivoObjectShapeFreehand() override;

    // A new shape owned by the caller: the points thinned and fitted with cubics, or
    // null when there is nothing to fit.
    virtual CQV_MivoObjectShape* BuildShape();
    // x, y in inches; stored in document units.
    virtual void AddPoint(double x, double y);
    void ClearAll() override;
    CQV_MivoObject* NewInstance() const override { return new CQV_MivoObjectShapeFreehand(); }

    const CQV_Point<double>* GetLastPoint() const { return m_Points.empty() ? nullptr : m_Points.back().get(); }
    void SetSmoothing(double tolerance) { m_Smoothing = tolerance < 0 ? 0.0 : tolerance; }
    double GetSmoothing() const { return m_Smoothing; }
    size_t GetPointCount() const { return m_Points.size(); }

protected:
    // Pointers to the thinned points (document units); the caller frees nothing, the
    // copies live in kept.
    void Simplified(std::vector<std::unique_ptr<CQV_Point<double>>>& kept) const;

    // Each point its own record, so that adding one never moves the earlier ones.
    std::vector<std::unique_ptr<CQV_Point<double>>> m_Points;
    double m_Smoothing = 20.0;
};

// The lasso's loop: the points become one closed polygon of straight segments.
class CQV_MivoObjectShapeFreehandLasso : public CQV_MivoObjectShapeFreehand {
public:
    CQV_MivoObjectShapeFreehandLasso() = default;

    CQV_MivoObjectShape* BuildShape() override;
    CQV_MivoObject* NewInstance() const override { return new CQV_MivoObjectShapeFreehandLasso(); }
};

// A brush stroke: stamps of the tip laid closely along the way; the painted area is
// rasterised and traced into an outline when the stroke ends.
class CQV_MivoObjectShapeFreehandBrush : public CQV_MivoObjectShapeFreehand {
public:
    // Above this many pixels the stroke is traced at a coarser resolution, so that a
    // huge tip never allocates without limit.
    static constexpr double kTracePixelBudget = 4.0e6;

    CQV_MivoObjectShapeFreehandBrush();
    ~CQV_MivoObjectShapeFreehandBrush() override;

    void AddPoint(double x, double y) override;
    // Null when no stamp was drawn yet or the trace finds no outline.
    CQV_MivoObjectShape* BuildShape() override;
    CQV_MivoObject* NewInstance() const override { return new CQV_MivoObjectShapeFreehandBrush(); }

    // kind 0 round, any other square; size in inches.
    bool SetTip(int64_t kind, double size);
    // Adds the pending stamps to the context's path and fills it (the caller sets the
    // colour and the view transform), then counts them as drawn.
    void DrawPending(CQV_MivoGfxContext& context);
    CQV_MivoObjectShape* TraceStamps();

    const CQV_MivoSubPath* GetTip() const { return m_pTip.get(); }
    double GetTipSize() const { return m_TipSize; }
    const std::vector<CQV_Rect<double>>& GetCommitted() const { return m_Committed; }
    const std::vector<CQV_Rect<double>>& GetPending() const { return m_Pending; }
    // The view rectangle of the pending stamps before DrawPending, in document units.
    CQV_Rect<double> GetPendingBounds() const;

protected:
    // The eraser without invert leaves the stamps as the path for the caller to clip with.
    virtual bool FillsStamps() const { return true; }

private:
    void AddStamp(double cx, double cy);

    std::unique_ptr<CQV_MivoSubPath> m_pTip;
    std::vector<CQV_Rect<double>> m_Pending;
    std::vector<CQV_Rect<double>> m_Committed;
    CQV_Rect<double> m_StampBounds;
    double m_TipSize = 0.0;
    int64_t m_TipKind = -1;
};

// The eraser's stroke: the brush's stamps; with the fill flag (invert) they are
// filled as they are drawn, without it they are left as the path the caller clips with.
class CQV_MivoObjectShapeFreehandErase : public CQV_MivoObjectShapeFreehandBrush {
public:
    CQV_MivoObjectShapeFreehandErase() = default;

    CQV_MivoObject* NewInstance() const override { return new CQV_MivoObjectShapeFreehandErase(); }
    bool SetTip(int64_t kind, bool fill, double size)
    {
        m_bFill = fill;
        return CQV_MivoObjectShapeFreehandBrush::SetTip(kind, size);
    }

protected:
    bool FillsStamps() const override { return m_bFill; }

private:
    bool m_bFill = false;
};

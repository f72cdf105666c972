#pragma once
// The shape tools: each press, drag and release on the mat makes one new shape object
// (rectangle, ellipse, triangle, rounded rectangle, star, polygon, spiral) of the
// dragged size and adds it to the current page as one undo step.

#include <memory>

#include "app/ui/canvas/CQV_MivoToolUI.h"

class CQV_MivoObjectShape;
class CQV_MivoData;

// The drag protocol the shape tools share. The object under construction belongs to
// the drag until release; the document's tool data points at it (m_pNewShape).
class CQV_MivoToolUI_Shape : public CQV_MivoToolUI {
public:
    // The mat's drag state while a shape is being drawn.
    static constexpr int64_t kShapeDragState = 25;

    explicit CQV_MivoToolUI_Shape(CQV_MivoControlMatUI* mat);
    ~CQV_MivoToolUI_Shape() override;

    bool OnMouseDown(long x, long y, uint64_t flags, double dx, double dy) override;
    bool OnMouseUp(long x, long y, uint64_t flags) override;
    bool OnMouseMove(long x, long y, uint64_t flags) override;
    bool OnEndDrag() override;

    // One pointer move of the drag (view pixels): the object follows the pointer and
    // is drawn as feedback.
    virtual void OnDragUpdate(long x, long y);
    // Release or Escape: the object goes to the page, or is dropped.
    virtual void OnDragEnd();

    // The object being drawn, or the last one this tool added while it may still be
    // rebuilt; null when there is none.
    CQV_MivoObjectShape* GetNewShape() const;

protected:
    // Press: the tool copies its settings and builds the starting geometry of the new
    // object, pressed at (x, y) inches.
    virtual void PrepareShape(CQV_MivoObjectShape* shape, double x, double y) = 0;
    // Move: the object takes the shape between the press point and (px, py) inches.
    virtual void UpdateShape(CQV_MivoObjectShape* shape, double px, double py) = 0;
    // Release of a shape big enough to keep: its appearance before it is added.
    virtual void FinishShape(CQV_MivoObjectShape* shape);
    // The rounded rectangle, star, polygon and spiral drop a drag of under 4 units in
    // both directions, and stay linked to what they added for option changes.
    virtual bool KeepsLastShape() const { return false; }

    CQV_MivoData* GetData() const;
    // The last added shape when it is still on the current page; else the link is
    // dropped and null is answered. Guards option changes after the shape was deleted.
    CQV_MivoObjectShape* GetLiveLastShape();
    void ForgetLastShape();
    // After a rebuild of the last shape: its geometry and the view are brought up to date.
    void RefreshLastShape(CQV_MivoObjectShape* shape);
    // The bounds of a shape whose path list was rebuilt.
    static void RefreshBounds(CQV_MivoObjectShape* shape);

private:
    void ReportPointer();

    std::unique_ptr<CQV_MivoObjectShape> m_pDragShape;
    uint64_t m_LastShapeId = 0;
};

// Rectangle, ellipse and triangle: a fixed template stretched to the rubber band.
class CQV_MivoToolUI_ShapeBox : public CQV_MivoToolUI_Shape {
public:
    using CQV_MivoToolUI_Shape::CQV_MivoToolUI_Shape;

protected:
    void PrepareShape(CQV_MivoObjectShape* shape, double x, double y) override;
    void UpdateShape(CQV_MivoObjectShape* shape, double px, double py) override;
    // The template in units, inside (0, 0, 96, 96).
    virtual void BuildTemplate(CQV_MivoObjectShape* shape) = 0;
};

class CQV_MivoToolUI_ShapeRect : public CQV_MivoToolUI_ShapeBox {
public:
    using CQV_MivoToolUI_ShapeBox::CQV_MivoToolUI_ShapeBox;

protected:
    void BuildTemplate(CQV_MivoObjectShape* shape) override;
};

class CQV_MivoToolUI_ShapeCircle : public CQV_MivoToolUI_ShapeBox {
public:
    using CQV_MivoToolUI_ShapeBox::CQV_MivoToolUI_ShapeBox;

protected:
    void BuildTemplate(CQV_MivoObjectShape* shape) override;
};

// Isosceles, apex at the top centre.
class CQV_MivoToolUI_ShapeTriangle : public CQV_MivoToolUI_ShapeBox {
public:
    using CQV_MivoToolUI_ShapeBox::CQV_MivoToolUI_ShapeBox;

protected:
    void BuildTemplate(CQV_MivoObjectShape* shape) override;
};

// Corners of an absolute radius: rebuilt on every move instead of stretched.
class CQV_MivoToolUI_ShapeRectRounded : public CQV_MivoToolUI_Shape {
public:
    using CQV_MivoToolUI_Shape::CQV_MivoToolUI_Shape;

    void OnDeactivate() override { ForgetLastShape(); }
    void OnOptionsChanged() override;

    // The last rubber band: inches while it is computed, units once the path is built.
    double m_RubberRect[4] = {0, 0, 0, 0};
    double m_CornerRadius = 0.0;  // inches

protected:
    void PrepareShape(CQV_MivoObjectShape* shape, double x, double y) override;
    void UpdateShape(CQV_MivoObjectShape* shape, double px, double py) override;
    bool KeepsLastShape() const override { return true; }

private:
    void BuildRoundedRect(CQV_MivoObjectShape* shape);
};

// Star and polygon: a template around the press point, turned towards the pointer and
// scaled to its distance.
class CQV_MivoToolUI_ShapeRadial : public CQV_MivoToolUI_Shape {
public:
    using CQV_MivoToolUI_Shape::CQV_MivoToolUI_Shape;

    void OnDeactivate() override { ForgetLastShape(); }
    void OnOptionsChanged() override;
    // Appends the template (units, inside 0..96) to the shape's path list.
    virtual void BuildShape(CQV_MivoObjectShape* shape) = 0;

protected:
    void PrepareShape(CQV_MivoObjectShape* shape, double x, double y) override;
    void UpdateShape(CQV_MivoObjectShape* shape, double px, double py) override;
    bool KeepsLastShape() const override { return true; }
    // Copies the settings the template is built from.
    virtual void TakeSettings() {}
};

class CQV_MivoToolUI_ShapeStar : public CQV_MivoToolUI_ShapeRadial {
public:
    using CQV_MivoToolUI_ShapeRadial::CQV_MivoToolUI_ShapeRadial;

    void BuildShape(CQV_MivoObjectShape* shape) override;
};

class CQV_MivoToolUI_ShapePolygon : public CQV_MivoToolUI_ShapeRadial {
public:
    using CQV_MivoToolUI_ShapeRadial::CQV_MivoToolUI_ShapeRadial;

    void BuildShape(CQV_MivoObjectShape* shape) override;

    int64_t m_nSides = 0;

protected:
    void TakeSettings() override;
};

// An open spiral from the press point out to the pointer, smoothed on release.
class CQV_MivoToolUI_ShapeSpiral : public CQV_MivoToolUI_Shape {
public:
    using CQV_MivoToolUI_Shape::CQV_MivoToolUI_Shape;

    void OnDeactivate() override { ForgetLastShape(); }
    void OnOptionsChanged() override;

    // Replaces the shape's geometry by the spiral polyline from the centre (inches)
    // out to the end point, whose direction the spiral starts in.
    void BuildSpiral(CQV_MivoObjectShape* shape, double cx, double cy, double ex, double ey);

protected:
    void PrepareShape(CQV_MivoObjectShape* shape, double x, double y) override;
    void UpdateShape(CQV_MivoObjectShape* shape, double px, double py) override;
    void FinishShape(CQV_MivoObjectShape* shape) override;
    bool KeepsLastShape() const override { return true; }

private:
    void SmoothSpiral(CQV_MivoObjectShape* shape);

    // Centre and end of the last drag (inches), for option changes after it: the
    // mat's drag record is reused by guide drags in between.
    double m_Centre[2] = {0, 0};
    double m_End[2] = {0, 0};
};

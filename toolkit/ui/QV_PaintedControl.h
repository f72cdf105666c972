#pragma once
// Controls that draw themselves: their native view hands them its cairo
// context when it paints and its mouse events in view points (y down).

#include <cairo.h>

#include <cstdint>

class QV_PaintedControl {
public:
    virtual ~QV_PaintedControl() = default;

    virtual void Draw(cairo_t* pContext) = 0;
    virtual void OnMouseDown(int64_t, int64_t, uint64_t) {}
    virtual void OnMouseUp(int64_t, int64_t, uint64_t) {}
    virtual void OnMouseDragged(int64_t, int64_t, uint64_t) {}
    // Moves without a button; only views that track the mouse send them.
    virtual void OnMouseMoved(int64_t, int64_t) {}
    // A click that the view itself handles (the colour button's).
    virtual void OnClick() {}
};

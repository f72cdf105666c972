#pragma once
// The bar between two panes. It draws itself from the application's splitter
// and ridge images and hands mouse drags to the panels that derive from it.

#include <cairo.h>

#include <cstdint>

#include "toolkit/ui/CQV_Control.h"

class CQV_Icon;
class CQVNS_Dialog_Impl;

class CQV_ControlSplitBar : public CQV_Control {
public:
    CQV_ControlSplitBar();
    ~CQV_ControlSplitBar() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    // Loads the eight images; false at the first one missing (those before stay).
    bool OnCreate(uint64_t id, int64_t, int64_t) override;

    // Makes the bar's view in the dialog at the rectangle.
    virtual bool CreateInDialog(CQV_Dialog* pParent, CQVNS_Dialog_Impl* pDialogImpl, const QV_RECT& rect);
    virtual bool Hook1() { return true; }
    virtual int Hook2() { return 0; }
    virtual bool BeginDrag(CQV_Control* pTarget, int64_t value);
    virtual void Drag(CQV_Control* pControl, int64_t x, int64_t y);
    virtual int Hook3() { return 0; }
    virtual int EndDrag();
    virtual void OnHandler1() {}
    // Moves the panes; the panels that derive from the bar decide how.
    virtual void OnDragHandler(CQV_Control*, int64_t, int64_t) {}
    virtual void OnHandler3() {}

    void SetOrientation(int32_t orientation) { m_Orientation = orientation; }
    bool IsVertical() const { return m_Orientation == 1; }
    void SetLimits(int64_t first, int64_t second)
    {
        m_Limits[0] = first;
        m_Limits[1] = second;
    }
    int64_t GetThickness() const { return m_Thickness; }
    bool IsDragging() const { return m_bDragging; }
    CQV_Control* GetDragTarget() const { return m_pDragTarget; }
    int64_t GetDragValue() const { return m_DragValue; }
    // Draws the bar at that size: the splitter image of its orientation over
    // the whole bar, then its ridges. False (nothing drawn) before the images
    // are loaded.
    bool DrawSplitBar(cairo_t* pContext, int width, int height) const;

protected:
    CQV_Icon* m_Images[8] = {};
    uint64_t m_Reserved = 0;
    int64_t m_Thickness = 7;
    int64_t m_Pair[2] = {0, 0};
    bool m_bDragging = false;
    int32_t m_Orientation = 0;
    int64_t m_Limits[2] = {0, 0};
    int64_t m_Limits2[2] = {0, 0};
    CQV_Control* m_pDragTarget = nullptr;
    int64_t m_DragValue = 0;
};

#pragma once
// The colour picker's first page: a vertical hue bar, a map of saturation
// (left to right) and brightness (top to bottom) for the bar's hue, and 26
// basic colours. Positions and colour live in the picker.

#include <cstdint>

#include "toolkit/graphics/CQV_GfxContext2d.h"
#include "toolkit/ui/CQV_ControlColorButton.h"
#include "toolkit/ui/CQV_Dialog.h"
#include "toolkit/ui/QV_PaintedControl.h"

class CQV_ColorPickerDialog;

constexpr int kQV_BasicColorCount = 26;

// What the bar and the map share: a pixel surface of the control's size and
// the drag between mouse-down and mouse-up.
class CQV_ControlColorPickerModelField : public CQV_Control, public QV_PaintedControl {
public:
    explicit CQV_ControlColorPickerModelField(CQV_ColorPickerDialog* pPicker) : m_pDialog(pPicker) {}

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }
    void OnMouseDown(int64_t x, int64_t y, uint64_t flags) override;
    void OnMouseUp(int64_t x, int64_t y, uint64_t flags) override;
    void OnMouseDragged(int64_t x, int64_t y, uint64_t flags) override;
    virtual void DrawToContext(cairo_t* pContext);
    void Draw(cairo_t* pContext) override;

    bool IsDragging() const { return m_bDragging; }
    CQV_GfxContext2d& GetSurface() { return m_Context; }

protected:
    // Applies a press or drag at the point.
    virtual void Track(int64_t x, int64_t y) = 0;
    // The field's pixels (4 bytes each: blue, green, red, unused).
    virtual void FillPixels(uint8_t* pPixels, int64_t stride, int64_t width, int64_t height) = 0;
    // The position marker over the field.
    virtual void DrawMarker(int64_t width, int64_t height) = 0;

    CQV_GfxContext2d m_Context;
    bool m_bDragging = false;
    cairo_t* m_pTarget = nullptr;
    CQV_ColorPickerDialog* m_pDialog = nullptr;
};

class CQV_ControlColorPickerModelMap : public CQV_ControlColorPickerModelField {
public:
    using CQV_ControlColorPickerModelField::CQV_ControlColorPickerModelField;

protected:
    void Track(int64_t x, int64_t y) override;
    void FillPixels(uint8_t* pPixels, int64_t stride, int64_t width, int64_t height) override;
    void DrawMarker(int64_t width, int64_t height) override;
};

class CQV_ControlColorPickerModelBar : public CQV_ControlColorPickerModelField {
public:
    using CQV_ControlColorPickerModelField::CQV_ControlColorPickerModelField;
    virtual void Reserved() {}

protected:
    void Track(int64_t x, int64_t y) override;
    void FillPixels(uint8_t* pPixels, int64_t stride, int64_t width, int64_t height) override;
    void DrawMarker(int64_t width, int64_t height) override;
};

class CQV_ColorPickerModelsPane : public CQV_Dialog {
public:
    explicit CQV_ColorPickerModelsPane(CQV_ColorPickerDialog* pPicker);
    ~CQV_ColorPickerModelsPane() override;

    bool AttachControls() override;
    bool InitControls() override;
    void UpdateControls(int64_t, int64_t) override {}
    bool ValidateOk(int64_t, int64_t) override { return true; }
    bool OnInitDialog() override;
    int OnCommand(uint64_t, int64_t*) override { return 0; }

    void RedrawBar() { m_Bar.Redraw(); }
    void RedrawMap() { m_Map.Redraw(); }

    // The tag of basic box n (1 to 26).
    static uint64_t BasicBoxTag(int n);
    static uint32_t BasicColor(int n);

    CQV_ControlColorPickerModelMap m_Map;
    CQV_ControlColorPickerModelBar m_Bar;
    CQV_ControlColorPickerColorBox m_BasicBoxes[kQV_BasicColorCount];

private:
    CQV_ColorPickerDialog* m_pDialog = nullptr;
};

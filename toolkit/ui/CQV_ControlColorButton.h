#pragma once
// Colour swatches: the boxes inside the colour picker (a click hands their
// colour to the picker) and the colour button of dialogs and panels, which
// opens the picker and takes the colour chosen there.

#include <cstdint>

#include "toolkit/core/CQV_Color.h"
#include "toolkit/graphics/CQV_GfxContext2d.h"
#include "toolkit/ui/CQV_Control.h"
#include "toolkit/ui/QV_PaintedControl.h"

class CQV_ColorPickerDialog;

class CQV_ControlColorPickerColorBox : public CQV_Control, public QV_PaintedControl {
public:
    explicit CQV_ControlColorPickerColorBox(CQV_ColorPickerDialog* pPicker = nullptr) : m_pPicker(pPicker) {}
    ~CQV_ControlColorPickerColorBox() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }

    virtual void SetColor(const CQV_Color& color);
    void OnMouseDown(int64_t x, int64_t y, uint64_t flags) override;
    virtual void DrawToContext(cairo_t* pContext);
    void Draw(cairo_t* pContext) override;
    virtual void Render();
    virtual bool CreateSurface(int64_t width, int64_t height);

    const CQV_Color& GetColor() const { return m_Color; }
    void SetPicker(CQV_ColorPickerDialog* pPicker) { m_pPicker = pPicker; }
    CQV_GfxContext2d& GetSurface() { return m_Context; }

protected:
    // Fills the surface with the colour at the box's size.
    void RenderFill(int64_t* pWidth, int64_t* pHeight);

    CQV_GfxContext2d m_Context;
    cairo_t* m_pTarget = nullptr;
    CQV_Color m_Color;
    CQV_ColorPickerDialog* m_pPicker = nullptr;
};

class CQV_ControlColorPickerColorBoxCustom : public CQV_ControlColorPickerColorBox {
public:
    explicit CQV_ControlColorPickerColorBoxCustom(CQV_ColorPickerDialog* pPicker = nullptr, int64_t index = 1)
        : CQV_ControlColorPickerColorBox(pPicker), m_Index(index)
    {
    }

    void OnMouseDown(int64_t x, int64_t y, uint64_t flags) override;
    void Render() override;
    virtual void SetSelected(bool selected);

    bool IsSelected() const { return m_bSelected; }
    int64_t GetIndex() const { return m_Index; }
    void SetIndex(int64_t index) { m_Index = index; }

protected:
    bool m_bSelected = false;
    int64_t m_Index = 1;
};

class CQV_ControlColorButton : public CQV_Control, public QV_PaintedControl {
public:
    CQV_ControlColorButton() : m_Color(uint32_t(0)) {}
    ~CQV_ControlColorButton() override;

    // Colour buttons come from layouts; made in code they have no view.
    bool Create(CQV_Dialog* pParent, uint64_t id, const QV_RECT& rect, const char* pTitle) override;
    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t, int64_t, int64_t) override;

    void SetColor(const CQV_Color& color, bool redraw);
    void GetColor(CQV_Color* pColor) const;
    void SetMixed(bool mixed, bool redraw);
    bool IsMixed() const { return m_bMixed; }
    void SetPickerDisabled(bool disabled) { m_bPickerDisabled = disabled; }
    void SetFlag(bool flag) { m_bFlag = flag; }
    void ClearFlag() { m_bFlag = false; }
    bool GetFlag() const { return m_bFlag; }
    // Opens the picker modally (unless disabled) and keeps the colour chosen.
    void OnClick() override;
    // The native button paints itself.
    void Draw(cairo_t*) override {}

private:
    CQV_Color m_Color;
    bool m_bFlag = true;
    bool m_bPickerDisabled = false;
    bool m_bMixed = false;
    void* m_pReserved = nullptr;
};

#pragma once
// The colour picker's second page: the named colours of the application's
// palettes, as a grid of swatches (the hovered colour's name below) or as a
// list of swatches and names. A click makes the colour the picker's new one.

#include <cstdint>

#include "toolkit/graphics/CQV_GfxContext2d.h"
#include "toolkit/ui/CQV_ColorPickerPalette.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlScrollView.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_ControlTab.h"
#include "toolkit/ui/CQV_Dialog.h"
#include "toolkit/ui/QV_PaintedControl.h"

class CQV_ColorPickerDialog;
class CQV_ColorPickerSwatchPane;

constexpr int64_t kQV_SwatchCell = 24;

// What the grid and the list share: the palette shown, the selected colour
// and a surface of the visible area drawn at the scroll position.
class CQV_ControlColorPickerPaletteView : public CQV_ControlScrollViewContent, public QV_PaintedControl {
public:
    explicit CQV_ControlColorPickerPaletteView(CQV_ColorPickerSwatchPane* pPane) : m_pPane(pPane) {}

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t, int64_t, int64_t) override;
    void OnScroll(double x, double y) override;
    void OnScrolled(int64_t, int64_t) override;
    // The scroll view was resized: the document follows.
    void OnSizeChanged() override;
    void Draw(cairo_t* pContext) override;
    void OnMouseDown(int64_t x, int64_t y, uint64_t flags) override;

    // Shows the palette from its first row; the list also forgets its selection.
    virtual void SetPalette(CQV_ColorPickerPalette* pPalette);
    // The colour under a point of the visible area; null outside the colours.
    virtual CQV_ColorPickerPaletteColor* HitColor(int64_t x, int64_t y) = 0;
    // Draws the visible rows into the surface.
    virtual void Render() = 0;
    // The colour under the point becomes the selected one and goes to the pane.
    void Hit(int64_t x, int64_t y);
    int64_t FirstVisibleRow();

    CQV_ColorPickerPalette* GetPalette() const { return m_pPalette; }
    CQV_ColorPickerPaletteColor* GetSelected() const { return m_pSelected; }
    CQV_GfxContext2d& GetSurface() { return m_Context; }

    // The surface, rendered, into the view's context at the scroll position
    // (the context Draw was given); nothing outside a drawing.
    virtual void DrawVisible();

protected:
    // Re-creates the surface when the visible size changed; true then.
    bool CheckSize();

    cairo_t* m_pTarget = nullptr;
    CQV_GfxContext2d m_Context;
    int64_t m_VisibleWidth = 400;
    int64_t m_VisibleHeight = 0;
    CQV_ColorPickerSwatchPane* m_pPane = nullptr;
    CQV_ColorPickerPalette* m_pPalette = nullptr;
    CQV_ColorPickerPaletteColor* m_pSelected = nullptr;
};

// The grid: cells of 24 points, as many columns as fit.
class CQV_ControlColorPickerPaletteColors : public CQV_ControlColorPickerPaletteView {
public:
    using CQV_ControlColorPickerPaletteView::CQV_ControlColorPickerPaletteView;

    void GetContentSize(double* pWidth, double* pHeight) const override;
    void OnMouseMoved(int64_t x, int64_t y) override;
    void SetPalette(CQV_ColorPickerPalette* pPalette) override;
    CQV_ColorPickerPaletteColor* HitColor(int64_t x, int64_t y) override;
    void Render() override;

    int64_t GetColumns() const { return m_Columns; }
    // Columns for a visible width (none under one cell).
    static int64_t ColumnsFor(int64_t width) { return width / kQV_SwatchCell; }
    // Rows the colours take in that many columns: full rows plus one for the rest.
    static int64_t RowsFor(int64_t count, int64_t columns);

private:
    int64_t m_Columns = 0;
};

// The list: one row of 24 points per colour, swatch and name.
class CQV_ControlColorPickerPaletteColorList : public CQV_ControlColorPickerPaletteView {
public:
    using CQV_ControlColorPickerPaletteView::CQV_ControlColorPickerPaletteView;

    void GetContentSize(double* pWidth, double* pHeight) const override;
    void SetPalette(CQV_ColorPickerPalette* pPalette) override;
    CQV_ColorPickerPaletteColor* HitColor(int64_t x, int64_t y) override;
    void Render() override;
};

class CQV_ColorPickerSwatchPane : public CQV_Dialog {
public:
    explicit CQV_ColorPickerSwatchPane(CQV_ColorPickerDialog* pPicker);
    ~CQV_ColorPickerSwatchPane() override;

    bool AttachControls() override;
    bool InitControls() override { return true; }
    void UpdateControls(int64_t, int64_t) override;
    bool ValidateOk(int64_t, int64_t) override { return true; }
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    void OnPaletteChanged();
    // 0 the list, 1 the grid.
    void ShowMode(int64_t mode);
    void OnColorPicked(CQV_ColorPickerPaletteColor* pColor);
    void ShowColorName(CQV_ColorPickerPaletteColor* pColor);
    void ApplyViewSwitch();

    CQV_ControlDropList m_Palettes;
    CQV_ControlSegmentedView m_ViewSwitch;
    CQV_ControlStaticText m_ColorName;
    CQV_ControlScrollView m_ListScroll;
    CQV_ControlColorPickerPaletteColorList m_List;
    CQV_ControlScrollView m_GridScroll;
    CQV_ControlColorPickerPaletteColors m_Grid;

private:
    CQV_ColorPickerDialog* m_pPicker = nullptr;
    CQV_ColorPickerPaletteSet* m_pSet = nullptr;
};

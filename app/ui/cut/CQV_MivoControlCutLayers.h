#pragma once
// The material layers list of the cut window's Layers pane: one row per material
// preset group of the cut with an include box, a picture of its objects and its
// preset's name. A click on the box includes or excludes the group, a click
// elsewhere selects it for the pane's preset controls, and a row dragged to
// another place moves the group in the cut order.

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "app/cutting/drivers/CQV_MivoCutByMaterialPreset.h"
#include "app/document/CQV_MivoObjectPreview.h"
#include "toolkit/graphics/CQV_Icon.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQV_ControlScrollView.h"
#include "toolkit/ui/QV_PaintedControl.h"

class CQV_MivoCutSettings2Dialog;

class CQV_MivoControlCutLayers : public CQV_ControlScrollViewContent, public QV_PaintedControl {
public:
    using GROUP = CQV_MivoCutByMaterialPreset::CUT_MATERIAL_PRESET_ITEM;
    using GROUPS = CQV_MivoCutByMaterialPreset::CUT_MATERIAL_PRESET_GROUPS;
    enum { kDragIdle = 0, kDragPressed = 1, kDragMoving = 2 };

    explicit CQV_MivoControlCutLayers(CQV_MivoCutSettings2Dialog* pDialog);
    ~CQV_MivoControlCutLayers() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t id, int64_t ignored, int64_t ownerParam) override;
    void GetClientRect(QV_RECT* pRect) override;
    // Width 400, and the number of rows.
    void GetContentSize(double* pWidth, double* pHeight) const override;
    void Redraw() override;
    void OnSizeChanged() override;

    // Stores the groups (not owned) and scrolls to the top.
    void SetPresetGroups(GROUPS* pGroups);
    void SetAllIncluded(bool included);
    // Shows the groups again after they were rebuilt or regrouped.
    void Refresh();
    virtual void ScrollTo(int64_t x, int64_t y);
    // The selected group (the row last pressed), or null.
    GROUP* GetHitRow() const { return m_pHitRow; }
    void SetHitRow(GROUP* pGroup) { m_pHitRow = pGroup; }
    int64_t GetRowCount() const { return m_pGroups ? m_pGroups->GetCount() : 0; }
    int GetDragState() const { return m_nDragState; }
    const CQV_MivoGfxContext& GetRowImage() const { return m_RowImage; }

    // What the native view hands on, in the pixels of the visible part.
    void Draw(cairo_t* pContext) override;
    void OnMouseDown(int64_t x, int64_t y, uint64_t modifiers) override;
    void OnMouseDragged(int64_t x, int64_t y, uint64_t modifiers) override;
    void OnMouseUp(int64_t x, int64_t y, uint64_t modifiers) override;

private:
    void Render();
    void DrawRow(GROUP& group, long y, bool hit);
    void DrawOverlay();
    int64_t FirstRow();
    long VisibleRows();
    void GroupsChanged();

    CQV_MivoGfxContext m_RowImage;
    CQV_MivoGfxContext m_OverlayImage;
    long m_nContentWidth = 400;
    long m_nImageHeight = 1000;
    long m_nRowHeight = 32;
    CQV_Icon m_iconInclude;
    std::vector<GROUP*> m_Rows;
    GROUP* m_pHitRow = nullptr;
    unsigned m_nOverlay = 0;
    CQV_MivoCutSettings2Dialog* m_pDialog;  // not owned
    GROUPS* m_pGroups = nullptr;            // not owned
    int m_nDragState = kDragIdle;
    int64_t m_nDragSource = 0;
    int64_t m_nDropIndex = 0;
    int64_t m_PressPoint[2] = {0, 0};
    int64_t m_nLastCount = 0;
    int64_t m_nFirstRow = 0;
    int m_nRenderDepth = 0;
};

#pragma once
// The colour list of the cut window's Cut-by-colour pane: one row per colour group
// of the cut with an include mark, a swatch and a picture of the group's objects.
// A click on the mark includes or excludes the colour; a row dragged to another
// place changes the order in which the colours are cut. Every change goes straight
// into the cut's colour groups and rebuilds the window's preview.

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "app/cutting/drivers/CQV_MivoCutByColor.h"
#include "toolkit/graphics/CQV_Icon.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQV_ControlScrollView.h"
#include "toolkit/ui/QV_PaintedControl.h"

class CQV_MivoCutSettings2Dialog;

class CQV_MivoControlCutColors : public CQV_ControlScrollViewContent, public QV_PaintedControl {
public:
    enum { kDragIdle = 0, kDragPressed = 1, kDragMoving = 2 };
    static constexpr long kRowHeight = 32;
    static constexpr long kContentWidth = 400;
    static constexpr long kCheckLeft = 4;
    static constexpr long kCheckRight = 20;

    explicit CQV_MivoControlCutColors(CQV_MivoCutSettings2Dialog* pDialog);
    ~CQV_MivoControlCutColors() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t id, int64_t ignored, int64_t ownerParam) override;
    // Width 400, and the number of rows (one scroll unit is a row).
    void GetContentSize(double* pWidth, double* pHeight) const override;
    void OnScrolled(int64_t, int64_t) override { m_nOverlay = 0; }
    void OnSizeChanged() override;

    // The groups are not owned; null shows an empty list.
    void SetColorGroups(CQV_MivoCutByColor::CUT_COLOR_GROUPS* pGroups);
    void SetAllIncluded(bool include);
    // After the groups were rebuilt.
    void Refresh();
    void ScrollTo(int64_t x, int64_t y);

    // Positions in the pixels of the visible area, the first shown row at the top.
    void OnMouseDown(int64_t x, int64_t y, uint64_t modifiers) override;
    void OnMouseDragged(int64_t x, int64_t y, uint64_t modifiers) override;
    void OnMouseUp(int64_t x, int64_t y, uint64_t modifiers) override;
    // Renders the visible rows and copies them, or the drag overlay, to the top left.
    void Draw(cairo_t* pContext) override;
    // Renders the visible rows into the row image.
    void RenderRows();

    CQV_MivoCutByColor::CUT_COLOR_GROUPS* GetColorGroups() const { return m_pGroups; }
    const CQV_MivoCutByColor::CUT_COLOR* GetHitRow() const { return m_pHitRow; }
    int GetDragState() const { return m_nDragState; }
    long GetDropIndex() const { return m_nDropIndex; }
    bool IsOverlayShown() const { return m_nOverlay != 0; }
    const CQV_MivoGfxContext& GetRowImage() const { return m_RowImage; }
    const CQV_MivoGfxContext& GetOverlayImage() const { return m_OverlayImage; }

private:
    long FirstRow();
    long VisibleRows();
    // The row under a y of the visible area, or -1.
    long RowAt(int64_t y);
    void DrawRow(const CQV_MivoCutByColor::CUT_COLOR& group, long top);
    void DrawSwatch(const CQV_MivoCutByColor::CUT_COLOR& group, long top);
    void UpdateOwnerPreview();

    CQV_MivoGfxContext m_RowImage;
    CQV_MivoGfxContext m_OverlayImage;
    long m_nImageHeight = 1000;
    long m_nContentHeight = 0;
    QV_RECT m_rcVisible;
    CQV_Icon m_iconInclude;
    std::vector<CQV_MivoCutByColor::CUT_COLOR*> m_Rows;  // not owned
    const CQV_MivoCutByColor::CUT_COLOR* m_pHitRow = nullptr;
    unsigned m_nOverlay = 0;
    CQV_MivoCutSettings2Dialog* m_pDialog;  // not owned
    CQV_MivoCutByColor::CUT_COLOR_GROUPS* m_pGroups = nullptr;  // not owned
    unsigned m_nDragState = kDragIdle;
    long m_nDragSource = 0;
    long m_nDropIndex = 0;
    int m_PressX = 0;
    int m_PressY = 0;
    long m_nLastCount = 0;
    // A drag released before the pointer chose a place moves nothing.
    bool m_bDropChosen = false;
    int m_nRenderDepth = 0;
};

#pragma once
// The welcome window's grid of recent projects: the preview saved in each project
// file, 100 x 100 pixels in cells 116 pixels apart with a 16-pixel margin, the
// most recent first. Pointing at a cell shows the project's name and a blue
// frame; a click opens the project.

#include <cairo.h>

#include <cstdint>

#include "app/bridges/CQV_MivoPropSideBarViews.h"
#include "toolkit/ui/CQV_Control.h"

class CQV_MivoWelcomeUI;
class CQV_Path;
class CQV_RecentMenuData;

// A project file's saved preview in a 100 x 100 cell whose top left is (x, y), shrunk
// to fit keeping its shape; nothing for a file without a readable one.
void Mivo_DrawProjectPreview(cairo_t* cr, const CQV_Path& path, double x, double y);
// The cell of such a grid at (x, y) in its content's coordinates, or -1: the margins
// belong to the first column and row, the gap after a cell to that cell.
int64_t Mivo_PreviewGridCell(int64_t x, int64_t y, int64_t columns);

class CQV_MivoControlWelcomeRecentThumbs : public CQV_Control, public CQV_MivoPropViewClient {
public:
    static constexpr int64_t kCellSize = 100;
    static constexpr int64_t kCellStep = 116;
    static constexpr int64_t kMargin = 16;

    explicit CQV_MivoControlWelcomeRecentThumbs(CQV_MivoWelcomeUI* pWelcome) : m_pWelcome(pWelcome) {}
    ~CQV_MivoControlWelcomeRecentThumbs() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t id, int64_t ignored, int64_t ownerParam) override;
    void GetClientRect(QV_RECT* pRect) override;
    void Enable(bool enable) override;
    void Redraw() override;

    void OnSize();
    // Makes the picture of that size; the columns follow the width.
    void ResizeSurface(int64_t width, int64_t height);
    // Draws every recent project's cell again; projects whose files are gone leave
    // the list first.
    void Render();
    // The cell under the point, or -1.
    int64_t HitTest(int64_t x, int64_t y) const;
    // The recent project under the point, or null.
    CQV_Path* EntryAt(int64_t x, int64_t y) const;
    void OnHover(int64_t x, int64_t y);
    void OnClick(int64_t x, int64_t y);

    void DrawView(cairo_t* pContext, int64_t width, int64_t height) override;
    void OnViewMouseDown(int64_t x, int64_t y, uint64_t flags, int clicks) override;
    void OnViewMouseMoved(int64_t x, int64_t y) override { OnHover(x, y); }
    void OnViewSizeChanged(int64_t, int64_t) override { OnSize(); }

    int64_t GetColumns() const { return m_nColumns; }
    int64_t GetContentHeight() const { return m_nContentHeight; }
    int64_t GetFullRows() const { return m_nFullRows; }
    int64_t GetRemainder() const { return m_nRemainder; }
    int64_t GetHoveredCell() const { return m_nHoveredCell; }
    cairo_surface_t* GetPicture() const { return m_pSurface; }
    // The list shown; the settings' recent projects unless given.
    void SetRecentList(CQV_RecentMenuData* pList) { m_pList = pList; }

private:
    CQV_RecentMenuData* List() const;
    int64_t CellCount() const { return m_nFullRows * m_nColumns + m_nRemainder; }
    void StrokeCells(cairo_t* cr, int64_t hovered, bool hovering);

    int64_t m_nColumns = 0;
    int64_t m_nWidth = 400;
    int64_t m_nHeight = 0;
    int64_t m_nContentHeight = 1;
    int64_t m_nFullRows = 0;
    int64_t m_nRemainder = 0;
    int64_t m_nHoveredCell = -1;
    bool m_bInteractionEnabled = true;
    cairo_surface_t* m_pSurface = nullptr;
    CQV_RecentMenuData* m_pList = nullptr;
    CQV_MivoWelcomeUI* m_pWelcome;
};

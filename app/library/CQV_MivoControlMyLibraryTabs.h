#pragma once
// The tab strip of the library window: one tab per view, titled by the view and as
// wide as its title plus 44 pixels, packed from the left; the view shown has the
// light tab. The right-most 50 pixels belong to the window's menu button.

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "toolkit/ui/CQV_Control.h"
#include "toolkit/ui/QV_PaintedControl.h"

class CQV_MivoMyLibraryUI;

class CQV_MivoControlMyLibraryTabs : public CQV_Control, public QV_PaintedControl {
public:
    static constexpr int64_t kTabPadding = 44;
    static constexpr int64_t kMenuButtonBand = 50;

    explicit CQV_MivoControlMyLibraryTabs(CQV_MivoMyLibraryUI* pWindow) : m_pWindow(pWindow) {}
    ~CQV_MivoControlMyLibraryTabs() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t id, int64_t, int64_t) override;
    void Redraw() override;
    void Draw(cairo_t* pContext) override;
    // The view hands y downward from its top; the bar measures it from the bottom.
    void OnMouseDown(int64_t x, int64_t y, uint64_t modifiers) override;

    // Mouse down with y measured from the bottom of the bar.
    virtual void MouseDown(int64_t x, int64_t yFromBottom);
    // The right border of each tab in view order, laid out for the titles as they are.
    const std::vector<int64_t>& LayoutTabs();
    // The width of a title in the bar's font.
    double TitleWidth(const char* pTitle) const;

private:
    void ClientSize(int64_t* pWidth, int64_t* pHeight);

    std::vector<int64_t> m_TabBorders;
    cairo_surface_t* m_pSurface = nullptr;
    cairo_surface_t* m_pSecondSurface = nullptr;
    int64_t m_nBarHeight = 0;
    CQV_MivoMyLibraryUI* m_pWindow;
    int m_nState = 0;
};

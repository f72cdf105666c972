#pragma once
// The split bar between a library view's tree pane and thumbnail pane: the bar
// control turns mouse moves into horizontal steps, the splitter view that holds it
// loads the bar's pictures, places the bar and hands the steps to the view.

#include <cairo.h>

#include <cstdint>

#include "toolkit/ui/CQV_Control.h"
#include "toolkit/ui/CQV_Dialog.h"
#include "toolkit/ui/QV_PaintedControl.h"

class CQV_Icon;
class CQV_MivoMyLibraryViewUI;
class CQV_MivoMyLibrarySplitterView;

// The bar's background stretched over the clip, the grip at its own size in the
// middle; gripRect (x, y, width, height) takes the grip's place when given.
void Mivo_DrawSplitBar(cairo_t* pContext, cairo_surface_t* pBackground, cairo_surface_t* pGrip, double gripRect[4]);

class CQV_MivoControlMyLibrarySplitBar : public CQV_Control, public QV_PaintedControl {
public:
    explicit CQV_MivoControlMyLibrarySplitBar(CQV_MivoMyLibrarySplitterView* pSplitter) : m_pSplitter(pSplitter) {}
    ~CQV_MivoControlMyLibrarySplitBar() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t id, int64_t, int64_t) override;
    void Redraw() override {}
    // The background picture over the whole bar, the grip at its own size in the middle.
    void Draw(cairo_t* pContext) override;

    // Positions as the bar's view passes them: x in window points, y from the bottom.
    virtual void MouseDown(int64_t x, int64_t y);
    virtual void MouseDragged(int64_t x, int64_t y);
    virtual void MouseUp();
    bool IsDragging() const { return m_bDragging; }

private:
    cairo_surface_t* m_Surfaces[3] = {};
    int64_t m_nLastX = 0;
    int64_t m_nLastY = 0;
    bool m_bDragging = false;
    int64_t m_nBarHeight = 0;
    CQV_MivoMyLibrarySplitterView* m_pSplitter;
};

class CQV_MivoMyLibrarySplitterView : public CQV_Dialog {
public:
    // The pictures in the order the bar keeps them.
    static const char* const kImageNames[8];

    explicit CQV_MivoMyLibrarySplitterView(CQV_MivoMyLibraryViewUI* pOwner) : m_Bar(this), m_pOwner(pOwner) {}
    ~CQV_MivoMyLibrarySplitterView() override;

    bool OnInitDialog() override;
    int OnSize(int64_t, int64_t) override { return 0; }
    virtual void OnSplitDrag(int64_t dx);
    virtual void MoveBar(int64_t x, int64_t y);

    // Loads the eight pictures (false at the first missing one), then attaches the
    // bar to the owner's view tagged 'sbMl' and places it at x, y, bar width by height.
    bool Create(int64_t x, int64_t y, int64_t height);
    void ResizeBar(int64_t height);
    void Finish() {}

    int64_t GetBarWidth() const { return m_nBarWidth; }
    CQV_MivoControlMyLibrarySplitBar& GetBar() { return m_Bar; }
    // The picture at that place of kImageNames; null before Create loaded it.
    CQV_Icon* GetImage(int index) const { return (index >= 0 && index < 8) ? m_Images[index] : nullptr; }

private:
    CQV_MivoControlMyLibrarySplitBar m_Bar;
    CQV_Icon* m_Images[8] = {};
    int64_t m_nBarWidth = 0;
    CQV_MivoMyLibraryViewUI* m_pOwner;
    QV_RECT m_rcWindow;
};

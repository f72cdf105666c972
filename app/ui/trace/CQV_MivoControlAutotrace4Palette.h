#pragma once
// The palette of the colours mode as a grid of 32 x 32 swatches; a click switches
// a colour on or off for the colour tracer. Switched-off swatches are struck through.

#include <cstdint>
#include <memory>

#include "toolkit/ui/CQV_ControlScrollView.h"
#include "app/bridges/CQV_MivoAutotraceViews.h"

class CQV_MivoAutotrace4Dialog;
class CQV_MivoGfxContext;

class CQV_MivoControlAutotrace4Palette : public CQV_ControlScrollViewContent, public CQV_MivoAutotraceViewClient {
public:
    static constexpr int64_t kSwatch = 32;

    explicit CQV_MivoControlAutotrace4Palette(CQV_MivoAutotrace4Dialog* dialog);
    ~CQV_MivoControlAutotrace4Palette() override;

    // The native view: one of its class from a layout, or a new one in a scroll view.
    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t id, int64_t ignored, int64_t ownerParam) override;
    void GetClientRect(QV_RECT* pRect) override;
    void GetContentSize(double* pWidth, double* pHeight) const override;
    virtual void OnScrollTo(int64_t x, int64_t y);
    void Redraw() override;
    virtual void SetScrollView(CQV_ControlScrollView* scrollView);
    virtual void Update(bool redraw);
    virtual void OnResize();
    virtual void OnMouseDown(int64_t x, int64_t y);
    virtual void ResizeSurface(int64_t width, int64_t height);

    void Refresh();
    void Render();
    void OnClick(int64_t x, int64_t y);

    CQV_MivoGfxContext* GetViewSurface() const override { return m_pBack.get(); }
    void OnViewMouseDown(int64_t x, int64_t y) override { OnMouseDown(x, y); }

    int64_t GetColumns() const { return m_nColumns; }
    int64_t GetRows() const { return m_nRows; }
    CQV_MivoGfxContext* GetBackSurface() const { return m_pBack.get(); }

private:
    long PaletteCount() const;

    CQV_MivoAutotrace4Dialog* m_pDialog = nullptr;
    std::unique_ptr<CQV_MivoGfxContext> m_pBack;
    int64_t m_nWidth = 400;
    int64_t m_nHeight = 0;
    int64_t m_nColumns = 400 / kSwatch;
    int64_t m_nRows = 1;
};

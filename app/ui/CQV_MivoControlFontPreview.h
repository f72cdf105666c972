#pragma once
// The font preview grid: the one selected text drawn once in every font of the font
// list, each sample framed with its font's name under it. Clicks pick and unpick
// samples; the window's change button is enabled exactly when one is picked.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/bridges/CQV_MivoAutotraceViews.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlScrollView.h"

class CQV_MivoFontList;
class CQV_MivoFontRef;
class CQV_MivoGfxContext;
class CQV_MivoObject;
class CQV_MivoWorkspaceHost;

class CQV_MivoControlFontPreview : public CQV_ControlScrollViewContent, public CQV_MivoAutotraceViewClient {
public:
    static constexpr int64_t kEmptyCell = 100;
    static constexpr int64_t kNameBand = 14;
    static constexpr int64_t kBatch = 40;

    CQV_MivoControlFontPreview(CQV_MivoWorkspaceHost* pWorkspace, CQV_Dialog* pWindow);
    ~CQV_MivoControlFontPreview() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    void GetClientRect(QV_RECT* pRect) override;
    void GetContentSize(double* pWidth, double* pHeight) const override;
    void OnScroll(double x, double y) override;
    void OnSizeChanged() override { Refresh(); }

    // The text whose copies are drawn; null shows the frames and names only.
    void SetObject(CQV_MivoObject* pObject);
    void SetScale(double scale);
    // Only the picked samples are laid out.
    void SetSelectionOnly(bool only);
    void ClearChosen();
    // The one picked font and its index in the font list; null unless exactly one is
    // picked.
    CQV_MivoFontRef* GetChosenFont(int64_t* pIndex) const;
    // A click at that point of the visible area: the sample under it is picked or
    // unpicked.
    void TogglePick(int64_t x, int64_t y, uint64_t flags);

    const std::vector<int64_t>& GetChosen() const { return m_Chosen; }
    CQV_Dialog* GetWindow() const { return m_pWindow; }
    int64_t GetColumns() const { return m_nColumns; }
    int64_t GetLeftMargin() const { return m_nLeftMargin; }
    int64_t GetColumnPitch() const { return m_nColumnPitch; }
    int64_t GetRowPitch() const { return m_nRowPitch; }
    int64_t GetSampleWidth() const { return m_nSampleWidth; }
    int64_t GetSampleHeight() const { return m_nSampleHeight; }
    // The fonts laid out, in order (indexes into the font list).
    const std::vector<int64_t>& GetLaidOut() const { return m_LaidOut; }
    // Samples made so far (copies of the text in their font).
    int64_t GetMadeCount() const;
    // The cell at that point of the visible area, or -1.
    int64_t HitTest(int64_t x, int64_t y) const;
    void Refresh();
    // The window's change button, which a click enables or disables.
    void SetChangeButton(CQV_ControlButton* pButton) { m_pChangeButton = pButton; }

    CQV_MivoGfxContext* GetViewSurface() const override { return m_Buffer.get(); }
    void OnViewMouseDown(int64_t x, int64_t y) override { TogglePick(x, y, 0); }
    void OnViewMouseDownFlags(int64_t x, int64_t y, uint64_t flags) override { TogglePick(x, y, flags); }

private:
    CQV_MivoFontList* Fonts() const;
    int64_t FontCount() const;
    void Layout();
    void Render();
    // Makes the samples of the laid-out cells from..to that are still missing, at most
    // kBatch of them.
    void MakeSamples(int64_t from, int64_t to);
    int64_t ScrollY() const;
    void UpdateChangeButton();

    CQV_MivoWorkspaceHost* m_pWorkspace;
    CQV_Dialog* m_pWindow;
    CQV_ControlButton* m_pChangeButton = nullptr;
    CQV_MivoObject* m_pObject = nullptr;  // not owned
    std::vector<std::unique_ptr<CQV_MivoObject>> m_Samples;  // by font index
    std::vector<int64_t> m_Chosen;  // sorted font indexes
    std::vector<int64_t> m_LaidOut;
    std::unique_ptr<CQV_MivoGfxContext> m_Buffer;
    double m_Scale = 1.0;
    bool m_bSelectionOnly = false;
    int64_t m_nSampleWidth = kEmptyCell;
    int64_t m_nSampleHeight = kEmptyCell;
    int64_t m_nColumnPitch = 166;
    int64_t m_nLeftMargin = 10;
    int64_t m_nRowPitch = kEmptyCell + 30;
    int64_t m_nColumns = 1;
    int64_t m_nWidth = 0;
    int64_t m_nHeight = 0;
    int64_t m_nContentHeight = 1;
};

#pragma once
// The recovered documents window: the projects that crash recovery wrote into the
// recovery folder, as a grid of their previews. A click opens one as a recovered
// project; Remove All moves them all to the Trash once the user agreed.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/bridges/CQV_MivoAutotraceViews.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/ui/CQV_ControlAnchorList.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlScrollView.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoGfxContext;
class CQV_MivoRecoveredDocsUI;
class CQV_MivoWorkspaceHost;

class CQV_MivoControlRecoveredDocsThumbs : public CQV_ControlScrollViewContent, public CQV_MivoAutotraceViewClient {
public:
    static constexpr int64_t kCellSize = 100;
    static constexpr int64_t kCellStep = 116;
    static constexpr int64_t kMargin = 16;

    explicit CQV_MivoControlRecoveredDocsThumbs(CQV_MivoRecoveredDocsUI* pDialog) : m_pDialog(pDialog) {}
    ~CQV_MivoControlRecoveredDocsThumbs() override;

    bool Attach(QV_NATIVE_VIEW view) override { return CreateImpl(view); }
    // Binds the grid to its view through a bridge it owns.
    bool CreateImpl(QV_NATIVE_VIEW view);
    void GetClientRect(QV_RECT* pRect) override;
    void GetContentSize(double* pWidth, double* pHeight) const override;
    void OnScroll(double x, double y) override;
    void OnSizeChanged() override { OnSize(); }

    // Lists the project files of the folder (not its sub-folders) and draws them.
    void LoadFiles(const CQV_Path& folder);
    void ScrollTo(int64_t x, int64_t y);
    void Refresh(bool invalidate);
    void OnSize();
    void ResizeBuffer(int64_t width, int64_t height);
    void Render();
    // The cell at that point of the visible area, or -1.
    int64_t HitTest(int64_t x, int64_t y) const;
    void OnMouseDown(int64_t x, int64_t y);
    void OnMouseMoved(int64_t x, int64_t y);
    // The file of that cell, or null.
    const CQV_Path* FileAt(int64_t cell) const;
    bool IsDamaged(int64_t cell) const { return cell >= 0 && size_t(cell) < m_Damaged.size() && m_Damaged[size_t(cell)]; }
    void Clear();

    CQV_MivoGfxContext* GetViewSurface() const override { return m_Buffer.get(); }
    void OnViewMouseDown(int64_t x, int64_t y) override { OnMouseDown(x, y); }
    void OnViewMouseMove(int64_t x, int64_t y) override { OnMouseMoved(x, y); }

    int64_t GetColumns() const { return m_nColumns; }
    const CQV_PathList& GetFiles() const { return m_Files; }

private:
    void StrokeFrames(int64_t hovered, bool moving);
    int64_t ScrollY() const;

    std::unique_ptr<CQV_MivoGfxContext> m_Buffer;
    int64_t m_nHeight = 0;
    int64_t m_nWidth = 400;
    int64_t m_nContentHeight = 1;
    int64_t m_nColumns = (400 - kMargin) / kCellStep;
    CQV_MivoRecoveredDocsUI* m_pDialog;
    CQV_PathList m_Files;
    // Files that do not read as a project: listed, and said so.
    std::vector<bool> m_Damaged;
};

class CQV_MivoRecoveredDocsUI : public CQV_Dialog {
public:
    static constexpr int64_t kDialogId = 2237;

    explicit CQV_MivoRecoveredDocsUI(CQV_MivoWorkspaceHost* pOwner);

    // Runs the window over the owner's window; a chosen file is opened afterwards as
    // a recovered project. Answers the window's result.
    int64_t Run();

    bool AttachControls() override;
    bool InitControls() override;
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnSize(int64_t width, int64_t height) override;
    virtual void SetFileName(const CQV_String& text);
    // Asks, then moves every listed file to the Trash and ends the window.
    virtual void RemoveAll();
    // A file was clicked: the window ends with it chosen.
    void Choose(const CQV_Path& path);

    CQV_MivoControlRecoveredDocsThumbs m_Thumbs;
    CQV_ControlScrollView m_ScrollView;
    CQV_ControlStaticText m_FileName;
    CQV_ControlButton m_RemoveAll;
    QV_RECT m_InitialRect;
    CQV_ControlAnchorList m_Anchors;
    CQV_MivoWorkspaceHost* m_pOwner;
    CQV_Path m_Chosen;
};

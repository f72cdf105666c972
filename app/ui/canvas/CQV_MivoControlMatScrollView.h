#pragma once
// The scroll view around the mat control. The mat never talks to it: the workspace,
// which embeds both, sizes the document from the mat's content size and scrolls it;
// what the user scrolls, wheels or pinches comes back here and goes to the workspace.

#include <cstdint>

#include "app/ui/host/CQV_MivoWorkspaceWindow.h"
#include "toolkit/ui/CQV_Control.h"
#include "app/bridges/CQV_MivoMatScrollBridge.h"

// The plain pane inside the scroll view control; it holds only the workspace.
class CQV_MivoControlMatScrollPane : public CQV_Control {
public:
    explicit CQV_MivoControlMatScrollPane(CQV_MivoWorkspaceHost* pWorkspaceDialog) : m_pWorkspaceDialog(pWorkspaceDialog) {}
    ~CQV_MivoControlMatScrollPane() override = default;
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }

    CQV_MivoWorkspaceHost* m_pWorkspaceDialog; // not owned
};

class CQV_MivoControlMatScrollView : public CQV_Control,
                                     public CQV_MivoWorkspacePart,
                                     public CQV_MivoMatScrollClient {
public:
    explicit CQV_MivoControlMatScrollView(CQV_MivoWorkspaceHost* pWorkspace)
        : CQV_MivoWorkspacePart(pWorkspace), m_Pane(pWorkspace)
    {
    }
    ~CQV_MivoControlMatScrollView() override;

    // Binds the layout's scroll view (or makes one inside the given view).
    bool Attach(QV_NATIVE_VIEW view) override;
    CQV_MivoMatScrollBridge* GetBridge() const { return m_pBridge; }
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }

    // The mat's content size.
    void GetContentSize(long* w, long* h) const;
    void GetContentSize(double* w, double* h) const override;
    // A scroll request goes to the workspace, which clamps it.
    void OnScrollRequest(long x, long y);
    // Without a bridge these leave their arguments alone and do nothing.
    void GetClipFrame(CQV_Rect<long>* r);
    void GetScrollMax(long* w, long* h);
    void ScrollTo(long x, long y);
    void UpdateDocumentSize();
    void SetRect(const CQV_Rect<long>& r);

    // Moves the view's left edge by dx pixels and changes its width by dw.
    virtual void OffsetFrame(int64_t dx, int64_t dw) { m_nLeft += dx, m_nWidth += dw; }

    // The scroll view's side.
    void GetMatContentSize(long* w, long* h) override { GetContentSize(w, h); }
    void OnClipScrolled(long x, long y) override;
    void OnWheel(long pixelDx, long pixelDy, long angleDx, long angleDy, int lines, uint64_t flags) override;
    void OnMagnify(double magnification, long x, long y) override;
    void OnScrollViewDestroyed() override;

    CQV_MivoControlMatScrollPane m_Pane;
    int64_t m_nLeft = 0;
    int64_t m_nWidth = 0;

private:
    CQV_MivoMatScrollBridge* m_pBridge = nullptr; // owned; the view belongs to the widget tree
};

// How far one wheel event moves the scroll position, in view pixels (a wheel turned
// away from the user scrolls up: negative dy): trackpad pixel deltas as given, else
// lines x 16 pixels per notch (120); Shift turns a vertical wheel horizontal.
void Mivo_MatWheelScroll(long pixelDx, long pixelDy, long angleDx, long angleDy, int lines, uint64_t flags,
                         long* dx, long* dy);

#pragma once
// The mat's scroll view: a scroll area whose clip area (the viewport) holds the
// mat's view at the clip size. The bars stand for the position in a document as
// large as the mat's content; scrolling moves no widget, the mat repaints instead.

#include <QAbstractScrollArea>
#include <QPointer>

#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "app/bridges/CQV_MivoMatScrollBridge.h"

class CQVNS_MivoMatNSScrollView : public QAbstractScrollArea, public CQVNS_CPPControlView {
public:
    explicit CQVNS_MivoMatNSScrollView(QWidget* pParent = nullptr);
    ~CQVNS_MivoMatNSScrollView() override;

    // The scroll view control the view reports to (null: none).
    void SetClient(CQV_MivoMatScrollClient* pClient) { m_pClient = pClient; }
    bool IsGoing() const { return m_bGoing; }
    // A layout's own widget inside the scroll view becomes the clip area, so that
    // what the layout put into it (the mat's view) fills the visible part.
    void AdoptDocumentView();

    void SetRect(const CQV_Rect<long>& r);
    void GetClipFrame(CQV_Rect<long>* r);
    void GetScrollMax(long* w, long* h);
    void ScrollTo(long x, long y);
    void GetScrollPosition(long* x, long* y);
    void UpdateDocumentSize();

protected:
    // Nothing moves: the mat draws the visible part at the new position itself.
    void scrollContentsBy(int, int) override {}
    void resizeEvent(QResizeEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    bool viewportEvent(QEvent* pEvent) override;

private:
    void OnBarMoved();

    CQV_MivoMatScrollClient* m_pClient = nullptr;
    // Set while ScrollTo or a range change moves the bars.
    bool m_bProgrammatic = false;
    bool m_bGoing = false;
};

// The scroll view control's bridge to its scroll view: the control's requests go
// through here. It binds the layout's scroll view, or makes one inside a placeholder.
class CQVNS_MivoMatNSScrollViewControl_Impl : public CQVNS_Control_Impl, public CQV_MivoMatScrollBridge {
public:
    explicit CQVNS_MivoMatNSScrollViewControl_Impl(CQV_MivoMatScrollClient* pControl);
    ~CQVNS_MivoMatNSScrollViewControl_Impl() override;

    // Stores the view and binds it to the control; false without a view.
    bool Attach(QWidget* pView) override;
    CQVNS_MivoMatNSScrollView* GetScrollView() const { return m_pScrollView.data(); }

    void SetClient(CQV_MivoMatScrollClient* client) override;
    void SetRect(const CQV_Rect<long>& r) override;
    void GetClipFrame(CQV_Rect<long>* r) override;
    void GetScrollMax(long* w, long* h) override;
    void ScrollTo(long x, long y) override;
    void GetScrollPosition(long* x, long* y) override;
    void UpdateDocumentSize() override;
    QV_NATIVE_VIEW GetDocumentView() override;
    QV_NATIVE_VIEW GetNativeView() override { return m_pScrollView.data(); }

private:
    CQV_MivoMatScrollClient* m_pControl; // not owned
    QPointer<CQVNS_MivoMatNSScrollView> m_pScrollView;
};

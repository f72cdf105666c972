#pragma once
// The mat's scroll view: a scroll area whose clip area (the viewport) holds the
// mat's view at the clip size. The bars stand for the position in a document as
// large as the mat's content; scrolling moves no widget, the mat repaints instead.

#include <QAbstractScrollArea>

#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "app/bridges/CQV_MivoMatScrollBridge.h"

class CQVNS_MivoMatNSScrollView : public QAbstractScrollArea,
                                  public CQVNS_CPPControlView,
                                  public CQV_MivoMatScrollBridge {
public:
    explicit CQVNS_MivoMatNSScrollView(QWidget* pParent = nullptr);
    ~CQVNS_MivoMatNSScrollView() override;

    void SetClient(CQV_MivoMatScrollClient* pClient) override { m_pClient = pClient; }
    // A layout's own widget inside the scroll view becomes the clip area, so that
    // what the layout put into it (the mat's view) fills the visible part.
    void AdoptDocumentView();

    void SetRect(const CQV_Rect<long>& r) override;
    void GetClipFrame(CQV_Rect<long>* r) override;
    void GetScrollMax(long* w, long* h) override;
    void ScrollTo(long x, long y) override;
    void GetScrollPosition(long* x, long* y) override;
    void UpdateDocumentSize() override;
    QV_NATIVE_VIEW GetDocumentView() override { return viewport(); }
    QV_NATIVE_VIEW GetNativeView() override { return this; }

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
};

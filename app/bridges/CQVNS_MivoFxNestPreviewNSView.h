#pragma once
// Qt side of the nesting preview: the document view of a scroll view that shows its control's
// surface, and the bridge that binds the two.

#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQVNS_NSView_Impl.h"

class CQV_MivoFxNestPreviewViewClient;

class CQVNS_MivoFxNestPreviewNSView : public CQVNS_NSScrollContentView, public CQVNS_CPPControlView {
public:
    explicit CQVNS_MivoFxNestPreviewNSView(QWidget* pParent = nullptr);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    // The control follows the scroll view's size, not this view's.
    void resizeEvent(QResizeEvent*) override {}

private:
    CQV_MivoFxNestPreviewViewClient* Client() const;
};

class CQVNS_MivoFxNestPreviewNSViewControl_Impl : public CQVNS_Control_Impl {
public:
    using CQVNS_Control_Impl::CQVNS_Control_Impl;
    bool Attach(QWidget* pView) override;
};

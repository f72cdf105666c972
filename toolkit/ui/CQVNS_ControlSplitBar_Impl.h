#pragma once
// Native side of the split bar: the bar's own view, found in a layout or made in code.

#include <QPointer>

#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQVNS_NSView_Impl.h"
#include "toolkit/ui/CQV_ControlSplitBar.h"

class CQVNS_ControlSplitBar_Impl : public CQVNS_Control_Impl {
public:
    using CQVNS_Control_Impl::CQVNS_Control_Impl;
    ~CQVNS_ControlSplitBar_Impl() override { delete m_pMadeView.data(); }
    bool Attach(QWidget* pView) override
    {
        m_pView = pView;
        if (auto* bar = dynamic_cast<CQVNS_NSSplitBarView*>(pView))
            bar->m_pSplitBar = static_cast<CQV_ControlSplitBar*>(m_pOwner);
        return pView != nullptr;
    }
    bool Create(CQV_Control*, CQV_Dialog*, const QV_RECT& rect) override
    {
        auto* view = new CQVNS_NSSplitBarView;
        view->setGeometry(int(rect.left), int(rect.top), int(rect.right - rect.left), int(rect.bottom - rect.top));
        m_pMadeView = view;
        return Attach(view);
    }

private:
    QPointer<QWidget> m_pMadeView; // the view made in code, until a dialog takes it
};

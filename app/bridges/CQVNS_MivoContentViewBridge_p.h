#pragma once
// Binding a drawn document view to its control, shared by the application's preview
// views: the view comes from a layout, or is made the document of the scroll view
// given; the control owns the bridge.

#include <QScrollArea>

#include "toolkit/ui/CQVNS_ControlScrollView_Impl.h"
#include "toolkit/ui/CQVNS_Control_Impl.h"

// The view of class View for the control: the widget itself, or a new view made the
// document of the widget when it is a scroll area; null for any other widget.
template <class View>
View* QV_ContentViewFor(QWidget* pView, CQV_Control* pControl)
{
    auto* view = dynamic_cast<View*>(pView);
    if (!view) {
        auto* area = dynamic_cast<QScrollArea*>(pView);
        if (!area)
            return nullptr;
        view = new View;
        area->setWidget(view);
        view->resize(area->viewport()->size());
    }
    QWidget* viewport = view->parentWidget();
    if (auto* own = dynamic_cast<CQVNS_NSScrollView*>(viewport ? viewport->parentWidget() : nullptr))
        own->AssignNSScrollContentView(view);
    view->SetCPPControl(pControl);
    return view;
}

// A new bridge of the control, which must be a Client and not bound yet, kept when it
// takes the view.
template <class Bridge, class Client>
bool QV_AttachOwnedBridge(CQV_Control* pControl, QV_NATIVE_VIEW view)
{
    if (!pControl || !pControl->IsNotAttached() || !dynamic_cast<Client*>(pControl))
        return false;
    auto* bridge = new Bridge(pControl);
    if (!bridge->Attach(static_cast<QWidget*>(view))) {
        delete bridge;
        return false;
    }
    pControl->SetImpl(bridge);
    pControl->SetOwnsImpl();
    return true;
}

// The bridge of a drawn document view: it takes a view of its class, or makes one as
// the document of a scroll view, and stores its control in it.
template <class View>
class TQVNS_MivoContentViewControl_Impl : public CQVNS_Control_Impl {
public:
    using CQVNS_Control_Impl::CQVNS_Control_Impl;
    bool Attach(QWidget* pView) override
    {
        View* view = QV_ContentViewFor<View>(pView, static_cast<CQV_Control*>(m_pOwner));
        if (!view)
            return false;
        m_pView = view;
        return true;
    }
    View* GetContentView() const { return dynamic_cast<View*>(m_pView.data()); }
};

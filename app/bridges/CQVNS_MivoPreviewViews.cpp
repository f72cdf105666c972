/*
 * Gives layouts five view classes that paint a control, and ties each to its control through a
 * bridge of its own. QV_RegisterPreviewViews makes the view classes known by name; an attach call
 * then pairs a control with a view of the one class its bridge takes. From there the view knows
 * the control it paints, and the bridge keeps the view. Attaching registers first as well, so
 * neither order of the two calls leaves the names out.
 */
#include "app/bridges/CQV_MivoPreviewViews.h"

#include "app/bridges/CQVNS_MivoContentViewBridge_p.h"
#include "toolkit/ui/CQVNS_ColorPickerViews.h"
#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/QV_PaintedControl.h"

namespace {

// Each preview has a view class of its own so that a layout says which control it
// holds; all of them only paint their control.
class CQVNS_MivoControlPreviewNSView : public CQVNS_PaintedView {
public:
    using CQVNS_PaintedView::CQVNS_PaintedView;
};
class CQVNS_MivoObjectPreviewNSView : public CQVNS_PaintedView {
public:
    using CQVNS_PaintedView::CQVNS_PaintedView;
};
class CQVNS_MivoControlObjectPathPreviewNSView : public CQVNS_PaintedView {
public:
    using CQVNS_PaintedView::CQVNS_PaintedView;
};
// The tiling window's preview: it paints its control and hands it the pointer.
class CQVNS_MivoTilePreviewNSView : public CQVNS_PaintedView {
public:
    explicit CQVNS_MivoTilePreviewNSView(QWidget* pParent = nullptr) : CQVNS_PaintedView(pParent)
    {
        // Plain moves too, so that a boundary under the pointer shows its cursor.
        setMouseTracking(true);
    }
};
// The weeding box's picture: it paints its control and hands it the pointer.
class CQVNS_MivoWeedPreviewNSView : public CQVNS_PaintedView {
public:
    explicit CQVNS_MivoWeedPreviewNSView(QWidget* pParent = nullptr) : CQVNS_PaintedView(pParent)
    {
        // Plain moves too, so that a line under the pointer shows its cursor.
        setMouseTracking(true);
    }
};

// Shared body of the preview bridges: View is the one class the bridge takes, and a derived bridge
// adds no more than its name.
template <class View>
class TQVNS_MivoPreviewViewControl_Impl : public CQVNS_Control_Impl {
public:
    using CQVNS_Control_Impl::CQVNS_Control_Impl;
    bool Attach(QWidget* pView) override
    {
        // The cast checks the real class, so a tile preview handed to the weed bridge is refused
        // with false, and neither m_pView nor the view's control changes; a null view fails the
        // same way.
        auto* view = dynamic_cast<View*>(pView);
        if (!view)
            return false;
        m_pView = view;
        // The view is pointed at the bridge's owner and not at the bridge, since the owner is the
        // control it paints.
        view->SetCPPControl(static_cast<CQV_Control*>(m_pOwner));
        return true;
    }
};

class CQVNS_MivoControlPreviewNSViewControl_Impl
    : public TQVNS_MivoPreviewViewControl_Impl<CQVNS_MivoControlPreviewNSView> {
public:
    using TQVNS_MivoPreviewViewControl_Impl::TQVNS_MivoPreviewViewControl_Impl;
};
class CQVNS_MivoObjectPreviewNSViewControl_Impl
    : public TQVNS_MivoPreviewViewControl_Impl<CQVNS_MivoObjectPreviewNSView> {
public:
    using TQVNS_MivoPreviewViewControl_Impl::TQVNS_MivoPreviewViewControl_Impl;
};
// The view class carries Control in its name and the bridge does not; the template argument is
// what pairs them, so keep it when renaming either.
class CQVNS_MivoObjectPathPreviewNSViewControl_Impl
    : public TQVNS_MivoPreviewViewControl_Impl<CQVNS_MivoControlObjectPathPreviewNSView> {
public:
    using TQVNS_MivoPreviewViewControl_Impl::TQVNS_MivoPreviewViewControl_Impl;
};

class CQVNS_MivoTilePreviewNSViewControl_Impl
    : public TQVNS_MivoPreviewViewControl_Impl<CQVNS_MivoTilePreviewNSView> {
public:
    using TQVNS_MivoPreviewViewControl_Impl::TQVNS_MivoPreviewViewControl_Impl;
};

class CQVNS_MivoWeedPreviewNSViewControl_Impl
    : public TQVNS_MivoPreviewViewControl_Impl<CQVNS_MivoWeedPreviewNSView> {
public:
    using TQVNS_MivoPreviewViewControl_Impl::TQVNS_MivoPreviewViewControl_Impl;
};

// The five attach functions differ only in the Bridge they pass, which settles the view class
// accepted. A null view stops before the attach call and gives false.
template <class Bridge>
bool AttachPreview(CQV_Control* pControl, QV_NATIVE_VIEW view)
{
    QV_RegisterPreviewViews();
    return view && QV_AttachOwnedBridge<Bridge, QV_PaintedControl>(pControl, view);
}

} // namespace

void QV_RegisterPreviewViews()
{
    // The initialiser runs at the first call only, so attaching can call this every time.
    static const bool s_Registered = [] {
        // These strings are what a layout names, so they have to stay as they are even if a class
        // here is renamed.
        QV_RegisterWidgetClass("CQVNS_MivoControlPreviewNSView",
                               [](QWidget* pParent) -> QWidget* { return new CQVNS_MivoControlPreviewNSView(pParent); });
        QV_RegisterWidgetClass("CQVNS_MivoObjectPreviewNSView",
                               [](QWidget* pParent) -> QWidget* { return new CQVNS_MivoObjectPreviewNSView(pParent); });
        QV_RegisterWidgetClass("CQVNS_MivoControlObjectPathPreviewNSView", [](QWidget* pParent) -> QWidget* {
            return new CQVNS_MivoControlObjectPathPreviewNSView(pParent);
        });
        QV_RegisterWidgetClass("CQVNS_MivoWeedPreviewNSView",
                               [](QWidget* pParent) -> QWidget* { return new CQVNS_MivoWeedPreviewNSView(pParent); });
        QV_RegisterWidgetClass("CQVNS_MivoTilePreviewNSView",
                               [](QWidget* pParent) -> QWidget* { return new CQVNS_MivoTilePreviewNSView(pParent); });
        return true;
    }();
    (void)s_Registered;
}

bool QV_AttachControlPreviewView(CQV_Control* pControl, QV_NATIVE_VIEW view)
{
    return AttachPreview<CQVNS_MivoControlPreviewNSViewControl_Impl>(pControl, view);
}

bool QV_AttachObjectPreviewView(CQV_Control* pControl, QV_NATIVE_VIEW view)
{
    return AttachPreview<CQVNS_MivoObjectPreviewNSViewControl_Impl>(pControl, view);
}

bool QV_AttachObjectPathPreviewView(CQV_Control* pControl, QV_NATIVE_VIEW view)
{
    return AttachPreview<CQVNS_MivoObjectPathPreviewNSViewControl_Impl>(pControl, view);
}

bool QV_AttachTilePreviewView(CQV_Control* pControl, QV_NATIVE_VIEW view)
{
    return AttachPreview<CQVNS_MivoTilePreviewNSViewControl_Impl>(pControl, view);
}

bool QV_AttachWeedPreviewView(CQV_Control* pControl, QV_NATIVE_VIEW view)
{
    return AttachPreview<CQVNS_MivoWeedPreviewNSViewControl_Impl>(pControl, view);
}

/*
 * Registers the image effect preview's view class, a plain painted view, and binds such a view to
 * its control; attaching registers the class first, even when a null control or view then makes it
 * fail.
 */
#include "app/bridges/CQV_MivoImageFxPreviewView.h"

#include "toolkit/ui/CQVNS_ColorPickerViews.h"
#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

void QV_RegisterImageFxPreviewView()
{
    static const bool s_Registered = [] {
        QV_RegisterWidgetClass("CQVNS_MivoImageFxPreviewNSView",
                               [](QWidget* pParent) -> QWidget* { return new CQVNS_PaintedView(pParent); });
        return true;
    }();
    (void)s_Registered;
}

bool QV_AttachImageFxPreviewView(CQV_Control* pControl, QV_NATIVE_VIEW view)
{
    QV_RegisterImageFxPreviewView();
    if (!pControl || !view)
        return false;
    return QV_AttachBridge<CQVNS_PaintedView_Impl>(pControl, view);
}

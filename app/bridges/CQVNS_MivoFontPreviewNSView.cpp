/*
 * Supplies the font preview grid's view and its bridge, building on the trace preview's view for
 * drawing and clicks, and registers the view class once under its name.
 */
#include "app/bridges/CQV_MivoFontPreviewViews.h"

#include "app/bridges/CQVNS_MivoAutotraceViews_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQVNS_NSView_Impl.h"

// The grid's view: the trace preview's copy of the visible part and click hand-over.
class CQVNS_MivoFontPreviewNSView : public CQVNS_MivoAutotracePreviewNSView {
public:
    explicit CQVNS_MivoFontPreviewNSView(QWidget* pParent = nullptr) : CQVNS_MivoAutotracePreviewNSView(pParent) {}
};

class CQVNS_MivoFontPreviewNSView_Impl : public TQVNS_MivoContentViewControl_Impl<CQVNS_MivoFontPreviewNSView> {
public:
    using TQVNS_MivoContentViewControl_Impl::TQVNS_MivoContentViewControl_Impl;
};

bool QV_AttachFontPreviewView(CQV_Control* pControl, QV_NATIVE_VIEW view)
{
    // The control must be a CQV_MivoAutotraceViewClient, the same client type the trace preview
    // uses, as the view inherits that one's behaviour.
    return QV_AttachOwnedBridge<CQVNS_MivoFontPreviewNSView_Impl, CQV_MivoAutotraceViewClient>(pControl, view);
}

void QV_RegisterFontPreviewViews()
{
    // Later calls find the static set and register nothing.
    static const bool s_Registered = [] {
        QV_RegisterWidgetClass("CQVNS_MivoFontPreviewNSView",
                               [](QWidget* pParent) -> QWidget* { return new CQVNS_MivoFontPreviewNSView(pParent); });
        return true;
    }();
    (void)s_Registered;
}

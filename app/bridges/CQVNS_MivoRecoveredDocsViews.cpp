/*
 * Builds on the trace preview's view to make a view that also tells its client when the pointer
 * has left. The view is registered under its class name, and a control is then attached to it
 * through a bridge typed for the same client interface the preview uses.
 */
#include "app/bridges/CQV_MivoRecoveredDocsViews.h"

#include <QEvent>
#include <QMouseEvent>

#include "app/bridges/CQVNS_MivoAutotraceViews_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQVNS_NSView_Impl.h"

// The grid's view: the trace preview's copy of the visible part and pointer hand-over;
// leaving the view clears the name and the blue frame.
class CQVNS_MivoRecoveredDocsNSView : public CQVNS_MivoAutotracePreviewNSView {
public:
    explicit CQVNS_MivoRecoveredDocsNSView(QWidget* pParent = nullptr) : CQVNS_MivoAutotracePreviewNSView(pParent) {}

protected:
    void leaveEvent(QEvent* pEvent) override
    {
        // The base handler runs first, so the move to (-1, -1) is the last thing this handler
        // reports. View coordinates start at 0, so that point lies on no part of the grid.
        CQVNS_MivoAutotracePreviewNSView::leaveEvent(pEvent);
        if (CQV_MivoAutotraceViewClient* client = Client())
            client->OnViewMouseMove(-1, -1);
    }
};

class CQVNS_MivoRecoveredDocsNSView_Impl : public TQVNS_MivoContentViewControl_Impl<CQVNS_MivoRecoveredDocsNSView> {
public:
    using TQVNS_MivoContentViewControl_Impl::TQVNS_MivoContentViewControl_Impl;
};

bool QV_AttachRecoveredDocsView(CQV_Control* pControl, QV_NATIVE_VIEW view)
{
    return QV_AttachOwnedBridge<CQVNS_MivoRecoveredDocsNSView_Impl, CQV_MivoAutotraceViewClient>(pControl, view);
}

void QV_RegisterRecoveredDocsViews()
{
    // A static local is initialised once, so repeated calls register the class a single time.
    static const bool s_Registered = [] {
        QV_RegisterWidgetClass("CQVNS_MivoRecoveredDocsNSView",
                               [](QWidget* pParent) -> QWidget* { return new CQVNS_MivoRecoveredDocsNSView(pParent); });
        return true;
    }();
    (void)s_Registered;
}

// Qt side of the batch FCM window: the drop view takes files from the desktop's
// drags and hands every local file, in order, to the window's dialog.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "app/bridges/CQV_MivoBatchFcmWindow.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_Dialog.h"

namespace {

CQV_Dialog* DialogOf(QWidget* pWidget)
{
    auto* window = pWidget ? dynamic_cast<CQVNS_DialogWindow*>(pWidget->window()) : nullptr;
    return window && window->m_pController ? window->m_pController->m_pCPPDlg : nullptr;
}

} // namespace

class CQVNS_MivoBatchFcmNSView : public QWidget {
public:
    explicit CQVNS_MivoBatchFcmNSView(QWidget* pParent) : QWidget(pParent) { setAcceptDrops(true); }

protected:
    void dragEnterEvent(QDragEnterEvent* pEvent) override
    {
        if (pEvent->mimeData()->hasUrls())
            pEvent->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* pEvent) override { pEvent->acceptProposedAction(); }
    void dropEvent(QDropEvent* pEvent) override
    {
        // A drag that started in this window is no file from outside.
        auto* source = qobject_cast<QWidget*>(pEvent->source());
        if (source && source->window() == window())
            return;
        CQV_Dialog* dialog = DialogOf(this);
        if (!dialog)
            return;
        pEvent->acceptProposedAction();
        for (const QUrl& url : pEvent->mimeData()->urls())
            if (url.isLocalFile())
                dialog->OnDropFile(CQV_Path(url.toLocalFile().toUtf8().constData()));
    }
};

class CQVNS_MivoBatchFcmWindowController : public CQVNS_WindowController {
public:
    void WindowDidLoad() override
    {
        // The whole window takes drops, not only the drop view.
        if (CQVNS_DialogWindow* window = GetWindow())
            window->SetAcceptsFileDrops(true);
        CQVNS_WindowController::WindowDidLoad();
    }
};

void QV_RegisterBatchFcmWindow()
{
    static const bool s_Registered = [] {
        QV_RegisterWindowController("CQVNS_MivoBatchFcmWindowController", [] {
            return static_cast<CQVNS_WindowController*>(new CQVNS_MivoBatchFcmWindowController);
        });
        QV_RegisterWidgetClass("CQVNS_MivoBatchFcmNSView",
                               [](QWidget* pParent) -> QWidget* { return new CQVNS_MivoBatchFcmNSView(pParent); });
        return true;
    }();
    (void)s_Registered;
}

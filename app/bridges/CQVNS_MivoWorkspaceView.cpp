/*
 * Keeps a set of the addresses of views that are constructed and not yet destroyed, so that an
 * opaque handle can be checked before it is cast and deleted. The constructor adds the address and
 * the destructor removes it, so views made from a layout count as well as those from the create
 * function.
 */
#include "app/bridges/CQVNS_MivoWorkspaceView.h"

#include <set>

#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "app/bridges/CQV_MivoWorkspaceView.h"

namespace {

std::set<const void*>& LiveWorkspaceViews()
{
    static std::set<const void*> s_Views;
    return s_Views;
}

QWidget* MakeWorkspaceView(QWidget* pParent)
{
    return new CQVNS_MivoWorkspaceView(pParent);
}

} // namespace

CQVNS_MivoWorkspaceView::CQVNS_MivoWorkspaceView(QWidget* pParent) : QWidget(pParent)
{
    static const bool s_Registered = [] {
        // Layouts of the main window may name the class.
        QV_RegisterWidgetClass("CQVNS_MivoWorkspaceView", &MakeWorkspaceView);
        return true;
    }();
    (void)s_Registered;
    LiveWorkspaceViews().insert(this);
}

CQVNS_MivoWorkspaceView::~CQVNS_MivoWorkspaceView()
{
    LiveWorkspaceViews().erase(this);
}

QV_NATIVE_VIEW QV_CreateWorkspaceView(QV_NATIVE_VIEW parent)
{
    return new CQVNS_MivoWorkspaceView(static_cast<QWidget*>(parent));
}

bool QV_IsLiveWorkspaceView(QV_NATIVE_VIEW view)
{
    // Only the address is compared and the view is not read, so a handle to a view already deleted
    // gives false.
    return view && LiveWorkspaceViews().count(view) > 0;
}

void QV_DestroyWorkspaceView(QV_NATIVE_VIEW view)
{
    if (QV_IsLiveWorkspaceView(view))
        delete static_cast<CQVNS_MivoWorkspaceView*>(view);
}

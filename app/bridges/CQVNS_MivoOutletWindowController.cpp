/*
 * Names the bound outlets of a dialog's window as text; a null dialog, another kind of bridge or
 * another kind of controller each gives an empty string.
 */
#include "app/bridges/CQVNS_MivoOutletWindowController_p.h"

#include "app/bridges/CQV_MivoWindowOutlets.h"
#include "toolkit/ui/CQV_Dialog.h"

std::string QV_BoundWindowOutlets(CQV_Dialog* pDialog)
{
    CQVNS_Dialog_Impl* impl = pDialog ? pDialog->GetDialogImpl() : nullptr;
    auto* window = impl ? dynamic_cast<CQVNS_Window_Impl*>(impl) : nullptr;
    auto* controller = window ? dynamic_cast<CQVNS_MivoOutletWindowController*>(window->GetWindowController())
                              : nullptr;
    return controller ? controller->BoundOutlets() : std::string();
}

/*
 * Opens the effect windows and the puzzle and QR code generators for the current page. A menu code
 * goes to the registered factory, which returns a dialog and writes its kind; the kind then
 * decides whether the image or the object effect path runs it. RunFxDialogModal uses the same kind
 * to find the window's name and number in the table, so the factory's kinds and the table rows
 * must agree. Without a registered factory no effect window opens, while the two generators need
 * only a page.
 */
#include <cstdint>

#include "app/document/CQV_MivoData.h"
#include "app/records/Mivo_HookLog.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "app/ui/effects/CQV_MivoPuzzleGeneratorDialog.h"
#include "app/ui/effects/CQV_MivoQRCodeGeneratorDialog.h"

namespace {

struct WorkspaceEffectWindow {
    int kind;
    const char* name;
    // Rows that give no number of their own get this one.
    int64_t number = 2982;
};

// Kind 9 is not used; 16 (nesting) is opened by its own command, without a selection.
constexpr WorkspaceEffectWindow kWorkspaceEffectWindows[] = {
    {1, "CQVNS_MivoFx3dRotateWindowController"},
    {2, "IDD_TOOLS_FX_ARCH"},
    {3, "CQVNS_MivoFxBarrelDistortionWindowController"},
    {4, "CQVNS_MivoFxBridgeWarpWindowController"},
    {5, "CQVNS_MivoFxBulgeWindowController"},
    {6, "CQVNS_MivoFxCastShadowWindowController"},
    {7, "CQVNS_MivoFxDropShadowWindowController"},
    {8, "IDD_TOOLS_FX_PERSPECTIVE"},
    {10, "IDD_TOOLS_FX_RANDOMEDGE"},
    {11, "IDD_TOOLS_FX_SPHERICALMAP"},
    {12, "CQVNS_MivoFxTitleCrawlWindowController"},
    {13, "CQVNS_MivoFxTunaCanWindowController"},
    {14, "CQVNS_MivoFxWaveWindowController"},
    {15, "CQVNS_MivoFxWrapperWindowController"},
    {16, "CQVNS_MivoFxNestWindowController", 2230},
    {QV_IMAGE_FX_KIND_BASE + 1, "IDD_IMAGE_FX_BLACKWHITE", 2215},
    {QV_IMAGE_FX_KIND_BASE + 2, "IDD_IMAGE_FX_BRIGHTNESS", 2215},
    {QV_IMAGE_FX_KIND_BASE + 3, "IDD_IMAGE_FX_GRAYSCALE", 2215},
    {QV_IMAGE_FX_KIND_BASE + 4, "IDD_IMAGE_FX_HALFTONE", 2215},
};

// Gives null for a kind without a row, such as 9, so callers test the result. The pointer refers
// to the constant table and stays valid.
const WorkspaceEffectWindow* FindWorkspaceEffectWindow(int kind)
{
    for (const WorkspaceEffectWindow& w : kWorkspaceEffectWindows)
        if (w.kind == kind)
            return &w;
    return nullptr;
}

} // namespace

// The kind the factory writes is dropped here, so the caller gets the dialog alone. A missing
// factory is reported through Mivo_HookEmpty and gives null.
CQV_Dialog* Mivo_NewFactoryEffectDialog(CQV_MivoWorkspaceUI* pWorkspace, uint64_t command)
{
    int kind = 0;
    const Mivo_NewEffectDialogFn factory = Mivo_GetEffectDialogFactory();
    if (!factory) {
        Mivo_HookEmpty("effect dialogs");
        return nullptr;
    }
    return factory(pWorkspace, command, &kind);
}

const char* Mivo_EffectDialogWindowName(int kind)
{
    const WorkspaceEffectWindow* w = FindWorkspaceEffectWindow(kind);
    return w ? w->name : nullptr;
}

void CQV_MivoWorkspaceUI::RunEffectCommand(uint64_t command)
{
    CQV_MivoPage* page = GetCurrentPage();
    // The effects act on a selection; the menu offers them only with one.
    const Mivo_NewEffectDialogFn factory = Mivo_GetEffectDialogFactory();
    if (!factory || !page || page->m_Selection.GetCount() == 0)
        return;
    int kind = 0;
    CQV_Dialog* dialog = factory(this, command, &kind);
    // Image effects lie above the base, which is taken off again: base + 2 runs as image effect 2.
    // Smaller kinds pass unchanged.
    if (dialog && kind > QV_IMAGE_FX_KIND_BASE)
        RunImageFxDialog(dialog, kind - QV_IMAGE_FX_KIND_BASE);
    else if (dialog)
        RunFxDialog(dialog, kind);
}

// Needs a page but no selection, unlike RunEffectCommand, and asks the factory for the fixed code
// 'mONs'.
void CQV_MivoWorkspaceUI::ShowFxNest()
{
    const Mivo_NewEffectDialogFn factory = Mivo_GetEffectDialogFactory();
    if (!factory || !GetCurrentPage())
        return;
    int kind = 0;
    CQV_Dialog* dialog = factory(this, QV_FourCC("mONs"), &kind);
    if (dialog)
        RunFxDialog(dialog, kind);
}

void CQV_MivoWorkspaceUI::ShowPuzzleGenerator()
{
    // The page is tested before the dialog is created, so nothing is allocated when there is none.
    if (GetCurrentPage())
        RunObjectWindow(new CQV_MivoPuzzleGeneratorDialog(this), "CQVNS_MivoPuzzleGeneratorWindowController", 2983);
}

void CQV_MivoWorkspaceUI::ShowQRCodeGenerator()
{
    if (GetCurrentPage())
        RunObjectWindow(new CQV_MivoQRCodeGeneratorDialog(this), "CQVNS_MivoQRCodeWindowController", 2231);
}

// Expects the full kind, with the base still added for image effects; base + 2 finds the
// brightness row. A result of 0 also stands for a null dialog or a kind without a row.
int64_t CQV_MivoWorkspaceUI::RunFxDialogModal(CQV_Dialog* pDialog, int kind)
{
    if (!pDialog)
        return 0;
    int64_t result = 0;
    if (const WorkspaceEffectWindow* w = FindWorkspaceEffectWindow(kind))
        result = pDialog->DoModal(QV_GetAppInstance(), w->name, GetParentWindow(), w->number, nullptr);
    // The dialog is deleted even when no row matched and it never opened, so the caller must not
    // use pDialog afterwards.
    QV_DeleteDialog(pDialog);
    return result;
}

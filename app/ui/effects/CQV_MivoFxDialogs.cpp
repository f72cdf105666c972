/*
 * Turns a four-character effect command into a newly allocated dialog working on the current page.
 * Image effects are asked first, and the remaining commands run through one chain of comparisons
 * that picks a dialog class. The installer hands this lookup to the workspace as a function
 * pointer, so a dialog is built when the factory is called and not at installation.
 */
#include "app/ui/effects/CQV_MivoFxDialogs.h"

#include "app/document/CQV_MivoPage.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/effects/CQV_MivoFx3dRotate.h"
#include "app/ui/effects/CQV_MivoFxArch.h"
#include "app/ui/effects/CQV_MivoFxBarrelDistortion.h"
#include "app/ui/effects/CQV_MivoFxBridgeWarp.h"
#include "app/ui/effects/CQV_MivoFxBulge.h"
#include "app/ui/effects/CQV_MivoFxCastShadow.h"
#include "app/ui/effects/CQV_MivoFxDropShadow.h"
#include "app/ui/effects/CQV_MivoFxExtrude.h"
#include "app/ui/effects/CQV_MivoFxDialog_Nest.h"
#include "app/ui/effects/CQV_MivoFxRandomEdge.h"
#include "app/ui/effects/CQV_MivoFxTunaCan.h"
#include "app/ui/effects/CQV_MivoFxWave.h"
#include "app/ui/effects/CQV_MivoFxWrapper.h"
#include "app/ui/effects/CQV_MivoImageFxDialog.h"

CQV_Dialog* Mivo_NewEffectDialog(CQV_MivoWorkspaceHost* pWorkspace, uint64_t command, int* pKind)
{
    CQV_MivoPage* page = pWorkspace ? pWorkspace->GetCurrentPage() : nullptr;
    if (!page)
        return nullptr;
    // This is the address of the page's own selection, not a copy, so the page has to outlive any
    // dialog that keeps the pointer.
    CQV_MivoSelection* selection = &page->m_Selection;
    if (CQV_MivoImageFxDialog* image = Mivo_NewImageEffectDialog(pWorkspace, command)) {
        // Image kinds are counted from their own base: an image dialog of kind 3 is reported as
        // QV_IMAGE_FX_KIND_BASE + 3, while the dialogs below report their kind unchanged.
        if (pKind)
            *pKind = QV_IMAGE_FX_KIND_BASE + image->GetKind();
        return image;
    }
    CQV_MivoFxDialog* dialog = nullptr;
    // The codes are compared exactly, case included: "mO3r" opens the rotation and "mO3d" the
    // extrusion, which takes the page instead of its selection.
    if (command == QV_FourCC("mOAr"))
        dialog = new CQV_MivoFxDialog_Arch(pWorkspace, selection);
    else if (command == QV_FourCC("mOBr"))
        dialog = new CQV_MivoFxDialog_BarrelDistortion(pWorkspace, selection);
    else if (command == QV_FourCC("mOSm"))
        dialog = new CQV_MivoFxDialog_SphericalMap(pWorkspace, selection);
    else if (command == QV_FourCC("mOWv"))
        dialog = new CQV_MivoFxDialog_Wave(pWorkspace, selection);
    else if (command == QV_FourCC("mOTc"))
        dialog = new CQV_MivoFxDialog_TitleCrawl(pWorkspace, selection);
    else if (command == QV_FourCC("mObW"))
        dialog = new CQV_MivoFxDialog_BridgeWarp(pWorkspace, selection);
    else if (command == QV_FourCC("mOBl"))
        dialog = new CQV_MivoFxDialog_Bulge(pWorkspace, selection);
    else if (command == QV_FourCC("mO3r"))
        dialog = new CQV_MivoFxDialog_3dRotate(pWorkspace, selection);
    else if (command == QV_FourCC("mOPr"))
        dialog = new CQV_MivoFxDialog_Perspective(pWorkspace, selection);
    else if (command == QV_FourCC("mOWr"))
        dialog = new CQV_MivoFxDialog_Wrapper(pWorkspace, selection);
    else if (command == QV_FourCC("mORe"))
        dialog = new CQV_MivoFxDialog_RandomEdge(pWorkspace, selection);
    else if (command == QV_FourCC("mOTu"))
        dialog = new CQV_MivoFxDialog_TunaCan(pWorkspace, selection);
    else if (command == QV_FourCC("mOcs"))
        dialog = new CQV_MivoFxDialog_CastShadow(pWorkspace, selection);
    else if (command == QV_FourCC("mOds"))
        dialog = new CQV_MivoFxDialog_DropShadow(pWorkspace, selection);
    else if (command == QV_FourCC("mO3d"))
        dialog = new CQV_MivoFxExtrudeDialog(pWorkspace, page);
    else if (command == QV_FourCC("mONs"))
        dialog = new CQV_MivoFxDialog_Nest(pWorkspace, selection);
    // A command that matched nothing leaves *pKind as the caller had it, so test the returned
    // pointer before reading the kind.
    if (dialog && pKind)
        *pKind = dialog->GetKind();
    return dialog;
}

void Mivo_InstallEffectDialogs()
{
    Mivo_SetEffectDialogFactory(&Mivo_NewEffectDialog);
}

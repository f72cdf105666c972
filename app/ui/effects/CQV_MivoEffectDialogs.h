#pragma once
// The effect windows that the workspace's factories create: lattice, rhinestone,
// shadow layer, duplicate and simplify. The least the workspace needs: each is
// constructed with the workspace and the selection, page or object list it edits.

#include "app/ui/host/CQV_MivoWorkspaceWindow.h"

class CQV_MivoObjectRoot;
class CQV_MivoWorkspaceHost;

#include "app/ui/effects/CQV_MivoLatticeDialog.h"

#include "app/ui/effects/CQV_MivoRhinestoneDialog.h"

#include "app/ui/effects/CQV_MivoShadowLayerDialog.h"

#include "app/ui/effects/CQV_MivoDuplicateDialog.h"

#include "app/ui/effects/CQV_MivoSimplifyDialog.h"

#include "app/ui/effects/CQV_MivoObjectOnPathDialog.h"

#include "app/ui/effects/CQV_MivoPierceDialog.h"

// The windows the workspace runs itself for the object effects; until their views
// exist they only know the workspace and the page or selection they edit.
class CQV_MivoLineFillDialog : public CQV_MivoSelectionWindow {
public:
    using CQV_MivoSelectionWindow::CQV_MivoSelectionWindow;
};

class CQV_MivoKnockoutDialog : public CQV_MivoSelectionWindow {
public:
    using CQV_MivoSelectionWindow::CQV_MivoSelectionWindow;
};


// The font preview of the selected text objects.
class CQV_MivoFontPreviewDialog : public CQV_MivoSelectionWindow {
public:
    using CQV_MivoSelectionWindow::CQV_MivoSelectionWindow;
};

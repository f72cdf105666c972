#pragma once
// The effect windows that the workspace's factories create: lattice, rhinestone,
// shadow layer, duplicate, simplify, object on path, line fill, knockout and
// pierce. The least the workspace needs: each is constructed with the workspace and
// the selection, page or object list it edits.

#include "app/ui/host/CQV_MivoWorkspaceWindow.h"

class CQV_MivoObjectRoot;
class CQV_MivoWorkspaceHost;

#include "app/ui/effects/CQV_MivoLatticeDialog.h"

#include "app/ui/effects/CQV_MivoRhinestoneDialog.h"

#include "app/ui/effects/CQV_MivoShadowLayerDialog.h"

#include "app/ui/effects/CQV_MivoDuplicateDialog.h"

#include "app/ui/effects/CQV_MivoSimplifyDialog.h"

#include "app/ui/effects/CQV_MivoObjectOnPathDialog.h"

#include "app/ui/effects/CQV_MivoLineFillDialog.h"

#include "app/ui/effects/CQV_MivoKnockoutDialog.h"

#include "app/ui/effects/CQV_MivoPierceDialog.h"



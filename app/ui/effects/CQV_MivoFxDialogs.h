#pragma once
// The effect dialogs the workspace's effect commands open.

#include <cstdint>

class CQV_Dialog;
class CQV_MivoWorkspaceHost;

// A new dialog for the command on the current page's selection, with its kind;
// null for a command without a dialog here.
CQV_Dialog* Mivo_NewEffectDialog(CQV_MivoWorkspaceHost* pWorkspace, uint64_t command, int* pKind);
// Installs Mivo_NewEffectDialog as the workspace's effect factory; once at start-up.
void Mivo_InstallEffectDialogs();

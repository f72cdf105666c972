#pragma once
// The warning shown when a library folder is added as a shortcut to another folder:
// what a shortcut is, and a box to not be told again (the setting "shortcut_warn",
// kept with the other preferences).

#include <cstdint>

#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoShortcutWarningDialog : public CQV_Dialog {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoShortcutWarningWindowController";
    static constexpr int64_t kDialogNumber = 2238;

    bool OnInitDialog() override;
    // OK keeps the warning on unless the box is ticked; nothing else is answered.
    int OnCommand(uint64_t command, int64_t* pResult) override;

    CQV_ControlCheckBox m_checkDontShow; // 'cDon'
};

// Runs the warning over the parent while the setting asks for it; answers whether it
// was shown.
bool Mivo_ShowShortcutWarning(void* pParent);

// The library's add-folder window shows the warning through this.
void Mivo_InstallShortcutWarning();

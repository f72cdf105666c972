#pragma once
// A small window that picks the current cutter from the user's list, with a way
// into the cutter manager to change the list first.

#include <cstdint>

#include "app/ui/host/CQV_MivoWorkspaceWindow.h"
#include "toolkit/ui/CQV_ControlDropList.h"

class CQV_MivoChooseCutterDialog : public CQV_MivoWorkspaceWindow {
public:
    static constexpr const char* kController = "CQVNS_MivoChooseCutterWindowController";

    explicit CQV_MivoChooseCutterDialog(CQV_MivoWorkspaceHost* pWorkspace) : CQV_MivoWorkspaceWindow(pWorkspace) {}

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    // The prompt, then every cutter of the user's list, the current one selected.
    void FillMachines();
    void OnManage();
    void OnOk();

    CQV_ControlDropList m_comboMachines;  // 'mMac'
};

#pragma once
// Asks which package files that already exist may be replaced: one checked row per
// item; Replace gives each item its row's check as its write flag.

#include <cstdint>
#include <vector>

#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlListView.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoOnlineAccount;
class CQV_MivoPublishData;

class CQV_MivoPublishReplaceDialog : public CQV_Dialog {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoPublishReplaceWindowController";
    static constexpr int64_t kDialogId = 2191;

    CQV_MivoPublishReplaceDialog(CQV_MivoPublishData* pData, const std::vector<size_t>& indices,
                                 CQV_MivoOnlineAccount* pAccount);

    bool AttachControls() override;
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    CQV_ControlListView m_lvItems;
    CQV_ControlButton m_buttonReplace;
    CQV_ControlButton m_buttonCancel;

private:
    CQV_MivoPublishData* m_pData;
    std::vector<size_t> m_Indices;
    CQV_MivoOnlineAccount* m_pAccount;
};

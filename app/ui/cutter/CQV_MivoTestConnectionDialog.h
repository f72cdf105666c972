#pragma once
// The window that asks before a connection test moves the cutter's head: OK ends
// it with 'ok  ', Cancel with 'not!'.

#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoTestConnectionDialog : public CQV_Dialog {
public:
    static constexpr const char* kController = "CQVNS_MivoTestConnectionWindowController";
    static constexpr int64_t kParameter = 2938;

    int OnCommand(uint64_t command, int64_t* pResult) override
    {
        if (command == QV_FourCC("ok  ") || command == QV_FourCC("not!")) {
            EndDialog(int64_t(command));
            return 1;
        }
        return CQV_Dialog::OnCommand(command, pResult);
    }
};

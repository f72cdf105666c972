#pragma once
// The warning before printing registration marks that lie outside the paper's
// printable area: print anyway ('ok  ') or cancel ('not!').

#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoRegMarksOutBoundsDialog : public CQV_Dialog {
public:
    static constexpr const char* kController = "CQVNS_MivoWarnRegMarksOutBoundsWindowController";
    static constexpr int64_t kParameter = 2940;

    // Runs the warning modally; 'ok  ' to print, 'not!' or 0 (window closed) not to.
    int64_t Run();

    bool OnInitDialog() override { return true; }
    int OnCommand(uint64_t command, int64_t* pResult) override;
};

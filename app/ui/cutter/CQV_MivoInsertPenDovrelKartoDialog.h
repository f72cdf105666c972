#pragma once
// The Dovrel Karto's prompt to put in the pen of the next colour, with the speed and
// pressure the pen is drawn with.

#include <cstdint>

#include "app/ui/cutter/CQV_MivoCutSettingsMaterialControls.h"
#include "app/ui/cutter/CQV_MivoInsertPenDialog.h"

class CQV_MivoCutter;
class CQV_MivoData;

class CQV_MivoInsertPenDovrelKartoDialog : public CQV_MivoInsertPenDialog, public CQV_MivoCutSettingsMaterialControls {
public:
    // The Karto's speed steps and pressure steps.
    static constexpr int64_t kSpeedMin = 1, kSpeedMax = 9, kPressureMin = 1, kPressureMax = 6;

    CQV_MivoInsertPenDovrelKartoDialog(const CQV_MivoPen* pPen, CQV_MivoData* pDocument, CQV_MivoCutter* pCutter);

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    virtual void LoadControls() { LoadFromSettings(); }
    bool SaveControls() override { return SaveToSettings(); }
};

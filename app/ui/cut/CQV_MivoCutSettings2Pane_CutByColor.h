#pragma once
// The Cut-by-colour tab of the tabbed cut settings window: whether the cut's objects
// are grouped by fill or by outline colour, whether the included colours go out as one
// job or as one job per colour (with a stop for the material between them), and the
// colour list that includes, excludes and orders the colours.

#include <cstdint>

#include "app/ui/cut/CQV_MivoControlCutColors.h"
#include "app/ui/cut/CQV_MivoCutSettings2Panes.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlScrollView.h"

class CQV_MivoCutSettings2Pane_CutByColor : public CQV_MivoCutSettings2PaneBase {
public:
    static constexpr const char* kController = "CQVNS_MivoCutSettingsPane_CutByColorViewController";
    // Items of the colour-jobs list: one job per colour, all colours in one job.
    enum { kJobsPerColour = 0, kJobsAllInOne = 1 };
    // Items of the grouping list.
    enum { kGroupByFill = 0, kGroupByStroke = 1 };

    explicit CQV_MivoCutSettings2Pane_CutByColor(CQV_MivoCutSettings2Dialog* pDialog);
    ~CQV_MivoCutSettings2Pane_CutByColor() override;

    bool OnInitDialog() override;
    bool LoadFromSettings() override;
    // False, after telling the user, when no colour is included.
    bool SaveToSettings() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    CQV_ControlDropList m_comboCutColors;
    CQV_ControlDropList m_comboCutColorsUse;
    CQV_MivoControlCutColors m_controlCutColorsView;
    CQV_ControlScrollView m_controlCutColorsScrollView;
    CQV_ControlCheckBox m_checkCheckUncheckAll;

private:
    void StoreColourJobs();
};

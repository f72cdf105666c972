#pragma once
// The Layers tab of the tabbed cut settings window: the cut's objects grouped by
// their material preset, each group included or left out, ordered by dragging and
// given another preset; and whether the groups go out as one job each or, for
// cutters that change presets inside a job, as one job.

#include <cstdint>

#include "app/ui/cut/CQV_MivoControlCutLayers.h"
#include "app/ui/cut/CQV_MivoCutSettings2Panes.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlScrollView.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

class CQV_MivoCutter;

class CQV_MivoCutSettings2Pane_Layers : public CQV_MivoCutSettings2PaneBase {
public:
    static constexpr const char* kController = "CQVNS_MivoCutSettingsPane_LayersViewController";

    explicit CQV_MivoCutSettings2Pane_Layers(CQV_MivoCutSettings2Dialog* pDialog);
    ~CQV_MivoCutSettings2Pane_Layers() override;

    bool OnInitDialog() override;
    bool LoadFromSettings() override;
    bool SaveToSettings() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    // The list reports the pressed group (or none) before it acts on the press.
    virtual void OnLayerSelected(CQV_MivoControlCutLayers::GROUP* pGroup);

    CQV_ControlDropList m_comboCutLayers;             // 'mLlv'
    CQV_ControlDropList m_comboCutLayersOrder;        // 'mLlo'
    CQV_MivoControlCutLayers m_controlCutLayersView;  // 'uLlv'
    CQV_ControlScrollView m_controlCutLayersScrollView;  // 'uLls'
    CQV_ControlStaticText m_staticPreset;             // 'sLps'
    CQV_ControlDropList m_comboPreset;                // 'mLps'
    CQV_ControlButton m_editPreset;                   // 'bLps'
    CQV_ControlCheckBox m_checkUsePresets;            // 'cLps'
    CQV_ControlCheckBox m_checkAll;                   // 'cCha'
    // The cutter changes presets inside a job, so the groups may go out as one.
    bool m_bSingleJob = false;

private:
    CQV_MivoCutter* Cutter() const;
    void SelectPresetOf(const CQV_MivoControlCutLayers::GROUP* pGroup);
    void EnableWithPresets(bool on, bool presetControls);
    void OnPresetChosen();
    void OnEditPreset();
    // The selected group after its preset changed: it joins the group of that preset.
    void RegroupSelected();
};

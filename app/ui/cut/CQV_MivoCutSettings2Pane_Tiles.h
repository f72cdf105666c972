#pragma once
// The Tiles pane of the tabbed cut settings window: cutting in tiles on or off, and
// which tiles of the current page are cut, picked in a list or in a preview.

#include <cstdint>

#include "app/ui/cut/CQV_MivoControlCutTilePreview.h"
#include "app/ui/cut/CQV_MivoControlCutTiles.h"
#include "app/ui/cut/CQV_MivoCutSettings2Panes.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlScrollView.h"

class CQV_MivoCutSettings2Pane_Tiles : public CQV_MivoCutSettings2PaneBase {
public:
    explicit CQV_MivoCutSettings2Pane_Tiles(CQV_MivoCutSettings2Dialog* pDialog);
    ~CQV_MivoCutSettings2Pane_Tiles() override;

    bool OnInitDialog() override;
    bool LoadFromSettings() override;
    // Never vetoes: the option goes to the preferences and to the job list.
    bool SaveToSettings() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    // The tile list calls it after every press on a row.
    virtual void RefreshTilePreview();
    void OnTileClicked(CQV_MivoTilingData_Tile* pTile);

    CQV_MivoControlCutTiles m_controlCutTilesView;
    CQV_ControlScrollView m_controlCutTilesScrollView;
    CQV_MivoControlCutTilePreview m_controlCutTilesPreview;
    CQV_ControlCheckBox m_checkCutTiles;
    CQV_ControlCheckBox m_checkCheckUncheckAll;
    CQV_ControlButton m_buttonEditTiles;

private:
    // Opens the tiling window on the current page's layout.
    void EditTiles();
    void OnCutTiles();
    void OnCheckAll();
    void ShowTileControls(bool show);
    void RefreshTiles();
};

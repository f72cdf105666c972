#pragma once
// The Layers, Cut-by-colour, Extras and Tiles panes of the tabbed cut settings
// window, as far as the window needs them: built with the window, loaded and
// stored with it. Their controls and layouts come with their own work; until
// then they have no view and keep what the preferences say.

#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoCutSettings2Dialog;

class CQV_MivoCutSettings2PaneBase : public CQV_Dialog {
public:
    explicit CQV_MivoCutSettings2PaneBase(CQV_MivoCutSettings2Dialog* pDialog);
    // False keeps the window open; the pane has told the user why.
    virtual bool LoadFromSettings() { return true; }
    virtual bool SaveToSettings() { return true; }
    // A pane with controls of its own keeps its tab in the window.
    virtual bool ShowsTab() const { return false; }

    CQV_MivoCutSettings2Dialog* m_pCutDialog;  // not owned
};

class CQV_MivoCutSettings2Pane_Layers : public CQV_MivoCutSettings2PaneBase {
public:
    using CQV_MivoCutSettings2PaneBase::CQV_MivoCutSettings2PaneBase;
};

class CQV_MivoCutSettings2Pane_CutByColor : public CQV_MivoCutSettings2PaneBase {
public:
    using CQV_MivoCutSettings2PaneBase::CQV_MivoCutSettings2PaneBase;
};

class CQV_MivoCutSettings2Pane_Weed : public CQV_MivoCutSettings2PaneBase {
public:
    using CQV_MivoCutSettings2PaneBase::CQV_MivoCutSettings2PaneBase;
};

// The Tiles pane has its own files.
#include "app/ui/CQV_MivoCutSettings2Pane_Tiles.h"

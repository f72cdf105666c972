#pragma once
// The Extras pane of the tabbed cut settings window, as far as the window needs
// it: built with the window, loaded and stored with it. Its controls and layout
// come with its own work; until then it has no view and keeps what the
// preferences say. The Layers, Cut-by-colour and Tiles panes have their own files.

#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoCutSettings2Dialog;

class CQV_MivoCutSettings2PaneBase : public CQV_Dialog {
public:
    explicit CQV_MivoCutSettings2PaneBase(CQV_MivoCutSettings2Dialog* pDialog);
    // False keeps the window open; the pane has told the user why.
    virtual bool LoadFromSettings() { return true; }
    virtual bool SaveToSettings() { return true; }

    CQV_MivoCutSettings2Dialog* m_pCutDialog;  // not owned
};

class CQV_MivoCutSettings2Pane_Weed : public CQV_MivoCutSettings2PaneBase {
public:
    using CQV_MivoCutSettings2PaneBase::CQV_MivoCutSettings2PaneBase;
};

// The Tiles pane has its own files.
#include "app/ui/cut/CQV_MivoCutSettings2Pane_Tiles.h"

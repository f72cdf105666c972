#pragma once
// Names a new holder preset (the blade offset and overcut of a tool) and stores it
// in the cutter's holder presets; a name already in use is replaced only when the
// user confirms. The dialog owns the new preset until it is stored.

#include <cstdint>

#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoBladePreset;
class CQV_MivoBladePresetManager;
class CQV_MivoCutter;
class CQV_MivoData;

class CQV_MivoCutAddBladePreset4Dialog : public CQV_Dialog {
public:
    static constexpr const char* kController = "CQVNS_MivoCutAddBladePresetWindowController";
    static constexpr int64_t kDialogNumber = 2986;

    // Takes the new preset over.
    CQV_MivoCutAddBladePreset4Dialog(CQV_MivoData* pDocument, CQV_MivoCutter* pCutter,
                                     CQV_MivoBladePresetManager* pManager, CQV_MivoBladePreset* pPreset);
    ~CQV_MivoCutAddBladePreset4Dialog() override;
    CQV_MivoCutAddBladePreset4Dialog(const CQV_MivoCutAddBladePreset4Dialog&) = delete;
    CQV_MivoCutAddBladePreset4Dialog& operator=(const CQV_MivoCutAddBladePreset4Dialog&) = delete;

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    // Stores the preset under the typed name; false leaves the window open, the
    // reason shown or the replacement declined.
    virtual bool StorePreset();

    // Null once the manager holds the preset (or its values went into one of the same name).
    CQV_MivoBladePreset* GetPreset() const { return m_pPreset; }

    CQV_ControlEditBox m_editName;           // 'eNam'
    CQV_ControlStaticText m_staticTypeLabel;  // 'sTyL'
    CQV_ControlStaticText m_staticType;       // 'sTyp'
    CQV_ControlDropList m_comboType;          // 'mTyp'
    CQV_ControlStaticText m_staticBladeOffsetLabel;  // 'sBlL'
    CQV_ControlStaticText m_staticBladeOffset;       // 'sBlo'
    CQV_ControlStaticText m_staticOvercutLabel;      // 'sOvL'
    CQV_ControlStaticText m_staticOvercut;           // 'sOvr'
    CQV_MivoData* m_pDocument;                // not owned
    CQV_MivoCutter* m_pCutter;                // not owned
    CQV_MivoBladePresetManager* m_pManager;   // not owned
    CQV_MivoBladePreset* m_pPreset;           // owned until stored
};

// Runs the dialog over the host window for a new preset that it takes over; the
// answer is 'ok  ' when the manager holds the preset's values.
int64_t Mivo_RunAddBladePresetDialog(CQV_Dialog* pHost, CQV_MivoData* pDocument, CQV_MivoCutter* pCutter,
                                     CQV_MivoBladePresetManager* pManager, CQV_MivoBladePreset* pPreset);

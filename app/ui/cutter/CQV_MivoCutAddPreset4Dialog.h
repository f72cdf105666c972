#pragma once
// Names a new material preset that the tool controls built from their current
// values and chooses which of those values it keeps. The preset joins the cutter's
// user presets, or replaces the user preset of that name after a question, and the
// presets file is written. The dialog owns the new preset until it is stored.

#include <cstdint>

#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoCutMaterialPreset;
class CQV_MivoCutMaterialPresetManager;
class CQV_MivoCutter;
class CQV_MivoData;

class CQV_MivoCutAddPreset4Dialog : public CQV_Dialog {
public:
    static constexpr const char* kController = "CQVNS_MivoCutAddPresetWindowController";
    static constexpr int64_t kDialogNumber = 2148;

    // Takes the new preset over.
    CQV_MivoCutAddPreset4Dialog(CQV_MivoData* pDocument, CQV_MivoCutter* pCutter,
                                CQV_MivoCutMaterialPresetManager* pManager, CQV_MivoCutMaterialPreset* pPreset);
    ~CQV_MivoCutAddPreset4Dialog() override;
    CQV_MivoCutAddPreset4Dialog(const CQV_MivoCutAddPreset4Dialog&) = delete;
    CQV_MivoCutAddPreset4Dialog& operator=(const CQV_MivoCutAddPreset4Dialog&) = delete;

    bool AttachControls() override;
    bool InitControls() override { return true; }
    virtual bool LoadFromSettings();
    // The OK step; false keeps the window open (the reason shown, or a question asked).
    virtual bool SaveToSettings();
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    virtual void EndWithResult(int64_t code);
    // The answer to the replace question; 'ok  ' gives the user preset of the name the new values.
    virtual void OnReplaceAnswered(uint64_t answer);

    // Null once the manager holds the preset or its values went into one of that name.
    CQV_MivoCutMaterialPreset* GetPreset() const { return m_pPreset; }

    CQV_ControlEditBox m_editName;            // 'eNam'
    CQV_ControlStaticText m_staticPresetType;  // 'sTyp'
    CQV_ControlCheckBox m_checkSpeed;
    CQV_ControlStaticText m_staticSpeed;
    CQV_ControlCheckBox m_checkPressure;
    CQV_ControlStaticText m_staticPressure;
    CQV_ControlCheckBox m_checkHolder;
    CQV_ControlStaticText m_staticHolder;
    CQV_ControlCheckBox m_checkBladeOffset;
    CQV_ControlStaticText m_staticBladeOffset;
    CQV_ControlCheckBox m_checkOvercut;
    CQV_ControlStaticText m_staticOvercut;
    CQV_ControlCheckBox m_checkMultiCut;
    CQV_ControlStaticText m_staticMultiCut;
    CQV_ControlCheckBox m_checkQuality;
    CQV_ControlStaticText m_staticQuality;
    CQV_ControlCheckBox m_checkCuttingDepth;
    CQV_ControlStaticText m_staticCuttingDepth;
    CQV_ControlCheckBox m_checkUpSpeed;
    CQV_ControlStaticText m_staticUpSpeed;
    CQV_ControlCheckBox m_checkPlungeSpeed;
    CQV_ControlStaticText m_staticPlungeSpeed;
    CQV_ControlCheckBox m_checkLeftSpeed;
    CQV_ControlStaticText m_staticLiftSpeed;
    CQV_MivoData* m_pDocument;                    // not owned
    CQV_MivoCutter* m_pCutter;                    // not owned
    CQV_MivoCutMaterialPresetManager* m_pManager;  // not owned
    CQV_MivoCutMaterialPreset* m_pPreset;          // owned until stored

private:
    struct ValueRow;
    static const ValueRow kRows[];
    CQV_ControlCheckBox& RowCheck(int row);
    CQV_ControlStaticText& RowText(int row);
    void FormatRow(int row, CQV_String& out) const;
    // Every object of every open document whose preset has the new preset's type and name.
    void UpdateObjectsOfOpenDocuments();
    CQV_MivoCutMaterialPreset* m_pReplaced = nullptr;  // the user preset the question is about
};

// Runs the dialog over the host window for a new preset that it takes over; the
// answer is 'ok  ' when the manager holds the preset's values.
int64_t Mivo_RunAddPresetDialog(CQV_Dialog* pHost, CQV_MivoData* pDocument, CQV_MivoCutter* pCutter,
                                CQV_MivoCutMaterialPresetManager* pManager, CQV_MivoCutMaterialPreset* pPreset);

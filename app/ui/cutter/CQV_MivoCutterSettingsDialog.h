#pragma once
// The machine settings of one cutter model: X and Y values and their units,
// registration marks, serial speed, command language, step size, blade values,
// curve resolution, communication, scoring, laser preview and move speeds, jog
// distances, tool offsets and surface height. The capability word of the
// cutter's settings decides which groups are shown; a group not shown is neither
// read nor written. OK stores into the cutter's settings and marks.

#include <cstdint>
#include <vector>

#include "app/ui/cutter/CQV_MivoCutFlow.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlGroupBox.h"
#include "toolkit/ui/CQV_ControlSlider.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

class CQV_MivoCutterSettings;
class CQV_MivoRegMarksBase;
class CQV_MivoWorkspaceHost;

class CQV_MivoCutterSettingsDialog : public CQV_MivoCutterWindow {
public:
    static constexpr int64_t kDialogNumber = 2948;
    // Capability bits of the settings' word and the groups they show.
    enum : uint64_t {
        kCapUnits = 0x1,
        kCapBaud = 0x2,
        kCapMarkOffset = 0x4,
        kCapMarkSize = 0x8,
        kCapLanguage = 0x10,
        kCapBladeOffset = 0x40,
        kCapOvercut = 0x80,
        kCapBladeOrigin = 0x100,
        kCapCurve = 0x200,
        kCapCommSpeed = 0x400,
        kCapScoring = 0x1000,
        kCapLaserPreview = 0x2000,
        kCapSimpleSpeed = 0x4000,
        kCapJog = 0x8000,
        kCapMoveSpeed = 0x10000,
        kCapSegments = 0x80000,
        kCapStepSize = 0x200000,
        kCapToolOffset = 0x400000,
        kCapFirmware = 0x1000000,
        kCapSensitivity = 0x2000000,
    };
    // Units of the X and Y boxes.
    enum : int64_t { kUnitsInch = 0, kUnitsMm = 1, kUnitsDevice = 2 };

    CQV_MivoCutterSettingsDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoCutter* pCutter, uint64_t capabilities);

    bool OnInitDialog() override;
    bool AttachControls() override;
    bool InitControls() override;
    virtual void LoadFromSettings();
    // False keeps the window open; the reason has been shown.
    virtual bool SaveToSettings();
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;

    CQV_MivoRegMarksBase* GetMarks() const;

    CQV_ControlStaticText m_staticUnits, m_staticX, m_staticY;
    CQV_ControlDropList m_comboUnits;  // 'mUni'
    CQV_ControlEditBox m_editX;        // 'eRsx'
    CQV_ControlEditBox m_editY;        // 'eRsy'
    CQV_ControlStaticText m_staticMarkOffset, m_staticMarkSize, m_staticMarkThickness;
    CQV_ControlEditBox m_editMarkOffset;     // 'eMko', cm
    CQV_ControlEditBox m_editMarkSize;       // 'eMks', cm
    CQV_ControlEditBox m_editMarkThickness;  // 'eMkt', mm
    CQV_ControlDropList m_comboMarkType;            // 'mP2m'
    CQV_ControlCheckBox m_checkUseSegmentMarks;     // 'cSgs'
    CQV_ControlEditBox m_editSegmentXStep, m_editSegmentYStep;  // 'eSgx', 'eSgy'
    CQV_ControlStaticText m_staticBaudrate;         // 'sBrt'
    CQV_ControlDropList m_comboBaudrate;            // 'mBrt'
    CQV_ControlStaticText m_staticMarkSensitivity;  // 'sMka'
    CQV_ControlEditBox m_editMarkSensitivity;       // 'eMka'
    CQV_ControlStaticText m_staticLanguage;         // 'sLng'
    CQV_ControlDropList m_comboLanguage;            // 'mLng'
    CQV_ControlStaticText m_staticStepSize;         // 'sStp'
    CQV_ControlDropList m_comboStepSize;            // 'mStp'
    CQV_ControlStaticText m_staticBladeOffset, m_staticOvercut;
    CQV_ControlEditBox m_editBladeOffset;  // 'eBlW', mm
    CQV_ControlEditBox m_editOvercut;      // 'eOvr', mm
    CQV_ControlStaticText m_staticBladeOriginOffsetX, m_staticBladeOriginOffsetY;
    CQV_ControlEditBox m_editBladeOriginOffsetX, m_editBladeOriginOffsetY;  // 'eBlX', 'eBlY', mm
    CQV_ControlStaticText m_staticCurveResolution;  // 'sCrv'
    CQV_ControlDropList m_comboCurveResolution;     // 'mCrv'
    CQV_ControlGroupBox m_boxJogSpeed;              // 'sJog'
    CQV_ControlStaticText m_staticJogNormal, m_staticJogFast;
    CQV_ControlEditBox m_editJogSpeedNormal, m_editJogSpeedFast;  // 'eJg1', 'eJg2'
    CQV_ControlStaticText m_staticCommSpeed;
    CQV_ControlDropList m_comboCommSpeed;           // 'mSpd'
    CQV_ControlStaticText m_staticScoringLabel, m_staticScoring;
    CQV_ControlSlider m_sliderScoring;              // 'lScr'
    CQV_ControlStaticText m_staticLaserPreviewLabel, m_staticLaserPreviewSpeed;
    CQV_ControlSlider m_sliderLaserPreviewSpeed;    // 'lLzs'
    CQV_ControlCheckBox m_checkConstantMoveSpeed;   // 'cMVs'
    CQV_ControlSlider m_sliderMoveSpeed;            // 'lMVs'
    CQV_ControlStaticText m_staticMoveSpeed;        // 'sMVs'
    CQV_ControlCheckBox m_checkUseSimpleSpeedPressure;  // 'cSPs'
    CQV_ControlButton m_buttonFirmware;             // 'bFrw'
    // The firmware window for the cutter, with a driver of its own.
    void ShowFirmwareUpdate();
    CQV_ControlStaticText m_staticToolOffsetX, m_staticToolOffsetY, m_staticToolSurfaceHeight;
    CQV_ControlEditBox m_editToolOffsetX, m_editToolOffsetY;  // 'eTox', 'eToy', inch
    CQV_ControlEditBox m_editToolSurfaceHeight;                // 'eSfh'
    CQV_ControlButton m_buttonSetDefaults;          // 'bDef'

    CQV_MivoCutterSettings* m_pSettings;  // the cutter's, not owned
    uint64_t m_nCapabilities;
    int64_t m_nUnits = kUnitsInch;
    std::vector<int64_t> m_MarkLayouts;  // layout index of each list item, -1 for none
    CQV_MivoWorkspaceHost* m_pWorkspace;   // not owned

private:
    bool Has(uint64_t bits) const { return (m_nCapabilities & bits) != 0; }
    void ShowXY(int64_t units, double storedX, double storedY);
    double StoredFromBox(CQV_ControlEditBox& box, int64_t units, int64_t steps) const;
    void ShowMarkValues();
    void ShowSliderLabel(uint64_t tag);
    bool SetMarkValue(CQV_ControlEditBox& box, bool report);
};

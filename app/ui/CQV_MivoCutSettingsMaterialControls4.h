#pragma once
// The tool and material block of the cut settings windows, as far as the general
// cut controls need it: the speed and pressure sliders with their ranges and texts,
// the unit factor and the attach entries of the optional groups. A mix-in: the host
// dialog owns the views.

#include <cstdint>

#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlSlider.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoCutter;
class CQV_MivoData;

class CQV_MivoCutSettingsMaterialControls4 {
public:
    CQV_MivoCutSettingsMaterialControls4(CQV_Dialog* pHost, CQV_MivoData* pDocument, CQV_MivoCutter* pCutter);
    CQV_MivoCutSettingsMaterialControls4(const CQV_MivoCutSettingsMaterialControls4&) = delete;
    CQV_MivoCutSettingsMaterialControls4& operator=(const CQV_MivoCutSettingsMaterialControls4&) = delete;
    virtual ~CQV_MivoCutSettingsMaterialControls4() = default;

    virtual bool AttachControls();
    virtual bool InitControls();
    virtual bool OnCommand(uint64_t id);
    virtual bool OnStepper(uint64_t) { return false; }
    virtual bool OnEditChanged(QV_NATIVE_VIEW) { return false; }
    virtual bool HandleQuery() { return false; }
    virtual void StepSlider(uint64_t id, int64_t delta);
    virtual void OnEditBoxChanged(CQV_ControlEditBox* pBox);
    virtual void OnValuesChanged() {}
    virtual bool LoadFromSettings() { return true; }
    virtual bool SaveToSettings() { return true; }
    virtual void OnSpeedSlider();
    virtual void OnUpSpeedSlider();
    virtual void OnPressureSlider();
    virtual void EnableSliders(bool enable);
    virtual void FillToolList() {}
    virtual void AttachHolderControls();
    virtual void AttachBladeOffsetEdit();
    virtual void AttachBladeOffsetList();
    virtual void AttachOvercutList();
    virtual void AttachOvercutEdit();
    virtual void AttachQualityList();
    virtual void AttachPassesList();
    // Display units: 0 inches, 1 millimetres, 2 centimetres; answers the measure
    // box's unit code (1 "in", 2 "mm", 3 "cm"); other kinds keep the factor.
    virtual int64_t SetUnits(int64_t kind);

    int64_t m_nTool = 0;
    CQV_ControlStaticText m_staticSpeedLabel;
    CQV_ControlSlider m_sliderSpeed;
    CQV_ControlStaticText m_staticSpeed;
    CQV_ControlStaticText m_staticPressureLabel;
    CQV_ControlSlider m_sliderPressure;
    CQV_ControlStaticText m_staticPressure;
    CQV_ControlStaticText m_staticUpSpeedLabel;
    CQV_ControlSlider m_sliderUpSpeed;
    CQV_ControlStaticText m_staticUpSpeed;
    CQV_ControlDropList m_comboHolder;
    CQV_ControlDropList m_comboQuality;
    CQV_ControlDropList m_comboMultiCut;
    CQV_MivoData* m_pDocument;
    int64_t m_nSpeedMin = 1, m_nSpeedMax = 1, m_nPressureMin = 1, m_nPressureMax = 1;
    CQV_MivoCutter* m_pCutter;
    uint64_t m_nFeatures = 0;
    uint64_t m_nFeatures2 = 0;
    double m_fUnitFactor = 1.0;
    CQV_Dialog* m_pHost;
    bool m_bAttached = false;
};

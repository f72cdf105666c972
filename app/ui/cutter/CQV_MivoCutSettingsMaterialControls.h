#pragma once
// The older block of material preset, speed and pressure controls: a second base of
// its host dialog, bound to the host's views by four-character tags, that shows and
// edits the cutter's current material preset.

#include <cstdint>
#include <vector>

#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlSlider.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoCutMaterialPreset;
class CQV_MivoCutMaterialPresetManager;
class CQV_MivoCutter;
class CQV_MivoData;

class CQV_MivoCutSettingsMaterialControls {
public:
    CQV_MivoCutSettingsMaterialControls(CQV_Dialog* pOwner, CQV_MivoData* pDocument, CQV_MivoCutter* pCutter);
    CQV_MivoCutSettingsMaterialControls(const CQV_MivoCutSettingsMaterialControls&) = delete;
    CQV_MivoCutSettingsMaterialControls& operator=(const CQV_MivoCutSettingsMaterialControls&) = delete;

    // True when the code was one of the block's.
    virtual bool OnCommand(uint64_t id);
    virtual bool OnNotify(uint64_t) { return false; }
    // A new user preset of those values made the current preset's values; -1 and no
    // change when a user preset of that name exists (any letter case) and allowDuplicate
    // is false, else 1.
    virtual int AddPreset(const char* name, int64_t speed, int64_t pressure, bool allowDuplicate);
    // The add-preset window is not part of this block's hosts yet: its button stays
    // disabled.
    virtual void OnAddPreset() {}
    // The user preset of the chosen entry removed and the presets saved.
    virtual void OnRemovePreset();
    virtual void LoadFromSettings();
    virtual bool SaveToSettings();
    virtual void OnMaterialSelected();
    virtual void OnSpeedSlider();
    virtual void OnPressureSlider();
    virtual void ShowPresetValues(const CQV_MivoCutMaterialPreset* pPreset);
    virtual void ShowPresetSpeed(const CQV_MivoCutMaterialPreset* pPreset);
    virtual void ShowPresetPressure(const CQV_MivoCutMaterialPreset* pPreset);
    virtual CQV_MivoCutMaterialPreset* SelectCustomEntry();
    // The material list stays empty in this generation; the entry operations then find
    // no preset.
    virtual void FillPresetList(CQV_MivoCutMaterialPresetManager*) {}
    virtual void EnableControls(bool enable);
    virtual CQV_MivoCutMaterialPreset* GetPresetAt(int64_t index);

    // Binds 'mMat', 'sSpd', 'sPrs', 'slSp', 'slPr', 'bAdd' and 'bRem' of the owner and
    // gives the sliders the block's ranges.
    bool AttachControls();
    // Gives the preset buttons their pictures and makes loading and saving work.
    void InitPresetButtons();
    void SetSpeedRange(int64_t min, int64_t max) { m_nSpeedMin = min, m_nSpeedMax = max; }
    void SetPressureRange(int64_t min, int64_t max) { m_nPressureMin = min, m_nPressureMax = max; }
    // The cutter's conversions between a value and a slider position, and its label
    // of a pressure position.
    int64_t SpeedToSliderPos(int64_t speed) const;
    int64_t PressureToSliderPos(int64_t pressure) const;
    int64_t SliderPosToSpeed(int64_t pos) const;
    int64_t SliderPosToPressure(int64_t pos) const;
    void FormatPressure(int64_t pos, CQV_String& out) const;
    // The manager's user preset of that name, letter case ignored; null when none.
    static CQV_MivoCutMaterialPreset* FindPresetByName(CQV_MivoCutMaterialPresetManager* manager, const char* name);

    CQV_ControlDropList m_listMaterial;        // 'mMat'
    CQV_ControlStaticText m_staticSpeed;       // 'sSpd'
    CQV_ControlStaticText m_staticPressure;    // 'sPrs'
    CQV_ControlSlider m_sliderSpeed;           // 'slSp'
    CQV_ControlSlider m_sliderPressure;        // 'slPr'
    CQV_ControlButton m_buttonAddPreset;       // 'bAdd'
    CQV_ControlButton m_buttonRemovePreset;    // 'bRem'
    CQV_MivoData* m_pDocument;
    long m_nCustomIndex = 0;
    CQV_MivoCutMaterialPreset* m_pOwnedPreset = nullptr;
    int64_t m_nSpeedMin = 1, m_nSpeedMax = 1, m_nPressureMin = 1, m_nPressureMax = 1;
    CQV_MivoCutter* m_pCutter;
    std::vector<CQV_MivoCutMaterialPreset*> m_Entries;
    CQV_Dialog* m_pOwner;
    bool m_bUpdating = false;
    bool m_bActive = false;

protected:
    ~CQV_MivoCutSettingsMaterialControls();

private:
    static void SavePresets(CQV_MivoCutMaterialPresetManager* manager);
    // force: the pressure row, else the speed row.
    void ShowPresetValue(const CQV_MivoCutMaterialPreset* pPreset, bool force);
    void ShowSliderText(int64_t pos, bool force);
    void OnSlider(bool force);
};

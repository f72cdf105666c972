#pragma once
// The Silver Bullet records: the Professional with one head, the Platinum Pro with two,
// each head with its own tool record and its own blade and material choices. Both carry
// the marks placed by hand (returned) and the marks the sensor scans (kept beside them).

#include "app/cutting/settings/CQV_MivoCutterSettings_Models.h"
#include "app/records/CQV_MivoBladePreset.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"

class CQV_MivoCutterSettings_SilverBullet : public TQV_MivoModelSettings<CQV_MivoCutterSettings_Hpgl> {
public:
    explicit CQV_MivoCutterSettings_SilverBullet(CQV_MivoCutter* owner, const char* key = "Professional");
    // Copy Paper and Pen at the speeds the cutter gives for 300 and 100 mm/s.
    void LoadDefaultMaterialPresets() override;
};

class CQV_MivoCutterSettings_SilverBulletPlatinumPro : public TQV_MivoModelSettings<CQV_MivoCutterSettings_Hpgl> {
public:
    explicit CQV_MivoCutterSettings_SilverBulletPlatinumPro(CQV_MivoCutter* owner, const char* key = "Platinum Pro");

    void ResetDefaults(uint64_t mask) override;
    void LoadDefaultMaterialPresets() override;
    // Tool 1 is the left head: its record and the two references; any other index the
    // right head's record and the embedded managers.
    bool SetToolIndex(int64_t tool) override;
    CQV_MivoCutterSettingsToolData* GetToolData(int64_t tool) override;
    CQV_MivoBladePresetManager* GetToolBladePresetManager(int64_t tool) override;
    CQV_MivoCutMaterialPresetManager* GetToolMaterialPresetManager(int64_t tool) override;
    void FillToolList(CQV_ControlDropList& list) override;

    CQV_MivoCutMaterialPresetManagerRef m_MaterialPresetsTool1;
    CQV_MivoBladePresetManagerRef m_BladePresetsTool1;
    CQV_MivoCutterSettingsToolData m_Tool1;
};

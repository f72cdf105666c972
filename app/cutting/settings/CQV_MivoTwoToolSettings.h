#pragma once
// What the settings of a model with two tools at once add to their family's record: a
// second tool record with its own blade and material presets, the current managers
// switched with the current tool, and both tools' preference keys (the second tool's
// with "1" after the key's word). The base's saved state captures every tool, so it
// holds both.

#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/records/CQV_MivoBladePreset.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/records/CQV_MivoCutterSettingsToolData.h"

// One tool's keys; mark is "" for the first tool and "1" for the second. The first
// tool's blade values are written as floats, the second's as whole numbers; depths adds
// the tool-up, plunge and lift speeds and the two depths. A tool record that follows no
// preset yet names its managers' current ones.
void Mivo_SaveToolKeys(QV_PREFS* prefs, const char* prefix, const char* mark, const CQV_MivoCutterSettingsToolData& t,
                       bool depths, CQV_MivoCutMaterialPresetManager* materials, CQV_MivoBladePresetManager* blades);
// Reads back what Mivo_SaveToolKeys writes; a blade value written as an integer is
// accepted too.
void Mivo_LoadToolKeys(QV_PREFS* prefs, const char* prefix, const char* mark, CQV_MivoCutterSettingsToolData& t,
                       bool depths);
// The tool's current material and blade presets, by the names and built-in switches
// Mivo_SaveToolKeys wrote; a name no longer in the tool's lists leaves its current one.
void Mivo_LoadToolPresets(QV_PREFS* prefs, const char* prefix, const char* mark, CQV_MivoCutterSettingsToolData& t,
                          CQV_MivoCutMaterialPresetManager* materials, CQV_MivoBladePresetManager* blades);

template <class Parent>
class TQV_MivoTwoToolSettings : public Parent {
public:
    template <class... Extra>
    TQV_MivoTwoToolSettings(CQV_MivoCutter* owner, const char* key, const Extra&... extra)
        : Parent(owner, key, extra...), m_MaterialPresets2("", &this->m_MaterialPresets),
          m_BladePresets2("", &this->m_BladePresets), m_Tool2(this)
    {
        this->m_nToolCount = 2;
    }

    // Index 0 or 1; any other leaves the tool and the managers as they were.
    bool SetToolIndex(int64_t tool) override
    {
        if (tool < 0 || tool >= this->m_nToolCount)
            return false;
        this->m_nCurrentTool = tool;
        this->m_pMaterialPresets = GetToolMaterialPresetManager(tool);
        this->m_pBladePresets = GetToolBladePresetManager(tool);
        return true;
    }
    CQV_MivoCutterSettingsToolData* GetToolData(int64_t tool) override { return tool == 1 ? &m_Tool2 : &this->m_Tool0; }
    // The tool lists of the cut window and of the side bar name the two carriages as the
    // holder list does; left empty, neither tool's own values could be chosen.
    void FillToolList(CQV_ControlDropList& list) override { this->FillHolderList(list); }
    CQV_MivoBladePresetManager* GetToolBladePresetManager(int64_t tool) override
    {
        return tool == 1 ? static_cast<CQV_MivoBladePresetManager*>(&m_BladePresets2) : &this->m_BladePresets;
    }
    CQV_MivoCutMaterialPresetManager* GetToolMaterialPresetManager(int64_t tool) override
    {
        return tool == 1 ? static_cast<CQV_MivoCutMaterialPresetManager*>(&m_MaterialPresets2)
                         : &this->m_MaterialPresets;
    }
    void SaveToolPrefs(QV_PREFS* prefs, const char* prefix) override
    {
        Mivo_SaveToolKeys(prefs, prefix, "", this->m_Tool0, HasDepths(), GetToolMaterialPresetManager(0),
                          GetToolBladePresetManager(0));
        Mivo_SaveToolKeys(prefs, prefix, "1", m_Tool2, HasDepths(), GetToolMaterialPresetManager(1),
                          GetToolBladePresetManager(1));
    }
    void LoadToolPrefs(QV_PREFS* prefs, const char* prefix) override
    {
        Mivo_LoadToolPresets(prefs, prefix, "", this->m_Tool0, GetToolMaterialPresetManager(0),
                             GetToolBladePresetManager(0));
        Mivo_LoadToolPresets(prefs, prefix, "1", m_Tool2, GetToolMaterialPresetManager(1),
                             GetToolBladePresetManager(1));
        Mivo_LoadToolKeys(prefs, prefix, "", this->m_Tool0, HasDepths());
        Mivo_LoadToolKeys(prefs, prefix, "1", m_Tool2, HasDepths());
    }

    CQV_MivoCutMaterialPresetManagerRef m_MaterialPresets2;
    CQV_MivoBladePresetManagerRef m_BladePresets2;
    CQV_MivoCutterSettingsToolData m_Tool2;

protected:
    // Whether the tools set depths and speeds of their own (the depth-controlled blade).
    virtual bool HasDepths() const { return false; }
};

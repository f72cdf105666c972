#pragma once
// Settings of the Silhouette models that carry two tools at once (carriages "1 (red)"
// and "2 (blue)"): a second tool record with its own blade and material presets, the
// current managers switched with the current tool, both tools in the saved state and
// in the preferences.

#include "app/cutting/settings/CQV_MivoCutterSettings_Silhouette.h"
#include "app/cutting/settings/CQV_MivoTwoToolSettings.h"

class CQV_MivoCutterSettings_SilhouetteCameo3 : public TQV_MivoTwoToolSettings<CQV_MivoCutterSettings_Silhouette> {
public:
    class SAVE_STATE_CURIO : public SAVE_STATE {};

    explicit CQV_MivoCutterSettings_SilhouetteCameo3(CQV_MivoCutter* owner, const char* key = "Silhouette CAMEO 3");
    SAVE_STATE* NewSaveState() override { return new SAVE_STATE_CURIO(); }

    void ResetDefaults(uint64_t mask) override;
    void FillHolderList(CQV_ControlDropList& list) override;
    void LoadDefaultBladePresets() override;
    void LoadDefaultMaterialPresets() override;

protected:
    // The connections the model is offered on.
    virtual uint32_t ConnectionMask() const;
    // Whether the presets get one pass each.
    virtual bool PresetsWithPasses() const { return true; }
};

class CQV_MivoCutterSettings_SilhouetteCurio : public CQV_MivoCutterSettings_SilhouetteCameo3 {
public:
    class SAVE_STATE_CURIO : public SAVE_STATE {};

    explicit CQV_MivoCutterSettings_SilhouetteCurio(CQV_MivoCutter* owner, const char* key = "Silhouette Curio");
    SAVE_STATE* NewSaveState() override { return new SAVE_STATE_CURIO(); }
    void ResetDefaults(uint64_t mask) override;
    void LoadDefaultBladePresets() override;

protected:
    uint32_t ConnectionMask() const override;
    bool PresetsWithPasses() const override { return false; }
};

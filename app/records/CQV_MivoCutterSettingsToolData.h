/*
 * Keeps the working values of one tool together with non-owning links to the material and blade
 * presets it follows. The Set methods only exchange a link; the values change when the matching
 * Apply method runs, and the Store methods carry them back into a preset.
 */
#pragma once
// One tool (holder) of a cutter's settings: what is mounted, how it cuts and which
// material and blade presets it follows.

#include <cstdint>

class CQV_MivoBladePreset;
class CQV_MivoCutMaterialPreset;
class CQV_MivoCutterSettings;

// Blade and pen correspond to the cut and draw types of a blade preset. QV_HOLDER_ASK has no such
// counterpart, so storing into a blade preset leaves its type alone.
enum : int32_t { QV_HOLDER_BLADE = 0, QV_HOLDER_PEN = 1, QV_HOLDER_ASK = 2 };

class CQV_MivoCutterSettingsToolData {
public:
    // The owner has to be given here, as m_pOwner has no default value.
    explicit CQV_MivoCutterSettingsToolData(CQV_MivoCutterSettings* owner) : m_pOwner(owner) {}
    virtual ~CQV_MivoCutterSettingsToolData() = default;

    // Every field but the owner.
    virtual void CopyFrom(const CQV_MivoCutterSettingsToolData& other);
    virtual void ApplyMaterialPreset(const CQV_MivoCutMaterialPreset* preset);
    virtual void StoreInMaterialPreset(CQV_MivoCutMaterialPreset* preset, bool all) const;
    virtual void ApplyBladePreset(const CQV_MivoBladePreset* preset);
    virtual void StoreInBladePreset(CQV_MivoBladePreset* preset) const;
    virtual CQV_MivoCutMaterialPreset* GetMaterialPreset() const { return m_pMaterialPreset; }
    // Stores the pointer without copying or owning the preset. Whoever deletes a preset must first
    // reset the tools that point to it.
    virtual void SetMaterialPreset(CQV_MivoCutMaterialPreset* preset) { m_pMaterialPreset = preset; }
    virtual CQV_MivoBladePreset* GetBladePreset() const { return m_pBladePreset; }
    virtual void SetBladePreset(CQV_MivoBladePreset* preset) { m_pBladePreset = preset; }

    int32_t m_nHolder = QV_HOLDER_BLADE;
    bool m_bForceCutDraw = false;
    bool m_bBladePrompt = false;
    bool m_bSplitJobs = true;
    bool m_bOption2 = false;
    bool m_bBladeOption = false;
    // Offset and overcut are doubles here but 64-bit integers in the presets, so a fraction is
    // lost when they are stored.
    double m_dBladeOffset = 0.0;
    double m_dOvercut = 0.0;
    int64_t m_nSpeed = 0;
    int64_t m_nPressure = 0;
    int64_t m_nQuality = 0;
    int64_t m_nBladeOffsetIndex = 0;
    int64_t m_nOvercutIndex = 0;
    int64_t m_nPasses = 1;
    int64_t m_nStartDepth = 0;
    int64_t m_nEndDepth = 0;
    int64_t m_nUpSpeed = 0;
    int64_t m_nPlungeSpeed = 0;
    int64_t m_nLiftSpeed = 0;
    // CopyFrom keeps this pointer, so a tool stays with the settings object it was made for.
    CQV_MivoCutterSettings* m_pOwner;
    CQV_MivoCutMaterialPreset* m_pMaterialPreset = nullptr;
    CQV_MivoBladePreset* m_pBladePreset = nullptr;
};

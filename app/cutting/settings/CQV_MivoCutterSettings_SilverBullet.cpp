/*
 * Builds the settings of two closely related models from one row function that takes only their
 * dialog bits. Resets and construction run through the model template, while the material presets
 * are added here by a shared helper instead of through the row. The second model has two tools: it
 * keeps a second set of tool data and preset managers beside the inherited ones, and SetToolIndex
 * moves the current preset pointers between them.
 */
#include "app/cutting/settings/CQV_MivoCutterSettings_SilverBullet.h"

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "toolkit/ui/CQV_ControlDropList.h"

namespace {

// Both models: marks by hand, software speed and force, the five standard connections'
// records, an FTDI line at 38400 baud with both handshakes.
constexpr QV_MODEL_ROW SilverBulletRow(uint64_t dialogBits)
{
    return {.dialogBits = dialogBits, .extraOptions = 2, .printCutSwitch = true, .layerListSwitch = true,
            .jobAreaSwitch = true, .readMode = 1, .laserX = 682, .laserY = 972, .softwareSpeed = true,
            .markType = 1, .connectionMask = 0x1, .flow = 5, .baud = 38400, .blades = QV_BLADES_PATTERN};
}

// The two rows differ only in bit 0x200. They need static storage because the template keeps a
// reference to its row, not a copy.
const QV_MODEL_ROW kSilverBulletRow = SilverBulletRow(0x8207);
const QV_MODEL_ROW kPlatinumProRow = SilverBulletRow(0x8007);

struct SilverBulletMaterial {
    const char* name;
    int64_t speed, force;
    int32_t type;
    bool current;
};

void AddSilverBulletMaterials(CQV_MivoCutMaterialPresetManager* m, const SilverBulletMaterial (&list)[2],
                              int64_t customSpeed)
{
    if (!m)
        return;
    for (const SilverBulletMaterial& e : list) {
        // The move speed is set through p after the preset is handed over, so AddStandardPreset
        // must leave p alive. It repeats the cutting speed.
        auto* p = new CQV_MivoCutMaterialPreset(e.name, e.speed, e.force, e.type);
        m->AddStandardPreset(p, e.current);
        p->SetMoveSpeed(e.speed, true);
    }
    // The custom preset starts with the paper values: force 50 and one speed for both cutting and
    // moving.
    if (CQV_MivoCutMaterialPreset* custom = m->GetCustom(nullptr)) {
        custom->SetSpeed(customSpeed, true);
        custom->SetMoveSpeed(customSpeed, true);
        custom->SetPressure(50, true);
    }
}

constexpr int64_t kPlatinumProPaperSpeed = 67, kPlatinumProPenSpeed = 30;

}  // namespace

CQV_MivoCutterSettings_SilverBullet::CQV_MivoCutterSettings_SilverBullet(CQV_MivoCutter* owner, const char* key)
    : TQV_MivoModelSettings<CQV_MivoCutterSettings_Hpgl>(owner, key, kSilverBulletRow)
{
    // Order matters: the template's GetRegMarks returns the first set added, and GetMarkSet(1)
    // gives the second.
    AddMarks<CQV_MivoRegMarksFoison>(owner);
    AddMarks<CQV_MivoRegMarks_AutoScan>(owner);
}

void CQV_MivoCutterSettings_SilverBullet::LoadDefaultMaterialPresets()
{
    // The owner converts mm/s into its own speed units; without an owner the plain numbers 300 and
    // 100 are used.
    const int64_t paper = m_pOwner ? m_pOwner->MmPerSecToSpeed(300) : 300;
    const int64_t pen = m_pOwner ? m_pOwner->MmPerSecToSpeed(100) : 100;
    const SilverBulletMaterial list[2] = {{"Copy Paper", paper, 50, QV_PRESET_CUT, true},
                                          {"Pen", pen, 30, QV_PRESET_DRAW, false}};
    AddSilverBulletMaterials(GetToolMaterialPresetManager(0), list, paper);
}

CQV_MivoCutterSettings_SilverBulletPlatinumPro::CQV_MivoCutterSettings_SilverBulletPlatinumPro(CQV_MivoCutter* owner,
                                                                                               const char* key)
    : TQV_MivoModelSettings<CQV_MivoCutterSettings_Hpgl>(owner, key, kPlatinumProRow),
      m_MaterialPresetsTool1("", &m_MaterialPresets),
      m_BladePresetsTool1("", &m_BladePresets),
      m_Tool1(this)
{
    AddMarks<CQV_MivoRegMarksFoison>(owner);
    AddMarks<CQV_MivoRegMarks_AutoScan>(owner);
    m_nToolCount = 2;
}

void CQV_MivoCutterSettings_SilverBulletPlatinumPro::ResetDefaults(uint64_t mask)
{
    TQV_MivoModelSettings<CQV_MivoCutterSettings_Hpgl>::ResetDefaults(mask);
    // The parent's reset knows nothing of m_Tool1. These numbers repeat the row's default
    // bladeOffset and overcut, so change them together.
    if (mask & QV_RESET_COMPENSATION) {
        m_Tool1.m_dBladeOffset = 12.0;
        m_Tool1.m_dOvercut = 40.0;
    }
}

void CQV_MivoCutterSettings_SilverBulletPlatinumPro::LoadDefaultMaterialPresets()
{
    const SilverBulletMaterial list[2] = {{"Copy Paper", kPlatinumProPaperSpeed, 50, QV_PRESET_CUT, true},
                                          {"Pen", kPlatinumProPenSpeed, 30, QV_PRESET_DRAW, false}};
    AddSilverBulletMaterials(&m_MaterialPresets, list, kPlatinumProPaperSpeed);
    // Each tool has its own material list, so both are filled, with the same values.
    AddSilverBulletMaterials(&m_MaterialPresetsTool1, list, kPlatinumProPaperSpeed);
}

bool CQV_MivoCutterSettings_SilverBulletPlatinumPro::SetToolIndex(int64_t tool)
{
    // A refused index leaves both preset pointers on the previous tool's managers.
    if (!CQV_MivoCutterSettings::SetToolIndex(tool))
        return false;
    m_pBladePresets = GetToolBladePresetManager(tool);
    m_pMaterialPresets = GetToolMaterialPresetManager(tool);
    return true;
}

CQV_MivoCutterSettingsToolData* CQV_MivoCutterSettings_SilverBulletPlatinumPro::GetToolData(int64_t tool)
{
    // Every index except 1 falls back to the first tool, as in the two manager getters below.
    return tool == 1 ? &m_Tool1 : &m_Tool0;
}

CQV_MivoBladePresetManager* CQV_MivoCutterSettings_SilverBulletPlatinumPro::GetToolBladePresetManager(int64_t tool)
{
    return tool == 1 ? static_cast<CQV_MivoBladePresetManager*>(&m_BladePresetsTool1) : &m_BladePresets;
}

CQV_MivoCutMaterialPresetManager* CQV_MivoCutterSettings_SilverBulletPlatinumPro::GetToolMaterialPresetManager(
    int64_t tool)
{
    return tool == 1 ? static_cast<CQV_MivoCutMaterialPresetManager*>(&m_MaterialPresetsTool1)
                     : &m_MaterialPresets;
}

void CQV_MivoCutterSettings_SilverBulletPlatinumPro::FillToolList(CQV_ControlDropList& list)
{
    // Clearing first keeps a repeated fill from doubling the entries. The labels count from 1, the
    // tool indexes from 0.
    list.ResetContent();
    list.AddString("1 (right)");
    list.AddString("2 (left)");
}

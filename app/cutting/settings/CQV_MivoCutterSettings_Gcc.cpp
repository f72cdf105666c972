#include "app/cutting/settings/CQV_MivoCutterSettings_Gcc.h"

#include <cstddef>

#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/records/CQV_MivoBladePreset.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "toolkit/devices/QV_DevicePort.h"
#include "toolkit/ui/CQV_ControlDropList.h"

namespace {

struct GccBladeOffset {
    double mm;
    const char* text;
    const char* command;
};
const GccBladeOffset kGccBladeOffsets[] = {
    {0.0, "0.0 (None)", "TO0.000;"}, {0.175, "0.175", "TO0.175;"}, {0.25, "0.25", "TO0.250;"},
    {0.275, "0.275", "TO0.275;"},    {0.3, "0.3", "TO0.300;"},     {0.5, "0.5", "TO0.500;"},
    {0.75, "0.75", "TO0.750;"},      {1.0, "1.0", "TO1.000;"},
};

struct GccOvercut {
    double mm;
    const char* text;
};
const GccOvercut kGccOvercuts[] = {
    {0.0, "0.0 (None)"}, {0.25, "0.25"}, {0.5, "0.50"}, {0.75, "0.75"}, {1.0, "1.0"},  {1.25, "1.25"}, {1.5, "1.50"},
    {1.75, "1.75"},      {2.0, "2.0"},   {2.25, "2.25"}, {2.5, "2.50"}, {2.75, "2.75"}, {3.0, "3.0"},
};

struct GccQuality {
    const char* text;
    const char* command;
};
const GccQuality kGccQualityGcc[] = {{"Fine", "AS0.2;"}, {"Draft", "AS0.7;"}};
const GccQuality kGccQualityJaguar[] = {
    {"Small Letter", "AS0.2;"}, {"Fine", "AS0.7;"}, {"Normal", "AS1.4;"}, {"Fair", "AS2.8;"}, {"Draft", "AS4.2;"},
};
const GccQuality kGccQualityPuma[] = {{"Fine", "AS0.2;"}, {"Normal", "AS0.7;"}, {"Fair", "AS1.4;"}, {"Draft", "AS2.8;"}};

struct GccQualityList {
    const GccQuality* items;
    size_t count;
};

GccQualityList QualityListOf(QV_GCC_QUALITY_GROUP group)
{
    switch (group) {
    case QV_GCC_QUALITY_JAGUAR: return {kGccQualityJaguar, std::size(kGccQualityJaguar)};
    case QV_GCC_QUALITY_PUMA: return {kGccQualityPuma, std::size(kGccQualityPuma)};
    default: return {kGccQualityGcc, std::size(kGccQualityGcc)};
    }
}

template <typename T, size_t N>
const T* RowAt(const T (&table)[N], int64_t index)
{
    return index >= 0 && static_cast<size_t>(index) < N ? &table[index] : nullptr;
}

struct GccMaterial {
    unsigned long textId;
    int64_t speed, force, bladeOffsetIndex;
    bool current;
};
const GccMaterial kGccMaterials[] = {
    {1357, 3, 14, 2, false}, {1350, 3, 31, 2, false}, {1351, 3, 45, 5, false},
    {1334, 5, 14, 2, true},  {1352, 5, 24, 2, false}, {1353, 5, 21, 2, false},
    {1354, 8, 15, 2, false}, {1355, 3, 38, 2, false}, {1356, 5, 27, 2, false},
};

constexpr int32_t kGccPorts[] = {QV_PORT_USB,      QV_PORT_SERIAL,   QV_PORT_PARALLEL, QV_PORT_BLUETOOTH,
                                 QV_PORT_LOCALNET, QV_PORT_AIRPRINT, QV_PORT_TCP};

}  // namespace

CQV_MivoCutterSettings_Gcc::CQV_MivoCutterSettings_Gcc(CQV_MivoCutter* owner, const char* key,
                                                       QV_GCC_QUALITY_GROUP group)
    : CQV_MivoCutterSettings_Hpgl(owner, key), m_RegMarks(owner), m_nQualityGroup(group)
{
    // Registration marks and segment marks in the cut window.
    m_DialogOptions |= 0x80004;
    m_ExtraOptions = 8;
    m_bPassReset = true;
    m_RegMarks.ResetDefaults();
}

void CQV_MivoCutterSettings_Gcc::ResetDefaults(uint64_t mask)
{
    // The family's values, then what the GCC models differ in.
    CQV_MivoCutterSettings_Hpgl::ResetDefaults(mask);
    m_nSensorOffsetX = m_nSensorOffsetY = 0;
    m_nCompStyle = 1;
    m_nConnectionKind = QV_PORT_USB;
    m_ConnectionMask = QV_CONN_USB | QV_CONN_SERIAL | QV_CONN_TCP;
    if (mask & QV_RESET_LASER)
        m_nLaserOffsetX = m_nLaserOffsetY = 0;
    if (mask & QV_RESET_COMPENSATION) {
        m_Tool0.m_nOvercutIndex = 0;
        m_Tool0.m_nQuality = 0;
        m_Tool0.m_nBladeOffsetIndex = 2;
    }
    if (mask & QV_RESET_CUT_OPTIONS)
        m_bUseSoftwareSpeedForce = true;
    if (mask & QV_RESET_PORTS)
        for (int32_t kind : kGccPorts)
            QV_DevicePortReset(GetPortOfKind(kind), kind);
    if (mask & QV_RESET_SERIAL)
        m_Serial.nTcpPort = 9100;
}

double CQV_MivoCutterSettings_Gcc::GetBladeOffsetMm(int64_t tool)
{
    CQV_MivoCutterSettingsToolData* t = GetToolData(tool);
    return BladeOffsetIndexToMm(t ? t->m_nBladeOffsetIndex : 0);
}

double CQV_MivoCutterSettings_Gcc::BladeOffsetIndexToMm(int64_t index) const
{
    const GccBladeOffset* row = RowAt(kGccBladeOffsets, index);
    return row ? row->mm : 0.0;
}

double CQV_MivoCutterSettings_Gcc::GetOvercutMm(int64_t tool)
{
    CQV_MivoCutterSettingsToolData* t = GetToolData(tool);
    return OvercutIndexToMm(t ? t->m_nOvercutIndex : 0);
}

double CQV_MivoCutterSettings_Gcc::OvercutIndexToMm(int64_t index) const
{
    const GccOvercut* row = RowAt(kGccOvercuts, index);
    return row ? row->mm : 0.0;
}

int64_t CQV_MivoCutterSettings_Gcc::GetOvercutUnits(int64_t tool)
{
    const double mm = GetOvercutMm(tool);
    return mm <= 0.0 ? 0 : static_cast<int64_t>(static_cast<double>(m_nUnitsPerInchX) * mm / kMivoMmPerInch);
}

bool CQV_MivoCutterSettings_Gcc::HasOvercut(int64_t tool)
{
    CQV_MivoCutterSettingsToolData* t = GetToolData(tool);
    return t && t->m_nOvercutIndex > 0;
}

void CQV_MivoCutterSettings_Gcc::GetQualityText(int64_t tool, CQV_String& out)
{
    CQV_MivoCutterSettingsToolData* t = GetToolData(tool);
    QualityText(t ? t->m_nQuality : 0, out);
}

void CQV_MivoCutterSettings_Gcc::QualityText(int64_t value, CQV_String& out) const
{
    const GccQualityList list = QualityListOf(m_nQualityGroup);
    if (value >= 0 && static_cast<size_t>(value) < list.count)
        out.SetString(list.items[value].text);
    else
        out.Empty();
}

void CQV_MivoCutterSettings_Gcc::FillBladeOffsetList(CQV_ControlDropList& list)
{
    list.ResetContent();
    for (const GccBladeOffset& row : kGccBladeOffsets)
        list.AddString(row.text);
}

void CQV_MivoCutterSettings_Gcc::FillQualityList(CQV_ControlDropList& list)
{
    list.ResetContent();
    const GccQualityList q = QualityListOf(m_nQualityGroup);
    for (size_t i = 0; i < q.count; ++i)
        list.AddString(q.items[i].text);
}

void CQV_MivoCutterSettings_Gcc::FillOvercutList(CQV_ControlDropList& list)
{
    list.ResetContent();
    for (const GccOvercut& row : kGccOvercuts)
        list.AddString(row.text);
}

void CQV_MivoCutterSettings_Gcc::LoadDefaultBladePresets()
{
    CQV_MivoBladePresetManager* m = GetToolBladePresetManager(0);
    if (!m)
        return;
    m->AddStandardPreset(new CQV_MivoBladePreset(CQV_String(1347UL).GetString(), 2, 0, QV_BLADE_OFFSET_INDEX,
                                                 QV_PRESET_CUT),
                         true);
    m->AddStandardPreset(new CQV_MivoBladePreset(CQV_String(1348UL).GetString(), 5, 0, QV_BLADE_OFFSET_INDEX,
                                                 QV_PRESET_CUT),
                         false);
    m->AddStandardPreset(new CQV_MivoBladePreset(CQV_String(1349UL).GetString(), 0, 0, QV_BLADE_OFFSET_INDEX,
                                                 QV_PRESET_DRAW),
                         false);
}

void CQV_MivoCutterSettings_Gcc::LoadDefaultMaterialPresets()
{
    CQV_MivoCutMaterialPresetManager* m = GetToolMaterialPresetManager(0);
    if (!m)
        return;
    for (const GccMaterial& e : kGccMaterials) {
        auto* p = new CQV_MivoCutMaterialPreset(CQV_String(e.textId).GetString(), e.speed, e.force, QV_PRESET_CUT);
        p->SetPasses(p->m_nPasses, false);
        p->SetOvercutIndex(0, true);
        p->SetBladeOffsetIndex(e.bladeOffsetIndex, true);
        m->AddStandardPreset(p, e.current);
    }
    if (CQV_MivoCutMaterialPreset* custom = m->GetCustom(nullptr)) {
        custom->SetSpeed(5, true);
        custom->SetPressure(14, true);
    }
}

void CQV_MivoCutterSettings_Gcc::GetQualityCommand(int64_t tool, CQV_String& out)
{
    CQV_MivoCutterSettingsToolData* t = GetToolData(tool);
    const int64_t q = t ? t->m_nQuality : 0;
    const GccQualityList list = QualityListOf(m_nQualityGroup);
    // Indices past the list ask for the finest quality.
    out.SetString(q >= 1 && static_cast<size_t>(q) < list.count ? list.items[q].command : "AS0.2;");
}

void CQV_MivoCutterSettings_Gcc::GetBladeOffsetCommand(int64_t tool, CQV_String& out)
{
    CQV_MivoCutterSettingsToolData* t = GetToolData(tool);
    const GccBladeOffset* row = RowAt(kGccBladeOffsets, t ? t->m_nBladeOffsetIndex : 0);
    out.SetString(row ? row->command : "TO0.000;");
}

namespace {

const char* const kICraftBladeOffsetTexts[] = {"0.0 (None)", "0.175 mm", "0.25 mm", "0.275 mm",
                                               "0.3 mm",     "0.5 mm",   "0.75 mm", "1.0 mm"};
const char* const kICraftOvercutTexts[] = {"0.0 (None)", "0.25 mm", "0.50 mm", "0.75 mm", "1.0 mm",
                                           "1.25 mm",    "1.50 mm", "1.75 mm", "2.0 mm",  "2.25 mm",
                                           "2.50 mm",    "2.75 mm", "3.0 mm"};

}  // namespace

void CQV_MivoCutterSettings_GccICraft::ResetDefaults(uint64_t mask)
{
    // The HPGL family's groups (its serial line is the i-Craft's), then what differs;
    // the mark set index is kept.
    CQV_MivoCutterSettings_Hpgl::ResetDefaults(mask);
    m_nSensorOffsetX = m_nSensorOffsetY = 0;
    m_nCompStyle = 1;
    m_ConnectionMask = QV_CONN_USB | QV_CONN_AIRPRINT;
    m_nConnectionKind = QV_PORT_USB;
    if (mask & QV_RESET_LASER)
        m_nLaserOffsetX = m_nLaserOffsetY = 0;
    if (mask & QV_RESET_COMPENSATION) {
        m_Tool0.m_nOvercutIndex = 0;
        m_Tool0.m_nQuality = 0;
        m_Tool0.m_nBladeOffsetIndex = 2;
    }
    if (mask & QV_RESET_HOLDER) {
        m_Tool0.m_nHolder = QV_HOLDER_BLADE;
        m_Tool0.m_bForceCutDraw = false;
    }
    if (mask & QV_RESET_CUT_OPTIONS)
        m_bUseSoftwareSpeedForce = true;
    if (mask & QV_RESET_PORTS)
        QV_DevicePortReset(GetPortOfKind(QV_PORT_AIRPRINT), QV_PORT_AIRPRINT);
}

void CQV_MivoCutterSettings_GccICraft::FillBladeOffsetList(CQV_ControlDropList& list)
{
    list.ResetContent();
    for (const char* text : kICraftBladeOffsetTexts)
        list.AddString(text);
}

void CQV_MivoCutterSettings_GccICraft::FillOvercutList(CQV_ControlDropList& list)
{
    list.ResetContent();
    for (const char* text : kICraftOvercutTexts)
        list.AddString(text);
}

void CQV_MivoCutterSettings_GccICraft::LoadDefaultBladePresets()
{
    CQV_MivoBladePresetManager* m = GetToolBladePresetManager(0);
    if (!m)
        return;
    const struct {
        unsigned long textId;
        int64_t index;
        int32_t type;
        bool current;
    } presets[] = {{1347, 2, QV_PRESET_CUT, true}, {1348, 5, QV_PRESET_CUT, false}, {1360, 0, QV_PRESET_DRAW, false}};
    for (const auto& p : presets)
        m->AddStandardPreset(
            new CQV_MivoBladePreset(CQV_String(p.textId).GetString(), p.index, 0, QV_BLADE_OFFSET_INDEX, p.type),
            p.current);
}

void CQV_MivoCutterSettings_GccICraft::GetBladeOffsetCommand(int64_t tool, CQV_String& out)
{
    CQV_MivoCutterSettingsToolData* t = GetToolData(tool);
    if (t && t->m_nHolder == QV_HOLDER_PEN) {
        out.SetString("TO0.000;");
        return;
    }
    CQV_MivoCutterSettings_Gcc::GetBladeOffsetCommand(tool, out);
}

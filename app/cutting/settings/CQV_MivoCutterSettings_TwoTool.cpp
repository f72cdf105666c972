/*
 * Saves and restores one tool's settings under preference keys told apart by a mark, and supplies
 * the defaults of two Silhouette models that carry two tools. The three free functions handle one
 * tool per call, so each tool needs its own call with its own record, mark and preset managers.
 * Mivo_LoadToolKeys changes just the fields whose key is found, while Mivo_LoadToolPresets looks
 * the saved names up in preset lists that must already be filled. The Curio class builds on the
 * CAMEO 3 class: it reuses its reset and material list and changes the connections, the passes and
 * the blade lists.
 */
#include "app/cutting/settings/CQV_MivoCutterSettings_TwoTool.h"

#include <string>

#include "toolkit/core/QV_Prefs.h"
#include "toolkit/ui/CQV_ControlDropList.h"

namespace {

// One row of the default material list. Speed stands before pressure, so Cardstock means speed 5
// and pressure 30.
struct QV_TWO_TOOL_MATERIAL {
    const char* name;
    int64_t speed, pressure;
    int32_t type;
    bool current;
};

// Copy Paper is the one row flagged current; the flag is handed to AddStandardPreset along with
// the preset.
const QV_TWO_TOOL_MATERIAL kListT[] = {
    {"Cardstock", 5, 30, QV_PRESET_CUT, false},  {"Chipboard", 1, 30, QV_PRESET_CUT, false},
    {"Construction Paper", 10, 25, QV_PRESET_CUT, false}, {"Copy Paper", 10, 10, QV_PRESET_CUT, true},
    {"Fabric", 5, 30, QV_PRESET_CUT, false},     {"Foil", 5, 30, QV_PRESET_CUT, false},
    {"Stencil", 2, 30, QV_PRESET_CUT, false},    {"Vellum", 3, 14, QV_PRESET_CUT, false},
    {"Vinyl", 8, 9, QV_PRESET_CUT, false},       {"Pen", 10, 10, QV_PRESET_DRAW, false},
};

// The position in this table is the value of m_nHolder: 0 is stored as "b", 1 as "p", 2 as "a".
// Saving and loading both use it, so a new order would change the meaning of preferences already
// written.
const char* const kTwoToolHolders[] = {"b", "p", "a"};

// A preference key: the prefix, the key's head, the tool's mark ("" or "1") and its tail.
std::string ToolKey(const char* prefix, const char* head, const char* mark, const char* tail = "")
{
    // The mark sits before the tail: "_material_preset", "1" and "_sp" give "_material_preset1_sp"
    // after the prefix. A null prefix counts as empty, but head, mark and tail must not be null.
    return std::string(prefix ? prefix : "") + head + mark + tail;
}

}  // namespace

// Writes one tool's record. Either manager may be null; it serves only to find a preset when the
// record has none. The depths flag adds the three extra speeds and the two depths, and
// Mivo_LoadToolKeys needs the same flag to read them back.
void Mivo_SaveToolKeys(QV_PREFS* prefs, const char* prefix, const char* mark, const CQV_MivoCutterSettingsToolData& t,
                       bool depths, CQV_MivoCutMaterialPresetManager* materials, CQV_MivoBladePresetManager* blades)
{
    // An empty mark means the first tool, whose blade values keep their fractions.
    const bool floats = *mark == 0;
    // The tool's own preset comes first, then the manager's current one. If neither exists, the
    // preset name is not written and a name saved earlier is left alone.
    const CQV_MivoCutMaterialPreset* material = t.GetMaterialPreset();
    if (!material && materials)
        material = materials->GetCurrent(nullptr);
    const CQV_MivoBladePreset* blade = t.GetBladePreset();
    if (!blade && blades)
        blade = blades->GetCurrent(nullptr);
    if (const CQV_MivoCutMaterialPreset* m = material) {
        QV_PrefsSetString(prefs, ToolKey(prefix, "_material_preset", mark).c_str(), m->m_Name.GetString());
        QV_PrefsSetBool(prefs, ToolKey(prefix, "_material_preset", mark, "_std").c_str(), m->m_bStandard);
        QV_PrefsSetString(prefs, ToolKey(prefix, "_material_preset", mark, "_t").c_str(), m->m_nType == 1 ? "d" : "c");
    }
    // Speed and pressure come from the tool record, not from the preset, so values changed after
    // the preset was picked are the ones kept.
    QV_PrefsSetLong(prefs, ToolKey(prefix, "_material_preset", mark, "_sp").c_str(), static_cast<long>(t.m_nSpeed));
    QV_PrefsSetLong(prefs, ToolKey(prefix, "_material_preset", mark, "_pr").c_str(), static_cast<long>(t.m_nPressure));
    if (depths) {
        QV_PrefsSetLong(prefs, ToolKey(prefix, "_material_preset", mark, "_spu").c_str(), static_cast<long>(t.m_nUpSpeed));
        QV_PrefsSetLong(prefs, ToolKey(prefix, "_material_preset", mark, "_spp").c_str(), static_cast<long>(t.m_nPlungeSpeed));
        QV_PrefsSetLong(prefs, ToolKey(prefix, "_material_preset", mark, "_spl").c_str(), static_cast<long>(t.m_nLiftSpeed));
        QV_PrefsSetLong(prefs, ToolKey(prefix, "_material_preset", mark, "_zd1").c_str(), static_cast<long>(t.m_nStartDepth));
        QV_PrefsSetLong(prefs, ToolKey(prefix, "_material_preset", mark, "_zd2").c_str(), static_cast<long>(t.m_nEndDepth));
    }
    // The second tool's blade values are kept as whole numbers.
    if (floats) {
        QV_PrefsSetFloat(prefs, ToolKey(prefix, "_fblade_offset", mark).c_str(), static_cast<float>(t.m_dBladeOffset));
        QV_PrefsSetFloat(prefs, ToolKey(prefix, "_fblade_overcut", mark).c_str(), static_cast<float>(t.m_dOvercut));
    } else {
        // The cast drops the fraction: an offset of 18.7 is stored as 18.
        QV_PrefsSetLong(prefs, ToolKey(prefix, "_fblade_offset", mark).c_str(), static_cast<long>(t.m_dBladeOffset));
        QV_PrefsSetLong(prefs, ToolKey(prefix, "_fblade_overcut", mark).c_str(), static_cast<long>(t.m_dOvercut));
    }
    QV_PrefsSetLong(prefs, ToolKey(prefix, "_blade_offset_index", mark).c_str(), static_cast<long>(t.m_nBladeOffsetIndex));
    QV_PrefsSetLong(prefs, ToolKey(prefix, "_blade_overcut_index", mark).c_str(), static_cast<long>(t.m_nOvercutIndex));
    QV_PrefsSetLong(prefs, ToolKey(prefix, "_quality_index", mark).c_str(), static_cast<long>(t.m_nQuality));
    // A holder outside 0 to 2 is saved as 0, which keeps the table lookup within its three
    // entries.
    const int32_t h = t.m_nHolder >= 0 && t.m_nHolder <= 2 ? t.m_nHolder : 0;
    QV_PrefsSetString(prefs, ToolKey(prefix, "_holder_type", mark).c_str(), kTwoToolHolders[h]);
    QV_PrefsSetBool(prefs, ToolKey(prefix, "_force_cutdraw", mark).c_str(), t.m_bForceCutDraw);
    if (const CQV_MivoBladePreset* b = blade) {
        QV_PrefsSetString(prefs, ToolKey(prefix, "_holder_preset", mark).c_str(), b->m_Name.GetString());
        QV_PrefsSetBool(prefs, ToolKey(prefix, "_holder_preset", mark, "_std").c_str(), b->m_bStandard);
    }
}

namespace {

// A blade value written as a float or, by an older writer, as an integer.
void LoadBladeValue(QV_PREFS* prefs, const std::string& key, double& value)
{
    // The integer branch also covers the second tool, whose values Mivo_SaveToolKeys writes as
    // whole numbers. With neither kind found, the value stays as it was.
    double d = 0.0;
    long n = 0;
    if (QV_PrefsGetDouble(prefs, key.c_str(), d))
        value = d;
    else if (QV_PrefsGetLong(prefs, key.c_str(), n))
        value = static_cast<double>(n);
}

void LoadLong(QV_PREFS* prefs, const std::string& key, int64_t& value)
{
    long n = 0;
    if (QV_PrefsGetLong(prefs, key.c_str(), n))
        value = n;
}

}  // namespace

// Reads back what Mivo_SaveToolKeys wrote, apart from the presets. A missing key leaves its field
// untouched, so the record should hold its defaults before this is called.
void Mivo_LoadToolKeys(QV_PREFS* prefs, const char* prefix, const char* mark, CQV_MivoCutterSettingsToolData& t,
                       bool depths)
{
    if (depths) {
        LoadLong(prefs, ToolKey(prefix, "_material_preset", mark, "_spu"), t.m_nUpSpeed);
        LoadLong(prefs, ToolKey(prefix, "_material_preset", mark, "_spp"), t.m_nPlungeSpeed);
        LoadLong(prefs, ToolKey(prefix, "_material_preset", mark, "_spl"), t.m_nLiftSpeed);
        LoadLong(prefs, ToolKey(prefix, "_material_preset", mark, "_zd1"), t.m_nStartDepth);
        LoadLong(prefs, ToolKey(prefix, "_material_preset", mark, "_zd2"), t.m_nEndDepth);
    }
    long n = 0;
    bool b = false;
    CQV_String text;
    if (QV_PrefsGetLong(prefs, ToolKey(prefix, "_material_preset", mark, "_sp").c_str(), n))
        t.m_nSpeed = n;
    if (QV_PrefsGetLong(prefs, ToolKey(prefix, "_material_preset", mark, "_pr").c_str(), n))
        t.m_nPressure = n;
    LoadBladeValue(prefs, ToolKey(prefix, "_fblade_offset", mark), t.m_dBladeOffset);
    LoadBladeValue(prefs, ToolKey(prefix, "_fblade_overcut", mark), t.m_dOvercut);
    if (QV_PrefsGetLong(prefs, ToolKey(prefix, "_blade_offset_index", mark).c_str(), n))
        t.m_nBladeOffsetIndex = n;
    if (QV_PrefsGetLong(prefs, ToolKey(prefix, "_blade_overcut_index", mark).c_str(), n))
        t.m_nOvercutIndex = n;
    if (QV_PrefsGetLong(prefs, ToolKey(prefix, "_quality_index", mark).c_str(), n))
        t.m_nQuality = n;
    if (QV_PrefsGetString(prefs, ToolKey(prefix, "_holder_type", mark).c_str(), text) && text.GetString()) {
        // Text that matches no entry leaves m_nHolder unchanged.
        for (int32_t i = 0; i < 3; ++i)
            if (std::string(text.GetString()) == kTwoToolHolders[i])
                t.m_nHolder = i;
    }
    if (QV_PrefsGetBool(prefs, ToolKey(prefix, "_force_cutdraw", mark).c_str(), b))
        t.m_bForceCutDraw = b;
}

// Finds the saved presets by name and makes each one current both in its manager and in the tool
// record. A null manager, an empty name or a name not found skips that preset and leaves the
// earlier choice in place.
void Mivo_LoadToolPresets(QV_PREFS* prefs, const char* prefix, const char* mark, CQV_MivoCutterSettingsToolData& t,
                          CQV_MivoCutMaterialPresetManager* materials, CQV_MivoBladePresetManager* blades)
{
    CQV_String name;
    bool standard = true;
    if (materials && QV_PrefsGetString(prefs, ToolKey(prefix, "_material_preset", mark).c_str(), name) &&
        name.GetString() && *name.GetString()) {
        QV_PrefsGetBool(prefs, ToolKey(prefix, "_material_preset", mark, "_std").c_str(), standard);
        // The saved kind narrows the search, since a standard and a user preset may share a name:
        // 0x1 is passed for standard, 0x2 for user.
        if (CQV_MivoCutMaterialPreset* p = materials->FindOwnedByName(name.GetString(), standard ? 0x1 : 0x2)) {
            materials->Select(p);
            t.SetMaterialPreset(p);
        }
    }
    // The material step may have left this false, so it is set again before the blade lookup.
    standard = true;
    if (blades && QV_PrefsGetString(prefs, ToolKey(prefix, "_holder_preset", mark).c_str(), name) && name.GetString() &&
        *name.GetString()) {
        QV_PrefsGetBool(prefs, ToolKey(prefix, "_holder_preset", mark, "_std").c_str(), standard);
        // A list may hold one name twice (the Curio's shared list); the tool's own current
        // preset wins when it already matches.
        CQV_MivoBladePreset* p = blades->GetCurrent(nullptr);
        // The list is searched only if the current preset differs in kind or name; a search could
        // return the other preset of the same name.
        if (!p || p->m_bStandard != standard || !p->m_Name.IsEqual(name.GetString(), true))
            p = standard ? blades->FindStandardByName(name.GetString(), nullptr)
                         : blades->FindUserByName(name.GetString(), nullptr);
        if (p && p->m_bStandard == standard) {
            blades->SetCurrent(p);
            t.SetBladePreset(p);
        }
    }
}

CQV_MivoCutterSettings_SilhouetteCameo3::CQV_MivoCutterSettings_SilhouetteCameo3(CQV_MivoCutter* owner, const char* key)
    : TQV_MivoTwoToolSettings<CQV_MivoCutterSettings_Silhouette>(owner, key)
{
    m_Tool2.m_dBladeOffset = 18.0;
    m_Tool2.m_dOvercut = 0.0;
    // During construction this runs the CAMEO 3 version of ResetDefaults and ConnectionMask, even
    // for a Curio. That is why the Curio constructor resets once more.
    ResetDefaults(QV_RESET_ALL);
}

uint32_t CQV_MivoCutterSettings_SilhouetteCameo3::ConnectionMask() const { return QV_CONN_USB | QV_CONN_BLUETOOTH; }

void CQV_MivoCutterSettings_SilhouetteCameo3::ResetDefaults(uint64_t mask)
{
    // The base goes first, so that the values below replace the ones it sets.
    TQV_MivoTwoToolSettings<CQV_MivoCutterSettings_Silhouette>::ResetDefaults(mask);
    if (mask & QV_RESET_COMPENSATION) {
        m_Tool0.m_dBladeOffset = m_Tool2.m_dBladeOffset = 18.0;
        m_Tool0.m_dOvercut = m_Tool2.m_dOvercut = 0.0;
    }
    if (mask & QV_RESET_CUT_OPTIONS)
        m_bUseSoftwareSpeedForce = true;
    // Done whatever the mask says. The call is virtual, so a finished Curio gets USB alone here.
    m_ConnectionMask = ConnectionMask();
}

void CQV_MivoCutterSettings_SilhouetteCameo3::FillHolderList(CQV_ControlDropList& list)
{
    // Emptied first, so filling the list again does not double its entries.
    list.ResetContent();
    list.AddString("1 (red)");
    list.AddString("2 (blue)");
}

void CQV_MivoCutterSettings_SilhouetteCameo3::LoadDefaultBladePresets()
{
    // The presets start from the first tool's present blade values, cut to whole numbers; a reset
    // offset of 18.0 gives 18.
    const double offset = static_cast<double>(static_cast<int64_t>(m_Tool0.m_dBladeOffset));
    const double overcut = static_cast<double>(static_cast<int64_t>(m_Tool0.m_dOvercut));
    m_BladePresets.AddStandardPreset(new CQV_MivoBladePreset("Blade", static_cast<int64_t>(offset), static_cast<int64_t>(overcut), QV_BLADE_OFFSET, QV_PRESET_CUT),
                                           true);
    m_BladePresets.AddStandardPreset(
        new CQV_MivoBladePreset("Auto Blade", static_cast<int64_t>(offset), static_cast<int64_t>(overcut), QV_BLADE_OFFSET | QV_BLADE_AUTOMATIC, QV_PRESET_CUT), true);
    m_BladePresets.AddStandardPreset(
        new CQV_MivoBladePreset("Pen", 0, 0, QV_BLADE_OFFSET | QV_BLADE_OVERCUT, QV_PRESET_DRAW), false);
}

void CQV_MivoCutterSettings_SilhouetteCameo3::LoadDefaultMaterialPresets()
{
    // Both tools' lists get the same rows, but each list gets preset objects of its own.
    for (CQV_MivoCutMaterialPresetManager* m : {static_cast<CQV_MivoCutMaterialPresetManager*>(&m_MaterialPresets),
                                                static_cast<CQV_MivoCutMaterialPresetManager*>(&m_MaterialPresets2)}) {
        for (const QV_TWO_TOOL_MATERIAL& e : kListT) {
            auto* p = new CQV_MivoCutMaterialPreset(e.name, e.speed, e.pressure, e.type);
            m->AddStandardPreset(p, e.current);
            // The preset is still used after it was added, so adding must leave the object alive.
            // The Curio answers false here and gets the same rows without passes.
            if (PresetsWithPasses())
                p->SetPasses(1, true);
        }
        // The custom preset is no row of the table, so its speed and pressure are set by hand.
        CQV_MivoCutMaterialPreset* fallback = m->GetCustom(nullptr);
        fallback->SetSpeed(8, true);
        fallback->SetPressure(10, true);
    }
}

CQV_MivoCutterSettings_SilhouetteCurio::CQV_MivoCutterSettings_SilhouetteCurio(CQV_MivoCutter* owner, const char* key)
    : CQV_MivoCutterSettings_SilhouetteCameo3(owner, key)
{
    // Repeats the reset now that the Curio's overrides are in force, which replaces the CAMEO 3
    // connection mask with USB only.
    ResetDefaults(QV_RESET_ALL);
}

uint32_t CQV_MivoCutterSettings_SilhouetteCurio::ConnectionMask() const { return QV_CONN_USB; }

void CQV_MivoCutterSettings_SilhouetteCurio::ResetDefaults(uint64_t mask)
{
    // The Curio resets the first tool's blade values only.
    const double offset = m_Tool2.m_dBladeOffset, overcut = m_Tool2.m_dOvercut;
    // The CAMEO 3 reset writes both tools' blade values, so the second tool's are saved before it
    // and put back after it. The 18.0 and 0.0 set by the CAMEO 3 constructor survive this way.
    CQV_MivoCutterSettings_SilhouetteCameo3::ResetDefaults(mask);
    m_Tool2.m_dBladeOffset = offset;
    m_Tool2.m_dOvercut = overcut;
}

void CQV_MivoCutterSettings_SilhouetteCurio::LoadDefaultBladePresets()
{
    // Both lists start from the first tool's values; the second tool's own offset and overcut are
    // not consulted.
    const double offset = static_cast<double>(static_cast<int64_t>(m_Tool0.m_dBladeOffset));
    const double overcut = static_cast<double>(static_cast<int64_t>(m_Tool0.m_dOvercut));
    for (CQV_MivoBladePresetManager* m :
         {static_cast<CQV_MivoBladePresetManager*>(&m_BladePresets), static_cast<CQV_MivoBladePresetManager*>(&m_BladePresets2)}) {
        m->AddStandardPreset(new CQV_MivoBladePreset("Blade", static_cast<int64_t>(offset), static_cast<int64_t>(overcut), QV_BLADE_OFFSET, QV_PRESET_CUT), true);
        m->AddStandardPreset(new CQV_MivoBladePreset("Pen", 0, 0, QV_BLADE_OFFSET | QV_BLADE_OVERCUT, QV_PRESET_DRAW),
                             false);
    }
}

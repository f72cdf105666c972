/*
 * Holds the settings record of one cutter: resolution, ports, tool compensation, cut options and
 * the blade and material presets. Blade offset, overcut and origin offset are stored in device
 * steps and converted with the X and Y resolution when read or set in other units, so their
 * physical size depends on the resolution in force. The model key names the two preset files;
 * loading adds the built-in presets first and then reads the file. A saved copy of the tool data
 * can be taken before such a load and is put back once, at the end of loading the material
 * presets.
 */
#include "app/cutting/settings/CQV_MivoCutterSettings.h"

#include <cmath>
#include <cstdio>

#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/records/QV_PresetFile.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/ui/CQV_ControlDropList.h"

namespace {

// Port record positions by connection kind.
constexpr int kPortIndexOfKind[9] = {0, 1, 4, 2, 3, 6, 7, 8, 5};
// The reverse of the table above. The two must change together, or GetPortOfKind would hand out a
// record whose nKind is not the kind asked for.
constexpr int32_t kKindOfPortIndex[9] = {QV_PORT_USB,         QV_PORT_SERIAL,   QV_PORT_PARALLEL,
                                         QV_PORT_PRINTER,     QV_PORT_BLUETOOTH, QV_PORT_BLUETOOTHLE,
                                         QV_PORT_LOCALNET,    QV_PORT_AIRPRINT, QV_PORT_TCP};

} // namespace

// --- saved state ---

CQV_MivoCutterSettings::SAVE_STATE::~SAVE_STATE()
{
    // The state owns its copies; they are separate from the settings' own tool record, so later
    // edits there do not reach them.
    for (CQV_MivoCutterSettingsToolData* t : m_Tools)
        delete t;
}

// Earlier copies are dropped first, so saving twice into one state keeps only the latest values.
bool CQV_MivoCutterSettings::SAVE_STATE::Save(CQV_MivoCutterSettings* settings)
{
    if (!settings)
        return false;
    for (CQV_MivoCutterSettingsToolData* t : m_Tools)
        delete t;
    m_Tools.clear();
    for (int64_t i = 0; i < settings->m_nToolCount; ++i) {
        CQV_MivoCutterSettingsToolData* tool = settings->GetToolData(i);
        if (!tool)
            continue;
        auto* copy = new CQV_MivoCutterSettingsToolData(settings);
        copy->CopyFrom(*tool);
        m_Tools.push_back(copy);
    }
    return true;
}

bool CQV_MivoCutterSettings::SAVE_STATE::Restore(CQV_MivoCutterSettings* settings)
{
    if (!settings)
        return false;
    // Copies go back by position, the order in which Save took them. Positions for which the
    // settings give no tool are left out.
    for (size_t i = 0; i < m_Tools.size(); ++i)
        if (CQV_MivoCutterSettingsToolData* tool = settings->GetToolData(static_cast<int64_t>(i)))
            tool->CopyFrom(*m_Tools[i]);
    return true;
}

// --- record ---

CQV_MivoCutterSettings::CQV_MivoCutterSettings(CQV_MivoCutter* owner, const char* modelKey)
    : m_ModelKey(modelKey ? modelKey : ""), m_Tool0(this), m_pOwner(owner), m_pBladePresets(&m_BladePresets),
      m_pMaterialPresets(&m_MaterialPresets)
{
    m_Serial.nBaudRate = 9600;
    for (int i = 0; i < 9; ++i)
        m_Ports[i].nKind = kKindOfPortIndex[i];
    // The defaults come before any preset is loaded, because LoadDefaultBladePresets builds the
    // "Blade" preset from the tool values set here.
    ResetDefaults(QV_RESET_ALL);
    SetPresetFileNames(m_ModelKey.GetString());
}

CQV_MivoCutterSettings::~CQV_MivoCutterSettings() { delete m_pSavedState; }

void CQV_MivoCutterSettings::ResetDefaults(uint64_t mask)
{
    // These fields are reset whatever the mask says; the groups below need their bit. A call with
    // mask 0 therefore still clears the sensor offset and the quality, and leaves USB as the only
    // connection in the mask.
    m_nSensorOffsetX = m_nSensorOffsetY = 0;
    m_nCompStyle = 0;
    m_Tool0.m_nQuality = m_Tool0.m_nBladeOffsetIndex = m_Tool0.m_nOvercutIndex = 0;
    m_ConnectionMask = QV_CONN_USB;
    if (mask & QV_RESET_RESOLUTION)
        m_nUnitsPerInch = m_nUnitsPerInchX = m_nUnitsPerInchY = kMivoHpglStepsPerInch;
    if (mask & QV_RESET_COMPENSATION) {
        m_nCompBladeWidth = 28;
        m_nCompMinAngle = 33;
        // Both values are device steps, not millimetres: at 1016 units per inch, 12 steps are 0.3
        // mm and 40 steps are 1 mm.
        m_Tool0.m_dBladeOffset = 12.0;
        m_Tool0.m_dOvercut = 40.0;
    }
    if (mask & QV_RESET_PRINT_AND_CUT)
        m_nRegMarkType = 1;
    if (mask & QV_RESET_ORIGIN)
        m_nOriginOffsetX = m_nOriginOffsetY = 0;
    if (mask & QV_RESET_LASER)
        m_nLaserOffsetX = m_nLaserOffsetY = 0;
    if (mask & QV_RESET_SCORING)
        m_nScoringPressure = 5;
    if (mask & QV_RESET_LASER_PREVIEW)
        m_nPreviewSpeed = 5;
    if (mask & QV_RESET_SERIAL) {
        m_Serial.nFlowControl = QV_FLOW_XONXOFF;
        m_Serial.nBaudRate = 9600;
        m_Serial.nParity = 0;
        m_Serial.nDataBits = 8;
        m_Serial.nStopBits = 0;
        // 0x11 and 0x13 are the usual ASCII XON and XOFF characters, matching the flow control
        // chosen above.
        m_Serial.chXon = 0x11;
        m_Serial.chXoff = 0x13;
        // Resetting the serial group also switches the connection back to USB, so a caller that
        // wants to stay on another port must set the kind again afterwards.
        m_nConnectionKind = QV_PORT_USB;
    }
    if (mask & QV_RESET_PORTS)
        for (int i = 0; i < 9; ++i)
            QV_DevicePortReset(&m_Ports[i], kKindOfPortIndex[i]);
    if (mask & QV_RESET_CUT_MODE)
        m_nCutMode = CUTMODE_WYSIWYG;
    if (mask & QV_RESET_HOLDER) {
        m_Tool0.m_nHolder = QV_HOLDER_BLADE;
        m_Tool0.m_bForceCutDraw = false;
        m_Tool0.m_bOption2 = false;
    }
    if (mask & QV_RESET_CURVE)
        m_nCurveResolution = 1;
    if (mask & QV_RESET_CUT_OPTIONS) {
        m_Tool0.m_nPasses = 1;
        m_bUseSoftwareSpeedForce = false;
        m_nAfterCut = 0;
        m_dAfterCutAdvance = 1.0;
        m_bCutSelection = m_bMirrorH = m_bMirrorV = false;
    }
    if (mask & QV_RESET_COMMAND_LANGUAGE)
        m_nCommandLanguage = 0;
    if (mask & QV_RESET_COMM_SPEED)
        m_nCommSpeed = 2;
    if (mask & QV_RESET_SIMPLE_SPEED)
        m_bUseSimpleSpeedForce = false;
    if (mask & QV_RESET_JOG) {
        const int64_t steps[5] = {2, 10, 50, 300, 1016};
        for (int i = 0; i < 5; ++i)
            m_nJogSteps[i] = steps[i];
        m_nJogExtra = 8;
    }
    if (mask & QV_RESET_MOVE_SPEED) {
        m_bUseMoveSpeed = false;
        m_nMoveSpeed = 5;
    }
}

// The file names follow the key, so the next load or save of presets uses the files of the new
// model. Presets already in memory stay.
void CQV_MivoCutterSettings::SetModelKey(const CQV_String& key)
{
    m_ModelKey = key;
    SetPresetFileNames(key.GetString());
}

void CQV_MivoCutterSettings::SetPresetFileNames(const char* key)
{
    // The key may come from a plug-in description: keep it one file-name component.
    const std::string safe = qv_preset_file::SafeFileComponent(key);
    // A key whose cleaned form is karto2 gives Blade_karto2.xml and Cut_karto2.xml.
    m_BladePresetFileName.Format("Blade_%s.xml", safe.c_str());
    m_MaterialPresetFileName.Format("Cut_%s.xml", safe.c_str());
}

// The X and Y conversions use their own resolution fields, not m_nUnitsPerInch, so a device with
// unequal axes needs both set.
double CQV_MivoCutterSettings::ToDeviceX(CQV_MivoCutterUnit unit, double value) const
{
    return mivo_cutter_unit::ToSteps(unit, value, m_nUnitsPerInchX);
}
double CQV_MivoCutterSettings::ToDeviceY(CQV_MivoCutterUnit unit, double value) const
{
    return mivo_cutter_unit::ToSteps(unit, value, m_nUnitsPerInchY);
}
double CQV_MivoCutterSettings::FromDeviceX(CQV_MivoCutterUnit unit, double value) const
{
    return mivo_cutter_unit::FromSteps(unit, value, m_nUnitsPerInchX);
}
double CQV_MivoCutterSettings::FromDeviceY(CQV_MivoCutterUnit unit, double value) const
{
    return mivo_cutter_unit::FromSteps(unit, value, m_nUnitsPerInchY);
}

// Blade offset and overcut have no axis of their own; reading and setting both use the X
// resolution, so a value set in millimetres reads back the same.
double CQV_MivoCutterSettings::GetBladeOffsetMm(int64_t tool)
{
    CQV_MivoCutterSettingsToolData* t = GetToolData(tool);
    return t ? FromDeviceX(CQV_MivoCutterUnit::Mm, t->m_dBladeOffset) : 0.0;
}

// No index table at this level: any index gives 0 mm, and OvercutIndexToMm does likewise.
double CQV_MivoCutterSettings::BladeOffsetIndexToMm(int64_t) const { return 0.0; }

void CQV_MivoCutterSettings::SetBladeOffsetMm(int64_t tool, double mm)
{
    if (CQV_MivoCutterSettingsToolData* t = GetToolData(tool))
        t->m_dBladeOffset = ToDeviceX(CQV_MivoCutterUnit::Mm, mm);
}

double CQV_MivoCutterSettings::GetOvercutMm(int64_t tool)
{
    CQV_MivoCutterSettingsToolData* t = GetToolData(tool);
    return t ? FromDeviceX(CQV_MivoCutterUnit::Mm, t->m_dOvercut) : 0.0;
}

double CQV_MivoCutterSettings::OvercutIndexToMm(int64_t) const { return 0.0; }

void CQV_MivoCutterSettings::SetOvercutMm(int64_t tool, double mm)
{
    if (CQV_MivoCutterSettingsToolData* t = GetToolData(tool))
        t->m_dOvercut = ToDeviceX(CQV_MivoCutterUnit::Mm, mm);
}

// The fraction is cut off, not rounded: 40.9 steps give 40. HasOvercut tests the full value, so
// 0.5 counts as an overcut although this returns 0.
int64_t CQV_MivoCutterSettings::GetOvercutUnits(int64_t tool)
{
    CQV_MivoCutterSettingsToolData* t = GetToolData(tool);
    return t ? static_cast<int64_t>(t->m_dOvercut) : 0;
}

bool CQV_MivoCutterSettings::HasOvercut(int64_t tool)
{
    CQV_MivoCutterSettingsToolData* t = GetToolData(tool);
    return t && t->m_dOvercut > 0.0;
}

void CQV_MivoCutterSettings::GetBladeOriginOffset(double* x, double* y, CQV_MivoCutterUnit unit) const
{
    if (x)
        *x = FromDeviceX(unit, static_cast<double>(m_nOriginOffsetX));
    if (y)
        *y = FromDeviceY(unit, static_cast<double>(m_nOriginOffsetY));
}

void CQV_MivoCutterSettings::SetBladeOriginOffset(CQV_MivoCutterUnit unit, double x, double y)
{
    // Offsets are kept as whole steps, so the value read back can differ slightly: at 1016 units
    // per inch, 0.99 mm is 39.6 steps, is stored as 40 and reads back as 1 mm.
    m_nOriginOffsetX = static_cast<int64_t>(std::round(ToDeviceX(unit, x)));
    m_nOriginOffsetY = static_cast<int64_t>(std::round(ToDeviceY(unit, y)));
}

void CQV_MivoCutterSettings::GetQualityText(int64_t tool, CQV_String& out)
{
    CQV_MivoCutterSettingsToolData* t = GetToolData(tool);
    QualityText(t ? t->m_nQuality : 0, out);
}

void CQV_MivoCutterSettings::QualityText(int64_t value, CQV_String& out) const
{
    out.Format("%lld", static_cast<long long>(value));
}

// Only the resolution changes; step values already stored are not rescaled. An overcut of 40 steps
// is 1 mm at 1016 units per inch but 0.5 mm at 2032, so set millimetre values after this call.
void CQV_MivoCutterSettings::SetResolution(int64_t unitsPerInch)
{
    m_nUnitsPerInch = m_nUnitsPerInchX = m_nUnitsPerInchY = unitsPerInch;
}

QV_DEVICE_PORT* CQV_MivoCutterSettings::GetPortOfKind(int32_t kind)
{
    // A kind outside 0 to 8 falls back to the first record, so the result is not null. The pointer
    // leads into this object and lives no longer than it does.
    return &m_Ports[kind >= 0 && kind <= 8 ? kPortIndexOfKind[kind] : 0];
}

QV_DEVICE_PORT* CQV_MivoCutterSettings::GetConnectionPort() { return GetPortOfKind(m_nConnectionKind); }

void CQV_MivoCutterSettings::SetConnectionPort(const QV_DEVICE_PORT* port)
{
    // The record is chosen by m_nConnectionKind, so the kind has to be set before the port;
    // otherwise the copy lands in the record of the former kind.
    QV_DEVICE_PORT* target = GetConnectionPort();
    if (port)
        QV_DevicePortCopy(target, port);
    else
        QV_DevicePortReset(target, QV_PORT_KEEP_KIND);
}

// Valid tools run from 0 to m_nToolCount - 1; a refused index leaves the current tool as it was.
bool CQV_MivoCutterSettings::SetToolIndex(int64_t tool)
{
    if (tool < 0 || tool >= m_nToolCount)
        return false;
    m_nCurrentTool = tool;
    return true;
}

// The index is ignored here: every tool number gets the same record, so a blade offset set for
// tool 1 is also that of tool 0.
CQV_MivoCutterSettingsToolData* CQV_MivoCutterSettings::GetToolData(int64_t) { return &m_Tool0; }

CQV_MivoBladePresetManager* CQV_MivoCutterSettings::GetToolBladePresetManager(int64_t)
{
    return &m_BladePresets;
}

CQV_MivoBladePreset* CQV_MivoCutterSettings::GetCurrentBladePreset(int64_t* index)
{
    CQV_MivoBladePresetManager* m = GetBladePresetManager();
    return m ? m->GetCurrent(index) : nullptr;
}

CQV_MivoCutMaterialPresetManager* CQV_MivoCutterSettings::GetToolMaterialPresetManager(int64_t)
{
    return &m_MaterialPresets;
}

// Rows are added in a fixed order: the optional default row, standard presets, the custom one,
// then the user's. With flag 1 and two standard presets, the custom preset is the fourth added and
// the first user preset the fifth, so code that turns a row into a preset must count the same way.
void CQV_MivoCutterSettings::FillMaterialPresetList(CQV_ControlDropList& list, int64_t flags)
{
    list.ResetContent();
    if (flags & 0x1)
        list.AddString("< Default >");
    CQV_MivoCutMaterialPresetManager* m = GetMaterialPresetManager();
    if (!m)
        return;
    for (int64_t i = 0; i < m->GetStandardCount(); ++i)
        list.AddString(m->GetStandardAt(i)->m_Name.GetString());
    list.AddString(m->GetCustom(nullptr)->m_Name.GetString());
    for (int64_t j = 0; j < m->GetUserCount(); ++j)
        list.AddString(m->GetUserAt(j)->m_Name.GetString());
}

void CQV_MivoCutterSettings::FillBladePresetList(CQV_ControlDropList& list)
{
    list.ResetContent();
    CQV_MivoBladePresetManager* m = GetBladePresetManager();
    if (!m)
        return;
    auto add = [&](const CQV_MivoBladePreset* p) {
        const char* name = p->m_Name.GetString();
        // Without sizes the bare name is listed, whatever flags the preset has.
        if (!m_bBladeListSizes) {
            list.AddString(name);
            return;
        }
        char text[128];
        // Step values win over index values when a preset carries both flags. A preset with offset
        // 12 and only QV_BLADE_OFFSET reads "Blade (0.30 mm)" at 1016 units per inch; the overcut
        // is shown only when its own flag is set.
        if (p->m_nFlags & QV_BLADE_OFFSET) {
            const double offset = FromDeviceX(CQV_MivoCutterUnit::Mm, static_cast<double>(p->m_nBladeOffset));
            if (p->m_nFlags & QV_BLADE_OVERCUT)
                std::snprintf(text, sizeof text, "%s (%.2f mm, %.2f mm)", name, offset,
                              FromDeviceX(CQV_MivoCutterUnit::Mm, static_cast<double>(p->m_nOvercut)));
            else
                std::snprintf(text, sizeof text, "%s (%.2f mm)", name, offset);
        } else if (p->m_nFlags & QV_BLADE_OFFSET_INDEX) {
            const double offset = BladeOffsetIndexToMm(p->m_nBladeOffsetIndex);
            if (p->m_nFlags & QV_BLADE_OVERCUT_INDEX)
                std::snprintf(text, sizeof text, "%s (%.2f mm, %.2f mm)", name, offset,
                              OvercutIndexToMm(p->m_nOvercutIndex));
            else
                std::snprintf(text, sizeof text, "%s (%.2f mm)", name, offset);
        } else {
            // With sizes switched on, a preset that has neither offset flag gets no row, so row
            // numbers need not match preset positions.
            return;
        }
        list.AddString(text);
    };
    for (int64_t i = 0; i < m->GetStandardCount(); ++i)
        add(m->GetStandardAt(i));
    // The custom and user presets are listed only with this switch on; otherwise the list ends
    // after the standard ones.
    if (m_bBladeListHolders) {
        list.AddString(m->GetCustomCut()->m_Name.GetString());
        for (int64_t j = 0; j < m->GetUserCount(); ++j)
            add(m->GetUserAt(j));
    }
}

// Takes the offset and overcut from tool 0 as they are at the time of the call, with fractions cut
// off, so tool values changed before the first load end up in the "Blade" preset.
void CQV_MivoCutterSettings::LoadDefaultBladePresets()
{
    m_BladePresets.AddStandardPreset(
        new CQV_MivoBladePreset("Blade", static_cast<int64_t>(m_Tool0.m_dBladeOffset),
                                static_cast<int64_t>(m_Tool0.m_dOvercut), QV_BLADE_OFFSET, QV_PRESET_CUT),
        true);
    m_BladePresets.AddStandardPreset(
        new CQV_MivoBladePreset("Pen", 0, 0, QV_BLADE_OFFSET | QV_BLADE_OVERCUT, QV_PRESET_DRAW), false);
}

bool CQV_MivoCutterSettings::LoadBladePresets(const CQV_Path& folder)
{
    CQV_MivoBladePresetManager* m = GetBladePresetManager();
    if (!m)
        return false;
    // Registered models have their presets already; a second load must not add them again.
    if (m_BladePresets.GetStandardCount() == 0)
        LoadDefaultBladePresets();
    CQV_Path path;
    path.SetPathInFolder(folder, m_BladePresetFileName.GetString());
    // The outcome of the load is not passed on: true from this method says only that there is a
    // manager. SaveBladePresets does return the result of its save.
    m->Load(path, false);
    return true;
}

bool CQV_MivoCutterSettings::SaveBladePresets(const CQV_Path& folder)
{
    CQV_MivoBladePresetManager* m = GetBladePresetManager();
    if (!m)
        return false;
    CQV_Path path;
    path.SetPathInFolder(folder, m_BladePresetFileName.GetString());
    return m->Save(path, false);
}

void CQV_MivoCutterSettings::LoadDefaultMaterialPresets()
{
    auto* cut = new CQV_MivoCutMaterialPreset("Cut", 10, 10, 0);
    auto* pen = new CQV_MivoCutMaterialPreset("Pen", 10, 10, 1);
    m_MaterialPresets.AddStandardPreset(cut, true);
    m_MaterialPresets.AddStandardPreset(pen, false);
    CQV_MivoCutMaterialPreset* custom = m_MaterialPresets.GetCustom(nullptr);
    custom->SetSpeed(10, true);
    custom->SetMoveSpeed(10, true);
    custom->SetPressure(10, true);
}

bool CQV_MivoCutterSettings::LoadMaterialPresets(const CQV_Path& folder)
{
    // The built-in presets are added only while there are no standard ones, so loading again does
    // not double them.
    if (m_MaterialPresets.GetAllStandard().empty())
        LoadDefaultMaterialPresets();
    CQV_Path path;
    path.SetPathInFolder(folder, m_MaterialPresetFileName.GetString());
    m_MaterialPresets.Load(path, false);
    m_MaterialPresets.SetListMode(0);
    // Comes last so that the saved tool data replaces whatever the load left in the tool.
    // RestoreState also discards the state, so a second load does not apply it again.
    if (m_pSavedState)
        RestoreState();
    return true;
}

bool CQV_MivoCutterSettings::SaveMaterialPresets(const CQV_Path& folder)
{
    CQV_Path path;
    path.SetPathInFolder(folder, m_MaterialPresetFileName.GetString());
    return m_MaterialPresets.Save(path, false);
}

// There is one level of saved state: a new save replaces the one before it, even if that was not
// restored.
bool CQV_MivoCutterSettings::SaveState()
{
    delete m_pSavedState;
    m_pSavedState = NewSaveState();
    return m_pSavedState->Save(this);
}

void CQV_MivoCutterSettings::RestoreState()
{
    if (!m_pSavedState)
        return;
    m_pSavedState->Restore(this);
    DiscardState();
}

void CQV_MivoCutterSettings::DiscardState()
{
    delete m_pSavedState;
    // The pointer must go back to null, since the destructor and SaveState delete it again and
    // RestoreState tests it.
    m_pSavedState = nullptr;
}

// A higher setting gives a smaller value: 0 gives 50, the default 1 gives 40, and any other number
// gives 20.
int64_t CQV_MivoCutterSettings::GetCurveResolutionValue() const
{
    switch (m_nCurveResolution) {
    case 0:
        return 50;
    case 1:
        return 40;
    default:
        return 20;
    }
}

int64_t CQV_MivoCutterSettings::GetCommSpeedValue1() const
{
    // Settings 0, 1 and 2 give 1000, 750 and 500; for the default 2 that is 1000 - 250 * 2. Values
    // out of range also get 500.
    return m_nCommSpeed >= 0 && m_nCommSpeed <= 2 ? 1000 - 250 * m_nCommSpeed : 500;
}

// Out-of-range settings get the value of setting 2, as in GetCommSpeedValue1, so the two results
// stay a matching pair.
int64_t CQV_MivoCutterSettings::GetCommSpeedValue2() const
{
    switch (m_nCommSpeed) {
    case 0:
        return 60;
    case 1:
        return 30;
    default:
        return 20;
    }
}

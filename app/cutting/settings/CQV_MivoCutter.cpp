/*
 * Gives cutter families their shared behaviour: model selection, preset lookup, unit conversion,
 * and reading and writing of settings. A family registers its records through AddModelObject,
 * which fills the name list and the record list side by side, and m_ModelIndex marks the current
 * model. Most questions are passed to the record that the family's GetSettings returns, with a
 * neutral answer when it returns null. Loading and saving either use that one record or walk the
 * whole record list.
 */
#include "app/cutting/settings/CQV_MivoCutter.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>

#include "app/cutting/settings/CQV_MivoCutterFamily.h"
#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/records/QV_PresetFile.h"

#include <spdlog/spdlog.h>
#include "app/document/CQV_MivoCutOrientation.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/ui/CQV_ControlDropList.h"

namespace {

constexpr double kInternalPerInch = 96.0;

CQV_Path& PrefsFolder()
{
    // A local static is built at first use, so the setter and getter share one folder even if one
    // of them runs during another file's start-up.
    static CQV_Path s_Folder;
    return s_Folder;
}

} // namespace

void Mivo_SetCutterPrefsFolder(const CQV_Path& folder) { PrefsFolder() = folder; }

CQV_Path Mivo_GetCutterPrefsFolder()
{
    if (PrefsFolder().GetPathString().empty()) {
        // An empty XDG_DATA_HOME counts as unset. With HOME as /home/u the base is then
        // /home/u/.local/share, and without HOME it is /tmp/.local/share. The default is worked
        // out on each call and not stored, so a folder set later takes effect.
        const char* data = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        std::string base = data && *data ? data : std::string(home ? home : "/tmp") + "/.local/share";
        return CQV_Path(base + "/Mivora/Cutters");
    }
    return PrefsFolder();
}

// Only the names are freed. The records belong to the derived family, whose members are already
// destroyed when this base destructor runs.
CQV_MivoCutter::~CQV_MivoCutter() { QV_StringPtrListFree(&m_ModelNames); }

bool CQV_MivoCutter::SelectModel(const CQV_String& name)
{
    const long i = QV_StringPtrListFind(&m_ModelNames, name);
    // An unknown name keeps the current model, and the result is true either way, so a caller
    // cannot learn from it whether the name was found.
    if (i >= 0)
        m_ModelIndex = i;
    return true;
}

CQV_MivoCutterSettings* CQV_MivoCutter::FindSettings(const CQV_String& name)
{
    // Only registered records are searched, in registration order, and the first match wins; a
    // fallback record kept outside the list is not found here.
    for (CQV_MivoCutterSettings* s : m_SettingsList)
        if (s->GetModelKey().IsEqual(name, true))
            return s;
    return nullptr;
}

CQV_MivoRegMarksBase* CQV_MivoCutter::GetRegMarks()
{
    CQV_MivoCutterSettings* s = GetSettings();
    return s ? s->GetRegMarks() : nullptr;
}

// The material preset methods below go through this virtual call and not straight to the record,
// so a family that overrides it redirects them all.
CQV_MivoCutMaterialPresetManager* CQV_MivoCutter::GetMaterialPresetManager()
{
    CQV_MivoCutterSettings* s = GetSettings();
    return s ? s->GetMaterialPresetManager() : nullptr;
}

CQV_MivoCutMaterialPresetManager* CQV_MivoCutter::GetToolMaterialPresetManager(int64_t)
{
    // The tool number is ignored here: every tool gets the current record's presets unless a
    // family overrides this.
    return GetMaterialPresetManager();
}

CQV_MivoCutMaterialPresetManager* CQV_MivoCutter::GetCurrentMaterialPresetManager()
{
    return GetMaterialPresetManager();
}

CQV_MivoCutMaterialPreset* CQV_MivoCutter::GetCurrentMaterialPreset()
{
    CQV_MivoCutMaterialPresetManager* m = GetMaterialPresetManager();
    return m ? m->GetCurrent(nullptr) : nullptr;
}

CQV_MivoCutMaterialPreset* CQV_MivoCutter::GetMaterialPreset(int64_t index)
{
    CQV_MivoCutMaterialPresetManager* m = GetMaterialPresetManager();
    return m ? m->GetAt(index) : nullptr;
}

int64_t CQV_MivoCutter::FindMaterialPresetByValues(const CQV_MivoCutMaterialPreset* preset)
{
    CQV_MivoCutMaterialPresetManager* m = GetMaterialPresetManager();
    int64_t index = -1;
    // A failed search returns a literal -1, so whatever the manager left in index does not reach
    // the caller.
    if (!m || !m->FindMatch(preset, 0xFFFF, &index))
        return -1;
    return index;
}

int64_t CQV_MivoCutter::FindMaterialPreset(const CQV_MivoCutMaterialPreset* preset)
{
    CQV_MivoCutMaterialPresetManager* m = GetMaterialPresetManager();
    int64_t index = -1;
    // A null preset ends here with -1, before the manager is asked. Unlike the search by values,
    // this one uses the manager's match that also considers the custom preset.
    if (!preset || !m || !m->FindMatchOrCustom(preset, 0x10001, &index))
        return -1;
    return index;
}

CQV_MivoCutMaterialPreset* CQV_MivoCutter::GetCustomMaterialPreset()
{
    CQV_MivoCutMaterialPresetManager* m = GetMaterialPresetManager();
    return m ? m->GetCustom(nullptr) : nullptr;
}

CQV_MivoBladePresetManager* CQV_MivoCutter::GetBladePresetManager()
{
    CQV_MivoCutterSettings* s = GetSettings();
    return s ? s->GetBladePresetManager() : nullptr;
}

int64_t CQV_MivoCutter::FindBladePresetIndex(const char* name, bool standard)
{
    CQV_MivoBladePresetManager* m = GetBladePresetManager();
    int64_t index = -1;
    if (!m)
        return -1;
    // Standard and user presets are searched separately, so the caller must say which set the name
    // belongs to. The returned pointer, not the index, decides whether the search succeeded.
    const CQV_MivoBladePreset* p =
        standard ? m->FindStandardByName(name, &index) : m->FindUserByName(name, &index);
    return p ? index : -1;
}

CQV_MivoBladePreset* CQV_MivoCutter::GetBladePresetAt(int64_t index)
{
    CQV_MivoBladePresetManager* m = GetBladePresetManager();
    return m ? m->GetAtIndex(index) : nullptr;
}

CQV_MivoBladePreset* CQV_MivoCutter::GetCurrentBladePreset()
{
    CQV_MivoBladePresetManager* m = GetBladePresetManager();
    return m ? m->GetCurrent(nullptr) : nullptr;
}

CQV_String& CQV_MivoCutter::GetModelName(CQV_String& out)
{
    // The name comes from the registered list, not from the record, so a record added directly has
    // none. The output is then emptied so that the caller's earlier text does not remain.
    const CQV_String* name = QV_StringPtrListGet(&m_ModelNames, static_cast<long>(m_ModelIndex));
    if (name)
        out = *name;
    else
        out.Empty();
    return out;
}

void CQV_MivoCutter::FillModelList(CQV_ControlDropList& list)
{
    list.ResetContent();
    for (const CQV_String* name : m_ModelNames.m_Items)
        list.AddString(name->GetString());
}

void CQV_MivoCutter::FillMaterialPresetList(CQV_ControlDropList& list, int64_t flags)
{
    if (CQV_MivoCutterSettings* s = GetSettings())
        s->FillMaterialPresetList(list, flags);
}

void CQV_MivoCutter::FillBladePresetList(CQV_ControlDropList& list)
{
    if (CQV_MivoCutterSettings* s = GetSettings())
        s->FillBladePresetList(list);
}

void CQV_MivoCutter::FillHolderList(CQV_ControlDropList& list)
{
    if (CQV_MivoCutterSettings* s = GetSettings())
        s->FillHolderList(list);
}

void CQV_MivoCutter::GetSpeedRange(int64_t* min, int64_t* max)
{
    // Either pointer may be null when the caller wants only one end of the range; GetForceRange
    // and GetScale work the same way.
    if (min)
        *min = 1;
    if (max)
        *max = 10;
}

void CQV_MivoCutter::GetForceRange(int64_t* min, int64_t* max)
{
    if (min)
        *min = 1;
    if (max)
        *max = 10;
}

// The cast makes the argument match %lld on platforms where int64_t is a plain long.
void CQV_MivoCutter::FormatSpeed(int64_t setting, CQV_String& out) { out.Format("%lld", static_cast<long long>(setting)); }

void CQV_MivoCutter::FormatForce(int64_t setting, CQV_String& out) { out.Format("%lld", static_cast<long long>(setting)); }

void CQV_MivoCutter::GetScale(double* x, double* y)
{
    if (x)
        *x = 1.0;
    if (y)
        *y = 1.0;
}

namespace {
// Units per inch are read from the current record on each call, so a change of model changes every
// conversion at once. The HPGL step count stands in when there is no record.
double ResolutionX(CQV_MivoCutter* c)
{
    CQV_MivoCutterSettings* s = c->GetSettings();
    return s ? static_cast<double>(s->m_nUnitsPerInchX) : kMivoHpglStepsPerInch;
}
double ResolutionY(CQV_MivoCutter* c)
{
    CQV_MivoCutterSettings* s = c->GetSettings();
    return s ? static_cast<double>(s->m_nUnitsPerInchY) : kMivoHpglStepsPerInch;
}
} // namespace

// Both directions pass through inches. At 400 units per inch, 200 device units are half an inch
// and so 48 internal units, and 48 converts back to 200. The record's units per inch must not be
// zero, since this direction divides by them.
double CQV_MivoCutter::DeviceToInternalX(double x) { return x / ResolutionX(this) * kInternalPerInch; }
double CQV_MivoCutter::DeviceToInternalY(double y) { return y / ResolutionY(this) * kInternalPerInch; }
double CQV_MivoCutter::InternalToDeviceX(double x) { return x / kInternalPerInch * ResolutionX(this); }
double CQV_MivoCutter::InternalToDeviceY(double y) { return y / kInternalPerInch * ResolutionY(this); }

void CQV_MivoCutter::ToDeviceCoordinates(double* outX, double* outY, double x, double y)
{
    // Conversion comes first because the registration mark correction is applied to device units,
    // with the resolution of each axis passed along. It changes dx and dy in place.
    double dx = InternalToDeviceX(x), dy = InternalToDeviceY(y);
    Mivo_ApplyRegMarksTransform(dx, dy, ResolutionX(this), ResolutionY(this));
    if (outX)
        *outX = dx;
    if (outY)
        *outY = dy;
}

// Variant A is the default; a family whose axes run differently overrides this and passes its own
// variant to OrientByVariant.
void CQV_MivoCutter::ToDeviceOrientation(double* x, double* y) { OrientByVariant(QV_ORIENT_A, x, y); }

void CQV_MivoCutter::OrientByVariant(int variant, double* x, double* y)
{
    if (!x || !y)
        return;
    // Angle and area come from one global shared by all cutters, so it must describe the current
    // job before any point is turned. The point is changed in place, and a null for either
    // coordinate leaves both untouched.
    const QV_CUT_ORIENTATION& o = g_MivoCutOrientation;
    Mivo_OrientToDevice(variant, GetOriginCorner(), o.angle, o.areaWidth, o.areaHeight, ResolutionX(this),
                        ResolutionY(this), *x, *y);
}

bool CQV_MivoCutter::LoadPresets(const CQV_Path& folder, bool allModels)
{
    if (!allModels) {
        // This branch can reach a record that is not in m_SettingsList, such as a family's
        // fallback; the loop below covers registered records only. The result is true in both
        // cases and does not report what the records managed to read.
        if (CQV_MivoCutterSettings* s = GetSettings()) {
            s->LoadBladePresets(folder);
            s->LoadMaterialPresets(folder);
        }
        return true;
    }
    for (CQV_MivoCutterSettings* s : m_SettingsList) {
        s->LoadBladePresets(folder);
        s->LoadMaterialPresets(folder);
    }
    return true;
}

bool CQV_MivoCutter::SavePresets(const CQV_Path& folder, bool allModels)
{
    // The same split as in LoadPresets: the current record alone, or every registered one.
    if (!allModels) {
        if (CQV_MivoCutterSettings* s = GetSettings()) {
            s->SaveBladePresets(folder);
            s->SaveMaterialPresets(folder);
        }
        return true;
    }
    for (CQV_MivoCutterSettings* s : m_SettingsList) {
        s->SaveBladePresets(folder);
        s->SaveMaterialPresets(folder);
    }
    return true;
}

CQV_Path CQV_MivoCutter::GetPrefsFilePath() const
{
    // The brand may come from a plug-in description: keep it one file-name component.
    std::string name = qv_preset_file::SafeFileComponent(m_Brand.GetString());
    // Text from the last dot on is dropped before the extension is added, so a component "Cutter
    // v1.2" gives "Cutter v1.dat".
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    CQV_Path path;
    path.SetPathInFolder(Mivo_GetCutterPrefsFolder(), (name + ".dat").c_str());
    return path;
}

bool CQV_MivoCutter::SavePrefsFile()
{
    // The data folder may not exist on a first run; make the whole chain.
    std::error_code ec;
    // The error code overload does not throw for a folder that cannot be made; the failure shows
    // up when the writer cannot open the file, and the method returns false.
    std::filesystem::create_directories(Mivo_GetCutterPrefsFolder().GetPathString(), ec);
    CQV_FileWriterSettings settings;
    CQV_XmlWriter w;
    if (!w.Open(GetPrefsFilePath(), settings, true))
        return false;
    CQV_String model;
    GetModelName(model);
    // Attribute c carries the family key and m the current model's name. LoadPrefsFile compares c
    // with m_Key and hands m to SelectModel.
    w.WriteText("<cutter_prefs c=\"");
    w.WriteEscapedText(m_Key);
    w.WriteText("\" m=\"");
    w.WriteEscapedText(model);
    w.WriteText("\">\n");
    // Every registered model is written, not just the current one, so settings of models not in
    // use are kept too.
    for (CQV_MivoCutterSettings* s : m_SettingsList)
        s->WriteModelXml(w);
    w.WriteText("</cutter_prefs>");
    return w.Close();
}

void CQV_MivoCutter::SaveSettingsPrefs(QV_PREFS* prefs)
{
    // The model key keeps the records' entries apart, so keys must be unique among records, and
    // loading must use the same key as saving.
    for (CQV_MivoCutterSettings* s : m_SettingsList)
        s->SavePrefs(prefs, s->GetModelKey().GetString());
}

void CQV_MivoCutter::LoadSettingsPrefs(QV_PREFS* prefs)
{
    for (CQV_MivoCutterSettings* s : m_SettingsList)
        s->LoadPrefs(prefs, s->GetModelKey().GetString());
}

bool CQV_MivoCutter::LoadPrefsFile()
{
    // One successful read is enough: later calls return true without touching the file, so they do
    // not overwrite settings changed since. After a failure the flag stays false and the next call
    // tries again.
    if (m_PrefsLoaded)
        return true;
    CQV_XmlReader reader;
    CQV_XmlAttribute root;
    CQV_XmlElementList children;
    const CQV_Path path = GetPrefsFilePath();
    // An absent file is an ordinary case, as on a first run, and returns false without the warning
    // that an unreadable one gets.
    if (!path.FileExists())
        return false;
    if (!reader.OpenFile(path) || !reader.GetRootElement(root) || !root.GetChildElements(children)) {
        spdlog::warn("cutter settings file {} is not readable; the settings keep their values", path.GetPathString());
        return false;
    }
    CQV_String name;
    for (int64_t i = 0; i < children.GetCount(); ++i) {
        CQV_XmlElement child;
        CQV_XmlAttribute attr;
        if (!children.GetElement(i, child) || !child.GetName(name) || !name.IsEqual("cutter_prefs", true))
            continue;
        if (!child.GetAttribute("c", attr) || attr.GetValueStdString() != m_Key.GetString())
            continue;
        // The saved model is selected before the records are read; if its name is no longer
        // registered, the current index stays.
        if (child.GetAttribute("m", attr))
            SelectModel(CQV_String(attr.GetValueStdString().c_str()));
        if (ReadModelsXml(child)) {
            m_PrefsLoaded = true;
            return true;
        }
    }
    return false;
}

bool CQV_MivoCutter::ReadModelsXml(const CQV_XmlNodeHandle& element)
{
    CQV_XmlElementList list;
    if (!element.GetChildElements(list))
        return false;
    CQV_String name;
    for (int64_t i = 0; i < list.GetCount(); ++i) {
        CQV_XmlElement child;
        CQV_XmlAttribute attr;
        if (!list.GetElement(i, child) || !child.GetName(name) || !name.IsEqual("model", true) ||
            !child.GetAttribute("n", attr))
            continue;
        // A model name without a registered record is skipped, so an entry for an unknown model
        // does not stop the others from loading. The result is true even when nothing matched, and
        // false only if the child elements cannot be listed.
        if (CQV_MivoCutterSettings* s = FindSettings(CQV_String(attr.GetValueStdString().c_str())))
            s->ReadModelXml(child);
    }
    return true;
}

bool CQV_MivoCutter::WriteCutterXml(CQV_XmlWriter& w)
{
    CQV_String model;
    GetModelName(model);
    w.WriteText("<cutter company=\"");
    w.WriteEscapedText(m_Key);
    w.WriteText("\" model=\"");
    w.WriteEscapedText(model);
    w.WriteText("\" >\n");
    // Only the current model's session settings are written, unlike SavePrefsFile; without a
    // record the element stays empty.
    if (CQV_MivoCutterSettings* s = GetSettings())
        s->WriteSessionSettingsXml(w);
    w.WriteText("</cutter>\n");
    return true;
}

void CQV_MivoCutter::AddModelObject(CQV_MivoCutterSettings* settings)
{
    if (!settings)
        return;
    // Name and record must land at the same position because m_ModelIndex is used for both lists.
    // Adding a record directly before a named one would shift the two against each other.
    QV_StringPtrListAdd(&m_ModelNames, settings->GetModelKey());
    AddSettingsDirect(settings);
}

void CQV_MivoCutter::AddSettingsDirect(CQV_MivoCutterSettings* settings)
{
    if (!settings)
        return;
    // The list keeps a bare pointer and the record's methods run at once, so the record must be
    // fully constructed and must outlive its use here. Families call this from their constructor
    // body, when their member records already exist.
    m_SettingsList.push_back(settings);
    settings->ResetDefaults(QV_RESET_ALL);
    // The model's own presets from the start: a model whose preset files were never read
    // otherwise offers no holder and cuts at speed and force 0 whatever its window shows.
    settings->AddDefaultBladePresets();
    settings->AddDefaultMaterialPresets();
    if (CQV_MivoCutMaterialPresetManager* m = settings->GetMaterialPresetManager())
        m->SetListMode(0);
}

void CQV_MivoCutter::GetNames(CQV_String& brand, CQV_String& model)
{
    brand = m_Brand;
    model.Empty();
    // The model is the record's own key, not an entry of the name list, so a fallback record
    // outside the list is still named here.
    if (CQV_MivoCutterSettings* s = GetSettings())
        model = s->GetModelKey();
}

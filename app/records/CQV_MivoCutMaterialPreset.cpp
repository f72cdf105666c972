/*
 * Keeps material presets for cutting and drawing: copies, compares and stores single presets, and
 * manages lists of them. A preset's flag bits say which optional values count, and shared field
 * tables drive copying, comparing, reading and writing. The manager owns its presets in two full
 * lists; a list mode filters these into two visible lists, which selection and index lookups use.
 * Adding or removing a user preset changes the full list and then rebuilds the visible ones. User
 * presets passed on to references are clones, so each manager deletes its own.
 */
#include "app/records/CQV_MivoCutMaterialPreset.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>
#include <cstdio>
#include <string>
#include <strings.h>

#include "app/records/CQV_MivoBladePreset.h"
#include "app/records/QV_PresetFile.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/core/QV_Prefs.h"

namespace {

// The optional integer values with their bits and XML names, in the order written.
struct OptionalField {
    int64_t bit;
    const char* xml;
    int64_t CQV_MivoCutMaterialPreset::*field;
};
// The tables are split because the holder attribute is written just before this one and abt just
// before the next. A value added as a row in either is copied, compared, read and written without
// further code.
const OptionalField kAfterHolder[] = {
    {QV_MAT_OFFSET, "bo", &CQV_MivoCutMaterialPreset::m_nBladeOffset},
    {QV_MAT_OFFSET_INDEX, "boi", &CQV_MivoCutMaterialPreset::m_nBladeOffsetIndex},
    {QV_MAT_OVERCUT, "ov", &CQV_MivoCutMaterialPreset::m_nOvercut},
    {QV_MAT_OVERCUT_INDEX, "ovi", &CQV_MivoCutMaterialPreset::m_nOvercutIndex},
    {QV_MAT_QUALITY, "qi", &CQV_MivoCutMaterialPreset::m_nQuality},
    {QV_MAT_PASSES, "mc", &CQV_MivoCutMaterialPreset::m_nPasses},
};
const OptionalField kAfterAbt[] = {
    {QV_MAT_START_DEPTH, "szd", &CQV_MivoCutMaterialPreset::m_nStartDepth},
    {QV_MAT_END_DEPTH, "ezd", &CQV_MivoCutMaterialPreset::m_nEndDepth},
    {QV_MAT_MOVE_SPEED, "msp", &CQV_MivoCutMaterialPreset::m_nMoveSpeed},
    {QV_MAT_PLUNGE_SPEED, "plsp", &CQV_MivoCutMaterialPreset::m_nPlungeSpeed},
    {QV_MAT_LIFT_SPEED, "lfsp", &CQV_MivoCutMaterialPreset::m_nLiftSpeed},
};
// Serves reading and writing alone. CopyPresent and PresentEqual leave speed and pressure to their
// callers, which handle them whatever the flags say.
const OptionalField kSpeedPressure[] = {
    {QV_MAT_SPEED, "speed", &CQV_MivoCutMaterialPreset::m_nSpeed},
    {QV_MAT_PRESSURE, "pressure", &CQV_MivoCutMaterialPreset::m_nPressure},
};

// Values whose bit is clear in from stay as they were in to. Flags are not changed here, so the
// callers set m_nFlags themselves.
void CopyPresent(CQV_MivoCutMaterialPreset& to, const CQV_MivoCutMaterialPreset& from)
{
    for (const OptionalField& f : kAfterHolder)
        if (from.m_nFlags & f.bit)
            to.*(f.field) = from.*(f.field);
    for (const OptionalField& f : kAfterAbt)
        if (from.m_nFlags & f.bit)
            to.*(f.field) = from.*(f.field);
    if (from.m_nFlags & QV_MAT_HOLDER)
        to.m_HolderPreset = from.m_HolderPreset;
    if (from.m_nFlags & QV_MAT_ABT)
        to.m_bAbt = from.m_bAbt;
}

// Only a's flags choose what is compared, so argument order matters: if a carries no passes value,
// b may hold 1 or 5 and the two still match.
bool PresentEqual(const CQV_MivoCutMaterialPreset& a, const CQV_MivoCutMaterialPreset& b)
{
    for (const OptionalField& f : kAfterHolder)
        if ((a.m_nFlags & f.bit) && a.*(f.field) != b.*(f.field))
            return false;
    for (const OptionalField& f : kAfterAbt)
        if ((a.m_nFlags & f.bit) && a.*(f.field) != b.*(f.field))
            return false;
    if ((a.m_nFlags & QV_MAT_HOLDER) && !a.m_HolderPreset.IsEqual(b.m_HolderPreset, true))
        return false;
    if ((a.m_nFlags & QV_MAT_ABT) && a.m_bAbt != b.m_bAbt)
        return false;
    return true;
}

// The prefix is cut before the ending is added, so _name and _speed stay distinct keys however
// long it is. Saving and loading both build their keys here, so a cut prefix still finds its
// values.
std::string MaterialKey(const char* prefix, const char* ending)
{
    std::string key(prefix ? prefix : "");
    if (key.size() > 255)
        key.resize(255);
    return key + ending;
}

// The buffer fits the table names: the longest, pressure, with a 20-character number takes 32
// characters plus the terminator.
void WriteAttribute(CQV_XmlWriter& writer, const char* name, int64_t value)
{
    char text[64];
    std::snprintf(text, sizeof text, " %s=\"%lld\"", name, static_cast<long long>(value));
    writer.WriteText(text);
}

} // namespace

// Move, plunge and lift speed all start at the given speed, but only the move speed gets its bit.
// With speed 30, WriteXml puts out speed and msp as 30, and no plsp or lfsp until their bits are
// set.
CQV_MivoCutMaterialPreset::CQV_MivoCutMaterialPreset(const char* name, int64_t speed, int64_t pressure, int32_t type)
    : m_Name(name ? name : ""), m_nPressure(pressure), m_nSpeed(speed), m_nType(type), m_nMoveSpeed(speed),
      m_nPlungeSpeed(speed), m_nLiftSpeed(speed), m_nFlags(QV_MAT_SPEED | QV_MAT_PRESSURE | QV_MAT_MOVE_SPEED)
{
}

bool CQV_MivoCutMaterialPreset::IsSameName(const CQV_MivoCutMaterialPreset& other) const
{
    return m_nType == other.m_nType && m_Name.IsEqual(other.m_Name, true);
}

bool CQV_MivoCutMaterialPreset::IsEqual(const CQV_MivoCutMaterialPreset& other, bool compareStandard) const
{
    if (m_nType != other.m_nType || !IsEqualValues(other))
        return false;
    return !compareStandard || m_bStandard == other.m_bStandard;
}

// Leaves the type out, so a cut and a draw preset with the same name and numbers are equal here.
// Speed and pressure are compared even if their bits are clear.
bool CQV_MivoCutMaterialPreset::IsEqualValues(const CQV_MivoCutMaterialPreset& other) const
{
    return m_nPressure == other.m_nPressure && m_nSpeed == other.m_nSpeed && m_Name.IsEqual(other.m_Name, true) &&
           PresentEqual(*this, other);
}

// Flags are replaced, but values the source does not carry stay in place without counting: if this
// preset holds passes 3 and the source has no passes bit, m_nPasses stays 3 and its bit is gone.
CQV_MivoCutMaterialPreset& CQV_MivoCutMaterialPreset::Assign(const CQV_MivoCutMaterialPreset& other)
{
    if (this == &other)
        return *this;
    m_nPressure = other.m_nPressure;
    m_nSpeed = other.m_nSpeed;
    m_bStandard = other.m_bStandard;
    m_Name = other.m_Name;
    m_nType = other.m_nType;
    m_nFlags = other.m_nFlags;
    CopyPresent(*this, other);
    return *this;
}

// Merges where Assign replaces: the flags are joined, so a target with passes 2 that takes a
// source with quality 1 then carries both. The standard flag is left alone, so a user preset stays
// one after taking a standard preset's values.
void CQV_MivoCutMaterialPreset::CopyValues(const CQV_MivoCutMaterialPreset& from)
{
    if (this == &from)
        return;
    m_Name = from.m_Name;
    m_nSpeed = from.m_nSpeed;
    m_nPressure = from.m_nPressure;
    m_nType = from.m_nType;
    m_nFlags |= from.m_nFlags;
    CopyPresent(*this, from);
}

void CQV_MivoCutMaterialPreset::SetAbt(bool v, bool enable)
{
    if (enable) {
        m_bAbt = v;
        m_nFlags |= QV_MAT_ABT;
    } else {
        // Clearing the bit is enough: m_bAbt keeps its last state, but is no longer written to the
        // file or copied to another preset.
        m_nFlags &= ~QV_MAT_ABT;
    }
}

// The holder is kept by name, not by pointer, so the blade preset need not outlive this one.
// Disabling ignores the preset argument; enabling with null changes nothing.
void CQV_MivoCutMaterialPreset::SetHolderPreset(const CQV_MivoBladePreset* preset, bool enable)
{
    if (!enable) {
        m_nFlags &= ~QV_MAT_HOLDER;
        return;
    }
    if (!preset)
        return;
    m_HolderPreset = preset->m_Name;
    m_bHolderStandard = preset->m_bStandard;
    m_nFlags |= QV_MAT_HOLDER;
}

// Stricter than IsEqual: it also compares the flags themselves and values whose bits are clear, so
// presets that IsEqual accepts can differ here.
bool CQV_MivoCutMaterialPreset::operator==(const CQV_MivoCutMaterialPreset& o) const
{
    return m_Name.IsEqual(o.m_Name, true) && m_nPressure == o.m_nPressure && m_nSpeed == o.m_nSpeed &&
           m_nType == o.m_nType && m_HolderPreset.IsEqual(o.m_HolderPreset, true) &&
           m_bHolderStandard == o.m_bHolderStandard && m_nBladeOffset == o.m_nBladeOffset &&
           m_nBladeOffsetIndex == o.m_nBladeOffsetIndex && m_nOvercut == o.m_nOvercut &&
           m_nOvercutIndex == o.m_nOvercutIndex && m_nPasses == o.m_nPasses && m_nQuality == o.m_nQuality &&
           m_nStartDepth == o.m_nStartDepth && m_nEndDepth == o.m_nEndDepth && m_nMoveSpeed == o.m_nMoveSpeed &&
           m_nPlungeSpeed == o.m_nPlungeSpeed && m_nLiftSpeed == o.m_nLiftSpeed && m_nFlags == o.m_nFlags &&
           m_nFlags2 == o.m_nFlags2 && m_bAbt == o.m_bAbt && m_bStandard == o.m_bStandard;
}

// Numbers are parsed into a side list first, and members are written only once all of them are
// good. Absent attributes leave their members alone and bits are added, never cleared, so reading
// into a used preset merges with it.
bool CQV_MivoCutMaterialPreset::ReadXml(const CQV_XmlNodeHandle& element)
{
    CQV_String elementName;
    if (!element.GetName(elementName))
        return false;
    // A value that is no whole number drops the preset, leaving this one unchanged.
    std::vector<std::pair<const OptionalField*, int64_t>> read;
    for (const auto& table : {std::span<const OptionalField>(kSpeedPressure), std::span<const OptionalField>(kAfterHolder),
                              std::span<const OptionalField>(kAfterAbt)})
        for (const OptionalField& f : table) {
            int64_t value = 0;
            bool present = false;
            if (!qv_preset_file::ReadNumber(element, f.xml, value, present))
                return false;
            if (present)
                read.emplace_back(&f, value);
        }
    CQV_XmlAttribute attr;
    if (element.GetAttribute("name", attr))
        attr.GetValue(m_Name);
    for (const auto& [f, value] : read) {
        this->*(f->field) = value;
        m_nFlags |= f->bit;
    }
    // Any other text, such as the empty type WriteXml puts out for a type it has no word for,
    // leaves m_nType unchanged.
    if (element.GetAttribute("type", attr)) {
        const std::string t = attr.GetValueStdString();
        if (t == "cut")
            m_nType = 0;
        else if (t == "draw")
            m_nType = 1;
    }
    if (element.GetAttribute("h", attr)) {
        attr.GetValue(m_HolderPreset);
        m_nFlags |= QV_MAT_HOLDER;
    }
    if (element.GetAttribute("abt", attr)) {
        m_bAbt = attr.GetValueBool();
        m_nFlags |= QV_MAT_ABT;
    }
    return true;
}

// Only carried values are written, so ReadXml later sets bits just for those. Names need the
// escaping writer, because a quote or ampersand in them would break the element.
bool CQV_MivoCutMaterialPreset::WriteXml(CQV_XmlWriter& writer) const
{
    writer.WriteText("<preset name=\"");
    writer.WriteEscapedText(m_Name);
    writer.WriteText("\"");
    for (const OptionalField& f : kSpeedPressure)
        if (m_nFlags & f.bit)
            WriteAttribute(writer, f.xml, this->*(f.field));
    writer.WriteText(" type=\"").WriteText(m_nType == 0 ? "cut" : m_nType == 1 ? "draw" : "").WriteText("\"");
    if (m_nFlags & QV_MAT_HOLDER) {
        writer.WriteText(" h=\"");
        writer.WriteEscapedText(m_HolderPreset);
        writer.WriteText("\"");
    }
    for (const OptionalField& f : kAfterHolder)
        if (m_nFlags & f.bit)
            WriteAttribute(writer, f.xml, this->*(f.field));
    if (m_nFlags & QV_MAT_ABT)
        writer.WriteText(m_bAbt ? " abt=\"true\"" : " abt=\"false\"");
    for (const OptionalField& f : kAfterAbt)
        if (m_nFlags & f.bit)
            WriteAttribute(writer, f.xml, this->*(f.field));
    writer.WriteText(" />\n");
    return true;
}

// Stores name, pressure, speed and type only; the optional values and the flags do not go into the
// preferences.
void CQV_MivoCutMaterialPreset::SavePrefs(QV_PREFS* prefs, const char* prefix) const
{
    QV_PrefsSetString(prefs, MaterialKey(prefix, "_name").c_str(), m_Name.GetString());
    QV_PrefsSetLong(prefs, MaterialKey(prefix, "_pressure").c_str(), static_cast<long>(m_nPressure));
    QV_PrefsSetLong(prefs, MaterialKey(prefix, "_speed").c_str(), static_cast<long>(m_nSpeed));
    if (m_nType == 0 || m_nType == 1)
        QV_PrefsSetString(prefs, MaterialKey(prefix, "_type").c_str(), m_nType == 0 ? "cut" : "draw");
}

// A key that cannot be read leaves its member as it was, so values set beforehand act as defaults.
// The flags are not touched.
void CQV_MivoCutMaterialPreset::LoadPrefs(QV_PREFS* prefs, const char* prefix)
{
    char text[256];
    if (QV_PrefsGetStringBuffer(prefs, MaterialKey(prefix, "_name").c_str(), text, sizeof text))
        m_Name.SetString(text);
    long v = 0;
    if (QV_PrefsGetLong(prefs, MaterialKey(prefix, "_pressure").c_str(), v))
        m_nPressure = v;
    if (QV_PrefsGetLong(prefs, MaterialKey(prefix, "_speed").c_str(), v))
        m_nSpeed = v;
    if (QV_PrefsGetStringBuffer(prefs, MaterialKey(prefix, "_type").c_str(), text, sizeof text)) {
        if (std::string(text) == "cut")
            m_nType = 0;
        else if (std::string(text) == "draw")
            m_nType = 1;
    }
}

// --- manager ---

CQV_MivoCutMaterialPresetManager::CQV_MivoCutMaterialPresetManager(const char* name) : m_Name(name ? name : "")
{
    m_Custom.m_Name = CQV_String(1339UL);
    m_Custom.m_nFlags = 0xFFFF;
    // The remembered choices start at the custom preset, a member of the manager, so they can be
    // followed before any preset has been added.
    m_pLastDraw = m_pLastCut = m_pCurrent = &m_Custom;
}

CQV_MivoCutMaterialPresetManager::~CQV_MivoCutMaterialPresetManager()
{
    // Only the full lists are freed. The visible lists hold the same pointers, and deleting
    // through them as well would free presets twice.
    qv_preset_file::DeleteAll(m_AllStandard);
    qv_preset_file::DeleteAll(m_AllUser);
}

// Drops the standard presets too, so they must be added again afterwards. The visible lists and
// remembered pointers are reset because they may refer to the deleted objects.
void CQV_MivoCutMaterialPresetManager::Clear()
{
    qv_preset_file::DeleteAll(m_AllStandard);
    qv_preset_file::DeleteAll(m_AllUser);
    m_Standard.clear();
    m_User.clear();
    m_pDefault = m_pLastAdded = nullptr;
    m_pLastDraw = m_pLastCut = m_pCurrent = &m_Custom;
}

bool CQV_MivoCutMaterialPresetManager::Load(const CQV_Path& path, bool clearFirst)
{
    // Checked before clearing, so a missing file leaves the present lists intact.
    if (!path.FileExists())
        return false;
    if (clearFirst)
        Clear();
    const bool ok = qv_preset_file::Read(
        path, "cut_material_presets", [this](const char* name) { m_Name.SetString(name); },
        [this](const CQV_XmlNodeHandle& element) {
            auto* preset = new CQV_MivoCutMaterialPreset();
            if (!preset->ReadXml(element)) {
                delete preset;
                return;
            }
            // Without the modified flag, loading does not count as a change. The references are
            // served afterwards, so their clones carry the name already made unique.
            AddUserPreset(preset, QV_PRESET_UNIQUE_NAME);
            for (CQV_MivoCutMaterialPresetManagerRef* ref : m_References)
                ref->AddUserPreset(preset->Clone(), 0);
        });
    RefreshListMode();
    return ok;
}

// Writes the user presets only, from the full list, so those hidden by the list mode are saved
// too. Without force, an unmodified manager reports success and writes nothing.
bool CQV_MivoCutMaterialPresetManager::Save(const CQV_Path& path, bool force)
{
    if (!force && !m_bModified)
        return true;
    return qv_preset_file::Write(path, "cut_material_presets", m_Name, [this](CQV_XmlWriter& writer) {
        for (const CQV_MivoCutMaterialPreset* p : m_AllUser)
            p->WriteXml(writer);
    });
}

// The preset joins the full list only. GetAt and GetCurrent can reach it once SetListMode or
// RefreshListMode has rebuilt the visible lists.
bool CQV_MivoCutMaterialPresetManager::AddStandardPreset(CQV_MivoCutMaterialPreset* preset, bool makeDefault)
{
    if (!preset)
        return false;
    preset->m_bStandard = true;
    m_AllStandard.push_back(preset);
    if (makeDefault) {
        m_pDefault = preset;
        m_pCurrent = preset;
        // The custom preset takes over the default's numbers, so editing it starts from the
        // default speed and pressure.
        m_Custom.m_nSpeed = preset->m_nSpeed;
        m_Custom.m_nPressure = preset->m_nPressure;
    }
    return true;
}

bool CQV_MivoCutMaterialPresetManager::AddUserPreset(CQV_MivoCutMaterialPreset* preset, int64_t flags)
{
    if (!preset)
        return false;
    // The name is settled before insertion, or the search would keep finding the preset itself and
    // never end. If "Vinyl" is taken it becomes "Vinyl *", and if that is taken too, "Vinyl **".
    if (flags & QV_PRESET_UNIQUE_NAME) {
        bool first = true;
        while (FindOwnedByName(preset->m_Name.GetString(), 0x3)) {
            preset->m_Name.Append(first ? " *" : "*");
            first = false;
        }
    }
    preset->m_bStandard = false;
    qv_preset_file::InsertDescending(m_AllUser, preset);
    m_pLastAdded = preset;
    if (flags & QV_PRESET_MARK_MODIFIED)
        m_bModified = true;
    // Each reference gets its own clone because it deletes what it holds. The reference flag is
    // removed so that the call is not passed on again.
    if (flags & QV_PRESET_TO_REFERENCES)
        for (CQV_MivoCutMaterialPresetManagerRef* ref : m_References)
            ref->AddUserPreset(preset->Clone(), flags & ~QV_PRESET_TO_REFERENCES);
    RefreshListMode();
    return true;
}

void CQV_MivoCutMaterialPresetManager::ForgetRemoved(const CQV_MivoCutMaterialPreset* preset)
{
    // A removed preset must never be reached through the remembered choices.
    if (m_pCurrent == preset)
        m_pCurrent = &m_Custom;
    if (m_pLastDraw == preset)
        m_pLastDraw = &m_Custom;
    if (m_pLastCut == preset)
        m_pLastCut = &m_Custom;
    if (m_pLastAdded == preset)
        m_pLastAdded = nullptr;
}

// The index counts within the visible user list, not in GetAt's combined order: with 3 standard
// presets, combined index 5 is index 1 here.
bool CQV_MivoCutMaterialPresetManager::RemoveUserPresetAt(int64_t index, int64_t flags)
{
    if (index < 0 || index >= static_cast<int64_t>(m_User.size()))
        return false;
    CQV_MivoCutMaterialPreset* preset = m_User[static_cast<size_t>(index)];
    // Pointers are dropped and both lists cleaned before the delete, because the refresh at the
    // end reads the presets still in the full list and would otherwise touch freed memory.
    ForgetRemoved(preset);
    m_User.erase(m_User.begin() + index);
    m_AllUser.erase(std::remove(m_AllUser.begin(), m_AllUser.end(), preset), m_AllUser.end());
    delete preset;
    if (flags & QV_PRESET_MARK_MODIFIED)
        m_bModified = true;
    if (flags & QV_PRESET_TO_REFERENCES)
        for (CQV_MivoCutMaterialPresetManagerRef* ref : m_References)
            ref->RemoveUserPresetAt(index, flags & ~QV_PRESET_TO_REFERENCES);
    RefreshListMode();
    return true;
}

// With 3 standard and 2 user presets, 0 to 2 are standard, 3 is the custom preset, and 4 and 5 are
// user presets. A negative index or one past the end fails GetUserAt's range check and gives null.
CQV_MivoCutMaterialPreset* CQV_MivoCutMaterialPresetManager::GetAt(int64_t index)
{
    const int64_t n = GetStandardCount();
    if (index >= 0 && index < n)
        return m_Standard[static_cast<size_t>(index)];
    if (index == n)
        return &m_Custom;
    return GetUserAt(index - n - 1);
}

CQV_MivoCutMaterialPreset* CQV_MivoCutMaterialPresetManager::GetStandardAt(int64_t index)
{
    return index >= 0 && index < static_cast<int64_t>(m_Standard.size()) ? m_Standard[static_cast<size_t>(index)]
                                                                          : nullptr;
}

CQV_MivoCutMaterialPreset* CQV_MivoCutMaterialPresetManager::GetUserAt(int64_t index)
{
    return index >= 0 && index < static_cast<int64_t>(m_User.size()) ? m_User[static_cast<size_t>(index)] : nullptr;
}

// The custom preset is in neither list. Its index is the number of standard presets, so it can
// shift when the list mode changes.
CQV_MivoCutMaterialPreset* CQV_MivoCutMaterialPresetManager::GetCustom(int64_t* index)
{
    if (index)
        *index = GetStandardCount();
    return &m_Custom;
}

namespace {

// The probe's bits choose the tests, and a value it does not carry matches anything. The type must
// agree in every case.
bool MatchOne(const CQV_MivoCutMaterialPreset* c, const CQV_MivoCutMaterialPreset* probe, int64_t mask, bool user)
{
    if (c->m_nType != probe->m_nType)
        return false;
    if ((mask & QV_MATCH_NAME) && !c->m_Name.IsEqual(probe->m_Name, true))
        return false;
    // Only user presets are tested for the holder; a standard preset can match whatever holder the
    // probe names.
    if (user && probe->Has(QV_MAT_HOLDER) && !c->m_HolderPreset.IsEqual(probe->m_HolderPreset, true))
        return false;
    if (probe->Has(QV_MAT_SPEED) && c->m_nSpeed != probe->m_nSpeed)
        return false;
    if (probe->Has(QV_MAT_PRESSURE) && c->m_nPressure != probe->m_nPressure)
        return false;
    // A length wins over an index: if the probe has both bits, only the length is compared. The
    // overcut below follows the same rule.
    if (probe->Has(QV_MAT_OFFSET)) {
        if (c->m_nBladeOffset != probe->m_nBladeOffset)
            return false;
    } else if (probe->Has(QV_MAT_OFFSET_INDEX) && c->m_nBladeOffsetIndex != probe->m_nBladeOffsetIndex) {
        return false;
    }
    if (probe->Has(QV_MAT_OVERCUT)) {
        if (c->m_nOvercut != probe->m_nOvercut)
            return false;
    } else if (probe->Has(QV_MAT_OVERCUT_INDEX) && c->m_nOvercutIndex != probe->m_nOvercutIndex) {
        return false;
    }
    if (probe->Has(QV_MAT_PASSES) && c->m_nPasses != probe->m_nPasses)
        return false;
    if (probe->Has(QV_MAT_QUALITY) && c->m_nQuality != probe->m_nQuality)
        return false;
    return true;
}

// On request, a probe with none of the eight lowest flag bits is refused, since without values it
// could match the first preset of its type.
bool CanMatch(const CQV_MivoCutMaterialPreset* probe, int64_t mask)
{
    return probe && !((mask & QV_MATCH_NEEDS_VALUES) && (probe->m_nFlags & 0xFF) == 0);
}

} // namespace

// The custom preset stands in when nothing matches, unless the mask asks for a name other than its
// own. A null probe therefore gives the custom preset without QV_MATCH_NAME and null with it.
CQV_MivoCutMaterialPreset* CQV_MivoCutMaterialPresetManager::FindMatchOrCustom(const CQV_MivoCutMaterialPreset* probe,
                                                                               int64_t mask, int64_t* index)
{
    if (CQV_MivoCutMaterialPreset* p = FindMatch(probe, mask, index))
        return p;
    if ((mask & QV_MATCH_NAME) && (!probe || !m_Custom.m_Name.IsEqual(probe->m_Name, true)))
        return nullptr;
    return GetCustom(index);
}

// A standard preset wins over a user preset that matches as well. The index is in GetAt's combined
// order either way, and stays untouched if nothing matches.
CQV_MivoCutMaterialPreset* CQV_MivoCutMaterialPresetManager::FindMatch(const CQV_MivoCutMaterialPreset* probe,
                                                                       int64_t mask, int64_t* index)
{
    if (CQV_MivoCutMaterialPreset* p = FindStandardMatch(probe, mask, index))
        return p;
    return FindUserMatch(probe, mask, index);
}

CQV_MivoCutMaterialPreset* CQV_MivoCutMaterialPresetManager::FindStandardMatch(const CQV_MivoCutMaterialPreset* probe,
                                                                               int64_t mask, int64_t* index)
{
    if (!CanMatch(probe, mask))
        return nullptr;
    for (size_t i = 0; i < m_Standard.size(); ++i)
        if (MatchOne(m_Standard[i], probe, mask, false)) {
            if (index)
                *index = static_cast<int64_t>(i);
            return m_Standard[i];
        }
    return nullptr;
}

CQV_MivoCutMaterialPreset* CQV_MivoCutMaterialPresetManager::FindUserMatch(const CQV_MivoCutMaterialPreset* probe,
                                                                           int64_t mask, int64_t* index)
{
    if (!CanMatch(probe, mask))
        return nullptr;
    for (size_t j = 0; j < m_User.size(); ++j)
        if (MatchOne(m_User[j], probe, mask, true)) {
            if (index)
                *index = GetStandardCount() + 1 + static_cast<int64_t>(j);
            return m_User[j];
        }
    return nullptr;
}

namespace {
// A null name accepts any name, leaving speed and pressure to decide.
bool SpeedPressureName(const CQV_MivoCutMaterialPreset* p, int64_t speed, int64_t pressure, const char* name,
                       bool caseSensitive)
{
    if (p->m_nSpeed != speed || p->m_nPressure != pressure)
        return false;
    return !name || (caseSensitive ? p->m_Name.IsEqual(name, true) : strcasecmp(p->m_Name.GetString(), name) == 0);
}
} // namespace

// Searches visible presets only, standard before user, and ignores the type;
// FindBySpeedPressureType is the variant that tells cut from draw.
CQV_MivoCutMaterialPreset* CQV_MivoCutMaterialPresetManager::FindBySpeedPressure(int64_t speed, int64_t pressure,
                                                                                 const char* name)
{
    for (const auto* list : {&m_Standard, &m_User})
        for (CQV_MivoCutMaterialPreset* p : *list)
            if (SpeedPressureName(p, speed, pressure, name, true))
                return p;
    return nullptr;
}

CQV_MivoCutMaterialPreset* CQV_MivoCutMaterialPresetManager::FindBySpeedPressureType(int64_t speed, int64_t pressure,
                                                                                     const char* name, int32_t type)
{
    for (const auto* list : {&m_Standard, &m_User})
        for (CQV_MivoCutMaterialPreset* p : *list)
            if (p->m_nType == type && SpeedPressureName(p, speed, pressure, name, true))
                return p;
    return nullptr;
}

CQV_MivoCutMaterialPreset* CQV_MivoCutMaterialPresetManager::FindStandardBySpeedPressure(int64_t speed, int64_t pressure,
                                                                                         const char* name, int64_t* index)
{
    for (size_t i = 0; i < m_Standard.size(); ++i)
        if (SpeedPressureName(m_Standard[i], speed, pressure, name, true)) {
            if (index)
                *index = static_cast<int64_t>(i);
            return m_Standard[i];
        }
    return nullptr;
}

// The index counts from the start of the user list, so it suits GetUserAt and not GetAt: the
// second user preset gives 1 here, but 5 from FindUserByName with 3 standard presets. Case is
// ignored in the name.
CQV_MivoCutMaterialPreset* CQV_MivoCutMaterialPresetManager::FindUserBySpeedPressure(int64_t speed, int64_t pressure,
                                                                                     const char* name, int64_t* index)
{
    for (size_t j = 0; j < m_User.size(); ++j)
        if (SpeedPressureName(m_User[j], speed, pressure, name, false)) {
            if (index)
                *index = static_cast<int64_t>(j);
            return m_User[j];
        }
    return nullptr;
}

// Searches the full lists, so presets hidden by the list mode are found too. In which, 0x1 selects
// the standard list and 0x2 the user list.
CQV_MivoCutMaterialPreset* CQV_MivoCutMaterialPresetManager::FindOwnedByName(const char* name, int64_t which)
{
    if (!name)
        return nullptr;
    if (which & 0x1)
        for (CQV_MivoCutMaterialPreset* p : m_AllStandard)
            if (p->m_Name.IsEqual(name, true))
                return p;
    if (which & 0x2)
        for (CQV_MivoCutMaterialPreset* p : m_AllUser)
            if (p->m_Name.IsEqual(name, true))
                return p;
    return nullptr;
}

CQV_MivoCutMaterialPreset* CQV_MivoCutMaterialPresetManager::FindStandardByName(const char* name, int64_t* index)
{
    if (!name)
        return nullptr;
    for (size_t i = 0; i < m_Standard.size(); ++i)
        if (m_Standard[i]->m_Name.IsEqual(name, true)) {
            if (index)
                *index = static_cast<int64_t>(i);
            return m_Standard[i];
        }
    // Tried last, so a standard preset with the same name takes precedence over the custom one.
    if (m_Custom.m_Name.IsEqual(name, true))
        return GetCustom(index);
    return nullptr;
}

CQV_MivoCutMaterialPreset* CQV_MivoCutMaterialPresetManager::FindUserByName(const char* name, int64_t* index)
{
    if (!name)
        return nullptr;
    for (size_t j = 0; j < m_User.size(); ++j)
        if (strcasecmp(m_User[j]->m_Name.GetString(), name) == 0) {
            if (index)
                *index = GetStandardCount() + 1 + static_cast<int64_t>(j);
            return m_User[j];
        }
    return nullptr;
}

// Looks at the visible list, so it gives null in mode 1, which shows cut presets only.
CQV_MivoCutMaterialPreset* CQV_MivoCutMaterialPresetManager::GetFirstDrawPreset(int64_t* index)
{
    for (size_t i = 0; i < m_Standard.size(); ++i)
        if (m_Standard[i]->m_nType == 1) {
            if (index)
                *index = static_cast<int64_t>(i);
            return m_Standard[i];
        }
    return nullptr;
}

// Compares addresses, not contents: a clone with equal values gives -1, as does a preset the list
// mode hides.
int64_t CQV_MivoCutMaterialPresetManager::IndexOf(const CQV_MivoCutMaterialPreset* preset) const
{
    if (!preset)
        return -1;
    const int64_t n = static_cast<int64_t>(m_Standard.size());
    for (int64_t i = 0; i < n; ++i)
        if (m_Standard[static_cast<size_t>(i)] == preset)
            return i;
    if (preset == &m_Custom)
        return n;
    for (size_t j = 0; j < m_User.size(); ++j)
        if (m_User[j] == preset)
            return n + 1 + static_cast<int64_t>(j);
    return -1;
}

// A choice is recorded only if the mode shows its type: both in mode 0, cut in mode 1, draw in
// mode 2. SetListMode later restores it.
void CQV_MivoCutMaterialPresetManager::Remember(CQV_MivoCutMaterialPreset* preset)
{
    if (!preset)
        return;
    const bool draw = preset->m_nType == 1, cut = preset->m_nType == 0;
    if (draw && (m_nListMode == 0 || m_nListMode == 2))
        m_pLastDraw = preset;
    if (cut && (m_nListMode == 0 || m_nListMode == 1))
        m_pLastCut = preset;
}

// An index out of range selects the custom preset, so the result is never null.
CQV_MivoCutMaterialPreset* CQV_MivoCutMaterialPresetManager::SelectAt(int64_t index)
{
    CQV_MivoCutMaterialPreset* p = GetAt(index);
    m_pCurrent = p ? p : &m_Custom;
    Remember(m_pCurrent);
    return m_pCurrent;
}

void CQV_MivoCutMaterialPresetManager::Select(CQV_MivoCutMaterialPreset* preset)
{
    m_pCurrent = IndexOf(preset) >= 0 ? preset : &m_Custom;
    Remember(m_pCurrent);
}

// Gives null, with index untouched, when the current preset is not in the visible lists.
CQV_MivoCutMaterialPreset* CQV_MivoCutMaterialPresetManager::GetCurrent(int64_t* index)
{
    const int64_t i = IndexOf(m_pCurrent);
    if (i < 0)
        return nullptr;
    if (index)
        *index = i;
    return m_pCurrent;
}

// Mode 0 shows both types, 1 only cut and 2 only draw. Any other value is stored and passed on,
// but leaves this manager's lists as they are.
void CQV_MivoCutMaterialPresetManager::SetListMode(int32_t mode)
{
    m_nListMode = mode;
    auto filter = [](const std::vector<CQV_MivoCutMaterialPreset*>& all, std::vector<CQV_MivoCutMaterialPreset*>& out,
                     int32_t type) {
        out.clear();
        for (CQV_MivoCutMaterialPreset* p : all)
            if (type < 0 || p->m_nType == type)
                out.push_back(p);
    };
    if (mode == 0) {
        filter(m_AllStandard, m_Standard, -1);
        filter(m_AllUser, m_User, -1);
    } else if (mode == 1 || mode == 2) {
        const int32_t type = mode == 2 ? 1 : 0;
        filter(m_AllStandard, m_Standard, type);
        filter(m_AllUser, m_User, type);
        // Set before Select runs, because Remember goes by this type when the custom preset is the
        // choice.
        m_Custom.m_nType = type;
        if (m_pCurrent && m_pCurrent != &m_Custom && m_pCurrent->m_nType != type)
            m_pCurrent = &m_Custom;
        // Brings back the last choice of this type. The lists must already be filtered, as Select
        // accepts only visible presets and otherwise takes the custom one.
        CQV_MivoCutMaterialPreset* last = mode == 2 ? m_pLastDraw : m_pLastCut;
        if (last)
            Select(last);
    }
    for (CQV_MivoCutMaterialPresetManagerRef* ref : m_References)
        ref->SetListMode(mode);
}

void CQV_MivoCutMaterialPresetManager::RefreshListMode()
{
    const int32_t mode = m_nListMode;
    // Re-filter this manager only; each reference refreshes itself when it changes.
    std::vector<CQV_MivoCutMaterialPresetManagerRef*> refs;
    // With the references swapped out, SetListMode has nobody to pass the mode to, so each
    // reference keeps its own. They must be swapped back before the loop that refreshes them.
    refs.swap(m_References);
    SetListMode(mode);
    refs.swap(m_References);
    for (CQV_MivoCutMaterialPresetManagerRef* ref : m_References)
        ref->RefreshListMode();
}

// Registering with the source lets later user presets and list modes reach this manager; presets
// the source already holds are not copied here. Without a source it acts as its own and registers
// nowhere.
CQV_MivoCutMaterialPresetManagerRef::CQV_MivoCutMaterialPresetManagerRef(const char* name,
                                                                         CQV_MivoCutMaterialPresetManager* source)
    : CQV_MivoCutMaterialPresetManager(name), m_pSource(source ? source : this)
{
    if (source)
        source->m_References.push_back(this);
}

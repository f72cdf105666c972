/*
 * Keeps blade presets, pairs of an offset and an overcut, each held as a value or as an index,
 * with flags telling which of the four fields count. Presets travel as XML or preference keys; a
 * manager owns a standard and a user list plus one custom cut and one custom draw preset. Managers
 * reach the lists through GetSource() but keep their own current and custom presets, so removing a
 * shared preset has to update every registered reference. One index numbering covers standard
 * presets, the custom cut preset and user presets, in that order.
 */
#include "app/records/CQV_MivoBladePreset.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>
#include <string>

#include "app/records/QV_PresetFile.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/core/QV_Prefs.h"

namespace {

// The flags are replaced as a whole, but a field whose flag is not set in the source keeps its old
// value in the target. Copying a preset flagged for the offset alone leaves the target's overcut
// number in place, no longer flagged.
void CopyFlaggedValues(CQV_MivoBladePreset& to, const CQV_MivoBladePreset& from)
{
    to.m_nFlags = from.m_nFlags;
    if (from.m_nFlags & QV_BLADE_OFFSET)
        to.m_nBladeOffset = from.m_nBladeOffset;
    if (from.m_nFlags & QV_BLADE_OFFSET_INDEX)
        to.m_nBladeOffsetIndex = from.m_nBladeOffsetIndex;
    if (from.m_nFlags & QV_BLADE_OVERCUT)
        to.m_nOvercut = from.m_nOvercut;
    if (from.m_nFlags & QV_BLADE_OVERCUT_INDEX)
        to.m_nOvercutIndex = from.m_nOvercutIndex;
}

// A prefix of "knife" and an ending of "_name" give "knife_name"; a null prefix gives the ending
// alone.
std::string BladeKey(const char* prefix, const char* ending)
{
    return std::string(prefix ? prefix : "") + ending;
}

// Null for a type that is neither cut nor draw; callers then write no type word.
const char* TypeText(int32_t type)
{
    return type == QV_PRESET_CUT ? "cut" : type == QV_PRESET_DRAW ? "draw" : nullptr;
}

// Compares exactly, including case. Other text returns false and leaves the type as it was, which
// ReadXml and LoadPrefs rely on. The text must not be null.
bool ParseType(const char* text, int32_t& type)
{
    if (std::string(text) == "cut")
        type = QV_PRESET_CUT;
    else if (std::string(text) == "draw")
        type = QV_PRESET_DRAW;
    else
        return false;
    return true;
}

// Starts by closing the quote of the previous attribute and leaves its own open, so calls can be
// chained and WriteXml closes the last one. A three-letter attribute with a 20-character number
// takes 28 bytes with the terminator, well within the buffer.
void WriteNumber(CQV_XmlWriter& writer, const char* attribute, int64_t value)
{
    char text[48];
    std::snprintf(text, sizeof text, "\" %s=\"%lld", attribute, static_cast<long long>(value));
    writer.WriteText(text);
}

} // namespace

// Each number goes into either the index field or the plain field, chosen by the index flag; the
// other field keeps its initial value. With flags of 0, as for the manager's custom presets, both
// go into the plain fields and none is marked as counting.
CQV_MivoBladePreset::CQV_MivoBladePreset(const char* name, int64_t value, int64_t value2, int64_t flags, int32_t type)
    : m_nFlags(flags), m_Name(name ? name : ""), m_nType(type)
{
    if (flags & QV_BLADE_OFFSET_INDEX)
        m_nBladeOffsetIndex = value;
    else
        m_nBladeOffset = value;
    if (flags & QV_BLADE_OVERCUT_INDEX)
        m_nOvercutIndex = value2;
    else
        m_nOvercut = value2;
}

// Copies identity and flagged values. Fields the other preset does not flag keep their old
// numbers, so this is not a copy field by field.
CQV_MivoBladePreset& CQV_MivoBladePreset::Assign(const CQV_MivoBladePreset& other)
{
    CopyValues(other, true);
    return *this;
}

// Without identity the name, type and standard mark stay, so a custom preset can take over the
// values of another and remain the custom preset.
void CQV_MivoBladePreset::CopyValues(const CQV_MivoBladePreset& other, bool withIdentity)
{
    if (this == &other)
        return;
    CopyFlaggedValues(*this, other);
    if (withIdentity) {
        m_bStandard = other.m_bStandard;
        m_Name = other.m_Name;
        m_nType = other.m_nType;
    }
}

// This preset's flags choose what is compared, so swapping the two sides can change the answer.
// Type and flags themselves are not compared: without flags, the name alone decides.
bool CQV_MivoBladePreset::IsEqual(const CQV_MivoBladePreset& other) const
{
    if ((m_nFlags & QV_BLADE_OFFSET) && m_nBladeOffset != other.m_nBladeOffset)
        return false;
    if ((m_nFlags & QV_BLADE_OFFSET_INDEX) && m_nBladeOffsetIndex != other.m_nBladeOffsetIndex)
        return false;
    if ((m_nFlags & QV_BLADE_OVERCUT) && m_nOvercut != other.m_nOvercut)
        return false;
    if ((m_nFlags & QV_BLADE_OVERCUT_INDEX) && m_nOvercutIndex != other.m_nOvercutIndex)
        return false;
    return m_Name.IsEqual(other.m_Name, true);
}

bool CQV_MivoBladePreset::ReadXml(const CQV_XmlNodeHandle& element)
{
    CQV_String elementName;
    if (!element.GetName(elementName))
        return false;
    // A value that is no whole number drops the preset, leaving this one unchanged.
    struct Field {
        const char* name;
        int64_t flag;
        int64_t CQV_MivoBladePreset::*value;
    };
    // The position in this table ties a field to its slot in values and present, so all three must
    // keep the same length.
    static const Field kFields[] = {{"bo", QV_BLADE_OFFSET, &CQV_MivoBladePreset::m_nBladeOffset},
                                    {"boi", QV_BLADE_OFFSET_INDEX, &CQV_MivoBladePreset::m_nBladeOffsetIndex},
                                    {"ov", QV_BLADE_OVERCUT, &CQV_MivoBladePreset::m_nOvercut},
                                    {"ovi", QV_BLADE_OVERCUT_INDEX, &CQV_MivoBladePreset::m_nOvercutIndex}};
    int64_t values[4] = {0, 0, 0, 0};
    bool present[4] = {false, false, false, false};
    // All numbers are read before anything is stored; that is what leaves the preset whole when
    // one of them is bad.
    for (int i = 0; i < 4; ++i)
        if (!qv_preset_file::ReadNumber(element, kFields[i].name, values[i], present[i]))
            return false;
    // Flags are rebuilt from the attributes found. With only bo="25" the offset becomes 25 and
    // QV_BLADE_OFFSET is the single flag; the other numbers stay but no longer count.
    m_nFlags = 0;
    CQV_XmlAttribute attr;
    if (element.GetAttribute("name", attr))
        attr.GetValue(m_Name);
    for (int i = 0; i < 4; ++i)
        if (present[i]) {
            this->*(kFields[i].value) = values[i];
            m_nFlags |= kFields[i].flag;
        }
    // A missing or unknown type keeps the one the preset already had.
    if (element.GetAttribute("type", attr))
        ParseType(attr.GetValueStdString().c_str(), m_nType);
    return true;
}

// Only flagged values are written, so reading back restores the same flags. An offset of 25 on a
// cut preset named A gives name="A" bo="25" type="cut".
bool CQV_MivoBladePreset::WriteXml(CQV_XmlWriter& writer) const
{
    writer.WriteText("<preset name=\"");
    writer.WriteEscapedText(m_Name);
    if (m_nFlags & QV_BLADE_OFFSET)
        WriteNumber(writer, "bo", m_nBladeOffset);
    if (m_nFlags & QV_BLADE_OFFSET_INDEX)
        WriteNumber(writer, "boi", m_nBladeOffsetIndex);
    if (m_nFlags & QV_BLADE_OVERCUT)
        WriteNumber(writer, "ov", m_nOvercut);
    if (m_nFlags & QV_BLADE_OVERCUT_INDEX)
        WriteNumber(writer, "ovi", m_nOvercutIndex);
    // Closes whichever attribute came last, the name when no value is flagged.
    writer.WriteText("\" type=\"");
    if (const char* t = TypeText(m_nType))
        writer.WriteText(t);
    writer.WriteText("\" />\n");
    return true;
}

// Stores the name, offset and type alone. The offset is written whether or not it is flagged, and
// the overcut, the indexes and the flags are not kept here.
void CQV_MivoBladePreset::SavePrefs(QV_PREFS* prefs, const char* prefix) const
{
    QV_PrefsSetString(prefs, BladeKey(prefix, "_name").c_str(), m_Name.GetString());
    QV_PrefsSetLong(prefs, BladeKey(prefix, "_offset").c_str(), static_cast<long>(m_nBladeOffset));
    if (const char* t = TypeText(m_nType))
        QV_PrefsSetString(prefs, BladeKey(prefix, "_type").c_str(), t);
}

// A key that is not found leaves its field as it was, so the preset should hold its defaults
// beforehand. The flags are not changed.
void CQV_MivoBladePreset::LoadPrefs(QV_PREFS* prefs, const char* prefix)
{
    char text[256];
    if (QV_PrefsGetStringBuffer(prefs, BladeKey(prefix, "_name").c_str(), text, sizeof text))
        m_Name.SetString(text);
    long offset = 0;
    if (QV_PrefsGetLong(prefs, BladeKey(prefix, "_offset").c_str(), offset))
        m_nBladeOffset = offset;
    if (QV_PrefsGetStringBuffer(prefs, BladeKey(prefix, "_type").c_str(), text, sizeof text))
        ParseType(text, m_nType);
}

// --- manager ---

CQV_MivoBladePresetManager::CQV_MivoBladePresetManager(const char* name)
    : m_CustomCut("< Custom Cut Preset >", 0, 0, 0, QV_PRESET_CUT),
      m_CustomDraw("< Custom Draw Preset >", 0, 0, 0, QV_PRESET_DRAW), m_Name(name ? name : "")
{
    // Points into this very object, so a manager has a current preset before anything is loaded.
    m_pCurrent = &m_CustomCut;
}

CQV_MivoBladePresetManager::~CQV_MivoBladePresetManager()
{
    qv_preset_file::DeleteAll(m_Standard);
    qv_preset_file::DeleteAll(m_User);
}

// The default pointers refer to presets in these lists and must be dropped with them; the current
// one moves to the custom cut preset, which lives as long as the manager.
void CQV_MivoBladePresetManager::Clear()
{
    qv_preset_file::DeleteAll(m_Standard);
    qv_preset_file::DeleteAll(m_User);
    m_pDefault = m_pDefaultCut = m_pDefaultDraw = nullptr;
    m_pCurrent = &m_CustomCut;
}

bool CQV_MivoBladePresetManager::Load(const CQV_Path& path, bool clearFirst)
{
    // Tested before Clear, so a missing file leaves the presets as they are. With clearFirst false
    // the presets read are added to those already held.
    if (!path.FileExists())
        return false;
    if (clearFirst)
        Clear();
    return qv_preset_file::Read(
        path, "blade_presets", [this](const char* name) { m_Name.SetString(name); },
        [this](const CQV_XmlNodeHandle& element) {
            auto* preset = new CQV_MivoBladePreset();
            // A preset that reads well passes to the list that will delete it; one that fails is
            // still ours to delete.
            if (preset->ReadXml(element))
                AddUserPreset(preset);
            else
                delete preset;
        });
}

bool CQV_MivoBladePresetManager::Save(const CQV_Path& path, bool force)
{
    // Nothing to write counts as success.
    if (!force && !m_bModified)
        return true;
    return qv_preset_file::Write(path, "blade_presets", m_Name, [this](CQV_XmlWriter& writer) {
        // User presets alone go into the file; standard presets have to be added again by the
        // program.
        for (const CQV_MivoBladePreset* p : GetSource()->m_User)
            p->WriteXml(writer);
    });
}

// The list takes ownership. The first preset of a type becomes that type's default and later ones
// do not replace it: adding cut A, cut B and draw C leaves A and C. A type other than draw counts
// as cut. makeCurrent also sets m_pDefault, which is separate from these two.
bool CQV_MivoBladePresetManager::AddStandardPreset(CQV_MivoBladePreset* preset, bool makeCurrent)
{
    if (!preset)
        return false;
    preset->m_bStandard = true;
    GetSource()->m_Standard.push_back(preset);
    if (makeCurrent) {
        m_pDefault = preset;
        m_pCurrent = preset;
    }
    if (preset->m_nType == QV_PRESET_DRAW) {
        if (!m_pDefaultDraw)
            m_pDefaultDraw = preset;
    } else if (!m_pDefaultCut) {
        m_pDefaultCut = preset;
    }
    return true;
}

bool CQV_MivoBladePresetManager::AddUserPreset(CQV_MivoBladePreset* preset)
{
    if (!preset)
        return false;
    preset->m_bStandard = false;
    // The position depends on the order of the list, so user indexes taken before this call may
    // mean other presets afterwards.
    qv_preset_file::InsertDescending(GetSource()->m_User, preset);
    return true;
}

// Searches by address and returns true even when the preset is not in the list, in which case
// nothing happens.
bool CQV_MivoBladePresetManager::RemoveUserPreset(CQV_MivoBladePreset* preset)
{
    std::vector<CQV_MivoBladePreset*>& user = GetSource()->m_User;
    auto it = std::find(user.begin(), user.end(), preset);
    if (it != user.end())
        RemoveUserPresetAt(it - user.begin());
    return true;
}

// The index counts within the user list, not in the shared numbering of GetAtIndex.
bool CQV_MivoBladePresetManager::RemoveUserPresetAt(int64_t index)
{
    std::vector<CQV_MivoBladePreset*>& user = GetSource()->m_User;
    if (index < 0 || index >= static_cast<int64_t>(user.size()))
        return false;
    CQV_MivoBladePreset* preset = user[static_cast<size_t>(index)];
    // The tool keeps its values: they move into the custom preset of the same type.
    auto release = [preset](CQV_MivoBladePresetManager* m) {
        if (m->m_pCurrent == preset) {
            // The custom preset belongs to the manager being released, so each one keeps its own
            // copy of the values.
            CQV_MivoBladePreset& custom = preset->m_nType == QV_PRESET_DRAW ? m->m_CustomDraw : m->m_CustomCut;
            custom.CopyValues(*preset, false);
            m->m_pCurrent = &custom;
        }
        if (m->m_pDefault == preset)
            m->m_pDefault = nullptr;
    };
    // The source and all registered references must let go before the delete below, or they would
    // keep a pointer to freed memory. The defaults for cut and draw are left alone because they
    // are taken from standard presets.
    CQV_MivoBladePresetManager* source = GetSource();
    release(source);
    for (CQV_MivoBladePresetManagerRef* ref : source->m_References)
        release(ref);
    user.erase(user.begin() + index);
    delete preset;
    return true;
}

// With three standard presets, 0 to 2 are those, 3 is the custom cut preset and 4 the first user
// preset. Negative or too large indexes end in GetUserAt, which returns null for them. The custom
// draw preset has no index here.
CQV_MivoBladePreset* CQV_MivoBladePresetManager::GetAtIndex(int64_t index)
{
    const int64_t n = GetStandardCount();
    if (index >= 0 && index < n)
        return GetStandardAt(index);
    if (index == n)
        return &m_CustomCut;
    return GetUserAt(index - n - 1);
}

CQV_MivoBladePreset* CQV_MivoBladePresetManager::GetStandardAt(int64_t index)
{
    const std::vector<CQV_MivoBladePreset*>& list = GetSource()->m_Standard;
    return index >= 0 && index < static_cast<int64_t>(list.size()) ? list[static_cast<size_t>(index)] : nullptr;
}

CQV_MivoBladePreset* CQV_MivoBladePresetManager::GetUserAt(int64_t index)
{
    const std::vector<CQV_MivoBladePreset*>& list = GetSource()->m_User;
    return index >= 0 && index < static_cast<int64_t>(list.size()) ? list[static_cast<size_t>(index)] : nullptr;
}

int64_t CQV_MivoBladePresetManager::GetStandardCount() const
{
    return static_cast<int64_t>(GetSource()->m_Standard.size());
}

int64_t CQV_MivoBladePresetManager::GetUserCount() const
{
    return static_cast<int64_t>(GetSource()->m_User.size());
}

// The reverse of GetAtIndex, by address rather than content. The custom cut preset is recognised
// only if it is this manager's own; the custom draw preset, null and foreign presets give -1.
int64_t CQV_MivoBladePresetManager::IndexOf(const CQV_MivoBladePreset* preset) const
{
    if (!preset)
        return -1;
    const CQV_MivoBladePresetManager* source = GetSource();
    const int64_t n = static_cast<int64_t>(source->m_Standard.size());
    for (int64_t i = 0; i < n; ++i)
        if (source->m_Standard[static_cast<size_t>(i)] == preset)
            return i;
    if (preset == &m_CustomCut)
        return n;
    for (size_t j = 0; j < source->m_User.size(); ++j)
        if (source->m_User[j] == preset)
            return n + 1 + static_cast<int64_t>(j);
    return -1;
}

bool CQV_MivoBladePresetManager::IsListed(const CQV_MivoBladePreset* preset) const { return IndexOf(preset) >= 0; }

namespace {

// The probe's flags choose what is compared, and an exact value takes precedence over an index
// when both are flagged. A probe with an offset of 25 and no overcut flag matches any preset of
// its type with offset 25. Names and the candidate's own flags play no part.
bool Matches(const CQV_MivoBladePreset* c, const CQV_MivoBladePreset* probe)
{
    if (c->m_nType != probe->m_nType)
        return false;
    if (probe->m_nFlags & QV_BLADE_OFFSET) {
        if (c->m_nBladeOffset != probe->m_nBladeOffset)
            return false;
    } else if ((probe->m_nFlags & QV_BLADE_OFFSET_INDEX) && c->m_nBladeOffsetIndex != probe->m_nBladeOffsetIndex) {
        return false;
    }
    if (probe->m_nFlags & QV_BLADE_OVERCUT) {
        if (c->m_nOvercut != probe->m_nOvercut)
            return false;
    } else if ((probe->m_nFlags & QV_BLADE_OVERCUT_INDEX) && c->m_nOvercutIndex != probe->m_nOvercutIndex) {
        return false;
    }
    return true;
}

// Without this test a probe with no flags would match the first preset of its type, since Matches
// would have nothing else to compare.
bool CanMatch(const CQV_MivoBladePreset* probe) { return probe && (probe->m_nFlags & 0xFF) != 0; }

} // namespace

// Standard presets win over user presets with the same values. The custom presets are not
// searched, and the index is left untouched when nothing matches.
CQV_MivoBladePreset* CQV_MivoBladePresetManager::FindMatch(const CQV_MivoBladePreset* probe, int64_t* index)
{
    if (CQV_MivoBladePreset* p = FindStandardMatch(probe, index))
        return p;
    return FindUserMatch(probe, index);
}

CQV_MivoBladePreset* CQV_MivoBladePresetManager::FindStandardMatch(const CQV_MivoBladePreset* probe, int64_t* index)
{
    if (!CanMatch(probe))
        return nullptr;
    const std::vector<CQV_MivoBladePreset*>& list = GetSource()->m_Standard;
    for (size_t i = 0; i < list.size(); ++i)
        if (Matches(list[i], probe)) {
            if (index)
                *index = static_cast<int64_t>(i);
            return list[i];
        }
    return nullptr;
}

CQV_MivoBladePreset* CQV_MivoBladePresetManager::FindUserMatch(const CQV_MivoBladePreset* probe, int64_t* index)
{
    if (!CanMatch(probe))
        return nullptr;
    const std::vector<CQV_MivoBladePreset*>& list = GetSource()->m_User;
    for (size_t i = 0; i < list.size(); ++i)
        if (Matches(list[i], probe)) {
            if (index)
                *index = GetStandardCount() + 1 + static_cast<int64_t>(i);
            // The index reported above is in the shared numbering; the extra 1 skips the custom
            // cut preset.
            return list[i];
        }
    return nullptr;
}

// Null when the current preset has no index, as with the custom draw preset after a draw preset in
// use was removed; m_pCurrent itself still points to it.
CQV_MivoBladePreset* CQV_MivoBladePresetManager::GetCurrent(int64_t* index)
{
    const int64_t i = IndexOf(m_pCurrent);
    if (i < 0)
        return nullptr;
    if (index)
        *index = i;
    return m_pCurrent;
}

// A preset outside the lists is not adopted: a draw preset selects the default draw preset, null
// if there is none, and anything else selects the custom cut preset. The custom draw preset counts
// as unlisted here.
void CQV_MivoBladePresetManager::SetCurrent(CQV_MivoBladePreset* preset)
{
    if (preset && IsListed(preset))
        m_pCurrent = preset;
    else if (preset && preset->m_nType == QV_PRESET_DRAW)
        m_pCurrent = GetSource()->m_pDefaultDraw;
    else
        m_pCurrent = &m_CustomCut;
}

// Does not return null: an index out of range selects the custom cut preset.
CQV_MivoBladePreset* CQV_MivoBladePresetManager::SelectAt(int64_t index)
{
    CQV_MivoBladePreset* p = GetAtIndex(index);
    m_pCurrent = p ? p : &m_CustomCut;
    return m_pCurrent;
}

// Falls back to this manager's own custom cut preset, whose index is the number of standard
// presets.
CQV_MivoBladePreset* CQV_MivoBladePresetManager::GetDefaultCutPreset(int64_t* index)
{
    CQV_MivoBladePreset* p = GetSource()->m_pDefaultCut ? GetSource()->m_pDefaultCut : &m_CustomCut;
    if (index)
        *index = IndexOf(p);
    return p;
}

// The fallback is the custom draw preset, for which IndexOf reports -1.
CQV_MivoBladePreset* CQV_MivoBladePresetManager::GetDefaultDrawPreset(int64_t* index)
{
    CQV_MivoBladePreset* p = GetSource()->m_pDefaultDraw ? GetSource()->m_pDefaultDraw : &m_CustomDraw;
    if (index)
        *index = IndexOf(p);
    return p;
}

// Tries the standard list first and then the two custom presets, so a standard preset wins over a
// custom one of the same name. The index is written only when something was found.
CQV_MivoBladePreset* CQV_MivoBladePresetManager::FindStandardByName(const char* name, int64_t* index)
{
    if (!name)
        return nullptr;
    const std::vector<CQV_MivoBladePreset*>& list = GetSource()->m_Standard;
    const int64_t n = static_cast<int64_t>(list.size());
    CQV_MivoBladePreset* found = nullptr;
    int64_t at = -1;
    for (int64_t i = 0; i < n && !found; ++i)
        if (list[static_cast<size_t>(i)]->m_Name.IsEqual(name, true)) {
            found = list[static_cast<size_t>(i)];
            at = i;
        }
    if (!found && m_CustomCut.m_Name.IsEqual(name, true)) {
        found = &m_CustomCut;
        at = n;
    }
    if (!found && m_CustomDraw.m_Name.IsEqual(name, true)) {
        found = &m_CustomDraw;
        at = n + 1;
    }
    if (found && index)
        *index = at;
    return found;
}

// Ignores case and returns the first match in list order, with its index in the shared numbering.
CQV_MivoBladePreset* CQV_MivoBladePresetManager::FindUserByName(const char* name, int64_t* index)
{
    if (!name)
        return nullptr;
    const std::vector<CQV_MivoBladePreset*>& list = GetSource()->m_User;
    for (size_t j = 0; j < list.size(); ++j)
        if (strcasecmp(list[j]->m_Name.GetString(), name) == 0) {
            if (index)
                *index = GetStandardCount() + 1 + static_cast<int64_t>(j);
            return list[j];
        }
    return nullptr;
}

CQV_MivoBladePresetManagerRef::CQV_MivoBladePresetManagerRef(const char* name, CQV_MivoBladePresetManager* owner)
    : CQV_MivoBladePresetManager(name), m_pOwner(owner)
{
    // Registering lets the owner's RemoveUserPresetAt reach this object's current and default
    // pointers. The owner stores a plain address, so this object must stay where it is. Without an
    // owner it becomes its own and is not registered.
    if (m_pOwner)
        m_pOwner->m_References.push_back(this);
    else
        m_pOwner = this;
}

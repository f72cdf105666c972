// Persistence of the cutter settings: preference keys, the "model" element of the
// brand's settings file, and the short settings element handed to network peers.

#include <cstdio>
#include <cstring>
#include <string>

#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/core/QV_Prefs.h"

namespace {

// A text's position in these tables is the number held in the field, so "center" at 2 stands for
// CUTMODE_CENTER. The texts go into stored files: inserting or reordering entries changes what
// existing files mean, while a new value can go at the end.
const char* const kCutModes[] = {"wysiwyg", "origin", "center"};
const char* const kAfterCut[] = {"rewind", "advance", "nothing"};
const char* const kLanguages[] = {"custom", "hpgl", "dmpl", "gpgl"};
// The communication speed has two spellings over the same indexes: 0 is "s" in the XML and "slow"
// in the preferences. A new speed needs an entry in both tables.
const char* const kCommSpeedXml[] = {"s", "m", "f"};
const char* const kCommSpeedPrefs[] = {"slow", "medium", "fast"};
const char* const kCurves[] = {"low", "normal", "high"};
const char* const kHolders[] = {"b", "p", "a"};
// Connection kind texts by kind; AirPrint has none.
const char* const kConnections[] = {"usb", "serial", "bluetooth", "parallel", "printer", "local_network",
                                    nullptr, "tcpip", "bluetoothle"};

// Pairs each stored text with its number explicitly, because the numbers jump from 8 to 11 and
// could not serve as plain table indexes.
struct RegMarkType {
    const char* text;
    int32_t type;
};
const RegMarkType kRegMarkTypes[] = {{"2", 0},   {"3t", 1},  {"3b", 2},  {"4", 3},      {"1tl", 4},
                                     {"1tr", 5}, {"1bl", 6}, {"1br", 7}, {"paper", 8}, {"3ta", 11}};

// Turns a field into its stored text. A negative or too large value gives null instead of reading
// past the table: with the three cut modes, 1 gives "origin" and 3 gives null. Both text writers
// accept that null.
template <size_t N>
const char* TextOf(const char* const (&table)[N], int64_t value)
{
    return value >= 0 && value < static_cast<int64_t>(N) ? table[value] : nullptr;
}

// Reverse of TextOf: an exact, case-sensitive search that stores the index of the match. On
// unknown text the value is left alone, so callers keep their current setting. The text itself
// must not be null.
template <size_t N, typename T>
bool ValueOf(const char* const (&table)[N], const char* text, T& value)
{
    // The null test has to come before strcmp, since kConnections holds a null entry and comparing
    // against it would be undefined.
    for (size_t i = 0; i < N; ++i)
        if (table[i] && std::strcmp(table[i], text) == 0) {
            value = static_cast<T>(i);
            return true;
        }
    return false;
}

// Gives null for a number that is not in the table, such as 9 or 10.
const char* RegMarkText(int32_t type)
{
    for (const RegMarkType& t : kRegMarkTypes)
        if (t.type == type)
            return t.text;
    return nullptr;
}

// Port records in the order their enable bits, XML elements and keys are handled.
struct PortSlot {
    // Ties a port kind to its enable bit and XML element. The kind cannot be used to compute the
    // bit: parallel is kind 3 but bit 0x4, and Bluetooth is kind 2 but bit 0x8.
    int32_t kind;
    int64_t enableBit;
    const char* element;
};
// Loading, saving and both XML directions loop over this one table, so a port kind missing from it
// would be neither stored nor restored. The element names are part of the settings file format.
const PortSlot kPortSlots[] = {
    {QV_PORT_USB, QV_CONN_USB, "conn_usb"},
    {QV_PORT_SERIAL, QV_CONN_SERIAL, "conn_serial"},
    {QV_PORT_PARALLEL, QV_CONN_PARALLEL, "conn_parallel"},
    {QV_PORT_PRINTER, QV_CONN_PRINTER, "conn_printer"},
    {QV_PORT_BLUETOOTH, QV_CONN_BLUETOOTH, "conn_bluetooth"},
    {QV_PORT_BLUETOOTHLE, QV_CONN_BLUETOOTHLE, "conn_ble"},
    {QV_PORT_LOCALNET, QV_CONN_LOCALNET, "conn_localnet"},
    {QV_PORT_AIRPRINT, QV_CONN_AIRPRINT, "conn_airprint"},
    {QV_PORT_TCP, QV_CONN_TCP, "conn_tcp"},
};

// Builds a preference key by putting the model prefix in place of the pattern's single %s: prefix
// "abc" and "%s_cutmode" give "abc_cutmode". Every call overwrites the same buffer, so a returned
// key is valid only until the next call and must not be kept, nor may two keys be used in one
// argument list.
class Keys {
public:
    // A null prefix becomes an empty one, because building a std::string from null is undefined.
    // Keys then start with the underscore.
    explicit Keys(const char* prefix) : m_Prefix(prefix ? prefix : "") {}
    const char* operator()(const char* pattern)
    {
        // Cuts a key longer than 127 characters. Loading and saving cut it the same way, but two
        // long keys with the same beginning would then become one.
        std::snprintf(m_Buffer, sizeof m_Buffer, pattern, m_Prefix.c_str());
        return m_Buffer;
    }

private:
    std::string m_Prefix;
    char m_Buffer[128];
};

// Reads through a local long because the preferences call fills a long while the field is 64 bits
// wide. The field changes only when the read succeeds, so a missing key keeps the default already
// there.
void GetLong(QV_PREFS* prefs, const char* key, int64_t& field)
{
    long v = 0;
    if (QV_PrefsGetLong(prefs, key, v))
        field = v;
}

void GetBool(QV_PREFS* prefs, const char* key, bool& field)
{
    bool v = false;
    if (QV_PrefsGetBool(prefs, key, v))
        field = v;
}

// Reads a stored word and converts it with ValueOf, so a missing key and an unknown word both
// leave the field as it was.
template <size_t N, typename T>
void GetText(QV_PREFS* prefs, const char* key, const char* const (&table)[N], T& field, size_t size = 128)
{
    char text[128];
    // The smaller of the two sizes is passed, so a caller can lower the limit, as the curve and
    // speed keys do with 64, but can never exceed the local buffer.
    if (QV_PrefsGetStringBuffer(prefs, key, text, static_cast<unsigned long>(size < sizeof text ? size : sizeof text)))
        ValueOf(table, text, field);
}

// A null text writes nothing, so a value that TextOf cannot name leaves the key's earlier content
// in place instead of storing an empty word.
void SetText(QV_PREFS* prefs, const char* key, const char* text)
{
    if (text)
        QV_PrefsSetString(prefs, key, text);
}

// Limits v to lo through hi, both included: with 0 and 40, -3 becomes 0, 40 stays and 55 becomes
// 40. Expects lo not to exceed hi.
int64_t Clamp(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// A fixed-blade value from the preferences: above 10000 (negative ones too) means 0.
void GetFixedBlade(QV_PREFS* prefs, const char* key, double& field)
{
    long v = 0;
    // The unsigned cast lets one comparison catch both ends: -1 turns into a huge number and gives
    // 0.0, while 10000 is still accepted.
    if (QV_PrefsGetLong(prefs, key, v))
        field = static_cast<uint64_t>(v) > 10000u ? 0.0 : static_cast<double>(v);
}

// XML attribute writers: ` name="value"`.
void Attr(CQV_XmlWriter& w, const char* name, int64_t v)
{
    // The longest 64-bit number takes 20 characters and the punctuation 4, which leaves 39 for the
    // name. A longer name would cut off the closing quote and break the XML.
    char text[64];
    std::snprintf(text, sizeof text, " %s=\"%lld\"", name, static_cast<long long>(v));
    w.WriteText(text);
}

// With this overload beside the 64-bit one, a plain int or int32_t argument is ambiguous, hence
// the int64_t casts at some calls. A const char* would silently convert to bool and be written as
// "true", so texts must go through AttrText.
void Attr(CQV_XmlWriter& w, const char* name, bool v)
{
    w.WriteText(" ").WriteText(name).WriteText(v ? "=\"true\"" : "=\"false\"");
}

// Has its own name because a double argument would be ambiguous between the two Attr overloads.
void AttrDouble(CQV_XmlWriter& w, const char* name, double v)
{
    w.WriteText(" ").WriteText(name).WriteText("=\"");
    w << v;
    w.WriteText("\"");
}

void AttrText(CQV_XmlWriter& w, const char* name, const char* text)
{
    w.WriteText(" ").WriteText(name).WriteText("=\"");
    // A null text still writes the attribute, with an empty value. When read back, an empty value
    // matches no table entry, so the reader keeps its current setting. Only the value passes
    // through WriteEscaped; the attribute name is written raw.
    if (text)
        w.WriteEscaped(text, true);
    w.WriteText("\"");
}

// The result tells whether the attribute exists, not whether its text was a number. ReadToolXml
// depends on this to tell a stored 0 from an absent value.
bool ReadLong(const CQV_XmlNodeHandle& e, const char* name, int64_t& field)
{
    CQV_XmlAttribute a;
    if (!e.GetAttribute(name, a))
        return false;
    // The current value is handed over as the fallback for text that cannot be converted.
    field = a.GetValueLong(static_cast<long>(field));
    return true;
}

// ReadLong needs a reference to a 64-bit field, so narrower fields are copied through a 64-bit
// local and cast back only when the attribute is present.
template <typename T>
void ReadInt(const CQV_XmlNodeHandle& e, const char* name, T& field)
{
    int64_t v = field;
    if (ReadLong(e, name, v))
        field = static_cast<T>(v);
}

void ReadBool(const CQV_XmlNodeHandle& e, const char* name, bool& field)
{
    CQV_XmlAttribute a;
    if (e.GetAttribute(name, a))
        field = a.GetValueBool();
}

void ReadDouble(const CQV_XmlNodeHandle& e, const char* name, double& field)
{
    CQV_XmlAttribute a;
    if (e.GetAttribute(name, a))
        field = a.GetValueDouble(field);
}

template <size_t N, typename T>
void ReadEnum(const CQV_XmlNodeHandle& e, const char* name, const char* const (&table)[N], T& field)
{
    CQV_XmlAttribute a;
    // The temporary string lives until the end of this full statement, so the c_str pointer stays
    // valid throughout ValueOf.
    if (e.GetAttribute(name, a))
        ValueOf(table, a.GetValueStdString().c_str(), field);
}

// Leaves out unchanged when the attribute is missing, so callers must test the result before using
// the text.
bool ReadText(const CQV_XmlNodeHandle& e, const char* name, std::string& out)
{
    CQV_XmlAttribute a;
    if (!e.GetAttribute(name, a))
        return false;
    out = a.GetValueStdString();
    return true;
}

// Calls fn(name, child) for every child element; false when they cannot be listed.
template <typename Fn>
bool ForEachChild(const CQV_XmlNodeHandle& e, Fn fn)
{
    // The return value covers only the listing of the children. Whatever fn returns is dropped, so
    // a rejected tool or port does not make the surrounding read fail.
    CQV_XmlElementList list;
    if (!e.GetChildElements(list))
        return false;
    CQV_String name;
    for (int64_t i = 0; i < list.GetCount(); ++i) {
        CQV_XmlElement child;
        // A child that cannot be fetched or named is skipped and the loop goes on with the next
        // one.
        if (list.GetElement(i, child) && child.GetName(name))
            fn(std::string(name.GetString()), child);
    }
    return true;
}

} // namespace

// --- preferences ---

bool CQV_MivoCutterSettings::LoadPrefs(QV_PREFS* prefs, const char* prefix)
{
    // A null store is the only failure. Missing keys are normal and keep the present values, so
    // the model's defaults and its connection mask must be in place before this runs.
    if (!prefs)
        return false;
    Keys k(prefix);
    GetLong(prefs, k("%s_units_inchx"), m_nUnitsPerInchX);
    GetLong(prefs, k("%s_units_inchy"), m_nUnitsPerInchY);
    GetLong(prefs, k("%s_laser_offsetx"), m_nLaserOffsetX);
    GetLong(prefs, k("%s_laser_offsety"), m_nLaserOffsetY);
    GetLong(prefs, k("%s_compensation_bladewidth"), m_nCompBladeWidth);
    // The limit is applied to the field itself, whether or not the key was found, so a default
    // outside 0 to 40 is corrected as well.
    m_nCompBladeWidth = Clamp(m_nCompBladeWidth, 0, 40);
    GetLong(prefs, k("%s_compensation_minangle"), m_nCompMinAngle);
    GetLong(prefs, k("%s_origin_offset_x"), m_nOriginOffsetX);
    m_nOriginOffsetX = Clamp(m_nOriginOffsetX, -5000, 5000);
    GetLong(prefs, k("%s_origin_offset_y"), m_nOriginOffsetY);
    m_nOriginOffsetY = Clamp(m_nOriginOffsetY, -5000, 5000);
    GetLong(prefs, k("%s_rtool_offsetx"), m_nToolOffsetX);
    GetLong(prefs, k("%s_rtool_offsety"), m_nToolOffsetY);
    GetLong(prefs, k("%s_tool_surfaceh"), m_nToolSurfaceHeight);
    // Per-model tool loading runs before the tool 0 keys below. Where those keys exist, their
    // blade offset, overcut and quality replace what an override has just put into m_Tool0.
    LoadToolPrefs(prefs, prefix);
    GetFixedBlade(prefs, k("%s_fblade_offset"), m_Tool0.m_dBladeOffset);
    GetFixedBlade(prefs, k("%s_fblade_overcut"), m_Tool0.m_dOvercut);
    GetLong(prefs, k("%s_blade_offset_index"), m_Tool0.m_nBladeOffsetIndex);
    GetLong(prefs, k("%s_blade_overcut_index"), m_Tool0.m_nOvercutIndex);
    GetLong(prefs, k("%s_quality_index"), m_Tool0.m_nQuality);
    GetBool(prefs, k("%s_use_software_speedforce"), m_bUseSoftwareSpeedForce);
    GetText(prefs, k("%s_cutmode"), kCutModes, m_nCutMode);
    GetText(prefs, k("%s_aftercut"), kAfterCut, m_nAfterCut);
    double advance = 0;
    if (QV_PrefsGetDouble(prefs, k("%s_aftercut_advance"), advance))
        m_dAfterCutAdvance = advance;
    GetBool(prefs, k("%s_cut_selection"), m_bCutSelection);
    GetBool(prefs, k("%s_cut_mirrorh"), m_bMirrorH);
    GetBool(prefs, k("%s_cut_mirrorv"), m_bMirrorV);
    int baud = 0;
    if (QV_PrefsGetInt(prefs, k("%s_comm_baudrate"), baud))
        m_Serial.nBaudRate = baud;
    // Only kinds enabled in the mask are loaded, and SavePrefs applies the same test. The keys of
    // a disabled kind are thus neither read nor overwritten, and its port record stays as it is.
    for (const PortSlot& slot : kPortSlots)
        if (m_ConnectionMask & slot.enableBit)
            QV_DevicePortLoadPrefs(GetPortOfKind(slot.kind), prefs, prefix);
    GetText(prefs, k("%s_last_connection_type"), kConnections, m_nConnectionKind);
    GetText(prefs, k("%s_command_lang"), kLanguages, m_nCommandLanguage);
    // This read is not checked like the GetLong fields: the field is assigned in every case, and
    // the initial 0 is what remains if the call fails without touching the variable. The previous
    // m_nRegMarkType is not kept.
    long set = 0;
    QV_PrefsGetLong(prefs, k("%s_p2c_regmarks"), set);
    m_nRegMarkType = static_cast<int32_t>(set);
    GetLong(prefs, k("%s_scoring_pressurev"), m_nScoringPressure);
    GetLong(prefs, k("%s_preview_speedv"), m_nPreviewSpeed);
    GetBool(prefs, k("%s_use_move_speed"), m_bUseMoveSpeed);
    GetLong(prefs, k("%s_move_speedv"), m_nMoveSpeed);
    GetBool(prefs, k("%s_use_simple_speed_force"), m_bUseSimpleSpeedForce);
    GetText(prefs, k("%s_curve_resolution"), kCurves, m_nCurveResolution, 64);
    GetText(prefs, k("%s_comm_speed"), kCommSpeedPrefs, m_nCommSpeed, 64);
    // Of the five jog steps only the last two are stored, here and in the XML. The first three
    // stay at whatever the defaults or the model set.
    GetLong(prefs, k("%s_jog_normal"), m_nJogSteps[3]);
    GetLong(prefs, k("%s_jog_fast"), m_nJogSteps[4]);
    return true;
}

// The base class restores nothing here; LoadPrefs itself reads the few tool 0 values shared by all
// models. Models that restore more tool data override this hook.
void CQV_MivoCutterSettings::LoadToolPrefs(QV_PREFS*, const char*) {}

void CQV_MivoCutterSettings::SaveToolPrefs(QV_PREFS* prefs, const char* prefix)
{
    // Saves tool 0 only, and does not test prefs because SavePrefs has already rejected null. Any
    // other caller has to pass a valid store.
    Keys k(prefix);
    const CQV_MivoCutterSettingsToolData& t = m_Tool0;
    if (const CQV_MivoCutMaterialPreset* m = t.GetMaterialPreset()) {
        QV_PrefsSetString(prefs, k("%s_material_preset"), m->m_Name.GetString());
        // The name alone does not identify a preset, since standard and user presets are searched
        // separately and may share a name. The flag records which group it came from.
        QV_PrefsSetBool(prefs, k("%s_material_preset_std"), m->m_bStandard);
        // Type 0 is stored as "c" and type 1 as "d"; for other types the key is not written.
        SetText(prefs, k("%s_material_preset_t"), m->m_nType == 0 ? "c" : m->m_nType == 1 ? "d" : nullptr);
    }
    QV_PrefsSetLong(prefs, k("%s_material_preset_sp"), static_cast<long>(t.m_nSpeed));
    QV_PrefsSetLong(prefs, k("%s_material_preset_pr"), static_cast<long>(t.m_nPressure));
    // Adding 0.5 before the cast rounds to the nearest whole number: 2.4 is stored as 2 and 2.6 as
    // 3. This works for values of zero and above, the only ones GetFixedBlade takes back.
    QV_PrefsSetLong(prefs, k("%s_fblade_offset"), static_cast<long>(t.m_dBladeOffset + 0.5));
    QV_PrefsSetLong(prefs, k("%s_fblade_overcut"), static_cast<long>(t.m_dOvercut + 0.5));
    QV_PrefsSetLong(prefs, k("%s_blade_offset_index"), static_cast<long>(t.m_nBladeOffsetIndex));
    QV_PrefsSetLong(prefs, k("%s_blade_overcut_index"), static_cast<long>(t.m_nOvercutIndex));
    QV_PrefsSetLong(prefs, k("%s_quality_index"), static_cast<long>(t.m_nQuality));
    SetText(prefs, k("%s_holder_type"), TextOf(kHolders, t.m_nHolder));
    QV_PrefsSetBool(prefs, k("%s_force_cutdraw"), t.m_bForceCutDraw);
    if (const CQV_MivoBladePreset* b = t.GetBladePreset()) {
        QV_PrefsSetString(prefs, k("%s_holder_preset"), b->m_Name.GetString());
        QV_PrefsSetBool(prefs, k("%s_holder_preset_std"), b->m_bStandard);
    }
}

bool CQV_MivoCutterSettings::SavePrefs(QV_PREFS* prefs, const char* prefix)
{
    if (!prefs)
        return false;
    Keys k(prefix);
    QV_PrefsSetLong(prefs, k("%s_units_inchx"), static_cast<long>(m_nUnitsPerInchX));
    QV_PrefsSetLong(prefs, k("%s_units_inchy"), static_cast<long>(m_nUnitsPerInchY));
    QV_PrefsSetLong(prefs, k("%s_laser_offsetx"), static_cast<long>(m_nLaserOffsetX));
    QV_PrefsSetLong(prefs, k("%s_laser_offsety"), static_cast<long>(m_nLaserOffsetY));
    QV_PrefsSetLong(prefs, k("%s_compensation_bladewidth"), static_cast<long>(m_nCompBladeWidth));
    QV_PrefsSetLong(prefs, k("%s_compensation_minangle"), static_cast<long>(m_nCompMinAngle));
    QV_PrefsSetLong(prefs, k("%s_origin_offset_x"), static_cast<long>(m_nOriginOffsetX));
    QV_PrefsSetLong(prefs, k("%s_origin_offset_y"), static_cast<long>(m_nOriginOffsetY));
    QV_PrefsSetLong(prefs, k("%s_rtool_offsetx"), static_cast<long>(m_nToolOffsetX));
    QV_PrefsSetLong(prefs, k("%s_rtool_offsety"), static_cast<long>(m_nToolOffsetY));
    QV_PrefsSetLong(prefs, k("%s_tool_surfaceh"), static_cast<long>(m_nToolSurfaceHeight));
    // The base version also writes the blade offset, overcut and quality keys that LoadPrefs reads
    // directly. An override that does not call it must write those keys itself, or old values will
    // come back on the next load.
    SaveToolPrefs(prefs, prefix);
    QV_PrefsSetBool(prefs, k("%s_use_software_speedforce"), m_bUseSoftwareSpeedForce);
    SetText(prefs, k("%s_cutmode"), TextOf(kCutModes, m_nCutMode));
    SetText(prefs, k("%s_aftercut"), TextOf(kAfterCut, m_nAfterCut));
    QV_PrefsSetDouble(prefs, k("%s_aftercut_advance"), m_dAfterCutAdvance);
    QV_PrefsSetBool(prefs, k("%s_cut_selection"), m_bCutSelection);
    QV_PrefsSetBool(prefs, k("%s_cut_mirrorh"), m_bMirrorH);
    QV_PrefsSetBool(prefs, k("%s_cut_mirrorv"), m_bMirrorV);
    QV_PrefsSetLong(prefs, k("%s_comm_baudrate"), static_cast<long>(m_Serial.nBaudRate));
    for (const PortSlot& slot : kPortSlots)
        if (m_ConnectionMask & slot.enableBit)
            QV_DevicePortSavePrefs(GetPortOfKind(slot.kind), prefs, prefix);
    SetText(prefs, k("%s_last_connection_type"), TextOf(kConnections, m_nConnectionKind));
    SetText(prefs, k("%s_command_lang"), TextOf(kLanguages, m_nCommandLanguage));
    QV_PrefsSetLong(prefs, k("%s_p2c_regmarks"), m_nRegMarkType);
    QV_PrefsSetLong(prefs, k("%s_scoring_pressurev"), static_cast<long>(m_nScoringPressure));
    QV_PrefsSetLong(prefs, k("%s_preview_speedv"), static_cast<long>(m_nPreviewSpeed));
    QV_PrefsSetBool(prefs, k("%s_use_move_speed"), m_bUseMoveSpeed);
    QV_PrefsSetLong(prefs, k("%s_move_speedv"), static_cast<long>(m_nMoveSpeed));
    QV_PrefsSetBool(prefs, k("%s_use_simple_speed_force"), m_bUseSimpleSpeedForce);
    SetText(prefs, k("%s_curve_resolution"), TextOf(kCurves, m_nCurveResolution));
    SetText(prefs, k("%s_comm_speed"), TextOf(kCommSpeedPrefs, m_nCommSpeed));
    QV_PrefsSetLong(prefs, k("%s_jog_normal"), static_cast<long>(m_nJogSteps[3]));
    QV_PrefsSetLong(prefs, k("%s_jog_fast"), static_cast<long>(m_nJogSteps[4]));
    return true;
}

// --- XML ---

bool CQV_MivoCutterSettings::WriteModelXml(CQV_XmlWriter& w)
{
    // The settings start tag stays open while the attributes are written, so every attribute must
    // come before the ">" and every child element after it.
    w.WriteText("<model");
    AttrText(w, "n", m_ModelKey.GetString());
    w.WriteText(" >\n<settings");
    // These short names form the file format together with ReadSettingsXml. Renaming one on a
    // single side makes the reader silently keep its current value.
    Attr(w, "uix", m_nUnitsPerInchX);
    Attr(w, "uiy", m_nUnitsPerInchY);
    Attr(w, "lx", m_nLaserOffsetX);
    Attr(w, "ly", m_nLaserOffsetY);
    Attr(w, "cbw", m_nCompBladeWidth);
    Attr(w, "cma", m_nCompMinAngle);
    Attr(w, "box", m_nOriginOffsetX);
    Attr(w, "boy", m_nOriginOffsetY);
    Attr(w, "rtox", m_nToolOffsetX);
    Attr(w, "rtoy", m_nToolOffsetY);
    Attr(w, "tlsh", m_nToolSurfaceHeight);
    Attr(w, "use_softsp", m_bUseSoftwareSpeedForce);
    AttrText(w, "cutmode", TextOf(kCutModes, m_nCutMode));
    AttrText(w, "aftercut", TextOf(kAfterCut, m_nAfterCut));
    AttrDouble(w, "aftercut_adv", m_dAfterCutAdvance);
    Attr(w, "cut_sel", m_bCutSelection);
    Attr(w, "cut_mh", m_bMirrorH);
    Attr(w, "cut_mv", m_bMirrorV);
    // The start tag is still open at this point, so an override may add attributes but no child
    // elements. Its result is not used.
    WriteSettingsExtraXml(w);
    w.WriteText(">\n");
    WriteToolXml(w);
    WriteRegMarksXml(w);
    WriteConnectionXml(w);
    w.WriteText("</settings>\n</model>\n");
    return true;
}

bool CQV_MivoCutterSettings::WriteToolXml(CQV_XmlWriter& w)
{
    for (int64_t i = 0; i < m_nToolCount; ++i) {
        const CQV_MivoCutterSettingsToolData* t = GetToolData(i);
        // A tool without a record is skipped without renumbering the rest. If tool 1 of three has
        // none, the file holds i="0" and i="2", and the reader finds each tool by that number.
        if (!t)
            continue;
        w.WriteText("<tool");
        Attr(w, "i", i);
        AttrText(w, "holder", TextOf(kHolders, t->m_nHolder));
        // Written as a double, so the file can carry a fraction that the preferences round away.
        AttrDouble(w, "bl_off", t->m_dBladeOffset);
        Attr(w, "bl_offi", t->m_nBladeOffsetIndex);
        AttrDouble(w, "bl_ov", t->m_dOvercut);
        Attr(w, "bl_ovi", t->m_nOvercutIndex);
        Attr(w, "qi", t->m_nQuality);
        Attr(w, "force_cd", t->m_bForceCutDraw);
        Attr(w, "bp_prompt", t->m_bBladePrompt);
        Attr(w, "spc", t->m_nSpeed);
        Attr(w, "spu", t->m_nUpSpeed);
        Attr(w, "prs", t->m_nPressure);
        Attr(w, "multic", t->m_nPasses);
        Attr(w, "zdepth0", t->m_nStartDepth);
        Attr(w, "zdepth1", t->m_nEndDepth);
        Attr(w, "sp_plunge", t->m_nPlungeSpeed);
        Attr(w, "sp_lift", t->m_nLiftSpeed);
        // The name and the "_lk" flag are written as a pair, and the reader ignores one without
        // the other. With no preset chosen both are left out.
        if (const CQV_MivoCutMaterialPreset* m = t->GetMaterialPreset()) {
            AttrText(w, "preset_m", m->m_Name.GetString());
            Attr(w, "preset_m_lk", m->m_bStandard);
        }
        if (const CQV_MivoBladePreset* b = t->GetBladePreset()) {
            AttrText(w, "preset_h", b->m_Name.GetString());
            Attr(w, "preset_h_lk", b->m_bStandard);
        }
        w.WriteText(" />");
    }
    return true;
}

bool CQV_MivoCutterSettings::WriteRegMarksXml(CQV_XmlWriter& w)
{
    CQV_MivoRegMarksBase* marks = GetRegMarks();
    // Having no marks is not an error: the element is left out and the write still succeeds.
    // ReadRegMarksXml treats such a model the same way.
    if (!marks)
        return true;
    w.WriteText("<regmarks");
    AttrText(w, "t", RegMarkText(marks->GetType()));
    AttrDouble(w, "thick", marks->GetThickness());
    AttrDouble(w, "size", marks->GetSize());
    AttrDouble(w, "margin", marks->GetOffset());
    Attr(w, "sens", static_cast<int64_t>(marks->GetSensitivity()));
    w.WriteText(" />\n");
    return true;
}

bool CQV_MivoCutterSettings::WriteConnectionXml(CQV_XmlWriter& w)
{
    w.WriteText("<connection");
    char baud[32];
    // Fits in every case: the largest 64-bit number has 20 digits, and with 8 characters of name
    // and quotes plus the terminator it needs 29 of the 32 bytes.
    std::snprintf(baud, sizeof baud, " baud=\"%llu\"", static_cast<unsigned long long>(m_Serial.nBaudRate));
    w.WriteText(baud);
    AttrText(w, "last", TextOf(kConnections, m_nConnectionKind));
    AttrText(w, "cmd_lang", TextOf(kLanguages, m_nCommandLanguage));
    AttrText(w, "comm_sp", TextOf(kCommSpeedXml, m_nCommSpeed));
    Attr(w, "p2c_regmark", static_cast<int64_t>(m_nRegMarkType));
    Attr(w, "score_pr", m_nScoringPressure);
    Attr(w, "use_move_sp", m_bUseMoveSpeed);
    Attr(w, "move_spv", m_nMoveSpeed);
    Attr(w, "use_simple_sp", m_bUseSimpleSpeedForce);
    Attr(w, "jog_n", m_nJogSteps[3]);
    Attr(w, "jog_f", m_nJogSteps[4]);
    w.WriteText(" >\n");
    for (const PortSlot& slot : kPortSlots) {
        if (!(m_ConnectionMask & slot.enableBit))
            continue;
        // The wrapper element is what tells ReadConnectionXml which port record the data inside
        // belongs to.
        w.WriteText("<").WriteText(slot.element).WriteText(">");
        QV_DevicePortWriteXml(GetPortOfKind(slot.kind), w);
        w.WriteText("</").WriteText(slot.element).WriteText(">");
    }
    w.WriteText("</connection>\n");
    return true;
}

bool CQV_MivoCutterSettings::WriteSessionSettingsXml(CQV_XmlWriter& w)
{
    // Shares its tag with the settings element of WriteModelXml but not its attribute names:
    // "multicut" and "software_sp" here, "multic" and "use_softsp" there. ReadSettingsXml does not
    // pick these up. Only the pass count of tool 0 is sent.
    w.WriteText("<settings");
    Attr(w, "multicut", m_Tool0.m_nPasses);
    Attr(w, "software_sp", m_bUseSoftwareSpeedForce);
    w.WriteText(" />\n");
    return true;
}

bool CQV_MivoCutterSettings::ReadModelXml(const CQV_XmlNodeHandle& element)
{
    // Does not compare the element's "n" attribute with this object's model key, so the caller has
    // to pick the right model element. Other children are ignored, and a model without settings
    // still counts as read.
    return ForEachChild(element, [this](const std::string& name, const CQV_XmlElement& child) {
        if (name == "settings")
            ReadSettingsXml(child);
    });
}

bool CQV_MivoCutterSettings::ReadSettingsXml(const CQV_XmlNodeHandle& e)
{
    // Each attribute is optional and a missing one keeps the present value, so a file with fewer
    // attributes can be read over the defaults.
    ReadLong(e, "uix", m_nUnitsPerInchX);
    ReadLong(e, "uiy", m_nUnitsPerInchY);
    ReadLong(e, "lx", m_nLaserOffsetX);
    ReadLong(e, "ly", m_nLaserOffsetY);
    ReadLong(e, "cbw", m_nCompBladeWidth);
    ReadLong(e, "cma", m_nCompMinAngle);
    ReadLong(e, "box", m_nOriginOffsetX);
    ReadLong(e, "boy", m_nOriginOffsetY);
    ReadLong(e, "rtox", m_nToolOffsetX);
    ReadLong(e, "rtoy", m_nToolOffsetY);
    ReadLong(e, "tlsh", m_nToolSurfaceHeight);
    ReadBool(e, "use_softsp", m_bUseSoftwareSpeedForce);
    ReadEnum(e, "cutmode", kCutModes, m_nCutMode);
    ReadEnum(e, "aftercut", kAfterCut, m_nAfterCut);
    ReadDouble(e, "aftercut_adv", m_dAfterCutAdvance);
    ReadBool(e, "cut_sel", m_bCutSelection);
    ReadBool(e, "cut_mh", m_bMirrorH);
    ReadBool(e, "cut_mv", m_bMirrorV);
    // Counterpart of the hook in WriteModelXml. The settings element is passed for both
    // parameters.
    ReadSettingsExtraXml(e, e);
    // Children are handled in file order and unknown names are skipped. If an element is repeated,
    // the later one overwrites the attributes they share.
    return ForEachChild(e, [this](const std::string& name, const CQV_XmlElement& child) {
        if (name == "tool")
            ReadToolXml(child);
        else if (name == "regmarks")
            ReadRegMarksXml(child);
        else if (name == "connection")
            ReadConnectionXml(child);
    });
}

bool CQV_MivoCutterSettings::ReadToolXml(const CQV_XmlNodeHandle& e)
{
    // The index is mandatory: without it there is no telling which tool the values belong to, so
    // the element is dropped before anything changes.
    int64_t index = 0;
    if (!ReadLong(e, "i", index))
        return false;
    CQV_MivoCutterSettingsToolData* t = GetToolData(index);
    // Accepts only existing tools numbered 0 to m_nToolCount - 1. With one tool, i="1" is
    // rejected, so a file from a setup with more tools changes nothing here.
    if (!t || index < 0 || index >= m_nToolCount)
        return false;
    CQV_XmlAttribute a;
    if (e.GetAttribute("holder", a))
        ValueOf(kHolders, a.GetValueStdString().c_str(), t->m_nHolder);
    ReadDouble(e, "bl_off", t->m_dBladeOffset);
    ReadLong(e, "bl_offi", t->m_nBladeOffsetIndex);
    ReadDouble(e, "bl_ov", t->m_dOvercut);
    ReadLong(e, "bl_ovi", t->m_nOvercutIndex);
    ReadLong(e, "qi", t->m_nQuality);
    ReadBool(e, "force_cd", t->m_bForceCutDraw);
    ReadBool(e, "bp_prompt", t->m_bBladePrompt);
    // A stored 0 takes the value of the first material preset.
    CQV_MivoCutMaterialPresetManager* current = GetMaterialPresetManager();
    // Stays null without a manager, in which case a stored 0 is kept as 0.
    const CQV_MivoCutMaterialPreset* first = current ? current->GetAt(0) : nullptr;
    // ReadLong must stand first in the condition because it also stores the value, even when there
    // is no first preset. With a first preset speed of 20, spc="0" gives 20 and spc="12" gives 12,
    // while an absent attribute changes nothing.
    if (ReadLong(e, "spc", t->m_nSpeed) && t->m_nSpeed == 0 && first)
        t->m_nSpeed = first->m_nSpeed;
    // The preset calls this value m_nMoveSpeed, whereas the tool record calls it m_nUpSpeed.
    if (ReadLong(e, "spu", t->m_nUpSpeed) && t->m_nUpSpeed == 0 && first)
        t->m_nUpSpeed = first->m_nMoveSpeed;
    if (ReadLong(e, "prs", t->m_nPressure) && t->m_nPressure == 0 && first)
        t->m_nPressure = first->m_nPressure;
    ReadLong(e, "multic", t->m_nPasses);
    ReadLong(e, "zdepth0", t->m_nStartDepth);
    ReadLong(e, "zdepth1", t->m_nEndDepth);
    ReadLong(e, "sp_plunge", t->m_nPlungeSpeed);
    ReadLong(e, "sp_lift", t->m_nLiftSpeed);

    std::string name;
    CQV_XmlAttribute lk;
    // Both attributes are required, since the flag decides whether the standard or the user
    // presets are searched for the name. If either is missing, the tool keeps its preset.
    if (ReadText(e, "preset_m", name) && e.GetAttribute("preset_m_lk", lk)) {
        if (CQV_MivoCutMaterialPresetManager* m = GetToolMaterialPresetManager(index)) {
            CQV_MivoCutMaterialPreset* found = lk.GetValueBool() ? m->FindStandardByName(name.c_str(), nullptr)
                                                                 : m->FindUserByName(name.c_str(), nullptr);
            // A preset that has since been deleted or renamed is replaced by the default one, so
            // the tool does not keep an unrelated earlier selection.
            if (found)
                m->Select(found);
            else
                m->Select(m->GetDefault());
            // Takes the preset back from the manager instead of using the search result, so the
            // tool record and the manager's selection agree, also after the fallback.
            t->SetMaterialPreset(m->GetCurrent(nullptr));
        }
    }
    // Same procedure for the blade preset, with the default cut preset as the fallback. The reused
    // name is not a leftover from above, because ReadText has just filled it whenever this block
    // runs.
    if (ReadText(e, "preset_h", name) && e.GetAttribute("preset_h_lk", lk)) {
        if (CQV_MivoBladePresetManager* m = GetToolBladePresetManager(index)) {
            CQV_MivoBladePreset* found = lk.GetValueBool() ? m->FindStandardByName(name.c_str(), nullptr)
                                                           : m->FindUserByName(name.c_str(), nullptr);
            if (found)
                m->SetCurrent(found);
            else
                m->SetCurrent(m->GetDefaultCutPreset(nullptr));
            t->SetBladePreset(m->GetCurrent(nullptr));
        }
    }
    return true;
}

bool CQV_MivoCutterSettings::ReadRegMarksXml(const CQV_XmlNodeHandle& e)
{
    CQV_MivoRegMarksBase* marks = GetRegMarks();
    if (!marks)
        return true;
    std::string text;
    // An unknown or empty text matches no entry and leaves the mark type unchanged.
    if (ReadText(e, "t", text))
        for (const RegMarkType& t : kRegMarkTypes)
            if (text == t.text)
                marks->SetType(t.type);
    // Values go through the setters of the marks object, and each getter supplies the current
    // value as the fallback for text that is not a number.
    CQV_XmlAttribute a;
    if (e.GetAttribute("thick", a))
        marks->SetThickness(a.GetValueDouble(marks->GetThickness()));
    if (e.GetAttribute("size", a))
        marks->SetSize(a.GetValueDouble(marks->GetSize()));
    if (e.GetAttribute("margin", a))
        marks->SetOffset(a.GetValueDouble(marks->GetOffset()));
    if (e.GetAttribute("sens", a))
        marks->SetSensitivity(static_cast<int>(a.GetValueLong(marks->GetSensitivity())));
    return true;
}

bool CQV_MivoCutterSettings::ReadConnectionXml(const CQV_XmlNodeHandle& e)
{
    ReadLong(e, "baud", m_Serial.nBaudRate);
    // Like the other table texts here, an empty or unknown word keeps the current choice.
    ReadEnum(e, "last", kConnections, m_nConnectionKind);
    ReadEnum(e, "cmd_lang", kLanguages, m_nCommandLanguage);
    ReadEnum(e, "comm_sp", kCommSpeedXml, m_nCommSpeed);
    ReadInt(e, "p2c_regmark", m_nRegMarkType);
    ReadLong(e, "score_pr", m_nScoringPressure);
    ReadLong(e, "move_spv", m_nMoveSpeed);
    ReadLong(e, "jog_n", m_nJogSteps[3]);
    ReadLong(e, "jog_f", m_nJogSteps[4]);
    ReadBool(e, "use_move_sp", m_bUseMoveSpeed);
    ReadBool(e, "use_simple_sp", m_bUseSimpleSpeedForce);
    // The enable mask is not tested here, unlike in the writer: a port element that is present is
    // read into its record even if that kind is disabled. This does not change the mask.
    return ForEachChild(e, [this](const std::string& name, const CQV_XmlElement& child) {
        for (const PortSlot& slot : kPortSlots)
            if (name == slot.element)
                ReadPortXml(GetPortOfKind(slot.kind), child);
    });
}

bool CQV_MivoCutterSettings::ReadPortXml(QV_DEVICE_PORT* port, const CQV_XmlNodeHandle& e)
{
    // Expects the port data in a "devport" child of the wrapper element. A wrapper without one
    // leaves the port untouched and still returns true.
    return ForEachChild(e, [port](const std::string& name, const CQV_XmlElement& child) {
        if (name == "devport")
            QV_DevicePortReadXml(port, child);
    });
}

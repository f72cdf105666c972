#include "app/ui/host/CQV_MivoAppSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <strings.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/drivers/CQV_MivoUsb_Brands.h"
#include "app/document/CQV_MivoMatSizeList.h"
#include "toolkit/core/QV_Prefs.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/core/QV_Secrets.h"

namespace {

constexpr long kMaxFavoriteFonts = 100000;

// Text forms of the enumerated values, index = stored value.
const char* const kGripModeNames[] = {"basic", "adv", nullptr};
const char* const kDropperSampleNames[] = {"sf", "f", "s", nullptr};
const char* const kCutcolorJNames[] = {"s", "m", nullptr};
const char* const kCutcolorCNames[] = {"f", "s", nullptr};
const char* const kCutmpresetJNames[] = {"s", "m", nullptr};
const char* const kCutmpresetJoNames[] = {"n", "p", nullptr};
const char* const kLastMatUnitsNames[] = {"inch", "mm", "cm", nullptr};
const char* const kTraceMNames[] = {"m", "c", "cs", nullptr};
const char* const kLayoutUnitNames[] = {"inch", "mm", "cm", nullptr};
const char* const kLayoutOrientationNames[] = {"h", "v", nullptr};

// The store of the application's domain, open for one operation.
class SettingsStore {
public:
    SettingsStore() { m_bOpen = QV_PrefsOpen(&m_Prefs, kMivo_SettingsDomain, QV_PREFS_SCOPE_USER); }
    ~SettingsStore() { Close(); }
    // True when whatever was written reached the file.
    bool Close()
    {
        if (!m_bOpen)
            return false;
        m_bOpen = false;
        const bool dirty = m_Prefs.bDirty;
        const bool ok = QV_PrefsClose(&m_Prefs);
        return !dirty || ok;
    }
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    bool IsOpen() const { return m_bOpen; }
    QV_PREFS* Get() { return &m_Prefs; }

private:
    QV_PREFS m_Prefs;
    bool m_bOpen = false;
};

std::string KeyOf(const char* pFormat, long i, long j = 0)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pFormat, i, j);
    return buffer;
}

void ReadEnum(QV_PREFS* prefs, const char* key, long& value, const char* const* names)
{
    CQV_String text;
    if (!QV_PrefsGetString(prefs, key, text))
        return;
    for (long i = 0; names[i]; ++i)
        if (std::string(names[i]) == text.GetString()) {
            value = i;
            return;
        }
}

void WriteEnum(QV_PREFS* prefs, const char* key, long value, const char* const* names)
{
    long count = 0;
    while (names[count])
        ++count;
    if (value >= 0 && value < count)
        QV_PrefsSetString(prefs, key, names[value]);
}

// The colour as text: its red, green and blue parts from 0 to 1.
void WriteColor(QV_PREFS* prefs, const char* key, const CQV_Color& color)
{
    double r = 0, g = 0, b = 0;
    color.GetRGB(&r, &g, &b);
    char text[96];
    std::snprintf(text, sizeof text, "%.6f %.6f %.6f", r, g, b);
    QV_PrefsSetString(prefs, key, text);
}

void ReadColor(QV_PREFS* prefs, const char* key, CQV_Color& color)
{
    CQV_String text;
    if (!QV_PrefsGetString(prefs, key, text))
        return;
    double r = 0, g = 0, b = 0;
    if (std::sscanf(text.GetString(), "%lf %lf %lf", &r, &g, &b) == 3)
        color.SetRGB(r, g, b);
}

void ReadPath(QV_PREFS* prefs, const char* key, CQV_Path& path)
{
    CQV_String text;
    if (QV_PrefsGetString(prefs, key, text))
        path.SetPath(text.GetString());
}

std::string WithoutTrailingSlash(std::string text)
{
    if (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

// The per-user data folder of the application (there is no world-writable shared folder here).
std::string SharedDataFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return std::string(data) + "/Orvane";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.local/share/Orvane";
}

void MakeFolders(const CQV_Path& folder)
{
    std::error_code ec;
    if (!folder.GetPathString().empty())
        std::filesystem::create_directories(folder.GetPathString(), ec);
}

// The numbers below count of the "favfont<n>" keys present, in order: only those are
// looked up, not every number up to a large count.
std::vector<long> FavoriteFontNumbers(QV_PREFS* prefs, long count)
{
    constexpr std::string_view kPrefix = "favfont";
    std::vector<long> numbers;
    for (const std::string& key : QV_PrefsKeysWithPrefix(prefs, kPrefix.data())) {
        const std::string_view digits = std::string_view(key).substr(kPrefix.size());
        // As the keys are written: decimal, without leading zeros.
        if (digits.empty() || digits.size() > 9 || (digits[0] == '0' && digits.size() > 1) ||
            digits.find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        const long n = std::stol(std::string(digits));
        if (n < count)
            numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

void LoadLayouts(QV_PREFS* prefs, CQV_MivoAppSettings& s)
{
    long total = 0;
    if (!QV_PrefsGetLong(prefs, "total_workspaces", total))
        return;
    s.m_Layouts.clear();
    for (long i = 0; i < total; ++i) {
        long id = 0;
        if (!QV_PrefsGetLong(prefs, KeyOf("w%ld_id", i).c_str(), id))
            break;
        auto layout = std::make_unique<WORKSPACE_LAYOUT>();
        WORKSPACE_LAYOUT& l = *layout;
        QV_PrefsGetString(prefs, KeyOf("w%ld_name", i).c_str(), l.strName);
        long value = l.nUnits;
        ReadEnum(prefs, KeyOf("w%ld_matUnits", i).c_str(), value, kLayoutUnitNames);
        l.nUnits = static_cast<int32_t>(value);
        value = l.nOrientation;
        ReadEnum(prefs, KeyOf("w%ld_matOrientation", i).c_str(), value, kLayoutOrientationNames);
        l.nOrientation = static_cast<int32_t>(value);
        long w = 0, h = 0;
        if (QV_PrefsGetLong(prefs, KeyOf("w%ld_matWU", i).c_str(), w) && QV_PrefsGetLong(prefs, KeyOf("w%ld_matHU", i).c_str(), h)) {
            l.nMatWidth = w;
            l.nMatHeight = h;
        }
        if (QV_PrefsGetLong(prefs, KeyOf("w%ld_matW", i).c_str(), w) && QV_PrefsGetLong(prefs, KeyOf("w%ld_matH", i).c_str(), h)) {
            l.nMatWidth = w * 100;
            l.nMatHeight = h * 100;
        }
        const struct {
            const char* format;
            int64_t* field;
        } longs[] = {{"w%ld_shapesx", &l.nShapesX}, {"w%ld_shapesy", &l.nShapesY}, {"w%ld_shapesw", &l.nShapesW},
                     {"w%ld_shapesh", &l.nShapesH}, {"w%ld_mainx", &l.nMainX},     {"w%ld_mainy", &l.nMainY},
                     {"w%ld_mainw", &l.nMainW},     {"w%ld_mainh", &l.nMainH}};
        for (const auto& field : longs)
            if (QV_PrefsGetLong(prefs, KeyOf(field.format, i).c_str(), value))
                *field.field = value;
        QV_PrefsGetBool(prefs, KeyOf("w%ld_shapesVisible", i).c_str(), l.bShapesVisible);
        QV_PrefsGetBool(prefs, KeyOf("w%ld_mainmax", i).c_str(), l.bMainMaximized);
        long splits = 0;
        if (QV_PrefsGetLong(prefs, KeyOf("w%ld_propsplits", i).c_str(), splits)) {
            for (long j = 0; j < splits; ++j) {
                long sectionId = 0, height = 0;
                // A count larger than the pairs present ends with the last pair, so a broken
                // file cannot make the list huge.
                if (!QV_PrefsGetLong(prefs, KeyOf("w%ld_propi%ld", i, j).c_str(), sectionId) ||
                    !QV_PrefsGetLong(prefs, KeyOf("w%ld_proph%ld", i, j).c_str(), height))
                    break;
                l.vSectionIds.push_back(sectionId);
                l.vGroupHeights.push_back(height);
            }
        }
        s.m_Layouts.push_back(std::move(layout));
    }
}

const char* const kLayoutKeyFormats[] = {"w%ld_id",         "w%ld_name",       "w%ld_matUnits", "w%ld_matOrientation",
                                         "w%ld_matWU",      "w%ld_matHU",      "w%ld_matW",     "w%ld_matH",
                                         "w%ld_shapesx",    "w%ld_shapesy",    "w%ld_shapesw",  "w%ld_shapesh",
                                         "w%ld_shapesVisible", "w%ld_mainx",   "w%ld_mainy",    "w%ld_mainw",
                                         "w%ld_mainh",      "w%ld_mainmax",    "w%ld_propsplits"};

void RemoveLayoutKeys(QV_PREFS* prefs, long i)
{
    for (const char* format : kLayoutKeyFormats)
        QV_PrefsRemoveKey(prefs, KeyOf(format, i).c_str());
    for (long j = 0; QV_PrefsHasKey(prefs, KeyOf("w%ld_propi%ld", i, j).c_str()) ||
                     QV_PrefsHasKey(prefs, KeyOf("w%ld_proph%ld", i, j).c_str());
         ++j) {
        QV_PrefsRemoveKey(prefs, KeyOf("w%ld_propi%ld", i, j).c_str());
        QV_PrefsRemoveKey(prefs, KeyOf("w%ld_proph%ld", i, j).c_str());
    }
}

// Every layout is written after any change, and keys of removed layouts go, so
// that a deleted layout cannot come back nor push the last one out.
void SaveLayouts(QV_PREFS* prefs, CQV_MivoAppSettings& s)
{
    long oldTotal = 0;
    QV_PrefsGetLong(prefs, "total_workspaces", oldTotal);
    const long total = static_cast<long>(s.m_Layouts.size());
    for (long i = 0; i < total; ++i) {
        WORKSPACE_LAYOUT& l = *s.m_Layouts[static_cast<size_t>(i)];
        RemoveLayoutKeys(prefs, i);
        QV_PrefsSetLong(prefs, KeyOf("w%ld_id", i).c_str(), i);
        QV_PrefsSetString(prefs, KeyOf("w%ld_name", i).c_str(), l.strName.GetString());
        WriteEnum(prefs, KeyOf("w%ld_matUnits", i).c_str(), l.nUnits, kLayoutUnitNames);
        WriteEnum(prefs, KeyOf("w%ld_matOrientation", i).c_str(), l.nOrientation, kLayoutOrientationNames);
        QV_PrefsSetLong(prefs, KeyOf("w%ld_matWU", i).c_str(), static_cast<long>(l.nMatWidth));
        QV_PrefsSetLong(prefs, KeyOf("w%ld_matHU", i).c_str(), static_cast<long>(l.nMatHeight));
        const struct {
            const char* format;
            int64_t value;
        } longs[] = {{"w%ld_shapesx", l.nShapesX}, {"w%ld_shapesy", l.nShapesY}, {"w%ld_shapesw", l.nShapesW},
                     {"w%ld_shapesh", l.nShapesH}, {"w%ld_mainx", l.nMainX},     {"w%ld_mainy", l.nMainY},
                     {"w%ld_mainw", l.nMainW},     {"w%ld_mainh", l.nMainH}};
        for (const auto& field : longs)
            QV_PrefsSetLong(prefs, KeyOf(field.format, i).c_str(), static_cast<long>(field.value));
        QV_PrefsSetBool(prefs, KeyOf("w%ld_shapesVisible", i).c_str(), l.bShapesVisible);
        QV_PrefsSetBool(prefs, KeyOf("w%ld_mainmax", i).c_str(), l.bMainMaximized);
        if (l.vSectionIds.size() == l.vGroupHeights.size()) {
            const long splits = static_cast<long>(l.vSectionIds.size());
            QV_PrefsSetLong(prefs, KeyOf("w%ld_propsplits", i).c_str(), splits);
            for (long j = 0; j < splits; ++j) {
                QV_PrefsSetLong(prefs, KeyOf("w%ld_propi%ld", i, j).c_str(), static_cast<long>(l.vSectionIds[static_cast<size_t>(j)]));
                QV_PrefsSetLong(prefs, KeyOf("w%ld_proph%ld", i, j).c_str(), static_cast<long>(l.vGroupHeights[static_cast<size_t>(j)]));
            }
        }
        l.bChanged = false;
    }
    for (long i = total; i < oldTotal; ++i)
        RemoveLayoutKeys(prefs, i);
    QV_PrefsSetLong(prefs, "total_workspaces", total);
}

// Secrets live in the secret store; an older preferences file kept them here in clear,
// and loading moves them over and scrubs the key.
void ReadSecret(QV_PREFS* prefs, const char* key, CQV_String& value)
{
    QV_SecretMoveFromPrefs(prefs, key, kMivo_SettingsDomain, key);
    std::string text;
    value.Empty();
    if (QV_SecretLoad(kMivo_SettingsDomain, key, text))
        value.SetString(text.c_str(), text.size());
}

void ReadServerPassword(QV_PREFS* prefs, CQV_String& password)
{
    ReadSecret(prefs, "wi_val", password);
}

void ReadToken(QV_PREFS* prefs, CQV_String& token)
{
    ReadSecret(prefs, "stoken", token);
}

// False when the secret could not be kept: the save must not count as done.
bool WriteSecret(QV_PREFS* prefs, const char* key, const CQV_String& value)
{
    QV_PrefsRemoveKey(prefs, key);
    return QV_SecretSave(kMivo_SettingsDomain, key, std::string(value.GetString(), value.GetLength()));
}

} // namespace

WORKSPACE_LAYOUT::WORKSPACE_LAYOUT() : strName(1152UL) {}

CQV_MivoAppSettings::CQV_MivoAppSettings()
{
    m_bFirstRun = true;
    SetDefaults();
}

CQV_MivoAppSettings::~CQV_MivoAppSettings() = default;

void CQV_MivoAppSettings::SetDefaults()
{
#define X_PLAIN(member, key, def) member = def;
#define X_TEXT(member, key, def) member.SetString(def);
#define X_COLOR(member, key) member = CQV_Color();
#define X_ENUM(member, key, def, names) member = def;
    MIVO_SETTINGS_KEYS(X_PLAIN, X_PLAIN, X_PLAIN, X_TEXT, X_COLOR, X_PLAIN, X_ENUM)
#undef X_PLAIN
#undef X_TEXT
#undef X_COLOR
#undef X_ENUM
    // A window started after another in the same process starts as the program does.
    static_cast<MIVO_RUN_VALUES&>(*this) = MIVO_RUN_VALUES();
    m_strLangCode.Empty();
    m_strServerPassword.Empty();
    m_nCurrentWorkspace = 1;
    m_LastImportFolder = CQV_Path();
    m_LastExportFolder = CQV_Path();

    QV_GetBundleFolderPath(&m_AppPath);
    CQV_Path temp;
    QV_GetAppTempFolderPath(&temp);
    m_ImportPath.SetPathInFolder(temp, "Import");
    CQV_Path documents;
    QV_GetDocumentsFolderPath(&documents);
    CQV_Path userDocuments;
    userDocuments.SetPathInFolder(documents, "Orvane");
    MakeFolders(userDocuments);
    CQV_Path shared(SharedDataFolder());
    MakeFolders(shared);
    m_UserLibraryPath.SetPathInFolder(shared, "Library");
    m_UserArtPath.SetPathInFolder(shared, "Artwork");
    m_MyDesignsPath.SetPathInFolder(userDocuments, "My Designs");
    m_MyProjectsPath.SetPathInFolder(userDocuments, "My Projects");
    m_ProjectDownloadsPath.SetPathInFolder(userDocuments, "Project Downloads");
    m_MyPatternsPath.SetPathInFolder(userDocuments, "My Patterns");
    m_MyMatsPath.SetPathInFolder(userDocuments, "My Mats");
    m_FontDownloadsPath.SetPathInFolder(userDocuments, "Font Downloads");
    m_DesignDownloadsPath.SetPathInFolder(userDocuments, "Design Downloads");
    m_PatternDownloadsPath.SetPathInFolder(userDocuments, "Pattern Downloads");

    m_FavoriteFonts.clear();
    m_OtherNames.clear();
    m_strShareUsername.Empty();
    m_strToken.Empty();
}

void CQV_MivoAppSettings::Reset()
{
    SetDefaults();
    m_RecentProjects.Clear();
    Mivo_ClearAccountLogin(this);
}

void CQV_MivoAppSettings::AddFavoriteFont(const char* pName)
{
    m_FavoriteFonts.emplace_back(pName ? pName : "");
}

WORKSPACE_LAYOUT* CQV_MivoAppSettings::FindLayout(const char* pName) const
{
    if (!pName)
        return nullptr;
    for (const auto& layout : m_Layouts)
        if (strcasecmp(layout->strName.GetString(), pName) == 0)
            return layout.get();
    return nullptr;
}

bool CQV_MivoAppSettings::RemoveLayout(WORKSPACE_LAYOUT* pLayout)
{
    for (auto it = m_Layouts.begin(); it != m_Layouts.end(); ++it)
        if (it->get() == pLayout) {
            m_Layouts.erase(it);
            return true;
        }
    return false;
}

void CQV_MivoAppSettings::AddOrReplaceLayout(const WORKSPACE_LAYOUT& layout)
{
    if (WORKSPACE_LAYOUT* existing = FindLayout(layout.strName.GetString())) {
        *existing = layout;
        return;
    }
    m_Layouts.push_back(std::make_unique<WORKSPACE_LAYOUT>(layout));
    m_nCurrentWorkspace = static_cast<long>(m_Layouts.size()) + 99;
}

WORKSPACE_LAYOUT* CQV_MivoAppSettings::GetLayout(int64_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_Layouts.size())
        return nullptr;
    return m_Layouts[static_cast<size_t>(index)].get();
}

long CQV_MivoAppSettings::GetSvgDpi() const
{
    static const long kDpi[] = {72, 90, 96, 100, 300};
    return m_nSvgDpi >= 0 && m_nSvgDpi < 5 ? kDpi[m_nSvgDpi] : 72;
}

std::pair<double, long> CQV_MivoAppSettings::GetUserGridSpacing() const
{
    const long subdivisions = m_nUserGridHsubdivisions;
    const double spacing = subdivisions > 0 ? m_fUserGridHdistance / static_cast<double>(subdivisions) : m_fUserGridHdistance;
    return {spacing, subdivisions};
}

CQV_MivoAppSettings& Mivo_GetAppSettings()
{
    static CQV_MivoAppSettings settings;
    return settings;
}

bool Mivo_LoadSettings(CQV_MivoAppSettings* pSettings)
{
    if (!pSettings)
        return false;
    SettingsStore store;
    if (!store.IsOpen())
        return false;
    CQV_MivoAppSettings& s = *pSettings;
    QV_PREFS* prefs = store.Get();

    // The older whole-inch mat size first, so that the hundredths keys override it.
    long matX = 12, matY = 6;
    // Values from the file: a size past any mat would overflow the hundredths.
    constexpr long kMaxLegacyMatInches = 100000;
    if (QV_PrefsGetLong(prefs, "last_mat_x", matX) && QV_PrefsGetLong(prefs, "last_mat_y", matY) && matX > 0 &&
        matY > 0 && matX <= kMaxLegacyMatInches && matY <= kMaxLegacyMatInches) {
        s.m_nLastMatXu = matX * 100;
        s.m_nLastMatYu = matY * 100;
    }
    s.m_bSnapToGrid = false;
    s.m_nGridKind = 0;
    s.m_fGridSpacing = 0;
    // "fx_auto_update" comes later and wins over the older name.
    QV_PrefsGetBool(prefs, "fx_auto_update_preview", s.m_bFxAutoUpdate);
#define X_BOOL(member, key, def) QV_PrefsGetBool(prefs, key, s.member);
#define X_LONG(member, key, def) QV_PrefsGetLong(prefs, key, s.member);
#define X_DOUBLE(member, key, def) QV_PrefsGetDouble(prefs, key, s.member);
#define X_TEXT(member, key, def) QV_PrefsGetString(prefs, key, s.member);
#define X_COLOR(member, key) ReadColor(prefs, key, s.member);
#define X_PACKED(member, key, def)                                                                                     \
    {                                                                                                                  \
        long packed = 0;                                                                                               \
        if (QV_PrefsGetLong(prefs, key, packed))                                                                       \
            s.member = static_cast<uint32_t>(packed);                                                                  \
    }
#define X_ENUM(member, key, def, names) ReadEnum(prefs, key, s.member, names);
    MIVO_SETTINGS_KEYS(X_BOOL, X_LONG, X_DOUBLE, X_TEXT, X_COLOR, X_PACKED, X_ENUM)
#undef X_BOOL
#undef X_LONG
#undef X_DOUBLE
#undef X_TEXT
#undef X_COLOR
#undef X_PACKED
#undef X_ENUM

    char lang[32] = {};
    if (QV_PrefsGetStringBuffer(prefs, "lang_code", lang, sizeof lang))
        s.m_strLangCode.SetString(lang);
    ReadServerPassword(prefs, s.m_strServerPassword);
    // The Foison family's network step reaches only the host the user set here.
    const char* foisonHost = s.m_strFoisonTcpHost.GetString();
    CQV_MivoUsb_Foison::SetTcpHost(foisonHost ? foisonHost : "");
    QV_PrefsGetString(prefs, "share_username", s.m_strShareUsername);
    ReadToken(prefs, s.m_strToken);
    s.m_RecentProjects.Clear();
    s.m_RecentProjects.Load(prefs, "recent_projects");

    if (CQV_MivoMatSizeList* mats = CQV_MivoMatSizeList::Find(nullptr))
        mats->LoadFromPrefs(prefs);
    if (CQV_MivoCutterList* cutters = Mivo_FindCutterList(0))
        cutters->LoadFromPrefs(prefs);

    long count = 0;
    if (QV_PrefsGetLong(prefs, "favorite_fonts", count)) {
        s.m_FavoriteFonts.clear();
        // Missing entries are skipped, but a broken count must not keep the start-up busy.
        count = std::min(count, kMaxFavoriteFonts);
        for (long i : FavoriteFontNumbers(prefs, count)) {
            CQV_String name;
            if (QV_PrefsGetString(prefs, KeyOf("favfont%ld", i).c_str(), name))
                s.m_FavoriteFonts.push_back(name);
        }
    }
    LoadLayouts(prefs, s);
    QV_PrefsGetLong(prefs, "current_workspace", s.m_nCurrentWorkspace);

    CQV_Path storedApp, storedImport;
    ReadPath(prefs, "app_path", storedApp);
    ReadPath(prefs, "import_path", storedImport);
    ReadPath(prefs, "user_library_path", s.m_UserLibraryPath);
    ReadPath(prefs, "user_art_path", s.m_UserArtPath);
    ReadPath(prefs, "last_import_folder", s.m_LastImportFolder);
    ReadPath(prefs, "last_export_folder", s.m_LastExportFolder);
    const bool moved = WithoutTrailingSlash(storedApp.GetPathString()) != WithoutTrailingSlash(s.m_AppPath.GetPathString()) ||
                       WithoutTrailingSlash(storedImport.GetPathString()) != WithoutTrailingSlash(s.m_ImportPath.GetPathString());
    // The program's folders as they are now, written with whatever else the read
    // changed: one write of the file instead of a second open, read and write.
    if (moved) {
        QV_PrefsSetString(prefs, "app_path", s.m_AppPath.GetPathString().c_str());
        QV_PrefsSetString(prefs, "import_path", s.m_ImportPath.GetPathString().c_str());
    }
    store.Close();
    return true;
}

bool Mivo_SaveSettings(CQV_MivoAppSettings* pSettings)
{
    if (!pSettings)
        return false;
    SettingsStore store;
    if (!store.IsOpen())
        return false;
    CQV_MivoAppSettings& s = *pSettings;
    QV_PREFS* prefs = store.Get();

#define X_BOOL(member, key, def) QV_PrefsSetBool(prefs, key, s.member);
#define X_LONG(member, key, def) QV_PrefsSetLong(prefs, key, s.member);
#define X_DOUBLE(member, key, def) QV_PrefsSetDouble(prefs, key, s.member);
#define X_TEXT(member, key, def) QV_PrefsSetString(prefs, key, s.member.GetString());
#define X_COLOR(member, key) WriteColor(prefs, key, s.member);
#define X_PACKED(member, key, def) QV_PrefsSetLong(prefs, key, static_cast<long>(s.member));
#define X_ENUM(member, key, def, names) WriteEnum(prefs, key, s.member, names);
    MIVO_SETTINGS_KEYS(X_BOOL, X_LONG, X_DOUBLE, X_TEXT, X_COLOR, X_PACKED, X_ENUM)
#undef X_BOOL
#undef X_LONG
#undef X_DOUBLE
#undef X_TEXT
#undef X_COLOR
#undef X_PACKED
#undef X_ENUM
    QV_PrefsSetBool(prefs, "fx_auto_update_preview", s.m_bFxAutoUpdate);
    QV_PrefsSetString(prefs, "lang_code", s.m_strLangCode.GetString());
    bool secretsKept = true;
    if (s.m_strServerPassword.GetLength() > 0)
        secretsKept = WriteSecret(prefs, "wi_val", s.m_strServerPassword) && secretsKept;
    QV_PrefsSetString(prefs, "share_username", s.m_strShareUsername.GetString());
    if (s.m_strToken.GetLength() > 0)
        secretsKept = WriteSecret(prefs, "stoken", s.m_strToken) && secretsKept;
    s.m_RecentProjects.Save(prefs, "recent_projects");

    if (CQV_MivoMatSizeList* mats = CQV_MivoMatSizeList::Find(nullptr))
        mats->SaveToPrefs(prefs);
    if (CQV_MivoCutterList* cutters = Mivo_FindCutterList(0)) {
        // Each cutter keeps its own settings in a file of its own.
        cutters->SavePrefsFiles();
        cutters->SaveToPrefs(prefs);
    }

    QV_PrefsSetLong(prefs, "favorite_fonts", static_cast<long>(s.m_FavoriteFonts.size()));
    for (size_t i = 0; i < s.m_FavoriteFonts.size(); ++i)
        QV_PrefsSetString(prefs, KeyOf("favfont%ld", static_cast<long>(i)).c_str(), s.m_FavoriteFonts[i].GetString());
    SaveLayouts(prefs, s);
    QV_PrefsSetLong(prefs, "current_workspace", s.m_nCurrentWorkspace);
    QV_PrefsSetString(prefs, "app_path", s.m_AppPath.GetPathString().c_str());
    QV_PrefsSetString(prefs, "import_path", s.m_ImportPath.GetPathString().c_str());
    QV_PrefsSetString(prefs, "user_library_path", s.m_UserLibraryPath.GetPathString().c_str());
    QV_PrefsSetString(prefs, "user_art_path", s.m_UserArtPath.GetPathString().c_str());
    QV_PrefsSetString(prefs, "last_import_folder", s.m_LastImportFolder.GetPathString().c_str());
    QV_PrefsSetString(prefs, "last_export_folder", s.m_LastExportFolder.GetPathString().c_str());
    return store.Close() && secretsKept;
}

bool Mivo_LoadLanguageCode(CQV_MivoAppSettings* pSettings)
{
    if (!pSettings)
        return false;
    SettingsStore store;
    if (!store.IsOpen())
        return false;
    char lang[32] = {};
    if (QV_PrefsGetStringBuffer(store.Get(), "lang_code", lang, sizeof lang))
        pSettings->m_strLangCode.SetString(lang);
    return true;
}

void Mivo_ReadSetupLanguage(CQV_MivoAppSettings* pSettings, const CQV_Path& path)
{
    if (!pSettings || !path.FileExists())
        return;
    std::ifstream in(path.GetPathString(), std::ios::binary);
    if (in) {
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string code = text.substr(0, std::min<size_t>(text.find(';'), 4));
        for (char& c : code)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        pSettings->m_strLangCode.SetString(code.c_str());
    }
    CQV_Path(path).DeleteFile();
}

bool Mivo_StoreAppPaths(CQV_MivoAppSettings* pSettings)
{
    if (!pSettings)
        return false;
    SettingsStore store;
    if (!store.IsOpen())
        return false;
    QV_PrefsSetString(store.Get(), "app_path", pSettings->m_AppPath.GetPathString().c_str());
    QV_PrefsSetString(store.Get(), "import_path", pSettings->m_ImportPath.GetPathString().c_str());
    return store.Close();
}

bool Mivo_ReadAccountLogin(CQV_MivoAppSettings* pSettings)
{
    if (!pSettings)
        return false;
    SettingsStore store;
    if (!store.IsOpen())
        return false;
    pSettings->m_strShareUsername.Empty();
    QV_PrefsGetString(store.Get(), "share_username", pSettings->m_strShareUsername);
    ReadToken(store.Get(), pSettings->m_strToken);
    ReadSecret(store.Get(), "skey", pSettings->m_strLoginKey);
    return true;
}

bool Mivo_WriteAccountLogin(CQV_MivoAppSettings* pSettings, const char* pUserName, const char* pToken,
                            const char* pKey)
{
    if (!pSettings)
        return false;
    SettingsStore store;
    if (!store.IsOpen())
        return false;
    bool secretKept = true;
    if (pUserName && *pUserName && pToken && *pToken) {
        QV_PrefsSetString(store.Get(), "share_username", pUserName);
        secretKept = WriteSecret(store.Get(), "stoken", CQV_String(pToken));
        if (pKey && *pKey)
            secretKept = WriteSecret(store.Get(), "skey", CQV_String(pKey)) && secretKept;
        pSettings->m_strShareUsername.SetString(pUserName);
        pSettings->m_strToken.SetString(pToken);
        pSettings->m_strLoginKey.SetString(pKey ? pKey : "");
    } else {
        Mivo_ClearAccountLogin(pSettings);
        QV_PrefsRemoveKey(store.Get(), "share_username");
        QV_PrefsRemoveKey(store.Get(), "stoken");
        secretKept = QV_SecretRemove(kMivo_SettingsDomain, "stoken");
        secretKept = QV_SecretRemove(kMivo_SettingsDomain, "skey") && secretKept;
    }
    return store.Close() && secretKept;
}

void Mivo_ClearAccountLogin(CQV_MivoAppSettings* pSettings)
{
    if (!pSettings)
        return;
    pSettings->m_strShareUsername.Empty();
    pSettings->m_strToken.Empty();
    pSettings->m_strLoginKey.Empty();
}

void Mivo_GetHelpFilePath(const CQV_MivoAppSettings* pSettings, const char* pName, const CQV_Path& folder, CQV_Path* pPath)
{
    if (!pPath)
        return;
    const std::string name = pName ? pName : "";
    const std::string lang = pSettings ? pSettings->m_strLangCode.GetString() : "";
    if (!lang.empty() && lang != "EN") {
        pPath->SetPathInFolder(folder, (name + "_" + lang + ".html").c_str());
        if (pPath->FileExists())
            return;
    }
    pPath->SetPathInFolder(folder, (name + ".html").c_str());
}

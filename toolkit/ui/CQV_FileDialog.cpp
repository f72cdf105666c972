/*
 * Builds lists of named file filters and runs save, open and choose-folder panels with them.
 * Patterns such as "*.jpg" are turned into bare extensions when a filter is added, and matching,
 * the filter buffer and the dump work from those extensions. The filter list owns its filters, and
 * a filter owns its data entries. A panel run takes a settings record in and reports through the
 * result record, where the valid flag and not the return value tells whether there is an answer.
 * An installed chooser replaces the panels for the whole process.
 */
#include "toolkit/ui/CQV_FileDialog.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "toolkit/ui/CQVNS_FileDialog.h"
#include "toolkit/ui/CQV_Control.h"
#include "toolkit/ui/QV_FileType.h"

namespace {

// Longest pattern text kept in one data entry, as the expansion buffer allows.
constexpr size_t kQV_FilterPatternMax = 255;

// Expands one pattern and cuts the outcome at the semicolons, so "*.jpg;*.jpeg" gives "jpg" and
// "jpeg", and "*.*" gives "*". The caller owns the entry returned.
CQV_FileFilter::FILTER_TYPE_DATA* QV_MakeFilterData(const char* pPattern)
{
    auto* pData = new CQV_FileFilter::FILTER_TYPE_DATA;
    char expanded[kQV_FileTypeTextSize] = {};
    QV_ExpandFileType(pPattern, expanded, true);
    std::string text(expanded, strnlen(expanded, kQV_FilterPatternMax));
    size_t start = 0;
    // The test is <= so that an empty text still yields one piece, the empty extension, which
    // FilterMatches takes as matching everything. After the last piece start is size + 1 and the
    // loop ends.
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        std::string piece = text.substr(start, end - start);
        // Strips at most one star and then one dot. Both tests check the length first, since a
        // piece may be empty or a lone "*".
        size_t skip = 0;
        if (skip < piece.size() && piece[skip] == '*')
            ++skip;
        if (skip < piece.size() && piece[skip] == '.')
            ++skip;
        pData->m_Extensions.push_back(piece.substr(skip));
        start = end + 1;
    }
    // Keeps at most 31 characters of the unexpanded pattern. The cut does not touch the
    // extensions, which were taken from the full expansion.
    std::snprintf(pData->m_SourcePattern, sizeof(pData->m_SourcePattern), "%s", pPattern ? pPattern : "");
    return pData;
}

} // namespace

CQV_FileFilter::FILTER_TYPE::~FILTER_TYPE()
{
    for (FILTER_TYPE_DATA* p : m_Data)
        delete p;
}

CQV_FileFilter::~CQV_FileFilter()
{
    for (FILTER_TYPE* p : m_Filters)
        delete p;
}

// Takes ownership of the filter. A negative index puts it first and an index at or past the count
// puts it last, which is how kQV_FilterAppend works: 0xffff lies beyond the end of a list of
// ordinary length.
void CQV_FileFilter::Insert(FILTER_TYPE* pFilter, int64_t nIndex)
{
    if (nIndex < 0)
        m_Filters.insert(m_Filters.begin(), pFilter);
    else if (nIndex >= GetFilterCount())
        m_Filters.push_back(pFilter);
    else
        m_Filters.insert(m_Filters.begin() + nIndex, pFilter);
}

// Copies the name and patterns, so the caller's strings need to live only until the return. With
// no patterns the filter is still added, but it matches no extension.
bool CQV_FileFilter::AddFilter(const char* pName, int64_t nPatterns, const char* const* pPatterns, int64_t nIndex)
{
    auto* pFilter = new FILTER_TYPE;
    pFilter->m_Name = pName ? pName : "";
    for (int64_t i = 0; pPatterns && i < nPatterns; ++i)
        pFilter->m_Data.push_back(QV_MakeFilterData(pPatterns[i]));
    Insert(pFilter, nIndex);
    return true;
}

// Names the filter after the type description of its own pattern.
bool CQV_FileFilter::AddExtension(const char* pPattern, const char*, int64_t, int64_t nIndex)
{
    char name[kQV_FileTypeTextSize] = {};
    QV_GetFileTypeDescription(pPattern, name);
    const char* patterns[] = {pPattern};
    return AddFilter(name, 1, patterns, nIndex);
}

bool CQV_FileFilter::AddAllFiles(int64_t nIndex)
{
    const char* patterns[] = {"*.*"};
    return AddFilter("All Files", 1, patterns, nIndex);
}

// Starts a filter that AddPattern fills. Patterns collected before and not yet committed are
// dropped.
bool CQV_FileFilter::BeginFilter(const char* pName)
{
    m_PendingName.SetStringOrEmpty(pName);
    m_PendingPatterns.clear();
    return true;
}

bool CQV_FileFilter::AddPattern(const char* pPattern)
{
    if (pPattern) {
        m_PendingPatterns.emplace_back(pPattern, strnlen(pPattern, kQV_FilterPatternMax));
        return true;
    }
    // Null commits. These pointers lead into the pending strings, so the pending list may be
    // cleared only after AddFilter has copied them.
    std::vector<const char*> patterns;
    for (const std::string& s : m_PendingPatterns)
        patterns.push_back(s.c_str());
    bool ok = AddFilter(m_PendingName.GetString(), static_cast<int64_t>(patterns.size()), patterns.data(),
                        kQV_FilterAppend);
    m_PendingPatterns.clear();
    return ok;
}

// Refuses a list without patterns. A missing name is made up only when there is exactly one
// pattern to describe; several patterns without a name give a filter with an empty name.
bool CQV_FileFilter::AddFilterFromList(const FILTER_LIST& list, int64_t nIndex)
{
    if (list.m_Patterns.empty())
        return false;
    std::vector<const char*> patterns;
    for (const CQV_String& s : list.m_Patterns)
        patterns.push_back(s.GetString());
    char name[kQV_FileTypeTextSize] = {};
    const char* pName = list.m_Name.GetString();
    if (patterns.size() == 1 && (!pName || !*pName)) {
        QV_GetFileTypeDescription(patterns[0], name);
        pName = name;
    }
    return AddFilter(pName, static_cast<int64_t>(patterns.size()), patterns.data(), nIndex);
}

// The filter returned still belongs to the list; an index out of range gives null.
CQV_FileFilter::FILTER_TYPE* CQV_FileFilter::GetFilter(int64_t nIndex) const
{
    if (nIndex < 0 || nIndex >= GetFilterCount())
        return nullptr;
    return m_Filters[static_cast<size_t>(nIndex)];
}

// Expects the extension without its dot and ignores case: "JPG" matches "jpg", ".jpg" does not. An
// empty or "*" entry matches even a null extension.
bool CQV_FileFilter::FilterMatches(const FILTER_TYPE* pFilter, const char* pExtension)
{
    if (!pFilter)
        return false;
    for (const FILTER_TYPE_DATA* pData : pFilter->m_Data)
        for (const std::string& ext : pData->m_Extensions)
            if (ext.empty() || ext == "*" || (pExtension && strcasecmp(ext.c_str(), pExtension) == 0))
                return true;
    return false;
}

// Gives the first bare extension, without star and dot. A null pOut merely asks whether there is
// one.
bool CQV_FileFilter::GetFirstPattern(const FILTER_TYPE* pFilter, CQV_String* pOut)
{
    if (!pFilter || pFilter->m_Data.empty() || pFilter->m_Data[0]->m_Extensions.empty())
        return false;
    if (pOut)
        pOut->SetString(pFilter->m_Data[0]->m_Extensions[0].c_str());
    return true;
}

// One all-files filter in the list is enough to make this true for whatever extension is asked.
bool CQV_FileFilter::ContainsExtension(const char* pExtension) const
{
    for (const FILTER_TYPE* pFilter : m_Filters)
        if (FilterMatches(pFilter, pExtension))
            return true;
    return false;
}

bool CQV_FileFilter::BuildFilterBuffer(std::vector<char>* pOut) const
{
    if (!pOut)
        return true;
    pOut->clear();
    for (const FILTER_TYPE* pFilter : m_Filters) {
        pOut->insert(pOut->end(), pFilter->m_Name.begin(), pFilter->m_Name.end());
        pOut->push_back('\0');
        // Reset per filter but not per data entry, so extensions coming from several patterns join
        // into one run: "Images", NUL, "jpg;png", NUL.
        bool first = true;
        for (const FILTER_TYPE_DATA* pData : pFilter->m_Data)
            for (const std::string& ext : pData->m_Extensions) {
                if (!first)
                    pOut->push_back(';');
                first = false;
                pOut->insert(pOut->end(), ext.begin(), ext.end());
            }
        pOut->push_back('\0');
    }
    // One more NUL after the last filter marks the end of the whole list.
    pOut->push_back('\0');
    return true;
}

// Appends without clearing, unlike BuildFilterBuffer. The positions equal filter indexes only if
// the vector comes in empty.
bool CQV_FileFilter::BuildNameArray(std::vector<std::string>* pOut) const
{
    if (!pOut)
        return true;
    for (const FILTER_TYPE* pFilter : m_Filters)
        pOut->push_back(pFilter->m_Name);
    return true;
}

void CQV_FileFilter::DumpFilter(const FILTER_TYPE* pFilter, CQV_LogFile* pLog)
{
    if (!pFilter || !pLog)
        return;
    pLog->Log("FILTER_TYPE: %s", pFilter->m_Name.c_str());
    for (const FILTER_TYPE_DATA* pData : pFilter->m_Data) {
        pLog->Log("FILTER_TYPE_DATA: %s", pData->m_SourcePattern);
        for (size_t i = 0; i < pData->m_Extensions.size(); ++i)
            pLog->Log("%d: %s", static_cast<int>(i), pData->m_Extensions[i].c_str());
    }
}

// Adds one filter covering all patterns when a name is given, then one filter per pattern, then
// "All Files". The eight image patterns thus make ten entries, and a lone "*.swf" without a group
// name makes two.
bool CQV_FileFilter::AddGroup(const char* pAllName, const std::vector<const char*>& patterns)
{
    if (pAllName)
        AddFilter(pAllName, static_cast<int64_t>(patterns.size()), patterns.data(), kQV_FilterAppend);
    for (const char* p : patterns)
        AddExtension(p);
    return AddAllFiles();
}

bool CQV_FileFilter::AddImageFilters()
{
    return AddGroup("All Images", {"*.bmp", "*.gif", "*.jpg", "*.pct", "*.png", "*.psd", "*.tiff", "*.tga"});
}

bool CQV_FileFilter::AddSoundFilters()
{
    return AddGroup("All Sounds", {"*.aiff", "*.mp3", "*.wav"});
}

bool CQV_FileFilter::AddVideoFilters()
{
    return AddGroup("All Videos", {"*.avi", "*.mov", "*.mpg", "*.mp4", "*.wmv"});
}

bool CQV_FileFilter::AddFlashFilters()
{
    return AddGroup(nullptr, {"*.swf"});
}

bool CQV_FileFilter::AddFlashSourceFilters()
{
    return AddGroup(nullptr, {"*.fla"});
}

bool CQV_FileFilter::AddTextFilters()
{
    return AddGroup(nullptr, {"*.txt"});
}

CQV_FileDialogSettings::CQV_FileDialogSettings()
    : m_CreatorCode(static_cast<uint32_t>(QV_FourCC("****"))), m_FileTypeCode(static_cast<uint32_t>(QV_FourCC("****")))
{
}

// Clears the list even when the result is not valid, so a cancelled panel leaves no old paths
// behind. The main path comes first, then the further ones in their order.
void CQV_FileDialogResult::GetPaths(CQV_PathList* pList) const
{
    if (!pList)
        return;
    pList->Clear();
    if (!m_bValid)
        return;
    pList->AddPath(m_Path);
    for (const CQV_Path& p : m_MorePaths)
        pList->AddPath(p);
}

// The bridge is made before m_nMode is set, because members are initialised in the order of their
// declaration. Its constructor therefore must not read the mode.
CQV_FileDialog::CQV_FileDialog(int nMode) : m_pImpl(new CQVNS_FileDialog_Impl(this)), m_nMode(nMode) {}

CQV_FileDialog::~CQV_FileDialog()
{
    delete m_pImpl;
}

namespace {
QV_FileDialogChooser g_FileDialogChooser = nullptr;
} // namespace

void QV_SetFileDialogChooser(QV_FileDialogChooser chooser)
{
    g_FileDialogChooser = chooser;
}

// Missing arguments also answer true, without running anything.
bool CQV_FileDialog::DoModal(CQV_FileDialogSettings* pSettings, CQV_FileDialogResult* pResult)
{
    if (!pSettings || !pResult)
        return true;
    // Reset before anything runs, so a result record used again cannot pass off its earlier answer
    // as a new one.
    pResult->m_bValid = false;
    m_pSettings = pSettings;
    if (g_FileDialogChooser) {
        g_FileDialogChooser(m_nMode, *pSettings, pResult);
        return true;
    }
    switch (m_nMode) {
    case kModeSave:
        CQVNS_FileDialog::ShowSaveDialog(pSettings, pResult);
        break;
    case kModeOpen:
        CQVNS_FileDialog::ShowOpenDialog(pSettings, pResult);
        break;
    // Both folder modes, 2 and 3, end up here.
    default:
        CQVNS_FileDialog::ShowChooseFolderDialog(pSettings, pResult);
        break;
    }
    return true;
}

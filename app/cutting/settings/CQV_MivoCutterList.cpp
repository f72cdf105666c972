/*
 * Keeps the registry of cutter lists and moves the user's choice to and from the preferences.
 * Lists hold plain pointers: loading or filling a user list puts in the same cutter objects that
 * the catalogue holds, so a setting changed through one list shows in the other. The catalogue
 * therefore has to be created and filled before another list is loaded or filled from it. The
 * active cutter is looked up afresh in list 0 on every call, and its helpers give null or false
 * when there is none.
 */
#include "app/cutting/settings/CQV_MivoCutterList.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <strings.h>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/document/CQV_MivoData.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_Prefs.h"

namespace {

// The registry owns the lists, not the cutters in them. Holding each list by unique_ptr keeps the
// pointers handed out by Mivo_CreateCutterList valid when the vector grows.
std::vector<std::unique_ptr<CQV_MivoCutterList>>& Registry()
{
    static std::vector<std::unique_ptr<CQV_MivoCutterList>> s_Lists;
    return s_Lists;
}

// The models every installation without a partner bundle starts with.
const char* const kDefaultCutterKeys[] = {"dovrelkarto", "karto2"};

// The pattern must hold exactly one %d: "cutter%d_model" with 2 gives cutter2_model. Text past 255
// characters is cut off.
std::string Key(const char* pattern, int64_t i)
{
    char key[256];
    std::snprintf(key, sizeof key, pattern, static_cast<int>(i));
    return key;
}

// What the document asks of the chosen cutter: its margins and origin corner.
bool ActiveCutterFrame(QV_MIVO_CUTTER_FRAME* pFrame)
{
    CQV_MivoCutter* c = Mivo_GetActiveCutter();
    if (!c || !pFrame)
        return false;
    pFrame->left = c->m_MarginLeft;
    pFrame->right = c->m_MarginRight;
    pFrame->top = c->m_MarginTop;
    pFrame->bottom = c->m_MarginBottom;
    pFrame->originCorner = c->GetOriginCorner();
    return true;
}

} // namespace

CQV_MivoCutter* Mivo_GetActiveCutter()
{
    CQV_MivoCutterList* list = Mivo_FindCutterList(0);
    return list ? list->m_pCurrent : nullptr;
}

CQV_MivoCutterSettings* Mivo_GetActiveCutterSettings()
{
    CQV_MivoCutter* cutter = Mivo_GetActiveCutter();
    return cutter ? cutter->GetSettings() : nullptr;
}

CQV_MivoRegMarksBase* Mivo_GetActiveCutterRegMarks(CQV_MivoData*)
{
    CQV_MivoCutterSettings* settings = Mivo_GetActiveCutterSettings();
    return settings ? settings->GetRegMarks() : nullptr;
}

void Mivo_InstallCutterFrameHook() { Mivo_SetCutterFrameHook(&ActiveCutterFrame); }

CQV_MivoCutterList* Mivo_CreateCutterList(int64_t id)
{
    if (Mivo_FindCutterList(id))
        return nullptr;
    Registry().push_back(std::make_unique<CQV_MivoCutterList>(id));
    return Registry().back().get();
}

CQV_MivoCutterList* Mivo_FindCutterList(int64_t id)
{
    for (const auto& list : Registry())
        if (list->m_Id == id)
            return list.get();
    return nullptr;
}

// Deleting is for a list whose cutters no other list shares: after a fill from the catalogue,
// passing true would leave the catalogue with dangling pointers.
void CQV_MivoCutterList::Clear(bool deleteCutters)
{
    m_pCurrent = nullptr;
    if (deleteCutters)
        for (CQV_MivoCutter* c : m_Cutters)
            delete c;
    m_Cutters.clear();
}

bool CQV_MivoCutterList::SetCurrent(CQV_MivoCutter* cutter)
{
    // Null passes this test and means no current cutter; a cutter outside the list is refused and
    // the old choice stays.
    if (cutter && IndexOf(cutter) < 0)
        return false;
    m_pCurrent = cutter;
    return true;
}

int64_t CQV_MivoCutterList::IndexOf(const CQV_MivoCutter* cutter) const
{
    auto it = std::find(m_Cutters.begin(), m_Cutters.end(), cutter);
    return it == m_Cutters.end() ? -1 : it - m_Cutters.begin();
}

bool CQV_MivoCutterList::SetCurrentAt(int64_t index)
{
    CQV_MivoCutter* c = GetAt(index);
    if (!c)
        return false;
    m_pCurrent = c;
    return true;
}

CQV_MivoCutter* CQV_MivoCutterList::GetAt(int64_t index) const
{
    return index >= 0 && index < GetCount() ? m_Cutters[static_cast<size_t>(index)] : nullptr;
}

// Places the cutter before the first name that sorts after it: "Beta" goes between "alpha" and
// "gamma". Duplicates are not tested here; Add does that first.
void CQV_MivoCutterList::InsertSorted(CQV_MivoCutter* cutter)
{
    if (!cutter)
        return;
    CQV_String name, other;
    cutter->GetDisplayName(name);
    auto at = std::find_if(m_Cutters.begin(), m_Cutters.end(), [&](CQV_MivoCutter* c) {
        other.Empty();
        c->GetDisplayName(other);
        return strcasecmp(other.GetString(), name.GetString()) > 0;
    });
    m_Cutters.insert(at, cutter);
}

bool CQV_MivoCutterList::Add(CQV_MivoCutter* cutter)
{
    if (!cutter || IndexOf(cutter) >= 0)
        return false;
    InsertSorted(cutter);
    return true;
}

bool CQV_MivoCutterList::Remove(CQV_MivoCutter* cutter, bool deleteCutter)
{
    if (m_pCurrent == cutter)
        m_pCurrent = nullptr;
    const int64_t i = IndexOf(cutter);
    if (i < 0)
        return false;
    // The pointer leaves the vector before the object is deleted, so the list is not left holding
    // a dead cutter.
    m_Cutters.erase(m_Cutters.begin() + i);
    if (deleteCutter && cutter)
        delete cutter;
    m_pCurrent = m_Cutters.empty() ? nullptr : m_Cutters.front();
    return true;
}

CQV_MivoCutter* CQV_MivoCutterList::FindByKey(const CQV_String& key) const
{
    for (CQV_MivoCutter* c : m_Cutters)
        if (c->m_Key.IsEqual(key, true))
            return c;
    return nullptr;
}

bool CQV_MivoCutterList::LoadPresetsAll(const CQV_Path& folder)
{
    for (CQV_MivoCutter* c : m_Cutters)
        c->LoadPresets(folder, true);
    return true;
}

bool CQV_MivoCutterList::SavePresetsAll(const CQV_Path& folder)
{
    for (CQV_MivoCutter* c : m_Cutters)
        c->SavePresets(folder, true);
    return true;
}

bool CQV_MivoCutterList::SavePrefsFiles()
{
    for (CQV_MivoCutter* c : m_Cutters)
        c->SavePrefsFile();
    return true;
}

// The value under cutter%d_company is the cutter's key, which LoadFromPrefs looks up in the
// catalogue; the model text is not read back there.
bool CQV_MivoCutterList::SaveToPrefs(QV_PREFS* prefs)
{
    QV_PrefsSetLong(prefs, "total_cutters", static_cast<long>(m_Cutters.size()));
    for (size_t i = 0; i < m_Cutters.size(); ++i) {
        CQV_String brand, model;
        m_Cutters[i]->GetNames(brand, model);
        QV_PrefsSetString(prefs, Key("cutter%d_company", static_cast<int64_t>(i)).c_str(),
                          m_Cutters[i]->m_Key.GetString());
        QV_PrefsSetString(prefs, Key("cutter%d_model", static_cast<int64_t>(i)).c_str(), model.GetString());
        m_Cutters[i]->SaveSettingsPrefs(prefs);
    }
    if (m_pCurrent)
        QV_PrefsSetString(prefs, "cutter_current", m_pCurrent->m_Key.GetString());
    return true;
}

bool CQV_MivoCutterList::LoadFromPrefs(QV_PREFS* prefs)
{
    long total = 0;
    if (!QV_PrefsGetLong(prefs, "total_cutters", total))
        return true;
    // The stored list is what the user chose: cutters the user removed stay removed.
    Clear(false);
    CQV_MivoCutterList* catalogue = Mivo_FindCutterList(QV_CUTTER_LIST_CATALOGUE);
    // Entries that are missing or that the catalogue does not know are skipped, so a total of 3
    // with one unknown key gives two cutters. Add sorts by display name, so the stored numbering
    // does not set the order.
    for (long i = 0; i < total; ++i) {
        CQV_String company;
        if (!QV_PrefsGetString(prefs, Key("cutter%d_company", i).c_str(), company))
            continue;
        if (CQV_MivoCutter* c = catalogue ? catalogue->FindByKey(company) : nullptr) {
            Add(c);
            // Port, speeds and cut mode as the user last left them.
            c->LoadSettingsPrefs(prefs);
        }
    }
    // The first cutter is the choice when no current key is stored; on an empty list this is null.
    m_pCurrent = GetAt(0);
    CQV_String current;
    if (QV_PrefsGetString(prefs, "cutter_current", current))
        SetCurrent(FindByKey(current));
    return true;
}

void Mivo_FillWithDefaultCutters(CQV_MivoCutterList* list)
{
    CQV_MivoCutterList* catalogue = Mivo_FindCutterList(QV_CUTTER_LIST_CATALOGUE);
    if (!list || !catalogue)
        return;
    // Keys the catalogue does not hold are passed over, and cutters already in the list are not
    // added twice.
    for (const char* key : kDefaultCutterKeys)
        if (CQV_MivoCutter* c = catalogue->FindByKey(CQV_String(key)))
            list->Add(c);
    list->m_pCurrent = list->GetAt(0);
}

void Mivo_FillFromCatalogue(CQV_MivoCutterList* list)
{
    CQV_MivoCutterList* catalogue = Mivo_FindCutterList(QV_CUTTER_LIST_CATALOGUE);
    if (!list || !catalogue)
        return;
    // Add refuses cutters already present, so filling twice adds nothing, and passing the
    // catalogue itself does not change the vector during the loop.
    for (CQV_MivoCutter* c : catalogue->m_Cutters)
        list->Add(c);
    list->m_pCurrent = list->GetAt(0);
}

#pragma once
// Lists of cutter models in one process-wide registry: list 100 is the catalogue of
// every model offered, list 0 the user's own cutters, whose current cutter is the
// cutter every cut, test and preview uses.

#include <cstdint>
#include <vector>

class CQV_MivoCutter;
class CQV_Path;
class CQV_String;
struct QV_PREFS;

enum : int64_t { QV_CUTTER_LIST_USER = 0, QV_CUTTER_LIST_CATALOGUE = 100 };

class CQV_MivoCutterList {
public:
    explicit CQV_MivoCutterList(int64_t id) : m_Id(id) {}

    void Clear(bool deleteCutters);
    bool SetCurrent(CQV_MivoCutter* cutter);
    int64_t IndexOf(const CQV_MivoCutter* cutter) const;
    bool SetCurrentAt(int64_t index);
    // The cutter windows' name for the same choice by position.
    bool SetCurrentIndex(int64_t index) { return SetCurrentAt(index); }
    CQV_MivoCutter* GetAt(int64_t index) const;
    // By display name without regard to case; equal names keep their insertion order.
    void InsertSorted(CQV_MivoCutter* cutter);
    bool Add(CQV_MivoCutter* cutter);
    // The first remaining cutter becomes current.
    bool Remove(CQV_MivoCutter* cutter, bool deleteCutter);
    CQV_MivoCutter* FindByKey(const CQV_String& key) const;
    bool LoadPresetsAll(const CQV_Path& folder);
    bool SavePresetsAll(const CQV_Path& folder);
    bool SavePrefsFiles();
    bool SaveToPrefs(QV_PREFS* prefs);
    // When the preferences hold a stored list, the list becomes exactly the stored
    // cutters that the catalogue offers; otherwise it is left as it is.
    bool LoadFromPrefs(QV_PREFS* prefs);
    int64_t GetCount() const { return static_cast<int64_t>(m_Cutters.size()); }

    CQV_MivoCutter* m_pCurrent = nullptr;
    std::vector<CQV_MivoCutter*> m_Cutters;
    int64_t m_Id;
};

// Null when a list with the id exists already.
CQV_MivoCutterList* Mivo_CreateCutterList(int64_t id);
// Lets the document model ask for the active cutter's frame (installed at start-up).
void Mivo_InstallCutterFrameHook();
CQV_MivoCutterList* Mivo_FindCutterList(int64_t id);
// The current cutter of the user's list (id 0), or null.
CQV_MivoCutter* Mivo_GetActiveCutter();

// Adds every catalogue model to the list and makes the first current.
void Mivo_FillFromCatalogue(CQV_MivoCutterList* list);
// Adds the catalogue's default models (the two Karto models) that the list lacks and
// makes the first current: a user's list before any list is stored.
void Mivo_FillWithDefaultCutters(CQV_MivoCutterList* list);

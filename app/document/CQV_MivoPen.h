#pragma once
// Pens of plotting cutters: a named colour standing for a physical pen, grouped in
// pen sets that live one per ".pens" file and in a process-wide list.

#include <cstdint>
#include <vector>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/CQV_Color.h"

class CQV_XmlElement;
class CQV_XmlWriter;

class CQV_MivoPen {
public:
    CQV_Color m_Color;
    CQV_String m_Name;
    CQV_String m_SetName;
    uint64_t m_PenId = 0;
    uint64_t m_SetKey = 0;
    // The cutter tool the pen is mounted in; written by the cut job, not copied by Assign.
    int64_t m_nToolIndex = 0;

    CQV_MivoPen();
    CQV_MivoPen(const CQV_MivoPen&) = delete;
    CQV_MivoPen& operator=(const CQV_MivoPen&) = delete;

    void Assign(const CQV_MivoPen& other);
    bool operator==(const CQV_MivoPen& other) const;
    bool operator!=(const CQV_MivoPen& other) const { return !(*this == other); }
    void Set(const CQV_Color& colour, const CQV_String& name);
    void SetName(const CQV_String& name) { m_Name = name; }
    bool ReadXml(const CQV_XmlElement& element);
    bool WriteXml(CQV_XmlWriter& writer) const;
};

class CQV_MivoPenSet {
public:
    CQV_String m_Name;
    std::vector<CQV_MivoPen*> m_Pens;
    uint64_t m_SetKey = 0;
    bool m_Lock = false;
    CQV_Path m_File;

    CQV_MivoPenSet();
    ~CQV_MivoPenSet();
    CQV_MivoPenSet(const CQV_MivoPenSet&) = delete;
    CQV_MivoPenSet& operator=(const CQV_MivoPenSet&) = delete;

    bool AddPen(CQV_MivoPen* pen);
    bool RemovePen(uint64_t penId);
    void DeleteAllPens();
    CQV_MivoPen* GetPen(int64_t index) const;
    int64_t GetPenCount() const { return static_cast<int64_t>(m_Pens.size()); }
    int64_t IndexOfPen(const CQV_MivoPen* pen) const;
    void SetName(const CQV_String& name) { m_Name = name; }
    CQV_MivoPen* FindPen(const CQV_Color& colour, const CQV_String& name) const;
    CQV_MivoPen* FindNearestPen(const CQV_Color& colour, int64_t* outDistance) const;
    bool IsPenNameFree(const CQV_String& name) const;
    bool ReadElement(const CQV_XmlElement& element);
    bool ReadFile(const CQV_Path& path);
    // Writes the set's file (first taking path as the file when given) through a
    // temporary file, so a failed write never leaves a half-written set.
    bool WriteXml(const CQV_Path* path = nullptr);
};

class CQV_MivoPenSetList {
public:
    std::vector<CQV_MivoPenSet*> m_Sets;
    CQV_MivoPenSet* m_pCurrentSet = nullptr;
    const void* m_OwnerKey = nullptr;
    CQV_Path m_Folder;

    explicit CQV_MivoPenSetList(const void* ownerKey = nullptr);
    ~CQV_MivoPenSetList();
    CQV_MivoPenSetList(const CQV_MivoPenSetList&) = delete;
    CQV_MivoPenSetList& operator=(const CQV_MivoPenSetList&) = delete;

    void SetFilePath(const CQV_Path& folder) { m_Folder = folder; }
    bool Load(const CQV_Path& folder);
    bool AddSet(CQV_MivoPenSet* set);
    bool RemoveSet(uint64_t setKey);
    void Clear();
    CQV_MivoPenSet* GetAt(int64_t index) const;
    int64_t GetCount() const { return static_cast<int64_t>(m_Sets.size()); }
    CQV_MivoPenSet* FindSet(uint64_t setKey, int64_t* outIndex = nullptr) const;
    CQV_MivoPen* FindPen(const CQV_Color& colour, const CQV_String& penName, const CQV_String& setName) const;
    CQV_MivoPen* FindPenByColor(const CQV_Color& colour, int64_t* outDistance = nullptr) const;
    bool IsSetNameFree(const CQV_String& name) const;
    CQV_MivoPen* GetFirstPen() const;
    bool AddPenToCurrentSet(CQV_MivoPen* pen);
    // The file a new set of that name is created as: the name made into one safe
    // file-name component inside the list's folder, extension ".pens".
    bool MakeSetFilePath(const CQV_String& setName, CQV_Path& out) const;
};

CQV_MivoPenSetList* Mivo_CreatePenSetList(const void* ownerKey);
CQV_MivoPenSetList* Mivo_FindPenSetList(const void* ownerKey);
bool Mivo_DeletePenSetList(const void* ownerKey);
void Mivo_DeletePenSetLists();

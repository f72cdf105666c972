#pragma once
// The stone shapes offered by the rhinestone tools, one list per owner (null =
// the application), filled from the SVG files of a folder.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "toolkit/core/CQV_Path.h"

// One entry of the list: owns one stone shape.
class CQV_MivoRhinestoneStone {
public:
    explicit CQV_MivoRhinestoneStone(CQV_MivoObject* pStone) : m_pStone(pStone) {}
    CQV_MivoObject* GetObject() const { return m_pStone.get(); }

private:
    std::unique_ptr<CQV_MivoObject> m_pStone;
};

class CQV_MivoRhinestoneStoneList {
public:
    explicit CQV_MivoRhinestoneStoneList(const void* owner) : m_pOwner(owner) {}
    CQV_MivoRhinestoneStoneList(const CQV_MivoRhinestoneStoneList&) = delete;
    CQV_MivoRhinestoneStoneList& operator=(const CQV_MivoRhinestoneStoneList&) = delete;

    // Appends a stone for every SVG file of the folder that gives an object. Always true.
    bool LoadFolder(const CQV_Path& folder);
    bool Add(CQV_MivoRhinestoneStone* pStone);
    bool Remove(CQV_MivoRhinestoneStone* pStone);
    CQV_MivoRhinestoneStone* GetAt(int64_t index) const;
    CQV_MivoRhinestoneStone* GetStone(int64_t index) const { return GetAt(index); }
    CQV_MivoRhinestoneStone* FindByName(const char* pName) const;
    int64_t IndexOf(const CQV_MivoRhinestoneStone* pStone) const;
    size_t GetCount() const { return m_Stones.size(); }
    const void* GetOwner() const { return m_pOwner; }

    static CQV_MivoRhinestoneStoneList* Find(const void* owner);

private:
    std::vector<std::unique_ptr<CQV_MivoRhinestoneStone>> m_Stones;
    const void* m_pOwner;
};

CQV_MivoRhinestoneStoneList* Mivo_CreateStoneList(const void* owner);
CQV_MivoRhinestoneStoneList* Mivo_GetStoneList(const void* owner);
bool Mivo_RemoveStoneList(const void* owner);
void Mivo_ClearStoneLists();

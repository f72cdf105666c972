#pragma once
// The stone shapes offered by the rhinestone effect, one list per owner (null =
// the application). Settings point at entries, so an entry stays alive until its
// list goes.

#include <cstdint>
#include <vector>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_Point.h"

class CQV_MivoGfxContext;
class CQV_MivoObject;

// One stone template: its picture (owned) and, through the picture, its name.
class CQV_MivoRhinestoneStone {
public:
    CQV_MivoObject* m_pObject = nullptr;

    explicit CQV_MivoRhinestoneStone(CQV_MivoObject* object = nullptr) : m_pObject(object) {}
    ~CQV_MivoRhinestoneStone();
    CQV_MivoRhinestoneStone(const CQV_MivoRhinestoneStone&) = delete;
    CQV_MivoRhinestoneStone& operator=(const CQV_MivoRhinestoneStone&) = delete;

    CQV_MivoObject* GetObject() const { return m_pObject; }
};

class CQV_MivoRhinestoneStoneList {
public:
    std::vector<CQV_MivoRhinestoneStone*> m_Stones;  // owned

    explicit CQV_MivoRhinestoneStoneList(const void* owner = nullptr) : m_pOwner(owner) {}
    ~CQV_MivoRhinestoneStoneList();
    CQV_MivoRhinestoneStoneList(const CQV_MivoRhinestoneStoneList&) = delete;
    CQV_MivoRhinestoneStoneList& operator=(const CQV_MivoRhinestoneStoneList&) = delete;

    // The application's list, made on first use.
    static CQV_MivoRhinestoneStoneList& Get();
    static CQV_MivoRhinestoneStoneList* Find(const void* owner);

    // A folder of SVG stones is read by Mivo_LoadRhinestoneFolder, with the importers.
    bool Add(CQV_MivoRhinestoneStone* pStone);
    // Takes ownership of the picture; answers the new entry.
    CQV_MivoRhinestoneStone* AddPicture(CQV_MivoObject* picture);
    bool Remove(CQV_MivoRhinestoneStone* pStone);
    CQV_MivoRhinestoneStone* GetAt(int64_t index) const;
    CQV_MivoRhinestoneStone* GetStone(int64_t index) const { return GetAt(index); }
    // The entry whose picture carries this name, or null.
    CQV_MivoRhinestoneStone* FindByName(const char* pName) const;
    int64_t IndexOf(const CQV_MivoRhinestoneStone* pStone) const;
    // The stone picker's cell: the stone fitted and centred in the pixel rectangle.
    // Nothing is drawn for a missing stone or picture.
    void DrawItem(const CQV_MivoRhinestoneStone* pStone, CQV_MivoGfxContext& context,
                  const CQV_Rect<long>& rect) const;
    size_t GetCount() const { return m_Stones.size(); }
    const void* GetOwner() const { return m_pOwner; }
    void Clear();

private:
    const void* m_pOwner;
};

CQV_MivoRhinestoneStoneList* Mivo_CreateStoneList(const void* owner);
CQV_MivoRhinestoneStoneList* Mivo_GetStoneList(const void* owner);
bool Mivo_RemoveStoneList(const void* owner);
void Mivo_ClearStoneLists();
// Every loaded stone list, in the order they were made.
std::vector<CQV_MivoRhinestoneStoneList*> Mivo_GetAllStoneLists();

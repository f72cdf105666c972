#pragma once
// The collector every object operation derives from: it gathers the objects an
// operation works on and offers the tree edits the operations share.

#include <cstdint>
#include <vector>

#include "toolkit/core/CQV_Point.h"

class CQV_MivoObject;
class CQV_MivoPage;

class CQV_MivoObjectUtilsBase {
public:
    std::vector<CQV_MivoObject*> m_Objects;  // added objects, in order; not owned
    std::vector<CQV_MivoObject*> m_Leaves;   // leaves found while adding; not owned
    int64_t m_nResultState = 0;              // 2 nothing to combine, 3 wrong number of leaves
    bool m_bDirty = true;

    CQV_MivoObjectUtilsBase();
    virtual ~CQV_MivoObjectUtilsBase();
    CQV_MivoObjectUtilsBase(const CQV_MivoObjectUtilsBase&) = delete;
    CQV_MivoObjectUtilsBase& operator=(const CQV_MivoObjectUtilsBase&) = delete;

    // Adding flags: 1 skips invisible objects, 2 skips locked ones; other bits are ignored.
    virtual void Reset();
    virtual void AddPage(CQV_MivoPage* page, int flags);
    virtual void AddObjects(const std::vector<CQV_MivoObject*>& objects, int flags);
    virtual void AddObject(CQV_MivoObject* object, int flags);
    virtual void ExpandLeaves(std::vector<CQV_MivoObject*>& out, int flags);
    virtual void RefreshLayers(const std::vector<CQV_MivoObject*>& objects);
    virtual void GetLayers(const std::vector<CQV_MivoObject*>& objects, std::vector<CQV_MivoObject*>& out);
    virtual bool RemoveEmpty(CQV_MivoObject* object);
    // Null when nothing was added.
    virtual CQV_MivoObject* GetFirstObject();
    virtual void CollectObjectsWithPaths(std::vector<CQV_MivoObject*>& out);
    virtual int64_t CollectLeaves(CQV_MivoObject* object, int flags);
    virtual bool ReplaceObject(CQV_MivoObject* oldObject, CQV_MivoObject* newObject);
    virtual bool ReplaceSources(CQV_MivoObject* result);
    virtual CQV_MivoObject* FindOwner(CQV_MivoObject* object);

    // Children first, then the object itself when it carries geometry.
    static void CollectObjectsWithPathsFrom(CQV_MivoObject* object, std::vector<CQV_MivoObject*>& out);
    // Union of the objects' extents (document units); false and rect untouched when empty.
    static bool GetBounds(const std::vector<CQV_MivoObject*>& objects, CQV_Rect<double>& rect);
    static CQV_MivoObject* FindByUniqueId(const std::vector<CQV_MivoObject*>& objects, uint64_t id);
    // The objects in order without nulls, repeats, and objects inside another listed
    // object: an operation that deletes what it handles must reach each object once.
    static std::vector<CQV_MivoObject*> OutermostObjects(const std::vector<CQV_MivoObject*>& objects);
};

// The root object of a page (its children are the page's layers), or null.
CQV_MivoObject* Mivo_GetPageRoot(CQV_MivoPage* page);

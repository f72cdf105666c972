#pragma once
// Finds a page's objects by id without walking the page: undo and redo look up every
// item's object, and a walk per item made undoing on a large page cost the page's size
// per item. Entries are checked on every hit (the object still bears the id and still
// hangs under the root), deleted objects leave the index as they go, and a miss walks
// the tree once and indexes all of it, so a lookup never answers differently from a
// walk.

#include <cstdint>
#include <unordered_map>

class CQV_MivoObject;

class CQV_MivoIdIndex {
public:
    CQV_MivoIdIndex() = default;
    CQV_MivoIdIndex(const CQV_MivoIdIndex&) = delete;
    CQV_MivoIdIndex& operator=(const CQV_MivoIdIndex&) = delete;
    ~CQV_MivoIdIndex();

    // The first object below root (depth first, root itself left out) with the id, as
    // Mivo_FindById finds it; null when there is none.
    CQV_MivoObject* Find(const CQV_MivoObject* root, uint64_t id);
    // Takes in a subtree just put below root, so that finding it needs no walk.
    void NoteInserted(const CQV_MivoObject* root, CQV_MivoObject* subtree);
    void Clear();

    // Called as an object is destroyed: whatever index holds it lets it go.
    static void Forget(CQV_MivoObject* object);

private:
    void Add(const CQV_MivoObject* root, CQV_MivoObject* object);
    void Drop(CQV_MivoObject* object);
    void AddSubtree(const CQV_MivoObject* root, CQV_MivoObject* subtree);
    void Rebuild(const CQV_MivoObject* root);
    static bool IsBelow(const CQV_MivoObject* object, const CQV_MivoObject* root);

    // Null stands for an id held by more than one object: those are found by walking.
    std::unordered_map<uint64_t, CQV_MivoObject*> m_Objects;
    bool m_bBuilt = false;
};

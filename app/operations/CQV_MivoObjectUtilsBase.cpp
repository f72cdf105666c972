/*
 * Gathers the objects an operation works on into two lists: the objects the caller added, and the
 * leaves reached by walking through folders. Each way of adding ends in AddObject, which lists an
 * object only if CollectLeaves found a leaf in it. Derived operations read these lists and put
 * their result into the tree with ReplaceObject or ReplaceSources. ReplaceSources sets the entries
 * it removed to null, so code that walks m_Objects afterwards must expect nulls.
 */
#include "app/operations/CQV_MivoObjectUtilsBase.h"

#include <algorithm>
#include <unordered_set>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoPage.h"

namespace {

// Only neighbouring repeats go: A, A, B, A becomes A, B, A.
void RemoveAdjacentDuplicates(std::vector<CQV_MivoObject*>& v)
{
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

// Childless descendants in depth-first order; containers are entered without a test.
void CollectChildless(CQV_MivoObject* object, std::vector<CQV_MivoObject*>& out, int flags)
{
    if (!object)
        return;
    if (!object->m_Children.empty()) {
        for (CQV_MivoObject* child : object->m_Children)
            CollectChildless(child, out, flags);
        return;
    }
    if ((flags & 2) && object->IsLocked())
        return;
    if ((flags & 1) && !object->IsVisible())
        return;
    out.push_back(object);
}

}  // namespace

CQV_MivoObject* Mivo_GetPageRoot(CQV_MivoPage* page)
{
    return page ? page->m_pRoot : nullptr;
}

CQV_MivoObjectUtilsBase::CQV_MivoObjectUtilsBase() = default;
CQV_MivoObjectUtilsBase::~CQV_MivoObjectUtilsBase() = default;

void CQV_MivoObjectUtilsBase::Reset()
{
    m_Objects.clear();
    m_Leaves.clear();
    m_bDirty = true;
}

void CQV_MivoObjectUtilsBase::AddPage(CQV_MivoPage* page, int flags)
{
    CQV_MivoObject* root = Mivo_GetPageRoot(page);
    if (!root)
        return;
    // A copy: adding never changes the tree, but callers may.
    const std::vector<CQV_MivoObject*> layers = root->m_Children;
    AddObjects(layers, flags);
}

void CQV_MivoObjectUtilsBase::AddObjects(const std::vector<CQV_MivoObject*>& objects, int flags)
{
    for (CQV_MivoObject* o : objects)
        AddObject(o, flags);
}

// Leaves are stored before the object itself. An empty folder, or one whose content is filtered
// out, adds nothing to either list. Repeats are not checked here, so adding an object twice lists
// it twice.
void CQV_MivoObjectUtilsBase::AddObject(CQV_MivoObject* object, int flags)
{
    if (CollectLeaves(object, flags) >= 1) {
        m_bDirty = true;
        m_Objects.push_back(object);
    }
}

// Returns how many leaves were added. The filters run before the folder test, so a hidden or
// locked folder takes its whole content with it. Anything that is not a folder counts as one leaf,
// whatever children it has: with flag 2, a folder holding two free objects and a locked one
// returns 2.
int64_t CQV_MivoObjectUtilsBase::CollectLeaves(CQV_MivoObject* object, int flags)
{
    if (!object)
        return 0;
    if ((flags & 2) && object->IsLocked())
        return 0;
    if ((flags & 1) && !object->IsVisible())
        return 0;
    if (object->m_Type == kMivoTypeFolder) {
        int64_t n = 0;
        for (CQV_MivoObject* child : object->m_Children)
            n += CollectLeaves(child, flags);
        return n;
    }
    m_Leaves.push_back(object);
    return 1;
}

// Goes below the leaves to the childless objects inside them. The final filter covers all of out,
// including entries the caller passed in; without leaves, out stays as it was.
void CQV_MivoObjectUtilsBase::ExpandLeaves(std::vector<CQV_MivoObject*>& out, int flags)
{
    if (m_Leaves.empty())
        return;
    for (CQV_MivoObject* leaf : m_Leaves)
        CollectChildless(leaf, out, flags);
    // A leaf added twice, or beside an object that holds it, is listed once.
    out = OutermostObjects(out);
}

void CQV_MivoObjectUtilsBase::RefreshLayers(const std::vector<CQV_MivoObject*>& objects)
{
    std::vector<CQV_MivoObject*> layers;
    GetLayers(objects, layers);
    for (CQV_MivoObject* layer : layers)
        layer->RefreshGeometry(2);
}

void CQV_MivoObjectUtilsBase::GetLayers(const std::vector<CQV_MivoObject*>& objects,
                                        std::vector<CQV_MivoObject*>& out)
{
    out.clear();
    for (CQV_MivoObject* o : objects) {
        if (!o)
            continue;
        CQV_MivoObject* layer = o->GetLayer();
        // An object that has no layer stands in for its own layer.
        out.push_back(layer ? layer : o);
    }
    RemoveAdjacentDuplicates(out);
}

bool CQV_MivoObjectUtilsBase::RemoveEmpty(CQV_MivoObject* object)
{
    if (!object)
        return false;
    // Iterates over a copy, because the recursive calls can take children out of m_Children.
    const std::vector<CQV_MivoObject*> children = object->m_Children;
    for (CQV_MivoObject* child : children)
        RemoveEmpty(child);
    const CQV_Rect<double>& b = object->m_NodeBounds;
    // Empty means that all four edges are exactly zero; a degenerate box at 5, 5 stays in the
    // tree.
    if (b.left == 0 && b.top == 0 && b.right == 0 && b.bottom == 0) {
        object->RemoveFromParent();
        return true;
    }
    return false;
}

CQV_MivoObject* CQV_MivoObjectUtilsBase::GetFirstObject()
{
    return m_Objects.empty() ? nullptr : m_Objects.front();
}

void CQV_MivoObjectUtilsBase::CollectObjectsWithPathsFrom(CQV_MivoObject* object, std::vector<CQV_MivoObject*>& out)
{
    if (!object)
        return;
    for (CQV_MivoObject* child : object->m_Children)
        CollectObjectsWithPathsFrom(child, out);
    const CQV_MivoPathList* list = object->GetPathList(0xffff);
    if (list && list->GetSubPathCount() > 0)
        out.push_back(object);
}

void CQV_MivoObjectUtilsBase::CollectObjectsWithPaths(std::vector<CQV_MivoObject*>& out)
{
    for (CQV_MivoObject* o : m_Objects)
        CollectObjectsWithPathsFrom(o, out);
}

// On success the old object must not be used again. On false nothing has changed and the caller
// still owns newObject.
bool CQV_MivoObjectUtilsBase::ReplaceObject(CQV_MivoObject* oldObject, CQV_MivoObject* newObject)
{
    if (!oldObject || !newObject || !oldObject->m_pParent)
        return false;
    CQV_MivoObject* parent = oldObject->m_pParent;
    const int64_t index = parent->GetChildIndex(oldObject);
    parent->InsertChild(newObject, index);
    // The insertion pushed the old object up by one: if it was at index 3, the new object now sits
    // there and the old one is looked for near 4.
    parent->RemoveChildNear(oldObject, index + 1, true);
    return true;
}

bool CQV_MivoObjectUtilsBase::ReplaceSources(CQV_MivoObject* result)
{
    // GetFirstObject is virtual, so a derived class can name another reference object. FindOwner
    // climbs from it to the added object that contains it, and the result goes in at that object's
    // index. This has to happen while the owner is still in the tree, since its parent and index
    // are gone after the loop below.
    CQV_MivoObject* owner = FindOwner(GetFirstObject());
    if (result && owner && owner->m_pParent)
        owner->m_pParent->InsertChild(result, owner->m_pParent->GetChildIndex(owner));
    // Detach everything first and delete afterwards: an object listed twice, or listed
    // beside one of its own descendants, must not be reached after it was deleted.
    std::vector<CQV_MivoObject*> detached;
    for (CQV_MivoObject*& o : m_Objects) {
        if (!o)
            continue;
        // The copy is needed because o refers to an element of the list that std::replace
        // overwrites while it is still comparing.
        CQV_MivoObject* current = o;
        if (current->RemoveFromParent()) {
            detached.push_back(current);
            // Nulls every entry for this object, so a repeat is skipped later in the loop and the
            // object enters detached once.
            std::replace(m_Objects.begin(), m_Objects.end(), current, static_cast<CQV_MivoObject*>(nullptr));
        }
    }
    for (CQV_MivoObject* o : detached)
        delete o;
    return true;
}

// Returns the nearest listed object, starting with the object itself and then going up its
// parents.
CQV_MivoObject* CQV_MivoObjectUtilsBase::FindOwner(CQV_MivoObject* object)
{
    for (CQV_MivoObject* o = object; o; o = o->m_pParent)
        if (std::find(m_Objects.begin(), m_Objects.end(), o) != m_Objects.end())
            return o;
    return nullptr;
}

bool CQV_MivoObjectUtilsBase::GetBounds(const std::vector<CQV_MivoObject*>& objects, CQV_Rect<double>& rect)
{
    if (objects.empty())
        return false;
    bool first = true;
    for (const CQV_MivoObject* o : objects) {
        if (!o)
            continue;
        const CQV_Rect<double>& b = o->m_Bounds;
        // The first object sets the rectangle. Starting from zeros would pull the origin in:
        // extents 10 to 20 and 30 to 40 must give 10 to 40, not 0 to 40.
        if (first) {
            rect = b;
            first = false;
            continue;
        }
        rect.left = std::min(rect.left, b.left);
        rect.top = std::min(rect.top, b.top);
        rect.right = std::max(rect.right, b.right);
        rect.bottom = std::max(rect.bottom, b.bottom);
    }
    return !first;
}

// One set holds everything listed, for the ancestor test, and the other what was already seen, for
// repeats. A list of group, child, group gives just the group, and the order in which the child
// and its group are listed does not matter.
std::vector<CQV_MivoObject*> CQV_MivoObjectUtilsBase::OutermostObjects(const std::vector<CQV_MivoObject*>& objects)
{
    const std::unordered_set<const CQV_MivoObject*> listed(objects.begin(), objects.end());
    std::unordered_set<const CQV_MivoObject*> taken;
    std::vector<CQV_MivoObject*> kept;
    for (CQV_MivoObject* o : objects) {
        if (!o || !taken.insert(o).second)
            continue;
        bool inside = false;
        for (const CQV_MivoObject* p = o->m_pParent; p && !inside; p = p->m_pParent)
            inside = listed.count(p) != 0;
        if (!inside)
            kept.push_back(o);
    }
    return kept;
}

// Null entries are skipped, and the first match wins.
CQV_MivoObject* CQV_MivoObjectUtilsBase::FindByUniqueId(const std::vector<CQV_MivoObject*>& objects, uint64_t id)
{
    for (CQV_MivoObject* o : objects)
        if (o && o->m_UniqueId == id)
            return o;
    return nullptr;
}

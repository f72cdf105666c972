// The object tree: children, stacking order, walks and collectors.
#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/Mivo_PrefetchFields.h"
#include "app/document/CQV_MivoObjectPath.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoRect_p.h"
#include "app/document/Mivo_GroupObjects.h"
#include "app/geometry/Mivo_Matrix.h"

namespace {

using mivo_rect::IsZero;
using mivo_rect::Unite;

}  // namespace

// ---------------------------------------------------------------- counting and collecting

int64_t CQV_MivoObject::CountSubPaths(bool recursive)
{
    int64_t n = GetPathList(255)->GetSubPathCount();
    if (recursive)
        for (CQV_MivoObject* child : m_Children)
            n += child->CountSubPaths(true);
    return n;
}

int64_t CQV_MivoObject::CountPoints(bool recursive)
{
    int64_t n = GetPathList(255)->GetPointCount();
    if (recursive)
        for (CQV_MivoObject* child : m_Children)
            n += child->CountPoints(true);
    return n;
}

int64_t CQV_MivoObject::CountAnchors(bool recursive)
{
    int64_t n = 0;
    for (const CQV_MivoSubPath* sp : GetPathList(255)->SubPaths())
        for (const CQV_MivoPoint* p : sp->m_Points)
            n += p->IsAnchor() ? 1 : 0;
    if (recursive)
        for (CQV_MivoObject* child : m_Children)
            n += child->CountAnchors(true);
    return n;
}

void CQV_MivoObject::CollectDrawable(std::vector<CQV_MivoObject*>& out)
{
    if (HasGeometry())
        out.push_back(this);
}

void CQV_MivoObject::CollectPrintable(std::vector<CQV_MivoObject*>& out)
{
    if (IsPrintable())
        out.push_back(this);
}

void CQV_MivoObject::CollectStroked(std::vector<CQV_MivoObject*>& out)
{
    if (HasStroke())
        out.push_back(this);
}

void CQV_MivoObject::CollectFilled(std::vector<CQV_MivoObject*>& out)
{
    if (HasFill())
        out.push_back(this);
}

void CQV_MivoObject::CollectVisibleImages(std::vector<CQV_MivoObject*>& out)
{
    if (IsVisible() && m_Type == kMivoTypeImage)
        out.push_back(this);
}

int CQV_MivoObject::HideSpecialLayers()
{
    for (CQV_MivoObject* child : m_Children) {
        const CQV_String& n = child->m_Name;
        if (n.IsEqual("Pieces", true) || n.IsEqual("Piece", true) || n.IsEqual("Embellishments", true) ||
            n.IsEqual("Embellishment", true))
            child->SetVisible(false);
    }
    return 0;
}

// ---------------------------------------------------------------- stacking order

void CQV_MivoObject::BringToFront()
{
    if (!m_pParent || m_pParent->m_Children.size() < 2)
        return;
    auto& c = m_pParent->m_Children;
    auto it = std::find(c.begin(), c.end(), this);
    if (it == c.end() || it + 1 == c.end())
        return;
    c.erase(it);
    c.push_back(this);
    Mivo_AddModifyCount(1);
}

void CQV_MivoObject::BringForward()
{
    if (!m_pParent || m_pParent->m_Children.size() < 2)
        return;
    auto& c = m_pParent->m_Children;
    auto it = std::find(c.begin(), c.end(), this);
    if (it == c.end() || it + 1 == c.end())
        return;
    std::iter_swap(it, it + 1);
    Mivo_AddModifyCount(1);
}

void CQV_MivoObject::SendBackward()
{
    if (!m_pParent || m_pParent->m_Children.size() < 2)
        return;
    auto& c = m_pParent->m_Children;
    auto it = std::find(c.begin(), c.end(), this);
    if (it == c.end() || it == c.begin())
        return;
    std::iter_swap(it, it - 1);
    Mivo_AddModifyCount(1);
}

void CQV_MivoObject::SendToBack()
{
    if (!m_pParent || m_pParent->m_Children.size() < 2)
        return;
    auto& c = m_pParent->m_Children;
    auto it = std::find(c.begin(), c.end(), this);
    if (it == c.end() || it == c.begin())
        return;
    c.erase(it);
    c.insert(c.begin(), this);
    Mivo_AddModifyCount(1);
}

// ---------------------------------------------------------------- path clean-up

int64_t CQV_MivoObject::ReverseAllPaths()
{
    const int64_t n = m_PathList.ReverseAll();
    if (n > 0)
        Mivo_AddModifyCount(1);
    return n;
}

int64_t CQV_MivoObject::CloseAllPaths()
{
    const int64_t n = m_PathList.CloseAll();
    if (n > 0)
        Mivo_AddModifyCount(1);
    return n;
}

void CQV_MivoObject::RemoveFlaggedPaths() { m_PathList.RemoveEnclosed(); }

// ---------------------------------------------------------------- tree

namespace {
// A page's selection must never name a deleted object.
void ForgetBeforeDelete(const CQV_MivoObject* object)
{
    if (object->m_pPage)
        object->m_pPage->m_Selection.ForgetSubtree(object);
}

// Set while Mivo_RemovePlacedChildren detaches children of a refreshed layer that no ancestor moves.
thread_local bool t_ChildrenPlaced = false;

// A child just taken out of its parent's list, its parent pointer still set: deleted, or
// kept where it stands on the page and detached.
void TreeDropRemovedChild(CQV_MivoObject* child, bool deleteIt)
{
    if (deleteIt) {
        ForgetBeforeDelete(child);
        child->m_pParent = nullptr;
        delete child;
    } else {
        // Re-placed once detached: its new rectangles are no longer the parent's, whose
        // bounds the caller measures once for the whole removal.
        // Points just mapped through their own matrices stay as they are under no
        // ancestor's move: mapping them again gives the same points at the cost of a
        // second pass over all of them.
        if (t_ChildrenPlaced) {
            child->SetParent(nullptr);
            return;
        }
        double m[9];
        child->GetAncestorsTransform(m);
        child->SetParent(nullptr);
        child->ApplyMatrix(m, kMivoXfStore);
    }
}
}  // namespace

void CQV_MivoObject::OnPathsChanged()
{
    m_NodeBounds = m_PathList.m_ControlBounds;
    m_Bounds = m_PathList.m_CurveBounds;
    NoteBoundsChanged();
    UpdateBounds();
}

// The shape under a text-path group changed: its text follows the new outline.
void CQV_MivoObject::OnGroupPathChanged()
{
    auto* group = dynamic_cast<CQV_MivoObjectGroup_Base*>(m_pParent);
    if (!group || group->m_Type != kMivoTypeGroupPath || group->GetPathChild() != this)
        return;
    CQV_MivoObject* text = group->GetTextChild();
    if (auto* guide = text ? dynamic_cast<CQV_MivoObjectPath*>(text->m_pTextPathObject) : nullptr)
        guide->SetSource(this);
}

bool CQV_MivoObject::ReplaceChild(CQV_MivoObject* oldChild, CQV_MivoObject* newChild)
{
    if (!oldChild || !newChild)
        return false;
    const int64_t index = GetChildIndex(oldChild);
    if (index < 0 || !InsertChild(newChild, index))
        return false;
    return RemoveChildNear(oldChild, index + 1, false);
}

bool CQV_MivoObject::AddChild(CQV_MivoObject* child)
{
    return InsertChild(child, static_cast<int64_t>(m_Children.size()));
}

bool CQV_MivoObject::CanHoldChild(const CQV_MivoObject* child) const
{
    if (!child || child->m_Type == kMivoTypeRoot)
        return false;
    for (const CQV_MivoObject* p = this; p; p = p->m_pParent)
        if (p == child)
            return false;
    switch (m_Type) {
    case kMivoTypeText:
        // The text code reads every child as a glyph.
        return child->m_Type == kMivoTypeGlyph;
    case kMivoTypeGroupPath: {
        // A text on a path and the shape it runs along: a third object would take the
        // guide's place on reading, and only a text on a path follows a guide.
        if (child->m_pParent == this)
            return true;
        if (m_Children.size() >= 2)
            return false;
        if (child->m_Type != kMivoTypeText)
            return true;
        if (static_cast<const CQV_MivoObjectGroupText*>(child)->m_TextKind != 2)
            return false;
        for (const CQV_MivoObject* held : m_Children)
            if (held->m_Type == kMivoTypeText)
                return false;
        return true;
    }
    case kMivoTypeBase:
    case kMivoTypeGroup:
    case kMivoTypeFolder:
    case kMivoTypeRoot:
    case kMivoTypeCanvas:
        return true;
    default:
        // Leaves neither draw nor delete children.
        return false;
    }
}

bool CQV_MivoObject::InsertChild(CQV_MivoObject* child, int64_t index)
{
    if (!CanHoldChild(child))
        return false;
    // Every path that lists a child also makes this its parent: only then can it be here.
    if (child->m_pParent == this && GetChildIndex(child) >= 0)
        return true;
    // One parent at a time: a child still held elsewhere is detached there first,
    // keeping its place on the page, so no two parents ever hold it.
    if (child->m_pParent && child->m_pParent != this)
        child->m_pParent->RemoveChild(child, false, nullptr);
    if (m_Type != kMivoTypeFolder && m_Type != kMivoTypeRoot)
        child->SetLayerColor(m_LayerColor);
    if (index < 0)
        index = 0;
    const bool takesBounds = !child->IsContainer() || !child->m_Children.empty();
    // Adding to children whose bounds are all current only grows ours: unite the
    // child in rather than walk every child again, which made building a page of N
    // objects take N*N steps. The child's own subtree is brought up to date first,
    // while it has no parent yet to be marked.
    // Inserting elsewhere (clips go in at the front) only grows them too.
    const bool grow = takesBounds && ChildBoundsCurrent();
    // Within a bounds batch this object is measured once when the batch ends: replacing
    // many children one by one measured it over all its children for each of them.
    const bool deferred = takesBounds && !grow && Mivo_BoundsBatch::Active();
    if ((grow || deferred) && !child->m_Children.empty() && !child->ChildBoundsCurrent())
        child->UpdateBoundsFromChildren();
    child->SetParent(this);
    child->SetPageRecursive(m_pPage);
    if (index < static_cast<int64_t>(m_Children.size()))
        m_Children.insert(m_Children.begin() + index, child);
    else
        m_Children.push_back(child);
    if (m_pPage)
        m_pPage->NoteObjectInserted(child);
    if (grow) {
        GrowBoundsBy(child);
        m_ChildBoundsCount = m_Children.size();
        m_pChildBoundsLast = m_Children.back();
        GrowBoundsUpward();
    } else if (deferred) {
        NoteBoundsChanged();
        Mivo_BoundsBatch::Defer(this);
    } else if (takesBounds) {
        if (!IsZero(m_NodeBounds) && m_Children.size() >= 2) {
            if (!IsZero(child->m_NodeBounds)) {
                Unite(m_NodeBounds, child->m_NodeBounds);
                Unite(m_Bounds, child->m_Bounds);
            }
        } else {
            m_NodeBounds = child->m_NodeBounds;
            m_Bounds = child->m_Bounds;
        }
        // Children whose rectangles are current are taken as they are, not walked again:
        // each insert measured the whole subtree below this object.
        UpdateBoundsAfterChildren();
        UpdateParentBoundsUpward();
    } else if (!IsZero(child->m_NodeBounds)) {
        // An empty container keeps stale rectangles that a later full recompute takes in.
        NoteBoundsChanged();
    }
    Invalidate();
    return true;
}

bool CQV_MivoObject::RemoveFromParent()
{
    if (!m_pParent)
        return false;
    return m_pParent->RemoveChild(this, false, nullptr);
}

bool CQV_MivoObject::RemoveChild(CQV_MivoObject* child, bool deleteIt, int64_t* outIndex)
{
    if (!child)
        return false;
    auto it = std::find(m_Children.begin(), m_Children.end(), child);
    if (it != m_Children.end()) {
        if (outIndex)
            *outIndex = it - m_Children.begin();
        return RemoveChildAt(static_cast<size_t>(it - m_Children.begin()), deleteIt);
    }
    NoteBoundsChanged();
    Invalidate();
    UpdateParentBounds();
    return true;
}

bool CQV_MivoObject::RemoveChildNear(CQV_MivoObject* child, int64_t position, bool deleteIt)
{
    // Replacing children of a page of thousands searched them all twice for each.
    if (child && position >= 0 && static_cast<size_t>(position) < m_Children.size() &&
        m_Children[static_cast<size_t>(position)] == child)
        return RemoveChildAt(static_cast<size_t>(position), deleteIt);
    return RemoveChild(child, deleteIt, nullptr);
}

bool CQV_MivoObject::RemoveChildAt(size_t position, bool deleteIt)
{
    CQV_MivoObject* child = m_Children[position];
    // A child well inside the others leaves every rectangle as it was: measuring
    // this object and its ancestors again walked all of their children.
    const bool boundsStay = BoundsStayWithout(child);
    m_Children.erase(m_Children.begin() + static_cast<std::ptrdiff_t>(position));
    TreeDropRemovedChild(child, deleteIt);
    if (boundsStay) {
        m_ChildBoundsCount = m_Children.size();
        m_pChildBoundsLast = m_Children.back();
        Invalidate();
        return true;
    }
    Invalidate();
    MeasureAfterRemoval();
    return true;
}

void CQV_MivoObject::RemoveChildren(const std::vector<CQV_MivoObject*>& children, bool deleteThem)
{
    if (std::all_of(children.begin(), children.end(), [](const CQV_MivoObject* c) { return !c; }))
        return;
    // The children at the end of the list, in its order (a group given back the objects
    // its ungroup appended, or emptied whole): they leave as the search below would take
    // them, without sorting and searching tens of thousands of pointers.
    if (!children.empty() && children.size() <= m_Children.size() &&
        std::equal(children.begin(), children.end(), m_Children.end() - static_cast<std::ptrdiff_t>(children.size()))) {
        std::vector<CQV_MivoObject*> removed(m_Children.end() - static_cast<std::ptrdiff_t>(children.size()),
                                             m_Children.end());
        m_Children.resize(m_Children.size() - children.size());
        // Each child's parent pointer is asked for a few children ahead.
        for (size_t k = 0; k < removed.size(); ++k) {
            if (k + kMivoPrefetchAhead < removed.size()) {
                __builtin_prefetch(removed[k + kMivoPrefetchAhead]);
                __builtin_prefetch(&removed[k + kMivoPrefetchAhead]->m_pParent);
            }
            TreeDropRemovedChild(removed[k], deleteThem);
        }
        Invalidate();
        MeasureAfterRemoval();
        return;
    }
    // One find and erase per child cost the length of a long child list each time.
    // Listed twice, a child is looked for twice, as two calls would.
    // A sorted list: a search in it is far cheaper than a hash lookup for every child of
    // a long list that keeps most of its children.
    std::vector<std::pair<const CQV_MivoObject*, size_t>> listed;
    listed.reserve(children.size());
    for (const CQV_MivoObject* c : children)
        listed.emplace_back(c, 1);
    std::sort(listed.begin(), listed.end());
    size_t distinct = 0;
    for (size_t i = 0; i < listed.size(); ++i) {
        if (distinct > 0 && listed[distinct - 1].first == listed[i].first)
            ++listed[distinct - 1].second;
        else
            listed[distinct++] = listed[i];
    }
    listed.resize(distinct);
    // A bit for each listed pointer's hash sends most kept children past the search.
    std::bitset<4096> maybe;
    auto bit = [](const CQV_MivoObject* c) { return (reinterpret_cast<uintptr_t>(c) >> 4) % 4096; };
    for (const auto& entry : listed)
        maybe.set(bit(entry.first));
    std::vector<CQV_MivoObject*> removed;
    auto kept = std::remove_if(m_Children.begin(), m_Children.end(), [&](CQV_MivoObject* c) {
        if (!maybe.test(bit(c)))
            return false;
        auto it = std::lower_bound(listed.begin(), listed.end(), static_cast<const CQV_MivoObject*>(c),
                                   [](const auto& entry, const CQV_MivoObject* key) { return entry.first < key; });
        if (it == listed.end() || it->first != c || it->second == 0)
            return false;
        --it->second;
        removed.push_back(c);
        return true;
    });
    m_Children.erase(kept, m_Children.end());
    for (CQV_MivoObject* child : removed)
        TreeDropRemovedChild(child, deleteThem);
    for (const CQV_MivoObject* c : children)
        if (c)
            Invalidate();
    MeasureAfterRemoval();
}

void Mivo_RemovePlacedChildren(CQV_MivoObject* parent, const std::vector<CQV_MivoObject*>& children)
{
    if (!parent)
        return;
    // The children's ancestors are the parent's line: one look at it serves them all.
    double m[9];
    parent->GetWorldTransform(m);
    const bool was = std::exchange(t_ChildrenPlaced, Mivo_MatrixIsIdentity(m));
    parent->RemoveChildren(children, false);
    t_ChildrenPlaced = was;
}

void CQV_MivoObject::RemoveAllChildren(bool deleteThem)
{
    double m[9];
    Mivo_MatrixIdentity(m);
    if (!m_Children.empty())
        m_Children.front()->GetAncestorsTransform(m);
    if (deleteThem)
        for (const CQV_MivoObject* child : m_Children)
            ForgetBeforeDelete(child);
    std::vector<CQV_MivoObject*> children;
    children.swap(m_Children);
    for (CQV_MivoObject* child : children) {
        child->m_pParent = nullptr;
        if (deleteThem)
            delete child;
        else
            child->ApplyMatrix(m, kMivoXfStore);  // taken with the first child still attached
    }
    NoteBoundsChanged();
    Invalidate();
    UpdateParentBounds();
}

void CQV_MivoObject::RemoveEmptyContainers(bool deleteThem)
{
    const std::vector<CQV_MivoObject*> children = m_Children;
    for (CQV_MivoObject* child : children) {
        if (!child->IsContainer())
            continue;
        if (child->m_Children.empty())
            RemoveChild(child, deleteThem, nullptr);
        else
            child->RemoveEmptyContainers(deleteThem);
    }
}

int64_t CQV_MivoObject::GetChildIndex(const CQV_MivoObject* child) const
{
    if (!child)
        return -1;
    return IndexOf(child);
}

CQV_MivoObject* CQV_MivoObject::GetChild(int64_t index) const
{
    if (index < 0 || index >= static_cast<int64_t>(m_Children.size()))
        return nullptr;
    return m_Children[static_cast<size_t>(index)];
}

CQV_MivoObject* CQV_MivoObject::FindChildById(uint64_t id, int64_t* outIndex) const
{
    for (size_t i = 0; i < m_Children.size(); ++i) {
        if (m_Children[i]->m_UniqueId == id) {
            if (outIndex)
                *outIndex = static_cast<int64_t>(i);
            return m_Children[i];
        }
    }
    return nullptr;
}

int64_t CQV_MivoObject::IndexOf(const CQV_MivoObject* child) const
{
    auto it = std::find(m_Children.begin(), m_Children.end(), child);
    return it == m_Children.end() ? -1 : static_cast<int64_t>(it - m_Children.begin());
}

// ---------------------------------------------------------------- visible point counts

int64_t CQV_MivoObject::CountVisiblePoints() { return GetVisiblePathList()->GetPointCount(); }

int64_t CQV_MivoObject::CountVisibleAnchors()
{
    int64_t n = 0;
    for (const CQV_MivoSubPath* sp : GetVisiblePathList()->SubPaths())
        for (const CQV_MivoPoint* p : sp->m_Points)
            n += p->IsAnchor() ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------- walks

CQV_MivoObject* CQV_MivoObject::GetLayer() const
{
    if (!m_pParent || m_pParent->m_Type == kMivoTypeRoot)
        return nullptr;
    CQV_MivoObject* p = m_pParent;
    while (p->m_pParent && p->m_pParent->m_Type != kMivoTypeRoot)
        p = p->m_pParent;
    return p;
}

CQV_MivoObject* CQV_MivoObject::GetLayerOfGrouped() const
{
    if (!m_pParent || !m_pParent->IsGroup())
        return nullptr;
    return GetLayer();
}

CQV_MivoObject* CQV_MivoObject::GetTopObject()
{
    CQV_MivoObject* p = this;
    while (p->m_pParent && p->m_pParent->m_Type != kMivoTypeRoot)
        p = p->m_pParent;
    return p;
}

CQV_MivoObject* CQV_MivoObject::GetFolder() const
{
    for (CQV_MivoObject* p = m_pParent; p; p = p->m_pParent)
        if (p->m_Type == kMivoTypeFolder)
            return p;
    return nullptr;
}

int64_t CQV_MivoObject::GetDepth() const
{
    int64_t depth = 0;
    for (const CQV_MivoObject* p = m_pParent; p && p->m_Type != kMivoTypeRoot; p = p->m_pParent)
        ++depth;
    return depth;
}

void CQV_MivoObject::SetPageRecursive(CQV_MivoPage* page)
{
    m_pPage = page;
    for (CQV_MivoObject* child : m_Children)
        child->SetPageRecursive(page);
}

void CQV_MivoObject::SetExpanded(bool expanded) { m_Expanded = m_Type == kMivoTypeText ? false : expanded; }

void CQV_MivoObject::SetLayerColor(const CQV_Color& colour)
{
    if (m_LayerColor != colour) {
        m_LayerColor = colour;
        Mivo_AddModifyCount(1);
    }
    if (m_Type != kMivoTypeFolder)
        for (CQV_MivoObject* child : m_Children)
            child->SetLayerColor(colour);
}

void CQV_MivoObject::SetStateRecursive(int32_t value)
{
    m_State = value;
    for (CQV_MivoObject* child : m_Children)
        child->SetStateRecursive(value);
}

CQV_MivoObject* CQV_MivoObject::GetPrevSibling(int64_t* outIndex) const
{
    if (outIndex)
        *outIndex = 0;
    if (!m_pParent)
        return nullptr;
    const int64_t i = m_pParent->IndexOf(this);
    if (i <= 0)
        return nullptr;
    if (outIndex)
        *outIndex = i - 1;
    return m_pParent->m_Children[static_cast<size_t>(i - 1)];
}

CQV_MivoObject* CQV_MivoObject::GetNextSibling(int64_t* outIndex) const
{
    if (!m_pParent)
        return nullptr;
    const int64_t i = m_pParent->IndexOf(this);
    if (outIndex)
        *outIndex = i;
    if (i < 0 || i + 1 >= static_cast<int64_t>(m_pParent->m_Children.size()))
        return nullptr;
    return m_pParent->m_Children[static_cast<size_t>(i + 1)];
}

bool CQV_MivoObject::GetTextOnPathPair(CQV_MivoObject** text, CQV_MivoObject** other) const
{
    // The text kind lives in the text classes; a text whose path object is set runs on a path.
    auto onPath = [](const CQV_MivoObject* o) { return o->m_Type == kMivoTypeText && o->m_pTextPathObject; };
    if (IsGroup() && m_Children.size() == 2) {
        for (int i = 0; i < 2; ++i) {
            if (onPath(m_Children[static_cast<size_t>(i)])) {
                if (text)
                    *text = m_Children[static_cast<size_t>(i)];
                if (other)
                    *other = m_Children[static_cast<size_t>(1 - i)];
                return true;
            }
        }
    }
    if (text)
        *text = nullptr;
    if (other)
        *other = nullptr;
    return false;
}

void CQV_MivoObject::CollectLeaves(std::vector<CQV_MivoObject*>& out, int flags)
{
    if (m_Children.empty()) {
        if ((flags & 2) && m_Locked)
            return;
        if ((flags & 1) && !IsVisible())
            return;
        out.push_back(this);
        return;
    }
    for (CQV_MivoObject* child : m_Children)
        child->CollectLeaves(out, flags);
}

void CQV_MivoObject::CollectAncestors(std::vector<CQV_MivoObject*>& out) const
{
    for (CQV_MivoObject* p = m_pParent; p; p = p->m_pParent)
        out.push_back(p);
}

double CQV_MivoObject::GetParentX() const { return m_pParent ? m_pParent->GetX() : 0.0; }
double CQV_MivoObject::GetParentY() const { return m_pParent ? m_pParent->GetY() : 0.0; }

// ---------------------------------------------------------------- object lists

bool Mivo_GetObjectsBounds(const std::vector<CQV_MivoObject*>& objects, CQV_Rect<double>& out)
{
    out = CQV_Rect<double>();
    if (objects.empty())
        return false;
    bool first = true;
    for (const CQV_MivoObject* o : objects) {
        if (!o || IsZero(o->m_Bounds))
            continue;
        if (first)
            out = o->m_Bounds;
        else
            Unite(out, o->m_Bounds);
        first = false;
    }
    const double u = Mivo_UnitsPerInch;
    out = CQV_Rect<double>(out.left / u, out.top / u, out.right / u, out.bottom / u);
    return true;
}

void Mivo_RemoveNullObjects(std::vector<CQV_MivoObject*>& objects)
{
    objects.erase(std::remove(objects.begin(), objects.end(), nullptr), objects.end());
}

void Mivo_DeleteObjects(std::vector<CQV_MivoObject*>& objects)
{
    for (CQV_MivoObject* o : objects)
        delete o;
    objects.clear();
}

void Mivo_SortObjects(std::vector<CQV_MivoObject*>& objects)
{
    std::stable_sort(objects.begin(), objects.end(), [](const CQV_MivoObject* a, const CQV_MivoObject* b) {
        return a->m_OrderNumber < b->m_OrderNumber;
    });
}

/*
 * Keeps the list of picked objects and lets callers query, measure, move, size, rotate, align and
 * distribute them together. An entry in m_Objects stands for its whole subtree: Add drops the
 * entries lying inside a new one, and Remove splits a listed ancestor into the children still
 * selected. Objects carry a selected flag of their own, which a selection built without a page
 * does not touch when it adds or clears. Picked path nodes are held beside the entries in m_Nodes.
 * Stepwise moves, alignment to a given rectangle and distribution refresh the layers before
 * positions are read, place the entries one by one and update effects last. CaptureIds and
 * RestoreIds carry the list and the text cursor across a change by object id instead of by
 * pointer.
 */
#include "app/document/CQV_MivoSelection.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoRect_p.h"

namespace {

// The walk starts at the parent, so an object is not its own descendant. Add relies on this to
// keep the entry it has just pushed. A null object gives false.
bool IsDescendantOf(const CQV_MivoObject* o, const CQV_MivoObject* ancestor)
{
    for (const CQV_MivoObject* p = o ? o->m_pParent : nullptr; p; p = p->m_pParent)
        if (p == ancestor)
            return true;
    return false;
}

bool IsTextOnPathPair(const CQV_MivoObject* o)
{
    CQV_MivoObject* text = nullptr;
    CQV_MivoObject* other = nullptr;
    return o->GetTextOnPathPair(&text, &other);
}

// Subfolders are counted through recursion but with report off, so outLast names only a direct
// child of the outermost folder. A folder holding just a subfolder with one object therefore
// returns 1 and leaves outLast as the caller set it. Groups count as one object and are not
// entered.
int64_t CountInFolder(const CQV_MivoObject* folder, CQV_MivoObject** outLast, bool report)
{
    int64_t n = 0;
    for (CQV_MivoObject* c : folder->m_Children) {
        if (c->m_Type == kMivoTypeFolder) {
            n += CountInFolder(c, outLast, false);
        } else {
            ++n;
            if (report && outLast)
                *outLast = c;
        }
    }
    return n;
}

constexpr int kXf = kMivoXfStore | kMivoXfNoParentBounds;  // 36

// Each object takes the step and its own bounds; their ancestors are measured once
// after all of them rather than once per object.
template <class Step>
void TransformEach(const std::vector<CQV_MivoObject*>& objects, Step step)
{
    // The batch has to live across the whole loop. It ends when the function returns, after the
    // last UpdateBounds.
    Mivo_BoundsBatch batch;
    for (CQV_MivoObject* o : objects) {
        step(o);
        o->UpdateBounds();
    }
}

} // namespace

namespace {
// The add flag is handed on as bForce, so with it set hidden objects are taken too; locked ones
// are still refused by Add. Toggling is off, so an object already selected stays selected.
void AddToSelection(CQV_MivoSelection* selection, CQV_MivoObject* object, bool add)
{
    if (selection)
        selection->Add(object, false, add);
}
} // namespace

// Without a page the selection is detached: it is a plain list whose additions do not mark the
// objects. The hook is global and set by the first selection built; later ones leave it as it is.
CQV_MivoSelection::CQV_MivoSelection(CQV_MivoPage* page) : m_bDetached(page == nullptr), m_pPage(page)
{
    // The page-level walks of the object tree add through this hook.
    if (!g_MivoSelectionAdd)
        g_MivoSelectionAdd = AddToSelection;
}

// ---------------------------------------------------------------- membership

void CQV_MivoSelection::Add(CQV_MivoObject* object, bool bToggle, bool bForce)
{
    // A locked object is refused even with bForce, which overrides only the visibility test below.
    if (!object || object->IsLocked())
        return;
    if (!object->IsVisible() && !bForce)
        return;
    // Remove succeeds only for an object that reads as selected, so a toggle either ends here as a
    // deselection or goes on as a normal add.
    if (bToggle && Remove(object))
        return;
    if (object->IsSelected())
        return;
    // The flag test above cannot catch entries of a detached selection, since they are not marked
    // on adding. The list itself has to be searched for duplicates.
    if (Contains(object))
        return;
    m_Objects.push_back(object);
    if (!m_bDetached)
        object->SetSelected(true, true);
    // Since the new entry stands for its subtree, entries below it would otherwise be transformed
    // twice, once through it and once by themselves.
    m_Objects.erase(std::remove_if(m_Objects.begin(), m_Objects.end(),
                                   [object](CQV_MivoObject* e) { return IsDescendantOf(e, object); }),
                    m_Objects.end());
}

// Add without the list search and without the sweep for descendants, so the cost does not grow
// with the selection. The caller must make sure that the object is neither above nor below an
// existing entry and, for a detached selection, that it is not listed already.
void CQV_MivoSelection::AddUnrelated(CQV_MivoObject* object)
{
    if (!object || object->IsLocked() || !object->IsVisible() || object->IsSelected())
        return;
    m_Objects.push_back(object);
    if (!m_bDetached)
        object->SetSelected(true, true);
}

// Drops the entry of the object itself and those below it, leaving selected flags alone. The
// parent chain of every entry is followed, so the entries and their ancestors must still be alive
// when this is called.
void CQV_MivoSelection::ForgetSubtree(const CQV_MivoObject* object)
{
    m_Objects.erase(std::remove_if(m_Objects.begin(), m_Objects.end(),
                                   [object](const CQV_MivoObject* e) {
                                       for (const CQV_MivoObject* p = e; p; p = p->m_pParent)
                                           if (p == object)
                                               return true;
                                       return false;
                                   }),
                    m_Objects.end());
}

// Handles an object that is covered by a selected ancestor as well as one listed directly. Take
// group P holding group G and object C, G holding A and B, all flagged and only P listed. Removing
// A unflags it, then G is unflagged and B is listed, then P is unflagged, its entry goes and C is
// listed. The result is B and C.
bool CQV_MivoSelection::Remove(CQV_MivoObject* object)
{
    if (!object || !object->IsSelected())
        return false;
    // The object is unflagged before its parents are visited, or the loop below would list it
    // again as a selected child.
    object->SetSelected(false, true);
    for (CQV_MivoObject* parent = object->m_pParent; parent; parent = parent->m_pParent) {
        if (!parent->IsSelected())
            continue;
        // Going upwards, each ancestor is unflagged before its own parent's children are scanned,
        // so a group that was just split is not listed whole again.
        parent->SetSelected(false, false);
        auto it = std::find(m_Objects.begin(), m_Objects.end(), parent);
        if (it != m_Objects.end())
            m_Objects.erase(it);
        for (CQV_MivoObject* c : parent->m_Children)
            if (c->IsSelected())
                m_Objects.push_back(c);
    }
    // Finds something only when the object had an entry of its own; if an ancestor covered it, the
    // loop has done the work.
    auto it = std::find(m_Objects.begin(), m_Objects.end(), object);
    if (it != m_Objects.end())
        m_Objects.erase(it);
    return true;
}

// Nodes are dropped together with the objects they were picked on. A detached selection empties
// its list without changing the flags of the objects.
void CQV_MivoSelection::Clear()
{
    Mivo_ClearSelectedNodes(&m_Nodes);
    if (!m_bDetached)
        for (CQV_MivoObject* o : m_Objects)
            o->SetSelected(false, true);
    m_Objects.clear();
}

bool CQV_MivoSelection::Contains(const CQV_MivoObject* object) const
{
    return std::find(m_Objects.begin(), m_Objects.end(), object) != m_Objects.end();
}

// Appends to out without clearing it and empties the list, but leaves the objects flagged as
// selected. Whoever takes the entries has to deal with those flags.
void CQV_MivoSelection::TakeEntries(std::vector<CQV_MivoObject*>& out)
{
    out.insert(out.end(), m_Objects.begin(), m_Objects.end());
    m_Objects.clear();
}

// Lists an object without looking at its locked, visible or selected state, without flagging it
// and without removing entries inside it. Only duplicates and null are turned away.
void CQV_MivoSelection::AddEntry(CQV_MivoObject* object, bool bClearFirst)
{
    if (!object || Contains(object))
        return;
    if (bClearFirst)
        Clear();
    m_Objects.push_back(object);
}

CQV_MivoObject* CQV_MivoSelection::GetAt(int64_t index) const
{
    return index >= 0 && index < GetCount() ? m_Objects[static_cast<size_t>(index)] : nullptr;
}

// Counts what folders contain instead of the folders, while a group counts as one. outLast is
// written only when an object is reported, so callers set it to null first and must allow for a
// count of 1 with null still in it.
int64_t CQV_MivoSelection::CountObjects(CQV_MivoObject** outLast) const
{
    int64_t n = 0;
    for (CQV_MivoObject* o : m_Objects) {
        if (o->m_Type == kMivoTypeFolder) {
            n += CountInFolder(o, outLast, true);
        } else {
            ++n;
            if (outLast)
                *outLast = o;
        }
    }
    return n;
}

// The page renumbers its objects first, because the sort goes by m_OrderNumber. A detached
// selection sorts by the numbers the objects already have. Equal numbers keep their selection
// order.
void CQV_MivoSelection::SortByNumber()
{
    if (!m_bDetached && m_pPage)
        m_pPage->NumberObjects();
    std::stable_sort(m_Objects.begin(), m_Objects.end(),
                     [](const CQV_MivoObject* a, const CQV_MivoObject* b) { return a->m_OrderNumber < b->m_OrderNumber; });
}

// Searches children before the object itself and stops at the first one hidden or locked. That
// object and its ancestors up to and including stop are unflagged, so no group above it keeps
// reading as selected; with a null stop the walk goes to the root. Only flags change, not the
// entry list.
bool CQV_MivoSelection::DeselectFirstHiddenOrLocked(CQV_MivoObject* object, CQV_MivoObject* stop)
{
    if (!object)
        return false;
    for (CQV_MivoObject* c : object->m_Children)
        if (DeselectFirstHiddenOrLocked(c, stop))
            return true;
    if (object->IsVisible() && !object->IsLocked())
        return false;
    object->SetSelected(false, false);
    for (CQV_MivoObject* p = object->m_pParent; p; p = p->m_pParent) {
        p->SetSelected(false, false);
        if (p == stop)
            break;
    }
    return true;
}

// The object passed in is not tested itself, only what lies below it. A selected child is taken
// whole and not searched further, so no result lies inside another.
void CQV_MivoSelection::CollectTopmostSelected(CQV_MivoObject* object, std::vector<CQV_MivoObject*>& out)
{
    if (!object)
        return;
    for (CQV_MivoObject* c : object->m_Children) {
        if (c->IsSelected())
            out.push_back(c);
        else
            CollectTopmostSelected(c, out);
    }
}

// ---------------------------------------------------------------- queries

CQV_MivoObject* CQV_MivoSelection::GetSingleText() const
{
    CQV_MivoObject* last = nullptr;
    // The count can be 1 with last still null, when the single object sits in a nested folder.
    if (CountObjects(&last) != 1 || !last)
        return nullptr;
    if (last->m_Type == kMivoTypeText)
        return last;
    // For text on a path, the pair is one group of two children and the text may be either of
    // them.
    if (last->m_Type == kMivoTypeGroupPath && last->m_Children.size() == 2) {
        if (last->m_Children[0]->m_Type == kMivoTypeText)
            return last->m_Children[0];
        if (last->m_Children[1]->m_Type == kMivoTypeText)
            return last->m_Children[1];
    }
    return nullptr;
}

CQV_MivoObject* CQV_MivoSelection::GetSingleContour() const
{
    return m_Objects.size() == 1 && m_Objects[0]->HasSingleSubPath() ? m_Objects[0] : nullptr;
}

// Counts a single entry of any type as multiple when it has at least two children;
// IsMultipleOrGroup accepts that only for a group.
bool CQV_MivoSelection::IsMultiple() const
{
    return m_Objects.size() >= 2 || (m_Objects.size() == 1 && m_Objects[0]->m_Children.size() >= 2);
}

bool CQV_MivoSelection::IsMultipleOrGroup() const
{
    return m_Objects.size() >= 2 ||
           (m_Objects.size() == 1 && m_Objects[0]->m_Type == kMivoTypeGroup && m_Objects[0]->m_Children.size() >= 2);
}

bool CQV_MivoSelection::IsSingleGroupOrText() const
{
    // The first test must stay on the left: it guarantees that there is exactly one entry before
    // m_Objects[0] is read.
    return IsSingleGroupOrTextAny() && !IsTextOnPathPair(m_Objects[0]);
}

bool CQV_MivoSelection::IsSingleGroupOrTextAny() const
{
    return m_Objects.size() == 1 && (m_Objects[0]->m_Type == kMivoTypeGroup || m_Objects[0]->m_Type == kMivoTypeText);
}

// Sums over the entries and stops once a second sub path is found, so a long selection is rarely
// walked to its end.
bool CQV_MivoSelection::HasSeveralSubPaths() const
{
    int64_t n = 0;
    for (CQV_MivoObject* o : m_Objects) {
        n += o->CountSubPaths(true);
        if (n > 1)
            return true;
    }
    return false;
}

CQV_MivoObject* CQV_MivoSelection::GetFirstImage() const
{
    for (CQV_MivoObject* o : m_Objects)
        if (o->m_Type == kMivoTypeImage)
            return o;
    return nullptr;
}

// An empty selection answers false. The explicit test is needed because all_of is true for an
// empty range; the two text queries below do the same.
bool CQV_MivoSelection::IsAllImages() const
{
    return !m_Objects.empty() &&
           std::all_of(m_Objects.begin(), m_Objects.end(), [](CQV_MivoObject* o) { return o->m_Type == kMivoTypeImage; });
}

bool CQV_MivoSelection::IsAllText() const
{
    return !m_Objects.empty() && std::all_of(m_Objects.begin(), m_Objects.end(), [](CQV_MivoObject* o) {
               return o->m_Type == kMivoTypeText || IsTextOnPathPair(o);
           });
}

bool CQV_MivoSelection::IsAllTextOnPath() const
{
    return !m_Objects.empty() && std::all_of(m_Objects.begin(), m_Objects.end(), IsTextOnPathPair);
}

// Compares m_OrderNumber as it stands and does not renumber the page as SortByNumber does, so the
// numbers must be current. On a tie the earlier entry wins. An object without a layer is returned
// itself.
CQV_MivoObject* CQV_MivoSelection::GetLowestLayer() const
{
    if (m_Objects.empty())
        return nullptr;
    CQV_MivoObject* lowest = m_Objects[0];
    for (CQV_MivoObject* o : m_Objects)
        if (o->m_OrderNumber < lowest->m_OrderNumber)
            lowest = o;
    CQV_MivoObject* layer = lowest->GetLayerOfGrouped();
    return layer ? layer : lowest;
}

// The most recently listed entry decides: a folder is its own answer, anything else gives the
// folder it lies in.
CQV_MivoObject* CQV_MivoSelection::GetCurrentFolder() const
{
    if (m_Objects.empty())
        return nullptr;
    CQV_MivoObject* last = m_Objects.back();
    return last->m_Type == kMivoTypeFolder ? last : last->GetFolder();
}

// ---------------------------------------------------------------- bounds

void CQV_MivoSelection::ComputeBounds(CQV_Rect<double>& out, int flags) const
{
    out = CQV_Rect<double>();
    bool first = true;
    for (const CQV_MivoObject* o : m_Objects) {
        const CQV_Rect<double>& b = o->m_Bounds;
        // Empty bounds are left out, since uniting them would stretch the result to the origin.
        if (mivo_rect::IsZero(b))
            continue;
        if (first) {
            out = b;
            first = false;
            // Flag 1 asks for the first non-empty bounds only, not necessarily those of the first
            // entry.
            if (flags & 1)
                return;
            continue;
        }
        mivo_rect::Unite(out, b);
    }
}

// Scales the stored object bounds down by 96, so an edge stored at 192 is returned as 2. The
// position, size and centre getters below go through here and share that scale.
void CQV_MivoSelection::GetBounds(CQV_Rect<double>& out, int flags) const
{
    ComputeBounds(out, flags);
    out.left /= 96.0;
    out.top /= 96.0;
    out.right /= 96.0;
    out.bottom /= 96.0;
}

void CQV_MivoSelection::GetPosition(double* x, double* y) const
{
    CQV_Rect<double> r;
    GetBounds(r, 0);
    *x = r.left;
    *y = r.top;
}

double CQV_MivoSelection::GetX() const
{
    double x = 0, y = 0;
    GetPosition(&x, &y);
    return x;
}

double CQV_MivoSelection::GetY() const
{
    double x = 0, y = 0;
    GetPosition(&x, &y);
    return y;
}

void CQV_MivoSelection::GetSize(double* w, double* h) const
{
    CQV_Rect<double> r;
    GetBounds(r, 0);
    *w = r.right - r.left;
    *h = r.bottom - r.top;
}

double CQV_MivoSelection::GetWidth() const
{
    double w = 0, h = 0;
    GetSize(&w, &h);
    return w;
}

double CQV_MivoSelection::GetHeight() const
{
    double w = 0, h = 0;
    GetSize(&w, &h);
    return h;
}

void CQV_MivoSelection::GetCenter(double* x, double* y) const
{
    CQV_Rect<double> r;
    GetBounds(r, 0);
    *x = r.left + (r.right - r.left) / 2.0;
    *y = r.top + (r.bottom - r.top) / 2.0;
}

// Starts from an inverted rectangle so that the first real bounds replace it when united. If no
// object yields bounds, out still holds that inverted rectangle, so the result must be checked
// before out is used.
bool CQV_MivoSelection::GetVisualBounds(CQV_Rect<double>& out) const
{
    out = CQV_Rect<double>(999999, 999999, -999999, -999999);
    bool any = false;
    for (CQV_MivoObject* o : m_Objects) {
        CQV_Rect<double> b;
        if (!o->GetBoundsInches(b))
            continue;
        mivo_rect::Unite(out, b);
        any = true;
    }
    return any;
}

// ---------------------------------------------------------------- refresh and state

std::vector<CQV_MivoObject*> CQV_MivoSelection::Layers() const
{
    std::vector<CQV_MivoObject*> layers;
    for (CQV_MivoObject* o : m_Objects) {
        CQV_MivoObject* layer = o->GetLayer();
        layers.push_back(layer ? layer : o);
    }
    // Sorting by address only serves to bring equal pointers together for unique. The list is
    // therefore in no drawing or selection order, and callers must not depend on one.
    std::sort(layers.begin(), layers.end());
    layers.erase(std::unique(layers.begin(), layers.end()), layers.end());
    return layers;
}

void CQV_MivoSelection::SetStateAll(int32_t state)
{
    for (CQV_MivoObject* o : m_Objects)
        o->SetStateRecursive(state);
}

void CQV_MivoSelection::UpdateLayers(int flags)
{
    for (CQV_MivoObject* layer : Layers())
        layer->RefreshGeometry(flags);
}

void CQV_MivoSelection::FlattenLayers()
{
    for (CQV_MivoObject* layer : Layers())
        layer->PushTransformToChildren();
}

// Takes the layers in selection order and skips one that is the same as for the entry before:
// entries on layers A, A, B give two bakes. The matrix passed is the identity, so no further
// transform is added.
void CQV_MivoSelection::BakeLayers(int flags)
{
    double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    CQV_MivoObject* previous = nullptr;
    for (CQV_MivoObject* o : m_Objects) {
        CQV_MivoObject* layer = o->GetLayer();
        if (!layer)
            layer = o;
        if (layer == previous)
            continue;
        previous = layer;
        layer->BakeTransform(id, flags);
    }
}

void CQV_MivoSelection::ApplyPerspectiveAll(const double* m, int flags)
{
    for (CQV_MivoObject* o : m_Objects)
        o->ApplyPerspective(m, flags);
}

void CQV_MivoSelection::RefreshTransformAll()
{
    for (CQV_MivoObject* o : m_Objects)
        o->RefreshTransform(0);
}

void CQV_MivoSelection::ApplyToChildrenGeometryAll()
{
    for (CQV_MivoObject* o : m_Objects)
        o->ApplyToChildrenGeometry();
}

void CQV_MivoSelection::CommitTransformToChildrenAll()
{
    for (CQV_MivoObject* o : m_Objects)
        o->CommitTransformToChildren();
}

// Appends to out, and objects that give no copy are passed over, so out need not match the
// selection one to one.
void CQV_MivoSelection::CreateGroupCopies(std::vector<CQV_MivoObject*>& out)
{
    for (CQV_MivoObject* o : m_Objects)
        if (CQV_MivoObject* copy = o->CreateGroupCopy())
            out.push_back(copy);
}

void CQV_MivoSelection::SetVisibleAll(bool visible)
{
    for (CQV_MivoObject* o : m_Objects)
        o->SetVisible(visible);
}

void CQV_MivoSelection::SetLockedAll(bool locked)
{
    for (CQV_MivoObject* o : m_Objects)
        o->SetLocked(locked);
}

// ---------------------------------------------------------------- undo ids

void CQV_MivoSelection::CaptureIds(bool bAfter)
{
    // Ids are stored instead of pointers, so that RestoreIds can look the objects up again even if
    // they have been recreated in between.
    std::vector<int64_t>& ids = bAfter ? m_AfterIds : m_BeforeIds;
    ids.clear();
    for (CQV_MivoObject* o : m_Objects)
        ids.push_back(static_cast<int64_t>(o->m_UniqueId));
    (bAfter ? m_bAfterTextCursor : m_bBeforeTextCursor) = m_bTextCursor;
    int64_t* range = bAfter ? m_AfterTextRange : m_BeforeTextRange;
    // A start of -1 means that no single text was selected, and RestoreIds then leaves text
    // cursors alone. The cast below holds because GetSingleText returns only objects of the text
    // type.
    range[0] = range[1] = -1;
    if (const CQV_MivoObject* single = GetSingleText()) {
        const auto* text = static_cast<const CQV_MivoObjectGroupText*>(single);
        range[0] = text->m_Cursor;
        range[1] = text->m_SelectionEnd;
    }
}

// Adds the captured objects to whatever is listed already; nothing is cleared first. Ids that no
// longer resolve, and objects now locked or hidden, are dropped silently. The captured ids and
// range are used up, so restoring the same side again needs a new CaptureIds.
void CQV_MivoSelection::RestoreIds(bool bAfter)
{
    if (m_bDetached || !m_pPage)
        return;
    std::vector<int64_t>& ids = bAfter ? m_AfterIds : m_BeforeIds;
    // What Add gives one id after another, in one pass: adding every object of a large
    // page one by one searched the whole selection each time.
    // An object added reads as selected from then on and is passed over by that test; only
    // the entries there before and the few that take their state from another object are
    // kept in a set (one of every object of a large page cost a node each).
    std::unordered_set<const CQV_MivoObject*> entries(m_Objects.begin(), m_Objects.end());
    // Only an added object with children can hold other entries.
    std::unordered_set<const CQV_MivoObject*> added;
    for (int64_t id : ids) {
        CQV_MivoObject* object = m_pPage->FindObjectById(static_cast<uint64_t>(id));
        if (!object || object->IsLocked() || !object->IsVisible() || object->IsSelected() || entries.count(object))
            continue;
        m_Objects.push_back(object);
        object->SetSelected(true, true);
        // Where the flag does not stick, the test above could not recognise the object again, so
        // it goes into the set to keep a repeated id from listing it twice.
        if (!object->IsSelected())
            entries.insert(object);
        if (!object->m_Children.empty())
            added.insert(object);
    }
    // An added object takes the place of the entries inside it.
    if (!added.empty())
        m_Objects.erase(std::remove_if(m_Objects.begin(), m_Objects.end(),
                                       [&](const CQV_MivoObject* e) {
                                           for (const CQV_MivoObject* p = e->m_pParent; p; p = p->m_pParent)
                                               if (added.count(p))
                                                   return true;
                                           return false;
                                       }),
                        m_Objects.end());
    ids.clear();
    int64_t* range = bAfter ? m_AfterTextRange : m_BeforeTextRange;
    if (CQV_MivoObject* single = range[0] >= 0 ? GetSingleText() : nullptr) {
        auto* text = static_cast<CQV_MivoObjectGroupText*>(single);
        const int64_t count = text->GetGlyphCount();
        // The text may be shorter now than when it was captured, so both ends are clamped to the
        // glyph count: 5 and 9 with 7 glyphs become 5 and 7. The start is known to be at least 0
        // here, while the end has to be raised to 0 if it is negative.
        text->m_Cursor = std::min(range[0], count);
        text->m_SelectionEnd = std::min(std::max<int64_t>(range[1], 0), count);
    }
    range[0] = range[1] = -1;
}

// ---------------------------------------------------------------- node selection

void CQV_MivoSelection::SelectAllNodes()
{
    for (CQV_MivoObject* o : m_Objects)
        for (CQV_MivoSubPath* sp : o->GetPathList(4)->SubPaths()) {
            // Point 0 of a closed sub path is passed over. The size test keeps a closed sub path
            // of one point from yielding nothing.
            const size_t start = (sp->m_Closed && sp->m_Points.size() >= 2) ? 1 : 0;
            for (size_t i = start; i < sp->m_Points.size(); ++i)
                if (sp->m_Points[i]->handleVisible)
                    Mivo_SelectNode(&m_Nodes, o, sp->m_Points[i], sp, 2);
        }
}

void CQV_MivoSelection::SelectSubPathNodes(const std::map<CQV_MivoSubPath*, CQV_MivoObject*>& subPaths)
{
    for (const auto& [sp, o] : subPaths) {
        const size_t start = (sp->m_Closed && sp->m_Points.size() >= 2) ? 1 : 0;
        for (size_t i = start; i < sp->m_Points.size(); ++i)
            if (sp->m_Points[i]->handleVisible)
                Mivo_SelectNode(&m_Nodes, o, sp->m_Points[i], sp, 2);
    }
}

void CQV_MivoSelection::SelectNodesInRect(bool bClearFirst, double x, double y, double w, double h)
{
    if (bClearFirst)
        Mivo_ClearSelectedNodes(&m_Nodes);
    // A rectangle dragged to the left or upwards has negative extents and is turned round: x 10
    // with w -4 becomes x 6 with w 4.
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    for (CQV_MivoObject* o : m_Objects) {
        std::vector<CQV_MivoPoint*> nodes;
        o->CollectNodesInRect(nodes, x, y, w, h);
        for (CQV_MivoPoint* n : nodes)
            Mivo_SelectNode(&m_Nodes, o, n, n->owner, 2);
    }
}

// The first entry in selection order with a node at the point wins, and only one node is picked.
// With bClearFirst the old nodes are gone even if nothing is hit.
void CQV_MivoSelection::SelectNodeAt(bool bClearFirst, double x, double y)
{
    if (bClearFirst)
        Mivo_ClearSelectedNodes(&m_Nodes);
    for (CQV_MivoObject* o : m_Objects)
        if (CQV_MivoPoint* n = o->FindNodeAt(1, x, y)) {
            Mivo_SelectNode(&m_Nodes, o, n, n->owner, 0);
            return;
        }
}

// ---------------------------------------------------------------- transforms

void CQV_MivoSelection::SaveTransforms()
{
    // While this is set, MoveTo and SetSize skip refreshing the layers, which they would otherwise
    // do on each call.
    m_bTransforming = true;
    for (CQV_MivoObject* o : m_Objects)
        o->SaveTransform();
}

void CQV_MivoSelection::RestoreTransforms()
{
    Mivo_BoundsBatch batch;
    for (CQV_MivoObject* o : m_Objects)
        o->RestoreTransform(0);
}

// Moves all entries by one common step, so their places relative to each other are kept. With the
// selection at (2, 3), a move to (5, 3) shifts each by (3, 0). The refresh comes before the
// position is read, since the step is derived from it.
bool CQV_MivoSelection::MoveTo(double x, double y)
{
    if (m_Objects.empty())
        return true;
    if (!m_bTransforming)
        UpdateLayers(0);
    double left = 0, top = 0;
    GetPosition(&left, &top);
    const double dx = x - left, dy = y - top;
    TransformEach(m_Objects, [&](CQV_MivoObject* o) { o->Translate(kXf, dx, dy); });
    return true;
}

bool CQV_MivoSelection::MoveToX(double x) { return MoveTo(x, GetY()); }

bool CQV_MivoSelection::MoveToY(double y) { return MoveTo(GetX(), y); }

bool CQV_MivoSelection::SetX(double x) { return MoveToX(x); }

bool CQV_MivoSelection::SetY(double y) { return MoveToY(y); }

void CQV_MivoSelection::MoveLeft(double step)
{
    UpdateLayers(0);
    TransformEach(m_Objects, [&](CQV_MivoObject* o) { o->Translate(kXf, -step, 0); });
    UpdateEffects();
}

void CQV_MivoSelection::MoveRight(double step)
{
    UpdateLayers(0);
    TransformEach(m_Objects, [&](CQV_MivoObject* o) { o->Translate(kXf, step, 0); });
    UpdateEffects();
}

// Y grows downwards, so moving up is a negative step. Unlike MoveTo, the four stepwise moves
// refresh the layers even during a transform, and they update effects afterwards.
void CQV_MivoSelection::MoveUp(double step)
{
    UpdateLayers(0);
    TransformEach(m_Objects, [&](CQV_MivoObject* o) { o->Translate(kXf, 0, -step); });
    UpdateEffects();
}

void CQV_MivoSelection::MoveDown(double step)
{
    UpdateLayers(0);
    TransformEach(m_Objects, [&](CQV_MivoObject* o) { o->Translate(kXf, 0, step); });
    UpdateEffects();
}

bool CQV_MivoSelection::SetSize(bool bKeepAspect, double w, double h)
{
    if (!m_bTransforming)
        UpdateLayers(0);
    if (m_Objects.empty())
        return true;
    // Extents at or below this are not divided by: a flat selection, such as a horizontal line,
    // keeps scale 1 along its flat side.
    constexpr double kFloor = 0.0001;
    double W = 0, H = 0;
    GetSize(&W, &H);
    // The width leads if it differs from the current one, otherwise the height does. From 4 by 2,
    // a request of 8 by 2 gives h = 8 * 2 / 4 = 4 and scale 2 both ways; a request of 4 by 3 gives
    // w = 3 * 4 / 2 = 6 and scale 1.5. If both are changed, the requested height is overridden.
    if (bKeepAspect) {
        if (w != W) {
            if (W > kFloor)
                h = w * H / W;
        } else if (H > kFloor) {
            w = h * W / H;
        }
    }
    const double sx = W > kFloor ? w / W : 1.0;
    const double sy = H > kFloor ? h / H : 1.0;
    TransformEach(m_Objects, [&](CQV_MivoObject* o) { o->Scale(kXf, sx, sy); });
    return true;
}

bool CQV_MivoSelection::SetWidth(bool bKeepAspect, double w) { return SetSize(bKeepAspect, w, GetHeight()); }

// Passes the width as it reads now, so that SetSize finds it unchanged and lets the height lead
// when the aspect is kept.
bool CQV_MivoSelection::SetHeight(bool bKeepAspect, double h) { return SetSize(bKeepAspect, GetWidth(), h); }

// Returns the setting of the first entry and records in m_bMixed whether another one differs, so
// m_bMixed is valid only after this call. An empty selection reads as true and not mixed.
bool CQV_MivoSelection::GetKeepAspectRatio()
{
    m_bMixed = false;
    if (m_Objects.empty())
        return true;
    const bool first = m_Objects[0]->GetKeepAspectRatio();
    for (size_t i = 1; i < m_Objects.size(); ++i)
        if (m_Objects[i]->GetKeepAspectRatio() != first)
            m_bMixed = true;
    return first;
}

void CQV_MivoSelection::SetKeepAspectRatio(bool keep)
{
    for (CQV_MivoObject* o : m_Objects)
        o->SetKeepAspectRatio(keep);
}

// Returns 2 when the entries disagree, and 0 for an empty selection.
int32_t CQV_MivoSelection::GetRotateType() const
{
    if (m_Objects.empty())
        return 0;
    const int32_t first = m_Objects[0]->GetRotateType();
    for (CQV_MivoObject* o : m_Objects)
        if (o->GetRotateType() != first)
            return 2;
    return first;
}

void CQV_MivoSelection::SetRotateType(int32_t type)
{
    for (CQV_MivoObject* o : m_Objects)
        o->SetRotateType(type);
}

void CQV_MivoSelection::SetRotationCenter(double x, double y)
{
    for (CQV_MivoObject* o : m_Objects)
        o->SetRotationCenter(x, y);
}

// The shared centre exists only for two or more entries. A single object keeps its own, which
// SetRotationCenter writes and GetSelectionRotationCenter reads.
void CQV_MivoSelection::SetSelectionRotationCenter(double x, double y)
{
    if (m_Objects.size() < 2)
        return;
    m_RotationCenterX = x;
    m_RotationCenterY = y;
}

int CQV_MivoSelection::GetSelectionRotationCenter(double* x, double* y) const
{
    // A result of 1 means there is no centre, and x and y are left unwritten.
    if (m_Objects.empty())
        return 1;
    if (m_Objects.size() >= 2) {
        *x = m_RotationCenterX;
        *y = m_RotationCenterY;
        return 0;
    }
    m_Objects[0]->GetRotationCenter(x, y);
    return 0;
}

bool CQV_MivoSelection::Rotate(double angle)
{
    TransformEach(m_Objects, [&](CQV_MivoObject* o) { o->Rotate(kXf, angle, angle); });
    return true;
}

void CQV_MivoSelection::RotateSkew(double a, double b)
{
    // A single object goes through its own RotateSkew, without the bounds update that
    // TransformEach makes for several.
    if (m_Objects.size() == 1) {
        m_Objects[0]->RotateSkew(a, b);
        return;
    }
    TransformEach(m_Objects, [&](CQV_MivoObject* o) { o->Rotate(kXf, a, b); });
}

void CQV_MivoSelection::FlipHorizontal(bool bAboutAxis, double ax, double)
{
    // Transforms held by the layers are pushed down to their children before any entry is flipped.
    // The last parameter is ignored, as this flip uses only the x of the axis.
    FlattenLayers();
    for (CQV_MivoObject* o : m_Objects)
        o->FlipHorizontal(bAboutAxis, ax);
}

void CQV_MivoSelection::FlipVertical(bool bAboutAxis, double, double ay)
{
    FlattenLayers();
    for (CQV_MivoObject* o : m_Objects)
        o->FlipVertical(bAboutAxis, ay);
}

// Reads each object's box, lets place change x or y by reference and writes both back, so a
// coordinate that place leaves alone stays as it was. With refresh off, neither layers nor effects
// are updated here.
template <typename Place>
void CQV_MivoSelection::AlignEach(bool refresh, Place place)
{
    if (refresh)
        UpdateLayers(0);
    for (CQV_MivoObject* o : m_Objects) {
        double x = 0, y = 0, w = 0, h = 0;
        o->GetPosition(&x, &y);
        o->GetSize(&w, &h);
        place(x, y, w, h);
        o->SetPosition(x, y);
    }
    if (refresh)
        UpdateEffects();
}

void CQV_MivoSelection::AlignLeft(const CQV_Rect<double>& r)
{
    AlignEach(true, [&](double& x, double&, double, double) { x = r.left; });
}

void CQV_MivoSelection::AlignCenterHorizontally(const CQV_Rect<double>& r)
{
    // Half the free space goes on each side: for r from 2 to 10 and a width of 4, x = 4 - 2 + 2 =
    // 4, so the object spans 4 to 8 around the centre 6.
    AlignEach(true, [&](double& x, double&, double w, double) { x = (r.right - r.left) * 0.5 - w * 0.5 + r.left; });
}

void CQV_MivoSelection::AlignRight(const CQV_Rect<double>& r)
{
    AlignEach(true, [&](double& x, double&, double w, double) { x = r.right - w; });
}

void CQV_MivoSelection::AlignTop(const CQV_Rect<double>& r)
{
    AlignEach(true, [&](double&, double& y, double, double) { y = r.top; });
}

void CQV_MivoSelection::AlignCenterVertically(const CQV_Rect<double>& r)
{
    AlignEach(true, [&](double&, double& y, double, double h) { y = (r.bottom - r.top) * 0.5 - h * 0.5 + r.top; });
}

void CQV_MivoSelection::AlignBottom(const CQV_Rect<double>& r)
{
    AlignEach(true, [&](double&, double& y, double, double h) { y = r.bottom - h; });
}

void CQV_MivoSelection::AlignLeftInBounds()
{
    CQV_Rect<double> r;
    GetBounds(r, 0);
    AlignEach(false, [&](double& x, double&, double, double) { x = r.left; });
}

void CQV_MivoSelection::AlignRightInBounds()
{
    CQV_Rect<double> r;
    GetBounds(r, 0);
    AlignEach(false, [&](double& x, double&, double w, double) { x = r.right - w; });
}

void CQV_MivoSelection::AlignTopInBounds()
{
    CQV_Rect<double> r;
    GetBounds(r, 0);
    AlignEach(false, [&](double&, double& y, double, double) { y = r.top; });
}

void CQV_MivoSelection::AlignBottomInBounds()
{
    CQV_Rect<double> r;
    GetBounds(r, 0);
    AlignEach(false, [&](double&, double& y, double, double h) { y = r.bottom - h; });
}

void CQV_MivoSelection::CenterInBounds()
{
    CQV_Rect<double> r;
    // The box is read once, before anything moves. Measured again per object it would change as
    // entries move, and they would not share one centre.
    GetBounds(r, 0);
    AlignEach(false, [&](double& x, double& y, double w, double h) {
        x = (r.right - r.left) * 0.5 - w * 0.5 + r.left;
        y = (r.bottom - r.top) * 0.5 - h * 0.5 + r.top;
    });
}

void CQV_MivoSelection::CenterHorizontallyInBounds()
{
    CQV_Rect<double> r;
    GetBounds(r, 0);
    AlignEach(false, [&](double& x, double&, double w, double) { x = (r.right - r.left) * 0.5 - w * 0.5 + r.left; });
}

void CQV_MivoSelection::CenterVerticallyInBounds()
{
    CQV_Rect<double> r;
    GetBounds(r, 0);
    AlignEach(false, [&](double&, double& y, double, double h) { y = (r.bottom - r.top) * 0.5 - h * 0.5 + r.top; });
}

// mode: 0 left/top, 1 right/bottom, 2 centres, 3 equal spaces. Flag 2 keeps the two
// outermost by the edge in question where they are and spreads the others between
// them, instead of fitting all into r.
std::vector<std::pair<CQV_MivoObject*, double>> CQV_MivoSelection::PlanDistribution(
    std::vector<CQV_MivoObject*> list, const CQV_Rect<double>& r, int flags, bool vertical, int mode)
{
    std::vector<std::pair<CQV_MivoObject*, double>> plan;
    const size_t n = list.size();
    // With fewer than three objects there is nothing between the ends to spread, and the empty
    // plan tells Distribute to move nothing.
    if (n < 3)
        return plan;
    const double lo = vertical ? r.top : r.left;
    const double hi = vertical ? r.bottom : r.right;
    auto extent = [vertical](const CQV_MivoObject* o) { return vertical ? o->GetHeight() : o->GetWidth(); };
    auto start = [vertical](const CQV_MivoObject* o) {
        double x = 0, y = 0;
        o->GetPosition(&x, &y);
        return vertical ? y : x;
    };
    // How far the edge a mode spreads lies from the object's start.
    auto offset = [&](const CQV_MivoObject* o) {
        return mode == 1 ? extent(o) : mode == 2 ? extent(o) / 2.0 : 0.0;
    };
    auto edge = [&](const CQV_MivoObject* o) { return start(o) + offset(o); };
    // Sorted by that edge, so that the ends are the outermost by it.
    std::stable_sort(list.begin(), list.end(),
                     [&](const CQV_MivoObject* a, const CQV_MivoObject* b) { return edge(a) < edge(b); });
    // Of objects level at an end the widest goes outermost, so that fitted into r the
    // others stay inside it too.
    auto wider = [&](const CQV_MivoObject* a, const CQV_MivoObject* b) { return extent(a) > extent(b); };
    // Positions are computed in floating point, so edges that should coincide are compared with a
    // small tolerance.
    auto level = [&](const CQV_MivoObject* a, const CQV_MivoObject* b) { return std::fabs(edge(a) - edge(b)) < 1e-9; };
    auto firstEnd = std::find_if(list.begin(), list.end(), [&](const CQV_MivoObject* o) { return !level(o, list.front()); });
    // The order is reversed in wider, so min_element yields the largest extent, and the first of
    // these on a tie. The range holds at least the front object, which is level with itself.
    std::iter_swap(list.begin(), std::min_element(list.begin(), firstEnd, wider));
    auto lastEnd = std::find_if(list.rbegin(), list.rend(), [&](const CQV_MivoObject* o) { return !level(o, list.back()); });
    std::iter_swap(list.rbegin(), std::min_element(list.rbegin(), lastEnd, wider));
    plan.reserve(n);
    const double steps = static_cast<double>(n - 1);
    if (mode == 3) {
        double total = 0.0;
        for (const CQV_MivoObject* o : list)
            total += extent(o);
        // The space left over is shared among the n - 1 gaps. For 0 to 10 with extents 2, 1 and 3,
        // the gap is (10 - 6) / 2 = 2 and the starts are 0, 4 and 7, so the last ends at 10. If
        // the objects do not fit, the gap is negative and they overlap evenly.
        const double gap = ((hi - lo) - total) / steps;
        double at = lo;
        for (CQV_MivoObject* o : list) {
            plan.emplace_back(o, at);
            at += extent(o) + gap;
        }
        return plan;
    }
    const CQV_MivoObject* first = list.front();
    const CQV_MivoObject* last = list.back();
    double from = edge(first), to = edge(last);
    if (!(flags & 2)) {
        // Puts the start of the first object on lo and the end of the last on hi, expressed as the
        // edge being spread. In mode 2, for 0 to 10 with extents 2, 2 and 4, from is 1 and to is
        // 8; the centres are 1, 4.5 and 8 and the starts 0, 3.5 and 6.
        from = lo + offset(first);
        to = hi - extent(last) + offset(last);
        // A reference narrower than the two ends would turn the order round: the
        // edges are spread across the reference itself instead.
        if (to < from) {
            // In mode 0, for 0 to 2 with extents 1, 1 and 4, to would be -2; spreading from 0 to 2
            // gives left edges 0, 1 and 2 instead.
            from = lo;
            to = hi;
        }
    }
    const double step = (to - from) / steps;
    // The plan holds start positions, which is what SetPosition takes, so the offset of each
    // object is taken off its edge again.
    for (size_t i = 0; i < n; ++i)
        plan.emplace_back(list[i], from + static_cast<double>(i) * step - offset(list[i]));
    return plan;
}

// Flag 1 leaves the first entry out, where it stays.
void CQV_MivoSelection::Distribute(const CQV_Rect<double>& r, int flags, bool vertical, int mode)
{
    UpdateLayers(0);
    // Works on a copy, so sorting by position in the plan does not disturb the selection order.
    std::vector<CQV_MivoObject*> list = m_Objects;
    // The first entry is taken out before the count is checked, so with flag 1 at least four
    // entries are needed for anything to move.
    if ((flags & 1) && !list.empty())
        list.erase(list.begin());
    const auto plan = PlanDistribution(std::move(list), r, flags, vertical, mode);
    if (plan.empty())
        return;
    // The plan is complete before the first object is moved, so no position in it depends on one
    // already changed. The coordinate across the axis is written back as read.
    for (const auto& [object, at] : plan) {
        double x = 0, y = 0;
        object->GetPosition(&x, &y);
        object->SetPosition(vertical ? x : at, vertical ? at : y);
    }
    UpdateEffects();
}

void CQV_MivoSelection::DistributeLeft(const CQV_Rect<double>& r, int f) { Distribute(r, f, false, 0); }
void CQV_MivoSelection::DistributeRight(const CQV_Rect<double>& r, int f) { Distribute(r, f, false, 1); }
void CQV_MivoSelection::DistributeCenterHorizontally(const CQV_Rect<double>& r, int f) { Distribute(r, f, false, 2); }
void CQV_MivoSelection::DistributeSpaceHorizontally(const CQV_Rect<double>& r, int f) { Distribute(r, f, false, 3); }
void CQV_MivoSelection::DistributeTop(const CQV_Rect<double>& r, int f) { Distribute(r, f, true, 0); }
void CQV_MivoSelection::DistributeBottom(const CQV_Rect<double>& r, int f) { Distribute(r, f, true, 1); }
void CQV_MivoSelection::DistributeCenterVertically(const CQV_Rect<double>& r, int f) { Distribute(r, f, true, 2); }
void CQV_MivoSelection::DistributeSpaceVertically(const CQV_Rect<double>& r, int f) { Distribute(r, f, true, 3); }

void CQV_MivoSelection::UpdateEffects()
{
    for (CQV_MivoObject* o : m_Objects)
        o->UpdateEffects();
}

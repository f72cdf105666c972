#include "app/document/CQV_MivoSnapGuides.h"

#include <algorithm>
#include <iterator>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"

QV_SNAP_OPTIONS& Mivo_GetSnapOptions()
{
    static QV_SNAP_OPTIONS options;
    return options;
}

namespace {
void InsertSorted(SNAP_GUIDE_LIST& list, const SNAP_GUIDE& guide)
{
    // Before the first guide that is not further left: a new guide precedes its equals.
    auto at = std::lower_bound(list.begin(), list.end(), guide.nPos,
                               [](const SNAP_GUIDE& g, int64_t p) { return g.nPos < p; });
    list.insert(at, guide);
}

// The same order as inserting the pending guides one by one: each new guide precedes the
// equals before it, so equals end in reverse order of arrival, ahead of those already kept.
void MergeSorted(SNAP_GUIDE_LIST& list, std::vector<SNAP_GUIDE>& pending)
{
    if (pending.empty())
        return;
    auto byPosition = [](const SNAP_GUIDE& a, const SNAP_GUIDE& b) { return a.nPos < b.nPos; };
    std::reverse(pending.begin(), pending.end());
    std::stable_sort(pending.begin(), pending.end(), byPosition);
    if (list.empty()) {
        list.swap(pending);
    } else {
        // Of equals, merge takes the first range's first.
        SNAP_GUIDE_LIST merged;
        merged.reserve(list.size() + pending.size());
        std::merge(pending.begin(), pending.end(), list.begin(), list.end(), std::back_inserter(merged), byPosition);
        list.swap(merged);
    }
    pending.clear();
}
} // namespace

void SNAP_GUIDES::Clear()
{
    m_Vertical.clear();
    m_Horizontal.clear();
}

void SNAP_GUIDES::InsertVerticalGuide(const SNAP_GUIDE& guide) { InsertSorted(m_Vertical, guide); }

void SNAP_GUIDES::InsertHorizontalGuide(const SNAP_GUIDE& guide) { InsertSorted(m_Horizontal, guide); }

void SNAP_GUIDES::MergePending()
{
    MergeSorted(m_Vertical, m_PendingVertical);
    MergeSorted(m_Horizontal, m_PendingHorizontal);
}

void SNAP_GUIDES::AddObject(CQV_MivoObject* o, bool skipSelected)
{
    Collect(o, skipSelected);
    MergePending();
}

void SNAP_GUIDES::Collect(CQV_MivoObject* o, bool skipSelected)
{
    // Hidden objects show nothing to line up with.
    if (!o || !o->IsVisible())
        return;
    const QV_SNAP_OPTIONS& options = Mivo_GetSnapOptions();
    if (options.bInside && o->IsContainer()) {
        for (CQV_MivoObject* child : o->m_Children)
            Collect(child, skipSelected);
        return;
    }
    if (skipSelected && o->IsSelected())
        return;
    const CQV_Rect<double>& b = o->m_Bounds;
    auto whole = [](double v) { return static_cast<int64_t>(v); };
    const int64_t l = whole(b.left), t = whole(b.top), r = whole(b.right), btm = whole(b.bottom);
    const int64_t cx = whole((b.left + b.right) / 2), cy = whole((b.top + b.bottom) / 2);
    m_PendingVertical.push_back({l, t, btm, o, false});
    m_PendingVertical.push_back({r, t, btm, o, false});
    if (options.bCenters)
        m_PendingVertical.push_back({cx, cy, cy, o, false});
    m_PendingHorizontal.push_back({t, l, r, o, false});
    m_PendingHorizontal.push_back({btm, l, r, o, false});
    if (options.bCenters)
        m_PendingHorizontal.push_back({cy, cx, cx, o, false});
}

void SNAP_GUIDES::Build(CQV_MivoPage* page, bool skipSelected)
{
    if (!page || !page->m_pRoot)
        return;
    // Three each way per object, or two without centres; members inside groups add more.
    m_PendingVertical.reserve(3 * page->m_pRoot->m_Children.size());
    m_PendingHorizontal.reserve(3 * page->m_pRoot->m_Children.size());
    for (CQV_MivoObject* o : page->m_pRoot->m_Children)
        Collect(o, skipSelected);
    MergePending();
}

void SNAP_GUIDES::AddObjects(const std::vector<CQV_MivoObject*>& objects)
{
    for (CQV_MivoObject* o : objects)
        Collect(o, false);
    MergePending();
}

#include "app/document/CQV_MivoSnapGuides.h"

#include <algorithm>
#include <cstdint>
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

// The pending guides sorted by position into out (emptied first), equals in reverse
// order of arrival. Positions are whole 1/96 inches over a page: where their range is
// not much wider than their count, they are counted into place in two passes instead
// of sorted (a page of 100,000 objects gives 300,000 guides each way).
void SortPending(const std::vector<SNAP_GUIDE>& pending, SNAP_GUIDE_LIST& out)
{
    out.clear();
    if (pending.empty())
        return;
    const auto [lowest, highest] = std::minmax_element(
        pending.begin(), pending.end(), [](const SNAP_GUIDE& a, const SNAP_GUIDE& b) { return a.nPos < b.nPos; });
    const int64_t low = lowest->nPos;
    // Compared unsigned: a range past int64 (positions far apart) counts as too wide.
    const uint64_t range = uint64_t(highest->nPos) - uint64_t(low);
    if (range <= 4 * uint64_t(pending.size()) + 4096) {
        std::vector<uint32_t> start(size_t(range) + 2, 0);
        for (const SNAP_GUIDE& g : pending)
            ++start[size_t(g.nPos - low) + 1];
        for (size_t k = 1; k < start.size(); ++k)
            start[k] += start[k - 1];
        out.resize(pending.size());
        for (size_t k = pending.size(); k-- > 0;)
            out[start[size_t(pending[k].nPos - low)]++] = pending[k];
        return;
    }
    out.assign(pending.rbegin(), pending.rend());
    std::stable_sort(out.begin(), out.end(), [](const SNAP_GUIDE& a, const SNAP_GUIDE& b) { return a.nPos < b.nPos; });
}

// The same order as inserting the pending guides one by one: each new guide precedes the
// equals before it, so equals end in reverse order of arrival, ahead of those already kept.
void MergeSorted(SNAP_GUIDE_LIST& list, std::vector<SNAP_GUIDE>& pending)
{
    if (pending.empty())
        return;
    auto byPosition = [](const SNAP_GUIDE& a, const SNAP_GUIDE& b) { return a.nPos < b.nPos; };
    if (list.empty()) {
        SortPending(pending, list);
    } else {
        SNAP_GUIDE_LIST sorted;
        SortPending(pending, sorted);
        // Of equals, merge takes the first range's first.
        SNAP_GUIDE_LIST merged;
        merged.reserve(list.size() + sorted.size());
        std::merge(sorted.begin(), sorted.end(), list.begin(), list.end(), std::back_inserter(merged), byPosition);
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

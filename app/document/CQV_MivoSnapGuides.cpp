#include "app/document/CQV_MivoSnapGuides.h"

#include <algorithm>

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
                               [](const std::unique_ptr<SNAP_GUIDE>& g, int64_t p) { return g->nPos < p; });
    list.insert(at, std::make_unique<SNAP_GUIDE>(guide));
}
} // namespace

void SNAP_GUIDES::Clear()
{
    m_Vertical.clear();
    m_Horizontal.clear();
}

void SNAP_GUIDES::InsertVerticalGuide(const SNAP_GUIDE& guide) { InsertSorted(m_Vertical, guide); }

void SNAP_GUIDES::InsertHorizontalGuide(const SNAP_GUIDE& guide) { InsertSorted(m_Horizontal, guide); }

void SNAP_GUIDES::AddObject(CQV_MivoObject* o, bool skipSelected)
{
    // Hidden objects show nothing to line up with.
    if (!o || !o->IsVisible())
        return;
    const QV_SNAP_OPTIONS& options = Mivo_GetSnapOptions();
    if (options.bInside && o->IsContainer()) {
        for (CQV_MivoObject* child : o->m_Children)
            AddObject(child, skipSelected);
        return;
    }
    if (skipSelected && o->IsSelected())
        return;
    const CQV_Rect<double>& b = o->m_Bounds;
    auto whole = [](double v) { return static_cast<int64_t>(v); };
    const int64_t l = whole(b.left), t = whole(b.top), r = whole(b.right), btm = whole(b.bottom);
    const int64_t cx = whole((b.left + b.right) / 2), cy = whole((b.top + b.bottom) / 2);
    InsertVerticalGuide({l, t, btm, o, false});
    InsertVerticalGuide({r, t, btm, o, false});
    if (options.bCenters)
        InsertVerticalGuide({cx, cy, cy, o, false});
    InsertHorizontalGuide({t, l, r, o, false});
    InsertHorizontalGuide({btm, l, r, o, false});
    if (options.bCenters)
        InsertHorizontalGuide({cy, cx, cx, o, false});
}

void SNAP_GUIDES::Build(CQV_MivoPage* page, bool skipSelected)
{
    if (!page || !page->m_pRoot)
        return;
    for (CQV_MivoObject* o : page->m_pRoot->m_Children)
        AddObject(o, skipSelected);
}

void SNAP_GUIDES::AddObjects(const std::vector<CQV_MivoObject*>& objects)
{
    for (CQV_MivoObject* o : objects)
        AddObject(o, false);
}

/*
 * Cuts objects down to a rectangle given in inches, or adds to them the part of it they leave
 * uncovered. Both entry points start in ItemsByRect, which converts the rectangle, breaks the
 * objects down to leaf items and sorts these by bounds alone; the overlapping ones then meet a
 * temporary rectangle shape in the clipper. The chop edits the object tree in place and can delete
 * items, so pointers collected earlier may dangle after it.
 */
#include "app/operations/CQV_MivoObjectUtilsChop.h"

#include <cmath>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/operations/CQV_MivoObjectUtilsChop_p.h"
#include "app/operations/CQV_MivoObjectUtilsClipper.h"

namespace mivo_ops {

// A NaN side fails its comparison and so never separates the two: an item with NaN bounds lands
// among the overlapping ones and is not deleted as outside.
bool BoundsOverlap(const CQV_Rect<double>& a, const CQV_Rect<double>& b)
{
    return !(b.left > a.right || a.left > b.right || b.top > a.bottom || a.top > b.bottom);
}

bool ValidRect(CQV_Rect<double>& r)
{
    // ItemsByRect scales before this check, so inches that overflow in the multiplication are
    // refused too. Swapped sides are put in order: left 3, right 1 becomes 1 to 3.
    if (!std::isfinite(r.left) || !std::isfinite(r.top) || !std::isfinite(r.right) || !std::isfinite(r.bottom))
        return false;
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return true;
}

void SplitByRect(const std::vector<CQV_MivoObject*>& items, const CQV_Rect<double>& r,
                 std::vector<CQV_MivoObject*>& overlapping, std::vector<CQV_MivoObject*>& outside)
{
    for (CQV_MivoObject* item : items)
        (BoundsOverlap(item->m_Bounds, r) ? overlapping : outside).push_back(item);
}

bool ItemsByRect(const std::vector<CQV_MivoObject*>& objects, double left, double top, double right, double bottom,
                 CQV_Rect<double>& r, std::vector<CQV_MivoObject*>& overlapping, std::vector<CQV_MivoObject*>& outside)
{
    const double u = Mivo_UnitsPerInch;
    r = {left * u, top * u, right * u, bottom * u};
    // A rectangle without area keeps nothing of anything: rather than deleting every
    // object (or, for the crop, all but those it touches), chop and crop refuse it.
    if (!ValidRect(r) || !(r.right > r.left) || !(r.bottom > r.top))
        return false;
    std::vector<CQV_MivoObject*> items;
    CQV_MivoObjectUtilsChop::CollectItems(objects, items);
    SplitByRect(items, r, overlapping, outside);
    return true;
}

void TakeGeometry(CQV_MivoObject* item, CQV_MivoObject* result)
{
    item->m_PathList.Clear();
    item->SetStyle(0, true);
    item->m_PathList.AppendPaths(&result->m_PathList, 0);
    delete result;
    RefreshBounds(item);
}

void DeleteItems(const std::vector<CQV_MivoObject*>& items)
{
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        CQV_MivoObject* o = *it;
        // An item the caller holds outside any tree is the caller's to delete.
        if (o->m_pParent) {
            o->RemoveFromParent();
            delete o;
        }
    }
}

}  // namespace mivo_ops

void CQV_MivoObjectUtilsChop::CollectItems(const std::vector<CQV_MivoObject*>& objects,
                                           std::vector<CQV_MivoObject*>& out)
{
    for (CQV_MivoObject* o : objects) {
        if (!o)
            continue;
        // Glyphs are children of their text, so without the text test a text would come apart here
        // and never reach ReplaceTextByPieces whole.
        if (o->IsText() || o->m_Children.empty())
            out.push_back(o);
        else
            CollectItems(o->m_Children, out);
    }
}

int64_t CQV_MivoObjectUtilsChop::ChopWithRect(double left, double top, double right, double bottom)
{
    CQV_Rect<double> r;
    std::vector<CQV_MivoObject*> inside, outside;
    m_Changed = 0;
    if (!mivo_ops::ItemsByRect(m_Objects, left, top, right, bottom, r, inside, outside))
        return 0;
    const int64_t result = static_cast<int64_t>(inside.size());
    if (result > 0) {
        CQV_MivoObjectShape rect;
        rect.m_PathList.AddRect(r);
        mivo_ops::RefreshBounds(&rect);
        // Has to precede the loop: replacing a text deletes it and leaves its pointer in the list
        // dangling.
        RefreshLayers(inside);
        for (CQV_MivoObject* item : inside) {
            if (item->IsText()) {
                mivo_ops::ReplaceTextByPieces(item, r, [&](CQV_MivoObject* g) -> CQV_MivoObject* {
                    return QV_ClipperBoolean(&rect, g, kQvClipIntersection, true);
                });
                ++m_Changed;
            } else if (CQV_MivoObjectShape* s = QV_ClipperBoolean(&rect, item, kQvClipIntersection, true)) {
                // The bounds may reach in while the outline misses the rectangle; the result then
                // has no paths but is not null, so the item stays in its tree, emptied.
                mivo_ops::TakeGeometry(item, s);
                ++m_Changed;
            }
        }
    }
    // Runs even when nothing overlapped: a rectangle beside all items deletes those that have a
    // parent, and 0 is returned.
    mivo_ops::DeleteItems(outside);
    return result;
}

int64_t CQV_MivoObjectUtilsFindIntersections::Find(double left, double top, double right, double bottom)
{
    CQV_Rect<double> r;
    std::vector<CQV_MivoObject*> kept, missed;
    if (!mivo_ops::ItemsByRect(m_Objects, left, top, right, bottom, r, kept, missed))
        return 0;
    if (kept.empty())
        return 0;
    CQV_MivoObjectShape rect;
    rect.m_PathList.AddRect(r);
    mivo_ops::RefreshBounds(&rect);
    RefreshLayers(kept);
    for (CQV_MivoObject* item : kept) {
        if (item->IsText())
            continue;
        // The item is operand A and the rectangle B, so this yields the rectangle less the item.
        if (CQV_MivoObjectShape* d = QV_ClipperBoolean(item, &rect, kQvClipBMinusA, false)) {
            item->m_PathList.AppendPaths(&d->m_PathList, 0);
            delete d;
            mivo_ops::RefreshBounds(item);
        }
    }
    return 0;
}

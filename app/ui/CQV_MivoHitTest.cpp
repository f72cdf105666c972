/*
 * Answers a pointer query with up to three passes, each run only when the one before found
 * nothing. Selected objects hit on their geometry come first, so they win over whatever lies above
 * them; then the layer tree, then the bounds of the selected objects.
 */
#include "app/ui/CQV_MivoHitTest.h"

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"

namespace {
bool Accepts(const CQV_MivoObject* o, int flags) { return !(flags & QV_FIND_TEXT_ONLY) || o->IsText(); }

// The flag bit shifts down to the mode number itself: 32 >> 4 is 2, and without the flag the mode
// is 0.
int HitMode(int flags) { return (flags & QV_FIND_HIT_MODE2) >> 4; }

// The layer pass: hidden or locked objects hide their whole subtree; layer folders are
// searched from the top child down; anything else counts as a whole.
CQV_MivoObject* FindInTree(CQV_MivoObject* parent, int flags, double x, double y)
{
    for (auto it = parent->m_Children.rbegin(); it != parent->m_Children.rend(); ++it) {
        CQV_MivoObject* c = *it;
        if (!c->IsVisible() || c->IsLocked())
            continue;
        if (c->m_Type == kMivoTypeFolder) {
            if (CQV_MivoObject* found = FindInTree(c, flags, x, y))
                return found;
            // A folder is never a result itself; when nothing in it matches, the siblings below it
            // are still searched.
            continue;
        }
        if (!c->IsNearBounds(x, y, kMivoHitTolerance, kMivoHitTolerance))
            continue;
        if ((flags & QV_FIND_PRECISE) && !c->HitTest(HitMode(flags), x, y))
            continue;
        // A rejected object does not block the search: with QV_FIND_TEXT_ONLY, text beneath a
        // picture is still found.
        if (Accepts(c, flags))
            return c;
    }
    return nullptr;
}
} // namespace

CQV_MivoObject* Mivo_FindObjectAt(CQV_MivoPage* page, int flags, double x, double y)
{
    if (!page)
        return nullptr;
    CQV_MivoSelection& selection = page->m_Selection;
    for (CQV_MivoObject* o : selection.m_Objects)
        if (o->HitTest(HitMode(flags), x, y) && Accepts(o, flags))
            return o;
    if (page->m_pRoot && page->m_pRoot->IsVisible() && !page->m_pRoot->IsLocked())
        if (CQV_MivoObject* found = FindInTree(page->m_pRoot, flags, x, y))
            return found;
    // m_Bounds is in 1/96 inch, so x = 2.5 is compared as 240. The edges count as inside.
    const double ux = x * 96.0, uy = y * 96.0;
    for (CQV_MivoObject* o : selection.m_Objects) {
        const CQV_Rect<double>& b = o->m_Bounds;
        if (ux >= b.left && ux <= b.right && uy >= b.top && uy <= b.bottom && Accepts(o, flags))
            return o;
    }
    return nullptr;
}

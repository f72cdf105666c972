/*
 * A bar is laid between two points and either cut out of the added objects or welded to them.
 * Bridge converts inches to units, builds the bar and then takes one of two routes. Cutting walks
 * each object tree and replaces touched objects one at a time. Welding first collects what the bar
 * touches, forms a single union and removes the originals only once that union exists. Both routes
 * rely on Touches, and m_Count adds up the replaced or removed objects.
 */
#include "app/operations/CQV_MivoObjectUtilsStencilBridge.h"

#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/geometry/Mivo_PointSegment.h"
#include "app/operations/CQV_MivoObjectUtilsClipper.h"
#include "app/operations/CQV_MivoObjectUtilsShapeCopy.h"
#include "app/operations/CQV_MivoObjectUtils_p.h"

namespace {

CQV_MivoObject* BridgeCopy(CQV_MivoObject* glyph)
{
    CQV_MivoObjectUtilsShapeCopy copy;
    copy.AddObject(glyph, 0);
    return copy.Run(SHAPE_COPY_OPTIONS());
}

bool BridgeInside(const CQV_Rect<double>& inner, const CQV_Rect<double>& outer)
{
    // Shared edges count as inside. The test expects top to be the smaller value and bottom the
    // larger.
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

}  // namespace

CQV_MivoObjectShape* CQV_MivoObjectUtilsStencilBridge::BuildBar(const CQV_Point<double>& P, const CQV_Point<double>& Q,
                                                                double h)
{
    // The corners run round the bar: a0 and a1 lie on one long side, a2 and a3 on the other. At Q
    // the direction is taken backwards, which swaps left and right, so the sign of h is swapped as
    // well; with equal signs the outline would cross itself. P and Q must differ, which Bridge
    // checks.
    CQV_Point<double> a0, a1, a2, a3;
    Mivo_OffsetPointPerpendicular(P, Q, a0, true, h);
    Mivo_OffsetPointPerpendicular(Q, P, a1, true, -h);
    Mivo_OffsetPointPerpendicular(Q, P, a2, true, h);
    Mivo_OffsetPointPerpendicular(P, Q, a3, true, -h);
    auto* bar = new CQV_MivoObjectShape();
    CQV_MivoPathList& l = bar->m_PathList;
    l.BeginPath();
    l.MoveTo(2, a0.x, a0.y);
    l.LineTo(a1.x, a1.y);
    l.LineTo(a2.x, a2.y);
    l.LineTo(a3.x, a3.y);
    l.EndPath(1);
    mivo_ops::RefreshBounds(bar);
    return bar;
}

bool CQV_MivoObjectUtilsStencilBridge::Touches(CQV_MivoObject* object, const CQV_MivoObjectShape* bar)
{
    if (!object || !bar || bar->m_PathList.GetSubPathCount() == 0)
        return false;
    const CQV_MivoSubPath* b = bar->m_PathList.GetSubPath(0);
    // A container touches the bar as soon as one of its descendants does.
    for (CQV_MivoObject* c : object->m_Children)
        if (Touches(c, bar))
            return true;
    if (CQV_MivoPathList* list = object->GetPathList(255))
        for (const CQV_MivoSubPath* sp : list->SubPaths())
            if (sp->Intersects(b))
                return true;
    // A bar lying wholly within a shape crosses no outline, so it is found by comparing bounds.
    // This is a box test and does not look at the actual outline.
    return object->m_PathList.GetSubPathCount() > 0 && BridgeInside(bar->m_Bounds, object->m_Bounds);
}

void CQV_MivoObjectUtilsStencilBridge::CutObject(CQV_MivoObject* object, CQV_MivoObjectShape* bar)
{
    // A hidden or locked object ends the walk here, so nothing below it is cut either.
    if (!object || !object->IsVisible() || object->IsLocked())
        return;
    CQV_MivoObject* parent = object->m_pParent;
    if (object->IsText()) {
        if (!parent)
            return;
        CQV_MivoObject* group = mivo_ops::NewGroup();
        // Every glyph is turned into a separate shape: a touched one has the bar subtracted, the
        // others are copied. The bar is operand A and the glyph operand B, so B minus A keeps the
        // glyph. A null result adds nothing to the group.
        for (CQV_MivoObject* glyph : object->m_Children) {
            CQV_MivoObject* d = Touches(glyph, bar) ? QV_ClipperBoolean(bar, glyph, kQvClipBMinusA, true)
                                                     : BridgeCopy(glyph);
            if (d) {
                mivo_ops::CopyAttributes(glyph, d, 0x113);
                group->AddChild(d);
            }
        }
        // The index is read while the text is still in its parent, so the group takes over its
        // place in the stacking order. The text can then be removed and freed.
        parent->InsertChild(group, parent->GetChildIndex(object));
        object->RemoveFromParent();
        delete object;
        ++m_Count;
        return;
    }
    if (object->IsContainer()) {
        // CutObject may replace and delete children, which changes m_Children, so the loop runs
        // over a copy.
        const std::vector<CQV_MivoObject*> children = object->m_Children;
        for (CQV_MivoObject* c : children)
            CutObject(c, bar);
        return;
    }
    if (!parent || !Touches(object, bar))
        return;
    // Without a result the object stays where it is and is not counted.
    if (CQV_MivoObjectShape* d = QV_ClipperBoolean(bar, object, kQvClipBMinusA, true)) {
        mivo_ops::CopyAttributes(object, d, 0x113);
        parent->InsertChild(d, parent->GetChildIndex(object));
        object->RemoveFromParent();
        delete object;
        ++m_Count;
    }
}

void CQV_MivoObjectUtilsStencilBridge::CollectObject(CQV_MivoObject* object, CQV_MivoObjectShape* bar)
{
    if (!object)
        return;
    if (object->IsText()) {
        for (CQV_MivoObject* glyph : object->m_Children)
            if (Touches(glyph, bar)) {
                // The text is listed once, however many of its glyphs are touched, because
                // ApplyWeld deletes each listed object.
                m_Collected.push_back(object);  // the text is rebuilt once the weld holds
                return;
            }
        return;
    }
    if (object->IsContainer()) {
        for (CQV_MivoObject* c : object->m_Children)
            CollectObject(c, bar);
        return;
    }
    if (Touches(object, bar))
        m_Collected.push_back(object);
}

// Takes the welded objects out of the document: touching glyphs leave their text,
// which becomes a group of copies of the others.
void CQV_MivoObjectUtilsStencilBridge::ApplyWeld(CQV_MivoObject* bar)
{
    for (CQV_MivoObject* o : m_Collected) {
        CQV_MivoObject* parent = o->m_pParent;
        if (o->IsText()) {
            CQV_MivoObject* group = mivo_ops::NewGroup();
            for (CQV_MivoObject* glyph : o->m_Children) {
                // These glyphs are already part of the union, so copying them would double them.
                // The bar must still exist at this point for the test to pick the same glyphs as
                // before.
                if (Touches(glyph, static_cast<CQV_MivoObjectShape*>(bar)))
                    continue;
                if (CQV_MivoObject* d = BridgeCopy(glyph)) {
                    mivo_ops::CopyAttributes(glyph, d, 0x113);
                    group->AddChild(d);
                }
            }
            // A text of five glyphs with two welded leaves a group of three copies; when all five
            // are welded there is nothing to insert and the empty group is freed. Either way the
            // text adds one to m_Count.
            if (parent && !group->m_Children.empty())
                parent->InsertChild(group, parent->GetChildIndex(o));
            else
                delete group;
        }
        if (parent)
            o->RemoveFromParent();
        delete o;
        ++m_Count;
    }
    m_Collected.clear();
}

int64_t CQV_MivoObjectUtilsStencilBridge::Bridge(CQV_MivoPage* page, double x1, double y1, double x2, double y2,
                                                 bool negative, double width)
{
    m_Count = 0;
    const double U = Mivo_UnitsPerInch;
    const CQV_Point<double> P(x1 * U, y1 * U), Q(x2 * U, y2 * U);
    // Half the width, since the bar extends by h to both sides of the line: a width of 0.1 inch
    // gives 0.05 inch in units.
    const double h = width * U * 0.5;
    // Zero or negative widths and coinciding ends are refused, the latter because they give the
    // bar no direction.
    if (!std::isfinite(P.x) || !std::isfinite(P.y) || !std::isfinite(Q.x) || !std::isfinite(Q.y) ||
        !std::isfinite(h) || !(h > 0) || P == Q)
        return 0;
    CQV_MivoObjectShape* bar = BuildBar(P, Q, h);
    m_Collected.clear();
    // Cutting deletes objects, so the loops do not depend on m_Objects staying unchanged.
    const std::vector<CQV_MivoObject*> objects = m_Objects;
    if (negative) {
        for (CQV_MivoObject* o : objects)
            CutObject(o, bar);
    } else {
        // One union of the bar with everything it touches, over all added objects: the
        // bar is to join the parts, whichever objects they belong to.
        CQV_MivoObject* first = nullptr;
        for (CQV_MivoObject* o : objects) {
            // A growing list shows that this added object contributed something. The first one
            // that did supplies the attributes of the union.
            const size_t before = m_Collected.size();
            CollectObject(o, bar);
            if (!first && m_Collected.size() > before)
                first = o;
        }
        if (first) {
            // The glyphs of a text take part, not the text.
            std::vector<CQV_MivoObject*> parts{bar};
            for (CQV_MivoObject* c : m_Collected) {
                if (!c->IsText()) {
                    parts.push_back(c);
                    continue;
                }
                for (CQV_MivoObject* g : c->m_Children)
                    if (Touches(g, bar))
                        parts.push_back(g);
            }
            // Without a page root there is nowhere to put the union, so it is not computed and the
            // document stays as it is.
            CQV_MivoObjectShape* u = page && page->m_pRoot ? QV_ClipperUnionAll(parts, true) : nullptr;
            if (u) {
                // The union goes directly under the page root, whatever groups the parts came
                // from.
                page->m_pRoot->AddChild(u);
                // Has to happen before ApplyWeld, which may delete first. The flags 0x103 leave
                // out name and library.
                mivo_ops::CopyAttributes(first, u, 0x103);
                ApplyWeld(bar);
            }
            // When the weld fails nothing changes: the parts are still in place.
            m_Collected.clear();
        }
    }
    // Freed at the very end, as both CutObject and ApplyWeld use the bar until then.
    delete bar;
    return m_Count;
}

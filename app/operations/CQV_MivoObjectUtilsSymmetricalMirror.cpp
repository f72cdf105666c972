/*
 * Keeps the part of each object on one side of a line and completes it with its mirror image.
 * Mirror stores the settings and line, sets up the region and sends each object through
 * MirrorObject, which passes simple ones on to MirrorLeaf. There every sub-path is split into the
 * Kept and Dropped shapes, reflected and, if it crossed the line, joined to its reflection.
 * Reflection and BuildCentreLine read the stored line and settings, so these must be set first.
 * Objects left empty are removed at the end.
 */
#include "app/operations/CQV_MivoObjectUtilsSymmetricalMirror.h"

#include <cmath>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/operations/CQV_MivoObjectUtilsPath.h"
#include "app/operations/CQV_MivoObjectUtilsPathSegmentJoin.h"
#include "app/operations/CQV_MivoObjectUtils_p.h"
#include "app/operations/CQV_MivoObjectWeedBox.h"

namespace {

// Takes empty objects out of the tree and deletes them, children first.
bool MirrorRemoveEmpty(CQV_MivoObject* object)
{
    // Deleting a child changes m_Children, so a copy is walked. Going through the children first
    // lets a group that loses all of them be removed in the same pass.
    const std::vector<CQV_MivoObject*> children = object->m_Children;
    for (CQV_MivoObject* c : children)
        MirrorRemoveEmpty(c);
    const CQV_Rect<double>& b = object->m_NodeBounds;
    // Having no children and no outline is not enough: the node bounds must be zero as well.
    const bool empty = object->m_Children.empty() && object->m_PathList.GetSubPathCount() == 0 &&
                       b.left == 0 && b.top == 0 && b.right == 0 && b.bottom == 0;
    if (empty && object->m_pParent) {
        object->RemoveFromParent();
        delete object;
        return true;
    }
    return false;
}

}  // namespace

int64_t CQV_MivoObjectUtilsSymmetricalMirror::Mirror(double x1, double y1, double x2, double y2,
                                                     const QV_SYMMETRIC_MIRROR_SETTINGS& settings)
{
    m_Settings = settings;
    m_StartX = x1;
    m_StartY = y1;
    m_EndX = x2;
    m_EndY = y2;
    m_TotalCutCount = 0;
    const double U = Mivo_UnitsPerInch;
    // The scaled values are tested, because a finite input can still overflow when multiplied.
    if (!std::isfinite(x1 * U) || !std::isfinite(y1 * U) || !std::isfinite(x2 * U) || !std::isfinite(y2 * U))
        return 0;
    // Only the four sides the window offers.
    if (settings.nMode < 0 || settings.nMode > 3)
        return 0;
    BuildRegion({x1 * U, y1 * U}, {x2 * U, y2 * U}, mivo_ops::KnifeBox(m_Objects));
    // Where each added object sits, so that a replacement is found afterwards.
    std::vector<std::pair<CQV_MivoObject*, int64_t>> places;
    // The pointers cannot be used afterwards, as MirrorLeaf may delete an object and put a group
    // in its place. Parent and index still lead to whatever sits there; an object without a parent
    // gets -1 and is skipped later.
    for (CQV_MivoObject* o : m_Objects)
        places.emplace_back(o->m_pParent, o->m_pParent ? o->m_pParent->GetChildIndex(o) : -1);
    const std::vector<CQV_MivoObject*> objects = m_Objects;
    for (CQV_MivoObject* o : objects)
        MirrorObject(o, x1, y1, x2, y2, false);
    std::vector<CQV_MivoObject*> now;
    for (const auto& [parent, index] : places)
        if (parent && index >= 0 && index < static_cast<int64_t>(parent->m_Children.size()))
            now.push_back(parent->m_Children[static_cast<size_t>(index)]);
    for (auto it = now.rbegin(); it != now.rend(); ++it)
        MirrorRemoveEmpty(*it);
    // Clears pieces still held from the last sub-paths, such as an uncrossed one on the dropped
    // side.
    DropShapes();
    return m_TotalCutCount;
}

CQV_MivoObject* CQV_MivoObjectUtilsSymmetricalMirror::Reflection(CQV_MivoObject* k)
{
    // The kept piece itself must stay unchanged, since it is joined or appended along with its
    // image.
    CQV_MivoObject* c = k->Clone(1, 0xffff);
    mivo_ops::RefreshBounds(c);
    double x = 0, y = 0, w = 0, h = 0;
    c->GetPosition(&x, &y);
    c->GetSize(&w, &h);
    if (Vertical()) {
        c->FlipHorizontal(false, 0);
        // The flip leaves the box in place, so it still has to move across the line. With the line
        // at 5 and a box from 1 to 4, x is 1 and w is 3: the shift is 2 * 4 - 3 = 5, and the image
        // covers 6 to 9. The other branch does the same in y.
        c->Translate(0, 2 * (m_StartX - x) - w, 0);
    } else {
        c->FlipVertical(false, 0);
        c->Translate(0, 0, 2 * (m_StartY - y) - h);
    }
    c->RefreshGeometry(2);
    mivo_ops::RefreshBounds(c);
    return c;
}

int64_t CQV_MivoObjectUtilsSymmetricalMirror::MirrorObject(CQV_MivoObject* object, double x1, double y1,
                                                           double x2, double y2, bool probe)
{
    if (!object || !object->IsVisible() || object->IsLocked())
        return 0;
    m_CutCount = 0;
    int64_t composite = 0;
    // Composites are handled by the helper, which calls back into MirrorObject for their parts.
    // Its probe flag p asks whether a part would be cut.
    if (mivo_ops::CutComposite(
            object, [&](CQV_MivoObject* o, bool p) { return MirrorObject(o, x1, y1, x2, y2, p); }, composite))
        return composite;
    return MirrorLeaf(object, x1, y1, x2, y2, probe);
}

int64_t CQV_MivoObjectUtilsSymmetricalMirror::MirrorLeaf(CQV_MivoObject* object, double x1, double y1, double x2,
                                                         double y2, bool probe)
{
    const double U = Mivo_UnitsPerInch;
    const CQV_Point<double> p(x1 * U, y1 * U), q(x2 * U, y2 * U);
    m_CutCount = 0;
    int64_t sum = 0;
    CQV_MivoObjectShape result;
    CQV_MivoPathList* list = object->GetPathList(255);
    const std::vector<CQV_MivoSubPath*> subs = list ? list->SubPaths() : std::vector<CQV_MivoSubPath*>();
    for (const CQV_MivoSubPath* sp : subs) {
        // The crossings are marked on a separate sub-path, which is freed once its pieces have
        // been distributed; sp is still needed below to tell whether the outline was closed.
        CQV_MivoSubPath* marked = CQV_MivoObjectUtilsKnife::MarkCrossings(sp, p, q);
        const bool crossed = DistributePieces(marked);
        delete marked;
        // A probe ends at the first crossing, and the pieces built so far are dropped. A probe
        // without a crossing leaves further down, before the object is written to.
        if (crossed && probe) {
            DropShapes();
            return 1;
        }
        // A reference to the pointer slot, so setting K to null also clears the stored piece and
        // the next sub-path starts afresh.
        CQV_MivoObjectShape*& K = Kept();
        if (crossed) {
            ++m_CutCount;
            ++sum;
            delete Dropped();
            Dropped() = nullptr;
        }
        // A sub-path with nothing on the kept side adds nothing to the result and so disappears
        // from the object.
        if (!K || K->m_PathList.GetSubPathCount() == 0)
            continue;
        mivo_ops::RefreshBounds(K);
        CQV_MivoObject* c = Reflection(K);
        if (crossed) {
            // Each half-outline ending on the line continues into its mirror image.
            std::vector<CQV_MivoObject*> pair{K, c};
            CQV_MivoObjectUtilsPathSegmentJoin join;
            // One pass may leave ends that a further pass can connect, so passes repeat until none
            // makes a join. The join can set entries of pair to null, which is why they are tested
            // below.
            while (join.JoinPass(pair) > 0) {
            }
            for (CQV_MivoObject* o : pair)
                if (o) {
                    // A closed outline cut in two comes back as one loop: closed again,
                    // whichever ends the join met first.
                    if (sp->IsClosed())
                        for (CQV_MivoSubPath* joined : o->m_PathList.SubPaths())
                            if (!joined->IsClosed() && joined->GetPointCount() > 2 &&
                                std::fabs(joined->GetFirstPoint()->x - joined->GetLastPoint()->x) < 0.8 &&
                                std::fabs(joined->GetFirstPoint()->y - joined->GetLastPoint()->y) < 0.8)
                                joined->Close();
                    result.m_PathList.AppendPaths(&o->m_PathList, 0);
                }
            delete pair[1];
            // Without this reset the delete below would free K a second time.
            if (!pair[0])
                K = nullptr;  // the join emptied and deleted it
        } else {
            // An uncrossed sub-path on the kept side appears twice in the result: as it was and as
            // its separate mirror image.
            result.m_PathList.AppendPaths(&K->m_PathList, 0);
            result.m_PathList.AppendPaths(&c->m_PathList, 0);
            delete c;
        }
        delete K;
        K = nullptr;
    }
    if (probe)
        return 0;
    mivo_ops::RefreshBounds(&result);
    if (m_Settings.bCentreLine) {
        CQV_MivoObjectShape* line = BuildCentreLine(&result);
        if (line && object->m_pParent) {
            CQV_MivoObject* group = mivo_ops::NewGroup();
            group->SetName(object->m_Name);
            auto* kept = new CQV_MivoObjectShape();
            // result is a local that ends with this call, so its outlines are moved to a shape
            // that can live in the group.
            kept->m_PathList.AppendPaths(&result.m_PathList, 0);
            mivo_ops::CopyAttributes(object, kept, 0x113);
            mivo_ops::RefreshBounds(kept);
            group->AddChild(kept);
            line->SetName("center");
            line->SetStrokeColor(CQV_Color(COLOR_PRESET_BLACK));
            group->AddChild(line);
            CQV_MivoObject* parent = object->m_pParent;
            // The group takes the object's place before the object is freed. From here on the
            // caller's pointer is invalid, which is why Mirror looks objects up by position.
            parent->ReplaceChild(object, group);
            parent->RefreshTransform(0);
            delete object;
        } else {
            delete line;
        }
    } else if (list) {
        // The list can be cleared only now, as subs pointed to its sub-paths throughout the loop.
        list->Clear();
        list->AppendPaths(&result.m_PathList, 0);
        mivo_ops::RefreshBounds(object);
    }
    m_TotalCutCount += m_CutCount;
    return sum;
}

CQV_MivoObjectShape* CQV_MivoObjectUtilsSymmetricalMirror::BuildCentreLine(CQV_MivoObject* result)
{
    if (!result)
        return nullptr;
    CQV_MivoObjectWeedBox box;
    const std::vector<CQV_MivoObject*> objects{result};
    // The box is set up around the mirrored result, so the centre line relates to the finished
    // shape and not to the original object.
    if (!box.SetObjects(&objects, 0, 0))
        return nullptr;
    // With the frame switched off, the built shape shows the line without the box round it.
    box.SetDrawBox(false);
    bool added = false;
    // Modes 2 and 3 get a horizontal line, modes 0 and 1 a vertical one, through the stored start
    // point. If no line was added the result is null, and the caller then leaves the object in
    // place.
    if (m_Settings.nMode == 2 || m_Settings.nMode == 3)
        added = box.AddHorizontalLine(1, m_StartX, m_StartY);
    else if (m_Settings.nMode == 0 || m_Settings.nMode == 1)
        added = box.AddVerticalLine(1, m_StartX, m_StartY);
    return added ? box.BuildShape() : nullptr;
}

/*
 * Computes a layered cut with boolean operations: the frontmost object, grown first for a positive
 * offset, is subtracted from each object behind it, and the front itself is then intersected with
 * the union of those objects. The pieces of both steps go into one new folder, which the caller
 * receives. Helper outlines and the union are temporary and are deleted on the way.
 */
#include "app/operations/CQV_MivoObjectUtilsKnockout.h"

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/operations/CQV_MivoObjectUtilsBoolOp.h"
#include "app/operations/CQV_MivoObjectUtilsOffset.h"
#include "app/operations/CQV_MivoObjectUtils_p.h"

namespace {

CQV_MivoObject* AsGroup(CQV_MivoObject* object)
{
    if (object && object->m_Type == kMivoTypeFolder)
        return mivo_ops::FolderToGroup(object);
    return object;
}

CQV_MivoObjectShape* Outline(CQV_MivoObject* object, double inches)
{
    CQV_MivoObjectUtilsOffset offset;
    offset.AddObject(object, 0);
    QV_OFFSET_SETTINGS settings;
    settings.fDistance = inches * Mivo_UnitsPerInch;
    return offset.OutlineAll(settings);
}

}  // namespace

CQV_MivoObject* CQV_MivoObjectUtilsKnockout::Knockout(const QV_KNOCKOUT_SETTINGS& settings)
{
    if (m_Objects.size() < 2)
        return nullptr;
    // After sorting, the last object counts as the front and the rest as the backs.
    Mivo_SortObjects(m_Objects);
    CQV_MivoObject* front = m_Objects.back();
    const std::vector<CQV_MivoObject*> backs(m_Objects.begin(), m_Objects.end() - 1);

    CQV_MivoObject* grown = nullptr;
    CQV_MivoObject* cutter = front;
    if (settings.fOffset > 0) {
        grown = Outline(front, settings.fOffset);
        if (!grown)
            return nullptr;  // the outline could not be computed: nothing to cut with
        // The grown outline is a new object, so a very high order number ranks it in front of the
        // back it is cut from.
        grown->m_OrderNumber = 9999999;
        cutter = grown;
    }

    CQV_MivoObject* result = mivo_ops::NewFolder();
    result->SetName("<Knockout>");
    for (CQV_MivoObject* back : backs) {
        CQV_MivoObjectUtilsBoolOp op;
        op.AddObject(back, 0);
        op.AddObject(cutter, 0);
        if (CQV_MivoObject* piece = op.SubtractFrontFromBack(0x16, 1.0)) {
            piece->SetName("Back");
            result->AddChild(piece);
        }
    }
    delete grown;

    // With a single back there is nothing to unite: united stays null and that back is used
    // directly below.
    CQV_MivoObject* united = nullptr;
    {
        CQV_MivoObjectUtilsBoolOp op;
        op.AddObjects(backs, 0);
        if (backs.size() > 1)
            united = op.Union(CQV_MivoObjectUtilsBoolOp::kRefit, 1.0);
    }
    CQV_MivoObject* over = nullptr;
    {
        CQV_MivoObjectUtilsBoolOp op;
        op.AddObject(united ? united : backs.front(), 0);
        op.AddObject(front, 0);
        over = AsGroup(op.Intersection(6, 1.0));
    }
    if (over) {
        if (settings.fOffset < 0) {
            CQV_MivoObjectShape* shrunk = Outline(front, settings.fOffset);
            if (shrunk && shrunk->GetSubPathCount() > 0) {
                // A very low order number ranks the shrunken outline behind the overlap piece.
                shrunk->m_OrderNumber = -999;
                CQV_MivoObjectUtilsBoolOp op;
                op.AddObject(shrunk, 0);
                op.AddObject(over, 0);
                if (CQV_MivoObject* piece = AsGroup(op.Intersection(6, 1.0))) {
                    mivo_ops::CopyAttributes(front, piece, 0x103);
                    piece->SetName("Front");
                    result->AddChild(piece);
                }
            }
            delete shrunk;
            // Here over was only an operand; in the other branch it becomes a child of result and
            // must live on.
            delete over;
        } else {
            mivo_ops::CopyAttributes(front, over, 0x103);
            over->SetName("Front");
            result->AddChild(over);
        }
    }
    delete united;
    return result;
}

/*
 * Points the global operation hooks at adapters that build a short-lived operation object on the
 * stack, run it and turn its outcome into the simple result the hook returns. The hooks reach
 * these adapters only after Mivo_InstallGeometryHooks has run. The two boolean adapters also
 * settle who owns the resulting object, going by whether it has a parent.
 */
#include "app/operations/CQV_MivoObjectUtilsHooks.h"

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/Mivo_GroupObjects.h"
#include "app/operations/CQV_MivoLatticeBuilder.h"
#include "app/operations/CQV_MivoLineFill.h"
#include "app/operations/CQV_MivoObjectUtilsBoolOp.h"
#include "app/operations/CQV_MivoObjectUtilsOffset.h"
#include "app/operations/CQV_MivoObjectUtilsPath.h"

namespace {

CQV_MivoObject* OffsetObject(CQV_MivoObject* source, double distance, int join, double miter)
{
    if (!source)
        return nullptr;
    QV_OFFSET_SETTINGS settings;
    settings.fDistance = distance;
    // Straight corners are square joins, rounded ones round, pointed ones mitred.
    switch (join) {
    case 0: settings.nJoinType = 0; break;
    case 1: settings.nJoinType = 1; break;
    case 2:
        settings.nJoinType = 2;
        settings.fMiterLimit = miter;
        break;
    // Another join value keeps the join type that QV_OFFSET_SETTINGS starts with; the mitre limit
    // is passed on for join 2 only.
    default: break;
    }
    CQV_MivoObjectUtilsOffset offset;
    return offset.OffsetObject(source, settings);
}

bool BoolUnion(const std::vector<CQV_MivoObject*>& objects, unsigned flags)
{
    CQV_MivoObjectUtilsBoolOp op;
    // Null entries are skipped; the others are added in the order of the list.
    for (CQV_MivoObject* o : objects)
        if (o)
            op.AddObject(o, 0);
    CQV_MivoObjectShape* result = op.Union(flags, 1.0);
    if (result && !(flags & CQV_MivoObjectUtilsBoolOp::kReplace) && !result->m_pParent)
        delete result;  // nobody takes a result that was not put into the tree
    return result != nullptr;
}

void BoolEraseWithFront(const std::vector<CQV_MivoObject*>& objects, unsigned flags)
{
    CQV_MivoObjectUtilsBoolOp op;
    for (CQV_MivoObject* o : objects)
        if (o)
            op.AddObject(o, 0);
    CQV_MivoObject* result = op.EraseWithFront(flags);
    if (result && !result->m_pParent)
        delete result;  // only filled without the in-place flag; the page has no use for it
}

bool ConvertTextObject(CQV_MivoObject* text)
{
    CQV_MivoObjectUtilsPath converter;
    return converter.ConvertObject(text, 1);
}

}  // namespace

void Mivo_InstallGeometryHooks()
{
    // Plain assignments, so a second call just sets the same four hooks again.
    g_MivoOffsetObject = OffsetObject;
    g_MivoBoolUnion = BoolUnion;
    g_MivoBoolEraseWithFront = BoolEraseWithFront;
    g_MivoConvertTextObject = ConvertTextObject;
    Mivo_InstallLineFillBuilder();
    Mivo_InstallLatticeBuilder();
}

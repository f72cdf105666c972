/*
 * Walks each leaf object and its children and appends their sub-paths to one new shape, which
 * takes its attributes from the first leaf.
 */
#include "app/operations/CQV_MivoObjectUtilsMerge.h"

#include "app/document/CQV_MivoObjectShape.h"
#include "app/operations/CQV_MivoObjectUtils_p.h"

CQV_MivoObjectShape* CQV_MivoObjectUtilsMerge::Merge(int flags)
{
    if (m_Leaves.empty()) {
        m_nResultState = 2;
        return nullptr;
    }
    auto* shape = new CQV_MivoObjectShape();
    mivo_ops::CopyAttributes(m_Leaves.front(), shape, 0x103);
    shape->SetName("<Merge>");
    int64_t count = 0;
    for (CQV_MivoObject* leaf : m_Leaves)
        count += MergeInto(leaf, shape);
    if (count == 0) {
        delete shape;
        return nullptr;
    }
    mivo_ops::RefreshBounds(shape);
    // Sources are replaced only when the count is above zero; a merge that found no paths has
    // returned null above and leaves them alone.
    if (flags & 1)
        ReplaceSources(shape);
    return shape;
}

int64_t CQV_MivoObjectUtilsMerge::MergeInto(CQV_MivoObject* object, CQV_MivoObjectShape* shape)
{
    if (!object || !shape)
        return 0;
    int64_t count = 0;
    for (CQV_MivoObject* child : object->m_Children)
        count += MergeInto(child, shape);
    const CQV_MivoPathList* list = object->GetPathList(0xffff);
    if (list) {
        shape->MergeIds(object);
        count += shape->m_PathList.AppendPaths(list, 2);
    }
    return count;
}

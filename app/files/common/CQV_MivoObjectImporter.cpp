/*
 * Supplies defaults that recognise and import nothing, and a merge that works in place on a
 * group's direct children.
 */
#include "app/files/common/CQV_MivoObjectImporter.h"

#include "app/document/CQV_MivoObject.h"

CQV_MivoObject* CQV_MivoObjectImporter::ImportFile(const CQV_Path&, uint64_t)
{
    return nullptr;
}

bool CQV_MivoObjectImporter::CanImportFile(const CQV_Path&)
{
    return false;
}

bool CQV_MivoObjectImporter::MergeEnclosedShapes(CQV_MivoObject* pGroup)
{
    if (!pGroup)
        return false;
    auto mergeable = [](const CQV_MivoObject* o) { return o && o->m_Type != kMivoTypeImage; };
    bool merged = true;
    // Each pass makes at most one merge and then starts over, since the removal changes the list
    // and may free a itself. With A around B around C, B joins A, then C joins A, and a third pass
    // finds nothing.
    while (merged) {
        merged = false;
        const size_t count = pGroup->m_Children.size();
        for (size_t i = 0; i < count && !merged; ++i) {
            CQV_MivoObject* a = pGroup->m_Children[i];
            if (!mergeable(a))
                continue;
            for (size_t j = 0; j < count && !merged; ++j) {
                CQV_MivoObject* b = pGroup->m_Children[j];
                if (j == i || !mergeable(b))
                    continue;
                CQV_MivoObject* keep = nullptr;
                CQV_MivoObject* gone = nullptr;
                // Should each contain the other, the earlier child is kept.
                if (a->BoundsContain(b)) {
                    keep = a;
                    gone = b;
                } else if (b->BoundsContain(a)) {
                    keep = b;
                    gone = a;
                }
                if (!keep)
                    continue;
                keep->m_PathList.AppendPaths(&gone->m_PathList, 0);
                gone->RemoveFromParent();
                delete gone;
                merged = true;
            }
        }
    }
    // True even when nothing was merged; only a null group gives false.
    return true;
}

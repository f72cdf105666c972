/*
 * Wraps a bare path list in an unfilled shape, either as a loose object or as a child of a group.
 */
#include "app/ui/effects/CQV_MivoFxGuide.h"

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPathList.h"

CQV_MivoObjectShape* Mivo_NewFxOutlineShape(const CQV_MivoPathList* pOutline)
{
    auto* shape = new CQV_MivoObjectShape();
    shape->SetPathList(pOutline, 0);
    shape->m_PathList.UpdateBounds();
    shape->SetFillType(0);
    shape->RecomputeBounds();
    return shape;
}

void Mivo_MoveFxOutlineInto(CQV_MivoObjectGroup* pGroup, CQV_MivoPathList*& pOutline)
{
    // With a null group or outline nothing is touched, and the outline stays with the caller.
    if (!pGroup || !pOutline)
        return;
    pGroup->AddChild(Mivo_NewFxOutlineShape(pOutline));
    pGroup->RecomputeBounds();
    delete pOutline;
    pOutline = nullptr;
}
